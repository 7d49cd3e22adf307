// The IP-address change procedure against the simulated printer's agent on loopback, on a manual
// clock: the progress marks, a request that changes nothing, password refusals, a read-back that
// differs, and reading a printer for the dialog.
#include "utility/addport/IpChange.h"

#include "utility/netconfig/tests/NcfTestSupport.h"

#include <mutex>

namespace {

using namespace ncftest;
using devsim::NetAgent;
using devsim::NetSettings;

class IpChange : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }
    // The API as loaded, with the progress control registered, and no printer.
    void fresh()
    {
        m_agent.reset();
        m_sessions.next();
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_progress.clear();
        }
        ncf::NcfSetProgressControl([this](int position) {
            std::lock_guard<std::mutex> g(m_lock);
            m_progress.push_back(position);
            if (m_onProgress) m_onProgress(position);
        });
    }
    void TearDown() override
    {
        ncf::NcfSetProgressControl({});
        m_agent.reset();
    }

    NetSettings printer()
    {
        NetSettings s;
        s.addressMethod = ipchange::kMethodFixed;
        s.mask = ipv4("255.0.0.0");
        s.gateway = ipv4("127.0.0.254");
        s.admin = "Ann";
        s.location = "Front desk";
        s.serialNumber = "SIM00042";
        s.password = "pw";
        s.ipRestartMs = 10000;
        s.hardware[0] = 0x10;   // an older interface: location and administrator one at a time
        return s;
    }
    void startPrinter(NetSettings s)
    {
        std::string error;
        for (int i = 0; i < 5 && !m_agent; ++i) {
            m_address = freshLoopback();
            s.address = ipv4(m_address);
            NetAgent::Options o;
            o.address = m_address;
            m_agent = NetAgent::start(s, o, &error);
        }
        ASSERT_TRUE(m_agent) << error;
    }
    // A request for the printer as it stands.
    IpChangeRequest unchanged()
    {
        IpChangeRequest r{};
        r.addressMethod = ipchange::kMethodFixed;
        std::strcpy(r.ipAddress, m_address.c_str());
        std::strcpy(r.subnetMask, "255.0.0.0");
        std::strcpy(r.gateway, "127.0.0.254");
        std::strcpy(r.location, "Front desk");
        std::strcpy(r.adminName, "Ann");
        std::strcpy(r.password, "pw");
        std::strcpy(r.newPassword, "pw");
        std::strcpy(r.openedAddress, m_address.c_str());
        return r;
    }
    // The marks the procedure sent itself (the API's own write marks, 110 to 119 after 120,
    // left out).
    std::vector<int> marks()
    {
        std::lock_guard<std::mutex> g(m_lock);
        std::vector<int> out;
        bool writing = false;
        for (int p : m_progress) {
            if (p == 120) writing = true;
            if (!(writing && p >= 110 && p <= 119)) out.push_back(p);
        }
        return out;
    }
    static std::vector<int> range(int first, int step, int last)
    {
        std::vector<int> v;
        for (int p = first; p <= last; p += step) v.push_back(p);
        return v;
    }

    FreshSessions m_sessions;
    SleepSkippingClock m_clock;
    std::unique_ptr<NetAgent> m_agent;
    std::string m_address;
    std::mutex m_lock;
    std::vector<int> m_progress;
    std::function<void(int)> m_onProgress;
};

TEST_F(IpChange, AFixedAddressChangeMovesThePrinterAndSendsEveryMark)
{
    struct Row {
        std::uint8_t hardware;      // 0x20 and later: location and administrator in one write
        const char* location;       // asked for
        std::vector<int> between;   // the marks after 700 up to the verification
    };
    const Row rows[] = {
        /* 0 older: location written, 800, 900 */ {0x10, "Back office", {800, 900}},
        /* 1 newer, both equal: straight to the verification */ {0x20, "Front desk", {}},
        /* 2 newer, location differs: one write and 30 s from 700 */
        {0x20, "Back office", range(700, 5, 845)},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        fresh();
        NetSettings s = printer();
        s.hardware[0] = rows[i].hardware;
        startPrinter(s);
        const std::string next = freshLoopback();
        IpChangeRequest r = unchanged();
        std::strcpy(r.ipAddress, next.c_str());
        std::strcpy(r.location, rows[i].location);
        ASSERT_EQ(ApplyChangeByIp(m_address.c_str(), &r), ipchange::kOk);
        EXPECT_EQ(m_agent->servedAddress(), ipv4(next));
        EXPECT_EQ(m_agent->settings().location, rows[i].location);
        // Interface, settings, write and its 20 s, the restart, location and administrator, the
        // verification, the end.
        std::vector<int> want = {100, 110, 120};
        for (int p : range(150, 25, 625)) want.push_back(p);
        want.push_back(700);
        want.insert(want.end(), rows[i].between.begin(), rows[i].between.end());
        for (int p : range(900, 25, 1000)) want.push_back(p);
        want.push_back(1000);
        EXPECT_EQ(marks(), want);
    }
}

