#include "platform/base/Clock.h"
#include "platform/base/Trace.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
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

// A thread sleeping on a manual clock. woken: notified (or its deadline reached) and so running,
// though it may not have left the wait yet.
struct ManualSleeper {
    std::condition_variable_any* cv;
    std::uint64_t deadline;
    bool part;   // the thread takes part in the clock's runs
    bool woken;
};

struct ManualClockState : std::enable_shared_from_this<ManualClockState> {
    std::mutex m;
    std::condition_variable changed;   // a sleeper came or went, a part began or ended, a run's call returned
    std::vector<ManualSleeper*> sleepers;
    std::uint64_t now = 0;
    int parts = 0;            // threads that take part, and parts handed to threads not yet running
    int callersWaiting = 0;   // run() callers that take part, counted as waiting
    std::uint64_t activity = 0;

    void bump()
    {
        ++activity;
        changed.notify_all();
    }
    int waitingParts() const
    {
        int n = callersWaiting;
        for (const ManualSleeper* z : sleepers) n += (z->part && !z->woken) ? 1 : 0;
        return n;
    }
    bool idle() const { return parts > 0 && waitingParts() >= parts; }
    void wake(const std::function<bool(const ManualSleeper&)>& which)
    {
        for (ManualSleeper* z : sleepers)
            if (!z->woken && which(*z)) {
                z->woken = true;
                z->cv->notify_all();
            }
    }
    // The deadline a run moves to: the earliest among the threads that take part, else among all
    // sleepers; kNever when nobody waits for a time.
    std::uint64_t nextDeadline() const
    {
        std::uint64_t parted = kNever, any = kNever;
        for (const ManualSleeper* z : sleepers) {
            if (z->woken) continue;
            any = std::min(any, z->deadline);
            if (z->part) parted = std::min(parted, z->deadline);
        }
        return parted != kNever ? parted : any;
    }
};

namespace {
thread_local ManualClockState* t_part = nullptr;   // the clock whose runs the thread takes part in
}

ClockPart::ClockPart(std::shared_ptr<ManualClockState> state) : m_state(std::move(state))
{
    std::lock_guard<std::mutex> g(m_state->m);
    ++m_state->parts;
    m_state->bump();
}

ClockPart::~ClockPart() { leave(); }

ClockPart::ClockPart(ClockPart&& other) noexcept
    : m_state(std::move(other.m_state)), m_previous(other.m_previous), m_adopted(other.m_adopted)
{
    other.m_adopted = false;
}

ClockPart& ClockPart::operator=(ClockPart&& other) noexcept
{
    if (this != &other) {
        leave();
        m_state = std::move(other.m_state);
        m_previous = other.m_previous;
        m_adopted = other.m_adopted;
        other.m_adopted = false;
    }
    return *this;
}

ClockPart ClockPart::forNewThread()
{
    if (!t_part) return {};
    return ClockPart(t_part->shared_from_this());
}

void ClockPart::adopt()
{
    if (!m_state || m_adopted) return;
    if (t_part == m_state.get()) {
        // The thread takes part already: a second count would never see it wait.
        leave();
        return;
    }
    m_previous = t_part;
    t_part = m_state.get();
    m_adopted = true;
}

void ClockPart::leave()
{
    if (!m_state) return;
    {
        std::lock_guard<std::mutex> g(m_state->m);
        --m_state->parts;
        m_state->bump();
    }
    if (m_adopted) t_part = m_previous;
    m_adopted = false;
    m_state.reset();
}

ManualClock::ManualClock(std::uint64_t startMs) : m_state(std::make_shared<ManualClockState>())
{
    m_state->now = startMs;
}

// A thread still asleep on the clock (one the code under test started and the test did not end)
// is woken, so that it goes back to its caller and waits again on the clock installed by then; the
// state stays until it has left.
ManualClock::~ManualClock()
{
    std::lock_guard<std::mutex> g(m_state->m);
    m_state->wake([](const ManualSleeper&) { return true; });
}

std::uint64_t ManualClock::nowMs() const
{
    std::lock_guard<std::mutex> g(m_state->m);
    return m_state->now;
}

