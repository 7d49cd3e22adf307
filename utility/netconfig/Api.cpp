#include "utility/netconfig/NetConfigApi.h"
#include "utility/netconfig/NetConfigInternal.h"
#include "utility/netconfig/Protocol.h"
#include "utility/netconfig/Replies.h"
#include "utility/netconfig/Session.h"

#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"

#include <arpa/inet.h>
#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace ncf;

namespace {

constexpr std::int32_t kVersion = 0x0310;
constexpr std::size_t kMaxPassword = 16;
constexpr std::uint32_t kDefaultTimeout = 6, kDefaultRetry = 2;
constexpr int kBadArgument = -1, kNoSocket = -2, kShort = -6, kStepRefused = -7, kBadIndex = -9,
              kOutOfRange = -255;

ModuleState& mod() { return Session::current().module; }

// The state is one per session; this only keeps two threads from tearing it apart.
std::recursive_mutex& apiLock()
{
    static std::recursive_mutex m;
    return m;
}
#define NCF_LOCK std::lock_guard<std::recursive_mutex> ncfLock(apiLock())

int refused() { return state().errorMode == ErrorMode::A ? -8 : -12; }

bool tooLong(const char* password) { return password && std::strlen(password) > kMaxPassword; }

std::uint16_t status() { return state().lastStatus; }

class OpSocket {
public:
    // 0, or `failure` with the error noted.
    int open(bool broadcast, int failure = kNoSocket)
    {
        m_fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (m_fd < 0) {
            state().lastError = errno;
            return failure;
        }
        int on = 1;
        if (broadcast && setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
            state().lastError = errno;
            ::close(m_fd);
            m_fd = -1;
            return kNoSocket;
        }
        return 0;
    }
    ~OpSocket()
    {
        if (m_fd >= 0 && ::close(m_fd) != 0) state().lastError = errno;
    }
    int fd() const { return m_fd; }

private:
    int m_fd = -1;
};

// Where a call's exchanges go: one address, or by broadcast to one MAC.
struct Target {
    int sock;
    std::uint32_t address;
    const std::uint8_t* mac;
};

int ex(const Target& t, std::size_t length, int macOffset, std::uint32_t* from = nullptr)
{
    return exchange(t.sock, t.address, length, t.mac, t.mac ? macOffset : -1, from);
}

int single(int sock, std::uint32_t address, std::size_t length)
{
    return exchange(sock, address, length, nullptr, -1);
}

int interfaceQuery(const Target& t)
{
    int n = ex(t, buildRequest(Req::InterfaceQuery), 54);
    if (n < 0) return n;
    if (n < 68) return kShort;
    mod().flags = readInterfaceFlags(state().recv, static_cast<std::size_t>(n), status());
    return 0;
}

int readSettings(const Target& t, NCFIpSettings* ip, NCFWirelessSettings* w, std::uint32_t* from)
{
    State& s = state();
    if (int r = interfaceQuery(t)) return r;
    if (ip) {
        int n = ex(t, buildRequest(Req::IpQuery), 15, from);
        if (n < 0) return n;
        if (n < 35) return kShort;
        ip->addressMethod = be16(s.recv + 21);
        if (ip->addressMethod == 0) ip->addressMethod = 0x8000;
        std::memcpy(&ip->address, s.recv + 23, 4);
        std::memcpy(&ip->mask, s.recv + 27, 4);
        std::memcpy(&ip->gateway, s.recv + 31, 4);
        if (mod().flags.serial) {
            n = ex(t, buildRequest(Req::SerialQuery), 14);
            if (n > 20 && status() == 0) {
                readSerial(s.recv, static_cast<std::size_t>(n), ip);
            } else {
                s.lastStatus = 0;
            }
        }
        ip->newerHardware = mod().flags.newer ? 1 : 0;
    }
    if (w && mod().flags.wireless) {
        int n = ex(t, buildRequest(Req::WirelessQuery), 14);
        if (n < 0) return n;
        if (n < 80) return kShort;
        w->setting = s.recv[21];
        std::memcpy(w->ssid, s.recv + 22, 32);
        w->reserved0 = 0;
        n = ex(t, buildRequest(Req::WirelessSecurityQuery), 14);
        if (n < 0) return n;
        if (n < 34) return kShort;
        w->security = s.recv[20];
        w->securityKind = s.recv[21];
        w->keyIndex = static_cast<std::uint8_t>(s.recv[22] + 1);
        w->keyLength = s.recv[21] == 0 ? 0 : s.recv[21] == 1 ? 5 : 13;
    }
    return 0;
}

// A control request with an authenticator: 0, or the step's error.
int control(const Target& t, Req r, const char* password)
{
    int n = ex(t, buildControl(r, password, state().authKind), 14);
    if (n < 0) return n;
    if (n < 25) return kShort;
    return status() == 0 ? 0 : kStepRefused;
}

int writeSequence(const Target& t, const char* password, const std::function<int()>& ownRequests,
                  std::initializer_list<Req> closing, const char* closingPassword)
{
    State& s = state();
    int macResult = ex(t, buildRequest(Req::MacQuery), 14);
    if (macResult >= 0) {
        if (macResult < 25)
            macResult = kShort;
        else
            std::memcpy(s.targetMac, s.recv + 14, 6);
    }

    buildRequest(Req::Probe);
    putMac(14, s.targetMac);
    int n = ex(t, 25, 14);
    if (n > 40 && status() == static_cast<std::uint16_t>(Status::Extended)) {
        std::uint8_t kind = s.recv[40];
        s.authKind = kind == 1 || kind == 2 ? AuthKind::Hashed : AuthKind::Plain;
        s.errorMode = kind == 2 ? ErrorMode::B : ErrorMode::A;
    } else {
        s.authKind = AuthKind::Plain;
    }
    if (macResult < 0) return macResult;

    n = ex(t, buildControl(Req::Authenticate, password, s.authKind), 14);
    if (n < 0) return n;
    if (n < 25) return kShort;
    if (status() == static_cast<std::uint16_t>(Status::Refused)) return refused();
    if (status() != 0) return kStepRefused;

    if (ownRequests)
        if (int r = ownRequests()) return r;
    for (Req c : closing)
        if (int r = control(t, c, closingPassword)) return r;
    return 0;
}

// A write whose reply status must be 0.
int writeOk(const Target& t, std::size_t length)
{
    int n = ex(t, length, -1);
    if (n < 0) return n;
    return status() == 0 ? 0 : kShort;
}

// The interface restarts with what it was sent: the call returns once it has had its time.
void waitForSettingsToApply()
{
    for (int i = 0; i < 10; ++i) plat::sleepMs(500);
}

int validate(const NCFIpSettings* ip, const NCFWirelessSettings* w, const char* password)
{
    if (ip) {
        const std::uint8_t* mask = reinterpret_cast<const std::uint8_t*>(&ip->mask);
        if (ip->address == htonl(INADDR_LOOPBACK) || ip->address == kLimitedBroadcast || mask[0] != 255)
            return kBadArgument;
    }
    if (w) {
        bool ok = w->setting >= 1 && w->setting <= 11 &&
            (w->security == 0 || w->security == 1 || w->security == 4 || w->security == 5) &&
            w->securityKind <= 3 && w->keyIndex <= 3 &&
            (w->keyLength == 0 || w->keyLength == 5 || w->keyLength == 13);
        bool anyKey = false;
        for (const NCFWepKeySlot& k : w->keys) anyKey = anyKey || k.present;
        // A write without any key is refused before anything goes out, not half-way.
        if (!ok || !anyKey) return kBadArgument;
    }
    if (tooLong(password)) return refused();
    return 0;
}

int wirelessWrite(int sock, std::uint32_t address, std::size_t length)
{
    int n = exchange(sock, address, length, state().targetMac, 14, nullptr, Accept::AnyAddressWithMac);
    if (n < 0) return n;
    if (status() == 0) return 0;
    return status() == static_cast<std::uint16_t>(Status::Refused) ? kBadArgument : kOutOfRange;
}

int writeSettings(const Target& t, std::uint32_t wirelessAddress, const NCFIpSettings* ip,
                  const NCFWirelessSettings* w, const char* password)
{
    int r = writeSequence(
        t, password,
        [&]() -> int {
            State& s = state();
            if (ip) {
                int n = ex(
                    t, buildIpWrite(s.targetMac, ip->addressMethod, ip->address, ip->mask, ip->gateway), 15);
                if (n < 0) return n;
                if (n < 37) return kShort;
            }
            if (w) {
                if (int e = wirelessWrite(
                        t.sock, wirelessAddress,
                        buildWirelessSecurityWrite(s.targetMac, w->security, w->securityKind, w->keyIndex)))
                    return e;
                std::uint8_t keys[4 * 14];
                std::uint8_t bits = 0, count = 0, len = w->keyLength;
                for (int i = 0; i < 4; ++i)
                    if (w->keys[i].present) {
                        bits = static_cast<std::uint8_t>(bits | (1u << i));
                        std::memcpy(keys + count * len, w->keys[i].key, len);
                        ++count;
                    }
                if (!count) return kBadArgument;
                if (int e = wirelessWrite(t.sock, wirelessAddress,
                                          buildWepKeysWrite(s.targetMac, bits, count, len, keys)))
                    return e;
            }
            return 0;
        },
        {Req::CloseApply}, password);
    if (r) return r;
    for (int i = 0; i < 10; ++i) {
        if (mod().progress) mod().progress(110 + i);
        plat::sleepMs(500);
    }
    return 0;
}

void fillNic(NCFNicInfo* info, const std::uint8_t* mac, std::uint32_t address, std::uint16_t hw,
             std::uint16_t sw, std::uint32_t wireless)
{
    std::memcpy(info->mac, mac, 6);
    info->address = address;
    info->hardwareVersion = hw;
    info->softwareVersion = sw;
    info->wireless = wireless;
}

struct SnmpSettings {
    std::string community;
    std::uint32_t enterprise = 0;
};

SnmpSettings snmpSettings()
{
    std::string file = settingFile();
    char buf[128] = {};
    SnmpSettings s;
    GetPrivateProfileStringA("NetworkConfig", "SnmpCommunity", "qorte", buf, sizeof buf, file.c_str());
    s.community = buf;
    std::memset(buf, 0, sizeof buf);
    GetPrivateProfileStringA("NetworkConfig", "EnterpriseNumber", "", buf, sizeof buf, file.c_str());
    char* end = nullptr;
    unsigned long v = std::strtoul(buf, &end, 10);
    if (buf[0] >= '0' && buf[0] <= '9' && end && *end == 0 && v < (1ul << 28))
        s.enterprise = static_cast<std::uint32_t>(v);
    std::memset(buf, 0, sizeof buf);
    return s;
}

}   // namespace

