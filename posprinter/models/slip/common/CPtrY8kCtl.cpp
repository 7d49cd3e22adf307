/*
 * Controls a slip printer family in three generations, where each later class builds on the one
 * before and replaces the steps that differ. Setup compares the printer's stored switches with the
 * configured options, writes those that differ and waits out the restart; verification reads the
 * printer's identity and turns it into properties. The slip calls share the property SlpPrintSide
 * as the face in force: data collected for one face must not be printed on the other, so print
 * calls pass a guard first. Results travel as an OPOS code plus an extended code in ext, which
 * many helpers overwrite, so callers save it where they still need it.
 */
#include "posprinter/models/slip/common/CPtrY8kCtl.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posshared/Refusal.h"
#include "printerkit/parts/PortExclusive.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/parts/PtrStatisticsIds.h"
#include "posprinter/models/slip/common/SlipIds.h"
#include "posprinter/models/slip/common/CPtrY8kInstanceFactory.h"
#include "posprinter/devcore/CoreA.h"
#include "posprinter/models/slip/common/CPtrY8kIO.h"
#include "posprinter/models/slip/common/CPtrY8kSideParts.h"
#include "posprinter/models/slip/common/CPtrY8k2Info.h"
#include "posprinter/models/slip/common/CPtrY8kDevicePreparationParts.h"
#include "posprinter/models/slip/common/CPtrY8kProperty.h"
#include "posprinter/models/slip/common/CPtrY8kRcmd.h"
#include "printerkit/barcode/CPtrBarcode.h"
#include "printerkit/barcode/CPtrBarcode2D.h"
#include "printerkit/bitmap/CPtrBaseBmp.h"
#include "printerkit/factories/CPtrBitmapCreator.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/text/CPtrPageMode.h"
#include "printerkit/text/CPtrRotate.h"
#include "printerkit/parts/CPtrTransaction.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/CPtrStCommonProperty.h"

#include <algorithm>
#include <new>
#include <string>

