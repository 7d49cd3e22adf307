// The network pages' input controls (URL, domain name, server address) and the server
// authentication form: what a person can type, what counts as valid, and the form's two sealed
// keys as the printer's data and a request hold them.
#include "pagekit/FrameworkUtil.h"
#include "pagekit/NetworkEdits.h"
#include "pagekit/ServerAuthenticationForm.h"
#include "pagekit/ServiceKeyPaths.h"
#include "pagekit/tests/PageViewFixture.h"

#include "platform/ui/Afx.h"
#include "utility/include/IEngineManagerFaces.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace user = plat::ui::user;
using plat::ui::ControlKind;
using plat::ui::DialogItem;

namespace {

enum : int { IDC_EDIT = 1001, IDC_ADDRESS = 1002 };

std::string seal(const std::string& text)
{
    pagekit::Bytes envelope;
    std::string out;
    EXPECT_TRUE(pagekit::EncryptWithBuiltInPassPhrase(pagekit::Bytes(text.begin(), text.end()), envelope));
    pagekit::Base64Encode(envelope, out);
    return out;
}

std::string open(const std::string& sealed)
{
    pagekit::Bytes envelope;
    std::string out;
    if (pagekit::Base64Decode(sealed, envelope)) pagekit::DecryptToText(envelope, out);
    return out;
}

class Controls : public ::testing::Test {
protected:
    Controls()
    {
        plat::ui::DialogTemplate t;
        t.cx = 250;
        t.cy = 120;
        t.items = {
            DialogItem{IDC_EDIT, ControlKind::Edit, u"", 5, 5, 120, 12, ES_AUTOHSCROLL},
            DialogItem{IDC_ADDRESS, ControlKind::IpAddress, u"", 5, 20, 80, 12},
        };
        m_dialog = std::make_unique<CDialog>(t, nullptr);
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dialog->Create(0u, nullptr));
        m_dialog->ShowWindow(SW_SHOW);
    }
    void TearDown() override { m_dialog->DestroyWindow(); }
    // Types text character by character into an emptied edit; what the edit then holds.
    std::u16string typed(CWnd& edit, std::u16string_view text)
    {
        SetWindowTextW(edit.m_hWnd, u"");
        SetFocus(edit.m_hWnd);
        user::typeText(edit.m_hWnd, text);
        return plat::win::windowText(edit.m_hWnd);
    }
    std::unique_ptr<CDialog> m_dialog;
};

