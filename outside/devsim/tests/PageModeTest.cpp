// Page mode: text and raster images drawn into the print area in each direction, CAN, the moves
// of ESC $, GS $, ESC J and LF, and the page printed upright by FF.
#include "outside/devsim/Printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

devsim::Options options()
{
    devsim::Options o;
    o.modelsFolder = POS_BIN_DIR "/devsim-models";
    return o;
}

// The reference turned for a print direction: 0 as it is, 1 a quarter turn to the left, 2 half a
// turn, 3 a quarter turn to the right.
devsim::Bitmap turned(const devsim::Bitmap& b, int direction)
{
    devsim::Bitmap t;
    const bool sideways = direction == 1 || direction == 3;
    t.width = sideways ? b.height : b.width;
    t.height = sideways ? b.width : b.height;
    t.dots.assign(static_cast<size_t>(t.width) * t.height, 0);
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            int sx = x, sy = y;
            switch (direction) {
            case 1: sx = b.width - 1 - y, sy = x; break;
            case 2: sx = b.width - 1 - x, sy = b.height - 1 - y; break;
            case 3: sx = y, sy = b.height - 1 - x; break;
            default: break;
            }
            t.dots[static_cast<size_t>(y) * t.width + x] = b.at(sx, sy);
        }
    return t;
}

// Mismatching dots inside the reference placed at (x0, y0) plus black dots outside it.
int differences(const devsim::Bitmap& page, const devsim::Bitmap& ref, int x0, int y0)
{
    int n = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            const bool inside = x >= x0 && x < x0 + ref.width && y >= y0 && y < y0 + ref.height;
            n += inside ? (page.at(x, y) != 0) != (ref.at(x - x0, y - y0) != 0) : page.at(x, y) != 0;
        }
    return n;
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }
// The RC-80T's motion units: 203 across the paper, 406 along it (two a dot).
Bytes le(int v) { return {static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>(v >> 8)}; }
Bytes area(int x, int y, int w, int h) { return Bytes{0x1B, 'W'} + le(x) + le(2 * y) + le(w) + le(2 * h); }
bool alongPaper(int direction) { return direction == 0 || direction == 2; }
// ESC $ (along the direction) and GS $ (across it), in dots.
Bytes horizontal(int dots, int direction = 0)
{
    return Bytes{0x1B, '$'} + le(alongPaper(direction) ? dots : 2 * dots);
}
Bytes vertical(int dots, int direction = 0)
{
    return Bytes{0x1D, '$'} + le(alongPaper(direction) ? 2 * dots : dots);
}

devsim::Bitmap printPage(const Bytes& job)
{
    auto p = devsim::Printer::create("RC80T", options());
    EXPECT_TRUE(p);
    if (!p) return {};
    const Bytes all = job + Bytes{0x1D, 'V', 0x00};
    p->receive(all.data(), all.size());
    EXPECT_EQ(p->unknownCommands(), 0u);
    auto pages = p->pages();
    EXPECT_EQ(pages.size(), 1u);
    return pages.empty() ? devsim::Bitmap{} : pages[0].picture;
}

TEST(DevsimPageMode, TextIsDrawnInEachDirection)
{
    const devsim::Bitmap ab = devsim::renderTextLine("AB");
    constexpr int kW = 200, kH = 100, kAt = 10;
    struct Row {
        int n;
        int direction;
        int x0, y0;   // where the turned reference lies on the page
        const char* source;
    };
    // The cell's row 20 lies on the baseline (GS $ 20: rows 0 to 23 across the direction).
    const Row rows[] = {
        {0, 0, kAt, 0, "left to right from the area's top left"},
        {1, 1, 0, kH - kAt - ab.width, "bottom to top from the bottom left"},
        {2, 2, kW - kAt - ab.width, kH - ab.height, "right to left, upside down, from the bottom right"},
        {3, 3, kW - ab.height, kAt, "top to bottom from the top right"},
    };
    for (const Row& r : rows) {
        const Bytes job = Bytes{0x1B, 'L'} + area(0, 0, kW, kH) +
            Bytes{0x1B, 'T', static_cast<std::uint8_t>(r.direction)} + vertical(20, r.direction) +
            horizontal(kAt, r.direction) + text("AB") + Bytes{0x0C};
        const devsim::Bitmap page = printPage(job);
        EXPECT_EQ(page.height, kH) << "row " << r.n;
        EXPECT_EQ(differences(page, turned(ab, r.direction), r.x0, r.y0), 0)
            << "row " << r.n << ": " << r.source;
    }
}

