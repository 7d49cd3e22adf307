/*
 * Starts programs with posix_spawn, collects their output and exit code, and puts the Win32
 * process calls on top. startProcess prepares arguments, environment and pipes, then hands the
 * child to a ProcessObject, whose monitor runs on a detached thread: it drains the output, reaps
 * the child, records the code and wakes waiters. The object's mutex guards the output and end
 * state that this thread shares with callers. A child that ends through ExitProcess also sends its
 * 32-bit code through a pipe, because its exit status keeps eight bits. OpenProcess returns a
 * WatchedProcess, which can be waited for but holds no output or code.
 */
#include "platform/base/Process.h"

#include "platform/base/KernelObject.h"
#include "platform/base/Path.h"
#include "platform/base/Sync.h"
#include "platform/base/Thread.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace plat::detail {

// A started program. A monitor thread collects its output and reaps it; the object is signalled
// once the program has ended and its output is complete.
class ProcessObject final : public KernelObject {
public:
    // Takes ownership of the descriptors; -1 marks one that does not exist.
    ProcessObject(pid_t pid, int pidfd, int outFd, int codeFd, int codeWriteFd)
        : m_pid(pid), m_pidfd(pidfd), m_outFd(outFd), m_codeFd(codeFd), m_codeWriteFd(codeWriteFd)
    {
    }
    ~ProcessObject() override
    {
        if (m_pidfd >= 0) ::close(m_pidfd);
        if (m_outFd >= 0) ::close(m_outFd);
        if (m_codeFd >= 0) ::close(m_codeFd);
        if (m_codeWriteFd >= 0) ::close(m_codeWriteFd);
    }

    // Acquiring changes nothing, so once the program has ended each later wait succeeds too.
    AcquireResult tryAcquire() override
    {
        return isSignalled() ? AcquireResult::Acquired : AcquireResult::NotSignalled;
    }
    bool isSignalled() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_ended;
    }

    void monitor();
    bool terminate(UINT exitCode);
    DWORD fullExitCode(int status);

    DWORD pid() const { return static_cast<DWORD>(m_pid); }
    // Returns a copy, since the monitor may still be appending; before the program has ended it is
    // the output so far.
    std::string output()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_output;
    }
    DWORD exitCode()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_ended ? m_exitCode : STILL_ACTIVE;
    }

private:
    // Data: bytes were appended. Nothing: a non-blocking pipe is empty for now. End: no writer is
    // left, or the read failed.
    enum class Read { Data, Nothing, End };
    Read readOutput();
    void append(const char* data, size_t n)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_output.append(data, n);
    }

    std::mutex m_mutex;
    const pid_t m_pid;
    int m_pidfd;
    int m_outFd;
    int m_codeFd;        // the read end of the pipe ExitProcess writes its 32-bit code to
    int m_codeWriteFd;   // its write end, which the program opens through /proc
    bool m_reaped = false;   // after this the pid may belong to another process
    bool m_ended = false;
    // Set by the first terminate, together with its code; monitor reports that code if SIGKILL is
    // what ended the program.
    bool m_terminated = false;
    UINT m_terminateCode = 0;
    DWORD m_exitCode = STILL_ACTIVE;
    std::string m_output;
};

ProcessObject::Read ProcessObject::readOutput()
{
    char buf[16384];
    for (;;) {
        // One successful read per call. While monitor polls, the pipe is still blocking, so this
        // is called only after poll has reported something on it.
        const ssize_t n = ::read(m_outFd, buf, sizeof buf);
        if (n > 0) {
            append(buf, static_cast<size_t>(n));
            return Read::Data;
        }
        if (n < 0 && errno == EINTR) continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? Read::Nothing : Read::End;
    }
}

