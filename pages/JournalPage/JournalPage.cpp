// The electronic-journal page's module: its application object makes the controller when the
// module is loaded and deletes it when the module goes.
#include "pages/JournalPage/EJView.h"

namespace {
using CJournalPageApp = pagekit::PageModule<CEJViewCtrl>;
CJournalPageApp thePage;
}   // namespace
