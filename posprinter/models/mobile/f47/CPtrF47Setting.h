// The setting part of the F47 printers: every changed set carries the font command, in its usual
// place, whether or not the font changed.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrSetting.h"

namespace posprinter {

class CPtrF47Setting : public CPtrSetting {
public:
    using CPtrSetting::CPtrSetting;
    CStringEx MakeChangedSettings(LONG station, LONG rotation, LONG forceLineStart) override;
    CStringEx MakeChangedSettingsThai(LONG station, LONG rotation, LONG forceLineStart) override;
};

}   // namespace posprinter
