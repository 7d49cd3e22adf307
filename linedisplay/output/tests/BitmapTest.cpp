// BMP files converted to the display's bitmap records, the table and its download command, the
// show commands and the shown rectangles; files from applications that do not add up are refused.
#include "linedisplay/output/CDispBmpInfo.h"
#include "linedisplay/output/CGraphicWindow.h"

#include "platform/base/Path.h"
#include "platform/gdi/Image.h"
#include "platform/opos/OposConstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace linedisplay;
using namespace plat::opos;

namespace {

using Bytes = std::vector<BYTE>;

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

void put32(Bytes& b, size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<BYTE>(v >> (8 * i));
}

// A BMP file with a 40-byte header; pixel(x, y) is the palette index of a pixel, y from the top.
struct BmpSpec {
    LONG width = 16, height = 16, bits = 1;
    std::vector<std::uint32_t> palette = {0xFFFFFF, 0x000000};   // 0xRRGGBB
    std::function<int(LONG, LONG)> pixel = [](LONG x, LONG y) { return x == 0 && y == 0 ? 1 : 0; };
};

Bytes bmp(const BmpSpec& s)
{
    const size_t stride = (static_cast<size_t>(s.width) * static_cast<size_t>(s.bits) + 31) / 32 * 4;
    const size_t paletteBytes = s.palette.size() * 4;
    const size_t pixelOffset = 14 + 40 + paletteBytes;
    Bytes b(pixelOffset + stride * static_cast<size_t>(s.height), 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<std::uint32_t>(b.size()));
    put32(b, 10, static_cast<std::uint32_t>(pixelOffset));
    put32(b, 14, 40);
    put32(b, 18, static_cast<std::uint32_t>(s.width));
    put32(b, 22, static_cast<std::uint32_t>(s.height));
    b[26] = 1;
    b[28] = static_cast<BYTE>(s.bits);
    for (size_t i = 0; i < s.palette.size(); ++i) {
        const std::uint32_t c = s.palette[i];
        b[54 + i * 4] = static_cast<BYTE>(c);
        b[54 + i * 4 + 1] = static_cast<BYTE>(c >> 8);
        b[54 + i * 4 + 2] = static_cast<BYTE>(c >> 16);
    }
    for (LONG y = 0; y < s.height; ++y) {
        BYTE* row = b.data() + pixelOffset + static_cast<size_t>(s.height - 1 - y) * stride;
        for (LONG x = 0; x < s.width; ++x) {
            const int v = s.pixel(x, y);
            if (s.bits == 1) row[x / 8] |= static_cast<BYTE>((v & 1) << (7 - x % 8));
            else if (s.bits == 4) row[x / 2] |= static_cast<BYTE>((v & 0xF) << (x % 2 ? 0 : 4));
            else if (s.bits == 8) row[x] = static_cast<BYTE>(v);
        }
    }
    return b;
}

struct Loaded {
    LONG rc, ext;
};
Loaded load(CDispBmpInfo& info, const Bytes& file, LONG number = 1)
{
    LONG ext = -1;
    const LONG rc = info.LoadBitmapData(file, number, ext);
    return {rc, ext};
}

// A bitmap whose conversion scales the file to the test's sizes and keeps the file before and
// after.
class ScaledBmp : public CDispBmp {
public:
    ScaledBmp(LONG width, LONG height) : m_toWidth(width), m_toHeight(height) {}
    LONG GetShowCommand(CStringEx&) const override { return OPOS_E_ILLEGAL; }
    Bytes before, after;

protected:
    LONG Convert(LONG, LONG, LONG& extended) override
    {
        before = m_file;
        const LONG rc = Scale(m_toWidth, m_toHeight, extended);
        after = m_file;
        return rc;
    }

private:
    LONG m_toWidth, m_toHeight;
};

COLORREF colourOf(std::uint32_t rgb) { return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16; }

// Scale: the file resampled to the new size, one source pixel for each target pixel (repeated
// when enlarging, one of each merged block when shrinking), bit count and colours kept, the new
// sizes in its headers; the same size leaves the file as it was.
TEST(DisplayBitmaps, ScaleResamplesTheFileToANewSize)
{
    const auto checker = [](LONG block) { return [block](LONG x, LONG y) { return (x / block + y / block) % 2; }; };
    const std::vector<std::uint32_t> four = {0xFFFFFF, 0x000000, 0xFF0000, 0x00FF00};
    struct Row {
        const char* what;
        BmpSpec source;
        LONG width, height;
        std::function<int(LONG, LONG)> expected;   // the palette index at (x, y) of the result
    };
    const Row rows[] = {
        /* 0 */ {"1 bit, twice as large", {2, 2, 1, {0xFFFFFF, 0x000000}, checker(1)}, 4, 4, checker(2)},
        /* 1 */ {"1 bit, half as large", {4, 4, 1, {0xFFFFFF, 0x000000}, checker(2)}, 2, 2, checker(1)},
        /* 2 */ {"8 bits, twice as wide", {3, 2, 8, four, [](LONG x, LONG y) { return (x + 2 * y) % 4; }}, 6, 2,
                 [](LONG x, LONG y) { return (x / 2 + 2 * y) % 4; }},
        /* 3 */ {"4 bits, wider and half as tall", {1, 4, 4, four, [](LONG, LONG y) { return y / 2 + 1; }}, 3, 2,
                 [](LONG, LONG y) { return y + 1; }},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << row.what);
        ScaledBmp scaled(row.width, row.height);
        LONG ext = -1;
        ASSERT_EQ(scaled.LoadData(bmp(row.source), ext), OPOS_SUCCESS) << ext;
        const auto picture = plat::gdi::parseBmp(scaled.after);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, row.width);
        EXPECT_EQ(picture->height, row.height);
        EXPECT_EQ(picture->bitCount, row.source.bits);
        std::string wrong;
        for (LONG y = 0; y < row.height; ++y)
            for (LONG x = 0; x < row.width; ++x)
                if (picture->pixel(x, y) != colourOf(row.source.palette[static_cast<size_t>(row.expected(x, y))]))
                    wrong += "(" + std::to_string(x) + "," + std::to_string(y) + ") ";
        EXPECT_EQ(wrong, "");
    }

    ScaledBmp same(16, 16);
    LONG ext = -1;
    ASSERT_EQ(same.LoadData(bmp({}), ext), OPOS_SUCCESS);
    EXPECT_EQ(same.after, same.before);
    ScaledBmp empty(0, 4);
    EXPECT_EQ(empty.LoadData(bmp({}), ext), OPOS_E_ILLEGAL);
}

