#include "NcfTestSupport.h"

#include "platform/base/Path.h"
#include "platform/crypto/Crypto.h"

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>

namespace {

using namespace ncftest;
using devsim::NetAgent;
using devsim::NetSettings;

NetSettings wirelessPrinter()
{
    NetSettings s;
    s.extended = true;
    s.extendedBytes[1] = 2;
    s.capabilities = 4;
    s.authKind = 1;
    s.password = "abc";
    s.address = ipv4("192.168.10.20");
    s.mask = ipv4("255.255.255.0");
    s.gateway = ipv4("192.168.10.1");
    s.wirelessSetting = 6;
    std::memcpy(s.ssid.data(), "shop-floor", 10);
    s.security = 4;
    s.securityKind = 1;
    s.keyIndex = 2;
    return s;
}

// One simulated printer on a loopback address of its own, the API in its start-up state, and a
// clock on which the API's pauses pass at once.
class Api : public ::testing::Test {
protected:
    void TearDown() override
    {
        m_agent.reset();
        m_iniFolder.reset();
    }

    void startPrinter(const NetSettings& s, bool snmp = false)
    {
        NetAgent::Options o;
        o.snmp = snmp;
        std::string error;
        for (int i = 0; i < 5 && !m_agent; ++i) {
            o.address = freshLoopback();
            m_agent = NetAgent::start(s, o, &error);
        }
        ASSERT_TRUE(m_agent) << error;
        m_address = ipv4(o.address);
    }
    void settingFile(const std::string& body)
    {
        m_iniFolder.emplace("ncf-ini");
        std::string path = m_iniFolder->at("SETTING.INI");
        ASSERT_TRUE(plat::writeFileAtomic(path, body, 0600));
        ncf::setSettingFile(path);
    }

    FreshSessions m_sessions;
    SleepSkippingClock m_clock;
    std::unique_ptr<NetAgent> m_agent;
    std::uint32_t m_address = 0;
    std::optional<TempFolder> m_iniFolder;
};

TEST_F(Api, VersionAndTheTwoLimits)
{
    EXPECT_EQ(NCFStartup(), 0);
    EXPECT_EQ(NCFGetVersion(), 0x0310);
    struct Row {
        std::int32_t set, timeout, retry;
    };
    const Row rows[] = {{/* 0 */ 0, 6, 2}, {/* 1 */ 9, 9, 9}, {/* 2 */ 1, 1, 1}};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(NCFSetMaxTimeout(rows[i].set), rows[i].timeout) << "row " << i;
        EXPECT_EQ(NCFGetMaxTimeout(), rows[i].timeout) << "row " << i;
        EXPECT_EQ(NCFSetMaxRetry(rows[i].set), rows[i].retry) << "row " << i;
        EXPECT_EQ(NCFGetMaxRetry(), rows[i].retry) << "row " << i;
    }
    EXPECT_EQ(NCFCleanup(), 0);
}

TEST_F(Api, InterfaceInfoAndReadingSettings)
{
    startPrinter(wirelessPrinter());
    NCFNicInfo nic{};
    ASSERT_EQ(NCFGetNICInfo(m_address, &nic), 0);
    EXPECT_EQ(0, std::memcmp(nic.mac, NetSettings{}.mac.data(), 6));
    EXPECT_EQ(nic.address, m_address);
    EXPECT_EQ(nic.hardwareVersion, 0x2001);
    EXPECT_EQ(nic.softwareVersion, 0x0102);
    EXPECT_EQ(nic.wireless, 1u);

    NCFIpSettings ip{};
    NCFWirelessSettings w{};
    ASSERT_EQ(NCFGetSettingsByIP(m_address, &ip, &w), 0);
    EXPECT_EQ(ip.addressMethod, 0x8000);
    EXPECT_EQ(ip.address, ipv4("192.168.10.20"));
    EXPECT_EQ(ip.mask, ipv4("255.255.255.0"));
    EXPECT_EQ(ip.gateway, ipv4("192.168.10.1"));
    EXPECT_STREQ(ip.serialNumber, "SIM00001");
    EXPECT_EQ(ip.newerHardware, 1u);
    EXPECT_EQ(w.setting, 6);
    EXPECT_EQ(0, std::memcmp(w.ssid, "shop-floor", 11));
    EXPECT_EQ(w.security, 4);
    EXPECT_EQ(w.securityKind, 1);
    EXPECT_EQ(w.keyIndex, 3);   // read as the printer's index plus one
    EXPECT_EQ(w.keyLength, 5);

    // Both records absent: nothing goes out.
    std::size_t before = m_agent->receivedCount();
    EXPECT_EQ(NCFGetSettingsByIP(m_address, nullptr, nullptr), -1);
    EXPECT_EQ(m_agent->receivedCount(), before);
}