namespace ncf {

void NcfSetProgressControl(std::function<void(int)> progress)
{
    NCF_LOCK;
    mod().progress = std::move(progress);
}

void NcfSendProgress(int position)
{
    std::function<void(int)> progress;
    {
        NCF_LOCK;
        progress = mod().progress;
    }
    if (progress) progress(position);
}

void setSettingFile(const std::string& path)
{
    NCF_LOCK;
    mod().settingFile = path;
}

std::string settingFile()
{
    NCF_LOCK;
    if (!mod().settingFile.empty()) return mod().settingFile;
    static const int anchor = 0;
    return plat::joinPath(plat::moduleFolder(&anchor), "SETTING.INI");
}

}   // namespace ncf

NCF_API std::int32_t NCFStartup()
{
    NCF_LOCK;
    ++mod().startups;
    return 0;
}

NCF_API std::int32_t NCFCleanup()
{
    NCF_LOCK;
    if (mod().startups > 0) --mod().startups;
    return 0;
}

NCF_API std::int32_t NCFGetVersion() { return kVersion; }

NCF_API std::int32_t NCFGetLastError()
{
    NCF_LOCK;
    return state().lastError;
}

NCF_API std::int32_t NCFGetMaxTimeout()
{
    NCF_LOCK;
    return static_cast<std::int32_t>(state().maxTimeout);
}

