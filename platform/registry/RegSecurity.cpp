// The security calls of the registry over RegGetKeySecurity/RegSetKeySecurity.
#include "platform/registry/Security.h"

#include "platform/base/Path.h"
#include "platform/registry/RegInternal.h"

#include <grp.h>
#include <pwd.h>
#include <strings.h>

#include <cstring>
#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

// Emulates the Win32 security calls on registry keys with a plain list of grants to users and
// groups. A program describes trustees as explicit entries, SetEntriesInAclA resolves them and
// merges them into a new ACL, and SetNamedSecurityInfoA stores that list on the key;
// GetNamedSecurityInfoA reads it back. ACLs and descriptors handed out are recorded in one
// mutex-guarded table until LocalFree releases them, while SIDs stay outside it and end in
// FreeSid. The one SID that maps to a name is the world SID, which stands for a configurable
// group.
struct SID {
    SID_IDENTIFIER_AUTHORITY authority{};
    std::vector<DWORD> subAuthorities;
};
struct ACL {
    std::vector<plat::RegGrant> grants;
};
// dacl is a copy of security.grants in the form callers expect. It lives inside the descriptor, so
// a PACL taken from it dies with the descriptor and is not released by itself.
struct SECURITY_DESCRIPTOR {
    plat::RegKeySecurity security;
    ACL dacl;
};

namespace {

// What the calls handed out and LocalFree takes back.
std::mutex g_blocksMutex;
// Keyed by the address the caller holds; the function remembers the real type, which a bare
// pointer given to LocalFree no longer tells.
std::map<void*, std::function<void()>> g_blocks;

// Takes ownership of p, which must come from new. From here on LocalFree is what deletes it.
template <class T> T* handOut(T* p)
{
    std::lock_guard<std::mutex> g(g_blocksMutex);
    g_blocks[p] = [p] { delete p; };
    return p;
}

// True for exactly the world authority with the single sub-authority SECURITY_WORLD_RID; a null
// SID or one with further sub-authorities is not the world.
bool isWorld(const SID* sid)
{
    static const SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    return sid && std::memcmp(sid->authority.Value, world.Value, 6) == 0 && sid->subAuthorities.size() == 1 &&
        sid->subAuthorities[0] == SECURITY_WORLD_RID;
}

bool systemUser(const std::string& name)
{
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buffer[8192];
    // getpwnam_r also returns 0 when there is no such name, so found has to be checked. A failed
    // lookup counts as no such user.
    return getpwnam_r(name.c_str(), &pw, buffer, sizeof buffer, &found) == 0 && found;
}

bool systemGroup(const std::string& name)
{
    struct group gr {};
    struct group* found = nullptr;
    char buffer[8192];
    return getgrnam_r(name.c_str(), &gr, buffer, sizeof buffer, &found) == 0 && found;
}

// Fills in the kind and name of the grant, leaving its rights to the caller. A stated user or
// group type is taken at its word, without a look at the system's accounts; other types are looked
// up.
DWORD trusteeOf(const TRUSTEE_A& t, plat::RegGrant* grant)
{
    if (t.TrusteeForm == TRUSTEE_IS_SID) {
        // For this form ptstrName carries a SID pointer and not text.
        if (!isWorld(reinterpret_cast<const SID*>(t.ptstrName))) return ERROR_NONE_MAPPED;
        grant->kind = plat::RegPrincipal::Group;
        grant->name = plat::worldGroupName();
        return ERROR_SUCCESS;
    }
    if (t.TrusteeForm != TRUSTEE_IS_NAME || !t.ptstrName || !*t.ptstrName) return ERROR_INVALID_PARAMETER;
    grant->name = t.ptstrName;
    switch (t.TrusteeType) {
    case TRUSTEE_IS_USER: grant->kind = plat::RegPrincipal::User; return ERROR_SUCCESS;
    case TRUSTEE_IS_GROUP:
    case TRUSTEE_IS_WELL_KNOWN_GROUP: grant->kind = plat::RegPrincipal::Group; return ERROR_SUCCESS;
    default: break;
    }
    // Groups are tried before users, so a name that is both becomes a group. The world group's
    // name is accepted even if the system has no such group.
    if (grant->name == plat::worldGroupName() || systemGroup(grant->name)) {
        grant->kind = plat::RegPrincipal::Group;
        return ERROR_SUCCESS;
    }
    if (systemUser(grant->name)) {
        grant->kind = plat::RegPrincipal::User;
        return ERROR_SUCCESS;
    }
    return ERROR_NONE_MAPPED;
}

// Maps generic rights to key rights. The generic bits lie outside KEY_ALL_ACCESS, so the mask
// drops them and each is translated by hand: GENERIC_READ alone gives KEY_READ, while
// GENERIC_EXECUTE alone gives 0.
REGSAM keyRights(DWORD permissions)
{
    REGSAM r = permissions & KEY_ALL_ACCESS;
    if (permissions & GENERIC_ALL) r |= KEY_ALL_ACCESS;
    if (permissions & GENERIC_WRITE) r |= KEY_WRITE;
    if (permissions & GENERIC_READ) r |= KEY_READ;
    return r;
}

// "MACHINE\path" and its kin: the root and the path below it.
bool parseObjectName(LPCSTR name, HKEY* root, std::u16string* path)
{
    if (!name) return false;
    static const std::pair<const char*, HKEY> roots[] = {{"MACHINE", HKEY_LOCAL_MACHINE},
                                                         {"USERS", HKEY_USERS},
                                                         {"CURRENT_USER", HKEY_CURRENT_USER},
                                                         {"CLASSES_ROOT", HKEY_CLASSES_ROOT}};
    std::string_view s(name);
    // Without a backslash the whole name is the root and the path is empty. "machine\Software\X"
    // gives HKEY_LOCAL_MACHINE and "Software\X", as the root is compared without case.
    const size_t slash = s.find('\\');
    const std::string head(s.substr(0, slash));
    for (const auto& [text, key] : roots)
        if (strcasecmp(head.c_str(), text) == 0) {
            *root = key;
            *path = plat::reg::narrowToWide(slash == std::string_view::npos ? "" : name + slash + 1);
            return true;
        }
    return false;
}

}   // namespace

