#include "drawer/CSoDrawerCtl.h"

#include "drawer/DrawerTiming.h"
#include "drawer/ServiceIdentity.h"
#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "posshared/DispatchRows.h"
#include "posshared/PropertyTraceNames.h"

#include <algorithm>
#include <cstdlib>

namespace drawer {

using namespace plat::opos;
using posshared::ServiceCall;
using posshared::StatisticsRow;

namespace {

constexpr LONG PIDXCdr_DrawerOpened = 1001;
constexpr LONG PIDXCdr_CapStatus = 1501;
constexpr LONG PIDXCdr_CapStatusMultiDrawerDetect = 1502;

// The drawer's rows of the dispatch table, after the common ones.
enum Row : DISPID {
    kOpenDrawerRow = posshared::kFirstOwnDispatchId,
    kWaitForDrawerCloseRow,
    kGetOpenResultRow,
    kCloseServiceRow,
    kStatisticsRows,
};

constexpr LONG kDirectIOSettings = -88127;
constexpr LONG kDirectIOForcedKick = 1;
constexpr LONG kOpenKind = 18, kOpenOption = 1;
constexpr LONG kShortestBeepFrequency = 37, kLongestBeepFrequency = 32767;
constexpr char kErrorText[] = "[Error]";

// The drawer's traces name neither the data nor the output properties.
constexpr LONG kUnnamedProperties[] = {PIDX_DataEventEnabled, PIDX_OutputID, PIDX_AutoDisable,
                                       PIDX_DataCount};
constexpr posshared::PropertyTraceNames kTraceNames("CashDrawer", kUnnamedProperties);

const char* propertyName(LONG index) { return kTraceNames.name(index); }

// The numbers read from the property object while open.
constexpr LONG kStoredNumbers[] = {PIDX_Claimed,    PIDX_DeviceEnabled,      PIDX_FreezeEvents,
                                   PIDX_ResultCode, PIDX_ResultCodeExtended, PIDX_ServiceObjectVersion,
                                   PIDX_State,      PIDX_BinaryConversion,   PIDX_PowerNotify,
                                   PIDX_PowerState, PIDX_CapPowerReporting};

// The common rows, then the drawer's.
constexpr auto kDrawerTable = posshared::serviceDispatchTable<CSoDrawerCtl>(
    POS_DISP_FUNCTION(CSoDrawerCtl, OpenDrawer, kOpenDrawerRow),
    POS_DISP_FUNCTION(CSoDrawerCtl, WaitForDrawerClose, kWaitForDrawerCloseRow),
    POS_DISP_FUNCTION(CSoDrawerCtl, GetOpenResult, kGetOpenResultRow),
    POS_DISP_FUNCTION(CSoDrawerCtl, CloseService, kCloseServiceRow),
    posshared::statisticsDispatchRows<CSoDrawerCtl>(kStatisticsRows));
static_assert(kDrawerTable.size() == 20 && posshared::idsByPosition(kDrawerTable));

const plat::com::DispatchEntry& row(DISPID id) { return kDrawerTable[static_cast<size_t>(id) - 1]; }
const plat::com::DispatchEntry& row(StatisticsRow offset) { return row(kStatisticsRows + offset); }

LONG noCapability(LONG& extended)
{
    extended = OPOS_EX_NO_CAPABILITY;
    return OPOS_E_ILLEGAL;
}

}   // namespace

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
    return ServiceCall::finish(*this, result, extended);
}

