// The printer state. Item meanings and the decoding of each record: README.md.
#include "outside/IoCoreA/include/PtrCommonState.h"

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

CPtrStateProperty::~CPtrStateProperty() = default;
CPtrStateOwner::~CPtrStateOwner() = default;

using namespace plat::opos;

namespace {

// Property ids read here (the status updates' own: StatusUpdates.h).
enum : LONG {
    kPowerState = PIDX_PowerState,
    kCapCoverSensor = 8504,
    kCapJrnPresent = 8513,
    kCapRecPresent = 8527,
    kCapSlpPresent = 8544,
    kStationFlags = 0x10002,
};

using Lock = std::lock_guard<plat::CriticalSection>;

// The status log's file: the last component of the name given, a safe name, in the core's log
// folder; none when the log is switched off or the name is not safe.
std::optional<std::string> statusLogPath(LONG kinds, const std::u16string& file, LONG maxKBytes)
{
    if (kinds == 0 || file.empty() || maxKBytes <= 0) return std::nullopt;
    std::u16string name = file;
    if (auto cut = name.find_last_of(u"\\/"); cut != std::u16string::npos) name = name.substr(cut + 1);
    std::string folder = plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData), "IoCoreA/Log");
    auto path = plat::safeChild(folder, plat::toUtf8(name));
    if (!path || !plat::createDirectories(folder, 0750)) return std::nullopt;
    return path;
}

}   // namespace

struct CPtrCommonState::Impl {
    CPtrStateProperty* property = nullptr;
    COposEvent* events = nullptr;
    CPtrStateOwner* owner = nullptr;
    // The one-value form: CapASB in place of the store's station flags.
    bool ownFlags = false;
    LONG capAsb = 0;
    plat::CriticalSection lock;
    plat::UniqueHandle statusReceived{plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)};
    bool ready = false;
    // Set and read from any thread without the lock.
    std::atomic<bool> badDevice{false}, initialized{false}, recovering{false}, waitingRecovery{false},
        offlineExec{false};
    LONG logKinds = 0, logMax = 0;
    std::string logPath;
    std::atomic<LONG> batteryHandling{0};
    CoreBytes battery;   // under the lock
    bool haveBattery = false;
    std::atomic<LONG> slipChanges{0}, selectMicr{0}, scannerScanning{0};
    // The receipt's and the journal's rolls (made with the state, never replaced).
    std::unique_ptr<CPtrRollCommonState> rolls[2];
    CPtrRollCommonState* Roll(LONG station) const
    {
        return station == 0 ? rolls[0].get() : station == 2 ? rolls[1].get() : nullptr;
    }
};

namespace {

bool slipEmpty(bool top, bool bottom) { return !(top && bottom); }

// The store and the queue as the shared status-update decisions see them.
class StoreView final : public iocore::StatusStore {
public:
    explicit StoreView(CPtrStateProperty& property) : m_property(property) {}
    LONG Number(LONG id, LONG station) override { return m_property.GetPropertyNumber(id, station, 1); }
    void SetPowerState(LONG state) override { m_property.SetPropertyNumber(kPowerState, state, -1, 1); }

private:
    CPtrStateProperty& m_property;
};

class QueueSink final : public iocore::StatusSink {
public:
    explicit QueueSink(CPtrCommonState& state) : m_state(state) {}
    void Fire(LONG status) override { m_state.QueueEvent(16, status); }

private:
    CPtrCommonState& m_state;
};

// The state's record of the automatic status as the decisions read it.
template <typename S> iocore::AutoStatus pictureOf(const S& s)
{
    iocore::AutoStatus a;
    a.cover = s.cover;
    a.receiptNearEnd = s.receipt.nearEnd;
    a.receiptEmpty = s.receipt.empty;
    a.journalNearEnd = s.journal.nearEnd;
    a.journalEmpty = s.journal.empty;
    a.slipTopAbsent = s.slipTopAbsent;
    a.slipBottomAbsent = s.slipBottomAbsent;
    a.slipFlagB = s.flagB;
    return a;
}

}   // namespace

