// The character customer display behind ESC = 2: its five layouts, the text and window commands
// the line display service sends, two-byte characters, the display-wide settings and the picture;
// in-process on a manual clock.
#include "outside/devsim/LineDisplay.h"
#include "outside/devsim/Printer.h"

#include "platform/base/Clock.h"
#include "platform/base/Path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Rows = std::vector<std::string>;

// Takes the left side by value and appends to that copy, so the shared constants such as kDisplay
// stay as they are when a chain starts with them.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }
// n must not be negative: the cast would turn it into a huge length. So padded needs a text no
// longer than its columns. It counts bytes, which fits two-byte characters, as they take two
// cells.
std::string blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }
std::string padded(const std::string& s, int columns) { return s + blanks(columns - static_cast<int>(s.size())); }

// The first routes the following bytes to the display, the second gives the stream back to the
// printer. The choice outlasts a block, so most sends below end with kPrinter.
const Bytes kDisplay{0x1B, 0x3D, 0x02}, kPrinter{0x1B, 0x3D, 0x01};
// The bytes 04 00 are the length, low byte first, of the four parameter bytes after them.
Bytes layout(char l) { return {0x1F, 0x28, 0x44, 0x04, 0x00, 0x03, static_cast<std::uint8_t>(l), 0x01, 0x02}; }
// Row and column count from 0 here, as displayCursor reports them, but the command counts from 1
// and wants the column first: cursor(1, 5) sends 1F 24 06 02.
Bytes cursor(int row, int column)
{
    return {0x1F, 0x24, static_cast<std::uint8_t>(column + 1), static_cast<std::uint8_t>(row + 1)};
}
// Window 1 from column x1, row y1 to x2, y2, counted from 1.
Bytes window(int x1, int y1, int x2, int y2)
{
    return {0x1B, 0x57, 0x01, 0x01, static_cast<std::uint8_t>(x1), static_cast<std::uint8_t>(y1),
            static_cast<std::uint8_t>(x2), static_cast<std::uint8_t>(y2)};
}
// Same window number with 00 for 01, and no coordinates follow.
const Bytes kNoWindow{0x1B, 0x57, 0x01, 0x00};
const Bytes kScrollMode{0x1F, 0x02}, kOverwriteMode{0x1F, 0x01};
const Bytes kJapanese{0x1F, 0x28, 0x47, 0x02, 0x00, 0x61, 0x01};
const Bytes kReverseOn{0x1F, 0x28, 0x47, 0x02, 0x00, 0x22, 0x31}, kReverseOff{0x1F, 0x28, 0x47, 0x02, 0x00, 0x22, 0x30};

// Each test gets its own printer and output folder, so layouts, glyphs and the picture file cannot
// leak from one test into the next.
class LineDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A writable array, because mkdtemp replaces the X characters in place.
        char tmpl[] = "/tmp/devsim-ld-XXXXXX";
        folder = ::mkdtemp(tmpl);
        devsim::Options o;
        o.modelsFolder = POS_BIN_DIR "/devsim-models";
        o.outFolder = folder;
        printer = devsim::Printer::create("RC80T", o);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use printer
        // without checking it.
        ASSERT_TRUE(printer);
    }
    void TearDown() override
    {
        // The printer goes first, since its output folder is what the next line removes.
        printer.reset();
        plat::removeTree(folder);
    }
    // One call is one block; the tests use this to cut commands and characters in the middle.
    void send(const Bytes& b) { printer->receive(b.data(), b.size()); }
    // The whole log line has to match, not a part of it, and a line from any earlier send of the
    // same test counts too.
    bool logged(const std::string& line)
    {
        const auto log = printer->commandLog();
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    std::string folder;
    plat::ManualClock clock;
    // Declared after the clock it is given and installed before SetUp creates the printer, so the
    // printer runs on manual time from the start.
    plat::ScopedClock scope{clock};
    std::unique_ptr<devsim::Printer> printer;
};

