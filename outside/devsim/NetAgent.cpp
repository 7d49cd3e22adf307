/*
 * Answers printer-configuration requests over UDP on port 3289, and SNMP requests on an optional
 * further socket, from one background thread. Each datagram passes a filter, is recorded, becomes
 * a reply through session control or a route table, and waits in a queue until its delay has run
 * out. Requests work on one settings object under a mutex that the public accessors share, and a
 * network write changes it only while a session is authenticated. Changed IP settings take the
 * main protocol off the air for a time, after which the main socket may be bound to another
 * address.
 */
#include "outside/devsim/NetAgent.h"

#include "outside/devsim/NetWire.h"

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
#include <optional>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace devsim {

namespace {

constexpr std::uint16_t kPort = 3289, kSnmpPort = 161;

// One BER element after another inside a value: its tag, its length (short or long form of up to
// two bytes) and its bytes.
struct Ber {
    // A borrowed view: data points into the datagram being parsed, so a Ber must not outlive that
    // buffer.
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;
    // Reads the element at the cursor only when its tag is the expected one; on failure neither
    // the cursor nor out changes. On success out covers just the value, with its own cursor at 0,
    // so nested elements are read by calling next on it.
    bool next(std::uint8_t tag, Ber& out)
    {
        if (at + 2 > size || data[at] != tag) return false;
        std::size_t i = at + 1, length = data[i++];
        // In the long form the low seven bits say how many length bytes follow: 82 01 2C gives 1 *
        // 256 + 44 = 300. A count of zero, which is the indefinite form, is refused.
        if (length & 0x80) {
            const std::size_t bytes = length & 0x7F;
            if (bytes == 0 || bytes > 2 || i + bytes > size) return false;
            length = 0;
            for (std::size_t k = 0; k < bytes; ++k) length = length << 8 | data[i++];
        }
        // Written as a subtraction because i cannot exceed size here, so the test cannot wrap as i
        // + length might.
        if (length > size - i) return false;
        out = Ber{data + i, length, 0};
        at = i + length;
        return true;
    }
    bool atEnd() const { return at == size; }
};

// Uses the shortest length form that fits: 127 bytes give 7F, 200 give 81 C8, 300 give 82 01 2C.
// The value must be shorter than 65536 bytes, as no form with three length bytes is written.
std::vector<std::uint8_t> tlv(std::uint8_t tag, const std::uint8_t* value, std::size_t size)
{
    std::vector<std::uint8_t> out{tag};
    if (size < 0x80) {
        out.push_back(static_cast<std::uint8_t>(size));
    } else if (size < 0x100) {
        out.insert(out.end(), {0x81, static_cast<std::uint8_t>(size)});
    } else {
        out.insert(out.end(), {0x82, static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size)});
    }
    out.insert(out.end(), value, value + size);
    return out;
}

std::vector<std::uint8_t> tlv(std::uint8_t tag, const std::vector<std::uint8_t>& value)
{
    return tlv(tag, value.data(), value.size());
}
// Status words for the reply head. kExtended accompanies the nic and probe replies whose optional
// fields are filled in.
constexpr std::uint16_t kOk = 0, kRefused = 0x1000, kExtended = 0xE000;

// One request as a handler sees it.
struct Request {
    // Points into the receive loop's buffer, which the next datagram overwrites; a handler copies
    // what it wants to keep.
    const std::uint8_t* q;
    std::size_t len;
    bool apply;   // a write that may change the settings: the session is authenticated
};

// A handler's answer: the reply's bytes (the head is filled in afterwards) and its status.
struct Answer {
    std::vector<std::uint8_t> bytes;
    std::uint16_t status = kOk;
    int forceSend = -1;   // the value a force-send command carried
};

// This exact text, upper-case with colons, is appended to the password before hashing in verify,
// so its format is part of the authentication.
std::string macText(const std::array<std::uint8_t, 6>& m)
{
    char t[18];
    std::snprintf(t, sizeof t, "%02X:%02X:%02X:%02X:%02X:%02X", m[0], m[1], m[2], m[3], m[4], m[5]);
    return t;
}

// Opens a UDP socket bound to address:port, inside the named namespace when there is one.
int openSocket(const std::string& netns, std::uint32_t address, std::uint16_t port, std::string* error)
{
    // home remembers the calling thread's own namespace for the way back. Both stay -1 when no
    // namespace is named, and the end of the function relies on that.
    int home = -1, target = -1;
    if (!netns.empty()) {
        // The name becomes a single path component under /run/netns/; a slash or a dot name would
        // denote something other than an entry there.
        if (netns.find('/') != std::string::npos || netns == "." || netns == "..") {
            *error = "bad namespace name \"" + netns + "\"";
            return -1;
        }
        // setns moves only the calling thread, hence thread-self. A socket belongs to the
        // namespace it was created in, so the thread can go home afterwards while the descriptor
        // keeps working in the other one.
        home = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        target = ::open(("/run/netns/" + netns).c_str(), O_RDONLY | O_CLOEXEC);
        if (home < 0 || target < 0 || setns(target, CLONE_NEWNET) != 0) {
            *error = "cannot enter network namespace \"" + netns + "\": " + std::strerror(errno);
            // The message is already built at this point, because close may overwrite errno.
            if (home >= 0) ::close(home);
            if (target >= 0) ::close(target);
            return -1;
        }
    }
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    int on = 1;
    // Has to come before bind, which is where address reuse is decided.
    if (fd >= 0) setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    // The address is already in network byte order, as inet_pton and htonl deliver it; the port
    // arrives in host order and is converted.
    sa.sin_addr.s_addr = address;
    sa.sin_port = htons(port);
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        *error = "cannot bind " + std::string(inet_ntoa(sa.sin_addr)) + ":" + std::to_string(port) + ": " +
            std::strerror(errno);
        ::close(fd);
        fd = -1;
    }
    // A successful and a failed bind both pass through here, so that either way the thread is
    // switched back before the caller goes on.
    if (home >= 0) {
        setns(home, CLONE_NEWNET);
        ::close(home);
        ::close(target);
    }
    return fd;
}

}   // namespace

