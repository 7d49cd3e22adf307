// The printer state of core B. Item meanings: README.md.
#include "outside/IoCoreB/include/PtrCommonState.h"

#include "outside/IoCoreCommon/AutoStatus.h"
#include "outside/IoCoreCommon/StateHooks.h"
#include "outside/IoCoreCommon/StatusLog.h"
#include "outside/IoCoreCommon/StatusUpdates.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/opos/OposConstants.h"

#include <atomic>
#include <mutex>
#include <optional>

namespace iocoreb {

using namespace plat::opos;

CPtrBaseProperty::~CPtrBaseProperty() = default;
CPtrStateOwner::~CPtrStateOwner() = default;

namespace {

// Property ids the printer variant reads (the printer service's store; the status updates'
// own: outside/IoCoreCommon/StatusUpdates.h).
constexpr LONG kCapCoverSensor = 8504;
constexpr LONG kStationFlags = 0x10002;   // bit 0x1: the printer sends an automatic status
constexpr LONG kCapAsbStatus = 0x1;       // CapASB bit 0 of a drawer or display

constexpr BYTE kDle = 0x10;

// The printer service's store as the shared status-update decisions read it.
class StoreView final : public iocore::StatusStore {
public:
    explicit StoreView(CPtrBaseProperty& property) : m_property(property) {}
    LONG Number(LONG id, LONG station) override { return m_property.GetPropertyNumber(id, station, 1); }
    void SetPowerState(LONG state) override { m_property.SetPropertyNumber(PIDX_PowerState, state, -1, 1); }

private:
    CPtrBaseProperty& m_property;
};

// The state's own QueueEvent, which a family may replace.
class QueueSink final : public iocore::StatusSink {
public:
    explicit QueueSink(CPtrCommonState& state) : m_state(state) {}
    void Fire(LONG status) override { m_state.QueueEvent(COposEvent::StatusUpdate, status); }

private:
    CPtrCommonState& m_state;
};

}   // namespace

struct CPtrCommonState::Impl {
    CPtrBaseProperty** holder = nullptr;
    COposEvent* events = nullptr;
    CPtrStateOwner* control = nullptr;
    LONG capAsb = 0;
    bool printer = false;

    mutable std::recursive_mutex mutex;
    plat::UniqueHandle active{plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)};
    bool ready = false;
    std::atomic<bool> badDevice{false}, initialized{false}, recovering{false}, waitingRecovery{false},
        offlineExec{false};
    LONG logKinds = 0, logMax = 0;
    std::string logPath;
    std::unique_ptr<CPtrRollCommonState> roll;

    CPtrBaseProperty* property() const { return holder ? *holder : nullptr; }
    LONG number(LONG id) const
    {
        CPtrBaseProperty* p = property();
        return p ? p->GetPropertyNumber(id, -1, 1) : 0;
    }
    bool statusExpected() const
    {
        return printer ? (number(kStationFlags) & 0x1) != 0 : (capAsb & kCapAsbStatus) != 0;
    }
    bool coverSensor() const { return !printer || !property() || number(kCapCoverSensor) != 0; }
};

void CPtrStateOwner::CountStatistics(LONG, LONG) {}
void CPtrStateOwner::SaveStatistics() {}

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

bool powerOff(LONG power) { return power == CPtrCommonState::PowerOff || power == CPtrCommonState::PowerOffOffline; }

}   // namespace

CPtrCommonState::CPtrCommonState(CPtrBaseProperty** propertyHolder, COposEvent* events,
                                 CPtrStateOwner* control)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->holder = propertyHolder;
    m_impl->events = events;
    m_impl->control = control;
    m_impl->printer = true;
}

CPtrCommonState::CPtrCommonState(LONG capAsb) : m_impl(std::make_unique<Impl>()) { m_impl->capAsb = capAsb; }

CPtrCommonState::~CPtrCommonState() = default;

// ---- helpers

std::recursive_mutex& CPtrCommonState::StateLock() const { return m_impl->mutex; }
CPtrBaseProperty* CPtrCommonState::Property() const { return m_impl->printer ? m_impl->property() : nullptr; }

LONG CPtrCommonState::PropertyNumber(LONG id, LONG station) const
{
    CPtrBaseProperty* p = Property();
    return p ? p->GetPropertyNumber(id, station, 1) : 0;
}

CPtrStateOwner* CPtrCommonState::Owner() const { return m_impl->control; }
COposEvent* CPtrCommonState::Events() const { return m_impl->events; }
LONG CPtrCommonState::LogLimit() const { return m_impl->logMax; }

