// Privileges and the machine's restart. A process token holds one privilege here,
// "SeShutdownPrivilege", which an administrator (plat::isAdministrator(), or the owner of the
// machine root) may enable. ExitWindowsEx with that privilege enabled records the request in the
// event log (source "USER32", event 1074, naming the program and the kind of request); the
// computer itself never restarts.
#pragma once

#include "platform/base/Types.h"

struct LUID {
    DWORD LowPart;
    LONG HighPart;
};
struct LUID_AND_ATTRIBUTES {
    LUID Luid;
    DWORD Attributes;
};
struct TOKEN_PRIVILEGES {
    DWORD PrivilegeCount;
    LUID_AND_ATTRIBUTES Privileges[1];
};

constexpr DWORD TOKEN_ADJUST_PRIVILEGES = 0x0020;
constexpr DWORD TOKEN_QUERY = 0x0008;
constexpr DWORD SE_PRIVILEGE_ENABLED = 0x2;
constexpr const char16_t* SE_SHUTDOWN_NAME = u"SeShutdownPrivilege";
constexpr DWORD ERROR_NOT_ALL_ASSIGNED = 1300;
constexpr DWORD ERROR_NO_SUCH_PRIVILEGE = 1313;

constexpr UINT EWX_LOGOFF = 0x0;
constexpr UINT EWX_SHUTDOWN = 0x1;
constexpr UINT EWX_REBOOT = 0x2;
constexpr UINT EWX_FORCE = 0x4;
constexpr UINT EWX_POWEROFF = 0x8;

HANDLE GetCurrentProcess();
BOOL OpenProcessToken(HANDLE process, DWORD access, HANDLE* token);
BOOL LookupPrivilegeValueW(LPCWSTR system, LPCWSTR name, LUID* luid);
// Enabling a privilege the user does not hold succeeds with last error ERROR_NOT_ALL_ASSIGNED, as
// the system answers.
BOOL AdjustTokenPrivileges(HANDLE token, BOOL disableAll, TOKEN_PRIVILEGES* state, DWORD length,
                           TOKEN_PRIVILEGES* previous, DWORD* returnLength);
// ERROR_PRIVILEGE_NOT_HELD unless the shutdown privilege is enabled (logging off needs none).
BOOL ExitWindowsEx(UINT flags, DWORD reason);
