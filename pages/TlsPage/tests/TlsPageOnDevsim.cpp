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

#include <fstream>

namespace {

using namespace tlspage;
namespace user = plat::ui::user;
namespace find = plat::ui::find;
using pagestest::chosenText;
using pagestest::keepPicture;
using pagestest::listText;

// Works the page the way a user does, by clicks, typed text and chosen items, and checks both the
// controls and the settings the simulated printer ends up with. Each test calls start(), then
// open(), which selects the page and keeps its window in m_page for the control lookups. Edits
// reach the printer only with pressBatchSave, pressed after moving to another page; the test then
// pumps messages until the printer holds the expected value, and calls open() again before using
// the page's controls. Modal dialogs are answered by handlers set before the click that opens
// them.
pagestest::Presentation* g_presentation =
    pagestest::Presentation::add("tlspageshots", "pages_TlsPageOnDevsim");

class TlsPageOnDevsim : public pagestest::PagesOnDevsim {
protected:
    void SetUp() override
    {
        // The base set-up comes first, then the page's library is copied into m_install. A failed
        // copy ends the set-up, and the test body is not run without the page.
        PagesOnDevsim::SetUp();
        ASSERT_TRUE(m_install->copyFromBin("TlsPage.so", 0755));
    }
    HWND page() const { return m_page; }
    // Finds direct children of the page only and needs open() to have set m_page.
    HWND control(int id) const { return ::GetDlgItem(m_page, id); }
    // A control of the certificate fragment (the child dialog 7001, whose list has that id too).
    HWND fragmentControl(int id) const
    {
        // Two steps are needed: looking up the list's id on the page itself would give the child
        // dialog with the same number, not the list inside it.
        return ::GetDlgItem(::GetDlgItem(m_page, int(certui::IDD_FRAGMENT_SMALL)), id);
    }
    void open()
    {
        // The menu tree knows the page by its .dll name, although the library copied in the set-up
        // is TlsPage.so.
        CWnd* view = selectPage(u"TlsPage.dll");
        // A failed assertion here returns from open() only, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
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
    // The list of pages holds the titles shown to the user, not the library names used for
    // selecting.
    ASSERT_NE(std::find(pages.begin(), pages.end(), u"SSL/TLS"), pages.end());
    ASSERT_NO_FATAL_FAILURE(open());
    // devsim's RC-80T: self-signed, 128 bits, TLS 1.0 off and 1.1 and 1.2 on, no redirect.
    EXPECT_EQ(chosenText(control(IDC_SERVER_CERT)), u"Self-signed Certificate");
    EXPECT_FALSE(::IsWindowEnabled(control(IDC_SERVER_CERT))) << "no CA-signed certificate";
    EXPECT_EQ(chosenText(control(IDC_STRENGTH)), u"128bit");
    for (int id : {IDC_TLS10, IDC_TLS11, IDC_TLS12, IDC_REDIRECT})
        EXPECT_TRUE(::IsWindowVisible(control(id))) << id << ": all three versions";
    // These controls exist on the page too, but must stay hidden while each of the three versions
    // has a row of its own.
    for (int id : {IDC_VERSION, IDC_REDIRECT_BOX}) EXPECT_FALSE(::IsWindowVisible(control(id))) << id;
    EXPECT_EQ(chosenText(control(IDC_TLS10)), u"Disable");
    EXPECT_EQ(chosenText(control(IDC_TLS11)), u"Enable");
    EXPECT_EQ(chosenText(control(IDC_TLS12)), u"Enable");
    EXPECT_EQ(chosenText(control(IDC_REDIRECT)), u"Disable");
    EXPECT_TRUE(::IsWindowVisible(control(IDC_NOTE))) << "the RC-80T has the device web service";
    HWND summary = control(IDC_SUMMARY);
    // Asserted before rows are read by index below.
    ASSERT_EQ(SendMessageW(summary, LVM_GETITEMCOUNT, 0, 0), 5);
    // The empty common name matters further down: it is what makes the Edit dialog propose default
    // names.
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
    // Row 0, column 1 shows the state of the server certificate. The next test follows this same
    // cell from "Import pending" to "Used".
    EXPECT_EQ(listText(fragmentList, 0, 1), u"No Certificate");
    const std::string frame = g_presentation->latestFramePicture("tls-page.png");
    ASSERT_FALSE(frame.empty());
    // A frame file can exist and still show an empty page, so dark pixels are counted inside the
    // given rectangle.
    EXPECT_GT(pagestest::darkPixels(frame, 220, 90, 900, 700), 600) << frame;

    // Edit opens the self-signed certificate dialog on the printer's values, pictured.
    std::string dialogPicture;
    // Copied out by the handler, because the dialog and its fields are gone once the click
    // returns.
    std::u16string names, organization;
    // Has to be in place before the click: the dialog is modal, so the click does not return until
    // this handler has closed it.
    plat::ui::setModalHandler([&](HWND dialog) {
        // Unset at once, so that it answers this one dialog only.
        plat::ui::setModalHandler(nullptr);
        dialogPicture = g_presentation->latestPicture("Self-signed_Certificate");
        names = plat::win::windowText(find::control(dialog, IDC_SSC_NAME));
        organization = plat::win::windowText(find::control(dialog, IDC_SSC_ORG));
        user::click(find::control(dialog, IDCANCEL));
    });
    user::click(control(IDC_EDIT_SELF_SIGNED));
    // Also fails when no dialog opened, since the handler would then never have run.
    ASSERT_FALSE(dialogPicture.empty());
    keepPicture(dialogPicture, "tls-self-signed-dialog.png");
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
    // The files are listed as certificate, key and CA certificate, and must be ready before the
    // click, because the import asks for them while the click is still being handled.
    pagestest::answerFileDialogsWith(
        {files.path("client.pem"), files.path("client.key"), files.path("ca.pem")});
    pagestest::importPemOnNextDialog();
    user::click(fragmentControl(certui::IDC_FRAGMENT_IMPORT));
    // Ends the prepared answers, so that no later file dialog receives these files.
    plat::ui::answerFileDialogsBy(nullptr);
    EXPECT_EQ(listText(fragmentControl(certui::IDC_FRAGMENT_LIST), 0, 1), u"Import pending");
    // A pending import is enough to open the choice; nothing has been saved to the printer yet.
    EXPECT_TRUE(::IsWindowEnabled(control(IDC_SERVER_CERT)));
    EXPECT_EQ(chosenText(control(IDC_SERVER_CERT)), u"CA-signed Certificate") << "the import selects it";

    // Stored with the self-signed certificate still presented: the new one is unused.
    ASSERT_TRUE(user::chooseItemText(control(IDC_SERVER_CERT), u"Self-signed Certificate"));
    // The save is pressed with another page shown, so the edits have to survive leaving this one.
    ASSERT_NE(selectPage(u"IpAddressPage.dll"), nullptr);
    auto boxes = pressBatchSave();
    const std::string status = "Setting/CertSts/OwnCert/SslTls/ServerCert/Status";
    // The printer may take the settings after the button press has returned, so messages are
    // pumped until the status arrives. A setting that does not exist yet compares as unequal and
    // the wait goes on.
    ASSERT_TRUE(
        pumpUntil([&] { return m_printer->setting(status) == std::optional<std::string>("Unused"); }));
    // Checked first because back() must not be called on an empty list.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, u"The settings were saved.");
    // The CA certificate imported along with the server certificate is stored as an item with its
    // own status.
    EXPECT_EQ(m_printer->setting("Setting/CertSts/OwnCert/SslTls/CACert1/Status"),
              std::optional<std::string>("Unused"));

    ASSERT_NO_FATAL_FAILURE(open());
    // Fetched after open(), and valid for the clicks below because the page is not left in
    // between.
    HWND rows = fragmentControl(certui::IDC_FRAGMENT_LIST);
    HWND del = fragmentControl(certui::IDC_FRAGMENT_DELETE);
    EXPECT_EQ(listText(rows, 0, 1), u"Unused");
    EXPECT_EQ(chosenText(control(IDC_SERVER_CERT)), u"Self-signed Certificate");
    EXPECT_TRUE(::IsWindowEnabled(control(IDC_SERVER_CERT)));
    // An unused certificate can be deleted; once the status is "Used" the same button is disabled.
    ASSERT_TRUE(::IsWindowEnabled(del));
    // The button is a switch: the first click marks the certificate, the second withdraws the
    // mark. Neither is sent to the printer until a save.
    user::click(del);
    EXPECT_EQ(listText(rows, 0, 1), u"Delete pending");
    EXPECT_FALSE(::IsWindowEnabled(control(IDC_SERVER_CERT))) << "marked for deletion";
    EXPECT_EQ(chosenText(control(IDC_SERVER_CERT)), u"Self-signed Certificate");
    user::click(del);
    EXPECT_EQ(listText(rows, 0, 1), u"Unused");
    EXPECT_TRUE(::IsWindowEnabled(control(IDC_SERVER_CERT))) << "the mark withdrawn";
    // Withdrawing the mark selects the CA-signed certificate, although the self-signed one was
    // chosen before. The next save relies on this.
    EXPECT_EQ(chosenText(control(IDC_SERVER_CERT)), u"CA-signed Certificate");
    const std::string picture = g_presentation->latestFramePicture("tls-page-ca-signed.png");
    ASSERT_FALSE(picture.empty());

    // Presented: the printer uses it, and a certificate in use cannot be deleted.
    ASSERT_NE(selectPage(u"IpAddressPage.dll"), nullptr);
    // No certificate is chosen by hand here: the save stores the selection left by withdrawing the
    // mark, which turns the status from "Unused" to "Used".
    boxes = pressBatchSave();
    ASSERT_TRUE(pumpUntil([&] { return m_printer->setting(status) == std::optional<std::string>("Used"); }));
    EXPECT_EQ(m_printer->setting("Setting/SslTlsCfg/ServerCert"), std::optional<std::string>("CASignedCert"));
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, u"The settings were saved.");
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(listText(fragmentControl(certui::IDC_FRAGMENT_LIST), 0, 1), u"Used");
    EXPECT_FALSE(::IsWindowEnabled(fragmentControl(certui::IDC_FRAGMENT_DELETE)));
    EXPECT_EQ(chosenText(control(IDC_SERVER_CERT)), u"CA-signed Certificate");
    // Only deletion is barred. The choice stays open, so the user can still go back to the
    // self-signed certificate.
    EXPECT_TRUE(::IsWindowEnabled(control(IDC_SERVER_CERT)));
}

// The printer's self-signed certificate as devsim keeps it, opened: a PEM text, or empty.
std::string keptItem(const devsim::Printer& printer, const std::string& item)
{
    // The printer keeps the item as hex text, two digits to a byte. A missing item or an odd
    // number of digits yields an empty string.
    const std::optional<std::string> hex = printer.setting("~block/Network/" + item);
    if (!hex || hex->size() % 2) return {};
    pagekit::Bytes sealed, plain;
    // Each pair of digits becomes one byte: "3f" gives 63.
    for (std::size_t i = 0; i < hex->size(); i += 2)
        sealed.push_back(std::uint8_t(std::stoi(hex->substr(i, 2), nullptr, 16)));
    // A failed decryption looks the same to the caller as a missing item, so the test searches the
    // result for its PEM heading before using it.
    if (!pagekit::DecryptWithBuiltInPassPhrase(sealed, plain)) return {};
    return std::string(plain.begin(), plain.end());
}

// A renewal asked for in the dialog: the save makes the printer a new certificate as chosen,
// the page's export hands it and its key out sealed, and the next save asks for no other.
TEST_F(TlsPageOnDevsim, ARenewalMakesTheCertificateTheExportCarriesItAndTheNextSaveLeavesIt)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(open());
    // Stays false when the dialog never opens, which makes the assertion after the click fail.
    bool ok = false;
    plat::ui::setModalHandler([&](HWND d) {
        plat::ui::setModalHandler(nullptr);
        // Ticked first, because OK without the tick leaves the record unchanged, whatever the
        // other fields hold.
        user::click(find::control(d, IDC_SSC_UPDATE));
        EXPECT_TRUE(user::chooseItemText(find::control(d, IDC_SSC_KEY), u"EC 256bit - SHA-256"));
        // The field opens with the default names in it, so it is emptied before the new names are
        // typed.
        HWND names = find::control(d, IDC_SSC_NAME);
        ::SetWindowTextW(names, u"");
        user::typeText(names, u"printer1,10.0.0.5");
        SYSTEMTIME day{};
        day.wYear = 2026;
        day.wMonth = 12;
        day.wDay = 19;
        EXPECT_TRUE(user::pickDate(find::control(d, IDC_SSC_DATE), day));
        // The printer's validity is 10 years; seven steps down leave the 3 that the summary must
        // show.
        for (int i = 0; i < 7; ++i) user::spin(find::control(d, IDC_SSC_VALIDITY_SPIN), -1);
        HWND okButton = find::control(d, IDOK);
        // OK is enabled only if the dialog accepts the input. Otherwise Cancel is clicked, so that
        // the modal dialog closes and the test can fail instead of hanging.
        ok = ::IsWindowEnabled(okButton);
        user::click(ok ? okButton : find::control(d, IDCANCEL));
    });
    user::click(control(IDC_EDIT_SELF_SIGNED));
    ASSERT_TRUE(ok);
    EXPECT_EQ(chosenText(control(IDC_SERVER_CERT)), u"Self-signed Certificate");
    HWND summary = control(IDC_SUMMARY);
    // The summary shows the chosen values at once, before any save.
    EXPECT_EQ(listText(summary, 0, 1), u"EC 256bit - SHA-256");
    EXPECT_EQ(listText(summary, 1, 1), u"printer1,10.0.0.5");
    EXPECT_EQ(listText(summary, 3, 1), u"2026-12-19 00:00:00");
    EXPECT_EQ(listText(summary, 4, 1), u"3 year(s)");

