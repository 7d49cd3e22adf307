// Open and close, the display's set-up and restore, claim and release, and enabling (on a port of
// its own or on the printer's shared one).
#include "linedisplay/CSoDispGCtl.h"
#include "linedisplay/CSoDispGCtlParts.h"

#include "linedisplay/ServiceIdentity.h"
#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "posshared/DispatchRows.h"
#include "posshared/display/DisplayDispatchRows.h"
#include "printerkit/legacystate/CPtrG9kState.h"
#include "printerkit/legacystate/CPtrCommonState.h"
#include "printerkit/legacystate/CPtrInputData.h"
#include "printerkit/legacystate/ShareStateView.h"

#include <cstdio>
#include <mutex>

namespace linedisplay {

using posshared::ServiceCall;
using namespace plat::opos;
using namespace ctlparts;
using printerkit::legacystate::CPtrG9kState;

// --- Open and close ----------------------------------------------------------------------------

LONG CSoDispGCtl::OpenService(const std::string& deviceClass, const std::string& deviceName, IDispatch* control)
{
    std::lock_guard guard(m_lock);
    ServiceCall::traceCall(*this, row(posshared::kOpenServiceRow), deviceClass, deviceName, control);
    if (CheckState(kMustBeOpen) == OPOS_SUCCESS) {
        m_openResult = OPOS_OR_ALREADYOPEN;
        return ServiceCall::finish(*this, OPOS_E_ILLEGAL, 0);
    }
    return openBody(deviceClass, deviceName, control);
}

LONG CSoDispGCtl::openFailure(LONG openResult, LONG rc, LONG ext)
{
    closeObjects();
    OpenExit();
    m_open = 0;
    m_openResult = openResult;
    ServiceCall::finish(*this, rc, ext);
    return OPOS_E_ILLEGAL;
}

LONG CSoDispGCtl::openBody(const std::string& deviceClass, const std::string& deviceName, IDispatch* control)
{
    const LONG init = OpenInit(deviceClass.c_str(), deviceName.c_str(), control, kOpenKind, kOpenOption);
    if (init != OPOS_SUCCESS) {
        OpenExit();
        m_open = 0;
        setNumber(PIDX_ResultCode, init);
        if (tracing()) m_trace->TraceResult(init, number(PIDX_ResultCodeExtended));
        return init;
    }
    setNumber(PIDX_ServiceObjectVersion, kServiceObjectVersion);
    if (m_property) m_property->SetString(PIDX_ServiceObjectDescription, kDescriptionResource);

    if (m_settings.Read(plat::toUtf8(m_deviceKey)) != OPOS_SUCCESS)
        return openFailure(OPOS_OR_FAILEDOPEN, OPOS_E_ILLEGAL, 0);
    m_doubleByte = m_settings.capCharacterSet == 11 ? 1 : 0;
    m_descriptorCount = m_settings.capDescriptors != 0 ? m_settings.deviceDescriptors : 0;
    m_descriptorAttributes.assign(static_cast<size_t>(std::max<LONG>(m_descriptorCount, 0)), 0);
    m_capStatisticsReporting = m_settings.capStatisticsReporting;
    m_capUpdateStatistics = m_settings.capUpdateStatistics;
    m_rceInfo = m_settings.rceInfo ? 1 : 0;
    // The printer the display follows: a state of its own with the printer's CapASB, fed by the
    // bytes the port receives; the inkjet slip printers' own state when the master is one of them
    // (by its key path or its model).
    m_input = std::make_unique<CPtrInputData>();
    if (CPtrG9kState::NamesModel(m_settings.master) ||
        (!m_settings.master.empty() && CPtrG9kState::NamesModel(m_settings.masterDeviceName)))
        m_state = std::make_unique<CPtrG9kState>(m_settings.capAsb);
    else
        m_state = std::make_unique<CPtrCommonState>(m_settings.capAsb);
    m_state->InitInstance();

    m_output = std::make_unique<COutputDisp>(m_state.get());
    m_output->SetSharedObjects(m_graphicWindow, m_windowMode, m_doubleByte);
    LONG ext = 0;
    const LONG rc = m_output->InitPort(m_deviceKey.c_str(), CSoPort::ModeDisplay, static_cast<CSoBase*>(this), &ext);
    if (rc != OPOS_SUCCESS) {
        openFailure(ext == OPOS_EX_PRINTER_OFF ? OPOS_OR_CONFIG : OPOS_OR_FAILEDOPEN, rc, ext);
        return OPOS_E_ILLEGAL;
    }
    m_portReady = true;
    m_output->InitConvertibleMode(m_claimSetup, m_secondClaim, m_convertibleModeC);
    if (m_output->Enable(kEnableEverything) != OPOS_SUCCESS) return openFailure(OPOS_OR_FAILEDOPEN, OPOS_E_ILLEGAL, 0);
    m_output->SetRceInfo(m_rceInfo);

    LONG reporting = 0;
    const LONG asked = m_output->GetProperty(CSoPort::PropPortKind, &reporting);
    setNumber(PIDX_CapPowerReporting, asked != OPOS_SUCCESS || reporting == 1 ? 1 : reporting == 2 ? 2 : 0);

    char modes[32];
    std::snprintf(modes, sizeof modes, "%dx%d", static_cast<int>(m_settings.deviceRows),
                  static_cast<int>(m_settings.deviceColumns));
    m_screenModeList = modes;

    // The statistics of a display that reports them: a statistics object of the device key.
    if (m_capStatisticsReporting != 0 && !m_statistics) {
        m_statistics = std::make_unique<CDispStatistics>(plat::encode(CP_ACP, m_deviceKey));
        if (m_statistics->InitInstance() != OPOS_SUCCESS) dropStatistics();
    }

    // The device-sharing objects: the shared form, so that the display and the printer service on
    // one printer share one preparation.
    m_factory = std::make_unique<CDevicePreparationFactory>();
    m_parts = std::make_unique<CDispGPreparationParts>();
    m_parts->SetObjects(this, m_statistics.get());
    m_preparation = m_sharedForm ? m_factory->CreateInstance(m_deviceKey)
                                 : m_factory->CreateInstanceForStandAlone(m_deviceKey);
    m_stateView = printerkit::legacystate::StateView<devicesharel::CPtrBaseState>(m_state.get());
    m_sharingEvent.reset(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::Yes));
    if (!m_preparation || !m_sharingEvent) return openFailure(OPOS_OR_FAILEDOPEN, OPOS_E_ILLEGAL, 0);