LONG CSoDrawerCtl::OpenService(const char* deviceClass, const char* deviceName, IDispatch* control)
{
    std::lock_guard lock(m_lock);
    m_openResult = OPOS_OR_FAILEDOPEN;
    if (m_open) {
        ServiceCall::traceCall(*this, row(posshared::kOpenServiceRow), deviceClass, deviceName, control);
        m_openResult = OPOS_OR_ALREADYOPEN;
        return ServiceCall::finish(*this, OPOS_E_ILLEGAL, 0);
    }
    LONG r = OpenInit(deviceClass, deviceName, control, kOpenKind, kOpenOption);
    ServiceCall::traceCall(*this, row(posshared::kOpenServiceRow), deviceClass, deviceName, control);
    if (r != OPOS_SUCCESS) {
        LONG ext = m_property->GetNumber(PIDX_ResultCodeExtended);
        OpenExit();
        m_openResult = OPOS_OR_FAILEDOPEN;
        return ServiceCall::finish(*this, r, ext);
    }
    m_port.SetOptions(m_optionA, m_optionB, m_optionC);
    if (!m_settings.Load(DeviceKeyText())) {
        OpenExit();
        m_openResult = OPOS_OR_CONFIG;
        return ServiceCall::finish(*this, OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER);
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
    return ServiceCall::finish(*this, OPOS_SUCCESS, 0);
}

LONG CSoDrawerCtl::Close()
{
    std::lock_guard lock(m_lock);
    ServiceCall::traceCall(*this, row(posshared::kCloseRow));
    if (!m_open) {
        return ServiceCall::finish(*this, OPOS_E_CLOSED, 0);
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
    m_open = 0;
    return ServiceCall::finish(*this, OPOS_SUCCESS, 0);
}

LONG CSoDrawerCtl::CloseService()
{
    std::lock_guard lock(m_lock);
    return Close();
}

LONG CSoDrawerCtl::stored(LONG result, LONG& extended)
{
    extended = m_property->GetNumber(PIDX_ResultCodeExtended);
    return result;
}

LONG CSoDrawerCtl::Claim(LONG timeout)
{
    return ServiceCall::run(
        *this, row(posshared::kClaimRow), kMustBeOpen,
        [&](LONG& ext) {
            if (timeout < -1) {
                ext = badArgument(1);
                return OPOS_E_ILLEGAL;
            }
            if (m_property->GetNumber(PIDX_Claimed)) return OPOS_SUCCESS;
            LONG r = m_port.ClaimDevice(timeout);
            if (r != OPOS_SUCCESS && r != OPOS_E_TIMEOUT && m_statistics)
                m_statistics->SetValue(CDrawerStatistics::CommunicationErrorCount, 1);
            return stored(r, ext);
        },
        timeout);
}

LONG CSoDrawerCtl::OposRelease()
{
    return ServiceCall::run(*this, row(posshared::kReleaseRow), kMustBeOpen, [&](LONG& ext) {
        if (!m_property->GetNumber(PIDX_Claimed)) {
            ext = OPOS_EX_NOT_CLAIMED;
            return OPOS_E_ILLEGAL;
        }
        // Disabled with the claim, as the printers are: an enabled drawer's monitor would keep the
        // printer's port, and a claim another application waits with would never get it.
        if (m_property->GetNumber(PIDX_DeviceEnabled)) setDeviceEnabled(0);
        return stored(m_port.ReleaseDevice(), ext);
    });
}

LONG CSoDrawerCtl::CheckHealth(LONG level)
{
    return ServiceCall::run(
        *this, row(posshared::kCheckHealthRow), kMustBeOpen | kMustBeEnabled,
        [&](LONG& ext) {
            if (m_port.IsClaimedElsewhere() == OPOS_E_CLAIMED) return OPOS_E_CLAIMED;
            switch (level) {
            case 1: return stored(InternalCheckHealth(), ext);
            case 2: return stored(ExternalCheckHealth(), ext);
            case 3: return stored(InteractiveCheckHealth(), ext);
            default: ext = badArgument(1); return OPOS_E_ILLEGAL;
            }
        },
        level);
}

LONG CSoDrawerCtl::DirectIO(LONG command, LONG* data, BSTR* text)
{
    return ServiceCall::run(
        *this, row(posshared::kDirectIORow), kMustBeOpen,
        [&](LONG& ext) {
            if (command == kDirectIOSettings && data && *data == 0) {
                *data = 1;
                return OPOS_SUCCESS;
            }
            if (command == kDirectIOSettings && data && *data == 1) return ShowSettingsDialog(ext);
            if (command == kDirectIOSettings) return OPOS_E_ILLEGAL;
            if (command == kDirectIOForcedKick) {
                if (LONG r = CheckState(kMustBeEnabled)) return r;
                return m_port.ForcedKick(ext);
            }
            ext = badArgument(1);
            return OPOS_E_ILLEGAL;
        },
        command, data, text);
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
    } else if (!m_property->GetNumber(PIDX_Claimed) && m_port.IsClaimedElsewhere() == OPOS_E_CLAIMED) {
        // Another application holds the claim (this one's claim failed): answered as the printers do.
        StoreResult(OPOS_E_NOTCLAIMED, 0);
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
        ServiceCall::refuse(*this, r);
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
    return ServiceCall::run(*this, row(kOpenDrawerRow), kMustBeOpen | kMustBeEnabled, [&](LONG& ext) {
        LONG r = m_port.KickDrawer();
        if (m_statistics)
            m_statistics->SetValue(r == OPOS_SUCCESS ? CDrawerStatistics::DrawerGoodOpenCount
                                                     : CDrawerStatistics::DrawerFailedOpenCount,
                                   LONG{1});
        return stored(r, ext);
    });
}

LONG CSoDrawerCtl::WaitForDrawerClose(LONG beepTimeout, LONG beepFrequency, LONG beepDuration, LONG beepDelay)
{
    return ServiceCall::run(
        *this, row(kWaitForDrawerCloseRow), kMustBeOpen | kMustBeEnabled,
        [&](LONG& ext) {
            // The first bad argument is the one reported.
            if (beepDelay < 0) ext = badArgument(4);
            if (beepDuration < 0) ext = badArgument(3);
            if (beepFrequency < kShortestBeepFrequency || beepFrequency > kLongestBeepFrequency)
                ext = badArgument(2);
            if (beepTimeout < 0) ext = badArgument(1);
            if (ext) return OPOS_E_ILLEGAL;
            LONG r = m_port.WaitDrawerClose(beepTimeout, beepFrequency, beepDuration, beepDelay);
            // The monitor announces the close it woke on too: DrawerOpened read after this call says closed.
            if (r == OPOS_SUCCESS && m_capStatus) {
                const std::uint64_t deadline = plat::clock().nowMs() + timing::kMonitorCatchUpMs;
                while (m_drawerOpened != 0 && plat::clock().nowMs() < deadline) Sleep(timing::kMonitorPollMs);
            }
            return stored(r, ext);
        },
        beepTimeout, beepFrequency, beepDuration, beepDelay);
}

LONG CSoDrawerCtl::GetOpenResult()
{
    std::lock_guard lock(m_lock);
    LONG r = m_openResult;
    if (tracing()) m_trace->TraceGetProp("GetOpenResult", r);
    return r;
}

LONG CSoDrawerCtl::statisticsCall(StatisticsRow id, const std::u16string& text)
{
    return ServiceCall::run(
        *this, row(id), kMustBeOpen | kMustBeEnabled,
        [&](LONG& ext) {
            if (!m_capStatisticsReporting || !m_capUpdateStatistics || !m_statistics) {
                ext = OPOS_EX_NO_CAPABILITY;
                return OPOS_E_ILLEGAL;
            }
            return id == StatisticsRow::UpdateStatistics ? m_statistics->UpdateStatistics(text, &ext)
                                                         : m_statistics->ResetStatistics(text, &ext);
        },
        plat::toUtf8(text));
}

LONG CSoDrawerCtl::ResetStatistics(const char* statistics)
{
    return statisticsCall(StatisticsRow::ResetStatistics, plat::toUtf16(statistics ? statistics : ""));
}

LONG CSoDrawerCtl::UpdateStatistics(const char* statistics)
{
    return statisticsCall(StatisticsRow::UpdateStatistics, plat::toUtf16(statistics ? statistics : ""));
}

LONG CSoDrawerCtl::RetrieveStatistics(BSTR* statistics)
{
    return ServiceCall::run(
        *this, row(StatisticsRow::RetrieveStatistics), kMustBeOpen | kMustBeEnabled,
        [&](LONG& ext) {
            if (!m_capStatisticsReporting || !m_statistics || !statistics) {
                ext = OPOS_EX_NO_CAPABILITY;
                return OPOS_E_ILLEGAL;
            }
            std::u16string text(plat::com::bstrView(*statistics));
            LONG r = m_statistics->RetrieveStatistics(text, &ext);
            SysFreeString(*statistics);
            *statistics = plat::com::allocBstr(text);
            return r;
        },
        statistics);
}

// The drawer has no firmware to compare or update.
LONG CSoDrawerCtl::CompareFirmwareVersion(const char* fileName, LONG* result)
{
    return ServiceCall::run(*this, row(StatisticsRow::CompareFirmwareVersion), kMustBeOpen | kMustBeEnabled,
                            noCapability, fileName, result);
}

LONG CSoDrawerCtl::UpdateFirmware(const char* fileName)
{
    return ServiceCall::run(*this, row(StatisticsRow::UpdateFirmware), kMustBeOpen | kMustBeEnabled,
                            noCapability, fileName);
}

}   // namespace drawer
