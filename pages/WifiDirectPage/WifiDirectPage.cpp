// The Wi-Fi Direct page plug-in: its application object makes the controller when the module is loaded.
#include "pages/WifiDirectPage/WiFiDirectView.h"

namespace {
pagekit::PageModule<CWiFiDirectViewCtrl> theWifiDirectPage;
}   // namespace
