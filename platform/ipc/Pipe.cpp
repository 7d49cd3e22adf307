/*
 * Carries byte streams between processes over Unix stream sockets, with one socket file per pipe
 * name in the shared object folder. A server first takes a lock file beside the socket, then binds
 * and listens, and keeps the lock until its socket file is gone. Both accepting and connecting
 * check the other side's user id against a PipeTrust before a PipeConnection is handed out.
 * Connections are non-blocking: reads and writes try the socket first and wait in waitFd only when
 * it would block, against a deadline on the platform clock.
 */
#include "platform/ipc/Pipe.h"

#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/ipc/NamedObjects.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace plat::ipc {

namespace {

// Socket file names longer than this end in a hash, so that the folder's descriptor path below
// always has room.
constexpr size_t kMaxSocketFileName = 80;

// Server and client both map names through here, so they meet at the same file whether or not the
// name carries the pipe prefix.
std::optional<std::string> socketFileName(std::u16string_view name)
{
    constexpr std::u16string_view kPrefix = u"\\\\.\\pipe\\";
    if (name.size() >= kPrefix.size() && equalsNoCase(name.substr(0, kPrefix.size()), kPrefix))
        name.remove_prefix(kPrefix.size());
    auto file = objectFileName(name, "pipe-");
    if (!file || file->size() <= kMaxSocketFileName) return file;
    char buf[32];
    std::uint64_t h = 1469598103934665603ULL;
    // FNV-1a over the whole escaped name; the result is always 22 characters, "pipe-_" and 16 hex
    // digits.
    for (unsigned char c : *file) h = (h ^ c) * 1099511628211ULL;
    std::snprintf(buf, sizeof buf, "pipe-_%016llx", static_cast<unsigned long long>(h));
    return std::string(buf);
}

// The address of a socket file in a folder. A socket path holds at most 107 bytes; the path of a
// deeper one goes through a descriptor of its folder (/proc/self/fd/N/NAME), so that any machine
// root serves, and the folder's own rights still decide who reaches it.
class SocketAddress {
public:
    // A failure leaves the address invalid, so callers test valid() before they use it. The limit
    // is "at least the array size" because the closing zero needs a byte too.
    SocketAddress(const std::string& folder, const std::string& file)
    {
        m_address.sun_family = AF_UNIX;
        std::string path = joinPath(folder, file);
        if (path.size() >= sizeof m_address.sun_path) {
            m_folder = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (m_folder < 0) return;
            // The kernel resolves this path at bind or connect, so the folder descriptor stays
            // open as long as the object. With descriptor 7 the prefix takes 16 bytes, and a file
            // name of 80 makes 96, which fits.
            path = "/proc/self/fd/" + std::to_string(m_folder) + "/" + file;
            if (path.size() >= sizeof m_address.sun_path) return;
        }
        std::memcpy(m_address.sun_path, path.c_str(), path.size() + 1);
        m_valid = true;
    }
    ~SocketAddress()
    {
        if (m_folder >= 0) ::close(m_folder);
    }
    // A copy would close the same folder descriptor twice.
    SocketAddress(const SocketAddress&) = delete;
    SocketAddress& operator=(const SocketAddress&) = delete;

    bool valid() const { return m_valid; }
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&m_address); }
    socklen_t size() const { return sizeof m_address; }

private:
    sockaddr_un m_address{};
    int m_folder = -1;
    bool m_valid = false;
};

// 1 ready, 0 time-out, -1 error. Polls in short real-time slices so that the deadline is judged on
// the platform clock.
int waitFd(int fd, short events, std::uint64_t deadline)
{
    // The first pass polls even when the deadline has passed, so a time-out of 0 still notices a
    // descriptor that is ready.
    for (bool first = true;; first = false) {
        std::uint64_t now = clock().nowMs();
        if (!first && now >= deadline) return 0;
        int slice = now >= deadline ? 0 : static_cast<int>(std::min<std::uint64_t>(deadline - now, 50));
        pollfd p{fd, events, 0};
        int r = ::poll(&p, 1, slice);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return -1;
        // Also reached on a hang-up or socket error; the caller's next send, recv or accept then
        // brings the real result.
        if (r > 0) return 1;
        if (deadline != kNever && clock().nowMs() >= deadline) return 0;
    }
}

PipePeer peerOf(int fd)
{
    ucred c{};
    socklen_t len = sizeof c;
    PipePeer p;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &c, &len) == 0) {
        p.pid = c.pid;
        p.uid = c.uid;
        p.gid = c.gid;
    } else {
        // An unknown peer gets the id -1, which PipeTrust::allows refuses before it looks at its
        // lists.
        p.uid = static_cast<uid_t>(-1);
    }
    return p;
}

void setNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

void setError(DWORD* error, DWORD e)
{
    if (error) *error = e;
}

}   // namespace

