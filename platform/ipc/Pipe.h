// Named pipes: Unix-domain stream sockets in the private folder of the machine root. The server
// checks each client's user (SO_PEERCRED) and the client checks the server's, so a pipe connects
// only processes of users that trust each other. Any machine root serves: a socket path too long
// for the address is reached through a descriptor of its folder. Time-outs run on the platform clock.
#pragma once

#include "platform/base/Types.h"

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat::ipc {

struct PipePeer {
    pid_t pid = 0;
    uid_t uid = 0;
    gid_t gid = 0;
};

// Who may be on the other end: the caller's own user, root, and the users listed.
struct PipeTrust {
    std::vector<uid_t> users;
    bool ownUser = true;
    bool root = true;
    bool allows(uid_t uid) const;
};

class PipeConnection {
public:
    ~PipeConnection();
    PipeConnection(const PipeConnection&) = delete;
    PipeConnection& operator=(const PipeConnection&) = delete;

    // ERROR_SUCCESS with *done bytes moved (a read returns as soon as some bytes came), ERROR_TIMEOUT,
    // or ERROR_BROKEN_PIPE when the other end closed (a read of 0 bytes).
    DWORD write(const void* data, size_t size, DWORD timeoutMs, size_t* done = nullptr);
    DWORD read(void* buffer, size_t size, DWORD timeoutMs, size_t* done);
    // Reads exactly size bytes, or fails.
    DWORD readAll(void* buffer, size_t size, DWORD timeoutMs);
    const PipePeer& peer() const { return m_peer; }

private:
    friend class PipeServer;
    friend std::unique_ptr<PipeConnection> connectPipe(std::u16string_view, DWORD, DWORD*, const PipeTrust&);
    PipeConnection(int fd, PipePeer peer) : m_fd(fd), m_peer(peer) {}
    int m_fd;
    PipePeer m_peer;
};

class PipeServer {
public:
    // name: "\\.\pipe\Name" or "Name". ERROR_ALREADY_EXISTS when another server has it (one
    // server per name); a socket left by a dead server is replaced.
    static std::unique_ptr<PipeServer> create(std::u16string_view name, DWORD* error, PipeTrust trust = {});
    ~PipeServer();
    PipeServer(const PipeServer&) = delete;
    PipeServer& operator=(const PipeServer&) = delete;

    // Waits for the next client. A client whose user is not trusted is disconnected at once and the
    // result is nullptr with ERROR_ACCESS_DENIED; ERROR_TIMEOUT when none came in time.
    std::unique_ptr<PipeConnection> accept(DWORD timeoutMs, DWORD* error);
    const std::string& path() const { return m_path; }

private:
    PipeServer(int fd, int lockFd, std::string path, PipeTrust trust)
        : m_fd(fd), m_lockFd(lockFd), m_path(std::move(path)), m_trust(std::move(trust))
    {}
    int m_fd;
    int m_lockFd;
    std::string m_path;
    PipeTrust m_trust;
};

// Connects to a server, waiting up to timeoutMs for it to appear (ERROR_FILE_NOT_FOUND after).
// A server run by an untrusted user gives ERROR_ACCESS_DENIED.
std::unique_ptr<PipeConnection> connectPipe(std::u16string_view name, DWORD timeoutMs, DWORD* error,
                                            const PipeTrust& trust = {});

}   // namespace plat::ipc
