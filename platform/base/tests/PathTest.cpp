/*
 * Checks the path, folder and file helpers, partly with tables of names and partly on real files.
 * The tests on MachineRootTest work below a temporary root taken from POSSUITE_ROOT; that root is
 * cached, so a changed variable counts only after resetMachineRoot. Checks that need another user
 * run in a forked child through runAsUser, whose exit code carries the verdict back. The last
 * tests go through the Win32-named calls and expect them to agree with the helpers.
 */
#include "platform/base/Path.h"
#include "platform/base/Memory.h"
#include "platform/base/Strings.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <set>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using plat::testing::MachineRootTest;

// The mask drops the file type and keeps the permission, set-id and sticky bits, so the result
// compares with a plain octal mode. A failed stat is recorded but does not stop the calling test.
unsigned modeOf(const std::string& p)
{
    struct stat st {};
    EXPECT_EQ(stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

// Uses plain system calls, so that fixtures do not rest on the helpers under test. A failed ASSERT
// here leaves only this function; the calling test goes on.
void writeRaw(const std::string& p, std::string_view bytes)
{
    int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << p;
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
}

// Runs fn in a child process with other user and group ids; returns its exit code (or -1).
int runAsUser(uid_t uid, gid_t gid, std::vector<gid_t> groups, const std::function<int()>& fn)
{
    // The ids are changed in a child because a process that has given up root cannot take it back
    // for the tests that follow.
    pid_t pid = fork();
    if (pid == 0) {
        // The user id goes last: once it is changed, the process may no longer set its groups.
        // Exit code 100 stays apart from the 0 and 1 that the checks return.
        if (setgroups(groups.size(), groups.data()) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(100);
        // _exit skips the exit handlers and stream buffers copied from the parent, which would
        // otherwise run or be written twice.
        _exit(fn());
    }
    if (pid < 0) return -1;
    int status = 0;
    // 5000 polls of 1 ms give the child at least about five seconds; after that it is killed, so a
    // hanging check cannot hang the test run.
    for (int i = 0; i < 5000; ++i) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        poll(nullptr, 0, 1);
    }
    kill(pid, SIGKILL);
    // This wait may block, since SIGKILL cannot be ignored, and it is needed to reap the child.
    waitpid(pid, &status, 0);
    return -1;
}

TEST(PathHelpers, TableOfNames)
{
    struct Row {
        const char* fn;
        const char* in;
        // Empty means that there is no such part, or for "win" that the path is refused because it
        // names a drive, a server or a root and so cannot be taken as relative.
        const char* want;
    };
    // Names split at the last dot, so x.tar.gz gives x.tar and .gz. A leading dot belongs to the
    // name, and a dot in a folder's name does not count. One trailing slash is ignored, as /a/b/
    // has the name b and the parent /a.
    static const Row rows[] = {
        /*  0 */ {"parent", "/a/b/c.ini", "/a/b"},
        /*  1 */ {"parent", "/a/b/", "/a"},
        /*  2 */ {"parent", "/a", "/"},
        /*  3 */ {"parent", "/", ""},
        /*  4 */ {"parent", "c.ini", ""},
        /*  5 */ {"name", "/a/b/c.ini", "c.ini"},
        /*  6 */ {"name", "/a/b/", "b"},
        /*  7 */ {"name", "/", ""},
        /*  8 */ {"ext", "/a/b/c.INI", ".INI"},
        /*  9 */ {"ext", "/a/.hidden", ""},
        /* 10 */ {"ext", "/a.b/c", ""},
        /* 11 */ {"ext", "x.tar.gz", ".gz"},
        /* 12 */ {"stem", "/a/b/c.ini", "c"},
        /* 13 */ {"stem", "x.tar.gz", "x.tar"},
        /* 14 */ {"win", "LANG\\0409.DAT", "LANG/0409.DAT"},
        /* 15 */ {"win", "a\\\\b", "a/b"},
        /* 16 */ {"win", "C:\\Windows\\win.ini", ""},
        /* 17 */ {"win", "\\\\server\\share\\x", ""},
        /* 18 */ {"win", "\\rooted", ""},
        /* 19 */ {"win", "c:rel", ""},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        std::string got;
        std::string fn = r.fn;
        if (fn == "parent")
            got = plat::parentPath(r.in);
        else if (fn == "name")
            got = plat::fileName(r.in);
        else if (fn == "ext")
            got = plat::extension(r.in);
        else if (fn == "stem")
            got = plat::stem(r.in);
        else
            got = plat::fromWindowsPath(r.in);
        EXPECT_EQ(got, r.want) << "row " << i << ": " << r.fn << "(" << r.in << ")";
    }
}

TEST(PathHelpers, JoinKeepsTheSecondPartBelowTheFirst)
{
    EXPECT_EQ(plat::joinPath("/a", "b"), "/a/b");
    EXPECT_EQ(plat::joinPath("/a/", "b"), "/a/b");
    // An absolute second part does not replace the first, as it would in some join functions; its
    // slash merely serves as the separator.
    EXPECT_EQ(plat::joinPath("/a", "/etc/passwd"), "/a/etc/passwd");
    // An empty part adds no separator, otherwise the relative name b would turn into /b.
    EXPECT_EQ(plat::joinPath("", "b"), "b");
    EXPECT_EQ(plat::joinPath("/a", ""), "/a");
}

TEST(PathHelpers, SafeNames)
{
    struct Row {
        const char* name;
        bool safe;
    };
    // Only "." and ".." have a meaning to the file system, so three dots pass as an ordinary name.
    // Separators, spaces, colons, control characters and non-ASCII letters do not pass.
    static const Row rows[] = {
        /*  0 */ {"0409.DAT", true},
        /*  1 */ {"RC-80T_Setting.DAT", true},
        /*  2 */ {"a", true},
        /*  3 */ {"", false},
        /*  4 */ {".", false},
        /*  5 */ {"..", false},
        /*  6 */ {"...", true},
        /*  7 */ {"../x", false},
        /*  8 */ {"a/b", false},
        /*  9 */ {"a\\b", false},
        /* 10 */ {"a b", false},
        /* 11 */ {"a:b", false},
        /* 12 */ {"caf\xC3\xA9", false},
        /* 13 */ {"x\n", false},
        /* 14 */ {"~root", false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(plat::isSafeName(std::string_view(rows[i].name)), rows[i].safe) << "row " << i;
        // The narrow check, the wide check and safeChild must agree on each row, so a caller may
        // use whichever fits its string type.
        EXPECT_EQ(plat::isSafeName(std::u16string_view(plat::toUtf16(rows[i].name))), rows[i].safe)
            << "row " << i;
        EXPECT_EQ(plat::safeChild("/f", rows[i].name).has_value(), rows[i].safe) << "row " << i;
    }
    // Longer than the 255 bytes that Linux allows for one name.
    EXPECT_FALSE(plat::isSafeName(std::string(300, 'a')));
    std::u16string withNul = u"a";
    // Appended by itself because a string built from a literal would end at the null. The view
    // then has length 2 and the check has to look past the first character.
    withNul += u'\0';
    EXPECT_FALSE(plat::isSafeName(std::u16string_view(withNul)));
}

using MachineRoot = MachineRootTest;

TEST_F(MachineRoot, KnownFoldersAreCreatedBelowTheRootWithTheirModes)
{
    struct Row {
        plat::KnownFolder folder;
        const char* rel;
        unsigned mode;
    };
    const Row rows[] = {
        /* 0 */ {plat::KnownFolder::ProgramFiles, "ProgramFiles", 0755},
        /* 1 */ {plat::KnownFolder::CommonAppData, "ProgramData", 0755},
        /* 2 */ {plat::KnownFolder::Temp, "Temp", 0700},
        /* 3 */ {plat::KnownFolder::System, "Windows/System32", 0755},
        /* 4 */ {plat::KnownFolder::Private, "private", 0700},
    };
    // A service group could turn the private folder's mode from 0700 into 0770 and break row 4.
    unsetenv("POSSUITE_SERVICE_GROUP");
    const mode_t oldMask = umask(0);   // modes must not depend on the umask
    EXPECT_EQ(plat::machineRoot(), m_root);
    for (size_t i = 0; i < std::size(rows); ++i) {
        std::string p = plat::knownFolder(rows[i].folder);
        EXPECT_EQ(p, at(rows[i].rel)) << "row " << i;
        EXPECT_TRUE(plat::directoryExists(p)) << "row " << i;
        // With a mask of 0 nothing is taken away by the system, so a folder created too open would
        // show here.
        EXPECT_EQ(modeOf(p), rows[i].mode) << "row " << i;
    }
    // The mask belongs to the whole process and would otherwise carry over to later tests.
    umask(oldMask);
    std::string user = plat::knownFolder(plat::KnownFolder::UserData);
    EXPECT_EQ(user, at("Users/" + plat::userName() + "/AppData"));
    EXPECT_EQ(modeOf(user), 0700u);
    EXPECT_EQ(modeOf(plat::parentPath(user)), 0700u);

    // A loosened private folder is brought back.
    chmod(at("Temp").c_str(), 0777);
    // The folder exists already, so asking for it must also check its mode and not only create it
    // when it is missing.
    plat::knownFolder(plat::KnownFolder::Temp);
    EXPECT_EQ(modeOf(at("Temp")), 0700u);
}

TEST_F(MachineRoot, ResetMachineRootRereadsTheVariable)
{
    std::string first = plat::machineRoot();
    std::string other = at("other");
    setenv("POSSUITE_ROOT", (other + "/").c_str(), 1);
    EXPECT_EQ(plat::machineRoot(), first);   // cached
    plat::resetMachineRoot();
    // The slash at the end of the variable is dropped, so paths joined to the root have one form.
    EXPECT_EQ(plat::machineRoot(), other);
    // Nothing in this test created the folder, so machineRoot must have done it.
    EXPECT_TRUE(plat::directoryExists(other));
}

TEST_F(MachineRoot, PrivateFolderIsGroupSharedOnlyForAnExistingServiceGroup)
{
    struct group* g = getgrnam("nogroup");
    if (!g) GTEST_SKIP() << "no group nogroup";
    const gid_t gid = g->gr_gid;

    setenv("POSSUITE_SERVICE_GROUP", "no-such-group-here", 1);
    // An unknown group is not an error: the folder is still given out, but closed to everyone
    // except its owner.
    std::string p = plat::knownFolder(plat::KnownFolder::Private);
    EXPECT_EQ(modeOf(p), 0700u);

    setenv("POSSUITE_SERVICE_GROUP", "nogroup", 1);
    // The folder is there from the step before with mode 0700, so this call has to change an
    // existing folder.
    p = plat::knownFolder(plat::KnownFolder::Private);
    struct stat st {};
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    // Root may give the folder to any group, another user only to a group of his own. The group
    // found on the folder tells which of the two outcomes applies.
    if (geteuid() == 0 || st.st_gid == gid) {
        EXPECT_EQ(st.st_gid, gid);
        EXPECT_EQ(st.st_mode & 07777, 0770u);
    } else {
        // Not allowed to hand it to that group: it stays private.
        EXPECT_EQ(st.st_mode & 07777, 0700u);
    }
    unsetenv("POSSUITE_SERVICE_GROUP");
}

TEST_F(MachineRoot, DefaultRootForAUserComesFromXdgDataHomeOrHome)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run the check as another user";
    std::string home = at("home");
    ASSERT_TRUE(plat::createDirectories(home + "/xdg", 0700));
    // The child runs as 65534 and creates folders below home, so it must own it. The root itself
    // is opened to 0755 further down, because mkdtemp made it 0700 and the child could not pass
    // through.
    ASSERT_EQ(chown(home.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chown((home + "/xdg").c_str(), 65534, 65534), 0);
    chmod(m_root.c_str(), 0755);

    struct Row {
        const char* xdg;   // nullptr: unset
        std::string want;
    };
    const Row rows[] = {
        /* 0 */ {"xdg", home + "/xdg/possuite/machine"},
        /* 1 */ {nullptr, home + "/.local/share/possuite/machine"},
        /* 2 */ {"relative/ignored", home + "/.local/share/possuite/machine"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // The variables are changed in the child only, so the parent keeps its POSSUITE_ROOT. It
        // must be unset here, as it would take the place of the default being tested.
        int rc = runAsUser(65534, 65534, {}, [&] {
            unsetenv("POSSUITE_ROOT");
            setenv("HOME", home.c_str(), 1);
            // The first letter tells the rows apart: "xdg" is turned into the absolute folder
            // below home, while the relative value is passed as it stands and must be ignored in
            // favour of HOME.
            if (!rows[i].xdg)
                unsetenv("XDG_DATA_HOME");
            else if (rows[i].xdg[0] == 'x')
                setenv("XDG_DATA_HOME", (home + "/xdg").c_str(), 1);
            else
                setenv("XDG_DATA_HOME", rows[i].xdg, 1);
            // A forked child inherits whatever root the parent has cached, so it is reset before
            // the default is asked for.
            plat::resetMachineRoot();
            std::string root = plat::machineRoot();
            return root == rows[i].want && plat::directoryExists(root) ? 0 : 1;
        });
        EXPECT_EQ(rc, 0) << "row " << i;
    }
}

TEST(Administrator, RootOrMemberOfTheAdministratorsGroup)
{
    if (geteuid() != 0) {
        // Without root the other rows cannot be staged; membership is all that is left to check.
        setenv("POSSUITE_ADMIN_GROUP", "no-such-group-here", 1);
        // The name matches no group, so a user without root must be refused whatever groups he is
        // in.
        EXPECT_FALSE(plat::isAdministrator());
        unsetenv("POSSUITE_ADMIN_GROUP");
        return;
    }
    EXPECT_TRUE(plat::isAdministrator());
    struct Row {
        const char* group;   // nullptr: unset (lpadmin)
        std::vector<gid_t> groups;
        gid_t gid;
        bool admin;
    };
    // The rows rely on nogroup having the id 65534. Row 3 has the ids that pass in rows 0 and 1
    // and is refused only because the named group does not exist.
    const Row rows[] = {
        /* 0 */ {"nogroup", {65534}, 1, true},   // supplementary group
        /* 1 */ {"nogroup", {}, 65534, true},    // primary group
        /* 2 */ {"nogroup", {1}, 1, false},
        /* 3 */ {"no-such-group-here", {65534}, 65534, false},
        /* 4 */ {"", {65534}, 65534, false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        int rc = runAsUser(65534, rows[i].gid, rows[i].groups, [&] {
            setenv("POSSUITE_ADMIN_GROUP", rows[i].group, 1);
            return plat::isAdministrator() ? 1 : 0;
        });
        // A child that could not change its ids or was killed returns 100 or -1, which matches
        // neither answer.
        EXPECT_EQ(rc, rows[i].admin ? 1 : 0) << "row " << i;
    }
}

using Resolve = MachineRootTest;

TEST_F(Resolve, ComponentsAreMatchedWithoutRegardToCase)
{
    ASSERT_TRUE(plat::createDirectories(at("Data/Lang")));
    writeRaw(at("Data/Lang/0409.DAT"), "x");
    // Three names that differ only in case need a file system that tells case apart, as the usual
    // Linux ones do.
    writeRaw(at("Data/Lang/both.ini"), "lower");
    writeRaw(at("Data/Lang/BOTH.INI"), "upper");
    writeRaw(at("Data/Lang/Both.Ini"), "mixed");

    struct Row {
        const char* in;
        const char* want;   // nullptr: does not exist
    };
    // In row 6 no name fits exactly, so byte order decides: B is 0x42 and b is 0x62, then O is
    // 0x4F and o is 0x6F, which puts BOTH.INI before Both.Ini and both.ini. Row 9 fails because a
    // file cannot serve as a folder.
    const Row rows[] = {
        /* 0 */ {"Data/Lang/0409.DAT", "Data/Lang/0409.DAT"},
        /* 1 */ {"data/LANG/0409.dat", "Data/Lang/0409.DAT"},
        /* 2 */ {"DATA//lang/0409.Dat", "Data/Lang/0409.DAT"},
        /* 3 */ {"data/lang", "Data/Lang"},
        /* 4 */ {"Data/Lang/both.ini", "Data/Lang/both.ini"},   // the exact name first
        /* 5 */ {"Data/Lang/BOTH.INI", "Data/Lang/BOTH.INI"},
        /* 6 */ {"Data/Lang/bOtH.iNi", "Data/Lang/BOTH.INI"},   // else the byte-wise smallest twin
        /* 7 */ {"data/lang/missing.ini", nullptr},
        /* 8 */ {"nope/lang/0409.DAT", nullptr},
        /* 9 */ {"Data/Lang/0409.DAT/x", nullptr},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        auto got = plat::resolveNoCase(at(rows[i].in));
        if (!rows[i].want)
            EXPECT_FALSE(got.has_value()) << "row " << i << ": " << *got;
        else
            EXPECT_EQ(got.value_or("<none>"), at(rows[i].want)) << "row " << i;
    }
}

TEST_F(Resolve, RelativePathsAndNonAsciiNames)
{
    ASSERT_TRUE(plat::createDirectories(at("Größe")));
    writeRaw(at("Größe/Ä.txt"), "x");
    EXPECT_EQ(plat::resolveNoCase(at("grÖSSE/ä.TXT")), std::nullopt);   // ß has no one-letter upper case
    // Matching must fold whole characters, since Ä and ä are two bytes each in UTF-8. The ß is the
    // same in both spellings and needs no folding.
    EXPECT_EQ(plat::resolveNoCase(at("GRößE/ä.TXT")).value_or(""), at("Größe/Ä.txt"));

    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // The working folder belongs to the whole process, and this one is deleted in TearDown, so the
    // test has to go back before it ends.
    ASSERT_EQ(chdir(m_root.c_str()), 0);
    EXPECT_EQ(plat::resolveNoCase("größe/ä.txt").value_or(""), "Größe/Ä.txt");
    // Dot components are kept in place and not collapsed; only the names between them take their
    // spelling from the disk.
    EXPECT_EQ(plat::resolveNoCase("./größe/../GRÖßE").value_or(""), "./Größe/../Größe");
    ASSERT_EQ(chdir(cwd), 0);
}

TEST_F(Resolve, NewFilesKeepTheirNameInTheExistingFolder)
{
    ASSERT_TRUE(plat::createDirectories(at("Settings")));
    writeRaw(at("Settings/Old.ini"), "");
    EXPECT_EQ(plat::resolveForOpen(at("settings/old.INI")), at("Settings/Old.ini"));
    // The folder takes its spelling from the disk while the new file keeps the caller's. When the
    // folder is missing too, the path comes back unchanged.
    EXPECT_EQ(plat::resolveForOpen(at("SETTINGS/New.Ini")), at("Settings/New.Ini"));
    EXPECT_EQ(plat::resolveForOpen(at("missing/New.Ini")), at("missing/New.Ini"));
}

using Files = MachineRootTest;

TEST_F(Files, TempFilesAreNewPrivateAndUnpredictable)
{
    const mode_t oldMask = umask(0);
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        auto p = plat::createTempFile("job-", ".prn");
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(plat::parentPath(*p), at("Temp"));
        EXPECT_EQ(plat::fileName(*p).rfind("job-", 0), 0u);
        EXPECT_EQ(plat::extension(*p), ".prn");
        EXPECT_EQ(modeOf(*p), 0600u);
        // The fallback "?" keeps a failed read apart from a file that is really empty.
        EXPECT_EQ(plat::readFile(*p).value_or("?"), "");
        // insert reports false for a name already in the set, so any repeat among the twenty files
        // fails here.
        EXPECT_TRUE(seen.insert(*p).second) << *p;
    }
    umask(oldMask);
    // Random part long enough that a name is not guessable.
    EXPECT_GE(plat::fileName(*seen.begin()).size(), std::string("job-.prn").size() + 12);

    auto folder = plat::createTempFolder("unpack-");
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(modeOf(*folder), 0700u);
    auto inside = plat::createTempFile("x", "", *folder);
    ASSERT_TRUE(inside.has_value());
    EXPECT_EQ(plat::parentPath(*inside), *folder);

    // A separator in the prefix or suffix could lead out of the chosen folder, so it is refused
    // and not cleaned up.
    EXPECT_FALSE(plat::createTempFile("../escape").has_value());
    EXPECT_FALSE(plat::createTempFile("a", "/b").has_value());
    EXPECT_FALSE(plat::createTempFolder("a/b").has_value());
}

TEST_F(Files, WholeFileReadsGiveEveryByteAtAnySize)
{
    // Sizes around the large-page rounding of the read buffer: empty, small, just under, at and
    // just over 2 MiB and a few pages more.
    const std::size_t mib2 = std::size_t{2} << 20;
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65536}, mib2 - 65, mib2 - 64,
                             mib2 - 1, mib2, mib2 + 1, 3 * mib2 + 12345}) {
        std::string bytes(size, '\0');
        // The first term repeats every 256 bytes; the second shifts it by one in each 4 KiB block,
        // so a block read twice or in a neighbour's place gives wrong bytes.
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 131 + i / 4096);
        const std::string p = at("whole.bin");
        ASSERT_TRUE(plat::writeFileAtomic(p, bytes)) << size;
        EXPECT_EQ(plat::readFile(p).value_or("?"), bytes) << size;
        auto asBytes = plat::readFileBytes(p);
        ASSERT_TRUE(asBytes.has_value()) << size;
        EXPECT_EQ(std::string(asBytes->begin(), asBytes->end()), bytes) << size;
    }
    EXPECT_FALSE(plat::readFileBytes(at("missing.bin")).has_value());
    EXPECT_FALSE(plat::readFileBytes(m_root).has_value());   // a folder is no file
}

