// The operation-check page's module: its application object makes the controller when the module
// is loaded and deletes it when the module goes.
#include "pages/OpCheckPage/OperationCheckView.h"

namespace {
pagekit::PageModule<opcheck::COperationCheckViewCtrl> thePage;
}   // namespace
