#include "platform/com/Guid.h"

#include "platform/base/Strings.h"

#include <cstdio>

namespace plat::com {

std::string guidToUtf8(const GUID& g)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2,
                  g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6],
                  g.Data4[7]);
    return buf;
}

std::u16string guidToString(const GUID& g)
{
    std::string s = guidToUtf8(g);
    return std::u16string(s.begin(), s.end());
}

}   // namespace plat::com

int StringFromGUID2(REFGUID guid, char16_t* buffer, int cchMax)
{
    if (!buffer || cchMax < 39) return 0;
    std::u16string s = plat::com::guidToString(guid);
    s.copy(buffer, s.size());
    buffer[s.size()] = 0;
    return static_cast<int>(s.size() + 1);
}
