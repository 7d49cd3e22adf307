/*
 * Drives a mobile receipt printer over the common control: command bytes are built here, handed to
 * the port part m_io together with a record, and answered requests are waited for. At the claim
 * the printer is initialised, its memory switch written and its identity checked; SetupDevice then
 * sends the kept paper layout again. MarkFeed and DirectIO serve the application afterwards.
 * MobileControlForm chooses the optional parts, and what it leaves out of MarkFeed and DirectIO
 * goes to the base class. The return value is the result code, while ext carries the extended
 * code.
 */
#include "posprinter2/models/mobile/common/CPtrMobileCtl.h"

#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "posprinter2/models/shared/CPtrMobilePreparationParts.h"
#include "posprinter2/models/shared/MultilingualLeaf.h"
#include "posprinter2/output/PtrCommandIds.h"
#include "posshared/Refusal.h"
#include "printerkit/mobile/BatteryExchange.h"
#include "printerkit/compact/CompactCommands.h"
#include "printerkit/mobile/MobileLayout.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/DeviceSetup.h"
#include "printerkit/parts/PortExclusive.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace posprinter2 {

using namespace plat::opos;
using printerkit::CStringEx;
using printerkit::PTR_DATA_INFO;

namespace {

// Station arguments: the restart wait asks its state items with kDevice, while commands and
// station properties here take kReceipt.
constexpr LONG kDevice = -1, kReceipt = 0;

// Bits of pid::StatusRequests: the first makes the initialisation wait for the printer's status,
// the second adds the GsParenB command to it.
constexpr LONG kStatusBack = 0x1, kStatusGsParenB = 0x1000;
constexpr LONG kLayoutSet = 0x01;
constexpr LONG kOptionPaperIndex = 5;
// 0x4002A with and without the paper tab: the printer's switches and settings asked at enabling.
constexpr LONG kSettingsWithTab = 17, kSettingsPlain = 16;

// The family builder's own command ids.
constexpr LONG kCmdLayoutRequest = 10011, kCmdMarkPosition = 10012;

// Reply exchanges of the port part.
constexpr LONG kReplyNone = 0, kReplyHeader = 6;
using printerkit::kExclusiveOn, printerkit::kExclusiveOff;
// One limit for the status after the initialisation, the mark position and the layout request.
constexpr DWORD kReplyWaitMs = 5000;

constexpr PTR_DATA_INFO kInitialiseRecord{-1, -2, 1, 520, -1, 0, 80, 0};
constexpr PTR_DATA_INFO kDirectRequestRecord{-2, -2, 1, 8, -1, 0, 848, 0};
constexpr PTR_DATA_INFO kResetWriteRecord{-1, -2, 1, 520, -1, 0, 784, 0};
// The same layout bytes go out with two records: this one when set-up repeats the kept layout,
// kLayoutSettingRecord when DirectIO 700 sets a new one.
constexpr PTR_DATA_INFO kSettingRecord{-2, -2, 1, 520, -1, 0, 800, 0};
constexpr PTR_DATA_INFO kLayoutSettingRecord{-2, -2, 1, 520, -1, 0, 784, 0};
// Shared by the three ways a mark feed leaves: in a transaction, as an asynchronous job or as a
// direct write.
constexpr PTR_DATA_INFO kPrintDataRecord{0, -2, 1, 0x20000006, -1, 0, 801, 0};
constexpr PTR_DATA_INFO kMarkCheckRecord{0, -2, 1, 8, -1, 0, 848, 0};

// The zeros in front of the initialisation, for a command the printer is still receiving.
constexpr size_t kInitialZeros = 64;
// GS P 203 203: the motion units of the 203 dpi head.
constexpr BYTE kMotionUnits = 203;
// ESC ( A 4 0 '0' pattern 1 10, the patterns '0' to ':'.
constexpr BYTE kBuzzerHead[] = {0x1B, 0x28, 0x41, 0x04, 0x00, 0x30};
constexpr BYTE kBuzzerTail[] = {0x01, 0x0A};
// 0x30 to 0x3A, eleven patterns; the caller passes the character code, so 0 to 10 are refused.
constexpr LONG kFirstPattern = '0', kLastPattern = ':';
// The mark position's third byte: the next top of form cannot be fed to.
constexpr size_t kMarkStateByte = 3;
constexpr BYTE kNextFormBlocked = 0x02;

// The restart wait: first for the printer to go (state items 4, 7, 8), then for it to be back.
constexpr DWORD kRestartPollMs = 500, kRestartGoneLimitMs = 5000;

using posshared::fail;

}   // namespace

