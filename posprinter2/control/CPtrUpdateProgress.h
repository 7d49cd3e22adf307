// The progress object the control hands to the firmware library: the library reports per mille, the
// control is told a status update 2100 + n for each new step of ten (n 10 to 90); the start (0) and
// the end (100) are never reported from here. The library reaches it through device core B's
// progress base (posprinter2/devcore/CoreB.cpp), which it takes as it takes device core A's.
#pragma once

#include "platform/base/Types.h"

#include <functional>

namespace posprinter2 {

class CPtrUpdateProgress {
public:
    // queue: the status update to the application (which drops it while the device is disabled).
    explicit CPtrUpdateProgress(std::function<void(LONG status)> queue) : m_queue(std::move(queue)) {}
    void SetProgress(LONG perMille);

private:
    std::function<void(LONG)> m_queue;
    LONG m_last = 0;
};

}   // namespace posprinter2
