/*
 * Adapts the shared setting, port, transaction, text and information parts to this family. The
 * port part and the transactions each create the same setting class, so both send their settings
 * under one table of differences.
 */
#include "posprinterlegacy/models/impact/n859/CPtrN859Setting.h"

#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/output/PtrCommandIds.h"
#include "printerkit/station/StationIds.h"

namespace posprinterlegacy {

namespace {
constexpr SettingDifferences n859Differences()
{
    SettingDifferences d;
    d.ids.printStation = printerkit::kNoCommand;   // it leads every set instead
    d.ids.colour = printerkit::kNoCommand;
    d.ids.lineStart = cmd::PrintFeed;
    d.leadingCommand = cmd::SelectPrintStation;
    return d;
}
}   // namespace

const SettingDifferences CPtrN859Setting::kDifferences = n859Differences();

printerkit::CPtrBaseSetting* CPtrN859IO::CreateSetting() { return new CPtrN859Setting(m_propertyHolder, m_rcmdHolder); }

printerkit::CPtrBaseSetting* CPtrN859Transaction::CreateSetting()
{
    return new CPtrN859Setting(PropertyHolder(), RcmdHolder());
}

void CPtrN859Text::CountFedDots(LONG station, LONG dots)
{
    const LONG dotsPerLine = P(printerkit::stid::FontCellHeight, station);
    // Rounds up as the feed command does: with 12 dots a line, 25 dots count as 3 lines. Zero or
    // negative dots add nothing.
    if (dotsPerLine > 0 && dots > 0) m_stats.LineFeeds += (dots + dotsPerLine - 1) / dotsPerLine;
}

LONG CPtrN859Info::ReadPrinterInfo(LONG* ext)
{
    *ext = 0;
    LONG rc = QueryPrinterIds(ext);
    if (rc == plat::opos::OPOS_SUCCESS) rc = QueryPrinterTexts(ext);
    // Set only after both queries succeed, so a failed text query does not mark the information as
    // read.
    if (rc == plat::opos::OPOS_SUCCESS) m_infoRead = 1;
    return rc;
}

}   // namespace posprinterlegacy