TEST(LargeBuffers, CapacityFillsWholeLargePagesAndNeverShrinks)
{
    const std::size_t mib2 = std::size_t{2} << 20;
    // Below one large page the size itself; above, the rounded size less the allocation's slack.
    for (std::size_t n :
         {std::size_t{0}, std::size_t{100}, mib2 - 1, mib2, mib2 + 1, 5 * mib2 - 64, 5 * mib2 - 63}) {
        // Worked through: 5 * mib2 - 64 already fills its pages less the 64 bytes of slack and
        // stays as it is. One byte more goes up to 6 * mib2 - 64, which adds mib2 - 1, the most
        // that the last check allows.
        const std::size_t c = plat::largePageCapacity(n);
        EXPECT_GE(c, n) << n;
        if (n < mib2)
            EXPECT_EQ(c, n) << n;
        else
            EXPECT_EQ((c + 64) % mib2, 0u) << n;
        EXPECT_LT(c - n, mib2) << n;
    }
    std::vector<unsigned char> buffer;
    plat::resizeLarge(buffer, 3 * mib2);
    EXPECT_EQ(buffer.size(), 3 * mib2);
    // The added elements must read as zero, just as after an ordinary resize.
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](unsigned char b) { return b == 0; }));
    plat::adviseLargePages(nullptr, 4 * mib2);   // nothing to advise: no effect, no fault
}

