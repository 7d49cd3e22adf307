// The colour selection of the two-colour thermal printers (the compact C465 and the standard C464
// families): GS ( N 2 0 0x30 0x31 for the first colour (0), 0x32 for the second (1).
#pragma once

#include "posprinter/KitNames.h"

namespace posprinter {

// out gets the selection of colour on a station with two colours; nothing for a single-colour
// station or another colour.
inline void MakeTwoColourSelect(CStringEx& out, bool twoColour, LONG colour)
{
    out.clear();
    if (!twoColour || (colour != 0 && colour != 1)) return;
    out.assign({0x1D, 0x28, 0x4E, 0x02, 0x00, 0x30, static_cast<BYTE>(colour == 1 ? 0x32 : 0x31)});
}

}   // namespace posprinter
