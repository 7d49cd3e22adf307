#include "utility/netconfig/Protocol.h"

#include "platform/base/Clock.h"
#include "platform/crypto/Crypto.h"
#include "platform/net/Net.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ncf {

namespace {

constexpr int kNone = -1;
constexpr std::size_t kMaxInterfaces = 16;
// A list collection restarts its quiet wait on every datagram; this bounds a flood of them.
constexpr int kMaxListDatagrams = 4096;
const std::uint8_t kPlaceholderMac[6] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};

const RequestInfo kRequests[] = {
    {Req::MacQuery, 'Q', {0x00, 0x00, 0x01, 0x00}, 14, 14},
    {Req::Probe, 'S', {0x00, 0x00, 0x01, 0x00}, 25, 14},
    {Req::Authenticate, 'S', {0x00, 0x00, 0x01, 0x00}, 25, 14},
    {Req::Initialise, 'S', {0x00, 0x00, 0x01, 0x00}, 25, 14},
    {Req::Close, 'S', {0x00, 0x00, 0x01, 0x00}, 25, 14},
    {Req::CloseApply, 'S', {0x00, 0x00, 0x01, 0x00}, 25, 14},
    {Req::InterfaceQuery, 'Q', {0x00, 0x00, 0x00, 0x00}, 14, 54},
    {Req::ListQuery, 'P', {0x00, 0x00, 0x00, 0x00}, 14, kNone},
    {Req::IpQuery, 'Q', {0x00, 0x00, 0x00, 0x10}, 14, 15},
    {Req::IpWrite, 'S', {0x00, 0x00, 0x00, 0x10}, 35, 15},
    {Req::SerialQuery, 'Q', {0x03, 0x00, 0x00, 0x03}, 14, 14},
    {Req::WirelessQuery, 'Q', {0x00, 0x00, 0x00, 0x51}, 14, 14},
    {Req::WirelessSecurityQuery, 'Q', {0x00, 0x00, 0x00, 0x64}, 14, 14},
    {Req::WirelessSecurityWrite, 'S', {0x00, 0x00, 0x00, 0x64}, 23, kNone},
    {Req::WepKeysWrite, 'S', {0x00, 0x00, 0x00, 0x52}, 24, kNone},
    {Req::WifiStatusQuery, 'Q', {0x00, 0x00, 0x00, 0x61}, 14, kNone},
    {Req::DnsNamesQuery, 'Q', {0x00, 0x00, 0x00, 0x11}, 14, kNone},
    {Req::DnsServersQuery, 'Q', {0x00, 0x00, 0x00, 0x12}, 14, kNone},
    {Req::DnsNamesWrite, 'S', {0x00, 0x00, 0x00, 0x11}, 331, kNone},
    {Req::DnsServersWrite, 'S', {0x00, 0x00, 0x00, 0x12}, 17, kNone},
    {Req::AdminQuery, 'Q', {0x00, 0x00, 0x00, 0x04}, 14, kNone},
    {Req::LocationQuery, 'Q', {0x00, 0x00, 0x00, 0x03}, 14, kNone},
    {Req::AdminWrite, 'S', {0x00, 0x00, 0x00, 0x04}, 270, kNone},
    {Req::LocationWrite, 'S', {0x00, 0x00, 0x00, 0x03}, 270, kNone},
    {Req::StatusBackQuery, 'Q', {0x03, 0x00, 0x00, 0x10}, 14, kNone},
    {Req::Reset, 'C', {0x03, 0x00, 0x00, 0x12}, 15, kNone},
    {Req::ClearBuffer, 'C', {0x03, 0x00, 0x00, 0x13}, 14, kNone},
    {Req::BufferSizeQuery, 'Q', {0x03, 0x00, 0x00, 0x14}, 14, kNone},
    {Req::ForceSend, 'C', {0x03, 0x00, 0x00, 0x15}, 15, kNone},
    {Req::ClearTimeout, 'C', {0x03, 0x00, 0x00, 0x16}, 14, kNone},
    {Req::ConnectionQuery, 'Q', {0x03, 0x00, 0x00, 0x17}, 14, kNone},
    {Req::Block02Query, 'Q', {0x02, 0x00, 0x00, 0x00}, 14, kNone},
    {Req::Block03Query, 'Q', {0x03, 0x00, 0x00, 0x01}, 14, kNone},
};

