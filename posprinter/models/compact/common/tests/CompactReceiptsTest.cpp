// The receipts of the compact families as a person prints them: the production module registered
// with regsvr, the logical devices ("C47", "C47-42C", "KX362", and "C362", "C46V", "Q35" of the
// C362, C465 and Pocket1 families) imported with reg, the simulated printer started as the devsim
// program, and oposctl printing two lines and cutting twice. The first claim writes the setting
// record with the family's model byte; the second writes nothing. A Pocket1 device without its
// DeviceID is refused at the claim, and oposctl says why.
#include "outside/devsim/tests/PageSymbols.h"
#include "posprinter/tests/DevsimInstallation.h"

#include "platform/opos/OposConstants.h"

#include <algorithm>

namespace {

using namespace posprinter::testing;

using CompactReceipts = posprinter::testing::DevsimInstallation;

TEST_F(CompactReceipts, TwoLinesAndACutOnEachFamily)
{
    struct Row {
        const char* logical;
        const char* deviceName;
        const char* model;       // devsim's model file
        const char* enterCode;   // the setting mode's enter command with the model byte
        size_t motionUnits;      // GS P 203 203 in both runs (two claims in the first)
        int dpi;                 // the head's dots per inch
        int unitsPerInch;        // the vertical motion unit the printer has when ESC 3 arrives
        const char* source;
        const char* moreValues = "";   // further values of the logical device, .reg lines
        bool fontB = false;            // the receipt prints in the printer's Font B
    };
    const Row rows[] = {
        /* 0 */ {"C47", "QV-C47", "QV-C47", "FS | 7F 63 01 FE 80 00 00", 0, 203, 406,
                 "the C47 single-byte leaf"},
        /* 1 */
        {"C47-42C", "QV-C47-42C", "QV-C47", "FS | 7F 63 01 FE 80 00 00", 3, 203, 406,
         "42 columns: GS P after each initialisation, which follows its ESC 3"},
        /* 2 */
        {"KX362", "KX-362", "KX-362", "FS | 7F A2 01 FE 80 00 00", 0, 203, 406,
         "model 162 through GS I 1 = 1 and GS I 0x24; the byte is its low one"},
        // The 180 dpi families: model 110 through GS I 0x24 as well.
        /* 3 */
        {"C49", "QV-C49", "QV-C49", "FS | 7F 6E 01 FE 80 00 00", 0, 180, 360,
         "the C49 single-byte leaf, 512 dots"},
        /* 4 */
        {"C25Base", "QV-C25Base", "QV-C25Base", "FS | 7F 6E 01 FE 80 00 00", 0, 180, 360,
         "the C25Base single-byte leaf: the common setting write"},
        // The C362, C465 and Pocket1 families.
        /* 5 */
        {"C362", "QV-C362", "QV-C362", "FS | 7F A0 01 FE 80 00 00", 0, 203, 406,
         "model 160: the common write, m 0xA0"},
        /* 6 */
        {"C46V", "QV-C46V", "QV-C46V", "FS | 7F 20 01 FE 80 00 00", 0, 180, 360,
         "model 32 at 180 dpi: m 0x20"},
        /* 7 */
        {"Q35", "QV-q35", "QV-q35", "FS | 7F 01 01 FE 80 00 00", 0, 203, 406,
         "model 154 from DeviceID, the setting byte 1 (58 mm loaded)", "\"DeviceID\"=dword:0000009a\r\n",
         true},
    };
    std::string text;
    ASSERT_TRUE(suitetest::registerModule(kModule));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << row.source);
        plat::testing::TempFolder out("compact-receipt");
        DevsimProgram devsim;
        ASSERT_TRUE(devsim.start(row.model, out.path()));
        ImportDevice(row.logical, row.deviceName, TcpPort(devsim.port) + row.moreValues);
        const std::vector<std::string> receipt = {
            "POSPrinter",  row.logical, "claim",
            "1000",        "enable",    "call",
            "PrintNormal", "2",         "Receipt line 1\\nTOTAL 12.34\\n",
            "call",        "CutPaper",  "90",
            "release",     "close"};
        const std::string log = out.path() + "/commands.log";
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(::testing::Message() << "run " << run);
            std::vector<std::string> lines;
            ASSERT_TRUE(oposctl(receipt, lines, OposctlExit::Success, 120000));
            size_t results = 0;
            for (const std::string& l : lines) {
                if (l.find(" rc=") == std::string::npos) continue;
                ++results;
                EXPECT_NE(l.find(" rc=0 "), std::string::npos) << l;
            }
            EXPECT_EQ(results, 7u) << joined(lines);
            const std::string commands = plat::readFile(log).value_or("");
            EXPECT_EQ(occurrences(commands, row.enterCode), 1u)
                << "the setting record once, in the first run";
            EXPECT_EQ(occurrences(commands, "-- restart"), 1u) << commands;
            if (run == 2) {
                EXPECT_EQ(occurrences(commands, "GS P CB CB"), row.motionUnits) << commands;
            }
            const auto page = devsim::readPng(out.path() + plat::format("/page-%04d.png", run));
            ASSERT_TRUE(page) << "one page per cut\n" << commands;
            const int first =
                pageRowOf(*page,
                          devsim::renderTextLine("Receipt line 1", 1, 1, devsim::Emphasis::Off,
                                                 row.fontB ? devsim::TextFont::B : devsim::TextFont::A));
            ASSERT_GE(first, 0) << commands;
            // The lines stand as far apart as on paper: the spacing the service sent, in the
            // printer's motion unit, as the head's dots; a line is at least as high as its text.
            const int spacing = lastLineSpacing(commands, commands.rfind("TEXT \"Receipt line 1"));
            ASSERT_GT(spacing, 0) << commands;
            const devsim::Bitmap total =
                devsim::renderTextLine("TOTAL 12.34", 1, 1, devsim::Emphasis::Off,
                                       row.fontB ? devsim::TextFont::B : devsim::TextFont::A);
            EXPECT_EQ(pageRowOf(*page, total, 0, first + 1) - first,
                      std::max(spacing * row.dpi / row.unitsPerInch, total.height))
                << commands;
        }
    }
}

