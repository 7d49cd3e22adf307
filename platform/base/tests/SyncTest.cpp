/*
 * Checks the Win32-style events, mutexes, semaphores and waits by running real threads against a
 * clock that the test moves by hand. The usual pattern is to start the waiting threads, hold until
 * the clock counts them as sleepers, then signal an object or advance time, and join before
 * reading results. Without the sleeper step a signal could come before the wait, and the blocking
 * path would go untested. The tests for CriticalSection, RecursiveMutex and Interlocked do without
 * the fixture and its clock.
 */
#include "platform/base/Clock.h"
#include "platform/base/RecursiveMutex.h"
#include "platform/base/Sync.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using plat::testing::eventually;

// Puts a manual clock in place for the length of one test, so a timeout passes when the test calls
// advance.
class Sync : public ::testing::Test {
protected:
    plat::ManualClock mc;
    // Declared after mc, which it refers to, so it is destroyed first and the clock outlives its
    // use.
    plat::ScopedClock scope{mc};
};

TEST_F(Sync, AutoResetEventReleasesExactlyOneOfSeveralWaiters)
{
    HANDLE ev = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    // 0xDEAD is none of the wait results, so a thread that stored nothing is noticed. Each thread
    // writes its own element, which needs no lock.
    std::vector<DWORD> results(3, 0xDEAD);
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 3; ++i)
        workers.emplace_back([&, i] {
            results[i] = WaitForSingleObject(ev, 1000);
            ++finished;
        });
    ASSERT_TRUE(mc.waitForSleepers(3));
    ASSERT_TRUE(SetEvent(ev));
    // One waiter must be through before time moves. Otherwise the advance could time out all three
    // while the event is still set, and released would be 0.
    ASSERT_TRUE(eventually([&] { return finished.load() >= 1; }));
    mc.advance(1000);
    for (auto& t : workers) t.join();
    int released = 0;
    for (DWORD r : results) {
        EXPECT_TRUE(r == WAIT_OBJECT_0 || r == WAIT_TIMEOUT) << r;
        released += r == WAIT_OBJECT_0;
    }
    EXPECT_EQ(released, 1);
    EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_TIMEOUT);   // consumed
    CloseHandle(ev);
}

TEST_F(Sync, ManualResetEventReleasesAllWaitersAndStaysSet)
{
    HANDLE ev = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::vector<DWORD> results(4, 0xDEAD);
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i)
        workers.emplace_back([&, i] { results[i] = WaitForSingleObject(ev, INFINITE); });
    ASSERT_TRUE(mc.waitForSleepers(4));
    // One call is enough for the four: a manual-reset event stays set until ResetEvent, so none of
    // the waits uses it up.
    SetEvent(ev);
    for (auto& t : workers) t.join();
    for (DWORD r : results) EXPECT_EQ(r, WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_OBJECT_0);
    ResetEvent(ev);
    EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_TIMEOUT);
    CloseHandle(ev);
}

TEST_F(Sync, WaitAnyReturnsLowestSignalledIndex)
{
    struct Case {
        std::vector<int> signalled;
        DWORD expected;
    };
    // Row 1 sets event 4 before event 1 and still expects 1: the position in the array decides,
    // not the order of signalling.
    const Case cases[] = {
        /* 0 */ {{3}, WAIT_OBJECT_0 + 3},
        /* 1 */ {{4, 1}, WAIT_OBJECT_0 + 1},
        /* 2 */ {{0, 2, 4}, WAIT_OBJECT_0},
        /* 3 */ {{}, WAIT_TIMEOUT},
    };
    for (size_t row = 0; row < std::size(cases); ++row) {
        HANDLE evs[5];
        // New events for each row, because auto-reset events that a wait did not pick would stay
        // set for the next row.
        for (auto& e : evs) e = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        for (int i : cases[row].signalled) SetEvent(evs[i]);
        EXPECT_EQ(WaitForMultipleObjects(5, evs, FALSE, 0), cases[row].expected) << "row " << row;
        for (auto& e : evs) CloseHandle(e);
    }
}

