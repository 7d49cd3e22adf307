/*
 * Answers seven slip items by running a table's formula over the four current slip flags. IsState
 * and the named queries share SlipItem, so both read the same table; other items fall through to
 * the common state.
 */
#include "printerkit/legacystate/SlipPredicates.h"

namespace printerkit::legacystate {

LONG SlipItem(const SlipPredicateTable& table, LONG item, const SlipFlags& flags)
{
    SlipPredicate formula = nullptr;
    switch (item) {
    case 12: formula = table.nearEnd; break;
    case 14: formula = table.waiting; break;
    case 15: formula = table.feeding; break;
    case 16: formula = table.insertable; break;
    case 17: formula = table.atEntrance; break;
    case 19: formula = table.outOfPlace; break;
    case 20: formula = table.inPath; break;
    default: return -1;
    }
    // Every table entry must be set, as it is called unchecked. With the common table, item 14
    // with only top set gives 1; adding a gives 0.
    return formula(flags) ? 1 : 0;
}

// The table is kept by reference, so it must outlive the state.
CPtrPredicateSlpState::CPtrPredicateSlpState(printerkit::CPtrBaseProperty** holder, printerkit::COposEvent* events,
                                             const SlipPredicateTable& table)
    : CPtrSlpCommonState(holder, events), m_table(table)
{}

CPtrPredicateSlpState::CPtrPredicateSlpState(LONG stationFlags, const SlipPredicateTable& table)
    : CPtrSlpCommonState(stationFlags), m_table(table)
{}

// The common state names path flag A m_flagB and path flag B m_flagC.
SlipFlags CPtrPredicateSlpState::Flags() const
{
    // Filled by position: all four are bool, so a swapped pair would still compile.
    return {m_flagB != 0, m_flagC != 0, m_topPaper != 0, m_bottomPaper != 0};
}

LONG CPtrPredicateSlpState::IsState(LONG item)
{
    if (!m_instanceReady) return -1;
    const LONG value = SlipItem(m_table, item, Flags());
    // Only -1 falls through; 0 is a real answer.
    return value >= 0 ? value : CPtrSlpCommonState::IsState(item);
}

LONG CPtrPredicateSlpState::IsSlipNearEnd() { return SlipItem(m_table, 12, Flags()); }
LONG CPtrPredicateSlpState::IsSlipTopOnlyWithoutB() { return SlipItem(m_table, 14, Flags()); }
LONG CPtrPredicateSlpState::IsSlipTopOnly() { return SlipItem(m_table, 15, Flags()); }
LONG CPtrPredicateSlpState::IsSlipTopClearWithB() { return SlipItem(m_table, 17, Flags()); }
LONG CPtrPredicateSlpState::IsSlipFlagBOrC() { return SlipItem(m_table, 20, Flags()); }

}   // namespace printerkit::legacystate
