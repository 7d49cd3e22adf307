// The printed size of a bitmap, and imgraster as a person runs it: its raster commands, printed
// by the simulated printer, give a page with the converted picture's dots.
#include "posprinter/image/ImgRaster.h"

#include "outside/devsim/Printer.h"
#include "platform/testing/PlatformTesting.h"
#include "posprinter/image/tests/BmpBuilder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace posprinter {
namespace {

using namespace posprinter::testing;

// Each row is one case of the size calculation. A pixel covers dx / rx dots in whole numbers: 203
// / 101 is 2, so 400 requested dots need 200 pixels.
TEST(ImgRaster, PrintedSize)
{
    struct Row {
        LONG w, h, requested, dx, dy, rx, ry;
        // In the order printed width and height in dots, then width and height in pixels after
        // scaling.
        ImgPrintSize want;
        const char* why;
    };
    // Divisions truncate: 401 dots at a step of 2 give 200 pixels and so 400 printed dots, while
    // as is, 200 * 203 / 101 gives 401. A side of 0x10064 counts as 0x64, which is 100.
    const Row rows[] = {
        {200, 100, 400, 203, 203, 203, 203, {400, 200, 400, 200}, "fine: one dot per pixel"},
        {200, 100, 400, 203, 203, 101, 101, {400, 200, 200, 100}, "fast: each pixel two dots"},
        {200,
         100,
         kImgAsIs,
         203,
         203,
         101,
         101,
         {401, 200, 200, 100},
         "as is at the fast resolution (truncated)"},
        {200, 100, 401, 203, 203, 101, 101, {400, 200, 200, 100}, "never larger than asked"},
        {200, 100, 400, 203, 203, 0, 203, {0, 0, 200, 100}, "a resolution of 0 leaves the size unset"},
        {200, 100, 400, 180, 180, 203, 203, {400, 200, 400, 200}, "a step below 1 counts as 1"},
        {0x10064, 100, 100, 203, 203, 203, 203, {100, 100, 100, 100}, "the low 16 bits of the sides"},
    };
    for (const Row& r : rows) {
        const ImgPrintSize s = ImgCalcPrintSize(r.w, r.h, r.requested, r.dx, r.dy, r.rx, r.ry);
        EXPECT_EQ(s.width, r.want.width) << r.why;
        EXPECT_EQ(s.height, r.want.height) << r.why;
        EXPECT_EQ(s.targetWidth, r.want.targetWidth) << r.why;
        EXPECT_EQ(s.targetHeight, r.want.targetHeight) << r.why;
    }
}

// The source is a single pixel, so the height follows the requested width and both sides reach the
// limit together.
TEST(ImgRaster, PixelLimit)
{
    // Scaling to exactly 2015 x 2015 is taken, one pixel more in either direction is too large.
    const Bytes tiny = bmp(1, 1, 24, 0, {}, {0, 0, 0, 0});
    ImgRasterSettings s;   // 203 dots per inch, one dot per pixel
    s.requestedWidth = 2015;
    LONG ext = 0;
    EXPECT_TRUE(ImgToRaster(tiny.data(), tiny.size(), false, s, &ext));
    s.requestedWidth = 2016;
    EXPECT_FALSE(ImgToRaster(tiny.data(), tiny.size(), false, s, &ext));
    EXPECT_EQ(ext, 206);
    // The signature is right but five bytes cannot hold a BMP header. The width is still 2016, so
    // 207 rather than 206 shows that the data is refused before its size is judged.
    const Bytes junk = {'B', 'M', 1, 2, 3};
    EXPECT_FALSE(ImgToRaster(junk.data(), junk.size(), false, s, &ext));
    EXPECT_EQ(ext, 207);
}

// A 24-bit picture: a black frame and a grey diagonal band on white.
Bytes picture(int w, int h)
{
    const std::size_t stride = ImgRowBytes(static_cast<std::size_t>(w), 24);
    // Everything starts white, any row padding included; the loop only darkens pixels.
    Bytes px(stride * static_cast<std::size_t>(h), 0xFF);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool frame = x < 4 || y < 4 || x >= w - 4 || y >= h - 4;
            // The band follows x = 2y, so in a 160 x 80 picture it runs from corner to corner, 23
            // pixels wide where nothing cuts it off.
            const bool band = std::abs(x - 2 * y) < 12;
            // All three channels get the same value, so their order in the file does not matter.
            BYTE* p = &px[stride * static_cast<std::size_t>(y) + 3 * static_cast<std::size_t>(x)];
            if (frame)
                p[0] = p[1] = p[2] = 0;
            else if (band)
                p[0] = p[1] = p[2] = 0x60;
        }
    return bmp(w, h, 24, 0, {}, px);
}

