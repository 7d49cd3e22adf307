// The application information as pages and the host see it (broker interface type 5): the values
// of "AppInfo.ini" beside the program, read anew on every call, and the program's work folders.
#pragma once

#include "platform/base/Types.h"

#include <string>

class IAppInfo {
public:
    virtual ~IAppInfo() = default;
    virtual std::u16string GetUtilityName() = 0;
    virtual std::u16string GetUtilityVersion() = 0;
    virtual std::u16string GetModelName() = 0;
    virtual std::u16string GetAutoSaveTLGFile() = 0;
    // 0 program folder (ending in a separator), 1 common work folder, 2 temporary folder, 3 per-user
    // work folder (empty until the host has prepared them); null for any other type.
    virtual const char16_t* GetPath(int type) = 0;
    // Any value of "AppInfo.ini"; false only for a null argument or a size of 0 (in characters).
    virtual bool ReadString(const char16_t* section, const char16_t* key, char16_t* buffer, DWORD size) = 0;
};

namespace appinfo {
constexpr int kProgramFolder = 0;
constexpr int kCommonWorkFolder = 1;
constexpr int kTempFolder = 2;
constexpr int kUserWorkFolder = 3;
}   // namespace appinfo
