#include "graphicdisplay/CSoLCDispGCtl.h"

#include "graphicdisplay/CDispCH3.h"
#include "graphicdisplay/CDispCmd.h"
#include "graphicdisplay/CImageData.h"
#include "graphicdisplay/CDispSetting.h"
#include "graphicdisplay/DispWidth.h"
#include "graphicdisplay/ServiceIdentity.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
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

namespace {

using namespace posshared::display;   // the display's dispatch rows

constexpr auto kDisplayTable = displayDispatchTable<CSoLCDispGCtl>();
static_assert(kDisplayTable.size() == 33 && posshared::idsByPosition(kDisplayTable));

const plat::com::DispatchEntry& row(DISPID id) { return kDisplayTable[static_cast<size_t>(id) - 1]; }

constexpr LONG kOpenKind = 18, kOpenOption = 0;
constexpr LONG kPowerPreset = 2000;
constexpr LONG kCommunicationErrorCount = 0x20001;
constexpr LONG kDisplayedCount = 0x20002;
constexpr LONG kShowSettingDialog = -88127;
// CreateWindow: no free window place; a window's side at most.
constexpr LONG kNoFreeWindow = 60001;
constexpr LONG kMaxWindowSide = 1024;
constexpr DWORD kStatusWaitMs = 1000;
constexpr DWORD kSettingWaitMs = 5000;
constexpr DWORD kWakeStatusWaitMs = 5000;
constexpr DWORD kWakeHeaderWaitMs = 10000;
constexpr size_t kWakeBlock = 61440;
constexpr DWORD kUsbIdentificationSize = 2048;
constexpr DWORD kPrepareWaitMs = 60000;

// The display's traces name neither the data nor the output properties.
constexpr LONG kUnnamedProperties[] = {PIDX_DataEventEnabled, PIDX_OutputID, PIDX_AutoDisable, PIDX_DataCount};
constexpr posshared::PropertyTraceNames kTraceNames("LineDisplay", kUnnamedProperties);

// Line-display property indexes the service answers itself.
enum : LONG {
    PropCharacterSet = 5001,
    PropColumns = 5002,
    PropCurrentWindow = 5003,
    PropDeviceBrightness = 5007,
    PropDeviceColumns = 5008,
    PropDeviceDescriptors = 5009,
    PropDeviceRows = 5010,
    PropDeviceWindows = 5011,
    PropInterCharacterWait = 5012,
    PropMarqueeType = 5014,
    PropRows = 5016,
    PropBlinkRate = 5018,
    PropCursorType = 5019,
    PropGlyphHeight = 5020,
    PropGlyphWidth = 5021,
    PropMapCharacterSet = 5022,
    PropMaximumX = 5023,
    PropMaximumY = 5024,
    PropScreenMode = 5025,
    PropFirstCap = 5501,
    PropCapBitmap = 5513,
    PropCharacterSetList = 1005001,
    PropCustomGlyphList = 1005002,
    PropScreenModeList = 1005003,
};
// The properties CDispWindow keeps for the current window.
constexpr LONG kWindowProperties[] = {5002, 5004, 5005, 5006, 5012, 5013, 5014, 5015, 5016, 5017, 5019};
bool isWindowProperty(LONG index)
{
    return std::find(std::begin(kWindowProperties), std::end(kWindowProperties), index) != std::end(kWindowProperties);
}

const BYTE kSelectPrinterAsb[] = {0x1B, 0x3D, 0x01, 0x1D, 0x61, 0xFF};
const BYTE kOfflineStatusBack[] = {0x1C, 0x28, 0x65, 0x02, 0x00, 0x33, 0xFF};
const BYTE kSettingRequest[] = {0x1B, 0x3D, 0x01, 0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x0C};
const BYTE kStatusRequest[] = {0x1B, 0x3D, 0x01, 0x10, 0x04, 0x01};
const BYTE kBufferClear[] = {0x1B, 0x3D, 0x01, 0x10, 0x14, 0x08, 0x01, 0x03, 0x14, 0x01, 0x06, 0x02, 0x08};
const BYTE kStartSequence[] = {0x1B, 0x40, 0x1F, 0x43, 0x30, 0x1B, 0x25, 0x01};

template <size_t N> void append(CStringEx& out, const BYTE (&bytes)[N]) { out.insert(out.end(), bytes, bytes + N); }

bool contains(const CoreBytes& piece, std::string_view bytes) { return piece.find(bytes) != CoreBytes::npos; }

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

LONG failWith(LONG& ext, LONG code, LONG extended)
{
    ext = extended;
    return code;
}

}   // namespace

std::span<const plat::com::DispatchEntry> CSoLCDispGCtl::dispatchMap() { return kDisplayTable; }

CSoLCDispGCtl::CSoLCDispGCtl() : CSoBase(dispatchMap(), this)
{
    m_statusReply = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_headerReply = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_settingReply = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_offlineReply = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_property->Reset();
    m_property->SetNumber(PIDX_State, OPOS_S_CLOSED);
}

CSoLCDispGCtl::~CSoLCDispGCtl()
{
    {
        std::lock_guard lock(m_lock);
        if (m_open) Close();
    }
    m_output.reset();
    m_state.reset();
    for (HANDLE h : {m_statusReply, m_headerReply, m_settingReply, m_offlineReply}) CloseHandle(h);
    if (m_prepareEvent) CloseHandle(m_prepareEvent);
}

void CSoLCDispGCtl::StoreResult(LONG result, LONG extended)
{
    m_property->SetNumber(PIDX_ResultCodeExtended, extended);
    m_property->SetNumber(PIDX_ResultCode, result);
}

LONG CSoLCDispGCtl::CheckState(LONG mask)
{
    if ((mask & kMustBeOpen) && !m_open) return OPOS_E_CLOSED;
    if ((mask & kMustBeClaimed) && !m_property->GetNumber(PIDX_Claimed)) {
        LONG code = OPOS_E_NOTCLAIMED;
        if (m_output && m_output->GetProperty(CSoPort::PropNotClaimedResult, &code) != 0) code = OPOS_E_NOTCLAIMED;
        return code ? code : OPOS_E_NOTCLAIMED;
    }
    if ((mask & kMustBeEnabled) && !m_property->GetNumber(PIDX_DeviceEnabled)) return OPOS_E_DISABLED;
    return OPOS_SUCCESS;
}

