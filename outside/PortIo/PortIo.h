// The port libraries' core: one port control kind per library.
#pragma once

#include "outside/PortIo/PortIoLib.h"

#include <cstdint>
#include <string>

namespace portio {

// A network port's address as the relay hands it ("NET:" cut off): a host, or a host and its TCP
// port after its one ':' ("127.0.0.1:9100"); port 9100 when none is given (an address of more
// colons is an IPv6 host alone), 0 when the given one is no number from 1 to 65535.
struct NetworkAddress {
    std::string host;
    std::uint16_t port = 0;
};
NetworkAddress splitNetworkAddress(const std::string& address);

std::int32_t createControl(IPortEvent* events, PortBlockKind kind, IPortControl** control);

}   // namespace portio