void CPtrCommonState::WriteLog(LONG kind, const char* text)
{
    if (m_impl->logKinds & kind) iocore::appendStatusLog(m_impl->logPath, m_impl->logMax, text);
}

void CPtrCommonState::SignalStatusReceived()
{
    m_status.haveStatus = true;
    SetEvent(m_impl->active.get());
}

// ---- records

void CPtrCommonState::InitInstance()
{
    Lock g(m_impl->mutex);
    m_impl->ready = true;
}

void CPtrCommonState::Release()
{
    Lock g(m_impl->mutex);
    // What the printer reported is forgotten; the object goes on taking its statuses (a claim
    // after a release sees the printer again).
    m_status = iocore::releasedRecord(m_status);
    ResetEvent(m_impl->active.get());
}

void CPtrCommonState::SetState(LONG kind, LONG value)
{
    Lock g(m_impl->mutex);
    if (kind == KindPower) SetPower(value);
}

void CPtrCommonState::SetState(LONG kind, const CoreBytes& r)
{
    Lock g(m_impl->mutex);
    if (!m_impl->ready) return;
    switch (kind) {
    case KindAsb:
        SetAsb(r);
        if (m_impl->roll) m_impl->roll->SetAsb(r);
        break;
    case KindInk:
        if (r.size() >= 3) {
            m_status.ink[0] = static_cast<BYTE>(r[1]);
            m_status.ink[1] = static_cast<BYTE>(r[2]);
        }
        break;
    case KindExtended: SetExtAsb(r); break;
    case KindPower: SetPower(r); break;
    case KindHeader: Set37Header(r); break;
    default: break;
    }
}

void CPtrCommonState::SetAsb(const CoreBytes& r)
{
    auto a = iocore::AutoStatus::decode(r);
    if (!a) return;
    Status& s = m_status;
    if (s.haveStatus && a->cover != s.asb.cover) WriteLog(2, a->cover ? "cover open" : "cover closed");
    if (s.haveStatus && a->offline != s.asb.offline) WriteLog(2, a->offline ? "offline" : "online");
    CPtrBaseProperty* p = Property();
    const bool pending = s.reportPending;
    // Changes become status updates once a first status said what was there before.
    if (p && s.haveStatus && !pending) {
        StoreView store(*p);
        QueueSink sink(*this);
        iocore::fireStatusChanges(store, sink, s.asb, *a);
    }
    if (a->unrecoverable) s.powerOffSeen = true;
    s.asb = *a;
    SignalStatusReceived();
    if (pending) {
        s.reportPending = false;
        if (p) {
            StoreView store(*p);
            QueueSink sink(*this);
            iocore::firePresentStatus(store, sink, s.asb);
        }
    }
}

void CPtrCommonState::SetExtAsb(const CoreBytes& r)
{
    if (r.size() >= 2) m_status.ext = static_cast<BYTE>(r[1]);
}

void CPtrCommonState::SetPower(LONG condition)
{
    Status& s = m_status;
    CPtrBaseProperty* p = Property();
    std::optional<StoreView> store;
    std::optional<QueueSink> sink;
    if (p) {
        store.emplace(*p);
        sink.emplace(*this);
    }
    switch (iocore::applyPower(store ? &*store : nullptr, sink ? &*sink : nullptr, condition, s.power,
                               s.powerOffSeen)) {
    case iocore::PowerStep::Down: WriteLog(1, s.power == PowerOffline ? "offline" : "power off"); break;
    case iocore::PowerStep::Back:
        WriteLog(1, "power on");
        if (Owner()) Owner()->StartStatusThread();
        break;
    default: break;
    }
}

void CPtrCommonState::SetPower(const CoreBytes& r)
{
    // The power notice: '0' off, '1' on.
    if (r.size() >= 2 && r[1] == '0') SetPower(PowerOff);
    if (r.size() >= 2 && r[1] == '1') SetPower(PowerOnline);
}

void CPtrCommonState::Set37Header(const CoreBytes&) {}

void CPtrCommonState::QueueEvent(LONG kind, LONG value)
{
    CPtrBaseProperty* p = Property();
    if (!p || !m_impl->events) return;
    if (kind == COposEvent::StatusUpdate) {
        StoreView store(*p);
        if (!iocore::statusUpdateWanted(store, value)) return;
    }
    m_impl->events->QueueEvent(kind, value, 0, 0, u"");
}

