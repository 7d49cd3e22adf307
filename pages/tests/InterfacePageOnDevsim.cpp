// The interface page in the real utility on the simulated printer, on the offscreen presentation:
// chosen through the menu tree it shows a tab per interface of the printer (the connected network
// port's first) and the interface-wide combos with the printer's values, as the picture of the
// main frame shows; the printer class, another interface selection and tethering switched on go
// out with the batch save and reach the printer's settings tree as its words. Set with another
// interface selection asks first: Yes writes it, waits for the printer's restart and reads back;
// No writes nothing; a printer that does not answer after its restart closes the utility. On an
// RC-58M through a Bluetooth port: the Bluetooth tab, the JSON kind's words in the batch save, and
// the engine kind's write after the security question, which closes the utility.
#include "pages/tests/PagesOnDevsim.h"

#include "pages/InterfacePage/ConfigBluetooth.h"
#include "pages/InterfacePage/InterfaceView.h"
#include "pages/InterfacePage/PortPanes.h"

#include "platform/base/Path.h"
#include "platform/ui/UserInput.h"

using namespace interfacepage;

namespace {

pagestest::Presentation* g_presentation =
    pagestest::Presentation::add("interfacepageshots", "pages_InterfacePageOnDevsim");

class InterfacePageOnDevsim : public pagestest::PagesOnDevsim {
protected:
    void SetUp() override
    {
        PagesOnDevsim::SetUp();
        ASSERT_TRUE(m_install->copyFromBin("InterfacePage.so", 0755));
        ASSERT_TRUE(m_install->copyFromBin("IfSettingEngine.so", 0755));
    }
    // The page chosen, its interface selection set to the words of a person's choice.
    CInterfaceView* pageWithSelection(const std::u16string& choice)
    {
        auto* iv = dynamic_cast<CInterfaceView*>(selectPage(u"InterfacePage.dll"));
        if (!iv) return nullptr;
        EXPECT_EQ(iv->HasChanges(), 0);
        EXPECT_TRUE(plat::ui::user::chooseItemText(::GetDlgItem(iv->m_hWnd, IDC_SELECT), choice));
        plat::win::pumpUntilIdle();
        return iv;
    }
    // Set, as its button sends it (the template keeps the button hidden), the questions answered by
    // `answer`; the boxes it raised.
    std::vector<plat::ui::MessageBoxRecord> pressSet(CInterfaceView& view, int answer)
    {
        std::vector<plat::ui::MessageBoxRecord> boxes;
        plat::ui::answerMessageBoxesBy([&](const plat::ui::MessageBoxRecord& box) {
            boxes.push_back(box);
            boxes.back().answer =
                (box.type & MB_TYPEMASK) == MB_YESNO ? answer : plat::ui::defaultAnswer(box.type);
            return boxes.back().answer;
        });
        HWND set = ::GetDlgItem(view.m_hWnd, IDC_SET);
        EXPECT_TRUE(::IsWindowEnabled(set));
        ::SendMessageW(view.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_SET, BN_CLICKED),
                       reinterpret_cast<LPARAM>(set));
        plat::win::pumpUntilIdle();
        plat::ui::answerMessageBoxesByDefault();
        return boxes;
    }
    static constexpr char16_t kSelectionQuestion[] =
        u"Changing the interface selection can disable the interface this utility uses.";
    static std::u16string tabText(HWND tab, int index)
    {
        char16_t buffer[64] = {};
        TCITEMW it{};
        it.mask = TCIF_TEXT;
        it.pszText = buffer;
        it.cchTextMax = 64;
        ::SendMessageW(tab, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&it));
        return buffer;
    }
};

