#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/shell/Shell.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <unistd.h>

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

TEST_F(Shell, DeleteRemovesTreesWithoutFollowingLinks)
{
    const std::string kept = at("kept/file");
    ASSERT_TRUE(plat::createDirectories(at("kept"), 0755));
    ASSERT_TRUE(plat::writeFileAtomic(kept, "x"));
    ASSERT_TRUE(plat::createDirectories(at("a/sub"), 0755));
    ASSERT_TRUE(plat::writeFileAtomic(at("a/sub/f"), "x"));
    ASSERT_EQ(::symlink(at("kept").c_str(), at("a/link").c_str()), 0);
    ASSERT_TRUE(plat::writeFileAtomic(at("b"), "x"));
    // Two paths and a missing one between them: every one is attempted, the first failure answers.
    const std::u16string list = plat::toUtf16(at("a")) + u'\0' + plat::toUtf16(at("missing")) + u'\0' +
        plat::toUtf16(at("b")) + u'\0' + u'\0';
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_DELETE;
    op.pFrom = list.c_str();
    op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;
    EXPECT_EQ(SHFileOperationW(&op), static_cast<int>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(plat::fileExists(at("a")));
    EXPECT_FALSE(plat::fileExists(at("b")));
    EXPECT_TRUE(plat::fileExists(kept)) << "the link is removed, not followed";

    const std::u16string relative(u"a\0\0", 3);
    op.pFrom = relative.c_str();
    EXPECT_EQ(SHFileOperationW(&op), static_cast<int>(ERROR_INVALID_NAME));
    op.wFunc = FO_COPY;
    EXPECT_EQ(SHFileOperationW(&op), static_cast<int>(ERROR_INVALID_PARAMETER));
}

}   // namespace
