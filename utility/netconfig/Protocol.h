// The configuration protocol of the printers' network interfaces: datagrams, requests, the
// exchange with its waits and resends, the broadcast exchange, list collection, the authenticator
// and the self-test message. Internal to the API library.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ncf {

constexpr std::uint16_t kPort = 3289;
constexpr std::uint16_t kSnmpPort = 161;
constexpr std::size_t kBufferSize = 1024;
constexpr std::size_t kHeaderSize = 14;
constexpr std::uint32_t kLimitedBroadcast = 0xFFFFFFFFu;   // the same in either byte order

enum class Status : std::uint16_t { Ok = 0x0000, Refused = 0x1000, Interim = 0x2000, Extended = 0xE000 };

enum class Req {
    MacQuery,
    Probe,
    Authenticate,
    Initialise,
    Close,
    CloseApply,
    InterfaceQuery,
    ListQuery,
    IpQuery,
    IpWrite,
    SerialQuery,
    WirelessQuery,
    WirelessSecurityQuery,
    WirelessSecurityWrite,
    WepKeysWrite,
    WifiStatusQuery,
    DnsNamesQuery,
    DnsServersQuery,
    DnsNamesWrite,
    DnsServersWrite,
    AdminQuery,
    LocationQuery,
    AdminWrite,
    LocationWrite,
    StatusBackQuery,
    Reset,
    ClearBuffer,
    BufferSizeQuery,
    ForceSend,
    ClearTimeout,
    ConnectionQuery,
    Block02Query,
    Block03Query,
};

struct RequestInfo {
    Req req;
    char letter;
    std::uint8_t command[4];
    std::uint16_t length;   // without authenticator, keys or servers
    int macAt;              // reply offset of the printer's MAC in a broadcast exchange, -1 none
};
const RequestInfo& requestInfo(Req r);

enum class AuthKind { Plain, Hashed };
enum class ErrorMode { A, B };

// Errors of the exchange layer (also the API's results).
constexpr int kNoReply = -3, kNotSent = -4, kWaitFailed = -5;

// The protocol state of a session (callers serialise).
struct State {
    std::uint8_t send[kBufferSize] = {};
    std::uint8_t recv[kBufferSize] = {};
    std::size_t recvLength = 0;
    std::uint16_t lastStatus = 0;
    std::uint8_t targetMac[6] = {};
    AuthKind authKind = AuthKind::Plain;
    ErrorMode errorMode = ErrorMode::A;
    std::uint32_t maxTimeout = 6;
    std::uint32_t maxRetry = 2;
    int lastError = 0;
    std::vector<int> interfaceSockets;
};
// The state of the session in force (Session.h).
State& state();

// ---- requests, built in state().send; each returns the request length
std::size_t buildRequest(Req r);
void putMac(std::size_t offset, const std::uint8_t* mac);
// Authenticator of a control request already built: MAC at 14, authenticator from 25.
std::size_t buildAuthenticator(const char* password, AuthKind kind);
std::size_t buildControl(Req r, const char* password, AuthKind kind);
std::size_t buildIpWrite(const std::uint8_t* mac, std::uint16_t method, std::uint32_t address,
                         std::uint32_t mask, std::uint32_t gateway);
std::size_t buildWirelessSecurityWrite(const std::uint8_t* mac, std::uint8_t a, std::uint8_t b,
                                       std::uint8_t c);
// keys: count x length bytes in slot order. 0 when it does not fit.
std::size_t buildWepKeysWrite(const std::uint8_t* mac, std::uint8_t slotBits, std::uint8_t count,
                              std::uint8_t length, const std::uint8_t* keys);
std::size_t buildDnsNamesWrite(const std::uint8_t options[2], const char* name1, const char* name2);
std::size_t buildDnsServersWrite(const std::uint8_t options[2], std::uint8_t count,
                                 const std::uint32_t* servers);
std::size_t buildTextWrite(Req r, const char* text);   // AdminWrite or LocationWrite
std::size_t buildForceSend(std::uint8_t value);
// The self-test SetRequest; 0 when the community or enterprise number cannot be encoded.
std::size_t buildSnmpSelfTest(const std::string& community, std::uint32_t enterprise, std::uint8_t value);

// ---- replies
bool matchReply(const std::uint8_t* request, const std::uint8_t* reply, std::size_t length,
                const std::uint8_t* mac, int macOffset);
std::uint16_t be16(const std::uint8_t* p);
std::uint32_t be32(const std::uint8_t* p);

// ---- exchanges (blocking, on the platform clock)
enum class Accept { AskedAddress, AnyAddressWithMac };
// AskedAddress: mac null sends to one address and takes the reply only from that address, port
// 3289; mac given runs a broadcast exchange over the interface sockets, filtered by MAC.
// AnyAddressWithMac: on the caller's socket to one address as above, or, for the limited
// broadcast, to the broadcast destination, taking any printer that carries mac at macOffset.
int exchange(int sock, std::uint32_t address, std::size_t length, const std::uint8_t* mac, int macOffset,
             std::uint32_t* from = nullptr, Accept accept = Accept::AskedAddress);
int snmpExchange(int sock, std::uint32_t address, std::size_t length);
using Offer = std::function<void(const std::uint8_t* reply, std::size_t length, std::uint32_t from)>;
int collectList(std::uint32_t filter, std::uint32_t waitSeconds, const Offer& offer);

// Interface sockets: one per local IPv4 address (at most 16), bound to it.
void openInterfaceSockets();
void closeInterfaceSockets();

// What the exchanges of a session did so far (tests watch these to know where a waiting call is).
struct Counters {
    std::atomic<std::uint64_t> sends{0};
    std::atomic<std::uint64_t> reads{0};
};
// The counters of the session in force.
Counters& counters();

}   // namespace ncf
