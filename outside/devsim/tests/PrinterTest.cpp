// The live printer: what it prints, restarts on the test clock, and its loopback endpoints.
#include "outside/devsim/Printer.h"
#include "outside/devsim/TcpServer.h"
#include "outside/testing/OutsideTesting.h"

#include "platform/base/Clock.h"
#include "platform/base/Sync.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using outtest::Bytes;
using plat::testing::operator+;

constexpr auto& bytes = outtest::textBytes<Bytes>;

// A folder of the test's own for the printer's pictures, removed with everything in it.
struct Scratch {
    explicit Scratch(const std::string& name)
    {
        std::string tmpl = "/tmp/devsim-" + name + "-XXXXXX";
        path = ::mkdtemp(tmpl.data());
    }
    ~Scratch() { std::filesystem::remove_all(path); }
    std::string path;
};

devsim::Options options(const std::string& out = "")
{
    devsim::Options o;
    o.modelsFolder = POS_BIN_DIR "/devsim-models";
    o.outFolder = out;
    return o;
}

// Counts black dots that differ between the page region at (x0, y0) and the reference, and
// requires the page to be white everywhere else.
struct Compare {
    int mismatches = 0;
    int strayDots = 0;
};
Compare compare(const devsim::Bitmap& page, const devsim::Bitmap& ref, int x0, int y0)
{
    Compare c;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            bool inside = x >= x0 && x < x0 + ref.width && y >= y0 && y < y0 + ref.height;
            if (inside)
                c.mismatches += page.at(x, y) != ref.at(x - x0, y - y0);
            else
                c.strayDots += page.at(x, y);
        }
    return c;
}

int blackDots(const devsim::Bitmap& b)
{
    int n = 0;
    for (auto d : b.dots) n += d;
    return n;
}

struct RenderRow {
    const char* name;
    std::string setup;   // command bytes before the text
    const char* text;
    int widthMul, heightMul;
    bool emphasized;
    int x;   // where the text must start
    int pageHeight;
    const char* printed = nullptr;   // the bytes sent, when they differ from the UTF-8 text
};

TEST(DevsimPrinter, TextBecomesThePictureOfTheFont)
{
    const std::vector<RenderRow> rows = {
        /* 0*/ {"plain", "", "Hello", 1, 1, false, 0, 30},
        /* 1*/
        {"centred",
         "\x1b"
         "a\x01",
         "Hello", 1, 1, false, (576 - 60) / 2, 30},
        /* 2*/
        {"right",
         "\x1b"
         "a\x02",
         "Receipt 42", 1, 1, false, 576 - 120, 30},
        /* 3*/ {"double size", std::string("\x1d!\x11", 3), "Hi", 2, 2, false, 0, 48},
        /* 4*/
        {"emphasized",
         "\x1b"
         "E\x01",
         "Total", 1, 1, true, 0, 30},
        /* 5*/ {"wide only", std::string("\x1d!\x20", 3), "W", 3, 1, false, 0, 30},
        /* 6*/ {"code page 437", "", "caf\u00e9 \u00a3", 1, 1, false, 0, 30, "caf\x82 \x9c"},
        /* 7*/ {"code page 858", "\x1bt\x13", "\u20ac 5", 1, 1, false, 0, 30, "\xd5 5"},
        /* 8*/ {"code page 866", "\x1bt\x11", "\u0416 1", 1, 1, false, 0, 30, "\x86 1"},
        /* 9*/ {"ESC R 2, Germany", "\x1bR\x02", "\u00c4\u00f6 #", 1, 1, false, 0, 30, "[| #"},
        /*10*/ {"ESC R 1, France", "\x1bR\x01", "\u00a3\u00e0", 1, 1, false, 0, 30, "#@"},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const RenderRow& r = rows[i];
        auto p = devsim::Printer::create("RC80T", options());
        ASSERT_TRUE(p);
        Bytes in = bytes("\x1b@" + r.setup + (r.printed ? r.printed : r.text) + "\n");
        in.insert(in.end(), {0x1D, 'V', 0x00});
        p->receive(in.data(), in.size());
        auto pages = p->pages();
        ASSERT_EQ(pages.size(), 1u) << "row " << i << " " << r.name;
        devsim::Bitmap ref = devsim::renderTextLine(
            r.text, r.widthMul, r.heightMul, r.emphasized ? devsim::Emphasis::On : devsim::Emphasis::Off);
        ASSERT_GT(blackDots(ref), 20) << "the font was not found";
        Compare c = compare(pages[0].picture, ref, r.x, 0);
        EXPECT_EQ(c.mismatches, 0) << "row " << i << " " << r.name;
        EXPECT_EQ(c.strayDots, 0) << "row " << i << " " << r.name;
        EXPECT_EQ(pages[0].picture.width, 576) << "row " << i;
        EXPECT_EQ(pages[0].picture.height, r.pageHeight) << "row " << i << " " << r.name;
    }
}

// A renderer in the same process hears each band: the text lines with their bytes and tables,
// the feeds and pictures, together covering the page row for row.
TEST(DevsimPrinter, BandsCoverThePageAndCarryTheirCharacters)
{
    std::vector<devsim::PrintedBand> bands;
    std::vector<std::vector<std::uint8_t>> bandDots;
    devsim::Options o = options();
    o.bandObserver = [&](const devsim::PrintedBand& b) {
        bands.push_back(b);
        bands.back().page = nullptr;
        auto from = b.page->dots.begin() + static_cast<long>(b.top) * b.page->width;
        bandDots.emplace_back(from, from + static_cast<long>(b.rows) * b.page->width);
    };
    auto p = devsim::Printer::create("RC80T", o);
    ASSERT_TRUE(p);
    const std::uint8_t raster[] = {0x1D, 'v', '0', 0, 1, 0, 2, 0, 0xFF, 0xFF};
    Bytes in = Bytes{0x1B, '@', 0x1B, 't', 2, 0x1B, 'R', 1} + bytes("A#\n\n") + Bytes{0x1B, 'J', 10} +
        Bytes(raster, raster + sizeof raster) + bytes("B") + Bytes{0x1D, 'V', 0x00};
    p->receive(in.data(), in.size());
    auto pages = p->pages();
    ASSERT_EQ(pages.size(), 1u);
    struct Expect {
        bool textLine;
        size_t chars;
        int rows;
        const char* source;
    } expected[] = {
        /* 0 */ {true, 2, 30, "A# LF: a line of two characters, the line spacing high"},
        /* 1 */ {true, 0, 30, "LF on an empty line is a text line too"},
        /* 2 */ {false, 0, 5, "ESC J 10 on an empty line: a feed of 10/406 inch, 5 dots"},
        /* 3 */ {false, 0, 2, "GS v 0: two picture rows"},
        /* 4 */ {true, 1, 24, "the cut prints the pending B at its own height"},
    };
    ASSERT_EQ(bands.size(), std::size(expected));
    int top = 0;
    for (size_t i = 0; i < bands.size(); ++i) {
        SCOPED_TRACE(expected[i].source);
        EXPECT_EQ(bands[i].textLine, expected[i].textLine);
        EXPECT_EQ(bands[i].chars.size(), expected[i].chars);
        EXPECT_EQ(bands[i].rows, expected[i].rows);
        EXPECT_EQ(bands[i].top, top);
        for (int y = 0; y < bands[i].rows; ++y)
            for (int x = 0; x < 576; ++x)
                ASSERT_EQ(bandDots[i][static_cast<size_t>(y) * 576 + x], pages[0].picture.at(x, top + y))
                    << "x " << x << " y " << y;
        top += bands[i].rows;
    }
    EXPECT_EQ(top, pages[0].picture.height);
    ASSERT_EQ(bands[0].chars.size(), 2u);
    EXPECT_EQ(bands[0].chars[1].codeTable, 2);
    EXPECT_EQ(bands[0].chars[1].charSet, 1);
    EXPECT_EQ(bands[0].chars[1].code, '#');
}

// Kanji mode: two-byte characters in double-width cells, reported by their JIS X 0208 code,
// from JIS or Shift_JIS bytes, also when a character arrives in two pieces.
TEST(DevsimPrinter, KanjiModeCharactersAreReportedByTheirJisCode)
{
    struct Row {
        std::vector<Bytes> pieces;
        std::vector<std::pair<int, std::uint32_t>> chars;   // kind, code
        int lineWidth;
        const char* source;
    } rows[] = {
        /* 0 */ {{Bytes{0x1C, 'C', 0, 0x1C, '&', 0x30, 0x21, 0x1C, '.', 'A', '\n'}},
                 {{1, 0x3021}, {0, 'A'}},
                 24 + 12,
                 "JIS row 0x30 cell 0x21, then ANK after FS ."},
        /* 1 */
        {{Bytes{0x1C, 'C', 1, 0x1C, '&', 0x88, 0x9F, 'B', '\n'}},
         {{1, 0x3021}, {0, 'B'}},
         24 + 12,
         "Shift_JIS 0x889F is JIS 0x3021; B stays one byte"},
        /* 2 */
        {{Bytes{0x1C, 'C', 1, 0x1C, '&', 0xE0}, Bytes{0x40, '\n'}},
         {{1, 0x5F21}},
         24,
         "Shift_JIS 0xE040 in two pieces: JIS 0x5F21"},
        /* 3 */ {{Bytes{0x1C, '&', 0x30, '\n'}}, {}, 0, "a first byte before LF is dropped"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.source);
        std::vector<devsim::PrintedBand> bands;
        devsim::Options o = options();
        o.bandObserver = [&](const devsim::PrintedBand& b) { bands.push_back(b); };
        auto p = devsim::Printer::create("RC80T", o);
        ASSERT_TRUE(p);
        for (const Bytes& piece : r.pieces) p->receive(piece.data(), piece.size());
        ASSERT_EQ(bands.size(), 1u);
        std::vector<std::pair<int, std::uint32_t>> chars;
        for (const auto& c : bands[0].chars) chars.emplace_back(c.kind, c.code);
        EXPECT_EQ(chars, r.chars);
        p->flushPage();
        auto pages = p->pages();
        ASSERT_EQ(pages.size(), 1u);
        int right = -1;
        for (int y = 0; y < pages[0].picture.height; ++y)
            for (int x = 0; x < pages[0].picture.width; ++x)
                if (pages[0].picture.at(x, y)) right = std::max(right, x);
        EXPECT_LT(right, r.lineWidth) << "the characters' cells";
    }
}

// The multi-byte models' code pages in Kanji mode: GB18030 takes two- and four-byte characters into
// double-width cells (reported by their bytes), ASCII stays single; a KANJI JAPANESE model starts
// in Kanji mode.
TEST(DevsimPrinter, MultiByteModelsTakeTheirCodePageInKanjiMode)
{
    struct Row {
        const char* model;
        Bytes bytes;
        std::vector<std::pair<int, std::uint32_t>> chars;   // kind, code
        const char* source;
    } rows[] = {
        {"QV-C38IIM", Bytes{0x1C, '&', 0xB0, 0xA1, 0x81, 0x30, 0x81, 0x30, 'A', '\n'},
         {{1, 0xB0A1}, {1, 0x81308130}, {0, 'A'}}, "GB18030: two bytes, four bytes, then A"},
        {"QV-C38IIM", Bytes{0x1C, '&', 0x81, 0x41, 'B', '\n'}, {{1, 0x8141}, {0, 'B'}},
         "81 41: one character"},
        {"QV-C38IIM", Bytes{0x1C, '&', 0x81, 0x30, 0x41, 0x30, '\n'},
         {{0, 0x81}, {0, 0x30}, {0, 0x41}, {0, 0x30}},
         "81 30 41 30 is no four-byte character: four single ones"},
        {"QV-C38IIM", Bytes{'C', 0x41, '\n'}, {{0, 'C'}, {0, 'A'}}, "outside Kanji mode all single"},
        {"QV-C46IVM", Bytes{0x30, 0x21, '\n'}, {{1, 0x3021}}, "KANJI JAPANESE: Kanji mode from the start"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.source);
        std::vector<devsim::PrintedBand> bands;
        devsim::Options o = options();
        o.bandObserver = [&](const devsim::PrintedBand& b) { bands.push_back(b); };
        auto p = devsim::Printer::create(r.model, o);
        ASSERT_TRUE(p);
        p->receive(r.bytes.data(), r.bytes.size());
        ASSERT_EQ(bands.size(), 1u);
        std::vector<std::pair<int, std::uint32_t>> chars;
        for (const auto& c : bands[0].chars) chars.emplace_back(c.kind, c.code);
        EXPECT_EQ(chars, r.chars);
    }
}

