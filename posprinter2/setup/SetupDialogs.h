// This service's "Device Specific Settings" pages and its check-health dialog: the kit's pages and
// dialog (printerkit/setup/) in their receipt-only form, with the kit's templates and texts, which
// the kit registers as resources of the module that holds them (PrinterServiceB.so).
#pragma once

#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/setup/SetupPages.h"

#include <functional>
#include <memory>
#include <string>

class CPropertyPage;

namespace posprinter2 {

// The page of a kind whose form differs here: the Bitmap page on the receipt's 0x4000E alone, the
// Default Value page without the slip's font size, the peeler and the endorsement unit, the
// Printing Properties page with the receipt and the character set only; null for the Slip page and
// for the kinds the kit's own form serves.
std::unique_ptr<CPropertyPage> CreateReceiptSetupPage(printerkit::SetupPageKind kind,
                                                      const std::u16string& deviceKey,
                                                      printerkit::CPtrBaseProperty** propertyHolder,
                                                      printerkit::CPtrBaseOptions* options);

// CheckHealth level 3: the receipt-only check-health dialog, modal in this module's resource
// state. Start runs check for the receipt (station index 0); closing stores ResultCode,
// ResultCodeExtended and CheckHealthText in property. Answers 0.
LONG ShowCheckHealthDialog(printerkit::CPtrBaseProperty* property,
                           std::function<LONG(LONG stationIndex, LONG* ext)> check);

}   // namespace posprinter2
