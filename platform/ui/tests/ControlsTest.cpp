/*
 * Tests the window controls through the Win32 messages and wrapper classes a program uses, and
 * through the user:: helpers that stand for a person's typing, clicking, dragging and dropping.
 * Most tests share a fixture whose top-level parent logs the (control id, code) pairs its controls
 * report and can be told to veto list and tree changes. A test makes a child control, acts on it,
 * then checks the control's state, the log or both, because a program's action and a person's are
 * often reported differently. The tests of window scroll bars and of the close box build their own
 * windows instead.
 */
#include "platform/ui/ImageList.h"
#include "platform/ui/Afx.h"
#include "platform/base/WallClock.h"
#include "platform/base/Strings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace plat::ui;

namespace {

// A parent window that records the notifications of its controls.
class ControlsTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests use parent.m_hWnd
    // without checking it first.
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, u"parent", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 400, 300},
                                    nullptr, 0));
        // WM_COMMAND carries the control id in the low word and the code in the high word.
        // BN_CLICKED is 0, so a tool bar button's click, which has 0 there, is counted in the same
        // way as a push button's.
        parent.on(WM_COMMAND, [this](WPARAM w, LPARAM) {
            seen.emplace_back(LOWORD(w), HIWORD(w));
            return LRESULT{0};
        });
        // What l points to begins with an NMHDR whatever a control adds after it, so id and code
        // can be read for any of them. They are copied out because the structure need not outlive
        // the call.
        parent.on(WM_NOTIFY, [this](WPARAM, LPARAM l) {
            auto* h = reinterpret_cast<NMHDR*>(l);
            seen.emplace_back(static_cast<int>(h->idFrom), h->code);
            // TRUE in answer to these two codes vetoes the change about to happen. Other codes get
            // 0 even while refuse is set, so deleting a tree item, for example, still goes
            // through.
            return refuse && (h->code == LVN_ITEMCHANGING || h->code == TVN_SELCHANGINGW) ? LRESULT{TRUE}
                                                                                          : LRESULT{0};
        });
    }
    // The control sits at the parent's origin, 100 by 20, unless its class chooses its own place
    // as the tool bar does. For a child window the menu argument carries the control id, which
    // comes back in the notifications. The parent owns the window, so no test has to destroy it.
    HWND make(const char16_t* cls, DWORD style, int id, const char16_t* text = u"")
    {
        // Registers the common control classes, without which creating one by name fails. Calling
        // it again for each control does no harm.
        InitCommonControls();
        return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 20, parent.m_hWnd,
                               reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
    }
    // The comparison adds 0 or 1 per entry. The total runs from the start of the test or the last
    // seen.clear(), so a test that asks twice about one code expects the sum of both steps.
    int count(int id, UINT code) const
    {
        int n = 0;
        for (auto& s : seen) n += s.first == id && s.second == code;
        return n;
    }
    CWnd parent;
    // (control id, code) in the order of arrival.
    std::vector<std::pair<int, UINT>> seen;
    // While true, the parent vetoes selection changes in list views and trees.
    bool refuse = false;
};

// The order of adding makes items move: "Normal" lands at 0, "Bold" goes in before it at 0,
// "double" between them at 1, and "Zoom" at the end at 3. The sort ignores case, or "double" would
// come after "Zoom".
TEST_F(ControlsTest, SortedComboKeepsItemDataWithItsItem)
{
    HWND c = make(WC_COMBOBOXW, CBS_DROPDOWNLIST | CBS_SORT, 1006);
    struct Row {
        const char16_t* text;
        LPARAM data;
        // Where the item lands at the moment it is added, not where it ends up: "Normal" gets 0
        // but finishes at 2.
        LRESULT index;
    };
    const Row rows[] = {/* 0 */ {u"Normal", 2, 0}, /* 1 */ {u"Bold", 3, 0}, /* 2 */ {u"double", 1, 1},
                        /* 3 */ {u"Zoom", 0, 3}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        LRESULT at = SendMessageW(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(rows[i].text));
        EXPECT_EQ(at, rows[i].index) << "row " << i;
        // The data is set at the index just returned, so later insertions shift items that already
        // have theirs. Reading 3 at index 0 afterwards shows that the data moved with its item.
        SendMessageW(c, CB_SETITEMDATA, static_cast<WPARAM>(at), rows[i].data);
    }
    CComboBox combo;
    combo.Attach(c);
    EXPECT_EQ(combo.GetCount(), 4);
    EXPECT_EQ(combo.GetItemData(0), 3u);   // "Bold"
    // A start of -1 searches from the first item; the whole text must match, without regard to
    // case.
    EXPECT_EQ(combo.FindStringExact(-1, u"NORMAL"), 2);
    // Unlike FindStringExact this takes a prefix, and it also selects what it finds.
    EXPECT_EQ(combo.SelectString(-1, u"do"), 1);
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(plat::win::windowText(c), u"double");
    // The result is the number of items left. With "Bold" gone, the selected "double" slides from
    // 1 to 0.
    EXPECT_EQ(combo.DeleteString(0), 3);   // the selection moves with its item
    EXPECT_EQ(combo.GetCurSel(), 0);
    // An index past the end is an error that also clears the selection, so the next check reads -1
    // and not the 0 from before.
    EXPECT_EQ(combo.SetCurSel(7), CB_ERR);
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_EQ(combo.GetItemData(9), static_cast<DWORD_PTR>(CB_ERR));
    EXPECT_TRUE(seen.empty());   // nothing the program does is reported
    // The window belongs to parent and combo is only a local wrapper round it, so the handle is
    // given back before combo goes out of scope.
    combo.Detach();
}

