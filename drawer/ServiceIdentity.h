// The drawer service object's identity: the class id (fixed for good, here only), the ProgID and the
// texts of the module's string resources.
#pragma once

#include "platform/com/Guid.h"

namespace drawer {

constexpr CLSID kDrawerClassId = plat::com::guid("{3C9B7E52-41D6-4F0B-9A2E-7D15C8B06E43}");
constexpr char16_t kDrawerProgId[] = u"SOTALVO.CashDrawer.200";
// String resource 1: the service-object version, read as a decimal number.
constexpr char kVersionResource[] = "1014001";
// String resource 2: ServiceObjectDescription.
constexpr char16_t kDescriptionResource[] = u"TALVO Cash Drawer OPOS Service Object, Version 1.14.001";

}   // namespace drawer