TEST_F(Api, PlainInterfaceLeavesWirelessZeroAndMethodZeroReadsAsFixed)
{
    NetSettings s;
    s.interfaceName = "YQ-B2 Ethernet";   // no serial number for this one
    s.hardware[0] = 0x10;
    s.addressMethod = 0;
    s.address = ipv4("10.1.2.3");
    s.mask = ipv4("255.0.0.0");
    startPrinter(s);
    NCFIpSettings ip{};
    NCFWirelessSettings w;
    std::memset(&w, 0xAA, sizeof w);
    ASSERT_EQ(NCFGetSettingsByIP(m_address, &ip, &w), 0);
    EXPECT_EQ(ip.addressMethod, 0x8000);
    EXPECT_EQ(ip.serialNumber[0], 0);
    EXPECT_EQ(ip.newerHardware, 0u);
    NCFWirelessSettings zero{};
    EXPECT_EQ(0, std::memcmp(&w, &zero, sizeof w));
    EXPECT_EQ(m_agent->count("serial"), 0u);
    EXPECT_EQ(m_agent->count("wireless"), 0u);
}

TEST_F(Api, WritingSettingsChangesThePrinterAndDrivesTheProgress)
{
    startPrinter(wirelessPrinter());
    std::vector<int> positions;
    ncf::NcfSetProgressControl([&](int p) { positions.push_back(p); });

    NCFIpSettings ip{};
    ip.addressMethod = 4;
    ip.address = ipv4("192.168.10.77");
    ip.mask = ipv4("255.255.0.0");
    ip.gateway = ipv4("192.168.10.254");
    NCFWirelessSettings w{};
    w.setting = 11;
    std::memcpy(w.ssid, "back-office", 11);
    w.security = 5;
    w.securityKind = 2;
    w.keyIndex = 1;
    w.keyLength = 13;
    w.keys[1].present = 1;
    std::memcpy(w.keys[1].key, "0123456789abc", 13);
    ASSERT_EQ(NCFSetSettingsByIP(m_address, &ip, &w, "abc"), 0);

    NetSettings now = m_agent->settings();
    EXPECT_EQ(now.addressMethod, 4);
    EXPECT_EQ(now.address, ipv4("192.168.10.77"));
    EXPECT_EQ(now.mask, ipv4("255.255.0.0"));
    EXPECT_EQ(now.gateway, ipv4("192.168.10.254"));
    EXPECT_EQ(now.security, 5);
    EXPECT_EQ(now.securityKind, 2);
    EXPECT_EQ(now.keyIndex, 1);
    EXPECT_EQ(now.wepSlots, 0x02);
    EXPECT_EQ(now.wepLength, 13);
    EXPECT_EQ(0, std::memcmp(now.wepKeys[1].data(), "0123456789abc", 13));
    EXPECT_EQ(m_agent->count("apply"), 1u);
    EXPECT_FALSE(m_agent->sessionOpen());
    EXPECT_EQ(positions, (std::vector<int>{110, 111, 112, 113, 114, 115, 116, 117, 118, 119}));
    ncf::NcfSetProgressControl(nullptr);

    // The hashed authenticator went out: 57 bytes, MD5 of the password and the printer's MAC.
    auto digest = plat::crypto::md5("abc00:11:22:33:44:55");
    bool seen = false;
    for (const Bytes& d : m_agent->received())
        if (d.size() == 57 && d[20] == 0xF0)
            seen = std::string(d.begin() + 25, d.end()) == plat::crypto::toHex(*digest);
    EXPECT_TRUE(seen);
}

