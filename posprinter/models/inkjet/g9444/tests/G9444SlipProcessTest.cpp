// The inkjet printers as a person uses them: the production module registered with regsvr, the
// logical devices "G9444" and "G9555" imported with reg, devsim's QV-G9444U and QV-G9555U models, and
// oposctl printing the first receipt twice (memory switch 1 written with one restart on the first
// claim only), and waiting for a form (the person puts it in when the printer waits for one), printing a line
// on it and giving it back (the person takes it away once it is ejected). The new form's notice,
// which the port reads from the printer's status, has the slip's side set again before its first
// line. Without a form an insertion with no time to wait times out. The journal copy of a receipt
// turned left (journal_driver, the application that is its printer's journal side too) is the
// block as the printer received it.
#include "posprinter/tests/DevsimInstallation.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace posprinter::testing;

// How devsim's log shows the slip line's text.
constexpr char kSlipLineLogged[] = "Slip line";

bool inked(const devsim::Bitmap& picture)
{
    return std::any_of(picture.dots.begin(), picture.dots.end(), [](auto d) { return d != 0; });
}

// The bands of inked rows with blank rows between them: one for each printed line.
int inkedBands(const devsim::Bitmap& picture)
{
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < picture.height; ++y) {
        bool ink = false;
        for (int x = 0; x < picture.width && !ink; ++x) ink = picture.at(x, y) != 0;
        if (ink && !inBand) ++bands;
        inBand = ink;
    }
    return bands;
}

