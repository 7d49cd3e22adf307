// The control's bitmap and logo methods: SetLogo, SetBitmap (a number 1-20 kept in the printer's
// NV graphics memory, in its download area or in the service object), PrintBitmap and
// PrintMemoryBitmap by the same ways as the text, and the NV graphic printed by its key.
// The pictures themselves are the bitmap creator's (the kit's bitmap classes); this file decides
// the checks, the class of storage, the output route and the result codes.
#include "posprinter2/control/CPtrCommonCtl.h"
#include "posprinter2/control/ControlRecords.h"
#include "posprinter2/graphics/NVGraphicByKey.h"
#include "posprinter2/output/PtrCommandIds.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posprinter2/control/StatisticsIds.h"
#include "printerkit/assembly/PartAssembly.h"
#include "printerkit/bitmap/CPtrBaseBmp.h"
#include "printerkit/bitmap/CPtrBmpNV.h"
#include "printerkit/factories/BitmapRegistration.h"
#include "printerkit/factories/MemoryBitmapChecks.h"
#include "printerkit/parts/DeviceSetup.h"
#include "printerkit/parts/PortExclusive.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/PtrTextRecords.h"
#include "printerkit/station/StationIds.h"

#include <memory>
#include <string>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace posprinter2 {

using namespace plat::opos;
using printerkit::CPtrBaseBmp;
using printerkit::CPtrBaseBmpNV;
using printerkit::CStringEx;
using printerkit::kExclusiveOn, printerkit::kExclusiveOff;
using printerkit::PTR_DATA_INFO;
using printerkit::PTR_STATS_INFO;
namespace PtrRotation = printerkit::PtrRotation;

namespace {

constexpr LONG kReceipt = 0;
// The option is asked by this number, and only the value 1 opens the way to NV memory in
// RegisterBitmapFile.
constexpr LONG kOptionBmpNvram = 13;
constexpr LONG kGraphicControl = 6;
// Records here carry 801, except the graphic printed by its key, which carries 800.
constexpr LONG kOptionsNormal = 801, kOptionsKeyed = 800;
constexpr LONG kBitmapKind = 0;
// The DirectIO event SetBitmap queues (its data: where the registered bitmap lives).
constexpr LONG kEventDirectIO = 2, kBitmapEvent = 110;

// The record's control value of a bitmap by its print method.
LONG bitmapControl(LONG method)
{
    // The graphics bit is tested first and wins over the others: graphics with raster gives 1030,
    // raster alone 2054, and a method with none of these bits 6.
    if (method & printerkit::kBmpMethodGraphics) return 1030;
    if (method & (printerkit::kBmpMethodLine | printerkit::kBmpMethodRaster | printerkit::kBmpMethodColumn))
        return 2054;
    return kGraphicControl;
}

std::u16string keyText(LONG key) { return plat::toUtf16(std::to_string(key)); }

LONG nvKey(CPtrBaseBmp* bitmap)
{
    // The cast yields null both for a null pointer and for a bitmap of another class, so an empty
    // slot and a picture not in NV memory both give -1.
    auto* nv = dynamic_cast<CPtrBaseBmpNV*>(bitmap);
    return nv ? nv->GetKey() : -1;
}

// The page directions as rotations: 2 left 90, 3 180, 4 right 90.
LONG directionRotation(LONG direction)
{
    // Entry 0 only fills the place before direction 1. A value outside 1 to 4 becomes Normal
    // instead of reading past the table; 4 gives Right90.
    static constexpr LONG kByDirection[] = {0, PtrRotation::Normal, PtrRotation::Left90, PtrRotation::Rotate180,
                                            PtrRotation::Right90};
    return direction >= 1 && direction <= 4 ? kByDirection[direction] : PtrRotation::Normal;
}

}   // namespace

