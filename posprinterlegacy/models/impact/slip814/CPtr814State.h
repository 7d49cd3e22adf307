// The printer state of the QV-814 slip printers: the common state whose slip answers its items
// from the family's formulas. The printer never waits for a form nor feeds one in: a form that
// stands on both path sensors is at the entrance, one off the second path sensor is out of place,
// and the near end is the first path sensor alone under a form in place.
#pragma once

#include "posprinterlegacy/output/StateNames.h"

namespace posprinterlegacy {

extern const SlipPredicateTable k814SlipPredicates;

class CPtr814SlpState : public CPtrPredicateSlpState {
public:
    CPtr814SlpState(printerkit::CPtrBaseProperty** holder, printerkit::COposEvent* events)
        : CPtrPredicateSlpState(holder, events, k814SlipPredicates) {}
    explicit CPtr814SlpState(LONG stationFlags) : CPtrPredicateSlpState(stationFlags, k814SlipPredicates) {}
};

class CPtr814State : public CPtrFamilyState<CPtr814SlpState> {
public:
    using CPtrFamilyState::CPtrFamilyState;
};

}   // namespace posprinterlegacy
