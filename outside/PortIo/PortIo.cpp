// The port libraries' one core: a port control over PortCommLib's transports (serial, parallel,
// TCP; Bluetooth as serial) or, for USB, the probed device path opened with CreateFileW. A reader
// thread hands received bytes to the relay as event 0x10000000, an automatic status with the
// off-line bit as item 4 value 1 (event 0x40000000), and the link's loss as item 4 value 2 and
// event 0x40000006.
#include "outside/PortIo/PortIo.h"

#include "outside/PortCommLib/PortCommLib.h"
#include "outside/PortCommLib/Transport.h"
#include "platform/base/Clock.h"
#include "platform/base/File.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace portio {

namespace {

// The USB device path as a file: CreateFileW, WriteFile, ReadFile.
class UsbFile final : public portcomm::Transport {
public:
    explicit UsbFile(std::u16string path) : m_path(std::move(path)) {}
    ~UsbFile() override { close(); }
    DWORD open() override
    {
        m_h = CreateFileW(m_path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (m_h == INVALID_HANDLE_VALUE) m_h = nullptr;
        return m_h ? QVC_SUCCESS : QVC_ERR_OPEN_FAILED;
    }
    void close() override
    {
        if (m_h) CloseHandle(m_h);
        m_h = nullptr;
    }
    DWORD write(const std::uint8_t* data, size_t n, size_t* done, std::uint64_t) override
    {
        DWORD w = 0;
        const BOOL ok = m_h && WriteFile(m_h, data, static_cast<DWORD>(n), &w, nullptr);
        *done = w;
        return ok ? QVC_SUCCESS : QVC_ERR_DISCONNECTED;
    }
    DWORD read(std::uint8_t* buf, size_t max, size_t* got, std::uint64_t deadlineMs) override
    {
        *got = 0;
        while (!m_interrupted && plat::clock().nowMs() < deadlineMs) {
            DWORD r = 0;
            if (!m_h || !ReadFile(m_h, buf, static_cast<DWORD>(max), &r, nullptr)) return QVC_ERR_DISCONNECTED;
            if (r > 0) {
                *got = r;
                return QVC_SUCCESS;
            }
            plat::sleepMs(10);
        }
        m_interrupted = false;
        return QVC_ERR_TIMEOUT;
    }
    void interrupt() override { m_interrupted = true; }

private:
    std::u16string m_path;
    HANDLE m_h = nullptr;
    std::atomic<bool> m_interrupted{false};
};

// An automatic status: four bytes whose first has bits 0, 1 and 4 as 0, 0, 1.
bool isAutomaticStatus(const std::uint8_t* b, size_t n)
{
    return n >= 4 && (b[0] & 0x93) == 0x10 && (b[1] & 0x90) == 0 && (b[2] & 0x90) == 0 && (b[3] & 0x90) == 0;
}

class CControl final : public IPortControl {
public:
    CControl(IPortEvent* events, PortBlockKind kind) : m_events(events), m_kind(kind) {}
    ~CControl() override { Close(); }

