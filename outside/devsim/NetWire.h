// The datagrams of the configuration protocol as the UDP agent reads and writes them: every
// request and reply starts with a 14-byte head; numbers are big-endian; addresses stand in
// network byte order. Every field is made of bytes, so the structs have no padding and are
// copied to and from the wire with memcpy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace devsim::wire {

struct Be16 {
    std::uint8_t b[2];
    void set(std::uint16_t v)
    {
        b[0] = static_cast<std::uint8_t>(v >> 8);
        b[1] = static_cast<std::uint8_t>(v);
    }
    std::uint16_t get() const { return static_cast<std::uint16_t>(b[0] << 8 | b[1]); }
};

struct Be32 {
    std::uint8_t b[4];
    void set(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    }
};

using Mac = std::uint8_t[6];
using Address = std::uint8_t[4];   // network byte order

struct Head {
    char maker[5];         // "TALVO"
    std::uint8_t letter;   // request: Q, P (broadcast) query; S, I (broadcast) write; C command
    std::uint8_t group;    //   the reply carries the letter in lower case
    std::uint8_t zero;
    std::uint8_t control;   // 1: session control (group 0, code 0)
    std::uint8_t code;
    Be16 status;   // reply
    Be16 length;   // reply: bytes after the head
};
static_assert(sizeof(Head) == 14);
static_assert(offsetof(Head, letter) == 5);
static_assert(offsetof(Head, control) == 8);
static_assert(offsetof(Head, code) == 9);
static_assert(offsetof(Head, status) == 10);
static_assert(offsetof(Head, length) == 12);

// --- session control -------------------------------------------------------------------------

// probe, auth, init, apply, close; the password field ends the request.
struct ControlRequest {
    Head head;
    Mac mac;
    std::uint8_t kind;   // 0x50 probe, 0xF0 auth, 0xFE init, 0x01 apply, 0x00 close
    std::uint8_t unknown[2];
    Be16 passwordLength;
    // password bytes follow
};
static_assert(sizeof(ControlRequest) == 25);
static_assert(offsetof(ControlRequest, kind) == 20);
static_assert(offsetof(ControlRequest, passwordLength) == 23);

struct MacReply {
    Head head;
    Mac mac;
    std::uint8_t rest[12];
};
static_assert(sizeof(MacReply) == 32);

struct ProbeReply {
    Head head;
    Mac mac;
    std::uint8_t unknown[20];
    std::uint8_t authKind;   // with the extended status
    std::uint8_t rest[7];
};
static_assert(sizeof(ProbeReply) == 48);
static_assert(offsetof(ProbeReply, authKind) == 40);

// The reply to auth, init, apply and close echoes the request's bytes 14-24.
struct ControlReply {
    Head head;
    std::uint8_t echo[11];
};
static_assert(sizeof(ControlReply) == 25);

// --- the interface ---------------------------------------------------------------------------

struct NicReply {
    Head head;
    char interfaceName[32];
    Be32 number0;
    std::uint8_t hardware[2];
    std::uint8_t software[2];
    Mac mac;
    Be32 number1;
    Be32 number2;
};
static_assert(sizeof(NicReply) == 68);
static_assert(offsetof(NicReply, number0) == 46);
static_assert(offsetof(NicReply, hardware) == 50);
static_assert(offsetof(NicReply, software) == 52);
static_assert(offsetof(NicReply, mac) == 54);
static_assert(offsetof(NicReply, number1) == 60);
static_assert(offsetof(NicReply, number2) == 64);

struct NicExtendedReply {
    NicReply nic;
    std::uint8_t extendedBytes[4];
    Be32 capabilities;
};
static_assert(sizeof(NicExtendedReply) == 76);
static_assert(offsetof(NicExtendedReply, extendedBytes) == 68);
static_assert(offsetof(NicExtendedReply, capabilities) == 72);

// The address query's reply and the address write's request share this layout.
struct IpBlock {
    Head head;
    std::uint8_t one;   // 1
    Mac mac;
    Be16 method;
    Address address, mask, gateway;
};
static_assert(sizeof(IpBlock) == 35);
static_assert(offsetof(IpBlock, mac) == 15);
static_assert(offsetof(IpBlock, method) == 21);
static_assert(offsetof(IpBlock, address) == 23);
static_assert(offsetof(IpBlock, mask) == 27);
static_assert(offsetof(IpBlock, gateway) == 31);

struct IpWriteReply {
    Head head;
    std::uint8_t one;
    Mac mac;
    std::uint8_t rest[16];
};
static_assert(sizeof(IpWriteReply) == 37);

