// The IEEE 802.1X page's module: its application object makes the controller when the module is
// loaded and deletes it when the module goes.
#include "pages/Ieee8021xPage/IEEE8021XView.h"

namespace {
using CIeee8021xPage = pagekit::PageModule<CIEEE8021XViewCtrl>;
CIeee8021xPage thePage;
}   // namespace
