/*
 * Turns glyph bitmaps given row by row into the column bytes that are stored. DefineGlyphData
 * makes the checks Convert relies on, then stores its result under the code.
 */
#include "graphicdisplay/CDefGlyph.h"

#include "platform/opos/OposConstants.h"

namespace graphicdisplay {

using namespace plat::opos;

CStringEx CDefGlyph::Convert(const BYTE* data) const
{
    // The result is the width byte, then ColumnBytes() bytes per column, top bit uppermost. With h
    // 12 and w 5, pad is 4, so row 0 lands on bit 0x08 of the first byte, and c runs from 3 to 7.
    const LONG h = Height(), w = Width(), y = ColumnBytes();
    const LONG pad = (8 - h % 8) % 8;           // empty rows above the data
    const LONG blankBits = (8 - w % 8) % 8;     // unused high bits of each row byte
    CStringEx out;
    out.push_back(static_cast<BYTE>(w));
    for (LONG c = blankBits; c < 8 * ((w + 7) / 8); ++c) {
        for (LONG k = 0; k < y; ++k) {
            BYTE b = 0;
            for (LONG j = 0; j < 8; ++j) {
                const LONG row = 8 * k + j - pad;
                if (row < 0 || row >= h) continue;
                if (data[row] & (0x80 >> (c % 8))) b = static_cast<BYTE>(b | (0x80 >> j));
            }
            out.push_back(b);
        }
    }
    return out;
}

LONG CDefGlyph::DefineGlyphData(LONG code, const BYTE* data, LONG length, LONG& ext)
{
    // Tested before the code, so a full store also refuses a code it already holds.
    if (Count() >= MaxCount()) {
        ext = kExtStoreFull;
        return OPOS_E_ILLEGAL;
    }
    if (IsGlyphCodeAllowed(code) != OPOS_SUCCESS) {
        ext = badArgument(1);
        return OPOS_E_ILLEGAL;
    }
    // Convert reads one byte per row, hence length must equal the height and the width fit in 8
    // bits.
    if (length != Height() || Width() < 1 || Width() > 8) {
        ext = badArgument(2);
        return OPOS_E_ILLEGAL;
    }
    StoreGlyph(code, Convert(data));
    ext = 0;
    return OPOS_SUCCESS;
}

}   // namespace graphicdisplay
