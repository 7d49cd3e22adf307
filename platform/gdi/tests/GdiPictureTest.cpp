// PNG and JPEG pictures in memory: the kept top-left part, the refusals, and encoding.
#include "platform/gdi/Picture.h"

#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <cstdlib>

using plat::gdi::Dib;
using plat::gdi::PictureError;
using plat::gdi::PictureFormat;

namespace {

// Every pixel tells where it stands: blue = x, green = y, red = x + y (each mod 256).
Dib numbered(int w, int h)
{
    // The colours wrap at 256 but still show a shift: pixel (299, 89) gets red 388 & 255 = 132,
    // green 89 and blue 43. One row off changes green and red, one column off changes blue and
    // red.
    Dib d = *plat::gdi::makeDib(w, h, 24, true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) d.setPixel(x, y, RGB((x + y) & 0xFF, y & 0xFF, x & 0xFF));
    return d;
}

// Blocks of 16 x 16 dots in steps that survive JPEG's rounding.
Dib blocks(int w, int h)
{
    Dib d = *plat::gdi::makeDib(w, h, 24, true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The parity of block column plus block row makes a chessboard: dot (0, 0) is 30, dot
            // (16, 0) is 220, dot (16, 16) is 30 again. Both greys keep away from 0 and 255, so a
            // rounding error either way is not clipped.
            const BYTE v = ((x / 16 + y / 16) % 2) ? 220 : 30;
            d.setPixel(x, y, RGB(v, v, v));
        }
    return d;
}

// The span only borrows the bytes, so the vector has to outlive the call that reads them. A
// temporary passed here lasts until the end of the full expression.
std::span<const BYTE> view(const std::vector<BYTE>& v) { return {v.data(), v.size()}; }

TEST(GdiPicture, PngKeepsTheTopLeftPixelForPixel)
{
    const Dib source = numbered(300, 90);
    const std::vector<BYTE> png = plat::gdi::encodePng(source);
    ASSERT_FALSE(png.empty());
    // The limits cut and do not scale: 300 x 90 under 200 x 480 gives 200 x 90, with the height
    // untouched. The four cases cut nothing, the width, the height, and both down to one pixel.
    struct Case {
        int maxW, maxH, w, h;
    } cases[] = {{800, 480, 300, 90}, {200, 480, 200, 90}, {800, 40, 300, 40}, {1, 1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxW << " x " << c.maxH);
        int fullW = 0, fullH = 0;
        // Starts at a failure value, so that the check for None proves a successful decode writes
        // it.
        PictureError e = PictureError::Unreadable;
        auto d = plat::gdi::decodePicture(view(png), PictureFormat::Png, c.maxW, c.maxH, &e, &fullW, &fullH);
        ASSERT_TRUE(d);
        EXPECT_EQ(e, PictureError::None);
        // The full size is that of the file, even where the returned picture is cut to 1 x 1.
        EXPECT_EQ(fullW, 300);
        EXPECT_EQ(fullH, 90);
        ASSERT_EQ(d->width, c.w);
        ASSERT_EQ(d->height, c.h);
        EXPECT_EQ(d->bitCount, 24);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) ASSERT_EQ(d->pixel(x, y), source.pixel(x, y)) << x << "," << y;
    }
}

TEST(GdiPicture, JpegKeepsTheTopLeftThroughScanlineCropping)
{
    const Dib source = blocks(640, 200);
    const std::vector<BYTE> jpeg = plat::gdi::encodeJpeg(source);
    ASSERT_FALSE(jpeg.empty());
    // A width off the 8-dot blocks (300) is rounded up while decoding and cut exactly.
    for (int keep : {640, 300, 17}) {
        SCOPED_TRACE(keep);
        auto d = plat::gdi::decodePicture(view(jpeg), PictureFormat::Jpeg, keep, 100);
        ASSERT_TRUE(d);
        ASSERT_EQ(d->width, keep);
        ASSERT_EQ(d->height, 100);
        // Samples lie two dots inside their block, away from the edges where JPEG smears, and a
        // step of 16 puts each in a new block. A width of 300 ends at x = 290, a width of 17 tests
        // column 2 alone.
        for (int y = 2; y < 100; y += 16)
            for (int x = 2; x < keep; x += 16) {
                const int want = GetRValue(source.pixel(x, y));
                // A tolerance of 12 absorbs the lossy coding, while a sample from a neighbouring
                // block would be off by about 190.
                EXPECT_NEAR(GetRValue(d->pixel(x, y)), want, 12) << x << "," << y;
            }
    }
}

