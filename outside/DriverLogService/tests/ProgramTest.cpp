// DriverLogService as a person runs it: the usage instead of the service.
#include "platform/base/Process.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DriverLogServiceProgram, HelpAndUnknownArgumentsGiveTheUsage)
{
    // The program answers at once; the bound only keeps a service that started from hanging the test.
    constexpr DWORD kBoundMs = 60000;
    struct Row {
        std::vector<std::string> args;
        DWORD exitCode;
    };
    const Row rows[] = {
        /* 0 */ {{"--help"}, 0},
        /* 1 */ {{"-h"}, 0},
        /* 2 */ {{"--serve"}, 2},
        /* 3 */ {{"--help", "extra"}, 2},
    };
    plat::testing::TempFolder root("logservice-root");
    plat::ProcessOptions options;
    options.extraEnvironment = {"POSSUITE_ROOT=" + root.path()};
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        std::string out;
        const auto code =
            plat::runProcess(POS_BIN_DIR "/DriverLogService", rows[i].args, kBoundMs, &out, options);
        ASSERT_TRUE(code) << "still serving after " << kBoundMs << " ms: " << out;
        EXPECT_EQ(*code, rows[i].exitCode) << out;
        EXPECT_EQ(out.rfind("usage: DriverLogService [--help]\n", 0), 0u) << out;
    }
}

}   // namespace