void ProcessObject::monitor()
{
    bool outputOpen = m_outFd >= 0;
    if (m_pidfd >= 0 || outputOpen) {
        pollfd fds[2] = {{m_pidfd, POLLIN, 0}, {outputOpen ? m_outFd : -1, POLLIN, 0}};
        // Without a pidfd the end of the output stands for the end of the program.
        for (;;) {
            if (m_pidfd < 0 && !outputOpen) break;
            // poll skips a negative descriptor. Without this, a pipe at its end would report
            // POLLHUP each time and the loop would spin until the program ended.
            fds[1].fd = outputOpen ? m_outFd : -1;
            const int r = ::poll(fds, 2, -1);
            if (r < 0) {
                if (errno == EINTR) continue;
                break;
            }
            if (outputOpen && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)))
                outputOpen = readOutput() != Read::End;
            if (m_pidfd >= 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) break;
        }
    }

    int status = 0;
    pid_t r;
    do {
        // Blocks until the child has ended, which matters without a pidfd: a program may close its
        // output and run on. The mutex is not held here, so output() and terminate() still work
        // meanwhile.
        r = ::waitpid(m_pid, &status, 0);
    } while (r < 0 && errno == EINTR);

    // What the program wrote before it ended is in the pipe; a child it left behind may keep the
    // pipe open, so take only what is there.
    if (m_outFd >= 0 && outputOpen) {
        ::fcntl(m_outFd, F_SETFL, ::fcntl(m_outFd, F_GETFL) | O_NONBLOCK);
        // Stops at an empty pipe as well as at its end, so a background child holding the write
        // end cannot delay the signal.
        while (readOutput() == Read::Data) {}
    }

    {
        // The code and m_ended change under one lock, so a caller that sees the end also sees the
        // final code. Death by a signal gives 128 plus its number, for example 128 + 15 = 143 for
        // SIGTERM, unless it was the SIGKILL that terminate sent.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reaped = true;
        if (r < 0)
            m_exitCode = 0xFFFFFFFFu;   // reaped elsewhere: the code is lost, never report success
        else if (WIFEXITED(status))
            m_exitCode = fullExitCode(WEXITSTATUS(status));
        else if (WIFSIGNALED(status))
            m_exitCode = m_terminated && WTERMSIG(status) == SIGKILL
                ? m_terminateCode
                : 128u + static_cast<DWORD>(WTERMSIG(status));
        else
            m_exitCode = 0xFFFFFFFFu;
        m_ended = true;
        if (m_outFd >= 0) {
            ::close(m_outFd);
            m_outFd = -1;
        }
        if (m_pidfd >= 0) {
            ::close(m_pidfd);
            m_pidfd = -1;
        }
    }
    // Comes after m_ended is set, so that a woken waiter finds the object signalled, and after the
    // lock is released, because isSignalled takes the same mutex.
    notifyWaiters();
}

// The code ExitProcess sent, when it agrees with the status the program ended with; else the status.
DWORD ProcessObject::fullExitCode(int status)
{
    DWORD code = static_cast<DWORD>(status);
    if (m_codeFd < 0) return code;
    unsigned char b[4];
    ssize_t n;
    do {
        // The pipe is non-blocking. This process still holds the write end, so a blocking read
        // would wait forever for a program that sent nothing.
        n = ::read(m_codeFd, b, sizeof b);
    } while (n < 0 && errno == EINTR);
    if (n == 4) {
        // Lowest byte first, the order in which ExitProcess writes them.
        const DWORD sent = DWORD(b[0]) | DWORD(b[1]) << 8 | DWORD(b[2]) << 16 | DWORD(b[3]) << 24;
        if (plat::exitStatusOf(sent) == status) code = sent;
    }
    ::close(m_codeFd);
    m_codeFd = -1;
    if (m_codeWriteFd >= 0) ::close(m_codeWriteFd);
    m_codeWriteFd = -1;
    return code;
}

// Sends the kill and returns without waiting for the end. A repeated call kills again but keeps
// the first call's code. Once monitor has marked the child as reaped, it returns false and sends
// nothing.
bool ProcessObject::terminate(UINT exitCode)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_reaped) return false;
    if (!m_terminated) {
        m_terminated = true;
        m_terminateCode = exitCode;
    }
    ::kill(m_pid, SIGKILL);
    return true;
}

