// Turns, BMP and PNG files.
#include "platform/gdi/Image.h"
#include "platform/base/Path.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using plat::gdi::Dib;

namespace {

// A picture whose every pixel differs: red = x, green = y.
Dib numbered(int w, int h, int bitCount, bool topDown = false)
{
    Dib d = *plat::gdi::makeDib(w, h, bitCount, topDown);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            d.setPixel(x, y, RGB(static_cast<BYTE>(x * 40), static_cast<BYTE>(y * 40), 7));
    return d;
}

TEST(GdiTurn, PixelMappings)
{
    // Unequal sides make a forgotten swap of width and height visible. Both are compile-time
    // constants, so the lambdas below can use them without a capture, which they need in order to
    // convert to plain function pointers.
    const int w = 3, h = 2;
    struct Case {
        const char* name;
        plat::gdi::Turn how;
        int outW, outH;
        // Where the source pixel (x, y) lands.
        int (*nx)(int x, int y);
        // For the 3 x 2 source, a right turn sends (0, 0) to (1, 0) and (2, 1) to (0, 2), while a
        // left turn sends (0, 0) to (0, 2).
        int (*ny)(int x, int y);
    } cases[] = {
        /* 0 */ {"right 90", plat::gdi::Turn::Right90, h, w, [](int, int y) { return h - 1 - y; },
                 [](int x, int) { return x; }},
        /* 1 */
        {"left 90", plat::gdi::Turn::Left90, h, w, [](int, int y) { return y; },
         [](int x, int) { return w - 1 - x; }},
        /* 2 */
        {"half", plat::gdi::Turn::Half, w, h, [](int x, int) { return w - 1 - x; },
         [](int, int y) { return h - 1 - y; }},
    };
    // The same mapping must hold for both row orders, and the result keeps the order of its
    // source.
    for (bool topDown : {false, true}) {
        Dib src = numbered(w, h, 24, topDown);
        for (const Case& c : cases) {
            Dib out = plat::gdi::turn(src, c.how);
            ASSERT_EQ(out.width, c.outW) << c.name;
            ASSERT_EQ(out.height, c.outH) << c.name;
            // The stride belongs to the turned picture: 2 pixels of 24 bits take 6 bytes, padded
            // to 8, and 3 such rows make 24.
            EXPECT_EQ(out.bits.size(), out.stride() * static_cast<std::size_t>(out.height)) << c.name;
            EXPECT_EQ(out.topDown, topDown) << c.name;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    EXPECT_EQ(out.pixel(c.nx(x, y), c.ny(x, y)), src.pixel(x, y))
                        << c.name << " " << x << "," << y;
        }
    }
}

TEST(GdiTurn, RowsOfAnyDepthAndPaddingStaysZero)
{
    // 1-bit 10 x 3 with one dark pixel at (9, 0): a quarter turn right puts it at (2, 9).
    Dib src = *plat::gdi::makeDib(10, 3, 1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 10; ++x) src.setPixel(x, y, RGB(255, 255, 255));
    src.setPixel(9, 0, RGB(0, 0, 0));
    std::vector<BYTE> out;
    int nw = 0, nh = 0;
    ASSERT_TRUE(
        plat::gdi::turnRows(src.bits.data(), 10, 3, 1, false, plat::gdi::Turn::Right90, out, &nw, &nh));
    ASSERT_EQ(nw, 3);
    ASSERT_EQ(nh, 10);
    // turnRows returns bare rows, so they are wrapped in a Dib with the source palette to read
    // colours back.
    Dib t;
    t.width = nw;
    t.height = nh;
    t.bitCount = 1;
    t.palette = src.palette;
    t.bits = out;
    EXPECT_EQ(t.pixel(2, 9), RGB(0, 0, 0));
    EXPECT_EQ(t.pixel(1, 9), RGB(255, 255, 255));
    // Three 1-bit pixels fill the top three bits of the first byte; 0x1F selects the five unused
    // ones below. The white pixels are set bits, so stray copies of them would show here.
    for (int y = 0; y < nh; ++y) EXPECT_EQ(t.row(y)[0] & 0x1F, 0) << "padding bits of row " << y;
    // A width of zero is refused with false.
    EXPECT_FALSE(plat::gdi::turnRows(src.bits.data(), 0, 3, 1, false, plat::gdi::Turn::Half, out, &nw, &nh));
}

TEST(GdiBmp, RoundTripEveryDepth)
{
    struct Case {
        int bitCount;
        bool topDown;
    } cases[] = {
        /* 0 */ {1, false},  /* 1 */ {4, false},  /* 2 */ {8, false}, /* 3 */ {16, false},
        /* 4 */ {24, false}, /* 5 */ {32, false}, /* 6 */ {1, true},  /* 7 */ {24, true},
    };
    for (const Case& c : cases) {
        // Odd width: every depth below 32 needs row padding.
        Dib src = numbered(5, 3, c.bitCount, c.topDown);
        // The entry changes after the pixels are set, so pixels that use it change colour in src
        // too. Both sides of the later comparison still agree.
        if (c.bitCount <= 8) src.palette[1] = RGBQUAD{1, 2, 3, 0};   // a palette of our own survives too
        std::vector<BYTE> file = plat::gdi::encodeBmp(src);
        ASSERT_FALSE(file.empty()) << c.bitCount;
        BITMAPFILEHEADER fh;
        std::memcpy(&fh, file.data(), sizeof fh);
        // The header is a packed structure and EXPECT_EQ takes its arguments by reference, so the
        // fields are copied into ordinary variables first.
        const WORD type = fh.bfType;
        const DWORD size = fh.bfSize, offBits = fh.bfOffBits;
        EXPECT_EQ(type, BMP_SIGNATURE);
        EXPECT_EQ(size, file.size());
        // 54 is the 14-byte file header plus the 40-byte info header. A full palette adds 4 bytes
        // per colour: 8 for 1 bit, giving 62, and 1024 for 8 bits, giving 1078.
        EXPECT_EQ(offBits, 54u + (c.bitCount <= 8 ? 4u << c.bitCount : 0u));
        plat::gdi::BmpError err;
        auto back = plat::gdi::parseBmp(file, &err);
        ASSERT_TRUE(back) << c.bitCount << ": " << plat::gdi::bmpErrorText(err);
        EXPECT_EQ(back->width, 5);
        EXPECT_EQ(back->height, 3);
        EXPECT_EQ(back->bitCount, c.bitCount);
        EXPECT_EQ(back->topDown, c.topDown);
        // Compares the raw bytes, so row order and padding must survive as well as the colours.
        EXPECT_EQ(back->bits, src.bits) << c.bitCount;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(back->pixel(x, y), src.pixel(x, y)) << c.bitCount << " at " << x << "," << y;
    }
}

// A valid 2 x 2 8-bit file, to break one field at a time.
std::vector<BYTE> smallBmp()
{
    Dib d = *plat::gdi::makeDib(2, 2, 8);
    d.palette.resize(2);
    std::vector<BYTE> f = plat::gdi::encodeBmp(d);
    return f;
}

// Neither helper checks its offset, so the file must still have its headers. Offsets used below:
// 10 start of the pixels, 14 header size, 18 width, 22 height, 26 planes, 28 bit count, 30
// compression, 46 colours used. The value is written in the machine's byte order, which has to be
// little-endian to match the format.
void put32(std::vector<BYTE>& f, std::size_t at, std::uint32_t v) { std::memcpy(f.data() + at, &v, 4); }
void put16(std::vector<BYTE>& f, std::size_t at, std::uint16_t v) { std::memcpy(f.data() + at, &v, 2); }

TEST(GdiBmp, MalformedFilesAreRefused)
{
    using E = plat::gdi::BmpError;
    struct Case {
        const char* name;
        // Some values probe the arithmetic. 0xFFFFFFFE as a width reads as -2, an offset of
        // 0xFFFFFFF0 would wrap if a size were added in 32 bits, and the height 0x80000000 has no
        // positive counterpart in a 32-bit integer.
        void (*spoil)(std::vector<BYTE>&);
        // The expected code separates two kinds of excess: a width of 40000 is refused as too
        // large, while 2 x 30000 is an acceptable size whose 120000 bytes of rows aren't in the
        // file.
        E want;
    } cases[] = {
        /* 0 */ {"empty", [](std::vector<BYTE>& f) { f.clear(); }, E::Truncated},
        /* 1 */ {"not BM", [](std::vector<BYTE>& f) { f[1] = 'A'; }, E::NotBmp},
        /* 2 */ {"headers cut", [](std::vector<BYTE>& f) { f.resize(30); }, E::Truncated},
        /* 3 */ {"rows cut", [](std::vector<BYTE>& f) { f.pop_back(); }, E::Truncated},
        /* 4 */ {"header size 64", [](std::vector<BYTE>& f) { put32(f, 14, 64); }, E::BadHeader},
        /* 5 */ {"offset inside headers", [](std::vector<BYTE>& f) { put32(f, 10, 20); }, E::BadHeader},
        /* 6 */ {"offset past end", [](std::vector<BYTE>& f) { put32(f, 10, 0xFFFFFFF0u); }, E::Truncated},
        /* 7 */ {"zero width", [](std::vector<BYTE>& f) { put32(f, 18, 0); }, E::BadHeader},
        /* 8 */ {"negative width", [](std::vector<BYTE>& f) { put32(f, 18, 0xFFFFFFFEu); }, E::BadHeader},
        /* 9 */ {"zero height", [](std::vector<BYTE>& f) { put32(f, 22, 0); }, E::BadHeader},
        /* 10 */ {"planes 0", [](std::vector<BYTE>& f) { put16(f, 26, 0); }, E::BadHeader},
        /* 11 */ {"bit count 7", [](std::vector<BYTE>& f) { put16(f, 28, 7); }, E::Unsupported},
        /* 12 */ {"RLE", [](std::vector<BYTE>& f) { put32(f, 30, BI_RLE8); }, E::Unsupported},
        /* 13 */
        {"odd bit fields",
         [](std::vector<BYTE>& f) {
             // Bit fields belong to 16 and 32-bit pictures, so the depth changes together with the
             // compression.
             put16(f, 28, 32);
             put32(f, 30, BI_BITFIELDS);
         },
         E::Unsupported},
        /* 14 */ {"too many colours", [](std::vector<BYTE>& f) { put32(f, 46, 257); }, E::BadHeader},
        /* 15 */ {"huge", [](std::vector<BYTE>& f) { put32(f, 18, 40000); }, E::TooLarge},
        /* 16 */
        {"rows claimed beyond file", [](std::vector<BYTE>& f) { put32(f, 22, 30000); }, E::Truncated},
        /* 17 */ {"lowest height", [](std::vector<BYTE>& f) { put32(f, 22, 0x80000000u); }, E::TooLarge},
    };
    // The unspoiled file must parse; otherwise the refusals below would prove nothing about the
    // field each case changes.
    ASSERT_TRUE(plat::gdi::parseBmp(smallBmp()));
    for (const Case& c : cases) {
        std::vector<BYTE> f = smallBmp();
        c.spoil(f);
        // Starts as None, so a refusal that reports no reason fails the next check.
        E err = E::None;
        EXPECT_FALSE(plat::gdi::parseBmp(f, &err)) << c.name;
        EXPECT_EQ(err, c.want) << c.name << ": " << plat::gdi::bmpErrorText(err);
    }
}

TEST(GdiBmp, CoreHeaderAndShortTableAreRead)
{
    // A 12-byte header with 3-byte colour entries, 1 bit, 2 x 1: white then black.
    std::vector<BYTE> f = {'B', 'M', 0, 0, 0, 0, 0, 0, 0,   0,   32,  0, 0, 0, 12,   0, 0, 0,
                           2,   0,   1, 0, 1, 0, 1, 0, 255, 255, 255, 0, 0, 0, 0x40, 0, 0, 0};
    // The pixels start at 14 + 12 + 2 * 3 = 32. The row byte 0x40 is 01 in its top two bits: index
    // 0, white, then index 1, black. The file size field is zero here and must not cause a
    // refusal.
    auto d = plat::gdi::parseBmp(f);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->pixel(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(d->pixel(1, 0), RGB(0, 0, 0));
}

using GdiFiles = plat::testing::MachineRootTest;

TEST_F(GdiFiles, PngAndBmpFilesRoundTrip)
{
    for (int bitCount : {4, 24, 32}) {
        Dib src = numbered(7, 4, bitCount);
        std::string png = plat::joinPath(m_root, "p" + std::to_string(bitCount) + ".png");
        std::string bmp = plat::joinPath(m_root, "p" + std::to_string(bitCount) + ".bmp");
        ASSERT_TRUE(plat::gdi::savePng(src, png));
        ASSERT_TRUE(plat::gdi::saveBmp(src, bmp));
        // One loader serves both formats.
        auto fromPng = plat::gdi::loadBitmapFile(png);
        auto fromBmp = plat::gdi::loadBitmapFile(bmp);
        ASSERT_TRUE(fromPng && fromBmp) << bitCount;
        // A PNG comes back with 32 bits whatever depth was saved, so the loop compares colours and
        // not raw bytes.
        EXPECT_EQ(fromPng->bitCount, 32);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 7; ++x) {
                EXPECT_EQ(fromPng->pixel(x, y), src.pixel(x, y)) << bitCount << " png " << x << "," << y;
                EXPECT_EQ(fromBmp->pixel(x, y), src.pixel(x, y)) << bitCount << " bmp " << x << "," << y;
            }
    }
    // Through a bitmap handle as well.
    HBITMAP bm = plat::gdi::loadBitmapHandle(plat::joinPath(m_root, "p24.bmp"));
    ASSERT_NE(bm, nullptr);
    std::string again = plat::joinPath(m_root, "again.png");
    EXPECT_TRUE(plat::gdi::savePng(bm, again));
    EXPECT_TRUE(plat::gdi::loadPng(again));
    DeleteObject(bm);
    // A file that doesn't exist gives an empty result.
    EXPECT_FALSE(plat::gdi::loadBitmapFile(plat::joinPath(m_root, "missing.bmp")));
}

}   // namespace
