#include "platform/com/Registration.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/com/Runtime.h"
#include "platform/registry/Registry.h"

#include <cstring>
#include <vector>

namespace {

std::u16string classKey(const CLSID& clsid) { return u"CLSID\\" + plat::com::guidToString(clsid); }

// The string value (REG_SZ or REG_EXPAND_SZ) of HKCR\path, without its terminating zero.
std::optional<std::u16string> readString(const std::u16string& path, const char16_t* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD type = 0, size = 0;
    std::optional<std::u16string> result;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        std::vector<BYTE> data(size + 2);
        if (RegQueryValueExW(key, name, nullptr, &type, data.data(), &size) == ERROR_SUCCESS) {
            std::u16string s(size / 2, u'\0');
            std::memcpy(s.data(), data.data(), s.size() * 2);
            while (!s.empty() && s.back() == 0) s.pop_back();
            result = std::move(s);
        }
    }
    RegCloseKey(key);
    return result;
}

LSTATUS writeString(const std::u16string& path, const char16_t* name, std::u16string_view value)
{
    HKEY key = nullptr;
    LSTATUS st = RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                 KEY_WRITE, nullptr, &key, nullptr);
    if (st != ERROR_SUCCESS) return st;
    std::u16string data(value);
    st = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                        static_cast<DWORD>((data.size() + 1) * 2));
    RegCloseKey(key);
    return st;
}

LSTATUS deleteTree(const std::u16string& path)
{
    LSTATUS st = RegDeleteTreeW(HKEY_CLASSES_ROOT, path.c_str());
    if (st == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    if (st != ERROR_SUCCESS) return st;
    st = RegDeleteKeyW(HKEY_CLASSES_ROOT, path.c_str());
    return st == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : st;
}

HRESULT toTaskString(std::u16string_view s, LPOLESTR* out)
{
    auto* p = static_cast<LPOLESTR>(CoTaskMemAlloc((s.size() + 1) * sizeof(OLECHAR)));
    if (!p) return E_OUTOFMEMORY;
    s.copy(p, s.size());
    p[s.size()] = 0;
    *out = p;
    return S_OK;
}

std::u16string_view viewOf(LPCOLESTR s)
{
    return s ? std::u16string_view(s, plat::wcslen16(s)) : std::u16string_view();
}

}   // namespace

namespace plat::com {

bool isValidProgId(std::u16string_view progId)
{
    return !progId.empty() && progId.size() <= 39 && progId.find(u'\\') == std::u16string_view::npos &&
        progId.find(u'/') == std::u16string_view::npos && !(progId[0] >= u'0' && progId[0] <= u'9');
}

HRESULT registerInprocServer(const InprocServerEntry& entry)
{
    if (!plat::isAbsolutePath(entry.modulePath)) return E_INVALIDARG;
    if (!entry.progId.empty() && !isValidProgId(entry.progId)) return E_INVALIDARG;
    const std::u16string cls = classKey(entry.clsid);
    const std::u16string description = entry.description.empty() ? entry.progId : entry.description;
    const std::u16string server = cls + u"\\InprocServer32";
    LSTATUS st = writeString(cls, nullptr, description);
    if (st == ERROR_SUCCESS) st = writeString(server, nullptr, plat::toUtf16(entry.modulePath));
    if (st == ERROR_SUCCESS && !entry.threadingModel.empty())
        st = writeString(server, u"ThreadingModel", entry.threadingModel);
    if (st == ERROR_SUCCESS && !entry.progId.empty()) {
        st = writeString(cls + u"\\ProgID", nullptr, entry.progId);
        if (st == ERROR_SUCCESS) st = writeString(entry.progId, nullptr, description);
        if (st == ERROR_SUCCESS)
            st = writeString(entry.progId + u"\\CLSID", nullptr, guidToString(entry.clsid));
    }
    return st == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
}

HRESULT unregisterInprocServer(const CLSID& clsid, std::u16string_view progId)
{
    LSTATUS st = deleteTree(classKey(clsid));
    if (st == ERROR_SUCCESS && isValidProgId(progId)) {
        std::u16string key(progId);
        std::optional<std::u16string> owner = readString(key + u"\\CLSID", nullptr);
        std::optional<GUID> ownerId = owner ? parseGuid(*owner) : std::nullopt;
        // Another server may have taken the ProgID since; its registration stays.
        if (!owner || (ownerId && *ownerId == clsid)) st = deleteTree(key);
    }
    return st == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
}

std::optional<std::string> registeredServerPath(const CLSID& clsid)
{
    std::optional<std::u16string> path = readString(classKey(clsid) + u"\\InprocServer32", nullptr);
    if (!path || path->empty()) return std::nullopt;
    return plat::toUtf8(*path);
}

std::optional<std::u16string> registeredThreadingModel(const CLSID& clsid)
{
    return readString(classKey(clsid) + u"\\InprocServer32", u"ThreadingModel");
}

}   // namespace plat::com

HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid)
{
    if (!progId || !clsid) return E_INVALIDARG;
    std::u16string_view name = viewOf(progId);
    if (!plat::com::isValidProgId(name)) return CO_E_CLASSSTRING;
    std::optional<std::u16string> text = readString(std::u16string(name) + u"\\CLSID", nullptr);
    std::optional<GUID> id = text ? plat::com::parseGuid(*text) : std::nullopt;
    if (!id) return CO_E_CLASSSTRING;
    *clsid = *id;
    return S_OK;
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId)
{
    if (!progId) return E_INVALIDARG;
    *progId = nullptr;
    std::optional<std::u16string> name = readString(classKey(clsid) + u"\\ProgID", nullptr);
    if (!name || name->empty()) return REGDB_E_CLASSNOTREG;
    return toTaskString(*name, progId);
}

HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid)
{
    if (!text || !clsid) return E_INVALIDARG;
    std::u16string_view s = viewOf(text);
    if (!s.empty() && s.front() == u'{') {
        std::optional<GUID> id = plat::com::parseGuid(s);
        if (!id || s.size() != 38) return CO_E_CLASSSTRING;
        *clsid = *id;
        return S_OK;
    }
    return CLSIDFromProgID(text, clsid);
}

HRESULT IIDFromString(LPCOLESTR text, LPIID iid)
{
    if (!text || !iid) return E_INVALIDARG;
    std::u16string_view s = viewOf(text);
    std::optional<GUID> id = s.size() == 38 ? plat::com::parseGuid(s) : std::nullopt;
    if (!id) return E_INVALIDARG;
    *iid = *id;
    return S_OK;
}

HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text)
{
    if (!text) return E_INVALIDARG;
    return toTaskString(plat::com::guidToString(clsid), text);
}

HRESULT StringFromIID(REFIID iid, LPOLESTR* text) { return StringFromCLSID(iid, text); }
