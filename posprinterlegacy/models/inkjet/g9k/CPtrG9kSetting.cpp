/*
 * Supplies the inkjet models' differences to the common setting sequences: the page layout command
 * with its arguments and, on the OCR-B models, the typeface state. Build marks whether a set of
 * changes is running, and MakeFontCommand relies on that mark.
 */
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kSetting.h"

#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kProperty.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kRcmd.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kTables.h"
#include "printerkit/station/StationIds.h"

namespace posprinterlegacy {

using namespace plat::opos;

namespace stid = printerkit::stid;

// Width 2 gives 1; width 1 falls to the default and gives 3.
LONG CPtrG9kSetting::WidthCode()
{
    switch (Property(CPtrG9kProperty::PageModeWidth, -1)) {
    case 2: return 1;
    case 3: return 2;
    default: return 3;
    }
}

printerkit::CPtrSetting::Variant CPtrG9kSetting::FamilyVariant(LONG station)
{
    Variant v = CPtrFamilySetting::FamilyVariant(station);
    v.modeCommand = CPtrG9kRcmd::CmdPageLayout;
    // The order must match the row of CmdPageLayout: width code, line width, page length, offset.
    v.modeArgs[0] = WidthCode();
    v.modeArgs[1] = Property(PIDXPtr_RecLineWidth, station);
    v.modeArgs[2] = Property(stid::PageMax, station);
    v.modeArgs[3] = 0;
    return v;
}

// ---- QV-G9666, QV-G9888

printerkit::CPtrSetting::Variant CPtrG9666Setting::FamilyVariant(LONG station)
{
    Variant v = CPtrG9kSetting::FamilyVariant(station);
    v.fixedFontValue = g9kid::OcrbActive;
    return v;
}

CStringEx CPtrG9666Setting::Build(LONG station, bool full, const std::function<CStringEx(const Variant&)>& build)
{
    m_changes = !full;
    CStringEx out = CPtrG9kSetting::Build(station, full, build);
    m_changes = false;
    return out;
}

CStringEx CPtrG9666Setting::MakeFontCommand(LONG rotation, LONG station, LONG font)
{
    CStringEx out = CPtrG9kSetting::MakeFontCommand(rotation, station, font);
    // Only a set of changes updates the active typeface, and only after the font command has been
    // built.
    if (m_changes && *m_holder)
        (*m_holder)->SetPropertyNumber(g9kid::OcrbActive, Property(g9kid::OcrbWanted, station), station, 1);
    return out;
}

}   // namespace posprinterlegacy
