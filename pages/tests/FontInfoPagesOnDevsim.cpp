// The font and printer-information pages in the real utility on the simulated printer, on the
// offscreen presentation: the font page shows the printer's code table and character set and
// sends the person's choices by the batch save (as JSON values, or as customize values on a model
// that keeps no device information) and prints the character tables; the printer-information page
// shows the printer-information block and opens the maintenance counters, whose resets reach the
// printer after Yes only.
#include "pages/tests/PagesOnDevsim.h"

#include "pages/FontPage/FontView.h"
#include "pages/PrinterInfoPage/PrinterInfoTexts.h"
#include "pages/PrinterInfoPage/PrinterInfoView.h"

#include "outside/devsim/SettingsExchange.h"
#include "utility/include/SharedAppInfo.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

using namespace fontpage;
using namespace printerinfopage;
namespace user = plat::ui::user;
namespace find = plat::ui::find;

pagestest::Presentation* g_presentation =
    pagestest::Presentation::add("fontinfopagesshots", "pages_FontInfoPagesOnDevsim");

class FontInfoPagesOnDevsim : public pagestest::PagesOnDevsim {
protected:
    void SetUp() override
    {
        PagesOnDevsim::SetUp();
        for (const char* f : {"FontPage.so", "PrinterInfoPage.so", "SelfTestEngine.so"})
            ASSERT_TRUE(m_install->copyFromBin(f, 0755));
    }
    // The page chosen and pictured in the page pane; its window.
    HWND choose(const std::u16string& dll, const std::string& what)
    {
        CWnd* view = selectPage(dll);
        EXPECT_NE(view, nullptr) << what;
        if (!view) return nullptr;
        const std::string picture = g_presentation->latestFramePicture(what + ".png");
        EXPECT_FALSE(picture.empty()) << what;
        EXPECT_GT(pagestest::darkPixels(picture, 220, 90, 640, 260), 150) << what << " " << picture;
        return view->m_hWnd;
    }
    // The font page's host entry, as the host calls it.
    int callFontPage(int code, INT_PTR data)
    {
        for (const auto& item : m_frame->MenuTree()->ShownItems())
            if (item->GetDllName() == u"FontPage.dll" && item->m_proc.m_pCallFunction)
                return item->m_proc.m_pCallFunction(code, data);
        ADD_FAILURE() << "the font page is not listed";
        return 0;
    }
    // The installed model database without device information: the pages use customize values.
    void withoutDeviceInformation()
    {
        const std::string path = m_install->program() + "/ModelInfo_RC-Series.json";
        std::stringstream text;
        text << std::ifstream(path).rdbuf();
        std::string json = text.str();
        const std::string from = "\"Support\": { \"val\": \"1\" },\n    \"CheckCommand\"";
        const size_t at = json.find(from);
        ASSERT_NE(at, std::string::npos);
        json.replace(at, from.size(), "\"CheckCommand\"");
        std::ofstream(path, std::ios::trunc) << json;
    }
    static std::u16string text(HWND window, int id)
    {
        return plat::win::windowText(find::control(window, id));
    }
    static DWORD chosenData(HWND page, int id)
    {
        HWND combo = ::GetDlgItem(page, id);
        const LRESULT at = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
        return at < 0 ? 0xFFFFFFFF : static_cast<DWORD>(::SendMessageW(combo, CB_GETITEMDATA, at, 0));
    }
    static void chooseData(HWND page, int id, DWORD data)
    {
        HWND combo = ::GetDlgItem(page, id);
        const LRESULT n = ::SendMessageW(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i)
            if (static_cast<DWORD>(::SendMessageW(combo, CB_GETITEMDATA, i, 0)) == data) {
                char16_t item[128] = {};
                ::SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
                EXPECT_TRUE(user::chooseItemText(combo, item));
                return;
            }
        ADD_FAILURE() << "no item " << data << " in " << id;
    }
};

