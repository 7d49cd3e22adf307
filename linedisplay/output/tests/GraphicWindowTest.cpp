// Graphic windows on a recording sink: geometry, the device window, cells in dots, the bytes of
// each block and the scroll of cells and display.
#include "linedisplay/output/CGraphicWindow.h"

#include "platform/opos/OposConstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace linedisplay;
using namespace plat::opos;

namespace {

using Bytes = std::vector<BYTE>;

class RecordingSink : public DisplaySink {
public:
    LONG Output(const CStringEx& bytes, LONG windowNumber, LONG& extended) override
    {
        windows.push_back(windowNumber);
        extended = failWith ? 4711 : 0;
        if (failWith) return failWith;
        blocks.emplace_back(bytes.begin(), bytes.end());
        return OPOS_SUCCESS;
    }
    LONG SetBlinkState(LONG attribute, LONG) override { return attribute < 0 || attribute > 3 ? -1 : 0; }
    LONG CharacterSet() const override { return characterSet; }
    void RegisterMarqueeArea(LONG, LONG) override {}
    LONG MinimumMarqueeWait() const override { return 0; }

    std::vector<Bytes> blocks;
    std::vector<LONG> windows;
    LONG characterSet = 437;
    LONG failWith = 0;
};

struct Geometry {
    LONG top, left, height, width, rows, columns;
};

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string hex(const Bytes& b)
{
    std::string s;
    char two[4];
    for (BYTE x : b) {
        std::snprintf(two, sizeof two, "%02X ", x);
        s += two;
    }
    return s;
}

size_t count(const Bytes& hay, const Bytes& needle)
{
    size_t n = 0;
    for (auto it = hay.begin(); (it = std::search(it, hay.end(), needle.begin(), needle.end())) != hay.end(); ++it) ++n;
    return n;
}

const Bytes kPrefix = {0x1F, 0x28, 0x44, 0x03, 0x00, 0x04, 0x01, 0x31};
const Bytes kFont10 = {0x1F, 0x28, 0x47, 2, 0, 0x40, 0x30};
const Bytes kFont11 = {0x1F, 0x28, 0x47, 2, 0, 0x40, 0x31};
Bytes spacing(BYTE dots) { return {0x1F, 0x28, 0x48, 2, 0, 0x20, dots}; }
Bytes size(BYTE h, BYTE v) { return {0x1F, 0x28, 0x47, 3, 0, 0x20, h, v}; }
Bytes at(LONG x, LONG y)
{
    return {0x1F, 0x28, 0x44, 4, 0, 6, 0x30, static_cast<BYTE>(x), static_cast<BYTE>(x >> 8),
            0x1F, 0x28, 0x44, 4, 0, 6, 0x31, static_cast<BYTE>(y), static_cast<BYTE>(y >> 8)};
}
const Bytes kScrollStep = {0x1F, 0x02, 0x0A, 0x1F, 0x01};
const Bytes kLineFeed = {0x1F, 0x02, 0x0D, 0x0A, 0x1F, 0x01};

struct Window {
    explicit Window(Geometry g, LONG font = 10, LONG characterSet = 437)
    {
        sink.characterSet = characterSet;
        LONG ext = 0;
        w.SetFont(font, ext, CGraphicWindow::SendFont::No);
        w.SetSharedObjects(1, 0, 0);
        EXPECT_EQ(w.Create(g.top, g.left, g.height, g.width, g.rows, g.columns, sink, 1), OPOS_SUCCESS);
        EXPECT_EQ(w.Initialize(1), OPOS_SUCCESS);
        sink.blocks.clear();
    }
    ~Window() { w.Destroy(); }
    LONG show(const std::string& s, LONG attribute = 0)
    {
        return w.DisplayText(reinterpret_cast<const BYTE*>(s.data()), static_cast<LONG>(s.size()), attribute);
    }
    const Bytes& last() const { return sink.blocks.back(); }
    BYTE charAt(LONG row, LONG column) const { return w.cellAt(row, column).first; }

