// A loopback relay that records a host's conversation with a printer, and its straight replay, for
// the benchmarks that set a service's time beside the same bytes written straight to devsim; the
// installation those benchmarks share (devsim in process on loopback with the relay in front of it,
// the service module registered and its logical devices imported in a machine root of their own),
// and their timing loop.
#pragma once

#include "outside/devsim/Printer.h"
#include "outside/devsim/TcpServer.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/com/Runtime.h"
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"

#include <benchmark/benchmark.h>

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
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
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

// The bytes a conversation sends to the printer.
inline size_t bytesOf(const Conversation& c)
{
    size_t bytes = 0;
    for (const Step& s : c) bytes += s.out.size();
    return bytes;
}

// The devsim model in this process, served on loopback with a relay in front of its port, in a
// machine root of its own; install() registers the service module and imports its logical
// devices. A step that fails leaves its reason in `error`.
struct RelayedInstallation {
    plat::testing::MachineRoot root;
    std::unique_ptr<devsim::Printer> printer;
    std::unique_ptr<devsim::TcpServer> server;
    std::unique_ptr<Relay> relay;
    std::string error;

    // keepPages: the pages the printer keeps (devsim's Options).
    RelayedInstallation(std::string_view rootName, const std::string& model, size_t keepPages)
        : root(rootName)
    {
        devsim::Options o;
        o.keepPages = keepPages;
        o.modelsFolder = binFolder() + "/devsim-models";
        const auto found = devsim::Printer::findModel(model, o.modelsFolder);
        printer = devsim::Printer::create(found.value_or(model), o, &error);
        if (!printer) return;
        server = devsim::TcpServer::start(*printer, "127.0.0.1", 0, &error);
        if (!server) return;
        relay = std::make_unique<Relay>(server->port());
    }
    RelayedInstallation(const RelayedInstallation&) = delete;
    RelayedInstallation& operator=(const RelayedInstallation&) = delete;
    ~RelayedInstallation()
    {
        relay.reset();
        server.reset();
        printer.reset();
    }
    // The module (a file of the build's program folder) registered with regsvr, the registry
    // file's text imported with reg, and the component runtime started: whether all went.
    bool install(const std::string& module, const std::string& reg)
    {
        if (!error.empty()) return false;
        std::string out;
        if (plat::runProcess(binFolder() + "/regsvr", {binFolder() + "/" + module}, 20000, &out) !=
            std::optional<DWORD>(0)) {
            error = "regsvr: " + out;
            return false;
        }
        const std::string file = root.at("devices.reg");
        if (!plat::writeFileAtomic(file, reg) ||
            plat::runProcess(binFolder() + "/reg", {"import", file}, 20000, &out) !=
                std::optional<DWORD>(0)) {
            error = "reg import: " + out;
            return false;
        }
        plat::resetRegistry();
        CoInitialize(nullptr);
        return true;
    }
    static std::string binFolder() { return POS_BIN_DIR; }
};

// Whether the installation is ready; else the benchmark is skipped with its reason.
inline bool ready(benchmark::State& state, const RelayedInstallation& i)
{
    if (!i.error.empty()) state.SkipWithError(i.error.c_str());
    return i.error.empty();
}

// The seconds since `from`.
inline double seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The benchmark's runs on the manual clock: before() untimed, then run() timed, which answers
// nullptr when it did its work, else why not (the benchmark is then skipped with it). The runs'
// seconds added up, or a negative number when one failed.
template <typename Before, typename Run> double timedRuns(benchmark::State& state, Before before, Run run)
{
    double total = 0;
    for (auto _ : state) {
        before();
        const auto t = std::chrono::steady_clock::now();
        if (const char* failed = run()) {
            state.SkipWithError(failed);
            return -1;
        }
        const double s = seconds(t);
        state.SetIterationTime(s);
        total += s;
    }
    return total;
}

// A recorded conversation replayed straight, each run on a connection of its own to the printer's
// port (the connection's set-up timed too, as a service's claim makes one), with the counters of
// its requests and bytes.
inline void replayOnNewConnections(benchmark::State& state, int port, const Conversation& c)
{
    for (auto _ : state) {
        const auto t = std::chrono::steady_clock::now();
        const int fd = connectLoopback(port);
        const bool answered = fd >= 0 && replay(fd, c);
        state.SetIterationTime(seconds(t));
        if (fd >= 0) ::close(fd);
        if (!answered) return state.SkipWithError("the printer did not answer");
    }
    state.counters["requests"] = static_cast<double>(c.size());
    state.counters["bytes"] = static_cast<double>(bytesOf(c));
}

}   // namespace bench
