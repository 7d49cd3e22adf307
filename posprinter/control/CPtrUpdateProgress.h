// The progress object the control hands to the firmware library: the library reports per mille,
// the control queues a status update 2100 + n for each new step of ten (n 10 to 90) while the
// device is enabled; the start (0) and the end (100) are never reported from here. The library
// reaches it through the core's progress base (posprinter/devcore/CoreA.cpp).
#pragma once

#include "posprinter/KitNames.h"

#include <functional>

namespace posprinter {

class CPtrUpdateProgress {
public:
    // queue: a status update to the application; enabled: whether the device is enabled.
    CPtrUpdateProgress(std::function<void(LONG status)> queue, std::function<bool()> enabled)
        : m_queue(std::move(queue)), m_enabled(std::move(enabled))
    {}
    void SetProgress(LONG perMille);
    LONG LastStep() const { return m_last; }

private:
    std::function<void(LONG)> m_queue;
    std::function<bool()> m_enabled;
    LONG m_last = 0;
};

}   // namespace posprinter