TEST(DisplayBitmaps, OneBitFilesBecomeColumnRecords)
{
    CDispBmpInfo info;
    ASSERT_EQ(load(info, bmp({})).rc, OPOS_SUCCESS);
    ASSERT_EQ(info.count(), 1u);
    const CStringEx& r = info.record(0);
    ASSERT_EQ(r.size(), 4u + 32u);
    EXPECT_EQ(hex(CStringEx(r.data(), 4)), "10 00 10 00");
    EXPECT_EQ(r[4], 0x80);   // the top-left dot: bit 7 of the first column byte
    for (size_t i = 5; i < r.size(); ++i) EXPECT_EQ(r[i], 0) << i;

    // The darker entry is the dot whichever index it has.
    BmpSpec inverted;
    inverted.palette = {0x000000, 0xFFFFFF};
    ASSERT_EQ(load(info, bmp(inverted), 1).rc, OPOS_SUCCESS);
    EXPECT_EQ(info.record(0)[4], 0x7F);

    // 20 dots wide: converted for 24 columns, stored with 20; height 10 takes two bytes a column.
    BmpSpec narrow;
    narrow.width = 20;
    narrow.height = 10;
    narrow.pixel = [](LONG x, LONG y) { return x == 19 && y == 9 ? 1 : 0; };
    ASSERT_EQ(load(info, bmp(narrow), 2).rc, OPOS_SUCCESS);
    const CStringEx& n = info.record(1);
    ASSERT_EQ(n.size(), 4u + 20u * 2u);
    EXPECT_EQ(n[4 + 19 * 2 + 1], 0x40);   // row 9: the second byte's bit 6
    LONG w = 0, h = 0;
    ASSERT_EQ(info.GetBitmapSize(2, w, h), OPOS_SUCCESS);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 10);
}

TEST(DisplayBitmaps, FourAndEightBitEntriesAreDotsBelowTheBrightnessLimit)
{
    struct Row {
        LONG bits;
        std::uint32_t colour;
        BYTE firstColumnByte;
    };
    const Row rows[] = {
        /* 0 */ {4, 0xFF0000, 0xFF},   // red: 3 x 255 = 765, a dot
        /* 1 */ {4, 0x00FF00, 0x00},   // green: 6 x 255 = 1530, none
        /* 2 */ {8, 0x0000FF, 0xFF},   // blue 255
        /* 3 */ {8, 0x808080, 0x00},   // 10 x 128 = 1280: not below the limit
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        BmpSpec s;
        s.bits = rows[i].bits;
        s.width = 8;
        s.height = 8;
        s.palette = {0xFFFFFF, rows[i].colour};
        s.pixel = [](LONG, LONG) { return 1; };
        CDispBmpInfo info;
        ASSERT_EQ(load(info, bmp(s)).rc, OPOS_SUCCESS) << "row " << i;
        EXPECT_EQ(info.record(0)[4], rows[i].firstColumnByte) << "row " << i;
    }
}

