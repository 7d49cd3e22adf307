// The line display's statistics over the legacy services' engine: the engine's two statistics
// and the display's own "OnlineTransitionCount" (0x20002). The display sets up no statistics
// port, so a value its attributes mark as kept by the device falls back to the stored one.
#pragma once

#include "posshared/statistics/CCommonStatistics.h"

#include <string>

namespace linedisplay {

class CDispStatistics : public posshared::CCommonStatistics {
public:
    static constexpr LONG kOnlineTransitionCount = 0x20002;
    static constexpr LONG kCommunicationErrorCount = 0x20001;

    // deviceKeyPath: "LineDisplay\<logical name>".
    explicit CDispStatistics(const std::string& deviceKeyPath);
    ~CDispStatistics() override;

    LONG IDToStatistics(LONG id, std::string& name, LONG& ext) override;
    LONG GetRegValueName(LONG id, std::string& name) override;
    void InitEvent() override;
    LONG StatisticsToID(const std::string& name, LONG& id, LONG& ext) override;
};

}   // namespace linedisplay
