// The numbers of a port object's face, alike in both cores: its property ids and the I/O control
// codes of the printer's named value store. The cores' CSoPort enums name them.
#pragma once

#include "platform/base/Types.h"

namespace iocore {

enum PortProperty : LONG {
    kPropPowerState = 2,
    kPropPortKind = 3,
    kPropResumeOutput = 4,   // core B: output held after a failed send goes on
    kPropClaimState = 6,
    kPropImmediateVariant = 7,
    kPropDrawerPulse = 8,
    kPropFirmwareMode = 9,
    kPropOutputBlocked = 10,
    kPropNetworkReconnect = 1000,
};

enum PortControl : DWORD {
    kIoSetNumber = 0x6007000E,
    kIoSetText = 0x6007000F,
    kIoGetNumber = 0x4007000A,
    kIoGetText = 0x4007000B,
    kIoUsbIdentification = 0x4007000C,   // core B
};

}   // namespace iocore