TEST(DisplayBitmaps, FilesThatDoNotAddUpAreRefused)
{
    const Bytes good = bmp({});
    auto with = [&](const std::function<void(Bytes&)>& change) {
        Bytes b = good;
        change(b);
        return b;
    };
    auto fixSize = [](Bytes& b) { put32(b, 2, static_cast<std::uint32_t>(b.size())); };
    BmpSpec eightBit;
    eightBit.bits = 8;
    eightBit.pixel = [](LONG x, LONG) { return x == 3 ? 5 : 0; };   // index 5 of a two-entry palette
    BmpSpec trueColour;
    trueColour.bits = 24;
    trueColour.palette = {};
    struct Row {
        const char* what;
        Bytes file;
        LONG rc, ext;
    };
    const Row rows[] = {
        /* 0 */ {"shorter than 15 bytes", Bytes(good.begin(), good.begin() + 14), OPOS_E_EXTENDED, 202},
        /* 1 */ {"no BM", with([](Bytes& b) { b[0] = 'X'; }), OPOS_E_EXTENDED, 202},
        /* 2 */ {"size field not the length", with([](Bytes& b) { put32(b, 2, 99); }), OPOS_E_EXTENDED, 202},
        /* 3 */ {"info header of 13", with([](Bytes& b) { put32(b, 14, 13); }), OPOS_E_EXTENDED, 202},
        /* 4 */ {"pixel offset 14", with([](Bytes& b) { put32(b, 10, 14); }), OPOS_E_EXTENDED, 202},
        /* 5 */ {"pixel offset past the end", with([](Bytes& b) { put32(b, 10, 0x7FFFFFFF); }), OPOS_E_EXTENDED, 202},
        /* 6 */ {"no pixel data", with([&](Bytes& b) { b.resize(62); put32(b, 10, 62); fixSize(b); }), OPOS_E_EXTENDED, 202},
        /* 7 */ {"compressed", with([](Bytes& b) { put32(b, 30, 1); }), OPOS_E_EXTENDED, 202},
        /* 8 */ {"24 bits", bmp(trueColour), OPOS_E_EXTENDED, 202},
        /* 9 */ {"width 0", with([](Bytes& b) { put32(b, 18, 0); }), OPOS_E_ILLEGAL, 300003},
        /*10 */ {"width above 65534", with([](Bytes& b) { put32(b, 18, 65535); }), OPOS_E_EXTENDED, 201},
        /*11 */ {"height 0", with([](Bytes& b) { put32(b, 22, 0); }), OPOS_E_EXTENDED, 202},
        /*12 */ {"top-down", with([](Bytes& b) { put32(b, 22, static_cast<std::uint32_t>(-16)); }), OPOS_E_EXTENDED, 202},
        /*13 */ {"rows missing", with([&](Bytes& b) { b.resize(b.size() - 4); fixSize(b); }), OPOS_E_EXTENDED, 202},
        /*14 */ {"a height the rows do not have", with([](Bytes& b) { put32(b, 22, 40000); }), OPOS_E_EXTENDED, 202},
        /*15 */ {"pixel index past the palette", bmp(eightBit), OPOS_E_EXTENDED, 202},
        /*16 */ {"no palette", with([](Bytes& b) { put32(b, 10, 54); }), OPOS_E_EXTENDED, 202},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        CDispBmpInfo info;
        const Loaded l = load(info, rows[i].file);
        EXPECT_EQ(l.rc, rows[i].rc) << "row " << i << ": " << rows[i].what;
        EXPECT_EQ(l.ext, rows[i].ext) << "row " << i << ": " << rows[i].what;
        EXPECT_EQ(info.count(), 0u) << "row " << i;
    }
    CDispBmpInfo info;
    LONG ext = -1;
    EXPECT_EQ(info.LoadBitmap("/nonexistent/folder/logo.bmp", 1, ext), OPOS_E_NOEXIST);
    EXPECT_EQ(ext, 0);
}