TEST_F(Api, ValidationRefusesBeforeAnythingIsSent)
{
    startPrinter(wirelessPrinter());
    NCFWirelessSettings keyless{};
    keyless.setting = 1;
    NCFWirelessSettings readBack{};   // a read gives index + 1: 4 does not go back
    readBack.setting = 1;
    readBack.keyIndex = 4;
    readBack.keys[0].present = 1;
    struct Row {
        const char* address;
        const char* mask;
        const NCFWirelessSettings* w;
        const char* password;
        int expect;
    };
    const Row rows[] = {
        /* 0 */ {"127.0.0.1", "255.255.255.0", nullptr, "abc", -1},
        /* 1 */ {"255.255.255.255", "255.255.255.0", nullptr, "abc", -1},
        /* 2 */ {"192.168.10.30", "0.255.255.255", nullptr, "abc", -1},
        /* 3 */ {"192.168.10.30", "255.255.255.0", nullptr, "abcdefghijklmnopq", -8},
        /* 4 */ {"192.168.10.30", "255.255.255.0", &keyless, "abc", -1},
        /* 5 */ {"192.168.10.30", "255.255.255.0", &readBack, "abc", -1},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        NCFIpSettings ip{};
        ip.address = ipv4(rows[i].address);
        ip.mask = ipv4(rows[i].mask);
        EXPECT_EQ(NCFSetSettingsByIP(m_address, &ip, rows[i].w, rows[i].password), rows[i].expect)
            << "row " << i;
    }
    EXPECT_EQ(m_agent->receivedCount(), 0u);

    NCFIpSettings ok{};
    ok.address = ipv4("10.0.0.9");
    ok.mask = ipv4("255.0.0.0");
    EXPECT_EQ(NCFSetSettingsByIP(m_address, &ok, nullptr, "abc"), 0);
    EXPECT_EQ(m_agent->settings().mask, ipv4("255.0.0.0"));
}

TEST_F(Api, WriteSequenceResults)
{
    struct Row {
        const char* what;
        std::uint8_t authKind;
        const char* password;
        const char* request;
        int forcedStatus;
        std::size_t forcedLength;
        int expect;
    };
    const Row rows[] = {
        /* 0 */ {"wrong password, mode A", 1, "abd", nullptr, -1, 0, -8},
        /* 1 */ {"wrong password, mode B", 2, "abd", nullptr, -1, 0, -12},
        /* 2 */ {"wrong password, plain printer", 0, "abd", nullptr, -1, 0, -8},
        /* 3 */ {"authenticate answers another status", 1, "abc", "auth", 0x3000, 0, -7},
        /* 4 */ {"close and apply refused", 1, "abc", "apply", 0x1000, 0, -7},
        /* 5 */ {"short MAC answer", 1, "abc", "mac", -1, 24, -6},
        /* 6 */ {"short authenticate answer", 1, "abc", "auth", -1, 24, -6},
        /* 7 */ {"short IP write answer", 1, "abc", "ipwrite", -1, 36, -6},
        /* 8 */ {"right password", 2, "abc", nullptr, -1, 0, 0},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        m_sessions.next();
        m_agent.reset();
        NetSettings s = wirelessPrinter();
        s.authKind = rows[i].authKind;
        startPrinter(s);
        if (rows[i].request && rows[i].forcedStatus >= 0)
            m_agent->forceStatus(rows[i].request, static_cast<std::uint16_t>(rows[i].forcedStatus));
        if (rows[i].request && rows[i].forcedLength)
            m_agent->forceLength(rows[i].request, rows[i].forcedLength);
        NCFIpSettings ip{};
        ip.address = ipv4("192.168.10.40");
        ip.mask = ipv4("255.255.255.0");
        EXPECT_EQ(NCFSetSettingsByIP(m_address, &ip, nullptr, rows[i].password), rows[i].expect)
            << "row " << i << ": " << rows[i].what;
    }
    // The last probe answered kind 2: a long password is now refused in mode B.
    NCFIpSettings ip{};
    ip.address = ipv4("192.168.10.41");
    ip.mask = ipv4("255.255.255.0");
    EXPECT_EQ(NCFSetSettingsByIP(m_address, &ip, nullptr, "abcdefghijklmnopq"), -12);
}

