// The status-notification page against a host double: the server, its interval and the shared
// settings as the printer's data gives them (and their defaults), what a build writes with the
// service on and off, and when the page may not be stored.
#include "pages/StatusNotifyPage/StatusNotificationView.h"

#include "pages/common/testing/PageHost.h"

#include "pagekit/FrameworkUtil.h"

using namespace statusnotifypage;

namespace {

namespace user = plat::ui::user;

std::string key(const char* name) { return std::string("Setting/StatusNotification/") + name; }
std::string open(const std::string& sealed)
{
    pagekit::Bytes envelope;
    std::string out;
    if (pagekit::Base64Decode(sealed, envelope)) pagekit::DecryptToText(envelope, out);
    return out;
}

class StatusNotifyPage : public pagehost::PageTest<CStatusNotificationViewCtrl, CStatusNotificationView> {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        held() = {
            {"Setting/NwDevInfo/PasswordAuth", "Disable"},
            {key("Active"), "ON"},
            {key("Url"), "https://status.example"},
            {key("Name"), "desk"},
            {key("ID"), "plain, not sealed"},
        };
    }
    HWND formItem(int id) const { return ::GetDlgItem(m_view->m_form.m_hWnd, id); }
};

TEST_F(StatusNotifyPage, DefaultsOfKeysThePrinterDoesNotHave)
{
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListCheck, 0), pageresult::Done);
    EXPECT_TRUE(checked(IDC_ENABLE));
    EXPECT_EQ(text(IDC_URL), u"https://status.example");
    EXPECT_EQ(text(IDC_INTERVAL), u"5");
    EXPECT_EQ(m_view->m_cmbUrlEncode.GetComboSelectedItemData(), 1u) << "URL encoding on";
    EXPECT_EQ(m_view->m_cmbUseAuthentication.GetComboSelectedItemData(), 0u);
    EXPECT_EQ(plat::win::windowText(formItem(serverauth::IDC_SA_ID)), u"") << "not an envelope";
    m_ctrl.reset();

    held().erase(key("Active"));
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListCheck, 0), pageresult::NotListed);
    EXPECT_FALSE(checked(IDC_ENABLE));
}

TEST_F(StatusNotifyPage, OnWritesEveryKeyAndOffOnlyTheSwitch)
{
    ASSERT_NO_FATAL_FAILURE(start());
    user::replaceText(item(IDC_URL), u"https://x");
    ::SendMessageW(item(IDC_INTERVAL_SPIN), UDM_SETPOS32, 0, 86400);
    user::replaceText(formItem(serverauth::IDC_SA_ID), u"monitor");
    user::replaceText(formItem(serverauth::IDC_SA_PASSWORD), u"pw_2");
    user::chooseItemText(item(IDC_USE_AUTH), u"Enable");
    ASSERT_EQ(store(), 1);
    auto r = built();
    EXPECT_EQ(r[key("Active")], "ON");
    EXPECT_EQ(r[key("Url")], "https://x");
    EXPECT_EQ(r[key("Interval")], "86400");
    EXPECT_EQ(r[key("UseUrlEncode")], "ON");
    EXPECT_EQ(r[key("Name")], "desk");
    EXPECT_EQ(r[key("UseServerAuthentication")], "ON");
    EXPECT_EQ(open(r[key("ID")]), "monitor");
    EXPECT_EQ(open(r[key("Password")]), "pw_2");

    user::click(item(IDC_ENABLE));
    EXPECT_FALSE(enabled(IDC_URL));
    EXPECT_FALSE(::IsWindowEnabled(formItem(serverauth::IDC_SA_PASSWORD)));
    ASSERT_EQ(store(), 1);
    EXPECT_EQ(built(), (std::map<std::string, std::string>{{key("Active"), "OFF"}}));
}

// While the service is on, an empty or scheme-less URL and a password without an ID are not valid,
// and the store writes nothing.
TEST_F(StatusNotifyPage, InvalidInputIsNotStored)
{
    const struct {
        const char16_t* url;
        const char16_t* id;
        const char16_t* password;
        bool valid;
    } rows[] = {
        /* 0 */ {u"https://x", u"", u"", true},
        /* 1 */ {u"", u"", u"", false},
        /* 2 */ {u"HTTPS://x", u"", u"", false},
        /* 3 */ {u"https://x", u"", u"pw", false},
        /* 4 */ {u"https://x", u"id", u"pw", true},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        ASSERT_NO_FATAL_FAILURE(start());
        user::replaceText(item(IDC_URL), rows[i].url);
        ::SetWindowTextW(formItem(serverauth::IDC_SA_ID), rows[i].id);
        ::SetWindowTextW(formItem(serverauth::IDC_SA_PASSWORD), rows[i].password);
        EXPECT_EQ(m_view->IsValid(), rows[i].valid) << "row " << i;
        EXPECT_EQ(store(), rows[i].valid ? 1 : jsonview::NotValid) << "row " << i;
        EXPECT_EQ(held()[key("Url")], rows[i].valid ? "https://x" : "https://status.example") << "row " << i;
        held()[key("Url")] = "https://status.example";
        m_ctrl.reset();
    }
}

}   // namespace
