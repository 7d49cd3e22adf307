// The printer state of core B. Item meanings: README.md.
#include "outside/IoCoreB/include/PtrCommonState.h"

#include "outside/IoCoreCommon/AutoStatus.h"
#include "outside/IoCoreCommon/StateHooks.h"
#include "outside/IoCoreCommon/StatusUpdates.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/opos/OposConstants.h"

#include <atomic>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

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

// The service's event queue, for the status updates the store lets pass.
class QueueSink final : public iocore::StatusSink {
public:
    QueueSink(iocore::StatusStore& store, COposEvent* events) : m_store(store), m_events(events) {}
    void Fire(LONG status) override
    {
        if (m_events && iocore::statusUpdateWanted(m_store, status))
            m_events->QueueEvent(COposEvent::StatusUpdate, status, 0, 0, u"");
    }

private:
    iocore::StatusStore& m_store;
    COposEvent* m_events;
};

}   // namespace

struct CPtrCommonState::Impl {
    CPtrBaseProperty** holder = nullptr;
    COposEvent* events = nullptr;
    CPtrStateOwner* control = nullptr;
    LONG capAsb = 0;
    bool printer = false;

    std::mutex mutex;
    plat::UniqueHandle active{plat::makeEvent(true, false)};
    bool ready = false;
    bool haveStatus = false;
    iocore::AutoStatus asb;
    BYTE ext = 0x40;
    BYTE ink[2] = {0x40, 0x40};
    LONG power = PowerNormal;
    bool powerOffSeen = false;
    // An enabling came before the first automatic status: its status updates wait for it.
    bool reportPending = false;
    std::atomic<bool> badDevice{false}, initialized{false}, recovering{false}, waitingRecovery{false},
        offlineExec{false};
    LONG logKinds = 0, logMax = 0;
    std::string logPath;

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
    bool powerOff() const { return power == PowerOff || power == PowerOffOffline; }
    bool offlineNow() const { return asb.offline || (ext & 0x01) || power == PowerOffline; }

    void writeLog(LONG kind, const char* text)
    {
        if (!(logKinds & kind) || logPath.empty()) return;
        struct stat st {};
        if (::lstat(logPath.c_str(), &st) == 0 && st.st_size > static_cast<off_t>(logMax) * 1000)
            ::unlink(logPath.c_str());
        int fd = ::open(logPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0640);
        if (fd < 0) return;
        std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        std::string line = plat::format("%d/%d/%d %d:%d:%d\t%s\n", tm.tm_mon + 1, tm.tm_mday,
                                        tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec, text);
        ssize_t w = ::write(fd, line.data(), line.size());
        (void)w;
        ::close(fd);
    }

    void setPower(LONG condition)
    {
        CPtrBaseProperty* p = printer ? property() : nullptr;
        std::optional<StoreView> store;
        std::optional<QueueSink> sink;
        if (p) {
            store.emplace(*p);
            sink.emplace(*store, events);
        }
        switch (iocore::applyPower(store ? &*store : nullptr, sink ? &*sink : nullptr, condition, power,
                                   powerOffSeen)) {
        case iocore::PowerStep::Down: writeLog(1, power == PowerOffline ? "offline" : "power off"); break;
        case iocore::PowerStep::Back:
            writeLog(1, "power on");
            if (control) control->StartStatusThread();
            break;
        default: break;
        }
    }
};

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

void CPtrCommonState::InitInstance()
{
    std::lock_guard<std::mutex> g(m_impl->mutex);
    m_impl->ready = true;
}

void CPtrCommonState::Release()
{
    std::lock_guard<std::mutex> g(m_impl->mutex);
    Impl& d = *m_impl;
    // What the printer reported is forgotten; the object goes on taking its statuses (a claim
    // after a release sees the printer again).
    d.haveStatus = false;
    d.asb = {};
    d.power = PowerNormal;
    d.powerOffSeen = false;
    d.reportPending = false;
    ResetEvent(d.active.get());
}

void CPtrCommonState::SetState(LONG kind, LONG value)
{
    std::lock_guard<std::mutex> g(m_impl->mutex);
    if (kind == KindPower) m_impl->setPower(value);
}

void CPtrCommonState::SetState(LONG kind, const CoreBytes& r)
{
    std::lock_guard<std::mutex> g(m_impl->mutex);
    Impl& d = *m_impl;
    if (!d.ready) return;
    switch (kind) {
    case KindAsb:
        if (auto a = iocore::AutoStatus::decode(r)) {
            if (d.haveStatus && a->cover != d.asb.cover)
                d.writeLog(2, a->cover ? "cover open" : "cover closed");
            if (d.haveStatus && a->offline != d.asb.offline) d.writeLog(2, a->offline ? "offline" : "online");
            CPtrBaseProperty* p = d.printer ? d.property() : nullptr;
            const bool pending = d.reportPending;
            // Changes become status updates once a first status said what was there before.
            if (p && d.haveStatus && !pending) {
                StoreView store(*p);
                QueueSink sink(store, d.events);
                iocore::fireStatusChanges(store, sink, d.asb, *a);
            }
            if (a->unrecoverable) d.powerOffSeen = true;
            d.asb = *a;
            d.haveStatus = true;
            SetEvent(d.active.get());
            if (pending) {
                d.reportPending = false;
                if (p) {
                    StoreView store(*p);
                    QueueSink sink(store, d.events);
                    iocore::firePresentStatus(store, sink, d.asb);
                }
            }
        }
        break;
    case KindInk:
        if (r.size() >= 3) {
            d.ink[0] = static_cast<BYTE>(r[1]);
            d.ink[1] = static_cast<BYTE>(r[2]);
        }
        break;
    case KindExtended:
        if (r.size() >= 2) d.ext = static_cast<BYTE>(r[1]);
        break;
    case KindPower:
        // The power notice: '0' off, '1' on.
        if (r.size() >= 2 && r[1] == '0') d.setPower(PowerOff);
        if (r.size() >= 2 && r[1] == '1') d.setPower(PowerOnline);
        break;
    default: break;
    }
}

