/*
 * Builds the record under which the simulated printer appears as a USB device, and plugs and
 * unplugs it. usbRecord() checks the options and fills in either a printer's device id or the
 * descriptors of the other two kinds. UsbDevice::plug() takes that record, registers it and
 * returns an object whose destructor removes it again.
 */
#include "outside/devsim/UsbDevice.h"

#include "platform/base/Strings.h"

#include <cctype>

namespace devsim {
namespace {

// Passing this check is what lets usbRecord() call std::stoul on the ids without it throwing. A
// prefix such as 0x is refused, since x is no hex digit.
bool isHex4(const std::string& s)
{
    if (s.size() != 4) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// USB descriptors store words low byte first: 0x1234 becomes 34 12. The string must already reach
// past offset + 1.
void putWord(std::string& at, size_t offset, unsigned value)
{
    at[offset] = static_cast<char>(value & 0xFF);
    at[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

}   // namespace

plat::devices::SimulatedDevice usbRecord(const UsbOptions& o, std::string* error)
{
    plat::devices::SimulatedDevice d;
    // The empty record is the failure signal: its vendorId is empty, which a valid one never is.
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return plat::devices::SimulatedDevice{};
    };
    if (o.kind != "printer" && o.kind != "vendor" && o.kind != "board")
        return fail("--usb wants printer, vendor or board, got \"" + o.kind + "\"");
    if (o.serial.empty() || o.serial.size() > 64)
        return fail("--usb-serial wants 1 to 64 letters and digits");
    for (char c : o.serial)
        if (!std::isalnum(static_cast<unsigned char>(c))) return fail("--usb-serial wants letters and digits only");
    if (!isHex4(o.vendorId) || !isHex4(o.productId))
        return fail("--usb-vendor and --usb-product want four hex digits each");
    const std::string product = "TALVO " + o.model;
    if (o.kind == "printer") {
        d.interfaceClass = GUID_DEVINTERFACE_USBPRINT;
        d.deviceId = "MFG:TALVO;CMD:TALVO;MDL:" + o.model + ";CLS:PRINTER;DES:" + product + ";";
    } else {
        auto cls = plat::com::parseGuid(std::string_view(o.interfaceClass));
        if (!cls) return fail("--usb vendor and board want --usb-class {GUID}");
        d.interfaceClass = *cls;
        // Bytes not set below stay 0, among them the manufacturer's string index, which means
        // there is no such string.
        d.descriptor = std::string(18, '\0');
        d.descriptor[0] = 18;
        d.descriptor[1] = 1;   // device
        putWord(d.descriptor, 2, 0x0200);
        d.descriptor[7] = 64;
        putWord(d.descriptor, 8, static_cast<unsigned>(std::stoul(o.vendorId, nullptr, 16)));
        putWord(d.descriptor, 10, static_cast<unsigned>(std::stoul(o.productId, nullptr, 16)));
        d.descriptor[15] = 1;   // product string
        d.descriptor[16] = 2;   // serial string
        d.descriptor[17] = 1;   // configurations
        // The order fixes the indices: languages are 0, product 1 and serial 2, matching bytes 15
        // and 16 above. 0x0409 is US English.
        d.strings = plat::devices::stringDescriptor(u"\x0409") +
                    plat::devices::stringDescriptor(plat::toUtf16(product)) +
                    plat::devices::stringDescriptor(plat::toUtf16(o.serial));
        if (o.kind == "board") d.strings = std::string(4, '\0') + d.strings;
    }
    d.vendorId = o.vendorId;
    d.productId = o.productId;
    d.serial = o.serial;
    d.dataPath = o.dataPath;
    d.portDescription = product;
    return d;
}

std::unique_ptr<UsbDevice> UsbDevice::plug(const UsbOptions& options, std::string* error)
{
    plat::devices::SimulatedDevice record = usbRecord(options, error);
    if (record.vendorId.empty()) return nullptr;
    std::unique_ptr<UsbDevice> device(new UsbDevice(std::move(record)));
    // On failure m_plugged is still false, so destroying the device here does not try to unplug
    // it.
    if (!device->plug()) {
        if (error) *error = "cannot write the USB device's record";
        return nullptr;
    }
    return device;
}

UsbDevice::~UsbDevice() { unplug(); }

// Returns false when already plugged. A failed attempt leaves the flag clear, so it can be
// repeated.
bool UsbDevice::plug()
{
    if (m_plugged) return false;
    m_plugged = plat::devices::plugSimulated(m_record);
    return m_plugged;
}

bool UsbDevice::unplug()
{
    if (!m_plugged) return false;
    // Cleared before the removal, so a second call, or the destructor after an explicit unplug(),
    // does nothing.
    m_plugged = false;
    return plat::devices::unplugSimulated(m_record);
}

std::string UsbDevice::path() const { return plat::toUtf8(plat::devices::interfacePath(m_record)); }

}   // namespace devsim
