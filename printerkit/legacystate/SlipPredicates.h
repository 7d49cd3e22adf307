// The slip items of the slip-state classes as data: each item a formula over the four slip flags
// that the automatic status gives (path flags A and B, the top and the bottom sensor), one table
// per class, each written as the common one with some formulas changed. CPtrPredicateSlpState is
// the common slip state answering its items 12, 14, 15, 16, 17, 19 and 20 from such a table; every
// other item, the flags themselves and the events are the common state's.
#pragma once

#include "printerkit/legacystate/CPtrCommonState.h"

#include <memory>
#include <new>

namespace printerkit::legacystate {

struct SlipFlags {
    bool a = false, b = false, top = false, bottom = false;
};

using SlipPredicate = bool (*)(const SlipFlags&);

struct SlipPredicateTable {
    SlipPredicate nearEnd;      // item 12
    SlipPredicate waiting;      // item 14, the printer waits for a slip
    SlipPredicate feeding;      // item 15, a slip is being fed
    SlipPredicate insertable;   // item 16
    SlipPredicate atEntrance;   // item 17
    SlipPredicate outOfPlace;   // item 19
    SlipPredicate inPath;       // item 20
};

namespace slip {
constexpr bool Never(const SlipFlags&) { return false; }
constexpr bool TopBottomNotA(const SlipFlags& f) { return f.top && f.bottom && !f.a; }
constexpr bool TopBottomANotB(const SlipFlags& f) { return f.top && f.bottom && f.a && !f.b; }
constexpr bool TopBottomNeitherPath(const SlipFlags& f) { return f.top && f.bottom && !f.a && !f.b; }
constexpr bool TopNotBottomNotA(const SlipFlags& f) { return f.top && !f.bottom && !f.a; }
constexpr bool TopNotBottomNotBoth(const SlipFlags& f) { return f.top && !f.bottom && !(f.a && f.b); }
constexpr bool TopNotBottom(const SlipFlags& f) { return f.top && !f.bottom; }
constexpr bool NotTop(const SlipFlags& f) { return !f.top; }
constexpr bool NotBottom(const SlipFlags& f) { return !f.bottom; }
constexpr bool NotTopA(const SlipFlags& f) { return !f.top && f.a; }
constexpr bool NotTopANotBottom(const SlipFlags& f) { return !f.top && f.a && !f.bottom; }
constexpr bool NotTopBothNotBottom(const SlipFlags& f) { return !f.top && f.a && f.b && !f.bottom; }
constexpr bool BothNotBottom(const SlipFlags& f) { return f.a && f.b && !f.bottom; }
constexpr bool NotBNotBottom(const SlipFlags& f) { return !f.b && !f.bottom; }
constexpr bool AOrB(const SlipFlags& f) { return f.a || f.b; }
constexpr bool AOrBOrBottom(const SlipFlags& f) { return f.a || f.b || f.bottom; }
}   // namespace slip

// The common slip state's formulas.
inline constexpr SlipPredicateTable kCommonSlipPredicates = {
    slip::TopBottomNotA, slip::TopNotBottomNotA, slip::TopNotBottom, slip::NotTop,
    slip::NotTopA,       slip::NotTop,           slip::AOrB,
};

inline constexpr SlipPredicateTable kY4k2SlipPredicates = [] {
    SlipPredicateTable t = kCommonSlipPredicates;
    t.nearEnd = slip::TopBottomANotB;
    t.waiting = slip::TopNotBottomNotBoth;
    t.atEntrance = slip::NotTopBothNotBottom;
    return t;
}();

inline constexpr SlipPredicateTable kN367SlipPredicates = [] {
    SlipPredicateTable t = kCommonSlipPredicates;
    t.nearEnd = kY4k2SlipPredicates.nearEnd;
    t.waiting = slip::Never;
    t.feeding = slip::Never;
    t.insertable = slip::NotBottom;
    t.atEntrance = slip::BothNotBottom;
    t.outOfPlace = slip::NotBNotBottom;
    return t;
}();

inline constexpr SlipPredicateTable kN748SlipPredicates = [] {
    SlipPredicateTable t = kCommonSlipPredicates;
    t.waiting = kY4k2SlipPredicates.waiting;
    t.feeding = slip::TopNotBottomNotBoth;
    t.atEntrance = kY4k2SlipPredicates.atEntrance;
    t.inPath = slip::AOrBOrBottom;
    return t;
}();

inline constexpr SlipPredicateTable kN124SlipPredicates = [] {
    SlipPredicateTable t = kCommonSlipPredicates;
    t.nearEnd = slip::TopBottomNeitherPath;
    t.atEntrance = slip::NotTopANotBottom;
    return t;
}();

// The item's formula in the table; -1 for an item the table does not hold.
LONG SlipItem(const SlipPredicateTable& table, LONG item, const SlipFlags& flags);

class CPtrPredicateSlpState : public CPtrSlpCommonState {
public:
    CPtrPredicateSlpState(printerkit::CPtrBaseProperty** holder, printerkit::COposEvent* events,
                          const SlipPredicateTable& table);
    CPtrPredicateSlpState(LONG stationFlags, const SlipPredicateTable& table);

    LONG IsState(LONG item) override;
    LONG IsSlipNearEnd() override;
    LONG IsSlipTopOnlyWithoutB() override;
    LONG IsSlipTopOnly() override;
    LONG IsSlipTopClearWithB() override;
    LONG IsSlipFlagBOrC() override;

protected:
    SlipFlags Flags() const;

private:
    const SlipPredicateTable& m_table;
};

// A device state whose slip state is the family's Slip class (made on the store and the queue, or
// on the state's station flags when it has no store); everything else is the common state's.
template <class Slip> class CPtrFamilyState : public CPtrCommonState {
public:
    using CPtrCommonState::CPtrCommonState;

protected:
    std::unique_ptr<printerkit::CPtrStBaseState> MakeSlipState() override
    {
        if (Bound()) return std::unique_ptr<printerkit::CPtrStBaseState>(new (std::nothrow) Slip(m_holder, m_events));
        return std::unique_ptr<printerkit::CPtrStBaseState>(new (std::nothrow) Slip(m_defaultStationFlags));
    }
};

}   // namespace printerkit::legacystate
