// The display's command builder, font order, screen layouts and character widths as tables.
#include "graphicdisplay/CDispCmd.h"
#include "graphicdisplay/CDispFont.h"
#include "graphicdisplay/CDispLayout.h"
#include "graphicdisplay/DispWidth.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace graphicdisplay;

namespace {

using Bytes = std::vector<BYTE>;

// Copies through the iterators rather than as a C string, because the commands contain zero bytes
// that must be compared too.
Bytes bytesOf(const CStringEx& s) { return Bytes(s.begin(), s.end()); }

// One builder call with the exact bytes it must leave; an empty expected means that the builder
// sends nothing.
struct BuildRow {
    const char* what;
    std::function<LONG(CStringEx&)> build;
    Bytes expected;
};

}   // namespace

// Runs each builder on its own and compares both the bytes and the returned count, so a change to
// a single command shows up under that row's name.
TEST(DispCmd, BuildersGiveTheirBytes)
{
    const CDispCmd cmd;
    const CDispFont latin(437);
    // Cursor rows pass row and column from 0, but the bytes carry the column first and both from
    // 1: row 1, column 19 gives 20, 2. In the commands whose second byte is 0x28, the two bytes
    // after the third are the length of the rest, low byte first: 5, 0 stands before the five
    // bytes 2, 44, 0, 13, 0. Row number 0x105 likewise goes out as 5, 1. Process id 10 becomes the
    // hex digits '0' and 'A'. In rows 6 and 7 the switch set to 0 is sent before the one set to 1.
    // The lambdas hold cmd and latin by reference, so both must outlive the loop.
    const BuildRow rows[] = {
        /*  0*/ {"cursor 0,0", [&](CStringEx& o) { return cmd.MakeCursorPosition(o, 0, 0); }, {0x1F, 0x24, 1, 1}},
        /*  1*/ {"cursor row 1 col 19", [&](CStringEx& o) { return cmd.MakeCursorPosition(o, 1, 19); }, {0x1F, 0x24, 20, 2}},
        /*  2*/ {"charset 437 double-byte on", [&](CStringEx& o) { return cmd.MakeCharset(o, 437, true, latin); },
                 {0x1F, 0x28, 0x4E, 2, 0, 0x30, 1, 0x1B, 0x74, 0, 0x1B, 0x52, 0, 0x1F, 0x28, 0x47, 2, 0, 0x61, 0,
                  0x1F, 0x28, 0x47, 2, 0, 0x60, 0}},
        /*  3*/ {"charset 437 double-byte off", [&](CStringEx& o) { return cmd.MakeCharset(o, 437, false, latin); },
                 {0x1F, 0x28, 0x4E, 2, 0, 0x30, 1, 0x1B, 0x74, 0, 0x1B, 0x52, 0}},
        /*  4*/ {"charset 1234 not in the table", [&](CStringEx& o) { return cmd.MakeCharset(o, 1234, true, latin); },
                 {0x1F, 0x28, 0x4E, 2, 0, 0x30, 1}},
        /*  5*/ {"charset 0", [&](CStringEx& o) { return cmd.MakeCharset(o, 0, true, latin); }, {}},
        /*  6*/ {"code table 932 with switches", [&](CStringEx& o) { return cmd.MakeCodeTable(o, 932, true); },
                 {0x1B, 0x74, 1, 0x1B, 0x52, 8, 0x1F, 0x28, 0x47, 2, 0, 0x60, 0, 0x1F, 0x28, 0x47, 2, 0, 0x61, 1}},
        /*  7*/ {"code table 936 with switches", [&](CStringEx& o) { return cmd.MakeCodeTable(o, 936, true); },
                 {0x1B, 0x74, 0, 0x1B, 0x52, 0, 0x1F, 0x28, 0x47, 2, 0, 0x61, 0, 0x1F, 0x28, 0x47, 2, 0, 0x60, 1}},
        /*  8*/ {"code table 1258", [&](CStringEx& o) { return cmd.MakeCodeTable(o, 1258, false); },
                 {0x1B, 0x74, 52, 0x1B, 0x52, 16}},
        /*  9*/ {"code table 864", [&](CStringEx& o) { return cmd.MakeCodeTable(o, 864, false); },
                 {0x1B, 0x74, 37, 0x1B, 0x52, 17}},
        /* 10*/ {"code table unknown: no switches either", [&](CStringEx& o) { return cmd.MakeCodeTable(o, 949, true); }, {}},
        /* 11*/ {"process id 10", [&](CStringEx& o) { return cmd.MakeProcessIdRequest(o, 10); },
                 {0x1B, 0x3D, 1, 0x1D, 0x28, 0x48, 6, 0, 0x30, 0x30, 'K', 'D', '0', 'A'}},
        /* 12*/ {"character grid 13 x 44", [&](CStringEx& o) { return cmd.MakeCharacterGrid(o, 13, 44); },
                 {0x1F, 0x28, 0x4B, 5, 0, 2, 44, 0, 13, 0}},
        /* 13*/ {"on", [&](CStringEx& o) { return cmd.MakeOnOffCommand(o, true); }, {0x1F, 0x28, 0x4B, 2, 0, 3, 1}},
        /* 14*/ {"row pattern colour", [&](CStringEx& o) { return cmd.MakeRowPatternColor(o, 0x102030, 2); },
                 {0x1F, 0x28, 0x48, 6, 0, 0x23, 0, 0x10, 0x20, 0x30, 2}},
        /* 15*/ {"row colour row 0x0105", [&](CStringEx& o) { return cmd.MakeRowColor(o, 0xFF0000, 0x105); },
                 {0x1F, 0x28, 0x48, 7, 0, 0x22, 0, 0xFF, 0, 0, 5, 1}},
        /* 16*/ {"character colour", [&](CStringEx& o) { return cmd.MakeCharacterColor(o, 0xFFFFFF); },
                 {0x1F, 0x28, 0x47, 5, 0, 0x23, 0, 0xFF, 0xFF, 0xFF}},
        /* 17*/ {"define window 2 standard",
                 [&](CStringEx& o) { return cmd.MakeDefineWindow(o, 2, 0, 0, 20, 2, WindowForm::Standard); },
                 {0x1F, 0x28, 0x44, 0x0D, 0, 1, 2, 0x66, 1, 2, 1, 0, 1, 0, 0x14, 0, 2, 0}},
        /* 18*/ {"define window 2 fixed",
                 [&](CStringEx& o) { return cmd.MakeDefineWindow(o, 2, 0, 0, 20, 2, WindowForm::Fixed); },
                 {0x1B, 0x57, 2, 1, 1, 1, 0x14, 2}},
        /* 19*/ {"delete standard", [&](CStringEx& o) { return cmd.MakeDeleteWindow(o, 3, WindowForm::Standard); },
                 {0x1F, 0x28, 0x44, 2, 0, 2, 3}},
        /* 20*/ {"delete fixed", [&](CStringEx& o) { return cmd.MakeDeleteWindow(o, 1, WindowForm::Fixed); },
                 {0x1B, 0x57, 1, 0}},
        /* 21*/ {"select window 4", [&](CStringEx& o) { return cmd.MakeSelectWindow(o, 4); },
                 {0x1F, 0x28, 0x44, 3, 0, 4, 4, 0}},
        /* 22*/ {"change only above bit 11",
                 [&](CStringEx& o) { return cmd.MakeCharsetChange(o, 0x200000 | 437, 437, false, latin); }, {}},
        /* 23*/ {"change 437 to 1252",
                 [&](CStringEx& o) { return cmd.MakeCharsetChange(o, 1252, 437, false, latin); },
                 {0x1F, 0x28, 0x4E, 2, 0, 0x30, 1, 0x1B, 0x74, 16, 0x1B, 0x52, 0}},
        /* 24*/ {"layout 22 select", [&](CStringEx& o) { CDispLayout l; l.SetLayout(22); return l.MakeSelectCommand(o); },
                 {0x1F, 0x28, 0x4B, 2, 0, 1, 0x16}},
    };
    for (const auto& row : rows) {
        // The three 9s would stay in front of the result if a builder appended, and would remain
        // in the rows that expect no bytes if it returned without clearing.
        CStringEx out(Bytes{9, 9, 9}.data(), 3);   // each builder replaces what was there
        const LONG n = row.build(out);
        EXPECT_EQ(bytesOf(out), row.expected) << row.what;
        // The count must match as well, which means 0 for the rows that send nothing.
        EXPECT_EQ(n, static_cast<LONG>(row.expected.size())) << row.what;
    }
}

