#include "outside/EngineKit/PortChannel.h"

#include "platform/base/Clock.h"

#include <algorithm>
#include <cstring>

namespace enginekit {

namespace {

DWORD remainingMs(std::uint64_t deadline)
{
    std::uint64_t now = plat::clock().nowMs();
    return now >= deadline ? 0 : static_cast<DWORD>(std::min<std::uint64_t>(deadline - now, 0x7FFFFFFF));
}

// Results after which the port is read again while the time lasts.
bool readAgain(DWORD r) { return r == engineabi::kPortTimedOut || r == engineabi::kPortMoreComing; }

// One read of at most N bytes into `held` with what time is left: 1, or -64 when the time is up
// or the port failed.
template <DWORD N> int readMore(engineabi::IPortIo& port, Bytes& held, std::uint64_t deadline)
{
    DWORD left = remainingMs(deadline);
    if (left == 0) return engineabi::kTimedOut;
    BYTE buf[N];
    DWORD got = 0;
    DWORD r = port.Read(buf, sizeof buf, &got, left);
    held.insert(held.end(), buf, buf + std::min<DWORD>(got, sizeof buf));
    if (r != 0 && !readAgain(r)) return engineabi::kTimedOut;
    return engineabi::kOk;
}

}   // namespace

Bytes parenCommand(std::uint8_t letter, std::uint8_t fn, const std::uint8_t* data, size_t length)
{
    size_t k = length + 1;
    Bytes b(6 + length);
    const std::uint8_t head[6] = {
        0x1D, '(', letter, static_cast<std::uint8_t>(k & 0xFF), static_cast<std::uint8_t>((k >> 8) & 0xFF),
        fn};
    std::memcpy(b.data(), head, 6);
    if (length) std::memcpy(b.data() + 6, data, length);
    return b;
}

int PortChannel::write(const Bytes& bytes, DWORD timeoutMs)
{
    if (!m_port) return engineabi::kNoEngine;
    const std::uint64_t deadline = plat::clock().nowMs() + timeoutMs;
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        DWORD r = m_port->Write(bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &written,
                                std::max<DWORD>(remainingMs(deadline), 1));
        done += std::min<size_t>(written, bytes.size() - done);
        if (r == 0 && done >= bytes.size()) break;
        if (r != 0 && r != engineabi::kPortPartial) return engineabi::kTimedOut;
        if (remainingMs(deadline) == 0) return engineabi::kTimedOut;
    }
    return engineabi::kOk;
}

int PortChannel::readReply(const Bytes& head, std::string& body, DWORD timeoutMs)
{
    body.clear();
    if (!m_port) return engineabi::kNoEngine;
    const std::uint64_t deadline = plat::clock().nowMs() + timeoutMs;
    for (;;) {
        auto start = std::search(m_held.begin(), m_held.end(), head.begin(), head.end());
        if (start != m_held.end()) {
            auto end = std::find(start + static_cast<long>(head.size()), m_held.end(), std::uint8_t{0});
            if (end != m_held.end()) {
                body.assign(start + static_cast<long>(head.size()), end);
                m_held.erase(m_held.begin(), end + 1);
                return engineabi::kOk;
            }
        } else if (m_held.size() > head.size()) {
            // Keep only what could still be the beginning of the head.
            m_held.erase(m_held.begin(), m_held.end() - static_cast<long>(head.size()));
        }
        if (readMore<4096>(*m_port, m_held, deadline) != engineabi::kOk) return engineabi::kTimedOut;
        // A reply without its end is not kept for ever.
        if (m_held.size() > (size_t{16} << 20)) {
            m_held.clear();
            return engineabi::kTimedOut;
        }
    }
}

int PortChannel::readBytes(size_t count, Bytes& out, DWORD timeoutMs)
{
    out.clear();
    if (!m_port) return engineabi::kNoEngine;
    const std::uint64_t deadline = plat::clock().nowMs() + timeoutMs;
    while (m_held.size() < count) {
        if (readMore<256>(*m_port, m_held, deadline) != engineabi::kOk) return engineabi::kTimedOut;
    }
    out.assign(m_held.begin(), m_held.begin() + static_cast<long>(count));
    m_held.erase(m_held.begin(), m_held.begin() + static_cast<long>(count));
    return engineabi::kOk;
}

int PortChannel::exchange(const Bytes& request, const Bytes& head, std::string& body, DWORD timeoutMs)
{
    body.clear();
    // A late reply to an earlier request must not pass for this one.
    m_held.clear();
    int r = write(request, timeoutMs);
    if (r != engineabi::kOk) return r;
    return readReply(head, body, timeoutMs);
}

void PortChannel::purge()
{
    m_held.clear();
    if (m_port) m_port->Purge();
}

}   // namespace enginekit
