/*
 * Answers questions about the slip from the paper flags the common slip state keeps, overriding
 * just the items this family answers differently, and plugs that slip state into the printer
 * state.
 */
#include "posprinterlegacy/models/slip814/CPtr814State.h"

#include <memory>

namespace posprinterlegacy {

LONG CPtr814SlpState::IsState(LONG item)
{
    // -1 keeps "not ready yet" apart from a real 0.
    if (!m_instanceReady) return -1;
    // m_flagB and m_flagC are the first and second path sensors.
    switch (item) {
    case 12: return m_topPaper && m_bottomPaper && m_flagB && !m_flagC ? 1 : 0;
    case 14:
    case 15: return 0;
    case 16: return 1;
    case 17: return m_flagB && m_flagC ? 1 : 0;
    case 19: return !m_flagC ? 1 : 0;
    default: return CPtrSlpCommonState::IsState(item);
    }
}

// A bound slip state shares this object's property holder and events; an unbound one starts from
// the default station flags alone.
std::unique_ptr<printerkit::CPtrStBaseState> CPtr814State::MakeSlipState(bool bound)
{
    if (bound) return std::make_unique<CPtr814SlpState>(m_holder, m_events);
    return std::make_unique<CPtr814SlpState>(m_defaultStationFlags);
}

}   // namespace posprinterlegacy
