// The printer killed and started again on the same port, twenty times, under one application that
// keeps its claim of the legacy module's test build and prints: each kill comes as a receipt is
// asked for. After each return the same claim prints again, the receipt the kill caught and the
// next one (the restart driver, a process of its own, tries a refused receipt again at the
// service's next event or 100 ms later), and every receipt the service reported printed stands
// whole in the printer's command log.
#include "testing/DevsimProgram.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/ipc/NamedObjects.h"
#include "platform/registry/Registry.h"
#include "platform/testing/Oposctl.h"
#include "testing/ModuleInstallation.h"
#include "testing/RestartDriverRun.h"

#include <algorithm>
#include <chrono>
#include <csignal>

using suitetest::DevsimProgram;

namespace {

const std::string kBin = POS_BIN_DIR;
constexpr int kRestarts = 20;

class PrinterRestart : public suitetest::ModuleInstallation {
protected:
    // The test build registered and logical device `name` (a QV-C943M) on the devsim at `port`.
    void install(const std::string& name, int port)
    {
        ASSERT_TRUE(suitetest::registerModule(kBin + "/tests/family/PrinterServiceL.so"));
        ASSERT_TRUE(suitetest::importRegistry(
            at("device.reg"),
            plat::format("Windows Registry Editor Version 5.00\r\n\r\n"
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\%s]\r\n"
                         "@=\"SOTALVO.POSPrinter.1\"\r\n\"DeviceName\"=\"QV-C943M\"\r\n"
                         "\"InternalVersion\"=dword:001e8480\r\n\"Port\"=\"NET:127.0.0.1:%d\"\r\n\r\n"
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK]\r\n"
                         "\"PeekRange\"=dword:00000000\r\n",
                         name.c_str(), port)));
    }
};

TEST_F(PrinterRestart, TheSameClaimPrintsAgainAfterEachRestart)
{
    plat::ipc::install();
    const std::string out = at("devsim-out");
    ASSERT_TRUE(plat::createDirectories(out, 0700));
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.start("RC80T", out));
    ASSERT_NO_FATAL_FAILURE(install("Restart", devsim.port));

    suitetest::RestartDriverRun driver("Restart", "LegacyRestartTest", {"cut"});
    // From the printer listening again to the caught receipt printed: the figure the report gives.
    std::chrono::milliseconds longestReturn{0};
    ASSERT_NO_FATAL_FAILURE(suitetest::printThroughRestarts(driver, devsim, "RC80T", out, kRestarts, &longestReturn));
    RecordProperty("longest_return_ms", static_cast<int>(longestReturn.count()));
}

// An application's script run by oposctl, each receipt its text and its cut, the printer killed as
// the script's receipts begin and started again on its port once the till found it gone: the
// receipts the printer misses fail, and once it is back the same claim prints the rest of them,
// whole.
TEST_F(PrinterRestart, AScriptedTillPrintsOnAfterTheRestart)
{
    const std::string out = at("devsim-out");
    ASSERT_TRUE(plat::createDirectories(out, 0700));
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.start("RC80T", out));
    const int port = devsim.port;
    ASSERT_NO_FATAL_FAILURE(install("Till", port));
    constexpr int kReceipts = 40;
    const auto text = [](int n) {
        return plat::format("RESTART %02d first line\\nRESTART %02d second line\\nRESTART %02d last line\\n", n, n,
                            n);
    };
    std::vector<std::string> args = {"POSPrinter", "Till", "claim", "5000", "enable", "call", "PrintNormal", "2",
                                     text(0), "call", "CutPaper", "90", "wait-signal", "60000"};
    for (int n = 1; n <= kReceipts; ++n)
        args.insert(args.end(), {"call", "PrintNormal", "2", text(n), "call", "CutPaper", "90", "wait-events", "400"});
    args.insert(args.end(), {"release", "close"});
    plat::testing::OposctlProcess oposctl(kBin, args);
    ASSERT_TRUE(oposctl.started());
    ASSERT_EQ(oposctl.waitForLine("call CutPaper"), "call CutPaper rc=0 ext=0");
    ASSERT_TRUE(oposctl.signal(SIGUSR1));
    ASSERT_FALSE(oposctl.waitForLine("wait-signal").empty());
    ASSERT_TRUE(devsim.kill());
    // The till finds its printer gone, and goes on with its receipts while the printer is away.
    ASSERT_FALSE(oposctl.waitForLine("call PrintNormal rc=107").empty());
    ASSERT_TRUE(devsim.start("RC80T", out, port));
    const plat::testing::OposctlRun run = oposctl.finish(120000);
    // The receipts the printer missed answered their failure: the script ran to its end.
    ASSERT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::StepFailed)) << run.text();

    // The receipts in order: each text's result and its cut's.
    std::vector<std::string> texts, cuts;
    for (const std::string& l : run.lines) {
        if (l.starts_with("call PrintNormal ")) texts.push_back(l);
        if (l.starts_with("call CutPaper ")) cuts.push_back(l);
    }
    ASSERT_EQ(texts.size(), static_cast<size_t>(kReceipts + 1)) << run.text();
    ASSERT_EQ(cuts.size(), texts.size()) << run.text();
    EXPECT_EQ(texts.back(), "call PrintNormal rc=0 ext=0") << run.text();
    EXPECT_EQ(cuts.back(), "call CutPaper rc=0 ext=0") << run.text();
    const std::vector<std::string> printed = suitetest::restartReceiptLines(out + "/commands.log");
    for (int k = 0; k <= kReceipts; ++k) {
        if (texts[static_cast<size_t>(k)] != "call PrintNormal rc=0 ext=0") continue;
        EXPECT_TRUE(suitetest::receiptWhole(printed, k)) << "receipt " << k;
    }
}

}   // namespace
