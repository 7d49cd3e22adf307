// Captions, combo items and list columns from a language store, put into a dialog's controls.
#include "pagekit/LangBinding.h"

#include "platform/ui/Afx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using plat::ui::ControlKind;
using plat::ui::DialogItem;

namespace {

enum : int {
    IDC_BUTTON = 1001,
    IDC_LABEL = 1002,
    IDC_CHECK = 1003,
    IDC_NOT_A_COMBO = 1005,
    IDC_PAPER = 1006,
    IDC_SORTED = 1007,
    IDC_LIST = 1020,
};

plat::ui::DialogTemplate bindingTemplate()
{
    plat::ui::DialogTemplate t;
    t.caption = u"Own title";
    t.cx = 300;
    t.cy = 200;
    t.items = {
        DialogItem{IDC_BUTTON, ControlKind::PushButton, u"btn", 5, 5, 50, 14},
        DialogItem{IDC_LABEL, ControlKind::Static, u"lbl", 5, 25, 50, 8},
        DialogItem{IDC_CHECK, ControlKind::CheckBox, u"chk", 5, 40, 50, 10},
        DialogItem{IDC_NOT_A_COMBO, ControlKind::Static, u"", 5, 55, 50, 8},
        DialogItem{IDC_PAPER, ControlKind::ComboBox, u"", 60, 5, 80, 60, CBS_DROPDOWNLIST},
        DialogItem{IDC_SORTED, ControlKind::ComboBox, u"", 60, 25, 80, 60, CBS_DROPDOWNLIST | CBS_SORT},
        DialogItem{IDC_LIST, ControlKind::ListView, u"", 150, 5, 140, 90, LVS_REPORT},
    };
    return t;
}

class LangBinding : public ::testing::Test {
protected:
    LangBinding() : m_dialog(bindingTemplate(), nullptr) {}
    void SetUp() override { ASSERT_TRUE(m_dialog.Create(0u, nullptr)); }
    void TearDown() override { m_dialog.DestroyWindow(); }

    void load(int kind, std::vector<std::u16string> lines)
    {
        ASSERT_EQ(m_store.ParseSectionLines(kind, lines), 0);
    }
    HWND item(int id) const { return GetDlgItem(m_dialog.m_hWnd, id); }
    std::u16string text(int id) const { return plat::win::windowText(item(id)); }
    // "text=data" for every item of a combo box, in its order.
    std::vector<std::string> comboItems(int id) const
    {
        std::vector<std::string> out;
        for (const auto& e : plat::ui::comboState(item(id))->items)
            out.push_back(plat::toUtf8(e.text) + "=" + std::to_string(e.data));
        return out;
    }

