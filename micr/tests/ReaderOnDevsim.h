// A MICR reader installed as a person installs one, for the process tests: a service module
// registered with regsvr, one MICR logical device imported with reg on devsim's port, devsim run
// with its standard input on a pipe the test writes (a person at the reader: `micr insert LINE`,
// `micr take`), and oposctl run as a process of its own whose lines the test waits on.
#pragma once

#include "testing/PersonAtThePeeler.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"
#include "platform/testing/Oposctl.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/testing/RegistryRootTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace micr::testing {

const std::string kBin = POS_BIN_DIR;

class ReaderOnDevsim : public plat::testing::RegistryRootTest {
public:
    // Starts devsim with the model on loopback, its output in the test's folder `folder`; a devsim
    // started before is stopped first (a row of its own).
    ::testing::AssertionResult StartDevsim(const std::string& model, const std::string& folder = "devsim")
    {
        m_person.reset();
        m_devsim.reset();
        m_devsim.emplace();
        m_person.emplace();
        m_out = at(folder);
        if (!plat::createDirectories(m_out, 0700)) return ::testing::AssertionFailure() << "no folder " << m_out;
        if (!m_person->start(*m_devsim, model, m_out)) return ::testing::AssertionFailure() << "devsim did not start";
        return ::testing::AssertionSuccess();
    }
    // Registers the module and imports the device (see Import), "DllName" the module.
    void Install(const std::string& module, const std::string& device, const std::string& progId,
                 const std::string& portKind, const std::vector<std::pair<std::string, DWORD>>& numbers)
    {
        ASSERT_NO_FATAL_FAILURE(Register(module));
        ASSERT_NO_FATAL_FAILURE(Import(device, progId, module, portKind, numbers));
    }
    void Register(const std::string& module)
    {
        std::string out;
        ASSERT_EQ(plat::runProcess(kBin + "/regsvr", {kBin + "/" + module}, 20000, &out), std::optional<DWORD>(0))
            << out;
    }
    // Imports the device: its class value, "DllName", Port "<portKind>:127.0.0.1:<devsim's port>",
    // the number values given, then `more` (further keys in the file's form).
    void Import(const std::string& device, const std::string& progId, const std::string& dllName,
                const std::string& portKind, const std::vector<std::pair<std::string, DWORD>>& numbers,
                const std::string& more = {})
    {
        std::string reg = plat::format("Windows Registry Editor Version 5.00\r\n\r\n"
                                       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\MICR\\%s]\r\n"
                                       "@=\"%s\"\r\n"
                                       "\"DllName\"=\"%s\"\r\n"
                                       "\"Port\"=\"%s:127.0.0.1:%d\"\r\n",
                                       device.c_str(), progId.c_str(), dllName.c_str(), portKind.c_str(),
                                       m_devsim ? m_devsim->port : 0);
        for (const auto& [name, value] : numbers) reg += plat::format("\"%s\"=dword:%08x\r\n", name.c_str(), value);
        if (!more.empty()) reg += "\r\n" + more;
        const std::string file = at("micr.reg");
        ASSERT_TRUE(plat::writeFileAtomic(file, reg + "\r\n"));
        std::string out;
        ASSERT_EQ(plat::runProcess(kBin + "/reg", {"import", file}, 20000, &out), std::optional<DWORD>(0)) << out;
        plat::resetRegistry();
    }
    // A person's line at the reader, once devsim answered it with `answer`.
    ::testing::AssertionResult Say(const std::string& line, const std::string& answer)
    {
        if (!m_person) return ::testing::AssertionFailure() << "no devsim";
        return m_person->say(line, answer);
    }
    // What devsim said on its output so far.
    std::string Said() const { return m_devsim ? plat::processOutput(m_devsim->process) : std::string(); }
    // devsim's command log so far.
    std::string CommandLog() const { return plat::readFile(plat::joinPath(m_out, "commands.log")).value_or(""); }
    static std::string Joined(const std::vector<std::string>& lines)
    {
        std::string s;
        for (const std::string& l : lines) s += l + "\n";
        return s;
    }

private:
    // The person goes first: devsim's input closed before devsim stops.
    std::optional<suitetest::DevsimProgram> m_devsim;
    std::optional<suitetest::PersonAtThePeeler> m_person;
    std::string m_out;
};

}   // namespace micr::testing
