// The batch save as a user runs it, against a simulated printer on loopback: the real host, port
// library and engines, and two settings pages that each write one key of the printer's tree. The
// save's path through the pages and the printer, its failures and their reports; and one page's
// own write with its restart wait. Waits run on a clock ten times faster than real time.
#include "utility/app/QVUtilHost.h"
#include "utility/frame/BatchSaveView.h"
#include "utility/frame/ExpandMenuView.h"
#include "utility/frame/FrameHost.h"
#include "utility/frame/MainFrame.h"
#include "utility/frame/UtilBatchSaveView.h"
#include "utility/frame/UtilStatusView.h"
#include "utility/frame/tests/SettingsPage.h"
#include "utility/frame/tests/UtilityOnDevsim.h"
#include "utility/include/HostMessages.h"

#include "outside/devsim/Printer.h"
#include "outside/devsim/SettingsExchange.h"
#include "outside/devsim/TcpServer.h"

#include "platform/base/Clock.h"
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/ui/Afx.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UserInput.h"
#include "platform/window/Window.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kMenu =
    "[MENUITEM_0]\r\nITEMID=1\r\nSELECTING=0\r\nPARENTITEMID=0\r\nSTRING=MENU_ITEM_1\r\n"
    "[MENUITEM_1]\r\nITEMID=2\r\nSELECTING=1\r\nPARENTITEMID=1\r\n"
    "USE_DLL_NAME=SettingsPageA.dll\r\nSTRING=MENU_ITEM_2\r\n"
    "[MENUITEM_2]\r\nITEMID=3\r\nSELECTING=1\r\nPARENTITEMID=1\r\n"
    "USE_DLL_NAME=SettingsPageB.dll\r\nSTRING=MENU_ITEM_3\r\n";

// The printer's command-log lines from `from` on that start with one of the prefixes, as the
// prefixes' indexes in order of arrival.
std::vector<int> seen(const std::vector<std::string>& log, size_t from,
                      const std::vector<std::string>& prefixes)
{
    std::vector<int> out;
    for (size_t i = from; i < log.size(); ++i)
        for (size_t k = 0; k < prefixes.size(); ++k)
            if (log[i].rfind(prefixes[k], 0) == 0) out.push_back(static_cast<int>(k));
    return out;
}

const std::string kModeIn = "GS ( E 03 00 01 49 4E";
const std::string kModeOut = "GS ( E 04 00 02 4F 55 54";
const std::string kApply = "GS ( y 01 00 11";

class BatchSaveOnDevsim : public frametest::UtilityInProcess {
protected:
    void SetUp() override
    {
        m_install.emplace("batchondevsim");
        const std::string program = m_install->program();
        for (const char* f : {"AppInfo.ini", "SETTING.INI", "LANG/0409.DAT", "ModelInfo_RC-80.json",
                              "ModelInfo_RC-80T.json", "ModelInfo_RC-Series.json"})
            ASSERT_TRUE(m_install->copyFromBin(f));
        for (const char* f :
             {"PortCommLib.so", "DeviceSpecEngine.so", "TuningValueEngine.so", "PrinterInfoLib.so"})
            ASSERT_TRUE(m_install->copyFromBin(f, 0755));
        for (const char* f : {"SettingsPageA.so", "SettingsPageB.so"})
            ASSERT_TRUE(suitetest::copyFile(plat::joinPath(POS_BIN_DIR, std::string("tests/framepages/") + f),
                                            plat::joinPath(program, f), 0755));
        ASSERT_TRUE(m_install->write("MENUITEM.DAT", kMenu));

        m_printer = devsim::Printer::create("RC80T");
        ASSERT_TRUE(m_printer);
        std::string error;
        m_server = devsim::TcpServer::start(*m_printer, "127.0.0.1", 0, &error);
        ASSERT_TRUE(m_server) << error;
        ASSERT_TRUE(suitetest::writePortList(
            "[WVNPRT1]\nKind=NET\nTarget=tcp://127.0.0.1:" + std::to_string(m_server->port()) + "\n"));
        InitCommonControls();
        plat::ui::answerMessageBoxesByDefault();
        plat::ui::clearMessageBoxes();
    }
    void TearDown() override
    {
        endUtility();
        m_server.reset();
        m_printer.reset();
        plat::ui::clearMessageBoxes();
        m_install.reset();
    }

