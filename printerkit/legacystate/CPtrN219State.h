// The QV-N219's printer state: the slip state answers its items from the family's formulas and
// keeps three more flags from the automatic status: the second top sensor (fourth byte bit 2
// clear, item 36), the second bottom sensor (bit 0 clear, item 37) and path flag C (bit 6 clear),
// which counts for the form in the path (item 20) beside the path flags. On the half-slip path
// (CapSlpFullslip 0, and in the one-value form, which has no store) both path flags are the fourth
// byte's bit 5. The device state passes items 35 to 37 and the special event (on while the port
// part feeds a form after a side change) to the slip. Kept apart from the port part so that a
// device on the printer (the MICR service) builds the state alone.
#pragma once

#include "printerkit/legacystate/SlipPredicates.h"

#include <atomic>

namespace printerkit::legacystate {

extern const SlipPredicateTable kN219SlipPredicates;

class CPtrN219SlpState : public CPtrPredicateSlpState {
public:
    CPtrN219SlpState(printerkit::CPtrBaseProperty** holder, printerkit::COposEvent* events)
        : CPtrPredicateSlpState(holder, events, kN219SlipPredicates) {}
    explicit CPtrN219SlpState(LONG stationFlags) : CPtrPredicateSlpState(stationFlags, kN219SlipPredicates) {}

    LONG IsState(LONG item) override;
    // With a store: the flags, then the slip's events. While the special event is on (the port
    // part feeds a form after a side change) no near-end or empty event is queued, only a
    // paper-ok (29) for a slip in place that has not had one last; otherwise near end 28 (or a
    // paper-ok due when it went), empty 27, and 29 when the slip came back or the near end went.
    // The slip becoming empty clears its side mark (0x80007) and SlpPrintSide.
    void SetAsb(const CoreBytes& record) override;
    void SetEventSpecial() override { m_special = true; }
    void ResetEventSpecial() override { m_special = false; }

private:
    void Read(const CoreBytes& record, bool fullSlip);
    void QueueSlipEvent(LONG value);

    LONG m_secondTop = 0, m_secondBottom = 0, m_pathC = 0;
    // The last slip event queued (0, 27, 28 or 29).
    LONG m_lastEvent = 0;
    std::atomic<bool> m_special{false};
};

class CPtrN219State : public CPtrFamilyState<CPtrN219SlpState> {
public:
    using CPtrFamilyState::CPtrFamilyState;
    LONG IsState(LONG item, LONG station) override;
    // To the slip's state.
    void SetEventSpecial() override;
    void ResetEventSpecial() override;
};

}   // namespace printerkit::legacystate