NCF_API std::int32_t NCFSetMaxTimeout(std::int32_t seconds)
{
    NCF_LOCK;
    state().maxTimeout = seconds > 0 ? static_cast<std::uint32_t>(seconds) : kDefaultTimeout;
    return static_cast<std::int32_t>(state().maxTimeout);
}

NCF_API std::int32_t NCFGetMaxRetry()
{
    NCF_LOCK;
    return static_cast<std::int32_t>(state().maxRetry);
}

NCF_API std::int32_t NCFSetMaxRetry(std::int32_t attempts)
{
    NCF_LOCK;
    state().maxRetry = attempts > 0 ? static_cast<std::uint32_t>(attempts) : kDefaultRetry;
    return static_cast<std::int32_t>(state().maxRetry);
}

NCF_API std::int32_t NCFGetNICInfo(std::uint32_t address, NCFNicInfo* info)
{
    NCF_LOCK;
    OpSocket sock;
    if (int r = sock.open(false)) return r;
    if (!info) return kBadArgument;
    std::memset(info, 0, sizeof *info);
    if (int r = interfaceQuery({sock.fd(), address, nullptr})) return r;
    const std::uint8_t* rr = state().recv;
    fillNic(info, rr + 54, address, be16(rr + 50), be16(rr + 52), mod().flags.wireless ? 1 : 0);
    return 0;
}

