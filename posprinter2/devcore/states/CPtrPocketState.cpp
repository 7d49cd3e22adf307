/*
 * Picks two sensor bits out of each automatic status before the core handles the record; a fourth
 * byte of 0x04 gives 1 and 0.
 */
#include "posprinter2/devcore/states/CPtrPocketState.h"

namespace posprinter2 {

namespace {
constexpr size_t kSensorByte = 3;
constexpr BYTE kSensorBit2 = 0x04, kSensorBit3 = 0x08;
}   // namespace

CPtrPocket98State::~CPtrPocket98State() = default;

void CPtrPocket98State::SetAsb(const CoreBytes& record)
{
    // A record of three bytes or fewer keeps the earlier bits but still reaches the core.
    if (record.size() > kSensorByte) {
        const BYTE b = static_cast<BYTE>(record[kSensorByte]);
        m_byte4Bit2 = (b & kSensorBit2) ? 1 : 0;
        m_byte4Bit3 = (b & kSensorBit3) ? 1 : 0;
    }
    CPtrCommonState::SetAsb(record);
}

}   // namespace posprinter2
