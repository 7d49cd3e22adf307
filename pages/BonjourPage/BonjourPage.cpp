// The Bonjour page's module: its application object makes the controller when the module is
// loaded and deletes it when the module goes.
#include "pages/BonjourPage/Bonjour12View.h"

namespace {
using CBonjourPage = pagekit::PageModule<CBonjour12ViewCtrl>;
CBonjourPage thePage;
}   // namespace
