// The graphic customer display behind ESC = 2: layouts, windows of both modes, the cursor, UTF-8
// text with wide characters, the log and the picture; in-process on a manual clock.
#include "outside/devsim/GraphicDisplay.h"
#include "outside/devsim/Printer.h"

#include "platform/base/Clock.h"
#include "platform/base/Path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

const Bytes kDisplay{0x1B, 0x3D, 0x02}, kPrinter{0x1B, 0x3D, 0x01};
const Bytes kCodePage{0x1F, 0x28, 0x4E, 0x02, 0x00, 0x30, 0x01, 0x1B, 0x74, 0x00, 0x1B, 0x52, 0x00};
const Bytes kWhite{0x1F, 0x28, 0x47, 0x05, 0x00, 0x23, 0x00, 0xFF, 0xFF, 0xFF};
Bytes layout(int n) { return {0x1F, 0x28, 0x4B, 0x02, 0x00, 0x01, static_cast<std::uint8_t>(n)}; }
Bytes cursor(int row, int column)
{
    return {0x1F, 0x24, static_cast<std::uint8_t>(column + 1), static_cast<std::uint8_t>(row + 1)};
}

class GraphicDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/devsim-gd-XXXXXX";
        folder = ::mkdtemp(tmpl);
        devsim::Options o;
        o.modelsFolder = POS_BIN_DIR "/devsim-models";
        o.outFolder = folder;
        o.graphicDisplay = true;
        printer = devsim::Printer::create("RC80T", o);
        ASSERT_TRUE(printer);
    }
    void TearDown() override
    {
        printer.reset();
        plat::removeTree(folder);
    }
    std::string send(const Bytes& b)
    {
        printer->receive(b.data(), b.size());
        Bytes reply(256);
        reply.resize(printer->transmit(reply.data(), reply.size(), 0));
        return std::string(reply.begin(), reply.end());
    }
    bool logged(const std::string& line)
    {
        const auto log = printer->commandLog();
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    std::string folder;
    plat::ManualClock clock;
    plat::ScopedClock scope{clock};
    std::unique_ptr<devsim::Printer> printer;
};

TEST_F(GraphicDisplay, FixedModeBlockInItsWindow)
{
    // Layout 3 (2 x 20), window 0's block for "AB" at 0,0 as the service frames it.
    send(kDisplay + layout(3) + kPrinter);
    send(kDisplay + Bytes{0x1B, 0x57, 0x01, 0x01, 0x01, 0x01, 0x14, 0x02} + kCodePage + kWhite +
         cursor(0, 0) + text("AB") + Bytes{0x1B, 0x57, 0x01, 0x00} + kPrinter);
    const auto screen = devsim::graphicDisplayScreen(*printer);
    EXPECT_EQ(screen.layout, 3);
    EXPECT_EQ(screen.rows, 2);
    EXPECT_EQ(screen.columns, 20);
    EXPECT_EQ(screen.text[0], "AB");
    EXPECT_TRUE(logged("DISPLAY layout 3 (2 x 20)"));
    EXPECT_TRUE(logged("DISPLAY 0 \"AB\""));
    EXPECT_TRUE(plat::fileExists(plat::joinPath(folder, "display.png")));

    // A window of the lower row's right half: positions are the screen's, text stays inside.
    send(kDisplay + Bytes{0x1B, 0x57, 0x01, 0x01, 0x0B, 0x02, 0x14, 0x02} + cursor(1, 10) +
         text("0123456789XY") + Bytes{0x1B, 0x57, 0x01, 0x00} + kPrinter);
    const auto after = devsim::graphicDisplayScreen(*printer);
    EXPECT_EQ(after.text[1], std::string(10, ' ') + "XY23456789");   // the window's one row wraps onto itself
}

