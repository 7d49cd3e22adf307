#include "platform/base/Clock.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

// Started again as a child by the exit-code test: ends at once through ExitProcess.
const bool g_exitingChild = [] {
    if (const char* code = std::getenv("POS_TEST_EXIT_PROCESS")) ExitProcess(static_cast<UINT>(std::strtoul(code, nullptr, 0)));
    return false;
}();

const std::string kShell = "/bin/sh";
// Waits that end when the child ends; generous because a loaded machine may be slow.
constexpr DWORD kRunMs = 30000;

// Whether a process with exactly this argument vector exists.
bool processWithArgsExists(const std::string& cmdline)
{
    DIR* d = opendir("/proc");
    if (!d) return false;
    bool found = false;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
        std::ifstream f(std::string("/proc/") + e->d_name + "/cmdline");
        std::stringstream s;
        s << f.rdbuf();
        if (s.str() == cmdline) found = true;
    }
    closedir(d);
    return found;
}

std::string uniqueSeconds()
{
    std::random_device rd;
    return "3000." + std::to_string(rd() % 1000000);
}

TEST(ProcessTest, ExitCodesAndOutput)
{
    struct Case {
        const char* script;
        DWORD exitCode;
        const char* output;
    };
    const Case cases[] = {
        /* 0*/ {"exit 0", 0, ""},
        /* 1*/ {"exit 3", 3, ""},
        /* 2*/ {"exit 255", 255, ""},
        /* 3*/ {"kill -TERM $$", 128 + SIGTERM, ""},
        /* 4*/ {"kill -KILL $$", 128 + SIGKILL, ""},
        /* 5*/ {"echo out; echo err >&2", 0, "out\nerr\n"},   // both streams are captured
        /* 6*/ {"read x; echo \"read $?\"", 0, "read 1\n"},   // input is empty, never the caller's
        /* 7*/ {"ls /proc/$$/fd", 0, "0\n1\n2\n"},            // no descriptor of ours leaks
    };
    // A descriptor without close-on-exec that a careless start would hand on.
    const int leaky = open("/dev/null", O_RDONLY);
    ASSERT_GE(leaky, 0);
    signal(SIGPIPE, SIG_IGN);   // the program still starts with default handling
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(plat::format("row %zu: %s", i, c.script));
        std::string out;
        const auto code = plat::runProcess(kShell, {"-c", c.script}, kRunMs, &out);
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(*code, c.exitCode);
        EXPECT_EQ(out, c.output);
    }
    // Default handling: SIGPIPE ends the program.
    EXPECT_EQ(plat::runProcess(kShell, {"-c", "kill -PIPE $$"}, kRunMs), 128u + SIGPIPE);
    signal(SIGPIPE, SIG_DFL);
    close(leaky);
}

