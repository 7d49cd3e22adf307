/*
 * Lists the machine's IPv4 addresses, converts them to and from text, and waits for sockets until
 * a deadline on the platform clock. An installed AddressSource replaces the system's answers for
 * local addresses and the broadcast destination. Binary addresses stay in network byte order
 * throughout.
 */
#include "platform/net/Net.h"

#include "platform/base/Clock.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <map>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>

namespace plat::net {

namespace {

// Not owned: nothing here deletes the source, so it must outlive every call that may have loaded
// the pointer.
std::atomic<AddressSource*> g_source{nullptr};
std::atomic<std::uint64_t> g_passes{0};

// Real time between looks at the clock: a test clock moves without waking poll().
constexpr int kSliceMs = 10;

}   // namespace

std::vector<InterfaceAddress> systemLocalAddresses()
{
    std::vector<InterfaceAddress> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return out;
    // The system reports hardware and IPv4 addresses as separate entries, so a first pass collects
    // the hardware ones by interface name for the second to look up.
    std::map<std::string, std::array<std::uint8_t, 6>> macs;
    for (ifaddrs* p = list; p; p = p->ifa_next) {
        if (!p->ifa_addr || p->ifa_addr->sa_family != AF_PACKET) continue;
        const auto* ll = reinterpret_cast<const sockaddr_ll*>(p->ifa_addr);
        std::array<std::uint8_t, 6> mac{};
        // Hardware addresses of another length are left as zeros.
        if (ll->sll_halen == 6) std::memcpy(mac.data(), ll->sll_addr, 6);
        macs[p->ifa_name] = mac;
    }
    for (ifaddrs* p = list; p; p = p->ifa_next) {
        if (!p->ifa_addr || p->ifa_addr->sa_family != AF_INET || !(p->ifa_flags & IFF_UP)) continue;
        InterfaceAddress a;
        a.address = reinterpret_cast<const sockaddr_in*>(p->ifa_addr)->sin_addr.s_addr;
        if (p->ifa_netmask) a.mask = reinterpret_cast<const sockaddr_in*>(p->ifa_netmask)->sin_addr.s_addr;
        if ((p->ifa_flags & IFF_BROADCAST) && p->ifa_broadaddr)
            a.broadcast = reinterpret_cast<const sockaddr_in*>(p->ifa_broadaddr)->sin_addr.s_addr;
        a.name = p->ifa_name;
        if (auto it = macs.find(a.name); it != macs.end()) a.mac = it->second;
        out.push_back(std::move(a));
    }
    freeifaddrs(list);
    return out;
}

std::vector<InterfaceAddress> localAddresses()
{
    if (AddressSource* s = g_source.load()) return s->localAddresses();
    return systemLocalAddresses();
}

std::uint32_t broadcastDestination()
{
    if (AddressSource* s = g_source.load()) return s->broadcastDestination();
    return htonl(INADDR_BROADCAST);
}

void installAddressSource(AddressSource* source) { g_source.store(source); }

std::uint64_t waitPasses() { return g_passes.load(); }

bool parseIPv4(const std::string& text, std::uint32_t* out)
{
    in_addr a{};
    if (inet_pton(AF_INET, text.c_str(), &a) != 1) return false;
    *out = a.s_addr;
    return true;
}

std::string formatIPv4(std::uint32_t address)
{
    char buf[INET_ADDRSTRLEN] = {};
    in_addr a{};
    a.s_addr = address;
    inet_ntop(AF_INET, &a, buf, sizeof buf);
    return buf;
}

WaitResult waitReadable(const int* sockets, int count, std::uint64_t deadlineMs, int* readyIndex, int* error)
{
    // 64 is the size of the fixed array below.
    if (count <= 0 || count > 64) {
        if (error) *error = EINVAL;
        return WaitResult::Failed;
    }
    pollfd fds[64];
    for (int i = 0; i < count; ++i) fds[i] = pollfd{sockets[i], POLLIN, 0};
    for (;;) {
        std::uint64_t now = plat::clock().nowMs();
        // Counted after the clock was read, and also on the pass that times out.
        g_passes.fetch_add(1);
        if (now >= deadlineMs) return WaitResult::TimedOut;
        std::uint64_t left = deadlineMs - now;
        // With 3 ms left it polls for 3 ms, with 250 ms left for 10.
        int slice = left < static_cast<std::uint64_t>(kSliceMs) ? static_cast<int>(left) : kSliceMs;
        int n = ::poll(fds, static_cast<nfds_t>(count), slice);
        if (n < 0) {
            // Going round again rereads the clock, so signals cannot stretch the deadline.
            if (errno == EINTR) continue;
            if (error) *error = errno;
            return WaitResult::Failed;
        }
        for (int i = 0; n > 0 && i < count; ++i) {
            // A socket error counts as ready, so the caller meets it on its next receive. With
            // several sockets ready, the lowest index wins.
            if (fds[i].revents & (POLLIN | POLLERR)) {
                *readyIndex = i;
                return WaitResult::Ready;
            }
            if (fds[i].revents & POLLNVAL) {
                if (error) *error = EBADF;
                return WaitResult::Failed;
            }
        }
    }
}

}   // namespace plat::net