TEST_F(FontInfoPagesOnDevsim, FontChoicesReachThePrinterByTheBatchSaveAndTheTablesPrint)
{
    m_printer->setSetting("Setting/Font/DefaultCodetable", "Page254");
    m_printer->setSetting("Setting/Font/DefaultInternationalCharacter", "Japan");
    ASSERT_NO_FATAL_FAILURE(start());
    const std::vector<std::u16string> pages = listedPages();
    for (const char16_t* name : {u"Printer Information", u"Font"})
        EXPECT_NE(std::find(pages.begin(), pages.end(), name), pages.end()) << plat::toUtf8(name);

    HWND page = choose(u"FontPage.dll", "font");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(chosenData(page, IDC_CODEPAGE), 254u);
    EXPECT_EQ(chosenData(page, IDC_CHARSET), 8u);
    chooseData(page, IDC_CODEPAGE, 16);
    chooseData(page, IDC_CHARSET, 67);
    g_presentation->latestFramePicture("font-chosen.png");
    pressBatchSave();
    ASSERT_TRUE(pumpUntil([&] { return m_printer->setting("Setting/Font/DefaultCodetable") == "Page16"; }));
    EXPECT_EQ(m_printer->setting("Setting/Font/DefaultInternationalCharacter"),
              std::optional<std::string>("India(Bengali)"));

    const size_t printed = m_printer->pages().size();
    plat::ui::clearMessageBoxes();
    ASSERT_TRUE(user::click(::GetDlgItem(page, IDC_TEST_PRINT)));
    ASSERT_TRUE(pumpUntil([&] { return m_printer->pages().size() > printed; }));
    EXPECT_TRUE(plat::ui::messageBoxes().empty()) << "the test print reported a failure";
}

TEST_F(FontInfoPagesOnDevsim, WithoutDeviceInformationTheValuesAreCustomizeValues)
{
    m_printer->setCustomizeValue(8, 16);
    m_printer->setCustomizeValue(9, 67);
    ASSERT_NO_FATAL_FAILURE(withoutDeviceInformation());
    ASSERT_NO_FATAL_FAILURE(start());
    HWND page = choose(u"FontPage.dll", "font-customize");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(chosenData(page, IDC_CODEPAGE), 16u);
    EXPECT_EQ(chosenData(page, IDC_CHARSET), 67u);
    // The settings list: the labels and the shown choices; too few entries are refused.
    int count = 0;
    EXPECT_EQ(callFontPage(pagefn::ListCount, reinterpret_cast<INT_PTR>(&count)), 1);
    EXPECT_EQ(count, 2);
    std::vector<BYTE> entries(2 * kListEntrySize, 0xCC);
    ItemTextsRequest list{};
    list.entries = entries.data();
    list.count = 1;
    EXPECT_EQ(callFontPage(pagefn::ListLines, reinterpret_cast<INT_PTR>(&list)), -5000);
    list.count = 2;
    ASSERT_EQ(callFontPage(pagefn::ListLines, reinterpret_cast<INT_PTR>(&list)), 1);
    auto entryText = [&](size_t at) {
        return std::u16string(reinterpret_cast<const char16_t*>(&entries[at]));
    };
    EXPECT_EQ(entryText(0), u"Code-page:");
    EXPECT_EQ(entryText(kListValueOffset), u"Page 16 - CP1252 (Latin 1)");
    EXPECT_EQ(entryText(kListEntrySize), u"International character set:");
    EXPECT_EQ(entryText(kListEntrySize + kListValueOffset), u"India (Bengali)");
    EXPECT_EQ(callFontPage(pagefn::Backup, 0), pageresult::NoFunction);
    EXPECT_EQ(callFontPage(pagefn::BatchBuild, 1), pageresult::NoFunction);

    // The two values go out in one customize-value command.
    chooseData(page, IDC_CODEPAGE, 2);
    chooseData(page, IDC_CHARSET, 8);
    EXPECT_EQ(callFontPage(pagefn::SaveIfChanged, 0), 1);
    ASSERT_EQ(callFontPage(pagefn::BatchStep34, 0), 1);
    const std::string both = "GS ( E 07 00 05 08 02 00 09 08 00";
    ASSERT_TRUE(pumpUntil([&] {
        const auto log = m_printer->commandLog();
        return std::find(log.begin(), log.end(), both) != log.end();
    }));
    const auto log = m_printer->commandLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), both), 1);
    EXPECT_EQ(m_printer->customizeValue(8), std::optional<std::uint32_t>(2));
    EXPECT_EQ(m_printer->customizeValue(9), std::optional<std::uint32_t>(8));

    // The batch bytes: a copy one byte short is refused and keeps them.
    int size = 0;
    ASSERT_EQ(callFontPage(pagefn::CommandSize, reinterpret_cast<INT_PTR>(&size)), 1);
    ASSERT_GT(size, 0);
    std::vector<BYTE> bytes(static_cast<size_t>(size));
    CommandCopyRequest copy{bytes.data(), static_cast<DWORD>(size - 1)};
    EXPECT_EQ(callFontPage(pagefn::CommandCopy, reinterpret_cast<INT_PTR>(&copy)), -5001);
    copy.capacity = static_cast<DWORD>(size);
    EXPECT_EQ(callFontPage(pagefn::CommandCopy, reinterpret_cast<INT_PTR>(&copy)), 1);
    EXPECT_EQ(callFontPage(pagefn::CommandCopy, reinterpret_cast<INT_PTR>(&copy)), -5000)
        << "the bytes were taken";
    const std::vector<BYTE> expected = {0x1D, '(', 'E', 4, 0, 5, 8, 2, 0, 0x1D, '(', 'E', 4, 0, 5, 9, 8, 0};
    EXPECT_EQ(bytes, expected);
}

