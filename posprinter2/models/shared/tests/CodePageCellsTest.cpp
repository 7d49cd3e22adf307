// The one routine behind every multi-font station's double-byte cells: which code pages and font
// counts it takes, the first row that holds for a font (by position, by font number, by state), and
// what it leaves alone. The stations' own rules are tested with their tables.
#include "posprinter2/models/shared/CodePageCells.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace posprinter2::multifont;
using printerkit::CPtrFont;
using printerkit::FontCell;

// Fonts of the given single-byte widths; every double-byte cell 1 x 1 selecting the font's number.
struct Fonts {
    explicit Fonts(const std::vector<LONG>& numbers)
    {
        for (LONG n : numbers) list.push_back(std::make_unique<CPtrFont>(CPtrFont::Cell(12, 24, n), dual(n)));
    }
    static FontCell dual(LONG number)
    {
        FontCell c = CPtrFont::Cell(1, 1, number);
        c[printerkit::kWidthMax] = 7;
        return c;
    }
    bool apply(const CodePageCellRule& rule, LONG codePage, unsigned state)
    {
        return ApplyCodePageCells(rule, codePage, state, list.size(),
                                  [this](size_t i) { return i < list.size() ? list[i].get() : nullptr; });
    }
    // "wxh" of every double-byte cell, joined by blanks; the single-byte cells and the other words
    // of the double-byte ones must be as made.
    std::string duals() const
    {
        std::string out;
        for (const auto& f : list) {
            FontCell a{}, b{};
            f->GetMetrics(&a, &b);
            EXPECT_EQ(a, CPtrFont::Cell(12, 24, a[printerkit::kFontKind]));
            FontCell rest = b;
            rest[printerkit::kCellWidth] = rest[printerkit::kCellHeight] = 1;
            EXPECT_EQ(rest, dual(b[printerkit::kFontKind]));
            if (!out.empty()) out += ' ';
            out +=
                std::to_string(b[printerkit::kCellWidth]) + "x" + std::to_string(b[printerkit::kCellHeight]);
        }
        return out;
    }
    std::vector<std::unique_ptr<CPtrFont>> list;
};

TEST(CodePageCellsTest, RowsByFontCodePageAndState)
{
    const CodePageCellRule twoFonts = {2, WideFirstFontCells()};
    const CodePageCellRule anyCount = {0, WideFirstFontCells()};
    const CodePageCellRule byNumber = {
        0,
        {{CellFonts::Number, 2, 932, kAnyState, 20, 24},
         {CellFonts::Number, 2, kAnyCodePage, kSmallFonts | kNarrowFonts, 8, 8},
         {CellFonts::All, 0, kAnyCodePage, kAnyState, 24, 24}}};
    const CodePageCellRule firstOnly = {0, {{CellFonts::First, 0, 936, kAnyState, 30, 30}}};
    struct Row {
        const char* name;
        const CodePageCellRule& rule;
        std::vector<LONG> numbers;
        LONG codePage;
        unsigned state;
        bool applied;
        const char* duals;
    };
    const Row rows[] = {
        /* 0 */ {"shared rows 932", twoFonts, {0, 1}, 932, kAnyState, true, "24x24 20x24"},
        /* 1 */ {"shared rows 949 narrow", twoFonts, {0, 1}, 949, kNarrowFonts, true, "26x24 16x16"},
        /* 2 */ {"shared rows 950 narrow", anyCount, {0, 1, 1}, 950, kNarrowFonts, true, "26x24 26x24 26x24"},
        /* 3 */
        {"three fonts where two are asked", twoFonts, {0, 1, 1}, 932, kAnyState, false, "1x1 1x1 1x1"},
        /* 4 */ {"a code page outside the rule", anyCount, {0, 1}, 1252, kNarrowFonts, false, "1x1 1x1"},
        /* 5 */ {"by number, first row wins", byNumber, {0, 2, 1}, 932, kAnyState, true, "24x24 20x24 24x24"},
        /* 6 */ {"every state bit of the row", byNumber, {2}, 936, kSmallFonts, true, "24x24"},
        /* 7 */ {"both state bits", byNumber, {2}, 936, kSmallFonts | kNarrowFonts, true, "8x8"},
        /* 8 */ {"no row holds: left", firstOnly, {0, 1}, 936, kAnyState, true, "30x30 1x1"},
        /* 9 */ {"no fonts", anyCount, {}, 932, kAnyState, true, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Fonts fonts(r.numbers);
        EXPECT_EQ(fonts.apply(r.rule, r.codePage, r.state), r.applied);
        EXPECT_EQ(fonts.duals(), r.duals);
    }
}

}   // namespace
