// Marquee and teletype on a window, on device core B's double and a manual clock: when the effect
// thread sends its frames, what each frame holds, the teletype stopped half-way, a refused frame
// sent again, and the effect properties of a disabled window.
#include "graphicdisplay/CDispWindow.h"
#include "graphicdisplay/CMarqueeInfo.h"
#include "graphicdisplay/CTeletypeInfo.h"
#include "graphicdisplay/tests/ReceiverService.h"
#include "outside/IoCoreB/include/IoCoreBDouble.h"
#include "platform/base/Clock.h"

using namespace disptest;
using iocore::fake::FakePrinter;

namespace {

// Indexes handed to set() and GetPropertyNumber() to drive the effects; each one changes the
// window's marquee or teletype as soon as it is set, unless the window is disabled.
enum : LONG {
    PropInterCharacterWait = 5012,
    PropMarqueeRepeatWait = 5013,
    PropMarqueeType = 5014,
    PropMarqueeUnitWait = 5015,
    PropMarqueeFormat = 5017
};

// One write the fake took, with the manual clock's time when run() first noticed it.
struct Frame {
    std::uint64_t atMs;
    std::string bytes;
};

// Calls that may wait on the clock go through m_clock.run(), directly or by way of run(), because
// a manual clock moves only while it is being run. A plain sleep outside it would have nothing to
// advance the time.
class EffectsTest : public ::testing::Test {
protected:
    EffectsTest() : m_scope(m_clock), m_part(m_clock.takePart()) {}
    void SetUp() override
    {
        FakePrinter::resetAll();
        iocore::fake::clearStateItems();
        writeDisplayKey(u"LD1", u"COM1");
        m_fake = FakePrinter::get(u"COM1");
        m_service = new ReceiverService();
        // No process-id manager here, unlike DisplayFixture, so these tests script no process-id
        // answers.
        m_output = std::make_unique<COutputDisp>(nullptr);
        m_service->m_output = m_output.get();
        // Number 3 is the enabled state the window consults along with its own property 3;
        // ADisabledWindowQueuesEffectSetsUntilEnabled switches both.
        m_properties.SetNumber(3, 1);
        m_clock.run([&] {
            LONG ext = 0;
            ASSERT_EQ(m_output->InitPort(u"LineDisplay\\LD1", CSoPort::ModeDisplay,
                                         static_cast<CSoBase*>(m_service), &ext),
                      OPOS_SUCCESS);
            ASSERT_EQ(m_output->Claim(1000), OPOS_SUCCESS);
            ASSERT_EQ(m_output->Enable(31), OPOS_SUCCESS);
        });
    }
    void TearDown() override
    {
        m_clock.run([&] {
            // The window goes first because it was created with a raw pointer to the output path,
            // which must still be open while the window shuts down.
            m_window.reset();
            m_output->Release();
            m_output->ExitPort();
        });
        // Cleared before the output path is destroyed, so the service is not left with a dangling
        // pointer until its own Release().
        m_service->m_output = nullptr;
        m_output.reset();
        m_service->Release();
    }
    // Window 1 of layout 20 with the given viewport at the top left and size, opened.
    void make(LONG vpHeight, LONG vpWidth, LONG rows, LONG columns)
    {
        m_layout.SetLayout(20);
        m_clock.run([&] {
            ASSERT_EQ(m_output->SetCharacterSet(437, "437"), OPOS_SUCCESS);
            // When a test calls make() again, the new window is constructed before the assignment
            // destroys the previous one.
            m_window = std::make_unique<CDispWindow>();
            ASSERT_EQ(m_window->Create(0, 0, vpHeight, vpWidth, rows, columns, &m_properties, m_output.get(),
                                       &m_fonts, &m_layout),
                      OPOS_SUCCESS);
            ASSERT_EQ(m_window->Open(1), OPOS_SUCCESS);
        });
        // Writes and frames are emptied together: run() uses the number of frames as its index
        // into the writes, so clearing only the writes would make it skip the next ones.
        m_fake->clearWrites();
        m_frames.clear();
    }
    // Runs fn with the clock moving whenever every thread waits; each write the fake took is noted
    // with the time the clock had when it came.
    void run(const std::function<void()>& fn)
    {
        plat::ManualClock::RunOptions options;
        options.onIdle = [&] {
            const std::vector<std::string> writes = m_fake->writes();
            // Only writes not yet noted are added. With 3 frames held and 5 writes on the fake,
            // writes 3 and 4 are appended, both with the present time.
            for (size_t i = m_frames.size(); i < writes.size(); ++i)
                m_frames.push_back({m_clock.nowMs(), writes[i]});
            return false;
        };
        m_clock.run(fn, options);
    }
    LONG set(LONG index, LONG value) { return m_window->SetPropertyNumber(index, value); }
    LONG show(const std::string& text, LONG attribute = 0)
    {
        return m_window->DisplayText(reinterpret_cast<const BYTE*>(text.data()),
                                     static_cast<LONG>(text.size()), attribute);
    }
    // The extended result code of the last failed call, read from the common properties; look at
    // it right after the failure, before another call can replace it.
    LONG extended() { return m_properties.GetNumber(7); }
    std::uint64_t now() const { return m_clock.nowMs(); }
    static bool holds(const std::string& frame, const std::string& part)
    {
        return frame.find(part) != std::string::npos;
    }

