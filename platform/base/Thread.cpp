#include "platform/base/Thread.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

namespace plat {

void abandonMutexesOfThisThread();

namespace {

constexpr int kPriorityErrorReturn = 0x7FFFFFFF;

// Small ids handed out in order; 0 is never an id.
std::atomic<DWORD> g_nextThreadId{1};
thread_local DWORD t_threadId = 0;

// Thrown by ExitThread and caught by the thread's start routine, so that the stack unwinds.
struct ThreadExitRequest {
    DWORD code;
};

class ThreadObject final : public KernelObject {
public:
    AcquireResult tryAcquire() override
    {
        return isSignalled() ? AcquireResult::Acquired : AcquireResult::NotSignalled;
    }
    bool isSignalled() override
    {
        std::lock_guard<std::mutex> g(mutex);
        return ended;
    }
    void finish(DWORD code)
    {
        {
            std::lock_guard<std::mutex> g(mutex);
            exitCode = code;
            ended = true;
        }
        notifyWaiters();
    }

    std::function<DWORD()> fn;
    DWORD id = 0;
    std::mutex mutex;
    std::condition_variable resumed;
    DWORD suspendCount = 0;
    bool ended = false;
    DWORD exitCode = STILL_ACTIVE;
    int priority = THREAD_PRIORITY_NORMAL;
    pid_t tid = 0;   // the kernel's id, once running
    ClockPart part;  // its part in a manual clock's runs, from its start (or resumption) on
};

thread_local ThreadObject* t_self = nullptr;

bool validPriority(int p)
{
    switch (p) {
    case THREAD_PRIORITY_IDLE:
    case THREAD_PRIORITY_LOWEST:
    case THREAD_PRIORITY_BELOW_NORMAL:
    case THREAD_PRIORITY_NORMAL:
    case THREAD_PRIORITY_ABOVE_NORMAL:
    case THREAD_PRIORITY_HIGHEST:
    case THREAD_PRIORITY_TIME_CRITICAL: return true;
    default: return false;
    }
}

// A hint only: a nice value of the thread. Raising it above normal needs a privilege that we
// usually lack; that is not an error. The range is kept mild so that a low-priority worker still
// runs on a busy machine.
void applyPriority(pid_t tid, int priority)
{
    int nice = 0;
    switch (priority) {
    case THREAD_PRIORITY_IDLE: nice = 10; break;
    case THREAD_PRIORITY_LOWEST: nice = 5; break;
    case THREAD_PRIORITY_BELOW_NORMAL: nice = 2; break;
    case THREAD_PRIORITY_ABOVE_NORMAL: nice = -2; break;
    case THREAD_PRIORITY_HIGHEST: nice = -5; break;
    case THREAD_PRIORITY_TIME_CRITICAL: nice = -10; break;
    default: nice = 0; break;
    }
    if (tid > 0) (void)setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice);
}

void* threadMain(void* arg)
{
    auto* t = static_cast<ThreadObject*>(arg);
    t_threadId = t->id;
    t_self = t;
    ClockPart part;   // ends after the end is signalled, so that a joiner is seen woken first
    {
        std::unique_lock<std::mutex> lock(t->mutex);
        t->tid = gettid();
        if (t->priority != THREAD_PRIORITY_NORMAL) applyPriority(t->tid, t->priority);
        // Suspended until ResumeThread brings the count to zero; a suspended thread has no bound.
        t->resumed.wait(lock, [t] { return t->suspendCount == 0; });
        part = std::move(t->part);
    }
    part.adopt();
    DWORD code = 0;
    try {
        code = t->fn();
    } catch (const ThreadExitRequest& e) {
        code = e.code;
    }
    t->fn = nullptr;   // captured state ends on this thread, before anyone sees the end
    abandonMutexesOfThisThread();
    t_self = nullptr;
    t->finish(code);
    t->release();
    return nullptr;
}

ThreadObject* threadOf(HANDLE h)
{
    if (h == nullptr || h == INVALID_HANDLE_VALUE) return nullptr;
    return dynamic_cast<ThreadObject*>(h);
}

HANDLE start(std::function<DWORD()> fn, DWORD flags, SIZE_T stackSize, DWORD* threadId)
{
    auto* t = new ThreadObject;
    t->fn = std::move(fn);
    t->id = g_nextThreadId.fetch_add(1);
    t->suspendCount = (flags & CREATE_SUSPENDED) ? 1 : 0;
    // A suspended thread takes no part until it is resumed: it waits outside the clock.
    if (t->suspendCount == 0) t->part = ClockPart::forNewThread();
    t->addRef();   // the running thread's reference

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    if (stackSize > 0) {
        long page = sysconf(_SC_PAGESIZE);
        SIZE_T size = std::max<SIZE_T>(stackSize, PTHREAD_STACK_MIN);
        if (page > 0)
            size = (size + static_cast<SIZE_T>(page) - 1) / static_cast<SIZE_T>(page) *
                static_cast<SIZE_T>(page);
        pthread_attr_setstacksize(&attr, size);
    }
    pthread_t pt;
    int rc = pthread_create(&pt, &attr, threadMain, t);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        t->release();
        t->release();
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (threadId) *threadId = t->id;
    return t;
}

}   // namespace