    RecordingSink sink;
    CGraphicWindow w;
};

TEST(GraphicWindow, GeometryIsCheckedInDotsInOrder)
{
    struct Row {
        Geometry g;
        LONG rc, ext;
    };
    const Row rows[] = {
        /* 0 */ {{0, 0, 64, 256, 64, 256}, OPOS_SUCCESS, 0},       // the whole surface
        /* 1 */ {{0, 0, 64, 256, 128, 512}, OPOS_E_ILLEGAL, 300006},   // larger both ways
        /* 2 */ {{60, 0, 8, 256, 8, 256}, OPOS_E_ILLEGAL, 300003},     // below the surface
        /* 3 */ {{-1, 0, 8, 8, 8, 8}, OPOS_E_ILLEGAL, 300001},
        /* 4 */ {{64, 0, 1, 8, 1, 8}, OPOS_E_ILLEGAL, 300001},
        /* 5 */ {{0, 256, 8, 8, 8, 8}, OPOS_E_ILLEGAL, 300002},
        /* 6 */ {{0, 200, 8, 57, 8, 57}, OPOS_E_ILLEGAL, 300004},
        /* 7 */ {{0, 0, 32, 128, 16, 128}, OPOS_E_ILLEGAL, 300005},   // window lower than its viewport
        /* 8 */ {{0, 0, 32, 128, 1025, 128}, OPOS_E_ILLEGAL, 300005},
        /* 9 */ {{0, 0, 64, 64, 64, 4096}, OPOS_SUCCESS, 0},          // the widest window
        /*10 */ {{0, 0, 64, 64, 64, 4097}, OPOS_E_ILLEGAL, 300006},
        /*11 */ {{0, 0, 64, 256, 1024, 256}, OPOS_SUCCESS, 0},        // the tallest
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        RecordingSink sink;
        CGraphicWindow w;
        const Geometry& g = rows[i].g;
        EXPECT_EQ(w.Create(g.top, g.left, g.height, g.width, g.rows, g.columns, sink, 1), rows[i].rc) << "row " << i;
        if (rows[i].rc != OPOS_SUCCESS) {
            EXPECT_EQ(w.ResultCodeExtended(), rows[i].ext) << "row " << i;
        }
    }
}

TEST(GraphicWindow, StartDefinesTheDeviceWindowAndPositionsAreRelativeToIt)
{
    RecordingSink sink;
    CGraphicWindow w;
    w.SetSharedObjects(2, 0, 0);
    ASSERT_EQ(w.Create(8, 16, 32, 128, 32, 128, sink, 1), OPOS_SUCCESS);
    ASSERT_EQ(w.Initialize(2), OPOS_SUCCESS);
    ASSERT_EQ(sink.blocks.size(), 2u);
    // x 16, y 8, width 128, height 32; m 1 for window mode 0; without the prefix.
    const Bytes definition = {0x1F, 0x28, 0x44, 0x0D, 0x00, 0x01, 0x01, 0x41, 0x01, 0x02, 16, 0,
                              8,    0,    128,  0,    32,   0,    0x1B, 0x25, 0x01};
    EXPECT_EQ(hex(sink.blocks[0]), hex(definition));
    EXPECT_EQ(hex(sink.blocks[1]), hex(kPrefix + kFont10 + spacing(16)));
    EXPECT_EQ(sink.windows, (std::vector<LONG>{2, 2}));
    EXPECT_EQ(w.deviceWindow().left, 16);
    EXPECT_EQ(w.deviceWindow().bottom, 40);
    const std::string a = "A";
    ASSERT_EQ(w.DisplayText(reinterpret_cast<const BYTE*>(a.data()), 1, 0), OPOS_SUCCESS);
    EXPECT_EQ(count(sink.blocks.back(), at(0, 0) + Bytes{'A'}), 1u) << hex(sink.blocks.back());
    EXPECT_EQ(w.dotColumn(), 8);

    // Deactivation releases the device window; activation defines it again and redraws.
    sink.blocks.clear();
    ASSERT_EQ(w.Deactivate(), OPOS_SUCCESS);
    EXPECT_EQ(hex(sink.blocks.back()), hex(kPrefix + Bytes{0x1F, 0x28, 0x44, 0x02, 0x00, 0x02, 0x01}));
    ASSERT_EQ(w.Activate(), OPOS_SUCCESS);
    ASSERT_EQ(sink.blocks.size(), 3u);
    EXPECT_EQ(hex(sink.blocks[1]), hex(kPrefix + definition));
    EXPECT_EQ(sink.blocks[2][8], 0x0C);
    EXPECT_EQ(count(sink.blocks[2],
                    kFont10 + spacing(16) + size(1, 1) + spacing(16) + at(0, 0) + at(0, 0) + Bytes{'A'}),
              1u)
        << hex(sink.blocks[2]);
    w.Destroy();

    // A device window that is refused fails the start with the output's codes.
    RecordingSink refusing;
    refusing.failWith = OPOS_E_FAILURE;
    CGraphicWindow r;
    ASSERT_EQ(r.Create(0, 0, 64, 256, 64, 256, refusing, 1), OPOS_SUCCESS);
    EXPECT_EQ(r.Initialize(1), OPOS_E_FAILURE);
    EXPECT_EQ(r.ResultCodeExtended(), 4711);
}

TEST(GraphicWindow, ClearTextSendsThePrefixAndFormFeedOnly)
{
    Window x({0, 0, 32, 128, 32, 128});
    ASSERT_EQ(x.show("AB"), OPOS_SUCCESS);
    ASSERT_EQ(x.w.ClearText(), OPOS_SUCCESS);
    EXPECT_EQ(hex(x.last()), hex(kPrefix + Bytes{0x0C}));
    EXPECT_EQ(x.charAt(0, 0), 0);
    EXPECT_EQ(x.w.dotColumn(), 0);
}

TEST(GraphicWindow, TextPlacesCharactersByFontAndMagnification)
{
    struct Row {
        const char* text;
        LONG font;
        LONG row, column;         // the cursor afterwards
        Bytes expected;           // in the block
        BYTE atRow0Column0;       // the first cell
    };
    const Row rows[] = {
        /* 0 */ {"ABCDEFGHI", 10, 16, 8, {}, 'A'},                             // 8 to a 64-dot line, the ninth below
        /* 1 */ {"\x1B|2CA", 10, 0, 16, size(2, 1) + spacing(16) + Bytes{'A'}, 'A'},
        /* 2 */ {"\x1B|9hC", 10, 0, 40, Bytes{0x1B, '|', '9', 'h', 'C'}, 0x1B},   // shown as text
        /* 3 */ {"\x1B|3hCA", 10, 0, 24, size(3, 1) + spacing(16) + Bytes{'A'}, 'A'},
        /* 4 */ {"\x1B|5BA", 10, 0, 8, {}, 'A'},                              // bitmap 5 not defined: nothing
        /* 5 */ {"\x1B|300BA", 10, 0, 56, Bytes{0x1B, '|', '3', '0', '0', 'B', 'A'}, 0x1B},
        /* 6 */ {"\x1B|2", 10, 0, 8, Bytes{'2'}, '2'},                        // open at the end: its text
        /* 7 */ {"AB", 11, 0, 12, kFont11 + spacing(8), 'A'},                 // 6 x 8 cells
        /* 8 */ {"\x1B|4CA\x1B|NB", 10, 0, 24, size(1, 1) + spacing(16) + Bytes{'B'}, 'A'},
        /* 9 */ {"\x1B|rvCA", 10, 0, 8, Bytes{0x1F, 0x28, 0x47, 2, 0, 0x22, 0x31, 'A'}, 'A'},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        Window x({0, 0, 64, 64, 64, 64}, rows[i].font);
        ASSERT_EQ(x.show(rows[i].text), OPOS_SUCCESS) << "row " << i;
        EXPECT_EQ(x.w.dotRow(), rows[i].row) << "row " << i;
        EXPECT_EQ(x.w.dotColumn(), rows[i].column) << "row " << i;
        EXPECT_EQ(x.charAt(0, 0), rows[i].atRow0Column0) << "row " << i;
        if (!rows[i].expected.empty()) {
            EXPECT_GE(count(x.last(), rows[i].expected), 1u) << "row " << i << ": " << hex(x.last());
        }
    }
    // Row 0: the ninth character starts the next line.
    Window x({0, 0, 64, 64, 64, 64});
    ASSERT_EQ(x.show("ABCDEFGHI"), OPOS_SUCCESS);
    EXPECT_EQ(x.charAt(16, 0), 'I');
    EXPECT_EQ(x.charAt(0, 56), 'H');
}

TEST(GraphicWindow, AttributeChangesSendFontAndSizeWithTheirLineSpacing)
{
    Window x({0, 0, 64, 64, 64, 64});
    const LONG doubleHigh = 1 << 16;   // vertical magnification 2
    CStringEx out;
    // Only font 11 turned on, magnified 2 down: the font and a spacing of 2 x 8 dots.
    x.w.BuildAttributeChange(out, doubleHigh | (1 << 22), doubleHigh);
    EXPECT_EQ(hex(Bytes(out.begin(), out.end())), hex(kFont11 + spacing(16)));
    // Only the size: the size and a spacing of the current cell height times the magnification.
    x.w.BuildAttributeChange(out, (2 << 12) | (2 << 16) | (1 << 22), doubleHigh | (1 << 22));
    EXPECT_EQ(hex(Bytes(out.begin(), out.end())), hex(size(3, 3) + spacing(24)));
    // The reset: blink and reverse off, the window's font, size 1 x 1.
    x.w.BuildAttributeReset(out);
    EXPECT_EQ(hex(Bytes(out.begin(), out.end())),
              hex(Bytes{0x1F, 0x28, 0x47, 2, 0, 0x21, 0x30, 0x1F, 0x28, 0x47, 2, 0, 0x22, 0x30} + kFont10 + spacing(16) +
                  size(1, 1) + spacing(16)));
}

// A redraw sends the clear byte, then every attribute command of the character set's plain word,
// then each shown row behind its position, each character behind its own and the commands its
// word changes from the one before.
TEST(GraphicWindow, RedrawStartsWithEveryAttributeCommand)
{
    const Bytes blinkOff = {0x1F, 0x28, 0x47, 2, 0, 0x21, 0x30},
                reverseOff = {0x1F, 0x28, 0x47, 2, 0, 0x22, 0x30};
    // Code table 0, international set 0, both double-byte modes off (437).
    const Bytes set437 = {0x1B, 0x74, 0, 0x1B, 0x52, 0,    0x1F, 0x28, 0x47, 2,
                          0,    0x61, 0, 0x1F, 0x28, 0x47, 2,    0,    0x60, 0};
    const Bytes start = blinkOff + reverseOff + set437 + kFont10 + spacing(16) + size(1, 1) + spacing(16);
    struct Row {
        LONG font;
        const char* text;
        Bytes screen;   // after the prefix
        const char* from;
    };
    const Row rows[] = {
        /* 0 */ {10, "", Bytes{0x0C} + start, "nothing shown: the commands all the same"},
        /* 1 */
        {10, "AB\nC",
         Bytes{0x0C} + start + at(0, 0) + at(0, 0) + Bytes{'A'} + at(8, 0) + Bytes{'B'} + at(0, 16) +
             at(0, 16) + Bytes{'C'},
         "the cells' word is the plain one: no command in the rows"},
        /* 2 */
        {11, "A", Bytes{0x0C} + start + at(0, 0) + at(0, 0) + kFont11 + spacing(8) + Bytes{'A'},
         "a font-11 window: the first character changes the font"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        Window x({0, 0, 32, 64, 32, 64}, rows[i].font);
        if (*rows[i].text) {
            ASSERT_EQ(x.show(rows[i].text), OPOS_SUCCESS) << "row " << i;
        }
        ASSERT_EQ(x.w.RefreshWindow(), OPOS_SUCCESS) << "row " << i;
        EXPECT_EQ(hex(x.last()), hex(kPrefix + rows[i].screen)) << "row " << i << ": " << rows[i].from;
    }
}

TEST(GraphicWindow, CharacterEndingAtTheRightEdgeLeavesTheCursorThere)
{
    Window x({0, 0, 16, 16, 16, 16});
    ASSERT_EQ(x.show("AB"), OPOS_SUCCESS);
    EXPECT_EQ(x.w.dotColumn(), 16);
    EXPECT_EQ(x.w.ReadCharacterAtCursor(), 0);
    x.w.SetProperty(winprop::kCursorColumn, 8);
    EXPECT_EQ(x.w.ReadCharacterAtCursor(), 'B');
    x.w.SetProperty(winprop::kCursorColumn, 12);   // inside B: a single-byte character gives 0
    EXPECT_EQ(x.w.ReadCharacterAtCursor(), 0);
    // Too large for the viewport: refused, the cells as they were.
    EXPECT_EQ(x.show("\x1B|4CZ"), OPOS_E_ILLEGAL);
    EXPECT_EQ(x.w.ResultCodeExtended(), 300001);
    EXPECT_EQ(x.charAt(0, 0), 'A');
}

TEST(GraphicWindow, DoubleByteCharactersOf932)
{
    Window x({0, 0, 32, 128, 32, 128}, 11, 932);
    // 88 9F is one character, in the 8 x 16 font; 88 41... 0x41 is a trail byte too; 88 0D is not.
    ASSERT_EQ(x.show("\x88\x9F"), OPOS_SUCCESS);
    EXPECT_EQ(x.w.cellAt(0, 0).second, 0x9F);
    EXPECT_EQ(x.w.dotColumn(), 16);
    EXPECT_GE(count(x.last(), kFont10 + spacing(16) + Bytes{0x88, 0x9F}), 1u) << hex(x.last());
    EXPECT_EQ(x.w.cellAt(0, 0).second, 0x9F);
    ASSERT_EQ(x.show("\x88\x01Z"), OPOS_SUCCESS);   // lead byte and a non-trail byte: both dropped
    EXPECT_EQ(x.charAt(0, 16), 'Z');
    ASSERT_EQ(x.show("\x88"), OPOS_SUCCESS);   // a lead byte at the end: a character of its own
    EXPECT_EQ(x.charAt(0, 22), 0x88);
    EXPECT_EQ(x.w.cellAt(0, 22).second, 0);
    // ReadCharacterAtCursor on the right half gives the trail byte.
    x.w.SetProperty(winprop::kCursorColumn, 8);
    EXPECT_EQ(x.w.ReadCharacterAtCursor(), 0x9F);
    // A redraw sends both bytes.
    ASSERT_EQ(x.w.RefreshWindow(), OPOS_SUCCESS);
    EXPECT_EQ(count(x.last(), Bytes{0x88, 0x9F}), 1u);
}

TEST(GraphicWindow, LinesPastTheWindowScrollTheDisplayOneStepBehind)
{
    // A window of two 16-dot lines.
    struct Row {
        const char* text;
        BYTE top, bottom;           // first characters of the two lines afterwards
        size_t scrollSteps, lineFeeds;
    };
    const Row rows[] = {
        /* 0 */ {"L1\nL2", '1', '2', 0, 1},
        /* 1 */ {"A1\nB2\nC3", 'B', 'C', 0, 2},          // the closing unit's line feed scrolls once
        /* 2 */ {"A1\nB2\nC3\nD4", 'C', 'D', 1, 2},      // one scroll step unit and the closing unit
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        Window x({0, 0, 32, 64, 32, 64});
        ASSERT_EQ(x.show(rows[i].text), OPOS_SUCCESS) << "row " << i;
        const LONG column = rows[i].top == '1' ? 8 : 0;
        EXPECT_EQ(x.charAt(0, column), rows[i].top) << "row " << i;
        EXPECT_EQ(x.charAt(16, column), rows[i].bottom) << "row " << i;
        EXPECT_EQ(count(x.last(), kScrollStep), rows[i].scrollSteps) << "row " << i << ": " << hex(x.last());
        EXPECT_EQ(count(x.last(), kLineFeed), rows[i].lineFeeds) << "row " << i << ": " << hex(x.last());
    }
    // Three lines: the third is drawn by the band redraw after the display's scroll.
    Window x({0, 0, 32, 64, 32, 64});
    ASSERT_EQ(x.show("A1\nB2\nC3"), OPOS_SUCCESS);
    const Bytes& b = x.last();
    const auto feed = std::search(b.begin(), b.end(), kLineFeed.begin(), kLineFeed.end());
    const auto closing = std::search(feed + 1, b.end(), kLineFeed.begin(), kLineFeed.end());
    ASSERT_NE(closing, b.end());
    const Bytes after(closing, b.end());
    EXPECT_EQ(count(after, at(0, 16) + Bytes{'C', '3'}), 1u) << hex(b);
    EXPECT_EQ(count(Bytes(b.begin(), closing), Bytes{'C', '3'}), 0u) << hex(b);
}

TEST(GraphicWindow, ScrollTextMovesTheOffsetOfATallWindow)
{
    Window x({0, 0, 32, 64, 64, 64});
    ASSERT_EQ(x.show("A\nB\nC\nD"), OPOS_SUCCESS);
    EXPECT_EQ(x.charAt(48, 0), 'D');
    ASSERT_EQ(x.w.ScrollText(1, 100), OPOS_SUCCESS);
    EXPECT_EQ(x.w.verticalOffset(), 32);
    // The lower half: C and D at the viewport's rows 0 and 16.
    EXPECT_EQ(count(x.last(), at(0, 0)), 2u) << hex(x.last());
    EXPECT_EQ(count(x.last(), at(0, 0) + Bytes{'C'}), 1u);
    EXPECT_EQ(count(x.last(), at(0, 16) + Bytes{'D'}), 1u) << hex(x.last());
    EXPECT_EQ(x.last()[8], 0x0C);
    ASSERT_EQ(x.w.ScrollText(2, 100), OPOS_SUCCESS);
    EXPECT_EQ(x.w.verticalOffset(), 0);
    EXPECT_EQ(x.w.ScrollText(1, -1), OPOS_E_ILLEGAL);
    EXPECT_EQ(x.w.ResultCodeExtended(), 300002);
    EXPECT_EQ(x.w.ScrollText(7, 1), OPOS_E_ILLEGAL);
    EXPECT_EQ(x.w.ResultCodeExtended(), 300001);

    // A window as large as its viewport moves its cells.
    Window y({0, 0, 32, 64, 32, 64});
    ASSERT_EQ(y.show("AB"), OPOS_SUCCESS);
    ASSERT_EQ(y.w.ScrollText(4, 8), OPOS_SUCCESS);
    EXPECT_EQ(y.charAt(0, 8), 'A');
    ASSERT_EQ(y.w.ScrollText(1, 16), OPOS_SUCCESS);
    EXPECT_EQ(y.charAt(0, 8), 0);
}

TEST(GraphicWindow, MinimumMarqueeWaitFollowsTheViewportArea)
{
    struct Row {
        Geometry g;
        LONG ms;
    };
    const Row rows[] = {
        /* 0 */ {{0, 0, 32, 128, 32, 128}, 50},
        /* 1 */ {{0, 0, 64, 256, 64, 256}, 200},
        /* 2 */ {{0, 0, 8, 8, 8, 8}, 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        Window x(rows[i].g);
        EXPECT_EQ(x.w.MinimumMarqueeWait(), rows[i].ms) << "row " << i;
    }
}

}   // namespace