namespace posprinter {

namespace {

using namespace plat::opos;

constexpr LONG kSlip = 1;
constexpr LONG kOptionEndorsement = 27, kOptionMultilingualFont = 1001;
constexpr LONG kSingleSideAttribute = 273, kBothSidesBit = 0x20;
constexpr LONG kInfoMakerCheck = 8, kInfoModel = 1, kInfoBothSides = 6, kInfoFirmware = 7, kInfoMaker = 10,
               kInfoFont = 13;
constexpr LONG kClaimedEnabled = 6;
constexpr LONG kReplyTurnOver = 100;
constexpr LONG kAnyCondition = -2, kRemovalCondition = 4;
constexpr LONG kTextNone = -11;
constexpr LONG kValidationHeightLimit = 90, kHriHeight = 9;
constexpr LONG kFirmwareQuietOnFirst = 9;

constexpr PTR_DATA_INFO kSwitchWriteRecord{-1, -2, 1, 0x208, -1, 0, 0x310, 0};
constexpr PTR_DATA_INFO kQueryRecord{-1, -2, 1, 0x208, -1, 0, 0x350, 0};
constexpr PTR_DATA_INFO kTurnOverRecord{1, -2, 1, 6, -1, 0, 272, 0};
constexpr PTR_DATA_INFO kReleasePaperRecord{-1, -2, 1, 6, -1, 0, 801, 0};
constexpr PTR_DATA_INFO kFeedOutRecord{kSlip, -2, 1, 6, -1, 0, 273, 0};
constexpr LONG kReplySlipOut = 101;

using posshared::fail;

// Trailing blanks are cut and the rest must match exactly, so "TAIWAN BIG-5  " gives 950 while an
// empty name falls through to 932.
LONG fontCodePage(std::string font)
{
    while (!font.empty() && font.back() == ' ') font.pop_back();
    if (font == "CHINA GB2312") return 936;
    if (font == "TAIWAN BIG-5") return 950;
    if (font == "THAI 3 PASS") return 874;
    return 932;   // "KANJI JAPANESE" and any other name
}

// The receipt's paper values of the later generations by paper type (0 single-colour, 1 two-colour).
struct PaperValue {
    LONG id;
    // Indexed by paper type. OnInitClassDone takes this column unless Generation() is 3, which
    // takes the next one: PageMax for two-colour paper is 415 here and 1662 there.
    LONG second[2];
    LONG third[2];
};
constexpr PaperValue kPaperValues[] = {
    {PIDXPtr_CapRec2Color, {0, 1}, {0, 1}},
    {PIDXPtr_CapRecColor, {1, 3}, {1, 3}},
    {stid::PageMax, {831, 415}, {1662, 1662}},
    {stid::Bitmap, {1658, 1914}, {1658, 1914}},
    {stid::RasterBandX, {1024, 1024}, {1024, 1024}},
    {stid::RasterBandY, {415, 207}, {415, 207}},
    {stid::GraphicsDownloadX, {0, 0}, {0, 0}},
    {stid::GraphicsDownloadY, {0, 0}, {0, 0}},
    {stid::GraphicsNVX, {8192, 8192}, {8192, 8192}},
    {stid::GraphicsNVY, {2304, 2304}, {2304, 2304}},
    {stid::PageAreaY, {831, 415}, {1662, 1662}},
};
constexpr LONG kTwoColourPaper = 0x02;

}   // namespace

// ---- the first generation

CPtrY8kCtl::~CPtrY8kCtl() = default;

// Gives null when memory runs out, since the allocation does not throw.
CPtrBaseInstanceFactory* CPtrY8kCtl::CreateInstanceFactory()
{
    return new (std::nothrow) CPtrY8kInstanceFactory(Y8kParts{Generation(), Multilingual()});
}

void CPtrY8kCtl::OnInitClassDone()
{
    CPtrCommonCtl::OnInitClassDone();
    if (!GroupId().empty() && GroupId() != u"Ptrs_S" && Property(pid::ClearBufferOnError) == 1)
        SetProperty(pid::ClearBufferOnError, 0);
}

// Answers -1 both for an option that is absent and for one that cannot be read. Callers rely on
// this: they either test for -1 or raise it to 0 with std::max.
LONG CPtrY8kCtl::OptionValue(LONG id) const
{
    LONG v = -1;
    if (!m_options || m_options->GetOption(id, &v) != 0) v = -1;
    return v;
}

// Brings the printer in line with the options in three steps: memory switch, paper width, paper
// type. The first step that fails for good ends the check. On success ext is 1 if at least one
// step restarted the printer and 0 otherwise; the local flags collect this because each step
// overwrites ext.
LONG CPtrY8kCtl::CheckDeviceSettings(LONG* ext)
{
    *ext = 0;
    bool restarted = false;
    const bool shared = Setup().IsGroup(u"Ptrs_E");
    LONG r = AdjustMemorySwitch1(&restarted, ext);
    if (r != OPOS_SUCCESS) return r;
    LONG index = -1;
    if ((r = ReadPaperWidth(&index, ext)) != OPOS_SUCCESS) return r;
    const LONG applied = WritePaperWidth(index, ext);
    if (applied != OPOS_SUCCESS) {
        // In group Ptrs_E a failed write is not final. The index is read back, and if it stands as
        // configured the step counts as done with a restart; otherwise the error of the write is
        // reported, not that of the reading.
        if (!shared) return applied;
        const LONG writeExt = *ext;
        bool equal = false;
        if ((r = ReadBackPaperIndex(&equal, ext)) != OPOS_SUCCESS) return r;
        // A switch that is not as configured: the write failed after all.
        if (!equal) return fail(ext, applied, writeExt);
        restarted = true;
    } else if (*ext != 0) {
        // WritePaperWidth leaves 1 in ext after a real write and 0 when there was nothing to
        // write.
        restarted = true;
    }
    bool typeRestarted = false;
    if ((r = AdjustPaperType(&typeRestarted, ext)) != OPOS_SUCCESS) return r;
    *ext = restarted || typeRestarted ? 1 : 0;
    return OPOS_SUCCESS;
}

// Writes the switch only if it reads as 0. A nonzero reading, or a failed one, returns at once
// with restarted still false.
LONG CPtrY8kCtl::AdjustMemorySwitch1(bool* restarted, LONG* ext)
{
    *restarted = false;
    *ext = 0;
    LONG on = 0;
    LONG r = CheckMemorySwitch(&on, ext);
    if (r != OPOS_SUCCESS || on != 0) return r;
    const LONG written = WriteMemorySwitch(ext);
    if (written == OPOS_SUCCESS) {
        *restarted = *ext != 0;
        return OPOS_SUCCESS;
    }
    if (!Setup().IsGroup(u"Ptrs_E")) return written;
    // Kept because the wait and the second reading both overwrite ext, and the failure below must
    // carry the code of the write.
    const LONG writeExt = *ext;
    if ((r = WaitForPrinterReady(kRestartWaitMs, ext)) != OPOS_SUCCESS) return r;
    if ((r = CheckMemorySwitch(&on, ext)) != OPOS_SUCCESS) return r;
    // A switch still off: the write failed after all.
    if (on == 0) return fail(ext, written, writeExt);
    *restarted = true;
    return OPOS_SUCCESS;
}

LONG CPtrY8kCtl::FontCodePage(const std::string& font) { return fontCodePage(font); }

// Waits for the printer before it reads, since the failed write may have set off a restart. If
// either step fails, equal stays false and the error is returned.
LONG CPtrY8kCtl::ReadBackPaperIndex(bool* equal, LONG* ext)
{
    *equal = false;
    LONG r = WaitForPrinterReady(kRestartWaitMs, ext);
    if (r != OPOS_SUCCESS) return r;
    LONG index = -1;
    if ((r = ReadPaperWidth(&index, ext)) != OPOS_SUCCESS) return r;
    // An absent option is index 0, as the write takes it.
    *equal = index == std::max<LONG>(OptionValue(setupoption::PaperIndex), 0);
    return OPOS_SUCCESS;
}

// Nothing to adjust at this level: success without a restart, so that CheckDeviceSettings can run
// the same three steps for all generations.
LONG CPtrY8kCtl::AdjustPaperType(bool* restarted, LONG* ext)
{
    *restarted = false;
    *ext = 0;
    return OPOS_SUCCESS;
}

// Success with ext 0 means nothing was sent, success with ext 1 that the switch was written and
// the printer is ready again.
LONG CPtrY8kCtl::WriteMemorySwitch(LONG* ext)
{
    *ext = 0;
    if (Property(pid::MemorySwitch) == 0 || !m_io) return OPOS_SUCCESS;
    DeviceSetup setup = Setup();
    CStringEx b = setup.Command(cmd::SelectPrinter);
    b.Append(setup.Command(cmd::MemorySwitchSet2));
    m_io->PrepareReply(kExclusiveOn, 0);
    LONG r = setup.SendRestarting(b, kSwitchWriteRecord, ext);
    if (r == OPOS_SUCCESS) r = WaitForPrinterReady(kRestartWaitMs, ext);
    // Runs after a failed send or wait too, which is why r is tested only below. Returning earlier
    // would leave the exclusive reply mode on.
    m_io->PrepareReply(kExclusiveOff, 0);
    if (r != OPOS_SUCCESS) return r;
    *ext = 1;
    return OPOS_SUCCESS;
}

// Here width is the index just read from the printer, not a measure. It is compared with the
// configured index, and equal values cost no write and no restart.
LONG CPtrY8kCtl::WritePaperWidth(LONG width, LONG* ext)
{
    *ext = 0;
    if (!(Property(stid::Paper, 0) & 0x01) || !m_io) return OPOS_SUCCESS;
    const LONG invariable = OptionValue(setupoption::PaperInvariable);
    // The test for -1 has to come first: -1 has all bits set, so an absent option would otherwise
    // look like a locked paper width.
    if (invariable != -1 && (invariable & 0x01)) return OPOS_SUCCESS;
    // An absent option counts as index 0: a printer that reports 1 is then switched to 0.
    const LONG wanted = std::max<LONG>(OptionValue(setupoption::PaperIndex), 0);
    if (wanted == width) return OPOS_SUCCESS;
    DeviceSetup setup = Setup();
    CStringEx b = setup.Command(cmd::SelectPrinter);
    b.Append(setup.Command(cmd::MemorySwitchSet, 0, wanted));
    m_io->PrepareReply(kExclusiveOn, 0);
    LONG r = setup.SendRestarting(b, kSwitchWriteRecord, ext);
    if (r == OPOS_SUCCESS) r = WaitForPrinterReady(kRestartWaitMs, ext);
    m_io->PrepareReply(kExclusiveOff, 0);
    if (r != OPOS_SUCCESS) return r;
    *ext = 1;
    return OPOS_SUCCESS;
}

// The capability is set even without a statistics object. With one side, the two side-change
// counters get the single-side attribute; with both sides, the slip character counter gains one
// more bit.
void CPtrY8kCtl::ApplyBothSidesPrint(bool both)
{
    SetProperty(stid::CapSlpBothSidesPrint, both ? 1 : 0, kSlip);
    if (!m_statistics) return;
    if (!both) {
        m_statistics->SetAttribute(statid::PrintSideChangeCount, kSingleSideAttribute);
        m_statistics->SetAttribute(statid::FailedPrintSideChangeCount, kSingleSideAttribute);
        return;
    }
    // A value of -1 is taken as no attribute and left alone. Otherwise the bit is added to what is
    // there, as in 0x11 becoming 0x31.
    LONG value = -1;
    if (m_statistics->GetAttribute(statid::SlipCharacterPrintedCount, &value) == OPOS_SUCCESS && value != -1)
        m_statistics->SetAttribute(statid::SlipCharacterPrintedCount, value | kBothSidesBit);
}

// With InfoKind 0 the printer is not asked at all: the result is success and model stays -1.
LONG CPtrY8kCtl::VerifyDevice(LONG* model, LONG* ext)
{
    *model = -1;
    *ext = 0;
    if (Property(pid::InfoKind) == 0) return OPOS_SUCCESS;
    if (const LONG r = VerifyIdentity(model, ext); r != OPOS_SUCCESS) return r;
    LONG both = 0;
    // PrinterInfo() was found non-null by VerifyIdentity. In this generation an unreadable number
    // fails the verification, and the capability then keeps its former value.
    const LONG bothRead = PrinterInfo()->GetInfoNumber(kInfoBothSides, &both);
    if (bothRead == OPOS_SUCCESS) ApplyBothSidesPrint(both != 0);
    return bothRead;
}

// Reads the printer's information once and then checks single items from it. An item that cannot
// be read skips its own check and does not refuse the printer; a readable one that does not fit
// does. The code page is changed last, so a refused printer leaves it untouched.
LONG CPtrY8kCtl::VerifyIdentity(LONG* model, LONG* ext)
{
    const LONG kind = Property(pid::InfoKind);
    CPtrBaseInfo* info = PrinterInfo();
    if (!info || !m_property) return OPOS_E_ILLEGAL;
    LONG r = info->ReadPrinterInfo(ext);
    if (r != OPOS_SUCCESS) return r;
    LONG value = 0;
    if (info->GetInfoNumber(kInfoMakerCheck, &value) == OPOS_SUCCESS && value != 0)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER);
    if (Generation() >= 2 && kind == 2) {
        std::string maker;
        if (info->GetInfoString(kInfoMaker, maker) == OPOS_SUCCESS && maker != "TALVO")
            return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER);
    }
    if (info->GetInfoNumber(kInfoModel, &value) == OPOS_SUCCESS) {
        *model = value;
        if (value != Property(pid::ModelId)) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER);
    }
    // A firmware difference gives a notice and does not fail the call. The flag keeps it to one
    // notice: with 5 supported, a reading of 7 shows the newer one, a reading of 3 the older one.
    // The first generation stays quiet on an older reading of exactly 9.
    if (info->GetInfoNumber(kInfoFirmware, &value) == OPOS_SUCCESS && !m_firmwareNoticeShown) {
        const LONG supported = Property(pid::FirmwareVersion);
        if (supported < value) {
            m_firmwareNoticeShown = true;
            ShowFirmwareNewer();
        } else if (value < supported && !(Generation() == 1 && value == kFirmwareQuietOnFirst)) {
            m_firmwareNoticeShown = true;
            ShowFirmwareOlder();
        }
    }
    // With character set 11 the multi-byte code page follows the font the printer reports, not a
    // configured value.
    if (Property(pid::CapCharacterSet) == 11) {
        std::string font;
        if (info->GetInfoString(kInfoFont, font) == OPOS_SUCCESS) {
            if (Generation() >= 2) SetProperty(pid::SingleByteMultilingual, 0);
            m_property->ReplaceMultiByteCodePage(fontCodePage(font));
        }
    }
    return OPOS_SUCCESS;
}

