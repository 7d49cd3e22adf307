// Loopback TCP and pseudo-terminal endpoints in front of one simulated printer.
#include "outside/devsim/TcpServer.h"

#include "platform/base/Clock.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <thread>

namespace devsim {

bool isLoopbackAddress(const std::string& address)
{
    if (address == "localhost" || address == "::1") return true;
    in_addr a{};
    return inet_pton(AF_INET, address.c_str(), &a) == 1 && (ntohl(a.s_addr) >> 24) == 127;
}

namespace {

// A pipe that wakes a poll loop; writes never block and extra wake-ups merge.
struct WakePipe {
    int fd[2] = {-1, -1};
    bool open() { return pipe2(fd, O_CLOEXEC | O_NONBLOCK) == 0; }
    void wake() const
    {
        char c = 1;
        [[maybe_unused]] ssize_t r = write(fd[1], &c, 1);
    }
    void drain() const
    {
        char buf[64];
        while (read(fd[0], buf, sizeof buf) > 0) {}
    }
    ~WakePipe()
    {
        for (int f : fd)
            if (f >= 0) close(f);
    }
};

bool sendAll(int fd, const std::uint8_t* p, size_t n)
{
    while (n > 0) {
        ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

bool writeAll(int fd, const std::uint8_t* p, size_t n)
{
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// The bytes a loopback TCP connection's other end still holds in its send queue (written by the
// host and taken by its socket, not yet in ours, or not yet acknowledged), from the kernel's socket
// table; 0 when it cannot be told (a terminal, a peer already gone).
size_t peerQueued(int fd)
{
    sockaddr_storage local{}, peer{};
    socklen_t localLength = sizeof local, peerLength = sizeof peer;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0 ||
        getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0 ||
        (local.ss_family != AF_INET && local.ss_family != AF_INET6))
        return 0;
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } ask{};
    ask.header.nlmsg_len = sizeof ask;
    ask.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    ask.header.nlmsg_flags = NLM_F_REQUEST;
    ask.request.sdiag_family = static_cast<std::uint8_t>(local.ss_family);
    ask.request.sdiag_protocol = IPPROTO_TCP;
    ask.request.idiag_states = ~0u;
    // The other end's socket: its source is our peer, its destination us.
    inet_diag_sockid& id = ask.request.id;
    id.idiag_cookie[0] = id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    if (local.ss_family == AF_INET) {
        const auto& l = reinterpret_cast<const sockaddr_in&>(local);
        const auto& r = reinterpret_cast<const sockaddr_in&>(peer);
        id.idiag_sport = r.sin_port;
        id.idiag_dport = l.sin_port;
        std::memcpy(id.idiag_src, &r.sin_addr, sizeof r.sin_addr);
        std::memcpy(id.idiag_dst, &l.sin_addr, sizeof l.sin_addr);
    } else {
        const auto& l = reinterpret_cast<const sockaddr_in6&>(local);
        const auto& r = reinterpret_cast<const sockaddr_in6&>(peer);
        id.idiag_sport = r.sin6_port;
        id.idiag_dport = l.sin6_port;
        std::memcpy(id.idiag_src, &r.sin6_addr, sizeof r.sin6_addr);
        std::memcpy(id.idiag_dst, &l.sin6_addr, sizeof l.sin6_addr);
    }
    const int nl = socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (nl < 0) return 0;
    size_t queued = 0;
    timeval tv{1, 0};
    setsockopt(nl, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (sendto(nl, &ask, sizeof ask, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) ==
        static_cast<ssize_t>(sizeof ask)) {
        alignas(nlmsghdr) char answer[1024];
        const ssize_t n = recv(nl, answer, sizeof answer, 0);
        const auto* h = reinterpret_cast<const nlmsghdr*>(answer);
        if (n > 0 && NLMSG_OK(h, static_cast<unsigned>(n)) && h->nlmsg_type == SOCK_DIAG_BY_FAMILY &&
            h->nlmsg_len >= NLMSG_LENGTH(sizeof(inet_diag_msg)))
            queued = static_cast<const inet_diag_msg*>(NLMSG_DATA(h))->idiag_wqueue;
    }
    close(nl);
    return queued;
}

// At a stop, the printer still takes every byte that had arrived on fd (a host that wrote its
// last commands and went away is answered in full): what is waiting then, in our queue and, on a
// loopback connection, still in the host's, and no more, so that a host that keeps sending cannot
// hold the stop. Bytes the host's end still holds come as soon as ours has room; the wait for them
// is bounded all the same.
void takeArrived(Printer& printer, int channel, int fd)
{
    int waiting = 0;
    if (fd < 0 || ioctl(fd, FIONREAD, &waiting) != 0) return;
    constexpr int kStepMs = 10, kMostMs = 5000;
    size_t left = static_cast<size_t>(std::max(waiting, 0)) + peerQueued(fd);
    std::uint8_t buf[4096];
    for (int waited = 0; left > 0 && waited < kMostMs;) {
        if (ioctl(fd, FIONREAD, &waiting) != 0) break;
        if (waiting <= 0) {
            // Nothing here now: done unless the host's end still holds some.
            if (peerQueued(fd) == 0) break;
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, kStepMs) == 0) waited += kStepMs;
            continue;
        }
        const ssize_t n = ::read(fd, buf, std::min({left, sizeof buf, static_cast<size_t>(waiting)}));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        printer.receive(buf, static_cast<size_t>(n), channel);
        left -= static_cast<size_t>(n);
    }
}

// The first port of the system's range for ports chosen by the kernel (bind to port 0, the local
// end of a connect).
int ephemeralLow()
{
    int low = 32768, high = 60999;
    std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
    if (!(range >> low >> high)) low = 32768;
    return low;
}

// A port held among devsim's servers: a name in the abstract socket space of the network
// namespace the port lives in, bound for as long as it is held and gone with the process however
// that ends. While a printer restarts its listener is closed; the name keeps another server's own
// choice of a free port from taking the number meanwhile (the host would reconnect to that one).
class PortReservation {
public:
    PortReservation() = default;
    PortReservation(const PortReservation&) = delete;
    PortReservation& operator=(const PortReservation&) = delete;
    ~PortReservation() { release(); }

