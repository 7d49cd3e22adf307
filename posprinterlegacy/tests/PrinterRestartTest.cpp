// The printer killed and started again on the same port, twenty times, under one application that
// keeps its claim of the legacy module's test build and prints: each kill comes as a receipt is
// asked for. After each return the same claim prints again, the receipt the kill caught and the
// next one (the restart driver, a process of its own, tries a refused receipt again at the
// service's next event or 100 ms later), and every receipt the service reported printed stands
// whole in the printer's command log.
#include "posprinterlegacy/tests/LegacyDevsim.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/ipc/NamedObjects.h"
#include "platform/registry/Registry.h"
#include "platform/testing/Oposctl.h"

#include <algorithm>
#include <chrono>
#include <csignal>

using posprinterlegacy::testing::DevsimProgram;
using posprinterlegacy::testing::kLegacyTestBin;

namespace {

constexpr int kRestarts = 20;

class PrinterRestart : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
    }
    void TearDown() override
    {
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    // The test build registered and logical device `name` (a QV-C943M) on the devsim at `port`.
    void install(const std::string& name, int port)
    {
        std::string out;
        ASSERT_EQ(plat::runProcess(kLegacyTestBin + "/regsvr", {kLegacyTestBin + "/tests/family/PrinterServiceL.so"},
                                   20000, &out),
                  std::optional<DWORD>(0))
            << out;
        const std::string file = at("device.reg");
        ASSERT_TRUE(plat::writeFileAtomic(
            file, plat::format("Windows Registry Editor Version 5.00\r\n\r\n"
                               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\%s]\r\n"
                               "@=\"SOTALVO.POSPrinter.1\"\r\n\"DeviceName\"=\"QV-C943M\"\r\n"
                               "\"InternalVersion\"=dword:001e8480\r\n\"Port\"=\"NET:127.0.0.1:%d\"\r\n\r\n"
                               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK]\r\n"
                               "\"PeekRange\"=dword:00000000\r\n",
                               name.c_str(), port)));
        ASSERT_EQ(plat::runProcess(kLegacyTestBin + "/reg", {"import", file}, 20000, &out), std::optional<DWORD>(0))
            << out;
        plat::resetRegistry();
    }
};

