// The CA certificate page's module: its application object makes the controller when the module
// is loaded and deletes it when the module goes.
#include "pages/CaCertPage/Certificate12View.h"

namespace {
using CCaCertPage = pagekit::PageModule<CCertificate12ViewCtrl>;
CCaCertPage thePage;
}   // namespace
