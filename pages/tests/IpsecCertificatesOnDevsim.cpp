// The IPsec page's certificates in the real utility on the simulated printer, on the offscreen
// presentation, with files the openssl tool makes: the printer's items exported through the page's
// function codes are stored alike by a fresh printer and verify against the exported CA
// certificate; Delete and the batch save remove every item; a file changed on disk after the
// import dialog's OK is refused at the upload with nothing sent; a legacy PKCS#12 file arrives as
// certificate and key, whose details the page shows as openssl reads them; bad files are refused
// in the import dialog and leave nothing pending.
#include "pages/tests/PagesOnDevsim.h"
#include "platform/crypto/tests/TestCertFiles.h"

#include "outside/devsim/SettingsExchange.h"
#include "pagekit/CertDialogs.h"
#include "pagekit/CertFragment.h"
#include "pagekit/CertSlots.h"
#include "pagekit/FrameworkUtil.h"

#include <deque>
#include <fstream>

namespace {

namespace user = plat::ui::user;
namespace find = plat::ui::find;
using namespace certui;
using pagestest::listText;

pagestest::Presentation* g_presentation =
    pagestest::Presentation::add("ipseccertshots", "pages_IpsecCertificatesOnDevsim");

const char* const kItems[] = {"OwnCertIpsecClientCertPkcs12", "OwnCertIpsecClientCertPem",
                              "OwnCertIpsecClientCertKeyPem", "OwnCertIpsecCaCert1Pem",
                              "OwnCertIpsecCaCert2Pem"};
const std::string kStatus = "Setting/CertSts/OwnCert/Ipsec/";
// Real seconds a save may take to show on the printer on a machine under load.
constexpr int kPatience = 30;

std::string text(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }

// A block item as the printer keeps it, opened with the pass phrase; "<none>" when there is none.
std::string opened(const devsim::Printer& printer, const std::string& item)
{
    const std::optional<std::string> sealed = devsim::blockData(printer, "Network", item);
    if (!sealed) return "<none>";
    pagekit::Bytes plain;
    if (!pagekit::DecryptWithBuiltInPassPhrase(pagekit::Bytes(sealed->begin(), sealed->end()), plain))
        return "<unopened>";
    return text(plain);
}

class IpsecCertificatesOnDevsim : public pagestest::PagesOnDevsim {
protected:
    static void SetUpTestSuite()
    {
        s_files = new certtest::TestCertFiles;
        s_files->addUnfitFiles("ca.pem");
    }
    static void TearDownTestSuite()
    {
        delete s_files;
        s_files = nullptr;
    }
    static std::string path(const std::string& name) { return s_files->path(name); }
    static std::string file(const std::string& name) { return text(s_files->file(name)); }

    void SetUp() override
    {
        PagesOnDevsim::SetUp();
        ASSERT_TRUE(m_install->copyFromBin("IpsecPage.so", 0755));
    }
    void TearDown() override
    {
        plat::ui::setModalHandler(nullptr);
        plat::ui::answerFileDialogsBy(nullptr);
        PagesOnDevsim::TearDown();
    }

    HWND showPage()
    {
        CWnd* view = selectPage(u"IpsecPage.dll");
        return view ? view->m_hWnd : nullptr;
    }
    HWND rows(HWND page) const { return find::control(page, IDC_FRAGMENT_LIST); }

