// Why a service object cannot use a logical device's settings, as the call's failure reason
// (platform/base/Trace.h, what oposctl prints beside the codes): the key and the value it names,
// so that whoever set the device up reads what to add or change and where.
#pragma once

#include "posshared/COposRegistry.h"

#include "platform/base/Trace.h"

#include <string>

namespace posshared {

enum class ValueKind { Number, Text };

// keyName and subKey as COposRegistry::OpenKey took them.
inline void traceMissingKey(const char* keyName, const std::string& subKey)
{
    std::string path;
    COposRegistry::MakeKeyPath(keyName, subKey.c_str(), path, 0);
    plat::traceFailure(
        "the registry key HKEY_LOCAL_MACHINE\\%s cannot be opened: the logical device is not set up",
        path.c_str());
}

// A value the device needs is not in the open key, or not of its kind.
inline void traceMissingValue(const COposRegistry& key, const char* value, ValueKind kind)
{
    plat::traceFailure("the registry key HKEY_LOCAL_MACHINE\\%s has no %s value \"%s\"",
                       key.fullPath().c_str(), kind == ValueKind::Number ? "number (DWORD)" : "text", value);
}

// A value is there but cannot be used; why says what is wrong with it.
inline void traceWrongValue(const COposRegistry& key, const char* value, const std::string& why)
{
    plat::traceFailure("the value \"%s\" of the registry key HKEY_LOCAL_MACHINE\\%s %s", value,
                       key.fullPath().c_str(), why.c_str());
}

}   // namespace posshared