void CPtrCommonState::FireStatusUpdateAll()
{
    Impl& d = *m_impl;
    std::lock_guard g(d.mutex);
    CPtrBaseProperty* p = d.property();
    if (!d.printer || !p || !d.events) return;
    StoreView store(*p);
    QueueSink sink(store, d.events);
    iocore::firePowerState(store, sink);
    if (!d.haveStatus) {
        d.reportPending = true;
        return;
    }
    iocore::firePresentStatus(store, sink, d.asb);
}

LONG CPtrCommonState::IsState(LONG item, LONG station)
{
    if (iocore::g_stateOverride) {
        LONG v = iocore::g_stateOverride(item, station);
        if (v != -2) return v;
    }
    std::lock_guard<std::mutex> g(m_impl->mutex);
    const Impl& d = *m_impl;
    if (!d.ready) return -1;
    if (item >= 4 && item <= 8) {
        static constexpr LONG kCondition[] = {PowerOff, PowerOnline, PowerNormal, PowerOffline,
                                              PowerOffOffline};
        return d.power == kCondition[item - 4] ? 1 : 0;
    }
    if (!d.haveStatus) return -1;
    const iocore::AutoStatus& s = d.asb;
    BYTE ink = d.ink[station == 1 ? 1 : 0];
    switch (item) {
    case 0: return s.mechanical;
    case 1: return s.cutter;
    case 9: return s.offline || (d.ext & 0x01);
    case 10: return d.coverSensor() ? s.cover : 0;
    case 11: return s.receiptEmpty;
    case 12: return !s.receiptEmpty && s.receiptNearEnd;
    case 26: return (ink & 0x01) != 0;
    case 27: return (ink & 0x02) != 0;
    case 28: return (ink & 0x0F) == 0;
    case 29: return (ink & 0x04) != 0;
    case 30: return (ink & 0x08) != 0;
    case 40: return (d.ext & 0x20) != 0;
    default: return -1;
    }
}

LONG CPtrCommonState::CheckError(LONG* extended)
{
    LONG dummy = 0;
    LONG& ext = extended ? *extended : dummy;
    ext = 0;
    std::lock_guard<std::mutex> g(m_impl->mutex);
    const Impl& d = *m_impl;
    if (!d.haveStatus && d.statusExpected()) {
        ext = OPOS_EX_NO_REPLY;
        return OPOS_E_ILLEGAL;
    }
    if (d.powerOff()) return OPOS_E_NOHARDWARE;
    if (!d.haveStatus) return OPOS_SUCCESS;
    ext = iocore::errorOf(d.asb);
    return ext ? OPOS_E_FAILURE : OPOS_SUCCESS;
}

LONG CPtrCommonState::CheckCondition(LONG kind, LONG* extended)
{
    LONG dummy = 0;
    LONG& ext = extended ? *extended : dummy;
    ext = 0;
    std::lock_guard<std::mutex> g(m_impl->mutex);
    const Impl& d = *m_impl;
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
    if (d.powerOff()) return OPOS_E_NOHARDWARE;
    if (!d.haveStatus) return OPOS_SUCCESS;
    const iocore::AutoStatus& s = d.asb;
    bool cover = s.cover && d.coverSensor();
    if (kind == 10) return (cover || (!offlineAllowed && d.offlineNow())) ? OPOS_E_OFFLINE : OPOS_SUCCESS;
    if (cover) {
        ext = OPOS_EPTR_COVER_OPEN;
        return OPOS_E_EXTENDED;
    }
    if (kind == 0 && s.receiptEmpty) {
        ext = OPOS_EPTR_REC_EMPTY;
        return OPOS_E_EXTENDED;
    }
    if (!offlineAllowed && d.offlineNow()) return OPOS_E_OFFLINE;
    return OPOS_SUCCESS;
}

HANDLE CPtrCommonState::GetActiveHandle() { return m_impl->active.get(); }

void CPtrCommonState::SetLogInfo(LONG kinds, const std::u16string& file, LONG maxKBytes)
{
    std::lock_guard<std::mutex> g(m_impl->mutex);
    Impl& d = *m_impl;
    d.logKinds = 0;
    d.logPath.clear();
    std::string name = plat::fileName(plat::fromWindowsPath(plat::toUtf8(file)));
    if (kinds == 0 || !plat::isSafeName(name)) return;
    std::string folder = plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData), "IoCoreB/Log");
    plat::createDirectories(folder, 0750);
    auto p = plat::safeChild(folder, name);
    if (!p) return;
    d.logKinds = kinds;
    d.logMax = maxKBytes > 0 ? maxKBytes : 1024;
    d.logPath = *p;
}

std::string CPtrCommonState::LogPath() const
{
    std::lock_guard<std::mutex> g(m_impl->mutex);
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

}   // namespace iocoreb
