// The IEEE 802.1X page against a host double: the controls from the printer's data (the sealed
// values opened), the enable rules of the wired switch, the Wi-Fi type and the method, what the
// host's store and build steps write for each case of the page, and the host's function codes
// with the run mode that shows only the certificate fragment.
#include "pages/Ieee8021xPage/IEEE8021XView.h"
#include "pages/Ieee8021xPage/tests/Ieee8021xTestKeys.h"

#include "pages/common/testing/PageHost.h"

using namespace ieee8021xpage;

namespace {

namespace user = plat::ui::user;
using namespace ieee8021xtest;

Keys printer()
{
    return {{kWiredKey, "Enable"},
            {kMethodKey, "PEAP-MSCHAPv2"},
            {kUserIdKey, sealed("till-7")},
            {kPasswordKey, sealed("eap-pass-7")},
            {kAnonymousKey, "outer-7"},
            {kValidationKey, "Enable"},
            {kServerIdKey, sealed("radius.rc80t.test")},
            {kStrengthKey, "High"},
            {kWifiEncryptionKey, "WPA2-PSK"},
            {"Setting/NwDevInfo/PasswordAuth", "Disable"}};
}

class Ieee8021xPage : public pagehost::PageTest<CIEEE8021XViewCtrl, CIEEE8021XView> {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        held() = printer();
    }
    // The request of the build step with the sealed values opened.
    Keys sent()
    {
        Keys r = built();
        for (const std::string& key : {kUserIdKey, kPasswordKey, kServerIdKey})
            if (auto it = r.find(key); it != r.end() && !it->second.empty()) it->second = opened(it->second);
        return r;
    }
    int chosen(int id) const
    {
        const int at = int(::SendMessageW(item(id), CB_GETCURSEL, 0, 0));
        return at < 0 ? -1 : int(::SendMessageW(item(id), CB_GETITEMDATA, WPARAM(at), 0));
    }
};

TEST_F(Ieee8021xPage, ShowsThePrinterAndFollowsTheEnableRules)
{
    start();
    EXPECT_EQ(chosen(IDC_WIRED), 1);
    EXPECT_EQ(chosen(IDC_METHOD), eap::PeapMschapV2);
    EXPECT_EQ(text(IDC_USER_ID), u"till-7") << "opened";
    EXPECT_EQ(text(IDC_PASSWORD), u"eap-pass-7");
    EXPECT_NE(::GetWindowLongW(item(IDC_PASSWORD), GWL_STYLE) & ES_PASSWORD, 0) << "a password edit";
    EXPECT_EQ(text(IDC_ANONYMOUS), u"outer-7");
    EXPECT_EQ(chosen(IDC_VALIDATION), 1);
    EXPECT_EQ(text(IDC_SERVER_ID), u"radius.rc80t.test");
    EXPECT_EQ(chosen(IDC_STRENGTH), 2);
    for (int id :
         {IDC_METHOD, IDC_USER_ID, IDC_PASSWORD, IDC_ANONYMOUS, IDC_VALIDATION, IDC_SERVER_ID, IDC_STRENGTH})
        EXPECT_TRUE(enabled(id)) << id;
    user::chooseItemText(item(IDC_METHOD), u"EAP-TLS");
    EXPECT_FALSE(enabled(IDC_PASSWORD));
    EXPECT_FALSE(enabled(IDC_ANONYMOUS));
    EXPECT_TRUE(enabled(IDC_USER_ID));
    user::chooseItemText(item(IDC_METHOD), u"PEAP-TLS");
    EXPECT_FALSE(enabled(IDC_PASSWORD));
    EXPECT_TRUE(enabled(IDC_ANONYMOUS));
    user::chooseItemText(item(IDC_WIRED), u"Disable");
    for (int id : {IDC_METHOD, IDC_USER_ID, IDC_PASSWORD, IDC_ANONYMOUS, IDC_VALIDATION, IDC_SERVER_ID,
                   IDC_STRENGTH, IDC_CERT_GROUP})
        EXPECT_FALSE(enabled(id)) << id;
    EXPECT_TRUE(enabled(IDC_WIRED));
    // The fragment (the smaller one) sits at the top-left corner of the client certificate's group.
    RECT group{}, fragment{};
    ::GetWindowRect(item(IDC_CERT_GROUP), &group);
    ASSERT_NE(m_view->Fragment(), nullptr);
    m_view->Fragment()->GetWindowRect(&fragment);
    EXPECT_EQ(group.left, fragment.left);
    EXPECT_EQ(group.top, fragment.top);
    EXPECT_NEAR(fragment.right - fragment.left, 361 * 6 / 4, 1) << "dialog 7001, 361 units wide";
}

