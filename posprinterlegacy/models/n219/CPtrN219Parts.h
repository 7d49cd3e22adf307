// The QV-N219's printer state and port part.
//
// The slip state answers its items from the family's formulas and keeps three more flags from
// the automatic status: the second top sensor (fourth byte bit 2 clear, item 36), the second bottom
// sensor (bit 0 clear, item 37) and path flag C (bit 6 clear), which counts for the form in the
// path (item 20) beside the path flags. On the half-slip path (CapSlpFullslip 0) both path flags
// are the fourth byte's bit 5. The device state passes items 35 to 37 to the slip.
//
// The port part: the printer's notice 1 (a form at a new position) marks the slip's side as to be
// fed (0x80007), notice 3 ends a reply wait. A slip output while that mark is set, unless its
// flags hold 0x08 or 0x20, first feeds the form to its print position (ESC = 1, GS ( G 0x54 1)
// and waits for it; the mark is cleared before. Reply expectation 100 (a side change) and 0 turn
// the state's special event on and off.
#pragma once

#include "posprinterlegacy/models/common/SlipPredicates.h"
#include "posprinterlegacy/output/CPtrIO.h"

namespace posprinterlegacy {

extern const SlipPredicateTable kN219SlipPredicates;

class CPtrN219SlpState : public CPtrPredicateSlpState {
public:
    CPtrN219SlpState(printerkit::CPtrBaseProperty** holder, printerkit::COposEvent* events)
        : CPtrPredicateSlpState(holder, events, kN219SlipPredicates) {}
    explicit CPtrN219SlpState(LONG stationFlags) : CPtrPredicateSlpState(stationFlags, kN219SlipPredicates) {}

    LONG IsState(LONG item) override;
    void SetAsb(const CoreBytes& record) override;

private:
    LONG m_secondTop = 0, m_secondBottom = 0, m_pathC = 0;
};

class CPtrN219State : public CPtrFamilyState<CPtrN219SlpState> {
public:
    using CPtrFamilyState::CPtrFamilyState;
    LONG IsState(LONG item, LONG station) override;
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

private:
    void FeedSlip(const printerkit::PTR_DATA_INFO& info);
};

}   // namespace posprinterlegacy
