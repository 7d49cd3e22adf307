// The user glyphs of one glyph size (8 x 16 or 5 x 7 dots): the codes the device's glyph list
// allows, the glyphs defined so far as the display's records (a width byte, then the columns from
// the left, the top dot the highest bit), and the commands that download them (ESC & y c1 c2).
#pragma once

#include "posshared/CStringEx.h"

#include <string>
#include <utility>
#include <vector>

namespace linedisplay {

using posshared::CStringEx;

class CDefGlyph {
public:
    // glyphList: comma-separated hexadecimal codes and ranges ("20-7F,A0").
    CDefGlyph(const std::string& glyphList, LONG maximumCount, LONG height, LONG width);

    LONG IsDefinable(LONG code) const;
    // One byte per dot row from the top, the glyph's dots in the lowest width bits (leftmost
    // highest). 0, or 106 with 60002 (table full), 300001 (code) or 300002 (length).
    LONG Define(LONG code, const BYTE* data, LONG length, LONG& extended);
    LONG BuildLastDefinition(CStringEx& out) const;
    LONG BuildRangeDefinition(CStringEx& out, size_t first, size_t last) const;
    LONG BuildAllDefinitions(CStringEx& out) const;

    LONG height() const { return m_height; }
    LONG width() const { return m_width; }
    size_t count() const { return m_table.size(); }
    const std::vector<std::pair<LONG, LONG>>& ranges() const { return m_ranges; }

private:
    LONG m_height, m_width, m_maximum;
    LONG m_columnBytes;
    LONG m_skippedBits;
    std::vector<std::pair<LONG, LONG>> m_ranges;
    // Codes ascending, each with its record.
    std::vector<std::pair<LONG, CStringEx>> m_table;
    LONG m_last = -1;
};

}   // namespace linedisplay
