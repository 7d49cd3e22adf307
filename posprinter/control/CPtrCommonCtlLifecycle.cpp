// The control's operations for open, claim, enable, release and close, the claim-time device set-up,
// and the recovery thread that repeats the set-up after the printer came back.
#include "posprinter/control/CPtrCommonCtl.h"

#include "posprinter/control/OpenSettings.h"
#include "printerkit/parts/PtrStatisticsIds.h"
#include "posprinter/devcore/CoreA.h"

#include "printerkit/assembly/PartAssembly.h"
#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/base/Thread.h"
#include "platform/base/Trace.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/CPtrCommonProperty.h"
#include "printerkit/parts/CPtrDevicePreparationParts.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "posshared/COposRegistry.h"
#include "printerkit/parts/PtrCommandIds.h"
#include "printerkit/parts/PortExclusive.h"

namespace posprinter {

using namespace plat::opos;

namespace {

// PowerState values.
constexpr LONG kPowerUnknown = 2000, kPowerOnline = 2001, kPowerOff = 2002, kPowerOffline = 2003,
               kPowerOffOffline = 2004;
constexpr LONG kStatusUpdate = 16;
constexpr LONG kStateItemReady = 6;

constexpr PTR_DATA_INFO kInitialRecord{-1, -2, 1, 0x208, -1, 0, 0x50, 0};
constexpr PTR_DATA_INFO kSwitchQueryRecord{-1, -2, 1, 0x208, -1, 0, 0x350, 0};
constexpr PTR_DATA_INFO kSwitchWriteRecord{-1, -2, 1, 0x208, -1, 0, 0x310, 0};
constexpr PTR_DATA_INFO kFlushRecord{-1, -2, 1, 0x208, -1, 0, 0x10, 0};

constexpr DWORD kActiveWaitMs = 5000;
constexpr DWORD kSwitchWaitE = 30000, kSwitchWait = 10000;
constexpr DWORD kReleasePollMs = 50;
constexpr DWORD kRecoveryPollMs = 100;
constexpr DWORD kStartSettleMs = 100;
constexpr size_t kLeadingZeros = 64;

constexpr DWORD kStoreNumber = 0x6007000E;
constexpr char16_t kCustomValue12Name[] = u"QV.CustomValue.12";

std::string narrow(std::u16string_view s) { return plat::encode(CP_ACP, s); }

// A null event counts as not set. The wait of 0 only polls and never blocks.
bool isSet(HANDLE event) { return event && WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

// A value of the device's key below "\ServiceOPOS".
bool deviceString(const std::u16string& deviceKey, const char* name, std::string& value)
{
    posshared::COposRegistry reg;
    return reg.OpenKey("\\ServiceOPOS", narrow(deviceKey).c_str(), 0) == posshared::kRegOk &&
        reg.QueryString(name, value) == posshared::kRegOk;
}

// A missing key, a missing value and a stored 0 all give 0, so callers cannot tell them apart and
// must treat 0 as the default.
DWORD deviceDword(const std::u16string& deviceKey, const char* name)
{
    posshared::COposRegistry reg;
    DWORD v = 0;
    if (reg.OpenKey("\\ServiceOPOS", narrow(deviceKey).c_str(), 0) != posshared::kRegOk ||
        reg.QueryDword(name, &v) != posshared::kRegOk)
        return 0;
    return v;
}

}   // namespace

// Falls back to the control's own bookkeeping object, so the result is never null.
StoredImages* CPtrCommonCtl::StoredImagesPart() const
{
    return m_storedImages ? m_storedImages : &m_bookkeptImages;
}

DeviceSetup CPtrCommonCtl::Setup() const { return DeviceSetup(SetupParts()); }

// The parts are gathered anew on each call. A DeviceSetup should be made when it is needed and not
// kept, because the message pump values and the device name can change with an open.
printerkit::DeviceSetupParts CPtrCommonCtl::SetupParts() const
{
    DeviceSetupParts p = CommonSetupParts(m_property, m_options, m_rcmd, m_io, m_state, m_statistics);
    p.info = PrinterInfo();
    p.images = StoredImagesPart();
    p.groupId = m_keyGroupId;
    p.deviceKey = m_deviceName;
    p.pumpLow = m_pumpLow;
    p.pumpHigh = m_pumpHigh;
    p.dropInput = m_dropInput;
    p.ownerThread = m_ownerThread;
    return p;
}

// The result is null when no printer info was set and m_info is of another type.
CPtrBaseInfo* CPtrCommonCtl::PrinterInfo() const
{
    return m_printerInfo ? m_printerInfo : dynamic_cast<CPtrBaseInfo*>(m_info);
}

// On the recovery thread the pause is a wait on the stop event, so a release ends it early and the
// result is false. On other threads messages are pumped during the pause and the result is always
// true.
bool CPtrCommonCtl::PauseUnlessStopped(DWORD ms)
{
    if (GetCurrentThreadId() == m_recoveryThreadId && m_threadStop)
        return WaitForSingleObject(m_threadStop.get(), ms) != WAIT_OBJECT_0;
    CPtrMisc::SleepWithMessages(ms, static_cast<UINT>(m_pumpLow), static_cast<UINT>(m_pumpHigh), m_dropInput,
                                m_ownerThread, TRUE, m_dropInput);
    return true;
}

// ---- open and close

LONG CPtrCommonCtl::Open(const std::string&, const std::string& deviceName, IDispatch*)
{
    OpenSettings settings;
    // The current pump values go in first, so a value that the reading leaves alone stays as it
    // was. They are taken back only after success; a failed open changes none of the three
    // members.
    settings.pumpLow = m_pumpLow;
    settings.pumpHigh = m_pumpHigh;
    settings.dropInput = m_dropInput;
    LONG ext = 0;
    const LONG rc = ReadOpenSettings(deviceName, settings, &ext);
    if (rc != OPOS_SUCCESS) {
        if (ext) SetProperty(PIDX_ResultCodeExtended, ext);
        return rc;
    }
    m_pumpLow = settings.pumpLow;
    m_pumpHigh = settings.pumpHigh;
    m_dropInput = settings.dropInput;
    if (Property(stid::Paper, 0) & 0x01) SelectConfiguredPaper();
    if (Property(pid::MultilingualFontSetup) == 1) OnOpenHook();
    // Must follow the three assignments above, since m_io is to work with the values just read.
    if (m_io) m_io->SetMessagePump(m_pumpLow, m_pumpHigh, m_dropInput);
    // Comes last, after the paper selection and the open hook.
    InitDefaultOptions();
    return OPOS_SUCCESS;
}

// The paper record the device's OptionPaperIndex names (-1 counts as 0). A record the station
// refuses leaves the table's paper in force: the open goes on with it, and the trace says so.
void CPtrCommonCtl::SelectConfiguredPaper()
{
    LONG index = 0;
    if (m_options) m_options->GetOption(setupoption::PaperIndex, &index);
    if (index == -1) index = 0;
    auto* store = dynamic_cast<CPtrCommonProperty*>(m_property);
    if (!store) {
        // With another kind of property part the index is set without looking at the outcome; only
        // SetStationNumber below gives a result that is checked and traced.
        SetProperty(stid::LineWidthMax, index, 0);
        return;
    }
    if (store->SetStationNumber(stid::LineWidthMax, index, 0) != OPOS_SUCCESS)
        plat::tracef(
            "Open: OptionPaperIndex %ld refused by the receipt station; it keeps its paper (%ld dots)",
            static_cast<long>(index), static_cast<long>(Property(stid::LineWidthMax, 0)));
}

LONG CPtrCommonCtl::Close()
{
    // Either mark is enough to count as claimed. Claim sets m_claimed itself, and a release that
    // failed leaves it set, so a close after that still knows of the claim.
    return printerkit::CommonPartSteps<CPtrCommonCtl>::Close(*this, Property(PIDX_Claimed) != 0 || m_claimed);
}

// ---- claim and release

LONG CPtrCommonCtl::Claim(LONG timeout, LONG* ext)
{
    using Common = printerkit::CommonPartSteps<CPtrCommonCtl>;
    if (const LONG r = Common::ClaimPort(*this, timeout, ext); r != OPOS_SUCCESS) return r;
    // The power state is a property of the port, so it can be asked only once the port is open.
    // The port is then given back, or the refused claim would keep it held.
    if (GetPowerState() == 2) {
        m_io->Release();
        plat::traceFailure("the port opened, but the printer reports its power off");
        *ext = OPOS_EX_PRINTER_OFF;
        return OPOS_E_ILLEGAL;
    }
    // Started only after the power test, so a refused claim leaves no running job part behind.
    if (m_async) m_async->Start();
    // Settings remembered from an earlier claim may no longer match the printer, which could have
    // been switched off since then.
    if (CPtrBaseSetting* setting = m_io->GetSetting()) setting->InvalidateAll();
    // The firmware notice may be shown once more in each claim.
    m_firmwareNoticeShown = false;
    m_claimed = 1;
    return OPOS_SUCCESS;
}

// Takes the claim apart in a fixed order: first the recovery thread, then events and jobs, then
// the slip and the device preparation, and the port last, because the steps before it may still
// talk to the printer.
LONG CPtrCommonCtl::Release(LONG* ext)
{
    using Common = printerkit::CommonPartSteps<CPtrCommonCtl>;
    if (const LONG r = Common::ClearForRelease(*this, ext); r != OPOS_SUCCESS) return r;
    // Set before the join, or the thread would go on with its loop and the infinite wait below
    // would last until the printer came back.
    SetEvent(m_threadStop.get());
    {
        // Every wait of the recovery thread ends on the stop event: the join is short.
        std::lock_guard<std::mutex> lock(m_recoveryLock);
        if (m_recoveryThread) {
            // The join runs with m_recoveryLock held. RunStatusThread does not take this lock
            // itself and must not start to, or both threads would wait for each other.
            WaitForSingleObject(m_recoveryThread.get(), INFINITE);
            m_recoveryThread.reset();
            m_recoveryThreadId = 0;
        }
    }
    while (isSet(m_firmwareBusy.get())) plat::sleepMs(kReleasePollMs);
    if (m_events) m_events->RemoveAll(0);
    if (m_async) m_async->Stop();
    ReleaseSlip();
    // With the set-up done at claim time only the initialised mark is taken back. Otherwise the
    // preparation started by the enabling is stopped, and m_prepared goes to 0 so that the next
    // claim prepares again.
    if (m_claimSetup == 1) {
        if (m_state) m_state->DisableInitialized();
    } else if (m_prepared == 1) {
        if (m_preparation) m_preparation->Stop(0);
        m_prepared = 0;
    }
    const LONG released = Common::ReleasePortAndState(*this);
    // StartStatusThread refuses to start while this event is set, so it is cleared only after the
    // port was dealt with, and also when that failed.
    ResetEvent(m_releasing.get());
    // A failed release returns with m_claimed still 1.
    if (released != OPOS_SUCCESS) return released;
    if (m_claimSetup == 1 && m_statistics) m_statistics->ExitStatistics();
    m_claimed = 0;
    return OPOS_SUCCESS;
}

// A pending slip wait (item 14) is cancelled. Otherwise the LED is turned off, unless item 21 is 1
// for the slip. The results are ignored so that the release goes on in any case.
void CPtrCommonCtl::ReleaseSlip()
{
    LONG ignored = 0;
    if (m_state && m_state->IsState(14, 1) == 1)
        CancelSlipWait(&ignored);
    else if (!m_state || m_state->IsState(21, 1) != 1)
        TurnSlipLedOff(&ignored);
}

// ---- enabling

void CPtrCommonCtl::SetDeviceEnabled(LONG value)
{
    // Read before the property is written below. Only the step from 0 to 1 counts: enabling an
    // enabled control prepares nothing and fires no events.
    const bool turningOn = value == 1 && Property(PIDX_DeviceEnabled) == 0;
    // Called in both branches only after DeviceEnabled is stored, so the application receives
    // these events with the control already enabled.
    const auto tail = [&] {
        if (m_state) m_state->FireStatusUpdateAll();
        if (Property(pid::FlagWhenIdle) == 1) QueueOposEvent(kStatusUpdate, PTR_SUE_IDLE, 0, 0, {});
    };
    // With the claim-time set-up the printer is already prepared, so enabling has nothing to start
    // and cannot fail here.
    if (m_claimSetup == 1) {
        if (m_state) m_state->EnableInitialized();
        if (m_property) m_property->SetPropertyNumber(PIDX_DeviceEnabled, value, -1, 0);
        if (turningOn) {
            UpdatePowerState(GetPowerState());
            tail();
        }
        return;
    }
    LONG failed = OPOS_SUCCESS, failedExt = 0;
    if (turningOn) {
        if (!m_settingsRead) ReadDeviceSettingsOnce();
        // The preparation stays in place over a disable and is not repeated by the next enable;
        // Release ends it.
        if (m_prepared == 0) {
            failed = StartDevicePreparation(&failedExt);
            if (failed == OPOS_SUCCESS) m_prepared = 1;
        }
        UpdatePowerState(GetPowerState());
    }
    // A failed preparation forces the property to 0 whatever was asked for. The method returns
    // nothing, so the error reaches the application through the two result code properties.
    const LONG enabled = failed == OPOS_SUCCESS ? value : 0;
    if (m_property) m_property->SetPropertyNumber(PIDX_DeviceEnabled, enabled, -1, 0);
    if (failed != OPOS_SUCCESS) {
        SetProperty(PIDX_ResultCodeExtended, failedExt);
        SetProperty(PIDX_ResultCode, failed);
    }
    if (m_state && m_state->IsInitialized() == 0) CountStatistics(statid::CommunicationErrorCount, 1);
    if (!turningOn || failed != OPOS_SUCCESS) return;
    tail();
}

// Hands the parts over, starts the preparation and waits for its done event. Once it has been
// started, each failing way out stops it again, so the caller may set m_prepared on success alone.
LONG CPtrCommonCtl::StartDevicePreparation(LONG* ext)
{
    *ext = 0;
    // The printer is off: the preparation is refused.
    if (GetPowerState() == 2 || !m_preparation || !m_preparationParts) return OPOS_E_NOHARDWARE;
    CPtrDevicePreparationParts& parts = *m_preparationParts;
    parts.SetParts(m_state, m_statistics, m_property, m_options, m_rcmd, PrinterInfo(), StoredImagesPart(),
                   m_io, m_async, m_registeredBitmaps);
    parts.SetMessagePump(m_pumpLow, m_pumpHigh, m_dropInput, m_ownerThread);
    parts.SetDeviceName(m_deviceName);
    // Has to come before the start. A signal left from an earlier run would end the wait at once,
    // and a reset after the start could wipe out the signal of a quick run.
    ResetEvent(m_preparationDone.get());
    if (m_preparation->StartWithParts(0, m_preparationDone.get(), &parts, m_state) != OPOS_SUCCESS)
        return OPOS_E_NOHARDWARE;
    // Messages are handled during the wait, so that windows of the waiting thread do not freeze.
    const DWORD w = CPtrMisc::WaitWithMessages(m_preparationDone.get(), kPreparationWaitMs,
                                               static_cast<UINT>(m_pumpLow), static_cast<UINT>(m_pumpHigh),
                                               m_dropInput, m_ownerThread, TRUE, m_dropInput);
    if (w != WAIT_OBJECT_0) {
        // The printer never became ready: the preparation ends with the enabling.
        m_preparation->Stop(0);
        return OPOS_E_NOHARDWARE;
    }
    // Valid only after the done event; until then there is no result to ask for.
    const LONG r = m_preparation->GetLastResult(ext);
    if (r != OPOS_SUCCESS) {
        m_preparation->Stop(0);
        return r;
    }
    return OPOS_SUCCESS;
}

// ---- the claim-time set-up

LONG CPtrCommonCtl::InitializeDevice(LONG* ext)
{
    *ext = 0;
    // Asked first because SendInitialisation picks the command for the automatic status by this
    // setting.
    const LONG r = CheckOfflineExecution(ext);
    if (r != OPOS_SUCCESS) return r;
    return SendInitialisation(LeadingZeros::Yes, ResendImages::Yes, ext);
}

// Sends the whole initialisation as one block, waits for the first automatic status if one is
// expected, brings the stored images up to date, and pauses at the end if needed. The first
// failing step ends it.
LONG CPtrCommonCtl::SendInitialisation(LeadingZeros leadingZeros, ResendImages resendDownloadImages,
                                       LONG* ext)
{
    *ext = 0;
    DeviceSetup setup = Setup();
    CStringEx b;
    if (leadingZeros == LeadingZeros::Yes) b = CStringEx(char(0), static_cast<int>(kLeadingZeros));
    // The order of the block matters: the printer is selected before it gets the other commands,
    // and the automatic status is switched on only after the recover and initialise commands.
    b.Append(setup.Command(cmd::SelectPrinter));
    b.Append(setup.Command(cmd::Recover));
    if (m_state && m_state->IsState(kStateItemReady, 0) == 1) b.Append(setup.Command(cmd::Initialise));
    if (Property(pid::StatusRequests) & 0x1000) b.Append(setup.Command(cmd::GsParenB));
    const bool offline = m_state && m_state->IsOfflineExecution() == 1;
    b.Append(setup.Command(offline ? cmd::AsbEnableAll : cmd::AsbEnable));
    b.Append(setup.Command(cmd::PaperSensorsStop));
    b.Append(setup.Command(cmd::PaperSensorsEnd));
    // A status reported before this initialisation says nothing of it.
    const bool reportedBefore = m_state && WaitForSingleObject(m_state->GetActiveHandle(), 0) == WAIT_OBJECT_0;
    LONG r = setup.Send(b, kInitialRecord, ext);
    if (r != OPOS_SUCCESS) return r;
    bool taken = false;   // the printer's first automatic status came after the initialisation
    if (WaitsForFirstStatus() && m_state) {
        HANDLE active = m_state->GetActiveHandle();
        DWORD w = WAIT_TIMEOUT;
        // The recovery thread must also hear a stop, so it waits on both events. If both are set,
        // the lower index is returned and the status wins. A stop alone gives WAIT_OBJECT_0 + 1
        // and leaves by the failure branch below, like a timeout.
        if (GetCurrentThreadId() == m_recoveryThreadId) {
            HANDLE both[] = {active, m_threadStop.get()};
            w = WaitForMultipleObjects(2, both, FALSE, kActiveWaitMs);
        } else {
            w = CPtrMisc::WaitWithMessages(active, kActiveWaitMs, static_cast<UINT>(m_pumpLow),
                                           static_cast<UINT>(m_pumpHigh), m_dropInput, m_ownerThread, TRUE,
                                           m_dropInput);
        }
        if (w != WAIT_OBJECT_0) {
            plat::traceFailure("the printer sent no automatic status within %lu ms of its initialisation",
                               static_cast<unsigned long>(kActiveWaitMs));
            *ext = OPOS_EX_NO_REPLY;
            return OPOS_E_ILLEGAL;
        }
        // If the event was already set before the sending, the wait returned at once and proves
        // nothing; taken then stays false and the pause below is kept.
        taken = !reportedBefore;
    }
    if ((r = SyncNvImageList(ext)) != OPOS_SUCCESS) return r;
    const bool resend = resendDownloadImages == ResendImages::Yes;
    // A resend with no images to send does not count, so it does not force the pause.
    const bool imagesSent = resend && setup.HasDownloadImages();
    if (resend) {
        if ((r = ResendDownloadImages(0, ext)) != OPOS_SUCCESS) return r;
        if ((r = ResendDownloadImages(1, ext)) != OPOS_SUCCESS) return r;
    }
    // The closing pause gives the printer time to take the initialisation and the images sent
    // again. Its automatic status, which it sends only once it has carried out the reset in
    // front of it, shows the initialisation taken: then only images sent keep the pause.
    if (const DWORD pause = InitialisationPauseMs(); pause && (!taken || imagesSent)) PauseUnlessStopped(pause);
    return OPOS_SUCCESS;
}

// Without this bit no status is awaited, taken stays false, and the closing pause is always made.
bool CPtrCommonCtl::WaitsForFirstStatus() { return (Property(pid::StatusRequests) & 0x01) != 0; }

// Asks the printer only if the device's registry key turns this on. The sixth byte of the reply
// decides: '1' enables offline execution. A printer that answers too briefly is no error, but a
// failing query is.
LONG CPtrCommonCtl::CheckOfflineExecution(LONG* ext)
{
    *ext = 0;
    if (deviceDword(m_deviceName, "OfflineExecutionDevice") == 0) return OPOS_SUCCESS;
    DeviceSetup setup = Setup();
    CStringEx request = setup.Command(cmd::SelectPrinter);
    request.Append(setup.Command(cmd::CustomValue12Request));
    CStringEx reply;
    const LONG r = setup.Query(request, kInitialRecord, CPtrIO::KindHeader, Exclusive::No,
                               DeviceSetup::Buffer::Header, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    // Without a sixth byte nothing is known: nothing is published.
    if (reply.size() <= 5) return OPOS_SUCCESS;
    if (reply[5] == '1' && m_state) m_state->EnableOfflineExecutionSetting();
    // The character code is stored and not the digit: '0' goes out as 48 and '1' as 49.
    LONG v = reply[5];
    DWORD returned = 0;
    // The size is in bytes and includes the closing zero: 17 characters and the zero make 36.
    if (m_io->IOCtl(kStoreNumber, kCustomValue12Name, sizeof kCustomValue12Name, &v, sizeof v, &returned) !=
        0)
        return OPOS_E_FAILURE;
    return OPOS_SUCCESS;
}

// On success ext is no error code but a mark: 1 if the printer restarted on the way and needs its
// initialisation again, 0 if not. On failure it holds the extended code of the step that failed.
LONG CPtrCommonCtl::CheckDeviceSettings(LONG* ext)
{
    *ext = 0;
    LONG ok = 0;
    LONG r = CheckMemorySwitch(&ok, ext);
    if (r != OPOS_SUCCESS) return r;
    bool restarted = false;
    if (ok == 0) {
        if ((r = WriteMemorySwitch(ext)) != OPOS_SUCCESS) return r;
        // Saved at once, because the steps that follow write to ext again.
        restarted = *ext != 0;
    }
    LONG width = -1;
    if ((r = ReadPaperWidth(&width, ext)) != OPOS_SUCCESS) return r;
    if ((r = WritePaperWidth(width, ext)) != OPOS_SUCCESS) return r;
    // The mark is only added to, so a restart by the memory switch is kept when the paper width
    // needed no change.
    restarted = restarted || *ext != 0;
    // The restart mark survives the value query: the service object initialises again on it.
    LONG valueExt = 0, value = 0;
    if ((r = ReadCustomValue7(&value, &valueExt)) != OPOS_SUCCESS) {
        *ext = valueExt;
        return r;
    }
    ApplyCustomValue();
    *ext = restarted ? 1 : 0;
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::CheckMemorySwitch(LONG* ok, LONG* ext)
{
    *ext = 0;
    *ok = 0;
    // Without the property ok stays 0, which sends the caller on to WriteMemorySwitch. That method
    // tests the same property and returns with ext 0, so nothing is written and no restart is
    // marked.
    if (Property(pid::MemorySwitch) == 0) return OPOS_SUCCESS;
    DeviceSetup setup = Setup();
    CStringEx request = setup.Command(cmd::SelectPrinter);
    request.Append(setup.Command(cmd::MemorySwitchRequest));
    CStringEx reply;
    const LONG r = setup.Query(request, kSwitchQueryRecord, CPtrIO::KindHeader, Exclusive::Yes,
                               DeviceSetup::Buffer::Header, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    // The answer stands in the tenth byte, so at least ten are needed. There '0' means the switch
    // has still to be written, and any other character means it is set.
    if (reply.size() <= 9) return OPOS_E_ILLEGAL;
    *ok = reply[9] != '0' ? 1 : 0;
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::WriteMemorySwitch(LONG* ext)
{
    *ext = 0;
    if (Property(pid::MemorySwitch) == 0 || !m_io) return OPOS_SUCCESS;
    DeviceSetup setup = Setup();
    CStringEx b = setup.Command(cmd::SelectPrinter);
    b.Append(setup.Command(cmd::MemorySwitchSet2));
    // Exclusive use is held over both the sending and the wait for the restart. There must be no
    // early return before it is switched off below, or the port would stay reserved.
    m_io->PrepareReply(kExclusiveOn, 0);
    LONG r = setup.SendRestarting(b, kSwitchWriteRecord, ext);
    // Printers of the group Ptrs_E get 30 seconds to come back, others 10. After a failed sending
    // there is no wait.
    if (r == OPOS_SUCCESS)
        r = WaitForPrinterReady(setup.IsGroup(u"Ptrs_E") ? kSwitchWaitE : kSwitchWait, ext);
    m_io->PrepareReply(kExclusiveOff, 0);
    return r;
}

LONG CPtrCommonCtl::ReadPaperWidth(LONG* width, LONG* ext) { return Setup().ReadPaperWidth(width, ext); }

LONG CPtrCommonCtl::WritePaperWidth(LONG width, LONG* ext)
{
    LONG changed = 0;
    const LONG r = Setup().WritePaperWidth(width, &changed, ext);
    // Passes the changed mark on in ext, where CheckDeviceSettings reads it as a restart. On
    // failure ext keeps the extended code.
    if (r == OPOS_SUCCESS) *ext = changed;
    return r;
}

LONG CPtrCommonCtl::WritePaperType(LONG currentType, LONG* ext)
{
    LONG changed = 0;
    const LONG r = Setup().WritePaperType(currentType, m_paperTypeFixed, SetupRoad::Claim, &changed, ext);
    if (r == OPOS_SUCCESS) *ext = changed;
    return r;
}

LONG CPtrCommonCtl::WaitForPrinterReady(DWORD timeoutMs, LONG* ext)
{
    LONG ready = 0;
    const LONG r = Setup().WaitForPrinterReady(timeoutMs, SetupRoad::Claim, &ready, ext);
    // The 1 is the restart mark that WriteMemorySwitch passes on to CheckDeviceSettings.
    if (r == OPOS_SUCCESS) *ext = 1;
    return r;
}

LONG CPtrCommonCtl::VerifyDevice(LONG* model, LONG* ext)
{
    *model = -1;
    FirmwareAge age = FirmwareAge::Supported;
    const LONG r = Setup().VerifyDevice(&age, ext);
    // The notice depends on the firmware age alone and not on r. The flag is set before the notice
    // appears, so a second call that arrives while it is shown does not open another.
    if (age != FirmwareAge::Supported && !m_firmwareNoticeShown) {
        m_firmwareNoticeShown = true;
        if (age == FirmwareAge::Newer)
            ShowFirmwareNewer();
        else
            ShowFirmwareOlder();
    }
    return r;
}

LONG CPtrCommonCtl::ShowFirmwareNewer() { return printerkit::ShowFirmwareNewerNotice(m_options); }

LONG CPtrCommonCtl::ShowFirmwareOlder() { return printerkit::ShowFirmwareOlderNotice(m_options); }

LONG CPtrCommonCtl::SetupDevice(LONG* ext)
{
    const LONG r = Setup().SendSetupSequence(ext);
    if (r != OPOS_SUCCESS) return r;
    // The initialised mark is set only after the whole sequence went out; a failure above leaves
    // the state as it was.
    if (m_state) {
        m_state->SetState(5, 0);
        m_state->EnableInitialized();
    }
    return OPOS_SUCCESS;
}

void CPtrCommonCtl::ApplyCustomValue()
{
    SetProperty(pid::ThaiAllowed, Property(pid::CustomValue7Present));
}

// ---- the journal share

void CPtrCommonCtl::EnterClaimSetup()
{
    // There are two levels to test: the control may have no share at all, or the place for it may
    // still be empty.
    if (m_journalShare && *m_journalShare) (*m_journalShare)->SetSetupMark(1);
}

void CPtrCommonCtl::LeaveClaimSetup()
{
    if (m_journalShare && *m_journalShare) (*m_journalShare)->SetSetupMark(0);
}

void CPtrCommonCtl::AfterClaim()
{
    SetProperty(stid::SlipSideToFeed, 0, 1);
    if (m_journalShare && *m_journalShare) (*m_journalShare)->SetClaimedMark(1);
}

void CPtrCommonCtl::AfterRelease()
{
    if (m_journalShare && *m_journalShare) (*m_journalShare)->SetClaimedMark(0);
}

// Busy only for another object's set-up: this control's own mark is left out of the question.
LONG CPtrCommonCtl::IsSetupBusy()
{
    // To be called only between EnterClaimSetup and LeaveClaimSetup, since it ends with this
    // control's mark set to 1 whatever it was before.
    if (!m_journalShare || !*m_journalShare) return 0;
    IEJPtrShareInfo& share = **m_journalShare;
    share.SetSetupMark(0);
    // Only the low byte is the answer; a value of 0x100 counts as not busy.
    const LONG busy = share.IsSetupBusy() & 0xFF;
    share.SetSetupMark(1);
    return busy;
}

// ---- power and groups

void CPtrCommonCtl::UpdatePowerState(LONG state)
{
    LONG value = 0;
    switch (state) {
    case 0: value = kPowerOnline; break;
    case 1: value = kPowerOffline; break;
    case 2: value = kPowerOff; break;
    case 3: value = kPowerOffOffline; break;
    case -1: value = kPowerUnknown; break;
    // An unknown state leaves the property at its last value.
    default: return;
    }
    // With a power reporting capability of 1 off and offline are not told apart: state 2 first
    // gives 2002 and is then reported as 2004, and state 1 ends the same way.
    if (Property(PIDX_CapPowerReporting) == 1 && (state == 1 || state == 2)) value = kPowerOffOffline;
    SetProperty(PIDX_PowerState, value);
}

void CPtrCommonCtl::ApplyGroupSharing()
{
    if (!plat::equalsNoCase(m_groupId, u"Ptrs_S") && Property(pid::ClearBufferOnError) == 1)
        SetProperty(pid::ClearBufferOnError, 0);
    // Must stay behind the first test. An adapter group is no Ptrs_S either, so its property may
    // just have been set to 0, and this line has the last word.
    if (IsAdapterGroup()) SetProperty(pid::ClearBufferOnError, 1);
}

void CPtrCommonCtl::UpdateCapPowerReporting()
{
    LONG kind = -1;
    // If the port gives no answer the capability stays as it is. If it answers with -1, the
    // capability is set to 0.
    if (!m_io || m_io->GetPortProperty(3, &kind) != 0) return;
    switch (kind) {
    case 1: SetProperty(PIDX_CapPowerReporting, 1); break;
    case 2: SetProperty(PIDX_CapPowerReporting, IsAdapterGroup() ? 1 : 2); break;
    case -1: SetProperty(PIDX_CapPowerReporting, 0); break;
    default: break;
    }
}

LONG CPtrCommonCtl::GetPowerState()
{
    LONG state = -1;
    if (m_io) m_io->GetPortProperty(2, &state);
    // With an adapter every state but 0 becomes 3, also the -1 of a missing answer. The tests for
    // 2 in Claim and StartDevicePreparation therefore never refuse an adapter group.
    if (state != 0 && IsAdapterGroup()) return 3;
    return state;
}

LONG CPtrCommonCtl::IsAdapterGroup() { return plat::equalsNoCase(m_groupId, u"Ptrs_U") && m_adapter ? 1 : 0; }

// A virtual port is judged by the physical port behind it. QVPORT1 over COM1 gives 1 if the group
// id contains "_B" and 0 if not; a plain COM1 gives 0; a name with NET or WIR gives 1 unless it
// also contains COM, LPT or USB.
LONG CPtrCommonCtl::IsAutoPowerPort()
{
    std::string port;
    if (!deviceString(m_deviceName, "Port", port)) return 0;
    LONG groupMark = 0;
    if (port.compare(0, 6, "QVPORT") == 0) {
        std::string physical, group;
        deviceString(m_deviceName, "PhysicalPort", physical);
        if (!deviceString(m_deviceName, "GroupID", group)) return 0;
        groupMark = group.find("_B") != std::string::npos ? 1 : 0;
        port = physical;
    }
    const auto has = [&](const char* s) { return port.find(s) != std::string::npos; };
    if (has("COM")) return groupMark;
    return !has("LPT") && !has("USB") && (has("NET") || has("WIR")) ? 1 : 0;
}

// ---- the recovery thread

void CPtrCommonCtl::StartStatusThread()
{
    std::lock_guard<std::mutex> lock(m_recoveryLock);
    // Tested under the lock, so two notices at the same time cannot both pass. A running thread, a
    // release under way or a control that is not claimed makes this call do nothing.
    if (m_claimSetup != 1 || isSet(m_releasing.get()) || isSet(m_threadRunning.get()) ||
        Property(PIDX_Claimed) == 0)
        return;
    if (m_recoveryThread) {
        // The last run ended (thread-running is clear): collect it.
        WaitForSingleObject(m_recoveryThread.get(), INFINITE);
        m_recoveryThread.reset();
    }
    SetEvent(m_recovering.get());
    // A release leaves the stop event set; without this the new thread would end at its first
    // pause.
    ResetEvent(m_threadStop.get());
    // Marked running before the thread starts, so that a second notice cannot start another.
    SetEvent(m_threadRunning.get());
    DWORD id = 0;
    m_recoveryThread.reset(plat::startThread(
        [this] {
            RunStatusThread();
            return DWORD{0};
        },
        0, &id));
    m_recoveryThreadId = id;
    plat::sleepMs(kStartSettleMs);
}

// Repeats the set-up until it succeeds or a stop arrives. The first pass flushes, initialises and
// sets up. If a step fails, the next passes only ask for the real-time status, and once that
// answers with 0 the whole set-up starts again from the flush.
void CPtrCommonCtl::RunStatusThread()
{
    SetEvent(m_threadRunning.get());
    if (m_state) m_state->EnableRecovering();
    LONG failed = 0;
    while (PauseUnlessStopped(kRecoveryPollMs)) {
        LONG ext = 0;
        if (failed != 0) {
            failed = GetRealtimeStatus(&ext);
            continue;
        }
        failed = FlushPrinterBuffer(&ext);
        if (failed == 0) failed = InitializeDevice(&ext);
        if (failed == 0) failed = SetupDevice(&ext);
        if (failed == 0) {
            // The printer was just initialised again and no longer has the settings sent before,
            // so they must not be taken as still in force.
            if (m_io)
                if (CPtrBaseSetting* setting = m_io->GetSetting()) setting->InvalidateAll();
            break;
        }
    }
    if (!m_state || m_state->IsState(21, 1) != 1) SetProperty(stid::SlipSideToFeed, 0, 1);
    if (m_state) m_state->DisableRecovering();
    // Cleared after the recovering state was taken back, because StartStatusThread takes a clear
    // event to mean that this run is over.
    ResetEvent(m_threadRunning.get());
    ResetEvent(m_recovering.get());
}

// Fills up what the printer may still be waiting for and then clears its buffers. A dummy size of
// 100 sends 100 zero bytes and the clear command; a negative size sends the command alone; 0 sends
// nothing.
LONG CPtrCommonCtl::FlushPrinterBuffer(LONG* ext)
{
    *ext = 0;
    if (!m_io) return OPOS_SUCCESS;
    const LONG n = m_io->GetDummySize();
    if (n == 0) return OPOS_SUCCESS;
    CStringEx b;
    b.resize(static_cast<size_t>(n > 0 ? n : 0), 0);
    b.Append(Setup().Command(cmd::ClearBuffers));
    const LONG r = m_io->OutputCommand(b, kFlushRecord, ext);
    // Reset only after success, so that a repeated attempt sends the same filling again.
    if (r == OPOS_SUCCESS) m_io->SetDummySize(0);
    return r;
}

}   // namespace posprinter
