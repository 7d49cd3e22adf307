// The graphic display service object's identity: the class id (fixed for good, here only), the
// ProgID, the description of string resource 1 and the USB product-id fragment Claim looks for.
#pragma once

#include "platform/com/Guid.h"

namespace graphicdisplay {

constexpr CLSID kDisplayClassId = plat::com::guid("{8E4A2C71-5B3D-4F96-A0C8-2D7E19B6F354}");
constexpr char16_t kDisplayProgId[] = u"SoTALVO.LiquidCrystalGraphicDisplay.200";
constexpr LONG kServiceObjectVersion = 1014002;
// String resource 1: ServiceObjectDescription.
constexpr char16_t kDescriptionResource[] = u"TALVO Graphic Customer Display OPOS Service Object, Version 1.14.002";
// The display's USB product id as it appears in the port's identification text.
constexpr char kUsbProductIdFragment[] = "PID_0E2A";

}   // namespace graphicdisplay