// Without its font a renderer gets the same layout and no dots for the characters.
TEST(DevsimPrinter, WithoutGlyphsCharactersPrintNoDots)
{
    devsim::Options o = options();
    o.drawGlyphs = false;
    auto p = devsim::Printer::create("RC80T", o);
    ASSERT_TRUE(p);
    Bytes in = bytes("Hello\n") + Bytes{0x1D, 'V', 0x00};
    p->receive(in.data(), in.size());
    auto pages = p->pages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].picture.height, 30);
    EXPECT_EQ(blackDots(pages[0].picture), 0);
}

TEST(DevsimPrinter, RasterImageAndPngFiles)
{
    outtest::TempFolder folder("devsim-test");
    const std::string out = folder.path();
    ASSERT_FALSE(out.empty());
    auto p = devsim::Printer::create("RC80T", options(out));
    ASSERT_TRUE(p);
    // Two rows of one byte: left half, then right half of the first eight dots.
    const std::uint8_t image[] = {0x1D, 0x76, 0x30, 0x00, 0x01, 0x00, 0x02, 0x00, 0xF0,
                                  0x0F, 0x1D, 0x56, 0x00, 'x',  0x0A, 0x1D, 0x56, 0x01};
    p->receive(image, sizeof image);
    auto pages = p->pages();
    ASSERT_EQ(pages.size(), 2u);
    const devsim::Bitmap& pic = pages[0].picture;
    ASSERT_EQ(pic.height, 2);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(pic.at(x, 0), x < 4) << x;
        EXPECT_EQ(pic.at(x, 1), x >= 4) << x;
    }
    EXPECT_EQ(blackDots(pic), 8);
    for (const devsim::Page& pg : pages) {
        auto back = devsim::readPng(pg.pngPath);
        ASSERT_TRUE(back) << pg.pngPath;
        EXPECT_EQ(back->width, pg.picture.width);
        EXPECT_EQ(back->dots, pg.picture.dots) << pg.pngPath;
    }
    EXPECT_EQ(pages[1].pngPath, out + "/page-0002.png");
    p.reset();
}

TEST(DevsimPrinter, BitImageBandsPrintWithTheirFeeds)
{
    auto p = devsim::Printer::create("RC80T", options());
    ASSERT_TRUE(p);
    // 24-dot band: column 0 its top and bottom dot, column 1 all; 8-dot band: top and bottom of
    // column 0; 48-dot band: top and bottom of column 0. Each fed by its own height.
    const Bytes in =
        Bytes{0x1B, '@', 0x1B, '*', 0x21, 2, 0, 0x80, 0x00, 0x01, 0xFF, 0xFF, 0xFF, 0x1B, 'J', 24} +
        Bytes{0x1B, '*', 0x00, 1, 0, 0x81, 0x1B, 'J', 8} +
        Bytes{0x1B, '*', 0x51, 1, 0, 0x80, 0, 0, 0, 0, 0x01, 0x1B, 'J', 48} + Bytes{0x1D, 'V', 0x00};
    p->receive(in.data(), in.size());
    auto pages = p->pages();
    ASSERT_EQ(pages.size(), 1u);
    const devsim::Bitmap& pic = pages[0].picture;
    ASSERT_EQ(pic.height, 80);
    for (int y = 0; y < 80; ++y) {
        const bool col0 = y == 0 || y == 23 || y == 24 || y == 31 || y == 32 || y == 79;
        EXPECT_EQ(pic.at(0, y), col0) << y;
        EXPECT_EQ(pic.at(1, y), y < 24) << y;
    }
    EXPECT_EQ(blackDots(pic), 6 + 24);
    EXPECT_EQ(p->unknownCommands(), 0u);
}

TEST(DevsimPrinter, AbsolutePositionMovesTheNextCharacterForward)
{
    auto p = devsim::Printer::create("RC80T", options());
    ASSERT_TRUE(p);
    // "A", then B at 100 dots; a position back to 10 is not taken, so C follows B.
    const Bytes in = Bytes{'A', 0x1B, '$', 100, 0, 'B', 0x1B, '$', 10, 0, 'C', 0x0A, 0x1D, 'V', 0x00};
    p->receive(in.data(), in.size());
    auto pages = p->pages();
    ASSERT_EQ(pages.size(), 1u);
    const devsim::Bitmap& pic = pages[0].picture;
    const devsim::Bitmap want = devsim::renderTextLine("BC");
    bool same = true;
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x) same = same && (pic.at(100 + x, y) != 0) == (want.at(x, y) != 0);
    EXPECT_TRUE(same);
    for (int y = 0; y < want.height; ++y)
        for (int x = 20; x < 100; ++x) EXPECT_EQ(pic.at(x, y), 0) << x << "," << y;
    EXPECT_EQ(p->unknownCommands(), 0u);
}

// ESC 3 and ESC J move in the vertical motion unit (GS P, else the model's motionUnits, else a
// dot); ESC $ in the horizontal one. Each row prints "A" and cuts: the page is as high as the
// line spacing or feed it took in dots.
TEST(DevsimPrinter, LineSpacingAndFeedsMoveInTheMotionUnits)
{
    struct Row {
        const char* model;
        Bytes in;
        int pageHeight;
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {"RC80T", Bytes{0x1B, '3', 100} + bytes("A\n"), 50, "motionUnits 203 406: 100/406 inch"},
        /* 1 */ {"RC80T", bytes("A") + Bytes{0x1B, 'J', 100}, 50, "ESC J in the same unit"},
        /* 2 */
        {"RC80T", Bytes{0x1D, 'P', 203, 203, 0x1B, '3', 50} + bytes("A\n"), 50, "GS P 203 203: 1/203 inch"},
        /* 3 */
        {"RC80T", Bytes{0x1B, '3', 100, 0x1D, 'P', 203, 203} + bytes("A\n"), 50,
         "a spacing set before GS P keeps its dots"},
        /* 4 */
        {"RC80T", Bytes{0x1D, 'P', 203, 203, 0x1D, 'P', 0, 0, 0x1B, '3', 100} + bytes("A\n"), 50,
         "GS P 0 0: the model's units"},
        /* 5 */
        {"RC80T", Bytes{0x1D, 'P', 203, 203, 0x1B, '@', 0x1B, '3', 100} + bytes("A\n"), 50,
         "ESC @ takes the model's units again"},
        /* 6 */ {"RC58M", Bytes{0x1B, '3', 50} + bytes("A\n"), 50, "no motionUnits: dots"},
        /* 7 */ {"QV-C49", Bytes{0x1B, '3', 100} + bytes("A\n"), 50, "180 dpi, motionUnits 180 360"},
        /* 8 */ {"QV-C47II", Bytes{0x1B, 'J', 60} + bytes("A\n"), 30 + 30, "203 406: 30 dots, then the line"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].source);
        auto p = devsim::Printer::create(rows[i].model, options());
        ASSERT_TRUE(p);
        const Bytes in = rows[i].in + Bytes{0x1D, 'V', 0x00};
        p->receive(in.data(), in.size());
        const auto pages = p->pages();
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0].picture.height, rows[i].pageHeight);
        EXPECT_EQ(p->unknownCommands(), 0u);
    }

    // GS P 101 0: ESC $ 50 stands 50/101 inch, 100 dots, from the left.
    auto p = devsim::Printer::create("RC80T", options());
    ASSERT_TRUE(p);
    const Bytes in = Bytes{0x1D, 'P', 101, 0, 0x1B, '$', 50, 0} + bytes("B\n") + Bytes{0x1D, 'V', 0x00};
    p->receive(in.data(), in.size());
    const auto pages = p->pages();
    ASSERT_EQ(pages.size(), 1u);
    const Compare c = compare(pages[0].picture, devsim::renderTextLine("B"), 100, 0);
    EXPECT_EQ(c.mismatches, 0);
    EXPECT_EQ(c.strayDots, 0);
}

// ESC SP counts horizontal motion units; a spacing beyond 255 dots takes 255, so that a coarse
// GS P cannot make a character cell wider than any paper. Each row prints " B": B stands one cell
// and the spacing from the left.
TEST(DevsimPrinter, RightSpacingStopsAt255Dots)
{
    struct Row {
        Bytes setUp;
        int spacingDots;
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {Bytes{0x1B, ' ', 100}, 100, "motionUnits 203: 100/203 inch"},
        /* 1 */ {Bytes{0x1D, 'P', 100, 0, 0x1B, ' ', 100}, 203, "GS P 100: 1 inch"},
        /* 2 */ {Bytes{0x1D, 'P', 100, 0, 0x1B, ' ', 200}, 255, "2 inches: the largest"},
        /* 3 */ {Bytes{0x1D, 'P', 1, 0, 0x1B, ' ', 255}, 255, "GS P 1: 255 inches, the largest"},
    };
    const devsim::Bitmap b = devsim::renderTextLine("B");
    const int cell = devsim::renderTextLine(" ").width;
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].source);
        auto p = devsim::Printer::create("RC80T", options());
        ASSERT_TRUE(p);
        const Bytes in = rows[i].setUp + bytes(" B\n") + Bytes{0x1D, 'V', 0x00};
        p->receive(in.data(), in.size());
        const auto pages = p->pages();
        ASSERT_EQ(pages.size(), 1u);
        const Compare c = compare(pages[0].picture, b, cell + rows[i].spacingDots, 0);
        EXPECT_EQ(c.mismatches, 0);
        EXPECT_EQ(c.strayDots, 0);
    }
}

// A page longer than the printer's limit ends at the limit; the log says so, and a black bar with
// the limit in white takes the page's last rows. A page that fits has neither.
TEST(DevsimPrinter, APageCutShortSaysSoInTheLogAndOnItsLastRows)
{
    outtest::TempFolder folder("devsim-test");
    auto p = devsim::Printer::create("RC58M", options(folder.path()));
    ASSERT_TRUE(p);
    Bytes tooLong, fits;
    for (int i = 0; i < 600; ++i) tooLong = tooLong + bytes("LINE\n");   // 600 x 30 rows
    for (int i = 0; i < 10; ++i) fits = fits + bytes("LINE\n");
    const Bytes in = tooLong + Bytes{0x1D, 'V', 0x00} + fits + Bytes{0x1D, 'V', 0x00};
    p->receive(in.data(), in.size());
    const auto pages = p->pages();
    ASSERT_EQ(pages.size(), 2u);
    const devsim::Bitmap& cut = pages[0].picture;
    ASSERT_EQ(cut.height, 16384);
    const std::string text = "CUT SHORT AT 16384 ROWS";
    const devsim::Bitmap words = devsim::renderTextLine(text);
    const int top = 16384 - 32, x0 = (cut.width - words.width) / 2, y0 = top + 4;
    int wrong = 0;
    for (int y = top; y < cut.height; ++y)
        for (int x = 0; x < cut.width; ++x) {
            const bool inWords = x >= x0 && x < x0 + words.width && y >= y0 && y < y0 + words.height;
            wrong += cut.at(x, y) != (inWords ? !words.at(x - x0, y - y0) : 1);
        }
    EXPECT_EQ(wrong, 0) << "the bar and its words";
    EXPECT_EQ(blackDots(pages[1].picture), 10 * blackDots(devsim::renderTextLine("LINE")))
        << "the next page has no mark";
    const auto back = devsim::readPng(pages[0].pngPath);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->dots, cut.dots) << "the file has the mark too";
    const auto log = p->commandLog();
    const auto said = [&](const std::string& line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    };
    EXPECT_TRUE(said("-- page 1 cut short at 16384 rows: what did not fit was not printed"));
    EXPECT_FALSE(said("-- page 2 cut short at 16384 rows: what did not fit was not printed"));
}

