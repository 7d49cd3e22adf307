// The way to a printer. The real links reach TCP ports and serial devices; the doubles put a
// scriptable fake in their place.
#pragma once

#include "outside/IoCoreCommon/DeviceConfig.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace iocore {

class PortLink {
public:
    virtual ~PortLink() = default;
    // 0, or OPOS_EX_PRINTER_OFF when the printer cannot be reached.
    virtual LONG open() = 0;
    virtual void close() = 0;
    virtual bool write(const BYTE* data, size_t n) = 0;
    // Writes what the line takes at once, without waiting for it: the count written. The links that
    // cannot tell write nothing here, and their output goes through write on the writer's thread.
    virtual size_t writeNow(const BYTE* /*data*/, size_t /*n*/) { return 0; }
    // Waits a short while for bytes: the count, 0 for none yet. *lost: the connection went away.
    virtual size_t read(BYTE* buf, size_t max, bool* lost) = 0;
    // Ends a read under way (or the next one) at once, so that its thread sees a stop or a
    // reconnect request. Links whose reads end by themselves within a moment need nothing.
    virtual void interruptRead() {}
    // 1 power reported by the line, 2 power reported by the connection, -1 none.
    virtual LONG kind() const = 0;
    // Whether a connection made again counts as the printer's only once the printer answered a
    // real-time status request on it (or kept it without answering): a network link, since a
    // relay in front of a printer that is still away accepts connections and drops them.
    virtual bool provedByAnswer() const { return false; }
    // One text per physical printer: links with the same key share one connection, the claim lock
    // and the named value store.
    virtual std::string key() const = 0;
    // The send reports that follow one write (0 sent, 1 failed; the double scripts others).
    virtual std::vector<LONG> sendKinds(bool written) { return {written ? 0 : 1}; }
    // The USB identification text of the device behind the link, empty when it is no USB device.
    virtual std::u16string usbIdentification() const { return {}; }
    // A notification of the port itself (not printer data) that arrived: its code and bytes; false
    // when none waits. The real links give the slip station's notices read from the automatic
    // status (SlipNotices.h).
    virtual bool takeNotice(LONG* /*code*/, std::string* /*bytes*/) { return false; }
    // A power value the line reported while connected (0 on, 1 off, 2 offline, 3 off or offline);
    // false when none waits. Real links have none.
    virtual bool takePower(LONG* /*state*/) { return false; }
};

// Port texts: "TCP:host:port", "NET" (with IPAddress/TcpPort), "COMn", a safe device name directly
// below /dev or /dev/pts. nullptr with *extended OPOS_EX_OUT_OF_RANGE for anything else. Defined by
// the real links and by each double.
std::unique_ptr<PortLink> makeLink(const DeviceConfig& config, LONG* extended);
// The serial or device-file link to a path its caller has checked (the legacy port libraries'
// "USBnnn" at /dev/usb/lp(n-1)), with config's line settings. Defined by the real links only.
std::unique_ptr<PortLink> makeDeviceLink(const std::string& path, const DeviceConfig& config);
// The USB identification text of the serial device at path (as a device link answers it), empty
// when it is no USB device. Defined by the real links only.
std::u16string usbIdentificationOf(const std::string& devicePath);

}   // namespace iocore
