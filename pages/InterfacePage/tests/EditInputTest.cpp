// The Bluetooth dialog's filtered edit: what each input mode takes, and what typing leaves in the
// edit (the upper-casing reaches the text, a refused key changes nothing).
#include "pages/InterfacePage/EditInput.h"

#include "platform/ui/Afx.h"

#include <gtest/gtest.h>

#include <string>

using interfacepage::CEditInput;
using interfacepage::FilterInputChar;
using interfacepage::kInputHexDigits;
using interfacepage::kInputPrintableText;
namespace user = plat::ui::user;

// Tests the character filter alone and then at work in a window. The first test calls
// FilterInputChar on a table of modes and characters; the second subclasses an edit in a dialog
// with CEditInput, sets the mode and types into it. The filter answers whether a character is
// taken and may replace it in place, so both the answer and the character left behind are checked.
TEST(EditInputTest, ModesTakeTheirCharacters)
{
    struct Row {
        int mode;
        UINT typed;
        bool taken;
        // The character after the call: 'a' in hex mode is taken and becomes 'A', while a refused
        // 'g' stays 'g'. Modes 0 and 3 in rows 18 to 20 take what they are given unchanged.
        UINT inserted;
    } rows[] = {
        /*  0 */ {kInputHexDigits, '0', true, '0'},
        /*  1 */ {kInputHexDigits, '9', true, '9'},
        /*  2 */ {kInputHexDigits, 'F', true, 'F'},
        /*  3 */ {kInputHexDigits, 'a', true, 'A'},
        /*  4 */ {kInputHexDigits, 'f', true, 'F'},
        /*  5 */ {kInputHexDigits, 'g', false, 'g'},
        /*  6 */ {kInputHexDigits, 'G', false, 'G'},
        /*  7 */ {kInputHexDigits, ' ', false, ' '},
        /*  8 */ {kInputHexDigits, 8, true, 8},   // backspace
        /*  9 */ {kInputHexDigits, 0x00C4, false, 0x00C4},
        /* 10 */ {kInputPrintableText, ' ', true, ' '},
        /* 11 */ {kInputPrintableText, '~', true, '~'},
        /* 12 */ {kInputPrintableText, '"', false, '"'},
        /* 13 */ {kInputPrintableText, 127, false, 127},
        /* 14 */ {kInputPrintableText, 0x00E9, false, 0x00E9},
        /* 15 */ {kInputPrintableText, 31, false, 31},
        /* 16 */ {kInputPrintableText, 8, true, 8},
        /* 17 */ {kInputPrintableText, 'a', true, 'a'},   // no upper-casing here
        /* 18 */ {0, '"', true, '"'},
        /* 19 */ {0, 0x00E9, true, 0x00E9},
        /* 20 */ {3, 1, true, 1},
    };
    int n = 0;
    for (const Row& row : rows) {
        // A copy, since the filter writes to its argument.
        UINT ch = row.typed;
        EXPECT_EQ(FilterInputChar(row.mode, ch), row.taken) << "row " << n;
        EXPECT_EQ(ch, row.inserted) << "row " << n;
        ++n;
    }
}

TEST(EditInputTest, TypingLeavesTheFilteredText)
{
    enum : int { IDC_INPUT = 1001 };
    plat::ui::DialogTemplate t;
    t.cx = 200;
    t.cy = 40;
    t.items = {
        plat::ui::DialogItem{IDC_INPUT, plat::ui::ControlKind::Edit, u"", 5, 5, 120, 12, ES_AUTOHSCROLL}};
    struct Row {
        int mode;
        std::u16string typed;
        std::u16string text;
    } rows[] = {
        /* 0 */ {kInputHexDigits, u"a", u"A"},
        /* 1 */ {kInputHexDigits, u"0g 1f", u"01F"},
        /* 2 */ {kInputPrintableText, u"ab\"c\u00e9d", u"abcd"},
        /* 3 */ {0, u"x\"\u00e9", u"x\"\u00e9"},
    };
    int n = 0;
    for (const Row& row : rows) {
        // A new dialog for each row, so the edit starts empty.
        CDialog dialog(t, nullptr);
        ASSERT_TRUE(dialog.Create(0u, nullptr));
        dialog.ShowWindow(SW_SHOW);
        CEditInput edit;
        ASSERT_TRUE(edit.SubclassDlgItem(IDC_INPUT, &dialog));
        edit.SetInputMode(row.mode);
        ASSERT_TRUE(user::typeText(edit.m_hWnd, row.typed));
        // Row 1 types "0g 1f": g and the space are dropped and f becomes F, leaving "01F".
        EXPECT_EQ(plat::win::windowText(edit.m_hWnd), row.text) << "row " << n;
        ASSERT_TRUE(user::pressKey(edit.m_hWnd, VK_BACK, 8));   // backspace passes every mode
        // Backspace arrives as character 8, which the filter must let through; "01F" then becomes
        // "01".
        EXPECT_EQ(plat::win::windowText(edit.m_hWnd), row.text.substr(0, row.text.size() - 1)) << "row " << n;
        // The window goes while the subclassing edit object is still alive; its destructor runs at
        // the end of the loop body.
        dialog.DestroyWindow();
        ++n;
    }
}
