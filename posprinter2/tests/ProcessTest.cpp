// The module as an installation uses it: registered with regsvr (and removed with /u), logical
// devices set up with reg import, opened by oposctl (each a process of its own). No family of this
// service serves a device yet, so every open ends in the family selection.
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/com/ComPtr.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/Registration.h"
#include "platform/com/Runtime.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "platform/testing/ComTesting.h"
#include "platform/testing/Oposctl.h"
#include "platform/testing/RegistryRootTest.h"
#include "testing/ModuleInstallation.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace plat::opos;

namespace {

const std::string kBin = POS_BIN_DIR;
const std::string kModule = kBin + "/PrinterServiceB.so";

std::string device(const char* name, const char* model)
{
    std::string text = plat::format(
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\%s]\r\n"
        "@=\"SOTALVO.POSPrinter.200\"\r\n"
        "\"Port\"=\"TCP:127.0.0.1:9\"\r\n"
        "\"InternalVersion\"=dword:001e8480\r\n",
        name);
    if (model) text += plat::format("\"DeviceName\"=\"%s\"\r\n", model);
    return text + "\r\n";
}

const std::string kDevices = "Windows Registry Editor Version 5.00\r\n\r\n"
                             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK]\r\n\r\n" +
                             device("B46", "QV-C46VI") + device("A46", "QV-C46V") + device("A35", "QV-q35") +
                             device("NoModel", nullptr);

class Process : public plat::testing::RegistryRootTest {
protected:
    void run(const std::string& program, const std::vector<std::string>& args, DWORD expected = 0)
    {
        std::string out;
        auto rc = plat::runProcess(kBin + "/" + program, args, 20000, &out);
        ASSERT_EQ(rc, std::optional<DWORD>(expected)) << program << ": " << out;
        plat::resetRegistry();   // the other process wrote the hive
    }
    void importDevices() { ASSERT_TRUE(suitetest::importRegistry(at("devices.reg"), kDevices)); }
};

TEST_F(Process, RegistrationAndRemoval)
{
    run("regsvr", {kModule});
    suitetest::expectRegisteredClass(u"SOTALVO.POSPrinter.200", kModule);
    run("regsvr", {"/u", kModule});
    CLSID clsid{};
    EXPECT_NE(CLSIDFromProgID(u"SOTALVO.POSPrinter.200", &clsid), S_OK);
}

// A registry that refuses the write: the entry says so instead of answering 0.
TEST_F(Process, RefusedRegistration)
{
    HMODULE m = plat::loadModule(kModule);
    ASSERT_NE(m, nullptr) << plat::lastModuleError();
    suitetest::expectRefusedRegistrationReported(m);
    FreeLibrary(m);
}

TEST_F(Process, OpenThroughTheControlObject)
{
    run("regsvr", {kModule});
    importDevices();
    struct Case {
        const char* device;
        std::string openLine;
        plat::testing::OposctlExit exit;
    } cases[] = {
        // The C466 family makes its control (no printer is asked before the claim).
        /* 0 */ {"B46", "open rc=0 ext=0 openresult=0", plat::testing::OposctlExit::Success},
        // The first service's models: no row of this selection.
        /* 1 */ {"A46", plat::format("open rc=%d (OPOS_E_NOSERVICE) ext=0 openresult=%d (OPOS_OR_FAILEDOPEN)",
                                     OPOS_E_NOSERVICE, OPOS_OR_FAILEDOPEN),
                 plat::testing::OposctlExit::NotOpened},
        /* 2 */ {"A35", plat::format("open rc=%d (OPOS_E_NOSERVICE) ext=0 openresult=%d (OPOS_OR_FAILEDOPEN)",
                                     OPOS_E_NOSERVICE, OPOS_OR_FAILEDOPEN),
                 plat::testing::OposctlExit::NotOpened},
        /* 3 */ {"NoModel", plat::format("open rc=%d (OPOS_E_NOEXIST) ext=0 openresult=%d (OPOS_OR_CONFIG)",
                                         OPOS_E_NOEXIST, OPOS_OR_CONFIG),
                 plat::testing::OposctlExit::NotOpened},
    };
    for (const auto& c : cases) {
        plat::testing::OposctlRun r = plat::testing::runOposctl(kBin, {"POSPrinter", c.device, "close"}, 20000);
        EXPECT_TRUE(plat::testing::endedWith(r, c.exit)) << c.device;
        ASSERT_FALSE(r.lines.empty()) << c.device;
        // The codes; the reason after them is the failure reasons' test's.
        EXPECT_EQ(r.lines[0].substr(0, r.lines[0].find(" reason=")), c.openLine) << c.device;
    }
}

// Made through its ProgID, the object starts closed; its rows count from 0.
TEST_F(Process, ClosedObjectThroughTheRuntime)
{
    run("regsvr", {kModule});
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    {
        plat::com::ComPtr<IDispatch> so;
        ASSERT_NO_FATAL_FAILURE(plat::testing::createByProgId(u"SOTALVO.POSPrinter.200", so));
        auto call = [&](const char16_t* name, std::initializer_list<plat::com::CallArg> args) {
            return plat::testing::dispatchNumber(so.get(), name, args);
        };
        EXPECT_EQ(call(u"Claim", {1000}), OPOS_E_CLOSED);
        EXPECT_EQ(call(u"PrintNormal", {2, u"text"}), OPOS_E_CLOSED);
        EXPECT_EQ(call(u"GetPropertyNumber", {PIDX_ResultCodeExtended}), 0);
        EXPECT_EQ(call(u"Close", {}), OPOS_E_CLOSED);
        EXPECT_EQ(call(u"CheckTALVOUnicodeFunction", {}), 0);
        for (const auto& [name, expected] : {std::pair{u"OpenService", 0}, std::pair{u"CheckTALVOUnicodeFunction", 42}}) {
            DISPID id = -1;
            EXPECT_EQ(plat::com::getDispatchId(so.get(), name, &id), S_OK);
            EXPECT_EQ(id, expected) << plat::toUtf8(name);
        }
    }
    CoFreeUnusedLibraries();
    EXPECT_FALSE(plat::com::isServerLoaded(kModule));
    CoUninitialize();
}

}   // namespace
