// The paper-saving page in the real utility on the simulated printer, on the offscreen
// presentation: chosen through the menu tree it shows the printer's reductions beside the two
// samples (pictured), the reduced sample follows the choices, and the batch save asks about the
// back-feed before it stores: No keeps the printer as it was, Yes sends the choices.
#include "pages/tests/PagesOnDevsim.h"

#include "pages/PaperSavePage/PaperReductionView.h"

namespace {

using namespace papersave;

pagestest::Presentation* g_presentation =
    pagestest::Presentation::add("papersaveshots", "pages_PaperSavePageOnDevsim");

class PaperSavePageOnDevsim : public pagestest::PagesOnDevsim {
protected:
    void SetUp() override
    {
        PagesOnDevsim::SetUp();
        ASSERT_TRUE(m_install->copyFromBin("PaperSavePage.so", 0755));
    }
    // The first dark pixel of a sample's column 12 below its first cut line: the top of the first
    // text line's left stroke, three pixels below the line's top. -1 when there is none.
    static int firstInkBelowCut(HWND sample)
    {
        HBITMAP surface = plat::ui::paintSurface(sample);
        if (!surface) return -1;
        HDC dc = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(dc, surface);
        int found = -1;
        for (int y = 5; y < 250 && found < 0; ++y) {
            const COLORREF c = ::GetPixel(dc, 12, y);
            if (c != CLR_INVALID && GetRValue(c) < 128) found = y;
        }
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        return found;
    }
    // Presses the batch save; its own question is answered Yes, the page's back-feed question by
    // backFeedAnswer. The page's questions asked.
    int pressBatchSave(int backFeedAnswer)
    {
        int asked = 0;
        plat::ui::answerMessageBoxesBy([&](const plat::ui::MessageBoxRecord& box) {
            if (box.text.find(u"back-feeding") != std::u16string::npos) {
                ++asked;
                return backFeedAnswer;
            }
            return (box.type & MB_TYPEMASK) == MB_YESNO ? IDYES : plat::ui::defaultAnswer(box.type);
        });
        HWND button = ::GetDlgItem(m_band->m_hWnd, static_cast<int>(IDC_BATCH_SAVE_BUTTON));
        EXPECT_TRUE(plat::ui::user::click(button));
        plat::win::pumpUntilIdle();
        plat::ui::answerMessageBoxesByDefault();
        return asked;
    }
};

TEST_F(PaperSavePageOnDevsim, TheChoicesReachThePrinterAfterTheBackFeedQuestion)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const std::vector<std::u16string> pages = listedPages();
    EXPECT_NE(std::find(pages.begin(), pages.end(), u"Paper Saving"), pages.end());
    CWnd* view = selectPage(u"PaperSavePage.dll");
    ASSERT_NE(view, nullptr);
    HWND page = view->m_hWnd;
    EXPECT_EQ(pagestest::chosenText(::GetDlgItem(page, IDC_LINE_SPACE)), u"Do not reduce");
    EXPECT_EQ(pagestest::chosenText(::GetDlgItem(page, IDC_BACK_FEED)), u"15.0mm (no reduction)");
    const std::string before = g_presentation->latestFramePicture("paper-saving.png");
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(firstInkBelowCut(::GetDlgItem(page, IDC_REDUCED_SAMPLE)), 66) << "3 + 30 + 30 + 3";
    EXPECT_EQ(firstInkBelowCut(::GetDlgItem(page, IDC_NORMAL_SAMPLE)), 66);

    namespace user = plat::ui::user;
    ASSERT_TRUE(user::chooseItemText(::GetDlgItem(page, IDC_LINE_SPACE), u"50%"));
    ASSERT_TRUE(user::chooseItemText(::GetDlgItem(page, IDC_BACK_FEED), u"5.0mm"));
    plat::win::pumpUntilIdle();
    // A margin of 10 (5.0 of 15.0 mm) and a feed of 27: 3 + 10 + 27 + 3.
    EXPECT_EQ(firstInkBelowCut(::GetDlgItem(page, IDC_REDUCED_SAMPLE)), 43);
    EXPECT_EQ(firstInkBelowCut(::GetDlgItem(page, IDC_NORMAL_SAMPLE)), 66);
    EXPECT_FALSE(g_presentation->latestFramePicture("paper-saving-reduced.png").empty());

    EXPECT_EQ(pressBatchSave(IDNO), 1);
    EXPECT_EQ(m_printer->setting("Setting/ARP/LineSpaceReduction"), std::optional<std::string>("NotReduce"));
    // The page shows what is stored again: the choices are made anew.
    ASSERT_TRUE(user::chooseItemText(::GetDlgItem(page, IDC_LINE_SPACE), u"50%"));
    ASSERT_TRUE(user::chooseItemText(::GetDlgItem(page, IDC_BACK_FEED), u"5.0mm"));
    EXPECT_EQ(pressBatchSave(IDYES), 1);
    ASSERT_TRUE(
        pumpUntil([&] { return m_printer->setting("Setting/ARP/LineSpaceReduction") == "50%Reduce"; }));
    EXPECT_EQ(m_printer->setting("Setting/ARP/BackFeedTopMarginReduction"),
              std::optional<std::string>("5.0mm"));
    EXPECT_EQ(m_printer->setting("Setting/ARP/UpperSpaceReduction"), std::optional<std::string>("NotReduce"));
}

}   // namespace