// A QV-q35 whose logical device has no DeviceID: the claim is refused with 106 and 10003, and
// oposctl names both and gives the service's reason on the claim's line, without any trace; the
// actions after it still run, nothing is printed, and the status says that an action failed.
TEST_F(CompactReceipts, APocket1DeviceWithoutDeviceIdIsRefusedAndSaysWhy)
{
    ASSERT_TRUE(suitetest::registerModule(kModule));
    plat::testing::TempFolder out("compact-no-device-id");
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.start("QV-q35", out.path()));
    ImportDevice("Q35", "QV-q35", TcpPort(devsim.port));
    std::vector<std::string> lines;
    ASSERT_TRUE(oposctl({"POSPrinter", "Q35", "claim", "1000", "enable", "call", "PrintNormal", "2",
                         "NEVER\\n", "release", "close"},
                        lines, OposctlExit::StepFailed, 120000));
    const std::string claim = plat::format(
        "claim rc=%d (OPOS_E_ILLEGAL) ext=%d (OPOS_EX_WRONG_PRINTER) reason=\"Pocket1 POSPrinter\\\\Q35: the "
        "logical device has no DeviceID; the printer reports model id 154\"",
        plat::opos::OPOS_E_ILLEGAL, plat::opos::OPOS_EX_WRONG_PRINTER);
    ASSERT_EQ(std::count(lines.begin(), lines.end(), claim), 1) << joined(lines);
    size_t calls = 0;
    for (const std::string& l : lines) {
        if (!l.starts_with("enable ") && !l.starts_with("call ") && !l.starts_with("release ")) continue;
        ++calls;
        EXPECT_EQ(l.find(" rc=0 "), std::string::npos) << "unclaimed, nothing else answers 0\n" << l;
        EXPECT_EQ(l.find("reason="), std::string::npos) << "the reason is the claim's only\n" << l;
    }
    EXPECT_EQ(calls, 3u) << joined(lines);
    EXPECT_EQ(lines.back(), "close rc=0 ext=0") << joined(lines);
    const std::string commands = plat::readFile(out.path() + "/commands.log").value_or("");
    EXPECT_EQ(commands.find("NEVER"), std::string::npos) << commands;
}