// A page drawn line by line up to its limit stays in the one buffer it had from its first row:
// growing never copies it (a copy holds the old and the new buffer at once, 17 MB for such a page).
TEST(DevsimPrinter, APageGrowsToItsLimitInOneBuffer)
{
    std::vector<const std::uint8_t*> buffers;
    devsim::Options o = options();
    o.bandObserver = [&](const devsim::PrintedBand& b) {
        if (buffers.empty() || buffers.back() != b.page->dots.data()) buffers.push_back(b.page->dots.data());
    };
    auto p = devsim::Printer::create("RC80T", o);
    ASSERT_TRUE(p);
    Bytes in;
    for (int i = 0; i < 600; ++i) in = in + bytes("LINE\n");   // 600 x 30 rows: past the limit
    in = in + Bytes{0x1D, 'V', 0x00};
    p->receive(in.data(), in.size());
    ASSERT_EQ(p->pages().size(), 1u);
    EXPECT_EQ(p->pages()[0].picture.height, 16384);
    EXPECT_EQ(buffers.size(), 1u) << "the page was copied as it grew";
}

// A folder that holds pages of an earlier run: this run's pages are numbered on after the highest
// of them, and its log lines follow the old ones.
TEST(DevsimPrinter, PagesAreNumberedOnAfterThoseInTheFolder)
{
    outtest::TempFolder folder("devsim-test");
    const std::string out = folder.path();
    for (const char* name : {"page-0002.png", "page-0010.png", "page-0011.txt", "page-12.png", "notes.png"})
        ASSERT_TRUE(plat::writeFileAtomic(out + "/" + name, "old"));
    ASSERT_TRUE(plat::writeFileAtomic(out + "/commands.log", "an earlier run\n"));
    auto p = devsim::Printer::create("RC80T", options(out));
    ASSERT_TRUE(p);
    const Bytes in = bytes("new\n") + Bytes{0x1D, 'V', 0x00};
    p->receive(in.data(), in.size());
    const auto pages = p->pages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].pngPath, out + "/page-0011.png") << "after page-0010.png; other names do not count";
    EXPECT_EQ(plat::readFile(out + "/page-0010.png"), std::optional<std::string>("old"));
    p->factoryReset();
    p->receive(in.data(), in.size());
    ASSERT_EQ(p->pages().size(), 1u);
    EXPECT_EQ(p->pages()[0].pngPath, out + "/page-0012.png") << "a reset keeps the files and the numbers";
    p.reset();
    const std::string log = plat::readFile(out + "/commands.log").value_or("");
    EXPECT_EQ(log.rfind("an earlier run\nTEXT \"new\"\n", 0), 0u) << log;
}

TEST(DevsimPrinter, CommandLogStopsAtItsLimitWithALastLine)
{
    outtest::TempFolder folder("devsim-test");
    devsim::Options o = options(folder.path());
    o.logFileLimit = 1000;
    auto p = devsim::Printer::create("RC80T", o);
    ASSERT_TRUE(p);
    Bytes lines;
    for (int i = 0; i < 200; ++i) lines = lines + bytes("line\n");
    p->receive(lines.data(), lines.size());
    p.reset();
    auto log = plat::readFile(folder.path() + "/commands.log");
    ASSERT_TRUE(log);
    EXPECT_LE(log->size(), 1000u + 80u);
    EXPECT_NE(log->find("TEXT \"line\"\nLF\n"), std::string::npos);
    const std::string last = "-- command log full (";
    ASSERT_NE(log->rfind(last), std::string::npos) << *log;
    EXPECT_EQ(log->substr(log->rfind('\n', log->size() - 2) + 1, last.size()), last) << "it is the last line";
}

// Records the signals a printer raises, and lets the test wait for one (bounded, real time).
struct SignalLog {
    std::mutex m;
    std::condition_variable cv;
    std::vector<devsim::Signal> seen;
    void add(devsim::Signal s)
    {
        std::lock_guard<std::mutex> l(m);
        seen.push_back(s);
        cv.notify_all();
    }
    bool waitFor(devsim::Signal s)
    {
        std::unique_lock<std::mutex> l(m);
        return cv.wait_for(l, std::chrono::seconds(5),
                           [&] { return std::find(seen.begin(), seen.end(), s) != seen.end(); });
    }
    int count(devsim::Signal s)
    {
        std::lock_guard<std::mutex> l(m);
        return static_cast<int>(std::count(seen.begin(), seen.end(), s));
    }
};

TEST(DevsimPrinter, SettingThatNeedsRestartTakesThePrinterAway)
{
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    auto p = devsim::Printer::create("RC80T", options());
    ASSERT_TRUE(p);
    SignalLog log;
    int id = p->addListener([&](devsim::Signal s) { log.add(s); });

    p->setSetting("Setting/Buzzer/Select", "1");   // no restart for this key
    EXPECT_TRUE(p->present());
    EXPECT_EQ(p->restarts(), 0u);

    p->setSetting("Setting/Interface/InterfaceSelect", "1");
    EXPECT_FALSE(p->present());
    EXPECT_FALSE(p->online());
    EXPECT_EQ(log.count(devsim::Signal::WentAway), 1);
    const std::uint8_t ask[] = {0x1D, 0x49, 0x01};
    p->receive(ask, sizeof ask);
    std::uint8_t buf[8];
    EXPECT_EQ(p->transmit(buf, sizeof buf, 0), 0u);

    clock.advance(2999);
    EXPECT_FALSE(p->present());
    clock.advance(1);
    EXPECT_TRUE(p->present());
    EXPECT_TRUE(log.waitFor(devsim::Signal::CameBack));
    EXPECT_EQ(p->setting("Setting/Interface/InterfaceSelect"), "1");
    p->receive(ask, sizeof ask);
    ASSERT_EQ(p->transmit(buf, sizeof buf, 0), 1u) << "the request sent while away was dropped";
    EXPECT_EQ(buf[0], 32);

    // Leaving the setting mode restarts as well.
    const std::uint8_t inOut[] = {0x1D, 0x28, 0x45, 3, 0,   1,   'I', 'N',  0x1D, 0x28,
                                  0x45, 4,    0,    2, 'O', 'U', 'T', 0x1D, 0x49, 0x01};
    p->receive(inOut, sizeof inOut);
    EXPECT_FALSE(p->present());
    EXPECT_EQ(p->restarts(), 2u);
    clock.advance(3000);
    EXPECT_TRUE(p->present());
    EXPECT_EQ(p->transmit(buf, sizeof buf, 0), 0u) << "the request after OUT went with the restart";
    p->removeListener(id);
}

// The compact models' setting write: FS | enters and leaves the setting mode (with the low byte
// of the model id), GS ( C carries the record; GS I q and GS I p read it back.
TEST(DevsimPrinter, CompactSettingRecordTurnsNotificationOnAndLoadsThePaper)
{
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    auto p = devsim::Printer::create("QV-C47II", options());
    ASSERT_TRUE(p);
    auto ask = [&](std::uint8_t n) {
        const std::uint8_t q[] = {0x1D, 0x49, n};
        p->receive(q, sizeof q);
        std::uint8_t buf[8];
        const size_t got = p->transmit(buf, sizeof buf, 0);
        return Bytes(buf, buf + got);
    };
    const Bytes enter = {0x1C, 0x7C, 0x7F, 0x63, 0x01, 0xFE, 0x80, 0x00, 0x00};
    const Bytes leave = {0x1C, 0x7C, 0x7F, 0x63, 0x02, 0xFD, 0x01, 0x00, 0x00};
    auto record = [](std::uint8_t r) {
        return Bytes{0x1D, 0x28, 0x43, 0x06, 0x00, 0x00, 0x01, 0x80, 0x23, 0x34, r};
    };
    auto send = [&](const Bytes& b) { p->receive(b.data(), b.size()); };

    EXPECT_EQ(ask(0x71), (Bytes{'_', '0', 0})) << "the model file's Setting/PowerOnNotify";
    EXPECT_EQ(ask(0x70), (Bytes{'_', '0', 0})) << "80 mm loaded first";
    send(record('C'));
    EXPECT_EQ(p->setting("Setting/PowerOnNotify"), "0")
        << "a record outside the setting mode changes nothing";
    send(leave);
    EXPECT_EQ(p->restarts(), 0u) << "leaving without entering does not restart";

    send(enter + record('C') + leave + Bytes{0x1D, 0x49, 0x71});
    EXPECT_EQ(p->restarts(), 1u);
    EXPECT_FALSE(p->present());
    clock.advance(1500);
    ASSERT_TRUE(p->present()) << "restartMs of the model file";
    EXPECT_EQ(ask(0x71), (Bytes{'_', '1', 0}));
    EXPECT_EQ(ask(0x70), (Bytes{'_', '1', 0})) << "'C' loads 58 mm";
    send(enter + record('B') + leave);
    clock.advance(1500);
    EXPECT_EQ(ask(0x70), (Bytes{'_', '0', 0})) << "'B' loads 80 mm";
    EXPECT_EQ(p->unknownCommands(), 0u);

    struct Row {
        Bytes in;
        const char* source;
    };
    const Row kOther[] = {
        /* 0*/ {{0x1C, 0x7C, 0x7F, 0x20, 0x01, 0xFE, 0x80, 0x00, 0x00}, "another model's id byte"},
        /* 1*/ {{0x1C, 0x7C, 0x00, 0x63, 0x01, 0xFE, 0x80, 0x00, 0x00}, "not 0x7F"},
        /* 2*/ {{0x1C, 0x7C, 0x7F, 0x63, 0x03, 0xFE, 0x80, 0x00, 0x00}, "another function"},
        /* 3*/ {{0x1D, 0x28, 0x43, 0x02, 0x00, 0x00, 0x02}, "another GS ( C record"},
    };
    for (size_t i = 0; i < std::size(kOther); ++i) {
        const unsigned before = p->unknownCommands();
        send(enter + kOther[i].in);
        EXPECT_EQ(p->unknownCommands(), before + 1) << "row " << i << ": " << kOther[i].source;
    }
    EXPECT_EQ(p->restarts(), 2u) << "no other form restarts";
    EXPECT_EQ(ask(0x01), (Bytes{99})) << "still answering";
}

// A model's setting mode takes its setting byte (QV-q35: 1, where its model id 154 has low byte
// 0x9A; the standard models QV-C46V and QV-C46VIM: their model id 32): only that byte enters the
// mode, the 'B' record turns the notification on (GS I q) with the 80 mm paper (GS I p) after the
// one restart. QV-C46VIM names its multi-byte font (GS I 0x45).
TEST(DevsimPrinter, TheSettingModeTakesTheModelsSettingByte)
{
    struct Row {
        const char* model;
        std::uint8_t settingByte;
        std::uint8_t otherByte;
        std::string font;   // the GS I 0x45 text
    } rows[] = {
        /* 0 */ {"QV-q35", 0x01, 0x9A, ""},
        /* 1 */ {"QV-C46V", 0x20, 0x01, ""},
        /* 2 */ {"QV-C46VIM", 0x20, 0x01, "TAIWAN BIG-5"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.model);
        plat::ManualClock clock;
        plat::ScopedClock scoped(clock);
        auto p = devsim::Printer::create(r.model, options());
        ASSERT_TRUE(p);
        const auto mode = [](std::uint8_t m, std::uint8_t fn) {
            return fn == 1 ? Bytes{0x1C, 0x7C, 0x7F, m, 0x01, 0xFE, 0x80, 0x00, 0x00}
                           : Bytes{0x1C, 0x7C, 0x7F, m, 0x02, 0xFD, 0x01, 0x00, 0x00};
        };
        const Bytes record = {0x1D, 0x28, 0x43, 0x06, 0x00, 0x00, 0x01, 0x80, 0x23, 0x34, 'B'};
        const auto send = [&](const Bytes& b) { p->receive(b.data(), b.size()); };
        const auto ask = [&](std::uint8_t n) {
            send({0x1D, 0x49, n});
            std::uint8_t buf[32];
            const size_t got = p->transmit(buf, sizeof buf, 0);
            return std::string(buf, buf + got);
        };
        EXPECT_EQ(ask(0x71), std::string("_0") + '\0');
        send(mode(r.otherByte, 1) + record + mode(r.otherByte, 2));
        EXPECT_EQ(p->restarts(), 0u) << "another model's byte";
        EXPECT_EQ(p->setting("Setting/PowerOnNotify"), "0");
        send(mode(r.settingByte, 1) + record + mode(r.settingByte, 2));
        EXPECT_EQ(p->restarts(), 1u);
        clock.advance(1500);
        EXPECT_EQ(p->setting("Setting/PowerOnNotify"), std::optional<std::string>("1"));
        EXPECT_EQ(ask(0x71), std::string("_1") + '\0');
        EXPECT_EQ(ask(0x70), std::string("_0") + '\0') << "80 mm";
        EXPECT_EQ(ask(0x45), "_" + r.font + '\0');
    }
}

