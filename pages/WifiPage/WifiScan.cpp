#include "pages/WifiPage/WifiScan.h"

#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/base/Trace.h"
#include "platform/ui/Ctrl.h"

#include <string>
#include <vector>

using namespace wifiscan;

namespace {

// Waits while the scan is pending, at most kScanWaitMs; false when no notice came.
bool waitForScanNotice()
{
    const std::uint64_t end = plat::clock().nowMs() + kScanWaitMs;
    while (ScanPendingFlag().load()) {
        if (plat::clock().nowMs() >= end) return false;
        Sleep(kScanPollMs);
    }
    return true;
}

// The signal as the trace shows it: quality / 25, with 4 shown as 3.
int signalBars(unsigned quality)
{
    const int bars = static_cast<int>(quality / 25);
    return bars >= 4 ? 3 : bars;
}

bool boxHasText(CComboBox& box, const std::u16string& text)
{
    const int n = box.GetCount();
    for (int i = 0; i < n; ++i) {
        CString item;
        box.GetLBText(i, item);
        if (std::u16string(item.GetString()) == text) return true;
    }
    return false;
}

void addNetworks(CComboBox& box, const std::vector<plat::wlan::NetworkInfo>& networks)
{
    for (std::size_t i = 0; i < networks.size(); ++i) {
        const plat::wlan::NetworkInfo& n = networks[i];
        const std::string ssid = n.ssid.substr(0, kMaxSsidBytes);
        std::string line =
            " [" + std::to_string(i) + "]: " + std::to_string(signalBars(n.quality)) + " [" + ssid + "]";
        if (n.connected) line += " - Connected";
        if (!n.profileName.empty()) line += " - Has profile";
        plat::trace(line);
        // Each byte of the SSID is one character.
        std::u16string text;
        for (unsigned char c : ssid) text.push_back(static_cast<char16_t>(c));
        if (box.GetCount() == 0 || (!text.empty() && !boxHasText(box, text))) box.AddString(text.c_str());
    }
}

}   // namespace

std::atomic<bool>& ScanPendingFlag()
{
    static std::atomic<bool> flag{false};
    return flag;
}

void OnWlanScanNotification(const plat::wlan::Notice& notice)
{
    // A failed scan ends the wait whatever its reason: the service reports nothing more for it.
    if (notice.kind == plat::wlan::NoticeKind::ScanComplete ||
        notice.kind == plat::wlan::NoticeKind::ScanFailed)
        ScanPendingFlag() = false;
}

int ScanWifiNetworks(CComboBox& ssidBox)
{
    DWORD error = 0;
    std::unique_ptr<plat::wlan::Client> client = plat::wlan::openClient(&error);
    if (!client) return 1;
    std::vector<plat::wlan::InterfaceInfo> interfaces;
    if (client->interfaces(interfaces) != ERROR_SUCCESS) return 1;
    int result = 0;
    for (const plat::wlan::InterfaceInfo& i : interfaces) {
        ScanPendingFlag() = true;
        if (client->registerNotices(&OnWlanScanNotification) != ERROR_SUCCESS ||
            client->scan(i.guid) != ERROR_SUCCESS) {
            result = 1;
            break;
        }
        // A scan that never reports counts as failed; the list is read as the service has it.
        if (!waitForScanNotice()) result = 1;
        std::vector<plat::wlan::NetworkInfo> networks;
        if (client->networks(i.guid, networks) != ERROR_SUCCESS) {
            result = 1;
            continue;
        }
        addNetworks(ssidBox, networks);
    }
    client->registerNotices(nullptr);
    ScanPendingFlag() = false;
    return result;
}
