// The control's OPOS life after the parts exist: Open with its registry values, Close, Claim,
// Release and ClearOutput, the state checks, the values of an error event, the port and group
// rules, the start of the device preparation, enabling and the power state, the journal-share
// switches, and the claim step that reads the printer settings with the memory switches.
#include "posprinter2/control/CPtrCommonCtl.h"

#include "posprinter2/control/StatisticsIds.h"
#include "posprinter2/output/CPtrCommonStateRealtime.h"
#include "posprinter2/output/CPtrServicePreparationParts.h"
#include "posprinter2/output/PtrCommandIds.h"
#include "printerkit/assembly/PartAssembly.h"
#include "platform/base/Clock.h"
#include "platform/base/Profile.h"
#include "platform/base/Strings.h"
#include "platform/base/Trace.h"
#include "platform/opos/OposConstants.h"
#include "posshared/COposRegistry.h"
#include "posshared/PrinterReasons.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/ErrorTexts.h"
#include "printerkit/parts/PortExclusive.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <cstdio>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace posprinter2 {

using namespace plat::opos;
using printerkit::CPtrMisc;
using printerkit::CStringEx;
using printerkit::kExclusiveOn, printerkit::kExclusiveOff;

namespace {

constexpr LONG kDevice = -1, kReceipt = 0;

constexpr LONG kOptionPaperIndex = 5, kOptionThai1Pass = 1052;

constexpr LONG kEventError = 4, kEventStatusUpdate = 16;
constexpr LONG kTransactionNormal = 12, kLeavePageMode = 3;
constexpr LONG kRemoveAllOutput = 1;

// Port properties of the port part.
constexpr LONG kPortPower = 2, kPortKind = 3, kPortResume = 4, kPortClaimState = 6;
constexpr LONG kPortUnusable = 2, kPortSharedUsb = 3;

// Reply exchanges of the port part.
constexpr LONG kReplyNone = 0, kReplyHeader = 6;

constexpr printerkit::PTR_DATA_INFO kQueryRecord{-1, -2, 1, 0x208, -1, 0, 0x350, 0};
constexpr printerkit::PTR_DATA_INFO kWriteRecord{-1, -2, 1, 0x208, -1, 0, 0x310, 0};
constexpr DWORD kReplyWaitMs = 5000;
constexpr DWORD kRestartWaitMs = 82000;
// The poll time is the step of both restart loops; the gone limit caps the first of them, and the
// extra time is added after the second.
constexpr DWORD kRestartPollMs = 500, kRestartGoneLimitMs = 5000, kPtrsPExtraMs = 3000;

constexpr DWORD kReleasePollMs = 50;

std::string narrow(std::u16string_view s) { return plat::encode(CP_ACP, s); }

bool isSet(HANDLE event) { return event && WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

// Folds the ASCII letters alone, without the locale: "PTRS_u" equals "Ptrs_U", while letters
// outside a to z must match exactly.
bool sameIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - 32);
        if (y >= u'a' && y <= u'z') y = static_cast<char16_t>(y - 32);
        if (x != y) return false;
    }
    return true;
}

}   // namespace

// Waits through the message-aware sleep with the peek range and key setting that Open read, so
// callers on the application's thread do not simply block it.
void CPtrCommonCtl::Pause(DWORD ms)
{
    CPtrMisc::SleepWithMessages(ms, static_cast<UINT>(m_peekLow), static_cast<UINT>(m_peekHigh), m_removeKey,
                                m_appThread, TRUE, m_removeKey);
}

// ---- open and close

