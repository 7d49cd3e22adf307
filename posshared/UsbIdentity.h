// The USB identity of the family's devices: the vendor id, the product ids of the printing-class
// printers (every id with the prefix), of the vendor-class devices and of the interface board,
// and the interface class of the vendor-class devices. devsim is given them as options.
#pragma once

#include "platform/com/Guid.h"

namespace posshared::usb {

constexpr char kVendorId[] = "2F9A";
constexpr char kPrinterProductPrefix[] = "0E";
constexpr char kPrinterProductId[] = "0E20";   // the one devsim serves
constexpr char kVendorClassProductId[] = "0F01";
constexpr char kBoardProductId[] = "0F02";
constexpr char kVendorClassText[] = "{6B4C2E11-93A7-4F0D-B8E5-1C7A2D904F36}";
constexpr GUID kVendorClass = plat::com::guid(kVendorClassText);
// The product string and port description: this prefix followed by the model name.
constexpr char kProductPrefix[] = "TALVO ";

static_assert(kPrinterProductId[0] == kPrinterProductPrefix[0] && kPrinterProductId[1] == kPrinterProductPrefix[1],
              "the printer devsim serves is one of the printing-class printers");

}   // namespace posshared::usb
