// The QV-N219's printer state and port part.
//
// The slip state answers its items from the family's formulas and keeps three more flags from
// the automatic status: the second top sensor (fourth byte bit 2 clear, item 36), the second bottom
// sensor (bit 0 clear, item 37) and path flag C (bit 6 clear), which counts for the form in the
// path (item 20) beside the path flags. On the half-slip path (CapSlpFullslip 0) both path flags
// are the fourth byte's bit 5. The device state passes items 35 to 37 and the special event
// (on while the port part feeds a form after a side change) to the slip.
//
// The port part: the printer's notice 1 (a form at a new position) marks the slip's side as to be
// fed (0x80007), notice 3 ends a reply wait. A slip output while that mark is set, unless its
// flags hold 0x08 or 0x20, first feeds the form to its print position (ESC = 1, GS ( G 0x54 1)
// and waits for it; the mark is cleared before. Reply expectation 100 (a side change) and 0 turn
// the state's special event on and off; 7 and 8 (the port's exclusive use) and 102 and 103 (the
// reply flag) change nothing else. An output without a station takes the station of the last
// settings sent and no other.
#pragma once

#include "posprinterlegacy/models/common/SlipPredicates.h"
#include "posprinterlegacy/output/CPtrIO.h"

#include <atomic>

namespace posprinterlegacy {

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

class CPtrN219IO : public CPtrIO {
public:
    using CPtrIO::CPtrIO;

    static constexpr LONG kNotifyNewPosition = 1, kNotifyMoved = 3;

    void NotifyEvent(LONG code, const BYTE* data, LONG length) override;
    void PrepareReply(LONG kind, LONG count) override;
    void PrepareOutput(CStringEx& data, printerkit::PTR_DATA_INFO& info) override;
    void PrepareOutputEx(CStringEx& data, printerkit::PTR_DATA_INFO& info, const printerkit::PRINTER_SETTINS& first,
                         const printerkit::PRINTER_SETTINS& second) override;

protected:
    // An output without a station takes the last settings' station, no other.
    bool DefaultsToPresentStation() const override { return false; }

private:
    void FeedSlip(const printerkit::PTR_DATA_INFO& info);
};

}   // namespace posprinterlegacy
