// Serial ports: ttys and pseudo-terminals, raw, with the record's line settings.
#include "outside/PortCommLib/FdTransport.h"

#include <termios.h>
#include <unistd.h>

namespace portcomm {

namespace {

// One row per speed the port can be set to; the number in the record must match baud exactly,
// there is no rounding to a near speed.
struct BaudRow {
    int baud;
    speed_t speed;
};
constexpr BaudRow kBauds[] = {
    {1200, B1200},   {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200},
    {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400},
};

class SerialTransport final : public FdTransport {
public:
    SerialTransport(std::string device, SerialSettings s) : m_device(std::move(device)), m_settings(s) {}

    DWORD open() override
    {
        // The device is opened first, because applySettings() without a descriptor merely stores
        // the settings.
        DWORD r = openDevice(m_device);
        if (r != QVC_SUCCESS) return r;
        r = applySettings(m_settings);
        if (r != QVC_SUCCESS) close();
        return r;
    }

    DWORD applySettings(const SerialSettings& s) override
    {
        // On a closed port the settings are kept unchecked until open() applies them, so an
        // unlisted speed shows up there as QVC_ERR_ARGUMENT.
        if (fd() < 0) {
            m_settings = s;
            return QVC_SUCCESS;
        }
        termios t{};
        if (tcgetattr(fd(), &t) != 0) return QVC_ERR_NOT_SUPPORTED;
        cfmakeraw(&t);
        // No row holds the value 0, so 0 after the loop means the speed was not found.
        speed_t speed = 0;
        for (const BaudRow& row : kBauds)
            if (row.baud == s.baud) speed = row.speed;
        if (!speed) return QVC_ERR_ARGUMENT;
        cfsetispeed(&t, speed);
        cfsetospeed(&t, speed);
        // The structure starts from what the device had before, so the old size, parity, stop and
        // flow bits must go before new ones are set.
        t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
        t.c_cflag |= (s.dataBits == 7 ? CS7 : CS8) | CLOCAL | CREAD;
        if (s.parity == 1) t.c_cflag |= PARENB | PARODD;
        if (s.parity == 2) t.c_cflag |= PARENB;
        if (s.stopBits == 2) t.c_cflag |= CSTOPB;
        t.c_iflag &= ~(IXON | IXOFF | IXANY);
        if (s.flow == 0) t.c_cflag |= CRTSCTS;
        if (s.flow == 1) t.c_iflag |= IXON | IXOFF;
        // With both at zero a read returns at once with whatever is there, even nothing.
        t.c_cc[VMIN] = 0;
        t.c_cc[VTIME] = 0;
        if (tcsetattr(fd(), TCSANOW, &t) != 0) return QVC_ERR_NOT_SUPPORTED;
        // Kept after the device accepted it, as the state setFlowForced() starts from.
        m_applied = t;
        m_settings = s;
        return QVC_SUCCESS;
    }

    void setFlowForced(bool on) override
    {
        if (fd() < 0) return;
        // Works on a copy, so that a call with false puts the applied settings back.
        termios t = m_applied;
        if (on) {
            t.c_cflag &= ~CRTSCTS;
            t.c_iflag &= ~IXON;
            tcflow(fd(), TCOON);
        }
        tcsetattr(fd(), TCSANOW, &t);
    }

    void purge() override
    {
        if (fd() >= 0) tcflush(fd(), TCIOFLUSH);
    }

    void recoverSending() override
    {
        if (fd() < 0) return;
        // Flushed before the restart, or the held bytes would still go out.
        tcflush(fd(), TCOFLUSH);
        tcflow(fd(), TCOON);
    }

private:
    std::string m_device;
    SerialSettings m_settings;
    termios m_applied{};
};

}   // namespace

std::unique_ptr<Transport> makeSerialTransport(const Target& target, const SerialSettings& settings)
{
    return std::make_unique<SerialTransport>(target.device, settings);
}

// An rfcomm tty is a serial line whose speed means nothing; raw mode and no flow control.
std::unique_ptr<Transport> makeBluetoothTransport(const Target& target, const SerialSettings& settings)
{
    SerialSettings s = settings;
    // 2 matches neither flow test in applySettings(), so both kinds stay off.
    s.flow = 2;
    return std::make_unique<SerialTransport>(target.device, s);
}

}   // namespace portcomm