CPtrCommonState::CPtrCommonState(CPtrStateProperty* property, COposEvent* events, CPtrStateOwner* owner)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->property = property;
    m_impl->events = events;
    m_impl->owner = owner;
    m_impl->rolls[0] = std::make_unique<CPtrRollCommonState>(property, events, 0);
    m_impl->rolls[1] = std::make_unique<CPtrRollCommonState>(property, events, 2);
}

CPtrCommonState::CPtrCommonState(LONG capAsb) : m_impl(std::make_unique<Impl>())
{
    m_impl->ownFlags = true;
    m_impl->capAsb = capAsb;
    m_impl->rolls[0] = std::make_unique<CPtrRollCommonState>(0);
    m_impl->rolls[1] = std::make_unique<CPtrRollCommonState>(2);
}

CPtrCommonState::~CPtrCommonState() = default;
CPtrY4k2State::~CPtrY4k2State() = default;
CPtrC463State::~CPtrC463State() = default;
CPtrF17State::~CPtrF17State() = default;
CPtrF17LabelState::~CPtrF17LabelState() = default;
CPtrF25IIState::~CPtrF25IIState() = default;
CPtrF25IILabelState::~CPtrF25IILabelState() = default;
CPtrF47State::~CPtrF47State() = default;
CPtrY8kState::~CPtrY8kState() = default;
CPtrY8k2State::~CPtrY8k2State() = default;
CPtrY8k3State::~CPtrY8k3State() = default;
CPtrY8k4State::~CPtrY8k4State() = default;
CPtrY8k5State::~CPtrY8k5State() = default;
CPtrY3kState::~CPtrY3kState() = default;
CPtrN613State::~CPtrN613State() = default;
CPtrN613IIState::~CPtrN613IIState() = default;

// ---- helpers

CPtrStateProperty* CPtrCommonState::Property() const
{
    CPtrStateProperty* p = m_impl->property;
    return p && p->IsBound() ? p : nullptr;
}

LONG CPtrCommonState::PropertyNumber(LONG id, LONG station) const
{
    CPtrStateProperty* p = Property();
    return p ? p->GetPropertyNumber(id, station, 1) : 0;
}

bool CPtrCommonState::HasCapability(LONG id, LONG station) const
{
    CPtrStateProperty* p = Property();
    return p ? p->GetPropertyNumber(id, station, 1) != 0 : true;
}

bool CPtrCommonState::HasStation(LONG station) const
{
    switch (station) {
    case 0: return HasCapability(kCapRecPresent, 0);
    case 1: return HasCapability(kCapSlpPresent, 1);
    case 2: return HasCapability(kCapJrnPresent, 2);
    default: return false;
    }
}

CPtrStateOwner* CPtrCommonState::Owner() const { return m_impl->owner; }

bool CPtrCommonState::StandsAlone() const { return m_impl->ownFlags; }

LONG CPtrCommonState::SlipItem(LONG item, const SlipFlags& f)
{
    const bool empty = !(f.top && f.bottom), nearEnd = f.top && f.bottom && !f.flagB;
    switch (item) {
    case 11: return empty;
    case 12: return nearEnd;
    case 13: return !empty && !nearEnd;
    case 14: return f.top && !f.bottom && !f.flagB;
    case 15: return f.top && !f.bottom;
    case 16:
    case 19: return !f.top;
    case 17: return !f.top && f.flagB;
    case 18: return f.top && f.bottom;
    case 20: return f.flagB || f.flagC;
    case 21: return f.top;
    case 22: return f.flagB;
    default: return -1;
    }
}

bool CPtrCommonState::WaitsForFirstStatus() const
{
    if (m_impl->ownFlags) return (m_impl->capAsb & 0x1) != 0;
    return Property() ? (PropertyNumber(kStationFlags) & 0x1) != 0 : true;
}

void CPtrCommonState::WriteLog(LONG kind, const char* text)
{
    if (m_impl->logKinds & kind) iocore::appendStatusLog(m_impl->logPath, m_impl->logMax, text);
}

void CPtrCommonState::SignalStatusReceived()
{
    m_status.haveStatus = true;
    SetEvent(m_impl->statusReceived.get());
}

