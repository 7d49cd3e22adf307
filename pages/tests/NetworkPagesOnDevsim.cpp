// The timeout, Ethernet, automatic-connection, Bonjour, proxy, DNS and SNMP pages in the real
// utility on the simulated printer, on the offscreen presentation: each chosen through the menu tree shows the
// printer's values and is pictured with the main frame; a changed timeout and link mode go out
// with the batch save into the printer's tree, and a new SNMP community reaches the agent.
#include "pages/tests/PagesOnDevsim.h"

#include "pages/AutoConnectPage/AutoConnectionView.h"
#include "pages/BonjourPage/Bonjour12View.h"
#include "pages/DnsPage/DN12SView.h"
#include "pages/EthernetPage/EthernetView.h"
#include "pages/ProxyPage/ProxyInfoView.h"
#include "pages/SnmpPage/SNMP12View.h"
#include "pages/TimeoutPage/TimeoutView.h"

#include "utility/netconfig/NetConfigApi.h"
#include "utility/netconfig/NetConfigInternal.h"

#include <cstdlib>
#include <filesystem>

namespace {

pagestest::Presentation* g_presentation =
    pagestest::Presentation::add("networkpagesshots", "pages_NetworkPagesOnDevsim");

std::string latestFramePicture() { return g_presentation->latestFramePicture(); }

// Dark pixels in the page pane of a picture: the page's texts.
int pagePaneText(const std::string& picture) { return pagestest::darkPixels(picture, 220, 90, 640, 260); }

class NetworkPagesOnDevsim : public pagestest::PagesOnDevsim {
protected:
    void SetUp() override
    {
        PagesOnDevsim::SetUp();
        for (const char* f : {"TimeoutPage.so", "EthernetPage.so", "AutoConnectPage.so", "BonjourPage.so",
                              "ProxyPage.so", "DnsPage.so"})
            ASSERT_TRUE(m_install->copyFromBin(f, 0755));
    }
    // The page chosen, pictured with its texts in the page pane; its window.
    HWND choose(const std::u16string& dll, const char* what, int minimumText = 200)
    {
        CWnd* view = selectPage(dll);
        EXPECT_NE(view, nullptr) << what;
        if (!view) return nullptr;
        EXPECT_TRUE(::IsWindowVisible(view->m_hWnd)) << what;
        const std::string picture = latestFramePicture();
        EXPECT_FALSE(picture.empty()) << what;
        if (const char* keep = std::getenv("POSSUITE_KEEP_SHOTS"); keep && !picture.empty())
            std::filesystem::copy(picture, std::string(keep) + "/" + what + ".png",
                                  std::filesystem::copy_options::overwrite_existing);
        EXPECT_GT(pagePaneText(picture), minimumText) << what << " " << picture;
        return view->m_hWnd;
    }
    static std::u16string text(HWND page, int id) { return plat::win::windowText(::GetDlgItem(page, id)); }
    static bool checked(HWND page, int id) { return ::IsDlgButtonChecked(page, id) == BST_CHECKED; }
};

TEST_F(NetworkPagesOnDevsim, EachPageShowsThePrinterAndTheBatchSaveSendsItsChanges)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const std::vector<std::u16string> pages = listedPages();
    for (const char16_t* name :
         {u"DNS", u"Proxy", u"Bonjour", u"Timeout", u"Ethernet", u"Automatic Connection"})
        EXPECT_NE(std::find(pages.begin(), pages.end(), name), pages.end())
            << plat::toUtf8(name) << " of " << pages.size();

