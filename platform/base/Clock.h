// The one clock of the process. Every tick count, sleep, timed wait and time-out goes through it,
// so that tests can replace it: a ManualClock that the test advances or that moves by itself while
// every thread of the test waits on it, or a ScaledClock that runs fast. Waits blocked on the
// clock wake when a manual clock is advanced.
#pragma once

#include "platform/base/Types.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace plat {

struct ManualClockState;

class Clock {
public:
    virtual ~Clock() = default;

    // Milliseconds since an arbitrary start; never goes backwards.
    virtual std::uint64_t nowMs() const = 0;

    // Waits on cv (lock held by the caller, as std::condition_variable_any::wait_until) until it is
    // notified or the clock reaches deadlineMs. Returns false when the deadline passed.
    // Spurious wake-ups are allowed; callers re-check their condition.
    virtual bool waitUntil(std::condition_variable_any& cv, std::unique_lock<std::mutex>& lock,
                           std::uint64_t deadlineMs) = 0;

    // Wakes every waiter blocked in waitUntil so that it re-checks its deadline (a manual clock calls
    // it when advanced; objects may call it when they need all waits re-evaluated).
    virtual void wakeAll() = 0;

    // Wakes the threads waiting on cv (as cv.notify_all()). A manual clock that moves by itself
    // counts them as running from here on, until they wait again.
    virtual void notify(std::condition_variable_any& cv) { cv.notify_all(); }
};

// The process-wide clock. Real (steady) unless a test installed another.
Clock& clock();
// Installs a clock for the whole process; nullptr puts the real clock back. The caller keeps
// ownership and must uninstall before destroying it. Not for use while other threads wait.
void installClock(Clock* clock);

// Wakes every thread waiting on cv through the clock. A condition that is waited on with
// Clock::waitUntil is notified through this, not with cv.notify_*: a manual clock that moves by
// itself must know that the woken threads run before they are back in a wait.
void notifyAll(std::condition_variable_any& cv);

// A thread's part in a manual clock's runs (ManualClock::run): while every thread that holds one
// waits on the clock, the run moves it. A thread that takes part hands a part to each thread it
// starts through the platform (startThread, CreateThread, spawnThread in Thread.h), so the threads
// of the code under test take part by themselves. Empty when the starting thread takes no part.
class ClockPart {
public:
    ClockPart() = default;
    ~ClockPart();
    ClockPart(ClockPart&& other) noexcept;
    ClockPart& operator=(ClockPart&& other) noexcept;
    ClockPart(const ClockPart&) = delete;
    ClockPart& operator=(const ClockPart&) = delete;

    // Called by the thread that is about to start another: the new thread's part, counted as
    // running from now on, so that no run moves the clock before the new thread had its turn.
    static ClockPart forNewThread();
    // Makes the calling thread the part's holder (the first thing the new thread does). The part
    // ends with the object; that thread must end it.
    void adopt();
    explicit operator bool() const { return m_state != nullptr; }

private:
    friend class ManualClock;
    explicit ClockPart(std::shared_ptr<ManualClockState> state);
    void leave();

    std::shared_ptr<ManualClockState> m_state;
    ManualClockState* m_previous = nullptr;   // the holder's part before adopt()
    bool m_adopted = false;
};

// A clock that only moves when advanced, or during run() when every thread that takes part waits
// on it. Threads sleeping on it wake as soon as their deadline is reached.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::uint64_t startMs = 1000);
    ~ManualClock() override;
    std::uint64_t nowMs() const override;
    bool waitUntil(std::condition_variable_any& cv, std::unique_lock<std::mutex>& lock,
                   std::uint64_t deadlineMs) override;
    void wakeAll() override;
    void notify(std::condition_variable_any& cv) override;

    void advance(std::uint64_t ms);
    void set(std::uint64_t nowMs);
    // Number of threads currently blocked in a timed wait on this clock (lets a test wait until a
    // worker has gone to sleep before it advances).
    int sleepers() const;
    // Blocks (really, briefly polling) until at least n threads sleep on the clock or timeoutRealMs
    // of real time passed. Returns whether the count was reached.
    bool waitForSleepers(int n, int timeoutRealMs = 5000) const;

    // The calling thread takes part in the runs until the part ends (a test thread that starts
    // the code under test, so that the threads that code starts take part).
    [[nodiscard]] ClockPart takePart();

    struct RunOptions {
        // 0: the clock moves to the earliest deadline of the threads that take part; otherwise in
        // whole steps of stepMs from its time, as far as needed to reach that deadline.
        std::uint64_t stepMs = 0;
        // Called on the calling thread each time every thread that takes part waits, before the
        // clock moves; when it returns true the clock does not move this time. It must not wait
        // on the clock.
        std::function<bool()> onIdle;
        // A hung run: when for this long (real time) no thread that takes part began or ended a
        // wait, the process ends with what it knew of the run. Only a hang ends so.
        int stallRealMs = 120000;
    };
    // Runs fn on a thread that takes part, moving the clock whenever every thread that takes part
    // waits on it, and returns when fn has returned. The clock never moves while one of them runs:
    // a thread blocked outside the clock (a socket, a lock, a join) counts as running. A calling
    // thread that takes part counts as waiting meanwhile.
    void run(const std::function<void()>& fn, const RunOptions& options);
    void run(const std::function<void()>& fn) { run(fn, RunOptions{}); }

private:
    std::shared_ptr<ManualClockState> m_state;
};

// A clock that runs `factor` times faster than real time.
class ScaledClock final : public Clock {
public:
    explicit ScaledClock(double factor);
    std::uint64_t nowMs() const override;
    bool waitUntil(std::condition_variable_any& cv, std::unique_lock<std::mutex>& lock,
                   std::uint64_t deadlineMs) override;
    void wakeAll() override;

private:
    double m_factor;
    std::uint64_t m_startRealMs;
};

// Installs a clock for the lifetime of the scope (tests).
class ScopedClock {
public:
    explicit ScopedClock(Clock& c) { installClock(&c); }
    ~ScopedClock() { installClock(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

// Sleeps on the clock (a plain sleep: no messages are dispatched).
void sleepMs(std::uint32_t ms);

// Deadline helper: deadlineAfter(INFINITE) is "never".
constexpr std::uint64_t kNever = ~std::uint64_t{0};
std::uint64_t deadlineAfter(DWORD timeoutMs);

}   // namespace plat

// The 32-bit millisecond tick count; wraps around after 49.7 days, as callers expect.
DWORD GetTickCount();
ULONGLONG GetTickCount64();
void Sleep(DWORD ms);
// The system beep: there is no speaker, so a trace line stands for the tone, which lasts its
// duration on the platform clock.
BOOL Beep(DWORD frequency, DWORD durationMs);

// The multimedia timer some engines time their waits with; the same clock and wrap as GetTickCount.
DWORD timeGetTime();