// ---- records

void CPtrCommonState::SetState(LONG kind, LONG value)
{
    Lock g(m_impl->lock);
    if (kind == 5) SetPower(value);
}

void CPtrCommonState::SetState(LONG kind, const CoreBytes& r)
{
    Lock g(m_impl->lock);
    if (!m_impl->ready) return;
    switch (kind) {
    case 1: {
        bool pending = m_status.reportPending;
        SetAsb(r);
        if (pending) {
            m_status.reportPending = false;
            FireStatusUpdateDeficientEvent();
        }
        break;
    }
    case 2:
        if (r.size() >= 3) {
            m_status.ink[0] = static_cast<BYTE>(r[1]);
            m_status.ink[1] = static_cast<BYTE>(r[2]);
        }
        break;
    case 3: SetExtAsb(r); break;
    case 5: SetPower(r); break;
    case 6: Set37Header(r); break;
    case 8: Set3DHeader(r); break;
    default: break;
    }
    for (auto& roll : m_impl->rolls) roll->SetState(kind, r);
}

void CPtrCommonState::SetAsb(const CoreBytes& r)
{
    auto a = iocore::AutoStatus::decode(r);
    if (!a) return;
    Status& s = m_status;
    bool nDrawer = a->drawer, nOffline = a->offline, nCover = a->cover, nFeed = a->feed;
    bool nMech = a->mechanical, nCut = a->cutter, nUnrec = a->unrecoverable, nAuto = a->autoRecoverable;
    Roll nRec{a->receiptNearEnd, a->receiptEmpty};
    Roll nJrn{a->journalNearEnd, a->journalEmpty};
    bool nTopAbsent = a->slipTopAbsent, nBottomAbsent = a->slipBottomAbsent, nB = a->slipFlagB,
         nC = a->slipFlagC;
    bool first = !s.haveStatus;
    // Changes become events only once a first status said what was there before.
    bool report = !first && !s.reportPending && Property();
    if (!first) {
        if (nMech != s.mechanical) WriteLog(1, nMech ? "mechanical error" : "mechanical error cleared");
        if (nCut != s.cutter) WriteLog(1, nCut ? "cutter error" : "cutter error cleared");
        if (nUnrec != s.unrecoverable)
            WriteLog(1, nUnrec ? "unrecoverable error" : "unrecoverable error cleared");
        if (nAuto != s.autoRecoverable)
            WriteLog(1, nAuto ? "auto-recoverable error" : "auto-recoverable error cleared");
        if (nFeed != s.feed) WriteLog(2, nFeed ? "paper feed" : "paper feed ended");
        if (nCover != s.cover) WriteLog(2, nCover ? "cover open" : "cover closed");
        if (nDrawer != s.drawer) WriteLog(2, nDrawer ? "drawer connector high" : "drawer connector low");
        if (nOffline != s.offline) WriteLog(2, nOffline ? "offline" : "online");
    }
    if (Property() && Owner()) {
        bool slipAtTop = HasStation(1) && !nTopAbsent;
        if (nCover && !s.cover) Owner()->CountStatistics(slipAtTop ? 0x20013 : 0x2000F, 1);
        if (nMech && !s.mechanical) Owner()->CountStatistics(0x20004, 1);
        if (nAuto && !s.autoRecoverable && !nCover) Owner()->CountStatistics(0x20007, 1);
        if (nCut && !s.cutter) Owner()->CountStatistics(0x2000A, 1);
        if (nUnrec && !s.unrecoverable) Owner()->CountStatistics(0x2000B, 1);
    }
    if (report) {
        StoreView store(*Property());
        QueueSink sink(*this);
        iocore::fireStatusChanges(store, sink, pictureOf(s), *a);
    }
    if (nUnrec) s.powerOffSeen = true;
    s.drawer = nDrawer;
    s.offline = nOffline;
    s.cover = nCover;
    s.feed = nFeed;
    s.mechanical = nMech;
    s.cutter = nCut;
    s.unrecoverable = nUnrec;
    s.autoRecoverable = nAuto;
    s.receipt = nRec;
    s.journal = nJrn;
    s.slipTopAbsent = nTopAbsent;
    s.slipBottomAbsent = nBottomAbsent;
    s.flagB = nB;
    s.flagC = nC;
    s.extReady = a->slipReady;
    SignalStatusReceived();
}

