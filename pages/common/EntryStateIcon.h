// The icons of the entry states of the device lists (network printers, key-input devices):
// stored a check mark, added or edited a pencil, marked for removal a waste bin; 16 x 16, magenta
// (0xFF00FF) the transparent colour.
#pragma once

#include "platform/gdi/Gdi.h"

namespace netpages {
// A new bitmap the caller deletes; null when it cannot be made. States outside 0 to 2 draw the bin.
HBITMAP EntryStateIcon(int state);
}   // namespace netpages
