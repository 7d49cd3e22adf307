// The IPv4 address page's module: its application object makes the controller when the module
// is loaded and deletes it when the module goes.
#include "pages/IpAddressPage/IPAddress12ViewCtrl.h"

namespace {
using CIpAddressPage = pagekit::PageModule<CIPAddress12ViewCtrl>;
CIpAddressPage thePage;
}   // namespace
