// The link hub service's port set-up library, as the suite's stand-in. It answers from the port
// table of the emulated link hub, <CommonAppData>/TALVO/LinkHubService/PortTable.ini: one section
// per driver port (its name), "Kind" (3: a USB port) and "Text" (what the service keeps for the
// port, e.g. a USB device identification). Results: 0 success, 1 bad argument, 2 no such port or
// item, 3 buffer too small (its size is then set to the bytes needed).
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Strings.h"

#include <cstring>
#include <string>

#define HLK_API extern "C" __attribute__((visibility("default")))

namespace {

constexpr DWORD kOk = 0, kBadArgument = 1, kNotFound = 2, kTooSmall = 3;

std::u16string tableFile()
{
    return plat::toUtf16(plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData),
                                        "TALVO/LinkHubService/PortTable.ini"));
}

bool readItem(const char16_t* port, const char16_t* key, std::u16string& out)
{
    char16_t buffer[1024] = {};
    const std::u16string file = tableFile();
    GetPrivateProfileStringW(port, key, u"\x01", buffer, 1024, file.c_str());
    if (buffer[0] == u'\x01' && buffer[1] == 0) return false;
    out = buffer;
    return true;
}

}   // namespace

// Item 0: the port's kind.
HLK_API DWORD HLK_GetPortSetupLibNumber(DWORD, const char16_t* port, DWORD item, DWORD* value)
{
    if (!port || !*port || !value) return kBadArgument;
    std::u16string text;
    if (item != 0 || !readItem(port, u"Kind", text)) return kNotFound;
    *value = static_cast<DWORD>(std::stoul("0" + plat::toUtf8(text)));
    return kOk;
}

// Item 1: the port's text; size in bytes, the closing NUL counted.
HLK_API DWORD HLK_GetPortSetupLibString(DWORD, const char16_t* port, DWORD item, DWORD* size,
                                        char16_t* buffer)
{
    if (!port || !*port || !size || !buffer) return kBadArgument;
    std::u16string text;
    if (item != 1 || !readItem(port, u"Text", text)) return kNotFound;
    const DWORD needed = static_cast<DWORD>((text.size() + 1) * sizeof(char16_t));
    if (*size < needed) {
        *size = needed;
        return kTooSmall;
    }
    std::memcpy(buffer, text.c_str(), needed);
    *size = needed;
    return kOk;
}
