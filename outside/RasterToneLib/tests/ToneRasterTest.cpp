// The services' export through dlopen, as they load it: both calls and the buffer rules, every
// header field the picture is refused for, the dither and its blocks, the real-time guard, and
// what the simulated printer prints from the bytes.
#include "outside/RasterToneLib/RasterToneLib.h"
#include "outside/devsim/Printer.h"
#include "outside/testing/OutsideTesting.h"

#include "platform/base/Module.h"
#include "platform/gdi/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using outtest::Bytes;
using RasterToneLib_t = decltype(&RasterToneLib);
using Colour = std::function<COLORREF(int x, int y)>;

// Written into output buffers beforehand, so that bytes the library did not write can be
// recognised.
constexpr std::uint8_t kFill = 0xEE;
// Store and print at single scale both ways, with reserved 0; the record used where a test is not
// about the parameters.
const std::int32_t kParams[4] = {RTL_FORM_STORE_AND_PRINT, 1, 1, 0};
// Spelled out here instead of shared with the library, so that a change to its print command makes
// the tests fail.
const Bytes kPrintBuffer = {0x1D, '8', 'L', 2, 0, 0, 0, 0x30, 0x02};

// Draws the picture dot by dot and returns the encoded BMP file image, or nothing if the bitmap
// cannot be made. colour is asked with y counted from the top.
Bytes bmp24(int w, int h, const Colour& colour, bool topDown = false)
{
    auto dib = plat::gdi::makeDib(w, h, 24, topDown);
    if (!dib) return {};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) dib->setPixel(x, y, colour(x, y));
    return plat::gdi::encodeBmp(*dib);
}
Colour flat(BYTE r, BYTE g, BYTE b)
{
    // Captures by value, because the returned function is used after the parameters are gone.
    return [=](int, int) { return RGB(r, g, b); };
}
void put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    // Low byte first, as BMP fields are stored; b must already reach at + 4. Negative sizes are
    // passed as their two's complement, such as 0xFFFFFFFB for -5.
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<BYTE>(v >> (8 * i));
}
void put16(Bytes& b, std::size_t at, std::uint32_t v)
{
    b[at] = static_cast<BYTE>(v);
    b[at + 1] = static_cast<BYTE>(v >> 8);
}
// The bytes of one block: its 17-byte store command, the rows, the 9-byte print.
std::size_t blockSize(int width, int rows)
{
    // 20 dots by 256 rows: 17 + 3 * 256 + 9 = 794 bytes.
    return 17 + static_cast<std::size_t>((width + 7) / 8 * rows) + 9;
}

// Loads the library anew for each test and finds the export by name. sizeOf makes the size call
// alone and hands back its result code, for tests of refusals; convert makes both calls and hands
// back the bytes, for tests of content.
class ToneRasterTest : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        m_module = plat::loadModule(POS_BIN_DIR "/RasterToneLib.so");
        ASSERT_NE(m_module, nullptr);
        m_convert = plat::symbol<RasterToneLib_t>(m_module, "RasterToneLib");
        ASSERT_NE(m_convert, nullptr);
    }
    void TearDown() override
    {
        // Null if loading failed: TearDown runs even when SetUp stopped at an ASSERT.
        if (m_module) FreeLibrary(m_module);
    }
    std::int32_t sizeOf(const Bytes& image, std::int32_t* n, std::int32_t levels = 16,
                        const std::int32_t* params = kParams, std::int32_t mode = 0)
    {
        // The null output makes this a size call. On a refusal *n keeps the caller's value, which
        // the tests use to see that nothing was stored.
        return m_convert(image.data(), static_cast<std::int32_t>(image.size()), levels, nullptr, n, params,
                         mode);
    }
    // Both calls; empty when either fails.
    Bytes convert(const Bytes& image, std::int32_t levels, const std::int32_t* params = kParams)
    {
        std::int32_t n = 0;
        // n goes from this call into the next as the room available, so the buffer is exactly as
        // large as the library asked for.
        if (sizeOf(image, &n, levels, params) != RTL_OK) return {};
        Bytes out(static_cast<std::size_t>(n));
        if (m_convert(image.data(), static_cast<std::int32_t>(image.size()), levels, out.data(), &n, params,
                      0) != RTL_OK)
            return {};
        out.resize(static_cast<std::size_t>(n));
        return out;
    }

    HMODULE m_module = nullptr;
    RasterToneLib_t m_convert = nullptr;
};