// ---- the slip

void CPtrY8kCtl::SetSlipPrintSide(LONG side)
{
    // Without item 21 the side is stored as 0, whatever was passed. ChangePrintSide refuses to
    // swap sides from there.
    SetProperty(stid::SlpPrintSide, SlipItem(21) ? side : 0, kSlip);
}

// Turns the form so that printing goes on at side 1 or 2; 3 asks for the side not in force. After
// the gates it flushes the slip's data, selects the face, sends the turn-over and waits for its
// end. SlpPrintSide changes only after that wait succeeds, so a failure leaves the old side
// recorded and adds to the failure counter.
LONG CPtrY8kCtl::ChangePrintSide(LONG side, LONG* ext)
{
    *ext = 0;
    if (side < 1 || side > 3) return fail(ext, OPOS_E_ILLEGAL, badArgument(1));
    if (Property(pid::CapSlpPresent, kSlip) == 0) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_STATION);
    if (Property(stid::CapSlpBothSidesPrint, kSlip) == 0)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    if (SlipItem(11) || (m_pageMode[kSlip] && m_pageMode[kSlip]->IsPageMode()))
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    const LONG current = Property(stid::SlpPrintSide, kSlip);
    // Resolved against the side in force: 1 becomes 2 and 2 becomes 1. With a current side of 0
    // there is no other side, so the call is refused.
    if (side == 3) {
        if (current != 1 && current != 2) return fail(ext, OPOS_E_ILLEGAL, 0);
        side = current == 1 ? 2 : 1;
    }
    // Tested before the state, so asking for the side already in force succeeds even while output
    // is running.
    if (side == current) return OPOS_SUCCESS;
    if (Property(PIDX_State) != OPOS_S_IDLE) return fail(ext, OPOS_E_BUSY, 0);
    // Must run while the property still names the old side, because FlushSlipData compares the
    // collected data with it.
    LONG r = FlushSlipData(ext);
    if (r == OPOS_SUCCESS) r = SelectSlipFace(side, ext);
    if (r != OPOS_SUCCESS) return r;
    CStringEx bytes = m_rcmd->GetCommand(cmd::SelectPrinter, kSlip);
    if (side == 2) bytes.Append(m_rcmd->GetCommand(cmd::SlipSide, kSlip, 2));
    bytes.Append(m_rcmd->GetCommand(cmd::GsParenG, kSlip));
    SetProperty(stid::SlipSideToFeed, 0, kSlip);
    // The turn-over is sent in reply mode 100; the port part keeps it until the turn-over ended,
    // or only for the send where the family says so.
    m_io->PrepareReply(kReplyTurnOver, 1);
    r = m_io->OutputCommand(bytes, kTurnOverRecord, ext);
    const bool awaitedInMode = TurnOverAwaitedInSlipMode();
    if (!awaitedInMode) m_io->PrepareReply(0, 1);
    if (r == OPOS_SUCCESS) r = WaitForSlipOut(ext);
    if (awaitedInMode) m_io->PrepareReply(0, 1);
    // The reply mode is back to 0 on both roads by now, so this return leaves no turn-over mode
    // behind.
    if (r != OPOS_SUCCESS) {
        CountStatistics(statid::FailedPrintSideChangeCount, 1);
        return r;
    }
    SetSlipPrintSide(side);
    if (CPtrBaseSetting* setting = m_io->GetSetting()) setting->InvalidateAll();
    CountStatistics(statid::PrintSideChangeCount, 1);
    return OPOS_SUCCESS;
}

LONG CPtrY8kCtl::SlipFaceQueryStation() { return kSlip; }

LONG CPtrY8kCtl::TakeInSlip(LONG* ext)
{
    // Marked before the send: the printer takes hold of the form as soon as it has the command.
    auto* io = dynamic_cast<CPtrY8kIO*>(m_io);
    if (io) io->SetOwnForm(true);
    const LONG r = CPtrCommonCtl::TakeInSlip(ext);
    // Takes the mark back when the command failed. If m_io is not a CPtrY8kIO there is no mark,
    // and the common method alone does the work.
    if (r != OPOS_SUCCESS && io) io->SetOwnForm(false);
    return r;
}

