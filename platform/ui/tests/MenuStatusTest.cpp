// The menu bar and the status bar: what the program builds, what a person chooses, where the bars
// sit.
#include "platform/ui/demo/DemoDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace plat::ui;
using namespace plat::ui::demo;

namespace {

std::u16string menuText(HMENU menu, int position) { return menuState(menu).items.at(static_cast<size_t>(position)).text; }
bool checked(HMENU menu, UINT id) { return GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED; }

class MenuStatusTest : public ::testing::Test {
public:
    void SetUp() override { answerMessageBoxesByDefault(); }
    void TearDown() override { setModalHandler(nullptr); }
    INT_PTR run(const std::function<void(HWND)>& drive)
    {
        dialog.m_withMenu = true;
        setModalHandler([&](HWND h) { drive(h); });
        return dialog.DoModal();
    }
    DemoDialog dialog;
    HMENU bar_ = nullptr;
};

TEST_F(MenuStatusTest, ChoosingMenuItemsSendsTheirCommandsUnlessGreyed)
{
    INT_PTR r = run([&](HWND h) {
        HMENU bar = GetMenu(h);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(GetMenuItemCount(bar), 2);
        EXPECT_EQ(menuText(bar, 1), u"&View");
        HMENU file = GetSubMenu(bar, 0);
        EXPECT_EQ(GetMenuItemCount(file), 4);
        EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
        EXPECT_EQ(GetMenuItemID(file, 0), static_cast<UINT>(IDC_APPLY));
        EXPECT_EQ(GetMenuItemID(bar, 0), static_cast<UINT>(-1));   // a popup has no command

        // Apply: the button's command handler runs for the menu item too.
        EXPECT_TRUE(user::chooseMenuItem(h, IDC_APPLY));
        EXPECT_EQ(dialog.m_applied, 1);
        // Greyed, unknown, or a popup's own position: nothing is sent.
        EXPECT_FALSE(user::chooseMenuItem(h, IDM_PRINT));
        EXPECT_FALSE(user::chooseMenuItem(h, 4711));
        // Logging: the handler ticks the box and the item together.
        EXPECT_TRUE(checked(bar, IDM_LOGGING));
        EXPECT_TRUE(user::chooseMenuItem(h, IDM_LOGGING));
        EXPECT_FALSE(checked(bar, IDM_LOGGING));
        EXPECT_EQ(IsDlgButtonChecked(h, IDC_LOGGING), static_cast<UINT>(BST_UNCHECKED));
        // The radio items: one ticked, with the radio mark.
        EXPECT_TRUE(checked(bar, IDM_LARGE));
        EXPECT_TRUE(user::chooseMenuItem(h, IDM_SMALL));
        EXPECT_TRUE(checked(bar, IDM_SMALL));
        EXPECT_FALSE(checked(bar, IDM_LARGE));
        EXPECT_TRUE(GetMenuState(bar, IDM_SMALL, MF_BYCOMMAND) & MFT_RADIOCHECK);
        EXPECT_EQ(IsDlgButtonChecked(h, IDC_SMALL), static_cast<UINT>(BST_CHECKED));
        // Enabled again, Print can be chosen; a greyed popup hides its items.
        EXPECT_EQ(EnableMenuItem(bar, IDM_PRINT, MF_ENABLED), MF_GRAYED);
        EXPECT_TRUE(user::chooseMenuItem(h, IDM_PRINT));
        EnableMenuItem(bar, 1, MF_BYPOSITION | MF_GRAYED);
        EXPECT_FALSE(user::chooseMenuItem(h, IDM_LOGGING));
        // A disabled window takes no choice.
        EnableWindow(h, FALSE);
        EXPECT_FALSE(user::chooseMenuItem(h, IDC_APPLY));
        EnableWindow(h, TRUE);
        bar_ = bar;
        EXPECT_TRUE(user::chooseMenuItem(h, IDCANCEL));
    });
    EXPECT_EQ(r, IDCANCEL);
    // The dialog's menu went with its window.
    EXPECT_FALSE(IsMenu(bar_));
}

TEST_F(MenuStatusTest, BarTakesARowAboveTheClientAreaAndTheStatusBarSitsAtItsBottom)
{
    run([&](HWND h) {
        RECT w, c, s;
        GetWindowRect(h, &w);
        GetClientRect(h, &c);
        EXPECT_EQ(c.bottom, (w.bottom - w.top) - plat::win::kMenuBarHeight);
        // A control's place in the client area is below the bar on the screen.
        GetWindowRect(GetDlgItem(h, IDC_NAME), &s);
        EXPECT_EQ(s.top - w.top, plat::win::kMenuBarHeight + 7 * 13 / 8);
        HWND status = GetDlgItem(h, IDC_STATUS);
        GetWindowRect(status, &s);
        EXPECT_EQ(s.bottom, w.bottom);
        EXPECT_EQ(s.bottom - s.top, metrics::kStatusBarHeight);
        EXPECT_EQ(s.right - s.left, c.right);
        // Taken away, the bar gives its row back; the status bar follows when its parent tells it.
        HMENU bar = GetMenu(h);
        EXPECT_TRUE(SetMenu(h, nullptr));
        GetClientRect(h, &c);
        EXPECT_EQ(c.bottom, w.bottom - w.top);
        MoveWindow(h, w.left, w.top, 600, 500, TRUE);
        SendMessageW(status, WM_SIZE, 0, 0);
        GetWindowRect(status, &s);
        EXPECT_EQ(s.bottom - w.top, 500);
        EXPECT_EQ(s.right - s.left, 600);
        EXPECT_TRUE(DestroyMenu(bar));
        EXPECT_FALSE(IsMenu(bar));
        // Only a menu handle goes to a window, and a child window takes none.
        EXPECT_FALSE(SetMenu(h, bar));
        HMENU other = CreateMenu();
        EXPECT_FALSE(SetMenu(status, other));
        DestroyMenu(other);
        dialog.EndDialog(IDOK);
    });
}

TEST_F(MenuStatusTest, StatusBarKeepsPartsAndTexts)
{
    run([&](HWND h) {
        HWND s = GetDlgItem(h, IDC_STATUS);
        auto send = [&](UINT msg, WPARAM wp, const void* lp) {
            return SendMessageW(s, msg, wp, reinterpret_cast<LPARAM>(lp));
        };
        int edges[3] = {};
        EXPECT_EQ(send(SB_GETPARTS, 3, edges), 2);
        EXPECT_EQ(edges[0], 240);
        EXPECT_EQ(edges[1], -1);
        EXPECT_EQ(send(SB_GETTEXTLENGTHW, 0, nullptr), 5);
        const int three[] = {800, 850, -1};
        const int none[] = {0};
        struct Row {
            UINT msg;
            WPARAM wp;
            const void* lp;
            LRESULT result;
        };
        const Row rows[] = {
            /* 0 */ {SB_SETPARTS, 0, none, FALSE},            // no parts
            /* 1 */ {SB_SETPARTS, 3, nullptr, FALSE},         // no edges
            /* 2 */ {SB_SETPARTS, 3, three, TRUE},
            /* 3 */ {SB_SETTEXTW, 2, u"third", TRUE},
            /* 4 */ {SB_SETTEXTW, 3, u"fourth", FALSE},      // beyond the parts
            /* 5 */ {SB_GETTEXTLENGTHW, 2, nullptr, 5},
            /* 6 */ {SB_GETTEXTLENGTHW, 0, nullptr, 5},      // texts stay with their parts
            /* 7 */ {SB_GETTEXTLENGTHW, 7, nullptr, 0},
        };
        for (size_t i = 0; i < std::size(rows); ++i)
            EXPECT_EQ(send(rows[i].msg, rows[i].wp, rows[i].lp), rows[i].result) << "row " << i;
        const StatusBarState* st = statusBarState(s);
        ASSERT_NE(st, nullptr);
        EXPECT_EQ(st->parts, (std::vector<int>{800, 850, -1}));
        EXPECT_EQ(st->texts, (std::vector<std::u16string>{u"Ready", u"COM1", u"third"}));
        // The program's Apply shows in the first part.
        user::chooseMenuItem(h, IDC_APPLY);
        char16_t buffer[64] = {};
        send(SB_GETTEXTW, 0, buffer);
        EXPECT_EQ(std::u16string(buffer), u"Settings were applied.");
        EXPECT_EQ(kindOf(s), ControlKind::StatusBar);
        dialog.EndDialog(IDOK);
    });
}

TEST(Menus, ModifyRemoveAndDeleteWorkByCommandAndByPosition)
{
    HMENU bar = CreateMenu();
    HMENU popup = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING, 10, u"Ten");
    AppendMenuW(popup, MF_STRING, 11, u"Eleven");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), u"Numbers");
    EXPECT_FALSE(AppendMenuW(bar, MF_POPUP, 12345, u"not a menu"));
    // By command the popups are searched.
    EXPECT_TRUE(ModifyMenuW(bar, 11, MF_BYCOMMAND | MF_STRING, 12, u"Twelve"));
    EXPECT_EQ(menuText(popup, 1), u"Twelve");
    EXPECT_EQ(GetMenuItemID(popup, 1), 12u);
    EXPECT_EQ(CheckMenuItem(bar, 10, MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(bar, 10, MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(bar, 99, MF_CHECKED), static_cast<DWORD>(-1));
    EXPECT_FALSE(CheckMenuRadioItem(bar, 10, 12, 13, MF_BYCOMMAND));   // outside its range
    EXPECT_TRUE(RemoveMenu(bar, 10, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(popup), 1);
    // Removing a popup keeps it; deleting destroys it.
    EXPECT_TRUE(RemoveMenu(bar, 0, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(popup));
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), u"Numbers");
    EXPECT_TRUE(DeleteMenu(bar, 0, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(popup));
    EXPECT_EQ(GetMenuItemCount(bar), 0);
    EXPECT_FALSE(RemoveMenu(bar, 0, MF_BYPOSITION));
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_EQ(GetMenuItemCount(bar), -1);
}

}   // namespace
