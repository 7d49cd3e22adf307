// Shared pieces of the network-configuration tests: loopback addresses of their own, a raw
// printer socket, and a test clock that moves only the plain sleeps.
#pragma once

#include "outside/devsim/NetAgent.h"
#include "platform/base/Clock.h"
#include "platform/net/Net.h"
#include "utility/netconfig/NetConfigApi.h"
#include "utility/netconfig/NetConfigInternal.h"
#include "utility/netconfig/Protocol.h"
#include "utility/netconfig/Session.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <list>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace ncftest {

using Bytes = std::vector<std::uint8_t>;

// Each test gets loopback addresses nobody else uses, so that every printer can sit on port 3289
// while test programs run in parallel.
inline std::string freshLoopback()
{
    static std::atomic<unsigned> next{1};
    unsigned pid = static_cast<unsigned>(getpid());
    unsigned n = next.fetch_add(1);
    return "127." + std::to_string(20 + pid % 200) + "." + std::to_string((pid / 200) % 250) + "." +
        std::to_string(1 + n % 250);
}

inline std::uint32_t ipv4(const std::string& text)
{
    std::uint32_t v = 0;
    plat::net::parseIPv4(text, &v);
    return v;
}

using suitetest::eventually;
using suitetest::TempFolder;

// The API in its start-up state: a session of the test's own in force, and with next() a fresh one
// for a row that needs it. Every session stays until the fixture ends, so that the clock's watcher
// (which reads the counters of the session in force) never reads one that is gone; declare it
// before the clock.
class FreshSessions {
public:
    FreshSessions() { next(); }
    void next()
    {
        m_use.reset();
        m_sessions.emplace_back();
        m_use.emplace(m_sessions.back());
    }

private:
    std::list<ncf::Session> m_sessions;
    std::optional<ncf::UseSession> m_use;
};

// Lets the clock-driven loops of a waiting thread see the clock the test just moved.
inline void letWaitersLook()
{
    std::uint64_t p = plat::net::waitPasses();
    eventually([&] { return plat::net::waitPasses() >= p + 2; });
}

// A printer that the test plays by hand.
class RawPrinter {
public:
    explicit RawPrinter(const std::string& address, std::uint16_t port = ncf::kPort) : m_address(address)
    {
        m_fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = ipv4(address);
        sa.sin_port = htons(port);
        m_bound = bind(m_fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0;
    }
    ~RawPrinter() { close(m_fd); }
    bool bound() const { return m_bound; }
    std::uint32_t address() const { return ipv4(m_address); }

    // The next datagram within a moment, or empty.
    Bytes take(int realMs = 5000)
    {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, realMs) != 1) return {};
        Bytes b(2048);
        socklen_t len = sizeof m_peer;
        ssize_t n = recvfrom(m_fd, b.data(), b.size(), 0, reinterpret_cast<sockaddr*>(&m_peer), &len);
        b.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return b;
    }
    bool pending()
    {
        pollfd p{m_fd, POLLIN, 0};
        return ::poll(&p, 1, 0) == 1;
    }
    // To whoever sent the last datagram taken (or to `to`).
    void answer(const Bytes& b, const sockaddr_in* to = nullptr)
    {
        const sockaddr_in& dest = to ? *to : m_peer;
        sendto(m_fd, b.data(), b.size(), 0, reinterpret_cast<const sockaddr*>(&dest), sizeof dest);
    }
    const sockaddr_in& peer() const { return m_peer; }

private:
    std::string m_address;
    int m_fd = -1;
    bool m_bound = false;
    sockaddr_in m_peer{};
};

// A reply to `request` with the given status, padded with zeros to `length`.
inline Bytes replyTo(const Bytes& request, std::uint16_t status, std::size_t length)
{
    Bytes r(length, 0);
    std::memcpy(r.data(), request.data(), 10);
    r[5] = static_cast<std::uint8_t>(request[5] - 'A' + 'a');
    r[10] = static_cast<std::uint8_t>(status >> 8);
    r[11] = static_cast<std::uint8_t>(status);
    r[12] = static_cast<std::uint8_t>((length - 14) >> 8);
    r[13] = static_cast<std::uint8_t>(length - 14);
    return r;
}

// A manual clock whose plain sleeps (the API's 500 ms pauses) pass at once; socket waits only
// end when the test moves the clock itself, or, so that a lost reply fails a test instead of
// hanging it, when nothing has moved on the wire for two seconds of real time.
class SleepSkippingClock {
public:
    SleepSkippingClock() : m_scope(m_clock)
    {
        m_thread = std::thread([this] {
            auto quietSince = std::chrono::steady_clock::now();
            std::uint64_t seen = 0;
            while (!m_stop.load()) {
                std::uint64_t now = ncf::counters().sends.load() + ncf::counters().reads.load();
                if (now != seen) {
                    seen = now;
                    quietSince = std::chrono::steady_clock::now();
                }
                if (m_clock.sleepers() > 0) {
                    m_clock.advance(500);
                } else if (std::chrono::steady_clock::now() - quietSince > std::chrono::seconds(2)) {
                    m_clock.advance(60000);
                    quietSince = std::chrono::steady_clock::now();
                } else {
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
            }
        });
    }
    ~SleepSkippingClock()
    {
        m_stop = true;
        m_thread.join();
    }
    plat::ManualClock& clock() { return m_clock; }

private:
    plat::ManualClock m_clock;
    plat::ScopedClock m_scope;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}   // namespace ncftest