    // The customize-value engine that never enters the setting mode takes the real one's place.
    void useFailingCustomizeEngine()
    {
        ASSERT_TRUE(
            suitetest::copyFile(plat::joinPath(POS_BIN_DIR, "tests/frameengines/TuningValueEngine.so"),
                                plat::joinPath(m_install->program(), "TuningValueEngine.so"), 0755));
    }

    // The utility started on port WVNPRT1, its frame shown, the printer read.
    void start()
    {
        ASSERT_NO_FATAL_FAILURE(startUtility(m_install->program()));
        for (const auto& item : m_frame->MenuTree()->ShownItems()) {
            auto probe = plat::symbol<SettingsPageProbeFn>(item->m_proc.Module(), kSettingsPageProbe);
            if (probe) m_pages.push_back(probe());
            if (item->GetDllName() == u"SettingsPageA.dll")
                m_writeA = plat::symbol<SettingsPageWriteFn>(item->m_proc.Module(), kSettingsPageWrite);
        }
        ASSERT_EQ(m_pages.size(), 2u);
        ASSERT_TRUE(waitForState(0));
    }

    // Pumps until the frame's window is gone (bounded in real time).
    static bool waitForClose(HWND frame)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (IsWindow(frame) && std::chrono::steady_clock::now() < limit) {
            plat::win::pumpUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return !IsWindow(frame);
    }

    // What the pages were asked since their logs were last taken.
    std::vector<std::string> logs() const
    {
        std::vector<std::string> out;
        for (const SettingsPageProbe* p : m_pages) out.emplace_back(p->log);
        return out;
    }
    std::vector<std::string> takeLogs()
    {
        std::vector<std::string> out = logs();
        for (SettingsPageProbe* p : m_pages) p->log[0] = 0;
        return out;
    }

    // Presses the batch-save button as a user does; the boxes it raised, each answered by its
    // default button. What the pages had been asked when the report came is kept (a report that
    // ends the program unloads them).
    std::vector<plat::ui::MessageBoxRecord> press()
    {
        std::vector<plat::ui::MessageBoxRecord> boxes;
        plat::ui::answerMessageBoxesBy([&](const plat::ui::MessageBoxRecord& box) {
            boxes.push_back(box);
            boxes.back().answer = plat::ui::defaultAnswer(box.type);
            if ((box.type & MB_TYPEMASK) == MB_OK) m_atReport = logs();
            return boxes.back().answer;
        });
        HWND button = ::GetDlgItem(m_band->m_hWnd, static_cast<int>(IDC_BATCH_SAVE_BUTTON));
        EXPECT_TRUE(plat::ui::user::click(button));
        plat::ui::answerMessageBoxesByDefault();
        return boxes;
    }

    std::optional<suitetest::Installation> m_install;
    std::unique_ptr<devsim::Printer> m_printer;
    std::unique_ptr<devsim::TcpServer> m_server;
    std::vector<SettingsPageProbe*> m_pages;
    SettingsPageWriteFn m_writeA = nullptr;
    std::vector<std::string> m_atReport;
};

const std::u16string kConfirm = u"The changed settings of all pages will be written to the printer.\r\n"
                                u"The printer restarts afterwards. Do you want to go on?\r\n\r\n"
                                u"If the printer's network address changes, select the printer again in "
                                u"RC-80T Utility.";

