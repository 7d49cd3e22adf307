// The BMP converter: loading and refusing images, the dot rules, column bands and raster blocks,
// colour planes, the real-time guard, the multi-tone hand-over, scaling and turning.
#include "printerkit/image/CPtrTransBitmap.h"

#include "platform/opos/OposConstants.h"
#include "platform/testing/PlatformTesting.h"
#include "printerkit/image/tests/BmpBuilder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace printerkit {
namespace {

using namespace plat::opos;
using namespace printerkit::testing;

constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0;

// The length goes along with the pointer because image bytes contain zeros, which would end a
// plain C string early.
CStringEx bytesOf(const Bytes& b) { return CStringEx(b.data(), static_cast<int>(b.size())); }

// Loads a file image from memory and returns the result code. On a refusal it also demands the
// bad-format code, so a case that expects another extended code, like the too-big picture, has to
// call SetBitmap directly.
long load(CPtrTransBitmap& t, const Bytes& file)
{
    // Starts at a value that is no expected code, so a refusal that leaves it untouched fails the
    // check below.
    long ext = -1;
    const long rc = t.SetBitmap(bytesOf(file), static_cast<long>(file.size()), ext);
    if (rc != OPOS_SUCCESS) {
        EXPECT_EQ(ext, OPOS_EPTR_BADFORMAT);
    }
    return rc;
}

// A 1-bit image, rows given top row first as strings of '#' (bit 1) and '.' (bit 0).
Bytes oneBit(const std::vector<std::string>& top, std::uint32_t entry0, std::uint32_t entry1)
{
    // BMP rows are padded to 4 bytes: a width of 2 gives (33 / 32) * 4 = 4 bytes, a width of 33
    // gives 8.
    const std::size_t w = top[0].size(), stride = ((w + 31) / 32) * 4;
    Bytes px(stride * top.size(), 0);
    // BMP stores the bottom row first, so with 2 rows the top one lands at offset stride * 1. The
    // leftmost pixel is the highest bit: x = 3 sets 0x10 in byte 0.
    for (std::size_t r = 0; r < top.size(); ++r)
        for (std::size_t x = 0; x < w; ++x)
            if (top[r][x] == '#')
                px[stride * (top.size() - 1 - r) + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
    return bmp(static_cast<int>(w), static_cast<int>(top.size()), 1, 0, {entry0, entry1}, px);
}

TEST(TransBitmap, LoadsAndRefuses)
{
    CPtrTransBitmap t;
    // An object that has loaded nothing answers with zero and null instead of failing.
    EXPECT_EQ(t.GetWidth(), 0);
    EXPECT_EQ(t.GetFileHeader(), nullptr);
    const Bytes good = oneBit({"#.", ".#"}, kWhite, kBlack);
    ASSERT_EQ(load(t, good), OPOS_SUCCESS);
    EXPECT_EQ(t.GetWidth(), 2);
    EXPECT_EQ(t.GetHeight(), 2);
    EXPECT_EQ(t.GetBitCount(), 1);
    const LONG infoWidth = t.GetInfo()->bmiHeader.biWidth;
    EXPECT_EQ(infoWidth, 2);
    const DWORD offset = t.GetFileHeader()->bfOffBits;   // a packed field: read by value
    // 14 bytes of file header, 40 of info header and two colour entries of 4 bytes make 62.
    EXPECT_EQ(offset, 62u);

    // The variants below mostly start from the good file and change one field, so a refusal points
    // at that field alone.
    Bytes ba = good;
    ba[1] = 'A';
    Bytes compressed = bmp(2, 1, 8, 1, {kBlack}, {0, 0, 0, 0});
    Bytes coreLike = good;
    // Offset 14 holds the size of the info header; 12 and 40 are both accepted elsewhere in this
    // test, 13 is not.
    put32(coreLike, 14, 13);
    Bytes zeroBits = good;
    // Byte 28 is the low byte of the bit count, 14 bytes into the info header.
    zeroBits[28] = 0;
    Bytes manyBits = good;
    manyBits[28] = 33;
    // 64 rows of 64 bytes need 4096 bytes of pixels, but only 100 are there.
    Bytes shortRows = bmp(64, 64, 8, 0, {kBlack}, Bytes(100, 0));
    Bytes tableBeyond = good;
    put32(tableBeyond, 46, 300);   // colours used: a table far beyond the pixel offset
    // 40000 pixels at 1 bit are exactly 5000 bytes, already a multiple of 4, so this one row is
    // complete and only its width is at issue.
    Bytes huge = bmp(40000, 1, 1, 0, {kWhite, kBlack}, Bytes(5000, 0));
    const std::pair<const char*, Bytes> bad[] = {
        {"14 bytes", Bytes(good.begin(), good.begin() + 14)},
        {"not BM", ba},
        {"compressed", compressed},
        {"header size 13", coreLike},
        {"bit count 0", zeroBits},
        {"bit count 33", manyBits},
        {"rows beyond the data", shortRows},
        {"colour table beyond the data", tableBeyond},
    };
    // The same object is used throughout, with the 2 x 2 picture still loaded, to show that a
    // failed load leaves the earlier picture in place.
    for (const auto& [what, file] : bad) {
        EXPECT_EQ(load(t, file), OPOS_E_EXTENDED) << what;
        EXPECT_EQ(t.GetWidth(), 2) << what << ": the image before stays";
    }
    // A whole picture wider than 32768 pixels is a picture, but too big for the converter; the same
    // header without its rows is no picture.
    long tooBig = -1;
    EXPECT_EQ(t.SetBitmap(bytesOf(huge), static_cast<long>(huge.size()), tooBig), OPOS_E_EXTENDED);
    EXPECT_EQ(tooBig, OPOS_EPTR_TOOBIG);
    EXPECT_EQ(t.GetWidth(), 2);
    Bytes hugeCut = huge;
    // With one byte missing the row is incomplete, and bad format must win over too big; load
    // checks that code.
    hugeCut.resize(hugeCut.size() - 1);
    EXPECT_EQ(load(t, hugeCut), OPOS_E_EXTENDED);

    plat::testing::TempFolder folder("transbitmap");
    long ext = -1;
    EXPECT_EQ(t.SetBitmap((folder.path() + "/none.bmp").c_str(), ext), OPOS_E_NOEXIST);
    const std::string path = folder.path() + "/pic.bmp";
    // Only 60 of the 70 bytes are written, so the file ends inside the colour table. The unnamed
    // stream closes at the end of the statement, before SetBitmap reads the file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(good.data()), 60);
    EXPECT_EQ(t.SetBitmap(path.c_str(), ext), OPOS_E_EXTENDED) << "cut short";
    EXPECT_EQ(ext, OPOS_EPTR_BADFORMAT);

    // A 12-byte core header keeps its fields at its own places, and 3-byte colour entries.
    Bytes core(14 + 12 + 6, 0);
    core[0] = 'B';
    core[1] = 'M';
    // Pixels start after 14 + 12 + 6 bytes; the last 6 are two colour entries of 3 bytes each.
    put32(core, 10, 32);
    put32(core, 14, 12);
    core[18] = 3;   // width 3 (16 bits at 4)
    core[20] = 1;   // height 1
    core[22] = 1;
    core[24] = 1;                            // 1 bit
    core[29] = core[30] = core[31] = 0xFF;   // entry 1 white
    // 0xA0 is 101 in the three leftmost bits. Entry 0 stays black, so only the middle pixel
    // prints, which gives 0x40 below.
    core.insert(core.end(), {0xA0, 0, 0, 0});
    ASSERT_EQ(load(t, core), OPOS_SUCCESS);
    EXPECT_EQ(t.GetWidth(), 3);
    EXPECT_EQ(t.GetHeight(), 1);
    std::vector<CStringEx> rows;
    EXPECT_EQ(t.TransToRaster(rows, 24, -1), OPOS_SUCCESS);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], 0x40) << "entry 0 black: the 0 bits print";

