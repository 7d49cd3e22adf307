// A started program's ready-for-input event: a program that ends without a message loop never
// becomes ready, and one that could not start gives no handles.
#include "platform/window/ReadyForInput.h"

#include "platform/base/Sync.h"

#include <gtest/gtest.h>

namespace {

TEST(ReadyForInput, AProgramWithoutAMessageLoopIsNeverReady)
{
    HANDLE ready = nullptr;
    HANDLE process = plat::win::startProcessForInput("/bin/true", {}, &ready);
    ASSERT_NE(process, nullptr);
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(plat::win::waitForReadyForInput(process, ready, 20000), WAIT_FAILED);
    CloseHandle(ready);
    CloseHandle(process);

    EXPECT_EQ(plat::win::startProcessForInput("/nonexistent/viewer", {}, &ready), nullptr);
    EXPECT_EQ(ready, nullptr);
    EXPECT_EQ(plat::win::waitForReadyForInput(nullptr, nullptr, 0), WAIT_FAILED);
}

}   // namespace
