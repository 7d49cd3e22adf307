// The control's operations for the bitmap and barcode methods. PrintBarCode builds the symbol with
// the builder of its symbology and routes the bytes like the text: into the sideways rotation
// buffer, an open transaction, the asynchronous queue or straight to the port. The operations
// this service does not offer answer 106 with 10006 and send nothing.
// SetBitmap keeps a registered bitmap where the station offers: as NV graphics (defined once and
// found again by the NV bookkeeping), in the download area, or in the service object.
#include "posprinter/control/CPtrCommonCtl.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrStatisticsIds.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/CPtrOptions.h"
#include "printerkit/barcode/CPtrBaseBarcode.h"
#include "printerkit/assembly/PartAssembly.h"
#include "printerkit/bitmap/CPtrBaseBmp.h"
#include "printerkit/bitmap/CPtrBmpNV.h"
#include "printerkit/factories/BitmapRegistration.h"
#include "printerkit/factories/MemoryBitmapChecks.h"
#include "printerkit/factories/CPtrBitmapCreator.h"
#include "printerkit/factories/CPtrNVInfo.h"
#include "printerkit/factories/CPtrRegisteredBmpList.h"
#include "printerkit/parts/CPtrAsync.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/text/CPtrPageMode.h"
#include "printerkit/text/CPtrRotate.h"
#include "printerkit/parts/CPtrTransaction.h"
#include "printerkit/parts/PtrRecords.h"

#include <string>

