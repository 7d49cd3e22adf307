// The image-conversion unit: the gamma table, the level stretch, the three methods, the resize and
// the result image for one and two inks.
#include "printerkit/image/ImgConvert.h"

#include "printerkit/image/tests/BmpBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace printerkit {
namespace {

using namespace printerkit::testing;

// A 24-bit working image from pixels given bottom row first as 0xRRGGBB.
ImgBlock working(int w, int h, const std::vector<std::uint32_t>& px)
{
    // BMP rows are padded to a multiple of four bytes, so three pixels take 12 bytes, not 9. The
    // buffer starts as zeros, which leaves the padding bytes 0.
    const std::size_t stride = ImgRowBytes(static_cast<std::size_t>(w), 24);
    Bytes rows(stride * static_cast<std::size_t>(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c = px[static_cast<std::size_t>(y * w + x)];
            BYTE* p = rows.data() + stride * static_cast<std::size_t>(y) + 3 * static_cast<std::size_t>(x);
            p[0] = static_cast<BYTE>(c);
            p[1] = static_cast<BYTE>(c >> 8);
            p[2] = static_cast<BYTE>(c >> 16);
        }
    return bmp(w, h, 24, 0, {}, rows);
}

std::uint32_t pixel(const ImgBlock& img, int x, int y)
{
    const std::size_t stride = ImgRowBytes(static_cast<std::size_t>(ImgWidth(img)), 24);
    const BYTE* p = img.data() + 54 + stride * static_cast<std::size_t>(y) + 3 * static_cast<std::size_t>(x);
    return std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

// Bit of pixel x in bottom row y of a 1-bit result.
int bit(const ImgBlock& img, int x, int y)
{
    // The pixels begin at 62 because two four-byte palette entries follow the 54 header bytes. The
    // leftmost pixel is the highest bit: x = 9 is byte 1 of the row, shifted right by 6.
    const std::size_t stride = ImgRowBytes(static_cast<std::size_t>(ImgWidth(img)), 1);
    return (img[62 + stride * static_cast<std::size_t>(y) + static_cast<std::size_t>(x / 8)] >> (7 - x % 8)) &
        1;
}

TEST(ImgConvert, GammaAndIntegerLogarithm)
{
    // The expected values are 5000 times the natural logarithm, rounded: ln 2 gives 3465.7, so
    // 3466. 12 is checked as 2 * 2 * 3, where the logarithms of the factors add up to 12425.
    EXPECT_EQ(ImgIntLog(1), 0);
    EXPECT_EQ(ImgIntLog(2), 3466);
    EXPECT_EQ(ImgIntLog(3), 5493);
    EXPECT_EQ(ImgIntLog(509), 31162);
    EXPECT_EQ(ImgIntLog(12), 2 * 3466 + 5493);
    const auto identity = ImgBuildGammaTable(3);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(identity[i], i) << "level 3 at " << i;
    EXPECT_EQ(ImgBuildGammaTable(1)[128], 194);
    EXPECT_EQ(ImgBuildGammaTable(5)[128], 85);
    // Black and white must stay where they are and the table must not fall, so that the least and
    // greatest values of a channel are still the least and greatest after the gamma. Equal
    // neighbours are allowed.
    for (LONG level = 1; level <= 5; ++level) {
        const auto t = ImgBuildGammaTable(level);
        EXPECT_EQ(t[0], 0);
        EXPECT_EQ(t[255], 255);
        for (int i = 1; i < 256; ++i) EXPECT_LE(t[i - 1], t[i]) << "level " << level << " rises at " << i;
    }
}

TEST(ImgConvert, LevelStretch)
{
    ImgBlock a = working(3, 1, {0x000000, 0xFF0000, 0x008000});
    ImgStretchLevels(a);
    EXPECT_EQ(pixel(a, 1, 0) >> 16, 0xFFu) << "a red channel of only 0 and 255 stays";
    EXPECT_EQ((pixel(a, 2, 0) >> 8) & 0xFF, 255u) << "green spans 0..128: 128 becomes 255";
    ImgBlock b = working(2, 1, {0x808080, 0x808080});
    ImgStretchLevels(b);
    EXPECT_EQ(pixel(b, 0, 0), 0u) << "a channel of one value becomes 0";
    ImgBlock c = working(3, 1, {0x404040, 0x808080, 0xC0C0C0});
    ImgStretchLevels(c);
    EXPECT_EQ(pixel(c, 0, 0), 0u);
    EXPECT_EQ(pixel(c, 1, 0), 0x7F7F7Fu) << "(128 - 64) * 255 / 128, truncated";
    EXPECT_EQ(pixel(c, 2, 0), 0xFFFFFFu) << "the maximum reaches 255";
}

TEST(ImgConvert, GreyLevelsAndOneInk)
{
    // Levels (14 B + 75 G + 38 R) >> 11: red 4, grey 128 7, green 9.
    const auto grey = ImgToGray16(working(3, 1, {0xFF0000, 0x808080, 0x00FF00}));
    // 38 * 255 = 9690 gives 4 after the shift, 127 * 128 = 16256 gives 7 and 75 * 255 = 19125
    // gives 9. The grey lies just under 16384, where level 8 begins.
    EXPECT_EQ(grey, (std::vector<BYTE>{4, 7, 9}));
    const LONG black = 0;
    // The fields are width, height, ink count, inks, method, brightness and level count, then a
    // last one that is 0 throughout these tests. The inks go in as a pointer, so `black` must
    // outlive the conversion.
    ImgConvertParams p{4, 1, 1, &black, 0, 3, 2, 0};
    const ImgBlock img = working(4, 1, {0x000000, 0xFFFFFF, 0x808080, 0x00FF00});
    auto out = ImgConvertMemory(img.data(), img.size(), p);
    ASSERT_TRUE(out);
    EXPECT_EQ((*out)[28], 1);
    EXPECT_EQ((*out)[10], 62);
    EXPECT_EQ(bit(*out, 0, 0), 0) << "black prints";
    EXPECT_EQ(bit(*out, 1, 0), 1) << "white";
    EXPECT_EQ(bit(*out, 2, 0), 0) << "mid grey (level 7) prints";
    EXPECT_EQ(bit(*out, 3, 0), 1) << "green (level 9) is white";
    EXPECT_EQ((*out)[58], 255) << "entry 1 white";
    EXPECT_EQ((*out)[54] + (*out)[55] + (*out)[56], 0) << "entry 0 the ink";
}

TEST(ImgConvert, DitherMethods)
{
    // Pure red: red level 3, blue and green 0, index 9: white with one ink.
    const LONG black = 0;
    // A flat picture gives each channel one value. The tone step has to keep 0 and 255 as they are
    // even then; a red of 255 stretched to 0 would turn the picture black.
    const ImgBlock red = working(4, 4, std::vector<std::uint32_t>(16, 0xFF0000));
    for (LONG method : {1, 2}) {
        SCOPED_TRACE(method);
        ImgConvertParams p{4, 4, 1, &black, method, 3, 2, 0};
        auto out = ImgConvertMemory(red.data(), red.size(), p);
        ASSERT_TRUE(out);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) EXPECT_EQ(bit(*out, x, y), 1);
    }
    EXPECT_EQ(ImgOrderedDither(red), std::vector<BYTE>(16, 9));
    EXPECT_EQ(ImgMapNearestColor(red), std::vector<BYTE>(16, 9));
    // Error diffusion of a flat 50 % grey spreads the dots: about half of them print.
    const ImgBlock mid = working(64, 64, std::vector<std::uint32_t>(64 * 64, 0x7F7F7F));
    const auto values = ImgMapNearestColor(mid);
    // Indices below 8 count as dark. The limits work out to 1638 and 2457 of the 4096 pixels,
    // which leaves room for the edges, where part of the error is lost.
    int dark = 0;
    for (BYTE v : values) dark += v < 8;
    EXPECT_GT(dark, 64 * 64 * 4 / 10);
    EXPECT_LT(dark, 64 * 64 * 6 / 10);
}

// The 12-tap error diffusion in its plain form: each pixel's error scattered onto the
// two pixels right of it and the five below it in each of the next two rows (weights in 1/48),
// the sum divided once; levels per channel as the cube has them.
std::vector<BYTE> scatteredDiffusion(const ImgBlock& img, const ImgToneTables& tones)
{
    const int w = static_cast<int>(ImgWidth(img)), h = static_cast<int>(ImgHeight(img));
    const std::size_t stride = ImgRowBytes(static_cast<std::size_t>(w), 24);
    std::vector<int> levels[3];
    for (int c = 0; c < 3; ++c) {
        const int count = c == 2 ? 4 : 2, step = 255 / (count - 1);
        // Two spare rows take the error scattered below the last picture row, so that write needs
        // no check. at() shifts x by the two spare columns on the left.
        std::vector<int> acc(static_cast<std::size_t>((w + 4) * (h + 2)), 0);
        auto at = [&](int x, int y) -> int& { return acc[static_cast<std::size_t>(y * (w + 4) + x + 2)]; };
        levels[c].resize(static_cast<std::size_t>(w * h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const BYTE v = img[54 + stride * static_cast<std::size_t>(y) +
                                   3 * static_cast<std::size_t>(x) + static_cast<std::size_t>(c)];
                // The sum is divided as a whole because integer division drops the remainder:
                // errors of 5 from the left neighbour and the one before it bring 35 + 25 = 60,
                // which gives 1, while 35 / 48 and 25 / 48 would both give 0.
                const int value = tones[static_cast<std::size_t>(c)][v] + at(x, y) / 48;
                // The limits lie halfway between neighbouring output values: 42.5, 127.5 and
                // 212.5, rounded up, for red's 0, 85, 170 and 255. `value` may leave 0..255 and is
                // not clamped, yet the level stays in range.
                const int level =
                    count == 2 ? (value >= 128 ? 1 : 0) : (value >= 43) + (value >= 128) + (value >= 213);
                levels[c][static_cast<std::size_t>(y * w + x)] = level;
                const int e = value - level * step;
                // The weights add up to 48: 12 to the right, 23 in the next row and 13 in the one
                // after. Shares that would fall beside the picture are dropped, not given to other
                // pixels.
                if (x + 1 < w) at(x + 1, y) += 7 * e;
                if (x + 2 < w) at(x + 2, y) += 5 * e;
                static constexpr int kBelow[2][5] = {{3, 5, 7, 5, 3}, {1, 3, 5, 3, 1}};
                for (int r = 0; r < 2; ++r)
                    for (int d = -2; d <= 2; ++d)
                        if (x + d >= 0 && x + d < w) at(x + d, y + 1 + r) += kBelow[r][d + 2] * e;
            }
    }
    std::vector<BYTE> out(static_cast<std::size_t>(w * h));
    // Turns the three levels back into colours, 0 or 255 for blue and green and a multiple of 85
    // for red, and looks them up in the cube. There are 2 * 2 * 4 = 16 combinations, as many as
    // indices tried; one without a match would leave the byte 0.
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto& cube = ImgCube();
        for (BYTE k = 0; k < 16; ++k)
            if (cube[k].blue == levels[0][i] * 255 && cube[k].green == levels[1][i] * 255 &&
                cube[k].red == levels[2][i] * 85)
                out[i] = k;
    }
    return out;
}

TEST(ImgConvert, DiffusionGivesTheKernelsResult)
{
    struct Row {
        int w, h;
        LONG brightness;   // 0: no tone tables
        const char* source;
    };
    const Row rows[] = {
        /* 0*/ {517, 131, 0, "a picture of odd sides"},
        /* 1*/ {517, 131, 1, "with the gamma of brightness 1"},
        /* 2*/ {1, 50, 0, "one column: the right neighbours are outside"},
        /* 3*/ {3, 1, 5, "one row"},
        /* 4*/ {130, 2, 0, "two rows"},
        /* 5*/ {64, 9, 3, "brightness 3"},
        /* 6*/ {2015, 160, 2, "large enough for a thread per channel"},
        /* 7*/ {70, 4000, 0, "rows of two chunks and a part, four side by side"},
    };
    // The seed is fixed, so each run sees the same pictures, and it carries on from row to row:
    // adding or resizing a case changes the pixels of the later ones. The product wraps at 32
    // bits, and the shift by 8 leaves exactly a 24-bit colour.
    std::uint32_t seed = 12345;
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << row.source);
        std::vector<std::uint32_t> px(static_cast<std::size_t>(row.w * row.h));
        for (auto& p : px) {
            seed = seed * 1664525u + 1013904223u;
            p = seed >> 8;
        }
        const ImgBlock img = working(row.w, row.h, px);
        // The reference always needs tables, while the function under test gets nullptr for
        // brightness 0. Those cases therefore also check that no tables means the same as tables
        // that change nothing.
        ImgToneTables identity;
        for (auto& t : identity)
            for (int v = 0; v < 256; ++v) t[static_cast<std::size_t>(v)] = static_cast<BYTE>(v);
        const ImgToneTables tones = row.brightness ? ImgBuildToneTables(img, row.brightness) : identity;
        // The result must be the same on each call; with work spread over threads, a race could
        // show up in one repeat and not in another.
        for (int repeat = 0; repeat < 3; ++repeat)
            EXPECT_EQ(ImgMapNearestColor(img, row.brightness ? &tones : nullptr),
                      scatteredDiffusion(img, tones))
                << "repeat " << repeat;
    }
}

