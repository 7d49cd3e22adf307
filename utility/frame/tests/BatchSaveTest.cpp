// The batch save's worker routine with the setting mode's engine calls, the pages' calls and the
// restart wait scripted (waits run on a clock whose timed waits end at once at their deadline),
// and the batch-save band's report of each result.
#include "utility/frame/BatchSaveView.h"
#include "utility/frame/tests/FrameFixture.h"
#include "utility/include/HostMessages.h"

#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// No timed wait sleeps: it moves the time to its deadline and reports a timeout, so waits of many
// seconds pass at once while their length can still be read from nowMs. The time is atomic because
// the code under test may read and move it from different threads.
class JumpClock final : public plat::Clock {
public:
    std::uint64_t nowMs() const override { return m_now.load(); }
    bool waitUntil(std::condition_variable_any& cv, std::unique_lock<std::mutex>& lock,
                   std::uint64_t deadline) override
    {
        // There is no deadline to jump to, so this blocks for real until the condition variable is
        // notified. It can also wake without cause, so the caller has to check its condition
        // again.
        if (deadline == plat::kNever) {
            cv.wait(lock);
            return true;
        }
        std::uint64_t now = m_now.load();
        // The time only moves forward, even with several waiters: a failed exchange loads the
        // newer time and the test is repeated. From 1000, a wait until 2000 sets 2000; a later
        // wait until 1500 leaves it there.
        while (now < deadline && !m_now.compare_exchange_weak(now, deadline)) {}
        return false;
    }
    // Nothing to do, as timed waits don't block here. A wait without a deadline is not woken by
    // this.
    void wakeAll() override {}

private:
    std::atomic<std::uint64_t> m_now{1000};
};

// The defaults describe a save in which each step succeeds and no restart check exists, so a test
// sets only what differs. The two answer lists must not be empty, because the last entry is looked
// up by size() - 1.
struct Script {
    std::vector<int> deviceModeIn{1};      // answers in turn, the last one repeats
    std::vector<int> customizeModeIn{1};   // likewise
    int setDeviceInfo = 1;
    bool rebootCheck = false;
    int afterRestart = 1;
    std::map<int, int> pages;   // function code -> the pages' answer (1 when absent)
    int reopen = 1;
};

// Replaces the steps that RunBatchSave calls with scripted answers and writes a token for nearly
// all of them into log, so that the order of a whole save can be compared as one string.
class ScriptedBatchView final : public CBatchSaveView {
public:
    explicit ScriptedBatchView(Script s) : m_s(std::move(s)) {}
    // A null page list will do, because the CallAll override below never looks at pages.
    int Run() { return RunBatchSave(nullptr); }
    std::string log;

protected:
    int DeviceModeIn() override { return note("DI.in", m_s.deviceModeIn, m_di); }
    int DeviceModeOut() override
    {
        log += "DI.out;";
        return 1;
    }
    int DeviceSetInfo(int) override
    {
        log += "SET;";
        return m_s.setDeviceInfo;
    }
    int CustomizeModeIn() override { return note("CV.in", m_s.customizeModeIn, m_cv); }
    int CustomizeModeOut() override
    {
        log += "CV.out;";
        return 1;
    }
    bool HasRebootCheck() override { return m_s.rebootCheck; }
    int CallAll(int code, INT_PTR argument) override
    {
        log += std::to_string(code);
        // The argument is logged for this code alone, since it hands the pages the result of the
        // save.
        if (code == 48) log += ":" + std::to_string(argument);
        log += ";";
        auto it = m_s.pages.find(code);
        return it == m_s.pages.end() ? 1 : it->second;
    }
    // Leaves no token in the log: a port that fails to open shows up as an empty log, one that
    // opens is not seen.
    int Reopen() override { return m_s.reopen; }
    int WaitAfterRestart(CEngineCommCtrl::StepCallback) override
    {
        log += "WAIT;";
        return m_s.afterRestart;
    }

private:
    // Each engine has its own counter, passed as k. The index stops at the last answer: {0, 0, 0,
    // 0, 1} gives 1 on the fifth call and on each one after it.
    int note(const char* name, const std::vector<int>& answers, size_t& k)
    {
        log += name;
        log += ";";
        const int r = answers[std::min(k, answers.size() - 1)];
        ++k;
        return r;
    }
    Script m_s;
    size_t m_di = 0;
    size_t m_cv = 0;
};

