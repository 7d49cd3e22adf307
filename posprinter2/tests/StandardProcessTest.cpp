// The standard families C466 and C467MultiFont as an application reaches them, each a process of
// its own on devsim's QV-C46V and QV-C46VIM: "C46VI" ("QV-C46VI") prints the receipt, its first
// run writing the setting with the model byte 0x20 and waiting for the one restart, a second run
// writing nothing; "C46VIM" ("QV-C46VIM") takes the printer's big-5 font; "C467"
// ("QV-C46VII_MltFont") holds a QR Code in the unite layout of DirectIO 1300, joins a bitmap to it
// and prints the two side by side with ESC|1B.
#include "posprinter2/tests/CompactProcessFixture.h"

#include "outside/devsim/tests/PageSymbols.h"
#include "printerkit/image/tests/BmpBuilder.h"
#include "testing/ModuleInstallation.h"

#include <sys/stat.h>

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

// "QV-C46VI" on devsim's label printer QV-V362 (model id 164): the printer is refused as another
// one, at the enabling in shared operation (where the printer is prepared) and at the claim
// stand-alone, not a claim and an enable that answer 0 followed by prints that answer 10019.
TEST_F(StandardProcess, AnotherPrinterIsRefusedAtTheClaim)
{
    ASSERT_TRUE(devsim.startTyped("QV-V362", at("devsim")));
    for (const bool standAlone : {false, true}) {
        SCOPED_TRACE(standAlone ? "stand-alone" : "shared");
        const std::string device = standAlone ? "C46VIAlone" : "C46VIShared";
        registerAndImport(kModule, device,
                          plat::format("\"DeviceName\"=\"QV-C46VI\"\r\n\"Port\"=\"TCP:127.0.0.1:%d\"\r\n"
                                       "\"DeviceID\"=dword:00000020\r\n\"InternalVersion\"=dword:001e8480\r\n%s",
                                       devsim.port, standAlone ? "\"StandAlone\"=dword:00000001\r\n" : ""),
                          at("devices-" + device + ".reg"));
        expectWrongPrinter(device, standAlone, "the printer reports model id 164, the logical device's model is 32");
    }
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

// Tabs on a page of the C466 receipt (512 dots, font A 12 dots, font B 9): a page of one line,
// what the printer received between the page's selection and its print. A tab that comes first in
// a line starts it (a bold element in front counts for nothing), so the line gets no position of
// its own; a centred line's tab is filled with spaces in the tab font (font A), and the line's own
// font comes back after them.
TEST_F(StandardProcess, C466PageModeTabs)
{
    install("QV-C46V", "C46VI", "QV-C46VI", 32);
    struct Row {
        const char* what;
        std::vector<std::string> settings;
        const char* data;
        std::vector<std::string> wanted;   // in this order in the page
        std::vector<std::string> absent;
    };
    const Row rows[] = {
        /* 0 */ {"a tab first in a bold line at PageModeHorizontalPosition 30",
                 {"set", "PageModeHorizontalPosition", "30"},
                 "\\e|bC\\tAB\\n",
                 {"ESC E 31\nHT\nTEXT \"AB\""},
                 {"ESC $ 1E 00"}},
        /* 1 */ {"a centred tab in font B: stop 96 from 18, six spaces of font A, then font B again",
                 {"set", "RecLineChars", "56"},
                 "\\e|cAAB\\tC\\n",
                 {"TEXT \"AB\"", "ESC ! 00", "TEXT \"      \"", "ESC ! 01", "TEXT \"C\""},
                 {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<std::string> args = {"POSPrinter",        "C46VI", "claim", "1000", "enable", "set",
                                         "PageModeStation",   "2",     "set",   "PageModePrintArea",
                                         "0,0,512,200"};
        args.insert(args.end(), row.settings.begin(), row.settings.end());
        for (const char* a : {"call", "PageModePrint", "1", "call", "PrintNormal", "2"}) args.push_back(a);
        args.push_back(row.data);
        for (const char* a : {"call", "PageModePrint", "3", "release", "close"}) args.push_back(a);
        std::string log;
        const OposctlRun run = runLogged(args, log);
        ASSERT_TRUE(plat::testing::endedWith(run, OposctlExit::Success)) << run.text() << log;
        EXPECT_TRUE(has(run.lines, "call PrintNormal rc=0 ext=0")) << run.text();
        const size_t begin = log.find("ESC L");
        ASSERT_NE(begin, std::string::npos) << log;
        const std::string page = log.substr(begin, log.find("FF", begin) - begin);
        EXPECT_EQ(inOrder(page, row.wanted).size(), row.wanted.size()) << page;
        for (const std::string& line : row.absent) EXPECT_EQ(page.find(line), std::string::npos) << page;
    }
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
// bitmap 1 after the layout is cleared, each call of that road answering 0. ZXingReader reads the symbol from the page, and the
// picture's frame stands beside it.
TEST_F(StandardProcess, C467UniteLayoutPrintsTheSymbolBesideTheBitmap)
{
    if (!plat::fileExists(devsim::testing::kZXingReader))
        GTEST_SKIP() << "ZXingReader is not installed (zxing-cpp-tools)";
    install("QV-C46V", "C467", "QV-C46VII_MltFont", 32);
    // The service's folder for the pictures it makes (the joined one among them).
    const std::string temporary = at("tmp");
    ASSERT_EQ(::mkdir(temporary.c_str(), 0700), 0);
    const std::string reg = "Windows Registry Editor Version 5.00\r\n\r\n"
                            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0]\r\n"
                            "\"TemporaryDir\"=\"" +
        temporary + "\"\r\n";
    ASSERT_TRUE(suitetest::importRegistry(at("temporary.reg"), reg));
    const std::string file = at("FRAME.bmp");
    const auto picture = framePicture();
    ASSERT_TRUE(plat::writeFileAtomic(file, std::string(picture.begin(), picture.end())));
    // While the layout is set: print data and PDF417 refused, the QR Code held and the picture
    // joined to it, and nothing printed; the release ends the layout.
    std::string log;
    const OposctlRun held = runLogged(
        {"POSPrinter", "C467", "claim", "1000", "enable", "call", "DirectIO", "1300", "@257", "@s:", "call",
         "PrintNormal", "2", "x", "call", "PrintBarCode", "2", "HELLO 123", "201", "200", "200", "-2", "-11", "call",
         "PrintBarCode", "2", "HELLO 123", "204", "200", "200", "-2", "-11", "call", "SetBitmap", "1", "2", file,
         "-11", "-2", "release", "close"},
        log);
    ASSERT_TRUE(plat::testing::endedWith(held, OposctlExit::StepFailed)) << held.text() << log;
    std::vector<std::string> calls;
    for (const std::string& line : held.lines)
        if (line.rfind("call ", 0) == 0) calls.push_back(line);
    const std::vector<std::string> wanted = {
        "call DirectIO rc=0 ext=0 ", "call PrintNormal rc=106 (OPOS_E_ILLEGAL) ext=10010",
        "call PrintBarCode rc=106 (OPOS_E_ILLEGAL) ext=10010", "call PrintBarCode rc=0 ext=0",
        "call SetBitmap rc=0 ext=0"};
    ASSERT_EQ(calls.size(), wanted.size()) << held.text();
    for (size_t i = 0; i < wanted.size(); ++i) EXPECT_EQ(calls[i].rfind(wanted[i], 0), 0u) << calls[i];
    EXPECT_EQ(log.find("TEXT "), std::string::npos) << log;
    EXPECT_EQ(log.find("GS ( k"), std::string::npos) << "the symbol goes as part of the bitmap: " << log;
    EXPECT_FALSE(page(1)) << "nothing printed: " << log;

    // The whole road: every call rc=0, the joined bitmap printed by ESC|1B after the layout is
    // cleared. The composition puts each image where its own alignment puts it on the paper, so
    // the symbol goes to the right (-3) and the picture to the left (-1): side by side.
    const OposctlRun run = runLogged(
        {"POSPrinter", "C467", "claim", "1000", "enable", "call", "DirectIO", "1300", "@257", "@s:", "call",
         "PrintBarCode", "2", "HELLO 123", "204", "200", "200", "-3", "-11", "call", "SetBitmap", "1", "2", file,
         "-11", "-1", "call", "DirectIO", "1300", "@0", "@s:", "call", "PrintNormal", "2", "\\x1B|1B\\n", "call",
         "CutPaper", "90", "release", "close"},
        log);
    ASSERT_TRUE(plat::testing::endedWith(run, OposctlExit::Success)) << run.text() << log;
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
    // The picture's frame: its left edge a column of 120 black dots, the symbol's ink right of the
    // picture's 160 dots.
    int frameColumn = -1;
    for (int x = 0; x < printed->width && frameColumn < 0; ++x) {
        int black = 0;
        for (int y = 0; y < printed->height && black < 120; ++y) black = printed->at(x, y) ? black + 1 : 0;
        if (black >= 120) frameColumn = x;
    }
    ASSERT_GE(frameColumn, 0) << "the picture's frame on the page";
    EXPECT_TRUE(inkIn(*printed, 0, printed->height, frameColumn + 160, printed->width)) << "the symbol beside it";
}

}   // namespace
