// The DNS page's module: its application object makes the controller when the module is loaded and
// deletes it when the module goes.
#include "pages/DnsPage/DN12SView.h"

namespace {
using CDnsPage = pagekit::PageModule<CDNS12ViewCtrl>;
CDnsPage thePage;
}   // namespace
