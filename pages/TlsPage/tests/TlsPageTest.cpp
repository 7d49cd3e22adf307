// The SSL/TLS page against a host double: the TLS rows each layout shows with the printer's
// values, the summary of the self-signed certificate, what the page stores (unknown values left
// out until picked), the server certificate's choice beside the certificate fragment's Delete,
// the note line and the host's function codes.
#include "pages/TlsPage/SSL12View.h"

#include "pages/common/testing/PageHost.h"

using namespace tlspage;

namespace {

namespace user = plat::ui::user;

const std::string kCfg = kTlsCfgPath;
const std::string kSts = "Setting/CertSts/OwnCert/SslTls/";

std::map<std::string, std::string> printer()
{
    return {
        {kCfg + "ServerCert", "SelfSignedCert"},
        {kCfg + "EncryptionStrengthBit_Select", "128bit"},
        {kCfg + "RedirectHTTPS_Select", "Disable"},
        {kCfg + "TLS10_Select", "Disable"},
        {kCfg + "TLS11_Select", "Enable"},
        {kCfg + "TLS12_Select", "Enable"},
        {"Setting/NwDevInfo/PasswordAuth", "Disable"},
    };
}

class TlsPage : public pagehost::PageTest<CSSL12ViewCtrl, CSSL12View> {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        held() = printer();
    }
    std::u16string selected(int id)
    {
        const int sel = int(::SendMessageW(item(id), CB_GETCURSEL, 0, 0));
        if (sel < 0) return u"<none>";
        char16_t buffer[128] = {};
        ::SendMessageW(item(id), CB_GETLBTEXT, WPARAM(sel), reinterpret_cast<LPARAM>(buffer));
        return buffer;
    }
    std::u16string cell(int row, int column) { return m_view->m_summary.GetItemText(row, column).str(); }
    void choose(int id, const char16_t* text)
    {
        EXPECT_TRUE(user::chooseItemText(item(id), text)) << pagekit::WideToUtf8(text);
    }
};

TEST_F(TlsPage, LayoutsShowThePrintersRows)
{
    struct Row {
        std::map<std::string, std::string> keys;   // replacing the version keys of printer()
        std::vector<int> shown, hidden;
        std::vector<std::pair<int, std::u16string>> selections;
        const char* source;
    };
    const std::vector<int> all = {IDC_VERSION, IDC_REDIRECT_BOX, IDC_TLS10,
                                  IDC_TLS11,   IDC_REDIRECT,     IDC_TLS12};
    const Row rows[] = {
        /* 0 */ {{{kCfg + "TlsVersion_Select", "Latest"},
                  {kCfg + "TlsVersion_Support", "TLS1.0,TLS1.1,TLS1.2"},
                  {kCfg + "TlsLatestVersion_Support", "TLS1.2"}},
                 {IDC_VERSION_LABEL, IDC_VERSION, IDC_REDIRECT_BOX},
                 {IDC_TLS10, IDC_TLS11, IDC_REDIRECT, IDC_TLS12},
                 {{IDC_VERSION, u"Latest(TLS1.2)"}},
                 "the version choice with its support texts, the redirect by the box"},
        /* 1 */
        {{{kCfg + "TLS10_Select", "Disable"}, {kCfg + "TLS11_Select", "Enable"}},
         {IDC_TLS10, IDC_TLS11, IDC_REDIRECT},
         {IDC_VERSION, IDC_REDIRECT_BOX, IDC_TLS12, IDC_TLS12_LABEL},
         {{IDC_TLS10, u"Disable"}, {IDC_TLS11, u"Enable"}, {IDC_REDIRECT, u"Disable"}},
         "TLS 1.0 and 1.1 without 1.2"},
        /* 2 */
        {{{kCfg + "TLS10_Select", "Disable"},
          {kCfg + "TLS11_Select", "Enable"},
          {kCfg + "TLS12_Select", "Enable"}},
         {IDC_TLS10, IDC_TLS11, IDC_REDIRECT, IDC_TLS12, IDC_TLS12_LABEL},
         {IDC_VERSION, IDC_REDIRECT_BOX},
         {{IDC_TLS12, u"Enable"}},
         "all three"},
        /* 3 */
        {{{kCfg + "TLS10_Select", "Enable"}},
         {IDC_REDIRECT_BOX},
         {IDC_VERSION, IDC_TLS10, IDC_TLS11, IDC_REDIRECT, IDC_TLS12},
         {},
         "TLS 1.1 unknown: the redirect box alone"},
    };
    for (const Row& r : rows) {
        const int n = int(&r - rows);
        held() = printer();
        for (const char* k : {"TLS10_Select", "TLS11_Select", "TLS12_Select"}) held().erase(kCfg + k);
        for (const auto& [k, v] : r.keys) held()[k] = v;
        start();
        for (int id : r.shown)
            EXPECT_TRUE(visible(id)) << "row " << n << ": " << id << " shown; " << r.source;
        for (int id : r.hidden)
            EXPECT_FALSE(visible(id)) << "row " << n << ": " << id << " hidden; " << r.source;
        for (const auto& [id, text] : r.selections)
            EXPECT_EQ(selected(id), text) << "row " << n << ": " << id << "; " << r.source;
        EXPECT_EQ(selected(IDC_SERVER_CERT), u"Self-signed Certificate") << "row " << n;
        EXPECT_EQ(selected(IDC_STRENGTH), u"128bit") << "row " << n;
        m_ctrl.reset();
    }
    // Both version entries name their versions.
    held() = printer();
    held()[kCfg + "TlsVersion_Select"] = "All";
    held()[kCfg + "TlsVersion_Support"] = "TLS1.0,TLS1.1,TLS1.2";
    held()[kCfg + "TlsLatestVersion_Support"] = "TLS1.2";
    start();
    EXPECT_EQ(selected(IDC_VERSION), u"All(TLS1.0,TLS1.1,TLS1.2)");
    choose(IDC_VERSION, u"Latest(TLS1.2)");
    EXPECT_EQ(store(), 1);
    EXPECT_EQ(built()[kCfg + "TlsVersion_Select"], "Latest");
}

