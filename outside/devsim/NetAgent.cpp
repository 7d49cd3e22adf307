#include "outside/devsim/NetAgent.h"

#include "outside/devsim/TcpServer.h"
#include "platform/base/Clock.h"
#include "platform/crypto/Crypto.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace devsim {

namespace {

constexpr std::uint16_t kPort = 3289, kSnmpPort = 161;
constexpr std::uint16_t kOk = 0, kRefused = 0x1000, kExtended = 0xE000;

struct Route {
    std::uint8_t group, code;   // command bytes 6 and 9 (byte 8 is zero for every request)
    const char* query;          // Q or P
    const char* write;          // S or I
    const char* command;        // C
};

const Route kRoutes[] = {
    {0x00, 0x00, "nic", nullptr, nullptr},         {0x00, 0x10, "ip", "ipwrite", nullptr},
    {0x03, 0x03, "serial", nullptr, nullptr},      {0x00, 0x51, "wireless", nullptr, nullptr},
    {0x00, 0x64, "wsec", "wsecwrite", nullptr},     {0x00, 0x52, nullptr, "wep", nullptr},
    {0x00, 0x61, "wifi", nullptr, nullptr},        {0x00, 0x11, "dnsnames", "dnsnameswrite", nullptr},
    {0x00, 0x12, "dnsservers", "dnsserverswrite", nullptr},
    {0x00, 0x04, "admin", "adminwrite", nullptr},  {0x00, 0x03, "location", "locationwrite", nullptr},
    {0x03, 0x10, "asb", nullptr, nullptr},         {0x03, 0x12, nullptr, nullptr, "reset"},
    {0x03, 0x13, nullptr, nullptr, "clearbuffer"}, {0x03, 0x14, "buffersize", nullptr, nullptr},
    {0x03, 0x15, nullptr, nullptr, "forcesend"},   {0x03, 0x16, nullptr, nullptr, "cleartimeout"},
    {0x03, 0x17, "connection", nullptr, nullptr},  {0x02, 0x00, "block02", nullptr, nullptr},
    {0x03, 0x01, "block03", nullptr, nullptr},
};

std::string macText(const std::array<std::uint8_t, 6>& m)
{
    char t[18];
    std::snprintf(t, sizeof t, "%02X:%02X:%02X:%02X:%02X:%02X", m[0], m[1], m[2], m[3], m[4], m[5]);
    return t;
}

void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v)
{
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v);
}

void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

void putText(std::vector<std::uint8_t>& b, std::size_t at, const std::string& t, std::size_t field)
{
    std::memcpy(b.data() + at, t.data(), t.size() < field - 1 ? t.size() : field - 1);
}

std::string readText(const std::uint8_t* p, std::size_t field)
{
    return std::string(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), field));
}

// Opens a UDP socket bound to address:port, inside the named namespace when there is one.
int openSocket(const std::string& netns, std::uint32_t address, std::uint16_t port, std::string* error)
{
    int home = -1, target = -1;
    if (!netns.empty()) {
        if (netns.find('/') != std::string::npos || netns == "." || netns == "..") {
            *error = "bad namespace name \"" + netns + "\"";
            return -1;
        }
        home = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        target = ::open(("/run/netns/" + netns).c_str(), O_RDONLY | O_CLOEXEC);
        if (home < 0 || target < 0 || setns(target, CLONE_NEWNET) != 0) {
            *error = "cannot enter network namespace \"" + netns + "\": " + std::strerror(errno);
            if (home >= 0) ::close(home);
            if (target >= 0) ::close(target);
            return -1;
        }
    }
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    int on = 1;
    if (fd >= 0) setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = address;
    sa.sin_port = htons(port);
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        *error = "cannot bind " + std::string(inet_ntoa(sa.sin_addr)) + ":" + std::to_string(port) + ": " +
                 std::strerror(errno);
        ::close(fd);
        fd = -1;
    }
    if (home >= 0) {
        setns(home, CLONE_NEWNET);
        ::close(home);
        ::close(target);
    }
    return fd;
}

} // namespace

struct NetAgent::Impl {
    mutable std::mutex lock;
    NetSettings settings, factory;
    Options options;
    std::string passwordHash;   // set when a hashed "apply" carried a new password
    bool session = false, silent = false;
    std::map<std::string, std::uint16_t> statusOverride;
    std::map<std::string, std::size_t> lengthOverride;
    std::map<std::string, std::size_t> counts;
    std::vector<std::vector<std::uint8_t>> received;
    int forceSendValue = -1, snmpValue = -1;
    int mainSock = -1, broadcastSock = -1, snmpSock = -1;
    std::atomic<bool> stop{false};
    std::thread thread;

