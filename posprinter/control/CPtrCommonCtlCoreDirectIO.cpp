// The control's operations for the core DirectIO handlers and the flushing of collected print data: the ones this
// service does not offer answer 106 with 10006 and send nothing.
#include "posprinter/control/CPtrCommonCtl.h"

#include "platform/opos/OposConstants.h"

namespace posprinter {

using namespace plat::opos;

LONG CPtrCommonCtl::RecoverFromError(LONG*, BSTR*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::ShowSetupSheet(LONG*, BSTR*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::SendRawData(LONG*, BSTR*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::SetBitmapMethod(LONG*, BSTR*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::SetSlipFullMode(LONG*, BSTR*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::RejectSlipCommand(LONG*, BSTR*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::SetCode128Type(LONG*, BSTR*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::SetDirectIO180Value(LONG*, BSTR*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::DeleteDownloadImages(LONG, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::DeleteNvImage(LONG*, BSTR*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::DeleteNvGraphics(LONG, LONG, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::SetMultilingualFontMode(LONG*, BSTR*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::SetDirectIO1600Value(LONG*, BSTR*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::SetDirectIO1700Value(LONG*, BSTR*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::GetOfflineStatus(LONG*, BSTR*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::SetDirectIO2000Value(LONG*, BSTR*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::SetNetworkPortFlag(LONG*, BSTR*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::DeleteNvGraphicsDirect(LONG, LONG, LONG* ext) { return NotSupported(ext); }

}   // namespace posprinter