// Bytes 20-22 of the control writes.
struct ControlBytes {
    Req req;
    std::uint8_t b[3];
};
const ControlBytes kControls[] = {
    {Req::Probe, {0x50, 0x00, 0x00}},      {Req::Authenticate, {0xF0, 0x00, 0x0A}},
    {Req::Initialise, {0xFE, 0x01, 0x01}}, {Req::Close, {0x00, 0x00, 0x00}},
    {Req::CloseApply, {0x01, 0x00, 0x12}},
};

void putBe16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v >> 8);
    p[1] = static_cast<std::uint8_t>(v);
}

void setLength(std::size_t length)
{
    putBe16(state().send + 12, static_cast<std::uint16_t>(length - kHeaderSize));
}

sockaddr_in socketAddress(std::uint32_t address, std::uint16_t port)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = address;
    sa.sin_port = htons(port);
    return sa;
}

void setBroadcast(int sock, int on) { setsockopt(sock, SOL_SOCKET, SO_BROADCAST, &on, sizeof on); }

void broadcastFromInterfaces(std::size_t length)
{
    State& s = state();
    sockaddr_in to = socketAddress(plat::net::broadcastDestination(), kPort);
    for (int fd : s.interfaceSockets) {
        setBroadcast(fd, 1);
        (void)sendto(fd, s.send, length, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        setBroadcast(fd, 0);
    }
}

enum class Route { OneAddress, Broadcast, AnyWithMac, Snmp };

// Reads one datagram into the receive buffer; the rest of the buffer is cleared so that a short
// reply never shows bytes of an older one.
int readDatagram(int fd, sockaddr_in* from)
{
    State& s = state();
    socklen_t len = sizeof *from;
    ssize_t n = recvfrom(fd, s.recv, kBufferSize, 0, reinterpret_cast<sockaddr*>(from), &len);
    if (n < 0) {
        s.lastError = errno;
        return kWaitFailed;
    }
    counters().reads.fetch_add(1);
    s.recvLength = static_cast<std::size_t>(n);
    std::memset(s.recv + n, 0, kBufferSize - static_cast<std::size_t>(n));
    return static_cast<int>(n);
}

int run(Route route, int sock, std::uint32_t address, std::size_t length, const std::uint8_t* mac,
        int macOffset, std::uint32_t* from)
{
    State& s = state();
    if (length < kHeaderSize || length > kBufferSize) return kNotSent;
    const bool viaInterfaces = route == Route::Broadcast;
    if (viaInterfaces) {
        if (s.send[5] == 'Q')
            s.send[5] = 'P';
        else if (s.send[5] == 'S')
            s.send[5] = 'I';
        openInterfaceSockets();
    }
    struct Closer {
        bool on;
        ~Closer()
        {
            if (on) closeInterfaceSockets();
        }
    } closer{viaInterfaces};

    const std::uint16_t port = route == Route::Snmp ? kSnmpPort : kPort;
    std::uint32_t dest = address;
    if (route == Route::AnyWithMac && address == kLimitedBroadcast) dest = plat::net::broadcastDestination();
    const std::uint64_t waitMs = static_cast<std::uint64_t>(s.maxTimeout) * 1000;
    const std::uint32_t maxAttempts = s.maxRetry ? s.maxRetry : 1;
    std::uint32_t attempts = 0;

    for (;;) {
        std::uint64_t deadline = plat::clock().nowMs() + waitMs;
        if (viaInterfaces) {
            broadcastFromInterfaces(length);
        } else {
            sockaddr_in to = socketAddress(dest, port);
            ssize_t n = sendto(sock, s.send, length, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
            if (n < 0) {
                s.lastError = errno;
                return kNotSent;
            }
            if (static_cast<std::size_t>(n) != length) return kNotSent;
        }
        counters().sends.fetch_add(1);

        for (;;) {
            const int* fds = viaInterfaces ? s.interfaceSockets.data() : &sock;
            int count = viaInterfaces ? static_cast<int>(s.interfaceSockets.size()) : 1;
            int ready = 0, err = 0;
            plat::net::WaitResult w = plat::net::waitReadable(fds, count, deadline, &ready, &err);
            if (w == plat::net::WaitResult::TimedOut) break;
            if (w == plat::net::WaitResult::Failed) {
                s.lastError = err;
                return kWaitFailed;
            }
            sockaddr_in sa{};
            int n = readDatagram(fds[ready], &sa);
            if (n < 0) return n;
            bool fromOk = ntohs(sa.sin_port) == port &&
                (route == Route::Broadcast || route == Route::AnyWithMac || sa.sin_addr.s_addr == dest);
            if (route == Route::Snmp) {
                if (fromOk) return n;
            } else if (fromOk &&
                       matchReply(s.send, s.recv, static_cast<std::size_t>(n),
                                  route == Route::OneAddress ? nullptr : mac, macOffset)) {
                s.lastStatus = be16(s.recv + 10);
                if (s.lastStatus != static_cast<std::uint16_t>(Status::Interim)) {
                    if (from) *from = sa.sin_addr.s_addr;
                    return n;
                }
            }
            deadline = plat::clock().nowMs() + waitMs;
        }
        if (++attempts >= maxAttempts) return kNoReply;
    }
}

}   // namespace

const RequestInfo& requestInfo(Req r)
{
    for (const RequestInfo& i : kRequests)
        if (i.req == r) return i;
    return kRequests[0];
}

std::uint16_t be16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }
std::uint32_t be32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
        static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