// The combo box and the list box answer the same item messages under their own names.
TEST_F(ControlsTest, ComboBoxAndListBoxAnswerTheirItemMessagesAlike)
{
    // The order must match the lines of names, which these values index.
    enum Op { Add, Insert, Delete, Reset, Count, CurSel, Text, TextLen, GetData, SetData, Find, FindExact };
    const UINT names[][2] = {
        {CB_ADDSTRING, LB_ADDSTRING},       {CB_INSERTSTRING, LB_INSERTSTRING},
        {CB_DELETESTRING, LB_DELETESTRING}, {CB_RESETCONTENT, LB_RESETCONTENT},
        {CB_GETCOUNT, LB_GETCOUNT},         {CB_GETCURSEL, LB_GETCURSEL},
        {CB_GETLBTEXT, LB_GETTEXT},         {CB_GETLBTEXTLEN, LB_GETTEXTLEN},
        {CB_GETITEMDATA, LB_GETITEMDATA},   {CB_SETITEMDATA, LB_SETITEMDATA},
        {CB_FINDSTRING, LB_FINDSTRING},     {CB_FINDSTRINGEXACT, LB_FINDSTRINGEXACT},
    };
    struct Row {
        Op op;
        WPARAM wp;
        const char16_t* text;   // the LPARAM text, or nullptr
        LPARAM data;            // the LPARAM for SetData
        LRESULT result;
        const char16_t* out;   // the text a Text row copies out
        const char* source;
    };
    // As a WPARAM, -1 means the end for Insert and a search from the first item for Find and
    // FindExact.
    const auto none = static_cast<WPARAM>(-1);
    // Row 11 starts after index 2, the last item, so the search wraps to "alpha" at 0. Row 12
    // differs from row 10 in that FindExact wants the whole text, so "bet" does not find "beta".
    // Row 16 expects no selection because adding and finding items select nothing.
    const Row rows[] = {
        /*  0 */ {Add, 0, u"beta", 0, 0, nullptr, "unsorted: added at the end"},
        /*  1 */ {Insert, 0, u"alpha", 0, 0, nullptr, "inserted where it is put"},
        /*  2 */ {Insert, none, u"gamma", 0, 2, nullptr, "-1 inserts at the end"},
        /*  3 */ {Count, 0, nullptr, 0, 3, nullptr, "three items"},
        /*  4 */ {TextLen, 2, nullptr, 0, 5, nullptr, "\"gamma\""},
        /*  5 */ {Text, 1, nullptr, 0, 4, u"beta", "the length copied, and the text"},
        /*  6 */ {Text, 3, nullptr, 0, -1, nullptr, "past the end: the error result"},
        /*  7 */ {SetData, 1, nullptr, 42, 0, nullptr, "the success result"},
        /*  8 */ {GetData, 1, nullptr, 0, 42, nullptr, "the data set"},
        /*  9 */ {SetData, 5, nullptr, 1, -1, nullptr, "no such item"},
        /* 10 */ {Find, none, u"GA", 0, 2, nullptr, "a prefix, without regard to case"},
        /* 11 */ {Find, 2, u"a", 0, 0, nullptr, "the search starts after wp and wraps round"},
        /* 12 */ {FindExact, none, u"bet", 0, -1, nullptr, "exact: a prefix is no match"},
        /* 13 */ {FindExact, none, u"BETA", 0, 1, nullptr, "exact, without regard to case"},
        /* 14 */ {Delete, 0, nullptr, 0, 2, nullptr, "the count left"},
        /* 15 */ {Delete, 7, nullptr, 0, -1, nullptr, "no such item"},
        /* 16 */ {CurSel, 0, nullptr, 0, -1, nullptr, "nothing chosen"},
        /* 17 */ {Reset, 0, nullptr, 0, 0, nullptr, "the success result"},
        /* 18 */ {Count, 0, nullptr, 0, 0, nullptr, "emptied"},
    };
    const HWND controls[2] = {make(WC_COMBOBOXW, CBS_DROPDOWNLIST, 1010), make(WC_LISTBOXW, 0, 1011)};
    for (int k = 0; k < 2; ++k) {
        for (size_t i = 0; i < std::size(rows); ++i) {
            const Row& r = rows[i];
            // Fresh for each row, so text copied out by an earlier row cannot satisfy a later
            // check.
            char16_t buffer[32] = u"";
            // A Text row passes the buffer to be filled, a row with text passes that text, and the
            // rest pass data, which is 0 except in the SetData rows.
            LPARAM lp = r.op == Text ? reinterpret_cast<LPARAM>(buffer)
                : r.text             ? reinterpret_cast<LPARAM>(r.text)
                                     : r.data;
            EXPECT_EQ(SendMessageW(controls[k], names[r.op][k], r.wp, lp), r.result)
                << (k ? "list box" : "combo box") << ", row " << i << ": " << r.source;
            if (r.out) {
                EXPECT_EQ(std::u16string(buffer), r.out) << (k ? "list box" : "combo box") << ", row " << i;
            }
        }
    }
    EXPECT_TRUE(seen.empty());   // nothing the program does is reported
}

TEST_F(ControlsTest, EditLimitsFiltersAndReportsChanges)
{
    HWND e = make(WC_EDITW, ES_NUMBER, 3011);
    SendMessageW(e, EM_SETLIMITTEXT, 3, 0);
    // '1', '2' and '3' go in and give three EN_CHANGE. 'a' is refused by ES_NUMBER without a
    // change, and '4' meets the limit of 3 characters and gives the one EN_MAXTEXT.
    EXPECT_TRUE(user::typeText(e, u"12a34"));
    EXPECT_EQ(plat::win::windowText(e), u"123");   // 'a' refused, then the limit
    EXPECT_EQ(count(3011, EN_CHANGE), 3);
    EXPECT_EQ(count(3011, EN_MAXTEXT), 1);
    EXPECT_TRUE(SendMessageW(e, EM_GETMODIFY, 0, 0));
    // Text set by the program clears the modified flag that typing raised, yet it still adds a
    // fourth EN_CHANGE to the three from typing.
    SetWindowTextW(e, u"45");
    EXPECT_FALSE(SendMessageW(e, EM_GETMODIFY, 0, 0));
    EXPECT_EQ(count(3011, EN_CHANGE), 4);   // set by the program: still a change of a single-line edit
    HWND p = make(WC_EDITW, ES_PASSWORD, 3012);
    user::typeText(p, u"secret");
    EXPECT_EQ(SendMessageW(p, EM_GETPASSWORDCHAR, 0, 0), u'*');
    // 0 to -1 selects the whole text, so the copy has something to take. The known clipboard text
    // set next shows whether it was taken.
    SendMessageW(p, EM_SETSEL, 0, -1);
    setClipboardText(u"unchanged");
    SendMessageW(p, WM_COPY, 0, 0);
    EXPECT_EQ(clipboardText(), u"unchanged");   // a password does not leave its box
    HWND r = make(WC_EDITW, ES_READONLY, 3013, u"fixed");
    user::typeText(r, u"x");
    EXPECT_EQ(plat::win::windowText(r), u"fixed");
}

TEST_F(ControlsTest, ListViewColumnsAreReadSetAndInsertedByIndex)
{
    HWND h = make(WC_LISTVIEWW, LVS_REPORT, 2000);
    CListCtrl list;
    list.Attach(h);
    list.InsertColumn(0, u"Name", LVCFMT_LEFT, 80);
    list.InsertColumn(1, u"Value", LVCFMT_LEFT, 50);
    LVCOLUMNW col{};
    col.mask = 0x3F;
    ASSERT_TRUE(list.GetColumn(0, &col));
    EXPECT_EQ(col.cx, 80);
    // The mask limits what SetColumn writes. The width is left out, so column 0 stays 80 wide
    // while its heading and alignment change.
    col.mask = LVCF_TEXT | LVCF_FMT;
    // The structure serves reading and writing alike, so pszText is not const. SetColumn only
    // reads the text, which makes the cast of a literal acceptable here.
    col.pszText = const_cast<LPWSTR>(u"Item");
    // Swaps the alignment bits alone and hands back the other format bits as GetColumn gave them.
    col.fmt = (col.fmt & ~LVCFMT_JUSTIFYMASK) | LVCFMT_CENTER;
    list.SetColumn(0, &col);
    EXPECT_FALSE(list.GetColumn(3, &col));
    list.InsertColumn(2, u"Unit", LVCFMT_RIGHT);
    // Looks at the control's stored columns directly, so the check does not depend on GetColumn,
    // which is under test itself.
    auto* s = listViewState(h);
    ASSERT_EQ(s->columns.size(), 3u);
    EXPECT_EQ(s->columns[0].text, u"Item");
    EXPECT_EQ(s->columns[0].width, 80);   // kept
    EXPECT_EQ(s->columns[0].format, LVCFMT_CENTER);
    EXPECT_EQ(s->columns[2].format, LVCFMT_RIGHT);
    list.InsertItem(0, u"Speed");
    // InsertItem filled column 0 and this fills column 2. Column 1 is left out on purpose of the
    // check below: a cell that was not set reads as empty text.
    list.SetItemText(0, 2, u"mm/s");
    EXPECT_EQ(list.GetItemText(0, 2), u"mm/s");
    EXPECT_EQ(list.GetItemText(0, 1), u"");
    list.Detach();
}

