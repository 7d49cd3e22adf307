// One small interface behind every port kind: a device file (serial, parallel, USB printer class,
// Bluetooth serial), a TCP connection, or the simulated printer in this process. The library
// never knows more about the way than this.
#pragma once

#include "outside/PortCommLib/PortList.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace portcomm {

class Transport {
public:
    virtual ~Transport() = default;

    // QVC_SUCCESS, QVC_ERR_OPEN_FAILED (missing, refused), QVC_ERR_IN_USE (busy device).
    virtual DWORD open() = 0;
    virtual void close() = 0;
    // Writes until everything went or the clock reaches deadlineMs; *done counts what went.
    // QVC_SUCCESS, QVC_ERR_RETRY (not all in time), QVC_ERR_DISCONNECTED.
    virtual DWORD write(const std::uint8_t* data, size_t n, size_t* done, std::uint64_t deadlineMs) = 0;
    // Waits until the clock reaches deadlineMs for bytes. QVC_SUCCESS with *got > 0,
    // QVC_ERR_TIMEOUT, QVC_ERR_DISCONNECTED. interrupt() makes a waiting read return a time-out.
    virtual DWORD read(std::uint8_t* buf, size_t max, size_t* got, std::uint64_t deadlineMs) = 0;
    virtual void interrupt() = 0;

    // Drops what waits in either direction.
    virtual void purge() {}
    virtual DWORD applySettings(const SerialSettings&) { return QVC_SUCCESS; }
    // Forced flow control: send even while the printer holds the line (real-time requests).
    virtual void setFlowForced(bool) {}
    // Lets go of output held back by the flow control.
    virtual void recoverSending() {}
    // IEEE 1284 device id (USB printer class), empty when the way has none.
    virtual std::string deviceId() { return {}; }
    // The capability names the way itself knows (the simulated printer knows its model); nullopt
    // when only the printer can tell.
    virtual std::optional<std::vector<std::string>> knownCapabilities() const { return std::nullopt; }
};

std::unique_ptr<Transport> makeTransport(const Target& target, const SerialSettings& settings);

// Each way in its own file.
std::unique_ptr<Transport> makeDeviceTransport(const Target& target, const SerialSettings& settings);
std::unique_ptr<Transport> makeTcpTransport(const Target& target);

// The way to sim:// ports lives in a module of its own (SimTransport.h), which installs itself
// here; without it those ports do not open.
using SimTransportMaker = std::unique_ptr<Transport> (*)(const Target& target);
void setSimTransportMaker(SimTransportMaker maker);

}   // namespace portcomm