    const DisplayMode& mode = m_settings.mode;
    m_modeLetter = mode.letter;
    m_glyphWidth = mode.glyphWidth;
    m_glyphHeight = mode.glyphHeight;
    m_displayFont = mode.font;
    // The line display takes a list item when one of its codes has 2 or 4 digits.
    using posshared::display::CodeDigits;
    using posshared::display::GlyphStore;
    m_glyphs8x16 = std::make_unique<GlyphStore>(m_settings.customGlyphList, m_settings.maxDefCnt, 16, 8,
                                                CodeDigits::OneCodeOfAnItem);
    m_glyphs5x7 = std::make_unique<GlyphStore>(m_settings.customGlyphList, m_settings.maxDefCnt, 7, 5,
                                               CodeDigits::OneCodeOfAnItem);
    m_characterSet = kDefaultCharacterSet;
    m_output->SetCapCharacterSet(m_settings.capCharacterSet);

    // The device window: the whole display.
    auto device = std::make_unique<CLineWindow>();
    device->SetSharedObjects(0, m_windowMode, m_doubleByte);
    const LONG rows = m_settings.deviceRows, columns = m_settings.deviceColumns;
    if (device->Create(0, 0, rows, columns, rows, columns, *m_output, 0) != OPOS_SUCCESS ||
        device->Initialize(0) != OPOS_SUCCESS)
        return openFailure(OPOS_OR_FAILEDOPEN, OPOS_E_ILLEGAL, 0);
    installWindow(0, std::move(device));
    m_currentWindow = 0;

    setNumber(PIDX_State, OPOS_S_IDLE);
    m_open = 1;
    m_openResult = 0;
    return ServiceCall::finish(*this, OPOS_SUCCESS, 0);
}

LONG CSoDispGCtl::closeBody(DISPID id)
{
    std::lock_guard guard(m_lock);
    ServiceCall::traceCall(*this, row(id));
    if (!m_open) return ServiceCall::finish(*this, OPOS_E_CLOSED, 0);
    if (number(PIDX_Claimed) != 0) {
        LONG ext = 0;
        releaseBody(ext);
    }
    OpenExit();
    m_open = 0;
    closeObjects();
    const bool traced = tracing();
    CSoTrace* tracer = m_trace;
    ResetValues();
    if (traced && tracer) tracer->TraceResult(OPOS_SUCCESS, 0);
    return OPOS_SUCCESS;
}

