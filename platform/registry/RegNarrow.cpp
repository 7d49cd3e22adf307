// The Win32 registry calls, narrow forms: names in the "ANSI" code page, string data converted to
// and from it.
#include "platform/registry/RegInternal.h"

#include "platform/base/Strings.h"

#include <cstring>

using namespace plat::reg;

// Wraps the wide registry layer for callers with narrow strings. Names are widened and passed to
// the shared helpers or to the wide calls, and results come back through the CP_ACP code page. A
// null name stays null instead of turning into an empty one, so the layer below can still tell the
// two apart. No state is kept between calls.
LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result)
{
    std::u16string w = narrowToWide(subKey);
    return openKey(key, subKey ? w.c_str() : nullptr, access, result);
}

LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, const void*,
                        PHKEY result, LPDWORD disposition)
{
    std::u16string w = narrowToWide(subKey);
    return createKey(key, subKey ? w.c_str() : nullptr, access, result, disposition);
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size)
{
    // A buffer without a size gives no bound for the copy; a size without a buffer goes on to
    // copyOut.
    if (data && !size) return ERROR_INVALID_PARAMETER;
    std::u16string w = narrowToWide(valueName);
    DWORD t = REG_NONE;
    std::vector<BYTE> d;
    if (LSTATUS st = queryValue(key, valueName ? w.c_str() : nullptr, &t, &d)) return st;
    if (type) *type = t;
    // Converted before copyOut, so that the size it works with counts narrow bytes and not the
    // stored UTF-16 ones. Other types pass through byte for byte.
    if (isStringType(t)) {
        std::string narrow = plat::encode(CP_ACP, fromBytes(d.data(), d.size()));
        d.assign(narrow.begin(), narrow.end());
    }
    return copyOut(d, data, size);
}

LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    if (!data && size) return ERROR_INVALID_PARAMETER;
    std::u16string w = narrowToWide(valueName);
    std::vector<BYTE> d(data, data + (data ? size : 0));
    // The caller's size counts narrow bytes; the stored data is the UTF-16 form, whose length
    // differs.
    if (isStringType(type))
        d = toBytes(
            plat::decode(CP_ACP, std::string_view(reinterpret_cast<const char*>(d.data()), d.size())));
    return setValue(key, valueName ? w.c_str() : nullptr, type, std::move(d));
}

LSTATUS RegDeleteValueA(HKEY key, LPCSTR valueName)
{
    std::u16string w = narrowToWide(valueName);
    return RegDeleteValueW(key, valueName ? w.c_str() : nullptr);
}

LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey)
{
    std::u16string w = narrowToWide(subKey);
    return RegDeleteKeyW(key, subKey ? w.c_str() : nullptr);
}

LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD, LPSTR className,
                      LPDWORD classSize, PFILETIME lastWriteTime)
{
    if (!name || !nameSize) return ERROR_INVALID_PARAMETER;
    std::u16string n;
    if (LSTATUS st = enumKey(key, index, &n, lastWriteTime)) return st;
    std::string narrow = plat::encode(CP_ACP, n);
    // The terminator needs room too: a four-letter name takes a size of 5 and reports 4. When the
    // room is short, neither name nor *nameSize is changed.
    if (*nameSize < narrow.size() + 1) return ERROR_MORE_DATA;
    std::memcpy(name, narrow.c_str(), narrow.size() + 1);
    *nameSize = static_cast<DWORD>(narrow.size());
    // The class is reported as empty whatever the key.
    if (className && classSize && *classSize) className[0] = 0;
    if (classSize) *classSize = 0;
    return ERROR_SUCCESS;
}