LONG CSoLCDispGCtl::failOpen(LONG openResult, LONG result, LONG extended, bool exitPort)
{
    if (exitPort && m_output) m_output->ExitPort();
    m_output.reset();
    if (m_processIdFactory) {
        m_processIdFactory->ReleaseInstance(m_deviceKey);
        m_processIdFactory.reset();
        m_processIds = nullptr;
    }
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
    m_layout->SetLayout(m_settings.defaultLayout);
    m_characterSet = m_settings.defaultCharacterSet;
    m_capStatisticsReporting = m_settings.capStatisticsReporting;
    m_capUpdateStatistics = m_settings.capUpdateStatistics;
    m_descriptorStates.assign(static_cast<size_t>(std::max<LONG>(m_settings.deviceDescriptors, 0)), 0);
    if (!m_input) m_input = std::make_unique<CPtrInputData>();

    if (!m_processIdFactory) m_processIdFactory = std::make_unique<CDeviceProcessIDManagerFactory>();
    if (!m_processIds) m_processIds = m_processIdFactory->CreateInstance(m_deviceKey);
    if (!m_processIds) return failOpen(OPOS_OR_FAILEDOPEN, OPOS_E_ILLEGAL, 0, false);

    if (!m_output) m_output = std::make_unique<COutputDisp>(m_processIds);
    LONG ext = 0;
    if (LONG r = m_output->InitPort(m_deviceKey.c_str(), CSoPort::ModeDisplay, static_cast<CSoBase*>(this), &ext))
        return failOpen(ext == OPOS_EX_PRINTER_OFF ? OPOS_OR_CONFIG : OPOS_OR_FAILEDOPEN, r, ext, false);
    m_output->SetReportPrinterCode(m_settings.rceInfo != 0);
    m_property->SetNumber(PIDX_CapPowerReporting, 1);
    char mode[32];
    std::snprintf(mode, sizeof mode, "%dx%d", static_cast<int>(m_settings.deviceRows),
                  static_cast<int>(m_settings.deviceColumns));
    m_screenModeList = mode;

    if (!m_statistics && m_capStatisticsReporting) {
        m_statistics = std::make_unique<CDispStatistics>(m_deviceKey);
        if (m_statistics->InitInstance() != 0) {
            m_capStatisticsReporting = 0;
            m_capUpdateStatistics = 0;
            m_statistics.reset();
        }
    }
    if (!m_parts) {
        m_parts = std::make_unique<CDispPreparationParts>();
        m_parts->SetLinks(m_statistics.get(), this);
        if (m_prepareEvent) CloseHandle(m_prepareEvent);
        m_prepareEvent = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    }
    if (!m_barcodes) m_barcodes = std::make_unique<CDispBarcode>();
    if (!m_glyphStore)
        m_glyphStore = std::make_unique<CDefGlyph>(m_settings.customGlyphList, m_settings.maxDefCnt,
                                                   m_settings.glyphHeight, m_settings.glyphWidth);
    if (!m_fonts) m_fonts = std::make_unique<CDispFont>(m_characterSet);
    m_output->SetCapCharacterSet(m_settings.capCharacterSet);

    m_images = std::make_unique<CDispImage>();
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
        if (m_output) m_output->RemoveShownWindow(n);
        m_windowExists[n] = false;
        m_windows[n].reset();
    }
}

LONG CSoLCDispGCtl::Close()
{
    std::lock_guard lock(m_lock);
    ServiceCall::traceCall(*this, row(posshared::kCloseRow));
    if (m_open && m_property->GetNumber(PIDX_Claimed)) {
        LONG ext = 0;
        releaseBody(ext);
    }
    if (m_preparationFactory) {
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

void CSoLCDispGCtl::countFailure(LONG result)
{
    if (m_statistics && result != OPOS_E_TIMEOUT) m_statistics->SetValue(kCommunicationErrorCount, 1);
}

bool CSoLCDispGCtl::statisticsActive() const
{
    if (m_portOwnerFlag) return m_statistics != nullptr;
    return m_statistics && m_parts && m_parts->IsStatisticsReady() == 1;
}

void CSoLCDispGCtl::countDisplayed(LONG result)
{
    if (result == OPOS_SUCCESS && statisticsActive()) m_statistics->SetValue(kDisplayedCount, 1);
}

LONG CSoLCDispGCtl::sendDevice(const CStringEx& bytes, bool skipStateCheck, LONG& ext)
{
    return m_output->SendToDisplay(bytes, COutputDisp::kDeviceSlot, ext, skipStateCheck);
}

LONG CSoLCDispGCtl::failClaim(LONG result, LONG ext, bool outputStarted, LONG& outExt)
{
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
    if (m_property->GetNumber(PIDX_Claimed)) return OPOS_SUCCESS;
    m_output->SetOutputEnabled(true);
    if (LONG r = m_output->Claim(timeout)) {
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
            if (LONG r = QueryOfflineExecutionSetting(sendExt)) return failClaim(r, sendExt, true, ext);
            WakeUpDevice();
            CStringEx bytes;
            append(bytes, kSelectPrinterAsb);
            const bool offline = m_state->IsOfflineExecution() == 1;
            if (offline) {
                append(bytes, kOfflineStatusBack);
                ResetEvent(m_offlineReply);
            }
            if (LONG r = sendDevice(bytes, true, sendExt)) return failClaim(r, sendExt, true, ext);
            if (WaitForSingleObject(m_state->GetActiveHandle(), kStatusWaitMs) != WAIT_OBJECT_0 ||
                (offline && WaitForSingleObject(m_offlineReply, kStatusWaitMs) != WAIT_OBJECT_0))
                return failClaim(OPOS_E_ILLEGAL, OPOS_EX_NOT_READY, true, ext);
        }
    }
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
    if (m_glyphStore && m_glyphStore->BuildDefineAll(glyphs) == OPOS_SUCCESS)
        bytes.insert(bytes.end(), glyphs.begin(), glyphs.end());
    CStringEx select;
    m_layout->MakeSelectCommand(select);
    bytes.insert(bytes.end(), select.begin(), select.end());
    return sendDevice(bytes, false, ext);
}

LONG CSoLCDispGCtl::RestoreDisplay(LONG& ext)
{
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
    if (!m_settings.offlineExecutionDevice) return OPOS_SUCCESS;
    ResetEvent(m_settingReply);
    CStringEx bytes;
    append(bytes, kSettingRequest);
    if (LONG r = sendDevice(bytes, true, extended)) return r;
    return WaitForSingleObject(m_settingReply, kSettingWaitMs) == WAIT_OBJECT_0 ? OPOS_SUCCESS : OPOS_E_TIMEOUT;
}

LONG CSoLCDispGCtl::ShouldReportOffline()
{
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
    const LONG opos = power >= 0 && power <= 3 ? kOposPower[power] : 2003;
    LONG kind = 1;
    const LONG kindRead = m_output->GetProperty(CSoPort::PropPortKind, &kind);
    if (kindRead != 0) kind = 1;
    if (kind != 1 && kind != 2) kind = 0;
    if (opos == 2004 && m_settings.port.find("COM") == std::string::npos) return OPOS_E_NOHARDWARE;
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
    return kindRead;
}

LONG CSoLCDispGCtl::PrepareDevice()
{
    LONG ext = 0;
    if (sharedWithPrinter()) {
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
    if (LONG r = RestoreDisplay(ext)) {
        m_state->Release();
        return r;
    }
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
    if (index == PIDX_CapStatisticsReporting) m_capStatisticsReporting = value;
    if (index == PIDX_CapUpdateStatistics) m_capUpdateStatistics = value;
    return OPOS_SUCCESS;
}

bool CSoLCDispGCtl::WakeUpDevice()
{
    LONG power = -1;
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
        if (static_cast<LONG>(kWakeBlock) * pass >= m_settings.displayMaxImageSize) return false;
    }
}

LONG CSoLCDispGCtl::releaseBody(LONG& ext)
{
    if (!m_property->GetNumber(PIDX_Claimed)) return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_CLAIMED);
    if (m_property->GetNumber(PIDX_DeviceEnabled)) {
        const bool twice = m_portOwnerFlag || (m_state && m_state->IsInitialized() == 1);
        for (auto& w : m_windows) {
            if (!w) continue;
            w->SetPropertyNumber(PIDX_DeviceEnabled, 0);
            w->FlushOutput();
            if (twice) w->FlushOutput();
        }
        m_property->SetNumber(PIDX_DeviceEnabled, 0);
        m_property->SetNumber(PIDX_PowerState, kPowerPreset);
    }
    if (m_prepared.exchange(false) && m_sharing) m_sharing->Stop(CDispPreparationParts::kDisplayCategory);
    m_output->Release();
    if (m_state) m_state->Release();
    if (m_events) m_events->RemoveAll(0);
    m_property->SetNumber(PIDX_Claimed, 0);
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
        ext = 0;
    }
    m_property->SetNumber(PIDX_DeviceEnabled, 1);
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