TEST(DevsimPrinter, TransmitWaitsOnTheClock)
{
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    auto p = devsim::Printer::create("RC80T", options());
    ASSERT_TRUE(p);
    size_t got = 99;
    std::thread reader([&] {
        std::uint8_t buf[4];
        got = p->transmit(buf, sizeof buf, 500);
    });
    ASSERT_TRUE(clock.waitForSleepers(1));
    clock.advance(500);
    reader.join();
    EXPECT_EQ(got, 0u);

    std::uint8_t first = 0;
    std::thread waiter([&] {
        std::uint8_t buf[4];
        if (p->transmit(buf, sizeof buf, 10000) == 1) first = buf[0];
    });
    ASSERT_TRUE(clock.waitForSleepers(1));
    const std::uint8_t ask[] = {0x10, 0x04, 0x01};
    p->receive(ask, sizeof ask);
    waiter.join();
    EXPECT_EQ(first, 0x12);

    EXPECT_EQ(WaitForSingleObject(p->dataEvent(), 0), WAIT_TIMEOUT) << "nothing left to send";
    p->receive(ask, sizeof ask);
    EXPECT_EQ(WaitForSingleObject(p->dataEvent(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(p->pending(), 1u);
    p->purge();
    EXPECT_EQ(WaitForSingleObject(p->dataEvent(), 0), WAIT_TIMEOUT);
}

int connectTo(int port)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &sa.sin_addr);
    if (connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Reads exactly n bytes, waiting at most two real seconds for them; returns what came.
Bytes readSome(int fd, size_t n)
{
    Bytes out;
    while (out.size() < n) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 2000) <= 0) break;
        std::uint8_t buf[256];
        ssize_t r = read(fd, buf, std::min(sizeof buf, n - out.size()));
        if (r <= 0) break;
        out.insert(out.end(), buf, buf + r);
    }
    return out;
}

bool closedByPeer(int fd)
{
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 2000) <= 0) return false;
    std::uint8_t c;
    return read(fd, &c, 1) == 0;
}

TEST(DevsimServer, LoopbackServesAndFollowsRestarts)
{
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    auto p = devsim::Printer::create("RC80T", options());
    ASSERT_TRUE(p);
    std::string error;
    EXPECT_FALSE(devsim::TcpServer::start(*p, "0.0.0.0", 0, &error));
    EXPECT_NE(error.find("loopback"), std::string::npos);
    auto server = devsim::TcpServer::start(*p, "127.0.0.1", 0, &error);
    ASSERT_TRUE(server) << error;
    ASSERT_GT(server->port(), 0);
    // The port is not one the kernel hands out itself: while the printer restarts, no other
    // program's listener, and no connect's own end, can take it.
    int low = 0, high = 0;
    std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> low >> high;
    if (low > 11000) {
        EXPECT_LT(server->port(), low);
    }
    // Nor can another server's own choice: the port is held among them until this one stops.
    EXPECT_TRUE(devsim::portHeldByAServer(server->port()));

    int fd = connectTo(server->port());
    ASSERT_GE(fd, 0);
    const std::uint8_t ask[] = {0x10, 0x04, 0x01, 0x1D, 0x49, 0x42};
    ASSERT_EQ(write(fd, ask, sizeof ask), ssize_t(sizeof ask));
    EXPECT_EQ(readSome(fd, 8), (Bytes{0x12, '_', 'T', 'A', 'L', 'V', 'O', 0}));

    p->requestRestart(1000);
    EXPECT_TRUE(closedByPeer(fd)) << "a restart ends the connection";
    // Once the host saw the end the port is closed: a connect then is refused, not queued for a
    // printer that is away.
    const int during = connectTo(server->port());
    EXPECT_LT(during, 0) << "a connect while the printer restarts was taken";
    if (during >= 0) close(during);
    EXPECT_TRUE(devsim::portHeldByAServer(server->port())) << "let go while the listener is closed";
    close(fd);
    clock.advance(1000);
    // Back: the server listens again once it heard of the return.
    // A connect made while the port is still closed is refused, so the host tries again, as a real
    // one does.
    Bytes answer;
    for (int i = 0; i < 200 && answer.empty(); ++i) {
        int again = connectTo(server->port());
        if (again >= 0) {
            if (write(again, ask, 3) == 3) answer = readSome(again, 1);
            close(again);
        }
        if (answer.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(answer, (Bytes{0x12}));
    EXPECT_GE(server->connections(), 2u);
    const int port = server->port();
    server.reset();
    EXPECT_FALSE(devsim::portHeldByAServer(port)) << "kept after the server stopped";
}

TEST(DevsimServer, ARestartOverBeforeTheServerLookedStillEndsTheConnection)
{
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    auto p = devsim::Printer::create("RC80T", options());
    ASSERT_TRUE(p);
    // Heard before the server's own listener: the printer is back before the server looks, as
    // when its thread gets no time while the printer is away.
    const int over = p->addListener([&](devsim::Signal s) {
        if (s == devsim::Signal::WentAway) clock.advance(1000);
    });
    std::string error;
    auto server = devsim::TcpServer::start(*p, "127.0.0.1", 0, &error);
    ASSERT_TRUE(server) << error;
    int fd = connectTo(server->port());
    ASSERT_GE(fd, 0);
    const std::uint8_t ask[] = {0x10, 0x04, 0x01};
    ASSERT_EQ(write(fd, ask, sizeof ask), ssize_t(sizeof ask));
    EXPECT_EQ(readSome(fd, 1), (Bytes{0x12}));
    EXPECT_EQ(server->connectionRestarts(), 0u);

    p->requestRestart(1000);
    EXPECT_TRUE(p->present());
    EXPECT_TRUE(closedByPeer(fd)) << "a connection from before the restart was kept";
    close(fd);
    int again = -1;
    ASSERT_TRUE(outtest::eventually([&] { return (again = connectTo(server->port())) >= 0; }));
    ASSERT_EQ(write(again, ask, sizeof ask), ssize_t(sizeof ask));
    EXPECT_EQ(readSome(again, 1), (Bytes{0x12}));
    EXPECT_EQ(server->connectionRestarts(), 1u);
    close(again);
    p->removeListener(over);
}

TEST(DevsimServer, PseudoTerminalCarriesBytesUnchanged)
{
    auto p = devsim::Printer::create("RC80T", options());
    ASSERT_TRUE(p);
    std::string error;
    auto pty = devsim::PtyEndpoint::open(*p, &error);
    ASSERT_TRUE(pty) << error;
    int fd = open(pty->slavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << pty->slavePath();
    // CR, LF and NUL must pass untranslated in both directions.
    const std::uint8_t ask[] = {0x1D, 0x49, 0x44, 0x0D, 0x0A, 0x10, 0x04, 0x04};
    ASSERT_EQ(write(fd, ask, sizeof ask), ssize_t(sizeof ask));
    EXPECT_EQ(readSome(fd, 13), (Bytes{'_', 'T', '8', 'A', '0', '0', '1', '2', '3', '4', '5', 0, 0x12}));
    close(fd);
}

// The TCP host and the terminal's host on one printer: each reply goes back to the host whose
// request it answers (the other could take it before), what the printer sends unasked to both, and
// the in-process channel hears neither while they are open.
TEST(DevsimServer, EachEndpointGetsItsOwnRepliesAndBothTheUnaskedStatus)
{
    auto p = devsim::Printer::create("RC80T", options());
    ASSERT_TRUE(p);
    std::string error;
    auto server = devsim::TcpServer::start(*p, "127.0.0.1", 0, &error);
    ASSERT_TRUE(server) << error;
    auto pty = devsim::PtyEndpoint::open(*p, &error);
    ASSERT_TRUE(pty) << error;
    const int tcp = connectTo(server->port());
    ASSERT_GE(tcp, 0);
    const int terminal = open(pty->slavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(terminal, 0) << pty->slavePath();
    struct Row {
        int fd;              // the host that asks; -1: the printer's state changes (cover opened)
        Bytes ask;
        Bytes tcpReads;       // what each host then reads first
        Bytes terminalReads;
    };
    const Bytes modelName = {'_', 'T', '8', 'A', '0', '0', '1', '2', '3', '4', '5', 0};
    const Row rows[] = {
        /* 0 */ {tcp, {0x10, 0x04, 0x01}, {0x12}, {}},                  // DLE EOT 1: online
        /* 1 */ {terminal, {0x1D, 0x49, 0x44}, {}, modelName},         // GS I 0x44, the terminal's own
        /* 2 */ {tcp, {0x1B, 0x3D, 0x01, 0x1D, 0x49, 0x44}, modelName, {}},   // ESC = 1 first
        /* 3 */ {tcp, {0x1D, 0x61, 0xFF}, {0x10, 0, 0, 0}, {}},        // GS a: the first status, a reply
        /* 4 */ {-1, {}, {0x38, 0, 0, 0}, {0x38, 0, 0, 0}},            // the cover opens: to both
        /* 5 */ {terminal, {0x10, 0x04, 0x01}, {}, {0x1A}},             // offline now (cover open)
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const Row& r = rows[i];
        if (r.fd >= 0)
            ASSERT_EQ(write(r.fd, r.ask.data(), r.ask.size()), ssize_t(r.ask.size()));
        else
            p->setCoverOpen(true);
        // A host that reads nothing here is shown its next reply first in a later row: a reply
        // that went astray would come before it.
        if (!r.tcpReads.empty()) {
            EXPECT_EQ(readSome(tcp, r.tcpReads.size()), r.tcpReads);
        }
        if (!r.terminalReads.empty()) {
            EXPECT_EQ(readSome(terminal, r.terminalReads.size()), r.terminalReads);
        }
    }
    EXPECT_EQ(p->pending(), 0u);
    close(terminal);
    close(tcp);
}

TEST(DevsimModels, ListedAndValidated)
{
    auto names = devsim::Printer::listModels(POS_BIN_DIR "/devsim-models");
    EXPECT_NE(std::find(names.begin(), names.end(), "RC80T"), names.end());
    for (const std::string& n : names) {
        std::string error;
        auto m = devsim::loadModelFile(POS_BIN_DIR "/devsim-models/" + n + ".json", &error);
        ASSERT_TRUE(m) << error;
        EXPECT_EQ(m->maker, "TALVO") << n;
        // Lines of whole bytes, but for the 420 dots of the QV-q35 and the QV-F25IIB, the 108 of the
        // ZJ-N859, the 210 of the QV-814, the 225 of the QV-N219 and the 180 of the QV-N184 (their
        // stations have that width).
        if (n != "QV-q35" && n != "QV-F25IIB" && n != "ZJ-N859" && n != "QV-814" && n != "QV-N219" && n != "QV-N184") {
            EXPECT_EQ(m->printableDots % 8, 0) << n;
        }
        // The port library reads the autocutter from GS I 2's bit 1: it must tell what the model has.
        EXPECT_EQ((m->typeId & 0x02) != 0, m->hasCapability("autocutter")) << n;
    }
    // A person's spelling finds each model: letter case and '-' do not count, and no two models
    // answer to one spelling.
    for (const std::string& n : names) {
        std::string loose;
        for (char c : n)
            if (c != '-') loose += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(devsim::Printer::findModel(loose, POS_BIN_DIR "/devsim-models"), n);
    }
    EXPECT_EQ(devsim::Printer::findModel("RC-80T", POS_BIN_DIR "/devsim-models"), "RC80T");
    EXPECT_EQ(devsim::Printer::findModel("QVC47II", POS_BIN_DIR "/devsim-models"), "QV-C47II");
    auto loose = devsim::Printer::create("rc-80t", options());
    ASSERT_TRUE(loose);
    EXPECT_EQ(loose->model().name, "RC80T");

    std::string error;
    EXPECT_FALSE(devsim::Printer::create("../RC80T", options(), &error));
    EXPECT_FALSE(devsim::Printer::create("NoSuchModel", options(), &error));
    EXPECT_NE(error.find("NoSuchModel"), std::string::npos);

    outtest::TempFolder folder("devsim-test");
    const std::string dir = folder.path();
    const std::vector<std::pair<const char*, const char*>> bad = {
        /* 0*/ {"{", "syntax"},
        /* 1*/ {"{\"maker\":\"TALVO\"}", "missing \"modelName\""},
        /* 2*/
        {"{\"maker\":\"T\",\"modelName\":\"M\",\"serialNumber\":\"S\",\"firmware\":\"F\",\"modelId\":256}",
         "\"modelId\" must be a whole number"},
        /* 3*/
        {"{\"maker\":\"T\",\"modelName\":\"M\",\"serialNumber\":\"S\",\"firmware\":\"F\",\"settings\":{\"A\":"
         "1}}",
         "bad entry \"A\""},
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        std::string f = dir + "/Bad.json";
        FILE* fp = fopen(f.c_str(), "w");
        ASSERT_TRUE(fp);
        fputs(bad[i].first, fp);
        fclose(fp);
        std::string why;
        EXPECT_FALSE(devsim::loadModelFile(f, &why)) << "row " << i;
        if (i > 0) {
            EXPECT_NE(why.find(bad[i].second), std::string::npos) << "row " << i << ": " << why;
        }
    }
}

}   // namespace

// The wide models load the paper customize value 3 names: 6 the full 512 dots (QV-C13), 2 57.5 mm
// with 360 dots (QV-C13II); a value 3 written in the setting mode loads its paper at the restart,
// 3 59.5 mm with 384 dots, and GS I 0x70 answers the narrow paper.
TEST(DevsimPrinter, WideModelsLoadThePaperOfCustomizeValue3)
{
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    const Bytes line = bytes("A\n") + Bytes{0x1D, 'V', 0x00};
    const Bytes narrowAsk = {0x1D, 0x49, 0x70};
    const struct {
        const char* model;
        int dots;
        std::uint8_t narrow;
    } rows[] = {{"QV-C13", 512, '0'}, {"QV-C13II", 360, '1'}, {"QV-C13KP", 512, '0'}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.model);
        auto p = devsim::Printer::create(row.model, options());
        ASSERT_TRUE(p);
        p->receive(narrowAsk.data(), narrowAsk.size());
        std::uint8_t buf[8] = {};
        ASSERT_EQ(p->transmit(buf, sizeof buf, 0), 3u);
        EXPECT_EQ(buf[1], row.narrow);
        p->receive(line.data(), line.size());
        const auto pages = p->pages();
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0].picture.width, row.dots);
    }

    auto p = devsim::Printer::create("QV-C13", options());
    ASSERT_TRUE(p);
    const Bytes write = {0x1D, 0x28, 0x45, 3, 0, 1, 'I', 'N', 0x1D, 0x28, 0x45, 4, 0, 5, 3, 3, 0,
                         0x1D, 0x28, 0x45, 4, 0, 2, 'O', 'U', 'T'};
    p->receive(write.data(), write.size());
    EXPECT_EQ(p->restarts(), 1u);
    EXPECT_EQ(p->customizeValue(3), 3u);
    clock.advance(2000);
    ASSERT_TRUE(p->present());
    p->receive(line.data(), line.size());
    const auto pages = p->pages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].picture.width, 384);
}

