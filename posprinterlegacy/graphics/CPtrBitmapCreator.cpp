#include "posprinterlegacy/graphics/CPtrBitmapCreator.h"

#include "posprinterlegacy/graphics/CPtrBmpDownload.h"
#include "posprinterlegacy/graphics/CPtrBmpGraphics.h"
#include "posprinterlegacy/graphics/CPtrBmpLine.h"
#include "posprinterlegacy/graphics/CPtrBmpNV.h"
#include "posprinterlegacy/graphics/CPtrBmpRaster.h"
#include "posprinterlegacy/graphics/CPtrBmpVariable.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/station/StationIds.h"

#include <cstdint>
#include <memory>
#include <new>

namespace posprinterlegacy {

namespace stid = printerkit::stid;

namespace {

constexpr LONG kOptionBmpRaster = 12;
constexpr LONG kLine = 0x01, kRaster = 0x02, kColumn = 0x04, kGraphics = 0x20, kFixedDownload = 0x40,
               kLineFirst = 0x80;

template <class T> printerkit::CPtrBaseBmp* make(const CPtrBitmapCreator& c, LONG station)
{
    return new (std::nothrow) T(station, c.PropertyHolder(), c.RcmdHolder(), c.Options());
}

}   // namespace

CPtrBitmapCreator::~CPtrBitmapCreator() = default;

LONG CPtrBitmapCreator::bits(LONG station) const
{
    printerkit::CPtrBaseProperty* store = PropertyHolder() ? *PropertyHolder() : nullptr;
    return store ? store->GetPropertyNumber(stid::Bitmap, station, 1) : 0;
}

printerkit::CPtrBaseBmp* CPtrBitmapCreator::CreatePrintBitmap(LONG station)
{
    const LONG b = bits(station);
    if ((b & kGraphics) && (b & kRaster)) return make<CPtrBmpRasterGraphics>(*this, station);
    if ((b & kGraphics) && (b & kColumn)) return make<CPtrBmpColumnGraphics>(*this, station);
    if (b & kLineFirst) {
        LONG raster = -1;
        if (Options()) Options()->GetOption(kOptionBmpRaster, &raster);
        if (raster == 1) return make<CPtrBmpRasterNotPage>(*this, station);
        return make<CPtrBmpLine>(*this, station);
    }
    if (b & kRaster) return make<CPtrBmpRaster>(*this, station);
    if (b & kColumn) return make<CPtrBmpVariable>(*this, station);
    if (b & kLine) return make<CPtrBmpLine>(*this, station);
    return nullptr;
}

printerkit::CPtrBaseBmp* CPtrBitmapCreator::CreateDownloadBitmap(LONG station)
{
    const LONG b = bits(station);
    if ((b & kFixedDownload) || !(b & kGraphics)) return make<CPtrBmpDownload>(*this, station);
    if (b & kRaster) return make<CPtrBmpRasterGraphicsD>(*this, station);
    if (b & kColumn) return make<CPtrBmpColumnGraphicsD>(*this, station);
    return nullptr;
}

printerkit::CPtrBaseBmp* CPtrBitmapCreator::CreateNVBitmap(LONG station)
{
    return m_nvMaker ? m_nvMaker(station) : nullptr;
}

LONG CPtrBitmapCreator::CreateNVFromFile(printerkit::CPtrBaseBmp*& out, LONG& ext, LONG station,
                                         const std::string& fileName, LONG alignment, LONG width, LONG freeNv,
                                         LONG nvKey, LONG speed)
{
    ext = 0;
    std::unique_ptr<printerkit::CPtrBaseBmp> made(CreateNVBitmap(station));
    auto* nv = dynamic_cast<CPtrBaseBmpNV*>(made.get());
    auto* face = dynamic_cast<CPtrBaseBmp*>(made.get());
    if (!nv || !face) return plat::opos::OPOS_E_FAILURE;
    if (const LONG rc = nv->LoadFileNV(fileName, alignment, width, freeNv, nvKey, ext, speed)) return rc;
    CStringEx define;
    if (const LONG rc = face->GetStoredData(define)) return rc;
    // A definition that fills the free memory or more is not stored: the picture goes another way.
    if (static_cast<std::int64_t>(define.size()) >= freeNv) return plat::opos::OPOS_SUCCESS;
    out = made.release();
    return plat::opos::OPOS_SUCCESS;
}

}   // namespace posprinterlegacy
