// The printed size of a bitmap, and imgraster as a person runs it: its raster commands, printed
// by the simulated printer, give a page with the converted picture's dots.
#include "printerkit/image/ImgRaster.h"

#include "outside/devsim/Printer.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/testing/PlatformTesting.h"
#include "printerkit/image/tests/BmpBuilder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace printerkit {
namespace {

using namespace printerkit::testing;

TEST(ImgRaster, PrintedSize)
{
    struct Row {
        LONG w, h, requested, dx, dy, rx, ry;
        ImgPrintSize want;
        const char* why;
    };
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
        // A head of 180 x 360 dots per inch at a picture resolution of 180 x 180: two dots a pixel
        // along the paper, so 200 pixel rows fill the 400 dot rows of the picture's height.
        {200, 100, 400, 180, 360, 180, 180, {400, 400, 400, 200}, "the vertical step by the vertical head"},
        {100, 100, kImgAsIs, 180, 360, 180, 180, {100, 200, 100, 100}, "as is on a head finer along"},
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
    const Bytes junk = {'B', 'M', 1, 2, 3};
    EXPECT_FALSE(ImgToRaster(junk.data(), junk.size(), false, s, &ext));
    EXPECT_EQ(ext, 207);
    // Scaling only leaves 24 bits, which give no raster rows: no picture, not an empty one.
    s.requestedWidth = kImgAsIs;
    s.halftone = 3;
    EXPECT_FALSE(ImgToRaster(tiny.data(), tiny.size(), false, s, &ext));
    EXPECT_EQ(ext, 207);
}

// A bound for one imgraster run; a run takes well under a second.
constexpr DWORD kRunBoundMs = 60000;

void writeFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A 24-bit picture: a black frame and a grey diagonal band on white.
Bytes picture(int w, int h)
{
    const std::size_t stride = ImgRowBytes(static_cast<std::size_t>(w), 24);
    Bytes px(stride * static_cast<std::size_t>(h), 0xFF);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool frame = x < 4 || y < 4 || x >= w - 4 || y >= h - 4;
            const bool band = std::abs(x - 2 * y) < 12;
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
    std::ofstream(in, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    std::string said;
    ASSERT_EQ(plat::runProcess(POS_BIN_DIR "/imgraster", {in, out}, kRunBoundMs, &said), 0u) << said;
    std::ifstream bin(out, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(bin)), std::istreambuf_iterator<char>());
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
    ASSERT_LT(top + 80, page.height + 1);
    const std::size_t rowBytes = 20;
    int y = 0, wrong = 0;
    for (const CStringEx& block : expected->blocks)
        for (std::size_t r = 0; r < block.size() / rowBytes; ++r, ++y)
            for (int x = 0; x < 160; ++x) {
                const bool dot = (block[r * rowBytes + static_cast<std::size_t>(x / 8)] >> (7 - x % 8)) & 1;
                wrong += dot != (page.at(x, top + y) != 0);
            }
    EXPECT_EQ(y, 80);
    EXPECT_EQ(wrong, 0) << "dots that differ between the page and the converted picture";
    EXPECT_TRUE(page.at(0, top)) << "the frame's corner";
}

// The pictures of the table, made when a row needs them. Rle4Huge and Sparse declare more than the
// limits in next to no disk.
enum class Fixture {
    Colour,       // 160 x 80 at 24 bits
    Rle4Huge,     // a few bytes of run-length 4-bit data declaring 10000 x 10000 pixels
    Sparse,       // a file 1 MiB above the file limit, holes only
    OneBitTall,   // 4096 x 24000 at 1 bit: 12 MB, whose 24-bit expansion would pass the limit
    OneBitLong,   // 576 x 60000 at 1 bit: a whole picture, taller than a side may be
    Tall,         // 100 x 2000 at 24 bits: scaled to the line, more pixels than a picture may have
};

void makeFixture(Fixture kind, const std::string& path)
{
    switch (kind) {
    case Fixture::Colour: writeFile(path, picture(160, 80)); break;
    case Fixture::Tall: writeFile(path, picture(100, 2000)); break;
    case Fixture::Rle4Huge: {
        std::vector<std::uint32_t> palette(16);
        for (std::uint32_t i = 0; i < 16; ++i) palette[i] = i * 0x111111;
        writeFile(path, bmp(10000, 10000, 4, 2, palette, {0x00, 0x01}));   // end of picture at once
        break;
    }
    case Fixture::Sparse:
        writeFile(path, picture(8, 8));
        ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kImgMaxFileBytes + (1u << 20))), 0);
        break;
    case Fixture::OneBitTall: {
        const std::int32_t w = 4096, h = 24000;
        Bytes px(ImgRowBytes(w, 1) * h, 0);
        for (std::size_t i = 0; i < px.size(); i += 97) px[i] = 0xA5;
        writeFile(path, bmp(w, h, 1, 0, {0x000000, 0xFFFFFF}, px));
        break;
    }
    case Fixture::OneBitLong: {
        const std::int32_t w = 576, h = 60000;
        writeFile(path, bmp(w, h, 1, 0, {0x000000, 0xFFFFFF}, Bytes(ImgRowBytes(w, 1) * h, 0x0F)));
        break;
    }
    }
}