TEST_F(ToneRasterTest, BothCallsAndTheBufferRules)
{
    const Bytes image = bmp24(20, 300, flat(0, 0, 0));
    // 794 bytes for the first 256 rows and 17 + 132 + 9 = 158 for the other 44, 952 together.
    const auto need = static_cast<std::int32_t>(blockSize(20, 256) + blockSize(20, 44));
    // Used with mode 2; neither the scale, the reserved value nor the mode changes the number of
    // bytes, since scaling is left to the printer.
    const std::int32_t scaled[4] = {RTL_FORM_STORE_AND_PRINT, 2, 1, 368};
    const std::int32_t byKey[4] = {RTL_FORM_DEFINE_BY_KEY, '1', 'A', 0};
    const std::int32_t scale0[4] = {RTL_FORM_STORE_AND_PRINT, 0, 1, 0};
    const std::int32_t scale3[4] = {RTL_FORM_STORE_AND_PRINT, 1, 3, 0};
    const std::int32_t reservedLow[4] = {RTL_FORM_STORE_AND_PRINT, 1, 1, -1};
    const std::int32_t reservedHigh[4] = {RTL_FORM_STORE_AND_PRINT, 1, 1, 65536};
    const std::int32_t reservedTop[4] = {RTL_FORM_STORE_AND_PRINT, 1, 1, 65535};
    // One call and its outcome. outLen is the value left after the call: the size or the bytes
    // written on success, and on a refusal what was passed in, such as need - 1 for the short
    // buffer.
    struct Row {
        std::int32_t levels;
        const std::int32_t* params;
        std::int32_t mode;
        std::int32_t room;   // -1: the size call
        std::int32_t result, outLen;
        const char* source;
    } rows[] = {
        /*  0 */ {16, kParams, 0, -1, RTL_OK, need, "null out: the size, two blocks of 256 and 44 rows"},
        /*  1 */ {16, kParams, 0, need, RTL_OK, need, "a buffer of that size is filled"},
        /*  2 */ {16, kParams, 0, need + 5, RTL_OK, need, "a larger buffer: the bytes written"},
        /*  3 */ {16, kParams, 0, need - 1, RTL_ERR_SHORT, need - 1, "too small: failure, nothing written"},
        /*  4 */ {16, kParams, 0, 0, RTL_ERR_SHORT, 0, "no room"},
        /*  5 */ {16, scaled, 2, -1, RTL_OK, need, "scales, the 203-dpi head and 368: the same size"},
        /*  6 */ {2, kParams, 0, -1, RTL_OK, need, "levels 2"},
        /*  7 */ {256, kParams, 0, -1, RTL_OK, need, "levels 256"},
        /*  8 */ {1, kParams, 0, -1, RTL_ERR_ARGUMENT, 0, "levels below 2"},
        /*  9 */ {257, kParams, 0, -1, RTL_ERR_ARGUMENT, 0, "levels above 256"},
        /* 10 */ {16, kParams, 1, -1, RTL_ERR_ARGUMENT, 0, "mode other than 0 and 2"},
        /* 11 */ {16, byKey, 0, -1, RTL_ERR_ARGUMENT, 0, "a first value other than 112"},
        /* 12 */ {16, scale0, 0, -1, RTL_ERR_ARGUMENT, 0, "x scale 0"},
        /* 13 */ {16, scale3, 0, -1, RTL_ERR_ARGUMENT, 0, "y scale 3"},
        /* 14 */ {16, reservedLow, 0, -1, RTL_ERR_ARGUMENT, 0, "reserved below 0"},
        /* 15 */ {16, reservedHigh, 0, -1, RTL_ERR_ARGUMENT, 0, "reserved above 65535"},
        /* 16 */ {16, reservedTop, 0, -1, RTL_OK, need, "reserved 65535"},
        /* 17 */ {16, nullptr, 0, -1, RTL_ERR_ARGUMENT, 0, "no parameter record"},
        /* 18 */ {16, scale3, 0, need, RTL_ERR_ARGUMENT, need, "a refused call writes nothing"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.source);
        std::int32_t n = r.room < 0 ? 0 : r.room;
        // Eight bytes more than the library is told about, so a write just past the stated room
        // lands in the buffer and is seen.
        Bytes out(static_cast<std::size_t>(std::max(r.room, 0)) + 8, kFill);
        EXPECT_EQ(m_convert(image.data(), static_cast<std::int32_t>(image.size()), r.levels,
                            r.room < 0 ? nullptr : out.data(), &n, r.params, r.mode),
                  r.result);
        EXPECT_EQ(n, r.outLen);
        // After a successful fill the check starts behind the reported bytes; after a refusal or a
        // size call it covers the whole buffer.
        const auto untouched = r.result == RTL_OK && r.room >= 0 ? out.begin() + r.outLen : out.begin();
        EXPECT_EQ(std::count(untouched, out.end(), kFill), out.end() - untouched)
            << "written past what is reported";
    }
    std::int32_t n = 0;
    // The three pointer and length refusals the table cannot express, as its loop passes a real
    // image and count.
    EXPECT_EQ(m_convert(nullptr, 10, 16, nullptr, &n, kParams, 0), RTL_ERR_ARGUMENT);
    EXPECT_EQ(m_convert(image.data(), 0, 16, nullptr, &n, kParams, 0), RTL_ERR_ARGUMENT);
    EXPECT_EQ(
        m_convert(image.data(), static_cast<std::int32_t>(image.size()), 16, nullptr, nullptr, kParams, 0),
        RTL_ERR_ARGUMENT);
}

