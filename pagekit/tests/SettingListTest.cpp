// The setting list as its owner uses it and as a person edits it: rows from language texts, values
// of the three item kinds, the in-place editors opened by a click on a value cell and ended by a
// focus change, a scroll or a column resize, and the editor's and the drop-down mark's geometry.
#include "pagekit/SettingListCtrl.h"

#include "platform/ui/Afx.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace user = plat::ui::user;
using plat::ui::ControlKind;
using plat::ui::DialogItem;

namespace {

enum : int { IDC_LIST = 2000, IDC_OTHER = 2001 };
enum : int { ID_USE = 3000, ID_EMPTY = 3010, ID_UNTITLED = 3020, ID_COUNT = 3030, ID_NAME = 3040 };

constexpr int kNameWidth = 100;
constexpr int kValueWidth = 80;
constexpr int kMarkWidth = 20;

plat::ui::DialogTemplate formTemplate(short listWidth)
{
    plat::ui::DialogTemplate t;
    t.cx = 300;
    t.cy = 150;
    t.items = {
        DialogItem{IDC_LIST, ControlKind::ListView, u"", 5, 5, listWidth, 100,
                   LVS_REPORT | LVS_SINGLESEL | WS_BORDER},
        DialogItem{IDC_OTHER, ControlKind::Edit, u"", 5, 120, 80, 12},
    };
    return t;
}

// The owner's texts: titles in the page's strings, entries in its combo section (id + 1).
CLangResMgr pageTexts()
{
    CLangResMgr texts;
    texts.ParseSectionLines(kLangStr,
                            {u"STR_3000=Use proxy", u"STR_3010=Empty", u"STR_3030=Count", u"STR_3040=Name"});
    texts.ParseSectionLines(
        kLangCmb,
        {u"CMB_3001=Disable||0", u"CMB_3001=Enable||1", u"CMB_3001=Again||1", u"CMB_3021=Orphan||5"});
    return texts;
}

class SettingList : public ::testing::Test {
protected:
    void open(short listWidth = 250)
    {
        m_dialog = std::make_unique<CDialog>(formTemplate(listWidth), nullptr);
        ASSERT_TRUE(m_dialog->Create(0u, nullptr));
        m_dialog->ShowWindow(SW_SHOW);
        ASSERT_TRUE(m_list.SubclassDlgItem(IDC_LIST, m_dialog.get()));
        m_list.InsertColumn(0, u"Setting", LVCFMT_LEFT, kNameWidth);
        m_list.InsertColumn(1, u"Value", LVCFMT_LEFT, kValueWidth);
        m_list.InsertColumn(2, u"", LVCFMT_LEFT, kMarkWidth);
    }
    void TearDown() override
    {
        if (m_dialog) m_dialog->DestroyWindow();
    }
    // The owner's way: create, add only what was created, build.
    void addCombo(CComboBoxListItem& item, int id)
    {
        if (item.Create(id, &m_list, m_texts)) m_list.AddItem(&item);
    }
    HWND other() const { return GetDlgItem(m_dialog->m_hWnd, IDC_OTHER); }
    std::u16string cell(int row) const { return std::u16string(m_list.GetItemText(row, 1)); }

