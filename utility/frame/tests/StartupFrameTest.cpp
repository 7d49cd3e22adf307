// The utility's start-up with the real main frame: run mode 7 reaches the frame with its panes and
// pages, and closing it runs the close protocol before the shutdown.
#include "utility/app/QVUtilHost.h"
#include "utility/frame/ExpandMenuView.h"
#include "utility/frame/FrameHost.h"
#include "utility/frame/MainFrame.h"
#include "utility/frame/tests/SamplePage.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/ui/Afx.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Runs the host from start-up to shutdown on a small installation written from scratch for each
// test. SetUp lays out the program folder: model files, one page module, and the ini, language and
// menu files that the host reads. The test then hands a real frame host to CQVUtilHost, attaches
// the two to each other, starts with a certificate file argument and looks at the window, menu and
// panes. Closing the window must remove the frame before Shutdown is called.
class StartupFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_install.emplace("frametest");
        m_base = m_install->base();
        m_program = m_install->program();
        std::filesystem::create_directories(m_program + "/LANG");
        const std::string bin = POS_BIN_DIR;
        for (const char* f : {"ModelInfo_RC-80.json", "ModelInfo_RC-Series.json"})
            std::filesystem::copy_file(bin + "/" + f, m_program + "/" + f);
        std::filesystem::copy_file(bin + "/tests/framepages/SamplePageBatch.so",
                                   m_program + "/SamplePageBatch.so");
        std::ofstream(m_program + "/AppInfo.ini")
            << "[common]\r\nUtilityName=PosUtility\r\nModelName=RC-80\r\n"
               "UtilityVersion=2.10\r\n";
        std::ofstream(m_program + "/SETTING.INI") << "[LANGUAGE]\r\nLANGID=0409\r\n";
        std::ofstream(m_program + "/LANG/0409.DAT") << "[QV_UTILITY_APP_MSG]\r\nMSG_0=x\r\n[MENU_ITEM_STR]"
                                                       "\r\nSTR_1=General Settings\r\nSTR_2=Sample\r\n";
        // Item 2 hangs below item 1 and names the page module copied above. Its shown name comes
        // from STR_2 in the language file, so the test expects "Sample" and not MENU_ITEM_2.
        std::ofstream(m_program + "/MENUITEM_SAVEFILE_CERT.DAT")
            << "[MENUITEM_0]\r\nITEMID=1\r\nSELECTING=0\r\nSTRING=MENU_ITEM_1\r\n"
               "[MENUITEM_1]\r\nITEMID=2\r\nSELECTING=1\r\nPARENTITEMID=1\r\nUSE_DLL_NAME=SamplePageBatch."
               "dll\r\n"
               "STRING=MENU_ITEM_2\r\n";
        InitCommonControls();
        // The close protocol asks a question, so an answer has to be arranged before the test
        // starts.
        plat::ui::answerMessageBoxesByDefault();
        plat::ui::clearMessageBoxes();
    }
    void TearDown() override
    {
        plat::ui::clearMessageBoxes();
        m_install.reset();
    }
    std::optional<suitetest::Installation> m_install;
    std::string m_base, m_program;
};

TEST_F(StartupFrameTest, RunModeSevenShowsTheFrameAndClosesIt)
{
    HostParts parts;
    parts.programFolder = m_program;
    parts.isAdministrator = [] { return true; };
    parts.mainFrame = std::make_unique<CMainFrameHost>();
    auto host = std::make_unique<CQVUtilHost>(std::move(parts));
    // The parts were moved into the host, so the frame host is fetched back from it. The cast
    // holds because the test itself put a CMainFrameHost there.
    auto* frameHost = static_cast<CMainFrameHost*>(host->MainFrame());
    // Attach needs the finished host, so it can come only after construction, and it must come
    // before Startup creates the frame.
    frameHost->Attach(host.get(), &host->Info(), [h = host.get()] { return h->ConnectionResult(); });

    ASSERT_TRUE(host->Startup({u"/mFCERTa.dat"}));
    ASSERT_TRUE(frameHost->HasMainFrame());
    CMainFrame* frame = frameHost->Frame();
    EXPECT_TRUE(frame->IsWindowVisible());
    // The title is made of UtilityName and UtilityVersion from the AppInfo.ini written in SetUp.
    EXPECT_EQ(plat::win::windowText(frame->m_hWnd), u"PosUtility Ver.2.10");
    ASSERT_NE(frame->MenuTree(), nullptr);
    ASSERT_EQ(frame->MenuTree()->ShownItems().size(), 2u);
    EXPECT_EQ(frame->MenuTree()->ShownItems()[1]->GetName(), u"Sample");
    EXPECT_TRUE(frame->MenuTree()->ShownItems()[1]->IsBound());
    EXPECT_NE(frame->StatusPane(), nullptr);
    EXPECT_NE(frame->BatchSaveView(), nullptr);
    // The page registered its block in the host's store.
    EXPECT_NE(host->Info().pPluginDataMgr->Find(0x10004), -1);

    // Closing in run mode 7 asks whether to save the settings file (the default answer), then goes.
    const HWND hwnd = frame->m_hWnd;
    // The handle was copied first because the frame is gone after this call and its pointer must
    // not be used again.
    plat::ui::user::closeWindow(hwnd);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(frameHost->HasMainFrame());
    // The list was emptied in SetUp, so one box in all also shows that start-up raised none.
    EXPECT_EQ(plat::ui::messageBoxes().size(), 1u);
    host->Shutdown();
}

}   // namespace