TEST_F(ToneRasterTest, EachBadHeaderFieldIsRefused)
{
    // 5 dots take 15 bytes, padded to 16, so three rows are 48 bytes behind 54 bytes of headers.
    const Bytes good = bmp24(5, 3, flat(0, 0, 0));   // rows of 16 bytes at offset 54
    ASSERT_EQ(good.size(), 54u + 48u);
    // A 64-byte header: the rows move on by 24 bytes.
    Bytes longHeader = good;
    longHeader.insert(longHeader.begin() + 54, 24, 0);
    // Both fields have to move together: with a 64-byte header, a row offset below 14 + 64 = 78
    // would be refused as lying inside the headers.
    put32(longHeader, 14, 64);
    put32(longHeader, 10, 54 + 24);
    // One change to the good image and its outcome. The limits are approached closely: offset 55
    // leaves 47 bytes for 48 bytes of rows, and height 4 asks for 64.
    struct Row {
        std::size_t at;
        int width;   // 4 or 2 bytes written; 0: the length cut instead
        std::uint32_t value;
        std::int32_t result;
        const char* source;
        // Differs from 3 just where the changed height still makes an acceptable picture, and then
        // sets the expected size.
        int rows = 3;   // of the picture taken
    } rows[] = {
        /*  0 */ {0, 2, 0x4D43, RTL_ERR_IMAGE, "no \"BM\""},
        /*  1 */ {14, 4, 12, RTL_ERR_IMAGE, "a 12-byte core header"},
        /*  2 */ {14, 4, 39, RTL_ERR_IMAGE, "a header below 40 bytes"},
        /*  3 */ {14, 4, 200, RTL_ERR_IMAGE, "a header past the length"},
        /*  4 */ {14, 4, 0xFFFFFFF0, RTL_ERR_IMAGE, "a header size that wraps"},
        /*  5 */ {18, 4, 0, RTL_ERR_IMAGE, "width 0"},
        /*  6 */ {18, 4, 0xFFFFFFFB, RTL_ERR_IMAGE, "width -5"},
        /*  7 */ {18, 4, 32769, RTL_ERR_IMAGE, "width above 32768"},
        /*  8 */ {22, 4, 0, RTL_ERR_IMAGE, "height 0"},
        /*  9 */ {22, 4, 32769, RTL_ERR_IMAGE, "height above 32768"},
        /* 10 */ {22, 4, static_cast<std::uint32_t>(-32769), RTL_ERR_IMAGE, "top-down height above 32768"},
        /* 11 */ {22, 4, 4, RTL_ERR_IMAGE, "more rows than the length holds"},
        /* 12 */ {26, 2, 2, RTL_ERR_IMAGE, "two planes"},
        /* 13 */ {28, 2, 8, RTL_ERR_IMAGE, "8 bits"},
        /* 14 */ {28, 2, 32, RTL_ERR_IMAGE, "32 bits"},
        /* 15 */ {30, 4, 1, RTL_ERR_IMAGE, "run-length compression"},
        /* 16 */ {30, 4, 3, RTL_ERR_IMAGE, "bit fields"},
        /* 17 */ {10, 4, 53, RTL_ERR_IMAGE, "rows inside the headers"},
        /* 18 */ {10, 4, 55, RTL_ERR_IMAGE, "rows running past the length"},
        /* 19 */ {10, 4, 0x80000000, RTL_ERR_IMAGE, "an offset past the length"},
        /* 20 */ {good.size() - 1, 0, 0, RTL_ERR_IMAGE, "the last row cut short"},
        /* 21 */ {30, 0, 0, RTL_ERR_IMAGE, "cut inside the info header"},
        /* 22 */ {22, 4, static_cast<std::uint32_t>(-3), RTL_OK, "top-down"},
        /* 23 */ {2, 4, 0xFFFFFFFF, RTL_OK, "the stored file size is not used"},
        /* 24 */ {34, 4, 0xFFFFFFFF, RTL_OK, "nor the stored image size"},
        /* 25 */ {22, 4, 2, RTL_OK, "fewer rows than the length holds", 2},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.source);
        // A fresh copy for every row of the table, so one change alone decides the result.
        Bytes image = good;
        if (r.width == 4) put32(image, r.at, r.value);
        if (r.width == 2) put16(image, r.at, r.value);
        // Here at is the new length: 101 bytes drops the final byte of the last row, 30 bytes ends
        // within the info header.
        if (r.width == 0) image.resize(r.at);
        std::int32_t n = 0;
        EXPECT_EQ(sizeOf(image, &n), r.result);
        // A dot row of 5 fits one byte, so three rows give 17 + 3 + 9 = 29. After a refusal n must
        // still be the 0 set above.
        EXPECT_EQ(n, r.result == RTL_OK ? static_cast<std::int32_t>(blockSize(5, r.rows)) : 0);
    }
    std::int32_t n = 0;
    EXPECT_EQ(sizeOf(longHeader, &n), RTL_OK) << "a header longer than 40 bytes";
    EXPECT_EQ(convert(longHeader, 2), convert(good, 2));
    // The largest width accepted: 32768 / 8 = 4096 bytes of dots in a single row, 4122 with the
    // two commands.
    Bytes wide = bmp24(RTL_MAX_IMAGE_SIDE, 1, flat(0, 0, 0));
    EXPECT_EQ(sizeOf(wide, &n), RTL_OK) << "32768 dots wide";
    EXPECT_EQ(n, static_cast<std::int32_t>(blockSize(RTL_MAX_IMAGE_SIDE, 1)));
    Bytes tall = bmp24(1, RTL_MAX_IMAGE_SIDE, flat(0, 0, 0));
    EXPECT_EQ(sizeOf(tall, &n), RTL_OK) << "32768 rows";
    // 32768 rows divide evenly into 128 blocks of 256, with no shorter block at the end.
    EXPECT_EQ(n, static_cast<std::int32_t>(128 * blockSize(1, 256)));
}

