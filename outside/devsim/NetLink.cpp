#include "outside/devsim/NetAgent.h"
#include "outside/devsim/Printer.h"

#include <arpa/inet.h>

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

std::optional<std::uint32_t> parse(const std::optional<std::string>& text)
{
    in_addr a{};
    if (!text || inet_pton(AF_INET, text->c_str(), &a) != 1) return std::nullopt;
    return a.s_addr;
}

}   // namespace

NetLink::NetLink(Printer& printer, NetAgent& agent) : m_printer(printer), m_agent(agent)
{
    m_printer.setSetting(key("Ip"), dotted(m_agent.servedAddress()));
    treeToAgent();
    m_agent.setIpListener([this](const NetSettings& s) { agentToTree(s); });
    m_listener = m_printer.addListener([this](Signal signal) {
        if (signal == Signal::SettingsChanged) treeToAgent();
    });
}

NetLink::~NetLink()
{
    m_printer.removeListener(m_listener);
    m_agent.setIpListener(nullptr);
}

// Keys the tree does not hold, or holds as no address, keep the agent's value.
void NetLink::treeToAgent()
{
    const NetSettings now = m_agent.settings();
    std::uint16_t method = now.addressMethod;
    if (auto acquiring = m_printer.setting(key("Acquiring_Select")))
        method = *acquiring == "Auto" ? kMethodDhcp : *acquiring == "Manual" ? kMethodFixed : method;
    const std::uint32_t address = parse(m_printer.setting(key("Ip"))).value_or(now.address);
    const std::uint32_t mask = parse(m_printer.setting(key("Sm"))).value_or(now.mask);
    const std::uint32_t gateway = parse(m_printer.setting(key("Gw"))).value_or(now.gateway);
    m_agent.setIpSettings(method, address, mask, gateway);

    const auto v1 = m_printer.setting("Setting/SnmpCfg/SnmpV1_Select");
    const auto v2 = m_printer.setting("Setting/SnmpCfg/SnmpV2_Select");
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
    for (const auto& [path, value] : values)
        if (m_printer.setting(path) != value) m_printer.setSetting(path, value);
}

}   // namespace devsim
