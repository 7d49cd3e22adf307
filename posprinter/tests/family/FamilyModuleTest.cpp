// The two builds of the module side by side, each registered in a machine root of its own and
// opened by oposctl: the test build serves "QV-C47II" with its control; the production build has
// no family built, so every device name it selects fails to open.
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "platform/testing/Oposctl.h"
#include "testing/ModuleInstallation.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace plat::opos;
using plat::testing::OposctlExit;

namespace {

const std::string kBin = POS_BIN_DIR;

const char kDevices[] = "Windows Registry Editor Version 5.00\r\n"
                        "\r\n"
                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK]\r\n"
                        "\r\n"
                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Compact]\r\n"
                        "@=\"SOTALVO.POSPrinter.140\"\r\n"
                        "\"DeviceName\"=\"QV-C47II\"\r\n"
                        "\"Port\"=\"TCP:127.0.0.1:9\"\r\n"
                        "\"InternalVersion\"=dword:001e8480\r\n"
                        "\"ClaimSetup\"=dword:00000000\r\n"
                        "\r\n"
                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Unbuilt]\r\n"
                        "@=\"SOTALVO.POSPrinter.140\"\r\n"
                        "\"DeviceName\"=\"RC-80T\"\r\n"
                        "\"Port\"=\"TCP:127.0.0.1:9\"\r\n"
                        "\"InternalVersion\"=dword:001e8480\r\n";

class FamilyModule : public suitetest::ModuleInstallation {
protected:
    void install(const std::string& module) { ModuleInstallation::install(module, kDevices); }
    // The first line oposctl prints for an open and close of the device, once oposctl ended as
    // expected.
    std::string openLine(const char* device, OposctlExit expected)
    {
        const plat::testing::OposctlRun run =
            plat::testing::runOposctl(kBin, {"POSPrinter", device, "close"}, 20000);
        EXPECT_TRUE(plat::testing::endedWith(run, expected)) << device;
        // The codes; the reason after them is the failure reasons' test's.
        return run.lines.empty() ? std::string() : run.lines[0].substr(0, run.lines[0].find(" reason="));
    }
};

TEST_F(FamilyModule, TestBuildServesItsDeviceName)
{
    install(kBin + "/tests/family/PrinterServiceA.so");
    // The test control is selected and built: the device opens.
    EXPECT_EQ(openLine("Compact", OposctlExit::Success), "open rc=0 ext=0 openresult=0");
    EXPECT_EQ(openLine("Unbuilt", OposctlExit::NotOpened),
              plat::format("open rc=%d (OPOS_E_NOSERVICE) ext=0 openresult=%d (OPOS_OR_FAILEDOPEN)",
                           OPOS_E_NOSERVICE, OPOS_OR_FAILEDOPEN));
}

TEST_F(FamilyModule, ProductionBuildServesTheC472FamilyOnly)
{
    install(kBin + "/PrinterServiceA.so");
    EXPECT_EQ(openLine("Compact", OposctlExit::Success), "open rc=0 ext=0 openresult=0");
    EXPECT_EQ(openLine("Unbuilt", OposctlExit::NotOpened),
              plat::format("open rc=%d (OPOS_E_NOSERVICE) ext=0 openresult=%d (OPOS_OR_FAILEDOPEN)",
                           OPOS_E_NOSERVICE, OPOS_OR_FAILEDOPEN));
}

}   // namespace
