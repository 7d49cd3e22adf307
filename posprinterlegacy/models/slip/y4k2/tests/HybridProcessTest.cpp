// The QV-Y4111II as a person uses it: devsim's model on loopback, the logical device "Y4K2" of
// that name, oposctl driving it. The person lays a form in before the insertion and takes it away
// once it was fed out.
#include "outside/devsim/tests/PageSymbols.h"
#include "posprinterlegacy/tests/SlipProcessTesting.h"
#include "testing/ModuleInstallation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using posprinterlegacy::tests::holds;
using posprinterlegacy::tests::inked;
using posprinterlegacy::tests::kBin;

class HybridProcess : public posprinterlegacy::tests::SlipProcess {};

// A receipt line, then a form: laid in, taken, a line and a UPC-A symbol, fed out and taken away.
// The first enabling finds the power-on notice off (GS I 0x71 answers '0'), writes the setting
// record and waits for the restart; the second finds it on and does neither.
TEST_F(HybridProcess, ReceiptAndSlipOnTheY4111II)
{
    if (!plat::fileExists(devsim::testing::kZXingReader)) GTEST_SKIP() << "ZXingReader is not installed";
    ASSERT_NO_FATAL_FAILURE(Start("Y4K2", "QV-Y4111II"));
    ASSERT_TRUE(printer->insertSlip());
    plat::testing::OposctlProcess app(
        kBin, {"POSPrinter", "Y4K2", "claim", "1000", "enable", "call", "PrintNormal", "2", "Receipt line\\n", "call",
               "BeginInsertion", "10000", "call", "EndInsertion", "call", "PrintNormal", "4", "SLIP LINE\\n", "call",
               "PrintBarCode", "4", "01234567890", "101", "80", "200", "-2", "-13", "call", "BeginRemoval", "10000",
               "call", "EndRemoval", "release", "close"});
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(Logged("-- slip written: slip-0001.png")) << Log();
    ASSERT_TRUE(printer->removeSlip()) << Log();
    const plat::testing::OposctlRun run = app.finish(120000);
    EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << run.text() << Log();
    for (const std::string& l : run.lines) {
        if (l.starts_with("call ")) {
            EXPECT_NE(l.find(" rc=0 "), std::string::npos) << l;
        }
    }
    printer->flushPage();
    const auto receipt = devsim::readPng(out + "/page-0001.png");
    ASSERT_TRUE(receipt) << Log();
    EXPECT_TRUE(holds(*receipt, "Receipt line"));
    const auto slip = devsim::readPng(out + "/slip-0001.png");
    ASSERT_TRUE(slip) << Log();
    EXPECT_TRUE(holds(*slip, "SLIP LINE"));
    const std::string framed = out + "/slip-framed.png";
    ASSERT_TRUE(devsim::writePng(devsim::testing::withMargin(*slip), framed));
    std::string said;
    EXPECT_EQ(devsim::testing::readSymbols(framed, &said), std::vector<std::string>{"UPC-A 012345678905"}) << said;
    EXPECT_TRUE(InOrder({"GS I 71", "FS | 7F 0F 01 FE 80 00 00"})) << "the setting record after the query";
    EXPECT_EQ(printer->setting("Setting/PowerOnNotify"), std::optional<std::string>("1"));
    EXPECT_EQ(printer->restarts(), 1u);

    // The second enabling: the notice is on, no record and no restart.
    const size_t before = printer->commandLog().size();
    const plat::testing::OposctlRun again =
        plat::testing::runOposctl(kBin, {"POSPrinter", "Y4K2", "claim", "1000", "enable", "release", "close"}, 60000);
    EXPECT_TRUE(plat::testing::endedWith(again, plat::testing::OposctlExit::Success)) << again.text() << Log();
    const std::vector<std::string> log = printer->commandLog();
    bool asked = false, written = false;
    for (size_t i = before; i < log.size(); ++i) {
        asked = asked || log[i].starts_with("GS I 71");
        written = written || log[i].starts_with("FS | 7F");
    }
    EXPECT_TRUE(asked);
    EXPECT_FALSE(written);
    EXPECT_EQ(printer->restarts(), 1u) << "no second restart";
    if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
        for (const char* file : {"page-0001.png", "slip-0001.png"})
            std::filesystem::copy_file(out + "/" + file, std::string(dir) + "/Y4K2-" + file,
                                       std::filesystem::copy_options::overwrite_existing);
}

// The release of a QV-Y4111II whose slip lamp the service switches (`OptionLedControl` 1): with a
// form laid in but not taken (nothing at the top sensor) the lamp goes out and nothing is ejected.
// The ejection at the release is for a form the top sensor alone sees, which devsim's full-slip
// station never shows (its paths see every form the top sensor does); the inkjet slip process
// test shows it on the G9222, whose printer waits with the form at its entrance.
TEST_F(HybridProcess, TheReleaseOfTheY4111IIPutsTheSlipLampOut)
{
    ASSERT_NO_FATAL_FAILURE(Start("Y4K2", "QV-Y4111II"));
    const std::string file = at("lamp.reg");
    ASSERT_TRUE(suitetest::importRegistry(
        file,
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Y4K2]\r\n"
        "\"OptionLedControl\"=dword:00000001\r\n"));
    ASSERT_TRUE(printer->insertSlip());
    const plat::testing::OposctlRun run =
        plat::testing::runOposctl(kBin, {"POSPrinter", "Y4K2", "claim", "1000", "enable", "release", "close"}, 120000);
    EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << run.text() << Log();
    ASSERT_TRUE(Logged("-- slip lamp off")) << Log();
    const std::vector<std::string> log = printer->commandLog();
    size_t lamp = log.size();
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i] == "-- slip lamp off") lamp = i;
    ASSERT_LT(lamp, log.size());
    EXPECT_TRUE(log[lamp - 1].starts_with("GS s 00 00 00")) << Log();
    EXPECT_EQ(Log().find("DLE ENQ 03"), std::string::npos) << "nothing ejected";
}

// The QV-N367, a slip printer: a form laid in, taken, a line on it, fed out and taken away.
TEST_F(HybridProcess, ASlipLineOnTheN367)
{
    ASSERT_NO_FATAL_FAILURE(Start("N367", "QV-N367"));
    ASSERT_TRUE(printer->insertSlip());
    plat::testing::OposctlProcess app(
        kBin, {"POSPrinter", "N367", "claim", "1000", "enable", "call", "BeginInsertion", "10000", "call",
               "EndInsertion", "call", "PrintNormal", "4", "N367 LINE\n", "call", "BeginRemoval", "10000", "call",
               "EndRemoval", "release", "close"});
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(Logged("-- slip written: slip-0001.png")) << Log();
    ASSERT_TRUE(printer->removeSlip()) << Log();
    const plat::testing::OposctlRun run = app.finish(120000);
    EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << run.text() << Log();
    const auto slip = devsim::readPng(out + "/slip-0001.png");
    ASSERT_TRUE(slip) << Log();
    EXPECT_TRUE(holds(*slip, "N367 LINE"));
}

}   // namespace