NCF_API std::int32_t NCFGetSettingsByIP(std::uint32_t address, NCFIpSettings* ip,
                                        NCFWirelessSettings* wireless)
{
    NCF_LOCK;
    if (ip) std::memset(ip, 0, sizeof *ip);
    if (wireless) std::memset(wireless, 0, sizeof *wireless);
    if (!ip && !wireless) return kBadArgument;
    OpSocket sock;
    if (int r = sock.open(false)) return r;
    return readSettings({sock.fd(), address, nullptr}, ip, wireless, nullptr);
}

NCF_API std::int32_t NCFGetSettingsByMAC(const std::uint8_t* mac, std::uint32_t, NCFIpSettings* ip,
                                         NCFWirelessSettings* wireless, std::uint32_t* answeringAddress)
{
    NCF_LOCK;
    if (ip) std::memset(ip, 0, sizeof *ip);
    if (wireless) std::memset(wireless, 0, sizeof *wireless);
    if ((!ip && !wireless) || !mac) return kBadArgument;
    OpSocket sock;
    if (int r = sock.open(true)) return r;
    return readSettings({sock.fd(), kLimitedBroadcast, mac}, ip, wireless, answeringAddress);
}

NCF_API std::int32_t NCFSetSettingsByIP(std::uint32_t address, const NCFIpSettings* ip,
                                        const NCFWirelessSettings* wireless, const char* password)
{
    NCF_LOCK;
    if (int r = validate(ip, wireless, password)) return r;
    OpSocket sock;
    if (int r = sock.open(false)) return r;
    return writeSettings({sock.fd(), address, nullptr}, address, ip, wireless, password);
}

NCF_API std::int32_t NCFSetSettingsByMAC(const std::uint8_t* mac, std::uint32_t address,
                                         const NCFIpSettings* ip, const NCFWirelessSettings* wireless,
                                         const char* password)
{
    NCF_LOCK;
    if (!mac) return kBadArgument;
    if (int r = validate(ip, wireless, password)) return r;
    OpSocket sock;
    if (int r = sock.open(true)) return r;
    return writeSettings({sock.fd(), kLimitedBroadcast, mac}, address, ip, wireless, password);
}

NCF_API std::int32_t NCFInitByIP(std::uint32_t address, const char* password)
{
    NCF_LOCK;
    if (tooLong(password)) return refused();
    OpSocket sock;
    if (int r = sock.open(false)) return r;
    if (int r = writeSequence({sock.fd(), address, nullptr}, password, nullptr, {Req::Initialise}, password))
        return r;
    waitForSettingsToApply();
    return 0;
}

NCF_API std::int32_t NCFInitByMAC(const std::uint8_t* mac, std::uint32_t, const char* password)
{
    NCF_LOCK;
    if (!mac) return kBadArgument;
    if (tooLong(password)) return refused();
    OpSocket sock;
    if (int r = sock.open(true)) return r;
    if (int r = writeSequence({sock.fd(), kLimitedBroadcast, mac}, password, nullptr,
                              {Req::Initialise, Req::CloseApply}, password))
        return r;
    waitForSettingsToApply();
    return 0;
}