// The form is copied into the control, so the caller's may be a temporary.
CPtrMobileCtl::CPtrMobileCtl(CSoBase* owner, CCommonProperty* baseProperty, ::COposEvent* events,
                             const MobileControlForm& form)
    : CPtrCommonCtl(owner, baseProperty, events), m_form(form)
{
}

// False also when GroupID cannot be read, which gives such a device the shorter restart wait of
// 10000 ms.
bool CPtrMobileCtl::IsGroupW() const
{
    std::string group;
    return DeviceString("GroupID", group) && group == "Ptrs_W";
}

// ---- the claim's steps

LONG CPtrMobileCtl::InitializeDevice(LONG* ext)
{
    *ext = 0;
    if (!m_io || !m_rcmd || !m_state) return OPOS_E_ILLEGAL;
    const LONG status = Property(pid::StatusRequests);
    CStringEx b;
    b.resize(kInitialZeros, 0);
    b.Append(m_rcmd->GetCommand(cmd::SelectPrinter, kReceipt));
    b.Append(m_rcmd->GetCommand(cmd::Recover, kReceipt));
    // Sent only while state item 6 reads 1; otherwise the write goes on without the initialise
    // command.
    if (m_state->IsState(6, 0) == 1) b.Append(m_rcmd->GetCommand(cmd::Initialise, kReceipt));
    if (m_form.multiFontCommand) b.Append(m_rcmd->GetCommand(cmd::CharacterEncoding, kReceipt, 1));
    // The settings follow the recover and initialise commands in the buffer, so that a reset by
    // those cannot undo them.
    if (m_form.motionUnits) printerkit::compact::AppendMotionUnits(b, kMotionUnits);
    if (status & kStatusGsParenB) b.Append(m_rcmd->GetCommand(cmd::GsParenB, kReceipt));
    b.Append(m_rcmd->GetCommand(m_state->IsOfflineExecution() == 1 ? cmd::AsbEnableAll : cmd::AsbEnable, kReceipt));
    // All commands so far go out as one write, so no other output can fall between the reset and
    // its settings.
    if (const LONG r = m_io->OutputCommand(b, kInitialiseRecord, ext); r != OPOS_SUCCESS) return r;
    // Without the status bit nothing is awaited and the claim goes on at once; with it, 5000 ms
    // without the active signal ends the claim step as no reply.
    if ((status & kStatusBack) && WaitForSingleObject(m_state->GetActiveHandle(), kReplyWaitMs) != WAIT_OBJECT_0)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY);
    if (const LONG r = SyncNVImageList(ext); r != OPOS_SUCCESS) return r;
    std::string serial;
    // A serial number that cannot be read is no failure: the file is not loaded, and m_deviceInfo
    // is applied further down as it stands.
    if (ReadSerialNumber(&serial) == 1) LoadDeviceInfoFile(serial);
    CStringEx reply;
    // Only the result matters here and the reply bytes are dropped; a failure ends the step before
    // the device information is applied and the bitmaps are sent.
    if (const LONG r = RequestBattery(printerkit::mobile::BatteryHandling::Applied, &reply, ext); r != OPOS_SUCCESS) return r;
    ApplyDeviceInfo(m_deviceInfo);
    return SendRegisteredBitmaps(kReceipt, ext);
}

