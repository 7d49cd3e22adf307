// Inside the core: the logical device's configuration and the way to its printer. The real library
// reaches TCP ports and serial devices; the double puts a scriptable fake in their place.
#pragma once

#include "platform/base/Types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace iocore {

struct DeviceConfig {
    std::u16string logicalName;   // the key's last component
    std::u16string port;          // "Port", or "PhysicalPort" for a "QVPORT..." name
    int baud = 9600, parity = 0, dataBits = 8, stopBits = 1, flow = 0;
    std::u16string ipAddress;     // for "NET"
    int tcpPort = 9100;
    LONG trace = 0, unicode = 0, adapter = 0, claimSetup = 1, secondClaim = 0;
};

// deviceName: "<logical name>" or "<class>\<logical name>"; the class defaults to POSPrinter.
// nullopt when the key is missing or the logical name is not a safe name.
std::optional<DeviceConfig> readDeviceConfig(std::u16string_view deviceName);
// The logical device's key below HKLM.
std::u16string deviceKeyPath(std::u16string_view deviceClass, std::u16string_view logicalName);

class PortLink {
public:
    virtual ~PortLink() = default;
    // 0, or OPOS_EX_PRINTER_OFF when the printer cannot be reached.
    virtual LONG open() = 0;
    virtual void close() = 0;
    virtual bool write(const BYTE* data, size_t n) = 0;
    // Waits a short while for bytes: the count, 0 for none yet. *lost: the connection went away.
    virtual size_t read(BYTE* buf, size_t max, bool* lost) = 0;
    // 1 power reported by the line, 2 power reported by the connection, -1 none.
    virtual LONG kind() const = 0;
    // One text per printer: objects whose links share it share the named value store.
    virtual std::string key() const = 0;
    // The send reports that follow one write (0 sent, 1 failed; the double scripts others).
    virtual std::vector<LONG> sendKinds(bool written) { return {written ? 0 : 1}; }
};

// nullptr with *extended OPOS_EX_OUT_OF_RANGE when the port text names no way this core knows.
std::unique_ptr<PortLink> makeLink(const DeviceConfig& config, LONG* extended);

} // namespace iocore
