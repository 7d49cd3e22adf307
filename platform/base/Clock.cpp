#include "platform/base/Clock.h"
#include "platform/base/Trace.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace plat {
namespace {

using Steady = std::chrono::steady_clock;

std::uint64_t realMs()
{
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now().time_since_epoch()).count());
}

// The condition variables of the threads sleeping on a clock. A sleeper registers under m and
// waits on a lock that releases both its own mutex and m together, so a notification sent under
// m after the registration cannot be lost.
struct SleeperList {
    std::mutex m;
    std::condition_variable countChanged;
    std::vector<std::condition_variable_any*> cvs;

    void add(std::condition_variable_any* cv)
    {
        cvs.push_back(cv);
        countChanged.notify_all();
    }
    void remove(std::condition_variable_any* cv)
    {
        auto it = std::find(cvs.begin(), cvs.end(), cv);
        if (it != cvs.end()) cvs.erase(it);
        countChanged.notify_all();
    }
    void notifyAll()
    {
        for (auto* cv : cvs) cv->notify_all();
    }
};

// Holds the sleeper's own lock and the list's mutex as one lockable.
class BothLocks {
public:
    BothLocks(std::unique_lock<std::mutex>& own, std::mutex& list) : m_own(own), m_list(list) {}
    void lock()
    {
        m_own.lock();
        m_list.lock();
    }
    void unlock()
    {
        m_list.unlock();
        m_own.unlock();
    }

private:
    std::unique_lock<std::mutex>& m_own;
    std::mutex& m_list;
};

// Waits on cv until notified or until realDeadline (nullopt: no real deadline). Caller holds `own`.
void sleepRegistered(SleeperList& list, std::condition_variable_any& cv, std::unique_lock<std::mutex>& own,
                     const Steady::time_point* realDeadline)
{
    list.m.lock();
    list.add(&cv);
    BothLocks both(own, list.m);
    if (realDeadline)
        cv.wait_until(both, *realDeadline);
    else
        cv.wait(both);
    list.remove(&cv);
    list.m.unlock();
}

SleeperList& realSleepers()
{
    static SleeperList* list = new SleeperList;   // outlives threads still sleeping at exit
    return *list;
}

class RealClock final : public Clock {
public:
    std::uint64_t nowMs() const override { return realMs(); }
    bool waitUntil(std::condition_variable_any& cv, std::unique_lock<std::mutex>& lock,
                   std::uint64_t deadlineMs) override
    {
        if (deadlineMs == kNever) {
            sleepRegistered(realSleepers(), cv, lock, nullptr);
            return true;
        }
        std::uint64_t now = realMs();
        if (now >= deadlineMs) return false;
        auto tp = Steady::now() + std::chrono::milliseconds(deadlineMs - now);
        sleepRegistered(realSleepers(), cv, lock, &tp);
        return realMs() < deadlineMs;
    }
    void wakeAll() override
    {
        std::lock_guard<std::mutex> g(realSleepers().m);
        realSleepers().notifyAll();
    }
};

RealClock g_realClock;
std::atomic<Clock*> g_clock{nullptr};

}   // namespace

Clock& clock()
{
    Clock* c = g_clock.load(std::memory_order_acquire);
    return c ? *c : g_realClock;
}

void installClock(Clock* c) { g_clock.store(c, std::memory_order_release); }

// ---- ManualClock

struct ManualClock::State {
    SleeperList sleepers;
    std::uint64_t now = 0;   // guarded by sleepers.m
};

ManualClock::ManualClock(std::uint64_t startMs) : m_state(std::make_unique<State>())
{
    m_state->now = startMs;
}

ManualClock::~ManualClock() = default;

std::uint64_t ManualClock::nowMs() const
{
    std::lock_guard<std::mutex> g(m_state->sleepers.m);
    return m_state->now;
}

