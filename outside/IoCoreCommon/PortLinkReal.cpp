// The ways to a real printer: TCP (a network printer's raw port, or the simulator's loopback
// server) and serial devices.
#include "outside/IoCoreCommon/PortLink.h"
#include "outside/IoCoreCommon/SlipNotices.h"

#include "platform/base/Path.h"
#include "platform/base/PortName.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace iocore {

using namespace plat::opos;

namespace {

// A short real wait for input; the reader loop re-checks its stop flag between waits, and a stop
// or reconnect request ends the wait at once (interruptRead).
constexpr int kPollMs = 20;

// The USB identification text of a serial device, from sysfs: the device path of the USB device
// the line belongs to, in the form the system gives it ("\\?\usb#vid_VVVV&pid_PPPP#serial#{class GUID}").
// Empty when the line is no USB device.
std::u16string usbTextOf(const std::string& devicePath)
{
    std::string name = plat::fileName(devicePath);
    // The name becomes part of a path below /sys, so a text that fails this check yields no
    // identification.
    if (!plat::isSafeName(name)) return {};
    char real[PATH_MAX];
    std::string link = "/sys/class/tty/" + name + "/device";
    // The sysfs entry is a symbolic link. Resolved, its parent folders are the device's own
    // ancestors, which the climb below depends on.
    if (!::realpath(link.c_str(), real)) return {};
    auto readValue = [](const std::string& folder, const char* file) {
        // Values in sysfs end with a newline, which would otherwise land in the middle of the
        // identification text.
        std::string v = plat::readFile(folder + "/" + file).value_or("");
        while (!v.empty() && (v.back() == '\n' || v.back() == ' ')) v.pop_back();
        return v;
    };
    // Up from the interface to the USB device, which has the vendor and product ids.
    for (std::string dir = real; dir.size() > 1 && dir.rfind("/sys/", 0) == 0; dir = plat::parentPath(dir)) {
        std::string vendor = readValue(dir, "idVendor"), product = readValue(dir, "idProduct");
        // The interface folder carries no ids, so the climb goes on to its parent. It ends without
        // a result once the path leaves /sys/.
        if (vendor.empty() || product.empty()) continue;
        std::string serial = readValue(dir, "serial");
        std::string text = "\\\\?\\usb#vid_" + plat::toLower(vendor) + "&pid_" + plat::toLower(product) +
            "#" + (serial.empty() ? std::string("0") : serial) + "#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}";
        return plat::toUtf16(text);
    }
    return {};
}

class FdLink : public PortLink {
public:
    // Non-blocking, so neither a wake nor its draining can hang. If eventfd fails, m_wake stays -1
    // and a waiting read ends by its kPollMs timeout alone.
    FdLink() : m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~FdLink() override
    {
        FdLink::close();
        if (m_wake >= 0) ::close(m_wake);
    }
    FdLink(const FdLink&) = delete;
    FdLink& operator=(const FdLink&) = delete;
    void interruptRead() override
    {
        // The counter stays readable until read drains it, so a wake sent before the poll begins
        // still ends that next read.
        const std::uint64_t one = 1;
        if (m_wake >= 0 && ::write(m_wake, &one, sizeof one) < 0) {
            // The counter is full: a wake is pending anyway.
        }
    }
    // May be called repeatedly, and open calls it first. The wake descriptor stays, since it
    // belongs to the object and not to one connection.
    void close() override
    {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
        m_slip.reset();
    }
    bool write(const BYTE* data, size_t n) override
    {
        size_t done = 0;
        int idle = 0;
        // The line may take a part at a time: of 25 bytes it takes 10, then the next round offers
        // the 15 from data + 10.
        while (done < n) {
            if (m_fd < 0) return false;
            ssize_t w = send_or_write(data + done, n - done);
            if (w > 0) {
                done += static_cast<size_t>(w);
                idle = 0;
                continue;
            }
            // A full line or an interrupted call is no failure and goes on to the poll. Any other
            // error ends the write, though a part of the bytes may already have gone out.
            if (w < 0 && errno != EAGAIN && errno != EINTR) return false;
            pollfd p{m_fd, POLLOUT, 0};
            // Just the 100 ms waits that run out are counted, and progress sets the count back to
            // 0, so a slow printer may take far longer in all as long as it keeps accepting bytes.
            if (::poll(&p, 1, 100) == 0 && ++idle > 100) return false;   // 10 s without progress
        }
        return true;
    }
    // The descriptor does not block: what the line does not take now is left to write.
    size_t writeNow(const BYTE* data, size_t n) override
    {
        size_t done = 0;
        while (done < n && m_fd >= 0) {
            ssize_t w = send_or_write(data + done, n - done);
            if (w > 0)
                done += static_cast<size_t>(w);
            else if (w < 0 && errno == EINTR)
                continue;
            else
                break;
        }
        return done;
    }
    size_t read(BYTE* buf, size_t max, bool* lost) override
    {
        *lost = false;
        if (m_fd < 0) {
            *lost = true;
            return 0;
        }
        // Waiting on both descriptors lets interruptRead end the wait before printer data comes.
        // Without an eventfd only the first entry is passed.
        pollfd p[2] = {{m_fd, POLLIN, 0}, {m_wake, POLLIN, 0}};
        if (::poll(p, m_wake >= 0 ? 2 : 1, kPollMs) <= 0) return 0;
        // Drained here, or each later poll would return at once. One read clears the whole
        // counter, so several wakes count as one.
        if (m_wake >= 0 && (p[1].revents & POLLIN)) {
            std::uint64_t pending = 0;
            if (::read(m_wake, &pending, sizeof pending) < 0) pending = 0;
        }
        // Only the wake came: the caller gets 0 with *lost false, as after a timeout.
        if (p[0].revents == 0) return 0;
        ssize_t n = ::read(m_fd, buf, max);
        if (n > 0) {
            // Fed before returning, so that a takeNotice right after this read finds what these
            // bytes completed. The bytes still go to the caller as well.
            m_slip.feed(buf, static_cast<size_t>(n));
            return static_cast<size_t>(n);
        }
        // Readable with 0 bytes means the other end closed. EAGAIN and EINTR only mean nothing
        // arrived this time.
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) *lost = true;
        return 0;
    }