// Serves both the claim and GetBatteryStatus, which differ in the handling they pass.
LONG CPtrMobileCtl::RequestBattery(printerkit::mobile::BatteryHandling handling, CStringEx* reply, LONG* ext)
{
    *ext = 0;
    reply->clear();
    if (!m_io || !m_state) return OPOS_E_ILLEGAL;
    return printerkit::mobile::ExchangeBattery(*m_io, m_state, handling, reply, ext);
}

LONG CPtrMobileCtl::EnableMemorySwitch1(LONG* ext)
{
    *ext = 0;
    // With the property at 0 there is nothing to write: no restart, no wait, and success.
    if (Property(pid::MemorySwitch) == 0) return OPOS_SUCCESS;
    if (!m_io || !m_rcmd) return OPOS_E_ILLEGAL;
    CStringEx b = m_rcmd->GetCommand(cmd::SelectPrinter, kReceipt);
    b.Append(m_rcmd->GetCommand(cmd::MemorySwitchSet2, kReceipt));
    // The port is held from before the write until the restart is over, so that other output does
    // not reach a printer that is going down.
    m_io->PrepareReply(kExclusiveOn, 0);
    // The printer restarts as soon as it takes the write, often before the send is reported.
    LONG r = ClaimSetup().SendRestarting(b, kResetWriteRecord, ext);
    if (r == OPOS_SUCCESS) r = WaitPrinterRestart(IsGroupW() ? kRestartWaitGroupWMs : kRestartWaitMs, ext);
    // The connection went with the restart: the port holds its output until it is resumed.
    constexpr LONG kPortResume = 4;
    if (r == OPOS_SUCCESS) m_io->SetPortProperty(kPortResume, 0);
    // Reached after a failed send or wait too, so the port never stays held.
    m_io->PrepareReply(kExclusiveOff, 0);
    return r;
}

LONG CPtrMobileCtl::WaitPrinterRestart(DWORD timeoutMs, LONG* ext)
{
    *ext = 0;
    // Item 6 once switch 8 is checked, but item 5 for "Ptrs_W" and when the group cannot be read.
    std::string group;
    const bool read = DeviceString("GroupID", group);
    const LONG ready = read && group != "Ptrs_W" && Property(pid::MemorySwitch) != 0 ? 6 : 5;
    const std::uint64_t start = plat::clock().nowMs();
    const auto elapsed = [&] { return plat::clock().nowMs() - start; };
    const auto stateIs = [&](LONG item) { return m_state && m_state->IsState(item, kDevice) == 1; };
    // Half the timeout, but 5000 ms at most: 10000 and 30000 both give 5000, while 6000 would give
    // 3000. Running out is no failure, since a short restart can pass unseen between two polls.
    const std::uint64_t goneLimit = std::min<std::uint64_t>(timeoutMs / 2, kRestartGoneLimitMs);
    while (elapsed() < goneLimit && !stateIs(4) && !stateIs(7) && !stateIs(8)) Pause(kRestartPollMs);
    for (;;) {
        // Counted from the same start as the first phase, so the limit covers both. The time is
        // tested before the state: a printer found ready only after the limit is still refused.
        if (elapsed() >= timeoutMs) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
        // A wait for item 5 also ends on item 6, but a wait for item 6 does not accept item 5.
        if (stateIs(ready) || (ready == 5 && stateIs(6))) break;
        Pause(kRestartPollMs);
    }
    *ext = 1;
    return OPOS_SUCCESS;
}

LONG CPtrMobileCtl::ReadMemorySwitch8(LONG* index, LONG* ext)
{
    *index = -1;
    *ext = 0;
    if (!m_io || !m_rcmd) return OPOS_E_ILLEGAL;
    printerkit::DeviceSetup setup = ClaimSetup();
    // The index is already -1 here, so a caller sees no stale value after an early refusal.
    return mobile::ReadPaperWidthSwitch(setup, *m_io, mobile::PaperWidthSwitchForm::A,
                                        mobile::ShortPrinterIdReply::Refused, mobile::SwitchAsked::Always, index, ext);
}

