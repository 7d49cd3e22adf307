// The IPv4 address page in the real utility on the simulated printer, on the offscreen
// presentation: chosen through the menu tree it shows the printer's values; a new mask and
// gateway, stored with the question of a network port, go out with the batch save and reach both
// the printer's settings tree and what its UDP agent answers.
#include "pages/tests/PagesOnDevsim.h"

#include "pages/IpAddressPage/IpAddressTemplate.h"

#include "utility/netconfig/NetConfigApi.h"

#include "platform/gdi/Image.h"

using namespace ipaddrpage;

namespace {

pagestest::Presentation* g_presentation =
    pagestest::Presentation::add("ipaddresspageshots", "pages_IpAddressPageOnDevsim");

std::string latestFramePicture() { return g_presentation->latestFramePicture(); }

using IpAddressPageOnDevsim = pagestest::PagesOnDevsim;

TEST_F(IpAddressPageOnDevsim, ShowsThePrinterAndWritesANewMaskAndGateway)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const std::vector<std::u16string> pages = listedPages();
    ASSERT_FALSE(pages.empty());
    EXPECT_NE(std::find(pages.begin(), pages.end(), u"IP Address"), pages.end());

    CWnd* view = selectPage(u"IpAddressPage.dll");
    ASSERT_NE(view, nullptr);
    const HWND page = view->m_hWnd;
    EXPECT_TRUE(::IsWindowVisible(page));
    auto text = [&](int id) { return plat::win::windowText(::GetDlgItem(page, id)); };
    // The printer's values: a fixed address (the agent's, as the tree holds it), mask and gateway.
    EXPECT_EQ(::IsDlgButtonChecked(page, IDC_MANUAL), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(text(IDC_ADDRESS), plat::toUtf16(m_agentAddress));
    EXPECT_EQ(text(IDC_MASK), u"255.255.255.0");
    EXPECT_EQ(text(IDC_GATEWAY), u"0.0.0.0");
    EXPECT_EQ(::IsDlgButtonChecked(page, IDC_PRINT), static_cast<UINT>(BST_CHECKED));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(page, IDC_MASK)));

    // The picture of the main frame with the page.
    const std::string picture = latestFramePicture();
    ASSERT_FALSE(picture.empty());
    auto pic = plat::gdi::loadPng(picture);
    ASSERT_TRUE(pic);
    // The page pane shows the page: the Manual button's label and the address fields' digits.
    int dark = 0;
    for (int y = 90; y < 260 && y < pic->height; ++y)
        for (int x = 220; x < 640 && x < pic->width; ++x)
            if ((pic->pixel(x, y) & 0xFF) < 0x80) ++dark;
    EXPECT_GT(dark, 400);

    // A new mask and gateway, stored when the page is left: the question of a network port,
    // answered Yes, and the host marked with the network flag.
    ::SetWindowTextW(::GetDlgItem(page, IDC_MASK), u"255.255.0.0");
    ::SetWindowTextW(::GetDlgItem(page, IDC_GATEWAY), u"127.0.0.254");
    std::vector<std::u16string> asked;
    plat::ui::answerMessageBoxesBy([&](const plat::ui::MessageBoxRecord& box) {
        asked.push_back(box.text);
        return IDYES;
    });
    CMenuItem* item = m_frame->MenuTree()->ShownItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->ChangeMenuState(pagestate::Leave), 0);
    plat::ui::answerMessageBoxesByDefault();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0],
              u"Changing these settings can end the connection to the printer over the network.\r\n"
              u"Do you want to continue?\r\n");
    EXPECT_EQ(m_band->m_anModified[1], 1u);
    EXPECT_EQ(m_printer->setting("Setting/TcpIpCfg/IpV4/Sm"), std::optional<std::string>("255.255.255.0"));

    // The batch save sends them: the tree holds them, and the agent answers them.
    const auto boxes = pressBatchSave();
    ASSERT_TRUE(pumpUntil([&] { return m_printer->setting("Setting/TcpIpCfg/IpV4/Sm") == "255.255.0.0"; }));
    EXPECT_EQ(m_printer->setting("Setting/TcpIpCfg/IpV4/Gw"), std::optional<std::string>("127.0.0.254"));
    EXPECT_EQ(m_printer->setting("Setting/TcpIpCfg/IpV4/Ip"), std::optional<std::string>(m_agentAddress));
    EXPECT_EQ(m_printer->setting("Setting/TcpIpCfg/IpV4/Acquiring_Select"),
              std::optional<std::string>("Manual"));
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, u"The settings were saved.");

    ASSERT_EQ(NCFStartup(), 0);
    NCFIpSettings ip{};
    ASSERT_EQ(NCFGetSettingsByIP(agentAddress(), &ip, nullptr), 0);
    EXPECT_EQ(ip.addressMethod, 0x8000);
    EXPECT_EQ(plat::net::formatIPv4(ip.address), m_agentAddress);
    EXPECT_EQ(plat::net::formatIPv4(ip.mask), "255.255.0.0");
    EXPECT_EQ(plat::net::formatIPv4(ip.gateway), "127.0.0.254");
    NCFCleanup();
}

}   // namespace
