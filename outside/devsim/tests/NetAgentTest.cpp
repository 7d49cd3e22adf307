/*
 * Drives the simulated printer's network agent with real UDP datagrams on loopback and checks both
 * its answers and the state it keeps. The fixture starts an agent for each of its tests and builds
 * the requests; an answer is awaited for 300 ms, so silence shows as an empty result. Writes need
 * a session: a control request of kind 0xF0 carrying the hashed password opens it, the writes
 * follow, and a last control request applies or closes it. Two tests link the agent to a printer's
 * settings tree and change settings there between requests.
 */
#include "outside/devsim/NetAgent.h"
#include "outside/devsim/Printer.h"

#include "platform/crypto/Crypto.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string freshLoopback()
{
    static unsigned next = 1;
    unsigned pid = static_cast<unsigned>(getpid());
    return "127." + std::to_string(20 + pid % 200) + "." + std::to_string((pid / 200) % 250) + "." +
        std::to_string(1 + (next++ % 250));
}

class Agent : public ::testing::Test {
protected:
    // Tries up to five addresses, since one may already be taken. The loop tests m_agent before it
    // picks another address, so o.address is still the one that worked when m_to is filled from
    // it.
    void SetUp() override
    {
        devsim::NetSettings s;
        // The tests rely on these two values: the probe answer reports kind 1, and the session
        // hash is made from "abc".
        s.authKind = 1;
        s.password = "abc";
        devsim::NetAgent::Options o;
        std::string error;
        for (int i = 0; i < 5 && !m_agent; ++i) {
            o.address = freshLoopback();
            m_agent = devsim::NetAgent::start(s, o, &error);
        }
        ASSERT_TRUE(m_agent) << error;
        m_to.sin_family = AF_INET;
        m_to.sin_port = htons(3289);
        inet_pton(AF_INET, o.address.c_str(), &m_to.sin_addr);
        m_fd = socket(AF_INET, SOCK_DGRAM, 0);
    }
    // Runs even when SetUp stopped at its assertion; m_fd is then still -1 and close merely
    // returns an error.
    void TearDown() override { close(m_fd); }

    // The answer within a moment, or empty.
    Bytes ask(const Bytes& q)
    {
        sendto(m_fd, q.data(), q.size(), 0, reinterpret_cast<sockaddr*>(&m_to), sizeof m_to);
        pollfd p{m_fd, POLLIN, 0};
        // A test that expects silence waits the full 300 ms here. Answers are not matched to
        // questions: one that arrives later stays in the socket and would be returned by the next
        // call.
        if (::poll(&p, 1, 300) != 1) return {};
        Bytes r(2048);
        ssize_t n = recv(m_fd, r.data(), r.size(), 0);
        r.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return r;
    }
    // Builds a zeroed request: the five magic bytes, the letter at 5, the command from 6 and the
    // count of bytes after the 14-byte header at 13. A 35-byte request therefore carries 21 there.
    // The length must be at least 14, or the header does not fit.
    static Bytes request(char letter, std::initializer_list<std::uint8_t> command, std::size_t length)
    {
        Bytes q(length, 0);
        std::memcpy(q.data(), "TALVO", 5);
        q[5] = static_cast<std::uint8_t>(letter);
        std::copy(command.begin(), command.end(), q.begin() + 6);
        q[13] = static_cast<std::uint8_t>(length - 14);
        return q;
    }
    // The hardware address sits at 14, the kind at 20, the authenticator's length at 24 and its
    // text from 25. A 32-digit hash makes 57 bytes in all, and an empty authenticator leaves 25.
    static Bytes control(std::uint8_t kind, const std::string& authenticator)
    {
        Bytes q = request('S', {0, 0, 1, 0}, 25 + authenticator.size());
        const std::uint8_t mac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
        std::memcpy(q.data() + 14, mac, 6);
        q[20] = kind;
        q[24] = static_cast<std::uint8_t>(authenticator.size());
        std::memcpy(q.data() + 25, authenticator.data(), authenticator.size());
        return q;
    }
    // The status is big-endian, so bytes 0x10 0x00 read as 0x1000. A missing or short answer gives
    // 0xFFFF, which keeps silence from passing as the success value 0.
    static std::uint16_t status(const Bytes& r)
    {
        return r.size() >= 12 ? static_cast<std::uint16_t>(r[10] << 8 | r[11]) : 0xFFFF;
    }

    std::unique_ptr<devsim::NetAgent> m_agent;
    sockaddr_in m_to{};
    int m_fd = -1;
};

