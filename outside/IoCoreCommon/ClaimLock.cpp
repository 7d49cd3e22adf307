#include "outside/IoCoreCommon/ClaimLock.h"

#include "outside/IoCoreCommon/CoreCodes.h"

#include "platform/base/Clock.h"
#include "platform/base/Path.h"

#include <algorithm>

#include <cctype>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace iocore {

ClaimWait waitForClaim(const std::function<bool()>& take, LONG timeoutMs)
{
    if (timeoutMs < 0 || timeoutMs > kLongestWaitMs) timeoutMs = kLongestWaitMs;
    std::uint64_t deadline = plat::deadlineAfter(static_cast<DWORD>(timeoutMs));
    while (!take()) {
        std::uint64_t now = plat::clock().nowMs();
        if (now >= deadline) return ClaimWait::TimedOut;
        plat::sleepMs(static_cast<std::uint32_t>(std::min<std::uint64_t>(50, deadline - now)));
    }
    return ClaimWait::Taken;
}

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
