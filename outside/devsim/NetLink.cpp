/*
 * Keeps the printer's settings tree and the network agent's IP and SNMP settings in step. A
 * settings signal from the printer runs treeToAgent, which pushes the tree's values into the
 * agent; an IP change reported by the agent runs agentToTree, which writes back the values that
 * differ. The agent also asks a request filter about each sender, answered from the IPsec policies
 * in the same tree. The callbacks hold this object's pointer, so they stay registered just as long
 * as it lives.
 */
#include "outside/devsim/NetAgent.h"
#include "outside/devsim/Printer.h"

#include <arpa/inet.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

namespace devsim {

namespace {

constexpr char kPrefix[] = "Setting/TcpIpCfg/IpV4/";
constexpr std::uint16_t kMethodDhcp = 4;
constexpr std::uint16_t kMethodFixed = 0x8000;

std::string key(const char* name) { return std::string(kPrefix) + name; }

std::string dotted(std::uint32_t address)
{
    char text[INET_ADDRSTRLEN] = {};
    in_addr a{address};
    inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

// Missing and malformed text both give nullopt, so callers need one fallback; the result is in
// network byte order.
std::optional<std::uint32_t> parse(const std::optional<std::string>& text)
{
    in_addr a{};
    if (!text || inet_pton(AF_INET, text->c_str(), &a) != 1) return std::nullopt;
    return a.s_addr;
}

// "a.b.c.d" or "a.b.c.d/p" holding the sender; the empty text holds every sender.
bool addressHolds(const std::string& rule, std::uint32_t sender)
{
    if (rule.empty()) return true;
    const auto slash = rule.find('/');
    const auto address = parse(rule.substr(0, slash));
    if (!address) return false;
    int prefix = 32;
    if (slash != std::string::npos) {
        const std::string p = rule.substr(slash + 1);
        // At most two digits reach stoi, so it can neither throw nor see a sign. A malformed rule
        // holds no sender.
        if (p.empty() || p.size() > 2 || p.find_first_not_of("0123456789") != std::string::npos) return false;
        prefix = std::stoi(p);
        if (prefix > 32) return false;
    }
    // Shifting 32 bits by 32 is undefined, hence the separate case for /0. For /24 the shift gives
    // 0xFFFFFF00, which htonl puts in the byte order of the addresses.
    const std::uint32_t mask = prefix == 0 ? 0 : htonl(~std::uint32_t{0} << (32 - prefix));
    return (sender & mask) == (*address & mask);
}

}   // namespace

// The first enabled policy that fits the sender decides; the default policy answers when none
// does.
bool ipsecAdmitsUdp(const std::function<std::optional<std::string>(const std::string&)>& setting,
                    std::uint32_t sender)
{
    const std::string page = "Setting/IpsecCfg/";
    auto text = [&](const std::string& k) { return setting(k).value_or(""); };
    if (text(page + "Ipsec_Select") != "Enable") return true;
    int count = 0;
    const std::string spec = text(page + "PolicyIndex_IntSpec");
    // The policy count stands after the comma: "1,10" gives 10. Without a readable number it stays
    // 0 and the default policy decides.
    if (const auto comma = spec.find(','); comma != std::string::npos) {
        const std::string n = spec.substr(comma + 1, 3);
        if (!n.empty() && n.find_first_not_of("0123456789") == std::string::npos)
            count = std::min(std::stoi(n), 100);
    }
    for (int i = 1; i <= count; ++i) {
        const std::string p = page + "Policy_" + std::to_string(i) + "/";
        if (text(p + "Policy_Select") != "Enable" || !addressHolds(text(p + "RemoteAddress"), sender))
            continue;
        if (text(p + "MethodOfChoosingPort_Select") == "Port Number") {
            const std::string transport = text(p + "TransportProtocol_Select");
            if (transport != "UDP" && transport != "Any") continue;
        }
        // Only the exact text "Refuse Access" refuses; an absent setting admits.
        return text(p + "AccessControl_Select") != "Refuse Access";
    }
    return text(page + "DefaultPolicy/AccessControl_Select") != "Refuse Access";
}

NetLink::NetLink(Printer& printer, NetAgent& agent) : m_printer(printer), m_agent(agent)
{
    // The served address enters the tree first, so the push below carries it instead of an older
    // one. Both run before the listeners are registered.
    m_printer.setSetting(key("Ip"), dotted(m_agent.servedAddress()));
    treeToAgent();
    m_agent.setIpListener([this](const NetSettings& s) { agentToTree(s); });
    m_agent.setRequestFilter([this](std::uint32_t sender, std::uint16_t) {
        return ipsecAdmitsUdp([this](const std::string& k) { return m_printer.setting(k); }, sender);
    });
    m_listener = m_printer.addListener([this](Signal signal) {
        if (signal == Signal::SettingsChanged) treeToAgent();
    });
}

NetLink::~NetLink()
{
    m_printer.removeListener(m_listener);
    m_agent.setIpListener(nullptr);
    m_agent.setRequestFilter(nullptr);
}

// Keys the tree does not hold, or holds as no address, keep the agent's value.
void NetLink::treeToAgent()
{
    const NetSettings now = m_agent.settings();
    std::uint16_t method = now.addressMethod;
    // "Auto" gives 4 and "Manual" 0x8000; other text keeps the agent's method.
    if (auto acquiring = m_printer.setting(key("Acquiring_Select")))
        method = *acquiring == "Auto" ? kMethodDhcp : *acquiring == "Manual" ? kMethodFixed : method;
    const std::uint32_t address = parse(m_printer.setting(key("Ip"))).value_or(now.address);
    const std::uint32_t mask = parse(m_printer.setting(key("Sm"))).value_or(now.mask);
    const std::uint32_t gateway = parse(m_printer.setting(key("Gw"))).value_or(now.gateway);
    m_agent.setIpSettings(method, address, mask, gateway);

    m_agent.setSnmpReadSettings(
        m_printer.setting("Setting/SnmpCfg/CommunityName/ReadOnly").value_or(now.snmpReadCommunity),
        m_printer.model().modelName);
    const auto v1 = m_printer.setting("Setting/SnmpCfg/SnmpV1_Select");
    const auto v2 = m_printer.setting("Setting/SnmpCfg/SnmpV2_Select");
    // With one key present, the absent one compares unequal to "Enable" and counts as off.
    if (!v1 && !v2) return;
    const auto community = m_printer.setting("Setting/SnmpCfg/CommunityName/ReadWrite");
    m_agent.setSnmpSettings(v1 == "Enable" || v2 == "Enable", community.value_or(now.snmpCommunity));
}

void NetLink::agentToTree(const NetSettings& s)
{
    const std::string acquiring = s.addressMethod == kMethodFixed ? "Manual" : "Auto";
    const std::pair<std::string, std::string> values[] = {
        {key("Acquiring_Select"), acquiring},
        {key("Ip"), dotted(s.address)},
        {key("Sm"), dotted(s.mask)},
        {key("Gw"), dotted(s.gateway)},
    };
    // Writing only differences lets a change that passes through both directions come to rest.
    for (const auto& [path, value] : values)
        if (m_printer.setting(path) != value) m_printer.setSetting(path, value);
}

}   // namespace devsim