TEST_F(ControlsTest, ListViewRowsTakeTheirPicturesFromASmallImageList)
{
    CImageList images;
    ASSERT_TRUE(images.Create(32, 32, ILC_COLOR32 | ILC_MASK, 4, 0));
    // Makes a square bitmap with two magenta columns at the left, the colour passed to Add as the
    // mask, and c everywhere else. The pixel read later at (5, 5) therefore shows c. The caller
    // deletes the returned handle.
    auto picture = [](int size, COLORREF c) {
        auto dib = plat::gdi::makeDib(size, size, 24);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) dib->setPixel(x, y, x < 2 ? RGB(255, 0, 255) : c);
        return plat::gdi::createBitmap(*dib);
    };
    HBITMAP fits = picture(32, RGB(0, 128, 0)), small = picture(16, RGB(0, 128, 0));
    // Add returns the new picture's index. The two refused calls after it return -1 and add
    // nothing, which is why index 1 has no picture further down.
    EXPECT_EQ(images.Add(fits, RGB(255, 0, 255)), 0);
    EXPECT_EQ(images.Add(small, RGB(255, 0, 255)), -1) << "a picture of another size";
    EXPECT_EQ(images.Add(nullptr, RGB(255, 0, 255)), -1);
    DeleteObject(fits);   // the list keeps its own copy
    DeleteObject(small);
    COLORREF mask = 0;
    // Gives the stored picture and, through mask, the colour that counts as transparent. An index
    // past the last picture gives null.
    const plat::gdi::Dib* kept = plat::ui::imageListPicture(images.GetSafeHandle(), 0, &mask);
    ASSERT_TRUE(kept);
    EXPECT_EQ(mask, RGB(255, 0, 255));
    EXPECT_EQ(kept->pixel(5, 5), RGB(0, 128, 0));
    EXPECT_FALSE(plat::ui::imageListPicture(images.GetSafeHandle(), 1, &mask));

    HWND h = make(WC_LISTVIEWW, LVS_REPORT, 2002);
    CListCtrl list;
    list.Attach(h);
    // SetImageList returns the list that was set before: null at first, then images when it is
    // taken off again. Taking it off before images is destroyed leaves the control without a
    // handle to a list that is gone.
    EXPECT_EQ(list.SetImageList(images.GetSafeHandle(), LVSIL_SMALL), nullptr);
    EXPECT_EQ(listViewState(h)->smallImages, images.GetSafeHandle());
    EXPECT_EQ(list.SetImageList(nullptr, LVSIL_SMALL), images.GetSafeHandle());
    list.Detach();

    // The raw handle is kept because the wrapper is about to drop it, and the check needs to ask
    // about the destroyed list.
    HIMAGELIST gone = images.GetSafeHandle();
    images.DeleteImageList();
    EXPECT_EQ(ImageList_GetImageCount(gone), 0) << "a destroyed list is no list";
}

// With columns of 80 and 50 the cells run from 0 to 80 and from 80 to 130. The heading is one kRow
// tall, so row i lies between kRow * (i + 1) and kRow * (i + 2).
TEST_F(ControlsTest, ListViewCellsLieBelowTheHeadingInColumnOrder)
{
    HWND h = make(WC_LISTVIEWW, LVS_REPORT, 2002);
    CListCtrl list;
    list.Attach(h);
    list.InsertColumn(0, u"Name", LVCFMT_LEFT, 80);
    list.InsertColumn(1, u"Value", LVCFMT_LEFT, 50);
    for (int i = 0; i < 2; ++i) list.InsertItem(i, u"x");
    constexpr LONG kRow = plat::ui::metrics::kRowHeight;
    RECT r{};
    ASSERT_TRUE(list.GetSubItemRect(1, 1, LVIR_LABEL, r));
    EXPECT_EQ(r.left, 80);
    EXPECT_EQ(r.right, 130);
    EXPECT_EQ(r.top, kRow * 2);   // the heading, then row 0
    EXPECT_EQ(r.bottom, kRow * 3);
    // For column 0, LVIR_BOUNDS covers all the columns, so the right edge is 130 and not 80. With
    // two rows and two columns, index 2 of either kind has no rectangle.
    ASSERT_TRUE(list.GetSubItemRect(0, 0, LVIR_BOUNDS, r));
    EXPECT_EQ(r.right, 130);   // the whole row
    EXPECT_FALSE(list.GetSubItemRect(2, 0, LVIR_BOUNDS, r));
    EXPECT_FALSE(list.GetSubItemRect(0, 2, LVIR_BOUNDS, r));
    // The points lie close to the edges: x 79 is still column 0 and x 85 is in column 1, while x
    // 131 is past the last column. Of the other misses, y 3 is in the heading and y kRow * 3 is
    // the first line below row 1.
    struct Row {
        POINT pt;
        int item, subItem;
    } rows[] = {{{85, kRow + 1}, 0, 1},
                {{79, kRow * 2 + 3}, 1, 0},
                {{10, 3}, -1, 0},
                {{131, kRow + 1}, -1, 0},
                {{10, kRow * 3}, -1, 0}};
    for (const auto& row : rows) {
        // SubItemHitTest returns the item and also writes item and column into info. A miss gives
        // item -1 with column 0.
        LVHITTESTINFO info{};
        info.pt = row.pt;
        EXPECT_EQ(list.SubItemHitTest(&info), row.item) << row.pt.x << "," << row.pt.y;
        EXPECT_EQ(info.iItem, row.item);
        EXPECT_EQ(info.iSubItem, row.subItem);
    }
    list.Detach();
}

TEST_F(ControlsTest, ListViewSelectionCanBeRefusedByTheParent)
{
    HWND h = make(WC_LISTVIEWW, LVS_REPORT | LVS_SINGLESEL, 2001);
    CListCtrl list;
    list.Attach(h);
    list.InsertColumn(0, u"A");
    for (int i = 0; i < 3; ++i) list.InsertItem(i, u"x");
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);   // single selection: 0 loses it
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
    // From here the parent answers TRUE to LVN_ITEMCHANGING. Row 2 must then stay selected, so the
    // old selection may not be cleared before the new one is allowed.
    refuse = true;
    EXPECT_FALSE(list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
    // The position works as a cursor: GetNextSelectedItem returns the row it stands for and moves
    // it on, and null means no further selected row.
    POSITION pos = list.GetFirstSelectedItemPosition();
    EXPECT_EQ(list.GetNextSelectedItem(pos), 2);
    EXPECT_EQ(pos, nullptr);
    list.Detach();
}

