#include "platform/registry/MoveFile.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace {

// The value's strings, each with its terminating zero, without the list's closing zero; the pairs
// hold empty targets, so the strings are taken one by one.
std::u16string readMulti(HKEY key)
{
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key, u"PendingFileRenameOperations", nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_MULTI_SZ || size < 2)
        return {};
    std::u16string data(size / 2, u'\0');
    if (RegQueryValueExW(key, u"PendingFileRenameOperations", nullptr, &type,
                         reinterpret_cast<LPBYTE>(data.data()), &size) != ERROR_SUCCESS)
        return {};
    data.resize(size / 2);
    if (!data.empty() && data.back() == u'\0') data.pop_back();
    if (!data.empty() && data.back() != u'\0') data.push_back(u'\0');
    return data;
}

}   // namespace

BOOL MoveFileExW(LPCWSTR existing, LPCWSTR target, DWORD flags)
{
    if (!existing || !*existing) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string source = plat::toUtf8(existing);
    const std::string to = target ? plat::toUtf8(target) : std::string();
    if (flags & MOVEFILE_DELAY_UNTIL_REBOOT) {
        HKEY key = nullptr;
        LSTATUS rc = RegCreateKeyExW(HKEY_LOCAL_MACHINE, plat::kSessionManagerKey, 0, nullptr,
                                     REG_OPTION_NON_VOLATILE, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr);
        if (rc != ERROR_SUCCESS) {
            SetLastError(static_cast<DWORD>(rc));
            return FALSE;
        }
        std::u16string list = readMulti(key);
        list += plat::toUtf16(source);
        list.push_back(u'\0');
        list += plat::toUtf16(to);
        list.push_back(u'\0');
        list.push_back(u'\0');
        rc = RegSetValueExW(key, u"PendingFileRenameOperations", 0, REG_MULTI_SZ,
                            reinterpret_cast<const BYTE*>(list.data()), static_cast<DWORD>(list.size() * 2));
        RegCloseKey(key);
        if (rc != ERROR_SUCCESS) {
            SetLastError(static_cast<DWORD>(rc));
            return FALSE;
        }
        return TRUE;
    }
    if (to.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    struct stat st;
    if (!(flags & MOVEFILE_REPLACE_EXISTING) && ::lstat(to.c_str(), &st) == 0) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    if (std::rename(source.c_str(), to.c_str()) != 0) {
        SetLastError(plat::win32ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes)
{
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string p = plat::toUtf8(path);
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0) {
        SetLastError(plat::win32ErrorFromErrno(errno));
        return FALSE;
    }
    if (S_ISLNK(st.st_mode)) return TRUE;   // a link has no attributes of its own here
    // Read-only takes the write bits away; any other attribute keeps the owner's write bit.
    mode_t mode = st.st_mode & 07777;
    mode = (attributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~mode_t(0222)) : (mode | S_IWUSR);
    if (::chmod(p.c_str(), mode) != 0) {
        SetLastError(plat::win32ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

namespace plat {

std::vector<std::string> pendingFileRenames()
{
    std::vector<std::string> out;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSessionManagerKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return out;
    const std::u16string list = readMulti(key);
    RegCloseKey(key);
    for (size_t pos = 0; pos < list.size();) {
        const size_t end = list.find(u'\0', pos);
        out.push_back(toUtf8(list.substr(pos, end - pos)));
        pos = end + 1;
    }
    return out;
}

}   // namespace plat