    std::int32_t Open(const PortParameterBlock* block, std::intptr_t* handle) override
    {
        Close();
        if (!block || block->kind != m_kind || !block->kindBlock) return 1;
        m_transport = makeTransport(*block);
        if (!m_transport || m_transport->open() != QVC_SUCCESS) {
            m_transport.reset();
            return 1;
        }
        m_status = 0;
        m_stop = false;
        m_reader = std::thread([this] { readLoop(); });
        if (handle) *handle = 1;
        return 0;
    }
    std::int32_t Close() override
    {
        m_stop = true;
        if (m_transport) m_transport->interrupt();
        if (m_reader.joinable()) m_reader.join();
        if (m_transport) m_transport->close();
        m_transport.reset();
        return 0;
    }
    std::uint32_t Connect() override { return m_transport ? 0 : 0x80000005u; }
    std::int32_t Disconnect() override { return 0; }
    std::uint32_t Write(std::uint32_t, std::intptr_t, const void* data, std::uint32_t length,
                        std::uint32_t* written) override
    {
        size_t done = 0;
        const DWORD r = m_transport ? m_transport->write(static_cast<const std::uint8_t*>(data), length, &done,
                                                         plat::clock().nowMs() + 1000)
                                    : QVC_ERR_DISCONNECTED;
        if (written) *written = static_cast<std::uint32_t>(done);
        return r == QVC_ERR_DISCONNECTED ? kControlRecover : 0;
    }
    std::int32_t Recover() override { return 0; }
    std::int32_t Reset() override
    {
        if (m_transport) m_transport->purge();
        return 0;
    }
    std::int32_t GetItem(std::uint32_t, std::uint32_t item, std::int32_t* word0, std::int32_t* word1) override
    {
        if (word1) *word1 = 0;
        switch (item) {
        case 1: *word0 = m_mode; return 0;
        case 4: *word0 = m_transport ? m_status.load() : 2; return 0;
        case 8: *word0 = 0; return 0;
        default: return 1;
        }
    }
    std::int32_t SetItem(std::uint32_t, std::uint32_t item, std::int32_t value, std::int32_t) override
    {
        if (item != 1) return 1;
        m_mode = value;
        return 0;
    }
    std::int32_t GetLineState(std::uint32_t, std::int32_t, std::int32_t* word0, std::int32_t*) override
    {
        *word0 = m_transport && m_status != 2 ? 0x9 : 0;
        return 0;
    }

private:
    std::unique_ptr<portcomm::Transport> makeTransport(const PortParameterBlock& block)
    {
        const auto* name = *static_cast<const char16_t* const*>(block.kindBlock);
        const std::u16string text = name ? name : u"";
        portcomm::Target target;
        portcomm::SerialSettings settings;
        switch (block.kind) {
        case kBlockSerial:
        case kBlockBluetooth: {
            target.way = portcomm::Target::Way::Device;
            target.kind = block.kind == kBlockSerial ? portcomm::PortKind::Serial : portcomm::PortKind::Bluetooth;
            target.device = plat::dev::serialPortPath(text);
            if (block.kind == kBlockSerial) {
                const auto* s = static_cast<const SerialBlock*>(block.kindBlock);
                settings.baud = static_cast<int>(s->baudRate);
                settings.dataBits = static_cast<int>(s->dataBits);
                settings.parity = s->parity == 1 ? 1 : s->parity == 2 ? 2 : 0;
                settings.stopBits = s->stopBits == 2 ? 2 : 1;
                // Hand shake 0 none, 1 XON/XOFF, 2 RTS/CTS.
                settings.flow = s->handshake & 2 ? 0 : s->handshake & 1 ? 1 : 2;
            } else {
                settings.flow = 2;
            }
            break;
        }
        case kBlockParallel: {
            const std::string n = plat::toUtf8(text).substr(3);
            if (n.empty()) return nullptr;
            target.way = portcomm::Target::Way::Device;
            target.kind = portcomm::PortKind::Parallel;
            target.device = "/dev/lp" + std::to_string(std::stoi(n) - 1);
            break;
        }
        case kBlockNetwork: {
            target.way = portcomm::Target::Way::Tcp;
            target.kind = portcomm::PortKind::Net;
            const NetworkAddress address = splitNetworkAddress(plat::toUtf8(text));
            if (address.port == 0) return nullptr;
            target.host = address.host;
            target.port = address.port;
            break;
        }
        case kBlockUsb: return text.empty() ? nullptr : std::make_unique<UsbFile>(text);
        default: return nullptr;
        }
        if (target.way == portcomm::Target::Way::Device && target.device.empty()) return nullptr;
        return portcomm::makeTransport(target, settings);
    }

    void readLoop()
    {
        std::uint8_t buf[512];
        while (!m_stop) {
            size_t got = 0;
            const DWORD r = m_transport->read(buf, sizeof buf, &got, plat::clock().nowMs() + 100);
            if (r == QVC_ERR_DISCONNECTED) {
                m_status = 2;
                const std::int32_t zero = 0;
                m_events->OnPortEvent(kPortEventDisconnect, 1, &zero, 0, 0);
                return;
            }
            if (r != QVC_SUCCESS || got == 0) continue;
            if (isAutomaticStatus(buf, got)) {
                const std::int32_t status = (buf[0] & 0x08) ? 1 : 0;   // the off-line bit
                m_status = status;
                m_events->OnPortEvent(kPortEventStatus, 0, &status, 0, 0);
            }
            const std::int32_t zero = 0;
            m_events->OnPortEvent(kPortEventData, 0, &zero, static_cast<std::intptr_t>(got),
                                  reinterpret_cast<std::intptr_t>(buf));
        }
    }

    IPortEvent* m_events;
    PortBlockKind m_kind;
    std::unique_ptr<portcomm::Transport> m_transport;
    std::thread m_reader;
    std::atomic<bool> m_stop{false};
    std::atomic<std::int32_t> m_status{2};
    std::int32_t m_mode = 0;
};

}   // namespace

NetworkAddress splitNetworkAddress(const std::string& address)
{
    constexpr std::uint16_t kRawPort = 9100;
    const size_t colon = address.rfind(':');
    // An IPv6 address carries colons of its own: it is a host alone.
    if (colon == std::string::npos || address.find(':') != colon) return {address, kRawPort};
    const std::string digits = address.substr(colon + 1);
    NetworkAddress out{address.substr(0, colon), 0};
    if (digits.empty() || digits.size() > 5 || out.host.empty()) return out;
    unsigned long port = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return out;
        port = port * 10 + static_cast<unsigned long>(c - '0');
    }
    if (port >= 1 && port <= 65535) out.port = static_cast<std::uint16_t>(port);
    return out;
}

std::int32_t createControl(IPortEvent* events, PortBlockKind kind, IPortControl** control)
{
    if (!control) return 1;
    *control = events ? new CControl(events, kind) : nullptr;
    return *control ? 0 : 1;
}

}   // namespace portio
