// The automatic-connection page's module: its application object makes the controller when the
// module is loaded and deletes it when the module goes.
#include "pages/AutoConnectPage/AutoConnectionView.h"

namespace {
using CAutoConnectPage = pagekit::PageModule<CAutoConnectionViewCtrl>;
CAutoConnectPage thePage;
}   // namespace
