// Waiting on file descriptors with the deadline on the platform clock: poll in short real slices
// until the descriptor is ready, the wake descriptor fires or the clock passes the deadline.
#pragma once

#include <cstdint>

namespace portcomm {

enum class FdReady { Ready, Woken, Expired, Error };

FdReady waitFd(int fd, short events, int wakeFd, std::uint64_t deadlineMs);

// A pipe whose read end wakes waitFd.
class WakePipe {
public:
    WakePipe();
    ~WakePipe();
    WakePipe(const WakePipe&) = delete;
    WakePipe& operator=(const WakePipe&) = delete;
    int fd() const { return m_fd[0]; }
    void wake();
    void drain();

private:
    int m_fd[2] = {-1, -1};
};

}   // namespace portcomm
