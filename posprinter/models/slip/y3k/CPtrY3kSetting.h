// The setting part of the Y3k slip printers: the slip's full sets select its print face (command
// 70), also when printed sideways, and none carries the slip's paper type.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrSetting.h"

namespace posprinter {

class CPtrY3kSetting : public CPtrSetting {
public:
    using CPtrSetting::CPtrSetting;
    CStringEx MakeSettingCommandFor(LONG station, LONG rotation, LONG lineStart, LONG characterSet,
                                    LONG letterQuality, LONG font, LONG halfHeight, LONG lineSpacing,
                                    LONG forceLineStart) override;
    CStringEx MakeAllSettings(LONG station, LONG rotation, LONG forceLineStart) override;

private:
    static Variant FamilyVariant();
};

}   // namespace posprinter