std::size_t buildRequest(Req r)
{
    State& s = state();
    const RequestInfo& info = requestInfo(r);
    std::memset(s.send, 0, kBufferSize);
    std::memcpy(s.send, "TALVO", 5);
    s.send[5] = static_cast<std::uint8_t>(info.letter);
    std::memcpy(s.send + 6, info.command, 4);
    for (const ControlBytes& c : kControls)
        if (c.req == r) {
            putMac(14, kPlaceholderMac);
            std::memcpy(s.send + 20, c.b, 3);
        }
    switch (r) {
    case Req::IpWrite:
        s.send[14] = 0x01;
        putMac(15, kPlaceholderMac);
        break;
    case Req::WirelessSecurityWrite:
    case Req::WepKeysWrite: putMac(14, kPlaceholderMac); break;
    case Req::Reset: s.send[14] = 0x01; break;
    default: break;
    }
    setLength(info.length);
    return info.length;
}

void putMac(std::size_t offset, const std::uint8_t* mac) { std::memcpy(state().send + offset, mac, 6); }

std::size_t buildAuthenticator(const char* password, AuthKind kind)
{
    State& s = state();
    putMac(14, s.targetMac);
    std::size_t n = 0;
    if (kind == AuthKind::Hashed) {
        char macText[18];
        const std::uint8_t* m = s.targetMac;
        std::snprintf(macText, sizeof macText, "%02X:%02X:%02X:%02X:%02X:%02X", m[0], m[1], m[2], m[3], m[4],
                      m[5]);
        std::string text = std::string(password ? password : "") + macText;
        n = 32;
        if (auto d = plat::crypto::md5(text)) {
            std::string hex = plat::crypto::toHex(*d);
            std::memcpy(s.send + 25, hex.data(), 32);
        } else {
            std::memset(s.send + 25, 0, 32);
        }
        // The text held the password; do not leave it in freed memory.
        volatile char* p = text.data();
        for (std::size_t i = 0; i < text.size(); ++i) p[i] = 0;
    } else {
        n = password ? std::strlen(password) : 0;
        if (n > kBufferSize - 25) n = kBufferSize - 25;
        if (n) std::memcpy(s.send + 25, password, n);
    }
    putBe16(s.send + 23, static_cast<std::uint16_t>(n));
    setLength(25 + n);
    return n;
}

std::size_t buildControl(Req r, const char* password, AuthKind kind)
{
    buildRequest(r);
    return 25 + buildAuthenticator(password, kind);
}

std::size_t buildIpWrite(const std::uint8_t* mac, std::uint16_t method, std::uint32_t address,
                         std::uint32_t mask, std::uint32_t gateway)
{
    std::size_t len = buildRequest(Req::IpWrite);
    std::uint8_t* b = state().send;
    putMac(15, mac);
    putBe16(b + 21, method);
    std::memcpy(b + 23, &address, 4);
    std::memcpy(b + 27, &mask, 4);
    std::memcpy(b + 31, &gateway, 4);
    return len;
}

