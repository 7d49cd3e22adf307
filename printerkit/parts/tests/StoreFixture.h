// A property store over a fresh machine root with the logical device "POSPrinter\Receipt1". Its
// receipt is a compact 80 mm, 203 dpi receipt table; slip and journal are absent.
#pragma once

#include "platform/registry/Registry.h"
#include "printerkit/devcore/tests/ServiceDoubles.h"
#include "printerkit/parts/CPtrCommonProperty.h"
#include "printerkit/station/tests/CompactReceipt.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <memory>

namespace printerkit::testing {

inline const char16_t kDeviceKeyPath[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Receipt1";
inline const char16_t kDevice[] = u"POSPrinter\\Receipt1";

// The common store with the receipt station of a compact printer in place.
class ReceiptStore : public CPtrCommonProperty {
public:
    explicit ReceiptStore(CSoProperty* base) : CPtrCommonProperty(base) {}
    LONG InitProperties(const std::u16string& deviceName) override
    {
        if (StationMissing(0)) SetStation(0, std::make_unique<printerkit::testing::CompactReceipt>(0));
        return CPtrCommonProperty::InitProperties(deviceName);
    }
};

class StoreTest : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kDeviceKeyPath, u"Port", u"SIM"), ERROR_SUCCESS);
    }
    void TearDown() override
    {
        m_store.reset();
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    void regNumber(const char16_t* name, DWORD value)
    {
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kDeviceKeyPath, name, value), ERROR_SUCCESS);
    }
    void regText(const char16_t* name, const char16_t* value)
    {
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kDeviceKeyPath, name, value), ERROR_SUCCESS);
    }
    // A store read from the registry as the control does it.
    template <class Store = ReceiptStore> CPtrCommonProperty& open(LONG unicode = 0)
    {
        m_store.reset();
        m_base = std::make_unique<SoPropertyDouble>();
        m_store = std::make_unique<Store>(m_base.get());
        m_store->SetUnicodeFunction(unicode);
        m_store->ReadRegistrySettings(kDevice);
        return *m_store;
    }
    LONG rc() { return m_base->GetPropertyNumber(6); }
    LONG rce() { return m_base->GetPropertyNumber(7); }

    std::unique_ptr<CSoProperty> m_base = std::make_unique<SoPropertyDouble>();
    std::unique_ptr<CPtrCommonProperty> m_store;
};

}   // namespace printerkit::testing