TEST_F(Files, AtomicWriteReplacesContentKeepsModeAndLeavesNoTemporary)
{
    std::string p = at("SETTING.INI");
    ASSERT_TRUE(plat::writeFileAtomic(p, "one", 0640));
    EXPECT_EQ(modeOf(p), 0640u);
    chmod(p.c_str(), 0604);
    ASSERT_TRUE(plat::writeFileAtomic(p, "two"));
    EXPECT_EQ(plat::readFile(p).value_or(""), "two");
    // The mode set by chmod survives although the content was replaced and this call named no
    // mode: for an existing file its own mode wins.
    EXPECT_EQ(modeOf(p), 0604u);
    ASSERT_TRUE(plat::writeFileAtomic(at("new.ini"), "x", 0666));
    // Only the write bit for others is removed: 0666 & ~0002 = 0664.
    EXPECT_EQ(modeOf(at("new.ini")), 0664u);   // never world-writable
    // Listing the whole root would reveal a temporary file left beside its target.
    EXPECT_EQ(plat::listDirectory(m_root), (std::vector<std::string>{"SETTING.INI", "new.ini"}));
}

TEST_F(Files, FailedAtomicWriteLeavesTheOldFile)
{
    // 1: the data cannot be written (a file-size limit, which binds root too).
    std::string p = at("keep.ini");
    ASSERT_TRUE(plat::writeFileAtomic(p, "old"));
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be put back even
    // without root.
    small.rlim_cur = 8;
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error that the code can handle.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool ok = plat::writeFileAtomic(p, "much longer than eight bytes");
    // Taken at once, before the clean-up calls below have a chance to change it.
    DWORD err = GetLastError();
    // Lifted before the first check, because the limit holds for every file of the process,
    // including one that receives the test's output.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_NE(err, ERROR_SUCCESS);
    EXPECT_EQ(plat::readFile(p).value_or(""), "old");

    // 2: the rename fails (a folder with content in the way).
    std::string blocked = at("blocked.ini");
    ASSERT_TRUE(plat::createDirectories(blocked + "/inner"));
    EXPECT_FALSE(plat::writeFileAtomic(blocked, "new"));
    EXPECT_TRUE(plat::directoryExists(blocked + "/inner"));

    // 3: the folder does not exist.
    EXPECT_FALSE(plat::writeFileAtomic(at("no/such/folder.ini"), "x"));

    EXPECT_EQ(plat::listDirectory(m_root), (std::vector<std::string>{"blocked.ini", "keep.ini"}));
}