    // Top-down: loaded without bit data; the conversions refuse.
    Bytes topDown = good;
    // Offset 22 is the height, and a negative one marks rows stored from the top. The sign is kept
    // by GetHeight, so callers can meet negative heights.
    put32(topDown, 22, static_cast<std::uint32_t>(-2));
    ASSERT_EQ(load(t, topDown), OPOS_SUCCESS);
    EXPECT_EQ(t.GetHeight(), -2);
    EXPECT_TRUE(t.GetBitData().empty());
    EXPECT_EQ(t.TransToRaster(rows, 8, -1), OPOS_E_ILLEGAL);
    EXPECT_EQ(t.TransToColumn(rows, 1, 0, 0, -1), OPOS_E_ILLEGAL);
}

TEST(TransBitmap, DotRules)
{
    struct Row {
        std::uint32_t e0, e1;
        BYTE expected;   // raster byte of the row "#." (bit 1, bit 0)
        const char* why;
    };
    // For 1-bit images the palette decides which bit value becomes a dot. The row has bit 1 on the
    // left, so 0x80 means the 1 bits print and 0x40 the 0 bits.
    const Row rows[] = {
        {kWhite, kBlack, 0x80, "entry 0 white: the 1 bits print"},
        {kBlack, kWhite, 0x40, "entry 0 black: the 0 bits print"},
        {0x808080, 0x808080, 0x80, "equal entries: the 1 bits print"},
    };
    for (const Row& r : rows) {
        CPtrTransBitmap t;
        ASSERT_EQ(load(t, oneBit({"#."}, r.e0, r.e1)), OPOS_SUCCESS);
        std::vector<CStringEx> out;
        ASSERT_EQ(t.TransToRaster(out, 8, -1), OPOS_SUCCESS);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0][0], r.expected) << r.why;
        ASSERT_EQ(t.TransToColumn(out, 1, 0, 0, -1), OPOS_SUCCESS);
        // In column form the first byte belongs to the left pixel alone, with the image's top row
        // in the highest bit; the right pixel would be in the next byte.
        EXPECT_EQ(out[0][0], r.expected == 0x80 ? 0x80 : 0x00) << r.why << " (column 0)";
    }
    // Weights 3R + 6G + B: (128,128,0) 1152 prints; (0,170,255) 1275 prints; (0,171,255) 1281 not.
    CPtrTransBitmap t;
    ASSERT_EQ(load(t, bmp(3, 1, 8, 0, {0x808000, 0x00AAFF, 0x00ABFF}, {0, 1, 2, 0})), OPOS_SUCCESS);
    std::vector<CStringEx> out;
    ASSERT_EQ(t.TransToRaster(out, 8, -1), OPOS_SUCCESS);
    // The first two pixels print and the third does not, which is 110 in the leftmost bits. The
    // limit therefore lies between 1275 and 1281.
    EXPECT_EQ(out[0][0], 0xC0);
}

