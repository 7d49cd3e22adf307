// The person at a label printer's peeler, for the process tests: devsim started with its standard
// input on a pipe the test writes, a person's line said once devsim answered it, and a label taken
// once devsim's log says it waits.
#pragma once

#include "testing/DevsimProgram.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

namespace suitetest {

class PersonAtThePeeler {
public:
    // devsim started with its standard input typed to (DevsimProgram::startTyped): true once it listens.
    bool start(DevsimProgram& devsim, const std::string& model, const std::string& out)
    {
        m_out = out;
        m_devsim = &devsim;
        return devsim.startTyped(model, out);
    }
    // A line on devsim's standard input, once devsim answered it with `answer` (the `n`th time).
    ::testing::AssertionResult say(const std::string& line, const std::string& answer, size_t n = 1)
    {
        const std::string text = line + "\n";
        if (::write(m_devsim->input, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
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
};

}   // namespace suitetest