TEST(GdiPicture, TransparentPngLiesOnBlack)
{
    Dib d = *plat::gdi::makeDib(2, 1, 32, true);
    // B, G, R, A: opaque white, then white at half cover.
    const BYTE px[] = {255, 255, 255, 255, 255, 255, 255, 128};
    std::copy(std::begin(px), std::end(px), d.bits.begin());
    // encodePng drops the fourth byte; write a real RGBA file instead.
    png_image image{};
    // libpng's simplified API checks the version field and expects the rest of the structure to be
    // zeroed first.
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 1;
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 64;
    std::vector<BYTE> file(256);
    // Goes in as the room in the buffer and comes back as the bytes written, which the resize then
    // cuts to.
    size = file.size();
    ASSERT_TRUE(png_image_write_to_memory(&image, file.data(), &size, 0, px, 8, nullptr));
    file.resize(size);
    auto out = plat::gdi::decodePicture(view(file), PictureFormat::Png, 10, 10);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->pixel(0, 0), RGB(255, 255, 255));
    // Half cover over black is 255 * 128 / 255 = 128, blended on the stored values; a blend in
    // linear light would come out brighter.
    EXPECT_EQ(out->pixel(1, 0), RGB(128, 128, 128));
}

// A PNG signature and header chunk of any size, nothing behind.
std::vector<BYTE> pngHeader(std::uint32_t w, std::uint32_t h)
{
    std::vector<BYTE> f = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // PNG numbers are big-endian: 32769 is written as 00 00 80 01.
    for (std::uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) f.push_back(static_cast<BYTE>(v >> s));
    const BYTE rest[] = {8, 2, 0, 0, 0};
    f.insert(f.end(), std::begin(rest), std::end(rest));
    // The checksum covers the chunk type and its 13 data bytes, 17 in all, from offset 12 behind
    // the signature and the length. With a wrong one the header itself would be refused and the
    // size test never reached.
    const uLong crc = crc32(0, f.data() + 12, 17);
    for (int s = 24; s >= 0; s -= 8) f.push_back(static_cast<BYTE>(crc >> s));
    return f;
}

TEST(GdiPicture, Refusals)
{
    const std::vector<BYTE> png = plat::gdi::encodePng(numbered(20, 20));
    const std::vector<BYTE> jpeg = plat::gdi::encodeJpeg(blocks(32, 32));
    struct Case {
        const char* what;
        std::vector<BYTE> file;
        PictureFormat format;
        PictureError error;
    } cases[] = {
        {"empty", {}, PictureFormat::Png, PictureError::Unreadable},
        {"a JPEG read as PNG", jpeg, PictureFormat::Png, PictureError::Unreadable},
        {"a PNG read as JPEG", png, PictureFormat::Jpeg, PictureError::Unreadable},
        {"PNG cut in its rows", std::vector<BYTE>(png.begin(), png.begin() + static_cast<long>(png.size() / 2)),
         PictureFormat::Png, PictureError::Unreadable},
        {"JPEG cut after its header", std::vector<BYTE>(jpeg.begin(), jpeg.begin() + 200), PictureFormat::Jpeg,
         PictureError::Unreadable},
        {"JPEG cut in its rows", std::vector<BYTE>(jpeg.begin(), jpeg.end() - 40), PictureFormat::Jpeg,
         PictureError::Unreadable},
        {"PNG 32769 wide", pngHeader(32769, 10), PictureFormat::Png, PictureError::TooLarge},
        {"PNG 32769 high", pngHeader(10, 32769), PictureFormat::Png, PictureError::TooLarge},
    };
    // The error starts at None here, so each refusal must set it. The TooLarge files hold no rows,
    // which means the size has to be judged from the header alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictureError e = PictureError::None;
        EXPECT_FALSE(plat::gdi::decodePicture(view(c.file), c.format, 800, 480, &e));
        EXPECT_EQ(e, c.error);
    }
    // A PNG header of the largest side passes the size test and fails on its missing rows.
    PictureError e = PictureError::None;
    EXPECT_FALSE(plat::gdi::decodePicture(view(pngHeader(32768, 1)), PictureFormat::Png, 800, 480, &e));
    EXPECT_EQ(e, PictureError::Unreadable);
}

}   // namespace
