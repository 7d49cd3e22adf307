// The SNMP page against a host double: its record from the printer's data (secrets sealed), what
// each build step writes, the trap list and dialog, the v3 user slots and the values outside the
// vocabulary.
#include "pages/SnmpPage/SNMP12View.h"

#include "pages/common/testing/PageHost.h"

#include "pagekit/QVNetworkAuthFormView.h"

using namespace snmppage;

namespace {

namespace user = plat::ui::user;

std::string seal(const std::string& text) { return EncryptPasswordText(text); }
const std::string kV12 = "Setting/SnmpCfg/";
const std::string kV3p = "Setting/SnmpV3Cfg/";

std::map<std::string, std::string> printer()
{
    return {
        {kV12 + "SnmpV1_Select", "Disable"},
        {kV12 + "SnmpV2_Select", "Enable"},
        {kV12 + "AccessAuth_Select", "ReadWrite"},
        {kV12 + "CommunityName/ReadOnly", seal("public")},
        {kV12 + "CommunityName/ReadWrite", seal("qorte")},
        {kV12 + "WellknownCommunityName/Validity_Select", "Enable"},
        {kV12 + "IPTrapIndex_IntSpec", "1,2"},
        {kV12 + "IPTrap_1/Validity_Select", "Enable"},
        {kV12 + "IPTrap_1/IpV4Addr", "192.0.2.20"},
        {kV12 + "IPTrap_1/Community", seal("trapc")},
        {kV12 + "IPTrap_1/PortNumber", "162"},
        {kV12 + "IPTrap_2/Validity_Select", "Disable"},
        {kV12 + "IPTrap_2/IpV4Addr", "0.0.0.0"},
        {kV3p + "SnmpV3_Select", "Enable"},
        {kV3p + "ContextName", seal("ctx")},
        {kV3p + "UserIndex_IntSpec", "1,2"},
        {kV3p + "User_1/UserName", seal("operator")},
        {kV3p + "User_1/Authentication_Algorithm_Select", "SHA-1"},
        {kV3p + "User_1/Authentication_Password", seal("authphrase1")},
        {kV3p + "User_1/Encryption_Algorithm_Select", "AES-128"},
        {kV3p + "User_1/Encryption_Password", seal("privphrase1")},
        {kV3p + "User_2/UserName", seal("second")},
        {kV3p + "User_2/Authentication_Algorithm_Select", "MD5"},
        {kV3p + "User_2/Authentication_Password", seal("second-auth")},
        {kV3p + "User_2/Encryption_Algorithm_Select", "DES"},
        {kV3p + "User_2/Encryption_Password", seal("second-priv")},
        {"Setting/NwDevInfo/PasswordAuth", "Disable"},
    };
}

class SnmpPage : public pagehost::PageTest<CSNMP12ViewCtrl, CSNMP12View> {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        held() = printer();
    }
    // The request's value of a key, opened when it is sealed.
    static std::string opened(std::map<std::string, std::string>& r, const std::string& key)
    {
        return DecryptPasswordText(r[key]);
    }
};

TEST_F(SnmpPage, ShowsTheRecordAndWritesItBackSealed)
{
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_FALSE(checked(IDC_V1));
    EXPECT_TRUE(checked(IDC_V2));
    EXPECT_EQ(text(IDC_ACCESS), u"Read/write");
    EXPECT_EQ(text(IDC_RW), u"qorte");
    EXPECT_EQ(text(IDC_USER), u"operator");
    EXPECT_EQ(text(IDC_AUTH_ALG), u"SHA-1");
    EXPECT_EQ(text(IDC_ENC_ALG), u"AES-128");
    EXPECT_EQ(m_view->m_traps.GetItemCount(), 2);
    EXPECT_EQ(m_view->m_traps.GetItemText(0, 0), u"IP Trap 1");
    EXPECT_EQ(m_view->m_traps.GetItemText(1, 1), u"Disable");
    EXPECT_FALSE(enabled(IDC_TRAP_EDIT));

    user::replaceText(item(IDC_RW), u"shop-rw");
    ASSERT_EQ(store(), 1);
    auto r = built();
    EXPECT_EQ(r[kV12 + "CommunityName/ReadWrite"].find("shop-rw"), std::string::npos);
    EXPECT_EQ(opened(r, kV12 + "CommunityName/ReadWrite"), "shop-rw");
    EXPECT_EQ(opened(r, kV12 + "IPTrap_1/Community"), "trapc");
    EXPECT_EQ(r[kV12 + "IPTrap_1/PortNumber"], "162");
    // A disabled destination: only its switch.
    EXPECT_EQ(r[kV12 + "IPTrap_2/Validity_Select"], "Disable");
    EXPECT_EQ(r.count(kV12 + "IPTrap_2/IpV4Addr"), 0u);
    // Only the first user is edited; the second goes back as it was.
    EXPECT_EQ(opened(r, kV3p + "User_1/UserName"), "operator");
    EXPECT_EQ(opened(r, kV3p + "User_2/Encryption_Password"), "second-priv");
    EXPECT_EQ(r[kV3p + "User_2/Authentication_Algorithm_Select"], "MD5");
}

