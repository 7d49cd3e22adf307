// The IPsec page against a host double: the page and its lists from the printer's data, the
// enable rule and the red mark of an incomplete policy, the host's function codes, the policy
// dialogs (a copy committed only by the outermost OK), the service lists of twelve and eight
// services, ID-type switching in the IKE dialog, and the port-list and IKE ID checks.
#include "pages/IpsecPage/IPSecView.h"

#include "pages/common/testing/PageHost.h"

#include <functional>

using namespace ipsecpage;

namespace {

namespace user = plat::ui::user;
namespace find = plat::ui::find;

const std::string kCfg = "Setting/IpsecCfg/";

// A fresh set of keys for each call. The default policy uses IPsec with IKEv1 and a pre-shared key
// method but gives no key, which makes it incomplete; several tests rely on that.
std::map<std::string, std::string> printer()
{
    std::map<std::string, std::string> keys = {
        {kCfg + "Ipsec_Select", "Enable"},
        {kCfg + "PolicyIndex_IntSpec", "1,10"},
        {kCfg + "IkeV1Encryption_SelectSpec", "Any,AES-CBC-128,3DES"},
        {kCfg + "DefaultPolicy/AccessControl_Select", "IPsec"},
        {kCfg + "DefaultPolicy/IkeVersion_Select", "IKEv1"},
        {kCfg + "DefaultPolicy/EncapsulationMode_Select", "Transport Mode"},
        {kCfg + "DefaultPolicy/SecurityProtocol_Select", "ESP"},
        {kCfg + "DefaultPolicy/Ikev1/AuthenticationMethod_Select", "Pre-Shared Key"},
        {"Setting/NwDevInfo/PasswordAuth", "Disable"},
    };
    for (int n = 1; n <= 10; ++n) {
        const std::string p = kCfg + "Policy_" + std::to_string(n) + "/";
        // Policy 2 differs from the other nine, so a list that mixed up its rows would show it.
        keys[p + "Policy_Select"] = n == 2 ? "Enable" : "Disable";
        keys[p + "AccessControl_Select"] = n == 2 ? "Refuse Access" : "Permit Access";
        keys[p + "LocalAddress_Select"] = "Any addresses";
        keys[p + "RemoteAddress"] = "";
        keys[p + "MethodOfChoosingPort_Select"] = "Port Number";
        keys[p + "TransportProtocol_Select"] = "Any";
    }
    return keys;
}

class IpsecPage : public pagehost::PageTest<CIPSecViewCtrl, CIPSecView> {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // Set after the base class has prepared the host and before a test calls start(), which
        // leaves each test room to alter keys before the page reads them.
        held() = printer();
    }
    std::string cell(CListCtrl& list, int row, int column)
    {
        return pagekit::WideToUtf8(list.GetItemText(row, column).str());
    }
};

TEST_F(IpsecPage, ListsAndRulesFromThePrinter)
{
    start();
    EXPECT_TRUE(checked(IDC_ENABLE));
    EXPECT_EQ(cell(m_view->m_defaultList, 0, 0), "IPsec");
    ASSERT_EQ(m_view->m_groupList.GetItemCount(), 10) << "\"1,10\": ten group policies";
    EXPECT_EQ(cell(m_view->m_groupList, 0, 0), "Group Policy 1");
    EXPECT_EQ(cell(m_view->m_groupList, 1, 1), "Enable");
    EXPECT_EQ(cell(m_view->m_groupList, 1, 2), "Refuse Access");
    // The missing key of the default policy shows as the red button text while the page is merely
    // open, before any dialog has run.
    EXPECT_EQ(m_view->m_defaultEdit.GetTextColor(), RGB(255, 0, 0)) << "IKEv1 without a pre-shared key";
    EXPECT_TRUE(enabled(IDC_DEFAULT_EDIT));
    EXPECT_FALSE(enabled(IDC_GROUP_EDIT)) << "until a row is clicked";
    // Editing a group policy needs a selected row, so the button stays disabled until this click
    // although the list itself is usable.
    user::clickListItem(item(IDC_GROUP_LIST), 3);
    EXPECT_TRUE(enabled(IDC_GROUP_EDIT));
    // Turning IPsec off must disable both lists and both buttons, including the group button that
    // the click had just enabled.
    user::tick(item(IDC_ENABLE), false);
    EXPECT_FALSE(enabled(IDC_DEFAULT_LIST));
    EXPECT_FALSE(enabled(IDC_GROUP_LIST));
    EXPECT_FALSE(enabled(IDC_DEFAULT_EDIT));
    EXPECT_FALSE(enabled(IDC_GROUP_EDIT));
    // The fragment sits at the top-left corner of the client certificate's group.
    RECT group{}, fragment{};
    ::GetWindowRect(item(IDC_CERT_GROUP), &group);
    // Both rectangles are in screen coordinates and can be compared without conversion.
    m_view->Fragment().GetWindowRect(&fragment);
    EXPECT_EQ(group.left, fragment.left);
    EXPECT_EQ(group.top, fragment.top);
}

