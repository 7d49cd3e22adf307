// The control's operations for the printer value queries: the ones this service does not offer
// answer 106 with 10006 and send nothing.
#include "posprinter/control/CPtrCommonCtl.h"

#include "platform/opos/OposConstants.h"

namespace posprinter {

using namespace plat::opos;

LONG CPtrCommonCtl::QueryPrinterInfo(LONG*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::CheckCustomValue116(LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::ReadCustomValue7(LONG*, LONG* ext) { return NotSupported(ext); }

}   // namespace posprinter
