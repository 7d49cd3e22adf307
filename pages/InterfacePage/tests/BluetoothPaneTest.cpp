// The Bluetooth pane's window over a block: the security list by the record (High only when the
// record offers it, one disabled entry for a text of no level), the interval list, the BD address
// shown, the JSON kind without the passkey, the passkey edited masked and kept out of the block,
// and the information lines.
#include "pages/InterfacePage/tests/BluetoothPaneHost.h"

#include "platform/base/Strings.h"
#include "platform/ui/UserInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace interfacepage;
namespace user = plat::ui::user;

namespace {

// Three tests drive the pane's window over an InterfaceBlock. A test sets the model keys and block
// fields it needs, then calls open(), which builds a host on the broker, block and port and
// creates its window. From there it works the controls through the user helpers and checks the
// block, the pane's members and the control texts. shown() reads the window's own WS_VISIBLE bit,
// where IsWindowVisible would also depend on its parents.
bool shown(HWND w) { return (GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE) != 0; }

std::vector<std::u16string> items(CComboBox& box)
{
    std::vector<std::u16string> out;
    for (int i = 0; i < box.GetCount(); ++i) {
        CString t;
        box.GetLBText(i, t);
        out.emplace_back(t);
    }
    return out;
}

class BluetoothPane : public ::testing::Test {
protected:
    void SetUp() override
    {
        bttest::FillSampleBlock(block);
        port.nInterfaceType = 5;
    }
    // The handle is tested too, because WhatTheRecordOffers destroys the window itself at the end
    // of each row.
    void TearDown() override
    {
        if (host && host->m_hWnd) host->DestroyWindow();
    }
    // The reference points into host, so it holds until the next open(). The check is an EXPECT
    // because an ASSERT cannot be used in a function that returns a value.
    CConfigBluetooth& open()
    {
        host = std::make_unique<bttest::PaneHost>(broker, block, port);
        EXPECT_TRUE(host->Create(0u, nullptr));
        return host->pane;
    }
    // Looks among the pane's children, so it needs open() first.
    HWND control(int id) { return ::GetDlgItem(host->pane.m_hWnd, id); }
    std::u16string text(int id) { return plat::win::windowText(control(id)); }

    bttest::Broker broker{plat::toUtf16(std::string(POS_BIN_DIR) + "/LANG")};
    InterfaceBlock block;
    ConnectedPort port{};
    // Declared last so that it is destroyed first, before the broker, block and port it was built
    // on.
    std::unique_ptr<bttest::PaneHost> host;
};

}   // namespace

TEST_F(BluetoothPane, EngineKindShowsTheRecordsLevelAndTheInterval)
{
    // Set before open(). Without this key the interval list is hidden, as each row of
    // WhatTheRecordOffers checks.
    broker.model.keys[kSniffSupportKey] = "1";
    CConfigBluetooth& pane = open();
    EXPECT_EQ(text(IDC_BT_ADDRESS), u"00:11:62:2A:3B:5C");
    EXPECT_EQ(text(IDC_BT_NAME), u"RC-58M_3B5C");
    EXPECT_TRUE(shown(control(IDC_BT_PASSKEY_EDIT)));
    EXPECT_EQ(items(pane.m_security), (std::vector<std::u16string>{u"Low", u"Middle", u"High"}));
    EXPECT_EQ(pane.m_security.GetCurSel(), 1);
    EXPECT_EQ(text(IDC_BT_SECURITY_TEXT),
              u"A device pairs with the passkey when it connects for the first time.");
    EXPECT_EQ(pane.m_reconnect.GetCurSel(), 0) << "on";
    ASSERT_TRUE(shown(control(IDC_BT_LOW_POWER)));
    EXPECT_EQ(pane.m_lowPower.GetCurSel(), 1) << "0018,0018 is the second item";
    ASSERT_TRUE(user::chooseItem(control(IDC_BT_LOW_POWER), 0));
    EXPECT_EQ(LowPowerText(block), kLowPowerLevel1);
    // Item 0 is on and item 1 off; the block takes the character '0', not the number.
    ASSERT_TRUE(user::chooseItem(control(IDC_BT_RECONNECT), 1));
    EXPECT_EQ(block.btAutoReconnect, '0');
    ASSERT_TRUE(user::chooseItem(control(IDC_BT_SECURITY), 2));
    // The switch text lies inside a byte array, hence the explicit length of 8.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block.btSecurity + kSwitchTextAt), 8), "41111010");
    int kind = 0, id = 0;
    EXPECT_TRUE(pane.GetConfirmMessage(kind, id)) << "Middle to High";
    EXPECT_EQ(id, kConfirmMessage);

    std::vector<InfoLine> lines(4);
    InfoLineTable table{lines.data(), 4};
    EXPECT_EQ(pane.GetInfoLineCount(), 3);
    ASSERT_EQ(pane.GetInfoLines(&table), 3);
    EXPECT_EQ(std::u16string(lines[1].name), u"Auto Re-Connect with iOS device");
    EXPECT_EQ(std::u16string(lines[1].value), u"Disable");
    EXPECT_EQ(std::u16string(lines[2].value), u"High");
    EXPECT_EQ(std::u16string(lines[0].name), u"") << "line 0 is the view's";
}

