// The control's operations for the bitmap and barcode methods. PrintBarCode builds the symbol with
// the builder of its symbology and routes the bytes like the text: into the sideways rotation
// buffer, an open transaction, the asynchronous queue or straight to the port. The operations
// this service does not offer answer 106 with 10006 and send nothing.
#include "posprinter/control/CPtrCommonCtl.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/CPtrMisc.h"
#include "posprinter/barcode/CPtrBaseBarcode.h"
#include "posprinter/parts/CPtrAsync.h"
#include "posprinter/parts/CPtrIO.h"
#include "posprinter/parts/CPtrPageMode.h"
#include "posprinter/parts/CPtrRotate.h"
#include "posprinter/parts/CPtrTransaction.h"
#include "posprinter/parts/PtrRecords.h"

#include <string>

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kAsyncMode = 8001;
constexpr LONG kRotateSpecial = 8036;
constexpr LONG kCapRecBarCode = 8516;
constexpr LONG kBarcodeRotations = 1008007;
constexpr LONG kPageModeDescriptor = 8046, kPageModeDirection = 8048;
constexpr LONG kDpiX = 0x40000;
constexpr LONG kStandAlone = 0x80006;
constexpr LONG kGraphicControl = 6, kOptionsNormal = 801;

// Whether a rotation list ("0,R90,L90,180" ...) holds the entry, compared as a whole token.
bool listHas(const std::u16string& list, std::u16string_view token)
{
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(u',', start);
        if (end == std::u16string::npos) end = list.size();
        std::u16string_view item(list.data() + start, end - start);
        while (!item.empty() && item.front() == u' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == u' ') item.remove_suffix(1);
        if (item == token) return true;
        start = end + 1;
    }
    return false;
}

std::u16string_view rotationToken(LONG rotation)
{
    switch (rotation) {
    case PtrRotation::Right90: return u"R90";
    case PtrRotation::Left90: return u"L90";
    case PtrRotation::Rotate180: return u"180";
    default: return {};
    }
}

}   // namespace

