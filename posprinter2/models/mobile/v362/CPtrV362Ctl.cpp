/*
 * Runs the claim, set-up, printing and mark feed of a receipt-only label printer: a request is
 * checked here, then goes to the common control or to the parts. Bytes come from the command
 * builder m_rcmd or a DeviceSetup and leave through the port part m_io, while m_state tells how
 * the printer reports. InitializeDevice turns the status reports on and loads the device
 * information; SetupDevice ends by reading the paper layout, and MarkFeed obeys the capability
 * held in the properties.
 */
#include "posprinter2/models/mobile/v362/CPtrV362Ctl.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posprinter2/models/mobile/v362/CPtrV362InstanceFactory.h"
#include "posprinter2/models/mobile/v362/CPtrV362StateRealtime.h"
#include "posprinter2/models/mobile/v362/V362Steps.h"
#include "posprinter2/output/PtrCommandIds.h"
#include "posshared/Refusal.h"
#include "printerkit/parts/DeviceSetup.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <new>

namespace pid = printerkit::pid;

namespace posprinter2 {

using namespace plat::opos;
using printerkit::CStringEx;
using printerkit::PTR_DATA_INFO;

namespace {

constexpr LONG kReceipt = 0;
// The first automatic status awaited: GS a's (0x1), or FS ( e's (0x100) with off-line execution.
constexpr LONG kStatusBack = 0x1, kStatusBackOffline = 0x100, kStatusGsParenB = 0x1000;
// Receipt, journal and slip of the station check: this family prints on the receipt alone.
constexpr LONG kReceiptOnly = 2;
constexpr LONG kRotationNormal = 1;

// The identity reply buffer of the port part.
constexpr LONG kReplyIdentity = 2;
constexpr DWORD kReplyWaitMs = 5000;
constexpr size_t kInitialZeros = 64;

constexpr PTR_DATA_INFO kInitialiseRecord{-1, -2, 1, 520, -1, 0, 80, 0};
constexpr PTR_DATA_INFO kRequestRecord{-1, -2, 1, 520, -1, 0, 848, 0};
constexpr PTR_DATA_INFO kPrintDataRecord{0, -2, 1, 0x20000006, -1, 0, 801, 0};

// MarkFeed's types, and the one taken as "to the current top of form, at once".
constexpr LONG kToTakeUp = 1, kToCutter = 2, kToCurrentForm = 4, kToNextForm = 8, kToCurrentFormAtOnce = 4096;

using posshared::fail;

}   // namespace

LONG CPtrV362Ctl::PrintImmediate(LONG station, const std::string& data, LONG* ext)
{
    // A bad-argument detail is rewritten to name argument 1, the station; other details pass
    // unchanged. The base's print is reached only with a station that passed.
    if (const LONG r = CheckStation(station, kReceiptOnly, ext); r != OPOS_SUCCESS)
        return fail(ext, r, *ext == OPOS_EX_BAD_ARGUMENT ? badArgument(1) : *ext);
    return CPtrMultiFontOutput::PrintImmediate(station, data, ext);
}

LONG CPtrV362Ctl::PrintNormal(LONG station, const std::string& data, LONG* ext)
{
    if (const LONG r = CheckStation(station, kReceiptOnly, ext); r != OPOS_SUCCESS)
        return fail(ext, r, *ext == OPOS_EX_BAD_ARGUMENT ? badArgument(1) : *ext);
    return CPtrMultiFontOutput::PrintNormal(station, data, ext);
}

// ---- the claim's steps

LONG CPtrV362Ctl::InitializeDevice(LONG* ext)
{
    *ext = 0;
    // Without port, builder or state the claim ends before a byte is sent, with *ext still 0.
    if (!m_io || !m_rcmd || !m_state) return OPOS_E_ILLEGAL;
    // A "Ptrs_B" printer is not asked for its off-line execution.
    if (!plat::equalsNoCase(m_group, u"Ptrs_B"))
        if (const LONG r = PrepareOfflineExecution(ext); r != OPOS_SUCCESS) return r;
    const LONG status = Property(pid::StatusRequests);
    // The flag decides two things that must agree: which status command is sent below and which
    // StatusRequests bit is then awaited.
    const bool offline = m_state->IsOfflineExecution() == 1;
    CStringEx b;
    // All commands gather in one buffer behind the zeros and leave in a single OutputCommand, so
    // there is one place where the send can fail, before the wait for a status begins.
    b.resize(kInitialZeros, 0);
    b.Append(m_rcmd->GetCommand(cmd::SelectPrinter, kReceipt));
    b.Append(m_rcmd->GetCommand(cmd::Recover, kReceipt));
    if (m_state->IsState(6, 0) == 1) b.Append(m_rcmd->GetCommand(cmd::Initialise, kReceipt));
    // The family's text is UTF-8.
    b.Append(m_rcmd->GetCommand(cmd::CharacterEncoding, kReceipt, 1));
    if (status & kStatusGsParenB) b.Append(m_rcmd->GetCommand(cmd::GsParenB, kReceipt));
    b.Append(m_rcmd->GetCommand(offline ? cmd::AsbEnableAll : cmd::AsbEnable, kReceipt));
    b.Append(m_rcmd->GetCommand(cmd::PaperSensorsStop, kReceipt));
    b.Append(m_rcmd->GetCommand(cmd::PaperSensorsEnd, kReceipt));
    if (const LONG r = m_io->OutputCommand(b, kInitialiseRecord, ext); r != OPOS_SUCCESS) return r;
    // With StatusRequests 0x1001 and no off-line execution, 0x1001 & 0x1 is 1, so a status must
    // arrive within 5000 ms. With off-line execution 0x1001 & 0x100 is 0 and the wait is skipped.
    const bool awaited = (status & (offline ? kStatusBackOffline : kStatusBack)) != 0;
    if (awaited && WaitForSingleObject(m_state->GetActiveHandle(), kReplyWaitMs) != WAIT_OBJECT_0)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY);
    if (const LONG r = SyncNVImageList(ext); r != OPOS_SUCCESS) return r;
    std::string serial;
    // An unread serial number does not fail the claim: only the information file is left out, and
    // m_deviceInfo is applied as it stands.
    if (ReadSerialNumber(&serial) == 1) LoadDeviceInfoFile(serial);
    ApplyDeviceInfo(m_deviceInfo);
    return SendRegisteredBitmaps(kReceipt, ext);
}

