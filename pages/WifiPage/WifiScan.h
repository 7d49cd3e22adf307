// The PC-side scan of the Wi-Fi page: every wireless interface of this machine scans, and the
// SSIDs it then sees are added to the page's SSID box. The printer takes no part in it.
#pragma once

#include "platform/base/Types.h"
#include "platform/wlan/Wlan.h"

#include <atomic>

class CComboBox;

namespace wifiscan {
// The longest wait for one interface's scan notice, on the platform clock.
constexpr DWORD kScanWaitMs = 10000;
constexpr DWORD kScanPollMs = 100;
constexpr std::size_t kMaxSsidBytes = 32;
}   // namespace wifiscan

// The flag the scan waits on; the notice callback clears it on the service's thread.
std::atomic<bool>& ScanPendingFlag();
void OnWlanScanNotification(const plat::wlan::Notice& notice);
// 0 when every step succeeded, 1 when one failed (no service, no list, a scan that never ended).
int ScanWifiNetworks(CComboBox& ssidBox);
