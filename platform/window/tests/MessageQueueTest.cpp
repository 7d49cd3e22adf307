/*
 * Exercises the message queue across threads: sends that wait for an answer, posts, timers, waits,
 * modal loops and an exchangeable event pump. Most tests open a window whose procedure writes what
 * it receives into a Log on the test's stack, then pump on the test's thread and compare the Log
 * with what was sent. Workers stand in for foreign senders, and the window's thread has to keep
 * pumping until their sends are answered, so joins come after the loop. Timeouts and timers run on
 * replaced clocks. Tests drain what they leave behind, since they share one thread's queue.
 */
#include "platform/window/Window.h"

#include "platform/base/Clock.h"
#include "platform/base/Sync.h"
#include "platform/base/Thread.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr UINT WM_PROGRESS = WM_USER + 103;
constexpr UINT WM_FINISHED = WM_USER + 104;

// Records what a window receives; its class is registered once for the process.
struct Log {
    // Needs no lock: the procedure runs on the thread that made the window, and the tests read the
    // entries on that same thread.
    std::vector<std::pair<UINT, WPARAM>> seen;
    bool ended = false;
};

// Logs the chosen messages and answers twice wParam, so a sender can tell a real answer from the 0
// of a failed send: 21 gives 42.
LRESULT recorderProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* log = reinterpret_cast<Log*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // The two progress messages are named because WM_USER + 103 and + 104 lie below WM_APP and the
    // range test would miss them. Without a log, as during creation, everything goes to the
    // default procedure.
    if (log && (msg == WM_PROGRESS || msg == WM_FINISHED || msg == WM_TIMER || msg >= WM_APP)) {
        log->seen.emplace_back(msg, wp);
        if (msg == WM_FINISHED) log->ended = true;
        return static_cast<LRESULT>(wp * 2);
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// The window belongs to the calling thread, which must therefore be the one that pumps for it. The
// log is held as a bare pointer and must live as long as the window can receive messages.
HWND makeWindow(Log* log)
{
    static bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = recorderProc;
        wc.lpszClassName = u"TestRecorder";
        return RegisterClassW(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    HWND h = CreateWindowExW(0, u"TestRecorder", u"recorder", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                             nullptr, nullptr);
    SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(log));
    return h;
}

TEST(MessageQueue, WorkerSendsProgressIntoModalLoopAndItsLastMessageEndsIt)
{
    Log log;
    HWND h = makeWindow(&log);
    std::vector<LRESULT> answers;
    std::thread worker([&] {
        for (WPARAM pos : {10, 50, 100}) answers.push_back(SendMessageW(h, WM_PROGRESS, pos, 0));
        answers.push_back(SendMessageW(h, WM_FINISHED, 7, 0));
    });
    // The loop runs while the condition holds. WM_FINISHED sets `ended` on this thread from inside
    // the loop, so the flag needs no atomic. Joining the worker first would hang, as its sends
    // wait for this loop.
    EXPECT_TRUE(plat::win::runModalLoop([&] { return !log.ended; }, h));
    worker.join();
    ASSERT_EQ(log.seen.size(), 4u);
    EXPECT_EQ(log.seen[0], std::make_pair(WM_PROGRESS, WPARAM{10}));
    EXPECT_EQ(log.seen[3], std::make_pair(WM_FINISHED, WPARAM{7}));
    // Each sender got the answer of the receiving thread's procedure.
    EXPECT_EQ(answers, (std::vector<LRESULT>{20, 100, 200, 14}));
    DestroyWindow(h);
}

TEST(MessageQueue, PostedMessagesKeepTheirOrderAcrossThreads)
{
    Log log;
    HWND h = makeWindow(&log);
    std::thread poster([&] {
        for (WPARAM i = 0; i < 200; ++i) PostMessageW(h, WM_APP + 1, i, 0);
    });
    // A post doesn't wait for the receiver, so the poster can finish before anything is pumped.
    // Joining here also makes WM_APP + 2 the last of the 201 messages.
    poster.join();
    PostMessageW(h, WM_APP + 2, 0, 0);
    plat::win::pumpUntilIdle();
    ASSERT_EQ(log.seen.size(), 201u);
    for (WPARAM i = 0; i < 200; ++i) ASSERT_EQ(log.seen[i].second, i) << "message " << i;
    EXPECT_EQ(log.seen.back().first, WM_APP + 2);
    DestroyWindow(h);
}

TEST(MessageQueue, SendToOwnThreadCallsDirectlyAndSendToDeadWindowGivesZero)
{
    Log log;
    HWND h = makeWindow(&log);
    // Nothing is pumped here: on the window's own thread the procedure runs inside the send and
    // returns 21 * 2 = 42.
    EXPECT_EQ(SendMessageW(h, WM_APP, 21, 0), 42);
    EXPECT_EQ(log.seen.size(), 1u);
    DestroyWindow(h);
    EXPECT_EQ(SendMessageW(h, WM_APP, 21, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST(MessageQueue, SenderIsReleasedWhenTheReceivingThreadEnds)
{
    HWND h = nullptr;
    plat::UniqueHandle created(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No));
    plat::UniqueHandle release(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No));
    std::thread owner([&] {
        // Static, so that it outlives the lambda's locals: the window goes away only when its
        // thread ends, after those are gone.
        static Log log;
        h = makeWindow(&log);
        SetEvent(created.get());
        // Ends without ever pumping: the pending send must not hang the sender.
        WaitForSingleObject(release.get(), 5000);
    });
    WaitForSingleObject(created.get(), 5000);
    std::thread sender([&] { EXPECT_EQ(SendMessageW(h, WM_APP, 1, 0), 0); });
    SetEvent(release.get());
    owner.join();
    sender.join();
    EXPECT_FALSE(IsWindow(h));
}

TEST(MessageQueue, SendTimeoutExpiresOnTheClock)
{
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    Log log;
    HWND h = makeWindow(&log);
    bool timedOut = false;
    const std::uint64_t start = clock.nowMs();
    // The window's thread is in the run's call and never answers.
    clock.run([&] {
        DWORD_PTR r = 99;
        // The last error is kept per thread, so it is read here, in the call that sent, and only
        // after the send has returned 0.
        timedOut = SendMessageTimeoutW(h, WM_APP, 1, 0, SMTO_NORMAL, 500, &r) == 0 &&
            GetLastError() == ERROR_TIMEOUT;
    });
    EXPECT_TRUE(timedOut);
    EXPECT_EQ(clock.nowMs() - start, 500u);
    DestroyWindow(h);
    plat::win::pumpUntilIdle();
}

TEST(MessageQueue, TimersFireOnTheManualClockOncePerDuePeriod)
{
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    Log log;
    HWND h = makeWindow(&log);
    ASSERT_EQ(SetTimer(h, 10, 500, nullptr), 10u);
    ASSERT_EQ(SetTimer(h, 1, 1, nullptr), 1u);   // raised to the 10 ms minimum
    plat::win::pumpUntilIdle();
    EXPECT_TRUE(log.seen.empty());
    // At 10 ms timer 1 is due, while timer 10 still waits for its 500 ms.
    clock.advance(10);
    plat::win::pumpUntilIdle();
    ASSERT_EQ(log.seen.size(), 1u);
    EXPECT_EQ(log.seen[0], std::make_pair(WM_TIMER, WPARAM{1}));
    KillTimer(h, 1);
    log.seen.clear();
    clock.advance(5000);   // many periods late: one WM_TIMER, not ten
    plat::win::pumpUntilIdle();
    ASSERT_EQ(log.seen.size(), 1u);
    EXPECT_EQ(log.seen[0], std::make_pair(WM_TIMER, WPARAM{10}));
    EXPECT_TRUE(KillTimer(h, 10));
    EXPECT_FALSE(KillTimer(h, 10));
    DestroyWindow(h);
}

TEST(MessageQueue, ModalLoopWakesForATimerWhileWaiting)
{
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    Log log;
    HWND h = makeWindow(&log);
    SetTimer(h, 3, 1000, nullptr);
    const std::uint64_t start = clock.nowMs();
    {
        // The loop runs on the window's own thread, which the clock moves for once it waits.
        plat::testing::RunningClock running(clock);
        plat::win::runModalLoop([&] { return log.seen.empty(); }, h);
    }
    // Exactly 1000 ms have passed: the wait ended at the timer's due time, neither polling past it
    // nor returning early.
    EXPECT_EQ(clock.nowMs() - start, 1000u);
    ASSERT_EQ(log.seen.size(), 1u);
    EXPECT_EQ(log.seen[0].first, WM_TIMER);
    DestroyWindow(h);
}

TEST(MessageQueue, MsgWaitReportsInputAndObjects)
{
    plat::UniqueHandle ev(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No));
    HANDLE handles[] = {ev.get()};
    EXPECT_EQ(MsgWaitForMultipleObjects(1, handles, FALSE, 0, QS_ALLINPUT), WAIT_TIMEOUT);
    std::thread poster([tid = GetCurrentThreadId()] { PostThreadMessageW(tid, WM_APP, 0, 0); });
    // With one handle, index 0 means the event and index 1, one past the handles, means input in
    // the queue.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, handles, FALSE, 5000, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
    poster.join();
    MSG m;
    // The message has to leave the queue first, so that the next wait can report the event alone.
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_APP);
    SetEvent(ev.get());
    EXPECT_EQ(MsgWaitForMultipleObjects(1, handles, FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0);
    // The queue works with the base waits too.
    PostMessageW(nullptr, WM_APP, 0, 0);
    EXPECT_EQ(WaitForSingleObject(plat::win::queueHandle(), 0), WAIT_OBJECT_0);
    plat::win::pumpUntilIdle();
}

TEST(MessageQueue, PumpingSleepDispatchesItsRangeOnTheOwnerThreadOnly)
{
    plat::ScaledClock fast(1000.0);
    plat::ScopedClock scoped(fast);
    Log log;
    HWND h = makeWindow(&log);
    PostMessageW(h, WM_APP + 5, 1, 0);
    PostMessageW(h, WM_APP + 9, 2, 0);
    // Just WM_APP + 5 is within the range; WM_APP + 9 stays queued until the final pump brings the
    // count to 2.
    plat::win::pumpingSleep(GetCurrentThreadId(), 2000, WM_APP + 5, WM_APP + 5);
    ASSERT_EQ(log.seen.size(), 1u);
    EXPECT_EQ(log.seen[0].first, WM_APP + 5);
    plat::win::pumpingSleep(GetCurrentThreadId() + 1, 2000, 0, 0);   // not the owner: nothing dispatched
    EXPECT_EQ(log.seen.size(), 1u);
    plat::win::pumpUntilIdle();
    EXPECT_EQ(log.seen.size(), 2u);
    DestroyWindow(h);
}

TEST(MessageQueue, QuitEndsTheLoopAndAModalLoopHandsItOn)
{
    PostQuitMessage(3);
    // The condition never turns false, so the quit message is what ends this loop. The false
    // result reports that, and the outer loop still receives the quit with its code 3.
    EXPECT_FALSE(plat::win::runModalLoop([] { return true; }));
    EXPECT_EQ(plat::win::runMessageLoop(), 3);
}

}   // namespace

