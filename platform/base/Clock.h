// The one clock of the process. Every tick count, sleep, timed wait and time-out goes through it,
// so that tests can replace it: a ManualClock that the test advances, or a ScaledClock that runs
// fast. Waits blocked on the clock wake when a manual clock is advanced.
#pragma once

#include "platform/base/Types.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace plat {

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
};

// The process-wide clock. Real (steady) unless a test installed another.
Clock& clock();
// Installs a clock for the whole process; nullptr puts the real clock back. The caller keeps
// ownership and must uninstall before destroying it. Not for use while other threads wait.
void installClock(Clock* clock);

// A clock that only moves when advanced. Threads sleeping on it wake as soon as their deadline is
// reached by advance().
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::uint64_t startMs = 1000);
    ~ManualClock() override;
    std::uint64_t nowMs() const override;
    bool waitUntil(std::condition_variable_any& cv, std::unique_lock<std::mutex>& lock,
                   std::uint64_t deadlineMs) override;
    void wakeAll() override;

    void advance(std::uint64_t ms);
    void set(std::uint64_t nowMs);
    // Number of threads currently blocked in a timed wait on this clock (lets a test wait until a
    // worker has gone to sleep before it advances).
    int sleepers() const;
    // Blocks (really, briefly polling) until at least n threads sleep on the clock or timeoutRealMs
    // of real time passed. Returns whether the count was reached.
    bool waitForSleepers(int n, int timeoutRealMs = 5000) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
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
