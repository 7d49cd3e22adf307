// The printer killed and started again on the same port, twenty times, under one application that
// keeps its claim: after each return the same session prints again (restart_driver, a process of
// its own, tries a refused receipt again until the printer is back, for at most 30 s), and every
// receipt the service reported printed stands whole in the printer's command log.
#include "posprinter/tests/DevsimInstallation.h"

#include "platform/base/Sync.h"
#include "platform/ipc/NamedObjects.h"

using posprinter::testing::DevsimProgram;
using posprinter::testing::kBin;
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

    plat::UniqueHandle print(CreateEventW(nullptr, FALSE, FALSE, u"PrinterRestartTest print"));
    plat::UniqueHandle stop(CreateEventW(nullptr, TRUE, FALSE, u"PrinterRestartTest stop"));
    ASSERT_TRUE(print && stop);
    plat::ProcessOptions options;
    options.captureOutput = true;
    plat::UniqueHandle driver(plat::startProcess(kBin + "/tests/posprinter_restart_driver",
                                                 {"C47II", "PrinterRestartTest print", "PrinterRestartTest stop"},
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
    for (int n = 1; n <= kRestarts; ++n) {
        ASSERT_TRUE(devsim.kill()) << n;
        ASSERT_TRUE(devsim.start("QV-C47II", out, port)) << n;
        const std::string line = printed(n);
        ASSERT_TRUE(line.starts_with(plat::format("printed %d rc=0 ", n)))
            << "restart " << n << ": " << line << "\n"
            << plat::processOutput(driver.get());
    }
    SetEvent(stop.get());
    ASSERT_EQ(WaitForSingleObject(driver.get(), 60000), WAIT_OBJECT_0);
    DWORD code = 99;
    ASSERT_TRUE(GetExitCodeProcess(driver.get(), &code));
    EXPECT_EQ(code, 0u) << plat::processOutput(driver.get());

    // Each receipt reported printed is on the printer whole, once.
    const std::string log = plat::readFile(out + "/commands.log").value_or("");
    for (int n = 0; n <= kRestarts; ++n)
        for (const char* part : {"first", "second", "last"})
            EXPECT_EQ(posprinter::testing::occurrences(log, plat::format("TEXT \"RESTART %02d %s line\"", n, part)),
                      1u)
                << "receipt " << n << ", " << part << " line";
}

}   // namespace
