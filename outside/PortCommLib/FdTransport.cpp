#include "outside/PortCommLib/FdTransport.h"

#include "platform/base/Clock.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace portcomm {

FdTransport::~FdTransport() { FdTransport::close(); }

DWORD FdTransport::openDevice(const std::string& path)
{
    close();
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == EBUSY ? QVC_ERR_IN_USE : QVC_ERR_OPEN_FAILED;
    struct stat st {};
    // Only devices: a configured path must not make the library write into a plain file.
    if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) {
        ::close(fd);
        return QVC_ERR_OPEN_FAILED;
    }
    m_fd = fd;
    m_wake.drain();
    return QVC_SUCCESS;
}

void FdTransport::close()
{
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

DWORD FdTransport::write(const std::uint8_t* data, size_t n, size_t* done, std::uint64_t deadlineMs)
{
    *done = 0;
    if (m_fd < 0) return QVC_ERR_DISCONNECTED;
    while (*done < n) {
        ssize_t w = ::write(m_fd, data + *done, n - *done);
        if (w > 0) {
            *done += static_cast<size_t>(w);
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return QVC_ERR_DISCONNECTED;
        FdReady r = waitFd(m_fd, POLLOUT, -1, deadlineMs);
        if (r == FdReady::Expired) return QVC_ERR_RETRY;
        if (r == FdReady::Error) return QVC_ERR_DISCONNECTED;
    }
    return QVC_SUCCESS;
}

DWORD FdTransport::read(std::uint8_t* buf, size_t max, size_t* got, std::uint64_t deadlineMs)
{
    *got = 0;
    if (m_fd < 0) return QVC_ERR_DISCONNECTED;
    for (;;) {
        ssize_t r = ::read(m_fd, buf, max);
        if (r > 0) {
            *got = static_cast<size_t>(r);
            return QVC_SUCCESS;
        }
        if (r == 0 && zeroReadIsEnd()) return QVC_ERR_DISCONNECTED;
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return QVC_ERR_DISCONNECTED;
        FdReady ready;
        if (r == 0) {
            // A device that has nothing to give yet says so at once (a line printer): wait a
            // slice instead of spinning on it.
            if (plat::clock().nowMs() >= deadlineMs) return QVC_ERR_TIMEOUT;
            ready = waitFd(-1, 0, m_wake.fd(), std::min(deadlineMs, plat::clock().nowMs() + 10));
            if (ready == FdReady::Expired) continue;
        } else {
            ready = waitFd(m_fd, POLLIN, m_wake.fd(), deadlineMs);
        }
        if (ready == FdReady::Woken) {
            m_wake.drain();
            return QVC_ERR_TIMEOUT;
        }
        if (ready == FdReady::Expired) return QVC_ERR_TIMEOUT;
        if (ready == FdReady::Error) return QVC_ERR_DISCONNECTED;
    }
}

}   // namespace portcomm