std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(BatchSave, RunsThePagesAndTheSettingModeInOrder)
{
    JumpClock clock;
    plat::ScopedClock scoped(clock);
    // The full successful order. Both engines enter the setting mode, the device one first, but a
    // single CV.out leaves it; DI.out appears only when the customize engine never got in.
    const std::string chain = "32;33;DI.in;CV.in;36;SET;37;34;CV.out;";
    struct Row {
        const char* source;
        std::function<void(Script&)> tweak;
        int result;
        std::string log;
    };
    const std::vector<Row> rows = {
        {"1 no restart check: no waits", [](Script&) {}, 1, chain + "48:1;"},
        {"2 restart check: the waits before 48", [](Script& s) { s.rebootCheck = true; }, 1,
         chain + "WAIT;48:1;"},
        {"3 the waits' result",
         [](Script& s) {
             // The steps before the wait all succeeded, yet the failed wait replaces their result,
             // and the pages get -72 through 48.
             s.rebootCheck = true;
             s.afterRestart = -72;
         },
         -72, chain + "WAIT;48:-72;"},
        {"4 port not opened again: -6001", [](Script& s) { s.reopen = -60; }, -6001, ""},
        {"5 function 32 fails: returned as it is",
         [](Script& s) {
             // The very first page step is the one failure after which 48 is not sent.
             s.pages = {{32, -3}};
         },
         -3, "32;"},
        {"6 function 33 fails: 48 with its result",
         [](Script& s) {
             // From here on the pages are told the result through 48. The setting mode was not
             // entered yet, so there is no OUT.
             s.pages = {{33, -4}};
         },
         -4, "32;33;48:-4;"},
        {"7 a device-information failure other than busy", [](Script& s) { s.deviceModeIn = {-5}; }, -6500,
         "32;33;DI.in;48:-6500;"},
        {"8 customize value fails five times: the setting mode is left",
         [](Script& s) { s.customizeModeIn = {0}; }, -6500,
         "32;33;DI.in;" + repeat("CV.in;", 5) + "DI.out;48:-6500;"},
        {"9 customize value on the fifth try",
         [](Script& s) {
             // Success on the last allowed try counts in full. Only the customize engine is asked
             // again; the device engine stays in the mode it entered.
             s.customizeModeIn = {0, 0, 0, 0, 1};
         },
         1, "32;33;DI.in;" + repeat("CV.in;", 5) + "36;SET;37;34;CV.out;48:1;"},
        {"10 -73 from the request: no restart wait",
         [](Script& s) {
             // With this result 37, 34 and the wait are all left out, although the restart check
             // is on. Leaving the setting mode and 48 still happen.
             s.setDeviceInfo = -73;
             s.rebootCheck = true;
         },
         -73, "32;33;DI.in;CV.in;36;SET;CV.out;48:-73;"},
        {"11 restart check with a failure: at once, but 48 and OUT",
         [](Script& s) {
             // The request was already sent when 37 fails: 34 and the wait are skipped, but the
             // setting mode must still be left before 48.
             s.rebootCheck = true;
             s.pages = {{37, -9}};
         },
         -9, "32;33;DI.in;CV.in;36;SET;37;CV.out;48:-9;"},
        {"12 busy printer, then ready",
         [](Script& s) {
             // The busy answer is asked again, unlike the -5 of row 7, which ends the save after
             // one try. substr(6) cuts "32;33;" off the chain, whose own DI.in is then the third
             // and successful one.
             s.deviceModeIn = {-6001, -6001, 1};
         },
         1, "32;33;DI.in;DI.in;" + chain.substr(6) + "48:1;"},
    };
    for (const Row& row : rows) {
        Script script;
        row.tweak(script);
        // A new view for each row, so the answer counters start at 0 and the log is empty.
        ScriptedBatchView view(script);
        EXPECT_EQ(view.Run(), row.result) << row.source;
        EXPECT_EQ(view.log, row.log) << row.source;
    }
}