    ASSERT_NE(selectPage(u"IpAddressPage.dll"), nullptr);
    auto boxes = pressBatchSave();
    const std::string status = "Setting/CertSts/SelfSignedCert/Status";
    ASSERT_TRUE(pumpUntil([&] { return m_printer->setting(status) == std::optional<std::string>("Used"); }));
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, u"The settings were saved.");
    // Also kept for the end of the test, where the certificate must still be the same text.
    const std::string pem = keptItem(*m_printer, "SelfSignedCertPem");
    const std::string keyPem = keptItem(*m_printer, "SelfSignedCertKeyPem");
    ASSERT_NE(pem.find("BEGIN CERTIFICATE"), std::string::npos);
    ASSERT_NE(keyPem.find("PRIVATE KEY"), std::string::npos);
    plat::testing::TempFolder folder("tlsrenewal");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // openssl reads it.
    std::ofstream(folder.at("cert.pem")) << pem;
    std::ofstream(folder.at("key.pem")) << keyPem;
    const std::string text = certtest::run("openssl x509 -noout -text -in " + folder.at("cert.pem"));
    // Traces the choices into the certificate: the first name becomes the subject, a host name
    // becomes a DNS entry and an address an IP entry, and 3 years from 19 December 2026 end on 19
    // December 2029.
    for (const char* part :
         {"prime256v1", "ecdsa-with-SHA256", "CN = printer1", "DNS:printer1", "IP Address:10.0.0.5",
          "Not Before: Dec 19 00:00:00 2026 GMT", "Not After : Dec 19 00:00:00 2029 GMT"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    // The certificate serves as its own authority here, so the check succeeds only if it is signed
    // with its own key.
    EXPECT_NE(certtest::run("openssl verify -CAfile " + folder.at("cert.pem") + " " + folder.at("cert.pem"))
                  .find(": OK"),
              std::string::npos);
    // Both commands print a public key, one derived from the private key and one read from the
    // certificate; equal output shows that the two belong together.
    EXPECT_EQ(certtest::run("openssl pkey -pubout -in " + folder.at("key.pem")),
              certtest::run("openssl x509 -noout -pubkey -in " + folder.at("cert.pem")));

    // The export: 19, then 26 until nothing is left, then 18 hands the commands out.
    CMenuItem* page = nullptr;
    for (const auto& item : m_frame->MenuTree()->ShownItems())
        if (item && item->GetDllName() == u"TlsPage.dll") page = item.get();
    ASSERT_NE(page, nullptr);
    // Puts the export back to its first step, so the count below starts from there.
    EXPECT_EQ(page->CallFunction(pagefn::ResetCertSteps, 0), 1);
    DWORD held = 0;
    int steps = 0, r = 1;
    // The result 1 means there may be more and -6000 that nothing is left. The bound of 10 ends
    // the loop if the last step is never reported.
    for (; steps < 10 && (r = page->CallFunction(pagefn::NextCertExportCommand, INT_PTR(&held))) == 1;
         ++steps) {}
    EXPECT_EQ(r, -6000);
    // The closing call is not counted, because steps grows only after a result of 1.
    EXPECT_EQ(steps, 4) << "the certificate, the fragment's two empty CA steps, the key";
    EXPECT_GT(held, 0u);
    std::vector<char> bytes(held);
    // One byte too small on purpose: the call is refused with -5001 and must leave the commands in
    // place, since the next call still gets them.
    CertCommandBuffer small{bytes.data(), held - 1};
    EXPECT_EQ(page->CallFunction(pagefn::TakeCertCommands, INT_PTR(&small)), -5001);
    CertCommandBuffer whole{bytes.data(), held};
    ASSERT_EQ(page->CallFunction(pagefn::TakeCertCommands, INT_PTR(&whole)), 1);
    const std::string commands(bytes.begin(), bytes.end());
    // The item names can be read in the commands, while the contents of the key cannot.
    EXPECT_NE(commands.find("SelfSignedCertPem"), std::string::npos);
    EXPECT_NE(commands.find("SelfSignedCertKeyPem"), std::string::npos);
    EXPECT_EQ(commands.find("PRIVATE KEY"), std::string::npos) << "the key travels sealed";
    EXPECT_EQ(page->CallFunction(pagefn::TakeCertCommands, INT_PTR(&whole)), -6000) << "handed out once";

    // The next save carries no renewal: the certificate stays.
    ASSERT_NO_FATAL_FAILURE(open());
    // Another setting is changed so that this save has something to send whose arrival can be
    // seen.
    ASSERT_TRUE(user::chooseItemText(control(IDC_STRENGTH), u"256bit"));
    ASSERT_NE(selectPage(u"IpAddressPage.dll"), nullptr);
    boxes = pressBatchSave();
    // Without this wait, an unchanged certificate could just mean that the save had not arrived
    // yet.
    ASSERT_TRUE(pumpUntil([&] {
        return m_printer->setting("Setting/SslTlsCfg/EncryptionStrengthBit_Select") ==
            std::optional<std::string>("256bit");
    }));
    EXPECT_EQ(keptItem(*m_printer, "SelfSignedCertPem"), pem) << "no second certificate";
}

}   // namespace