// A process this one did not start: signalled when it has ended. Its end is seen through a pidfd
// (or, without one, by the id's absence) at the interval at which the platform re-checks objects
// another process changes.
class WatchedProcess final : public KernelObject {
public:
    WatchedProcess(pid_t pid, int pidfd) : m_pid(pid), m_pidfd(pidfd) {}
    ~WatchedProcess() override
    {
        if (m_pidfd >= 0) ::close(m_pidfd);
    }
    AcquireResult tryAcquire() override
    {
        return isSignalled() ? AcquireResult::Acquired : AcquireResult::NotSignalled;
    }
    bool isSignalled() override
    {
        // Signal 0 delivers nothing and only tests the id. EPERM means that the process exists but
        // belongs to someone else, so ESRCH alone counts as ended.
        if (m_pidfd < 0) return ::kill(m_pid, 0) != 0 && errno == ESRCH;
        pollfd p{m_pidfd, POLLIN, 0};
        // A pidfd becomes readable when its process ends; the zero timeout makes this a look, not
        // a wait.
        return ::poll(&p, 1, 0) > 0;
    }
    // No monitor thread calls notifyWaiters for this object, so a wait has to look again by
    // itself.
    unsigned pollIntervalMs() const override { return 2; }

private:
    const pid_t m_pid;
    const int m_pidfd;
};

}   // namespace plat::detail

namespace {

using plat::detail::ProcessObject;

// INVALID_HANDLE_VALUE is no real object and must be sorted out before dynamic_cast reads through
// the pointer. Handles of other kinds, WatchedProcess included, give nullptr.
ProcessObject* asProcess(HANDLE h)
{
    if (!h || h == INVALID_HANDLE_VALUE) return nullptr;
    return dynamic_cast<ProcessObject*>(h);
}

HANDLE fail(DWORD error)
{
    SetLastError(error);
    return nullptr;
}

// Takes the error as an argument because posix_spawn returns its error instead of setting errno.
DWORD errorFromErrno(int e)
{
    switch (e) {
    case ENOENT:
    case ENOTDIR: return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    case ENOEXEC:
    case ELIBBAD: return ERROR_BAD_FORMAT;
    case ENOMEM:
    case EAGAIN: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_INVALID_FUNCTION;
    }
}

// The texts go on as C strings, which a NUL inside would cut short without notice.
bool hasNul(const std::string& s) { return s.find('\0') != std::string::npos; }

std::string_view variableName(std::string_view entry) { return entry.substr(0, entry.find('=')); }

// Ends the spawn attribute objects on every path out.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attr);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
};

constexpr std::string_view kExitPipeVariable = "POSSUITE_EXIT_PIPE";

// How long runProcess waits for a killed program to be reaped.
constexpr DWORD kReapAfterKillMs = 10000;

}   // namespace