TEST_F(ControlsTest, TreeWalksInsertsSortedAndKeepsSelectionWhenRefused)
{
    HWND h = make(WC_TREEVIEWW, TVS_HASBUTTONS, 2002);
    CTreeCtrl tree;
    tree.Attach(h);
    // Without a place given the item goes last among its siblings. TVI_SORT on the next line puts
    // "a" before it, though "a" is added later.
    HTREEITEM b = tree.InsertItem(u"b");
    HTREEITEM a = tree.InsertItem(u"a", TVI_ROOT, TVI_SORT);
    HTREEITEM child = tree.InsertItem(u"child", b);
    EXPECT_EQ(tree.GetRootItem(), a);
    EXPECT_EQ(tree.GetNextSiblingItem(a), b);
    EXPECT_EQ(tree.GetChildItem(b), child);
    EXPECT_EQ(tree.GetParentItem(child), b);
    EXPECT_EQ(tree.GetNextVisibleItem(b), nullptr);   // collapsed
    // Expanding is what makes the child visible: the same question about b gave null just before
    // and gives child now.
    tree.Expand(b, TVE_EXPAND);
    EXPECT_EQ(tree.GetNextVisibleItem(b), child);
    EXPECT_EQ(count(2002, TVN_ITEMEXPANDINGW), 0);   // the program's expand is not reported
    RECT r;
    // FALSE asks for the whole line, not only the text. The visible lines are a, b and child, so
    // child's top is two item heights down.
    ASSERT_TRUE(tree.GetItemRect(child, &r, FALSE));
    EXPECT_EQ(r.top, 2 * tree.GetItemHeight());
    EXPECT_TRUE(tree.SelectItem(a));
    EXPECT_EQ(count(2002, TVN_SELCHANGEDW), 1);   // a program's selection is reported
    // The veto comes through TVN_SELCHANGINGW, before anything has changed, so a stays selected.
    refuse = true;
    EXPECT_FALSE(tree.SelectItem(child));
    EXPECT_EQ(tree.GetSelectedItem(), a);
    // Deleting b takes its child along, which leaves one item and reports two deletions.
    tree.DeleteItem(b);
    EXPECT_EQ(tree.GetCount(), 1u);
    EXPECT_EQ(count(2002, TVN_DELETEITEMW), 2);
    tree.Detach();
}

TEST_F(ControlsTest, RangesOfProgressUpDownAndIpAddress)
{
    HWND p = make(PROGRESS_CLASSW, 0, 1029);
    SendMessageW(p, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    // PBM_SETPOS returns the position before the call, here the starting 0, and not the clamped
    // 100.
    EXPECT_EQ(SendMessageW(p, PBM_SETPOS, 150, 0), 0);
    EXPECT_EQ(SendMessageW(p, PBM_GETPOS, 0, 0), 100);   // clamped
    SendMessageW(p, PBM_SETPOS, 95, 0);
    // The step is 10 by default: 95 + 10 = 105 is 5 past the end of 0 .. 100, and the bar goes on
    // from 5.
    SendMessageW(p, PBM_STEPIT, 0, 0);
    EXPECT_EQ(SendMessageW(p, PBM_GETPOS, 0, 0), 5);   // past the end it starts over

    HWND buddy = make(WC_EDITW, 0, 1030);
    HWND spin = make(UPDOWN_CLASSW, UDS_SETBUDDYINT, 1031);
    // The low word is the upper end and the high word the lower one, so the upper end is 0 and the
    // lower 100. One step up from 50 therefore gives 49.
    EXPECT_EQ(SendMessageW(spin, UDM_GETRANGE, 0, 0), MAKELONG(0, 100));   // the control starts at 100 .. 0
    SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
    // With UDS_SETBUDDYINT the new position is also written into the buddy's text, which is where
    // the test reads it.
    SendMessageW(spin, UDM_SETPOS32, 0, 50);
    EXPECT_TRUE(user::spin(spin, 1));
    EXPECT_EQ(plat::win::windowText(buddy), u"49");   // "up" goes towards 0 in that range
    // Lower end first, then upper: 1 .. 3, so up now raises the value. The spin takes its position
    // from the text typed into the buddy, and at 3 a step up stays there because the style has no
    // wrapping.
    SendMessageW(spin, UDM_SETRANGE32, 1, 3);
    SetWindowTextW(buddy, u"3");
    user::spin(spin, 1);
    EXPECT_EQ(plat::win::windowText(buddy), u"3");
    SetWindowTextW(buddy, u"abc");
    BOOL error = FALSE;
    // The text "abc" is no number, so the position cannot be read and the flag passed in lParam is
    // set.
    SendMessageW(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error));
    EXPECT_TRUE(error);

    HWND ip = make(WC_IPADDRESSW, 0, 1013);
    DWORD a = 1;
    // The result counts the fields that are filled in. With none filled the address is still
    // written, so a goes from 1 to 0.
    EXPECT_EQ(SendMessageW(ip, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&a)), 0);
    EXPECT_EQ(a, 0u);
    // Limits field 0 to 1 .. 223, so the 250 entered next becomes 223. Two fields are filled,
    // hence the result 2. The blank ones count as 0 in the packed address but stay blank in the
    // text.
    SendMessageW(ip, IPM_SETRANGE, 0, MAKEIPRANGE(1, 223));
    user::setIpField(ip, 0, u"250");
    user::setIpField(ip, 1, u"12");
    EXPECT_EQ(SendMessageW(ip, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&a)), 2);
    EXPECT_EQ(a, MAKEIPADDRESS(223, 12, 0, 0));
    EXPECT_EQ(plat::win::windowText(ip), u"223.12..");
    EXPECT_FALSE(user::setIpField(ip, 2, u"1x"));
}

TEST_F(ControlsTest, ReflectedNotificationsReachTheControlsObjectFirst)
{
    // The handler is registered in the constructor, so it is in place before Create makes the
    // window.
    struct Counting : CButton {
        int clicks = 0;
        Counting()
        {
            onReflect(WM_COMMAND, BN_CLICKED, [this](WPARAM, LPARAM, LRESULT*) {
                ++clicks;
                return true;   // handled: the parent does not see it
            });
        }
    } button;
    CWnd host;
    int hostSaw = 0;
    // The host has a handler for both ids. That hostSaw stays 0 after the first click thus shows
    // that the button's object kept the message, not that nobody was listening for 77.
    host.onCommand(77, [&] { ++hostSaw; });
    host.onCommand(78, [&] { ++hostSaw; });
    ASSERT_TRUE(
        host.CreateEx(0, nullptr, u"host", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 200, 100}, nullptr, 0));
    ASSERT_TRUE(button.Create(u"Go", BS_PUSHBUTTON | WS_VISIBLE, RECT{0, 0, 50, 20}, &host, 77));
    EXPECT_EQ(plat::ui::kindOf(button.m_hWnd), ControlKind::PushButton);
    EXPECT_TRUE(user::click(button.m_hWnd));
    EXPECT_EQ(button.clicks, 1);
    EXPECT_EQ(hostSaw, 0);
    // A plain control (no object of its own) reaches the parent's map.
    HWND plain = CreateWindowExW(0, WC_BUTTONW, u"Plain", WS_CHILD | WS_VISIBLE, 0, 30, 50, 20, host.m_hWnd,
                                 reinterpret_cast<HMENU>(static_cast<std::intptr_t>(78)), nullptr, nullptr);
    EXPECT_TRUE(user::click(plain));
    EXPECT_EQ(hostSaw, 1);
}

}   // namespace