// SetBitmap's ways are the kit's; this service reads its own properties and counters, sends a
// definition with its own ready checks, keeps a stored image only while no other number prints
// one of the same size, and registers a picture the printer already keeps without touching the
// download area.
using CommonBitmapHooks =
    printerkit::CommonPartSteps<CPtrCommonCtl>::BitmapHooks<&CPtrCommonCtl::ReadNVFreeSize,
                                                            &CPtrCommonCtl::ReadDownloadFreeSize,
                                                            &CPtrCommonCtl::DeleteDownloadGraphic>;

// An object of this class is made on the stack for one registration, and the kit's steps call back
// through it into the control.
class CPtrCommonCtl::BitmapHooks final : public CommonBitmapHooks {
public:
    using CommonBitmapHooks::CommonBitmapHooks;
    LONG RemoveNvImage(LONG i, LONG key, LONG* ext) override { return m_control.RemoveNVImage(i, key, ext); }
    // The station argument is dropped, as SendImageDefinition checks the receipt and addresses its
    // record itself.
    LONG SendDefinition(LONG, const CStringEx& bytes, LONG control, LONG* ext) override
    {
        return m_control.SendImageDefinition(bytes, control, ext);
    }
    void CountNvImageWritten() override { m_control.SetStatisticsValue(statid::NVRAMWriteCount, 1); }
    LONG ReplacedNvImage(LONG number, LONG, const std::string& fileName, LONG* freeNv) override
    {
        return m_control.ReplacedNvImage(number, fileName, freeNv);
    }
    LONG RegisterKept(LONG number, LONG i, CPtrBaseBmp* same, LONG*) override
    {
        // The key must be read before RegisterNumber, which deletes the bitmap when the list does
        // not take it; afterwards the pointer may no longer be valid.
        const LONG sameKey = nvKey(same);
        m_control.RegisterNumber(i, number, same);
        Report(printerkit::kRegisteredNv, keyText(sameKey));
        return 0;
    }
    void Report(LONG data, const std::u16string& text) override
    {
        m_control.QueueOposEvent(kEventDirectIO, kBitmapEvent, data, 0, text);
    }
};

// ---- the logo

LONG CPtrCommonCtl::SetLogo(LONG location, const std::string& data, LONG* ext)
{
    *ext = 0;
    if (location != 1 && location != 2) {
        *ext = badArgument(1);
        return OPOS_E_ILLEGAL;
    }
    if (m_familyOutputMode != 0) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    CStringEx bytes;
    // Conversion comes first because the filter works in place on the converted bytes. A
    // conversion error returns before the text part is reached, so the logo set earlier is not
    // touched by this call.
    if (const LONG rc = ConvertPrintData(data, bytes, ext); rc != 0) return rc;
    FilterPrintData(bytes);
    return m_text ? m_text->SetLogoData(location, bytes, ext) : OPOS_E_FAILURE;
}

// ---- registering bitmaps

void CPtrCommonCtl::RestoreAfterImagePrint(LONG stationIndex, LONG letterQuality, const std::string& joinedFile)
{
    // These are the same two conditions that make SetBitmap join a file, so callers may come here
    // on every exit; without a joined picture nothing is changed.
    if (m_familyOutputMode == 0 || !HasKeptBarcodeImage()) return;
    if (m_property) m_property->SetPropertyNumber(PIDXPtr_RecLetterQuality, letterQuality, stationIndex, 0);
    if (!joinedFile.empty()) plat::removeFile(joinedFile);
}