TEST(DevsimPageMode, FeedsMoveTheBaselineAndCanClearsTheArea)
{
    const devsim::Bitmap a = devsim::renderTextLine("A"), b = devsim::renderTextLine("B");
    // A on the first line; LF (30 dots) and ESC J 80 (40 dots) put B at the start of the line 70 dots lower.
    const Bytes job = Bytes{0x1B, 'L'} + area(0, 0, 200, 120) + vertical(20) + horizontal(50) + text("A") +
        Bytes{0x0A} + Bytes{0x1B, 'J', 80} + text("B") + Bytes{0x0C};
    devsim::Bitmap page = printPage(job);
    devsim::Bitmap both;
    both.width = 62;
    both.height = 94;
    both.dots.assign(static_cast<size_t>(both.width) * both.height, 0);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 12; ++x) {
            both.dots[static_cast<size_t>(y) * both.width + 50 + x] = a.at(x, y);
            both.dots[static_cast<size_t>(y + 70) * both.width + x] = b.at(x, y);
        }
    EXPECT_EQ(differences(page, both, 0, 0), 0);

    const Bytes cleared = Bytes{0x1B, 'L'} + area(0, 0, 200, 120) + vertical(20) + text("A") +
        area(0, 0, 200, 60) + Bytes{0x18} + area(0, 0, 200, 120) + vertical(20) + horizontal(100) +
        text("B") + Bytes{0x0C};
    EXPECT_EQ(differences(printPage(cleared), b, 100, 0), 0) << "CAN erased A";
}

TEST(DevsimPageMode, RasterImagesAreDrawnInTheDirection)
{
    // 16 x 2 dots: the left byte black on the first row only.
    const Bytes raster = {0x1D, 'v', '0', 0, 2, 0, 2, 0, 0xFF, 0x00, 0x00, 0x00};
    const Bytes job =
        Bytes{0x1B, 'L'} + area(0, 0, 100, 50) + Bytes{0x1B, 'T', 1} + vertical(1, 1) + raster + Bytes{0x0C};
    devsim::Bitmap image;
    image.width = 16;
    image.height = 2;
    image.dots.assign(32, 0);
    for (int x = 0; x < 8; ++x) image.dots[static_cast<size_t>(x)] = 1;
    EXPECT_EQ(differences(printPage(job), turned(image, 1), 0, 50 - 16), 0);
}

TEST(DevsimPageMode, ResetLeavesPageModeWithoutPrinting)
{
    auto p = devsim::Printer::create("RC80T", options());
    ASSERT_TRUE(p);
    const Bytes job = Bytes{0x1B, 'L'} + text("A") + Bytes{0x1B, '@'} + text("B\n") + Bytes{0x1D, 'V', 0x00};
    p->receive(job.data(), job.size());
    auto pages = p->pages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(differences(pages[0].picture, devsim::renderTextLine("B"), 0, 0), 0);
}