TEST_F(GraphicDisplay, StandardModeWindowsAndTheProcessId)
{
    // Layout 20 (10 x 33); window 2 at column 5, row 1, 8 x 2; its text and a process-id request.
    const Bytes define{0x1F, 0x28, 0x44, 0x0D, 0x00, 0x01, 0x02, 0x66, 0x01,
                       0x02, 0x06, 0x00, 0x02, 0x00, 0x08, 0x00, 0x02, 0x00};
    const Bytes select{0x1F, 0x28, 0x44, 0x03, 0x00, 0x04, 0x02, 0x00};
    const Bytes request{0x1B, 0x3D, 0x01, 0x1D, 0x28, 0x48, 0x06, 0x00, 0x30, 0x30, 'K', 'D', '0', '2'};
    send(kDisplay + layout(20) + define + kPrinter);
    const std::string reply =
        send(kDisplay + select + kCodePage + cursor(0, 0) + text("TOTAL 12.34") + request);
    EXPECT_EQ(reply, std::string("\x37\x22KD02\0", 7));
    const auto screen = devsim::graphicDisplayScreen(*printer);
    EXPECT_EQ(screen.text[1], "     TOTAL 12");   // eight columns, then the window's next row
    EXPECT_EQ(screen.text[2], "     .34");
    EXPECT_TRUE(logged("DISPLAY window 2 at 5,1 size 8 x 2"));
    EXPECT_TRUE(logged("DISPLAY 1 \"     TOTAL 12\""));

    // Window 0 is the whole screen; a deleted window sends text to window 0 again.
    send(kDisplay + Bytes{0x1F, 0x28, 0x44, 0x02, 0x00, 0x02, 0x02} + select + cursor(9, 30) + text("END") +
         kPrinter);
    EXPECT_EQ(devsim::graphicDisplayScreen(*printer).text[9], std::string(30, ' ') + "END");
}

TEST_F(GraphicDisplay, Utf8TextWideCharactersAndDeviceCommands)
{
    const Bytes unicode{0x1F, 0x28, 0x4E, 0x02, 0x00, 0x30, 0x02, 0x1F,
                        0x28, 0x4E, 0x03, 0x00, 0x3C, 0x00, 0x0B};
    // "あA" then é: the wide character takes two columns.
    send(kDisplay + layout(21) + unicode + cursor(0, 0) + Bytes{0xE3, 0x81, 0x82, 'A', 0xC3, 0xA9} +
         Bytes{0x1F, 0x58, 0x03, 0x1F, 0x45, 0x05} + kPrinter);
    const auto screen = devsim::graphicDisplayScreen(*printer);
    EXPECT_TRUE(screen.unicode);
    EXPECT_EQ(screen.text[0],
              "\xE3\x81\x82"
              "A\xC3\xA9");
    EXPECT_EQ(screen.brightness, 3);
    EXPECT_EQ(screen.blinkRate, 500);
    EXPECT_TRUE(logged("DISPLAY brightness 3"));

    // A character cut between two writes is taken once it is whole.
    send(kDisplay + cursor(1, 0) + Bytes{0xE3, 0x81});
    send(Bytes{0x82} + kPrinter);
    EXPECT_EQ(devsim::graphicDisplayScreen(*printer).text[1], "\xE3\x81\x82");

    // Blanks (0x7F) and a clear.
    send(kDisplay + cursor(0, 0) + Bytes{0x7F, 0x7F} + kPrinter);
    EXPECT_EQ(devsim::graphicDisplayScreen(*printer).text[0], "  A\xC3\xA9");
    send(kDisplay + Bytes{0x0C} + kPrinter);
    EXPECT_EQ(devsim::graphicDisplayScreen(*printer).text[0], "");

    // What the display does not take is logged and counted, and the text after it still lands.
    const unsigned unknown = printer->unknownCommands();
    send(kDisplay + Bytes{0x1B, 0x5A, 0x1F, 0x7A} + cursor(0, 0) + text("OK") + kPrinter);
    EXPECT_TRUE(logged("-- graphic display: ESC 0x5A not simulated"));
    EXPECT_TRUE(logged("-- graphic display: US 0x7A not simulated"));
    EXPECT_EQ(printer->unknownCommands(), unknown + 2);
    EXPECT_EQ(devsim::graphicDisplayScreen(*printer).text[0], "OK");
}

// The cells of layout 20 (24 x 48 dots) holding a lit dot of a picture read back from a PNG
// (lit is light: readPng gives it as no dot).
std::vector<std::pair<int, int>> litCells(const devsim::Bitmap& b)
{
    std::vector<std::pair<int, int>> out;
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 33; ++column) {
            bool lit = false;
            for (int y = row * 48; y < (row + 1) * 48 && !lit; ++y)
                for (int x = column * 24; x < (column + 1) * 24 && !lit; ++x) lit = !b.at(x, y);
            if (lit) out.emplace_back(row, column);
        }
    return out;
}