bool ManualClock::waitUntil(std::condition_variable_any& cv, std::unique_lock<std::mutex>& lock,
                            std::uint64_t deadlineMs)
{
    const std::shared_ptr<ManualClockState> keep = m_state;   // the clock may go while this thread sleeps
    ManualClockState& s = *keep;
    s.m.lock();
    if (s.now >= deadlineMs) {
        s.m.unlock();
        return false;
    }
    ManualSleeper me{&cv, deadlineMs, t_part == &s, false};
    s.sleepers.push_back(&me);
    s.bump();
    {
        BothLocks both(lock, s.m);
        cv.wait(both);
    }
    s.sleepers.erase(std::find(s.sleepers.begin(), s.sleepers.end(), &me));
    s.bump();
    bool before = s.now < deadlineMs;
    s.m.unlock();
    return before;
}

void ManualClock::wakeAll()
{
    std::lock_guard<std::mutex> g(m_state->m);
    m_state->wake([](const ManualSleeper&) { return true; });
}

void ManualClock::notify(std::condition_variable_any& cv)
{
    std::lock_guard<std::mutex> g(m_state->m);
    m_state->wake([&cv](const ManualSleeper& z) { return z.cv == &cv; });
    cv.notify_all();   // also those that wait on it outside the clock
}

void ManualClock::advance(std::uint64_t ms)
{
    std::lock_guard<std::mutex> g(m_state->m);
    m_state->now += ms;
    m_state->wake([](const ManualSleeper&) { return true; });
}

void ManualClock::set(std::uint64_t nowMs)
{
    std::lock_guard<std::mutex> g(m_state->m);
    // The clock never goes backwards.
    m_state->now = std::max(m_state->now, nowMs);
    m_state->wake([](const ManualSleeper&) { return true; });
}

int ManualClock::sleepers() const
{
    std::lock_guard<std::mutex> g(m_state->m);
    return static_cast<int>(m_state->sleepers.size());
}

bool ManualClock::waitForSleepers(int n, int timeoutRealMs) const
{
    std::unique_lock<std::mutex> g(m_state->m);
    return m_state->changed.wait_for(g, std::chrono::milliseconds(std::max(0, timeoutRealMs)),
                                     [&] { return static_cast<int>(m_state->sleepers.size()) >= n; });
}

ClockPart ManualClock::takePart()
{
    ClockPart part(m_state);
    part.adopt();
    return part;
}

void ManualClock::run(const std::function<void()>& fn, const RunOptions& options)
{
    ManualClockState& s = *m_state;
    const bool callerTakesPart = t_part == &s;
    bool done = false;
    std::thread worker([&s, &fn, &done, part = ClockPart(m_state)]() mutable {
        part.adopt();
        fn();
        std::lock_guard<std::mutex> g(s.m);
        done = true;
        s.bump();
    });

    std::unique_lock<std::mutex> l(s.m);
    if (callerTakesPart) ++s.callersWaiting;
    std::uint64_t seen = s.activity;
    auto since = Steady::now();
    const auto stall = std::chrono::milliseconds(std::max(1, options.stallRealMs));
    while (!done) {
        if (s.idle()) {
            if (options.onIdle) {
                l.unlock();
                const bool acted = options.onIdle();
                l.lock();
                if (acted || done || !s.idle()) continue;
            }
            const std::uint64_t next = s.nextDeadline();
            if (next != kNever) {
                std::uint64_t target = std::max(s.now, next);
                if (options.stepMs > 0) {
                    const std::uint64_t steps = std::max<std::uint64_t>(
                        1, (target - s.now + options.stepMs - 1) / options.stepMs);
                    target = s.now + steps * options.stepMs;
                }
                s.now = target;
                // Every sleeper re-checks: a wait may also end on a state it reads at each wake.
                s.wake([](const ManualSleeper&) { return true; });
                continue;
            }
        }
        s.changed.wait_for(l, stall);
        const auto now = Steady::now();
        if (s.activity != seen) {
            seen = s.activity;
            since = now;
        } else if (now - since >= stall) {
            std::fprintf(stderr,
                         "ManualClock::run: for %d ms of real time no thread that takes part began or ended a "
                         "wait (clock at %llu ms, %d take part, %d of them wait, %zu sleepers): the run hangs\n",
                         options.stallRealMs, static_cast<unsigned long long>(s.now), s.parts, s.waitingParts(),
                         s.sleepers.size());
            std::abort();
        }
    }
    if (callerTakesPart) --s.callersWaiting;
    l.unlock();
    worker.join();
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

void notifyAll(std::condition_variable_any& cv) { clock().notify(cv); }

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