void CPtrCommonState::SetExtAsb(const CoreBytes& r)
{
    // '9', byte 1 (the slip's and the MICR's bits), byte 2 (the receipt), NUL.
    if (r.size() >= 2) m_status.ext = static_cast<BYTE>(r[1]);
    if (r.size() >= 3) m_status.extReceipt = static_cast<BYTE>(r[2]);
}

void CPtrCommonState::SetPower(LONG condition)
{
    Status& s = m_status;
    CPtrStateProperty* p = Property();
    if (!p) {
        // Unbound: the record only.
        iocore::applyPower(nullptr, nullptr, condition, s.power, s.powerOffSeen);
        return;
    }
    StoreView store(*p);
    QueueSink sink(*this);
    if (iocore::applyPower(&store, &sink, condition, s.power, s.powerOffSeen) == iocore::PowerStep::Back &&
        Owner())
        Owner()->StartStatusThread();
}

void CPtrCommonState::SetPower(const CoreBytes& r)
{
    Status& s = m_status;
    if (r.size() < 2) return;
    if (r[1] == '0') {
        s.power = 2;
        s.powerOffSeen = true;
        WriteLog(1, "power off");
    } else if (r[1] == '1') {
        if (!s.powerOffSeen && Owner()) Owner()->SaveStatistics();
        s.powerOffSeen = false;
        s.power = 1;
        WriteLog(1, "power on");
        if (Owner()) Owner()->StartStatusThread();
    }
}

void CPtrCommonState::Set37Header(const CoreBytes& r)
{
    // '7' 'E' charger level NUL: the battery reply, taken only while it is asked for.
    if (r.size() < 4 || r[1] != 'E' || (m_impl->batteryHandling & 0x2) == 0) return;
    m_impl->battery = r;
    m_impl->haveBattery = true;
}

void CPtrCommonState::SetBatteryStatusHandling(LONG mode) { m_impl->batteryHandling = mode; }
LONG CPtrCommonState::GetBatteryStatusHandling() { return m_impl->batteryHandling; }

LONG CPtrCommonState::GetBatteryStatus(CoreBytes* reply)
{
    Lock g(m_impl->lock);
    if (!m_impl->haveBattery) return 0;
    if (reply) *reply = m_impl->battery;
    return 1;
}

void CPtrCommonState::ChangeSlipState() { ++m_impl->slipChanges; }
void CPtrCommonState::SetSelectMICR(LONG on) { m_impl->selectMicr = on; }
void CPtrCommonState::SetCheckScannerScanning(LONG on) { m_impl->scannerScanning = on; }
LONG CPtrCommonState::SlipStateChanges() const { return m_impl->slipChanges; }
LONG CPtrCommonState::SelectMICR() const { return m_impl->selectMicr; }
LONG CPtrCommonState::CheckScannerScanning() const { return m_impl->scannerScanning; }
void CPtrCommonState::Set3DHeader(const CoreBytes&) {}

void CPtrCommonState::QueueEvent(LONG kind, LONG value)
{
    if (!Property() || !m_impl->events) return;
    if (kind == 16) {
        StoreView store(*Property());
        if (!iocore::statusUpdateWanted(store, value)) return;
    }
    if (IsOfflineQueueEvent(kind, value)) return;
    m_impl->events->QueueEvent(kind, value, 0, 0, u"");
}

LONG CPtrCommonState::IsOfflineQueueEvent(LONG, LONG) { return 0; }

// ---- items

LONG CPtrCommonState::IsState(LONG item, LONG station)
{
    if (iocore::g_stateOverride) {
        LONG v = iocore::g_stateOverride(item, station);
        if (v != -2) return v;
    }
    Lock g(m_impl->lock);
    if (!m_impl->ready) return -1;
    if (item >= 4 && item <= 8) {
        static constexpr LONG kCondition[] = {2, 1, 0, 3, 4};
        return m_status.power == kCondition[item - 4] ? 1 : 0;
    }
    if (!m_status.haveStatus) return -1;
    return ItemOf(item, station);
}