TEST_F(GraphicDisplay, CodePageTextIsReadInTheTablesPage)
{
    auto table = [](int n) { return Bytes{0x1B, 0x74, static_cast<std::uint8_t>(n)}; };
    auto doubleByte = [](int fn, int k) {
        return Bytes{0x1F, 0x28, 0x47, 0x02, 0x00, static_cast<std::uint8_t>(fn), static_cast<std::uint8_t>(k)};
    };
    const struct {
        Bytes commands, text;
        const char* shown;   // UTF-8
    } rows[] = {
        /* 0 */ {table(0), {0x82, 0xB0}, "\xC3\xA9\xE2\x96\x91"},   // 437: é ░
        /* 1 */ {table(17), {0x80}, "\xD0\x90"},                    // 866: А
        /* 2 */ {table(16), {0x80, 0xE9}, "\xE2\x82\xAC\xC3\xA9"},  // 1252: € é
        /* 3 */ {table(1) + doubleByte(0x60, 0) + doubleByte(0x61, 1), {0x82, 0xA0, 'A'}, "\xE3\x81\x82" "A"},
        /* 4 */ {table(0) + doubleByte(0x61, 0) + doubleByte(0x60, 1), {0xB0, 0xA1}, "\xE5\x95\x8A"},   // 936: 啊
        /* 5 */ {doubleByte(0x60, 0) + table(45), {0xE9}, "\xC3\xA9"},   // 1250, a page the simulator has not: the byte's code point
        /* 6 */ {doubleByte(0x61, 1) + Bytes{0x1B, 0x40}, {0x82}, "\xC3\xA9"},   // ESC @: table 0, no two-byte text
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        send(kDisplay + layout(20) + kCodePage + rows[i].commands + cursor(0, 0) + rows[i].text + kPrinter);
        EXPECT_EQ(devsim::graphicDisplayScreen(*printer).text[0], rows[i].shown) << "row " << i;
    }
    // The double-byte character takes two columns.
    send(kDisplay + layout(20) + kCodePage + doubleByte(0x61, 1) + cursor(0, 0) + Bytes{0x82, 0xA0, 'B'} + kPrinter);
    const auto pic = devsim::displayPicture(*printer);
    bool litInSecondColumn = false, litInThird = false;
    for (int y = 0; y < 48; ++y)
        for (int x = 24; x < 48; ++x) litInSecondColumn = litInSecondColumn || pic.at(x, y);
    for (int y = 0; y < 48; ++y)
        for (int x = 48; x < 72; ++x) litInThird = litInThird || pic.at(x, y);
    EXPECT_TRUE(litInSecondColumn);
    EXPECT_TRUE(litInThird);   // 'B' after the wide character
}

