/*
 * Turns the printer's automatic and extended status records into paper flags, store properties and
 * slip events, and answers whether a station may print now. The device object builds its station
 * states in InitInstance and keeps a second, non-owning pointer to the slip. A slip record is
 * handled by comparison: the old answers are saved, the new bits decoded, and the answers worked
 * out again to decide on events and store writes. The reported side arrives separately through
 * SetExtAsb and makes SetAsb hold back near-end events when it disagrees with the store. Without a
 * store the slip only decodes its flags.
 */
#include "printerkit/legacystate/CPtrG9kState.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/station/StationIds.h"

namespace printerkit::legacystate {

using namespace plat::opos;

namespace {

enum : LONG { kReceipt = 0, kSlip = 1, kJournal = 2, kDevice = -1, kUnboundSlip = 10 };
// The first two are masks tested against the station flags; the third is a whole value compared
// with stid::Head.
enum : LONG { kInkOne = 0x10, kInkTwo = 0x20, kInkjetPaper = 4 };
enum : LONG { kSlipEmpty = 27, kSlipNearEmpty = 28, kSlipPaperOk = 29 };

// This and clear() both give 0 when the record is too short, so a missing byte counts as neither
// set nor clear.
inline LONG bit(const CoreBytes& r, size_t i, int b) { return i < r.size() && (BYTE(r[i]) >> b & 1) ? 1 : 0; }
inline LONG clear(const CoreBytes& r, size_t i, int b) { return i < r.size() && !(BYTE(r[i]) >> b & 1) ? 1 : 0; }

// The family's cartridge state of a station bound to the store: two cartridges win over one.
std::unique_ptr<CPtrInkBaseState> boundInk(printerkit::CPtrBaseProperty** holder, printerkit::COposEvent* events,
                                           LONG station, LONG capAsb)
{
    // Flags 0x30 carry both masks and give the two-cartridge state, which is why this test comes
    // first.
    if (capAsb & kInkTwo) return std::make_unique<CPtrG9kInk2State>(holder, events, station);
    if (capAsb & kInkOne) return std::make_unique<CPtrG9kInkState>(holder, events, station);
    return nullptr;
}

}   // namespace

// ---- receipt

void CPtrG9kRollState::InitInstance()
{
    if (m_bound) {
        // A bound roll gets a cartridge state only on the inkjet head, and an existing one is kept
        // when InitInstance runs again.
        if (!m_inkState && Number(stid::Head, m_station) == kInkjetPaper)
            m_inkState = boundInk(m_holder, m_events, m_station, m_stationFlags);
    } else if (m_stationFlags & kInkTwo) {
        m_inkState = std::make_unique<CPtrG9kInk2State>(m_station);
    } else if (!m_inkState && (m_stationFlags & kInkOne)) {
        m_inkState = std::make_unique<CPtrG9kInkState>(m_station);
    }
    m_instanceReady = 1;
}

// The common roll reads a receipt's near end and end from byte 2 bits 1 and 3: it is handed the
// family's bits 0 and 2 in their place, so that its events and log stay the same.
void CPtrG9kRollState::SetAsb(const CoreBytes& record)
{
    // A record under three bytes has no byte 2 to rearrange and passes unchanged, as do records
    // for another station.
    if (m_station != kReceipt || record.size() < 3) {
        CPtrRollCommonState::SetAsb(record);
        return;
    }
    CoreBytes moved = record;
    // Bits 1 and 3 are cleared first because the slip reads them as its waiting and feeding flags;
    // left in, a waiting slip would look like a receipt near its end. Byte 2 of 0x0A becomes 0x00,
    // and 0x05 becomes 0x0F.
    BYTE b2 = BYTE(moved[2]) & BYTE(~0x0A);
    if (bit(record, 2, 0)) b2 |= 0x02;
    if (bit(record, 2, 2)) b2 |= 0x08;
    moved[2] = static_cast<char>(b2);
    CPtrRollCommonState::SetAsb(moved);
}

// ---- slip

CPtrG9kSlpState::CPtrG9kSlpState(printerkit::CPtrBaseProperty** holder, printerkit::COposEvent* events)
    : CPtrSlpCommonState(holder, events), m_special(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{}
CPtrG9kSlpState::CPtrG9kSlpState(LONG capAsb)
    : CPtrSlpCommonState(capAsb), m_special(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{}
CPtrG9kSlpState::~CPtrG9kSlpState() = default;

void CPtrG9kSlpState::InitInstance()
{
    // Without a store only mask 0x20 creates a cartridge state here, under station number 10; mask
    // 0x10 alone leaves the slip without one.
    if (!m_inkState) {
        if (Bound()) {
            if (Number(stid::Head, kSlip) == kInkjetPaper)
                m_inkState = boundInk(m_holder, m_events, kSlip, m_stationFlags);
        } else if (m_stationFlags & kInkTwo) {
            m_inkState = std::make_unique<CPtrInk2CommonState>(kUnboundSlip);
        }
    }
    m_instanceReady = 1;
}

// The event is manual-reset, so it stays raised through any number of polls in SideMismatched
// until ResetEventSpecial.
void CPtrG9kSlpState::SetEventSpecial() { SetEvent(m_special.get()); }
void CPtrG9kSlpState::ResetEventSpecial() { ResetEvent(m_special.get()); }

void CPtrG9kSlpState::SetSlipNumber(LONG id, LONG value)
{
    // The store pointer is read through the holder at each write; when it is null the write is
    // dropped.
    if (*m_holder) (*m_holder)->SetPropertyNumber(id, value, kSlip, 1);
}

LONG CPtrG9kSlpState::IsSlipSideValid() { return Bound() && Number(stid::SlipSideToFeed, kSlip) != 0 ? 1 : 0; }

LONG CPtrG9kSlpState::IsSlipEmpty()
{
    // Both sensors with m_flagB prove a form whatever the side. Otherwise one path flag is enough,
    // but only once a side to feed is set: with m_flagC alone, side 0 gives 1 (empty) and side 1
    // gives 0.
    if (m_topPaper && m_bottomPaper && m_flagB) return 0;
    return IsSlipSideValid() && (m_flagB || m_flagC) ? 0 : 1;
}

// The face's own path flag: the second on the front, the first on the back.
LONG CPtrG9kSlpState::IsSlipNearEnd()
{
    // The answer is also 0 when either paper sensor sees nothing, so 0 does not mean there is
    // paper; SetAsb checks emptiness beside it.
    const bool front = !Bound() || Number(stid::StationSide, kSlip) == 1;
    const LONG sideFlag = front ? m_flagC : m_flagB;
    return m_topPaper && m_bottomPaper && !sideFlag ? 1 : 0;
}

LONG CPtrG9kSlpState::IsSlipEmptyForEvent() const
{
    // The latch changes what holds the form. With m_bottomPaper set and both path flags clear, the
    // answer is 1 before the latch and 0 after it.
    if (!m_bothSeen) {
        if (m_flagB) return 0;
        return !m_topPaper ? 1 : !m_flagC ? 1 : 0;
    }
    if (m_bottomPaper || m_flagB) return 0;
    return !m_flagC ? 1 : 0;
}

LONG CPtrG9kSlpState::IsState(LONG item)
{
    if (!m_instanceReady) return -1;
    switch (item) {
    case 14: return IsWaitingForSlip();
    case 15: return IsSlipFeeding();
    case 16: return IsSlipInsertable();
    case 17: return IsSlipAtEntrance();
    default: return CPtrSlpCommonState::IsState(item);
    }
}

// While the slip is being fed its sensors say nothing of the form: only the cartridges count.
LONG CPtrG9kSlpState::CheckCondition(LONG, LONG* extended)
{
    *extended = 0;
    if (!m_instanceReady) return OPOS_SUCCESS;
    const auto ink = [&] { return m_inkState ? m_inkState->CheckCondition(extended) : OPOS_SUCCESS; };
    if (!Bound()) return ink();
    // Order decides the error: no paper at the top sensor is a wrong mode, while paper there
    // without a form in the path is reported as empty, and only when SlipOutput is 0. Cartridges
    // are asked last.
    if (!m_topPaper) {
        *extended = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    if (Number(stid::SlipOutput, kSlip) == 0 && IsSlipEmpty() == 1) {
        *extended = OPOS_EPTR_SLP_EMPTY;
        return OPOS_E_EXTENDED;
    }
    return ink();
}

bool CPtrG9kSlpState::SideMismatched()
{
    // A zero timeout only polls, so status handling is not held up here.
    if (WaitForSingleObject(m_special.get(), 0) == WAIT_OBJECT_0 || m_extAsbFlag) return true;
    // Side 1 gives 1 and side 2 gives 0, matching m_extReady, which is 1 for the front. Side 2
    // with m_extReady 1 is therefore a mismatch.
    return Number(stid::StationSide, kSlip) % 2 != m_extReady;
}

void CPtrG9kSlpState::QueueSlipEvent(LONG value)
{
    // Slip events must go through here, since SetAsb relies on the remembered value to avoid
    // repeating paper-ok.
    QueueEvent(printerkit::COposEvent::StatusUpdate, value);
    m_lastSlipEvent = value;
}

void CPtrG9kSlpState::SetAsb(const CoreBytes& record)
{
    if (!Bound()) {
        Decode(record, true);
        m_feeding = bit(record, 2, 3);
        m_waiting = bit(record, 2, 1);
        return;
    }
    if (Number(PIDXPtr_CapSlpPresent, kSlip) == 0) return;
    // These must be read before Decode overwrites the flags they are computed from.
    const LONG oldNearEnd = IsSlipNearEnd(), oldEmpty = IsSlipEmpty(), oldTop = m_topPaper, oldFeeding = m_feeding,
               oldOut = IsSlipEmptyForEvent();
    Decode(record, Number(PIDXPtr_CapSlpFullslip, kSlip) != 0);
    m_feeding = bit(record, 2, 3);
    m_waiting = bit(record, 2, 1);
    // The start of feeding voids the old side, so IsSlipSideValid gives 0 until a side is set
    // again. This comes before the emptiness is worked out below, because IsSlipEmpty reads that
    // number.
    if (!oldFeeding && m_feeding) SetSlipNumber(stid::SlipSideToFeed, 0);
    if (!oldTop && m_topPaper) SetSlipNumber(stid::SlipRemovalWait, 0);
    // The latch must be up to date before IsSlipEmptyForEvent is asked again further down.
    if (m_topPaper && m_bottomPaper) m_bothSeen = 1;
    if (oldTop && !m_topPaper) m_bothSeen = 0;

    const LONG nearEnd = IsSlipNearEnd(), empty = IsSlipEmpty();
    bool okDue = false;
    // On a mismatch the near-end change is not queued, and it is not made up for later, because
    // the next record compares with the flags stored now.
    if (SideMismatched()) {
        if (empty == 0 && nearEnd == 0 && m_lastSlipEvent != kSlipPaperOk) QueueSlipEvent(kSlipPaperOk);
    } else if (Number(PIDXPtr_CapSlpNearEndSensor, kSlip) != 0 && nearEnd != oldNearEnd && empty == 0) {
        if (nearEnd == 1)
            QueueSlipEvent(kSlipNearEmpty);
        else
            okDue = true;
    }
    const LONG out = IsSlipEmptyForEvent();
    // Empty events do not depend on the side: they are queued during a mismatch too.
    if (Number(PIDXPtr_CapSlpEmptySensor, kSlip) != 0 && out != oldOut) {
        if (out == 1) {
            QueueSlipEvent(kSlipEmpty);
            // Dropping the latch makes the next form be judged by the rule for one not yet fully
            // in.
            m_bothSeen = 0;
        } else if (nearEnd == 0) {
            okDue = true;
        }
    }
    // Either branch above may ask for paper-ok; a single event answers both, and none follows when
    // paper-ok was the last one queued.
    if (okDue && m_lastSlipEvent != kSlipPaperOk) QueueSlipEvent(kSlipPaperOk);
    // The print side is written only when emptiness changes: 0 when the form goes, and 1 or 2 from
    // the last reported side when one comes.
    if (empty != oldEmpty) {
        if (empty == 1) {
            SetSlipNumber(stid::SlipSideToFeed, 0);
            SetSlipNumber(PIDXPtr_SlpPrintSide, 0);
        } else {
            SetSlipNumber(PIDXPtr_SlpPrintSide, m_extReady ? 1 : 2);
        }
    }
}

void CPtrG9kSlpState::SetExtAsb(const CoreBytes& record)
{
    // Stored even without a store or a form, since SetAsb needs it when a form arrives. A record
    // without byte 1 gives 0, the back.
    m_extReady = clear(record, 1, 5);
    if (!Bound() || IsSlipEmpty() == 1) return;
    // With a form in place, the reported side sets the print side only while no side to feed is
    // set.
    if (IsSlipSideValid() == 0) SetSlipNumber(PIDXPtr_SlpPrintSide, m_extReady ? 1 : 2);
}

// ---- device

bool CPtrG9kState::NamesModel(std::string_view text)
{
    // The match is case-sensitive and may lie anywhere in the text.
    static constexpr std::string_view kModels[] = {"QV-G9222", "QV-G9666", "QV-G9888", "QV-G9333"};
    for (std::string_view model : kModels)
        if (text.find(model) != std::string_view::npos) return true;
    return false;
}

void CPtrG9kState::InitInstance()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Cleared first so that a printer without a slip leaves it null, which the methods below test
    // for.
    m_g9kSlip = nullptr;
    auto slip = [this](std::unique_ptr<CPtrG9kSlpState> s) {
        // The raw pointer is taken before the move, which empties s; m_slipState owns the object.
        m_g9kSlip = s.get();
        m_slipState = std::move(s);
        m_slipState->InitInstance();
    };
    if (Bound()) {
        if (Number(PIDXPtr_CapJrnPresent, kJournal) != 0) {
            m_journalState = std::make_unique<CPtrRollCommonState>(m_holder, m_events, kJournal);
            m_journalState->InitInstance();
        }
        if (Number(PIDXPtr_CapRecPresent, kReceipt) != 0) {
            m_receiptState = std::make_unique<CPtrG9kRollState>(m_holder, m_events, kReceipt);
            m_receiptState->InitInstance();
        }
        if (Number(PIDXPtr_CapSlpPresent, kSlip) != 0)
            slip(std::make_unique<CPtrG9kSlpState>(m_holder, m_events));
    } else {
        m_journalState = std::make_unique<CPtrRollCommonState>(kJournal, m_defaultStationFlags);
        m_journalState->InitInstance();
        m_receiptState = std::make_unique<CPtrG9kRollState>(kReceipt, m_defaultStationFlags);
        m_receiptState->InitInstance();
        slip(std::make_unique<CPtrG9kSlpState>(m_defaultStationFlags));
    }
    m_instanceReady = 1;
}

void CPtrG9kState::SetEventSpecial()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_g9kSlip) m_g9kSlip->SetEventSpecial();
}

void CPtrG9kState::ResetEventSpecial()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_g9kSlip) m_g9kSlip->ResetEventSpecial();
}

