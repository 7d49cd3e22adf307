/*
 * Writes bytes into a newly created file in a folder it has checked, and removes the file again
 * unless all of them were written.
 */
#include "printerkit/parts/PrivateFiles.h"

#include "platform/base/Path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace printerkit {

bool IsTrustedFolder(const std::string& folder)
{
    if (!plat::isAbsolutePath(folder)) return false;
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_IWOTH) == 0;
}

std::string CreatePrivateFile(const std::string& folder, const std::string& prefix, const std::string& suffix,
                              const std::string& bytes)
{
    if (!IsTrustedFolder(folder)) return {};
    std::string pattern = plat::joinPath(folder, prefix + "XXXXXX" + suffix);
    // mkostemps replaces the six X in place, so it needs a writable, null-terminated copy; the
    // suffix length tells it where they end.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkostemps opens with O_CREAT | O_EXCL and mode 0600.
    const int fd = ::mkostemps(name.data(), static_cast<int>(suffix.size()), O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return {};
    const std::string path(name.data());
    size_t done = 0;
    // One write may take fewer bytes than asked, so each round goes on from done.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    // The result of close counts too, as it can report a write error that came late.
    if (::close(fd) != 0 || done != bytes.size()) {
        ::unlink(path.c_str());
        return {};
    }
    return path;
}

}   // namespace printerkit
