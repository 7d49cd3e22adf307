// The machine root of a setup-page test of the services: a fresh registry with the device key
// Key (HKEY_LOCAL_MACHINE), message boxes answered by their default button, and no modal handler
// left behind; the key's values written, dropped and read back; its pages driven in a sheet of
// their own (PageSheet). And the LogoTool stand-in the
// Bitmap page starts, copied into a folder of the test's own, with the record of its starts.
#pragma once

#include "platform/base/Path.h"
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/ui/MessageBox.h"
#include "printerkit/setup/tests/PageSheet.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace printerkit::testing {

template <const char16_t* Key> class SetupPageRoot : public plat::testing::MachineRootTest, public PageSheet {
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

// The build's LogoTool stand-in copied into folder, runnable.
inline void copyLogoTool(const std::string& folder)
{
    const std::string program = plat::readFile(std::string(POS_BIN_DIR) + "/LogoTool").value_or("");
    ASSERT_FALSE(program.empty());
    ASSERT_TRUE(plat::writeFileAtomic(folder + "/LogoTool", program, 0755));
}

// The file the LogoTool stand-in records each of its starts in.
inline std::string logoToolStarts()
{
    return plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData), "LogoTool/starts.log");
}

}   // namespace printerkit::testing
