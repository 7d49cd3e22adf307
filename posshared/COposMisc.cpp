/*
 * Stateless helpers for the service objects: they name result codes, take setting texts apart,
 * open files to a shared group, look up the highest port numbers in the registry and check folder
 * paths. Setting text has two steps that fit together, one cutting off a trailing comment and the
 * other splitting what remains into a type and a value. The file helpers work on real Linux modes
 * and groups, and the pattern form applies the single-path form to each match. Failures come back
 * as 0 or FALSE, so a port number of 0 can mean either no port or an unreadable key.
 */
#include "posshared/COposMisc.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posshared/COposRegistry.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fnmatch.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace posshared {

using namespace plat::opos;

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Text made only of blanks gives an empty string: b runs up to e, and the second loop then has
// nothing to do.
std::string trimmed(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// The decimal number at the start of text (0 when none).
int leadingNumber(const char* text) { return static_cast<int>(std::strtol(text, nullptr, 10)); }

// Walks the string values of a key, handing each to take(); stops at the first that cannot be read.
template <typename Fn> bool forEachStringValue(COposRegistry& reg, Fn take)
{
    // False means only that the longest name length could not be read; a key without values ends
    // the loop at once and still gives true.
    DWORD longest = 0;
    if (reg.GetMaxValueNameLength(&longest) != 0) return false;
    for (DWORD i = 0;; ++i) {
        std::string name, text;
        if (reg.EnumValue(i, name, longest) != 0 || reg.QueryString(name.c_str(), text) != 0) break;
        take(text);
    }
    return true;
}

}   // namespace

int COposMisc::IsAdministrator() { return plat::isAdministrator() ? 1 : 0; }

BOOL COposMisc::GetOSVersion(OposOsVersion* version)
{
    if (!version) return FALSE;
    // Clears the fields that are not set below, so the caller never reads leftovers from its own
    // memory.
    std::memset(version, 0, sizeof *version);
    version->dwOSVersionInfoSize = sizeof *version;
    // The system the service objects were written for, in its newest form.
    version->dwMajorVersion = 10;
    version->dwMinorVersion = 0;
    version->dwBuildNumber = 19045;
    version->dwPlatformId = kPlatformNt;
    return TRUE;
}

std::string COposMisc::GetResultCodeName(LONG code)
{
    struct Named {
        LONG code;
        const char* name;
    };
    static constexpr Named kNames[] = {
        {OPOS_SUCCESS, "OPOS_SUCCESS"},         {OPOS_E_CLOSED, "OPOS_E_CLOSED"},
        {OPOS_E_CLAIMED, "OPOS_E_CLAIMED"},     {OPOS_E_NOTCLAIMED, "OPOS_E_NOTCLAIMED"},
        {OPOS_E_NOSERVICE, "OPOS_E_NOSERVICE"}, {OPOS_E_DISABLED, "OPOS_E_DISABLED"},
        {OPOS_E_ILLEGAL, "OPOS_E_ILLEGAL"},     {OPOS_E_NOHARDWARE, "OPOS_E_NOHARDWARE"},
        {OPOS_E_OFFLINE, "OPOS_E_OFFLINE"},     {OPOS_E_NOEXIST, "OPOS_E_NOEXIST"},
        {OPOS_E_EXISTS, "OPOS_E_EXISTS"},       {OPOS_E_FAILURE, "OPOS_E_FAILURE"},
        {OPOS_E_TIMEOUT, "OPOS_E_TIMEOUT"},     {OPOS_E_BUSY, "OPOS_E_BUSY"},
        {OPOS_E_EXTENDED, "OPOS_E_EXTENDED"},
    };
    for (const Named& n : kNames)
        if (n.code == code) return n.name;
    // The cast to DWORD keeps the hex part at eight digits for negative codes where long has 64
    // bits: -1 gives "-1 (0xffffffff)".
    return plat::format("%ld (0x%.8lx)", static_cast<long>(code),
                        static_cast<unsigned long>(static_cast<DWORD>(code)));
}

