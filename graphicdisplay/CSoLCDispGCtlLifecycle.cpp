// Open, close, claim, release and enabling: the display's set-up on its own port or on the
// printer's shared one, the start sequence and the restore after each initialisation.
#include "graphicdisplay/CSoLCDispGCtl.h"
#include "graphicdisplay/CSoLCDispGCtlParts.h"

#include "graphicdisplay/CDispCH3.h"
#include "graphicdisplay/CDispCmd.h"
#include "graphicdisplay/CImageData.h"
#include "graphicdisplay/CDispSetting.h"
#include "graphicdisplay/DispWidth.h"
#include "graphicdisplay/ServiceIdentity.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/base/Trace.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "posshared/DispatchRows.h"
#include "posshared/PropertyTraceNames.h"
#include "posshared/display/DisplayDispatchRows.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>

namespace graphicdisplay {

using namespace plat::opos;
using posshared::ServiceCall;
using posshared::StatisticsRow;
using namespace ctlparts;

// Runs the display's life from open through claim and enable to release and close. OpenService
// builds the long-lived parts (settings, output, fonts, window 0), claimBody takes the port and
// creates the printer state, and setDeviceEnabled lets the windows work. When m_portOwnerFlag is
// set, the claim itself sends the start sequence and restores the screen; otherwise the first
// enable waits for a shared preparation through PrepareSharedDevice. Failures unwind through
// failOpen and failClaim. The calls depend on that order, because later steps use m_output,
// m_state and m_sharing without building them, and releaseBody and Close take them down again.
LONG CSoLCDispGCtl::failOpen(LONG openResult, LONG result, LONG extended, bool exitPort)
{
    if (exitPort && m_output) m_output->ExitPort();
    m_output.reset();
    if (m_processIdFactory) {
        m_processIdFactory->ReleaseInstance(m_deviceKey);
        m_processIdFactory.reset();
        m_processIds = nullptr;
    }
    // Undoes OpenInit, which has already succeeded wherever OpenService calls this helper. The
    // caller gets OPOS_E_ILLEGAL in each case; the finer cause travels in m_openResult and in the
    // two codes handed to finish.
    OpenExit();
    m_open = 0;
    m_openResult = openResult;
    ServiceCall::finish(*this, result, extended);
    return OPOS_E_ILLEGAL;
}

LONG CSoLCDispGCtl::OpenService(const char* deviceClass, const char* deviceName, IDispatch* control)
{
    std::lock_guard lock(m_lock);
    ServiceCall::traceCall(*this, row(posshared::kOpenServiceRow), deviceClass, deviceName, control);
    if (m_open) {
        // A second open is refused, and says so in its return as in ResultCode.
        m_openResult = OPOS_OR_ALREADYOPEN;
        return ServiceCall::finish(*this, OPOS_E_ILLEGAL, 0);
    }
    if (LONG r = OpenInit(deviceClass, deviceName, control, kOpenKind, kOpenOption)) {
        // The extended code is read out before OpenExit, so nothing OpenExit does to the
        // properties can change what finish is given.
        const LONG ext = m_property->GetNumber(PIDX_ResultCodeExtended);
        OpenExit();
        return ServiceCall::finish(*this, r, ext);
    }
    m_open = 1;
    m_property->SetNumber(PIDX_ServiceObjectVersion, kServiceObjectVersion);
    m_property->SetString(PIDX_ServiceObjectDescription, kDescriptionResource);
    if (!m_layout) {
        m_layout = std::make_unique<CDispLayout>();
        m_layout->SetLayout(1);
    }
    if (m_settings.Load(plat::toUtf8(m_deviceKey)) != OPOS_SUCCESS)
        return failOpen(OPOS_OR_FAILEDOPEN, OPOS_E_ILLEGAL, 0, false);
    // Replaces the provisional layout 1, which only served until the settings were loaded. The
    // character set must also be taken over here, before CDispFont is constructed with it further
    // down.
    m_layout->SetLayout(m_settings.defaultLayout);
    m_characterSet = m_settings.defaultCharacterSet;
    m_capStatisticsReporting = m_settings.capStatisticsReporting;
    m_capUpdateStatistics = m_settings.capUpdateStatistics;
    // One state per descriptor, all off. A negative setting is raised to 0 first: -1 gives an
    // empty vector, whereas casting it straight to size_t would ask for an enormous one. An empty
    // vector makes RestoreDisplay skip the descriptors.
    m_descriptorStates.assign(static_cast<size_t>(std::max<LONG>(m_settings.deviceDescriptors, 0)), 0);
    if (!m_input) m_input = std::make_unique<CPtrInputData>();

    if (!m_processIdFactory) m_processIdFactory = std::make_unique<CDeviceProcessIDManagerFactory>();
    if (!m_processIds) m_processIds = m_processIdFactory->CreateInstance(m_deviceKey);
    if (!m_processIds) return failOpen(OPOS_OR_FAILEDOPEN, OPOS_E_ILLEGAL, 0, false);

    if (!m_output) m_output = std::make_unique<COutputDisp>(m_processIds);
    LONG ext = 0;
    // A port that cannot be set up ends the open. Only the extended code OPOS_EX_PRINTER_OFF is
    // reported as OPOS_OR_CONFIG; any other becomes OPOS_OR_FAILEDOPEN.
    if (LONG r = m_output->InitPort(m_deviceKey.c_str(), CSoPort::ModeDisplay, static_cast<CSoBase*>(this), &ext))
        return failOpen(ext == OPOS_EX_PRINTER_OFF ? OPOS_OR_CONFIG : OPOS_OR_FAILEDOPEN, r, ext, false);
    m_output->SetReportPrinterCode(m_settings.rceInfo != 0);
    m_property->SetNumber(PIDX_CapPowerReporting, 1);
    char mode[32];
    // Rows come first: 4 rows of 20 columns give "4x20". Two ints of at most 11 characters, the x
    // and the terminator need 24 bytes, so 32 is enough.
    std::snprintf(mode, sizeof mode, "%dx%d", static_cast<int>(m_settings.deviceRows),
                  static_cast<int>(m_settings.deviceColumns));
    m_screenModeList = mode;

    if (!m_statistics && m_capStatisticsReporting) {
        m_statistics = std::make_unique<CDispStatistics>(m_deviceKey);
        // Statistics are optional. If they cannot start, both capabilities are withdrawn and the
        // open goes on with m_statistics null, which is why later uses test the pointer.
        if (m_statistics->InitInstance() != 0) {
            m_capStatisticsReporting = 0;
            m_capUpdateStatistics = 0;
            m_statistics.reset();
        }
    }
    if (!m_parts) {
        m_parts = std::make_unique<CDispPreparationParts>();
        // Takes the plain statistics pointer, possibly null, so the statistics must have been set
        // up or dropped before this point.
        m_parts->SetLinks(m_statistics.get(), this);
        if (m_prepareEvent) CloseHandle(m_prepareEvent);
        // A manual-reset event that starts signalled. It stays signalled until somebody resets it,
        // so PrepareSharedDevice has to call ResetEvent before each start or its wait would return
        // at once.
        m_prepareEvent = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    }
    if (!m_barcodes) m_barcodes = std::make_unique<CDispBarcode>();
    if (!m_glyphStore)
        m_glyphStore = std::make_unique<CDefGlyph>(m_settings.customGlyphList, m_settings.maxDefCnt,
                                                   m_settings.glyphHeight, m_settings.glyphWidth);
    if (!m_fonts) m_fonts = std::make_unique<CDispFont>(m_characterSet);
    m_output->SetCapCharacterSet(m_settings.capCharacterSet);

    m_images = std::make_unique<CDispImage>();
    // Must come after the output, fonts and layout exist, because window 0 is created with
    // pointers to them and is registered with m_output.
    makeWindowZero();

    m_property->SetNumber(PIDX_Claimed, 0);
    m_property->SetNumber(PIDX_DeviceEnabled, 0);
    m_property->SetNumber(PIDX_PowerState, kPowerPreset);
    m_property->SetNumber(PIDX_State, OPOS_S_IDLE);
    m_openResult = OPOS_SUCCESS;
    return ServiceCall::finish(*this, OPOS_SUCCESS, 0);
}

void CSoLCDispGCtl::makeWindowZero()
{
    auto window = std::make_unique<CDispWindow>();
    // The device size is passed twice, so window 0 covers the whole display with nothing to
    // scroll: 4 rows by 20 columns gives 0, 0, 4, 20, 4, 20.
    window->Create(0, 0, m_settings.deviceRows, m_settings.deviceColumns, m_settings.deviceRows,
                   m_settings.deviceColumns, m_property, m_output.get(), m_fonts.get(), m_layout.get());
    window->SetDoubleByte(m_settings.doubleByte);
    window->Open(0);
    m_windows[0] = std::move(window);
    m_windowExists[0] = true;
    m_currentWindow = 0;
    m_output->AddShownWindow(m_currentWindow);
}

LONG CSoLCDispGCtl::resetWindows(LONG rows, LONG columns)
{
    // makeWindowZero reads its size from m_settings, so the new size has to be stored before the
    // window is rebuilt. Every window is lost here, not just window 0, and the current window
    // becomes 0 again.
    m_settings.deviceRows = rows;
    m_settings.deviceColumns = columns;
    char mode[32];
    std::snprintf(mode, sizeof mode, "%dx%d", static_cast<int>(rows), static_cast<int>(columns));
    m_screenModeList = mode;
    destroyAllWindows();
    makeWindowZero();
    return OPOS_SUCCESS;
}

void CSoLCDispGCtl::destroyAllWindows()
{
    for (LONG n = 0; n < kMaxWindows; ++n) {
        if (!m_windows[n]) continue;
        m_windows[n]->Close();
        // Close can arrive here without an output, for instance after a failed open, hence the
        // test. m_currentWindow is left as it was; only makeWindowZero sets it again.
        if (m_output) m_output->RemoveShownWindow(n);
        m_windowExists[n] = false;
        m_windows[n].reset();
    }
}

LONG CSoLCDispGCtl::Close()
{
    std::lock_guard lock(m_lock);
    ServiceCall::traceCall(*this, row(posshared::kCloseRow));
    // A claim still held is released first, while the windows, output and preparation it needs are
    // all there. m_open is tested as well because releaseBody uses m_output without checking it.
    if (m_open && m_property->GetNumber(PIDX_Claimed)) {
        LONG ext = 0;
        releaseBody(ext);
    }
    if (m_preparationFactory) {
        // The instance goes back by the same route claimBody obtained it, so sharedWithPrinter has
        // to give the same answer in both places. m_sharing came from this factory and is dropped
        // with it.
        if (sharedWithPrinter())
            m_preparationFactory->ReleaseInstance(m_deviceKey);
        else
            m_preparationFactory->ReleaseInstanceForStandAlone(m_deviceKey);
        m_preparationFactory.reset();
    }
    m_sharing = nullptr;
    m_parts.reset();
    if (m_prepareEvent) CloseHandle(m_prepareEvent);
    m_prepareEvent = nullptr;
    // Comes before m_output is reset, since each window is taken off the output's list of shown
    // windows.
    destroyAllWindows();
    if (m_processIdFactory) {
        m_processIdFactory->ReleaseInstance(m_deviceKey);
        m_processIdFactory.reset();
        m_processIds = nullptr;
    }
    OpenExit();
    if (m_output) m_output->ExitPort();
    m_output.reset();
    m_input.reset();
    m_state.reset();
    m_glyphStore.reset();
    m_descriptorStates.clear();
    m_statistics.reset();
    m_open = 0;
    m_property->SetNumber(PIDX_State, OPOS_S_CLOSED);
    if (auto* tracer = resultTracer())
        tracer->TraceResult(m_property->GetNumber(PIDX_ResultCode), m_property->GetNumber(PIDX_ResultCodeExtended));
    return OPOS_SUCCESS;
}

LONG CSoLCDispGCtl::CloseService() { return Close(); }

LONG CSoLCDispGCtl::failClaim(LONG result, LONG ext, bool outputStarted, LONG& outExt)
{
    // Undoes a claim that had already set Claimed to 1. When output was started, the device slot
    // is emptied before the port is released. An incomplete output or a missing reply is reported
    // to the caller as OPOS_EX_NOT_READY; other extended codes pass unchanged.
    m_property->SetNumber(PIDX_Claimed, 0);
    if (outputStarted) m_output->Remove(CSoPort::RemoveOutput, COutputDisp::kDeviceSlot);
    m_output->Release();
    if (m_state) m_state->Release();
    if (ext == OPOS_EX_OUTPUT_INCOMPLETE || ext == OPOS_EX_NO_REPLY) ext = OPOS_EX_NOT_READY;
    countFailure(result);
    outExt = ext;
    return result;
}

LONG CSoLCDispGCtl::claimBody(LONG timeout, LONG& ext)
{
    if (timeout < -1) return failWith(ext, OPOS_E_ILLEGAL, badArgument(1));
    // Claiming twice is harmless: the second call succeeds without touching the port or sending
    // anything.
    if (m_property->GetNumber(PIDX_Claimed)) return OPOS_SUCCESS;
    m_output->SetOutputEnabled(true);
    if (LONG r = m_output->Claim(timeout)) {
        // Translates the port's answer: a refusal keeps OPOS_E_ILLEGAL and gains an extended code,
        // a failure becomes OPOS_E_ILLEGAL with OPOS_EX_PRINTER_OFF, and anything else, such as a
        // timeout, goes back as it came.
        if (r == OPOS_E_ILLEGAL)
            ext = OPOS_EX_PORT_CLAIM_REFUSED;
        else if (r == OPOS_E_FAILURE)
            r = OPOS_E_ILLEGAL, ext = OPOS_EX_PRINTER_OFF;
        countFailure(r);
        return r;
    }
    if (!m_portOwnerFlag) {
        LONG power = kPowerPreset;
        m_output->GetProperty(CSoPort::PropPowerState, &power);
        // Power value 3 refuses the claim unless the port name contains "COM". Claimed is not set
        // yet, so releasing the port is the whole clean-up and failClaim is not needed.
        if (power == 3 && m_settings.port.find("COM") == std::string::npos) {
            m_output->Release();
            countFailure(OPOS_E_ILLEGAL);
            return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
        }
    }
    m_property->SetNumber(PIDX_Claimed, 1);

    m_directUsb = false;
    if (m_settings.port.find("USB") != std::string::npos) {
        std::u16string id(kUsbIdentificationSize, u'\0');
        DWORD returned = 0;
        if (m_output->IOCtl(CSoPort::IoUsbIdentification, nullptr, 0, id.data(), kUsbIdentificationSize, &returned) == 0) {
            // The reported count is capped at the buffer's length, so a count of 5000 still leaves
            // 2048 characters. The search runs on upper-case text. If the query fails, m_directUsb
            // stays false and the claim carries on.
            id.resize(std::min<size_t>(returned, id.size()));
            m_directUsb = upper(plat::toUtf8(id)).find(kUsbProductIdFragment) != std::string::npos;
        }
    }
    if (!m_state) m_state = std::make_unique<CPtrCommonState>(sharedWithPrinter() ? m_settings.capAsb : 0);
    m_state->InitInstance();
    if (m_output->Enable(31) != 0) return failClaim(OPOS_E_ILLEGAL, 0, false, ext);
    if (!m_preparationFactory) m_preparationFactory = std::make_unique<CDevicePreparationFactory>();
    if (!m_sharing)
        m_sharing = sharedWithPrinter() ? m_preparationFactory->CreateInstance(m_deviceKey)
                                        : m_preparationFactory->CreateInstanceForStandAlone(m_deviceKey);
    if (!m_sharing) return failClaim(OPOS_E_ILLEGAL, 0, false, ext);
    m_output->SetPrinterState(m_state.get(), sharedWithPrinter());

    LONG sendExt = 0;
    if (sharedWithPrinter()) {
        // The state forgets what it knew of the printer and takes the status asked for below.
        m_state->Release();
        m_state->InitInstance();
        if (m_portOwnerFlag) {
            // Has to precede the reading of IsOfflineExecution below, because the answer decides
            // whether the offline status is requested and waited for.
            if (LONG r = QueryOfflineExecutionSetting(sendExt)) return failClaim(r, sendExt, true, ext);
            WakeUpDevice();
            CStringEx bytes;
            append(bytes, kSelectPrinterAsb);
            const bool offline = m_state->IsOfflineExecution() == 1;
            if (offline) {
                append(bytes, kOfflineStatusBack);
                // Reset before the request is sent: a signal left from earlier would otherwise
                // pass for the reply, and a reset after sending could wipe out a quick one.
                ResetEvent(m_offlineReply);
            }
            if (LONG r = sendDevice(bytes, true, sendExt)) return failClaim(r, sendExt, true, ext);
            // The two waits run one after the other, so with offline execution this step can take
            // up to 2000 ms before the claim fails as not ready.
            if (WaitForSingleObject(m_state->GetActiveHandle(), kStatusWaitMs) != WAIT_OBJECT_0 ||
                (offline && WaitForSingleObject(m_offlineReply, kStatusWaitMs) != WAIT_OBJECT_0))
                return failClaim(OPOS_E_ILLEGAL, OPOS_EX_NOT_READY, true, ext);
        }
    }
    // Without the port owner flag the claim ends here with nothing sent to the display; the first
    // enable then goes through PrepareSharedDevice.
    if (m_portOwnerFlag) {
        if (LONG r = SendStartSequence(sendExt)) return failClaim(r, sendExt, true, ext);
        if (LONG r = RestoreDisplay(sendExt)) return failClaim(r, sendExt, true, ext);
        if (m_statistics && m_statistics->InitStatistics() != 0) {
            m_statistics->ExitStatistics();
            m_capStatisticsReporting = 0;
            m_capUpdateStatistics = 0;
            m_statistics.reset();
        }
    }
    ext = sendExt;
    return OPOS_SUCCESS;
}

LONG CSoLCDispGCtl::Claim(LONG timeout)
{
    return ServiceCall::run(
        *this, row(posshared::kClaimRow), kMustBeOpen, [&](LONG& ext) { return claimBody(timeout, ext); }, timeout);
}

// Shares claimBody with Claim, so the two behave alike; only the dispatch row differs.
LONG CSoLCDispGCtl::ClaimDevice(LONG timeout)
{
    return ServiceCall::run(
        *this, row(kClaimDeviceRow), kMustBeOpen, [&](LONG& ext) { return claimBody(timeout, ext); }, timeout);
}

LONG CSoLCDispGCtl::SendStartSequence(LONG& ext)
{
    CStringEx bytes;
    append(bytes, kStartSequence);
    CStringEx glyphs;
    // Glyph definitions follow the start sequence and the layout selection comes last, all in one
    // buffer and one send. With no glyph store, or if building the definitions fails, the sequence
    // is sent without them.
    if (m_glyphStore && m_glyphStore->BuildDefineAll(glyphs) == OPOS_SUCCESS)
        bytes.insert(bytes.end(), glyphs.begin(), glyphs.end());
    CStringEx select;
    m_layout->MakeSelectCommand(select);
    bytes.insert(bytes.end(), select.begin(), select.end());
    return sendDevice(bytes, false, ext);
}

LONG CSoLCDispGCtl::RestoreDisplay(LONG& ext)
{
    // Works on its own copy of the list, so changes to the output's list during the resends cannot
    // disturb the loop. Brightness goes first, then the shown windows, then the descriptors; the
    // first failure ends the restore after clearing the slot it used.
    const std::vector<LONG> shown = m_output->ShownWindows();
    if (LONG r = m_output->SetBrightness(m_output->GetBrightness(), ext, true)) {
        m_output->Remove(CSoPort::RemoveOutput, COutputDisp::kDeviceSlot);
        return r;
    }
    m_output->RefreshBlinkState();
    for (LONG n : shown) {
        if (n < 0 || n >= kMaxWindows || !m_windows[n]) continue;
        if (LONG r = m_windows[n]->ResendScreen()) {
            // The window that failed gives back its own slot.
            m_output->Remove(CSoPort::RemoveOutput, n);
            return r;
        }
    }
    if (!m_descriptorStates.empty()) {
        CStringEx bytes;
        for (size_t i = 0; i < m_descriptorStates.size(); ++i) {
            // As SetDescriptor sends it: on (lit or blinking) or off, the descriptor counted from 1.
            const BYTE command[] = {0x1F, 0x23, static_cast<BYTE>(m_descriptorStates[i] != 0 ? 1 : 0),
                                    static_cast<BYTE>(i + 1)};
            // All descriptors are gathered into one send. States 0 and 2 give 1F 23 00 01 followed
            // by 1F 23 01 02: the first is off, the second on.
            append(bytes, command);
        }
        if (LONG r = sendDevice(bytes, false, ext)) {
            m_output->Remove(CSoPort::RemoveOutput, COutputDisp::kDeviceSlot);
            return r;
        }
    }
    return OPOS_SUCCESS;
}

LONG CSoLCDispGCtl::QueryOfflineExecutionSetting(LONG& extended)
{
    extended = 0;
    // A device without the offline execution setting is not asked at all and counts as success.
    // Otherwise the reply event is reset before the request, and no reply within 5000 ms gives
    // OPOS_E_TIMEOUT.
    if (!m_settings.offlineExecutionDevice) return OPOS_SUCCESS;
    ResetEvent(m_settingReply);
    CStringEx bytes;
    append(bytes, kSettingRequest);
    if (LONG r = sendDevice(bytes, true, extended)) return r;
    return WaitForSingleObject(m_settingReply, kSettingWaitMs) == WAIT_OBJECT_0 ? OPOS_SUCCESS : OPOS_E_TIMEOUT;
}

LONG CSoLCDispGCtl::ShouldReportOffline()
{
    // Offline is reported by default. Only a state that has offline execution, is initialised and
    // is not recovering gets a closer look, and then the answer is 1 only if CheckError finds an
    // error.
    if (!m_state || m_state->IsOfflineExecution() != 1 || m_state->IsInitialized() != 1 || m_state->IsRecovering() == 1)
        return 1;
    LONG ext = 0;
    return m_state->CheckError(&ext) != 0 ? 1 : 0;
}

LONG CSoLCDispGCtl::PrepareSharedDevice(LONG& ext)
{
    static constexpr LONG kOposPower[] = {2001, 2003, 2002, 2004};
    LONG power = kPowerPreset;
    m_output->GetProperty(CSoPort::PropPowerState, &power);
    // Maps the port's power value through the table: 0 gives 2001, 1 gives 2003, 2 gives 2002, 3
    // gives 2004. The preset 2000 lies outside 0 to 3, so a read that leaves it untouched counts
    // as 2003.
    const LONG opos = power >= 0 && power <= 3 ? kOposPower[power] : 2003;
    LONG kind = 1;
    const LONG kindRead = m_output->GetProperty(CSoPort::PropPortKind, &kind);
    if (kindRead != 0) kind = 1;
    // Kinds 1 and 2 are kept and any other becomes 0, which suppresses the power event at the end.
    // A failed read counts as kind 1, so the event is still raised.
    if (kind != 1 && kind != 2) kind = 0;
    if (opos == 2004 && m_settings.port.find("COM") == std::string::npos) return OPOS_E_NOHARDWARE;
    // The preparation runs once per claim. Disabling leaves m_prepared set, so enabling again
    // skips the wait; releaseBody clears it. After a timeout it stays false and the next enable
    // tries again.
    if (!m_prepared) {
        ResetEvent(m_prepareEvent);
        m_sharing->StartWithParts(CDispPreparationParts::kDisplayCategory, m_prepareEvent, m_parts.get(), m_state.get());
        // The preparation answers within a minute, or the display is not ready.
        if (WaitForSingleObject(m_prepareEvent, kPrepareWaitMs) != WAIT_OBJECT_0) {
            m_sharing->Stop(CDispPreparationParts::kDisplayCategory);
            return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
        }
        m_prepared = true;
        if (m_state->IsInitialized() != 1 && m_statistics) m_statistics->SetValue(kCommunicationErrorCount, 1);
    }
    if (kind) {
        LONG now = kPowerPreset;
        m_output->GetProperty(CSoPort::PropPowerState, &now);
        PMPowerEvent(now);
    }
    // A failed read of the port kind is handed back, but setDeviceEnabled stops only for
    // OPOS_E_NOHARDWARE or for OPOS_E_ILLEGAL with OPOS_EX_NOT_READY.
    return kindRead;
}

LONG CSoLCDispGCtl::PrepareDevice()
{
    LONG ext = 0;
    if (sharedWithPrinter()) {
        // The printer's status is learned afresh before anything goes to the display: the state is
        // restarted, the status requested, and its event awaited for up to 1000 ms. m_state must
        // exist already, which claimBody sees to.
        m_state->Release();
        m_state->InitInstance();
        CStringEx bytes;
        append(bytes, kSelectPrinterAsb);
        LONG r = sendDevice(bytes, true, ext);
        if (!r && WaitForSingleObject(m_state->GetActiveHandle(), kStatusWaitMs) != WAIT_OBJECT_0) r = OPOS_E_ILLEGAL;
        if (r) {
            m_output->Remove(CSoPort::RemoveOutput, COutputDisp::kDeviceSlot);
            m_state->Release();
            return r;
        }
    }
    if (LONG r = SendStartSequence(ext)) {
        m_output->Remove(CSoPort::RemoveOutput, COutputDisp::kDeviceSlot);
        m_state->Release();
        return r;
    }
    // No slot is cleared here, unlike the failures above, because RestoreDisplay has already
    // emptied the one that failed.
    if (LONG r = RestoreDisplay(ext)) {
        m_state->Release();
        return r;
    }
    // Catches up on what setDeviceEnabled puts off when the state is not yet initialised: the
    // pending brightness and the enabling of the windows. If the device is not enabled, both are
    // left for setDeviceEnabled.
    if (m_property->GetNumber(PIDX_DeviceEnabled) == 1) {
        if (m_brightnessPending) {
            LONG discarded = 0;
            m_output->SetBrightness(100, discarded, false);
            m_brightnessPending = false;
        }
        for (auto& w : m_windows)
            if (w) w->SetPropertyNumber(PIDX_DeviceEnabled, 1);
    }
    return OPOS_SUCCESS;
}

LONG CSoLCDispGCtl::SetCapability(LONG index, LONG value)
{
    // Only these two capabilities can be changed; any other index is ignored and still answers
    // success.
    if (index == PIDX_CapStatisticsReporting) m_capStatisticsReporting = value;
    if (index == PIDX_CapUpdateStatistics) m_capUpdateStatistics = value;
    return OPOS_SUCCESS;
}

bool CSoLCDispGCtl::WakeUpDevice()
{
    LONG power = -1;
    // Only a port whose power value reads 0 is worth waking. The short status request is tried
    // first, and a reply within 5000 ms spares the device the large blocks below.
    if (m_output->GetProperty(CSoPort::PropPowerState, &power) != 0 || power != 0) return false;
    ResetEvent(m_statusReply);
    if (m_output->Output(kStatusRequest, sizeof kStatusRequest, -1, CSoPort::OutQueued) == 0 &&
        WaitForSingleObject(m_statusReply, kWakeStatusWaitMs) == WAIT_OBJECT_0)
        return true;
    CStringEx block;
    block.resize(kWakeBlock);
    append(block, kBufferClear);
    for (LONG pass = 1;; ++pass) {
        ResetEvent(m_headerReply);
        m_output->Output(block.data(), static_cast<LONG>(block.size()), -1, CSoPort::OutQueued);
        if (WaitForSingleObject(m_headerReply, kWakeHeaderWaitMs) == WAIT_OBJECT_0) return true;
        // Stops once the filler sent reaches displayMaxImageSize. With a limit of 100000, pass 1
        // has sent 61440 and goes on, while pass 2 reaches 122880 and gives up. Each pass may wait
        // 10000 ms, so a large limit means a long call.
        if (static_cast<LONG>(kWakeBlock) * pass >= m_settings.displayMaxImageSize) return false;
    }
}

LONG CSoLCDispGCtl::ConfirmGraphicDisplay()
{
    // One positive answer holds until releaseBody clears the flag. The inconclusive successes
    // below do not set it, so the next enable asks again.
    if (m_graphicConfirmed) return OPOS_SUCCESS;
    ResetEvent(m_displayAnswer);
    if (m_processIds) {
        m_processIds->Lock();
        m_processIds->BeginRequest();
        // The id is registered before the request is sent, so that an immediate answer already
        // finds it.
        m_processIds->RegisterID(kDisplayProcessId);
        m_processIds->EndRequest();
        m_processIds->Unlock();
    }
    CStringEx request;
    append(request, kDisplayProcessIdRequest);
    LONG ext = 0;
    const LONG sent = sendDevice(request, false, ext);
    const bool answered =
        sent == OPOS_SUCCESS && WaitForSingleObject(m_displayAnswer, kDisplayAnswerWaitMs) == WAIT_OBJECT_0;
    // The answer releases the id; one that did not come is forgotten here.
    if (!answered && m_processIds) m_processIds->ReleaseID(kDisplayProcessId);
    if (answered) {
        m_graphicConfirmed = true;
        return OPOS_SUCCESS;
    }
    // A printer in error, or a request not delivered, says nothing of the display behind it.
    LONG printerExt = 0;
    if (sent != OPOS_SUCCESS || (m_state && m_state->CheckError(&printerExt) != OPOS_SUCCESS))
        return OPOS_SUCCESS;
    plat::traceFailure(
        "the customer display behind the printer at the port \"%s\" did not answer as a graphic "
        "display within %lu ms: the printer has a character display only, or none",
        m_settings.port.c_str(), static_cast<unsigned long>(kDisplayAnswerWaitMs));
    return OPOS_E_NOHARDWARE;
}

LONG CSoLCDispGCtl::releaseBody(LONG& ext)
{
    if (!m_property->GetNumber(PIDX_Claimed)) return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_CLAIMED);
    if (m_property->GetNumber(PIDX_DeviceEnabled)) {
        const bool twice = m_portOwnerFlag || (m_state && m_state->IsInitialized() == 1);
        for (auto& w : m_windows) {
            if (!w) continue;
            // Windows are disabled and their output flushed while the port is still held; after
            // m_output->Release below there would be no claimed port to flush to.
            w->SetPropertyNumber(PIDX_DeviceEnabled, 0);
            w->FlushOutput();
            if (twice) w->FlushOutput();
        }
        m_property->SetNumber(PIDX_DeviceEnabled, 0);
        m_property->SetNumber(PIDX_PowerState, kPowerPreset);
    }
    // The exchange reads and clears the flag in one step, so a preparation is stopped at most once
    // and the next claim starts a new one.
    if (m_prepared.exchange(false) && m_sharing) m_sharing->Stop(CDispPreparationParts::kDisplayCategory);
    m_output->Release();
    if (m_state) m_state->Release();
    if (m_events) m_events->RemoveAll(0);
    m_property->SetNumber(PIDX_Claimed, 0);
    m_graphicConfirmed = false;
    // The counterpart of InitStatistics in claimBody, which likewise runs only with the port owner
    // flag.
    if (m_portOwnerFlag && m_statistics) m_statistics->ExitStatistics();
    return OPOS_SUCCESS;
}

