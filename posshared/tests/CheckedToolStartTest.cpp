// The checked start of an outside tool: only a regular executable that neither group nor others
// may write is started.
#include "posshared/CheckedToolStart.h"

#include "platform/base/Path.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using posshared::ToolStart;

class CheckedToolStart : public plat::testing::MachineRootTest {};

TEST_F(CheckedToolStart, OnlyAnExecutableNobodyElseMayWriteIsStarted)
{
    const auto tool = plat::readFile("/usr/bin/true");
    ASSERT_TRUE(tool);
    struct Row {
        const char* name;
        unsigned mode;   // 0: no file
        ToolStart expected;
    } rows[] = {
        /* 0 */ {"started", 0755, ToolStart::Started},
        /* 1 */ {"missing", 0, ToolStart::Missing},
        /* 2 */ {"not-executable", 0644, ToolStart::NotExecutable},
        /* 3 */ {"group-writable", 0775, ToolStart::WritableByOthers},
        /* 4 */ {"others-writable", 0757, ToolStart::WritableByOthers},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const std::string path = at(rows[i].name);
        if (rows[i].mode) {
            ASSERT_TRUE(plat::writeFileAtomic(path, *tool, 0700));
            ASSERT_EQ(::chmod(path.c_str(), rows[i].mode), 0);
        }
        EXPECT_EQ(posshared::StartCheckedTool(path, {"a", "b"}), rows[i].expected) << "row " << i;
    }
    // A folder is no tool.
    EXPECT_EQ(posshared::StartCheckedTool(m_root, {}), ToolStart::NotExecutable);
}

}   // namespace
