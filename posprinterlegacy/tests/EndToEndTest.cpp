// The legacy module as an installation uses it: registered with regsvr, logical devices set up
// with reg import, opened by the control-object tool oposctl (each a process of its own). No model
// family is built into the module yet: every device name ends its open in the family selection.
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/com/ComPtr.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/Registration.h"
#include "platform/com/Runtime.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "platform/testing/Oposctl.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace plat::opos;

namespace {

const std::string kBin = POS_BIN_DIR;
const std::string kModule = kBin + "/PrinterServiceL.so";
constexpr CLSID kClassId = plat::com::guid("{C3336DB4-C177-4E58-B4E5-329DAFBBB8C7}");

const char kDevices[] =
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\L1]\r\n"
    "@=\"SOTALVO.POSPrinter.1\"\r\n"
    "\"DeviceName\"=\"QV-C943M\"\r\n"
    "\"Port\"=\"NET:127.0.0.1:9100\"\r\n"
    "\"InternalVersion\"=dword:001e8480\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Other]\r\n"
    "@=\"SOTALVO.POSPrinter.1\"\r\n"
    "\"DeviceName\"=\"QV-Y4333\"\r\n"
    "\"Port\"=\"NET:127.0.0.1:9100\"\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\NoName]\r\n"
    "@=\"SOTALVO.POSPrinter.1\"\r\n"
    "\"Port\"=\"NET:127.0.0.1:9100\"\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\NewerVersion]\r\n"
    "@=\"SOTALVO.POSPrinter.1\"\r\n"
    "\"DeviceName\"=\"QV-C943M\"\r\n"
    "\"Port\"=\"NET:127.0.0.1:9100\"\r\n"
    "\"InternalVersion\"=dword:001e8481\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK]\r\n"
    "\"PeekRange\"=dword:00000000\r\n";

class EndToEnd : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        std::string out;
        auto rc = plat::runProcess(kBin + "/regsvr", {kModule}, 20000, &out);
        ASSERT_EQ(rc, std::optional<DWORD>(0)) << out;
        const std::string file = at("devices.reg");
        ASSERT_TRUE(plat::writeFileAtomic(file, kDevices));
        rc = plat::runProcess(kBin + "/reg", {"import", file}, 20000, &out);
        ASSERT_EQ(rc, std::optional<DWORD>(0)) << out;
        plat::resetRegistry();
    }
    void TearDown() override
    {
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
};

TEST_F(EndToEnd, RegistrationRecordsTheClass)
{
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"SOTALVO.POSPrinter.1", &clsid), S_OK);
    EXPECT_TRUE(clsid == kClassId);
    EXPECT_EQ(plat::com::registeredServerPath(kClassId), std::optional<std::string>(kModule));
    EXPECT_EQ(plat::com::registeredThreadingModel(kClassId), std::optional<std::u16string>(u"Apartment"));
}

TEST_F(EndToEnd, OpenFailuresThroughTheControlObject)
{
    const struct {
        const char* device;
        std::string openLine;
    } cases[] = {
        // The C943 family's creator is there, its family not yet.
        {"L1", plat::format("open rc=%d (OPOS_E_NOSERVICE) ext=0 openresult=%d (OPOS_OR_FAILEDOPEN)",
                            OPOS_E_NOSERVICE, OPOS_OR_FAILEDOPEN)},
        // No step of the cascade knows the name.
        {"Other", plat::format("open rc=%d (OPOS_E_NOSERVICE) ext=0 openresult=%d (OPOS_OR_FAILEDOPEN)",
                               OPOS_E_NOSERVICE, OPOS_OR_FAILEDOPEN)},
        {"NoName", plat::format("open rc=%d (OPOS_E_NOEXIST) ext=0 openresult=%d (OPOS_OR_CONFIG)",
                                OPOS_E_NOEXIST, OPOS_OR_CONFIG)},
    };
    for (const auto& c : cases) {
        plat::testing::OposctlRun run =
            plat::testing::runOposctl(kBin, {"POSPrinter", c.device, "claim", "1000", "release", "close"}, 20000);
        EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::NotOpened)) << c.device;
        ASSERT_FALSE(run.lines.empty()) << c.device;
        EXPECT_EQ(run.lines[0], c.openLine) << c.device;
    }
}

// The test build, whose C943 creator makes the common control: its open step runs.
TEST_F(EndToEnd, TheControlsOpenStepThroughTheTestBuild)
{
    std::string out;
    ASSERT_EQ(plat::runProcess(kBin + "/regsvr", {kBin + "/tests/family/PrinterServiceL.so"}, 20000, &out),
              std::optional<DWORD>(0))
        << out;
    // The control object shows no extended code for a device it did not open: the service object's
    // own answer is read through the runtime.
    plat::testing::OposctlRun run = plat::testing::runOposctl(kBin, {"POSPrinter", "NewerVersion", "close"}, 20000);
    EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::NotOpened));
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines[0], plat::format("open rc=%d (OPOS_E_NOSERVICE) ext=0 openresult=%d (OPOS_OR_CONFIG)",
                                         OPOS_E_NOSERVICE, OPOS_OR_CONFIG));
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    {
        plat::com::ComPtr<IDispatch> so;
        ASSERT_EQ(CoCreateInstance(kClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, so.putVoid()), S_OK)
            << plat::com::lastCreateError();
        auto call = [&](const char16_t* name, std::initializer_list<plat::com::CallArg> args) {
            plat::com::Variant r;
            EXPECT_EQ(plat::com::invokeByName(so.get(), name, args, &r), S_OK) << plat::toUtf8(name);
            return r.asLong();
        };
        EXPECT_EQ(call(u"OpenService", {u"POSPrinter", u"NewerVersion", static_cast<IDispatch*>(nullptr)}),
                  OPOS_E_NOSERVICE);
        EXPECT_EQ(call(u"GetOpenResult", {}), OPOS_OR_CONFIG);
        EXPECT_EQ(call(u"GetPropertyNumber", {PIDX_ResultCodeExtended}), OPOS_EX_IMAGE_NOT_FOUND);
        EXPECT_EQ(call(u"GetPropertyNumber", {PIDX_ServiceObjectVersion}), 1011000);
    }
    CoFreeUnusedLibraries();
    CoUninitialize();

    run = plat::testing::runOposctl(kBin, {"POSPrinter", "L1", "get", "ServiceObjectVersion", "close"}, 20000);
    EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success));
    ASSERT_GE(run.lines.size(), 3u) << run.text();
    EXPECT_EQ(run.lines[0], "open rc=0 ext=0 openresult=0") << run.text();
    EXPECT_NE(run.text().find("1011000"), std::string::npos) << run.text();
    EXPECT_EQ(run.lines.back(), "close rc=0 ext=0") << run.text();
}

}   // namespace