LONG CPtrCommonState::ItemOf(LONG item, LONG station)
{
    const Status& s = m_status;
    bool top = !s.slipTopAbsent, bottom = !s.slipBottomAbsent;
    const SlipFlags slipFlags{top, bottom, s.flagB, s.flagC};
    switch (item) {
    case 0: return s.mechanical;
    case 1: return s.cutter;
    case 2: return s.autoRecoverable;
    case 3: return s.unrecoverable;
    case 9:
        if (station == 1) return HasStation(1) ? (s.ext & 0x02) != 0 : -1;
        return s.offline || (s.extReceipt & 0x01);
    case 10:
        if (m_impl->ownFlags) return -1;   // only the store knows the cover sensor
        return HasCapability(kCapCoverSensor, -1) ? s.cover : 0;
    case 32: return s.drawer;
    default: break;
    }
    if (item >= 11 && item <= 13) {
        if (!HasStation(station)) return -1;
        if (CPtrRollCommonState* roll = m_impl->Roll(station)) return roll->IsState(item);
        return SlipItem(item, slipFlags);
    }
    if (item >= 26 && item <= 30) {
        if ((station != 0 && station != 1) || !HasStation(station)) return -1;
        BYTE v = s.ink[station];
        bool removed = v & 0x01, cleaning = v & 0x02, empty = v & 0x04, near = v & 0x08;
        switch (item) {
        case 26: return removed;
        case 27: return cleaning;
        case 28: return !removed && !cleaning && !empty && !near;
        case 29: return empty;
        default: return near;
        }
    }
    if (item == 40) return station == 0 || station == -1 ? (s.ext & 0x20) != 0 : -1;
    if (station != 1 || !HasStation(1)) return -1;
    if (item >= 14 && item <= 22) return SlipItem(item, slipFlags);
    switch (item) {
    case 23: return s.flagC;
    case 24: return s.extReady;
    case 25: return 0;
    case 36: return (s.ext & 0x04) != 0;
    case 37: return (s.ext & 0x08) != 0;
    case 38: return !bottom && !s.flagB && !s.flagC;
    case 39: return (s.ext & 0x10) != 0;
    default: return -1;
    }
}

// ---- checks

LONG CPtrCommonState::CheckError(LONG* extended)
{
    if (iocore::g_callProbe) iocore::g_callProbe(iocore::CoreCall::CheckError, -1, -1, false);
    LONG dummy = 0;
    LONG& ext = extended ? *extended : dummy;
    ext = 0;
    Lock g(m_impl->lock);
    const Status& s = m_status;
    if (!m_impl->ready) return OPOS_E_ILLEGAL;
    if (!s.haveStatus) {
        return WaitsForFirstStatus() ? (ext = OPOS_EX_NO_REPLY, OPOS_E_ILLEGAL) : OPOS_SUCCESS;
    }
    if (s.power == 2) return OPOS_E_NOHARDWARE;
    ext = iocore::errorOf(s);
    return ext ? OPOS_E_FAILURE : OPOS_SUCCESS;
}

LONG CPtrCommonState::CheckCondition(LONG kind, LONG, LONG, LONG, LONG* extended)
{
    if (iocore::g_callProbe) iocore::g_callProbe(iocore::CoreCall::CheckCondition, -1, kind, false);
    LONG dummy = 0;
    LONG& ext = extended ? *extended : dummy;
    ext = 0;
    Lock g(m_impl->lock);
    const Status& s = m_status;
    if (!m_impl->ready) return OPOS_E_ILLEGAL;
    if (!s.haveStatus) {
        return WaitsForFirstStatus() ? (ext = OPOS_EX_NO_REPLY, OPOS_E_ILLEGAL) : OPOS_SUCCESS;
    }
    LONG r;
    if (kind == 10)
        r = CheckConditionTrazel(&ext);
    else if (s.cover)
        r = (ext = OPOS_EPTR_COVER_OPEN, OPOS_E_EXTENDED);
    else if (s.offline && s.feed)
        r = OPOS_E_OFFLINE;
    else if (kind >= 0 && kind <= 2)
        r = CheckConditionSt(kind, &ext);
    else
        r = CheckConditionElse(&ext);
    if (r == OPOS_SUCCESS && m_impl->badDevice) r = (ext = OPOS_EX_WRONG_PRINTER, OPOS_E_ILLEGAL);
    return r;
}

