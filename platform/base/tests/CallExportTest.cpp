// callexport as a process: the test module's exports called with numbers and texts, the answer
// printed and returned whole as the exit code, and the tool's own refusals.
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

const std::string kBin = POS_BIN_DIR;
const std::string kTool = kBin + "/callexport";
const std::string kModule = kBin + "/base_test_module.so";
constexpr DWORD kRunMs = 30000;

struct CallResult {
    DWORD exitCode = 0;
    std::string output;
};

CallResult callExport(const std::vector<std::string>& args, const std::string& folder = {})
{
    CallResult r;
    plat::ProcessOptions options;
    options.workingDirectory = folder;
    auto code = plat::runProcess(kTool, args, kRunMs, &r.output, options);
    EXPECT_TRUE(code.has_value()) << "callexport did not end";
    r.exitCode = code.value_or(~0u);
    return r;
}

TEST(CallExportTest, CallsTheExportAndAnswersItsResult)
{
    struct Case {
        std::vector<std::string> args;
        DWORD exitCode;
        const char* output;
    };
    const std::string& m = kModule;
    const Case cases[] = {
        /* 0*/ {{m, "ModuleTestAdd", "2", "3"}, 5, "ModuleTestAdd returned 5\n"},
        // Hexadecimal and negative numbers are numbers too.
        /* 1*/ {{m, "ModuleTestAdd", "0x10", "-1"}, 15, "ModuleTestAdd returned 15\n"},
        // Text that is not a whole number reaches the export as a pointer to it.
        /* 2*/ {{m, "ModuleTestLength", "SOFTWARE\\TALVO", "0"}, 14, "ModuleTestLength returned 14\n"},
        /* 3*/ {{m, "ModuleTestLength", "12ab", "1"}, 8, "ModuleTestLength returned 8\n"},
        /* 4*/ {{m, "ModuleTestLength", "", "0"}, 0, "ModuleTestLength returned 0\n"},
        // 0 is a null pointer.
        /* 5*/
        {{m, "ModuleTestLength", "0", "1"}, ~0u, "ModuleTestLength returned 4294967295 (0xFFFFFFFF)\n"},
        // An answer above 255 comes back whole to a program of the platform.
        /* 6*/ {{m, "ModuleTestAdd", "1000", "60"}, 1060, "ModuleTestAdd returned 1060\n"},
        // Arguments not given are 0: a null text, a flag not set, nothing added.
        /* 7*/ {{m, "ModuleTestLength"}, ~0u, "ModuleTestLength returned 4294967295 (0xFFFFFFFF)\n"},
        /* 8*/ {{m, "ModuleTestLength", "abc"}, 3, "ModuleTestLength returned 3\n"},
        /* 9*/ {{m, "ModuleTestAdd", "7"}, 7, "ModuleTestAdd returned 7\n"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(plat::format("row %zu", i));
        const CallResult r = callExport(cases[i].args);
        EXPECT_EQ(r.exitCode, cases[i].exitCode);
        EXPECT_EQ(r.output, cases[i].output);
    }
}

TEST(CallExportTest, ARelativeModuleIsTakenAgainstTheCurrentFolder)
{
    const CallResult r = callExport({"base_test_module.so", "ModuleTestAdd", "40", "2"}, kBin);
    EXPECT_EQ(r.exitCode, 42u);
    EXPECT_EQ(r.output, "ModuleTestAdd returned 42\n");
}

TEST(CallExportTest, RefusesWhatItCannotCall)
{
    plat::testing::TempFolder folder("possuite-callexport");
    const std::string loose = folder.at("Loose.so");
    ASSERT_TRUE(plat::writeFileAtomic(loose, *plat::readFile(kModule), 0755));
    ASSERT_EQ(::chmod(loose.c_str(), 0777), 0);

    struct Case {
        std::vector<std::string> args;
        DWORD exitCode;
        const char* says;
    };
    const Case cases[] = {
        /* 0*/ {{}, ERROR_INVALID_PARAMETER, "usage: callexport MODULE EXPORT"},
        /* 1*/ {{kModule}, ERROR_INVALID_PARAMETER, "usage: callexport MODULE EXPORT"},
        /* 2*/ {{kModule, ""}, ERROR_INVALID_PARAMETER, "usage: callexport MODULE EXPORT"},
        /* 3*/
        {{kModule, "ModuleTestAdd", "1", "2", "3", "4", "5", "6", "7"},
         ERROR_INVALID_PARAMETER,
         "usage: callexport MODULE EXPORT"},
        /* 4*/ {{folder.at("Missing.so"), "ModuleTestAdd"}, ERROR_MOD_NOT_FOUND, "Missing.so"},
        /* 5*/ {{loose, "ModuleTestAdd", "1", "2"}, ERROR_MOD_NOT_FOUND, "writable by everyone; refused"},
        // Only exported entry points are called.
        /* 6*/ {{kModule, "ModuleTestHidden"}, ERROR_PROC_NOT_FOUND, "has no export ModuleTestHidden"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(plat::format("row %zu", i));
        const CallResult r = callExport(cases[i].args);
        EXPECT_EQ(r.exitCode, cases[i].exitCode);
        EXPECT_NE(r.output.find(cases[i].says), std::string::npos) << r.output;
        // Nothing was called.
        EXPECT_EQ(r.output.find("ModuleTestAdd returned"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("ModuleTestHidden returned"), std::string::npos) << r.output;
    }
}

TEST(CallExportTest, HelpPrintsTheUsage)
{
    const CallResult r = callExport({"--help"});
    EXPECT_EQ(r.exitCode, 0u);
    EXPECT_EQ(r.output.rfind("usage: callexport MODULE EXPORT [ARG...]\n", 0), 0u) << r.output;
}

}   // namespace
