#include "regacl/SetSecurity.h"

#include "platform/registry/Registry.h"
#include "platform/registry/Security.h"

#include <strings.h>

#include <string_view>
#include <vector>

namespace regacl {
namespace {

constexpr const char* kOpenRoots[] = {"SOFTWARE\\OLEforRetail\\", "SOFTWARE\\TALVO\\",
                                      "SOFTWARE\\WOW6432Node\\OLEforRetail\\",
                                      "SOFTWARE\\WOW6432Node\\TALVO\\"};

std::string trusteeName()
{
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID sid = nullptr;
    std::string name = "everyone";
    if (AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &sid)) {
        char account[256] = {}, domain[256] = {};
        DWORD accountSize = sizeof account, domainSize = sizeof domain;
        SID_NAME_USE use{};
        if (LookupAccountSidA(nullptr, sid, account, &accountSize, domain, &domainSize, &use)) name = account;
        FreeSid(sid);
    }
    return name;
}

}   // namespace

bool CSetSecurity::MayOpenUp(const std::string& path)
{
    std::string_view p(path);
    while (!p.empty() && p.back() == '\\') p.remove_suffix(1);
    for (std::string_view root : kOpenRoots) {
        if (p.size() <= root.size() || strncasecmp(p.data(), root.data(), root.size()) != 0) continue;
        // Every part below the root is a name of its own.
        std::string_view rest = p.substr(root.size());
        return rest.front() != '\\' && rest.find("\\\\") == std::string_view::npos;
    }
    return false;
}

DWORD CSetSecurity::SetKeySecurity(const std::string& path)
{
    if (!MayOpenUp(path)) return ERROR_ACCESS_DENIED;
    HKEY key = nullptr;
    if (LSTATUS st = RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                     KEY_ALL_ACCESS, nullptr, &key, nullptr))
        return static_cast<DWORD>(st);
    std::string objectName = "MACHINE\\" + path;
    PACL current = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    DWORD result = GetNamedSecurityInfoA(objectName.c_str(), SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION,
                                         nullptr, nullptr, &current, nullptr, &descriptor);
    PACL merged = nullptr;
    if (result == ERROR_SUCCESS) {
        std::string trustee = trusteeName();
        EXPLICIT_ACCESS_A entry{};
        BuildExplicitAccessWithNameA(&entry, trustee.data(), KEY_WRITE, GRANT_ACCESS,
                                     SUB_CONTAINERS_AND_OBJECTS_INHERIT);
        result = SetEntriesInAclA(1, &entry, current, &merged);
    }
    if (result == ERROR_SUCCESS)
        result = SetNamedSecurityInfoA(objectName.data(), SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION, nullptr,
                                       nullptr, merged, nullptr);
    RegCloseKey(key);
    if (merged) LocalFree(merged);
    if (descriptor) LocalFree(descriptor);
    return result;
}

DWORD CSetSecurity::SetKeyTreeSecurity(const std::string& path)
{
    if (!MayOpenUp(path)) return ERROR_ACCESS_DENIED;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
    DWORD result = SetKeySecurity(path);
    DWORD subKeys = 0, longest = 0;
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, &longest, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
        // The names first: granting does not change the key's sub-keys, but a list taken at once
        // cannot shift under the loop.
        std::vector<std::string> names;
        // Narrow names can take more bytes than the characters counted.
        std::vector<char> name(static_cast<size_t>(longest) * 4 + 1);
        for (DWORD i = 0; i < subKeys; ++i) {
            DWORD size = static_cast<DWORD>(name.size());
            LSTATUS st = RegEnumKeyExA(key, i, name.data(), &size, nullptr, nullptr, nullptr, nullptr);
            if (st == ERROR_NO_MORE_ITEMS) break;
            if (st == ERROR_SUCCESS) names.emplace_back(name.data(), size);
        }
        for (const auto& n : names) {
            DWORD st = SetKeySecurity(path + "\\" + n);
            if (result == 0) result = st;
        }
    }
    RegCloseKey(key);
    return result;
}

}   // namespace regacl
