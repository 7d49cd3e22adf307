// One legacy port library: LegacyComIo, LegacyLptIo, LegacyUsbIo, LegacyNetIo or LegacyWlanIo,
// chosen by LEGACY_IO_WAY when built. It reads the set-up record the legacy service base hands it
// and makes the way to the printer the record names, over outside/IoCoreCommon's links; the base
// then runs that way on its shared connection.
#include "outside/IoCoreCommon/PortLink.h"
#include "outside/ServiceBaseL/include/PortInitInfo.h"

#include "platform/base/File.h"
#include "platform/base/PortName.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"

#include <optional>
#include <string>

namespace {

using namespace plat::opos;

enum Way { Com = 1, Lpt = 2, Usb = 3, Net = 4, Wlan = 5 };
constexpr Way kWay = static_cast<Way>(LEGACY_IO_WAY);

// The port name's prefix this library serves (the base's caller picks the library by it).
constexpr const char* kPrefix[] = {"", "COM", "LPT", "USB", "NET", "WIR"};

// "PREFIX...:target": the text after the first ':', empty when there is none.
std::string targetOf(const std::string& name)
{
    auto colon = name.find(':');
    return colon == std::string::npos ? std::string() : name.substr(colon + 1);
}

// The device file a COM, LPT or USB name names: "COMn" (the line the platform maps it to: HKLM
// HARDWARE\DEVICEMAP\SERIALCOMM, else /dev/ttyS(n-1)), "LPTn" (/dev/lp(n-1)), "USBnnn"
// (/dev/usb/lp(n-1)), or "PREFIX:/dev/..." (a device file directly below /dev or /dev/pts).
std::optional<std::string> devicePathOf(const std::string& name)
{
    constexpr plat::PortNumberLimit limit{plat::kAnyDigits, 256};
    if (kWay == Com && plat::portNumber(name, plat::NumberedPort::Serial, limit))
        return plat::dev::serialPortPath(plat::toUtf16(name));
    if (kWay == Lpt)
        if (unsigned n = plat::portNumber(name, plat::NumberedPort::Parallel, limit))
            return plat::portDevicePath(plat::NumberedPort::Parallel, n);
    if (kWay == Usb && name.size() > 3 && name.size() <= 6 &&
        name.find_first_not_of("0123456789", 3) == std::string::npos) {
        unsigned n = static_cast<unsigned>(std::stoul(name.substr(3)));
        if (n >= 1) return plat::format("/dev/usb/lp%u", n - 1);
    }
    std::string path = targetOf(name);
    if (plat::isDeviceFile(path, plat::DeviceFolders::DevAndPts)) return path;
    return std::nullopt;
}

// The record's line settings; false for one the line cannot take (mark or space parity, a data
// length other than 7 or 8).
bool applyLine(const SERIAL_INIT_INFO& r, iocore::DeviceConfig& c)
{
    if (r.dataBits != 7 && r.dataBits != 8) return false;
    if (r.parity > 2) return false;
    c.baud = static_cast<int>(r.baudRate);
    c.dataBits = r.dataBits;
    c.parity = r.parity;   // 0 none, 1 odd, 2 even, as the links take them
    c.stopBits = r.stopBits == 2 ? 2 : 1;
    c.flow = r.handShake == 1 ? 0 : r.handShake == 2 ? 1 : 2;   // RTS/CTS, XON/XOFF, none
    return true;
}

}   // namespace

extern "C" __attribute__((visibility("default"))) iocore::PortLink*
LegacyIo_MakeLink(const PORT_INIT_INFO* record, LONG* extended)
{
    LONG ignored = 0;
    if (!extended) extended = &ignored;
    *extended = OPOS_EX_OUT_OF_RANGE;
    if (!record || !record->portName || record->size < sizeof(PORT_INIT_INFO)) return nullptr;
    // A port text this library cannot read: the printer is not there.
    *extended = OPOS_EX_PRINTER_OFF;
    std::string name = record->portName;
    if (plat::toUpper(name).rfind(kPrefix[kWay], 0) != 0) return nullptr;
    iocore::DeviceConfig c;
    c.logicalName = plat::toUtf16(name);
    if (kWay == Net || kWay == Wlan) {
        std::string target = targetOf(name);
        if (target.empty()) return nullptr;
        if (target.find(':') == std::string::npos) target += ":9100";
        c.port = plat::toUtf16("TCP:" + target);
    } else {
        auto path = devicePathOf(name);
        if (!path) return nullptr;
        c.port = plat::toUtf16(*path);
        // A serial port needs the serial record, with settings the line can make.
        *extended = OPOS_EX_OUT_OF_RANGE;
        if (kWay == Com) {
            if (record->size < sizeof(SERIAL_INIT_INFO)) return nullptr;
            if (!applyLine(*reinterpret_cast<const SERIAL_INIT_INFO*>(record), c)) return nullptr;
        }
        *extended = 0;
        return iocore::makeDeviceLink(*path, c).release();
    }
    auto link = iocore::makeLink(c, extended);
    if (!link) *extended = OPOS_EX_PRINTER_OFF;
    return link.release();
}