TEST_F(Sync, WaitAnyWakesOnTheObjectSetWhileAsleep)
{
    HANDLE evs[3];
    for (auto& e : evs) e = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    DWORD result = 0xDEAD;
    std::thread worker([&] { result = WaitForMultipleObjects(3, evs, FALSE, 5000); });
    // With the worker asleep, the result must come from the wake-up and not from the first look at
    // the events.
    ASSERT_TRUE(mc.waitForSleepers(1));
    SetEvent(evs[2]);
    worker.join();
    EXPECT_EQ(result, WAIT_OBJECT_0 + 2);
    for (auto& e : evs) CloseHandle(e);
}

TEST_F(Sync, WaitAnyOverTheFullSixtyFour)
{
    std::vector<HANDLE> evs(MAXIMUM_WAIT_OBJECTS);
    for (auto& e : evs) e = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetEvent(evs[63]);
    EXPECT_EQ(WaitForMultipleObjects(64, evs.data(), FALSE, 0), WAIT_OBJECT_0 + 63);
    for (auto& e : evs) SetEvent(e);
    // Wait-all reports plain WAIT_OBJECT_0, since no single index stands for the whole set.
    EXPECT_EQ(WaitForMultipleObjects(64, evs.data(), TRUE, 0), WAIT_OBJECT_0);
    for (auto& e : evs) CloseHandle(e);
}

TEST_F(Sync, WaitAllTakesNothingUntilItCanTakeEverything)
{
    HANDLE a = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE b = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE sem = CreateSemaphoreW(nullptr, 1, 1, nullptr);
    HANDLE all[] = {a, b, sem};
    SetEvent(a);
    EXPECT_EQ(WaitForMultipleObjects(3, all, TRUE, 0), WAIT_TIMEOUT);
    // The partial match consumed nothing.
    EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(sem, 0), WAIT_OBJECT_0);
    // The checks above used up a and the semaphore, so both are put back for the second half.
    ReleaseSemaphore(sem, 1, nullptr);

    SetEvent(a);
    DWORD result = 0xDEAD;
    std::thread worker([&] { result = WaitForMultipleObjects(3, all, TRUE, 1000); });
    ASSERT_TRUE(mc.waitForSleepers(1));
    // The missing object arrives, and the wait now takes a, b and the semaphore's count together.
    SetEvent(b);
    worker.join();
    EXPECT_EQ(result, WAIT_OBJECT_0);
    for (HANDLE h : all) EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT);   // all taken
    for (HANDLE h : all) CloseHandle(h);
}

TEST_F(Sync, WaitAllTimesOutOnTheClock)
{
    HANDLE a = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    HANDLE b = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE both[] = {a, b};
    DWORD result = 0xDEAD;
    std::thread worker([&] { result = WaitForMultipleObjects(2, both, TRUE, 300); });
    ASSERT_TRUE(mc.waitForSleepers(1));
    // Exactly the timeout: at 300 the wait counts as expired.
    mc.advance(300);
    worker.join();
    EXPECT_EQ(result, WAIT_TIMEOUT);
    CloseHandle(a);
    CloseHandle(b);
}

TEST_F(Sync, MutexIsRecursiveAndOnlyItsOwnerReleasesIt)
{
    HANDLE m = CreateMutexW(nullptr, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);   // owner again: count 2
    DWORD otherWait = 0xDEAD;
    BOOL otherRelease = TRUE;
    DWORD otherError = 0;
    std::thread([&] {
        otherWait = WaitForSingleObject(m, 0);
        otherRelease = ReleaseMutex(m);
        // The last error belongs to the thread, so it has to be read here and carried out in a
        // variable.
        otherError = GetLastError();
    }).join();
    EXPECT_EQ(otherWait, WAIT_TIMEOUT);
    EXPECT_FALSE(otherRelease);
    EXPECT_EQ(otherError, ERROR_NOT_OWNER);

    // The count goes from 2 to 1, so the mutex stays closed to other threads.
    EXPECT_TRUE(ReleaseMutex(m));
    std::thread([&] { otherWait = WaitForSingleObject(m, 0); }).join();
    EXPECT_EQ(otherWait, WAIT_TIMEOUT);   // one level still held
    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_FALSE(ReleaseMutex(m));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
    CloseHandle(m);
}