namespace {

TEST_F(ControlsTest, SubclassedEditSeesKeysAndTheHeldModifierFirst)
{
    // A filtering edit in the style of the pages: it drops what it refuses before the edit sees it.
    struct DigitsOnly : CEdit {
        bool ctrlAtKeyDown = false;
        DigitsOnly()
        {
            // GetKeyState reports a held key in its top bit, which makes the SHORT negative.
            // Default() then hands the key on, so the edit keeps its own handling of keys such as
            // the arrows.
            on(WM_KEYDOWN, [this](WPARAM, LPARAM) {
                ctrlAtKeyDown = GetKeyState(VK_CONTROL) < 0;
                return Default();
            });
            // Character 8 is Backspace and has to pass, or nothing could be erased. What is
            // refused returns 0 without Default(), so the edit does not see it: "1a2-3" leaves
            // "123".
            on(WM_CHAR, [this](WPARAM ch, LPARAM) {
                return (ch >= u'0' && ch <= u'9') || ch == 8 ? Default() : LRESULT{0};
            });
        }
    } edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_TABSTOP, RECT{0, 0, 80, 20}, &parent, 4001));
    user::typeText(edit.m_hWnd, u"1a2-3");
    EXPECT_EQ(plat::win::windowText(edit.m_hWnd), u"123");
    EXPECT_TRUE(user::pressKey(edit.m_hWnd, 'A', 0, VK_CONTROL));
    EXPECT_TRUE(edit.ctrlAtKeyDown);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);   // released again
    // The flag is written anew at each key press, so a press without the modifier turns it back to
    // false.
    user::pressKey(edit.m_hWnd, 'B');
    EXPECT_FALSE(edit.ctrlAtKeyDown);
}


// A person closes a window only through a close box they can reach: one with a system menu that
// holds the close command, while the window is enabled.
TEST_F(ControlsTest, MonthCalendarTakesRangesUpToItsMaximumAndStartsToday)
{
    // A calendar starts on the current day, so the clock is fixed before the controls are made. 14
    // March 2026 is a Saturday, which is 6 when Sunday is 0.
    plat::ScopedLocalTime now(*plat::parseLocalTime("2026-03-14T09:30:00"));
    HWND cal = make(MONTHCAL_CLASSW, MCS_MULTISELECT, 40);
    HWND single = make(MONTHCAL_CLASSW, 0, 41);
    ASSERT_EQ(kindOf(cal), ControlKind::MonthCalendar);
    auto day = [](int y, int m, int d) {
        SYSTEMTIME t{};
        t.wYear = static_cast<WORD>(y);
        t.wMonth = static_cast<WORD>(m);
        t.wDay = static_cast<WORD>(d);
        return t;
    };
    SYSTEMTIME range[2] = {};
    ASSERT_TRUE(SendMessageW(cal, MCM_GETSELRANGE, 0, reinterpret_cast<LPARAM>(range)));
    EXPECT_EQ(range[0].wDay, 14);
    EXPECT_EQ(range[1].wDay, 14);
    EXPECT_EQ(range[0].wDayOfWeek, 6);
    // A calendar with multiple selection allows 7 days until told otherwise. One without it
    // refuses to have the maximum changed.
    EXPECT_EQ(SendMessageW(cal, MCM_GETMAXSELCOUNT, 0, 0), 7);
    EXPECT_TRUE(SendMessageW(cal, MCM_SETMAXSELCOUNT, 366, 0));
    EXPECT_FALSE(SendMessageW(single, MCM_SETMAXSELCOUNT, 366, 0));
    struct Row {
        SYSTEMTIME first, last;
        bool taken;
    };
    // Both end days count. Row 0 is exactly the maximum of 366; row 1 is the 365 days of 2025 plus
    // two, one too many.
    const Row rows[] = {
        /* 0 */ {day(2024, 1, 1), day(2024, 12, 31), true},    // 366 days of a leap year
        /* 1 */ {day(2025, 1, 1), day(2026, 1, 2), false},     // 367 days
        /* 2 */ {day(2026, 3, 15), day(2026, 3, 14), true},    // given backwards
        /* 3 */ {day(2025, 2, 29), day(2025, 3, 1), false},    // no such day
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SYSTEMTIME r[2] = {rows[i].first, rows[i].last};
        EXPECT_EQ(SendMessageW(cal, MCM_SETSELRANGE, 0, reinterpret_cast<LPARAM>(r)) != 0, rows[i].taken)
            << "row " << i;
    }
    // Row 3 was refused and changed nothing, so this is row 2's range with its ends put in order:
    // the 14th, then the 15th.
    SendMessageW(cal, MCM_GETSELRANGE, 0, reinterpret_cast<LPARAM>(range));
    EXPECT_EQ(range[0].wDay, 14);
    EXPECT_EQ(range[1].wDay, 15);
    // A person's range notifies the change and the choice; a 367th day is refused unsent.
    seen.clear();
    EXPECT_TRUE(user::pickDays(cal, day(2026, 3, 1), day(2026, 3, 31)));
    EXPECT_EQ(count(40, MCN_SELCHANGE), 1);
    EXPECT_EQ(count(40, MCN_SELECT), 1);
    EXPECT_FALSE(user::pickDays(cal, day(2025, 1, 1), day(2026, 1, 2)));
    EXPECT_EQ(count(40, MCN_SELECT), 1);
    // The refused pick left 1 to 31 March in place: 31 days, with 30 between the first and the
    // last.
    EXPECT_EQ(daysBetween(monthCalendarState(cal)->first, monthCalendarState(cal)->last), 30);
    // One day only in a calendar without multiple selection.
    EXPECT_FALSE(user::pickDays(single, day(2026, 3, 1), day(2026, 3, 2)));
    EXPECT_TRUE(user::pickDays(single, day(2026, 3, 2), day(2026, 3, 2)));
    SYSTEMTIME cur{};
    SendMessageW(single, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&cur));
    EXPECT_EQ(cur.wDay, 2);
}

