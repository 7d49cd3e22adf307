// The part every device-file and socket way shares: non-blocking reads and writes on one
// descriptor, timed on the platform clock, woken by interrupt().
#pragma once

#include "outside/PortCommLib/FdWait.h"
#include "outside/PortCommLib/Transport.h"

#include <mutex>

namespace portcomm {

class FdTransport : public Transport {
public:
    ~FdTransport() override;
    void close() override;
    DWORD write(const std::uint8_t* data, size_t n, size_t* done, std::uint64_t deadlineMs) override;
    DWORD read(std::uint8_t* buf, size_t max, size_t* got, std::uint64_t deadlineMs) override;
    void interrupt() override { m_wake.wake(); }

protected:
    // Opens a device file non-blocking and without becoming its controlling terminal.
    DWORD openDevice(const std::string& path);
    int fd() const { return m_fd; }
    void adopt(int fd) { m_fd = fd; }
    // Whether a read of 0 bytes means the other side is gone (sockets) or only that nothing came.
    virtual bool zeroReadIsEnd() const { return false; }

private:
    int m_fd = -1;
    WakePipe m_wake;
};

// Device ways, one file each.
std::unique_ptr<Transport> makeSerialTransport(const Target& target, const SerialSettings& settings);
std::unique_ptr<Transport> makeParallelTransport(const Target& target);
std::unique_ptr<Transport> makeUsbTransport(const Target& target);
std::unique_ptr<Transport> makeBluetoothTransport(const Target& target, const SerialSettings& settings);

}   // namespace portcomm
