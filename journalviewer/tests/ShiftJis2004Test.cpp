/*
 * Checks the Shift_JIS-2004 decoder from three sides: chosen codes with their exact UTF-16 units,
 * the order and make-up of the table, and agreement with the system's code page 932. The first
 * test covers results of no, one and two units, and the second reads the table directly without
 * decoding. The third takes its expected text from the platform's decoder, so it depends on page
 * 932 being available there.
 */
#include "journalviewer/ShiftJis2004.h"

#include "platform/base/Strings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using journalviewer::ShiftJis2004;

TEST(ShiftJis2004, DecodesAndSplits)
{
    // A result has 0, 1 or 2 units, and a unit that is not used must be 0. Two units are either a
    // base with a second character, or one code point above U+FFFF: U+2000B less 0x10000 is
    // 0x1000B, whose upper ten bits give 0xD840 and lower ten 0xDC0B.
    struct Row {
        std::uint32_t code;
        int count;
        char16_t first, second;
        const char* source;
    } rows[] = {
        /*  0 */ {0x8140, 1, 0x3000, 0, "decoder: ideographic space"},
        /*  1 */ {0x82A0, 1, 0x3042, 0, "decoder: hiragana a"},
        /*  2 */ {0x82F5, 2, 0x304B, 0x309A, "decoder: base and combining mark"},
        /*  3 */ {0x8663, 2, 0x00E6, 0x0300, "decoder: base and combining mark"},
        /*  4 */ {0x8685, 2, 0x02E9, 0x02E5, "decoder: tone letters"},
        /*  5 */ {0x87A0, 2, 0xD840, 0xDC0B, "decoder: U+2000B as a surrogate pair"},
        /*  6 */ {0x815C, 1, 0x2014, 0, "decoder: em dash"},
        /*  7 */ {0x81D4, 1, 0xFF5F, 0, "decoder: white parenthesis"},
        /*  8 */ {0x81D5, 1, 0xFF60, 0, "decoder: white parenthesis"},
        /*  9 */ {0xDE40, 0, 0, 0, "decoder: a katakana byte is no lead"},
        /* 10 */ {0xFCFD, 0, 0, 0, "decoder: trail outside the range"},
        /* 11 */ {0x5C, 1, 0x00A5, 0, "decoder: yen sign"},
        /* 12 */ {0x7E, 1, 0x203E, 0, "decoder: overline"},
        /* 13 */ {0x41, 1, 0x0041, 0, "decoder: single bytes as themselves"},
        /* 14 */ {0xA1, 1, 0xFF61, 0, "decoder: half-width katakana"},
        /* 15 */ {0xDF, 1, 0xFF9F, 0, "decoder: half-width katakana"},
        /* 16 */ {0x00, 0, 0, 0, "decoder: 0 gives nothing"},
        /* 17 */ {0x80, 0, 0, 0, "decoder: other single bytes give nothing"},
        /* 18 */ {0x10000, 0, 0, 0, "beyond every code"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << "code 0x" << r.code << ": " << r.source);
        auto u = ShiftJis2004::toUtf16(r.code);
        EXPECT_EQ(u.count, r.count);
        EXPECT_EQ(u.first, r.first);
        EXPECT_EQ(u.second, r.second);
        // The first unit fills the upper half even when it stands alone: 0x8140 packs to
        // 0x30000000, 0x82F5 to 0x304B309A.
        EXPECT_EQ(u.packed(), static_cast<std::uint32_t>(r.first) << 16 | r.second);
    }
}

TEST(ShiftJis2004, TableHasTheStandardsShape)
{
    namespace t = journalviewer::sjis2004;
    EXPECT_TRUE(std::is_sorted(t::kTable, t::kTable + t::kTableSize,
                               [](const t::Entry& a, const t::Entry& b) { return a.code < b.code; }));
    int doubles = 0, above = 0, pairs = 0;
    for (std::size_t i = 0; i < t::kTableSize; ++i) {
        // Single-byte codes are left out, so the totals below count double-byte codes alone.
        if (t::kTable[i].code <= 0xFF) continue;
        ++doubles;
        // A value from 0x10000 to 0x10FFFF is one code point that needs surrogates. A larger one
        // cannot be a code point and is counted apart, as a pair.
        above += t::kTable[i].value > 0xFFFF && t::kTable[i].value <= 0x10FFFF;
        pairs += t::kTable[i].value > 0x10FFFF;
    }
    EXPECT_EQ(doubles, 11233);
    EXPECT_EQ(above, 303);
    EXPECT_EQ(pairs, 25);
}

// The JIS X 0208 part agrees with the system's page 932 where both define a code and the two
// standards do not differ by design (the few code points 932 maps elsewhere are left out).
TEST(ShiftJis2004, AgreesWithPage932OnHiraganaAndKanji)
{
    for (std::uint32_t code : {0x82A0u, 0x889Fu, 0x93FAu, 0x967Bu, 0xEAA4u}) {
        SCOPED_TRACE(code);
        // Lead byte first: 0x82A0 becomes the bytes 82 A0.
        std::string bytes{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        std::u16string want = plat::decode(932, bytes);
        auto u = ShiftJis2004::toUtf16(code);
        // One unit is required first, because the comparison below looks at the first unit alone.
        ASSERT_EQ(u.count, 1);
        EXPECT_EQ(std::u16string(1, u.first), want);
    }
}

}   // namespace
