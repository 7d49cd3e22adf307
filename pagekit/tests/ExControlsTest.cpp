// The framework's input controls driven as a person drives them: typing, pasting, shortcuts, focus
// changes and the colour requests of the presentation.
#include "pagekit/ExButton.h"
#include "pagekit/ExComboBox.h"
#include "pagekit/ExEdit.h"
#include "pagekit/ExIPAddressCtrl.h"

#include "platform/ui/Afx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using plat::ui::ControlKind;
using plat::ui::DialogItem;
namespace user = plat::ui::user;

namespace {

enum : int { IDC_EDIT = 1001, IDC_OTHER = 1002, IDC_COMBO = 1003, IDC_ADDRESS = 1004, IDC_BUTTON = 1005 };
constexpr UINT VK_OEM_MINUS = 0xBD;
constexpr UINT VK_OEM_COMMA = 0xBC;

plat::ui::DialogTemplate formTemplate()
{
    plat::ui::DialogTemplate t;
    t.cx = 200;
    t.cy = 100;
    t.items = {
        DialogItem{IDC_EDIT, ControlKind::Edit, u"", 5, 5, 80, 12, ES_AUTOHSCROLL},
        DialogItem{IDC_OTHER, ControlKind::Edit, u"", 5, 20, 80, 12},
        DialogItem{IDC_COMBO, ControlKind::ComboBox, u"", 5, 35, 80, 60, CBS_DROPDOWNLIST},
        DialogItem{IDC_ADDRESS, ControlKind::IpAddress, u"", 100, 5, 80, 12},
        DialogItem{IDC_BUTTON, ControlKind::PushButton, u"Go", 100, 20, 40, 14, BS_OWNERDRAW},
    };
    return t;
}

// The virtual key a person presses for a character.
UINT keyOf(char16_t ch)
{
    if (ch >= u'a' && ch <= u'z') return ch - u'a' + 'A';
    if (ch == u'-') return VK_OEM_MINUS;
    if (ch == u',') return VK_OEM_COMMA;
    if (ch == 8) return VK_BACK;
    return ch < 0x80 ? ch : 0xE5;
}

class Form : public ::testing::Test {
protected:
    Form() : m_dialog(formTemplate(), nullptr) {}
    void SetUp() override
    {
        ASSERT_TRUE(m_dialog.Create(0u, nullptr));
        m_dialog.ShowWindow(SW_SHOW);
        ASSERT_TRUE(m_edit.SubclassDlgItem(IDC_EDIT, &m_dialog));
        m_dc = CreateCompatibleDC(nullptr);
    }
    void TearDown() override
    {
        DeleteDC(m_dc);
        m_dialog.DestroyWindow();
        plat::ui::setClipboardText(u"");
    }

    HWND edit() const { return m_edit.m_hWnd; }
    std::u16string text() const { return plat::win::windowText(edit()); }
    void setText(std::u16string_view t, int selStart, int selEnd)
    {
        SetWindowTextW(edit(), std::u16string(t).c_str());
        SendMessageW(edit(), EM_SETSEL, static_cast<WPARAM>(selStart), selEnd);
    }
    void leave()
    {
        SetFocus(edit());
        SetFocus(GetDlgItem(m_dialog.m_hWnd, IDC_OTHER));
    }
    // The text colour the edit asks for, through the parent as the presentation asks.
    COLORREF textColour()
    {
        SetTextColor(m_dc, RGB(1, 2, 3));
        SendMessageW(m_dialog.m_hWnd, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(m_dc),
                     reinterpret_cast<LPARAM>(edit()));
        return GetTextColor(m_dc);
    }