TEST_F(SnmpPage, V1AndV2OffWriteOnlyTheirSwitchesAndV3)
{
    ASSERT_NO_FATAL_FAILURE(start());
    user::click(item(IDC_V2));
    EXPECT_FALSE(enabled(IDC_RW));
    ::SetWindowTextW(item(IDC_RW), u"changed");
    m_view->CollectSettings();
    ASSERT_EQ(store(), 1);
    auto r = built();
    for (const auto& [k, v] : r) {
        if (k.rfind(kV12, 0) == 0) {
            EXPECT_TRUE(k == kV12 + "SnmpV1_Select" || k == kV12 + "SnmpV2_Select") << k;
        }
    }
    EXPECT_EQ(r[kV3p + "SnmpV3_Select"], "Enable");
    m_view->CommitSettings();
    m_view->m_edits[1].SetWindowText(u"again");   // the read/write community, not in use
    m_view->CollectSettings();
    EXPECT_EQ(m_view->IsModified(), 0);
}

TEST_F(SnmpPage, TheTrapDialogEditsTheSelectedDestination)
{
    held().erase(kV12 + "IPTrap_2/PortNumber");
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(m_view->Current().traps[1].port, -1);   // not readable: not written
    ASSERT_TRUE(user::clickListItem(m_view->m_traps.m_hWnd, 1, 0));
    EXPECT_TRUE(enabled(IDC_TRAP_EDIT));
    const struct {
        const char16_t* address;
        bool ok;
    } rows[] = {
        /* 0 */ {u"0.0.0.0", true},
        /* 1 */ {u"127.0.0.1", false},
        /* 2 */ {u"255.255.255.255", false},
        /* 3 */ {u"192.0.2.30", true},
    };
    std::vector<bool> okEnabled;
    std::u16string title, box;
    m_view->runTrapDialog = [&](CIPTrapDlg& dlg) -> INT_PTR {
        if (!dlg.Create(0u, m_view)) return IDCANCEL;
        title = plat::win::windowText(dlg.m_hWnd);
        box = plat::win::windowText(::GetDlgItem(dlg.m_hWnd, IDC_TRAP_ENABLE));
        user::click(::GetDlgItem(dlg.m_hWnd, IDC_TRAP_ENABLE));   // on
        ::SetWindowTextW(::GetDlgItem(dlg.m_hWnd, IDC_TRAP_COMMUNITY), u"");
        for (const auto& row : rows) {
            dlg.m_address.SetWindowText(row.address);
            dlg.ApplyEnableRule();
            okEnabled.push_back(::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, IDOK)) != FALSE);
        }
        dlg.OnOK();
        dlg.DestroyWindow();
        return IDOK;
    };
    ASSERT_TRUE(m_view->EditSelectedTrap());
    EXPECT_EQ(title, u"IP Trap 2");
    EXPECT_EQ(box, u"Use IP Trap 2");
    for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(okEnabled[i], rows[i].ok) << "row " << i;
    EXPECT_EQ(m_view->m_traps.GetItemText(1, 2), u"192.0.2.30");
    ASSERT_EQ(store(), 1);
    auto r = built();
    EXPECT_EQ(r[kV12 + "IPTrap_2/Validity_Select"], "Enable");
    EXPECT_EQ(r[kV12 + "IPTrap_2/IpV4Addr"], "192.0.2.30");
    EXPECT_EQ(r[kV12 + "IPTrap_2/Community"], "");     // an empty community is valid
    EXPECT_EQ(r[kV12 + "IPTrap_2/PortNumber"], "0");   // stored by the dialog
}

TEST_F(SnmpPage, UnknownAlgorithmsAndShortIndexTexts)
{
    held()[kV3p + "User_1/Authentication_Algorithm_Select"] = "SHA-256";
    held()[kV3p + "User_1/Encryption_Algorithm_Select"] = "AES-256";
    held()[kV12 + "IPTrapIndex_IntSpec"] = "2";
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(m_view->Current().users[0].authAlgorithm, -1);   // not read as MD5
    EXPECT_EQ(::SendMessageW(item(IDC_AUTH_ALG), CB_GETCURSEL, 0, 0), -1);
    EXPECT_EQ(::SendMessageW(item(IDC_ENC_ALG), CB_GETCURSEL, 0, 0), -1);
    EXPECT_TRUE(m_view->Current().traps.empty());
    EXPECT_FALSE(visible(IDC_TRAPS));
    EXPECT_FALSE(visible(IDC_TRAP_EDIT));
    ASSERT_EQ(store(), 1);
    auto r = built();
    EXPECT_EQ(r.count(kV3p + "User_1/Authentication_Algorithm_Select"), 0u);
    EXPECT_EQ(r.count(kV3p + "User_1/Encryption_Algorithm_Select"), 0u);
    EXPECT_EQ(r[kV3p + "User_2/Encryption_Algorithm_Select"], "DES");
}

TEST_F(SnmpPage, V3FieldsOutsideTheirLengthsMakeThePageInvalid)
{
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(m_view->IsValid());
    ::SetWindowTextW(item(IDC_AUTH_PW), u"short");
    EXPECT_FALSE(m_view->IsValid());
    EXPECT_EQ(store(), pageresult::InvalidInput);
    user::click(item(IDC_V3));   // v3 off: not checked
    EXPECT_TRUE(m_view->IsValid());
    held().erase(kV3p + "SnmpV3_Select");
    m_view->LoadSettings();
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListCheck, 0), pageresult::NotListed);
}

}   // namespace