TEST_F(PrinterRestart, TheSameClaimPrintsAgainAfterEachRestart)
{
    plat::ipc::install();
    const std::string out = at("devsim-out");
    ASSERT_TRUE(plat::createDirectories(out, 0700));
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.start(out, false));
    const int port = devsim.port;
    ASSERT_NO_FATAL_FAILURE(install("Restart", port));

    plat::UniqueHandle print(CreateEventW(nullptr, FALSE, FALSE, u"LegacyRestartTest print"));
    plat::UniqueHandle stop(CreateEventW(nullptr, TRUE, FALSE, u"LegacyRestartTest stop"));
    ASSERT_TRUE(print && stop);
    plat::ProcessOptions options;
    options.captureOutput = true;
    plat::UniqueHandle driver(plat::startProcess(kLegacyTestBin + "/tests/posprinter_restart_driver",
                                                 {"Restart", "LegacyRestartTest print", "LegacyRestartTest stop", "cut"},
                                                 options));
    ASSERT_TRUE(driver);
    // The driver's line that begins with head, once it is there.
    const auto lineOf = [&](const std::string& head) {
        std::string found;
        plat::testing::eventually(
            [&] {
                const bool ended = WaitForSingleObject(driver.get(), 0) == WAIT_OBJECT_0;
                const std::string text = plat::processOutput(driver.get());
                for (const std::string& l : plat::testing::outputLines(text.substr(0, text.rfind('\n') + 1)))
                    if (l.starts_with(head)) found = l;
                return !found.empty() || ended;
            },
            90000);
        return found;
    };
    const auto printed = [&](int n) {
        SetEvent(print.get());
        return lineOf(plat::format("printed %d ", n));
    };
    ASSERT_EQ(lineOf("ready "), "ready rc=0 ext=0") << plat::processOutput(driver.get());
    ASSERT_TRUE(printed(0).starts_with("printed 0 rc=0 ")) << plat::processOutput(driver.get());
    int receipt = 0;
    // From the printer listening again to the caught receipt printed: the figure the report gives.
    std::chrono::milliseconds longestReturn{0};
    for (int n = 1; n <= kRestarts; ++n) {
        // The printer dies as a receipt is asked for: before it, in the middle of it or after it.
        SetEvent(print.get());
        const int caught = ++receipt;
        ASSERT_TRUE(devsim.kill()) << n;
        ASSERT_TRUE(devsim.start(out, false, port)) << n;
        const auto back = std::chrono::steady_clock::now();
        const std::string during = lineOf(plat::format("printed %d ", caught));
        longestReturn = std::max(longestReturn, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                    std::chrono::steady_clock::now() - back));
        ASSERT_TRUE(during.starts_with(plat::format("printed %d rc=0 ", caught)))
            << "restart " << n << ": " << during << "\n"
            << plat::processOutput(driver.get());
        const std::string after = printed(++receipt);
        ASSERT_TRUE(after.starts_with(plat::format("printed %d rc=0 ", receipt)))
            << "restart " << n << ": " << after << "\n"
            << plat::processOutput(driver.get());
    }
    RecordProperty("longest_return_ms", static_cast<int>(longestReturn.count()));
    SetEvent(stop.get());
    ASSERT_EQ(WaitForSingleObject(driver.get(), 60000), WAIT_OBJECT_0);
    DWORD code = 99;
    ASSERT_TRUE(GetExitCodeProcess(driver.get(), &code));
    EXPECT_EQ(code, 0u) << plat::processOutput(driver.get());

    // Each receipt reported printed stands whole on the printer: its three lines one after another
    // (a receipt cut short by the kill may stand before it, and one whose answer died with the
    // printer may stand twice).
    std::vector<std::string> texts;
    for (const std::string& l : plat::testing::outputLines(plat::readFile(out + "/commands.log").value_or("")))
        if (l.starts_with("TEXT \"RESTART ")) texts.push_back(l);
    for (int k = 0; k <= receipt; ++k) {
        const auto line = [&](const char* part) { return plat::format("TEXT \"RESTART %02d %s line\"", k, part); };
        bool whole = false;
        for (size_t i = 0; i + 2 < texts.size() && !whole; ++i)
            whole = texts[i] == line("first") && texts[i + 1] == line("second") && texts[i + 2] == line("last");
        EXPECT_TRUE(whole) << "receipt " << k;
    }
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
    ASSERT_TRUE(devsim.start(out, false));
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
    plat::testing::OposctlProcess oposctl(kLegacyTestBin, args);
    ASSERT_TRUE(oposctl.started());
    ASSERT_EQ(oposctl.waitForLine("call CutPaper"), "call CutPaper rc=0 ext=0");
    ASSERT_TRUE(oposctl.signal(SIGUSR1));
    ASSERT_FALSE(oposctl.waitForLine("wait-signal").empty());
    ASSERT_TRUE(devsim.kill());
    // The till finds its printer gone, and goes on with its receipts while the printer is away.
    ASSERT_FALSE(oposctl.waitForLine("call PrintNormal rc=107").empty());
    ASSERT_TRUE(devsim.start(out, false, port));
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
    std::vector<std::string> printed;
    for (const std::string& l : plat::testing::outputLines(plat::readFile(out + "/commands.log").value_or("")))
        if (l.starts_with("TEXT \"RESTART ")) printed.push_back(l);
    for (int k = 0; k <= kReceipts; ++k) {
        if (texts[static_cast<size_t>(k)] != "call PrintNormal rc=0 ext=0") continue;
        const auto line = [&](const char* part) { return plat::format("TEXT \"RESTART %02d %s line\"", k, part); };
        bool whole = false;
        for (size_t i = 0; i + 2 < printed.size() && !whole; ++i)
            whole = printed[i] == line("first") && printed[i + 1] == line("second") && printed[i + 2] == line("last");
        EXPECT_TRUE(whole) << "receipt " << k;
    }
}

}   // namespace
