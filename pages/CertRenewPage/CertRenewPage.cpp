// The certificate renewal page's module: its application object makes the controller when the
// module is loaded and deletes it when the module goes.
#include "pages/CertRenewPage/AutoCertUpdateView.h"

namespace {
using CCertRenewPage = pagekit::PageModule<CAutoCertUpdateViewCtrl>;
CCertRenewPage thePage;
}   // namespace
