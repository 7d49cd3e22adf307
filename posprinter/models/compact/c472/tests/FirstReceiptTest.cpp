// The first receipt on a QV-C47II, as a person prints it: the production module registered with
// regsvr, the logical device "C47II" imported with reg, the simulated QV-C47II started as the
// devsim program, and oposctl printing two lines and cutting. The first claim finds the power-on
// notification off, writes the printer's setting record and waits for its restart; a second run
// finds it on and writes nothing.
#include "posprinter/tests/DevsimInstallation.h"

namespace {

using namespace posprinter::testing;

using FirstReceipt = posprinter::testing::DevsimInstallation;

TEST_F(FirstReceipt, TwoLinesAndACutOnTheQvC47II)
{
    plat::testing::TempFolder out("first-receipt");
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.start("QV-C47II", out.path()));

    ASSERT_TRUE(suitetest::registerModule(kModule));
    ImportDevice("C47II", "QV-C47II", TcpPort(devsim.port));

    const std::vector<std::string> receipt = {"POSPrinter",  "C47II",    "claim",
                                              "1000",        "enable",   "call",
                                              "PrintNormal", "2",        "Receipt line 1\\nTOTAL 12.34\\n",
                                              "call",        "CutPaper", "90",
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
        // The setting record went once, in the first run, and the printer restarted for it.
        EXPECT_EQ(occurrences(commands, "GS ( C"), 1u) << commands;
        EXPECT_EQ(occurrences(commands, "-- restart"), 1u) << commands;
        EXPECT_EQ(occurrences(commands, "FS |"), 2u) << "enter and leave";

        const auto page = devsim::readPng(out.path() + plat::format("/page-%04d.png", run));
        ASSERT_TRUE(page) << "one page per cut\n" << commands;
        const int first = pageRowOf(*page, devsim::renderTextLine("Receipt line 1"));
        ASSERT_GE(first, 0) << commands;
        // The lines stand as far apart as on paper: the spacing the service sent, in the
        // family's 1/406 inch, as dots of the 203 dpi head.
        const int spacing = lastLineSpacing(commands, commands.rfind("TEXT \"Receipt line 1"));
        ASSERT_GT(spacing, 0) << commands;
        EXPECT_EQ(pageRowOf(*page, devsim::renderTextLine("TOTAL 12.34"), 0, first + 1) - first,
                  spacing * 203 / 406)
            << commands;
    }
}

}   // namespace
