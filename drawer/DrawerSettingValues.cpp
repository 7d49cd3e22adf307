#include "drawer/DrawerSettingValues.h"

#include "platform/base/Strings.h"
#include "posshared/COposRegistry.h"
#include "posshared/SettingReason.h"

#include <algorithm>
#include <cctype>

namespace drawer {

namespace {

using posshared::COposRegistry;
using posshared::kRegOk;

constexpr char kServiceKey[] = "\\ServiceOPOS";
constexpr LONG kRealtimePulseUnit = 100;
constexpr LONG kMaxPulseUnits = 255;
constexpr LONG kMaxRealtimePulseUnits = 8;

bool queryDword(COposRegistry& reg, const char* name, LONG& out)
{
    DWORD v = 0;
    if (reg.QueryDword(name, &v) != kRegOk) return false;
    out = static_cast<LONG>(v);
    return true;
}

// A value the drawer cannot do without: its absence is the open's reason.
bool requiredDword(COposRegistry& reg, const char* name, LONG& out)
{
    if (queryDword(reg, name, out)) return true;
    posshared::traceMissingValue(reg, name, posshared::ValueKind::Number);
    return false;
}

LONG dwordOr(COposRegistry& reg, const char* name, LONG fallback)
{
    LONG v = 0;
    return queryDword(reg, name, v) ? v : fallback;
}

// MasterDevice, else Uses; empty when neither is there.
bool queryMaster(COposRegistry& reg, std::string& master)
{
    if (reg.QueryString("MasterDevice", master) == kRegOk) return true;
    return reg.QueryString("Uses", master) == kRegOk;
}

}   // namespace

int CDrawerSettingValues::Load(const std::string& deviceKey)
{
    m_deviceKey = deviceKey;
    COposRegistry device;
    if (device.OpenKey(kServiceKey, deviceKey.c_str(), 0) != kRegOk) {
        posshared::traceMissingKey(kServiceKey, deviceKey);
        return 0;
    }

    std::string port;
    device.QueryString("Port", port);
    if (port.size() >= 6 && plat::equalsNoCase(std::string_view(port).substr(0, 6), "QVPORT"))
        device.QueryString("PhysicalPort", port);
    m_portName = port;
    m_portKind = port.substr(0, 3);
    std::transform(m_portKind.begin(), m_portKind.end(), m_portKind.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    m_objectNamePrefix = std::string(kObjectNamePrefix) + port + " - ";
    m_uniqueStatusChangeable = port.compare(0, 4, "COM3") == 0 ? 1 : 0;

    LONG pulse = 0, pin = 0, phase = 0;
    if (!requiredDword(device, "PulseOnTime", pulse) || !requiredDword(device, "ConnectorPinNo", pin) ||
        !requiredDword(device, "OpenStatusPhase", phase))
        return 0;
    m_dualDevice = dwordOr(device, "DualDevice", 0);
    m_extendedResultInfo = dwordOr(device, "RCEInfo", 1);
    m_deviceName.clear();
    device.QueryString("DeviceName", m_deviceName);

    // The printer's capabilities come from the master printer's key when the drawer names one.
    COposRegistry master;
    COposRegistry* caps = &device;
    m_masterDevice.clear();
    if (queryMaster(device, m_masterDevice)) {
        if (master.OpenKey(kServiceKey, m_masterDevice.c_str(), 0) != kRegOk) {
            posshared::traceWrongValue(device, "MasterDevice",
                                       "names \"" + m_masterDevice + "\", whose key cannot be opened");
            return 0;
        }
        caps = &master;
    }
    if (!requiredDword(*caps, "CapASB", m_capAsb)) return 0;
    m_statusBit = m_capAsb & 1;
    if (!requiredDword(*caps, "CapRealtimeKick", m_realtimeKick)) return 0;
    if (m_realtimeKick) {
        m_pulseUnit = kRealtimePulseUnit;
    } else {
        // A unit of 0 would make every pulse time meaningless (and divide by zero).
        if (!requiredDword(*caps, "PulseUNITTime", m_pulseUnit)) return 0;
        if (m_pulseUnit <= 0) {
            posshared::traceWrongValue(
                *caps, "PulseUNITTime",
                plat::format("is %ld: the pulse unit must be 1 ms or more", static_cast<long>(m_pulseUnit)));
            return 0;
        }
    }
    m_uniqueStatus = dwordOr(*caps, "CapMultiDetect", 0);

    SetPulseTime(pulse);
    SetOpenPhase(phase);
    SetConnectorPin(pin);
    SetUniqueStatus(m_uniqueStatus);
    return 1;
}

int CDrawerSettingValues::Save()
{
    COposRegistry device;
    if (device.OpenKey(kServiceKey, m_deviceKey.c_str(), 1) != kRegOk) return 0;
    if (device.SetDword("PulseOnTime", static_cast<DWORD>(m_pulseOnTime)) != kRegOk ||
        device.SetDword("ConnectorPinNo", static_cast<DWORD>(m_connectorPin)) != kRegOk ||
        device.SetDword("OpenStatusPhase", static_cast<DWORD>(m_openPhase)) != kRegOk)
        return 0;
    std::string masterName;
    if (!queryMaster(device, masterName))
        return device.SetDword("CapMultiDetect", static_cast<DWORD>(m_uniqueStatus)) == kRegOk ? 1 : 0;
    COposRegistry master;
    if (master.OpenKey(kServiceKey, masterName.c_str(), 1) != kRegOk) return 0;
    return master.SetDword("CapMultiDetect", static_cast<DWORD>(m_uniqueStatus)) == kRegOk ? 1 : 0;
}

LONG CDrawerSettingValues::SetPulseTime(LONG ms)
{
    if (m_pulseUnit <= 0) return m_pulseOnTime;
    LONG q = ms / m_pulseUnit;
    q = std::clamp<LONG>(q, 1, kMaxPulseUnits);
    if (m_realtimeKick) q = std::min(q, kMaxRealtimePulseUnits);
    m_pulseOnTime = q * m_pulseUnit;
    return m_pulseOnTime;
}

LONG CDrawerSettingValues::SetOpenPhase(LONG flag)
{
    m_openPhase = flag ? 1 : 0;
    return m_openPhase;
}

LONG CDrawerSettingValues::SetConnectorPin(LONG pin)
{
    m_connectorPin = pin == 5 ? 5 : 2;
    return m_connectorPin;
}

LONG CDrawerSettingValues::SetUniqueStatus(LONG flag)
{
    if (m_statusBit == 0 || m_dualDevice == 0) {
        m_uniqueStatus = 0;
    } else if (!m_uniqueStatusChangeable) {
        return m_uniqueStatus;
    } else {
        m_uniqueStatus = flag;
    }
    if (m_uniqueStatusChangeable && m_uniqueStatus && m_connectorPin == 5) m_drawerB = 1;
    return m_uniqueStatus;
}

}   // namespace drawer