// A block turned right on the KX-362's 42-column leaf: the frame, the start one dot above the
// ascent, the text, print page; the page holds ink and the printer saw the start position.
TEST_F(CompactReceipts, ABlockRotatedRightOnTheFortyTwoColumnLeaf)
{
    ASSERT_TRUE(suitetest::registerModule(kModule));
    plat::testing::TempFolder out("compact-rotated");
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.start("KX-362", out.path()));
    ImportDevice("KX362-42C", "KX-362-42C", TcpPort(devsim.port));
    std::vector<std::string> lines;
    ASSERT_TRUE(
        oposctl({"POSPrinter", "KX362-42C", "claim",       "1000", "enable",    "call", "RotatePrint", "2",
                 "257",        "call",      "PrintNormal", "2",    "TURNED\\n", "call", "RotatePrint", "2",
                 "1",          "call",      "CutPaper",    "90",   "release",   "close"},
                lines, OposctlExit::Success, 120000));
    size_t results = 0;
    for (const std::string& l : lines) {
        if (l.find(" rc=") == std::string::npos) continue;
        ++results;
        EXPECT_NE(l.find(" rc=0 "), std::string::npos) << l;
    }
    EXPECT_EQ(results, 9u) << joined(lines);
    const std::string commands = plat::readFile(out.path() + "/commands.log").value_or("");
    EXPECT_EQ(occurrences(commands, "GS $ 14 00"), 1u) << commands;
    const auto page = devsim::readPng(out.path() + "/page-0001.png");
    ASSERT_TRUE(page) << commands;
    if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
        devsim::writePng(*page, std::string(dir) + "/kx362-42c-rotated-right.png");
    // The line runs down the paper at its right edge, in the printer's own font turned right.
    const devsim::Bitmap line = devsim::renderTextLine("TURNED");
    const devsim::Bitmap turned = suitetest::turnedRight(line);
    int foundX = -1, foundY = -1;
    for (int x0 = page->width - turned.width; x0 >= page->width - 64 && foundX < 0; --x0)
        for (int y0 = 0; y0 + turned.height <= std::min(page->height, 64 + turned.height) && foundX < 0;
             ++y0) {
            bool same = true;
            for (int y = 0; y < turned.height && same; ++y)
                for (int x = 0; x < turned.width && same; ++x)
                    same = (page->at(x0 + x, y0 + y) != 0) == (turned.at(x, y) != 0);
            if (same) {
                foundX = x0;
                foundY = y0;
            }
        }
    ASSERT_GE(foundX, 0) << commands;
    EXPECT_EQ(foundY, 0) << "the frame starts at the page's top";
    // The start of 20 motion units moves the line in from the paper's edge.
    EXPECT_GE(page->width - turned.width - foundX, 20) << foundX;
}

// DirectIO 1001 on a C47 printer reached as a network port: the common drawer-pulse rule lets it
// through and the printer counts one kick of the longest pulse (1000 ms asked, 510 ms sent).
TEST_F(CompactReceipts, ADrawerPulseOnANetworkPort)
{
    ASSERT_TRUE(suitetest::registerModule(kModule));
    plat::testing::TempFolder out("compact-pulse");
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.start("QV-C47", out.path()));
    ImportDevice("C47", "QV-C47",
                 plat::format("\"Port\"=\"NET\"\r\n\"IPAddress\"=\"127.0.0.1\"\r\n\"TcpPort\"=dword:%08x\r\n",
                              devsim.port));
    std::vector<std::string> lines;
    ASSERT_TRUE(oposctl({"POSPrinter", "C47", "claim", "1000", "enable", "call", "DirectIO", "1001", "@1000",
                         "@s:", "release", "close"},
                        lines, OposctlExit::Success, 120000));
    EXPECT_NE(joined(lines).find("call DirectIO rc=0"), std::string::npos) << joined(lines);
    const std::string commands = plat::readFile(out.path() + "/commands.log").value_or("");
    EXPECT_EQ(occurrences(commands, "ESC p 01 FF FF"), 1u) << commands;
}