LONG CPtrCommonCtl::Open(const std::string&, const std::string& deviceName, IDispatch*)
{
    posshared::COposRegistry kit;
    if (const LONG rc = posshared::openPrinterKitKey(kit)) return rc;
    DWORD peek = 0, removeKey = 0;
    if (kit.QueryDword("PeekRange", &peek) == posshared::kRegOk) {
        // The low word is the first message and the high word the last: 0x00120010 gives 16 to 18.
        // A range that runs backwards is ignored and the previous values stay.
        const LONG low = static_cast<LONG>(peek & 0xFFFF), high = static_cast<LONG>(peek >> 16);
        if (high >= low) {
            m_peekLow = low;
            m_peekHigh = high;
        }
    }
    // Any non-zero value is stored as 1; a missing value keeps the member's present setting.
    if (kit.QueryDword("RemoveKeyMessage", &removeKey) == posshared::kRegOk) m_removeKey = removeKey != 0 ? 1 : 0;
    kit.Close();

    posshared::COposRegistry device;
    if (const LONG rc = posshared::openPrinterDeviceKey(device, deviceName)) return rc;
    DWORD limit = 0;
    if (device.QueryDword("DisplayMaxImageSize", &limit) == posshared::kRegOk)
        m_displayImageLimit = static_cast<LONG>(limit);
    if (const LONG rc = posshared::checkInternalVersion(device)) {
        // Open has no argument for an extended code, so this one reaches the application through
        // the property relay.
        if (rc == OPOS_E_NOSERVICE && m_basePropertyRelay)
            m_basePropertyRelay->SetPropertyNumber(PIDX_ResultCodeExtended, OPOS_EX_IMAGE_NOT_FOUND);
        return rc;
    }
    // Bit 0 of the paper property decides whether the paper index is taken from the options. An
    // option of -1 counts as index 0, as does a missing option part.
    if (Property(stid::Paper, kReceipt) & 0x1) {
        LONG index = 0;
        if (m_options) m_options->GetOption(kOptionPaperIndex, &index);
        if (index == -1) index = 0;
        SetProperty(stid::LineWidthMax, index, kReceipt);
    }
    if (Property(pid::MultilingualFontSetup) == 1) ApplyMultilingualFont();
    // Must follow the registry reading above, because the port part is given the peek range and
    // key setting found there.
    if (m_io) m_io->SetMessagePump(m_peekLow, m_peekHigh, m_removeKey);
    ApplyDefaultOptions();
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::Close()
{
    return printerkit::CommonPartSteps<CPtrCommonCtl>::Close(*this, Property(PIDX_Claimed) != 0);
}

// ---- claim, release, clear

LONG CPtrCommonCtl::Claim(LONG timeout, LONG* ext)
{
    using Common = printerkit::CommonPartSteps<CPtrCommonCtl>;
    // Kept apart from the returned code, so that a refusal by the port can be told from a failure
    // in another step of the claim.
    LONG port = OPOS_SUCCESS;
    if (const LONG r = Common::ClaimPort(*this, timeout, ext, &port); r != OPOS_SUCCESS) {
        if (port == OPOS_SUCCESS || !m_multiInterface) return r;
        // Another interface of the printer holds the port, whatever the port answered.
        *ext = OPOS_EX_MULTI_INTERFACE;
        return OPOS_E_ILLEGAL;
    }
    // The port is already claimed here but m_claimed is still 0, so these early returns give the
    // port back themselves.
    if (GetPortState() == kPortUnusable) {
        m_io->Release();
        *ext = m_multiInterface ? OPOS_EX_MULTI_INTERFACE : OPOS_EX_PRINTER_OFF;
        return OPOS_E_ILLEGAL;
    }
    if (m_multiInterface && m_mltIF) {
        if (m_mltIF->CheckInterface(timeout) != OPOS_SUCCESS) {
            m_io->Release();
            *ext = OPOS_EX_MULTI_INTERFACE;
            return OPOS_E_ILLEGAL;
        }
        // Started after the interface check passed; Release stops it under the same condition.
        m_mltIF->Start();
    }
    if (m_async) m_async->Start();
    // Nothing is known of what the printer was set to before this claim, so the remembered
    // settings are dropped and will be sent anew.
    if (printerkit::CPtrBaseSetting* setting = m_io->GetSetting()) setting->InvalidateAll();
    m_claimed = 1;
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::Release(LONG* ext)
{
    using Common = printerkit::CommonPartSteps<CPtrCommonCtl>;
    // ClearOutput refuses while the family output mode is on: a release ends it first.
    m_familyOutputMode = 0;
    // A refusal returns before the stop event is set, so the workers keep running and m_claimed is
    // unchanged.
    if (const LONG r = Common::ClearForRelease(*this, ext); r != OPOS_SUCCESS) return r;
    // The recovery and firmware threads end on the stop event; each clears its event as it ends.
    SetEvent(m_stop.get());
    while (isSet(m_recoveryRunning.get()) || isSet(m_firmwareBusy.get())) Pause(kReleasePollMs);
    // The busy event may be cleared shortly before the thread has really ended; the join closes
    // that gap before the parts it uses are stopped.
    JoinFirmwareWorker();
    if (m_events) m_events->RemoveAll(0);
    if (m_async) m_async->Stop();
    if (m_multiInterface && m_mltIF) m_mltIF->Stop();
    // Stand-alone operation never starts the device preparation, so just its initialised mark is
    // taken back; otherwise the running preparation is stopped.
    if (m_standAlone) {
        if (m_state) m_state->DisableInitialized();
    } else if (m_preparationRunning) {
        if (m_preparation) m_preparation->Stop(0);
        m_preparationRunning = 0;
    }
    const LONG released = Common::ReleasePortAndState(*this);
    // Cleared before the result is checked: left set after a failed release, it would keep
    // StartStatusThread from ever starting a recovery.
    ResetEvent(m_releasing.get());
    if (released != OPOS_SUCCESS) return released;
    // Left set, the stop event would reach into the next claim and end a worker that waits on it.
    ResetEvent(m_stop.get());
    if (m_standAlone) ExitStatistics();
    m_claimed = 0;
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::ClearOutput(LONG* ext)
{
    *ext = 0;
    if (IsJournalBusy()) return OPOS_E_BUSY;
    if (m_familyOutputMode != 0) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    // Transactions, rotation and page mode go back to normal first, so that what is printed next
    // does not inherit a half-finished mode.
    if (m_transaction) m_transaction->SetControl(kTransactionNormal);
    if (m_journalTransaction) m_journalTransaction->SetControl(kTransactionNormal);
    if (m_rotate) m_rotate->SetRotation(printerkit::PtrRotation::Normal);
    if (m_pageMode) m_pageMode->PageModePrint(kLeavePageMode);
    // Just the error events are removed here; status and other events stay queued, whereas Release
    // calls RemoveAll with 0.
    if (m_events) m_events->RemoveAll(kEventError);
    // The waiting jobs go before the port's output, so that none of them can refill the port after
    // it was emptied.
    if (m_async) m_async->ClearJobs();
    if (m_io) m_io->RemoveOutput(kRemoveAllOutput, -1);
    // Clearing the printer's own buffer may fail, for example with the printer off; the call still
    // succeeds because the output held on this side is gone.
    LONG ignored = 0;
    ClearPrinterBuffer(&ignored);
    return OPOS_SUCCESS;
}

// ---- checks

LONG CPtrCommonCtl::CheckState(LONG flags)
{
    // The claim is tested before the enabling, so a device that is neither gives the claim's code.
    if ((flags & kMustBeClaimed) && Property(PIDX_Claimed) == 0) {
        LONG code = OPOS_E_NOTCLAIMED;
        // The port part may replace the code with a more exact one; without a port part it stays
        // "not claimed".
        if (m_io) m_io->GetPortProperty(kPortClaimState, &code);
        return code;
    }
    if ((flags & kMustBeEnabled) && Property(PIDX_DeviceEnabled) == 0) return OPOS_E_DISABLED;
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::CheckDeviceReady(LONG station, LONG* ext)
{
    *ext = 0;
    // An initialised printer passes without further checks, and so does a control without a state
    // part. Otherwise the error and the condition are asked for a specific reason, and "not ready"
    // is the answer when neither has one.
    if (!m_state || m_state->IsInitialized()) return OPOS_SUCCESS;
    LONG r = m_state->CheckError(ext);
    if (r != OPOS_SUCCESS) return r;
    r = m_state->CheckCondition(station, 0, 0, 0, ext);
    if (r != OPOS_SUCCESS) return r;
    *ext = OPOS_EX_NOT_READY;
    return OPOS_E_ILLEGAL;
}

LONG CPtrCommonCtl::IsJournalBusy() { return isSet(m_journalBusy.get()) ? 1 : 0; }

// ---- error events

void CPtrCommonCtl::PrepareErrorEvent(LONG resultCode, LONG extended, LONG locus)
{
    // Either condition alone makes the error fatal: a missing printer is fatal whatever the
    // extended code, and an unrecoverable error whatever the result code.
    const bool fatal = extended == OPOS_EX_UNRECOVERABLE || resultCode == OPOS_E_NOHARDWARE;
    SetProperty(PIDXPtr_ErrorStation, locus);
    SetProperty(PIDXPtr_ErrorLevel, fatal ? PTR_EL_FATAL : PTR_EL_RECOVERABLE);
    if (m_property)
        m_property->SetPropertyString(PIDXPtr_ErrorString, printerkit::ErrorEventText(resultCode, extended),
                                      kDevice, 1);
}

void CPtrCommonCtl::SetErrorResponse(LONG response)
{
    if (m_async) m_async->SetErrorResponse(response);
}

void CPtrCommonCtl::QueueOposEvent(LONG kind, LONG value1, LONG value2, LONG value3, const std::u16string& text)
{
    if (!m_events) return;
    // Status events are dropped while the device is disabled; other kinds are queued all the same.
    // SetDeviceEnabled therefore stores the property before it fires the first statuses.
    if (kind == kEventStatusUpdate && Property(PIDX_DeviceEnabled) == 0) return;
    m_events->QueueEvent(kind, value1, value2, value3, text);
}

// ---- port and group rules

LONG CPtrCommonCtl::IsSharedUsbGroup() { return m_sharedUsb == 1 && sameIgnoringCase(m_group, u"Ptrs_U") ? 1 : 0; }

LONG CPtrCommonCtl::GetPortState()
{
    LONG value = -1;
    if (m_io) m_io->GetPortProperty(kPortPower, &value);
    // A power value of 0 is returned as it is, even for the shared USB group. Any other value
    // becomes 3 there, so a 2 is not seen as kPortUnusable and neither Claim nor the preparation
    // refuses it; without a port part the value is -1.
    if (value == 0) return 0;
    return IsSharedUsbGroup() ? kPortSharedUsb : value;
}

LONG CPtrCommonCtl::ApplyGroupSetting()
{
    // Outside Ptrs_S the property is first forced to 0, and the shared USB group then sets it to 1
    // again. Ptrs_S keeps what it had.
    if (!sameIgnoringCase(m_group, u"Ptrs_S") && Property(pid::ClearBufferOnError) == 1)
        SetProperty(pid::ClearBufferOnError, 0);
    if (!IsSharedUsbGroup()) return 0;
    SetProperty(pid::ClearBufferOnError, 1);
    return 0;
}

void CPtrCommonCtl::UpdatePowerReporting()
{
    LONG kind = 0;
    if (!m_io) return;
    m_io->GetPortProperty(kPortKind, &kind);
    // Kind 1 gives 1, kind 2 gives 2 or, in the shared USB group, 1, and kind -1 gives 0. Another
    // kind, the starting 0 included, leaves the property alone.
    if (kind == 1) SetProperty(PIDX_CapPowerReporting, 1);
    else if (kind == 2) SetProperty(PIDX_CapPowerReporting, IsSharedUsbGroup() ? 1 : 2);
    else if (kind == -1) SetProperty(PIDX_CapPowerReporting, 0);
}

LONG CPtrCommonCtl::IsNetworkPort()
{
    posshared::COposRegistry reg;
    if (reg.OpenKey("\\ServiceOPOS", narrow(m_deviceName).c_str(), 0) != posshared::kRegOk) return 0;
    const bool linkHub =
        m_property && dynamic_cast<printerkit::CPtrCommonProperty*>(m_property) &&
        static_cast<printerkit::CPtrCommonProperty*>(m_property)->GetPortServiceInstalled() != 0;
    std::string port;
    // A port service that is installed has its own value name; the rest of the method treats both
    // alike.
    if (reg.QueryString(linkHub ? "QVPort" : "Port", port) != posshared::kRegOk) return 0;
    bool physical = false, bGroup = false;
    // A name starting with QVPORT is not the real port, which is looked up in PhysicalPort. The
    // name is cleared first, so that a failed lookup matches none of the tests below and gives 0.
    if (port.compare(0, 6, "QVPORT") == 0) {
        std::string group;
        port.clear();
        if (reg.QueryString("GroupID", group) == posshared::kRegOk) {
            bGroup = group.find("_B") != std::string::npos;
            if (reg.QueryString("PhysicalPort", port) == posshared::kRegOk) physical = true;
        }
    }
    const auto has = [&](const char* text) { return port.find(text) != std::string::npos; };
    // A COM port counts as network just when it was reached through QVPORT and its group contains
    // "_B". COM3 entered directly gives 0; QVPORT1 with group "X_B" and physical port COM3 gives
    // 1.
    if (has("COM")) return physical && bGroup ? 1 : 0;
    if (has("LPT") || has("USB")) return 0;
    if (has("NET") || has("WIR")) return 1;
    return 0;
}

LONG CPtrCommonCtl::IsThai1PassDevice()
{
    LONG value = 0;
    if (!m_options || m_options->GetOption(kOptionThai1Pass, &value) != OPOS_SUCCESS) return 0;
    // Both 0 and -1 mean the option is off; any other value turns it on.
    return value != -1 && value != 0 ? 1 : 0;
}

LONG CPtrCommonCtl::GetCurrentStation()
{
    printerkit::SettingValues values{};
    printerkit::CPtrBaseSetting* setting = m_io ? m_io->GetSetting() : nullptr;
    // Before any settings were sent the answer is 0, the same number as the receipt station.
    if (!setting || setting->GetSentSettings(&values) != OPOS_SUCCESS) return 0;
    return values.Station;
}

LONG CPtrCommonCtl::WriteProfileNumber(const std::string& section, const std::string& key, LONG value,
                                       const std::string& file)
{
    // The longest text, "-2147483648", needs 12 characters with its end mark. The return value is
    // that of the Windows call: non-zero for success, not an OPOS code.
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    return WritePrivateProfileStringA(section.c_str(), key.c_str(), text, file.c_str());
}

LONG CPtrCommonCtl::GetRealtimeStatus(LONG* status)
{
    CPtrCommonStateRealtime realtime(&m_property, &m_rcmd, &m_io);
    return realtime.CheckRealtimeStatus(status);
}

// ---- the journal share

// The claiming flag is the request, the claimed flag the state, the journal's busy flag the reply.
void CPtrCommonCtl::SetJournalShareRequestOn()
{
    // The share is a pointer to a pointer, so both levels are tested: the outer one may be set
    // while no share exists yet.
    if (m_journalShare && *m_journalShare) (*m_journalShare)->SetPrinterClaiming(1);
}
void CPtrCommonCtl::SetJournalShareRequestOff()
{
    if (m_journalShare && *m_journalShare) (*m_journalShare)->SetPrinterClaiming(0);
}
void CPtrCommonCtl::SetJournalShareStateOn()
{
    if (m_journalShare && *m_journalShare) (*m_journalShare)->SetPrinterClaimed(1);
}
void CPtrCommonCtl::SetJournalShareStateOff()
{
    if (m_journalShare && *m_journalShare) (*m_journalShare)->SetPrinterClaimed(0);
}
LONG CPtrCommonCtl::GetJournalShareReply()
{
    // Without a share the journal counts as not busy, so nobody waits for a reply that cannot
    // come.
    return m_journalShare && *m_journalShare ? (*m_journalShare)->GetJournalBusy() : 0;
}

// ---- enabling and power

LONG CPtrCommonCtl::StartDevicePreparation()
{
    // The return value is 1 for started and 0 for not started, not an OPOS code; SetDeviceEnabled
    // compares it with 1.
    if (GetPortState() == kPortUnusable) return 0;
    if (!m_preparation || !m_preparationParts) return 0;
    CPtrDevicePreparationParts& parts = *m_preparationParts;
    // The parts, message range and device name are handed over before the start, because the
    // preparation thread may use them at once.
    parts.SetParts(m_state, m_statistics, m_property, m_options, m_rcmd, m_info, &m_bookkeptImages, m_io,
                   m_async, m_registeredBitmaps);
    parts.SetMessagePump(m_peekLow, m_peekHigh, m_removeKey, m_appThread);
    parts.SetDeviceName(m_deviceName);
    // A mark left from an earlier run would satisfy the wait below before the new thread has
    // reported.
    ResetEvent(m_preparationStarted.get());
    if (m_preparation->StartWithParts(0, m_preparationStarted.get(), &parts, m_state) != OPOS_SUCCESS) return 0;
    // The started report is awaited for a bounded time: a thread that never reports fails the
    // enabling instead of holding the application's call for ever.
    const DWORD w = CPtrMisc::WaitWithMessages(m_preparationStarted.get(), kPreparationWaitMs,
                                               static_cast<UINT>(m_peekLow), static_cast<UINT>(m_peekHigh),
                                               m_removeKey, m_appThread, TRUE, m_removeKey);
    // The preparation is stopped before 0 is returned, so that it does not go on behind an
    // enabling that was refused.
    if (w != WAIT_OBJECT_0) {
        m_preparation->Stop(0);
        return 0;
    }
    return 1;
}

bool CPtrCommonCtl::PreparedAnotherPrinter()
{
    LONG ext = 0;
    // A refusal needs both a last result of 0 and the wrong-printer code; any other outcome lets
    // the enabling go on.
    if (!m_preparation || m_preparation->GetLastResult(&ext) != 0 || ext != OPOS_EX_WRONG_PRINTER) return false;
    const auto* parts = dynamic_cast<const CPtrServicePreparationParts*>(m_preparationParts);
    const std::string why = parts ? parts->IdentityRefusal() : std::string();
    plat::traceFailure("%s", why.empty() ? "the printer is another one than the logical device's" : why.c_str());
    return true;
}

void CPtrCommonCtl::SetDeviceEnabled(LONG value)
{
    // True just for the step from disabled to enabled: writing 1 to an enabled device starts
    // nothing and fires no statuses.
    const bool turningOn = value == 1 && Property(PIDX_DeviceEnabled) == 0;
    if (m_standAlone) {
        if (m_state) m_state->EnableInitialized();
        SetProperty(PIDX_DeviceEnabled, value);
        if (!turningOn) return;
        UpdatePowerState();
    } else {
        bool failed = false, anotherPrinter = false;
        if (turningOn) {
            OnFirstEnable();
            // Disabling leaves the preparation running, and Release stops it, so enabling again
            // within one claim reuses it.
            if (!m_preparationRunning) {
                if (StartDevicePreparation() == 1)
                    m_preparationRunning = 1;
                else
                    failed = true;
            }
            // The first preparation found another printer than the logical device's: it would
            // never be prepared, so the enabling is refused with the preparation's reason.
            if (!failed && PreparedAnotherPrinter()) {
                m_preparation->Stop(0);
                m_preparationRunning = 0;
                failed = anotherPrinter = true;
            }
            UpdatePowerState();
        }
        // A failed enabling stores 0, so the application reads the device as disabled and the
        // status events stay off.
        SetProperty(PIDX_DeviceEnabled, failed ? 0 : value);
        if (anotherPrinter)
            Refuse(OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER);
        else if (failed)
            Refuse(OPOS_E_NOHARDWARE);
        if (m_state && m_state->IsInitialized() == 0) SetStatisticsValue(statid::CommunicationErrorCount, 1);
        if (!turningOn || failed) return;
    }
    // The property is already stored here; fired earlier, these statuses would be dropped by
    // QueueOposEvent.
    if (m_state) m_state->FireStatusUpdateAll();
    if (Property(PIDXPtr_FlagWhenIdle) == 1) QueueOposEvent(kEventStatusUpdate, PTR_SUE_IDLE, 0, 0, u"");
}

void CPtrCommonCtl::UpdatePowerState()
{
    LONG value = -1;
    if (m_io) m_io->GetPortProperty(kPortPower, &value);
    // With reporting level 1 the port values 1 and 2 are not told apart: both become 3 and give
    // 2004. With level 2 they give 2003 and 2002, so the table is not in numeric order.
    if (Property(PIDX_CapPowerReporting) == 1 && (value == 1 || value == 2)) value = 3;
    static constexpr LONG kStates[] = {2001, 2003, 2002, 2004};
    // No known power value gives 2000; a value above 3 or below -1 leaves the property as it was.
    if (value == -1)
        SetProperty(PIDX_PowerState, 2000);
    else if (value >= 0 && value <= 3)
        SetProperty(PIDX_PowerState, kStates[value]);
}

void CPtrCommonCtl::SetLetterQuality(LONG id, LONG value)
{
    if (!m_property) return;
    if (id == PIDXPtr_RecLetterQuality) {
        if (m_rotate && m_rotate->IsSideways()) Refuse(OPOS_E_ILLEGAL, OPOS_EX_SIDEWAYS);
        m_property->SetPropertyNumber(id, value, kReceipt, 0);
    } else if (id == PIDXPtr_JrnLetterQuality || id == PIDXPtr_SlpLetterQuality) {
        m_property->SetPropertyNumber(id, value, kDevice, 0);
    }
}

// ---- the printer settings the claim reads

LONG CPtrCommonCtl::ReadPrinterSettings(LONG* ext)
{
    *ext = 0;
    // The values of the last reading are the starting point and are applied again unchanged when
    // the device information is still valid.
    LONG index = m_paperWidthIndex, hasThai = m_hasThai, type = m_thaiType;
    // Non-zero when the printer restarted for memory switch 1: the claim initialises it again.
    LONG restarted = 0;
    if (!m_deviceInfo.valid) {
        LONG bit = 0;
        LONG r = ReadMemorySwitch1(&bit, ext);
        // The property is tested too, because ReadMemorySwitch1 also gives bit 0 without asking
        // when the printer has no such switch setting.
        if (r == OPOS_SUCCESS && bit == 0 && Property(pid::MemorySwitch) != 0) {
            r = EnableMemorySwitch1(ext);
            // Saved at once, as the readings below use ext for their own codes.
            restarted = *ext;
        }
        if (r == OPOS_SUCCESS) r = ReadMemorySwitch8(&index, ext);
        if (r == OPOS_SUCCESS) r = ReadCustomValue7(&hasThai, &type, ext);
        if (r != OPOS_SUCCESS) return r;
    }
    *ext = restarted;
    // Nothing is stored until all readings succeeded, so a failure halfway leaves the former width
    // and language in place.
    ApplyPaperWidthIndex(index);
    ApplyThaiLanguage(hasThai, type);
    CopyThaiLanguageSetting();
    return OPOS_SUCCESS;
}

void CPtrCommonCtl::ApplyPaperWidthIndex(LONG index)
{
    steps::StorePaperWidth(ClaimSetup(), index);
    m_paperWidthIndex = index;
}

void CPtrCommonCtl::ApplyThaiLanguage(LONG hasThai, LONG type)
{
    steps::StoreThaiLanguage(ClaimSetup(), m_property, hasThai, type);
    m_hasThai = hasThai;
    m_thaiType = type;
}

void CPtrCommonCtl::CopyThaiLanguageSetting() { steps::CopyThaiLanguage(ClaimSetup()); }

LONG CPtrCommonCtl::ReadMemorySwitch(LONG commandId, CStringEx& reply, LONG* ext)
{
    *ext = 0;
    if (!m_io || !m_rcmd) return OPOS_E_ILLEGAL;
    CStringEx request = m_rcmd->GetCommand(cmd::SelectPrinter, kReceipt);
    request.Append(m_rcmd->GetCommand(commandId, kReceipt));
    // Exclusive use comes first and the expected reply is announced before the request is sent, so
    // that a quick answer is not missed or mixed with other output.
    m_io->PrepareReply(kExclusiveOn, 0);
    m_io->PrepareReply(kReplyHeader, 1);
    const LONG r = m_io->OutputCommand(request, kQueryRecord, ext);
    if (r != OPOS_SUCCESS) {
        m_io->PrepareReply(kExclusiveOff, 0);
        return r;
    }
    if (m_io->WaitForReply(kReplyWaitMs) != OPOS_SUCCESS) {
        // After a timeout the expected reply is cancelled before the exclusive use ends; a late
        // answer would otherwise be taken for the reply to a later request.
        m_io->PrepareReply(kReplyNone, 0);
        m_io->PrepareReply(kExclusiveOff, 0);
        *ext = OPOS_EX_NO_REPLY;
        return OPOS_E_ILLEGAL;
    }
    m_io->PrepareReply(kExclusiveOff, 0);
    CStringEx counted, other;
    m_io->GetReplies(counted, reply, other);
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::ReadMemorySwitch1(LONG* bit, LONG* ext)
{
    *bit = 0;
    *ext = 0;
    if (Property(pid::MemorySwitch) == 0) return OPOS_SUCCESS;
    CStringEx reply;
    const LONG r = ReadMemorySwitch(cmd::MemorySwitchRequest, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    // The switch is the tenth byte, so at least ten are needed. The character '0' at index 9 gives
    // 0 and any other byte gives 1.
    if (reply.size() <= 9) return OPOS_E_ILLEGAL;
    *bit = reply[9] == '0' ? 0 : 1;
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::ReadMemorySwitch8(LONG* bit, LONG* ext)
{
    printerkit::DeviceSetup setup = ClaimSetup();
    return steps::ReadPaperWidth(setup, steps::ShortSwitchReply::Index0, bit, ext);
}

LONG CPtrCommonCtl::EnableMemorySwitch1(LONG* ext)
{
    *ext = 0;
    // Success with ext 0 means there was no restart, while success after the wait below comes with
    // ext 1; ReadPrinterSettings passes that on.
    if (Property(pid::MemorySwitch) == 0) return OPOS_SUCCESS;
    if (!m_io || !m_rcmd) return OPOS_E_ILLEGAL;
    CStringEx bytes = m_rcmd->GetCommand(cmd::SelectPrinter, kReceipt);
    bytes.Append(m_rcmd->GetCommand(cmd::MemorySwitchSet2, kReceipt));
    m_io->PrepareReply(kExclusiveOn, 0);
    // The printer may go before the send is reported: it went because the setting restarts it.
    LONG r = ClaimSetup().SendRestarting(bytes, kWriteRecord, ext);
    if (r == OPOS_SUCCESS) r = WaitPrinterRestart(kRestartWaitMs, ext);
    // The connection went with the restart: the port holds its output after the lost send until
    // it is resumed.
    if (r == OPOS_SUCCESS) m_io->SetPortProperty(kPortResume, 0);
    // Exclusive use is held through the whole restart and given up on failure too, so no other
    // output reaches a printer that is just starting.
    m_io->PrepareReply(kExclusiveOff, 0);
    return r;
}

LONG CPtrCommonCtl::WaitPrinterRestart(DWORD timeoutMs, LONG* ext)
{
    *ext = 0;
    // State 5 is the sign of readiness unless the group asks for another; a device without a
    // GroupID keeps it.
    LONG ready = 5;
    bool alsoFive = false;
    DWORD extra = 0;
    std::string group;
    if (DeviceString("GroupID", group)) {
        if (group == "Ptrs_E") {
            ready = 5;
        } else if (group == "Ptrs_P" && Property(PIDX_CapPowerReporting) == 0) {
            ready = 5;
            extra = kPtrsPExtraMs;
        } else {
            // These groups wait for state 6 when the memory switch property is set, and Ptrs_S
            // then accepts 5 as well.
            ready = Property(pid::MemorySwitch) != 0 ? 6 : 5;
            alsoFive = group == "Ptrs_S";
        }
    }
    const std::uint64_t start = plat::clock().nowMs();
    const auto elapsed = [&] { return plat::clock().nowMs() - start; };
    // The wait for the printer to go takes at most half the timeout and never over 5 s: 82000 ms
    // gives 5000, 6000 ms gives 3000.
    const std::uint64_t goneLimit = std::min<std::uint64_t>(timeoutMs / 2, kRestartGoneLimitMs);
    const auto stateIs = [&](LONG item) { return m_state && m_state->IsState(item, kDevice) == 1; };
    while (elapsed() < goneLimit && !stateIs(4) && !stateIs(7) && !stateIs(8)) Pause(kRestartPollMs);
    // Runs even if the printer was never seen to go, as a restart may slip between two polls.
    // Without the first wait the old ready state would be taken for the end of the restart.
    for (;;) {
        if (stateIs(ready) || (alsoFive && stateIs(5))) break;
        // The time counts from the start of the first wait, and readiness is tested before it, so
        // a printer that is ready at the limit still succeeds.
        if (elapsed() >= timeoutMs) {
            *ext = OPOS_EX_NOT_READY;
            return OPOS_E_ILLEGAL;
        }
        Pause(kRestartPollMs);
    }
    // Added on top of the timeout, for Ptrs_P without power reporting.
    if (extra) Pause(extra);
    *ext = 1;
    return OPOS_SUCCESS;
}

}   // namespace posprinter2
