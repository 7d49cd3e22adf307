// The buzzer page in the real utility on the simulated printer, on the offscreen presentation:
// chosen through the menu tree it shows the printer's buzzer settings (pictured); the optional
// buzzer with a pattern and a count reaches the printer's tree through the batch save, the
// internal buzzer on drawer pin 2 is written as the pin's setting and read back as the internal
// buzzer, and the test sounds the printer's buzzer. A model without JSON device information keeps
// the settings as customize values: only the values the page holds are written, and the page's
// command bytes are the same however often they are asked for.
#include "pages/tests/PagesOnDevsim.h"

#include "pages/BuzzerPage/BuzzerView.h"
#include "platform/testing/PlatformTesting.h"


namespace {

using namespace buzzerpage;

pagestest::Presentation* g_presentation = pagestest::Presentation::add("buzzershots", "pages_BuzzerPageOnDevsim");

class BuzzerPageOnDevsim : public pagestest::PagesOnDevsim {
protected:
    void SetUp() override
    {
        PagesOnDevsim::SetUp();
        ASSERT_TRUE(m_install->copyFromBin("BuzzerPage.so", 0755));
        ASSERT_TRUE(m_install->copyFromBin("SelfTestEngine.so", 0755));
    }
    // A model file of the build with one text replaced, in the installation.
    void changeModelFile(const char* file, const std::string& from, const std::string& to)
    {
        std::optional<std::string> read = plat::readFile(plat::joinPath(POS_BIN_DIR, file));
        ASSERT_TRUE(read);
        std::string text = *read;
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        ASSERT_TRUE(m_install->write(file, text));
    }
    CBuzzerView* open()
    {
        start();
        const std::vector<std::u16string> pages = listedPages();
        EXPECT_NE(std::find(pages.begin(), pages.end(), u"Buzzer"), pages.end());
        return dynamic_cast<CBuzzerView*>(selectPage(u"BuzzerPage.dll"));
    }
    static bool visible(HWND page, int id) { return ::IsWindowVisible(::GetDlgItem(page, id)) != FALSE; }
    static bool checked(HWND page, int id)
    {
        return ::SendMessageW(::GetDlgItem(page, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    bool settingIs(const char* key, const char* value)
    {
        return pumpUntil([&] { return m_printer->setting(key) == std::optional<std::string>(value); });
    }
};

TEST_F(BuzzerPageOnDevsim, TheOptionalBuzzersChoicesReachThePrinterAndItsTestSounds)
{
    CBuzzerView* view = open();
    ASSERT_NE(view, nullptr);
    HWND page = view->m_hWnd;
    namespace user = plat::ui::user;
    // No choice in the printer's tree, an internal buzzer present: the internal buzzer, with the
    // rows the model offers for it.
    EXPECT_TRUE(checked(page, IDC_INTERNAL_BUZZER));
    EXPECT_TRUE(visible(page, IDC_NO_BUZZER));
    EXPECT_TRUE(visible(page, IDC_ERROR_COUNT));
    EXPECT_FALSE(visible(page, IDC_ERROR_PATTERN));
    EXPECT_FALSE(visible(page, IDC_AUTO_CUT_LABEL));
    EXPECT_FALSE(visible(page, IDC_PLAY));

    ASSERT_TRUE(user::click(::GetDlgItem(page, IDC_OPTIONAL_BUZZER)));
    plat::win::pumpUntilIdle();
    EXPECT_EQ(view->RadioIndex(), 1);
    for (int id : {IDC_ERROR_PATTERN, IDC_AUTO_CUT_PATTERN, IDC_WAIT_COUNT, IDC_PLAY}) EXPECT_TRUE(visible(page, id)) << id;
    EXPECT_FALSE(visible(page, IDC_BATTERY_LABEL));
    // The pattern lists of pattern kind 2 begin with the default entry, once however often the
    // buzzer is chosen again.
    for (int id : {IDC_NO_BUZZER, IDC_OPTIONAL_BUZZER, IDC_INTERNAL_BUZZER, IDC_OPTIONAL_BUZZER}) {
        ASSERT_TRUE(user::click(::GetDlgItem(page, id)));
        plat::win::pumpUntilIdle();
    }
    HWND autoCut = ::GetDlgItem(page, IDC_AUTO_CUT_PATTERN);
    EXPECT_EQ(::SendMessageW(autoCut, CB_GETCOUNT, 0, 0), 6);
    EXPECT_EQ(::SendMessageW(::GetDlgItem(page, IDC_ERROR_PATTERN), CB_GETCOUNT, 0, 0), 6);
    ASSERT_TRUE(user::chooseItemText(::GetDlgItem(page, IDC_ERROR_PATTERN), u"Pattern A"));
    ASSERT_TRUE(user::chooseItemText(::GetDlgItem(page, IDC_ERROR_COUNT), u"Once"));
    EXPECT_FALSE(g_presentation->latestFramePicture("buzzer-optional.png").empty());

    pressBatchSave();
    EXPECT_TRUE(settingIs("Setting/Buzzer/Select", "Valid"));
    EXPECT_EQ(m_printer->setting("Setting/Buzzer/ErrorPattern"), std::optional<std::string>("PatternA"));
    EXPECT_EQ(m_printer->setting("Setting/Buzzer/ErrorCount"), std::optional<std::string>("OnlyOnce"));
    EXPECT_EQ(m_printer->setting("Setting/Buzzer/PaperEndPattern"), std::optional<std::string>("PatternC"));

    const unsigned before = m_printer->buzzerPulses();
    plat::ui::clearMessageBoxes();
    ASSERT_TRUE(user::chooseItemText(::GetDlgItem(page, IDC_TEST_PATTERN), u"Pattern C"));
    ASSERT_TRUE(user::click(::GetDlgItem(page, IDC_PLAY)));
    plat::win::pumpUntilIdle();
    // The test sound reaches the printer on its own connection: the test goes on once it sounded.
    EXPECT_TRUE(plat::testing::eventually([&] { return m_printer->buzzerPulses() > before; }));
    EXPECT_TRUE(plat::ui::messageBoxes().empty());
    EXPECT_EQ(view->CallFunction(pagefn::Activate, 0), pageresult::NoFunction);
}

TEST_F(BuzzerPageOnDevsim, TheInternalBuzzerOnDrawerPin2IsWrittenAsThePinsSetting)
{
    CBuzzerView* view = open();
    ASSERT_NE(view, nullptr);
    HWND page = view->m_hWnd;
    namespace user = plat::ui::user;
    ASSERT_TRUE(checked(page, IDC_INTERNAL_BUZZER));
    // The drawer rows' first lists carry the pins for the internal buzzer.
    ASSERT_TRUE(user::chooseItemText(::GetDlgItem(page, IDC_DRAWER1_COUNT), u"Once"));
    EXPECT_FALSE(g_presentation->latestFramePicture("buzzer-internal.png").empty());
    pressBatchSave();
    EXPECT_TRUE(settingIs("Setting/Buzzer/Drawer2Pin", "InternalBuzzer"));
    EXPECT_EQ(m_printer->setting("Setting/Buzzer/Select"), std::optional<std::string>("Invalid"));
    EXPECT_EQ(m_printer->setting("Setting/Buzzer/Drawer5Pin"), std::optional<std::string>("Drawer"));
    // Read again from the printer, the pin makes it the internal buzzer.
    ASSERT_EQ(view->ReadPrinterSettings(), 1);
    EXPECT_EQ(view->Current()[buzzer::Select], 2);
    EXPECT_EQ(view->Current()[buzzer::Pin2], 1);
}

TEST_F(BuzzerPageOnDevsim, ABuiltInBuzzerOffersOnlyItself)
{
    changeModelFile("ModelInfo_RC-80T.json", "\"InternalBuzzer\": {", "\"InternalBuzzer\": {\n      \"Built-in\": { \"val\": \"1\" },");
    CBuzzerView* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(visible(view->m_hWnd, IDC_NO_BUZZER));
    EXPECT_FALSE(visible(view->m_hWnd, IDC_OPTIONAL_BUZZER));
    EXPECT_TRUE(visible(view->m_hWnd, IDC_INTERNAL_BUZZER));
}

TEST_F(BuzzerPageOnDevsim, CustomizeValuesAreWrittenOnlyWhereThePageHoldsOne)
{
    changeModelFile("ModelInfo_RC-Series.json", "\"Support\": { \"val\": \"1\" },\n    \"CheckCommand\"",
                    "\"Support\": { \"val\": \"0\" },\n    \"CheckCommand\"");
    m_printer->setCustomizeValue(200, 7);
    CBuzzerView* view = open();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->IsJsonPrinter());
    HWND page = view->m_hWnd;
    namespace user = plat::ui::user;
    EXPECT_TRUE(checked(page, IDC_NO_BUZZER));
    EXPECT_FALSE(visible(page, IDC_INTERNAL_BUZZER)) << "known only from JSON device information";
    ASSERT_TRUE(user::click(::GetDlgItem(page, IDC_OPTIONAL_BUZZER)));
    plat::win::pumpUntilIdle();
    ASSERT_TRUE(user::chooseItemText(::GetDlgItem(page, IDC_ERROR_COUNT), u"Once"));
    ASSERT_TRUE(user::chooseItemText(::GetDlgItem(page, IDC_AUTO_CUT_PATTERN), u"Pattern E"));
    EXPECT_EQ(view->CallFunction(pagefn::SaveIfChanged, 0), 1);

    INT size = 0;
    ASSERT_EQ(view->CallFunction(pagefn::CommandSize, reinterpret_cast<INT_PTR>(&size)), 1);
    const std::vector<BYTE> first = view->Commands();
    ASSERT_EQ(view->CallFunction(pagefn::CommandSize, reinterpret_cast<INT_PTR>(&size)), 1);
    EXPECT_EQ(view->Commands(), first);
    EXPECT_EQ(static_cast<size_t>(size), first.size());
    std::vector<BYTE> copy(first.size());
    CommandBytesBuffer target{copy.data(), static_cast<DWORD>(copy.size())};
    EXPECT_EQ(view->CallFunction(pagefn::CommandCopy, reinterpret_cast<INT_PTR>(&target)), 1);
    EXPECT_EQ(copy, first);

    EXPECT_EQ(view->CallFunction(pagefn::BatchStep34, 0), 1);
    EXPECT_TRUE(pumpUntil([&] { return m_printer->customizeValue(121) == std::optional<std::uint32_t>(5); }));
    EXPECT_EQ(m_printer->customizeValue(119), std::optional<std::uint32_t>(1));
    EXPECT_EQ(m_printer->customizeValue(120), std::optional<std::uint32_t>(1));
    EXPECT_EQ(m_printer->customizeValue(200), std::optional<std::uint32_t>(7)) << "the battery row is not the model's";
    EXPECT_EQ(view->CallFunction(pagefn::BatchBuild, 1), pageresult::NoFunction);
}

}   // namespace