// The impact models: text in 12 x 9 cells on the 200 dots of customize value 5, 180 dots after
// value 4 is written; the user-memory record read and stored; the extended status at once and at
// each change; while the cover is open only DLE commands act, the rest prints once it is closed;
// and the loaded font by memory switch 2.
TEST(DevsimPrinter, ImpactModelsPrintRowsOf72DpiAndHoldTheirDataOffline)
{
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    auto p = devsim::Printer::create("QV-N613IIB", options());
    ASSERT_TRUE(p);
    const auto send = [&](const Bytes& b) { p->receive(b.data(), b.size()); };
    const auto answer = [&] {
        std::uint8_t buf[16];
        const size_t got = p->transmit(buf, sizeof buf, 0);
        return Bytes(buf, buf + got);
    };
    const Bytes cut = {0x1D, 'V', 0x00};
    // Rows with ink on a page.
    const auto inkRows = [](const devsim::Bitmap& b) {
        int first = -1, last = -1;
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x)
                if (b.at(x, y)) {
                    if (first < 0) first = y;
                    last = y;
                }
        return first < 0 ? 0 : last - first + 1;
    };

    send(bytes("H\n") + cut);
    auto pages = p->pages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].picture.width, 200) << "customize value 3 = 5: 76 mm";
    EXPECT_GT(inkRows(pages[0].picture), 4);
    EXPECT_LE(inkRows(pages[0].picture), 9) << "the character in nine rows";

    const Bytes recordRead = {0x1D, 0x28, 0x43, 0x05, 0x00, 0x00, 0x02, 0x80, 0x23, 0x34};
    send(recordRead);
    EXPECT_EQ(answer(), (Bytes{'_', 0x40, 0x00})) << "notification off, 76 mm";
    const Bytes enter = {0x1C, 0x7C, 0x7F, 0x0D, 0x01, 0xFE, 0x80, 0x00, 0x00};
    const Bytes leave = {0x1C, 0x7C, 0x7F, 0x0D, 0x02, 0xFD, 0x01, 0x00, 0x00};
    send(enter + Bytes{0x1D, 0x28, 0x43, 0x06, 0x00, 0x00, 0x01, 0x80, 0x23, 0x34, 0x42} + leave);
    EXPECT_EQ(p->restarts(), 1u);
    clock.advance(2000);
    ASSERT_TRUE(p->present());
    send(recordRead);
    EXPECT_EQ(answer(), (Bytes{'_', 0x42, 0x00}));
    EXPECT_EQ(p->setting("Setting/PowerOnNotify"), std::optional<std::string>("1"));

    const Bytes width = {0x1D, 0x28, 0x45, 3, 0, 1, 'I', 'N', 0x1D, 0x28, 0x45, 4, 0, 5, 3, 4, 0,
                         0x1D, 0x28, 0x45, 4, 0, 2, 'O', 'U', 'T'};
    send(width);
    clock.advance(2000);
    ASSERT_TRUE(p->present());
    (void)answer();
    send(bytes("H\n") + cut);
    pages = p->pages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].picture.width, 180) << "customize value 3 = 4: 69.5 mm";

    send({0x1C, 0x28, 0x65, 0x02, 0x00, 0x33, 0xFF});
    EXPECT_EQ(answer(), (Bytes{0x39, 0x40, 0x40, 0x00})) << "the extended status at once";
    send({0x1D, 0x61, 0x02});
    EXPECT_EQ(answer(), (Bytes{0x10, 0x00, 0x00, 0x00})) << "the automatic status";
    p->setCoverOpen(true);
    // The offline-execution form (0xFF): the cover in the automatic status, the receipt's offline
    // state in the extended status alone.
    EXPECT_EQ(answer(), (Bytes{0x30, 0x00, 0x00, 0x00, 0x39, 0x40, 0x41, 0x00})) << "the receipt offline";
    send(bytes("OFF\n") + cut + Bytes{0x10, 0x04, 0x01});
    EXPECT_EQ(p->pages().size(), 2u) << "nothing prints while the cover is open";
    EXPECT_EQ(answer(), Bytes{}) << "the DLE command waits behind the held text";
    p->setCoverOpen(false);
    EXPECT_EQ(answer(), (Bytes{0x10, 0x00, 0x00, 0x00, 0x39, 0x40, 0x40, 0x00, 0x12}))
        << "online again, then the DLE EOT 1 reply";
    EXPECT_EQ(p->pages().size(), 3u) << "the held text printed";
    p->setCoverOpen(true);
    EXPECT_EQ(answer().size(), 8u);
    send({0x10, 0x04, 0x02});
    EXPECT_EQ(answer(), (Bytes{0x16})) << "DLE commands act offline: the cover open";
    EXPECT_EQ(p->unknownCommands(), 0u);

    auto m = devsim::Printer::create("QV-N613BM_BM", options());
    ASSERT_TRUE(m);
    const auto font = [&] {
        const Bytes ask = {0x1D, 0x49, 0x45};
        m->receive(ask.data(), ask.size());
        std::uint8_t buf[32];
        const size_t got = m->transmit(buf, sizeof buf, 0);
        return std::string(buf, buf + got);
    };
    EXPECT_EQ(font(), std::string("_CHINA GB2312") + '\0');
    const Bytes switch2 = {0x1D, 0x28, 0x45, 3, 0, 1, 'I', 'N', 0x1D, 0x28, 0x45, 10, 0, 3, 2, '2', '2', '2',
                           '2', '2', '0', '2', '2', 0x1D, 0x28, 0x45, 4, 0, 2, 'O', 'U', 'T'};
    m->receive(switch2.data(), switch2.size());
    clock.advance(2000);
    ASSERT_TRUE(m->present());
    EXPECT_EQ(font(), std::string("_CHINA GB18030") + '\0') << "memory switch 2, switch 6 off";
}

namespace {

TEST(DevsimPrinter, LabelPaperEndsAPagePerLabelAndAnswersItsLayout)
{
    const Bytes toCurrentTop = {0x1C, '(', 'L', 2, 0, 'C', '2'}, toPeeler = {0x1C, '(', 'L', 2, 0, 'A', '0'};
    auto label = devsim::Printer::create("QV-V13U", options());
    ASSERT_TRUE(label);
    Bytes in = bytes("Label 1\n") + toCurrentTop + bytes("Label 2") + toPeeler + toCurrentTop;
    label->receive(in.data(), in.size());
    EXPECT_EQ(label->pages().size(), 2u) << "one page a label; a feed over an empty label adds none";
    EXPECT_TRUE(label->takeLabel()) << "the label fed to the peeler waits to be taken";

    const Bytes markPosition = {0x1C, '(', 'L', 2, 0, 0x30, 0x30}, layout = {0x1D, '(', 'E', 2, 0, 0x32, 0x50};
    label->receive(markPosition.data(), markPosition.size());
    label->receive(layout.data(), layout.size());
    std::uint8_t reply[64] = {};
    size_t n = 0;
    while (n < 5 + 24) {
        const size_t got = label->transmit(reply + n, sizeof reply - n, 2000);
        if (got == 0) break;
        n += got;
    }
    const Bytes expected = Bytes{0x37, '8', 0x40, 0x40, 0, 0x37, '9', '8', '0', 0x1F, '6', '5', 0x1F} +
        bytes("500") + Bytes{0x1F} + bytes("30") + Bytes{0x1F, '0', 0x1F, '0', 0x1F, '0', 0x1F, '0', 0x1F, '0', 0};
    EXPECT_EQ(Bytes(reply, reply + n), expected);

    auto receipt = devsim::Printer::create("RC80T", options());
    ASSERT_TRUE(receipt);
    in = bytes("Receipt\n") + toCurrentTop;
    receipt->receive(in.data(), in.size());
    EXPECT_TRUE(receipt->pages().empty()) << "receipt paper takes no label feed";
}

// Customize value 117 written in the setting mode loads its paper at the restart: the pages and the
// paper-layout reply take the width; a width the model does not offer leaves the paper.
TEST(DevsimPrinter, LabelModelsLoadThePaperOfCustomizeValue117)
{
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    struct Row {
        const char* model;
        std::uint8_t mm;
        int dots;
        const char* layoutWidth;
    };
    const Row rows[] = {
        {"QV-V13", 58, 420, "58"},
        {"QV-V13LinerFree", 40, 280, "40"},
        {"QV-V13LinerFree", 58, 420, "58"},
        {"QV-V13", 40, 576, "80"},   // 40 mm is not the QV-V13's
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.model << " " << int(row.mm));
        auto p = devsim::Printer::create(row.model, options());
        ASSERT_TRUE(p);
        const Bytes write = {0x1D, '(', 'E', 3, 0, 1, 'I', 'N', 0x1D, '(', 'E', 4, 0, 5, 117, row.mm, 0,
                             0x1D, '(', 'E', 4, 0, 2, 'O', 'U', 'T'};
        p->receive(write.data(), write.size());
        clock.advance(1500);
        ASSERT_TRUE(p->present());
        const Bytes print = bytes("Label\n") + Bytes{0x1D, 'V', 0x42, 0};
        p->receive(print.data(), print.size());
        ASSERT_EQ(p->pages().size(), 1u);
        EXPECT_EQ(p->pages()[0].picture.width, row.dots);
        const Bytes layout = {0x1D, '(', 'E', 2, 0, 0x32, 0x50};
        p->receive(layout.data(), layout.size());
        std::uint8_t reply[64] = {};
        const size_t n = p->transmit(reply, sizeof reply, 2000);
        ASSERT_GE(n, 4u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(reply) + 2, 2), row.layoutWidth);
    }
}

