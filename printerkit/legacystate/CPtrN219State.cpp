/*
 * Tracks the slip of one printer model from its automatic status and queues paper events when the
 * answers change. SetAsb saves the old item values, lets Read decode the record, updates the
 * fully-in latch and compares the items again. The special event, set through the device state,
 * replaces those comparisons with a single paper-ok rule. The device state otherwise only routes a
 * few items and that event to the slip under its lock.
 */
#include "printerkit/legacystate/CPtrN219State.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/station/StationUnits.h"

namespace printerkit::legacystate {

using namespace plat::opos;

namespace {

constexpr LONG kItemEmpty = 11, kItemNearEnd = 12, kItemAtBothSensors = 18, kItemInPath = 20, kItemSecondTop = 36, kItemSecondBottom = 37,
               kItemEmptyForEvent = 38;

// A record too short to hold the byte gives false, so a missing byte never sets a flag.
bool clearBit(const CoreBytes& record, size_t byte, int bit)
{
    return record.size() > byte && !(static_cast<unsigned char>(record[byte]) & (1u << bit));
}

}   // namespace

// Built at compile time, so the table is ready before any state object that refers to it. The
// common entries are copied first and three are then replaced.
constinit const SlipPredicateTable kN219SlipPredicates = [] {
    SlipPredicateTable t = kCommonSlipPredicates;
    t.waiting = slip::TopNotBottomNotBoth;
    t.feeding = slip::TopNotBottomNotBoth;
    t.atEntrance = slip::NotTopBothNotBottom;
    return t;
}();

// m_flagB and m_flagC are path flags A and B; m_bothSeen the latch of a form fully in.
LONG CPtrN219SlpState::IsState(LONG item)
{
    if (!m_instanceReady) return -1;
    switch (item) {
    case kItemAtBothSensors: return m_topPaper ? 1 : 0;
    case kItemInPath: return m_flagB || m_flagC || m_pathC ? 1 : 0;
    case kItemSecondTop: return m_secondTop;
    case kItemSecondBottom: return m_secondBottom;
    case kItemEmptyForEvent:
        // Before the latch m_flagB alone decides; after it the bottom sensor and all three path
        // flags must be clear. With only m_pathC set the item is 1 before and 0 after.
        if (m_bothSeen) return !m_bottomPaper && !m_flagB && !m_flagC && !m_pathC ? 1 : 0;
        return !m_flagB ? 1 : 0;
    default: return CPtrPredicateSlpState::IsState(item);
    }
}

void CPtrN219SlpState::Read(const CoreBytes& record, bool fullSlip)
{
    Decode(record, fullSlip);
    // The half-slip path has one path sensor for both flags.
    if (!fullSlip) m_flagC = m_flagB;
    // A clear bit means the flag is on: a fourth byte of 0xFB sets only m_secondTop.
    m_secondBottom = clearBit(record, 3, 0) ? 1 : 0;
    m_secondTop = clearBit(record, 3, 2) ? 1 : 0;
    m_pathC = clearBit(record, 3, 6) ? 1 : 0;
}

void CPtrN219SlpState::QueueSlipEvent(LONG value)
{
    QueueEvent(printerkit::COposEvent::StatusUpdate, value);
    m_lastEvent = value;
}

void CPtrN219SlpState::SetAsb(const CoreBytes& record)
{
    if (!Bound()) {
        Read(record, false);
        return;
    }
    if (Number(PIDXPtr_CapSlpPresent, kIndexSlip) == 0) return;
    // Taken before Read changes the flags. Until the instance is ready each item is -1 both before
    // and after, so the comparisons find no change.
    const LONG oldNearEnd = IsState(kItemNearEnd), oldEmpty = IsState(kItemEmpty), oldOut = IsState(kItemEmptyForEvent);
    const LONG oldTop = m_topPaper;
    Read(record, Number(PIDXPtr_CapSlpFullslip, kIndexSlip) != 0);
    if (!oldTop && m_topPaper) (*m_holder)->SetPropertyNumber(stid::SlipRemovalWait, 0, kIndexSlip, 1);
    if (m_topPaper && m_bottomPaper) m_bothSeen = 1;
    if (oldTop && !m_topPaper) m_bothSeen = 0;
    const LONG nearEnd = IsState(kItemNearEnd), empty = IsState(kItemEmpty);
    if (!m_special) {
        bool okDue = false;
        if (Number(PIDXPtr_CapSlpNearEndSensor, kIndexSlip) != 0 && nearEnd != oldNearEnd && empty != 1) {
            if (nearEnd == 1)
                QueueSlipEvent(28);
            else
                okDue = true;
        }
        // Asked only after the latch was updated above, because item 38 depends on it.
        const LONG out = IsState(kItemEmptyForEvent);
        if (Number(PIDXPtr_CapSlpEmptySensor, kIndexSlip) != 0 && out != oldOut) {
            if (out == 1) {
                QueueSlipEvent(27);
                m_bothSeen = 0;
            } else if (nearEnd != 1) {
                QueueSlipEvent(29);
                // Cancels the paper-ok due from the near end, so one record does not queue it
                // twice.
                okDue = false;
            }
        }
        if (okDue) QueueSlipEvent(29);
    } else if (empty != 1 && m_lastEvent != 29) {
        // While the special event is on, the remembered event keeps later records from repeating
        // paper-ok.
        QueueSlipEvent(29);
    }
    if (empty != oldEmpty) {
        if (empty == 1) (*m_holder)->SetPropertyNumber(stid::SlipSideToFeed, 0, kIndexSlip, 1);
        (*m_holder)->SetPropertyNumber(PIDXPtr_SlpPrintSide, empty == 1 ? 0 : 1, kIndexSlip, 1);
    }
}

void CPtrN219State::SetEventSpecial()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (printerkit::CPtrStBaseState* s = Station(kIndexSlip)) s->SetEventSpecial();
}

void CPtrN219State::ResetEventSpecial()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (printerkit::CPtrStBaseState* s = Station(kIndexSlip)) s->ResetEventSpecial();
}

LONG CPtrN219State::IsState(LONG item, LONG station)
{
    if (item >= 35 && item <= 37) {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        // Gives -1 until the instance is ready and a status is known, and also for a station that
        // does not exist.
        if (!m_instanceReady || !StatusKnown()) return -1;
        printerkit::CPtrStBaseState* s = Station(station);
        return s ? s->IsState(item) : -1;
    }
    return CPtrFamilyState::IsState(item, station);
}

}   // namespace printerkit::legacystate
