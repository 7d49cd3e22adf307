// The display command builder as a table of byte sequences.
#include "linedisplay/output/CDispCmd.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace linedisplay;

namespace {

using Bytes = std::vector<BYTE>;

// One builder call and what it must give. Return value and bytes are held apart because empty
// output has two meanings: 0 where there is nothing to send (row 14, a font in character mode) and
// -1 where the value is refused (row 13, font 12).
struct Row {
    const char* what;
    // Receives the output string so that a row can fill it first: row 8 puts in three 0xAA bytes
    // and expects none left, so a builder must empty its output even when it returns 0.
    std::function<LONG(CStringEx&)> build;
    LONG length;
    Bytes expected;
};

constexpr LONG k932 = 932;

}   // namespace

TEST(DispCmd, BuildersGiveTheirBytes)
{
    // The default is character mode, where positions go out one-based in a single 4-byte command
    // and size and font builders give nothing.
    const CDispCmd text;
    const CDispCmd graphic(1);
    // Code page number and attribute flags share one word. The lambdas capture this and both
    // builders by reference, so all three must outlive the table.
    const LONG w = 437 | attr::kBlink;
    // Argument order is not byte order: row 1 passes row 2, column 300, yet the column goes first,
    // low byte leading (300 = 0x012C, sent 2C 01), and row 10 passes 2, 3 and expects 3, 2. A
    // character set is always 3 + 3 + 7 + 7 = 20 bytes, and the double-byte mode switched off
    // precedes the other one: 0x60 then 0x61 for 932, the reverse for 936.
    const Row rows[] = {
        /*  0*/ {"character position 0,0", [&](CStringEx& o) { return text.BuildCursorPosition(o, 0, 0); }, 4,
                 {0x1F, 0x24, 1, 1}},
        /*  1*/ {"graphic position column 300 row 2", [&](CStringEx& o) { return graphic.BuildCursorPosition(o, 2, 300); }, 18,
                 {0x1F, 0x28, 0x44, 4, 0, 6, 0x30, 0x2C, 0x01, 0x1F, 0x28, 0x44, 4, 0, 6, 0x31, 0x02, 0x00}},
        /*  2*/ {"blink on", [&](CStringEx& o) { return text.BuildBlink(o, 5); }, 7, {0x1F, 0x28, 0x47, 2, 0, 0x21, 0x31}},
        /*  3*/ {"reverse off", [&](CStringEx& o) { return text.BuildReverse(o, 0); }, 7, {0x1F, 0x28, 0x47, 2, 0, 0x22, 0x30}},
        /*  4*/ {"932: four commands, 20 bytes", [&](CStringEx& o) { return text.BuildCharacterSet(o, k932); }, 20,
                 {0x1B, 0x74, 1, 0x1B, 0x52, 8, 0x1F, 0x28, 0x47, 2, 0, 0x60, 0, 0x1F, 0x28, 0x47, 2, 0, 0x61, 1}},
        /*  5*/ {"936", [&](CStringEx& o) { return text.BuildCharacterSet(o, 936); }, 20,
                 {0x1B, 0x74, 0, 0x1B, 0x52, 0, 0x1F, 0x28, 0x47, 2, 0, 0x61, 0, 0x1F, 0x28, 0x47, 2, 0, 0x60, 1}},
        /*  6*/ {"858", [&](CStringEx& o) { return text.BuildCharacterSet(o, 858); }, 20,
                 {0x1B, 0x74, 0x13, 0x1B, 0x52, 0, 0x1F, 0x28, 0x47, 2, 0, 0x61, 0, 0x1F, 0x28, 0x47, 2, 0, 0x60, 0}},
        /*  7*/ {"1252 shares 999's table", [&](CStringEx& o) { return text.BuildCharacterSet(o, 1252); }, 20,
                 {0x1B, 0x74, 0x10, 0x1B, 0x52, 0, 0x1F, 0x28, 0x47, 2, 0, 0x61, 0, 0x1F, 0x28, 0x47, 2, 0, 0x60, 0}},
        /*  8*/ {"1250 has no table", [&](CStringEx& o) { o.assign(3, 0xAA); return text.BuildCharacterSet(o, 1250); }, 0, {}},
        /*  9*/ {"size, character mode", [&](CStringEx& o) { return text.BuildSizeCommand(o, 2, 3); }, 0, {}},
        /* 10*/ {"size, graphic mode", [&](CStringEx& o) { return graphic.BuildSizeCommand(o, 2, 3); }, 8,
                 {0x1F, 0x28, 0x47, 3, 0, 0x20, 3, 2}},
        /* 11*/ {"font 10", [&](CStringEx& o) { return graphic.BuildFontCommand(o, 10); }, 7, {0x1F, 0x28, 0x47, 2, 0, 0x40, 0x30}},
        /* 12*/ {"font 11", [&](CStringEx& o) { return graphic.BuildFontCommand(o, 11); }, 7, {0x1F, 0x28, 0x47, 2, 0, 0x40, 0x31}},
        /* 13*/ {"font 12 refused", [&](CStringEx& o) { return graphic.BuildFontCommand(o, 12); }, -1, {}},
        /* 14*/ {"font, character mode", [&](CStringEx& o) { return text.BuildFontCommand(o, 10); }, 0, {}},
        /* 15*/ {"line spacing", [&](CStringEx& o) { return graphic.BuildLineSpacingCommand(o, 4); }, 7,
                 {0x1F, 0x28, 0x48, 2, 0, 0x20, 4}},
        /* 16*/ {"same words", [&](CStringEx& o) { return text.BuildAttributeChange(o, w, w); }, 0, {}},
        /* 17*/ {"scale and font bits only", [&](CStringEx& o) {
                     // The new word comes before the old one. Bits 12 to 19 and the small font
                     // differ here, but a character-mode builder has no command for them.
                     return text.BuildAttributeChange(o, w | 0xFF000 | attr::kSmallFont, w); }, 0, {}},
        /* 18*/ {"complement: blink, reverse, set in order", [&](CStringEx& o) { return text.BuildAttributeChange(o, w, ~w); }, 34,
                 {0x1F, 0x28, 0x47, 2, 0, 0x21, 0x31, 0x1F, 0x28, 0x47, 2, 0, 0x22, 0x30,
                  0x1B, 0x74, 0, 0x1B, 0x52, 0, 0x1F, 0x28, 0x47, 2, 0, 0x61, 0, 0x1F, 0x28, 0x47, 2, 0, 0x60, 0}},
        /* 19*/ {"reverse only", [&](CStringEx& o) { return text.BuildAttributeChange(o, 437 | attr::kReverse, 437); }, 7,
                 {0x1F, 0x28, 0x47, 2, 0, 0x22, 0x31}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i << ": " << rows[i].what);
        // A fresh string per row keeps one row's bytes out of the next.
        CStringEx out;
        EXPECT_EQ(rows[i].build(out), rows[i].length);
        EXPECT_EQ(Bytes(out.begin(), out.end()), rows[i].expected);
    }
}