// Replies and write requests that start with the printer's MAC address.
struct MacHead {
    Head head;
    Mac mac;
};
static_assert(sizeof(MacHead) == 20);

// --- wireless --------------------------------------------------------------------------------

struct WirelessReply {
    MacHead head;
    std::uint8_t unknown;
    std::uint8_t setting;
    std::uint8_t ssid[32];
    std::uint8_t rest[26];
};
static_assert(sizeof(WirelessReply) == 80);
static_assert(offsetof(WirelessReply, setting) == 21);
static_assert(offsetof(WirelessReply, ssid) == 22);

// The security query's reply (34 bytes) and the security write's request (23).
struct SecurityBlock {
    MacHead head;
    std::uint8_t security, kind, keyIndex;
};
static_assert(sizeof(SecurityBlock) == 23);
static_assert(offsetof(SecurityBlock, security) == 20);

struct SecurityReply {
    SecurityBlock block;
    std::uint8_t rest[11];
};
static_assert(sizeof(SecurityReply) == 34);

struct WepRequest {
    MacHead head;
    std::uint8_t slots;   // bit i: key i follows
    std::uint8_t unknown;
    std::uint8_t count;    // keys that follow
    std::uint8_t length;   // bytes of each key, at most 13
    // the keys follow
};
static_assert(sizeof(WepRequest) == 24);
static_assert(offsetof(WepRequest, count) == 22);

struct WepReply {
    MacHead head;
    std::uint8_t rest[4];
};
static_assert(sizeof(WepReply) == 24);

struct WifiReply {
    MacHead head;   // the MAC field stays zero here
    std::uint8_t status[44];
};
static_assert(sizeof(WifiReply) == 64);

// --- names and servers -----------------------------------------------------------------------

// The host names' reply and write request.
struct DnsNamesBlock {
    Head head;
    std::uint8_t options[2];
    char name1[63];
    char name2[252];
};
static_assert(sizeof(DnsNamesBlock) == 331);
static_assert(offsetof(DnsNamesBlock, name1) == 16);
static_assert(offsetof(DnsNamesBlock, name2) == 79);

// The name servers' reply and write request; `count` addresses follow.
struct DnsServersHead {
    Head head;
    std::uint8_t options[2];
    std::uint8_t count;
};
static_assert(sizeof(DnsServersHead) == 17);

// The administrator's and the location's reply and write request.
struct TextBlock {
    Head head;
    char text[256];
};
static_assert(sizeof(TextBlock) == 270);

// --- the printer's side ----------------------------------------------------------------------

struct StatusBackReply {
    Head head;
    std::uint8_t unknown;
    std::uint8_t status[12];
};
static_assert(sizeof(StatusBackReply) == 27);
static_assert(offsetof(StatusBackReply, status) == 15);

struct BufferSizeReply {
    Head head;
    Be32 sizes[2];
};
static_assert(sizeof(BufferSizeReply) == 22);

struct ConnectionReply {
    Head head;
    Address address;
};
static_assert(sizeof(ConnectionReply) == 18);

// Block 02: head bytes, then a length (data + 2), the data and the rest.
struct Block02Head {
    Head head;
    std::uint8_t first[3];
    Be16 length;
};
static_assert(sizeof(Block02Head) == 19);

struct Block03Reply {
    MacHead head;
    std::uint8_t data[164];
};
static_assert(sizeof(Block03Reply) == 184);

// reset, clear buffer, force send, clear time-out: the request's byte 14 echoed when there is one.
struct CommandBlock {
    Head head;
    std::uint8_t value;
};
static_assert(sizeof(CommandBlock) == 15);

// --- copying ---------------------------------------------------------------------------------

// The request's bytes as T, when it is at least that long.
template <typename T> std::optional<T> read(const std::uint8_t* p, std::size_t len)
{
    if (len < sizeof(T)) return std::nullopt;
    T t;
    std::memcpy(&t, p, sizeof t);
    return t;
}

// T's bytes at the start of a reply of `size` bytes (at least sizeof(T)), the rest zero.
template <typename T> std::vector<std::uint8_t> bytesOf(const T& t, std::size_t size = sizeof(T))
{
    std::vector<std::uint8_t> b(size < sizeof(T) ? sizeof(T) : size, 0);
    std::memcpy(b.data(), &t, sizeof t);
    return b;
}

// Text into a fixed field, cut to leave at least one NUL.
template <std::size_t N> void putText(char (&field)[N], const std::string& t)
{
    std::memcpy(field, t.data(), t.size() < N - 1 ? t.size() : N - 1);
}

template <std::size_t N> std::string textOf(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

}   // namespace devsim::wire