std::size_t buildWirelessSecurityWrite(const std::uint8_t* mac, std::uint8_t a, std::uint8_t b,
                                       std::uint8_t c)
{
    std::size_t len = buildRequest(Req::WirelessSecurityWrite);
    putMac(14, mac);
    state().send[20] = a;
    state().send[21] = b;
    state().send[22] = c;
    return len;
}

std::size_t buildWepKeysWrite(const std::uint8_t* mac, std::uint8_t slotBits, std::uint8_t count,
                              std::uint8_t length, const std::uint8_t* keys)
{
    std::size_t total = 24 + static_cast<std::size_t>(count) * length;
    if (total > kBufferSize) return 0;
    buildRequest(Req::WepKeysWrite);
    std::uint8_t* b = state().send;
    putMac(14, mac);
    b[20] = slotBits;
    b[22] = count;
    b[23] = length;
    if (total > 24) std::memcpy(b + 24, keys, total - 24);
    setLength(total);
    return total;
}

std::size_t buildDnsNamesWrite(const std::uint8_t options[2], const char* name1, const char* name2)
{
    std::size_t len = buildRequest(Req::DnsNamesWrite);
    std::uint8_t* b = state().send;
    b[14] = options[0];
    b[15] = options[1];
    std::strncpy(reinterpret_cast<char*>(b + 16), name1 ? name1 : "", 62);
    std::strncpy(reinterpret_cast<char*>(b + 79), name2 ? name2 : "", 251);
    return len;
}

std::size_t buildDnsServersWrite(const std::uint8_t options[2], std::uint8_t count,
                                 const std::uint32_t* servers)
{
    if (count > 8) return 0;
    buildRequest(Req::DnsServersWrite);
    std::uint8_t* b = state().send;
    b[14] = options[0];
    b[15] = options[1];
    b[16] = count;
    if (count) std::memcpy(b + 17, servers, 4u * count);
    std::size_t len = 17 + 4u * count;
    setLength(len);
    return len;
}

std::size_t buildTextWrite(Req r, const char* text)
{
    std::size_t len = buildRequest(r);
    std::strncpy(reinterpret_cast<char*>(state().send + 14), text ? text : "", 255);
    return len;
}

std::size_t buildForceSend(std::uint8_t value)
{
    std::size_t len = buildRequest(Req::ForceSend);
    state().send[14] = value;
    return len;
}