LONG CSoLCDispGCtl::GetPropertyNumber(LONG index)
{
    std::lock_guard lock(m_lock);
    const LONG value = propertyNumber(index);
    if (auto* tracer = resultTracer()) tracer->TraceGetProp(kTraceNames.name(index), value);
    return value;
}

LONG CSoLCDispGCtl::propertyNumber(LONG index)
{
    if (index == PIDX_ResultCode || index == PIDX_ResultCodeExtended || index == PIDX_State)
        return m_property->GetNumber(index);
    if (!m_open) return 0;
    const bool claimedEnabled = m_property->GetNumber(PIDX_Claimed) && m_property->GetNumber(PIDX_DeviceEnabled);
    switch (index) {
    case PIDX_DeviceEnabled: return m_property->GetNumber(PIDX_Claimed) ? m_property->GetNumber(index) : 0;
    case PIDX_PowerState: return m_property->GetNumber(PIDX_PowerNotify) == 1 ? m_property->GetNumber(index) : kPowerPreset;
    case PIDX_CapStatisticsReporting: return m_capStatisticsReporting;
    case PIDX_CapUpdateStatistics: return m_capUpdateStatistics;
    case PIDX_CapCompareFirmwareVersion:
    case PIDX_CapUpdateFirmware: return 0;
    case PropCharacterSet: return claimedEnabled ? m_output->GetCharacterSet() : 0;
    case PropCurrentWindow: return m_currentWindow;
    case PropDeviceBrightness: return claimedEnabled ? m_output->GetBrightness() : 0;
    case PropDeviceColumns: return m_settings.deviceColumns;
    case PropDeviceDescriptors: return m_settings.deviceDescriptors;
    case PropDeviceRows: return m_settings.deviceRows;
    case PropDeviceWindows: return m_settings.deviceWindows;
    case PropBlinkRate: return m_output->GetBlinkRate();
    case PropGlyphHeight: return m_settings.glyphHeight;
    case PropGlyphWidth: return m_settings.glyphWidth;
    case PropMapCharacterSet:
    case PropMaximumX:
    case PropMaximumY:
    case PropScreenMode: return 0;
    default: break;
    }
    if (index >= PropFirstCap && index < PropFirstCap + 15) {
        const LONG caps[] = {m_settings.capBlink,     m_settings.capBrightness, m_settings.capCharacterSet,
                             m_settings.capDescriptors, m_settings.capHMarquee, m_settings.capICharWait,
                             m_settings.capVMarquee,  m_settings.capBlinkRate, m_settings.capCursorType,
                             m_settings.capCustomGlyph, m_settings.capReadBack, m_settings.capReverse,
                             0,                       0,                        0};
        return caps[index - PropFirstCap];
    }
    if (isWindowProperty(index)) return m_windows[m_currentWindow]->GetPropertyNumber(index);
    if (index < PIDX_CapPowerReporting || index == PIDX_CapPowerReporting) return m_property->GetNumber(index);
    return 0;
}

BSTR CSoLCDispGCtl::GetPropertyString(LONG index)
{
    std::lock_guard lock(m_lock);
    std::u16string text = u"[Error]";
    if (m_open) {
        switch (index) {
        case PIDX_CheckHealthText:
        case PIDX_DeviceDescription:
        case PIDX_DeviceName:
        case PIDX_ServiceObjectDescription: m_property->GetString(text, index); break;
        case PropCharacterSetList: text = plat::toUtf16(m_settings.characterSetList); break;
        case PropCustomGlyphList: text = plat::toUtf16(m_settings.customGlyphList); break;
        case PropScreenModeList: text = plat::toUtf16(m_screenModeList); break;
        default: break;
        }
        if (auto* tracer = resultTracer()) tracer->TraceGetProp(kTraceNames.name(index), text);
    }
    return plat::com::allocBstr(text);
}

void CSoLCDispGCtl::SetPropertyNumber(LONG index, LONG number)
{
    std::lock_guard lock(m_lock);
    StoreResult(OPOS_SUCCESS, 0);
    if (auto* tracer = resultTracer()) tracer->TraceSetProp(kTraceNames.name(index), number);
    LONG result = CheckState(kMustBeOpen), ext = 0;
    if (!result) {
        switch (index) {
        case PIDX_DeviceEnabled: setDeviceEnabled(number, result, ext); break;
        case PIDX_FreezeEvents: Freeze(number); break;
        case PIDX_BinaryConversion:
            if (number < 0 || number > 2)
                result = failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE);
            else
                m_property->SetNumber(index, number);
            break;
        case PIDX_PowerNotify:
            if (m_property->GetNumber(PIDX_DeviceEnabled))
                result = OPOS_E_ILLEGAL;
            else if (number != 0 && number != 1)
                result = failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE);
            else if (number == 1 && !m_property->GetNumber(PIDX_CapPowerReporting))
                result = failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
            else
                m_property->SetNumber(index, number);
            break;
        case PropCurrentWindow:
            if (number >= 0 && number < kMaxWindows && m_windows[number])
                m_currentWindow = number;
            else
                result = failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE);
            break;
        case PropMapCharacterSet: result = failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY); break;
        case PropCharacterSet:
            if ((result = CheckState(kMustBeClaimed | kMustBeEnabled))) break;
            if ((result = m_output->SetCharacterSet(number, m_settings.characterSetList)))
                ext = OPOS_EX_OUT_OF_RANGE;
            else
                m_characterSet = number;
            break;
        case PropDeviceBrightness:
            if ((result = CheckState(kMustBeClaimed | kMustBeEnabled))) break;
            if (!m_settings.capBrightness) {
                result = failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
                break;
            }
            if ((result = CheckDeviceReady(ext))) break;
            result = keepOrMapOffline(m_output->SetBrightness(number, ext, false), ext);
            break;
        case PropInterCharacterWait:
            if (!m_settings.capICharWait)
                result = failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
            else if (!(result = CheckDeviceReady(ext)))
                result = windowProperty(index, number, ext);
            break;
        case PropMarqueeType: {
            CDispWindow& w = *m_windows[m_currentWindow];
            const bool horizontal = number == 3 || number == 4, vertical = number == 1 || number == 2;
            const DispRect view = w.GetViewport();
            const bool taller = w.GetPropertyNumber(PropRows) > view.bottom - view.top;
            const bool wider = w.GetPropertyNumber(PropColumns) > view.right - view.left;
            if ((horizontal && !m_settings.capHMarquee) || (vertical && !m_settings.capVMarquee))
                result = failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
            else if (number == 5 && ((taller && !m_settings.capVMarquee) || (wider && !m_settings.capHMarquee)))
                result = failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE);
            else if (!(result = CheckDeviceReady(ext)))
                result = windowProperty(index, number, ext);
            break;
        }
        case PropBlinkRate: {
            if (!m_settings.capBlinkRate) {
                result = failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
                break;
            }
            if (number < 0) {
                result = failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE);
                break;
            }
            bool applyNow = CheckState(kMustBeOpen | kMustBeClaimed) == OPOS_SUCCESS;
            if (!m_portOwnerFlag) {
                if (LONG r = GetDeviceError(ext)) {
                    result = MapOfflineResult(r, ext);
                    break;
                }
                applyNow = CheckState(kMustBeOpen | kMustBeClaimed | kMustBeEnabled) == OPOS_SUCCESS;
                if (m_property->GetNumber(PIDX_DeviceEnabled) && (!m_state || m_state->IsInitialized() != 1)) {
                    result = failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
                    break;
                }
            }
            result = keepOrMapOffline(m_output->SetBlinkRate(number, applyNow, ext), ext);
            break;
        }
        case PropCursorType: {
            const LONG caps = m_settings.capCursorType;
            const bool allowed = caps != 0 && !(caps & 1) && number >= 2 && number <= 6 && (caps & (1 << (number - 1)));
            if (!allowed)
                result = failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
            else
                result = windowProperty(index, number, ext);
            break;
        }
        case PropScreenMode:
            if (m_property->GetNumber(PIDX_DeviceEnabled))
                result = OPOS_E_ILLEGAL;
            else if (!(result = CheckState(kMustBeClaimed)) && number != 0)
                result = failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
            break;
        default:
            if (isWindowProperty(index) && index != PropColumns && index != PropRows)
                result = windowProperty(index, number, ext);
            else
                result = failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_UNKNOWN_PROPERTY);
            break;
        }
    }
    StoreResult(result, ext);
    if (auto* tracer = resultTracer()) tracer->TraceResult(result, ext);
}

