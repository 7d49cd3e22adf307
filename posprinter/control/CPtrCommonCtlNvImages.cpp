// The control's operations that keep the images stored in the printer and the control's image lists
// in step; the steps themselves are the set-up steps both set-up roads share.
#include "posprinter/control/CPtrCommonCtl.h"

#include "platform/opos/OposConstants.h"

namespace posprinter {

using namespace plat::opos;

LONG CPtrCommonCtl::RewriteNvImages(LONG* ext) { return Setup().RewriteNvImages(ext); }

LONG CPtrCommonCtl::SyncNvImageList(LONG* ext) { return Setup().SyncNvImageList(ext); }

LONG CPtrCommonCtl::ResendDownloadImages(LONG which, LONG* ext)
{
    return Setup().ResendDownloadImages(which, ext);
}

LONG CPtrCommonCtl::QueryDownloadFreeSpace(LONG stationIndex, LONG* freeBytes, LONG* ext)
{
    return Setup().QueryDownloadFreeSpace(stationIndex, freeBytes, ext);
}

LONG CPtrCommonCtl::QueryNvKeyList(LONG stationIndex, CStringEx& keys, LONG* ext)
{
    return Setup().QueryNvKeyList(stationIndex, keys, ext);
}

LONG CPtrCommonCtl::QueryNvFreeSpace(LONG stationIndex, LONG* freeBytes, LONG* ext)
{
    return Setup().QueryNvFreeSpace(stationIndex, freeBytes, ext);
}

}   // namespace posprinter