LONG CPtrCommonCtl::SetBitmap(LONG number, LONG station, const std::string& fileName, LONG width, LONG alignment,
                              LONG* ext)
{
    *ext = 0;
    if (number < 1 || number > CPtrRegisteredBmpList::kCount) {
        *ext = badArgument(1);
        return OPOS_E_ILLEGAL;
    }
    if (const LONG rc = CheckStation(station, PTR_S_ALL, ext); rc != 0) {
        // The station is the second argument here, after the number, so the bad argument is
        // renumbered to 2 and not to 1 as in the print methods.
        if (*ext == OPOS_EX_BAD_ARGUMENT) *ext = badArgument(2);
        return rc;
    }
    if (m_multiInterface) {
        *ext = OPOS_EX_NOT_SUPPORTED;
        return OPOS_E_ILLEGAL;
    }
    if (Property(PIDXPtr_CapRecBitmap, kReceipt) == 0) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    if (IsJournalBusy()) {
        *ext = 0;
        return OPOS_E_BUSY;
    }
    // Both parts are used without a further test on the way through RegisterBitmapFile, so they
    // are checked here before anything is changed.
    if (!m_registeredBitmaps || !m_bitmapCreator) return OPOS_E_FAILURE;
    // An empty file name takes the number out of the list. The result of the deletion in the
    // printer is ignored, so the number becomes free even when the printer does not answer.
    if (fileName.empty()) {
        LONG held = 0;
        if (m_registeredBitmaps->GetDownloadedBitmapSize(kReceipt, number, held) == 1 && held != 0) {
            LONG ignored = 0;
            DeleteDownloadGraphic(kReceipt, &ignored);
        }
        m_registeredBitmaps->RemoveBitmap(kReceipt, number);
        return 0;
    }
    // In the family output mode the kept barcode picture joins the file; from then on every exit
    // gives the letter quality back and removes the joined file (never the application's).
    std::string file = fileName;
    const bool joining = m_familyOutputMode != 0 && HasKeptBarcodeImage();
    LONG savedQuality = 0;
    std::string joined;
    // The guard holds pointers because the joined name is filled in only later. Its destructor
    // runs on each return below, and both strings are declared before it and so outlive it.
    struct Restore {
        CPtrCommonCtl* control;
        bool active;
        LONG quality;
        const std::string* joined;
        const std::string* callers;
        ~Restore()
        {
            // When the joined name equals the caller's, an empty name is passed on, and
            // RestoreAfterImagePrint then gives back the letter quality without removing a file.
            if (active) control->RestoreAfterImagePrint(kReceipt, quality, *joined == *callers ? "" : *joined);
        }
    } restore{this, joining, 0, &joined, &fileName};
    if (joining) {
        // The quality is read and given to the guard before 1 is written; in the other order the
        // guard would put back the 1.
        savedQuality = Property(PIDXPtr_RecLetterQuality, kReceipt);
        restore.quality = savedQuality;
        if (m_property) m_property->SetPropertyNumber(PIDXPtr_RecLetterQuality, 1, kReceipt, 0);
        LONG joinedAlignment = alignment;
        // An error here returns through the guard, so the letter quality comes back even when no
        // joined file was made.
        if (const LONG rc = UniteBitmapFile(kReceipt, fileName, width, alignment, &joined, &joinedAlignment, ext);
            rc != 0) {
            *ext = printerkit::BitmapRegistration::RenumberedExtended(*ext);
            return rc;
        }
        file = joined;
        alignment = joinedAlignment;
        // The caller's width has already gone into the joining, so the joined picture is
        // registered as it is and not scaled a second time. The alignment likewise comes from the
        // joining.
        width = printerkit::kBmpAsIs;
    }
    return RegisterBitmapFile(number, file, width, alignment, savedQuality, ext);
}

LONG CPtrCommonCtl::RegisterBitmapFile(LONG number, const std::string& file, LONG width, LONG alignment,
                                       LONG savedQuality, LONG* ext)
{
    const LONG flags = Property(stid::Bitmap, kReceipt);
    // Starting from 0 keeps the NV way closed when there is no options object.
    LONG nvOption = 0;
    if (m_options) m_options->GetOption(kOptionBmpNvram, &nvOption);
    // The NV way needs both method bits, the option at 1 and the NV list. If one of them is
    // absent, the picture goes to RegisterFile with the same flags.
    const bool nvWay = (flags & printerkit::kBmpMethodNv) && (flags & printerkit::kBmpMethodGraphics) &&
        nvOption == 1 && m_nvInfo;
    BitmapHooks hooks(*this);
    if (nvWay) {
        // A number in the loaded sharing list is stored by its shared record. The saved quality
        // goes along because StoreNVBitmap gives it back itself; the guard in SetBitmap then
        // writes the same value again.
        if (m_nvInfo->IsSharingListLoaded() && m_nvInfo->IsSharedBitmapNumber(number))
            return StoreNVBitmap(number, kReceipt, file, alignment, ext, savedQuality, 0);
        return hooks.Registration().RegisterNvFile(number, kReceipt, file, width, alignment, flags, ext);
    }
    return hooks.Registration().RegisterFile(number, kReceipt, file, width, alignment, flags, 0, -1, ext);
}