// The conversion makes and reduces rows in one go, and with one ink it reads only the channels
// that can change a pixel: its result is the one the steps give one after another.
TEST(ImgConvert, ConversionGivesTheStepsResult)
{
    struct Row {
        int w, h;
        LONG brightness;
        const char* source;
    };
    const Row rows[] = {
        /* 0*/ {517, 131, 3, "odd sides, one thread"},
        /* 1*/ {2015, 300, 1, "bands of rows and channels on threads"},
        /* 2*/ {9, 700, 5, "narrower than a byte and a half"},
        /* 3*/ {1, 1, 2, "one pixel"},
    };
    const LONG oneInk[] = {0};
    const LONG twoInks[] = {255, 0};
    std::uint32_t seed = 777;
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        std::vector<std::uint32_t> px(static_cast<std::size_t>(row.w * row.h));
        for (auto& p : px) {
            seed = seed * 1664525u + 1013904223u;
            p = seed >> 8;
        }
        const ImgBlock img = working(row.w, row.h, px);
        const ImgToneTables tones = ImgBuildToneTables(img, row.brightness);
        for (LONG method = 0; method <= 2; ++method)
            for (LONG inks = 1; inks <= 2; ++inks) {
                SCOPED_TRACE(::testing::Message() << "row " << i << " (" << row.source << "), method "
                                                  << method << ", " << inks << " inks");
                const ImgConvertParams p{row.w,  row.h,          inks, inks == 1 ? oneInk : twoInks,
                                         method, row.brightness, 2,    0};
                const std::vector<BYTE> values = method == 0 ? ImgToGray16(img, &tones)
                    : method == 1                            ? ImgOrderedDither(img, &tones)
                                                             : ImgMapNearestColor(img, &tones);
                const auto got = ImgConvertWorking(img, p);
                ASSERT_TRUE(got);
                EXPECT_EQ(*got, ImgReduceColors(values, row.w, row.h, p));
            }
    }
}

