// The common control's PrintBitmap: a picture file printed now on the receipt or the slip by the
// station's raster method, routed as a text is (transaction, asynchronous worker or at once) and
// counted as a bitmap; in page mode it goes on the page, printed sideways into the rotated lines.
// The other printing methods are not served here yet (106 with 10006).
#include "posprinterlegacy/service/CPtrCommonCtl.h"

#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/graphics/CPtrBmpRaster.h"

#include <string>

namespace posprinterlegacy {

using namespace plat::opos;

namespace {

constexpr LONG kCapBitmap = 8517;            // CapRecBitmap / CapSlpBitmap of the station
constexpr LONG kBitmapMethods = 0x4000E;     // the station's bitmap-method bits
constexpr LONG kBitmapRotations = 1008009;   // RecBitmapRotationList / SlpBitmapRotationList
constexpr LONG kMethodRaster = 0x02;
constexpr LONG kBitmapJob = printerkit::PtrControl::AtLineStart | printerkit::PtrControl::EndsLine;
constexpr LONG kBitmapPortMode = printerkit::PtrOption::Settings | printerkit::PtrOption::WaitPrint |
    printerkit::PtrOption::CheckError | printerkit::PtrOption::CheckCondition;

}   // namespace

LONG CPtrCommonCtl::PrintBitmap(LONG station, const std::string& fileName, LONG width, LONG alignment, LONG* ext)
{
    LONG index = 0;
    if (CheckStation(station, PTR_S_RECEIPT | PTR_S_SLIP, &index, ext) != OPOS_SUCCESS) {
        if (*ext == badArgument(0)) *ext = badArgument(1);
        return OPOS_E_ILLEGAL;
    }
    if (printerkit::CPtrBasePageMode* page = PageMode(index); page && page->IsPageMode() == 1)
        return PrintPageModeBitmap(index, fileName, width, alignment, ext);
    if (m_ptrProperty->GetPropertyNumber(kCapBitmap, index, 1) == 0) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    LONG rotation = 1;
    if (printerkit::CPtrBaseRotate* rotate = Rotate(index); rotate && rotate->IsBitmapRotation() == 1)
        rotation = rotate->GetRotation();
    if (rotation == 259 && m_ptrProperty->GetPropertyString(kBitmapRotations, index, 1).find(u"180") ==
                               std::u16string::npos) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    if (!(m_ptrProperty->GetPropertyNumber(kBitmapMethods, index, 1) & kMethodRaster)) return notAvailable(ext);

    CPtrBmpRaster bitmap(index, &m_propertyHolder, &m_rcmdHolder, m_options.get());
    if (const LONG rc = bitmap.LoadFile(fileName, alignment, width, *ext, 0); rc != OPOS_SUCCESS) return rc;
    CStringEx bytes;
    if (const LONG rc = bitmap.MakePrintData(bytes, -1, rotation, 0); rc != OPOS_SUCCESS) return rc;
    if (rotation == 257 || rotation == 258)
        return AddRotatedBitmap(index, bytes, bitmap.GetWidth(), bitmap.GetHeight(), 0, ext);

    printerkit::PTR_DATA_INFO record;
    record.Station = index;
    record.SecondStation = -2;
    record.Rotation = rotation;
    record.Control = kBitmapJob;
    record.OutputId = -1;
    record.Options = kBitmapPortMode;
    printerkit::PTR_STATS_INFO counts;
    CountBitmapStatistics(index, 0, bitmap.GetWidth(), bitmap.GetHeight(), 0, &counts);
    const LONG rc = Route(bytes, record, ext);
    if (rc == OPOS_SUCCESS) CountOutputStatistics(index, 0, counts);
    return rc;
}

}   // namespace posprinterlegacy