LONG CSoLCDispGCtl::windowProperty(LONG index, LONG value, LONG& ext)
{
    const LONG r = m_windows[m_currentWindow]->SetPropertyNumber(index, value);
    if (r) ext = m_property->GetNumber(PIDX_ResultCodeExtended);
    return r;
}

LONG CSoLCDispGCtl::GetDeviceError(LONG& ext)
{
    if (!m_state) return OPOS_SUCCESS;
    LONG r = m_state->CheckError(&ext);
    if (!r) r = m_state->CheckCondition(10, &ext);
    if (r && !m_settings.rceInfo) ext = 0;
    return r;
}

LONG CSoLCDispGCtl::MapOfflineResult(LONG code, LONG ext) const
{
    static constexpr LONG kPrinterFaults[] = {201, 203, 211, 212, 213, 100003, 100004, 100005, 100006};
    if (m_settings.rceInfo && std::find(std::begin(kPrinterFaults), std::end(kPrinterFaults), ext) != std::end(kPrinterFaults))
        return OPOS_E_FAILURE;
    return code;
}

LONG CSoLCDispGCtl::keepOrMapOffline(LONG code, LONG ext) const
{
    return code == OPOS_E_OFFLINE && !m_keepOfflineFlag ? MapOfflineResult(code, ext) : code;
}

LONG CSoLCDispGCtl::CheckDeviceReady(LONG& ext)
{
    if (m_portOwnerFlag) return OPOS_SUCCESS;
    if (LONG r = GetDeviceError(ext)) return MapOfflineResult(r, ext);
    if (!m_state || m_state->IsInitialized() != 1) return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    return OPOS_SUCCESS;
}

void CSoLCDispGCtl::SetPropertyString(LONG, const char*)
{
    std::lock_guard lock(m_lock);
    StoreResult(OPOS_E_ILLEGAL, 0);
}

LONG CSoLCDispGCtl::COFreezeEvents(LONG freeze)
{
    COFreeze(freeze);
    return OPOS_SUCCESS;
}

LONG CSoLCDispGCtl::GetOpenResult()
{
    std::lock_guard lock(m_lock);
    return m_openResult;
}

LONG CSoLCDispGCtl::currentWindowText(const std::function<LONG(CDispWindow&)>& work, LONG& ext)
{
    CDispWindow* window = m_windows[m_currentWindow].get();
    if (!window) return failWith(ext, OPOS_E_ILLEGAL, 0);
    const LONG r = work(*window);
    if (r) ext = m_property->GetNumber(PIDX_ResultCodeExtended);
    return r;
}

LONG CSoLCDispGCtl::DisplayText(const char* data, LONG attribute)
{
    const std::string text = data ? data : "";
    return ServiceCall::run(
        *this, row(kDisplayTextRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG& ext) {
            return currentWindowText(
                [&](CDispWindow& w) {
                    const LONG r = w.DisplayText(reinterpret_cast<const BYTE*>(text.data()),
                                                 static_cast<LONG>(text.size()), attribute);
                    countDisplayed(r);
                    return r;
                },
                ext);
        },
        text, attribute);
}

LONG CSoLCDispGCtl::DisplayTextAt(LONG rowIndex, LONG column, const char* data, LONG attribute)
{
    const std::string text = data ? data : "";
    return ServiceCall::run(
        *this, row(kDisplayTextAtRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG& ext) {
            return currentWindowText(
                [&](CDispWindow& w) {
                    const LONG r = w.DisplayTextAt(rowIndex, column, reinterpret_cast<const BYTE*>(text.data()),
                                                   static_cast<LONG>(text.size()), attribute);
                    countDisplayed(r);
                    return r;
                },
                ext);
        },
        rowIndex, column, text, attribute);
}

