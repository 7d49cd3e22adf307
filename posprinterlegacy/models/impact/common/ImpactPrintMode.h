// The print-mode commands of the impact families: ESC ! with one mode byte, and the N124 and N184
// families' print mode with FS ! beside it for the multi-byte printers.
#pragma once

#include "posprinterlegacy/output/CPtrCommonRcmd.h"

namespace posprinterlegacy {

// ESC !'s mode byte from font, bold, underline, height and width: 0x01 font B (non-zero), 0x08
// bold, 0x80 underline, 0x10 double height (2), 0x20 double width (2). The 814 and ZJ-N859
// builders' character commands.
BYTE PrintModeByte(LONG font, LONG bold, LONG underline, LONG height, LONG width);

// The print mode (command 38) of the N124 and N184 families for a station: nothing unless
// 1 <= height <= the current font's HeightMax and 1 <= width <= its WidthMax; else 1B 21 n (n: 0x01
// the first flag, 0x08 the second, 0x80 the third, 0x10 height 2, 0x20 width 2) and, where
// 0x10006 is 2 or 3, 1C 21 m (m: 0x80 the third flag, 0x08 height 2, 0x04 width 2).
CStringEx BuildPrintModeCommand(const CPtrCommonRcmd& rcmd, LONG station, LONG first, LONG second, LONG third,
                                LONG height, LONG width);

}   // namespace posprinterlegacy
