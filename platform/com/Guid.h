// GUIDs (class ids, interface ids) and their registry text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#pragma once

#include "platform/base/Types.h"

#include <optional>
#include <string>
#include <string_view>

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
static_assert(sizeof(GUID) == 16);

using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using LPGUID = GUID*;
using LPCLSID = CLSID*;
using LPIID = IID*;

constexpr bool operator==(const GUID& a, const GUID& b)
{
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i]) return false;
    return true;
}
inline BOOL IsEqualGUID(REFGUID a, REFGUID b) { return a == b ? TRUE : FALSE; }
inline BOOL IsEqualIID(REFIID a, REFIID b) { return a == b ? TRUE : FALSE; }
inline BOOL IsEqualCLSID(REFCLSID a, REFCLSID b) { return a == b ? TRUE : FALSE; }

namespace plat::com {

namespace detail {
constexpr int hexDigit(char16_t c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
// Parses exactly "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" (36 characters), braces already removed.
template <typename Ch> constexpr bool parseBare(std::basic_string_view<Ch> s, GUID& g)
{
    if (s.size() != 36 || s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-') return false;
    unsigned long long acc = 0;
    BYTE bytes[16] = {};
    int n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) continue;
        int d = hexDigit(static_cast<char16_t>(s[i]));
        if (d < 0) return false;
        acc = (acc << 4) | static_cast<unsigned>(d);
        if (n % 2 == 1) bytes[n / 2] = static_cast<BYTE>(acc & 0xFF);
        ++n;
    }
    g.Data1 = (DWORD(bytes[0]) << 24) | (DWORD(bytes[1]) << 16) | (DWORD(bytes[2]) << 8) | bytes[3];
    g.Data2 = static_cast<WORD>((bytes[4] << 8) | bytes[5]);
    g.Data3 = static_cast<WORD>((bytes[6] << 8) | bytes[7]);
    for (int i = 0; i < 8; ++i) g.Data4[i] = bytes[8 + i];
    return true;
}
}   // namespace detail

// Parses "{...}" (the registry form) or the bare 36-character form. Case of the digits is free.
template <typename Ch> constexpr std::optional<GUID> parseGuid(std::basic_string_view<Ch> s)
{
    GUID g{};
    if (s.size() == 38 && s.front() == '{' && s.back() == '}') s = s.substr(1, 36);
    if (!detail::parseBare(s, g)) return std::nullopt;
    return g;
}
inline std::optional<GUID> parseGuid(std::string_view s) { return parseGuid<char>(s); }
inline std::optional<GUID> parseGuid(std::u16string_view s) { return parseGuid<char16_t>(s); }

// A GUID constant written in its text form: constexpr CLSID kId = plat::com::guid("{...}").
consteval GUID guid(const char* text)
{
    std::string_view s(text);
    GUID g{};
    if (s.size() == 38 && s.front() == '{' && s.back() == '}') s = s.substr(1, 36);
    if (!detail::parseBare(s, g))
        throw "malformed GUID literal";   // not a constant expression: a compile error
    return g;
}

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with upper-case digits, as the registry stores class ids.
std::u16string guidToString(const GUID& g);
std::string guidToUtf8(const GUID& g);

}   // namespace plat::com

constexpr IID IID_NULL{};
constexpr GUID GUID_NULL{};
constexpr CLSID CLSID_NULL{};

// Text form of a GUID into a caller's buffer: the characters written including the terminating
// zero, or 0 when cchMax is below 39.
int StringFromGUID2(REFGUID guid, char16_t* buffer, int cchMax);