TEST_F(Controls, UrlEditTakesUrlCharactersAndWantsASchemeAndMore)
{
    CEditUrl url;
    ASSERT_TRUE(url.SubclassDlgItem(IDC_EDIT, m_dialog.get()));
    url.SetLengthLimit(-1, 1024);
    EXPECT_EQ(typed(url, u"http://a-b.c:8080/p?q=1&r=~x@y"), u"http://a-b.c:8080/p?q=1&r=~x@y");
    EXPECT_EQ(typed(url, u"http://a b<c>\"d\u00e9"), u"http://abcd");   // blank, <, >, quote, non-ASCII
    const struct {
        const char16_t* text;
        bool valid;
    } rows[] = {
        /* 0: the scheme alone */ {u"http://", false},
        /* 1 */ {u"https://", false},
        /* 2 */ {u"http://x", true},
        /* 2a: one character after the scheme */ {u"https://x", true},
        /* 3 */ {u"https://proxy.example:3128", true},
        /* 4: no scheme */ {u"proxy:80", false},
        /* 5: upper-case scheme is not the prefix */ {u"HTTP://x", false},
        /* 6 */ {u"", false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SetWindowTextW(url.m_hWnd, rows[i].text);
        EXPECT_EQ(url.IsInputValid() != FALSE, rows[i].valid) << "row " << i;
    }
    url.UnsubclassWindow();
}

TEST_F(Controls, DomainEditBeginsWithALetterAndChecksItsLabels)
{
    CEditFQDN domain;
    ASSERT_TRUE(domain.SubclassDlgItem(IDC_EDIT, m_dialog.get()));
    domain.SetLengthLimit(1, 253);
    EXPECT_EQ(typed(domain, u"1a"), u"a");   // a digit cannot begin it
    EXPECT_EQ(typed(domain, u".a"), u"a");
    EXPECT_EQ(typed(domain, u"a-1.b_c d"), u"a-1.bcd");
    const std::u16string label63(63, u'a'), label64(64, u'a');
    const struct {
        std::u16string text;
        bool valid;
    } rows[] = {
        /* 0: one letter */ {u"a", true},
        /* 1 */ {u"shop.example.com", true},
        /* 2: begins with a dot */ {u".example", false},
        /* 3: begins with a digit */ {u"1example", false},
        /* 4: ends with a dot */ {u"example.", false},
        /* 5: two dots in a row */ {u"a..b", false},
        /* 6 */ {label63 + u".b", true},
        /* 7: a 64-character label */ {label64 + u".b", false},
        /* 8: ends with a hyphen */ {u"a-", false},
        /* 9: ends with a digit */ {u"a.b2", true},
        /* 10 */ {u"", false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SetWindowTextW(domain.m_hWnd, rows[i].text.c_str());
        EXPECT_EQ(domain.IsInputValid() != FALSE, rows[i].valid) << "row " << i;
    }
    // Pasted whole: into an empty edit it must begin with a letter.
    SetWindowTextW(domain.m_hWnd, u"");
    EXPECT_FALSE(domain.IsTextAccepted("1.example"));
    EXPECT_TRUE(domain.IsTextAccepted("a.example-2"));
    EXPECT_FALSE(domain.IsTextAccepted("a_b"));
    domain.UnsubclassWindow();
}

TEST_F(Controls, ServerAddressRefusesLoopBackAndBroadcastOnly)
{
    CExIPCtrlServer2 address;
    ASSERT_TRUE(address.SubclassDlgItem(IDC_ADDRESS, m_dialog.get()));
    const struct {
        BYTE a, b, c, d;
        bool valid;
    } rows[] = {
        /* 0: unset */ {0, 0, 0, 0, true},
        /* 1 */ {127, 0, 0, 1, false},
        /* 2 */ {255, 255, 255, 255, false},
        /* 3: other loop-back addresses */ {127, 0, 0, 2, true},
        /* 4 */ {192, 0, 2, 10, true},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        address.SetAddress(rows[i].a, rows[i].b, rows[i].c, rows[i].d);
        EXPECT_EQ(address.IsInputValid() != FALSE, rows[i].valid) << "row " << i;
    }
    address.UnsubclassWindow();
}

TEST(ServiceKeyPaths, RoutinesAndSwitchWords)
{
    const struct {
        std::string path;
        const char* expected;
    } rows[] = {
        {pagekit::KeyPathProxyInfo(), "Setting/ProxyInfo"},
        {pagekit::KeyPathProxyInfoUrl(), "Setting/ProxyInfo/Url"},
        {pagekit::KeyPathProxyInfoPort(), "Setting/ProxyInfo/Port"},
        {pagekit::KeyPathProxyInfoId(), "Setting/ProxyInfo/ID"},
        {pagekit::KeyPathProxyInfoPassword(), "Setting/ProxyInfo/Password"},
        {pagekit::KeyPathWebContentsUpdaterActive(), "Setting/WebContentsUpdater/Active"},
        {pagekit::KeyPathWebContentsUpdaterUseProxy(), "Setting/WebContentsUpdater/UseProxy"},
        {pagekit::KeyPathServerPullPrintActive(), "Setting/ServerPullPrint/Active"},
        {pagekit::KeyPathServerPullPrintUseProxy(), "Setting/ServerPullPrint/UseProxy"},
        {pagekit::KeyPathStatusNotificationActive(), "Setting/StatusNotification/Active"},
        {pagekit::KeyPathStatusNotificationUseProxy(), "Setting/StatusNotification/UseProxy"},
        {pagekit::KeyPathPrintDataNotificationActive(), "Setting/PrintDataNotification/Active"},
        {pagekit::KeyPathPrintDataNotificationUseProxy(), "Setting/PrintDataNotification/UseProxy"},
        {pagekit::KeyPathDeviceDataNotificationActive(), "Setting/DeviceDataNotification/Active"},
        {pagekit::KeyPathDeviceDataNotificationUseProxy(), "Setting/DeviceDataNotification/UseProxy"},
        {pagekit::KeyPathCloudActive(), "Setting/Cloud/Active"},
        {pagekit::KeyPathCloudUseProxy(), "Setting/Cloud/UseProxy"},
        {pagekit::KeyPathServerPullPrintUrl(2), "Setting/ServerPullPrint/Url2"},
        {pagekit::KeyPathServerPullPrintInterval(3), "Setting/ServerPullPrint/Interval3"},
        {pagekit::KeyPathServerPullPrintUrl(7), "Setting/ServerPullPrint/Url3"},   // clamped
        {pagekit::KeyPathServerPullPrintInterval(-1), "Setting/ServerPullPrint/Interval0"},
        {pagekit::KeyPathStatusNotificationUrl(), "Setting/StatusNotification/Url"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(rows[i].path, rows[i].expected) << "row " << i;
    EXPECT_EQ(pagekit::OnOffText(1), "ON");
    EXPECT_EQ(pagekit::OnOffText(0), "OFF");
    EXPECT_EQ(pagekit::OnOffText(2), "");
    EXPECT_EQ(pagekit::OnOffText(-1), "");
}

class AuthForm : public Controls {
protected:
    void SetUp() override
    {
        Controls::SetUp();
        ASSERT_TRUE(m_form.CreateForm(m_dialog.get()));
        m_form.SetKeys(kIdKey, kPasswordKey);
        m_form.Init(u"", 0x0409, &m_info);
    }
    void TearDown() override
    {
        m_form.DestroyWindow();
        Controls::TearDown();
    }
    static constexpr const char* kIdKey = "Setting/ProxyInfo/Id";
    static constexpr const char* kPasswordKey = "Setting/ProxyInfo/Password";
    std::vector<std::string> m_log;
    pvtest::KeyMapDeviceInfo m_info{m_log};
    CServerAuthenticationForm m_form;
};

TEST_F(AuthForm, KeysAreReadOpenedAndWrittenSealed)
{
    m_info.held.values[kIdKey] = seal("proxy-user");
    m_info.held.values[kPasswordKey] = "not an envelope";
    ASSERT_EQ(m_form.LoadSettings(), 1);
    EXPECT_EQ(m_form.GetId(), "proxy-user");
    EXPECT_EQ(m_form.GetPassword(), "");   // what does not open reads as empty
    m_form.CommitSettings();
    m_form.ShowSettings();
    EXPECT_EQ(plat::win::windowText(m_form.m_edtId.m_hWnd), u"proxy-user");

    user::replaceText(m_form.m_edtPassword.m_hWnd, u"s3cret.pw");
    m_form.CollectSettings();
    EXPECT_EQ(m_form.IsModified(), 1);
    ASSERT_EQ(m_form.BuildRequest(1), 1);
    const std::string& sealedPassword = m_info.request.values[kPasswordKey];
    EXPECT_EQ(sealedPassword.find("s3cret"), std::string::npos);
    EXPECT_EQ(open(sealedPassword), "s3cret.pw");
    EXPECT_EQ(open(m_info.request.values[kIdKey]), "proxy-user");

    // Emptied texts are written empty, not as an envelope of nothing.
    m_form.SetTexts("", "");
    ASSERT_EQ(m_form.BuildRequest(1), 1);
    EXPECT_EQ(m_info.request.values[kIdKey], "");
    EXPECT_EQ(m_info.request.values[kPasswordKey], "");

    CServerAuthenticationForm unbound;
    EXPECT_EQ(unbound.BuildRequest(1), -5000);
}

TEST_F(AuthForm, ValidityModificationAndEnabling)
{
    const std::string thirty(30, 'a'), thirtyOne(31, 'a');
    const struct {
        std::string id, password;
        bool valid;
    } rows[] = {
        /* 0 */ {"", "", true},
        /* 1 */ {"user", "", true},
        /* 2: a password needs an ID */ {"", "pw", false},
        /* 3 */ {"user", "pw", true},
        /* 4 */ {thirty, thirty, true},
        /* 5 */ {thirtyOne, "", false},
        /* 6 */ {"user", thirtyOne, false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        m_form.SetTexts(rows[i].id, rows[i].password);
        EXPECT_EQ(m_form.IsValid(), rows[i].valid) << "row " << i;
    }
    m_form.SetTexts("user", "pw");
    m_form.MarkSaved();
    EXPECT_EQ(m_form.IsModified(), 0);
    m_form.SetTexts("user", "pw2");
    EXPECT_EQ(m_form.IsModified(), 1);

    EXPECT_EQ(typed(m_form.m_edtId, u"a.b-c_d e/f"), u"a.b-c_def");
    EXPECT_TRUE(m_form.IsWindowVisible());
    m_form.Enable(false);
    EXPECT_FALSE(m_form.m_edtId.IsWindowEnabled());
    EXPECT_FALSE(m_form.m_edtPassword.IsWindowEnabled());
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(m_form.m_hWnd, serverauth::IDC_SA_PASSWORD_LABEL)));
    m_form.Enable(true);
    EXPECT_TRUE(m_form.m_edtPassword.IsWindowEnabled());
    m_form.MoveTo(30, 40);
    RECT r{};
    m_form.GetWindowRect(&r);
    m_dialog->ScreenToClient(&r);
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.top, 40);
}

// The two sizes of the form, framed; the listener hears the validity of the edits' texts.
TEST_F(AuthForm, LayoutsAndTheListener)
{
    const struct {
        serverauth::Layout layout;
        int width, edit;   // dialog units
    } rows[] = {{serverauth::Layout::Standard, 342, 99}, {serverauth::Layout::Wide, 360, 111}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        CServerAuthenticationForm form;
        ASSERT_TRUE(form.CreateForm(m_dialog.get(), rows[i].layout));
        RECT frame{}, edit{};
        ::GetWindowRect(form.m_hWnd, &frame);
        ::GetWindowRect(form.m_edtPassword.m_hWnd, &edit);
        const RECT units = plat::ui::dialogUnitsToPixels(RECT{0, 0, rows[i].width, 27}, 8);
        const RECT editUnits = plat::ui::dialogUnitsToPixels(RECT{0, 0, rows[i].edit, 12}, 8);
        EXPECT_EQ(frame.right - frame.left, units.right) << "row " << i;
        EXPECT_EQ(frame.bottom - frame.top, units.bottom) << "row " << i;
        EXPECT_NEAR(edit.right - edit.left, editUnits.right, 1) << "row " << i;   // rounded at both ends
        EXPECT_NE(::GetDlgItem(form.m_hWnd, serverauth::IDC_SA_FRAME), nullptr) << "row " << i;
        form.DestroyWindow();
    }

    struct Listener : IServerFormListener {
        void OnValidityChanged(bool valid) override { heard.push_back(valid); }
        std::vector<bool> heard;
    } listener;
    m_form.SetParameter(reinterpret_cast<INT_PTR>(&listener));
    user::replaceText(m_form.m_edtPassword.m_hWnd, u"pw");
    user::replaceText(m_form.m_edtId.m_hWnd, u"id");
    ASSERT_FALSE(listener.heard.empty());
    EXPECT_FALSE(listener.heard.front()) << "a password without an ID";
    EXPECT_TRUE(listener.heard.back());
    m_form.SetParameter(0);
}

}   // namespace
