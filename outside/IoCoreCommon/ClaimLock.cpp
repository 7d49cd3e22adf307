#include "outside/IoCoreCommon/ClaimLock.h"

#include "outside/IoCoreCommon/CoreCodes.h"

#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/base/Trace.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace iocore {

namespace {

// The waiting line as it stands in its file: a header, then `count` entries, oldest first.
constexpr std::uint32_t kLineMagic = 0x51434F49;   // "IOCQ"
constexpr size_t kMostWaiting = 128;

struct LineHeader {
    std::uint32_t magic;          // 0
    std::uint32_t count;          // 4: entries that follow
    std::uint64_t nextTicket;     // 8
    std::uint64_t holderTicket;   // 16: the ticket the claim is held with, 0 when none is known
    std::int32_t holderPid;       // 24
    std::uint32_t reserved;       // 28
    std::uint64_t holderStart;    // 32: the holder process's start time, against reuse of its id
};
static_assert(sizeof(LineHeader) == 40);
static_assert(offsetof(LineHeader, nextTicket) == 8 && offsetof(LineHeader, holderTicket) == 16 &&
              offsetof(LineHeader, holderPid) == 24 && offsetof(LineHeader, holderStart) == 32);

struct LineEntry {
    std::uint64_t ticket;     // 0
    std::int32_t pid;         // 8
    std::uint32_t reserved;   // 12
    std::uint64_t start;      // 16
};
static_assert(sizeof(LineEntry) == 24);
static_assert(offsetof(LineEntry, pid) == 8 && offsetof(LineEntry, start) == 16);

// What /proc/<pid>/stat tells of a process: its start time (field 22) and whether it is ending
// (its first thread a zombie: other threads, and with them its open files, may still be there).
struct ProcessState {
    std::uint64_t start = 0;   // 0: there is no such process
    bool ending = false;
};
ProcessState processState(pid_t pid)
{
    char path[48];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    FILE* f = std::fopen(path, "re");
    if (!f) return {};
    char buf[1024];
    size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    // The command name in field 2 may hold blanks and parentheses: fields count from the last ')'.
    char* p = std::strrchr(buf, ')');
    if (!p || p[1] == 0 || p[2] == 0) return {};
    p += 2;
    const bool ending = *p == 'Z' || *p == 'X';
    for (int field = 3; field < 22 && p; ++field) {
        p = std::strchr(p, ' ');
        if (p) ++p;
    }
    return {p ? std::strtoull(p, nullptr, 10) : 0, ending};
}

struct Self {
    pid_t pid;
    std::uint64_t start;
};
Self self()
{
    // Asked again after a fork.
    static thread_local Self cached{0, 0};
    if (cached.pid != getpid()) cached = {getpid(), processState(getpid()).start};
    return cached;
}

// The process that stood in line or took the claim still runs.
bool running(std::int32_t pid, std::uint64_t start)
{
    const ProcessState p = processState(pid);
    return pid > 0 && start != 0 && p.start == start && !p.ending;
}

// The process is there no more, not even ending (its id may belong to another one by now).
bool gone(std::int32_t pid, std::uint64_t start) { return pid <= 0 || processState(pid).start != start; }

// The line file, held under its flock for one look or change (closing the file lets it go).
class LockedLine {
public:
    explicit LockedLine(const std::string& path)
        : m_fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600))
    {
        if (m_fd < 0) return;
        while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {}
        read();
    }
    ~LockedLine()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    LockedLine(const LockedLine&) = delete;
    LockedLine& operator=(const LockedLine&) = delete;
    bool ok() const { return m_fd >= 0; }

    // Drops the waiters whose processes end, and the holder whose process is gone: one that is
    // still ending may hold the claim's file open in a thread of its own for a moment.
    void forgetTheGone()
    {
        std::erase_if(waiting, [](const LineEntry& e) { return !running(e.pid, e.start); });
        if (head.holderTicket != 0 && gone(head.holderPid, head.holderStart)) clearHolder();
    }
    void setHolder(std::uint64_t ticket)
    {
        const Self me = self();
        head.holderTicket = ticket;
        head.holderPid = me.pid;
        head.holderStart = me.start;
    }
    void clearHolder()
    {
        head.holderTicket = 0;
        head.holderPid = 0;
        head.holderStart = 0;
    }
    std::vector<LineEntry>::iterator find(std::uint64_t ticket)
    {
        return std::find_if(waiting.begin(), waiting.end(),
                            [&](const LineEntry& e) { return e.ticket == ticket; });
    }
    void write()
    {
        head.magic = kLineMagic;
        head.count = static_cast<std::uint32_t>(waiting.size());
        std::vector<char> bytes(sizeof head + waiting.size() * sizeof(LineEntry));
        std::memcpy(bytes.data(), &head, sizeof head);
        if (!waiting.empty())
            std::memcpy(bytes.data() + sizeof head, waiting.data(), waiting.size() * sizeof(LineEntry));
        // Cut only what a shorter line leaves behind (or what an unreadable file held).
        if (::pwrite(m_fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()) &&
            bytes.size() < m_readLength)
            (void)::ftruncate(m_fd, static_cast<off_t>(bytes.size()));
    }

    LineHeader head{};
    std::vector<LineEntry> waiting;

