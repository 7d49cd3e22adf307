// The drawer's background thread: announces drawer and power changes as status update events,
// keeps DrawerOpened, gives the port back when another service object asks for it and takes it
// again when it is free, and answers recovery requests with a status request.
#pragma once

#include "outside/IoCoreB/include/SoBase.h"

#include <atomic>
#include <mutex>

namespace drawer {

class CSoDrawerCtl;

class CStatusMonitor {
public:
    CStatusMonitor();
    virtual ~CStatusMonitor();
    CStatusMonitor(const CStatusMonitor&) = delete;
    CStatusMonitor& operator=(const CStatusMonitor&) = delete;

    virtual LONG ReportOffline();

    int Init(CSoDrawerCtl* owner, CCommonProperty* property);
    LONG EnableByMonitor();
    LONG RunCycle();
    void Disable();
    void Refresh();
    LONG UpdatePowerAtEnable();
    LONG PowerStateFromEvents();
    LONG CycleResult() const { return m_cycleResult; }

private:
    // Which power update runs: the thread's, or the one at enable.
    enum class PowerUpdate { Monitor, AtEnable };
    // The watched handles, by position.
    enum : int { WatchRequest, WatchDrawer, WatchPortA, WatchPortB, WatchPowerA, WatchPowerB, WatchCount };
    enum : int { PowerOn, PowerOffline, PowerOff, PowerOffOffline, PowerCount };
    enum : int { PortConnect, PortNotUsed, RecoveryNeeded, ReleaseRequest, PortCount };

    DWORD Run();
    LONG ServicePort();
    void SelectWatchedEvents();
    LONG UpdatePower(PowerUpdate kind);
    LONG UpdateDrawer();
    LONG Handshake();
    void CloseShared();
    bool CycleRequested() const;

    std::atomic<LONG> m_cycleResult{0};
    CCommonProperty* m_property = nullptr;
    CSoDrawerCtl* m_owner = nullptr;
    HANDLE m_stop = nullptr;
    HANDLE m_run = nullptr;
    HANDLE m_request = nullptr;
    HANDLE m_spare = nullptr;
    // Wakes the thread to wait on newly selected handles.
    HANDLE m_wake = nullptr;
    HANDLE m_thread = nullptr;
    HANDLE m_threadEnded = nullptr;
    HANDLE m_openLevel = nullptr;
    HANDLE m_closedLevel = nullptr;
    HANDLE m_power[PowerCount] = {};
    HANDLE m_port[PortCount] = {};
    std::atomic<HANDLE> m_watched[WatchCount] = {};
    std::atomic<LONG> m_lastExtended{0};
    // Held by the thread through each piece of work, so that Disable finds it between two.
    std::mutex m_work;
};

}   // namespace drawer
