// The print web-service switch page's module: its application object makes the controller when the module
// is loaded and deletes it when the module goes.
#include "pages/VexaPrintPage/VexaPrintView.h"

namespace {
using CVexaPrintPage = pagekit::PageModule<CVexaPrintViewCtrl>;
CVexaPrintPage thePage;
}   // namespace
