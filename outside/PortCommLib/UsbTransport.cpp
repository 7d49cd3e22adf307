// USB printer class: /dev/usb/lp*, with the printer's IEEE 1284 device id.
#include "outside/PortCommLib/FdTransport.h"

#include <algorithm>
#include <sys/ioctl.h>

namespace portcomm {

namespace {

// The printer-class request for the device id: direction read, type 'P', number 1, length.
constexpr unsigned long lpiocGetDeviceId(unsigned len)
{
    return (2ul << 30) | (static_cast<unsigned long>(len) << 16) | ('P' << 8) | 1ul;
}

class UsbTransport final : public FdTransport {
public:
    explicit UsbTransport(std::string device) : m_device(std::move(device)) {}
    DWORD open() override { return openDevice(m_device); }

    std::string deviceId() override
    {
        if (fd() < 0) return {};
        unsigned char buf[1024] = {};
        if (ioctl(fd(), lpiocGetDeviceId(sizeof buf), buf) < 0) return {};
        // The first two bytes are the length, high byte first, and count themselves.
        size_t len = (static_cast<size_t>(buf[0]) << 8) | buf[1];
        if (len < 2) return {};
        len = std::min(len - 2, sizeof buf - 2);
        std::string id(reinterpret_cast<const char*>(buf + 2), len);
        return id.substr(0, id.find('\0'));
    }

private:
    std::string m_device;
};

}   // namespace

std::unique_ptr<Transport> makeUsbTransport(const Target& target)
{
    return std::make_unique<UsbTransport>(target.device);
}

}   // namespace portcomm