LONG CPtrY8kCtl::FeedOutSlip(LONG* ext)
{
    // Sent for the slip's own station: sent for none, the feed-out takes the settings record in
    // force, which after a receipt line since the insertion is the receipt's, and the form stays.
    m_io->PrepareReply(kReplySlipOut, 1);
    const LONG r = m_io->OutputCommand(m_rcmd->GetCommand(cmd::FormFeed, 0), kFeedOutRecord, ext);
    m_io->PrepareReply(0, 1);
    // The mark goes only once the feed-out was sent; after a failed send the form still counts as
    // held.
    if (r == OPOS_SUCCESS)
        if (auto* io = dynamic_cast<CPtrY8kIO*>(m_io)) io->SetOwnForm(false);
    return r;
}

// True when a transaction or a rotation holds data for a face other than the one in force. Empty
// buffers do not count. EndTransaction and FlushRotatedData refuse on this answer, while
// FlushSlipData leaves the data waiting.
bool CPtrY8kCtl::SlipHeldForOtherSide()
{
    const LONG side = SlipPrintSide(&m_property);
    auto* transaction = dynamic_cast<CPtrY8kTransaction*>(m_transaction[kSlip]);
    if (transaction && transaction->IsInTransaction() && transaction->IsEmpty() == 0 &&
        !transaction->IsCurrentSide(side))
        return true;
    auto* rotate = dynamic_cast<CPtrY8kRotate*>(m_rotate[kSlip]);
    return rotate && !rotate->IsEmpty() && rotate->Side() != side;
}

// Run by the print calls before they add data. It takes a station constant, not an index, and lets
// everything but PTR_S_SLIP through. For example, a transaction that holds data of side 1 while
// side 2 is in force is refused with OPOS_EX_WRONG_MODE.
LONG CPtrY8kCtl::SlipSideGuard(LONG station, LONG* ext)
{
    if (station != PTR_S_SLIP) return OPOS_SUCCESS;
    const LONG side = SlipPrintSide(&m_property);
    // While sideways rotation is on, its buffer alone decides and the transaction is not looked
    // at.
    if (auto* rotate = dynamic_cast<CPtrY8kRotate*>(m_rotate[kSlip]); rotate && rotate->IsSideways()) {
        if (!rotate->IsEmpty() && rotate->Side() != side) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
        return OPOS_SUCCESS;
    }
    auto* transaction = dynamic_cast<CPtrY8kTransaction*>(m_transaction[kSlip]);
    if (transaction && transaction->IsInTransaction() && transaction->IsEmpty() == 0 &&
        !transaction->IsCurrentSide(side))
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    return OPOS_SUCCESS;
}

LONG CPtrY8kCtl::PrintNormal(LONG station, const std::string& data, LONG* ext)
{
    if (const LONG r = SlipSideGuard(station, ext); r != OPOS_SUCCESS) return r;
    return CPtrCommonCtl::PrintNormal(station, data, ext);
}

LONG CPtrY8kCtl::PrintBitmap(LONG station, const std::string& fileName, LONG width, LONG alignment, LONG* ext)
{
    // Must precede StationToIndex, whose result indexes the station arrays below.
    if (const LONG rc = CheckStationArgument(station, PTR_S_RECEIPT_SLIP, ext); rc != 0) return rc;
    const LONG i = CPtrMisc::StationToIndex(station);
    // Page mode branches off before the capability test and the side guard, so neither applies to
    // a bitmap placed on a page.
    if (CPtrPageMode* page = m_pageMode[static_cast<size_t>(i)]; page && page->IsPageMode())
        return PrintBitmapInPageMode(i, fileName, width, alignment, ext);
    if (Property(stid::CapBitmap, i) == 0) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    if (const LONG r = SlipSideGuard(station, ext); r != OPOS_SUCCESS) return r;
    if (!m_bitmapCreator) return OPOS_E_FAILURE;
    CPtrRotate* rotate = m_rotate[static_cast<size_t>(i)];
    // Rotation reaches the bitmap only if it was switched on for bitmaps; a rotation for other
    // data leaves the picture upright.
    const LONG rotation = rotate && rotate->IsBitmapRotation() ? rotate->GetRotation() : PtrRotation::Normal;
    CPtrBaseBmp* made = nullptr;
    LONG extended = 0;
    const LONG rc = m_bitmapCreator->CreateFromFile(made, extended, i, fileName, width, alignment, 0, 0, 0, 0);
    // Takes ownership before rc is looked at, so a bitmap handed back along with an error is still
    // freed.
    std::unique_ptr<CPtrBaseBmp> bitmap(made);
    if (rc != 0) return fail(ext, rc, extended);
    if (!bitmap) return OPOS_E_FAILURE;
    return PrintBitmapObject(i, *bitmap, rotation, ext);
}

LONG CPtrY8kCtl::PrintMemoryBitmap(LONG station, const std::string& data, LONG type, LONG width, LONG alignment,
                                   LONG* ext)
{
    if (const LONG r = SlipSideGuard(station, ext); r != OPOS_SUCCESS) return r;
    return CPtrCommonCtl::PrintMemoryBitmap(station, data, type, width, alignment, ext);
}

LONG CPtrY8kCtl::EndTransaction(LONG i, LONG* ext)
{
    // The argument i is a station index here. Refusing keeps the transaction's data from being
    // printed on the wrong face.
    if (i == kSlip && SlipHeldForOtherSide()) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    return CPtrCommonCtl::EndTransaction(i, ext);
}

LONG CPtrY8kCtl::FlushRotatedData(LONG i, LONG* ext)
{
    if (i == kSlip && SlipHeldForOtherSide()) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    return CPtrCommonCtl::FlushRotatedData(i, ext);
}

LONG CPtrY8kCtl::FlushSlipData(LONG* ext)
{
    *ext = 0;
    // Success without flushing is deliberate in effect: ChangePrintSide calls this, and a refusal
    // would stop it from turning the form to the very side the data wait for.
    if (SlipHeldForOtherSide()) return OPOS_SUCCESS;
    return CPtrCommonCtl::FlushSlipData(ext);
}

// Maps data 0 to side 1 and data 1 to side 2 and leaves the rest to ChangePrintSide. Other values
// are refused before a side is computed.
LONG CPtrY8kCtl::RejectSlipCommand(LONG* data, BSTR*, LONG* ext)
{
    *ext = 0;
    if (const LONG r = CheckState(kClaimedEnabled); r != OPOS_SUCCESS) return r;
    if (*data != 0 && *data != 1) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    const LONG r = ChangePrintSide(*data == 0 ? 1 : 2, ext);
    // The side is the first argument there but the second one of this call, so the number in the
    // error is translated.
    if (*ext == badArgument(1)) *ext = badArgument(2);
    return r;
}

