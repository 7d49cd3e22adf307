// The customer-display page's module: its application object makes the controller when the
// module is loaded and deletes it when the module goes.
#include "pages/CustDisplayPage/KDView.h"

namespace {
using CCustDisplayPage = pagekit::PageModule<CKDViewCtrl>;
CCustDisplayPage thePage;
}   // namespace