LONG CPtrV362Ctl::GetRealtimeStatus(LONG* ext)
{
    // Built for this one call, with the addresses of the control's own part pointers.
    CPtrV362StateRealtime realtime(&m_property, &m_rcmd, &m_io);
    return realtime.CheckRealtimeStatus(ext);
}

// Asks the printer for the switch and reads the second byte of the reply: '_', '1', NUL gives *on
// = 1, and '0' in the middle gives 0. A reply of two bytes or fewer counts as none.
LONG CPtrV362Ctl::ReadMemorySwitch1(LONG* on, LONG* ext)
{
    *on = 0;
    *ext = 0;
    // With the MemorySwitch property at 0 the printer is not asked, and success with *on = 0 is
    // the answer. This comes before the check of the parts, so it holds even without a port.
    if (Property(pid::MemorySwitch) == 0) return OPOS_SUCCESS;
    if (!m_io || !m_rcmd) return OPOS_E_ILLEGAL;
    printerkit::DeviceSetup setup = ClaimSetup();
    CStringEx request = setup.Command(cmd::SelectPrinter);
    request.Append(setup.Command(cmd::MemorySwitchRequest));
    // The expectation is disarmed after a failed send as after a time-out.
    CStringEx reply;
    if (const LONG r = setup.Query(request, kRequestRecord, kReplyIdentity, printerkit::Exclusive::No,
                                   printerkit::DeviceSetup::Buffer::Counted, reply, ext);
        r != OPOS_SUCCESS)
        return r;
    // "_", '0' or '1', NUL.
    if (reply.size() <= 2) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY);
    *on = reply[1] == '0' ? 0 : 1;
    return OPOS_SUCCESS;
}

LONG CPtrV362Ctl::WaitPrinterRestart(DWORD, LONG* ext)
{
    // The caller's time-out is ignored; the printer's group alone picks the wait.
    return CPtrMultiFontOutput::WaitPrinterRestart(plat::equalsNoCase(m_group, u"Ptrs_E") ? kRestartWaitGroupEMs
                                                                                          : kRestartWaitMs,
                                                   ext);
}

