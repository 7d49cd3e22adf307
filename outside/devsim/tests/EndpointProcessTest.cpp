// devsim as a person runs it with its terminal on (--pty), and a printer service claiming it over
// TCP meanwhile: the replies to the TCP host's set-up reach that host, never the terminal nobody
// reads. The service is registered with regsvr, its logical device imported with reg and driven by
// oposctl, each a process of its own.
#include "platform/base/Strings.h"
#include "platform/testing/Oposctl.h"
#include "testing/DevsimProgram.h"
#include "testing/ModuleInstallation.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kBin = POS_BIN_DIR;

class EndpointProcess : public suitetest::ModuleInstallation {};

TEST_F(EndpointProcess, AClaimOverTcpWhileTheTerminalIsServed)
{
    plat::testing::TempFolder folder("devsim-endpoints");
    suitetest::DevsimProgram devsim;
    ASSERT_TRUE(devsim.startOnTerminal("QV-C47II", folder.path()));
    ASSERT_FALSE(devsim.terminal.empty());
    install(kBin + "/PrinterServiceA.so",
            plat::format("Windows Registry Editor Version 5.00\r\n\r\n"
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK]\r\n\r\n"
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\C47II]\r\n"
                         "@=\"SOTALVO.POSPrinter.140\"\r\n"
                         "\"DeviceName\"=\"QV-C47II\"\r\n"
                         "\"Port\"=\"TCP:127.0.0.1:%d\"\r\n"
                         "\"GroupID\"=\"Ptrs_E\"\r\n"
                         "\"InternalVersion\"=dword:001e8480\r\n"
                         "\"ClaimSetup\"=dword:00000001\r\n\r\n",
                         devsim.port));
    // Each claim runs the set-up's requests and waits for their replies.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("claim " + std::to_string(round));
        std::vector<std::string> lines;
        EXPECT_TRUE(oposctl({"POSPrinter", "C47II", "claim", "1000", "enable", "release", "close"}, lines))
            << plat::format("%d lines", static_cast<int>(lines.size()));
    }
}

}   // namespace
