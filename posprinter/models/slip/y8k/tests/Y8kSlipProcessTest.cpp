// The slip printers as a person uses them: the production module registered with regsvr, the
// logical devices imported with reg, devsim's QV-Y8111II and QV-Y8111III models, and oposctl. The
// second generation claims (its memory switch 8 written with the restarts), prints a receipt line
// and releases; while oposctl holds the third generation claimed (waiting for a form), the printer's
// shared flags read in this process have bit 0x1, and after its release not.
#include "outside/IoCoreA/include/QVInfo.h"
#include "platform/testing/PlatformTesting.h"
#include "posprinter/models/slip/common/tests/SlipProcessFixture.h"
#include "posprinter/tests/DevsimInstallation.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

using posprinter::testing::kModule;
using namespace posprinter::testing::slip;

constexpr char kY8k2[] = "QV-Y8111II";
constexpr char kY8k3[] = "QV-Y8111III";
using Y8k2Process = Y8kProcess<kY8k2>;
using Y8k3Process = Y8kProcess<kY8k3>;

TEST_F(Y8k2Process, AReceiptLine)
{
    Install(kModule, {{"Y8K2", "QV-Y8111II"}});
    std::vector<std::string> lines;
    ASSERT_TRUE(oposctl({"POSPrinter", "Y8K2", "claim", "1000", "enable", "call", "PrintNormal", "2",
                         "Receipt line 1\\n", "call", "CutPaper", "90", "release", "close"},
                        lines, OposctlExit::Success, 120000))
        << joined(lines) << Log();
    for (const char* call : {"claim", "call PrintNormal", "call CutPaper"})
        EXPECT_NE(joined(lines).find(std::string(call) + " rc=0"), std::string::npos) << call << "\n" << joined(lines);
    // The information part asks printer ID 33 after the common reads, and the family's set-up
    // string carries the extended status enable of the back head it reports.
    EXPECT_NE(Log().find("ESC = 01\nGS I 21\n"), std::string::npos) << Log();
    EXPECT_NE(Log().find("FS ( e 02 00 33 07\nGS ( B 05 00 61 46 37 45 38"), std::string::npos) << Log();
    const auto pages = printer->pages();
    ASSERT_FALSE(pages.empty()) << Log();
    EXPECT_TRUE(inked(pages.back().picture));
    if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
        devsim::writePng(pages.back().picture, std::string(dir) + "/Y8K2-receipt.png");
}