namespace plat {

// Looked up on every call; trusteeOf and LookupAccountSidA both rely on it, so a name obtained
// from the latter resolves back to the same group.
std::string worldGroupName() { return getEnv("POSSUITE_USERS_GROUP", "users"); }

}   // namespace plat

BOOL GetVersionExA(OSVERSIONINFOA* info)
{
    // A larger structure is accepted as well; just the fields of OSVERSIONINFOA are filled in.
    if (!info || info->dwOSVersionInfoSize < sizeof(OSVERSIONINFOA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // What a program that states no compatibility is told.
    info->dwMajorVersion = 6;
    info->dwMinorVersion = 2;
    info->dwBuildNumber = 9200;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    info->szCSDVersion[0] = 0;
    return TRUE;
}

BOOL AllocateAndInitializeSid(const SID_IDENTIFIER_AUTHORITY* authority, BYTE count, DWORD s0, DWORD s1,
                              DWORD s2, DWORD s3, DWORD s4, DWORD s5, DWORD s6, DWORD s7, PSID* sid)
{
    if (!authority || !sid || count == 0 || count > 8) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Only the first count values enter the SID; the rest are ignored.
    const DWORD all[8] = {s0, s1, s2, s3, s4, s5, s6, s7};
    *sid = new SID{*authority, std::vector<DWORD>(all, all + count)};
    return TRUE;
}

// The counterpart of AllocateAndInitializeSid. LocalFree does not know these pointers and would
// hand them back unreleased.
void* FreeSid(PSID sid)
{
    delete sid;
    return nullptr;
}

BOOL LookupAccountSidA(LPCSTR, PSID sid, LPSTR name, LPDWORD nameSize, LPSTR domain, LPDWORD domainSize,
                       PSID_NAME_USE use)
{
    if (!nameSize || !domainSize) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!isWorld(sid)) {
        SetLastError(ERROR_NONE_MAPPED);
        return FALSE;
    }
    const std::string group = plat::worldGroupName();
    const DWORD needed = static_cast<DWORD>(group.size() + 1);
    // Both buffers are checked before either is written, and both sizes are set on failure, so one
    // retry is enough. For "users" the size asked for is 6, with the terminator, and the one
    // reported on success is 5. The domain is an empty string and needs 1.
    if (!name || *nameSize < needed || !domain || *domainSize < 1) {
        *nameSize = needed;
        *domainSize = 1;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(name, group.c_str(), needed);
    *nameSize = needed - 1;
    domain[0] = 0;
    *domainSize = 0;
    if (use) *use = SidTypeWellKnownGroup;
    return TRUE;
}

void BuildExplicitAccessWithNameA(PEXPLICIT_ACCESS_A entry, LPSTR trusteeName, DWORD permissions,
                                  ACCESS_MODE mode, DWORD inheritance)
{
    if (!entry) return;
    entry->grfAccessPermissions = permissions;
    entry->grfAccessMode = mode;
    entry->grfInheritance = inheritance;
    // Only the pointer is stored, so trusteeName must outlive the entry's use in SetEntriesInAclA.
    // The unknown type makes trusteeOf look the name up.
    entry->Trustee = TRUSTEE_A{nullptr, 0, TRUSTEE_IS_NAME, TRUSTEE_IS_UNKNOWN, trusteeName};
}

// Works on a copy of oldAcl, entry by entry, so later entries see the effect of earlier ones. A
// bad entry ends the call with oldAcl and *newAcl untouched.
DWORD SetEntriesInAclA(ULONG count, PEXPLICIT_ACCESS_A entries, PACL oldAcl, PACL* newAcl)
{
    if (!newAcl || (count && !entries)) return ERROR_INVALID_PARAMETER;
    ACL result;
    if (oldAcl) result = *oldAcl;
    for (ULONG i = 0; i < count; ++i) {
        const EXPLICIT_ACCESS_A& e = entries[i];
        plat::RegGrant grant;
        if (DWORD st = trusteeOf(e.Trustee, &grant)) return st;
        grant.rights = keyRights(e.grfAccessPermissions);
        // A grant list can only allow, so there is no way to record a denial.
        if (e.grfAccessMode == DENY_ACCESS || e.grfAccessMode == NOT_USED_ACCESS)
            return ERROR_INVALID_PARAMETER;
        // Entries that grant must be inheritable by sub-keys; for a revocation the flag does not
        // matter.
        if (e.grfAccessMode != REVOKE_ACCESS && !(e.grfInheritance & CONTAINER_INHERIT_ACE))
            return ERROR_INVALID_PARAMETER;
        auto same = [&](const plat::RegGrant& g) { return g.kind == grant.kind && g.name == grant.name; };
        auto& list = result.grants;
        auto it = std::find_if(list.begin(), list.end(), same);
        if (e.grfAccessMode == REVOKE_ACCESS) {
            std::erase_if(list, same);
        } else if (it == list.end()) {
            // A trustee not listed yet gets an entry only if some right is left after the mapping.
            if (grant.rights) list.push_back(grant);
        } else if (e.grfAccessMode == GRANT_ACCESS) {
            // GRANT_ACCESS adds to what the trustee has: KEY_READ followed by KEY_WRITE leaves
            // both. The branch below replaces the rights instead.
            it->rights |= grant.rights;
        } else {
            it->rights = grant.rights;
        }
    }
    *newAcl = handOut(new ACL(std::move(result)));
    return ERROR_SUCCESS;
}

DWORD GetNamedSecurityInfoA(LPCSTR objectName, SE_OBJECT_TYPE type, SECURITY_INFORMATION info, PSID* owner,
                            PSID* group, PACL* dacl, PACL* sacl, PSECURITY_DESCRIPTOR* descriptor)
{
    HKEY root = nullptr;
    std::u16string path;
    // Exactly the DACL may be asked for, with no other flag. The descriptor pointer is required
    // because it owns the ACL that *dacl will point into; without it the caller could not free
    // anything.
    if (type != SE_REGISTRY_KEY || info != DACL_SECURITY_INFORMATION || !descriptor ||
        !parseObjectName(objectName, &root, &path))
        return ERROR_INVALID_PARAMETER;
    HKEY key = nullptr;
    if (LSTATUS st = RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key)) return static_cast<DWORD>(st);
    auto* sd = new SECURITY_DESCRIPTOR;
    LSTATUS st = RegGetKeySecurity(key, &sd->security);
    RegCloseKey(key);
    if (st != ERROR_SUCCESS) {
        delete sd;
        return static_cast<DWORD>(st);
    }
    sd->dacl.grants = sd->security.grants;
    *descriptor = handOut(sd);
    // Owner, group and SACL are not supplied; their pointers are cleared so that the caller does
    // not read stale values.
    if (owner) *owner = nullptr;
    if (group) *group = nullptr;
    if (sacl) *sacl = nullptr;
    if (dacl) *dacl = &sd->dacl;
    return ERROR_SUCCESS;
}

DWORD SetNamedSecurityInfoA(LPSTR objectName, SE_OBJECT_TYPE type, SECURITY_INFORMATION info, PSID owner,
                            PSID group, PACL dacl, PACL sacl)
{
    HKEY root = nullptr;
    std::u16string path;
    // A null DACL is refused here, not taken as access for everyone.
    if (type != SE_REGISTRY_KEY || info != DACL_SECURITY_INFORMATION || owner || group || sacl || !dacl ||
        !parseObjectName(objectName, &root, &path))
        return ERROR_INVALID_PARAMETER;
    HKEY key = nullptr;
    if (LSTATUS st = RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | KEY_WRITE_DAC, &key))
        return static_cast<DWORD>(st);
    // Read first and then written back, so that what the key's security holds beside its grants,
    // such as the owner, is kept. The grants are replaced as a whole, not merged.
    plat::RegKeySecurity security;
    LSTATUS st = RegGetKeySecurity(key, &security);
    if (st == ERROR_SUCCESS) {
        security.grants = dacl->grants;
        st = RegSetKeySecurity(key, security);
    }
    RegCloseKey(key);
    return static_cast<DWORD>(st);
}

HLOCAL LocalFree(HLOCAL memory)
{
    if (!memory) return nullptr;
    std::function<void()> release;
    {
        std::lock_guard<std::mutex> g(g_blocksMutex);
        auto it = g_blocks.find(memory);
        // As in Win32, a non-null return means failure: the pointer was not handed out here or has
        // already been freed.
        if (it == g_blocks.end()) return memory;
        release = std::move(it->second);
        g_blocks.erase(it);
    }
    // Run after the lock is dropped, with the entry already erased, so two calls with the same
    // pointer cannot both delete it.
    release();
    return nullptr;
}