TEST(TransBitmap, ColumnBands)
{
    std::vector<std::string> rows(20, std::string(20, '#'));
    CPtrTransBitmap t;
    ASSERT_EQ(load(t, oneBit(rows, kWhite, kBlack)), OPOS_SUCCESS);
    std::vector<CStringEx> out;
    // The second argument is the number of bytes per column, so a band holds 24 rows here and the
    // 20 rows fit in one band of 20 * 3 bytes.
    ASSERT_EQ(t.TransToColumn(out, 3, 0, 0, -1), OPOS_SUCCESS);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].size(), 60u) << "20 rows: 3 bytes per column";
    EXPECT_EQ(out[0][0], 0xFF);
    EXPECT_EQ(out[0][2], 0xF0) << "rows 16 to 19 in the third byte";
    ASSERT_EQ(t.TransToColumn(out, 1, 0, 0, -1), OPOS_SUCCESS);
    // Bands of 8 rows split the 20 rows into 8, 8 and 4.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].size(), 20u);
    EXPECT_EQ(out[2].size(), 20u);
    EXPECT_EQ(out[2][0], 0xF0) << "last band of 4 rows, 1 byte per column";
    ASSERT_EQ(t.TransToColumn(out, 3, 24, 1, -1), OPOS_SUCCESS);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].size(), 72u) << "24 output columns";
    // Byte 60 is the first byte of column 20, the first one right of the 20-pixel image.
    EXPECT_EQ(out[0][3 * 20], 0x00) << "columns beyond the image stay empty";
    // A band of 8 rows with the full-last-band flag keeps 3 bytes per column.
    CPtrTransBitmap eight;
    ASSERT_EQ(load(eight, oneBit(std::vector<std::string>(8, "#"), kWhite, kBlack)), OPOS_SUCCESS);
    ASSERT_EQ(eight.TransToColumn(out, 3, 0, 1, -1), OPOS_SUCCESS);
    EXPECT_EQ(out[0].size(), 3u);
    EXPECT_EQ(eight.TransToColumn(out, 0, 0, 0, -1), OPOS_E_ILLEGAL);
    EXPECT_EQ(eight.TransToColumn(out, 1, 0, 0, 255), OPOS_SUCCESS) << "colour plane of a 1-bit image";
    // The request succeeds but yields no bands, so a caller must look at the count before taking
    // the first one.
    EXPECT_TRUE(out.empty());
}