NCF_API std::int32_t NCFGetWiFiStatus(std::uint32_t address, NCFWiFiStatus* st)
{
    NCF_LOCK;
    if (!st) return kBadArgument;
    std::memset(st, 0, sizeof *st);
    OpSocket sock;
    if (int r = sock.open(false)) return r;
    int n = single(sock.fd(), address, buildRequest(Req::WifiStatusQuery));
    if (n < 0) return n;
    if (status() != 0) return kShort;
    const std::uint8_t* r = state().recv;
    st->value0 = r[20];
    st->value1 = be16(r + 21);
    std::memcpy(st->value2, r + 23, 3);
    std::memcpy(st->value3, r + 26, 6);
    std::memcpy(st->ssid, r + 32, 32);
    return 0;
}

static std::int32_t getText(std::uint32_t address, char* text, Req r)
{
    NCF_LOCK;
    if (!text) return kBadArgument;
    text[0] = 0;
    OpSocket sock;
    if (int e = sock.open(false)) return e;
    int n = single(sock.fd(), address, buildRequest(r));
    if (n < 0) return n;
    // The field is 256 bytes; the last stays a terminator so the caller's text always ends.
    std::memcpy(text, state().recv + 14, 255);
    text[255] = 0;
    return 0;
}

NCF_API std::int32_t NCFGetAdmin(std::uint32_t address, char* text256)
{
    return getText(address, text256, Req::AdminQuery);
}
NCF_API std::int32_t NCFGetLocation(std::uint32_t address, char* text256)
{
    return getText(address, text256, Req::LocationQuery);
}

static bool fitsText(const char* t) { return t && strnlen(t, 256) < 256; }

NCF_API std::int32_t NCFSetAdmin(std::uint32_t address, const char* admin, const char* password)
{
    NCF_LOCK;
    if (tooLong(password)) return refused();
    if (!fitsText(admin)) return kBadArgument;
    OpSocket sock;
    if (int r = sock.open(false)) return r;
    Target t{sock.fd(), address, nullptr};
    return writeSequence(
        t, password, [&] { return writeOk(t, buildTextWrite(Req::AdminWrite, admin)); }, {Req::Close},
        password);
}

NCF_API std::int32_t NCFSetLocation(std::uint32_t address, const char* location, const char* password)
{
    NCF_LOCK;
    if (tooLong(password)) return refused();
    if (!fitsText(location)) return kBadArgument;
    OpSocket sock;
    if (int r = sock.open(false)) return r;
    Target t{sock.fd(), address, nullptr};
    return writeSequence(
        t, password, [&] { return writeOk(t, buildTextWrite(Req::LocationWrite, location)); }, {Req::Close},
        password);
}

NCF_API std::int32_t NCFSetAdminLocation(std::uint32_t address, const char* admin, const char* location,
                                         const char* password)
{
    NCF_LOCK;
    if (tooLong(password)) return refused();
    if (!fitsText(admin) || !fitsText(location)) return kBadArgument;
    OpSocket sock;
    if (int r = sock.open(false)) return r;
    Target t{sock.fd(), address, nullptr};
    return writeSequence(
        t, password,
        [&] {
            if (int r = writeOk(t, buildTextWrite(Req::AdminWrite, admin))) return r;
            return writeOk(t, buildTextWrite(Req::LocationWrite, location));
        },
        {Req::CloseApply}, password);
}

NCF_API std::int32_t NCFGetDNS(std::uint32_t address, NCFDnsSettings* dns)
{
    NCF_LOCK;
    if (!dns) return kBadArgument;
    std::memset(dns, 0, sizeof *dns);
    OpSocket sock;
    if (int r = sock.open(false)) return r;
    const std::uint8_t* r = state().recv;
    int n = single(sock.fd(), address, buildRequest(Req::DnsNamesQuery));
    if (n < 0) return n;
    std::memcpy(dns->nameOptions, r + 14, 2);
    std::memcpy(dns->name1, r + 16, 63);
    std::memcpy(dns->name2, r + 79, 252);
    n = single(sock.fd(), address, buildRequest(Req::DnsServersQuery));
    if (n < 0) return n;
    std::memcpy(dns->serverOptions, r + 14, 2);
    dns->serverCount = r[16];
    if (dns->serverCount > 8) return kOutOfRange;
    std::memcpy(dns->servers, r + 17, 4u * dns->serverCount);
    return 0;
}

