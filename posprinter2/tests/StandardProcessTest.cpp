// The standard families C466 and C467MultiFont as an application reaches them, each a process of
// its own on devsim's QV-C46V and QV-C46VIM: "C46VI" ("QV-C46VI") prints the receipt, its first
// run writing the setting with the model byte 0x20 and waiting for the one restart, a second run
// writing nothing; "C46VIM" ("QV-C46VIM") takes the printer's big-5 font; "C467"
// ("QV-C46VII_MltFont") holds a QR Code in the unite layout of DirectIO 1300, joins a bitmap to it
// and prints the two side by side with ESC|1B.
#include "posprinter2/tests/CompactProcessFixture.h"

#include "outside/devsim/tests/PageSymbols.h"
#include "printerkit/image/tests/BmpBuilder.h"

#include <cstdlib>

using plat::testing::OposctlExit;
using plat::testing::OposctlRun;
using namespace posprinter2_family;

namespace {

using StandardProcess = CompactProcess;

TEST_F(StandardProcess, C466ReceiptWritesTheSettingOnce)
{
    install("QV-C46V", "C46VI", "QV-C46VI", 32);
    receiptTwice("C46VI", 0x20, 'B', false);
}

TEST_F(StandardProcess, C466MultilingualTakesThePrintersFont)
{
    install("QV-C46VIM", "C46VIM", "QV-C46VIM", 32);
    std::string log;
    const OposctlRun run = runLogged({"POSPrinter", "C46VIM", "claim", "1000", "enable", "call", "PrintNormal", "2",
                                      "Receipt line 1\\n", "get", "CharacterSet", "release", "close"},
                                     log);
    ASSERT_TRUE(plat::testing::endedWith(run, OposctlExit::Success)) << run.text() << log;
    EXPECT_TRUE(has(run.lines, "call PrintNormal rc=0 ext=0")) << run.text();
    EXPECT_TRUE(has(run.lines, "get CharacterSet value=950")) << run.text();
}

// A 1-bit picture of 160 x 120 dots: a frame and a diagonal.
printerkit::testing::Bytes framePicture()
{
    constexpr int width = 160, height = 120;
    const size_t rowBytes = (static_cast<size_t>(width) + 31) / 32 * 4;
    printerkit::testing::Bytes pixels(rowBytes * height, 0xFF);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x < 4 || y < 4 || x >= width - 4 || y >= height - 4 || x == y * width / height)
                pixels[static_cast<size_t>(y) * rowBytes + x / 8] &= static_cast<std::uint8_t>(~(0x80 >> (x % 8)));
    return printerkit::testing::bmp(width, height, 1, 0, {0x000000, 0xFFFFFF}, pixels);
}

// The unite layout: while it is set, print data and a PDF417 symbol are refused (106/10010), the
// QR Code is held and SetBitmap joins the picture to it; nothing is printed until ESC|1B prints
// bitmap 1 after the layout is cleared. ZXingReader reads the symbol from the page, and the
// picture's frame stands beside it.
TEST_F(StandardProcess, C467UniteLayoutPrintsTheSymbolBesideTheBitmap)
{
    if (!plat::fileExists(devsim::testing::kZXingReader))
        GTEST_SKIP() << "ZXingReader is not installed (zxing-cpp-tools)";
    install("QV-C46V", "C467", "QV-C46VII_MltFont", 32);
    const std::string file = at("FRAME.bmp");
    const auto picture = framePicture();
    ASSERT_TRUE(plat::writeFileAtomic(file, std::string(picture.begin(), picture.end())));
    std::string log;
    const OposctlRun run = runLogged(
        {"POSPrinter", "C467", "claim", "1000", "enable", "call", "DirectIO", "1300", "@257", "@s:", "call",
         "PrintNormal", "2", "x", "call", "PrintBarCode", "2", "HELLO 123", "201", "200", "200", "-2", "-11", "call",
         "PrintBarCode", "2", "HELLO 123", "204", "200", "200", "-2", "-11", "call", "SetBitmap", "1", "2", file,
         "-11", "-2", "call", "DirectIO", "1300", "@0", "@s:", "call", "PrintNormal", "2", "\\x1B|1B\\n", "call",
         "CutPaper", "90", "release", "close"},
        log);
    ASSERT_TRUE(plat::testing::endedWith(run, OposctlExit::Success)) << run.text() << log;
    std::vector<std::string> calls;
    for (const std::string& line : run.lines)
        if (line.rfind("call ", 0) == 0) calls.push_back(line.substr(0, line.find(" ext=") + 10));
    const std::vector<std::string> wanted = {
        "call DirectIO rc=0 ext=0 ",   "call PrintNormal rc=106 ext=10010", "call PrintBarCode rc=106 ext=10010",
        "call PrintBarCode rc=0 ext=0", "call SetBitmap rc=0 ext=0",          "call DirectIO rc=0 ext=0 ",
        "call PrintNormal rc=0 ext=0",  "call CutPaper rc=0 ext=0"};
    ASSERT_EQ(calls.size(), wanted.size()) << run.text();
    for (size_t i = 0; i < wanted.size(); ++i) EXPECT_EQ(calls[i].rfind(wanted[i], 0), 0u) << calls[i];
    EXPECT_EQ(log.find("GS ( k"), std::string::npos) << "the symbol goes as part of the bitmap: " << log;
    EXPECT_EQ(log.find("TEXT \"x\""), std::string::npos) << log;

    const std::optional<devsim::Bitmap> printed = page(1);
    ASSERT_TRUE(printed) << log;
    const devsim::Bitmap padded = devsim::testing::withMargin(*printed);
    const std::string png = at("c467-unite.png");
    devsim::writePng(padded, png);
    if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
        devsim::writePng(padded, std::string(dir) + "/posprinter2-c467-unite.png");
    std::string reader;
    const std::vector<std::string> symbols = devsim::testing::readSymbols(png, &reader);
    EXPECT_NE(std::find(symbols.begin(), symbols.end(), "QRCode HELLO 123"), symbols.end()) << reader;
    // The picture's frame: a column of 120 black dots beside the symbol's rows.
    int frameColumn = -1;
    for (int x = 0; x < printed->width && frameColumn < 0; ++x) {
        int run = 0;
        for (int y = 0; y < printed->height && run < 120; ++y) run = printed->at(x, y) ? run + 1 : 0;
        if (run >= 120) frameColumn = x;
    }
    ASSERT_GE(frameColumn, 0) << "the picture's frame on the page";
    EXPECT_TRUE(inkIn(*printed, 0, printed->height, 0, frameColumn) ||
                inkIn(*printed, 0, printed->height, frameColumn + 160, printed->width))
        << "the symbol beside the picture";
}

}   // namespace