void CPtrCommonState::FireStatusUpdateAll()
{
    Lock g(m_impl->mutex);
    CPtrBaseProperty* p = Property();
    if (!p || !m_impl->events) return;
    StoreView store(*p);
    QueueSink sink(*this);
    iocore::firePowerState(store, sink);
    if (!m_status.haveStatus) {
        m_status.reportPending = true;
        return;
    }
    iocore::firePresentStatus(store, sink, m_status.asb);
}
LONG CPtrCommonState::IsState(LONG item, LONG station)
{
    if (iocore::g_stateOverride) {
        LONG v = iocore::g_stateOverride(item, station);
        if (v != -2) return v;
    }
    Lock g(m_impl->mutex);
    const Impl& d = *m_impl;
    const Status& st = m_status;
    if (!d.ready) return -1;
    if (item >= 4 && item <= 8) {
        static constexpr LONG kCondition[] = {PowerOff, PowerOnline, PowerNormal, PowerOffline,
                                              PowerOffOffline};
        return st.power == kCondition[item - 4] ? 1 : 0;
    }
    if (!st.haveStatus) return -1;
    const iocore::AutoStatus& s = st.asb;
    BYTE ink = st.ink[station == 1 ? 1 : 0];
    switch (item) {
    case 0: return s.mechanical;
    case 1: return s.cutter;
    case 9: return s.offline || (st.ext & 0x01);
    case 10: return d.coverSensor() ? s.cover : 0;
    case 11: return s.receiptEmpty;
    case 12: return !s.receiptEmpty && s.receiptNearEnd;
    case 26: return (ink & 0x01) != 0;
    case 27: return (ink & 0x02) != 0;
    case 28: return (ink & 0x0F) == 0;
    case 29: return (ink & 0x04) != 0;
    case 30: return (ink & 0x08) != 0;
    case 40: return (st.ext & 0x20) != 0;
    default: return -1;
    }
}

LONG CPtrCommonState::CheckError(LONG* extended)
{
    LONG dummy = 0;
    LONG& ext = extended ? *extended : dummy;
    ext = 0;
    Lock g(m_impl->mutex);
    const Status& s = m_status;
    if (!s.haveStatus && m_impl->statusExpected()) {
        ext = OPOS_EX_NO_REPLY;
        return OPOS_E_ILLEGAL;
    }
    if (powerOff(s.power)) return OPOS_E_NOHARDWARE;
    if (!s.haveStatus) return OPOS_SUCCESS;
    ext = iocore::errorOf(s.asb);
    return ext ? OPOS_E_FAILURE : OPOS_SUCCESS;
}

LONG CPtrCommonState::CheckCondition(LONG kind, LONG* extended)
{
    LONG dummy = 0;
    LONG& ext = extended ? *extended : dummy;
    ext = 0;
    Lock g(m_impl->mutex);
    const Impl& d = *m_impl;
    const Status& s = m_status;
    if (d.badDevice) {
        ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    // While the printer runs offline commands, being offline is no obstacle.
    bool offlineAllowed = false;
    if (kind == 1000 || kind == 1002) {
        offlineAllowed = d.offlineExec;
        kind = kind == 1000 ? 0 : 10;
    }
    if (kind != -2 && kind != -1 && kind != 0 && kind != 10) return OPOS_E_ILLEGAL;
    if (powerOff(s.power)) return OPOS_E_NOHARDWARE;
    if (!s.haveStatus) return OPOS_SUCCESS;
    const bool cover = s.asb.cover && d.coverSensor();
    if (kind == 10) {
        if (cover) return OPOS_E_OFFLINE;
        return offlineAllowed ? CheckConditionOfflineExecution(&ext) : CheckConditionElse(&ext);
    }
    if (cover) {
        ext = OPOS_EPTR_COVER_OPEN;
        return OPOS_E_EXTENDED;
    }
    if (kind == 0 && s.asb.receiptEmpty) {
        ext = OPOS_EPTR_REC_EMPTY;
        return OPOS_E_EXTENDED;
    }
    if (offlineAllowed) return CheckConditionOfflineExecution(&ext);
    return kind == 0 ? CheckConditionSt(0, &ext) : CheckConditionElse(&ext);
}

LONG CPtrCommonState::CheckConditionSt(LONG, LONG* extended) { return CheckConditionElse(extended); }

LONG CPtrCommonState::CheckConditionElse(LONG*)
{
    const Status& s = m_status;
    return s.asb.offline || (s.ext & 0x01) || s.power == PowerOffline ? OPOS_E_OFFLINE : OPOS_SUCCESS;
}

LONG CPtrCommonState::CheckConditionOfflineExecution(LONG* extended)
{
    return m_impl->roll ? m_impl->roll->CheckConditionOfflineExecution(0, extended) : OPOS_SUCCESS;
}

void CPtrCommonState::SetRollState(std::unique_ptr<CPtrRollCommonState> roll)
{
    Lock g(m_impl->mutex);
    m_impl->roll = std::move(roll);
    if (m_impl->roll) m_impl->roll->SetLog(m_impl->logKinds, m_impl->logPath, m_impl->logMax);
}

CPtrRollCommonState* CPtrCommonState::RollState() const { return m_impl->roll.get(); }

HANDLE CPtrCommonState::GetActiveHandle() { return m_impl->active.get(); }

void CPtrCommonState::SetLogInfo(LONG kinds, const std::u16string& file, LONG maxKBytes)
{
    Lock g(m_impl->mutex);
    Impl& d = *m_impl;
    d.logKinds = 0;
    d.logPath.clear();
    if (d.roll) d.roll->SetLog(0, "", 0);
    std::string name = plat::fileName(plat::fromWindowsPath(plat::toUtf8(file)));
    if (kinds == 0 || !plat::isSafeName(name)) return;
    std::string folder = plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData), "IoCoreB/Log");
    plat::createDirectories(folder, 0750);
    auto p = plat::safeChild(folder, name);
    if (!p) return;
    d.logKinds = kinds;
    d.logMax = maxKBytes >= 0 ? maxKBytes : 1024;
    d.logPath = *p;
    if (d.roll) d.roll->SetLog(d.logKinds, d.logPath, d.logMax);
}