TEST_F(InterfacePageOnDevsim, ShowsThePrintersInterfacesAndTheBatchSaveSendsTheirWords)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const std::vector<std::u16string> pages = listedPages();
    EXPECT_NE(std::find(pages.begin(), pages.end(), u"Interface"), pages.end());

    CWnd* view = selectPage(u"InterfacePage.dll");
    ASSERT_NE(view, nullptr);
    const HWND page = view->m_hWnd;
    EXPECT_TRUE(::IsWindowVisible(page));
    auto* iv = dynamic_cast<CInterfaceView*>(view);
    ASSERT_NE(iv, nullptr);

    // The tabs of the printer's interfaces, the connected network port's chosen.
    HWND tab = ::GetDlgItem(page, IDC_TAB);
    std::vector<std::u16string> tabs;
    for (int i = 0; i < static_cast<int>(::SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0)); ++i)
        tabs.push_back(tabText(tab, i));
    EXPECT_NE(std::find(tabs.begin(), tabs.end(), u"USB"), tabs.end());
    EXPECT_NE(std::find(tabs.begin(), tabs.end(), u"Network"), tabs.end());
    const int selected = static_cast<int>(::SendMessageW(tab, TCM_GETCURSEL, 0, 0));
    ASSERT_GE(selected, 0);
    EXPECT_EQ(tabText(tab, selected), u"Network");

    // The interface-wide settings as the printer holds them.
    auto chosen = [&](int id) { return pagestest::chosenText(::GetDlgItem(page, id)); };
    EXPECT_EQ(chosen(IDC_MAIN), u"USB");
    EXPECT_EQ(chosen(IDC_WAIT), u"5sec");
    EXPECT_EQ(chosen(IDC_SELECT), u"Automatic selection");
    EXPECT_EQ(chosen(IDC_TETHERING), u"Disable");
    for (int id : {IDC_MAIN, IDC_WAIT, IDC_SELECT, IDC_TETHERING})
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(page, id))) << id;

    const std::string picture = g_presentation->latestFramePicture("interface-page.png");
    ASSERT_FALSE(picture.empty());
    EXPECT_GT(pagestest::darkPixels(picture, 220, 90, 640, 460), 600) << picture;

    // The USB tab: printer class; another selection and tethering on; then the batch save.
    int usb = -1;
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i] == u"USB") usb = static_cast<int>(i);
    ASSERT_GE(usb, 0);
    EXPECT_TRUE(plat::ui::user::selectTab(tab, usb));
    plat::win::pumpUntilIdle();
    HWND usbPane = nullptr;
    for (IConfigPort* pane : iv->Panes())
        if (pane->GetInterfaceType() == iftype::Usb) usbPane = dynamic_cast<CWnd*>(pane)->m_hWnd;
    ASSERT_NE(usbPane, nullptr);
    EXPECT_TRUE(::IsWindowVisible(usbPane));
    g_presentation->latestFramePicture("interface-page-usb.png");
    EXPECT_TRUE(plat::ui::user::click(::GetDlgItem(usbPane, usbpane::IDC_PRINTER_CLASS)));
    EXPECT_TRUE(plat::ui::user::chooseItemText(::GetDlgItem(page, IDC_SELECT), u"All interfaces"));
    EXPECT_TRUE(plat::ui::user::chooseItemText(::GetDlgItem(page, IDC_TETHERING), u"Enable"));
    plat::win::pumpUntilIdle();

    pressBatchSave();
    ASSERT_TRUE(
        pumpUntil([&] { return m_printer->setting("Setting/Interface/InterfaceSelect") == "AllInterface"; }));
    EXPECT_EQ(m_printer->setting("Setting/Interface/USB2LAN/Active"), std::optional<std::string>("ON"));
    EXPECT_EQ(m_printer->setting("Setting/Interface/USB/Class"), std::optional<std::string>("Printer"));
    EXPECT_EQ(m_printer->setting("Setting/Interface/MainInterfaceSelect"), std::optional<std::string>("USB"));
}

TEST_F(InterfacePageOnDevsim, SetWithAnotherSelectionAnsweredYesWritesWaitsForTheRestartAndReadsBack)
{
    ASSERT_NO_FATAL_FAILURE(start());
    CInterfaceView* view = pageWithSelection(u"All interfaces");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->HasChanges(), 1);
    const unsigned restarts = m_printer->restarts();

    const std::vector<plat::ui::MessageBoxRecord> boxes = pressSet(*view, IDYES);

    ASSERT_EQ(boxes.size(), 1u) << plat::toUtf8(boxes.back().text);
    EXPECT_EQ(boxes[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    EXPECT_NE(boxes[0].text.find(kSelectionQuestion), std::u16string::npos);
    EXPECT_EQ(m_printer->customizeValue(10), std::optional<std::uint32_t>(65));
    EXPECT_EQ(m_printer->setting("Setting/Interface/InterfaceSelect"),
              std::optional<std::string>("AllInterface"));
    EXPECT_GT(m_printer->restarts(), restarts);
    // Read again after the restart: the printer's value shown, nothing left to set.
    EXPECT_EQ(pagestest::chosenText(::GetDlgItem(view->m_hWnd, IDC_SELECT)), u"All interfaces");
    EXPECT_EQ(view->HasChanges(), 0);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(view->m_hWnd, IDC_SET)));
    EXPECT_TRUE(m_frameHost->HasMainFrame());
}

