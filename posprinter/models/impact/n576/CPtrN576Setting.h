// The setting part of the N576 impact printers: every full set ends with the family's print-mode
// command, also where the rotation leaves the rest of the set empty.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrSetting.h"

namespace posprinter {

class CPtrN576Setting : public CPtrSetting {
public:
    using CPtrSetting::CPtrSetting;
    CStringEx MakeAllSettings(LONG station, LONG rotation, LONG forceLineStart) override;
};

}   // namespace posprinter
