// The port set-up records a caller hands CSoPort::InitPort (mode 6) for a port of its own, which the
// legacy port libraries read (their entries: outside/LegacyPortIo/LegacyPortIo.h). The fields are 32-bit little-endian
// numbers and text pointers (pointer wide); `size` tells the serial record from the other one.
#pragma once

#include "outside/ServiceBaseL/include/ServiceBaseLExport.h"
#include "platform/base/Types.h"

#include <string>

namespace servicebasel {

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

// The texts are pointers of this platform's width, so the records are 32 and 48 bytes here; the
// sizes tell them apart.
static_assert(sizeof(void*) != 8 || sizeof(PORT_INIT_INFO) == 32, "PORT_INIT_INFO is 32 bytes");
static_assert(sizeof(void*) != 8 || sizeof(SERIAL_INIT_INFO) == 48, "SERIAL_INIT_INFO is 48 bytes");

// The port library a device key's "Port" value names (first match of "COM", "LPT", "USB", "NET",
// "WIR", case kept): "LegacyComIo.Dll", ...; nullptr for none.
SOBASEL_EXPORT const char* LegacyLibraryFor(const std::string& port);

// The set-up record of a logical device's port, as the printer and MICR ports (InitPort modes 1
// and 3) hand it to their library: "Timeout", and for a serial port "OutputBuf", "HandShake" and
// the index values "BaudRate" (0 150 .. 6 9600 .. 13 256000), "BitLength" (0 7, 1 8), "Parity"
// (0 none, 1 even, 2 odd, 3 mark, 4 space, as the system's codes 0, 2, 1, 3, 4) and "Stop" (0 and
// 1 one stop bit, 2 two, as the codes 0, 0, 2); a missing value reads 0.
struct SOBASEL_EXPORT CPortRecord {
    // 0; or OPOS_EX_PRINTER_OFF when the key or its "Port" is missing or no library serves the
    // port. folder: where the libraries are.
    LONG Build(const std::u16string& deviceKey, const std::string& folder);
    const PORT_INIT_INFO* Record() const { return reinterpret_cast<const PORT_INIT_INFO*>(&serial); }

    SERIAL_INIT_INFO serial{};   // the first four fields are the PORT_INIT_INFO one
    std::string library, port;   // what the two pointers point at
};

}   // namespace servicebasel

using servicebasel::CPortRecord;
using servicebasel::PORT_INIT_INFO;
using servicebasel::SERIAL_INIT_INFO;