// Barcodes on a QV-C49 as an application prints them: Code 39 through the family's own builder
// and QR Code as an image read back by ZXingReader from devsim's pages; Data Matrix, which the
// printer's barcode command lacks, is refused with 10006 and sends nothing.
TEST_F(CompactReceipts, TheC49PrintsTheSymbolsItsCommandTakes)
{
    if (!plat::fileExists(devsim::testing::kZXingReader))
        GTEST_SKIP() << "ZXingReader is not installed (zxing-cpp-tools)";
    ASSERT_TRUE(suitetest::registerModule(kModule));
    plat::testing::TempFolder out("c49-barcodes");
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.start("QV-C49", out.path()));
    ImportDevice("C49", "QV-C49", TcpPort(devsim.port));
    std::vector<std::string> lines;
    ASSERT_TRUE(oposctl({"POSPrinter",   "C49", "claim",         "1000",     "enable", "call",
                         "PrintBarCode", "2",   "s:CODE39 TEST", "108",      "80",     "500",
                         "-2",           "-11", "call",          "CutPaper", "90",     "call",
                         "PrintBarCode", "2",   "s:HELLO 123",   "204",      "200",    "200",
                         "-2",           "-11", "call",          "CutPaper", "90",     "call",
                         "PrintBarCode", "2",   "s:DATA MATRIX", "203",      "200",    "200",
                         "-2",           "-11", "release",       "close"},
                        lines, OposctlExit::StepFailed, 120000));
    std::vector<std::string> calls;
    for (const std::string& l : lines)
        if (l.starts_with("call ")) calls.push_back(l);
    ASSERT_EQ(calls.size(), 5u) << joined(lines);
    for (size_t k = 0; k < 4; ++k) EXPECT_NE(calls[k].find(" rc=0 "), std::string::npos) << calls[k];
    EXPECT_NE(calls[4].find("rc=106 (OPOS_E_ILLEGAL) ext=10006 (OPOS_EX_NOT_SUPPORTED)"), std::string::npos)
        << calls[4];
    const std::string commands = plat::readFile(out.path() + "/commands.log").value_or("");
    // Nothing follows the second cut but the release.
    const size_t lastCut = commands.rfind("GS V");
    ASSERT_NE(lastCut, std::string::npos) << commands;
    EXPECT_EQ(commands.find("GS ( k", lastCut), std::string::npos) << commands;
    EXPECT_EQ(commands.find("GS k", lastCut), std::string::npos) << commands;
    EXPECT_FALSE(plat::fileExists(out.path() + "/page-0003.png")) << commands;
    const std::pair<const char*, const char*> expected[] = {{"page-0001", "Code39 CODE39 TEST"},
                                                            {"page-0002", "QRCode HELLO 123"}};
    for (const auto& [name, symbol] : expected) {
        SCOPED_TRACE(name);
        const auto page = devsim::readPng(out.path() + "/" + name + ".png");
        ASSERT_TRUE(page) << commands;
        // The page with a white margin, as a scanner sees paper.
        const devsim::Bitmap padded = devsim::testing::withMargin(*page);
        const std::string png = at(std::string("c49-") + name + ".png");
        devsim::writePng(padded, png);
        if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
            devsim::writePng(padded, std::string(dir) + "/c49-" + name + ".png");
        std::string read, found;
        for (const std::string& seen : devsim::testing::readSymbols(png, &read)) found += "[" + seen + "]";
        EXPECT_NE(found.find(std::string("[") + symbol + "]"), std::string::npos) << read;
    }
}

}   // namespace