std::size_t buildSnmpSelfTest(const std::string& community, std::uint32_t enterprise, std::uint8_t value)
{
    if (community.size() > 64 || enterprise == 0 || enterprise >= (1u << 28)) return 0;
    std::uint8_t ent[4];
    std::size_t entLen = 0;
    for (int shift = 21; shift >= 0; shift -= 7) {
        std::uint8_t part = static_cast<std::uint8_t>((enterprise >> shift) & 0x7F);
        if (entLen || part || shift == 0)
            ent[entLen++] = static_cast<std::uint8_t>(part | (shift ? 0x80 : 0));
    }
    std::vector<std::uint8_t> oid = {0x2B, 0x06, 0x01, 0x04, 0x01};
    oid.insert(oid.end(), ent, ent + entLen);
    for (std::uint8_t v : {0x01, 0x01, 0x03, 0x01, 0x01, 0x23, 0x00}) oid.push_back(v);

    auto tlv = [](std::uint8_t tag, const std::vector<std::uint8_t>& content) {
        std::vector<std::uint8_t> out = {tag, static_cast<std::uint8_t>(content.size())};
        out.insert(out.end(), content.begin(), content.end());
        return out;
    };
    auto cat = [](std::initializer_list<std::vector<std::uint8_t>> parts) {
        std::vector<std::uint8_t> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    std::vector<std::uint8_t> binding = tlv(0x30, cat({tlv(0x06, oid), {0x02, 0x01, value}}));
    std::vector<std::uint8_t> pdu = tlv(
        0xA3,
        cat({{0x02, 0x03, 0x00, 0x11, 0x22}, {0x02, 0x01, 0x00}, {0x02, 0x01, 0x00}, tlv(0x30, binding)}));
    std::vector<std::uint8_t> msg =
        tlv(0x30,
            cat({{0x02, 0x01, 0x00},
                 tlv(0x04, std::vector<std::uint8_t>(community.begin(), community.end())),
                 pdu}));
    if (msg.size() > kBufferSize) return 0;
    std::memset(state().send, 0, kBufferSize);
    std::memcpy(state().send, msg.data(), msg.size());
    return msg.size();
}

bool matchReply(const std::uint8_t* request, const std::uint8_t* reply, std::size_t length,
                const std::uint8_t* mac, int macOffset)
{
    if (length < kHeaderSize || std::memcmp(reply, "TALVO", 5) != 0) return false;
    char letter = static_cast<char>(request[5]);
    if (letter < 'A' || letter > 'Z' || reply[5] != static_cast<std::uint8_t>(letter - 'A' + 'a'))
        return false;
    if (std::memcmp(reply + 6, request + 6, 4) != 0) return false;
    if (mac && macOffset >= 0) {
        std::size_t at = static_cast<std::size_t>(macOffset);
        if (length < at + 6 || std::memcmp(reply + at, mac, 6) != 0) return false;
    }
    return true;
}

int exchange(int sock, std::uint32_t address, std::size_t length, const std::uint8_t* mac, int macOffset,
             std::uint32_t* from, Accept accept)
{
    if (accept == Accept::AnyAddressWithMac)
        return run(address == kLimitedBroadcast ? Route::AnyWithMac : Route::OneAddress, sock, address,
                   length, mac, macOffset, from);
    return run(mac ? Route::Broadcast : Route::OneAddress, sock, address, length, mac, macOffset, from);
}

int snmpExchange(int sock, std::uint32_t address, std::size_t length)
{
    return run(Route::Snmp, sock, address, length, nullptr, kNone, nullptr);
}

void openInterfaceSockets()
{
    closeInterfaceSockets();
    State& s = state();
    std::vector<plat::net::InterfaceAddress> list = plat::net::localAddresses();
    for (std::size_t i = 0; i < list.size() && i < kMaxInterfaces; ++i) {
        int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd < 0) continue;
        sockaddr_in sa = socketAddress(list[i].address, 0);
        if (bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
            close(fd);
            continue;
        }
        s.interfaceSockets.push_back(fd);
    }
}

void closeInterfaceSockets()
{
    State& s = state();
    for (int fd : s.interfaceSockets) {
        shutdown(fd, SHUT_RDWR);
        close(fd);
    }
    s.interfaceSockets.clear();
}

int collectList(std::uint32_t filter, std::uint32_t waitSeconds, const Offer& offer)
{
    State& s = state();
    openInterfaceSockets();
    broadcastFromInterfaces(kHeaderSize);
    counters().sends.fetch_add(1);
    const std::uint64_t waitMs = static_cast<std::uint64_t>(waitSeconds ? waitSeconds : 5) * 1000;
    for (int datagrams = 0; datagrams < kMaxListDatagrams; ++datagrams) {
        std::uint64_t deadline = plat::clock().nowMs() + waitMs;
        int ready = 0, err = 0;
        plat::net::WaitResult w = plat::net::waitReadable(
            s.interfaceSockets.data(), static_cast<int>(s.interfaceSockets.size()), deadline, &ready, &err);
        if (w == plat::net::WaitResult::TimedOut) return 0;
        if (w == plat::net::WaitResult::Failed) {
            s.lastError = err;
            return kWaitFailed;
        }
        sockaddr_in sa{};
        int n = readDatagram(s.interfaceSockets[static_cast<std::size_t>(ready)], &sa);
        if (n < 0) return n;
        static const std::uint8_t listCommand[4] = {0, 0, 0, 0};
        if (n < static_cast<int>(kHeaderSize) || ntohs(sa.sin_port) != kPort ||
            std::memcmp(s.recv, "TALVO", 5) != 0 || s.recv[5] != 'p' ||
            std::memcmp(s.recv + 6, listCommand, 4) != 0)
            continue;
        s.lastStatus = be16(s.recv + 10);
        if (filter == kLimitedBroadcast) {
            offer(s.recv, static_cast<std::size_t>(n), sa.sin_addr.s_addr);
        } else if (sa.sin_addr.s_addr == filter) {
            offer(s.recv, static_cast<std::size_t>(n), sa.sin_addr.s_addr);
            return 0;
        }
    }
    return 0;
}

}   // namespace ncf