// The printer's IPv4 keys and the agent's IP settings as one state, both ways.
TEST_F(Agent, LinkedToThePrinterTree)
{
    auto printer = devsim::Printer::create("RC80T");
    ASSERT_TRUE(printer);
    // Yields the address in network byte order, the form in which the agent's settings and the
    // packets hold it, so no comparison needs a byte swap.
    auto inet = [](const char* text) {
        in_addr a{};
        inet_pton(AF_INET, text, &a);
        return a.s_addr;
    };
    // A key missing from the tree reads as "?", which fails the comparison with a plain message
    // instead of stopping the test on an empty optional.
    auto tree = [&](const char* name) {
        return printer->setting(std::string("Setting/TcpIpCfg/IpV4/") + name).value_or("?");
    };
    // Declared after the printer, so the link is destroyed first and does not outlive it.
    devsim::NetLink link(*printer, *m_agent);
    // At the start: the served address into the tree, the model's mask, gateway and method out of it.
    char served[INET_ADDRSTRLEN];
    in_addr sa{m_agent->servedAddress()};
    inet_ntop(AF_INET, &sa, served, sizeof served);
    EXPECT_EQ(tree("Ip"), served);
    EXPECT_EQ(m_agent->settings().mask, inet("255.255.255.0"));
    EXPECT_EQ(m_agent->settings().gateway, inet("0.0.0.0"));
    EXPECT_EQ(m_agent->settings().addressMethod, 0x8000);

    // A settings change of the printer: what the agent answers.
    printer->setSetting("Setting/TcpIpCfg/IpV4/Sm", "255.255.0.0");
    printer->setSetting("Setting/TcpIpCfg/IpV4/Gw", "127.0.0.254");
    EXPECT_EQ(m_agent->settings().mask, inet("255.255.0.0"));
    EXPECT_EQ(m_agent->settings().gateway, inet("127.0.0.254"));
    // The answer is laid out like the write further down: address at 23, mask at 27, gateway at
    // 31, 35 bytes in all.
    Bytes ip = ask(request('Q', {0, 0, 0, 0x10}, 14));
    ASSERT_GE(ip.size(), 35u);
    std::uint32_t mask = 0;
    std::memcpy(&mask, ip.data() + 27, 4);
    EXPECT_EQ(mask, inet("255.255.0.0"));
    // "Auto" shows as method 4, where the model's start value gave 0x8000. The write below sends
    // 0x80 0x00 and so turns the tree back to "Manual".
    printer->setSetting("Setting/TcpIpCfg/IpV4/Acquiring_Select", "Auto");
    EXPECT_EQ(m_agent->settings().addressMethod, 4);

    // An IP write through the agent, in an authenticated session: the tree, once the session is applied.
    std::string hash = plat::crypto::toHex(*plat::crypto::md5("abc00:11:22:33:44:55"));
    ASSERT_EQ(status(ask(control(0xF0, hash))), 0);
    Bytes write = request('S', {0, 0, 0, 0x10}, 35);
    write[14] = 1;
    const std::uint8_t mac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    std::memcpy(write.data() + 15, mac, 6);
    write[21] = 0x80;
    write[22] = 0x00;
    // The served address is written back unchanged, so only the mask, the gateway and the method
    // differ afterwards and the tree's address must still equal the served one.
    const std::uint32_t address = m_agent->servedAddress(), newMask = inet("255.0.0.0"), gw = inet("0.0.0.0");
    std::memcpy(write.data() + 23, &address, 4);
    std::memcpy(write.data() + 27, &newMask, 4);
    std::memcpy(write.data() + 31, &gw, 4);
    EXPECT_EQ(status(ask(write)), 0);
    EXPECT_EQ(tree("Sm"), "255.255.0.0");   // not before the apply
    // Kind 0x01 applies the session; the write alone was answered with 0 but left the tree as it
    // was.
    EXPECT_EQ(status(ask(control(0x01, hash))), 0);
    EXPECT_EQ(tree("Sm"), "255.0.0.0");
    EXPECT_EQ(tree("Gw"), "0.0.0.0");
    EXPECT_EQ(tree("Acquiring_Select"), "Manual");
    EXPECT_EQ(tree("Ip"), served);
}