TEST_F(InterfacePageOnDevsim, SetWithAnotherSelectionAnsweredNoWritesNothing)
{
    ASSERT_NO_FATAL_FAILURE(start());
    CInterfaceView* view = pageWithSelection(u"All interfaces");
    ASSERT_NE(view, nullptr);
    const unsigned restarts = m_printer->restarts();

    EXPECT_EQ(pressSet(*view, IDNO).size(), 1u);

    EXPECT_EQ(m_printer->customizeValue(10), std::optional<std::uint32_t>(32));
    EXPECT_EQ(m_printer->setting("Setting/Interface/InterfaceSelect"),
              std::optional<std::string>("AutoSelect"));
    EXPECT_EQ(m_printer->restarts(), restarts);
    EXPECT_EQ(pagestest::chosenText(::GetDlgItem(view->m_hWnd, IDC_SELECT)), u"All interfaces");
    EXPECT_EQ(view->HasChanges(), 1);
}

// The printer comes back from the restart deaf through the network port the utility uses, as
// when the new selection switched that interface off: every communication test fails, the values
// count as written, the utility names itself in its last message and closes.
TEST_F(InterfacePageOnDevsim, SetWithAnotherSelectionAndThePrinterAwayPastTheTestsClosesTheUtility)
{
    ASSERT_NO_FATAL_FAILURE(start());
    CInterfaceView* view = pageWithSelection(u"All interfaces");
    ASSERT_NE(view, nullptr);
    m_printer->setDeafAfterRestart(true);
    const unsigned restarts = m_printer->restarts();

    std::vector<plat::ui::MessageBoxRecord> boxes;
    int changesAtLastBox = -1;
    plat::ui::answerMessageBoxesBy([&](const plat::ui::MessageBoxRecord& box) {
        boxes.push_back(box);
        if ((box.type & MB_TYPEMASK) == MB_YESNO) return boxes.back().answer = IDYES;
        changesAtLastBox = view->HasChanges();
        return boxes.back().answer = plat::ui::defaultAnswer(box.type);
    });
    HWND set = ::GetDlgItem(view->m_hWnd, IDC_SET);
    ::SendMessageW(view->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_SET, BN_CLICKED), reinterpret_cast<LPARAM>(set));
    plat::win::pumpUntilIdle();
    plat::ui::answerMessageBoxesByDefault();

    ASSERT_EQ(boxes.size(), 2u) << plat::toUtf8(boxes.back().text);
    EXPECT_NE(boxes[0].text.find(kSelectionQuestion), std::u16string::npos);
    EXPECT_EQ(boxes[1].text,
              u"The printer did not answer through the interface used so far.\r\n"
              u"Connect the printer through an enabled interface and start RC-80T Utility again.\r\n");
    EXPECT_EQ(changesAtLastBox, 0) << "the values count as written";
    EXPECT_GT(m_printer->restarts(), restarts);
    EXPECT_EQ(m_printer->customizeValue(10), std::optional<std::uint32_t>(65));
    EXPECT_TRUE(pumpUntil([&] { return !m_frameHost->HasMainFrame() || !::IsWindow(m_frame->m_hWnd); }));
}

}   // namespace

