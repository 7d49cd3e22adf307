// A window's timed output on the test clock: teletype characters one a unit, marquee frames one a
// step, the output modes between them and the worker's retry of a failed send.
#include "linedisplay/output/tests/DisplayFixture.h"

#include "linedisplay/output/CGraphicWindow.h"
#include "platform/base/Clock.h"

#include <algorithm>

using namespace linedisplay;
using namespace linedisplay::testkit;

namespace {

// A window whose worker takes part in the test clock's runs.
struct TimedWindow {
    explicit TimedWindow(Geometry g) : win(g) {}
    ~TimedWindow()
    {
        clock.run([&] { win.w.Destroy(); });
    }
    // Lets the clock run for ms while the worker paces its output.
    void pass(std::uint64_t ms)
    {
        clock.run([&] { plat::sleepMs(static_cast<std::uint32_t>(ms)); });
    }
    LONG set(LONG index, LONG value) { return win.w.SetProperty(index, value); }
    size_t blocks()
    {
        std::lock_guard guard(win.sink.lock);
        return win.sink.blocks.size();
    }
    Bytes block(size_t i)
    {
        std::lock_guard guard(win.sink.lock);
        return unframed(win.sink.blocks.at(i));
    }
    std::uint64_t timeOf(size_t i)
    {
        std::lock_guard guard(win.sink.lock);
        return win.sink.times.at(i);
    }

    plat::ManualClock clock;
    plat::ScopedClock scoped{clock};
    plat::ClockPart part = clock.takePart();
    Window win;
};

const Geometry k2x20over40 = {0, 0, 2, 20, 2, 40};

// Forty characters: the first row of a 2 x 40 window.
std::string kRow40() { return "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn"; }

}   // namespace

TEST(Teletype, TwoLettersGoOutOneAUnitEachWithItsPositionAndAttributes)
{
    TimedWindow t(k2x20);
    ASSERT_EQ(t.set(winprop::kInterCharacterWait, 100), OPOS_SUCCESS);
    EXPECT_EQ(t.win.w.outputMode(), OutputMode::Teletype);
    const std::uint64_t start = t.clock.nowMs();
    ASSERT_EQ(t.win.show(text("AB")), OPOS_SUCCESS);
    // The call returns at once; the cells already hold the whole text.
    EXPECT_EQ(t.blocks(), 0u);
    EXPECT_EQ(t.win.row(0), "AB..................");
    EXPECT_EQ(t.win.w.cursorColumn(), 2);

    t.pass(350);
    ASSERT_EQ(t.blocks(), 2u);
    EXPECT_EQ(hex(t.block(0)), hex(kStart437 + at(1, 1) + kStart437 + text("A")));
    EXPECT_EQ(hex(t.block(1)), hex(at(2, 1) + kStart437 + text("B")));
    EXPECT_EQ(t.timeOf(0) - start, 100u);
    EXPECT_EQ(t.timeOf(1) - t.timeOf(0), 100u);
    // The text's attribute became the blink mode before its first character.
    EXPECT_EQ(t.win.sink.blinkStates.back(), 0);
}

TEST(Teletype, ASecondTextWaitsAndARefreshShowsTheFirstAsTyped)
{
    TimedWindow t(k2x20);
    ASSERT_EQ(t.set(winprop::kInterCharacterWait, 100), OPOS_SUCCESS);
    ASSERT_EQ(t.win.show(text("ABC")), OPOS_SUCCESS);
    t.pass(150);   // A is out
    ASSERT_EQ(t.blocks(), 1u);
    ASSERT_EQ(t.win.show(text("XY")), OPOS_SUCCESS);
    EXPECT_EQ(t.win.row(0), "ABCXY...............");

    ASSERT_EQ(t.win.w.RefreshWindow(), OPOS_SUCCESS);
    ASSERT_EQ(t.blocks(), 2u);
    EXPECT_EQ(hex(t.block(1)), hex(kStart437 + at(1, 1) + text("A") + empties(19) + at(1, 2) + empties(20)));

    t.pass(1000);
    // B, C, then the second text's X and Y, in order.
    ASSERT_EQ(t.blocks(), 6u);
    EXPECT_EQ(hex(t.block(2)), hex(at(2, 1) + kStart437 + text("B")));
    EXPECT_EQ(hex(t.block(3)), hex(at(3, 1) + kStart437 + text("C")));
    EXPECT_EQ(hex(t.block(4)), hex(kStart437 + at(4, 1) + kStart437 + text("X")));
    EXPECT_EQ(hex(t.block(5)), hex(at(5, 1) + kStart437 + text("Y")));
}

