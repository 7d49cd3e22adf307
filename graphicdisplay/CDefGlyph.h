// The graphic display's glyph store: the shared store, every code of its list in 2 or 4 digits.
// Widths from 1 to 8 dots; the definition checks and the rows turned into columns are the store's.
#pragma once

#include "posshared/display/GlyphStore.h"

namespace graphicdisplay {

using posshared::CStringEx;
using CDefGlyph = posshared::display::GlyphStore;

}   // namespace graphicdisplay