    struct Pending {
        std::uint64_t dueMs;
        int sock;
        sockaddr_in to;
        std::vector<std::uint8_t> bytes;
    };
    std::deque<Pending> pending;

    bool verify(const std::uint8_t* req, std::size_t len)
    {
        std::size_t n = req[23] << 8 | req[24];
        if (25 + n > len) return false;
        std::string given(reinterpret_cast<const char*>(req + 25), n);
        if (settings.authKind == 0) return given == settings.password;
        std::string expect = passwordHash;
        if (expect.empty())
            if (auto d = plat::crypto::md5(settings.password + macText(settings.mac))) expect = plat::crypto::toHex(*d);
        return given == expect;
    }

    void takeNewPassword(const std::uint8_t* req, std::size_t len)
    {
        std::size_t n = req[23] << 8 | req[24];
        if (25 + n > len) return;
        std::string given(reinterpret_cast<const char*>(req + 25), n);
        if (settings.authKind == 0) {
            settings.password = given;
            passwordHash.clear();
        } else {
            passwordHash = given;
        }
    }

    // The answer to one request, empty for none. name gets the request's name.
    std::vector<std::uint8_t> answer(const std::uint8_t* q, std::size_t len, std::string& name)
    {
        if (len < 14 || std::memcmp(q, "TALVO", 5) != 0 || q[7] != 0 || q[8] > 1) return {};
        const char letter = static_cast<char>(q[5]);
        const bool query = letter == 'Q' || letter == 'P', write = letter == 'S' || letter == 'I';
        const bool broadcastForm = letter == 'P' || letter == 'I';
        if (!query && !write && letter != 'C') return {};
        const NetSettings& s = settings;
        const std::uint8_t group = q[6], code = q[9];
        auto ownMacAt = [&](std::size_t at) { return len >= at + 6 && std::memcmp(q + at, s.mac.data(), 6) == 0; };

        std::uint16_t st = kOk;
        std::vector<std::uint8_t> r;
        auto reply = [&](std::size_t size) { r.assign(size, 0); };
        auto macAt = [&](std::size_t at) { std::memcpy(r.data() + at, s.mac.data(), 6); };

        if (group == 0 && code == 0 && q[8] == 0 && query) {
            name = "nic";
            reply(s.extended ? 76 : 68);
            putText(r, 14, s.interfaceName, 33);
            put32(r, 46, s.numbers[0]);
            std::memcpy(r.data() + 50, s.hardware, 2);
            std::memcpy(r.data() + 52, s.software, 2);
            macAt(54);
            put32(r, 60, s.numbers[1]);
            put32(r, 64, s.numbers[2]);
            if (s.extended) {
                st = kExtended;
                std::memcpy(r.data() + 68, s.extendedBytes, 4);
                put32(r, 72, s.capabilities);
            }
        } else if (group == 0 && code == 0 && q[8] == 1) {
            // Session control: the MAC query and the five control writes.
            if (query) {
                name = "mac";
                reply(32);
                macAt(14);
            } else if (write && len >= 25) {
                const std::uint8_t* c = q + 20;
                name = c[0] == 0x50 ? "probe" : c[0] == 0xF0 ? "auth" : c[0] == 0xFE ? "init"
                     : c[0] == 0x01 ? "apply" : c[0] == 0x00 ? "close" : "";
                if (name.empty()) return {};
                if (broadcastForm && !ownMacAt(14)) return {};
                if (name == "probe") {
                    reply(48);
                    macAt(14);
                    if (s.authKind) {
                        st = kExtended;
                        r[40] = s.authKind;
                    }
                } else {
                    reply(25);
                    std::memcpy(r.data() + 14, q + 14, 11);
                    bool ok = ownMacAt(14) && verify(q, len);
                    if (name == "auth") {
                        session = ok;
                    } else if (name == "apply") {
                        ok = session && ownMacAt(14);
                        if (ok) takeNewPassword(q, len);
                    } else {
                        ok = ok && session;
                        if (ok && name == "init") {
                            settings = factory;
                            passwordHash.clear();
                        }
                    }
                    // Initialising keeps the session: a close may follow it.
                    if (name == "close" || name == "apply") session = false;
                    st = ok ? kOk : kRefused;
                }
            } else {
                return {};
            }
        } else {
            if (q[8] != 0) return {};
            const Route* route = nullptr;
            for (const Route& rt : kRoutes)
                if (rt.group == group && rt.code == code) route = &rt;
            if (!route) return {};
            const char* n = query ? route->query : write ? route->write : route->command;
            if (!n) return {};
            name = n;
            // Writes need an authenticated session; a broadcast write for another printer is not ours.
            if (write) {
                std::size_t at = name == "ipwrite" ? 15 : 14;
                bool carriesMac = name == "ipwrite" || name == "wsecwrite" || name == "wep";
                if (broadcastForm && carriesMac && !ownMacAt(at)) return {};
                if (!session) st = kRefused;
            }
            NetSettings& w = settings;
            const bool apply = st == kOk;
            if (name == "ip") {
                reply(35);
                r[14] = 1;
                macAt(15);
                put16(r, 21, s.addressMethod);
                std::memcpy(r.data() + 23, &s.address, 4);
                std::memcpy(r.data() + 27, &s.mask, 4);
                std::memcpy(r.data() + 31, &s.gateway, 4);
            } else if (name == "ipwrite") {
                if (len < 35) return {};
                if (apply) {
                    w.addressMethod = static_cast<std::uint16_t>(q[21] << 8 | q[22]);
                    std::memcpy(&w.address, q + 23, 4);
                    std::memcpy(&w.mask, q + 27, 4);
                    std::memcpy(&w.gateway, q + 31, 4);
                }
                reply(37);
                r[14] = 1;
                macAt(15);
            } else if (name == "serial") {
                reply(21 + s.serialNumber.size());
                macAt(14);
                std::memcpy(r.data() + 20, s.serialNumber.data(), s.serialNumber.size());
            } else if (name == "wireless") {
                reply(80);
                macAt(14);
                r[21] = s.wirelessSetting;
                std::memcpy(r.data() + 22, s.ssid.data(), 32);
            } else if (name == "wsec") {
                reply(34);
                macAt(14);
                r[20] = s.security;
                r[21] = s.securityKind;
                r[22] = s.keyIndex;
            } else if (name == "wsecwrite") {
                if (len < 23) return {};
                if (apply) {
                    w.security = q[20];
                    w.securityKind = q[21];
                    w.keyIndex = q[22];
                }
                reply(23);
                macAt(14);
            } else if (name == "wep") {
                if (len < 24 || q[23] > 13 || 24 + std::size_t(q[22]) * q[23] > len) return {};
                if (apply) {
                    w.wepSlots = q[20];
                    w.wepLength = q[23];
                    std::size_t k = 0;
                    for (int i = 0; i < 4; ++i)
                        if (q[20] & (1 << i) && k < q[22]) {
                            w.wepKeys[i] = {};
                            std::memcpy(w.wepKeys[i].data(), q + 24 + k * q[23], q[23]);
                            ++k;
                        }
                }
                reply(24);
                macAt(14);
            } else if (name == "wifi") {
                reply(64);
                std::memcpy(r.data() + 20, s.wifiStatus.data(), s.wifiStatus.size());
            } else if (name == "dnsnames") {
                reply(331);
                std::memcpy(r.data() + 14, s.dnsNameOptions, 2);
                putText(r, 16, s.dnsName1, 63);
                putText(r, 79, s.dnsName2, 252);
            } else if (name == "dnsnameswrite") {
                if (len < 331) return {};
                if (apply) {
                    std::memcpy(w.dnsNameOptions, q + 14, 2);
                    w.dnsName1 = readText(q + 16, 63);
                    w.dnsName2 = readText(q + 79, 252);
                }
                reply(14);
            } else if (name == "dnsservers") {
                std::size_t shown = s.dnsCount > 8 ? 8 : s.dnsCount;
                reply(17 + 4 * shown);
                std::memcpy(r.data() + 14, s.dnsServerOptions, 2);
                r[16] = s.dnsCount;
                std::memcpy(r.data() + 17, s.dnsServers.data(), 4 * shown);
            } else if (name == "dnsserverswrite") {
                if (len < 17 || q[16] > 8 || len < 17 + 4u * q[16]) return {};
                if (apply) {
                    std::memcpy(w.dnsServerOptions, q + 14, 2);
                    w.dnsCount = q[16];
                    w.dnsServers = {};
                    std::memcpy(w.dnsServers.data(), q + 17, 4u * q[16]);
                }
                reply(14);
            } else if (name == "admin" || name == "location") {
                reply(270);
                putText(r, 14, name == "admin" ? s.admin : s.location, 256);
            } else if (name == "adminwrite" || name == "locationwrite") {
                if (len < 270) return {};
                if (apply) (name == "adminwrite" ? w.admin : w.location) = readText(q + 14, 256);
                reply(14);
            } else if (name == "asb") {
                reply(27);
                std::memcpy(r.data() + 15, s.statusBack.data(), 12);
            } else if (name == "buffersize") {
                reply(22);
                put32(r, 14, s.bufferSizes[0]);
                put32(r, 18, s.bufferSizes[1]);
            } else if (name == "connection") {
                reply(18);
                std::memcpy(r.data() + 14, &s.connectionAddress, 4);
            } else if (name == "block02") {
                reply(19 + s.block02Data.size() + s.block02Rest.size());
                std::memcpy(r.data() + 14, s.block02Head, 3);
                put16(r, 17, static_cast<std::uint16_t>(s.block02Data.size() + 2));
                if (!s.block02Data.empty()) std::memcpy(r.data() + 19, s.block02Data.data(), s.block02Data.size());
                if (!s.block02Rest.empty())
                    std::memcpy(r.data() + 19 + s.block02Data.size(), s.block02Rest.data(), s.block02Rest.size());
            } else if (name == "block03") {
                reply(184);
                macAt(14);
                std::memcpy(r.data() + 20, s.block03.data(), s.block03.size());
            } else {
                // reset, clear buffer, force send, clear time-out
                if (name == "forcesend" && len >= 15) forceSendValue = q[14];
                reply(len >= 15 ? 15 : 14);
                if (len >= 15) r[14] = q[14];
            }
        }
        std::memcpy(r.data(), q, 10);
        r[5] = static_cast<std::uint8_t>(letter - 'A' + 'a');
        if (auto it = statusOverride.find(name); it != statusOverride.end()) st = it->second;
        if (auto it = lengthOverride.find(name); it != lengthOverride.end() && it->second < r.size()) r.resize(it->second);
        if (r.size() >= 12) put16(r, 10, st);
        if (r.size() >= 14) put16(r, 12, static_cast<std::uint16_t>(r.size() - 14));
        return r;
    }

