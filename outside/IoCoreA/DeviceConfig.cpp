// The logical device's key: HKLM\SOFTWARE\OLEforRetail\ServiceOPOS\<class>\<logical name>.
#include "outside/IoCoreA/PortLink.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"

namespace iocore {

namespace {

// Holds one registry key open for reading from construction to destruction. A failed open leaves
// the handle null, so callers test the object through operator bool before they ask for a value.
class Key {
public:
    explicit Key(const std::u16string& path)
    {
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &m_key) != ERROR_SUCCESS) m_key = nullptr;
    }
    ~Key()
    {
        if (m_key) RegCloseKey(m_key);
    }
    explicit operator bool() const { return m_key != nullptr; }

    std::optional<std::u16string> text(const char16_t* name) const
    {
        DWORD type = 0, size = 0;
        if (RegQueryValueExW(m_key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
        if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
        // The size is in bytes and may not count a terminator, so one spare zero unit is added.
        // "COM1" stored with its terminator is 10 bytes: 6 units are allotted and the resize below
        // cuts them to 4.
        std::u16string s(size / 2 + 1, u'\0');
        if (RegQueryValueExW(m_key, name, nullptr, &type, reinterpret_cast<BYTE*>(s.data()), &size) != ERROR_SUCCESS)
            return std::nullopt;
        s.resize(plat::wcslen16(s.c_str()));
        return s;
    }
    // REG_DWORD, or a decimal REG_SZ.
    LONG number(const char16_t* name, LONG fallback) const
    {
        DWORD type = 0, value = 0, size = sizeof value;
        // The buffer holds four bytes: a longer string value makes this call fail, a shorter one
        // fails the type check, and both go on to the text reading.
        if (RegQueryValueExW(m_key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
            type == REG_DWORD)
            return static_cast<LONG>(value);
        if (auto t = text(name); t && !t->empty()) return plat::wtoi(t->c_str());
        return fallback;
    }

private:
    HKEY m_key = nullptr;
};

} // namespace

std::u16string deviceKeyPath(std::u16string_view deviceClass, std::u16string_view logicalName)
{
    std::u16string p = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\";
    p += deviceClass;
    p += u"\\";
    p += logicalName;
    return p;
}

std::optional<DeviceConfig> readDeviceConfig(std::u16string_view deviceName)
{
    std::u16string cls = u"POSPrinter", name(deviceName);
    // "POSPrinter\Front" splits at the last backslash into class and name; a name without one
    // keeps the class POSPrinter.
    if (auto slash = name.rfind(u'\\'); slash != std::u16string::npos) {
        cls = name.substr(0, slash);
        name = name.substr(slash + 1);
    }
    // Class and name become a key path and, later, file names: plain names only.
    if (!plat::isSafeName(std::u16string_view(name)) || !plat::isSafeName(std::u16string_view(cls)))
        return std::nullopt;
    Key key(deviceKeyPath(cls, name));
    if (!key) return std::nullopt;
    DeviceConfig c;
    c.logicalName = name;
    c.port = key.text(u"Port").value_or(u"");
    // A port such as "qvport3", in any letter case, gives way to PhysicalPort. A missing value
    // leaves the port empty and the read still succeeds.
    if (c.port.size() >= 6 && plat::equalsNoCase(std::u16string_view(c.port).substr(0, 6), u"QVPORT"))
        c.port = key.text(u"PhysicalPort").value_or(u"");
    // The member's own default is the fallback, so an absent value leaves it as it was.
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
    // Absent means 1 here, unlike the switches around it, which default to 0.
    c.claimSetup = key.number(u"ClaimSetup", 1);
    c.secondClaim = key.number(u"SecondClaim", 0);
    return c;
}

} // namespace iocore
