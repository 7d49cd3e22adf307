// Serves one simulated printer to one host at a time over TCP on the loopback address, and
// optionally over a pseudo-terminal (the serial kind). A restart of the printer closes the
// connection; the server accepts again once the printer is back. A connection that ends drops
// the printer's half-received command; one that stays idle too long is closed.
#pragma once

#include "outside/devsim/Printer.h"

#include <memory>
#include <string>

namespace devsim {

class TcpServer {
public:
    // Listens on 127.0.0.1:port (0 picks a free port). Only loopback addresses are accepted;
    // nullptr (with *error) otherwise or when the port cannot be bound.
    static std::unique_ptr<TcpServer> start(Printer& printer, const std::string& address, int port,
                                            std::string* error = nullptr);
    ~TcpServer();   // stops serving and closes the connection
    TcpServer(const TcpServer&) = delete;
    TcpServer& operator=(const TcpServer&) = delete;

    // Closes a connection that has sent nothing for this long (0: never), so that the next
    // host is served. Measured on the platform clock.
    void setIdleTimeout(DWORD ms);
    DWORD idleTimeout() const;

    int port() const;
    bool connected() const;
    unsigned connections() const;   // accepted so far
    // The printer's restart count when the last connection came in. A connection from before the
    // printer's latest restart is closed, so once this reaches that count the host that is
    // connected() reaches the printer as it is now.
    unsigned connectionRestarts() const;

private:
    struct Impl;
    explicit TcpServer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

// The serial kind: the printer behind a pseudo-terminal. The host opens slavePath().
class PtyEndpoint {
public:
    static std::unique_ptr<PtyEndpoint> open(Printer& printer, std::string* error = nullptr);
    ~PtyEndpoint();
    PtyEndpoint(const PtyEndpoint&) = delete;
    PtyEndpoint& operator=(const PtyEndpoint&) = delete;

    const std::string& slavePath() const;

private:
    struct Impl;
    explicit PtyEndpoint(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

// Whether a listen address is loopback (127.0.0.0/8, "localhost" or ::1).
bool isLoopbackAddress(const std::string& address);

// Whether a TcpServer of any program on this machine holds `port`: from its first listen until it
// stops, through its printer's restarts. No server's own choice of a port takes a held one.
bool portHeldByAServer(int port);

}   // namespace devsim
