// The line display service object's identity: the class id (fixed for good, here only), the ProgID
// and the texts of the module's string resources.
#pragma once

#include "platform/com/Guid.h"

namespace linedisplay {

constexpr CLSID kDisplayClassId = plat::com::guid("{6E2B9D41-7C35-4A8F-B01E-94D3F6A2C758}");
constexpr char16_t kDisplayProgId[] = u"SoTALVO.GraphicDisplay.1";
// ServiceObjectVersion.
constexpr LONG kServiceObjectVersion = 1011001;
// String resource 1: ServiceObjectDescription.
constexpr char16_t kDescriptionResource[] = u"TALVO GraphicDisplay OPOS Service Object, Version 1.11.001";

}   // namespace linedisplay