// GS C sets the counter up, GS c prints it as text and counts on.
TEST(DevsimPrinter, CounterPrintsAndCountsOn)
{
    auto p = devsim::Printer::create("QV-V13", options());
    ASSERT_TRUE(p);
    const Bytes gsc = {0x1D, 'c'};
    const Bytes in = Bytes{0x1D, 'C', '0', 3, 1} + Bytes{0x1D, 'C', '2', 7, 0} + gsc + bytes("\n") +
        Bytes{0x1D, 'C'} + bytes(";1;3;1;2;3;") + gsc + gsc + gsc + bytes("\n") + Bytes{0x1D, 'C', '0', 0, 2} + gsc +
        bytes("|\n") + Bytes{0x1D, 'V', 0x42, 0};
    p->receive(in.data(), in.size());
    EXPECT_EQ(p->unknownCommands(), 0u);
    ASSERT_EQ(p->pages().size(), 1u);
    const devsim::Bitmap page = p->pages()[0].picture;
    auto has = [&](const std::string& text) {
        const devsim::Bitmap line = devsim::renderTextLine(text);
        for (int top = 0; top + line.height <= page.height; ++top) {
            bool same = true;
            for (int y = 0; y < line.height && same; ++y)
                for (int x = 0; x < line.width && same; ++x) same = (page.at(x, top + y) != 0) == (line.at(x, y) != 0);
            if (same) return true;
        }
        return false;
    };
    EXPECT_TRUE(has("007")) << "three digits with zeros";
    EXPECT_TRUE(has("003003001")) << "each value twice, past 3 back to 1";
    EXPECT_TRUE(has("1|")) << "as many digits as the value has";
}

// The printer's next `want` bytes (fewer when it sends nothing more within 2 s).
Bytes transmitted(devsim::Printer& p, size_t want)
{
    std::uint8_t reply[128] = {};
    size_t n = 0;
    while (n < want && n < sizeof reply) {
        const size_t got = p.transmit(reply + n, std::min(want, sizeof reply) - n, 2000);
        if (got == 0) break;
        n += got;
    }
    return Bytes(reply, reply + n);
}

// After a feed to the peeler the label waits to be taken: the automatic status, DLE EOT 8 3 and the
// mark position say so, requests on their own are answered, the print behind it waits, and takeLabel lets it go on. The feed to
// the tear bar and a model without the peeler leave nothing waiting.
TEST(DevsimPrinter, LabelWaitsAtThePeelerUntilTaken)
{
    const Bytes asbOn = {0x1D, 'a', 0xFF}, takenSensor = {0x10, 0x04, 8, 3},
                markPosition = {0x1C, '(', 'L', 2, 0, 0x30, 0x30};
    struct Row {
        const char* model;
        std::uint8_t m;   // FS ( L 2 0 'A' m
        bool waits;
    };
    for (const Row& row : {Row{"QV-V13U", '0', true}, Row{"QV-V13U", '1', false}, Row{"QV-V13", '0', false}}) {
        SCOPED_TRACE(::testing::Message() << row.model << " A" << row.m);
        auto label = devsim::Printer::create(row.model, options());
        ASSERT_TRUE(label);
        label->receive(asbOn.data(), asbOn.size());
        EXPECT_EQ(transmitted(*label, 4), (Bytes{0x10, 0, 0, 0}));
        const Bytes feed = bytes("First label\n") + Bytes{0x1C, '(', 'L', 2, 0, 'A', row.m};
        label->receive(feed.data(), feed.size());
        ASSERT_EQ(label->pages().size(), 1u);
        EXPECT_EQ(label->labelWaiting(), row.waits);
        if (!row.waits) {
            EXPECT_FALSE(label->takeLabel()) << "nothing to take";
            continue;
        }
        EXPECT_EQ(transmitted(*label, 4), (Bytes{0x10, 0, 0, 0x04})) << "the automatic status rises";
        const Bytes next = bytes("Second label\n") + Bytes{0x1C, '(', 'L', 2, 0, 'C', '2'} + takenSensor + markPosition;
        label->receive(next.data(), next.size());
        EXPECT_EQ(label->pages().size(), 1u) << "the next label waits";
        // The requests behind the print wait with it; a taken-sensor request on its own is answered.
        label->receive(takenSensor.data(), takenSensor.size());
        EXPECT_EQ(transmitted(*label, 1), (Bytes{0x16}));
        label->receive(markPosition.data(), markPosition.size());
        EXPECT_EQ(transmitted(*label, 5), (Bytes{0x37, '8', 0x41, 0x40, 0})) << "the mark position says it too";
        ASSERT_TRUE(label->takeLabel());
        EXPECT_EQ(transmitted(*label, 4 + 1 + 5), (Bytes{0x10, 0, 0, 0, 0x12, 0x37, '8', 0x40, 0x40, 0}))
            << "the status falls, then the held requests answer";
        EXPECT_EQ(label->pages().size(), 2u) << "the held label printed";
        EXPECT_FALSE(label->takeLabel());
    }
}

}   // namespace

