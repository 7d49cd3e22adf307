// One legacy port library: LegacyComIo, LegacyLptIo, LegacyUsbIo, LegacyNetIo or LegacyWlanIo,
// chosen by LEGACY_IO_WAY when built. It reads the set-up record the legacy service base hands it
// and makes the way to the printer the record names, over outside/IoCoreCommon's links; the base
// then runs that way on its shared connection.
#include "outside/IoCoreCommon/PortLink.h"
#include "outside/ServiceBaseL/include/PortInitInfo.h"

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

// The device file a COM, LPT or USB name names: "COMn", "LPTn" (the system's numbered ports) or
// "PREFIX:/dev/..." (a device file directly below /dev or /dev/pts).
std::optional<std::string> devicePathOf(const std::string& name)
{
    constexpr plat::PortNumberLimit limit{plat::kAnyDigits, 256};
    if (kWay == Com)
        if (unsigned n = plat::portNumber(name, plat::NumberedPort::Serial, limit))
            return plat::portDevicePath(plat::NumberedPort::Serial, n);
    if (kWay == Lpt)
        if (unsigned n = plat::portNumber(name, plat::NumberedPort::Parallel, limit))
            return plat::portDevicePath(plat::NumberedPort::Parallel, n);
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
        if (kWay == Com) {
            if (record->size < sizeof(SERIAL_INIT_INFO)) return nullptr;
            if (!applyLine(*reinterpret_cast<const SERIAL_INIT_INFO*>(record), c)) return nullptr;
        }
    }
    auto link = iocore::makeLink(c, extended);
    return link.release();
}
