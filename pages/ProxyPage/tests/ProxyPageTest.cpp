// The proxy page against a host double: the URL, port, sealed credentials and per-service rows as
// the printer's data gives them, what each build step writes, and when the page is valid.
#include "pages/ProxyPage/ProxyInfoView.h"

#include "pages/common/testing/PageHost.h"

#include "pagekit/FrameworkUtil.h"

using namespace proxypage;

namespace {

namespace user = plat::ui::user;

std::string seal(const std::string& text) { return EncryptPasswordText(text); }
// Undoes seal: Base64 first, then decryption. Text that is not Base64 gives an empty string, so a
// comparison with the expected plain text fails.
std::string open(const std::string& sealed)
{
    pagekit::Bytes envelope;
    std::string out;
    if (pagekit::Base64Decode(sealed, envelope)) pagekit::DecryptToText(envelope, out);
    return out;
}

// Fills the printer's data before the page starts. A test can therefore erase keys first and call
// start() afterwards, which matters because the page looks for its services only once, while it is
// being set up.
class ProxyPage : public pagehost::PageTest<CProxyInfoViewCtrl, CProxyInfoView> {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // Three services have an Active key and so are present: numbers 1, 2 and 5 of
        // kServiceTable. Cloud's "maybe" loads as -1, the unknown value.
        held() = {
            {kUrlKey, "http://proxy.example"},
            {kPortKey, "3128"},
            {kIdKey, seal("shop")},
            {kPasswordKey, seal("pw-1")},
            {"Setting/ServerPullPrint/Active", "Enable"},
            {"Setting/ServerPullPrint/UseProxy", "ON"},
            {"Setting/StatusNotification/Active", "Enable"},
            {"Setting/StatusNotification/UseProxy", "OFF"},
            {"Setting/Cloud/Active", "Enable"},
            {"Setting/Cloud/UseProxy", "maybe"},
            {"Setting/NwDevInfo/PasswordAuth", "Disable"},
        };
    }
    // The credential fields are children of the embedded form's window, so they have to be looked
    // up there and not in the page.
    HWND formItem(int id) const { return ::GetDlgItem(m_view->m_form.m_hWnd, id); }
};

TEST_F(ProxyPage, ShowsTheProxyAndWritesItsKeysWithTheCredentialsSealed)
{
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(checked(IDC_USE_PROXY));
    EXPECT_EQ(text(IDC_URL), u"http://proxy.example");
    EXPECT_EQ(text(IDC_PORT), u"3128");
    EXPECT_EQ(plat::win::windowText(formItem(serverauth::IDC_SA_ID)), u"shop");
    EXPECT_EQ(plat::win::windowText(formItem(serverauth::IDC_SA_ID_LABEL)), u"ID");
    // Rows: server-fetch and status notification always, cloud as present.
    ASSERT_EQ(m_view->m_list.GetItemCount(), 3);
    EXPECT_EQ(m_view->m_list.GetItemText(0, 0), u"Server-fetch printing");
    EXPECT_EQ(m_view->m_list.GetItemText(0, 1), u"Use");
    EXPECT_EQ(m_view->m_list.GetItemText(1, 1), u"Do not use");
    // Row 2 of the list is service 5, because services 0, 3 and 4 are not present and take no row.
    EXPECT_EQ(m_view->m_list.GetItemText(2, 0), u"Cloud");

    user::replaceText(formItem(serverauth::IDC_SA_PASSWORD), u"pw-2");
    ASSERT_EQ(store(), 1);
    // Emptied so that the count of six below covers the batch build alone.
    request().clear();
    ASSERT_EQ(m_ctrl->CallFunction(pagefn::BatchBuild, 1), 1);
    auto r = request();
    EXPECT_EQ(r.count(netauth::kRequestPasswordKey), 0u);
    EXPECT_EQ(r[kUrlKey], "http://proxy.example");
    EXPECT_EQ(r[kPortKey], "3128");
    // The sealed ID must not show its plain text, yet must open to it again.
    EXPECT_EQ(r[kIdKey].find("shop"), std::string::npos);
    EXPECT_EQ(open(r[kIdKey]), "shop");
    EXPECT_EQ(open(r[kPasswordKey]), "pw-2");
    EXPECT_EQ(r["Setting/ServerPullPrint/UseProxy"], "ON");
    EXPECT_EQ(r["Setting/StatusNotification/UseProxy"], "OFF");
    EXPECT_EQ(r.count("Setting/Cloud/UseProxy"), 0u);   // "maybe" is not known
    // URL, port, ID, password and the two known use-proxy values.
    EXPECT_EQ(r.size(), 6u);
}

