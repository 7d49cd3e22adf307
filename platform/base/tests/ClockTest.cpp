#include "platform/base/Clock.h"
#include "platform/base/Sync.h"
#include "platform/base/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace {

TEST(Clock, ManualClockWakesTimedWaitAtItsDeadlineAndNotBefore)
{
    plat::ManualClock mc;
    plat::ScopedClock scope(mc);
    HANDLE ev = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<DWORD> result{0xDEAD};
    std::thread worker([&] { result = WaitForSingleObject(ev, 500); });

    ASSERT_TRUE(mc.waitForSleepers(1));
    mc.advance(499);
    // Still asleep (it may wake to re-check, but has to go back to sleep).
    EXPECT_TRUE(mc.waitForSleepers(1, 2000));
    EXPECT_EQ(result.load(), 0xDEADu);
    mc.advance(1);
    worker.join();
    EXPECT_EQ(result.load(), WAIT_TIMEOUT);
    CloseHandle(ev);
}

TEST(Clock, SleepOnManualClockEndsWhenAdvancedPastIt)
{
    plat::ManualClock mc(5000);
    plat::ScopedClock scope(mc);
    std::atomic<bool> done{false};
    std::thread worker([&] {
        Sleep(30000);
        done = true;
    });
    ASSERT_TRUE(mc.waitForSleepers(1));
    mc.advance(10000);
    EXPECT_TRUE(mc.waitForSleepers(1, 2000));
    EXPECT_FALSE(done.load());
    mc.advance(25000);   // past the deadline, not exactly on it
    worker.join();
    EXPECT_TRUE(done.load());
    EXPECT_EQ(mc.sleepers(), 0);
}

TEST(Clock, TickCountIsLow32BitsAndWraps)
{
    plat::ManualClock mc(0xFFFFFFFFull - 5);
    plat::ScopedClock scope(mc);
    DWORD before = GetTickCount();
    EXPECT_EQ(before, 0xFFFFFFFAu);
    mc.advance(10);
    DWORD after = GetTickCount();
    EXPECT_EQ(after, 4u);
    // Callers measure with unsigned subtraction, which stays right across the wrap.
    EXPECT_EQ(after - before, 10u);
    EXPECT_EQ(GetTickCount64(), 0x100000004ull);
    EXPECT_EQ(timeGetTime(), 4u);
}

TEST(Clock, TimedWaitAcrossTheWrapWaitsItsFullTime)
{
    plat::ManualClock mc(0xFFFFFFFFull - 50);
    plat::ScopedClock scope(mc);
    HANDLE ev = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    std::atomic<DWORD> result{0xDEAD};
    std::thread worker([&] { result = WaitForSingleObject(ev, 100); });
    ASSERT_TRUE(mc.waitForSleepers(1));
    mc.advance(60);   // the 32-bit count wrapped; 40 ms still to go
    EXPECT_TRUE(mc.waitForSleepers(1, 2000));
    EXPECT_EQ(result.load(), 0xDEADu);
    mc.advance(40);
    worker.join();
    EXPECT_EQ(result.load(), WAIT_TIMEOUT);
    CloseHandle(ev);
}

TEST(Clock, ManualClockNeverGoesBackwards)
{
    plat::ManualClock mc(2000);
    mc.set(1500);
    EXPECT_EQ(mc.nowMs(), 2000u);
    mc.set(2500);
    EXPECT_EQ(mc.nowMs(), 2500u);
}

TEST(Clock, DeadlinesFollowTheInstalledClock)
{
    plat::ManualClock mc(7000);
    plat::ScopedClock scope(mc);
    EXPECT_EQ(plat::deadlineAfter(INFINITE), plat::kNever);
    EXPECT_EQ(plat::deadlineAfter(0), 7000u);
    EXPECT_EQ(plat::deadlineAfter(250), 7250u);
}