// Feeds the form out and then waits until it is taken. A timeout of -1 is accepted, anything lower
// refused. Without bit 0 of StatusRequests the call succeeds and sends nothing.
LONG CPtrY8kCtl::BeginRemoval(LONG timeout, LONG* ext)
{
    *ext = 0;
    if (Property(pid::CapSlpPresent, kSlip) == 0) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_STATION);
    if (timeout < -1) return fail(ext, OPOS_E_ILLEGAL, badArgument(1));
    if (!(Property(pid::StatusRequests) & 0x01)) return OPOS_SUCCESS;
    if (Property(PIDX_State) != OPOS_S_IDLE) return fail(ext, OPOS_E_BUSY, 0);
    // When SlipRemovalWait is already set, the feed-out and its checks are skipped and the call
    // goes straight to the wait, so no second form feed is sent.
    if (Property(stid::SlipRemovalWait, kSlip) == 0) {
        if (const LONG r = m_state->CheckError(ext); r != OPOS_SUCCESS) return r;
        if (const LONG r = m_state->CheckCondition(kAnyCondition, 0, 0, 0, ext); r != OPOS_SUCCESS) return r;
        if (SlipItem(14)) return fail(ext, OPOS_E_EXTENDED, OPOS_EPTR_SLP_EMPTY);
        if (!SlipItem(21)) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
        SetProperty(stid::SlipSideToFeed, 0, kSlip);
        if (const LONG r = FeedOutSlip(ext); r != OPOS_SUCCESS) return r;
    }
    return WaitForRemoval(timeout, ext);
}

LONG CPtrY8kCtl::PrintBarCode(LONG station, const std::string& data, LONG symbology, LONG height, LONG width,
                              LONG alignment, LONG textPosition, LONG* ext)
{
    // General symbologies are replaced by concrete ones. MakeBarcodeBuilder has no case for the
    // general values, so without this step a plain PTR_BCS_QRCODE would end at a linear barcode
    // builder.
    if (symbology == PTR_BCS_GS1DATABAR_S)
        symbology = PTR_BCS_GS1DATABAR_SO;
    else if (symbology == PTR_BCS_GS1DATABAR_E_S)
        symbology = PTR_BCS_GS1DATABAR_E_ST;
    else if (symbology == PTR_BCS_QRCODE)
        symbology = PTR_BCS_QRCODE_MODEL2;
    if (const LONG r = SlipSideGuard(station, ext); r != OPOS_SUCCESS) return r;
    return CPtrCommonCtl::PrintBarCode(station, data, symbology, height, width, alignment, textPosition, ext);
}

// The builders get the addresses of m_property and m_rcmd, so a builder must not outlive this
// object.
std::unique_ptr<CPtrBaseBarcode> CPtrY8kCtl::MakeBarcodeBuilder(LONG symbology, LONG stationIndex)
{
    switch (symbology) {
    case PTR_BCS_GS1DATABAR_ST:
    case PTR_BCS_GS1DATABAR_SO:
    case PTR_BCS_GS1DATABAR_E_ST:
        return std::make_unique<printerkit::CPtrBarcodeRSS>(&m_property, &m_rcmd, m_options);
    case PTR_BCS_PDF417: return std::make_unique<printerkit::CPtrBarcodePDF>(&m_property, &m_rcmd, m_options);
    case PTR_BCS_MAXICODE:
    case PTR_BCS_MAXICODE_MODE3:
    case PTR_BCS_MAXICODE_MODE45:
    case PTR_BCS_MAXICODE_MODE6:
        return std::make_unique<printerkit::CPtrBarcodeMAXI>(&m_property, &m_rcmd, m_options);
    case PTR_BCS_QRCODE_MODEL1:
    case PTR_BCS_QRCODE_MODEL2: return std::make_unique<printerkit::CPtrBarcodeQR>(&m_property, &m_rcmd, m_options);
    default: break;
    }
    // What is left are the linear symbologies, whose builder depends on the station's horizontal
    // resolution: 360 and up, 180 to 359, and below 180. A 203 dpi station gets CPtrBarcode.
    const LONG dpi = Property(stid::DpiX, stationIndex);
    if (dpi >= 360) return std::make_unique<printerkit::CPtrBarcode360>(&m_property, &m_rcmd, m_options);
    if (dpi >= 180) return std::make_unique<printerkit::CPtrBarcode>(&m_property, &m_rcmd, m_options);
    return std::make_unique<printerkit::CPtrBarcode80>(&m_property, &m_rcmd, m_options);
}

// Adds the limits of this family before the common method stores the picture: numbers 1 to 20, a
// station able to print bitmaps, and StationSide 1.
LONG CPtrY8kCtl::SetBitmap(LONG number, LONG station, const std::string& fileName, LONG width, LONG alignment,
                           LONG* ext)
{
    *ext = 0;
    if (number < 1 || number > 20) return fail(ext, OPOS_E_ILLEGAL, badArgument(1));
    if (const LONG r = CheckStationArgument(station, PTR_S_RECEIPT_SLIP, ext); r != OPOS_SUCCESS) {
        // The station is the second argument of this call, so whichever argument number the check
        // put into the error becomes 2.
        if (*ext >= OPOS_EX_BAD_ARGUMENT && *ext < OPOS_EX_BAD_ARGUMENT + 10) *ext = badArgument(2);
        return r;
    }
    const LONG i = CPtrMisc::StationToIndex(station);
    if (Property(stid::CapBitmap, i) == 0) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    if (Property(stid::StationSide, i) != 1) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    return CPtrCommonCtl::SetBitmap(number, station, fileName, width, alignment, ext);
}

CPtrY8kMltCtl::~CPtrY8kMltCtl() = default;

// Goes directly to the common method, so the number range, the capability and the side test of
// CPtrY8kCtl::SetBitmap do not apply here.
LONG CPtrY8kMltCtl::SetBitmap(LONG number, LONG station, const std::string& fileName, LONG width, LONG alignment,
                              LONG* ext)
{
    return CPtrCommonCtl::SetBitmap(number, station, fileName, width, alignment, ext);
}

// ---- the second generation

CPtrY8k2Ctl::~CPtrY8k2Ctl() = default;

// Works in a fixed order after the first generation's part: paper values by paper type, then the
// device's custom values, then the station values, and last the font and the endorsement unit.
void CPtrY8k2Ctl::OnInitClassDone()
{
    CPtrY8kCtl::OnInitClassDone();
    if (!m_property) return;
    const LONG option = OptionValue(setupoption::PaperType);
    // An absent option counts as single-colour paper, type 0. Any other number leaves the paper
    // values as they were loaded.
    if (option == -1 || option == 0 || option == 1) {
        const int type = option == 1 ? 1 : 0;
        for (const PaperValue& v : kPaperValues)
            SetProperty(v.id, Generation() == 3 ? v.third[type] : v.second[type], 0);
        const LONG mode = Property(stid::PaperMode, 0);
        // Changes the two-colour bit and keeps the others: 0x05 becomes 0x07 for two-colour paper,
        // and 0x07 goes back to 0x05 for single-colour.
        SetProperty(stid::PaperMode, type == 1 ? mode | kTwoColourPaper : mode & ~kTwoColourPaper, 0);
    }
    m_property->ReloadCustomValues(DeviceName());
    m_property->RefreshStationValues();
    // The multilingual font named in the options, and the endorsement unit as installed.
    if (Property(pid::MultilingualFont) == 1 && m_options) {
        std::u16string font;
        if (m_options->GetOptionString(kOptionMultilingualFont, font) == 0) {
            SetProperty(pid::SingleByteMultilingual, 0);
            // The option is wide text while the font names are compared as narrow strings, hence
            // the conversion.
            m_property->ReplaceMultiByteCodePage(fontCodePage(plat::encode(CP_ACP, font)));
        }
    }
    // Where the unit is selectable, an absent option means one side. VerifyDevice later puts the
    // printer's own answer in place of this setting if it can be read.
    if (Property(stid::EndorsementSelectable, kSlip) == 1)
        SetBothSidesPrint(OptionValue(kOptionEndorsement) == 1);
}

