// The print-forwarding page's module: its application object makes the controller when the module
// is loaded and deletes it when the module goes.
#include "pages/ForwardingPage/PrintForwardingView.h"

namespace {
using CForwardingPage = pagekit::PageModule<CPrintForwardingViewCtrl>;
CForwardingPage thePage;
}   // namespace
