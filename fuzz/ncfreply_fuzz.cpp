// Replies of the network-configuration protocol: matching and every field reader.
#include "utility/netconfig/NetConfigInternal.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ncf::parseReplyForFuzz(data, size);
    return 0;
}