    // One Browse of the import dialog and the file it is answered with.
    struct Browse {
        int button;
        std::string file;
    };
    // Runs the import dialog from the page's Import button as a person does: the kind chosen, each
    // Browse answered with its file, the password typed, then OK when it is enabled (and beforeOk,
    // when given, agrees). True when OK ended the dialog; a dialog that is still open is cancelled.
    bool import(HWND page, const char16_t* kind, const std::vector<Browse>& browses,
                const char16_t* password = nullptr, const std::function<bool(HWND)>& beforeOk = {})
    {
        bool tookOk = false;
        plat::ui::setModalHandler([&](HWND d) {
            plat::ui::setModalHandler(nullptr);
            user::chooseItemText(find::control(d, IDC_IMPORT_KIND), kind);
            for (const Browse& b : browses) {
                std::deque<std::u16string> answer{plat::toUtf16(b.file)};
                plat::ui::answerFileDialogsBy(
                    [&answer](const plat::ui::FileDialogRequest&) -> std::optional<std::u16string> {
                        if (answer.empty()) return std::nullopt;
                        std::u16string next = answer.front();
                        answer.pop_front();
                        return next;
                    });
                user::click(find::control(d, b.button));
                plat::ui::answerFileDialogsBy(nullptr);
            }
            if (password) user::typeText(find::control(d, IDC_IMPORT_PASSWORD), password);
            // A refused OK warns and keeps the dialog open.
            HWND ok = find::control(d, IDC_IMPORT_OK);
            const std::size_t warned = plat::ui::messageBoxes().size();
            if (::IsWindowEnabled(ok) && (!beforeOk || beforeOk(d))) {
                user::click(ok);
                tookOk = plat::ui::messageBoxes().size() == warned;
            }
            if (!tookOk) user::click(find::control(d, IDCANCEL));
        });
        user::click(find::control(page, IDC_FRAGMENT_IMPORT));
        return tookOk;
    }
    // Leaves the page (which stores it) and presses the batch save; the texts of its boxes.
    std::vector<std::u16string> save()
    {
        std::vector<std::u16string> texts;
        if (!selectPage(u"IpAddressPage.dll")) return texts;
        for (const auto& box : pressBatchSave()) texts.push_back(box.text);
        return texts;
    }
    // The page module's FORMVIEWDLL_CallFunction, as the host calls it.
    int call(int code, INT_PTR data)
    {
        for (const auto& item : m_frame->MenuTree()->ShownItems())
            if (item->GetDllName() == u"IpsecPage.dll" && item->m_proc.m_pCallFunction)
                return item->m_proc.m_pCallFunction(code, data);
        ADD_FAILURE() << "the IPsec page is not bound";
        return 0;
    }
    // What the detail dialog of a row shows: subject, issuer, not before, not after.
    std::vector<std::string> details(HWND page, int row)
    {
        std::vector<std::string> shown;
        plat::ui::setModalHandler([&](HWND d) {
            plat::ui::setModalHandler(nullptr);
            for (int id : {IDC_INFO_SUBJECT, IDC_INFO_ISSUER, IDC_INFO_NOT_BEFORE, IDC_INFO_NOT_AFTER})
                shown.push_back(pagekit::WideToUtf8(plat::win::windowText(find::control(d, id))));
            user::click(find::control(d, IDOK));
        });
        NMITEMACTIVATE click{};
        click.hdr.hwndFrom = rows(page);
        click.hdr.idFrom = IDC_FRAGMENT_LIST;
        click.hdr.code = NM_DBLCLK;
        click.iItem = row;
        ::SendMessageW(::GetParent(rows(page)), WM_NOTIFY, IDC_FRAGMENT_LIST,
                       reinterpret_cast<LPARAM>(&click));
        plat::ui::setModalHandler(nullptr);
        return shown;
    }
    // The same four as openssl reads them from a certificate file.
    static std::vector<std::string> opensslDetails(const std::string& certificate)
    {
        std::vector<std::string> told;
        const std::string x509 = "openssl x509 -noout -nameopt RFC2253 -dateopt iso_8601 -in " + certificate;
        for (const char* what : {" -subject", " -issuer", " -startdate", " -enddate"}) {
            std::string line = certtest::run(x509 + what);
            line = line.substr(line.find('=') + 1);
            while (!line.empty() && (line.back() == '\n' || line.back() == 'Z' || line.back() == ' '))
                line.pop_back();
            told.push_back(line);
        }
        return told;
    }
    std::string status(const std::string& slot) const
    {
        return m_printer->setting(kStatus + slot + "/Status").value_or("<none>");
    }
    // The certificate, its key and CA certificate 1 imported through the dialog and stored by the
    // batch save; the page shown again afterwards.
    HWND importAndSave(const std::string& cert, const std::string& key, const std::string& ca)
    {
        HWND page = showPage();
        if (!page) return nullptr;
        EXPECT_TRUE(import(
            page, u"PEM/DER",
            {{IDC_IMPORT_CERT_BROWSE, cert}, {IDC_IMPORT_KEY_BROWSE, key}, {IDC_IMPORT_CA1_BROWSE, ca}}));
        const auto boxes = save();
        EXPECT_TRUE(pumpUntil([&] { return status("ClientCert") == "Unused"; }, kPatience));
        EXPECT_FALSE(boxes.empty());
        if (!boxes.empty()) {
            EXPECT_EQ(boxes.back(), u"The settings were saved.");
        }
        return showPage();
    }

