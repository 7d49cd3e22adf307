// Shapes, lines, origins and text.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/tests/Canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using gditest::Canvas;
using gditest::kBlack;
using gditest::kWhite;

// The picture as rows of '#' (black), '.' (white) and '+' (anything else).
std::string picture(const Canvas& c, int w, int h)
{
    // Rows run from the top and each ends in a newline, so an 8 x 4 canvas gives 36 characters. A
    // brush that is neither pure black nor pure white, such as GRAY_BRUSH, shows up as '+'.
    std::string s;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            COLORREF p = c.at(x, y);
            s += p == kBlack ? '#' : p == kWhite ? '.' : '+';
        }
        s += '\n';
    }
    return s;
}

// Each case draws on its own 8 x 4 canvas, so a pen, origin, clip or raster mode set by one case
// can't reach the next. Comparing the whole picture as one string also catches stray pixels
// outside the shape.
TEST(GdiDraw, ShapesCoverHalfOpenRectangles)
{
    struct Case {
        const char* name;
        void (*draw)(HDC dc);
        const char* want;   // 8 x 4
    } cases[] = {
        /* 0 */ {"rectangle, pen and grey brush",
                 [](HDC dc) {
                     SelectObject(dc, GetStockObject(GRAY_BRUSH));
                     // Right and bottom are excluded: the shape covers columns 1 to 5 and rows 0
                     // to 3. The pen takes the outer ring, which leaves columns 2 to 4 of rows 1
                     // and 2 for the brush.
                     Rectangle(dc, 1, 0, 6, 4);
                 },
                 ".#####..\n.#+++#..\n.#+++#..\n.#####..\n"},
        /* 1 */
        {"rectangle without pen stops short",
         [](HDC dc) {
             SelectObject(dc, GetStockObject(NULL_PEN));
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             // With the same box as case 0 but no pen, the fill loses one more column and row:
             // columns 1 to 4, rows 0 to 2.
             Rectangle(dc, 1, 0, 6, 4);
         },
         ".####...\n.####...\n.####...\n........\n"},
        /* 2 */
        {"line leaves out its end point",
         [](HDC dc) {
             MoveToEx(dc, 1, 1, nullptr);
             // This stops at x = 5 but moves the current position to (6, 1). The next line starts
             // there and paints (6, 1) and (6, 2), which is why row 1 still shows six black
             // pixels.
             LineTo(dc, 6, 1);
             LineTo(dc, 6, 3);
         },
         "........\n.######.\n......#.\n........\n"},
        /* 3 */
        {"triangle fills pixel centres inside",
         [](HDC dc) {
             SelectObject(dc, GetStockObject(NULL_PEN));
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             // The slanted edge crosses the centre of row y at x = 7 - 2y. In row 0 the centres
             // 0.5 to 6.5 lie left of 7, giving 7 pixels; the next rows give 5, 3 and 1.
             POINT t[] = {{0, 0}, {8, 0}, {0, 4}};
             Polygon(dc, t, 3);
         },
         "#######.\n#####...\n###.....\n#.......\n"},
        /* 4 */
        {"fill rect with a system colour",
         [](HDC dc) {
             RECT r{2, 1, 4, 3};
             // FillRect accepts a system colour index plus one in place of a brush handle. The
             // plus one keeps index 0 apart from a null handle.
             FillRect(dc, &r, reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_WINDOWTEXT + 1)));
         },
         "........\n..##....\n..##....\n........\n"},
        /* 5 */
        {"viewport origin moves and clip cuts",
         [](HDC dc) {
             // The origin has to move before the clip is set, because the clip rectangle is in
             // logical units: (0, 0)-(3, 2) becomes device (2, 1)-(5, 3). The fill is far larger
             // than that, so the clip alone decides the picture.
             SetViewportOrgEx(dc, 2, 1, nullptr);
             IntersectClipRect(dc, 0, 0, 3, 2);
             RECT r{-5, -5, 20, 20};
             FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
         },
         "........\n..###...\n..###...\n........\n"},
        /* 6 */
        {"far-reaching shapes draw their visible part",
         [](HDC dc) {
             // From end to end this is 4,000,000,000 units, more than a signed 32-bit integer
             // holds, so lengths and radii need wider arithmetic. The ellipse below has the same
             // reach.
             MoveToEx(dc, -2000000000, 3, nullptr);
             LineTo(dc, 2000000000, 3);
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             Ellipse(dc, -2000000000, -2000000000, 2000000000, 2000000001);
         },
         "########\n########\n########\n########\n"},
        /* 7 */
        {"xor pen twice restores",
         [](HDC dc) {
             // White xor white is black, and black xor white is white again, so the two passes
             // leave row 2 as it was. The single pass over row 0 stays visible and shows that the
             // pen really draws.
             SetROP2(dc, R2_XORPEN);
             SelectObject(dc, GetStockObject(WHITE_PEN));
             for (int i = 0; i < 2; ++i) {
                 MoveToEx(dc, 0, 2, nullptr);
                 LineTo(dc, 8, 2);
             }
             MoveToEx(dc, 0, 0, nullptr);
             LineTo(dc, 3, 0);
         },
         "###.....\n........\n........\n........\n"},
    };
    for (const Case& c : cases) {
        Canvas cv(8, 4, 24);
        c.draw(cv.dc);
        EXPECT_EQ(picture(cv, 8, 4), c.want) << c.name;
    }
}

