// Replies of the network-configuration protocol: matching and every field reader.
#include "utility/netconfig/Protocol.h"
#include "utility/netconfig/Replies.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace ncf;
    // The receive buffer as the exchanges leave it: the datagram, zeros after it.
    static std::uint8_t recv[kBufferSize];
    std::size_t n = size < kBufferSize ? size : kBufferSize;
    std::memset(recv, 0, kBufferSize);
    if (n) std::memcpy(recv, data, n);
    if (n < kHeaderSize) return 0;
    std::uint16_t st = be16(recv + 10);
    const std::uint8_t mac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    for (Req r : {Req::InterfaceQuery, Req::IpQuery, Req::Probe, Req::ListQuery}) {
        buildRequest(r);
        const int at = requestInfo(r).macAt;
        (void)matchReply(state().send, recv, n, nullptr, -1);
        (void)matchReply(state().send, recv, n, mac, at);
    }
    if (n >= 68) (void)readInterfaceFlags(recv, n, st);
    (void)readListEntry(recv, n, 0x0100007F);
    NCFIpSettings ip{};
    if (n > 20) readSerial(recv, n, &ip);
    NCFBlock02 b2{};
    if (n >= 20) readBlockQueryReply(recv, n, &b2);
    return 0;
}