TEST(TransBitmap, RasterRowsAndColourPlanes)
{
    // 10 pixels wide, entry 0 black: the 0 bits print, the row fill is cut off.
    CPtrTransBitmap inv;
    // The fill bits of a BMP row are 0, and with a black entry 0 they would print. All ten real
    // pixels are 1 and white, so a dot in the second byte could come only from the fill.
    ASSERT_EQ(load(inv, oneBit({"##########"}, kBlack, kWhite)), OPOS_SUCCESS);
    std::vector<CStringEx> out;
    ASSERT_EQ(inv.TransToRaster(out, 8, -1), OPOS_SUCCESS);
    ASSERT_EQ(out[0].size(), 2u);
    EXPECT_EQ(out[0][1], 0x00);
    CPtrTransBitmap inv2;
    ASSERT_EQ(load(inv2, oneBit({".........."}, kBlack, kWhite)), OPOS_SUCCESS);
    ASSERT_EQ(inv2.TransToRaster(out, 8, -1), OPOS_SUCCESS);
    EXPECT_EQ(out[0][1], 0xC0) << "second byte keeps its 2 leftmost bits";

    // 4 bits, width 5: entries 0 white, 1 black, 2 red; pixels red, white, black, white, white and
    // a black sixth pixel in the row fill.
    const std::vector<std::uint32_t> pal = {kWhite, kBlack, 0xFF0000};
    CPtrTransBitmap four;
    // Each byte holds two pixels, left one in the upper half: 2 0, 1 0, 0 1 and two fill pixels.
    ASSERT_EQ(load(four, bmp(5, 1, 4, 0, pal, {0x20, 0x10, 0x01, 0x00})), OPOS_SUCCESS);
    ASSERT_EQ(four.TransToColumn(out, 1, 0, 0, -1), OPOS_SUCCESS);
    ASSERT_EQ(out[0].size(), 5u);
    EXPECT_EQ(out[0], bytesOf({0x80, 0, 0x80, 0, 0})) << "red weighs 765: a dot";
    ASSERT_EQ(four.TransToRaster(out, 8, -1), OPOS_SUCCESS);
    EXPECT_EQ(out[0][0], 0xA0) << "mono raster: the fill pixel takes no part";
    ASSERT_EQ(four.TransToRaster(out, 8, 0), OPOS_SUCCESS);
    // 0x24 has the bits of pixel 2 and of pixel 5, the latter being the black fill pixel.
    EXPECT_EQ(out[0][0], 0x24) << "black plane in raster: the fill pixel inside the byte counts";
    ASSERT_EQ(four.TransToColumn(out, 1, 0, 0, 0), OPOS_SUCCESS);
    EXPECT_EQ(out[0], bytesOf({0, 0, 0x80, 0, 0})) << "in columns it does not";
    // A COLORREF keeps red in its low byte, so the palette's 0xFF0000 is asked for as 255.
    ASSERT_EQ(four.TransToRaster(out, 8, 255), OPOS_SUCCESS);
    EXPECT_EQ(out[0][0], 0x80) << "the red plane (COLORREF 0x0000FF)";

    // Blocks of at most k rows, from the top.
    CPtrTransBitmap tall;
    ASSERT_EQ(load(tall, oneBit({"#", ".", "#", ".", "#"}, kWhite, kBlack)), OPOS_SUCCESS);
    // Five rows in blocks of at most two give 2, 2 and 1 rows, at one byte per row.
    ASSERT_EQ(tall.TransToRaster(out, 2, -1), OPOS_SUCCESS);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], CStringEx(Bytes{0x80, 0x00}.data(), 2));
    EXPECT_EQ(out[2].size(), 1u);
    EXPECT_EQ(tall.TransToRaster(out, 0, -1), OPOS_E_ILLEGAL);
}

