// The test build of the module as an installation uses it (each a process of its own): registered
// with regsvr, logical device "B46" imported with reg, the simulated RC-80T (or another model) served by the devsim
// program on loopback, and oposctl driving the device. Shared by the process tests of this folder
// and by tests/F17IIProcessTest.cpp.
#pragma once

#include "outside/devsim/Printer.h"
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "platform/testing/Oposctl.h"
#include "testing/DevsimProgram.h"
#include "testing/ModuleInstallation.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace posprinter2_family {

inline const std::string kBin = POS_BIN_DIR;
inline const std::string kFamilyModule = kBin + "/tests/family/PrinterServiceB.so";

using suitetest::DevsimProgram;
using suitetest::occurrences;
using suitetest::pageRowOf;

// The module registered with regsvr and one logical device imported with reg: the printer service
// key's default value and the device's value lines (.reg form), written to file first.
inline void registerAndImport(const std::string& module, const std::string& device, const std::string& values,
                              const std::string& file)
{
    ASSERT_TRUE(suitetest::registerModule(module));
    const std::string reg = "Windows Registry Editor Version 5.00\r\n\r\n"
                            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK]\r\n\r\n"
                            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\" +
        device + "]\r\n@=\"SOTALVO.POSPrinter.200\"\r\n" + values + "\r\n";
    ASSERT_TRUE(suitetest::importRegistry(file, reg));
}

class FamilyModuleFixture : public suitetest::ModuleInstallation {
protected:
    void SetUp() override
    {
        ModuleInstallation::SetUp();
        ASSERT_TRUE(devsim.startTyped("RC80T", at("devsim")));
    }
    void install(DWORD internalVersion = 2000000)
    {
        registerAndImport(kFamilyModule, "B46",
                          plat::format("\"DeviceName\"=\"QV-C46VI\"\r\n"
                                       "\"Port\"=\"TCP:127.0.0.1:%d\"\r\n"
                                       "\"InternalVersion\"=dword:%08x\r\n",
                                       devsim.port, static_cast<unsigned>(internalVersion)),
                          at("devices.reg"));
    }
    static std::string joined(const std::vector<std::string>& lines)
    {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }
    static bool has(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    DevsimProgram devsim;
};

// The positions of `wanted` in `log`, each found after the one before; fewer when one is missing.
inline std::vector<size_t> inOrder(const std::string& log, const std::vector<std::string>& wanted)
{
    std::vector<size_t> at;
    size_t from = 0;
    for (const std::string& w : wanted) {
        const size_t p = log.find(w, from);
        if (p == std::string::npos) break;
        at.push_back(p);
        from = p + w.size();
    }
    return at;
}


// The first receipt as a person prints it: claim, enable (the device preparation of the enable

}   // namespace posprinter2_family