// Rows 0 and 1 have no support key: byte 0 of the record decides whether High is offered, and a
// switch text of no level leaves one disabled entry. In row 2 the key is "2", so High is offered
// although byte 0 is 0, and the passkey is hidden.
TEST_F(BluetoothPane, WhatTheRecordOffers)
{
    struct Row {
        const char* kind;   // "Interface/Bluetooth/Support", null: absent
        BYTE first;
        const char* switches;
        std::vector<std::u16string> entries;
        bool enabled, passkey;
    } rows[] = {
        /* 0 */ {nullptr, 0, "41001010", {u"Low", u"Middle"}, true, true},   // byte 0 without High
        /* 1 */ {nullptr, 1, "41011010", {u"Unknown setting"}, false, true},
        /* 2 */ {"2", 0, "41001010", {u"Low", u"Middle", u"High"}, true, false},   // the JSON kind
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        if (rows[i].kind)
            broker.model.keys[kBluetoothSupportKey] = rows[i].kind;
        else
            broker.model.keys.erase(kBluetoothSupportKey);
        // The rows share one block, so it is filled afresh before the row's own bytes go in.
        bttest::FillSampleBlock(block);
        block.btSecurity[0] = rows[i].first;
        std::memcpy(block.btSecurity + kSwitchTextAt, rows[i].switches, 8);
        CConfigBluetooth& pane = open();
        EXPECT_EQ(items(pane.m_security), rows[i].entries) << "row " << i;
        EXPECT_EQ(::IsWindowEnabled(control(IDC_BT_SECURITY)) != FALSE, rows[i].enabled) << "row " << i;
        EXPECT_EQ(shown(control(IDC_BT_PASSKEY)), rows[i].passkey) << "row " << i;
        EXPECT_EQ(shown(control(IDC_BT_LOW_POWER)), false) << "row " << i << ": the model has no interval";
        if (!rows[i].enabled) {
            EXPECT_EQ(block.btSecurityWrite, 0u) << "row " << i;
            EXPECT_EQ(text(IDC_BT_SECURITY_TEXT),
                      u"The printer uses a security setting that cannot be changed here.");
        }
        host->DestroyWindow();
    }
}

TEST_F(BluetoothPane, PasskeyTypedIsMaskedAndStaysOutOfTheBlock)
{
    CConfigBluetooth& pane = open();
    std::u16string caption;
    // Stands in for the modal loop: it creates the dialog, types, accepts and returns the result,
    // so the pane carries on as after a real dialog. The caption is copied out here because the
    // window is gone when the lambda returns.
    pane.runInputDialog = [&](CBTInputDlg& dlg) -> INT_PTR {
        if (!dlg.Create(0u, &pane)) return IDCANCEL;
        caption = plat::win::windowText(dlg.m_hWnd);
        user::typeText(::GetDlgItem(dlg.m_hWnd, IDC_BT_INPUT), u"5a5a");
        dlg.OnOK();
        dlg.DestroyWindow();
        return IDOK;
    };
    EXPECT_FALSE(pane.IsChanged());
    ASSERT_TRUE(user::click(control(IDC_BT_PASSKEY_EDIT)));
    EXPECT_EQ(caption, u"Passkey");
    EXPECT_NE(pane.m_passkey.GetPasswordChar(), 0);
    EXPECT_EQ(text(IDC_BT_PASSKEY), u"5A5A");
    // The typed passkey is held by the pane's settings, not the block, so IsChanged() has to count
    // it although this field is still empty.
    EXPECT_EQ(FieldText(block.btPasskey), u"");
    EXPECT_TRUE(pane.Settings().HasTypedPasskey());
    EXPECT_TRUE(pane.IsChanged());

    // The device name goes into the block; Cancel changes nothing.
    pane.runInputDialog = [&](CBTInputDlg& dlg) -> INT_PTR {
        if (!dlg.Create(0u, &pane)) return IDCANCEL;
        // Replaces the whole text, so the result does not depend on what the edit held when it
        // opened.
        user::replaceText(::GetDlgItem(dlg.m_hWnd, IDC_BT_INPUT), u"Till-4");
        dlg.OnOK();
        dlg.DestroyWindow();
        return IDOK;
    };
    ASSERT_TRUE(user::click(control(IDC_BT_NAME_EDIT)));
    EXPECT_EQ(FieldText(block.btDeviceName), u"Till-4");
    pane.runInputDialog = [](CBTInputDlg&) -> INT_PTR { return IDCANCEL; };
    ASSERT_TRUE(user::click(control(IDC_BT_NAME_EDIT)));
    EXPECT_EQ(text(IDC_BT_NAME), u"Till-4");
}