    // False when another holds the port.
    bool take(int port)
    {
        if (m_fd >= 0 && m_port == port) return true;
        release();
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        sockaddr_un sa{};
        const socklen_t length = nameOf(port, sa);
        if (bind(fd, reinterpret_cast<sockaddr*>(&sa), length) != 0) {
            close(fd);
            return false;
        }
        m_fd = fd;
        m_port = port;
        return true;
    }
    void release()
    {
        if (m_fd >= 0) close(m_fd);
        m_fd = -1;
        m_port = 0;
    }

    static bool heldElsewhere(int port)
    {
        PortReservation probe;
        return !probe.take(port);
    }

private:
    static socklen_t nameOf(int port, sockaddr_un& sa)
    {
        sa.sun_family = AF_UNIX;
        const std::string name = "devsim.tcp-port." + std::to_string(port);
        const size_t length = std::min(name.size(), sizeof sa.sun_path - 1);
        // sun_path[0] stays NUL: the abstract space, no file.
        std::memcpy(sa.sun_path + 1, name.data(), length);
        return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
    }

    int m_fd = -1;
    int m_port = 0;
};

}   // namespace

bool portHeldByAServer(int port) { return PortReservation::heldElsewhere(port); }

// ---------------------------------------------------------------------------------------------

struct TcpServer::Impl {
    Printer& printer;
    const int channel;   // the printer's replies to this server's host
    std::string address;
    int port = 0;
    bool v6 = false;
    int listenFd = -1;
    int clientFd = -1;
    PortReservation reservation;   // the port, held from the first listen to the end
    WakePipe wake;
    std::thread thread;
    std::atomic<bool> stop{false};
    std::atomic<bool> connected{false};
    std::atomic<unsigned> connections{0};
    std::atomic<DWORD> idleMs{0};
    std::uint64_t lastHeardMs = 0;   // platform clock, when the client last sent something
    int listenerId = 0;
    // The printer's restart count when the listener opened; a client has its listener's. Both are
    // closed once the printer restarted since, even when this thread did not run while it was away.
    unsigned listenerRestarts = 0;
    std::atomic<unsigned> clientRestarts{0};

    explicit Impl(Printer& p) : printer(p), channel(p.openChannel()) {}
    ~Impl() { printer.closeChannel(channel); }

    // A free port is taken below the kernel's own range: the listener is closed while the printer
    // restarts, and a number the kernel hands out could meanwhile go to another program's listener
    // (the host would reconnect to that one). Here only another such choice can meet it, and that
    // one passes over a port another server holds. A port named by the caller is held too when
    // it is free to hold (an earlier server on it may still be going).
    bool openListener(std::string* error)
    {
        listenerRestarts = printer.restarts();
        if (port != 0) {
            reservation.take(port);
            return listenOn(port, error);
        }
        const int low = 10000, high = ephemeralLow() - 1;
        if (high - low >= 1000) {
            std::minstd_rand pick(std::random_device{}());
            std::uniform_int_distribution<int> ports(low, high);
            for (int i = 0; i < 64; ++i) {
                const int candidate = ports(pick);
                if (!reservation.take(candidate)) continue;
                if (listenOn(candidate, nullptr)) return true;
                reservation.release();
            }
        }
        return listenOn(0, error);
    }

