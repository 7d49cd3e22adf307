// The graphic display's glyph definitions: the checks in their order and the conversion of rows
// into the display's columns.
#include "graphicdisplay/CDefGlyph.h"
#include "graphicdisplay/CDispBarcode.h"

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

namespace {

using graphicdisplay::CBarcodeData;
using graphicdisplay::CDispBarcode;
using graphicdisplay::CDispLayout;

TEST(Barcodes, QrCommandsPositionAndModuleSize)
{
    CDispBarcode codes;
    EXPECT_EQ(codes.FindBarcode(42), nullptr);
    CBarcodeData* qr = codes.FindBarcode(41);
    ASSERT_NE(qr, nullptr);
    CDispLayout layout;   // 20: an 800 x 480 text area
    ASSERT_TRUE(qr->SetData(CStringEx("ABC", 3)));
    ASSERT_EQ(qr->SetPosition(10, 20, &layout), 1);
    CStringEx out;
    qr->BuildCommands(out);
    const std::vector<BYTE> expected = {0x1F, 0x28, 0x6B, 0x04, 0x00, 0x31, 0x41, 0x32, 0x00,                    //
                                        0x1F, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x43, 0x03,                          //
                                        0x1F, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x45, 0x30,                          //
                                        0x1F, 0x28, 0x6B, 0x06, 0x00, 0x31, 0x50, 0x30, 0x41, 0x42, 0x43,        //
                                        0x1F, 0x28, 0x6B, 0x08, 0x00, 0x31, 0x51, 0x30, 0x01, 0x0A, 0x00, 0x14, 0x00};
    EXPECT_EQ(std::vector<BYTE>(out.begin(), out.end()), expected);

    for (LONG size : {0, 17}) EXPECT_EQ(qr->SetModuleSize(size), 0) << size;
    for (LONG size : {1, 16}) EXPECT_EQ(qr->SetModuleSize(size), 1) << size;
    EXPECT_EQ(qr->SetPosition(800, 0, &layout), 0);
    EXPECT_EQ(qr->SetPosition(0, 480, &layout), 0);
    EXPECT_EQ(qr->SetPosition(799, 479, &layout), 1);
    EXPECT_EQ(qr->SetPosition(0, 0, nullptr), 0);
    // The store command's length bytes: at most 65 532 bytes of data.
    EXPECT_TRUE(qr->SetData(CStringEx('A', 65532)));
    EXPECT_FALSE(qr->SetData(CStringEx('A', 65533)));
    EXPECT_EQ(qr->DataLength(), 65532);
}

}   // namespace
