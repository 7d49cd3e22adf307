// The service object's identity: the class id (fixed for good, here only), the ProgID, and the
// texts the module's string resources hold.
#pragma once

#include "posprinter/KitNames.h"
#include "platform/com/Guid.h"

namespace posprinter {

constexpr CLSID kReDovClassId = plat::com::guid("{58A4F16C-0978-4DF8-81FE-6BA1B42D0BB8}");
constexpr char16_t kReDovProgId[] = u"SOTALVO.POSPrinter.140";
// String resource 202: the version, read as a decimal number into ServiceObjectVersion.
constexpr char kVersionResource[] = "001014001";
// String resource 201: ServiceObjectDescription.
constexpr char16_t kDescriptionResource[] = u"TALVO POS Printer OPOS Service Object, Version 1.14.001";

// The character-width labels of the printing-properties page, with the column counts
// 32, 38, 42, 42, 48.
constexpr const char16_t* kCharacterWidthLabels[5] = {u"32(12x24)", u"38(10x24)", u"42(9x24)", u"42(9x17)",
                                                      u"48(8x16)"};

}   // namespace posprinter
