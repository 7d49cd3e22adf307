/*
 * Each read opens the device key anew through a local registry object and keeps nothing between
 * calls. A failed open or query ends in the neutral answer (0, no text or false), so a caller
 * cannot tell a missing key from a missing value.
 */
#include "printerkit/parts/RegistryOptions.h"

#include "platform/base/Strings.h"
#include "posshared/COposRegistry.h"

#include <cstdlib>

namespace printerkit {

LONG ReadRegistryOption(const std::string& deviceKey, const char* name, NumberAsText text)
{
    posshared::COposRegistry reg;
    if (reg.OpenKey("\\ServiceOPOS", deviceKey.c_str(), 0) != posshared::kRegOk) return 0;
    DWORD number = 0;
    if (reg.QueryDword(name, &number) == posshared::kRegOk) return static_cast<LONG>(number);
    std::string value;
    if (text == NumberAsText::No || reg.QueryString(name, value) != posshared::kRegOk || value.empty()) return 0;
    char* end = nullptr;
    const long n = std::strtol(value.c_str(), &end, 10);
    // The whole text has to be used up: "42" gives 42, while "42mm" stops at the first m and gives
    // 0.
    return end && *end == '\0' ? static_cast<LONG>(n) : 0;
}

std::optional<std::u16string> ReadRegistryText(const std::string& deviceKey, const char* name)
{
    posshared::COposRegistry reg;
    std::string text;
    if (deviceKey.empty() || reg.OpenKey("\\ServiceOPOS", deviceKey.c_str(), 0) != posshared::kRegOk ||
        reg.QueryString(name, text) != posshared::kRegOk)
        return std::nullopt;
    return plat::toUtf16(text);
}

bool DevicePortConfigured(const std::string& deviceKey, const char* portValue)
{
    posshared::COposRegistry reg;
    std::string port;
    if (reg.OpenKey("\\ServiceOPOS", deviceKey.c_str(), 0) != posshared::kRegOk ||
        reg.QueryString(portValue, port) != posshared::kRegOk)
        return false;
    // Only the first six characters are compared: "COM1" is accepted at once, while "QVPORT1" goes
    // on to the PhysicalPort query.
    if (port.compare(0, 6, "QVPORT") != 0) return true;
    std::string physical;
    return reg.QueryString("PhysicalPort", physical) == posshared::kRegOk;
}

}   // namespace printerkit
