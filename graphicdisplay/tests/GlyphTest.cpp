// The graphic display's glyph definitions: the checks in their order and the conversion of rows
// into the display's columns.
#include "graphicdisplay/CDefGlyph.h"

#include "platform/opos/OposConstants.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using graphicdisplay::CDefGlyph;
using posshared::CStringEx;
using namespace plat::opos;

TEST(Glyphs, LengthMustBeTheHeight)
{
    CDefGlyph store("E0-FF", 4, 24, 8);
    const std::vector<BYTE> rows(25, 0xFF);
    for (LONG length : {23, 25}) {
        LONG ext = 0;
        EXPECT_EQ(store.DefineGlyphData(0xE0, rows.data(), length, ext), OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, badArgument(2));
    }
    LONG ext = -1;
    EXPECT_EQ(store.DefineGlyphData(0xDF, rows.data(), 24, ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, badArgument(1));
    EXPECT_EQ(store.DefineGlyphData(0xE0, rows.data(), 24, ext), 0);
    EXPECT_EQ(ext, 0);
    EXPECT_EQ(store.Count(), 1);
}

TEST(Glyphs, ShortGlyphSitsAtTheBottomOfItsColumn)
{
    // H 12: four empty rows above, 16 dots a column. Row r has only its leftmost dot (bit 7).
    CDefGlyph store("E0", 4, 12, 8);
    std::vector<BYTE> rows(12, 0x00);
    rows[0] = 0x80;    // top row of the glyph: column 0
    rows[11] = 0x01;   // bottom row: column 7
    const CStringEx form = store.Convert(rows.data());
    ASSERT_EQ(form.size(), 1u + 8 * 2);
    EXPECT_EQ(form[0], 8);
    // Column 0: padded row 4 is the top dot -> first byte bit 3.
    EXPECT_EQ(form[1], 0x08);
    EXPECT_EQ(form[2], 0x00);
    // Column 7: padded row 15, the last bit of the second byte.
    EXPECT_EQ(form[15], 0x00);
    EXPECT_EQ(form[16], 0x01);
}

TEST(Glyphs, NarrowGlyphUsesTheLowBits)
{
    // W 5: dots in bits 4..0, bit 4 leftmost; five columns of one byte (H 8).
    CDefGlyph store("E0", 4, 8, 5);
    const std::vector<BYTE> rows = {0x10, 0x08, 0x04, 0x02, 0x01, 0x00, 0x00, 0x1F};
    const CStringEx form = store.Convert(rows.data());
    const std::vector<BYTE> expected = {5, 0x81, 0x41, 0x21, 0x11, 0x09};
    EXPECT_EQ(std::vector<BYTE>(form.begin(), form.end()), expected);
}

TEST(Glyphs, FullStoreRefusesEvenADefinedCode)
{
    CDefGlyph store("E0-FF", 2, 8, 8);
    const std::vector<BYTE> rows(8, 0x55);
    LONG ext = 0;
    ASSERT_EQ(store.DefineGlyphData(0xE0, rows.data(), 8, ext), 0);
    ASSERT_EQ(store.DefineGlyphData(0xE1, rows.data(), 8, ext), 0);
    for (LONG code : {0xE2, 0xE0}) {
        EXPECT_EQ(store.DefineGlyphData(code, rows.data(), 8, ext), OPOS_E_ILLEGAL) << code;
        EXPECT_EQ(ext, CDefGlyph::kExtStoreFull);
    }
}

}   // namespace
