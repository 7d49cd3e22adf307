// Grants the machine's users group read and write on a key of HKEY_LOCAL_MACHINE (and, on
// request, on each of its direct sub-keys), so that programs of ordinary users can keep their
// settings there.
//
// Only keys below SOFTWARE\OLEforRetail\ and SOFTWARE\TALVO\ (or their WOW6432Node forms) are
// opened up; any other path is answered with ERROR_ACCESS_DENIED and nothing is created. The grant
// is the registry's KEY_WRITE (values and sub-keys; not delete, rights or owner), inherited by
// everything below the key, to the group the world SID names.
#pragma once

#include "platform/base/Types.h"

#include <string>

namespace regacl {

class CSetSecurity {
public:
    virtual ~CSetSecurity() = default;

    // Creates the key when missing and grants on it. 0 or the failing call's system error code.
    virtual DWORD SetKeySecurity(const std::string& path);
    // The key and each of its direct sub-keys. A key that does not exist: 0, nothing created.
    // Otherwise the first failure's code (the key's own grant, then its sub-keys in order), 0 only
    // when every grant succeeded.
    DWORD SetKeyTreeSecurity(const std::string& path);

    // Whether the path lies below one of the keys that may be opened up.
    static bool MayOpenUp(const std::string& path);
};

}   // namespace regacl
