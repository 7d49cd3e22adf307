// The F47 family's paper as a person prints on it: the logical device "F47" (QV-F47B) on the
// simulated printer started as the devsim program, and oposctl. The layouts are set in 0.01 mm:
// plain paper, then paper with marks, on which MarkFeed to the next mark ends the form and the feed
// to the cutter is not offered; the buzzer takes the patterns up to ':' only. The first claim writes
// memory switch 8 and waits out the restart; the second writes no switch.
#include "posprinter/models/mobile/common/tests/MobileProcessFixture.h"

#include <cstdlib>

namespace {

using namespace posprinter::testing;

class F47Paper : public posprinter::testing::MobilePaperFixture {};

TEST_F(F47Paper, LayoutsMarkFeedAndBuzzer)
{
    ASSERT_NO_FATAL_FAILURE(StartPrinter("f47-receipt", "F47", "QV-F47B"));
    std::vector<std::string> lines;
    ASSERT_TRUE(oposctl({"POSPrinter", "F47", "claim", "1000", "enable", "set", "MapMode", "4", "call", "DirectIO",
                         "700", "@0", "@s:48,0,0,0,0,0,5800", "call", "DirectIO", "700", "@0",
                         "@s:51,3000,400,0,0,0,5800", "call", "PrintNormal", "2", "Form line 1\\n", "call",
                         "MarkFeed", "8", "call", "MarkFeed", "2", "call", "DirectIO", "1000", "@58", "@s:", "call",
                         "DirectIO", "1000", "@59", "@s:", "release", "close"},
                        lines, OposctlExit::StepFailed, 120000))
        << plat::readFile(log).value_or("");
    const std::vector<std::string> results = Results(lines);
    const std::vector<std::string> refused = {"call MarkFeed rc=106 (OPOS_E_ILLEGAL) ext=10009",
                                              "call DirectIO rc=114 (OPOS_E_EXTENDED) ext=300002"};
    for (const std::string& l : results) {
        bool expectedRefusal = false;
        for (const std::string& r : refused) expectedRefusal = expectedRefusal || l.find(r) != std::string::npos;
        if (!expectedRefusal) {
            EXPECT_NE(l.find(" rc=0 "), std::string::npos) << l;
        }
    }
    for (const std::string& r : refused) EXPECT_TRUE(HasLine(lines, r)) << r << "\n" << joined(lines);
    const std::string commands = plat::readFile(log).value_or("");
    EXPECT_EQ(occurrences(commands, "-- restart (1500 ms)\n-- back after restart"), 1u) << commands;
    // Plain paper: FS ( L 0x21 '0' "0;0;0;0;0;580;" (21 bytes) and GS W 384; then paper with marks.
    EXPECT_NE(commands.find("FS ( L 10 00 21 30 30 3B 30 3B 30 3B 30 3B ... (21 bytes)\n"
                            "-- paper layout kind 0, width 580\nGS W 80 01\n"),
              std::string::npos)
        << commands;
    EXPECT_NE(commands.find("FS ( L 13 00 21 33 33 30 30 3B 34 30 3B 30 ... (24 bytes)\n"
                            "-- paper layout kind 3, width 580\nGS W 80 01\n"),
              std::string::npos)
        << commands;
    EXPECT_EQ(occurrences(commands, "FS ( L 02 00 43 31\n-- label fed to the next top of form"), 1u) << commands;
    EXPECT_EQ(commands.find("FS ( L 02 00 42 31"), std::string::npos) << "no feed to the cutter\n" << commands;
    EXPECT_EQ(occurrences(commands, "ESC ( A"), 1u) << "one pattern sounded\n" << commands;
    EXPECT_NE(commands.find("ESC ( A 04 00 30 3A 01 0A"), std::string::npos) << commands;
    const auto page = devsim::readPng(Out() + "/page-0001.png");
    ASSERT_TRUE(page) << "the form ends at the mark\n" << commands;
    if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
        devsim::writePng(*page, plat::format("%s/f47-form.png", dir));
    // The receipt's font 2 is ESC M 1, font B.
    EXPECT_GE(
        pageRowOf(*page,
                  devsim::renderTextLine("Form line 1", 1, 1, devsim::Emphasis::Off, devsim::TextFont::B)),
        0)
        << commands;

    const size_t before = commands.size();
    lines.clear();
    ASSERT_TRUE(oposctl({"POSPrinter", "F47", "claim", "1000", "enable", "release", "close"}, lines,
                        OposctlExit::Success, 120000));
    const std::string after = plat::readFile(log).value_or("").substr(before);
    EXPECT_NE(after.find("DLE DC4 07 05"), std::string::npos) << after;
    EXPECT_EQ(after.find("-- restart"), std::string::npos) << "the second claim writes no switch\n" << after;
}

}   // namespace
