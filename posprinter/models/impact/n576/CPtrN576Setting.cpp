#include "posprinter/models/impact/n576/CPtrN576Setting.h"

namespace posprinter {

namespace {
constexpr LONG kPrintMode = 10001;
}

CStringEx CPtrN576Setting::MakeAllSettings(LONG station, LONG rotation, LONG forceLineStart)
{
    CStringEx out = CPtrSetting::MakeAllSettings(station, rotation, forceLineStart);
    out.Append(Command(kPrintMode, station, 0));
    return out;
}

}   // namespace posprinter
