// The control's operations for the bitmap and barcode methods: the ones this service does not offer
// answer 106 with 10006 and send nothing.
#include "posprinter/control/CPtrCommonCtl.h"

#include "platform/opos/OposConstants.h"

namespace posprinter {

using namespace plat::opos;

LONG CPtrCommonCtl::SetLogo(LONG, const std::string&, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::SetBitmap(LONG, LONG, const std::string&, LONG, LONG, LONG* ext)
{
    return NotSupported(ext);
}

LONG CPtrCommonCtl::PrintBitmap(LONG, const std::string&, LONG, LONG, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::PrintMemoryBitmap(LONG, const std::string&, LONG, LONG, LONG, LONG* ext)
{
    return NotSupported(ext);
}

LONG CPtrCommonCtl::PrintBarCode(LONG, const std::string&, LONG, LONG, LONG, LONG, LONG, LONG* ext)
{
    return NotSupported(ext);
}

LONG CPtrCommonCtl::PrintBitmapInPageMode(LONG, const std::string&, LONG, LONG, LONG* ext)
{
    return NotSupported(ext);
}

LONG CPtrCommonCtl::CheckPageBarcodeRotation(LONG, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::PrintBarCodeInPageMode(LONG, const std::string&, LONG, LONG, LONG, LONG, LONG, LONG* ext)
{
    return NotSupported(ext);
}

LONG CPtrCommonCtl::PrintMemoryBitmapInPageMode(LONG, const std::string&, LONG, LONG, LONG, LONG* ext)
{
    return NotSupported(ext);
}

LONG CPtrCommonCtl::CheckMemoryBitmapArgs(LONG, const std::string&, LONG, LONG, LONG, LONG* ext)
{
    return NotSupported(ext);
}

LONG CPtrCommonCtl::CheckBitmapRotation(LONG, LONG, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::CheckPageBitmapRotation(LONG, LONG, LONG* ext) { return NotSupported(ext); }

LONG CPtrCommonCtl::ReuseNvImage(LONG, LONG, const std::string&, LONG, LONG* ext)
{
    return NotSupported(ext);
}

}   // namespace posprinter
