#include "posprinter2/models/shared/CodePageCells.h"

#include <algorithm>

namespace posprinter2::multifont {

namespace {

bool rowHolds(const CodePageCell& row, size_t position, LONG number, LONG codePage, unsigned state)
{
    if (row.codePage != kAnyCodePage && row.codePage != codePage) return false;
    if ((row.state & state) != row.state) return false;
    switch (row.fonts) {
    case CellFonts::All: return true;
    case CellFonts::First: return position == 0;
    case CellFonts::Others: return position > 0;
    case CellFonts::Number: return number == row.number;
    }
    return false;
}

}   // namespace

const std::vector<CodePageCell>& WideFirstFontCells()
{
    static const std::vector<CodePageCell> cells = {
        {CellFonts::First, 0, kAnyCodePage, kNarrowFonts, 26, 24},
        {CellFonts::First, 0, kAnyCodePage, kAnyState, 24, 24},
        {CellFonts::Others, 0, 932, kAnyState, 20, 24},
        {CellFonts::Others, 0, 949, kAnyState, 16, 16},
        {CellFonts::Others, 0, kAnyCodePage, kNarrowFonts, 26, 24},
        {CellFonts::Others, 0, kAnyCodePage, kAnyState, 24, 24},
    };
    return cells;
}

bool ApplyCodePageCells(const CodePageCellRule& rule, LONG codePage, unsigned state, size_t fontCount,
                        const FontAt& fontAt)
{
    if (std::find(rule.codePages.begin(), rule.codePages.end(), codePage) == rule.codePages.end())
        return false;
    if (rule.fontCount != 0 && fontCount != rule.fontCount) return false;
    for (size_t i = 0; i < fontCount; ++i) {
        printerkit::CPtrFont* font = fontAt(i);
        if (!font) continue;
        printerkit::FontCell single{}, dual{};
        font->GetMetrics(&single, &dual);
        const auto row = std::find_if(rule.cells.begin(), rule.cells.end(), [&](const CodePageCell& r) {
            return rowHolds(r, i, dual[printerkit::kFontKind], codePage, state);
        });
        if (row == rule.cells.end()) continue;
        dual[printerkit::kCellWidth] = row->width;
        dual[printerkit::kCellHeight] = row->height;
        font->SetMetrics(single, dual);
    }
    return true;
}

}   // namespace posprinter2::multifont