NCF_API std::int32_t NCFSetDNS(std::uint32_t address, const NCFDnsSettings* dns, const char* password)
{
    NCF_LOCK;
    if (!dns) return kBadArgument;
    if (tooLong(password)) return refused();
    if (strnlen(dns->name1, 63) >= 63 || strnlen(dns->name2, 252) >= 252 || dns->serverCount > 8)
        return kBadArgument;
    OpSocket sock;
    if (int r = sock.open(false)) return r;
    Target t{sock.fd(), address, nullptr};
    int r = writeSequence(
        t, password,
        [&] {
            if (int e = writeOk(t, buildDnsNamesWrite(dns->nameOptions, dns->name1, dns->name2))) return e;
            return writeOk(t, buildDnsServersWrite(dns->serverOptions, dns->serverCount, dns->servers));
        },
        {Req::CloseApply}, password);
    if (r) return r;
    waitForSettingsToApply();
    return 0;
}

NCF_API std::int32_t NCFChangePasswd(std::uint32_t address, const char* current, const char* next)
{
    NCF_LOCK;
    if (tooLong(current) || tooLong(next)) return refused();
    OpSocket sock;
    if (int r = sock.open(false)) return r;
    return writeSequence({sock.fd(), address, nullptr}, current, nullptr, {Req::CloseApply}, next);
}

NCF_API std::int32_t NCFSelfTest(std::uint32_t address, std::int32_t value)
{
    NCF_LOCK;
    OpSocket sock;
    if (int r = sock.open(false)) return r;
    SnmpSettings s = snmpSettings();
    // Without a configured enterprise number there is no object to set: report it, send nothing.
    if (!s.enterprise) return kBadArgument;
    std::size_t len = buildSnmpSelfTest(s.community, s.enterprise, static_cast<std::uint8_t>(value));
    std::fill(s.community.begin(), s.community.end(), '\0');
    if (!len) return kBadArgument;
    (void)snmpExchange(sock.fd(), address, len);
    return 0;
}

NCF_API std::int32_t NCFGetASB(std::uint32_t address, NCFStatusBack* sb)
{
    NCF_LOCK;
    if (!sb) return kBadArgument;
    std::memset(sb, 0, sizeof *sb);
    OpSocket sock;
    if (int r = sock.open(false)) return r;
    int n = single(sock.fd(), address, buildRequest(Req::StatusBackQuery));
    if (n < 0) return n;
    if (status() != 0) return kShort;
    std::memcpy(sb->values, state().recv + 15, 12);
    return 0;
}

static std::int32_t command(std::uint32_t address, std::size_t (*build)(), int socketFailure)
{
    NCF_LOCK;
    OpSocket sock;
    if (int r = sock.open(false, socketFailure)) return r;
    int n = single(sock.fd(), address, build());
    if (n < 0) return n;
    return status() == 0 ? 0 : kShort;
}

NCF_API std::int32_t NCFReset(std::uint32_t address)
{
    return command(
        address, [] { return buildRequest(Req::Reset); }, kNoSocket);
}

NCF_API std::int32_t NCFClearBuffer(std::uint32_t address)
{
    return command(
        address, [] { return buildRequest(Req::ClearBuffer); }, kBadArgument);
}

NCF_API std::int32_t NCFClearTimeout(std::uint32_t address)
{
    return command(
        address, [] { return buildRequest(Req::ClearTimeout); }, kNoSocket);
}

NCF_API std::int32_t NCFForceSend(std::uint32_t address, std::int32_t value)
{
    NCF_LOCK;
    OpSocket sock;
    if (int r = sock.open(false)) return r;
    int n = single(sock.fd(), address, buildForceSend(static_cast<std::uint8_t>(value)));
    if (n < 0) return n;
    return status() == 0 ? 0 : kShort;
}

