// The bitmaps kept in the printer's volatile download memory. Loading converts the picture once
// into the define data (sent when SetBitmap registers the bitmap, and again after the printer was
// initialised) and the print data (sent at every print of the registered bitmap).
//
// CPtrBmpDownload is the downloaded bit image (GS * defines, GS / prints); the graphics classes
// keep the picture as download graphics in raster or column form. All download graphics of a
// station use one key (1 receipt, 2 the others), so a new definition replaces the one before it.
// Station sizes: 0x4000F / 0x40010 are the bit image's largest width and height in dots, 0x40011
// its largest area in dots squared (of the size rounded up to whole bytes); 0x40018 / 0x40019 the
// download graphics' largest width and height. The capacity given to the load is in bytes of
// definition data.
#pragma once

#include "printerkit/bitmap/CPtrBmp.h"

namespace printerkit {

constexpr LONG kDownloadMethodBitImage = kBmpMethodDownload;
constexpr LONG kDownloadMethodRaster = kBmpMethodDownload | kBmpMethodGraphics | kBmpMethodRaster;   // 0x2A
constexpr LONG kDownloadMethodColumn = kBmpMethodDownload | kBmpMethodGraphics | kBmpMethodColumn;   // 0x2C

class CPtrBaseBmpDownload {
public:
    virtual ~CPtrBaseBmpDownload() = default;
    virtual LONG LoadWithCapacity(const std::string& fileName, LONG alignment, LONG width, LONG capacity,
                                  LONG& extended, LONG printSpeed) = 0;
};

class CPtrBmpDownload : public CPtrBaseBmpDownload, public CPtrBmp {
public:
    CPtrBmpDownload(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                    CPtrBaseOptions* options);
    ~CPtrBmpDownload() override;

    LONG LoadWithCapacity(const std::string& fileName, LONG alignment, LONG width, LONG capacity,
                          LONG& extended, LONG printSpeed) override;
    virtual LONG MakePageModeData(CStringEx& out, LONG position, LONG direction);

    void Clear() override;
    LONG GetDefineData(CStringEx& out) override;
    LONG MakePrintData(CStringEx& out, LONG alignmentAfter, LONG rotation, LONG pageMode) override;
    // The height rounded up to whole bands: 16 dots when the picture prints at the speed
    // resolution and that is half the head's, else 8.
    LONG GetPrintHeight() override;

protected:
    LONG CheckWidth(LONG printWidth, LONG imageWidth, LONG imageHeight, LONG& extended) override;
    void MakeRows() override;

    // The download graphics' checks and definition, shared by the raster and the column form.
    LONG checkGraphics(LONG imageWidth, LONG imageHeight, bool raster, LONG& extended);
    void buildGraphics(GraphicsLayout layout, SecondColour secondColour);
    // 1 for the receipt, 2 for the other stations.
    LONG downloadKey() const { return m_station == 0 ? 1 : 2; }

    CStringEx m_printData;
    CStringEx m_defineData;
    LONG m_capacity = 0;
};

class CPtrBmpColumnGraphicsD : public CPtrBmpDownload {
public:
    CPtrBmpColumnGraphicsD(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                           CPtrBaseOptions* options);
    ~CPtrBmpColumnGraphicsD() override;

protected:
    LONG CheckWidth(LONG printWidth, LONG imageWidth, LONG imageHeight, LONG& extended) override;
    void MakeRows() override;
};

class CPtrBmpRasterGraphicsD : public CPtrBmpDownload {
public:
    CPtrBmpRasterGraphicsD(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                           CPtrBaseOptions* options);
    ~CPtrBmpRasterGraphicsD() override;

protected:
    LONG CheckWidth(LONG printWidth, LONG imageWidth, LONG imageHeight, LONG& extended) override;
    void MakeRows() override;
};

}   // namespace printerkit