TEST_F(LineDisplay, LayoutsSpreadTheirRowsOverTheSurface)
{
    struct Row {
        char layout;
        size_t rows;
        int columns;
    };
    // The printer starts in layout e, and e comes last here, so the final pass also shows the way
    // back from another layout.
    const Row rows[] = {
        /* 0 */ {'a', 4, 32},
        /* 1 */ {'b', 8, 42},
        /* 2 */ {'c', 3, 32},
        /* 3 */ {'d', 2, 32},
        /* 4 */ {'e', 2, 20},
    };
    EXPECT_EQ(devsim::line::displayLayout(*printer), 'e');
    for (size_t i = 0; i < std::size(rows); ++i) {
        // Writing at the start of the last row shows that the row exists; the padded comparison
        // below then checks the width.
        send(kDisplay + layout(rows[i].layout) + cursor(static_cast<int>(rows[i].rows) - 1, 0) + text("X") + kPrinter);
        const Rows shown = devsim::line::displayRows(*printer);
        ASSERT_EQ(shown.size(), rows[i].rows) << "row " << i;
        EXPECT_EQ(shown.back(), padded("X", rows[i].columns)) << "row " << i;
        EXPECT_TRUE(logged(std::string("DISPLAY layout ") + rows[i].layout)) << "row " << i;
        // The one character's dots lie in the last row's band of the surface.
        const devsim::line::Picture pic = devsim::line::displayPicture(*printer);
        ASSERT_EQ(pic.width, 256 * 4);
        ASSERT_EQ(pic.height, 64 * 4);
        // Start values for a blank picture: lowest stays -1 and highest stays at the height, so
        // lowest >= highest fails if nothing was lit. y grows downwards.
        int lowest = -1, highest = pic.height;
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x)
                if (pic.at(x, y) == 0) {
                    lowest = std::max(lowest, y);
                    highest = std::min(highest, y);
                }
        // Rounded down, so the bound is never too strict: layout c has 256 / 3 = 85 pixels a row,
        // and its last row must start at 170 or below.
        const int band = pic.height / static_cast<int>(rows[i].rows);
        EXPECT_GE(highest, band * (static_cast<int>(rows[i].rows) - 1)) << "row " << i;
        EXPECT_GE(lowest, highest) << "row " << i;
    }
    EXPECT_EQ(printer->unknownCommands(), 0u);
}

