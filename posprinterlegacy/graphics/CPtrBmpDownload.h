// The bitmaps kept in the printer's download area: defined once (GetStoredData, sent by SetBitmap
// and again after a reset) and printed by a short command each time. CPtrBmpDownload is the
// downloaded bit image (command 52 and 54 define, 55 prints; width 0x4000F, height 0x40010 and the
// area 0x40011 of the size rounded to whole bytes, one eighth of it against the free room);
// CPtrBmpRasterGraphicsD (kind 42) and CPtrBmpColumnGraphicsD (kind 44) are download graphics
// under the station's key ("01" receipt, "02" the others; commands 61 define, 62 print, 63 delete),
// at most 0x40018 x 0x40019, half the room for a picture of more than 1 bit a pixel. The kit's
// classes do the work (CPtrBmpOverKit.h).
#pragma once

#include "posprinterlegacy/graphics/CPtrBmpOverKit.h"
#include "printerkit/bitmap/CPtrBmpDownload.h"

namespace posprinterlegacy {

// The download face: the load against the free room of the download area.
class CPtrBaseBmpDownload {
public:
    virtual ~CPtrBaseBmpDownload() = default;
    virtual LONG SetDownloadBitmap(const std::string& fileName, LONG alignment, LONG width, LONG capacity,
                                   LONG& extended, LONG printSpeed) = 0;
};

template <class Kit>
class CPtrBmpDownloadOver : public CPtrBaseBmpDownload, public CPtrBmpOverKit<Kit> {
public:
    using CPtrBmpOverKit<Kit>::CPtrBmpOverKit;
    LONG SetDownloadBitmap(const std::string& fileName, LONG alignment, LONG width, LONG capacity,
                           LONG& extended, LONG printSpeed) override
    {
        return this->LoadWithCapacity(fileName, alignment, width, capacity, extended, printSpeed);
    }
    // The print command and the definition, for the tables.
    const CStringEx& PrintCommand() const { return this->m_printData; }
};

class CPtrBmpDownload : public CPtrBmpDownloadOver<printerkit::CPtrBmpDownload> {
public:
    using CPtrBmpDownloadOver::CPtrBmpDownloadOver;
    ~CPtrBmpDownload() override;
};

class CPtrBmpRasterGraphicsD : public CPtrBmpDownloadOver<printerkit::CPtrBmpRasterGraphicsD> {
public:
    using CPtrBmpDownloadOver::CPtrBmpDownloadOver;
    ~CPtrBmpRasterGraphicsD() override;
};

class CPtrBmpColumnGraphicsD : public CPtrBmpDownloadOver<printerkit::CPtrBmpColumnGraphicsD> {
public:
    using CPtrBmpDownloadOver::CPtrBmpDownloadOver;
    ~CPtrBmpColumnGraphicsD() override;
};

}   // namespace posprinterlegacy