namespace {

// A foreign event loop: waits until woken, as a toolkit's loop would.
struct FakePump : plat::win::EventPump {
    std::mutex m;
    std::condition_variable cv;
    std::condition_variable waiting;   // a wait began
    // Stays set until a wait consumes it, so a wake that comes before the wait isn't lost. Guarded
    // by `m`, like `waits`.
    bool woken = false;
    int waits = 0;
    void waitForEvents(DWORD maxMs) override
    {
        std::unique_lock lk(m);
        ++waits;
        waiting.notify_all();
        // The condition filters out spurious wake-ups; without a wake the wait ends after maxMs.
        cv.wait_for(lk, std::chrono::milliseconds(maxMs), [&] { return woken; });
        woken = false;
    }
    // Called from the posting thread while the owner sits in waitForEvents, hence the lock.
    void wake() override
    {
        std::lock_guard lk(m);
        woken = true;
        cv.notify_all();
    }
};

TEST(MessageQueue, WaitsRunTheInstalledEventPumpAndInputWakesIt)
{
    FakePump pump;
    plat::win::setEventPump(&pump, GetCurrentThreadId());
    std::thread poster([&pump, tid = GetCurrentThreadId()] {
        // Post only once the owner waits inside the pump, so that the wake-up is what ends its wait.
        {
            std::unique_lock lk(pump.m);
            pump.waiting.wait_for(lk, std::chrono::seconds(30), [&] { return pump.waits > 0; });
        }
        PostThreadMessageW(tid, WM_APP + 7, 0, 0);
    });
    MSG m;
    ASSERT_TRUE(GetMessageW(&m, nullptr, 0, 0));
    poster.join();
    // The pump lives on this stack, so it is taken out before the test returns, and after the
    // poster, which also uses it, has been joined.
    plat::win::setEventPump(nullptr, 0);
    EXPECT_EQ(m.message, WM_APP + 7);
    EXPECT_GE(pump.waits, 1);
}

}   // namespace