void CPtrCommonCtl::RegisterNumber(LONG stationIndex, LONG number, CPtrBaseBmp* bitmap)
{
    // The list owns the bitmap once it takes it; a refused one is deleted here. Either way the
    // caller has given the pointer up and must not use it afterwards.
    if (!m_registeredBitmaps->RegisterBitmap(stationIndex, number, bitmap)) delete bitmap;
}

// Finds the stored image that registering this number with the same file would replace. It returns
// the key and adds the image's size to freeNv, or returns -1 and leaves freeNv alone. With 1000
// bytes free and a definition of 400, freeNv becomes 1400.
LONG CPtrCommonCtl::ReplacedNvImage(LONG number, const std::string& file, LONG* freeNv)
{
    for (LONG n = 0, count = m_nvInfo->GetImageCount(); n < count; ++n) {
        CPtrBaseBmp* listed = m_nvInfo->GetImage(n);
        auto* nv = dynamic_cast<CPtrBaseBmpNV*>(listed);
        // Station, number and file name must all match. The names are compared without regard to
        // case, so LOGO.BMP and logo.bmp are the same file.
        if (!nv || nv->GetStation() != kReceipt || listed->GetBitmapNumber() != number ||
            !plat::equalsNoCase(plat::toUtf16(nv->GetFileName()), plat::toUtf16(file)))
            continue;
        CStringEx define;
        listed->GetDefineData(define);
        // Another number printing the same stored image keeps it.
        for (LONG other = 1; other <= CPtrRegisteredBmpList::kCount; ++other) {
            CPtrBaseBmp* registered = m_registeredBitmaps->GetBitmap(kReceipt, other);
            // An empty slot is skipped by the null test before its key is compared, and the number
            // being replaced does not count as another user of the image.
            if (other == number || !registered || nvKey(registered) != nv->GetKey()) continue;
            CStringEx otherDefine;
            registered->GetDefineData(otherDefine);
            // Key and definition size must both agree. If numbers 3 and 7 print the same stored
            // image, replacing 3 ends the search with -1, so the image that 7 needs is not offered
            // for removal.
            if (otherDefine.size() == define.size()) return -1;
        }
        *freeNv += static_cast<LONG>(define.size());
        return nv->GetKey();
    }
    return -1;
}

LONG CPtrCommonCtl::StoreNVBitmap(LONG number, LONG stationIndex, const std::string& fileName, LONG alignment,
                                  LONG* ext, LONG savedQuality, LONG speed)
{
    printerkit::PTR_SHARING_NVIMAGE record;
    // Without the NV list the lookup counts as failed, so the caller gets the same image-not-found
    // code as for a number that has no record.
    LONG rc = m_nvInfo ? m_nvInfo->GetSharingImage(number, record) : OPOS_E_ILLEGAL;
    if (rc != 0) {
        *ext = OPOS_EX_IMAGE_NOT_FOUND;
    } else if (!m_bitmapCreator || !m_registeredBitmaps) {
        rc = OPOS_E_FAILURE;
    } else {
        // The branches set rc instead of returning, so that the restore below runs after a failure
        // as well as after a success.
        BitmapHooks hooks(*this);
        rc = hooks.Registration().RegisterShared(number, stationIndex, fileName, alignment, record, speed, ext);
    }
    // SetBitmap's own restore covers a joined file; called alone the letter quality comes back here.
    RestoreAfterImagePrint(stationIndex, savedQuality, "");
    return rc;
}

// ---- the printer's image memory

