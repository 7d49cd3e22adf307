/*
 * Drives a demo dialog through a modal handler that plays the user, then checks the controls, the
 * notifications the dialog noted and the members it holds afterwards. The fixture's `run` installs
 * the handler and calls DoModal; the handler stores the window in `self`, so `item` and `text`
 * work from that moment. Input goes through the `user::` helpers, and a lambda normally finishes
 * by closing or cancelling the dialog, which lets DoModal return. Tests that need a fresh dialog
 * or a modeless one build their own instead of using the fixture's member.
 */
#include "platform/ui/demo/DemoDialog.h"

#include "platform/base/Strings.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <thread>
#include <string>

using namespace plat::ui;
using namespace plat::ui::demo;

namespace {

// Runs the demo dialog modally; `drive` acts as the person while it is shown.
class DemoDialogTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // Message boxes answer themselves, so a validation message cannot stall a test, and
        // clearing the record keeps boxes from an earlier test out of the counts.
        answerMessageBoxesByDefault();
        clearMessageBoxes();
    }
    // The installed handler refers to the fixture and to the caller's lambda, so it must be
    // dropped before either is used again by another test.
    void TearDown() override { setModalHandler(nullptr); }

    // Returns what DoModal returns, which is the id the dialog was ended with. The handler stays
    // installed after the call and `self` keeps its value, so a test can still ask whether that
    // window exists.
    INT_PTR run(const std::function<void(HWND)>& drive)
    {
        setModalHandler([&](HWND h) {
            self = h;
            drive(h);
        });
        return dialog.DoModal();
    }
    HWND item(int id) const { return GetDlgItem(self, id); }
    std::u16string text(int id) const { return plat::win::windowText(item(id)); }

    DemoDialog dialog;
    HWND self = nullptr;
};

TEST_F(DemoDialogTest, TemplateMakesOneControlOfEveryKindInPixels)
{
    run([&](HWND h) {
        for (const auto& it : demoTemplate().items) {
            // IDC_STATIC is shared by labels that need no id of their own, so a lookup by id could
            // not tell them apart.
            if (it.id == IDC_STATIC) continue;
            HWND c = GetDlgItem(h, it.id);
            ASSERT_NE(c, nullptr) << "control " << it.id;
            EXPECT_EQ(kindOf(c), it.kind) << "control " << it.id << " is a " << kindName(kindOf(c));
        }
        // 8-point font: 6 x 13 base units; x * 6 / 4, y * 13 / 8.
        RECT r;
        GetWindowRect(item(IDC_NAME), &r);
        RECT dlg;
        GetWindowRect(h, &dlg);
        // Measured from the dialog's outer corner, so the numbers hold only while no border or
        // caption offsets the client area. The expected left is 50 * 6 / 4 = 75, and the top is 7
        // * 13 / 8 = 91 / 8 = 11, because integer division drops the fraction.
        EXPECT_EQ(r.left - dlg.left, 50 * 6 / 4);
        EXPECT_EQ(r.top - dlg.top, 7 * 13 / 8);
        EXPECT_EQ(r.right - r.left, 100 * 6 / 4);
        EXPECT_EQ(dlg.right - dlg.left, 440 * 6 / 4);
        EXPECT_TRUE(IsWindowVisible(h));
        // Sends the cancel command straight to the dialog. SendMessageW returns after the command
        // is handled, so nothing in the lambda may rely on an open dialog beyond this line.
        SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
    });
}

