// The device-preparation loop of the cores: one thread that, for each started entry, waits (on the
// platform clock) until the printer can be prepared and runs its initialisation, signals the entry's
// done event, recovers the entry after the printer went away and came back, and releases it at its
// stop. Entries are independent: stopping one leaves the others running.
#pragma once

#include "platform/base/Types.h"

#include <functional>
#include <memory>

namespace iocore {

class PreparationLoop {
public:
    static constexpr LONG kEvery = -1;

    struct Hooks {
        std::function<bool()> ready;           // the printer can be prepared now
        std::function<bool()> needsRecovery;   // optional: came back from power off
        std::function<void()> initialize;      // once, when first ready
        std::function<bool()> errorRecovered;  // optional, polled while there: recover now
        std::function<void()> recover;         // after the printer went away and came back
        std::function<void()> release;         // at the entry's stop, when it was initialised
        HANDLE done = nullptr;                 // signalled after initialize, and at the stop
    };

    explicit PreparationLoop(const char* threadName);
    // Stops every entry and ends the thread.
    ~PreparationLoop();
    PreparationLoop(const PreparationLoop&) = delete;
    PreparationLoop& operator=(const PreparationLoop&) = delete;

    // false when the id runs already.
    bool start(LONG id, Hooks hooks);
    // Stops id (kEvery: all), releasing what was initialised; not while hooks of the loop run.
    // false when nothing stopped.
    bool stop(LONG id);
    void suspend(LONG id);
    void resume(LONG id);
    bool running(LONG id) const;
    void setPollInterval(DWORD ms);

private:
    struct Impl;
    std::shared_ptr<Impl> m_d;
};

// Whether the printer can be prepared now: state items 4 (off), 7 (offline) and 8 (off and offline)
// clear. Without a state object it can.
template <typename State> bool printerReady(State* state)
{
    if (!state) return true;
    return state->IsState(4, 0) != 1 && state->IsState(7, 0) != 1 && state->IsState(8, 0) != 1;
}

}   // namespace iocore
