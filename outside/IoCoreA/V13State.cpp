/*
 * Adds a waiting label to the common printer state. SetAsb records it from a whole status, IsState
 * reports it, and CheckCondition turns it into an extended error when the common check finds
 * nothing wrong.
 */
#include "outside/IoCoreA/include/V13State.h"

#include "platform/opos/OposConstants.h"

namespace {

constexpr size_t kLabelByte = 3;
constexpr unsigned char kLabelBit = 0x04;

}   // namespace

CPtrV13State::~CPtrV13State() = default;
CPtrV13LinerFreeState::~CPtrV13LinerFreeState() = default;

// Other records leave the last value standing. In a whole status a fourth byte of 0x04 gives 1 and
// 0x03 gives 0.
void CPtrV13State::SetAsb(const CoreBytes& record)
{
    CPtrCommonState::SetAsb(record);
    // Only a whole automatic status counts (as the common decoding takes it).
    if (record.size() > kLabelByte && (static_cast<unsigned char>(record[0]) & 0x93) == 0x10)
        m_labelWaiting = (static_cast<unsigned char>(record[kLabelByte]) & kLabelBit) ? 1 : 0;
}

LONG CPtrV13State::IsState(LONG item, LONG station)
{
    if (item == kItemLabelWaiting) return m_labelWaiting;
    return CPtrCommonState::IsState(item, station);
}

LONG CPtrV13State::CheckCondition(LONG kind, LONG reserved, LONG statusCode, LONG mask, LONG* extended)
{
    const LONG r = CPtrCommonState::CheckCondition(kind, reserved, statusCode, mask, extended);
    if (r != plat::opos::OPOS_SUCCESS || kind != 0 || m_labelWaiting != 1) return r;
    if (extended) *extended = kLabelWaiting;
    return plat::opos::OPOS_E_EXTENDED;
}