TEST(TransBitmap, RealtimeGuard)
{
    CPtrTransBitmap t;
    // A 0x10 directly before 0x04, 0x05 or 0x14 gains the bit 0x20. One at the end of the row
    // stays, and of two in a sequence only the one next to the command byte changes.
    const std::pair<Bytes, Bytes> rows[] = {
        {{0x10, 0x04}, {0x30, 0x04}},
        {{0x10, 0x05, 0x10, 0x14}, {0x30, 0x05, 0x30, 0x14}},
        {{0x00, 0x10}, {0x00, 0x10}},
        {{0x10, 0x10, 0x04}, {0x10, 0x30, 0x04}},
    };
    for (const auto& [in, want] : rows) {
        CStringEx row = bytesOf(in);
        t.CheckRealtimeHeader(row);
        EXPECT_EQ(row, bytesOf(want));
    }
    // A picture whose raster bytes would spell DLE EOT prints one dot more instead.
    ASSERT_EQ(load(t, oneBit({"...#.........#.."}, kWhite, kBlack)), OPOS_SUCCESS);
    std::vector<CStringEx> out;
    ASSERT_EQ(t.TransToRaster(out, 8, -1), OPOS_SUCCESS);
    EXPECT_EQ(out[0], bytesOf({0x30, 0x04}));
}

// Records what the converter hands over and returns a result the test can set.
class RecordingGradation : public CPtrBaseGradation {
public:
    long Convert(CStringEx& out, CStringEx image, long length) override
    {
        seen = image;
        seenLength = length;
        out = bytesOf({0xAB});
        return result;
    }
    CStringEx seen;
    long seenLength = 0;
    long result = OPOS_SUCCESS;
};

TEST(TransBitmap, GradationHandOver)
{
    CPtrTransBitmap t;
    std::vector<CStringEx> out;
    RecordingGradation g;
    EXPECT_EQ(t.TransToGradation(out, &g), OPOS_E_ILLEGAL);
    const Bytes file = bmp(1, 1, 24, 0, {}, {1, 2, 3, 0});
    ASSERT_EQ(load(t, file), OPOS_SUCCESS);
    EXPECT_EQ(t.TransToGradation(out, nullptr), OPOS_E_ILLEGAL);
    ASSERT_EQ(t.TransToGradation(out, &g), OPOS_SUCCESS);
    // The whole file goes over, headers included, not just the pixel rows.
    EXPECT_EQ(g.seen, bytesOf(file));
    EXPECT_EQ(g.seenLength, static_cast<long>(file.size()));
    ASSERT_EQ(out.size(), 1u);
    g.result = 111;
    EXPECT_EQ(t.TransToGradation(out, &g), 111);
    // The gradation's own code is passed on, and the list is emptied although Convert filled its
    // output even in this failing call.
    EXPECT_TRUE(out.empty());
}

