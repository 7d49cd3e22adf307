// This service's bitmap creator: the kit's creator (the order NV, download, printing; the load and
// its clean-up on failure) making this service's classes, chosen by the station's `Bitmap` bits
// (0x4000E) and option 12 (`OptionBmpRaster`):
//
//   printing   0x20 with 0x2 raster graphics, 0x20 with 0x4 column graphics; else 0x80 the line
//              method (or, with option 12 equal to 1, the raster method refused sideways and in a
//              page); else 0x2 raster, 0x4 variable height, 0x1 the line method
//   download   0x40 or no 0x20 the downloaded bit image; else 0x2 raster, 0x4 column download
//              graphics
//   NV         the NV graphics class the NV images hand in (SetNvMaker); none without one
//
// The caller owns what it receives, through the kit's bitmap face.
#pragma once

#include "printerkit/factories/CPtrBitmapCreator.h"

#include <functional>

namespace posprinterlegacy {

class CPtrBitmapCreator : public printerkit::CPtrBitmapCreator {
public:
    using printerkit::CPtrBitmapCreator::CPtrBitmapCreator;
    ~CPtrBitmapCreator() override;

    printerkit::CPtrBaseBmp* CreatePrintBitmap(LONG station) override;
    printerkit::CPtrBaseBmp* CreateDownloadBitmap(LONG station) override;
    printerkit::CPtrBaseBmp* CreateNVBitmap(LONG station) override;
    // The NV bitmap loaded under the key through this service's NV face; not kept (out null, 0)
    // when its definition needs freeNv bytes or more.
    LONG CreateNVFromFile(printerkit::CPtrBaseBmp*& out, LONG& ext, LONG station, const std::string& fileName,
                          LONG alignment, LONG width, LONG freeNv, LONG nvKey, LONG speed) override;

    // The maker of the NV graphics objects (by the station's `Bitmap` 0x2 or 0x4); without one
    // no NV object is made and SetBitmap goes on with the download and printing classes.
    using NvMaker = std::function<printerkit::CPtrBaseBmp*(LONG station)>;
    void SetNvMaker(NvMaker maker) { m_nvMaker = std::move(maker); }

private:
    LONG bits(LONG station) const;
    NvMaker m_nvMaker;
};

}   // namespace posprinterlegacy