TEST_F(IpsecPage, FunctionCodes)
{
    // A row gives the run mode, whether the printer has the IPsec keys, the function code, its
    // argument, the expected result and a label. Rows 0 to 3 vary mode and keys for the same code;
    // the later ones keep both fixed and vary the code.
    const pagehost::FunctionCodeRow rows[] = {
        /* 0 */ {runmode::Normal, false, pagefn::ListCheck, 0, pageresult::NotListed,
                 "no IPsec keys, run mode 0"},
        /* 1 */ {runmode::Reserved4, false, pagefn::ListCheck, 0, 1, "run mode 4 needs no keys"},
        /* 2 */ {runmode::FileCert, false, pagefn::ListCheck, 0, 1, "run mode 7 needs no keys"},
        /* 3 */ {runmode::Normal, true, pagefn::ListCheck, 0, 1, "keys present"},
        /* 4 */
        {runmode::Normal, true, pagefn::TakeCertCommands, 0, pageresult::InvalidInput, "18 without data"},
        /* 5 */ {runmode::Normal, true, pagefn::ResetCertSteps, 0, 1, "19"},
        /* 6 */ {runmode::Normal, true, pagefn::CertNoOp, 0, 1, "27"},
        /* 7 */ {runmode::Normal, true, pagefn::TakesPartInBatch, 0, 1, "35"},
        /* 8 */ {runmode::Normal, true, 33, 0, pageresult::NoFunction, "codes the page lacks"},
        /* 9 */ {runmode::Normal, true, 99, 0, pageresult::NoFunction, "unknown code"},
    };
    // The callback runs for each row and adds the layout checks of the certificate file mode, in
    // which the fragment moves to the corner of the IPsec frame. A fatal failure within the rows
    // ends the test here.
    ASSERT_NO_FATAL_FAILURE(callEach(rows, printer, [&](const pagehost::FunctionCodeRow& r, int n) {
        if (r.mode == runmode::FileCert) {
            EXPECT_FALSE(visible(IDC_ENABLE)) << "row " << n << ": only the fragment in run mode 7";
            RECT frame{}, fragment{};
            ::GetWindowRect(item(IDC_IPSEC_FRAME), &frame);
            m_view->Fragment().GetWindowRect(&fragment);
            EXPECT_EQ(frame.left, fragment.left) << "row " << n;
            EXPECT_EQ(frame.top, fragment.top) << "row " << n;
        }
    }));
    // Starts again with the keys in place, so the next call meets a page that has built no
    // commands.
    held() = printer();
    start();
    char bytes[8];
    // The buffer is real and has room, unlike the null argument of row 4, so the answer comes from
    // the missing commands and not from the input.
    CertCommandBuffer empty{bytes, sizeof bytes};
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::TakeCertCommands, reinterpret_cast<INT_PTR>(&empty)),
              pagekit::certslot::NothingLeft)
        << "nothing built yet";
}