// The tone tables are the gamma, then each channel stretched from the least to the greatest value
// the picture holds after it: the tables from the range equal those from every value seen, also
// where the range is met in the first row and the look stops there.
TEST(ImgConvert, ToneTablesFollowTheValuesThePictureHolds)
{
    struct Row {
        int w, h;
        std::uint32_t mask;   // bits a random pixel keeps
        std::uint32_t first;  // the first pixel (black and white rows come first when 0xFFFFFF)
        const char* source;
        // The default is one above the highest 24-bit colour and so means that no pixel is marked.
        std::uint32_t marked = 0x1000000;   // pixel `at`, when below 0x1000000
        std::size_t at = 0;
    };
    const Row rows[] = {
        {300, 200, 0xFFFFFF, 0x000000, "random"},
        {2015, 160, 0x7F7F7F, 0x101010, "half the levels, in bands of rows"},
        {64, 300, 0xFFFFFF, 0xFFFFFF, "the whole range in the first row"},
        {5, 7, 0x000000, 0x000000, "one value"},
        {21, 3, 0x3F3F3F, 0x202020, "the greatest values only in the last row's last pixel", 0xF0E0D0, 62},
        {37, 4, 0x3F3F3F, 0x202020, "the greatest values inside a row's 16-pixel run", 0xC0B0A0, 54},
    };
    std::uint32_t seed = 99;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source);
        std::vector<std::uint32_t> px(static_cast<std::size_t>(row.w * row.h));
        for (auto& p : px) {
            seed = seed * 1664525u + 1013904223u;
            p = (seed >> 8) & row.mask;
        }
        // The fixed pixels are set after the random fill, so the mask does not touch them. White
        // and black as the first two pixels give each channel its full range at once.
        px[0] = row.first;
        if (row.first == 0xFFFFFF) px[1] = 0;
        // With mask 0x3F3F3F the other pixels reach at most 0x3F per channel, so a search that
        // skips this pixel finds too small a maximum. Index 62 is the last of 21 * 3 pixels; 54 is
        // row 1, column 17 of a picture 37 wide.
        if (row.marked < 0x1000000) px[row.at] = row.marked;
        const ImgBlock img = working(row.w, row.h, px);
        for (LONG brightness = 1; brightness <= 5; ++brightness) {
            const auto gamma = ImgBuildGammaTable(brightness);
            bool seen[3][256] = {};
            for (std::uint32_t p : px)
                for (int c = 0; c < 3; ++c) seen[c][gamma[(p >> (8 * c)) & 0xFF]] = true;
            const ImgToneTables tables = ImgBuildToneTables(img, brightness);
            for (int c = 0; c < 3; ++c) {
                int lo = 0, hi = 255;
                while (lo < 255 && !seen[c][lo]) ++lo;
                while (hi > 0 && !seen[c][hi]) --hi;
                for (int v = 1; v < 255; ++v) {
                    const int g = gamma[static_cast<std::size_t>(v)];
                    // A gamma result of 0 or 255 stays, and a channel of one value gives 0, which
                    // also avoids dividing by hi - lo = 0. Otherwise the factor is made first and
                    // the product cut off: for 64..192 it is 1.9921875, and 128 gives 127.5, so
                    // 127. Values outside the picture's range are clamped: 32 would give -63.75
                    // and becomes 0.
                    const int want = g == 0 || g == 255 ? g
                        : hi <= lo                      ? 0
                                                        : std::clamp(static_cast<int>(static_cast<float>(g - lo) *
                                                                                      (255.0f / static_cast<float>(hi - lo))),
                                                                     0, 255);
                    ASSERT_EQ(tables[static_cast<std::size_t>(c)][static_cast<std::size_t>(v)], want)
                        << "brightness " << brightness << ", channel " << c << ", value " << v;
                }
            }
        }
    }
}

