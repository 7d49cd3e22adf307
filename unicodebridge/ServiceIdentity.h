// The Unicode adapter's identity: its class id and dispatch interface id (fixed for good, here
// only) and its ProgID.
#pragma once

#include "platform/com/Guid.h"

namespace unicodebridge {

constexpr CLSID kBridgeClassId = plat::com::guid("{8E41C6A2-57B3-4D09-B1E8-2F6A9C03D7B5}");
constexpr IID kBridgeInterfaceId = plat::com::guid("{8E41C6A3-57B3-4D09-B1E8-2F6A9C03D7B5}");
constexpr char16_t kBridgeProgId[] = u"SOTALVO.POSPrinterU.140";
constexpr char16_t kBridgeDescription[] = u"TALVO POSPrinter Unicode Adapter";

}   // namespace unicodebridge