TEST_F(Api, AdministratorLocationAndDns)
{
    NetSettings s = wirelessPrinter();
    s.admin = "old admin";
    s.location = "old place";
    startPrinter(s);
    char text[256];
    ASSERT_EQ(NCFGetAdmin(m_address, text), 0);
    EXPECT_STREQ(text, "old admin");
    ASSERT_EQ(NCFSetAdmin(m_address, "Ann", "abc"), 0);
    ASSERT_EQ(NCFSetLocation(m_address, "Till 3", "abc"), 0);
    ASSERT_EQ(NCFGetLocation(m_address, text), 0);
    EXPECT_STREQ(text, "Till 3");
    ASSERT_EQ(NCFSetAdminLocation(m_address, "Bob", "Till 4", "abc"), 0);
    EXPECT_EQ(m_agent->settings().admin, "Bob");
    EXPECT_EQ(m_agent->settings().location, "Till 4");
    EXPECT_EQ(NCFSetAdmin(m_address, std::string(256, 'x').c_str(), "abc"), -1);
    EXPECT_EQ(NCFGetAdmin(m_address, nullptr), -1);

    NCFDnsSettings dns{};
    dns.nameOptions[0] = 1;
    std::strcpy(dns.name1, "till3");
    std::strcpy(dns.name2, "shop.example");
    dns.serverOptions[1] = 2;
    dns.serverCount = 2;
    dns.servers[0] = ipv4("10.0.0.53");
    dns.servers[1] = ipv4("10.0.1.53");
    ASSERT_EQ(NCFSetDNS(m_address, &dns, "abc"), 0);
    NCFDnsSettings back;
    ASSERT_EQ(NCFGetDNS(m_address, &back), 0);
    EXPECT_EQ(0, std::memcmp(&back, &dns, sizeof dns));

    NetSettings nine = m_agent->settings();
    nine.dnsCount = 9;
    m_agent->setSettings(nine);
    ASSERT_EQ(NCFGetDNS(m_address, &back), -255);
    EXPECT_EQ(back.serverCount, 9);
    EXPECT_EQ(back.servers[0], 0u);
}

TEST_F(Api, ChangingThePasswordAndInitialising)
{
    for (std::uint8_t kind : {0, 1}) {
        m_sessions.next();
        m_agent.reset();
        NetSettings s = wirelessPrinter();
        s.authKind = kind;
        startPrinter(s);
        ASSERT_EQ(NCFChangePasswd(m_address, "abc", "n3w"), 0) << "kind " << int(kind);
        EXPECT_EQ(NCFSetAdmin(m_address, "x", "abc"), -8) << "kind " << int(kind);
        EXPECT_EQ(NCFSetAdmin(m_address, "x", "n3w"), 0) << "kind " << int(kind);
        EXPECT_EQ(NCFChangePasswd(m_address, "n3w", std::string(17, 'p').c_str()), -8)
            << "kind " << int(kind);
    }
    // Initialising puts the factory settings back, the password included.
    ASSERT_EQ(NCFInitByIP(m_address, "n3w"), 0);
    EXPECT_EQ(m_agent->settings().admin, "");
    EXPECT_EQ(NCFSetAdmin(m_address, "y", "abc"), 0);
}