TEST_F(TlsPage, SummaryOfTheSelfSignedCertificate)
{
    start();
    ASSERT_EQ(m_view->m_summary.GetItemCount(), 5);
    const char16_t* labels[5] = {u"Key Length", u"Common Name", u"Organization", u"Validity Not Before",
                                 u"Validity Period"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(cell(i, 0), labels[i]) << "row " << i;
}

TEST_F(TlsPage, StoresPickedValuesAndLeavesUnknownOnesOut)
{
    held()[kCfg + "EncryptionStrengthBit_Select"] = "100bit";
    held().erase(kCfg + "RedirectHTTPS_Select");
    held().erase(kCfg + "TLS10_Select");   // the redirect box layout
    start();
    EXPECT_EQ(selected(IDC_STRENGTH), u"<none>") << "an unknown strength shows no choice";
    auto r = built();
    EXPECT_EQ(r.count(kCfg + "EncryptionStrengthBit_Select"), 0u);
    EXPECT_EQ(r.count(kCfg + "RedirectHTTPS_Select"), 0u);
    EXPECT_EQ(r[kCfg + "ServerCert"], "SelfSignedCert");
    EXPECT_EQ(r[kCfg + "TLS11_Select"], "Enable") << "a known per-version key goes back";
    EXPECT_EQ(r.count(kCfg + "TLS10_Select"), 0u);

    m_ctrl->CallFunction(pagefn::BatchRefresh, 1);
    choose(IDC_STRENGTH, u"256bit");
    user::click(item(IDC_REDIRECT_BOX));
    EXPECT_EQ(m_view->IsModified(), 1);
    r = built();
    EXPECT_EQ(r[kCfg + "EncryptionStrengthBit_Select"], "256bit");
    EXPECT_EQ(r[kCfg + "RedirectHTTPS_Select"], "Enable") << "written once clicked";
}

TEST_F(TlsPage, TwoVersionRowsTakeTheRedirectFromTheirList)
{
    held().erase(kCfg + "TLS12_Select");
    start();
    EXPECT_EQ(m_view->IsModified(), 0);
    choose(IDC_REDIRECT, u"Enable");
    choose(IDC_TLS10, u"Enable");
    EXPECT_EQ(m_view->IsModified(), 1);
    const auto r = built();
    EXPECT_EQ(r.at(kCfg + "RedirectHTTPS_Select"), "Enable");
    EXPECT_EQ(r.at(kCfg + "TLS10_Select"), "Enable");
    EXPECT_EQ(r.at(kCfg + "TLS11_Select"), "Enable");
    EXPECT_EQ(r.count(kCfg + "TLS12_Select"), 0u) << "never written without TLS 1.2";
}

// The server certificate's list follows the own certificate: disabled on self-signed while there
// is none or it is marked for deletion; Delete again restores it and selects CA-signed.
TEST_F(TlsPage, ServerCertificateFollowsTheOwnCertificate)
{
    start();
    EXPECT_FALSE(enabled(IDC_SERVER_CERT)) << "no own certificate";
    EXPECT_EQ(selected(IDC_SERVER_CERT), u"Self-signed Certificate");
    m_ctrl.reset();

    held()[kCfg + "ServerCert"] = "CASignedCert";
    held()[kSts + "ServerCert/Status"] = "Unused";
    start();
    EXPECT_TRUE(enabled(IDC_SERVER_CERT));
    EXPECT_EQ(selected(IDC_SERVER_CERT), u"CA-signed Certificate");
    HWND del = plat::ui::find::control(m_view->m_hWnd, certui::IDC_FRAGMENT_DELETE);
    ASSERT_NE(del, nullptr);
    user::click(del);
    EXPECT_FALSE(enabled(IDC_SERVER_CERT)) << "marked for deletion";
    EXPECT_EQ(selected(IDC_SERVER_CERT), u"Self-signed Certificate");
    EXPECT_EQ(m_view->IsModified(), 1);
    user::click(del);
    EXPECT_TRUE(enabled(IDC_SERVER_CERT)) << "the mark withdrawn";
    EXPECT_EQ(selected(IDC_SERVER_CERT), u"CA-signed Certificate");
    EXPECT_EQ(m_view->IsModified(), 0);
    user::click(del);
    EXPECT_EQ(store(), 1);
    const auto r = built();
    EXPECT_EQ(r.at(kCfg + "ServerCert"), "SelfSignedCert") << "the printer falls back with the deletion";
}

TEST_F(TlsPage, NoteLineByModel)
{
    struct Row {
        const char16_t* model;
        bool shown;
    };
    for (const Row& r : {Row{u"RC-80T", true}, Row{u"QV-C61IV", false}, Row{u"QV-F17II", false}}) {
        m_host.models.modelName = r.model;
        start();
        EXPECT_EQ(visible(IDC_NOTE), r.shown) << pagekit::WideToUtf8(r.model);
        m_ctrl.reset();
    }
}

TEST_F(TlsPage, FunctionCodes)
{
    const pagehost::FunctionCodeRow rows[] = {
        /* 0 */ {runmode::Normal, false, pagefn::ListCheck, 0, pageresult::NotListed,
                 "no ServerCert, run mode 0"},
        /* 1 */ {runmode::Reserved4, false, pagefn::ListCheck, 0, 1, "run mode 4 needs no keys"},
        /* 2 */ {runmode::FileCert, false, pagefn::ListCheck, 0, 1, "run mode 7 needs no keys"},
        /* 3 */ {runmode::Normal, true, pagefn::ListCheck, 0, 1, "keys present"},
        /* 4 */
        {runmode::Normal, true, pagefn::TakeCertCommands, 0, pageresult::InvalidInput, "18 without data"},
        /* 5 */ {runmode::Normal, true, pagefn::ResetCertSteps, 0, 1, "19"},
        /* 6 */ {runmode::Normal, true, pagefn::NextCertImportCommand, 0, -6000, "25: nothing pending"},
        /* 7 */ {runmode::Normal, true, pagefn::CertNoOp, 0, 1, "27"},
        /* 8 */ {runmode::Normal, true, pagefn::TakesPartInBatch, 0, 1, "35"},
        /* 9 */ {runmode::Normal, true, pagefn::BatchStep36, 0, 1, "36: nothing to upload"},
        /* 10 */ {runmode::Normal, true, pagefn::BatchStep37, 0, 1, "37: nothing to delete"},
        /* 11 */ {runmode::Normal, true, pagefn::Activate, 0, 1, "49"},
        /* 12 */ {runmode::Normal, true, 33, 0, pageresult::NoFunction, "codes the page lacks"},
        /* 13 */ {runmode::Normal, true, 99, 0, pageresult::NoFunction, "unknown code"},
    };
    ASSERT_NO_FATAL_FAILURE(callEach(rows, printer, [&](const pagehost::FunctionCodeRow& r, int n) {
        if (r.mode == runmode::FileCert) {
            EXPECT_FALSE(visible(IDC_SERVER_CERT)) << "row " << n << ": only the fragment in run mode 7";
            EXPECT_FALSE(visible(IDC_NOTE)) << "row " << n;
            RECT frame{}, fragment{};
            ::GetWindowRect(item(IDC_SERVER_FRAME), &frame);
            ASSERT_NE(m_view->Fragment(), nullptr);
            m_view->Fragment()->GetWindowRect(&fragment);
            EXPECT_EQ(frame.left, fragment.left) << "row " << n;
            EXPECT_EQ(frame.top, fragment.top) << "row " << n;
        } else if (r.keys) {
            RECT group{}, fragment{};
            ::GetWindowRect(item(IDC_CA_SIGNED_GROUP), &group);
            m_view->Fragment()->GetWindowRect(&fragment);
            EXPECT_EQ(group.left, fragment.left) << "row " << n;
            EXPECT_EQ(group.top, fragment.top) << "row " << n;
        }
    }));
}

// The renewal the self-signed certificate's dialog asks for goes out with the next batch write
// and ends with it when it succeeds, so the save after it sends no renewal keys.
TEST_F(TlsPage, ARenewalGoesOutOnceAndEndsWithASuccessfulWrite)
{
    const std::string u = "Setting/CertCfg/SelfSignedCertUpdate/";
    held()[kCfg + "ServerCert"] = "CASignedCert";
    held()[kSts + "ServerCert/Status"] = "Unused";
    held()[u + "KeySize"] = "RSA 2048bit - SHA-256";
    held()[u + "Organization"] = "TALVO";
    start();
    EXPECT_EQ(cell(0, 1), u"RSA 2048bit - SHA-256");
    EXPECT_EQ(cell(2, 1), u"TALVO");
    int shown = 0;
    m_view->runSelfSignedDialog = [&](CSSL12View&, SelfSignedCertSettings& r) -> INT_PTR {
        ++shown;
        r.renewalRequested = true;
        r.keySize = 3;
        r.commonName = "printer1,10.0.0.5";
        r.notBefore = "2027-02-03 00:00:00";
        r.validityPeriod = 3;
        return IDOK;
    };
    user::click(item(IDC_EDIT_SELF_SIGNED));
    ASSERT_EQ(shown, 1);
    EXPECT_EQ(selected(IDC_SERVER_CERT), u"Self-signed Certificate")
        << "a renewal presents the new certificate";
    EXPECT_EQ(cell(0, 1), u"EC 256bit - SHA-256");
    EXPECT_EQ(cell(1, 1), u"printer1,10.0.0.5");
    EXPECT_EQ(cell(4, 1), u"3 year(s)");
    EXPECT_EQ(m_view->IsModified(), 1);
    EXPECT_EQ(store(), 1);
    auto r = built();
    EXPECT_EQ(r[kCfg + "ServerCert"], "SelfSignedCert");
    EXPECT_EQ(r[u + "KeySize"], "EC 256bit - SHA-256");
    EXPECT_EQ(r[u + "CommonName"], "printer1,10.0.0.5");
    EXPECT_EQ(r[u + "NotBefore"], "2027-02-03 00:00:00");
    EXPECT_EQ(r[u + "ValidityPreiod"], "3");
    EXPECT_EQ(r.count(u + "Organization"), 0u);

    m_ctrl->CallFunction(pagefn::BatchRefresh, -5000);
    EXPECT_EQ(built().count(u + "KeySize"), 1u) << "a failed write keeps the request";
    m_ctrl->CallFunction(pagefn::BatchRefresh, 1);
    EXPECT_EQ(built().count(u + "KeySize"), 0u) << "the request ended with the write that carried it";
    m_ctrl->CallFunction(pagefn::BatchRefresh, 1);
    EXPECT_EQ(m_view->IsModified(), 0);

    // Cancel changes nothing.
    m_view->runSelfSignedDialog = [](CSSL12View&, SelfSignedCertSettings& r) -> INT_PTR {
        r.renewalRequested = true;
        return IDCANCEL;
    };
    user::click(item(IDC_EDIT_SELF_SIGNED));
    EXPECT_EQ(m_view->IsModified(), 0);
}

}   // namespace
