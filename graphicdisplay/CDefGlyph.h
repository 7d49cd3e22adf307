// The graphic display's glyph store: the shared store with the display's definition check and the
// conversion of an application's rows (one byte a dot row, the W dots in the low W bits, leftmost
// highest) into the display's columns (y bytes each, the topmost dot in the highest bit), the
// glyph put at the bottom of its 8y-dot column. Widths from 1 to 8 dots.
#pragma once

#include "posshared/display/GlyphStore.h"

namespace graphicdisplay {

using posshared::CStringEx;

class CDefGlyph : public posshared::display::GlyphStore {
public:
    // The display's refusals: the store is full.
    static constexpr LONG kExtStoreFull = 60002;

    using GlyphStore::GlyphStore;

    // 0, or OPOS_E_ILLEGAL with ext 60002 (full, even for a code already defined), 300001 (a code
    // the list does not allow) or 300002 (length other than the glyph height). Nothing changes on
    // a refusal.
    LONG DefineGlyphData(LONG code, const BYTE* data, LONG length, LONG& ext);
    // The stored form of one glyph: the width byte, then the columns.
    CStringEx Convert(const BYTE* data) const;
};

}   // namespace graphicdisplay