// The batch codes: 32 answers 100 when the administrator refuses (the dialog cancelled) and still
// marks the certificates for a re-read, which 48 then does; 48 after a failed write leaves the
// certificate statuses of the file mode unwritten, after a good one it writes them.
TEST_F(IpsecPage, BatchCodesAfterARefusalAndAFailure)
{
    const std::string clientStatus = "Setting/CertSts/OwnCert/Ipsec/ClientCert/Status";
    // Password protection together with an unknown sign-in state is what makes the build ask the
    // administrator.
    held()["Setting/NwDevInfo/PasswordAuth"] = "Enable";
    m_block.nAuthState = netauth::kUnknown;
    start();
    int asked = 0;
    // Cancels the question and counts it, so that the test can tell a refusal from a build that
    // never asked.
    plat::ui::setModalHandler([&](HWND dialog) {
        ++asked;
        SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    const int built = m_ctrl->CallFunction(pagefn::BatchBuild, 1);
    plat::ui::setModalHandler(nullptr);
    EXPECT_EQ(built, jsonview::NothingToWrite);
    EXPECT_EQ(asked, 1);
    // Changed after the page has read its data: the list can show "Used" only if the refresh reads
    // the certificates again.
    held()[clientStatus] = "Used";
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::BatchRefresh, 0), 1);
    EXPECT_EQ(pagekit::WideToUtf8(m_view->Fragment().m_list.GetItemText(0, 1).str()), "Used")
        << "the certificates were read again";
    // Ends the first page before the second half replaces the printer's keys and the run mode.
    m_ctrl.reset();

    held() = printer();
    m_host.commandLine.mode = runmode::FileCert;
    start();
    // The argument tells the refresh whether the write succeeded: 0 must leave the status key
    // absent, 1 must create it. Running the failing case first matters, because the key would
    // otherwise exist already.
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::BatchRefresh, 0), 1);
    EXPECT_EQ(held().count(clientStatus), 0u) << "no statuses after a failed write";
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::BatchRefresh, 1), 1);
    EXPECT_EQ(held().count(clientStatus), 1u) << "statuses after a good one";
}

TEST_F(IpsecPage, IncompletePolicyInUseRefusesTheStore)
{
    start();
    // Unticks and ticks the box, so that IPsec ends up switched on as at the start while the
    // default policy still lacks its key.
    user::tick(item(IDC_ENABLE), false);
    user::tick(item(IDC_ENABLE), true);
    EXPECT_EQ(store(), jsonview::NotValid) << "IPsec on with an incomplete default policy";
    // The same incomplete policy no longer stands in the way once IPsec is off, and the store
    // succeeds.
    user::tick(item(IDC_ENABLE), false);
    EXPECT_EQ(store(), 1);
}

// The rows build on each other within one page. Row 0 chooses 1 but cancels, so the record stays
// at 2 from the printer; row 1 confirms the same choice and gets 1; row 2 then goes on to 0.
TEST_F(IpsecPage, DefaultPolicyDialogCommitsOnlyAtOk)
{
    start();
    struct Row {
        int choose;   // item value picked in 3002
        int button;
        int expected;   // the record's access control afterwards
        const char* row;
    };
    const Row rows[] = {
        /* 0 */ {1, IDCANCEL, 2, "IPsec"},
        /* 1 */ {1, IDOK, 1, "Refuse Access"},
        /* 2 */ {0, IDOK, 0, "Permit Access"},
    };
    for (const Row& r : rows) {
        const int n = int(&r - rows);
        // Replaces the page's way of running the dialog, which gives the test the dialog object as
        // well as its window.
        m_view->runDefaultPolicyDialog = [&](CDefaultPolicyDlg& d) {
            plat::ui::setModalHandler([&](HWND dialog) {
                // The handler removes itself first, so it serves this one modal dialog.
                plat::ui::setModalHandler(nullptr);
                HWND combo = find::control(dialog, IDC_AC_COMBO);
                // Selecting from code raises no CBN_SELCHANGE, so the notification is sent by hand
                // to the combo's parent, which is the fragment and not the dialog.
                SelectValue(d.Access()->m_combo, r.choose);
                ::SendMessageW(::GetParent(combo), WM_COMMAND, MAKEWPARAM(IDC_AC_COMBO, CBN_SELCHANGE),
                               reinterpret_cast<LPARAM>(combo));
                // Values 0 and 1 need no IPsec rules, hence OK is available although the rules
                // still have no key.
                EXPECT_TRUE(::IsWindowEnabled(find::control(dialog, IDOK))) << "row " << n;
                user::click(find::control(dialog, r.button));
            });
            return d.DoModal();
        };
        user::click(item(IDC_DEFAULT_EDIT));
        EXPECT_EQ(m_view->Current().defaultPolicy.accessControl, r.expected) << "row " << n;
        EXPECT_EQ(cell(m_view->m_defaultList, 0, 0), r.row) << "row " << n;
    }
    // The last row left access control at 0, for which the missing key does not count.
    EXPECT_EQ(m_view->m_defaultEdit.GetTextColor(), RGB(0, 0, 0)) << "normal after OK";
}