// A form laid in, printed on its face, turned over and endorsed on the back, fed out and taken;
// then the station switched to validation paper and a validation form printed. The person lays
// each form in once the application is at the point of asking for it and takes it once the
// printer let it go.
TEST_F(Y8k2Process, TheFormFacedEndorsedAndAValidation)
{
    Install(kModule, {{"Y8K2", "QV-Y8111II"}});
    auto app = startOposctl({"POSPrinter", "Y8K2", "claim", "1000", "enable", "get", "SlpEmpty", "call",
                             "PrintNormal", "2", "Receipt line 1\\n", "call", "BeginInsertion", "10000", "call",
                             "EndInsertion", "get", "SlpEmpty", "call", "PrintNormal", "4", "FACE LINE\\n", "call",
                             "ChangePrintSide", "2", "call", "PrintNormal", "4", "ENDORSED\\n", "call",
                             "BeginRemoval", "10000", "call", "EndRemoval", "get", "SlpEmpty", "call", "DirectIO",
                             "120", "@1", "@s:", "call", "BeginInsertion", "10000", "call", "EndInsertion", "call",
                             "PrintNormal", "4", "VALIDATED 12.34\\n", "call", "BeginRemoval", "10000", "call",
                             "EndRemoval", "release", "close"});
    ASSERT_TRUE(app.started());
    ASSERT_EQ(app.waitForLine("get SlpEmpty"), "get SlpEmpty value=1") << Log();
    EXPECT_TRUE(printer->insertSlip("120")) << Log();
    ASSERT_TRUE(WaitLogged("FF: slip fed out")) << Log();
    EXPECT_TRUE(printer->removeSlip()) << Log();
    const size_t validation = printer->commandLog().size();
    // The validation form once the station was switched to it and waits for one.
    const std::string switched = app.waitForLine("call DirectIO");
    if (!switched.starts_with("call DirectIO rc=0")) {
        std::vector<std::string> lines;
        (void)finish(app, lines, OposctlExit::StepFailed);
        FAIL() << switched << "\n" << joined(lines) << Log();
    }
    ASSERT_TRUE(WaitLogged("the station waits for a form", validation)) << Log();
    EXPECT_TRUE(printer->insertSlip()) << Log();
    ASSERT_TRUE(WaitLogged("FF: slip fed out", validation)) << Log();
    EXPECT_TRUE(printer->removeSlip()) << Log();
    std::vector<std::string> lines;
    ASSERT_TRUE(finish(app, lines)) << joined(lines) << Log();
    const std::string said = joined(lines);
    for (const char* call : {"claim", "call PrintNormal", "call BeginInsertion", "call EndInsertion",
                             "call ChangePrintSide", "call BeginRemoval", "call EndRemoval", "call DirectIO",
                             "release", "close"})
        EXPECT_NE(said.find(std::string(call) + " rc=0"), std::string::npos) << call << "\n" << said;
    EXPECT_EQ(said.find(" rc=1"), std::string::npos) << said;
    // The turn-over in the printer's command log: the back face chosen and the form carried to it.
    const std::string commands = plat::readFile(out + "/commands.log").value_or("");
    EXPECT_NE(commands.find("ESC = 01\nGS ( G 02 00 30 44\nGS ( G 02 00 54 01\n"), std::string::npos) << commands;
    // SlpEmpty and the slip's status updates: empty at the enable, paper OK once the form is in
    // place, empty once it left.
    const size_t inPlace = said.find("get SlpEmpty value=0");
    ASSERT_NE(inPlace, std::string::npos) << said;
    EXPECT_NE(said.find("get SlpEmpty value=1", inPlace), std::string::npos) << "empty again\n" << said;
    const size_t paperOk = said.find(plat::format("status=%d", kSlipPaperOk));
    ASSERT_NE(paperOk, std::string::npos) << said;
    EXPECT_LT(said.find(plat::format("status=%d", kSlipEmpty)), paperOk) << said;
    EXPECT_NE(said.find(plat::format("status=%d", kSlipEmpty), paperOk), std::string::npos) << said;
    EXPECT_EQ(said.find(plat::format("status=%d", kSlipNearEmpty)), std::string::npos) << said;
    // The pictures: the face line on the front, the endorsement on the back, the validation form
    // with its front only.
    devsim::Bitmap front, back, validated;
    ASSERT_TRUE(Picture("slip-0001-1.png", &front)) << Log();
    ASSERT_TRUE(Picture("slip-0001-2.png", &back)) << Log();
    ASSERT_TRUE(Picture("slip-0002-1.png", &validated)) << Log();
    EXPECT_FALSE(std::filesystem::exists(out + "/slip-0002-2.png"));
    EXPECT_TRUE(holdsText(front, "FACE LINE"));
    EXPECT_TRUE(holdsText(back, "ENDORSED"));
    EXPECT_TRUE(holdsText(validated, "VALIDATED 12.34"));
}

TEST_F(Y8k3Process, TheSharedFlagWhileClaimed)
{
    Install(kModule, {{"Y8K3", "QV-Y8111III"}});
    CQVInfo* shared = CQVInfo::Instance(u"POSPrinter\\Y8K3");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->GetFlags() & 1, 0);
    // oposctl holds the claim while it waits for a form nobody brings.
    auto app = startOposctl({"POSPrinter", "Y8K3", "claim", "1000", "enable", "call", "BeginInsertion", "5000",
                             "release", "close"});
    ASSERT_TRUE(app.started());
    EXPECT_TRUE(plat::testing::eventually([&] { return (shared->GetFlags() & 1) == 1; }, 60000))
        << "bit 0x1 while claimed\n" << Log();
    std::vector<std::string> lines;
    ASSERT_TRUE(finish(app, lines, OposctlExit::StepFailed)) << joined(lines) << Log();
    EXPECT_NE(joined(lines).find("claim rc=0"), std::string::npos) << joined(lines);
    EXPECT_NE(joined(lines).find("call BeginInsertion rc=112"), std::string::npos) << joined(lines);
    EXPECT_EQ(shared->GetFlags() & 1, 0) << "cleared by the release";
    CQVInfo::ReleaseInstance(u"POSPrinter\\Y8K3");
}

// A receipt line between the form's insertion and its removal: the feed-out is sent for the slip,
// not with the settings in force (the receipt's), so the form is fed out and the removal ends.
TEST_F(Y8k2Process, AReceiptLineBetweenInsertionAndRemoval)
{
    Install(kModule, {{"Y8K2", "QV-Y8111II"}});
    ExpectReceiptLineBetweenInsertionAndRemoval("Y8K2");
}

}   // namespace
