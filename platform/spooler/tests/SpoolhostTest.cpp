// spoolhost as a person runs it: the service in a machine root of its own, and a client whose
// result numbers come with their names.
#include "platform/base/Process.h"
#include "platform/base/Sync.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <string>

namespace {

TEST(Spoolhost, HelpIsNoError)
{
    std::string out;
    EXPECT_EQ(plat::runProcess(POS_BIN_DIR "/spoolhost", {"--help"}, 60000, &out), 0u) << out;
    EXPECT_NE(out.find("usage: spoolhost [--ports | --xcv COMMAND [ARG] | --help]\n"), std::string::npos) << out;
    EXPECT_EQ(plat::runProcess(POS_BIN_DIR "/spoolhost", {"--nonsense"}, 60000, &out), 2u) << out;
}

TEST(Spoolhost, TheClientNamesTheMonitorsResult)
{
    plat::testing::TempFolder root("spoolhost-root");
    plat::ProcessOptions options;
    options.extraEnvironment = {"POSSUITE_ROOT=" + root.path()};
    options.captureOutput = true;
    HANDLE service = plat::startProcess(POS_BIN_DIR "/spoolhost", {}, options);
    ASSERT_NE(service, nullptr);
    const bool ready = plat::testing::eventually(
        [&] {
            return plat::processOutput(service).find("spoolhost ready, 0 monitors\n") != std::string::npos;
        },
        60000);
    std::string out;
    const auto code = ready
        ? plat::runProcess(POS_BIN_DIR "/spoolhost", {"--xcv", "GetPortName"}, 60000, &out, options)
        : std::nullopt;
    ::kill(static_cast<pid_t>(plat::processId(service)), SIGTERM);
    EXPECT_EQ(WaitForSingleObject(service, 60000), WAIT_OBJECT_0);
    ASSERT_TRUE(ready) << plat::processOutput(service);
    CloseHandle(service);
    ASSERT_TRUE(code) << out;
    EXPECT_EQ(*code, 1u) << out;
    // No monitor is installed in a fresh machine.
    EXPECT_NE(out.find("spoolhost: the monitor answered 1801 (ERROR_INVALID_PRINTER_NAME)\n"),
              std::string::npos)
        << out;
}

}   // namespace
