// The Bluetooth input dialog's window: its caption and first text, the filter and limit of its
// edit as a person types, when OK is enabled, what OK takes, and the passkey shown masked.
#include "pages/InterfacePage/BTInput.h"
#include "pages/InterfacePage/BTInputDlg.h"

#include "platform/ui/Afx.h"
#include "platform/ui/UserInput.h"

#include <gtest/gtest.h>

#include <string>

using namespace interfacepage;
namespace user = plat::ui::user;

namespace {

// Holds a reference to the dialog and looks its controls up anew on each call, so it is usable
// only between Create and DestroyWindow, while the dialog object lives.
struct Opened {
    CBTInputDlg& dlg;
    HWND edit() const { return ::GetDlgItem(dlg.m_hWnd, IDC_BT_INPUT); }
    bool okEnabled() const { return ::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, IDOK)) != FALSE; }
    std::u16string text() const { return plat::win::windowText(edit()); }
};

// Called before Create: the tests read the caption, the first text and the state of OK from the
// window as soon as it exists.
void prepare(CBTInputDlg& dlg, const BtInputField& field, std::u16string first, InputSecrecy secrecy)
{
    dlg.SetCaption(u"Device name");
    dlg.SetInitialText(std::move(first));
    dlg.SetInputMode(field.mode, secrecy);
    dlg.SetLengthRange(field.minLength, field.maxLength);
}

}   // namespace

TEST(BTInputDlgTest, DeviceNameRules)
{
    CLangResMgr texts;
    CBTInputDlg dlg(texts, nullptr);
    prepare(dlg, kDeviceNameInput, u"", InputSecrecy::Plain);
    ASSERT_TRUE(dlg.Create(0u, nullptr));
    Opened o{dlg};
    EXPECT_EQ(plat::win::windowText(dlg.m_hWnd), u"Device name");
    EXPECT_TRUE(o.okEnabled()) << "OK starts enabled, also for an empty name";
    ASSERT_TRUE(user::typeText(o.edit(), u"Till\"-4"));
    // Seven characters are typed and six arrive: a refused key drops out by itself and the ones
    // after it are still taken.
    EXPECT_EQ(o.text(), u"Till-4") << "the double quote is refused";
    EXPECT_TRUE(o.okEnabled());
    ASSERT_TRUE(user::replaceText(o.edit(), u""));
    EXPECT_FALSE(o.okEnabled()) << "an emptied name";
    // The edit was emptied just before, so the count starts at 0: 31 of the 40 characters stay and
    // 9 are refused.
    ASSERT_TRUE(user::typeText(o.edit(), std::u16string(40, u'n')));
    EXPECT_EQ(o.text().size(), 31u) << "typing stops at 31";
    EXPECT_TRUE(o.okEnabled());
    // OnOK is called directly, without a click, and the text is then read from the dialog object.
    // The window still has to be destroyed explicitly afterwards.
    dlg.OnOK();
    EXPECT_EQ(dlg.GetText(), std::u16string(31, u'n'));
    dlg.DestroyWindow();

    // A longer first text is shown whole, and OK starts enabled for it.
    CBTInputDlg longer(texts, nullptr);
    prepare(longer, kDeviceNameInput, std::u16string(40, u'x'), InputSecrecy::Plain);
    ASSERT_TRUE(longer.Create(0u, nullptr));
    Opened l{longer};
    EXPECT_EQ(l.text().size(), 40u);
    EXPECT_TRUE(l.okEnabled());
    longer.DestroyWindow();
}

TEST(BTInputDlgTest, PasskeyRulesAndMask)
{
    CLangResMgr texts;
    CBTInputDlg dlg(texts, nullptr);
    prepare(dlg, kPasskeyInput, u"", InputSecrecy::Secret);
    ASSERT_TRUE(dlg.Create(0u, nullptr));
    Opened o{dlg};
    EXPECT_NE(dlg.m_edit.GetPasswordChar(), 0) << "shown masked";
    // The rows build on each other in one edit: text is the whole content after the row, not what
    // the row added. Row 4 starts with 4 characters, so 12 of its 16 fit and the last four, CDEF,
    // are refused.
    struct Row {
        const char16_t* typed;
        const char16_t* text;
        bool ok;
    } rows[] = {
        /* 0 */ {u"G", u"", true},   // refused: no change, OK as it started
        /* 1 */ {u"a", u"A", false},
        /* 2 */ {u"1g2", u"A12", false},
        /* 3 */ {u"f", u"A12F", true},
        /* 4 */ {u"0123456789ABCDEF", u"A12F0123456789AB", true},   // stops at 16
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // A true result says that the keys were delivered, not that they were accepted: row 0 also
        // expects true although its G is refused.
        ASSERT_TRUE(user::typeText(o.edit(), rows[i].typed)) << "row " << i;
        EXPECT_EQ(o.text(), rows[i].text) << "row " << i;
        EXPECT_EQ(o.okEnabled(), rows[i].ok) << "row " << i;
    }
    dlg.OnOK();
    EXPECT_EQ(dlg.GetText(), u"A12F0123456789AB");
    // OnOK moves the passkey out of the window: GetText still has it while the edit is already
    // empty.
    EXPECT_EQ(o.text(), u"") << "the edit keeps no passkey";
    dlg.DestroyWindow();
}
