// The second printer service object's identity: the class id (fixed for good, here only), the
// ProgID, and the texts of the module's string resources.
#pragma once

#include "platform/com/Guid.h"

namespace posprinter2 {

constexpr CLSID kReDovClassId = plat::com::guid("{6E2B9D41-C37A-4F58-9B06-1D84A5E7C2F9}");
constexpr char16_t kReDovProgId[] = u"SOTALVO.POSPrinter.200";
// String resource 202: the version, read as a decimal number into ServiceObjectVersion.
constexpr char kVersionResource[] = "001014001";
// String resource 201: ServiceObjectDescription.
constexpr char16_t kDescriptionResource[] =
    u"TALVO POS Printer OPOS Service Object, Copyright TALVO Corporation. All rights reserved.";

}   // namespace posprinter2