TEST_F(ToneRasterTest, BlocksCarryTheStoreCommandAndThePrint)
{
    // Unequal scales, so that exchanging bx and by in the command would be noticed.
    const std::int32_t scaled[4] = {RTL_FORM_STORE_AND_PRINT, 2, 1, 0};
    // 513 rows are two full blocks and one of a single row, and 300 dots do not fill the last byte
    // of a row.
    const Bytes out = convert(bmp24(300, 513, flat(0, 0, 0)), 16, scaled);
    const int heights[] = {256, 256, 1};
    std::size_t at = 0;
    for (int h : heights) {
        SCOPED_TRACE(h);
        // (300 + 7) / 8 = 38 bytes a row, so a full block has 9728 bytes of dots and a length
        // field of 9738, sent as 0x0A 0x26 0 0.
        const std::size_t data = 38u * static_cast<std::size_t>(h);
        // An ASSERT, because the slices below would run past the end of a shorter result.
        ASSERT_GE(out.size(), at + blockSize(300, h));
        const Bytes head = {0x1D,
                            '8',
                            'L',
                            static_cast<BYTE>(data + 10),
                            static_cast<BYTE>((data + 10) >> 8),
                            0,
                            0,
                            0x30,
                            0x70,
                            0x30,
                            2,
                            1,
                            0x31,
                            300 & 0xFF,
                            300 >> 8,
                            static_cast<BYTE>(h),
                            static_cast<BYTE>(h >> 8)};
        EXPECT_EQ(Bytes(out.begin() + static_cast<long>(at), out.begin() + static_cast<long>(at + 17)), head);
        at += 17;
        // The first row of the block stands for the rest; the others are covered by the length
        // alone.
        const Bytes row(out.begin() + static_cast<long>(at), out.begin() + static_cast<long>(at + 38));
        EXPECT_EQ(std::count(row.begin(), row.end() - 1, 0xFF), 37) << "black prints every dot";
        // 37 full bytes hold 296 dots, leaving 4 for the high half of the last one.
        EXPECT_EQ(row.back(), 0xF0) << "the last byte's unused dots stay clear";
        at += data;
        EXPECT_EQ(Bytes(out.begin() + static_cast<long>(at), out.begin() + static_cast<long>(at + 9)),
                  kPrintBuffer);
        at += 9;
    }
    // Nothing may follow the last block's print command.
    EXPECT_EQ(at, out.size());
}

