// The person at a label printer's peeler, for the process tests: devsim started with its standard
// input on a pipe the test writes, a person's line said once devsim answered it, and a label taken
// once devsim's log says it waits.
#pragma once

#include "posprinter/tests/DevsimInstallation.h"
#include "platform/testing/PlatformTesting.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace posprinter::testing {

class PersonAtThePeeler {
public:
    ~PersonAtThePeeler()
    {
        if (m_input >= 0) ::close(m_input);
    }
    bool start(DevsimProgram& devsim, const std::string& model, const std::string& out)
    {
        m_out = out;
        m_devsim = &devsim;
        const std::string pipe = out + "/person";
        if (::mkfifo(pipe.c_str(), 0600) != 0) return false;
        // Read and write: the open does not wait for devsim, and its reads never see an end.
        m_input = ::open(pipe.c_str(), O_RDWR | O_CLOEXEC);
        if (m_input < 0) return false;
        plat::ProcessOptions o;
        o.captureOutput = true;
        devsim.process = plat::startProcess(
            "/bin/sh",
            {"-c", "exec \"$0\" --model \"$1\" --listen 127.0.0.1:0 --out \"$2\" < \"$3\"", kBin + "/devsim", model,
             out, pipe},
            o);
        if (!devsim.process) return false;
        const std::string marker = "listening on 127.0.0.1:";
        std::string said;
        const bool listening = plat::testing::eventually(
            [&] {
                said = plat::processOutput(devsim.process);
                const size_t at = said.find(marker);
                return at != std::string::npos && said.find('\n', at) != std::string::npos;
            },
            20000);
        if (!listening) return false;
        devsim.port = std::atoi(said.c_str() + said.find(marker) + marker.size());
        return devsim.port > 0;
    }
    // A line on devsim's standard input, once devsim answered it with `answer` (the `n`th time).
    ::testing::AssertionResult say(const std::string& line, const std::string& answer, size_t n = 1)
    {
        const std::string text = line + "\n";
        if (::write(m_input, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            return ::testing::AssertionFailure() << "devsim's input";
        if (!plat::testing::eventually(
                [&] { return occurrences(plat::processOutput(m_devsim->process), answer) >= n; }, 20000))
            return ::testing::AssertionFailure() << "no \"" << answer << "\"\n"
                                                 << plat::processOutput(m_devsim->process);
        return ::testing::AssertionSuccess();
    }
    // Waits for the label number `n` (from 1) to wait at the peeler, takes it, and waits until
    // devsim says it was taken.
    ::testing::AssertionResult take(size_t n)
    {
        const std::string log = m_out + "/commands.log";
        if (!plat::testing::eventually(
                [&] { return occurrences(plat::readFile(log).value_or(""), "-- label waits to be taken") >= n; },
                60000))
            return ::testing::AssertionFailure() << "no label waits\n" << plat::readFile(log).value_or("");
        return say("label take", "devsim label taken\n", n);
    }

private:
    std::string m_out;
    DevsimProgram* m_devsim = nullptr;
    int m_input = -1;
};

}   // namespace posprinter::testing