// The self-test SNMP set on port 161 while the agent is linked to the printer's tree: answered
// for the tree's read/write community only, and not at all while SNMP v1 and v2 are off.
TEST(AgentSnmp, TakesTheTreesReadWriteCommunityWhileV1OrV2IsOn)
{
    auto printer = devsim::Printer::create("RC80T");
    ASSERT_TRUE(printer);
    devsim::NetSettings s;
    s.enterpriseNumber = 1234;
    devsim::NetAgent::Options o;
    o.snmp = true;
    std::unique_ptr<devsim::NetAgent> agent;
    std::string error;
    for (int i = 0; i < 5 && !agent; ++i) {
        o.address = freshLoopback();
        agent = devsim::NetAgent::start(s, o, &error);
    }
    ASSERT_TRUE(agent) << error;
    // The link must exist before the first set, because the community that is accepted comes from
    // the printer's tree.
    devsim::NetLink link(*printer, *agent);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(161);
    inet_pton(AF_INET, o.address.c_str(), &to.sin_addr);
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    // A SetRequest of one integer under 1.3.6.1.4.1.1234; true when a response came back.
    auto set = [&](const std::string& community) {
        // In BER the first byte joins 1 and 3 as 1 * 40 + 3 = 0x2B, and 1234 takes two bytes of
        // seven bits: 0x89 0x52 is 9 * 128 + 82. The final 0x01 is one more arc below the
        // enterprise number.
        const Bytes oid = {0x2B, 0x06, 0x01, 0x04, 0x01, 0x89, 0x52, 0x01};
        Bytes bind = {0x06, static_cast<std::uint8_t>(oid.size())};
        bind.insert(bind.end(), oid.begin(), oid.end());
        bind.insert(bind.end(), {0x02, 0x01, 0x05});
        // The message is built from the inside out, as each length covers what follows it: the
        // binding is 13 bytes, so the list around it says 15. One-byte lengths hold only below
        // 128; with "shop-rw" the whole body is 40.
        Bytes list = {0x30, static_cast<std::uint8_t>(bind.size() + 2), 0x30,
                      static_cast<std::uint8_t>(bind.size())};
        list.insert(list.end(), bind.begin(), bind.end());
        Bytes pdu = {0x02, 0x01, 0x01, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00};
        pdu.insert(pdu.end(), list.begin(), list.end());
        // Version 1 on the wire means SNMPv2c. The same version is sent in all rows, also in row 4
        // where only v1 is enabled, and that row still expects an answer.
        Bytes body = {0x02, 0x01, 0x01, 0x04, static_cast<std::uint8_t>(community.size())};
        body.insert(body.end(), community.begin(), community.end());
        body.insert(body.end(), {0xA3, static_cast<std::uint8_t>(pdu.size())});
        body.insert(body.end(), pdu.begin(), pdu.end());
        Bytes q = {0x30, static_cast<std::uint8_t>(body.size())};
        q.insert(q.end(), body.begin(), body.end());
        sendto(fd, q.data(), q.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 300) != 1) return false;
        Bytes r(512);
        return recv(fd, r.data(), r.size(), 0) > 0;
    };
    // The rows build on each other, since a null leaves the setting as the row before left it. Row
    // 3 is refused because row 2 replaced the community, and row 4 needs that new one, so the
    // order must stay.
    const struct {
        const char* v1;
        const char* v2;
        const char* readWrite;
        const char* community;
        bool answered;
    } rows[] = {
        /* 0: the model (v2 on, "qorte") */ {nullptr, nullptr, nullptr, "qorte", true},
        /* 1: the read-only community */ {nullptr, nullptr, nullptr, "public", false},
        /* 2: a new read/write community */ {nullptr, nullptr, "shop-rw", "shop-rw", true},
        /* 3: and the old one */ {nullptr, nullptr, nullptr, "qorte", false},
        /* 4: v1 only */ {"Enable", "Disable", nullptr, "shop-rw", true},
        /* 5: both off */ {"Disable", "Disable", nullptr, "shop-rw", false},
    };
    // Counts the sets that should have been taken, three by the end. Comparing it after each row
    // also shows that an unanswered set was not quietly accepted.
    std::size_t accepted = 0;
    for (size_t i = 0; i < std::size(rows); ++i) {
        if (rows[i].v1) printer->setSetting("Setting/SnmpCfg/SnmpV1_Select", rows[i].v1);
        if (rows[i].v2) printer->setSetting("Setting/SnmpCfg/SnmpV2_Select", rows[i].v2);
        if (rows[i].readWrite)
            printer->setSetting("Setting/SnmpCfg/CommunityName/ReadWrite", rows[i].readWrite);
        EXPECT_EQ(set(rows[i].community), rows[i].answered) << "row " << i;
        if (rows[i].answered) ++accepted;
        EXPECT_EQ(agent->acceptedSnmpSets(), accepted) << "row " << i;
    }
    EXPECT_EQ(agent->lastSnmpValue(), 5);
    close(fd);
}

TEST(AgentStart, ServesOnlyLoopbackOutsideATestNamespace)
{
    devsim::NetAgent::Options o;
    // An address reserved for documentation, so it is no loopback address; start must return null
    // and name the reason in the error.
    o.address = "192.0.2.1";
    std::string error;
    EXPECT_FALSE(devsim::NetAgent::start({}, o, &error));
    EXPECT_NE(error.find("loopback"), std::string::npos);
}

