#include "outside/PortCommLib/FdWait.h"

#include "platform/base/Clock.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace portcomm {

namespace {
// A manual or fast clock moves on its own schedule; a short real slice notices it.
constexpr int kSliceMs = 10;
}   // namespace

FdReady waitFd(int fd, short events, int wakeFd, std::uint64_t deadlineMs)
{
    for (;;) {
        std::uint64_t now = plat::clock().nowMs();
        pollfd fds[2] = {{fd, events, 0}, {wakeFd, POLLIN, 0}};
        int slice = kSliceMs;
        if (deadlineMs != plat::kNever) {
            if (now >= deadlineMs)
                slice = 0;
            else
                slice = static_cast<int>(std::min<std::uint64_t>(deadlineMs - now, kSliceMs));
        }
        int rc = poll(fds, wakeFd >= 0 ? 2 : 1, slice);
        if (rc < 0) {
            if (errno == EINTR) continue;
            return FdReady::Error;
        }
        if (wakeFd >= 0 && (fds[1].revents & POLLIN)) return FdReady::Woken;
        if (fds[0].revents & (events | POLLHUP | POLLERR | POLLNVAL)) return FdReady::Ready;
        if (deadlineMs != plat::kNever && plat::clock().nowMs() >= deadlineMs) return FdReady::Expired;
    }
}

WakePipe::WakePipe()
{
    if (pipe2(m_fd, O_CLOEXEC | O_NONBLOCK) != 0) m_fd[0] = m_fd[1] = -1;
}

WakePipe::~WakePipe()
{
    if (m_fd[0] >= 0) ::close(m_fd[0]);
    if (m_fd[1] >= 0) ::close(m_fd[1]);
}

void WakePipe::wake()
{
    char c = 1;
    if (m_fd[1] >= 0) (void)!::write(m_fd[1], &c, 1);
}

void WakePipe::drain()
{
    char buf[64];
    if (m_fd[0] >= 0)
        while (::read(m_fd[0], buf, sizeof buf) > 0) {}
}

}   // namespace portcomm
