// The printer-information page's module: its application object makes the controller when the
// module is loaded and deletes it when the module goes.
#include "pages/PrinterInfoPage/PrinterInfoView.h"

namespace {
using CPrinterInfoPage = pagekit::PageModule<CPrinterInformationViewCtrl>;
CPrinterInfoPage thePage;
}   // namespace