namespace {

TEST(DevsimPrinter, MobileLayoutIsSetAskedAndTheLabelWaitsAtThePeeler)
{
    const Bytes askSet = {0x1C, '(', 'L', 2, 0, 0x22, 0x40}, askDots = {0x1C, '(', 'L', 2, 0, 0x22, 0x50};
    const Bytes toPeeler = {0x1C, '(', 'L', 2, 0, 'A', '0'}, labelStatus = {0x10, 0x04, 0x08, 0x03};
    const std::string values = "300;20;0;0;0;580;";
    const Bytes setLabels = Bytes{0x1C, '(', 'L', static_cast<std::uint8_t>(values.size() + 2), 0, 0x21, '1'} +
        bytes(values);
    auto p = devsim::Printer::create("QV-F17PEELERB", options());
    ASSERT_TRUE(p);
    struct Row {
        const char* what;
        Bytes in;
        Bytes reply;
    };
    const Bytes us{0x1F};
    const Row rows[] = {
        {"plain paper of the loaded width before any layout", askSet,
         Bytes{0x37, 'K', '4', '0'} + us + bytes("0") + us + bytes("0") + us + bytes("0") + us + bytes("0") + us +
             bytes("0") + us + bytes("0") + us + bytes("580") + Bytes{0}},
        {"the set layout in tenths", setLabels + askSet,
         Bytes{0x37, 'K', '4', '0'} + us + bytes("1") + us + bytes("300") + us + bytes("20") + us + bytes("0") + us +
             bytes("0") + us + bytes("0") + us + bytes("580") + Bytes{0}},
        {"and in dots", askDots,
         Bytes{0x37, 'K', '8', '0'} + us + bytes("1") + us + bytes("239") + us + bytes("15") + us + bytes("0") + us +
             bytes("0") + us + bytes("0") + us + bytes("463") + Bytes{0}},
        {"no label waits yet", labelStatus, Bytes{0x12}},
        {"a label fed to the peeler waits", bytes("Label\n") + toPeeler + labelStatus, Bytes{0x16}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        p->receive(row.in.data(), row.in.size());
        EXPECT_EQ(transmitted(*p, row.reply.size()), row.reply);
    }
    EXPECT_EQ(p->pages().size(), 1u) << "the label is its own page";
    EXPECT_TRUE(p->labelWaiting());
    EXPECT_TRUE(p->takeLabel());
    EXPECT_FALSE(p->takeLabel()) << "taken once";
    p->receive(labelStatus.data(), labelStatus.size());
    EXPECT_EQ(transmitted(*p, 1), Bytes{0x12});
}

}   // namespace

namespace {

// The slip station: a form only while the station waits for one, its sensors in the fourth
// automatic-status byte, print onto the form once ESC c 0 chose the slip, its picture at the
// eject, taken away only once ejected.
TEST(DevsimPrinter, SlipFormInsertedPrintedEjectedAndTakenAway)
{
    auto p = devsim::Printer::create("QV-G9444U", options());
    ASSERT_TRUE(p);
    const auto slipBits = [&] {
        const Bytes ask = {0x10, 0x14, 7, 1};
        p->receive(ask.data(), ask.size());
        std::uint8_t asb[4] = {};
        size_t n = 0;
        while (n < 4) {
            const size_t got = p->transmit(asb + n, sizeof asb - n, 2000);
            if (got == 0) break;
            n += got;
        }
        return n == 4 ? asb[3] & 0x3F : -1;
    };
    EXPECT_FALSE(p->insertSlip()) << "no insertion waits";
    EXPECT_EQ(slipBits(), 0x00);
    const Bytes insertionMode = {0x1D, '(', 'G', 2, 0, 0x50, 0x04}, feedIn = {0x1D, '(', 'G', 2, 0, 0x52, 0x30},
                eject = {0x1D, '(', 'G', 2, 0, 0x55, 0x30}, toSlip = {0x1B, 'c', '0', 0x04},
                toReceipt = {0x1B, 'c', '0', 0x02};
    p->receive(insertionMode.data(), insertionMode.size());
    EXPECT_EQ(slipBits(), 0x01) << "waiting for a form";
    EXPECT_TRUE(p->insertSlip());
    EXPECT_EQ(slipBits(), 0x2F) << "at the sensor, held, moving, present";
    EXPECT_FALSE(p->removeSlip()) << "a held form is not taken";
    p->receive(feedIn.data(), feedIn.size());
    EXPECT_EQ(slipBits(), 0x26) << "fed in: no longer waiting nor moving";
    const Bytes in = toSlip + bytes("Slip line\n") + toReceipt + bytes("Receipt line\n") + eject;
    p->receive(in.data(), in.size());
    EXPECT_EQ(slipBits(), 0x20) << "ejected: only present";
    const devsim::Bitmap form = p->lastSlipForm();
    EXPECT_TRUE(std::any_of(form.dots.begin(), form.dots.end(), [](auto d) { return d != 0; }))
        << "the slip line on the form";
    EXPECT_TRUE(p->removeSlip());
    EXPECT_EQ(slipBits(), 0x00);
    EXPECT_EQ(p->unknownCommands(), 0u);
}

// The inkjet models' set-up commands: taken as the family sends them, another form unknown.
TEST(DevsimPrinter, InkjetSetupCommands)
{
    struct Row {
        int line;
        Bytes command;
        const char* logged;   // nullptr: counted as unknown
    };
    const Row rows[] = {
        {__LINE__, {0x1D, '(', 'P', 8, 0, 0x30, 0x58, 0x02, 0xE8, 0x03, 0x00, 0x00, 0x01}, "-- print layout 1: 600 1000 0"},
        {__LINE__, {0x1D, '(', 'P', 8, 0, 0x30, 0x58, 0x02, 0xE8, 0x03, 0x00, 0x00, 0x04}, nullptr},
        {__LINE__, {0x1D, '(', 'K', 2, 0, 0x30, 0x32}, "-- print quality 50"},
        {__LINE__, {0x1D, '(', 'K', 2, 0, 0x31, 0x32}, nullptr},
        {__LINE__, {0x1D, '(', 'B', 5, 0, 'a', '1', ',', '3', '-'}, "-- automatic-status block taken"},
        {__LINE__, {0x1D, '(', 'B', 5, 0, 'a', '1', ',', '3', '+'}, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        auto p = devsim::Printer::create("QV-G9444U", options());
        ASSERT_TRUE(p);
        p->receive(row.command.data(), row.command.size());
        const std::vector<std::string> log = p->commandLog();
        EXPECT_EQ(p->unknownCommands(), row.logged ? 0u : 1u);
        if (row.logged) {
            EXPECT_NE(std::find(log.begin(), log.end(), std::string(row.logged)), log.end());
        }
    }
}

}   // namespace

namespace {

// The back-head slip station: a form with its value, print on the face, carried to the back
// (moving for its time on the test clock), print there, and its two pictures at the eject; a
// validation form leaves with its one face.
TEST(DevsimPrinter, BackHeadFormPrintedOnBothFacesAndAValidationForm)
{
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    const Scratch scratch("slipfaces");
    const std::string& out = scratch.path;
    auto p = devsim::Printer::create("QV-Y8111II", options(out));
    ASSERT_TRUE(p);
    const auto slipBits = [&] {
        const Bytes ask = {0x10, 0x14, 7, 1};
        p->receive(ask.data(), ask.size());
        std::uint8_t asb[4] = {};
        size_t n = 0;
        while (n < 4) {
            const size_t got = p->transmit(asb + n, sizeof asb - n, 2000);
            if (got == 0) break;
            n += got;
        }
        return n == 4 ? asb[3] & 0x3F : -1;
    };
    const auto reply = [&](size_t n) {
        std::string r(n, '\0');
        size_t got = 0;
        while (got < n) {
            const size_t k = p->transmit(reinterpret_cast<std::uint8_t*>(r.data()) + got, n - got, 2000);
            if (k == 0) break;
            got += k;
        }
        return r.substr(0, got);
    };
    const Bytes insertionMode = {0x1D, '(', 'G', 2, 0, 0x50, 0x04}, feedIn = {0x1D, '(', 'G', 2, 0, 0x52, 0x30},
                eject = {0x1D, '(', 'G', 2, 0, 0x55, 0x30}, toSlip = {0x1B, 'c', '0', 0x04},
                toValidation = {0x1B, 'c', '0', 0x08}, back = {0x1D, '(', 'G', 2, 0, 0x30, 0x44},
                turn = {0x1D, '(', 'G', 2, 0, 0x54, 0x01}, value = {0x1D, 'r', 'P'},
                id33 = {0x1D, 'I', 0x21};
    p->receive(id33.data(), id33.size());
    EXPECT_EQ(reply(6), std::string("=!\x40\x64\x40\x00", 6)) << "the back head in the fourth byte";

    p->receive(insertionMode.data(), insertionMode.size());
    ASSERT_TRUE(p->insertSlip("120"));
    p->receive(feedIn.data(), feedIn.size());
    p->receive(value.data(), value.size());
    EXPECT_EQ(reply(6), std::string("7+120\0", 6));
    const Bytes face = toSlip + bytes("FACE LINE\n") + back + turn;
    p->receive(face.data(), face.size());
    EXPECT_EQ(slipBits() & 0x08, 0x08) << "the turn-over under way";
    clock.advance(400);   // the turn-over's time
    EXPECT_EQ(slipBits() & 0x08, 0x00) << "carried to the back";
    const Bytes endorse = bytes("ENDORSED\n") + eject;
    p->receive(endorse.data(), endorse.size());
    EXPECT_TRUE(std::filesystem::exists(out + "/slip-0001-1.png"));
    EXPECT_TRUE(std::filesystem::exists(out + "/slip-0001-2.png"));
    EXPECT_TRUE(p->removeSlip());
    p->receive(value.data(), value.size());
    EXPECT_EQ(reply(3), std::string("7+\0", 3)) << "no form: no value";

    p->receive(insertionMode.data(), insertionMode.size());
    ASSERT_TRUE(p->insertSlip());
    const Bytes validated = feedIn + toValidation + bytes("VALIDATED 12.34\n") + eject;
    p->receive(validated.data(), validated.size());
    EXPECT_TRUE(std::filesystem::exists(out + "/slip-0002-1.png"));
    EXPECT_FALSE(std::filesystem::exists(out + "/slip-0002-2.png"));
    EXPECT_EQ(p->unknownCommands(), 0u);
}

}   // namespace

namespace {

// The fifth slip generations answer as the family (model 36, the back head, firmware 41) with
// their customize value 3 and the receipt's printable width in the keyed information texts.
TEST(DevsimPrinter, FifthSlipGenerationsAnswerTheirIdentity)
{
    for (const char* model : {"QV-Y8111V", "QV-Y8111IV"}) {
        SCOPED_TRACE(model);
        auto p = devsim::Printer::create(model, options());
        ASSERT_TRUE(p);
        const auto ask = [&](const Bytes& request, size_t n) {
            p->receive(request.data(), request.size());
            std::string r(n, '\0');
            size_t got = 0;
            while (got < n) {
                const size_t k = p->transmit(reinterpret_cast<std::uint8_t*>(r.data()) + got, n - got, 2000);
                if (k == 0) break;
                got += k;
            }
            return r.substr(0, got);
        };
        EXPECT_EQ(ask({0x1D, 'I', 1}, 1), std::string("\x24", 1));
        EXPECT_EQ(static_cast<std::uint8_t>(ask({0x1D, 'I', 2}, 1).at(0)) & 0x40, 0x40) << "the back head";
        EXPECT_EQ(ask({0x1D, 'I', 3}, 1), std::string("\x29", 1)) << "firmware number 41";
        EXPECT_EQ(ask({0x1D, 'I', 0x21}, 6), std::string("=!\x40\x64\x40\x00", 6));
        EXPECT_EQ(ask({0x1D, '(', 'E', 2, 0, 6, 3}, 6), std::string("7'3\x1F" "2\0", 6)) << "customize value 3";
        EXPECT_EQ(ask({0x10, 0x14, 0x12, 0x12, 0x00}, 8), std::string("7U00512\0", 8)) << "the printable width";
        EXPECT_EQ(p->unknownCommands(), 0u);
    }
}

}   // namespace

namespace {

// The stamp unit: ESC o stamps a held form and reports the stamp under way (the second
// automatic-status byte's 0x01) for the model's time on the test clock; without a form nothing.
TEST(DevsimPrinter, TheStampUnitStampsAHeldFormForItsTime)
{
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    char tmpl[] = "/tmp/devsim-stamp-XXXXXX";
    const std::string out = ::mkdtemp(tmpl);
    auto p = devsim::Printer::create("QV-Y3111", options(out));
    ASSERT_TRUE(p);
    const auto received = [&](size_t n) {
        std::string r(n, '\0');
        size_t got = 0;
        while (got < n) {
            const size_t k = p->transmit(reinterpret_cast<std::uint8_t*>(r.data()) + got, n - got, 2000);
            if (k == 0) break;
            got += k;
        }
        return r.substr(0, got);
    };
    const auto stamping = [&] {
        const Bytes ask = {0x10, 0x14, 7, 1};
        p->receive(ask.data(), ask.size());
        const std::string asb = received(4);
        return asb.size() == 4 ? (static_cast<unsigned char>(asb[1]) & 0x01) != 0 : false;
    };
    const Bytes id33 = {0x1D, 'I', 0x21}, toSlip = {0x1B, 'c', '0', 0x04}, stamp = {0x1B, 'o'};
    p->receive(id33.data(), id33.size());
    EXPECT_EQ(received(6), std::string("=!\x40\x20\x40\x00", 6)) << "the slip bit, no back head";
    p->receive(stamp.data(), stamp.size());
    EXPECT_FALSE(stamping()) << "no form held";
    ASSERT_TRUE(p->insertSlip());
    p->receive(toSlip.data(), toSlip.size());
    clock.advance(400);   // taken hold of
    p->receive(stamp.data(), stamp.size());
    EXPECT_TRUE(stamping());
    clock.advance(499);
    EXPECT_TRUE(stamping()) << "under way for 500 ms";
    clock.advance(1);
    EXPECT_FALSE(stamping());
    const auto log = p->commandLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "-- stamp: no form held"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "-- slip stamped on face 1"), log.end());
    std::filesystem::remove_all(out);
}

}   // namespace