TEST(Teletype, ARefreshOfAWindowWiderThanItsViewportShowsOnlyWhatTheViewportShows)
{
    TimedWindow t(k2x20over40);
    ASSERT_EQ(t.win.w.ScrollText(3, 5), OPOS_SUCCESS);   // the viewport from window column 5
    ASSERT_EQ(t.set(winprop::kCursorColumn, 5), OPOS_SUCCESS);
    ASSERT_EQ(t.set(winprop::kInterCharacterWait, 100), OPOS_SUCCESS);
    ASSERT_EQ(t.win.show(text("AB")), OPOS_SUCCESS);
    t.pass(150);
    const size_t typed = t.blocks();
    ASSERT_EQ(t.win.w.RefreshWindow(), OPOS_SUCCESS);
    // Window columns 5 to 24 from the viewport's left edge; A sits in the first of them.
    EXPECT_EQ(hex(t.block(typed)), hex(kStart437 + at(1, 1) + text("A") + empties(19) + at(1, 2) + empties(20)));
}

TEST(Teletype, InterCharacterWaitZeroShowsThePendingTextAtOnce)
{
    TimedWindow t(k2x20);
    ASSERT_EQ(t.set(winprop::kInterCharacterWait, 100), OPOS_SUCCESS);
    ASSERT_EQ(t.win.show(text("HELLO"), 1), OPOS_SUCCESS);
    t.pass(150);
    ASSERT_EQ(t.blocks(), 1u);
    ASSERT_EQ(t.set(winprop::kInterCharacterWait, 0), OPOS_SUCCESS);
    EXPECT_EQ(t.win.w.outputMode(), OutputMode::Idle);
    ASSERT_EQ(t.blocks(), 2u);
    EXPECT_EQ(hex(t.block(1)), hex(kStart437 + at(1, 1) + text("HELLO") + empties(15) + at(1, 2) + empties(20)));
    // The blinking text's mode stays on the display.
    EXPECT_EQ(t.win.sink.blinkStates.back(), 1);
    t.pass(1000);
    EXPECT_EQ(t.blocks(), 2u);
}

TEST(Teletype, TheUnitThatScrollsIsReplacedByTheWholeSnapshot)
{
    TimedWindow t(k2x20);
    ASSERT_EQ(t.win.show(text("0123456789\r\nabc")), OPOS_SUCCESS);
    ASSERT_EQ(t.set(winprop::kInterCharacterWait, 100), OPOS_SUCCESS);
    const size_t before = t.blocks();
    ASSERT_EQ(t.win.show(text("\nZ")), OPOS_SUCCESS);
    EXPECT_EQ(t.win.row(0), "abc.................");
    EXPECT_EQ(t.win.row(1), "Z...................");
    t.pass(1000);
    // The scroll and Z as one picture of the viewport; the empty cells after Z travel in one more
    // unit.
    ASSERT_EQ(t.blocks(), before + 2);
    EXPECT_EQ(hex(t.block(before)), hex(kStart437 + at(1, 1) + text("abc") + empties(17) + at(1, 2) + text("Z") +
                                        empties(19)));
}

TEST(Teletype, ClearTextEmptiesTheQueueBeforeTheDisplayIsCleared)
{
    TimedWindow t(k2x20);
    ASSERT_EQ(t.set(winprop::kInterCharacterWait, 100), OPOS_SUCCESS);
    ASSERT_EQ(t.win.show(text("ABCDE")), OPOS_SUCCESS);
    t.pass(150);
    ASSERT_EQ(t.win.w.ClearText(), OPOS_SUCCESS);
    const size_t cleared = t.blocks();
    EXPECT_EQ(hex(t.block(cleared - 1)), hex(at(1, 1) + Bytes{0x0C}));
    t.pass(1000);
    EXPECT_EQ(t.blocks(), cleared);
}