TEST_F(Agent, WritesNeedAnAuthenticatedSessionWithTheHashedPassword)
{
    // The same write is sent twice, first without a session for 0x1000 and later inside one for 0,
    // so the session alone makes the difference.
    Bytes admin = request('S', {0, 0, 0, 4}, 270);
    std::memcpy(admin.data() + 14, "Ann", 3);
    EXPECT_EQ(status(ask(admin)), 0x1000);

    // A probe needs no authenticator. Byte 40 of its answer is the authKind set by the fixture,
    // which tells a host how to send the password.
    Bytes probe = ask(control(0x50, ""));
    ASSERT_EQ(probe.size(), 48u);
    EXPECT_EQ(status(probe), 0xE000);
    EXPECT_EQ(probe[40], 1);

    EXPECT_EQ(status(ask(control(0xF0, "abc"))), 0x1000);   // the plain form is not what it speaks
    // The hash covers the password followed directly by the hardware address as text, the same
    // address that control() puts in the packet, and travels as hexadecimal digits.
    std::string hash = plat::crypto::toHex(*plat::crypto::md5("abc00:11:22:33:44:55"));
    EXPECT_EQ(status(ask(control(0xF0, hash))), 0);
    EXPECT_EQ(status(ask(admin)), 0);
    EXPECT_EQ(m_agent->settings().admin, "Ann");
    EXPECT_EQ(status(ask(control(0x00, hash))), 0);
    EXPECT_FALSE(m_agent->sessionOpen());
}

TEST_F(Agent, IgnoresWhatIsNotARequest)
{
    struct Row {
        const char* what;
        Bytes q;
    };
    Bytes badMagic = request('Q', {0, 0, 0, 4}, 14), lower = request('q', {0, 0, 0, 4}, 14);
    badMagic[0] = 'X';
    const Row rows[] = {
        /* 0 */ {"13 bytes", Bytes(13, 0)},
        /* 1 */ {"bad magic", badMagic},
        /* 2 */ {"a reply letter", lower},
        /* 3 */ {"unknown command", request('Q', {0, 0, 0, 0x77}, 14)},
        /* 4 */
        {"broadcast write for another printer",
         [] {
             // Differs from a session opening in its letter and in the last byte of the hardware
             // address, 0x99 for 0x55.
             Bytes q = control(0xF0, "x");
             q[5] = 'I';
             q[19] = 0x99;
             return q;
         }()},
    };
    // The agent answers in order: had any row been answered, that answer would come first.
    for (const Row& r : rows)
        sendto(m_fd, r.q.data(), r.q.size(), 0, reinterpret_cast<sockaddr*>(&m_to), sizeof m_to);
    Bytes first = ask(request('Q', {0, 0, 0, 4}, 14));
    EXPECT_EQ(first.size(), 270u);
    // Ignored datagrams are counted as well: five rows and the final query make six.
    EXPECT_EQ(m_agent->receivedCount(), std::size(rows) + 1);
}

// The agent keeps the last datagrams it took and counts them all: what hosts send cannot grow it.
TEST_F(Agent, KeepsTheLastDatagramsAndCountsThemAll)
{
    const std::size_t kept = devsim::NetAgent::kKeptDatagrams;
    const Bytes probe = request('Q', {0, 0, 0, 4}, 14);
    std::size_t sent = 0;
    // Sixteen junk datagrams and one probe make a batch. Waiting for the probe's answer keeps the
    // sender from overrunning the socket's buffer, where lost datagrams would spoil the count. The
    // loop passes the limit by at least 40, so older ones must have been dropped.
    for (std::size_t batch = 0; sent < kept + 40; ++batch) {
        for (int i = 0; i < 16; ++i, ++sent) {
            // Carries its own running number, low byte first, so that the last one kept can be
            // recognised. Three bytes are too short for a request and get no answer.
            const Bytes junk = {0xEE, std::uint8_t(sent), std::uint8_t(sent >> 8)};
            sendto(m_fd, junk.data(), junk.size(), 0, reinterpret_cast<sockaddr*>(&m_to), sizeof m_to);
        }
        // The agent answers in order: the answer says it took the batch before it.
        ASSERT_EQ(ask(probe).size(), 270u) << "batch " << batch;
        ++sent;
    }
    // After two batches sent would be 34: the last probe is number 33 and the junk before it
    // number 32, hence the sent - 2 in the last check.
    EXPECT_EQ(m_agent->receivedCount(), sent);
    const auto datagrams = m_agent->received();
    ASSERT_EQ(datagrams.size(), kept);
    EXPECT_EQ(datagrams.back(), probe);
    // Every 17th datagram is a probe; the one before the last probe is the last junk sent.
    EXPECT_EQ(datagrams[kept - 2], (Bytes{0xEE, std::uint8_t(sent - 2), std::uint8_t((sent - 2) >> 8)}));
}

}   // namespace
