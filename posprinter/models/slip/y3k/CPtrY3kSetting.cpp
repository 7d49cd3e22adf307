/*
 * Builds the setting strings through the kit's BuildFull and BuildFor, handing both the same
 * family variant so that full and single-station settings agree on the slip's face and paper type.
 */
#include "posprinter/models/slip/y3k/CPtrY3kSetting.h"

namespace posprinter {

CPtrSetting::Variant CPtrY3kSetting::FamilyVariant()
{
    Variant v;
    v.slipFace = true;
    v.slipPaperType = false;
    return v;
}

CStringEx CPtrY3kSetting::MakeAllSettings(LONG station, LONG rotation, LONG forceLineStart)
{
    // While Thai is active the kit's own Thai builder makes the string, and FamilyVariant is not
    // passed to it.
    if (Thai()->IsActive()) return CPtrSetting::MakeAllSettingsThai(station, rotation, forceLineStart);
    return BuildFull(station, rotation, forceLineStart, FamilyVariant());
}

CStringEx CPtrY3kSetting::MakeSettingCommandFor(LONG station, LONG rotation, LONG, LONG characterSet,
                                                LONG letterQuality, LONG font, LONG halfHeight,
                                                LONG lineSpacing, LONG forceLineStart)
{
    std::lock_guard l(Lock());
    return BuildFor(station, rotation, characterSet, letterQuality, font, halfHeight, lineSpacing,
                    forceLineStart, FamilyVariant());
}

}   // namespace posprinter
