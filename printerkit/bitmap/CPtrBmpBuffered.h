// The print-buffered methods: the picture is cut into bands once, at load, each band a complete
// printer command, together with the bands of the picture turned by a half turn; printing joins
// the stored bands with the alignment, feed, speed and station commands.
//
//   CPtrBmpVariable        GS Q 0 column bands (kind 0x04, band height station value 0x40015)
//   CPtrBmpRaster          GS v 0 raster blocks (kind 0x02, block rows station value 0x40013)
//   CPtrBmpRasterNotPage   as CPtrBmpRaster, refused in page mode and sideways
//   CPtrBmpColumnGraphics  GS 8 L column planes into the print buffer, then its print (kind 0x24)
//   CPtrBmpRasterGraphics  GS 8 L raster planes into the print buffer, then its print (kind 0x22)
#pragma once

#include "printerkit/bitmap/CPtrBmp.h"

namespace printerkit {

class CPtrBmpVariable : public CPtrBmpPrintBuffered {
public:
    CPtrBmpVariable(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                    CPtrBaseOptions* options);
    ~CPtrBmpVariable() override;

    LONG MakePrintData(CStringEx& out, LONG alignmentAfter, LONG rotation, LONG pageMode) override;
    // The printed height rounded up to the band grid (8 dots, 16 at half vertical resolution).
    LONG GetPrintHeight() override;
    virtual LONG MakePageModeData(CStringEx& out, LONG position, LONG direction);

protected:
    LONG CheckWidth(LONG printWidth, LONG imageWidth, LONG imageHeight, LONG& extended) override;
    void MakeRows() override;
    void MakeBufferedRows(std::vector<CStringEx>& rows, CPtrTransBitmap& converter) override;
};

class CPtrBmpRaster : public CPtrBmpPrintBuffered {
public:
    CPtrBmpRaster(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                  CPtrBaseOptions* options);
    ~CPtrBmpRaster() override;

    LONG MakePrintData(CStringEx& out, LONG alignmentAfter, LONG rotation, LONG pageMode) override;
    virtual LONG MakePageModeData(CStringEx& out, LONG position, LONG direction);

protected:
    LONG CheckWidth(LONG printWidth, LONG imageWidth, LONG imageHeight, LONG& extended) override;
    void MakeRows() override;
    void MakeBufferedRows(std::vector<CStringEx>& rows, CPtrTransBitmap& converter) override;
};

class CPtrBmpRasterNotPage : public CPtrBmpRaster {
public:
    using CPtrBmpRaster::CPtrBmpRaster;
    ~CPtrBmpRasterNotPage() override;

    // 106 with nothing in out for page mode and the quarter turns.
    LONG MakePrintData(CStringEx& out, LONG alignmentAfter, LONG rotation, LONG pageMode) override;
};

class CPtrBmpColumnGraphics : public CPtrBmpPrintBuffered {
public:
    CPtrBmpColumnGraphics(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                          CPtrBaseOptions* options);
    ~CPtrBmpColumnGraphics() override;

    LONG MakePrintData(CStringEx& out, LONG alignmentAfter, LONG rotation, LONG pageMode) override;
    virtual LONG MakePageModeData(CStringEx& out, LONG position, LONG direction);

protected:
    LONG CheckWidth(LONG printWidth, LONG imageWidth, LONG imageHeight, LONG& extended) override;
    void MakeRows() override;
    void MakeBufferedRows(std::vector<CStringEx>& rows, CPtrTransBitmap& converter) override;
};

class CPtrBmpRasterGraphics : public CPtrBmpPrintBuffered {
public:
    CPtrBmpRasterGraphics(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                          CPtrBaseOptions* options);
    ~CPtrBmpRasterGraphics() override;

    LONG MakePrintData(CStringEx& out, LONG alignmentAfter, LONG rotation, LONG pageMode) override;
    virtual LONG MakePageModeData(CStringEx& out, LONG position, LONG direction);

protected:
    void MakeRows() override;
    void MakeBufferedRows(std::vector<CStringEx>& rows, CPtrTransBitmap& converter) override;
};

}   // namespace printerkit
