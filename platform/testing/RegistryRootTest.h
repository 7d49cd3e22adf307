// A fresh machine root for every test of a fixture with the registry read afresh from it: the
// registry's cached state goes before each test and again after it, before the root goes. Tests
// that use it link platform_registry.
#pragma once

#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"

namespace plat::testing {

class RegistryRootTest : public MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
    }
    void TearDown() override
    {
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
};

}   // namespace plat::testing
