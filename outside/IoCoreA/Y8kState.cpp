// The Y8k printers' slip items. The fourth automatic-status byte carries the station's sensors,
// the extended status ('9', FS ( e) the slip bits of the common decoding; each item reads the
// bytes that carry it. Meanings: README.md.
#include "outside/IoCoreA/include/PtrCommonState.h"

namespace {

constexpr size_t kSlipByte = 3;
constexpr int kWaiting = 0x01, kAtEntry = 0x02, kHeld = 0x04, kMoving = 0x08, kInStation = 0x20;
constexpr int kSlipBits = 0x3F;
// The stamp unit's run: the second automatic-status byte.
constexpr size_t kStampByte = 1;
constexpr int kStampBit = 0x01;
// The extended status byte's slip bits, and its MICR reader's bit (set while it does not read).
constexpr BYTE kExtWaiting = 0x04, kExtEjecting = 0x08, kExtInPath = 0x10, kExtMicrIdle = 0x01;

}   // namespace

void CPtrY8kState::SetAsb(const CoreBytes& record)
{
    // Only a whole automatic status counts (as the common decoding takes it).
    if (record.size() <= kSlipByte || (static_cast<unsigned char>(record[0]) & 0x93) != 0x10) {
        CPtrCommonState::SetAsb(record);
        return;
    }
    const int bits = static_cast<unsigned char>(record[kSlipByte]) & kSlipBits;
    // The common conditions and status updates read the byte as the legacy slip sensors (0x01 top
    // and 0x02 bottom absent, 0x04 the form's end not reached): a form the station holds (also
    // while it turns over) is a whole slip at top and bottom (paper OK), anything else no slip.
    CoreBytes common = record;
    char& b3 = common[kSlipByte];
    b3 = static_cast<char>(static_cast<unsigned char>(b3) & ~kSlipBits);
    b3 = static_cast<char>(static_cast<unsigned char>(b3) | ((bits & kHeld) ? 0x04 : 0x03));
    CPtrCommonState::SetAsb(common);
    m_slip = bits;
}

void CPtrY8kState::SetExtAsb(const CoreBytes& record)
{
    CPtrCommonState::SetExtAsb(record);
    if (record.size() >= 2) m_micrReading = (static_cast<unsigned char>(record[1]) & kExtMicrIdle) == 0;
}

LONG CPtrY8kState::ItemOf(LONG item, LONG station)
{
    const int bits = m_slip;
    if (station != 1 || bits < 0 || !HasStation(1)) return CPtrCommonState::ItemOf(item, station);
    const BYTE ext = m_status.ext;
    const auto has = [bits](int mask) { return (bits & mask) != 0; };
    // The MICR reader's view (the one-value form): items 11 to 22 from the legacy slip flags, the
    // check at the top sensor once it lies in the station past the entry, at the bottom one while
    // held, at the entrance while laid in and not held, and the read under way while the extended
    // status says the reader reads.
    if (StandsAlone() && item >= 11 && item <= 22) {
        const SlipFlags micr{has(kInStation) && !has(kAtEntry), has(kHeld), has(kAtEntry) && !has(kHeld), m_micrReading};
        return SlipItem(item, micr);
    }
    const bool formIn = has(kInStation) || has(kAtEntry);
    const bool laidIn = has(kAtEntry) && !has(kHeld);
    switch (item) {
    case 11: return has(kMoving) || laidIn;   // moving, or laid in and not yet taken hold of
    case 14: return !formIn;                  // no slip
    case 16: return !has(kHeld) && !has(kMoving) && (!formIn || laidIn);   // nothing held or lying
    case 17: return laidIn;
    case 19: return !formIn;                  // out: taken away
    case 21: return has(kInStation) && has(kHeld) && !has(kMoving);
    case 22: return has(kHeld);
    case 23: return has(kMoving);
    case 33: return has(kMoving) || (ext & kExtEjecting) != 0;   // the station busy
    case 35: return has(kInStation) && !has(kHeld) && !has(kAtEntry) && !has(kMoving);   // ejected, lying
    case 36: return has(kWaiting) || (ext & kExtWaiting) != 0;
    case 37: return (has(kMoving) && !has(kHeld)) || (ext & kExtEjecting) != 0;
    case 38: return !formIn && !(ext & kExtInPath);
    case 39: return formIn || (ext & kExtInPath) != 0;
    default: return CPtrCommonState::ItemOf(item, station);
    }
}

void CPtrY3kState::SetAsb(const CoreBytes& record)
{
    if (record.size() > kStampByte && (static_cast<unsigned char>(record[0]) & 0x93) == 0x10)
        m_stamping = (static_cast<unsigned char>(record[kStampByte]) & kStampBit) != 0;
    CPtrY8kState::SetAsb(record);
}

LONG CPtrY3kState::ItemOf(LONG item, LONG station)
{
    if (item == 24 && station == 1 && HasStation(1)) return m_stamping ? 1 : 0;
    return CPtrY8kState::ItemOf(item, station);
}