    // The slip station's notices, from the automatic status read (the reader's thread asks them
    // right after each read).
    bool takeNotice(LONG* code, std::string* bytes) override { return m_slip.take(code, bytes); }

protected:
    // Sockets replace this single step; the loops in write and writeNow serve both kinds of link.
    // It must not block and must leave errno set on failure.
    virtual ssize_t send_or_write(const BYTE* data, size_t n) { return ::write(m_fd, data, n); }
    int m_fd = -1;
    int m_wake = -1;   // an eventfd that ends a read under way
    SlipNotices m_slip;
};

class TcpLink final : public FdLink {
public:
    TcpLink(std::string host, int port) : m_host(std::move(host)), m_port(port) {}
    LONG open() override
    {
        close();
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_NUMERICSERV;
        addrinfo* list = nullptr;
        std::string service = std::to_string(m_port);
        if (::getaddrinfo(m_host.c_str(), service.c_str(), &hints, &list) != 0) return OPOS_EX_PRINTER_OFF;
        // Addresses are tried in the resolver's order until one connects. Each may take up to 3 s,
        // so two silent ones hold the caller about 6 s, besides the name lookup.
        for (addrinfo* a = list; a && m_fd < 0; a = a->ai_next) {
            int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
            if (fd < 0) continue;
            int r = ::connect(fd, a->ai_addr, a->ai_addrlen);
            // A non-blocking connect usually reports EINPROGRESS. The socket turns writable on
            // failure too, so SO_ERROR decides whether the connection really stands.
            if (r != 0 && errno == EINPROGRESS) {
                pollfd p{fd, POLLOUT, 0};
                int err = 0;
                socklen_t len = sizeof err;
                r = (::poll(&p, 1, 3000) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 &&
                     err == 0)
                    ? 0
                    : -1;
            }
            if (r == 0) {
                // Small outputs leave at once instead of waiting for the acknowledgement of
                // earlier ones.
                int one = 1;
                ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                // The socket stays non-blocking, which writeNow and the timeout in write rely on.
                m_fd = fd;
            } else {
                ::close(fd);
            }
        }
        ::freeaddrinfo(list);
        return m_fd >= 0 ? OPOS_SUCCESS : OPOS_EX_PRINTER_OFF;
    }
    LONG kind() const override { return 2; }
    bool provedByAnswer() const override { return true; }
    std::string key() const override { return "tcp:" + m_host + ":" + std::to_string(m_port); }

protected:
    // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error; a plain write would
    // raise SIGPIPE, which by default ends the process.
    ssize_t send_or_write(const BYTE* data, size_t n) override { return ::send(m_fd, data, n, MSG_NOSIGNAL); }

private:
    std::string m_host;
    int m_port;
};

