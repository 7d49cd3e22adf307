// The server-fetch printing page's module: its application object makes the controller when the
// module is loaded and deletes it when the module goes.
#include "pages/ServerPullPage/ServerPullPrintView.h"

namespace {
using CServerPullPage = pagekit::PageModule<CServerPullPrintViewCtrl>;
CServerPullPage thePage;
}   // namespace
