// PosUtility as a person starts it on a simulated RC-80T on loopback (port WVNPRT1 of the port
// list), in a machine root of its own below a temporary folder, on the offscreen presentation
// with its pictures saved into `shots`.
#pragma once

#include "outside/devsim/Printer.h"
#include "outside/devsim/TcpServer.h"
#include "platform/base/Process.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace frametest {

struct UtilityOnDevsim {
    explicit UtilityOnDevsim(std::string_view prefix)
        : temp(prefix), base(temp.path()), shots(base + "/shots"), root(base + "/root")
    {
        std::filesystem::create_directories(shots);
        std::filesystem::create_directories(root + "/ProgramData/PortCommLib");
        std::filesystem::permissions(root, std::filesystem::perms::owner_all);
    }
    // The printer; set it up before it listens.
    void makePrinter()
    {
        printer = devsim::Printer::create("RC80T");
        ASSERT_TRUE(printer);
    }
    // The printer on loopback, listed as WVNPRT1.
    void listen()
    {
        std::string error;
        server = devsim::TcpServer::start(*printer, "127.0.0.1", 0, &error);
        ASSERT_TRUE(server) << error;
        std::ofstream(root + "/ProgramData/PortCommLib/ports.ini")
            << "[WVNPRT1]\nKind=NET\nTarget=tcp://127.0.0.1:" << server->port() << "\n";
    }
    // PosUtility with `args` until it quits after its picture; what it wrote into `out`.
    void runUtility(const std::vector<std::string>& args, std::string& out)
    {
        plat::ProcessOptions opts;
        opts.extraEnvironment = {"POSSUITE_ROOT=" + root, "QT_QPA_PLATFORM=offscreen",
                                 "POSSUITE_UI=offscreen", "POSSUITE_SCREENSHOT_DIR=" + shots,
                                 "POSSUITE_QUIT_AFTER_SHOT=1"};
        auto code = plat::runProcess(std::string(POS_BIN_DIR) + "/PosUtility", args, 60000, &out, opts);
        ASSERT_TRUE(code) << "PosUtility did not end\n" << out;
    }

    suitetest::TempFolder temp;   // removed last, with all below it
    const std::string base, shots, root;
    std::unique_ptr<devsim::Printer> printer;
    std::unique_ptr<devsim::TcpServer> server;
};

}   // namespace frametest