LONG CSoLCDispGCtl::ClearText()
{
    return ServiceCall::run(*this, row(kClearTextRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled, [&](LONG& ext) {
        return currentWindowText([](CDispWindow& w) { return w.ClearText(); }, ext);
    });
}

// The methods this service does not carry yet answer 106 with 10009 through the call wrapper.
#define GRAPHICDISPLAY_NOT_CARRIED(rowId, flags, ...)                                                              \
    return ServiceCall::run(                                                                                        \
        *this, row(rowId), flags, [&](LONG& ext) { return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY); }, \
        ##__VA_ARGS__)

LONG CSoLCDispGCtl::CheckHealth(LONG level)
{
    return ServiceCall::run(
        *this, row(posshared::kCheckHealthRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG& ext) {
            // A running marquee or teletype keeps the display busy.
            for (LONG n = 0; n < kMaxWindows && n <= m_settings.deviceWindows; ++n) {
                CDispWindow* w = m_windows[n].get();
                if (w && (w->GetPropertyNumber(PropMarqueeType) || w->GetPropertyNumber(PropInterCharacterWait)))
                    return failWith(ext, OPOS_E_BUSY, 0);
            }
            LONG r = OPOS_SUCCESS;
            switch (level) {
            case 1: r = InternalHealthCheck(ext); break;
            case 2: r = ExternalHealthCheck(ext); break;
            case 3: {
                ext = 0;
                AFX_MANAGE_STATE(AfxGetStaticModuleState());
                CDispCH3 dialog(this);
                dialog.DoModal();
                m_property->SetString(PIDX_CheckHealthText, dialog.Cancelled() ? u"Interactive HCheck: Canceled"
                                                                                : u"Interactive HCheck: Complete");
                r = dialog.Result();
                ext = dialog.Extended();
                break;
            }
            default: return failWith(ext, OPOS_E_ILLEGAL, badArgument(1));
            }
            if (r == OPOS_E_ILLEGAL) r = OPOS_E_FAILURE;
            return keepOrMapOffline(r, ext);
        },
        level);
}

LONG CSoLCDispGCtl::InternalHealthCheck(LONG& ext)
{
    m_property->SetString(PIDX_CheckHealthText, u"Internal HCheck: Complete");
    if (LONG r = CheckDeviceReady(ext)) return r;
    // The display's answer to an empty block on the device-wide slot is the check's result.
    return m_output->SendToDisplay(CStringEx(), COutputDisp::kDeviceSlot, ext);
}

LONG CSoLCDispGCtl::testDisplay(const std::string& lead, LONG& ext)
{
    std::u16string name;
    m_property->GetString(name, PIDX_DeviceName);
    std::u16string line = u"DeviceName=" + name;
    if (m_settings.deviceColumns >= 0 && line.size() > static_cast<size_t>(m_settings.deviceColumns)) {
        line.resize(static_cast<size_t>(m_settings.deviceColumns));
        // A character cut in half is left out whole.
        if (!line.empty() && line.back() >= 0xD800 && line.back() <= 0xDBFF) line.pop_back();
    }
    const std::string text = lead + plat::toUtf8(line);
    const LONG binary = m_property->GetNumber(PIDX_BinaryConversion);
    m_property->SetNumber(PIDX_BinaryConversion, 0);
    const LONG r = currentWindowText(
        [&](CDispWindow& w) {
            return w.DisplayText(reinterpret_cast<const BYTE*>(text.data()), static_cast<LONG>(text.size()), 0);
        },
        ext);
    countDisplayed(r);
    m_property->SetNumber(PIDX_BinaryConversion, binary);
    return r;
}

LONG CSoLCDispGCtl::ExternalHealthCheck(LONG& ext)
{
    m_property->SetString(PIDX_CheckHealthText, u"External HCheck: Complete");
    return testDisplay("\nExternal HCheck!!\n", ext);
}

LONG CSoLCDispGCtl::InteractiveHealthCheck(LONG& ext)
{
    if (LONG r = CheckDeviceReady(ext)) return r;
    return testDisplay("\nInteractive HCheck!!\n", ext);
}
LONG CSoLCDispGCtl::DirectIO(LONG command, LONG* data, BSTR* text)
{
    return ServiceCall::run(
        *this, row(posshared::kDirectIORow), kMustBeOpen,
        [&](LONG& ext) {
            switch (command) {
            case 13:
            case 14:
            case 15: {
                if (LONG r = CheckState(kMustBeOpen | kMustBeClaimed | kMustBeEnabled)) return r;
                if (LONG r = CheckDeviceReady(ext)) return r;
                const std::u16string value = text && *text ? std::u16string(plat::com::bstrView(*text)) : u"";
                return barcodeCommand(command, data ? *data : 0, value, ext);
            }
            case 10002: return static_cast<LONG>(OPOS_SUCCESS);
            case kShowSettingDialog: {
                // Data 0 asks whether the dialog is there, 1 shows it.
                AFX_MANAGE_STATE(AfxGetStaticModuleState());
                CDispSetting dialog(plat::toUtf8(m_deviceKey));
                if (data && *data == 0)
                    *data = 1;
                else if (data && *data == 1)
                    dialog.DoModal();
                return static_cast<LONG>(OPOS_SUCCESS);
            }
            case 0:
            case 1:
            case 8:
            case 9:
            case 10:
            case 11:
            case 12:
            case 16:
            case 17:
            case 18:
            case 19:
            case 20:
            case 21: {
                if (LONG r = CheckState(kMustBeOpen | kMustBeClaimed | kMustBeEnabled)) return r;
                const std::u16string value = text && *text ? std::u16string(plat::com::bstrView(*text)) : u"";
                LONG number = data ? *data : 0;
                const LONG r = directCommand(command, number, value, ext);
                if (data) *data = number;
                return r;
            }
            default: return failWith(ext, OPOS_E_ILLEGAL, badArgument(1));
            }
        },
        command, data, text);
}

namespace {

// The numbers of a comma-separated list (an empty text has none).
std::vector<LONG> numbersOf(const CoreBytes& text)
{
    std::vector<LONG> out;
    if (text.empty()) return out;
    LONG* numbers = nullptr;
    const LONG slots = AllocNumberList(text.c_str(), numbers);
    const std::unique_ptr<LONG[]> owned(numbers);
    // slots: the numbers and the closing 0.
    if (numbers)
        for (LONG i = 0; i + 1 < slots; ++i) out.push_back(numbers[i]);
    return out;
}

bool inRange(LONG v, LONG low, LONG high) { return v >= low && v <= high; }

constexpr LONG kMaxPictureSide = 1440;
// The extended code of a picture file the display cannot take (with 114).
constexpr LONG kBadPictureFile = 202;

}   // namespace

bool CSoLCDispGCtl::CharacterGridFits(LONG areaWidth, LONG areaHeight, LONG rows, LONG columns)
{
    return rows > 0 && columns > 0 && areaHeight / rows >= 2 * (areaWidth / columns);
}

LONG CSoLCDispGCtl::directCommand(LONG command, LONG& data, const std::u16string& text, LONG& ext)
{
    // Every command here but 0, 1, 20 and 21 needs the standard mode; all but 12, 20 and 21 a ready printer.
    const bool needsStandard = command >= 8 && command <= 19;
    if (needsStandard && !m_layout->IsStandardMode()) return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    if (command != 12 && command != 20 && command != 21)
        if (LONG r = CheckDeviceReady(ext)) return r;
    CoreBytes converted;
    if (command == 0 || command == 1 || command == 10 || (command >= 16 && command <= 18) || command == 9)
        if (LONG r = ConvertToBinary(text, converted)) return failWith(ext, r, badArgument(1));
    const std::vector<LONG> numbers = numbersOf(converted);
    CStringEx bytes;
    CDispCmd cmd;
    switch (command) {
    case 0:
    case 1: {
        if (converted.empty()) return OPOS_SUCCESS;
        const auto* raw = reinterpret_cast<const BYTE*>(converted.data());
        const auto length = static_cast<LONG>(converted.size());
        const LONG r = command == 0 ? m_output->SendToDisplay(raw, length, COutputDisp::kDeviceSlot, ext, false)
                                    : m_output->SendRaw(raw, length, COutputDisp::kDeviceSlot, ext, 0);
        return keepOrMapOffline(r, ext);
    }
    case 8: {
        if (!inRange(data, 20, 31)) return failWith(ext, OPOS_E_ILLEGAL, badArgument(2));
        m_layout->SetLayout(data);
        m_layout->MakeSelectCommand(bytes);
        // The select's own result does not decide: the display takes the layout at its next block.
        LONG ignored = 0;
        sendDevice(bytes, false, ignored);
        ext = 0;
        return resetWindows(m_layout->GetRows(), m_layout->GetColumns());
    }
    case 9: {
        if (numbers.size() < 2) return failWith(ext, OPOS_E_ILLEGAL, badArgument(2));
        const LONG rows = numbers[0], columns = numbers[1];
        if (!inRange(rows, 1, m_layout->GetMaxRows()) || !inRange(columns, 1, m_layout->GetMaxColumns()))
            return failWith(ext, OPOS_E_ILLEGAL, badArgument(2));
        if (!CharacterGridFits(m_layout->GetTextAreaWidth(), m_layout->GetTextAreaHeight(), rows, columns))
            return failWith(ext, OPOS_E_ILLEGAL, badArgument(3));
        cmd.MakeCharacterGrid(bytes, rows, columns);
        LONG ignored = 0;
        sendDevice(bytes, false, ignored);
        ext = 0;
        return resetWindows(rows, columns);
    }
    case 10: {
        CDispWindow& w = *m_windows[m_currentWindow];
        std::string lower(converted.begin(), converted.end());
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        LONG r = OPOS_SUCCESS;
        if (lower.empty() || lower == "odd" || lower == "even") {
            r = w.SetRowPatternColor(static_cast<DWORD>(data), lower.empty() ? 0 : lower == "odd" ? 1 : 2);
        } else {
            const DispRect v = w.GetViewport();
            if (numbers.empty()) return failWith(ext, OPOS_E_ILLEGAL, badArgument(2));
            for (LONG row : numbers)
                if (!inRange(row, 1, v.bottom - v.top)) return failWith(ext, OPOS_E_ILLEGAL, badArgument(2));
            for (LONG row : numbers)
                if ((r = w.SetRowColor(static_cast<DWORD>(data), row)) != OPOS_SUCCESS) break;
        }
        if (r) ext = m_property->GetNumber(PIDX_ResultCodeExtended);
        return r;
    }
    case 11:
        if (data != 30 && data != 31) return failWith(ext, OPOS_E_ILLEGAL, badArgument(2));
        cmd.MakeOnOffCommand(bytes, data == 30);
        return sendDevice(bytes, false, ext);
    case 12: m_windows[m_currentWindow]->SetCharacterColor(static_cast<DWORD>(data)); return OPOS_SUCCESS;
    case 16: {
        if (!inRange(data, 1, 255)) return failWith(ext, OPOS_E_ILLEGAL, badArgument(3));
        m_images->SetLayout(m_layout->GetLayout());
        const LONG loaded = m_images->SetPicture(data, std::string(converted.begin(), converted.end()));
        if (loaded == 1) return failWith(ext, OPOS_E_ILLEGAL, badArgument(2));
        if (loaded == CImageData::CannotOpen) return failWith(ext, OPOS_E_NOEXIST, 0);
        if (loaded) return failWith(ext, OPOS_E_EXTENDED, kBadPictureFile);
        CImageData* picture = m_images->Picture(data);
        picture->BuildDownload(bytes);
        picture->DropBytes();
        return sendDevice(bytes, false, ext);
    }
    case 17: {
        if (!inRange(data, 1, 255)) return failWith(ext, OPOS_E_ILLEGAL, badArgument(2));
        CImageData* picture = m_images->Picture(data);
        if (numbers.size() < 4 || !picture) return failWith(ext, OPOS_E_ILLEGAL, badArgument(3));
        if (!inRange(numbers[0], 0, m_layout->GetOtherAreaWidth() - 1) ||
            !inRange(numbers[1], 0, m_layout->GetOtherAreaHeight() - 1) || !inRange(numbers[2], 0, kMaxPictureSide) ||
            !inRange(numbers[3], 0, kMaxPictureSide))
            return failWith(ext, OPOS_E_ILLEGAL, badArgument(4));
        picture->BuildShowDownloaded(bytes, numbers[0], numbers[1], numbers[2], numbers[3]);
        return sendDevice(bytes, false, ext);
    }
    case 18: {
        auto letter = [](LONG c) { return inRange(c, 'A', 'Z') || inRange(c, 'a', 'z'); };
        if (numbers.size() < 6 || !letter(numbers[0]) || !letter(numbers[1]) ||
            !inRange(numbers[2], 0, m_layout->GetOtherAreaWidth() - 1) ||
            !inRange(numbers[3], 0, m_layout->GetOtherAreaHeight() - 1) || !inRange(numbers[4], 0, kMaxPictureSide) ||
            !inRange(numbers[5], 0, kMaxPictureSide))
            return failWith(ext, OPOS_E_ILLEGAL, badArgument(2));
        CImageData::BuildShowStored(bytes, numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]);
        return sendDevice(bytes, false, ext);
    }
    case 19: CImageData::BuildDeleteAll(bytes); return sendDevice(bytes, false, ext);
    case 20:
        if (!m_fonts->SetFirst(data)) return failWith(ext, OPOS_E_ILLEGAL, badArgument(2));
        return OPOS_SUCCESS;
    case 21: {
        const LONG kind = m_fonts->GetAt(data);
        if (kind == -1) return failWith(ext, OPOS_E_ILLEGAL, badArgument(2));
        data = kind;
        return OPOS_SUCCESS;
    }
    default: return failWith(ext, OPOS_E_ILLEGAL, badArgument(1));
    }
}