TEST_F(ControlsTest, ToolBarLaysOutItsButtonsAndSendsTheClicksOfEnabledOnes)
{
    HWND bar = make(TOOLBARCLASSNAMEW, TBSTYLE_FLAT, 1100);
    // It lies along the parent's top, as wide as the client area, wherever it was made.
    RECT c, r;
    GetClientRect(parent.m_hWnd, &c);
    GetWindowRect(bar, &r);
    EXPECT_EQ(r.right - r.left, c.right);
    EXPECT_EQ(r.bottom - r.top, metrics::kToolBarHeight);
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 3, 0));
    auto dib = plat::gdi::makeDib(16, 16, 24);
    HBITMAP picture = plat::gdi::createBitmap(*dib);
    // The same picture added three times gives three entries, 0 to 2, one for each image index
    // used by the buttons below.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(images.Add(picture, RGB(255, 0, 255)), k);
    DeleteObject(picture);
    EXPECT_EQ(SendMessageW(bar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images.GetSafeHandle())), 0);
    // The first field is the image index of a button but the width of a separator, where 0 means
    // the default width. Command 12 starts without the enabled state and 13 is hidden; both still
    // take an index.
    const TBBUTTON buttons[] = {
        {0, 0, TBSTATE_ENABLED, BTNS_SEP, {}, 0, 0},  {0, 11, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
        {1, 12, 0, BTNS_BUTTON, {}, 0, 0},             {60, 0, TBSTATE_ENABLED, BTNS_SEP, {}, 0, 0},
        {2, 13, TBSTATE_ENABLED | TBSTATE_HIDDEN, BTNS_BUTTON, {}, 0, 0},
        {2, 14, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
    };
    // Tells the bar which layout of TBBUTTON the caller uses. It has to come before the buttons
    // are added.
    SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    EXPECT_TRUE(SendMessageW(bar, TB_ADDBUTTONSW, std::size(buttons), reinterpret_cast<LPARAM>(buttons)));
    EXPECT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 6);
    // Indexes count separators and hidden buttons too, so command 14 is at 5 and not at 2.
    EXPECT_EQ(SendMessageW(bar, TB_COMMANDTOINDEX, 14, 0), 5);
    EXPECT_EQ(SendMessageW(bar, TB_COMMANDTOINDEX, 0, 0), -1) << "a separator has no command";
    TBBUTTON back{};
    EXPECT_TRUE(SendMessageW(bar, TB_GETBUTTON, 2, reinterpret_cast<LPARAM>(&back)));
    EXPECT_EQ(back.idCommand, 12);
    EXPECT_EQ(back.iBitmap, 1);
    EXPECT_FALSE(SendMessageW(bar, TB_GETBUTTON, 6, reinterpret_cast<LPARAM>(&back)));

    // Places: separator 8, buttons 23, the wide separator its own width, the hidden button none.
    const int lefts[] = {0, 8, 31, 54, 114, 114};
    const int rights[] = {8, 31, 54, 114, 114, 137};
    for (size_t k = 0; k < std::size(lefts); ++k) {
        RECT item{};
        EXPECT_TRUE(SendMessageW(bar, TB_GETITEMRECT, k, reinterpret_cast<LPARAM>(&item)));
        EXPECT_EQ(item.left, lefts[k]) << "button " << k;
        EXPECT_EQ(item.right, rights[k]) << "button " << k;
        EXPECT_EQ(item.bottom - item.top, metrics::kToolButtonHeight);
    }
    // A control of the program over the wide separator lies in the bar.
    RECT room{};
    SendMessageW(bar, TB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&room));
    // The item's rectangle is in the bar's client coordinates, which are the ones a child of the
    // bar is placed by, so it is used without conversion.
    HWND edit = CreateWindowExW(0, WC_EDITW, u" 100 %", WS_CHILD | WS_VISIBLE | ES_READONLY, room.left, room.top,
                                room.right - room.left, room.bottom - room.top, bar, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetParent(edit), bar);

    struct Row {
        int id;
        bool clicked;
    };
    const Row rows[] = {/* 0 */ {11, true}, /* 1 */ {12, false},   // disabled
                        /* 2 */ {13, false},                       // hidden
                        /* 3 */ {14, true}, /* 4 */ {0, false}, /* 5 */ {99, false}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        // Cleared for each row, so the expected count is 1 or 0 and not a running total.
        seen.clear();
        EXPECT_EQ(user::clickToolButton(bar, rows[i].id), rows[i].clicked) << "row " << i;
        EXPECT_EQ(count(rows[i].id, BN_CLICKED), rows[i].clicked ? 1 : 0) << "row " << i;
    }
    // Enabled by the program, the button takes clicks; disabled again, none.
    EXPECT_FALSE(SendMessageW(bar, TB_ISBUTTONENABLED, 12, 0));
    EXPECT_TRUE(SendMessageW(bar, TB_ENABLEBUTTON, 12, MAKELPARAM(TRUE, 0)));
    EXPECT_TRUE(SendMessageW(bar, TB_ISBUTTONENABLED, 12, 0));
    seen.clear();
    EXPECT_TRUE(user::clickToolButton(bar, 12));
    EXPECT_EQ(count(12, BN_CLICKED), 1);
    SendMessageW(bar, TB_ENABLEBUTTON, 11, MAKELPARAM(FALSE, 0));
    EXPECT_FALSE(user::clickToolButton(bar, 11));
    // No button has command 77, so there is nothing to enable and the message fails.
    EXPECT_FALSE(SendMessageW(bar, TB_ENABLEBUTTON, 77, MAKELPARAM(TRUE, 0)));
    // A press on one button and a release on another is no click.
    RECT a{}, b{};
    // Indexes 2 and 5 are commands 12 and 14, both enabled by now. Pressed and released on its
    // own, either would send a click, so the silence comes from the two ends being on different
    // buttons.
    SendMessageW(bar, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&a));
    SendMessageW(bar, TB_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&b));
    seen.clear();
    SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(a.left + 3), 5));
    SendMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(b.left + 3), 5));
    EXPECT_TRUE(seen.empty());
    // The parent's new size reaches the bar when the parent passes it on.
    MoveWindow(parent.m_hWnd, 0, 0, 640, 300, TRUE);
    // The message carries a size of 0, yet the bar ends up as wide as the parent's client area: it
    // takes its width from the parent and not from the message.
    SendMessageW(bar, WM_SIZE, 0, 0);
    GetClientRect(parent.m_hWnd, &c);
    GetWindowRect(bar, &r);
    EXPECT_EQ(r.right - r.left, c.right);
}