LONG CPtrMobileCtl::VerifyDevice(LONG* otherModel, LONG* ext)
{
    if (const LONG r = CPtrCommonCtl::VerifyDevice(otherModel, ext); r != OPOS_SUCCESS) return r;
    // Runs only after the common check has succeeded; the virtual call lets a derived family put
    // its own check in place.
    VerifyFamilyDevice();
    return OPOS_SUCCESS;
}

void CPtrMobileCtl::VerifyFamilyDevice() { mobile::ApplyCutterFromInfo({m_property, m_info, m_options}); }

LONG CPtrMobileCtl::SetupDevice(LONG* ext)
{
    if (const LONG r = CPtrCommonCtl::SetupDevice(ext); r != OPOS_SUCCESS) return r;
    // Sent after the common set-up, so that its commands come first and the layout holds
    // afterwards.
    return m_form.paperLayout ? SendKeptPaperLayout(ext) : OPOS_SUCCESS;
}

LONG CPtrMobileCtl::SendKeptPaperLayout(LONG* ext)
{
    *ext = 0;
    // Before the first DirectIO 700 there is no layout to repeat, which counts as success.
    if (!m_layout || !m_io) return OPOS_SUCCESS;
    return m_io->OutputCommand(mobile::PaperLayoutBytes(m_rcmd, *m_layout), kSettingRecord, ext);
}

LONG CPtrMobileCtl::ApplyDefaultOptions()
{
    CPtrCommonCtl::ApplyDefaultOptions();
    LONG paperIndex = -1, paperTab = 0;
    if (m_options) {
        m_options->GetOption(kOptionPaperIndex, &paperIndex);
        // A failed read and a value of -1 both mean no paper tab, which selects setting 16 instead
        // of 17.
        if (m_options->GetOption(stid::PaperLayoutSelectable, &paperTab) != OPOS_SUCCESS || paperTab == -1)
            paperTab = 0;
    }
    // A record index the station refuses (the option absent: -1) leaves the paper as it is.
    SetProperty(stid::LineWidthMax, paperIndex, kReceipt);
    SetProperty(stid::Paper, paperTab != 0 ? kSettingsWithTab : kSettingsPlain, kReceipt);
    return OPOS_SUCCESS;
}

// ---- mark feed

LONG CPtrMobileCtl::MarkFeed(LONG type, LONG* ext)
{
    if (!m_form.markFeed) return CPtrCommonCtl::MarkFeed(type, ext);
    *ext = 0;
    // Exactly one type at a time: 3, the sum of 1 and 2, is refused even when the capability has
    // both bits.
    if (type != 1 && type != 2 && type != 4 && type != 8) return fail(ext, OPOS_E_ILLEGAL, badArgument(1));
    if ((Property(PIDXPtr_CapRecMarkFeed, kReceipt) & type) == 0)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    if (!m_io || !m_rcmd) return OPOS_E_ILLEGAL;
    const CStringEx feed = m_rcmd->GetCommand(cmd::MarkFeed, kReceipt, type);
    // In a transaction or in asynchronous mode the feed is only queued, without the busy test and
    // the mark-position check below.
    if (m_transaction && m_transaction->IsInTransaction()) {
        m_transaction->AddData(feed, kPrintDataRecord);
        return OPOS_SUCCESS;
    }
    if (Property(PIDXPtr_AsyncMode)) {
        if (!m_async) return OPOS_E_ILLEGAL;
        m_async->AddJob(feed, kPrintDataRecord);
        return OPOS_SUCCESS;
    }
    if (type == 8) {
        CStringEx request = m_rcmd->GetCommand(cmd::SelectPrinter, kReceipt);
        request.Append(m_rcmd->GetCommand(kCmdMarkPosition, kReceipt));
        // Tested before the request is sent, so that the question does not go out in the middle of
        // other output.
        if (Property(PIDX_State) != OPOS_S_IDLE) return fail(ext, OPOS_E_BUSY, 0);
        LONG rc = 0;
        switch (SendAndAwait(request, kMarkCheckRecord, kReplyHeader, kReplyWaitMs, &rc, ext)) {
        case ReplyWait::Failed: return rc;
        case ReplyWait::TimedOut: return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY);
        case ReplyWait::Answered: break;
        }
        CStringEx counted, position, other;
        m_io->GetReplies(counted, position, other);
        m_io->PrepareReply(kReplyNone, 0);
        // Index 3 needs a reply of at least four bytes; a shorter one does not block the feed. A
        // state byte of 0x42 contains 0x02 and refuses it, 0x40 lets it through.
        if (position.size() > kMarkStateByte && (position[kMarkStateByte] & kNextFormBlocked))
            return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    }
    // The first busy test for types 1, 2 and 4; for type 8 a second one, as the state may have
    // changed during the wait.
    if (Property(PIDX_State) != OPOS_S_IDLE) return fail(ext, OPOS_E_BUSY, 0);
    return m_io->OutputCommand(feed, kPrintDataRecord, ext);
}

