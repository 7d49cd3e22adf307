// The logical device's key: HKLM\SOFTWARE\OLEforRetail\ServiceOPOS\<class>\<logical name>.
#include "outside/IoCoreCommon/DeviceConfig.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"

namespace iocore {

// Shared by the copies of a DeviceKey; the last one to go closes the key.
struct DeviceKey::Handle {
    HKEY key = nullptr;
    ~Handle()
    {
        if (key) RegCloseKey(key);
    }
};

DeviceKey::DeviceKey(std::shared_ptr<Handle> h, std::u16string cls, std::u16string name)
    : m_key(std::move(h)), m_class(std::move(cls)), m_name(std::move(name))
{}

// The split is at the last backslash: "POSPrinter\Front" gives class "POSPrinter" and name
// "Front", while "A\B\C" gives class "A\B", which then has to pass the name check. Without a
// backslash defaultClass stays.
std::optional<DeviceKey> DeviceKey::open(std::u16string_view deviceName, std::u16string_view defaultClass)
{
    std::u16string cls(defaultClass), name(deviceName);
    if (auto slash = name.rfind(u'\\'); slash != std::u16string::npos) {
        cls = name.substr(0, slash);
        name = name.substr(slash + 1);
    }
    // Class and name become a key path and, later, file names: plain names only.
    if (!plat::isSafeName(std::u16string_view(name)) || !plat::isSafeName(std::u16string_view(cls)))
        return std::nullopt;
    auto h = std::make_shared<Handle>();
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, deviceKeyPath(cls, name).c_str(), 0, KEY_READ, &h->key) !=
        ERROR_SUCCESS) {
        // The destructor closes a non-null key, so after a failed open the field must be null.
        h->key = nullptr;
        return std::nullopt;
    }
    return DeviceKey(std::move(h), std::move(cls), std::move(name));
}

// The first query asks for type and size only, the second reads the data. A value that has
// outgrown the buffer in between makes the second query fail, which gives nullopt.
std::optional<std::u16string> DeviceKey::text(const char16_t* name) const
{
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(m_key->key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
    // size is in bytes: 10 bytes make 5 characters, and the extra one keeps the text terminated
    // even when the stored value has no closing zero. The resize below then cuts at the first
    // zero.
    std::u16string s(size / 2 + 1, u'\0');
    if (RegQueryValueExW(m_key->key, name, nullptr, &type, reinterpret_cast<BYTE*>(s.data()), &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    s.resize(plat::wcslen16(s.c_str()));
    return s;
}

// Text such as "9600" takes 10 bytes and does not fit the four-byte value, so the first query
// fails; "5" fits with its terminator, but the type check turns it away. Both then go through
// text(). The fallback covers a missing or empty value, not text without digits, which gets
// whatever wtoi makes of it.
LONG DeviceKey::number(const char16_t* name, LONG fallback) const
{
    DWORD type = 0, value = 0, size = sizeof value;
    if (RegQueryValueExW(m_key->key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
            ERROR_SUCCESS &&
        type == REG_DWORD)
        return static_cast<LONG>(value);
    if (auto t = text(name); t && !t->empty()) return plat::wtoi(t->c_str());
    return fallback;
}

std::u16string deviceKeyPath(std::u16string_view deviceClass, std::u16string_view logicalName)
{
    std::u16string p = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\";
    p += deviceClass;
    p += u"\\";
    p += logicalName;
    return p;
}

DeviceConfig readDeviceConfig(const DeviceKey& key)
{
    DeviceConfig c;
    c.deviceClass = key.deviceClass();
    c.logicalName = key.logicalName();
    c.port = key.text(u"Port").value_or(u"");
    // The prefix counts in either case, so "qvport3" is also replaced. If PhysicalPort is missing
    // the port ends up empty, not with the QVPORT name.
    if (c.port.size() >= 6 && plat::equalsNoCase(std::u16string_view(c.port).substr(0, 6), u"QVPORT"))
        c.port = key.text(u"PhysicalPort").value_or(u"");
    // The struct's initial values serve as fallbacks: without a BaudRate value baud stays 9600.
    c.baud = key.number(u"BaudRate", c.baud);
    c.parity = key.number(u"Parity", c.parity);
    c.dataBits = key.number(u"DataBits", c.dataBits);
    c.stopBits = key.number(u"StopBits", c.stopBits);
    c.flow = key.number(u"FlowControl", c.flow);
    c.ipAddress = key.text(u"IPAddress").value_or(u"");
    c.tcpPort = key.number(u"TcpPort", c.tcpPort);
    c.trace = key.number(u"Trace", 0);
    c.unicode = key.number(u"Unicode", 0);
    c.adapter = key.number(u"Adapter", 0);
    c.claimSetup = key.number(u"ClaimSetup", 1);
    c.secondClaim = key.number(u"SecondClaim", 0);
    return c;
}

std::optional<DeviceConfig> readDeviceConfig(std::u16string_view deviceName)
{
    auto key = DeviceKey::open(deviceName);
    if (!key) return std::nullopt;
    return readDeviceConfig(*key);
}

}   // namespace iocore
