#include "micr/CSoMICRCtl.h"

#include "micr/CProcCommon.h"
#include "micr/ModelClasses.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posshared/COposRegistry.h"
#include "posshared/PropertyTraceNames.h"

#include <mutex>

namespace micr {

using namespace plat::opos;

namespace {

constexpr LONG kAlreadyOpen = 301, kOpenFailed = 306;
constexpr LONG kCapStatisticsReporting = 502, kCapUpdateStatistics = 503, kCapCompareFirmwareVersion = 504,
               kCapUpdateFirmware = 505;

// The trace names: the MICR class's names, "ServiceObjectDescription" in the service's own spelling.
constexpr posshared::PropertySpelling kSpellings[] = {{"ServiceObjectDescription", "SeviceObjectDescription"}};
constexpr posshared::PropertyTraceNames kPropertyNames("MICR", {}, kSpellings, "");

// The extended codes of printer errors that an offline answer stands for.
constexpr LONG kPrinterErrorCodes[] = {201, 202, 203, 205, 211, 212, 213, 214, 215, 216,
                                       100003, 100004, 100005, 100006, 100010};

}   // namespace

CSoMICRCtl::CSoMICRCtl(base::IServiceBase& serviceBase, base::IBinding& binding, MicrVariant variant)
    : m_base(serviceBase), m_binding(binding), m_variant(variant)
{}

CSoMICRCtl::~CSoMICRCtl()
{
    std::lock_guard events(m_eventLock);
    std::lock_guard guard(m_lock);
    if (m_model) {
        LONG ext = 0;
        m_model->Close(ext);
        m_model.reset();
    }
}

const char* CSoMICRCtl::GetPropertyName(LONG index) { return kPropertyNames.name(index); }

LONG CSoMICRCtl::MapOfflineResult(LONG code, LONG extended)
{
    for (LONG c : kPrinterErrorCodes)
        if (c == extended) return OPOS_E_FAILURE;
    return code;
}

LONG CSoMICRCtl::finish(LONG code, LONG extended, bool offlineMap)
{
    if (offlineMap && code == OPOS_E_OFFLINE && m_base.GetConvertibleMode().third == 0)
        code = MapOfflineResult(code, extended);
    SetResult(code, extended);
    return code;
}

void CSoMICRCtl::deleteModel() { m_model.reset(); }

// ---- open and close

LONG CSoMICRCtl::OpenService(const std::string& deviceClass, const std::string& deviceName, IDispatch* control)
{
    std::lock_guard guard(m_lock);
    if (m_base.IsOpened()) {
        m_base.SetOpenResult(kAlreadyOpen);
        SetResult(OPOS_E_ILLEGAL, 0);
        return OPOS_E_ILLEGAL;
    }
    const std::string keyPath = deviceClass + "\\" + deviceName;
    m_base.SetDeviceKeyPath(keyPath);
    std::string dllName, folder;
    if (!GetDllName(keyPath, dllName) || !GetServiceFolder(dllName, folder)) {
        m_base.SetOpenResult(kOpenFailed);
        SetResult(OPOS_E_ILLEGAL, 0);
        return OPOS_E_ILLEGAL;
    }
    const Designation* designation = DesignationFor(m_variant, deviceName);
    const ModelMaker make = designation ? MakerFor(*designation) : nullptr;
    if (!make) return OPOS_E_NOSERVICE;
    m_model.reset(make());
    if (!m_model) return OPOS_E_NOSERVICE;
    m_model->Init(this, keyPath);
    LONG ext = 0;
    if (m_model->Open(deviceClass, deviceName, control, ext) != OPOS_SUCCESS) {
        deleteModel();
        m_base.SetOpenResult(kOpenFailed);
        SetResult(OPOS_E_ILLEGAL, 0);
        return OPOS_E_ILLEGAL;
    }
    const base::ConvertibleMode mode = m_base.GetConvertibleMode();
    m_model->InitConvertibleMode(mode.first, mode.second, mode.third);
    SetResult(OPOS_SUCCESS, ext);
    return OPOS_SUCCESS;
}

LONG CSoMICRCtl::Close()
{
    // A claimed device is released first as Release releases it, under the service lock alone: its
    // pauses (the lamp's, the settle after an insertion wait) must not hold back the event thread.
    {
        std::lock_guard guard(m_lock);
        if (m_model && m_model->CheckState(CProcCommon::kMustBeOpen | CProcCommon::kMustBeClaimed) == OPOS_SUCCESS) {
            LONG ext = 0;
            m_model->SetPropertyNumber(PIDX_DeviceEnabled, 0, ext);
            m_model->Release(ext);
        }
    }
    // The event lock first: an event's handler may call a method, which takes the service lock.
    std::lock_guard events(m_eventLock);
    std::lock_guard guard(m_lock);
    if (!m_model) {
        SetResult(OPOS_E_CLOSED, 0);
        return OPOS_E_CLOSED;
    }
    LONG ext = 0;
    const LONG rc = m_model->Close(ext);
    deleteModel();
    SetResult(rc, ext);
    return rc;
}

LONG CSoMICRCtl::CloseService() { return Close(); }

// ---- the common wrapper

#define MICR_FORWARD(offlineMap, call)                                                                             \
    std::lock_guard guard(m_lock);                                                                                 \
    if (!m_model) return finish(OPOS_E_CLOSED, 0, false);                                                          \
    LONG ext = 0;                                                                                                  \
    const LONG rc = m_model->call;                                                                                 \
    return finish(rc, ext, offlineMap)

LONG CSoMICRCtl::Claim(LONG timeout) { MICR_FORWARD(false, Claim(timeout, ext)); }
LONG CSoMICRCtl::ClaimDevice(LONG timeout) { return Claim(timeout); }
LONG CSoMICRCtl::Release() { MICR_FORWARD(false, Release(ext)); }
LONG CSoMICRCtl::ReleaseDevice() { return Release(); }
LONG CSoMICRCtl::CheckHealth(LONG level) { MICR_FORWARD(true, CheckHealth(level, ext)); }
LONG CSoMICRCtl::DirectIO(LONG command, LONG& data, std::u16string& text)
{
    MICR_FORWARD(true, DirectIO(command, data, text, ext));
}
LONG CSoMICRCtl::BeginInsertion(LONG timeout) { MICR_FORWARD(true, BeginInsertion(timeout, ext)); }
LONG CSoMICRCtl::BeginRemoval(LONG timeout) { MICR_FORWARD(true, BeginRemoval(timeout, ext)); }
LONG CSoMICRCtl::ClearInput() { MICR_FORWARD(false, ClearInput(ext)); }
LONG CSoMICRCtl::EndInsertion() { MICR_FORWARD(true, EndInsertion(ext)); }
LONG CSoMICRCtl::EndRemoval() { MICR_FORWARD(false, EndRemoval(ext)); }
LONG CSoMICRCtl::ClearInputProperties() { MICR_FORWARD(false, ClearInputProperties(ext)); }

#undef MICR_FORWARD

LONG CSoMICRCtl::COFreezeEvents(LONG freeze)
{
    m_base.COFreeze(freeze);
    return OPOS_SUCCESS;
}

LONG CSoMICRCtl::GetOpenResult() { return m_base.OpenResult(); }

// ---- properties

LONG CSoMICRCtl::GetPropertyNumber(LONG index)
{
    std::lock_guard guard(m_lock);
    LONG value = 0;
    if (m_model) {
        LONG ext = 0;
        m_model->GetPropertyNumber(index, value, ext);
    } else if (index == PIDX_ResultCode || index == PIDX_ResultCodeExtended || index == PIDX_State) {
        value = m_base.GetNumber(index);
    }
    if (m_base.Tracing()) m_base.TraceGetProp(GetPropertyName(index), value);
    return value;
}

std::u16string CSoMICRCtl::GetPropertyString(LONG index)
{
    std::lock_guard guard(m_lock);
    std::u16string value;
    if (!m_model) return value;
    LONG ext = 0;
    m_model->GetPropertyString(index, value, ext);
    const std::u16string shown = m_model->GetScramblePropertyString(index, value, ext);
    if (m_base.Tracing()) m_base.TraceGetProp(GetPropertyName(index), shown);
    return value;
}

template <class Value, class Set> void CSoMICRCtl::setProperty(LONG index, const Value& value, Set set)
{
    std::lock_guard guard(m_lock);
    if (!m_model) return (void)finish(OPOS_E_CLOSED, 0, false);
    LONG ext = 0;
    const LONG rc = set(*m_model, ext);
    if (m_base.Tracing()) {
        m_base.TraceSetProp(GetPropertyName(index), value);
        m_base.TraceSetProp(std::to_string(index).c_str(), value);
    }
    SetResult(rc, ext);
}

void CSoMICRCtl::SetPropertyNumber(LONG index, LONG number)
{
    setProperty(index, number,
                [&](CProcCommon& model, LONG& ext) { return model.SetPropertyNumber(index, number, ext); });
}

void CSoMICRCtl::SetPropertyString(LONG index, const std::u16string& text)
{
    setProperty(index, text,
                [&](CProcCommon& model, LONG& ext) { return model.SetPropertyString(index, text, ext); });
}

// ---- statistics and firmware

LONG CSoMICRCtl::statisticsGate(std::initializer_list<LONG> capabilities)
{
    if (!m_model) return finish(OPOS_E_CLOSED, 0, false);
    if (const LONG refused = m_model->CheckState(CProcCommon::kMustBeOpen | CProcCommon::kMustBeClaimed |
                                                 CProcCommon::kMustBeEnabled)) {
        m_base.SetNumber(PIDX_ResultCodeExtended, 0);
        m_base.SetNumber(PIDX_ResultCode, refused);
        SetResult(refused, 0);
        return refused;
    }
    for (LONG index : capabilities) {
        LONG value = 0, ext = 0;
        m_model->GetPropertyNumber(index, value, ext);
        if (value == 0) {
            SetResult(OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
            return OPOS_E_ILLEGAL;
        }
    }
    return OPOS_SUCCESS;
}

#define MICR_STATISTICS(capabilities, call)                                                                        \
    std::lock_guard guard(m_lock);                                                                                 \
    if (const LONG refused = statisticsGate(capabilities)) return refused;                                         \
    LONG ext = 0;                                                                                                  \
    const LONG rc = m_model->call;                                                                                 \
    return finish(rc, ext, false)

LONG CSoMICRCtl::ResetStatistics(const std::string& list)
{
    MICR_STATISTICS((std::initializer_list<LONG>{kCapStatisticsReporting, kCapUpdateStatistics}),
                    ResetStatistics(list, ext));
}
LONG CSoMICRCtl::RetrieveStatistics(std::string& buffer)
{
    MICR_STATISTICS((std::initializer_list<LONG>{kCapStatisticsReporting}), RetrieveStatistics(buffer, ext));
}
LONG CSoMICRCtl::UpdateStatistics(const std::string& list)
{
    MICR_STATISTICS((std::initializer_list<LONG>{kCapStatisticsReporting, kCapUpdateStatistics}),
                    UpdateStatistics(list, ext));
}
LONG CSoMICRCtl::CompareFirmwareVersion(const std::string& fileName, LONG& result)
{
    MICR_STATISTICS((std::initializer_list<LONG>{kCapCompareFirmwareVersion}),
                    CompareFirmwareVersion(fileName, result, ext));
}
LONG CSoMICRCtl::UpdateFirmware(const std::string& fileName)
{
    MICR_STATISTICS((std::initializer_list<LONG>{kCapUpdateFirmware}), UpdateFirmware(fileName, ext));
}

#undef MICR_STATISTICS

// ---- events the base delivers

// They come on the base's event thread while a method may hold the service lock and wait for the
// printer (a read's data event arrives during EndInsertion), so they hold the event lock instead:
// Close deletes the model under it, and an event finds either the whole model or none.
LONG CSoMICRCtl::FireData(LONG status)
{
    std::lock_guard events(m_eventLock);
    return m_model ? m_model->FireData(status) : OPOS_SUCCESS;
}

LONG CSoMICRCtl::FireError(LONG resultCode, LONG extended, LONG locus)
{
    std::lock_guard events(m_eventLock);
    return m_model ? m_model->FireError(resultCode, extended, locus) : OPOS_SUCCESS;
}

// ---- the model's way to the base

LONG CSoMICRCtl::IsOpened() { return m_base.IsOpened(); }
LONG CSoMICRCtl::IsDeferredAutoDisable() { return m_base.IsDeferredAutoDisable(); }
LONG CSoMICRCtl::SOData(LONG status) { return m_base.SOData(status); }
LONG CSoMICRCtl::SODirectIO(LONG eventNumber, LONG* data, std::u16string* text)
{
    return m_base.SODirectIO(eventNumber, data, text);
}
LONG CSoMICRCtl::SOError(LONG resultCode, LONG extended, LONG locus, LONG* response)
{
    return m_base.SOError(resultCode, extended, locus, response);
}
LONG CSoMICRCtl::SOStatusUpdate(LONG status) { return m_base.SOStatusUpdate(status); }
LONG CSoMICRCtl::ConvertToASCII(const std::vector<BYTE>& bytes, std::u16string& text)
{
    return m_base.ConvertToASCII(bytes, text);
}
LONG CSoMICRCtl::IsFrozen() { return m_base.IsFrozen(); }
void CSoMICRCtl::COFreeze(LONG freeze) { m_base.COFreeze(freeze); }
void CSoMICRCtl::Freeze(LONG freeze) { m_base.Freeze(freeze); }
void CSoMICRCtl::SleepWPM(DWORD ms) { m_base.SleepWPM(ms); }
void CSoMICRCtl::QueueEvent(LONG type, LONG n1, LONG n2, LONG n3, const std::u16string& text)
{
    m_base.QueueEvent(type, n1, n2, n3, text);
}
void CSoMICRCtl::RemoveAllEvents(LONG kind) { m_base.RemoveAllEvents(kind); }
void CSoMICRCtl::OpenExit() { m_base.OpenExit(); }

LONG CSoMICRCtl::OpenInit(const char* deviceClass, const char* deviceName, IDispatch* control, LONG kind, LONG option)
{
    const LONG rc = m_base.OpenInit(deviceClass, deviceName, control, kind, option);
    if (rc != OPOS_SUCCESS) return rc;
    if (m_base.Tracing()) m_base.TraceOpen(deviceClass, deviceName, control);
    if (m_variant == MicrVariant::ServiceA && m_base.UsbSerialCompatible() == 1 && m_model) m_model->EnableUSBSerialCompatibleMode();
    return rc;
}

DWORD CSoMICRCtl::WaitForSingleObjectWPM(HANDLE handle, DWORD ms) { return m_base.WaitForSingleObjectWPM(handle, ms); }
void CSoMICRCtl::SetOpenResult(LONG value) { m_base.SetOpenResult(value); }

void CSoMICRCtl::SetResult(LONG code, LONG extended)
{
    m_base.SetNumber(PIDX_ResultCode, code);
    m_base.SetNumber(PIDX_ResultCodeExtended, extended);
    if (m_base.Tracing()) m_base.TraceResult(m_base.GetNumber(PIDX_ResultCode), m_base.GetNumber(PIDX_ResultCodeExtended));
}

LONG CSoMICRCtl::GetDllName(const std::string& deviceKeyPath, std::string& dllName)
{
    posshared::COposRegistry reg;
    if (reg.OpenKey("\\ServiceOPOS", deviceKeyPath.c_str(), 0) != 0) return 0;
    return reg.QueryString("DllName", dllName) == 0 ? 1 : 0;
}

LONG CSoMICRCtl::GetServiceFolder(const std::string&, std::string& folder)
{
    std::u16string own;
    if (m_base.ModuleFolder(own) == 0 && !own.empty()) {
        folder = plat::toUtf8(own);
        return 1;
    }
    posshared::COposRegistry reg;
    if (reg.OpenKey("\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0", nullptr, 0) != 0) return 0;
    return reg.QueryString("OposDir", folder) == 0 ? 1 : 0;
}

}   // namespace micr