    // The self-test set: community and object checked, the value kept, a response sent back.
    std::vector<std::uint8_t> answerSnmp(const std::uint8_t* q, std::size_t len)
    {
        std::string name = "snmp";
        ++counts[name];
        if (len < 10 || q[0] != 0x30 || q[2] != 0x02 || q[3] != 0x01 || q[5] != 0x04) return {};
        std::size_t clen = q[6];
        if (7 + clen > len || std::string(reinterpret_cast<const char*>(q + 7), clen) != settings.snmpCommunity) return {};
        if (len < 3 || q[len - 3] != 0x02 || q[len - 2] != 0x01) return {};
        // The enterprise number sits after 1.3.6.1.4.1 in the object identifier.
        const std::uint8_t prefix[] = {0x06, 0x00, 0x2B, 0x06, 0x01, 0x04, 0x01};
        std::uint32_t ent = 0;
        bool found = false;
        for (std::size_t i = 7 + clen; i + 7 < len; ++i)
            if (q[i] == 0x06 && std::memcmp(q + i + 2, prefix + 2, 5) == 0) {
                for (std::size_t j = i + 7; j < len; ++j) {
                    ent = ent << 7 | (q[j] & 0x7F);
                    if (!(q[j] & 0x80)) break;
                }
                found = true;
                break;
            }
        if (!found || ent != settings.enterpriseNumber) return {};
        snmpValue = q[len - 1];
        std::vector<std::uint8_t> r(q, q + len);
        r[7 + clen] = 0xA2;   // GetResponse
        return r;
    }