TEST(BatchSave, ABusyPrinterGivesUpAfterTwentySeconds)
{
    JumpClock clock;
    plat::ScopedClock scoped(clock);
    Script script;
    // The last answer repeats, so this single entry keeps the printer busy for good.
    script.deviceModeIn = {-6001};
    ScriptedBatchView view(script);
    const std::uint64_t start = clock.nowMs();
    // The busy code itself is not passed on; the caller sees the general result of a setting mode
    // that failed.
    EXPECT_EQ(view.Run(), -6500);
    // Once a second while at most 19,999 ms went by; the setting mode was never entered.
    EXPECT_EQ(view.log, "32;33;" + repeat("DI.in;", 21) + "48:-6500;");
    // The first try comes at once and one follows after each second, the last at 20,000 ms: 21
    // tries with 20 waits between them. At 19,000 ms another wait is still allowed, at 20,000 ms
    // no more.
    EXPECT_EQ(clock.nowMs() - start, 20000u);
}

TEST(BatchSave, ANullListIsRefused)
{
    CBatchSaveView view;
    EXPECT_EQ(view.BatchSave(nullptr), -5000);
    // The function that calls the pages is more lenient than the save: with no list there is no
    // page that could fail, so it answers 1.
    EXPECT_EQ(batchsave::CallAll(nullptr, 32, 1), 1);
}

}   // namespace

// ---- the band's report of a result, against the English texts of the program folder ----

