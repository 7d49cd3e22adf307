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
    EXPECT_TRUE(logged("GDISPLAY layout 3 (2 x 20)"));
    EXPECT_TRUE(logged("GDISPLAY 0 \"AB\""));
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
    EXPECT_TRUE(logged("GDISPLAY window 2 at 5,1 size 8 x 2"));
    EXPECT_TRUE(logged("GDISPLAY 1 \"     TOTAL 12\""));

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
    EXPECT_TRUE(logged("GDISPLAY brightness 3"));

    // A character cut between two writes is taken once it is whole.
    send(kDisplay + cursor(1, 0) + Bytes{0xE3, 0x81});
    send(Bytes{0x82} + kPrinter);
    EXPECT_EQ(devsim::graphicDisplayScreen(*printer).text[1], "\xE3\x81\x82");

    // Blanks (0x7F) and a clear.
    send(kDisplay + cursor(0, 0) + Bytes{0x7F, 0x7F} + kPrinter);
    EXPECT_EQ(devsim::graphicDisplayScreen(*printer).text[0], "  A\xC3\xA9");
    send(kDisplay + Bytes{0x0C} + kPrinter);
    EXPECT_EQ(devsim::graphicDisplayScreen(*printer).text[0], "");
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

}   // namespace
