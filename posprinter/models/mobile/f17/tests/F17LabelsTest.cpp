// The F17 family's paper as a person prints on it: the production module registered with regsvr,
// the logical devices "F17" (QV-F17B) and "F17L" (QV-F17PEELERB) imported with reg, the simulated
// printer started as the devsim program with a person's standard input, and oposctl. On the receipt
// model the first claim writes memory switch 8 and waits out the printer's restart (the printer
// goes as soon as it takes the write), two lines go out, the layout for paper with marks is set in
// 0.01 mm and MarkFeed feeds to the next mark; the battery answers what the person set. The second
// claim writes no switch. On the label model the layout for gap labels is set, the peel mode
// switched on and the label fed to the peeler, where it waits until the person takes it.
#include "posprinter/models/mobile/common/tests/MobileProcessFixture.h"
#include "testing/PersonAtThePeeler.h"

#include <cstdlib>

namespace {

using namespace posprinter::testing;

class F17Labels : public posprinter::testing::MobileProcessFixture {
protected:
    // Every oposctl line with a result says rc=0; there are `calls` of them.
    static void ExpectSuccess(const std::vector<std::string>& lines, size_t calls)
    {
        const std::vector<std::string> results = Results(lines);
        MobileProcessFixture::ExpectSuccess(lines);
        EXPECT_EQ(results.size(), calls) << joined(lines);
    }
};

TEST_F(F17Labels, ReceiptToTheMarkWithTheBatteryAsSet)
{
    plat::testing::TempFolder out("f17-receipt");
    DevsimProgram devsim;
    suitetest::PersonAtThePeeler person;
    ASSERT_TRUE(person.start(devsim, "QV-F17B", out.path()));
    ASSERT_TRUE(person.say("battery 3 1", "devsim battery 3 charging"));
    Install("F17", "QV-F17B", devsim.port);
    const std::vector<std::string> args = {
        "POSPrinter", "F17",         "claim",   "1000", "enable",  "call",          "PrintNormal",
        "2",          "Receipt line 1\\nTOTAL 12.34\\n", "set", "MapMode", "4", "call", "DirectIO", "700", "@0",
        "@s:51,3000,400,0,0,0,8000", "call",    "MarkFeed", "8",   "call",          "DirectIO", "1100", "@0",
        "@s:",        "release",     "close"};
    const std::string log = out.path() + "/commands.log";
    // Memory switch 8 written in the user setting mode, and the printer's restart on it; then the
    // port's status request that finds it back, and the initialisation again with the battery request.
    const std::string switchWrite = "ESC = 01\nGS ( E 03 00 01 49 4E\n"
                                    "GS ( E 0A 00 03 08 32 32 32 32 32 32 32 31\n"
                                    "GS ( E 04 00 02 4F 55 54\n-- restart (1500 ms)\n-- back after restart\n"
                                    "DLE EOT 01\nESC = 01\nDLE ENQ 02\n";
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(::testing::Message() << "run " << run);
        std::vector<std::string> lines;
        ASSERT_TRUE(oposctl(args, lines, OposctlExit::Success, 120000)) << plat::readFile(log).value_or("");
        ExpectSuccess(lines, 10);
        // Level 3 on the charger: 0x200 and 0x40.
        EXPECT_TRUE(HasLine(lines, "call DirectIO rc=0 ext=0 arg2=576")) << joined(lines);
        const std::string commands = plat::readFile(log).value_or("");
        EXPECT_EQ(occurrences(commands, switchWrite), 1u) << "the switch written once, in the first run\n"
                                                          << commands;
        EXPECT_EQ(occurrences(commands, "-- restart"), 1u) << commands;
        const size_t restarted = commands.find("-- back after restart");
        ASSERT_NE(restarted, std::string::npos) << commands;
        EXPECT_NE(commands.find("DLE DC4 07 05", restarted), std::string::npos) << "the battery asked again\n"
                                                                                 << commands;
        // The layout (FS ( L 0x21) and the feed to the next mark (FS ( L 'C' '1').
        EXPECT_EQ(occurrences(commands, "-- paper layout kind 3, width 800"), static_cast<size_t>(run)) << commands;
        EXPECT_EQ(occurrences(commands, "FS ( L 02 00 43 31"), static_cast<size_t>(run)) << commands;
        EXPECT_EQ(occurrences(commands, "-- label fed to the next top of form"), static_cast<size_t>(run))
            << commands;
        const auto page = devsim::readPng(out.path() + plat::format("/page-%04d.png", run));
        ASSERT_TRUE(page) << "the form ends at the mark\n" << commands;
        if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
            devsim::writePng(*page, plat::format("%s/f17-receipt-run%d.png", dir, run));
        const int first = pageRowOf(*page, devsim::renderTextLine("Receipt line 1"));
        EXPECT_GE(first, 0) << commands;
        EXPECT_GT(pageRowOf(*page, devsim::renderTextLine("TOTAL 12.34"), 0, first + 1), first) << commands;
    }
}

