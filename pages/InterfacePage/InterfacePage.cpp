// The interface page's module: its application object makes the controller when the module is
// loaded and deletes it when the module goes.
#include "pages/InterfacePage/InterfaceViewCtrl.h"

namespace {
using CInterfacePage = pagekit::PageModule<CInterfaceViewCtrl>;
CInterfacePage thePage;
}   // namespace