template <const char* Model> class SlipProcess : public posprinter::testing::DevsimInstallation {
public:
    SlipProcess() : DevsimInstallation(Model) {}
    void SetUp() override
    {
        DevsimInstallation::SetUp();
        // The printer again, with a folder for its pictures.
        server.reset();
        out = at("out");
        std::filesystem::create_directories(out);
        devsim::Options options;
        options.outFolder = out;
        printer = devsim::Printer::create(Model, options);
        ASSERT_TRUE(printer);
        server = devsim::TcpServer::start(*printer, "127.0.0.1", 0);
        ASSERT_TRUE(server);
    }

protected:
    // Waits until the printer logged a line holding `text`, from line `from` on.
    bool WaitLogged(const std::string& text, size_t from, DWORD ms = 60000)
    {
        return printer->waitForLog(
            [&](const std::vector<std::string>& log) {
                for (size_t i = from; i < log.size(); ++i)
                    if (log[i].find(text) != std::string::npos) return true;
                return false;
            },
            ms);
    }
    std::string Log() const
    {
        std::string s;
        for (const std::string& line : printer->commandLog()) s += line + "\n";
        return s;
    }
    // The person puts the form in once the printer waits for one.
    void FormInserted(const std::string& logical)
    {
        Install(kModule, {{logical, Model}});
        auto app = startOposctl({"POSPrinter", logical, "claim", "1000", "enable", "call", "BeginInsertion", "10000",
                                 "release", "close"});
        ASSERT_TRUE(app.started());
        ASSERT_TRUE(WaitLogged("GS ( G 02 00 50", 0)) << Log();
        EXPECT_TRUE(printer->insertSlip()) << Log();
        std::vector<std::string> lines;
        ASSERT_TRUE(finish(app, lines)) << joined(lines) << Log();
        EXPECT_NE(joined(lines).find("call BeginInsertion rc=0"), std::string::npos) << joined(lines);
    }
    // In, a line printed on it, fed out and taken away: every step succeeds and the form's picture
    // holds the line.
    void FormInAndOut(const std::string& logical)
    {
        Install(kModule, {{logical, Model}});
        auto app = startOposctl({"POSPrinter", logical, "claim", "1000", "enable", "call", "BeginInsertion", "10000",
                                 "call", "EndInsertion", "call", "PrintNormal", "4", "Slip line\\n", "call",
                                 "BeginRemoval", "10000", "call", "EndRemoval", "release", "close"});
        ASSERT_TRUE(app.started());
        ASSERT_TRUE(WaitLogged("GS ( G 02 00 50", 0)) << Log();
        EXPECT_TRUE(printer->insertSlip()) << Log();
        ASSERT_TRUE(WaitLogged("GS ( G 02 00 55", 0)) << Log();
        EXPECT_TRUE(printer->removeSlip()) << Log();
        std::vector<std::string> lines;
        ASSERT_TRUE(finish(app, lines)) << joined(lines) << Log();
        for (const char* call : {"BeginInsertion", "EndInsertion", "PrintNormal", "BeginRemoval", "EndRemoval"})
            EXPECT_NE(joined(lines).find(std::string("call ") + call + " rc=0"), std::string::npos)
                << call << "\n" << joined(lines) << Log();
        EXPECT_TRUE(plat::fileExists(out + "/slip-0001.png")) << Log();
        EXPECT_TRUE(inked(printer->lastSlipForm())) << "the slip line on the form\n" << Log();
    }
    // A new form: the printer's status tells the port part of it (notice 1), so after the form was
    // fed to its printing position the slip's side is set again (ESC = 1 and the print start)
    // before the first line goes to the form; the insertion's own print start is the one before.
    void SideSetAgainForANewForm(const std::string& logical)
    {
        FormInAndOut(logical);
        const std::string log = Log();
        const std::string side = "ESC = 01\nGS ( G 02 00 54 01\n";
        const size_t fed = log.find("GS ( G 02 00 52");
        ASSERT_NE(fed, std::string::npos) << log;
        const size_t own = log.find(side, fed);
        ASSERT_NE(own, std::string::npos) << "the insertion's print start\n" << log;
        const size_t again = log.find(side, own + side.size());
        ASSERT_NE(again, std::string::npos) << "the side set again\n" << log;
        const size_t line = log.find(kSlipLineLogged, own);
        ASSERT_NE(line, std::string::npos) << log;
        EXPECT_LT(again, line) << "the side before the form's first line\n" << log;
        EXPECT_EQ(occurrences(log, side), 2u) << log;
        EXPECT_EQ(log.find("GS ( G: function not simulated"), std::string::npos) << "the print start is taken\n"
                                                                              << log;
    }
    // The first receipt twice: the first claim writes memory switch 1 and waits out the one restart,
    // the second writes nothing; both lines of each receipt carry ink.
    void TwoReceipts(const std::string& logical)
    {
        Install(kModule, {{logical, Model}});
        const std::vector<std::string> receipt = {"POSPrinter", logical, "claim",   "1000", "enable",
                                                  "call",       "PrintNormal", "2", "Receipt line 1\\nTOTAL 12.34\\n",
                                                  "call",       "CutPaper",    "90", "release", "close"};
        const std::string switchWrite = "GS ( E 0A 00 03 01";
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(::testing::Message() << "run " << run);
            std::vector<std::string> lines;
            ASSERT_TRUE(oposctl(receipt, lines, OposctlExit::Success, 120000)) << joined(lines) << Log();
            for (const char* call : {"claim", "call PrintNormal", "call CutPaper"})
                EXPECT_NE(joined(lines).find(std::string(call) + " rc=0"), std::string::npos) << call << "\n"
                                                                                               << joined(lines);
            EXPECT_EQ(printer->restarts(), 1u) << Log();
            EXPECT_EQ(occurrences(Log(), switchWrite), 1u) << Log();
        }
        const auto pages = printer->pages();
        ASSERT_GE(pages.size(), 2u) << Log();
        for (const auto& page : pages) EXPECT_GE(inkedBands(page.picture), 2) << "ink in both lines";
        if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
            devsim::writePng(pages.front().picture, std::string(dir) + "/" + logical + "-receipt.png");
    }
    void NoFormTimesOut(const std::string& logical)
    {
        Install(kModule, {{logical, Model}});
        std::vector<std::string> lines;
        ASSERT_TRUE(oposctl({"POSPrinter", logical, "claim", "1000", "enable", "call", "BeginInsertion", "0",
                             "release", "close"},
                            lines, OposctlExit::StepFailed))
            << joined(lines) << Log();
        EXPECT_NE(joined(lines).find("call BeginInsertion rc=112"), std::string::npos) << joined(lines) << Log();
        EXPECT_FALSE(plat::fileExists(out + "/slip-0001.png"));
    }

    // The receipt's block turned left, with its journal copy: the copy replayed on another printer
    // of the model gives a run of the commands this printer logged, the station's setting in front
    // (ESC = 1) and the page frame and text of the block in it.
    void RotatedJournalCopyAsSent(const std::string& logical)
    {
        Install(kModule, {{logical, Model}});
        std::string said;
        const auto rc = plat::runProcess(kBin + "/tests/posprinter_journal_driver", {logical, "TURNED LEFT\\n"},
                                         120000, &said);
        EXPECT_EQ(rc, std::optional<DWORD>(0)) << said;
        const std::vector<std::string> lines = plat::testing::outputLines(said);
        for (const char* line : {"ready rc=0 ext=0", "line rc=0 ext=0", "rotated rc=0 ext=0", "done"})
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << said;
        std::vector<std::string> copies;
        for (const std::string& l : lines)
            if (l.starts_with("record step=rotated bytes=")) copies.push_back(l.substr(l.find("bytes=") + 6));
        ASSERT_EQ(copies.size(), 1u) << said;
        const std::string hex = copies.front().substr(0, copies.front().find(' '));
        std::string copy;
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            copy.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        auto replay = devsim::Printer::create(Model);
        ASSERT_TRUE(replay);
        replay->receive(reinterpret_cast<const std::uint8_t*>(copy.data()), copy.size());
        const std::vector<std::string> replayed = replay->commandLog();
        ASSERT_FALSE(replayed.empty()) << said;
        EXPECT_EQ(replayed.front(), "ESC = 01") << "the station's setting in front";
        const auto has = [&](const std::string& what) {
            return std::any_of(replayed.begin(), replayed.end(),
                               [&](const std::string& l) { return l.find(what) != std::string::npos; });
        };
        EXPECT_TRUE(has("ESC L")) << "the page frame";
        EXPECT_TRUE(has("TURNED LEFT")) << "the text";
        const std::vector<std::string> logged = printer->commandLog();
        std::string replayedText;
        for (const std::string& l : replayed) replayedText += l + "\n";
        EXPECT_NE(std::search(logged.begin(), logged.end(), replayed.begin(), replayed.end()), logged.end())
            << "the copy as the printer received it\n" << replayedText << "--- printer\n" << Log();
    }

    std::string out;
};

