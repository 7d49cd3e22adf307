// The numbers of a port object's face, alike in both cores: its property ids and the I/O control
// codes of the printer's named value store. Each core's CSoPort brings them in (using enum) and
// adds its own.
#pragma once

#include "platform/base/Types.h"

namespace iocore {

enum PortProperty : LONG {
    PropPowerState = 2,
    PropPortKind = 3,
    PropImmediateVariant = 7,
    PropDrawerPulse = 8,
    PropFirmwareMode = 9,
    PropOutputBlocked = 10,
    PropNetworkReconnect = 1000,
};
// The claim's state while not claimed: core A's PropClaimState, core B's PropNotClaimedResult.
constexpr LONG kClaimStateProperty = 6;

enum PortControl : DWORD {
    IoSetNumber = 0x6007000E,
    IoSetText = 0x6007000F,
    IoGetNumber = 0x4007000A,
    IoGetText = 0x4007000B,
    // Bytes with their length (valueSize bytes, whatever the core's text unit).
    IoSetBytes = 0x6007000D,
    IoGetBytes = 0x40070009,
};

}   // namespace iocore