// Follows the pattern of AdjustMemorySwitch1: read, write if needed, and in group Ptrs_E read back
// after a failed write before giving up.
LONG CPtrY8k2Ctl::AdjustPaperType(bool* restarted, LONG* ext)
{
    *restarted = false;
    LONG type = -1;
    LONG r = CheckCustomValue116(&type, ext);
    if (r != OPOS_SUCCESS) return r;
    const LONG applied = WritePaperType(type, ext);
    if (applied == OPOS_SUCCESS) {
        *restarted = *ext != 0;
        return OPOS_SUCCESS;
    }
    if (!Setup().IsGroup(u"Ptrs_E")) return applied;
    const LONG writeExt = *ext;
    if ((r = WaitForPrinterReady(kRestartWaitMs, ext)) != OPOS_SUCCESS) return r;
    if ((r = CheckCustomValue116(&type, ext)) != OPOS_SUCCESS) return r;
    const LONG option = OptionValue(setupoption::PaperType);
    // Option values other than -1, 0 and 1 keep what the printer has.
    if ((option == -1 || option == 0 || option == 1) && type != std::max<LONG>(option, 0))
        return fail(ext, applied, writeExt);
    *restarted = true;
    return OPOS_SUCCESS;
}

// Answers 1 or 0 for the paper type. If bit 0x200 of the receipt's Paper value is clear, the
// printer is not asked and the answer stays -1 with success.
LONG CPtrY8k2Ctl::CheckCustomValue116(LONG* answer, LONG* ext)
{
    *answer = -1;
    *ext = 0;
    if (!(Property(stid::Paper, 0) & 0x200)) return OPOS_SUCCESS;
    DeviceSetup setup = Setup();
    CStringEx request = setup.Command(cmd::SelectPrinter);
    request.Append(setup.Command(cmd::CustomValueRequest, 0, -1));
    CStringEx reply;
    const LONG r = setup.Query(request, kQueryRecord, CPtrIO::KindHeader, Exclusive::No, DeviceSetup::Buffer::Header,
                               reply, ext);
    if (r != OPOS_SUCCESS) return r;
    // At least 10 bytes are needed, which also keeps the index below in range.
    if (reply.size() <= 9) return fail(ext, OPOS_E_ILLEGAL, 0);
    // The fifth switch character, the one command 117 writes.
    *answer = reply[6] != '0' ? 1 : 0;
    return OPOS_SUCCESS;
}

LONG CPtrY8k2Ctl::WritePaperType(LONG currentType, LONG* ext)
{
    *ext = 0;
    if (!(Property(stid::Paper, 0) & 0x200) || !m_io) return OPOS_SUCCESS;
    const LONG option = OptionValue(setupoption::PaperType);
    LONG wanted = currentType;
    // Options -1 and 0 ask for type 0, option 1 for type 1. With option 1 and a printer at 0, the
    // value 1 is sent and ext comes back as 1; a printer already at 1 is left alone.
    if (option == -1 || option == 0 || option == 1) {
        wanted = option == 1 ? 1 : 0;
        if (wanted == currentType) return OPOS_SUCCESS;
    }
    DeviceSetup setup = Setup();
    CStringEx b = setup.Command(cmd::SelectPrinter);
    b.Append(setup.Command(cmd::CustomValueSet, 0, wanted));
    m_io->PrepareReply(kExclusiveOn, 0);
    LONG r = setup.SendRestarting(b, kSwitchWriteRecord, ext);
    if (r == OPOS_SUCCESS) r = WaitForPrinterReady(kRestartWaitMs, ext);
    m_io->PrepareReply(kExclusiveOff, 0);
    if (r != OPOS_SUCCESS) return r;
    *ext = 1;
    return OPOS_SUCCESS;
}

void CPtrY8k2Ctl::SetBothSidesPrint(bool both) { ApplyBothSidesPrint(both); }

// Unlike the first generation, this one goes on when the both-sides number is unreadable. The
// result returned at the end is that of reading kBit5.
LONG CPtrY8k2Ctl::VerifyDevice(LONG* model, LONG* ext)
{
    *model = -1;
    *ext = 0;
    if (Property(pid::InfoKind) == 0) return OPOS_SUCCESS;
    if (const LONG r = VerifyIdentity(model, ext); r != OPOS_SUCCESS) return r;
    CPtrBaseInfo* info = PrinterInfo();
    // An unreadable number 6 only leaves the capability as it is.
    LONG both = 0;
    if (info->GetInfoNumber(kInfoBothSides, &both) == OPOS_SUCCESS) SetBothSidesPrint(both != 0);
    LONG reverse = 0;
    const LONG reverseRead = info->GetInfoNumber(CPtrY8k2Info::kBit5, &reverse);
    if (reverseRead == OPOS_SUCCESS) {
        // The slip's values hold for the form on either face: the feed-mode switch reads them on
        // the face in force when it is asked.
        const LONG side = Property(stid::SlpPrintSide, kSlip);
        // SlpPrintSide is switched for the moment so that SetProperty writes the values under each
        // face; the side in force is put back after the loop. A nonzero number gives Paper 0x60, a
        // zero gives 0x20, and SetSlipFullMode refuses the latter because it wants a bit of 0xC0
        // as well.
        for (const LONG face : {2L, 1L}) {
            m_property->SetPropertyNumber(stid::SlpPrintSide, face, kSlip, 1);
            SetProperty(stid::Paper, reverse == 0 ? 0x20 : 0x60, kSlip);
            SetProperty(stid::ValidationPrintLen, reverse == 0 ? 0 : 93, kSlip);
        }
        m_property->SetPropertyNumber(stid::SlpPrintSide, side, kSlip, 1);
    }
    // Runs even if reading kBit5 failed, so the character set is in place although the call then
    // returns that error.
    if (Property(pid::ReapplyCharacterSet) != 0)
        m_property->ApplyExtendedFontCharacterSet();
    else
        ApplyDefaultCharacterSet();
    return reverseRead;
}

