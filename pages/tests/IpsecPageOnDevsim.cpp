// The IPsec page in the real utility on the simulated printer, on the offscreen presentation:
// chosen through the menu tree it shows the printer's values and its certificate fragment, its
// dialogs are pictured as they open from their buttons, and switching IPsec on goes out with the
// batch save into the printer's tree, as does a group policy with IKEv2 pre-shared keys and FQDN
// IDs (key and IDs sealed, none of them in a trace or in devsim's log); imported certificates
// are stored by the save and shown again with the details openssl reads from them; a group
// policy refusing access silences the agent's UDP answers until it permits again.
#include "pages/tests/PagesOnDevsim.h"
#include "platform/crypto/tests/TestCertFiles.h"
#include "utility/netconfig/NetConfigApi.h"

#include "pages/IpsecPage/IpsecTemplates.h"
#include "pagekit/CertDialogs.h"
#include "pagekit/CertFragment.h"
#include "pagekit/FrameworkUtil.h"

namespace {

using namespace ipsecpage;
namespace user = plat::ui::user;
namespace find = plat::ui::find;
using pagestest::listText;

// Registered while the program's statics are set up, so the presentation is there before a test
// body runs. The fixture and the first test fetch their pictures from it by name.
pagestest::Presentation* g_presentation =
    pagestest::Presentation::add("ipsecpageshots", "pages_IpsecPageOnDevsim");

// Adds two things to the shared fixture: the IPsec page's library in the test installation, and a
// way to picture and drive modal dialogs, including one that opens from inside another.
class IpsecPageOnDevsim : public pagestest::PagesOnDevsim {
protected:
    void SetUp() override
    {
        // The base class goes first because the copy below works on its m_install. Each test calls
        // start() itself, after SetUp, so the library is already in place when the utility starts.
        PagesOnDevsim::SetUp();
        ASSERT_TRUE(m_install->copyFromBin("IpsecPage.so", 0755));
    }
    // Runs the next modal dialog: pictured (its picture's name begins with prefix), then driven.
    void onNextDialog(std::string prefix, std::function<void(HWND)> drive)
    {
        // The handler runs later, when some click opens a dialog, so prefix and drive are captured
        // by value. Register it before that click: the click does not return until the dialog has
        // ended.
        plat::ui::setModalHandler([this, prefix, drive](HWND dialog) {
            // Good for one dialog only. It is removed before drive runs, so that drive can
            // register the handler for a dialog nested in this one; removing it afterwards would
            // leave this handler to meet the nested dialog too.
            plat::ui::setModalHandler(nullptr);
            const std::string picture = g_presentation->latestPicture(prefix);
            // An expectation and not an assertion: without a picture the dialog must still be
            // driven and closed below.
            EXPECT_FALSE(picture.empty()) << prefix;
            if (!picture.empty()) {
                pagestest::keepPicture(picture);
                EXPECT_GT(pagestest::darkPixels(picture, 0, 0, 2000, 2000), 200) << picture;
                m_pictures.push_back(picture);
            }
            drive(dialog);
            // Ends a dialog that drive left open, so that the click which opened it can return.
            // IsWindow skips this when drive has closed the dialog itself.
            if (::IsWindow(dialog)) user::click(find::control(dialog, IDCANCEL));
        });
    }
    // One entry for each dialog pictured, in the order they opened; the first test checks the
    // count.
    std::vector<std::string> m_pictures;
};

TEST_F(IpsecPageOnDevsim, ShowsThePrinterItsDialogsAndSavesTheSwitch)
{
    // A fatal failure inside start() only leaves start(). The wrapper makes it end the test as
    // well, before anything is asked of a utility that is not running.
    ASSERT_NO_FATAL_FAILURE(start());
    const std::vector<std::u16string> pages = listedPages();
    ASSERT_NE(std::find(pages.begin(), pages.end(), u"IPsec/IP Filtering"), pages.end());
    // Pages are selected by a name ending in .dll, although the file copied in SetUp is
    // IpsecPage.so.
    CWnd* view = selectPage(u"IpsecPage.dll");
    ASSERT_NE(view, nullptr);
    HWND page = view->m_hWnd;
    EXPECT_TRUE(::IsWindowVisible(page));
    // devsim's RC-80T: IPsec off, the default policy permits, ten group policies, no certificates.
    EXPECT_EQ(::IsDlgButtonChecked(page, IDC_ENABLE), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(listText(::GetDlgItem(page, IDC_DEFAULT_LIST), 0, 0), u"Permit Access");
    HWND groups = ::GetDlgItem(page, IDC_GROUP_LIST);
    // Asserted, because row 9 is read next. Rows and columns count from 0, so row 9 is "Group
    // Policy 10" and column 1 holds the state.
    ASSERT_EQ(SendMessageW(groups, LVM_GETITEMCOUNT, 0, 0), 10);
    EXPECT_EQ(listText(groups, 9, 0), u"Group Policy 10");
    EXPECT_EQ(listText(groups, 0, 1), u"Disable");
    // The list sits in the fragment's own window inside the page. GetDlgItem looks only at direct
    // children, so the fragment's controls are looked up with find::control.
    HWND fragmentList = find::control(page, certui::IDC_FRAGMENT_LIST);
    ASSERT_NE(fragmentList, nullptr);
    EXPECT_EQ(listText(fragmentList, 0, 0), u"Certificate");
    EXPECT_EQ(listText(fragmentList, 0, 1), u"No Certificate");
    const std::string frame = g_presentation->latestFramePicture("ipsec-page.png");
    ASSERT_FALSE(frame.empty());
    EXPECT_GT(pagestest::darkPixels(frame, 220, 90, 900, 600), 600) << frame;

    // Each dialog from its button.
    user::click(::GetDlgItem(page, IDC_ENABLE));
    // Nothing to drive: the dialog is pictured and then cancelled by onNextDialog.
    onNextDialog("Default_Policy", [](HWND) {});
    user::click(::GetDlgItem(page, IDC_DEFAULT_EDIT));
    user::clickListItem(groups, 0);
    // Three dialogs deep: the group policy opens the IPsec settings, which open the IKEv2 dialog.
    // Each level registers the next handler just before the click that needs it, and the innermost
    // dialog is cancelled first.
    onNextDialog("Group_Policy_1", [this](HWND dialog) {
        user::click(find::control(dialog, IDC_GP_ENABLE));
        user::chooseItemText(find::control(dialog, IDC_AC_COMBO), u"IPsec");
        onNextDialog("IPsec_Settings", [this](HWND ipsec) {
            user::chooseItemText(find::control(ipsec, IDC_IS_IKE_VERSION), u"IKEv2");
            onNextDialog("IKEv2", [](HWND) {});
            user::click(find::control(ipsec, IDC_IS_DETAILS));
        });
        user::click(find::control(dialog, IDC_AC_SETTINGS));
    });
    user::click(::GetDlgItem(page, IDC_GROUP_EDIT));
    onNextDialog("Client_Certificate",
                 [](HWND dialog) { EXPECT_NE(find::control(dialog, certui::IDC_IMPORT_KIND), nullptr); });
    user::click(find::control(page, certui::IDC_FRAGMENT_IMPORT));
    // Default policy, group policy 1, IPsec settings, IKEv2 and client certificate make five. A
    // dialog that never opened, or had no picture, shows up here as a smaller count.
    EXPECT_EQ(m_pictures.size(), 5u);

    // IPsec on, with the default policy permitting: the batch save writes the switch.
    ASSERT_NE(selectPage(u"IpAddressPage.dll"), nullptr);   // leaving stores the page
    const auto boxes = pressBatchSave();
    // The value is polled while messages are pumped, since it need not be in the printer's tree at
    // the moment the button press returns.
    ASSERT_TRUE(pumpUntil([&] {
        return m_printer->setting("Setting/IpsecCfg/Ipsec_Select") == std::optional<std::string>("Enable");
    }));
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, u"The settings were saved.");
}

// The two authentication-method fragments of the IKE dialog, local first.
std::vector<HWND> ikeSides(HWND ike)
{
    std::vector<HWND> sides;
    // Both fragments use the same control IDs, so they are told apart by their window: a direct
    // child counts as a side when it holds the method combo. The walk follows the Z order from the
    // top, and "local first" rests on that order.
    for (HWND c = ::GetWindow(ike, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        if (::GetDlgItem(c, IDC_AM_METHOD)) sides.push_back(c);
    return sides;
}

// The typed text of one IKE side: the pre-shared key and an FQDN ID.
void fillSide(HWND side, const char16_t* key, const char16_t* id)
{
    // The method is chosen before its key, and the ID type before the ID, so each text is typed
    // with its kind already set.
    user::chooseItemText(find::control(side, IDC_AM_METHOD), u"Pre-Shared Key");
    user::typeText(find::control(side, IDC_PSK), key);
    user::chooseItemText(find::control(side, IDC_PSK_IDTYPE), u"FQDN");
    user::typeText(find::control(side, IDC_PSK_ID), id);
}

// The text of a key of devsim's tree opened as the page seals it; empty when it does not open.
std::string opened(const std::optional<std::string>& stored)
{
    pagekit::Bytes sealed;
    std::string plain;
    // The checks run left to right: a missing value is never dereferenced, and only text that
    // decodes as Base64 is decrypted. The empty result then fails a comparison with the expected
    // text.
    if (!stored || !pagekit::Base64Decode(*stored, sealed) || !pagekit::DecryptToText(sealed, plain))
        return {};
    return plain;
}

TEST_F(IpsecPageOnDevsim, AGroupPolicyWithIkev2PreSharedKeysReachesThePrinterSealed)
{
    ASSERT_NO_FATAL_FAILURE(start());
    CWnd* view = selectPage(u"IpsecPage.dll");
    ASSERT_NE(view, nullptr);
    HWND page = view->m_hWnd;
    user::click(::GetDlgItem(page, IDC_ENABLE));
    user::clickListItem(::GetDlgItem(page, IDC_GROUP_LIST), 0);
    // Set inside the handlers and read after the outermost click returns. A dialog whose OK is
    // disabled is cancelled instead, so the dialogs still close and the failure is reported below.
    bool ikeOk = false, ipsecOk = false, policyOk = false;
    plat::ui::setModalHandler([&](HWND policy) {
        user::click(find::control(policy, IDC_GP_ENABLE));
        user::chooseItemText(find::control(policy, IDC_AC_COMBO), u"IPsec");
        user::chooseItemText(find::control(policy, IDC_GP_METHOD), u"Port Number");
        user::chooseItemText(find::control(policy, IDC_PN_TRANSPORT), u"UDP");
        // Takes the place of the policy handler, as the IKE handler later takes the place of this
        // one; the last one removes itself.
        plat::ui::setModalHandler([&](HWND ipsec) {
            user::chooseItemText(find::control(ipsec, IDC_IS_IKE_VERSION), u"IKEv2");
            user::chooseItemText(find::control(ipsec, IDC_IS_ENCAPSULATION), u"Transport Mode");
            user::chooseItemText(find::control(ipsec, IDC_IS_PROTOCOL), u"ESP");
            user::chooseItemText(find::control(ipsec, IDC_IS_ENCRYPTION), u"AES-CBC-256");
            user::chooseItemText(find::control(ipsec, IDC_IS_AUTH), u"SHA-256");
            plat::ui::setModalHandler([&](HWND ike) {
                plat::ui::setModalHandler(nullptr);
                const std::vector<HWND> sides = ikeSides(ike);
                ASSERT_EQ(sides.size(), 2u);
                fillSide(sides[0], u"shared-secret-1", u"printer.example");
                // One complete side is not enough: OK has to stay disabled until the remote side
                // is filled too.
                EXPECT_FALSE(::IsWindowEnabled(find::control(ike, IDOK))) << "the remote side is empty";
                fillSide(sides[1], u"shared-secret-1", u"host.example");
                user::chooseItemText(find::control(ike, IDC_IKE_ENCRYPTION), u"AES-CBC-128");
                user::chooseItemText(find::control(ike, IDC_IKE_AUTH), u"SHA-256");
                user::chooseItemText(find::control(ike, IDC_IKE_KEYX), u"DH Group14");
                ikeOk = ::IsWindowEnabled(find::control(ike, IDOK));
                user::click(find::control(ike, ikeOk ? IDOK : IDCANCEL));
            });
            user::click(find::control(ipsec, IDC_IS_DETAILS));
            // Judged only after the IKE dialog has closed, because the click on the details button
            // returns then.
            ipsecOk = ::IsWindowEnabled(find::control(ipsec, IDOK));
            user::click(find::control(ipsec, ipsecOk ? IDOK : IDCANCEL));
        });
        user::click(find::control(policy, IDC_AC_SETTINGS));
        policyOk = ::IsWindowEnabled(find::control(policy, IDOK));
        user::click(find::control(policy, policyOk ? IDOK : IDCANCEL));
    });
    user::click(::GetDlgItem(page, IDC_GROUP_EDIT));
    // The three flags are printed from the innermost dialog outwards: "110" means that IKE and
    // IPsec were accepted and only the policy's OK was disabled.
    ASSERT_TRUE(ikeOk && ipsecOk && policyOk) << ikeOk << ipsecOk << policyOk;

    ASSERT_NE(selectPage(u"IpAddressPage.dll"), nullptr);
    // What the batch save traces: none of the secrets in the clear.
    pagestest::TraceCapture traced;
    const auto boxes = pressBatchSave();
    // The tree counts policies from 1, so row 0 of the group list is Policy_1.
    const std::string p = "Setting/IpsecCfg/Policy_1/";
    ASSERT_TRUE(pumpUntil(
        [&] { return m_printer->setting(p + "Policy_Select") == std::optional<std::string>("Enable"); }));
    // The tree holds the same words the dialogs offer: "DH Group14" chosen in the IKE dialog is
    // expected as "DH Group14" here.
    const std::pair<std::string, std::string> rows[] = {
        {"Setting/IpsecCfg/Ipsec_Select", "Enable"},
        {p + "AccessControl_Select", "IPsec"},
        {p + "IkeVersion_Select", "IKEv2"},
        {p + "Ikev2/Local/AuthenticationMethod_Select", "Pre-Shared Key"},
        {p + "Ikev2/Local/IdType_Select", "FQDN"},
        {p + "Ikev2/Remote/IdType_Select", "FQDN"},
        {p + "Ikev2/AlgorithmIke/IkeV2KeyExchange_Select", "DH Group14"},
        {p + "AlgorithmEsp/EspEncryption_Select", "AES-CBC-256"},
        {p + "MethodOfChoosingPort_Select", "Port Number"},
        {p + "TransportProtocol_Select", "UDP"},
    };
    for (const auto& [key, value] : rows)
        EXPECT_EQ(m_printer->setting(key), std::optional<std::string>(value)) << key;
    // The key and the IDs arrived sealed: stored as envelopes that open to what was typed.
    EXPECT_NE(m_printer->setting(p + "Ikev2/Local/PreSharedKey"),
              std::optional<std::string>("shared-secret-1"));
    // This also catches a key that never arrived: the inequality above would hold for a missing
    // value, but opened() gives an empty text for it.
    EXPECT_EQ(opened(m_printer->setting(p + "Ikev2/Local/PreSharedKey")), "shared-secret-1");
    EXPECT_EQ(opened(m_printer->setting(p + "Ikev2/Local/Id")), "printer.example");
    EXPECT_EQ(opened(m_printer->setting(p + "Ikev2/Remote/Id")), "host.example");
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, u"The settings were saved.");
    // The capture is closed before it is searched, so it spans the whole save and the checks after
    // it.
    traced.stop();
    expectNoSecretIn(traced, {"shared-secret-1", "printer.example", "host.example"});
}

TEST_F(IpsecPageOnDevsim, ImportedCertificatesAreStoredAndShownAfterTheSave)
{
    // Kept for the whole test: the file dialogs are answered with its paths, and openssl reads
    // client.pem again after the save.
    certtest::TestCertFiles files;
    ASSERT_NO_FATAL_FAILURE(start());
    CWnd* view = selectPage(u"IpsecPage.dll");
    ASSERT_NE(view, nullptr);
    HWND page = view->m_hWnd;
    // One path for each file of the import: the client certificate, its key and the CA
    // certificate. Both this and the dialog's driver must be set before the click.
    pagestest::answerFileDialogsWith(
        {files.path("client.pem"), files.path("client.key"), files.path("ca.pem")});
    pagestest::importPemOnNextDialog();
    user::click(find::control(page, certui::IDC_FRAGMENT_IMPORT));
    plat::ui::answerFileDialogsBy(nullptr);
    HWND rows = find::control(page, certui::IDC_FRAGMENT_LIST);
    // Row 0 is the client certificate and row 1 the first CA certificate. Until the batch save
    // they are only marked as pending.
    EXPECT_EQ(listText(rows, 0, 1), u"Import pending");
    EXPECT_EQ(listText(rows, 1, 1), u"Import pending");

    ASSERT_NE(selectPage(u"IpAddressPage.dll"), nullptr);
    const auto boxes = pressBatchSave();
    const std::string sts = "Setting/CertSts/OwnCert/Ipsec/";
    ASSERT_TRUE(pumpUntil([&] {
        return m_printer->setting(sts + "ClientCert/Status") == std::optional<std::string>("Unused");
    }));
    EXPECT_EQ(m_printer->setting(sts + "CACert1/Status"), std::optional<std::string>("Unused"));
    // Only one CA certificate was imported, so the second place must stay empty.
    EXPECT_EQ(m_printer->setting(sts + "CACert2/Status"), std::optional<std::string>("No Certificate"));

    // Shown again: the printer's states, and the details as openssl tells them.
    view = selectPage(u"IpsecPage.dll");
    ASSERT_NE(view, nullptr);
    // The list is looked up again in the newly selected view; the handle from before the page was
    // left is not reused.
    rows = find::control(view->m_hWnd, certui::IDC_FRAGMENT_LIST);
    EXPECT_EQ(listText(rows, 0, 1), u"Unused");
    EXPECT_EQ(listText(rows, 1, 1), u"Unused");
    std::string subject =
        certtest::run("openssl x509 -noout -subject -nameopt RFC2253 -in " + files.path("client.pem"));
    // Cuts through the first '=' only, as the name has more of them: "subject=CN=client" becomes
    // "CN=client". The loop below then drops the line end.
    subject = subject.substr(subject.find('=') + 1);
    while (!subject.empty() && (subject.back() == '\n' || subject.back() == ' ')) subject.pop_back();
    std::u16string shownSubject;
    plat::ui::setModalHandler([&](HWND d) {
        plat::ui::setModalHandler(nullptr);
        // Read while the dialog is open, since its controls go with it. If no dialog opens, the
        // text stays empty and the comparison with openssl's subject fails.
        shownSubject = plat::win::windowText(find::control(d, certui::IDC_INFO_SUBJECT));
        user::click(find::control(d, IDOK));
    });
    // Builds the notification a list view sends its parent on a double click, here for row 0, the
    // client certificate. It goes to the list's parent, and being sent, not posted, it returns
    // after the details dialog has closed.
    NMITEMACTIVATE click{};
    click.hdr.hwndFrom = rows;
    click.hdr.idFrom = certui::IDC_FRAGMENT_LIST;
    click.hdr.code = NM_DBLCLK;
    click.iItem = 0;
    ::SendMessageW(::GetParent(rows), WM_NOTIFY, certui::IDC_FRAGMENT_LIST, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(pagekit::WideToUtf8(shownSubject), subject);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, u"The settings were saved.");
}

TEST_F(IpsecPageOnDevsim, AGroupPolicyRefusingUdpSilencesTheAgentUntilItPermits)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_EQ(NCFStartup(), 0);
    // Remembered so that the test can put the library's retry count back at the end.
    const std::int32_t retries = NCFGetMaxRetry();
    NCFSetMaxRetry(1);
    // A refused request is never answered: two seconds of the test clock, not the default.
    NCFSetMaxTimeout(2);
    // True when the agent replies to a settings request sent to its address; the settings
    // themselves are not looked at.
    auto answered = [this] {
        NCFIpSettings ip{};
        NCFWirelessSettings w{};
        return NCFGetSettingsByIP(agentAddress(), &ip, &w) == 0;
    };
    // The baseline: without an answer here, the later silence would prove nothing about the
    // policy.
    EXPECT_TRUE(answered()) << "IPsec off";
    // Group policy 1 on for every address, its access control as given; then the batch save.
    auto save = [this](const char16_t* access) {
        CWnd* view = selectPage(u"IpsecPage.dll");
        // A failed assertion leaves only this lambda, which is why the callers wrap save() in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_NE(view, nullptr);
        HWND page = view->m_hWnd;
        // A click toggles the box and save() runs twice. The first run switches IPsec on; an
        // unconditional click in the second would switch it off again. The policy's own box is
        // handled alike.
        if (::IsDlgButtonChecked(page, IDC_ENABLE) != BST_CHECKED)
            user::click(::GetDlgItem(page, IDC_ENABLE));
        user::clickListItem(::GetDlgItem(page, IDC_GROUP_LIST), 0);
        plat::ui::setModalHandler([access](HWND policy) {
            plat::ui::setModalHandler(nullptr);
            if (::IsDlgButtonChecked(policy, IDC_GP_ENABLE) != BST_CHECKED)
                user::click(find::control(policy, IDC_GP_ENABLE));
            user::chooseItemText(find::control(policy, IDC_AC_COMBO), access);
            // Any address and any transport, so that the policy covers the agent's UDP traffic
            // whatever address the test asks from.
            user::chooseItemText(find::control(policy, IDC_GP_REMOTE_TYPE), u"Any addresses");
            user::chooseItemText(find::control(policy, IDC_GP_METHOD), u"Port Number");
            user::chooseItemText(find::control(policy, IDC_PN_TRANSPORT), u"Any");
            HWND ok = find::control(policy, IDOK);
            // With OK disabled the policy is cancelled, and the wait for the new access value then
            // fails instead of the dialog staying open.
            user::click(::IsWindowEnabled(ok) ? ok : find::control(policy, IDCANCEL));
        });
        user::click(::GetDlgItem(page, IDC_GROUP_EDIT));
        ASSERT_NE(selectPage(u"IpAddressPage.dll"), nullptr);
        pressBatchSave();
    };
    const std::string key = "Setting/IpsecCfg/Policy_1/AccessControl_Select";
    ASSERT_NO_FATAL_FAILURE(save(u"Refuse Access"));
    // The agent is asked only once the new policy is in the printer's tree; asked earlier, it
    // could still answer under the old one.
    ASSERT_TRUE(
        pumpUntil([&] { return m_printer->setting(key) == std::optional<std::string>("Refuse Access"); }));
    EXPECT_FALSE(answered()) << "refused by group policy 1";
    ASSERT_NO_FATAL_FAILURE(save(u"Permit Access"));
    ASSERT_TRUE(
        pumpUntil([&] { return m_printer->setting(key) == std::optional<std::string>("Permit Access"); }));
    // An answer now shows that the silence came from the policy and not from an agent that had
    // stopped.
    EXPECT_TRUE(answered()) << "permitted again";
    NCFSetMaxTimeout(0);
    NCFSetMaxRetry(retries);
    NCFCleanup();
}

}   // namespace
