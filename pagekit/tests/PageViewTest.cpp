// The page view base: texts and the English fallback, timings, and the reconnect after a restart
// (scripted port on a test clock).
#include "pagekit/tests/PageViewFixture.h"

#include "pagekit/LangFile.h"
#include "pagekit/LangNotices.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <filesystem>
#include <fstream>

using namespace pvtest;

namespace {

using ScriptCommonView = PortScriptView<CCommonFormView>;

// Makes the view the tests of this file share. The page name picks the section of the language
// file: "EXAMPLE_PAGE" reads its messages from [EXAMPLE_PAGE_MSG].
ScriptCommonView* newCommonView() { return new ScriptCommonView(viewTemplate(), u"EXAMPLE_PAGE"); }

class CommonFormViewTest : public PageViewTest {
protected:
    void SetUp() override
    {
        // Must come first: it zeroes m_block, which would wipe a language folder set before it.
        PageViewTest::SetUp();
        // Not const, because mkdtemp writes the unique name over the X characters in place.
        std::string tmpl = (std::filesystem::temp_directory_path() / "pageview-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        m_root = tmpl;
        m_lang = plat::joinPath(m_root, "LANG");
        std::filesystem::create_directories(m_lang);
        // The cache is static and outlives a test, so it is emptied before this test's folder
        // comes into use.
        CLangFile::clearCache();
        const std::u16string folder = plat::toUtf16(m_lang);
        // The size is in bytes and counts the terminator, hence one more character times the
        // character size.
        std::memcpy(m_block.szLangFolder, folder.c_str(), (folder.size() + 1) * sizeof(char16_t));
    }
    void TearDown() override
    {
        // The views and their controller go before the folder they loaded their texts from.
        PageViewTest::TearDown();
        std::filesystem::remove_all(m_root);
    }
    void writeLang(const std::string& name, const std::string& text)
    {
        // The stream is a temporary, so the file is written and closed by the end of this
        // statement. Binary mode keeps the line ends as the test spells them.
        std::ofstream(plat::joinPath(m_lang, name), std::ios::binary) << text;
    }
    std::string m_root, m_lang;
};

// Follows one language fallback from start to end: the wanted file is missing, the English one is
// used, the user is told once, and the shared block is changed so that later views start out in
// English.
TEST_F(CommonFormViewTest, TextsAndTheEnglishNoticeOncePerView)
{
    writeLang("0409.DAT",
              "[QV_UTILITY_APP_MSG]\r\nMSG_5=Port lost.\r\n[EXAMPLE_PAGE_MSG]\r\nMSG_1=Hello\r\n");
    m_block.nLangId = 0x411;   // Japanese: no file of its own
    ScriptCommonView* v = makeView<ScriptCommonView>(newCommonView);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->IsTextsLoaded());
    EXPECT_TRUE(v->EnglishShown());
    ASSERT_EQ(m_host.box.calls.size(), 1u);
    EXPECT_EQ(m_host.box.calls[0].text, kLangNoticeEnglish);
    EXPECT_EQ(m_host.box.calls[0].kind, msgbox::kWarning);
    // 1033 is 0x409, the id of the file that was found. The view has rewritten the host's block,
    // not just a copy of its own.
    EXPECT_EQ(m_block.nLangId, 1033);
    EXPECT_EQ(std::u16string(m_block.szLangId), u"0409");
    std::u16string text;
    // A lookup returns 0 when the number is found. Page and host messages are separate maps,
    // filled from separate sections of the same file.
    EXPECT_EQ(LookupLangText(v->PageTexts().m_mapMsg, 1, &text), 0);
    EXPECT_EQ(text, u"Hello");
    EXPECT_EQ(LookupLangText(v->HostTexts().m_mapMsg, 5, &text), 0);
    EXPECT_EQ(text, u"Port lost.");

    // The same view again: no second notice.
    EXPECT_EQ(v->LoadPageTexts(), 2);
    // Asks for the missing language again. LoadPageTexts tells the cases apart: 2 above, when the
    // block already said English, and 1 here, when it has to fall back.
    m_block.nLangId = 0x411;
    EXPECT_EQ(v->LoadPageTexts(), 1);
    EXPECT_EQ(m_host.box.calls.size(), 1u);