LONG CSoLCDispGCtl::OposRelease()
{
    return ServiceCall::run(*this, row(posshared::kReleaseRow), kMustBeOpen, [&](LONG& ext) { return releaseBody(ext); });
}

LONG CSoLCDispGCtl::ReleaseDevice()
{
    return ServiceCall::run(*this, row(kReleaseDeviceRow), kMustBeOpen, [&](LONG& ext) { return releaseBody(ext); });
}

void CSoLCDispGCtl::setDeviceEnabled(LONG value, LONG& result, LONG& ext)
{
    result = CheckState(kMustBeClaimed);
    if (result) return;
    const LONG enabled = m_property->GetNumber(PIDX_DeviceEnabled);
    // Compares truth values, not numbers: writing 5 while DeviceEnabled is 1 changes nothing and
    // succeeds.
    if ((value != 0) == (enabled != 0)) return;
    if (!value) {
        for (auto& w : m_windows)
            if (w) w->SetPropertyNumber(PIDX_DeviceEnabled, 0);
        m_property->SetNumber(PIDX_DeviceEnabled, 0);
        m_property->SetNumber(PIDX_PowerState, kPowerPreset);
        return;
    }
    if (!m_portOwnerFlag) {
        const LONG r = PrepareSharedDevice(ext);
        if (r == OPOS_E_NOHARDWARE || (r == OPOS_E_ILLEGAL && ext == OPOS_EX_NOT_READY)) {
            result = r;
            if (r == OPOS_E_NOHARDWARE) ext = 0;
            return;
        }
        // Other results of the preparation do not stop the enabling, so an extended code left by
        // them must not reach the caller.
        ext = 0;
    }
    if (const LONG r = ConfirmGraphicDisplay(); r != OPOS_SUCCESS) {
        result = r;
        ext = 0;
        return;
    }
    m_property->SetNumber(PIDX_DeviceEnabled, 1);
    // With a shared port the device may be enabled before its state is initialised. DeviceEnabled
    // is already 1 by then, but brightness and windows wait until PrepareDevice finds that flag
    // and completes them.
    const bool ready = m_portOwnerFlag || (m_state && m_state->IsInitialized() == 1);
    if (m_brightnessPending && ready) {
        LONG discarded = 0;
        m_output->SetBrightness(100, discarded, false);
        m_brightnessPending = false;
    }
    m_output->SetCharacterSet(m_characterSet, m_settings.characterSetList);
    if (m_property->GetNumber(PIDX_PowerNotify) == 1) {
        LONG power = kPowerPreset;
        m_output->GetProperty(CSoPort::PropPowerState, &power);
        PMPowerEvent(power);
    }
    if (ready)
        for (auto& w : m_windows)
            if (w) w->SetPropertyNumber(PIDX_DeviceEnabled, 1);
}

}   // namespace graphicdisplay
