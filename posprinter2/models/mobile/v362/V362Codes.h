// The label family V362's own extended result code: the printer's stop condition (bit 0 of the
// fourth automatic-status byte), which the state's checks, the port part's waits and the real-time
// status report.
#pragma once

#include "platform/base/Types.h"

namespace posprinter2::v362 {

constexpr LONG ExtStopCondition = 100008;

}   // namespace posprinter2::v362
