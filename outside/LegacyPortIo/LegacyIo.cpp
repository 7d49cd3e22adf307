// One legacy port library: LegacyComIo, LegacyLptIo, LegacyUsbIo, LegacyNetIo or LegacyWlanIo,
// chosen by LEGACY_IO_WAY when built. It reads the set-up record its caller hands it and opens the
// way to the printer the record names, over outside/IoCoreCommon's links, behind the plain-name
// entries of LegacyPortIo.h; the legacy service base runs that way on its shared connection.
#include "outside/LegacyPortIo/LegacyPortIo.h"

#include "outside/IoCoreCommon/PortLink.h"

#include "platform/base/File.h"
#include "platform/base/PortName.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"

#include <cstring>
#include <memory>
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

// The way the record names, not yet opened: nullptr with *extended for a record this library
// refuses.
std::unique_ptr<iocore::PortLink> linkFor(const PORT_INIT_INFO* record, LONG* extended)
{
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
        return iocore::makeDeviceLink(*path, c);
    }
    auto link = iocore::makeLink(c, extended);
    *extended = link ? 0 : OPOS_EX_PRINTER_OFF;
    return link;
}

}   // namespace

struct LegacyIoPort {
    std::unique_ptr<iocore::PortLink> link;
};

#define LEGACY_IO_ENTRY extern "C" __attribute__((visibility("default")))

LEGACY_IO_ENTRY LegacyIoPort* LegacyIo_Open(const PORT_INIT_INFO* record, LONG* extended)
{
    LONG ignored = 0;
    if (!extended) extended = &ignored;
    auto link = linkFor(record, extended);
    if (!link) return nullptr;
    if (link->open() != OPOS_SUCCESS) {
        *extended = OPOS_EX_PRINTER_OFF;
        return nullptr;
    }
    *extended = 0;
    return new LegacyIoPort{std::move(link)};
}

LEGACY_IO_ENTRY BOOL LegacyIo_Write(LegacyIoPort* port, const BYTE* data, DWORD length)
{
    if (!port || (!data && length)) return 0;
    return port->link->write(data, length) ? 1 : 0;
}

LEGACY_IO_ENTRY DWORD LegacyIo_WriteNow(LegacyIoPort* port, const BYTE* data, DWORD length)
{
    if (!port || !data || !length) return 0;
    return static_cast<DWORD>(port->link->writeNow(data, length));
}

LEGACY_IO_ENTRY DWORD LegacyIo_Read(LegacyIoPort* port, BYTE* buf, DWORD max, BOOL* lost)
{
    BOOL ignored = 0;
    if (!lost) lost = &ignored;
    *lost = 0;
    if (!port || !buf || !max) {
        *lost = port ? 0 : 1;
        return 0;
    }
    bool gone = false;
    size_t n = port->link->read(buf, max, &gone);
    *lost = gone ? 1 : 0;
    return static_cast<DWORD>(n);
}

LEGACY_IO_ENTRY LONG LegacyIo_PowerKind(const PORT_INIT_INFO* record, LONG* extended)
{
    LONG ignored = 0;
    if (!extended) extended = &ignored;
    auto link = linkFor(record, extended);
    return link ? link->kind() : -1;
}

LEGACY_IO_ENTRY DWORD LegacyIo_LinkKey(const PORT_INIT_INFO* record, char* key, DWORD size, LONG* extended)
{
    LONG ignored = 0;
    if (!extended) extended = &ignored;
    auto link = linkFor(record, extended);
    if (!link) return 0;
    std::string k = link->key();
    if (key && size > k.size()) std::memcpy(key, k.c_str(), k.size() + 1);
    return static_cast<DWORD>(k.size());
}

LEGACY_IO_ENTRY void LegacyIo_Interrupt(LegacyIoPort* port)
{
    if (port) port->link->interruptRead();
}

LEGACY_IO_ENTRY void LegacyIo_Close(LegacyIoPort* port)
{
    if (!port) return;
    port->link->close();
    delete port;
}
