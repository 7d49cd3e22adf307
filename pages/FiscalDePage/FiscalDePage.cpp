// The fiscal information page's module: its application object makes the controller when the
// module is loaded and deletes it when the module goes.
#include "pages/FiscalDePage/FiscalDeView.h"

namespace {
using CFiscalDePage = pagekit::PageModule<CFiscalDeViewCtrl>;
CFiscalDePage thePage;
}   // namespace
