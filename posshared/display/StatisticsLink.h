// The legacy base's statistics object as PreparationParts calls its Statistics: the extended codes
// of InitStatistics and ExitStatistics are not looked at.
#pragma once

#include "posshared/statistics/CBaseStatistics.h"

namespace posshared::display {

struct StatisticsLink {
    posshared::CBaseStatistics* statistics = nullptr;
    LONG InitStatistics()
    {
        LONG ext = 0;
        return statistics->InitStatistics(ext);
    }
    LONG ExitStatistics()
    {
        LONG ext = 0;
        return statistics->ExitStatistics(ext);
    }
};

}   // namespace posshared::display