    CDialog m_dialog;
    CExEdit m_edit;
    HDC m_dc = nullptr;
};

TEST_F(Form, TypedCharactersPassTheMask)
{
    struct Row {
        DWORD mask;
        const char16_t* before;
        int caret;
        char16_t typed;
        const char16_t* after;
    };
    const Row rows[] = {
        /*  0 */ {0x08, u"", 0, u'5', u""},         // mask 8 alone lets no digit through
        /*  1 */ {0x09, u"12", 0, u'-', u"-12"},    // minus at position 0
        /*  2 */ {0x09, u"-12", 0, u'-', u"-12"},   // a second minus
        /*  3 */ {0x09, u"12", 2, u'-', u"12"},     // a minus elsewhere
        /*  4 */ {0x09, u"", 0, u'7', u"7"},
        /*  5 */ {0x01, u"", 0, u'-', u""},   // minus without bit 0x08
        /*  6 */ {0x10, u"", 0, u'a', u"a"},
        /*  7 */ {0x10, u"", 0, u'\u00e9', u""},   // not printable ASCII
        /*  8 */ {0x28, u"", 0, u'-', u""},        // 0x20 decides before 0x08
        /*  9 */ {0x81, u"1", 1, u',', u"1,"},
        /* 10 */ {0x81, u"", 0, u'a', u""},
        /* 11 */ {0x07, u"", 0, u'Z', u"Z"},
        /* 12 */ {0x02, u"", 0, u'z', u""},
        /* 13 */ {0x04, u"", 0, u'z', u"z"},
        /* 14 */ {0xffff, u"", 0, u'\u00e9', u"\u00e9"},   // the one value that filters nothing
        /* 15 */ {0xfffe, u"", 0, u'\u00e9', u""},         // all other values filter
        /* 16 */ {0x01, u"12", 2, 8, u"1"},                // backspace always passes
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        m_edit.SetInputFlags(rows[i].mask);
        setText(rows[i].before, rows[i].caret, rows[i].caret);
        SetFocus(edit());
        EXPECT_TRUE(user::pressKey(edit(), keyOf(rows[i].typed), rows[i].typed)) << "row " << i;
        EXPECT_EQ(plat::toUtf8(text()), plat::toUtf8(rows[i].after)) << "row " << i;
    }
}

TEST_F(Form, FocusLossForcesTheTextIntoTheRange)
{
    struct Row {
        std::int64_t min, max;
        DWORD mask;
        const char16_t* typed;
        const char16_t* after;
        UINT limit;
    };
    const Row rows[] = {
        /*  0 */ {1, 65535, 0x01, u"0", u"1", 5},
        /*  1 */ {1, 65535, 0x01, u"", u"1", 5},
        /*  2 */ {1, 65535, 0x01, u"70000", u"65535", 5},
        /*  3 */ {1, 65535, 0x01, u"007", u"7", 5},
        /*  4 */ {1, 65535, 0xffff, u"abc", u"1", 5},         // not a number is 0
        /*  5 */ {-100, 100, 0x09, u"-250", u"-100", 10},     // 10: the unsigned text of -100 (4294967196)
        /*  6 */ {-100, 100, 0x08, u"", u"0", 4},             // mask 8 exactly: signed texts
        /*  7 */ {0, 5000000000LL, 0x01, u"99", u"99", 10},   // a bound above 32 bits becomes 4294967295
        /*  8 */ {-5, -5, 0x09, u"-77", u"-77", 0},           // equal bounds: no range
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SendMessageW(edit(), EM_SETLIMITTEXT, 0, 0);
        m_edit.SetInputFlags(rows[i].mask);
        m_edit.SetRange(rows[i].min, rows[i].max);
        if (rows[i].limit) {
            EXPECT_EQ(m_edit.GetLimitText(), rows[i].limit) << "row " << i;
        }
        setText(rows[i].typed, 0, 0);
        leave();
        EXPECT_EQ(plat::toUtf8(text()), plat::toUtf8(rows[i].after)) << "row " << i;
    }
}

TEST_F(Form, NewEditFiltersNothingAndKeepsItsTextOnFocusLoss)
{
    SetFocus(edit());
    EXPECT_TRUE(user::typeText(edit(), u"a-1,\u00e9"));
    leave();
    EXPECT_EQ(text(), u"a-1,\u00e9");
    EXPECT_TRUE(m_edit.IsInputValid());
    EXPECT_EQ(textColour(), RGB(0, 0, 0));
}

TEST_F(Form, LengthWindowDecidesValidityAndColour)
{
    m_edit.SetLengthLimit(1, 4);
    EXPECT_EQ(m_edit.GetLimitText(), 4u);
    EXPECT_FALSE(m_edit.IsInputValid());
    EXPECT_EQ(textColour(), RGB(255, 0, 0));
    SetFocus(edit());
    user::typeText(edit(), u"x");
    EXPECT_TRUE(m_edit.IsInputValid());
    EXPECT_EQ(textColour(), RGB(0, 0, 0));
    user::typeText(edit(), u"yzwv");
    EXPECT_EQ(text(), u"xyzw");   // the maximum is the text limit
    // A disabled edit leaves the request to its parent.
    m_edit.EnableWindow(FALSE);
    CDC dc(m_dc);
    EXPECT_EQ(m_edit.CtlColor(&dc, kCtlColorEdit), nullptr);
}

TEST_F(Form, PasteFollowsTheFilterWhole)
{
    struct Row {
        DWORD mask;
        int maxLength;
        const char16_t* clipboard;
        const char16_t* before;
        int selStart, selEnd;
        const char16_t* after;
    };
    const Row rows[] = {
        /* 0 */ {0x20, -1, u"12a", u"", 0, 0, u""},           // one refused byte refuses all
        /* 1 */ {0x20, -1, u"123", u"909", 1, 2, u"91239"},   // replaces the selection
        /* 2 */ {0x10, -1, u"ab\u00e9", u"", 0, 0, u""},      // a byte above 127
        /* 3 */ {0xffff, -1, u"ab\u00e9", u"", 0, 0, u"ab\u00e9"},
        /* 4 */ {0x01, 3, u"12345", u"", 0, 0, u"123"},   // cut to the text limit
        /* 5 */ {0x09, -1, u"-5", u"", 0, 0, u"-5"},
        /* 6 */ {0x09, -1, u"-5", u"3", 1, 1, u"3"},   // the minus rule sees the caret
        /* 7 */ {0x01, -1, u"", u"42", 0, 2, u"42"},   // nothing on the clipboard
        /* 8 */ {0x09, -1, u"5-", u"", 0, 0, u""},     // a minus after the first place
        /* 9 */ {0x09, -1, u"--5", u"", 0, 0, u""},
        /* 10 */ {0x89, -1, u"-1,5", u"", 0, 0, u"-1,5"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        m_edit.SetInputFlags(rows[i].mask);
        SendMessageW(edit(), EM_SETLIMITTEXT, 0, 0);
        m_edit.SetLengthLimit(-1, rows[i].maxLength);
        plat::ui::setClipboardText(rows[i].clipboard);
        setText(rows[i].before, rows[i].selStart, rows[i].selEnd);
        SendMessageW(edit(), WM_PASTE, 0, 0);
        EXPECT_EQ(plat::toUtf8(text()), plat::toUtf8(rows[i].after)) << "row " << i;
    }
}

TEST_F(Form, ShortcutsOfAFilteringEditNeedTheirMaskBits)
{
    struct Row {
        DWORD mask;
        UINT key;
        char16_t control;
        const char16_t* clipboardAfter;
        const char16_t* textAfter;
        bool allSelected;
    };
    const Row rows[] = {
        /* 0 */ {0x20, 'C', 3, u"none", u"123", false},
        /* 1 */ {0x20 | 0x20000, 'C', 3, u"123", u"123", false},
        /* 2 */ {0xffff, 'C', 3, u"123", u"123", false},   // the standard copy
        /* 3 */ {0x20 | 0x40000, 'X', 24, u"123", u"", false},
        /* 4 */ {0x20, 'V', 22, u"none", u"123", false},
        /* 5 */ {0x20 | 0x80000, 'V', 22, u"none", u"123", false},   // pasted but refused by the filter
        /* 6 */ {0x10 | 0x80000, 'V', 22, u"none", u"1none23", false},
        /* 7 */ {0x20 | 0x10000, 'A', 1, u"none", u"123", true},
        /* 8 */ {0x20, 'A', 1, u"none", u"123", false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        m_edit.SetInputFlags(rows[i].mask);
        plat::ui::setClipboardText(u"none");
        SetFocus(edit());
        const bool selectFirst = rows[i].key != 'A' && rows[i].key != 'V';
        setText(u"123", selectFirst ? 0 : 1, selectFirst ? 3 : 1);
        EXPECT_TRUE(user::pressKey(edit(), rows[i].key, rows[i].control, VK_CONTROL)) << "row " << i;
        EXPECT_EQ(plat::toUtf8(plat::ui::clipboardText()), plat::toUtf8(rows[i].clipboardAfter))
            << "row " << i;
        EXPECT_EQ(plat::toUtf8(text()), plat::toUtf8(rows[i].textAfter)) << "row " << i;
        const auto* s = plat::ui::editState(edit());
        if (rows[i].key == 'A') {
            EXPECT_EQ(s->selStart == 0 && s->selEnd == 3, rows[i].allSelected) << "row " << i;
        }
        EXPECT_EQ(m_edit.m_bCtrlDown, 0) << "row " << i;
    }
}

// A window that records what it is sent, standing in for a tool tip.
class Recorder : public CWnd {
public:
    Recorder()
    {
        on(kToolTipRelayEvent, [this](WPARAM, LPARAM lp) {
            relayed.push_back(*reinterpret_cast<const MSG*>(lp));
            return LRESULT{0};
        });
    }
    std::vector<MSG> relayed;
};

TEST_F(Form, ComboBoxIsAddressedByItemData)
{
    auto combo = std::make_unique<CExComboBox>();
    ASSERT_TRUE(combo->SubclassDlgItem(IDC_COMBO, &m_dialog));
    EXPECT_FALSE(combo->SelectByItemData(5));   // empty list
    for (auto [t, d] : {std::pair{u"A", 10}, {u"B", 20}, {u"C", 20}})
        combo->SetItemData(combo->AddString(t), d);
    const struct {
        DWORD value;
        BOOL found;
        int selected;
    } rows[] = {/* 0 */ {20, TRUE, 1}, /* 1 */ {10, TRUE, 0}, /* 2 */ {99, FALSE, 0}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        combo->SetCurSel(2);
        EXPECT_EQ(combo->SelectByItemData(rows[i].value), rows[i].found) << "row " << i;
        EXPECT_EQ(combo->GetCurSel(), rows[i].selected) << "row " << i;
    }
    combo->SetCurSel(-1);
    EXPECT_EQ(combo->GetComboSelectedItemData(), 10u);   // item 0 when nothing is selected
    EXPECT_EQ(combo->GetComboSelectedText(), u"A");
    combo->SetCurSel(2);
    EXPECT_EQ(combo->GetComboSelectedText(), u"C");

    auto tip = std::make_unique<Recorder>();
    ASSERT_TRUE(tip->CreateEx(0, nullptr, u"tip", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
    Recorder* tipSeen = tip.get();
    HWND tipWindow = tip->m_hWnd;
    combo->SetToolTip(std::move(tip));
    SendMessageW(combo->m_hWnd, WM_MOUSEMOVE, 1, MAKELPARAM(7, 9));
    ASSERT_EQ(tipSeen->relayed.size(), 1u);
    EXPECT_EQ(tipSeen->relayed[0].hwnd, combo->m_hWnd);
    EXPECT_EQ(tipSeen->relayed[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(tipSeen->relayed[0].wParam, 0u);
    EXPECT_EQ(GET_X_LPARAM(tipSeen->relayed[0].lParam), 7);
    EXPECT_EQ(GET_Y_LPARAM(tipSeen->relayed[0].lParam), 9);

    combo->ClearComboBox();
    EXPECT_EQ(combo->GetCount(), 0);
    combo->UnsubclassWindow();
    combo.reset();
    EXPECT_FALSE(IsWindow(tipWindow));   // owned and destroyed by the combo box
}

class CheckedAddress : public CExIPAddressCtrl {
public:
    BOOL IsInputValid() override { return valid; }
    BOOL valid = FALSE;
};

TEST_F(Form, AddressShowsInvalidInputInRed)
{
    CheckedAddress address;
    ASSERT_TRUE(address.SubclassDlgItem(IDC_ADDRESS, &m_dialog));
    auto ask = [&](UINT msg) {
        SetTextColor(m_dc, RGB(1, 2, 3));
        return SendMessageW(address.m_hWnd, msg, reinterpret_cast<WPARAM>(m_dc), 0);
    };
    EXPECT_NE(ask(WM_CTLCOLOREDIT), 0);
    EXPECT_EQ(GetTextColor(m_dc), RGB(255, 0, 0));
    address.valid = TRUE;
    ask(WM_CTLCOLOREDIT);
    EXPECT_EQ(GetTextColor(m_dc), RGB(0, 0, 0));
    ask(WM_CTLCOLORSTATIC);   // not the edit kind: the standard answer
    EXPECT_EQ(GetTextColor(m_dc), RGB(1, 2, 3));
    address.EnableWindow(FALSE);
    address.valid = FALSE;
    ask(WM_CTLCOLOREDIT);
    EXPECT_EQ(GetTextColor(m_dc), RGB(1, 2, 3));
    address.UnsubclassWindow();
}

TEST_F(Form, ButtonColoursFollowItsState)
{
    CExButton button;
    ASSERT_TRUE(button.SubclassDlgItem(IDC_BUTTON, &m_dialog));
    HBITMAP bm = CreateBitmap(60, 20, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(m_dc, bm);
    struct Row {
        UINT state;
        COLORREF face, border, caption;
    };
    const Row rows[] = {
        /* 0 */ {ODS_FOCUS | ODS_SELECTED, RGB(204, 228, 247), RGB(0, 84, 153), RGB(0, 0, 0)},
        /* 1 */ {ODS_DISABLED, RGB(204, 204, 204), RGB(173, 173, 173), RGB(131, 131, 131)},
        /* 2 */ {0, RGB(225, 225, 225), RGB(173, 173, 173), RGB(0, 0, 0)},
        /* 3 */
        {ODS_SELECTED, RGB(225, 225, 225), RGB(173, 173, 173),
         RGB(0, 0, 0)},   // pressed counts with the focus
        /* 4 */ {ODS_FOCUS | ODS_DISABLED, RGB(225, 225, 225), RGB(173, 173, 173), RGB(0, 0, 0)},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        DRAWITEMSTRUCT di{ODT_BUTTON, IDC_BUTTON,         0, ODA_DRAWENTIRE, rows[i].state, button.m_hWnd,
                          m_dc,       RECT{0, 0, 60, 20}, 0};
        button.DrawItem(&di);
        EXPECT_EQ(GetPixel(m_dc, 4, 4), rows[i].face) << "row " << i;
        EXPECT_EQ(GetPixel(m_dc, 10, 0), rows[i].border) << "row " << i;
        EXPECT_EQ(GetPixel(m_dc, 0, 10), rows[i].border) << "row " << i;
        EXPECT_EQ(GetPixel(m_dc, 59, 10), rows[i].border) << "row " << i;
        bool captionSeen = false;
        for (int y = 2; y < 18 && !captionSeen; ++y)
            for (int x = 2; x < 58 && !captionSeen; ++x)
                captionSeen = GetPixel(m_dc, x, y) == rows[i].caption;
        EXPECT_TRUE(captionSeen) << "row " << i;
        // The focus frame one pixel inside.
        const bool focus = (rows[i].state & ODS_FOCUS) != 0;
        EXPECT_EQ(GetPixel(m_dc, 1, 1) != rows[i].face, focus) << "row " << i;
    }
    SelectObject(m_dc, old);
    DeleteObject(bm);
    button.UnsubclassWindow();
}

}   // namespace
