// MarkFeed's look at the label models' mark-status reply: the current or the next top of form is
// refused while byte 3 says there is none to feed to (bits 0x1 and 0x2), the cutter position
// always, the take-up feed while byte 2 bit 0x1 is set and no label waits to be taken.
#pragma once

#include "posprinter/KitNames.h"

namespace posprinter {

inline bool MarkFeedRefused(const CStringEx& reply, LONG type, bool noLabelWaits)
{
    constexpr LONG kCutter = 2, kCurrentTop = 4, kNextTop = 8;
    const auto byteAt = [&](size_t i) -> LONG { return reply.size() > i ? static_cast<BYTE>(reply[i]) : 0; };
    switch (type) {
    case kCurrentTop: return (byteAt(3) & 0x1) != 0;
    case kNextTop: return (byteAt(3) & 0x2) != 0;
    case kCutter: return true;
    default: return (byteAt(2) & 0x1) != 0 && noLabelWaits;
    }
}

}   // namespace posprinter
