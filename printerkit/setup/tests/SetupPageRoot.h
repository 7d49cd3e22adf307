// The machine root of a setup-page test of the services: a fresh registry with the device key
// Key (HKEY_LOCAL_MACHINE), message boxes answered by their default button, and no modal handler
// left behind; the key's values written, dropped and read back.
#pragma once

#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <optional>

namespace printerkit::testing {

template <const char16_t* Key> class SetupPageRoot : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        plat::ui::answerMessageBoxesByDefault();
        plat::ui::clearMessageBoxes();
    }
    void TearDown() override
    {
        plat::ui::setModalHandler(nullptr);
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    static void text(const char16_t* name, const char16_t* value)
    {
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, Key, name, value), ERROR_SUCCESS);
    }
    static void number(const char16_t* name, DWORD value)
    {
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, Key, name, value), ERROR_SUCCESS);
    }
    static void dropValue(const char16_t* name)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, Key, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
        RegDeleteValueW(key, name);
        RegCloseKey(key);
    }
    static std::optional<DWORD> stored(const char16_t* name)
    {
        return plat::regGetDword(HKEY_LOCAL_MACHINE, Key, name);
    }
};

}   // namespace printerkit::testing
