#include "platform/shell/Shell.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

constexpr LONG kOk = 0;
constexpr LONG kInvalidArgument = static_cast<LONG>(0x80070057u);
constexpr LONG kFail = static_cast<LONG>(0x80004005u);
constexpr size_t kMaxPath = 260;

}   // namespace

namespace plat {

std::optional<std::string> shellFolder(int csidl)
{
    switch (csidl & ~CSIDL_FLAG_CREATE) {
    case CSIDL_COMMON_APPDATA: return knownFolder(KnownFolder::CommonAppData);
    case CSIDL_PROGRAM_FILES: return knownFolder(KnownFolder::ProgramFiles);
    case CSIDL_PROGRAM_FILESX86: {
        std::string folder = joinPath(machineRoot(), "ProgramFilesX86");
        createDirectories(folder, 0755);
        return folder;
    }
    default: return std::nullopt;
    }
}

}   // namespace plat

LONG SHGetFolderPathW(void*, int csidl, HANDLE, DWORD, LPWSTR path)
{
    if (!path) return kInvalidArgument;
    path[0] = 0;
    auto folder = plat::shellFolder(csidl);
    if (!folder) return kInvalidArgument;
    const std::u16string w = plat::toUtf16(*folder);
    if (w.size() >= kMaxPath) return kFail;
    std::memcpy(path, w.c_str(), (w.size() + 1) * sizeof(char16_t));
    return kOk;
}

int SHFileOperationW(SHFILEOPSTRUCTW* operation)
{
    if (!operation || !operation->pFrom || operation->wFunc != FO_DELETE) return static_cast<int>(ERROR_INVALID_PARAMETER);
    operation->fAnyOperationsAborted = FALSE;
    int result = 0;
    for (LPCWSTR p = operation->pFrom; *p; p += std::char_traits<char16_t>::length(p) + 1) {
        const std::string path = plat::toUtf8(p);
        struct stat st;
        int error = 0;
        if (!plat::isAbsolutePath(path))
            error = static_cast<int>(ERROR_INVALID_NAME);
        else if (::lstat(path.c_str(), &st) != 0)
            error = static_cast<int>(ERROR_FILE_NOT_FOUND);
        else if (!plat::removeTree(path))
            error = static_cast<int>(ERROR_ACCESS_DENIED);
        if (error && !result) result = error;
    }
    return result;
}
