// The control's PrintBarCode: the symbol from this service's builder of its symbology
// (posprinter2/graphics), then into the page being composed, the sideways rotation block, an open
// transaction, the asynchronous queue or straight to the port, as the text goes.
#include "posprinter2/control/CPtrCommonCtl.h"
#include "posprinter2/control/ControlRecords.h"

#include "platform/opos/OposConstants.h"
#include "posprinter2/graphics/BarcodeBuilders.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PtrTextRecords.h"
#include "printerkit/station/StationIds.h"

namespace stid = printerkit::stid;

namespace posprinter2 {

using namespace plat::opos;
using printerkit::CPtrMisc;
using printerkit::CStringEx;
using printerkit::PTR_DATA_INFO;
using printerkit::PTR_STATS_INFO;
namespace PtrRotation = printerkit::PtrRotation;

namespace {

constexpr LONG kReceipt = 0;
// Set before a build: 1 when a turned barcode brings its own page frame, 0 inside a RotatePrint block.
constexpr LONG kGraphicControl = 6, kOptionsNormal = 801;
// The extent calculation and the statistics take this kind, and both must get the same one; the
// bitmap methods pass 0 in its place.
constexpr LONG kBarcodeKind = 1;

// The two-dimensional symbols print no text.
bool symbolWithoutText(LONG symbology)
{
    // Both ranges rest on the numeric order of the constants, so a symbology whose number falls
    // between the ends counts as textless without being named here.
    return (symbology >= PTR_BCS_PDF417 && symbology <= PTR_BCS_DATAMATRIX) || symbology == PTR_BCS_AZTEC ||
        (symbology >= PTR_BCS_MAXICODE_MODE3 && symbology <= PTR_BCS_QRCODE_MODEL2);
}

}   // namespace

// All checks and the build come before the first handover, and the counters are updated only after
// the bytes have been taken, so a call that returns an error counts nothing.
LONG CPtrCommonCtl::PrintBarCode(LONG station, const std::string& data, LONG symbology, LONG height,
                                 LONG width, LONG alignment, LONG textPosition, LONG* ext)
{
    *ext = 0;
    if (const LONG rc = CheckStation(station, PTR_S_ALL, ext); rc != 0) {
        // CheckStation does not know where the station stands in the caller's argument list, so a
        // bad argument is renumbered to 1 here; its other extended codes pass unchanged.
        if (*ext == OPOS_EX_BAD_ARGUMENT) *ext = badArgument(1);
        return rc;
    }
    // This must stay ahead of the page mode branch, because PrintPageModeBarCode uses the
    // symbology as it gets it and does not renumber.
    symbology = printerkit::RenumberSymbology(symbology);
    // Page mode leaves before the receipt capability and the rotation block are looked at;
    // CheckPageModeBarcode makes its own checks there.
    if (m_pageMode && m_pageMode->IsPageMode())
        return PrintPageModeBarCode(kReceipt, data, symbology, height, width, alignment, textPosition, ext);
    if (Property(PIDXPtr_CapRecBarCode, kReceipt) == 0) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    LONG rotation = PtrRotation::Normal;
    // Both branches write the flag, so no value from an earlier barcode reaches this build. The
    // rotation comes from the block when it turns barcodes, else from the RotateSpecial property.
    if (m_rotate && m_rotate->IsBarcodeRotation()) {
        rotation = m_rotate->GetRotation();
        SetProperty(stid::BarcodeOutsideRotation, 0, kReceipt);
    } else {
        rotation = Property(PIDXPtr_RotateSpecial);
        SetProperty(stid::BarcodeOutsideRotation, 1, kReceipt);
    }
    // A rotation with no token needs no entry in the list and goes straight on; one with a token
    // is refused before any data is converted.
    if (const char16_t* token = printerkit::RotationListToken(rotation); token) {
        if (!barcodeRotationListHas(token)) {
            *ext = OPOS_EX_NO_CAPABILITY;
            return OPOS_E_ILLEGAL;
        }
    }
    BarcodeRequest request;
    request.symbology = symbology;
    if (const LONG rc = ConvertPrintData(data, request.data, ext); rc != 0) return rc;
    request.height = height;
    request.width = width;
    request.alignment = alignment;
    request.textPosition = textPosition;
    request.rotation = rotation;
    request.pageMode = 0;
    BuiltBarcode built;
    if (const LONG rc = MakeBarcodeCommands({&m_property, &m_rcmd, m_options}, kReceipt, request, built, ext);
        rc != 0)
        return rc;
    // Only -11 gives 0; another position, -13 say, gives 1.
    const LONG text = textPosition != -11 ? 1 : 0;
    PrintCounters counters;
    ComputePrintExtent(kReceipt, kBarcodeKind, built.width, built.height, text, &counters);
    const PTR_STATS_INFO stats = records::statistics(counters);
    if (m_rotate && m_rotate->IsSideways() && m_rotate->IsBarcodeRotation()) {
        m_rotate->AddBarcode(built.bytes, built.width);
        UpdatePrintStatistics(kReceipt, kBarcodeKind, counters);
        m_rotate->AddStatistics(stats);
        return 0;
    }
    // Only 180 is passed on in the record. A left or right turn is recorded as Normal, as the
    // builder has already had the rotation in the request.
    const PTR_DATA_INFO record =
        records::output(kReceipt, rotation == PtrRotation::Rotate180 ? PtrRotation::Rotate180 : PtrRotation::Normal,
                        kGraphicControl, kOptionsNormal);
    // The journal's transaction gets the same bytes and record, so the two stay in step. The print
    // is counted when it is added, not when the transaction ends.
    if (m_transaction && m_transaction->IsInTransaction()) {
        m_transaction->AddData(built.bytes, record);
        if (m_journalTransaction) {
            m_journalTransaction->AddData(built.bytes, record);
            m_journalTransaction->AddStatistics(stats);
        }
        UpdatePrintStatistics(kReceipt, kBarcodeKind, counters);
        return 0;
    }
    if (const LONG rc = SendCollected(kReceipt, built.bytes, record, built.bytes, record, stats, ext);
        rc != 0)
        return rc;
    UpdatePrintStatistics(kReceipt, kBarcodeKind, counters);
    return 0;
}

bool CPtrCommonCtl::barcodeRotationListHas(const char16_t* token) const
{
    const std::u16string list =
        m_property ? m_property->GetPropertyString(printerkit::stid::RecBarCodeRotationList, kReceipt, 1) : u"";
    return printerkit::RotationListHas(list, token);
}

LONG CPtrCommonCtl::CheckPageModeBarcode(LONG stationIndex, LONG* ext)
{
    if (!m_pageMode || !m_pageMode->IsPageMode()) return 0;
    const LONG descriptor = Property(PIDXPtr_PageModeDescriptor, stationIndex);
    const LONG direction = Property(PIDXPtr_PageModePrintDirection, stationIndex);
    // Bit 0x02 is needed for every direction and 0x08 for those other than 1. A descriptor of 0x02
    // passes direction 1 and refuses 3; 0x0A lets 3 go on to the list.
    if (!(descriptor & 0x02) || (direction != 1 && !(descriptor & 0x08))) {
        *ext = OPOS_EX_NOT_SUPPORTED;
        return OPOS_E_ILLEGAL;
    }
    // The directions as the rotations the list names: 2 left 90, 3 180, 4 right 90.
    static constexpr const char16_t* kTokens[] = {nullptr, nullptr, u"L90", u"180", u"R90"};
    // The range test also guards the index into the five entries. Direction 4 looks for R90, while
    // direction 1 needs no entry.
    if (direction >= 2 && direction <= 4 && !barcodeRotationListHas(kTokens[direction])) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    return 0;
}

LONG CPtrCommonCtl::PrintPageModeBarCode(LONG stationIndex, const std::string& data, LONG symbology, LONG height,
                                         LONG width, LONG alignment, LONG textPosition, LONG* ext)
{
    if (const LONG rc = CheckPageModeBarcode(stationIndex, ext); rc != 0) return rc;
    BarcodeRequest request;
    request.symbology = symbology;
    if (const LONG rc = ConvertPrintData(data, request.data, ext); rc != 0) return rc;
    request.height = height;
    request.width = width;
    request.alignment = alignment;
    request.textPosition = textPosition;
    // The field carries the page direction here, where PrintBarCode puts a PtrRotation value;
    // pageMode is 1 in this request and 0 in that one.
    request.rotation = Property(PIDXPtr_PageModePrintDirection, stationIndex);
    request.pageMode = 1;
    BuiltBarcode built;
    if (const LONG rc = MakeBarcodeCommands({&m_property, &m_rcmd, m_options}, stationIndex, request, built, ext);
        rc != 0)
        return rc;
    // A two-dimensional symbol counts as having no text whatever position the caller asks for, so
    // a QR code with -13 still gives 0.
    const LONG text = textPosition != -11 && !symbolWithoutText(symbology) ? 1 : 0;
    // A symbol the print area cannot take leaves the page as it was: too big, as a bitmap is.
    if (const LONG rc = m_pageMode->AddBarcode(built.bytes, built.width, built.height, alignment, text); rc != 0) {
        if (rc != OPOS_EPTR_TOOBIG) return rc;
        *ext = OPOS_EPTR_TOOBIG;
        return OPOS_E_EXTENDED;
    }
    // Counting waits until the page has taken the symbol, so a refused one changes neither the
    // control's statistics nor the page's.
    PrintCounters counters;
    ComputePrintExtent(stationIndex, kBarcodeKind, built.width, built.height, text, &counters);
    UpdatePrintStatistics(stationIndex, kBarcodeKind, counters);
    m_pageMode->AddStatistics(records::statistics(counters));
    return 0;
}

}   // namespace posprinter2
