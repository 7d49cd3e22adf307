// The mobile families' paper as a person prints on it: the production module registered with
// regsvr, a logical device imported with reg for the device name on the simulated printer's port,
// and the checks of oposctl's result lines. MobilePaperFixture starts the printer first: the devsim
// program with a person at its standard input, its out folder and log, and the logical device on it.
#pragma once

#include "posprinter/tests/DevsimInstallation.h"
#include "testing/PersonAtThePeeler.h"

#include <memory>

#include <string>
#include <vector>

namespace posprinter::testing {

class MobileProcessFixture : public DevsimInstallation {
protected:
    void Install(const std::string& logical, const std::string& deviceName, int port)
    {
        ASSERT_TRUE(suitetest::registerModule(kModule));
        ImportDevice(logical, deviceName, TcpPort(port));
    }
    // The result line of each call in order: "call NAME rc=..." and "claim rc=...", and so on.
    static std::vector<std::string> Results(const std::vector<std::string>& lines)
    {
        std::vector<std::string> results;
        for (const std::string& l : lines)
            if (l.find(" rc=") != std::string::npos) results.push_back(l);
        return results;
    }
    // Every result line says rc=0.
    static void ExpectSuccess(const std::vector<std::string>& lines)
    {
        for (const std::string& l : Results(lines)) EXPECT_NE(l.find(" rc=0 "), std::string::npos) << l;
    }
    static bool HasLine(const std::vector<std::string>& lines, const std::string& text)
    {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

class MobilePaperFixture : public MobileProcessFixture {
protected:
    // devsim as model with its pictures and log in a new folder named after folder, a person at its
    // input, and the logical device on its port. Call under ASSERT_NO_FATAL_FAILURE.
    void StartPrinter(const std::string& folder, const std::string& logical, const std::string& model)
    {
        out = std::make_unique<plat::testing::TempFolder>(folder);
        ASSERT_TRUE(person.start(devsim, model, out->path()));
        Install(logical, model, devsim.port);
        log = out->path() + "/commands.log";
    }
    std::string Out() const { return out->path(); }
    std::string Commands() const { return plat::readFile(log).value_or(""); }

    // Ended in the reverse order: the person's input, devsim, then the folder.
    std::unique_ptr<plat::testing::TempFolder> out;
    DevsimProgram devsim;
    suitetest::PersonAtThePeeler person;
    std::string log;
};

}   // namespace posprinter::testing
