// The key-input device page's module: its application object makes the controller when the module
// is loaded and deletes it when the module goes.
#include "pages/KeyInputPage/KeyInputDeviceView.h"

namespace {
using CKeyInputPage = pagekit::PageModule<CKeyInputDeviceViewCtrl>;
CKeyInputPage thePage;
}   // namespace
