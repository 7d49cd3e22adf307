/*
 * Holds the slip's status formulas: a copy of the common table with six entries replaced.
 */
#include "posprinterlegacy/models/impact/slip814/CPtr814State.h"

namespace posprinterlegacy {

namespace {
constexpr bool always(const SlipFlags&) { return true; }
constexpr bool bothPaths(const SlipFlags& f) { return f.a && f.b; }
constexpr bool notB(const SlipFlags& f) { return !f.b; }
}   // namespace

// constinit demands a compile-time value, so objects built during static initialisation find the
// table filled.
constinit const SlipPredicateTable k814SlipPredicates = [] {
    SlipPredicateTable t = kCommonSlipPredicates;
    t.nearEnd = slip::TopBottomANotB;
    t.waiting = slip::Never;
    t.feeding = slip::Never;
    t.insertable = always;
    t.atEntrance = bothPaths;
    t.outOfPlace = notB;
    return t;
}();

}   // namespace posprinterlegacy