    CDialog m_dialog;
    CLangResMgr m_store;
};

TEST_F(LangBinding, CaptionsGoToEveryExistingControlAndNotToTheTitle)
{
    load(kLangCap, {u"CAP_1001=Add Port", u"CAP_1002=Model", u"CAP_1003=Enable", u"CAP_1999=Nowhere"});
    ApplyCaptions(m_store, m_dialog.m_hWnd);
    EXPECT_EQ(text(IDC_BUTTON), u"Add Port");
    EXPECT_EQ(text(IDC_LABEL), u"Model");
    EXPECT_EQ(text(IDC_CHECK), u"Enable");
    EXPECT_EQ(plat::win::windowText(m_dialog.m_hWnd), u"Own title");
    EXPECT_EQ(plat::ui::find::byText(m_dialog.m_hWnd, u"Nowhere"), nullptr);
    ApplyCaptions(m_store, nullptr);   // nothing happens
}

TEST_F(LangBinding, ComboItemsByControlAndGroup)
{
    // Items of 1006 with group masks 3, 2, 1 and none; one entry aimed at a static text.
    load(kLangCmb,
         {u"CMB_1006=Roll 80||10||3", u"CMB_1006=Roll 58||11||2", u"CMB_1006=Slip||12||1",
          u"CMB_1006=Any||13", u"CMB_1005=Static||1", u"CMB_1007=B||2", u"CMB_1007=A||1"});
    struct Row {
        int control;
        int mask;
        std::vector<std::string> paper;
        std::vector<std::string> sorted;
    };
    const Row rows[] = {
        /* 0 */ {IDC_PAPER, 2, {"Roll 80=10", "Roll 58=11", "Any=13"}, {}},   // 3 and 2 qualify, 1 does not
        /* 1 */ {IDC_PAPER, 0, {"Roll 80=10", "Roll 58=11", "Slip=12", "Any=13"}, {}},
        /* 2 */ {IDC_PAPER, 1, {"Roll 80=10", "Slip=12", "Any=13"}, {}},
        /* 3 */ {IDC_SORTED, 0, {}, {"A=1", "B=2"}},   // the item data follows the sorted place
        /* 4 */ {1999, 0, {}, {}},
        /* 5 */ {-1, 0, {"Roll 80=10", "Roll 58=11", "Slip=12", "Any=13"}, {"A=1", "B=2"}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SendMessageW(item(IDC_PAPER), CB_RESETCONTENT, 0, 0);
        SendMessageW(item(IDC_SORTED), CB_RESETCONTENT, 0, 0);
        FillComboBoxesOf(m_store, m_dialog.m_hWnd, rows[i].control, rows[i].mask);
        EXPECT_EQ(comboItems(IDC_PAPER), rows[i].paper) << "row " << i;
        EXPECT_EQ(comboItems(IDC_SORTED), rows[i].sorted) << "row " << i;
        EXPECT_EQ(text(IDC_NOT_A_COMBO), u"") << "row " << i;
    }
}

TEST_F(LangBinding, FillingTwiceListsEveryItemTwice)
{
    load(kLangCmb, {u"CMB_1006=On||1", u"CMB_1006=Off||0"});
    FillComboBoxes(m_store, m_dialog.m_hWnd);
    FillComboBoxes(m_store, m_dialog.m_hWnd);
    EXPECT_EQ(comboItems(IDC_PAPER), (std::vector<std::string>{"On=1", "Off=0", "On=1", "Off=0"}));
}

TEST_F(LangBinding, ColumnsAreReplacedOrInserted)
{
    CListCtrl list;
    list.Attach(item(IDC_LIST));
    constexpr int kOtherFormatBit = 0x800;
    list.InsertColumn(0, u"old0", LVCFMT_RIGHT | kOtherFormatBit, 50);
    list.InsertColumn(1, u"old1", LVCFMT_LEFT, 60);
    list.Detach();
    load(kLangLstCtrl,
         {u"COL_1020=Printer||0||-1||1", u"COL_1020=Port||1||90||5", u"COL_1020=Label||3||-1||2",
          u"COL_1002=Not a list||0||10||0"});
    SetListColumns(m_store, m_dialog.m_hWnd);
    const auto& cols = plat::ui::listViewState(item(IDC_LIST))->columns;
    ASSERT_EQ(cols.size(), 3u);
    EXPECT_EQ(cols[0].text, u"Printer");
    EXPECT_EQ(cols[0].width, 50);   // width -1 keeps the width read
    EXPECT_EQ(cols[0].format, LVCFMT_CENTER | kOtherFormatBit);
    EXPECT_EQ(cols[1].text, u"Port");
    EXPECT_EQ(cols[1].width, 90);
    EXPECT_EQ(cols[1].format, LVCFMT_LEFT);   // code 5
    EXPECT_EQ(cols[2].text, u"Label");
    EXPECT_EQ(cols[2].format, LVCFMT_RIGHT);
    EXPECT_EQ(text(IDC_LABEL), u"lbl");
}

TEST(LangBindingAlignment, CodesMapToJustification)
{
    const struct {
        int code;
        int format;
    } rows[] = {/* 0 */ {1, LVCFMT_CENTER}, /* 1 */ {2, LVCFMT_RIGHT}, /* 2 */ {0, LVCFMT_LEFT},
                /* 3 */ {5, LVCFMT_LEFT}, /* 4 */ {-1, LVCFMT_LEFT}};
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(ListColumnAlignment(rows[i].code), rows[i].format) << "row " << i;
}

}   // namespace