// Presses a dialog's button, or Cancel when the button is disabled (so that the dialog ends).
void press(HWND dialog, int id)
{
    HWND button = find::control(dialog, id);
    if (!::IsWindowEnabled(button)) button = find::control(dialog, IDCANCEL);
    user::click(button);
}

// Nests three modal dialogs: group policy, IPsec settings and IKE. The two inner ones are
// confirmed and the outer one is cancelled, so the inner changes must be dropped together with the
// outer copy.
TEST_F(IpsecPage, CancelOfTheGroupPolicyDropsNestedConfirmations)
{
    start();
    // A copy, not a reference, so that it still holds the old values for the comparison at the
    // end.
    const GroupPolicySettings before = m_view->Current().groupPolicies[0];
    INT_PTR ikeResult = 0, ipsecResult = 0;
    bool okAfterIke = false;
    m_view->runGroupPolicyDialog = [&](CGroupPolicyDlg& d) {
        plat::ui::setModalHandler([&](HWND dialog) {
            // Each level clears the handler before it opens the next dialog, which then installs
            // its own.
            plat::ui::setModalHandler(nullptr);
            EXPECT_EQ(plat::win::windowText(dialog), u"Group Policy 1");
            ::CheckDlgButton(dialog, IDC_GP_ENABLE, BST_CHECKED);
            // CheckDlgButton changes the box without a click notification, so the handler is
            // called directly. The same holds for the selections below, each followed by its
            // handler.
            d.OnClickedEnablePolicy();
            SelectValue(d.Access()->m_combo, 2);
            d.Access()->OnSelchangeAccessControl();
            d.Access()->runIpsecDialog = [&](CIPSecDlg& ipsec) {
                plat::ui::setModalHandler([&](HWND inner) {
                    plat::ui::setModalHandler(nullptr);
                    SelectValue(ipsec.m_ikeVersion, 0);
                    ipsec.OnSelchangeIkeVersion();
                    SelectValue(ipsec.m_encapsulation, 1);
                    ipsec.OnSelchangeEncapsulation();
                    // Encapsulation 1 requires a gateway, and none has been entered at this point;
                    // the address set next fills that gap.
                    EXPECT_FALSE(::IsWindowEnabled(find::control(inner, IDOK))) << "tunnel without a gateway";
                    ShowAddress(ipsec.m_gateway, "192.0.2.1");
                    ipsec.OnChangeRemoteGateway();
                    SelectValue(ipsec.m_protocol, 0);
                    ipsec.OnSelchangeSecurityProtocol();
                    ipsec.runIkeDialog = [&](CIKEDlg& ike) {
                        plat::ui::setModalHandler([&](HWND k) {
                            plat::ui::setModalHandler(nullptr);
                            EXPECT_FALSE(::IsWindowVisible(find::control(k, IDC_IKE_REMOTE_GROUP)))
                                << "IKEv1 has one side";
                            // Method 1 signs in by certificate and so completes the side without a
                            // key to type.
                            SelectValue(ike.Side(0)->m_method, 1);
                            ike.Side(0)->OnSelchangeAuthMethod();
                            // Cancels if OK is disabled. The dialog then still ends, and the
                            // failure appears in ikeResult instead of a modal loop that never
                            // returns.
                            press(k, IDOK);
                        });
                        ikeResult = ike.DoModal();
                        return ikeResult;
                    };
                    ipsec.OnClickedDetailedSettings();
                    okAfterIke = ::IsWindowEnabled(find::control(inner, IDOK));
                    press(inner, IDOK);
                });
                ipsecResult = ipsec.DoModal();
                return ipsecResult;
            };
            // Returns after both inner dialogs have closed, so the next check sees the state they
            // left behind.
            d.Access()->OnClickedIpsecSettings();
            EXPECT_TRUE(::IsWindowEnabled(find::control(dialog, IDOK))) << "the confirmed IPsec settings";
            user::click(find::control(dialog, IDCANCEL));
        });
        return d.DoModal();
    };
    user::clickListItem(item(IDC_GROUP_LIST), 0);
    user::click(item(IDC_GROUP_EDIT));
    EXPECT_EQ(ikeResult, IDOK);
    EXPECT_TRUE(okAfterIke) << "a certificate side is complete";
    EXPECT_EQ(ipsecResult, IDOK);
    // Compares the whole policy, which also covers the enable box and the rules changed at the
    // inner levels.
    EXPECT_TRUE(m_view->Current().groupPolicies[0] == before) << "Cancel keeps the policy as it was";
    EXPECT_EQ(m_view->IsModified(), 0);
}