bool ManualClock::waitUntil(std::condition_variable_any& cv, std::unique_lock<std::mutex>& lock,
                            std::uint64_t deadlineMs)
{
    SleeperList& list = m_state->sleepers;
    list.m.lock();
    if (m_state->now >= deadlineMs) {
        list.m.unlock();
        return false;
    }
    list.add(&cv);
    {
        BothLocks both(lock, list.m);
        cv.wait(both);
    }
    list.remove(&cv);
    bool before = m_state->now < deadlineMs;
    list.m.unlock();
    return before;
}

void ManualClock::wakeAll()
{
    std::lock_guard<std::mutex> g(m_state->sleepers.m);
    m_state->sleepers.notifyAll();
}

void ManualClock::advance(std::uint64_t ms)
{
    std::lock_guard<std::mutex> g(m_state->sleepers.m);
    m_state->now += ms;
    m_state->sleepers.notifyAll();
}

void ManualClock::set(std::uint64_t nowMs)
{
    std::lock_guard<std::mutex> g(m_state->sleepers.m);
    // The clock never goes backwards.
    m_state->now = std::max(m_state->now, nowMs);
    m_state->sleepers.notifyAll();
}

int ManualClock::sleepers() const
{
    std::lock_guard<std::mutex> g(m_state->sleepers.m);
    return static_cast<int>(m_state->sleepers.cvs.size());
}

bool ManualClock::waitForSleepers(int n, int timeoutRealMs) const
{
    std::unique_lock<std::mutex> g(m_state->sleepers.m);
    return m_state->sleepers.countChanged.wait_for(
        g, std::chrono::milliseconds(std::max(0, timeoutRealMs)),
        [&] { return static_cast<int>(m_state->sleepers.cvs.size()) >= n; });
}

// ---- ScaledClock

ScaledClock::ScaledClock(double factor) : m_factor(factor > 0 ? factor : 1.0), m_startRealMs(realMs()) {}

std::uint64_t ScaledClock::nowMs() const
{
    double elapsed = static_cast<double>(realMs() - m_startRealMs) * m_factor;
    return m_startRealMs + static_cast<std::uint64_t>(elapsed);
}

bool ScaledClock::waitUntil(std::condition_variable_any& cv, std::unique_lock<std::mutex>& lock,
                            std::uint64_t deadlineMs)
{
    if (deadlineMs == kNever) {
        sleepRegistered(realSleepers(), cv, lock, nullptr);
        return true;
    }
    std::uint64_t now = nowMs();
    if (now >= deadlineMs) return false;
    // Round the real wait up so that the scaled deadline has passed when it ends.
    double realWait = static_cast<double>(deadlineMs - now) / m_factor;
    auto tp = Steady::now() + std::chrono::microseconds(static_cast<std::int64_t>(realWait * 1000.0) + 1000);
    sleepRegistered(realSleepers(), cv, lock, &tp);
    return nowMs() < deadlineMs;
}

void ScaledClock::wakeAll()
{
    std::lock_guard<std::mutex> g(realSleepers().m);
    realSleepers().notifyAll();
}

// ---- helpers

void sleepMs(std::uint32_t ms)
{
    if (ms == 0) {
        std::this_thread::yield();
        return;
    }
    std::mutex m;
    std::condition_variable_any cv;
    std::unique_lock<std::mutex> lock(m);
    std::uint64_t deadline = deadlineAfter(ms);
    while (clock().waitUntil(cv, lock, deadline)) {}
}

std::uint64_t deadlineAfter(DWORD timeoutMs)
{
    if (timeoutMs == INFINITE) return kNever;
    return clock().nowMs() + timeoutMs;
}

}   // namespace plat

DWORD GetTickCount() { return static_cast<DWORD>(plat::clock().nowMs() & 0xFFFFFFFFu); }

ULONGLONG GetTickCount64() { return plat::clock().nowMs(); }

void Sleep(DWORD ms) { plat::sleepMs(ms); }

BOOL Beep(DWORD frequency, DWORD durationMs)
{
    plat::tracef("Beep %u Hz, %u ms", static_cast<unsigned>(frequency), static_cast<unsigned>(durationMs));
    plat::sleepMs(durationMs);
    return TRUE;
}

DWORD timeGetTime() { return GetTickCount(); }