TEST_F(Sync, MutexOfAnEndedThreadIsAbandonedOnce)
{
    HANDLE m = CreateMutexW(nullptr, FALSE, nullptr);
    HANDLE ev = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    std::thread([&] {
        WaitForSingleObject(m, 0);
        WaitForSingleObject(m, 0);   // recursion does not matter: the end abandons it
    }).join();
    HANDLE both[] = {ev, m};
    // The event at index 0 is not set, so the mutex at index 1 answers, and its index is added to
    // WAIT_ABANDONED_0.
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_ABANDONED_0 + 1);
    // The waiter owns it now; after release it is an ordinary mutex again.
    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(m));
    CloseHandle(ev);
    CloseHandle(m);
}

TEST_F(Sync, AbandonedMutexWakesABlockedWaiter)
{
    HANDLE m = CreateMutexW(nullptr, FALSE, nullptr);
    HANDLE go = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    std::thread owner([&] {
        WaitForSingleObject(m, 0);
        WaitForSingleObject(go, INFINITE);
    });
    // The owner sleeps only after it has taken m, so one sleeper proves the mutex is held before
    // the waiter starts.
    ASSERT_TRUE(mc.waitForSleepers(1));
    DWORD result = 0xDEAD;
    std::thread waiter([&] {
        result = WaitForSingleObject(m, INFINITE);
        // The release must happen on this thread, because it became the owner; ending without it
        // would abandon the mutex a second time.
        if (result == WAIT_ABANDONED) ReleaseMutex(m);
    });
    ASSERT_TRUE(mc.waitForSleepers(2));
    SetEvent(go);
    owner.join();
    waiter.join();
    EXPECT_EQ(result, WAIT_ABANDONED);
    CloseHandle(go);
    CloseHandle(m);
}

TEST_F(Sync, OwnerMayCloseItsMutexBeforeItEnds)
{
    // The end of the thread still marks the mutex; that must not touch a freed object.
    std::thread([] { CloseHandle(CreateMutexW(nullptr, TRUE, nullptr)); }).join();
    HANDLE shared = CreateMutexW(nullptr, FALSE, nullptr);
    HANDLE dup = DuplicateHandle(shared);
    std::thread([&] {
        WaitForSingleObject(dup, 0);
        // Closing a handle is not a release: the object lives on through shared, and the thread
        // still owns it when it ends.
        CloseHandle(dup);
    }).join();
    EXPECT_EQ(WaitForSingleObject(shared, 0), WAIT_ABANDONED);
    ReleaseMutex(shared);
    CloseHandle(shared);
}

