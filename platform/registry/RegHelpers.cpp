// The small C++ helpers over the calls, the default view and the registry's reset.
#include "platform/registry/RegInternal.h"

#include "platform/base/Strings.h"

namespace plat {

// Wraps the registry calls in functions that take string views and give back optionals, vectors or
// a status, opening and closing a key around each operation. The readers open through openForRead;
// the string and DWORD getters decode the bytes regGetBinary returns, and the matching setters
// encode theirs and hand them to regSetValue. A reader turns a failure into an empty result, so
// only the setters and regDeleteTree tell the caller why something failed.
void setDefaultRegistryView(RegView view)
{
    // Default names no view of its own, so it is stored as Bits64.
    reg::setCurrentDefaultView(view == RegView::Default ? RegView::Bits64 : view);
}

RegView defaultRegistryView() { return reg::currentDefaultView(); }

void resetRegistry()
{
    reg::retireHives();
    // An identity set through setRegistryIdentity survives this; only one taken from the process
    // is worked out again.
    reg::forgetProcessIdentity();
}

namespace {

struct RootName {
    const char16_t* shortName;
    const char16_t* longName;
    HKEY key;
};
// Either spelling is accepted when parsing, and registryRootName gives the long one. A root that
// is not listed here can be neither parsed nor exported.
const RootName kRoots[] = {
    {u"HKLM", u"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {u"HKCU", u"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {u"HKCR", u"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
    {u"HKU", u"HKEY_USERS", HKEY_USERS},
};

// A view need not end in a null, but the wide calls read up to one. The copy must outlive the call
// that is given its c_str().
std::u16string nullTerminated(std::u16string_view s) { return std::u16string(s); }

// The readers all open the key the same way; false leaves nothing to close.
bool openForRead(HKEY root, std::u16string_view path, RegView view, HKEY* k)
{
    std::u16string p = nullTerminated(path);
    return RegOpenKeyExW(root, p.c_str(), 0, KEY_READ | reg::viewFlags(view), k) == ERROR_SUCCESS;
}

}   // namespace

std::optional<std::pair<HKEY, std::u16string>> parseRegistryPath(std::u16string_view full)
{
    size_t bs = full.find(u'\\');
    std::u16string_view root = full.substr(0, bs);
    // Without a backslash bs is npos, and bs + 1 would wrap to 0 and return the root's own name as
    // the path.
    std::u16string_view rest = bs == std::u16string_view::npos ? std::u16string_view() : full.substr(bs + 1);
    while (!rest.empty() && rest.back() == u'\\') rest.remove_suffix(1);
    for (const auto& r : kRoots)
        if (reg::sameName(root, r.shortName) || reg::sameName(root, r.longName))
            return std::make_pair(r.key, std::u16string(rest));
    return std::nullopt;
}

// Compares handle values, so an opened key gives an empty string, even one opened on a root.
std::u16string registryRootName(HKEY root)
{
    for (const auto& r : kRoots)
        if (r.key == root) return r.longName;
    return {};
}

std::optional<std::vector<BYTE>> regGetBinary(HKEY root, std::u16string_view path, std::u16string_view name,
                                              DWORD* type, RegView view)
{
    HKEY k = nullptr;
    std::u16string n = nullTerminated(name);
    if (!openForRead(root, path, view, &k)) return std::nullopt;
    DWORD t = REG_NONE;
    std::vector<BYTE> d;
    LSTATUS st = reg::queryValue(k, n.c_str(), &t, &d);
    // Closed before the status is looked at, so that both outcomes release the key.
    RegCloseKey(k);
    if (st != ERROR_SUCCESS) return std::nullopt;
    // Written only on success; after a failure the caller's variable keeps what it held.
    if (type) *type = t;
    return d;
}

std::optional<std::u16string> regGetString(HKEY root, std::u16string_view path, std::u16string_view name,
                                           RegView view)
{
    DWORD t = REG_NONE;
    auto d = regGetBinary(root, path, name, &t, view);
    // REG_EXPAND_SZ text is returned with its variables unexpanded; REG_MULTI_SZ is refused.
    if (!d || (t != REG_SZ && t != REG_EXPAND_SZ)) return std::nullopt;
    std::u16string s = reg::fromBytes(d->data(), d->size());
    // Stored text may or may not carry a terminator. Cutting at the first null handles both, and
    // drops whatever follows it.
    size_t z = s.find(u'\0');
    if (z != std::u16string::npos) s.resize(z);
    return s;
}

std::optional<DWORD> regGetDword(HKEY root, std::u16string_view path, std::u16string_view name, RegView view)
{
    DWORD t = REG_NONE;
    auto d = regGetBinary(root, path, name, &t, view);
    // The size check also guards the four indexed reads below.
    if (!d || t != REG_DWORD || d->size() != 4) return std::nullopt;
    // The lowest byte comes first: 78 56 34 12 gives 0x12345678, whatever the host's byte order.
    return static_cast<DWORD>((*d)[0]) | (static_cast<DWORD>((*d)[1]) << 8) |
        (static_cast<DWORD>((*d)[2]) << 16) | (static_cast<DWORD>((*d)[3]) << 24);
}

LSTATUS regSetValue(HKEY root, std::u16string_view path, std::u16string_view name, DWORD type,
                    const std::vector<BYTE>& data, RegView view)
{
    HKEY k = nullptr;
    std::u16string p = nullTerminated(path), n = nullTerminated(name);
    // A missing key is created here, so a value write that then fails can leave a new, empty key
    // behind.
    if (LSTATUS st = RegCreateKeyExW(root, p.c_str(), 0, nullptr, 0, KEY_WRITE | reg::viewFlags(view),
                                     nullptr, &k, nullptr))
        return st;
    LSTATUS st = RegSetValueExW(k, n.c_str(), 0, type, data.data(), static_cast<DWORD>(data.size()));
    RegCloseKey(k);
    return st;
}

LSTATUS regSetString(HKEY root, std::u16string_view path, std::u16string_view name, std::u16string_view value,
                     DWORD type, RegView view)
{
    std::vector<BYTE> d = reg::toBytes(value);
    // The stored data includes the UTF-16 terminator, two zero bytes, so even an empty string has
    // data.
    d.push_back(0);
    d.push_back(0);
    return regSetValue(root, path, name, type, d, view);
}

LSTATUS regSetDword(HKEY root, std::u16string_view path, std::u16string_view name, DWORD value, RegView view)
{
    std::vector<BYTE> d{static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                        static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)};
    return regSetValue(root, path, name, REG_DWORD, d, view);
}

LSTATUS regDeleteTree(HKEY root, std::u16string_view path, RegView view)
{
    // An empty path names the root key itself, and the Tree scope covers everything below it.
    if (path.empty()) return ERROR_INVALID_PARAMETER;
    std::u16string p = nullTerminated(path);
    return reg::deleteKey(root, p.c_str(), reg::viewFlags(view), reg::DeleteScope::Tree);
}

// False also covers a key that exists but cannot be opened for reading.
bool regKeyExists(HKEY root, std::u16string_view path, RegView view)
{
    HKEY k = nullptr;
    if (!openForRead(root, path, view, &k)) return false;
    RegCloseKey(k);
    return true;
}

std::vector<std::u16string> regSubKeys(HKEY root, std::u16string_view path, RegView view)
{
    std::vector<std::u16string> out;
    HKEY k = nullptr;
    if (!openForRead(root, path, view, &k)) return out;
    out = regSubKeys(k);
    RegCloseKey(k);
    return out;
}

std::vector<std::u16string> regSubKeys(HKEY key)
{
    std::vector<std::u16string> out;
    // Names gathered before a failure are dropped, so the caller gets a full list or an empty one.
    if (reg::subKeyNames(key, &out) != ERROR_SUCCESS) out.clear();
    return out;
}

std::vector<std::u16string> regValueNames(HKEY root, std::u16string_view path, RegView view)
{
    std::vector<std::u16string> out;
    HKEY k = nullptr;
    if (!openForRead(root, path, view, &k)) return out;
    DWORD count = 0, maxName = 0;
    if (RegQueryInfoKeyW(k, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, &maxName, nullptr,
                         nullptr, nullptr) == ERROR_SUCCESS) {
        // maxName leaves out the terminator: a longest name of 5 characters needs room for 6.
        std::u16string buf(maxName + 1, u'\0');
        for (DWORD i = 0; i < count; ++i) {
            // The call overwrites size with the length of the name it found, so it is set anew
            // each time; otherwise a short name would leave too little room for a longer one after
            // it.
            DWORD size = maxName + 1;
            if (RegEnumValueW(k, i, buf.data(), &size, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
                out.emplace_back(buf.data(), size);
        }
    }
    RegCloseKey(k);
    return out;
}

}   // namespace plat