// Cloud starts out unknown and would be left out of the request; choosing a value in its row is
// what gets it written.
TEST_F(ProxyPage, ARowEditedInTheListIsWritten)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const HWND list = m_view->m_list.m_hWnd;
    ASSERT_TRUE(user::clickListItem(list, 2, 1));   // the cloud row's value cell
    // The click above counts list rows, while m_rows is indexed by service number: row 2 there is
    // m_rows[5] here.
    CComboBoxListItem& cloud = m_view->m_rows[5];
    ASSERT_TRUE(cloud.IsWindowVisible());
    // Entry 1 is "Use". Moving the focus to the URL field afterwards ends the edit, and only then
    // is the cell's text checked.
    user::chooseItem(cloud.m_hWnd, 1);
    ::SetFocus(item(IDC_URL));
    EXPECT_EQ(m_view->m_list.GetItemText(2, 1), u"Use");
    ASSERT_EQ(store(), 1);
    EXPECT_EQ(built()["Setting/Cloud/UseProxy"], "ON");
}

TEST_F(ProxyPage, SwitchedOffWritesOnlyAnEmptyUrl)
{
    ASSERT_NO_FATAL_FAILURE(start());
    user::click(item(IDC_USE_PROXY));
    EXPECT_FALSE(enabled(IDC_URL));
    EXPECT_FALSE(::IsWindowEnabled(formItem(serverauth::IDC_SA_ID)));
    user::replaceText(item(IDC_URL), u"bad");   // not in use: neither invalid nor a change
    EXPECT_TRUE(m_view->IsValid());
    ASSERT_EQ(store(), 1);
    auto r = built();
    // Port, credentials and services are left out, so the printer keeps its values for them.
    EXPECT_EQ(r.size(), 1u);
    EXPECT_EQ(r[kUrlKey], "");
    // Makes the switched-off state the saved one. The ID typed next is then no change, since
    // IsModified returns before it asks the form.
    m_view->CollectSettings();
    m_view->CommitSettings();
    user::replaceText(formItem(serverauth::IDC_SA_ID), u"other");
    m_view->CollectSettings();
    EXPECT_EQ(m_view->IsModified(), 0);
}

// IsValid is called straight after the fields are set, with no CollectSettings between, because it
// collects the form itself. Row 2 shows that one character after the scheme is enough for a URL,
// row 4 that the credentials may both be empty.
TEST_F(ProxyPage, ValidityOfTheUrlAndTheCredentials)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const struct {
        const char16_t* url;
        const char16_t* id;
        const char16_t* password;
        bool valid;
    } rows[] = {
        /* 0: the scheme alone */ {u"http://", u"shop", u"", false},
        /* 1 */ {u"https://", u"shop", u"", false},
        /* 2 */ {u"https://p", u"shop", u"pw", true},
        /* 3: a password without an ID */ {u"http://p", u"", u"pw", false},
        /* 4 */ {u"http://p", u"", u"", true},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        ::SetWindowTextW(item(IDC_URL), rows[i].url);
        ::SetWindowTextW(formItem(serverauth::IDC_SA_ID), rows[i].id);
        ::SetWindowTextW(formItem(serverauth::IDC_SA_PASSWORD), rows[i].password);
        EXPECT_EQ(m_view->IsValid(), rows[i].valid) << "row " << i;
    }
}

TEST_F(ProxyPage, WithoutPortAndServicesThePortIs80AndTheListIsHidden)
{
    // Erased before start(), while the UseProxy keys stay in the printer's data.
    for (const char* k : {kPortKey, "Setting/ServerPullPrint/Active", "Setting/StatusNotification/Active",
                          "Setting/Cloud/Active"})
        held().erase(k);
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(text(IDC_PORT), u"80");
    EXPECT_FALSE(visible(IDC_SERVICES));
    EXPECT_FALSE(visible(IDC_SERVICES_LABEL));
    EXPECT_EQ(m_view->m_list.GetItemCount(), 2);   // the two rows exist all the same
    auto r = built();
    EXPECT_EQ(r[kPortKey], "80");
    // The "ON" and "OFF" values were still loaded, but a service without its Active key is not
    // present, so none of them is written.
    for (const auto& [k, v] : r) EXPECT_EQ(k.find("UseProxy"), std::string::npos) << k;
    // The list check reads the URL key alone, so erasing it is enough to take the page off the
    // list.
    held().erase(kUrlKey);
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListCheck, 0), pageresult::NotListed);
}

}   // namespace
