// The model-name probe against devsim's agent on a loopback address and a port of the test's own:
// what counts as a model name, the communities the agent takes, and the probes of a search in port
// order.
#include "pages/NetPrinterPage/NetworkSearch.h"

#include "outside/devsim/NetAgent.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

using namespace netprinter;

namespace {

constexpr std::uint32_t kEnterprise = 61234;

// A UDP port free on the address just now.
std::uint16_t freePort(const char* address)
{
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    ::inet_pton(AF_INET, address, &a.sin_addr);
    socklen_t n = sizeof a;
    const bool ok = ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0;
    ::close(s);
    return ok ? ntohs(a.sin_port) : 0;
}

class ModelNameProbe : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_port = freePort("127.0.0.2");
        ASSERT_NE(m_port, 0);
        devsim::NetSettings net;
        net.enterpriseNumber = kEnterprise;
        net.snmpReadCommunity = "tamvek";
        net.snmpCommunity = "rw-secret";
        net.snmpModelName = "RC-58M";
        devsim::NetAgent::Options o;
        o.address = "127.0.0.2";
        o.snmp = true;
        o.snmpPort = m_port;
        std::string error;
        m_agent = devsim::NetAgent::start(net, o, &error);
        ASSERT_TRUE(m_agent) << error;
        m_settings.enterprise = kEnterprise;
        m_settings.port = m_port;
    }
    // One probe; a probe that gets no answer ends after the short time-out of the test.
    int probe(const SnmpProbeSettings& s, std::string& model, std::uint32_t room = 127)
    {
        char buffer[128] = {};
        std::uint32_t length = room;
        const int r = QuerySnmpModelName("127.0.0.2", buffer, &length, s);
        model = buffer;
        if (r == 0) {
            EXPECT_EQ(length, model.size());
        }
        return r;
    }
    std::uint16_t m_port = 0;
    std::unique_ptr<devsim::NetAgent> m_agent;
    SnmpProbeSettings m_settings;
};

TEST_F(ModelNameProbe, AnOctetStringThatFitsIsTheModelName)
{
    SnmpProbeSettings defaults;
    EXPECT_EQ(defaults.community, "tamvek");
    EXPECT_EQ(defaults.timeoutMs, 3000);
    EXPECT_EQ(defaults.retries, 2);

    std::string model;
    EXPECT_EQ(probe(m_settings, model), 0);
    EXPECT_EQ(model, "RC-58M");
    SnmpProbeSettings rw = m_settings;
    rw.community = "rw-secret";
    EXPECT_EQ(probe(rw, model), 0);

    const struct {
        const char* name;
        SnmpProbeSettings settings;
        std::uint32_t room;
    } refused[] = {
        {"a string as long as the room", m_settings, 6},
        {"another community",
         [&] {
             auto s = m_settings;
             s.community = "public";
             return s;
         }(),
         127},
        {"another enterprise",
         [&] {
             auto s = m_settings;
             s.enterprise = kEnterprise + 1;
             return s;
         }(),
         127},
        {"no enterprise number",
         [&] {
             auto s = m_settings;
             s.enterprise = 0;
             return s;
         }(),
         127},
    };
    for (auto row : refused) {
        row.settings.timeoutMs = 300;
        row.settings.retries = 0;
        EXPECT_EQ(probe(row.settings, model, row.room), -1) << row.name;
        EXPECT_EQ(model, "") << row.name;
    }
    EXPECT_EQ(m_agent->count("snmpget"), 3u);

    // SNMP switched off on the printer: not answered.
    m_agent->setSnmpSettings(false, "rw-secret");
    auto s = m_settings;
    s.timeoutMs = 300;
    s.retries = 0;
    EXPECT_EQ(probe(s, model), -1);
}

TEST_F(ModelNameProbe, TheSearchsProbesKeepThePortOrder)
{
    auto s = m_settings;
    s.timeoutMs = 300;
    s.retries = 0;
    const auto found = ProbeAddresses({u"127.0.0.9", u"127.0.0.2", u"127.0.0.2"}, s);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].address, u"127.0.0.9");
    EXPECT_EQ(found[0].modelName, u"");
    EXPECT_EQ(found[1].modelName, u"RC-58M");
    EXPECT_EQ(found[2].modelName, u"RC-58M");
}

TEST(ProbeSettings, ReadFromTheSettingFile)
{
    const std::string file = ::testing::TempDir() + "np-setting.ini";
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs("[NetworkConfig]\nReadCommunity=other\nEnterpriseNumber=1248\nSnmpPort=16161\n", f);
    std::fclose(f);
    const SnmpProbeSettings s = ReadSnmpProbeSettings(file);
    EXPECT_EQ(s.community, "other");
    EXPECT_EQ(s.enterprise, 1248u);
    EXPECT_EQ(s.port, 16161);
    const SnmpProbeSettings none = ReadSnmpProbeSettings(file + ".missing");
    EXPECT_EQ(none.community, "tamvek");
    EXPECT_EQ(none.enterprise, 0u);
    EXPECT_EQ(none.port, 161);
}

}   // namespace
