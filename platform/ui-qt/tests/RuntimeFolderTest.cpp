// Qt's runtime folder: made private under the machine root when the session names none, and
// uidemo starting without Qt's complaint about it.
#include "platform/ui-qt/RuntimeFolder.h"

#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

// Checks the runtime folder from two sides: ensureRuntimeFolder() called in this process against
// several starting states, and uidemo run as a child process. The fixture starts each test with
// XDG_RUNTIME_DIR unset and puts the earlier value back afterwards. Tests compare the returned
// path, the variable and the mode on disk separately, since one can be right while another is not.
class RuntimeFolderTest : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        // Copied into a string because later setenv and unsetenv calls may invalidate getenv's
        // pointer. The optional keeps "was unset" apart from "was set but empty", which TearDown
        // restores differently.
        if (const char* v = std::getenv("XDG_RUNTIME_DIR")) m_saved = v;
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    void TearDown() override
    {
        if (m_saved)
            ::setenv("XDG_RUNTIME_DIR", m_saved->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        MachineRootTest::TearDown();
    }
    std::string expected() const
    {
        return plat::joinPath(plat::knownFolder(plat::KnownFolder::Temp),
                              "runtime-" + std::to_string(::geteuid()));
    }
    // Unset and empty both read as "".
    static std::string current()
    {
        const char* v = std::getenv("XDG_RUNTIME_DIR");
        return v ? v : "";
    }
    std::optional<std::string> m_saved;
};

// lstat reports on a link itself, not its target. A missing path gives 0, so comparing with 0700
// also proves existence. The mask keeps the sticky and set-id bits: 01700 would not pass as 0700.
unsigned modeOf(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0u;
}

TEST_F(RuntimeFolderTest, AMissingOrWideFolderBecomesPrivateAndALinkIsRefused)
{
    struct Row {
        const char* what;                                  // where the expectation comes from
        std::function<void(const std::string&)> prepare;   // what is there before
        bool made;                                         // XDG_RUNTIME_DIR names the folder
    };
    const Row rows[] = {
        /* 0 */ {"nothing there: made with mode 0700", [](const std::string&) {}, true},
        /* 1 */
        {"an earlier folder of mode 0755: narrowed to 0700",
         [](const std::string& f) {
             // The umask narrows mkdir's mode: with 077 the folder would already start at 0700.
             // The chmod makes it 0755 regardless.
             ASSERT_EQ(::mkdir(f.c_str(), 0755), 0);
             ::chmod(f.c_str(), 0755);
         },
         true},
        /* 2 */
        {"a link in its place: not followed, nothing set",
         [this](const std::string& f) { ASSERT_EQ(::symlink(at("elsewhere").c_str(), f.c_str()), 0); },
         false},
        /* 3 */
        {"a file in its place: nothing set",
         [](const std::string& f) { ASSERT_TRUE(plat::writeFileAtomic(f, "x", 0600)); }, false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i << ": " << rows[i].what);
        ::unsetenv("XDG_RUNTIME_DIR");
        const std::string folder = expected();
        // Clears what the previous row left, such as row 2's link before row 3 writes its file.
        plat::removeTree(folder);
        ::unlink(folder.c_str());
        ::mkdir(at("elsewhere").c_str(), 0755);
        rows[i].prepare(folder);
        const std::string got = plat::uiqt::detail::ensureRuntimeFolder();
        if (rows[i].made) {
            EXPECT_EQ(got, folder);
            EXPECT_EQ(current(), folder);
            EXPECT_EQ(modeOf(folder), 0700u);
        } else {
            EXPECT_EQ(got, "");
            EXPECT_EQ(current(), "");
            // A chmod through row 2's link would have turned the target's 0755 into 0700.
            EXPECT_EQ(modeOf(at("elsewhere")), 0755u);
        }
    }
}

TEST_F(RuntimeFolderTest, AFolderTheSessionNamesIsKept)
{
    ::setenv("XDG_RUNTIME_DIR", "/run/user/4711", 1);
    EXPECT_EQ(plat::uiqt::detail::ensureRuntimeFolder(), "/run/user/4711");
    EXPECT_EQ(current(), "/run/user/4711");
    EXPECT_FALSE(plat::fileExists(expected()));
}

TEST_F(RuntimeFolderTest, UidemoOffscreenWithoutARuntimeFolderStartsWithoutComplaint)
{
    plat::ProcessOptions opts;
    // The child shares this test's machine root, so its folder is the one expected() names. Its
    // XDG_RUNTIME_DIR is empty rather than unset, and must count as naming no folder.
    opts.extraEnvironment = {"QT_QPA_PLATFORM=offscreen",
                             "POSSUITE_UI=",
                             "POSSUITE_SCREENSHOT_DIR=" + at("shots"),
                             "POSSUITE_QUIT_AFTER_SHOT=1",
                             "POSSUITE_ROOT=" + m_root,
                             "XDG_RUNTIME_DIR="};
    std::string out;
    auto code = plat::runProcess(std::string(POS_BIN_DIR) + "/uidemo", {}, 60000, &out, opts);
    ASSERT_TRUE(code) << "uidemo did not end";
    EXPECT_EQ(*code, 0u) << out;
    EXPECT_EQ(out.find("XDG_RUNTIME_DIR"), std::string::npos) << out;
    // Only the child can have made this folder; nothing in this test creates it.
    EXPECT_EQ(modeOf(expected()), 0700u);
}

}   // namespace
