// The device options of the second printer service: the kit's option object with this service's
// table. The numbered options 0-33 and the texts 1000-1002 and 2002 are the kit's; the named ones
// are 1034, 1035, 1038, 1039, 1041, 1042, 1050 and 1052-1060 (the slip and endorsement options of
// the kit answer 0 here), and only 0-33, 1034, 1035, 1038, 1039, 1041 and 1042 can be set (nothing
// at all while the device key cannot be opened for writing; a named option's failed write is not
// reported). The setup sheet has the receipt's pages only.
#pragma once

#include "printerkit/parts/CPtrOptions.h"

namespace posprinter2 {

// This service's table.
const printerkit::OptionTable& ServiceOptionTable();

class CPtrOptions : public printerkit::CPtrOptions {
public:
    CPtrOptions(const std::u16string& deviceKey, printerkit::CPtrBaseProperty** propertyHolder);
    // The receipt-only forms of the Bitmap, Default Value and Printing Properties pages
    // (posprinter2/setup/); the kit's for the others.
    std::unique_ptr<CPropertyPage> CreateSetupPage(printerkit::SetupPageKind kind) override;
};

}   // namespace posprinter2
