#include "platform/net/SocketWatcher.h"

#include "platform/base/Clock.h"
#include "platform/net/Net.h"

#include <fcntl.h>
#include <unistd.h>

namespace plat::net {

namespace {

constexpr std::uint64_t kLookMs = 200;

}   // namespace

SocketWatcher::SocketWatcher(HWND window, std::vector<int> sockets, UINT message)
    : m_window(window), m_message(message), m_sockets(std::move(sockets))
{
    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) == 0) m_sockets.push_back(m_wake[0]);
    m_thread = std::thread([this] { run(); });
}

SocketWatcher::~SocketWatcher()
{
    m_stop = true;
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_armed = true;
    }
    m_cv.notify_all();
    if (m_wake[1] >= 0) (void)!::write(m_wake[1], "x", 1);
    if (m_thread.joinable()) m_thread.join();
    for (int fd : m_wake)
        if (fd >= 0) ::close(fd);
}

void SocketWatcher::rearm()
{
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_armed = true;
    }
    m_cv.notify_all();
}

void SocketWatcher::run()
{
    const int watched = static_cast<int>(m_sockets.size()) - (m_wake[0] >= 0 ? 1 : 0);
    while (!m_stop.load()) {
        {
            std::unique_lock<std::mutex> g(m_lock);
            m_cv.wait(g, [this] { return m_armed || m_stop.load(); });
        }
        if (m_stop.load()) return;
        int ready = -1;
        const WaitResult r = waitReadable(m_sockets.data(), static_cast<int>(m_sockets.size()),
                                          plat::clock().nowMs() + kLookMs, &ready);
        if (m_stop.load()) return;
        if (r == WaitResult::Failed) return;
        if (r != WaitResult::Ready || ready < 0 || ready >= watched) continue;
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_armed = false;
        }
        ++m_posts;
        PostMessageW(m_window, m_message, static_cast<WPARAM>(m_sockets[static_cast<size_t>(ready)]), 0);
    }
}

}   // namespace plat::net
