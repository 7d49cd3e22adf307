// The customer-display page in the real utility on the simulated printer and its display, on the
// offscreen presentation: the five rows of the display's switches as the printer holds them, and
// a batch save that takes a new brightness and line speed to the printer's switches, its settings
// tree and the display itself.
#include "pages/tests/PagesOnDevsim.h"

#include "pages/CustDisplayPage/KDView.h"

#include "outside/devsim/EngineDevices.h"

#include "platform/registry/Registry.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

using namespace kdpage;
namespace user = plat::ui::user;

pagestest::Presentation* g_presentation =
    pagestest::Presentation::add("custdisplayshots", "pages_CustDisplayPageOnDevsim");

class CustDisplayPageOnDevsim : public pagestest::PagesOnDevsim {
protected:
    void SetUp() override
    {
        PagesOnDevsim::SetUp();
        for (const char* f : {"CustDisplayPage.so", "SwitchBankEngine.so", "CustDisplayEngine.so"})
            ASSERT_TRUE(m_install->copyFromBin(f, 0755));
    }
    CKDView* choose(const std::string& what)
    {
        CWnd* view = selectPage(u"CustDisplayPage.dll");
        EXPECT_NE(view, nullptr) << what;
        if (!view) return nullptr;
        const std::string picture = g_presentation->latestFramePicture(what + ".png");
        EXPECT_FALSE(picture.empty()) << what;
        EXPECT_GT(pagestest::darkPixels(picture, 220, 90, 640, 260), 150) << what << " " << picture;
        return dynamic_cast<CKDView*>(view);
    }
    // The installed model file says the display has its own setup program.
    void withSetupProgramSupport(const std::string& command = "KDSetup")
    {
        const std::string path = m_install->program() + "/ModelInfo_RC-80T.json";
        std::stringstream text;
        text << std::ifstream(path).rdbuf();
        std::string json = text.str();
        const std::string from = "\"FW12\": { \"val\": \"0\" },";
        const size_t at = json.find(from);
        ASSERT_NE(at, std::string::npos);
        json.insert(at + from.size(), " \"KD\": { \"TALVO KD-Q64\": { \"RTCSupport\": { \"val\": \"" + command + "\" } } },");
        std::ofstream(path, std::ios::trunc) << json;
    }
    // The stand-in installed under the program files and registered as the display's program.
    void installSetupProgram()
    {
        const std::string folder = plat::joinPath(plat::knownFolder(plat::KnownFolder::ProgramFiles), "TALVO/KD Utility");
        std::filesystem::create_directories(folder);
        const std::string program = plat::joinPath(folder, "DisplaySetup");
        std::filesystem::copy_file(plat::joinPath(POS_BIN_DIR, "DisplaySetup"), program,
                                   std::filesystem::copy_options::overwrite_existing);
        ::chmod(program.c_str(), 0755);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\TALVO\\TALVO KD-Q64 Utility", u"AppPath",
                                     plat::toUtf16(program)),
                  ERROR_SUCCESS);
    }
    static std::string setupLog()
    {
        std::stringstream text;
        text << std::ifstream(plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData),
                                             "TALVO/DisplaySetup/DisplaySetup.log"))
                    .rdbuf();
        return text.str();
    }
    bool displayShowed(const std::string& line) const
    {
        for (const std::string& l : m_printer->commandLog())
            if (l.find("DISPLAY \"" + line) != std::string::npos) return true;
        return false;
    }
};