    // A second view of the plug-in opens the English file directly, without a notice.
    m_block.nLangId = 1033;
    // Lives on the stack and is not added to the controller, so the test does by hand what is
    // needed: the controller first, as the way to the host and the block, then the initial update
    // that loads the texts. It is gone before TearDown resets the controller.
    ScriptCommonView second(viewTemplate(102), u"EXAMPLE_PAGE");
    second.SetController(m_ctrl.get());
    second.OnInitialUpdate();
    EXPECT_TRUE(second.IsTextsLoaded());
    EXPECT_FALSE(second.EnglishShown());
    EXPECT_EQ(m_host.box.calls.size(), 1u);
}

// With neither the wanted nor the English file the view object still exists, but it has no texts,
// shows the closing notice and asks the host to close.
TEST_F(CommonFormViewTest, NoLanguageFileClosesTheApplication)
{
    ScriptCommonView* v = makeView<ScriptCommonView>(newCommonView);
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->IsTextsLoaded());
    ASSERT_EQ(m_host.box.calls.size(), 1u);
    EXPECT_EQ(m_host.box.calls[0].text, kLangNoticeClosing);
    // Lets a posted WM_CLOSE reach the host window before closes is checked.
    plat::win::pumpUntilIdle();
    EXPECT_EQ(m_host.closes, 1);
}

// One case: the interface and unit put into the block, which of the two timings to ask for, and
// the wait, the steps and the interval expected back.
struct TimingRow {
    int line;
    int interfaceType;
    const char16_t* unit;
    bool write;
    PageTiming expected;
    const char* source;
};

TEST_F(CommonFormViewTest, ApplyAndWriteTimings)
{
    // Rows 0 and 3 differ only in the interface, and rows 0 and 4 only in the timing asked for, so
    // each pair shows the effect of one input.
    static const TimingRow rows[] = {
        {/* 0 */ 0, iftype::Net, u"YQ-Z96", false, {15000, 30, 1000}, "apply: network with a YQ-Z unit"},
        {/* 1 */ 1, iftype::Net, u"Wi-Fi unit", false, {15000, 30, 1000}, "apply: network with a Wi-Fi unit"},
        {/* 2 */ 2, iftype::Net, u"RC-58M", false, {1000, 30, 1000}, "apply: other network unit"},
        {/* 3 */ 3,
         iftype::Usb,
         u"YQ-Z96",
         false,
         {1000, 30, 1000},
         "apply: the unit counts on network only"},
        {/* 4 */ 4, iftype::Net, u"YQ-Z96", true, {15000, 30, 2000}, "write: always the same"},
    };
    // One view serves all rows, as the timing is worked out from the block at each call and not
    // kept from the time the view was made.
    ScriptCommonView* v = makeView<ScriptCommonView>(newCommonView);
    ASSERT_NE(v, nullptr);
    for (const TimingRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << row.line << ": " << row.source);
        m_block.nInterfaceType = row.interfaceType;
        std::u16string unit = row.unit;
        // The terminator is copied too. Without it "RC-58M" written over "Wi-Fi unit" would read
        // "RC-58Munit".
        std::memcpy(m_block.portEntry.szInterfaceUnit, unit.c_str(), (unit.size() + 1) * sizeof(char16_t));
        // Zeroed for each row, so a field the call leaves out shows as 0 and not as the previous
        // row's value.
        PageTiming t{};
        EXPECT_EQ(row.write ? v->GetWriteTiming(&t) : v->GetApplyTiming(&t), 1);
        EXPECT_EQ(t.nWaitMs, row.expected.nWaitMs);
        EXPECT_EQ(t.nSteps, row.expected.nSteps);
        EXPECT_EQ(t.nIntervalMs, row.expected.nIntervalMs);
    }
    // A null result pointer is refused with 0, where success is 1.
    EXPECT_EQ(v->GetApplyTiming(nullptr), 0);
    EXPECT_EQ(v->GetWriteTiming(nullptr), 0);
}

struct ReconnectRow {
    int line;
    // Two pairs of tries and interval in ms. {5, 700, 2, 300} means 5 tests 700 ms apart with flag
    // word 0, or 2 tests 300 ms apart with flag word 1.
    int reconnect[4];
    int flagWord;                   // PortEntry's flag word: 1 selects the second pair
    std::vector<DWORD> commTests;   // in turn; the last repeats (0 succeeds)
    DWORD bindResult;
    std::vector<DWORD> opens;
    DWORD statusResult;
    int readyAfter;   // -1 never ready
    int expected;
    size_t tests;          // communication tests made
    std::uint64_t gapMs;   // between two tests
    bool boxShown;
    const char* source;
};