printerkit::DeviceSetup CPtrCommonCtl::ImageSetup() const { return ClaimSetup(); }

LONG CPtrCommonCtl::ReadNVFreeSize(LONG stationIndex, LONG* freeBytes, LONG* ext)
{
    if (!m_io || !m_rcmd) return OPOS_E_FAILURE;
    // The control keeps no free size between calls; each call makes a new setup and asks through
    // it.
    return ImageSetup().QueryNvFreeSpace(stationIndex, freeBytes, ext);
}

LONG CPtrCommonCtl::ReadDownloadFreeSize(LONG stationIndex, LONG* freeBytes, LONG* ext)
{
    if (!m_io || !m_rcmd) return OPOS_E_FAILURE;
    return ImageSetup().QueryDownloadFreeSpace(stationIndex, freeBytes, ext);
}

LONG CPtrCommonCtl::DeleteDownloadGraphic(LONG stationIndex, LONG* ext)
{
    *ext = 0;
    if (!m_io || !m_rcmd) return OPOS_E_FAILURE;
    // The printer is selected in the same run of bytes as the deletion, so both go out in one
    // output call and in this order.
    CStringEx bytes = m_rcmd->GetCommand(cmd::SelectPrinter, stationIndex);
    bytes.Append(m_rcmd->GetCommand(cmd::DeleteDownloadGraphics, stationIndex, 1));
    // The port is held from here until the matching call with kExclusiveOff. The result is kept in
    // rc so that no return comes between the two, else a failed output would leave the port held.
    m_io->PrepareReply(kExclusiveOn, 0);
    const LONG rc = m_io->OutputCommand(bytes, records::output(-2, PtrRotation::Normal, kGraphicControl, kOptionsNormal),
                                        ext);
    m_io->PrepareReply(kExclusiveOff, 0);
    return rc;
}