namespace {

// lParam carries the asking window's handle. For wParam 5 the asker answers 10, and this procedure
// returns 11.
LRESULT echoProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    // The worker's window asks the sender's window back before it answers.
    if (msg == WM_APP + 20) return SendMessageW(reinterpret_cast<HWND>(lp), WM_APP + 21, wp, 0) + 1;
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// Two threads send to each other at once. If a waiting sender didn't dispatch incoming sends, both
// would wait for ever.
TEST(MessageQueue, ASenderDispatchesMessagesSentToItWhileItWaits)
{
    static bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = echoProc;
        wc.lpszClassName = u"TestEcho";
        return RegisterClassW(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    Log log;
    HWND mine = makeWindow(&log);
    HWND theirs = nullptr;
    plat::UniqueHandle ready(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No));
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        theirs = CreateWindowExW(0, u"TestEcho", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        // Set after `theirs` is written, so the test's thread reads a finished handle once its
        // wait returns.
        SetEvent(ready.get());
        while (!stop) {
            plat::win::pumpUntilIdle();
            // The 50 ms limit lets the worker notice `stop`, which is set without sending it a
            // message.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
        // Destroyed here because a window can be destroyed only by the thread that created it.
        DestroyWindow(theirs);
    });
    WaitForSingleObject(ready.get(), 5000);
    // WM_APP + 21 reaches `mine` (answer wp * 2) while this thread waits for the worker's answer.
    EXPECT_EQ(SendMessageW(theirs, WM_APP + 20, 5, reinterpret_cast<LPARAM>(mine)), 11);
    ASSERT_EQ(log.seen.size(), 1u);
    EXPECT_EQ(log.seen[0], std::make_pair(UINT{WM_APP + 21}, WPARAM{5}));
    stop = true;
    worker.join();
    DestroyWindow(mine);
}

}   // namespace