namespace posprinter {

using namespace plat::opos;

namespace {

// The printer option SetBitmap reads. The value 1, together with both the NV and the graphics
// method bits, selects the NV route.
constexpr LONG kOptionBmpNvram = 13;
constexpr LONG kBitmapEvent = 110;
// kGraphicControl is the control value of every bar code record, and of bitmaps whose method has
// none of the bits bitmapControl tests.
constexpr LONG kGraphicControl = 6, kOptionsNormal = 801;

// Whether a rotation list ("0,R90,L90,180" ...) holds the entry, compared as a whole token.
bool listHas(const std::u16string& list, std::u16string_view token)
{
    // With "0,R90" the first pass takes "0" (start 0, end 1), the second "R90" (start 2, end 5);
    // start then becomes 6, past the size 5, and the loop ends. An empty list still gets one pass,
    // over an empty item.
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(u',', start);
        if (end == std::u16string::npos) end = list.size();
        // The item is a view into list, so trimming copies nothing.
        std::u16string_view item(list.data() + start, end - start);
        while (!item.empty() && item.front() == u' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == u' ') item.remove_suffix(1);
        // An empty token would match an empty item, so callers must sort out rotations without a
        // token before they ask.
        if (item == token) return true;
        start = end + 1;
    }
    return false;
}

// The list entry for a rotation. Normal and unknown values give an empty view, which callers take
// as nothing to look up. The views point at literals and so never dangle.
std::u16string_view rotationToken(LONG rotation)
{
    switch (rotation) {
    case PtrRotation::Right90: return u"R90";
    case PtrRotation::Left90: return u"L90";
    case PtrRotation::Rotate180: return u"180";
    default: return {};
    }
}

PTR_DATA_INFO graphicRecord(LONG station, LONG rotation, LONG control, LONG dummy = 0)
{
    return RotatedOutputRecord(station, rotation, control, kOptionsNormal, dummy);
}

// Whether the station's download area is free or held by `number` (held: the room its
// definition takes, 0 when none holds it).
bool heldDownload(CPtrRegisteredBmpList& list, LONG i, LONG number, LONG& held)
{
    // True covers a free area as well as one held by this number, so a caller that wants to delete
    // must also test held for non-zero.
    return list.CheckDownloadArea(i, number, held) == 1;
}

// The record's control value of a bitmap by its print method.
LONG bitmapControl(LONG method)
{
    // Bit 0x20 is tested first and wins over the low three: a method of 0x21 gives 1030, 0x01
    // gives 2054, and 0x40 falls through to 6.
    if (method & 0x20) return 1030;
    if (method & 0x07) return 2054;
    return kGraphicControl;
}

// The creator's result: its error with its extended code, a failure when it made nothing, else
// what `use` does with the bitmap.
template <typename Use>
LONG withMade(LONG rc, LONG extended, CPtrBaseBmp* made, LONG* ext, Use use)
{
    // Ownership is taken before rc is looked at, so a bitmap handed over together with an error is
    // freed too. It dies when this function returns, so `use` must not keep the reference.
    std::unique_ptr<CPtrBaseBmp> bitmap(made);
    if (rc != 0) {
        *ext = extended;
        return rc;
    }
    // The creator reported success but made nothing; *ext keeps whatever the caller had in it.
    if (!bitmap) return OPOS_E_FAILURE;
    return use(*bitmap);
}

}   // namespace

// SetBitmap's ways are the kit's; this service reads its own properties and counters, sends a
// definition with its own ready checks and registers a picture the printer already keeps as any
// other registration (freeing a download area the number held).
using CommonBitmapHooks =
    printerkit::CommonPartSteps<CPtrCommonCtl>::BitmapHooks<&CPtrCommonCtl::QueryNvFreeSpace,
                                                            &CPtrCommonCtl::QueryDownloadFreeSpace,
                                                            &CPtrCommonCtl::DeleteDownloadImages>;

// The steps the kit's registration calls back into. An object is made on the stack for one call of
// SetBitmap or ReuseNvImage, so anything that must last belongs in the control, not here.
class CPtrCommonCtl::BitmapHooks final : public CommonBitmapHooks {
public:
    using CommonBitmapHooks::CommonBitmapHooks;
    LONG RemoveNvImage(LONG i, LONG key, LONG* ext) override
    {
        // The printer's image goes first. If that fails, both lists keep their entries and still
        // describe an image that may be in the printer; dropping them first would lose track of
        // it.
        if (const LONG rc = m_control.Setup().DeleteNvImages(i, key, ext); rc != 0) return rc;
        m_control.m_nvInfo->RemoveImages(key);
        // Removal goes by key, so registrations are found by the image they print and not by one
        // bitmap number.
        m_control.m_registeredBitmaps->RemoveNVBitmaps(key);
        return 0;
    }
    LONG SendDefinition(LONG i, const CStringEx& bytes, LONG control, LONG* ext) override
    {
        return m_control.SendStoredDefinition(i, bytes, control, ext);
    }
    void CountNvImageWritten() override { m_control.CountStatistics(statid::NVRAMWriteCount, 1); }
    // The image this name, station and number replace: the room of its definition counts as free,
    // unless another number of the station prints the same stored image.
    LONG ReplacedNvImage(LONG number, LONG i, const std::string& fileName, LONG* freeNv) override
    {
        // Returns the key of the image to be replaced, or -1 for none. Nothing is deleted here;
        // the search only reports the key and corrects the free room.
        CPtrNVInfo& info = *m_control.m_nvInfo;
        for (LONG n = 0, count = info.GetImageCount(); n < count; ++n) {
            CPtrBaseBmp* listed = info.GetImage(n);
            // The cast gives null for a null entry and for a bitmap of another kind; `listed` is
            // used only after nv has passed the test, so both are skipped.
            auto* nv = dynamic_cast<CPtrBaseBmpNV*>(listed);
            if (!nv || nv->GetStation() != i || listed->GetBitmapNumber() != number ||
                !plat::equalsNoCase(plat::toUtf16(nv->GetFileName()), plat::toUtf16(fileName)))
                continue;
            // With numbers 3 and 5 of a station printing the same key, replacing 3 finds 5 and
            // answers -1 with *freeNv unchanged, because the image has to stay for 5.
            bool shared = false;
            for (LONG other = 1; other <= CPtrRegisteredBmpList::kCount && !shared; ++other) {
                auto* registered = dynamic_cast<CPtrBaseBmpNV*>(m_control.m_registeredBitmaps->GetBitmap(i, other));
                shared = other != number && registered && registered->GetKey() == nv->GetKey();
            }
            if (shared) return -1;
            // The size of the definition is added to *freeNv, not stored over it, so the caller
            // must have filled it in: 1000 bytes free and a definition of 300 give 1300.
            CStringEx define;
            listed->GetDefineData(define);
            *freeNv += static_cast<LONG>(define.size());
            return nv->GetKey();
        }
        return -1;
    }
    LONG RegisterKept(LONG number, LONG i, CPtrBaseBmp* same, LONG* ext) override
    {
        return Registration().Register(number, i, same, ext);
    }
    void Report(LONG data, const std::u16string& text) override
    {
        // Progress and results reach the application as a DirectIO event with number 110, carrying
        // data and text.
        m_control.QueueOposEvent(COposEvent::DirectIO, kBitmapEvent, data, 0, text);
    }
};

LONG CPtrCommonCtl::PrintBarCode(LONG station, const std::string& data, LONG symbology, LONG height,
                                 LONG width, LONG alignment, LONG textPosition, LONG* ext)
{
    // -11 is the OPOS value for no text. Outside page mode this flag goes into the statistics
    // only; the builder gets textPosition itself.
    const LONG text = textPosition != -11 ? 1 : 0;
    if (const LONG rc = CheckStationArgument(station, PTR_S_RECEIPT_SLIP, ext); rc != 0) return rc;
    const LONG i = CPtrMisc::StationToIndex(station);
    // Renumbering comes before the page mode branch, so that both ways pick the builder by the
    // same numbers and PageSymbolWithoutText can test them.
    symbology = RenumberSymbology(symbology);
    // Only indexes 0 and 1 are looked up; any other leaves the pointer null and counts as not in
    // page mode. A page takes over before CapBarCode and the rotation settings below are
    // consulted, as it has its own checks.
    if (CPtrPageMode* page = i == 0 || i == 1 ? m_pageMode[static_cast<size_t>(i)] : nullptr;
        page && page->IsPageMode())
        return PrintBarCodeInPageMode(i, data, symbology, height, width, alignment, textPosition, ext);
    if (Property(stid::CapBarCode, i) == 0) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    CPtrRotate* rotate = i == 0 || i == 1 ? m_rotate[static_cast<size_t>(i)] : nullptr;
    LONG rotation = PtrRotation::Normal;
    // The rotation comes from the active bar code rotation if there is one, else from
    // RotateSpecial. BarcodeOutsideRotation records which of the two applied, 0 or 1, and is set
    // even if a later check refuses the symbol.
    if (rotate && rotate->IsBarcodeRotation()) {
        rotation = rotate->GetRotation();
        SetProperty(stid::BarcodeOutsideRotation, 0, i);
    } else {
        // RotateSpecial is the device's value; the stations keep none.
        rotation = Property(pid::RotateSpecial);
        SetProperty(stid::BarcodeOutsideRotation, 1, i);
    }
    // Normal has no token and needs no list entry. For Right90 the list must hold "R90":
    // "0,R90,180" passes, "0,180" is refused.
    if (const std::u16string_view token = rotationToken(rotation); !token.empty()) {
        const std::u16string list =
            m_property ? m_property->GetPropertyString(stid::RecBarCodeRotationList, i, 1) : u"";
        if (!listHas(list, token)) {
            *ext = OPOS_EX_NO_CAPABILITY;
            return OPOS_E_ILLEGAL;
        }
    }
    CStringEx bytes;
    if (const LONG rc = ConvertDataArgument(data, 2, bytes, ext); rc != 0) return rc;
    // A null builder means the symbology has none here, which is answered as not supported.
    std::unique_ptr<CPtrBaseBarcode> builder = MakeBarcodeBuilder(symbology, i);
    if (!builder) return NotSupported(ext);
    // PrepareData has to come before BuildBarcode on the same builder: the data is handed over
    // here and BuildBarcode is not given it again.
    if (const LONG rc = builder->PrepareData(i, symbology, bytes, ext); rc != 0) return rc;
    CStringEx out;
    if (const LONG rc = builder->BuildBarcode(out, height, width, alignment, textPosition, rotation, ext, 0);
        rc != 0)
        return rc;
    // The finished symbol is in `out`, so the builder is let go before the routing.
    builder.reset();
    PTR_STATS_INFO stats;
    ComputeGraphicStatistics(i, 1, width, height, text, &stats);
    // In sideways printing the symbol joins the rotation buffer and nothing is sent now, so no
    // ready check is made. The statistics are counted at once and also given to the buffer.
    if (rotate && rotate->IsSideways() && rotate->IsBarcodeRotation()) {
        rotate->AddBarcode(out, width);
        AddGraphicStatistics(i, 1, stats);
        rotate->AddStatistics(stats);
        return 0;
    }
    // The builder has already been given the rotation; the record tells just upside down from the
    // rest. A RotateSpecial of Left90 therefore travels in a Normal record.
    const PTR_DATA_INFO r =
        graphicRecord(i, rotation == PtrRotation::Rotate180 ? PtrRotation::Rotate180 : PtrRotation::Normal,
                      kGraphicControl);
    return RouteBarcode(i, out, r, stats, ext);
}

LONG CPtrCommonCtl::RouteBarcode(LONG i, const CStringEx& bytes, const PTR_DATA_INFO& info,
                                 const PTR_STATS_INFO& stats, LONG* ext)
{
    // Kind 1 marks a bar code in the statistics; PrintBitmapObject passes 0 for a bitmap.
    return RouteGraphic(i, bytes, info, 1, stats, ext);
}

// The two-dimensional symbols print no text in a page.
bool CPtrCommonCtl::PageSymbolWithoutText(LONG symbology) const
{
    // Takes renumbered symbologies. 204 and 205 lie between the listed values and give false, so
    // their text counts.
    return (symbology >= 201 && symbology <= 203) || symbology == 206 || (symbology >= 501 && symbology <= 505);
}

std::unique_ptr<CPtrBaseBarcode> CPtrCommonCtl::MakeBarcodeBuilder(LONG symbology, LONG i)
{
    // The builder gets the station's own resolution and the addresses of the control's members, so
    // it must not outlive the control.
    return CreateBarcodeBuilder(symbology, Property(stid::DpiX, i), &m_property, &m_rcmd, m_options);
}

// The common way out for bar codes and bitmaps. The first that applies wins: open transaction,
// asynchronous queue, direct output. The station index goes straight into the arrays, so callers
// must have checked it.
LONG CPtrCommonCtl::RouteGraphic(LONG i, const CStringEx& out, const PTR_DATA_INFO& r, LONG kind,
                                 const PTR_STATS_INFO& stats, LONG* ext)
{
    const bool sharing = JournalSharing();
    if (m_transaction[static_cast<size_t>(i)] && m_transaction[static_cast<size_t>(i)]->IsInTransaction()) {
        // An open transaction comes before AsyncMode, so its data stays together in order even
        // when the application prints asynchronously.
        m_transaction[static_cast<size_t>(i)]->AddData(out, r);
        AddGraphicStatistics(i, kind, stats);
        // The journal's transaction takes the same bytes and record, so that the copy matches what
        // the station prints.
        if (CPtrTransaction* journal = m_journalTransaction[static_cast<size_t>(i)]) {
            journal->AddData(out, r);
            journal->AddStatistics(stats);
            journal->SetMax(r.DummySize);
        }
        return 0;
    }
    // A return of 0 here means queued, not printed; the ready check below belongs to direct
    // output.
    if (Property(pid::AsyncMode)) {
        if (sharing)
            m_async->AddJobWithJournal(out, r, out, r, stats);
        else
            m_async->AddJob(out, r);
        AddGraphicStatistics(i, kind, stats);
        return 0;
    }
    // Direct output reports its failures to the caller, so readiness is tested first, and the
    // statistics and the journal copy follow only after the command went through. The two ways
    // above count on acceptance.
    if (const LONG rc = ReadyCheck(i, ext); rc != 0) return rc;
    RefreshSharedSettings();
    if (const LONG rc = m_io->OutputCommand(out, r, ext); rc != 0) return rc;
    AddGraphicStatistics(i, kind, stats);
    if (sharing && i == 0) m_io->StoreJournal(out, r, stats);
    return 0;
}

LONG CPtrCommonCtl::CheckPageBarcodeRotation(LONG i, LONG* ext)
{
    CPtrPageMode* page = i == 0 || i == 1 ? m_pageMode[static_cast<size_t>(i)] : nullptr;
    // Outside page mode there is nothing to check, and the answer is success.
    if (!page || !page->IsPageMode()) return 0;
    const LONG descriptor = Property(stid::PageModeDescriptor, i);
    const LONG direction = Property(stid::PageModePrintDirection, i);
    // Bit 0x02 is needed for any bar code in a page, bit 0x08 for a direction other than 1. A
    // descriptor of 0x02 allows direction 1 and refuses 3; 0x0A lets 3 go on to the rotation list.
    if (!(descriptor & 0x02) || (direction != 1 && !(descriptor & 0x08))) {
        *ext = OPOS_EX_NOT_SUPPORTED;
        return OPOS_E_ILLEGAL;
    }
    // The directions as rotations: 2 left 90, 3 180, 4 right 90.
    static constexpr LONG kByDirection[] = {0, PtrRotation::Normal, PtrRotation::Left90,
                                            PtrRotation::Rotate180, PtrRotation::Right90};
    // The range keeps the index inside the table and leaves out direction 1, which turns nothing.
    // Direction 4 becomes Right90 and so asks the list for "R90".
    if (direction >= 2 && direction <= 4) {
        const std::u16string list =
            m_property ? m_property->GetPropertyString(stid::RecBarCodeRotationList, i, 1) : u"";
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
    // The direction is checked before the data is converted, so a refused one leaves the page
    // untouched.
    if (const LONG rc = CheckPageBarcodeRotation(i, ext); rc != 0) return rc;
    const LONG direction = Property(stid::PageModePrintDirection, i);
    CStringEx bytes;
    if (const LONG rc = ConvertDataArgument(data, 2, bytes, ext); rc != 0) return rc;
    std::unique_ptr<CPtrBaseBarcode> builder = MakeBarcodeBuilder(symbology, i);
    if (!builder) return NotSupported(ext);
    if (const LONG rc = builder->PrepareData(i, symbology, bytes, ext); rc != 0) return rc;
    CStringEx out;
    // The same call as outside page mode, but the print direction stands in the place of the
    // rotation and the last argument is 1.
    if (const LONG rc = builder->BuildBarcode(out, height, width, alignment, textPosition, direction, ext, 1);
        rc != 0)
        return rc;
    builder.reset();
    const LONG text = textPosition != -11 && !PageSymbolWithoutText(symbology) ? 1 : 0;
    // Used without a null test: PrintBarCode comes here only after it found this page present and
    // in page mode.
    CPtrPageMode* page = m_pageMode[static_cast<size_t>(i)];
    // A symbol the print area cannot take leaves the page as it was and is too big, as a bitmap
    // is; the page's other refusals print nothing and succeed.
    if (const LONG rc = page->AddBarcode(out, width, height, alignment, text); rc != 0) {
        if (rc != OPOS_EPTR_TOOBIG) return 0;
        *ext = OPOS_EPTR_TOOBIG;
        return OPOS_E_EXTENDED;
    }
    // Counted after the page took the symbol, so a refused one leaves no trace in the statistics.
    PTR_STATS_INFO stats;
    ComputeGraphicStatistics(i, 1, width, height, text, &stats);
    AddGraphicStatistics(i, 1, stats);
    page->AddStatistics(stats);
    return 0;
}

LONG CPtrCommonCtl::SetLogo(LONG location, const std::string& data, LONG* ext)
{
    // The OPOS locations are 1 for the top logo and 2 for the bottom one.
    if (location != 1 && location != 2) {
        *ext = badArgument(1);
        return OPOS_E_ILLEGAL;
    }
    CStringEx bytes;
    if (const LONG rc = ConvertDataArgument(data, 2, bytes, ext); rc != 0) return rc;
    return m_text ? m_text->SetLogoData(location, bytes, ext) : OPOS_E_FAILURE;
}

LONG CPtrCommonCtl::SetBitmap(LONG number, LONG station, const std::string& fileName, LONG width,
                              LONG alignment, LONG* ext)
{
    if (number < 1 || number > CPtrRegisteredBmpList::kCount) {
        *ext = badArgument(1);
        return OPOS_E_ILLEGAL;
    }
    if (const LONG rc = CheckStation(station, PTR_S_RECEIPT_SLIP, ext); rc != 0) {
        // The station is the second parameter, so a plain bad argument is turned into the code
        // that names argument 2. Other extended codes pass unchanged.
        if (*ext == OPOS_EX_BAD_ARGUMENT) *ext = badArgument(2);
        return rc;
    }
    const LONG i = CPtrMisc::StationToIndex(station);
    if (Property(stid::CapBitmap, i) == 0) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    // Registration may send a definition or delete images, so it is refused as busy while the
    // shared journal is at work.
    if (IsSharedJournalBusy()) {
        *ext = 0;
        return OPOS_E_BUSY;
    }
    if (!m_registeredBitmaps || !m_bitmapCreator) return OPOS_E_FAILURE;
    const LONG flags = Property(stid::Bitmap, i);
    // An empty file name takes the registration away instead of making one.
    if (fileName.empty()) {
        LONG held = 0;
        // held tells this number's definition from an area that is merely free; without that test
        // a free area would be deleted for nothing.
        if ((flags & kBmpMethodDownload) && heldDownload(*m_registeredBitmaps, i, number, held) &&
            held != 0) {
            LONG ignored = 0;
            // The outcome goes into a local and is not looked at: the number is unregistered below
            // even if the printer could not delete the images.
            DeleteDownloadImages(i, &ignored);
        }
        m_registeredBitmaps->RemoveBitmap(i, number);
        return 0;
    }
    // Stays 0 when there are no options, which leads to the ordinary file registration below.
    LONG nvOption = 0;
    if (m_options) m_options->GetOption(kOptionBmpNvram, &nvOption);
    BitmapHooks hooks(*this);
    // The NV route needs both method bits, the option at 1 and the NV bookkeeping; if one is
    // absent, RegisterFile gets the flags.
    if ((flags & kBmpMethodNv) && (flags & kBmpMethodGraphics) && nvOption == 1 && m_nvInfo) {
        // A number in the loaded sharing list belongs to an image already recorded there, so it is
        // reused and not defined again.
        if (m_nvInfo->IsSharingListLoaded() && m_nvInfo->IsSharedBitmapNumber(number))
            return ReuseNvImage(number, i, fileName, alignment, ext);
        return hooks.Registration().RegisterNvFile(number, i, fileName, width, alignment, flags, ext);
    }
    return hooks.Registration().RegisterFile(number, i, fileName, width, alignment, flags, 0, 0, ext);
}

LONG CPtrCommonCtl::SendStoredDefinition(LONG i, const CStringEx& bytes, LONG control, LONG* ext)
{
    // Definitions are held off while the printer recovers. This is asked before the ready check,
    // so recovery gets its own answer.
    if (m_state && m_state->IsRecovering()) {
        *ext = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    if (const LONG rc = CheckPrinterReady(i, ext); rc != 0) return rc;
    if (!m_io) return OPOS_E_FAILURE;
    // The record carries -2 and not the station's index; i serves only for the ready check.
    return printerkit::BitmapRegistration::SendHeld(*m_io, m_async, bytes,
                                                    graphicRecord(-2, PtrRotation::Normal, control), ext);
}

LONG CPtrCommonCtl::CheckBitmapRotation(LONG i, LONG rotation, LONG* ext)
{
    const std::u16string_view token = rotationToken(rotation);
    // No token means no turn to check. A turn the list lacks is refused as a wrong mode, where the
    // bar code checks answer no capability.
    if (token.empty()) return 0;
    const std::u16string list =
        m_property ? m_property->GetPropertyString(stid::RecBitmapRotationList, i, 1) : u"";
    if (listHas(list, token)) return 0;
    *ext = OPOS_EX_WRONG_MODE;
    return OPOS_E_ILLEGAL;
}

LONG CPtrCommonCtl::CheckPageBitmapRotation(LONG i, LONG direction, LONG* ext)
{
    static constexpr LONG kByDirection[] = {0, PtrRotation::Normal, PtrRotation::Left90,
                                            PtrRotation::Rotate180, PtrRotation::Right90};
    // Keeps the index inside the table; direction 1 and unknown values pass unchecked. Direction 2
    // becomes Left90 and is looked up as "L90".
    if (direction < 2 || direction > 4) return 0;
    return CheckBitmapRotation(i, kByDirection[direction], ext);
}

LONG CPtrCommonCtl::PrintBitmap(LONG station, const std::string& fileName, LONG width, LONG alignment,
                                LONG* ext)
{
    if (const LONG rc = CheckStationArgument(station, PTR_S_RECEIPT_SLIP, ext); rc != 0) return rc;
    const LONG i = CPtrMisc::StationToIndex(station);
    if (CPtrPageMode* page = m_pageMode[static_cast<size_t>(i)]; page && page->IsPageMode())
        return PrintBitmapInPageMode(i, fileName, width, alignment, ext);
    if (Property(stid::CapBitmap, i) == 0) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    CPtrRotate* rotate = m_rotate[static_cast<size_t>(i)];
    // Multi-tone pictures cannot go into the sideways buffer, so the mode is refused before any
    // file is read.
    if (Property(pid::MultiToneOutput) == 1 && rotate && rotate->IsSideways()) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    if (!m_bitmapCreator) return OPOS_E_FAILURE;
    LONG g = rotate && rotate->IsBitmapRotation() ? rotate->GetRotation() : PtrRotation::Normal;
    // Multi-tone receipt pictures are turned at load by the station's rotation, and their print
    // data is built for that same rotation (it mirrors the alignment of a half-turned picture).
    const bool tone = i == 0 && Property(pid::MultiToneOutput) == 1;
    // Replaces the Normal chosen above when rotation is active but not for bitmaps, so that
    // loading and print data use one value.
    if (tone && rotate) g = rotate->GetRotation();
    CPtrBaseBmp* made = nullptr;
    LONG extended = 0;
    const LONG rc = tone
        ? m_bitmapCreator->CreateToneFromFile(made, extended, i, fileName, width, alignment, g, 0)
        : m_bitmapCreator->CreateFromFile(made, extended, i, fileName, width, alignment, 0, 0, 0, 0);
    // The lambda runs inside withMade, while g and ext still exist, so capturing by reference
    // holds.
    return withMade(rc, extended, made, ext,
                    [&](CPtrBaseBmp& bitmap) { return PrintBitmapObject(i, bitmap, g, ext); });
}

LONG CPtrCommonCtl::PrintBitmapObject(LONG i, CPtrBaseBmp& bitmap, LONG rotation, LONG* ext)
{
    // A file's rotation is checked here, after loading; a memory bitmap has passed the same check
    // already.
    if (const LONG rc = CheckBitmapRotation(i, rotation, ext); rc != 0) return rc;
    CStringEx rows;
    // The requested alignment went to the creator, so the rows are made with kBmpLeft. A failure
    // is returned as it is, without an extended code.
    if (const LONG rc = bitmap.MakePrintData(rows, kBmpLeft, rotation, 0); rc != 0) return rc;
    const LONG w = bitmap.GetPrintWidth(), h = bitmap.GetPrintHeight(), method = bitmap.GetPrintMethod();
    PTR_STATS_INFO stats;
    ComputeGraphicStatistics(i, 0, w, h, 0, &stats);
    CPtrRotate* rotate = m_rotate[static_cast<size_t>(i)];
    if (rotate && rotate->IsSideways() && rotate->IsBitmapRotation()) {
        rotate->AddBitmap(rows, w);
        AddGraphicStatistics(i, 0, stats);
        rotate->AddStatistics(stats);
        return 0;
    }
    // The record says upside down only when the rotation applies to bitmaps. A tone picture turned
    // by 180 without that gets a Normal record, since its print data is already turned.
    const bool upsideDown = rotate && rotate->IsBitmapRotation() && rotation == PtrRotation::Rotate180;
    const PTR_DATA_INFO r =
        graphicRecord(i, upsideDown ? PtrRotation::Rotate180 : PtrRotation::Normal, bitmapControl(method));
    return RouteGraphic(i, rows, r, 0, stats, ext);
}

LONG CPtrCommonCtl::CheckMemoryBitmapArgs(LONG station, const std::string&, LONG type, LONG, LONG, LONG* ext)
{
    // The station must pass first, because the next step turns it into an index to read CapBitmap.
    if (const LONG rc = CheckStationArgument(station, PTR_S_RECEIPT_SLIP, ext); rc != 0) return rc;
    return printerkit::CheckMemoryBitmapData(
        type, Property(stid::CapBitmap, CPtrMisc::StationToIndex(station)), Property(PIDX_BinaryConversion), ext);
}

LONG CPtrCommonCtl::PrintMemoryBitmap(LONG station, const std::string& data, LONG type, LONG width,
                                      LONG alignment, LONG* ext)
{
    if (const LONG rc = CheckMemoryBitmapArgs(station, data, type, width, alignment, ext); rc != 0) return rc;
    const LONG i = CPtrMisc::StationToIndex(station);
    if (CPtrPageMode* page = m_pageMode[static_cast<size_t>(i)]; page && page->IsPageMode())
        return PrintMemoryBitmapInPageMode(i, data, type, width, alignment, ext);
    CPtrRotate* rotate = m_rotate[static_cast<size_t>(i)];
    const LONG h = rotate && rotate->IsBitmapRotation() ? rotate->GetRotation() : PtrRotation::Normal;
    // Checked before the bitmap is made, so a refused rotation costs no conversion.
    if (const LONG rc = CheckBitmapRotation(i, h, ext); rc != 0) return rc;
    if (!m_bitmapCreator) return OPOS_E_FAILURE;
    CPtrBaseBmp* made = nullptr;
    LONG extended = 0;
    const LONG rc = m_bitmapCreator->CreateFromMemory(made, extended, i, data, type, width, alignment, 0);
    return withMade(rc, extended, made, ext,
                    [&](CPtrBaseBmp& bitmap) { return PrintBitmapObject(i, bitmap, h, ext); });
}

LONG CPtrCommonCtl::PrintBitmapInPageMode(LONG i, const std::string& fileName, LONG width, LONG alignment,
                                          LONG* ext)
{
    // Bit 0x01 of the descriptor says whether the page takes bitmaps.
    if (!(Property(stid::PageModeDescriptor, i) & 0x01)) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    if (Property(pid::MultiToneOutput) == 1) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    if (!m_bitmapCreator) return OPOS_E_FAILURE;
    CPtrBaseBmp* made = nullptr;
    LONG extended = 0;
    const LONG rc =
        m_bitmapCreator->CreateFromFile(made, extended, i, fileName, width, alignment, 0, 0, 0, 0);
    // false makes AddPageBitmap check the direction itself and treat page refusals other than too
    // big as success.
    return withMade(rc, extended, made, ext,
                    [&](CPtrBaseBmp& bitmap) { return AddPageBitmap(i, bitmap, alignment, ext, false); });
}

LONG CPtrCommonCtl::PrintMemoryBitmapInPageMode(LONG i, const std::string& data, LONG type, LONG width,
                                                LONG alignment, LONG* ext)
{
    if (!(Property(stid::PageModeDescriptor, i) & 0x01)) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    // The direction is checked here, before the bitmap is made; the true passed below tells
    // AddPageBitmap to skip that check.
    if (const LONG rc = CheckPageBitmapRotation(i, Property(stid::PageModePrintDirection, i), ext); rc != 0)
        return rc;
    if (!m_bitmapCreator) return OPOS_E_FAILURE;
    CPtrBaseBmp* made = nullptr;
    LONG extended = 0;
    const LONG rc = m_bitmapCreator->CreateFromMemory(made, extended, i, data, type, width, alignment, 0);
    return withMade(rc, extended, made, ext,
                    [&](CPtrBaseBmp& bitmap) { return AddPageBitmap(i, bitmap, alignment, ext, true); });
}

LONG CPtrCommonCtl::AddPageBitmap(LONG i, CPtrBaseBmp& bitmap, LONG alignment, LONG* ext, bool reportRefusal)
{
    const LONG direction = Property(stid::PageModePrintDirection, i);
    if (!reportRefusal)
        if (const LONG rc = CheckPageBitmapRotation(i, direction, ext); rc != 0) return rc;
    // A picture the print area cannot take is too big, as a picture wider than the line is outside
    // page mode: the application learns that the page lacks it. Nothing goes into the page.
    const auto tooBig = [ext] {
        *ext = OPOS_EPTR_TOOBIG;
        return OPOS_E_EXTENDED;
    };
    CStringEx rows;
    // Runs before the page is touched. Except for too big, a failure here ends as success with
    // nothing printed, whatever reportRefusal says.
    if (const LONG rc = bitmap.MakePrintData(rows, alignment, direction, 1); rc != 0)
        return rc == OPOS_EPTR_TOOBIG ? tooBig() : 0;
    CPtrPageMode* page = m_pageMode[static_cast<size_t>(i)];
    if (!page || !page->IsPageMode()) return 0;
    const LONG w = bitmap.GetPrintWidth(), h = bitmap.GetPrintHeight();
    if (const LONG rc = page->AddBitmap(rows, w, h, alignment); rc != 0) {
        if (rc == OPOS_EPTR_TOOBIG) return tooBig();
        // Memory bitmaps pass the page's refusal on to the caller, file bitmaps answer 0. Neither
        // is counted in the statistics.
        return reportRefusal ? rc : 0;
    }
    PTR_STATS_INFO stats;
    ComputeGraphicStatistics(i, 0, w, h, 0, &stats);
    AddGraphicStatistics(i, 0, stats);
    page->AddStatistics(stats);
    return 0;
}

LONG CPtrCommonCtl::ReuseNvImage(LONG number, LONG i, const std::string& fileName, LONG alignment, LONG* ext)
{
    PTR_SHARING_NVIMAGE record;
    // The bookkeeping is tested again, so this function does not depend on SetBitmap's checks.
    // GetSharingImage must answer 0 before the record is used.
    if (!m_nvInfo || !m_nvInfo->IsSharingListLoaded() || m_nvInfo->GetSharingImage(number, record) != 0) {
        *ext = OPOS_EX_IMAGE_NOT_FOUND;
        return OPOS_E_ILLEGAL;
    }
    if (!m_bitmapCreator || !m_registeredBitmaps) return OPOS_E_FAILURE;
    BitmapHooks hooks(*this);
    // The record of the stored image goes in place of a width, as no new picture is sized here.
    return hooks.Registration().RegisterShared(number, i, fileName, alignment, record, 0, ext);
}

}   // namespace posprinter
