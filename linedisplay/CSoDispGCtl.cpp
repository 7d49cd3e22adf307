#include "linedisplay/CSoDispGCtl.h"

#include "linedisplay/ServiceIdentity.h"
#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "posshared/DispatchRows.h"
#include "posshared/display/DisplayDispatchRows.h"
#include "posprinterlegacy/models/inkjet/CPtrG9kState.h"
#include "posprinterlegacy/output/CPtrCommonState.h"
#include "posprinterlegacy/output/CPtrInputData.h"
#include "posprinterlegacy/output/ShareStateView.h"

#include <cstdio>
#include <mutex>

namespace linedisplay {

using posshared::ServiceCall;
using namespace plat::opos;

namespace {

static_assert(CSoBase::kMustBeOpen == 1 && CSoBase::kMustBeClaimed == 2 && CSoBase::kMustBeEnabled == 4);

using namespace posshared::display;   // the display's dispatch rows

constexpr auto kTable = displayDispatchTable<CSoDispGCtl>();
static_assert(kTable.size() == 33 && posshared::idsByPosition(kTable));

const plat::com::DispatchEntry& row(DISPID id) { return kTable[static_cast<size_t>(id) - 1]; }

constexpr LONG kOpenKind = 18, kOpenOption = 0;
constexpr LONG kEnableEverything = 31;
constexpr LONG kStatusUpdateEvent = 16;
constexpr LONG kPowerUnknown = 2000, kPowerOnline = 2001, kPowerOff = 2002, kPowerOffline = 2003,
               kPowerOffOffline = 2004;
// The first and the second argument refused.
constexpr LONG kBadClaimTimeout = 300001, kSecondArgument = 300002;
constexpr LONG kSetupDialogCommand = -88127;
constexpr LONG kInternalCheck = 1, kExternalCheck = 2, kInteractiveCheck = 3;
constexpr LONG kDefaultCharacterSet = 437;

// The property indexes of the display class.
enum : LONG {
    kCapStatisticsReporting = 502,
    kCapUpdateStatistics = 503,
    kCapCompareFirmwareVersion = 504,
    kCapUpdateFirmware = 505,
    kCharacterSet = 5001,
    kColumns = 5002,
    kCurrentWindow = 5003,
    kCursorColumn = 5004,
    kCursorRow = 5005,
    kCursorUpdate = 5006,
    kDeviceBrightness = 5007,
    kDeviceColumns = 5008,
    kDeviceDescriptors = 5009,
    kDeviceRows = 5010,
    kDeviceWindows = 5011,
    kInterCharacterWait = 5012,
    kMarqueeRepeatWait = 5013,
    kMarqueeType = 5014,
    kMarqueeUnitWait = 5015,
    kRows = 5016,
    kMarqueeFormat = 5017,
    kBlinkRate = 5018,
    kCursorType = 5019,
    kGlyphHeight = 5020,
    kGlyphWidth = 5021,
    kMapCharacterSet = 5022,
    kMaximumX = 5023,
    kMaximumY = 5024,
    kScreenMode = 5025,
    kCapBlink = 5501,
    kCapReverse = 5512,
    kCapBitmap = 5513,
    kCapScreenMode = 5515,
    kCharacterSetList = 1005001,
    kCustomGlyphList = 1005002,
    kScreenModeList = 1005003,
};

struct PropertyName {
    LONG index;
    const char* name;
};
constexpr PropertyName kPropertyNames[] = {
    {1, "Claimed"},
    {3, "DeviceEnabled"},
    {4, "FreezeEvents"},
    {6, "ResultCode"},
    {7, "ResultCodeExtended"},
    {8, "ServiceObjectVersion"},
    {9, "State"},
    {11, "BinaryConversion"},
    {13, "PowerNotify"},
    {14, "PowerState"},
    {501, "CapPowerReporting"},
    {502, "CapStatisticsReporting"},
    {503, "CapUpdateStatistics"},
    {504, "CapCompareFirmwareVersion"},
    {505, "CapUpdateFirmware"},
    {5001, "CharacterSet"},
    {5002, "Columns"},
    {5003, "CurrentWindow"},
    {5004, "CursorColumn"},
    {5005, "CursorRow"},
    {5006, "CursorUpdate"},
    {5007, "DeviceBrightness"},
    {5008, "DeviceColumns"},
    {5009, "DeviceDescriptors"},
    {5010, "DeviceRows"},
    {5011, "DeviceWindows"},
    {5012, "InterCharacterWait"},
    {5013, "MarqueeRepeatWait"},
    {5014, "MarqueeType"},
    {5015, "MarqueeUnitWait"},
    {5016, "Rows"},
    {5017, "MarqueeFormat"},
    {5018, "BlinkRate"},
    {5019, "CursorType"},
    {5020, "GlyphHeight"},
    {5021, "GlyphWidth"},
    {5022, "MapCharacterSet"},
    {5023, "MaximumX"},
    {5024, "MaximumY"},
    {5025, "ScreenMode"},
    {5501, "CapBlink"},
    {5502, "CapBrightness"},
    {5503, "CapCharacterSet"},
    {5504, "CapDescriptors"},
    {5505, "CapHMarquee"},
    {5506, "CapICharWait"},
    {5507, "CapVMarquee"},
    {5508, "CapBlinkRate"},
    {5509, "CapCursorType"},
    {5510, "CapCustomGlyph"},
    {5511, "CapReadBack"},
    {5512, "CapReverse"},
    {5513, "CapBitmap"},
    {5514, "CapMapCharacterSet"},
    {5515, "CapScreenMode"},
    {1000001, "CheckHealthText"},
    {1000002, "DeviceDescription"},
    {1000003, "DeviceName"},
    {1000004, "ServiceObjectDescription"},
    {1005001, "CharacterSetList"},
    {1005002, "CustomGlyphList"},
    {1005003, "ScreenModeList"},
};

}   // namespace

std::span<const plat::com::DispatchEntry> CSoDispGCtl::dispatchMap() { return kTable; }

CSoDispGCtl::CSoDispGCtl() : CSoBase(dispatchMap(), this) { ResetValues(); }

CSoDispGCtl::~CSoDispGCtl()
{
    if (m_open) Close();
    closeObjects();
}

const char* CSoDispGCtl::GetPropertyName(LONG index)
{
    for (const PropertyName& p : kPropertyNames)
        if (p.index == index) return p.name;
    return "Unknown Property";
}

LONG CSoDispGCtl::number(LONG index) const { return m_property ? m_property->GetNumber(index) : 0; }

void CSoDispGCtl::setNumber(LONG index, LONG value)
{
    if (m_property) m_property->SetNumber(index, value);
}

void CSoDispGCtl::StoreResult(LONG rc, LONG ext)
{
    setNumber(PIDX_ResultCode, rc);
    setNumber(PIDX_ResultCodeExtended, ext);
}

LONG CSoDispGCtl::SendStatus(LONG outputId) const { return m_output ? m_output->SendStatus(outputId) : 0; }

LONG CSoDispGCtl::SendDetail(LONG outputId) const { return m_output ? m_output->SendDetail(outputId) : 0; }

CDispWindow* CSoDispGCtl::window(LONG number) const
{
    return number >= 0 && number < kMaxWindows ? m_windowTable[static_cast<size_t>(number)].get() : nullptr;
}

void CSoDispGCtl::installWindow(LONG number, std::unique_ptr<CDispWindow> w)
{
    if (number < 0 || number >= kMaxWindows) return;
    m_windowTable[static_cast<size_t>(number)] = std::move(w);
    m_windows[static_cast<size_t>(number)] = true;
    if (m_output) m_output->AddWindow(number);
}

void CSoDispGCtl::removeWindow(LONG number)
{
    if (number < 0 || number >= kMaxWindows) return;
    m_windows[static_cast<size_t>(number)] = false;
    if (m_output) m_output->RemoveWindow(number);
    m_windowTable[static_cast<size_t>(number)].reset();
}

void CSoDispGCtl::setWindowsEnabled(LONG value)
{
    for (LONG n = 0; n <= m_settings.deviceWindows && n < kMaxWindows; ++n)
        if (CDispWindow* w = window(n)) w->SetProperty(winprop::kDeviceEnabled, value);
}

LONG CSoDispGCtl::CheckPrinterError(LONG* extended)
{
    *extended = 0;
    if (!m_state) return OPOS_SUCCESS;
    LONG ext = 0;
    LONG rc = m_state->CheckError(&ext);
    if (rc == OPOS_SUCCESS) rc = m_state->CheckCondition(10, 0, 0, 0, &ext);
    if (rc != OPOS_SUCCESS) *extended = m_rceInfo ? ext : 0;
    return rc;
}

LONG CSoDispGCtl::MapExtendedError(LONG result, LONG extended) const
{
    if (!m_rceInfo) return result;
    const bool printerError = extended == 201 || extended == 202 || extended == 203 || extended == 205 ||
                              (extended >= 211 && extended <= 216) || (extended >= 100003 && extended <= 100006) ||
                              extended == 100010;
    return printerError ? OPOS_E_FAILURE : result;
}

LONG CSoDispGCtl::MapOffline(LONG result, LONG extended) const
{
    return result == OPOS_E_OFFLINE && m_convertibleModeC == 0 ? MapExtendedError(result, extended) : result;
}

LONG CSoDispGCtl::PrinterGate(LONG& ext)
{
    if (m_claimSetup != 0) return OPOS_SUCCESS;
    LONG e = 0;
    if (const LONG r = CheckPrinterError(&e); r != OPOS_SUCCESS) {
        ext = e;
        return MapExtendedError(r, e);
    }
    if (!m_state || !m_state->IsInitialized()) {
        ext = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    return OPOS_SUCCESS;
}

bool CSoDispGCtl::portIsSerial() const { return m_settings.port.find("COM") != std::string::npos; }

void CSoDispGCtl::ResetValues()
{
    if (m_property) m_property->Reset();
    m_settings = DisplaySettings{};
    m_capPowerReportingRead = 0;
    m_capStatisticsReporting = 1;
    m_capUpdateStatistics = 1;
    m_descriptorCount = 0;
    m_modeLetter = 'a';
    m_glyphWidth = 5;
    m_glyphHeight = 7;
    m_displayFont = 10;
    m_characterSet = 0;
    m_screenModeList = "2x20";
    for (auto& w : m_windows) w = false;
    for (auto& w : m_windowTable) w.reset();
    m_descriptorAttributes.clear();
    m_rceInfo = 0;
    m_currentWindow = 0;
    m_graphicWindow = 0;
    m_graphicRequested = false;
    m_graphicFont = CGraphicWindow::kFont8x16;
    m_bitmapInfo = CDispBmpInfo{};
    m_glyphs8x16.reset();
    m_glyphs5x7.reset();
    m_doubleByte = 0;
    m_windowMode = 0;
    m_initialBrightness = true;
    m_sharedForm = true;
}

// The objects open makes, in the order close lets them go.
void CSoDispGCtl::closeObjects()
{
    if (m_factory) {
        if (m_sharedForm) m_factory->ReleaseInstance(m_deviceKey);
        else m_factory->ReleaseInstanceForStandAlone(m_deviceKey);
        m_factory.reset();
    }
    m_parts.reset();
    m_preparation = nullptr;
    m_stateView.reset();
    m_sharingEvent.reset();
    m_sharingStarted = false;
    for (LONG n = 0; n < kMaxWindows; ++n) removeWindow(n);
    if (m_portReady && m_output) m_output->ExitPort();
    m_portReady = false;
    m_output.reset();
    m_input.reset();
    m_state.reset();
    m_statistics.reset();
}

LONG CSoDispGCtl::CheckState(LONG flags)
{
    if ((flags & kMustBeOpen) && !m_open) return OPOS_E_CLOSED;
    if ((flags & kMustBeClaimed) && number(PIDX_Claimed) == 0) {
        LONG answer = OPOS_E_NOTCLAIMED;
        if (m_portReady && m_output->GetProperty(CSoPort::PropNotClaimedResult, &answer) != OPOS_SUCCESS)
            answer = OPOS_E_NOTCLAIMED;
        // The port's answer while this object is the claimer is 0: the object itself is not claimed.
        return answer == OPOS_SUCCESS ? OPOS_E_NOTCLAIMED : answer;
    }
    if ((flags & kMustBeEnabled) && number(PIDX_DeviceEnabled) == 0) return OPOS_E_DISABLED;
    return OPOS_SUCCESS;
}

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
    m_input = std::make_unique<posprinterlegacy::CPtrInputData>();
    if (posprinterlegacy::CPtrG9kState::NamesModel(m_settings.master) ||
        (!m_settings.master.empty() && posprinterlegacy::CPtrG9kState::NamesModel(m_settings.masterDeviceName)))
        m_state = std::make_unique<posprinterlegacy::CPtrG9kState>(m_settings.capAsb);
    else
        m_state = std::make_unique<posprinterlegacy::CPtrCommonState>(m_settings.capAsb);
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
    m_stateView = posprinterlegacy::StateView(m_state.get());
    m_sharingEvent.reset(plat::makeEvent(true, true));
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

// --- Properties --------------------------------------------------------------------------------

LONG CSoDispGCtl::numberAnswer(LONG index)
{
    const bool claimed = number(PIDX_Claimed) != 0;
    const bool live = claimed && number(PIDX_DeviceEnabled) != 0;
    const DisplaySettings& s = m_settings;
    switch (index) {
    case PIDX_Claimed:
    case PIDX_FreezeEvents:
    case PIDX_ServiceObjectVersion:
    case PIDX_BinaryConversion:
    case PIDX_PowerNotify:
    case PIDX_CapPowerReporting: return number(index);
    case PIDX_DeviceEnabled: return claimed ? number(index) : 0;
    case PIDX_PowerState: return number(PIDX_PowerNotify) == 1 ? number(index) : kPowerUnknown;
    case kCapStatisticsReporting: return m_capStatisticsReporting;
    case kCapUpdateStatistics: return m_capUpdateStatistics;
    case kCapCompareFirmwareVersion:
    case kCapUpdateFirmware: return 0;
    case kCharacterSet: return live && m_output ? m_output->CharacterSet() : 0;
    case kCurrentWindow: return m_currentWindow;
    case kDeviceBrightness: return live && m_output ? m_output->Brightness() : 0;
    case kDeviceColumns: return s.deviceColumns;
    case kDeviceDescriptors: return m_descriptorCount;
    case kDeviceRows: return s.deviceRows;
    case kDeviceWindows: return s.deviceWindows;
    case kBlinkRate: return m_output ? m_output->BlinkRate() : 1600;
    case kGlyphHeight: return m_glyphHeight;
    case kGlyphWidth: return m_glyphWidth;
    case kMapCharacterSet:
    case kMaximumX:
    case kMaximumY:
    case kScreenMode: return 0;
    default: break;
    }
    if (index >= kCapBlink && index <= kCapReverse) {
        const LONG caps[] = {s.capBlink,      s.capBrightness, s.capCharacterSet, s.capDescriptors,
                             s.capHMarquee,   s.capICharWait,  s.capVMarquee,     s.capBlinkRate,
                             s.capCursorType, s.capCustomGlyph, s.capReadBack,    s.capReverse};
        return caps[index - kCapBlink];
    }
    if (CDispWindow::timedOrCursorProperty(index))
        return window(m_currentWindow) ? window(m_currentWindow)->GetProperty(index) : 0;
    // CapBitmap .. CapScreenMode are always 0.
    return 0;
}

LONG CSoDispGCtl::GetPropertyNumber(LONG index)
{
    std::lock_guard guard(m_lock);
    const char* name = GetPropertyName(index);
    LONG answer = 0;
    if (index == PIDX_ResultCode || index == PIDX_ResultCodeExtended || index == PIDX_State)
        answer = number(index);
    else if (m_open)
        answer = numberAnswer(index);
    if (tracing()) m_trace->TraceGetProp(name, answer);
    return answer;
}

BSTR CSoDispGCtl::GetPropertyString(LONG index)
{
    std::lock_guard guard(m_lock);
    std::u16string answer = u"[Error]";
    if (m_open) {
        if (index >= PIDX_CheckHealthText && index <= PIDX_ServiceObjectDescription && m_property) {
            std::u16string stored;
            m_property->GetString(stored, index);
            answer = stored;
        } else if (index == kCharacterSetList) {
            answer = plat::toUtf16(m_settings.characterSetList);
        } else if (index == kCustomGlyphList) {
            answer = plat::toUtf16(m_settings.customGlyphList);
        } else if (index == kScreenModeList) {
            answer = plat::toUtf16(m_screenModeList);
        }
        if (tracing()) m_trace->TraceGetProp(GetPropertyName(index), answer);
    }
    return plat::com::allocBstr(answer);
}

void CSoDispGCtl::SetPropertyString(LONG index, const std::string& text)
{
    (void)index;
    (void)text;
    std::lock_guard guard(m_lock);
    StoreResult(OPOS_E_ILLEGAL, 0);
}

LONG CSoDispGCtl::setNumberBody(LONG index, LONG value, LONG& ext)
{
    const DisplaySettings& s = m_settings;
    auto refuse = [&](LONG code) {
        ext = code;
        return OPOS_E_ILLEGAL;
    };
    switch (index) {
    case PIDX_DeviceEnabled: return setEnabled(value, ext);
    case PIDX_FreezeEvents: Freeze(value); return OPOS_SUCCESS;
    case PIDX_BinaryConversion:
        if (value < 0 || value > 2) return refuse(OPOS_EX_OUT_OF_RANGE);
        setNumber(index, value);
        return OPOS_SUCCESS;
    case PIDX_PowerNotify:
        if (number(PIDX_DeviceEnabled) != 0) return OPOS_E_ILLEGAL;
        if (value != 0 && value != 1) return refuse(OPOS_EX_OUT_OF_RANGE);
        if (value == 1 && number(PIDX_CapPowerReporting) == 0) return refuse(OPOS_EX_NO_CAPABILITY);
        setNumber(index, value);
        return OPOS_SUCCESS;
    case kCharacterSet: {
        if (LONG refused = CheckState(kMustBeClaimed | kMustBeEnabled)) return refused;
        if (const LONG r = m_output->SetCharacterSet(value, s.characterSetList); r != OPOS_SUCCESS) {
            ext = OPOS_EX_OUT_OF_RANGE;
            return r;
        }
        m_characterSet = value;
        return OPOS_SUCCESS;
    }
    case kCurrentWindow:
        if (static_cast<ULONG>(value) >= kMaxWindows || !m_windows[static_cast<size_t>(value)])
            return refuse(OPOS_EX_OUT_OF_RANGE);
        m_currentWindow = value;
        return OPOS_SUCCESS;
    case kDeviceBrightness: {
        if (LONG refused = CheckState(kMustBeClaimed | kMustBeEnabled)) return refused;
        if (s.capBrightness == 0) return refuse(OPOS_EX_NO_CAPABILITY);
        if (const LONG gate = PrinterGate(ext); gate != OPOS_SUCCESS) return gate;
        const LONG r = m_output->SetBrightness(value, &ext, 0);
        return MapOffline(r, ext);
    }
    case kBlinkRate: {
        if (s.capBlinkRate == 0) return refuse(OPOS_EX_NO_CAPABILITY);
        if (value < 0) return refuse(OPOS_EX_OUT_OF_RANGE);
        const bool claimed = number(PIDX_Claimed) != 0, enabled = claimed && number(PIDX_DeviceEnabled) != 0;
        LONG apply = claimed ? 1 : 0;
        if (m_claimSetup == 0) {
            LONG e = 0;
            if (const LONG r = CheckPrinterError(&e); r != OPOS_SUCCESS) {
                ext = e;
                return MapExtendedError(r, e);
            }
            apply = enabled ? 1 : 0;
            if (enabled && !m_state->IsInitialized()) return refuse(OPOS_EX_NOT_READY);
        }
        const LONG r = m_output->SetBlinkRate(value, apply, &ext);
        return MapOffline(r, ext);
    }
    case kCursorType:
        if (s.capCursorType == 0 || (s.capCursorType & 1) != 0) return refuse(OPOS_EX_NO_CAPABILITY);
        if (value < 2 || value > 6 || (s.capCursorType & (1 << (value - 1))) == 0) return refuse(OPOS_EX_NO_CAPABILITY);
        return windowProperty(index, value, ext);
    case kMapCharacterSet: return refuse(OPOS_EX_NO_CAPABILITY);
    case kScreenMode:
        if (number(PIDX_DeviceEnabled) != 0) return OPOS_E_ILLEGAL;
        if (LONG refused = CheckState(kMustBeClaimed)) return refused;
        return value == 0 ? OPOS_SUCCESS : refuse(OPOS_EX_NO_CAPABILITY);
    case kCursorColumn:
    case kCursorRow:
    case kCursorUpdate:
    case kMarqueeRepeatWait:
    case kMarqueeUnitWait:
    case kMarqueeFormat:
    case kInterCharacterWait:
    case kMarqueeType: return timedProperty(index, value, ext);
    default: return refuse(OPOS_EX_UNKNOWN_PROPERTY);
    }
}

void CSoDispGCtl::SetPropertyNumber(LONG index, LONG value)
{
    std::lock_guard guard(m_lock);
    StoreResult(OPOS_SUCCESS, 0);
    if (tracing()) m_trace->TraceSetProp(GetPropertyName(index), value);
    LONG ext = 0;
    LONG rc = CheckState(kMustBeOpen);
    if (rc == OPOS_SUCCESS) rc = setNumberBody(index, value, ext);
    else ext = 0;
    StoreResult(rc, ext);
    if (tracing()) m_trace->TraceResult(rc, ext);
}

// --- Statistics and firmware -------------------------------------------------------------------

LONG CSoDispGCtl::statisticsCall(bool needsUpdate, LONG& ext,
                                 const std::function<LONG(posshared::CBaseStatistics&, LONG&)>& call)
{
    ext = 0;
    if (m_capStatisticsReporting == 0 || (needsUpdate && m_capUpdateStatistics == 0)) {
        ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    if (m_claimSetup == 0 && !(m_state && m_state->IsInitialized())) {
        ext = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    const bool owner = m_claimSetup != 0 ? m_statistics != nullptr : m_parts && m_parts->IsStatisticsOwner() != 0;
    if (!owner || !m_statistics) {
        ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    return call(*m_statistics, ext);
}

void CSoDispGCtl::CountDisplayStatistic(LONG id)
{
    if (!m_statistics) return;
    if (m_claimSetup != 0 || (m_parts && m_parts->IsStatisticsOwner() != 0)) m_statistics->SetValue(id, 1);
}

void CSoDispGCtl::dropStatistics()
{
    m_capStatisticsReporting = 0;
    m_capUpdateStatistics = 0;
    m_statistics.reset();
}

LONG CSoDispGCtl::ResetStatistics(const std::string& statistics)
{
    return ServiceCall::run(*this, row(kStatisticsRows + posshared::StatisticsRow::ResetStatistics), 7,
                            [&](LONG& ext) {
                                return statisticsCall(true, ext, [&](posshared::CBaseStatistics& s, LONG& e) {
                                    return s.ResetStatistics(statistics, e);
                                });
                            },
                            statistics);
}

LONG CSoDispGCtl::RetrieveStatistics(BSTR* statistics)
{
    return ServiceCall::run(*this, row(kStatisticsRows + posshared::StatisticsRow::RetrieveStatistics), 7,
                            [&](LONG& ext) {
                                return statisticsCall(false, ext, [&](posshared::CBaseStatistics& s, LONG& e) {
                                    std::string buffer = statistics && *statistics
                                                             ? plat::encode(CP_ACP, plat::com::bstrView(*statistics))
                                                             : std::string();
                                    const LONG rc = s.RetrieveStatistics(buffer, e);
                                    if (rc == OPOS_SUCCESS && statistics) {
                                        // The retrieval text is the document in UTF-8.
                                        SysFreeString(*statistics);
                                        *statistics = plat::com::allocBstr(plat::decode(CP_UTF8, buffer));
                                    }
                                    return rc;
                                });
                            },
                            statistics);
}

LONG CSoDispGCtl::UpdateStatistics(const std::string& statistics)
{
    return ServiceCall::run(*this, row(kStatisticsRows + posshared::StatisticsRow::UpdateStatistics), 7,
                            [&](LONG& ext) {
                                return statisticsCall(true, ext, [&](posshared::CBaseStatistics& s, LONG& e) {
                                    return s.UpdateStatistics(statistics, e);
                                });
                            },
                            statistics);
}

LONG CSoDispGCtl::CompareFirmwareVersion(const std::string& fileName, LONG* result)
{
    return ServiceCall::run(*this, row(kStatisticsRows + posshared::StatisticsRow::CompareFirmwareVersion), 7,
                            [&](LONG& ext) {
                                ext = OPOS_EX_NO_CAPABILITY;
                                return OPOS_E_ILLEGAL;
                            },
                            fileName, result);
}

LONG CSoDispGCtl::UpdateFirmware(const std::string& fileName)
{
    return ServiceCall::run(*this, row(kStatisticsRows + posshared::StatisticsRow::UpdateFirmware), 7,
                            [&](LONG& ext) {
                                ext = OPOS_EX_NO_CAPABILITY;
                                return OPOS_E_ILLEGAL;
                            },
                            fileName);
}

// --- The display methods -----------------------------------------------------------------------

// --- CheckHealth and DirectIO ------------------------------------------------------------------

LONG CSoDispGCtl::healthText(const char* heading, LONG& ext)
{
    std::u16string name;
    if (m_property) m_property->GetString(name, PIDX_DeviceName);
    std::string line = "DeviceName=" + plat::toUtf8(name);
    if (static_cast<LONG>(line.size()) > m_settings.deviceColumns) line.resize(static_cast<size_t>(m_settings.deviceColumns));
    const std::string text = std::string("\n") + heading + "\n" + line;
    CDispWindow* w = window(m_currentWindow);
    if (!w) return OPOS_E_ILLEGAL;
    // The text goes out as it stands, whatever BinaryConversion says.
    const LONG rc = w->DisplayText(reinterpret_cast<const BYTE*>(text.data()), static_cast<LONG>(text.size()), 0);
    ext = rc == OPOS_SUCCESS ? 0 : w->ResultCodeExtended();
    return rc;
}

LONG CSoDispGCtl::checkHealthBody(LONG level, LONG& ext)
{
    for (LONG n = 0; n <= m_settings.deviceWindows && n < kMaxWindows; ++n) {
        const CDispWindow* w = window(n);
        if (w && (w->GetProperty(kMarqueeType) != 0 || w->GetProperty(kInterCharacterWait) != 0)) return OPOS_E_BUSY;
    }
    LONG rc = OPOS_SUCCESS;
    switch (level) {
    case kInternalCheck:
        if (m_property) m_property->SetString(PIDX_CheckHealthText, u"Internal HCheck: Complete");
        rc = PrinterGate(ext);
        if (rc == OPOS_SUCCESS) rc = m_output->Output(nullptr, 0, kDeviceOutputId, &ext, 0);
        break;
    case kExternalCheck:
        if (m_property) m_property->SetString(PIDX_CheckHealthText, u"External HCheck: Complete");
        rc = healthText("External HCheck!!", ext);
        if (rc == OPOS_SUCCESS) CountDisplayStatistic(CDispStatistics::kOnlineTransitionCount);
        break;
    case kInteractiveCheck: rc = interactiveCheck(ext); break;
    default: ext = kBadClaimTimeout; return OPOS_E_ILLEGAL;
    }
    if (rc == OPOS_E_ILLEGAL) return OPOS_E_FAILURE;
    return MapOffline(rc, ext);
}

LONG CSoDispGCtl::CheckHealth(LONG level)
{
    return ServiceCall::run(*this, row(posshared::kCheckHealthRow), 7,
                            [&](LONG& ext) { return checkHealthBody(level, ext); }, level);
}

// DirectIO 0 and 1: the caller's bytes to the display, framed (0) or as they are (1).
LONG CSoDispGCtl::directBytes(LONG command, BSTR* text, LONG& ext)
{
    if (LONG refused = CheckState(kMustBeOpen | kMustBeClaimed | kMustBeEnabled)) return refused;
    if (const LONG gate = PrinterGate(ext); gate != OPOS_SUCCESS) return gate;
    std::string bytes;
    const std::u16string source = text && *text ? std::u16string(plat::com::bstrView(*text)) : std::u16string();
    if (const LONG converted = ConvertToBinary(source, bytes); converted != OPOS_SUCCESS) {
        ext = kBadClaimTimeout;
        return converted;
    }
    const auto* data = reinterpret_cast<const BYTE*>(bytes.data());
    const LONG count = static_cast<LONG>(bytes.size());
    const LONG rc = command == 0 ? m_output->Output(data, count, kDeviceOutputId, &ext, 0)
                                 : m_output->SendData(data, count, kDeviceOutputId, &ext);
    return MapOffline(rc, ext);
}

LONG CSoDispGCtl::directIOBody(LONG command, LONG* data, BSTR* text, LONG& ext)
{
    switch (command) {
    case 0:
    case 1: return directBytes(command, text, ext);
    case 4: {
        if (LONG refused = CheckState(kMustBeOpen | kMustBeClaimed | kMustBeEnabled)) return refused;
        const CDispWindow* w = window(m_currentWindow);
        if (data) *data = w && w->IsGraphic() ? 2 : 1;
        return OPOS_SUCCESS;
    }
    case 6: {
        const LONG value = data ? *data : 0;
        if (value != 20 && value != 21) {
            ext = kSecondArgument;
            return OPOS_E_ILLEGAL;
        }
        m_windowMode = value == 21 ? 1 : 0;
        m_output->SetSharedObjects(m_graphicWindow, m_windowMode, m_doubleByte);
        return OPOS_SUCCESS;
    }
    case 2:
    case 5:
    case 7: return graphicDirectIO(command, data, ext);
    case 3: return bitmapDirectIO(data, text, ext);
    case kSetupDialogCommand: return setupDialog(data, ext);
    default: ext = kBadClaimTimeout; return OPOS_E_ILLEGAL;
    }
}

LONG CSoDispGCtl::DirectIO(LONG command, LONG* data, BSTR* text)
{
    return ServiceCall::run(*this, row(posshared::kDirectIORow), kMustBeOpen,
                            [&](LONG& ext) { return directIOBody(command, data, text, ext); }, command, data, text);
}

// The text and window methods: CSoDispGCtlText.cpp and CSoDispGCtlWindow.cpp.

LONG CSoDispGCtl::DefineGlyph(LONG glyphCode, const std::string& glyph)
{
    // The capability is looked at before the state: the body checks both.
    return ServiceCall::run(*this, row(kDefineGlyphRow), 0,
                            [&](LONG& ext) { return defineGlyphBody(glyphCode, glyph, ext); }, glyphCode, glyph);
}

// --- Port callbacks ----------------------------------------------------------------------------

void CSoDispGCtl::PMPowerEvent(LONG power)
{
    if (number(PIDX_DeviceEnabled) == 0 || number(PIDX_CapPowerReporting) == 0) return;
    if (power < 0 || power > 3) return;
    static constexpr LONG kStates[] = {kPowerOnline, kPowerOffline, kPowerOff, kPowerOffOffline};
    const LONG state = kStates[power];
    setNumber(PIDX_PowerState, state);
    if (number(PIDX_PowerNotify) == 1) QueueEvent(kStatusUpdateEvent, state, 0, 0, u"");
}

// Completions of the device-level blocks (output id 5) are always kept, whatever the number of
// windows; a window's completion only while that window exists.
void CSoDispGCtl::PMSendEvent(LONG status, LONG unused, LONG outputId, LONG detail)
{
    (void)unused;
    if (outputId < 0 || outputId > kDeviceOutputId || !m_output) return;
    if (outputId != kDeviceOutputId && !m_windows[static_cast<size_t>(outputId)]) return;
    switch (status) {
    case 0:
    case 2:
    case 3:
    case 4: m_output->SetSendStatus(outputId, status, 0); break;
    case 1:
    case 100: m_output->SetSendStatus(outputId, status, detail); break;
    default: break;
    }
}

// The printer's bytes: its statuses feed the printer state; its 0x37 responses stop (23) and allow
// again (24, 25) the output to the display.
void CSoDispGCtl::PMDataEvent(const BYTE* data, LONG length)
{
    if (!m_input || !m_state || !m_output) return;
    std::vector<std::string> records;
    m_input->ClassifyData(data, length, records);
    for (const std::string& record : records) {
        if (record.empty()) continue;
        const LONG kind = static_cast<BYTE>(record[0]);
        switch (kind) {
        case posprinterlegacy::CPtrInputData::KindStatus:
        case posprinterlegacy::CPtrInputData::KindInk:
        case posprinterlegacy::CPtrInputData::KindExtended:
        case posprinterlegacy::CPtrInputData::KindPower: m_state->SetState(kind, record.substr(1)); break;
        case posprinterlegacy::CPtrInputData::KindHeader:
            if (record.find("\x06\x37\x24") != std::string::npos || record.find("\x06\x37\x25") != std::string::npos) {
                m_output->AllowOutput();
            } else if (record.find("\x06\x37\x23") != std::string::npos) {
                m_output->Remove(CSoPort::RemoveOutput, -1);
                m_output->StopOutput();
            }
            m_state->SetState(kind, record.substr(1));
            break;
        default: break;
        }
    }
}

LONG CSoDispGCtl::FireDirectIO(LONG eventNumber, LONG data, const std::u16string& text)
{
    return CSoBase::FireDirectIO(eventNumber, data, text);
}

LONG CSoDispGCtl::FireStatusUpdate(LONG status) { return CSoBase::FireStatusUpdate(status); }

}   // namespace linedisplay