// The agent's whole state, shared by the loop thread and the callers of the public methods. The
// callbacks have locks of their own so that they may call the accessors, which take `lock`.
struct NetAgent::Impl {
    mutable std::mutex lock;
    // settings is the live copy. factory keeps what start was given and is what initialise
    // restores; setSettings does not touch it.
    NetSettings settings, factory;
    Options options;
    std::string passwordHash;   // set when a hashed "apply" carried a new password
    // There is one session for the agent as a whole: auth opens it, and apply, close or a failed
    // auth ends it.
    bool session = false, silent = false;
    std::map<std::string, std::uint16_t> statusOverride;
    std::map<std::string, std::size_t> lengthOverride;
    std::map<std::string, std::size_t> counts;
    std::deque<std::vector<std::uint8_t>> received;   // the last kKeptDatagrams
    // Goes on counting after old datagrams have dropped out of received.
    std::size_t receivedTotal = 0;
    // Both are -1 until a first value has arrived.
    int forceSendValue = -1, snmpValue = -1;
    std::size_t snmpAccepted = 0;
    // -1 marks a socket that is not in use; the loop and the destructor pass over it.
    int mainSock = -1, broadcastSock = -1, snmpSock = -1;
    std::uint16_t snmpPort = kSnmpPort;
    std::uint32_t served = 0;   // the address mainSock is bound to
    // Set by an ipwrite that altered something and consumed by the next apply or close, which
    // starts the restart.
    bool ipChanged = false;     // in the current session
    std::mutex listenerLock;    // held while the IP listener runs, never with `lock`
    std::function<void(const NetSettings&)> ipListener;
    std::mutex filterLock;   // held while the request filter runs, never with `lock`
    std::function<bool(std::uint32_t, std::uint16_t)> requestFilter;
    bool restarting = false;
    std::uint64_t restartEndsMs = 0;
    std::atomic<bool> stop{false};
    std::thread thread;

    // A reply waiting for its time. It holds the bare descriptor it will leave by, so that socket
    // has to stay open until the entry has been sent.
    struct Pending {
        std::uint64_t dueMs;
        int sock;
        sockaddr_in to;
        std::vector<std::uint8_t> bytes;
    };
    std::deque<Pending> pending;

    // The password field of a control request; nullopt when it runs past the datagram.
    static std::optional<std::string> password(const std::uint8_t* q, std::size_t len)
    {
        // The password length comes from the datagram, so it is checked against the bytes that
        // arrived before the text is taken. A length of zero gives an empty string, which is not
        // the same as nullopt.
        auto c = wire::read<wire::ControlRequest>(q, len);
        if (!c || sizeof *c + c->passwordLength.get() > len) return std::nullopt;
        return std::string(reinterpret_cast<const char*>(q + sizeof *c), c->passwordLength.get());
    }

    // With authKind 0 the plain password is compared. Otherwise the request must carry the hex MD5
    // of the password followed by the MAC text, or the hash that an earlier apply stored. Text is
    // compared, so the case of the hex digits has to match what toHex writes.
    bool verify(const std::uint8_t* q, std::size_t len)
    {
        auto given = password(q, len);
        if (!given) return false;
        if (settings.authKind == 0) return *given == settings.password;
        std::string expect = passwordHash;
        if (expect.empty())
            if (auto d = plat::crypto::md5(settings.password + macText(settings.mac)))
                expect = plat::crypto::toHex(*d);
        return *given == expect;
    }

    // In an apply request the password field is the new password, not a proof of the old one. With
    // hashing only the hash is known, so it is kept beside settings.password, which retains its
    // old text. In plain mode the text is replaced and a stored hash is dropped, since the two
    // must not disagree.
    void takeNewPassword(const std::uint8_t* q, std::size_t len)
    {
        auto given = password(q, len);
        if (!given) return;
        if (settings.authKind == 0) {
            settings.password = *given;
            passwordHash.clear();
        } else {
            passwordHash = *given;
        }
    }

    // The answer to one request, empty for none. name gets the request's name.
    std::vector<std::uint8_t> answer(const std::uint8_t* q, std::size_t len, std::string& name);
    // The reply's head: the request's, the status and the length; the test overrides applied.
    std::vector<std::uint8_t> finish(const std::uint8_t* q, const std::string& name, Answer& a) const;

    // Session control, one function per control kind (request byte 20).
    struct Control {
        std::uint8_t kind;
        const char* name;
        // A member function, so that a handler can reach the session flag and the stored hash; the
        // route handlers further down see the settings alone.
        bool (Impl::*run)(const std::uint8_t* q, std::size_t len, Answer& a);
    };
    static const Control* findControl(std::uint8_t kind);
    static constexpr std::size_t kControlMacAt = offsetof(wire::ControlRequest, mac);
    bool ownMac(const std::uint8_t* q, std::size_t len, std::size_t at) const;
    static void controlReply(const std::uint8_t* q, bool ok, Answer& a);
    bool probe(const std::uint8_t* q, std::size_t len, Answer& a);
    bool authenticate(const std::uint8_t* q, std::size_t len, Answer& a);
    bool initialise(const std::uint8_t* q, std::size_t len, Answer& a);
    bool applySession(const std::uint8_t* q, std::size_t len, Answer& a);
    bool closeSession(const std::uint8_t* q, std::size_t len, Answer& a);

