#include "platform/base/Clock.h"
#include "platform/base/Sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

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

}   // namespace
