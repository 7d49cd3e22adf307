// The device set-up as an installation runs it: the test build of the module registered with regsvr,
// logical devices imported with reg, the simulated RC-80T served on loopback, and the control-object
// tool oposctl (a process of its own) claiming, enabling and releasing. Both set-up roads reach the
// printer; a restart of the printer while the application waits for events is reported and the
// recovery sends the set-up again.
#include "posprinter/tests/DevsimInstallation.h"

#include "platform/opos/OposConstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace plat::opos;

namespace {

using SetupEndToEnd = posprinter::testing::DevsimInstallation;
using namespace posprinter::testing;

TEST_F(SetupEndToEnd, BothSetupRoadsClaimEnableAndRelease)
{
    for (DWORD claimSetup : {1u, 0u}) {
        SCOPED_TRACE(::testing::Message() << "ClaimSetup " << claimSetup);
        const size_t mark = printer->commandLog().size();
        Install(kFamilyModule, {{"Setup", "QV-C47II"}}, claimSetup);
        std::vector<std::string> lines;
        const ::testing::AssertionResult ran = oposctl(
            {"POSPrinter", "Setup", "claim", "1000", "enable", "get", "PowerState", "release", "close"},
            lines);
        EXPECT_TRUE(ran);
        const std::vector<std::string> expected = {
            "open rc=0 ext=0 openresult=0", "claim rc=0 ext=0",   "enable rc=0 ext=0",
            "get PowerState value=2000",    "release rc=0 ext=0", "close rc=0 ext=0"};
        // Status updates of the enabling arrive on the event thread, between any two results;
        // the firmware notice (a message box, reported on a line of its own) belongs to the
        // claim road, once per claim.
        std::vector<std::string> results;
        size_t notices = 0;
        for (const auto& l : lines) {
            if (l.find("The firmware version is") != std::string::npos)
                ++notices;
            else if (!l.starts_with("event "))
                results.push_back(l);
        }
        EXPECT_EQ(results, expected) << joined(lines);
        EXPECT_EQ(notices, claimSetup == 1 ? 1u : 0u) << joined(lines);
        // The set-up sequence reached the printer: the margin and the clear-on-error settings
        // (PowerState stays 2000 without PowerNotify).
        EXPECT_GE(logged("GS L", mark), 1u) << joined(printer->commandLog());
        EXPECT_GE(logged("GS ( 4A", mark), 2u) << joined(printer->commandLog());
        EXPECT_GE(logged("GS ( H", mark), 1u) << joined(printer->commandLog());
        // Only the claim road initialises at claim: DLE ENQ 2 after the zero bytes.
        EXPECT_EQ(logged("DLE ENQ", mark) > 0, claimSetup == 1) << joined(printer->commandLog());
    }
}

TEST_F(SetupEndToEnd, ARestartWhileWaitingIsReportedAndTheSetupIsSentAgain)
{
    Install(kFamilyModule, {{"Setup", "QV-C47II"}}, 1);
    std::vector<std::string> lines;
    auto app = startOposctl({"POSPrinter", "Setup", "claim", "1000", "set", "PowerNotify", "1", "enable",
                             "wait-events", "9000", "release", "close"});
    ASSERT_TRUE(app.started());
    // Once the printer is set up and enabled, it restarts.
    ASSERT_EQ(app.waitForLine("enable "), "enable rc=0 ext=0");
    plat::testing::eventually([&] { return logged("GS ( 4A") >= 2; });
    const size_t before = logged("GS ( 4A");
    ASSERT_GE(before, 2u) << joined(printer->commandLog());
    printer->requestRestart();
    EXPECT_TRUE(finish(app, lines));
    const std::string out = joined(lines);
    EXPECT_NE(out.find("event SOStatusUpdate status=2002"), std::string::npos) << out;
    EXPECT_NE(out.find("event SOStatusUpdate status=2001"), std::string::npos) << out;
    EXPECT_GT(logged("GS ( 4A"), before) << "the recovery sent the set-up again\n"
                                         << joined(printer->commandLog());
}

TEST_F(SetupEndToEnd, AFamilyThatIsNotBuiltFailsToOpen)
{
    Install(kModule, {{"Unbuilt", "RC-80T"}});
    std::vector<std::string> lines;
    EXPECT_TRUE(oposctl({"POSPrinter", "Unbuilt", "claim", "1000", "release", "close"}, lines,
                        OposctlExit::NotOpened));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(
        lines[0],
        plat::format(
            "open rc=%d (OPOS_E_NOSERVICE) ext=0 openresult=%d (OPOS_OR_FAILEDOPEN) reason=\"DeviceName "
            "\\\"RC-80T\\\" names no printer model this service serves\"",
            OPOS_E_NOSERVICE, OPOS_OR_FAILEDOPEN));
    EXPECT_EQ(OPOS_OR_FAILEDOPEN, 306);
}

}   // namespace
