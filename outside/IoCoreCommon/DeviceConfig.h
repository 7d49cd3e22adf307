// The logical device's registry key, HKLM\SOFTWARE\OLEforRetail\ServiceOPOS\<class>\<logical name>,
// and the port settings both device cores read from it.
#pragma once

#include "platform/base/Types.h"

#include <memory>
#include <optional>
#include <string>

namespace iocore {

// An open device key. Numbers are REG_DWORD or decimal text.
class DeviceKey {
public:
    // deviceName: "<logical name>" or "<class>\<logical name>" (the class defaults to defaultClass).
    // nullopt when the key is missing or class or name is not a safe name.
    static std::optional<DeviceKey> open(std::u16string_view deviceName,
                                         std::u16string_view defaultClass = u"POSPrinter");
    std::optional<std::u16string> text(const char16_t* name) const;
    LONG number(const char16_t* name, LONG fallback) const;
    const std::u16string& deviceClass() const { return m_class; }
    const std::u16string& logicalName() const { return m_name; }

private:
    struct Handle;
    DeviceKey(std::shared_ptr<Handle> h, std::u16string cls, std::u16string name);
    std::shared_ptr<Handle> m_key;
    std::u16string m_class, m_name;
};

struct DeviceConfig {
    std::u16string deviceClass;   // the key's class component
    std::u16string logicalName;   // the key's last component
    std::u16string port;          // "Port", or "PhysicalPort" for a "QVPORT..." name
    int baud = 9600, parity = 0, dataBits = 8, stopBits = 1, flow = 0;
    std::u16string ipAddress;   // for "NET"
    int tcpPort = 9100;
    LONG trace = 0, unicode = 0, adapter = 0, claimSetup = 1, secondClaim = 0;
};

DeviceConfig readDeviceConfig(const DeviceKey& key);
std::optional<DeviceConfig> readDeviceConfig(std::u16string_view deviceName);
// The logical device's key below HKLM.
std::u16string deviceKeyPath(std::u16string_view deviceClass, std::u16string_view logicalName);

}   // namespace iocore