TEST_F(Ieee8021xPage, StoresEachCaseAsThePrinterNeedsIt)
{
    struct Row {
        Keys printer;                           // changes to printer()
        std::function<void(HWND page)> input;   // what the person does
        int stored;                             // the store step's answer
        bool changed;                           // whether it stored a change
        Keys expected;   // the build step's keys, sealed ones opened; empty: not looked at
        const char* source;
    };
    auto type = [](int id, const char16_t* t) {
        return [id, t](HWND page) { user::typeText(::GetDlgItem(page, id), t); };
    };
    auto choose = [](int id, const char16_t* t) {
        return [id, t](HWND page) { user::chooseItemText(::GetDlgItem(page, id), t); };
    };
    const Keys eap = {{kMethodKey, "PEAP-MSCHAPv2"}, {kUserIdKey, "till-7x"},
                      {kPasswordKey, "eap-pass-7"},  {kAnonymousKey, "outer-7"},
                      {kValidationKey, "Enable"},    {kServerIdKey, "radius.rc80t.test"},
                      {kStrengthKey, "High"}};
    // clang-format off
    const Row rows[] = {
        /* 0 */ {{{kWiredKey, "Disable"}, {kWifiEncryptionKey, "WPA2-Enterprise"}}, type(IDC_USER_ID, u"x"), 1, true,
                 with(eap, {{kWiredKey, "Disable"}}),
                 "\"Disable\" with an Enterprise Wi-Fi type: the EAP part is read, compared and written"},
        /* 1 */ {{{kWiredKey, "Disable"}, {kUserIdKey, ""}}, choose(IDC_WIRED, u"Disable"), 1, false,
                 {{kWiredKey, "Disable"}}, "\"Disable\" without: only the wired key; an empty user ID is valid"},
        /* 2 */ {{{kMethodKey, "EAP-TLS"}, {kPasswordKey, ""}}, type(IDC_PASSWORD, u"typed"), 1, false,
                 with(eap, {{kWiredKey, "Enable"}, {kMethodKey, "EAP-TLS"}, {kUserIdKey, "till-7"}},
                      {kPasswordKey, kAnonymousKey}),
                 "EAP-TLS with a typed password: no change, the password not written"},
        /* 3 */ {{{kMethodKey, "PEAP-TLS"}, {kAnonymousKey, ""}}, type(IDC_USER_ID, u"x"), 1, true,
                 with(eap, {{kWiredKey, "Enable"}, {kMethodKey, "PEAP-TLS"}, {kAnonymousKey, ""}}, {kPasswordKey}),
                 "PEAP-TLS with an empty anonymous name: valid, written empty"},
        /* 4 */ {{{kPasswordKey, ""}}, type(IDC_USER_ID, u"x"), jsonview::NotValid, false, {},
                 "PEAP-MSCHAPv2 with an empty password: invalid"},
        /* 5 */ {{{kMethodKey, "EAP-FAST"}}, type(IDC_USER_ID, u"x"), 1, true,
                 with(eap, {{kWiredKey, "Enable"}}, {kMethodKey, kPasswordKey, kAnonymousKey}),
                 "an unknown method shows no choice and is not written"},
        /* 6 */ {{{kMethodKey, "EAP-FAST"}}, choose(IDC_METHOD, u"EAP-TTLS"), 1, true,
                 with(eap, {{kWiredKey, "Enable"}, {kMethodKey, "EAP-TTLS"}, {kUserIdKey, "till-7"}}),
                 "picked, it is written"},
        /* 7 */ {{{kUserIdKey, "not an envelope"}}, choose(IDC_STRENGTH, u"Low"), 1, true,
                 with(eap, {{kWiredKey, "Enable"}, {kStrengthKey, "Low"}}, {kUserIdKey}),
                 "a user ID that did not open shows empty and is not replaced"},
        /* 8 */ {{{kUserIdKey, "not an envelope"}}, type(IDC_USER_ID, u"new-id"), 1, true,
                 with(eap, {{kWiredKey, "Enable"}, {kUserIdKey, "new-id"}}), "written once typed"},
        /* 9 */ {{{kWiredKey, "Nonsense"}, {kValidationKey, "?"}, {kStrengthKey, ""},
                  {kWifiEncryptionKey, "WPA2-Enterprise"}},
                 type(IDC_USER_ID, u"x"), 1, true, with(eap, {}, {kValidationKey, kStrengthKey}),
                 "unknown wired value, validation and strength are not written"},
    };
    // clang-format on
    for (const Row& row : rows) {
        const int n = int(&row - rows);
        held() = printer();
        for (const auto& [key, value] : row.printer) held()[key] = value;
        start();
        if (n == 5 || n == 6) {
            EXPECT_EQ(chosen(IDC_METHOD), -1) << "row " << n << ": no choice shown";
        }
        if (n == 7) {
            EXPECT_EQ(text(IDC_USER_ID), u"") << "row " << n;
        }
        m_host.modified.clear();
        row.input(m_view->m_hWnd);
        EXPECT_EQ(store(), row.stored) << "row " << n << ": " << row.source;
        EXPECT_EQ(!m_host.modified.empty(), row.changed) << "row " << n << ": " << row.source;
        Keys got = sent();
        got.erase(kWifiEncryptionKey);
        if (!row.expected.empty()) {
            EXPECT_EQ(got, row.expected) << "row " << n << ": " << row.source;
        }
        m_ctrl.reset();
    }
}

