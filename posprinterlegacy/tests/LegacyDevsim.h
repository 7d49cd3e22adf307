// The simulated printer as the legacy module's process tests run it: the devsim program on
// loopback, started, stopped, killed and started again on its port, and the person at it.
#pragma once

#include "platform/base/Process.h"
#include "platform/base/Sync.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

namespace posprinterlegacy::testing {

inline const std::string kLegacyTestBin = POS_BIN_DIR;

// The devsim program (its RC-80T) until the test ends, stopped as a person stops it.
struct DevsimProgram {
    HANDLE process = nullptr;
    int port = 0;
    std::string terminal;   // with --pty: the pseudo-terminal's path
    int input = -1;         // startHeld: the pipe on devsim's standard input
    std::string models;     // a folder of model files of the test's own (--models), else devsim's
    std::vector<std::string> extra;   // start: more options (--journal ROOT, ...)
    ~DevsimProgram()
    {
        if (input >= 0) ::close(input);
        if (!process) return;
        ::kill(static_cast<pid_t>(plat::processId(process)), SIGTERM);
        if (WaitForSingleObject(process, 5000) != WAIT_OBJECT_0) TerminateProcess(process, 9);
        CloseHandle(process);
    }
    // Ends it at once, as a power cut would: whether it ended.
    bool kill()
    {
        if (!process) return false;
        ::kill(static_cast<pid_t>(plat::processId(process)), SIGKILL);
        const bool ended = WaitForSingleObject(process, 10000) == WAIT_OBJECT_0;
        CloseHandle(process);
        process = nullptr;
        return ended;
    }
    // Waits for the line that tells the port (and the terminal) it serves; listenPort 0: a port
    // devsim chooses.
    bool start(const std::string& out, bool pty, int listenPort = 0)
    {
        plat::ProcessOptions o;
        o.captureOutput = true;
        std::vector<std::string> args = {"--model", "RC80T", "--listen", "127.0.0.1:" + std::to_string(listenPort),
                                         "--out", out};
        if (pty) args.push_back("--pty");
        if (!models.empty()) args.insert(args.end(), {"--models", models});
        args.insert(args.end(), extra.begin(), extra.end());
        process = plat::startProcess(kLegacyTestBin + "/devsim", args, o);
        if (!process) return false;
        const std::string listening = "listening on 127.0.0.1:", named = "devsim pty ";
        return plat::testing::eventually([&] {
            const std::string text = plat::processOutput(process);
            const size_t at = text.find(listening);
            if (at == std::string::npos || text.find('\n', at) == std::string::npos) return false;
            port = std::atoi(text.c_str() + at + listening.size());
            if (!pty) return true;
            const size_t t = text.find(named);
            if (t == std::string::npos || text.find('\n', t) == std::string::npos) return false;
            terminal = text.substr(t + named.size(), text.find('\n', t) - t - named.size());
            return true;
        });
    }
    // devsim with its standard input on a pipe the test holds (the person at the printer).
    bool startHeld(const std::string& out)
    {
        const std::string pipe = out + "/person";
        if (::mkfifo(pipe.c_str(), 0600) != 0) return false;
        // Read and write: the open waits for no reader, and devsim's reads never see an end.
        input = ::open(pipe.c_str(), O_RDWR | O_CLOEXEC);
        if (input < 0) return false;
        plat::ProcessOptions o;
        o.captureOutput = true;
        process = plat::startProcess(
            "/bin/sh",
            {"-c", "exec \"$0\" --model RC80T --listen 127.0.0.1:0 --out \"$1\" < \"$2\"", kLegacyTestBin + "/devsim", out, pipe},
            o);
        if (!process) return false;
        const std::string listening = "listening on 127.0.0.1:";
        return plat::testing::eventually(
            [&] {
                const std::string text = plat::processOutput(process);
                const size_t at = text.find(listening);
                if (at == std::string::npos || text.find('\n', at) == std::string::npos) return false;
                port = std::atoi(text.c_str() + at + listening.size());
                return true;
            },
            20000);
    }
    // A person's line, once devsim confirmed it with `answer`.
    ::testing::AssertionResult say(const std::string& line, const std::string& answer)
    {
        const std::string text = line + "\n";
        if (::write(input, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            return ::testing::AssertionFailure() << "devsim's input";
        if (!plat::testing::eventually(
                [&] { return plat::processOutput(process).find(answer) != std::string::npos; }, 20000))
            return ::testing::AssertionFailure() << "no \"" << answer << "\"\n" << plat::processOutput(process);
        return ::testing::AssertionSuccess();
    }
};

}   // namespace posprinterlegacy::testing
