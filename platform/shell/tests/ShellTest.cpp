#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/shell/Shell.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

namespace {

class Shell : public plat::testing::MachineRootTest {};

TEST_F(Shell, SpecialFoldersLieInTheMachineRoot)
{
    struct Row {
        int csidl;
        const char* folder;
    } rows[] = {{CSIDL_PROGRAM_FILES, "ProgramFiles"},
                {CSIDL_PROGRAM_FILESX86, "ProgramFilesX86"},
                {CSIDL_COMMON_APPDATA, "ProgramData"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.folder);
        char16_t path[260] = {};
        ASSERT_EQ(SHGetFolderPathW(nullptr, row.csidl, nullptr, SHGFP_TYPE_CURRENT, path), 0);
        EXPECT_EQ(plat::toUtf8(path), at(row.folder));
        EXPECT_TRUE(plat::directoryExists(plat::toUtf8(path)));
    }
    char16_t path[260] = {u'x'};
    EXPECT_EQ(SHGetFolderPathW(nullptr, 0x7f, nullptr, 0, path), static_cast<LONG>(0x80070057u));
    EXPECT_EQ(path[0], 0);
}

}   // namespace