// Character set 997 sends one selection for each font, going through the priority list backwards,
// so that font 0, the head of the list for 437, comes at the end.
TEST(DispCmd, UnicodeSelectionSendsTheFirstFontLast)
{
    CDispFont fonts(437);   // 0, 11, 41, 31, 21
    CStringEx out;
    CDispCmd().MakeCharset(out, 997, true, fonts);
    Bytes expected{0x1F, 0x28, 0x4E, 2, 0, 0x30, 2};
    // Each pass adds 8 bytes to the 7 of the opening command, 47 in all; the last byte of each
    // group is the font kind.
    for (BYTE f : {21, 31, 41, 11, 0}) expected.insert(expected.end(), {0x1F, 0x28, 0x4E, 3, 0, 0x3C, 0, f});
    EXPECT_EQ(bytesOf(out), expected);
    // The font list's own builder must give the same bytes, so a change to the sequence has to
    // reach both ways of producing it.
    CStringEx again;
    fonts.MakeUnicodeMode(again);
    EXPECT_EQ(bytesOf(again), expected);
}

// A character set with a font of its own moves that font to the front and leaves the others in the
// order 0, 11, 41, 31, 21. For 949, font 41 leads and 0, 11, 31, 21 follow; 437 and 997 keep the
// basic order.
TEST(DispFont, OrderByCharacterSetAndSetFirst)
{
    const struct {
        LONG characterSet;
        std::vector<LONG> order;
    } rows[] = {
        /* 0*/ {437, {0, 11, 41, 31, 21}},
        /* 1*/ {932, {11, 0, 41, 31, 21}},
        /* 2*/ {936, {21, 0, 11, 41, 31}},
        /* 3*/ {949, {41, 0, 11, 31, 21}},
        /* 4*/ {950, {31, 0, 11, 41, 21}},
        /* 5*/ {997, {0, 11, 41, 31, 21}},
    };
    for (const auto& row : rows) {
        CDispFont f(row.characterSet);
        // The array is sized by kKinds while the comparisons read five entries, so a new font kind
        // means changing those literals and the expected lists too.
        LONG got[CDispFont::kKinds];
        f.CopyTo(got);
        EXPECT_EQ(std::vector<LONG>(got, got + 5), row.order) << row.characterSet;
    }

    CDispFont f(437);
    // Font 31 moves from fourth place to the front; 0, 11 and 41 each slip back by one, and 21
    // stays last.
    EXPECT_EQ(f.SetFirst(31), 1);
    LONG got[CDispFont::kKinds];
    f.CopyTo(got);
    EXPECT_EQ(std::vector<LONG>(got, got + 5), (std::vector<LONG>{31, 0, 11, 41, 21}));
    // Asking for the font that already leads still counts as success and must not disturb the
    // order.
    EXPECT_EQ(f.SetFirst(31), 1);
    f.CopyTo(got);
    EXPECT_EQ(std::vector<LONG>(got, got + 5), (std::vector<LONG>{31, 0, 11, 41, 21}));
    // 12 is not a font kind: the call reports 0 and the list stays as it was.
    EXPECT_EQ(f.SetFirst(12), 0);
    f.CopyTo(got);
    EXPECT_EQ(std::vector<LONG>(got, got + 5), (std::vector<LONG>{31, 0, 11, 41, 21}));
    // Positions run from 1 to 5; the neighbours on both sides, 0 and 6, answer -1 instead of
    // reading outside the list.
    EXPECT_EQ(f.GetAt(0), -1);
    EXPECT_EQ(f.GetAt(6), -1);
    EXPECT_EQ(f.GetAt(5), 21);

    CStringEx out;
    f.MakeFontSelect(out, 99);   // no font kind: the single-byte font
    EXPECT_EQ(bytesOf(out), (Bytes{0x1F, 0x28, 0x4E, 3, 0, 0x3C, 0, 0}));
}