TEST_F(Files, RemoveTreeDoesNotFollowLinks)
{
    std::string outside = at("outside");
    ASSERT_TRUE(plat::createDirectories(outside));
    writeRaw(outside + "/precious", "x");
    ASSERT_TRUE(plat::createDirectories(at("tree/sub")));
    writeRaw(at("tree/sub/file"), "x");
    // The links point outside the tree, one to a folder and one to a file. Each must be removed as
    // a link, without entering or deleting its target.
    ASSERT_EQ(symlink(outside.c_str(), at("tree/link").c_str()), 0);
    ASSERT_EQ(symlink((outside + "/precious").c_str(), at("tree/sub/filelink").c_str()), 0);
    EXPECT_TRUE(plat::removeTree(at("tree")));
    EXPECT_FALSE(plat::directoryExists(at("tree")));
    EXPECT_TRUE(plat::fileExists(outside + "/precious"));
    // A missing tree counts as success, so clean-up code may call this without looking first.
    EXPECT_TRUE(plat::removeTree(at("tree")));   // already gone
}

TEST_F(Files, ReadFileRefusesWhatIsNotARegularFile)
{
    std::string fifo = at("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // An ordinary open of a FIFO for reading waits until someone opens it for writing, and nobody
    // does here.
    EXPECT_FALSE(plat::readFile(fifo).has_value());   // and does not hang
    EXPECT_FALSE(plat::readFile(m_root).has_value());
    EXPECT_FALSE(plat::readFile(at("missing")).has_value());
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(Modules, ProgramAndModuleFolders)
{
    const std::string tests = std::string(POS_BIN_DIR) + "/tests";
    char real[4096];
    // The expected folder is resolved first, because the build folder may be reached through a
    // symbolic link.
    ASSERT_NE(realpath(tests.c_str(), real), nullptr);
    EXPECT_EQ(plat::programFolder(), real);
    // Static, because the address must lie within the program's image; a local variable is on the
    // stack and belongs to no module.
    static int inThisProgram = 0;
    EXPECT_EQ(plat::moduleFolder(&inThisProgram), real);
    EXPECT_EQ(plat::fileName(plat::modulePath(nullptr)), "base_PathTest");
    // An address in the C library names that library, not the program.
    std::string libc = plat::modulePath(reinterpret_cast<const void*>(&getpid));
    EXPECT_NE(plat::parentPath(libc), real);
    EXPECT_NE(plat::fileName(libc).find("libc"), std::string::npos) << libc;
}

TEST(Win32Face, ModuleFileNameAndItsTruncation)
{
    char16_t buffer[4096];
    DWORD n = GetModuleFileNameW(nullptr, buffer, 4096);
    std::u16string full(buffer, n);
    EXPECT_EQ(plat::toUtf8(full), plat::modulePath(nullptr));
    EXPECT_EQ(buffer[n], 0);

    // Filled beforehand, so that the null in the last place is known to come from the call.
    char16_t small[5] = {u'x', u'x', u'x', u'x', u'x'};
    SetLastError(0);
    // On truncation the result is the buffer size, 5, although only four characters and the null
    // were stored. A caller detects it by comparing the result with the size.
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 5), 5u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::u16string(small, 4), full.substr(0, 4));
    EXPECT_EQ(small[4], 0);
}

