// The F25II family's paper as a person prints on it: the logical devices "F25II" (QV-F25IIB) and
// "F25IIL" (QV-F25IIPEELERB) on the simulated printer started as the devsim program with a
// person's standard input, and oposctl. On the receipt model the first claim writes memory switch
// 8 and waits out the restart, then reads the user setting without a paper-index write; two lines
// and a cut give the first page, and the battery answers what the person set by the family's
// table. The model has no paper layout: DirectIO 700 is the common dispatcher's and sends nothing.
// On the label model the gap-label layout is set, the peel mode switched on and the label fed to
// the peeler, where it waits until the person takes it.
#include "posprinter/models/mobile/common/tests/MobileProcessFixture.h"

#include <cstdlib>

namespace {

using namespace posprinter::testing;

class F25IIPaper : public posprinter::testing::MobilePaperFixture {};

TEST_F(F25IIPaper, ReceiptClaimCutAndBattery)
{
    ASSERT_NO_FATAL_FAILURE(StartPrinter("f25ii-receipt", "F25II", "QV-F25IIB"));
    ASSERT_TRUE(person.say("battery 3 1", "devsim battery 3 charging"));
    std::vector<std::string> lines;
    ASSERT_TRUE(oposctl({"POSPrinter", "F25II", "claim", "1000", "enable", "call", "PrintNormal", "2",
                         "Receipt line 1\\nTOTAL 12.34\\n", "call", "CutPaper", "90", "call", "DirectIO", "1100",
                         "@0", "@s:", "release", "close"},
                        lines, OposctlExit::Success, 120000))
        << plat::readFile(log).value_or("");
    ExpectSuccess(lines);
    // Level 3 on the charger: 0x200 and, by the family's table, 0x02.
    EXPECT_TRUE(HasLine(lines, "call DirectIO rc=0 ext=0 arg2=514")) << joined(lines);
    const std::string commands = plat::readFile(log).value_or("");
    // The switch write and the restart, then the user setting read (customize value 3) with no
    // setting written after it, and the initialisation again with the battery request.
    const std::string switchWrite = "ESC = 01\nGS ( E 03 00 01 49 4E\n"
                                    "GS ( E 0A 00 03 08 32 32 32 32 32 32 32 31\n"
                                    "GS ( E 04 00 02 4F 55 54\n-- restart (1500 ms)\n-- back after restart\n";
    EXPECT_EQ(occurrences(commands, switchWrite), 1u) << commands;
    const size_t restarted = commands.find("-- back after restart");
    ASSERT_NE(restarted, std::string::npos) << commands;
    const size_t setting = commands.find("ESC = 01\nGS ( E 02 00 06 03\n", restarted);
    ASSERT_NE(setting, std::string::npos) << commands;
    EXPECT_NE(commands.find("DLE DC4 07 05", setting), std::string::npos) << commands;
    EXPECT_EQ(commands.find("GS ( E 03 00 01 49 4E", setting), std::string::npos) << "no paper index written\n"
                                                                                 << commands;
    EXPECT_EQ(occurrences(commands, "-- restart"), 1u) << commands;
    const auto page = devsim::readPng(Out() + "/page-0001.png");
    ASSERT_TRUE(page) << "the cut ends the receipt\n" << commands;
    if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
        devsim::writePng(*page, plat::format("%s/f25ii-receipt.png", dir));
    // The receipt's font is font B (ESC M 1).
    const int first = pageRowOf(
        *page, devsim::renderTextLine("Receipt line 1", 1, 1, devsim::Emphasis::Off, devsim::TextFont::B));
    EXPECT_GE(first, 0) << commands;
    EXPECT_GT(
        pageRowOf(*page,
                  devsim::renderTextLine("TOTAL 12.34", 1, 1, devsim::Emphasis::Off, devsim::TextFont::B), 0,
                  first + 1),
        first)
        << commands;

    // No paper layout on the model: the common dispatcher answers and nothing goes out.
    const size_t before = plat::readFile(log).value_or("").size();
    lines.clear();
    ASSERT_TRUE(oposctl({"POSPrinter", "F25II", "claim", "1000", "enable", "call", "DirectIO", "700", "@0",
                         "@s:48,0,0,0,0,0,8000", "release", "close"},
                        lines, OposctlExit::StepFailed, 120000));
    EXPECT_TRUE(HasLine(lines, "call DirectIO rc=106 (OPOS_E_ILLEGAL) ext=10006")) << joined(lines);
    const std::string after = plat::readFile(log).value_or("").substr(before);
    EXPECT_EQ(after.find("FS ( L"), std::string::npos) << after;
    EXPECT_EQ(after.find("-- restart"), std::string::npos) << "the second claim writes no switch\n" << after;
}

TEST_F(F25IIPaper, LabelWaitsAtThePeelerUntilTaken)
{
    ASSERT_NO_FATAL_FAILURE(StartPrinter("f25ii-label", "F25IIL", "QV-F25IIPEELERB"));
    std::vector<std::string> lines;
    plat::testing::OposctlProcess app =
        startOposctl({"POSPrinter", "F25IIL", "claim", "1000", "enable", "set", "MapMode", "4", "call", "DirectIO",
                      "700", "@0", "@s:49,5080,300,0,0,0,5800", "call", "DirectIO", "750", "@1", "@s:", "call",
                      "PrintNormal", "2", "Label line 1\\n", "call", "DirectIO", "200", "@0", "@s:", "release",
                      "close"});
    ASSERT_TRUE(app.started());
    EXPECT_TRUE(person.take(1));
    ASSERT_TRUE(finish(app, lines, OposctlExit::Success, 120000)) << plat::readFile(log).value_or("");
    ExpectSuccess(lines);
    const std::string commands = plat::readFile(log).value_or("");
    EXPECT_NE(commands.find("-- paper layout kind 1, width 579"), std::string::npos) << commands;
    EXPECT_NE(commands.find("FS ( L 02 00 41 30\n-- label fed to the peeler"), std::string::npos) << commands;
    const size_t waits = commands.find("-- label waits to be taken"), taken = commands.find("-- label taken");
    ASSERT_NE(taken, std::string::npos) << commands;
    EXPECT_LT(waits, taken) << commands;
    const auto page = devsim::readPng(Out() + "/page-0001.png");
    ASSERT_TRUE(page) << "the label is its own picture\n" << commands;
    if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
        devsim::writePng(*page, plat::format("%s/f25ii-label.png", dir));
    EXPECT_GE(
        pageRowOf(*page,
                  devsim::renderTextLine("Label line 1", 1, 1, devsim::Emphasis::Off, devsim::TextFont::B)),
        0)
        << commands;
    EXPECT_TRUE(person.say("label take", "devsim label take: no label waits")) << "the one label was taken";
}

}   // namespace
