// The MICR service's statistics: every call forwarded to the printer's shared statistics engine
// as the MICR device kind (2), whose retrieval names "MICR" as "DeviceCategory". Without an engine
// (the device key cannot be opened) the operations give 111, the setters do nothing,
// GetAttribute gives -1 and GetClaimedDevice 0. An ExitStatistics without a started
// InitStatistics leaves the engine alone, so another device of the printer keeps its run.
#pragma once

#include "posshared/statistics/CPtrStatistics.h"
#include "posshared/statistics/CQVStatistics.h"

#include <string>

namespace micr {

class CMicrStatistics : public posshared::CPtrStatistics {
public:
    static constexpr LONG kHoursPoweredCount = 0x20000;
    static constexpr LONG kCommunicationErrorCount = 0x20001;
    static constexpr LONG kGoodReadCount = 0x20017;
    static constexpr LONG kFailedReadCount = 0x20018;
    static constexpr LONG kFailedDataParseCount = 0x20019;

    // deviceName: "MICR\<logical name>".
    explicit CMicrStatistics(const std::string& deviceName)
        : CPtrStatistics(deviceName, posshared::CQVStatistics::kKindMicr)
    {}
};

}   // namespace micr