// Under umask 000 what the tool writes and devsim's command log are still 0644: nothing the suite
// creates is writable by group or others.
TEST(ImgRaster, FilesAre0644WhateverTheUmask)
{
    plat::testing::TempFolder folder("imgraster-mode");
    const std::string in = folder.path() + "/logo.bmp", out = folder.path() + "/logo.bin";
    const Bytes file = picture(16, 8);
    std::ofstream(in, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    const mode_t before = ::umask(0);
    std::string said;
    const auto code = plat::runProcess(POS_BIN_DIR "/imgraster", {in, out}, kRunBoundMs, &said);
    devsim::Options o;
    o.modelsFolder = POS_BIN_DIR "/devsim-models";
    o.outFolder = folder.path() + "/devsim";
    auto printer = devsim::Printer::create("RC80T", o);
    ::umask(before);
    ASSERT_EQ(code, 0u) << said;
    ASSERT_TRUE(printer);
    for (const std::string& made : {out, o.outFolder + "/commands.log"}) {
        struct stat st {};
        ASSERT_EQ(::stat(made.c_str(), &st), 0) << made;
        EXPECT_EQ(st.st_mode & 07777, 0644u) << made;
    }
}

TEST(Imgraster, ArgumentsAndLimitsAreNamedAndNothingIsWritten)
{
    struct Row {
        std::vector<std::string> args;   // before IN OUT
        Fixture in;
        DWORD exitCode;
        std::string says;   // part of the output
        const char* why;
    };
    using F = Fixture;
    const std::string limit = "; the converter takes at most " + std::to_string(kImgMaxFileBytes) + " bytes";
    const std::string working = "10000 x 10000 pixels need a working image of 300000054 bytes" + limit;
    const std::string file =
        "the file is " + std::to_string(kImgMaxFileBytes + (1u << 20)) + " bytes" + limit;
    const std::string depth = "--halftone 3 (scaling only) takes BMP pictures of 1, 4 or 8 bits per pixel";
    // clang-format off
    const Row rows[] = {
        /* 0 */ {{"--width", "0"}, F::Colour, 2, "--width 0 is out of range 1 to 32768", "dots"},
        /* 1 */ {{"--width", "-5"}, F::Colour, 2, "--width -5 is out of range 1 to 32768", "dots"},
        /* 2 */ {{"--width", "wide"}, F::Colour, 2, "--width wide is out of range 1 to 32768", "dots"},
        /* 3 */ {{"--width", "40000"}, F::Colour, 2, "--width 40000 is out of range", "the side limit"},
        /* 4 */ {{"--halftone", "4"}, F::Colour, 2, "--halftone 4 is out of range 0 to 3", "4 methods"},
        /* 5 */ {{"--halftone", "-1"}, F::Colour, 2, "--halftone -1 is out of range 0 to 3", "4 methods"},
        /* 6 */ {{"--brightness", "0"}, F::Colour, 2, "--brightness 0 is out of range 1 to 5", "5 steps"},
        /* 7 */ {{"--brightness", "6"}, F::Colour, 2, "--brightness 6 is out of range 1 to 5", "5 steps"},
        /* 8 */ {{"--halftone", "3"}, F::Colour, 2, depth, "raster rows of a picture not colour-reduced"},
        /* 9 */ {{"--width", "576"}, F::Tall, 2, "passes the limit of 4060225 pixels", "scaled pixels"},
        /* 10 */ {{"--width", "600"}, F::Colour, 2, "--width 600 is wider than the QV-C47II receipt station's line of 576 dots",
                  "the printer's line"},
        /* 11 */ {{"--width", "16000"}, F::Colour, 2, "--width 16000 is wider than", "the printer's line"},
        /* 12 */ {{"--width", "576"}, F::Colour, 0, "576 x 288 pixels, printed 576 x 288 dots", "the whole line"},
        /* 13 */ {{}, F::Rle4Huge, 2, working, "the working image's limit"},
        /* 14 */ {{}, F::Sparse, 2, file, "the file limit"},
        /* 15 */ {{}, F::OneBitTall, 0, "4096 x 24000 pixels, printed 4096 x 24000 dots", "no working image"},
        /* 16 */ {{"--halftone", "3"}, F::OneBitTall, 0, "4096 x 24000 pixels", "scaling only takes 1 bit"},
        /* 17 */ {{}, F::OneBitLong, 2, "576 x 60000 pixels; the converter takes at most 32768 pixels a side",
                  "the side limit of a valid picture"},
    };
    // clang-format on
    plat::testing::TempFolder folder("imgraster-args");
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE("row " + std::to_string(i) + ": " + r.why);
        const std::string in = folder.path() + "/in" + std::to_string(i) + ".bmp";
        const std::string out = folder.path() + "/out" + std::to_string(i) + ".bin";
        makeFixture(r.in, in);
        std::vector<std::string> args = r.args;
        args.push_back(in);
        args.push_back(out);
        std::string said;
        const auto code = plat::runProcess(POS_BIN_DIR "/imgraster", args, kRunBoundMs, &said);
        ASSERT_TRUE(code) << said;
        EXPECT_EQ(*code, r.exitCode) << said;
        EXPECT_NE(said.find(r.says), std::string::npos) << said;
        EXPECT_EQ(plat::fileExists(out), r.exitCode == 0) << said;
        ::unlink(in.c_str());
        ::unlink(out.c_str());
    }
    // Asked for its usage: given, and no error.
    std::string said;
    EXPECT_EQ(plat::runProcess(POS_BIN_DIR "/imgraster", {"--help"}, kRunBoundMs, &said), 0u) << said;
    EXPECT_NE(said.find("usage: imgraster [--width DOTS]"), std::string::npos) << said;
}

}   // namespace
}   // namespace printerkit
