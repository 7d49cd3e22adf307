/*
 * Both entry points lead to BuildChanged with alwaysFont set; the normal one hands over to the
 * Thai one while the Thai part is active, so the variant then carries that part.
 */
#include "posprinter/models/mobile/f47/CPtrF47Setting.h"

namespace posprinter {

CStringEx CPtrF47Setting::MakeChangedSettings(LONG station, LONG rotation, LONG forceLineStart)
{
    if (Thai()->IsActive()) return MakeChangedSettingsThai(station, rotation, forceLineStart);
    Variant v;
    v.alwaysFont = true;
    return BuildChanged(station, rotation, forceLineStart, v);
}

CStringEx CPtrF47Setting::MakeChangedSettingsThai(LONG station, LONG rotation, LONG forceLineStart)
{
    Variant v;
    v.thai = Thai();
    v.alwaysFont = true;
    return BuildChanged(station, rotation, forceLineStart, v);
}

}   // namespace posprinter
