// The machine's real USB printers, from udev: printing-class printers that the kernel's usblp
// driver serves as /dev/usb/lpN (subsystem "usbmisc"), and a monitor that tells when one comes or
// goes. Only the printing class: the maker's vendor-class devices have no driver of ours on real
// hardware. POSSUITE_REAL_USB=0 in the environment leaves the real devices out.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct udev;
struct udev_monitor;

namespace plat::devices::udevsource {

struct RealPrinter {
    std::string vendorId;    // four hex digits, upper case
    std::string productId;
    std::string serial;      // letters and digits (pathSerial)
    std::string devnode;     // /dev/usb/lpN
    std::string product;     // the device's product string (its "Port Description")
};

bool enabled();
// The printers present now; empty when udev cannot be asked.
std::vector<RealPrinter> printers();

// A serial that an interface path can hold: the device's own when it is letters and digits,
// otherwise "S" and the letters and digits of its sysfs name ("1-1.4" gives "S114").
std::string pathSerial(std::string_view serial, std::string_view sysname);
// usblp answers the 1284 id behind two length bytes (big-endian, counting themselves): the id
// without them, cut at the length they give.
std::string deviceIdOfLpAnswer(std::string_view raw);
// The 1284 id of an open usblp device; nullopt when the request fails.
std::optional<std::string> readDeviceId(int fd);

// A udev monitor of the usbmisc subsystem; fd() is -1 when none could be made.
class Monitor {
public:
    Monitor();
    ~Monitor();
    Monitor(const Monitor&) = delete;
    Monitor& operator=(const Monitor&) = delete;
    int fd() const { return m_fd; }
    // Takes what the monitor has (it is only a sign to look again).
    void drain();

private:
    udev* m_udev = nullptr;
    udev_monitor* m_monitor = nullptr;
    int m_fd = -1;
};

}   // namespace plat::devices::udevsource
