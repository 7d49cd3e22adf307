// The hybrid slip family's device and slip states, their slip items from SlipPredicates.h's
// tables. Kept apart from the family's other parts so that a device on the printer (the MICR
// service) builds the state alone, in its one-value form CPtrY4k2State(capAsb).
#pragma once

#include "printerkit/legacystate/SlipPredicates.h"

namespace printerkit::legacystate {

class CPtrY4k2SlpState : public CPtrPredicateSlpState {
public:
    CPtrY4k2SlpState(printerkit::CPtrBaseProperty** holder, printerkit::COposEvent* events)
        : CPtrPredicateSlpState(holder, events, kY4k2SlipPredicates)
    {}
    explicit CPtrY4k2SlpState(LONG stationFlags) : CPtrPredicateSlpState(stationFlags, kY4k2SlipPredicates) {}
};

// The QV-N367's slip: besides its items, a status that clears both path flags after one was set
// clears the slip insertion mark (0x80009) and the fully-inserted latch.
class CPtrN367SlpState : public CPtrPredicateSlpState {
public:
    CPtrN367SlpState(printerkit::CPtrBaseProperty** holder, printerkit::COposEvent* events)
        : CPtrPredicateSlpState(holder, events, kN367SlipPredicates)
    {}
    explicit CPtrN367SlpState(LONG stationFlags) : CPtrPredicateSlpState(stationFlags, kN367SlipPredicates) {}
    void SetAsb(const CoreBytes& record) override;
};

class CPtrY4k2State : public CPtrFamilyState<CPtrY4k2SlpState> {
public:
    using CPtrFamilyState::CPtrFamilyState;
};

class CPtrN367State : public CPtrFamilyState<CPtrN367SlpState> {
public:
    using CPtrFamilyState::CPtrFamilyState;
};

}   // namespace printerkit::legacystate