TEST(ImgRaster, ImgrasterOutputPrintsThePicture)
{
    plat::testing::TempFolder folder("imgraster");
    const std::string in = folder.path() + "/logo.bmp", out = folder.path() + "/logo.bin";
    const Bytes file = picture(160, 80);
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // imgraster opens it.
    std::ofstream(in, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // No options are passed, so the result must match an in-process conversion with default
    // settings.
    const std::string command = std::string(POS_BIN_DIR) + "/imgraster " + in + " " + out + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream bin(out, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(bin)), std::istreambuf_iterator<char>());
    // The raster command's header alone takes 8 bytes; asserting more also keeps the four-byte
    // comparison below inside the vector.
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4),
              (std::vector<std::uint8_t>{0x1D, 0x76, 0x30, 0x00}))
        << "GS v 0 at normal density for the fine resolution";

    // The dots imgraster should have produced: the same road in process.
    ImgRasterSettings s;
    LONG ext = 0;
    auto expected = ImgToRaster(file.data(), file.size(), false, s, &ext);
    ASSERT_TRUE(expected);
    ASSERT_EQ(expected->widthDots, 160);

    auto printer = devsim::Printer::create("RC80T");
    ASSERT_TRUE(printer);
    printer->receive(bytes.data(), bytes.size());
    // A full cut ends the receipt, after which exactly one page is expected.
    const std::uint8_t cut[] = {0x1D, 0x56, 0x00};
    printer->receive(cut, sizeof cut);
    const auto pages = printer->pages();
    ASSERT_EQ(pages.size(), 1u);
    const devsim::Bitmap& page = pages[0].picture;
    // The picture starts at the first row with a dot, at the left margin.
    int top = 0;
    auto rowHasDot = [&](int y) {
        for (int x = 0; x < page.width; ++x)
            if (page.at(x, y)) return true;
        return false;
    };
    while (top < page.height && !rowHasDot(top)) ++top;
    // If no row has a dot, top equals the page height and this stops the test before rows past the
    // end are read.
    ASSERT_LT(top + 80, page.height + 1);
    // 160 dots at 8 per byte.
    const std::size_t rowBytes = 20;
    int y = 0, wrong = 0;
    for (const CStringEx& block : expected->blocks)
        for (std::size_t r = 0; r < block.size() / rowBytes; ++r, ++y)
            for (int x = 0; x < 160; ++x) {
                // The leftmost dot is the highest bit: x = 10 is byte 1, shifted right by 5.
                const bool dot = (block[r * rowBytes + static_cast<std::size_t>(x / 8)] >> (7 - x % 8)) & 1;
                wrong += dot != (page.at(x, top + y) != 0);
            }
    // y runs on across the blocks, so this proves that all rows were compared; without it, missing
    // blocks would count as no differences.
    EXPECT_EQ(y, 80);
    EXPECT_EQ(wrong, 0) << "dots that differ between the page and the converted picture";
    EXPECT_TRUE(page.at(0, top)) << "the frame's corner";
}

}   // namespace
}   // namespace posprinter