TEST(Clock, ScopedClockPutsTheRealClockBack)
{
    {
        plat::ManualClock mc(42);
        plat::ScopedClock scope(mc);
        EXPECT_EQ(&plat::clock(), &mc);
    }
    EXPECT_NE(plat::clock().nowMs(), 42u);
}

TEST(Clock, ScaledClockRunsFast)
{
    plat::ScaledClock sc(1000.0);
    plat::ScopedClock scope(sc);
    std::uint64_t start = plat::clock().nowMs();
    Sleep(2000);   // two real milliseconds or so
    EXPECT_GE(plat::clock().nowMs() - start, 2000u);
}

TEST(Clock, WakeAllMakesSleepersRecheck)
{
    plat::ManualClock mc;
    plat::ScopedClock scope(mc);
    std::atomic<bool> done{false};
    std::thread worker([&] {
        Sleep(100);
        done = true;
    });
    ASSERT_TRUE(mc.waitForSleepers(1));
    mc.wakeAll();   // not past the deadline: back to sleep
    EXPECT_TRUE(mc.waitForSleepers(1, 2000));
    EXPECT_FALSE(done.load());
    mc.advance(100);
    worker.join();
    EXPECT_TRUE(done.load());
}

// A thread still asleep on a test clock when the test's clock goes (a worker of the code under test
// that outlives it) is woken and goes on with the clock installed by then, rather than sleeping
// on in the state of a clock that is gone.
TEST(Clock, ASleeperWakesWhenItsManualClockGoes)
{
    auto mc = std::make_unique<plat::ManualClock>();
    std::atomic<bool> done{false};
    std::thread worker;
    {
        plat::ScopedClock scope(*mc);
        worker = std::thread([&] {
            Sleep(60000);
            done = true;
        });
        ASSERT_TRUE(mc->waitForSleepers(1));
    }
    mc.reset();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!done) worker.detach();   // asleep for good: nothing would ever wake it
    ASSERT_TRUE(done.load());
    worker.join();
}

// On the real clock a wake of every sleeper reaches each thread asleep on a condition nobody
// notifies, however many sleep and come and go; a thread that has ended is no longer visited.
TEST(Clock, WakeAllOnTheRealClockReachesEverySleeper)
{
    struct Sleeper {
        std::mutex m;
        std::condition_variable_any cv;
        bool stop = false;
        int earlyEnds = 0, lateEnds = 0;   // waits ended before or at their minute
    };
    for (int round = 0; round < 3; ++round) {
        std::vector<Sleeper> sleepers(8);
        std::vector<std::thread> threads;
        for (Sleeper& s : sleepers)
            threads.emplace_back([&s] {
                std::unique_lock<std::mutex> lock(s.m);
                while (!s.stop) {
                    if (plat::clock().waitUntil(s.cv, lock, plat::deadlineAfter(60000)))
                        ++s.earlyEnds;
                    else
                        ++s.lateEnds;
                }
            });
        // Set under each sleeper's lock: it either sees the mark before it sleeps or is asleep.
        for (Sleeper& s : sleepers) {
            std::lock_guard<std::mutex> lock(s.m);
            s.stop = true;
        }
        plat::clock().wakeAll();
        for (std::thread& t : threads) t.join();
        for (const Sleeper& s : sleepers) EXPECT_EQ(s.lateEnds, 0) << "round " << round;
    }
    plat::clock().wakeAll();   // the ended threads are gone from the list
}

// ---- runs: the clock moves while every thread that takes part waits on it