constexpr char kG9444[] = "QV-G9444U";
constexpr char kG9555[] = "QV-G9555U";
using G9444SlipProcess = SlipProcess<kG9444>;
using G9555SlipProcess = SlipProcess<kG9555>;

TEST_F(G9444SlipProcess, TwoReceiptsTheSwitchWrittenOnce) { TwoReceipts("G9444"); }
TEST_F(G9555SlipProcess, TwoReceiptsTheSwitchWrittenOnce) { TwoReceipts("G9555"); }
TEST_F(G9444SlipProcess, AnInsertionEndsWithTheForm) { FormInserted("G9444"); }
TEST_F(G9444SlipProcess, AFormInsertedPrintedAndTakenAway) { FormInAndOut("G9444"); }
TEST_F(G9444SlipProcess, AnInsertionWithoutAFormTimesOut) { NoFormTimesOut("G9444"); }
TEST_F(G9444SlipProcess, ANewFormHasItsSideSetAgainBeforeItsFirstLine) { SideSetAgainForANewForm("G9444"); }
TEST_F(G9444SlipProcess, TheRotatedReceiptsJournalCopyIsTheBlockAsSent) { RotatedJournalCopyAsSent("G9444"); }
TEST_F(G9555SlipProcess, AnInsertionEndsWithTheForm) { FormInserted("G9555"); }
TEST_F(G9555SlipProcess, AFormInsertedPrintedAndTakenAway) { FormInAndOut("G9555"); }
TEST_F(G9555SlipProcess, AnInsertionWithoutAFormTimesOut) { NoFormTimesOut("G9555"); }

}   // namespace
