#include "micr/settings/CRegistryInfo.h"

#include "platform/opos/OposConstants.h"
#include "platform/svc/Service.h"
#include "posshared/COposRegistry.h"

#include <algorithm>
#include <cctype>

namespace micr {

using posshared::COposRegistry;
using posshared::kRegOk;
using namespace plat::opos;

namespace {

constexpr char kServiceKey[] = "\\ServiceOPOS";
constexpr char16_t kLinkHubService[] = u"TALVO_Link_Hub_Service";
constexpr char kLinkHubPort[] = "QVPORT";

constexpr DWORD kSettingRemove = 0x01;
constexpr DWORD kSettingParity = 0x04;
constexpr DWORD kSettingE13B = 0x08;
constexpr DWORD kSettingCMC7 = 0x10;
constexpr DWORD kSettingsKept = 0xE2;

// A missing value, or one of another type, reads as absent.
bool number(COposRegistry& key, const char* name, DWORD& out)
{
    DWORD value = 0;
    if (key.QueryDword(name, &value) != kRegOk) return false;
    out = value;
    return true;
}
DWORD numberOr0(COposRegistry& key, const char* name)
{
    DWORD value = 0;
    number(key, name, value);
    return value;
}
std::string textOrEmpty(COposRegistry& key, const char* name)
{
    std::string text;
    if (key.QueryString(name, text) != kRegOk) text.clear();
    return text;
}

LONG interfaceOf(const std::string& port)
{
    std::string head = port.substr(0, 3);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::toupper(c); });
    static constexpr struct {
        const char* prefix;
        LONG kind;
    } kKinds[] = {
        {"COM", CRegistryInfo::kPortSerial},
        {"LPT", CRegistryInfo::kPortParallel},
        {"USB", CRegistryInfo::kPortUsb},
        {"NET", CRegistryInfo::kPortNetwork},
    };
    for (const auto& k : kKinds)
        if (head == k.prefix) return k.kind;
    return CRegistryInfo::kPortOther;
}

bool isLinkHubPort(const std::string& port) { return port.compare(0, 6, kLinkHubPort) == 0; }

}   // namespace

CRegistryInfo::CRegistryInfo(MicrVariant variant) : m_variant(variant)
{
    if (m_variant == MicrVariant::ServiceA) m_hlkExists = CheckHLKExist();
}

int CRegistryInfo::CheckHLKExist()
{
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    if (!manager) return 1;
    SC_HANDLE service = OpenServiceW(manager, kLinkHubService, SERVICE_QUERY_STATUS);
    const int exists = service ? 1 : 0;
    if (service) CloseServiceHandle(service);
    CloseServiceHandle(manager);
    return exists;
}

void CRegistryInfo::resetMembers()
{
    const int hlk = m_hlkExists;
    *this = CRegistryInfo(m_variant, NoServiceQuery{});
    m_hlkExists = hlk;
}

LONG CRegistryInfo::Init(const std::string& keyPath)
{
    resetMembers();
    m_keyPath = keyPath;
    return GetMICRData();
}

LONG CRegistryInfo::GetMICRData()
{
    {
        COposRegistry key;
        if (key.OpenKey(kServiceKey, m_keyPath.c_str(), 0) != kRegOk) return OPOS_E_ILLEGAL;
        DWORD longest = 0;
        if (key.GetMaxValueNameLength(&longest) == kRegOk) {
            m_capAsb = static_cast<LONG>(numberOr0(key, "CapASB"));
            const DWORD readCommand = numberOr0(key, "ReadCommand");
            m_deleteChar = numberOr0(key, "DeleteChar");
            m_maxWaitTime = numberOr0(key, "DataWaitTime");
            const bool viaLinkHub = m_variant == MicrVariant::ServiceA && m_hlkExists;
            m_portName = textOrEmpty(key, viaLinkHub ? "QVPort" : "Port");
            m_validationDevice = static_cast<int>(numberOr0(key, "ValidationDevice"));
            if (m_variant == MicrVariant::ServiceA) {
                m_physicalPort = isLinkHubPort(m_portName) ? textOrEmpty(key, "PhysicalPort") : std::string();
                m_cmc7Analyze = numberOr0(key, "AnalyzedCMC7");
            }

            DWORD fire = 1;
            number(key, "DSSFireError", fire);
            m_fireErrorEvent = static_cast<int>(fire);
            if (DWORD settings = 0; number(key, "Settings", settings)) {
                m_settings = settings;
                m_readFont = settings & kSettingE13B ? kFontE13B : kFontCMC7;
                m_removeOption = static_cast<int>(settings & kSettingRemove);
                m_parityOption = static_cast<int>(settings & kSettingParity);
            } else {
                m_settings = 0;
                m_removeOption = 0;
                m_parityOption = 0;
                m_readFont = readCommand;
            }
            m_autoRemove = IsFireErrorEvent() ? 0 : m_removeOption;
            m_digitError = IsFireErrorEvent() ? 0 : m_parityOption;
            m_masterName = textOrEmpty(key, "Uses");
        }
    }
    if (!m_masterName.empty()) {
        COposRegistry master;
        if (master.OpenKey(kServiceKey, m_masterName.c_str(), 0) == kRegOk) {
            if (DWORD value = 0; number(master, "OptionReverseRemove", value)) m_removeType = static_cast<int>(value);
            if (DWORD value = 0; number(master, "OptionLedControl", value)) m_ledCtrlInfo = static_cast<int>(value);
        }
    }
    return OPOS_SUCCESS;
}

void CRegistryInfo::GetDSSSetting(int& fireErrorEvent, int& removeOption, DWORD& readFont, int& parityOption,
                                  int& validationDevice) const
{
    fireErrorEvent = m_fireErrorEvent;
    removeOption = m_removeOption;
    readFont = m_readFont;
    parityOption = m_parityOption;
    validationDevice = m_validationDevice;
}

// The dialog's other values (error event, removal, font, parity) stay as read until the next Init.
LONG CRegistryInfo::SetDSSSetting(int fireErrorEvent, int removeOption, DWORD readFont, int parityOption,
                                  int validationDevice)
{
    DWORD settings = readFont == kFontE13B ? kSettingE13B : kSettingCMC7;
    if (removeOption) settings |= kSettingRemove;
    if (parityOption) settings |= kSettingParity;
    settings |= m_settings & kSettingsKept;

    // Only a device key that exists is written: a writable open would make one.
    if (COposRegistry probe; m_keyPath.empty() || probe.OpenKey(kServiceKey, m_keyPath.c_str(), 0) != kRegOk)
        return OPOS_E_FAILURE;
    COposRegistry key;
    if (key.OpenKey(kServiceKey, m_keyPath.c_str(), 1) != kRegOk) return OPOS_E_FAILURE;
    if (key.SetDword("DSSFireError", static_cast<DWORD>(fireErrorEvent)) != kRegOk ||
        key.SetDword("Settings", settings) != kRegOk ||
        key.SetDword("ValidationDevice", static_cast<DWORD>(validationDevice)) != kRegOk)
        return OPOS_E_FAILURE;
    m_settings = settings;
    m_validationDevice = validationDevice;
    return OPOS_SUCCESS;
}

LONG CRegistryInfo::GetDeviceIF() const
{
    const LONG kind = interfaceOf(m_portName);
    if (kind != kPortOther || m_variant != MicrVariant::ServiceA) return kind;
    return isLinkHubPort(m_portName) ? GetQVPORTDeviceIF() : kPortOther;
}

LONG CRegistryInfo::GetQVPORTDeviceIF() const { return interfaceOf(m_physicalPort); }

}   // namespace micr
