// Exchanges with the printer over the port object the host gave an engine: whole writes and
// replies found by their header, each bounded by a time-out on the platform clock.
#pragma once

#include "outside/EngineAbi/EngineAbi.h"

#include <cstdint>
#include <string>
#include <vector>

namespace enginekit {

using Bytes = std::vector<std::uint8_t>;

// The printer's parenthesised command frame: GS ( letter pL pH fn data, pL + 256 pH = 1 + length.
Bytes parenCommand(std::uint8_t letter, std::uint8_t fn, const std::uint8_t* data, size_t length);

class PortChannel {
public:
    explicit PortChannel(engineabi::IPortIo* port = nullptr) : m_port(port) {}
    bool hasPort() const { return m_port != nullptr; }

    // 1 when everything was written, -5002 without a port, -64 when the port did not take it.
    int write(const Bytes& bytes, DWORD timeoutMs = 5000);
    // Reads until a reply that begins with `head` and ends with NUL arrived; `body` gets the bytes
    // between them. Bytes before the head are dropped. 1, -5002 without a port, -64 on time-out.
    int readReply(const Bytes& head, std::string& body, DWORD timeoutMs = 5000);
    // Reads `count` bytes of a reply without a header (one-byte identity replies).
    int readBytes(size_t count, Bytes& out, DWORD timeoutMs = 2000);
    // A request and its reply.
    int exchange(const Bytes& request, const Bytes& head, std::string& body, DWORD timeoutMs = 5000);
    void purge();

private:
    engineabi::IPortIo* m_port;
    Bytes m_held;   // read beyond the last reply
};

}   // namespace enginekit