// Covers the whole path: the fixed wait, the communication tests, the reopening of the port and
// the polling for readiness. Each row makes one stage fail or lag and checks the code returned,
// the times of the tests and the progress reported.
TEST_F(CommonFormViewTest, WaitAndReconnect)
{
    const DWORD fail = 0x80000001u;
    const std::vector<ReconnectRow> rows = {
        {0,
         {0, 0, 0, 0},
         0,
         {fail},
         0,
         {},
         0,
         0,
         pageview::NoAnswer,
         3,
         2000,
         false,
         "values 0,0,0,0: three tries at the write timing's interval; -66"},
        {1,
         {5, 700, 2, 300},
         0,
         {fail},
         0,
         {},
         0,
         0,
         pageview::NoAnswer,
         5,
         700,
         false,
         "flag word 0: the first pair"},
        {2,
         {5, 700, 2, 300},
         1,
         {fail},
         0,
         {},
         0,
         0,
         pageview::NoAnswer,
         2,
         300,
         false,
         "flag word 1: the second pair"},
        {3,
         {0, 0, 0, 0},
         0,
         {fail, 0},
         0x80000002u,
         {},
         0,
         0,
         1,
         2,
         2000,
         false,
         "a test succeeds while ReopenPort gives -68: PollReady decides"},
        {4,
         {0, 0, 0, 0},
         0,
         {0},
         0,
         {fail},
         0,
         0,
         pageview::PortNotOpened,
         1,
         0,
         true,
         "ten failed opens: the box and -60"},
        {5,
         {0, 0, 0, 0},
         0,
         {0},
         0,
         {},
         0,
         -1,
         pageview::NotReady,
         1,
         0,
         false,
         "never ready within 60 s: -64"},
        {6, {0, 0, 0, 0}, 0, {0}, 0, {}, fail, 0, pageview::NotReady, 1, 0, false, "status unreadable: -64"},
        {7,
         {0, 0, 0, 0},
         0,
         {0},
         0,
         {fail, fail, 0},
         0,
         3,
         1,
         1,
         0,
         false,
         "opened at the third try, ready at the fourth report"},
    };
    for (const ReconnectRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << row.line << ": " << row.source);
        // A new clock per row, installed before the view is made and outliving it.
        JumpClock clock;
        plat::ScopedClock use(clock);
        m_host.box.calls.clear();
        m_host.readyAfter = row.readyAfter;
        // The host is shared by all rows, so its count has to start again or a later row would be
        // ready too early.
        m_host.readyAsked = 0;
        m_block.portEntry.bUsePortPath = row.flagWord;
        ScriptCommonView* v = makeView<ScriptCommonView>(newCommonView);
        ASSERT_NE(v, nullptr);
        m_host.box.calls.clear();   // the language notice of a folder without files
        v->SetReconnectParameters(row.reconnect[0], row.reconnect[1], row.reconnect[2], row.reconnect[3]);
        v->commTests.values = row.commTests;
        v->bindResult = row.bindResult;
        v->opens.values = row.opens;
        v->statusResult = row.statusResult;
        const std::uint64_t start = clock.nowMs();
        // On a worker, because the call sends messages to the host and waits for the answers. 40
        // and 80 are the bounds of the progress range it may use.
        const int r = runOnWorker([&] { return v->WaitAndReconnect(&recordStep, 40, 80); });
        EXPECT_EQ(r, row.expected);
        // Stops the test on a mismatch, since the entries are indexed just below.
        ASSERT_EQ(v->commTestTimes.size(), row.tests);
        // 30 rounds of 500 ms before the first test (the write timing's 15000 ms).
        EXPECT_EQ(v->commTestTimes[0] - start, 15000u);
        if (row.tests > 1) {
            EXPECT_EQ(v->commTestTimes[1] - v->commTestTimes[0], row.gapMs);
        }
        const std::vector<int> steps = takeSteps();
        ASSERT_GE(steps.size(), 30u);
        // The wait fills the first half of the range, 40 to 60, in whole numbers: round 0 and
        // round 1 give 40, round 3 gives 42, and round 29 gives 40 + 580 / 30 = 59.
        for (int k = 0; k < 30; ++k)
            EXPECT_EQ(steps[static_cast<size_t>(k)], 40 + k * 20 / 30) << "round " << k;
        // After the wait there is one position for each failed test. Row 0 has three failures, so
        // 33; row 3 has one failure and one success, so 31; row 4 succeeds at once, so 30.
        EXPECT_EQ(steps.size(), 30 + row.tests - (r == pageview::NoAnswer ? 0 : 1));
        EXPECT_EQ(m_host.box.calls.size(), row.boxShown ? 1u : 0u);
        if (row.boxShown) {
            EXPECT_EQ(m_host.box.calls[0].text, pageview::kCommErrorText);
            EXPECT_EQ(m_host.box.calls[0].owner, m_pane.m_hWnd);
            // The open fails on the worker, yet the box must appear on the thread that owns the
            // pane, here the test's.
            EXPECT_EQ(m_host.box.calls[0].thread, GetCurrentThreadId());   // the view's own thread
        }
        // Destroys the view while this row's clock is still installed; both clock objects end with
        // the loop body.
        m_ctrl.reset();
    }
}

