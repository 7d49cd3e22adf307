/*
 * A property sheet with three pages is run modally while a test's lambda plays the person: it
 * types, ticks, changes tabs and ends the sheet with OK, Cancel or the close box. The pages write
 * into one shared map, and only from their OnOK. What that map holds during or after the run
 * therefore shows which pages were applied. The helpers reach a control through its page's window,
 * so a page has to have been shown before its controls can be used.
 */
#include "platform/ui/Afx.h"
#include "platform/ui/tests/TestWindows.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace plat::ui;

namespace {

using testwin::ValuePage;
constexpr int IDC_VALUE = ValuePage::IDC_VALUE;
constexpr int IDC_FLAG = ValuePage::IDC_FLAG;

class PropertySheetTest : public ::testing::Test {
protected:
    // The order of the AddPage calls gives the tab indexes used below: General 0, Paper 1, Options
    // 2.
    void SetUp() override
    {
        answerMessageBoxesByDefault();
        clearMessageBoxes();
        sheet.AddPage(&general);
        sheet.AddPage(&paper);
        sheet.AddPage(&options);
    }
    void TearDown() override { setModalHandler(nullptr); }
    // Installs the driver and blocks in DoModal, which hands it the sheet's window. The handler
    // refers to drive by reference, so it has to do its work before this call returns; TearDown
    // then removes it.
    INT_PTR run(const std::function<void(HWND)>& drive)
    {
        setModalHandler([&](HWND h) { drive(h); });
        return sheet.DoModal();
    }
    // Needs the page's window, which exists once the page has been shown. In a sheet that starts
    // at page 1, general.m_hWnd is still null.
    HWND pageItem(CPropertyPage& p, int id) { return GetDlgItem(p.m_hWnd, id); }
    HWND tab(HWND sheetWindow) { return GetDlgItem(sheetWindow, static_cast<int>(AFX_IDC_TAB_CONTROL)); }

    // The order of these members matters. The pages keep a reference to store and read it in their
    // constructors, so it comes first. The sheet is declared last and is destroyed before the
    // pages that were added to it.
    std::map<std::u16string, int> store;
    // The last digit of the id sets the height of the page's template: 102, 107 and 105 give 120,
    // 170 and 150 dialog units.
    ValuePage general{store, u"General", 102};
    ValuePage paper{store, u"Paper", 107};
    ValuePage options{store, u"Options", 105};
    CPropertySheet sheet{u"Device Specific Settings"};
};

TEST_F(PropertySheetTest, OkAppliesEveryPageThatWasShown)
{
    INT_PTR r = run([&](HWND h) {
        EXPECT_EQ(plat::win::windowText(h), u"Device Specific Settings");
        EXPECT_EQ(tabState(tab(h))->items.size(), 3u);
        user::replaceText(pageItem(general, IDC_VALUE), u"60");
        user::selectTab(tab(h), 1);
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        EXPECT_FALSE(IsWindowVisible(general.m_hWnd));
        user::tick(pageItem(paper, IDC_FLAG), true);
        user::selectTab(tab(h), 2);
        user::replaceText(pageItem(options, IDC_VALUE), u"7");
        user::click(GetDlgItem(h, IDOK));
    });
    EXPECT_EQ(r, IDOK);
    // A page writes both its entries, changed or not. Paper's value was not touched, so its
    // starting 45 is stored beside the new flag.
    EXPECT_EQ(store,
              (std::map<std::u16string, int>{{u"General", 60},
                                             {u"General.flag", 0},
                                             {u"Paper", 45},
                                             {u"Paper.flag", 1},
                                             {u"Options", 7},
                                             {u"Options.flag", 0}}));
}

TEST_F(PropertySheetTest, APageNeverShownWritesNothing)
{
    run([&](HWND h) {
        // Going straight from tab 0 to tab 2 skips Paper. General counts as shown because the
        // sheet opens on it.
        user::selectTab(tab(h), 2);
        user::click(GetDlgItem(h, IDOK));
    });
    EXPECT_EQ(store.count(u"General"), 1u);
    EXPECT_EQ(store.count(u"Paper"), 0u);
    EXPECT_EQ(store.count(u"Options"), 1u);
}

TEST_F(PropertySheetTest, CancelAppliesNoPage)
{
    INT_PTR r = run([&](HWND h) {
        user::replaceText(pageItem(general, IDC_VALUE), u"60");
        user::selectTab(tab(h), 1);
        user::tick(pageItem(paper, IDC_FLAG), true);
        user::click(GetDlgItem(h, IDCANCEL));
    });
    EXPECT_EQ(r, IDCANCEL);
    // Looking a key up with [] would insert it with 0; empty() leaves the map as it is.
    EXPECT_TRUE(store.empty());
}

TEST_F(PropertySheetTest, InvalidValueKeepsItsPageShownAndWritesNothing)
{
    run([&](HWND h) {
        // The page accepts 5 to 300, so 4 fails just below the lower limit and 301, further down,
        // just above the upper one.
        user::replaceText(pageItem(general, IDC_VALUE), u"4");
        EXPECT_FALSE(user::selectTab(tab(h), 1));   // leaving the page is refused
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        user::click(GetDlgItem(h, IDOK));
        EXPECT_TRUE(IsWindow(h));
        EXPECT_TRUE(store.empty());
        // One box comes from the refused tab change and one from the refused OK.
        ASSERT_EQ(messageBoxes().size(), 2u);
        EXPECT_EQ(messageBoxes()[1].text, u"Please enter an integer between 5 and 300.");
        // The value is still invalid when the sheet closes, which shows that Cancel does not check
        // it.
        user::replaceText(pageItem(general, IDC_VALUE), u"301");
        user::closeWindow(h);   // the close box is Cancel
    });
    EXPECT_TRUE(store.empty());
}

TEST_F(PropertySheetTest, ApplyFollowsModifiedPagesAndKeepsTheSheetOpen)
{
    run([&](HWND h) {
        HWND apply = GetDlgItem(h, static_cast<int>(ID_APPLY_NOW));
        // Filling the edit at the start also reports a change. The page ignores that one, so Apply
        // begins disabled.
        EXPECT_FALSE(IsWindowEnabled(apply));
        user::tick(pageItem(general, IDC_FLAG), true);
        EXPECT_TRUE(IsWindowEnabled(apply));
        user::click(apply);
        EXPECT_TRUE(IsWindow(h));
        // The value is in the store while the sheet is still open, so Apply went through the
        // page's OnOK.
        EXPECT_EQ(store[u"General.flag"], 1);
        EXPECT_FALSE(IsWindowEnabled(apply));
        user::click(GetDlgItem(h, IDCANCEL));
    });
    EXPECT_EQ(store[u"General.flag"], 1);   // what Apply wrote stays
}

TEST_F(PropertySheetTest, StartPageAndRemovedPages)
{
    // Both calls come before DoModal. With Options gone, index 1 still means Paper, the last page
    // left.
    sheet.RemovePage(&options);
    sheet.SetActivePage(1);
    run([&](HWND) {
        EXPECT_EQ(sheet.GetPageCount(), 2);
        EXPECT_EQ(sheet.GetActivePage(), &paper);
        EXPECT_EQ(general.m_hWnd, nullptr);
        user::pressKey(pageItem(paper, IDC_VALUE), VK_RETURN, u'\r');   // Enter is OK
    });
    EXPECT_EQ(store.count(u"Paper"), 1u);
    EXPECT_EQ(store.count(u"General"), 0u);
}

}   // namespace
