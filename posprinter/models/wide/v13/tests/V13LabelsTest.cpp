// The labels of the V13 families as a person prints them: the production module registered with
// regsvr, the logical devices "V13" (QV-V13), "V13P" (QV-V13U, with a peeler) and "LF"
// (QV-V13LinerFree) imported with reg, the simulated printer started as the devsim program, and
// oposctl printing two lines and feeding the label out with MarkFeed (the liner-free printer
// cuts). The first claim switches the power-on notification on (memory switch 1) and, with
// OptionPaperWidth 58, writes customize value 117 := 58, each with a restart; the second claim
// writes nothing. RecLineWidth reads 0 before the claim and the claimed paper's width once enabled.
// On the peeler model the label waits at the peeler until a person takes it
// (devsim's standard input `label take`), and nothing joins a receipt transaction after its take-up
// feed until the transaction is printed.
#include "posprinter/tests/DevsimInstallation.h"
#include "testing/PersonAtThePeeler.h"
#include "platform/testing/PlatformTesting.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

using namespace posprinter::testing;

class V13Labels : public posprinter::testing::DevsimInstallation {
protected:
    void Install(const std::string& logical, const std::string& deviceName, int port, const std::string& extra)
    {
        ASSERT_TRUE(suitetest::registerModule(kModule));
        ImportDevice(logical, deviceName, TcpPort(port) + extra);
    }
    // Every oposctl line with a result says rc=0; there are `calls` of them.
    static void ExpectSuccess(const std::vector<std::string>& lines, size_t calls)
    {
        size_t results = 0;
        for (const std::string& l : lines) {
            if (l.find(" rc=") == std::string::npos) continue;
            ++results;
            EXPECT_NE(l.find(" rc=0 "), std::string::npos) << l;
        }
        EXPECT_EQ(results, calls) << joined(lines);
    }
};

TEST_F(V13Labels, TwoLinesAndAMarkFeedOnEachFamily)
{
    struct Row {
        const char* logical;
        const char* model;   // devsim's model file and the device name
        const char* extra;   // registry lines
        const char* feed;    // the call that ends the label, and its argument
        const char* amount;
        size_t restarts;     // in the first run
        size_t widthWrites;  // customize value 117 := 58, in the first run
        const char* source;
        bool peeler;         // the label waits at the peeler until taken
        const char* lineWidth;   // RecLineWidth once enabled: the paper the claim found
    };
    const Row rows[] = {
        {"V13", "QV-V13", "\"OptionPaperWidth\"=dword:0000003a\r\n", "MarkFeed", "4", 2, 1,
         "the notification and the paper width 58 written, a restart each; fed to the current top of form", false, "416"},
        {"V13P", "QV-V13U", "", "MarkFeed", "1", 1, 0, "the peeler model: fed to the take-up position", true, "576"},
        {"LF", "QV-V13LinerFree", "\"OptionColumnMode\"=dword:00000002\r\n\"OptionPaperIndex\"=dword:00000001\r\n",
         "CutPaper", "90", 1, 0, "liner-free: no width write; cut", false, "552"},
    };
    const std::string widthWrite = "GS ( E 04 00 05 75 3A 00";
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.logical << ": " << row.source);
        plat::testing::TempFolder out(std::string("v13-label-") + row.logical);
        DevsimProgram devsim;
        suitetest::PersonAtThePeeler person;
        if (row.peeler)
            ASSERT_TRUE(person.start(devsim, row.model, out.path()));
        else
            ASSERT_TRUE(devsim.start(row.model, out.path()));
        Install(row.logical, row.model, devsim.port, row.extra);
        const std::vector<std::string> label = {
            "POSPrinter", row.logical, "get",  "RecLineWidth", "claim", "1000", "enable", "get", "RecLineWidth",
            "call",       "PrintNormal", "2",  "Label line 1\\nTOTAL 12.34\\n", "call", row.feed, row.amount,
            "release",    "close"};
        const std::string log = out.path() + "/commands.log";
        size_t restartsBefore = 0, writesBefore = 0;
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(::testing::Message() << "run " << run);
            std::vector<std::string> lines;
            if (row.peeler) {
                plat::testing::OposctlProcess app = startOposctl(label);
                ASSERT_TRUE(app.started());
                EXPECT_TRUE(person.take(static_cast<size_t>(run)));
                ASSERT_TRUE(finish(app, lines, OposctlExit::Success, 120000)) << plat::readFile(log).value_or("");
            } else {
                ASSERT_TRUE(oposctl(label, lines, OposctlExit::Success, 120000)) << plat::readFile(log).value_or("");
            }
            ExpectSuccess(lines, 7);
            // RecLineWidth reads 0 until the printer is claimed and enabled; then the width of the
            // paper the claim found (58 mm on V13, the liner-free 80 mm paper in mode 6).
            const std::vector<std::string> widths = {"get RecLineWidth value=0",
                                                     std::string("get RecLineWidth value=") + row.lineWidth};
            std::vector<std::string> read;
            for (const std::string& l : lines)
                if (l.starts_with("get RecLineWidth")) read.push_back(l);
            EXPECT_EQ(read, widths) << joined(lines);
            const std::string commands = plat::readFile(log).value_or("");
            const size_t restarts = occurrences(commands, "-- restart");
            const size_t writes = occurrences(commands, widthWrite);
            if (run == 1) {
                EXPECT_EQ(restarts, row.restarts) << commands;
                EXPECT_EQ(writes, row.widthWrites) << commands;
            } else {
                EXPECT_EQ(restarts, restartsBefore) << "the second run writes nothing\n" << commands;
                EXPECT_EQ(writes, writesBefore) << commands;
            }
            restartsBefore = restarts;
            writesBefore = writes;
            const auto page = devsim::readPng(out.path() + plat::format("/page-%04d.png", run));
            ASSERT_TRUE(page) << "one page per label\n" << commands;
            if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
                devsim::writePng(*page, plat::format("%s/v13-label-%s-run%d.png", dir, row.logical, run));
            EXPECT_GE(pageRowOf(*page, devsim::renderTextLine("Label line 1")), 0) << commands;
            EXPECT_GE(pageRowOf(*page, devsim::renderTextLine("TOTAL 12.34")), 0) << commands;
        }
    }
}

}   // namespace