namespace plat {

// Returns an object with one reference for the caller, or nullptr with the last error set. The
// path must be absolute; PATH is not searched. Failure to create the exit code pipe is not an
// error: the program's eight-bit status is then used.
HANDLE startProcess(const std::string& absolutePath, const std::vector<std::string>& args,
                    const ProcessOptions& options)
{
    if (absolutePath.empty() || hasNul(absolutePath) || !isAbsolutePath(absolutePath))
        return fail(ERROR_INVALID_NAME);
    for (const auto& a : args)
        if (hasNul(a)) return fail(ERROR_INVALID_PARAMETER);
    // An entry needs a name before its '='. An empty entry fails the find test, so front() is not
    // called on it.
    for (const auto& e : options.extraEnvironment)
        if (hasNul(e) || e.find('=') == std::string::npos || e.front() == '=')
            return fail(ERROR_INVALID_PARAMETER);

    struct stat st;
    if (::stat(absolutePath.c_str(), &st) != 0) return fail(errorFromErrno(errno));
    if (S_ISDIR(st.st_mode) || ::access(absolutePath.c_str(), X_OK) != 0) return fail(ERROR_ACCESS_DENIED);
    if (!options.workingDirectory.empty() &&
        (hasNul(options.workingDirectory) || ::stat(options.workingDirectory.c_str(), &st) != 0 ||
         !S_ISDIR(st.st_mode)))
        return fail(ERROR_PATH_NOT_FOUND);

    // argv and envp hold pointers into the caller's strings, which must stay unchanged until
    // posix_spawn has returned.
    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(absolutePath.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    std::vector<char*> envp;
    for (char** e = environ; e && *e; ++e) {
        // An inherited exit pipe variable describes the pipe between this process and its own
        // starter, so it is not passed on. Entries that extraEnvironment names again are dropped
        // too, so the program does not see two values for one name.
        bool replaced = variableName(*e) == kExitPipeVariable;
        for (const auto& extra : options.extraEnvironment)
            if (variableName(*e) == variableName(extra)) replaced = true;
        if (!replaced) envp.push_back(*e);
    }
    for (const auto& extra : options.extraEnvironment) envp.push_back(const_cast<char*>(extra.c_str()));
    envp.push_back(nullptr);

    // The pipe of the 32-bit exit code (see ExitProcess): the program opens its write end through
    // this process's descriptor table, so that no descriptor of ours reaches it.
    int codeFds[2] = {-1, -1};
    std::string codeVariable;
    if (::pipe2(codeFds, O_CLOEXEC | O_NONBLOCK) == 0) {
        struct stat ps;
        if (::fstat(codeFds[1], &ps) == 0) {
            // For process 4711, descriptor 9 and inode 88213 the value is "4711:9:88213". The
            // string is declared outside this block because envp points into it until the spawn.
            codeVariable = std::string(kExitPipeVariable) + "=" + std::to_string(::getpid()) + ":" +
                std::to_string(codeFds[1]) + ":" + std::to_string(ps.st_ino);
            // Goes in before the closing null pointer.
            envp.insert(envp.end() - 1, const_cast<char*>(codeVariable.c_str()));
        }
    }
    auto closeCodePipe = [&] {
        for (int& fd : codeFds)
            if (fd >= 0) ::close(fd), fd = -1;
    };

    int pipeFds[2] = {-1, -1};
    if (options.captureOutput && ::pipe2(pipeFds, O_CLOEXEC) != 0) {
        closeCodePipe();
        return fail(ERROR_NOT_ENOUGH_MEMORY);
    }

    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (options.captureOutput) {
        // Both streams share one pipe, so their texts are collected in the order written. The
        // copies made by dup2 lack close-on-exec and survive into the program.
        posix_spawn_file_actions_adddup2(&setup.actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&setup.actions, pipeFds[1], STDERR_FILENO);
    }
    // The folder changes in the child alone, and the absolute program path is not affected by it.
    if (!options.workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&setup.actions, options.workingDirectory.c_str());
    // Nothing of ours but the three standard streams reaches the program.
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);

    // The program starts with default signal handling and nothing blocked, whatever this process set.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&setup.attr, &none);
    posix_spawnattr_setsigdefault(&setup.attr, &all);
    posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    const int rc =
        ::posix_spawn(&pid, absolutePath.c_str(), &setup.actions, &setup.attr, argv.data(), envp.data());
    // This copy of the write end must go, or the monitor would never see the end of the output.
    if (pipeFds[1] >= 0) ::close(pipeFds[1]);
    if (rc != 0) {
        if (pipeFds[0] >= 0) ::close(pipeFds[0]);
        closeCodePipe();
        return fail(errorFromErrno(rc));
    }

    // Stays -1 where the kernel offers no pidfd; monitor then goes by the end of the output and
    // waitpid.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    auto* process = new detail::ProcessObject(pid, pidfd < 0 ? -1 : pidfd, pipeFds[0], codeFds[0], codeFds[1]);
    // Taken before the thread starts, so the object outlives a caller that closes its handle while
    // the program still runs.
    process->addRef();   // the monitor's reference
    try {
        // Takes part in a manual clock's run as its starter does: a program that runs holds the clock.
        plat::spawnThread([process] {
            process->monitor();
            process->release();
        }).detach();
    } catch (...) {
        // Without a thread the work is done here: kill the child, let monitor reap it, then drop
        // both the monitor's and the caller's reference.
        process->terminate(1);
        process->monitor();
        process->release();
        process->release();
        return fail(ERROR_NOT_ENOUGH_MEMORY);
    }
    return process;
}

std::string processOutput(HANDLE process)
{
    ProcessObject* p = asProcess(process);
    return p ? p->output() : std::string();
}

DWORD processId(HANDLE process)
{
    ProcessObject* p = asProcess(process);
    return p ? p->pid() : 0;
}

// Gives the exit code, or nullopt if the program could not be started or did not end in time.
// After a timeout it is killed, and output still receives what was collected, so the call may last
// kReapAfterKillMs longer than timeoutMs.
std::optional<DWORD> runProcess(const std::string& absolutePath, const std::vector<std::string>& args,
                                DWORD timeoutMs, std::string* output, const ProcessOptions& options)
{
    ProcessOptions o = options;
    if (output) o.captureOutput = true;
    UniqueHandle process(startProcess(absolutePath, args, o));
    if (!process) return std::nullopt;

    std::optional<DWORD> result;
    const DWORD w = WaitForSingleObject(process.get(), timeoutMs);
    if (w == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(process.get(), &code);
        result = code;
    } else {
        TerminateProcess(process.get(), 1);
        // Gives the monitor time to take the remaining output and reap the child before the output
        // is read below.
        WaitForSingleObject(process.get(), kReapAfterKillMs);
    }
    if (output) *output = processOutput(process.get());
    // Set last, because the calls above may leave an error of their own.
    if (!result) SetLastError(w == WAIT_TIMEOUT ? ERROR_TIMEOUT : ERROR_INVALID_FUNCTION);
    return result;
}

}   // namespace plat

