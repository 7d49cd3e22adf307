#include "utility/addport/IpChange.h"

#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/base/Trace.h"
#include "platform/net/Net.h"
#include "utility/netconfig/NetConfigApi.h"
#include "utility/netconfig/NetConfigInternal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

using namespace ipchange;

namespace {

constexpr int kApiRefusedA = -8, kApiRefusedB = -12;
constexpr int kAttempts = 11;
constexpr DWORD kAttemptPauseMs = 2000;
constexpr int kDhcpPolls = 120;
constexpr int kVerifyReads = 10;

// The socket layer, started on entry and stopped on every way out.
class SocketLayer {
public:
    SocketLayer() { start(); }
    ~SocketLayer() { stop(); }
    void start()
    {
        if (!m_on) NCFStartup();
        m_on = true;
    }
    void stop()
    {
        if (m_on) NCFCleanup();
        m_on = false;
    }

private:
    bool m_on = false;
};

void progress(int position) { ncf::NcfSendProgress(position); }

// Waits `seconds` seconds; the position before (or after) each second.
void waitWithProgress(int seconds, int first, int step, bool before)
{
    for (int i = 0; i < seconds; ++i) {
        if (before) progress(first + step * i);
        Sleep(1000);
        if (!before) progress(first + step * i);
    }
}

void putText(char* field, std::size_t size, const std::string& text)
{
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, size - n);
}

std::string textOf(const char* field, std::size_t size)
{
    std::size_t n = 0;
    while (n < size && field[n]) ++n;
    return std::string(field, n);
}

std::uint32_t addressOf(const char* text)
{
    std::uint32_t v = 0;
    if (!text || !plat::net::parseIPv4(text, &v)) return 0;
    return v;
}

