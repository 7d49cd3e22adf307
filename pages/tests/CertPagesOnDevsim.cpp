// The CA certificate and certificate renewal pages in the real utility on the simulated printer,
// on the offscreen presentation: chosen through the menu tree each shows the printer's values
// (pictured); CA files made by openssl and imported into slots 1 and 3 reach the printer with
// the batch save, open there to the files and verify a certificate one of them signed, and only
// the used slots are exported; switching the automatic update on ends the utility after the
// save's report, a later save with the update on does not.
#include "pages/tests/PagesOnDevsim.h"
#include "platform/crypto/tests/TestCertFiles.h"

#include "outside/devsim/SettingsExchange.h"
#include "pages/CaCertPage/Certificate12View.h"
#include "pages/CertRenewPage/AutoCertUpdateView.h"
#include "pagekit/FrameworkUtil.h"
#include "utility/include/PageContract.h"

#include <fstream>

namespace {

namespace user = plat::ui::user;
using pagestest::listText;

pagestest::Presentation* g_presentation =
    pagestest::Presentation::add("certpagesshots", "pages_CertPagesOnDevsim");

// The block item as devsim keeps it, opened as the pages seal it; empty when it is not there.
std::string openedItem(const devsim::Printer& printer, const std::string& item)
{
    const std::optional<std::string> stored = devsim::blockData(printer, "Network", item);
    if (!stored) return {};
    const pagekit::Bytes sealed(stored->begin(), stored->end());
    pagekit::Bytes plain;
    if (!pagekit::DecryptWithBuiltInPassPhrase(sealed, plain)) return {};
    return std::string(plain.begin(), plain.end());
}

class CertPagesOnDevsim : public pagestest::PagesOnDevsim {
protected:
    void SetUp() override
    {
        PagesOnDevsim::SetUp();
        ASSERT_TRUE(m_install->copyFromBin("CaCertPage.so", 0755));
        ASSERT_TRUE(m_install->copyFromBin("CertRenewPage.so", 0755));
    }
    // The menu entry of a page library.
    CMenuItem* entry(const std::u16string& dllName)
    {
        for (const auto& item : m_frame->MenuTree()->ShownItems())
            if (item->GetDllName() == dllName) return &*item;
        return nullptr;
    }
};

TEST_F(CertPagesOnDevsim, CaFilesReachThePrinterAndVerifyALeaf)
{
    certtest::TestCertFiles files;
    plat::testing::TempFolder other("otherca");
    certtest::run("cd " + other.path() +
                  " && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout ca2.key"
                  " -out ca2.pem -days 365 -subj '/CN=Second CA/O=Suite'");
    ASSERT_NO_FATAL_FAILURE(start());
    const std::vector<std::u16string> pages = listedPages();
    ASSERT_NE(std::find(pages.begin(), pages.end(), u"CA Certificate"), pages.end());
    CWnd* view = selectPage(u"CaCertPage.dll");
    ASSERT_NE(view, nullptr);
    HWND page = view->m_hWnd;
    HWND rows = ::GetDlgItem(page, cacertpage::IDC_LIST);
    // devsim's RC-80T: "1,10", every slot empty.
    ASSERT_EQ(SendMessageW(rows, LVM_GETITEMCOUNT, 0, 0), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(listText(rows, i, 0), u"CA Certificate " + plat::toUtf16(std::to_string(i + 1))) << i;
        EXPECT_EQ(listText(rows, i, 1), u"No Certificate") << i;
    }
    const std::string frame = g_presentation->latestFramePicture("ca-certificate-page.png");
    ASSERT_FALSE(frame.empty());
    EXPECT_GT(pagestest::darkPixels(frame, 220, 90, 900, 400), 600) << frame;

    // Slot 1 the suite's test CA, slot 3 a second one, each through the file dialog.
    pagestest::answerFileDialogsWith({files.path("ca.pem"), other.at("ca2.pem")});
    for (int row : {0, 2}) {
        user::clickListItem(rows, row);
        user::click(::GetDlgItem(page, cacertpage::IDC_IMPORT));
    }
    plat::ui::answerFileDialogsBy(nullptr);
    EXPECT_EQ(listText(rows, 0, 1), u"Import pending");
    EXPECT_EQ(listText(rows, 2, 2), plat::toUtf16(other.at("ca2.pem")));

    ASSERT_NE(selectPage(u"IpAddressPage.dll"), nullptr);   // leaving stores the page
    const auto boxes = pressBatchSave();
    ASSERT_TRUE(pumpUntil([&] {
        return m_printer->setting("Setting/CertSts/ServerCert_3/Status") ==
            std::optional<std::string>("Used");
    }));
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, u"The settings were saved.");
    EXPECT_EQ(m_printer->setting("Setting/CertSts/ServerCert_1/Status"), std::optional<std::string>("Used"));
    EXPECT_EQ(m_printer->setting("Setting/CertSts/ServerCert_2/Status"),
              std::optional<std::string>("No Certificate"));
    const std::string first = openedItem(*m_printer, "ServerCert1Pem");
    const std::string third = openedItem(*m_printer, "ServerCert3Pem");
    auto text = [](const std::string& path) {
        const std::vector<std::uint8_t> b = certtest::readFile(path);
        return std::string(b.begin(), b.end());
    };
    EXPECT_EQ(first, text(files.path("ca.pem")));
    EXPECT_EQ(third, text(other.at("ca2.pem")));
    // The stored CA verifies the certificate it signed; the other one does not.
    const std::string stored = other.at("stored1.pem"), stored3 = other.at("stored3.pem");
    std::ofstream(stored) << first;
    std::ofstream(stored3) << third;
    EXPECT_NE(certtest::run("openssl verify -CAfile " + stored + " " + files.path("client.pem")).find(": OK"),
              std::string::npos);
    EXPECT_NE(std::system(
                  ("openssl verify -CAfile " + stored3 + " " + files.path("client.pem") + " >/dev/null 2>&1")
                      .c_str()),
              0);

