// The status-notification page's module: its application object makes the controller when the
// module is loaded and deletes it when the module goes.
#include "pages/StatusNotifyPage/StatusNotificationView.h"

namespace {
using CStatusNotifyPage = pagekit::PageModule<CStatusNotificationViewCtrl>;
CStatusNotifyPage thePage;
}   // namespace