TEST(Marquee, MarqueeTypeFiveDropsTheUntypedTextAndKeepsTheCells)
{
    TimedWindow t(k2x20over40);
    ASSERT_EQ(t.set(winprop::kInterCharacterWait, 100), OPOS_SUCCESS);
    ASSERT_EQ(t.win.show(text("ABCDE")), OPOS_SUCCESS);
    t.pass(150);
    ASSERT_EQ(t.blocks(), 1u);
    ASSERT_EQ(t.set(winprop::kMarqueeType, marquee::kInit), OPOS_SUCCESS);
    EXPECT_EQ(t.win.w.outputMode(), OutputMode::MarqueeFilling);
    t.pass(1000);
    EXPECT_EQ(t.blocks(), 1u);
    EXPECT_EQ(t.win.row(0).substr(0, 5), "ABCDE");
    // While filling, text goes into the cells only and ClearText sends nothing.
    ASSERT_EQ(t.win.show(text("FG")), OPOS_SUCCESS);
    EXPECT_EQ(t.win.row(0).substr(0, 7), "ABCDEFG");
    ASSERT_EQ(t.win.w.ClearText(), OPOS_SUCCESS);
    EXPECT_EQ(t.blocks(), 1u);
}

TEST(Marquee, StepsEveryHundredMillisecondsAtLeastAndRestsBetweenPasses)
{
    TimedWindow t(k2x20over40);
    ASSERT_EQ(t.set(winprop::kMarqueeType, marquee::kInit), OPOS_SUCCESS);
    ASSERT_EQ(t.win.show(text(kRow40())), OPOS_SUCCESS);
    ASSERT_EQ(t.set(winprop::kMarqueeUnitWait, 0), OPOS_SUCCESS);
    ASSERT_EQ(t.set(winprop::kMarqueeRepeatWait, 500), OPOS_SUCCESS);
    const std::uint64_t start = t.clock.nowMs();
    ASSERT_EQ(t.set(winprop::kMarqueeType, marquee::kLeft), OPOS_SUCCESS);
    EXPECT_EQ(t.win.w.outputMode(), OutputMode::MarqueeRunning);
    // Text operations wait for the marquee to stop.
    EXPECT_EQ(t.win.show(text("x")), OPOS_E_ILLEGAL);
    EXPECT_EQ(t.win.w.ResultCodeExtended(), winerr::kBusy);
    EXPECT_EQ(t.win.w.ScrollText(3, 1), OPOS_E_ILLEGAL);

    t.pass(4000 + 500 + 150);
    // Steps 0 to 40 a hundred milliseconds apart, the rest, then the next pass from step 0.
    ASSERT_EQ(t.blocks(), 42u);
    for (size_t i = 0; i < 41; ++i) EXPECT_EQ(t.timeOf(i) - start, 100u * (i + 1)) << "frame " << i;
    EXPECT_EQ(t.timeOf(41) - t.timeOf(40), 500u);
    EXPECT_EQ(hex(t.block(41)), hex(t.block(0)));
    EXPECT_EQ(hex(t.block(1)), hex(at(1, 1) + kReset + empties(19) + kSet437 + text("A") + kReset + empties(19) +
                                   kSet437 + empties(1)));

    // Stopping: idle again, the worker paused, and text shows at once after a redraw.
    ASSERT_EQ(t.set(winprop::kMarqueeType, marquee::kNone), OPOS_SUCCESS);
    EXPECT_EQ(t.win.w.outputMode(), OutputMode::Idle);
    EXPECT_TRUE(t.win.w.workerPaused());
    const size_t stopped = t.blocks();
    t.pass(1000);
    EXPECT_EQ(t.blocks(), stopped);
    ASSERT_EQ(t.win.show(text("x")), OPOS_SUCCESS);
    EXPECT_EQ(t.blocks(), stopped + 2);   // the viewport, then the text
}

// The window registers its marquee area with the output object whenever MarqueeType is set (the
// viewport's cells for 1 to 4, else 0), and its steps wait at least the output object's minimum.
TEST(Marquee, TheWindowRegistersItsAreaAndStepsNoFasterThanTheOutputsMinimum)
{
    TimedWindow t(k2x20over40);
    t.win.sink.minimumMarqueeWait = 240;
    ASSERT_EQ(t.set(winprop::kMarqueeType, marquee::kInit), OPOS_SUCCESS);
    ASSERT_EQ(t.win.show(text(kRow40())), OPOS_SUCCESS);
    ASSERT_EQ(t.set(winprop::kMarqueeUnitWait, 100), OPOS_SUCCESS);
    const std::uint64_t start = t.clock.nowMs();
    ASSERT_EQ(t.set(winprop::kMarqueeType, marquee::kLeft), OPOS_SUCCESS);
    t.pass(1000);
    std::string times;
    for (size_t i = 0; i < t.blocks(); ++i) times += std::to_string(t.timeOf(i) - start) + " ";
    EXPECT_EQ(times, "240 480 720 960 ");
    ASSERT_EQ(t.set(winprop::kMarqueeType, marquee::kNone), OPOS_SUCCESS);
    std::lock_guard guard(t.win.sink.lock);
    EXPECT_EQ(t.win.sink.marqueeAreas, (std::vector<std::pair<LONG, LONG>>{{0, 0}, {0, 40}, {0, 0}}));
}