namespace {

// Fills in the members that the reports use, without creating a window. The three pointers are
// borrowed and must outlive the band.
class ReportingBand final : public CUtilBatchSaveView {
public:
    ReportingBand(IMessageBox* box, IAppInfo* app, SharedAppInfo* block)
    {
        m_pBox = box;
        m_pAppInfo = app;
        m_pBlock = block;
        // These are the real texts of the LANG folder, so a changed wording there has to be
        // changed in the rows below as well.
        m_texts.Open(plat::toUtf16(std::string(POS_BIN_DIR) + "/LANG"), kEnglishLangId, kEnglishLangId);
        m_texts.LoadSection(u"UTIL_BATCH_SAVE_VIEW");
    }
};

TEST(BatchSaveReport, ShowsTheTextOfEachResult)
{
    const std::u16string gap = u"\r\n\r\n";
    const std::u16string retry = gap + u"Check the printer and its connection, then try again.";
    const std::u16string failed = u"The printer did not answer. The settings may not have been saved.";
    const std::u16string other = u"Failed to save the settings.";
    const std::u16string restart = u"The printer did not come back after the settings were saved.\r\n"
                                   u"Check the printer, then start Setup Utility again.";
    struct Row {
        const char* source;   // the report rules of the batch save, texts of LANG/0409.DAT
        int result;
        bool afterRestart;
        bool net;
        bool marked;     // bit 0 of the second modified mark
        unsigned kind;   // 0: no box
        std::u16string text;
        // The value the report returns; false means that the program is to close.
        bool stays;
    };
    // Several rows share a result and differ in one condition. -64 advises a new try in row 7, but
    // closes the program with another text once the mark is set in row 9. -72 closes only in the
    // report after a restart (row 10) and is an ordinary failure in the plain one (row 11).
    const std::vector<Row> rows = {
        {"1 done", 1, false, false, false, msgbox::kInformation, u"The settings were saved.", true},
        {"2 done on a network port: the note on the address", 1, false, true, false, msgbox::kInformation,
         u"The settings were saved." + gap +
             u"If the printer's network address changes, select the printer again in Setup Utility.",
         true},
        {"3 done after a restart: no note", 1, true, true, false, msgbox::kInformation,
         u"The settings were saved.", true},
        {"4 refused by the page: no message", 100, false, false, false, 0, u"", true},
        {"5 bad argument: 100 onwards", -5000, false, false, false, msgbox::kWarning,
         u"The settings could not be saved.\r\nCheck the settings of each page and try again.", true},
        {"6 reconnect: 300 to 302 and close", -73, false, false, true, msgbox::kWarning2,
         u"The printer's network settings were changed.\r\nThe connection to the printer has to be set up "
         u"again.\r\nThe program will now close.",
         false},
        {"7 no answer", -64, false, false, false, msgbox::kWarning, failed + retry, true},
        {"8 no answer after a restart", -66, true, false, false, msgbox::kWarning, failed, true},
        {"9 no answer with the mark: close", -64, false, false, true, msgbox::kWarning, restart, false},
        {"10 format not done after a restart: close", -72, true, false, false, msgbox::kWarning, restart,
         false},
        {"11 -72 of a plain report is any other result", -72, false, false, false, msgbox::kWarning,
         other + retry, true},
        {"12 setting mode failed after a restart", -6500, true, false, false, msgbox::kWarning, other, true},
    };
    frametest::FakeAppInfo app;
    for (const Row& row : rows) {
        frametest::FakeMessageBox box;
        auto block = std::make_unique<SharedAppInfo>();
        block->nInterfaceType = row.net ? iftype::Net : iftype::Usb;
        ReportingBand band(&box, &app, block.get());
        // The first mark is set in every row, so IsChanged starts out true and a false at the end
        // proves that the report cleared it. The second mark is what selects the closing texts.
        band.m_anModified = {1, row.marked ? 1u : 0u};
        const bool stays =
            row.afterRestart ? band.ReportResultAfterRestart(row.result) : band.ReportResult(row.result);
        EXPECT_EQ(stays, row.stays) << row.source;
        // Must stop the test when it fails, because the checks below read element 0.
        ASSERT_EQ(box.asked.size(), row.kind ? 1u : 0u) << row.source;
        if (row.kind) {
            EXPECT_EQ(box.kinds[0], row.kind) << row.source;
            // Compared as UTF-8 so that a mismatch prints as readable text.
            EXPECT_EQ(plat::toUtf8(box.asked[0]), plat::toUtf8(row.text)) << row.source;
        }
        // A report that closes the program clears the marks, so that the close does not ask.
        EXPECT_EQ(band.IsChanged(), row.stays) << row.source;
    }
}

}   // namespace

// ---- the band in the main frame with real page plug-ins ----

namespace {

// Runs the band inside a real main frame with page plug-ins loaded from a menu file; the message
// boxes are answered and recorded by the fixture's broker. No port is open, so a confirmed save
// fails early.
class BatchBandTest : public frametest::FrameFixture {};

TEST_F(BatchBandTest, NoPageTakingPartHidesTheButton)
{
    // The menu's only page does not take part in the batch save. The menu must be written before
    // open(), which reads it.
    writeMenu("MENUITEM.DAT", {{6, 1, 0, "SamplePagePlain.so", "MENU_8"}});
    CMainFrame* frame = open();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->BatchSaveView(), nullptr);
    EXPECT_FALSE(frame->BatchSaveView()->ButtonShown());
}

TEST_F(BatchBandTest, TheSettingsFileModeHasNoButton)
{
    // This run mode reads a menu file of its own. The menu does hold a page that takes part, so it
    // is the mode that removes the button here, not a lack of pages.
    writeMenu("MENUITEM_SAVEFILE_CERT.DAT", frametest::kMenu);
    CMainFrame* frame = open(runmode::FileCert);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->BatchSaveView(), nullptr);
    EXPECT_FALSE(frame->BatchSaveView()->ButtonShown());
    // The page was not even asked whether it takes part.
    EXPECT_EQ(std::string(probeOf(*tree()->ShownItems()[1])->log).find("CF35;"), std::string::npos);
}

