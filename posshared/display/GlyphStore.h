// The user-defined glyph store the line-display services share: the codes an application may define
// (the CustomGlyphList text), the glyphs defined so far in ascending code order, each in its
// stored form (the width byte, then the columns, y bytes each), the definition of an application's
// rows (one byte a dot row, the W dots in the low W bits, leftmost highest) turned into those
// columns (the topmost dot in the highest bit, the glyph at the bottom of its 8y-dot column), and
// the define commands (ESC & y c1 c2 and the stored forms of c1 .. c2) that put them on the display.
#pragma once

#include "platform/base/Types.h"
#include "posshared/CStringEx.h"

#include <string>
#include <utility>
#include <vector>

namespace posshared::display {

// How the code list's items are read: every code of an item in 2 or 4 hexadecimal digits (the
// graphic display), or an item taken when one of its codes has 2 or 4 digits, the other any
// number up to 8 (the line display).
enum class CodeDigits { EveryCode, OneCodeOfAnItem };

class GlyphStore {
public:
    // The display's refusals: the store is full.
    static constexpr LONG kExtStoreFull = 60002;

    // height and width in dots (a width of 1 to 8); maxCount the glyphs the display keeps.
    GlyphStore(const std::string& codeList, LONG maxCount, LONG height, LONG width,
               CodeDigits digits = CodeDigits::EveryCode);
    virtual ~GlyphStore() = default;

    // The list: items split at commas, each one code or "low-high", codes in hexadecimal (blanks
    // around them allowed). 0 when the whole list was read, OPOS_E_ILLEGAL at an item that is not
    // taken (the ranges read before it are kept).
    LONG ParseGlyphCodeList(const std::string& codeList);
    // 0, or OPOS_E_ILLEGAL with ext 60002 (full, even for a code already defined), 300001 (a code
    // the list does not allow) or 300002 (length other than the glyph height). Nothing changes on
    // a refusal.
    LONG DefineGlyphData(LONG code, const BYTE* data, LONG length, LONG& ext);
    // The stored form of one glyph: the width byte, then the columns.
    CStringEx Convert(const BYTE* data) const;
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
    CodeDigits m_digits;
    long m_last = -1;
    std::vector<LONG> m_codes;
    std::vector<CStringEx> m_glyphs;
    std::vector<std::pair<LONG, LONG>> m_ranges;
};

}   // namespace posshared::display