LONG CPtrY8k2Ctl::SetupDevice(LONG* ext)
{
    const LONG r = SendY8kSetupSequence(Setup(), PrinterInfo(), m_rcmd, Generation() == 3, ext);
    if (r != OPOS_SUCCESS) return r;
    // Reached only after the whole sequence succeeded; a failed setup leaves the state unmarked.
    if (m_state) {
        m_state->SetState(5, 0);
        m_state->EnableInitialized();
    }
    return OPOS_SUCCESS;
}

LONG CPtrY8k2Ctl::DirectIO(LONG command, LONG* data, BSTR* text, LONG* ext)
{
    // The two commands of this generation; every other number goes on to the first generation.
    switch (command) {
    case 170: *ext = 0; return GetSlipCapabilityBits(data, ext);
    case 900: *ext = 0; return SetSlipEmphasis(*data, ext);
    default: return CPtrY8kCtl::DirectIO(command, data, text, ext);
    }
}

// Bit 0x1 reports kBit5 and bit 0x2 reports kBit5Copy, so a printer with both gives 3. A failed
// reading of the first fails the call, while a failed reading of the second just leaves its bit
// clear.
LONG CPtrY8k2Ctl::GetSlipCapabilityBits(LONG* data, LONG* ext)
{
    *ext = 0;
    if (const LONG r = CheckState(kClaimedEnabled); r != OPOS_SUCCESS) return r;
    *data = 0;
    CPtrBaseInfo* info = PrinterInfo();
    if (!info) return OPOS_E_ILLEGAL;
    LONG value = 0;
    if (const LONG r = info->GetInfoNumber(CPtrY8k2Info::kBit5, &value); r != OPOS_SUCCESS) return r;
    if (value != 0) *data |= 0x1;
    if (info->GetInfoNumber(CPtrY8k2Info::kBit5Copy, &value) == OPOS_SUCCESS && value != 0) *data |= 0x2;
    return OPOS_SUCCESS;
}

LONG CPtrY8k2Ctl::SetSlipEmphasis(LONG value, LONG* ext)
{
    *ext = 0;
    if (const LONG r = CheckState(kClaimedEnabled); r != OPOS_SUCCESS) return r;
    CPtrBaseInfo* info = PrinterInfo();
    if (!info) return OPOS_E_ILLEGAL;
    LONG offered = 0;
    if (const LONG r = info->GetInfoNumber(CPtrY8k2Info::kBit5Copy, &offered); r != OPOS_SUCCESS) return r;
    // The capability is tested before the value, so a printer that lacks it answers
    // OPOS_EX_NOT_SUPPORTED even for a value out of range. Nothing is sent here; the value is kept
    // as a property.
    if (offered == 0) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED);
    if (value != 0 && value != 1) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    SetProperty(slipid::SlipEmphasis, value, kSlip);
    return OPOS_SUCCESS;
}

LONG CPtrY8k2Ctl::SetSlipFullMode(LONG* data, BSTR*, LONG* ext)
{
    *ext = 0;
    if (const LONG r = CheckState(kClaimedEnabled); r != OPOS_SUCCESS) return r;
    if (*data != 0 && *data != 1) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    const LONG bits = Property(stid::Paper, kSlip);
    if (!(bits & 0x20) || !(bits & 0xC0)) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED);
    // The mode may change only while nothing is open on the slip: no rotation, transaction or page
    // mode, and items 36 and 37 clear.
    const bool pending = SlipItem(37) || SlipItem(36) ||
        (m_rotate[kSlip] && m_rotate[kSlip]->GetRotation() != PtrRotation::Normal) ||
        (m_transaction[kSlip] && m_transaction[kSlip]->IsInTransaction()) ||
        (m_pageMode[kSlip] && m_pageMode[kSlip]->IsPageMode());
    if (pending) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    // The argument is the inverse of the property: data 0 turns full slip on, data 1 turns it off.
    SetProperty(stid::CapSlpFullslip, *data == 0 ? 1 : 0, kSlip);
    if (m_state) m_state->ChangeSlipState();
    return OPOS_SUCCESS;
}

// Full slip needs no preparation. In the other mode the slip is selected and released before the
// insertion.
LONG CPtrY8k2Ctl::PrepareInsertion(LONG* ext)
{
    *ext = 0;
    if (Property(stid::CapSlpFullslip, kSlip) != 0) return OPOS_SUCCESS;
    CStringEx bytes = m_rcmd->GetCommand(cmd::SelectPrinter, kSlip);
    bytes.Append(m_rcmd->GetCommand(cmd::ReleaseSlip, kSlip));
    return m_io->OutputCommand(bytes, kReleasePaperRecord, ext);
}

// The common entry test of the four insertion and removal calls. Success lets the caller go on,
// kSlipNothingToDo makes it answer success without acting, and anything else is returned as the
// refusal.
LONG CPtrY8k2Ctl::SlipGates(Gate gate, LONG timeout, LONG* ext)
{
    *ext = 0;
    const bool begin = gate == Gate::BeginInsertion || gate == Gate::BeginRemoval;
    if (Property(pid::CapSlpPresent, kSlip) == 0) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_STATION);
    if (begin && timeout < -1) return fail(ext, OPOS_E_ILLEGAL, badArgument(1));
    if (IsSharedJournalBusy()) return fail(ext, OPOS_E_BUSY, 0);
    if (!(Property(pid::StatusRequests) & 0x01)) return kSlipNothingToDo;
    if (Property(PIDX_State) != OPOS_S_IDLE) return fail(ext, OPOS_E_BUSY, 0);
    // A removal already under way skips the remaining tests, so the caller can go on waiting.
    if (gate == Gate::BeginRemoval && Property(stid::SlipRemovalWait, kSlip) != 0) return OPOS_SUCCESS;
    if (const LONG r = m_state->CheckError(ext); r != OPOS_SUCCESS) return r;
    // Ending a removal is refused only when the printer does not reply. Other conditions are let
    // through, and conditionExt keeps their code out of ext.
    if (gate == Gate::EndRemoval) {
        LONG conditionExt = 0;
        if (m_state->CheckCondition(kRemovalCondition, 0, 0, 0, &conditionExt) == OPOS_E_ILLEGAL &&
            conditionExt == OPOS_EX_NO_REPLY)
            return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY);
    } else if (const LONG r = m_state->CheckCondition(SlipGateCondition(), 0, 0, 0, ext); r != OPOS_SUCCESS) {
        return r;
    }
    // Item 33 refuses in either mode. SlipSideToFeed counts only outside full slip, and item 35
    // only in full slip and only for the two insertion calls.
    const bool full = Property(stid::CapSlpFullslip, kSlip) == 1;
    const bool insertion = gate == Gate::BeginInsertion || gate == Gate::EndInsertion;
    // A validation form printed and not yet taken out keeps its mark.
    if ((!full && Property(stid::SlipSideToFeed, kSlip) != 0) || SlipItem(33) ||
        (insertion && full && SlipItem(35)))
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    return OPOS_SUCCESS;
}

LONG CPtrY8k2Ctl::SlipGateCondition() { return kAnyCondition; }