TEST_F(Files, Win32FileCallsFindNamesWithoutRegardToCase)
{
    char16_t buffer[1024];
    DWORD n = GetTempPathW(1024, buffer);
    std::u16string temp(buffer, n);
    EXPECT_EQ(plat::toUtf8(temp), at("Temp") + "/");
    // n leaves out the closing null, so the size asked for is one more.
    EXPECT_EQ(GetTempPathW(3, buffer), n + 1);   // too small: the size needed

    std::u16string root = plat::toUtf16(m_root);
    EXPECT_TRUE(CreateDirectoryW((root + u"/Folder").c_str(), nullptr));
    // Linux itself would create this as a second folder; the call must first look for a name that
    // differs only in case.
    EXPECT_FALSE(CreateDirectoryW((root + u"/FOLDER").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(CreateDirectoryW((root + u"/a/b").c_str(), nullptr));
    // The missing parent is reported as a path error, which keeps it apart from a missing last
    // component.
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    writeRaw(at("Folder/File.txt"), "x");
    EXPECT_EQ(GetFileAttributesW((root + u"/folder").c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW((root + u"/folder/FILE.TXT").c_str()), FILE_ATTRIBUTE_NORMAL);
    chmod(at("Folder/File.txt").c_str(), 0444);
    EXPECT_EQ(GetFileAttributesW((root + u"/folder/file.txt").c_str()), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(DeleteFileW((root + u"/folder").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // The file still has mode 0444. Removing it needs write permission on the folder and not on
    // the file, whereas Windows refuses to delete a read-only file.
    EXPECT_TRUE(DeleteFileW((root + u"/FOLDER/file.TXT").c_str()));
    EXPECT_EQ(GetFileAttributesW((root + u"/folder/file.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(DeleteFileW((root + u"/folder/file.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

}   // namespace
