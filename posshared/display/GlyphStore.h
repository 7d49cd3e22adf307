// The user-defined glyph store the line-display services share: the codes an application may define
// (the CustomGlyphList text), the glyphs defined so far in ascending code order, each in its
// stored form (the width byte, then the columns, y bytes each), and the define commands
// (ESC & y c1 c2 and the stored forms of c1 .. c2) that put them on the display.
#pragma once

#include "platform/base/Types.h"
#include "posshared/CStringEx.h"

#include <string>
#include <utility>
#include <vector>

namespace posshared::display {

class GlyphStore {
public:
    // height and width in dots; maxCount the glyphs the display keeps.
    GlyphStore(const std::string& codeList, LONG maxCount, LONG height, LONG width);
    virtual ~GlyphStore() = default;

    // The list: items split at commas, each one code or "low-high", codes in hexadecimal of 2 or 4
    // digits. 0 when the whole list was read, OPOS_E_ILLEGAL at a malformed item (the ranges read
    // before it are kept).
    LONG ParseGlyphCodeList(const std::string& codeList);
    // 0 when some range holds code, else OPOS_E_ILLEGAL.
    LONG IsGlyphCodeAllowed(LONG code) const;
    // Stores or replaces the glyph of code; it becomes the glyph stored last.
    void StoreGlyph(LONG code, const CStringEx& storedForm);
    // The define command of the glyph stored last: 0, or OPOS_E_ILLEGAL with none stored.
    LONG BuildDefineLast(CStringEx& out) const;
    // One define command per run of consecutive codes, appended in code order: 0, or
    // OPOS_E_ILLEGAL with none stored.
    LONG BuildDefineAll(CStringEx& out) const;
    // out becomes the define command of the stored glyphs first..last (indexes in code order);
    // whether any glyph went in (last below first: the head only, false).
    bool BuildDefineRun(CStringEx& out, size_t first, long last) const;

    LONG Count() const { return static_cast<LONG>(m_codes.size()); }
    LONG MaxCount() const { return m_maxCount; }
    LONG Height() const { return m_height; }
    LONG Width() const { return m_width; }
    // Bytes of one column: ceil(height / 8).
    LONG ColumnBytes() const { return m_columnBytes; }
    const std::vector<LONG>& Codes() const { return m_codes; }
    const std::vector<std::pair<LONG, LONG>>& Ranges() const { return m_ranges; }

private:
    LONG m_height;
    LONG m_width;
    LONG m_maxCount;
    LONG m_columnBytes;
    long m_last = -1;
    std::vector<LONG> m_codes;
    std::vector<CStringEx> m_glyphs;
    std::vector<std::pair<LONG, LONG>> m_ranges;
};

}   // namespace posshared::display
