// The printer's IP filter: which senders its UDP agent answers while IPsec is on.
#include "outside/devsim/NetAgent.h"
#include "outside/devsim/Printer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<std::uint8_t>;
// Every setting key in these tests starts with this prefix. The rows add to it by plain
// concatenation, so the trailing slash has to stay.
const std::string P = "Setting/IpsecCfg/";

// The address stays in network byte order, as sin_addr holds it, so one value serves both the
// filter call and a sockaddr_in. Text that does not parse leaves the zeroed a, which is 0.0.0.0.
std::uint32_t inet(const char* text)
{
    in_addr a{};
    inet_pton(AF_INET, text, &a);
    return a.s_addr;
}

TEST(IpFilter, FirstMatchingEnabledPolicyElseTheDefault)
{
    // keys holds just the settings the row knows; a key left out reads as not set, which differs
    // from one set to an empty string.
    struct Row {
        std::map<std::string, std::string> keys;
        const char* sender;
        bool admitted;
        const char* why;
    };
    // The common ground of rows 1 to 9: IPsec on, policies 1 to 3 in range and a default that
    // permits. With a permitting default, a refusal has to come from a policy unless the row
    // changes the default.
    const std::map<std::string, std::string> on{{P + "Ipsec_Select", "Enable"},
                                                {P + "PolicyIndex_IntSpec", "1,3"},
                                                {P + "DefaultPolicy/AccessControl_Select", "Permit Access"}};
    // The row's own keys win, because map::insert leaves a key that is already there alone: row 1
    // keeps its refusing default although the common set permits.
    auto with = [&](std::map<std::string, std::string> more) {
        more.insert(on.begin(), on.end());
        return more;
    };
    const std::string p1 = P + "Policy_1/", p2 = P + "Policy_2/";
    const Row rows[] = {
        /* 0 */ {
            {{P + "Ipsec_Select", "Disable"}, {P + "DefaultPolicy/AccessControl_Select", "Refuse Access"}},
            "127.0.0.1",
            true,
            "IPsec off: no filter"},
        /* 1 */
        {with({{P + "DefaultPolicy/AccessControl_Select", "Refuse Access"}}), "127.0.0.1", false,
         "default refuses"},
        /* 2 */
        {with({{p1 + "Policy_Select", "Enable"},
               {p1 + "RemoteAddress", "127.0.0.1"},
               {p1 + "AccessControl_Select", "Refuse Access"}}),
         "127.0.0.1", false, "exact address refused"},
        /* 3 */
        {with({{p1 + "Policy_Select", "Enable"},
               {p1 + "RemoteAddress", "127.0.0.1"},
               {p1 + "AccessControl_Select", "Refuse Access"}}),
         "127.0.0.2", true, "another sender: the default"},
        /* 4 */
        {with({{p1 + "Policy_Select", "Disable"},
               {p1 + "RemoteAddress", "127.0.0.1"},
               {p1 + "AccessControl_Select", "Refuse Access"}}),
         "127.0.0.1", true, "disabled policy"},
        /* 5 */
        {with({{p1 + "Policy_Select", "Enable"},
               {p1 + "RemoteAddress", "127.0.0.0/8"},
               {p1 + "AccessControl_Select", "IPsec"},
               {p2 + "Policy_Select", "Enable"},
               {p2 + "AccessControl_Select", "Refuse Access"}}),
         "127.9.9.9", true, "first match (IPsec) permits"},
        /* 6 */
        {with({{p1 + "Policy_Select", "Enable"},
               {p1 + "RemoteAddress", "10.0.0.0/8"},
               {p1 + "AccessControl_Select", "Permit Access"},
               {p2 + "Policy_Select", "Enable"},
               {p2 + "RemoteAddress", ""},
               {p2 + "AccessControl_Select", "Refuse Access"}}),
         "127.0.0.1", false, "prefix does not hold; any address refuses"},
        /* 7 */
        {with({{p1 + "Policy_Select", "Enable"},
               {p1 + "MethodOfChoosingPort_Select", "Port Number"},
               {p1 + "TransportProtocol_Select", "TCP"},
               {p1 + "AccessControl_Select", "Refuse Access"}}),
         "127.0.0.1", true, "a TCP policy leaves UDP alone"},
        /* 8 */
        {with({{p1 + "Policy_Select", "Enable"},
               {p1 + "MethodOfChoosingPort_Select", "Port Number"},
               {p1 + "TransportProtocol_Select", "Any"},
               {p1 + "AccessControl_Select", "Refuse Access"}}),
         "127.0.0.1", false, "Any covers UDP"},
        /* 9 */
        {with({{P + "PolicyIndex_IntSpec", "1,1"},
               {p2 + "Policy_Select", "Enable"},
               {p2 + "AccessControl_Select", "Refuse Access"}}),
         "127.0.0.1", true, "a policy past the count does not exist"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // Stands in for a printer's settings, so the decision is tested without a socket or an
        // agent.
        auto setting = [&](const std::string& k) -> std::optional<std::string> {
            auto it = rows[i].keys.find(k);
            if (it == rows[i].keys.end()) return std::nullopt;
            return it->second;
        };
        EXPECT_EQ(devsim::ipsecAdmitsUdp(setting, inet(rows[i].sender)), rows[i].admitted)
            << "row " << i << " " << rows[i].why;
    }
}

// Through the agent on loopback, from 127.0.0.1.
TEST(IpFilter, RefusedRequestsGoUnanswered)
{
    auto printer = devsim::Printer::create("RC80T");
    ASSERT_TRUE(printer);
    devsim::NetAgent::Options o;
    const unsigned pid = static_cast<unsigned>(getpid());
    o.address = "127." + std::to_string(20 + pid % 200) + "." + std::to_string((pid / 200) % 250) + ".251";
    std::string error;
    auto agent = devsim::NetAgent::start(devsim::NetSettings{}, o, &error);
    ASSERT_TRUE(agent) << error;
    // Declared after the printer and the agent it is given, so it is destroyed before either of
    // them.
    devsim::NetLink link(*printer, *agent);

    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in self{};
    self.sin_family = AF_INET;
    // Binding fixes the sender address that Policy_1 names below; the port stays 0, so the kernel
    // picks one.
    self.sin_addr.s_addr = inet("127.0.0.1");
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&self), sizeof self), 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(3289);
    to.sin_addr.s_addr = agent->servedAddress();
    // The IP settings query.
    Bytes q(14, 0);
    std::memcpy(q.data(), "TALVO", 5);
    q[5] = 'Q';
    q[9] = 0x10;
    // Sends exactly one datagram per call and waits up to 300 ms for a reply. A timeout counts as
    // no answer, so each expected refusal costs the full wait.
    auto answered = [&] {
        sendto(fd, q.data(), q.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 300) != 1) return false;
        Bytes r(2048);
        return recv(fd, r.data(), r.size(), 0) > 0;
    };
    EXPECT_TRUE(answered());
    // The refusing policy is written completely while IPsec is off, so the check after it shows
    // that a policy alone blocks nothing.
    printer->setSetting(P + "Policy_1/Policy_Select", "Enable");
    printer->setSetting(P + "Policy_1/RemoteAddress", "127.0.0.1");
    printer->setSetting(P + "Policy_1/MethodOfChoosingPort_Select", "Port Number");
    printer->setSetting(P + "Policy_1/TransportProtocol_Select", "UDP");
    printer->setSetting(P + "Policy_1/AccessControl_Select", "Refuse Access");
    EXPECT_TRUE(answered()) << "IPsec still off";
    printer->setSetting(P + "Ipsec_Select", "Enable");
    // Read right before the refused request. The count going up by one shows that the datagram
    // reached the agent, so the silence is the filter's doing and not a lost packet.
    const std::size_t before = agent->receivedCount();
    EXPECT_FALSE(answered());
    EXPECT_EQ(agent->receivedCount(), before + 1) << "taken, not answered";
    // The agent is not restarted: the changed setting has to apply to the very next request.
    printer->setSetting(P + "Policy_1/AccessControl_Select", "Permit Access");
    EXPECT_TRUE(answered());
    close(fd);
}

}   // namespace
