// The WLAN routines of the simple access-point dialog and the start-up: scanning for networks
// (one row per SSID), the network the PC is connected to, and connecting to one, writing a
// WPA2-personal profile when the PC has none for it. Over platform/wlan.
#pragma once

#include "platform/wlan/Wlan.h"

#include <atomic>
#include <string>
#include <vector>

namespace wlanroutines {

// A row of the network list: the SSID, "Connected" or empty, the profile's name, the interface.
struct Row {
    std::string ssid;
    unsigned quality = 0;   // 0 to 100
    std::u16string connected;
    std::u16string profileName;
    std::string interfaceGuid;
    // The row's picture: quality / 25, 4 counted as 3.
    int image() const { return quality / 25 > 3 ? 3 : static_cast<int>(quality / 25); }
};

// The default access point's network name, and what names the maker's printer networks.
constexpr const char* kDefaultApSsid = "TALVO_Printer";
constexpr const char* kDirectPrefix = "DIRECT-QV-";
// The longest wait for a scan's notice; a scan that never reports counts as failed after it.
constexpr DWORD kScanWaitMs = 10000;

// The scan-wait flag: set by each scan, cleared by the service's notice.
std::atomic<bool>& scanWaitFlag();

// The settings file holding [SimpleAP] DefaultPassPhrase; empty: SETTING.INI beside the program.
void setSettingsFile(const std::string& path);
std::string defaultPassPhrase();

// The profile document for a network (US-ASCII XML).
std::string profileDocument(const std::string& ssid, const std::string& passPhrase);

}   // namespace wlanroutines

// 0, or -1 when the service, its interfaces, a notice registration, a scan or a network list
// fails (a scan that reports nothing within 10 s fails). Rows are appended, one per SSID.
int ScanWlanNetworks(std::vector<wlanroutines::Row>& rows, int printerOnly);
bool GetConnectedWlan(std::string& ssid, std::u16string& profileName, std::string& interfaceGuid);
// 0; 1 when the service cannot be opened or its interfaces listed; -1 when a disconnect fails or
// a connect request is refused.
int ConnectWlan(const std::string& ssid, const std::u16string& profileName, const std::string& interfaceGuid,
                const char* passPhrase);
bool ConnectWlanWithProfile(plat::wlan::Client& client, const std::string& interfaceGuid,
                            const std::string& ssid, const std::string& passPhrase);