LONG CSoLCDispGCtl::barcodeCommand(LONG command, LONG data, const std::u16string& text, LONG& ext)
{
    // The display draws symbols only in the standard mode.
    if (!m_layout->IsStandardMode()) return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    CStringEx bytes;
    if (command == 15) {
        CBarcodeData::BuildClear(bytes);
        return sendDevice(bytes, false, ext);
    }
    CBarcodeData* code = m_barcodes->FindBarcode(data);
    if (!code) return failWith(ext, OPOS_E_ILLEGAL, badArgument(2));
    CoreBytes converted;
    if (LONG r = ConvertToBinary(text, converted)) return failWith(ext, r, badArgument(3));
    if (command == 13) {
        // The store command's two length bytes hold at most 65 532 bytes of data.
        if (!code->SetData(CStringEx(converted.data(), static_cast<int>(converted.size()))))
            return failWith(ext, OPOS_E_ILLEGAL, badArgument(3));
        return OPOS_SUCCESS;
    }
    LONG* numbers = nullptr;
    const LONG slots = converted.empty() ? 1 : AllocNumberList(converted.c_str(), numbers);
    const std::unique_ptr<LONG[]> owned(numbers);
    // slots: the numbers and the closing 0.
    if (slots - 1 < 3 || !numbers || !code->SetPosition(numbers[0], numbers[1], m_layout.get()) ||
        !code->SetModuleSize(numbers[2]))
        return failWith(ext, OPOS_E_ILLEGAL, badArgument(3));
    if (code->DataLength() == 0) return failWith(ext, OPOS_E_ILLEGAL, badArgument(4));
    code->BuildCommands(bytes);
    return sendDevice(bytes, false, ext);
}
LONG CSoLCDispGCtl::ScrollText(LONG direction, LONG units)
{
    return ServiceCall::run(
        *this, row(kScrollTextRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG& ext) {
            if (LONG r = CheckDeviceReady(ext)) return r;
            ext = 0;
            const LONG r = currentWindowText([&](CDispWindow& w) { return w.ScrollText(direction, units); }, ext);
            return keepOrMapOffline(r, ext);
        },
        direction, units);
}

LONG CSoLCDispGCtl::SetDescriptor(LONG descriptor, LONG attribute)
{
    return ServiceCall::run(
        *this, row(kSetDescriptorRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG& ext) {
            if (!m_settings.capDescriptors) return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
            if (descriptor < 0 || descriptor >= static_cast<LONG>(m_descriptorStates.size()))
                return failWith(ext, OPOS_E_ILLEGAL, badArgument(1));
            if (LONG r = CheckDeviceReady(ext)) return r;
            if (attribute < 0 || attribute > 2) return failWith(ext, OPOS_E_ILLEGAL, badArgument(2));
            // A blinking descriptor blinks with the display's blink command.
            if (attribute == 1) m_output->SetBlinkState(0, false);
            if (attribute == 2) m_output->SetBlinkState(1, false);
            const BYTE command[] = {0x1F, 0x23, static_cast<BYTE>(attribute == 0 ? 0 : 1),
                                    static_cast<BYTE>(descriptor + 1)};
            const LONG r = sendDevice(CStringEx(command, sizeof command), false, ext);
            if (r == OPOS_SUCCESS) m_descriptorStates[static_cast<size_t>(descriptor)] = attribute;
            return keepOrMapOffline(r, ext);
        },
        descriptor, attribute);
}

