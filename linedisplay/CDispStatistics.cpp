/*
 * Adds the online transition count to the statistics of the shared base class. The lookups between
 * id, name and registry value name answer for this one statistic themselves and hand everything
 * else to the base, so a further statistic needs a branch in all three. The set-up of the events
 * runs the base's part first and then adds one statistic more.
 */
#include "linedisplay/CDispStatistics.h"

#include "platform/opos/OposConstants.h"

namespace linedisplay {

namespace {
constexpr const char kOnlineTransitionName[] = "OnlineTransitionCount";
}

CDispStatistics::CDispStatistics(const std::string& deviceKeyPath) : CCommonStatistics(deviceKeyPath) {}

CDispStatistics::~CDispStatistics() = default;

LONG CDispStatistics::IDToStatistics(LONG id, std::string& name, LONG& ext)
{
    if (id != kOnlineTransitionCount) return CCommonStatistics::IDToStatistics(id, name, ext);
    ext = 0;
    name = kOnlineTransitionName;
    return plat::opos::OPOS_SUCCESS;
}

LONG CDispStatistics::GetRegValueName(LONG id, std::string& name)
{
    if (id != kOnlineTransitionCount) return CCommonStatistics::GetRegValueName(id, name);
    // The registry name is the statistic's name behind "Stats", here "StatsOnlineTransitionCount".
    name = std::string("Stats") + kOnlineTransitionName;
    return plat::opos::OPOS_SUCCESS;
}

void CDispStatistics::InitEvent()
{
    CCommonStatistics::InitEvent();
    AddStatistic();
}

LONG CDispStatistics::StatisticsToID(const std::string& name, LONG& id, LONG& ext)
{
    if (name != kOnlineTransitionName) return CCommonStatistics::StatisticsToID(name, id, ext);
    ext = 0;
    id = kOnlineTransitionCount;
    return plat::opos::OPOS_SUCCESS;
}

}   // namespace linedisplay
