// The network side of the simulated printer: a UDP agent that answers the configuration protocol
// on port 3289 (and, when asked, the self-test SNMP set on port 161) with its own settings and
// administrator password. It binds only to a loopback address, or to any address inside a
// network namespace that the caller names (tests create those themselves).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace devsim {

// Addresses in network byte order.
struct NetSettings {
    std::array<std::uint8_t, 6> mac{0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    std::string interfaceName = "YQ-K1 Ethernet";
    std::uint8_t hardware[2] = {0x20, 0x01};   // major, minor
    std::uint8_t software[2] = {0x01, 0x02};
    std::uint32_t numbers[3] = {1, 2, 3};   // the interface answer's three 32-bit numbers
    // Extended answers (status 0xE000) to the interface, list and probe requests.
    bool extended = false;
    std::uint8_t extendedBytes[4] = {0, 1, 0, 0};   // reply 68-71; byte 1 is the interface kind
    std::uint32_t capabilities = 4;
    std::uint8_t authKind = 0;   // 0 plain (no extended probe answer), 1 or 2 hashed
    std::string password;        // administrator password

    std::uint16_t addressMethod = 0x8000;
    std::uint32_t address = 0, mask = 0, gateway = 0;
    std::string serialNumber = "SIM00001";

    std::uint8_t wirelessSetting = 1;
    std::array<std::uint8_t, 32> ssid{};
    std::uint8_t security = 0, securityKind = 0, keyIndex = 0;
    std::uint8_t wepSlots = 0, wepLength = 0;
    std::array<std::array<std::uint8_t, 13>, 4> wepKeys{};
    std::array<std::uint8_t, 44> wifiStatus{};   // reply bytes 20-63

    std::uint8_t dnsNameOptions[2] = {0, 0};
    std::string dnsName1, dnsName2;
    std::uint8_t dnsServerOptions[2] = {0, 0};
    std::uint8_t dnsCount = 0;   // answered as it stands, even above 8
    std::array<std::uint32_t, 8> dnsServers{};

    std::string admin, location;
    std::array<std::uint8_t, 12> statusBack{};
    std::uint32_t bufferSizes[2] = {4096, 1024};
    std::uint32_t connectionAddress = 0;
    std::uint8_t block02Head[3] = {0, 0, 0};
    std::vector<std::uint8_t> block02Data, block02Rest;
    std::array<std::uint8_t, 164> block03{};   // reply bytes 20-183

    std::string snmpCommunity = "qorte";
    // The model-name GET takes this community or snmpCommunity.
    std::string snmpReadCommunity = "public";
    // The self-test set and the model-name GET are answered only while SNMP v1 or v2 is on.
    bool snmpAnswered = true;
    // The model-name object's answer (an OCTET STRING).
    std::string snmpModelName;
    std::uint32_t enterpriseNumber = 0;
    // Replies go out this long after the request, on the platform clock.
    std::uint32_t replyDelayMs = 0;
    // After a session that changed the IP settings: silent this long on the platform clock (the
    // interface restarts), then answering at the new fixed address (0: no restart, the address
    // the agent serves stays). With the DHCP method it keeps its address, or takes dhcpAddress.
    std::uint32_t ipRestartMs = 0;
    std::uint32_t dhcpAddress = 0;
};

class NetAgent {
public:
    struct Options {
        std::string address = "127.0.0.1";   // loopback, or any address with netns
        std::string netns;                   // name under /run/netns, created by the caller
        bool broadcast = false;              // also take datagrams sent to 255.255.255.255
        bool snmp = false;                   // also answer on port 161
        std::uint16_t snmpPort = 161;        // tests name a port of their own
    };
    static std::unique_ptr<NetAgent> start(const NetSettings& settings, const Options& options,
                                           std::string* error = nullptr);
    ~NetAgent();
    NetAgent(const NetAgent&) = delete;
    NetAgent& operator=(const NetAgent&) = delete;

    NetSettings settings() const;
    void setSettings(const NetSettings& s);

