// The inkjet slip as a person uses it: the production module registered with regsvr, the logical
// devices "G9444" and "G9555" imported with reg, devsim's QV-G9444U and QV-G9555U models, and
// oposctl waiting for a form (the person puts it in when the printer waits for one), printing a line
// on it and giving it back (the person takes it away once it is ejected). Without a form an
// insertion with no time to wait times out.
#include "posprinter/tests/DevsimInstallation.h"

#include <algorithm>
#include <filesystem>

namespace {

using posprinter::testing::kModule;

bool inked(const devsim::Bitmap& picture)
{
    return std::any_of(picture.dots.begin(), picture.dots.end(), [](auto d) { return d != 0; });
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

    std::string out;
};

constexpr char kG9444[] = "QV-G9444U";
constexpr char kG9555[] = "QV-G9555U";
using G9444SlipProcess = SlipProcess<kG9444>;
using G9555SlipProcess = SlipProcess<kG9555>;

TEST_F(G9444SlipProcess, AnInsertionEndsWithTheForm) { FormInserted("G9444"); }
TEST_F(G9444SlipProcess, AFormInsertedPrintedAndTakenAway) { FormInAndOut("G9444"); }
TEST_F(G9444SlipProcess, AnInsertionWithoutAFormTimesOut) { NoFormTimesOut("G9444"); }
TEST_F(G9555SlipProcess, AnInsertionEndsWithTheForm) { FormInserted("G9555"); }
TEST_F(G9555SlipProcess, AFormInsertedPrintedAndTakenAway) { FormInAndOut("G9555"); }
TEST_F(G9555SlipProcess, AnInsertionWithoutAFormTimesOut) { NoFormTimesOut("G9555"); }

}   // namespace