namespace plat {

// Fits a code into the eight bits of an exit status without turning a failure into success: 0x1234
// gives 52, while 0x100, whose low byte is 0, gives 1.
int exitStatusOf(DWORD exitCode)
{
    if (exitCode == 0) return 0;
    const int low = static_cast<int>(exitCode & 0xFF);
    return low == 0 ? 1 : low;
}

}   // namespace plat

// Ends through _exit, which runs no atexit handlers or static destructors and does not flush
// stdio, hence the flush first. If the full code cannot be sent, the starter still gets the
// reduced status.
void ExitProcess(UINT exitCode)
{
    std::fflush(nullptr);
    // "<starter's pid>:<descriptor>:<inode>": only the starter's own pipe is written to, and only
    // while the starter is still this process's parent.
    const char* v = std::getenv(std::string(kExitPipeVariable).c_str());
    unsigned long parent = 0, fd = 0, inode = 0;
    if (v && std::sscanf(v, "%lu:%lu:%lu", &parent, &fd, &inode) == 3 && parent == static_cast<unsigned long>(::getppid())) {
        const std::string path = "/proc/" + std::to_string(parent) + "/fd/" + std::to_string(fd);
        const int out = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        struct stat st;
        // The starter may have closed that descriptor and reused its number, so type and inode
        // must match before anything is written.
        if (out >= 0 && ::fstat(out, &st) == 0 && S_ISFIFO(st.st_mode) && st.st_ino == inode) {
            const unsigned char b[4] = {static_cast<unsigned char>(exitCode), static_cast<unsigned char>(exitCode >> 8),
                                        static_cast<unsigned char>(exitCode >> 16),
                                        static_cast<unsigned char>(exitCode >> 24)};
            ssize_t n;
            do {
                // Four bytes are far below PIPE_BUF, so they arrive whole or not at all.
                n = ::write(out, b, sizeof b);
            } while (n < 0 && errno == EINTR);
        }
        if (out >= 0) ::close(out);
    }
    ::_exit(plat::exitStatusOf(exitCode));
}

// While the program runs this succeeds and gives STILL_ACTIVE.
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode)
{
    ProcessObject* p = asProcess(process);
    if (!p) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!exitCode) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *exitCode = p->exitCode();
    return TRUE;
}

// The access and inherit arguments are ignored. ESRCH means that there is no such process; after
// other pidfd failures the process is watched by its id.
HANDLE OpenProcess(DWORD, BOOL, DWORD processId)
{
    const auto pid = static_cast<pid_t>(processId);
    if (pid <= 0) return fail(ERROR_INVALID_PARAMETER);
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0 && errno == ESRCH) return fail(ERROR_INVALID_PARAMETER);
    return new plat::detail::WatchedProcess(pid, pidfd < 0 ? -1 : pidfd);
}

BOOL TerminateProcess(HANDLE process, UINT exitCode)
{
    ProcessObject* p = asProcess(process);
    if (!p) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!p->terminate(exitCode)) {
        SetLastError(ERROR_ACCESS_DENIED);   // it has ended already
        return FALSE;
    }
    return TRUE;
}
