#include "posprinter2/models/compact/common/CPtrPocketState.h"

#include "posprinter2/devcore/CoreB.h"

namespace posprinter2 {

namespace {
constexpr size_t kSensorByte = 3;
constexpr BYTE kSensorBit2 = 0x04, kSensorBit3 = 0x08;
}   // namespace

CPtrPocket98State::~CPtrPocket98State() = default;

void CPtrPocket98State::SetAsb(const CoreBytes& record)
{
    if (record.size() > kSensorByte) {
        const BYTE b = static_cast<BYTE>(record[kSensorByte]);
        m_byte4Bit2 = (b & kSensorBit2) ? 1 : 0;
        m_byte4Bit3 = (b & kSensorBit3) ? 1 : 0;
    }
    CPtrFamilyState::SetAsb(record);
}

bool ReadPocket98Sensors(printerkit::CPtrBaseState* state, LONG* bit2, LONG* bit3)
{
    const CPtrPocket98State* sensors = devcore::FamilyState<CPtrPocket98State>(state);
    if (!sensors) return false;
    *bit2 = sensors->GetAsbByte4Bit2();
    *bit3 = sensors->GetAsbByte4Bit3();
    return true;
}

}   // namespace posprinter2
