// Key paths of the printer's network services and the proxy group ("Setting/<Group>" and
// "Setting/<Group>/<Key>"), and the switch words the services' keys take.
#pragma once

#include <string>

namespace pagekit {

// "ON" for 1, "OFF" for 0, an empty text for any other number.
std::string OnOffText(int value);
// The text of a switch that cannot be read, and of a proxy port that cannot be read.
inline constexpr char kSwitchDefaultText[] = "OFF";
inline constexpr char kProxyPortDefaultText[] = "80";

std::string KeyPathProxyInfo();
std::string KeyPathProxyInfoUrl();
std::string KeyPathProxyInfoPort();
std::string KeyPathProxyInfoId();
std::string KeyPathProxyInfoPassword();
std::string KeyPathWebContentsUpdaterActive();
std::string KeyPathWebContentsUpdaterUseProxy();
std::string KeyPathServerPullPrintActive();
std::string KeyPathServerPullPrintUseProxy();
std::string KeyPathStatusNotificationActive();
std::string KeyPathStatusNotificationUseProxy();
std::string KeyPathPrintDataNotificationActive();
std::string KeyPathPrintDataNotificationUseProxy();
std::string KeyPathDeviceDataNotificationActive();
std::string KeyPathDeviceDataNotificationUseProxy();
std::string KeyPathCloudActive();
std::string KeyPathCloudUseProxy();

// The server-fetch printing group; the URL and interval of server n (clamped to 0..3).
inline constexpr char kServerPullPrintGroup[] = "Setting/ServerPullPrint";
std::string KeyPathServerPullPrintUrl(int n);
std::string KeyPathServerPullPrintInterval(int n);
std::string KeyPathServerPullPrintCutReserveTimeout();

// The status-notification group.
inline constexpr char kStatusNotificationGroup[] = "Setting/StatusNotification";
std::string KeyPathStatusNotificationUrl();
std::string KeyPathStatusNotificationInterval();

// A key of a service group: group, "/" and the name.
std::string KeyPathIn(const char* group, const char* name);

}   // namespace pagekit
