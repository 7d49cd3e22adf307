// The drawer's settings record: how the drawer is kicked and how its state is read, loaded from the
// logical device's key (and its master printer's key) below "\ServiceOPOS", and partly written back
// by the settings dialog.
#pragma once

#include "platform/base/Types.h"

#include <string>

namespace drawer {

class CDrawerSettingValues {
public:
    CDrawerSettingValues() = default;

    // 1 success, 0 failure (the device key is unreadable, a required value is missing, or the
    // named master's key cannot be opened).
    int Load(const std::string& deviceKey);
    // 1 success, 0 failure.
    int Save();

    LONG SetPulseTime(LONG ms);
    LONG SetOpenPhase(LONG flag);
    LONG SetConnectorPin(LONG pin);
    LONG SetUniqueStatus(LONG flag);

    // The pulse-on time in pulse units (the t of the kick commands).
    LONG PulseUnits() const { return m_pulseUnit > 0 ? m_pulseOnTime / m_pulseUnit : 0; }

    LONG m_statusBit = 0;
    LONG m_uniqueStatus = 0;
    LONG m_dualDevice = 0;
    LONG m_uniqueStatusChangeable = 0;
    LONG m_extendedResultInfo = 0;
    LONG m_capAsb = 0;
    LONG m_realtimeKick = 0;
    LONG m_drawerB = 0;
    LONG m_openPhase = 0;
    LONG m_pulseOnTime = 0;
    LONG m_pulseUnit = 0;
    LONG m_connectorPin = 0;
    std::string m_deviceKey;
    std::string m_objectNamePrefix;
    std::string m_masterDevice;
    std::string m_portKind;
    std::string m_deviceName;
    std::string m_portName;
};

// The shared objects of one printer port are named with this prefix, the port name and " - ".
inline constexpr char kObjectNamePrefix[] = "TALVO OLE For Retail POS RXK Version 2.0 - ";

}   // namespace drawer
