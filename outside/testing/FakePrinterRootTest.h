// A fresh machine root and registry for every test (RegistryRootTest) whose fake printers are
// forgotten before and after each test. Tests that use it link platform_registry and the fake
// printer (IoCoreCommon_fake, which the cores' doubles bring).
#pragma once

#include "outside/IoCoreCommon/FakePrinter.h"
#include "platform/testing/RegistryRootTest.h"

namespace outtest {

class FakePrinterRootTest : public plat::testing::RegistryRootTest {
protected:
    void SetUp() override
    {
        RegistryRootTest::SetUp();
        iocore::fake::FakePrinter::resetAll();
    }
    void TearDown() override
    {
        iocore::fake::FakePrinter::resetAll();
        RegistryRootTest::TearDown();
    }
};

}   // namespace outtest
