// The paper-saving page's module: its application object makes the controller when the module is
// loaded and deletes it when the module goes.
#include "pages/PaperSavePage/PaperReductionView.h"

namespace {
using CPaperSavePageApp = pagekit::PageModule<CPapreReductionViewCtrl>;
CPaperSavePageApp thePage;
}   // namespace
