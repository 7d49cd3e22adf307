// The timeout page's module: its application object makes the controller when the module is
// loaded and deletes it when the module goes.
#include "pages/TimeoutPage/TimeoutView.h"

namespace {
using CTimeoutPage = pagekit::PageModule<CTimeoutViewCtrl>;
CTimeoutPage thePage;
}   // namespace
