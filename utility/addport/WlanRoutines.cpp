#include "utility/addport/WlanRoutines.h"

#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Strings.h"
#include "platform/base/Trace.h"

using namespace wlanroutines;

namespace {

std::string g_settingsFile;

bool printerNetwork(const std::string& ssid)
{
    return ssid.find("DIRECT-QV") != std::string::npos || ssid.find(kDefaultApSsid) != std::string::npos;
}

// Characters that cannot stand as themselves in the document's text.
std::string xmlText(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

// Waits for the notice of the scan, sleeping 100 ms at a time, at most kScanWaitMs.
bool waitForScan()
{
    const std::uint64_t end = plat::clock().nowMs() + kScanWaitMs;
    while (scanWaitFlag().load()) {
        if (plat::clock().nowMs() >= end) return false;
        Sleep(100);
    }
    return true;
}

}   // namespace

namespace wlanroutines {

std::atomic<bool>& scanWaitFlag()
{
    static std::atomic<bool> flag{true};
    return flag;
}

void setSettingsFile(const std::string& path) { g_settingsFile = path; }

std::string defaultPassPhrase()
{
    const std::string file =
        g_settingsFile.empty() ? plat::joinPath(plat::programFolder(), "SETTING.INI") : g_settingsFile;
    char buffer[64] = {};
    GetPrivateProfileStringA("SimpleAP", "DefaultPassPhrase", "", buffer, sizeof buffer, file.c_str());
    return buffer;
}

std::string profileDocument(const std::string& ssid, const std::string& passPhrase)
{
    const std::string name = xmlText(ssid);
    return std::string("<?xml version=\"1.0\"?>\r\n<WLANProfile xmlns=\"") + plat::wlan::kProfileNamespace +
        "\">\r\n"
        "\t<name>" +
        name +
        "</name>\r\n"
        "\t<SSIDConfig>\r\n\t\t<SSID>\r\n\t\t\t<name>" +
        name +
        "</name>\r\n\t\t</SSID>\r\n\t</SSIDConfig>\r\n"
        "\t<connectionType>ESS</connectionType>\r\n"
        "\t<connectionMode>manual</connectionMode>\r\n"
        "\t<autoSwitch>false</autoSwitch>\r\n"
        "\t<MSM>\r\n\t\t<security>\r\n\t\t\t<authEncryption>\r\n"
        "\t\t\t\t<authentication>WPA2PSK</authentication>\r\n"
        "\t\t\t\t<encryption>AES</encryption>\r\n"
        "\t\t\t\t<useOneX>false</useOneX>\r\n"
        "\t\t\t</authEncryption>\r\n"
        "\t\t\t<sharedKey>\r\n"
        "\t\t\t\t<keyType>passPhrase</keyType>\r\n"
        "\t\t\t\t<protected>false</protected>\r\n"
        "\t\t\t\t<keyMaterial>" +
        xmlText(passPhrase) +
        "</keyMaterial>\r\n"
        "\t\t\t</sharedKey>\r\n\t\t</security>\r\n\t</MSM>\r\n</WLANProfile>\r\n";
}

}   // namespace wlanroutines

int ScanWlanNetworks(std::vector<Row>& rows, int printerOnly)
{
    scanWaitFlag() = true;
    DWORD error = 0;
    auto client = plat::wlan::openClient(&error);
    if (!client) return -1;
    std::vector<plat::wlan::InterfaceInfo> interfaces;
    if (client->interfaces(interfaces) != ERROR_SUCCESS) return -1;
    int result = 0;
    for (const plat::wlan::InterfaceInfo& i : interfaces) {
        scanWaitFlag() = true;
        if (client->registerNotices([](const plat::wlan::Notice&) { scanWaitFlag() = false; }) !=
                ERROR_SUCCESS ||
            client->scan(i.guid) != ERROR_SUCCESS) {
            result = -1;
            break;
        }
        if (!waitForScan()) {
            // A scan that never reports ends as a failed one.
            result = -1;
            break;
        }
        std::vector<plat::wlan::NetworkInfo> networks;
        if (client->networks(i.guid, networks) != ERROR_SUCCESS) {
            result = -1;
            continue;
        }
        unsigned index = 0;
        for (const plat::wlan::NetworkInfo& n : networks) {
            plat::trace(plat::format(" [%u]: %d [", index++, static_cast<int>(n.quality)) + n.ssid + "]" +
                        (n.connected ? " - Connected" : "") +
                        (n.profileName.empty() ? "" : " - Has profile"));
            bool listed = false;
            for (const Row& r : rows) listed = listed || r.ssid == n.ssid;
            if (listed || (printerOnly == 1 && !printerNetwork(n.ssid))) continue;
            rows.push_back({n.ssid, n.quality, n.connected ? u"Connected" : u"", n.profileName, i.guid});
        }
    }
    client->registerNotices({});
    return result;
}

bool GetConnectedWlan(std::string& ssid, std::u16string& profileName, std::string& interfaceGuid)
{
    scanWaitFlag() = true;
    auto client = plat::wlan::openClient();
    std::vector<plat::wlan::InterfaceInfo> interfaces;
    if (!client || client->interfaces(interfaces) != ERROR_SUCCESS) return false;
    for (const plat::wlan::InterfaceInfo& i : interfaces) {
        std::vector<plat::wlan::NetworkInfo> networks;
        if (client->networks(i.guid, networks) != ERROR_SUCCESS) continue;
        for (const plat::wlan::NetworkInfo& n : networks)
            if (n.connected && !n.profileName.empty()) {
                ssid = n.ssid;
                profileName = n.profileName;
                interfaceGuid = i.guid;
                return true;
            }
    }
    return false;
}

bool ConnectWlanWithProfile(plat::wlan::Client& client, const std::string& guid, const std::string& ssid,
                            const std::string& passPhrase)
{
    const std::string name = ssid.substr(0, 255);
    DWORD rc = client.setProfile(guid, profileDocument(name, passPhrase));
    if (rc != ERROR_SUCCESS) {
        if (rc == ERROR_INVALID_HANDLE) plat::trace("INVALID HANDLE");
        if (rc == ERROR_INVALID_PARAMETER) plat::trace("INVALID PARAMETERS");
        return false;
    }
    rc = client.connect(guid, plat::toUtf16(name), name);
    if (rc == ERROR_SUCCESS) return true;
    if (rc == ERROR_ACCESS_DENIED) plat::trace("NO PERMISSION TO CONNECT");
    if (rc == ERROR_INVALID_HANDLE) plat::trace("INVALID HANDLE");
    if (rc == ERROR_INVALID_PARAMETER) plat::trace("INVALID PARAMETERS");
    return false;
}

int ConnectWlan(const std::string& ssid, const std::u16string& profileName, const std::string& interfaceGuid,
                const char* passPhrase)
{
    scanWaitFlag() = true;
    auto client = plat::wlan::openClient();
    std::vector<plat::wlan::InterfaceInfo> interfaces;
    if (!client || client->interfaces(interfaces) != ERROR_SUCCESS) return 1;
    int result = 0;
    for (const plat::wlan::InterfaceInfo& i : interfaces) {
        if (i.guid.find(interfaceGuid) == std::string::npos) continue;
        if (!profileName.empty()) {
            if (DWORD rc = client->disconnect(i.guid); rc != ERROR_SUCCESS) {
                plat::trace(plat::format("WlanDisconnect failed error: %u", static_cast<unsigned>(rc)));
                result = -1;
                continue;
            }
            if (DWORD rc = client->connect(i.guid, profileName, ssid); rc != ERROR_SUCCESS) {
                plat::trace(plat::format("WlanConnect failed error: %u", static_cast<unsigned>(rc)));
                result = -1;
            }
            continue;
        }
        std::string phrase;
        if (ssid == kDefaultApSsid)
            phrase = defaultPassPhrase();
        else if (ssid.find(kDirectPrefix) != std::string::npos && ssid.size() > 10)
            phrase = ssid.substr(ssid.size() - 10);
        if (passPhrase) phrase = passPhrase;
        if (!ConnectWlanWithProfile(*client, i.guid, ssid, phrase)) result = -1;
    }
    return result;
}
