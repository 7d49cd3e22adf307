// The cloud merchant-service switch page's module: its application object makes the controller when the module
// is loaded and deletes it when the module goes.
#include "pages/CloudPage/CloudView.h"

namespace {
using CCloudPage = pagekit::PageModule<CCloudViewCtrl>;
CCloudPage thePage;
}   // namespace
