// The peer's part that uses device core A.
#include "outside/IoCoreA/include/SoPort.h"

int setThroughCoreA(const std::u16string& logicalName, const std::u16string& valueName, DWORD value)
{
    // The port is a local object, so the value is stored through a connection that lasts no longer
    // than this call.
    CSoPort port;
    LONG ext = 0;
    if (port.InitPort(logicalName.c_str(), 1, nullptr, &ext) != 0) return 1;
    std::u16string name = valueName;
    // The size counts bytes and includes the terminating null: a name of 17 characters gives (17 +
    // 1) * 2 = 36.
    DWORD size = static_cast<DWORD>((name.size() + 1) * sizeof(char16_t));
    return port.IOCtl(CSoPort::IoSetNumber, name.c_str(), size, &value, 4, nullptr) == 0 ? 0 : 1;
}

int whileClaimedByCoreA(const std::u16string& logicalName, int (*then)(const std::u16string&),
                        const std::u16string& arg)
{
    CSoPort port;
    LONG ext = 0;
    if (port.InitPort(logicalName.c_str(), 1, nullptr, &ext) != 0 || port.Claim(0) != 0) return 1;
    // The callback runs between Claim and Release, so whatever it tries on the printer meets a
    // claim that is still held.
    int r = then(arg);
    port.Release();
    return r;
}
