#include "drawer/StatusMonitor.h"

#include "drawer/CSoDrawerCtl.h"
#include "drawer/DrawerTiming.h"
#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/base/Thread.h"
#include "platform/opos/OposConstants.h"

namespace drawer {

using namespace plat::opos;

namespace {

constexpr LONG kPowerUnknown = 2000, kPowerOnline = 2001, kPowerOffState = 2002, kPowerOfflineState = 2003,
               kPowerOffOfflineState = 2004;
constexpr LONG kReportingStandard = 1, kReportingAdvanced = 2;
constexpr const char* kPowerNames[] = {"On", "Offline", "Off", "Off/Offline"};

bool signalled(HANDLE h) { return h && WaitForSingleObject(h, 0) == WAIT_OBJECT_0; }

HANDLE sharedEvent(const std::string& name, bool initial)
{
    return CreateEventW(nullptr, TRUE, initial ? TRUE : FALSE, plat::toUtf16(name).c_str());
}

}   // namespace

CStatusMonitor::CStatusMonitor()
{
    m_threadEnded = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_request = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_spare = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (m_request && m_spare && m_wake) {
        m_stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        m_run = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    for (auto& w : m_watched) w = m_request;
    if (m_stop && m_run && m_threadEnded) {
        SetEvent(m_threadEnded);
        m_thread = plat::startThread([this] { return Run(); });
    }
}

CStatusMonitor::~CStatusMonitor()
{
    if (m_thread) {
        SetEvent(m_stop);
        SetEvent(m_request);
        WaitForSingleObject(m_threadEnded, INFINITE);
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
    }
    CloseShared();
    for (HANDLE h : {m_stop, m_run, m_request, m_spare, m_wake, m_threadEnded})
        if (h) CloseHandle(h);
}

void CStatusMonitor::CloseShared()
{
    for (HANDLE* h : {&m_openLevel, &m_closedLevel}) {
        if (*h) CloseHandle(*h);
        *h = nullptr;
    }
    for (HANDLE& h : m_power) {
        if (h) CloseHandle(h);
        h = nullptr;
    }
    for (HANDLE& h : m_port) {
        if (h) CloseHandle(h);
        h = nullptr;
    }
    for (auto& w : m_watched) w = m_request;
}

int CStatusMonitor::Init(CSoDrawerCtl* owner, CCommonProperty* property)
{
    if (!m_thread || !owner || !property) return 0;
    m_owner = owner;
    m_property = property;
    CloseShared();
    const CDrawerSettingValues& s = owner->m_settings;
    const std::string& prefix = s.m_objectNamePrefix;
    for (int i = 0; i < PowerCount; ++i) m_power[i] = sharedEvent(prefix + kPowerNames[i], false);
    m_port[PortConnect] = sharedEvent(prefix + "Port Connect", false);
    m_port[ReleaseRequest] = sharedEvent(prefix + "Release Request", false);
    m_port[PortNotUsed] = sharedEvent(prefix + "Port Not Used", true);
    m_port[RecoveryNeeded] = sharedEvent(prefix + "Recovery Needed", true);
    if (owner->m_capStatus) {
        const char* high = s.m_drawerB ? "Drawer B High" : "Drawer A High";
        const char* low = s.m_drawerB ? "Drawer B Low" : "Drawer A Low";
        m_openLevel = sharedEvent(prefix + (s.m_openPhase ? high : low), false);
        m_closedLevel = sharedEvent(prefix + (s.m_openPhase ? low : high), false);
    } else {
        m_openLevel = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        m_closedLevel = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    for (HANDLE h : m_power)
        if (!h) return 0;
    for (HANDLE h : m_port)
        if (!h) return 0;
    return m_openLevel && m_closedLevel ? 1 : 0;
}

bool CStatusMonitor::CycleRequested() const { return signalled(m_request); }

DWORD CStatusMonitor::Run()
{
    ResetEvent(m_threadEnded);
    for (;;) {
        const HANDLE gate[2] = {m_stop, m_run};
        if (WaitForMultipleObjects(2, gate, FALSE, INFINITE) == WAIT_OBJECT_0) break;
        std::unique_lock work(m_work);
        if (!signalled(m_run)) continue;
        if (CycleRequested()) {
            m_watched[WatchRequest] = m_request;
            LONG ok = ServicePort();
            if (ok) ok = UpdatePower(PowerUpdate::Monitor);
            if (ok) ok = UpdateDrawer();
            m_cycleResult = ok;
            if (ok)
                ResetEvent(m_request);
            else
                ResetEvent(m_run);
            continue;
        }
        HANDLE watched[WatchCount + 1];
        for (int i = 0; i < WatchCount; ++i) watched[i] = m_watched[i];
        watched[WatchCount] = m_wake;
        work.unlock();
        const DWORD w = WaitForMultipleObjects(WatchCount + 1, watched, FALSE, INFINITE);
        if (signalled(m_stop)) break;
        work.lock();
        if (!signalled(m_run)) continue;
        switch (static_cast<int>(w - WAIT_OBJECT_0)) {
        case WatchDrawer: UpdateDrawer(); break;
        case WatchPortA:
        case WatchPortB:
            ServicePort();
            UpdatePower(PowerUpdate::Monitor);
            break;
        case WatchPowerA:
        case WatchPowerB: UpdatePower(PowerUpdate::Monitor); break;
        default: break;
        }
        work.unlock();
        Sleep(timing::kMonitorPollMs);
    }
    SetEvent(m_threadEnded);
    return 0;
}

LONG CStatusMonitor::ServicePort()
{
    CPortRelay& port = m_owner->m_port;
    auto claimed = [&] { return m_property->GetNumber(PIDX_Claimed) != 0; };
    LONG result = 1;
    if (signalled(m_port[ReleaseRequest]) && !claimed()) {
        port.ReleasePort();
        // A requester that went away without ending its request must not keep the thread here.
        const std::uint64_t deadline = plat::clock().nowMs() + timing::kReleaseRequestMs;
        while (signalled(m_port[ReleaseRequest]) && !claimed() && !signalled(m_stop) &&
               plat::clock().nowMs() < deadline)
            Sleep(timing::kReleasePollMs);
        Sleep(timing::kReleasePollMs);
    }
    bool yielded = false;
    if (signalled(m_port[PortNotUsed]) && !signalled(m_port[ReleaseRequest])) {
        LONG ext = 0;
        PortClaim c = port.ClaimPort(ext, ClaimWait::No, timing::kPortReleaseMs, ClaimPrepare::Yes);
        m_lastExtended = ext;
        result = c == PortClaim::Failed ? 0 : 1;
        yielded = c == PortClaim::Yielded;
    }
    // A port given over to another object is not asked for a status.
    if (signalled(m_port[RecoveryNeeded]) && !yielded && port.PortHeld()) {
        const HANDLE power[2] = {m_watched[WatchPowerA], m_watched[WatchPowerB]};
        if (!CycleRequested() &&
            WaitForMultipleObjects(2, power, FALSE, timing::kPowerSettleMs) != WAIT_TIMEOUT)
            UpdatePower(PowerUpdate::Monitor);
        LONG ext = 0;
        if (port.RequestStatus(ext) == 1) {
            ResetEvent(m_port[RecoveryNeeded]);
        } else {
            m_lastExtended = ext;
            result = 0;
        }
    }
    if (signalled(m_port[PortConnect]) && port.PortHeld()) ResetEvent(m_port[PortConnect]);
    SelectWatchedEvents();
    return result;
}

void CStatusMonitor::SelectWatchedEvents()
{
    if (!m_property) return;
    if (m_property->GetNumber(PIDX_Claimed)) {
        m_watched[WatchPortA] = m_port[RecoveryNeeded];
        m_watched[WatchPortB] = m_spare;
    } else if (m_owner->m_port.PortHeld()) {
        m_watched[WatchPortA] = m_port[ReleaseRequest];
        m_watched[WatchPortB] = m_port[RecoveryNeeded];
    } else {
        m_watched[WatchPortA] = m_port[PortNotUsed];
        m_watched[WatchPortB] = m_port[PortConnect];
    }
}

void CStatusMonitor::Refresh()
{
    SelectWatchedEvents();
    // The thread waits on the handles it watched before.
    SetEvent(m_wake);
}

LONG CStatusMonitor::UpdatePower(PowerUpdate kind)
{
    if (m_property->GetNumber(PIDX_PowerNotify) == 0) {
        m_watched[WatchPowerA] = m_power[PowerOffOffline];
        m_watched[WatchPowerB] = m_power[PowerOff];
        m_property->SetNumber(PIDX_PowerState, kPowerUnknown);
        return 1;
    }
    const bool requested = CycleRequested();
    if (kind == PowerUpdate::AtEnable || requested) {
        LONG index = -1;
        if (m_owner->m_port.Port().GetProperty(CSoPort::PropPowerState, &index) == 0 && index >= 0 &&
            index < PowerCount) {
            for (HANDLE h : m_power) ResetEvent(h);
            SetEvent(m_power[index]);
        }
    }
    LONG s;
    bool announce = true;
    if (signalled(m_power[PowerOn])) {
        s = kPowerOnline;
    } else if (signalled(m_power[PowerOffline])) {
        s = kPowerOfflineState;
        if (kind == PowerUpdate::Monitor) announce = ReportOffline() != 0;
    } else if (signalled(m_power[PowerOff])) {
        s = kPowerOffState;
        if (kind == PowerUpdate::AtEnable) announce = ReportOffline() != 0;
    } else if (signalled(m_power[PowerOffOffline])) {
        s = kPowerOffOfflineState;
    } else {
        m_property->SetNumber(PIDX_PowerState, kPowerUnknown);
        return 0;
    }
    const LONG reporting = m_property->GetNumber(PIDX_CapPowerReporting);
    if (reporting == kReportingStandard && (s == kPowerOffState || s == kPowerOfflineState))
        s = kPowerOffOfflineState;
    if (reporting == kReportingStandard) {
        m_watched[WatchPowerA] = s == kPowerOnline ? m_power[PowerOffOffline] : m_power[PowerOn];
        m_watched[WatchPowerB] = m_power[PowerOff];
    } else if (reporting == kReportingAdvanced) {
        if (s == kPowerOnline) {
            m_watched[WatchPowerA] = m_power[PowerOffline];
            m_watched[WatchPowerB] = m_power[PowerOff];
        } else {
            m_watched[WatchPowerA] = m_power[PowerOn];
            m_watched[WatchPowerB] = s == kPowerOffState ? m_power[PowerOffline] : m_power[PowerOff];
        }
    }
    if (!announce) return 1;
    const LONG current = m_property->GetNumber(PIDX_PowerState);
    if (current == s && (kind == PowerUpdate::AtEnable || !requested)) return 1;
    m_owner->QueueEvent(COposEvent::StatusUpdate, s, 0, 0, u"");
    m_property->SetNumber(PIDX_PowerState, s);
    return 1;
}

LONG CStatusMonitor::UpdatePowerAtEnable() { return UpdatePower(PowerUpdate::AtEnable); }

LONG CStatusMonitor::ReportOffline()
{
    CPtrCommonState* state = m_owner->m_state;
    if (!state) return 1;
    if (state->IsOfflineExecution() && state->IsInitialized() && !state->IsRecovering()) {
        LONG ext = 0;
        return state->CheckError(&ext) != OPOS_SUCCESS ? 1 : 0;
    }
    return 1;
}

LONG CStatusMonitor::UpdateDrawer()
{
    if (!m_owner->m_capStatus) {
        m_watched[WatchDrawer] = m_openLevel;
        m_owner->m_drawerOpened = 0;
        return 1;
    }
    LONG open;
    if (signalled(m_openLevel))
        open = 1;
    else if (signalled(m_closedLevel))
        open = 0;
    else
        return 0;
    if (open == m_owner->m_drawerOpened && !CycleRequested()) return 1;
    m_watched[WatchDrawer] = open ? m_closedLevel : m_openLevel;
    m_owner->m_drawerOpened = open;
    m_owner->QueueEvent(COposEvent::StatusUpdate, open, 0, 0, u"");
    return 1;
}

LONG CStatusMonitor::PowerStateFromEvents()
{
    if (signalled(m_power[PowerOn])) return kPowerOnline;
    if (signalled(m_power[PowerOffline])) return kPowerOfflineState;
    if (signalled(m_power[PowerOff])) return kPowerOffState;
    if (signalled(m_power[PowerOffOffline])) return kPowerOffOfflineState;
    return kPowerUnknown;
}

LONG CStatusMonitor::Handshake()
{
    m_cycleResult = 0;
    SetEvent(m_request);
    SetEvent(m_run);
    const std::uint64_t deadline = plat::clock().nowMs() + timing::kMonitorCycleMs;
    while (signalled(m_request) && signalled(m_run) && plat::clock().nowMs() < deadline)
        Sleep(timing::kMonitorPollMs);
    return m_cycleResult;
}

LONG CStatusMonitor::EnableByMonitor()
{
    m_property->SetNumber(PIDX_DeviceEnabled, 1);
    if (Handshake()) {
        m_owner->StoreResult(OPOS_SUCCESS, 0);
    } else {
        m_owner->m_port.ReleasePort();
        m_property->SetNumber(PIDX_DeviceEnabled, 0);
        m_owner->StoreResult(OPOS_E_ILLEGAL, m_lastExtended);
    }
    return m_cycleResult;
}

LONG CStatusMonitor::RunCycle()
{
    LONG r = Handshake();
    m_owner->StoreResult(OPOS_SUCCESS, 0);
    return r;
}

void CStatusMonitor::Disable()
{
    ResetEvent(m_run);
    SetEvent(m_request);
    // The thread's work in progress ends before the state is put back.
    {
        std::lock_guard work(m_work);
    }
    m_cycleResult = 0;
    m_owner->m_port.ReleasePort();
    if (m_owner->m_state) m_owner->m_state->Release();
    if (m_port[RecoveryNeeded]) SetEvent(m_port[RecoveryNeeded]);
    m_owner->StoreResult(OPOS_SUCCESS, 0);
    m_property->SetNumber(PIDX_DeviceEnabled, 0);
    m_property->SetNumber(PIDX_PowerState, kPowerUnknown);
}

}   // namespace drawer
