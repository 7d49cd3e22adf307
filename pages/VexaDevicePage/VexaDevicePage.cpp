// The device web-service switch page's module: its application object makes the controller when the module
// is loaded and deletes it when the module goes.
#include "pages/VexaDevicePage/VexaDeviceView.h"

namespace {
using CVexaDevicePage = pagekit::PageModule<CVexaDeviceViewCtrl>;
CVexaDevicePage thePage;
}   // namespace
