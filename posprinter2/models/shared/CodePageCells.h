// The double-byte cells a multi-font station gives its fonts when the character set changes to a
// code page. Every station writes its rule as data (which code pages count, how many fonts the list
// must hold, and the cell each font takes by code page and by the station's font state) and one
// routine applies it. The property stores pass the code page of a new character set as a write of
// an id with bit 0x100000; `CodePageCellStation` sends those writes to the rule.
#pragma once

#include "platform/base/Types.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/station/CPtrFont.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace posprinter2::multifont {

constexpr LONG kFontMetricBit = LONG{1} << 20;   // the font metrics' ids (0x100000 up) carry a code page
constexpr LONG kAnyCodePage = 0;            // a row for every code page the rule counts

// Which fonts of the list a row is for.
enum class CellFonts {
    All,      // every font
    First,    // the font at position 0
    Others,   // every font after the first
    Number,   // the fonts whose double-byte cell selects the row's printer font number
};

// The font states a station passes with the code page; a row with state bits holds only while the
// station is in all of them (0: always).
enum CellState : unsigned {
    kAnyState = 0,
    kNarrowFonts = 1,   // the narrow (13-dot) font set, or the paper that takes it
    kSmallFonts = 2,    // the small (8 x 16) font set
};

// One row: the double-byte cell width x height for the fonts, code page and state it names.
struct CodePageCell {
    CellFonts fonts;
    LONG number;      // CellFonts::Number: the font number; else unused (0)
    LONG codePage;    // one of the rule's code pages, or kAnyCodePage
    unsigned state;   // CellState bits, kAnyState for every state
    LONG width;
    LONG height;
};

// A station's rule. For each font in order the first row that matches it gives its double-byte
// cell (the single-byte cell stays); a font no row matches keeps its cell.
struct CodePageCellRule {
    size_t fontCount;   // the list must hold exactly this many fonts; 0 any number
    std::vector<CodePageCell> cells;
    std::vector<LONG> codePages = {932, 936, 949, 950};   // the code pages that change anything
};

// The rows most multi-font stations share: the first font 26 x 24 on the narrow fonts, else
// 24 x 24; the others 20 x 24 for 932, 16 x 16 for 949 and the first font's cell for 936 and 950.
const std::vector<CodePageCell>& WideFirstFontCells();

using FontAt = std::function<printerkit::CPtrFont*(size_t)>;

// Applies the rule for a code page to the fontCount fonts fontAt gives; false (nothing changed)
// when the code page is not one of the rule's or the list does not hold the rule's number of fonts.
bool ApplyCodePageCells(const CodePageCellRule& rule, LONG codePage, unsigned state, size_t fontCount,
                        const FontAt& fontAt);

// A write through a station whose ids with bit 0x100000 carry the current font's code page: those
// go to the station's SetFontMetric and answer 0 with extended 0, whatever the raw flag; every
// other id to Base.
template <class Base, class Station>
LONG SetNumberOrCodePage(Station& st, LONG id, LONG value, LONG* extended, LONG internal, LONG mapMode)
{
    if ((id & kFontMetricBit) == 0) return st.Base::SetPropertyNumber(id, value, extended, internal, mapMode);
    if (extended) *extended = 0;
    st.SetFontMetric(id, value);
    return plat::opos::OPOS_SUCCESS;
}

// A station class over Base whose code-page writes give the cells of its rule (CodePageRule) in
// its font state (CodePageCellState).
template <class Base> class CodePageCellStation : public Base {
public:
    using Base::Base;

    LONG SetPropertyNumber(LONG id, LONG value, LONG* extended, LONG internal, LONG mapMode) override
    {
        return SetNumberOrCodePage<Base>(*this, id, value, extended, internal, mapMode);
    }
    // The value is a code page; the id is not read.
    void SetFontMetric(LONG, LONG codePage) override
    {
        ApplyCodePageCells(CodePageRule(), codePage, CodePageCellState(), this->FontCount(),
                           [this](size_t i) { return this->MutableFont(i); });
    }

protected:
    virtual const CodePageCellRule& CodePageRule() const = 0;
    virtual unsigned CodePageCellState() const { return kAnyState; }
};

}   // namespace posprinter2::multifont
