// The control's operations for the maintenance of stored images: the ones this service does not offer
// answer 106 with 10006 and send nothing.
#include "posprinter/control/CPtrCommonCtl.h"

#include "platform/opos/OposConstants.h"

namespace posprinter {

using namespace plat::opos;

LONG CPtrCommonCtl::RewriteNvImages(LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::SyncNvImageList(LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::ResendDownloadImages(LONG, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::QueryDownloadFreeSpace(LONG, LONG*, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::QueryNvKeyList(LONG, CStringEx&, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::QueryNvFreeSpace(LONG, LONG*, LONG* ext) { return NotSupported(ext); }

}   // namespace posprinter
