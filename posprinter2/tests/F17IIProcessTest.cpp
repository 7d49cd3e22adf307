// The F172 family as an application reaches it, each a process of its own: PrinterServiceB.so
// registered with regsvr, the logical devices "F17II" ("QV-F17IIB") and "F17IIM" ("QV-F17IIMB")
// imported with reg, devsim's model of the same name on loopback with a person at its input, and
// oposctl driving the device: the receipt to the mark, the paper layout set and read back, the
// battery and the buzzer, the second claim; the multilingual model's character set; the shared
// operation's preparation at enabling.
#include "posprinter2/tests/family/FamilyModuleFixture.h"

#include "platform/testing/RegistryRootTest.h"

using namespace plat::opos;
using plat::testing::OposctlExit;
using namespace posprinter2_family;

namespace {

const std::string kModule = kBin + "/PrinterServiceB.so";

class F17IIProcess : public plat::testing::RegistryRootTest {
protected:
    // devsim's model and the logical device of that name, stand-alone or shared.
    void install(const std::string& model, const std::string& device, bool standAlone)
    {
        ASSERT_TRUE(devsim.startTyped(model, at("devsim")));
        registerAndImport(kModule, device,
                          plat::format("\"DeviceName\"=\"%s\"\r\n"
                                       "\"Port\"=\"TCP:127.0.0.1:%d\"\r\n"
                                       "\"InternalVersion\"=dword:001e8480\r\n"
                                       "\"StandAlone\"=dword:%08x\r\n",
                                       model.c_str(), devsim.port, standAlone ? 1u : 0u),
                          at("devices.reg"));
    }
    std::string commandsSince(size_t& before) const
    {
        const std::string all = plat::readFile(at("devsim") + "/commands.log").value_or("");
        std::string run = all.substr(before);
        before = all.size();
        return run;
    }
    static bool has(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    DevsimProgram devsim;
};

const std::vector<std::string> kReceiptRun = {
    "POSPrinter", "F17II", "claim", "1000", "enable",
    "call", "PrintNormal", "2", "Receipt line 1\\nTOTAL 12.34\\n",
    "set", "MapMode", "4",
    "call", "DirectIO", "700", "@0", "@s:51,3000,400,0,0,0,8000",
    "call", "MarkFeed", "8",
    "call", "DirectIO", "701", "@0", "@s:",
    "call", "DirectIO", "1100", "@0", "@s:",
    "call", "DirectIO", "1000", "@58", "@s:",
    "release", "claim", "1000", "release", "close"};

// The first claim writes switch 8 and waits for the restart; the receipt goes to the mark; the
// layout is sent, read back and sent again by the second set-up; the battery is level 3 on the
// charger. A second run finds switch 8 on and writes nothing.
TEST_F(F17IIProcess, ReceiptToTheMarkWithLayoutBatteryAndBuzzer)
{
    install("QV-F17IIB", "F17II", true);
    ASSERT_TRUE(devsim.type("battery 3 1", "devsim battery"));
    size_t before = 0;
    const plat::testing::OposctlRun run = plat::testing::runOposctl(kBin, kReceiptRun, 240000);
    const std::string log = commandsSince(before);
    ASSERT_TRUE(plat::testing::endedWith(run, OposctlExit::Success)) << run.text() << log;
    const std::vector<std::string> lines = run.lines;
    for (const char* line : {"claim rc=0 ext=0", "enable rc=0 ext=0", "call PrintNormal rc=0 ext=0",
                             "call MarkFeed rc=0 ext=0", "release rc=0 ext=0", "close rc=0 ext=0",
                             "call DirectIO rc=0 ext=0 arg2=0 arg3=\"51,3000,400,0,0,0,8000\"",
                             "call DirectIO rc=0 ext=0 arg2=576 arg3=\"\"", "call DirectIO rc=0 ext=0 arg2=58 arg3=\"\""})
        EXPECT_TRUE(has(lines, line)) << line << "\n" << run.text();
    // In order: the claim with switch 8 written and the restart, the receipt, the layout (3000 and
    // 400 hundredths as 300 and 40 tenths) with GS W 576, the mark position and the feed to the next
    // mark, the layout request, the battery, the buzzer, the second claim's set-up with the layout.
    const std::vector<std::string> wanted = {
        "ESC = 01\nDLE ENQ 02\nESC @\nGS P CB CB\nGS a FF\n",
        "DLE DC4 07 05\n",
        "ESC = 01\nGS ( E 02 00 04 08\n",
        "GS ( E 0A 00 03 08 32 32 32 32 32 32 32 31\nGS ( E 04 00 02 4F 55 54\n-- restart",
        "ESC = 01\nGS I 70\n",
        "ESC = 01\nDLE ENQ 02\n",
        "TEXT \"Receipt line 1\"",
        "TEXT \"TOTAL 12.34\"",
        "FS ( L 13 00 21 33 33 30 30 3B 34 30 3B 30",
        "-- paper layout kind 3, width 800\nGS W 40 02\n",
        "ESC = 01\nFS ( L 02 00 30 30\n",
        "ESC = 01\nFS ( L 02 00 43 31\n",
        "ESC = 01\nFS ( L 02 00 22 40\n",
        "DLE DC4 07 05\n",
        "ESC ( A 04 00 30 3A 01 0A\n",
        "ESC = 01\nGS ( E 02 00 04 08\n",
        "-- paper layout kind 3, width 800\nGS W 40 02\n",
    };
    EXPECT_EQ(inOrder(log, wanted).size(), wanted.size()) << log;
    EXPECT_EQ(occurrences(log, "GS ( E 0A 00 03 08"), 1u) << "switch 8 written once";
    // The two lines on the page that ended at the mark.
    const std::optional<devsim::Bitmap> page = devsim::readPng(at("devsim") + "/page-0001.png");
    ASSERT_TRUE(page);
    const int first = pageRowOf(*page, devsim::renderTextLine("Receipt line 1"));
    EXPECT_GE(first, 0);
    EXPECT_GT(pageRowOf(*page, devsim::renderTextLine("TOTAL 12.34"), 0, first + 1), first);

    const plat::testing::OposctlRun again = plat::testing::runOposctl(
        kBin, {"POSPrinter", "F17II", "claim", "1000", "enable", "release", "close"}, 240000);
    const std::string log2 = commandsSince(before);
    ASSERT_TRUE(plat::testing::endedWith(again, OposctlExit::Success)) << again.text() << log2;
    EXPECT_NE(log2.find("ESC = 01\nGS ( E 02 00 04 08\n"), std::string::npos) << log2;
    EXPECT_EQ(log2.find("GS ( E 0A 00 03 08"), std::string::npos) << "no switch written: " << log2;
}

// The multilingual model: the printer's font text chooses the multi-byte code page.
TEST_F(F17IIProcess, MultilingualModelTakesThePrintersFont)
{
    install("QV-F17IIMB", "F17IIM", true);
    const plat::testing::OposctlRun run = plat::testing::runOposctl(
        kBin,
        {"POSPrinter", "F17IIM", "claim", "1000", "enable", "call", "PrintNormal", "2",
         "Receipt line 1\\nTOTAL 12.34\\n", "get", "CharacterSet", "release", "close"},
        240000);
    ASSERT_TRUE(plat::testing::endedWith(run, OposctlExit::Success)) << run.text();
    EXPECT_TRUE(has(run.lines, "call PrintNormal rc=0 ext=0")) << run.text();
    EXPECT_TRUE(has(run.lines, "get CharacterSet value=936")) << run.text();
}

// Shared operation: the claim asks nothing; the enabling's preparation asks the battery first,
// then the printer's information, and sends the initial settings.
TEST_F(F17IIProcess, SharedOperationPreparesAtEnabling)
{
    install("QV-F17IIB", "F17II", false);
    size_t before = 0;
    const plat::testing::OposctlRun run = plat::testing::runOposctl(
        kBin, {"POSPrinter", "F17II", "claim", "1000", "enable", "call", "PrintNormal", "2", "Receipt line 1\\n",
               "release", "close"},
        240000);
    const std::string log = commandsSince(before);
    ASSERT_TRUE(plat::testing::endedWith(run, OposctlExit::Success)) << run.text() << log;
    const std::vector<std::string> wanted = {"DLE DC4 07 05\n", "ESC = 01\nGS I 01\n", "ESC = 01\nGS I 41\n",
                                             "ESC = 01\nESC a 00\nGS L 00 00\n", "TEXT \"Receipt line 1\""};
    EXPECT_EQ(inOrder(log, wanted).size(), wanted.size()) << log;
    EXPECT_EQ(log.find("GS P CB CB"), std::string::npos) << "no claim initialisation: " << log;
}

}   // namespace