TEST(GdiDraw, EllipseIsSymmetricInsideItsBox)
{
    Canvas cv(12, 8, 24);
    SelectObject(cv.dc, GetStockObject(BLACK_BRUSH));
    // The box covers columns 1 to 10 and rows 1 to 6, centred on the canvas. Column x therefore
    // mirrors to 11 - x and row y to 7 - y.
    Ellipse(cv.dc, 1, 1, 11, 7);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            bool set = cv.at(x, y) == kBlack;
            EXPECT_EQ(set, cv.at(11 - x, y) == kBlack) << x << "," << y;
            EXPECT_EQ(set, cv.at(x, 7 - y) == kBlack) << x << "," << y;
            if (x == 0 || y == 0 || x == 11 || y == 7) {
                EXPECT_FALSE(set) << "outside the box at " << x << "," << y;
            }
        }
    // A blank canvas or a filled box would pass the symmetry checks, so the centre must be black
    // and the corner of the box white.
    EXPECT_EQ(cv.at(6, 4), kBlack);
    EXPECT_EQ(cv.at(1, 1), kWhite);
}

// The bounding box of the non-white pixels; empty when none.
RECT inkBox(const Canvas& c, int w, int h)
{
    // Starts inside out so that the first ink pixel sets all four edges; a lone pixel at (3, 5)
    // gives (3, 5)-(4, 6). Without ink the right edge stays left of the left edge, which is what
    // callers test for.
    RECT r{w, h, 0, 0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (c.at(x, y) != kWhite) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
    return r;
}

bool inside(const RECT& inner, const RECT& outer)
{
    // Shared edges count as inside. The inside-out box of a blank canvas can pass as well, so
    // callers first check that there is ink.
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
        inner.bottom <= outer.bottom;
}

TEST(GdiText, TextRendersInsideItsExtent)
{
    struct Case {
        const char* name;
        int bitCount;
        int height;
        int weight;
    } cases[] = {
        /* 0 */ {"default font, 32 bits", 32, 0, FW_NORMAL},
        /* 1 */ {"20 px bold, 24 bits", 24, -20, FW_BOLD},
        /* 2 */ {"cell height 16, 1 bit", 1, 16, FW_NORMAL},
    };
    const std::u16string text = u"Receipt 42";
    for (const Case& c : cases) {
        Canvas cv(200, 50, c.bitCount);
        // A negative height asks for a character height, a positive one for the full cell height,
        // and 0 for the default size.
        HFONT font =
            CreateFontW(c.height, 0, 0, 0, c.weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"MS Sans Serif");
        HGDIOBJ old = SelectObject(cv.dc, font);
        // Leaves the background unpainted, so the ink box measures glyph pixels alone.
        SetBkMode(cv.dc, TRANSPARENT);
        SIZE ext{};
        ASSERT_TRUE(GetTextExtentPoint32W(cv.dc, text.data(), static_cast<int>(text.size()), &ext));
        ASSERT_GT(ext.cx, 30) << c.name << ": no font face found?";
        ASSERT_TRUE(TextOutW(cv.dc, 10, 7, text.data(), static_cast<int>(text.size())));
        RECT ink = inkBox(cv, 200, 50);
        EXPECT_FALSE(ink.right <= ink.left) << c.name << ": nothing drawn";
        EXPECT_TRUE(inside(ink, RECT{10, 7, 10 + ext.cx, 7 + ext.cy}))
            << c.name << ": ink " << ink.left << "," << ink.top << "-" << ink.right << "," << ink.bottom;
        // The ink spans most of the extent, so the measurement and the drawing agree.
        EXPECT_GT(ink.right - ink.left, ext.cx * 3 / 4) << c.name;
        // Only the case with a positive height fixes the cell height, so only there is the exact
        // extent known.
        if (c.height == 16) {
            EXPECT_EQ(ext.cy, 16) << c.name;
        }
        // A font must not be deleted while it is selected into a device context, so the old one
        // goes back first.
        SelectObject(cv.dc, old);
        DeleteObject(font);
    }
}

TEST(GdiText, OpaqueBackgroundAndBoldWidth)
{
    Canvas cv(120, 30, 24);
    SetBkColor(cv.dc, RGB(255, 0, 0));
    const char16_t* t = u"Total";
    SIZE normal{};
    GetTextExtentPoint32W(cv.dc, t, 5, &normal);
    TextOutW(cv.dc, 4, 3, t, 5);
    // The background fills the extent exactly (a glyph may overhang it by its bearing).
    EXPECT_EQ(cv.at(4, 3), RGB(255, 0, 0));
    // The last pixel within the extent is at cx - 1, cy - 1; the next column and row must still be
    // white.
    EXPECT_EQ(cv.at(4 + normal.cx - 1, 3 + normal.cy - 1), RGB(255, 0, 0));
    EXPECT_EQ(cv.at(4 + normal.cx, 3), kWhite);
    EXPECT_EQ(cv.at(4, 3 + normal.cy), kWhite);

    HFONT bold = CreateFontW(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    SelectObject(cv.dc, bold);
    SIZE wide{};
    GetTextExtentPoint32W(cv.dc, t, 5, &wide);
    EXPECT_GT(wide.cx, normal.cx);
    SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(bold);
}

TEST(GdiText, DrawTextMeasuresWrapsAndDropsPrefixes)
{
    Canvas cv(100, 100, 24);
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(cv.dc, &tm));
    ASSERT_GT(tm.tmHeight, 0);
    SIZE file{};
    GetTextExtentPoint32W(cv.dc, u"File", 4, &file);

    RECT r{0, 0, 0, 0};
    // DT_CALCRECT only measures: it updates the rectangle and returns the text height. The canvas
    // stays blank for the ink check at the end of this test.
    EXPECT_EQ(DrawTextW(cv.dc, u"&File", -1, &r, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
    EXPECT_EQ(r.right, file.cx);   // the prefix character takes no room
    r = RECT{0, 0, 0, 0};
    DrawTextW(cv.dc, u"&&File", -1, &r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_GT(r.right, file.cx);   // "&&" is a shown "&"

    // Three words that fit one per line.
    SIZE word{};
    GetTextExtentPoint32W(cv.dc, u"WWW", 3, &word);
    // The width holds one word with 2 pixels to spare, so each space becomes a line break.
    r = RECT{0, 0, word.cx + 2, 0};
    EXPECT_EQ(DrawTextW(cv.dc, u"WWW WWW WWW", -1, &r, DT_CALCRECT | DT_WORDBREAK), 3 * tm.tmHeight);
    EXPECT_EQ(r.bottom, 3 * tm.tmHeight);
    // Without DT_WORDBREAK or DT_SINGLELINE the newline alone splits the text, giving two lines.
    EXPECT_EQ(DrawTextW(cv.dc, u"one\ntwo", -1, &r, DT_CALCRECT), 2 * tm.tmHeight);

    // Drawn text stays inside its rectangle (clipped), and the underline of "&F" is drawn.
    RECT box{10, 10, 10 + file.cx / 2, 10 + tm.tmHeight};
    SetBkMode(cv.dc, TRANSPARENT);
    // The box is half as wide as the word, so the text has to be cut at its right edge.
    DrawTextW(cv.dc, u"&File", -1, &box, DT_LEFT | DT_SINGLELINE);
    RECT ink = inkBox(cv, 100, 100);
    EXPECT_FALSE(ink.right <= ink.left);
    EXPECT_TRUE(inside(ink, RECT{10, 10, 10 + file.cx / 2, 10 + tm.tmHeight}));
    bool underline = false;
    // Looks only at the rows below the baseline. "F" has no descender, so black at column 11 there
    // comes from the underline.
    for (int y = 10 + tm.tmAscent; y < 10 + tm.tmHeight; ++y) underline = underline || cv.at(11, y) == kBlack;
    EXPECT_TRUE(underline);
}

TEST(GdiText, ThreadsDrawTheSameTextAtOnce)
{
    // The font engine is shared; every thread must get the picture a lone thread gets.
    auto render = [] {
        // Canvas and font are local to each call, so concurrent calls meet only in what the
        // drawing library itself shares.
        Canvas cv(160, 24, 24);
        HFONT f = CreateFontW(-15, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
        HGDIOBJ old = SelectObject(cv.dc, f);
        TextOutW(cv.dc, 2, 2, u"Paper near end", 14);
        SelectObject(cv.dc, old);
        DeleteObject(f);
        return plat::gdi::toDib(cv.bm)->bits;
    };
    const std::vector<BYTE> alone = render();
    std::vector<std::vector<BYTE>> results(4);
    std::vector<std::thread> threads;
    // The vector has its final size before any thread starts, so the captured references stay
    // valid, and each thread writes only its own element. Results are read after all joins.
    for (auto& r : results)
        threads.emplace_back([&r, &render] {
            // Repeating makes it likelier that the threads overlap; the last picture is the one
            // compared.
            for (int i = 0; i < 20; ++i) r = render();
        });
    for (auto& t : threads) t.join();
    for (std::size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i], alone) << "thread " << i;
}

}   // namespace