namespace {

// The same on a simulated RC-58M reached through a Bluetooth port: the Bluetooth tab, the
// security question before a write through the connection it may end, and the JSON kind's words.
class InterfacePageOnBluetooth : public InterfacePageOnDevsim {
protected:
    InterfacePageOnBluetooth()
    {
        m_model = "RC58M";
        m_portKind = "BT";
    }
    // The model file of the installation keeping the Bluetooth settings as JSON device information.
    void makeJsonKindModel()
    {
        const std::string path = plat::joinPath(m_install->program(), "ModelInfo_RC-58M.json");
        auto text = plat::readFile(path);
        ASSERT_TRUE(text);
        const std::string engineKind = "\"Bluetooth\": { \"Support\": { \"val\": \"1\" }";
        const size_t at = text->find(engineKind);
        ASSERT_NE(at, std::string::npos);
        text->replace(at, engineKind.size(), "\"Bluetooth\": { \"Support\": { \"val\": \"2\" }");
        ASSERT_TRUE(suitetest::writeText(path, *text));
    }
    // The page chosen and its Bluetooth tab shown; the pane's window.
    HWND bluetoothTab(CInterfaceView*& view)
    {
        view = dynamic_cast<CInterfaceView*>(selectPage(u"InterfacePage.dll"));
        if (!view) return nullptr;
        HWND tab = ::GetDlgItem(view->m_hWnd, IDC_TAB);
        const int count = static_cast<int>(::SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i)
            if (tabText(tab, i) == u"Bluetooth") {
                // The connected Bluetooth port's tab is the one chosen.
                EXPECT_EQ(static_cast<int>(::SendMessageW(tab, TCM_GETCURSEL, 0, 0)), i);
                EXPECT_TRUE(plat::ui::user::selectTab(tab, i));
            }
        plat::win::pumpUntilIdle();
        for (IConfigPort* pane : view->Panes())
            if (pane->GetInterfaceType() == iftype::Bt) return dynamic_cast<CWnd*>(pane)->m_hWnd;
        return nullptr;
    }
    static std::u16string controlText(HWND pane, int id)
    {
        char16_t buffer[128] = {};
        ::GetWindowTextW(::GetDlgItem(pane, id), buffer, 128);
        return buffer;
    }
    std::string btKey(const char* name) const
    {
        return m_printer->setting(std::string("Setting/Interface/Bluetooth/") + name).value_or("(none)");
    }
};

TEST_F(InterfacePageOnBluetooth, JsonKindShowsTheTabAndTheBatchSaveSendsTheLevelWords)
{
    ASSERT_NO_FATAL_FAILURE(makeJsonKindModel());
    ASSERT_NO_FATAL_FAILURE(start());
    CInterfaceView* view = nullptr;
    HWND pane = bluetoothTab(view);
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(::IsWindowVisible(pane));
    // The pane lies on the tab, above the page's other controls.
    RECT paneRect{}, tabRect{};
    ::GetWindowRect(pane, &paneRect);
    ::GetWindowRect(::GetDlgItem(view->m_hWnd, IDC_TAB), &tabRect);
    EXPECT_LE(paneRect.bottom, tabRect.bottom);
    EXPECT_LE(paneRect.right, tabRect.right + 4);
    EXPECT_EQ(controlText(pane, IDC_BT_ADDRESS), u"0011622A3B5C");
    EXPECT_EQ(controlText(pane, IDC_BT_NAME), u"RC-58M_3B5C");
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(pane, IDC_BT_PASSKEY))) << "the JSON kind has no passkey";
    EXPECT_EQ(pagestest::chosenText(::GetDlgItem(pane, IDC_BT_SECURITY)), u"Middle");
    EXPECT_EQ(pagestest::chosenText(::GetDlgItem(pane, IDC_BT_LOW_POWER)), u"Level 2 (answers sooner)");
    const std::string picture = g_presentation->latestFramePicture("interface-page-bluetooth.png");
    ASSERT_FALSE(picture.empty());
    EXPECT_GT(pagestest::darkPixels(picture, 220, 90, 640, 460), 600) << picture;

    EXPECT_TRUE(plat::ui::user::chooseItemText(::GetDlgItem(pane, IDC_BT_SECURITY), u"Low"));
    EXPECT_TRUE(plat::ui::user::chooseItemText(::GetDlgItem(pane, IDC_BT_LOW_POWER),
                                               u"Level 1 (saves more power)"));
    plat::win::pumpUntilIdle();
    const std::vector<plat::ui::MessageBoxRecord> boxes = pressBatchSave();
    for (const auto& box : boxes)
        EXPECT_EQ(box.text.find(u"Bluetooth security"), std::u16string::npos) << "Middle to Low asks nothing";
    ASSERT_TRUE(pumpUntil([&] { return btKey("SecurityLevel") == "Low"; })) << btKey("SecurityLevel");
    EXPECT_EQ(btKey("SniffLevel"), "Level1");
    EXPECT_EQ(btKey("Passkey"), "1234");
}

TEST_F(InterfacePageOnBluetooth, SetWithTheSecurityQuestionConfirmedWritesAndClosesTheUtility)
{
    ASSERT_NO_FATAL_FAILURE(start());
    CInterfaceView* view = nullptr;
    HWND pane = bluetoothTab(view);
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(pane, IDC_BT_PASSKEY))) << "the engine kind has a passkey";
    EXPECT_EQ(controlText(pane, IDC_BT_ADDRESS), u"00:11:62:2A:3B:5C");
    g_presentation->latestFramePicture("interface-page-bluetooth-engine.png");
    EXPECT_TRUE(plat::ui::user::chooseItemText(::GetDlgItem(pane, IDC_BT_SECURITY), u"High"));
    plat::win::pumpUntilIdle();

    const std::vector<plat::ui::MessageBoxRecord> boxes = pressSet(*view, IDYES);

    ASSERT_EQ(boxes.size(), 2u) << plat::toUtf8(boxes.back().text);
    EXPECT_EQ(boxes[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    EXPECT_NE(boxes[0].text.find(u"Changing the Bluetooth security can end the connection"), std::u16string::npos)
        << plat::toUtf8(boxes[0].text);
    EXPECT_EQ(boxes[1].text,
              u"The settings were written.\nThe connection to RC-80T was closed to apply the settings.\r\n"
              u"Connect RC-80T again and start the utility once more.");
    EXPECT_EQ(btKey("SecurityLevel"), "High");
    EXPECT_EQ(btKey("Passkey"), "1234") << "nothing typed: the printer keeps its passkey";
    // The utility closes once the message was read.
    EXPECT_TRUE(pumpUntil([&] { return !m_frameHost->HasMainFrame() || !::IsWindow(m_frame->m_hWnd); }));
}

}   // namespace