TEST(DisplayBitmaps, TheTableItsNumbersMemoryAndDownload)
{
    BmpSpec small;
    small.width = 8;
    small.height = 8;
    CDispBmpInfo info;
    ASSERT_EQ(load(info, bmp(small), 1).rc, OPOS_SUCCESS);
    EXPECT_EQ(load(info, bmp(small), 3).ext, 300002);   // one past the end at most
    ASSERT_EQ(load(info, bmp(small), 2).rc, OPOS_SUCCESS);
    BmpSpec other = small;
    other.pixel = [](LONG, LONG) { return 1; };
    ASSERT_EQ(load(info, bmp(other), 3).rc, OPOS_SUCCESS);
    EXPECT_EQ(info.memoryUsed(), 36u);
    // Removing bitmap 1 moves the others down.
    ASSERT_EQ(info.RemoveBitmap(1), OPOS_SUCCESS);
    EXPECT_EQ(info.RemoveBitmap(3), OPOS_E_ILLEGAL);
    CStringEx download;
    ASSERT_EQ(info.BuildDownloadCommand(download), OPOS_SUCCESS);
    EXPECT_EQ(hex(download), "1F 28 46 1A 00 02 02 " + hex(info.record(0)) + " " + hex(info.record(1)));
    EXPECT_EQ(info.record(1)[4], 0xFF);
    CDispBmpInfo empty;
    empty.BuildDownloadCommand(download);
    EXPECT_TRUE(download.empty());

    // Records of 4096 bytes together fit; one byte more is refused and the table stays.
    BmpSpec wide;
    wide.width = 4080;
    wide.height = 8;
    ASSERT_EQ(load(info, bmp(wide), 1).rc, OPOS_SUCCESS);   // replaces bitmap 1: 4084 + 12
    EXPECT_EQ(info.memoryUsed(), 4096u);
    wide.width += 1;
    const Loaded over = load(info, bmp(wide), 1);
    EXPECT_EQ(over.rc, OPOS_E_ILLEGAL);
    EXPECT_EQ(over.ext, 201);
    EXPECT_EQ(info.memoryUsed(), 4096u);

    // The download command counts its bitmaps in one byte: a 256th is refused.
    BmpSpec dot;
    dot.width = 1;
    dot.height = 1;
    const Bytes one = bmp(dot);
    CDispBmpInfo many;
    for (LONG n = 1; n <= 255; ++n) ASSERT_EQ(load(many, one, n).rc, OPOS_SUCCESS) << n;
    const Loaded refused = load(many, one, 256);
    EXPECT_EQ(refused.rc, OPOS_E_ILLEGAL);
    EXPECT_EQ(refused.ext, 201);
    EXPECT_EQ(load(many, one, 255).rc, OPOS_SUCCESS);   // replacing is still allowed
}