    HWND page = choose(u"TimeoutPage.dll", "timeout");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(checked(page, timeoutpage::IDC_LPR));
    EXPECT_EQ(text(page, timeoutpage::IDC_LPR_EDIT), u"90");
    EXPECT_EQ(text(page, timeoutpage::IDC_CUSTOM_EDIT), u"300");   // the model has "Support/FW12"
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(page, timeoutpage::IDC_CUSTOM)));
    ::SetFocus(::GetDlgItem(page, timeoutpage::IDC_LPR_EDIT));
    plat::ui::user::replaceText(::GetDlgItem(page, timeoutpage::IDC_LPR_EDIT), u"120");
    ::SetFocus(::GetDlgItem(page, timeoutpage::IDC_LPR));

    page = choose(u"EthernetPage.dll", "ethernet");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(checked(page, ethernetpage::IDC_AUTOMATIC));
    EXPECT_EQ(text(page, ethernetpage::IDC_EEE), u"Disable");
    plat::ui::user::click(::GetDlgItem(page, ethernetpage::IDC_MANUAL));
    plat::ui::user::chooseItemText(::GetDlgItem(page, ethernetpage::IDC_LINK_MODE),
                                   u"100Base-Tx Full Duplex");

    page = choose(u"AutoConnectPage.dll", "autoconnect");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(checked(page, autoconnpage::IDC_ENABLE));
    EXPECT_FALSE(checked(page, autoconnpage::IDC_DISABLE));

    page = choose(u"BonjourPage.dll", "bonjour");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(checked(page, bonjourpage::IDC_ENABLE));
    EXPECT_EQ(text(page, bonjourpage::IDC_PRINTER_NAME), u"TALVO RC-80T");
    EXPECT_EQ(text(page, bonjourpage::IDC_LOCATION), u"Counter 1");
    EXPECT_EQ(text(page, bonjourpage::IDC_WIDE_AREA), u"Disable");

    page = choose(u"ProxyPage.dll", "proxy", 80);   // switched off: grey texts
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(checked(page, proxypage::IDC_USE_PROXY));   // no URL: no proxy
    EXPECT_EQ(text(page, proxypage::IDC_PORT), u"8080");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page, proxypage::IDC_SERVICES)));
    const HWND services = ::GetDlgItem(page, proxypage::IDC_SERVICES);
    EXPECT_EQ(::SendMessageW(services, LVM_GETITEMCOUNT, 0, 0), 6);   // all six services are present
    char16_t cell[64] = {};
    LVITEMW it{};
    it.iSubItem = 1;
    it.pszText = cell;
    it.cchTextMax = 64;
    ::SendMessageW(services, LVM_GETITEMTEXTW, 2, reinterpret_cast<LPARAM>(&it));
    EXPECT_EQ(std::u16string(cell), u"Use");   // status notification

    page = choose(u"DnsPage.dll", "dns");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(checked(page, dnspage::IDC_SERVER_MANUAL));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page, dnspage::IDC_SERVER_AUTO)));   // a fixed address
    EXPECT_EQ(text(page, dnspage::IDC_SERVER1), u"192.0.2.53");
    EXPECT_EQ(text(page, dnspage::IDC_DOMAIN), u"shop.example");
    EXPECT_EQ(text(page, dnspage::IDC_HOST), u"RC80T-SIM00001");

    // The batch save sends what the timeout and Ethernet pages stored when they were left.
    const auto boxes = pressBatchSave();
    ASSERT_TRUE(pumpUntil([&] { return m_printer->setting("Setting/LprCfg/Timeout") == "120"; }));
    EXPECT_EQ(m_printer->setting("Setting/EthCfg/PhyLayer_Select"),
              std::optional<std::string>("100Base-Tx Full Duplex"));
    EXPECT_EQ(m_printer->setting("Setting/Port9100Cfg/Timeout"), std::optional<std::string>("90"));
    EXPECT_EQ(m_printer->setting("Setting/PrinterDataSharing/Activation/Auto"),
              std::optional<std::string>("Enable"));
    EXPECT_EQ(m_printer->setting("Setting/BonjourCfg/PrinterName"),
              std::optional<std::string>("TALVO RC-80T"));
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, u"The settings were saved.");
}

}   // namespace