TEST_F(LineDisplay, TextAndWindowCommands)
{
    // The expected cursor counts from 0 on the whole display, even when the text went into a
    // window.
    struct Row {
        const char* what;
        Bytes bytes;
        Rows rows;
        int cursorRow, cursorColumn;
    };
    // Twenty letters, exactly one row of layout e, so a single further character shows the wrap.
    const std::string full = "ABCDEFGHIJKLMNOPQRST";
    // Row 5: a line feed keeps the column, so X lands in column 3 of the top row. Row 6: the
    // window is 4 columns by 2 rows; abcd and efgh fill it, ij pushes abcd out, and the cursor
    // ends at 2 + 2 = 4, all without scroll mode being sent. Row 9: the literal is split before B
    // because B would otherwise be read as part of the hex escape. Row 10: one cell is left, so
    // the character moves down whole and that cell stays blank.
    const Row rows[] = {
        /*  0 */ {"text wraps onto the next row", text(full + "UV"), {full, padded("UV", 20)}, 1, 2},
        /*  1 */ {"past the end, overwrite goes back to the top", text(full + full + "xy"),
                  {padded("xy", 20).replace(2, 18, full.substr(2)), full}, 0, 2},
        /*  2 */ {"position, CR and LF", cursor(1, 5) + text("ab") + Bytes{0x0D, 0x0A} + text("c"),
                  {padded("c", 20), blanks(5) + padded("ab", 15)}, 0, 1},
        /*  3 */ {"a blank cell and a clear", text("AB") + Bytes{0x7F} + text("C") + Bytes{0x0C} + text("D"),
                  {padded("D", 20), blanks(20)}, 0, 1},
        /*  4 */ {"scroll mode: a line feed at the last row scrolls",
                  text("one") + cursor(1, 0) + text("two") + kScrollMode + Bytes{0x0D, 0x0A} + kOverwriteMode +
                      text("three"),
                  {padded("two", 20), padded("three", 20)}, 1, 5},
        /*  5 */ {"overwrite mode: a line feed at the last row goes to the top",
                  cursor(1, 0) + text("two") + Bytes{0x0A} + text("X"), {blanks(3) + padded("X", 17), padded("two", 20)},
                  0, 4},
        /*  6 */ {"a window wraps and scrolls inside itself",
                  window(3, 1, 6, 2) + text("abcdefghij") + kNoWindow,
                  {blanks(2) + "efgh" + blanks(14), blanks(2) + "ij" + blanks(16)}, 1, 4},
        /*  7 */ {"a clear inside a window clears only the window",
                  text(full + full) + window(3, 1, 6, 2) + Bytes{0x0C} + kNoWindow,
                  {"AB    GHIJKLMNOPQRST", "AB    GHIJKLMNOPQRST"}, 0, 2},
        /*  8 */ {"the service's block of a 2 x 20 window",
                  Bytes{0x1F, 0x28, 0x44, 0x03, 0x00, 0x04, 0x00, 0x31} + window(1, 1, 20, 2) + cursor(1, 0) +
                      text("TOTAL 12.34") + kNoWindow,
                  {blanks(20), padded("TOTAL 12.34", 20)}, 1, 11},
        /*  9 */ {"a two-byte character takes two cells",
                  kJapanese + text("A") + Bytes{0x82, 0xA0} + text("B"), {"A\x82\xA0" "B" + blanks(16), blanks(20)}, 0, 4},
        /* 10 */ {"a two-byte character that does not fit wraps first",
                  kJapanese + cursor(0, 19) + Bytes{0x88, 0x9F}, {blanks(20), "\x88\x9F" + blanks(18)}, 1, 2},
        /* 11 */ {"without two-byte mode the bytes are single characters", cursor(0, 0) + Bytes{0x82, 0xA0},
                  {"\x82\xA0" + blanks(18), blanks(20)}, 0, 2},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // ESC @ first makes the rows independent: it has to undo the text, modes and windows of
        // the row before. Row 11 relies on it, since row 10 switched two-byte mode on.
        send(kDisplay + Bytes{0x1B, 0x40} + rows[i].bytes + kPrinter);
        EXPECT_EQ(devsim::line::displayRows(*printer), rows[i].rows) << "row " << i << " " << rows[i].what;
        const auto at = devsim::line::displayCursor(*printer);
        EXPECT_EQ(at[0], rows[i].cursorRow) << "row " << i << " " << rows[i].what;
        EXPECT_EQ(at[1], rows[i].cursorColumn) << "row " << i << " " << rows[i].what;
    }
    // A two-byte character and a command split over two blocks are taken whole.
    send(kDisplay + Bytes{0x1B, 0x40} + kJapanese + Bytes{0x82});
    // The block before ended with the lead byte 82. This one brings its second byte and the lone
    // first byte of a cursor command, which the next block completes with column 1, row 2. ESC = 2
    // is not sent again, so the selection has to last across blocks as well.
    send(Bytes{0xA0, 0x1F});
    send(Bytes{0x24, 0x01, 0x02} + text("Z") + kPrinter);
    // The parentheses keep the commas inside the braces from splitting the macro's arguments; the
    // set and array comparisons below need them too.
    EXPECT_EQ(devsim::line::displayRows(*printer), (Rows{"\x82\xA0" + blanks(18), padded("Z", 20)}));
    EXPECT_EQ(printer->unknownCommands(), 0u);
    // The log shows both rows at full width, so trailing blanks are part of the line.
    EXPECT_TRUE(logged("DISPLAY \"" + full + "\" \"UV" + blanks(18) + "\""));
}

