// The common control's page-mode part and its page-mode bitmaps: the receipt's and the slip's
// page-mode parts are this service's (over the kit's), and a picture (a file or the application's
// data) printed while the station is in page mode is placed on the page at the page's horizontal
// position and direction, counted as a bitmap into the page's statistics.
#include "posprinterlegacy/service/CPtrCommonCtl.h"

#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/graphics/CPtrBmpRaster.h"
#include "posprinterlegacy/output/CPtrPageMode.h"
#include "printerkit/station/StationIds.h"

#include <functional>
#include <string>

namespace posprinterlegacy {

namespace stid = printerkit::stid;

using namespace plat::opos;

namespace {

constexpr LONG kDescribesBitmaps = 0x01;
constexpr LONG kMethodRaster = 0x02;

// The rotation token the bitmap rotation list must hold for a page direction (none for 1).
const char16_t* directionToken(LONG direction)
{
    switch (direction) {
    case 2: return u"L90";
    case 3: return u"180";
    case 4: return u"R90";
    }
    return nullptr;
}

// The page's and the picture's "does not fit" (206) as the application sees it: 114 with 206.
LONG tooBigAsExtended(LONG rc, LONG* ext)
{
    if (rc != OPOS_EPTR_TOOBIG) return rc;
    *ext = OPOS_EPTR_TOOBIG;
    return OPOS_E_EXTENDED;
}

}   // namespace

printerkit::CPtrBasePageMode* CPtrCommonCtl::CreatePageMode(LONG stationIndex)
{
    m_textHolder = m_text.get();
    return new CPtrPageMode(stationIndex, &m_propertyHolder, &m_rcmdHolder, &m_textHolder);
}

// The page takes the picture's bytes as the page's direction turns them; a picture the print area
// or the page below the vertical position cannot hold is refused (114 with 206) and adds nothing,
// as does any other failure of the build, which is reported as it is.
LONG CPtrCommonCtl::PrintPageModeBitmap(LONG stationIndex, const std::string& fileName, LONG width, LONG alignment,
                                        LONG* ext)
{
    return PlaceBitmapOnPage(stationIndex, alignment, false, ext, [&](CPtrBaseBmp& bitmap, LONG& extended) {
        return bitmap.LoadFile(fileName, alignment, width, extended, 0);
    });
}

// The application's picture data: the direction is checked before the picture is made.
LONG CPtrCommonCtl::PrintPageModeMemoryBitmap(LONG stationIndex, LONG type, const std::string& data, LONG width,
                                              LONG alignment, LONG* ext)
{
    return PlaceBitmapOnPage(stationIndex, alignment, true, ext, [&](CPtrBaseBmp& bitmap, LONG& extended) {
        return bitmap.LoadMemory(data, type, alignment, width, extended, 0);
    });
}

LONG CPtrCommonCtl::PlaceBitmapOnPage(LONG stationIndex, LONG alignment, bool directionFirst, LONG* ext,
                                      const std::function<LONG(CPtrBaseBmp&, LONG&)>& load)
{
    *ext = 0;
    printerkit::CPtrBasePageMode* page = PageMode(stationIndex);
    if (!page || !m_ptrProperty) return notAvailable(ext);
    if ((m_ptrProperty->GetPropertyNumber(PIDXPtr_PageModeDescriptor, stationIndex, 1) & kDescribesBitmaps) ==
        0) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    const LONG direction = m_ptrProperty->GetPropertyNumber(PIDXPtr_PageModePrintDirection, stationIndex, 1);
    const auto directionListed = [&] {
        const char16_t* token = directionToken(direction);
        return !token ||
            m_ptrProperty->GetPropertyString(PIDXPtr_RecBitmapRotationList, stationIndex, 1).find(token) !=
            std::u16string::npos;
    };
    if (directionFirst && !directionListed()) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    if (!(m_ptrProperty->GetPropertyNumber(stid::Bitmap, stationIndex, 1) & kMethodRaster)) return notAvailable(ext);
    CPtrBmpRaster bitmap(stationIndex, &m_propertyHolder, &m_rcmdHolder, m_options.get());
    if (const LONG rc = load(bitmap, *ext); rc != OPOS_SUCCESS) return rc;
    if (!directionFirst && !directionListed()) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    CStringEx bytes;
    if (const LONG rc = bitmap.MakePrintData(bytes, -1, direction, 1); rc != OPOS_SUCCESS)
        return tooBigAsExtended(rc, ext);
    if (const LONG rc = page->AddBitmap(bytes, bitmap.GetWidth(), bitmap.GetHeight(), alignment); rc != OPOS_SUCCESS)
        return tooBigAsExtended(rc, ext);
    printerkit::PTR_STATS_INFO counts;
    CountBitmapStatistics(stationIndex, 0, bitmap.GetWidth(), bitmap.GetHeight(), 0, &counts);
    CountOutputStatistics(stationIndex, 0, counts);
    page->AddStatistics(counts);
    return OPOS_SUCCESS;
}

}   // namespace posprinterlegacy
