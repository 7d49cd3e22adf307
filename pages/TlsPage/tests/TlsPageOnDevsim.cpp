// The SSL/TLS page in the real utility on the simulated printer, on the offscreen presentation:
// chosen through the menu tree it shows the printer's values (the TLS rows of its layout, the
// summary of its self-signed certificate) and the certificate fragment; a CA-signed server
// certificate made by openssl is imported, marked for deletion and restored, then stored by the
// batch save, after which the printer presents it and it cannot be deleted.
#include "pages/tests/PagesOnDevsim.h"
#include "platform/crypto/tests/TestCertFiles.h"

#include "pages/TlsPage/SelfSignedCertDlg.h"
#include "pages/TlsPage/TlsTemplates.h"
#include "pagekit/CertDialogs.h"
#include "pagekit/CertFragment.h"

#include <cstdlib>
#include <filesystem>

namespace {

using namespace tlspage;
namespace user = plat::ui::user;
namespace find = plat::ui::find;

pagestest::Presentation* g_presentation =
    pagestest::Presentation::add("tlspageshots", "pages_TlsPageOnDevsim");

std::u16string listText(HWND list, int row, int column)
{
    char16_t buffer[128] = {};
    LVITEMW it{};
    it.iSubItem = column;
    it.cchTextMax = 128;
    it.pszText = buffer;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&it));
    return buffer;
}

