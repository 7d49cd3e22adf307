#include "posprinterlegacy/models/n859/CPtrN859Setting.h"

#include "posprinterlegacy/output/CPtrCommonRcmd.h"

namespace posprinterlegacy {

namespace {
constexpr SettingDifferences n859Differences()
{
    SettingDifferences d;
    d.ids.printStation = printerkit::kNoCommand;   // it leads every set instead
    d.ids.colour = printerkit::kNoCommand;
    d.ids.lineStart = CPtrCommonRcmd::CmdFeedLines;
    d.pageLayout = false;
    d.leadingCommand = CPtrCommonRcmd::CmdSelectStation;
    return d;
}
}   // namespace

const SettingDifferences CPtrN859Setting::kDifferences = n859Differences();

printerkit::CPtrBaseSetting* CPtrN859IO::CreateSetting() { return new CPtrN859Setting(m_propertyHolder, m_rcmdHolder); }

printerkit::CPtrBaseSetting* CPtrN859Transaction::CreateSetting()
{
    return new CPtrN859Setting(PropertyHolder(), RcmdHolder());
}

}   // namespace posprinterlegacy
