// PosUtility as a person starts it on a simulated RC-80T on loopback (port WVNPRT1 of the port
// list), in a machine root of its own below a temporary folder, on the offscreen presentation
// with its pictures saved into `shots`; or started in this process by the real host on a program
// folder of the test's own, its waits on a clock ten times faster than real time.
#pragma once

#include "utility/app/QVUtilHost.h"
#include "utility/frame/BatchSaveView.h"
#include "utility/frame/ExpandMenuView.h"
#include "utility/frame/FrameHost.h"
#include "utility/frame/MainFrame.h"
#include "utility/frame/UtilBatchSaveView.h"
#include "utility/frame/UtilStatusView.h"

#include "outside/devsim/Printer.h"
#include "outside/devsim/TcpServer.h"
#include "platform/base/Clock.h"
#include "platform/base/Process.h"
#include "platform/window/Window.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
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
    // PosUtility with `args` until it quits after its picture; what it wrote into `out`. With
    // `openBranches` a person opens the menu tree's folded headings one at a time before it quits,
    // each pictured.
    // `environment`: further "NAME=value" settings of the run.
    void runUtility(const std::vector<std::string>& args, std::string& out, bool openBranches = false,
                    const std::vector<std::string>& environment = {})
    {
        plat::ProcessOptions opts;
        opts.extraEnvironment = {"POSSUITE_ROOT=" + root, "QT_QPA_PLATFORM=offscreen",
                                 "POSSUITE_UI=offscreen", "POSSUITE_SCREENSHOT_DIR=" + shots,
                                 "POSSUITE_QUIT_AFTER_SHOT=1",
                                 // The splash stays until the start-up closes it, so that a loaded
                                 // machine still pictures it before its own 10 s are over.
                                 "POSSUITE_SPLASH_MS=600000"};
        if (openBranches) opts.extraEnvironment.push_back("POSSUITE_OPEN_BRANCHES=1");
        opts.extraEnvironment.insert(opts.extraEnvironment.end(), environment.begin(), environment.end());
        auto code = plat::runProcess(std::string(POS_BIN_DIR) + "/PosUtility", args, 60000, &out, opts);
        ASSERT_TRUE(code) << "PosUtility did not end\n" << out;
        exitCode = *code;
    }
    // WVNPRT1 on a loopback port where nothing listens (a socket bound there, never listening), as
    // a printer that is switched off.
    void listDeadPort()
    {
        deadSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(deadSocket, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        ASSERT_EQ(::bind(deadSocket, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        ASSERT_EQ(::getsockname(deadSocket, reinterpret_cast<sockaddr*>(&a), &size), 0);
        std::ofstream(root + "/ProgramData/PortCommLib/ports.ini")
            << "[WVNPRT1]\nKind=NET\nTarget=tcp://127.0.0.1:" << ntohs(a.sin_port) << "\n";
    }
    ~UtilityOnDevsim()
    {
        if (deadSocket >= 0) ::close(deadSocket);
    }
    // The names of the pictures taken, sorted.
    std::vector<std::string> pictures() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(shots))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    suitetest::TempFolder temp;   // removed last, with all below it
    const std::string base, shots, root;
    std::unique_ptr<devsim::Printer> printer;
    std::unique_ptr<devsim::TcpServer> server;
    DWORD exitCode = 0;
    int deadSocket = -1;
};

// The utility started in this process as the program starts it: the real host with its main
// frame, on a program folder the fixture fills.
class UtilityInProcess : public ::testing::Test {
protected:
    // The utility of `programFolder` started on port WVNPRT1 and its frame shown.
    void startUtility(const std::string& programFolder)
    {
        HostParts parts;
        parts.programFolder = programFolder;
        parts.isAdministrator = [] { return true; };
        parts.mainFrame = std::make_unique<CMainFrameHost>();
        m_host = std::make_unique<CQVUtilHost>(std::move(parts));
        m_frameHost = static_cast<CMainFrameHost*>(m_host->MainFrame());
        m_frameHost->Attach(m_host.get(), &m_host->Info(),
                            [h = m_host.get()] { return h->ConnectionResult(); });
        ASSERT_TRUE(m_host->Startup({u"/pWVNPRT1"}));
        ASSERT_TRUE(m_frameHost->HasMainFrame());
        m_frame = m_frameHost->Frame();
        m_band = m_frame->BatchSaveView();
        ASSERT_NE(m_band, nullptr);
    }
    // A frame still shown goes as the program's end takes it: destroyed, its views with it; then
    // the host ends.
    void endUtility()
    {
        if (m_frameHost && m_frameHost->HasMainFrame() && m_frame && m_frame->m_hWnd)
            m_frame->DestroyWindow();
        plat::win::pumpUntilIdle();
        if (m_host) m_host->Shutdown();
        m_host.reset();
        plat::win::pumpUntilIdle();
    }

    // Pumps until the status pane shows the state (bounded in real time).
    bool waitForState(int state)
    {
        return pumpUntil([&] {
            CUtilStatusView* pane = m_frame ? m_frame->StatusPane() : nullptr;
            return pane && pane->m_nState == state;
        });
    }
    static bool pumpUntil(const std::function<bool()>& done, int realSeconds = 10)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(realSeconds);
        while (std::chrono::steady_clock::now() < limit) {
            plat::win::pumpUntilIdle();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    plat::ScaledClock m_clock{10.0};
    plat::ScopedClock m_scopedClock{m_clock};
    std::unique_ptr<CQVUtilHost> m_host;
    CMainFrameHost* m_frameHost = nullptr;
    CMainFrame* m_frame = nullptr;
    CUtilBatchSaveView* m_band = nullptr;
};

}   // namespace frametest
