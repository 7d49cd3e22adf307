// The buzzer page's module: its application object makes the controller when the module is
// loaded and deletes it when the module goes.
#include "pages/BuzzerPage/BuzzerView.h"

namespace {
using CBuzzerPageApp = pagekit::PageModule<CBuzzerViewCtrl>;
CBuzzerPageApp thePage;
}   // namespace
