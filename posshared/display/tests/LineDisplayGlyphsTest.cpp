// The line display's user glyphs on the shared store: its glyph list (an item taken when one of its
// codes has 2 or 4 digits), the definition checks, the records of its two sizes (8 x 16 and 5 x 7)
// and the download commands.
#include "posshared/display/GlyphStore.h"

#include "platform/opos/OposConstants.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using namespace plat::opos;
using posshared::CStringEx;

namespace {

using Ranges = std::vector<std::pair<LONG, LONG>>;

// A store as the line display makes it.
struct CDefGlyph : posshared::display::GlyphStore {
    CDefGlyph(const std::string& list, LONG maximum, LONG height, LONG width)
        : GlyphStore(list, maximum, height, width, posshared::display::CodeDigits::OneCodeOfAnItem)
    {}
};

std::string hex(const CStringEx& b)
{
    std::string s;
    char two[4];
    for (BYTE x : b) {
        std::snprintf(two, sizeof two, "%02X ", x);
        s += two;
    }
    if (!s.empty()) s.pop_back();
    return s;
}

std::string zeros(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += i ? " 00" : "00";
    return s;
}

TEST(UserGlyphs, TheListGivesRangesUpToTheFirstItemNotTaken)
{
    struct Row {
        const char* list;
        Ranges ranges;
    };
    const Row rows[] = {
        /* 0 */ {"20-7F,A0", {{0x20, 0x7F}, {0xA0, 0xA0}}},
        /* 1 */ {"0041-0043", {{0x41, 0x43}}},             // four digits
        /* 2 */ {"20-7F,5,A0", {{0x20, 0x7F}}},            // one digit: reading stops
        /* 3 */ {"20-7,A0", {{0x20, 0x7}, {0xA0, 0xA0}}},  // one code of two digits is enough
        /* 4 */ {"20-XY,A0", {}},
        /* 5 */ {"", {}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const CDefGlyph g(rows[i].list, 4, 16, 8);
        EXPECT_EQ(g.Ranges(), rows[i].ranges) << "row " << i;
    }
    const CDefGlyph g("20-7F,A0", 4, 16, 8);
    EXPECT_EQ(g.IsGlyphCodeAllowed(0x9F), OPOS_E_ILLEGAL);
    EXPECT_EQ(g.IsGlyphCodeAllowed(0xA0), OPOS_SUCCESS);
}

TEST(UserGlyphs, DefineChecksAndRecordsOfBothSizes)
{
    CDefGlyph big("20-7F,A0", 2, 16, 8);
    LONG ext = -1;
    const BYTE topLeft16[16] = {0x80};
    const BYTE seven[7] = {0x10};
    EXPECT_EQ(big.DefineGlyphData(0x9F, topLeft16, 16, ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 300001);
    EXPECT_EQ(big.DefineGlyphData(0x41, seven, 7, ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 300002);
    CStringEx out;
    EXPECT_EQ(big.BuildDefineLast(out), OPOS_E_ILLEGAL);   // nothing defined yet
    ASSERT_EQ(big.DefineGlyphData(0x41, topLeft16, 16, ext), OPOS_SUCCESS);
    ASSERT_EQ(big.BuildDefineLast(out), OPOS_SUCCESS);
    EXPECT_EQ(hex(out), "1B 26 02 41 41 08 80 " + zeros(15));
    ASSERT_EQ(big.DefineGlyphData(0x42, topLeft16, 16, ext), OPOS_SUCCESS);
    // MaxDefCnt 2: even 41 again is refused.
    EXPECT_EQ(big.DefineGlyphData(0x41, topLeft16, 16, ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_GLYPH_TABLE_FULL);

    // 5 x 7: one empty row on top, so the first data row is bit 6.
    CDefGlyph small("20-7F", 4, 7, 5);
    ASSERT_EQ(small.DefineGlyphData(0x41, seven, 7, ext), OPOS_SUCCESS);
    ASSERT_EQ(small.BuildDefineLast(out), OPOS_SUCCESS);
    EXPECT_EQ(hex(out), "1B 26 01 41 41 05 40 00 00 00 00");
    // The lowest row of the rightmost column: bit 0 of the last byte.
    const BYTE corner[7] = {0, 0, 0, 0, 0, 0, 0x01};
    ASSERT_EQ(small.DefineGlyphData(0x42, corner, 7, ext), OPOS_SUCCESS);
    small.BuildDefineLast(out);
    EXPECT_EQ(hex(out), "1B 26 01 42 42 05 00 00 00 00 01");
}

TEST(UserGlyphs, RunsOfCodesDownloadAsOneCommandEach)
{
    CDefGlyph g("20-7F", 8, 16, 8);
    LONG ext = 0;
    const BYTE rows[16] = {};
    for (LONG code : {0x45, 0x41, 0x43, 0x42}) ASSERT_EQ(g.DefineGlyphData(code, rows, 16, ext), OPOS_SUCCESS);
    CStringEx out;
    ASSERT_EQ(g.BuildDefineAll(out), OPOS_SUCCESS);
    const std::string record = "08 " + zeros(16);
    EXPECT_EQ(hex(out), "1B 26 02 41 43 " + record + " " + record + " " + record + " 1B 26 02 45 45 " + record);
    // The last one defined was 42.
    g.BuildDefineLast(out);
    EXPECT_EQ(hex(out), "1B 26 02 42 42 " + record);
}

}   // namespace