TEST_F(Api, ServiceCommandsAndQueries)
{
    NetSettings s;
    s.statusBack = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    s.bufferSizes[0] = 70000;
    s.bufferSizes[1] = 512;
    s.connectionAddress = ipv4("192.168.3.4");
    s.wifiStatus[0] = 7;
    s.wifiStatus[1] = 0x12;
    s.wifiStatus[2] = 0x34;
    std::memcpy(s.wifiStatus.data() + 12, "ssid-x", 6);
    s.block02Head[0] = 9;
    s.block02Data = {0xA1, 0xA2, 0xA3};
    s.block02Rest = {0xB1, 0xB2};
    s.block03[0] = 0xC1;
    s.block03[163] = 0xC2;
    startPrinter(s);

    EXPECT_EQ(NCFReset(m_address), 0);
    EXPECT_EQ(NCFClearBuffer(m_address), 0);
    EXPECT_EQ(NCFClearTimeout(m_address), 0);
    EXPECT_EQ(NCFForceSend(m_address, 0x1234), 0);
    EXPECT_EQ(m_agent->lastForceSendValue(), 0x34);
    NCFStatusBack sb{};
    ASSERT_EQ(NCFGetASB(m_address, &sb), 0);
    EXPECT_EQ(sb.values[2][3], 12);
    std::uint32_t a = 0, b = 0;
    ASSERT_EQ(NCFGetBufferSize(m_address, &a, &b), 0);
    EXPECT_EQ(a, 70000u);
    EXPECT_EQ(b, 512u);
    EXPECT_EQ(NCFGetBufferSize(m_address, &a, nullptr), -1);
    std::uint32_t conn = 0;
    ASSERT_EQ(NCFGetConnectionIP(m_address, &conn), 0);
    EXPECT_EQ(conn, ipv4("192.168.3.4"));
    NCFWiFiStatus ws{};
    ASSERT_EQ(NCFGetWiFiStatus(m_address, &ws), 0);
    EXPECT_EQ(ws.value0, 7);
    EXPECT_EQ(ws.value1, 0x1234);
    EXPECT_EQ(0, std::memcmp(ws.ssid, "ssid-x", 6));
    NCFBlock02 b2{};
    ASSERT_EQ(NCFGet02_0000(m_address, &b2), 0);
    EXPECT_EQ(b2.value0, 9);
    EXPECT_EQ(b2.dataLength, 3);
    EXPECT_EQ(b2.data[2], 0xA3);
    EXPECT_EQ(b2.rest[0], 0xB1);
    EXPECT_EQ(b2.rest[1], 0xB2);
    EXPECT_EQ(b2.rest[2], 0);
    NCFBlock03 b3{};
    ASSERT_EQ(NCFGet03_0001(m_address, &b3), 0);
    EXPECT_EQ(0, std::memcmp(b3.mac, s.mac.data(), 6));
    EXPECT_EQ(b3.value1[0], 0xC1);
    EXPECT_EQ(b3.value3[127], 0xC2);

    // A refusing printer turns each into -6.
    struct Row {
        const char* request;
        std::function<int()> call;
    };
    const Row rows[] = {
        /* 0 */ {"reset", [&] { return NCFReset(m_address); }},
        /* 1 */ {"clearbuffer", [&] { return NCFClearBuffer(m_address); }},
        /* 2 */ {"cleartimeout", [&] { return NCFClearTimeout(m_address); }},
        /* 3 */ {"forcesend", [&] { return NCFForceSend(m_address, 1); }},
        /* 4 */ {"asb", [&] { return NCFGetASB(m_address, &sb); }},
        /* 5 */ {"buffersize", [&] { return NCFGetBufferSize(m_address, &a, &b); }},
        /* 6 */ {"connection", [&] { return NCFGetConnectionIP(m_address, &conn); }},
        /* 7 */ {"wifi", [&] { return NCFGetWiFiStatus(m_address, &ws); }},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        m_agent->forceStatus(rows[i].request, 0x1000);
        EXPECT_EQ(rows[i].call(), -6) << "row " << i << ": " << rows[i].request;
    }
    m_agent->forceLength("block03", 183);
    EXPECT_EQ(NCFGet03_0001(m_address, &b3), -6);
    m_agent->forceLength("block02", 19);
    EXPECT_EQ(NCFGet02_0000(m_address, &b2), -6);
}