LONG CSoLCDispGCtl::ClearDescriptors()
{
    return ServiceCall::run(*this, row(kClearDescriptorsRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
                            [&](LONG& ext) {
                                if (!m_settings.capDescriptors)
                                    return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
                                if (LONG r = CheckDeviceReady(ext)) return r;
                                const BYTE command[] = {0x1F, 0x23, 0x00, 0x00};
                                const LONG r = sendDevice(CStringEx(command, sizeof command), false, ext);
                                if (r == OPOS_SUCCESS)
                                    std::fill(m_descriptorStates.begin(), m_descriptorStates.end(), 0);
                                return keepOrMapOffline(r, ext);
                            });
}

LONG CSoLCDispGCtl::CreateWindow(LONG viewportRow, LONG viewportColumn, LONG viewportHeight, LONG viewportWidth,
                                 LONG windowHeight, LONG windowWidth)
{
    return ServiceCall::run(
        *this, row(kCreateWindowRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG& ext) {
            LONG place = 0;
            for (LONG n = 1; n < kMaxWindows && !place; ++n)
                if (!m_windows[n]) place = n;
            if (!place) return failWith(ext, OPOS_E_ILLEGAL, kNoFreeWindow);
            const LONG rows = m_settings.deviceRows, columns = m_settings.deviceColumns;
            if (viewportRow < 0 || viewportRow >= rows) return failWith(ext, OPOS_E_ILLEGAL, badArgument(1));
            if (viewportColumn < 0 || viewportColumn >= columns) return failWith(ext, OPOS_E_ILLEGAL, badArgument(2));
            if (viewportHeight < 1 || viewportHeight > rows || viewportRow + viewportHeight > rows)
                return failWith(ext, OPOS_E_ILLEGAL, badArgument(3));
            if (viewportWidth < 1 || viewportWidth > columns || viewportColumn + viewportWidth > columns)
                return failWith(ext, OPOS_E_ILLEGAL, badArgument(4));
            if (windowHeight < viewportHeight || windowHeight > kMaxWindowSide)
                return failWith(ext, OPOS_E_ILLEGAL, badArgument(5));
            // A window may outgrow its viewport in one direction only.
            if (windowWidth < viewportWidth || (windowHeight > viewportHeight && windowWidth > viewportWidth) ||
                windowWidth > kMaxWindowSide)
                return failWith(ext, OPOS_E_ILLEGAL, badArgument(6));
            if (m_layout->IsStandardMode()) {
                LONG area = viewportHeight * viewportWidth;
                for (LONG n = 1; n < kMaxWindows; ++n)
                    if (m_windows[n]) {
                        const DispRect v = m_windows[n]->GetViewport();
                        area += (v.bottom - v.top) * (v.right - v.left);
                    }
                if (area > rows * columns) return failWith(ext, OPOS_E_ILLEGAL, badArgument(7));
            }
            auto window = std::make_unique<CDispWindow>();
            window->SetDoubleByte(m_settings.doubleByte);
            if (LONG r = window->Create(viewportRow, viewportColumn, viewportHeight, viewportWidth, windowHeight,
                                        windowWidth, m_property, m_output.get(), m_fonts.get(), m_layout.get())) {
                ext = m_property->GetNumber(PIDX_ResultCodeExtended);
                return r;
            }
            // The window's slot takes its send reports from its first block on.
            m_windowExists[place] = true;
            if (LONG r = window->Open(place)) {
                m_windowExists[place] = false;
                ext = m_property->GetNumber(PIDX_ResultCodeExtended);
                window.reset();
                m_output->RemoveShownWindow(place);
                return keepOrMapOffline(r, ext);
            }
            m_windows[place] = std::move(window);
            m_currentWindow = place;
            m_output->AddShownWindow(place);
            return static_cast<LONG>(OPOS_SUCCESS);
        },
        viewportRow, viewportColumn, viewportHeight, viewportWidth, windowHeight, windowWidth);
}

LONG CSoLCDispGCtl::DestroyWindow()
{
    return ServiceCall::run(*this, row(kDestroyWindowRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
                            [&](LONG& ext) {
                                if (m_currentWindow == 0) return failWith(ext, OPOS_E_ILLEGAL, 0);
                                if (LONG r = CheckDeviceReady(ext)) return r;
                                ext = 0;
                                CDispWindow& w = *m_windows[m_currentWindow];
                                if (LONG r = w.FlushOutput()) {
                                    ext = m_property->GetNumber(PIDX_ResultCodeExtended);
                                    return keepOrMapOffline(r, ext);
                                }
                                if (LONG r = w.Close()) {
                                    ext = m_property->GetNumber(PIDX_ResultCodeExtended);
                                    return keepOrMapOffline(r, ext);
                                }
                                m_output->RemoveShownWindow(m_currentWindow);
                                m_windowExists[m_currentWindow] = false;
                                m_windows[m_currentWindow].reset();
                                m_currentWindow = 0;
                                return static_cast<LONG>(OPOS_SUCCESS);
                            });
}

LONG CSoLCDispGCtl::RefreshWindow(LONG window)
{
    return ServiceCall::run(
        *this, row(kRefreshWindowRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG& ext) {
            if (window < 0 || window > m_settings.deviceWindows || window >= kMaxWindows || !m_windows[window])
                return failWith(ext, OPOS_E_ILLEGAL, badArgument(1));
            if (LONG r = CheckDeviceReady(ext)) return r;
            ext = 0;
            m_currentWindow = window;
            const LONG r = currentWindowText([](CDispWindow& w) { return w.RefreshWindow(); }, ext);
            return keepOrMapOffline(r, ext);
        },
        window);
}

LONG CSoLCDispGCtl::ReadCharacterAtCursor(LONG* character)
{
    return ServiceCall::run(
        *this, row(kReadCharacterAtCursorRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG& ext) {
            if (!m_settings.capReadBack) return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
            const LONG c = m_windows[m_currentWindow]->ReadCharacterAtCursor();
            if (character) *character = c;
            return static_cast<LONG>(OPOS_SUCCESS);
        },
        character);
}
LONG CSoLCDispGCtl::DefineGlyph(LONG glyphCode, const char* glyph)
{
    const std::string text = glyph ? glyph : "";
    // Without custom glyphs the call is refused before any state test.
    return ServiceCall::run(
        *this, row(kDefineGlyphRow), 0,
        [&](LONG& ext) {
            if (!m_settings.capCustomGlyph) return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
            if (LONG r = CheckState(kMustBeOpen | kMustBeClaimed | kMustBeEnabled)) return r;
            if (m_glyphStore->IsGlyphCodeAllowed(glyphCode) != OPOS_SUCCESS)
                return failWith(ext, OPOS_E_ILLEGAL, badArgument(1));
            CoreBytes data;
            if (LONG r = ConvertToBinary(text, data)) return failWith(ext, r, badArgument(2));
            if (LONG r = m_glyphStore->DefineGlyphData(glyphCode, reinterpret_cast<const BYTE*>(data.data()),
                                                       static_cast<LONG>(data.size()), ext))
                return r;
            CStringEx command;
            m_glyphStore->BuildDefineLast(command);
            return sendDevice(command, false, ext);
        },
        glyphCode, text);
}
LONG CSoLCDispGCtl::DisplayBitmap(const char* fileName, LONG width, LONG alignmentX, LONG alignmentY)
{
    const std::string name = fileName ? fileName : "";
    return ServiceCall::run(
        *this, row(kDisplayBitmapRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG& ext) { return bitmapRefusal(ext); }, name, width, alignmentX, alignmentY);
}

LONG CSoLCDispGCtl::SetBitmap(LONG bitmapNumber, const char* fileName, LONG width, LONG alignmentX, LONG alignmentY)
{
    const std::string name = fileName ? fileName : "";
    return ServiceCall::run(
        *this, row(kSetBitmapRow), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG& ext) { return bitmapRefusal(ext); }, bitmapNumber, name, width, alignmentX, alignmentY);
}

LONG CSoLCDispGCtl::bitmapRefusal(LONG& ext)
{
    // The display draws pictures through DirectIO 16 to 19 only: CapBitmap is 0.
    if (GetPropertyNumber(PropCapBitmap) == 0) return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    return static_cast<LONG>(OPOS_SUCCESS);
}

LONG CSoLCDispGCtl::statisticsRefusal(bool needsUpdate, LONG& ext) const
{
    if (!m_capStatisticsReporting || (needsUpdate && !m_capUpdateStatistics))
        return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    if (!m_portOwnerFlag && (!m_state || m_state->IsInitialized() != 1))
        return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY);
    if (!statisticsActive()) return failWith(ext, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    return OPOS_SUCCESS;
}

LONG CSoLCDispGCtl::ResetStatistics(const char* statistics)
{
    const std::string list = statistics ? statistics : "";
    return ServiceCall::run(
        *this, row(kStatisticsRows + StatisticsRow::ResetStatistics), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG& ext) {
            if (LONG r = statisticsRefusal(true, ext)) return r;
            return m_statistics->ResetStatistics(plat::toUtf16(list), &ext);
        },
        list);
}
LONG CSoLCDispGCtl::RetrieveStatistics(BSTR* statistics)
{
    return ServiceCall::run(
        *this, row(kStatisticsRows + StatisticsRow::RetrieveStatistics),
        kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG& ext) {
            if (LONG r = statisticsRefusal(false, ext)) return r;
            if (!statistics) return failWith(ext, OPOS_E_ILLEGAL, badArgument(1));
            std::u16string text = *statistics ? std::u16string(plat::com::bstrView(*statistics)) : u"";
            const LONG r = m_statistics->RetrieveStatistics(text, &ext);
            SysFreeString(*statistics);
            *statistics = plat::com::allocBstr(text);
            return r;
        },
        statistics);
}
LONG CSoLCDispGCtl::UpdateStatistics(const char* statistics)
{
    const std::string list = statistics ? statistics : "";
    return ServiceCall::run(
        *this, row(kStatisticsRows + StatisticsRow::UpdateStatistics), kMustBeOpen | kMustBeClaimed | kMustBeEnabled,
        [&](LONG& ext) {
            if (LONG r = statisticsRefusal(true, ext)) return r;
            return m_statistics->UpdateStatistics(plat::toUtf16(list), &ext);
        },
        list);
}
// The display has no firmware to compare or update.
LONG CSoLCDispGCtl::CompareFirmwareVersion(const char* fileName, LONG* result)
{
    GRAPHICDISPLAY_NOT_CARRIED(kStatisticsRows + StatisticsRow::CompareFirmwareVersion,
                               kMustBeOpen | kMustBeClaimed | kMustBeEnabled, fileName, result);
}
LONG CSoLCDispGCtl::UpdateFirmware(const char* fileName)
{
    GRAPHICDISPLAY_NOT_CARRIED(kStatisticsRows + StatisticsRow::UpdateFirmware,
                               kMustBeOpen | kMustBeClaimed | kMustBeEnabled, fileName);
}

