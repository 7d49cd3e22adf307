// The security calls of the registry: a key's access list read and written by object name, world
// SIDs, explicit access entries, and the system version a caller checks before using them. They sit
// over RegGetKeySecurity/RegSetKeySecurity and speak the registry's own rights model (an owner and
// grants to users or groups, each reaching the key and everything below it).
//
// - Object names: "MACHINE\<path>" (HKLM), "USERS\<path>", "CURRENT_USER\<path>",
//   "CLASSES_ROOT\<path>"; the path is read in the process's default view. Other object types than
//   SE_REGISTRY_KEY and other information than DACL_SECURITY_INFORMATION: ERROR_INVALID_PARAMETER.
// - The world SID (S-1-1-0) names the group of the machine's users: POSSUITE_USERS_GROUP, "users"
//   when unset. LookupAccountSidA answers that name with an empty domain.
// - A trustee name is the world group's name (a group), a user of the system, or a group of the
//   system; another name gives ERROR_NONE_MAPPED. TRUSTEE_IS_USER / TRUSTEE_IS_GROUP decide
//   without looking.
// - Rights: GENERIC_ALL → KEY_ALL_ACCESS, GENERIC_WRITE → KEY_WRITE, GENERIC_READ → KEY_READ, key
//   rights as they are. GRANT_ACCESS adds to the trustee's grant, SET_ACCESS replaces it,
//   REVOKE_ACCESS removes it; DENY_ACCESS is not kept by the registry (ERROR_INVALID_PARAMETER). A
//   grant always reaches the keys below, so an entry without CONTAINER_INHERIT_ACE is refused
//   (ERROR_INVALID_PARAMETER).
// - SetNamedSecurityInfoA replaces the key's grants and keeps its owner; it needs an administrator
//   or the key's owner (ERROR_ACCESS_DENIED). A null list (which would open the key to everyone) is
//   refused (ERROR_INVALID_PARAMETER).
// - What GetNamedSecurityInfoA and SetEntriesInAclA return is freed with LocalFree; the access list
//   GetNamedSecurityInfoA returns lives inside its descriptor. A SID is freed with FreeSid.
#pragma once

#include "platform/base/File.h"
#include "platform/base/Types.h"

#include <string>

struct SECURITY_DESCRIPTOR;
struct ACL;
struct SID;
using PSECURITY_DESCRIPTOR = SECURITY_DESCRIPTOR*;
using PACL = ACL*;
using PSID = SID*;
using HLOCAL = void*;
using SECURITY_INFORMATION = DWORD;

struct SID_IDENTIFIER_AUTHORITY {
    BYTE Value[6];
};
#define SECURITY_WORLD_SID_AUTHORITY                                                                         \
    {                                                                                                        \
        {                                                                                                    \
            0, 0, 0, 0, 0, 1                                                                                 \
        }                                                                                                    \
    }
constexpr DWORD SECURITY_WORLD_RID = 0;

constexpr SECURITY_INFORMATION OWNER_SECURITY_INFORMATION = 0x1;
constexpr SECURITY_INFORMATION GROUP_SECURITY_INFORMATION = 0x2;
constexpr SECURITY_INFORMATION DACL_SECURITY_INFORMATION = 0x4;
constexpr SECURITY_INFORMATION SACL_SECURITY_INFORMATION = 0x8;

constexpr DWORD GENERIC_ALL = 0x10000000u;   // GENERIC_READ and GENERIC_WRITE: platform/base/File.h

