// The Win32 registry calls, wide forms.
#include "platform/registry/RegInternal.h"

#include "platform/registry/RegHive.h"

#include <algorithm>

using namespace plat::reg;

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM access, PHKEY result)
{
    return openKey(key, subKey, access, result);
}

LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM access, const void*,
                        PHKEY result, LPDWORD disposition)
{
    return createKey(key, subKey, access, result, disposition);
}

LSTATUS RegCloseKey(HKEY key)
{
    if (isPredefined(key)) return ERROR_SUCCESS;
    return closeHandle(key);
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size)
{
    if (data && !size) return ERROR_INVALID_PARAMETER;
    std::vector<BYTE> d;
    if (LSTATUS st = queryValue(key, valueName, type, &d)) return st;
    return copyOut(d, data, size);
}

LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    if (!data && size) return ERROR_INVALID_PARAMETER;
    return setValue(key, valueName, type, std::vector<BYTE>(data, data + (data ? size : 0)));
}

LSTATUS RegDeleteValueW(HKEY key, LPCWSTR valueName)
{
    Target t;
    if (LSTATUS st = resolve(key, nullptr, 0, &t)) return st;
    if (LSTATUS st = needHandleRight(t, KEY_SET_VALUE)) return st;
    std::u16string_view n = valueName ? std::u16string_view(valueName) : std::u16string_view();
    return t.hive->write([&](RegNode& root, bool& changed) -> LSTATUS {
        RegNode* node = root.find(t.path, t.path.size());
        if (!node) return t.predefined ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
        if (t.predefined && !mayWrite(t.kind, root, t.path)) return ERROR_ACCESS_DENIED;
        if (!node->removeValue(n)) return ERROR_FILE_NOT_FOUND;
        changed = true;
        return ERROR_SUCCESS;
    });
}

LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey) { return deleteKey(key, subKey, 0, DeleteScope::Leaf); }

LSTATUS RegDeleteKeyExW(HKEY key, LPCWSTR subKey, REGSAM viewFlags, DWORD)
{
    return deleteKey(key, subKey, viewFlags & (KEY_WOW64_32KEY | KEY_WOW64_64KEY), DeleteScope::Leaf);
}

LSTATUS RegDeleteTreeW(HKEY key, LPCWSTR subKey) { return deleteKey(key, subKey, 0, DeleteScope::Tree); }

LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD, LPWSTR className,
                      LPDWORD classSize, PFILETIME lastWriteTime)
{
    if (!name || !nameSize) return ERROR_INVALID_PARAMETER;
    std::u16string n;
    if (LSTATUS st = enumKey(key, index, &n, lastWriteTime)) return st;
    if (LSTATUS st = copyName(n, name, nameSize)) return st;
    if (className && classSize && *classSize) className[0] = 0;
    if (classSize) *classSize = 0;
    return ERROR_SUCCESS;
}

LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD, LPDWORD type,
                      LPBYTE data, LPDWORD dataSize)
{
    if (!name || !nameSize || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
    Target t;
    if (LSTATUS st = resolve(key, nullptr, 0, &t)) return st;
    if (LSTATUS st = needHandleRight(t, KEY_QUERY_VALUE)) return st;
    RegValue v;
    LSTATUS st = t.hive->readPath(t.path, [&](RegNode& root) -> LSTATUS {
        RegNode* n = findForRead(root, t);
        if (!n) return t.predefined ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
        if (index >= n->values.size()) return ERROR_NO_MORE_ITEMS;
        v = n->values[index];
        return ERROR_SUCCESS;
    });
    if (st) return st;
    if (LSTATUS s = copyName(v.name, name, nameSize)) return s;
    if (type) *type = v.type;
    return copyOut(v.data, data, dataSize);
}

LSTATUS RegQueryInfoKeyW(HKEY key, LPWSTR className, LPDWORD classSize, LPDWORD, LPDWORD subKeys,
                         LPDWORD maxSubKeyLen, LPDWORD maxClassLen, LPDWORD values, LPDWORD maxValueNameLen,
                         LPDWORD maxValueLen, LPDWORD securityDescriptorSize, PFILETIME lastWriteTime)
{
    Target t;
    if (LSTATUS st = resolve(key, nullptr, 0, &t)) return st;
    if (LSTATUS st = needHandleRight(t, KEY_QUERY_VALUE)) return st;
    return t.hive->read([&](RegNode& root) -> LSTATUS {
        RegNode* n = findForRead(root, t);
        if (!n) return t.predefined ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
        DWORD maxKey = 0, maxName = 0, maxData = 0;
        for (const auto& [folded, c] : n->children)
            maxKey = std::max<DWORD>(maxKey, static_cast<DWORD>(c->name.size()));
        for (const auto& v : n->values) {
            maxName = std::max<DWORD>(maxName, static_cast<DWORD>(v.name.size()));
            maxData = std::max<DWORD>(maxData, static_cast<DWORD>(v.data.size()));
        }
        if (className && classSize && *classSize) className[0] = 0;
        if (classSize) *classSize = 0;
        if (subKeys) *subKeys = static_cast<DWORD>(n->children.size());
        if (maxSubKeyLen) *maxSubKeyLen = maxKey;
        if (maxClassLen) *maxClassLen = 0;
        if (values) *values = static_cast<DWORD>(n->values.size());
        if (maxValueNameLen) *maxValueNameLen = maxName;
        if (maxValueLen) *maxValueLen = maxData;
        if (securityDescriptorSize) *securityDescriptorSize = 0;
        if (lastWriteTime) *lastWriteTime = t.hive->lastWriteTime();
        return ERROR_SUCCESS;
    });
}

LSTATUS RegFlushKey(HKEY key)
{
    Target t;
    return resolve(key, nullptr, 0, &t);
}

LSTATUS RegGetKeySecurity(HKEY key, plat::RegKeySecurity* security)
{
    if (!security) return ERROR_INVALID_PARAMETER;
    Target t;
    if (LSTATUS st = resolve(key, nullptr, 0, &t)) return st;
    return t.hive->readPath(t.path, [&](RegNode& root) -> LSTATUS {
        RegNode* n = findForRead(root, t);
        if (!n) return t.predefined ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
        *security = n->security;
        return ERROR_SUCCESS;
    });
}

LSTATUS RegSetKeySecurity(HKEY key, const plat::RegKeySecurity& security)
{
    Target t;
    if (LSTATUS st = resolve(key, nullptr, 0, &t)) return st;
    if (LSTATUS st = needHandleRight(t, KEY_WRITE_DAC)) return st;
    return t.hive->write([&](RegNode& root, bool& changed) -> LSTATUS {
        RegNode* n = root.find(t.path, t.path.size());
        if (!n) return t.predefined ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
        const plat::RegIdentity& id = identity();
        bool owner = !n->security.owner.empty() && n->security.owner == id.user;
        if (!id.administrator && !owner && t.kind != HiveKind::CurrentUser) return ERROR_ACCESS_DENIED;
        n->security = security;
        changed = true;
        return ERROR_SUCCESS;
    });
}