std::string CPtrCommonState::LogPath() const
{
    Lock g(m_impl->mutex);
    return m_impl->logPath;
}

void CPtrCommonState::EnableBadDeviceSetting() { m_impl->badDevice = true; }
void CPtrCommonState::DisableBadDeviceSetting() { m_impl->badDevice = false; }
void CPtrCommonState::EnableInitialized() { m_impl->initialized = true; }
void CPtrCommonState::DisableInitialized() { m_impl->initialized = false; }
LONG CPtrCommonState::IsInitialized() { return m_impl->initialized ? 1 : 0; }
void CPtrCommonState::EnableRecovering() { m_impl->recovering = true; }
void CPtrCommonState::DisableRecovering() { m_impl->recovering = false; }
LONG CPtrCommonState::IsRecovering() { return m_impl->recovering ? 1 : 0; }
void CPtrCommonState::EnableWaitingRecoveryStart() { m_impl->waitingRecovery = true; }
void CPtrCommonState::DisableWaitingRecoveryStart() { m_impl->waitingRecovery = false; }
LONG CPtrCommonState::IsWaitingRecoveryStart() { return m_impl->waitingRecovery ? 1 : 0; }
void CPtrCommonState::EnableOfflineExecutionSetting() { m_impl->offlineExec = true; }
void CPtrCommonState::DisableOfflineExecutionSetting() { m_impl->offlineExec = false; }
LONG CPtrCommonState::IsOfflineExecution() { return m_impl->offlineExec ? 1 : 0; }

LONG CPtrCommonState::IsOfflineExecutionCommand(const CoreBytes& command)
{
    return !command.empty() && static_cast<BYTE>(command[0]) == kDle ? 1 : 0;
}

// ---- the roll

struct CPtrRollCommonState::Impl {
    CPtrBaseProperty** holder = nullptr;
    COposEvent* events = nullptr;
    LONG station = 0;
    LONG capAsb = 0;
    std::atomic<bool> eventsOn{true}, error{false};
    LONG logKinds = 0, logMax = 0;
    std::string logPath;
    mutable std::mutex mutex;
};

CPtrRollCommonState::CPtrRollCommonState(CPtrBaseProperty** propertyHolder, COposEvent* events, LONG station)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->holder = propertyHolder;
    m_impl->events = events;
    m_impl->station = station;
}

CPtrRollCommonState::CPtrRollCommonState(LONG station, LONG capAsb) : m_impl(std::make_unique<Impl>())
{
    m_impl->station = station;
    m_impl->capAsb = capAsb;
}

CPtrRollCommonState::~CPtrRollCommonState() = default;

