// The SSL/TLS page's module: its application object makes the controller when the module is
// loaded and deletes it when the module goes.
#include "pages/TlsPage/SSL12View.h"

namespace {
using CTlsPage = pagekit::PageModule<CSSL12ViewCtrl>;
CTlsPage thePage;
}   // namespace