LONG CPtrCommonState::CheckConditionSt(LONG station, LONG* extended)
{
    const Status& s = m_status;
    bool top = !s.slipTopAbsent;
    auto rollEmpty = [&](LONG st) -> LONG {
        return HasStation(st) ? m_impl->Roll(st)->CheckCondition(st, extended) : OPOS_SUCCESS;
    };
    if (station == 1) {
        if (!HasStation(1)) return *extended = OPOS_EX_NO_STATION, OPOS_E_ILLEGAL;
        if (s.offline) return OPOS_E_OFFLINE;
        if (!top) return *extended = OPOS_EX_WRONG_MODE, OPOS_E_ILLEGAL;
        if (slipEmpty(top, !s.slipBottomAbsent)) return *extended = OPOS_EPTR_SLP_EMPTY, OPOS_E_EXTENDED;
        return OPOS_SUCCESS;
    }
    LONG r = rollEmpty(station);
    if (!r && station == 0) r = rollEmpty(2);
    if (!r && station == 2) r = rollEmpty(0);
    if (r) return r;
    if (s.offline) return OPOS_E_OFFLINE;
    // The printer holds a slip: roll output waits for it.
    if (top && HasStation(1)) return *extended = OPOS_EX_WRONG_MODE, OPOS_E_ILLEGAL;
    return OPOS_SUCCESS;
}

LONG CPtrCommonState::CheckConditionElse(LONG* extended)
{
    const Status& s = m_status;
    if (!s.offline) return OPOS_SUCCESS;
    if (s.cover) return *extended = OPOS_EPTR_COVER_OPEN, OPOS_E_EXTENDED;
    if (s.feed) return OPOS_E_OFFLINE;
    for (LONG station : {0, 2}) {
        if (!HasStation(station)) continue;
        if (LONG r = m_impl->Roll(station)->CheckCondition(station, extended)) return r;
    }
    return OPOS_E_OFFLINE;
}

LONG CPtrCommonState::CheckConditionTrazel(LONG* extended)
{
    if (m_status.cover) return *extended = OPOS_EPTR_COVER_OPEN, OPOS_E_OFFLINE;
    return CheckConditionElse(extended);
}

LONG CPtrCommonState::CheckConditionOfflineExecution(LONG* extended)
{
    *extended = 0;
    return (m_status.ext & 0x20) ? OPOS_E_OFFLINE : OPOS_SUCCESS;
}

LONG CPtrCommonState::CheckConditionStOfflineExecution(LONG station, LONG* extended)
{
    *extended = 0;
    if (station == 1 && (m_status.ext & 0x02)) return OPOS_E_OFFLINE;
    if (station != 1 && (m_status.extReceipt & 0x01)) return OPOS_E_OFFLINE;
    return OPOS_SUCCESS;
}

// ---- events

void CPtrCommonState::FireStatusUpdateAll()
{
    Lock g(m_impl->lock);
    if (!Property()) return;
    StoreView store(*Property());
    QueueSink sink(*this);
    iocore::firePowerState(store, sink);
    if (!m_status.haveStatus) {
        m_status.reportPending = true;
        return;
    }
    FireStatusUpdateDeficientEvent();
}

void CPtrCommonState::FireStatusUpdateDeficientEvent()
{
    if (!Property()) return;
    StoreView store(*Property());
    QueueSink sink(*this);
    iocore::firePresentStatus(store, sink, pictureOf(m_status));
}

// ---- the rest

void CPtrCommonState::InitInstance()
{
    Lock g(m_impl->lock);
    for (auto& roll : m_impl->rolls) roll->InitInstance();
    m_impl->ready = true;
}

HANDLE CPtrCommonState::GetActiveHandle() { return m_impl->statusReceived.get(); }