TEST_F(Sync, SemaphoreCountsAndRefusesToPassItsMaximum)
{
    HANDLE s = CreateSemaphoreW(nullptr, 2, 3, nullptr);
    EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_TIMEOUT);
    LONG previous = -1;
    EXPECT_TRUE(ReleaseSemaphore(s, 2, &previous));
    EXPECT_EQ(previous, 0);
    previous = -1;
    // 2 + 2 would pass the maximum of 3. The release is refused whole: the count stays 2 and
    // previous is not written, which the -1 shows.
    EXPECT_FALSE(ReleaseSemaphore(s, 2, &previous));
    EXPECT_EQ(GetLastError(), ERROR_TOO_MANY_POSTS);
    EXPECT_EQ(previous, -1);
    EXPECT_TRUE(ReleaseSemaphore(s, 1, &previous));   // exactly up to the maximum
    EXPECT_EQ(previous, 2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_OBJECT_0) << i;
    EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_TIMEOUT);
    EXPECT_FALSE(ReleaseSemaphore(s, 0, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    CloseHandle(s);
}

TEST_F(Sync, SemaphoreCreationChecksItsCounts)
{
    struct Case {
        LONG initial, maximum;
        bool ok;
    };
    // Valid means a maximum above 0 and an initial count from 0 up to that maximum; row 1 starts
    // full.
    const Case cases[] = {
        /* 0 */ {0, 1, true},
        /* 1 */ {5, 5, true},
        /* 2 */ {6, 5, false},
        /* 3 */ {-1, 5, false},
        /* 4 */ {0, 0, false},
        /* 5 */ {0, -3, false},
    };
    for (size_t row = 0; row < std::size(cases); ++row) {
        SetLastError(0);
        HANDLE s = CreateSemaphoreW(nullptr, cases[row].initial, cases[row].maximum, nullptr);
        EXPECT_EQ(s != nullptr, cases[row].ok) << "row " << row;
        if (s)
            CloseHandle(s);
        else
            EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << "row " << row;
    }
}

TEST_F(Sync, SemaphoreReleaseWakesAsManyWaitersAsPosted)
{
    HANDLE s = CreateSemaphoreW(nullptr, 0, 10, nullptr);
    std::atomic<int> got{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 3; ++i)
        workers.emplace_back([&] {
            if (WaitForSingleObject(s, 1000) == WAIT_OBJECT_0) ++got;
        });
    ASSERT_TRUE(mc.waitForSleepers(3));
    ReleaseSemaphore(s, 2, nullptr);
    // Both posted counts must be taken before time moves, or a slow waiter could time out and
    // leave a count behind.
    ASSERT_TRUE(eventually([&] { return got.load() >= 2; }));
    mc.advance(1000);
    for (auto& t : workers) t.join();
    EXPECT_EQ(got.load(), 2);
    CloseHandle(s);
}

TEST_F(Sync, BadArgumentsFailWithTheirErrors)
{
    HANDLE ev = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    HANDLE m = CreateMutexW(nullptr, FALSE, nullptr);
    // One slot more than a wait accepts. The slots hold a good handle so that in row 3 the count
    // alone is at fault.
    HANDLE many[MAXIMUM_WAIT_OBJECTS + 1];
    for (auto& h : many) h = ev;
    HANDLE withNull[] = {ev, nullptr};
    HANDLE twice[] = {ev, ev};
    // call returns true when the function failed in its own way, which is WAIT_FAILED, FALSE or
    // null; error is the last error it must leave.
    struct Case {
        const char* what;
        std::function<bool()> call;
        DWORD error;
    };
    const Case cases[] = {
        /* 0 */ {"wait on null", [&] { return WaitForSingleObject(nullptr, 0) == WAIT_FAILED; },
                 ERROR_INVALID_HANDLE},
        /* 1 */
        {"wait on invalid", [&] { return WaitForSingleObject(INVALID_HANDLE_VALUE, 0) == WAIT_FAILED; },
         ERROR_INVALID_HANDLE},
        /* 2 */
        {"wait on none", [&] { return WaitForMultipleObjects(0, many, FALSE, 0) == WAIT_FAILED; },
         ERROR_INVALID_PARAMETER},
        /* 3 */
        {"wait on 65", [&] { return WaitForMultipleObjects(65, many, FALSE, 0) == WAIT_FAILED; },
         ERROR_INVALID_PARAMETER},
        /* 4 */
        {"null among many", [&] { return WaitForMultipleObjects(2, withNull, FALSE, 0) == WAIT_FAILED; },
         ERROR_INVALID_HANDLE},
        /* 5 */
        {"same object twice in wait-all",
         [&] { return WaitForMultipleObjects(2, twice, TRUE, 0) == WAIT_FAILED; }, ERROR_INVALID_PARAMETER},
        /* 6 */ {"SetEvent on a mutex", [&] { return !SetEvent(m); }, ERROR_INVALID_HANDLE},
        /* 7 */ {"ReleaseMutex on an event", [&] { return !ReleaseMutex(ev); }, ERROR_INVALID_HANDLE},
        /* 8 */
        {"ReleaseSemaphore on an event", [&] { return !ReleaseSemaphore(ev, 1, nullptr); },
         ERROR_INVALID_HANDLE},
        /* 9 */ {"CloseHandle(null)", [&] { return !CloseHandle(nullptr); }, ERROR_INVALID_HANDLE},
        /*10 */
        {"DuplicateHandle(null)", [&] { return DuplicateHandle(nullptr) == nullptr; }, ERROR_INVALID_HANDLE},
        /*11 */
        {"OpenEvent without a name", [&] { return OpenEventW(EVENT_ALL_ACCESS, FALSE, nullptr) == nullptr; },
         ERROR_INVALID_PARAMETER},
    };
    for (size_t row = 0; row < std::size(cases); ++row) {
        SetLastError(0);
        EXPECT_TRUE(cases[row].call()) << "row " << row << ": " << cases[row].what;
        EXPECT_EQ(GetLastError(), cases[row].error) << "row " << row << ": " << cases[row].what;
    }
    // The same object twice is fine when any one will do.
    EXPECT_EQ(WaitForMultipleObjects(2, twice, FALSE, 0), WAIT_OBJECT_0);
    CloseHandle(m);
    CloseHandle(ev);
}

TEST_F(Sync, DuplicateHandleKeepsTheObjectAfterTheFirstClose)
{
    HANDLE ev = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE dup = DuplicateHandle(ev);
    // A duplicate is the same handle value with one more reference, so ev and dup compare equal
    // and each needs its own CloseHandle.
    ASSERT_EQ(dup, ev);
    EXPECT_TRUE(CloseHandle(ev));
    EXPECT_TRUE(SetEvent(dup));
    EXPECT_EQ(WaitForSingleObject(dup, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(dup));

    plat::UniqueHandle owned(CreateEventW(nullptr, TRUE, TRUE, nullptr));
    plat::UniqueHandle moved(std::move(owned));
    EXPECT_FALSE(owned);
    EXPECT_EQ(WaitForSingleObject(moved.get(), 0), WAIT_OBJECT_0);
}

TEST_F(Sync, NamedObjectsAreSharedAndTheFirstCreatorDecides)
{
    // A stale error on purpose: callers tell new from existing by the last error, so a fresh
    // creation has to reset it to ERROR_SUCCESS.
    SetLastError(ERROR_ACCESS_DENIED);
    HANDLE first = CreateEventW(nullptr, TRUE, FALSE, u"SyncTest.Named");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // Asks for auto-reset and initially set, the opposite of the first creation; both wishes are
    // ignored because the object exists.
    HANDLE second = CreateEventW(nullptr, FALSE, TRUE, u"SyncTest.Named");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(second, first);
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_TIMEOUT);   // the first creator's state
    HANDLE opened = OpenEventW(EVENT_ALL_ACCESS, FALSE, u"SyncTest.Named");
    ASSERT_EQ(opened, first);
    SetEvent(opened);
    EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0);   // manual reset, as first created

    // Another kind under the same name is refused.
    EXPECT_EQ(CreateMutexW(nullptr, FALSE, u"SyncTest.Named"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(OpenSemaphoreW(SEMAPHORE_ALL_ACCESS, FALSE, u"SyncTest.Named"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    // The two create calls and the open gave out the same value, each with a reference of its own,
    // so three closes are needed.
    CloseHandle(first);
    CloseHandle(second);
    CloseHandle(opened);
    // The last close frees the name.
    EXPECT_EQ(OpenEventW(EVENT_ALL_ACCESS, FALSE, u"SyncTest.Named"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    HANDLE again = CreateEventW(nullptr, TRUE, TRUE, u"SyncTest.Named");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(WaitForSingleObject(again, 0), WAIT_OBJECT_0);
    CloseHandle(again);
}

TEST_F(Sync, NamedMutexAlreadyThereIsNotTaken)
{
    HANDLE mine = CreateMutexW(nullptr, TRUE, u"SyncTest.Mutex");
    ASSERT_NE(mine, nullptr);
    DWORD error = 0, wait = 0;
    std::thread([&] {
        // The initial-owner flag counts only for a new object. Here the mutex exists and the other
        // thread owns it, so this thread gets a handle but not ownership.
        HANDLE theirs = CreateMutexW(nullptr, TRUE, u"SyncTest.Mutex");
        error = GetLastError();
        wait = WaitForSingleObject(theirs, 0);
        CloseHandle(theirs);
    }).join();
    EXPECT_EQ(error, ERROR_ALREADY_EXISTS);
    EXPECT_EQ(wait, WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(mine));
    CloseHandle(mine);

    HANDLE sem = CreateSemaphoreW(nullptr, 1, 2, u"SyncTest.Semaphore");
    HANDLE same = OpenSemaphoreW(SEMAPHORE_ALL_ACCESS, FALSE, u"SyncTest.Semaphore");
    EXPECT_EQ(same, sem);
    CloseHandle(same);
    CloseHandle(sem);
}

// Acts as the store of named objects: it logs calls in order and hands out real unnamed objects.
// Events are reported as existing and mutexes and semaphores as new, so a test can see that the
// provider's answer decides the last error. Opening fails for all three kinds.
class RecordingProvider final : public plat::NamedObjectProvider {
public:
    HANDLE createEvent(const char16_t* name, plat::ManualReset manualReset, plat::InitiallySet initialState,
                       bool* existed) override
    {
        calls += "createEvent:" + narrow(name) + ";";
        *existed = true;
        return plat::makeEvent(manualReset, initialState);
    }
    HANDLE createMutex(const char16_t* name, bool initialOwner, bool* existed) override
    {
        calls += "createMutex:" + narrow(name) + ";";
        *existed = false;
        return plat::makeMutex(initialOwner);
    }
    HANDLE createSemaphore(const char16_t* name, LONG initialCount, LONG maximumCount, bool* existed) override
    {
        calls += "createSemaphore:" + narrow(name) + ";";
        *existed = false;
        return plat::makeSemaphore(initialCount, maximumCount);
    }
    HANDLE openEvent(const char16_t* name) override { return fail("openEvent", name); }
    HANDLE openMutex(const char16_t* name) override { return fail("openMutex", name); }
    HANDLE openSemaphore(const char16_t* name) override { return fail("openSemaphore", name); }

    std::string calls;

private:
    // Keeps the low byte of each unit, which is right for ASCII names only. s must not be null.
    static std::string narrow(const char16_t* s)
    {
        std::string out;
        for (; *s; ++s) out += static_cast<char>(*s);
        return out;
    }
    HANDLE fail(const char* what, const char16_t* name)
    {
        calls += std::string(what) + ":" + narrow(name) + ";";
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
};

TEST_F(Sync, NamesGoToTheInstalledProvider)
{
    RecordingProvider provider;
    plat::setNamedObjectProvider(&provider);
    HANDLE ev = CreateEventW(nullptr, TRUE, FALSE, u"P.Event");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);   // as the provider said
    HANDLE m = CreateMutexW(nullptr, FALSE, u"P.Mutex");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE s = CreateSemaphoreW(nullptr, 0, 1, u"P.Sem");
    EXPECT_EQ(OpenMutexW(MUTEX_ALL_ACCESS, FALSE, u"P.Missing"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    HANDLE unnamed = CreateEventW(nullptr, TRUE, FALSE, nullptr);   // never goes to the provider
    // An empty name counts as no name, so neither of the last two creations shows up in calls.
    HANDLE emptyName = CreateEventW(nullptr, TRUE, FALSE, u"");
    // The provider lives on this stack while the setting reaches beyond the function, so it must
    // be removed before the return. That is done ahead of the ASSERT below, which can return
    // early.
    plat::setNamedObjectProvider(nullptr);
    EXPECT_EQ(provider.calls,
              "createEvent:P.Event;createMutex:P.Mutex;createSemaphore:P.Sem;openMutex:P.Missing;");
    for (HANDLE h : {ev, m, s, unnamed, emptyName}) {
        ASSERT_NE(h, nullptr);
        CloseHandle(h);
    }
}

// An object whose state another process changes: nobody notifies, the waiter has to look again.
class PolledFlag final : public plat::KernelObject {
public:
    // Leaves the flag set, so the object acts like a manual-reset event.
    plat::AcquireResult tryAcquire() override
    {
        return flag ? plat::AcquireResult::Acquired : plat::AcquireResult::NotSignalled;
    }
    bool isSignalled() override { return flag; }
    // Asks the wait to look again about every 2 ms, which is how it learns of a change here.
    unsigned pollIntervalMs() const override { return 2; }
    // Atomic because the test thread sets it while the worker reads it.
    std::atomic<bool> flag{false};
};

TEST_F(Sync, ObjectsWithoutNotificationAreRechecked)
{
    // The raw object serves directly as a HANDLE, and the CloseHandle at the end takes the place
    // of a delete.
    auto* obj = new PolledFlag;
    DWORD result = 0xDEAD;
    std::thread worker([&] { result = WaitForSingleObject(obj, INFINITE); });
    ASSERT_TRUE(mc.waitForSleepers(1));
    // The manual clock is not advanced in this test, so rechecking has to go on although its time
    // stands still.
    obj->flag = true;   // no notifyWaiters
    worker.join();
    EXPECT_EQ(result, WAIT_OBJECT_0);
    CloseHandle(obj);
}

TEST(CriticalSection, ReentersOnOneThreadAndExcludesOthers)
{
    plat::CriticalSection cs;
    cs.lock();
    cs.lock();
    // A second thread has to ask, because on this thread try_lock would succeed by re-entry. It
    // also unlocks there, since the lock belongs to the thread that took it.
    auto otherCanEnter = [&] {
        bool entered = false;
        std::thread([&] {
            entered = cs.try_lock();
            if (entered) cs.unlock();
        }).join();
        return entered;
    };
    EXPECT_FALSE(otherCanEnter());
    cs.unlock();
    EXPECT_FALSE(otherCanEnter());   // still held once
    cs.unlock();
    EXPECT_TRUE(otherCanEnter());
}

TEST(CriticalSection, ProtectsACounterAcrossThreads)
{
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    long counter = 0;   // deliberately not atomic
    auto work = [&] {
        for (int i = 0; i < 20000; ++i) {
            EnterCriticalSection(&cs);
            long v = counter;
            // The yield between reading and writing back widens the gap, so a lock that lets both
            // threads in loses updates and the sum falls short of 2 * 20000.
            std::this_thread::yield();
            counter = v + 1;
            LeaveCriticalSection(&cs);
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 40000);
    DeleteCriticalSection(&cs);
}

TEST(CriticalSection, ZeroedSectionWorksWithoutInitialisation)
{
    static CRITICAL_SECTION cs;   // zeroed, never initialised
    EnterCriticalSection(&cs);
    EXPECT_TRUE(TryEnterCriticalSection(&cs));
    LeaveCriticalSection(&cs);
    LeaveCriticalSection(&cs);
    DeleteCriticalSection(&cs);
}

TEST(RecursiveMutex, NestedEntriesOfSeveralThreadsExcludeEachOther)
{
    plat::RecursiveMutex m;
    long counter = 0;   // deliberately not atomic
    bool inside = false;
    bool overlapped = false;
    // Each entry yields inside the lock, which on a machine whose cores are all busy costs a time
    // slice; a thousand entries a thread still make the four meet inside it again and again.
    auto work = [&] {
        for (int i = 0; i < 1000; ++i) {
            std::lock_guard outer(m);
            // inside and overlapped are plain bools guarded by m itself; finding inside set here
            // means that another thread has not left yet.
            if (inside) overlapped = true;
            inside = true;
            {
                std::lock_guard inner(m);   // the same thread again
                long v = counter;
                std::this_thread::yield();
                counter = v + 1;
            }
            // Still under the outer lock. If the end of inner had freed the mutex, another thread
            // could enter first and find inside set.
            inside = false;
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) threads.emplace_back(work);
    for (auto& t : threads) t.join();
    EXPECT_EQ(counter, 4000);
    EXPECT_FALSE(overlapped);
    // Free again after all of it: another thread takes it at once.
    bool taken = false;
    std::thread([&] {
        taken = m.try_lock();
        if (taken) m.unlock();
    }).join();
    EXPECT_TRUE(taken);
}

TEST(Interlocked, ReturnTheValuesCallersDependOn)
{
    LONG volatile v = 5;
    // Increment and decrement return the new value, while exchange and compare-exchange return the
    // old one.
    EXPECT_EQ(InterlockedIncrement(&v), 6);
    EXPECT_EQ(InterlockedDecrement(&v), 5);
    EXPECT_EQ(InterlockedExchange(&v, 9), 5);
    // The new value comes before the comparand: 1 would be stored if v were 8, but v is 9.
    EXPECT_EQ(InterlockedCompareExchange(&v, 1, 8), 9);   // no match: unchanged
    EXPECT_EQ(v, 9);
    EXPECT_EQ(InterlockedCompareExchange(&v, 1, 9), 9);
    EXPECT_EQ(v, 1);
}

}   // namespace