    void loop()
    {
        std::uint8_t buf[2048];
        while (!stop.load()) {
            pollfd fds[3];
            int socks[3];
            int n = 0;
            for (int s : {mainSock, broadcastSock, snmpSock})
                if (s >= 0) {
                    socks[n] = s;
                    fds[n++] = pollfd{s, POLLIN, 0};
                }
            int ready = ::poll(fds, static_cast<nfds_t>(n), 5);
            if (ready > 0) {
                for (int i = 0; i < n; ++i) {
                    if (!(fds[i].revents & POLLIN)) continue;
                    sockaddr_in from{};
                    socklen_t fl = sizeof from;
                    ssize_t got = recvfrom(socks[i], buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fl);
                    if (got <= 0) continue;
                    std::lock_guard<std::mutex> g(lock);
                    received.emplace_back(buf, buf + got);
                    if (silent) continue;
                    std::vector<std::uint8_t> r;
                    int out = mainSock;
                    if (socks[i] == snmpSock) {
                        r = answerSnmp(buf, static_cast<std::size_t>(got));
                        out = snmpSock;
                    } else {
                        std::string name;
                        r = answer(buf, static_cast<std::size_t>(got), name);
                        if (!name.empty()) ++counts[name];
                    }
                    if (!r.empty())
                        pending.push_back({plat::clock().nowMs() + settings.replyDelayMs, out, from, std::move(r)});
                }
            }
            std::lock_guard<std::mutex> g(lock);
            std::uint64_t now = plat::clock().nowMs();
            for (auto it = pending.begin(); it != pending.end();) {
                if (it->dueMs <= now) {
                    (void)sendto(it->sock, it->bytes.data(), it->bytes.size(), 0,
                                 reinterpret_cast<const sockaddr*>(&it->to), sizeof it->to);
                    it = pending.erase(it);
                } else {
                    ++it;
                }
            }
        }
    }
};