bool PipeTrust::allows(uid_t uid) const
{
    if (uid == static_cast<uid_t>(-1)) return false;
    if (ownUser && uid == geteuid()) return true;
    if (root && uid == 0) return true;
    return std::find(users.begin(), users.end(), uid) != users.end();
}

// ---- connection ----

PipeConnection::~PipeConnection() { ::close(m_fd); }

// One deadline covers the whole buffer, however many sends it takes. On failure done tells how
// much went out: if 60 of 100 bytes were sent before the time-out, the peer may already read those
// 60, and a retry has to go on from there.
DWORD PipeConnection::write(const void* data, size_t size, DWORD timeoutMs, size_t* done)
{
    const std::uint64_t deadline = deadlineAfter(timeoutMs);
    size_t sent = 0;
    auto* p = static_cast<const char*>(data);
    while (sent < size) {
        // Without MSG_NOSIGNAL, writing to a closed peer would raise SIGPIPE, which ends the
        // process by default.
        ssize_t n = ::send(m_fd, p + sent, size - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            int r = waitFd(m_fd, POLLOUT, deadline);
            if (r == 0) {
                if (done) *done = sent;
                return ERROR_TIMEOUT;
            }
            if (r > 0) continue;
        }
        if (done) *done = sent;
        return ERROR_BROKEN_PIPE;
    }
    if (done) *done = sent;
    return ERROR_SUCCESS;
}

// Returns with the first bytes that arrive, which may be fewer than size. done must not be null,
// and size must be above zero, since a recv of 0 is taken as the peer having closed.
DWORD PipeConnection::read(void* buffer, size_t size, DWORD timeoutMs, size_t* done)
{
    *done = 0;
    const std::uint64_t deadline = deadlineAfter(timeoutMs);
    for (;;) {
        ssize_t n = ::recv(m_fd, buffer, size, 0);
        if (n > 0) {
            *done = static_cast<size_t>(n);
            return ERROR_SUCCESS;
        }
        if (n == 0) return ERROR_BROKEN_PIPE;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return ERROR_BROKEN_PIPE;
        int r = waitFd(m_fd, POLLIN, deadline);
        if (r == 0) return ERROR_TIMEOUT;
        if (r < 0) return ERROR_BROKEN_PIPE;
    }
}

DWORD PipeConnection::readAll(void* buffer, size_t size, DWORD timeoutMs)
{
    const std::uint64_t deadline = deadlineAfter(timeoutMs);
    auto* p = static_cast<char*>(buffer);
    size_t got = 0;
    while (got < size) {
        std::uint64_t now = clock().nowMs();
        // Each read gets only the time that is left. The cap at INFINITE - 1 keeps a long but
        // finite wait from turning into an endless one.
        DWORD left = deadline == kNever
            ? INFINITE
            : static_cast<DWORD>(deadline > now ? std::min<std::uint64_t>(deadline - now, INFINITE - 1) : 0);
        size_t n = 0;
        if (DWORD e = read(p + got, size - got, left, &n)) return e;
        got += n;
    }
    return ERROR_SUCCESS;
}

// ---- server ----