    bool listenOn(int wanted, std::string* error)
    {
        int fd = socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            if (error) *error = std::string("socket: ") + std::strerror(errno);
            return false;
        }
        int one = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        int rc;
        if (v6) {
            sockaddr_in6 sa{};
            sa.sin6_family = AF_INET6;
            sa.sin6_addr = in6addr_loopback;
            sa.sin6_port = htons(static_cast<std::uint16_t>(wanted));
            rc = bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        } else {
            sockaddr_in sa{};
            sa.sin_family = AF_INET;
            inet_pton(AF_INET, address == "localhost" ? "127.0.0.1" : address.c_str(), &sa.sin_addr);
            sa.sin_port = htons(static_cast<std::uint16_t>(wanted));
            rc = bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        }
        if (rc != 0 || listen(fd, 4) != 0) {
            if (error)
                *error = "cannot listen on " + address + ":" + std::to_string(wanted) + ": " +
                    std::strerror(errno);
            close(fd);
            return false;
        }
        sockaddr_storage bound{};
        socklen_t len = sizeof bound;
        getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len);
        port = ntohs(v6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                        : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
        listenFd = fd;
        return true;
    }

    void closeClient(const std::string& why = "")
    {
        if (clientFd < 0) return;
        close(clientFd);
        clientFd = -1;
        connected = false;
        printer.endConnection(why);
    }

    // How long poll may wait: until the idle time-out of the client falls due (-1: no limit).
    // Waits are cut into short steps so that a clock that is not the system's is followed.
    int pollWaitMs()
    {
        DWORD idle = idleMs;
        if (clientFd < 0 || idle == 0) return -1;
        std::uint64_t now = plat::clock().nowMs(), due = lastHeardMs + idle;
        if (now >= due) {
            closeClient("idle for " + std::to_string(idle) + " ms: closed");
            return -1;
        }
        return static_cast<int>(std::min<std::uint64_t>(due - now, 100));
    }
    void closeListener()
    {
        if (listenFd >= 0) close(listenFd);
        listenFd = -1;
    }

    void drainPrinter()
    {
        std::uint8_t buf[4096];
        while (clientFd >= 0) {
            size_t n = printer.transmit(buf, sizeof buf, 0, channel);
            if (n == 0) break;
            if (!sendAll(clientFd, buf, n)) closeClient();
        }
    }

