// The printer killed and started again on the same port, twenty times, under one application that
// keeps its claim and prints: each kill comes as a receipt is asked for. After each return the same
// session prints again, the receipt the kill caught and the next one (restart_driver, a process of
// its own, tries a refused receipt again until the printer is back, for at most 30 s), and every
// receipt the service reported printed stands whole in the printer's command log.
#include "posprinter/tests/DevsimInstallation.h"

#include "platform/ipc/NamedObjects.h"
#include "testing/RestartDriverRun.h"

using posprinter::testing::DevsimProgram;
using posprinter::testing::kModule;

namespace {

constexpr int kRestarts = 20;

class PrinterRestart : public posprinter::testing::DevsimInstallation {
public:
    PrinterRestart() : DevsimInstallation("QV-C47II") {}
};

TEST_F(PrinterRestart, TheSameSessionPrintsAgainAfterEachRestart)
{
    plat::ipc::install();
    const std::string out = at("devsim-out");
    ASSERT_TRUE(plat::createDirectories(out, 0700));
    DevsimProgram devsim;
    ASSERT_TRUE(devsim.start("QV-C47II", out));
    const int port = devsim.port;
    Install(kModule, {{"C47II", "QV-C47II"}}, 1, port);

    suitetest::RestartDriverRun driver("C47II", "PrinterRestartTest");
    ASSERT_TRUE(driver.started());
    ASSERT_EQ(driver.lineOf("ready "), "ready rc=0 ext=0") << driver.output();
    ASSERT_TRUE(driver.printed(0).starts_with("printed 0 rc=0 ")) << driver.output();
    int receipt = 0;
    for (int n = 1; n <= kRestarts; ++n) {
        // The printer dies as a receipt is asked for: before it, in the middle of it or after it.
        driver.print();
        const int caught = ++receipt;
        ASSERT_TRUE(devsim.kill()) << n;
        ASSERT_TRUE(devsim.start("QV-C47II", out, port)) << n;
        const std::string during = driver.lineOf(plat::format("printed %d ", caught));
        ASSERT_TRUE(during.starts_with(plat::format("printed %d rc=0 ", caught)))
            << "restart " << n << ": " << during << "\n"
            << driver.output();
        const std::string after = driver.printed(++receipt);
        ASSERT_TRUE(after.starts_with(plat::format("printed %d rc=0 ", receipt)))
            << "restart " << n << ": " << after << "\n"
            << driver.output();
    }
    ASSERT_TRUE(driver.stop());

    // Each receipt reported printed stands whole on the printer: its three lines one after another
    // (a receipt cut short by the kill may stand before it, and one whose answer died with the
    // printer may stand twice).
    const std::vector<std::string> texts = suitetest::restartReceiptLines(out + "/commands.log");
    for (int k = 0; k <= receipt; ++k) EXPECT_TRUE(suitetest::receiptWhole(texts, k)) << "receipt " << k;
}

}   // namespace
