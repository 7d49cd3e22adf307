// The spooler queues of the machine in run mode 100, on a cupsd of the test's own: the source
// PosUtility installs reads them through platform/spooler, and the selection lists only the queue
// whose driver passes the run mode's filter (the driver name of AppInfo.ini).
#include "utility/select/tests/SelectFixture.h"

#include "platform/base/Process.h"
#include "platform/gdi/Image.h"
#include "platform/spooler/CupsBackend.h"
#include "platform/testing/PrivateCupsd.h"
#include "platform/ui/UserInput.h"

#include <filesystem>

namespace {

using namespace seltest;
using namespace prtsel;

constexpr char kDriverOfRunMode[] = "TALVO RC-80T Receipt5";   // utility/data/AppInfo.ini

class SpoolerQueuesOnCups : public SelectFixture {
protected:
    void SetUp() override
    {
        if (const std::string missing = plat::testing::PrivateCupsd::missingTool(); !missing.empty())
            GTEST_SKIP() << missing << " is missing";
        SelectFixture::SetUp();
        m_cupsd.emplace(POS_BIN_DIR);
        ASSERT_TRUE(m_cupsd->waitUntilAnswering());
        // Two raw-job queues on the port monitor's port of the printer, one on another backend.
        ASSERT_TRUE(m_cupsd->addQueue("Receipt", "portmonitor:/WVNPRT1", kDriverOfRunMode));
        ASSERT_TRUE(m_cupsd->addQueue("Kitchen", "portmonitor:/WVNPRT1", "TALVO RC-58M Receipt5"));
        ASSERT_TRUE(m_cupsd->addQueue("Office", "ipp://127.0.0.1:8631/ipp/print", ""));
        m_installed.emplace(&m_spooler);
        setSpoolerQueueSource(&SpoolerQueuesOfSystem);
    }
    void TearDown() override
    {
        setSpoolerQueueSource(nullptr);
        m_installed.reset();
        SelectFixture::TearDown();
        m_cupsd.reset();
    }

    std::optional<plat::testing::PrivateCupsd> m_cupsd;
    plat::spooler::CupsBackend m_spooler;
    std::optional<plat::spooler::ScopedBackend> m_installed;
};

TEST_F(SpoolerQueuesOnCups, TheSourceReadsTheQueuesWithTheirDriverAndPort)
{
    struct Row {
        const char16_t* name;
        const char16_t* driver;
        const char16_t* port;   // only portmonitor:/ queues have one
    } rows[] = {
        /* 0 */ {u"Kitchen", u"TALVO RC-58M Receipt5", u"WVNPRT1"},
        /* 1 a raw queue: CUPS's name of its driver */ {u"Office", u"Local Raw Printer", u""},
        /* 2 */ {u"Receipt", u"TALVO RC-80T Receipt5", u"WVNPRT1"},
    };
    const std::vector<SpoolerQueue> queues = SpoolerQueuesOfSystem();
    for (const Row& r : rows) {
        SCOPED_TRACE(plat::toUtf8(r.name));
        auto it = std::find_if(queues.begin(), queues.end(),
                               [&](const SpoolerQueue& q) { return q.printerName == r.name; });
        ASSERT_NE(it, queues.end());
        EXPECT_EQ(it->driverName, r.driver);
        EXPECT_EQ(it->portName, r.port);
    }
}

TEST_F(SpoolerQueuesOnCups, RunModeHundredListsTheQueueOfItsDriver)
{
    m_commandLine.mode = runmode::Zrw5;
    CPrinterSelectDlg dialog;
    prepare(dialog);
    dialog.SetDriverFilter(plat::toUtf16(kDriverOfRunMode));
    std::vector<std::u16string> names, ports;
    plat::ui::setModalHandler([&](HWND hwnd) {
        for (int i = 0; i < dialog.m_lstPorts.GetItemCount(); ++i) {
            names.push_back(dialog.m_lstPorts.GetItemText(i, 0).GetString());
            ports.push_back(dialog.m_lstPorts.GetItemText(i, 2).GetString());
        }
        plat::ui::user::click(plat::ui::find::control(hwnd, IDCANCEL));
    });
    dialog.DoModal();
    EXPECT_EQ(names, std::vector<std::u16string>{u"Receipt"});
    EXPECT_EQ(ports, std::vector<std::u16string>{u"WVNPRT1"});
    ASSERT_NE(dialog.FindPortByName(u"WVNPRT1"), nullptr);
    char16_t chosen[MAX_PATH];
    ASSERT_TRUE(dialog.GetSelectedPrinterName(chosen));
    EXPECT_EQ(std::u16string(chosen), u"Receipt");
}

// PosUtility itself, as a person starts it in run mode 100 on the offscreen presentation: the
// picture of its selection dialog (its caption is the utility's name and version) is kept where
// people look for pictures.
TEST_F(SpoolerQueuesOnCups, PosUtilityShowsTheQueueInItsSelection)
{
    const char* keep = std::getenv("POSSUITE_SCREENSHOT_DIR");
    const std::string shots = keep ? std::string(keep) : m_base + "/shots";
    std::filesystem::create_directories(shots);
    const auto before = std::filesystem::file_time_type::clock::now();
    plat::ProcessOptions opts;
    opts.extraEnvironment = {"POSSUITE_ROOT=" + m_root, "QT_QPA_PLATFORM=offscreen", "POSSUITE_UI=offscreen",
                             "POSSUITE_SCREENSHOT_DIR=" + shots, "POSSUITE_QUIT_AFTER_SHOT=1",
                             "CUPS_SERVER=" + m_cupsd->socket()};
    std::string out;
    const auto code = plat::runProcess(std::string(POS_BIN_DIR) + "/PosUtility", {"/mZRW5"}, 60000, &out, opts);
    ASSERT_TRUE(code) << "PosUtility did not end\n" << out;
    std::string picture;
    for (const auto& e : std::filesystem::directory_iterator(shots))
        if (e.path().filename().string().rfind("RC-80T_Utility_Ver.", 0) == 0 && e.last_write_time() >= before)
            picture = e.path().string();
    ASSERT_FALSE(picture.empty()) << "no picture of the selection\n" << out;
    auto pic = plat::gdi::loadPng(picture);
    ASSERT_TRUE(pic);
    EXPECT_GT(pic->width, 300);
}

}   // namespace