// ---- DirectIO

LONG CPtrMobileCtl::DirectIO(LONG command, LONG* data, BSTR* text, LONG* ext)
{
    *ext = 0;
    switch (command) {
    case 700:
        if (m_form.paperLayout) return SetPaperLayout(text ? *text : nullptr, ext);
        break;
    case 701:
        if (m_form.paperLayout) return GetPaperLayout(text, ext);
        break;
    // A null data becomes pattern 0, which SoundBuzzer refuses as lying below '0'.
    case 1000: return SoundBuzzer(data ? *data : 0, ext);
    case 1100:
        if (!data) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
        return GetBatteryStatus(data, ext);
    default: break;
    }
    return CPtrCommonCtl::DirectIO(command, data, text, ext);
}

LONG CPtrMobileCtl::SoundBuzzer(LONG pattern, LONG* ext)
{
    *ext = 0;
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    if (pattern < kFirstPattern || pattern > kLastPattern) return fail(ext, OPOS_E_EXTENDED, badArgument(2));
    if (!m_io) return OPOS_E_ILLEGAL;
    // Pattern '1' gives 1B 28 41 04 00 30 31 01 0A: the length 04 00 counts the four bytes from 30
    // on, so a longer tail would need a new length.
    CStringEx b(kBuzzerHead, static_cast<int>(sizeof kBuzzerHead));
    b.push_back(static_cast<BYTE>(pattern));
    b.insert(b.end(), std::begin(kBuzzerTail), std::end(kBuzzerTail));
    return m_io->OutputCommand(b, kDirectRequestRecord, ext);
}

LONG CPtrMobileCtl::GetBatteryStatus(LONG* bits, LONG* ext)
{
    *bits = 0;
    *ext = 0;
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    CStringEx reply;
    if (const LONG r = RequestBattery(printerkit::mobile::BatteryHandling::AskedOnly, &reply, ext); r != OPOS_SUCCESS) return r;
    LONG value = 0;
    // The bits stay 0 unless the reply can be read; BatteryMode 1 changes how it is read.
    if (!printerkit::mobile::BatteryStatusBits(reply, Property(pid::BatteryMode) == 1, &value))
        return fail(ext, OPOS_E_ILLEGAL, 0);
    *bits = value;
    return OPOS_SUCCESS;
}

// ---- the paper layout

