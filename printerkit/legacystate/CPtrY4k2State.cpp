#include "printerkit/legacystate/CPtrY4k2State.h"

namespace printerkit::legacystate {

namespace {

constexpr LONG kSlip = 1;
constexpr LONG kInsertionDone = 0x80009;

}   // namespace

// ---- the QV-N367's slip

void CPtrN367SlpState::SetAsb(const CoreBytes& record)
{
    const bool hadPath = m_flagB || m_flagC;
    CPtrPredicateSlpState::SetAsb(record);
    if (!Bound()) return;
    if (!m_flagB && !m_flagC) {
        m_bothSeen = 0;
        if (hadPath) (*m_holder)->SetPropertyNumber(kInsertionDone, 0, kSlip, 1);
    }
}

}   // namespace printerkit::legacystate