    // Requests are named "mac", "probe", "auth", "init", "close", "apply", "nic", "ip", "ipwrite",
    // "serial", "wireless", "wsec", "wsecwrite", "wep", "wifi", "dnsnames", "dnsservers",
    // "dnsnameswrite", "dnsserverswrite", "admin", "location", "adminwrite", "locationwrite",
    // "asb", "reset", "clearbuffer", "buffersize", "forcesend", "cleartimeout", "connection",
    // "block02", "block03", "snmp".
    void forceStatus(const std::string& request, std::uint16_t status);   // answer with this status
    void forceLength(const std::string& request, std::size_t length);     // cut the answer to this
    void setSilent(bool silent);                                          // answer nothing

    // The last kKeptDatagrams datagrams taken, in order (SNMP ones included), and how many were
    // taken in all: the agent's memory stays bounded whatever it is sent.
    static constexpr std::size_t kKeptDatagrams = 256;
    std::vector<std::vector<std::uint8_t>> received() const;
    std::size_t receivedCount() const;
    std::size_t count(const std::string& request) const;   // requests of that name answered or not
    int lastForceSendValue() const;
    int lastSnmpValue() const;   // -1 before any accepted set
    std::size_t acceptedSnmpSets() const;
    bool sessionOpen() const;
    // The address it answers at (network byte order), and whether an interface restart is on.
    std::uint32_t servedAddress() const;
    bool restarting() const;

    // The IP settings (address method, address, mask, gateway; network byte order) as a settings
    // change on the printer's side brings them: taken as a session that wrote them would be
    // (a changed fixed address restarts the interface when ipRestartMs says so).
    void setIpSettings(std::uint16_t method, std::uint32_t address, std::uint32_t mask,
                       std::uint32_t gateway);
    // Told, on the agent's thread and without its lock, of the settings after a session that
    // changed the IP settings ended; null stops it (returns once a call in progress is done).
    void setIpListener(std::function<void(const NetSettings&)> listener);
    // The SNMP agent's community of the self-test set and whether it answers at all.
    void setSnmpSettings(bool answered, const std::string& community);
    // The read-only community and the model name that the model-name GET answers.
    void setSnmpReadSettings(const std::string& readCommunity, const std::string& modelName);
    // Asked, on the agent's thread and without its lock, before a datagram is answered: the
    // sender's address (network byte order) and the local port; false leaves it unanswered
    // (it still counts as received). Null admits everything.
    void setRequestFilter(std::function<bool(std::uint32_t, std::uint16_t)> filter);

private:
    struct Impl;
    explicit NetAgent(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

class Printer;

// The printer's IP filter for UDP: while "Setting/IpsecCfg/Ipsec_Select" is "Enable", the first
// enabled group policy whose remote address and prefix hold the sender (a port-number policy only
// with the transport "UDP" or "Any") decides, else the default policy: "Refuse Access" refuses,
// "Permit Access" and "IPsec" admit. `setting` reads a key of the printer's tree.
bool ipsecAdmitsUdp(const std::function<std::optional<std::string>(const std::string&)>& setting,
                    std::uint32_t sender);

// The printer's settings tree and its agent as one state: the tree's "Setting/TcpIpCfg/IpV4/"
// keys (Acquiring_Select "Auto" for DHCP, "Manual" for a fixed address; Ip, Sm, Gw dotted) and
// the agent's IP settings. At the start the agent's served address becomes the tree's Ip and the
// tree's method, mask and gateway the agent's. Then a settings change of the printer (an apply)
// changes what the agent answers, and an IP write through the agent changes the tree. The SNMP
// part goes one way: the tree's read/write community ("Setting/SnmpCfg/CommunityName/ReadWrite")
// is the community the agent's SNMP set takes, and it is answered only while
// "Setting/SnmpCfg/SnmpV1_Select" or "SnmpV2_Select" is "Enable" (a tree without these keys
// keeps the agent's own). The agent answers only what the IP filter admits. The link goes before
// the printer and the agent.
class NetLink {
public:
    NetLink(Printer& printer, NetAgent& agent);
    ~NetLink();
    NetLink(const NetLink&) = delete;
    NetLink& operator=(const NetLink&) = delete;

private:
    void treeToAgent();
    void agentToTree(const NetSettings& s);

    Printer& m_printer;
    NetAgent& m_agent;
    int m_listener = 0;
};

}   // namespace devsim
