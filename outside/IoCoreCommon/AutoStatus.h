// The automatic status of the printer, four bytes b0..b3, as both cores decode it.
#pragma once

#include "platform/base/Types.h"
#include "platform/opos/OposConstants.h"

#include <optional>
#include <string>

namespace iocore {

struct AutoStatus {
    bool drawer = false;             // b0 0x04 drawer connector
    bool offline = false;            // b0 0x08
    bool cover = false;              // b0 0x20 cover open
    bool feed = false;               // b0 0x40 paper fed by the button
    bool mechanical = false;         // b1 0x04
    bool cutter = false;             // b1 0x08
    bool unrecoverable = false;      // b1 0x20
    bool autoRecoverable = false;    // b1 0x40
    bool receiptNearEnd = false;     // b2 0x03
    bool receiptEmpty = false;       // b2 0x0C
    bool journalNearEnd = false;     // b2 0x20
    bool journalEmpty = false;       // b2 0x40
    bool slipTopAbsent = false;      // b3 0x01
    bool slipBottomAbsent = false;   // b3 0x02
    bool slipFlagB = false;          // b3 0x04
    bool slipFlagC = false;          // b3 0x08
    bool slipReady = false;          // b3 0x20

    // record: the four status bytes (more are ignored); nullopt when shorter. Inline: the
    // families' own status handlers decode with it in the service's module as well.
    static std::optional<AutoStatus> decode(const std::string& record);
};

inline std::optional<AutoStatus> AutoStatus::decode(const std::string& r)
{
    if (r.size() < 4) return std::nullopt;
    auto b = [&](int i) { return static_cast<BYTE>(r[static_cast<size_t>(i)]); };
    AutoStatus s;
    s.drawer = b(0) & 0x04;
    s.offline = b(0) & 0x08;
    s.cover = b(0) & 0x20;
    s.feed = b(0) & 0x40;
    s.mechanical = b(1) & 0x04;
    s.cutter = b(1) & 0x08;
    s.unrecoverable = b(1) & 0x20;
    s.autoRecoverable = b(1) & 0x40;
    s.receiptNearEnd = (b(2) & 0x03) != 0;
    s.receiptEmpty = (b(2) & 0x0C) != 0;
    s.journalNearEnd = (b(2) & 0x20) != 0;
    s.journalEmpty = (b(2) & 0x40) != 0;
    s.slipTopAbsent = b(3) & 0x01;
    s.slipBottomAbsent = b(3) & 0x02;
    s.slipFlagB = b(3) & 0x04;
    s.slipFlagC = b(3) & 0x08;
    s.slipReady = b(3) & 0x20;
    return s;
}

// The extended code of the error an automatic status reports, in this order: unrecoverable,
// mechanical, cutter, auto-recoverable (only with the cover closed); 0 for none. S is AutoStatus
// or a core's own record of the same bits.
template <typename S> LONG errorOf(const S& s)
{
    using namespace plat::opos;
    if (s.unrecoverable) return OPOS_EX_UNRECOVERABLE;
    if (s.mechanical) return OPOS_EX_MECHANICAL;
    if (s.cutter) return OPOS_EX_CUTTER;
    if (s.autoRecoverable && !s.cover) return OPOS_EX_AUTO_RECOVERABLE;
    return 0;
}

// A printer state's record S after a release: what the printer reported is forgotten, but for the
// extended and ink bytes, which stand until the printer sends them again.
template <typename S> S releasedRecord(const S& s)
{
    S fresh;
    fresh.ext = s.ext;
    fresh.ink[0] = s.ink[0];
    fresh.ink[1] = s.ink[1];
    return fresh;
}

}   // namespace iocore
