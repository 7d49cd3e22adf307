// What the model store tests share: a fresh registry with the device key "POSPrinter\\M1" on a
// port, the store of a model opened on it as the control's open does, and its values read raw.
#pragma once

#include "platform/registry/Registry.h"
#include "printerkit/devcore/tests/ServiceDoubles.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace posprinterlegacy::tests {

template <class Store> class ModelStoreTest : public plat::testing::MachineRootTest {
protected:
    static constexpr char16_t kStoreKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\M1";
    static constexpr char16_t kStoreName[] = u"POSPrinter\\M1";

    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kStoreKey, u"Port", u"COM1"), ERROR_SUCCESS);
    }
    void TearDown() override
    {
        store.reset();
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    // The store made on `common`, its open's reading of the device key.
    ::testing::AssertionResult Open(std::unique_ptr<Store> made)
    {
        store = std::move(made);
        if (store->ReadRegistrySettings(kStoreName) != 0) return ::testing::AssertionFailure() << "open";
        return ::testing::AssertionSuccess();
    }
    LONG number(LONG id, LONG station = -1) { return store->GetPropertyNumber(id, station, 1); }
    std::u16string text(LONG id, LONG station = -1) { return store->GetPropertyString(id, station, 1); }

    printerkit::testing::SoPropertyDouble common;
    std::unique_ptr<Store> store;
};

}   // namespace posprinterlegacy::tests