// ESC & defines E0 and E1 (8 dots wide, three bytes a column); with ESC % 1 their codes draw their
// dots as they are, from the cell's top-left corner; ESC @ forgets them.
TEST_F(GraphicDisplay, UserDefinedCharactersDrawnDotForDot)
{
    Bytes define{0x1B, 0x26, 0x03, 0xE0, 0xE1};
    Bytes e0{8, 0xFF, 0xFF, 0xFF};   // column 0: 24 dots
    e0.resize(1 + 8 * 3, 0);
    Bytes e1{8};
    for (int c = 0; c < 8; ++c) e1 = e1 + Bytes{0x80, 0x00, 0x00};   // the top row
    send(kDisplay + layout(20) + kCodePage + define + e0 + e1 + Bytes{0x1B, 0x25, 0x01} + cursor(0, 0) +
         Bytes{0xE0, 0xE1} + kPrinter);
    const auto pic = devsim::displayPicture(*printer);
    std::vector<std::pair<int, int>> lit;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            if (pic.at(x, y)) lit.push_back({x, y});
    std::vector<std::pair<int, int>> expected;
    for (int y = 0; y < 24; ++y) expected.push_back({0, y});
    for (int x = 24; x < 32; ++x) expected.push_back({x, 0});
    std::sort(expected.begin(), expected.end(),
              [](auto a, auto b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
    EXPECT_EQ(lit, expected);

    // After ESC @ the code is the code page's character again.
    send(kDisplay + Bytes{0x1B, 0x40} + layout(20) + kCodePage + Bytes{0x1B, 0x25, 0x01} + cursor(0, 0) + Bytes{0xE0} +
         kPrinter);
    EXPECT_EQ(devsim::graphicDisplayScreen(*printer).text[0], "\xCE\xB1");   // 437's alpha
}

TEST_F(GraphicDisplay, TheGlassIsDrawnAfterEveryWriteThatChangedIt)
{
    // A frame of an earlier run stays: the frames are numbered on after it.
    ASSERT_TRUE(plat::writeFileAtomic(plat::joinPath(folder, "display-0007.png"), "earlier"));
    printer.reset();
    devsim::Options o;
    o.modelsFolder = POS_BIN_DIR "/devsim-models";
    o.outFolder = folder;
    o.graphicDisplay = true;
    o.displayFrames = true;
    printer = devsim::Printer::create("RC80T", o);
    ASSERT_TRUE(printer);
    const std::string png = plat::joinPath(folder, "display.png");
    auto frame = [&](int n) {
        char name[32];
        std::snprintf(name, sizeof name, "display-%04d.png", n);
        return plat::joinPath(folder, name);
    };

    // Text without the printer selected again: the picture is there after the write.
    send(kDisplay + layout(20) + kCodePage + cursor(2, 3) + text("AB"));
    auto shown = devsim::readPng(png);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width, 800);
    EXPECT_EQ(shown->height, 480);
    EXPECT_EQ(litCells(*shown), (std::vector<std::pair<int, int>>{{2, 3}, {2, 4}}));
    EXPECT_TRUE(plat::fileExists(frame(8)));
    EXPECT_FALSE(logged("DISPLAY 2 \"   AB\""));   // the log shows the screen at ESC = 1

    // A write that changes nothing on the glass draws nothing.
    send(cursor(0, 0) + kWhite);
    EXPECT_FALSE(plat::fileExists(frame(9)));
    // The next text does, and a brightness step too.
    send(text("C"));
    shown = devsim::readPng(frame(9));
    ASSERT_TRUE(shown);
    EXPECT_EQ(litCells(*shown), (std::vector<std::pair<int, int>>{{0, 0}, {2, 3}, {2, 4}}));
    send(Bytes{0x1F, 0x58, 0x02} + kPrinter);
    EXPECT_TRUE(plat::fileExists(frame(10)));
    EXPECT_FALSE(plat::fileExists(frame(11)));
    EXPECT_TRUE(logged("DISPLAY 2 \"   AB\""));
    EXPECT_EQ(*plat::readFile(frame(7)), "earlier");
}

TEST_F(GraphicDisplay, RowColoursRecolourTheTextOfTheWindowsRows)
{
    // Window 1 at column 3, row 2 (1-based), 5 x 3 on layout 20, three rows of text.
    const Bytes define{0x1F, 0x28, 0x44, 0x0D, 0x00, 0x01, 0x01, 0x66, 0x01,
                       0x02, 0x03, 0x00, 0x02, 0x00, 0x05, 0x00, 0x03, 0x00};
    const Bytes select{0x1F, 0x28, 0x44, 0x03, 0x00, 0x04, 0x01, 0x00};
    auto rowColour = [](std::uint32_t c, int row) {
        return Bytes{0x1F, 0x28, 0x48, 0x07, 0x00, 0x22, 0x00, static_cast<std::uint8_t>(c >> 16),
                     static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(row),
                     0x00};
    };
    auto pattern = [](std::uint32_t c, int p) {
        return Bytes{0x1F, 0x28, 0x48, 0x06, 0x00, 0x23, 0x00, static_cast<std::uint8_t>(c >> 16),
                     static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(p)};
    };
    // A character of window 0 on the window's second row, right of it; then the window's rows.
    const Bytes base = kDisplay + layout(20) + kCodePage + kWhite + cursor(2, 10) + text("Z") + define + select +
        text("AAAAA") + Bytes{0x0D, 0x0A} + text("BBBBB") + Bytes{0x0D, 0x0A} + text("CCCCC");
    // A lit dot's colour in a screen cell of layout 20.
    auto colourAt = [&](int row, int column) {
        const auto pic = devsim::displayPicture(*printer);
        std::uint32_t found = 0;
        for (int y = row * 48; y < (row + 1) * 48 && !found; ++y)
            for (int x = column * 24; x < (column + 1) * 24 && !found; ++x) found = pic.at(x, y);
        return found;
    };
    const struct {
        Bytes command;
        std::uint32_t rows[3];   // the window's rows 1 to 3
        const char* what;
    } cases[] = {
        /* 0 */ {rowColour(0xFF0000, 2), {0xFFFFFF, 0xFF0000, 0xFFFFFF}, "row 2 of the window"},
        /* 1 */ {pattern(0x00FF00, 0), {0x00FF00, 0x00FF00, 0x00FF00}, "every row"},
        /* 2 */ {pattern(0x0000FF, 1), {0x0000FF, 0xFFFFFF, 0x0000FF}, "the odd rows"},
        /* 3 */ {pattern(0x0000FF, 2), {0xFFFFFF, 0x0000FF, 0xFFFFFF}, "the even rows"},
        /* 4 */ {rowColour(0xFF0000, 4), {0xFFFFFF, 0xFFFFFF, 0xFFFFFF}, "a row below the window: none"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        send(base + cases[i].command + kPrinter);
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(colourAt(1 + r, 2), cases[i].rows[r]) << "case " << i << " (" << cases[i].what << "), row " << r + 1;
        // The same screen row outside the window keeps its colour.
        EXPECT_EQ(colourAt(2, 10), 0xFFFFFFu) << "case " << i;
    }
}

TEST(GraphicDisplayModel, TheGlassOfTheModelsCustomerDisplay)
{
    plat::ManualClock clock;
    plat::ScopedClock scope{clock};
    const std::string models = POS_BIN_DIR "/devsim-models";
    auto rc80t = devsim::loadModelFile(plat::joinPath(models, "RC80T.json"));
    ASSERT_TRUE(rc80t);
    EXPECT_EQ(rc80t->customerDisplay.kind, "graphic");
    EXPECT_EQ(rc80t->customerDisplay.width, 800);
    EXPECT_EQ(rc80t->customerDisplay.height, 480);
    auto rc58m = devsim::loadModelFile(plat::joinPath(models, "RC58M.json"));
    ASSERT_TRUE(rc58m);
    EXPECT_EQ(rc58m->customerDisplay.kind, "text");

    // Another glass: layout 22's text area is its right half, layout 21 stands it on its side.
    devsim::Model wide = *rc80t;
    wide.customerDisplay.width = 1024;
    wide.customerDisplay.height = 600;
    devsim::Options o;
    o.graphicDisplay = true;
    auto printer = devsim::Printer::create(wide, o);
    ASSERT_TRUE(printer);
    const Bytes b = kDisplay + layout(22) + kCodePage + kWhite + text("A") + kPrinter;
    printer->receive(b.data(), b.size());
    auto pic = devsim::displayPicture(*printer);
    ASSERT_EQ(pic.width, 1024);
    ASSERT_EQ(pic.height, 600);
    int left = pic.width, right = -1;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x)
            if (pic.at(x, y)) left = std::min(left, x), right = std::max(right, x);
    EXPECT_GE(left, 512);
    EXPECT_LT(right, 512 + 512 / 16);   // the first of 16 columns
    const Bytes portrait = kDisplay + layout(21) + kPrinter;
    printer->receive(portrait.data(), portrait.size());
    pic = devsim::displayPicture(*printer);
    EXPECT_EQ(pic.width, 600);
    EXPECT_EQ(pic.height, 1024);

    // Entries a model file must not have.
    char tmpl[] = "/tmp/devsim-gdm-XXXXXX";
    const std::string dir = ::mkdtemp(tmpl);
    const std::string original = *plat::readFile(plat::joinPath(models, "RC80T.json"));
    const std::string entry =
        R"("customerDisplay": {"kind": "graphic", "width": 800, "height": 480, "dots": [256, 64], "storedPictures": {"AA": {"width": 160, "height": 80, "colour": "#3080E0"}}})";
    ASSERT_NE(original.find(entry), std::string::npos);
    const struct {
        const char* entry;
        const char* why;
    } bad[] = {
        /* 0 */ {R"("customerDisplay": {"kind": "graphic"})", "a graphic glass without its size"},
        /* 1 */ {R"("customerDisplay": {"kind": "led", "width": 800, "height": 480})", "an unknown kind"},
        /* 2 */ {R"("customerDisplay": {"kind": "graphic", "width": 8, "height": 480})", "too narrow"},
        /* 3 */ {R"("customerDisplay": "graphic")", "not an object"},
        /* 4 */ {R"("customerDisplay": {"width": 800, "height": 480})", "no kind"},
        {R"("customerDisplay": {"kind": "text", "dots": [128, 64]})", "a character surface narrower than 256 dots"},
        {R"("customerDisplay": {"kind": "text", "dots": [256]})", "a character surface without its height"},
        {R"("customerDisplay": {"kind": "graphic", "width": 800, "height": 480, "storedPictures": {"AAA": {"width": 1, "height": 1, "colour": "#000000"}}})",
         "a stored picture's key of three characters"},
        {R"("customerDisplay": {"kind": "graphic", "width": 800, "height": 480, "storedPictures": {"AA": {"width": 160, "height": 80, "colour": "blue"}}})",
         "a colour not #RRGGBB"},
        {R"("customerDisplay": {"kind": "graphic", "width": 800, "height": 480, "storedPictures": {"AA": {"colour": "#000000"}}})",
         "a stored picture without its size"},
    };
    for (size_t i = 0; i < std::size(bad); ++i) {
        std::string text = original;
        text.replace(text.find(entry), entry.size(), bad[i].entry);
        const std::string path = plat::joinPath(dir, "Bad.json");
        ASSERT_TRUE(plat::writeFileAtomic(path, text));
        std::string error;
        EXPECT_FALSE(devsim::loadModelFile(path, &error)) << "row " << i << ": " << bad[i].why;
        EXPECT_NE(error.find("customerDisplay"), std::string::npos) << "row " << i << ": " << error;
    }
    plat::removeTree(dir);
}

TEST(GraphicDisplayOff, TheCharacterDisplayStaysTheDefault)
{
    plat::ManualClock clock;
    plat::ScopedClock scope{clock};
    devsim::Options o;
    o.modelsFolder = POS_BIN_DIR "/devsim-models";
    auto printer = devsim::Printer::create("RC80T", o);
    ASSERT_TRUE(printer);
    const Bytes b = kDisplay + text("Hi") + kPrinter;
    printer->receive(b.data(), b.size());
    EXPECT_EQ(devsim::graphicDisplayScreen(*printer).text[0], "");
}

// US ( H 0x30: the display's own process id. The graphic display answers it as the printer
// answers GS ( H; the character display of a printer without the graphic one takes nothing of it.
TEST(GraphicDisplayProcessId, OnlyTheGraphicDisplayAnswersIt)
{
    plat::ManualClock clock;
    plat::ScopedClock scope{clock};
    const Bytes request =
        kDisplay + Bytes{0x1F, 0x28, 0x48, 0x06, 0x00, 0x30, 0x30, 'K', 'D', '0', '5'} + kPrinter;
    struct Row {
        const char* model;
        bool graphic;
        std::string reply;
        const char* from;
    };
    const Row rows[] = {
        /* 0 */ {"RC80T", true, std::string("\x37\x22KD05\0", 7), "the graphic display answers"},
        /* 1 */ {"RC80T", false, "", "the same model with its character display only"},
        /* 2 */ {"QV-C47II", false, "", "a printer with the character display only"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        devsim::Options o;
        o.modelsFolder = POS_BIN_DIR "/devsim-models";
        o.graphicDisplay = rows[i].graphic;
        auto printer = devsim::Printer::create(rows[i].model, o);
        ASSERT_TRUE(printer) << "row " << i;
        printer->receive(request.data(), request.size());
        Bytes reply(64);
        reply.resize(printer->transmit(reply.data(), reply.size(), 0));
        EXPECT_EQ(std::string(reply.begin(), reply.end()), rows[i].reply)
            << "row " << i << ": " << rows[i].from;
    }
}

// Both displays write DISPLAY lines; readers of commands.log that look for the text display's rows
// (DISPLAY "line 1" "line 2") or its commands must not take a graphic display's line for one.
TEST_F(GraphicDisplay, ItsLogLinesAreKeptApartFromTheTextDisplays)
{
    devsim::Options o;
    o.modelsFolder = POS_BIN_DIR "/devsim-models";
    auto character = devsim::Printer::create("RC80T", o);
    ASSERT_TRUE(character);
    const Bytes common = Bytes{0x1B, 0x40} + text("AB") + Bytes{0x0C} + text("CD");
    const Bytes toCharacter = kDisplay + common + Bytes{0x1F, 0x40} + kPrinter;
    character->receive(toCharacter.data(), toCharacter.size());
    send(kDisplay + layout(3) + kCodePage + common + Bytes{0x1F, 0x58, 0x02, 0x1F, 0x45, 0x05} + kPrinter);

    // The graphic display's forms: a row number, a layout, a window, the brightness or blink rate.
    auto graphicForm = [](const std::string& line) {
        const std::string rest = line.substr(8);
        for (const char* word : {"layout ", "window ", "brightness ", "blink "})
            if (rest.rfind(word, 0) == 0) return true;
        return !rest.empty() && rest[0] >= '0' && rest[0] <= '9';
    };
    auto displayLines = [](const std::vector<std::string>& log) {
        std::vector<std::string> out;
        for (const std::string& l : log)
            if (l.rfind("DISPLAY ", 0) == 0) out.push_back(l);
        return out;
    };
    const auto graphicLines = displayLines(printer->commandLog());
    const auto characterLines = displayLines(character->commandLog());
    EXPECT_NE(std::find(graphicLines.begin(), graphicLines.end(), "DISPLAY 0 \"CD\""), graphicLines.end());
    EXPECT_NE(std::find(graphicLines.begin(), graphicLines.end(), "DISPLAY layout 3 (2 x 20)"), graphicLines.end());
    EXPECT_NE(std::find(graphicLines.begin(), graphicLines.end(), "DISPLAY blink 500 ms"), graphicLines.end());
    EXPECT_NE(std::find(characterLines.begin(), characterLines.end(),
                        "DISPLAY \"CD                  \" \"                    \""),
              characterLines.end());
    for (const std::string& l : graphicLines) EXPECT_TRUE(graphicForm(l)) << l;
    for (const std::string& l : characterLines) EXPECT_FALSE(graphicForm(l)) << l;
}

}   // namespace

#include "platform/gdi/Picture.h"

namespace {

// US 8 L 0x30 0x5A k1 k2 and the file.
Bytes download(const std::string& key, const std::vector<BYTE>& file)
{
    const size_t count = file.size() + 4;
    Bytes b{0x1F, 0x38, 0x4C};
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(count >> (8 * i)));
    b.insert(b.end(), {0x30, 0x5A, static_cast<std::uint8_t>(key[0]), static_cast<std::uint8_t>(key[1])});
    b.insert(b.end(), file.begin(), file.end());
    return b;
}
Bytes show(std::uint8_t fn, const std::string& key, int x, int y, int w, int h)
{
    return {0x1F, 0x28, 0x4C, 0x0D, 0x00, 0x30, fn, static_cast<std::uint8_t>(key[0]), static_cast<std::uint8_t>(key[1]),
            static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(x >> 8), static_cast<std::uint8_t>(y),
            static_cast<std::uint8_t>(y >> 8), 0, static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(w >> 8),
            static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8)};
}
const Bytes kDeleteAll{0x1F, 0x28, 0x4C, 0x06, 0x00, 0x30, 0x7F, 0x40, 0x43, 0x4C, 0x52};