void CPtrCommonState::Release()
{
    Lock g(m_impl->lock);
    const BYTE extReceipt = m_status.extReceipt;
    m_status = iocore::releasedRecord(m_status);
    m_status.extReceipt = extReceipt;
    m_impl->initialized = false;
    m_impl->recovering = false;
    // The rolls forget their paper with the status.
    if (m_impl->ready)
        for (auto& roll : m_impl->rolls) roll->InitInstance();
    ResetEvent(m_impl->statusReceived.get());
}

void CPtrCommonState::SetLogInfo(LONG kinds, const std::u16string& file, LONG maxKBytes)
{
    Impl& d = *m_impl;
    Lock g(d.lock);
    for (auto& roll : d.rolls) roll->SetLogInfo(kinds, file, maxKBytes);
    d.logKinds = 0;
    d.logMax = 0;
    d.logPath.clear();
    auto path = statusLogPath(kinds, file, maxKBytes);
    if (!path) return;
    d.logKinds = kinds;
    d.logMax = maxKBytes;
    d.logPath = *path;
}

std::string CPtrCommonState::LogPath() const { return m_impl->logPath; }

CPtrRollCommonState* CPtrCommonState::RollState(LONG station) const { return m_impl->Roll(station); }

void CPtrCommonState::EnableBadDeviceSetting() { m_impl->badDevice = true; }
void CPtrCommonState::DisableBadDeviceSetting() { m_impl->badDevice = false; }
void CPtrCommonState::EnableInitialized() { m_impl->initialized = true; }
void CPtrCommonState::DisableInitialized() { m_impl->initialized = false; }
LONG CPtrCommonState::IsInitialized() { return m_impl->initialized; }
void CPtrCommonState::EnableRecovering() { m_impl->recovering = true; }
void CPtrCommonState::DisableRecovering() { m_impl->recovering = false; }
LONG CPtrCommonState::IsRecovering() { return m_impl->recovering; }
void CPtrCommonState::EnableWaitingRecoveryStart() { m_impl->waitingRecovery = true; }
void CPtrCommonState::DisableWaitingRecoveryStart() { m_impl->waitingRecovery = false; }
LONG CPtrCommonState::IsWaitingRecoveryStart() { return m_impl->waitingRecovery; }
void CPtrCommonState::EnableOfflineExecutionSetting() { m_impl->offlineExec = true; }
LONG CPtrCommonState::IsOfflineExecution() { return m_impl->offlineExec; }

LONG CPtrCommonState::IsOfflineExecutionCommand(const CoreBytes& command)
{
    return !command.empty() && static_cast<BYTE>(command[0]) == 0x10;
}

// ---- the roll of one station

CPtrRollCommonState::CPtrRollCommonState(CPtrStateProperty* property, COposEvent* events, LONG station)
    : m_property(property), m_events(events), m_station(station), m_bound(true)
{}

CPtrRollCommonState::CPtrRollCommonState(LONG station) : m_station(station) {}

CPtrRollCommonState::~CPtrRollCommonState() = default;

CPtrRollCommonState::CPtrRollCommonState(const CPtrRollCommonState& other) { *this = other; }

CPtrRollCommonState& CPtrRollCommonState::operator=(const CPtrRollCommonState& other)
{
    if (this == &other) return *this;
    std::scoped_lock g(m_lock, other.m_lock);
    m_property = other.m_property;
    m_events = other.m_events;
    m_station = other.m_station;
    m_bound = other.m_bound;
    m_paperEmpty = other.m_paperEmpty;
    m_paperNearEnd = other.m_paperNearEnd;
    m_offline = other.m_offline;
    m_instanceReady = other.m_instanceReady;
    m_suppressEvents = other.m_suppressEvents;
    m_logKinds = other.m_logKinds;
    m_logMax = other.m_logMax;
    m_logPath = other.m_logPath;
    return *this;
}

void CPtrRollCommonState::InitInstance()
{
    std::lock_guard g(m_lock);
    m_paperEmpty = m_paperNearEnd = m_offline = false;
    m_instanceReady = true;
}

