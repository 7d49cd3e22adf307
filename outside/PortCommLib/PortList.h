// Where a port leads (its target), the port list file in the machine root, and the devices
// present. A port record names its target by its port path, by a port of the list, or by its
// kind and name ("COM3" -> /dev/ttyS2, "ttyUSB0" -> /dev/ttyUSB0, "NET" 192.168.0.5 -> TCP 9100).
#pragma once

#include "outside/PortCommLib/PortCommLib.h"

#include <optional>
#include <string>
#include <vector>

namespace portcomm {

enum class PortKind { Serial, Parallel, Usb, Net, Bluetooth };

// "COM" and "SERIAL" are both serial; nullopt for any other text.
std::optional<PortKind> kindFromText(std::u16string_view text);
const char16_t* kindText(PortKind kind);   // "SERIAL" for serial

struct SerialSettings {
    int baud = 9600;
    int parity = 0;   // 0 none, 1 odd, 2 even
    int dataBits = 8;
    int stopBits = 1;
    int flow = 0;   // 0 hardware (RTS/CTS), 1 XON/XOFF, 2 none
};

struct Target {
    enum class Way { Device, Tcp, Sim };
    Way way = Way::Device;
    PortKind kind = PortKind::Usb;
    std::string device;   // Device: the device file
    std::string host;     // Tcp
    int port = 9100;      // Tcp
    std::string model;    // Sim: the simulated model, in this process
    // One text per place the bytes go: two records for the same place share it.
    std::string key() const;
    // The port path written into records: "/dev/ttyUSB0", "tcp://host:port/NAME", "sim://MODEL/NAME".
    std::string path(std::u16string_view portName) const;
};

// Parses a target text ("/dev/...", "tcp://host[:port][/...]", "sim://MODEL[/...]"). Device files
// must lie below /dev with safe names; nullopt otherwise.
std::optional<Target> parseTarget(std::string_view text, PortKind kind);
// The target a port name means by itself (no path, not in the list).
std::optional<Target> targetFromName(std::u16string_view name, PortKind kind);

// One port of the list file.
struct KnownPort {
    std::u16string name;
    PortKind kind = PortKind::Usb;
    std::u16string kindText;
    std::string target;          // as written in the file
    std::u16string deviceName;   // the model that answered last
    std::optional<SerialSettings> serial;
    // The port of a print spooler queue: its records are marked as made from a queue (origin 3)
    // and are reached by their path.
    bool spoolerQueue = false;
};

// <CommonAppData>/PortCommLib/ports.ini (see README.md).
std::string portListPath();
std::vector<KnownPort> loadPortList(const std::string& path);
bool savePortList(const std::string& path, const std::vector<KnownPort>& ports);
// Whether a file is a port list this library can read (every section has a known kind and a
// target it accepts).
bool isValidPortList(const std::string& path);

// Resolves a record: its port path, else the listed port of its name, else its name.
std::optional<Target> resolveTarget(const PortEntry& entry, const std::vector<KnownPort>& list);
SerialSettings serialSettingsOf(const PortEntry& entry);

// Devices present of one kind, found below devRoot (and sysRoot for serial ports and USB ids).
struct FoundDevice {
    std::u16string name;       // port name: the device file's name
    std::string path;          // the device file
    std::u16string deviceId;   // USB: "USB#VID_vvvv&PID_pppp#serial#name"
};
std::vector<FoundDevice> scanDevices(PortKind kind, const std::string& devRoot = "/dev",
                                     const std::string& sysRoot = "/sys");

// Record helpers.
void setText(WCHAR (&field)[QVC_TEXT], std::u16string_view text);
std::u16string getText(const WCHAR (&field)[QVC_TEXT]);
// A fresh record for a port (origin 0, device index -1 when not enumerated).
PortEntry makeEntry(std::u16string_view kindText, std::u16string_view name, const Target& target,
                    std::u16string_view deviceName, int deviceIndex);

// The model name inside an IEEE 1284 device id ("MDL:" or "MODEL:"), empty when absent.
std::string modelFromDeviceId(std::string_view id);

}   // namespace portcomm
