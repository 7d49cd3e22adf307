// The common control's barcode printing: PrintBarCode on the receipt or the slip, the rotation by
// the rotated-print part (when it turns barcodes) or RotateSpecial, checked against the station's
// barcode rotation list; the builder of the symbology (graphics/CPtrBarcode.h) checks and builds
// the bytes, which go sideways into the rotated lines, onto the page in page mode, or are routed
// as a text is (transaction, worker, at once) and counted as a barcode.
#include "posprinterlegacy/service/CPtrCommonCtl.h"

#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/graphics/CPtrBarcode.h"
#include "printerkit/station/StationIds.h"

namespace posprinterlegacy {

namespace stid = printerkit::stid;

using namespace plat::opos;

namespace {

// The station properties are read by their receipt names at the station's index (CapRecBarCode: the
// station prints barcodes; RecBarCodeRotationList: its rotations).
constexpr LONG kDescribesBarcodes = 0x02, kTurnsOnPage = 0x08;
constexpr LONG kWide = -2;
constexpr LONG kBarcodeJob = 6, kBarcodePortMode = 801;

// The rotation list's name a rotation needs; none for the normal one.
const char16_t* rotationToken(LONG rotation)
{
    switch (rotation) {
    case 257: return u"R90";
    case 258: return u"L90";
    case 259: return u"180";
    }
    return nullptr;
}

// The page direction's rotation (2 left, 3 upside down, 4 right).
LONG directionRotation(LONG direction)
{
    switch (direction) {
    case 2: return 258;
    case 3: return 259;
    case 4: return 257;
    }
    return 1;
}

bool sideways(LONG r) { return r == 257 || r == 258; }

LONG illegal(LONG* ext, LONG code)
{
    *ext = code;
    return OPOS_E_ILLEGAL;
}

}   // namespace

std::unique_ptr<printerkit::CPtrBaseBarcode> CPtrCommonCtl::MakeBarcodeBuilder(LONG symbology, LONG stationIndex)
{
    return CreateBarcode(symbology, m_ptrProperty->GetPropertyNumber(stid::DpiX, stationIndex, 1), &m_propertyHolder,
                         &m_rcmdHolder, m_options.get());
}

bool CPtrCommonCtl::BarcodeRotationListed(LONG stationIndex, LONG rotation)
{
    const char16_t* token = rotationToken(rotation);
    return !token ||
        m_ptrProperty->GetPropertyString(PIDXPtr_RecBarCodeRotationList, stationIndex, 1).find(token) !=
        std::u16string::npos;
}

LONG CPtrCommonCtl::PrintBarCode(LONG station, const std::string& data, LONG symbology, LONG height, LONG width,
                                 LONG alignment, LONG textPosition, LONG* ext)
{
    *ext = 0;
    LONG index = 0;
    if (CheckStation(station, PTR_S_RECEIPT | PTR_S_SLIP, &index, ext) != OPOS_SUCCESS) {
        if (*ext == badArgument(0)) *ext = badArgument(1);
        return OPOS_E_ILLEGAL;
    }
    if (!m_ptrProperty) return notAvailable(ext);
    if (GetStationRoute(index) == 2)
        return PrintPageModeBarCode(index, data, symbology, height, width, alignment, textPosition, ext);
    if (m_ptrProperty->GetPropertyNumber(PIDXPtr_CapRecBarCode, index, 1) == 0)
        return illegal(ext, OPOS_EX_NO_CAPABILITY);
    printerkit::CPtrBaseRotate* rotate = Rotate(index);
    const bool turnedWithText = rotate && rotate->IsBarcodeRotation() == 1;
    const LONG rotation = turnedWithText ? rotate->GetRotation()
                                         : m_ptrProperty->GetPropertyNumber(PIDXPtr_RotateSpecial, kWide, 1);
    m_ptrProperty->SetPropertyNumber(stid::BarcodeOutsideRotation, turnedWithText ? 0 : 1, index, 1);
    if (!BarcodeRotationListed(index, rotation)) return illegal(ext, OPOS_EX_NO_CAPABILITY);
    CStringEx bytes;
    if (ConvertData(data, bytes, 2, ext) != OPOS_SUCCESS) return illegal(ext, badArgument(2));
    std::unique_ptr<printerkit::CPtrBaseBarcode> builder = MakeBarcodeBuilder(symbology, index);
    if (!builder) return illegal(ext, badArgument(3));
    if (const LONG rc = builder->PrepareData(index, symbology, bytes, ext); rc != OPOS_SUCCESS) return rc;
    CStringEx out;
    if (const LONG rc = builder->BuildBarcode(out, height, width, alignment, textPosition, rotation, ext, 0);
        rc != OPOS_SUCCESS)
        return rc;
    builder.reset();
    const LONG textFlag = textPosition != -11 ? 1 : 0;
    printerkit::PTR_STATS_INFO counts;
    CountBitmapStatistics(index, 1, width, height, textFlag, &counts);
    if (turnedWithText && sideways(rotation)) {
        if (const LONG rc = rotate->AddBarcode(out, width); rc != OPOS_SUCCESS) return rc;
        CountOutputStatistics(index, 1, counts);
        rotate->AddStatistics(counts);
        return OPOS_SUCCESS;
    }
    printerkit::PTR_DATA_INFO record = printerkit::OutputRecord(index, kBarcodeJob, kBarcodePortMode);
    record.Rotation = rotation == 259 ? 259 : 1;
    const LONG rc = RouteCollected(out, record, counts, ext);
    if (rc == OPOS_SUCCESS) CountOutputStatistics(index, 1, counts);
    return rc;
}

LONG CPtrCommonCtl::CheckPageModeBarCode(LONG stationIndex, LONG* ext)
{
    const LONG descriptor = m_ptrProperty->GetPropertyNumber(PIDXPtr_PageModeDescriptor, stationIndex, 1);
    const LONG direction = m_ptrProperty->GetPropertyNumber(PIDXPtr_PageModePrintDirection, stationIndex, 1);
    if (!(descriptor & kDescribesBarcodes) || (direction != 1 && !(descriptor & kTurnsOnPage)))
        return illegal(ext, OPOS_EX_NOT_SUPPORTED);
    if (!BarcodeRotationListed(stationIndex, directionRotation(direction))) return illegal(ext, OPOS_EX_NO_CAPABILITY);
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::PrintPageModeBarCode(LONG stationIndex, const std::string& data, LONG symbology, LONG height,
                                         LONG width, LONG alignment, LONG textPosition, LONG* ext)
{
    *ext = 0;
    printerkit::CPtrBasePageMode* page = PageMode(stationIndex);
    if (!page || !m_ptrProperty) return notAvailable(ext);
    if (const LONG rc = CheckPageModeBarCode(stationIndex, ext); rc != OPOS_SUCCESS) return rc;
    const LONG direction = m_ptrProperty->GetPropertyNumber(PIDXPtr_PageModePrintDirection, stationIndex, 1);
    CStringEx bytes;
    if (ConvertData(data, bytes, 2, ext) != OPOS_SUCCESS) return illegal(ext, badArgument(2));
    std::unique_ptr<printerkit::CPtrBaseBarcode> builder = MakeBarcodeBuilder(symbology, stationIndex);
    if (!builder) return illegal(ext, badArgument(3));
    if (const LONG rc = builder->PrepareData(stationIndex, symbology, bytes, ext); rc != OPOS_SUCCESS) return rc;
    CStringEx out;
    if (const LONG rc = builder->BuildBarcode(out, height, width, alignment, textPosition, direction, ext, 1);
        rc != OPOS_SUCCESS)
        return rc;
    const bool symbol = symbology == 201 || symbology == 202 || (symbology >= 501 && symbology <= 505);
    const LONG textFlag = textPosition != -11 && !symbol ? 1 : 0;
    // A symbol the page cannot hold is refused as such (114 with 206), not reported as printed.
    if (const LONG rc = page->AddBarcode(out, width, height, alignment, textFlag); rc != OPOS_SUCCESS) {
        if (rc == OPOS_EPTR_TOOBIG) {
            *ext = OPOS_EPTR_TOOBIG;
            return OPOS_E_EXTENDED;
        }
        return rc;
    }
    printerkit::PTR_STATS_INFO counts;
    CountBitmapStatistics(stationIndex, 1, width, height, textFlag, &counts);
    CountOutputStatistics(stationIndex, 1, counts);
    page->AddStatistics(counts);
    return OPOS_SUCCESS;
}

}   // namespace posprinterlegacy
