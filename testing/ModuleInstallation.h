// A service module installed as a person installs one, for the process tests of the printer
// services (and the other device services): the module registered with regsvr, logical devices
// imported with reg from a .reg file of the test's own, and oposctl run as a process of its own.
#pragma once

#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/com/Registration.h"
#include "platform/com/Unknown.h"
#include "platform/registry/Registry.h"
#include "platform/testing/Oposctl.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/testing/RegistryRootTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace suitetest {

// The first line of every registry file reg imports, and the empty line after it.
inline const std::string kRegistryHeader = "Windows Registry Editor Version 5.00\r\n\r\n";

// regsvr run on the module; the registry is read again after it.
[[nodiscard]] inline ::testing::AssertionResult registerModule(const std::string& module)
{
    std::string out;
    const auto rc = plat::runProcess(std::string(POS_BIN_DIR) + "/regsvr", {module}, 20000, &out);
    plat::resetRegistry();
    if (rc != std::optional<DWORD>(0))
        return ::testing::AssertionFailure() << "regsvr " << module << ": " << out;
    return ::testing::AssertionSuccess();
}

// The registry file's text written to `file` and imported with reg; the registry is read again
// after it.
[[nodiscard]] inline ::testing::AssertionResult importRegistry(const std::string& file,
                                                               const std::string& text)
{
    if (!plat::writeFileAtomic(file, text)) return ::testing::AssertionFailure() << "cannot write " << file;
    std::string out;
    const auto rc = plat::runProcess(std::string(POS_BIN_DIR) + "/reg", {"import", file}, 20000, &out);
    plat::resetRegistry();
    if (rc != std::optional<DWORD>(0))
        return ::testing::AssertionFailure() << "reg import " << file << ": " << out;
    return ::testing::AssertionSuccess();
}

// The class the ProgID names (expected: the class it must be) registered for the module, in the
// apartment threading model.
inline void expectRegisteredClass(const char16_t* progId, const std::string& module, const CLSID* expected = nullptr)
{
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
    if (expected) {
        EXPECT_TRUE(clsid == *expected);
    }
    EXPECT_EQ(plat::com::registeredServerPath(clsid), std::optional<std::string>(module));
    EXPECT_EQ(plat::com::registeredThreadingModel(clsid), std::optional<std::u16string>(u"Apartment"));
}

// The loaded module's DllRegisterServer while the registry refuses the write (SELFREG_E_CLASS:
// the failure it is) and once it takes it again (S_OK).
inline void expectRefusedRegistrationReported(HMODULE module)
{
    using EntryFn = HRESULT (*)();
    auto reg = plat::symbol<EntryFn>(module, "DllRegisterServer");
    ASSERT_NE(reg, nullptr);
    plat::setRegistryIdentity({"somebody-else", {}, false});
    EXPECT_EQ(reg(), SELFREG_E_CLASS);
    plat::resetRegistryIdentity();
    EXPECT_EQ(reg(), S_OK);
}

// The loaded module's GetObj: it makes a control for a service object (none here) that its
// virtual destructor deletes.
inline void expectGetObjMakesAControl(HMODULE module)
{
    struct Control {
        virtual ~Control() = default;
    };
    using GetObjFn = Control* (*)(void*, void*, void*);
    auto getObj = plat::symbol<GetObjFn>(module, "GetObj");
    ASSERT_NE(getObj, nullptr);
    Control* control = getObj(nullptr, nullptr, nullptr);
    EXPECT_NE(control, nullptr);
    delete control;
}

// A machine root of the test's own whose registry is read afresh before and after each test
// (RegistryRootTest), with the installation's steps.
class ModuleInstallation : public plat::testing::RegistryRootTest {
public:
    using OposctlExit = plat::testing::OposctlExit;

    // The module registered and the registry file's text imported from NAME.reg in the root.
    void install(const std::string& module, const std::string& text, const std::string& name = "devices")
    {
        ASSERT_TRUE(registerModule(module));
        ASSERT_TRUE(importRegistry(at(name + ".reg"), text));
    }
    // The registry text, after the file's header, imported from NAME.reg in the root.
    void import(const std::string& name, const std::string& text)
    {
        ASSERT_TRUE(importRegistry(at(name + ".reg"), kRegistryHeader + text));
    }
    // Runs oposctl with its output lines into `lines`, and checks its exit status: every action
    // answered 0 unless the caller expects another status.
    [[nodiscard]] ::testing::AssertionResult oposctl(const std::vector<std::string>& args,
                                                     std::vector<std::string>& lines,
                                                     OposctlExit expected = OposctlExit::Success,
                                                     DWORD timeoutMs = 60000)
    {
        plat::testing::OposctlRun run = plat::testing::runOposctl(POS_BIN_DIR, args, timeoutMs);
        lines = run.lines;
        return plat::testing::endedWith(run, expected);
    }
};

}   // namespace suitetest