void CPtrG9kState::SetExtAsb(const CoreBytes& record)
{
    // The common handling runs first, so the slip receives the flag as that call leaves it.
    CPtrCommonState::SetExtAsb(record);
    if (m_g9kSlip) m_g9kSlip->SetExtAsbFlag(m_extendedFlag);
}

void CPtrG9kState::PassExtAsbFlag()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_g9kSlip) m_g9kSlip->SetExtAsbFlag(m_extendedFlag);
}

LONG CPtrG9kState::CheckConditionSt(LONG station, LONG* extended)
{
    *extended = 0;
    // A station's own failure wins over offline, and the offline answer clears any extended code
    // left by this call.
    const LONG rc = CheckStations(station, extended);
    if (rc != OPOS_SUCCESS) return rc;
    if (m_offline) {
        *extended = 0;
        return OPOS_E_OFFLINE;
    }
    if (!m_slipState) return OPOS_SUCCESS;
    // One answer serves both ways: receipt and journal are refused while it is 1, the slip while
    // it is not. A slip state that is not ready answers -1, which counts as not in place.
    const bool inPlace = m_slipState->IsState(21) == 1;
    if (station == kReceipt || station == kJournal) {
        if (!inPlace) return OPOS_SUCCESS;
        *extended = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    if (station != kSlip) return OPOS_SUCCESS;
    if (!inPlace) {
        *extended = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    if (Number(stid::SlipOutput, kSlip) == 0 && m_slipState->IsState(11) == 1) {
        *extended = OPOS_EPTR_SLP_EMPTY;
        return OPOS_E_EXTENDED;
    }
    return OPOS_SUCCESS;
}

}   // namespace printerkit::legacystate