    CLangResMgr m_texts = pageTexts();
    std::unique_ptr<CDialog> m_dialog;
    CSettingListCtrl m_list;
};

TEST_F(SettingList, DropDownRowsComeFromTheTextsAndKeepTheirValues)
{
    open();
    CComboBoxListItem use, empty, untitled;
    addCombo(use, ID_USE);
    addCombo(empty, ID_EMPTY);
    addCombo(untitled, ID_UNTITLED);   // no title: kept out
    EXPECT_FALSE(m_list.AddItem(nullptr));
    m_list.Build();
    ASSERT_EQ(m_list.GetItemCount(), 2);
    EXPECT_EQ(m_list.GetItemText(0, 0), u"Use proxy");
    EXPECT_EQ(m_list.GetItemText(1, 0), u"Empty");
    EXPECT_TRUE(m_list.GetExtendedStyle() & LVS_EX_GRIDLINES);
    ASSERT_EQ(use.Entries().size(), 3u);
    EXPECT_EQ(use.Entries()[2].second, 1);

    struct Row {
        int value;
        bool found;
        int shown;   // entry index
    } rows[] = {
        /* 0: last of two matches */ {1, true, 2},
        /* 1 */ {0, true, 0},
        /* 2: no match shows the first */ {7, false, 0},
        /* 3: the unknown value of a page */ {-1, false, 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(use.SetValue(rows[i].value), rows[i].found) << "row " << i;
        EXPECT_EQ(use.GetCurrentIndex(), rows[i].shown) << "row " << i;
        m_list.RefreshAll();
        EXPECT_EQ(cell(0), use.Entries()[static_cast<size_t>(rows[i].shown)].first) << "row " << i;
    }
    std::u16string text = u"stale";
    EXPECT_EQ(empty.GetValue(), 0);
    EXPECT_FALSE(empty.GetText(IListItem::kValueText, text));
    EXPECT_EQ(text, u"");
    EXPECT_EQ(cell(1), u"");
    EXPECT_FALSE(use.GetText(3, text));
}

TEST_F(SettingList, ClickOpensTheDropDownOverTheCellAndFocusLossTakesTheChoice)
{
    open();
    CComboBoxListItem use;
    addCombo(use, ID_USE);
    m_list.Build();
    use.SetValue(0);
    m_list.RefreshAll();

    EXPECT_TRUE(user::clickListItem(m_list.m_hWnd, 0, 0));   // the name column opens nothing
    EXPECT_FALSE(use.IsWindowVisible());
    EXPECT_TRUE(user::clickListItem(m_list.m_hWnd, 0, 1));
    ASSERT_TRUE(use.IsWindowVisible());
    EXPECT_EQ(m_list.GetEditRow(), 0);
    EXPECT_EQ(cell(0), u"");   // cleared under the editor
    EXPECT_TRUE(use.GetDroppedState());
    EXPECT_EQ(use.GetCount(), 3);
    EXPECT_EQ(use.GetCurSel(), 0);
    RECT expected{}, placed{};
    ASSERT_TRUE(m_list.EditorRect(0, expected));
    use.GetWindowRect(&placed);
    m_list.ScreenToClient(&placed);
    EXPECT_EQ(placed.left, expected.left);
    EXPECT_EQ(placed.top, expected.top);

    user::chooseItem(use.m_hWnd, 1);
    SetFocus(other());
    EXPECT_FALSE(use.IsWindowVisible());
    EXPECT_EQ(use.GetValue(), 1);
    EXPECT_EQ(cell(0), u"Enable");
    EXPECT_EQ(m_list.GetEditRow(), -1);
}

TEST_F(SettingList, ScrollOrColumnResizeClosesTheOpenDropDownKeepingItsSelection)
{
    open();
    CComboBoxListItem use;
    addCombo(use, ID_USE);
    m_list.Build();
    const struct {
        const char* what;
        std::function<void()> act;
    } rows[] = {
        {"scroll",
         [&] {
             NMHDR h{m_list.m_hWnd, static_cast<UINT_PTR>(IDC_LIST), LVN_BEGINSCROLL};
             SendMessageW(m_dialog->m_hWnd, WM_NOTIFY, IDC_LIST, reinterpret_cast<LPARAM>(&h));
         }},
        {"column resize",
         [&] {
             NMHDR h{nullptr, 0, HDN_BEGINTRACKW};
             SendMessageW(m_list.m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&h));
         }},
    };
    for (const auto& row : rows) {
        use.SetValue(0);
        m_list.RefreshAll();
        ASSERT_TRUE(user::clickListItem(m_list.m_hWnd, 0, 1)) << row.what;
        use.SetCurSel(2);   // moved in the open list, not yet chosen
        row.act();
        EXPECT_FALSE(use.GetDroppedState()) << row.what;
        EXPECT_FALSE(use.IsWindowVisible()) << row.what;
        EXPECT_EQ(use.GetCurrentIndex(), 2) << row.what;
        EXPECT_EQ(cell(0), u"Again") << row.what;
        EXPECT_EQ(GetFocus(), m_list.m_hWnd) << row.what;
        EXPECT_EQ(m_list.GetEditRow(), -1) << row.what;   // the list's own focus opened nothing
    }
}

TEST_F(SettingList, EditAndSpinRowsTakeTheEditorsValue)
{
    open();
    CEditListItem name;
    CSpinEditListItem count;
    count.SetLimits(-100, 40000);
    ASSERT_TRUE(name.Create(ID_NAME, &m_list, m_texts));
    ASSERT_TRUE(count.Create(ID_COUNT, &m_list, m_texts));
    EXPECT_FALSE(name.IsWindowVisible());
    EXPECT_EQ(count.GetValue(), -1);
    m_list.AddItem(&name);
    m_list.AddItem(&count);
    name.SetValue(12);
    count.SetValue(5);
    m_list.Build();
    EXPECT_EQ(cell(0), u"12");
    EXPECT_EQ(cell(1), u"5");

    ASSERT_TRUE(user::clickListItem(m_list.m_hWnd, 0, 1));
    ASSERT_TRUE(name.IsWindowVisible());
    EXPECT_EQ(plat::win::windowText(name.m_hWnd), u"12");
    user::replaceText(name.m_hWnd, u"abc");
    SetFocus(other());
    EXPECT_EQ(cell(0), u"abc");
    EXPECT_FALSE(name.IsWindowVisible());

    const struct {
        const char16_t* typed;
        int value;
        const char16_t* shown;
    } rows[] = {
        /* 0 */ {u"-7", -7, u"-7"},
        /* 1: clamped into the range on focus loss */ {u"-500", -100, u"-100"},
        /* 2: the up-down position is read as 16 bits, signed */ {u"40000", -25536, u"-25536"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        ASSERT_TRUE(user::clickListItem(m_list.m_hWnd, 1, 1)) << "row " << i;
        ASSERT_TRUE(count.m_spin.IsWindowVisible()) << "row " << i;
        EXPECT_EQ(count.m_spin.GetBuddy()->m_hWnd, count.m_hWnd);
        SetWindowTextW(count.m_hWnd, rows[i].typed);
        SetFocus(other());
        EXPECT_FALSE(count.m_spin.IsWindowVisible()) << "row " << i;
        EXPECT_EQ(count.GetValue(), rows[i].value) << "row " << i;
        EXPECT_EQ(cell(1), rows[i].shown) << "row " << i;
    }
}

TEST_F(SettingList, EditorAndMarkGeometry)
{
    // Rows lie below the one-row heading; cell 1 spans kNameWidth .. kNameWidth + kValueWidth.
    constexpr LONG kRow = plat::ui::metrics::kRowHeight;
    const struct {
        short listDialogWidth;
        int row;
        RECT editor;
        bool mark;
        POINT corners[3];
    } rows[] = {
        /* 0: wide list */
        {250,
         1,
         RECT{101, 2 * kRow + 1, 101 + kValueWidth, 3 * kRow + 1},
         true,
         {{178 - 7, 2 * kRow + 7}, {178 - 1, 2 * kRow + 7}, {178 - 4, 2 * kRow + 10}}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        open(rows[i].listDialogWidth);
        CComboBoxListItem a, b;
        addCombo(a, ID_USE);
        addCombo(b, ID_EMPTY);
        m_list.Build();
        RECT r{};
        ASSERT_TRUE(m_list.EditorRect(rows[i].row, r)) << "row " << i;
        EXPECT_EQ(r.left, rows[i].editor.left) << "row " << i;
        EXPECT_EQ(r.top, rows[i].editor.top) << "row " << i;
        EXPECT_EQ(r.right, rows[i].editor.right) << "row " << i;
        EXPECT_EQ(r.bottom, rows[i].editor.bottom) << "row " << i;
        POINT corners[3];
        ASSERT_EQ(m_list.DropDownMarkPoints(rows[i].row, corners), rows[i].mark) << "row " << i;
        for (int k = 0; k < 3 && rows[i].mark; ++k) {
            EXPECT_EQ(corners[k].x, rows[i].corners[k].x) << "row " << i << " corner " << k;
            EXPECT_EQ(corners[k].y, rows[i].corners[k].y) << "row " << i << " corner " << k;
        }
        EXPECT_FALSE(m_list.EditorRect(5, r));
        m_list.UnsubclassWindow();
        m_dialog->DestroyWindow();
        m_dialog.reset();
    }
}

TEST_F(SettingList, NarrowListKeepsTheEditorInsideAndDrawsNoMark)
{
    // A list narrower than the value cell's right edge: the editor ends 5 pixels inside the list.
    open(100);   // 100 dialog units: 150 pixels
    CComboBoxListItem a;
    addCombo(a, ID_USE);
    m_list.Build();
    RECT window{};
    m_list.GetWindowRect(&window);
    const LONG width = window.right - window.left;
    ASSERT_LT(width, kNameWidth + kValueWidth);
    RECT r{};
    ASSERT_TRUE(m_list.EditorRect(0, r));
    EXPECT_EQ(r.left, kNameWidth + 1);
    EXPECT_EQ(r.right - r.left, width - 5 - kNameWidth);
    POINT corners[3];
    EXPECT_FALSE(m_list.DropDownMarkPoints(0, corners));
}

}   // namespace