TEST(ProcessTest, ArgumentVectorPassesUnchanged)
{
    const std::vector<std::string> args = {"a b",   "\"quoted\"", "'single'",    "",           "*",
                                           "$HOME", "; echo no",  "back\\slash", "\xC3\xBCml", "-c"};
    std::vector<std::string> argv = {"-c", "printf '[%s]\\n' \"$@\"", "name"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string out;
    ASSERT_EQ(plat::runProcess(kShell, argv, kRunMs, &out), 0u);
    std::string expected;
    for (const auto& a : args) expected += "[" + a + "]\n";
    EXPECT_EQ(out, expected);

    // argv[0] is the program's path.
    ASSERT_EQ(plat::runProcess(kShell, {"-c", "cat /proc/$$/cmdline"}, kRunMs, &out), 0u);
    EXPECT_EQ(out, std::string("/bin/sh\0-c\0cat /proc/$$/cmdline\0", 32));
}

TEST(ProcessTest, EnvironmentAndWorkingDirectory)
{
    plat::testing::TempFolder folder("processtest");
    char real[PATH_MAX];
    ASSERT_NE(realpath(folder.path().c_str(), real), nullptr);

    plat::ProcessOptions options;
    options.workingDirectory = real;
    options.extraEnvironment = {"POS_TEST_VALUE=a b=c", "HOME=/override"};
    std::string out;
    ASSERT_EQ(
        plat::runProcess(kShell,
                         {"-c", "printf '%s|%s|' \"$POS_TEST_VALUE\" \"$HOME\"; pwd; env | grep -c '^HOME='"},
                         kRunMs, &out, options),
        0u);
    EXPECT_EQ(out, "a b=c|/override|" + std::string(real) + "\n1\n");
}

TEST(ProcessTest, RefusesWhatCannotStart)
{
    struct Case {
        std::string path;
        std::vector<std::string> args;
        std::string workingDirectory;
        DWORD error;
    };
    const Case cases[] = {
        /* 0*/ {"bin/sh", {}, "", ERROR_INVALID_NAME},   // relative: no search path
        /* 1*/ {"sh", {}, "", ERROR_INVALID_NAME},
        /* 2*/ {"", {}, "", ERROR_INVALID_NAME},
        /* 3*/ {"/nonexistent/program", {}, "", ERROR_FILE_NOT_FOUND},
        /* 4*/ {"/", {}, "", ERROR_ACCESS_DENIED},             // a folder
        /* 5*/ {"/etc/passwd", {}, "", ERROR_ACCESS_DENIED},   // not executable
        /* 6*/ {kShell, {std::string("a\0b", 3)}, "", ERROR_INVALID_PARAMETER},
        /* 7*/ {kShell, {}, "/nonexistent/folder", ERROR_PATH_NOT_FOUND},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(plat::format("row %zu: %s", i, c.path.c_str()));
        plat::ProcessOptions options;
        options.workingDirectory = c.workingDirectory;
        SetLastError(0);
        EXPECT_EQ(plat::startProcess(c.path, c.args, options), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(plat::runProcess(c.path, c.args, kRunMs, nullptr, options), std::nullopt);
    }
}

TEST(ProcessTest, WaitTimesOutOnTheClockAndTerminateEndsIt)
{
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    const std::string seconds = uniqueSeconds();
    HANDLE process = plat::startProcess("/bin/sleep", {seconds});
    ASSERT_NE(process, nullptr);
    EXPECT_NE(plat::processId(process), 0u);

    DWORD waited = 0;
    std::thread waiter([&] { waited = WaitForSingleObject(process, 5000); });
    ASSERT_TRUE(clock.waitForSleepers(1));
    clock.advance(5000);
    waiter.join();
    EXPECT_EQ(waited, WAIT_TIMEOUT);

    DWORD code = 0;
    ASSERT_EQ(GetExitCodeProcess(process, &code), TRUE);
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(TerminateProcess(process, 42), TRUE);
    // The end of the program signals the handle without the clock moving.
    EXPECT_EQ(WaitForSingleObject(process, INFINITE), WAIT_OBJECT_0);
    ASSERT_EQ(GetExitCodeProcess(process, &code), TRUE);
    EXPECT_EQ(code, 42u);
    EXPECT_EQ(TerminateProcess(process, 1), FALSE);
    EXPECT_FALSE(processWithArgsExists("/bin/sleep" + std::string(1, '\0') + seconds + std::string(1, '\0')));
    EXPECT_EQ(CloseHandle(process), TRUE);

    EXPECT_EQ(GetExitCodeProcess(nullptr, &code), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(ProcessTest, RunProcessKillsOnTimeout)
{
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    const std::string seconds = uniqueSeconds();
    std::optional<DWORD> result = 0;
    DWORD error = 0;
    std::thread runner([&] {
        result = plat::runProcess("/bin/sleep", {seconds}, 1000);
        error = GetLastError();
    });
    ASSERT_TRUE(clock.waitForSleepers(1));
    clock.advance(1000);
    runner.join();
    EXPECT_EQ(result, std::nullopt);
    EXPECT_EQ(error, ERROR_TIMEOUT);
    EXPECT_FALSE(processWithArgsExists("/bin/sleep" + std::string(1, '\0') + seconds + std::string(1, '\0')));
}

TEST(ProcessTest, ARunningProgramHoldsAManualClocksRun)
{
    // The program runs for a moment of real time against a 1 ms time-out on the clock: a run
    // moves the clock only once the program has ended, so the time-out never comes.
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    const std::uint64_t start = clock.nowMs();
    std::optional<DWORD> result;
    clock.run([&] { result = plat::runProcess("/bin/sleep", {"0.2"}, 1); });
    EXPECT_EQ(result, std::optional<DWORD>(0));
    EXPECT_EQ(clock.nowMs() - start, 0u);
}

TEST(ProcessTest, OutputIsCompleteAndNeedNotWaitForItsOtherWriters)
{
    // More than a pipe holds: the output is read while the program runs.
    std::string out;
    ASSERT_EQ(
        plat::runProcess(kShell, {"-c", "head -c 200000 /dev/zero | tr '\\0' x; echo end"}, kRunMs, &out),
        0u);
    EXPECT_EQ(out, std::string(200000, 'x') + "end\n");

    // A child left behind keeps the pipe open; the program's own end still ends the wait.
    ASSERT_EQ(plat::runProcess(kShell, {"-c", "sleep 1000 & echo $!"}, kRunMs, &out), 0u);
    const pid_t left = static_cast<pid_t>(std::atoi(out.c_str()));
    ASSERT_GT(left, 0) << out;
    kill(left, SIGKILL);
}

TEST(ProcessTest, ExitProcessKeepsAllBitsForItsStarter)
{
    const std::string self = plat::modulePath(nullptr);
    struct Row {
        const char* code;
        DWORD full;
        int status;   // what a shell sees
    } rows[] = {
        {"0", 0, 0}, {"5", 5, 5}, {"0x80000013", 0x80000013u, 0x13}, {"0x100", 0x100, 1}, {"0xFFFFFFFF", 0xFFFFFFFFu, 255},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.code);
        plat::ProcessOptions options;
        options.extraEnvironment = {std::string("POS_TEST_EXIT_PROCESS=") + r.code};
        EXPECT_EQ(plat::runProcess(self, {}, kRunMs, nullptr, options), r.full);
        EXPECT_EQ(plat::exitStatusOf(r.full), r.status);
        // A program this process did not start (the shell's child) reports the status only.
        std::string out;
        options.extraEnvironment.push_back("POS_TEST_SELF=" + self);
        EXPECT_EQ(plat::runProcess(kShell, {"-c", "\"$POS_TEST_SELF\"; echo $?"}, kRunMs, &out, options), 0u);
        EXPECT_EQ(out, std::to_string(r.status) + "\n");
    }
}

}   // namespace
