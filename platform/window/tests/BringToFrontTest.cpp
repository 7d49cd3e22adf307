// A program started for input takes its starter's request to bring its window to the front once it
// is ready: its visible window comes forward (never a hidden one) and it says so in its trace. A
// program that takes no requests (not started for input, or ended) answers false.
#include "platform/window/ReadyForInput.h"

#include "platform/base/Process.h"
#include "platform/base/Sync.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kChild = std::string(POS_BIN_DIR) + "/tests/window_front_child";

TEST(BringToFront, AReadyProgramBringsItsVisibleWindowForward)
{
    plat::ProcessOptions options;
    options.captureOutput = true;
    options.extraEnvironment = {"POSSUITE_TRACE=1"};
    HANDLE ready = nullptr;
    HANDLE child = plat::win::startProcessForInput(kChild, {"Journal window"}, &ready, options);
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(plat::win::waitForReadyForInput(child, ready, 20000), static_cast<DWORD>(WAIT_OBJECT_0))
        << plat::processOutput(child);
    EXPECT_TRUE(plat::win::bringToFront(child));
    // It ends a moment after it came to the front.
    ASSERT_EQ(WaitForSingleObject(child, 30000), static_cast<DWORD>(WAIT_OBJECT_0));
    const std::string out = plat::processOutput(child);
    EXPECT_NE(out.find("T brought to the front: Journal window"), std::string::npos) << out;
    EXPECT_EQ(out.find("T brought to the front: Other"), std::string::npos) << out;
    // Ended, it takes no more requests.
    EXPECT_FALSE(plat::win::bringToFront(child, 200));
    CloseHandle(ready);
    CloseHandle(child);
}

TEST(BringToFront, AProgramNotStartedForInputTakesNoRequest)
{
    plat::ProcessOptions options;
    options.captureOutput = true;
    HANDLE child = plat::startProcess(kChild, {"Not asked"}, options);
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(plat::win::bringToFront(child, 200));
    TerminateProcess(child, 9);
    WaitForSingleObject(child, 5000);
    CloseHandle(child);
    EXPECT_FALSE(plat::win::bringToFront(nullptr));
}

}   // namespace
