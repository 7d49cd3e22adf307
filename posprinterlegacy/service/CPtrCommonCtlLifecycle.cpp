// The common control's life: open, close, claim, release, enable, initialisation, the recovery worker.
#include "posprinterlegacy/service/CPtrCommonCtl.h"

#include "posprinterlegacy/output/PtrCommandIds.h"

#include "posprinterlegacy/output/CPtrPreparedImages.h"
#include "platform/base/Clock.h"
#include "platform/base/Thread.h"
#include "platform/opos/OposConstants.h"
#include "posshared/COposRegistry.h"
#include "posshared/PrinterReasons.h"
#include "printerkit/parts/DeviceSetup.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/station/StationUnits.h"

#include <algorithm>
#include <utility>

namespace posprinterlegacy {

using namespace plat::opos;

namespace {

// PowerState values.
enum : LONG {
    kPowerUnknown = 2000,
    kPowerOnline = 2001,
    kPowerOff = 2002,
    kPowerOffline = 2003,
    kPowerOffOffline = 2004,
};

// The initialisation: its padding, the device flags it reads (0x10002:
// 0x1 the printer answers status, 0x1000 GS ( B wanted), the wait for the first status.
constexpr size_t kInitPadding = 64;
constexpr LONG kAnswersStatus = 0x1, kWantsGsParenB = 0x1000;
constexpr LONG kItemPowerOn = 6;
constexpr DWORD kFirstStatusMs = 5000, kInitSettleMs = 50;

// The recovery worker's pass interval and the settling pause after it starts.
constexpr DWORD kRecoveryPassMs = 100, kRecoveryStartMs = 100;
// The port property that lets output held after a failed send go again.
constexpr LONG kPortResumeOutput = 4;
// The slip's items "a form only at the top sensor" (released: ejected) and "slip at the top
// sensor", and its maker value the recovery clears without one.
constexpr LONG kItemSlipTopOnly = 14, kItemSlipAtTop = 21;

bool isSet(HANDLE event) { return event && WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

}   // namespace

// The kit key's message range and remove-key flag, then the device's internal version: only the
// version this service was written for opens.
LONG CPtrCommonCtl::Open(const std::string&, const std::string& deviceName, IDispatch*)
{
    posshared::COposRegistry kit;
    if (const LONG rc = posshared::openPrinterKitKey(kit)) return rc;
    DWORD v = 0;
    if (kit.QueryDword("PeekRange", &v) == posshared::kRegOk && HIWORD(v) >= LOWORD(v)) {
        m_messageRangeLow = LOWORD(v);
        m_messageRangeHigh = HIWORD(v);
    }
    if (kit.QueryDword("RemoveKeyMessage", &v) == posshared::kRegOk) m_removeKeyMessage = v != 0 ? 1 : 0;

    posshared::COposRegistry device;
    if (const LONG rc = posshared::openPrinterDeviceKey(device, deviceName)) return rc;
    if (const LONG rc = posshared::checkInternalVersion(device)) {
        if (rc == OPOS_E_NOSERVICE && m_property)
            m_property->SetPropertyNumber(PIDX_ResultCodeExtended, OPOS_EX_IMAGE_NOT_FOUND);
        return rc;
    }
    // A receipt whose paper width is set takes the configured index as its width until the claim
    // asks the printer.
    if (m_ptrProperty && m_options &&
        (m_ptrProperty->GetPropertyNumber(printerkit::stid::Paper, printerkit::kIndexReceipt, 1) & 0x1)) {
        LONG index = -1;
        m_options->GetOption(printerkit::setupoption::PaperIndex, &index);
        m_ptrProperty->SetPropertyNumber(printerkit::stid::LineWidthMax, std::max<LONG>(index, 0),
                                         printerkit::kIndexReceipt, 1);
    }
    if (m_ptrProperty && m_ptrProperty->GetPropertyNumber(printerkit::pid::MultilingualFontSetup, -1, 1) == 1) OpenHook();
    if (m_io) m_io->SetMessagePump(static_cast<LONG>(m_messageRangeLow), static_cast<LONG>(m_messageRangeHigh),
                                   m_removeKeyMessage);
    return OPOS_SUCCESS;
}

void CPtrCommonCtl::OpenHook() {}
void CPtrCommonCtl::SetConvertibleMode() { m_convertibleMode = 1; }
void CPtrCommonCtl::Close()
{
    LONG ignored = 0;
    if (m_property && m_property->GetPropertyNumber(PIDX_Claimed) != 0) Release(&ignored);
    if (m_io) m_io->Close();
}

LONG CPtrCommonCtl::CheckState(LONG flags)
{
    if ((flags & posshared::kMustBeClaimed) && (!m_property || m_property->GetPropertyNumber(PIDX_Claimed) == 0)) {
        // The port tells a printer another application holds from one nobody claimed.
        LONG code = OPOS_E_NOTCLAIMED;
        if (!m_io || m_io->GetPortProperty(printerkit::CSoPort::PropClaimState, &code) != OPOS_SUCCESS ||
            code == OPOS_SUCCESS)
            code = OPOS_E_NOTCLAIMED;
        return code;
    }
    if ((flags & posshared::kMustBeEnabled) && (!m_property || m_property->GetPropertyNumber(PIDX_DeviceEnabled) == 0))
        return OPOS_E_DISABLED;
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::Claim(LONG timeout, LONG* ext)
{
    if (timeout < -1) {
        *ext = badArgument(1);
        return OPOS_E_ILLEGAL;
    }
    *ext = 0;
    if (!m_io) return notAvailable(ext);
    LONG power = -1;
    if (m_io->GetPortProperty(printerkit::CSoPort::PropPowerState, &power) == OPOS_SUCCESS && power == 2) {
        *ext = OPOS_EX_PRINTER_OFF;
        return OPOS_E_ILLEGAL;
    }
    const LONG rc = m_io->Claim(timeout);
    switch (rc) {
    case OPOS_SUCCESS:
        if (m_async) m_async->Start();
        // Whatever the printer held before, every station setting goes again.
        m_io->GetSetting()->InvalidateAll();
        return OPOS_SUCCESS;
    case OPOS_E_ILLEGAL: *ext = OPOS_EX_PORT_CLAIM_REFUSED; return OPOS_E_ILLEGAL;
    case OPOS_E_FAILURE: *ext = OPOS_EX_PRINTER_OFF; return OPOS_E_ILLEGAL;
    default: return rc;
    }
}
LONG CPtrCommonCtl::Release(LONG* ext)
{
    *ext = 0;
    SetEvent(m_releasing.get());
    // What was collected or queued goes first; while the journal service holds the printer the
    // release is refused and the device stays claimed.
    if (const LONG cleared = ClearOutput(ext); cleared != OPOS_SUCCESS) {
        ResetEvent(m_releasing.get());
        return cleared;
    }
    StopRecovery();
    StopFirmware();
    if (m_events) m_events->RemoveAll(0);
    if (m_async) m_async->Stop();
    SettleSlipAtRelease();
    if (m_convertibleMode) {
        if (m_state) m_state->DisableInitialized();
    } else if (m_sharedPrepared) {
        m_preparation->End();
        m_sharedPrepared = 0;
    }
    if (m_property) {
        m_property->SetPropertyNumber(PIDX_DeviceEnabled, 0);
        m_property->SetPropertyNumber(PIDX_Claimed, 0);
    }
    // What was still queued or collected goes with the claim.
    if (m_async) m_async->ClearJobs();
    for (LONG i = 0; i < 3; ++i) SetTransactionControl(i, CPtrTransaction::kNormal);
    if (m_state) {
        m_state->Release();
        m_state->DisableInitialized();
    }
    if (!m_io) {
        ResetEvent(m_releasing.get());
        return OPOS_E_ILLEGAL;
    }
    // Whatever was queued goes, and the next claim sends every station setting again.
    m_io->GetSetting()->InvalidateAll();
    m_io->RemoveOutput(1, -1);
    m_io->Release();
    if (m_convertibleMode && m_statistics) m_statistics->ExitStatistics();
    ResetEvent(m_releasing.get());
    return OPOS_SUCCESS;
}

void CPtrCommonCtl::SettleSlipAtRelease()
{
    LONG slipExt = 0;
    if (IsStateItem(kItemSlipTopOnly, printerkit::kIndexSlip) == 1)
        EjectSlip(&slipExt);
    else if (IsStateItem(kItemSlipAtTop, printerkit::kIndexSlip) != 1)
        StopSlipLed(&slipExt);
}

// ---- the recovery worker

LONG CPtrCommonCtl::IsRecoveryRunning() const { return isSet(m_recoveryRunning.get()) ? 1 : 0; }

void CPtrCommonCtl::StopRecovery()
{
    std::thread worker;
    {
        // Signalled under the lock: a start that got in before sees it, none starts after.
        std::lock_guard<std::mutex> lock(m_recoveryLock);
        SetEvent(m_workerStop.get());
        worker = std::move(m_recoveryThread);
    }
    // Every wait of the worker ends on the stop event: the join is short. The receive thread may
    // call StartStatusThread meanwhile; it finds the lock free and the stop set.
    if (worker.joinable()) worker.join();
}

void CPtrCommonCtl::StartStatusThread()
{
    std::lock_guard<std::mutex> lock(m_recoveryLock);
    if (!m_convertibleMode || isSet(m_releasing.get()) || isSet(m_recoveryRunning.get()) || !m_property ||
        m_property->GetPropertyNumber(PIDX_Claimed) == 0)
        return;
    // The last run ended (recovery-running is clear): collect it.
    if (m_recoveryThread.joinable()) m_recoveryThread.join();
    SetEvent(m_recovering.get());
    ResetEvent(m_workerStop.get());
    // Marked running before the thread starts, so that a second notice cannot start another.
    SetEvent(m_recoveryRunning.get());
    m_recoveryThread = plat::spawnThread([this] { RecoveryWorker(); });
    plat::sleepMs(kRecoveryStartMs);
}

void CPtrCommonCtl::RecoveryWorker()
{
    SetEvent(m_recoveryRunning.get());
    if (m_state) m_state->EnableRecovering();
    LONG failed = 0;
    while (WaitForSingleObject(m_workerStop.get(), kRecoveryPassMs) != WAIT_OBJECT_0) {
        LONG ext = 0;
        if (failed != 0) {
            // After a failed pass only the printer's real-time answer, until it reports no fault.
            failed = GetRealtimeStatus(&ext);
            continue;
        }
        // The port holds its output after a send the lost connection failed, so that nothing goes
        // out behind it: the printer that is back takes the recovery's bytes.
        if (m_io) m_io->SetPortProperty(kPortResumeOutput, 0);
        failed = SendPaddingAndRecover(&ext);
        if (failed == 0) failed = InitializeDevice(&ext);
        if (failed == 0) failed = SetupDevice(&ext);
        if (failed == 0) {
            if (m_io) m_io->GetSetting()->InvalidateAll();
            break;
        }
    }
    if (m_ptrProperty && IsStateItem(kItemSlipAtTop, printerkit::kIndexSlip) != 1)
        m_ptrProperty->SetPropertyNumber(printerkit::stid::SlipSideToFeed, 0, printerkit::kIndexSlip, 1);
    if (m_state) m_state->DisableRecovering();
    ResetEvent(m_recoveryRunning.get());
    ResetEvent(m_recovering.get());
}

LONG CPtrCommonCtl::SendPaddingAndRecover(LONG* ext)
{
    *ext = 0;
    if (!m_io || !m_rcmd) return OPOS_SUCCESS;
    const LONG owed = m_io->GetDummySize();
    if (owed <= 0) return OPOS_SUCCESS;
    CStringEx bytes;
    bytes.resize(static_cast<size_t>(owed), 0);
    bytes.Append(m_rcmd->GetCommand(cmd::ClearBuffers, printerkit::kIndexReceipt, 0));
    printerkit::PTR_DATA_INFO record;
    record.Station = -1;
    record.Control = printerkit::PtrControl::Internal | printerkit::PtrControl::KeepLine;
    record.Options = printerkit::PtrOption::WaitSend;
    const LONG rc = m_io->OutputCommand(bytes, record, ext);
    if (rc != OPOS_SUCCESS) return rc;
    m_io->SetDummySize(0);
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::CheckReady(LONG station, LONG* ext)
{
    *ext = 0;
    if (!m_state || m_state->IsInitialized() == 1) return OPOS_SUCCESS;
    LONG rc = m_state->CheckError(ext);
    if (rc == OPOS_SUCCESS) rc = m_state->CheckCondition(station, 0, 0, 0, ext);
    if (rc != OPOS_SUCCESS) return rc;
    *ext = OPOS_EX_NOT_READY;
    return OPOS_E_ILLEGAL;
}

// The printer's initialisation: padding, the printer selection, its status, the reset after a power
// loss, GS ( B where the model wants it, the automatic status and the paper sensors; a printer
// that answers status is waited for (at most 5 s) until its first status came; then the printer's
// NV images are brought in line with the NV information.
LONG CPtrCommonCtl::InitializeDevice(LONG* ext)
{
    *ext = 0;
    if (!m_io || !m_rcmd) return OPOS_SUCCESS;
    CStringEx bytes;
    bytes.resize(kInitPadding, 0);
    // Printer-wide commands, built at the receipt (the builder builds nothing without a station).
    const auto add = [&](LONG id, LONG p1 = -1) {
        bytes.Append(m_rcmd->GetCommand(id, printerkit::kIndexReceipt, p1));
    };
    add(cmd::SelectPrinter);
    add(cmd::Recover);
    if (IsStateItem(kItemPowerOn, -1) == 1) add(cmd::Initialise);
    const LONG flags = m_ptrProperty->GetPropertyNumber(printerkit::pid::StatusRequests, -1, 1);
    if (flags & kWantsGsParenB) add(cmd::GsParenB);
    add(cmd::AsbEnable);
    add(cmd::PaperSensorsStop);
    add(cmd::PaperSensorsEnd);
    AppendInitialization(bytes);
    printerkit::PTR_DATA_INFO record;
    record.Station = -1;
    // The printer's own output: a line the application left open is still open after it.
    record.Control = printerkit::PtrControl::Internal | printerkit::PtrControl::KeepLine;
    record.Options = printerkit::PtrOption::WaitSend | printerkit::PtrOption::ExpectReply;
    const LONG rc = m_io->OutputCommand(bytes, record, ext);
    if (rc != OPOS_SUCCESS) return rc;
    const bool answered = (flags & kAnswersStatus) && m_state;
    if (answered && WaitForSingleObject(m_state->GetActiveHandle(), kFirstStatusMs) != WAIT_OBJECT_0) {
        *ext = OPOS_EX_NO_REPLY;
        return OPOS_E_ILLEGAL;
    }
    const std::uint32_t memorySends = m_memorySends;
    if (const LONG r = SyncNvImages(ext); r != OPOS_SUCCESS) return r;
    // A printer that started again has forgotten the downloaded bitmaps its short commands print.
    if (const LONG r = DownloadRegisteredBitmaps(printerkit::kIndexReceipt, ext); r != OPOS_SUCCESS) return r;
    if (const LONG r = DownloadRegisteredBitmaps(printerkit::kIndexSlip, ext); r != OPOS_SUCCESS) return r;
    // The settle is the printer's pace for definitions written into its memory, and the only
    // wait there is for a printer that tells nothing. Otherwise it has nothing to wait for: the
    // initialisation went out whole, and the status its automatic-status command asked for came
    // after the printer had carried out everything in front of it (the reset too).
    if (!answered || m_memorySends != memorySends) plat::sleepMs(kInitSettleMs);
    return OPOS_SUCCESS;
}
void CPtrCommonCtl::AppendInitialization(CStringEx&) {}

void CPtrCommonCtl::SetDeviceEnabled(LONG value)
{
    bool enabling = value == 1 && m_property->GetPropertyNumber(PIDX_DeviceEnabled) == 0;
    bool refused = false;
    // The claim's set-up brought the printer up.
    if (m_convertibleMode && m_state) m_state->EnableInitialized();
    if (!m_convertibleMode && enabling && !m_sharedPrepared) {
        // The preparation marks the printer state it reads initialised once the printer is up.
        if (PrepareSharedDevice() == 1) {
            m_sharedPrepared = 1;
        } else {
            value = 0;
            enabling = false;
            refused = true;
        }
    }
    if (enabling) UpdatePowerState();
    m_property->SetPropertyNumber(PIDX_DeviceEnabled, value);
    m_property->SetPropertyNumber(PIDX_ResultCode, refused ? OPOS_E_NOHARDWARE : OPOS_SUCCESS);
    m_property->SetPropertyNumber(PIDX_ResultCodeExtended, 0);
    // Enabled: the state reports the whole picture (or does so with the first status); disabled: it
    // forgets what the printer reported.
    if (m_state && enabling) m_state->FireStatusUpdateAll();
    if (m_state && value == 0 && !refused) m_state->Release();
    if (enabling && m_events &&
        (m_ptrProperty ? m_ptrProperty->GetPropertyNumber(PIDXPtr_FlagWhenIdle, -1, 1)
                       : m_property->GetPropertyNumber(PIDXPtr_FlagWhenIdle)) == 1)
        m_events->QueueEvent(printerkit::COposEvent::StatusUpdate, PTR_SUE_IDLE, 0, 0, u"");
}

LONG CPtrCommonCtl::PrepareSharedDevice()
{
    LONG power = -1;
    if (m_io && m_io->GetPortProperty(printerkit::CSoPort::PropPowerState, &power) == OPOS_SUCCESS && power == 2)
        return 0;
    if (!m_preparation) m_preparation = std::make_unique<devcore::SharedPreparation>(m_deviceKey);
    if (!m_preparationParts) m_preparationParts.reset(CreatePreparationParts());
    if (!m_bookkeptImages) m_bookkeptImages = std::make_unique<CPtrBookkeptImages>(m_nvInfo, m_registeredBitmaps);
    if (m_preparationParts)
        devcore::HandParts(m_preparationParts.get(),
                           {m_state, m_statistics, m_ptrProperty.get(), m_options.get(), m_rcmd.get(), m_info.get(),
                            m_bookkeptImages.get(), m_io.get(), m_async.get(), static_cast<LONG>(m_messageRangeLow),
                            static_cast<LONG>(m_messageRangeHigh), m_removeKeyMessage, m_deviceKey});
    return m_preparation->Prepare(kPrepareLimitMs, m_preparationParts.get(), m_state);
}

void CPtrCommonCtl::UpdatePowerState()
{
    LONG condition = -1;
    if (!m_io || m_io->GetPortProperty(printerkit::CSoPort::PropPowerState, &condition) != OPOS_SUCCESS) return;
    LONG state = -1;
    if (m_property->GetPropertyNumber(PIDX_CapPowerReporting) == 1 && (condition == 1 || condition == 2))
        state = kPowerOffOffline;
    else
        switch (condition) {
        case 0: state = kPowerOnline; break;
        case 1: state = kPowerOffline; break;
        case 2: state = kPowerOff; break;
        case 3: state = kPowerOffOffline; break;
        case -1: state = kPowerUnknown; break;
        default: return;
        }
    m_property->SetPropertyNumber(PIDX_PowerState, state);
}

}   // namespace posprinterlegacy