LONG CPtrV362Ctl::ReadMemorySwitch8(LONG* index, LONG* ext)
{
    *index = -1;
    *ext = 0;
    if (!m_io) return OPOS_E_ILLEGAL;
    printerkit::DeviceSetup setup = ClaimSetup();
    // Always asks the printer, whereas the preparation part's ReadPaperWidth passes BySettings to
    // the same helper.
    return v362::ReadPaperWidthIndex(setup, *m_io, mobile::SwitchAsked::Always, index, ext);
}

CStringEx CPtrV362Ctl::InitialSettingBytes(const printerkit::DeviceSetup& setup)
{
    // The preparation part sends the bytes of this same helper, so a change there reaches both
    // roads.
    return v362::InitialSettings(setup);
}

LONG CPtrV362Ctl::SetupDevice(LONG* ext)
{
    // The layout is read only after the common set-up succeeded. ReadPaperLayout returns nothing,
    // so its outcome cannot fail the set-up.
    if (const LONG r = CPtrMultiFontOutput::SetupDevice(ext); r != OPOS_SUCCESS) return r;
    ReadPaperLayout();
    return OPOS_SUCCESS;
}

void CPtrV362Ctl::ReadPaperLayout()
{
    printerkit::DeviceSetup setup = ClaimSetup();
    v362::ReadPaperLayout(setup);
}

LONG CPtrV362Ctl::ApplyDefaultOptions()
{
    CPtrMultiFontOutput::ApplyDefaultOptions();
    // The receipt takes it as the code page of its double-byte font cells.
    ApplyDefaultCharacterSetOption(m_options, m_property);
    return OPOS_SUCCESS;
}

// ---- mark feed

LONG CPtrV362Ctl::MarkFeed(LONG type, LONG* ext)
{
    *ext = 0;
    // Type 4096 is turned into 4 before the checks, so it needs the same capability bit as 4. Only
    // atOnce remembers the difference, and its one effect is to pass by the asynchronous queue.
    const bool atOnce = type == kToCurrentFormAtOnce;
    if (atOnce) type = kToCurrentForm;
    // Compared by equality because the types are single bits: a combination such as 3 (1 | 2) is
    // refused here and could otherwise pass the mask test below.
    if (type != kToTakeUp && type != kToCutter && type != kToCurrentForm && type != kToNextForm)
        return fail(ext, OPOS_E_ILLEGAL, badArgument(1));
    // With CapRecMarkFeed at 2, type 2 passes (2 & 2 = 2) and type 8 is refused (2 & 8 = 0). At 0
    // every type is refused.
    if ((Property(PIDXPtr_CapRecMarkFeed, kReceipt) & type) == 0)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    // The feed to the take-up position is refused while the print is rotated; the other types are
    // not bound to the rotation.
    if (type == kToTakeUp && m_rotate && m_rotate->GetRotation() != kRotationNormal)
        return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    if (!m_io || !m_rcmd) return OPOS_E_ILLEGAL;
    const CStringEx feed = m_rcmd->GetCommand(cmd::MarkFeed, kReceipt, type);
    // The transaction is asked before the asynchronous mode, so inside one even an at-once feed is
    // only collected, in order with the other data.
    if (m_transaction && m_transaction->IsInTransaction()) {
        m_transaction->AddData(feed, kPrintDataRecord);
        return OPOS_SUCCESS;
    }
    if (Property(PIDXPtr_AsyncMode) && !atOnce) {
        if (!m_async) return OPOS_E_ILLEGAL;
        m_async->AddJob(feed, kPrintDataRecord);
        return OPOS_SUCCESS;
    }
    // A direct send needs an idle control; the collected and queued feeds above returned before
    // this test.
    if (Property(PIDX_State) != OPOS_S_IDLE) return fail(ext, OPOS_E_BUSY, 0);
    return m_io->OutputCommand(feed, kPrintDataRecord, ext);
}

LONG CPtrV362Ctl::HealthCheckLineFeeds(LONG stationIndex)
{
    return Property(PIDXPtr_RecLinesToPaperCut, stationIndex);
}

// ---- the part factory

CPtrBaseInstanceFactory* CPtrV362Ctl::CreateInstanceFactory() { return new (std::nothrow) CPtrV362InstanceFactory; }

}   // namespace posprinter2