    static certtest::TestCertFiles* s_files;
};
certtest::TestCertFiles* IpsecCertificatesOnDevsim::s_files = nullptr;

TEST_F(IpsecCertificatesOnDevsim, ExportedItemsAreStoredAlikeByAFreshPrinterAndVerify)
{
    ASSERT_NO_FATAL_FAILURE(start());
    HWND page = importAndSave(path("client.pem"), path("client.key"), path("ca.pem"));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(listText(rows(page), 0, 1), u"Unused");

    // 19, then 26 until nothing is left: the certificate, the two CA steps (the second has
    // nothing, and the sequence goes on), the key; then 18 takes the bytes.
    ASSERT_EQ(call(pagefn::ResetCertSteps, 0), 1);
    DWORD size = 0;
    std::vector<DWORD> sizes;
    int r = 1;
    for (int step = 0; step < 8 && (r = call(pagefn::NextCertExportCommand, INT_PTR(&size))) == 1; ++step)
        sizes.push_back(size);
    EXPECT_EQ(r, pagekit::certslot::NothingLeft);
    ASSERT_EQ(sizes.size(), 4u);
    EXPECT_GT(sizes[0], 0u);
    EXPECT_GT(sizes[1], sizes[0]);
    EXPECT_EQ(sizes[2], sizes[1]) << "no CA certificate 2";
    EXPECT_GT(sizes[3], sizes[2]);
    std::vector<std::uint8_t> bytes(size);
    CertCommandBuffer small{bytes.data(), size - 1};
    EXPECT_EQ(call(pagefn::TakeCertCommands, INT_PTR(&small)), pagekit::util::NeedsSize)
        << "too small: the bytes stay";
    CertCommandBuffer whole{bytes.data(), size};
    ASSERT_EQ(call(pagefn::TakeCertCommands, INT_PTR(&whole)), 1);
    EXPECT_EQ(call(pagefn::TakeCertCommands, INT_PTR(&whole)), pagekit::certslot::NothingLeft);

    // A fresh printer takes the commands and keeps the same items.
    auto fresh = devsim::Printer::create("RC80T");
    ASSERT_TRUE(fresh);
    fresh->receive(bytes.data(), bytes.size());
    std::uint8_t c = 0;
    for (int i = 0; i < 100000 && fresh->pending() && fresh->transmit(&c, 1, 0) == 1; ++i) {}
    for (const char* item :
         {"OwnCertIpsecClientCertPem", "OwnCertIpsecClientCertKeyPem", "OwnCertIpsecCaCert1Pem"})
        EXPECT_EQ(opened(*fresh, item), opened(*m_printer, item)) << item;
    EXPECT_EQ(opened(*fresh, "OwnCertIpsecClientCertPem"), file("client.pem"));
    EXPECT_EQ(opened(*fresh, "OwnCertIpsecCaCert2Pem"), "<none>");
    EXPECT_EQ(fresh->setting(kStatus + "ClientCert/Subject"),
              m_printer->setting(kStatus + "ClientCert/Subject"));

    // openssl accepts the exported certificate against the exported CA certificate.
    plat::testing::TempFolder out("exported");
    std::ofstream(out.at("cert.pem")) << opened(*fresh, "OwnCertIpsecClientCertPem");
    std::ofstream(out.at("ca.pem")) << opened(*fresh, "OwnCertIpsecCaCert1Pem");
    EXPECT_EQ(certtest::run("openssl verify -CAfile " + out.at("ca.pem") + " " + out.at("cert.pem")),
              out.at("cert.pem") + ": OK\n");
}

TEST_F(IpsecCertificatesOnDevsim, DeleteAndSaveLeaveNoItems)
{
    ASSERT_NO_FATAL_FAILURE(start());
    HWND page = importAndSave(path("client.pem"), path("client.key"), path("ca.pem"));
    ASSERT_NE(page, nullptr);
    ASSERT_NE(opened(*m_printer, "OwnCertIpsecClientCertKeyPem"), "<none>");
    user::click(find::control(page, IDC_FRAGMENT_DELETE));
    EXPECT_EQ(listText(rows(page), 0, 1), u"Delete pending");
    EXPECT_EQ(listText(rows(page), 1, 1), u"Delete pending");
    EXPECT_EQ(listText(rows(page), 2, 1), u"No Certificate");
    const auto boxes = save();
    ASSERT_TRUE(pumpUntil([&] { return status("ClientCert") == "No Certificate"; }, kPatience));
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), u"The settings were saved.");
    EXPECT_EQ(status("CACert1"), "No Certificate");
    for (const char* item : kItems) EXPECT_EQ(opened(*m_printer, item), "<none>") << item;
    page = showPage();
    ASSERT_NE(page, nullptr);
    for (int row = 0; row < 3; ++row) EXPECT_EQ(listText(rows(page), row, 1), u"No Certificate") << row;
}

