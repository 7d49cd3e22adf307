// An installation of printer service A on the simulated printer, as a person makes one: the module
// registered with regsvr, logical devices imported with reg, the simulated printer (the RC-80T
// unless the fixture names another devsim model) served on loopback, and the control-object tool
// oposctl run as a process of its own.
#pragma once

#include "posprinter/KitNames.h"
#include "outside/devsim/Printer.h"
#include "outside/devsim/TcpServer.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"
#include "platform/testing/Oposctl.h"
#include "testing/DevsimProgram.h"
#include "testing/ModuleInstallation.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace posprinter::testing {

const std::string kBin = POS_BIN_DIR;
const std::string kFamilyModule = kBin + "/tests/family/PrinterServiceA.so";
const std::string kModule = kBin + "/PrinterServiceA.so";

using suitetest::DevsimProgram;
using suitetest::occurrences;
using suitetest::pageRowOf;

// The n of the last ESC 3 n in a command log before `until`; -1 when there is none.
inline int lastLineSpacing(const std::string& log, size_t until = std::string::npos)
{
    const size_t at = log.rfind("\nESC 3 ", until);
    if (at == std::string::npos || at + 10 > log.size()) return -1;
    return static_cast<int>(std::strtol(log.substr(at + 7, 2).c_str(), nullptr, 16));
}

// Bytes as DirectIO and the other string arguments take them with BinaryConversion 1: every byte
// as two characters, 0x30 plus each of its nibbles.
inline std::string nibbles(const std::string& bytes)
{
    std::string out;
    for (const unsigned char b : bytes) {
        out += static_cast<char>(0x30 + (b >> 4));
        out += static_cast<char>(0x30 + (b & 0x0F));
    }
    return out;
}

class DevsimInstallation : public suitetest::ModuleInstallation {
public:
    // model: the devsim model served, as `devsim --model` names it.
    explicit DevsimInstallation(std::string model = "RC80T") : model_(std::move(model)) {}
    void SetUp() override
    {
        ModuleInstallation::SetUp();
        printer = devsim::Printer::create(model_);
        ASSERT_TRUE(printer) << model_;
        server = devsim::TcpServer::start(*printer, "127.0.0.1", 0);
        ASSERT_TRUE(server);
    }
    void TearDown() override
    {
        server.reset();
        printer.reset();
        ModuleInstallation::TearDown();
    }
    // Registers a module and imports the logical devices: name, device name and ClaimSetup, on the
    // in-process printer or on the TCP port given.
    void Install(const std::string& module, const std::vector<std::pair<std::string, std::string>>& devices,
                 DWORD claimSetup = 1, int port = 0)
    {
        ASSERT_TRUE(suitetest::registerModule(module));
        std::string reg = "Windows Registry Editor Version 5.00\r\n\r\n"
                          "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK]\r\n\r\n";
        for (const auto& [name, deviceName] : devices)
            reg +=
                plat::format("[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\%s]\r\n"
                             "@=\"SOTALVO.POSPrinter.140\"\r\n"
                             "\"DeviceName\"=\"%s\"\r\n"
                             "\"Port\"=\"TCP:127.0.0.1:%d\"\r\n"
                             "\"GroupID\"=\"Ptrs_E\"\r\n"
                             "\"InternalVersion\"=dword:001e8480\r\n"
                             "\"ClaimSetup\"=dword:%08x\r\n\r\n",
                             name.c_str(), deviceName.c_str(), port ? port : server->port(), claimSetup);
        ASSERT_TRUE(suitetest::importRegistry(at("devices.reg"), reg));
    }
    // The .reg line of a logical device's port: devsim's TCP port.
    static std::string TcpPort(int port) { return plat::format("\"Port\"=\"TCP:127.0.0.1:%d\"\r\n", port); }
    // Imports the logical device `logical` of the production class for `deviceName` from
    // LOGICAL.reg, beside the service's own key: its values (lines of the .reg file, the port's among
    // them) and the internal version.
    void ImportDevice(const std::string& logical, const std::string& deviceName, const std::string& values)
    {
        const std::string reg =
            plat::format("Windows Registry Editor Version 5.00\r\n\r\n"
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK]\r\n\r\n"
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\%s]\r\n"
                         "@=\"SOTALVO.POSPrinter.140\"\r\n"
                         "\"DeviceName\"=\"%s\"\r\n"
                         "%s"
                         "\"InternalVersion\"=dword:001e8480\r\n\r\n",
                         logical.c_str(), deviceName.c_str(), values.c_str());
        ASSERT_TRUE(suitetest::importRegistry(at(logical + ".reg"), reg));
    }
    // oposctl started for a test that does something to the printer while oposctl runs.
    plat::testing::OposctlProcess startOposctl(const std::vector<std::string>& args) { return {kBin, args}; }
    // Its end, with its output lines into `lines`, checked as oposctl() checks it.
    [[nodiscard]] ::testing::AssertionResult finish(plat::testing::OposctlProcess& app,
                                                    std::vector<std::string>& lines,
                                                    OposctlExit expected = OposctlExit::Success,
                                                    DWORD timeoutMs = 60000)
    {
        plat::testing::OposctlRun run = app.finish(timeoutMs);
        lines = run.lines;
        return plat::testing::endedWith(run, expected);
    }
    static std::string joined(const std::vector<std::string>& lines)
    {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }
    // How many lines of the printer's command log, from line `from` on, begin with head.
    size_t logged(const std::string& head, size_t from = 0) const
    {
        const auto log = printer->commandLog();
        if (from > log.size()) return 0;
        return static_cast<size_t>(std::count_if(log.begin() + static_cast<std::ptrdiff_t>(from), log.end(),
                                                 [&](const std::string& l) { return l.starts_with(head); }));
    }

    std::unique_ptr<devsim::Printer> printer;
    std::unique_ptr<devsim::TcpServer> server;

private:
    std::string model_;
};

}   // namespace posprinter::testing