TEST_F(F17Labels, LabelWaitsAtThePeelerUntilTaken)
{
    plat::testing::TempFolder out("f17-label");
    DevsimProgram devsim;
    suitetest::PersonAtThePeeler person;
    ASSERT_TRUE(person.start(devsim, "QV-F17PEELERB", out.path()));
    Install("F17L", "QV-F17PEELERB", devsim.port);
    const std::string log = out.path() + "/commands.log";
    std::vector<std::string> lines;
    plat::testing::OposctlProcess app =
        startOposctl({"POSPrinter", "F17L", "claim", "1000", "enable", "set", "MapMode", "4", "call", "DirectIO",
                      "700", "@0", "@s:49,5080,300,0,0,0,5800", "call", "DirectIO", "750", "@1", "@s:", "call",
                      "PrintNormal", "2", "Label line 1\\n", "call", "DirectIO", "200", "@0", "@s:", "release",
                      "close"});
    ASSERT_TRUE(app.started());
    // The feed to the peeler ends once the person took the label.
    EXPECT_TRUE(person.take(1));
    ASSERT_TRUE(finish(app, lines, OposctlExit::Success, 120000)) << plat::readFile(log).value_or("");
    ExpectSuccess(lines, 10);
    const std::string commands = plat::readFile(log).value_or("");
    EXPECT_NE(commands.find("-- paper layout kind 1, width 579"), std::string::npos) << commands;
    // The claim's identification asks the peeler and the layout the printer keeps.
    const size_t peeler = commands.find("GS I 21");
    EXPECT_NE(peeler, std::string::npos) << commands;
    EXPECT_LT(commands.find("FS ( L 02 00 22 40", peeler), commands.find("-- paper layout kind 1")) << commands;
    EXPECT_NE(commands.find("FS ( L 02 00 41 30\n-- label fed to the peeler"), std::string::npos) << commands;
    const size_t waits = commands.find("-- label waits to be taken"), taken = commands.find("-- label taken");
    ASSERT_NE(taken, std::string::npos) << commands;
    EXPECT_LT(waits, taken) << commands;
    const auto page = devsim::readPng(out.path() + "/page-0001.png");
    ASSERT_TRUE(page) << "the label is its own picture\n" << commands;
    if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
        devsim::writePng(*page, plat::format("%s/f17-label.png", dir));
    // The label station's font is font B (ESC M 1).
    EXPECT_NE(commands.find("ESC M 01\nGS b 00\nESC 3 1E\nTEXT \"Label line 1\""), std::string::npos) << commands;
    EXPECT_GE(
        pageRowOf(*page,
                  devsim::renderTextLine("Label line 1", 1, 1, devsim::Emphasis::Off, devsim::TextFont::B)),
        0)
        << commands;
    EXPECT_TRUE(person.say("label take", "devsim label take: no label waits")) << "the one label was taken";
}

}   // namespace
