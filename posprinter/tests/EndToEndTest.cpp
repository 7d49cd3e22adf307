// The module as an installation uses it: registered with regsvr, logical devices set up with
// reg import, opened by the control-object tool oposctl (each a process of its own), and the
// closed object's answers through the component runtime.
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
#include "testing/ModuleInstallation.h"
#include "testing/SuiteTesting.h"

#include "printerkit/parts/PtrBaseInterfaces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace plat::opos;

namespace {

const std::string kBin = POS_BIN_DIR;
const std::string kModule = kBin + "/PrinterServiceA.so";
constexpr CLSID kClassId = plat::com::guid("{58A4F16C-0978-4DF8-81FE-6BA1B42D0BB8}");

const char kDevices[] =
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\NoDeviceName]\r\n"
    "@=\"SOTALVO.POSPrinter.140\"\r\n"
    "\"Port\"=\"COM1\"\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Unknown]\r\n"
    "@=\"SOTALVO.POSPrinter.140\"\r\n"
    "\"DeviceName\"=\"NoSuchPrinter\"\r\n"
    "\"Port\"=\"COM1\"\r\n"
    "\"ClaimSetup\"=dword:00000000\r\n";

// The module's face: the four entries, GetObj and the interface classes; nothing of the parts.
void checkExports()
{
    HMODULE m = plat::loadModule(kModule);
    ASSERT_NE(m, nullptr) << plat::lastModuleError();
    for (const char* name :
         {"DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer", "GetObj",
          "_ZTVN10printerkit11CPtrBaseCtlE", "_ZTVN10printerkit15CPtrBaseOptionsE",
          "_ZTVN10printerkit12CPtrBaseRcmdE", "_ZTVN10printerkit12CPtrBaseInfoE",
          "_ZTVN10printerkit21CPtrBaseStateRealtimeE", "_ZTVN10printerkit12CPtrBaseTextE",
          "_ZTVN10printerkit18CPtrStBasePropertyE", "_ZN10printerkit18CPtrStBasePropertyC2ERKS0_",
          "_ZN10printerkit18CPtrStBasePropertyaSERKS0_", "_ZTVN10printerkit15CPtrStBaseStateE"})
        EXPECT_NE(GetProcAddress(m, name), nullptr) << name;
    EXPECT_EQ(GetProcAddress(m, "_ZN10printerkit8CPtrMisc14StationToIndexEi"), nullptr);
    using GetObjFn = printerkit::CPtrBaseCtl* (*)(void*, void*, void*);
    auto getObj = plat::symbol<GetObjFn>(m, "GetObj");
    ASSERT_NE(getObj, nullptr);
    // A generic control, not yet initialised: it holds no parts.
    printerkit::CPtrBaseCtl* control = getObj(nullptr, nullptr, nullptr);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetProperty(), nullptr);
    delete control;

    // A registration the registry refuses is reported as the failure it is.
    suitetest::expectRefusedRegistrationReported(m);
    FreeLibrary(m);
}

class EndToEnd : public suitetest::ModuleInstallation {
protected:
    void SetUp() override
    {
        ModuleInstallation::SetUp();
        install(kModule, kDevices);
    }
};

TEST_F(EndToEnd, RegistrationRecordsTheClass)
{
    suitetest::expectRegisteredClass(u"SOTALVO.POSPrinter.140", kModule, &kClassId);
}

TEST_F(EndToEnd, OpenFailuresThroughTheControlObject)
{
    struct Case {
        const char* device;
        std::string openLine;
    } cases[] = {
        /* 0 */ {"NoDeviceName",
                 plat::format("open rc=%d (OPOS_E_NOEXIST) ext=0 openresult=%d (OPOS_OR_CONFIG)",
                              OPOS_E_NOEXIST, OPOS_OR_CONFIG)},
        // No model family knows the name.
        /* 1 */
        {"Unknown",
         plat::format("open rc=%d (OPOS_E_NOSERVICE) ext=0 openresult=%d (OPOS_OR_FAILEDOPEN)",
                      OPOS_E_NOSERVICE, OPOS_OR_FAILEDOPEN)},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines;
        EXPECT_TRUE(oposctl(
            {"POSPrinter", c.device, "claim", "1000", "get", "ServiceObjectVersion", "release", "close"},
            lines, plat::testing::OposctlExit::NotOpened))
            << c.device;
        ASSERT_FALSE(lines.empty()) << c.device;
        // The codes; the reason after them is the failure reasons' test's.
        EXPECT_EQ(lines[0].substr(0, lines[0].find(" reason=")), c.openLine) << c.device;
    }
}

TEST_F(EndToEnd, ClosedServiceObjectThroughTheRuntime)
{
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    {
        plat::com::ComPtr<IDispatch> so;
        ASSERT_EQ(CoCreateInstance(kClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, so.putVoid()),
                  S_OK)
            << plat::com::lastCreateError();
        auto call = [&](const char16_t* name, std::initializer_list<plat::com::CallArg> args) {
            return plat::testing::dispatchNumber(so.get(), name, args);
        };
        EXPECT_EQ(call(u"OpenService", {u"POSPrinter", u"Unknown", static_cast<IDispatch*>(nullptr)}),
                  OPOS_E_NOSERVICE);
        EXPECT_EQ(call(u"GetOpenResult", {}), OPOS_OR_FAILEDOPEN);
        EXPECT_EQ(call(u"GetPropertyNumber", {8}), 1014001);
        EXPECT_EQ(call(u"GetPropertyNumber", {6}), 0);
        EXPECT_EQ(call(u"Claim", {1000}), OPOS_E_CLOSED);
        EXPECT_EQ(call(u"ReleaseDevice", {}), OPOS_E_CLOSED);
        EXPECT_EQ(call(u"PrintNormal", {2, u"text"}), OPOS_E_CLOSED);
        EXPECT_EQ(call(u"Close", {}), OPOS_E_CLOSED);
        plat::com::Variant text;
        ASSERT_EQ(plat::com::invokeByName(so.get(), u"GetPropertyString", {1000002}, &text), S_OK);
        ASSERT_EQ(text.vt, VT_BSTR);
        EXPECT_EQ(plat::com::bstrView(text.bstrVal), u"[Error]");
        EXPECT_EQ(call(u"CheckTALVOUnicodeFunction", {}), 0);
        DISPID id = 0;
        EXPECT_EQ(plat::com::getDispatchId(so.get(), u"DrawRuledLine", &id), S_OK);
        EXPECT_EQ(id, 42);
        checkExports();   // while the runtime holds the module: one load per process
    }
    CoFreeUnusedLibraries();
    EXPECT_FALSE(plat::com::isServerLoaded(kModule));   // nothing holds the module once the object is gone
    CoUninitialize();
}

}   // namespace