TEST_F(Ieee8021xPage, FunctionCodes)
{
    const pagehost::FunctionCodeRow rows[] = {
        /* 0 */ {runmode::Normal, false, pagefn::ListCheck, 0, pageresult::NotListed,
                 "no wired key, run mode 0"},
        /* 1 */ {runmode::Reserved4, false, pagefn::ListCheck, 0, 1, "run mode 4 needs no keys"},
        /* 2 */ {runmode::FileCert, false, pagefn::ListCheck, 0, 1, "run mode 7 needs no keys"},
        /* 3 */ {runmode::Normal, true, pagefn::ListCheck, 0, 1, "keys present"},
        /* 4 */
        {runmode::Normal, true, pagefn::TakeCertCommands, 0, pageresult::InvalidInput, "18 without data"},
        /* 5 */ {runmode::Normal, true, pagefn::ResetCertSteps, 0, 1, "19"},
        /* 6 */ {runmode::Normal, true, pagefn::CertNoOp, 0, 1, "27"},
        /* 7 */ {runmode::Normal, true, pagefn::TakesPartInBatch, 0, 1, "35"},
        /* 8 */ {runmode::Normal, true, 33, 0, pageresult::NoFunction, "a code the page lacks"},
        /* 9 */ {runmode::Normal, true, 99, 0, pageresult::NoFunction, "unknown code"},
        /* 10 */ {runmode::FileCert, true, pagefn::BatchStep37, 0, 1, "nothing marked for deletion"},
    };
    ASSERT_NO_FATAL_FAILURE(callEach(rows, printer, [&](const pagehost::FunctionCodeRow& r, int n) {
        if (r.mode == runmode::FileCert) {
            // Only the fragment, the larger one at the hidden box's place; the settings controls
            // have no items and no input rules.
            for (int id : {IDC_WIRED, IDC_METHOD, IDC_USER_ID, IDC_PASSWORD, IDC_CERT_GROUP, IDC_SERVER_ID})
                EXPECT_FALSE(visible(id)) << "row " << n << ": " << id;
            EXPECT_EQ(::SendMessageW(item(IDC_METHOD), CB_GETCOUNT, 0, 0), 0) << "row " << n;
            EXPECT_EQ(m_view->m_userId.m_nMaxLength, -1) << "row " << n;
            ASSERT_NE(m_view->Fragment(), nullptr);
            RECT place{}, fragment{};
            ::GetWindowRect(item(IDC_FRAGMENT_PLACE), &place);
            m_view->Fragment()->GetWindowRect(&fragment);
            EXPECT_EQ(place.left, fragment.left) << "row " << n;
            EXPECT_EQ(place.top, fragment.top) << "row " << n;
            EXPECT_NEAR(fragment.right - fragment.left, 378 * 6 / 4, 1) << "row " << n << ": dialog 7000";
            EXPECT_TRUE(::IsWindowVisible(m_view->Fragment()->m_hWnd)) << "row " << n;
        }
    }));
    m_host.commandLine.mode = runmode::Normal;
    held() = printer();
    start();
    char bytes[8];
    CertCommandBuffer empty{bytes, sizeof bytes};
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::TakeCertCommands, reinterpret_cast<INT_PTR>(&empty)),
              pagekit::certslot::NothingLeft)
        << "nothing built yet";
    CertCommandBuffer noBuffer{nullptr, 8};
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::TakeCertCommands, reinterpret_cast<INT_PTR>(&noBuffer)),
              pageresult::InvalidInput);
}

}   // namespace