TEST(IpsecPortList, Texts)
{
    struct Row {
        const char16_t* text;
        bool valid;
        const char* source;
    };
    // The rows cover both ends of the range, 0 and 65536 refused and 65535 accepted, and the form
    // of the list. Row 8 has the value 80 but six digits, so the digit count matters and not just
    // the number.
    const Row rows[] = {
        /* 0 */ {u"", true, "the empty list"},
        /* 1 */ {u"80,443", true, "two ports"},
        /* 2 */ {u",", false, "a list ending in a comma"},
        /* 3 */ {u"80,", false, "a list ending in a comma"},
        /* 4 */ {u"0", false, "port 0"},
        /* 5 */ {u"65536", false, "port 65536"},
        /* 6 */ {u"65535", true, "the highest port"},
        /* 7 */ {u"1,2,3,4,5,6,7,8,9,10", true, "ten ports"},
        /* 8 */ {u"000080", false, "more than five digits"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(IsPortListText(r.text), r.valid) << "row " << int(&r - rows) << ": " << r.source;
}

TEST(IpsecPortList, TypingAndPastingStopAtTenPorts)
{
    plat::ui::DialogTemplate t;
    t.cx = 200;
    t.cy = 40;
    // Id 100 is the one the edit is attached to below.
    t.items = {plat::ui::DialogItem{100, plat::ui::ControlKind::Edit, u"", 5, 5, 150, 12, ES_AUTOHSCROLL}};
    CDialog host(t, nullptr);
    ASSERT_TRUE(host.Create(0u, nullptr));
    CEditPortNumber edit;
    edit.SubclassDlgItem(100, &host);
    // The typed text has ten commas. Nine are accepted; the tenth would start an eleventh port and
    // is dropped, so the following 11 joins the 10 and gives 1011. The letter x is dropped too.
    user::typeText(edit.m_hWnd, u"1,2,3,4,5,6,7,8,9,10,11x");
    EXPECT_EQ(plat::win::windowText(edit.m_hWnd), u"1,2,3,4,5,6,7,8,9,1011")
        << "the eleventh comma and letters are refused";
    // Pasted text is judged as a whole: eleven ports are refused, not cut down to ten.
    EXPECT_FALSE(edit.IsTextAccepted("1,2,3,4,5,6,7,8,9,10,11")) << "a paste of eleven ports";
    EXPECT_TRUE(edit.IsTextAccepted("443"));
    // Ends the window while both the host and the attached edit object still exist.
    host.DestroyWindow();
}

TEST(IpsecIkeId, Texts)
{
    struct Row {
        const char16_t* text;
        int idType;
        bool valid;
        const char* source;
    };
    // The same text can pass under one type and fail under another: "printer" is a valid FQDN of
    // type 3 but no distinguished name of type 1, which needs a "=". Type 0 takes nearly free
    // text, yet refuses an empty one and a leading @.
    const Row rows[] = {
        /* 0 */ {u"printer.example", 3, true, "FQDN"},
        /* 1 */ {u"printer", 3, true, "a single label"},
        /* 2 */ {u"1printer", 3, false, "a leading digit"},
        /* 3 */ {u"printer-", 3, false, "a trailing -"},
        /* 4 */ {u"a..b", 3, false, "two dots in a row"},
        /* 5 */ {u"ops@example", 4, true, "email"},
        /* 6 */ {u"ops=x@example", 4, false, "email with ="},
        /* 7 */ {u"CN=printer", 1, true, "distinguished name"},
        /* 8 */ {u"printer", 1, false, "distinguished name without ="},
        /* 9 */ {u"@printer", 0, false, "a leading @"},
        /* 10 */ {u"", 0, false, "empty"},
        /* 11 */ {u"anything goes", 0, true, "arbitrary string"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(CEditIkeId::IsIdText(r.text, r.idType), r.valid)
            << "row " << int(&r - rows) << ": " << r.source;
    // DNS allows 63 characters in a label, so 64 is the first length that must fail.
    EXPECT_FALSE(CEditIkeId::IsIdText(std::u16string(64, u'a') + u".b", 3)) << "a label of 64 characters";
}

// The policy and IKE dialogs run by themselves on the English texts of the page.
class IpsecDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCommonControls();
        // -1 means the texts could not be opened. The assertion stops the test there, since the
        // dialogs and the service rows depend on them.
        ASSERT_NE(
            m_texts.Open(plat::toUtf16(std::string(POS_BIN_DIR) + "/LANG"), kEnglishLangId, kEnglishLangId),
            -1);
        m_texts.LoadSection(u"QVN_IPSEC");
    }
    // The handler outlives a single test and may hold references to its locals, so it is cleared
    // even when a test ended early.
    void TearDown() override { plat::ui::setModalHandler(nullptr); }
    // Runs the dialog modally; drive works it and ends it.
    template <typename Dialog> INT_PTR run(Dialog& d, const std::function<void(HWND)>& drive)
    {
        plat::ui::setModalHandler([&](HWND dialog) {
            plat::ui::setModalHandler(nullptr);
            drive(dialog);
        });
        return d.DoModal();
    }
    // The dialogs keep a reference to these texts, so the object belongs to the fixture and
    // outlasts each dialog of a test.
    CLangResMgr m_texts;
};

TEST_F(IpsecDialogs, ServiceListsOfTwelveAndEightServices)
{
    struct Row {
        int offered;
        int storedBits;
        bool all;       // 3304 clicked
        int clicks;     // rows whose check is clicked, from the first on
        int listed;     // rows listed
        bool counter;   // 3303 shown
        int checked;    // rows shown checked
        std::u16string count;
        bool ok;
        int bits;   // stored at OK (-2: OK disabled)
        const char* source;
    };
    // Bit n stands for service n: 0x7FE has bits 1 to 10 set, 0x1FE bits 1 to 8. Row 3 expects a
    // disabled OK, so its last number is a marker and never compared with the record.
    const Row rows[] = {
        /* 0 */ {12, 0, false, 11, 12, true, 10, u"10/10", true, 0x7FE,
                 "12 services: the counter shows, the eleventh check is refused"},
        /* 1 */ {8, 0, false, 8, 8, false, 8, u"8/10", true, 0x1FE, "8 services: the counter is hidden"},
        /* 2 */
        {12, 0, true, 0, 12, true, 10, u"10/10", true, 1,
         "all services: only ten rows show checked, the bits are 1"},
        /* 3 */
        {12, 1, true, 0, 12, true, 0, u"0/10", false, -2,
         "all services stored, then cleared: every row unchecked, no selection"},
        /* 4 */ {-1, 0, false, 1, 12, true, 1, u"1/10", true, 0x2, "nothing reported: every service offered"},
    };
    for (const Row& r : rows) {
        const int n = int(&r - rows);
        // Everything apart from the services is already complete: access control 0, a local
        // address, no remote address and method 0. Whether OK is enabled therefore depends on the
        // service selection alone.
        GroupPolicySettings policy;
        policy.index = 1;
        policy.enabled = 1;
        policy.accessControl = 0;
        policy.localAddress = 0;
        policy.prefixLength = 0;
        policy.ports.method = 0;
        policy.ports.serviceBits = r.storedBits;
        policy.ports.offeredServices = r.offered;
        CGroupPolicyDlg d(policy, m_texts, nullptr);
        const INT_PTR result = run(d, [&](HWND dialog) {
            CCPServiceNameFragment* s = d.Services();
            ASSERT_NE(s, nullptr);
            HWND list = s->m_list.m_hWnd;
            ASSERT_EQ(s->m_list.GetItemCount(), r.listed) << "row " << n;
            // The last row's name shows that the list was cut at its end: service 12 with the full
            // list, service 8 with eight offered.
            EXPECT_EQ(pagekit::WideToUtf8(s->m_list.GetItemText(r.listed - 1, 0).str()),
                      r.listed == 12 ? "Device Discovery" : "HTTPS (Remote)")
                << "row " << n;
            // A click toggles the box. It sets it in row 2 and clears it in row 3, where the
            // stored value 1 had ticked it at opening.
            if (r.all) user::click(find::control(s->m_hWnd, IDC_SN_ALL));
            // In row 0 the eleventh click reaches a list with ten ticks and must change nothing.
            for (int i = 0; i < r.clicks; ++i) user::toggleListCheck(list, i);
            int shown = 0;
            for (int i = 0; i < s->m_list.GetItemCount(); ++i) shown += s->m_list.GetCheck(i) ? 1 : 0;
            EXPECT_EQ(shown, r.checked) << "row " << n << ": " << r.source;
            EXPECT_EQ(::IsWindowVisible(find::control(s->m_hWnd, IDC_SN_COUNTER)) != FALSE, r.counter)
                << "row " << n;
            // The counter's text is checked even where the control is hidden: with eight services
            // it reads 8/10.
            EXPECT_EQ(plat::win::windowText(find::control(s->m_hWnd, IDC_SN_COUNTER)), r.count)
                << "row " << n;
            HWND ok = find::control(dialog, IDOK);
            EXPECT_EQ(::IsWindowEnabled(ok) != FALSE, r.ok) << "row " << n << ": " << r.source;
            press(dialog, IDOK);
        });
        EXPECT_EQ(result, r.ok ? IDOK : IDCANCEL) << "row " << n;
        // After a cancel the record must keep the bits it came with, as the dialog changed its own
        // copy only.
        EXPECT_EQ(policy.ports.serviceBits, r.ok ? r.bits : r.storedBits) << "row " << n << ": " << r.source;
    }
}

TEST_F(IpsecDialogs, IdTypeSwitchingInTheIkeDialog)
{
    // IKEv2, the remote side signs in by certificate; the local side's pre-shared key is typed, then
    // its ID text and type; OK follows the ID check of the type shown.
    struct Row {
        const char16_t* idType;
        const char16_t* typed;   // into 3206; null: an address into 3207
        const char* address;
        bool textShown;   // 3206 shown (else 3207)
        bool ok;
        int storedType;
        const char* storedId;
        const char* source;
    };
    // Rows 0, 1 and 3 use the same text under three types, and it passes as FQDN alone. Type -1
    // with an empty ID is what the record shows when OK was disabled and nothing was stored.
    const Row rows[] = {
        /* 0 */ {u"FQDN", u"printer.example", nullptr, true, true, 3, "printer.example", "FQDN"},
        /* 1 */
        {u"Distinguished Name", u"printer.example", nullptr, true, false, -1, "",
         "the same text as a distinguished name lacks \"=\""},
        /* 2 */
        {u"Distinguished Name", u"CN=printer", nullptr, true, true, 1, "CN=printer", "distinguished name"},
        /* 3 */
        {u"Email Address", u"printer.example", nullptr, true, false, -1, "", "an email address lacks \"@\""},
        /* 4 */ {u"Email Address", u"ops@example", nullptr, true, true, 4, "ops@example", "email address"},
        /* 5 */ {u"Arbitrary String", u"1 printer", nullptr, true, true, 0, "1 printer", "arbitrary string"},
        /* 6 */ {u"IP Address", nullptr, "0.0.0.0", false, false, -1, "", "IP address 0.0.0.0"},
        /* 7 */ {u"IP Address", nullptr, "192.0.2.7", false, true, 2, "192.0.2.7", "IP address"},
        /* 8 */ {u"FQDN", u"1printer", nullptr, true, false, -1, "", "FQDN with a leading digit"},
    };
    for (const Row& r : rows) {
        const int n = int(&r - rows);
        IkeSettings ike;
        ike.kind = 2;
        ike.sides.resize(2);
        // The remote side is complete by method 1, so OK depends entirely on what is done to the
        // local side.
        ike.sides[1].method = 1;
        CIKEDlg d(ike, 2, m_texts, nullptr);
        run(d, [&](HWND dialog) {
            CIKEPreSharedKeyFragment* key = d.Side(0)->KeyFragment();
            user::chooseItemText(d.Side(0)->m_method.m_hWnd, u"Pre-Shared Key");
            // The key is in place before the ID is touched, which leaves the ID as the one thing
            // that can keep OK disabled.
            user::typeText(key->m_key.m_hWnd, u"shared-secret-1");
            // Typed first under another type, then switched: the check follows the switch.
            user::chooseItemText(key->m_idType.m_hWnd, u"Arbitrary String");
            if (r.typed) user::typeText(key->m_id.m_hWnd, r.typed);
            user::chooseItemText(key->m_idType.m_hWnd, r.idType);
            if (r.address)
                for (int f = 0; f < 4; ++f) {
                    std::string dotted = r.address;
                    for (int skip = 0; skip < f; ++skip) dotted = dotted.substr(dotted.find('.') + 1);
                    user::setIpField(key->m_idAddress.m_hWnd, f,
                                     plat::toUtf16(dotted.substr(0, dotted.find('.'))));
                }
            EXPECT_EQ(::IsWindowVisible(key->m_id.m_hWnd) != FALSE, r.textShown) << "row " << n;
            EXPECT_EQ(::IsWindowVisible(key->m_idAddress.m_hWnd) != FALSE, !r.textShown) << "row " << n;
            HWND ok = find::control(dialog, IDOK);
            EXPECT_EQ(::IsWindowEnabled(ok) != FALSE, r.ok) << "row " << n << ": " << r.source;
            // Confirms a valid ID and cancels an invalid one, which is why the stored values below
            // differ by row.
            press(dialog, IDOK);
        });
        EXPECT_EQ(ike.sides[0].idType, r.storedType) << "row " << n;
        EXPECT_EQ(std::string(ike.sides[0].id.view()), r.storedId) << "row " << n;
        // The method chosen in the dialog, 0 for the pre-shared key, reaches the record with OK;
        // after a cancel it is still -1.
        EXPECT_EQ(ike.sides[0].method, r.ok ? 0 : -1) << "row " << n;
    }
}

TEST_F(IpsecDialogs, Ikev1ShowsOneSideWithTheKeyAlone)
{
    IkeSettings ike;
    ike.kind = 1;
    CIKEDlg d(ike, 1, m_texts, nullptr);
    run(d, [&](HWND dialog) {
        EXPECT_EQ(plat::win::windowText(dialog), u"IKEv1");
        EXPECT_EQ(plat::win::windowText(find::control(dialog, IDC_IKE_LOCAL_GROUP)), u"");
        EXPECT_FALSE(::IsWindowVisible(find::control(dialog, IDC_IKE_REMOTE_GROUP)));
        // No object exists for a second side under IKEv1, so code that asks for it must expect
        // null.
        EXPECT_EQ(d.Side(1), nullptr);
        CIKEPreSharedKeyFragment* key = d.Side(0)->KeyFragment();
        user::chooseItemText(d.Side(0)->m_method.m_hWnd, u"Pre-Shared Key");
        // Choosing the pre-shared key would bring up the ID controls under IKEv2; here all three
        // must stay hidden, as the key is the whole input.
        EXPECT_FALSE(::IsWindowVisible(key->m_idType.m_hWnd));
        EXPECT_FALSE(::IsWindowVisible(key->m_id.m_hWnd));
        EXPECT_FALSE(::IsWindowVisible(key->m_idAddress.m_hWnd));
        EXPECT_FALSE(::IsWindowEnabled(find::control(dialog, IDOK))) << "no key yet";
        // A single character is enough to enable OK, so the check before it fails for the empty
        // key alone.
        user::typeText(key->m_key.m_hWnd, u"k");
        EXPECT_TRUE(::IsWindowEnabled(find::control(dialog, IDOK))) << "the key alone";
        user::click(find::control(dialog, IDOK));
    });
    // Asserted, not merely expected, because the following lines index the first side.
    ASSERT_EQ(ike.sides.size(), 1u);
    EXPECT_EQ(ike.sides[0].method, 0);
    EXPECT_EQ(std::string(ike.sides[0].preSharedKey.view()), "k");
    EXPECT_EQ(ike.sides[0].idType, -1) << "IKEv1 has no ID";
}

}   // namespace