namespace {

// The SNMP page on a printer whose agent also answers the self-test SNMP set (port 161).
class SnmpOnDevsim : public NetworkPagesOnDevsim {
protected:
    static constexpr std::uint32_t kEnterprise = 1234;
    void SetUp() override
    {
        NetworkPagesOnDevsim::SetUp();
        ASSERT_TRUE(m_install->copyFromBin("SnmpPage.so", 0755));
        m_link.reset();
        m_agent.reset();
        devsim::NetSettings net;
        net.serialNumber = m_printer->model().serialNumber;
        net.enterpriseNumber = kEnterprise;
        devsim::NetAgent::Options o;
        o.snmp = true;
        std::string error;
        for (int i = 0; i < 5 && !m_agent; ++i) {
            o.address = freshLoopback(i + 5);
            m_agent = devsim::NetAgent::start(net, o, &error);
        }
        if (!m_agent) GTEST_SKIP() << "port 161 cannot be bound here: " << error;
        m_agentAddress = o.address;
        m_link.emplace(*m_printer, *m_agent);
        m_settingFile = m_install->program() + "/SNMP-SETTING.INI";
    }
    // The self-test set with this community; whether the agent accepted it.
    bool selfTest(const std::string& community)
    {
        const std::string ini = "[NetworkConfig]\nSnmpCommunity=" + community +
            "\nEnterpriseNumber=" + std::to_string(kEnterprise) + "\n";
        if (!plat::writeFileAtomic(m_settingFile, ini)) return false;
        ncf::setSettingFile(m_settingFile);
        const std::size_t before = m_agent->acceptedSnmpSets();
        NCFSetMaxRetry(1);
        // A refused set is never answered: wait two seconds of the test clock, not the default.
        NCFSetMaxTimeout(2);
        NCFSelfTest(agentAddress(), 5);
        NCFSetMaxTimeout(0);
        return m_agent->acceptedSnmpSets() == before + 1;
    }
    std::string m_settingFile;
};

TEST_F(SnmpOnDevsim, ANewCommunityReachesTheAgentAndSnmpOffIsNotAnswered)
{
    ASSERT_NO_FATAL_FAILURE(start());
    HWND page = choose(u"SnmpPage.dll", "snmp");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(checked(page, snmppage::IDC_V2));
    EXPECT_FALSE(checked(page, snmppage::IDC_V1));
    EXPECT_EQ(text(page, snmppage::IDC_RW), u"qorte");   // sealed by the printer, opened by the page
    EXPECT_EQ(text(page, snmppage::IDC_USER), u"operator");
    ::SetFocus(::GetDlgItem(page, snmppage::IDC_RW));
    plat::ui::user::replaceText(::GetDlgItem(page, snmppage::IDC_RW), u"shop-rw");
    ASSERT_NE(selectPage(u"TimeoutPage.dll"), nullptr);   // leaving stores the page

    auto boxes = pressBatchSave();
    ASSERT_TRUE(pumpUntil([&] {
        return m_printer->setting("Setting/SnmpCfg/CommunityName/ReadWrite") ==
            std::optional<std::string>("shop-rw");
    }));
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, u"The settings were saved.");

    ASSERT_EQ(NCFStartup(), 0);
    EXPECT_TRUE(selfTest("shop-rw"));
    EXPECT_FALSE(selfTest("qorte"));

    // SNMP v2 off (v1 is off already): no set is answered.
    page = choose(u"SnmpPage.dll", "snmp-off");
    ASSERT_NE(page, nullptr);
    plat::ui::user::click(::GetDlgItem(page, snmppage::IDC_V2));
    ASSERT_NE(selectPage(u"TimeoutPage.dll"), nullptr);
    boxes = pressBatchSave();
    ASSERT_TRUE(pumpUntil([&] {
        return m_printer->setting("Setting/SnmpCfg/SnmpV2_Select") == std::optional<std::string>("Disable");
    }));
    EXPECT_FALSE(selfTest("shop-rw"));
    EXPECT_FALSE(selfTest("qorte"));
    NCFCleanup();
}

}   // namespace