    // Shown again: the printer's states and the details of slot 3.
    view = selectPage(u"CaCertPage.dll");
    ASSERT_NE(view, nullptr);
    page = view->m_hWnd;
    rows = ::GetDlgItem(page, cacertpage::IDC_LIST);
    EXPECT_EQ(listText(rows, 0, 1), u"Used");
    EXPECT_EQ(listText(rows, 2, 1), u"Used");
    user::clickListItem(rows, 2);
    EXPECT_EQ(plat::win::windowText(::GetDlgItem(page, cacertpage::IDC_SUBJECT)), u"O=Suite,CN=Second CA");
    EXPECT_EQ(plat::win::windowText(::GetDlgItem(page, cacertpage::IDC_DETAILS)), u"CA Certificate 3");
    g_presentation->latestFramePicture("ca-certificate-page-saved.png");

    // Export: the two used slots, then nothing; the bytes taken once.
    CMenuItem* ca = entry(u"CaCertPage.dll");
    ASSERT_NE(ca, nullptr);
    EXPECT_EQ(ca->CallFunction(pagefn::ResetCertSteps, 0), 1);
    DWORD size = 0;
    EXPECT_EQ(ca->CallFunction(pagefn::NextCertExportCommand, reinterpret_cast<INT_PTR>(&size)), 1);
    const DWORD one = size;
    EXPECT_EQ(ca->CallFunction(pagefn::NextCertExportCommand, reinterpret_cast<INT_PTR>(&size)), 1);
    EXPECT_GT(size, one);
    EXPECT_EQ(ca->CallFunction(pagefn::NextCertExportCommand, reinterpret_cast<INT_PTR>(&size)),
              pagekit::certslot::NothingLeft);
    std::vector<char> bytes(size);
    CertCommandBuffer buffer{bytes.data(), size};
    EXPECT_EQ(ca->CallFunction(pagefn::TakeCertCommands, reinterpret_cast<INT_PTR>(&buffer)), 1);
    const std::string commands(bytes.begin(), bytes.end());
    EXPECT_NE(commands.find("ServerCert1Pem"), std::string::npos);
    EXPECT_NE(commands.find("ServerCert3Pem"), std::string::npos);
    EXPECT_EQ(ca->CallFunction(pagefn::TakeCertCommands, reinterpret_cast<INT_PTR>(&buffer)),
              pagekit::certslot::NothingLeft);
}