std::string macText(const std::uint8_t* mac)
{
    char t[13];
    std::snprintf(t, sizeof t, "%02X%02X%02X%02X%02X%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return t;
}

int mapWriteError(int api)
{
    if (api == kApiRefusedA) return kPasswordRefused;
    if (api == kApiRefusedB) return kPasswordRefused2;
    return kFailed;
}

void fillAddresses(IpChangeRequest* r, const NCFIpSettings& ip)
{
    putText(r->ipAddress, sizeof r->ipAddress, plat::net::formatIPv4(ip.address));
    putText(r->subnetMask, sizeof r->subnetMask, plat::net::formatIPv4(ip.mask));
    putText(r->gateway, sizeof r->gateway, plat::net::formatIPv4(ip.gateway));
    putText(r->serialNumber, 80, textOf(ip.serialNumber, 79));
}

// What the request asks of the IP part.
NCFIpSettings requested(const NCFIpSettings& current, const IpChangeRequest& r)
{
    NCFIpSettings next = current;
    next.addressMethod = r.addressMethod;
    next.address = addressOf(r.ipAddress);
    next.mask = addressOf(r.subnetMask);
    next.gateway = addressOf(r.gateway);
    return next;
}

bool sameIp(const NCFIpSettings& a, const NCFIpSettings& b)
{
    return a.addressMethod == b.addressMethod && a.address == b.address && a.mask == b.mask &&
        a.gateway == b.gateway;
}

void traceIp(const char* when, const NCFIpSettings& ip)
{
    plat::trace(std::string(when) + " method " + std::to_string(ip.addressMethod) + " ip " +
                plat::net::formatIPv4(ip.address) + " mask " + plat::net::formatIPv4(ip.mask) + " gateway " +
                plat::net::formatIPv4(ip.gateway));
}

std::string request(const char (&field)[255]) { return textOf(field, 255); }

// The location and administrator steps of an apply, at `address`. Sets `changed` as writes are
// made; the result: kOk to go on (verify when `changed`), -1 to try the next attempt, or a code.
enum class Then { Verify, Finish, Retry };
struct StepResult {
    Then then;
    int code;
};

StepResult adminAndLocation(std::uint32_t address, const IpChangeRequest& r, bool newerHardware, bool byMac,
                            bool& changed)
{
    char location[256] = {}, admin[256] = {};
    const std::string password = request(r.password);
    if (NCFGetLocation(address, location) != 0) return {Then::Retry, kFailed};
    if (newerHardware) {
        if (NCFGetAdmin(address, admin) != 0) return {Then::Finish, kFailed};
        if (location != request(r.location) || admin != request(r.adminName)) {
            int rc = NCFSetAdminLocation(address, r.adminName, r.location, password.c_str());
            if (rc != 0) return {Then::Finish, mapWriteError(rc)};
            if (byMac) {
                waitWithProgress(40, 500, 5, true);
                return {Then::Finish, kOk};
            }
            waitWithProgress(30, 700, 5, true);
            return {Then::Verify, kOk};
        }
        return {changed ? Then::Verify : Then::Finish, kOk};
    }
    if (location != request(r.location)) {
        changed = true;
        int rc = NCFSetLocation(address, r.location, password.c_str());
        if (rc != 0) return {Then::Finish, mapWriteError(rc)};
    }
    progress(byMac ? 550 : 800);
    if (NCFGetAdmin(address, admin) != 0) return {Then::Finish, kFailed};
    if (admin != request(r.adminName)) {
        changed = true;
        int rc = NCFSetAdmin(address, r.adminName, password.c_str());
        if (rc != 0) return {Then::Finish, mapWriteError(rc)};
    }
    progress(byMac ? 600 : 900);
    const std::string next = request(r.newPassword);
    if (!next.empty() && next != password) {
        int rc = NCFChangePasswd(address, password.c_str(), next.c_str());
        if (rc != 0) return {Then::Finish, mapWriteError(rc)};
        if (byMac) {
            waitWithProgress(40, 620, 7, true);
            return {Then::Finish, kOk};
        }
        return {Then::Verify, kOk};
    }
    return {changed ? Then::Verify : Then::Finish, kOk};
}

// The printer's address for one attempt: with DHCP the one its MAC answers from (polled once a
// second), else the requested one.
std::uint32_t attemptAddress(const IpChangeRequest& r, const std::string& mac, std::uint32_t before)
{
    if (r.addressMethod != kMethodDhcp) return addressOf(r.ipAddress);
    for (int i = 0; i < kDhcpPolls; ++i) {
        if (i) Sleep(1000);
        char found[16] = {};
        FindIpByMac(mac.c_str(), found);
        if (found[0]) return addressOf(found);
    }
    return before;
}

int applyChange(std::uint32_t opened, const std::uint8_t* mac, IpChangeRequest* r)
{
    if (!r) return kFailed;
    SocketLayer sockets;
    const bool byMac = mac != nullptr;
    std::string macHex = byMac ? macText(mac) : std::string();

    progress(100);
    if (!byMac && r->addressMethod == kMethodDhcp) {
        NCFNicInfo nic{};
        if (NCFGetNICInfo(opened, &nic) != 0) return kFailed;
        macHex = macText(nic.mac);
    }
    progress(110);
    NCFIpSettings current{};
    std::uint32_t answering = 0;
    if ((byMac ? NCFGetSettingsByMAC(mac, 0, &current, nullptr, &answering)
               : NCFGetSettingsByIP(opened, &current, nullptr)) != 0)
        return kFailed;
    if (byMac) opened = answering ? answering : current.address;
    const NCFIpSettings wanted = requested(current, *r);
    const std::string password = request(r->password);
    bool changed = false;
    const bool ipWritten = !sameIp(current, wanted);
    if (ipWritten) {
        changed = true;
        int rc = 0;
        if (byMac) {
            rc = NCFSetSettingsByMAC(mac, opened, &wanted, nullptr, password.c_str());
            if (rc != 0) return mapWriteError(rc);
            waitWithProgress(20, 120, 20, false);
        } else {
            progress(120);
            rc = NCFSetSettingsByIP(opened, &wanted, nullptr, password.c_str());
            if (rc != 0) return mapWriteError(rc);
            waitWithProgress(20, 150, 25, false);
        }
    }
    progress(byMac ? 500 : 700);
    sockets.stop();

    std::uint32_t address = opened;
    StepResult step{Then::Retry, kFailed};
    for (int attempt = 0; attempt < kAttempts && step.then == Then::Retry; ++attempt) {
        if (attempt) Sleep(kAttemptPauseMs);
        sockets.start();
        address = attemptAddress(*r, macHex, opened);
        step = adminAndLocation(address, *r, current.newerHardware != 0, byMac, changed);
    }
    if (step.then == Then::Retry || step.code != kOk) return step.code;

    // By address the verification follows the plan; by MAC it is made whenever the IP part was
    // written, through the MAC as the write went.
    if ((step.then == Then::Verify && !byMac) || (byMac && ipWritten)) {
        NCFIpSettings after{};
        int rc = -1;
        for (int i = 0; i < kVerifyReads && rc != 0; ++i) {
            if (i) Sleep(2000);
            rc = byMac ? NCFGetSettingsByMAC(mac, 0, &after, nullptr, nullptr)
                       : NCFGetSettingsByIP(address, &after, nullptr);
        }
        if (rc != 0) return kFailed;
        traceIp("[After]", after);
        // A DHCP request is taken when the printer reads back DHCP; a fixed one when it reads back
        // what was asked.
        const bool taken =
            r->addressMethod == kMethodDhcp ? after.addressMethod == kMethodDhcp : sameIp(after, wanted);
        if (!taken) {
            traceIp("[Requested]", wanted);
            return kFailed;
        }
        if (!byMac)
            for (int position = 900; position <= 1000; position += 25) {
                Sleep(1000);
                progress(position);
            }
    }
    if (byMac) waitWithProgress(5, 900, 20, false);
    progress(1000);
    return kOk;
}

}   // namespace