TEST_F(LineDisplay, DisplayWideSettings)
{
    // The service's initialisation, then its claim and first enabling.
    send(kDisplay + Bytes{0x1B, 0x40, 0x1F, 0x28, 0x44, 0x03, 0x00, 0x04, 0x00, 0x01} + layout('a') +
         Bytes{0x1F, 0x43, 0x30, 0x1B, 0x25, 0x01, 0x1F, 0x45, 0xFF} + kPrinter);
    // The block above ends with 1F 45 FF and leaves the display off, yet the layout sent in the
    // same block has been taken.
    EXPECT_FALSE(devsim::line::displayOn(*printer));
    EXPECT_EQ(devsim::line::displayLayout(*printer), 'a');
    // Text sent while the display is off must not show: every pixel stays white, where a lit dot
    // would be 0.
    send(kDisplay + text("LIT") + kPrinter);
    const devsim::line::Picture off = devsim::line::displayPicture(*printer);
    EXPECT_TRUE(std::all_of(off.rgb.begin(), off.rgb.end(), [](std::uint32_t p) { return p == 0xFFFFFF; }));

    // The last byte of each command is the value read back below: brightness 2 and blink interval
    // 10 hex. The display is on again after this block.
    send(kDisplay + Bytes{0x1F, 0x58, 0x02, 0x1F, 0x45, 0x10} + kPrinter);
    EXPECT_TRUE(devsim::line::displayOn(*printer));
    EXPECT_EQ(devsim::line::displayBrightness(*printer), 2);
    EXPECT_EQ(devsim::line::displayBlinkInterval(*printer), 0x10);
    // The same two commands in the opposite order, with 0 as an interval of its own.
    send(kDisplay + Bytes{0x1F, 0x45, 0x00, 0x1F, 0x58, 0x04} + kPrinter);
    EXPECT_EQ(devsim::line::displayBlinkInterval(*printer), 0);
    EXPECT_EQ(devsim::line::displayBrightness(*printer), 4);

    // The third byte adds (01) or removes (00), the fourth names the descriptor.
    send(kDisplay + Bytes{0x1F, 0x23, 0x01, 0x01, 0x1F, 0x23, 0x01, 0x03} + kPrinter);
    EXPECT_EQ(devsim::line::displayDescriptors(*printer), (std::set<int>{1, 3}));
    send(kDisplay + Bytes{0x1F, 0x23, 0x00, 0x03} + kPrinter);
    EXPECT_EQ(devsim::line::displayDescriptors(*printer), (std::set<int>{1}));
    // Number 0 removes whatever is left. Read as a descriptor of its own, it would leave 1 in the
    // set and fail the check.
    send(kDisplay + Bytes{0x1F, 0x23, 0x00, 0x00} + kPrinter);
    EXPECT_TRUE(devsim::line::displayDescriptors(*printer).empty());
    EXPECT_EQ(printer->unknownCommands(), 0u);
}

TEST_F(LineDisplay, ThePictureAfterEachChangingBlock)
{
    const std::string png = plat::joinPath(folder, "display.png");
    // Moving the cursor changes no dot, so no file may appear.
    send(kDisplay + cursor(0, 0) + kPrinter);
    EXPECT_FALSE(plat::fileExists(png));   // nothing changed yet

    send(kDisplay + text("HELLO DISPLAY") + cursor(1, 0) + text("TOTAL 12.34") + kPrinter);
    const auto model = devsim::loadModelFile(POS_BIN_DIR "/devsim-models/RC80T.json");
    ASSERT_TRUE(model);
    // The expected picture is drawn straight from the model file and the rows, without a command
    // stream, so the comparison covers what the stream made of the text.
    const devsim::line::Picture drawn = devsim::line::drawRows(*model, 'e', {"HELLO DISPLAY", "TOTAL 12.34"});
    const devsim::line::Picture shown = devsim::line::displayPicture(*printer);
    EXPECT_EQ(shown.rgb, drawn.rgb);
    // Two blank pictures would be equal too, so some dots must be lit.
    EXPECT_NE(std::count(drawn.rgb.begin(), drawn.rgb.end(), 0u), 0);
    const auto file = devsim::readPng(png);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->width, drawn.width);
    ASSERT_EQ(file->height, drawn.height);
    // The polarity flips between the two: a lit dot is 0 in the picture but nonzero in the PNG as
    // read back. ASSERT stops at the first wrong pixel instead of reporting thousands.
    for (int y = 0; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x)
            ASSERT_EQ(file->at(x, y) != 0, drawn.at(x, y) == 0) << x << "," << y;

    // A reversed blank cell is all lit; a two-byte character is a box over two cells, open inside.
    send(kDisplay + Bytes{0x1B, 0x40} + kReverseOn + text(" ") + kReverseOff + kJapanese + Bytes{0x82, 0xA0} +
         kPrinter);
    const devsim::line::Picture pic = devsim::line::displayPicture(*printer);
    const int k = devsim::line::kPixelsPerDot;
    // Where the first cell starts, in dots. Twenty columns of 8 dots are 160, centred in 256, so
    // left is 48. Each of the two rows has 32 dots for a 16-dot cell, so top is 8.
    const int left = (256 - 20 * 8) / 2, top = (32 - 16) / 2;
    // Looks at one pixel per dot, the top left one of its k by k square.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(pic.at((left + x) * k, (top + y) * k), 0u) << x << "," << y;
    // The box starts in the second cell, after the reversed blank, and is 16 dots wide. Its border
    // runs one dot inside the cells, and dot (8, 8) is in the open middle.
    const int box = left + 8;
    for (int x = 1; x < 15; ++x) EXPECT_EQ(pic.at((box + x) * k, (top + 1) * k), 0u) << x;
    EXPECT_EQ(pic.at((box + 1) * k, (top + 8) * k), 0u);
    EXPECT_EQ(pic.at((box + 8) * k, (top + 8) * k), 0xFFFFFFu);
}