LONG CPtrCommonCtl::SendImageDefinition(const CStringEx& bytes, LONG control, LONG* ext)
{
    // A printer still recovering is refused at once, before CheckDeviceReady is called; only when
    // both tests pass is the definition sent.
    if (m_state && m_state->IsRecovering()) {
        *ext = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    if (const LONG rc = CheckDeviceReady(kReceipt, ext); rc != 0) return rc;
    if (!m_io) return OPOS_E_FAILURE;
    return printerkit::BitmapRegistration::SendHeld(
        *m_io, m_async, bytes, records::output(-2, PtrRotation::Normal, control, kOptionsNormal), ext);
}

// ---- printing bitmaps

LONG CPtrCommonCtl::CheckBitmapRotation(LONG rotation, LONG* ext)
{
    const char16_t* token = printerkit::RotationListToken(rotation);
    // A rotation without a token needs no entry in the list. One that is not listed gives the
    // wrong-mode code, where the barcode methods answer with no capability.
    if (!token) return 0;
    const std::u16string list =
        m_property ? m_property->GetPropertyString(printerkit::stid::RecBitmapRotationList, kReceipt, 1) : u"";
    if (printerkit::RotationListHas(list, token)) return 0;
    *ext = OPOS_EX_WRONG_MODE;
    return OPOS_E_ILLEGAL;
}

LONG CPtrCommonCtl::PrintBitmap(LONG station, const std::string& fileName, LONG width, LONG alignment, LONG* ext)
{
    *ext = 0;
    if (const LONG rc = CheckStation(station, PTR_S_ALL, ext); rc != 0) {
        if (*ext == OPOS_EX_BAD_ARGUMENT) *ext = badArgument(1);
        return rc;
    }
    // Page mode has its own checks in CheckPageBitmap, so the receipt capability, the rotation
    // block and the family output mode are not tested here first.
    if (m_pageMode && m_pageMode->IsPageMode()) return PrintBitmapToPage(kReceipt, fileName, width, alignment, ext);
    if (Property(PIDXPtr_CapRecBitmap, kReceipt) == 0) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    // With multi-tone output the picture is given the block's rotation when it is loaded, so a
    // sideways block, which collects finished rows, is refused here.
    const bool turnedAtLoad = Property(pid::MultiToneOutput) == 1;
    if (m_familyOutputMode != 0 || (turnedAtLoad && m_rotate && m_rotate->IsSideways())) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    if (!m_bitmapCreator) return OPOS_E_FAILURE;
    CPtrBaseBmp* made = nullptr;
    LONG extended = 0;
    const LONG rc = turnedAtLoad
        ? m_bitmapCreator->CreateGradationBitmapFromFile(made, extended, kReceipt, fileName, width, alignment,
                                              m_rotate ? m_rotate->GetRotation() : PtrRotation::Normal, 0)
        : m_bitmapCreator->CreateBitmapFromFile(made, extended, kReceipt, fileName, width, alignment, 0, 0, 0, 0);
    // The pointer is taken over before rc is looked at, so a bitmap handed back together with an
    // error is freed too.
    std::unique_ptr<CPtrBaseBmp> bitmap(made);
    if (rc != 0) {
        *ext = extended;
        return rc;
    }
    if (!bitmap) return OPOS_E_FAILURE;
    // A rotation block that does not turn bitmaps counts as Normal, and the picture is then
    // printed upright.
    const LONG rotation = m_rotate && m_rotate->IsBitmapRotation() ? m_rotate->GetRotation() : PtrRotation::Normal;
    if (const LONG r = CheckBitmapRotation(rotation, ext); r != 0) return r;
    return PrintBitmapObject(*bitmap, rotation, ext);
}

LONG CPtrCommonCtl::CheckMemoryBitmap(LONG station, LONG type, LONG* ext)
{
    *ext = 0;
    if (const LONG rc = CheckStation(station, PTR_S_ALL, ext); rc != 0) {
        if (*ext == OPOS_EX_BAD_ARGUMENT) *ext = badArgument(1);
        return rc;
    }
    return printerkit::CheckMemoryBitmapData(type, Property(PIDXPtr_CapRecBitmap, kReceipt),
                                             Property(PIDX_BinaryConversion), ext);
}

LONG CPtrCommonCtl::PrintMemoryBitmap(LONG station, const std::string& data, LONG type, LONG width,
                                      LONG alignment, LONG* ext)
{
    if (const LONG rc = CheckMemoryBitmap(station, type, ext); rc != 0) return rc;
    // This stands ahead of the page branch and so covers both ways, which is why CheckPageBitmap
    // tests the family mode only for files.
    if (m_familyOutputMode != 0) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    if (GetOutputMode(kReceipt) == 2) return PrintMemoryBitmapToPage(kReceipt, data, type, width, alignment, ext);
    const LONG rotation = m_rotate && m_rotate->IsBitmapRotation() ? m_rotate->GetRotation() : PtrRotation::Normal;
    // The rotation is checked before the picture is made, so a refused one costs no conversion of
    // the data.
    if (const LONG rc = CheckBitmapRotation(rotation, ext); rc != 0) return rc;
    if (!m_bitmapCreator) return OPOS_E_FAILURE;
    CPtrBaseBmp* made = nullptr;
    LONG extended = 0;
    const LONG rc = m_bitmapCreator->CreateBitmapFromMemory(made, extended, kReceipt, data, type, width, alignment, 0);
    std::unique_ptr<CPtrBaseBmp> bitmap(made);
    if (rc != 0) {
        *ext = extended;
        return rc;
    }
    if (!bitmap) return OPOS_E_FAILURE;
    return PrintBitmapObject(*bitmap, rotation, ext);
}

LONG CPtrCommonCtl::PrintBitmapObject(CPtrBaseBmp& bitmap, LONG rotation, LONG* ext)
{
    CStringEx rows;
    // The rows are asked for left aligned because the caller's alignment went to the creator when
    // the picture was made.
    if (const LONG rc = bitmap.MakePrintData(rows, printerkit::kBmpLeft, rotation, 0); rc != 0) return rc;
    const LONG w = bitmap.GetPrintWidth(), h = bitmap.GetPrintHeight(), method = bitmap.GetPrintMethod();
    PrintCounters counters;
    ComputePrintExtent(kReceipt, kBitmapKind, w, h, 0, &counters);
    const PTR_STATS_INFO stats = records::statistics(counters);
    // A sideways block takes the rows and their width without an output record and gets the
    // statistics separately; nothing goes to the port from here.
    if (m_rotate && m_rotate->IsSideways() && m_rotate->IsBitmapRotation()) {
        m_rotate->AddBitmap(rows, w);
        UpdatePrintStatistics(kReceipt, kBitmapKind, counters);
        m_rotate->AddStatistics(stats);
        return 0;
    }
    // The record says 180 only inside a block that turns bitmaps. Left and right are recorded as
    // Normal, since MakePrintData was already given the rotation.
    const bool upsideDown = m_rotate && m_rotate->IsBitmapRotation() && rotation == PtrRotation::Rotate180;
    const PTR_DATA_INFO record = records::output(kReceipt, upsideDown ? PtrRotation::Rotate180 : PtrRotation::Normal,
                                                 bitmapControl(method), kOptionsNormal);
    // An open transaction takes the data before the queue or the port is considered, and the
    // counters rise at once.
    if (m_transaction && m_transaction->IsInTransaction()) {
        m_transaction->AddData(rows, record);
        if (m_journalTransaction) {
            m_journalTransaction->AddData(rows, record);
            m_journalTransaction->AddStatistics(stats);
        }
        UpdatePrintStatistics(kReceipt, kBitmapKind, counters);
        return 0;
    }
    // A failed send returns before the counters are touched, so only output that was accepted is
    // counted.
    if (const LONG rc = SendCollected(kReceipt, rows, record, rows, record, stats, ext); rc != 0) return rc;
    UpdatePrintStatistics(kReceipt, kBitmapKind, counters);
    return 0;
}

LONG CPtrCommonCtl::CheckPageBitmap(LONG stationIndex, bool fromFile, LONG* ext)
{
    // Bit 0x01 of the descriptor stands for bitmaps, as 0x02 does for barcodes in
    // CheckPageModeBarcode.
    if (!(Property(PIDXPtr_PageModeDescriptor, stationIndex) & 0x01)) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    if (fromFile && (Property(pid::MultiToneOutput) == 1 || m_familyOutputMode != 0)) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    // The direction is turned into a rotation first, so the page uses the same list as printing
    // outside it: direction 2 is checked as Left90, and direction 1 as Normal.
    if (const LONG rc = CheckBitmapRotation(
            directionRotation(Property(PIDXPtr_PageModePrintDirection, stationIndex)), ext);
        rc != 0)
        return rc;
    // The creator is tested here for both page methods, which use it straight after this check
    // without a test of their own.
    return m_bitmapCreator ? 0 : OPOS_E_FAILURE;
}

LONG CPtrCommonCtl::AddMadeBitmapToPage(LONG rc, LONG extended, CPtrBaseBmp* made, LONG alignment, LONG* ext)
{
    // Ownership is taken first, so the bitmap is freed on every return, including the one for a
    // creator that failed. The page receives only the rows.
    std::unique_ptr<CPtrBaseBmp> bitmap(made);
    if (rc != 0) {
        *ext = extended;
        return rc;
    }
    if (!bitmap) return OPOS_E_FAILURE;
    return AddBitmapToPage(*bitmap, alignment, ext);
}

LONG CPtrCommonCtl::PrintBitmapToPage(LONG stationIndex, const std::string& fileName, LONG width, LONG alignment,
                                      LONG* ext)
{
    if (const LONG rc = CheckPageBitmap(stationIndex, true, ext); rc != 0) return rc;
    CPtrBaseBmp* made = nullptr;
    LONG extended = 0;
    const LONG rc =
        m_bitmapCreator->CreateBitmapFromFile(made, extended, stationIndex, fileName, width, alignment, 0, 0, 0, 0);
    return AddMadeBitmapToPage(rc, extended, made, alignment, ext);
}

LONG CPtrCommonCtl::PrintMemoryBitmapToPage(LONG stationIndex, const std::string& data, LONG type, LONG width,
                                            LONG alignment, LONG* ext)
{
    if (const LONG rc = CheckPageBitmap(stationIndex, false, ext); rc != 0) return rc;
    CPtrBaseBmp* made = nullptr;
    LONG extended = 0;
    const LONG rc = m_bitmapCreator->CreateBitmapFromMemory(made, extended, stationIndex, data, type, width, alignment, 0);
    return AddMadeBitmapToPage(rc, extended, made, alignment, ext);
}

LONG CPtrCommonCtl::AddBitmapToPage(CPtrBaseBmp& bitmap, LONG alignment, LONG* ext)
{
    // A picture the print area cannot take is too big, as a picture wider than the line is outside
    // page mode; nothing goes into the page.
    const auto tooBig = [ext] {
        *ext = OPOS_EPTR_TOOBIG;
        return OPOS_E_EXTENDED;
    };
    CStringEx rows;
    // Unlike PrintBitmapObject, this passes the caller's alignment and the page direction itself,
    // not a rotation. Too big can come from here or from AddBitmap, and both are turned into the
    // extended result.
    if (const LONG rc =
            bitmap.MakePrintData(rows, alignment, Property(PIDXPtr_PageModePrintDirection, kReceipt), 1);
        rc != 0)
        return rc == OPOS_EPTR_TOOBIG ? tooBig() : rc;
    const LONG w = bitmap.GetPrintWidth(), h = bitmap.GetPrintHeight();
    if (const LONG rc = m_pageMode->AddBitmap(rows, w, h, alignment); rc != 0)
        return rc == OPOS_EPTR_TOOBIG ? tooBig() : rc;
    // The page has taken the rows by now, so a refused picture is counted neither in the control
    // nor in the page's statistics.
    PrintCounters counters;
    ComputePrintExtent(kReceipt, kBitmapKind, w, h, 0, &counters);
    UpdatePrintStatistics(kReceipt, kBitmapKind, counters);
    m_pageMode->AddStatistics(records::statistics(counters));
    return 0;
}

// ---- the NV graphic by its key

LONG CPtrCommonCtl::PrintNVGraphicByKey(LONG keyCode, const std::string& text, LONG* ext)
{
    *ext = 0;
    if (!m_property || !m_rcmd || !m_io) return OPOS_E_FAILURE;
    // The key is checked before the state, so a bad key is reported as such even when the device
    // is not claimed or enabled.
    if (const LONG rc = CheckNVGraphicKey(*m_property, keyCode, *ext); rc != 0) return rc;
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    CStringEx bytes;
    // The commands are built before the printer's readiness is checked, so an error in the key's
    // text is reported whatever the printer's state.
    if (const LONG rc = MakeNVGraphicByKeyCommands(*m_property, *m_rcmd, keyCode, text, bytes, *ext); rc != 0)
        return rc;
    if (m_state && m_state->IsRecovering()) {
        *ext = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    if (const LONG rc = CheckDeviceReady(kReceipt, ext); rc != 0) return rc;
    // The bytes go straight to the port, past the page, the rotation block, the transaction and
    // the queue, so the control has to be idle first.
    if (Property(PIDX_State) != OPOS_S_IDLE) {
        *ext = 0;
        return OPOS_E_BUSY;
    }
    // This must come before the output, so that settings sent again reach the printer ahead of the
    // graphic.
    ResendSettingsWhenAsked();
    const PTR_DATA_INFO record = records::output(kReceipt, PtrRotation::Normal, kGraphicControl, kOptionsKeyed);
    if (const LONG rc = m_io->OutputCommand(bytes, record, ext); rc != 0) return rc;
    // The journal gets its copy only after a successful output. Its statistics are empty, and the
    // print counters are not raised in this method either.
    if (JournalCopySwitch() == 1) m_io->StoreJournal(bytes, record, PTR_STATS_INFO{});
    return 0;
}

}   // namespace posprinter2