HANDLE startThread(std::function<DWORD()> fn, DWORD flags, DWORD* threadId)
{
    if (!fn) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return start(std::move(fn), flags, 0, threadId);
}

DWORD threadIdOf(HANDLE thread)
{
    ThreadObject* t = threadOf(thread);
    return t ? t->id : 0;
}

void setThreadName(const char* name)
{
    if (!name) return;
    char shortName[16];   // the kernel keeps 15 characters
    std::strncpy(shortName, name, sizeof shortName - 1);
    shortName[sizeof shortName - 1] = 0;
    pthread_setname_np(pthread_self(), shortName);
}

}   // namespace plat

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stackSize, LPTHREAD_START_ROUTINE startRoutine, void* param,
                    DWORD flags, DWORD* threadId)
{
    if (!startRoutine) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return plat::start([startRoutine, param] { return startRoutine(param); }, flags, stackSize, threadId);
}

DWORD ResumeThread(HANDLE thread)
{
    plat::ThreadObject* t = plat::threadOf(thread);
    if (!t) {
        SetLastError(ERROR_INVALID_HANDLE);
        return static_cast<DWORD>(-1);
    }
    std::lock_guard<std::mutex> g(t->mutex);
    DWORD previous = t->suspendCount;
    if (t->suspendCount > 0 && --t->suspendCount == 0) {
        t->part = plat::ClockPart::forNewThread();
        t->resumed.notify_all();
    }
    return previous;
}

BOOL SetThreadPriority(HANDLE thread, int priority)
{
    plat::ThreadObject* t = plat::threadOf(thread);
    if (!t) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!plat::validPriority(priority)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> g(t->mutex);
    t->priority = priority;
    if (t->tid > 0 && !t->ended) plat::applyPriority(t->tid, priority);
    return TRUE;
}

int GetThreadPriority(HANDLE thread)
{
    plat::ThreadObject* t = plat::threadOf(thread);
    if (!t) {
        SetLastError(ERROR_INVALID_HANDLE);
        return plat::kPriorityErrorReturn;
    }
    std::lock_guard<std::mutex> g(t->mutex);
    return t->priority;
}

BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode)
{
    plat::ThreadObject* t = plat::threadOf(thread);
    if (!t) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!exitCode) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> g(t->mutex);
    *exitCode = t->exitCode;
    return TRUE;
}

DWORD GetCurrentThreadId()
{
    if (plat::t_threadId == 0) plat::t_threadId = plat::g_nextThreadId.fetch_add(1);
    return plat::t_threadId;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

void ExitThread(DWORD exitCode)
{
    if (plat::t_self) throw plat::ThreadExitRequest{exitCode};
    // A thread we did not start: the C library's exit also unwinds the stack.
    pthread_exit(nullptr);
}