TEST(ImgConvert, TwoInksPalette)
{
    const ImgBlock img = working(1, 1, {0x000000});
    // The order in which the inks are given must not change the palette.
    for (const auto& inks : {std::vector<LONG>{0, 255}, std::vector<LONG>{255, 0}}) {
        ImgConvertParams p{1, 1, 2, inks.data(), 1, 3, 256, 0};
        auto out = ImgConvertMemory(img.data(), img.size(), p);
        ASSERT_TRUE(out);
        EXPECT_EQ((*out)[28], 8);
        // Three palette entries of four bytes follow the header. They are stored blue, green, red,
        // 0, so red reads 0, 0, 255, 0.
        EXPECT_EQ((*out)[10], 54 + 12);
        const Bytes palette(out->begin() + 54, out->begin() + 66);
        EXPECT_EQ(palette, (Bytes{0, 0, 0, 0, 0, 0, 255, 0, 255, 255, 255, 0})) << "black, red, white";
    }
    const LONG one = 1;
    ImgConvertParams p{1, 1, 1, &one, 1, 3, 2, 0};
    auto out = ImgConvertMemory(img.data(), img.size(), p);
    ASSERT_TRUE(out);
    EXPECT_EQ((*out)[54] + (*out)[55] + (*out)[56], 0) << "ink 1 becomes black";
}