LONG CPtrCommonCtl::SetLogo(LONG, const std::string&, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::SetBitmap(LONG, LONG, const std::string&, LONG, LONG, LONG* ext)
{
    return NotSupported(ext);
}

LONG CPtrCommonCtl::PrintBitmap(LONG, const std::string&, LONG, LONG, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::PrintMemoryBitmap(LONG, const std::string&, LONG, LONG, LONG, LONG* ext)
{
    return NotSupported(ext);
}

LONG CPtrCommonCtl::PrintBarCode(LONG station, const std::string& data, LONG symbology, LONG height,
                                 LONG width, LONG alignment, LONG textPosition, LONG* ext)
{
    const LONG text = textPosition != -11 ? 1 : 0;
    if (const LONG rc = CheckStationArgument(station, 6, ext); rc != 0) return rc;
    const LONG i = CPtrMisc::StationToIndex(station);
    symbology = RenumberSymbology(symbology);
    if (CPtrPageMode* page = i == 0 || i == 1 ? m_pageMode[static_cast<size_t>(i)] : nullptr;
        page && page->IsPageMode())
        return PrintBarCodeInPageMode(i, data, symbology, height, width, alignment, textPosition, ext);
    if (Property(kCapRecBarCode, i) == 0) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    CPtrRotate* rotate = i == 0 || i == 1 ? m_rotate[static_cast<size_t>(i)] : nullptr;
    LONG rotation = PtrRotation::Normal;
    if (rotate && rotate->IsBarcodeRotation()) {
        rotation = rotate->GetRotation();
        SetProperty(kStandAlone, 0, i);
    } else {
        rotation = Property(kRotateSpecial, i);
        SetProperty(kStandAlone, 1, i);
    }
    if (const std::u16string_view token = rotationToken(rotation); !token.empty()) {
        const std::u16string list = m_property ? m_property->GetPropertyString(kBarcodeRotations, i, 1) : u"";
        if (!listHas(list, token)) {
            *ext = OPOS_EX_NO_CAPABILITY;
            return OPOS_E_ILLEGAL;
        }
    }
    CStringEx bytes;
    if (const LONG rc = ConvertDataArgument(data, 2, bytes, ext); rc != 0) return rc;
    std::unique_ptr<CPtrBaseBarcode> builder =
        CreateBarcodeBuilder(symbology, Property(kDpiX, i), &m_property, &m_rcmd, m_options);
    if (!builder) return NotSupported(ext);
    if (const LONG rc = builder->PrepareData(i, symbology, bytes, ext); rc != 0) return rc;
    CStringEx out;
    if (const LONG rc = builder->BuildBarcode(out, height, width, alignment, textPosition, rotation, ext, 0);
        rc != 0)
        return rc;
    builder.reset();
    PTR_STATS_INFO stats;
    ComputeGraphicStatistics(i, 1, width, height, text, &stats);
    if (rotate && rotate->IsSideways() && rotate->IsBarcodeRotation()) {
        rotate->AddBarcode(out, width);
        AddGraphicStatistics(i, 1, stats);
        rotate->AddStatistics(stats);
        return 0;
    }
    PTR_DATA_INFO r;
    r.Station = i;
    r.SecondStation = -2;
    r.Rotation = rotation == PtrRotation::Rotate180 ? PtrRotation::Rotate180 : PtrRotation::Normal;
    r.Control = kGraphicControl;
    r.OutputId = -1;
    r.Reserved = 0;
    r.Options = kOptionsNormal;
    r.DummySize = 0;
    const bool sharing = JournalSharing();
    if (m_transaction[i] && m_transaction[i]->IsInTransaction()) {
        m_transaction[i]->AddData(out, r);
        AddGraphicStatistics(i, 1, stats);
        if (CPtrTransaction* journal = m_journalTransaction[i]) {
            journal->AddData(out, r);
            journal->AddStatistics(stats);
        }
        return 0;
    }
    if (Property(kAsyncMode)) {
        if (sharing)
            m_async->AddJobWithJournal(out, r, out, r, stats);
        else
            m_async->AddJob(out, r);
        AddGraphicStatistics(i, 1, stats);
        return 0;
    }
    if (const LONG rc = ReadyCheck(i, ext); rc != 0) return rc;
    RefreshSharedSettings();
    if (const LONG rc = m_io->OutputCommand(out, r, ext); rc != 0) return rc;
    AddGraphicStatistics(i, 1, stats);
    if (sharing && i == 0) m_io->StoreJournal(out, r, stats);
    return 0;
}

LONG CPtrCommonCtl::PrintBitmapInPageMode(LONG, const std::string&, LONG, LONG, LONG* ext)
{
    return NotSupported(ext);
}

LONG CPtrCommonCtl::CheckPageBarcodeRotation(LONG i, LONG* ext)
{
    CPtrPageMode* page = i == 0 || i == 1 ? m_pageMode[static_cast<size_t>(i)] : nullptr;
    if (!page || !page->IsPageMode()) return 0;
    const LONG descriptor = Property(kPageModeDescriptor, i);
    const LONG direction = Property(kPageModeDirection, i);
    if (!(descriptor & 0x02) || (direction != 1 && !(descriptor & 0x08))) {
        *ext = OPOS_EX_NOT_SUPPORTED;
        return OPOS_E_ILLEGAL;
    }
    // The directions as rotations: 2 left 90, 3 180, 4 right 90.
    static constexpr LONG kByDirection[] = {0, PtrRotation::Normal, PtrRotation::Left90,
                                            PtrRotation::Rotate180, PtrRotation::Right90};
    if (direction >= 2 && direction <= 4) {
        const std::u16string list = m_property ? m_property->GetPropertyString(kBarcodeRotations, i, 1) : u"";
        if (!listHas(list, rotationToken(kByDirection[direction]))) {
            *ext = OPOS_EX_NO_CAPABILITY;
            return OPOS_E_ILLEGAL;
        }
    }
    return 0;
}

LONG CPtrCommonCtl::PrintBarCodeInPageMode(LONG i, const std::string& data, LONG symbology, LONG height,
                                           LONG width, LONG alignment, LONG textPosition, LONG* ext)
{
    if (const LONG rc = CheckPageBarcodeRotation(i, ext); rc != 0) return rc;
    const LONG direction = Property(kPageModeDirection, i);
    CStringEx bytes;
    if (const LONG rc = ConvertDataArgument(data, 2, bytes, ext); rc != 0) return rc;
    std::unique_ptr<CPtrBaseBarcode> builder =
        CreateBarcodeBuilder(symbology, Property(kDpiX, i), &m_property, &m_rcmd, m_options);
    if (!builder) return NotSupported(ext);
    if (const LONG rc = builder->PrepareData(i, symbology, bytes, ext); rc != 0) return rc;
    CStringEx out;
    if (const LONG rc = builder->BuildBarcode(out, height, width, alignment, textPosition, direction, ext, 1);
        rc != 0)
        return rc;
    builder.reset();
    // The two-dimensional symbols print no text in a page.
    const bool twoD =
        (symbology >= 201 && symbology <= 203) || symbology == 206 || (symbology >= 501 && symbology <= 505);
    const LONG text = textPosition != -11 && !twoD ? 1 : 0;
    CPtrPageMode* page = m_pageMode[static_cast<size_t>(i)];
    // A symbol the page cannot take is dropped; the method still succeeds.
    if (page->AddBarcode(out, width, height, alignment, text) != 0) return 0;
    PTR_STATS_INFO stats;
    ComputeGraphicStatistics(i, 1, width, height, text, &stats);
    AddGraphicStatistics(i, 1, stats);
    page->AddStatistics(stats);
    return 0;
}

LONG CPtrCommonCtl::PrintMemoryBitmapInPageMode(LONG, const std::string&, LONG, LONG, LONG, LONG* ext)
{
    return NotSupported(ext);
}

LONG CPtrCommonCtl::CheckMemoryBitmapArgs(LONG, const std::string&, LONG, LONG, LONG, LONG* ext)
{
    return NotSupported(ext);
}

LONG CPtrCommonCtl::CheckBitmapRotation(LONG, LONG, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::CheckPageBitmapRotation(LONG, LONG, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::ReuseNvImage(LONG, LONG, const std::string&, LONG, LONG* ext)
{
    return NotSupported(ext);
}

}   // namespace posprinter