TEST_F(FontInfoPagesOnDevsim, PrinterInformationAndItsCounters)
{
    devsim::setMaintenanceCounter(*m_printer, 22, 100000);
    devsim::setMaintenanceCounter(*m_printer, 50, 1000);
    ASSERT_NO_FATAL_FAILURE(start());
    HWND page = choose(u"PrinterInfoPage.dll", "printer-information");
    ASSERT_NE(page, nullptr);
    // The host's block: the printer's identity as the host read it, the model name the page's own.
    const devsim::Model& model = m_printer->model();
    PrinterInfoBlock block{};
    ASSERT_EQ(m_host->Info().pPluginDataMgr->GetData(kPrinterInfoBlockId, reinterpret_cast<BYTE*>(&block),
                                                     sizeof block),
              0);
    const std::u16string printerName = FieldText(block.productName, kPrinterInfoTextChars);
    EXPECT_FALSE(printerName.empty());
    EXPECT_EQ(FieldText(block.modelName, kPrinterInfoTextChars), plat::toUtf16(model.modelName));
    EXPECT_EQ(text(page, IDC_NAME), NameText(printerName, plat::toUtf16(model.modelName)));
    EXPECT_EQ(text(page, IDC_SERIAL), plat::toUtf16(model.serialNumber));
    EXPECT_EQ(text(page, IDC_FIRMWARE), plat::toUtf16(model.firmware));
    EXPECT_EQ(text(page, IDC_FONT), FieldText(block.language, kPrinterInfoTextChars));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(page, IDC_DIP_SWITCH)));

    const std::u16string feed = FormatFeedKm(100000, static_cast<DWORD>(m_host->Info().nResolution));
    const std::u16string cutsBefore = plat::toUtf16(std::to_string(1000 + m_printer->cuts()));
    std::vector<std::u16string> seen;
    std::vector<plat::ui::MessageBoxRecord> boxes;
    std::vector<int> answers = {IDNO, IDYES};
    plat::ui::answerMessageBoxesBy([&](const plat::ui::MessageBoxRecord& box) {
        boxes.push_back(box);
        const int answer = answers.empty() ? IDOK : answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        return answer;
    });
    plat::ui::setModalHandler([&](HWND dialog) {
        plat::ui::setModalHandler(nullptr);
        for (int id : {IDC_FEED_RESETTABLE, IDC_FEED_CUMULATIVE, IDC_CUT_RESETTABLE, IDC_CUT_CUMULATIVE})
            seen.push_back(text(dialog, id));
        g_presentation->latestPicture("Details");
        user::click(find::control(dialog, IDC_FEED_RESET));   // No
        user::click(find::control(dialog, IDC_CUT_RESET));    // Yes
        for (int id : {IDC_FEED_RESETTABLE, IDC_CUT_RESETTABLE, IDC_CUT_CUMULATIVE})
            seen.push_back(text(dialog, id));
        user::click(find::control(dialog, IDOK));
    });
    ASSERT_TRUE(user::click(::GetDlgItem(page, IDC_MAINTENANCE)));
    plat::win::pumpUntilIdle();
    plat::ui::answerMessageBoxesByDefault();
    const std::vector<std::u16string> expected = {feed, feed, cutsBefore, cutsBefore, feed, u"0", cutsBefore};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(boxes.size(), 2u) << "one question per reset";

    // The printer: the autocutter's resettable part is 0, its total and the paper feed as they were.
    // The reset has no reply: the printer takes it as it comes.
    EXPECT_TRUE(
        pumpUntil([&] { return m_printer->setting("~counter/50/base") == plat::toUtf8(cutsBefore); }));
    EXPECT_FALSE(m_printer->setting("~counter/22/base").has_value());
}

}   // namespace
