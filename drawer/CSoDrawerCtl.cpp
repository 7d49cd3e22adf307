#include "drawer/CSoDrawerCtl.h"

#include "drawer/DrawerTiming.h"
#include "drawer/ServiceIdentity.h"
#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"

#include <algorithm>
#include <cstdlib>

namespace drawer {

using namespace plat::opos;

namespace {

constexpr LONG PIDXCdr_DrawerOpened = 1001;
constexpr LONG PIDXCdr_CapStatus = 1501;
constexpr LONG PIDXCdr_CapStatusMultiDrawerDetect = 1502;
constexpr LONG kDirectIOSettings = -88127;
constexpr LONG kDirectIOForcedKick = 1;
constexpr LONG kOpenKind = 18, kOpenOption = 1;
constexpr LONG kShortestBeepFrequency = 37, kLongestBeepFrequency = 32767;
constexpr char kErrorText[] = "[Error]";

// The trace type codes of the dispatch entries.
constexpr BYTE kTypesNone[] = {0};
constexpr BYTE kTypesOpen[] = {0x0E, 0x0E, 0x09, 0};
constexpr BYTE kTypesLong[] = {0x03, 0};
constexpr BYTE kTypesDirectIO[] = {0x03, 0x43, 0x48, 0};
constexpr BYTE kTypesWait[] = {0x03, 0x03, 0x03, 0x03, 0};
constexpr BYTE kTypesText[] = {0x0E, 0};
constexpr BYTE kTypesTextRef[] = {0x48, 0};
constexpr BYTE kTypesCompare[] = {0x0E, 0x43, 0};

struct PropertyName {
    LONG index;
    const char* name;
};
constexpr PropertyName kPropertyNames[] = {
    {PIDX_Claimed, "Claimed"},
    {PIDX_DeviceEnabled, "DeviceEnabled"},
    {PIDX_FreezeEvents, "FreezeEvents"},
    {PIDX_ResultCode, "ResultCode"},
    {PIDX_ResultCodeExtended, "ResultCodeExtended"},
    {PIDX_ServiceObjectVersion, "ServiceObjectVersion"},
    {PIDX_State, "State"},
    {PIDX_BinaryConversion, "BinaryConversion"},
    {PIDX_PowerNotify, "PowerNotify"},
    {PIDX_PowerState, "PowerState"},
    {PIDX_CapPowerReporting, "CapPowerReporting"},
    {PIDX_CapStatisticsReporting, "CapStatisticsReporting"},
    {PIDX_CapUpdateStatistics, "CapUpdateStatistics"},
    {PIDX_CapCompareFirmwareVersion, "CapCompareFirmwareVersion"},
    {PIDX_CapUpdateFirmware, "CapUpdateFirmware"},
    {PIDXCdr_DrawerOpened, "DrawerOpened"},
    {PIDXCdr_CapStatus, "CapStatus"},
    {PIDXCdr_CapStatusMultiDrawerDetect, "CapStatusMultiDrawerDetect"},
    {PIDX_CheckHealthText, "CheckHealthText"},
    {PIDX_DeviceDescription, "DeviceDescription"},
    {PIDX_DeviceName, "DeviceName"},
    {PIDX_ServiceObjectDescription, "ServiceObjectDescription"},
};

const char* propertyName(LONG index)
{
    for (const PropertyName& p : kPropertyNames)
        if (p.index == index) return p.name;
    return "Unknown Property";
}

// The numbers read from the property object while open.
constexpr LONG kStoredNumbers[] = {PIDX_Claimed,    PIDX_DeviceEnabled,      PIDX_FreezeEvents,
                                   PIDX_ResultCode, PIDX_ResultCodeExtended, PIDX_ServiceObjectVersion,
                                   PIDX_State,      PIDX_BinaryConversion,   PIDX_PowerNotify,
                                   PIDX_PowerState, PIDX_CapPowerReporting};

}   // namespace

const plat::com::DispatchEntry kDrawerTable[] = {
    POS_DISP_FUNCTION(CSoDrawerCtl, OpenService, 1),
    POS_DISP_FUNCTION(CSoDrawerCtl, Close, 2),
    POS_DISP_FUNCTION(CSoDrawerCtl, Claim, 3),
    plat::com::method<CSoDrawerCtl, &CSoDrawerCtl::OposRelease>("Release", 4),
    POS_DISP_FUNCTION(CSoDrawerCtl, CheckHealth, 5),
    POS_DISP_FUNCTION(CSoDrawerCtl, DirectIO, 6),
    POS_DISP_FUNCTION(CSoDrawerCtl, GetPropertyNumber, 7),
    POS_DISP_FUNCTION(CSoDrawerCtl, GetPropertyString, 8),
    POS_DISP_FUNCTION(CSoDrawerCtl, SetPropertyNumber, 9),
    POS_DISP_FUNCTION(CSoDrawerCtl, SetPropertyString, 10),
    POS_DISP_FUNCTION(CSoDrawerCtl, COFreezeEvents, 11),
    POS_DISP_FUNCTION(CSoDrawerCtl, OpenDrawer, 12),
    POS_DISP_FUNCTION(CSoDrawerCtl, WaitForDrawerClose, 13),
    POS_DISP_FUNCTION(CSoDrawerCtl, GetOpenResult, 14),
    POS_DISP_FUNCTION(CSoDrawerCtl, CloseService, 15),
    POS_DISP_FUNCTION(CSoDrawerCtl, ResetStatistics, 16),
    POS_DISP_FUNCTION(CSoDrawerCtl, RetrieveStatistics, 17),
    POS_DISP_FUNCTION(CSoDrawerCtl, UpdateStatistics, 18),
    POS_DISP_FUNCTION(CSoDrawerCtl, CompareFirmwareVersion, 19),
    POS_DISP_FUNCTION(CSoDrawerCtl, UpdateFirmware, 20),
};

std::span<const plat::com::DispatchEntry> CSoDrawerCtl::dispatchMap() { return kDrawerTable; }

CSoDrawerCtl::CSoDrawerCtl() : CSoBase(dispatchMap(), this)
{
    m_property->SetNumber(PIDX_State, OPOS_S_CLOSED);
    m_open = 0;
}

CSoDrawerCtl::~CSoDrawerCtl()
{
    {
        std::lock_guard lock(m_lock);
        if (m_open) Close();
        // The port's callbacks reach the handler below until the port has ended.
        m_port.Shutdown();
    }
    delete m_state;
    m_state = nullptr;
    delete m_statistics;
    m_statistics = nullptr;
}

std::string CSoDrawerCtl::DeviceKeyText() const { return plat::toUtf8(m_deviceKey); }

void CSoDrawerCtl::StoreResult(LONG result, LONG extended)
{
    m_property->SetNumber(PIDX_ResultCode, result);
    m_property->SetNumber(PIDX_ResultCodeExtended, extended);
}

LONG CSoDrawerCtl::traced(LONG result)
{
    if (tracing())
        m_trace->TraceResult(m_property->GetNumber(PIDX_ResultCode),
                             m_property->GetNumber(PIDX_ResultCodeExtended));
    return result;
}

LONG CSoDrawerCtl::failOpen(LONG openResult, LONG result, LONG extended)
{
    m_port.Shutdown();
    OpenExit();
    m_openResult = openResult;
    StoreResult(result, extended);
    return traced(result);
}

LONG CSoDrawerCtl::OpenService(const char* deviceClass, const char* deviceName, IDispatch* control)
{
    std::lock_guard lock(m_lock);
    m_openResult = OPOS_OR_FAILEDOPEN;
    if (m_open) {
        if (tracing()) m_trace->TraceMethod("OpenService", 1, kTypesOpen, deviceClass, deviceName, control);
        m_openResult = OPOS_OR_ALREADYOPEN;
        StoreResult(OPOS_E_ILLEGAL, 0);
        return traced(OPOS_E_ILLEGAL);
    }
    LONG r = OpenInit(deviceClass, deviceName, control, kOpenKind, kOpenOption);
    if (tracing()) m_trace->TraceMethod("OpenService", 1, kTypesOpen, deviceClass, deviceName, control);
    if (r != OPOS_SUCCESS) {
        LONG ext = m_property->GetNumber(PIDX_ResultCodeExtended);
        OpenExit();
        m_openResult = OPOS_OR_FAILEDOPEN;
        StoreResult(r, ext);
        return traced(r);
    }
    m_port.SetOptions(m_optionA, m_optionB, m_optionC);
    if (!m_settings.Load(DeviceKeyText())) {
        OpenExit();
        m_openResult = OPOS_OR_CONFIG;
        StoreResult(OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER);
        return traced(OPOS_E_ILLEGAL);
    }
    m_capStatus = m_settings.m_statusBit;
    m_capStatusMultiDrawerDetect = m_settings.m_uniqueStatus;
    delete m_state;
    m_state = new CPtrCommonState(m_settings.m_capAsb);
    m_state->InitInstance();
    if (!m_callbacks.Init(m_settings.m_objectNamePrefix, m_state))
        return failOpen(OPOS_OR_FAILEDOPEN, OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER);
    if (!m_port.Init(this, m_property)) return failOpen(OPOS_OR_CONFIG, OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF);
    if (!m_monitor.Init(this, m_property)) return failOpen(OPOS_OR_FAILEDOPEN, OPOS_E_ILLEGAL, 0);
    LONG kind = 0;
    if (m_port.Port().GetProperty(CSoPort::PropPortKind, &kind) != 0 ||
        (kind != 1 && kind != 2 && kind != -1))
        return failOpen(OPOS_OR_FAILEDOPEN, OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF);
    m_property->SetNumber(PIDX_CapPowerReporting, kind == -1 ? 0 : kind);
    if (!m_statistics) {
        m_statistics = new CDrawerStatistics(m_deviceKey);
        if (m_statistics->InitInstance() != 0) {
            m_capStatisticsReporting = 0;
            m_capUpdateStatistics = 0;
            delete m_statistics;
            m_statistics = nullptr;
        }
    }
    if (m_port.PrepareObjects(m_statistics) != OPOS_SUCCESS)
        return failOpen(OPOS_OR_CONFIG, OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF);

    m_open = 1;
    m_property->SetNumber(PIDX_DeviceEnabled, 0);
    m_property->SetNumber(PIDX_Claimed, 0);
    m_property->SetNumber(PIDX_State, OPOS_S_IDLE);
    m_property->SetString(PIDX_CheckHealthText, u"");
    m_property->SetString(PIDX_ServiceObjectDescription, kDescriptionResource);
    m_property->SetNumber(PIDX_ServiceObjectVersion, std::atoi(kVersionResource));
    m_openResult = OPOS_SUCCESS;
    StoreResult(OPOS_SUCCESS, 0);
    return traced(OPOS_SUCCESS);
}

LONG CSoDrawerCtl::Close()
{
    std::lock_guard lock(m_lock);
    if (tracing()) m_trace->TraceMethod("Close", 1, kTypesNone);
    if (!m_open) {
        StoreResult(OPOS_E_CLOSED, 0);
        return traced(OPOS_E_CLOSED);
    }
    m_port.StopPreparation();
    if (m_property->GetNumber(PIDX_DeviceEnabled)) {
        m_monitor.Disable();
        if (m_statistics) m_statistics->ExitStatistics();
    }
    if (m_property->GetNumber(PIDX_Claimed)) m_port.ReleaseDevice();
    OpenExit();
    if (m_events) m_events->RemoveAll(0);
    m_port.Shutdown();
    delete m_statistics;
    m_statistics = nullptr;
    m_property->SetNumber(PIDX_State, OPOS_S_CLOSED);
    StoreResult(OPOS_SUCCESS, 0);
    m_open = 0;
    return traced(OPOS_SUCCESS);
}

LONG CSoDrawerCtl::CloseService()
{
    std::lock_guard lock(m_lock);
    return Close();
}

LONG CSoDrawerCtl::Claim(LONG timeout)
{
    std::lock_guard lock(m_lock);
    if (tracing()) m_trace->TraceMethod("Claim", 1, kTypesLong, timeout);
    if (LONG r = CheckState(kMustBeOpen)) {
        StoreResult(r, 0);
        return traced(r);
    }
    if (timeout < -1) {
        StoreResult(OPOS_E_ILLEGAL, badArgument(1));
        return traced(OPOS_E_ILLEGAL);
    }
    if (m_property->GetNumber(PIDX_Claimed)) {
        StoreResult(OPOS_SUCCESS, 0);
        return traced(OPOS_SUCCESS);
    }
    LONG r = m_port.ClaimDevice(timeout);
    if (r != OPOS_SUCCESS && r != OPOS_E_TIMEOUT && m_statistics)
        m_statistics->SetValue(CDrawerStatistics::CommunicationErrorCount, 1);
    return traced(r);
}

LONG CSoDrawerCtl::OposRelease()
{
    std::lock_guard lock(m_lock);
    if (tracing()) m_trace->TraceMethod("Release", 1, kTypesNone);
    if (LONG r = CheckState(kMustBeOpen)) {
        StoreResult(r, 0);
        return traced(r);
    }
    if (!m_property->GetNumber(PIDX_Claimed)) {
        StoreResult(OPOS_E_ILLEGAL, OPOS_EX_NOT_CLAIMED);
        return traced(OPOS_E_ILLEGAL);
    }
    return traced(m_port.ReleaseDevice());
}

LONG CSoDrawerCtl::CheckHealth(LONG level)
{
    std::lock_guard lock(m_lock);
    if (tracing()) m_trace->TraceMethod("CheckHealth", 1, kTypesLong, level);
    if (LONG r = CheckState(kMustBeOpen | kMustBeEnabled)) {
        StoreResult(r, 0);
        return traced(r);
    }
    if (m_port.IsClaimedElsewhere() == OPOS_E_CLAIMED) {
        StoreResult(OPOS_E_CLAIMED, 0);
        return traced(OPOS_E_CLAIMED);
    }
    switch (level) {
    case 1: return traced(InternalCheckHealth());
    case 2: return traced(ExternalCheckHealth());
    case 3: return traced(InteractiveCheckHealth());
    default: StoreResult(OPOS_E_ILLEGAL, badArgument(1)); return traced(OPOS_E_ILLEGAL);
    }
}

LONG CSoDrawerCtl::DirectIO(LONG command, LONG* data, BSTR* text)
{
    std::lock_guard lock(m_lock);
    if (tracing()) m_trace->TraceMethod("DirectIO", 1, kTypesDirectIO, command, data, text);
    if (LONG r = CheckState(kMustBeOpen)) {
        StoreResult(r, 0);
        return traced(r);
    }
    LONG result = OPOS_E_ILLEGAL, ext = 0;
    if (command == kDirectIOSettings && data && *data == 0) {
        *data = 1;
        result = OPOS_SUCCESS;
    } else if (command == kDirectIOSettings && data && *data == 1) {
        result = ShowSettingsDialog(ext);
    } else if (command == kDirectIOSettings) {
        result = OPOS_E_ILLEGAL;
    } else if (command == kDirectIOForcedKick) {
        if (LONG r = CheckState(kMustBeEnabled)) {
            StoreResult(r, 0);
            return traced(r);
        }
        result = m_port.ForcedKick(ext);
    } else {
        ext = badArgument(1);
    }
    StoreResult(result, ext);
    return traced(result);
}

LONG CSoDrawerCtl::GetPropertyNumber(LONG index)
{
    std::lock_guard lock(m_lock);
    LONG value = 0;
    if (!m_open) {
        if (index == PIDX_ResultCode || index == PIDX_ResultCodeExtended || index == PIDX_State)
            value = m_property->GetNumber(index);
    } else if (std::find(std::begin(kStoredNumbers), std::end(kStoredNumbers), index) !=
               std::end(kStoredNumbers)) {
        value = m_property->GetNumber(index);
    } else {
        switch (index) {
        case PIDX_CapStatisticsReporting: value = m_capStatisticsReporting; break;
        case PIDX_CapUpdateStatistics: value = m_capUpdateStatistics; break;
        case PIDX_CapCompareFirmwareVersion: value = m_capCompareFirmwareVersion; break;
        case PIDX_CapUpdateFirmware: value = m_capUpdateFirmware; break;
        case PIDXCdr_DrawerOpened:
            value = m_property->GetNumber(PIDX_DeviceEnabled) && m_capStatus ? m_drawerOpened.load() : 0;
            break;
        case PIDXCdr_CapStatus: value = m_capStatus; break;
        case PIDXCdr_CapStatusMultiDrawerDetect: value = m_capStatusMultiDrawerDetect; break;
        default: StoreResult(OPOS_E_ILLEGAL, OPOS_EX_UNKNOWN_PROPERTY); break;
        }
    }
    if (tracing()) m_trace->TraceGetProp(propertyName(index), value);
    return value;
}

BSTR CSoDrawerCtl::GetPropertyString(LONG index)
{
    std::lock_guard lock(m_lock);
    std::u16string text = plat::toUtf16(kErrorText);
    if (m_open) {
        if (index >= PIDX_CheckHealthText && index <= PIDX_ServiceObjectDescription) {
            m_property->GetString(text, index);
        } else {
            StoreResult(OPOS_E_ILLEGAL, OPOS_EX_UNKNOWN_PROPERTY);
        }
        if (tracing()) m_trace->TraceGetProp(propertyName(index), text);
    } else if (tracing()) {
        m_trace->TraceGetProp(propertyName(index), LONG{0});
    }
    return plat::com::allocBstr(text);
}

void CSoDrawerCtl::startStatistics()
{
    if (m_statistics && m_statistics->InitStatistics() != 0) {
        m_statistics->ExitStatistics();
        m_capStatisticsReporting = 0;
        m_capUpdateStatistics = 0;
        delete m_statistics;
        m_statistics = nullptr;
    }
}

void CSoDrawerCtl::setDeviceEnabled(LONG value)
{
    const LONG enabled = m_property->GetNumber(PIDX_DeviceEnabled);
    if ((value != 0) == (enabled != 0)) {
        StoreResult(OPOS_SUCCESS, 0);
    } else if (value == 0) {
        m_monitor.Disable();
        if (m_statistics) m_statistics->ExitStatistics();
    } else if (m_optionA) {
        if (m_monitor.EnableByMonitor()) startStatistics();
    } else {
        m_property->SetNumber(PIDX_DeviceEnabled, 1);
        LONG ext = 0;
        LONG r = m_port.EnableDevice(ext);
        if (r != OPOS_SUCCESS) {
            m_property->SetNumber(PIDX_DeviceEnabled, 0);
            StoreResult(r, ext);
            return;
        }
        startStatistics();
        m_monitor.UpdatePowerAtEnable();
        StoreResult(OPOS_SUCCESS, 0);
    }
}

void CSoDrawerCtl::SetPropertyNumber(LONG index, LONG number)
{
    std::lock_guard lock(m_lock);
    if (tracing()) m_trace->TraceSetProp(propertyName(index), number);
    if (LONG r = CheckState(kMustBeOpen)) {
        StoreResult(r, 0);
        traced(r);
        return;
    }
    switch (index) {
    case PIDX_DeviceEnabled: setDeviceEnabled(number); break;
    case PIDX_FreezeEvents:
        Freeze(number);
        StoreResult(OPOS_SUCCESS, 0);
        break;
    case PIDX_BinaryConversion:
        if (number >= 0 && number <= 2) {
            m_property->SetNumber(PIDX_BinaryConversion, number);
            StoreResult(OPOS_SUCCESS, 0);
        } else {
            StoreResult(OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE);
        }
        break;
    case PIDX_PowerNotify:
        if (m_property->GetNumber(PIDX_DeviceEnabled))
            StoreResult(OPOS_E_ILLEGAL, 0);
        else if (number != 0 && number != 1)
            StoreResult(OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE);
        else if (number == 1 && m_property->GetNumber(PIDX_CapPowerReporting) == 0)
            StoreResult(OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
        else {
            m_property->SetNumber(PIDX_PowerNotify, number);
            StoreResult(OPOS_SUCCESS, 0);
        }
        break;
    default: StoreResult(OPOS_E_ILLEGAL, OPOS_EX_UNKNOWN_PROPERTY); break;
    }
    traced(0);
}

void CSoDrawerCtl::SetPropertyString(LONG index, const char* text)
{
    std::lock_guard lock(m_lock);
    if (tracing()) m_trace->TraceSetProp(propertyName(index), plat::toUtf16(text ? text : ""));
    StoreResult(OPOS_E_ILLEGAL, OPOS_EX_UNKNOWN_PROPERTY);
    traced(0);
}

LONG CSoDrawerCtl::COFreezeEvents(LONG freeze)
{
    std::lock_guard lock(m_lock);
    COFreeze(freeze);
    return OPOS_SUCCESS;
}

LONG CSoDrawerCtl::OpenDrawer()
{
    std::lock_guard lock(m_lock);
    if (tracing()) m_trace->TraceMethod("OpenDrawer", 1, kTypesNone);
    if (LONG r = CheckState(kMustBeOpen | kMustBeEnabled)) {
        StoreResult(r, 0);
        return traced(r);
    }
    LONG r = m_port.KickDrawer();
    if (m_statistics)
        m_statistics->SetValue(r == OPOS_SUCCESS ? CDrawerStatistics::DrawerGoodOpenCount
                                                 : CDrawerStatistics::DrawerFailedOpenCount,
                               LONG{1});
    return traced(r);
}

LONG CSoDrawerCtl::WaitForDrawerClose(LONG beepTimeout, LONG beepFrequency, LONG beepDuration, LONG beepDelay)
{
    std::lock_guard lock(m_lock);
    if (tracing())
        m_trace->TraceMethod("WaitForDrawerClose", 1, kTypesWait, beepTimeout, beepFrequency, beepDuration,
                             beepDelay);
    if (LONG r = CheckState(kMustBeOpen | kMustBeEnabled)) {
        StoreResult(r, 0);
        return traced(r);
    }
    LONG bad = 0;
    if (beepDelay < 0) bad = badArgument(4);
    if (beepDuration < 0) bad = badArgument(3);
    if (beepFrequency < kShortestBeepFrequency || beepFrequency > kLongestBeepFrequency) bad = badArgument(2);
    if (beepTimeout < 0) bad = badArgument(1);
    if (bad) {
        StoreResult(OPOS_E_ILLEGAL, bad);
        return traced(OPOS_E_ILLEGAL);
    }
    LONG r = m_port.WaitDrawerClose(beepTimeout, beepFrequency, beepDuration, beepDelay);
    // The monitor announces the close it woke on too: DrawerOpened read after this call says closed.
    if (r == OPOS_SUCCESS && m_capStatus) {
        const std::uint64_t deadline = plat::clock().nowMs() + timing::kMonitorCatchUpMs;
        while (m_drawerOpened != 0 && plat::clock().nowMs() < deadline) Sleep(timing::kMonitorPollMs);
    }
    return traced(r);
}

LONG CSoDrawerCtl::GetOpenResult()
{
    std::lock_guard lock(m_lock);
    LONG r = m_openResult;
    if (tracing()) m_trace->TraceGetProp("GetOpenResult", r);
    return r;
}

LONG CSoDrawerCtl::statisticsCall(const char* name, const std::u16string& text, bool update)
{
    if (tracing()) m_trace->TraceMethod(name, 1, kTypesText, plat::toUtf8(text).c_str());
    if (LONG r = CheckState(kMustBeOpen | kMustBeEnabled)) {
        StoreResult(r, 0);
        return traced(r);
    }
    if (!m_capStatisticsReporting || !m_capUpdateStatistics || !m_statistics) {
        StoreResult(OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
        return traced(OPOS_E_ILLEGAL);
    }
    LONG ext = 0;
    LONG r = update ? m_statistics->UpdateStatistics(text, &ext) : m_statistics->ResetStatistics(text, &ext);
    StoreResult(r, ext);
    return traced(r);
}

LONG CSoDrawerCtl::ResetStatistics(const char* statistics)
{
    std::lock_guard lock(m_lock);
    return statisticsCall("ResetStatistics", plat::toUtf16(statistics ? statistics : ""), false);
}

LONG CSoDrawerCtl::UpdateStatistics(const char* statistics)
{
    std::lock_guard lock(m_lock);
    return statisticsCall("UpdateStatistics", plat::toUtf16(statistics ? statistics : ""), true);
}

LONG CSoDrawerCtl::RetrieveStatistics(BSTR* statistics)
{
    std::lock_guard lock(m_lock);
    if (tracing()) m_trace->TraceMethod("RetrieveStatistics", 1, kTypesTextRef, statistics);
    if (LONG r = CheckState(kMustBeOpen | kMustBeEnabled)) {
        StoreResult(r, 0);
        return traced(r);
    }
    if (!m_capStatisticsReporting || !m_statistics || !statistics) {
        StoreResult(OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
        return traced(OPOS_E_ILLEGAL);
    }
    std::u16string text(plat::com::bstrView(*statistics));
    LONG ext = 0;
    LONG r = m_statistics->RetrieveStatistics(text, &ext);
    SysFreeString(*statistics);
    *statistics = plat::com::allocBstr(text);
    StoreResult(r, ext);
    return traced(r);
}

LONG CSoDrawerCtl::CompareFirmwareVersion(const char* fileName, LONG* result)
{
    std::lock_guard lock(m_lock);
    if (tracing()) m_trace->TraceMethod("CompareFirmwareVersion", 1, kTypesCompare, fileName, result);
    LONG r = CheckState(kMustBeOpen | kMustBeEnabled);
    StoreResult(r ? r : OPOS_E_ILLEGAL, r ? 0 : OPOS_EX_NO_CAPABILITY);
    return traced(r ? r : OPOS_E_ILLEGAL);
}

LONG CSoDrawerCtl::UpdateFirmware(const char* fileName)
{
    std::lock_guard lock(m_lock);
    if (tracing()) m_trace->TraceMethod("UpdateFirmware", 1, kTypesText, fileName);
    LONG r = CheckState(kMustBeOpen | kMustBeEnabled);
    StoreResult(r ? r : OPOS_E_ILLEGAL, r ? 0 : OPOS_EX_NO_CAPABILITY);
    return traced(r ? r : OPOS_E_ILLEGAL);
}

}   // namespace drawer