namespace {

// The inkjet slip models: their identity answers, the slip's status bits as the form is put in,
// taken in, carried and turned over on the test clock (the new position reported before the form
// at rest), print routed to the two faces by ESC c '1', the faces' pictures, the ink status.

// The next n bytes the printer sends (what it queued, or what its timer sends once due).
Bytes sent(devsim::Printer& p, size_t n)
{
    Bytes out(n, 0);
    size_t got = 0;
    while (got < n) {
        const size_t k = p.transmit(out.data() + got, n - got, 10000);
        if (k == 0) break;
        got += k;
    }
    out.resize(got);
    return out;
}

Bytes gsG(std::uint8_t fn, std::uint8_t m) { return {0x1D, '(', 'G', 2, 0, fn, m}; }

TEST(DevsimPrinter, InkjetSlipIdentityAnswers)
{
    const struct Row {
        int line;
        const char* model;
        Bytes request, reply;   // where the reply comes from: the model files' values
    } rows[] = {
        {__LINE__, "QV-G9222", {0x1D, 'I', 1}, {67}},
        {__LINE__, "QV-G9333", {0x1D, 'I', 1}, {67}},
        {__LINE__, "QV-G9666", {0x1D, 'I', 1}, {71}},
        {__LINE__, "QV-G9888", {0x1D, 'I', 3}, {1}},
        {__LINE__, "QV-G9222", {0x1D, 'I', 0x70}, {'_', 'B', 0}},   // 0x02: both sides
        {__LINE__, "QV-G9666", {0x1D, 'I', 0x70}, {'_', 'J', 0}},   // 0x08 too: OCR-B
        {__LINE__, "QV-G9222", {0x1D, '(', 'E', 2, 0, 4, 1}, bytes("7!00000001") + Bytes{0}},
        {__LINE__, "QV-G9666", {0x1D, '(', 'E', 2, 0, 4, 8}, bytes("7!00000000") + Bytes{0}},
        {__LINE__, "QV-G9888", {0x1D, '(', 'E', 2, 0, 6, 3}, bytes("7'3\x1F" "5") + Bytes{0}},   // 76 mm
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        auto p = devsim::Printer::create(row.model, options());
        ASSERT_TRUE(p);
        p->receive(row.request.data(), row.request.size());
        EXPECT_EQ(sent(*p, row.reply.size()), row.reply);
    }
}

// The automatic status: byte 2 bit 1 waiting, bit 3 feeding, bits 5 and 6 the path flags; byte 3
// bits 0 and 1 the top and bottom sensors (a set bit: no paper there), 0x04 the new position,
// 0x08 moving. The extended status's 0x20 says the back is up; the ink status joins the stations'.
TEST(DevsimPrinter, InkjetSlipFormThroughTheStationAndTheInkStatus)
{
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    const Scratch scratch("inkjet");
    const std::string& out = scratch.path;
    auto p = devsim::Printer::create("QV-G9222", options(out));
    ASSERT_TRUE(p);
    using Ink = devsim::Printer::Ink;
    using Station = devsim::Printer::InkStation;
    const auto asb = [](std::uint8_t b2, std::uint8_t b3) { return Bytes{0x10, 0x00, b2, b3}; };
    const Bytes atRest = asb(0x68, 0x0F) + asb(0x00, 0x04);
    const struct Row {
        int line;
        const char* what;
        Bytes in;
        std::function<void()> act;
        Bytes out;
    } rows[] = {
        {__LINE__, "the automatic status on", {0x1D, 'a', 0xFF}, nullptr, asb(0x60, 0x03)},
        {__LINE__, "the block: ink and extended status", {0x1D, '(', 'B', 5, 0, 'a', '1', ',', '3', '-'}, nullptr,
         Bytes{0x35, 0x40, 0x40, 0x00, 0x39, 0x40, 0x40, 0x00}},
        {__LINE__, "the insertion mode", gsG(0x50, 0x04), nullptr, asb(0x62, 0x03)},
        {__LINE__, "a form at the entrance", {}, [&] { EXPECT_TRUE(p->insertSlip()); }, asb(0x02, 0x03)},
        {__LINE__, "taken in", gsG(0x52, 0x30), nullptr, asb(0x00, 0x00)},
        {__LINE__, "the front is up already; the slip status", gsG(0x30, 0x04) + gsG(0x20, 0x30), nullptr,
         Bytes{0x37, 0x3A, 0x42, 0x00}},
        {__LINE__, "carried: moving, no sensor sees it", gsG(0x54, 0x01), nullptr, asb(0x68, 0x0B)},
        {__LINE__, "the new position, then at rest", {}, [&] { clock.advance(400); }, atRest},
        {__LINE__, "a front line; turned to the back", Bytes{0x1B, 'c', '1', 0x04} + bytes("FRONT LINE\n") + gsG(0x30, 0x44),
         nullptr, asb(0x68, 0x0B) + Bytes{0x39, 0x60, 0x40, 0x00}},
        {__LINE__, "turned over", {}, [&] { clock.advance(400); }, atRest},
        {__LINE__, "a back line; ejected: lying loose", Bytes{0x1B, 'c', '1', 0x40} + bytes("BACK LINE\n") + gsG(0x55, 0x30),
         nullptr, asb(0x00, 0x02) + Bytes{0x39, 0x40, 0x40, 0x00}},
        {__LINE__, "taken away", {}, [&] { EXPECT_TRUE(p->removeSlip()); }, asb(0x60, 0x03)},
        {__LINE__, "slip ink near end", {}, [&] { p->setInk(Station::Slip, Ink::NearEnd); }, Bytes{0x35, 0x60, 0x40, 0x00}},
        {__LINE__, "receipt head cleaning beside it", {}, [&] { p->setInk(Station::Receipt, Ink::Cleaning); },
         Bytes{0x35, 0x61, 0x40, 0x00}},
        {__LINE__, "slip ink back", {}, [&] { p->setInk(Station::Slip, Ink::Ok); }, Bytes{0x35, 0x41, 0x40, 0x00}},
        {__LINE__, "the receipt's near end alone in bit 0", {}, [&] { p->setPaper(devsim::Paper::NearEnd); },
         asb(0x61, 0x03)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.what);
        if (!row.in.empty()) p->receive(row.in.data(), row.in.size());
        if (row.act) row.act();
        EXPECT_EQ(sent(*p, row.out.size()), row.out);
        EXPECT_EQ(p->pending(), 0u) << "nothing more";
    }
    const auto inked = [](const devsim::Bitmap& b) {
        return std::any_of(b.dots.begin(), b.dots.end(), [](auto d) { return d != 0; });
    };
    // The faces in their own widths.
    const auto front = devsim::readPng(out + "/slip-0001-1.png"), back = devsim::readPng(out + "/slip-0001-2.png");
    ASSERT_TRUE(front && back);
    EXPECT_EQ(front->width, 576);
    EXPECT_EQ(back->width, 552);
    EXPECT_TRUE(inked(*front) && inked(*back));
    EXPECT_EQ(p->unknownCommands(), 0u);
}

// Only a model with the inkjet slip bits routes by ESC c '1'; the others take it and print on.
TEST(DevsimPrinter, OtherSlipModelsIgnoreTheInkjetRouting)
{
    auto p = devsim::Printer::create("QV-G9555U", options());
    ASSERT_TRUE(p);
    const Bytes in = Bytes{0x1B, 'c', '1', 0x04} + bytes("Receipt line\n") + Bytes{0x1D, 'V', 0};
    p->receive(in.data(), in.size());
    EXPECT_EQ(p->pages().size(), 1u) << "the line stayed on the receipt";
    EXPECT_EQ(p->unknownCommands(), 0u);
}

// The full-slip models: a form laid in is seen by both paths, taken hold of by the slip's
// selection (both sensors too), fed out by FF (the top sensor and the paths until it is taken
// away), printed on its own picture; the reset setting's record turns the power-on notice on.
TEST(DevsimPrinter, FullSlipFormThroughTheStationAndTheSettingRecord)
{
    const Scratch scratch("fullslip");
    const std::string& out = scratch.path;
    auto p = devsim::Printer::create("QV-Y4111II", options(out));
    ASSERT_TRUE(p);
    const auto asb = [](std::uint8_t b2, std::uint8_t b3) { return Bytes{0x10, 0x00, b2, b3}; };
    const struct Row {
        int line;
        const char* what;
        Bytes in;
        std::function<void()> act;
        Bytes out;
    } rows[] = {
        {__LINE__, "the automatic status on: no form", {0x1D, 'a', 0xFF}, nullptr, asb(0x60, 0x03)},
        {__LINE__, "laid in: the paths see it", {}, [&] { EXPECT_TRUE(p->insertSlip()); }, asb(0x00, 0x03)},
        {__LINE__, "selected: held, both sensors", {0x1B, 'c', '0', 0x04}, nullptr, asb(0x00, 0x00)},
        {__LINE__, "a line, fed out: the top sensor and the paths", bytes("SLIP LINE\n") + Bytes{0x0C}, nullptr,
         asb(0x00, 0x02)},
        {__LINE__, "taken away", {}, [&] { EXPECT_TRUE(p->removeSlip()); }, asb(0x60, 0x03)},
        {__LINE__, "the receipt's near end in its usual bits", {}, [&] { p->setPaper(devsim::Paper::NearEnd); },
         asb(0x63, 0x03)},
        {__LINE__, "the reset setting: '0' before the record", {0x1D, 'I', 0x71}, nullptr, Bytes{'_', '0', 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.what);
        if (!row.in.empty()) p->receive(row.in.data(), row.in.size());
        if (row.act) row.act();
        EXPECT_EQ(sent(*p, row.out.size()), row.out);
    }
    const auto form = devsim::readPng(out + "/slip-0001.png");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->width, 400);
    const Bytes record = Bytes{0x1C, 0x7C, 0x7F, 0x0F, 0x01, 0xFE, 0x80, 0x00, 0x00} +
                         Bytes{0x1D, 0x28, 0x43, 0x06, 0x00, 0x00, 0x01, 0x80, 0x23, 0x34, 0x42};
    p->receive(record.data(), record.size());
    EXPECT_EQ(p->setting("Setting/PowerOnNotify"), std::optional<std::string>("1"));
    EXPECT_EQ(p->unknownCommands(), 0u);
}

// The same station on other bits: "halfslip" puts the paths (0x20), path flag C (0x40), the top
// (0x04) and the bottom sensor (0x08) in the fourth byte; "slipSecondSensors" adds the second top
// sensor (0x04) and path flag C (0x40) to the full-slip bits (the QV-N219).
TEST(DevsimPrinter, HalfSlipBitsAndTheSecondSensors)
{
    const auto asb = [](std::uint8_t b2, std::uint8_t b3) { return Bytes{0x10, 0x00, b2, b3}; };
    const struct Variant {
        const char* name;
        std::function<void(devsim::Model&)> bits;
        Bytes none, laidIn, held, fedOut;
    } variants[] = {
        {"halfslip", [](devsim::Model& m) { m.halfSlipBits = true; },
         asb(0x00, 0x6C), asb(0x00, 0x0C), asb(0x00, 0x00), asb(0x00, 0x08)},
        {"second sensors", [](devsim::Model& m) { m.slipSecondSensors = true; },
         asb(0x60, 0x47), asb(0x00, 0x07), asb(0x00, 0x00), asb(0x00, 0x02)},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        const Scratch scratch(std::string("slipbits-") + (v.name[0] == 'h' ? "half" : "second"));
        auto model = devsim::loadModelFile(POS_BIN_DIR "/devsim-models/QV-N219.json");
        ASSERT_TRUE(model);
        model->slipSecondSensors = false;
        v.bits(*model);
        auto p = devsim::Printer::create(*model, options(scratch.path));
        ASSERT_TRUE(p);
        const Bytes on{0x1D, 'a', 0xFF}, select{0x1B, 'c', '0', 0x04};
        p->receive(on.data(), on.size());
        EXPECT_EQ(sent(*p, 4), v.none);
        EXPECT_TRUE(p->insertSlip());
        EXPECT_EQ(sent(*p, 4), v.laidIn);
        p->receive(select.data(), select.size());
        EXPECT_EQ(sent(*p, 4), v.held);
        const Bytes out = bytes("SLIP LINE\n") + Bytes{0x0C};
        p->receive(out.data(), out.size());
        EXPECT_EQ(sent(*p, 4), v.fedOut);
        EXPECT_EQ(p->unknownCommands(), 0u);
    }
}

}   // namespace

namespace {

// The label models of the V362 line: the printer-ID paper digit by the loaded paper, the power
// notice by memory switch 1's switch 8, and the black-mark layout from power-on.
TEST(DevsimPrinter, LabelModelAnswersItsPaperSwitchAndLayout)
{
    const Bytes paperDigit = {0x1D, 'I', 0x70}, notice = {0x1D, 'I', 0x71},
                layout = {0x1C, '(', 'L', 2, 0, 0x22, 0x40}, us{0x1F};
    struct Row {
        const char* what;
        std::vector<int> papers;
        std::uint8_t switch1;
        Bytes in, reply;
    };
    const Row rows[] = {
        /* 0 */ {"80 mm loaded: '0'", {80, 58}, 0, paperDigit, Bytes{'_', '0', 0}},
        /* 1 */ {"58 mm loaded: '2'", {58, 80}, 0, paperDigit, Bytes{'_', '2', 0}},
        /* 2 */ {"switch 8 of switch 1 off", {80, 58}, 0x7F, notice, Bytes{'_', '0', 0}},
        /* 3 */ {"switch 8 of switch 1 on", {80, 58}, 0x80, notice, Bytes{'_', '1', 0}},
        /* 4 */ {"black marks from power-on", {80, 58}, 0, layout,
                 Bytes{0x37, 'K', '4', '0'} + us + bytes("3") + us + bytes("0") + us + bytes("0") + us + bytes("0") +
                     us + bytes("0") + us + bytes("0") + us + bytes("800") + Bytes{0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto model = devsim::loadModelFile(POS_BIN_DIR "/devsim-models/QV-V362.json");
        ASSERT_TRUE(model);
        model->paperWidthsMm = row.papers;
        model->memorySwitches[1] = row.switch1;
        auto p = devsim::Printer::create(*model, options());
        ASSERT_TRUE(p);
        p->receive(row.in.data(), row.in.size());
        EXPECT_EQ(transmitted(*p, row.reply.size()), row.reply);
    }
    // The feed to the cutter ends the form at the mark.
    auto p = devsim::Printer::create("QV-V362", options());
    ASSERT_TRUE(p);
    const Bytes toCutter = bytes("Label\n") + Bytes{0x1C, '(', 'L', 2, 0, 'B', '1'};
    p->receive(toCutter.data(), toCutter.size());
    EXPECT_EQ(p->pages().size(), 1u);
    EXPECT_FALSE(p->labelWaiting()) << "no peeler";
}

// The peeler model of the line: the cut takes the finished label to the peeler, where it waits
// (bit 0 of the fourth automatic-status byte, DLE EOT 8 3 bit 0x04); the process-id request after
// it is answered, the next print and its request wait until the label is taken.
TEST(DevsimPrinter, PeelerLabelModelHoldsTheNextPrintUntilTaken)
{
    const Bytes asbOn = {0x1D, 'a', 0xFF}, labelStatus = {0x10, 0x04, 8, 3}, cut = {0x1D, 'V', 66, 0};
    const auto processId = [](char id) { return Bytes{0x1D, '(', 'H', 6, 0, 0x30, 0x30, '0', '0', '0', Bytes::value_type(id)}; };
    const auto processReply = [](char id) { return Bytes{0x37, 0x22, '0', '0', '0', Bytes::value_type(id), 0}; };
    auto p = devsim::Printer::create("QV-V362B", options());
    ASSERT_TRUE(p);
    p->receive(asbOn.data(), asbOn.size());
    EXPECT_EQ(transmitted(*p, 4), (Bytes{0x10, 0, 0, 0}));
    const Bytes first = bytes("First label\n") + cut + processId('1');
    p->receive(first.data(), first.size());
    ASSERT_TRUE(p->labelWaiting());
    EXPECT_EQ(p->pages().size(), 1u) << "the label is its own page";
    EXPECT_EQ(transmitted(*p, 4 + 7), (Bytes{0x10, 0, 0, 0x01} + processReply('1')))
        << "the status shows the waiting label; the print before the request is done";
    const Bytes next = bytes("Second label\n") + cut + processId('2');
    p->receive(next.data(), next.size());
    p->receive(labelStatus.data(), labelStatus.size());
    EXPECT_EQ(transmitted(*p, 1), Bytes{0x16}) << "only the request on its own is answered";
    ASSERT_TRUE(p->takeLabel());
    EXPECT_EQ(transmitted(*p, 4 + 7 + 4), (Bytes{0x10, 0, 0, 0} + Bytes{0x10, 0, 0, 0x01} + processReply('2')))
        << "the status falls, the second label prints and waits in its turn";
    EXPECT_EQ(p->pages().size(), 2u);
}

}   // namespace