TEST_F(BatchSaveOnDevsim, WritesEveryPageInOneRequestWithOneRestart)
{
    start();
    // Both pages are listed (6); the first that takes part (35) shows the button and ends the
    // question; the first page is activated (49).
    EXPECT_TRUE(m_band->ButtonShown());
    EXPECT_EQ(takeLogs(), (std::vector<std::string>{"CF6;CF35;CF49;", "CF6;"}));
    ASSERT_EQ(m_printer->setting("Setting/Buzzer/Select"), std::optional<std::string>("0"));
    ASSERT_EQ(m_printer->setting("Setting/Storage/Support"), std::optional<std::string>("0"));

    // The shown page has input of its own: it is stored first, and marks the host.
    ASSERT_EQ(m_frame->MenuTree()->ShownIndex(), 1);
    m_pages[0]->modified = 1;
    const size_t logFrom = m_printer->commandLog().size();
    const unsigned restarts = m_printer->restarts();
    const auto boxes = press();

    const std::string steps = "CF32;CF33;CF36;CF37;CF34;CF51;CF48;";
    const std::vector<std::string> logs = takeLogs();
    EXPECT_EQ(logs[0], "CF50;" + steps + "CF49;");
    EXPECT_EQ(logs[1], steps);
    EXPECT_EQ(m_pages[0]->builds, 1);
    EXPECT_EQ(m_pages[1]->builds, 1);
    // The printer: in the setting mode (both engines ask), the request applied, out, restarted.
    const auto log = m_printer->commandLog();
    EXPECT_EQ(seen(log, logFrom, {kModeIn, kApply, kModeOut}), (std::vector<int>{0, 0, 1, 2}));
    EXPECT_EQ(m_printer->restarts(), restarts + 1);
    EXPECT_EQ(m_printer->setting("Setting/Buzzer/Select"), std::optional<std::string>("1"));
    EXPECT_EQ(m_printer->setting("Setting/Storage/Support"), std::optional<std::string>("1"));

    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, kConfirm);
    EXPECT_EQ(boxes[0].answer, IDYES);
    EXPECT_EQ(boxes[1].text, u"The settings were saved.");
    EXPECT_EQ(boxes[1].type & MB_ICONMASK, MB_ICONINFORMATION);
    EXPECT_FALSE(m_band->IsChanged());
    EXPECT_TRUE(IsWindow(m_frame->m_hWnd));
}

TEST_F(BatchSaveOnDevsim, ABusyPrinterIsGivenUpAfterTwentySeconds)
{
    start();
    takeLogs();
    const size_t logFrom = m_printer->commandLog().size();
    devsim::setExchangeBusy(*m_printer, 1000);
    const std::uint64_t before = m_clock.nowMs();
    const auto boxes = press();
    const std::uint64_t spent = m_clock.nowMs() - before;
    devsim::setExchangeBusy(*m_printer, 0);

    // Asked once a second for twenty seconds; the setting mode was never entered, so never left.
    EXPECT_GE(spent, 20000u);
    EXPECT_LT(spent, 40000u);
    const std::vector<std::string> logs = takeLogs();
    EXPECT_EQ(logs[0], "CF50;CF32;CF33;CF48;CF49;");
    EXPECT_EQ(logs[1], "CF32;CF33;CF48;");
    EXPECT_TRUE(seen(m_printer->commandLog(), logFrom, {kModeIn, kModeOut}).empty());
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, u"Failed to save the settings.");
    EXPECT_EQ(boxes[1].type & MB_ICONMASK, MB_ICONWARNING);
}

TEST_F(BatchSaveOnDevsim, ACustomizeEngineThatFailsLeavesTheSettingModeAgain)
{
    useFailingCustomizeEngine();
    start();
    takeLogs();
    void* engine =
        dlopen(plat::joinPath(m_install->program(), "TuningValueEngine.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(engine, nullptr);
    auto modeIns = reinterpret_cast<int (*)()>(dlsym(engine, "FailingTuning_ModeIns"));
    ASSERT_NE(modeIns, nullptr);
    const int before = modeIns();
    const size_t logFrom = m_printer->commandLog().size();
    const unsigned restarts = m_printer->restarts();
    const auto boxes = press();

    EXPECT_EQ(modeIns() - before, 5);
    const std::vector<std::string> logs = takeLogs();
    EXPECT_EQ(logs[0], "CF50;CF32;CF33;CF48;CF49;");
    EXPECT_EQ(logs[1], "CF32;CF33;CF48;");
    // The device-information engine's IN is ended by its OUT; nothing was applied.
    EXPECT_EQ(seen(m_printer->commandLog(), logFrom, {kModeIn, kApply, kModeOut}), (std::vector<int>{0, 2}));
    EXPECT_EQ(m_printer->restarts(), restarts + 1);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, u"Failed to save the settings.");
    dlclose(engine);
}

TEST_F(BatchSaveOnDevsim, ANewNetworkAddressEndsTheProgram)
{
    start();
    takeLogs();
    std::snprintf(m_pages[1]->key, sizeof m_pages[1]->key, "Setting/NwDevInfo/IPAddress");
    std::snprintf(m_pages[1]->value, sizeof m_pages[1]->value, "192.168.10.20");
    const HWND frame = m_frame->m_hWnd;
    const size_t logFrom = m_printer->commandLog().size();
    const auto boxes = press();

    // The request reached the printer; no restart wait, but the pages refresh and the mode is left.
    ASSERT_EQ(m_atReport.size(), 2u);
    EXPECT_EQ(m_atReport[0], "CF50;CF32;CF33;CF36;CF48;");
    EXPECT_EQ(m_atReport[1], "CF32;CF33;CF36;CF48;");
    EXPECT_EQ(m_printer->setting("Setting/NwDevInfo/IPAddress"), std::optional<std::string>("192.168.10.20"));
    EXPECT_EQ(seen(m_printer->commandLog(), logFrom, {kModeIn, kApply, kModeOut}),
              (std::vector<int>{0, 0, 1, 2}));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text,
              u"The printer's network settings were changed.\r\n"
              u"The connection to the printer has to be set up again.\r\n"
              u"The program will now close.");
    EXPECT_EQ(boxes[1].type & MB_ICONMASK, MB_ICONWARNING);
    EXPECT_TRUE(waitForClose(frame));
}