std::unique_ptr<NetAgent> NetAgent::start(const NetSettings& settings, const Options& options, std::string* error)
{
    std::string err;
    auto fail = [&](const std::string& e) {
        if (error) *error = e;
        return std::unique_ptr<NetAgent>();
    };
    in_addr a{};
    if (inet_pton(AF_INET, options.address.c_str(), &a) != 1) return fail("bad address \"" + options.address + "\"");
    if (options.netns.empty() && !isLoopbackAddress(options.address))
        return fail("refusing to serve " + options.address + ": only loopback addresses outside a test namespace");
    auto impl = std::make_unique<Impl>();
    impl->settings = impl->factory = settings;
    impl->options = options;
    impl->mainSock = openSocket(options.netns, a.s_addr, kPort, &err);
    if (impl->mainSock < 0) return fail(err);
    if (options.broadcast) {
        impl->broadcastSock = openSocket(options.netns, htonl(INADDR_BROADCAST), kPort, &err);
        if (impl->broadcastSock < 0) {
            ::close(impl->mainSock);
            return fail(err);
        }
    }
    if (options.snmp) {
        impl->snmpSock = openSocket(options.netns, a.s_addr, kSnmpPort, &err);
        if (impl->snmpSock < 0) {
            ::close(impl->mainSock);
            if (impl->broadcastSock >= 0) ::close(impl->broadcastSock);
            return fail(err);
        }
    }
    Impl* p = impl.get();
    impl->thread = std::thread([p] { p->loop(); });
    return std::unique_ptr<NetAgent>(new NetAgent(std::move(impl)));
}

NetAgent::NetAgent(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

NetAgent::~NetAgent()
{
    m_impl->stop = true;
    if (m_impl->thread.joinable()) m_impl->thread.join();
    for (int s : {m_impl->mainSock, m_impl->broadcastSock, m_impl->snmpSock})
        if (s >= 0) ::close(s);
}

NetSettings NetAgent::settings() const
{
    std::lock_guard<std::mutex> g(m_impl->lock);
    return m_impl->settings;
}

void NetAgent::setSettings(const NetSettings& s)
{
    std::lock_guard<std::mutex> g(m_impl->lock);
    m_impl->settings = s;
    m_impl->passwordHash.clear();
}

void NetAgent::forceStatus(const std::string& request, std::uint16_t status)
{
    std::lock_guard<std::mutex> g(m_impl->lock);
    m_impl->statusOverride[request] = status;
}

void NetAgent::forceLength(const std::string& request, std::size_t length)
{
    std::lock_guard<std::mutex> g(m_impl->lock);
    m_impl->lengthOverride[request] = length;
}

void NetAgent::setSilent(bool silent)
{
    std::lock_guard<std::mutex> g(m_impl->lock);
    m_impl->silent = silent;
}

std::vector<std::vector<std::uint8_t>> NetAgent::received() const
{
    std::lock_guard<std::mutex> g(m_impl->lock);
    return m_impl->received;
}

std::size_t NetAgent::receivedCount() const
{
    std::lock_guard<std::mutex> g(m_impl->lock);
    return m_impl->received.size();
}

std::size_t NetAgent::count(const std::string& request) const
{
    std::lock_guard<std::mutex> g(m_impl->lock);
    auto it = m_impl->counts.find(request);
    return it == m_impl->counts.end() ? 0 : it->second;
}

int NetAgent::lastForceSendValue() const
{
    std::lock_guard<std::mutex> g(m_impl->lock);
    return m_impl->forceSendValue;
}

int NetAgent::lastSnmpValue() const
{
    std::lock_guard<std::mutex> g(m_impl->lock);
    return m_impl->snmpValue;
}

bool NetAgent::sessionOpen() const
{
    std::lock_guard<std::mutex> g(m_impl->lock);
    return m_impl->session;
}

} // namespace devsim
