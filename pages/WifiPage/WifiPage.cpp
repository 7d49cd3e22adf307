// The Wi-Fi page plug-in: its application object makes the controller when the module is loaded.
#include "pages/WifiPage/WiFi12ViewCtrl.h"

namespace {
pagekit::PageModule<CWiFi12ViewCtrl> theWifiPage;
}   // namespace