// A splitter tells its parent the pointer's way across an upright bar or along a lying one, from
// a person's drag or from the button messages; a move of 0, a release without a press and a
// disabled bar tell nothing. The bar stays where the parent put it.
TEST_F(ControlsTest, SplitterTellsItsParentHowFarItWasDragged)
{
    HWND upright = make(WC_SPLITTERW, SPLS_VERTICAL, 1200);
    HWND lying = make(WC_SPLITTERW, 0, 1201);
    EXPECT_EQ(kindOf(upright), ControlKind::Splitter);
    std::vector<int> moves;
    // Takes the place of the fixture's WM_NOTIFY handler, so it has to log into seen itself. If
    // both ran, the counts of 1 further down would be 2.
    parent.on(WM_NOTIFY, [&](WPARAM, LPARAM l) {
        auto* h = reinterpret_cast<NMHDR*>(l);
        if (h->code == SPN_MOVED) moves.push_back(reinterpret_cast<NMSPLITTER*>(l)->delta);
        seen.emplace_back(static_cast<int>(h->idFrom), h->code);
        return LRESULT{0};
    });
    // The way is the release minus the press on the axis across the bar: 41 - 1 = 40 in row 0, -29
    // - 1 = -30 in row 1, -19 - 1 = -20 in row 2.
    struct Row {
        HWND bar;
        POINT down, up;   // client points of the button messages
        std::vector<int> told;
        const char* what;
    } rows[] = {
        /* 0 */ {upright, {1, 5}, {41, 90}, {40}, "across an upright bar; the way along it does not count"},
        /* 1 */ {upright, {1, 5}, {-29, 5}, {-30}, "to the left, past the bar's edge"},
        /* 2 */ {lying, {5, 1}, {90, -19}, {-20}, "up a lying bar"},
        /* 3 */ {lying, {5, 1}, {5, 1}, {}, "no way: nothing"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        moves.clear();
        RECT before{}, after{};
        GetWindowRect(r.bar, &before);
        // A coordinate travels as 16 bits, so -29 is sent as 65507 and must be read back as a
        // signed value. Otherwise a drag past the left or top edge would look like a huge move the
        // other way.
        SendMessageW(r.bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(r.down.x), static_cast<WORD>(r.down.y)));
        EXPECT_TRUE(splitterState(r.bar)->pressed);
        SendMessageW(r.bar, WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(r.up.x), static_cast<WORD>(r.up.y)));
        EXPECT_FALSE(splitterState(r.bar)->pressed);
        EXPECT_EQ(moves, r.told);
        GetWindowRect(r.bar, &after);
        EXPECT_TRUE(before.left == after.left && before.top == after.top && before.right == after.right && before.bottom == after.bottom);
    }
    // Row 3 moved the same bar by 0 after row 2's -20. A move that is not told does not replace
    // the last one.
    EXPECT_EQ(SendMessageW(lying, SPM_GETMOVE, 0, 0), -20) << "the last move that was told";
    // A release without a press tells nothing.
    moves.clear();
    SendMessageW(upright, WM_LBUTTONUP, 0, MAKELPARAM(60, 5));
    EXPECT_TRUE(moves.empty());
    // A person's drag, through the queue: the way as given, the notification from the bar's id.
    seen.clear();
    EXPECT_TRUE(user::dragSplitter(upright, 25));
    EXPECT_TRUE(user::dragSplitter(lying, -7));
    EXPECT_EQ(moves, (std::vector<int>{25, -7}));
    EXPECT_EQ(count(1200, SPN_MOVED), 1);
    EXPECT_EQ(count(1201, SPN_MOVED), 1);
    EXPECT_FALSE(user::dragSplitter(upright, 0));
    EnableWindow(upright, FALSE);
    // Emptied because 25 and -7 are still in it. The messages sent straight to the disabled bar
    // afterwards show that the bar itself ignores them, not only the helper.
    moves.clear();
    EXPECT_FALSE(user::dragSplitter(upright, 10)) << "a disabled bar is out of reach";
    SendMessageW(upright, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 5));
    SendMessageW(upright, WM_LBUTTONUP, 0, MAKELPARAM(20, 5));
    EXPECT_TRUE(moves.empty());
}

TEST_F(ControlsTest, DroppedFilesReachTheWindowThatAcceptsThem)
{
    std::vector<std::u16string> names;
    POINT at{};
    // Hides the fixture's count() in this test.
    UINT count = 0;
    parent.on(WM_DROPFILES, [&](WPARAM w, LPARAM) {
        HDROP drop = reinterpret_cast<HDROP>(w);
        // The index 0xFFFFFFFF asks for the number of files instead of a name.
        count = DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0);
        names.clear();
        for (UINT k = 0; k < count; ++k) {
            // Without a buffer the call returns the length without the terminator. The second call
            // is then told size() + 1, since the size it takes includes the terminator, which
            // lands on the one the string already keeps after its last character.
            std::u16string name(DragQueryFileW(drop, k, nullptr, 0), u'\0');
            DragQueryFileW(drop, k, name.data(), static_cast<UINT>(name.size() + 1));
            names.push_back(name);
        }
        // Room for three characters and the terminator, so "/tmp/a.bin" comes back as "/tm" and
        // the result is 3.
        char16_t small[4] = {};
        EXPECT_EQ(DragQueryFileW(drop, 0, small, 4), 3u) << "cut to the buffer";
        EXPECT_EQ(std::u16string(small), u"/tm");
        EXPECT_EQ(DragQueryFileW(drop, count, small, 4), 0u);
        DragQueryPoint(drop, &at);
        // Gives back the memory behind the handle, so it has to follow the last query. openDrops()
        // is checked for 0 below.
        DragFinish(drop);
        return LRESULT{0};
    });
    // The child does not accept files itself, so a drop on it depends on the parent's setting.
    HWND child = make(WC_STATICW, 0, 1200);
    const std::vector<std::u16string> files = {u"/tmp/a.bin", u"/tmp/b.bin", u"/tmp/c.bin"};
    // Not accepted yet: nothing goes.
    EXPECT_FALSE(user::dropFiles(child, files));
    DragAcceptFiles(parent.m_hWnd, TRUE);
    EXPECT_TRUE(GetWindowLongW(parent.m_hWnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    // A drop on a child goes to the accepting parent, with every name and the point.
    EXPECT_TRUE(user::dropFiles(child, files, POINT{40, 12}));
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(names, files);
    EXPECT_EQ(at.x, 40);
    EXPECT_EQ(plat::ui::openDrops(), 0) << "the handle was given back";
    EXPECT_FALSE(user::dropFiles(child, {})) << "no files, no drop";
    EnableWindow(parent.m_hWnd, FALSE);
    EXPECT_FALSE(user::dropFiles(child, files));
    EnableWindow(parent.m_hWnd, TRUE);
    DragAcceptFiles(parent.m_hWnd, FALSE);
    EXPECT_FALSE(user::dropFiles(parent.m_hWnd, files));
}

namespace {
// A starting folder can be selected only once the chooser's window exists, which BFFM_INITIALIZED
// announces. data is the lParam of the BROWSEINFOW, here the path, and TRUE says that it is a path
// and not an item list.
int startInSelection(HWND hwnd, UINT msg, LPARAM, LPARAM data)
{
    if (msg == BFFM_INITIALIZED) SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE, data);
    return 0;
}
}   // namespace