enum SE_OBJECT_TYPE { SE_UNKNOWN_OBJECT_TYPE = 0, SE_FILE_OBJECT = 1, SE_SERVICE = 2, SE_REGISTRY_KEY = 4 };
enum ACCESS_MODE {
    NOT_USED_ACCESS = 0,
    GRANT_ACCESS = 1,
    SET_ACCESS = 2,
    DENY_ACCESS = 3,
    REVOKE_ACCESS = 4
};
enum TRUSTEE_FORM { TRUSTEE_IS_SID = 0, TRUSTEE_IS_NAME = 1 };
enum TRUSTEE_TYPE {
    TRUSTEE_IS_UNKNOWN = 0,
    TRUSTEE_IS_USER = 1,
    TRUSTEE_IS_GROUP = 2,
    TRUSTEE_IS_WELL_KNOWN_GROUP = 5
};
enum SID_NAME_USE { SidTypeUser = 1, SidTypeGroup = 2, SidTypeWellKnownGroup = 5 };
using PSID_NAME_USE = SID_NAME_USE*;

constexpr DWORD NO_INHERITANCE = 0x0;
constexpr DWORD OBJECT_INHERIT_ACE = 0x1;
constexpr DWORD CONTAINER_INHERIT_ACE = 0x2;
constexpr DWORD SUB_CONTAINERS_AND_OBJECTS_INHERIT = 0x3;

constexpr DWORD ERROR_NONE_MAPPED = 1332;

struct TRUSTEE_A {
    void* pMultipleTrustee;
    int MultipleTrusteeOperation;
    TRUSTEE_FORM TrusteeForm;
    TRUSTEE_TYPE TrusteeType;
    LPSTR ptstrName;
};
struct EXPLICIT_ACCESS_A {
    DWORD grfAccessPermissions;
    ACCESS_MODE grfAccessMode;
    DWORD grfInheritance;
    TRUSTEE_A Trustee;
};
using PEXPLICIT_ACCESS_A = EXPLICIT_ACCESS_A*;

// The system version: this machine is of the NT family.
constexpr DWORD VER_PLATFORM_WIN32_NT = 2;
struct OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize;   // the caller sets sizeof(OSVERSIONINFOA)
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    char szCSDVersion[128];
};
// FALSE with ERROR_INVALID_PARAMETER when the size is not set.
BOOL GetVersionExA(OSVERSIONINFOA* info);

BOOL AllocateAndInitializeSid(const SID_IDENTIFIER_AUTHORITY* authority, BYTE subAuthorityCount, DWORD s0,
                              DWORD s1, DWORD s2, DWORD s3, DWORD s4, DWORD s5, DWORD s6, DWORD s7,
                              PSID* sid);
void* FreeSid(PSID sid);
// Sizes in characters; too small: FALSE, ERROR_INSUFFICIENT_BUFFER and the sizes needed (with the
// NUL). Only the world SID is known (ERROR_NONE_MAPPED otherwise).
BOOL LookupAccountSidA(LPCSTR systemName, PSID sid, LPSTR name, LPDWORD nameSize, LPSTR domain,
                       LPDWORD domainSize, PSID_NAME_USE use);

void BuildExplicitAccessWithNameA(PEXPLICIT_ACCESS_A entry, LPSTR trusteeName, DWORD permissions,
                                  ACCESS_MODE mode, DWORD inheritance);
// The old list may be null (none). The new one is freed with LocalFree.
DWORD SetEntriesInAclA(ULONG count, PEXPLICIT_ACCESS_A entries, PACL oldAcl, PACL* newAcl);

DWORD GetNamedSecurityInfoA(LPCSTR objectName, SE_OBJECT_TYPE type, SECURITY_INFORMATION info, PSID* owner,
                            PSID* group, PACL* dacl, PACL* sacl, PSECURITY_DESCRIPTOR* descriptor);
DWORD SetNamedSecurityInfoA(LPSTR objectName, SE_OBJECT_TYPE type, SECURITY_INFORMATION info, PSID owner,
                            PSID group, PACL dacl, PACL sacl);

// Frees what the security calls returned: null when freed, the pointer itself when not known.
HLOCAL LocalFree(HLOCAL memory);

namespace plat {

// The group the world SID names (POSSUITE_USERS_GROUP, default "users").
std::string worldGroupName();

}   // namespace plat