TEST(ManualClockRun, MovesToTheEarliestDeadlineOrInWholeSteps)
{
    struct Row {
        int n;
        std::vector<DWORD> sleeps;   // fn's sleeps, one after the other
        std::uint64_t stepMs;
        std::uint64_t tookMs;
        const char* source;
    };
    const Row rows[] = {
        {0, {5000}, 0, 5000, "no step: straight to the deadline"},
        {1, {5000}, 300, 5100, "a step: the first whole step that reaches it"},
        {2, {10, 10, 10}, 20, 60, "each sleep costs at least one step"},
        {3, {0, 250}, 0, 250, "a zero sleep costs nothing"},
    };
    for (const Row& r : rows) {
        plat::ManualClock mc;
        plat::ScopedClock scope(mc);
        const std::uint64_t start = mc.nowMs();
        plat::ManualClock::RunOptions options;
        options.stepMs = r.stepMs;
        mc.run(
            [&] {
                for (DWORD ms : r.sleeps) Sleep(ms);
            },
            options);
        EXPECT_EQ(mc.nowMs() - start, r.tookMs) << "row " << r.n << ": " << r.source;
    }
}

TEST(ManualClockRun, AThreadWokenByAnotherRunsBeforeTheClockMoves)
{
    // The waker goes to sleep right after it set the event; the woken thread's time-out must not
    // come first, however late it gets to run. Many rounds, so that a loose count shows.
    plat::ManualClock mc;
    plat::ScopedClock scope(mc);
    for (int round = 0; round < 200; ++round) {
        HANDLE ev = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        DWORD result = 0xDEAD;
        std::uint64_t wokenAt = 0, setAt = 0;
        mc.run([&] {
            HANDLE t = plat::startThread([&] {
                result = WaitForSingleObject(ev, 1000);
                wokenAt = mc.nowMs();
                return DWORD{0};
            });
            Sleep(10);   // ends only once the thread waits too
            setAt = mc.nowMs();
            SetEvent(ev);
            Sleep(5000);
            WaitForSingleObject(t, INFINITE);
            CloseHandle(t);
        });
        ASSERT_EQ(result, WAIT_OBJECT_0) << "round " << round;
        EXPECT_EQ(wokenAt, setAt) << "round " << round;
        CloseHandle(ev);
    }
}

TEST(ManualClockRun, AThreadBlockedOutsideTheClockHoldsIt)
{
    plat::ManualClock mc;
    plat::ScopedClock scope(mc);
    std::promise<void> release;
    std::uint64_t seenAfterRelease = 0, start = mc.nowMs();
    // Not part of the run: lets the blocked thread go after a moment, in which a clock that
    // moved regardless would have run ahead.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        release.set_value();
    });
    mc.run([&] {
        std::thread blocked = plat::spawnThread([&] {
            release.get_future().wait();
            seenAfterRelease = mc.nowMs();
        });
        Sleep(1000);
        blocked.join();
    });
    releaser.join();
    EXPECT_EQ(seenAfterRelease, start) << "the clock moved while a thread of the run was blocked on a future";
    EXPECT_EQ(mc.nowMs() - start, 1000u);
}

TEST(ManualClockRun, ThreadsOfATestThreadThatTakesPartTakePart)
{
    plat::ManualClock mc;
    plat::ScopedClock scope(mc);
    plat::ClockPart part = mc.takePart();
    // Started before the run, as a fixture starts the code under test's threads.
    HANDLE ev = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<DWORD> result{0xDEAD};
    HANDLE worker = plat::startThread([&] {
        result = WaitForSingleObject(ev, 3000);
        return DWORD{0};
    });
    const std::uint64_t start = mc.nowMs();
    std::uint64_t idleCalls = 0;
    plat::ManualClock::RunOptions options;
    options.onIdle = [&] { return ++idleCalls == 1; };
    mc.run([&] { Sleep(2000); }, options);
    EXPECT_EQ(mc.nowMs() - start, 2000u) << "the worker's later deadline does not pull the clock on";
    EXPECT_GE(idleCalls, 2u) << "called while everyone waited; the first call kept the clock";
    EXPECT_EQ(result.load(), 0xDEADu);
    mc.run([&] { WaitForSingleObject(worker, INFINITE); });
    EXPECT_EQ(result.load(), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(mc.nowMs() - start, 3000u);
    CloseHandle(worker);
    CloseHandle(ev);
}

}   // namespace