// Dots of one 4x4 cell of a flat picture: where (level darkness in sixteenths) exceeds the matrix
// entry, the README's rule.
TEST_F(ToneRasterTest, GreyLevelsDitherAsTheReadmeSays)
{
    // A flat colour and the dots it must give. For red at 256 levels, grey is 299 * 255 / 1000 =
    // 76 and the darkness (255 - 76) * 16 / 255 = 11.2, so entries 0 to 11 print: 12 dots.
    struct Row {
        std::int32_t levels;
        BYTE r, g, b;
        int dots;               // of the 16 in every 4x4 cell
        // 0xA5A5 has bits 0 and 2 in the first row and 5 and 7 in the second, then the same again:
        // the places of matrix entries 0 to 7.
        std::uint16_t onlyAt;   // the cell's dots, bit 4y+x, when checked (0: not)
        const char* source;
    } rows[] = {
        /*  0 */ {16, 0, 0, 0, 16, 0xFFFF, "black prints every dot"},
        /*  1 */ {16, 255, 255, 255, 0, 0, "white prints none"},
        /*  2 */ {256, 0, 0, 0, 16, 0xFFFF, "black at 256 levels"},
        /*  3 */ {256, 255, 255, 255, 0, 0, "white at 256 levels"},
        /*  4 */ {2, 127, 127, 127, 16, 0, "2 levels: grey 127 is black"},
        /*  5 */ {2, 128, 128, 128, 0, 0, "2 levels: grey 128 is white"},
        /*  6 */ {17, 128, 128, 128, 8, 0xA5A5, "17 levels: level 8 of 16, matrix entries 0 to 7"},
        /*  7 */ {17, 240, 240, 240, 1, 0x0001, "17 levels: level 15, entry 0 at the cell's top left"},
        /*  8 */ {17, 224, 224, 224, 2, 0x0401, "level 14: entries 0 and 1"},
        /*  9 */ {256, 255, 0, 0, 12, 0, "red: grey 76, entries below 11.2"},
        /* 10 */ {256, 0, 255, 0, 7, 0, "green: grey 149, entries below 6.7"},
        /* 11 */ {256, 0, 0, 255, 15, 0, "blue: grey 29, entries below 14.2"},
        /* 12 */ {16, 136, 136, 136, 8, 0, "16 levels: grey 136 is level 8 of 15, 7/15 dark"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.source);
        // 8 by 8 dots hold four cells, two across and two down, with one byte to a row.
        const Bytes out = convert(bmp24(8, 8, flat(r.r, r.g, r.b)), r.levels);
        ASSERT_EQ(out.size(), blockSize(8, 8));
        int dots = 0;
        std::uint16_t cell = 0;
        // Counts the top left cell, which lies in the high halves of the first four row bytes
        // after the 17-byte command.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                if (out[17 + static_cast<std::size_t>(y)] & (0x80 >> x)) {
                    ++dots;
                    cell = static_cast<std::uint16_t>(cell | 1 << (4 * y + x));
                }
        EXPECT_EQ(dots, r.dots);
        // Zero leaves the positions unchecked; for the white rows the count of 0 dots already
        // settles them.
        if (r.onlyAt) {
            EXPECT_EQ(cell, r.onlyAt);
        }
        // With the first cell known, equality with row y % 4 and of the two halves of each byte
        // extends the result to the other three.
        for (int y = 0; y < 8; ++y) {
            const BYTE row = out[17 + static_cast<std::size_t>(y)];
            EXPECT_EQ(row, out[17 + static_cast<std::size_t>(y % 4)]) << "the cell repeats down, row " << y;
            EXPECT_EQ(row >> 4, row & 0x0F) << "and across, row " << y;
        }
    }
}

