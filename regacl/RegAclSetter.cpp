// RegAclSetter.so: opens a key of the machine (and on request its direct sub-keys) to the machine's
// users group for reading and writing. Called by set-up programs from outside the suite.
#include "platform/registry/Security.h"
#include "regacl/SetSecurity.h"

#include <string>

// 0 on success, else the system error code of the first grant that failed. The path is relative to
// HKEY_LOCAL_MACHINE, without a leading backslash.
extern "C" __attribute__((visibility("default"))) LONG SetRegKeySecurity(const char* keyPath,
                                                                         BOOL withSubKeys)
{
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionExA(&version) || version.dwPlatformId != VER_PLATFORM_WIN32_NT) return 0;
    if (!keyPath) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    regacl::CSetSecurity security;
    const std::string path(keyPath);
    return static_cast<LONG>(withSubKeys ? security.SetKeyTreeSecurity(path) : security.SetKeySecurity(path));
}
