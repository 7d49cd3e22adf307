// The options of the F47 mobile family: its own Printing Properties page stands in the place of the
// common one (same position, same condition).
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrOptions.h"

namespace posprinter {

class CPtrF47Options : public CPtrOptions {
public:
    using CPtrOptions::CPtrOptions;
    std::unique_ptr<CPropertyPage> CreateSetupPage(SetupPageKind kind) override;
};

}   // namespace posprinter