TEST_F(BatchBandTest, APressGoesThroughTheShownPageTheRequestAndTheReport)
{
    writeMenu("MENUITEM.DAT", frametest::kMenu);
    CMainFrame* frame = open();
    ASSERT_NE(frame, nullptr);
    CUtilBatchSaveView* band = frame->BatchSaveView();
    ASSERT_NE(band, nullptr);
    EXPECT_TRUE(band->ButtonShown());
    const MenuItemList& items = tree()->ShownItems();
    // Index 0 is the heading, which has no plug-in and so no probe.
    SamplePageProbe* probe = probeOf(*items[1]);
    ASSERT_NE(probe, nullptr);

    // Every bound page in menu order: the heading has no plug-in, the plain page lacks the code.
    probe->log[0] = 0;
    EXPECT_EQ(batchsave::CallAll(&items, 32, 1), 1);
    EXPECT_STREQ(probe->log, "CF32;");

    // A No leaves everything as it was.
    probe->log[0] = 0;
    m_broker.messageBox.answers = {IDNO};
    band->OnBatchSave();
    EXPECT_STREQ(probe->log, "");
    // Only the question was shown: a No ends the press without a report.
    ASSERT_EQ(m_broker.messageBox.kinds.size(), 1u);
    EXPECT_EQ(m_broker.messageBox.kinds[0], msgbox::kQuestionYesNo);

    // Yes: the shown page stores its input (50); without a port the request ends before the pages'
    // batch steps, the failure is reported and the shown page is activated again (49).
    m_broker.messageBox.kinds.clear();
    // Sets the first mark by way of the frame, as a page would. Without it, the last check of this
    // test could not tell a kept mark from one never set.
    SendMessageW(frame->m_hWnd, WM_BATCH_SET_MODIFIED, 0, 1);
    band->OnBatchSave();
    EXPECT_STREQ(probe->log, "CF50;CF49;");
    ASSERT_EQ(m_broker.messageBox.kinds.size(), 2u);
    EXPECT_EQ(m_broker.messageBox.kinds[1], msgbox::kWarning);
    // A failed save keeps the mark, so the changes still count as not saved.
    EXPECT_TRUE(band->IsChanged());
}

TEST_F(BatchBandTest, TheCertificateRenewalEndsTheProgramAfterItsReport)
{
    // The plug-in has to be in the folder before open() loads the menu's pages. The menu names it
    // with .dll although the file ends in .so; the frame finds it all the same.
    std::filesystem::copy_file(std::string(POS_BIN_DIR) + "/tests/framepages/CertRenewPage.so",
                               m_folder + "/CertRenewPage.so");
    writeMenu("MENUITEM.DAT",
              {{2, 1, 0, "SamplePageBatch.so", "MENU_6"}, {7, 1, 0, "CertRenewPage.dll", "MENU_8"}});
    CMainFrame* frame = open();
    ASSERT_NE(frame, nullptr);
    CUtilBatchSaveView* band = frame->BatchSaveView();
    ASSERT_NE(band, nullptr);
    // The press alone changes this value: 0 before it, 1 after it.
    EXPECT_EQ(band->GetCloseCheck(), 0);
    SendMessageW(frame->m_hWnd, WM_BATCH_SET_MODIFIED, 0, 1);
    m_broker.messageBox.kinds.clear();
    band->OnBatchSave();
    // The page's answer to 38 is kept even though the request failed; the report is the
    // renewal's, the marks go, so that the frame closes without asking.
    EXPECT_EQ(band->GetCloseCheck(), 1);
    ASSERT_EQ(m_broker.messageBox.kinds.size(), 2u);
    EXPECT_EQ(m_broker.messageBox.kinds[1], msgbox::kInformation2);
    // The counterpart to the plain failure above, where the same failed request leaves the mark
    // set.
    EXPECT_FALSE(band->IsChanged());
    // Function 38 goes to the ordinary batch page too, not just to the one that answers it with a
    // renewal.
    EXPECT_NE(std::string(probeOf(*tree()->ShownItems()[1])->log).find("CF38;"), std::string::npos);
}

}   // namespace