TEST_F(ToneRasterTest, RealTimeRequestsInTheDotsAreGuarded)
{
    // 2 levels, 16 dots a row: byte 0 holds dots 0..7, byte 1 dots 8..15.
    const auto picture = [](std::vector<std::pair<BYTE, BYTE>> rowBytes) {
        // The row bytes are copied into the colour function, which asks for them one dot at a
        // time.
        return bmp24(16, static_cast<int>(rowBytes.size()), [=](int x, int y) {
            const auto [a, b] = rowBytes[static_cast<std::size_t>(y)];
            const BYTE bits = x < 8 ? a : b;
            // Set bits become black and clear bits white. At 2 levels black prints at every matrix
            // entry and white at none, so the dithered rows are the given bytes and whatever
            // differs is the guard's doing.
            return (bits & (0x80 >> (x % 8))) ? RGB(0, 0, 0) : RGB(255, 255, 255);
        });
    };
    // dots holds the byte pair drawn for each picture row, sent the row bytes expected in the
    // output, joined without a break.
    struct Row {
        std::vector<std::pair<BYTE, BYTE>> dots;
        Bytes sent;
        const char* source;
    } rows[] = {
        /* 0 */ {{{0x10, 0x04}}, {0x30, 0x04}, "DLE EOT becomes 0x30 EOT, as the converter guards"},
        /* 1 */ {{{0x10, 0x05}}, {0x30, 0x05}, "DLE ENQ"},
        /* 2 */ {{{0x10, 0x14}}, {0x30, 0x14}, "DLE DC4"},
        /* 3 */ {{{0x10, 0x06}}, {0x10, 0x06}, "DLE before anything else stays"},
        /* 4 */ {{{0x00, 0x10}, {0x04, 0x00}}, {0x00, 0x30, 0x04, 0x00}, "across two rows of a block"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.source);
        const Bytes out = convert(picture(r.dots), 2);
        ASSERT_EQ(out.size(), 17 + r.sent.size() + 9);
        // Cuts off the 17-byte store command and the 9-byte print, leaving the rows. In the last
        // case 0x10 ends one row and 0x04 begins the next, and the 0x10 must still change.
        EXPECT_EQ(Bytes(out.begin() + 17, out.end() - 9), r.sent);
    }
}

TEST_F(ToneRasterTest, TheSimulatorPrintsTheDither)
{
    // Columns of falling darkness, in blocks of 256 and 44 rows.
    const int w = 64, h = 300;
    const Bytes out = convert(bmp24(w, h,
                                    [](int x, int y) {
                                        // The grey rises by 4 a column and by 1 every second row,
                                        // wrapping from 255 to 0, so the dither meets many greys
                                        // and the rows differ down the page.
                                        const BYTE v = static_cast<BYTE>((x * 4 + y / 2) & 0xFF);
                                        return RGB(v, v, v);
                                    }),
                              16);
    // 8 bytes a row: 17 + 2048 + 9 = 2074 and 17 + 352 + 9 = 378, or 2452 bytes.
    ASSERT_EQ(out.size(), blockSize(w, 256) + blockSize(w, 44));
    devsim::Options o;
    o.modelsFolder = POS_BIN_DIR "/devsim-models";
    auto printer = devsim::Printer::create("RC80T", o);
    ASSERT_TRUE(printer);
    printer->receive(out.data(), out.size());
    const Bytes cut = {0x1D, 'V', 0x00};
    // The cut ends the page, and the pages are read after it.
    printer->receive(cut.data(), cut.size());
    const auto pages = printer->pages();
    ASSERT_FALSE(pages.empty());
    const devsim::Bitmap& page = pages.back().picture;
    // The loop below reads h rows of the page, so a shorter one must stop the test here.
    ASSERT_GE(page.height, h);
    int wrong = 0, black = 0;
    for (int y = 0; y < h; ++y) {
        // Finds where row y starts in the output. Row 256 skips the whole first block and the
        // second one's command: 2074 + 17 = 2091.
        const std::size_t data = y < 256 ? 17 + static_cast<std::size_t>(y) * 8
                                         : blockSize(w, 256) + 17 + static_cast<std::size_t>(y - 256) * 8;
        for (int x = 0; x < page.width; ++x) {
            // Testing x < w first keeps the lookup inside the row; beyond the picture the page
            // must be blank.
            const bool dot = x < w && (out[data + static_cast<std::size_t>(x / 8)] & (0x80 >> (x % 8)));
            wrong += page.at(x, y) != dot;
            black += dot;
        }
    }
    EXPECT_EQ(wrong, 0) << "the page holds the library's dots, block under block";
    // The comparison alone would also pass if library and page were both blank or both solid. Of
    // 19200 dots, between 4800 and 14400 must be black.
    EXPECT_GT(black, w * h / 4);
    EXPECT_LT(black, w * h * 3 / 4);
}

}   // namespace