// With both waits 0 on a window one column wider than its viewport the marquee still keeps the
// unit floor: one frame every 100 ms, never a burst.
TEST(Marquee, BothWaitsZeroStillStepNoFasterThanTheFloor)
{
    TimedWindow t({0, 0, 1, 20, 1, 21});
    ASSERT_EQ(t.set(winprop::kMarqueeType, marquee::kInit), OPOS_SUCCESS);
    ASSERT_EQ(t.win.show(text("ABCDEFGHIJKLMNOPQRSTU")), OPOS_SUCCESS);
    ASSERT_EQ(t.set(winprop::kMarqueeUnitWait, 0), OPOS_SUCCESS);
    ASSERT_EQ(t.set(winprop::kMarqueeRepeatWait, 0), OPOS_SUCCESS);
    const std::uint64_t start = t.clock.nowMs();
    ASSERT_EQ(t.set(winprop::kMarqueeType, marquee::kLeft), OPOS_SUCCESS);
    t.pass(1050);
    std::string times;
    for (size_t i = 0; i < t.blocks(); ++i) times += std::to_string(t.timeOf(i) - start) + " ";
    EXPECT_EQ(times, "100 200 300 400 500 600 700 800 900 1000 ");
}

TEST(Marquee, AFailedFrameIsSentAgainAtTheNextUnitNotAtOnce)
{
    TimedWindow t(k2x20over40);
    ASSERT_EQ(t.set(winprop::kMarqueeType, marquee::kInit), OPOS_SUCCESS);
    ASSERT_EQ(t.win.show(text(kRow40())), OPOS_SUCCESS);
    ASSERT_EQ(t.set(winprop::kMarqueeUnitWait, 200), OPOS_SUCCESS);
    {
        std::lock_guard guard(t.win.sink.lock);
        t.win.sink.failWith = OPOS_E_FAILURE;
        t.win.sink.failCount = 2;
    }
    const size_t first = t.win.sink.attempts.size();
    ASSERT_EQ(t.set(winprop::kMarqueeType, marquee::kLeft), OPOS_SUCCESS);
    t.pass(1000);
    std::lock_guard guard(t.win.sink.lock);
    const auto& tries = t.win.sink.attempts;
    const auto& times = t.win.sink.attemptTimes;
    ASSERT_GE(tries.size(), first + 4);
    // Step 0 fails twice and goes out the third time, each try one unit wait after the last;
    // step 1 follows.
    EXPECT_EQ(tries[first + 1], tries[first]);
    EXPECT_EQ(tries[first + 2], tries[first]);
    EXPECT_EQ(times[first + 1] - times[first], 200u + 10u);
    EXPECT_EQ(times[first + 2] - times[first + 1], 200u + 10u);
    EXPECT_NE(tries[first + 3], tries[first]);
    EXPECT_EQ(t.win.sink.blocks.back().size(), tries.back().size());
}

TEST(TimedOutput, PauseAndStopEndWhileTheWorkerWaitsForItsNextUnit)
{
    TimedWindow t(k2x20over40);
    ASSERT_EQ(t.set(winprop::kMarqueeType, marquee::kInit), OPOS_SUCCESS);
    ASSERT_EQ(t.set(winprop::kMarqueeUnitWait, 60000), OPOS_SUCCESS);
    ASSERT_EQ(t.set(winprop::kMarqueeType, marquee::kRight), OPOS_SUCCESS);
    // The worker is in its minute-long wait; disabling pauses it without the clock moving.
    const std::uint64_t before = t.clock.nowMs();
    ASSERT_EQ(t.set(winprop::kDeviceEnabled, 0), OPOS_SUCCESS);
    EXPECT_TRUE(t.win.w.workerPaused());
    EXPECT_EQ(t.clock.nowMs(), before);
    // Enabled again, the marquee goes on; the window's end stops the worker in its wait.
    ASSERT_EQ(t.set(winprop::kDeviceEnabled, 1), OPOS_SUCCESS);
    EXPECT_EQ(t.win.w.GetProperty(winprop::kMarqueeType), marquee::kRight);
    EXPECT_EQ(t.win.w.Destroy(), OPOS_SUCCESS);
    EXPECT_FALSE(t.win.w.workerRunning());
    EXPECT_EQ(t.clock.nowMs(), before);
}