    // The model-name GET (v1 or v2c, one binding of .1.3.6.1.4.1.<n>.3.1.3.1.7.6.0): answered
    // with the model name as an OCTET STRING when the community is the read-only or read/write
    // one; nullopt for any other datagram.
    std::optional<std::vector<std::uint8_t>> answerModelNameGet(const std::uint8_t* q, std::size_t len)
    {
        Ber message{q, len, 0};
        Ber body, version, community, pdu, requestId, status, index, list, binding, name, value;
        // The order of this chain matters: each call advances a cursor that the next one continues
        // from, going down from the message through the PDU to the one binding. The closing atEnd
        // refuses a list with a second binding.
        if (!message.next(0x30, body) || !body.next(0x02, version) || !body.next(0x04, community) ||
            !body.next(0xA0, pdu) || !pdu.next(0x02, requestId) || !pdu.next(0x02, status) ||
            !pdu.next(0x02, index) || !pdu.next(0x30, list) || !list.next(0x30, binding) ||
            !binding.next(0x06, name) || !binding.next(0x05, value) || !list.atEnd())
            return std::nullopt;
        // On the wire v1 is 0 and v2c is 1.
        if (version.size != 1 || version.data[0] > 1) return std::nullopt;
        // BER packs the first two arcs into one byte, 1 * 40 + 3 = 43 = 0x2B, so these five bytes
        // stand for 1.3.6.1.4.1.
        const std::uint8_t prefix[] = {0x2B, 0x06, 0x01, 0x04, 0x01};
        const std::uint8_t suffix[] = {0x03, 0x01, 0x03, 0x01, 0x07, 0x06, 0x00};
        // Leaves at least one byte between prefix and suffix for the enterprise number, and keeps
        // both comparisons inside the name: 5 + 1 + 7 = 13 bytes at the least.
        if (name.size < sizeof prefix + 1 + sizeof suffix ||
            std::memcmp(name.data, prefix, sizeof prefix) != 0 ||
            std::memcmp(name.data + name.size - sizeof suffix, suffix, sizeof suffix) != 0)
            return std::nullopt;
        std::uint32_t ent = 0;
        std::size_t i = sizeof prefix;
        // Seven bits per byte, the high bit set on all but the last: 84 01 gives 4 * 128 + 1 =
        // 513.
        for (; i < name.size - sizeof suffix; ++i) {
            ent = ent << 7 | (name.data[i] & 0x7F);
            if (!(name.data[i] & 0x80)) break;
        }
        // break leaves i on the number's last byte, so i + 1 must be where the suffix starts. If
        // no byte ended the number, i has already reached the suffix and the test fails too.
        if (i + 1 != name.size - sizeof suffix || ent != settings.enterpriseNumber) return std::nullopt;
        const std::string given(reinterpret_cast<const char*>(community.data), community.size);
        // An empty vector means that this was a model-name GET that gets no reply. nullopt would
        // send answerSnmp on to try the datagram as a self-test set.
        if (!settings.snmpAnswered ||
            (given != settings.snmpReadCommunity && given != settings.snmpCommunity))
            return std::vector<std::uint8_t>{};
        // Built from the inside out, because each enclosing element needs the finished size of its
        // contents. Name, request id, version and community are repeated as they came, which lets
        // the sender match the reply to its request.
        std::vector<std::uint8_t> bindingOut = tlv(0x06, name.data, name.size);
        const auto text = tlv(0x04, reinterpret_cast<const std::uint8_t*>(settings.snmpModelName.data()),
                              settings.snmpModelName.size());
        bindingOut.insert(bindingOut.end(), text.begin(), text.end());
        const auto bindingSeq = tlv(0x30, bindingOut);
        std::vector<std::uint8_t> pduOut = tlv(0x02, requestId.data, requestId.size);
        // Error status and error index, both zero for success.
        for (const std::uint8_t zero : {0, 0}) {
            const auto z = tlv(0x02, &zero, 1);
            pduOut.insert(pduOut.end(), z.begin(), z.end());
        }
        const auto listOut = tlv(0x30, bindingSeq);
        pduOut.insert(pduOut.end(), listOut.begin(), listOut.end());
        std::vector<std::uint8_t> out = tlv(0x02, version.data, version.size);
        const auto c = tlv(0x04, community.data, community.size);
        out.insert(out.end(), c.begin(), c.end());
        const auto p = tlv(0xA2, pduOut);
        out.insert(out.end(), p.begin(), p.end());
        return tlv(0x30, out);
    }

    // The self-test set: community and object checked, the value kept, a response sent back.
    std::vector<std::uint8_t> answerSnmp(const std::uint8_t* q, std::size_t len)
    {
        std::string name = "snmp";
        // Counts each datagram that gets this far, whatever becomes of it, while \"snmpget\"
        // counts only the GETs that are answered.
        ++counts[name];
        if (auto get = answerModelNameGet(q, len)) {
            if (!get->empty()) ++counts["snmpget"];
            return *get;
        }
        if (!settings.snmpAnswered) return {};
        // Fixed offsets are used here instead of Ber: one length byte for the message, a one-byte
        // version, then the community's tag at 5 and its length at 6. A message with a long-form
        // length does not match and gets no reply.
        if (len < 10 || q[0] != 0x30 || q[2] != 0x02 || q[3] != 0x01 || q[5] != 0x04) return {};
        std::size_t clen = q[6];
        if (7 + clen > len ||
            std::string(reinterpret_cast<const char*>(q + 7), clen) != settings.snmpCommunity)
            return {};
        // The value is expected at the very end, as a one-byte INTEGER filling the last three
        // bytes.
        if (len < 3 || q[len - 3] != 0x02 || q[len - 2] != 0x01) return {};
        // The enterprise number sits after 1.3.6.1.4.1 in the object identifier.
        const std::uint8_t prefix[] = {0x06, 0x00, 0x2B, 0x06, 0x01, 0x04, 0x01};
        std::uint32_t ent = 0;
        bool found = false;
        // The bound leaves room for tag, length, the five prefix bytes and at least one byte of
        // the number. The length byte at i + 1 is not compared, since it varies with the size of
        // the number. The first identifier that matches decides.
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
        ++snmpAccepted;
        std::vector<std::uint8_t> r(q, q + len);
        // The PDU tag comes straight after the community, and the identifier found above lies
        // further on, so the index is within the copy. Changing this one byte keeps all lengths
        // and the request id valid.
        r[7 + clen] = 0xA2;   // GetResponse
        return r;
    }

    // After the IP settings changed: the interface restarts when the settings say so.
    void beginIpRestart()
    {
        // With 0 there is no restart, so the main socket stays on its address whatever the
        // settings say. The caller holds `lock`. A further change during a restart starts the
        // waiting time anew.
        if (!settings.ipRestartMs) return;
        restarting = true;
        restartEndsMs = plat::clock().nowMs() + settings.ipRestartMs;
    }

    // The interface is back: at the new fixed address (loopback, or inside the namespace), or,
    // with DHCP, at its address or the one the test gives.
    void endRestart()
    {
        // Cleared first, so that requests are answered again on each path below, including those
        // that keep the old socket.
        restarting = false;
        std::uint32_t next = served;
        if (settings.addressMethod == 0x8000)
            next = settings.address;
        else if (settings.dhcpAddress)
            next = settings.dhcpAddress;
        in_addr na{next};
        // The socket stays when the address is the same, or when it is not loopback and there is
        // no namespace, the rule that start applies as well. Under DHCP the settings then show the
        // address really served; a fixed address stays as it was written.
        if (next == served || (options.netns.empty() && !isLoopbackAddress(inet_ntoa(na)))) {
            if (settings.addressMethod != 0x8000) settings.address = served;
            return;
        }
        std::string err;
        // The new socket is opened before the old one is closed, so if it cannot be bound the
        // agent goes on serving the old address.
        int fd = openSocket(options.netns, next, kPort, &err);
        if (fd < 0) return;
        ::close(mainSock);
        mainSock = fd;
        served = next;
        settings.address = next;
    }

