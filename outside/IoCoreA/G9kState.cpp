#include "outside/IoCoreA/include/G9kState.h"

#include "outside/IoCoreCommon/StateHooks.h"

namespace {

constexpr size_t kSlipByte = 3;
constexpr int kWaiting = 0x01, kAtSensor = 0x02, kHeld = 0x04, kMoving = 0x08, kBusy = 0x10, kPresent = 0x20;

}   // namespace

CPtrG9kState::~CPtrG9kState() = default;

void CPtrG9kState::SetAsb(const CoreBytes& record)
{
    // Only a whole automatic status counts (as the common decoding takes it).
    if (record.size() <= kSlipByte || (static_cast<unsigned char>(record[0]) & 0x93) != 0x10) {
        CPtrCommonState::SetAsb(record);
        return;
    }
    const int bits = static_cast<unsigned char>(record[kSlipByte]) & 0x3F;
    // The common conditions read the byte as the legacy slip sensors (0x01 top and 0x02 bottom
    // absent): a form the station holds is a slip at top and bottom, also while it is fed to its
    // printing position (the slip requests of an insertion go out while it moves); anything else
    // no slip.
    CoreBytes common = record;
    char& b3 = common[kSlipByte];
    b3 = static_cast<char>(static_cast<unsigned char>(b3) & ~0x3F);
    if (!(bits & kHeld)) b3 = static_cast<char>(static_cast<unsigned char>(b3) | 0x03);
    CPtrCommonState::SetAsb(common);
    m_slip = bits;
}

void CPtrG9kState::Release()
{
    CPtrCommonState::Release();
    m_slip = -1;
}

LONG CPtrG9kState::IsState(LONG item, LONG station)
{
    if (iocore::g_stateOverride) {
        const LONG v = iocore::g_stateOverride(item, station);
        if (v != -2) return v;
    }
    const int bits = m_slip;
    if (station != 1 || bits < 0) return CPtrCommonState::IsState(item, station);
    const auto on = [bits](int mask) -> LONG { return (bits & mask) != 0 ? 1 : 0; };
    switch (item) {
    case 11: return on(kMoving);
    case 14: return on(kWaiting);
    case 15: return on(kBusy);
    case 16: return (bits & (kPresent | kWaiting)) == 0 ? 1 : 0;
    case 17: return on(kAtSensor);
    case 19: return on(kPresent) ^ 1;
    case 21: return on(kPresent);
    case 22: return on(kHeld);
    case 23: return 0;
    case 38: return (bits & (kPresent | kAtSensor)) == 0 ? 1 : 0;
    default: return CPtrCommonState::IsState(item, station);
    }
}