// Cuts at the first semicolon that is not inside the first pair of quotes, then trims. For "a;b" ;
// note, with the quotes in the text, the count is 1 at the first semicolon, which stays, and 2 at
// the second, which cuts, leaving "a;b" still quoted.
void COposMisc::StripComment(std::string& text)
{
    if (text.empty()) return;
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return;
    int quotes = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A third quote ends the search, so semicolons after it stay in the text.
        if (text[i] == '"' && ++quotes == 3) break;
        if (text[i] == ';' && quotes != 1) {
            text.erase(i);
            break;
        }
    }
    text = trimmed(text);
}

// The type comes from the prefix alone and the rest is not checked against it: "hex: 1F" gives
// kValueHex with "1F", and "int:abc" gives kValueInt with "abc". Without a colon, only a non-empty
// run of digits is an integer, so "-5" is a string.
int COposMisc::ParseTypedValue(const std::string& text, std::string& value)
{
    // Quotes force a string, even around digits or a known prefix.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        value = text.substr(1, text.size() - 2);
        return kValueString;
    }
    size_t colon = text.find(':');
    if (colon == std::string::npos) {
        value = text;
        bool digits = !text.empty() &&
            std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
        return digits ? kValueInt : kValueString;
    }
    const std::string prefix = plat::toLower(trimmed(text.substr(0, colon)));
    const std::string rest = trimmed(text.substr(colon + 1));
    static const struct {
        const char* name;
        int type;
    } kPrefixes[] = {
        {"int", kValueInt}, {"dword", kValueDword}, {"hex", kValueHex}, {"string", kValueString}};
    for (const auto& p : kPrefixes) {
        if (prefix == p.name) {
            value = rest;
            return p.type;
        }
    }
    // An unknown prefix belongs to the value: "COM1:9600" comes back whole.
    value = text;
    return kValueString;
}

std::string COposMisc::BytesToHexText(const std::vector<BYTE>& bytes)
{
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i) out += ',';
        out += plat::format("%02x", bytes[i]);
    }
    return out;
}