TEST_F(ControlsTest, FolderChooserStartsInTheSelectedFolderAndAnswersByThePolicy)
{
    const std::string here = ::testing::TempDir();
    const std::u16string start = plat::toUtf16(here);
    struct Row {
        std::optional<std::u16string> answer;
        bool chosen;
    };
    const Row rows[] = {
        /* 0 */ {start, true},
        /* 1 */ {std::nullopt, false},                     // cancelled
        /* 2 */ {u"/no/such/folder/at/all", false},        // not a file-system folder
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        FileDialogRequest asked;
        // Starts as true, so the check for a disabled owner also fails if the chooser does not ask
        // for an answer at all.
        bool ownerEnabled = true;
        // Runs while the chooser is open, which is the only time the owner is disabled. It refers
        // to locals of this pass of the loop, so it is taken out again right after the call.
        answerFileDialogsBy([&](const FileDialogRequest& r) {
            asked = r;
            ownerEnabled = IsWindowEnabled(parent.m_hWnd);
            return rows[i].answer;
        });
        char16_t name[MAX_PATH] = {};
        BROWSEINFOW bi{};
        bi.hwndOwner = parent.m_hWnd;
        bi.pszDisplayName = name;
        bi.lpszTitle = u"Select a folder";
        bi.ulFlags = BIF_RETURNONLYFSDIRS;
        bi.lpfn = startInSelection;
        bi.lParam = reinterpret_cast<LPARAM>(start.c_str());
        PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&bi);
        answerFileDialogsBy(nullptr);
        EXPECT_TRUE(asked.folder) << "row " << i;
        EXPECT_EQ(asked.title, u"Select a folder") << "row " << i;
        EXPECT_EQ(asked.initialFolder, start) << "row " << i;
        EXPECT_FALSE(ownerEnabled) << "row " << i << ": the chooser is modal";
        EXPECT_TRUE(IsWindowEnabled(parent.m_hWnd)) << "row " << i;
        EXPECT_EQ(item != nullptr, rows[i].chosen) << "row " << i;
        // Nothing was chosen, so there is no path to read and no list to free.
        if (!item) continue;
        char16_t path[MAX_PATH] = {};
        EXPECT_TRUE(SHGetPathFromIDListW(item, path));
        EXPECT_EQ(std::u16string(path), start);
        // The returned item list belongs to the caller, who has to free it.
        ILFree(item);
    }
    EXPECT_FALSE(SHGetPathFromIDListW(nullptr, nullptr));
}

TEST(WindowScrollBars, KeepTheirRangeAndSendAPersonsScrolling)
{
    CWnd box, plain;
    ASSERT_TRUE(box.CreateEx(0, nullptr, u"box", WS_OVERLAPPED | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL,
                             RECT{0, 0, 200, 100}, nullptr, 0));
    ASSERT_TRUE(plain.CreateEx(0, nullptr, u"plain", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 200, 100}, nullptr, 0));
    std::vector<std::pair<UINT, WPARAM>> heard;
    // msg is captured by value, as the loop variable is gone by the time the handler runs.
    for (UINT msg : {WM_HSCROLL, WM_VSCROLL})
        box.on(msg, [&heard, msg](WPARAM w, LPARAM) {
            heard.emplace_back(msg, w);
            return LRESULT{0};
        });
    // 600 units, 0 to 599, with 200 in view, so the last position is 599 - 200 + 1 = 400. That is
    // why 400 is kept below and 401 is not.
    SCROLLINFO range{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 599, 200, 0, 0};
    EXPECT_EQ(SetScrollInfo(box.m_hWnd, SB_HORZ, &range, TRUE), 0);
    EXPECT_TRUE(plat::ui::scrollBarState(box.m_hWnd, SB_HORZ)->shown());
    EXPECT_FALSE(plat::ui::scrollBarState(box.m_hWnd, SB_VERT)->shown()) << "nothing set: no bar";
    struct Row {
        int pos;
        int kept;
    };
    // Positions stay within min .. max - page + 1.
    const Row rows[] = {/* 0 */ {150, 150}, /* 1 */ {-5, 0}, /* 2 */ {400, 400}, /* 3 */ {401, 400}, /* 4 */ {9999, 400}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        // With SIF_POS alone the range and page stay as they are, which the checks of nMax and
        // nPage confirm after each row.
        SCROLLINFO to{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, rows[i].pos, 0};
        EXPECT_EQ(SetScrollInfo(box.m_hWnd, SB_HORZ, &to, TRUE), rows[i].kept) << "row " << i;
        SCROLLINFO back{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        EXPECT_TRUE(GetScrollInfo(box.m_hWnd, SB_HORZ, &back));
        EXPECT_EQ(back.nPos, rows[i].kept) << "row " << i;
        EXPECT_EQ(back.nMax, 599);
        EXPECT_EQ(back.nPage, 200u);
    }
    // A range the page covers: no bar.
    SCROLLINFO small{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 99, 200, 0, 0};
    SetScrollInfo(box.m_hWnd, SB_VERT, &small, TRUE);
    EXPECT_FALSE(plat::ui::scrollBarState(box.m_hWnd, SB_VERT)->shown());
    // A person's scrolling reaches the window; one without the bar takes none.
    EXPECT_TRUE(user::scrollWindow(box.m_hWnd, SB_HORZ, SB_THUMBPOSITION, 120));
    // The window has the vertical style, so the request reaches it even though that bar is not
    // shown at the moment.
    EXPECT_TRUE(user::scrollWindow(box.m_hWnd, SB_VERT, SB_LINEDOWN));
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].first, WM_HSCROLL);
    // For a thumb position the high word of wParam carries the place scrolled to.
    EXPECT_EQ(heard[0].second, MAKEWPARAM(SB_THUMBPOSITION, 120));
    EXPECT_EQ(heard[1].first, WM_VSCROLL);
    EXPECT_FALSE(user::scrollWindow(plain.m_hWnd, SB_HORZ, SB_LINEDOWN));
    // A window without scroll bar styles keeps no range: setting one returns 0 and reading it back
    // fails.
    EXPECT_EQ(SetScrollInfo(plain.m_hWnd, SB_HORZ, &range, TRUE), 0);
    EXPECT_FALSE(GetScrollInfo(plain.m_hWnd, SB_HORZ, &range));
    EnableWindow(box.m_hWnd, FALSE);
    EXPECT_FALSE(user::scrollWindow(box.m_hWnd, SB_HORZ, SB_LINEDOWN));
}

TEST(CloseBox, OnlyAReachableCloseBoxClosesTheWindow)
{
    CWnd windows[4];
    // Creates the window in the array of the test, so the object outlives the call and the
    // returned handle stays valid.
    auto top = [&windows](int i, DWORD style) {
        windows[i].CreateEx(0, nullptr, u"top", style | WS_VISIBLE, RECT{0, 0, 200, 100}, nullptr, 0);
        return windows[i].m_hWnd;
    };
    const HWND plain = top(0, WS_POPUP | WS_CAPTION | WS_SYSMENU);
    const HWND busy = top(1, WS_POPUP | WS_CAPTION);   // a busy dialog's: no close box
    const HWND disabled = top(2, WS_POPUP | WS_CAPTION | WS_SYSMENU);
    const HWND noClose = top(3, WS_POPUP | WS_CAPTION | WS_SYSMENU);
    EnableWindow(disabled, FALSE);
    // FALSE gives this window's own copy of the system menu, so taking out the close command
    // leaves the other windows' menus alone.
    RemoveMenu(GetSystemMenu(noClose, FALSE), SC_CLOSE, MF_BYCOMMAND);

    // Each of these differs from plain in one respect: no system menu, disabled, or no close
    // command. The refused close leaves the window standing, so the loop destroys it itself.
    for (HWND refused : {busy, disabled, noClose}) {
        EXPECT_FALSE(user::canClose(refused));
        EXPECT_FALSE(user::closeWindow(refused));
        EXPECT_TRUE(IsWindow(refused));
        DestroyWindow(refused);
    }
    EXPECT_TRUE(user::canClose(plain));
    EXPECT_TRUE(user::closeWindow(plain));
    EXPECT_FALSE(IsWindow(plain));
}

}   // namespace
