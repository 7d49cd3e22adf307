// The raster method: the picture as raster bit images (command 56, GS v 0), one a band of the
// station's raster rows (0x40013), at most 0x40012 dots wide, with the bands of the half turn kept
// beside them. CPtrBmpRasterNotPage is the same method for a station that prints it neither
// sideways nor in a page.
#pragma once

#include "posprinterlegacy/graphics/CPtrBmp.h"

namespace posprinterlegacy {

class CPtrBmpRaster : public CPtrBmpPrintBuffered {
public:
    CPtrBmpRaster(LONG station, printerkit::CPtrBaseProperty** propertyHolder,
                  printerkit::CPtrCommonRcmd** rcmdHolder, printerkit::CPtrBaseOptions* options);
    ~CPtrBmpRaster() override;

    LONG MakePrintData(CStringEx& out, LONG alignmentAfter, LONG rotation, LONG pageMode) override;
    virtual LONG MakePageModeData(CStringEx& out, LONG position, LONG direction);

    // The blocks as built, for the tables.
    const std::vector<CStringEx>& Blocks() const { return m_rows; }
    const std::vector<CStringEx>& TurnedBlocks() const { return m_rotatedRows; }

protected:
    LONG CheckWidth(LONG printWidth, LONG imageWidth, LONG imageHeight, LONG& extended) override;
    void BuildBufferedData(std::vector<CStringEx>& rows, printerkit::CPtrTransBitmap& image) override;

    // Each block after its feed (when the page-mode top offset leaves room) and `position`.
    void bandsWithFeeds(CStringEx& out, LONG axis, const CStringEx& position);
};

class CPtrBmpRasterNotPage : public CPtrBmpRaster {
public:
    using CPtrBmpRaster::CPtrBmpRaster;
    ~CPtrBmpRasterNotPage() override;

    // Quarter turns and page mode: 106 with nothing built.
    LONG MakePrintData(CStringEx& out, LONG alignmentAfter, LONG rotation, LONG pageMode) override;
};

}   // namespace posprinterlegacy