int COposMisc::SetEveryoneAccess(const std::string& path)
{
    struct stat st {};
    // Links are refused because chown and chmod would change their target instead.
    if (path.empty() || lstat(path.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return 0;
    const std::string groupName = plat::getEnv("POSSUITE_SERVICE_GROUP");
    if (groupName.empty()) return 1;   // no group to share with: the owner's rights are all that is needed
    struct group gr {};
    struct group* found = nullptr;
    char buffer[8192];
    if (getgrnam_r(groupName.c_str(), &gr, buffer, sizeof buffer, &found) != 0 || !found) return 0;
    // A uid of -1 leaves the owner as it is; only the group changes.
    if (st.st_gid != found->gr_gid && chown(path.c_str(), static_cast<uid_t>(-1), found->gr_gid) != 0)
        return 0;
    // A file of mode 0644 becomes 0664, and a folder of 0755 becomes 02775.
    mode_t mode = (st.st_mode & 07777) | S_IRGRP | S_IWGRP;
    if (S_ISDIR(st.st_mode)) mode |= S_IXGRP | S_ISGID;   // files made inside later keep the group
    mode &= ~static_cast<mode_t>(S_IWOTH);
    return chmod(path.c_str(), mode) == 0 ? 1 : 0;
}

// Mode 1 treats the matches alone, 2 also the files directly inside matching folders, 3 the whole
// tree below them, and 4 files but no folders. The caller's pattern filters the top level only,
// since the calls below use "*.*". The result is 0 just for a mode out of range; an entry that
// fails does not show in it.
int COposMisc::SetEveryoneAccessToFiles(const std::string& pattern, int mode)
{
    if (mode < 1 || mode > 4) return 0;
    size_t cut = pattern.find_last_of("/\\");
    const std::string folder = cut == std::string::npos ? std::string() : pattern.substr(0, cut + 1);
    const std::string filePattern = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
    const std::string dir = folder.empty() ? std::string(".") : folder;
    for (const std::string& entry : plat::listDirectory(dir)) {
        // To fnmatch "*.*" demands a dot, so it is widened to "*" to take in names without one.
        if (fnmatch(filePattern == "*.*" ? "*" : filePattern.c_str(), entry.c_str(), 0) != 0) continue;
        const std::string full = plat::joinPath(dir, entry);
        struct stat st {};
        // Skipping links also keeps the recursion from following one out of the tree or round in a
        // loop.
        if (lstat(full.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) continue;
        const bool isFolder = S_ISDIR(st.st_mode);
        if (mode == 4 && isFolder) continue;
        SetEveryoneAccess(full);
        if (isFolder && mode == 2)
            SetEveryoneAccessToFiles(full + "/*.*", 4);
        else if (isFolder && mode == 3)
            SetEveryoneAccessToFiles(full + "/*.*", 3);
    }
    return 1;
}

int COposMisc::GetMaxComPortNumber()
{
    COposRegistry reg;
    if (reg.OpenKey("Hardware\\DeviceMap\\SerialComm", nullptr, 0) != 0) return 0;
    int best = 0;
    if (!forEachStringValue(reg, [&](const std::string& text) {
            // Numbers are compared, not texts, so COM12 beats COM3.
            if (text.compare(0, 3, "COM") == 0) best = std::max(best, leadingNumber(text.c_str() + 3));
        }))
        return 0;
    return best;
}

int COposMisc::GetMaxLptPortNumber()
{
    int fromMap = 0, fromEnum = 0;
    {
        COposRegistry reg;
        // A missing key is no failure here; the search goes on under Enum\Root.
        if (reg.OpenKey("Hardware\\DeviceMap\\PARALLEL PORTS", nullptr, 0) == 0) {
            if (!forEachStringValue(reg, [&](const std::string& text) {
                    size_t at = text.find("LPT");
                    if (at != std::string::npos)
                        fromMap = std::max(fromMap, leadingNumber(text.c_str() + at + 3));
                }))
                return 0;
        }
    }
    COposRegistry reg;
    if (reg.OpenKey("Enum\\Root", nullptr, 0) == 0) {
        DWORD longest = 0;
        if (reg.GetMaxSubKeyLength(&longest) != 0) return 0;
        std::vector<std::string> names;
        for (DWORD i = 0;; ++i) {
            std::string name;
            if (reg.EnumKey(i, name, longest) != 0) break;
            names.push_back(name);
        }
        for (const std::string& name : names) {
            COposRegistry sub;
            // The first subkey that cannot be opened ends the scan, and the highest number found
            // so far stands.
            if (sub.OpenKey(("Enum\\Root\\" + name).c_str(), nullptr, 0) != 0) break;
            DWORD subLongest = 0;
            if (sub.GetMaxSubKeyLength(&subLongest) != 0) return 0;
            for (DWORD i = 0;; ++i) {
                std::string child;
                if (sub.EnumKey(i, child, subLongest) != 0) break;
                // A name such as "LPTX" passes this test but counts as 0, so it cannot raise the
                // result.
                if (child.size() > 3 && child.compare(0, 3, "LPT") == 0)
                    fromEnum = std::max(fromEnum, leadingNumber(child.c_str() + 3));
            }
        }
    }
    return std::max(fromMap, fromEnum);
}

// Checks the text only, not the disk. "C:\" and "c:\a\b" pass, while "D:\a", "C:\a\" and "C:\a\\b"
// do not.
int COposMisc::IsValidFolderPath(const std::string& text)
{
    if (text.size() < 3 || text[1] != ':' || text[2] != '\\') return 0;
    if (std::toupper(static_cast<unsigned char>(text[0])) != 'C') return 0;
    const std::string rest = text.substr(3);
    if (rest.empty()) return 1;
    if (rest.front() == '\\' || rest.back() == '\\') return 0;
    if (rest.find_first_of("*?<>|/;:,\"") != std::string::npos) return 0;
    return rest.find("\\\\") == std::string::npos ? 1 : 0;
}

}   // namespace posshared