TEST(ImgConvert, ResizeAndParameters)
{
    // 2 x 2: P(column, stored row).
    const ImgBlock src = working(2, 2, {0x000001, 0x000002, 0x000003, 0x000004});
    const ImgBlock big = ImgResize(src, 4, 4);
    // The four colours differ, so each target pixel shows which source pixel it came from. `want`
    // is indexed by stored row, bottom first, then column, and each 2 x 2 block repeats one source
    // pixel without mixing.
    const std::uint32_t p00 = 1, p10 = 2, p01 = 3, p11 = 4;
    const std::uint32_t want[4][4] = {
        {p11, p11, p10, p10}, {p11, p11, p10, p10}, {p01, p01, p11, p11}, {p01, p01, p11, p11}};
    (void)p00;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(pixel(big, x, y), want[y][x]) << x << "," << y;

    const LONG black = 0;
    // The accepted set comes first: each row below changes one thing in it, so a refusal can be
    // put down to that change.
    const ImgConvertParams good{2, 2, 1, &black, 1, 3, 2, 0};
    EXPECT_TRUE(ImgConvertMemory(src.data(), src.size(), good));
    const std::pair<const char*, ImgConvertParams> bad[] = {
        {"brightness 0", {2, 2, 1, &black, 1, 0, 2, 0}}, {"brightness 6", {2, 2, 1, &black, 1, 6, 2, 0}},
        {"method 3", {2, 2, 1, &black, 3, 3, 2, 0}},     {"level count 16", {2, 2, 1, &black, 1, 3, 16, 0}},
        {"ink count 0", {2, 2, 0, &black, 1, 3, 2, 0}},  {"no inks", {2, 2, 1, nullptr, 1, 3, 2, 0}},
        {"width 0", {0, 2, 1, &black, 1, 3, 2, 0}},      {"too big", {40000, 40000, 1, &black, 1, 3, 2, 0}},
    };
    for (const auto& [what, p] : bad) EXPECT_FALSE(ImgConvertMemory(src.data(), src.size(), p)) << what;
    EXPECT_FALSE(ImgConvertFileToDib("", good));
}

}   // namespace
}   // namespace printerkit
