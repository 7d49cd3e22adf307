// The Wi-Fi and Wi-Fi Direct pages in the real utility on the simulated printer, on the offscreen
// presentation: each chosen through the menu tree shows the printer's values, and the main frame
// is pictured with it.
#include "pages/tests/PagesOnDevsim.h"

#include "pages/WifiDirectPage/WiFiDirectView.h"
#include "pages/WifiPage/WiFi12View.h"

namespace {

pagestest::Presentation* g_presentation =
    pagestest::Presentation::add("wifipagesshots", "pages_WifiPagesOnDevsim");

std::string latestFramePicture() { return g_presentation->latestFramePicture(); }

// Dark pixels (text) in the page pane of a picture of the main frame.
int pageTextPixels(const std::string& picture) { return pagestest::darkPixels(picture, 220, 90, 760, 420); }

using pagestest::keepPicture;
using pagestest::listText;
using WifiPagesOnDevsim = pagestest::PagesOnDevsim;

TEST_F(WifiPagesOnDevsim, EachPageShowsThePrinter)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const std::vector<std::u16string> pages = listedPages();
    EXPECT_NE(std::find(pages.begin(), pages.end(), u"Wi-Fi"), pages.end());
    EXPECT_NE(std::find(pages.begin(), pages.end(), u"Wi-Fi Direct"), pages.end());

    CWnd* wifi = selectPage(u"WifiPage.dll");
    ASSERT_NE(wifi, nullptr);
    HWND page = wifi->m_hWnd;
    EXPECT_TRUE(::IsWindowVisible(page));
    auto text = [&page](int id) { return plat::win::windowText(::GetDlgItem(page, id)); };
    // devsim's RC-80T: its module names the second band, its SSID, standard and security type.
    EXPECT_EQ(text(wifipage::IDC_BAND), u"2.4 GHz / 5 GHz (option unit)");
    EXPECT_EQ(text(wifipage::IDC_MODE), u"Infrastructure");
    EXPECT_EQ(text(wifipage::IDC_SSID), u"ShopFloor");
    EXPECT_EQ(text(wifipage::IDC_STANDARD), u"802.11b/g/n");
    EXPECT_EQ(text(wifipage::IDC_SECURITY), u"WPA2-PSK");
    EXPECT_EQ(::IsDlgButtonChecked(page, wifipage::IDC_POWER_SAVE), static_cast<UINT>(BST_UNCHECKED));
    std::string picture = latestFramePicture();
    ASSERT_FALSE(picture.empty());
    keepPicture(picture, "wifi-page.png");
    EXPECT_GT(pageTextPixels(picture), 400) << picture;

    CWnd* direct = selectPage(u"WifiDirectPage.dll");
    ASSERT_NE(direct, nullptr);
    page = direct->m_hWnd;
    EXPECT_TRUE(::IsWindowVisible(page));
    EXPECT_FALSE(::IsWindowVisible(wifi->m_hWnd));
    EXPECT_EQ(::IsDlgButtonChecked(page, wifidirect::IDC_ENABLE), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(::IsDlgButtonChecked(page, wifidirect::IDC_AUTOMATIC), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(text(wifidirect::IDC_SSID), u"2A3B") << "the part after \"DIRECT-QV-\"";
    EXPECT_EQ(text(wifidirect::IDC_ADDRESS), u"192.168.223.1");
    HWND list = ::GetDlgItem(page, wifidirect::IDC_STATUS_LIST);
    ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), wifidirect::kStatusRows);
    const std::u16string rows[wifidirect::kStatusRows][2] = {
        {u"MAC Address", u"00:11:62:2A:3B:4C"},
        {u"Subnet Mask", u"255.255.255.0"},
        {u"Default Gateway", u"192.168.223.1"},
        {u"Device Name", u"RC-80T_2A3B4C"},
        {u"Connection Method", u"Push Button"},
        {u"Connected Devices", u"0"},
        {u"Channel", u"11"},
        {u"Security Level", u"WPA2-PSK"},
    };
    for (int r = 0; r < wifidirect::kStatusRows; ++r) {
        EXPECT_EQ(listText(list, r, 0), rows[r][0]) << "row " << r;
        EXPECT_EQ(listText(list, r, 1), rows[r][1]) << "row " << r;
    }
    picture = latestFramePicture();
    ASSERT_FALSE(picture.empty());
    keepPicture(picture, "wifi-direct-page.png");
    EXPECT_GT(pageTextPixels(picture), 400) << picture;
}

}   // namespace
