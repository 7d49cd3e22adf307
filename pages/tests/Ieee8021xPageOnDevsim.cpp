// The IEEE 802.1X page in the real utility on the simulated printer, on the offscreen
// presentation: chosen through the menu tree it shows the printer's values (the sealed user ID
// opened) and its certificate fragment, as its picture shows; PEAP-MSCHAPv2 with a user ID, a
// password and an anonymous name goes out with the batch save into the printer's tree, the
// sealed ones opened there, and none of them is in a trace of the save or in devsim's log.
#include "pages/tests/PagesOnDevsim.h"

#include "pages/Ieee8021xPage/Ieee8021xTemplates.h"
#include "pagekit/CertFragment.h"

namespace {

using namespace ieee8021xpage;
namespace user = plat::ui::user;
namespace find = plat::ui::find;
using pagestest::chosenText;
using pagestest::listText;

pagestest::Presentation* g_presentation =
    pagestest::Presentation::add("ieee8021xpageshots", "pages_Ieee8021xPageOnDevsim");

const std::string P = "Setting/IEEE802dot1XCfg/";

// The certificate fragment's list: a child dialog of the page holds it.
HWND fragmentListOf(HWND page)
{
    for (HWND c = ::GetWindow(page, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        if (HWND list = ::GetDlgItem(c, certui::IDC_FRAGMENT_LIST)) return list;
    return nullptr;
}

class Ieee8021xPageOnDevsim : public pagestest::PagesOnDevsim {
protected:
    void SetUp() override
    {
        PagesOnDevsim::SetUp();
        ASSERT_TRUE(m_install->copyFromBin("Ieee8021xPage.so", 0755));
    }
};

TEST_F(Ieee8021xPageOnDevsim, ShowsThePrinterWithTheOpenedUserId)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const std::vector<std::u16string> pages = listedPages();
    ASSERT_NE(std::find(pages.begin(), pages.end(), u"IEEE 802.1X"), pages.end());
    CWnd* view = selectPage(u"Ieee8021xPage.dll");
    ASSERT_NE(view, nullptr);
    HWND page = view->m_hWnd;
    EXPECT_TRUE(::IsWindowVisible(page));
    // devsim's RC-80T: wired 802.1X off with EAP-TLS, its sealed user ID, validation on, "High".
    EXPECT_EQ(chosenText(::GetDlgItem(page, IDC_WIRED)), u"Disable");
    EXPECT_EQ(chosenText(::GetDlgItem(page, IDC_METHOD)), u"EAP-TLS");
    EXPECT_EQ(plat::win::windowText(::GetDlgItem(page, IDC_USER_ID)), u"rc80t-till");
    EXPECT_EQ(plat::win::windowText(::GetDlgItem(page, IDC_PASSWORD)), u"");
    EXPECT_EQ(plat::win::windowText(::GetDlgItem(page, IDC_ANONYMOUS)), u"");
    EXPECT_EQ(chosenText(::GetDlgItem(page, IDC_VALIDATION)), u"Enable");
    EXPECT_EQ(plat::win::windowText(::GetDlgItem(page, IDC_SERVER_ID)), u"");
    EXPECT_EQ(chosenText(::GetDlgItem(page, IDC_STRENGTH)), u"High");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page, IDC_USER_ID))) << "wired off, Wi-Fi on WPA2-PSK";
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(page, IDC_WIRED)));
    HWND fragmentList = fragmentListOf(page);
    ASSERT_NE(fragmentList, nullptr);
    EXPECT_EQ(listText(fragmentList, 0, 0), u"Certificate");
    EXPECT_EQ(listText(fragmentList, 0, 1), u"No Certificate");
    EXPECT_EQ(listText(fragmentList, 2, 0), u"CA Certificate 2");

    // Wired 802.1X on opens the EAP fields; EAP-TLS keeps the password closed.
    user::chooseItemText(::GetDlgItem(page, IDC_WIRED), u"Enable");
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(page, IDC_USER_ID)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page, IDC_PASSWORD)));
    plat::win::pumpUntilIdle();
    const std::string frame = g_presentation->latestFramePicture("ieee8021x-page.png");
    ASSERT_FALSE(frame.empty());
    EXPECT_GT(pagestest::darkPixels(frame, 220, 90, 900, 600), 600) << frame;
}

TEST_F(Ieee8021xPageOnDevsim, PeapMschapV2ReachesThePrinterAndNoTraceHoldsItsSecrets)
{
    ASSERT_NO_FATAL_FAILURE(start());
    CWnd* view = selectPage(u"Ieee8021xPage.dll");
    ASSERT_NE(view, nullptr);
    HWND page = view->m_hWnd;
    user::chooseItemText(::GetDlgItem(page, IDC_WIRED), u"Enable");
    user::chooseItemText(::GetDlgItem(page, IDC_METHOD), u"PEAP-MSCHAPv2");
    ASSERT_TRUE(::IsWindowEnabled(::GetDlgItem(page, IDC_PASSWORD)));
    user::replaceText(::GetDlgItem(page, IDC_USER_ID), u"till-802-user");
    user::typeText(::GetDlgItem(page, IDC_PASSWORD), u"eap-secret-42");
    user::typeText(::GetDlgItem(page, IDC_ANONYMOUS), u"outer-id-7");
    user::typeText(::GetDlgItem(page, IDC_SERVER_ID), u"radius.rc80t.test");
    ASSERT_NE(selectPage(u"IpAddressPage.dll"), nullptr);   // leaving stores the page

    pagestest::TraceCapture traced;
    const auto boxes = pressBatchSave();
    ASSERT_TRUE(pumpUntil([&] {
        return m_printer->setting(P + "Eap/ClientAuth/Password") ==
            std::optional<std::string>("eap-secret-42");
    }));
    traced.stop();
    // devsim keeps the sealed keys opened: its tree holds what was typed.
    const std::pair<std::string, std::string> rows[] = {
        {P + "IEEE802dot1X_WiredLan_Select", "Enable"},
        {P + "EapType_Select", "PEAP-MSCHAPv2"},
        {P + "Eap/ClientAuth/UserId", "till-802-user"},
        {P + "Eap/ClientAuth/Password", "eap-secret-42"},
        {P + "Eap/ClientAuth/AnonymousName", "outer-id-7"},
        {P + "Eap/ServerAuth/CertificateValidation_Select", "Enable"},
        {P + "Eap/ServerAuth/ServerId", "radius.rc80t.test"},
        {P + "Eap/EncryptionStrength_Select", "High"},
    };
    for (const auto& [key, value] : rows)
        EXPECT_EQ(m_printer->setting(key), std::optional<std::string>(value)) << key;
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, u"The settings were saved.");

    expectNoSecretIn(traced, {"till-802-user", "eap-secret-42", "outer-id-7", "radius.rc80t.test"});

    // Shown again after the save: the values the printer now holds, the sealed ones opened.
    view = selectPage(u"Ieee8021xPage.dll");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(plat::win::windowText(::GetDlgItem(view->m_hWnd, IDC_USER_ID)), u"till-802-user");
    EXPECT_EQ(chosenText(::GetDlgItem(view->m_hWnd, IDC_METHOD)), u"PEAP-MSCHAPv2");
}

}   // namespace