namespace {

TEST_F(V13Labels, NothingJoinsATransactionAfterTheTakeUpFeedOnThePeeler)
{
    plat::testing::TempFolder out("v13-label-V13P-transaction");
    DevsimProgram devsim;
    suitetest::PersonAtThePeeler person;
    ASSERT_TRUE(person.start(devsim, "QV-V13U", out.path()));
    Install("V13P", "QV-V13U", devsim.port, "");
    std::vector<std::string> lines;
    plat::testing::OposctlProcess app = startOposctl(
        {"POSPrinter", "V13P", "claim", "1000", "enable", "call", "TransactionPrint", "2", "11", "call", "PrintNormal",
         "2", "First label\\n", "call", "MarkFeed", "1", "call", "PrintNormal", "2", "Too late\\n", "call",
         "TransactionPrint", "2", "12", "call", "PrintNormal", "2", "Next label\\n", "release", "close"});
    ASSERT_TRUE(app.started());
    // The transaction's label waits at the peeler; the next label prints once it is taken.
    EXPECT_TRUE(person.take(1));
    ASSERT_TRUE(finish(app, lines, OposctlExit::StepFailed, 120000));
    size_t refused = 0, results = 0;
    for (const std::string& l : lines) {
        if (l.find(" rc=") == std::string::npos) continue;
        ++results;
        if (l.find("PrintNormal rc=106") != std::string::npos && l.find("ext=10010") != std::string::npos) ++refused;
        else EXPECT_NE(l.find(" rc=0 "), std::string::npos) << l;
    }
    EXPECT_EQ(results, 11u) << joined(lines);
    EXPECT_EQ(refused, 1u) << "only the print after the take-up feed\n" << joined(lines);
    const std::string commands = plat::readFile(out.path() + "/commands.log").value_or("");
    const auto page = devsim::readPng(out.path() + "/page-0001.png");
    ASSERT_TRUE(page) << "the transaction's label\n" << commands;
    EXPECT_GE(pageRowOf(*page, devsim::renderTextLine("First label")), 0) << commands;
    EXPECT_LT(pageRowOf(*page, devsim::renderTextLine("Too late")), 0) << commands;
    const size_t waits = commands.find("-- label waits to be taken"), taken = commands.find("-- label taken");
    ASSERT_NE(taken, std::string::npos) << commands;
    EXPECT_LT(waits, taken);
    EXPECT_EQ(occurrences(commands, "-- label waits to be taken"), 1u) << commands;
    const auto next = devsim::readPng(out.path() + "/page-0002.png");
    ASSERT_TRUE(next) << "the next label, after the first was taken\n" << commands;
    EXPECT_GE(pageRowOf(*next, devsim::renderTextLine("Next label")), 0) << commands;
}

}   // namespace