TEST_F(DemoDialogTest, InitialDataExchangeShowsTheMembers)
{
    run([&](HWND h) {
        EXPECT_EQ(text(IDC_NAME), u"Front Printer");
        EXPECT_EQ(text(IDC_TIMEOUT), u"45");
        EXPECT_EQ(SendMessageW(item(IDC_LOGGING), BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_EQ(SendMessageW(item(IDC_SMALL), BM_GETCHECK, 0, 0), BST_UNCHECKED);
        EXPECT_EQ(SendMessageW(item(IDC_LARGE), BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_EQ(text(IDC_COLOUR), u"Black");
        EXPECT_EQ(text(IDC_ADDRESS), u"192.168.192.168");
        EXPECT_EQ(SendMessageW(item(IDC_LEVEL), TBM_GETPOS, 0, 0), 3);
        EXPECT_EQ(text(IDC_COPIES), u"1");   // the up-down's buddy shows its position
        EXPECT_EQ(GetFocus(), item(IDC_NAME));
        user::closeWindow(h);
    });
}

// Rows run in order on one dialog and their effects add up, so the checks after the loop depend on
// the whole sequence. Adding, removing or reordering a row can change those final values.
TEST_F(DemoDialogTest, PersonsActionsReachTheParentAsTheStandardNotifications)
{
    struct Row {
        const char* what;
        std::function<bool(DemoDialogTest&)> act;
        int id;
        UINT code;
    };
    // The third field is the day of the week, left at 0, and the fourth is the day of the month,
    // so this is 29 February 2024, a leap day.
    SYSTEMTIME day{2024, 2, 0, 29, 0, 0, 0, 0};
    const Row rows[] = {
        /*  0 */ {"type into an edit", [](auto& t) { return user::typeText(t.item(IDC_NAME), u"X"); },
                  IDC_NAME, EN_CHANGE},
        /*  1 */
        {"click a button", [](auto& t) { return user::click(t.item(IDC_APPLY)); }, IDC_APPLY, BN_CLICKED},
        /*  2 */
        {"tick a box", [](auto& t) { return user::tick(t.item(IDC_LOGGING), false); }, IDC_LOGGING,
         BN_CLICKED},
        /*  3 */
        {"pick a radio", [](auto& t) { return user::click(t.item(IDC_SMALL)); }, IDC_SMALL, BN_CLICKED},
        /*  4 */
        {"choose a combo item", [](auto& t) { return user::chooseItem(t.item(IDC_COLOUR), 2); }, IDC_COLOUR,
         CBN_SELCHANGE},
        /*  5 */
        {"drop a combo", [](auto& t) { return user::chooseItem(t.item(IDC_COLOUR), 1); }, IDC_COLOUR,
         CBN_DROPDOWN},
        /*  6 */
        {"choose a list item", [](auto& t) { return user::chooseItem(t.item(IDC_PORTS), 1); }, IDC_PORTS,
         LBN_SELCHANGE},
        /*  7 */
        {"click a list-view item", [](auto& t) { return user::clickListItem(t.item(IDC_DEVICES), 1); },
         IDC_DEVICES, LVN_ITEMCHANGED},
        /*  8 */
        {"click a list-view item", [](auto& t) { return user::clickListItem(t.item(IDC_DEVICES), 2); },
         IDC_DEVICES, NM_CLICK},
        /*  9 */
        {"tick a list-view item", [](auto& t) { return user::toggleListCheck(t.item(IDC_DEVICES), 0); },
         IDC_DEVICES, LVN_ITEMCHANGED},
        /* 10 */
        {"select a tree item",
         [](auto& t) { return user::selectTreeItem(t.item(IDC_MENU), t.dialog.m_paperItem); }, IDC_MENU,
         TVN_SELCHANGED},
        /* 11 */
        {"collapse a tree item",
         [](auto& t) { return user::expandTreeItem(t.item(IDC_MENU), t.dialog.m_settingsItem, false); },
         IDC_MENU, TVN_ITEMEXPANDED},
        /* 12 */
        {"type an address field", [](auto& t) { return user::setIpField(t.item(IDC_ADDRESS), 3, u"7"); },
         IDC_ADDRESS, IPN_FIELDCHANGED},
        /* 13 */
        {"type an address field", [](auto& t) { return user::setIpField(t.item(IDC_ADDRESS), 2, u""); },
         IDC_ADDRESS, EN_CHANGE},
        /* 14 */
        {"drag a slider", [](auto& t) { return user::moveSlider(t.item(IDC_LEVEL), 8); }, IDC_LEVEL,
         TB_THUMBPOSITION},
        /* 15 */
        {"click an up-down", [](auto& t) { return user::spin(t.item(IDC_COPIES_SPIN), 1); }, IDC_COPIES_SPIN,
         UDN_DELTAPOS},
        /* 16 */
        {"click an up-down", [](auto& t) { return user::spin(t.item(IDC_COPIES_SPIN), 1); }, IDC_COPIES_SPIN,
         SB_THUMBPOSITION},
        /* 17 */
        {"click a tab", [](auto& t) { return user::selectTab(t.item(IDC_TABS), 1); }, IDC_TABS,
         TCN_SELCHANGE},
        /* 18 */
        {"pick a date", [day](auto& t) { return user::pickDate(t.item(IDC_DATE), day); }, IDC_DATE,
         DTN_DATETIMECHANGE},
        /* 19 */
        {"drag a splitter", [](auto& t) { return user::dragSplitter(t.item(IDC_SPLITTER), 5); }, IDC_SPLITTER,
         SPN_MOVED},
    };
    run([&](HWND h) {
        for (size_t i = 0; i < std::size(rows); ++i) {
            // Without this, a row could pass on a notification left by an earlier one: rows 7 and
            // 9 both expect LVN_ITEMCHANGED from the same list view.
            dialog.m_seen.clear();
            EXPECT_TRUE(rows[i].act(*this)) << "row " << i << ": " << rows[i].what;
            EXPECT_TRUE(dialog.saw(rows[i].id, rows[i].code)) << "row " << i << ": " << rows[i].what;
        }
        // The model followed every action.
        EXPECT_EQ(text(IDC_NAME), u"Front PrinterX");
        // Row 4 chose item 2 and row 5 then chose item 1, which is Red.
        EXPECT_EQ(text(IDC_COLOUR), u"Red");   // the last choice
        // Large was checked at the start; clicking Small in row 3 must have cleared it.
        EXPECT_EQ(SendMessageW(item(IDC_LARGE), BM_GETCHECK, 0, 0),
                  BST_UNCHECKED);   // the group is exclusive
        EXPECT_TRUE(listViewState(item(IDC_DEVICES))->checked(0));
        EXPECT_EQ(treeViewState(item(IDC_MENU))->selected, dialog.m_paperItem);
        EXPECT_EQ(text(IDC_ADDRESS), u"192.168..7");
        // The count starts at 1, and rows 15 and 16 each step it up by one.
        EXPECT_EQ(text(IDC_COPIES), u"3");
        EXPECT_EQ(text(IDC_DATE), u"2024/02/29");
        SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
    });
}

// The right column: the tool bar's buttons are the dialog's commands, the scroll box's bars move
// its picture, files dropped on the dialog are listed, the folder chooser answers by the policy
// and the splitter moves the panes' edge.
TEST_F(DemoDialogTest, ToolBarScrollBoxDropFolderAndSplitterAct)
{
    const std::u16string here = plat::toUtf16(::testing::TempDir());
    run([&](HWND h) {
        // The tool bar is a child of the IDC_TOOLS window, not of the dialog, so it takes two
        // lookups.
        HWND tools = GetDlgItem(item(IDC_TOOLS), IDC_TOOLBAR);
        ASSERT_EQ(kindOf(tools), ControlKind::ToolBar);
        struct Tool {
            int id;
            // What clickToolButton should return: false means the click was not taken, as expected
            // for IDM_PRINT here.
            bool takes;
        } toolRows[] = {{IDC_APPLY, true}, {IDM_PRINT, false}, {IDM_LOGGING, true}};
        for (const Tool& r : toolRows) EXPECT_EQ(user::clickToolButton(tools, r.id), r.takes) << "tool " << r.id;
        EXPECT_EQ(dialog.m_applied, 1);
        // The box starts checked, so a single toggle from the tool bar must leave it unchecked.
        EXPECT_EQ(SendMessageW(item(IDC_LOGGING), BM_GETCHECK, 0, 0), BST_UNCHECKED) << "Logging toggled it";

        // The scroll box: a page across, the thumb down, the end clamped at the range less the page.
        HWND box = item(IDC_SCROLLER);
        HWND picture = GetDlgItem(box, IDC_SCROLLED);
        RECT c{};
        GetClientRect(box, &c);
        // Gives the picture's corner relative to the box's client area. It is 0, 0 when nothing is
        // scrolled and turns negative as the picture moves left or up.
        auto at = [&] {
            RECT r{};
            GetWindowRect(picture, &r);
            POINT o{0, 0};
            ClientToScreen(box, &o);
            return POINT{r.left - o.x, r.top - o.y};
        };
        // The rows build on each other, so x and y are the picture's place after all rows so far.
        // A page across moves it by the client width; the vertical rows leave that x alone, and
        // the last row returns x to 0 while y stays at the end. `pos` matters just for the thumb
        // row. The bottom is 300 less the client height: with a client height of 100, y would stop
        // at -200.
        struct Scroll {
            int bar;
            WORD code;
            int pos;
            int x, y;
        } scrollRows[] = {
            {SB_HORZ, SB_PAGEDOWN, 0, -c.right, 0},
            {SB_VERT, SB_THUMBPOSITION, 50, -c.right, -50},
            {SB_VERT, SB_BOTTOM, 0, -c.right, -(300 - c.bottom)},
            {SB_HORZ, SB_TOP, 0, 0, -(300 - c.bottom)},
        };
        for (const Scroll& r : scrollRows) {
            EXPECT_TRUE(user::scrollWindow(box, r.bar, r.code, r.pos));
            EXPECT_EQ(at().x, r.x) << "code " << r.code;
            EXPECT_EQ(at().y, r.y) << "code " << r.code;
        }

        // Two files dropped on the dialog are listed by name.
        EXPECT_TRUE(user::dropFiles(h, {u"/tmp/receipt.bin", u"/var/log/print.log"}));
        ASSERT_EQ(SendMessageW(item(IDC_DROPPED), LB_GETCOUNT, 0, 0), 2);
        char16_t name[64] = {};
        // Index 1 is the second dropped file, whose directory must be gone from the entry. The
        // buffer has to hold the name and its terminating null.
        SendMessageW(item(IDC_DROPPED), LB_GETTEXT, 1, reinterpret_cast<LPARAM>(name));
        EXPECT_EQ(std::u16string(name), u"print.log");

        // The folder chooser starts in the shown folder; cancelled, the folder stays.
        struct Folder {
            // An empty optional stands for the person cancelling the chooser.
            std::optional<std::u16string> answer;
            std::u16string shown;
        } folderRows[] = {{here, here}, {std::nullopt, here}};
        for (const Folder& r : folderRows) {
            FileDialogRequest asked;
            // The callback refers to `asked` and `r`, which live for one pass of the loop, so it
            // is removed again before the pass ends.
            answerFileDialogsBy([&](const FileDialogRequest& q) {
                asked = q;
                return r.answer;
            });
            const std::u16string before = text(IDC_FOLDER);
            EXPECT_TRUE(user::click(item(IDC_FOLDER_BUTTON)));
            answerFileDialogsBy(nullptr);
            EXPECT_TRUE(asked.folder);
            // The second row relies on the first: its starting folder is the one just chosen, and
            // after the cancel that same folder must still be shown.
            EXPECT_EQ(asked.initialFolder, before);
            EXPECT_EQ(text(IDC_FOLDER), r.shown);
        }

        // The splitter: the left pane wider, the right one narrower by as much; never past kMinPane.
        auto width = [&](int id) {
            RECT r{};
            GetWindowRect(item(id), &r);
            return static_cast<int>(r.right - r.left);
        };
        const int left = width(IDC_PANE_LEFT), right = width(IDC_PANE_RIGHT);
        EXPECT_TRUE(user::dragSplitter(item(IDC_SPLITTER), 20));
        EXPECT_EQ(width(IDC_PANE_LEFT), left + 20);
        EXPECT_EQ(width(IDC_PANE_RIGHT), right - 20);
        // The drag asks for far more than there is room for, so the left pane stops at kMinPane.
        // The right pane takes up the rest, because the sum of the two widths must stay at left +
        // right.
        EXPECT_TRUE(user::dragSplitter(item(IDC_SPLITTER), -1000));
        EXPECT_EQ(width(IDC_PANE_LEFT), DemoDialog::kMinPane);
        EXPECT_EQ(width(IDC_PANE_RIGHT), left + right - DemoDialog::kMinPane);
        SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
    });
}

TEST_F(DemoDialogTest, OkReadsTheControlsBackIntoTheMembers)
{
    INT_PTR r = run([&](HWND) {
        user::replaceText(item(IDC_NAME), u"Kitchen");
        user::replaceText(item(IDC_TIMEOUT), u"300");
        user::tick(item(IDC_LOGGING), false);
        user::click(item(IDC_SMALL));
        user::chooseItem(item(IDC_COLOUR), 1);
        user::setIpField(item(IDC_ADDRESS), 0, u"10");
        user::moveSlider(item(IDC_LEVEL), 9);
        user::click(item(IDOK));
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(dialog.m_name, u"Kitchen");
    EXPECT_EQ(dialog.m_timeout, 300);
    EXPECT_EQ(dialog.m_logging, BST_UNCHECKED);
    // A radio group exchanges the index of its checked button, and 0 stands for Small, the one
    // clicked.
    EXPECT_EQ(dialog.m_size, 0);
    EXPECT_EQ(dialog.m_colour, 1);
    EXPECT_EQ(dialog.m_address, MAKEIPADDRESS(10, 168, 192, 168));
    EXPECT_EQ(dialog.m_level, 9);
    // `self` still holds the old handle here, which makes it possible to check that DoModal
    // destroyed the window.
    EXPECT_FALSE(IsWindow(self));
}

TEST_F(DemoDialogTest, OutOfRangeValueKeepsTheDialogOpenWithTheRangeMessage)
{
    struct Row {
        const char16_t* typed;
        bool accepted;
    };
    // 4 and 301 lie just outside the range, 5 and 300 are its inclusive ends, and the empty text
    // is no number at all.
    const Row rows[] = {/* 0 */ {u"4", false}, /* 1 */ {u"301", false}, /* 2 */ {u"", false},
                        /* 3 */ {u"5", true}, /* 4 */ {u"300", true}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        DemoDialog d;
        clearMessageBoxes();
        bool openAfterOk = false;
        // Set directly rather than through `run`, which would open the fixture's dialog instead of
        // this row's fresh `d`.
        setModalHandler([&](HWND h) {
            user::replaceText(GetDlgItem(h, IDC_TIMEOUT), rows[i].typed);
            user::click(GetDlgItem(h, IDOK));
            // Sampled right after the OK click. A refused value leaves the window up with the
            // focus on the faulty field, and the lambda must then cancel it, which is why DoModal
            // yields IDCANCEL for those rows.
            openAfterOk = IsWindow(h) && IsWindowVisible(h);
            if (openAfterOk) {
                EXPECT_EQ(GetFocus(), GetDlgItem(h, IDC_TIMEOUT)) << "row " << i;
                user::click(GetDlgItem(h, IDCANCEL));
            }
        });
        INT_PTR r = d.DoModal();
        EXPECT_EQ(openAfterOk, !rows[i].accepted) << "row " << i;
        EXPECT_EQ(r, rows[i].accepted ? IDOK : IDCANCEL) << "row " << i;
        auto boxes = messageBoxes();
        if (rows[i].accepted) {
            EXPECT_TRUE(boxes.empty()) << "row " << i;
        } else {
            ASSERT_EQ(boxes.size(), 1u) << "row " << i;
            bool range = boxes[0].text == u"Please enter an integer between 5 and 300.";
            bool notNumber = boxes[0].text == u"Please enter an integer.";
            // Either wording passes for any refused row, so the test does not fix which message
            // belongs to the empty text and which to a number out of range.
            EXPECT_TRUE(range || notNumber) << "row " << i;
            // The type also carries the button choice; the mask leaves just the icon bits to
            // compare.
            EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONEXCLAMATION) << "row " << i;
        }
    }
}

TEST_F(DemoDialogTest, EnterAndEscapeActLikeTheDefaultAndCancelButtons)
{
    // The key goes to the edit control, not to a button, so the dialog itself has to turn it into
    // a command. Each key ends a dialog, hence the second one for Enter.
    EXPECT_EQ(run([&](HWND) { user::pressKey(item(IDC_NAME), VK_ESCAPE, 27); }), IDCANCEL);
    DemoDialog second;
    setModalHandler([&](HWND h) {
        user::replaceText(GetDlgItem(h, IDC_NAME), u"Bar");
        user::pressKey(GetDlgItem(h, IDC_NAME), VK_RETURN, u'\r');
    });
    EXPECT_EQ(second.DoModal(), IDOK);
    // Enter must do more than close: the typed name reaches the member, as it would after a click
    // on OK.
    EXPECT_EQ(second.m_name, u"Bar");
}

TEST_F(DemoDialogTest, DisabledOrHiddenControlsTakeNoInput)
{
    run([&](HWND h) {
        EnableWindow(item(IDC_APPLY), FALSE);
        ShowWindow(item(IDC_NAME), SW_HIDE);
        // Cleared after both changes, so that whatever was noted while the dialog opened or the
        // controls changed cannot hide a notification caused by the refused input.
        dialog.m_seen.clear();
        EXPECT_FALSE(user::click(item(IDC_APPLY)));
        EXPECT_FALSE(user::typeText(item(IDC_NAME), u"x"));
        EXPECT_TRUE(dialog.m_seen.empty());
        EXPECT_EQ(dialog.m_applied, 0);
        SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
    });
}

TEST_F(DemoDialogTest, OwnerDrawnButtonPaintsThroughItsParent)
{
    run([&](HWND h) {
        HBITMAP bm = paintNow(item(IDC_SWATCH));
        ASSERT_NE(bm, nullptr);
        // Painting the button once must ask the parent to draw it exactly once.
        EXPECT_EQ(dialog.m_drawn, 1);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bm);
        EXPECT_EQ(GetPixel(dc, 2, 2), RGB(225, 225, 225));
        // The bitmap is taken out of the memory DC before the DC is deleted.
        SelectObject(dc, old);
        DeleteDC(dc);
        SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
    });
}

// SendMessageW from the worker blocks until the thread that owns the window handles the message,
// so the handlers run on the test's thread and `lastStep` needs no lock. The steps arrive in
// order, 10, 60, 100, and WM_DONE comes last.
TEST_F(DemoDialogTest, ModelessDialogRunsAModalLoopThatAWorkersLastMessageEnds)
{
    constexpr UINT WM_STEP = WM_USER + 103;
    constexpr UINT WM_DONE = WM_USER + 104;
    DemoDialog d;
    int lastStep = -1;
    d.on(WM_STEP, [&](WPARAM pos, LPARAM) {
        lastStep = static_cast<int>(pos);
        d.SendDlgItemMessage(IDC_PROGRESS, PBM_SETPOS, pos);
        return LRESULT{0};
    });
    d.on(WM_DONE, [&](WPARAM, LPARAM) {
        // Ends the loop, and its argument becomes the result of RunModalLoop.
        d.EndDialog(IDOK);
        return LRESULT{0};
    });
    ASSERT_TRUE(d.Create(nullptr));
    HWND h = d.m_hWnd;
    std::thread worker([h] {
        for (WPARAM p : {10, 60, 100}) SendMessageW(h, WM_STEP, p, 0);
        SendMessageW(h, WM_DONE, 0, 0);
    });
    d.ShowWindow(SW_SHOW);
    EXPECT_EQ(d.RunModalLoop(), IDOK);
    // Join must follow the loop. Before it, this thread would wait for the worker while the worker
    // waited for its message to be handled here.
    worker.join();
    EXPECT_EQ(lastStep, 100);
    // The modeless window outlives its loop, so the bar can still be read; DestroyWindow then
    // removes it explicitly.
    EXPECT_EQ(rangeState(GetDlgItem(h, IDC_PROGRESS))->pos, 100);
    d.DestroyWindow();
}

}   // namespace