    void loop()
    {
        // recvfrom cuts a longer datagram to this size, and the excess is lost.
        std::uint8_t buf[2048];
        while (!stop.load()) {
            pollfd fds[3];
            int socks[3];
            int n = 0;
            // The list is rebuilt each round because endRestart may have replaced mainSock. That
            // happens on this same thread, so reading the descriptors here needs no lock.
            for (int s : {mainSock, broadcastSock, snmpSock})
                if (s >= 0) {
                    socks[n] = s;
                    fds[n++] = pollfd{s, POLLIN, 0};
                }
            // The 5 ms limit bounds how long a due reply, the end of a restart or a stop request
            // has to wait when nothing arrives.
            int ready = ::poll(fds, static_cast<nfds_t>(n), 5);
            if (ready > 0) {
                for (int i = 0; i < n; ++i) {
                    if (!(fds[i].revents & POLLIN)) continue;
                    sockaddr_in from{};
                    socklen_t fl = sizeof from;
                    ssize_t got =
                        recvfrom(socks[i], buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fl);
                    if (got <= 0) continue;
                    bool admitted = true;
                    {
                        // The filter gets the sender's address in network byte order and the local
                        // port in host order; the broadcast socket counts as kPort.
                        std::lock_guard<std::mutex> f(filterLock);
                        if (requestFilter)
                            admitted =
                                requestFilter(from.sin_addr.s_addr, socks[i] == snmpSock ? snmpPort : kPort);
                    }
                    bool tellIp = false;
                    // A copy made while `lock` is held, because the listener runs after it has
                    // been released.
                    NetSettings told;
                    {
                        std::lock_guard<std::mutex> g(lock);
                        if (received.size() == kKeptDatagrams) received.pop_front();
                        received.emplace_back(buf, buf + got);
                        ++receivedTotal;
                        // By now the datagram is recorded and counted in the total, so a test can
                        // still see what was sent to a silent agent. It gets no reply and no count
                        // under its name.
                        if (silent || !admitted) continue;
                        std::vector<std::uint8_t> r;
                        // Requests from the broadcast socket are answered from mainSock too, so
                        // that the reply comes from the address served.
                        int out = mainSock;
                        if (socks[i] == snmpSock) {
                            r = answerSnmp(buf, static_cast<std::size_t>(got));
                            out = snmpSock;
                        } else if (!restarting) {
                            // Requests on port 3289 are dropped during a restart, whereas SNMP
                            // above is answered all the same.
                            std::string name;
                            // Taken before the handler runs. An ipwrite gets its name whether or
                            // not it was applied, so only a comparison with these values shows a
                            // real change.
                            const std::uint16_t method = settings.addressMethod;
                            const std::uint32_t ip[3] = {settings.address, settings.mask, settings.gateway};
                            r = answer(buf, static_cast<std::size_t>(got), name);
                            if (!name.empty()) ++counts[name];
                            if (name == "ipwrite" &&
                                (method != settings.addressMethod || ip[0] != settings.address ||
                                 ip[1] != settings.mask || ip[2] != settings.gateway))
                                ipChanged = true;
                            // The address moves when the client ends its session, not at the write
                            // itself. The listener is told even if ipRestartMs is 0 and no restart
                            // follows.
                            if ((name == "apply" || name == "close") && ipChanged) {
                                ipChanged = false;
                                beginIpRestart();
                                tellIp = true;
                            }
                        }
                        // With a delay of 0 the reply goes through the queue as well and leaves in
                        // the send pass of this same round.
                        if (!r.empty())
                            pending.push_back(
                                {plat::clock().nowMs() + settings.replyDelayMs, out, from, std::move(r)});
                        if (tellIp) told = settings;
                    }
                    if (tellIp) {
                        std::lock_guard<std::mutex> l(listenerLock);
                        if (ipListener) ipListener(told);
                    }
                }
            }
            std::lock_guard<std::mutex> g(lock);
            std::uint64_t now = plat::clock().nowMs();
            // Waits for an empty queue, since endRestart closes a descriptor that queued replies
            // may still need. As this comes before the send pass, the switch follows at the
            // earliest one round after the last reply has left.
            if (restarting && now >= restartEndsMs && pending.empty()) endRestart();
            // The whole queue is scanned, because replyDelayMs can change between two requests and
            // a later entry may then be due first.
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

namespace {

using Bytes = std::vector<std::uint8_t>;

void copyMac(wire::Mac& to, const std::array<std::uint8_t, 6>& from) { std::memcpy(to, from.data(), 6); }

// --- queries ---------------------------------------------------------------------------------

bool nicQuery(NetSettings& s, const Request&, Answer& a)
{
    // The query handlers share a pattern: a zeroed wire struct is filled from the settings and
    // copied to a.bytes. Its head is left blank for finish to write, and fields that are not set
    // go out as zero.
    wire::NicExtendedReply r{};
    wire::putText(r.nic.interfaceName, s.interfaceName);
    r.nic.number0.set(s.numbers[0]);
    std::memcpy(r.nic.hardware, s.hardware, 2);
    std::memcpy(r.nic.software, s.software, 2);
    copyMac(r.nic.mac, s.mac);
    r.nic.number1.set(s.numbers[1]);
    r.nic.number2.set(s.numbers[2]);
    // The short form sends the nic part alone; the longer body and the kExtended status belong
    // together.
    if (!s.extended) {
        a.bytes = wire::bytesOf(r.nic);
        return true;
    }
    a.status = kExtended;
    std::memcpy(r.extendedBytes, s.extendedBytes, 4);
    r.capabilities.set(s.capabilities);
    a.bytes = wire::bytesOf(r);
    return true;
}

bool ipQuery(NetSettings& s, const Request&, Answer& a)
{
    wire::IpBlock r{};
    r.one = 1;
    copyMac(r.mac, s.mac);
    r.method.set(s.addressMethod);
    // The addresses are kept in network byte order, so their bytes are copied unchanged, while the
    // method goes through set.
    std::memcpy(r.address, &s.address, 4);
    std::memcpy(r.mask, &s.mask, 4);
    std::memcpy(r.gateway, &s.gateway, 4);
    a.bytes = wire::bytesOf(r);
    return true;
}

bool serialQuery(NetSettings& s, const Request&, Answer& a)
{
    wire::MacHead r{};
    copyMac(r.mac, s.mac);
    // The size follows the text, with one byte more after it that this handler does not write.
    a.bytes = wire::bytesOf(r, sizeof r + s.serialNumber.size() + 1);
    std::memcpy(a.bytes.data() + sizeof r, s.serialNumber.data(), s.serialNumber.size());
    return true;
}

bool wirelessQuery(NetSettings& s, const Request&, Answer& a)
{
    wire::WirelessReply r{};
    copyMac(r.head.mac, s.mac);
    r.setting = s.wirelessSetting;
    // The field's full size is copied, so the array in the settings must be at least that long.
    // The wifi, asb and block03 replies depend on the same rule.
    std::memcpy(r.ssid, s.ssid.data(), sizeof r.ssid);
    a.bytes = wire::bytesOf(r);
    return true;
}

bool securityQuery(NetSettings& s, const Request&, Answer& a)
{
    wire::SecurityReply r{};
    copyMac(r.block.head.mac, s.mac);
    r.block.security = s.security;
    r.block.kind = s.securityKind;
    r.block.keyIndex = s.keyIndex;
    a.bytes = wire::bytesOf(r);
    return true;
}

bool wifiQuery(NetSettings& s, const Request&, Answer& a)
{
    wire::WifiReply r{};
    std::memcpy(r.status, s.wifiStatus.data(), sizeof r.status);
    a.bytes = wire::bytesOf(r);
    return true;
}

bool dnsNamesQuery(NetSettings& s, const Request&, Answer& a)
{
    wire::DnsNamesBlock r{};
    std::memcpy(r.options, s.dnsNameOptions, 2);
    wire::putText(r.name1, s.dnsName1);
    wire::putText(r.name2, s.dnsName2);
    a.bytes = wire::bytesOf(r);
    return true;
}

bool dnsServersQuery(NetSettings& s, const Request&, Answer& a)
{
    // The count is answered as it stands; at most eight addresses follow.
    std::size_t shown = s.dnsCount > 8 ? 8 : s.dnsCount;
    // With a dnsCount of 12 the count field says 12 while 8 * 4 = 32 bytes of addresses follow.
    wire::DnsServersHead r{};
    std::memcpy(r.options, s.dnsServerOptions, 2);
    r.count = s.dnsCount;
    a.bytes = wire::bytesOf(r, sizeof r + 4 * shown);
    std::memcpy(a.bytes.data() + sizeof r, s.dnsServers.data(), 4 * shown);
    return true;
}

bool textQuery(const std::string& text, Answer& a)
{
    wire::TextBlock r{};
    wire::putText(r.text, text);
    a.bytes = wire::bytesOf(r);
    return true;
}

bool adminQuery(NetSettings& s, const Request&, Answer& a) { return textQuery(s.admin, a); }
bool locationQuery(NetSettings& s, const Request&, Answer& a) { return textQuery(s.location, a); }

bool statusBackQuery(NetSettings& s, const Request&, Answer& a)
{
    wire::StatusBackReply r{};
    std::memcpy(r.status, s.statusBack.data(), sizeof r.status);
    a.bytes = wire::bytesOf(r);
    return true;
}

bool bufferSizeQuery(NetSettings& s, const Request&, Answer& a)
{
    wire::BufferSizeReply r{};
    r.sizes[0].set(s.bufferSizes[0]);
    r.sizes[1].set(s.bufferSizes[1]);
    a.bytes = wire::bytesOf(r);
    return true;
}

bool connectionQuery(NetSettings& s, const Request&, Answer& a)
{
    wire::ConnectionReply r{};
    std::memcpy(r.address, &s.connectionAddress, 4);
    a.bytes = wire::bytesOf(r);
    return true;
}

bool block02Query(NetSettings& s, const Request&, Answer& a)
{
    wire::Block02Head r{};
    std::memcpy(r.first, s.block02Head, 3);
    // The field gives the size of the data plus two and leaves block02Rest out: 10 bytes of data
    // and 4 of the rest give 12, though all 14 are sent.
    r.length.set(static_cast<std::uint16_t>(s.block02Data.size() + 2));
    a.bytes = wire::bytesOf(r, sizeof r + s.block02Data.size() + s.block02Rest.size());
    std::copy(s.block02Data.begin(), s.block02Data.end(), a.bytes.begin() + sizeof r);
    std::copy(s.block02Rest.begin(), s.block02Rest.end(), a.bytes.begin() + sizeof r + s.block02Data.size());
    return true;
}

bool block03Query(NetSettings& s, const Request&, Answer& a)
{
    wire::Block03Reply r{};
    copyMac(r.head.mac, s.mac);
    std::memcpy(r.data, s.block03.data(), sizeof r.data);
    a.bytes = wire::bytesOf(r);
    return true;
}

// --- writes: they change the settings only in an authenticated session (r.apply) -------------

bool ipWrite(NetSettings& s, const Request& r, Answer& a)
{
    auto q = wire::read<wire::IpBlock>(r.q, r.len);
    // In the write handlers false means that the request is malformed, and answer then sends
    // nothing. Without a session the settings stay as they are, but the reply is built all the
    // same and carries the refusal in its status.
    if (!q) return false;
    if (r.apply) {
        s.addressMethod = q->method.get();
        std::memcpy(&s.address, q->address, 4);
        std::memcpy(&s.mask, q->mask, 4);
        std::memcpy(&s.gateway, q->gateway, 4);
    }
    wire::IpWriteReply reply{};
    reply.one = 1;
    copyMac(reply.mac, s.mac);
    a.bytes = wire::bytesOf(reply);
    return true;
}

bool securityWrite(NetSettings& s, const Request& r, Answer& a)
{
    auto q = wire::read<wire::SecurityBlock>(r.q, r.len);
    if (!q) return false;
    if (r.apply) {
        s.security = q->security;
        s.securityKind = q->kind;
        s.keyIndex = q->keyIndex;
    }
    // Only the MAC is filled in; the values written are not echoed.
    wire::SecurityBlock reply{};
    copyMac(reply.head.mac, s.mac);
    a.bytes = wire::bytesOf(reply);
    return true;
}

bool wepWrite(NetSettings& s, const Request& r, Answer& a)
{
    auto q = wire::read<wire::WepRequest>(r.q, r.len);
    // The keys follow the struct and must all have arrived: 4 keys of 13 bytes need 52 bytes after
    // it.
    if (!q || q->length > 13 || sizeof *q + std::size_t{q->count} * q->length > r.len) return false;
    if (r.apply) {
        s.wepSlots = q->slots;
        s.wepLength = q->length;
        const std::uint8_t* keys = r.q + sizeof *q;
        std::size_t k = 0;
        // Only the selected slots have a key in the packet, packed one after another: slots 0x05
        // with a count of 2 puts the first key in slot 0 and the second in slot 2. The test on k
        // keeps surplus slot bits from reading beyond the keys sent.
        for (int i = 0; i < 4; ++i)
            if (q->slots & (1 << i) && k < q->count) {
                // Cleared first, so that a shorter key does not keep the tail of the one before
                // it.
                s.wepKeys[i] = {};
                std::memcpy(s.wepKeys[i].data(), keys + k * q->length, q->length);
                ++k;
            }
    }
    wire::WepReply reply{};
    copyMac(reply.head.mac, s.mac);
    a.bytes = wire::bytesOf(reply);
    return true;
}

bool dnsNamesWrite(NetSettings& s, const Request& r, Answer& a)
{
    auto q = wire::read<wire::DnsNamesBlock>(r.q, r.len);
    if (!q) return false;
    if (r.apply) {
        std::memcpy(s.dnsNameOptions, q->options, 2);
        s.dnsName1 = wire::textOf(q->name1);
        s.dnsName2 = wire::textOf(q->name2);
    }
    // A bare head is the whole acknowledgement here and in the other DNS and text writes.
    a.bytes = wire::bytesOf(wire::Head{});
    return true;
}

bool dnsServersWrite(NetSettings& s, const Request& r, Answer& a)
{
    auto q = wire::read<wire::DnsServersHead>(r.q, r.len);
    // A count above 8 makes the whole request go unanswered; it is not cut to eight as in the
    // query.
    if (!q || q->count > 8 || r.len < sizeof *q + 4u * q->count) return false;
    if (r.apply) {
        std::memcpy(s.dnsServerOptions, q->options, 2);
        s.dnsCount = q->count;
        // Entries beyond the new count must not keep addresses from an earlier write.
        s.dnsServers = {};
        std::memcpy(s.dnsServers.data(), r.q + sizeof *q, 4u * q->count);
    }
    a.bytes = wire::bytesOf(wire::Head{});
    return true;
}

bool textWrite(std::string& into, const Request& r, Answer& a)
{
    auto q = wire::read<wire::TextBlock>(r.q, r.len);
    if (!q) return false;
    if (r.apply) into = wire::textOf(q->text);
    a.bytes = wire::bytesOf(wire::Head{});
    return true;
}

bool adminWrite(NetSettings& s, const Request& r, Answer& a) { return textWrite(s.admin, r, a); }
bool locationWrite(NetSettings& s, const Request& r, Answer& a) { return textWrite(s.location, r, a); }

// --- commands: reset, clear buffer, force send, clear time-out ------------------------------

bool plainCommand(NetSettings&, const Request& r, Answer& a)
{
    // Nothing is reset or cleared: the command shows only in the counts. Its value is echoed, or a
    // bare head is sent if the request is too short to hold one.
    auto q = wire::read<wire::CommandBlock>(r.q, r.len);
    if (!q) {
        a.bytes = wire::bytesOf(wire::Head{});
        return true;
    }
    wire::CommandBlock reply{};
    reply.value = q->value;
    a.bytes = wire::bytesOf(reply);
    return true;
}

bool forceSendCommand(NetSettings& s, const Request& r, Answer& a)
{
    // The value travels in the Answer because a route handler has no access to the agent's state;
    // answer stores it afterwards.
    if (auto q = wire::read<wire::CommandBlock>(r.q, r.len)) a.forceSend = q->value;
    return plainCommand(s, r, a);
}

enum class Kind { Query, Write, Command };

using Handler = bool (*)(NetSettings& s, const Request& r, Answer& a);

// One service of the main protocol. The kind is part of the key because a query and a write can
// share group and code, as ip and ipwrite do with 0x00 and 0x10. The name is also the key for the
// counts and for the forced status and length.
struct Route {
    std::uint8_t group, code;   // head bytes 6 and 9
    Kind kind;
    const char* name;
    Handler run;
    int macAt = -1;   // a write's own-MAC field: a broadcast write for another printer is not ours
};

const Route kRoutes[] = {
    {0x00, 0x00, Kind::Query, "nic", nicQuery},
    {0x00, 0x10, Kind::Query, "ip", ipQuery},
    {0x00, 0x10, Kind::Write, "ipwrite", ipWrite, offsetof(wire::IpBlock, mac)},
    {0x03, 0x03, Kind::Query, "serial", serialQuery},
    {0x00, 0x51, Kind::Query, "wireless", wirelessQuery},
    {0x00, 0x64, Kind::Query, "wsec", securityQuery},
    {0x00, 0x64, Kind::Write, "wsecwrite", securityWrite, offsetof(wire::MacHead, mac)},
    {0x00, 0x52, Kind::Write, "wep", wepWrite, offsetof(wire::MacHead, mac)},
    {0x00, 0x61, Kind::Query, "wifi", wifiQuery},
    {0x00, 0x11, Kind::Query, "dnsnames", dnsNamesQuery},
    {0x00, 0x11, Kind::Write, "dnsnameswrite", dnsNamesWrite},
    {0x00, 0x12, Kind::Query, "dnsservers", dnsServersQuery},
    {0x00, 0x12, Kind::Write, "dnsserverswrite", dnsServersWrite},
    {0x00, 0x04, Kind::Query, "admin", adminQuery},
    {0x00, 0x04, Kind::Write, "adminwrite", adminWrite},
    {0x00, 0x03, Kind::Query, "location", locationQuery},
    {0x00, 0x03, Kind::Write, "locationwrite", locationWrite},
    {0x03, 0x10, Kind::Query, "asb", statusBackQuery},
    {0x03, 0x12, Kind::Command, "reset", plainCommand},
    {0x03, 0x13, Kind::Command, "clearbuffer", plainCommand},
    {0x03, 0x14, Kind::Query, "buffersize", bufferSizeQuery},
    {0x03, 0x15, Kind::Command, "forcesend", forceSendCommand},
    {0x03, 0x16, Kind::Command, "cleartimeout", plainCommand},
    {0x03, 0x17, Kind::Query, "connection", connectionQuery},
    {0x02, 0x00, Kind::Query, "block02", block02Query},
    {0x03, 0x01, Kind::Query, "block03", block03Query},
};

const Route* findRoute(std::uint8_t group, std::uint8_t code, Kind kind)
{
    // The first match wins, so a second entry with the same group, code and kind would not be
    // reached.
    for (const Route& r : kRoutes)
        if (r.group == group && r.code == code && r.kind == kind) return &r;
    return nullptr;
}

}   // namespace

// --- session control -------------------------------------------------------------------------

const NetAgent::Impl::Control* NetAgent::Impl::findControl(std::uint8_t kind)
{
    // A client has to send auth before init, apply or close, which are refused without an open
    // session; probe works at any time.
    static const Control controls[] = {
        {0x50, "probe", &Impl::probe},        {0xF0, "auth", &Impl::authenticate},
        {0xFE, "init", &Impl::initialise},    {0x01, "apply", &Impl::applySession},
        {0x00, "close", &Impl::closeSession},
    };
    for (const Control& c : controls)
        if (c.kind == kind) return &c;
    return nullptr;
}

bool NetAgent::Impl::ownMac(const std::uint8_t* q, std::size_t len, std::size_t at) const
{
    // Also false when the datagram is too short to hold six bytes there, so callers need no length
    // check of their own.
    return len >= at + 6 && std::memcmp(q + at, settings.mac.data(), 6) == 0;
}

void NetAgent::Impl::controlReply(const std::uint8_t* q, bool ok, Answer& a)
{
    wire::ControlReply r{};
    // Copied without a length check, because answer dispatches here only after a whole
    // ControlRequest has been read.
    std::memcpy(r.echo, q + sizeof(wire::Head), sizeof r.echo);
    a.bytes = wire::bytesOf(r);
    a.status = ok ? kOk : kRefused;
}

bool NetAgent::Impl::probe(const std::uint8_t*, std::size_t, Answer& a)
{
    wire::ProbeReply r{};
    copyMac(r.mac, settings.mac);
    // A value other than 0 tells the client that auth has to carry the hash and not the plain
    // password.
    if (settings.authKind) {
        a.status = kExtended;
        r.authKind = settings.authKind;
    }
    a.bytes = wire::bytesOf(r);
    return true;
}

bool NetAgent::Impl::authenticate(const std::uint8_t* q, std::size_t len, Answer& a)
{
    // Assigned whatever the outcome, so a failed attempt also ends a session that was open.
    session = ownMac(q, len, kControlMacAt) && verify(q, len);
    controlReply(q, session, a);
    return true;
}

bool NetAgent::Impl::initialise(const std::uint8_t* q, std::size_t len, Answer& a)
{
    // Asks for the password again in addition to the open session. Once the factory settings are
    // back, a following close is checked against the factory password.
    bool ok = ownMac(q, len, kControlMacAt) && verify(q, len) && session;
    if (ok) {
        settings = factory;
        passwordHash.clear();
    }
    // Initialising keeps the session: a close may follow it.
    controlReply(q, ok, a);
    return true;
}

bool NetAgent::Impl::applySession(const std::uint8_t* q, std::size_t len, Answer& a)
{
    // The password is not verified, because the field carries the new one; the open session is the
    // only proof asked for. Even a refused apply ends the session.
    bool ok = session && ownMac(q, len, kControlMacAt);
    if (ok) takeNewPassword(q, len);
    session = false;
    controlReply(q, ok, a);
    return true;
}

bool NetAgent::Impl::closeSession(const std::uint8_t* q, std::size_t len, Answer& a)
{
    // Evaluated before the flag is cleared. A wrong password gives a refused status, yet the
    // session is over.
    bool ok = ownMac(q, len, kControlMacAt) && verify(q, len) && session;
    session = false;
    controlReply(q, ok, a);
    return true;
}

// --- dispatch --------------------------------------------------------------------------------

std::vector<std::uint8_t> NetAgent::Impl::answer(const std::uint8_t* q, std::size_t len, std::string& name)
{
    auto head = wire::read<wire::Head>(q, len);
    // Whatever does not look like this protocol is met with silence, not with an error reply, and
    // it gets no name and so no count.
    if (!head || std::memcmp(head->maker, "TALVO", 5) != 0 || head->zero != 0 || head->control > 1) return {};
    const char letter = static_cast<char>(head->letter);
    const bool query = letter == 'Q' || letter == 'P', write = letter == 'S' || letter == 'I';
    const bool broadcastForm = letter == 'P' || letter == 'I';
    if (!query && !write && letter != 'C') return {};

    Answer a;
    bool answered = false;
    // Control 1 is accepted only with group and code 0. With another pair it matches neither
    // branch and goes unanswered.
    if (head->group == 0 && head->code == 0 && head->control == 1) {
        // Session control: the MAC query and the five control writes.
        if (query) {
            name = "mac";
            wire::MacReply r{};
            copyMac(r.mac, settings.mac);
            a.bytes = wire::bytesOf(r);
            answered = true;
        } else if (auto c = wire::read<wire::ControlRequest>(q, len); c && write) {
            const Control* control = findControl(c->kind);
            if (!control) return {};
            // The name is set before the MAC test, so a broadcast meant for another printer is
            // counted although it gets no reply.
            name = control->name;
            if (broadcastForm && !ownMac(q, len, kControlMacAt)) return {};
            answered = (this->*control->run)(q, len, a);
        }
    } else if (head->control == 0) {
        const Route* route = findRoute(head->group, head->code,
                                       query       ? Kind::Query
                                           : write ? Kind::Write
                                                   : Kind::Command);
        if (!route) return {};
        name = route->name;
        // true holds for queries and commands, which need no session; for a write it is replaced
        // by the state of the session.
        Request r{q, len, true};
        // Writes need an authenticated session.
        if (write) {
            if (broadcastForm && route->macAt >= 0 && !ownMac(q, len, static_cast<std::size_t>(route->macAt)))
                return {};
            // Set before the handler runs, which works because the write handlers leave the status
            // alone.
            if (!session) a.status = kRefused;
            r.apply = session;
        }
        answered = route->run(settings, r, a);
        if (a.forceSend >= 0) forceSendValue = a.forceSend;
    }
    if (!answered) return {};
    return finish(q, name, a);
}

std::vector<std::uint8_t> NetAgent::Impl::finish(const std::uint8_t* q, const std::string& name,
                                                 Answer& a) const
{
    // Edits the handler's bytes in place. They must already hold a whole head, since the copy
    // below does not test the size.
    Bytes& r = a.bytes;
    // The reply repeats the request's head bytes 0-9, with the letter in lower case.
    std::memcpy(r.data(), q, offsetof(wire::Head, status));
    // 'Q' becomes 0x51 - 0x41 + 0x61 = 0x71, 'q'. answer lets only five upper-case letters
    // through, so the sum is a lower-case one.
    r[offsetof(wire::Head, letter)] = static_cast<std::uint8_t>(q[offsetof(wire::Head, letter)] - 'A' + 'a');
    std::uint16_t status = a.status;
    if (auto it = statusOverride.find(name); it != statusOverride.end()) status = it->second;
    // An override can only shorten the reply. The length field is worked out after the cut, so it
    // matches what is sent, and each head field is written only if it still fits.
    if (auto it = lengthOverride.find(name); it != lengthOverride.end() && it->second < r.size())
        r.resize(it->second);
    wire::Head h{};
    if (r.size() >= offsetof(wire::Head, length)) {
        h.status.set(status);
        std::memcpy(r.data() + offsetof(wire::Head, status), h.status.b, 2);
    }
    if (r.size() >= sizeof(wire::Head)) {
        // The head itself is not counted: a reply of a head and 6 more bytes says 6.
        h.length.set(static_cast<std::uint16_t>(r.size() - sizeof(wire::Head)));
        std::memcpy(r.data() + offsetof(wire::Head, length), h.length.b, 2);
    }
    return r;
}

// Returns null on failure, with the reason in *error if error is given. The sockets are all bound
// before the thread starts, so a failed start leaves no thread behind.
std::unique_ptr<NetAgent> NetAgent::start(const NetSettings& settings, const Options& options,
                                          std::string* error)
{
    std::string err;
    auto fail = [&](const std::string& e) {
        if (error) *error = e;
        return std::unique_ptr<NetAgent>();
    };
    in_addr a{};
    if (inet_pton(AF_INET, options.address.c_str(), &a) != 1)
        return fail("bad address \"" + options.address + "\"");
    // Keeps a simulated printer off the host's real network; inside a namespace other addresses
    // are allowed.
    if (options.netns.empty() && !isLoopbackAddress(options.address))
        return fail("refusing to serve " + options.address +
                    ": only loopback addresses outside a test namespace");
    auto impl = std::make_unique<Impl>();
    impl->settings = impl->factory = settings;
    impl->options = options;
    impl->mainSock = openSocket(options.netns, a.s_addr, kPort, &err);
    if (impl->mainSock < 0) return fail(err);
    impl->served = a.s_addr;
    if (options.broadcast) {
        impl->broadcastSock = openSocket(options.netns, htonl(INADDR_BROADCAST), kPort, &err);
        // Impl does not close its sockets itself, so each later failure has to close the ones
        // opened before it.
        if (impl->broadcastSock < 0) {
            ::close(impl->mainSock);
            return fail(err);
        }
    }
    if (options.snmp) {
        impl->snmpPort = options.snmpPort;
        impl->snmpSock = openSocket(options.netns, a.s_addr, options.snmpPort, &err);
        if (impl->snmpSock < 0) {
            ::close(impl->mainSock);
            if (impl->broadcastSock >= 0) ::close(impl->broadcastSock);
            return fail(err);
        }
    }
    // impl is moved into the NetAgent below, but the object it points to stays where it is, so p
    // remains valid until the destructor has joined the thread.
    Impl* p = impl.get();
    impl->thread = std::thread([p] { p->loop(); });
    return std::unique_ptr<NetAgent>(new NetAgent(std::move(impl)));
}

NetAgent::NetAgent(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

NetAgent::~NetAgent()
{
    // The order is stop, join, close: after the join nothing polls or sends on the descriptors.
    // Replies still queued are dropped. The agent must not be destroyed from a callback, since
    // that runs on the thread being joined.
    m_impl->stop = true;
    if (m_impl->thread.joinable()) m_impl->thread.join();
    for (int s : {m_impl->mainSock, m_impl->broadcastSock, m_impl->snmpSock})
        if (s >= 0) ::close(s);
}

std::uint32_t NetAgent::servedAddress() const
{
    std::lock_guard<std::mutex> g(m_impl->lock);
    // Can differ from settings().address, for instance between an ipwrite and the end of the
    // restart.
    return m_impl->served;
}

bool NetAgent::restarting() const
{
    std::lock_guard<std::mutex> g(m_impl->lock);
    return m_impl->restarting;
}

void NetAgent::setIpSettings(std::uint16_t method, std::uint32_t address, std::uint32_t mask,
                             std::uint32_t gateway)
{
    std::lock_guard<std::mutex> g(m_impl->lock);
    NetSettings& s = m_impl->settings;
    if (s.addressMethod == method && s.address == address && s.mask == mask && s.gateway == gateway) return;
    // A new mask or gateway alone is stored without a restart, unlike an ipwrite over the network.
    // The IP listener is not told of changes made here.
    const bool moved = s.addressMethod != method || s.address != address;
    s.addressMethod = method;
    s.address = address;
    s.mask = mask;
    s.gateway = gateway;
    if (moved) m_impl->beginIpRestart();
}

void NetAgent::setSnmpReadSettings(const std::string& readCommunity, const std::string& modelName)
{
    std::lock_guard<std::mutex> g(m_impl->lock);
    m_impl->settings.snmpReadCommunity = readCommunity;
    m_impl->settings.snmpModelName = modelName;
}

void NetAgent::setSnmpSettings(bool answered, const std::string& community)
{
    std::lock_guard<std::mutex> g(m_impl->lock);
    m_impl->settings.snmpAnswered = answered;
    m_impl->settings.snmpCommunity = community;
}

std::size_t NetAgent::acceptedSnmpSets() const
{
    std::lock_guard<std::mutex> g(m_impl->lock);
    return m_impl->snmpAccepted;
}

void NetAgent::setIpListener(std::function<void(const NetSettings&)> listener)
{
    // Blocks while the listener is running, so the old one is no longer in use on return. Calling
    // this from inside the listener would wait for itself; the request filter has the same limit.
    std::lock_guard<std::mutex> l(m_impl->listenerLock);
    m_impl->ipListener = std::move(listener);
}

void NetAgent::setRequestFilter(std::function<bool(std::uint32_t, std::uint16_t)> filter)
{
    std::lock_guard<std::mutex> f(m_impl->filterLock);
    m_impl->requestFilter = std::move(filter);
}

NetSettings NetAgent::settings() const
{
    std::lock_guard<std::mutex> g(m_impl->lock);
    return m_impl->settings;
}

void NetAgent::setSettings(const NetSettings& s)
{
    std::lock_guard<std::mutex> g(m_impl->lock);
    // Replaces everything at once, without a restart and without moving the socket. The stored
    // hash has to go, or it would override the new password.
    m_impl->settings = s;
    m_impl->passwordHash.clear();
}

void NetAgent::forceStatus(const std::string& request, std::uint16_t status)
{
    std::lock_guard<std::mutex> g(m_impl->lock);
    // Changes the reply's status only: the request is carried out as usual. The override stays
    // until another value replaces it, and SNMP replies are not affected.
    m_impl->statusOverride[request] = status;
}

void NetAgent::forceLength(const std::string& request, std::size_t length)
{
    std::lock_guard<std::mutex> g(m_impl->lock);
    // A length that is not below the reply's size has no effect, and 0 leaves nothing to send, so
    // the request goes unanswered.
    m_impl->lengthOverride[request] = length;
}

void NetAgent::setSilent(bool silent)
{
    std::lock_guard<std::mutex> g(m_impl->lock);
    // Replies already in the queue still go out.
    m_impl->silent = silent;
}

std::vector<std::vector<std::uint8_t>> NetAgent::received() const
{
    std::lock_guard<std::mutex> g(m_impl->lock);
    return {m_impl->received.begin(), m_impl->received.end()};
}

std::size_t NetAgent::receivedCount() const
{
    std::lock_guard<std::mutex> g(m_impl->lock);
    return m_impl->receivedTotal;
}

std::size_t NetAgent::count(const std::string& request) const
{
    std::lock_guard<std::mutex> g(m_impl->lock);
    // find is used so that asking for an unknown name does not add an entry.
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

}   // namespace devsim
