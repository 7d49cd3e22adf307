// The multi-tone bitmap: a 24-bit picture scaled and turned at load, then handed whole to the tone
// converter, whose command bytes are the one row printed. The converter is borrowed from the
// bitmap factory and never deleted here. The size always follows the station's fine resolution.
#pragma once

#include "printerkit/bitmap/CPtrBmp.h"

namespace printerkit {

class CPtrBmpGradation : public CPtrBmpPrintBuffered {
public:
    CPtrBmpGradation(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                     CPtrBaseOptions* options, CPtrBaseGradation* gradation);
    ~CPtrBmpGradation() override;

    // The page-mode flag is not used: the picture prints where the station is.
    LONG MakePrintData(CStringEx& out, LONG alignmentAfter, LONG rotation, LONG pageMode) override;
    LONG PrintToneBitmap(const std::string& fileName, LONG alignment, LONG width, LONG& extended,
                         LONG rotation, LONG printSpeed) override;
    // The rules also give the kind this bitmap reports.
    void SetRules(const BitmapRules& rules) override;

protected:
    void MakeRows() override;
    void MakeBufferedRows(std::vector<CStringEx>& rows, CPtrTransBitmap& converter) override;

private:
    CPtrBaseGradation* m_gradation;
};

}   // namespace printerkit
