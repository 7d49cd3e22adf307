// CQVInfo's flags between processes: two processes of one printer, each setting bits of its own one
// after the other at the same time, lose none of the other's (each change is made under the
// store's lock). Several rounds, the flags cleared between them.
#include "outside/IoCoreA/include/QVInfo.h"
#include "outside/IoCoreA/tests/TestSupport.h"

#include "platform/base/Process.h"
#include "platform/base/Sync.h"
#include "platform/ipc/NamedObjects.h"

#include <gtest/gtest.h>

namespace {

TEST(QVInfoFlags, TwoProcessesSettingOtherBitsLoseNone)
{
    iotest::MachineRoot root;
    plat::ipc::install();
    iotest::writeDevice(u"Printer1", u"TCP:127.0.0.1:1");
    CQVInfo* info = CQVInfo::Instance(u"Printer1");
    ASSERT_NE(info, nullptr);
    const std::string setter = std::string(POS_BIN_DIR) + "/tests/IoCoreA_flagsetter";
    const plat::ProcessOptions options{{}, {"POSSUITE_ROOT=" + root.path()}, false};
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        info->SetFlag(-1, 0);
        ASSERT_EQ(info->GetFlags(), 0);
        const std::u16string event = u"IoCoreFlagsGo" + plat::toUtf16(std::to_string(round));
        HANDLE go = CreateEventW(nullptr, TRUE, FALSE, event.c_str());
        ASSERT_NE(go, nullptr);
        const std::string eventName = plat::toUtf8(event);
        HANDLE low = plat::startProcess(setter, {"Printer1", eventName, "0", "16"}, options);
        HANDLE high = plat::startProcess(setter, {"Printer1", eventName, "16", "16"}, options);
        ASSERT_NE(low, nullptr);
        ASSERT_NE(high, nullptr);
        SetEvent(go);
        for (HANDLE process : {low, high}) {
            ASSERT_EQ(WaitForSingleObject(process, 120000), WAIT_OBJECT_0);
            DWORD code = 99;
            GetExitCodeProcess(process, &code);
            EXPECT_EQ(code, 0u);
            CloseHandle(process);
        }
        EXPECT_EQ(static_cast<DWORD>(info->GetFlags()), 0xFFFFFFFFu) << "a bit set by one process was lost";
        CloseHandle(go);
    }
    CQVInfo::ReleaseInstance(u"Printer1");
}

}   // namespace