TEST_F(CustDisplayPageOnDevsim, FiveRowsFromTheSwitchesAndABatchSaveWritesSwitchTreeAndDisplay)
{
    m_printer->setMemorySwitch(9, 30);
    m_printer->setMemorySwitch(12, 2);
    ASSERT_NO_FATAL_FAILURE(start());
    const std::vector<std::u16string> pages = listedPages();
    EXPECT_NE(std::find(pages.begin(), pages.end(), u"Customer Display"), pages.end());
    // The display is idle: the read asked for its status once and went on.
    const std::vector<std::string> log = m_printer->commandLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "DLE EOT 12 02"), 1);

    CKDView* view = choose("custdisplay-rows");
    ASSERT_NE(view, nullptr);
    HWND list = ::GetDlgItem(view->m_hWnd, IDC_LIST);
    ASSERT_EQ(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 5);
    EXPECT_EQ(pagestest::listText(list, 0, 0), u"Backlight off time");
    EXPECT_EQ(pagestest::listText(list, 0, 1), u"30 s");
    EXPECT_EQ(pagestest::listText(list, 3, 1), u"40%");
    EXPECT_EQ(pagestest::listText(list, 4, 1), u"Shown");
    EXPECT_EQ(plat::win::windowText(::GetDlgItem(view->m_hWnd, IDC_STATUS)), u"TALVO KD-Q64");
    EXPECT_EQ(pagestest::chosenText(::GetDlgItem(view->m_hWnd, IDC_BAUD)), u"9600");

    // The person picks brightness 60% in the list and 19200 as the line speed.
    auto* brightness = dynamic_cast<CComboBoxListItem*>(view->Driver()->GetItems()[3]);
    ASSERT_NE(brightness, nullptr);
    ASSERT_TRUE(user::clickListItem(list, 3, 1));
    ASSERT_TRUE(brightness->IsWindowVisible());
    user::chooseItem(brightness->m_hWnd, 2);
    ::SetFocus(::GetDlgItem(view->m_hWnd, IDC_BAUD));
    plat::win::pumpUntilIdle();
    EXPECT_EQ(pagestest::listText(list, 3, 1), u"60%");
    EXPECT_TRUE(user::chooseItemText(::GetDlgItem(view->m_hWnd, IDC_BAUD), u"19200"));
    g_presentation->latestFramePicture("custdisplay-chosen.png");

    pressBatchSave();
    ASSERT_TRUE(pumpUntil([&] { return m_printer->memorySwitch(12) == 3; }));
    EXPECT_EQ(m_printer->memorySwitch(9), 30);
    ASSERT_TRUE(pumpUntil([&] { return m_printer->setting("Setting/KD/Brightness") == std::optional<std::string>("60"); }));
    EXPECT_EQ(m_printer->setting("Setting/KD/MSW12"), std::optional<std::string>("00000011"));
    EXPECT_EQ(m_printer->setting("Setting/KD/MSW9"), std::optional<std::string>("00011110"));
    EXPECT_EQ(m_printer->setting("Setting/KD/Baudrate"), std::optional<std::string>("19200"));
    // Code 33: the five records reached the display in its setting mode.
    for (int number : {9, 10, 11, 12, 14})
        EXPECT_EQ(devsim::customerDisplaySwitch(*m_printer, number).size(), 8u) << number;
    EXPECT_FALSE(devsim::customerDisplaySettingMode(*m_printer));
}

TEST_F(CustDisplayPageOnDevsim, SetupProgramRunsOnThePortWhileTheUtilityLeavesIt)
{
    ASSERT_NO_FATAL_FAILURE(withSetupProgramSupport());
    ASSERT_NO_FATAL_FAILURE(installSetupProgram());
    ASSERT_NO_FATAL_FAILURE(start());
    CKDView* view = choose("custdisplay-setup-button");
    ASSERT_NE(view, nullptr);
    HWND button = ::GetDlgItem(view->m_hWnd, IDC_UTILITY);
    EXPECT_TRUE(::IsWindowVisible(button));
    EXPECT_TRUE(::IsWindowEnabled(button));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(view->m_hWnd, IDC_LIST)));
    EXPECT_EQ(plat::win::windowText(button), u"TALVO KD-Q64 Utility");

    // The program opens the port for itself alone, which the port library refuses while the
    // utility holds it: its line on the display shows that the utility had let it go.
    ASSERT_TRUE(user::click(button));
    ASSERT_TRUE(pumpUntil([&] { return !view->UtilityRunning() && setupLog().find("shown") != std::string::npos; }));
    EXPECT_EQ(setupLog(), "argument -pNET,WVNPRT1\nshown\n");
    EXPECT_TRUE(displayShowed("SETUP NET"));
    EXPECT_TRUE(::IsWindowEnabled(button));
    // The utility has its port again: the display's switches read through it.
    EXPECT_EQ(view->CallFunction(pagefn::BatchStep51, 0), 1);
}

TEST_F(CustDisplayPageOnDevsim, APrinterWithoutTheDisplaysCommandKeepsTheButtonDisabled)
{
    ASSERT_NO_FATAL_FAILURE(withSetupProgramSupport("KDOther"));
    ASSERT_NO_FATAL_FAILURE(installSetupProgram());
    ASSERT_NO_FATAL_FAILURE(start());
    CKDView* view = choose("custdisplay-no-command");
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->ProgramPath().empty());
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(view->m_hWnd, IDC_UTILITY)));
    EXPECT_EQ(plat::win::windowText(::GetDlgItem(view->m_hWnd, IDC_UTILITY_INFO)),
              u"The printer cannot pass the settings to the TALVO KD-Q64. Update the printer's firmware to set "
              u"up the TALVO KD-Q64.");
}

TEST_F(CustDisplayPageOnDevsim, ADisplayNameWithABackslashFindsNoProgram)
{
    m_printer->setSetting("PrinterSpec/Device/CustomerDisplay", "TALVO\\KD-Q64");
    ASSERT_NO_FATAL_FAILURE(withSetupProgramSupport());
    ASSERT_NO_FATAL_FAILURE(installSetupProgram());
    ASSERT_NO_FATAL_FAILURE(start());
    CKDView* view = choose("custdisplay-refused-name");
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(view->m_hWnd, IDC_UTILITY)));
    EXPECT_TRUE(view->ProgramPath().empty());
    EXPECT_EQ(view->Driver(), nullptr);
    EXPECT_EQ(setupLog(), "");
}

}   // namespace
