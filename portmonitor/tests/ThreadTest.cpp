// The monitor's thread, event and lock classes, on the test clock.
#include "portmonitor/CAutoLocker.h"
#include "portmonitor/CEvent.h"
#include "portmonitor/CLockerObjectCS.h"
#include "portmonitor/CThread.h"

#include "platform/base/Clock.h"
#include "platform/base/Sync.h"
#include "platform/base/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace portmonitor;

namespace {

// A thread body that runs until its gate is set; counts its runs.
class GatedUser final : public CThreadUser {
public:
    DWORD Run() override
    {
        ++runs;
        WaitForSingleObject(gate.GetEventHandle(), INFINITE);
        return 7;
    }
    CEvent gate;
    std::atomic<int> runs{0};
};

// A thread body that ends when its thread is asked to stop.
class StopWatcher final : public CThreadUser {
public:
    explicit StopWatcher(CThread& t) : m_thread(t) {}
    DWORD Run() override
    {
        WaitForSingleObject(m_thread.GetEventHandle(), INFINITE);
        ended = true;
        return 0;
    }
    std::atomic<bool> ended{false};

private:
    CThread& m_thread;
};

class ThreadTest : public ::testing::Test {
protected:
    plat::ManualClock m_clock;
    plat::ScopedClock m_scoped{m_clock};
};

DWORD exitCode(HANDLE thread)
{
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    return code;
}

// The thread's life: start, start again while running, end, start after the end.
TEST_F(ThreadTest, StartRunsOneThreadAtATime)
{
    GatedUser user;
    CThread thread;
    ASSERT_TRUE(thread.Start(&user));
    HANDLE first = thread.GetThreadHandle();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(thread.IsRunning());

    // Still running: false, no second thread, same handle.
    EXPECT_FALSE(thread.Start(&user));
    EXPECT_EQ(thread.GetThreadHandle(), first);

    HANDLE kept = DuplicateHandle(first);
    user.gate.Set(true);
    EXPECT_TRUE(thread.WaitForEnd(INFINITE));
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(user.runs.load(), 1);
    EXPECT_EQ(exitCode(thread.GetThreadHandle()), 7u);

    // Ended: a new thread runs on a new handle.
    user.gate.Reset();
    ASSERT_TRUE(thread.Start(&user));
    EXPECT_NE(thread.GetThreadHandle(), first);
    EXPECT_TRUE(thread.IsRunning());
    user.gate.Set(true);
    EXPECT_TRUE(thread.Wait(INFINITE));   // a thread's wait is the wait for its end
    EXPECT_EQ(user.runs.load(), 2);
    EXPECT_EQ(WaitForSingleObject(kept, 0), WAIT_OBJECT_0);
    CloseHandle(kept);
}

TEST_F(ThreadTest, StartFormsAndNullBodies)
{
    CThread thread;
    // Before any start: no thread, no wait.
    EXPECT_FALSE(thread.WaitForEnd(INFINITE));
    EXPECT_FALSE(thread.WaitForEnd(0));
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.GetHandle(), nullptr);

    // A null object makes the thread return 0.
    ASSERT_TRUE(thread.Start(static_cast<CThreadUser*>(nullptr)));
    EXPECT_TRUE(thread.WaitForEnd(INFINITE));
    EXPECT_EQ(exitCode(thread.GetThreadHandle()), 0u);

    // The routine form.
    static std::atomic<int> seen{0};
    int param = 41;
    auto routine = [](void* p) -> DWORD {
        seen = *static_cast<int*>(p) + 1;
        return 3;
    };
    ASSERT_TRUE(thread.Start(+routine, &param));
    EXPECT_TRUE(thread.WaitForEnd(INFINITE));
    EXPECT_EQ(seen.load(), 42);
    EXPECT_EQ(exitCode(thread.GetHandle()), 3u);
    // A null routine starts nothing.
    EXPECT_FALSE(thread.Start(nullptr, &param));
}

