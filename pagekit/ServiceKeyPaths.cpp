#include "pagekit/ServiceKeyPaths.h"

#include <algorithm>

namespace pagekit {

namespace {
std::string setting(const char* group) { return std::string("Setting/") + group; }
std::string setting(const char* group, const char* key) { return setting(group) + "/" + key; }
std::string numbered(const char* name, int n)
{
    return KeyPathIn(kServerPullPrintGroup, name) + static_cast<char>('0' + std::clamp(n, 0, 3));
}
}   // namespace

std::string OnOffText(int value) { return value == 1 ? "ON" : value == 0 ? "OFF" : ""; }

std::string KeyPathIn(const char* group, const char* name) { return std::string(group) + "/" + name; }

std::string KeyPathProxyInfo() { return setting("ProxyInfo"); }
std::string KeyPathProxyInfoUrl() { return setting("ProxyInfo", "Url"); }
std::string KeyPathProxyInfoPort() { return setting("ProxyInfo", "Port"); }
std::string KeyPathProxyInfoId() { return setting("ProxyInfo", "ID"); }
std::string KeyPathProxyInfoPassword() { return setting("ProxyInfo", "Password"); }
std::string KeyPathWebContentsUpdaterActive() { return setting("WebContentsUpdater", "Active"); }
std::string KeyPathWebContentsUpdaterUseProxy() { return setting("WebContentsUpdater", "UseProxy"); }
std::string KeyPathServerPullPrintActive() { return setting("ServerPullPrint", "Active"); }
std::string KeyPathServerPullPrintUseProxy() { return setting("ServerPullPrint", "UseProxy"); }
std::string KeyPathStatusNotificationActive() { return setting("StatusNotification", "Active"); }
std::string KeyPathStatusNotificationUseProxy() { return setting("StatusNotification", "UseProxy"); }
std::string KeyPathPrintDataNotificationActive() { return setting("PrintDataNotification", "Active"); }
std::string KeyPathPrintDataNotificationUseProxy() { return setting("PrintDataNotification", "UseProxy"); }
std::string KeyPathDeviceDataNotificationActive() { return setting("DeviceDataNotification", "Active"); }
std::string KeyPathDeviceDataNotificationUseProxy() { return setting("DeviceDataNotification", "UseProxy"); }
std::string KeyPathCloudActive() { return setting("Cloud", "Active"); }
std::string KeyPathCloudUseProxy() { return setting("Cloud", "UseProxy"); }

std::string KeyPathServerPullPrintUrl(int n) { return numbered("Url", n); }
std::string KeyPathServerPullPrintInterval(int n) { return numbered("Interval", n); }
std::string KeyPathServerPullPrintCutReserveTimeout()
{
    return KeyPathIn(kServerPullPrintGroup, "CutReserveTimeout");
}
std::string KeyPathStatusNotificationUrl() { return KeyPathIn(kStatusNotificationGroup, "Url"); }
std::string KeyPathStatusNotificationInterval() { return KeyPathIn(kStatusNotificationGroup, "Interval"); }

}   // namespace pagekit
