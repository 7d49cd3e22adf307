#include "outside/IoCoreCommon/ClaimLock.h"

#include "platform/base/Path.h"

#include <cctype>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace iocore {

std::string fileNamePart(const std::string& linkKey)
{
    std::string n;
    for (char c : linkKey)
        n += (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-') ? c : '_';
    return n;
}

ClaimLock::ClaimLock(std::string linkKey)
    : m_path(plat::joinPath(plat::knownFolder(plat::KnownFolder::Private),
                            "IoCore-claim-" + fileNamePart(linkKey) + ".lock"))
{}

ClaimLock::~ClaimLock() { release(); }

bool ClaimLock::tryTake()
{
    if (m_fd >= 0) return true;
    int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void ClaimLock::release()
{
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

bool ClaimLock::heldElsewhere()
{
    if (m_fd >= 0) return false;
    if (!tryTake()) return true;
    release();
    return false;
}

}   // namespace iocore