// WaitForEnd with a time limit times out on the platform clock.
TEST_F(ThreadTest, WaitForEndTimesOutOnTheClock)
{
    GatedUser user;
    CThread thread;
    ASSERT_TRUE(thread.Start(&user));
    std::atomic<int> result{-1};
    HANDLE waiter = plat::startThread([&] {
        result = thread.WaitForEnd(500) ? 1 : 0;
        return DWORD{0};
    });
    // Both the body (on its gate) and the waiter sleep on the clock.
    ASSERT_TRUE(m_clock.waitForSleepers(2));
    EXPECT_EQ(result.load(), -1);
    m_clock.advance(500);
    EXPECT_EQ(WaitForSingleObject(waiter, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(result.load(), 0);
    CloseHandle(waiter);
    user.gate.Set(true);
}

// Stop requests: set only when asked with true on a thread that is not detached; the destructor
// of a non-detached thread sets the request and waits for the body.
TEST_F(ThreadTest, StopRequestAndDestruction)
{
    struct Row {
        int line;   // expectations from the stop-request rule
        DWORD detached;
        bool flag;
        bool requestSet;
    };
    const Row rows[] = {
        {1, 0, true, true},
        {2, 0, false, false},
        {3, 1, true, false},
        {4, 1, false, false},
    };
    for (const Row& r : rows) {
        CThread thread(r.detached);
        thread.RequestStop(r.flag);
        EXPECT_EQ(WaitForSingleObject(thread.GetEventHandle(), 0) == WAIT_OBJECT_0, r.requestSet)
            << "row " << r.line;
        CEvent& asEvent = thread;
        asEvent.Set(r.flag);   // an event's Set is a thread's stop request
        EXPECT_EQ(WaitForSingleObject(thread.GetEventHandle(), 0) == WAIT_OBJECT_0, r.requestSet)
            << "row " << r.line;
    }

    auto thread = std::make_unique<CThread>();
    StopWatcher body(*thread);
    ASSERT_TRUE(thread->Start(&body));
    HANDLE kept = DuplicateHandle(thread->GetThreadHandle());
    thread.reset();
    EXPECT_TRUE(body.ended.load());
    EXPECT_EQ(WaitForSingleObject(kept, 0), WAIT_OBJECT_0);
    CloseHandle(kept);
}

TEST_F(ThreadTest, EventSetResetPulseAndTimedWait)
{
    CEvent e;
    EXPECT_FALSE(e.Wait(0));   // created not set
    e.Set(true);
    EXPECT_TRUE(e.Wait(0));
    EXPECT_TRUE(e.WaitFor(0));   // manual reset: stays set
    e.Set(false);
    EXPECT_FALSE(e.Wait(0));
    e.Set(true);
    e.Reset();
    EXPECT_FALSE(e.Wait(0));
    e.Pulse();
    EXPECT_FALSE(e.Wait(0));   // a pulse leaves it reset
    EXPECT_EQ(e.GetHandle(), e.GetEventHandle());

    std::atomic<int> result{-1};
    HANDLE waiter = plat::startThread([&] {
        result = e.Wait(1000) ? 1 : 0;
        return DWORD{0};
    });
    ASSERT_TRUE(m_clock.waitForSleepers(1));
    m_clock.advance(999);
    EXPECT_EQ(result.load(), -1);
    m_clock.advance(1);
    EXPECT_EQ(WaitForSingleObject(waiter, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(result.load(), 0);
    CloseHandle(waiter);
}

// Destroying an event sets it: every thread waiting on it, without a time limit, goes on.
TEST_F(ThreadTest, DestroyingAnEventReleasesEveryWaiter)
{
    auto e = std::make_unique<CEvent>();
    constexpr int kWaiters = 3;
    std::atomic<int> released{0};
    std::vector<HANDLE> waiters;
    for (int i = 0; i < kWaiters; ++i) {
        HANDLE mine = DuplicateHandle(e->GetEventHandle());
        waiters.push_back(plat::startThread([mine, &released] {
            if (WaitForSingleObject(mine, INFINITE) == WAIT_OBJECT_0) ++released;
            CloseHandle(mine);
            return DWORD{0};
        }));
    }
    // A real moment for them to block (none can pass: the event is not set).
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(released.load(), 0);
    e.reset();
    for (HANDLE w : waiters) {
        EXPECT_EQ(WaitForSingleObject(w, INFINITE), WAIT_OBJECT_0);
        CloseHandle(w);
    }
    EXPECT_EQ(released.load(), kWaiters);
}

TEST_F(ThreadTest, Locks)
{
    // Without a section: false, nothing else.
    CLockerObjectOuterCS none;
    EXPECT_FALSE(none.Lock());
    EXPECT_FALSE(none.Unlock());
    {
        CAutoLocker scope(&none);
    }
    {
        CAutoLocker scope(nullptr);
    }

    // Over someone else's section: enters and leaves it, re-entrant on one thread.
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    {
        CLockerObjectOuterCS outer(&section);
        EXPECT_TRUE(outer.Lock());
        EXPECT_TRUE(outer.Lock());
        EXPECT_TRUE(outer.Unlock());
        EXPECT_TRUE(outer.Unlock());
        CAutoLocker scope(&outer);
        std::atomic<int> entered{-1};
        HANDLE other = plat::startThread([&] {
            entered = TryEnterCriticalSection(&section) ? 1 : 0;
            if (entered) LeaveCriticalSection(&section);
            return DWORD{0};
        });
        WaitForSingleObject(other, INFINITE);
        CloseHandle(other);
        EXPECT_EQ(entered.load(), 0);   // held by this scope
    }
    EXPECT_TRUE(TryEnterCriticalSection(&section));   // the scope left it
    LeaveCriticalSection(&section);
    DeleteCriticalSection(&section);

    // Owning its section: a scope left by an early return leaves the lock.
    CLockerObjectCS owned;
    auto early = [&owned](bool leave) {
        CAutoLocker scope(&owned);
        if (leave) return 1;
        return 2;
    };
    EXPECT_EQ(early(true), 1);
    std::atomic<int> taken{0};
    HANDLE other = plat::startThread([&] {
        CAutoLocker scope(&owned);
        ++taken;
        return DWORD{0};
    });
    EXPECT_EQ(WaitForSingleObject(other, INFINITE), WAIT_OBJECT_0);
    CloseHandle(other);
    EXPECT_EQ(taken.load(), 1);
}

}   // namespace
