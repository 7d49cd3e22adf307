/*
 * Finds printers by enumerating the usbmisc lp nodes through libudev, climbing from each to its
 * USB device and copying ids, serial, node and product into strings, so no udev object outlives
 * the call. The 1284 id is fetched separately, by an ioctl on a descriptor the caller has already
 * opened. The monitor carries no details: its descriptor becomes readable, drain() discards the
 * events, and a fresh printers() call tells what is there. With enabled() false, the list is empty
 * and the monitor's descriptor stays -1.
 */
#include "platform/devices/UdevSource.h"

#include <libudev.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace plat::devices::udevsource {

namespace {

// usblp's request for the IEEE 1284 id (LPIOC_GET_DEVICE_ID(len) = _IOC(_IOC_READ, 'P', 1, len)).
constexpr unsigned long lpGetDeviceId(unsigned len) { return _IOC(_IOC_READ, 'P', 1, len); }
constexpr unsigned kDeviceIdBytes = 1024;

std::string attribute(udev_device* d, const char* name)
{
    const char* v = udev_device_get_sysattr_value(d, name);
    return v ? v : "";
}

bool isHex4(const std::string& s)
{
    return s.size() == 4 && std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

std::string upper(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}   // namespace

bool enabled()
{
    const char* v = std::getenv("POSSUITE_REAL_USB");
    return !(v && std::string_view(v) == "0");
}

std::string pathSerial(std::string_view serial, std::string_view sysname)
{
    // Serial "AB-12" on a device with sysfs name "1-1.4" is not plain because of the dash, so the
    // result is "S114".
    const bool plain = !serial.empty() && serial.size() <= 64 &&
                       std::all_of(serial.begin(), serial.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
    if (plain) return std::string(serial);
    std::string out = "S";
    for (char c : sysname)
        if (std::isalnum(static_cast<unsigned char>(c)) && out.size() < 64) out += c;
    return out;
}

std::string deviceIdOfLpAnswer(std::string_view raw)
{
    if (raw.size() < 2) return {};
    const size_t length = (static_cast<unsigned char>(raw[0]) << 8) | static_cast<unsigned char>(raw[1]);
    if (length < 2) return {};
    // Bytes 00 0A ahead of the text give length 10 and so 8 characters. The smaller of the two
    // sizes stops a length beyond the answer, and both are at least 2 here, so the subtraction
    // cannot wrap.
    std::string id(raw.substr(2, std::min(length, raw.size()) - 2));
    // A zero ends the id where the printer left the rest of the buffer empty.
    if (const size_t nul = id.find('\0'); nul != std::string::npos) id.resize(nul);
    return id;
}

std::optional<std::string> readDeviceId(int fd)
{
    // The zero fill matters: the whole buffer is parsed, not just what the driver wrote, so an
    // untouched tail reads as zeros and ends the id.
    std::string buffer(kDeviceIdBytes, '\0');
    if (::ioctl(fd, lpGetDeviceId(kDeviceIdBytes), buffer.data()) < 0) return std::nullopt;
    return deviceIdOfLpAnswer(buffer);
}

std::vector<RealPrinter> printers()
{
    std::vector<RealPrinter> out;
    if (!enabled()) return out;
    udev* u = udev_new();
    if (!u) return out;
    udev_enumerate* e = udev_enumerate_new(u);
    if (e && udev_enumerate_add_match_subsystem(e, "usbmisc") >= 0 && udev_enumerate_add_match_sysname(e, "lp*") >= 0 &&
        udev_enumerate_scan_devices(e) >= 0) {
        for (udev_list_entry* it = udev_enumerate_get_list_entry(e); it; it = udev_list_entry_get_next(it)) {
            udev_device* lp = udev_device_new_from_syspath(u, udev_list_entry_get_name(it));
            if (!lp) continue;
            // The parent is borrowed from lp and lives only as long as it does, as does the node
            // string. Everything is therefore copied into p before lp is released, and usb gets no
            // unref of its own.
            udev_device* usb = udev_device_get_parent_with_subsystem_devtype(lp, "usb", "usb_device");
            const char* node = udev_device_get_devnode(lp);
            if (usb && node) {
                RealPrinter p;
                p.vendorId = upper(attribute(usb, "idVendor"));
                p.productId = upper(attribute(usb, "idProduct"));
                const char* sysname = udev_device_get_sysname(usb);
                p.serial = pathSerial(attribute(usb, "serial"), sysname ? sysname : "");
                p.devnode = node;
                p.product = attribute(usb, "product");
                if (p.product.find_first_of("\r\n") != std::string::npos) p.product.clear();
                if (isHex4(p.vendorId) && isHex4(p.productId)) out.push_back(std::move(p));
            }
            udev_device_unref(lp);
        }
    }
    if (e) udev_enumerate_unref(e);
    udev_unref(u);
    return out;
}

Monitor::Monitor()
{
    if (!enabled()) return;
    m_udev = udev_new();
    if (!m_udev) return;
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    // On failure only the monitor is released here; m_udev stays for the destructor, and m_fd
    // keeps its -1.
    if (!m_monitor || udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "usbmisc", nullptr) < 0 ||
        udev_monitor_enable_receiving(m_monitor) < 0) {
        if (m_monitor) udev_monitor_unref(m_monitor);
        m_monitor = nullptr;
        return;
    }
    m_fd = udev_monitor_get_fd(m_monitor);
}

Monitor::~Monitor()
{
    if (m_monitor) udev_monitor_unref(m_monitor);
    if (m_udev) udev_unref(m_udev);
}

void Monitor::drain()
{
    if (!m_monitor) return;
    while (udev_device* d = udev_monitor_receive_device(m_monitor)) udev_device_unref(d);
}

}   // namespace plat::devices::udevsource