// Rows with standard 0 have no maximum grid or areas, so those fields are 0. In the split layouts
// the text area and the other area add up to the whole screen: layout 28 has heights 267 and 533,
// together 800, at width 480. Layouts 20 and 21 give both areas the same full size.
TEST(DispLayout, Table)
{
    const struct {
        LONG number;
        LONG standard, rows, columns, maxRows, maxColumns, textW, textH, otherW, otherH;
    } rows[] = {
        /* 0*/ {3, 0, 2, 20, 0, 0, 0, 0, 0, 0},
        /* 1*/ {9, 0, 8, 42, 0, 0, 0, 0, 0, 0},
        /* 2*/ {15, 0, 2, 32, 0, 0, 0, 0, 0, 0},
        /* 3*/ {20, 1, 10, 33, 13, 44, 800, 480, 800, 480},
        /* 4*/ {21, 1, 16, 20, 19, 22, 480, 800, 480, 800},
        /* 5*/ {25, 1, 5, 33, 6, 44, 800, 240, 800, 240},
        /* 6*/ {28, 1, 5, 20, 6, 22, 480, 267, 480, 533},
        /* 7*/ {29, 1, 5, 20, 6, 22, 480, 267, 480, 533},
        /* 8*/ {30, 1, 11, 20, 12, 22, 480, 533, 480, 267},
        /* 9*/ {31, 1, 11, 20, 12, 22, 480, 533, 480, 267},
        // Numbers without a row are the standard mode and answer as the default layout.
        /*10*/ {0, 1, 10, 33, 13, 44, 800, 480, 800, 480},
        /*11*/ {17, 1, 10, 33, 13, 44, 800, 480, 800, 480},
        /*12*/ {-4, 1, 10, 33, 13, 44, 800, 480, 800, 480},
    };
    for (const auto& r : rows) {
        // A new object for each row, so that no layout is influenced by the one before it.
        CDispLayout l;
        l.SetLayout(r.number);
        // The number is kept as given even when the table has no such layout: after SetLayout(17),
        // GetLayout answers 17 while GetRows answers 10, the value of layout 20.
        EXPECT_EQ(l.GetLayout(), r.number);
        EXPECT_EQ(l.IsStandardMode(), r.standard) << r.number;
        EXPECT_EQ(l.GetRows(), r.rows) << r.number;
        EXPECT_EQ(l.GetColumns(), r.columns) << r.number;
        EXPECT_EQ(l.GetMaxRows(), r.maxRows) << r.number;
        EXPECT_EQ(l.GetMaxColumns(), r.maxColumns) << r.number;
        EXPECT_EQ(l.GetTextAreaWidth(), r.textW) << r.number;
        EXPECT_EQ(l.GetTextAreaHeight(), r.textH) << r.number;
        EXPECT_EQ(l.GetOtherAreaWidth(), r.otherW) << r.number;
        EXPECT_EQ(l.GetOtherAreaHeight(), r.otherH) << r.number;
    }
    // An object on which SetLayout was never called is layout 20, the same one that supplies the
    // values for unknown numbers above.
    EXPECT_EQ(CDispLayout().GetLayout(), 20);
    EXPECT_EQ(CDispLayout::ListText(28), "No.28, 5rows, 20columns, Text area:Upper, 1 to 2, Portrait");
    EXPECT_EQ(CDispLayout::ListText(16), "");
}