TEST_F(IpsecCertificatesOnDevsim, AFileChangedAfterTheDialogIsRefusedAndNothingIsSent)
{
    plat::testing::TempFolder chosen("chosen");
    std::ofstream(chosen.at("client.pem")) << file("client.pem");
    std::ofstream(chosen.at("client.key")) << file("client.key");
    ASSERT_NO_FATAL_FAILURE(start());
    HWND page = showPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(import(page, u"PEM/DER",
                       {{IDC_IMPORT_CERT_BROWSE, chosen.at("client.pem")},
                        {IDC_IMPORT_KEY_BROWSE, chosen.at("client.key")}}));
    EXPECT_EQ(listText(rows(page), 0, 1), u"Import pending");
    std::ofstream(chosen.at("client.pem")) << "no longer a certificate\n";
    // The host's upload step refuses it and sends nothing; the choice stays pending.
    EXPECT_EQ(call(pagefn::BatchStep36, 0), pageresult::InvalidInput);
    EXPECT_EQ(listText(rows(page), 0, 1), u"Import pending");
    for (const char* item : kItems) EXPECT_EQ(opened(*m_printer, item), "<none>") << item;
    // So does the batch save, which says so; the page then shows the printer's state again.
    const auto boxes = save();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(),
              u"The settings could not be saved.\r\nCheck the settings of each page and try again.");
    for (const char* item : kItems) EXPECT_EQ(opened(*m_printer, item), "<none>") << item;
    EXPECT_EQ(status("ClientCert"), "No Certificate");
    for (const std::string& line : m_printer->commandLog())
        EXPECT_EQ(line.find("OwnCertIpsec"), std::string::npos) << line;
    page = showPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(listText(rows(page), 0, 1), u"No Certificate");
}

TEST_F(IpsecCertificatesOnDevsim, ALegacyPkcs12FileArrivesAsCertificateAndKey)
{
    ASSERT_NO_FATAL_FAILURE(start());
    HWND page = showPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(import(page, u"PKCS#12", {{IDC_IMPORT_CERT_BROWSE, path("legacy.p12")}}, u"hello"));
    EXPECT_EQ(listText(rows(page), 0, 1), u"Import pending");
    const auto boxes = save();
    ASSERT_TRUE(pumpUntil([&] { return status("ClientCert") == "Unused"; }, kPatience));
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), u"The settings were saved.");
    EXPECT_EQ(opened(*m_printer, "OwnCertIpsecClientCertPem"), file("client.pem"));
    EXPECT_EQ(opened(*m_printer, "OwnCertIpsecClientCertKeyPem").rfind("-----BEGIN PRIVATE KEY-----", 0), 0u);
    EXPECT_EQ(opened(*m_printer, "OwnCertIpsecClientCertPkcs12"), "<none>");
    page = showPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(listText(rows(page), 0, 1), u"Unused");
    EXPECT_EQ(details(page, 0), opensslDetails(path("client.pem")));
}

