// The font page's module: its application object makes the controller when the module is loaded
// and deletes it when the module goes.
#include "pages/FontPage/FontView.h"

namespace {
using CFontPage = pagekit::PageModule<CFontViewCtrl>;
CFontPage thePage;
}   // namespace
