/*
 * Drives the restart calls and the delayed file moves as a program would, and checks what they
 * leave behind: lines in the event log and entries in the list of pending renames. The privilege
 * flag belongs to the process, so the restart test begins with it off and turns it off again
 * before it ends.
 */
#include "platform/svc/Power.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/registry/MoveFile.h"
#include "platform/svc/Service.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PowerTest : public plat::testing::MachineRootTest {
protected:
    std::string eventLog() const { return plat::readFile(plat::svc::eventLogPath()).value_or(""); }
};

// The owner of the machine root is its administrator: the test may restart it, and only the event
// log learns of it.
TEST_F(PowerTest, RestartNeedsTheEnabledPrivilegeAndIsOnlyRecorded)
{
    EXPECT_FALSE(ExitWindowsEx(EWX_REBOOT, 0));
    EXPECT_EQ(GetLastError(), ERROR_PRIVILEGE_NOT_HELD);

    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
    TOKEN_PRIVILEGES p{};
    p.PrivilegeCount = 1;
    // The failed lookup writes no LUID; the one used below comes from the next call.
    EXPECT_FALSE(LookupPrivilegeValueW(nullptr, u"SeBackupPrivilege", &p.Privileges[0].Luid));
    EXPECT_EQ(GetLastError(), ERROR_NO_SUCH_PRIVILEGE);
    ASSERT_TRUE(LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &p.Privileges[0].Luid));
    p.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    ASSERT_TRUE(AdjustTokenPrivileges(token, FALSE, &p, 0, nullptr, nullptr));
    // The call returns TRUE even when nothing was assigned, so the last error is what proves the
    // privilege is on.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_TRUE(ExitWindowsEx(EWX_REBOOT, 0));
    EXPECT_NE(eventLog().find("USER32 information 0 1074: The process "), std::string::npos) << eventLog();
    EXPECT_NE(eventLog().find("has asked to restart the computer"), std::string::npos) << eventLog();

    // With disableAll the state may be null. The shutdown after it is refused again, which shows
    // the flag was cleared.
    ASSERT_TRUE(AdjustTokenPrivileges(token, TRUE, nullptr, 0, nullptr, nullptr));
    EXPECT_FALSE(ExitWindowsEx(EWX_SHUTDOWN, 0));
    CloseHandle(token);
}

TEST_F(PowerTest, DeletionsAtTheNextRestartAreListedInPairs)
{
    ASSERT_TRUE(plat::writeFileAtomic(at("a"), "x"));
    EXPECT_TRUE(MoveFileExW(plat::toUtf16(at("a")).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
    EXPECT_TRUE(MoveFileExW(u"/x/from", u"/x/to", MOVEFILE_DELAY_UNTIL_REBOOT));
    EXPECT_TRUE(MoveFileExW(u"/x/gone", u"", MOVEFILE_DELAY_UNTIL_REBOOT));
    // Two entries per request, source then target; a null target and an empty one both give "",
    // which marks a deletion.
    EXPECT_EQ(plat::pendingFileRenames(), (std::vector<std::string>{at("a"), "", "/x/from", "/x/to", "/x/gone", ""}));
    EXPECT_TRUE(plat::fileExists(at("a"))) << "nothing moves before the restart";

    // Without the flag the file moves at once, over a target only when asked.
    ASSERT_TRUE(plat::writeFileAtomic(at("b"), "y"));
    // The refused move must leave "a" in place, as the next call moves it.
    EXPECT_FALSE(MoveFileExW(plat::toUtf16(at("a")).c_str(), plat::toUtf16(at("b")).c_str(), 0));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(MoveFileExW(plat::toUtf16(at("a")).c_str(), plat::toUtf16(at("b")).c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(plat::readFile(at("b")), "x");
}

}   // namespace
