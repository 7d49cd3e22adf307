// The IPsec page's module: its application object makes the controller when the module is loaded
// and deletes it when the module goes.
#include "pages/IpsecPage/IPSecView.h"

namespace {
using CIpsecPage = pagekit::PageModule<CIPSecViewCtrl>;
CIpsecPage thePage;
}   // namespace