// Checks the path from first byte to cell width in its parts: the length, the packing, the lookup
// in one font, and finally the choice among the fonts of a list.
TEST(DispWidth, Utf8LengthsAndFontWidths)
{
    // The bytes sit on both sides of the range limits: 0xC1 and 0xC2, 0xDF and 0xE0, 0xEF and
    // 0xF0, 0xF4 and 0xF5. Bytes that cannot begin a character count as length 1, which keeps a
    // caller that steps by the length moving forward.
    const struct {
        BYTE first;
        LONG length;
    } lengths[] = {{0x41, 1}, {0x80, 1}, {0xBF, 1}, {0xC1, 1}, {0xC2, 2}, {0xDF, 2},
                   {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF4, 4}, {0xF5, 1}, {0xFF, 1}};
    for (const auto& r : lengths) EXPECT_EQ(Utf8Length(r.first), r.length) << int(r.first);

    // U+00E9, used again below because its width differs between the fonts.
    const BYTE e9[] = {0xC3, 0xA9};
    EXPECT_EQ(PackUtf8(e9), 0xC3A9u);
    const BYTE a[] = {0xE3, 0x81, 0x82};
    EXPECT_EQ(PackUtf8(a), 0xE38182u);

    // Widths in the fonts 11 / 21 / 31 / 41 / 0.
    const struct {
        // The UTF-8 bytes as PackUtf8 joins them, not the code point: U+3042 is looked up as
        // 0xE38182. A width of 0 says that the font lacks the character, not that it takes no
        // room.
        std::uint32_t packed;
        LONG w11, w21, w31, w41, w0;
    } widths[] = {
        /* 0 U+3042*/ {0xE38182, 2, 2, 2, 2, 0},
        /* 1 U+4E00*/ {0xE4B880, 2, 2, 2, 2, 0},
        /* 2 U+AC00*/ {0xEAB080, 0, 0, 0, 2, 0},
        /* 3 U+FF21*/ {0xEFBCA1, 2, 2, 2, 2, 0},
        /* 4 U+FF71*/ {0xEFBDB1, 1, 0, 0, 0, 1},
        /* 5 U+00E9*/ {0xC3A9, 2, 2, 1, 0, 1},
        /* 6 U+20AC*/ {0xE282AC, 2, 2, 2, 0, 1},
        /* 7 'A'   */ {0x41, 1, 1, 1, 1, 1},
        /* 8 ctrl  */ {0x0A, 0, 0, 0, 0, 0},
    };
    for (const auto& r : widths) {
        EXPECT_EQ(WidthInFont(r.packed, 11), r.w11) << std::hex << r.packed;
        EXPECT_EQ(WidthInFont(r.packed, 21), r.w21) << std::hex << r.packed;
        EXPECT_EQ(WidthInFont(r.packed, 31), r.w31) << std::hex << r.packed;
        EXPECT_EQ(WidthInFont(r.packed, 41), r.w41) << std::hex << r.packed;
        EXPECT_EQ(WidthInFont(r.packed, 0), r.w0) << std::hex << r.packed;
        EXPECT_EQ(WidthInFont(r.packed, 7), r.w0)
            << std::hex << r.packed;   // any other kind: the single-byte font
    }

    // The first font of the list that has the character decides; none has it: one cell.
    const BYTE hangul[] = {0xEA, 0xB0, 0x80};
    EXPECT_EQ(CharacterWidth(hangul, CDispFont(437)), 2);   // 0, 11, 41: Korean has it
    // U+FF71 is in font 0, which leads the list for 437, so its one cell is the answer and the
    // later fonts are not asked.
    const BYTE halfKana[] = {0xEF, 0xBD, 0xB1};
    EXPECT_EQ(CharacterWidth(halfKana, CDispFont(437)), 1);
    // The same character gets two widths: 932 puts font 11 first, where it takes two cells, and
    // 950 puts font 31 first, where it takes one.
    EXPECT_EQ(CharacterWidth(e9, CDispFont(932)), 2);
    EXPECT_EQ(CharacterWidth(e9, CDispFont(950)), 1);
    const BYTE nowhere[] = {0xF0, 0x9F, 0x98, 0x80};   // U+1F600
    EXPECT_EQ(CharacterWidth(nowhere, CDispFont(932)), 1);
}