LONG CSoDispGCtl::Close() { return closeBody(posshared::kCloseRow); }
LONG CSoDispGCtl::CloseService() { return closeBody(kCloseServiceRow); }

LONG CSoDispGCtl::GetOpenResult()
{
    std::lock_guard guard(m_lock);
    return m_openResult;
}

LONG CSoDispGCtl::COFreezeEvents(LONG freeze)
{
    COFreeze(freeze);
    return OPOS_SUCCESS;
}

// --- The display's set-up ----------------------------------------------------------------------

CStringEx CSoDispGCtl::InitializationSequence() const
{
    CStringEx out;
    out.insert(out.end(), {0x1B, 0x40,                                     // initialise
                           0x1F, 0x28, 0x44, 0x03, 0x00, 0x04, 0x00, 0x01, // character window mode
                           0x1F, 0x28, 0x44, 0x04, 0x00, 0x03, static_cast<BYTE>(m_modeLetter), 0x01, 0x02,
                           0x1F, 0x43, 0x30,                               // cursor off
                           0x1B, 0x25, 0x01});                             // user glyphs on
    appendDownloads(out);
    return out;
}

LONG CSoDispGCtl::SendInitialization(LONG& ext)
{
    const CStringEx sequence = InitializationSequence();
    return m_output->Output(sequence.data(), static_cast<LONG>(sequence.size()), kDeviceOutputId, &ext, 0);
}