// After a read that left the setting mode: the port closed while the printer goes away and comes
// back (communication tests every 100 ms on the test clock), then connected as the host connects.
TEST_F(CommonFormViewTest, WaitForPrinterReturn)
{
    const DWORD fail = 0x80000001u;
    // The wait for the printer to go and the wait for its return follow each other without a
    // pause. In row 0 the tests come at 0, 100 and 200 ms, the third finding it away, then again
    // at 200 and at 300 ms. In row 3 both tests fall at 0.
    const struct {
        std::vector<DWORD> commTests;   // in turn; the last repeats
        std::vector<DWORD> opens;
        int flagWord;
        int expected;
        std::uint64_t lastTestAtMs;   // the last communication test's time
        const char* source;
    } rows[] = {
        /* 0 */ {{0, 0, fail, fail, 0}, {}, 0, 1, 300, "away at the third test, back at the fifth"},
        /* 1 */ {{0}, {}, 0, 1, 2000, "never away: taken as back after 2 s"},
        /* 2 */ {{fail}, {}, 0, pageview::NoAnswer, 60000, "not back within 60 s: -66, the port opened all the same"},
        /* 3 */ {{fail, 0}, {fail}, 0, pageview::PortNotOpened, 0, "back, but ten opens fail: -60"},
        /* 4 */ {{fail, 0}, {}, 1, 1, 0, "a port reached by its path: opened with 1"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& row = rows[i];
        SCOPED_TRACE(testing::Message() << "row " << i << ": " << row.source);
        JumpClock clock;
        plat::ScopedClock use(clock);
        m_block.portEntry.bUsePortPath = row.flagWord;
        ScriptCommonView* v = makeView<ScriptCommonView>(newCommonView);
        ASSERT_NE(v, nullptr);
        v->commTests.values = row.commTests;
        v->opens.values = row.opens;
        // Forgets port calls made while the view was set up, so that the first entry is the one
        // WaitForPrinterReturn makes.
        v->calls.clear();
        const std::uint64_t start = clock.nowMs();
        EXPECT_EQ(runOnWorker([&] { return v->WaitForPrinterReturn(); }), row.expected);
        ASSERT_FALSE(v->commTestTimes.empty());
        EXPECT_EQ(v->commTestTimes.back() - start, row.lastTestAtMs);
        // Guards the fixed positions read below.
        ASSERT_GE(v->calls.size(), 3u);
        EXPECT_EQ(v->calls.front(), "close");
        EXPECT_EQ(v->calls[1], "bind");
        // When opening fails, the last attempt is the last call and initialization is never
        // reached; that row has flag word 0, hence "open 0". Row 2 ends with "init" although it
        // returns -66, because the port is opened even if the printer stays away.
        EXPECT_EQ(v->calls.back(), row.expected == pageview::PortNotOpened ? "open 0" : "init");
        // The open mode follows the flag word, 0 or 1. It is searched for and not indexed, as the
        // number of communication-test binds or opens before it is not what is checked here.
        EXPECT_NE(std::find(v->calls.begin(), v->calls.end(), "open " + std::to_string(row.flagWord)), v->calls.end());
        m_ctrl.reset();
    }
}

// The two calls name a missing controller differently, NoRunner and NoController, and both return
// before any port call is needed.
TEST_F(CommonFormViewTest, WithoutControllerOrPort)
{
    ScriptCommonView lone(viewTemplate(), u"EXAMPLE_PAGE");
    EXPECT_EQ(lone.WaitAndReconnect(nullptr, 0, 100), pageview::NoRunner);
    EXPECT_EQ(lone.ReopenPort(), pageview::NoController);

    ScriptCommonView* v = makeView<ScriptCommonView>(newCommonView);
    ASSERT_NE(v, nullptr);
    v->loaded = false;
    EXPECT_EQ(v->ReopenPort(), pageview::PortNotBound);
    v->loaded = true;
    // A failed initialization gives the same code as a port that is not loaded, so callers cannot
    // tell the two apart by it.
    v->initResult = 0x80000003u;
    EXPECT_EQ(v->ReopenPort(), pageview::PortNotBound);
    v->initResult = 0;
    v->calls.clear();
    EXPECT_EQ(v->ReopenPort(), 0);
    // The order matters: the old handle is closed before the entry is bound, and initialization
    // comes after the open. The mode is 1 even though the block's flag word is 0, unlike
    // WaitForPrinterReturn, which takes its mode from that word.
    EXPECT_EQ(v->calls, (std::vector<std::string>{"close", "bind", "open 1", "init"}));
}

}   // namespace
