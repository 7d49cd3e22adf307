// Watches sockets for a window: when one of them can be read, the window is posted a message
// (WM_USER+3289 by default; wParam the socket). After a post the watcher waits until the window
// has read what it wanted and calls rearm(), so one datagram is told once. Waits run on the
// platform clock; the watcher ends when the object goes, whatever the clock does.
#pragma once

#include "platform/base/Types.h"
#include "platform/window/Window.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace plat::net {

constexpr UINT WM_SOCKET_READABLE = WM_USER + 3289;

class SocketWatcher {
public:
    SocketWatcher(HWND window, std::vector<int> sockets, UINT message = WM_SOCKET_READABLE);
    ~SocketWatcher();
    SocketWatcher(const SocketWatcher&) = delete;
    SocketWatcher& operator=(const SocketWatcher&) = delete;

    // The window took what it wanted: watch again.
    void rearm();
    // Posts made so far.
    int posts() const { return m_posts.load(); }

private:
    void run();

    HWND m_window;
    UINT m_message;
    std::vector<int> m_sockets;   // the watched ones, then the wake-up pipe's read end
    int m_wake[2] = {-1, -1};
    std::mutex m_lock;
    std::condition_variable m_cv;
    bool m_armed = true;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_posts{0};
    std::thread m_thread;
};

}   // namespace plat::net
