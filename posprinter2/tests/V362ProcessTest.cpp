// The label family V362 as an application reaches it, each a process of its own: PrinterServiceB.so
// registered with regsvr, the logical devices "V362" ("QV-V362", paper with black marks) and
// "V362B" ("QV-V362B", gap labels and a peeler) imported with reg, devsim's model of the same name
// on loopback with a person at its input, and oposctl driving the device: the claim switching the
// power notice on with the printer's restart, a UTF-8 label fed to the cutter at the mark; on the
// peeler model the next print held until the person takes the label.
#include "posprinter2/tests/family/FamilyModuleFixture.h"

#include "platform/testing/RegistryRootTest.h"

using plat::testing::OposctlExit;
using namespace posprinter2_family;

namespace {

const std::string kModule = kBin + "/PrinterServiceB.so";

class V362Process : public plat::testing::RegistryRootTest {
protected:
    void install(const std::string& model, const std::string& device)
    {
        ASSERT_TRUE(devsim.startTyped(model, at("devsim")));
        registerAndImport(kModule, device,
                          plat::format("\"DeviceName\"=\"%s\"\r\n"
                                       "\"Port\"=\"TCP:127.0.0.1:%d\"\r\n"
                                       "\"InternalVersion\"=dword:001e8480\r\n"
                                       "\"StandAlone\"=dword:00000001\r\n",
                                       model.c_str(), devsim.port),
                          at("devices.reg"));
    }
    std::string commands() const { return plat::readFile(at("devsim") + "/commands.log").value_or(""); }
    static bool has(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    DevsimProgram devsim;
};

// The claim asks the power notice (memory switch 1), switches it on and waits out the restart, reads
// the paper index and the paper layout (black marks: CapRecMarkFeed 2); the UTF-8 label goes to
// the cutter at the mark, and the take-up feed is not offered.
TEST_F(V362Process, BlackMarkLabelToTheCutter)
{
    install("QV-V362", "V362");
    const plat::testing::OposctlRun run = plat::testing::runOposctl(
        kBin,
        {"POSPrinter", "V362", "claim", "1000", "enable", "get", "CapRecMarkFeed", "call", "PrintNormal", "2",
         "Label \\xE3\\x81\\x82\\n", "call", "MarkFeed", "2", "call", "MarkFeed", "1", "release", "close"},
        240000);
    const std::string log = commands();
    ASSERT_TRUE(plat::testing::endedWith(run, OposctlExit::StepFailed)) << run.text() << log;
    for (const char* line : {"claim rc=0 ext=0", "enable rc=0 ext=0", "get CapRecMarkFeed value=2",
                             "call PrintNormal rc=0 ext=0", "call MarkFeed rc=0 ext=0"})
        EXPECT_TRUE(has(run.lines, line)) << line << "\n" << run.text();
    EXPECT_NE(run.text().find("call MarkFeed rc=106"), std::string::npos) << run.text();
    EXPECT_NE(run.text().find("ext=10009"), std::string::npos) << run.text();
    const std::vector<std::string> wanted = {
        "ESC = 01\nGS I 71\n",
        "GS ( E 0A 00 03 01 32 32 32 32 32 32 32 31\n",
        "-- restart",
        "ESC = 01\nGS I 70\n",
        "FS ( C 02 00 30 02\n",
        "GS ( H 03 00 31 30 02\n",
        "ESC = 01\nFS ( L 02 00 22 40\n",
        "FS ( L 02 00 42 31\n-- label fed to the cutter",
    };
    EXPECT_EQ(inOrder(log, wanted).size(), wanted.size()) << log;
    EXPECT_EQ(occurrences(log, "GS ( E 0A 00 03 01"), 1u) << "the switch written once";
    // The label's line: "Label " in 12-dot cells, the hiragana in one 24-dot cell after it.
    const std::optional<devsim::Bitmap> page = devsim::readPng(at("devsim") + "/page-0001.png");
    ASSERT_TRUE(page) << log;
    if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
        devsim::writePng(*page, std::string(dir) + "/v362-label.png");
    const int row = pageRowOf(*page, devsim::renderTextLine("Label "));
    ASSERT_GE(row, 0) << log;
    int wide = 0;
    for (int y = row; y < row + 24 && y < page->height; ++y)
        for (int x = 72; x < 96; ++x) wide += page->at(x, y) ? 1 : 0;
    EXPECT_GT(wide, 0) << "the wide character's cell";

    // The second claim finds the notice on and writes nothing.
    const size_t before = log.size();
    const plat::testing::OposctlRun again =
        plat::testing::runOposctl(kBin, {"POSPrinter", "V362", "claim", "1000", "enable", "release", "close"}, 240000);
    const std::string log2 = commands().substr(before);
    ASSERT_TRUE(plat::testing::endedWith(again, OposctlExit::Success)) << again.text() << log2;
    EXPECT_EQ(log2.find("GS ( E 0A 00 03 01"), std::string::npos) << log2;
}

// On the peeler model the cut takes the first label to the peeler; the second PrintNormal is held
// behind it and returns only once the person took the label.
TEST_F(V362Process, PeelerHoldsTheNextLabelUntilTaken)
{
    install("QV-V362B", "V362B");
    plat::testing::OposctlProcess app(
        kBin, {"POSPrinter", "V362B", "claim", "1000", "enable", "get", "CapRecMarkFeed", "call", "PrintNormal", "2",
               "Label 1\\n", "call", "CutPaper", "90", "call", "PrintNormal", "2", "Label 2\\n", "release", "close"});
    ASSERT_TRUE(app.started());
    ASSERT_FALSE(app.waitForLine("call CutPaper").empty());
    ASSERT_TRUE(plat::testing::eventually(
        [&] { return commands().find("-- label waits to be taken") != std::string::npos; }, 60000))
        << commands();
    ASSERT_TRUE(devsim.type("label take", "devsim label taken"));
    const plat::testing::OposctlRun run = app.finish(120000);
    const std::string log = commands();
    ASSERT_TRUE(plat::testing::endedWith(run, OposctlExit::Success)) << run.text() << log;
    EXPECT_TRUE(has(run.lines, "get CapRecMarkFeed value=0")) << run.text();
    EXPECT_EQ(std::count(run.lines.begin(), run.lines.end(), "call PrintNormal rc=0 ext=0"), 2) << run.text();
    const size_t taken = log.find("-- label taken");
    ASSERT_NE(taken, std::string::npos) << log;
    EXPECT_LT(log.find("TEXT \"Label 1\""), log.find("-- label waits to be taken")) << log;
    // Printed after the take at all: the connection was still open, so the call had waited for it
    // (devsim drops held print when the connection ends).
    const size_t second = log.find("TEXT \"Label 2\"");
    ASSERT_NE(second, std::string::npos) << log;
    EXPECT_GT(second, taken) << "the second label printed once the first was taken\n" << log;
}

}   // namespace