LONG CPtrY8k2Ctl::BeginInsertion(LONG timeout, LONG* ext)
{
    // kSlipNothingToDo is an internal answer and must not reach the application, so it is turned
    // into success here.
    if (const LONG r = SlipGates(Gate::BeginInsertion, timeout, ext); r != OPOS_SUCCESS)
        return r == kSlipNothingToDo ? OPOS_SUCCESS : r;
    return CPtrY8kCtl::BeginInsertion(timeout, ext);
}

LONG CPtrY8k2Ctl::EndInsertion(LONG* ext)
{
    if (const LONG r = SlipGates(Gate::EndInsertion, 0, ext); r != OPOS_SUCCESS)
        return r == kSlipNothingToDo ? OPOS_SUCCESS : r;
    return CPtrY8kCtl::EndInsertion(ext);
}

LONG CPtrY8k2Ctl::EndRemoval(LONG* ext)
{
    if (const LONG r = SlipGates(Gate::EndRemoval, 0, ext); r != OPOS_SUCCESS)
        return r == kSlipNothingToDo ? OPOS_SUCCESS : r;
    return CPtrCommonCtl::EndRemoval(ext);
}

LONG CPtrY8k2Ctl::BeginRemoval(LONG timeout, LONG* ext)
{
    if (const LONG r = SlipGates(Gate::BeginRemoval, timeout, ext); r != OPOS_SUCCESS)
        return r == kSlipNothingToDo ? OPOS_SUCCESS : r;
    // The gates have already done the error and condition tests, so the feed-out is repeated here
    // without going through the first generation's method.
    if (Property(stid::SlipRemovalWait, kSlip) == 0) {
        if (SlipItem(14)) return fail(ext, OPOS_E_EXTENDED, OPOS_EPTR_SLP_EMPTY);
        if (!SlipItem(21)) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
        SetProperty(stid::SlipSideToFeed, 0, kSlip);
        if (const LONG r = FeedOutSlip(ext); r != OPOS_SUCCESS) return r;
    }
    return WaitForRemoval(timeout, ext);
}

LONG CPtrY8k2Ctl::PrintBarCode(LONG station, const std::string& data, LONG symbology, LONG height, LONG width,
                               LONG alignment, LONG textPosition, LONG* ext)
{
    // Outside full slip, height and text line together may reach 90. With text, 81 just fits (81 +
    // 9 = 90) and 82 is refused; without text the bars alone may be 90 high.
    if (station == PTR_S_SLIP && Property(stid::CapSlpFullslip, kSlip) == 0 &&
        height + (textPosition != kTextNone ? kHriHeight : 0) > kValidationHeightLimit)
        return fail(ext, OPOS_E_ILLEGAL, badArgument(4));
    return CPtrY8kCtl::PrintBarCode(station, data, symbology, height, width, alignment, textPosition, ext);
}

CPtrY8k2MltCtl::~CPtrY8k2MltCtl() = default;

// As in the first generation's counterpart, the extra tests of CPtrY8kCtl::SetBitmap are passed
// over.
LONG CPtrY8k2MltCtl::SetBitmap(LONG number, LONG station, const std::string& fileName, LONG width, LONG alignment,
                               LONG* ext)
{
    return CPtrCommonCtl::SetBitmap(number, station, fileName, width, alignment, ext);
}

// ---- the third generation

CPtrY8k3Ctl::~CPtrY8k3Ctl()
{
    // OnExitClassStart sets the pointer to null after its release, so the shared information is
    // given back once even if both run.
    if (m_qvInfo) devcore::ReleaseSharedInfo(DeviceName());
    m_qvInfo = nullptr;
}

// The shared information is acquired even if the base part failed, and its absence outweighs the
// base result. The null test keeps a repeated call from acquiring it twice.
LONG CPtrY8k3Ctl::InitClass(const std::u16string& deviceKey, LONG* ext)
{
    const LONG r = CPtrY8k2Ctl::InitClass(deviceKey, ext);
    if (!m_qvInfo) m_qvInfo = devcore::AcquireSharedInfo(DeviceName());
    if (!m_qvInfo) return OPOS_E_ILLEGAL;
    return r;
}

void CPtrY8k3Ctl::OnExitClassStart()
{
    if (m_qvInfo) devcore::ReleaseSharedInfo(DeviceName());
    m_qvInfo = nullptr;
    CPtrY8k2Ctl::OnExitClassStart();
}

LONG CPtrY8k3Ctl::Claim(LONG timeout, LONG* ext)
{
    const LONG r = CPtrY8k2Ctl::Claim(timeout, ext);
    // Set only after a successful claim; a failed one leaves the shared flag as it was.
    if (r == OPOS_SUCCESS && m_qvInfo) devcore::SetSharedFlag(m_qvInfo, 1, 1);
    return r;
}

LONG CPtrY8k3Ctl::Release(LONG* ext)
{
    // ClearOutput reads this flag. It holds just for the base call, so a clear made during the
    // release is not refused as busy.
    m_releasing = true;
    const LONG r = CPtrY8k2Ctl::Release(ext);
    m_releasing = false;
    // The flag is cleared whatever the release returned.
    if (m_qvInfo) devcore::SetSharedFlag(m_qvInfo, 1, 0);
    return r;
}

LONG CPtrY8k3Ctl::ClearOutput(LONG* ext)
{
    *ext = 0;
    // Release clears whatever the journal share does.
    if (!m_releasing && IsSharedJournalBusy()) return OPOS_E_BUSY;
    return ClearAllOutput(ext);
}

// Drops the waiting output and then clears the printer's buffer. A failure of the second step is
// ignored, so the result is success either way.
LONG CPtrY8k3Ctl::ClearAllOutput(LONG* ext)
{
    *ext = 0;
    DropPendingOutput();
    LONG ignored = 0;
    ClearPrinterBuffer(&ignored);
    return OPOS_SUCCESS;
}

// The confirmation time applies to group Ptrs_U only. Success puts 1 into ext, so a caller that
// needs another meaning must set ext again after the wait.
LONG CPtrY8k3Ctl::WaitForPrinterReady(DWORD timeoutMs, LONG* ext)
{
    DeviceSetup setup = Setup();
    DeviceSetup::RestartWaitForm form;
    form.confirmMs = setup.IsGroup(u"Ptrs_U") ? kConfirmMs : 0;
    form.item6EndsWaitFor5 = true;
    form.item5ForGroupS = false;
    LONG ready = 0;
    const LONG r = setup.WaitForPrinterReady(timeoutMs, SetupRoad::Claim, form, &ready, ext);
    if (r == OPOS_SUCCESS) *ext = 1;
    return r;
}

CPtrY8k3MltCtl::~CPtrY8k3MltCtl() = default;

// Here too the picture goes directly to the common method.
LONG CPtrY8k3MltCtl::SetBitmap(LONG number, LONG station, const std::string& fileName, LONG width, LONG alignment,
                               LONG* ext)
{
    return CPtrCommonCtl::SetBitmap(number, station, fileName, width, alignment, ext);
}

}   // namespace posprinter
