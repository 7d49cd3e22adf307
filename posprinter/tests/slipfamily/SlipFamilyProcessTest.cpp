// The slip items of the device core's Y8k state as an application reads them: the slip test build
// of the module registered with regsvr, the logical device "Y8K2" ("QV-Y8111II") imported with reg,
// devsim's QV-Y8111II, and oposctl claiming it and running the common slip methods while a person
// lays a form in and takes it away again.
#include "posprinter/tests/DevsimInstallation.h"

#include <cstdlib>
#include <filesystem>

namespace {

const std::string kSlipModule = posprinter::testing::kBin + "/tests/slipfamily/PrinterServiceA.so";
constexpr char kModel[] = "QV-Y8111II";
// The slip's status updates (StatusUpdate): empty, near empty, paper OK.
constexpr int kSlipEmpty = 27, kSlipNearEmpty = 28, kSlipPaperOk = 29;

class SlipFamilyProcess : public posprinter::testing::DevsimInstallation {
public:
    SlipFamilyProcess() : DevsimInstallation(kModel) {}
    void SetUp() override
    {
        DevsimInstallation::SetUp();
        // The printer again, with a folder for its pictures.
        server.reset();
        out = at("out");
        std::filesystem::create_directories(out);
        devsim::Options options;
        options.outFolder = out;
        printer = devsim::Printer::create(kModel, options);
        ASSERT_TRUE(printer);
        server = devsim::TcpServer::start(*printer, "127.0.0.1", 0);
        ASSERT_TRUE(server);
    }
    std::string Log() const { return joined(printer->commandLog()); }
    // Waits until the printer logged a line holding `text`.
    bool WaitLogged(const std::string& text)
    {
        return printer->waitForLog(
            [&](const std::vector<std::string>& log) {
                for (const std::string& line : log)
                    if (line.find(text) != std::string::npos) return true;
                return false;
            },
            60000);
    }

protected:
    std::string out;
};

// No form: SlpEmpty. A form laid in for BeginInsertion is taken in by EndInsertion and reported
// in place (SlpEmpty 0, the slip's paper-OK status update, no near end); printed, fed out by
// BeginRemoval and taken away, SlpEmpty again, with the form's picture written.
TEST_F(SlipFamilyProcess, TheFormInPlaceAndTakenAwayAsTheApplicationSeesIt)
{
    Install(kSlipModule, {{"Y8K2", kModel}});
    auto app = startOposctl({"POSPrinter", "Y8K2", "claim", "1000", "enable", "get", "SlpEmpty", "call",
                             "BeginInsertion", "10000", "call", "EndInsertion", "get", "SlpEmpty", "call",
                             "PrintNormal", "4", "FACE LINE\\n", "call", "BeginRemoval", "10000", "call",
                             "EndRemoval", "get", "SlpEmpty", "release", "close"});
    ASSERT_TRUE(app.started());
    // The person lays the form in once the application saw the station empty (before or while
    // BeginInsertion waits: either way the form is there), and takes it once it is fed out.
    ASSERT_EQ(app.waitForLine("get SlpEmpty"), "get SlpEmpty value=1") << Log();
    EXPECT_TRUE(printer->insertSlip("120")) << Log();
    ASSERT_TRUE(WaitLogged("FF: slip fed out")) << Log();
    EXPECT_TRUE(printer->removeSlip()) << Log();
    std::vector<std::string> lines;
    ASSERT_TRUE(finish(app, lines)) << joined(lines) << Log();
    const std::string said = joined(lines);
    for (const char* call : {"BeginInsertion", "EndInsertion", "PrintNormal", "BeginRemoval", "EndRemoval"})
        EXPECT_NE(said.find(std::string("call ") + call + " rc=0"), std::string::npos) << call << "\n" << said;
    const size_t inPlace = said.find("get SlpEmpty value=0");
    ASSERT_NE(inPlace, std::string::npos) << said;
    EXPECT_NE(said.find("get SlpEmpty value=1", inPlace), std::string::npos) << "empty again\n" << said;
    // The slip's status updates: empty at the enable, paper OK once the form is in place, empty
    // once it left.
    const size_t paperOk = said.find(plat::format("status=%d", kSlipPaperOk));
    ASSERT_NE(paperOk, std::string::npos) << said;
    EXPECT_LT(said.find(plat::format("status=%d", kSlipEmpty)), paperOk) << said;
    EXPECT_NE(said.find(plat::format("status=%d", kSlipEmpty), paperOk), std::string::npos) << said;
    EXPECT_EQ(said.find(plat::format("status=%d", kSlipNearEmpty)), std::string::npos) << said;
    ASSERT_TRUE(std::filesystem::exists(out + "/slip-0001-1.png")) << Log();
    if (const char* shots = std::getenv("POSSUITE_SCREENSHOT_DIR"))
        std::filesystem::copy_file(out + "/slip-0001-1.png", std::string(shots) + "/Y8K2-slip-0001-1.png",
                                   std::filesystem::copy_options::overwrite_existing);
}

}   // namespace
