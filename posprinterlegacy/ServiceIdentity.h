// The legacy printer service object's identity: the class id (fixed for good, here only), the
// ProgID, and the texts the module's string resources hold.
#pragma once

#include "platform/com/Guid.h"

namespace posprinterlegacy {

constexpr CLSID kReDovClassId = plat::com::guid("{C3336DB4-C177-4E58-B4E5-329DAFBBB8C7}");
constexpr char16_t kReDovProgId[] = u"SOTALVO.POSPrinter.1";
// String resource 202: the version, read as a decimal number into ServiceObjectVersion.
constexpr char kVersionResource[] = "001011000";
// String resource 201: ServiceObjectDescription.
constexpr char16_t kDescriptionResource[] = u"Talvo POS Printer OPOS Service Object, Version 1.11.000";

}   // namespace posprinterlegacy