TEST(Marquee, AGraphicWindowsMarqueeMovesItsDotsAndDrawsWhatEntered)
{
    plat::ManualClock clock;
    plat::ScopedClock scoped{clock};
    plat::ClockPart part = clock.takePart();
    RecordingSink sink;
    CGraphicWindow w;
    w.SetSharedObjects(1, 0, 0);
    ASSERT_EQ(w.Create(0, 0, 64, 256, 128, 256, sink, 1), OPOS_SUCCESS);
    ASSERT_EQ(w.Initialize(1), OPOS_SUCCESS);
    ASSERT_EQ(w.SetProperty(winprop::kMarqueeType, marquee::kInit), OPOS_SUCCESS);
    ASSERT_EQ(w.DisplayText(reinterpret_cast<const BYTE*>("A"), 1, 0), OPOS_SUCCESS);
    ASSERT_EQ(w.SetProperty(winprop::kMarqueeType, marquee::kUp), OPOS_SUCCESS);
    const size_t before = sink.blocks.size();
    // A full viewport's steps come every 200 ms at least.
    const std::uint64_t start = clock.nowMs();
    clock.run([&] { plat::sleepMs(18 * 200 + 100); });
    clock.run([&] { w.Destroy(); });
    // Steps 0 to 17: each after the first moves the viewport up a dot; at step 16 the character
    // sits on the bottom edge.
    const Bytes move = {0x1F, 0x28, 0x48, 0x0D, 0x00, 0x21, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0x3F, 0x00};
    const Bytes bottom = {0x1F, 0x28, 0x44, 0x04, 0x00, 0x06, 0x31, 48, 0};
    auto holds = [](const Bytes& b, const Bytes& part) { return std::search(b.begin(), b.end(), part.begin(), part.end()) != b.end(); };
    ASSERT_EQ(sink.blocks.size() - before, 18u);
    for (size_t i = before + 1; i < sink.blocks.size(); ++i) EXPECT_TRUE(holds(sink.blocks[i], move)) << "frame " << i - before;
    EXPECT_TRUE(holds(sink.blocks[before + 16], bottom));
    EXPECT_FALSE(holds(sink.blocks[before + 15], bottom));
    EXPECT_EQ(sink.times[before + 1] - start, 400u);
}

