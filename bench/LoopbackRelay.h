// A loopback relay that records a host's conversation with a printer, and its straight replay, for
// the benchmarks that set a service's time beside the same bytes written straight to devsim.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bench {

// One step of a conversation: bytes to the printer, then the number of bytes that came back before
// the host wrote again.
struct Step {
    std::string out;
    size_t back = 0;
};
using Conversation = std::vector<Step>;

inline int connectLoopback(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

// A loopback relay in front of the printer's port that records what passes, one connection at a
// time.
class Relay {
public:
    explicit Relay(int printerPort) : m_printerPort(printerPort)
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(m_listen, 4) != 0) return;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    ~Relay()
    {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        ::close(m_listen);
    }
    int port() const { return m_port; }
    // Starts a new record; what passed before is dropped.
    void mark()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_record.clear();
    }
    // What passed since the mark, once something has and the line has then been quiet for
    // quietMs (a send the service saw done may still be on its way through the relay); at most 5 s.
    Conversation record(int quietMs = 100)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            const auto seen = m_steps;
            const bool quiet = !m_cv.wait_for(lock, std::chrono::milliseconds(quietMs),
                                              [&] { return m_steps != seen; });
            if ((quiet && !m_record.empty()) || std::chrono::steady_clock::now() >= until) break;
        }
        return m_record;
    }

private:
    void run()
    {
        while (!m_stop) {
            pollfd p{m_listen, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const int host = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (host < 0) continue;
            const int one = 1;
            ::setsockopt(host, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            const int printer = connectLoopback(m_printerPort);
            if (printer >= 0) relay(host, printer);
            ::close(host);
            if (printer >= 0) ::close(printer);
        }
    }
    void relay(int host, int printer)
    {
        char buf[65536];
        while (!m_stop) {
            pollfd p[2] = {{host, POLLIN, 0}, {printer, POLLIN, 0}};
            if (::poll(p, 2, 50) <= 0) continue;
            if (p[0].revents) {
                const ssize_t n = ::read(host, buf, sizeof buf);
                if (n <= 0 || ::write(printer, buf, static_cast<size_t>(n)) != n) return;
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_record.empty() || m_record.back().back != 0) m_record.push_back({});
                m_record.back().out.append(buf, static_cast<size_t>(n));
                ++m_steps;
                m_cv.notify_all();
            }
            if (p[1].revents) {
                const ssize_t n = ::read(printer, buf, sizeof buf);
                if (n <= 0 || ::write(host, buf, static_cast<size_t>(n)) != n) return;
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_record.empty()) m_record.push_back({});
                m_record.back().back += static_cast<size_t>(n);
                ++m_steps;
                m_cv.notify_all();
            }
        }
    }

    int m_printerPort;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::uint64_t m_steps = 0;
    Conversation m_record;
    std::thread m_thread;
};

// Plays a recorded conversation on `fd`: each step's bytes, then its answer read whole (bounded
// by 5 s a step); whether every answer came.
inline bool replay(int fd, const Conversation& c)
{
    char buf[4096];
    for (const Step& s : c) {
        if (!s.out.empty() && ::write(fd, s.out.data(), s.out.size()) != static_cast<ssize_t>(s.out.size()))
            return false;
        for (size_t got = 0; got < s.back;) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0) return false;
            const ssize_t n = ::read(fd, buf, std::min(sizeof buf, s.back - got));
            if (n <= 0) return false;
            got += static_cast<size_t>(n);
        }
    }
    return true;
}

}   // namespace bench