// Graphic mode: the device window in dots, characters at dot positions in both fonts and
// magnified, the move of a rectangle, downloaded bitmaps and user glyphs.
TEST_F(LineDisplay, GraphicModeDrawsDotsInsideTheDeviceWindow)
{
    // Two bytes, low byte first: 128 becomes 80 00.
    auto le = [](int v) { return Bytes{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)}; };
    // Repeated at the start of the blocks that draw, ahead of any position or text.
    const Bytes prefix{0x1F, 0x28, 0x44, 0x03, 0x00, 0x04, 0x01, 0x31};
    // Length 0D is 13: five parameter bytes and four two-byte numbers for x 16, y 8, width 128 and
    // height 32. ESC % 1 at the end is a separate command.
    const Bytes define = Bytes{0x1F, 0x28, 0x44, 0x0D, 0x00, 0x01, 0x01, 0x41, 0x01, 0x02} + le(16) + le(8) +
                         le(128) + le(32) + Bytes{0x1B, 0x25, 0x01};
    // Two commands, one for each axis. Positions count from the window's corner, so at(0, 0) is
    // dot (16, 8) of the glass.
    auto at = [&](int x, int y) {
        return Bytes{0x1F, 0x28, 0x44, 0x04, 0x00, 0x06, 0x30} + le(x) + Bytes{0x1F, 0x28, 0x44, 0x04, 0x00, 0x06, 0x31} +
               le(y);
    };
    const Bytes font11{0x1F, 0x28, 0x47, 0x02, 0x00, 0x40, 0x31};
    // Lit dots of the glass in a rectangle.
    auto litIn = [&](int x0, int y0, int w, int h) {
        // Coordinates here are those of the whole glass, which is why the calls below add 16 and 8
        // to window positions. The picture is fetched anew on each call, so the count reflects the
        // latest send.
        const devsim::line::Picture pic = devsim::line::displayPicture(*printer);
        const int k = devsim::line::kPixelsPerDot;
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) n += pic.at(x * k, y * k) == 0u;
        return n;
    };

    send(kDisplay + define + prefix + Bytes{0x0C} + at(0, 0) + text("A") + kPrinter);
    EXPECT_TRUE(devsim::line::displayGraphic(*printer));
    // Left, top, right and bottom, with the last dot included: 16 + 128 - 1 = 143 and 8 + 32 - 1 =
    // 39.
    EXPECT_EQ(devsim::line::displayGraphicWindow(*printer), (std::array<int, 4>{16, 8, 143, 39}));
    EXPECT_TRUE(logged("DISPLAY graphic window 16,8 128x32 mode 1"));
    EXPECT_TRUE(logged("DISPLAY graphic \"A\""));
    EXPECT_GT(litIn(16, 8, 8, 16), 0);     // the A in the window's first cell
    EXPECT_EQ(litIn(0, 0, 16, 64), 0);      // nothing left of the window

    // Size 2 x 2 doubles the cell; font 11 is 6 x 8; a position past the window draws nothing.
    send(kDisplay + prefix + at(32, 0) + Bytes{0x1F, 0x28, 0x47, 0x03, 0x00, 0x20, 0x02, 0x02} + text("I") +
         Bytes{0x1F, 0x28, 0x47, 0x03, 0x00, 0x20, 0x01, 0x01} + font11 + at(80, 0) + text("M") + at(200, 0) +
         text("W") + kPrinter);
    EXPECT_GT(litIn(16 + 32, 8 + 16, 16, 16), 0);   // the lower half of the doubled I
    EXPECT_GT(litIn(16 + 80, 8, 6, 8), 0);
    // The 8 rows below the M stay dark, which shows the small font's height.
    EXPECT_EQ(litIn(16 + 80, 8 + 8, 6, 8), 0);
    // Position 200 is dot 216 of a 256-dot glass, so the W would be visible here if the window did
    // not cut it off.
    EXPECT_EQ(litIn(144, 0, 112, 64), 0);

    // The move of the whole window one line up (a walking marquee's step), then the form feed.
    const int before = litIn(16, 8, 8, 16);
    // Moves the window's lower half, 128 x 16 from (0, 16), to (0, 0). The half it came from has
    // to end up dark, and the A in the first cell is overwritten by the dark area below it.
    send(kDisplay + prefix + Bytes{0x1F, 0x28, 0x48, 0x0D, 0x00, 0x21} + le(0) + le(16) + le(128) + le(16) + le(0) +
         le(0) + kPrinter);
    EXPECT_EQ(litIn(16 + 32, 8 + 16, 16, 16), 0);
    EXPECT_NE(litIn(16, 8, 8, 16), before);
    send(kDisplay + prefix + Bytes{0x0C} + kPrinter);
    EXPECT_EQ(litIn(16, 8, 128, 32), 0);

    // Two bitmaps downloaded: 8 x 8 all lit and 2 x 16 with the top dot only; the second shown.
    const Bytes records = le(8) + le(8) + Bytes(8, 0xFF) + le(2) + le(16) + Bytes{0x80, 0x00, 0x80, 0x00};
    // The length also counts the two bytes before the records, so 20 bytes of records send 22. The
    // log line below names the records alone: two 4-byte sizes, 8 bytes of dots and 4 more.
    send(kDisplay + Bytes{0x1F, 0x28, 0x46} + le(static_cast<int>(records.size()) + 2) + Bytes{0x02, 0x02} + records +
         kPrinter);
    EXPECT_TRUE(logged("DISPLAY bitmaps 2 (20 bytes)"));
    // Four zeros at the end ask for the whole bitmap, hence 8 x 8 = 64 lit dots.
    send(kDisplay + prefix + at(4, 2) + Bytes{0x1F, 0x28, 0x46, 0x0C, 0x00, 0x03, 0x01, 0x01, 0x01} + le(0) + le(0) +
         le(0) + le(0) + kPrinter);
    EXPECT_EQ(litIn(16 + 4, 8 + 2, 8, 8), 64);
    EXPECT_TRUE(logged("DISPLAY bitmap 1 at 4,2"));
    // A part of it: 3 x 2 from (1, 1).
    send(kDisplay + prefix + at(40, 0) + Bytes{0x1F, 0x28, 0x46, 0x0C, 0x00, 0x03, 0x01, 0x01, 0x01} + le(1) + le(1) +
         le(3) + le(2) + kPrinter);
    // Counted over the full 8 x 8 area, so 6 also shows that nothing outside the 3 x 2 part was
    // drawn.
    EXPECT_EQ(litIn(16 + 40, 8, 8, 8), 6);
    // A bitmap that is not there is not taken; a download above 4096 bytes neither.
    send(kDisplay + Bytes{0x1F, 0x28, 0x46, 0x0C, 0x00, 0x03, 0x09, 0x01, 0x01} + Bytes(8, 0) + kPrinter);
    EXPECT_TRUE(logged("-- display: US ( F bitmap not downloaded not taken"));
    // With the 4 size bytes this makes 4097, just one above the limit.
    const Bytes big = le(8) + le(8) + Bytes(4093, 0);
    send(kDisplay + Bytes{0x1F, 0x28, 0x46} + le(static_cast<int>(big.size()) + 2) + Bytes{0x02, 0x01} + big +
         kPrinter);
    EXPECT_TRUE(logged("-- display: US ( F download not taken"));

    // ESC @ leaves graphic mode.
    send(kDisplay + Bytes{0x1B, 0x40} + kPrinter);
    EXPECT_FALSE(devsim::line::displayGraphic(*printer));
}