namespace ipchange {

void DecodeMac(const char* text, std::uint8_t mac[6])
{
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    const std::size_t len = text ? std::strlen(text) : 0;
    for (int i = 0; i < 6; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) * 2;
        const int hi = at < len ? digit(text[at]) : -1;
        const int lo = at + 1 < len ? digit(text[at + 1]) : -1;
        mac[i] = hi < 0 || lo < 0 ? 0xFF : static_cast<std::uint8_t>(hi * 16 + lo);
    }
}

}   // namespace ipchange

int ReadPrinterByIp(const char* address, IpChangeRequest* r)
{
    if (!r) return kFailed;
    SocketLayer sockets;
    const std::uint32_t a = addressOf(address);
    NCFNicInfo nic{};
    NCFIpSettings ip{};
    char admin[256] = {}, location[256] = {};
    if (NCFGetNICInfo(a, &nic) != 0 || NCFGetSettingsByIP(a, &ip, nullptr) != 0 ||
        NCFGetAdmin(a, admin) != 0 || NCFGetLocation(a, location) != 0)
        return kFailed;
    fillAddresses(r, ip);
    putText(r->location, 255, textOf(location, 254));
    putText(r->adminName, 255, textOf(admin, 254));
    traceIp("[Before]", ip);
    return kOk;
}

int ReadPrinterByMac(const char* mac, IpChangeRequest* r)
{
    if (!r) return kFailed;
    SocketLayer sockets;
    std::uint8_t m[6];
    DecodeMac(mac, m);
    NCFIpSettings ip{};
    if (NCFGetSettingsByMAC(m, 0xFFFFFFFFu, &ip, nullptr, nullptr) != 0) return kFailed;
    fillAddresses(r, ip);
    putText(r->location, 255, "");
    putText(r->adminName, 255, "");
    return kOk;
}

int FindMacByIp(const char* address, char* mac13)
{
    if (!mac13) return 0;
    mac13[0] = 0;
    SocketLayer sockets;
    if (NCFListUp(addressOf(address), 3) <= 0) return 0;
    NCFNicInfo nic{};
    if (NCFGetNIC(0, &nic) != 0) return 0;
    putText(mac13, 13, macText(nic.mac));
    return 1;
}

int FindIpByMac(const char* mac, char* address16)
{
    if (!address16) return 0;
    address16[0] = 0;
    SocketLayer sockets;
    std::uint8_t m[6];
    DecodeMac(mac, m);
    NCFIpSettings ip{};
    std::uint32_t answering = 0;
    if (NCFGetSettingsByMAC(m, 0, &ip, nullptr, &answering) == 0 && answering) {
        putText(address16, 16, plat::net::formatIPv4(answering));
        plat::trace("pIP " + std::string(address16));
    }
    return 0;
}

int ApplyChangeByIp(const char* address, IpChangeRequest* r)
{
    return applyChange(addressOf(address), nullptr, r);
}

int ApplyChangeByMac(const char* mac, IpChangeRequest* r)
{
    std::uint8_t m[6];
    DecodeMac(mac, m);
    return applyChange(0, m, r);
}
