/*
 * Turns the four-byte automatic status into stored flags, events, error counts and log lines, and
 * answers the condition checks from those flags. Each SetAsb compares the new status with the
 * stored one and replaces it afterwards, so events and counts follow changes and a repeated status
 * adds none. The roll keeps its own copy of the flags under its own lock. InitInstance has to run
 * before CheckCondition gives any answer but OPOS_E_ILLEGAL.
 */
#include "posprinter2/models/mobile/v362/CPtrV362State.h"

#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"
#include "posprinter2/control/StatisticsIds.h"
#include "printerkit/devcore/ServiceFaces.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <mutex>

namespace pid = printerkit::pid;
using printerkit::CoreBytes;

namespace posprinter2 {

using namespace plat::opos;

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// The automatic status: byte 1 is record[0].
enum : BYTE {
    // A mask is meaningful only with its own byte, since values repeat: 0x08 is off line in byte
    // 1, the cutter in byte 2 and an empty roll in byte 3.
    kStatusA = 0x04, kOffline = 0x08, kCover = 0x20, kStatusB = 0x40,             // byte 1
    kMechanical = 0x04, kCutter = 0x08, kUnrecoverable = 0x20, kAutoRecoverable = 0x40,   // byte 2
    kNearEnd = 0x02, kEmpty = 0x08,                                              // byte 3
    kStop = 0x01,                                                                // byte 4
};
constexpr size_t kStatusLength = 4;

constexpr LONG kAsbByGsA = 0x1;

constexpr LONG kCoverOpen = 11, kCoverOk = 12;
constexpr LONG kRecEmpty = 24, kRecNearEmpty = 25, kRecPaperOk = 26;

constexpr DWORD kCameBackMs = 5000;
constexpr DWORD kRequestNearMs = 1000;

constexpr LONG kLogErrors = 1, kLogStatus = 2;

// The byte counts from 0 and is not checked here; callers first make sure that the record holds
// kStatusLength bytes.
bool bit(const CoreBytes& r, size_t byte, BYTE mask) { return (static_cast<BYTE>(r[byte]) & mask) != 0; }

}   // namespace

// ---- the roll

CPtrV362RollState::CPtrV362RollState(printerkit::FamilyRollCore& core) : CPtrFamilyRollState(core) {}

CPtrV362RollState::~CPtrV362RollState() = default;

bool CPtrV362RollState::Stopped() const
{
    std::lock_guard g(RollLock());
    return m_stop;
}

void CPtrV362RollState::SetAsb(const CoreBytes& r)
{
    // A short record is dropped whole and the previous flags stay.
    if (r.size() < kStatusLength) return;
    std::lock_guard g(RollLock());
    const Roll was = m_roll;
    m_roll.offline = bit(r, 0, kOffline);
    m_roll.cover = bit(r, 0, kCover);
    m_stop = bit(r, 3, kStop);
    if (HasProperty()) {
        // A store that reports no empty sensor masks the bit, so the roll then reads as loaded.
        m_roll.paperEmpty = PropertyNumber(PIDXPtr_CapRecEmptySensor, Station()) != 0 && bit(r, 2, kEmpty);
        m_roll.nearEnd = false;
    } else {
        m_roll.paperEmpty = bit(r, 2, kEmpty);
        m_roll.nearEnd = bit(r, 2, kNearEnd);
    }
    if (IsEvents()) {
        // A status with both bits newly set queues only the empty event.
        if (m_roll.nearEnd && !was.nearEnd && !m_roll.paperEmpty) QueueStatus(kRecNearEmpty);
        if (m_roll.paperEmpty && !was.paperEmpty) QueueStatus(kRecEmpty);
        if (!m_roll.paperEmpty) {
            // Covers near end that was already set while the roll was empty, where the test above
            // sees no change. Without a store, byte 3 going from 0x0A to 0x02 queues 25 here, 0x08
            // to 0x02 queues it above, and 0x0A to 0x00 queues 26.
            if (was.paperEmpty && m_roll.nearEnd && was.nearEnd)
                QueueStatus(kRecNearEmpty);
            else if (!m_roll.nearEnd && (was.paperEmpty || was.nearEnd))
                QueueStatus(kRecPaperOk);
        }
    }
    if (m_roll.paperEmpty != was.paperEmpty)
        WriteLog(kLogStatus, m_roll.paperEmpty ? "paper empty [Receipt]" : "paper loaded [Receipt]");
}

