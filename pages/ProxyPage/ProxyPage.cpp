// The proxy page's module: its application object makes the controller when the module is loaded
// and deletes it when the module goes.
#include "pages/ProxyPage/ProxyInfoView.h"

namespace {
using CProxyPage = pagekit::PageModule<CProxyInfoViewCtrl>;
CProxyPage thePage;
}   // namespace