// The core's callbacks.

void CSoLCDispGCtl::PMDataEvent(const BYTE* data, LONG length)
{
    if (!m_input || !m_state) return;
    std::vector<CoreBytes> pieces;
    m_input->ClassifyData(data, length, pieces);
    for (const CoreBytes& piece : pieces) {
        if (piece.empty()) continue;
        const CoreBytes rest(piece.begin() + 1, piece.end());
        switch (static_cast<BYTE>(piece[0])) {
        case 1: m_state->SetState(CPtrCommonState::KindAsb, rest); break;
        case 3:
            SetEvent(m_offlineReply);
            m_state->SetState(CPtrCommonState::KindExtended, rest);
            break;
        case 5: m_state->SetState(CPtrCommonState::KindPower, rest); break;
        case 6: {
            const bool offline = m_state->IsOfflineExecution() == 1;
            if (contains(piece, "\x06\x37\x24") || contains(piece, "\x06\x37\x25")) {
                if (!offline && m_output) m_output->SetOutputEnabled(true);
                SetEvent(m_headerReply);
            } else if (contains(piece, "\x06\x37\x23")) {
                if (m_output) m_output->Remove(CSoPort::RemoveOutput, -1);
                if (!offline && m_output) m_output->SetOutputEnabled(false);
            } else if (piece.size() > 7 && piece[2] == 0x27) {
                if (piece[6] == 0x31) m_state->EnableOfflineExecutionSetting();
                SetEvent(m_settingReply);
            } else if (piece.size() == 8 && piece[2] == 0x22) {
                if (!m_processIds) continue;
                m_processIds->Lock();
                std::vector<std::u16string> ids;
                m_processIds->GetCompletedIDs(reinterpret_cast<const BYTE*>(piece.data()) + 3, 4, ids);
                for (const std::u16string& id : ids) {
                    BYTE bytes[4] = {};
                    for (size_t i = 0; i < 4 && i < id.size(); ++i) bytes[i] = static_cast<BYTE>(id[i]);
                    const LONG slot = COutputDisp::SlotOfProcessId(bytes, 4);
                    if (slot >= 0 && m_output) m_output->SignalSlot(slot);
                    m_processIds->ReleaseID(id);
                }
                m_processIds->Unlock();
                if (ids.empty()) continue;
            }
            m_state->SetState(CPtrCommonState::KindHeader, rest);
            break;
        }
        case 255: SetEvent(m_statusReply); break;
        default: break;
        }
    }
}

void CSoLCDispGCtl::PMPowerEvent(LONG state)
{
    if (!m_property->GetNumber(PIDX_DeviceEnabled) || !m_property->GetNumber(PIDX_CapPowerReporting)) return;
    static constexpr LONG kOposPower[] = {2001, 2003, 2002, 2004};
    static constexpr LONG kCondition[] = {CPtrCommonState::PowerOnline, CPtrCommonState::PowerOffline,
                                          CPtrCommonState::PowerOff, CPtrCommonState::PowerOffOffline};
    if (state < 0 || state > 3) return;
    const LONG power = kOposPower[state];
    if (power == m_property->GetNumber(PIDX_PowerState)) return;
    m_property->SetNumber(PIDX_PowerState, power);
    if (m_property->GetNumber(PIDX_PowerNotify) == 1 && (state != 1 || ShouldReportOffline()))
        QueueEvent(COposEvent::StatusUpdate, power, 0, 0, u"");
    if (m_state) m_state->SetState(CPtrCommonState::KindPower, kCondition[state]);
}

void CSoLCDispGCtl::PMSendEvent(LONG kind, LONG value1, LONG outputId, LONG)
{
    // Slot 5 carries the device-wide commands whatever the number of windows; a window slot only
    // while its window exists.
    if (!m_output) return;
    if (outputId != COutputDisp::kDeviceSlot &&
        (outputId < 0 || outputId >= kMaxWindows || !m_windowExists[outputId]))
        return;
    switch (kind) {
    case 0:
    case 2:
    case 3:
    case 4: m_output->UpdateSlot(outputId, kind, 0); break;
    case 1:
    case 100: m_output->UpdateSlot(outputId, kind, value1); break;
    default: break;
    }
}

LONG CSoLCDispGCtl::FireDirectIO(LONG eventNumber, LONG data, const std::u16string& text)
{
    return CSoBase::FireDirectIO(eventNumber, data, text);
}

LONG CSoLCDispGCtl::FireStatusUpdate(LONG status) { return CSoBase::FireStatusUpdate(status); }

}   // namespace graphicdisplay