// Each character is drawn by the font at its cell's size: its strokes are one dot wide, as the
// font's own are at that size (picking 8 of Font A's 12 columns drew the stem of '1' and the right
// side of 'H' two dots wide).
TEST_F(LineDisplay, StrokesAreOneDotWide)
{
    struct Row {
        const char* text;
        int strokes;   // lit dots in most of the character's rows: its upright strokes
    };
    const Row rows[] = {
        /* 0 */ {"1", 1},
        /* 1 */ {"I", 1},
        /* 2 */ {"l", 1},
        /* 3 */ {"H", 2},
        /* 4 */ {"4", 2},
    };
    const int k = devsim::line::kPixelsPerDot;
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(std::string("row ") + std::to_string(i) + ": " + rows[i].text);
        // Drawn straight from the model, so no cursor, mode or earlier text can affect the
        // strokes.
        const devsim::line::Picture pic = devsim::line::drawRows(printer->model(), 'e', {rows[i].text});
        // The commonest count stands for the upright strokes: the crossbar of H lights more dots,
        // but in too few rows to win.
        std::map<int, int> rowsWith;   // lit dots in a row -> rows with that many
        for (int y = 0; y < pic.height; y += k) {
            int lit = 0;
            for (int x = 0; x < pic.width; x += k) lit += pic.at(x, y) == 0;
            // Blank rows are left out: a 16-dot character leaves at least 48 of the 64 rows dark,
            // so 0 would win every time.
            if (lit) ++rowsWith[lit];
        }
        ASSERT_FALSE(rowsWith.empty());
        const auto most = std::max_element(rowsWith.begin(), rowsWith.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        EXPECT_EQ(most->first, rows[i].strokes);
    }
}

