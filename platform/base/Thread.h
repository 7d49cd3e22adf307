// Threads: start (optionally suspended), resume, priority hint, join through the handle, exit code.
// A thread handle is signalled when the thread has ended.
#pragma once

#include "platform/base/Clock.h"
#include "platform/base/Sync.h"
#include "platform/base/Types.h"

#include <functional>
#include <thread>
#include <utility>

using LPTHREAD_START_ROUTINE = DWORD (*)(void* param);

constexpr DWORD CREATE_SUSPENDED = 0x00000004u;

constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int THREAD_PRIORITY_HIGHEST = 2;
constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;
constexpr int THREAD_PRIORITY_IDLE = -15;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES sa, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, void* param,
                    DWORD flags, DWORD* threadId);
// Returns the previous suspend count, or (DWORD)-1 on failure.
DWORD ResumeThread(HANDLE thread);
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);
// STILL_ACTIVE while it runs.
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);
DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
// Ends the calling thread (only threads started by CreateThread); unwinds its stack.
[[noreturn]] void ExitThread(DWORD exitCode);

namespace plat {

// Starts a thread running fn; its return value is the exit code. flags may hold CREATE_SUSPENDED.
HANDLE startThread(std::function<DWORD()> fn, DWORD flags = 0, DWORD* threadId = nullptr);
// The id of the thread behind a thread handle (0 for other handles).
DWORD threadIdOf(HANDLE thread);
// Names the calling thread in traces and debuggers.
void setThreadName(const char* name);

// A std::thread for code that keeps and joins its threads so; like startThread, it takes part in
// a manual clock's runs when the starting thread does.
template <class Fn> std::thread spawnThread(Fn fn)
{
    return std::thread([part = ClockPart::forNewThread(), fn = std::move(fn)]() mutable {
        ClockPart mine = std::move(part);
        mine.adopt();
        fn();
    });
}

}   // namespace plat