LONG CPtrMobileCtl::SetPaperLayout(BSTR text, LONG* ext)
{
    *ext = 0;
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    const std::string list = text ? plat::encode(CP_ACP, plat::com::bstrView(text)) : std::string();
    printerkit::PaperLayoutInfo layout;
    // Exactly seven whole numbers, the lengths in the MapMode rounded up to 0.1 mm.
    if (!printerkit::mobile::ReadPaperLayoutList(list, Property(PIDXPtr_MapMode),
                                                 Property(stid::DpiX, kReceipt), false, &layout))
        return fail(ext, OPOS_E_ILLEGAL, badArgument(3));
    // Whether the printer has a cutter is part of the validation, which gets the layout by address
    // and so comes before the width and the bytes are derived from it.
    const bool cutter = Property(PIDXPtr_CapRecPapercut, kReceipt) != 0;
    if (const LONG r = printerkit::mobile::ValidateReceiptPaperLayout(
            &layout, printerkit::mobile::kF172ReceiptLayoutRules, cutter);
        r != OPOS_SUCCESS)
        return fail(ext, r, badArgument(3));
    if (m_pageMode && m_pageMode->IsPageMode()) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    layout.printWidth = printerkit::mobile::GetPrintWidthDots(layout.layoutType);
    if (!m_io) return OPOS_E_ILLEGAL;
    // Properties and the kept layout change only after this write succeeds, so a failed one leaves
    // the earlier layout in force for the next set-up.
    if (const LONG r = m_io->OutputCommand(mobile::PaperLayoutBytes(m_rcmd, layout), kLayoutSettingRecord, ext); r != OPOS_SUCCESS)
        return r;
    const LONG flags = Property(stid::PaperMode, kReceipt);
    // Only bit 0x01 changes: flags 0x05 become 0x04 for type '0', and 0x04 become 0x05 for another
    // type.
    SetProperty(stid::PaperMode, layout.layoutType == '0' ? flags & ~kLayoutSet : flags | kLayoutSet,
                kReceipt);
    SetProperty(stid::PaperLayoutCode, layout.layoutType, kReceipt);
    // A new record rather than a change of the kept one: a preparation sending the old one keeps it whole.
    m_layout = std::make_shared<const printerkit::PaperLayoutInfo>(layout);
    // Parts of another type are passed over; the control still keeps the layout for its own
    // set-up.
    if (auto* parts = dynamic_cast<CPtrMobilePreparationParts*>(m_preparationParts)) parts->SetPaperLayout(m_layout);
    return OPOS_SUCCESS;
}

LONG CPtrMobileCtl::GetPaperLayout(BSTR* text, LONG* ext)
{
    *ext = 0;
    if (const LONG rc = CheckState(kMustBeClaimed | kMustBeEnabled); rc != 0) return rc;
    if (!m_io || !m_rcmd) return OPOS_E_ILLEGAL;
    CStringEx request = m_rcmd->GetCommand(cmd::SelectPrinter, kReceipt);
    request.Append(m_rcmd->GetCommand(kCmdLayoutRequest, kReceipt, 0));
    if (Property(PIDX_State) != OPOS_S_IDLE) return fail(ext, OPOS_E_BUSY, 0);
    LONG rc = 0;
    switch (SendAndAwait(request, kDirectRequestRecord, kReplyHeader, kReplyWaitMs, &rc, ext)) {
    case ReplyWait::Failed: return rc;
    case ReplyWait::TimedOut: return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY);
    case ReplyWait::Answered: break;
    }
    CStringEx counted, reply, other;
    m_io->GetReplies(counted, reply, other);
    m_io->PrepareReply(kReplyNone, 0);
    printerkit::PaperLayoutInfo layout;
    bool inDots = false;
    // A reply that is no layout reply is no answer: the caller's text stays as it was.
    if (!printerkit::mobile::ParsePaperLayoutReply(reply, Property(PIDXPtr_MapMode),
                                                   Property(stid::DpiX, kReceipt), &layout, &inDots))
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY);
    // With a null text the printer is still asked and its reply checked, but nothing is returned.
    // Otherwise the old string is freed here and the caller owns the new one.
    if (text) {
        SysFreeString(*text);
        const std::u16string out = plat::decode(CP_ACP, printerkit::mobile::FormatPaperLayout(layout));
        *text = SysAllocString(out.c_str());
    }
    return OPOS_SUCCESS;
}

}   // namespace posprinter2
