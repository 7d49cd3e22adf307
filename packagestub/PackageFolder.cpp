#include "packagestub/PackageFolder.h"

#include "platform/base/Path.h"
#include "platform/base/Resource.h"
#include "platform/base/Strings.h"
#include "platform/registry/MoveFile.h"
#include "platform/shell/Shell.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace packagestub {

constexpr DWORD kShortWrite = 112;   // ERROR_DISK_FULL

std::string makePackageFolder(DWORD* error)
{
    auto folder = plat::createTempFolder("ZRW6");
    if (!folder) {
        if (error) *error = GetLastError();
        return {};
    }
    if (error) *error = 0;
    return *folder;
}

DWORD writeNewFile(const std::string& path, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return plat::win32ErrorFromErrno(errno);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) break;
        done += static_cast<size_t>(w);
    }
    ::close(fd);
    return done == bytes.size() ? 0 : kShortWrite;
}

std::string_view zipResource(int id)
{
    HRSRC r = FindResourceW(nullptr, MAKEINTRESOURCEW(id), u"ZIP");
    if (!r) return {};
    HGLOBAL g = LoadResource(nullptr, r);
    const void* p = g ? LockResource(g) : nullptr;
    if (!p) return {};
    return {static_cast<const char*>(p), SizeofResource(nullptr, r)};
}

void markForDeletionAtRestart(const std::string& folder)
{
    struct stat st;
    if (::lstat(folder.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode))
        for (const auto& name : plat::listDirectory(folder)) markForDeletionAtRestart(plat::joinPath(folder, name));
    const std::u16string wide = plat::toUtf16(folder);
    SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    MoveFileExW(wide.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

void deleteFolder(const std::string& folder)
{
    std::u16string list = plat::toUtf16(folder);
    list.push_back(u'\0');
    list.push_back(u'\0');
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_DELETE;
    op.pFrom = list.c_str();
    op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;
    SHFileOperationW(&op);
}

}   // namespace packagestub
