// Network ports: a TCP connection to host:port (9100 unless the port names another).
#include "outside/PortCommLib/FdTransport.h"

#include "platform/base/Clock.h"

#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace portcomm {

namespace {

// Connecting gives up after this long.
constexpr std::uint64_t kConnectMs = 3000;

class TcpTransport final : public FdTransport {
public:
    TcpTransport(std::string host, int port) : m_host(std::move(host)), m_port(port) {}

    DWORD open() override
    {
        close();
        addrinfo hints{};
        // Both IPv4 and IPv6 addresses are wanted. The port is passed as digits, so AI_NUMERICSERV
        // spares a look-up of service names.
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_NUMERICSERV;
        addrinfo* found = nullptr;
        if (getaddrinfo(m_host.c_str(), std::to_string(m_port).c_str(), &hints, &found) != 0 || !found)
            return QVC_ERR_OPEN_FAILED;
        DWORD result = QVC_ERR_OPEN_FAILED;
        // One deadline for all addresses together, started after the name was resolved: a first
        // address that uses up the 3000 ms leaves no waiting time for the next.
        std::uint64_t deadline = plat::clock().nowMs() + kConnectMs;
        // The first address that takes the connection; the connection itself is the only place
        // replies can come from.
        for (addrinfo* a = found; a && result != QVC_SUCCESS; a = a->ai_next) {
            // Non-blocking, so that connect() returns at once and the wait below can be limited.
            int s = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
            if (s < 0) continue;
            int rc = connect(s, a->ai_addr, a->ai_addrlen);
            if (rc != 0 && errno == EINPROGRESS) {
                // Ready for writing means the attempt has ended, not that it worked; SO_ERROR
                // holds the outcome, 0 for a connection.
                if (waitFd(s, POLLOUT, -1, deadline) == FdReady::Ready) {
                    int err = 0;
                    socklen_t len = sizeof err;
                    getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len);
                    rc = err == 0 ? 0 : -1;
                } else {
                    rc = -1;
                }
            }
            // The global close() is meant here: the failed socket was not adopted yet, so the
            // member close() would not reach it.
            if (rc != 0) {
                ::close(s);
                continue;
            }
            int one = 1;
            // Short requests go out at once and do not wait for earlier data to be acknowledged.
            setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            adopt(s);
            result = QVC_SUCCESS;
        }
        freeaddrinfo(found);
        return result;
    }

    DWORD write(const std::uint8_t* data, size_t n, size_t* done, std::uint64_t deadlineMs) override
    {
        // send() instead of write() so that a closed peer gives an error, not SIGPIPE.
        *done = 0;
        if (fd() < 0) return QVC_ERR_DISCONNECTED;
        while (*done < n) {
            ssize_t w = send(fd(), data + *done, n - *done, MSG_NOSIGNAL);
            // The kernel may take part of the block; *done moves on and the next round sends from
            // there.
            if (w > 0) {
                *done += static_cast<size_t>(w);
                continue;
            }
            // A signal is no failure, and a full send buffer leads to the wait below. Other errors
            // mean the connection is lost.
            if (w < 0 && errno == EINTR) continue;
            if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return QVC_ERR_DISCONNECTED;
            FdReady r = waitFd(fd(), POLLOUT, -1, deadlineMs);
            // *done still tells how much went, so the caller can go on from that byte.
            if (r == FdReady::Expired) return QVC_ERR_RETRY;
            if (r == FdReady::Error) return QVC_ERR_DISCONNECTED;
        }
        return QVC_SUCCESS;
    }

protected:
    // On a TCP socket a read of zero bytes means that the peer has closed, unlike on the raw
    // serial line, where it means nothing has come yet.
    bool zeroReadIsEnd() const override { return true; }

private:
    std::string m_host;
    int m_port;
};

}   // namespace

std::unique_ptr<Transport> makeTcpTransport(const Target& target)
{
    return std::make_unique<TcpTransport>(target.host, target.port);
}

}   // namespace portcomm
