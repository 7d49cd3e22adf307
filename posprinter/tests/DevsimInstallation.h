// An installation of printer service A on the simulated printer, as a person makes one: the module
// registered with regsvr, logical devices imported with reg, the simulated printer (the RC-80T
// unless the fixture names another devsim model) served on loopback, and the control-object tool
// oposctl run as a process of its own.
#pragma once

#include "outside/devsim/Printer.h"
#include "outside/devsim/TcpServer.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace posprinter::testing {

const std::string kBin = POS_BIN_DIR;
const std::string kFamilyModule = kBin + "/tests/family/PrinterServiceA.so";
const std::string kModule = kBin + "/PrinterServiceA.so";

class DevsimInstallation : public plat::testing::MachineRootTest {
public:
    // model: the devsim model served, as `devsim --model` names it.
    explicit DevsimInstallation(std::string model = "RC80T") : model_(std::move(model)) {}
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        printer = devsim::Printer::create(model_);
        ASSERT_TRUE(printer) << model_;
        server = devsim::TcpServer::start(*printer, "127.0.0.1", 0);
        ASSERT_TRUE(server);
    }
    void TearDown() override
    {
        server.reset();
        printer.reset();
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    // Registers a module and imports the logical devices: name, device name and ClaimSetup.
    void Install(const std::string& module, const std::vector<std::pair<std::string, std::string>>& devices,
                 DWORD claimSetup = 1)
    {
        std::string out;
        auto rc = plat::runProcess(kBin + "/regsvr", {module}, 20000, &out);
        ASSERT_EQ(rc, std::optional<DWORD>(0)) << out;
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
                             name.c_str(), deviceName.c_str(), server->port(), claimSetup);
        const std::string file = at("devices.reg");
        ASSERT_TRUE(plat::writeFileAtomic(file, reg));
        rc = plat::runProcess(kBin + "/reg", {"import", file}, 20000, &out);
        ASSERT_EQ(rc, std::optional<DWORD>(0)) << out;
        plat::resetRegistry();
    }
    int oposctl(const std::vector<std::string>& args, std::vector<std::string>& lines,
                DWORD timeoutMs = 60000)
    {
        std::string out;
        plat::ProcessOptions options;
        options.captureOutput = true;
        auto code = plat::runProcess(kBin + "/oposctl", args, timeoutMs, &out, options);
        lines.clear();
        size_t start = 0;
        while (start < out.size()) {
            size_t end = out.find('\n', start);
            if (end == std::string::npos) end = out.size();
            lines.push_back(out.substr(start, end - start));
            start = end + 1;
        }
        return code ? static_cast<int>(*code) : -1;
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
