// The N576 family's QR Code builders: the kit's QR builder (printerkit/barcode/CPtrBarcode2D.h)
// measuring with the family's module size, whatever the module-size option says: 3 dots, and 2 dots
// on the single-byte (Ank) models, which also take error-correction level byte 0x31 and measure
// with RecLineWidth as both widths, in every rotation.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/barcode/CPtrBarcode2D.h"

namespace posprinter {

class CPtrN576BBarcodeQR : public CPtrBarcodeQR {
public:
    CPtrN576BBarcodeQR(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd, CPtrOptions* options);
    ~CPtrN576BBarcodeQR() override;

    static constexpr LONG kModuleSize = 3;
};

class CPtrN576BAnkBarcodeQR : public CPtrN576BBarcodeQR {
public:
    CPtrN576BAnkBarcodeQR(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd, CPtrOptions* options);
    ~CPtrN576BAnkBarcodeQR() override;

    static constexpr LONG kModuleSize = 2;

protected:
    LONG ErrorCorrectionLevel() const override { return 0x31; }
    void SymbolWidths(LONG rotation, LONG& limit, LONG& other) const override;
};

}   // namespace posprinter
