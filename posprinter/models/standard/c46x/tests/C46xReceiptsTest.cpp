// The receipts of the C46x family as a person prints them: the production module registered with
// regsvr, the logical devices "C463", "C464" and "TACKPAD" imported with reg, the simulated
// printer started as the devsim program, and oposctl printing two lines and cutting. The first
// claim writes the setting record with the family's model byte (and, on the two-colour QV-C46IV
// configured for plain paper, customize value 116 with a second restart); the second claim writes
// nothing.
#include "posprinter/tests/DevsimInstallation.h"

#include "platform/opos/OposConstants.h"

#include <sstream>

namespace {

using namespace posprinter::testing;

class C46xReceipts : public posprinter::testing::DevsimInstallation {
protected:
    void Import(const std::string& logical, const std::string& deviceName, int port)
    {
        ImportDevice(logical, deviceName, TcpPort(port));
    }
};

TEST_F(C46xReceipts, TwoLinesAndACutOnEachGeneration)
{
    struct Row {
        const char* logical;
        const char* deviceName;
        const char* model;          // devsim's model file
        size_t restarts;            // in the first run
        size_t paperTypeWrites;     // customize value 116 := 1, in the first run
        const char* property;       // read after the receipt
        const char* source;
    };
    const Row rows[] = {
        {"C463", "QV-C46III", "QV-C46III", 1, 0, "CapRec2Color",
         "the setting record with m 0x20 and one restart"},
        {"C464", "QV-C46IV", "QV-C46IV", 2, 1, "CapRec2Color",
         "also customize value 116 := 1 (plain paper) and a second restart; single-colour values"},
        {"TACKPAD", "QV-C46IVTackpad", "QV-C46IVTackpad", 1, 0, "CapRecNearEndSensor",
         "information bits 10 and 11: liner-free paper, no near-end sensor"},
    };
    const std::string enter = "FS | 7F 20 01 FE 80 00 00";
    const std::string paperTypeWrite = "GS ( E 04 00 05 74 01 00";
    ASSERT_TRUE(suitetest::registerModule(kModule));
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.logical << ": " << row.source);
        plat::testing::TempFolder out("c46x-receipt");
        DevsimProgram devsim;
        ASSERT_TRUE(devsim.start(row.model, out.path()));
        Import(row.logical, row.deviceName, devsim.port);
        const std::vector<std::string> receipt = {
            "POSPrinter", row.logical, "claim", "1000",     "enable",  "call",   "PrintNormal",
            "2",          "Receipt line 1\\nTOTAL 12.34\\n", "call",    "CutPaper", "90",
            "get",        row.property, "release", "close"};
        const std::string log = out.path() + "/commands.log";
        size_t restartsBefore = 0, writesBefore = 0, entersBefore = 0;
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(::testing::Message() << "run " << run);
            std::vector<std::string> lines;
            ASSERT_TRUE(oposctl(receipt, lines, OposctlExit::Success, 120000));
            size_t results = 0;
            bool read = false;
            for (const std::string& l : lines) {
                if (l.find(std::string("get ") + row.property + " value=0") != std::string::npos) read = true;
                if (l.find(" rc=") == std::string::npos) continue;
                ++results;
                EXPECT_NE(l.find(" rc=0 "), std::string::npos) << l;
            }
            EXPECT_EQ(results, 7u) << joined(lines);
            EXPECT_TRUE(read) << joined(lines);
            const std::string commands = plat::readFile(log).value_or("");
            const size_t restarts = occurrences(commands, "-- restart");
            const size_t writes = occurrences(commands, paperTypeWrite);
            const size_t enters = occurrences(commands, enter);
            if (run == 1) {
                EXPECT_EQ(restarts, row.restarts) << commands;
                EXPECT_EQ(writes, row.paperTypeWrites) << commands;
                EXPECT_GE(enters, 1u) << "the setting record\n" << commands;
            } else {
                EXPECT_EQ(restarts, restartsBefore) << "the second run writes nothing\n" << commands;
                EXPECT_EQ(writes, writesBefore) << commands;
                EXPECT_EQ(enters, entersBefore) << commands;
            }
            restartsBefore = restarts;
            writesBefore = writes;
            entersBefore = enters;
            const auto page = devsim::readPng(out.path() + plat::format("/page-%04d.png", run));
            ASSERT_TRUE(page) << "one page per cut\n" << commands;
            const int first = pageRowOf(
                *page,
                devsim::renderTextLine("Receipt line 1", 1, 1, devsim::Emphasis::Off, devsim::TextFont::A));
            EXPECT_GE(first, 0) << commands;
            EXPECT_GT(pageRowOf(*page,
                                devsim::renderTextLine("TOTAL 12.34", 1, 1, devsim::Emphasis::Off,
                                                       devsim::TextFont::A),
                                0, first + 1),
                      first)
                << commands;
        }
    }
}

}   // namespace