// A graphic window's text by output mode: refused while its marquee runs, typed a character a
// unit by its teletype, put into the dots only while its marquee is filled.
TEST(TimedOutput, AGraphicWindowsTextFollowsItsOutputMode)
{
    struct Row {
        const char* name;
        LONG property, value;
        LONG rc, extended;
        bool inCells;
        size_t typed;   // blocks the worker sends within 350 ms (a running marquee: its frames, unchecked)
    };
    const Row rows[] = {
        {"marquee running", winprop::kMarqueeType, marquee::kUp, OPOS_E_ILLEGAL, winerr::kBusy, false, 0},
        {"teletype", winprop::kInterCharacterWait, 100, OPOS_SUCCESS, 0, true, 2},
        {"marquee filled", winprop::kMarqueeType, marquee::kInit, OPOS_SUCCESS, 0, true, 0},
    };
    const Bytes prefix = {0x1F, 0x28, 0x44, 0x03, 0x00, 0x04, 0x01, 0x31};
    auto column = [](BYTE x) { return Bytes{0x1F, 0x28, 0x44, 0x04, 0x00, 0x06, 0x30, x, 0x00}; };
    auto holds = [](const Bytes& b, const Bytes& part) {
        return std::search(b.begin(), b.end(), part.begin(), part.end()) != b.end();
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        plat::ManualClock clock;
        plat::ScopedClock scoped{clock};
        plat::ClockPart part = clock.takePart();
        RecordingSink sink;
        CGraphicWindow w;
        w.SetSharedObjects(1, 0, 0);
        ASSERT_EQ(w.Create(0, 0, 64, 256, 128, 256, sink, 1), OPOS_SUCCESS);
        ASSERT_EQ(w.Initialize(1), OPOS_SUCCESS);
        ASSERT_EQ(w.SetProperty(row.property, row.value), OPOS_SUCCESS);
        const size_t before = sink.blocks.size();
        const std::uint64_t start = clock.nowMs();
        EXPECT_EQ(w.DisplayText(reinterpret_cast<const BYTE*>("AB"), 2, 0), row.rc);
        EXPECT_EQ(w.ResultCodeExtended(), row.extended);
        // The call itself sends nothing in any of these modes.
        EXPECT_EQ(sink.blocks.size(), before);
        EXPECT_EQ(w.cellAt(0, 0).first, row.inCells ? 'A' : 0);
        EXPECT_EQ(w.cellAt(0, 8).first, row.inCells ? 'B' : 0);
        if (row.rc != OPOS_SUCCESS) {
            EXPECT_EQ(w.ClearText(), OPOS_E_ILLEGAL);
            EXPECT_EQ(w.RefreshWindow(), OPOS_E_ILLEGAL);
            EXPECT_EQ(w.ResultCodeExtended(), winerr::kBusy);
        } else if (row.typed == 0) {
            EXPECT_EQ(w.ClearText(), OPOS_SUCCESS);
            EXPECT_EQ(w.cellAt(0, 0).first, 0);
            EXPECT_EQ(sink.blocks.size(), before);
        } else {
            // While it types, a refresh sends the prefix alone.
            ASSERT_EQ(w.RefreshWindow(), OPOS_SUCCESS);
            ASSERT_EQ(sink.blocks.size(), before + 1);
            EXPECT_EQ(hex(sink.blocks.back()), hex(prefix));
            EXPECT_EQ(w.ScrollText(1, 1), OPOS_E_ILLEGAL);
            EXPECT_EQ(w.ResultCodeExtended(), winerr::kBusy);
        }
        const size_t called = sink.blocks.size();
        clock.run([&] { plat::sleepMs(350); });
        clock.run([&] { w.Destroy(); });
        if (row.rc != OPOS_SUCCESS) continue;
        ASSERT_EQ(sink.blocks.size() - called, row.typed);
        for (size_t i = 0; i < row.typed; ++i) {
            const Bytes& unit = sink.blocks[called + i];
            EXPECT_EQ(Bytes(unit.begin(), unit.begin() + 8), prefix) << i;
            EXPECT_TRUE(holds(unit, column(static_cast<BYTE>(8 * i)))) << i;
            EXPECT_EQ(unit.back(), i == 0 ? 'A' : 'B');
            EXPECT_EQ(sink.times[called + i] - start, 100u * (i + 1));
        }
    }
}

TEST(TimedOutput, AGraphicWindowMadeCurrentAgainShowsItsRunningMarqueesStep)
{
    plat::ManualClock clock;
    plat::ScopedClock scoped{clock};
    plat::ClockPart part = clock.takePart();
    RecordingSink sink;
    CGraphicWindow w;
    w.SetSharedObjects(1, 0, 0);
    ASSERT_EQ(w.Create(0, 0, 64, 256, 128, 256, sink, 1), OPOS_SUCCESS);
    ASSERT_EQ(w.Initialize(1), OPOS_SUCCESS);
    ASSERT_EQ(w.SetProperty(winprop::kMarqueeType, marquee::kInit), OPOS_SUCCESS);
    ASSERT_EQ(w.DisplayText(reinterpret_cast<const BYTE*>("A"), 1, 0), OPOS_SUCCESS);
    ASSERT_EQ(w.SetProperty(winprop::kMarqueeType, marquee::kUp), OPOS_SUCCESS);
    ASSERT_EQ(w.Deactivate(), OPOS_SUCCESS);
    ASSERT_EQ(w.Activate(), OPOS_SUCCESS);
    clock.run([&] { w.Destroy(); });
    // Before its first step nothing has entered the viewport: the picture is empty, where a
    // redraw of the cells would show the A.
    const Bytes& shown = sink.blocks.back();
    EXPECT_EQ(shown.back(), 0x0C) << hex(shown);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 'A'), 0) << hex(shown);
}
