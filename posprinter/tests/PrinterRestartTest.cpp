// The printer killed and started again on the same port, twenty times, under one application that
// keeps its claim and prints: each kill comes as a receipt is asked for. After each return the same
// session prints again, the receipt the kill caught and the next one (restart_driver, a process of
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
    plat::UniqueHandle driver(
        plat::startProcess(kBin + "/tests/posprinter_restart_driver",
                           {"C47II", "PrinterRestartTest print", "PrinterRestartTest stop"}, options));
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
    for (int n = 1; n <= kRestarts; ++n) {
        // The printer dies as a receipt is asked for: before it, in the middle of it or after it.
        SetEvent(print.get());
        const int caught = ++receipt;
        ASSERT_TRUE(devsim.kill()) << n;
        ASSERT_TRUE(devsim.start("QV-C47II", out, port)) << n;
        const std::string during = lineOf(plat::format("printed %d ", caught));
        ASSERT_TRUE(during.starts_with(plat::format("printed %d rc=0 ", caught)))
            << "restart " << n << ": " << during << "\n"
            << plat::processOutput(driver.get());
        const std::string after = printed(++receipt);
        ASSERT_TRUE(after.starts_with(plat::format("printed %d rc=0 ", receipt)))
            << "restart " << n << ": " << after << "\n"
            << plat::processOutput(driver.get());
    }
    SetEvent(stop.get());
    ASSERT_EQ(WaitForSingleObject(driver.get(), 60000), WAIT_OBJECT_0);
    DWORD code = 99;
    ASSERT_TRUE(GetExitCodeProcess(driver.get(), &code));
    EXPECT_EQ(code, 0u) << plat::processOutput(driver.get());

    // Each receipt reported printed stands whole on the printer: its three lines one after another
    // (a receipt cut short by the kill may stand before it, and one whose answer died with the
    // printer may stand twice).
    std::vector<std::string> texts;
    for (const std::string& l :
         plat::testing::outputLines(plat::readFile(out + "/commands.log").value_or("")))
        if (l.starts_with("TEXT \"RESTART ")) texts.push_back(l);
    for (int k = 0; k <= receipt; ++k) {
        const auto line = [&](const char* part) {
            return plat::format("TEXT \"RESTART %02d %s line\"", k, part);
        };
        bool whole = false;
        for (size_t i = 0; i + 2 < texts.size() && !whole; ++i)
            whole =
                texts[i] == line("first") && texts[i + 1] == line("second") && texts[i + 2] == line("last");
        EXPECT_TRUE(whole) << "receipt " << k;
    }
}

}   // namespace