std::u16string selected(HWND combo)
{
    const int sel = int(SendMessageW(combo, CB_GETCURSEL, 0, 0));
    if (sel < 0) return u"<none>";
    char16_t buffer[128] = {};
    SendMessageW(combo, CB_GETLBTEXT, WPARAM(sel), reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

// The newest picture whose name begins with prefix, after the presentation had idle moments.
std::string pictureOf(const std::string& prefix)
{
    std::string newest;
    for (int i = 0; i < 100 && newest.empty(); ++i) {
        plat::uiqt::processPending();
        plat::win::pumpingSleep(GetCurrentThreadId(), 50, 0, 0);
        for (const auto& e : std::filesystem::directory_iterator(g_presentation->shots->path())) {
            const std::string name = e.path().filename().string();
            if (name.rfind(prefix, 0) == 0 && e.path().string() > newest) newest = e.path().string();
        }
    }
    return newest;
}

void keep(const std::string& picture, const std::string& name)
{
    if (const char* folder = std::getenv("POSSUITE_KEEP_SHOTS"))
        std::filesystem::copy(picture, std::string(folder) + "/" + name,
                              std::filesystem::copy_options::overwrite_existing);
}

class TlsPageOnDevsim : public pagestest::PagesOnDevsim {
protected:
    void SetUp() override
    {
        PagesOnDevsim::SetUp();
        ASSERT_TRUE(m_install->copyFromBin("TlsPage.so", 0755));
    }
    HWND page() const { return m_page; }
    HWND control(int id) const { return ::GetDlgItem(m_page, id); }
    // A control of the certificate fragment (the child dialog 7001, whose list has that id too).
    HWND fragmentControl(int id) const
    {
        return ::GetDlgItem(::GetDlgItem(m_page, int(certui::IDD_FRAGMENT_SMALL)), id);
    }
    void open()
    {
        CWnd* view = selectPage(u"TlsPage.dll");
        ASSERT_NE(view, nullptr);
        m_page = view->m_hWnd;
        ASSERT_TRUE(::IsWindowVisible(m_page));
    }
    HWND m_page = nullptr;
};

TEST_F(TlsPageOnDevsim, ShowsThePrintersSettings)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const std::vector<std::u16string> pages = listedPages();
    ASSERT_NE(std::find(pages.begin(), pages.end(), u"SSL/TLS"), pages.end());
    ASSERT_NO_FATAL_FAILURE(open());
    // devsim's RC-80T: self-signed, 128 bits, TLS 1.0 off and 1.1 and 1.2 on, no redirect.
    EXPECT_EQ(selected(control(IDC_SERVER_CERT)), u"Self-signed Certificate");
    EXPECT_FALSE(::IsWindowEnabled(control(IDC_SERVER_CERT))) << "no CA-signed certificate";
    EXPECT_EQ(selected(control(IDC_STRENGTH)), u"128bit");
    for (int id : {IDC_TLS10, IDC_TLS11, IDC_TLS12, IDC_REDIRECT})
        EXPECT_TRUE(::IsWindowVisible(control(id))) << id << ": all three versions";
    for (int id : {IDC_VERSION, IDC_REDIRECT_BOX}) EXPECT_FALSE(::IsWindowVisible(control(id))) << id;
    EXPECT_EQ(selected(control(IDC_TLS10)), u"Disable");
    EXPECT_EQ(selected(control(IDC_TLS11)), u"Enable");
    EXPECT_EQ(selected(control(IDC_TLS12)), u"Enable");
    EXPECT_EQ(selected(control(IDC_REDIRECT)), u"Disable");
    EXPECT_TRUE(::IsWindowVisible(control(IDC_NOTE))) << "the RC-80T has the device web service";
    HWND summary = control(IDC_SUMMARY);
    ASSERT_EQ(SendMessageW(summary, LVM_GETITEMCOUNT, 0, 0), 5);
    const std::pair<std::u16string, std::u16string> rows[5] = {
        {u"Key Length", u"RSA 2048bit - SHA-256"},
        {u"Common Name", u""},
        {u"Organization", u"TALVO"},
        {u"Validity Not Before", u"2026-01-01 00:00:00"},
        {u"Validity Period", u"10 year(s)"},
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(listText(summary, i, 0), rows[i].first) << "row " << i;
        EXPECT_EQ(listText(summary, i, 1), rows[i].second) << "row " << i;
    }
    HWND fragmentList = fragmentControl(certui::IDC_FRAGMENT_LIST);
    ASSERT_NE(fragmentList, nullptr);
    EXPECT_EQ(listText(fragmentList, 0, 1), u"No Certificate");
    const std::string frame = g_presentation->latestFramePicture();
    ASSERT_FALSE(frame.empty());
    keep(frame, "tls-page.png");
    EXPECT_GT(pagestest::darkPixels(frame, 220, 90, 900, 700), 600) << frame;

    // Edit opens the self-signed certificate dialog on the printer's values, pictured.
    std::string dialogPicture;
    std::u16string names, organization;
    plat::ui::setModalHandler([&](HWND dialog) {
        plat::ui::setModalHandler(nullptr);
        dialogPicture = pictureOf("Self-signed_Certificate");
        names = plat::win::windowText(find::control(dialog, IDC_SSC_NAME));
        organization = plat::win::windowText(find::control(dialog, IDC_SSC_ORG));
        user::click(find::control(dialog, IDCANCEL));
    });
    user::click(control(IDC_EDIT_SELF_SIGNED));
    ASSERT_FALSE(dialogPicture.empty());
    keep(dialogPicture, "tls-self-signed-dialog.png");
    EXPECT_GT(pagestest::darkPixels(dialogPicture, 0, 0, 2000, 2000), 200) << dialogPicture;
    EXPECT_EQ(names, u"RUKNA2A3B4A,TALVO2A3B4A.local," + plat::toUtf16(m_agentAddress))
        << "no stored names: the default from the MAC and IPv4 address";
    EXPECT_EQ(organization, u"TALVO");
    EXPECT_EQ(listText(summary, 0, 1), u"RSA 2048bit - SHA-256") << "Cancel keeps the record";
}

// The printer's CA-signed server certificate: imported from files openssl made, kept unused
// with the self-signed certificate chosen, marked for deletion and restored, then presented.
TEST_F(TlsPageOnDevsim, ACaSignedCertificateIsImportedDeletedRestoredAndPresented)
{
    certtest::TestCertFiles files;
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(open());
    std::vector<std::string> chosen = {files.path("client.pem"), files.path("client.key"),
                                       files.path("ca.pem")};
    plat::ui::answerFileDialogsBy([&](const plat::ui::FileDialogRequest&) -> std::optional<std::u16string> {
        if (chosen.empty()) return std::nullopt;
        const std::u16string next = plat::toUtf16(chosen.front());
        chosen.erase(chosen.begin());
        return next;
    });
    plat::ui::setModalHandler([](HWND d) {
        plat::ui::setModalHandler(nullptr);
        user::chooseItemText(find::control(d, certui::IDC_IMPORT_KIND), u"PEM/DER");
        for (int id :
             {certui::IDC_IMPORT_CERT_BROWSE, certui::IDC_IMPORT_KEY_BROWSE, certui::IDC_IMPORT_CA1_BROWSE})
            user::click(find::control(d, id));
        HWND ok = find::control(d, certui::IDC_IMPORT_OK);
        user::click(::IsWindowEnabled(ok) ? ok : find::control(d, IDCANCEL));
    });
    user::click(fragmentControl(certui::IDC_FRAGMENT_IMPORT));
    plat::ui::answerFileDialogsBy(nullptr);
    EXPECT_EQ(listText(fragmentControl(certui::IDC_FRAGMENT_LIST), 0, 1), u"Import pending");
    EXPECT_TRUE(::IsWindowEnabled(control(IDC_SERVER_CERT)));
    EXPECT_EQ(selected(control(IDC_SERVER_CERT)), u"CA-signed Certificate") << "the import selects it";

    // Stored with the self-signed certificate still presented: the new one is unused.
    ASSERT_TRUE(user::chooseItemText(control(IDC_SERVER_CERT), u"Self-signed Certificate"));
    ASSERT_NE(selectPage(u"IpAddressPage.dll"), nullptr);
    auto boxes = pressBatchSave();
    const std::string status = "Setting/CertSts/OwnCert/SslTls/ServerCert/Status";
    ASSERT_TRUE(
        pumpUntil([&] { return m_printer->setting(status) == std::optional<std::string>("Unused"); }));
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, u"The settings were saved.");
    EXPECT_EQ(m_printer->setting("Setting/CertSts/OwnCert/SslTls/CACert1/Status"),
              std::optional<std::string>("Unused"));

    ASSERT_NO_FATAL_FAILURE(open());
    HWND rows = fragmentControl(certui::IDC_FRAGMENT_LIST);
    HWND del = fragmentControl(certui::IDC_FRAGMENT_DELETE);
    EXPECT_EQ(listText(rows, 0, 1), u"Unused");
    EXPECT_EQ(selected(control(IDC_SERVER_CERT)), u"Self-signed Certificate");
    EXPECT_TRUE(::IsWindowEnabled(control(IDC_SERVER_CERT)));
    ASSERT_TRUE(::IsWindowEnabled(del));
    user::click(del);
    EXPECT_EQ(listText(rows, 0, 1), u"Delete pending");
    EXPECT_FALSE(::IsWindowEnabled(control(IDC_SERVER_CERT))) << "marked for deletion";
    EXPECT_EQ(selected(control(IDC_SERVER_CERT)), u"Self-signed Certificate");
    user::click(del);
    EXPECT_EQ(listText(rows, 0, 1), u"Unused");
    EXPECT_TRUE(::IsWindowEnabled(control(IDC_SERVER_CERT))) << "the mark withdrawn";
    EXPECT_EQ(selected(control(IDC_SERVER_CERT)), u"CA-signed Certificate");
    const std::string picture = g_presentation->latestFramePicture();
    ASSERT_FALSE(picture.empty());
    keep(picture, "tls-page-ca-signed.png");

    // Presented: the printer uses it, and a certificate in use cannot be deleted.
    ASSERT_NE(selectPage(u"IpAddressPage.dll"), nullptr);
    boxes = pressBatchSave();
    ASSERT_TRUE(pumpUntil([&] { return m_printer->setting(status) == std::optional<std::string>("Used"); }));
    EXPECT_EQ(m_printer->setting("Setting/SslTlsCfg/ServerCert"), std::optional<std::string>("CASignedCert"));
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, u"The settings were saved.");
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(listText(fragmentControl(certui::IDC_FRAGMENT_LIST), 0, 1), u"Used");
    EXPECT_FALSE(::IsWindowEnabled(fragmentControl(certui::IDC_FRAGMENT_DELETE)));
    EXPECT_EQ(selected(control(IDC_SERVER_CERT)), u"CA-signed Certificate");
    EXPECT_TRUE(::IsWindowEnabled(control(IDC_SERVER_CERT)));
}

}   // namespace
