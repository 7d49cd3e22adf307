// devsim as a USB device of the machine: a printing-class printer, a vendor-class device or an
// interface board, whose data go through the program's pseudo-terminal (platform/devices).
#pragma once

#include "platform/devices/Devices.h"

#include <memory>
#include <string>

namespace devsim {

struct UsbOptions {
    std::string kind;             // "printer", "vendor" or "board"
    std::string serial;           // letters and digits
    std::string vendorId;         // four hex digits
    std::string productId;        // four hex digits
    std::string interfaceClass;   // "{...}": the vendor-class and board devices' class
    std::string model;            // the model name the device reports
    std::string dataPath;         // the pseudo-terminal
};

// The record the machine sees: for a printer the IEEE 1284 id, for the other two the device
// descriptor (product string index 1) and the string descriptors (language, "TALVO " + model,
// serial), the board's after four bytes of its own header. Empty vendorId on a wrong option,
// with *error set.
plat::devices::SimulatedDevice usbRecord(const UsbOptions& options, std::string* error);

// Plugged while it lives (unplug()/plug() in between); removed when it ends.
class UsbDevice {
public:
    static std::unique_ptr<UsbDevice> plug(const UsbOptions& options, std::string* error);
    ~UsbDevice();
    UsbDevice(const UsbDevice&) = delete;
    UsbDevice& operator=(const UsbDevice&) = delete;

    bool plug();
    bool unplug();
    std::string path() const;

private:
    explicit UsbDevice(plat::devices::SimulatedDevice record) : m_record(std::move(record)) {}
    plat::devices::SimulatedDevice m_record;
    bool m_plugged = false;
};

}   // namespace devsim