    void run()
    {
        while (!stop) {
            // While the printer restarts, its port is closed: connects are refused. The listener
            // goes first: a host that saw its connection end and connects again at once would
            // otherwise be taken into the listener's queue of a printer that is away, and its
            // bytes lost with that queue. A restart that came and went between two looks of this
            // thread ends them too.
            const unsigned restarts = printer.restarts();
            if (listenFd >= 0 && listenerRestarts != restarts) closeListener();
            if (clientFd >= 0 && clientRestarts != restarts) closeClient();
            if (!printer.present()) {
                closeListener();
                closeClient();
            } else if (listenFd < 0 && !openListener(nullptr)) {
                // The port was taken meanwhile; try again shortly.
                pollfd w{wake.fd[0], POLLIN, 0};
                poll(&w, 1, 200);
                wake.drain();
                continue;
            }
            int waitMs = pollWaitMs();
            pollfd fds[2] = {{wake.fd[0], POLLIN, 0}, {-1, POLLIN, 0}};
            fds[1].fd = clientFd >= 0 ? clientFd : listenFd;
            if (poll(fds, fds[1].fd >= 0 ? 2 : 1, waitMs) < 0 && errno != EINTR) break;
            if (fds[0].revents) {
                wake.drain();
                drainPrinter();
            }
            if (fds[1].fd < 0 || !(fds[1].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            if (fds[1].fd == listenFd) {
                int c = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
                if (c < 0) continue;
                int one = 1;
                setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                // A host that stops reading must not stall the printer for ever.
                timeval tv{5, 0};
                setsockopt(c, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
                clientFd = c;
                lastHeardMs = plat::clock().nowMs();
                clientRestarts = listenerRestarts;
                connected = true;
                ++connections;
                drainPrinter();
            } else {
                std::uint8_t buf[4096];
                ssize_t n = recv(clientFd, buf, sizeof buf, 0);
                if (n <= 0) {
                    if (n < 0 && errno == EINTR) continue;
                    closeClient();
                } else {
                    lastHeardMs = plat::clock().nowMs();
                    printer.receive(buf, static_cast<size_t>(n), channel);
                    drainPrinter();
                }
            }
        }
        takeArrived(printer, channel, clientFd);
        closeClient();
        closeListener();
    }
};

std::unique_ptr<TcpServer> TcpServer::start(Printer& printer, const std::string& address, int port,
                                            std::string* error)
{
    if (!isLoopbackAddress(address)) {
        if (error) *error = "refusing to listen on " + address + ": only loopback addresses are served";
        return nullptr;
    }
    if (port < 0 || port > 65535) {
        if (error) *error = "bad port " + std::to_string(port);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>(printer);
    impl->address = address;
    impl->port = port;
    impl->v6 = address == "::1";
    if (!impl->wake.open()) {
        if (error) *error = "cannot make a pipe";
        return nullptr;
    }
    if (!impl->openListener(error)) return nullptr;
    Impl* s = impl.get();
    s->listenerId = printer.addListener([s](Signal) { s->wake.wake(); });
    s->thread = std::thread([s] { s->run(); });
    return std::unique_ptr<TcpServer>(new TcpServer(std::move(impl)));
}

TcpServer::TcpServer(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

TcpServer::~TcpServer()
{
    m_impl->printer.removeListener(m_impl->listenerId);
    m_impl->stop = true;
    m_impl->wake.wake();
    if (m_impl->thread.joinable()) m_impl->thread.join();
}

void TcpServer::setIdleTimeout(DWORD ms)
{
    m_impl->idleMs = ms;
    m_impl->wake.wake();
}

DWORD TcpServer::idleTimeout() const { return m_impl->idleMs; }

int TcpServer::port() const { return m_impl->port; }
bool TcpServer::connected() const { return m_impl->connected; }
unsigned TcpServer::connectionRestarts() const { return m_impl->clientRestarts; }
unsigned TcpServer::connections() const { return m_impl->connections; }

// ---------------------------------------------------------------------------------------------

struct PtyEndpoint::Impl {
    Printer& printer;
    const int channel;   // the printer's replies to the terminal's host
    int master = -1;
    int slave = -1;   // kept open so that the master never sees a hang-up between host sessions
    std::string slavePath;
    WakePipe wake;
    std::thread thread;
    std::atomic<bool> stop{false};
    int listenerId = 0;

    explicit Impl(Printer& p) : printer(p), channel(p.openChannel()) {}
    ~Impl()
    {
        printer.closeChannel(channel);
        if (slave >= 0) close(slave);
        if (master >= 0) close(master);
    }

    void drainPrinter()
    {
        std::uint8_t buf[4096];
        for (;;) {
            size_t n = printer.transmit(buf, sizeof buf, 0, channel);
            if (n == 0 || !writeAll(master, buf, n)) break;
        }
    }

    void run()
    {
        while (!stop) {
            pollfd fds[2] = {{wake.fd[0], POLLIN, 0}, {master, POLLIN, 0}};
            if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
            if (fds[0].revents) {
                wake.drain();
                drainPrinter();
            }
            if (fds[1].revents & POLLIN) {
                std::uint8_t buf[4096];
                ssize_t n = read(master, buf, sizeof buf);
                if (n > 0) {
                    printer.receive(buf, static_cast<size_t>(n), channel);
                    drainPrinter();
                }
            }
        }
        takeArrived(printer, channel, master);
    }
};

std::unique_ptr<PtyEndpoint> PtyEndpoint::open(Printer& printer, std::string* error)
{
    auto impl = std::make_unique<Impl>(printer);
    auto fail = [&](const char* what) -> std::unique_ptr<PtyEndpoint> {
        if (error) *error = std::string(what) + ": " + std::strerror(errno);
        return nullptr;
    };
    impl->master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (impl->master < 0) return fail("posix_openpt");
    char name[128];
    if (grantpt(impl->master) != 0 || unlockpt(impl->master) != 0 ||
        ptsname_r(impl->master, name, sizeof name) != 0)
        return fail("pseudo-terminal");
    impl->slavePath = name;
    impl->slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (impl->slave < 0) return fail(name);
    // Bytes pass unchanged: no echo, no line editing, no CR/LF translation.
    termios t{};
    if (tcgetattr(impl->slave, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(impl->slave, TCSANOW, &t);
    }
    int flags = fcntl(impl->master, F_GETFL);
    fcntl(impl->master, F_SETFL, flags | O_NONBLOCK);
    if (!impl->wake.open()) return fail("pipe");
    Impl* s = impl.get();
    s->listenerId = printer.addListener([s](Signal) { s->wake.wake(); });
    s->thread = std::thread([s] { s->run(); });
    return std::unique_ptr<PtyEndpoint>(new PtyEndpoint(std::move(impl)));
}

PtyEndpoint::PtyEndpoint(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

PtyEndpoint::~PtyEndpoint()
{
    m_impl->printer.removeListener(m_impl->listenerId);
    m_impl->stop = true;
    m_impl->wake.wake();
    if (m_impl->thread.joinable()) m_impl->thread.join();
}

const std::string& PtyEndpoint::slavePath() const { return m_impl->slavePath; }

}   // namespace devsim
