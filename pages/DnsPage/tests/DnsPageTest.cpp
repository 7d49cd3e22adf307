// The DNS page against a host double: servers, host and domain names as the printer's data gives
// them, what each build step writes, and the edge cases of addresses and names.
#include "pages/DnsPage/DN12SView.h"

#include "pages/common/testing/PageHost.h"

using namespace dnspage;

namespace {

namespace user = plat::ui::user;

const std::string kServer = "Setting/TcpIpCfg/Dns/IpV4/ServerAddr_";

class DnsPage : public pagehost::PageTest<CDNS12ViewCtrl, CDN12SView> {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        held() = {
            {"Setting/TcpIpCfg/IpV4/Acquiring_Select", "Auto"},
            {kServerAutoKey, "Disable"},
            {"Setting/TcpIpCfg/Dns/IpV4/ServerAddrIndex_IntSpec", "1,3"},
            {kServer + "1", "192.0.2.53"},
            {kServer + "2", "255.255.255.255"},
            {kServer + "3", "192.0.2.54"},
            {"Setting/TcpIpCfg/Dns/Name/HostAcquiring_Select", "Auto"},
            {"Setting/TcpIpCfg/Dns/Name/Host", "rc80t"},
            {"Setting/TcpIpCfg/Dns/Name/DomainAcquiring_Select", "Manual"},
            {"Setting/TcpIpCfg/Dns/Name/Domain", "shop.example"},
            {"Setting/TcpIpCfg/Dns/Ddns_Select", "Disable"},
            {"Setting/NwDevInfo/PasswordAuth", "Disable"},
        };
    }
};

TEST_F(DnsPage, TwoServersShownTheThirdWrittenBackAndTheBroadcastBecomesNone)
{
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(checked(IDC_SERVER_MANUAL));
    EXPECT_TRUE(enabled(IDC_SERVER_AUTO));
    EXPECT_EQ(text(IDC_SERVER1), u"192.0.2.53");
    EXPECT_TRUE(m_view->m_servers[1].IsBlank());   // 255.255.255.255 shows blank
    EXPECT_EQ(text(IDC_HOST), u"rc80t");
    EXPECT_EQ(text(IDC_DOMAIN), u"shop.example");
    EXPECT_EQ(m_view->Current().serverAddresses[1], "0.0.0.0");   // on activation
    ASSERT_EQ(store(), 1);
    auto r = built();
    EXPECT_EQ(r[kServer + "1"], "192.0.2.53");
    EXPECT_EQ(r[kServer + "2"], "0.0.0.0");
    EXPECT_EQ(r[kServer + "3"], "192.0.2.54");
    EXPECT_EQ(r["Setting/TcpIpCfg/Dns/Name/Domain"], "shop.example");
    EXPECT_EQ(r.count("Setting/TcpIpCfg/Dns/Name/Host"), 0u);   // never written
}

TEST_F(DnsPage, AutomaticServersAndDomainWriteOnlyTheirChoice)
{
    ASSERT_NO_FATAL_FAILURE(start());
    user::click(item(IDC_SERVER_AUTO));
    EXPECT_FALSE(enabled(IDC_SERVER1));
    m_view->m_servers[0].SetWindowText(u"127.0.0.1");   // not in use: neither invalid nor a change
    user::click(item(IDC_DOMAIN_AUTO));
    EXPECT_TRUE(m_view->IsValid());
    ASSERT_EQ(store(), 1);
    auto r = built();
    EXPECT_EQ(r[kServerAutoKey], "Enable");
    EXPECT_EQ(r["Setting/TcpIpCfg/Dns/Name/DomainAcquiring_Select"], "Auto");
    for (const auto& [k, v] : r) {
        EXPECT_EQ(k.find("ServerAddr_"), std::string::npos) << k;
        EXPECT_NE(k, "Setting/TcpIpCfg/Dns/Name/Domain");
    }
    m_view->CommitSettings();
    m_view->m_servers[0].SetWindowText(u"192.0.2.99");
    m_view->CollectSettings();
    EXPECT_EQ(m_view->IsModified(), 0);
}

TEST_F(DnsPage, ValidityOfServersAndDomainNames)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const std::u16string label64(64, u'a');
    const struct {
        const char16_t* server;
        std::u16string domain;
        bool valid;
    } rows[] = {
        /* 0 */ {u"192.0.2.1", u"a", true},
        /* 1 */ {u"127.0.0.1", u"a", false},
        /* 2 */ {u"255.255.255.255", u"a", false},
        /* 3 */ {u"0.0.0.0", u".a", false},
        /* 4 */ {u"0.0.0.0", u"1a", false},
        /* 5 */ {u"0.0.0.0", u"a.", false},
        /* 6 */ {u"0.0.0.0", u"a..b", false},
        /* 7 */ {u"0.0.0.0", label64 + u".b", false},
        /* 8 */ {u"0.0.0.0", u"shop.example", true},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        m_view->m_servers[0].SetWindowText(rows[i].server);
        ::SetWindowTextW(item(IDC_DOMAIN), rows[i].domain.c_str());
        EXPECT_EQ(m_view->IsValid(), rows[i].valid) << "row " << i;
    }
}

TEST_F(DnsPage, AFixedPrinterAddressForcesManualServers)
{
    held()["Setting/TcpIpCfg/IpV4/Acquiring_Select"] = "Manual";
    held()[kServerAutoKey] = "Enable";
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_FALSE(enabled(IDC_SERVER_AUTO));
    EXPECT_TRUE(checked(IDC_SERVER_MANUAL));
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListCheck, 0), pageresult::Done);
    held().erase(kServerAutoKey);
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListCheck, 0), pageresult::NotListed);
    m_host.commandLine.mode = runmode::Reserved4;
    EXPECT_EQ(m_ctrl->CallFunction(pagefn::ListCheck, 0), pageresult::Done);
}

TEST_F(DnsPage, ShortIndexTextsAndUnknownValuesGiveNothingToWrite)
{
    held()["Setting/TcpIpCfg/Dns/IpV4/ServerAddrIndex_IntSpec"] = "3";
    held()["Setting/TcpIpCfg/Dns/Ddns_Select"] = "Sometimes";
    held()["Setting/TcpIpCfg/Dns/Name/HostAcquiring_Select"] = "auto";
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(m_view->Current().serverAddresses.empty());
    EXPECT_FALSE(checked(IDC_HOST_AUTO));
    EXPECT_FALSE(checked(IDC_HOST_MANUAL));
    ASSERT_EQ(store(), 1);
    auto r = built();
    EXPECT_EQ(r.count("Setting/TcpIpCfg/Dns/Ddns_Select"), 0u);
    EXPECT_EQ(r.count("Setting/TcpIpCfg/Dns/Name/HostAcquiring_Select"), 0u);
    for (const auto& [k, v] : r) EXPECT_EQ(k.find("ServerAddr_"), std::string::npos) << k;
}

}   // namespace