class SerialLink final : public FdLink {
public:
    SerialLink(std::string path, const DeviceConfig& c) : m_path(std::move(path)), m_config(c) {}
    LONG open() override
    {
        close();
        // O_NOCTTY keeps the line from becoming the process's controlling terminal, and O_NONBLOCK
        // keeps open from waiting for a carrier signal.
        int fd = ::open(m_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return OPOS_EX_PRINTER_OFF;
        termios t{};
        // A device that is no terminal, such as a USB printer device file, fails here and is used
        // without line settings.
        if (::tcgetattr(fd, &t) == 0) {
            ::cfmakeraw(&t);
            // Stays in force for 9600 itself and for any rate the switch does not list.
            speed_t speed = B9600;
            switch (m_config.baud) {
            case 2400: speed = B2400; break;
            case 4800: speed = B4800; break;
            case 19200: speed = B19200; break;
            case 38400: speed = B38400; break;
            case 57600: speed = B57600; break;
            case 115200: speed = B115200; break;
            default: break;
            }
            ::cfsetspeed(&t, speed);
            // Cleared first, because the lines below only switch bits on, and the device may still
            // carry settings from its last user.
            t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
            t.c_cflag |= (m_config.dataBits == 7 ? CS7 : CS8) | CLOCAL | CREAD;
            // Parity 1 is odd, 2 even, anything else none. Flow 0 is RTS/CTS, 1 is XON/XOFF,
            // anything else none.
            if (m_config.parity == 1) t.c_cflag |= PARENB | PARODD;
            if (m_config.parity == 2) t.c_cflag |= PARENB;
            if (m_config.stopBits == 2) t.c_cflag |= CSTOPB;
            if (m_config.flow == 0) t.c_cflag |= CRTSCTS;
            if (m_config.flow == 1) t.c_iflag |= IXON | IXOFF;
            ::tcsetattr(fd, TCSANOW, &t);   // a pseudo-terminal ignores what it cannot do
        }
        m_fd = fd;
        return OPOS_SUCCESS;
    }
    LONG kind() const override { return 1; }
    std::string key() const override { return "dev:" + m_path; }
    std::u16string usbIdentification() const override { return usbTextOf(m_path); }

private:
    std::string m_path;
    DeviceConfig m_config;
};

// "COM3" is the third serial line; a core knows 256 of them.
constexpr plat::PortNumberLimit kSerialLines{plat::kAnyDigits, 256};

std::optional<std::string> serialPath(const std::string& port)
{
    // 0 means the text is no numbered serial port; it is then tried as a device path.
    if (unsigned n = plat::portNumber(port, plat::NumberedPort::Serial, kSerialLines))
        return plat::portDevicePath(plat::NumberedPort::Serial, n);
    // Only device files directly named below /dev (pseudo-terminals below /dev/pts).
    if (plat::isDeviceFile(port, plat::DeviceFolders::DevAndPts)) return port;
    return std::nullopt;
}

}   // namespace

std::unique_ptr<PortLink> makeLink(const DeviceConfig& config, LONG* extended)
{
    *extended = 0;
    std::string port = plat::toUtf8(config.port);
    // Only the comparison uses upper case. Host and device path are taken from port, since device
    // file names are case-sensitive.
    std::string upper = plat::toUpper(port);
    if (upper == "NET" || upper.rfind("TCP:", 0) == 0) {
        std::string host = plat::toUtf8(config.ipAddress);
        int tcpPort = config.tcpPort;
        if (upper != "NET") {
            // TCP:host:port
            std::string rest = port.substr(4);
            // "TCP:till2:9100" gives host till2 and port 9100, while "TCP:till2" keeps the
            // configured tcpPort. A port text without leading digits becomes 0 and is refused
            // below.
            auto colon = rest.rfind(':');
            host = colon == std::string::npos ? rest : rest.substr(0, colon);
            if (colon != std::string::npos) tcpPort = std::atoi(rest.c_str() + colon + 1);
        }
        // An empty host or a port outside 1 to 65535 ends in the out-of-range result; it is not
        // tried as a serial path.
        if (!host.empty() && tcpPort > 0 && tcpPort < 65536) return std::make_unique<TcpLink>(host, tcpPort);
    } else if (auto path = serialPath(port)) {
        return std::make_unique<SerialLink>(*path, config);
    }
    *extended = OPOS_EX_OUT_OF_RANGE;
    return nullptr;
}

std::unique_ptr<PortLink> makeDeviceLink(const std::string& path, const DeviceConfig& config)
{
    // Nothing is opened yet, so a missing device shows only when open is called.
    return std::make_unique<SerialLink>(path, config);
}

std::u16string usbIdentificationOf(const std::string& devicePath) { return usbTextOf(devicePath); }

}   // namespace iocore
