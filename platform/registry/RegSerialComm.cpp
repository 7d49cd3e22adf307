// "COMn" as HKLM HARDWARE\DEVICEMAP\SERIALCOMM maps it: each value's name is a device path and its
// data the port name it goes by. Installed in the device layer when the registry is linked.
#include "platform/base/File.h"
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"

namespace {

std::string serialCommPath(unsigned number)
{
    const std::u16string wanted = plat::formatW(u"COM%u", number);
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return {};
    std::string found;
    for (DWORD i = 0; found.empty(); ++i) {
        char16_t name[512];
        DWORD chars = 512, type = 0;
        BYTE data[64];
        DWORD bytes = sizeof(data);
        LSTATUS rc = RegEnumValueW(key, i, name, &chars, nullptr, &type, data, &bytes);
        if (rc == ERROR_MORE_DATA) continue;
        if (rc != ERROR_SUCCESS) break;
        if (type != REG_SZ) continue;
        std::u16string port(reinterpret_cast<const char16_t*>(data), bytes / sizeof(char16_t));
        while (!port.empty() && port.back() == u'\0') port.pop_back();
        if (plat::equalsNoCase(port, wanted)) found = plat::toUtf8(std::u16string_view(name, chars));
    }
    RegCloseKey(key);
    return found;
}

struct Install {
    Install() { plat::dev::setSerialPortMap(serialCommPath); }
} g_install;

}   // namespace
