// What the label family's tests share: the logical device V362's key in a fresh test registry.
#pragma once

#include "platform/registry/Registry.h"
#include "posprinter2/models/mobile/common/tests/MobileFixture.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace v362test {

inline const char16_t kKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\V362";
inline const std::u16string kDevice = u"POSPrinter\\V362";

class V362RegistryTest : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        setText(u"Port", u"SIM");
    }
    void TearDown() override
    {
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    void setDword(const char16_t* name, DWORD v)
    {
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKey, name, v), ERROR_SUCCESS);
    }
    void setText(const char16_t* name, const char16_t* v)
    {
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, name, v), ERROR_SUCCESS);
    }
};

}   // namespace v362test
