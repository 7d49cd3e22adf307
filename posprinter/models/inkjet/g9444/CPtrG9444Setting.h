// The setting part of the G9444 inkjet printers: the family's print-mode command follows the
// station selection, the font is the plain font command (value 2 where the station asks for it),
// and there is neither a Thai road nor the slip's paper type.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrSetting.h"

namespace posprinter {

class CPtrG9444Setting : public CPtrSetting {
public:
    using CPtrSetting::CPtrSetting;
    CStringEx MakeSettingCommandFor(LONG station, LONG rotation, LONG lineStart, LONG characterSet,
                                    LONG letterQuality, LONG font, LONG halfHeight, LONG lineSpacing,
                                    LONG forceLineStart) override;
    CStringEx MakeSettingCommand(LONG station, LONG rotation, LONG forceLineStart) override;

private:
    Variant FamilyVariant(LONG station);
};

}   // namespace posprinter
