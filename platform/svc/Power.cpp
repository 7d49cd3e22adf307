/*
 * Answers the Windows calls a program makes to restart the machine, and turns the request into an
 * event log entry. The calls are meant to run in order: open a token, look up the privilege's
 * LUID, enable it with AdjustTokenPrivileges, then call ExitWindowsEx. They share one process-wide
 * flag, which the adjustment sets and ExitWindowsEx reads.
 */
#include "platform/svc/Power.h"

#include "platform/base/KernelObject.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/svc/Service.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr DWORD kShutdownLuid = 19;   // the privilege's number on this machine

// A process token: whether the shutdown privilege may be and is enabled.
class TokenObject final : public plat::KernelObject {
public:
    plat::AcquireResult tryAcquire() override { return plat::AcquireResult::NotSignalled; }
    bool isSignalled() override { return false; }
};

// Held for the process and not in the token: every TokenObject acts on this one flag, and closing
// a token leaves it as it was.
std::atomic<bool> g_shutdownEnabled{false};

bool holdsShutdownPrivilege()
{
    if (plat::isAdministrator()) return true;
    struct stat st;
    // The owner of the machine root counts as administrator; when stat fails the answer is no, and
    // st is not read.
    return ::stat(plat::machineRoot().c_str(), &st) == 0 && st.st_uid == ::geteuid();
}

}   // namespace

// The value -1 is a marker to compare with, as OpenProcessToken does; no object lies behind it.
HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)); }

BOOL OpenProcessToken(HANDLE process, DWORD, HANDLE* token)
{
    if (process != GetCurrentProcess() || !token) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *token = new TokenObject();
    return TRUE;
}

BOOL LookupPrivilegeValueW(LPCWSTR, LPCWSTR name, LUID* luid)
{
    if (!name || !luid) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!plat::equalsNoCase(std::u16string_view(name), std::u16string_view(SE_SHUTDOWN_NAME))) {
        SetLastError(ERROR_NO_SUCH_PRIVILEGE);
        return FALSE;
    }
    *luid = LUID{kShutdownLuid, 0};
    return TRUE;
}

BOOL AdjustTokenPrivileges(HANDLE token, BOOL disableAll, TOKEN_PRIVILEGES* state, DWORD, TOKEN_PRIVILEGES*,
                           DWORD*)
{
    if (!dynamic_cast<TokenObject*>(token) || (!disableAll && !state)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (disableAll) {
        g_shutdownEnabled = false;
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }
    bool allAssigned = true;
    // Privileges is declared with one element, so the loop stops after index 0 whatever
    // PrivilegeCount says.
    for (DWORD i = 0; i < state->PrivilegeCount && i < 1; ++i) {
        const auto& p = state->Privileges[i];
        if (p.Luid.LowPart != kShutdownLuid || p.Luid.HighPart != 0) {
            allAssigned = false;
            continue;
        }
        const bool enable = (p.Attributes & SE_PRIVILEGE_ENABLED) != 0;
        if (enable && !holdsShutdownPrivilege()) {
            allAssigned = false;
            continue;
        }
        g_shutdownEnabled = enable;
    }
    // TRUE is returned in both cases, so a caller learns from GetLastError whether the privilege
    // was assigned.
    SetLastError(allAssigned ? ERROR_SUCCESS : ERROR_NOT_ALL_ASSIGNED);
    return TRUE;
}

BOOL ExitWindowsEx(UINT flags, DWORD reason)
{
    // EWX_FORCE is masked out, as it changes the wording but not the kind: flags 0x6 give kind
    // 0x2, "restart" and ", forced". Flags 0 and 0x4 are a log off and pass without the privilege.
    const UINT kind = flags & (EWX_SHUTDOWN | EWX_REBOOT | EWX_POWEROFF);
    if (kind != 0 && !g_shutdownEnabled) {
        SetLastError(ERROR_PRIVILEGE_NOT_HELD);
        return FALSE;
    }
    const char* what = kind == 0 ? "log off"
        : (kind & EWX_REBOOT)    ? "restart"
        : (kind & EWX_POWEROFF)  ? "power off"
                                 : "shut down";
    const std::u16string text = plat::toUtf16(plat::format(
        "The process %s has asked to %s the computer on behalf of user %s%s (reason 0x%08x).",
        plat::modulePath(nullptr).c_str(), what, plat::userName().c_str(), (flags & EWX_FORCE) ? ", forced" : "",
        static_cast<unsigned>(reason)));
    HANDLE source = RegisterEventSourceW(nullptr, u"USER32");
    if (!source) return FALSE;
    LPCWSTR texts[] = {text.c_str()};
    const BOOL ok = ReportEventW(source, EVENTLOG_INFORMATION_TYPE, 0, 1074, nullptr, 1, 0, texts, nullptr);
    DeregisterEventSource(source);
    return ok;
}