TEST_F(IpChange, ARequestEqualToThePrinterWritesNothing)
{
    startPrinter(printer());
    IpChangeRequest r = unchanged();
    ASSERT_EQ(ApplyChangeByIp(m_address.c_str(), &r), ipchange::kOk);
    EXPECT_EQ(m_agent->count("ipwrite"), 0u);
    EXPECT_EQ(m_agent->count("locationwrite"), 0u);
    EXPECT_EQ(m_agent->count("adminwrite"), 0u);
    EXPECT_EQ(marks(), (std::vector<int>{100, 110, 700, 800, 900, 1000}));
}

TEST_F(IpChange, ARefusedPasswordEndsBeforeLocationAndAdministrator)
{
    struct Row {
        std::uint8_t authKind;   // the printer's authentication: 1 gives API code -8, 2 gives -12
        int result;
    };
    const Row rows[] = {{/* 0 */ 1, ipchange::kPasswordRefused}, {/* 1 */ 2, ipchange::kPasswordRefused2}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        fresh();
        NetSettings s = printer();
        s.authKind = rows[i].authKind;
        startPrinter(s);
        IpChangeRequest r = unchanged();
        std::strcpy(r.gateway, "127.0.0.253");
        std::strcpy(r.location, "Elsewhere");
        std::strcpy(r.password, "wrong");
        EXPECT_EQ(ApplyChangeByIp(m_address.c_str(), &r), rows[i].result);
        EXPECT_EQ(m_agent->count("location"), 0u);
        EXPECT_EQ(m_agent->settings().gateway, ipv4("127.0.0.254"));
    }
}

TEST_F(IpChange, AReadBackThatDiffersFails)
{
    NetSettings s = printer();
    startPrinter(s);
    const std::string next = freshLoopback();
    IpChangeRequest r = unchanged();
    std::strcpy(r.ipAddress, next.c_str());
    // Someone else changes the gateway once the printer is back.
    m_onProgress = [&](int position) {
        if (position != 800) return;
        NetSettings now = m_agent->settings();
        now.gateway = ipv4("127.0.0.9");
        m_agent->setSettings(now);
    };
    EXPECT_EQ(ApplyChangeByIp(m_address.c_str(), &r), ipchange::kFailed);
    EXPECT_NE(marks().back(), 1000);
}

TEST_F(IpChange, ReadingAPrinterFillsTheRequest)
{
    startPrinter(printer());
    IpChangeRequest r{};
    ASSERT_EQ(ReadPrinterByIp(m_address.c_str(), &r), ipchange::kOk);
    EXPECT_STREQ(r.ipAddress, m_address.c_str());
    EXPECT_STREQ(r.subnetMask, "255.0.0.0");
    EXPECT_STREQ(r.gateway, "127.0.0.254");
    EXPECT_STREQ(r.location, "Front desk");
    EXPECT_STREQ(r.adminName, "Ann");
    EXPECT_STREQ(r.serialNumber, "SIM00042");
    m_agent->setSilent(true);
    EXPECT_EQ(ReadPrinterByIp(m_address.c_str(), &r), ipchange::kFailed);
}

TEST(IpChangeMac, PairsThatAreNotHexadecimalAddressByteFF)
{
    struct Row {
        const char* text;
        std::uint8_t mac[6];
    };
    const Row rows[] = {
        /* 0 upper case */ {"0011AABBCCDD", {0x00, 0x11, 0xAA, 0xBB, 0xCC, 0xDD}},
        /* 1 lower case */ {"0011aabbccdd", {0x00, 0x11, 0xAA, 0xBB, 0xCC, 0xDD}},
        /* 2 ZZ in the third pair */ {"0011ZZBBCCDD", {0x00, 0x11, 0xFF, 0xBB, 0xCC, 0xDD}},
        /* 3 one bad digit */ {"0G11AABBCCDD", {0xFF, 0x11, 0xAA, 0xBB, 0xCC, 0xDD}},
        /* 4 short text */ {"0011", {0x00, 0x11, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        std::uint8_t mac[6];
        ipchange::DecodeMac(rows[i].text, mac);
        EXPECT_EQ(std::memcmp(mac, rows[i].mac, 6), 0);
    }
}

}   // namespace
