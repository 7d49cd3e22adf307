/*
 * Prepares the family's variant of the setting command and passes it to the common builders. The
 * variant is worked out anew on each call from the current properties, so a change of paper or
 * page length shows in the next command. Both entry points hold the lock from the station check to
 * the finished bytes.
 */
#include "posprinter/models/inkjet/g9444/CPtrG9444Setting.h"

#include "platform/base/Trace.h"
#include "posprinter/models/inkjet/g9444/G9444Ids.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace posprinter {

namespace {
constexpr LONG kPrintMode = 10005;
constexpr LONG kModeProperty = 8601;
}   // namespace

CPtrSetting::Variant CPtrG9444Setting::FamilyVariant(LONG station)
{
    const LONG property = Property(kModeProperty, -1);
    // Property 2 gives mode 1, 3 gives mode 2 and anything else mode 3. The family's property
    // store answers 2, hence mode 1.
    const LONG mode = property == 2 ? 1 : property == 3 ? 2 : 3;
    const LONG width = Property(stid::LineWidth, station);
    const LONG third = Property(stid::PageMax, station);
    // This only traces; the variant is still filled with the bad sizes. The layout builder behind
    // id 10005 accepts 1 to 65535 and gives no bytes otherwise.
    if (width < 1 || width > 65535 || third < 1 || third > 65535)
        plat::tracef("G9444 setting: print mode left out (line width %ld, value %ld)",
                     static_cast<long>(width), static_cast<long>(third));
    Variant v;
    v.modeCommand = kPrintMode;
    v.modeArgs[0] = mode;
    v.modeArgs[1] = width;
    v.modeArgs[2] = third;
    v.modeArgs[3] = 0;
    v.directFont = true;
    v.fixedFontValue = g9444id::TypefaceStateSaved;
    v.slipPaperType = false;
    return v;
}

CStringEx CPtrG9444Setting::MakeSettingCommand(LONG station, LONG rotation, LONG forceLineStart)
{
    std::lock_guard l(Lock());
    // An unknown station can still carry the line-start request, whereas MakeSettingCommandFor
    // returns nothing at all for one.
    if (!IsStation(station)) return LineStartOnly(forceLineStart);
    const Variant v = FamilyVariant(station);
    return NeedsFull(station) ? BuildFull(station, rotation, forceLineStart, v)
                              : BuildChanged(station, rotation, forceLineStart, v);
}

CStringEx CPtrG9444Setting::MakeSettingCommandFor(LONG station, LONG rotation, LONG, LONG characterSet,
                                                  LONG letterQuality, LONG font, LONG halfHeight,
                                                  LONG lineSpacing, LONG forceLineStart)
{
    std::lock_guard l(Lock());
    if (!IsStation(station)) return {};
    return BuildFor(station, rotation, characterSet, letterQuality, font, halfHeight, lineSpacing,
                    forceLineStart, FamilyVariant(station));
}

}   // namespace posprinter