// The inked part of a picture: the smallest box holding every black dot.
devsim::Bitmap inked(const devsim::Bitmap& b)
{
    int left = b.width, top = b.height, right = -1, bottom = -1;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (b.at(x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    devsim::Bitmap box;
    box.width = std::max(0, right - left + 1);
    box.height = std::max(0, bottom - top + 1);
    box.dots.assign(static_cast<size_t>(box.width) * box.height, 0);
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x)
            box.dots[static_cast<size_t>(y) * box.width + x] = b.at(left + x, top + y);
    return box;
}

bool sameDots(const devsim::Bitmap& a, const devsim::Bitmap& b)
{
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if ((a.at(x, y) != 0) != (b.at(x, y) != 0)) return false;
    return true;
}

devsim::Bitmap printedOn(const char* model, const Bytes& job)
{
    auto p = devsim::Printer::create(model, options());
    EXPECT_TRUE(p);
    if (!p) return {};
    const Bytes all = job + Bytes{0x1D, 'V', 0x00};
    p->receive(all.data(), all.size());
    auto pages = p->pages();
    EXPECT_EQ(pages.size(), 1u);
    return pages.empty() ? devsim::Bitmap{} : pages[0].picture;
}

// Kanji-mode text in page mode: the multi-byte characters in double-width cells, as on the line
// outside page mode (not byte by byte), upright and turned a quarter to the right (ESC T 3, the
// direction of a turned frame).
TEST(DevsimPageMode, KanjiModeCharactersAreDrawnInDoubleCells)
{
    struct Row {
        const char* model;
        Bytes kanji;   // what comes before the text: Kanji mode, its code system
        Bytes line;
        int width;     // the line's cells in dots
        const char* source;
    };
    const Row rows[] = {
        {"QV-C38IIM", Bytes{0x1C, '&'}, Bytes{'A', 'B', 0xB0, 0xA1, 0x81, 0x30, 0x8A, 0x31}, 12 + 12 + 24 + 24,
         "GB18030: a two-byte and a four-byte character"},
        {"QV-C46IVM", Bytes{0x1C, 'C', 1}, Bytes{'A', 0x88, 0x9F, 'B', 0x93, 0xFA}, 12 + 24 + 12 + 24,
         "Shift_JIS (FS C 1), in Kanji mode from the start"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.source);
        const devsim::Bitmap line = inked(printedOn(r.model, r.kanji + r.line + Bytes{'\n'}));
        ASSERT_GT(line.width, 0);
        EXPECT_GT(line.width, r.width - 24) << "the last cell is a double one";
        EXPECT_LE(line.width, r.width);
        for (int direction : {0, 3}) {
            SCOPED_TRACE(direction);
            const Bytes job = Bytes{0x1B, 'L'} + Bytes{0x1B, 'T', static_cast<std::uint8_t>(direction)} +
                r.kanji + r.line + Bytes{0x0C};
            EXPECT_TRUE(sameDots(inked(printedOn(r.model, job)), turned(line, direction)));
        }
    }
}

}   // namespace

TEST(DevsimPageMode, GsPSetsTheUnitsOfTheAreaAndThePositions)
{
    const devsim::Bitmap a = devsim::renderTextLine("A");
    struct Row {
        int n;
        Bytes units;        // GS P in front of the page, if any
        int areaW, areaH;   // ESC W's extent in the units standing
        int baseline;       // GS $ (across the direction: the vertical unit)
        int position;       // ESC $ (along it: the horizontal unit)
        int height, x;      // the page's rows and where A stands, in dots
        const char* source;
    };
    const Row rows[] = {
        {0, {}, 200, 200, 40, 50, 100, 50, "the model's 203 across and 406 along the paper"},
        {1, {0x1D, 'P', 203, 203}, 200, 200, 20, 50, 200, 50, "GS P 203 203: a dot each way"},
        {2, {0x1D, 'P', 101, 203}, 100, 100, 20, 50, 100, 100, "GS P 101 203: two dots a horizontal unit"},
        {3, {0x1D, 'P', 101, 101, 0x1D, 'P', 0, 0}, 200, 200, 40, 50, 100, 50, "GS P 0 0: the model's units again"},
    };
    for (const Row& r : rows) {
        const Bytes job = r.units + Bytes{0x1B, 'L', 0x1B, 'W'} + le(0) + le(0) + le(r.areaW) + le(r.areaH) +
            Bytes{0x1D, '$'} + le(r.baseline) + Bytes{0x1B, '$'} + le(r.position) + text("A") + Bytes{0x0C};
        const devsim::Bitmap page = printPage(job);
        EXPECT_EQ(page.height, r.height) << "row " << r.n << ": " << r.source;
        EXPECT_EQ(differences(page, a, r.x, 0), 0) << "row " << r.n << ": " << r.source;
    }
}
