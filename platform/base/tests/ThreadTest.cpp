#include "platform/base/Clock.h"
#include "platform/base/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <set>
#include <thread>

namespace {

DWORD finishWith(DWORD code) { return code; }

struct SetOnUnwind {
    std::atomic<bool>* flag;
    ~SetOnUnwind() { *flag = true; }
};

void leaveFromDeepInside(std::atomic<bool>* unwound)
{
    SetOnUnwind guard{unwound};
    ExitThread(7);
}

TEST(Thread, ExitCodesAndTheEndSignal)
{
    std::atomic<bool> unwound{false};
    struct Case {
        const char* what;
        std::function<DWORD()> body;
        DWORD code;
    };
    const Case cases[] = {
        /* 0 */ {"returns 0", [] { return finishWith(0); }, 0},
        /* 1 */ {"returns 42", [] { return finishWith(42); }, 42},
        /* 2 */
        {"ExitThread deep inside",
         [&]() -> DWORD {
             leaveFromDeepInside(&unwound);
             return 1;
         },
         7},
    };
    for (size_t row = 0; row < std::size(cases); ++row) {
        HANDLE h = plat::startThread(cases[row].body);
        ASSERT_NE(h, nullptr) << "row " << row;
        EXPECT_EQ(WaitForSingleObject(h, 10000), WAIT_OBJECT_0) << "row " << row << ": " << cases[row].what;
        DWORD code = 0xDEAD;
        EXPECT_TRUE(GetExitCodeThread(h, &code));
        EXPECT_EQ(code, cases[row].code) << "row " << row << ": " << cases[row].what;
        EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_OBJECT_0) << "row " << row << ": stays signalled";
        CloseHandle(h);
    }
    EXPECT_TRUE(unwound.load());   // ExitThread ran the destructors on the way out
}

TEST(Thread, StillActiveWhileRunning)
{
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE h =
        plat::startThread([go] { return WaitForSingleObject(go, INFINITE) == WAIT_OBJECT_0 ? 5u : 6u; });
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(h, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT);
    SetEvent(go);
    EXPECT_EQ(WaitForSingleObject(h, 10000), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeThread(h, &code));
    EXPECT_EQ(code, 5u);
    CloseHandle(h);
    CloseHandle(go);
}

TEST(Thread, SuspendedThreadRunsOnlyAfterResume)
{
    std::atomic<bool> ran{false};
    HANDLE h = plat::startThread(
        [&] {
            ran = true;
            return 3u;
        },
        CREATE_SUSPENDED);
    ASSERT_NE(h, nullptr);
    // A moment of real time in which a thread that was not held would have run.
    EXPECT_EQ(WaitForSingleObject(h, 50), WAIT_TIMEOUT);
    EXPECT_FALSE(ran.load());
    DWORD code = 0;
    GetExitCodeThread(h, &code);
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(ResumeThread(h), 1u);
    EXPECT_EQ(WaitForSingleObject(h, 10000), WAIT_OBJECT_0);
    EXPECT_TRUE(ran.load());
    EXPECT_EQ(ResumeThread(h), 0u);   // not suspended any more
    CloseHandle(h);
}

DWORD addOne(void* param)
{
    auto* v = static_cast<std::atomic<int>*>(param);
    return static_cast<DWORD>(++*v);
}