std::unique_ptr<PipeServer> PipeServer::create(std::u16string_view name, DWORD* error, PipeTrust trust)
{
    auto file = socketFileName(name);
    if (!file) {
        setError(error, ERROR_INVALID_NAME);
        return nullptr;
    }
    const std::string folderPath = objectFolder();
    const std::string path = joinPath(folderPath, *file);
    // One server per name: it holds a lock beside the socket for its lifetime, so a socket whose
    // server died is recognised without connecting to it.
    std::string lockPath = path + ".lock";
    int lockFd = -1;
    for (int attempt = 0; attempt < 8 && lockFd < 0; ++attempt) {
        int l = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (l < 0) {
            setError(error, ERROR_ACCESS_DENIED);
            return nullptr;
        }
        if (::flock(l, LOCK_EX | LOCK_NB) != 0) {
            ::close(l);
            setError(error, ERROR_ALREADY_EXISTS);
            return nullptr;
        }
        // The lock counts only if the file is still the one under the name (a closing server
        // removes it).
        struct stat a {
        }, b{};
        // Between the open and the lock a closing server may unlink the file. We would then hold a
        // lock on a nameless file while another process locks a new one under the same name, so
        // differing inodes mean another try.
        if (::fstat(l, &a) == 0 && ::stat(lockPath.c_str(), &b) == 0 && a.st_ino == b.st_ino &&
            a.st_dev == b.st_dev)
            lockFd = l;
        else
            ::close(l);
    }
    if (lockFd < 0) {
        setError(error, ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // Closing the lock descriptor drops the lock. The lock file may stay behind, which does not
    // hinder the next server, as only a held lock counts.
    auto failWith = [&](int fd, DWORD e) -> std::unique_ptr<PipeServer> {
        if (fd >= 0) ::close(fd);
        ::close(lockFd);
        setError(error, e);
        return nullptr;
    };
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return failWith(-1, ERROR_NOT_ENOUGH_MEMORY);
    struct stat old {};
    // lstat looks at the entry itself, so a symbolic link counts as a foreign file and is left
    // alone. A stale socket has to go, because bind fails on an existing path.
    if (::lstat(path.c_str(), &old) == 0) {
        if (!S_ISSOCK(old.st_mode)) return failWith(fd, ERROR_ALREADY_EXISTS);
        ::unlink(path.c_str());   // left by a server that is gone
    }
    const SocketAddress a(folderPath, *file);
    if (!a.valid()) return failWith(fd, ERROR_INVALID_NAME);
    if (::bind(fd, a.get(), a.size()) != 0) return failWith(fd, ERROR_ACCESS_DENIED);
    struct stat folder {};
    // bind creates the file with rights cut by the umask, so they are set explicitly, and before
    // listen: until then a connect is refused and connectPipe tries again.
    bool groupFolder = ::stat(folderPath.c_str(), &folder) == 0 && (folder.st_mode & 0070) == 0070;
    ::chmod(path.c_str(), groupFolder ? 0660 : 0600);
    if (::listen(fd, 16) != 0) {
        ::unlink(path.c_str());
        return failWith(fd, ERROR_ACCESS_DENIED);
    }
    setNonBlocking(fd);
    setError(error, ERROR_SUCCESS);
    return std::unique_ptr<PipeServer>(new PipeServer(fd, lockFd, path, std::move(trust)));
}

// The order matters: once the lock file's name is gone, a new server can create and lock a fresh
// one, so the socket must be unlinked before it or we could remove the successor's socket.
PipeServer::~PipeServer()
{
    ::close(m_fd);
    ::unlink(m_path.c_str());
    ::unlink((m_path + ".lock").c_str());
    ::close(m_lockFd);
}

std::unique_ptr<PipeConnection> PipeServer::accept(DWORD timeoutMs, DWORD* error)
{
    const std::uint64_t deadline = deadlineAfter(timeoutMs);
    for (;;) {
        // On Linux an accepted socket does not inherit the listener's non-blocking mode, and the
        // time-outs of read and write depend on it.
        int c = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (c >= 0) {
            PipePeer peer = peerOf(c);
            // A refused peer ends the call, even with time left; the listener stays usable for
            // another accept.
            if (!m_trust.allows(peer.uid)) {
                ::close(c);
                setError(error, ERROR_ACCESS_DENIED);
                return nullptr;
            }
            setError(error, ERROR_SUCCESS);
            return std::unique_ptr<PipeConnection>(new PipeConnection(c, peer));
        }
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            setError(error, ERROR_BROKEN_PIPE);
            return nullptr;
        }
        int r = waitFd(m_fd, POLLIN, deadline);
        if (r <= 0) {
            setError(error, r == 0 ? ERROR_TIMEOUT : ERROR_BROKEN_PIPE);
            return nullptr;
        }
    }
}

// ---- client ----

std::unique_ptr<PipeConnection> connectPipe(std::u16string_view name, DWORD timeoutMs, DWORD* error,
                                            const PipeTrust& trust)
{
    auto file = socketFileName(name);
    if (!file) {
        setError(error, ERROR_INVALID_NAME);
        return nullptr;
    }
    const SocketAddress a(objectFolder(), *file);
    if (!a.valid()) {
        setError(error, ERROR_INVALID_NAME);
        return nullptr;
    }
    const std::uint64_t deadline = deadlineAfter(timeoutMs);
    for (;;) {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            setError(error, ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        if (::connect(fd, a.get(), a.size()) == 0) {
            // The client checks the server as well, before any data is exchanged.
            PipePeer peer = peerOf(fd);
            if (!trust.allows(peer.uid)) {
                ::close(fd);
                setError(error, ERROR_ACCESS_DENIED);
                return nullptr;
            }
            setNonBlocking(fd);
            setError(error, ERROR_SUCCESS);
            return std::unique_ptr<PipeConnection>(new PipeConnection(fd, peer));
        }
        int e = errno;
        ::close(fd);
        if (e == EACCES || e == EPERM) {
            setError(error, ERROR_ACCESS_DENIED);
            return nullptr;
        }
        // These three are worth waiting for: no socket file yet, a file nobody listens on, such as
        // between bind and listen, or a full queue.
        if (e != ENOENT && e != ECONNREFUSED && e != EAGAIN) {
            setError(error, ERROR_BROKEN_PIPE);
            return nullptr;
        }
        // The server is not there yet: look again shortly, until the deadline.
        std::uint64_t now = clock().nowMs();
        // Tested after the attempt, so a time-out of 0 still tries once. A wait that runs out
        // reports ERROR_FILE_NOT_FOUND, not ERROR_TIMEOUT.
        if (now >= deadline) {
            setError(error, ERROR_FILE_NOT_FOUND);
            return nullptr;
        }
        sleepMs(static_cast<std::uint32_t>(std::min<std::uint64_t>(deadline - now, 5)));
    }
}

}   // namespace plat::ipc