TEST(TransBitmap, ScalingAndTurning)
{
    // 24 bits, 2 x 1: blue, red.
    CPtrTransBitmap t;
    // A 24-bit pixel is stored blue, green, red; two fill bytes bring the 6 bytes to 8.
    ASSERT_EQ(load(t, bmp(2, 1, 24, 0, {}, {0xFF, 0, 0, 0, 0, 0xFF, 0, 0})), OPOS_SUCCESS);
    const CStringEx before = t.GetBitData();
    EXPECT_EQ(t.StretchDataForNoColorTable(2, 1, 0), OPOS_SUCCESS);
    EXPECT_EQ(t.GetBitData(), before) << "same size, no halftone: nothing happens";
    ASSERT_EQ(t.StretchDataForNoColorTable(4, 2, 0), OPOS_SUCCESS);
    EXPECT_EQ(t.GetWidth(), 4);
    EXPECT_EQ(t.GetHeight(), 2);
    const CStringEx big = t.GetBitData();
    // Four pixels of 3 bytes make 12 per row, which needs no fill, and there are two rows.
    ASSERT_EQ(big.size(), 24u);
    EXPECT_EQ(big[0], 0xFF) << "blue repeated";
    EXPECT_EQ(big[3], 0xFF);
    // Byte 8 is the red byte of pixel 2, the first of the two red ones.
    EXPECT_EQ(big[8], 0xFF) << "red repeated";
    const DWORD fileSize = t.GetFileHeader()->bfSize;
    EXPECT_EQ(fileSize, 24u + 54u);

    // A half turn: (x, y) goes to (w - 1 - x, h - 1 - y); a quarter turn swaps the sides.
    ASSERT_EQ(load(t, bmp(2, 1, 24, 0, {}, {0xFF, 0, 0, 0, 0, 0xFF, 0, 0})), OPOS_SUCCESS);
    ASSERT_EQ(t.RotateBitmap(259, 0), OPOS_SUCCESS);
    CStringEx turned = t.GetBitData();
    EXPECT_EQ(turned[2], 0xFF) << "red now on the left";
    EXPECT_EQ(turned[3], 0xFF) << "blue on the right";
    ASSERT_EQ(t.RotateBitmap(257, 0), OPOS_SUCCESS);
    EXPECT_EQ(t.GetWidth(), 1);
    EXPECT_EQ(t.GetHeight(), 2);
    EXPECT_EQ(t.RotateBitmap(1, 0), OPOS_SUCCESS);
    EXPECT_EQ(t.RotateBitmap(7, 0), OPOS_E_ILLEGAL);

    // A palette image keeps its bit count when scaled.
    CPtrTransBitmap mono;
    ASSERT_EQ(load(mono, oneBit({"#."}, kWhite, kBlack)), OPOS_SUCCESS);
    ASSERT_EQ(mono.StretchData(4, 2, 0), OPOS_SUCCESS);
    EXPECT_EQ(mono.GetBitCount(), 1);
    std::vector<CStringEx> out;
    ASSERT_EQ(mono.TransToRaster(out, 8, -1), OPOS_SUCCESS);
    // Both pixels are doubled in each direction, so each of the two rows reads 1100.
    EXPECT_EQ(out[0], bytesOf({0xC0, 0xC0}));
}

}   // namespace
}   // namespace printerkit