TEST_F(IpsecCertificatesOnDevsim, BadFilesAreRefusedInTheDialogAndNothingIsPending)
{
    struct Row {
        const char16_t* kind;
        std::vector<Browse> browses;   // the row's bad file last; the others are good
        const char16_t* password;
        int refusedAtBrowse;   // the edit that stays empty; 0: the file is taken and OK refuses it
        const char* why;       // the warning's reason
        const char* source;
    };
    const Row table[] = {
        /* 0 */ {u"PEM/DER",
                 {{IDC_IMPORT_CERT_BROWSE, "text.pem"}},
                 nullptr,
                 IDC_IMPORT_CERT,
                 "the file holds no certificate",
                 "text"},
        /* 1 */
        {u"PEM/DER",
         {{IDC_IMPORT_CERT_BROWSE, "truncated.der"}},
         nullptr,
         IDC_IMPORT_CERT,
         "the file holds no certificate",
         "truncated DER"},
        /* 2 */
        {u"PEM/DER",
         {{IDC_IMPORT_CERT_BROWSE, "client.pem"}, {IDC_IMPORT_CA1_BROWSE, "trailing.pem"}},
         nullptr,
         IDC_IMPORT_CA1,
         "the file holds bytes after its content",
         "PEM with trailing garbage"},
        /* 3 */
        {u"PEM/DER",
         {{IDC_IMPORT_CERT_BROWSE, "empty.pem"}},
         nullptr,
         IDC_IMPORT_CERT,
         "the file is empty",
         "empty"},
        /* 4 */
        {u"PEM/DER",
         {{IDC_IMPORT_CERT_BROWSE, "huge.pem"}},
         nullptr,
         IDC_IMPORT_CERT,
         "the file is larger than 1 MiB",
         "over 1 MiB"},
        /* 5 */
        {u"PEM/DER",
         {{IDC_IMPORT_CERT_BROWSE, "client.pem"}, {IDC_IMPORT_KEY_BROWSE, "enc.key"}},
         nullptr,
         IDC_IMPORT_KEY,
         "the private key is encrypted",
         "encrypted key"},
        /* 6 */
        {u"PEM/DER",
         {{IDC_IMPORT_CERT_BROWSE, "client.pem"}, {IDC_IMPORT_KEY_BROWSE, "foreign.key"}},
         nullptr,
         0,
         "the private key does not belong to the certificate",
         "foreign key, at OK"},
        /* 7 */
        {u"PKCS#12",
         {{IDC_IMPORT_CERT_BROWSE, "plain.p12"}},
         u"wrong",
         0,
         "the password does not open the PKCS#12 file",
         "wrong PKCS#12 password, at OK"},
    };
    ASSERT_NO_FATAL_FAILURE(start());
    HWND page = showPage();
    ASSERT_NE(page, nullptr);
    for (const Row& r : table) {
        const int n = int(&r - table);
        std::vector<Browse> browses = r.browses;
        for (Browse& b : browses) b.file = path(b.file);
        plat::ui::clearMessageBoxes();
        // A file refused at Browse leaves its edit empty, and the user cancels; one refused at OK
        // keeps the dialog open.
        const bool tookOk = import(page, r.kind, browses, r.password, [&](HWND d) {
            if (!r.refusedAtBrowse) return true;
            EXPECT_EQ(plat::win::windowText(find::control(d, r.refusedAtBrowse)), u"") << "row " << n;
            return false;
        });
        EXPECT_FALSE(tookOk) << "row " << n << ": " << r.source;
        const auto boxes = plat::ui::messageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << "row " << n << ": " << r.source;
        EXPECT_NE(pagekit::WideToUtf8(boxes[0].text).find(r.why), std::string::npos)
            << "row " << n << ": " << pagekit::WideToUtf8(boxes[0].text);
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(listText(rows(page), row, 1), u"No Certificate") << "row " << n << ", slot " << row;
    }
    // Nothing to store: the batch save sends no certificate item.
    save();
    for (const char* item : kItems) EXPECT_EQ(opened(*m_printer, item), "<none>") << item;
}

}   // namespace
