// Static helpers that every service object shares: administrator and system checks, names of OPOS
// result codes, INI and registry text parsing, access to files for the service group, and the
// highest serial and parallel port numbers of the machine.
#pragma once

#include "platform/base/Types.h"

#include <string>
#include <vector>

namespace posshared {

// The narrow version record of the system's version query (148 bytes).
struct OposOsVersion {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    char szCSDVersion[128];
};
static_assert(sizeof(OposOsVersion) == 148);
constexpr DWORD kPlatformNt = 2;

// Value kinds of an INI value for the registry.
enum OposValueType { kValueInt = 0, kValueDword = 1, kValueHex = 2, kValueString = 3 };

class COposMisc {
public:
    virtual ~COposMisc() = default;

    // 1 for the effective root user or a member of the administrators' group, else 0.
    static int IsAdministrator();
    static BOOL GetOSVersion(OposOsVersion* version);
    static std::string GetResultCodeName(LONG code);
    static void StripComment(std::string& text);
    static int ParseTypedValue(const std::string& text, std::string& value);
    static std::string BytesToHexText(const std::vector<BYTE>& bytes);
    // Grants read and write to the configured service group (POSSUITE_SERVICE_GROUP), never to
    // everyone. 1 when done or nothing to do, 0 on failure.
    static int SetEveryoneAccess(const std::string& path);
    // Pattern: folder and a file pattern (wildcards * and ?); mode 1 the matching entries, 2 also
    // the files inside matching folders, 3 whole trees, 4 matching files only.
    static int SetEveryoneAccessToFiles(const std::string& pattern, int mode);
    static int GetMaxComPortNumber();
    static int GetMaxLptPortNumber();
    // "C:\folder\sub": the drive C stands for the machine's own drive; no other drive exists.
    static int IsValidFolderPath(const std::string& text);
};

}   // namespace posshared