TEST(Thread, CreateThreadPassesItsParameterAndReportsTheId)
{
    std::atomic<int> value{40};
    DWORD id = 0;
    HANDLE h = CreateThread(nullptr, 0, addOne, &value, CREATE_SUSPENDED, &id);
    ASSERT_NE(h, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(plat::threadIdOf(h), id);
    EXPECT_EQ(value.load(), 40);
    ResumeThread(h);
    WaitForSingleObject(h, 10000);
    DWORD code = 0;
    GetExitCodeThread(h, &code);
    EXPECT_EQ(code, 41u);
    CloseHandle(h);

    // A small stack request is rounded up to what the system needs, not refused.
    h = CreateThread(nullptr, 1024, addOne, &value, 0, nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(WaitForSingleObject(h, 10000), WAIT_OBJECT_0);
    CloseHandle(h);

    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Thread, IdsAreStableSmallAndDistinct)
{
    DWORD mine = GetCurrentThreadId();
    EXPECT_NE(mine, 0u);
    EXPECT_EQ(GetCurrentThreadId(), mine);
    std::set<DWORD> ids{mine};
    for (int i = 0; i < 4; ++i) {
        std::atomic<DWORD> inside{0};
        DWORD reported = 0;
        HANDLE h = plat::startThread(
            [&] {
                inside = GetCurrentThreadId();
                return GetCurrentThreadId() == inside.load() ? 0u : 1u;
            },
            0, &reported);
        WaitForSingleObject(h, 10000);
        DWORD code = 1;
        GetExitCodeThread(h, &code);
        EXPECT_EQ(code, 0u) << "id changed within thread " << i;
        EXPECT_EQ(inside.load(), reported);
        EXPECT_EQ(plat::threadIdOf(h), reported);
        ids.insert(reported);
        CloseHandle(h);
    }
    std::thread([&] { ids.insert(GetCurrentThreadId()); }).join();   // threads we did not start too
    EXPECT_EQ(ids.size(), 6u);
    EXPECT_LT(*ids.rbegin(), 1u << 20);
}

TEST(Thread, PriorityIsKeptAsAHint)
{
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE h = plat::startThread([go] { return WaitForSingleObject(go, INFINITE); });
    struct Case {
        int priority;
        BOOL ok;
        int after;
    };
    const Case cases[] = {
        /* 0 */ {THREAD_PRIORITY_BELOW_NORMAL, TRUE, THREAD_PRIORITY_BELOW_NORMAL},
        /* 1 */ {THREAD_PRIORITY_TIME_CRITICAL, TRUE, THREAD_PRIORITY_TIME_CRITICAL},   // even unprivileged
        /* 2 */ {7, FALSE, THREAD_PRIORITY_TIME_CRITICAL},
        /* 3 */ {THREAD_PRIORITY_NORMAL, TRUE, THREAD_PRIORITY_NORMAL},
    };
    EXPECT_EQ(GetThreadPriority(h), THREAD_PRIORITY_NORMAL);
    for (size_t row = 0; row < std::size(cases); ++row) {
        EXPECT_EQ(SetThreadPriority(h, cases[row].priority), cases[row].ok) << "row " << row;
        EXPECT_EQ(GetThreadPriority(h), cases[row].after) << "row " << row;
    }
    SetEvent(go);
    WaitForSingleObject(h, 10000);
    CloseHandle(h);
    CloseHandle(go);
}

TEST(Thread, CallsOnOtherHandlesFail)
{
    HANDLE ev = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD code = 0;
    EXPECT_FALSE(GetExitCodeThread(ev, &code));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(ResumeThread(ev), static_cast<DWORD>(-1));
    EXPECT_FALSE(SetThreadPriority(ev, THREAD_PRIORITY_NORMAL));
    EXPECT_EQ(plat::threadIdOf(ev), 0u);
    EXPECT_EQ(plat::threadIdOf(nullptr), 0u);
    CloseHandle(ev);
}

TEST(Thread, EndOfThreadAbandonsItsMutexBeforeTheHandleIsSignalled)
{
    HANDLE m = CreateMutexW(nullptr, FALSE, nullptr);
    HANDLE h = plat::startThread([m] { return WaitForSingleObject(m, 0); });
    ASSERT_EQ(WaitForSingleObject(h, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_ABANDONED);
    ReleaseMutex(m);
    CloseHandle(h);
    CloseHandle(m);
}

TEST(Thread, HandleClosedWhileRunningLeavesTheThreadAlone)
{
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The thread keeps its own references: the test closes its handles while the thread still runs.
    HANDLE h = plat::startThread([done = DuplicateHandle(done), go = DuplicateHandle(go)] {
        WaitForSingleObject(go, INFINITE);
        SetEvent(done);
        CloseHandle(go);
        CloseHandle(done);
        return 0u;
    });
    CloseHandle(h);
    SetEvent(go);
    EXPECT_EQ(WaitForSingleObject(done, 10000), WAIT_OBJECT_0);
    CloseHandle(go);
    CloseHandle(done);
}

TEST(Thread, JoinWaitsOnTheManualClock)
{
    plat::ManualClock mc;
    plat::ScopedClock scope(mc);
    HANDLE h = plat::startThread([] {
        Sleep(60000);   // a minute of test time
        return 9u;
    });
    ASSERT_TRUE(mc.waitForSleepers(1));
    mc.advance(60000);
    EXPECT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(h, &code);
    EXPECT_EQ(code, 9u);
    CloseHandle(h);
}

}   // namespace
