#include "utility/netconfig/Replies.h"

#include "utility/netconfig/Protocol.h"

#include <cstring>

namespace ncf {

namespace {

bool extendedWithKind2(const std::uint8_t* r, std::size_t n, std::uint16_t st)
{
    return st == static_cast<std::uint16_t>(Status::Extended) && n >= 70 && r[69] == 2;
}

std::uint32_t capabilities(const std::uint8_t* r, std::size_t n, std::uint16_t st)
{
    return st == static_cast<std::uint16_t>(Status::Extended) && n >= 76 ? be32(r + 72) : 0;
}

bool listRule(const std::uint8_t* r, std::size_t n, std::uint16_t st)
{
    if (st == 0) return std::memcmp(r + 14, "YQ", 2) == 0;
    return (capabilities(r, n, st) & 4) != 0;
}

}   // namespace

InterfaceFlags readInterfaceFlags(const std::uint8_t* r, std::size_t n, std::uint16_t st)
{
    InterfaceFlags f;
    f.wireless = extendedWithKind2(r, n, st);
    f.serial = (st == 0 && std::memcmp(r + 14, "YQ-K", 4) == 0) || (capabilities(r, n, st) & 4);
    f.newer = r[50] >= 0x20;
    return f;
}

std::optional<ListEntry> readListEntry(const std::uint8_t* r, std::size_t n, std::uint32_t from)
{
    std::uint16_t st = be16(r + 10);
    if (!listRule(r, n, st)) return std::nullopt;
    ListEntry e{};
    auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(e.data() + at, &v, 4); };
    auto put16 = [&](std::size_t at, std::uint16_t v) { std::memcpy(e.data() + at, &v, 2); };
    std::memcpy(e.data(), &from, 4);
    put16(4, st);
    put32(8, extendedWithKind2(r, n, st) ? 1 : 0);
    std::memcpy(e.data() + 12, r + 14, 32);
    put32(48, be32(r + 46));
    put16(52, be16(r + 50));
    put16(54, be16(r + 52));
    std::memcpy(e.data() + 56, r + 54, 6);
    put32(64, be32(r + 60));
    put32(68, be32(r + 64));
    if (st == static_cast<std::uint16_t>(Status::Extended)) {
        std::memcpy(e.data() + 72, r + 68, 4);
        put32(76, be32(r + 72));
    }
    return e;
}

void readSerial(const std::uint8_t* r, std::size_t n, NCFIpSettings* ip)
{
    std::size_t avail = n - 20;
    std::size_t len = strnlen(reinterpret_cast<const char*>(r + 20), avail < 79 ? avail : 79);
    std::memcpy(ip->serialNumber, r + 20, len);
    ip->serialNumber[len] = 0;
}

void readBlockQueryReply(const std::uint8_t* r, std::size_t n, NCFBlock02* block)
{
    block->value0 = r[14];
    std::memcpy(block->value1, r + 15, 2);
    std::size_t field = be16(r + 17);
    std::size_t len = field >= 2 ? field - 2 : 0;
    std::size_t avail = n - 19;
    if (len > avail) len = avail;
    if (len > sizeof block->data) len = sizeof block->data;
    block->dataLength = static_cast<std::uint16_t>(len);
    std::memcpy(block->data, r + 19, len);
    std::size_t rest = n - 19 - len;
    if (rest > sizeof block->rest) rest = sizeof block->rest;
    std::memcpy(block->rest, r + 19 + len, rest);
}

}   // namespace ncf
