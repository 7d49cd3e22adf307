#include "platform/ui-qt/RuntimeFolder.h"

#include "platform/base/Path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace plat::uiqt::detail {

namespace {

// The folder is ours and private: opened without following a link, checked on the open
// descriptor, and its mode narrowed when an earlier run left it wider.
bool makePrivateFolder(const std::string& folder)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    if (ok && (st.st_mode & 07777) != 0700) ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ok;
}

}   // namespace

std::string ensureRuntimeFolder()
{
    if (const char* set = std::getenv("XDG_RUNTIME_DIR"); set && *set) return set;
    const std::string temp = plat::knownFolder(plat::KnownFolder::Temp);
    if (temp.empty()) return {};
    const std::string folder = plat::joinPath(temp, "runtime-" + std::to_string(::geteuid()));
    if (!makePrivateFolder(folder)) return {};
    if (::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1) != 0) return {};
    return folder;
}

}   // namespace plat::uiqt::detail
