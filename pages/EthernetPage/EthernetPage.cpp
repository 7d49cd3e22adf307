// The Ethernet page's module: its application object makes the controller when the module is
// loaded and deletes it when the module goes.
#include "pages/EthernetPage/EthernetView.h"

namespace {
using CEthernetPage = pagekit::PageModule<CEthernetViewCtrl>;
CEthernetPage thePage;
}   // namespace
