// MicrServiceL.so as an installation uses it: registered and unregistered by regsvr (a process),
// and the object made from its ProgID through the platform's COM in this process.
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/com/ComPtr.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/Registration.h"
#include "platform/com/Runtime.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "platform/testing/ComTesting.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/testing/RegistryRootTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace plat::opos;

namespace {

// The build supplies this directory; it must hold both regsvr and the service module. It is
// defined before kModule, which is built from it, since globals of one file are initialised in
// order.
const std::string kBin = POS_BIN_DIR;
const std::string kModule = kBin + "/MicrServiceL.so";
// The last two parts are the device class and name that OpenService is given below, so they have
// to match.
const char16_t kDeviceKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\MICR\\QV-4111II";

class MicrProcess : public plat::testing::RegistryRootTest {
protected:
    // Comparing the result with an optional holding 0 also fails when no exit code came back; out
    // then serves as the failure message.
    static std::optional<DWORD> regsvr(const std::vector<std::string>& args, std::string& out)
    {
        return plat::runProcess(kBin + "/regsvr", args, 20000, &out);
    }
};

TEST_F(MicrProcess, RegisteredMadeByItsProgIdAndUnregistered)
{
    std::string out;
    ASSERT_EQ(regsvr({kModule}, out), std::optional<DWORD>(0)) << out;
    // The empty value name is the key's default value, which holds the ProgID.
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kDeviceKey, u"", u"SoTALVO.MICR.1"), ERROR_SUCCESS);
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kDeviceKey, u"Port", u"COM1"), ERROR_SUCCESS);
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    {
        // Declared in an inner block so that its reference is released before CoUninitialize.
        plat::com::ComPtr<IDispatch> so;
        // A fatal failure inside the helper would only leave the helper; the macro ends the test
        // before a null object is called.
        ASSERT_NO_FATAL_FAILURE(plat::testing::createByProgId(u"SoTALVO.MICR.1", so));
        auto call = [&](const char16_t* name, std::initializer_list<plat::com::CallArg> args) {
            return plat::testing::dispatchNumber(so.get(), name, args);
        };
        EXPECT_EQ(call(u"Claim", {1000}), OPOS_E_CLOSED);
        EXPECT_EQ(call(u"GetPropertyNumber", {PIDX_ResultCode}), OPOS_E_CLOSED);
        EXPECT_EQ(call(u"GetPropertyNumber", {501}), 0);
        // Without "DllName" the open fails with 306.
        EXPECT_EQ(call(u"OpenService", {u"MICR", u"QV-4111II", static_cast<IDispatch*>(nullptr)}), OPOS_E_ILLEGAL);
        // OpenService answers only the general code; the precise reason has to be fetched here.
        EXPECT_EQ(call(u"GetOpenResult", {}), 306);
        // With it, the designation's model class opens the device.
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kDeviceKey, u"DllName", u"MicrServiceL.dll"), ERROR_SUCCESS);
        // The same object opens after its failed attempt, so the registry is read again at each
        // open. The cast gives the null control object its IDispatch type.
        EXPECT_EQ(call(u"OpenService", {u"MICR", u"QV-4111II", static_cast<IDispatch*>(nullptr)}), 0);
        EXPECT_EQ(call(u"GetOpenResult", {}), 0);
        EXPECT_EQ(call(u"COFreezeEvents", {1}), 0);
        EXPECT_EQ(call(u"Close", {}), 0);
    }
    CoUninitialize();
    // Unregistered only once the object is gone and COM is shut down in this process.
    ASSERT_EQ(regsvr({"/u", kModule}, out), std::optional<DWORD>(0)) << out;
    CLSID clsid{};
    EXPECT_NE(CLSIDFromProgID(u"SoTALVO.MICR.1", &clsid), S_OK);
}

}   // namespace