plat::gdi::Dib numbered(int w, int h)
{
    plat::gdi::Dib d = *plat::gdi::makeDib(w, h, 24, true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) d.setPixel(x, y, RGB(x & 0xFF, y & 0xFF, 0x40 | (x >> 8)));
    return d;
}
std::uint32_t rgbOf(COLORREF c)
{
    return std::uint32_t{GetRValue(c)} << 16 | std::uint32_t{GetGValue(c)} << 8 | GetBValue(c);
}

TEST_F(GraphicDisplay, PicturesDownloadedShownStoredAndDeleted)
{
    const plat::gdi::Dib wide = numbered(300, 120);
    send(kDisplay + layout(22) + download("00", plat::gdi::encodePng(wide)) + kPrinter);
    EXPECT_TRUE(logged("DISPLAY picture 00 300 x 120 PNG"));
    // Layout 22: the text on the right half, pictures in the left one (400 x 480).
    send(kDisplay + show(0x5B, "00", 10, 20, 0, 0) + show(0x5B, "00", 300, 400, 150, 50) +
         show(0x4B, "AA", 200, 300, 100, 0) + show(0x5B, "zz", 0, 0, 0, 0) + kPrinter);
    EXPECT_TRUE(logged("DISPLAY picture zz at 0,0 size 0 x 0 (none kept)"));
    auto pic = devsim::displayPicture(*printer);
    for (int y = 0; y < 120; y += 9)
        for (int x = 0; x < 300; x += 9) ASSERT_EQ(pic.at(10 + x, 20 + y), rgbOf(wide.pixel(x, y))) << x << "," << y;
    // Its top-left 150 x 50, cut at the area's right edge (x 400).
    EXPECT_EQ(pic.at(300, 400), rgbOf(wide.pixel(0, 0)));
    EXPECT_EQ(pic.at(399, 449), rgbOf(wide.pixel(99, 49)));
    EXPECT_EQ(pic.at(400, 449), 0u);
    EXPECT_EQ(pic.at(300, 450), 0u);
    // The stored block: 100 of its 160 columns, its 80 rows.
    EXPECT_EQ(pic.at(200, 300), 0x3080E0u);
    EXPECT_EQ(pic.at(299, 379), 0x3080E0u);
    EXPECT_NE(pic.at(300, 379), 0x3080E0u);
    EXPECT_EQ(pic.at(200, 380), 0u);

    send(kDisplay + kDeleteAll + kPrinter);
    pic = devsim::displayPicture(*printer);
    EXPECT_EQ(pic.at(10, 20), 0u);
    EXPECT_EQ(pic.at(200, 300), 0x3080E0u);   // a stored picture is the display's own
    send(kDisplay + show(0x5B, "00", 10, 20, 0, 0) + kPrinter);
    EXPECT_TRUE(logged("DISPLAY picture 00 at 10,20 size 0 x 0 (none kept)"));
}

