// The receiver of the port's callbacks: send results queued for the port control's waits, and the
// shared drawer, power, recovery and status events of the printer's port.
#pragma once

#include "outside/IoCoreB/include/PtrCommonState.h"
#include "outside/IoCoreB/include/PtrInputData.h"
#include "outside/IoCoreB/include/SoPort.h"

#include <array>
#include <deque>
#include <string>

namespace drawer {

struct CEventData {
    LONG result = 0;
    LONG outputId = 0;
    LONG extended = 0;
};

// The thirteen named events, in order; the first four are the power events by power index.
enum class NamedEvent : int {
    On,
    Offline,
    Off,
    OffOffline,
    DrawerALow,
    DrawerAHigh,
    DrawerBLow,
    DrawerBHigh,
    DrawerOpenALow,
    DrawerOpenAHigh,
    DrawerOpenBLow,
    DrawerOpenBHigh,
    RealtimeResponse,
    Count
};
const char* namedEventText(NamedEvent e);

class CCallbackHandler : public CPortEvents {
public:
    static constexpr size_t kMaxResults = 16;

    CCallbackHandler() = default;
    ~CCallbackHandler() override;
    CCallbackHandler(const CCallbackHandler&) = delete;
    CCallbackHandler& operator=(const CCallbackHandler&) = delete;

    // 1, or 0 when any of the system objects could not be made.
    int Init(const std::string& prefix, CPtrCommonState* state);
    // 1 found (result and extended copied), 0 time-out (result 100, extended -1).
    int WaitSendResult(LONG outputId, DWORD timeoutMs, LONG& result, LONG& extended);

    void DataEvent(const BYTE* data, LONG length) override;
    void PowerEvent(LONG state) override;
    void SendEvent(LONG result, LONG value1, LONG outputId, LONG extended) override;

    // What IoCoreB's state takes for a power index (0 on, 1 offline, 2 off, 3 off and offline).
    static LONG PowerCondition(LONG powerIndex);
    size_t QueuedResults();

private:
    void closeAll();
    HANDLE event(NamedEvent e) const { return m_named[static_cast<size_t>(e)]; }
    void automaticStatus(const CoreBytes& bytes);

    std::deque<CEventData> m_results;
    CPtrInputData m_classifier;
    CPtrCommonState* m_state = nullptr;
    HANDLE m_newResult = nullptr;
    HANDLE m_listMutex = nullptr;
    HANDLE m_recoveryNeeded = nullptr;
    HANDLE m_asbReceived = nullptr;
    std::array<HANDLE, static_cast<size_t>(NamedEvent::Count)> m_named{};
};

}   // namespace drawer