TEST_F(CertPagesOnDevsim, SwitchingTheUpdateOnEndsTheUtilityAfterTheSave)
{
    using namespace certrenewpage;
    ASSERT_NO_FATAL_FAILURE(start());
    CWnd* view = selectPage(u"CertRenewPage.dll");
    ASSERT_NE(view, nullptr);
    HWND page = view->m_hWnd;
    // devsim's RC-80T: off, no fixed time, 03:30.
    EXPECT_EQ(::IsDlgButtonChecked(page, IDC_AUTO_UPDATE), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(::IsDlgButtonChecked(page, IDC_TIME_SELECT), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(plat::win::windowText(::GetDlgItem(page, IDC_HOUR)), u"3");
    EXPECT_EQ(plat::win::windowText(::GetDlgItem(page, IDC_MINUTE)), u"30");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page, IDC_TIME_SELECT)));
    ASSERT_FALSE(g_presentation->latestFramePicture("cert-renewal-page.png").empty());

    user::click(::GetDlgItem(page, IDC_AUTO_UPDATE));
    user::click(::GetDlgItem(page, IDC_TIME_SELECT));
    ::SendMessageW(::GetDlgItem(page, IDC_HOUR_SPIN), UDM_SETPOS32, 0, 7);
    ::SendMessageW(::GetDlgItem(page, IDC_MINUTE_SPIN), UDM_SETPOS32, 0, 5);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(page, IDC_HOUR)));
    ASSERT_FALSE(g_presentation->latestFramePicture("cert-renewal-page-on.png").empty());
    ASSERT_NE(selectPage(u"IpAddressPage.dll"), nullptr);
    HWND frame = m_frame->m_hWnd;
    const auto boxes = pressBatchSave();
    ASSERT_TRUE(pumpUntil([&] { return !::IsWindow(frame); })) << "the utility ends after the report";
    EXPECT_EQ(m_printer->setting(kValidityKey), std::optional<std::string>("Enable"));
    EXPECT_EQ(m_printer->setting(kTimeSelectKey), std::optional<std::string>("Enable"));
    EXPECT_EQ(m_printer->setting(kTimeKey), std::optional<std::string>("07:05"));
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text.rfind(u"The certificate settings were saved.", 0), 0u) << "MSG 120";
    endUtility();
    // The save left the setting mode, which restarts the printer.
    ASSERT_TRUE(pumpUntil([&] { return m_printer->present(); }));

    // Started again, the update is on: a save of a new time is reported and the utility stays.
    ASSERT_NO_FATAL_FAILURE(start());
    view = selectPage(u"CertRenewPage.dll");
    ASSERT_NE(view, nullptr);
    page = view->m_hWnd;
    EXPECT_EQ(::IsDlgButtonChecked(page, IDC_AUTO_UPDATE), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(plat::win::windowText(::GetDlgItem(page, IDC_HOUR)), u"7");
    EXPECT_EQ(plat::win::windowText(::GetDlgItem(page, IDC_MINUTE)), u"5");
    ::SendMessageW(::GetDlgItem(page, IDC_HOUR_SPIN), UDM_SETPOS32, 0, 23);
    ::SendMessageW(::GetDlgItem(page, IDC_MINUTE_SPIN), UDM_SETPOS32, 0, 59);
    ASSERT_NE(selectPage(u"IpAddressPage.dll"), nullptr);
    frame = m_frame->m_hWnd;
    const auto again = pressBatchSave();
    ASSERT_TRUE(
        pumpUntil([&] { return m_printer->setting(kTimeKey) == std::optional<std::string>("23:59"); }));
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.back().text, u"The settings were saved.");
    plat::win::pumpUntilIdle();
    EXPECT_TRUE(::IsWindow(frame)) << "the utility stays";
}

}   // namespace