private:
    void read()
    {
        if (::pread(m_fd, &head, sizeof head, 0) != static_cast<ssize_t>(sizeof head) ||
            head.magic != kLineMagic || head.count > kMostWaiting) {
            head = LineHeader{};
            head.nextTicket = 1;
            return;
        }
        waiting.resize(head.count);
        const size_t n = waiting.size() * sizeof(LineEntry);
        if (n && ::pread(m_fd, waiting.data(), n, sizeof head) != static_cast<ssize_t>(n))
            waiting.clear();
        else
            m_readLength = sizeof head + n;
        if (head.nextTicket == 0) head.nextTicket = 1;
    }

    int m_fd;
    // The length of the line as it was read; unknown (the most) when the file was not a line.
    size_t m_readLength = SIZE_MAX;
};

}   // namespace

std::string fileNamePart(const std::string& linkKey)
{
    std::string n;
    for (char c : linkKey)
        n += (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-') ? c : '_';
    return n;
}

ClaimLock::ClaimLock(std::string linkKey)
{
    const std::string part = fileNamePart(linkKey);
    const std::string folder = plat::knownFolder(plat::KnownFolder::Private);
    m_path = plat::joinPath(folder, "IoCore-claim-" + part + ".lock");
    m_queuePath = plat::joinPath(folder, "IoCore-claim-" + part + ".queue");
    m_eventPrefix = "IoCore claim " + part + " ";
}

ClaimLock::~ClaimLock() { release(); }

namespace {

// Takes the flock without waiting: its descriptor, or -1.
int tryFlock(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void wake(const std::string& prefix, std::uint64_t ticket)
{
    HANDLE e = OpenEventW(EVENT_MODIFY_STATE, FALSE, plat::toUtf16(prefix + std::to_string(ticket)).c_str());
    if (!e) return;   // it gave up meanwhile
    SetEvent(e);
    CloseHandle(e);
}

}   // namespace

// "T IoCore claim <port> ticket <n> taken": the order in which claims began and got the printer.
void ClaimLock::traceTaken(std::uint64_t ticket) const
{
    if (plat::traceEnabled())
        plat::tracef("T %sticket %llu taken", m_eventPrefix.c_str(), static_cast<unsigned long long>(ticket));
}

ClaimWait ClaimLock::take(LONG timeoutMs)
{
    if (m_fd >= 0) return ClaimWait::Taken;
    if (timeoutMs < 0 || timeoutMs > kLongestWaitMs) timeoutMs = kLongestWaitMs;
    const std::uint64_t deadline = plat::deadlineAfter(static_cast<DWORD>(timeoutMs));
    const Self me = self();
    std::uint64_t ticket = 0;
    plat::UniqueHandle woken;
    {
        LockedLine line(m_queuePath);
        if (!line.ok()) return ClaimWait::TimedOut;
        line.forgetTheGone();
        ticket = line.head.nextTicket++;
        if (line.waiting.empty() && (m_fd = tryFlock(m_path)) >= 0) {
            line.setHolder(ticket);
            line.write();
            m_ticket = ticket;
            traceTaken(ticket);
            return ClaimWait::Taken;
        }
        if (timeoutMs == 0 || line.waiting.size() >= kMostWaiting) {
            line.write();
            return ClaimWait::TimedOut;
        }
        // Made before the entry is seen, so that the first wake-up finds it.
        woken.reset(CreateEventW(nullptr, FALSE, FALSE,
                                 plat::toUtf16(m_eventPrefix + std::to_string(ticket)).c_str()));
        if (!woken) {
            line.write();
            return ClaimWait::TimedOut;
        }
        line.waiting.push_back({ticket, me.pid, 0, me.start});
        line.write();
    }
    if (plat::traceEnabled())
        plat::tracef("T %sticket %llu waits", m_eventPrefix.c_str(), static_cast<unsigned long long>(ticket));
    for (;;) {
        LineEntry ahead{};
        {
            LockedLine line(m_queuePath);
            if (!line.ok()) return ClaimWait::TimedOut;
            line.forgetTheGone();
            auto at = line.find(ticket);
            if (at == line.waiting.end()) {
                // The line was lost (a damaged file): stand in it again at its end.
                line.waiting.push_back({ticket, me.pid, 0, me.start});
                at = line.waiting.end() - 1;
            }
            const bool first = at == line.waiting.begin();
            if (first && (m_fd = tryFlock(m_path)) >= 0) {
                line.waiting.erase(at);
                line.setHolder(ticket);
                line.write();
                m_ticket = ticket;
                traceTaken(ticket);
                return ClaimWait::Taken;
            }
            if (plat::clock().nowMs() >= deadline) {
                // The one behind takes this place: it is woken to look again.
                const auto next = line.waiting.erase(at);
                const std::uint64_t behind = next != line.waiting.end() ? next->ticket : 0;
                line.write();
                if (behind) wake(m_eventPrefix, behind);
                return ClaimWait::TimedOut;
            }
            if (first) {
                if (line.head.holderTicket)
                    ahead = {line.head.holderTicket, line.head.holderPid, 0, line.head.holderStart};
            } else {
                ahead = *(at - 1);
            }
            line.write();
        }
        // Woken by a release or by the one ahead giving up; or by the end of the process ahead (its
        // handle is signalled once all of its threads, and so its files, are gone).
        plat::UniqueHandle aheadProcess;
        if (ahead.pid > 0 && ahead.pid != me.pid) {
            if (gone(ahead.pid, ahead.start)) continue;   // the line is looked at again
            aheadProcess.reset(OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(ahead.pid)));
            if (!aheadProcess) continue;
            // Ended already, yet the claim is still held: only a release can wake this one now.
            if (WaitForSingleObject(aheadProcess.get(), 0) == WAIT_OBJECT_0) aheadProcess.reset();
        }
        HANDLE handles[] = {woken.get(), aheadProcess.get()};
        const std::uint64_t now = plat::clock().nowMs();
        const DWORD left = static_cast<DWORD>(deadline > now ? deadline - now : 0);
        WaitForMultipleObjects(aheadProcess ? 2 : 1, handles, FALSE, left);
    }
}

void ClaimLock::release()
{
    if (m_fd < 0) return;
    std::uint64_t first = 0;
    {
        // Under the line's lock, so that no waiter looks between the release and the wake-up.
        LockedLine line(m_queuePath);
        ::close(m_fd);
        m_fd = -1;
        if (!line.ok()) return;
        if (line.head.holderTicket == m_ticket) line.clearHolder();
        line.forgetTheGone();
        if (!line.waiting.empty()) first = line.waiting.front().ticket;
        line.write();
    }
    m_ticket = 0;
    if (first) wake(m_eventPrefix, first);
}

bool ClaimLock::heldElsewhere()
{
    if (m_fd >= 0) return false;
    // Under the line's lock: the look never stands in a waiter's way.
    LockedLine line(m_queuePath);
    int fd = tryFlock(m_path);
    if (fd < 0) return true;
    ::close(fd);
    return false;
}

}   // namespace iocore
