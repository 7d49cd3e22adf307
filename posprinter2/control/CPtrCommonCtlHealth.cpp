// The printer's health: CheckHealth at its levels with the test print, the recovery thread of
// stand-alone operation, the resumption after a firmware operation, and the unchecked delete of
// NV images the image restoring uses.
#include "posprinter2/control/CPtrCommonCtl.h"
#include "printerkit/parts/DeviceSetup.h"
#include "posprinter2/output/PtrCommandIds.h"
#include "posprinter2/setup/SetupDialogs.h"

#include "platform/base/Strings.h"
#include "platform/base/Thread.h"
#include "platform/opos/OposConstants.h"
#include "posshared/Refusal.h"
#include "printerkit/parts/FirmwareUpdate.h"
#include "printerkit/parts/PortExclusive.h"

#include <algorithm>
#include <string>

namespace posprinter2 {

using namespace plat::opos;
using printerkit::CStringEx;
using printerkit::kExclusiveOn, printerkit::kExclusiveOff;
using printerkit::PTR_DATA_INFO;

namespace {

constexpr LONG kReceipt = 0, kCommon = -2;

// CheckHealth levels.
constexpr LONG kInternal = 1, kExternal = 2, kInteractive = 3;

constexpr char16_t kInternalDone[] = u"Internal HCheck: Complete";
constexpr char16_t kExternalDone[] = u"External HCheck: Complete";
constexpr const char* kKitName = "TALVO OPOS RXK";
// ESC|fP: feed and cut.
constexpr char kFeedAndCut[] = "\x1B|fP";

// Port property 10: while it is not 0 the port part refuses every output.
constexpr LONG kPortOutputBlocked = 10;
constexpr LONG kHighestNvKey = 8836, kAllNvKeys = -1;
constexpr LONG kNvImagesWritten = printerkit::kServiceBSetupImageIds.nvImagesWritten;

constexpr PTR_DATA_INFO kDeleteNvRecord{-1, -2, 1, 520, -1, 0, 848, 0};
// The same time paces the recovery attempts and bounds how long an idle worker takes to see the
// stop event.
constexpr DWORD kRecoveryPollMs = 100, kStartSettleMs = 100;

using posshared::fail;

// A null handle counts as not set. The zero timeout makes this a poll; it suits manual-reset
// events, since a successful wait on an auto-reset event would clear it.
bool isSet(HANDLE event) { return event && WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

}   // namespace

LONG CPtrCommonCtl::CheckHealth(LONG level, LONG* ext)
{
    *ext = 0;
    if (m_familyOutputMode != 0) return fail(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    if (level != kInternal && level != kExternal && level != kInteractive)
        return fail(ext, OPOS_E_ILLEGAL, badArgument(1));
    if (Property(PIDX_State) != OPOS_S_IDLE) return OPOS_E_BUSY;
    if (!m_state || !m_property) return OPOS_E_ILLEGAL;
    // The internal level prints nothing. It goes from the error check to the station condition to
    // the two states, and the first failure stays as the result.
    if (level == kInternal) {
        LONG rc = m_state->CheckError(ext);
        if (rc == OPOS_SUCCESS)
            rc = m_state->CheckCondition(m_state->IsOfflineExecution() ? kReceipt : kCommon, 0, 0, 0, ext);
        if (rc == OPOS_SUCCESS && (m_state->IsState(8, 0) == 1 || m_state->IsState(7, 0) == 1))
            rc = fail(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
        // The text is stored whatever rc holds, so an application learns of a failure from the
        // result code, not from this text.
        m_property->SetPropertyString(PIDX_CheckHealthText, kInternalDone, -1, 1);
        return rc;
    }
    if (level == kExternal) {
        const LONG rc = PrintHealthCheck(kReceipt, kExternal, ext);
        m_property->SetPropertyString(PIDX_CheckHealthText, kExternalDone, -1, 1);
        return rc;
    }
    // Readiness is checked before the dialog opens: a printer that is not ready gives its reason
    // as the result and no dialog appears.
    if (const LONG rc = CheckDeviceReady(kReceipt, ext); rc != OPOS_SUCCESS) return rc;
    return RunCheckHealthDialog(ext);
}

// The receipt-only dialog; its Start runs the interactive check, and what it stored on closing is
// the call's result.
LONG CPtrCommonCtl::RunCheckHealthDialog(LONG* ext)
{
    ShowCheckHealthDialog(m_property, [this](LONG station, LONG* e) { return CheckHealthInteractive(station, e); });
    *ext = Property(PIDX_ResultCodeExtended);
    return Property(PIDX_ResultCode);
}

LONG CPtrCommonCtl::CheckHealthInteractive(LONG stationIndex, LONG* ext)
{
    return PrintHealthCheck(stationIndex, kInteractive, ext);
}

LONG CPtrCommonCtl::PrintHealthCheck(LONG stationArgument, LONG level, LONG* ext)
{
    *ext = 0;
    if (!m_io || !m_rcmd || !m_property) return OPOS_E_ILLEGAL;
    std::string page = level == kExternal ? "External HCheck !!" : level == kInteractive ? "Interactive HCheck !!" : "";
    page += "\n";
    page += kKitName;
    page += "\nServiceObjectVersion = " + std::to_string(Property(PIDX_ServiceObjectVersion)) + "\n";
    page += "DeviceName = " + plat::toUtf8(GetPropertyString(PIDX_DeviceName));
    // The count is clamped to 0 before the cast, because -1 turned into size_t would ask for an
    // enormous append.
    page.append(static_cast<size_t>(std::max<LONG>(0, HealthCheckLineFeeds(stationArgument))), '\n');
    page += kFeedAndCut;
    PTR_DATA_INFO record{stationArgument, -2, 1, 6, -1, 0, 801, 0};
    const CStringEx text(page.data(), static_cast<int>(page.size()));
    const CStringEx bytes = m_text ? m_text->MakePrintData(text, record) : text;
    if (const LONG rc = m_io->OutputCommand(bytes, record, ext); rc != OPOS_SUCCESS) return rc;
    // The counters are stored after the output succeeded, so a failed test print leaves them as
    // they were.
    if (m_text) StorePrintCounters(stationArgument, m_text->GetStatistics());
    return OPOS_SUCCESS;
}

// ---- recovery

void CPtrCommonCtl::StartStatusThread()
{
    // At most one recovery runs at a time, and none starts while a release is under way.
    if (!m_standAlone || isSet(m_releasing.get()) || isSet(m_recoveryRunning.get())) return;
    if (Property(PIDX_Claimed) == 0) return;
    if (m_recovering) SetEvent(m_recovering.get());
    // A stop event left set by an earlier operation would end the new worker at its first wait,
    // before it tried anything.
    ResetEvent(m_stop.get());
    // Marked running before the thread exists, so that neither a second start nor Release misses it.
    SetEvent(m_recoveryRunning.get());
    // The earlier worker has already cleared its running event, so this wait is short; it closes
    // the old thread handle before the next line overwrites it.
    JoinRecoveryWorker();
    m_recoveryWorker = plat::startThread([this] {
        RecoveryWorker();
        return DWORD{0};
    });
    Pause(kStartSettleMs);
}

// Waits without a limit, so the stop event must be set or the worker already ending. The worker
// itself must not call this, as it would wait for its own end. A second call finds no handle and
// returns.
void CPtrCommonCtl::JoinRecoveryWorker()
{
    if (!m_recoveryWorker) return;
    WaitForSingleObject(m_recoveryWorker, INFINITE);
    CloseHandle(m_recoveryWorker);
    m_recoveryWorker = nullptr;
}

void CPtrCommonCtl::RecoveryWorker()
{
    SetEvent(m_recoveryRunning.get());
    if (m_state) m_state->EnableRecovering();
    bool previousFailed = false;
    while (WaitForSingleObject(m_stop.get(), kRecoveryPollMs) != WAIT_OBJECT_0) {
        LONG ext = 0;
        if (previousFailed) {
            // After a failure the worker asks for the real-time status until that succeeds, and
            // then runs the whole sequence again one poll later. With a failed setup at 100 ms, a
            // failed status at 200 and a good one at 300, the next setup starts at about 400 ms.
            previousFailed = GetRealtimeStatus(&ext) != OPOS_SUCCESS;
            continue;
        }
        LONG r = FlushPrinterInput(&ext);
        if (r == OPOS_SUCCESS) r = InitializeDevice(&ext);
        if (r == OPOS_SUCCESS) r = SetupDevice(&ext);
        if (r != OPOS_SUCCESS) {
            previousFailed = true;
            continue;
        }
        if (m_io)
            if (printerkit::CPtrBaseSetting* setting = m_io->GetSetting()) setting->InvalidateAll();
        break;
    }
    // The running event is cleared last: Release waits for it and then takes the parts down, so
    // nothing here may use them afterwards.
    if (m_state) m_state->DisableRecovering();
    if (m_recovering) ResetEvent(m_recovering.get());
    ResetEvent(m_recoveryRunning.get());
}

LONG CPtrCommonCtl::ResumeDevice(LONG* ext)
{
    *ext = 0;
    if (!m_io) return OPOS_E_ILLEGAL;
    // A retry after a later step failed finds m_claimed at 1 and goes straight on with the port it
    // already holds.
    if (m_claimed == 0) {
        const LONG r = printerkit::PortClaimResult(m_io->Claim(printerkit::kFirmwareClaimMs), ext);
        if (r != OPOS_SUCCESS) return r;
        m_claimed = 1;
        // The release for the firmware released the printer state too: it takes statuses again.
        if (m_state) m_state->InitInstance();
    }
    // The firmware operations set this block to 1. It must go before the first command below, or
    // the port part would refuse it.
    m_io->SetPortProperty(kPortOutputBlocked, 0);
    if (const LONG r = GetRealtimeStatus(ext); r != OPOS_SUCCESS) return r;
    // A failed initialisation is explained by the real-time status when that says more than
    // "no reply" or "not ready".
    const auto initialisationFailed = [&](LONG r) {
        // The second status has its own variable, so the extended code of the failed
        // initialisation survives unless this one is more telling.
        LONG status = 0;
        const LONG s = GetRealtimeStatus(&status);
        if (s != OPOS_SUCCESS && status != OPOS_EX_OUTPUT_INCOMPLETE && status != OPOS_EX_NOT_READY) {
            *ext = status;
            return s;
        }
        return r;
    };
    if (const LONG r = InitializeDevice(ext); r != OPOS_SUCCESS) return initialisationFailed(r);
    if (const LONG r = ReadPrinterSettings(ext); r != OPOS_SUCCESS) return r;
    // On success a non-zero ext is no error: it says the printer restarted to take over memory
    // switch 1, which lost the initialisation made above.
    if (*ext != 0)
        if (const LONG r = InitializeDevice(ext); r != OPOS_SUCCESS) return initialisationFailed(r);
    LONG otherModel = kSameModel;
    if (const LONG r = VerifyDevice(&otherModel, ext); r != OPOS_SUCCESS) return r;
    if (const LONG r = SetupDevice(ext); r != OPOS_SUCCESS) return r;
    if (const LONG r = SendRegisteredBitmaps(kReceipt, ext); r != OPOS_SUCCESS) return r;
    // Reached when all steps succeeded; until then the direct I/O events stay off, as the release
    // for the firmware left them.
    m_io->PrepareReply(printerkit::kDirectIOEventsOn, 0);
    return OPOS_SUCCESS;
}

// ---- printer memory

LONG CPtrCommonCtl::DeleteNVImageDirect(LONG stationIndex, LONG key, LONG* ext)
{
    *ext = 0;
    // Keys 0 to 8836 and the special value -1 for all images pass; 8837 or -2 is refused as a bad
    // second argument.
    if (key != kAllNvKeys && (key < 0 || key > kHighestNvKey)) return fail(ext, OPOS_E_ILLEGAL, badArgument(2));
    if (!m_io || !m_rcmd) return OPOS_E_ILLEGAL;
    CStringEx b = m_rcmd->GetCommand(cmd::SelectPrinter, stationIndex);
    b.Append(m_rcmd->GetCommand(cmd::DeleteNvGraphics, stationIndex, key));
    // The exclusive use is ended before the result is looked at, so a failed send does not keep
    // other output off the port.
    m_io->PrepareReply(kExclusiveOn, 0);
    const LONG r = m_io->OutputCommand(b, kDeleteNvRecord, ext);
    m_io->PrepareReply(kExclusiveOff, 0);
    if (r != OPOS_SUCCESS) return r;
    SetStatisticsValue(kNvImagesWritten, 1);
    return OPOS_SUCCESS;
}

}   // namespace posprinter2
