// The multi-font compact family as an application reaches it, each a process of its own on
// devsim's compact models: "Q64IIMF" ("QV-q64II_MltFontU" on QV-q35) prints the UTF-8 receipt with
// the printer switched to UTF-8 in the initialisation, the font priorities in front of the data and
// the setting written once with the model byte 1; "Q72MF" ("QV-q72_MltFont" on QV-q72) with
// "OptionPaperIndex" 3 sets the motion units after each initialisation; "Q98MF" ("QV-q98_MltFont"
// on QV-q98M) sets none and answers DirectIO 2100 by the printer's sensors.
#include "posprinter2/tests/CompactProcessFixture.h"

using plat::testing::OposctlExit;
using plat::testing::OposctlRun;
using namespace posprinter2_family;

namespace {

// What the family sends in front of the data: the font priorities for a character set without
// its own.
const std::string kFontPriorities = "FS ( C 03 00 3C 00 00\n-- font priority 0: 0\nFS ( C 03 00 3C 01 0B\n"
                                    "-- font priority 1: 11\n";

using PocketMultiFontProcess = CompactProcess;

// The receipt: a line of ASCII, then hiragana A (three UTF-8 bytes, given to oposctl as the
// characters of those bytes) before " TOTAL 12.34": on the page the second line begins with a wide
// cell with ink in its second half. On the 58 mm paper of the QV-q35 the family prints in the
// printer's font B (ESC M 1): 9 x 17 cells, the wide one 18 x 17.
TEST_F(PocketMultiFontProcess, Utf8ReceiptAndTheSettingWrittenOnce)
{
    install("QV-q35", "Q64IIMF", "QV-q64II_MltFontU", 154);
    std::string log;
    const OposctlRun run =
        runLogged({"POSPrinter", "Q64IIMF", "claim", "1000", "enable", "call", "PrintNormal", "2",
                   "Receipt line 1\\n\\xE3\\x81\\x82 TOTAL 12.34\\n", "call", "CutPaper", "90", "release", "close"},
                  log);
    ASSERT_TRUE(plat::testing::endedWith(run, OposctlExit::Success)) << run.text() << log;
    for (const char* line : {"claim rc=0 ext=0", "enable rc=0 ext=0", "call PrintNormal rc=0 ext=0",
                             "call CutPaper rc=0 ext=0", "release rc=0 ext=0", "close rc=0 ext=0"})
        EXPECT_TRUE(has(run.lines, line)) << line << "\n" << run.text();
    expectSettingWritten(log, 1, 'C', "ESC @\nFS ( C 02 00 30 02\n-- UTF-8 text\n");
    const std::vector<std::string> wanted = {"-- restart", "FS ( C 02 00 30 02\n", kFontPriorities + "ESC M 01\n",
                                             "TEXT \"Receipt line 1\"\nLF\nTEXT \"\\xE3\\x81\\x82 TOTAL 12.34\"\n"};
    EXPECT_EQ(inOrder(log, wanted).size(), wanted.size()) << log;
    const std::optional<devsim::Bitmap> picture = page(1);
    ASSERT_TRUE(picture) << log;
    const int first = pageRowOf(
        *picture, devsim::renderTextLine("Receipt line 1", 1, 1, devsim::Emphasis::Off, devsim::TextFont::B));
    ASSERT_GE(first, 0) << log;
    const int second = pageRowOf(
        *picture, devsim::renderTextLine(" TOTAL 12.34", 1, 1, devsim::Emphasis::Off, devsim::TextFont::B),
        18, first + 1);
    ASSERT_GT(second, first) << "\" TOTAL 12.34\" after one wide cell";
    EXPECT_TRUE(inkIn(*picture, second, 17, 9, 18)) << "the wide cell";
    EXPECT_FALSE(inkIn(*picture, second, 24, 0, 1)) << "nothing before it";

    const OposctlRun again = runLogged({"POSPrinter", "Q64IIMF", "claim", "1000", "enable", "release", "close"}, log);
    ASSERT_TRUE(plat::testing::endedWith(again, OposctlExit::Success)) << again.text() << log;
    expectNothingWritten(log);
}

// "OptionPaperIndex" 3: GS P 180 180 after each initialisation (the claim's two, around the restart).
TEST_F(PocketMultiFontProcess, Pocket2MultiFontMotionUnits)
{
    install("QV-q72", "Q72MF", "QV-q72_MltFont", 161, "\"OptionPaperIndex\"=dword:00000003\r\n");
    std::string log;
    const OposctlRun run = runLogged({"POSPrinter", "Q72MF", "claim", "1000", "enable", "call", "PrintNormal", "2",
                                      "Receipt line 1\\n", "release", "close"},
                                     log);
    ASSERT_TRUE(plat::testing::endedWith(run, OposctlExit::Success)) << run.text() << log;
    EXPECT_TRUE(has(run.lines, "call PrintNormal rc=0 ext=0")) << run.text();
    const std::vector<std::string> wanted = {"ESC @\n",         "GS P B4 B4\n", "-- restart",
                                             "FS ( C 02 00 30 02\n", "GS P B4 B4\n", "TEXT \"Receipt line 1\""};
    EXPECT_EQ(inOrder(log, wanted).size(), wanted.size()) << log;
    EXPECT_EQ(occurrences(log, "GS P B4 B4\n"), 2u) << log;
}

// The QV-q98 multi-font model: no motion units; DirectIO 2100 0 with both sensors off, 1 once
// sensor 2 is on, -1 once sensor 3 is.
TEST_F(PocketMultiFontProcess, Pocket98MultiFontSensorStatus)
{
    install("QV-q98M", "Q98MF", "QV-q98_MltFont", 167);
    const std::string log = expectSensorStatus("Q98MF");
    EXPECT_EQ(log.find("GS P"), std::string::npos) << log;
}

}   // namespace