TEST_F(LineDisplay, UserGlyphsAreDrawnWhileTheyAreSelected)
{
    // Code 41 as an 8 x 16 glyph lit only in its first column, 42 blank.
    Bytes glyphs{0x1B, 0x26, 0x02, 0x41, 0x42};
    // Each glyph starts with its width in columns, then two bytes per column: 8 columns are 16
    // bytes, here FF FF for the first column and 14 zeros for the rest.
    glyphs.push_back(8);
    glyphs.insert(glyphs.end(), {0xFF, 0xFF});
    glyphs.insert(glyphs.end(), 14, 0x00);
    glyphs.push_back(8);
    glyphs.insert(glyphs.end(), 16, 0x00);
    send(kDisplay + glyphs + kPrinter);
    const auto log = printer->commandLog();
    // Exactly one log line may report the download. Only its start is compared, since the dump
    // goes on with the remaining glyph bytes.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) {
                                return l.rfind("DISPLAY user glyphs 41-42 (2 bytes a column): 1B 26 02 41 42 08 FF FF 00",
                                               0) == 0;
                            }),
              1);
    // The glyphs came in an earlier block, so they must outlive the switch back to the printer;
    // ESC % 1 only selects them.
    send(kDisplay + Bytes{0x1B, 0x25, 0x01} + cursor(0, 0) + text("AB") + kPrinter);
    const devsim::line::Picture pic = devsim::line::displayPicture(*printer);
    const int k = devsim::line::kPixelsPerDot;
    const int left = (256 - 20 * 8) / 2, top = (32 - 16) / 2;
    for (int y = 0; y < 16; ++y) {
        EXPECT_EQ(pic.at(left * k, (top + y) * k), 0u) << y;   // the first column lit
        // Covers the other 7 columns of A and all 8 of B. A dark B shows that the blank glyph
        // replaces the font's letter too.
        for (int x = 1; x < 16; ++x) ASSERT_EQ(pic.at((left + x) * k, (top + y) * k), 0xFFFFFFu) << x << "," << y;
    }
    // Without ESC % 1 the font's A again.
    send(kDisplay + Bytes{0x1B, 0x25, 0x00} + cursor(0, 0) + text("AB") + kPrinter);
    // Text and position are the same as before, so the pictures can differ only through the glyph
    // selection.
    EXPECT_NE(devsim::line::displayPicture(*printer).rgb, pic.rgb);
}

}   // namespace