TEST_F(Api, ByMacGoesByBroadcastToThatPrinterOnly)
{
    startPrinter(wirelessPrinter());
    plat::net::InterfaceAddress lo;
    lo.address = ipv4("127.0.0.1");
    plat::net::FixedAddressSource src({lo}, m_address);
    plat::net::ScopedAddressSource seam(src);
    const NetSettings defaults;
    const std::uint8_t* mac = defaults.mac.data();

    NCFIpSettings ip{};
    std::uint32_t from = 0;
    ASSERT_EQ(NCFGetSettingsByMAC(mac, 0, &ip, nullptr, &from), 0);
    EXPECT_EQ(ip.address, ipv4("192.168.10.20"));
    EXPECT_EQ(from, m_address);
    for (const Bytes& d : m_agent->received()) EXPECT_TRUE(d[5] == 'P' || d[5] == 'I');

    ip.address = ipv4("192.168.10.99");
    NCFWirelessSettings w{};
    w.setting = 3;
    w.keyLength = 5;
    w.keys[3].present = 1;
    std::memcpy(w.keys[3].key, "wxyz0", 5);
    ASSERT_EQ(NCFSetSettingsByMAC(mac, ncf::kLimitedBroadcast, &ip, &w, "abc"), 0);
    EXPECT_EQ(m_agent->settings().address, ipv4("192.168.10.99"));
    EXPECT_EQ(m_agent->settings().wepSlots, 0x08);
    ASSERT_EQ(NCFInitByMAC(mac, 0, "abc"), 0);
    EXPECT_EQ(m_agent->settings().address, ipv4("192.168.10.20"));

    // Another printer's MAC: every answer is dropped, the call runs out of attempts.
    const std::uint8_t other[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x99};
    NCFSetMaxRetry(1);
    std::atomic<int> result{1};
    // Counted before the call starts: its one request may reach the printer at once.
    const std::size_t before = m_agent->count("nic");
    std::thread t([&] { result = NCFGetSettingsByMAC(other, 0, &ip, nullptr, nullptr); });
    ASSERT_TRUE(eventually([&] { return m_agent->count("nic") > before; }));
    ASSERT_TRUE(eventually([] { return ncf::counters().reads.load() > 0; }));
    letWaitersLook();
    m_clock.clock().advance(6000);
    t.join();
    EXPECT_EQ(result.load(), -3);
}

TEST_F(Api, SelfTestSendsTheSetWithTheConfiguredCommunity)
{
    startPrinter(
        [] {
            NetSettings s;
            s.snmpCommunity = "till9";
            s.enterpriseNumber = 1248;
            return s;
        }(),
        true);
    if (!m_agent) GTEST_SKIP() << "port 161 cannot be bound here";

    // Without an enterprise number nothing goes out.
    settingFile("[NetworkConfig]\nSnmpCommunity=till9\n");
    EXPECT_EQ(NCFSelfTest(m_address, 0x105), -1);
    EXPECT_EQ(m_agent->receivedCount(), 0u);

    settingFile("[NetworkConfig]\nSnmpCommunity=till9\nEnterpriseNumber=1248\n");
    EXPECT_EQ(NCFSelfTest(m_address, 0x105), 0);
    EXPECT_EQ(m_agent->lastSnmpValue(), 5);
    ASSERT_EQ(m_agent->received().size(), 1u);
    EXPECT_EQ(m_agent->received()[0].size(), 48u);

    // A printer that does not answer still gives 0, after the attempts.
    m_agent->setSilent(true);
    NCFSetMaxRetry(1);
    std::atomic<int> result{1};
    std::thread t([&] { result = NCFSelfTest(m_address, 1); });
    ASSERT_TRUE(eventually([&] { return m_agent->receivedCount() == 2; }));
    letWaitersLook();
    m_clock.clock().advance(6000);
    t.join();
    EXPECT_EQ(result.load(), 0);
}

TEST_F(Api, FoundListBoundsAndNullRecords)
{
    NCFNicInfo nic{};
    EXPECT_EQ(NCFGetNIC(0, &nic), -9);
    EXPECT_EQ(NCFGetNIC(0, nullptr), -1);
    EXPECT_EQ(NCFGetNICInfo(ipv4("127.0.0.1"), nullptr), -1);
    EXPECT_EQ(NCFGetDNS(ipv4("127.0.0.1"), nullptr), -1);
    EXPECT_EQ(NCFSetDNS(ipv4("127.0.0.1"), nullptr, "abc"), -1);
    EXPECT_EQ(NCFGetConnectionIP(ipv4("127.0.0.1"), nullptr), -1);
}

