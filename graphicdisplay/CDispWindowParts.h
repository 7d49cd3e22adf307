// The window's constants and byte helpers, shared by its files (CDispWindow*.cpp).
#pragma once

#include "graphicdisplay/CDispWindow.h"

#include <cstdint>

namespace graphicdisplay::windowparts {

inline constexpr LONG kUnicode = 997;
inline constexpr LONG kWordModeBit = 1 << 21;
inline constexpr BYTE LF = 0x0A, CR = 0x0D, ESC = 0x1B, FF = 0x0C;
// Overwrite mode around a line feed that the display carries out itself: US 2 (vertical scroll
// mode), the feed, US 1 (overwrite mode).
inline constexpr BYTE kLineFeedInView[] = {0x1F, 0x02, CR, LF, 0x1F, 0x01};
inline constexpr BYTE kScrollUpInView[] = {0x1F, 0x02, LF, 0x1F, 0x01};

enum : LONG { ScrollUp = 1, ScrollDown = 2, ScrollLeft = 3, ScrollRight = 4 };
enum : LONG {
    PropDeviceEnabled = 3,
    PropColumns = 5002,
    PropCursorColumn = 5004,
    PropCursorRow = 5005,
    PropCursorUpdate = 5006,
    PropInterCharacterWait = 5012,
    PropMarqueeRepeatWait = 5013,
    PropMarqueeType = 5014,
    PropMarqueeUnitWait = 5015,
    PropRows = 5016,
    PropMarqueeFormat = 5017,
    PropCursorType = 5019
};
// A frame the display refused goes again after this pause.
inline constexpr std::uint32_t kResendPauseMs = 10;

inline void append(CStringEx& out, const CStringEx& more) { out.insert(out.end(), more.begin(), more.end()); }
template <size_t N> inline void append(CStringEx& out, const BYTE (&bytes)[N])
{
    out.insert(out.end(), bytes, bytes + N);
}

}   // namespace graphicdisplay::windowparts