void CPtrRollCommonState::InitInstance()
{
    std::lock_guard g(m_impl->mutex);
    m_roll = {};
    m_roll.initialized = true;
}

std::mutex& CPtrRollCommonState::RollLock() const { return m_impl->mutex; }

CPtrBaseProperty* CPtrRollCommonState::Property() const { return m_impl->holder ? *m_impl->holder : nullptr; }

LONG CPtrRollCommonState::PropertyNumber(LONG id, LONG station) const
{
    CPtrBaseProperty* p = Property();
    return p ? p->GetPropertyNumber(id, station, 1) : 0;
}

void CPtrRollCommonState::QueueStatus(LONG status)
{
    CPtrBaseProperty* p = Property();
    if (!p || !m_impl->events) return;
    StoreView store(*p);
    if (iocore::statusUpdateWanted(store, status))
        m_impl->events->QueueEvent(COposEvent::StatusUpdate, status, 0, 0, u"");
}

void CPtrRollCommonState::WriteLog(LONG kind, const char* text)
{
    if (m_impl->logKinds & kind) iocore::appendStatusLog(m_impl->logPath, m_impl->logMax, text);
}

void CPtrRollCommonState::SetLog(LONG kinds, const std::string& path, LONG maxKBytes)
{
    std::lock_guard g(m_impl->mutex);
    m_impl->logKinds = kinds;
    m_impl->logPath = path;
    m_impl->logMax = maxKBytes;
}

void CPtrRollCommonState::SetAsb(const CoreBytes& r)
{
    auto a = iocore::AutoStatus::decode(r);
    if (!a) return;
    std::lock_guard g(m_impl->mutex);
    const LONG st = m_impl->station;
    const bool store = Property() != nullptr;
    const bool emptySensor = !store || PropertyNumber(8522, st) != 0;
    const bool nearSensor = !store || PropertyNumber(8525, st) != 0;
    Roll was = m_roll;
    m_roll.offline = a->offline;
    m_roll.cover = a->cover;
    m_roll.paperEmpty = emptySensor && a->receiptEmpty;
    m_roll.nearEnd = nearSensor && a->receiptNearEnd && !m_roll.paperEmpty;
    if (m_roll.paperEmpty != was.paperEmpty) WriteLog(2, m_roll.paperEmpty ? "paper empty [Receipt]" : "paper loaded [Receipt]");
    if (!m_impl->eventsOn) return;
    if (m_roll.paperEmpty && !was.paperEmpty) QueueStatus(24);
    else if (m_roll.nearEnd && !was.nearEnd) QueueStatus(25);
    else if (!m_roll.paperEmpty && !m_roll.nearEnd && (was.paperEmpty || was.nearEnd)) QueueStatus(26);
}

LONG CPtrRollCommonState::CheckConditionOfflineExecution(LONG station, LONG* extended)
{
    LONG dummy = 0;
    LONG& ext = extended ? *extended : dummy;
    ext = 0;
    std::lock_guard g(m_impl->mutex);
    if (!m_roll.initialized) return OPOS_E_ILLEGAL;
    if (!m_impl->error) return OPOS_SUCCESS;
    const bool emptySensor = !Property() || PropertyNumber(8510, station) != 0;
    if (m_roll.cover) ext = OPOS_EPTR_COVER_OPEN;
    else if (m_roll.paperEmpty && emptySensor) ext = OPOS_EPTR_REC_EMPTY;
    return ext ? OPOS_E_EXTENDED : OPOS_SUCCESS;
}

void CPtrRollCommonState::EnableEvents() { m_impl->eventsOn = true; }
void CPtrRollCommonState::DisableEvents() { m_impl->eventsOn = false; }
LONG CPtrRollCommonState::IsEvents() const { return m_impl->eventsOn ? 1 : 0; }
void CPtrRollCommonState::EnableError() { m_impl->error = true; }
void CPtrRollCommonState::DisableError() { m_impl->error = false; }
LONG CPtrRollCommonState::IsError() const { return m_impl->error ? 1 : 0; }
LONG CPtrRollCommonState::Station() const { return m_impl->station; }

LONG CPtrRollCommonState::IsPaperEmpty() const
{
    std::lock_guard g(m_impl->mutex);
    return m_roll.paperEmpty ? 1 : 0;
}

LONG CPtrRollCommonState::IsNearEnd() const
{
    std::lock_guard g(m_impl->mutex);
    return m_roll.nearEnd ? 1 : 0;
}

}   // namespace iocoreb
