/*
 * Adds to the table-driven slip state a handler for the moment a form leaves the path.
 */
#include "printerkit/legacystate/CPtrY4k2State.h"
#include "printerkit/station/StationIds.h"

namespace printerkit::legacystate {

namespace {

constexpr LONG kSlip = 1;

}   // namespace

// ---- the QV-N367's slip

void CPtrN367SlpState::SetAsb(const CoreBytes& record)
{
    // Read before the base call replaces the flags, so the mark is cleared only on the change.
    const bool hadPath = m_flagB || m_flagC;
    CPtrPredicateSlpState::SetAsb(record);
    if (!Bound()) return;
    if (!m_flagB && !m_flagC) {
        m_bothSeen = 0;
        if (hadPath) (*m_holder)->SetPropertyNumber(stid::SlipRemovalWait, 0, kSlip, 1);
    }
}

}   // namespace printerkit::legacystate