TEST_F(GraphicDisplay, JpegPicturesAndRefusedFiles)
{
    plat::gdi::Dib grey = *plat::gdi::makeDib(64, 32, 24, true);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) grey.setPixel(x, y, RGB(200, 200, 200));
    const std::vector<BYTE> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
    send(kDisplay + download("01", plat::gdi::encodeJpeg(grey)) + download("02", gif) + kPrinter);
    EXPECT_TRUE(logged("DISPLAY picture 01 64 x 32 JPEG"));
    EXPECT_TRUE(logged("DISPLAY picture 02 refused (not a PNG or JPEG picture)"));
    send(kDisplay + show(0x5B, "01", 0, 0, 0, 0) + kPrinter);
    const auto pic = devsim::displayPicture(*printer);
    EXPECT_NEAR(static_cast<int>(pic.at(30, 15) & 0xFF), 200, 3);
    EXPECT_EQ(pic.at(64, 15), 0u);
}

TEST_F(GraphicDisplay, DescriptorsAlongTheTopEdge)
{
    send(kDisplay + Bytes{0x1F, 0x23, 0x01, 0x01, 0x1F, 0x23, 0x01, 0x03} + kPrinter);
    auto pic = devsim::displayPicture(*printer);
    EXPECT_EQ(pic.at(4, 4), 0xFFFFFFu);      // descriptor 1
    EXPECT_EQ(pic.at(15, 15), 0xFFFFFFu);
    EXPECT_EQ(pic.at(20, 4), 0u);            // 2 is off
    EXPECT_EQ(pic.at(36, 4), 0xFFFFFFu);     // 3
    send(kDisplay + Bytes{0x1F, 0x23, 0x00, 0x03} + kPrinter);
    EXPECT_EQ(devsim::displayPicture(*printer).at(36, 4), 0u);
    send(kDisplay + Bytes{0x1F, 0x23, 0x00, 0x00} + kPrinter);
    EXPECT_EQ(devsim::displayPicture(*printer).at(4, 4), 0u);
    EXPECT_TRUE(logged("DISPLAY descriptor 3 off"));
}

}   // namespace
