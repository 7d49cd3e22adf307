// The network seam. Sockets are plain POSIX; what varies between a real host and a test is which
// local IPv4 addresses there are and where a broadcast goes, so those two come from here and a
// test can replace them. The socket waits run on the platform clock.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace plat::net {

// Addresses are IPv4 in network byte order, as they travel in sockaddr_in.
struct InterfaceAddress {
    std::uint32_t address = 0;
    std::uint32_t mask = 0;
    std::uint32_t broadcast = 0;
    std::array<std::uint8_t, 6> mac{};
    std::string name;
};

class AddressSource {
public:
    virtual ~AddressSource() = default;
    virtual std::vector<InterfaceAddress> localAddresses() = 0;
    virtual std::uint32_t broadcastDestination() = 0;
};

// The host's IPv4 interfaces that are up, in the system's order (loopback included), as seen
// from the calling thread's network namespace.
std::vector<InterfaceAddress> systemLocalAddresses();

// Through the installed source, else the system's list and 255.255.255.255.
std::vector<InterfaceAddress> localAddresses();
std::uint32_t broadcastDestination();

// The caller keeps ownership; nullptr puts the system back.
void installAddressSource(AddressSource* source);

// A source with fixed answers (tests).
class FixedAddressSource final : public AddressSource {
public:
    FixedAddressSource(std::vector<InterfaceAddress> addresses, std::uint32_t broadcast)
        : m_addresses(std::move(addresses)), m_broadcast(broadcast)
    {}
    std::vector<InterfaceAddress> localAddresses() override { return m_addresses; }
    std::uint32_t broadcastDestination() override { return m_broadcast; }

private:
    std::vector<InterfaceAddress> m_addresses;
    std::uint32_t m_broadcast;
};

class ScopedAddressSource {
public:
    explicit ScopedAddressSource(AddressSource& s) { installAddressSource(&s); }
    ~ScopedAddressSource() { installAddressSource(nullptr); }
    ScopedAddressSource(const ScopedAddressSource&) = delete;
    ScopedAddressSource& operator=(const ScopedAddressSource&) = delete;
};

// "a.b.c.d" to network order; false for anything else.
bool parseIPv4(const std::string& text, std::uint32_t* out);
std::string formatIPv4(std::uint32_t address);

enum class WaitResult { Ready, TimedOut, Failed };

// Waits until one of the sockets can be read or the platform clock reaches deadlineMs.
// *readyIndex gets the first ready socket in table order. A manual clock that never moves keeps
// the wait going, so callers always give a finite deadline.
WaitResult waitReadable(const int* sockets, int count, std::uint64_t deadlineMs, int* readyIndex,
                        int* error = nullptr);

// How many times any waitReadable looked at the clock so far (lets a test know that a waiting
// thread has seen a clock it advanced).
std::uint64_t waitPasses();

}   // namespace plat::net
