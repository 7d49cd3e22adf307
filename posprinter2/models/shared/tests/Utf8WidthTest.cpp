// The UTF-8 measuring of the multi-font layouts: what the decoder returns and consumes, and which
// characters count full-width, row by row.
#include "posprinter2/models/shared/Utf8Width.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace posprinter2 {
namespace {

// Both functions are held to the same end: measuring must consume exactly the bytes decoding does,
// for refused sequences too.
struct DecodeRow {
    const char* what;
    std::vector<BYTE> bytes;
    int start;
    // -1 means refused; the position still moves past the bytes consumed, except in rows 12 and
    // 13, which start at the end of the data.
    int codePoint;   // DecodeUtf8Char's result
    int end;         // the position after it
    // A refused sequence measures 0, while a decoded control character such as the tab in row 9
    // measures 1.
    int fullWidth;   // IsFullWidthChar's answer from the same start
};

// Row 3 worked through: E3 gives 0x3000, 81 adds 0x40 and 82 adds 2, making 0x3042. Overlong forms
// and surrogates are decoded, not refused (rows 10 and 11), whereas F4 90 80 80 would be 0x110000,
// one past the limit, and gives -1 with all four bytes consumed.
const DecodeRow kRows[] = {
    /*  0*/ {"A", {0x41}, 0, 0x41, 1, 0},
    /*  1*/ {"e with acute accent, in the set", {0xC3, 0xA9}, 0, 0xE9, 2, 0},
    /*  2*/ {"half-width katakana U+FF71", {0xEF, 0xBD, 0xB1}, 0, 0xFF71, 3, 0},
    /*  3*/ {"hiragana U+3042", {0xE3, 0x81, 0x82}, 0, 0x3042, 3, 1},
    /*  4*/ {"ideograph U+4E00", {0xE4, 0xB8, 0x80}, 0, 0x4E00, 3, 1},
    /*  5*/ {"four bytes U+1F600", {0xF0, 0x9F, 0x98, 0x80}, 0, 0x1F600, 4, 1},
    /*  6*/ {"a lone continuation byte", {0x80, 0x41}, 0, -1, 1, 0},
    /*  7*/ {"E3 81 truncated at the end", {0xE3, 0x81}, 0, -1, 2, 0},
    /*  8*/ {"E3 41: both consumed", {0xE3, 0x41, 0x42}, 0, -1, 2, 0},
    /*  9*/ {"a tab is a control character", {0x09}, 0, 0x09, 1, 1},
    /* 10*/ {"overlong C0 80 is 0", {0xC0, 0x80}, 0, 0, 2, 1},
    /* 11*/ {"surrogate ED A0 80", {0xED, 0xA0, 0x80}, 0, 0xD800, 3, 1},
    /* 12*/ {"empty data", {}, 0, -1, 0, 0},
    /* 13*/ {"at the end", {0x41}, 1, -1, 1, 0},
    /* 14*/ {"above 0x10FFFF", {0xF4, 0x90, 0x80, 0x80}, 0, -1, 4, 0},
    /* 15*/ {"five bytes", {0xF8, 0x88, 0x80, 0x80, 0x80}, 0, -1, 5, 0},
    /* 16*/ {"FE is refused alone", {0xFE, 0x80}, 0, -1, 1, 0},
    /* 17*/ {"first and last runs' ends", {0xC2, 0x80}, 0, 0x80, 2, 0},
    /* 18*/ {"U+FF9F, last of the set", {0xEF, 0xBE, 0x9F}, 0, 0xFF9F, 3, 0},
    /* 19*/ {"U+FFA0 just past it", {0xEF, 0xBE, 0xA0}, 0, 0xFFA0, 3, 1},
    /* 20*/ {"U+0114 between two runs", {0xC4, 0x94}, 0, 0x114, 2, 1},
    /* 21*/ {"U+FFFF", {0xEF, 0xBF, 0xBF}, 0, 0xFFFF, 3, 1},
    /* 22*/ {"the middle of a string", {0x41, 0xE3, 0x81, 0x82}, 1, 0x3042, 4, 1},
};

TEST(Utf8Width, DecodesAndMeasuresRowByRow)
{
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const DecodeRow& r = kRows[i];
        const posshared::CStringEx data(r.bytes.data(), static_cast<int>(r.bytes.size()));
        int pos = r.start;
        EXPECT_EQ(DecodeUtf8Char(data, pos), r.codePoint) << "row " << i << ": " << r.what;
        EXPECT_EQ(pos, r.end) << "row " << i << ": " << r.what;
        // Decoding has moved the position, so it is set back; otherwise measuring would begin at
        // the following character.
        pos = r.start;
        EXPECT_EQ(IsFullWidthChar(data, pos), r.fullWidth) << "row " << i << ": " << r.what;
        EXPECT_EQ(pos, r.end) << "row " << i << ": " << r.what;
    }
}

// 0x41 is outside the set although row 0 measures "A" as 0, so IsFullWidthChar cannot rest on this
// set alone for ASCII.
TEST(Utf8Width, TheSetHoldsNeitherAsciiNorControlsNorOtherPlanes)
{
    for (int c : {0x00, 0x1F, 0x41, 0x7F, 0xFFFF, 0x10000, 0x1F600}) EXPECT_FALSE(IsHalfWidthCodePoint(c)) << c;
    // 0x113 and 0x116 lie on either side of 0x114, which row 20 finds full-width.
    for (int c : {0x80, 0x113, 0x116, 0x0E3F, 0x20AC, 0x2500, 0xFEFC, 0xFF61}) EXPECT_TRUE(IsHalfWidthCodePoint(c)) << c;
}

TEST(Utf8Width, AWalkVisitsEveryByteOnce)
{
    // "A", U+3042, a lone continuation byte, e acute, a truncated sequence.
    const std::string text = "A\xE3\x81\x82\x80\xC3\xA9\xE3\x81";
    const posshared::CStringEx data(text.data(), static_cast<int>(text.size()));
    std::vector<int> widths, ends;
    // The loop has no step of its own: it ends only because each call moves pos at least one byte,
    // even on refused input.
    for (int pos = 0; static_cast<size_t>(pos) < data.size();) {
        widths.push_back(IsFullWidthChar(data, pos));
        ends.push_back(pos);
    }
    EXPECT_EQ(widths, (std::vector<int>{0, 1, 0, 0, 0}));
    // The ends are running totals of 1, 3, 1, 2 and 2 bytes; the last, 9, is the size of the text,
    // so the truncated tail is not read past.
    EXPECT_EQ(ends, (std::vector<int>{1, 4, 5, 7, 9}));
}

}   // namespace
}   // namespace posprinter2
