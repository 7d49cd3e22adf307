// oposctl run as a process, as the tests that drive a logical device through it run it: its exit
// status and output lines, and the check of that status that every such test makes. A test that
// acts on the printer while oposctl runs starts it as an OposctlProcess and waits for its lines.
#pragma once

#include "platform/base/Process.h"
#include "platform/base/Sync.h"
#include "platform/opos/oposctl/ExitStatus.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace plat::testing {

using plat::opos::OposctlExit;

struct OposctlRun {
    int status = -1;                  // -1: it did not start or did not end in time
    std::vector<std::string> lines;   // standard output and error, one line each

    std::string text() const
    {
        std::string s;
        for (const std::string& l : lines) s += l + "\n";
        return s;
    }
};

inline std::vector<std::string> outputLines(const std::string& out)
{
    std::vector<std::string> lines;
    for (size_t start = 0; start < out.size();) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        lines.push_back(out.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

inline plat::ProcessOptions oposctlOptions(const std::vector<std::string>& environment)
{
    plat::ProcessOptions options;
    options.captureOutput = true;
    options.extraEnvironment = environment;
    return options;
}

// The oposctl in `binFolder` with `args` and NAME=value pairs added to its environment.
[[nodiscard]] inline OposctlRun runOposctl(const std::string& binFolder, const std::vector<std::string>& args,
                                           DWORD timeoutMs, const std::vector<std::string>& environment = {})
{
    std::string out;
    const auto code =
        plat::runProcess(binFolder + "/oposctl", args, timeoutMs, &out, oposctlOptions(environment));
    return {code ? static_cast<int>(*code) : -1, outputLines(out)};
}

// oposctl running while the test does something to the device: its lines as they come out.
class OposctlProcess {
public:
    OposctlProcess(const std::string& binFolder, const std::vector<std::string>& args,
                   const std::vector<std::string>& environment = {})
        : m_process(plat::startProcess(binFolder + "/oposctl", args, oposctlOptions(environment)))
    {}
    ~OposctlProcess()
    {
        if (!m_process) return;
        if (WaitForSingleObject(m_process, 0) != WAIT_OBJECT_0) TerminateProcess(m_process, 9);
        CloseHandle(m_process);
    }
    OposctlProcess(const OposctlProcess&) = delete;
    OposctlProcess& operator=(const OposctlProcess&) = delete;

    bool started() const { return m_process != nullptr; }
    // Sends it a signal (SIGUSR1 ends its wait-signal once the test saw what it waits for).
    bool signal(int number) const
    {
        return m_process && ::kill(static_cast<pid_t>(plat::processId(m_process)), number) == 0;
    }
    // The first line out that begins with `head`, once there; empty when none came within realMs
    // or oposctl ended without it.
    std::string waitForLine(const std::string& head, int realMs = 60000)
    {
        std::string found;
        eventually(
            [&] {
                const bool ended = WaitForSingleObject(m_process, 0) == WAIT_OBJECT_0;
                const std::string out = plat::processOutput(m_process);
                for (const std::string& l : outputLines(out.substr(0, out.rfind('\n') + 1)))
                    if (l.starts_with(head)) {
                        found = l;
                        return true;
                    }
                return ended;
            },
            realMs);
        return found;
    }
    // Its end: the exit status and every line; -1 when it did not end within timeoutMs.
    [[nodiscard]] OposctlRun finish(DWORD timeoutMs)
    {
        OposctlRun run;
        if (!m_process) return run;
        DWORD code = 0;
        if (WaitForSingleObject(m_process, timeoutMs) == WAIT_OBJECT_0 &&
            GetExitCodeProcess(m_process, &code))
            run.status = static_cast<int>(code);
        run.lines = outputLines(plat::processOutput(m_process));
        return run;
    }

private:
    HANDLE m_process;
};

// Success when oposctl ended with the expected status; otherwise what it ended with, and its output.
[[nodiscard]] inline ::testing::AssertionResult endedWith(const OposctlRun& run, OposctlExit expected)
{
    if (run.status == static_cast<int>(expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "oposctl ended with " << run.status << ", expected "
                                         << static_cast<int>(expected) << "; its output:\n"
                                         << run.text();
}

}   // namespace plat::testing