LONG CPtrV362RollState::CheckConditionOfflineExecution(LONG station, LONG* extended)
{
    // Takes the extended code when the caller passes null, so the code below can assign without
    // testing.
    LONG dummy = 0;
    LONG& ext = extended ? *extended : dummy;
    ext = 0;
    std::lock_guard g(RollLock());
    if (!m_roll.initialized) return OPOS_E_ILLEGAL;
    if (!IsError()) return OPOS_SUCCESS;
    if (m_roll.paperEmpty &&
        (!IsEvents() || !HasProperty() || PropertyNumber(PIDXPtr_CapJrnEmptySensor, station) != 0))
        ext = OPOS_EPTR_REC_EMPTY;
    if (m_stop) ext = v362::ExtStopCondition;
    if (m_roll.cover) ext = OPOS_EPTR_COVER_OPEN;
    if (ext == 0) return OPOS_SUCCESS;
    // The extended code stays filled in with OPOS_E_OFFLINE as well.
    return IsEvents() ? OPOS_E_EXTENDED : OPOS_E_OFFLINE;
}

// ---- the state

CPtrV362State::CPtrV362State(printerkit::FamilyStateCore& core) : CPtrFamilyState(core) {}

CPtrV362State::~CPtrV362State() = default;

bool CPtrV362State::Stopped() const
{
    Lock g(StateLock());
    return m_bits.stop;
}

void CPtrV362State::NoteStatusRequest()
{
    Lock g(StateLock());
    const DWORD tick = GetTickCount();
    // Zero means that no request is noted, so a tick count of 0 is stored as 1.
    m_status.requestTick = tick == 0 ? 1 : tick;
}

bool CPtrV362State::ExtendedStatusFlag() const
{
    Lock g(StateLock());
    return m_extendedFlag;
}

void CPtrV362State::InitInstance()
{
    Lock g(StateLock());
    CPtrFamilyState::InitInstance();
    if (HasProperty()) {
        m_asbFlags = PropertyNumber(pid::StatusRequests);
        // Without a receipt no roll state is made, which is why CheckCondition tests RollState()
        // before using it.
        if (PropertyNumber(PIDXPtr_CapRecPresent, 0) == 0) {
            m_initialised = true;
            return;
        }
        SetRollState<CPtrV362RollState>(0, printerkit::RollStore::Service);
    } else {
        SetRollState<CPtrV362RollState>(0, printerkit::RollStore::None, m_asbFlags);
    }
    m_initialised = true;
}

LONG CPtrV362State::CheckCondition(LONG station, LONG* extended)
{
    LONG dummy = 0;
    LONG& ext = extended ? *extended : dummy;
    ext = 0;
    Lock g(StateLock());
    if (!m_initialised) return OPOS_E_ILLEGAL;
    const LONG flags = HasProperty() ? PropertyNumber(pid::StatusRequests) : m_asbFlags;
    // With GS a off no automatic status is expected, so its absence is no error.
    if (!m_status.haveStatus) {
        if (!(flags & kAsbByGsA)) return OPOS_SUCCESS;
        ext = OPOS_EX_NO_REPLY;
        return OPOS_E_ILLEGAL;
    }
    if (IsOfflineExecution()) return CheckConditionOfflineExecution(&ext);
    // The stop flag is tested before the cover, so it is reported when both hold; in the roll's
    // off-line check the cover wins.
    if (m_bits.stop) {
        ext = v362::ExtStopCondition;
        return OPOS_E_EXTENDED;
    }
    if (m_bits.cover) {
        ext = OPOS_EPTR_COVER_OPEN;
        return OPOS_E_EXTENDED;
    }
    // Off line without status bit B is not reported here and goes on to the paper and core checks.
    if (m_bits.offline && m_bits.statusB) return OPOS_E_OFFLINE;
    // The receipt's own check begins with its roll (by its empty sensor), as the core's does.
    if (station == 0 && RollState() && RollState()->IsPaperEmpty()) {
        ext = OPOS_EPTR_REC_EMPTY;
        return OPOS_E_EXTENDED;
    }
    const LONG r = station == 0 ? CheckConditionSt(0, &ext) : CheckConditionElse(&ext);
    if (r != OPOS_SUCCESS || PropertyNumber(pid::ClearBufferOnError) != 1 || m_status.cameBackTick == 0)
        return r;
    // The unsigned difference stays right when the tick count wraps: a stamp of 0xFFFFFF00 read at
    // 0x00000100 gives 512 ms. Exactly 5000 ms still counts as off line.
    if (GetTickCount() - m_status.cameBackTick <= kCameBackMs) return OPOS_E_OFFLINE;
    // Cleared so that a later wrap of the tick count cannot open the window again.
    m_status.cameBackTick = 0;
    return OPOS_SUCCESS;
}

