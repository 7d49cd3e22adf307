// The network-printer page's module: its application object makes the controller when the module
// is loaded and deletes it when the module goes.
#include "pages/NetPrinterPage/NetworkPrinterView.h"

namespace {
using CNetPrinterPage = pagekit::PageModule<CNetworkPrinterViewCtrl>;
CNetPrinterPage thePage;
}   // namespace
