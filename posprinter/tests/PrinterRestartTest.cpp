// The printer killed and started again on the same port, twenty times, under one application that
// keeps its claim and prints: each kill comes as a receipt is asked for. After each return the same
// session prints again, the receipt the kill caught and the next one (restart_driver, a process of
// its own, tries a refused receipt again until the printer is back, for at most 30 s), and every
// receipt the service reported printed stands whole in the printer's command log.
#include "posprinter/tests/DevsimInstallation.h"

#include "platform/ipc/NamedObjects.h"
#include "testing/RestartDriverRun.h"

using namespace posprinter::testing;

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
    Install(kModule, {{"C47II", "QV-C47II"}}, 1, devsim.port);

    suitetest::RestartDriverRun driver("C47II", "PrinterRestartTest");
    ASSERT_NO_FATAL_FAILURE(suitetest::printThroughRestarts(driver, devsim, "QV-C47II", out, kRestarts));
}

}   // namespace