TEST_F(BatchSaveOnDevsim, APrinterNotReadyWithTheNetworkMarkEndsTheProgram)
{
    start();
    takeLogs();
    // A page marked the network settings as changed; then the printer's cover is opened.
    m_frame->SendMessage(WM_BATCH_SET_MODIFIED, 1, 1);
    m_printer->setCoverOpen(true);
    ASSERT_TRUE(waitForState(6));
    const HWND frame = m_frame->m_hWnd;
    const size_t logFrom = m_printer->commandLog().size();
    const auto boxes = press();

    // The request did not run: the shown page stored its input, nothing went to the printer.
    ASSERT_EQ(m_atReport.size(), 2u);
    EXPECT_EQ(m_atReport[0], "CF50;");
    EXPECT_EQ(m_atReport[1], "");
    EXPECT_TRUE(seen(m_printer->commandLog(), logFrom, {kModeIn, kApply, kModeOut}).empty());
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text,
              u"The printer did not come back after the settings were saved.\r\n"
              u"Check the printer, then start RC-80T Utility again.");
    EXPECT_EQ(boxes[1].type & MB_ICONMASK, MB_ICONWARNING);
    EXPECT_TRUE(waitForClose(frame));
}

TEST_F(BatchSaveOnDevsim, APageWritesItsOwnSettingWithARestart)
{
    start();
    ASSERT_NE(m_writeA, nullptr);
    std::snprintf(m_pages[0]->value, sizeof m_pages[0]->value, "2");
    m_frame->SendMessage(WM_BATCH_SET_MODIFIED, 0, 1);
    ASSERT_TRUE(m_band->IsChanged());
    const size_t logFrom = m_printer->commandLog().size();
    const unsigned restarts = m_printer->restarts();
    plat::ui::clearMessageBoxes();

    EXPECT_EQ(m_writeA(), 1);

    // Sent in the setting mode, restarted, reconnected and read again.
    const auto log = m_printer->commandLog();
    EXPECT_EQ(seen(log, logFrom, {kModeIn, kApply, kModeOut}), (std::vector<int>{0, 0, 1, 2}));
    const auto out = std::find_if(log.begin() + static_cast<long>(logFrom), log.end(),
                                  [](const std::string& l) { return l.rfind(kModeOut, 0) == 0; });
    EXPECT_NE(
        std::find_if(out, log.end(), [](const std::string& l) { return l.rfind("GS ( y 01 00 02", 0) == 0; }),
        log.end());
    EXPECT_EQ(m_printer->restarts(), restarts + 1);
    EXPECT_EQ(m_printer->setting("Setting/Buzzer/Select"), std::optional<std::string>("2"));
    // Progress from 10 to 100, never back: the send from 30 to 40 (at 3, 5 and 8 tenths), the
    // restart wait up to 80, the reload after it.
    const std::vector<int> steps(m_pages[0]->steps, m_pages[0]->steps + m_pages[0]->stepCount);
    ASSERT_GE(steps.size(), 8u);
    EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + 7),
              (std::vector<int>{10, 30, 30, 33, 35, 38, 40}));
    EXPECT_EQ(steps.back(), 100);
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    EXPECT_NE(std::find(steps.begin(), steps.end(), 80), steps.end());
    EXPECT_FALSE(m_band->IsChanged());
    EXPECT_TRUE(plat::ui::messageBoxes().empty());
}

}   // namespace