TEST(DisplayBitmaps, ShowCommandsAndShownRectangles)
{
    CDispBmpInfo info;
    ASSERT_EQ(load(info, bmp({})).rc, OPOS_SUCCESS);   // 16 x 16
    CStringEx out;
    LONG ext = -1;
    ASSERT_EQ(info.BuildShow(out, 1, 3, 4, ext), OPOS_SUCCESS);
    EXPECT_EQ(hex(out), "1F 28 44 04 00 06 30 03 00 1F 28 44 04 00 06 31 04 00 "
                        "1F 28 46 0C 00 03 01 01 01 00 00 00 00 00 00 00 00");
    out.clear();
    EXPECT_EQ(info.BuildShowPart(out, 2, 0, 0, 0, 0, 0, 0, ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 300002);
    EXPECT_EQ(info.BuildShowPart(out, 1, 0, 0, 8, 0, 9, 16, ext), OPOS_E_ILLEGAL);   // past its right edge
    EXPECT_EQ(ext, 0);
    EXPECT_TRUE(out.empty());

    // Shown at window column 250: a clip ending at 256 shows 6 columns from source x 0.
    ASSERT_EQ(info.AddRect(1, 0, 250), OPOS_SUCCESS);
    EXPECT_EQ(info.AddRect(2, 0, 0), OPOS_E_ILLEGAL);
    ASSERT_EQ(info.BuildRegion(out, {0, 0, 256, 64}, {0, 0, 256, 64}), OPOS_SUCCESS);
    EXPECT_EQ(hex(out), "1F 28 44 04 00 06 30 FA 00 1F 28 44 04 00 06 31 00 00 "
                        "1F 28 46 0C 00 03 01 01 01 00 00 00 00 06 00 10 00");
    // Scrolling left by 8 moves it; past the left edge it is dropped.
    info.ShiftRects(3, 8, 256);
    EXPECT_EQ(info.rects()[0].left, 242);
    info.ShiftRects(3, 258, 256);
    EXPECT_TRUE(info.rects().empty());
    ASSERT_EQ(info.AddRect(1, 10, 0), OPOS_SUCCESS);
    info.ShiftRects(2, 54, 64);
    EXPECT_TRUE(info.rects().empty());
}

class LastBlockSink : public DisplaySink {
public:
    LONG Output(const CStringEx& bytes, LONG, LONG& extended) override
    {
        extended = 0;
        last = bytes;
        return OPOS_SUCCESS;
    }
    LONG SetBlinkState(LONG, LONG) override { return 0; }
    LONG CharacterSet() const override { return 437; }
    void RegisterMarqueeArea(LONG, LONG) override {}
    LONG MinimumMarqueeWait() const override { return 0; }
    CStringEx last;
};

TEST(DisplayBitmaps, AGraphicWindowShowsThemFromItsTextAndAgainOnRedraw)
{
    CDispBmpInfo info;
    ASSERT_EQ(load(info, bmp({})).rc, OPOS_SUCCESS);   // 16 x 16
    LastBlockSink sink;
    CGraphicWindow w;
    w.SetBitmapInfo(&info);
    w.SetSharedObjects(1, 0, 0);
    ASSERT_EQ(w.Create(0, 0, 32, 64, 32, 64, sink, 1), OPOS_SUCCESS);
    ASSERT_EQ(w.Initialize(1), OPOS_SUCCESS);
    const std::string text = "A\x1B|1BZ";
    ASSERT_EQ(w.DisplayText(reinterpret_cast<const BYTE*>(text.data()), static_cast<LONG>(text.size()), 0), 0);
    const std::string show = "1F 28 44 04 00 06 30 08 00 1F 28 44 04 00 06 31 00 00 "
                             "1F 28 46 0C 00 03 01 01 01 00 00 00 00 10 00 10 00";
    EXPECT_NE(hex(sink.last).find(show), std::string::npos) << hex(sink.last);
    EXPECT_EQ(w.dotColumn(), 32);   // A, the bitmap's 16 dots, Z
    ASSERT_EQ(info.rects().size(), 1u);
    EXPECT_EQ(info.rects()[0].left, 8);
    // The redraw shows it again, whole.
    ASSERT_EQ(w.RefreshWindow(), 0);
    EXPECT_NE(hex(sink.last).find("1F 28 46 0C 00 03 01 01 01 00 00 00 00 00 00 00 00"), std::string::npos);
    // Typed out character by character a text with a bitmap cannot be: refused, cells kept.
    ASSERT_EQ(w.SetProperty(5012, 100), 0);
    const std::string again = "\x1B|1B";
    EXPECT_EQ(w.DisplayText(reinterpret_cast<const BYTE*>(again.data()), static_cast<LONG>(again.size()), 0),
              OPOS_E_ILLEGAL);
    EXPECT_EQ(w.ResultCodeExtended(), OPOS_EX_WRONG_MODE);
    EXPECT_EQ(w.dotColumn(), 32);
    EXPECT_EQ(info.rects().size(), 1u);
    ASSERT_EQ(w.SetProperty(5012, 0), 0);
    // ClearText takes the rectangles away.
    ASSERT_EQ(w.ClearText(), 0);
    EXPECT_TRUE(info.rects().empty());
    // A bitmap at column 56 of the 64-dot viewport shows its first 8 columns; the cursor stops
    // at the window's right edge.
    const std::string edge = "ABCDEFG\x1B|1B";
    ASSERT_EQ(w.DisplayText(reinterpret_cast<const BYTE*>(edge.data()), static_cast<LONG>(edge.size()), 0), 0);
    EXPECT_NE(hex(sink.last).find("1F 28 44 04 00 06 30 38 00 1F 28 44 04 00 06 31 00 00 "
                                  "1F 28 46 0C 00 03 01 01 01 00 00 00 00 08 00 10 00"),
              std::string::npos)
        << hex(sink.last);
    EXPECT_EQ(w.dotColumn(), 64);
    ASSERT_EQ(info.rects().size(), 1u);
    // The window goes away: its shown rectangles with it, so no later window redraws them.
    ASSERT_EQ(w.Destroy(), 0);
    EXPECT_TRUE(info.rects().empty());
}

}   // namespace