NCF_API std::int32_t NCFGetBufferSize(std::uint32_t address, std::uint32_t* first, std::uint32_t* second)
{
    NCF_LOCK;
    if (!first || !second) return kBadArgument;
    OpSocket sock;
    if (int r = sock.open(false, kBadArgument)) return r;
    int n = single(sock.fd(), address, buildRequest(Req::BufferSizeQuery));
    if (n < 0) return n;
    if (status() != 0 || n < 22) return kShort;
    *first = be32(state().recv + 14);
    *second = be32(state().recv + 18);
    return 0;
}

NCF_API std::int32_t NCFGetConnectionIP(std::uint32_t address, std::uint32_t* connection)
{
    NCF_LOCK;
    if (!connection) return kBadArgument;
    *connection = 0;
    OpSocket sock;
    if (int r = sock.open(false, kBadArgument)) return r;
    int n = single(sock.fd(), address, buildRequest(Req::ConnectionQuery));
    if (n < 0) return n;
    if (status() != 0) return kShort;
    std::memcpy(connection, state().recv + 14, 4);
    return 0;
}

NCF_API std::int32_t NCFListUp(std::uint32_t filter, std::int32_t waitSeconds)
{
    NCF_LOCK;
    OpSocket sock;
    if (int r = sock.open(true)) return r;
    mod().found.clear();
    buildRequest(Req::ListQuery);
    int r = collectList(filter, waitSeconds > 0 ? static_cast<std::uint32_t>(waitSeconds) : 0,
                        [](const std::uint8_t* reply, std::size_t length, std::uint32_t from) {
                            if (auto e = readListEntry(reply, length, from)) mod().found.push_back(*e);
                        });
    closeInterfaceSockets();
    if (r < 0) return kWaitFailed;
    return static_cast<std::int32_t>(mod().found.size());
}

NCF_API std::int32_t NCFGetNIC(std::int32_t index, NCFNicInfo* info)
{
    NCF_LOCK;
    if (!info) return kBadArgument;
    std::memset(info, 0, sizeof *info);
    if (index < 0 || static_cast<std::size_t>(index) >= mod().found.size()) return kBadIndex;
    const ListEntry& e = mod().found[static_cast<std::size_t>(index)];
    std::uint32_t address, wireless;
    std::uint16_t hw, sw;
    std::memcpy(&address, e.data(), 4);
    std::memcpy(&wireless, e.data() + 8, 4);
    std::memcpy(&hw, e.data() + 52, 2);
    std::memcpy(&sw, e.data() + 54, 2);
    fillNic(info, e.data() + 56, address, hw, sw, wireless);
    return 0;
}

// The numbered blocks are read alike: a cleared block and reply buffer, one request; the reply's
// length or an error comes back. The caller holds the lock.
static int queryBlock(std::uint32_t address, void* block, std::size_t size, Req req)
{
    std::memset(block, 0, size);
    std::memset(state().recv, 0, kBufferSize);
    OpSocket sock;
    if (int r = sock.open(false)) return r;
    return single(sock.fd(), address, buildRequest(req));
}

NCF_API std::int32_t NCFGet02_0000(std::uint32_t address, NCFBlock02* block)
{
    NCF_LOCK;
    if (!block) return kBadArgument;
    int n = queryBlock(address, block, sizeof *block, Req::Block02Query);
    if (n < 0) return n;
    if (n < 20) return kShort;
    readBlockQueryReply(state().recv, static_cast<std::size_t>(n), block);
    return 0;
}

NCF_API std::int32_t NCFGet03_0001(std::uint32_t address, NCFBlock03* block)
{
    NCF_LOCK;
    if (!block) return kBadArgument;
    int n = queryBlock(address, block, sizeof *block, Req::Block03Query);
    if (n < 0) return n;
    if (n < 184) return kShort;
    const std::uint8_t* r = state().recv;
    std::memcpy(block->mac, r + 14, 6);
    std::memcpy(block->value1, r + 20, 32);
    std::memcpy(block->value2, r + 52, 4);
    std::memcpy(block->value3, r + 56, 128);
    return 0;
}
