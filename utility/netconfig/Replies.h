// Readers of the protocol's replies: what an interface query says about its printer, the serial
// number, a found-printer list entry, the block query 02. Each reads only the datagram it is given
// (the receive buffer: 1024 bytes, zero after the datagram).
#pragma once

#include "utility/netconfig/NetConfigApi.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace ncf {

// What an interface query (at least 68 bytes) says about the printer that answered it.
struct InterfaceFlags {
    bool wireless = false;
    bool serial = false;   // it has a serial number to ask for
    bool newer = false;    // newer hardware
};
InterfaceFlags readInterfaceFlags(const std::uint8_t* reply, std::size_t length, std::uint16_t status);

// A list reply's record for NCFGetNIC: address at 0, status at 4, wireless at 8, name at 12,
// versions at 52 and 54, MAC at 56.
using ListEntry = std::array<std::uint8_t, 80>;
// The entry of a list reply, none when the printer is not one the list takes.
std::optional<ListEntry> readListEntry(const std::uint8_t* reply, std::size_t length, std::uint32_t from);

// The serial number of a serial-number reply longer than 20 bytes.
void readSerial(const std::uint8_t* reply, std::size_t length, NCFIpSettings* ip);

// The record of a block query 02 from a reply of at least 20 bytes.
void readBlockQueryReply(const std::uint8_t* reply, std::size_t length, NCFBlock02* block);

}   // namespace ncf
