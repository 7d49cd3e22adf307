/*
 * Routes the full and the changed setting sequence to the kit's builders with a default Variant,
 * and makes the font command itself.
 */
#include "posprinterlegacy/output/CPtrSetting.h"

namespace posprinterlegacy {

CPtrSetting::CPtrSetting(printerkit::CPtrBaseProperty** propertyHolder, printerkit::CPtrCommonRcmd** rcmdHolder,
                         const printerkit::CommandIds& ids)
    : printerkit::CPtrSetting(propertyHolder, rcmdHolder, ids)
{}

CStringEx CPtrSetting::MakeAllSettings(LONG station, LONG rotation, LONG forceLineStart)
{
    return BuildFull(station, rotation, forceLineStart, Variant{});
}

CStringEx CPtrSetting::MakeChangedSettings(LONG station, LONG rotation, LONG forceLineStart)
{
    return BuildChanged(station, rotation, forceLineStart, Variant{});
}

// The unnamed first parameter is the rotation: it has no effect on the command, so upright and
// sideways text get the same one.
CStringEx CPtrSetting::MakeFontCommand(LONG, LONG station, LONG font)
{
    return Command(kLegacyCommandIds.font, station, font);
}

}   // namespace posprinterlegacy
