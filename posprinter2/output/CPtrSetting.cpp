/*
 * Ties the kit's setting part to this service's command ids and sends both Thai overrides to the
 * kit's full and changed builders with a default Variant, passing station, rotation and line-start
 * flag through unchanged.
 */
#include "posprinter2/output/CPtrSetting.h"

namespace posprinter2 {

CPtrSetting::CPtrSetting(printerkit::CPtrBaseProperty** propertyHolder, printerkit::CPtrCommonRcmd** rcmdHolder)
    : printerkit::CPtrSetting(propertyHolder, rcmdHolder, printerkit::kServiceBCommandIds)
{
}

CStringEx CPtrSetting::MakeAllSettingsThai(LONG station, LONG rotation, LONG forceLineStart)
{
    return BuildFull(station, rotation, forceLineStart, Variant{});
}

CStringEx CPtrSetting::MakeChangedSettingsThai(LONG station, LONG rotation, LONG forceLineStart)
{
    return BuildChanged(station, rotation, forceLineStart, Variant{});
}

}   // namespace posprinter2