void CPtrRollCommonState::SetState(LONG kind, const CoreBytes& record)
{
    std::lock_guard g(m_lock);
    if (!m_instanceReady) return;
    switch (kind) {
    case 1: SetAsb(record); break;
    case 3: SetExtAsb(record); break;
    case 8: Set3DHeader(record); break;
    default: break;
    }
}

void CPtrRollCommonState::SetStateWithoutQueueingEvent(LONG kind, const CoreBytes& record)
{
    std::lock_guard g(m_lock);
    m_suppressEvents = true;
    SetState(kind, record);
    m_suppressEvents = false;
}

void CPtrRollCommonState::SetAsb(const CoreBytes& record)
{
    auto a = iocore::AutoStatus::decode(record);
    if (!a) return;
    std::lock_guard g(m_lock);
    const bool journal = m_station == 2;
    const bool empty = journal ? a->journalEmpty : a->receiptEmpty;
    const bool nearEnd = journal ? a->journalNearEnd : a->receiptNearEnd;
    if (empty != m_paperEmpty || (!empty && nearEnd != m_paperNearEnd)) {
        const char* text = empty     ? (journal ? "paper empty [Journal]" : "paper empty [Receipt]")
                           : nearEnd ? (journal ? "paper near end [Journal]" : "paper near end [Receipt]")
                                     : (journal ? "paper loaded [Journal]" : "paper loaded [Receipt]");
        WriteLog(text);
    }
    m_paperEmpty = empty;
    m_paperNearEnd = nearEnd;
    m_offline = a->offline;
}

void CPtrRollCommonState::SetExtAsb(const CoreBytes&) {}
void CPtrRollCommonState::Set3DHeader(const CoreBytes&) {}
void CPtrRollCommonState::SetEventSpecial() {}
void CPtrRollCommonState::ResetEventSpecial() {}
void CPtrRollCommonState::SetUniqueEvent(LONG) {}
void CPtrRollCommonState::ResetUniqueEvent(LONG) {}

LONG CPtrRollCommonState::IsState(LONG item)
{
    std::lock_guard g(m_lock);
    if (!m_instanceReady) return -1;
    switch (item) {
    case 11: return m_paperEmpty;
    case 12: return !m_paperEmpty && m_paperNearEnd;
    case 13: return !m_paperEmpty && !m_paperNearEnd;
    default: return -1;
    }
}

LONG CPtrRollCommonState::CheckCondition(LONG station, LONG* extended)
{
    LONG dummy = 0;
    LONG& ext = extended ? *extended : dummy;
    ext = 0;
    std::lock_guard g(m_lock);
    if (!m_instanceReady) return OPOS_E_ILLEGAL;
    if (!m_paperEmpty) return OPOS_SUCCESS;
    ext = station == 2 ? OPOS_EPTR_JRN_EMPTY : OPOS_EPTR_REC_EMPTY;
    return OPOS_E_EXTENDED;
}

LONG CPtrRollCommonState::CheckConditionOfflineExecution(LONG station, LONG* extended)
{
    return CheckCondition(station, extended);
}

void CPtrRollCommonState::QueueEvent(LONG kind, LONG value)
{
    std::lock_guard g(m_lock);
    if (!m_bound || m_suppressEvents || !m_events || !m_property || !m_property->IsBound()) return;
    if (kind == 16) {
        StoreView store(*m_property);
        if (!iocore::statusUpdateWanted(store, value)) return;
    }
    m_events->QueueEvent(kind, value, 0, 0, u"");
}

void CPtrRollCommonState::SetLogInfo(LONG kinds, const std::u16string& file, LONG maxKBytes)
{
    auto path = statusLogPath(kinds, file, maxKBytes);
    std::lock_guard g(m_lock);
    m_logKinds = path ? kinds : 0;
    m_logMax = path ? maxKBytes : 0;
    m_logPath = path ? *path : std::string();
}

std::string CPtrRollCommonState::LogPath() const
{
    std::lock_guard g(m_lock);
    return m_logPath;
}

void CPtrRollCommonState::WriteLog(const char* text)
{
    if (m_logKinds & 2) iocore::appendStatusLog(m_logPath, m_logMax, text);
}
