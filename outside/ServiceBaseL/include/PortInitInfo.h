// The port set-up records a caller hands CSoPort::InitPort (mode 6) for a port of its own, and the
// entry point of the legacy port libraries that read them. The fields are 32-bit little-endian
// numbers and text pointers (pointer wide); `size` tells the serial record from the other one.
#pragma once

#include "platform/base/Types.h"

namespace iocore {
class PortLink;
}

namespace sobasel {

// Every port that is not serial.
struct PORT_INIT_INFO {
    DWORD size;                // sizeof(PORT_INIT_INFO)
    const char* libraryPath;   // full path of the port library ("<folder>/LegacyNetIo.dll")
    const char* portName;      // the device key's "Port" value
    DWORD timeout;             // the device key's "Timeout" value
};

// A port whose name contains "COM".
struct SERIAL_INIT_INFO {
    DWORD size;   // sizeof(SERIAL_INIT_INFO)
    const char* libraryPath;
    const char* portName;
    DWORD timeout;
    DWORD outputBuffer;   // "OutputBuf"
    DWORD handShake;      // "HandShake": 0 none, 1 RTS/CTS, 2 XON/XOFF
    DWORD baudRate;       // bits per second
    BYTE dataBits;        // 7 or 8
    BYTE parity;          // 0 none, 1 odd, 2 even, 3 mark, 4 space
    BYTE stopBits;        // 0 one, 2 two
    BYTE reserved;
};

// What each legacy port library exports by plain name: the way to the printer its record names, or
// nullptr with *extended OPOS_EX_OUT_OF_RANGE when the record is not one of the library's ports.
using LegacyIoMakeLink = iocore::PortLink* (*)(const PORT_INIT_INFO* record, LONG* extended);
inline constexpr const char* kLegacyIoMakeLink = "LegacyIo_MakeLink";

}   // namespace sobasel

using sobasel::PORT_INIT_INFO;
using sobasel::SERIAL_INIT_INFO;