void CPtrV362State::SetAsb(const CoreBytes& r)
{
    if (r.size() < kStatusLength) return;
    Lock g(StateLock());
    // The values are matched by position and must follow the order in which Bits declares its
    // members.
    const Bits now{bit(r, 0, kStatusA),   bit(r, 0, kOffline),      bit(r, 0, kCover),
                   bit(r, 0, kStatusB),   bit(r, 1, kMechanical),   bit(r, 1, kCutter),
                   bit(r, 1, kUnrecoverable), bit(r, 1, kAutoRecoverable), bit(r, 3, kStop)};
    // The first status is compared with flags that are all false, so a cover found open queues 11
    // and one found closed queues nothing.
    if (now.cover != m_bits.cover && PropertyNumber(PIDXPtr_CapCoverSensor) != 0) {
        QueueEvent(printerkit::COposEvent::StatusUpdate, now.cover ? kCoverOpen : kCoverOk);
        if (now.cover && Owner()) Owner()->CountStatistics(statid::ReceiptCoverOpenCount, 1);
    }
    if (HasProperty()) countErrors(now);
    // Going off line arms the stamp of the printer's return.
    if (now.offline && !m_bits.offline) m_status.arming = true;
    if (m_bits.offline && !now.offline && m_status.arming) {
        const DWORD tick = GetTickCount();
        m_status.cameBackTick = tick == 0 ? 1 : tick;
        if (m_status.requestTick != 0) {
            // A request at tick 10000 and the return at 10400 differ by 400 ms, so the stamp is
            // dropped; a return at 11500 keeps it. The request is used up either way.
            if (m_status.cameBackTick - m_status.requestTick <= kRequestNearMs) m_status.cameBackTick = 0;
            m_status.requestTick = 0;
        }
        m_status.arming = false;
    }
    if (now.unrecoverable) m_status.powerOffSeen = true;
    logChanges(now);
    // Replaced only now, because the events, the counts and the log above compare against the old
    // flags.
    m_bits = now;
    TakeAutoStatus(r);
    // In off-line execution the waiters are signalled by SetExtAsb instead.
    if (!IsOfflineExecution()) SignalStatusReceived();
}

// Runs under the lock SetAsb holds and counts an error once, when its bit goes on.
void CPtrV362State::countErrors(const Bits& now)
{
    printerkit::CPtrStateOwner* owner = Owner();
    if (!owner) return;
    if (now.mechanical && !m_bits.mechanical) owner->CountStatistics(statid::HomeErrorCount, 1);
    // An error that begins with the cover open is not counted when the cover closes either, since
    // its bit is by then already stored.
    if (now.autoRecoverable && !m_bits.autoRecoverable && !now.cover)
        owner->CountStatistics(statid::MaximumTempReachedCount, 1);
    if (now.cutter && !m_bits.cutter) owner->CountStatistics(statid::FailedPaperCutCount, 1);
    if (now.unrecoverable && !m_bits.unrecoverable) owner->CountStatistics(statid::PrinterFaultCount, 1);
}

void CPtrV362State::logChanges(const Bits& now)
{
    struct Line {
        bool Bits::*bit;
        LONG kind;
        const char* on;
        const char* off;
    };
    // Rows are logged in this order when several bits change in one status.
    static constexpr Line kLines[] = {
        {&Bits::mechanical, kLogErrors, "mechanical error", "mechanical error cleared"},
        {&Bits::cutter, kLogErrors, "cutter error", "cutter error cleared"},
        {&Bits::unrecoverable, kLogErrors, "unrecoverable error", "unrecoverable error cleared"},
        {&Bits::autoRecoverable, kLogErrors, "recoverable error", "recoverable error cleared"},
        {&Bits::statusB, kLogStatus, "status B on", "status B off"},
        {&Bits::cover, kLogStatus, "cover open", "cover closed"},
        {&Bits::statusA, kLogStatus, "status A on", "status A off"},
        {&Bits::offline, kLogStatus, "offline", "online"},
    };
    for (const Line& l : kLines)
        if (now.*l.bit != m_bits.*l.bit) WriteLog(l.kind, now.*l.bit ? l.on : l.off);
}

void CPtrV362State::SetExtAsb(const CoreBytes& r)
{
    Lock g(StateLock());
    CPtrFamilyState::SetExtAsb(r);
    // A record of one byte leaves the flag as it was.
    if (r.size() >= 2) m_extendedFlag = (static_cast<BYTE>(r[1]) & 0x10) == 0;
    if (IsOfflineExecution()) SignalStatusReceived();
}

}   // namespace posprinter2