// Goes through the parser's three uses: measuring without an array, an array one slot too small,
// and one that fits exactly.
TEST(DispWidth, NumberLists)
{
    // In " 12, x,7" the leading space is skipped, " x" has no digits and gives 0, and two commas
    // make 4 slots: 12, 0, 7 and the closing 0.
    const struct {
        const char* text;
        LONG needed;
        std::vector<LONG> numbers;   // with the closing 0
    } rows[] = {
        /* 0*/ {"437,932", 3, {437, 932, 0}},
        /* 1*/ {"", 2, {0, 0}},
        /* 2*/ {" 12, x,7", 4, {12, 0, 7, 0}},
        /* 3*/ {"997", 2, {997, 0}},
        /* 4*/ {",", 3, {0, 0, 0}},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(ParseNumberList(r.text, nullptr, 0), r.needed) << r.text;
        // One slot short on purpose. None of the texts contains -5, so a single write into the
        // array would be noticed.
        std::vector<LONG> small(static_cast<size_t>(r.needed - 1), -5);
        EXPECT_EQ(ParseNumberList(r.text, small.data(), r.needed - 1), r.needed) << r.text;
        EXPECT_EQ(small, std::vector<LONG>(static_cast<size_t>(r.needed - 1), -5)) << r.text;   // untouched
        // The same filler shows that the closing 0 is really written and was not there beforehand.
        std::vector<LONG> got(static_cast<size_t>(r.needed), -5);
        EXPECT_EQ(ParseNumberList(r.text, got.data(), r.needed), r.needed) << r.text;
        EXPECT_EQ(got, r.numbers) << r.text;
    }

    // Has to come from new[], because the successful call below releases it with delete[].
    LONG* list = new LONG[1]{42};
    EXPECT_EQ(AllocNumberList("", list), 1);
    EXPECT_EQ(list[0], 42);   // left alone
    // Two commas make 4 slots. From here list points to a new array, which the delete[] at the end
    // releases.
    EXPECT_EQ(AllocNumberList("437,932,997", list), 4);
    EXPECT_EQ(list[0], 437);
    EXPECT_EQ(list[2], 997);
    EXPECT_EQ(list[3], 0);
    delete[] list;
}