    // Members are constructed in this order and destroyed in reverse, so the clock exists before
    // the scope and the part that refer to it and outlives them both.
    plat::ManualClock m_clock;
    plat::ScopedClock m_scope;
    plat::ClockPart m_part;
    std::shared_ptr<FakePrinter> m_fake;
    ReceiverService* m_service = nullptr;
    std::unique_ptr<COutputDisp> m_output;
    CCommonProperty m_properties;
    CDispLayout m_layout;
    CDispFont m_fonts{437};
    // Declared after the properties, layout, fonts and output it gets pointers to, so it is
    // destroyed before them even when TearDown() did not reset it.
    std::unique_ptr<CDispWindow> m_window;
    std::vector<Frame> m_frames;
};

// The time a send takes on the double (its report polls) comes on top of each wait.
constexpr std::uint64_t kSendSlackMs = 50;

TEST_F(EffectsTest, MarqueeStepsOnItsUnitWaitRaisedToTheMinimumAndRepeats)
{
    struct Row {
        LONG unitWait;
        std::uint64_t stepMs;
    };
    const Row rows[] = {
        /* 0 */ {50, 300},     // raised to the window's minimum unit wait
        /* 1 */ {1000, 1000},
    };
    for (const Row& r : rows) {
        // Four rows of three columns seen through two rows: the twelve characters fill the window
        // exactly, one letter per row, so a frame's letters tell which rows it shows.
        make(2, 3, 4, 3);
        std::uint64_t started = 0;
        run([&] {
            ASSERT_EQ(show("AAABBBCCCDDD"), OPOS_SUCCESS);
            // The text shown above was itself written to the display; it is dropped so that frame
            // 0 is the marquee's first.
            m_fake->clearWrites();
            m_frames.clear();
            ASSERT_EQ(set(PropMarqueeUnitWait, r.unitWait), OPOS_SUCCESS);
            ASSERT_EQ(set(PropMarqueeRepeatWait, 2000), OPOS_SUCCESS);
            // Read before the type is set, because setting the type starts the marquee and the
            // first unit wait counts from there.
            started = now();
            ASSERT_EQ(set(PropMarqueeType, CMarqueeInfo::TypeUp), OPOS_SUCCESS);
            // Long enough for six frames. With a 300 ms step this is 1800 + 2000 + 300 = 4100 ms:
            // frames come near 300, 600, 900, 1200 and 1500, then after the repeat wait near 3500.
            // A seventh may follow, hence the lower bound on the count below.
            plat::sleepMs(static_cast<std::uint32_t>(6 * r.stepMs + 2000 + 6 * kSendSlackMs));
            ASSERT_EQ(set(PropMarqueeType, CMarqueeInfo::TypeNone), OPOS_SUCCESS);
        });
        ASSERT_GE(m_frames.size(), 6u) << "unit wait " << r.unitWait;
        // Positions 0..4 one unit apart, then the repeat wait and position 0 (blank) again.
        std::uint64_t previous = started;
        for (size_t i = 0; i < 6; ++i) {
            // Frame 5 is the first of the second round, so it follows the repeat wait instead of a
            // unit wait.
            const std::uint64_t wait = i == 5 ? 2000 : r.stepMs;
            const std::uint64_t gap = m_frames[i].atMs - previous;
            EXPECT_GE(gap, wait) << "unit wait " << r.unitWait << ", frame " << i;
            EXPECT_LT(gap, wait + kSendSlackMs) << "unit wait " << r.unitWait << ", frame " << i;
            previous = m_frames[i].atMs;
        }
        EXPECT_FALSE(holds(m_frames[0].bytes, "AAA"));
        EXPECT_TRUE(holds(m_frames[1].bytes, "AAA"));
        EXPECT_TRUE(holds(m_frames[4].bytes, "CCC") && holds(m_frames[4].bytes, "DDD"));
        EXPECT_EQ(m_frames[5].bytes, m_frames[0].bytes);
        EXPECT_EQ(m_window->EffectMode(), CDispWindow::EffectNone);
    }
}

TEST_F(EffectsTest, TeletypeShowsOneCharacterPerInterCharacterWait)
{
    make(1, 10, 1, 10);
    std::uint64_t started = 0;
    run([&] {
        ASSERT_EQ(set(PropInterCharacterWait, 100), OPOS_SUCCESS);
        started = now();
        ASSERT_EQ(show("ABC"), OPOS_SUCCESS);
        EXPECT_TRUE(m_fake->writes().empty());   // nothing at once
        // Already 3 with nothing sent yet: the window takes in the whole text at once and only the
        // sending is spread out.
        EXPECT_EQ(m_window->GetPropertyNumber(5004), 3);
        plat::sleepMs(1000);
    });
    ASSERT_EQ(m_frames.size(), 3u);
    std::uint64_t previous = started;
    const std::string letters = "ABC";
    for (size_t i = 0; i < 3; ++i) {
        const std::string& f = m_frames[i].bytes;
        // Each frame must hold its own letter and neither of the other two, so a frame that resent
        // earlier text would fail.
        for (size_t j = 0; j < 3; ++j)
            EXPECT_EQ(holds(f, std::string(1, letters[j])), i == j) << "frame " << i << ", letter " << j;
        EXPECT_GE(m_frames[i].atMs - previous, 100u) << "frame " << i;
        EXPECT_LT(m_frames[i].atMs - previous, 100 + kSendSlackMs) << "frame " << i;
        previous = m_frames[i].atMs;
    }
    EXPECT_FALSE(m_window->Teletype()->HasPending());
}

TEST_F(EffectsTest, TeletypeRedrawsTheViewportWhenALineFeedScrollsIt)
{
    make(2, 5, 2, 5);
    run([&] {
        ASSERT_EQ(set(PropInterCharacterWait, 100), OPOS_SUCCESS);
        ASSERT_EQ(show("AB\nCD\nEF"), OPOS_SUCCESS);
        // Six characters at 100 ms need about 600 ms; the rest of the time would expose surplus
        // frames.
        plat::sleepMs(2000);
    });
    // The last frame is the row's blanks behind F, which travel as commands of their own.
    ASSERT_EQ(m_frames.size(), 7u);
    // A, B, C, D one by one; at E the rows moved up: the viewport is drawn again, CD above E.
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(holds(m_frames[i].bytes, std::string(1, "ABCD"[i]))) << i;
    EXPECT_FALSE(holds(m_frames[3].bytes, "AB"));
    EXPECT_TRUE(holds(m_frames[4].bytes, "CD") && holds(m_frames[4].bytes, "E")) << "the redraw";
    // The row AB has scrolled out of the viewport, so the redraw must not bring it back.
    EXPECT_FALSE(holds(m_frames[4].bytes, "A"));
    EXPECT_TRUE(holds(m_frames[5].bytes, "F") && !holds(m_frames[5].bytes, "CD"));
    EXPECT_TRUE(holds(m_frames[6].bytes, "\x7F") && !holds(m_frames[6].bytes, "F"));
    // The cells had the whole text at once.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m_window->Cells()[0][0].Bytes())), "C");
}

TEST_F(EffectsTest, InterCharacterWaitZeroShowsTheWholeTextAtOnce)
{
    make(1, 10, 1, 10);
    run([&] {
        ASSERT_EQ(set(PropInterCharacterWait, 1000), OPOS_SUCCESS);
        ASSERT_EQ(show("ABCDEF"), OPOS_SUCCESS);
        // Characters are due near 1000, 2000 and 3000 ms, so 2500 ms falls after the second and
        // well before the third.
        plat::sleepMs(2500);   // two characters
        ASSERT_EQ(m_fake->writes().size(), 2u);
        ASSERT_EQ(set(PropInterCharacterWait, 0), OPOS_SUCCESS);
        ASSERT_EQ(m_fake->writes().size(), 3u);
        // The flush draws the text from its beginning, not just the remaining CDEF.
        EXPECT_TRUE(holds(m_fake->writes().back(), "ABCDEF"));
        plat::sleepMs(5000);   // and nothing after
    });
    EXPECT_EQ(m_fake->writes().size(), 3u);
    EXPECT_EQ(m_window->EffectMode(), CDispWindow::EffectNone);
    EXPECT_FALSE(m_window->Teletype()->HasPending());
}

TEST_F(EffectsTest, ARefusedFrameIsSentAgainWithoutAdvancing)
{
    make(2, 3, 4, 3);
    run([&] {
        ASSERT_EQ(show("AAABBBCCCDDD"), OPOS_SUCCESS);
        m_fake->clearWrites();
        m_frames.clear();
        // Results are queued one per send, in order. The fake records the refused frame too, so it
        // appears in m_frames as number 1.
        m_fake->queueSendKinds({OPOS_SUCCESS});   // position 0 goes
        m_fake->queueSendKinds({100});            // position 1 is not confirmed
        ASSERT_EQ(set(PropMarqueeType, CMarqueeInfo::TypeUp), OPOS_SUCCESS);
        // No unit wait is set, so the window's 300 ms minimum applies. 1200 + 10 + 200 = 1410 ms
        // leaves room for four frames: position 0, position 1, position 1 again and position 2.
        plat::sleepMs(4 * 300 + 10 + 4 * kSendSlackMs);
        ASSERT_EQ(set(PropMarqueeType, CMarqueeInfo::TypeNone), OPOS_SUCCESS);
    });
    ASSERT_GE(m_frames.size(), 4u);
    EXPECT_TRUE(holds(m_frames[1].bytes, "AAA"));
    EXPECT_EQ(m_frames[2].bytes, m_frames[1].bytes);   // the same position again
    EXPECT_GE(m_frames[2].atMs - m_frames[1].atMs, 300u + 10u);
    EXPECT_TRUE(holds(m_frames[3].bytes, "BBB"));   // then on
}

TEST_F(EffectsTest, MarqueeTypesTheWindowRefusesAndTheInitialisation)
{
    make(2, 3, 2, 3);   // the viewport shows the whole window
    run([&] {
        // With viewport and window both 2 x 3 there is nothing to move in either direction, so
        // these types are refused.
        for (LONG type : {1, 3, 5}) {
            EXPECT_EQ(set(PropMarqueeType, type), OPOS_E_ILLEGAL) << type;
            EXPECT_EQ(extended(), OPOS_EX_OUT_OF_RANGE) << type;
        }
        EXPECT_EQ(set(PropMarqueeFormat, 1), OPOS_E_ILLEGAL);
    });

    make(1, 3, 1, 6);   // room sideways only
    run([&] {
        EXPECT_EQ(set(PropMarqueeType, CMarqueeInfo::TypeUp), OPOS_E_ILLEGAL);
        EXPECT_EQ(extended(), OPOS_EX_OUT_OF_RANGE);
        ASSERT_EQ(set(PropMarqueeType, CMarqueeInfo::TypeInit), OPOS_SUCCESS);
        // An attribute the output path refuses fails the stored text as it fails shown text.
        const std::string refused = "Q";
        // The attribute is checked even though nothing is sent in this mode; the extended code
        // differs between DisplayText (300002) and DisplayTextAt (300004).
        EXPECT_EQ(show(refused, 4), OPOS_E_ILLEGAL);
        EXPECT_EQ(extended(), 300002);
        EXPECT_EQ(m_window->DisplayTextAt(0, 0, reinterpret_cast<const BYTE*>(refused.data()), 1, 4),
                  OPOS_E_ILLEGAL);
        EXPECT_EQ(extended(), 300004);
        ASSERT_EQ(show("ABCDEF"), OPOS_SUCCESS);
        EXPECT_TRUE(m_fake->writes().empty());   // the text is only stored
        ASSERT_EQ(m_window->RefreshWindow(), OPOS_SUCCESS);
        ASSERT_EQ(m_fake->writes().size(), 1u);
        EXPECT_TRUE(holds(m_fake->writes()[0], "ABC"));
        EXPECT_FALSE(holds(m_fake->writes()[0], "ABCD"));   // the viewport's columns only

        // While the marquee runs, calls that would change or redraw the text are refused; setting
        // the type back to none ends that.
        ASSERT_EQ(set(PropMarqueeType, CMarqueeInfo::TypeLeft), OPOS_SUCCESS);
        EXPECT_EQ(show("X"), OPOS_E_ILLEGAL);
        EXPECT_EQ(extended(), OPOS_EX_WRONG_MODE);
        EXPECT_EQ(m_window->ClearText(), OPOS_E_ILLEGAL);
        EXPECT_EQ(m_window->ScrollText(3, 1), OPOS_E_ILLEGAL);
        EXPECT_EQ(m_window->RefreshWindow(), OPOS_E_ILLEGAL);
        ASSERT_EQ(set(PropMarqueeType, CMarqueeInfo::TypeNone), OPOS_SUCCESS);
    });
}

TEST_F(EffectsTest, ADisabledWindowQueuesEffectSetsUntilEnabled)
{
    make(1, 3, 1, 6);
    run([&] {
        // Both states go off, the window's own and then the common one; they come back in the
        // opposite order, so the window's enabling finds the common state already on and applies
        // the queued sets.
        ASSERT_EQ(set(3, 0), OPOS_SUCCESS);
        m_properties.SetNumber(3, 0);
        ASSERT_EQ(set(PropMarqueeUnitWait, 400), OPOS_SUCCESS);
        ASSERT_EQ(set(PropMarqueeType, CMarqueeInfo::TypeLeft), OPOS_SUCCESS);
        EXPECT_EQ(m_window->GetPropertyNumber(PropMarqueeType), CMarqueeInfo::TypeLeft);   // the shadow value
        EXPECT_EQ(m_window->EffectMode(), CDispWindow::EffectNone);
        // Had the marquee started, its 400 ms unit wait would have given two frames in this time.
        plat::sleepMs(1000);
        EXPECT_TRUE(m_fake->writes().empty());
        m_properties.SetNumber(3, 1);
        ASSERT_EQ(set(3, 1), OPOS_SUCCESS);
        EXPECT_EQ(m_window->EffectMode(), CDispWindow::EffectMarquee);
        EXPECT_EQ(m_window->GetPropertyNumber(PropMarqueeUnitWait), 400);
        // One unit wait after enabling, plus slack: the first frame is due at 400 ms and the
        // second not before 800, so exactly one write is expected.
        plat::sleepMs(400 + kSendSlackMs);
        EXPECT_EQ(m_fake->writes().size(), 1u);
        ASSERT_EQ(set(PropMarqueeType, CMarqueeInfo::TypeNone), OPOS_SUCCESS);
    });
}

}   // namespace
