// PosUtility as a person starts it on the devsim program (port WVNPRT1, its UDP agent on a
// loopback address of its own), both as processes, on the offscreen presentation: the menu tree of
// the normal run mode lists the interface page under the general settings and shows it, the network
// pages folded under their heading, as the picture of the main frame shows.
#include "platform/base/Process.h"
#include "platform/base/Sync.h"
#include "pagekit/tests/Pictures.h"
#include "utility/frame/tests/UtilityOnDevsim.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using pvtest::darkPixels;

// The devsim program until the test ends, stopped as a person stops it.
struct DevsimProcess {
    HANDLE process = nullptr;
    int port = 0;
    bool start(const std::string& out, const std::string& udp)
    {
        plat::ProcessOptions o;
        o.captureOutput = true;
        process = plat::startProcess(
            std::string(POS_BIN_DIR) + "/devsim",
            {"--model", "RC80T", "--listen", "127.0.0.1:0", "--out", out, "--udp", udp}, o);
        if (!process) return false;
        const std::string marker = "listening on 127.0.0.1:";
        for (int i = 0; i < 250; ++i) {
            const std::string text = plat::processOutput(process);
            const size_t at = text.find(marker);
            if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
                port = std::atoi(text.c_str() + at + marker.size());
                return port > 0;
            }
            if (WaitForSingleObject(process, 20) == WAIT_OBJECT_0) return false;
        }
        return false;
    }
    ~DevsimProcess()
    {
        if (!process) return;
        kill(static_cast<pid_t>(plat::processId(process)), SIGTERM);
        if (WaitForSingleObject(process, 5000) != WAIT_OBJECT_0) TerminateProcess(process, 9);
        CloseHandle(process);
    }
};

TEST(UtilityListsPages, TheMenuTreeNamesTheInterfacePageAndTheNetworkHeading)
{
    frametest::UtilityOnDevsim run("utilitylistspages");
    const unsigned pid = static_cast<unsigned>(getpid());
    const std::string udp =
        "127." + std::to_string(30 + pid % 200) + "." + std::to_string((pid / 200) % 250) + ".77";
    std::filesystem::create_directories(run.base + "/devsim");
    DevsimProcess devsim;
    ASSERT_TRUE(devsim.start(run.base + "/devsim", udp)) << plat::processOutput(devsim.process);
    std::ofstream(run.root + "/ProgramData/PortCommLib/ports.ini")
        << "[WVNPRT1]\nKind=NET\nTarget=tcp://127.0.0.1:" << devsim.port << "\n";
    std::string out;
    ASSERT_NO_FATAL_FAILURE(run.runUtility({"/pWVNPRT1"}, out));

    const std::string picture = pvtest::newestPictureIn(run.shots, "RC-80T_Utility_Ver.1.00-");
    ASSERT_FALSE(picture.empty()) << "no picture of the main frame\n" << out;
    pvtest::keepPicture(picture, "utility-lists-pages.png");
    auto pic = plat::gdi::loadPng(picture);
    ASSERT_TRUE(pic);
    // The menu tree (left, below the status pane, rows of 28 pixels from y 66): the general
    // settings' heading, and the interface page's line below it on the selected bar (another colour
    // than the plain row below it); the page pane shows that page. The printer-information, font,
    // buzzer, customer-display and paper-saving pages' lines follow, then the network settings' and
    // the printer control's headings, their pages folded under them.
    auto rowText = [&](int row) { return darkPixels(*pic, 20, 70 + 28 * row, 198, 90 + 28 * row); };
    EXPECT_GT(rowText(0), 300) << picture;
    EXPECT_GT(rowText(1), 150) << picture;
    EXPECT_NE(pic->pixel(150, 108), pic->pixel(150, 136)) << picture;
    EXPECT_GT(darkPixels(*pic, 220, 90, 640, 260), 400) << picture;
    for (int row : {2, 3, 4, 5, 6}) EXPECT_GT(rowText(row), 50) << row << " " << picture;
    EXPECT_GT(rowText(7), 300) << picture;
    EXPECT_GT(rowText(8), 300) << picture;
    EXPECT_EQ(rowText(9), 0) << picture;
}

}   // namespace