LONG CSoDispGCtl::SelectPrinterAndWait(LONG& ext)
{
    static constexpr BYTE kSelectWithStatus[] = {0x1B, 0x3D, 0x01, 0x1D, 0x61, 0xFF};
    const LONG rc = m_output->Output(kSelectWithStatus, sizeof kSelectWithStatus, kDeviceOutputId, &ext, 1);
    if (rc != OPOS_SUCCESS) return rc;
    if (WaitForSingleObject(m_state->GetActiveHandle(), 1000) != WAIT_OBJECT_0) {
        ext = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    return OPOS_SUCCESS;
}

LONG CSoDispGCtl::RestoreDisplay(LONG& ext)
{
    const std::vector<LONG> windows = m_output->WindowsOldestFirst();
    LONG rc = m_output->SetBrightness(m_output->Brightness(), &ext, 1);
    if (rc != OPOS_SUCCESS) {
        m_output->Remove(CSoPort::RemoveOutput, kDeviceOutputId);
        return rc;
    }
    m_output->ReapplyBlinkState();
    for (LONG n : windows) {
        CDispWindow* w = window(n);
        if (!w) continue;
        rc = w->Activate();
        if (rc != OPOS_SUCCESS) {
            ext = w->ResultCodeExtended();
            m_output->Remove(CSoPort::RemoveOutput, n);
            return rc;
        }
    }
    CStringEx descriptors;
    for (size_t i = 0; i < m_descriptorAttributes.size(); ++i)
        descriptors.insert(descriptors.end(), {0x1F, 0x23, static_cast<BYTE>(m_descriptorAttributes[i] != 0 ? 1 : 0),
                                               static_cast<BYTE>(i + 1)});
    rc = m_output->Output(descriptors.data(), static_cast<LONG>(descriptors.size()), kDeviceOutputId, &ext, 0);
    if (rc != OPOS_SUCCESS) m_output->Remove(CSoPort::RemoveOutput, kDeviceOutputId);
    return rc;
}

LONG CSoDispGCtl::InitializeSpecific()
{
    LONG ext = 0;
    LONG rc = SelectPrinterAndWait(ext);
    if (rc == OPOS_SUCCESS) rc = SendInitialization(ext);
    if (rc != OPOS_SUCCESS) {
        m_output->Remove(CSoPort::RemoveOutput, kDeviceOutputId);
        m_state->Release();
        return rc;
    }
    rc = RestoreDisplay(ext);
    if (rc != OPOS_SUCCESS) {
        m_state->Release();
        return rc;
    }
    if (number(PIDX_DeviceEnabled) == 1) {
        if (m_initialBrightness) {
            m_output->SetBrightness(100, &ext, 0);
            m_initialBrightness = false;
        }
        setWindowsEnabled(1);
    }
    return OPOS_SUCCESS;
}

LONG CSoDispGCtl::SetNumberAll(LONG index, LONG value)
{
    if (index == kCapStatisticsReporting) m_capStatisticsReporting = value;
    else if (index == kCapUpdateStatistics) m_capUpdateStatistics = value;
    return OPOS_SUCCESS;
}

// --- Claim and release -------------------------------------------------------------------------

// With value A 1 the display is set up at the claim: the printer selected with its automatic status
// and its first status waited for, the initialisation, then the display restored.
LONG CSoDispGCtl::claimSetUp(LONG& ext)
{
    m_state->Release();
    if (m_claimSetup == 0) return OPOS_SUCCESS;
    LONG rc = SelectPrinterAndWait(ext);
    if (rc == OPOS_SUCCESS) rc = SendInitialization(ext);
    if (rc != OPOS_SUCCESS) {
        setNumber(PIDX_Claimed, 0);
        m_output->Remove(CSoPort::RemoveOutput, kDeviceOutputId);
        m_output->Release();
        m_state->Release();
        if (ext == OPOS_EX_OUTPUT_INCOMPLETE || ext == OPOS_EX_NO_REPLY) ext = OPOS_EX_NOT_READY;
        return rc;
    }
    rc = RestoreDisplay(ext);
    if (rc != OPOS_SUCCESS) {
        m_output->Release();
        m_state->Release();
        setNumber(PIDX_Claimed, 0);
        return rc;
    }
    // The display is set up on its own port: its statistics start.
    if (m_statistics) {
        LONG e = 0;
        if (m_statistics->InitStatistics(e) != OPOS_SUCCESS) {
            m_statistics->ExitStatistics(e);
            dropStatistics();
        }
    }
    return OPOS_SUCCESS;
}

LONG CSoDispGCtl::claimBody(LONG timeout, LONG& ext)
{
    if (timeout < 0 && timeout != -1) {
        ext = kBadClaimTimeout;
        return OPOS_E_ILLEGAL;
    }
    if (number(PIDX_Claimed) != 0) return OPOS_SUCCESS;
    m_output->AllowOutput();
    const LONG r = m_output->Claim(timeout);
    if (r != OPOS_SUCCESS) {
        if (m_statistics && r != OPOS_E_TIMEOUT) m_statistics->SetValue(CDispStatistics::kCommunicationErrorCount, 1);
        if (r == OPOS_E_ILLEGAL) ext = OPOS_EX_PORT_CLAIM_REFUSED;
        if (r == OPOS_E_FAILURE) {
            ext = OPOS_EX_PRINTER_OFF;
            return OPOS_E_ILLEGAL;
        }
        return r;
    }
    if (m_claimSetup == 0) {
        LONG power = 0;
        if (m_output->GetProperty(CSoPort::PropPowerState, &power) == OPOS_SUCCESS && power == 3 && !portIsSerial()) {
            m_output->Release();
            if (m_statistics) m_statistics->SetValue(CDispStatistics::kCommunicationErrorCount, 1);
            ext = OPOS_EX_NOT_READY;
            return OPOS_E_ILLEGAL;
        }
    }
    setNumber(PIDX_Claimed, 1);
    const LONG rc = claimSetUp(ext);
    if (rc != OPOS_SUCCESS && rc != OPOS_E_TIMEOUT && m_statistics)
        m_statistics->SetValue(CDispStatistics::kCommunicationErrorCount, 1);
    return rc;
}

LONG CSoDispGCtl::Claim(LONG timeout)
{
    return ServiceCall::run(*this, row(posshared::kClaimRow), kMustBeOpen,
                            [&](LONG& ext) { return claimBody(timeout, ext); }, timeout);
}

LONG CSoDispGCtl::ClaimDevice(LONG timeout)
{
    return ServiceCall::run(*this, row(kClaimDeviceRow), kMustBeOpen,
                            [&](LONG& ext) { return claimBody(timeout, ext); }, timeout);
}

void CSoDispGCtl::disableWindows()
{
    setWindowsEnabled(0);
    setNumber(PIDX_DeviceEnabled, 0);
    setNumber(PIDX_PowerState, kPowerUnknown);
}

LONG CSoDispGCtl::releaseBody(LONG& ext)
{
    if (number(PIDX_Claimed) == 0) {
        ext = OPOS_EX_NOT_CLAIMED;
        return OPOS_E_ILLEGAL;
    }
    if (number(PIDX_DeviceEnabled) != 0) {
        const bool twice = m_claimSetup != 0 || (m_state && m_state->IsInitialized());
        for (LONG n = 0; n <= m_settings.deviceWindows && n < kMaxWindows; ++n) {
            CDispWindow* w = window(n);
            if (!w) continue;
            w->SetProperty(winprop::kDeviceEnabled, 0);
            w->Deactivate();
            if (twice) w->Deactivate();
        }
        setNumber(PIDX_DeviceEnabled, 0);
        setNumber(PIDX_PowerState, kPowerUnknown);
    }
    if (m_sharingStarted) {
        m_preparation->Stop(CDevicePreparationParts::CategoryDisplay);
        m_sharingStarted = false;
    }
    m_output->Release();
    m_state->Release();
    if (m_events) m_events->RemoveAll(0);
    setNumber(PIDX_Claimed, 0);
    if (m_claimSetup != 0 && m_statistics) {
        LONG e = 0;
        m_statistics->ExitStatistics(e);
    }
    return OPOS_SUCCESS;
}

LONG CSoDispGCtl::OposRelease()
{
    return ServiceCall::run(*this, row(posshared::kReleaseRow), kMustBeOpen,
                            [&](LONG& ext) { return releaseBody(ext); });
}

LONG CSoDispGCtl::ReleaseDevice()
{
    return ServiceCall::run(*this, row(kReleaseDeviceRow), kMustBeOpen, [&](LONG& ext) { return releaseBody(ext); });
}

// --- Enabling ----------------------------------------------------------------------------------

// The display shares the printer's port: the first enabling after a claim has the device-sharing
// library set it up, and waits for that at most kSharingWaitMs; a set-up that does not end in time
// is stopped, so that the next enabling starts it again.
LONG CSoDispGCtl::startSharing(LONG& ext)
{
    LONG power = 0;
    if (m_output->GetProperty(CSoPort::PropPowerState, &power) != OPOS_SUCCESS) power = -1;
    const LONG mapped = power == 0 ? kPowerOnline : power == 2 ? kPowerOff : power == 3 ? kPowerOffOffline
                                                                                       : kPowerOffline;
    LONG reporting = 0;
    const LONG asked = m_output->GetProperty(CSoPort::PropPortKind, &reporting);
    reporting = asked != OPOS_SUCCESS || reporting == 1 ? 1 : reporting == 2 ? 2 : 0;
    if (mapped == kPowerOffOffline && !portIsSerial()) return OPOS_E_NOHARDWARE;
    if (!m_sharingStarted) {
        ResetEvent(m_sharingEvent.get());
        if (m_preparation->StartWithParts(CDevicePreparationParts::CategoryDisplay, m_sharingEvent.get(),
                                          m_parts.get(), m_stateView.get()) != OPOS_SUCCESS) {
            ext = OPOS_EX_NOT_READY;
            return OPOS_E_ILLEGAL;
        }
        if (WaitForSingleObject(m_sharingEvent.get(), kSharingWaitMs) != WAIT_OBJECT_0) {
            m_preparation->Stop(CDevicePreparationParts::CategoryDisplay);
            ext = OPOS_EX_NOT_READY;
            return OPOS_E_ILLEGAL;
        }
        m_sharingStarted = true;
        if (!m_state->IsInitialized() && m_statistics)
            m_statistics->SetValue(CDispStatistics::kCommunicationErrorCount, 1);
    }
    if (reporting != 0 && m_output->GetProperty(CSoPort::PropPowerState, &power) == OPOS_SUCCESS) PMPowerEvent(power);
    return OPOS_SUCCESS;
}

LONG CSoDispGCtl::setEnabled(LONG value, LONG& ext)
{
    if (LONG refused = CheckState(kMustBeClaimed)) return refused;
    const LONG enabled = number(PIDX_DeviceEnabled);
    if ((value != 0) == (enabled != 0)) return OPOS_SUCCESS;
    if (value == 0) {
        disableWindows();
        return OPOS_SUCCESS;
    }
    if (m_claimSetup == 0) {
        if (const LONG rc = startSharing(ext); rc != OPOS_SUCCESS) return rc;
    }
    setNumber(PIDX_DeviceEnabled, 1);
    const bool ready = m_claimSetup != 0 || m_state->IsInitialized();
    if (m_initialBrightness && ready) {
        LONG e = 0;
        m_output->SetBrightness(100, &e, 0);
        m_initialBrightness = false;
    }
    m_output->SetCharacterSet(m_characterSet, m_settings.characterSetList);
    if (number(PIDX_PowerNotify) == 1) {
        LONG power = 0;
        if (m_output->GetProperty(CSoPort::PropPowerState, &power) == OPOS_SUCCESS) PMPowerEvent(power);
    }
    if (ready) setWindowsEnabled(1);
    return OPOS_SUCCESS;
}

}   // namespace linedisplay