TEST_F(Api, SocketFailureGivesMinus1OrMinus2AndNotesTheError)
{
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
    rlimit low = old;
    low.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> held;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) held.push_back(fd);
    std::uint32_t a = 0, b = 0;
    NCFNicInfo nic{};
    struct Row {
        const char* call;
        int result, expect;
    };
    const Row rows[] = {
        /* 0 */ {"NCFClearBuffer", NCFClearBuffer(ipv4("127.0.0.1")), -1},
        /* 1 */ {"NCFGetBufferSize", NCFGetBufferSize(ipv4("127.0.0.1"), &a, &b), -1},
        /* 2 */ {"NCFGetConnectionIP", NCFGetConnectionIP(ipv4("127.0.0.1"), &a), -1},
        /* 3 */ {"NCFReset", NCFReset(ipv4("127.0.0.1")), -2},
        /* 4 */ {"NCFGetNICInfo", NCFGetNICInfo(ipv4("127.0.0.1"), &nic), -2},
        /* 5 */ {"NCFSelfTest", NCFSelfTest(ipv4("127.0.0.1"), 1), -2},
    };
    int lastError = NCFGetLastError();
    for (int fd : held) ::close(fd);
    setrlimit(RLIMIT_NOFILE, &old);
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(rows[i].result, rows[i].expect) << "row " << i << ": " << rows[i].call;
    EXPECT_EQ(lastError, EMFILE);
}

TEST_F(Api, TwoThreadsCallingAtOnceBothGetTheirAnswers)
{
    startPrinter(wirelessPrinter());
    std::atomic<int> failures{0};
    auto caller = [&] {
        for (int i = 0; i < 20; ++i) {
            NCFNicInfo nic{};
            if (NCFGetNICInfo(m_address, &nic) != 0 || nic.address != m_address) ++failures;
        }
    };
    std::thread t1(caller), t2(caller);
    t1.join();
    t2.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST_F(Api, ListUpOverTheSeamKeepsPrintersThatPassTheListRule)
{
    startPrinter(wirelessPrinter());
    plat::net::InterfaceAddress lo;
    lo.address = ipv4("127.0.0.1");
    plat::net::FixedAddressSource src({lo}, m_address);
    plat::net::ScopedAddressSource seam(src);
    struct Row {
        bool extended;
        std::uint32_t caps;
        const char* name;
        int count;
    };
    const Row rows[] = {
        /* 0 */ {false, 0, "YQ-K1 Ethernet", 1},
        /* 1 */ {false, 4, "QX Ethernet", 0},
        /* 2 */ {true, 4, "QX Wireless", 1},
        /* 3 */ {true, 0, "YQ-K1 Ethernet", 0},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        NetSettings s = wirelessPrinter();
        s.extended = rows[i].extended;
        s.capabilities = rows[i].caps;
        s.interfaceName = rows[i].name;
        m_agent->setSettings(s);
        // With the printer as filter the collection ends as soon as it answered.
        ASSERT_EQ(NCFListUp(m_address, 5), rows[i].count) << "row " << i;
        NCFNicInfo nic{};
        EXPECT_EQ(NCFGetNIC(rows[i].count, &nic), -9) << "row " << i;
        if (rows[i].count) {
            ASSERT_EQ(NCFGetNIC(0, &nic), 0) << "row " << i;
            EXPECT_EQ(nic.address, m_address) << "row " << i;
            EXPECT_EQ(0, std::memcmp(nic.mac, s.mac.data(), 6)) << "row " << i;
            EXPECT_EQ(nic.hardwareVersion, 0x2001) << "row " << i;
            EXPECT_EQ(nic.wireless, rows[i].extended ? 1u : 0u) << "row " << i;
        }
    }
}

}   // namespace
