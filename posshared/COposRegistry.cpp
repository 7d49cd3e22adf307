#include "posshared/COposRegistry.h"

#include "platform/base/Profile.h"
#include "platform/base/Strings.h"
#include "posshared/COposMisc.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace posshared {

namespace {

const char kRetailRoot[] = "SOFTWARE\\OLEforRetail";

const char* const kKnownKeys[] = {
    "SOFTWARE\\OLEforRetail",
    "\\ServiceInfo",
    "\\ServiceOPOS",
    // The kit keys.
    "\\ServiceInfo\\TALVO OPOS RXK",
    "\\ServiceInfo\\TALVO OPOS RXK\\TALVO1.6",
    "\\ServiceInfo\\TALVO OPOS RXK\\TALVO1.6\\Assorted",
    "\\ServiceInfo\\TALVO OPOS RXK\\TALVO1.6\\BatchSetup",
    "\\ServiceInfo\\TALVO OPOS RXK\\TALVO1.6\\HookDrv",
    "\\ServiceInfo\\TALVO OPOS RXK\\TALVO2.0",
    "\\ServiceInfo\\TALVO OPOS RXK\\TALVO2.0\\Assorted",
    "\\ServiceInfo\\TALVO OPOS RXK\\TALVO2.0\\BatchSetup",
    "\\ServiceInfo\\TALVO OPOS RXK\\TALVO2.0\\HookDrv",
    "\\ServiceInfo\\TALVO OPOS RXK\\TALVO2.0\\DeviceSetupTool",
    "\\ServiceInfo\\TALVO OPOS RXK\\TALVO2.0\\Version",
    "\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0",
    "\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0\\Assorted",
    "\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0\\BatchSetup",
    "\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0\\HookDrv",
    "\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0\\DeviceSetupTool",
    "\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0\\Version",
    // The device categories.
    "\\ServiceOPOS\\BumpBar",
    "\\ServiceOPOS\\CashChanger",
    "\\ServiceOPOS\\CashDrawer",
    "\\ServiceOPOS\\CAT",
    "\\ServiceOPOS\\CheckScanner",
    "\\ServiceOPOS\\ElectronicJournal",
    "\\ServiceOPOS\\CoinDispenser",
    "\\ServiceOPOS\\FiscalPrinter",
    "\\ServiceOPOS\\HardTotals",
    "\\ServiceOPOS\\KeyLock",
    "\\ServiceOPOS\\LineDisplay",
    "\\ServiceOPOS\\MICR",
    "\\ServiceOPOS\\MSR",
    "\\ServiceOPOS\\PINPad",
    "\\ServiceOPOS\\POSKeyboard",
    "\\ServiceOPOS\\POSPrinter",
    "\\ServiceOPOS\\RemoteOrderDisplay",
    "\\ServiceOPOS\\Scale",
    "\\ServiceOPOS\\Scanner",
    "\\ServiceOPOS\\SignatureCapture",
    "\\ServiceOPOS\\ToneIndicator",
};

std::u16string wide(const char* s) { return s ? plat::decode(CP_ACP, s) : std::u16string(); }
std::u16string wide(const std::string& s) { return plat::decode(CP_ACP, s); }
std::string narrow(std::u16string_view s) { return plat::encode(CP_ACP, s); }

// Values and subkeys are enumerated the same way; only the call that fills the name differs.
template <typename EnumFn> int enumName(bool open, std::string& name, DWORD bufferSize, EnumFn enumerate)
{
    name.clear();
    if (!open) return kRegNotOpen;
    std::vector<char16_t> buffer(std::max<DWORD>(bufferSize, 1));
    DWORD size = static_cast<DWORD>(buffer.size());
    LSTATUS st = enumerate(buffer.data(), &size);
    if (st == ERROR_NO_MORE_ITEMS) return kRegNoMoreItems;
    if (st != ERROR_SUCCESS) return kRegFailed;
    name = narrow(std::u16string_view(buffer.data(), size));
    return kRegOk;
}

// The key's counts and longest names come from one query each; a length has room for the terminator.
template <typename QueryFn> int queryInfo(bool open, DWORD* out, DWORD extra, QueryFn query)
{
    if (out) *out = 0;
    if (!open) return kRegNotOpen;
    DWORD n = 0;
    if (query(&n) != ERROR_SUCCESS) return kRegFailed;
    if (out) *out = n + extra;
    return kRegOk;
}

bool readableRoot(HKEY root)
{
    return root == HKEY_CLASSES_ROOT || root == HKEY_CURRENT_USER || root == HKEY_LOCAL_MACHINE ||
        root == HKEY_USERS;
}

int rootAllowed(HKEY root, int writable)
{
    return writable ? root == HKEY_LOCAL_MACHINE : readableRoot(root);
}

// The standard text-to-long conversion of a 32-bit long: stops at the first non-digit, saturates.
LONG toLong32(const std::string& text)
{
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<LONG>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

DWORD toDword(const std::string& text)
{
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '-') return 0xFFFFFFFFu;
    unsigned long long v = std::strtoull(p, nullptr, 16);
    return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(v);
}

// A profile query into a buffer that grows until the answer fits.
std::string profileText(const char* section, const char* key, const char* fallback, const char* file,
                        bool list)
{
    std::vector<char> buffer(list ? 5120 : 1024);
    for (;;) {
        DWORD n = GetPrivateProfileStringA(section, key, fallback, buffer.data(),
                                           static_cast<DWORD>(buffer.size()), file);
        const DWORD full = static_cast<DWORD>(buffer.size()) - (list ? 2 : 1);
        if (n < full || buffer.size() >= (64u << 20)) return std::string(buffer.data(), n);
        buffer.resize(buffer.size() * 2);
    }
}

std::vector<std::string> splitList(const std::string& list)
{
    std::vector<std::string> items;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find('\0', start);
        if (end == std::string::npos) end = list.size();
        if (end > start) items.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

}   // namespace

COposRegistry::COposRegistry(HKEY root, const char* keyName, const char* subKey, int writable)
{
    Open(root, keyName, subKey, writable);
}

COposRegistry::COposRegistry(const char* keyName, const char* subKey, int writable)
{
    OpenKey(keyName, subKey, writable);
}

COposRegistry::~COposRegistry() { Close(); }

int COposRegistry::MakeKeyPath(const char* keyName, const char* subKey, std::string& path, int writable)
{
    const std::string name = keyName ? keyName : "";
    const bool known =
        std::any_of(std::begin(kKnownKeys), std::end(kKnownKeys), [&](const char* k) { return name == k; });
    if (known) {
        path = name == kRetailRoot ? name + "\\" : std::string(kRetailRoot) + name + "\\";
    } else {
        if (writable) {
            path.clear();
            return kRegBadArgument;
        }
        path = name + "\\";
    }
    if (subKey) path += subKey;
    if (!path.empty() && path.back() == '\\') path.pop_back();
    return kRegOk;
}

int COposRegistry::Open(HKEY root, const char* keyName, const char* subKey, int writable)
{
    if (!rootAllowed(root, writable)) return kRegBadArgument;
    std::string path;
    if (MakeKeyPath(keyName, subKey, path, writable) != kRegOk) return kRegBadArgument;
    if (int rc = Close()) return rc;
    HKEY key = nullptr;
    LSTATUS st = writable ? RegCreateKeyExW(root, wide(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                            KEY_ALL_ACCESS, nullptr, &key, nullptr)
                          : RegOpenKeyExW(root, wide(path).c_str(), 0, KEY_READ, &key);
    if (st != ERROR_SUCCESS) return kRegFailed;
    m_key = key;
    m_writable = writable ? 1 : 0;
    m_keyName = keyName ? keyName : "";
    m_subKeyName = subKey ? subKey : "";
    m_fullPath = path;
    m_root = root;
    m_open = 1;
    return kRegOk;
}

int COposRegistry::OpenKey(const char* keyName, const char* subKey, int writable)
{
    return Open(HKEY_LOCAL_MACHINE, keyName, subKey, writable);
}

int COposRegistry::OpenPath(const char* path, int writable)
{
    if (!rootAllowed(m_root, writable)) return kRegBadArgument;
    if (int rc = Close()) return rc;
    const std::string p = path ? path : "";
    HKEY key = nullptr;
    LSTATUS st = writable ? RegCreateKeyExW(m_root, wide(p).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                            KEY_ALL_ACCESS, nullptr, &key, nullptr)
                          : RegOpenKeyExW(m_root, wide(p).c_str(), 0, KEY_READ, &key);
    if (st != ERROR_SUCCESS) return kRegFailed;
    m_key = key;
    m_writable = writable ? 1 : 0;
    m_keyName = p;
    m_subKeyName.clear();
    m_fullPath = p;
    m_open = 1;
    return kRegOk;
}

int COposRegistry::Close()
{
    m_writable = 0;
    m_keyName.clear();
    m_subKeyName.clear();
    m_fullPath.clear();
    if (!m_open) return kRegOk;
    LSTATUS st = RegCloseKey(m_key);
    m_key = nullptr;
    m_open = 0;
    return st == ERROR_SUCCESS ? kRegOk : kRegFailed;
}

int COposRegistry::queryRaw(const char* name, DWORD wantedType, std::vector<BYTE>& data)
{
    data.clear();
    if (!m_open) return kRegNotOpen;
    const std::u16string n = wide(name);
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(m_key, n.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return kRegFailed;
    if (type != wantedType) return kRegBadArgument;
    data.resize(size);
    if (RegQueryValueExW(m_key, n.c_str(), nullptr, &type, data.data(), &size) != ERROR_SUCCESS) {
        data.clear();
        return kRegFailed;
    }
    data.resize(size);
    return kRegOk;
}

int COposRegistry::QueryString(const char* name, std::string& text)
{
    text.clear();
    std::vector<BYTE> data;
    if (int rc = queryRaw(name, REG_SZ, data)) return rc;
    std::u16string w(data.size() / 2, u'\0');
    std::memcpy(w.data(), data.data(), w.size() * 2);
    size_t end = w.find(u'\0');
    if (end != std::u16string::npos) w.resize(end);
    text = narrow(w);
    return kRegOk;
}

int COposRegistry::QueryDword(const char* name, DWORD* value)
{
    if (value) *value = 0;
    std::vector<BYTE> data;
    if (int rc = queryRaw(name, REG_DWORD, data)) return rc;
    DWORD v = 0;
    std::memcpy(&v, data.data(), std::min<size_t>(4, data.size()));
    if (value) *value = v;
    return kRegOk;
}

int COposRegistry::QueryBinary(const char* name, std::vector<BYTE>& bytes)
{
    return queryRaw(name, REG_BINARY, bytes);
}

int COposRegistry::checkWritable() const
{
    if (!m_open) return kRegNotOpen;
    return m_writable ? kRegOk : kRegReadOnly;
}

int COposRegistry::SetString(const char* name, const char* text)
{
    if (int rc = checkWritable()) return rc;
    std::u16string w = wide(text);
    w.push_back(u'\0');
    LSTATUS st = RegSetValueExW(m_key, wide(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(w.data()),
                                static_cast<DWORD>(w.size() * 2));
    return st == ERROR_SUCCESS ? kRegOk : kRegFailed;
}

int COposRegistry::SetDword(const char* name, DWORD value)
{
    if (int rc = checkWritable()) return rc;
    LSTATUS st =
        RegSetValueExW(m_key, wide(name).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
    return st == ERROR_SUCCESS ? kRegOk : kRegFailed;
}

int COposRegistry::SetBinary(const char* name, const BYTE* bytes, DWORD size)
{
    if (int rc = checkWritable()) return rc;
    LSTATUS st = RegSetValueExW(m_key, wide(name).c_str(), 0, REG_BINARY, bytes, bytes ? size : 0);
    return st == ERROR_SUCCESS ? kRegOk : kRegFailed;
}

int COposRegistry::EnumValue(DWORD index, std::string& name, DWORD bufferSize)
{
    return enumName(m_open, name, bufferSize, [&](char16_t* buffer, DWORD* size) {
        return RegEnumValueW(m_key, index, buffer, size, nullptr, nullptr, nullptr, nullptr);
    });
}

int COposRegistry::EnumKey(DWORD index, std::string& name, DWORD bufferSize)
{
    return enumName(m_open, name, bufferSize, [&](char16_t* buffer, DWORD* size) {
        return RegEnumKeyExW(m_key, index, buffer, size, nullptr, nullptr, nullptr, nullptr);
    });
}

int COposRegistry::GetMaxValueNameLength(DWORD* length)
{
    return queryInfo(m_open, length, 1, [&](DWORD* n) {
        return RegQueryInfoKeyW(m_key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, n,
                                nullptr, nullptr, nullptr);
    });
}

int COposRegistry::GetMaxSubKeyLength(DWORD* length)
{
    return queryInfo(m_open, length, 1, [&](DWORD* n) {
        return RegQueryInfoKeyW(m_key, nullptr, nullptr, nullptr, nullptr, n, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr);
    });
}

int COposRegistry::GetValueCount(DWORD* count)
{
    return queryInfo(m_open, count, 0, [&](DWORD* n) {
        return RegQueryInfoKeyW(m_key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, n, nullptr,
                                nullptr, nullptr, nullptr);
    });
}

int COposRegistry::GetSubKeyCount(DWORD* count)
{
    return queryInfo(m_open, count, 0, [&](DWORD* n) {
        return RegQueryInfoKeyW(m_key, nullptr, nullptr, nullptr, n, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr);
    });
}

int COposRegistry::DeleteValue(const char* name)
{
    if (int rc = checkWritable()) return rc;
    if (name) return RegDeleteValueW(m_key, wide(name).c_str()) == ERROR_SUCCESS ? kRegOk : kRegFailed;
    DWORD count = 0, longest = 0;
    if (GetValueCount(&count) != kRegOk || GetMaxValueNameLength(&longest) != kRegOk) return kRegFailed;
    for (DWORD i = count; i-- > 0;) {
        std::string n;
        int rc = EnumValue(i, n, longest);
        if (rc == kRegNoMoreItems) return kRegOk;
        if (rc != kRegOk) return rc;
        if (RegDeleteValueW(m_key, wide(n).c_str()) != ERROR_SUCCESS) return kRegFailed;
    }
    return kRegOk;
}

int COposRegistry::deleteAllSubKeys()
{
    DWORD count = 0, longest = 0;
    if (GetSubKeyCount(&count) != kRegOk || GetMaxSubKeyLength(&longest) != kRegOk) return kRegFailed;
    for (DWORD i = count; i-- > 0;) {
        std::string n;
        int rc = EnumKey(i, n, longest);
        if (rc == kRegNoMoreItems) return kRegOk;
        if (rc != kRegOk) return rc;
        if ((rc = DeleteKey(n.c_str(), 0)) != kRegOk) return rc;
    }
    return kRegOk;
}

int COposRegistry::DeleteKey(const char* subKey, int deleteSelf)
{
    if (int rc = checkWritable()) return rc;
    if (subKey) {
        if (!*subKey) return kRegBadArgument;
        const std::string parent = m_fullPath;
        int rc = OpenPath((parent + "\\" + subKey).c_str(), 1);
        if (rc == kRegOk) rc = deleteAllSubKeys();
        int back = OpenPath(parent.c_str(), 1);
        if (back != kRegOk) return back;
        if (rc != kRegOk) return rc;
        return RegDeleteKeyW(m_key, wide(subKey).c_str()) == ERROR_SUCCESS ? kRegOk : kRegFailed;
    }
    int rc = deleteAllSubKeys();
    if (rc != kRegOk || !deleteSelf) return rc;
    const std::string self = m_fullPath;
    size_t cut = self.rfind('\\');
    if (cut == std::string::npos) return kRegBadArgument;
    if ((rc = OpenPath(self.substr(0, cut).c_str(), 1)) != kRegOk) return rc;
    if (RegDeleteKeyW(m_key, wide(self.substr(cut + 1)).c_str()) != ERROR_SUCCESS) return kRegFailed;
    Close();
    return kRegOk;
}

int COposRegistry::SetValueFromText(const char* name, const char* text)
{
    if (int rc = checkWritable()) return rc;
    std::string value;
    switch (COposMisc::ParseTypedValue(text ? text : "", value)) {
    case kValueInt: return SetDword(name, static_cast<DWORD>(toLong32(value)));
    case kValueDword:
        // Read as the unsigned 32-bit value it names: "ffffffff" is 0xFFFFFFFF, not a saturated long.
        return SetDword(name, toDword(value));
    case kValueHex: {
        std::vector<BYTE> bytes;
        if (ParseHexBytes(value, bytes) != kRegOk) return kRegBadArgument;
        return SetBinary(name, bytes.data(), static_cast<DWORD>(bytes.size()));
    }
    default: return SetString(name, value.c_str());
    }
}

int COposRegistry::ImportIni(const char* fileName, const char* section, const char* key)
{
    if (int rc = checkWritable()) return rc;
    if (!fileName) return kRegBadArgument;
    static const char kEmpty[] = "[Empty Value]";
    const std::vector<std::string> allSections = splitList(profileText(nullptr, nullptr, "", fileName, true));
    std::vector<std::string> sections;
    if (section) {
        if (std::none_of(allSections.begin(), allSections.end(),
                         [&](const std::string& s) { return plat::equalsNoCase(s, section); }))
            return kRegBadArgument;
        sections.push_back(section);
    } else {
        sections = allSections;
    }
    for (const std::string& s : sections) {
        std::vector<std::string> keys;
        if (key) {
            keys.push_back(key);
        } else {
            const std::string list = profileText(s.c_str(), nullptr, kEmpty, fileName, true);
            if (list == kEmpty) return kRegBadArgument;
            keys = splitList(list);
        }
        for (const std::string& k : keys) {
            std::string text = profileText(s.c_str(), k.c_str(), kEmpty, fileName, false);
            if (text == kEmpty) return kRegBadArgument;
            COposMisc::StripComment(text);
            if (int rc = SetValueFromText(k.c_str(), text.c_str())) return rc;
        }
    }
    return kRegOk;
}

int COposRegistry::ParseHexBytes(const std::string& text, std::vector<BYTE>& bytes)
{
    const std::string lower = plat::toLower(text);
    bytes.clear();
    bytes.reserve(static_cast<size_t>(std::count(lower.begin(), lower.end(), ',')) + 1);
    size_t pos = 0;
    while (pos < lower.size()) {
        if (lower[pos] == ',') {
            bytes.clear();
            return kRegBadArgument;
        }
        size_t comma = lower.find(',', pos);
        std::string part =
            plat::trim(lower.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos));
        pos = comma == std::string::npos ? lower.size() : comma + 1;
        if (part.size() > 2 || part.find_first_not_of("0123456789abcdef") != std::string::npos) {
            bytes.clear();
            return kRegBadArgument;
        }
        bytes.push_back(part.empty() ? 0 : static_cast<BYTE>(std::strtoul(part.c_str(), nullptr, 16)));
    }
    return kRegOk;
}

int COposRegistry::TakeNextString(std::string& list, std::string& item)
{
    item.clear();
    if (list.empty() || list[0] == '\0') {
        list.clear();
        return 0;
    }
    size_t zero = list.find('\0');
    if (zero == std::string::npos) {
        item.swap(list);
        list.clear();
        return 0;
    }
    item = list.substr(0, zero);
    list.erase(0, zero + 1);
    return 0;
}

}   // namespace posshared
