// The first receipts of the C38 and C382 families (and of the multi-byte QV-C46IVM) as a person
// prints them: the production module registered with regsvr, the logical devices imported with
// reg, the simulated printer started as the devsim program, and oposctl printing two lines and
// cutting. On the C38 families the first claim asks GS I n, writes the setting record with the
// model byte 0x68, waits for the one restart and initialises the printer again; the second claim
// writes nothing.
#include "posprinter/tests/DevsimInstallation.h"

#include "platform/opos/OposConstants.h"

#include <sstream>

namespace {

using namespace posprinter::testing;

class C38Receipts : public posprinter::testing::DevsimInstallation {
protected:
    void Import(const std::string& logical, const std::string& deviceName, int port)
    {
        ImportDevice(logical, deviceName, TcpPort(port));
    }
};

TEST_F(C38Receipts, TheFirstReceiptOfEachFamily)
{
    struct Row {
        const char* logical;
        const char* deviceName;
        const char* model;        // devsim's model file
        size_t restarts;          // in the first run
        size_t records;           // setting records with m 0x68 in the first run
        size_t initialisations;   // initialisations (ESC = 1, DLE ENQ 2, ...) in the first run
        const char* source;
    };
    const Row rows[] = {
        {"C38", "QV-C38", "QV-C38", 1, 1, 2,
         "GS I n, the record with m 0x68, one restart, initialised again"},
        {"C382", "QV-C38II", "QV-C38II", 1, 1, 2, "the C382 generation the same"},
        {"C382M", "QV-C38IIM", "QV-C38IIM", 1, 1, 2, "the multi-byte C382 with its GB18030 font"},
        {"C464M", "QV-C46IVM", "QV-C46IVM", 1, 0, 2,
         "the multi-byte C464: no record, the paper type written"},
    };
    const std::string record = "FS | 7F 68 01 FE 80 00 00";
    ASSERT_TRUE(suitetest::registerModule(kModule));
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.logical << ": " << row.source);
        plat::testing::TempFolder out("c38-receipt");
        DevsimProgram devsim;
        ASSERT_TRUE(devsim.start(row.model, out.path()));
        Import(row.logical, row.deviceName, devsim.port);
        const std::vector<std::string> receipt = {
            "POSPrinter",  row.logical, "claim",
            "1000",        "enable",    "call",
            "PrintNormal", "2",         "Receipt line 1\\nTOTAL 12.34\\n",
            "call",        "CutPaper",  "90",
            "release",     "close"};
        const std::string log = out.path() + "/commands.log";
        size_t restartsBefore = 0, recordsBefore = 0;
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
            const size_t restarts = occurrences(commands, "-- restart");
            const size_t records = occurrences(commands, record);
            if (run == 1) {
                EXPECT_EQ(restarts, row.restarts) << commands;
                EXPECT_EQ(records, row.records) << commands;
                EXPECT_EQ(occurrences(commands, "DLE ENQ 02"), row.initialisations)
                    << "the initialisation again\n"
                    << commands;
                if (row.records != 0) {
                    EXPECT_GE(occurrences(commands, "GS I 6E"), 1u) << commands;
                }
            } else {
                EXPECT_EQ(restarts, restartsBefore) << "the second run writes nothing\n" << commands;
                EXPECT_EQ(records, recordsBefore) << commands;
            }
            restartsBefore = restarts;
            recordsBefore = records;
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

// A line of multi-byte text on the QV-C38IIM (GB18030 with a two- and a four-byte character) and
// the QV-C46IVM (Shift_JIS), handed over either as bytes (BinaryConversion 1: the bytes as
// nibbles) or as ordinary text (BinaryConversion 0) by an application whose system's ANSI code page
// is the printer's (POSSUITE_ACP 936 or 932): the service narrows the application's Unicode text
// through that page, so the printer gets the same bytes either way. Under the default ANSI page
// (65001) the same text reaches the printer as UTF-8. The line prints as it is, and turned in one
// page-mode frame between RotatePrint 2 257 and RotatePrint 2 1.
TEST_F(C38Receipts, MultiByteTextPrintsAndTurns)
{
    struct Row {
        const char* logical;
        const char* deviceName;
        const char* model;
        std::string argument;   // the line without its end: the bytes, or the text in UTF-8
        bool asBytes;           // BinaryConversion 1 (the argument's bytes as nibbles), else 0
        const char* ansiPage;   // the application's ANSI code page (nullptr: the default)
        const char* logged;     // the line as devsim's log quotes it
        int rightAtMost;        // the first line's last inked column below this (-1: not checked)
        const char* source;
    };
    const Row rows[] = {
        {"C382M", "QV-C38IIM", "QV-C38IIM", "AB\xB0\xA1\x81\x30\x81\x30", true, nullptr,
         "TEXT \"AB\\xB0\\xA1\\x810\\x810\"", 84,
         "GB18030 as bytes: a two-byte and a four-byte character, two single and two double cells (72 dots, "
         "not 96)"},
        {"C464M", "QV-C46IVM", "QV-C46IVM", "AB\x88\x9F", true, nullptr, "TEXT \"AB\\x88\\x9F\"", -1,
         "Shift_JIS as bytes"},
        {"C382M", "QV-C38IIM", "QV-C38IIM", "AB\u554A\u00E4", false, "936",
         "TEXT \"AB\\xB0\\xA1\\x810\\x8A1\"", 84,
         "GB18030 as text under the ANSI page 936: U+554A two bytes, U+00E4 four bytes"},
        {"C464M", "QV-C46IVM", "QV-C46IVM", "AB\u4E9C", false, "932", "TEXT \"AB\\x88\\x9F\"", -1,
         "Shift_JIS as text under the ANSI page 932"},
        {"C382M", "QV-C38IIM", "QV-C38IIM", "AB\u554A", false, nullptr, "TEXT \"AB\\xE5\\x95\\x8A\"", -1,
         "as text under the default ANSI page 65001: the UTF-8 bytes"},
    };
    ASSERT_TRUE(suitetest::registerModule(kModule));
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.logical << ": " << row.source);
        plat::testing::TempFolder out("c38-multibyte");
        DevsimProgram devsim;
        ASSERT_TRUE(devsim.start(row.model, out.path()));
        Import(row.logical, row.deviceName, devsim.port);
        const std::string line =
            row.asBytes ? "s:" + nibbles(row.argument + "\n") : "s:" + row.argument + "\\n";
        const std::vector<std::string> receipt = {"POSPrinter",
                                                  row.logical,
                                                  "claim",
                                                  "1000",
                                                  "enable",
                                                  "set",
                                                  "BinaryConversion",
                                                  row.asBytes ? "1" : "0",
                                                  "call",
                                                  "PrintNormal",
                                                  "2",
                                                  line,
                                                  "call",
                                                  "RotatePrint",
                                                  "2",
                                                  "257",
                                                  "call",
                                                  "PrintNormal",
                                                  "2",
                                                  line,
                                                  "call",
                                                  "RotatePrint",
                                                  "2",
                                                  "1",
                                                  "call",
                                                  "CutPaper",
                                                  "90",
                                                  "release",
                                                  "close"};
        std::vector<std::string> lines;
        std::vector<std::string> environment;
        if (row.ansiPage) environment.push_back(std::string("POSSUITE_ACP=") + row.ansiPage);
        const plat::testing::OposctlRun run = plat::testing::runOposctl(kBin, receipt, 120000, environment);
        lines = run.lines;
        ASSERT_TRUE(plat::testing::endedWith(run, OposctlExit::Success));
        for (const std::string& l : lines) {
            if (l.find(" rc=") != std::string::npos) {
                EXPECT_NE(l.find(" rc=0 "), std::string::npos) << l;
            }
        }
        const std::string commands = plat::readFile(out.path() + "/commands.log").value_or("");
        // The line, then one page-mode frame turned (ESC T 3) with the line in it, printed by FF.
        const size_t first = commands.find(row.logged);
        ASSERT_NE(first, std::string::npos) << commands;
        const size_t frame = commands.find("\nESC L\n", first);
        ASSERT_NE(frame, std::string::npos) << commands;
        EXPECT_EQ(occurrences(commands, "\nESC L\n"), 1u) << commands;
        const size_t turned = commands.find("\nESC T 33\n", frame);
        EXPECT_NE(turned, std::string::npos) << commands;
        const size_t again = commands.find(row.logged, frame);
        ASSERT_NE(again, std::string::npos) << commands;
        const size_t printed = commands.find("\nFF\n", again);
        EXPECT_NE(printed, std::string::npos) << commands;
        EXPECT_EQ(occurrences(commands, "\nFF\n"), 1u) << commands;
        if (row.rightAtMost < 0) continue;
        const auto page = devsim::readPng(out.path() + "/page-0001.png");
        ASSERT_TRUE(page) << commands;
        // The turned frame stands at the right edge beside the line: the line's half of the page.
        const int half = page->width / 2;
        int top = -1, right = -1;
        for (int y = 0; y < page->height && top < 0; ++y)
            for (int x = 0; x < half; ++x)
                if (page->at(x, y)) top = y;
        ASSERT_GE(top, 0);
        for (int y = top; y < std::min(page->height, top + 24); ++y)
            for (int x = 0; x < half; ++x)
                if (page->at(x, y)) right = std::max(right, x);
        EXPECT_GE(right, 48) << "past the two single cells";
        EXPECT_LT(right, row.rightAtMost) << "the multi-byte characters in double cells, not byte by byte";
    }
}

}   // namespace
