// The stand-in as callers use it: loaded by absolute path, archives made here with minizip.
#include "outside/UnZip/UnZip.h"

#include "outside/testing/OutsideTesting.h"
#include "platform/base/Module.h"
#include "platform/base/Path.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using namespace outtest;

// Encrypted differs from File only in being written with a password; its mode bits are still those
// of a regular file.
enum class Kind { File, Symlink, Device, Encrypted };

// Tests fill this by position, as in {"ok", "x"}, so the field order matters and the last two
// fields may be left off.
struct Entry {
    std::string name;
    std::string data;
    Kind kind = Kind::File;
    unsigned permissions = 0644;   // of a File entry
};

bool makeZip(const std::string& path, const std::vector<Entry>& entries)
{
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zf) return false;
    for (const auto& e : entries) {
        zip_fileinfo zi{};
        unsigned mode = e.kind == Kind::Symlink ? (S_IFLNK | 0777)
            : e.kind == Kind::Device            ? (S_IFCHR | 0644)
                                                : (S_IFREG | e.permissions);
        // ZIP keeps Unix mode bits in the upper 16 bits of the external attributes: a plain 0644
        // file is 0x81A4, stored as 0x81A40000.
        zi.external_fa = static_cast<uLong>(mode) << 16;
        const char* password = e.kind == Kind::Encrypted ? "secret" : nullptr;
        // A null password leaves the entry unencrypted. The 3 << 8 marks the archive as made on
        // Unix, which is what gives the mode bits above their meaning; -MAX_WBITS asks for raw
        // deflate data without a zlib header.
        if (zipOpenNewFileInZip4_64(zf, e.name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9,
                                    0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, password, 0, 3 << 8, 0,
                                    0) != ZIP_OK)
            return false;
        // For a Symlink entry the data is the link's target, the way ZIP stores links.
        if (zipWriteInFileInZip(zf, e.data.data(), static_cast<unsigned>(e.data.size())) != ZIP_OK)
            return false;
        zipCloseFileInZip(zf);
    }
    // Closing writes the central directory, without which the file cannot be opened as an archive.
    return zipClose(zf, nullptr) == ZIP_OK;
}

// Global because the print callback carries no context argument. It gathers the output of all
// unzip calls in one test, so a failure message may also show earlier calls.
std::string g_printed;
int print(const char* text, unsigned long n)
{
    g_printed.append(text, n);
    return static_cast<int>(n);
}
int replaceYes(const char*) { return 1; }

class UnZipTest : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body but TearDown still runs, hence its null check on
    // the module.
    void SetUp() override
    {
        m_module = plat::loadModule(plat::joinPath(POS_BIN_DIR, "UnZip.so"));
        ASSERT_NE(m_module, nullptr) << plat::lastModuleError();
        m_version = plat::symbol<UzpVersion_t>(m_module, "UzpVersion");
        m_unzip = plat::symbol<Wiz_SingleEntryUnzip_t>(m_module, "Wiz_SingleEntryUnzip");
        ASSERT_TRUE(m_version && m_unzip);
        // The extraction folder has to exist before the call; the outside folder is left to the
        // tests that need it.
        ASSERT_TRUE(plat::createDirectories(folder(), 0755));
        g_printed.clear();
    }
    void TearDown() override
    {
        if (m_module) FreeLibrary(m_module);
    }
    std::string folder() const { return m_temp.at("out"); }
    // A sibling of the extraction folder, so "../outside/x" seen from there lands here.
    std::string outside() const { return m_temp.at("outside"); }
    // Makes the archive anew on each call but leaves the extraction folder as it is, so files from
    // earlier calls in the same test remain.
    int unzip(const std::vector<Entry>& entries, std::uint32_t limitKiB = 0)
    {
        std::string zip = m_temp.at("a.zip");
        ::unlink(zip.c_str());
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(makeZip(zip, entries));
        // The fields left at zero matter: quiet 0 produces the listing that tests read in
        // g_printed, and verboseListing 0 makes it extract.
        UzpOptions o{};
        o.structVersion = kUzpOptionsVersion;
        o.promptToOverwrite = 1;
        o.restoreDirectories = 1;
        o.overwriteAll = 1;
        o.entryLimitKiB = limitKiB;
        o.archive = zip.c_str();
        // The options hold bare pointers, so the string needs a name to stay alive through the
        // call.
        std::string f = folder();
        o.folder = f.c_str();
        UzpCallbacks cb{};
        cb.structLength = sizeof cb;
        cb.print = print;
        cb.replace = replaceYes;
        return m_unzip(0, nullptr, 0, nullptr, &o, &cb);
    }
    // Every path below the test's folder other than the extraction folder and the archive.
    std::vector<std::string> strays() const
    {
        std::vector<std::string> r;
        for (const auto& n : plat::listDirectory(m_temp.path()))
            if (n != "out" && n != "a.zip" && n != "outside") r.push_back(n);
        for (const auto& n : plat::listDirectory(outside())) r.push_back("outside/" + n);
        return r;
    }

    HMODULE m_module = nullptr;
    UzpVersion_t m_version = nullptr;
    Wiz_SingleEntryUnzip_t m_unzip = nullptr;
    TempFolder m_temp{"unzip"};
};

TEST_F(UnZipTest, VersionRecord)
{
    const UzpVersionRecord* v = m_version();
    EXPECT_EQ(v->length, 40u);
    EXPECT_EQ(v->unzip.major, 6);
    EXPECT_EQ(v->unzip.minor, 0);
    EXPECT_EQ(v->apiMinimum.major, 6);
    EXPECT_EQ(v->apiMinimum.minor, 0);
}

TEST_F(UnZipTest, ExtractsAndReplacesWithoutFollowingLinks)
{
    ASSERT_TRUE(plat::createDirectories(outside(), 0755));
    ASSERT_TRUE(writeText(plat::joinPath(outside(), "target"), "keep"));
    ASSERT_EQ(
        ::symlink(plat::joinPath(outside(), "target").c_str(), plat::joinPath(folder(), "b.txt").c_str()), 0);
    ASSERT_TRUE(writeText(plat::joinPath(folder(), "font/a.bin"), "old"));
    // The name ending in '/' with no data is a folder entry; the other two entries each meet
    // something already in place, an old file and a link.
    ASSERT_EQ(unzip({{"font/", ""}, {"font/a.bin", "glyphs"}, {"b.txt", "text"}}), UZ_OK) << g_printed;
    EXPECT_EQ(plat::readFile(plat::joinPath(folder(), "font/a.bin")), "glyphs");
    EXPECT_EQ(plat::readFile(plat::joinPath(folder(), "b.txt")), "text");
    // lstat looks at the name itself; stat would follow a surviving link and report its regular
    // target, hiding the failure.
    struct stat st {};
    ASSERT_EQ(::lstat(plat::joinPath(folder(), "b.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << "the planted link is replaced";
    EXPECT_EQ(plat::readFile(plat::joinPath(outside(), "target")), "keep") << "never written through";
    EXPECT_NE(g_printed.find("  inflating: font/a.bin\n"), std::string::npos) << g_printed;
}

TEST_F(UnZipTest, RefusesHostileArchives)
{
    ASSERT_TRUE(plat::createDirectories(outside(), 0755));
    ASSERT_EQ(::symlink(outside().c_str(), plat::joinPath(folder(), "planted").c_str()), 0);
    std::vector<Entry> many;
    // The bound is inclusive: e0 to e10000 makes 10,001 entries, one more than kUzpMaxEntries.
    for (int i = 0; i <= 10000; ++i) many.push_back({"e" + std::to_string(i), ""});
    // Row 7 holds 1,048,576 zero bytes against a limit of 64 KiB, or 65,536 bytes, so only
    // counting inflated bytes can catch it.
    struct Row {
        std::vector<Entry> entries;
        std::uint32_t limitKiB;
        const char* what;
    } rows[] = {
        /*  0 */ {{{"../x", "x"}}, 0, "a parent step"},
        /*  1 */ {{{"/abs", "x"}}, 0, "an absolute name"},
        /*  2 */ {{{"a/../../x", "x"}}, 0, "a parent step inside"},
        /*  3 */ {{{"C:\\x", "x"}}, 0, "a drive and a backslash"},
        /*  4 */ {{{"link", "../outside/x", Kind::Symlink}}, 0, "a symbolic-link entry"},
        /*  5 */ {{{"dev", "", Kind::Device}}, 0, "a device entry"},
        /*  6 */ {{{"planted/x", "x"}}, 0, "a link planted in the folder"},
        /*  7 */ {{{"big", std::string(1 << 20, '\0')}}, 64, "1 KB inflating past the limit"},
        /*  8 */ {many, 0, "10,001 entries"},
        /*  9 */ {{{"secret", "x", Kind::Encrypted}}, 0, "an encrypted entry"},
        /* 10 */ {{{"ok", "x"}, {"../y", "y"}}, 0, "a refused entry after a good one"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_NE(unzip(r.entries, r.limitKiB), UZ_OK) << g_printed;
        // Checked after each row so that the trace names the archive that let something out.
        EXPECT_EQ(strays(), std::vector<std::string>{});
    }
    EXPECT_FALSE(plat::fileExists(plat::joinPath(folder(), "big")));
    // All rows share one folder. "ok" stays from the last row, as entries extracted before a
    // refusal are not removed; no e0 shows that the count is refused before anything is written;
    // "planted" is still there, though this does not look at its kind.
    EXPECT_EQ(plat::listDirectory(folder()), (std::vector<std::string>{"ok", "planted"}));
}

// The owner's execute bit alone picks the result: 0700 gives 0755, while 0611, executable only for
// group and others, gives 0644.
TEST_F(UnZipTest, KeepsTheOwnersExecuteBitOnly)
{
    struct Row {
        const char* name;
        unsigned permissions;
        unsigned expected;
    } rows[] = {
        {"plain", 0644, 0644},
        {"program", 0755, 0755},
        {"owner-only", 0700, 0755},
        {"others-only", 0611, 0644},
        {"set-id", 06755, 0755},
        {"sticky", 01777, 0755},
    };
    std::vector<Entry> entries;
    for (const auto& r : rows) entries.push_back({r.name, "x", Kind::File, r.permissions});
    // Fixes the mask so the expected modes do not depend on the environment; 022 takes nothing
    // from 0644 or 0755, whereas 077 would cut them to 0600 and 0700.
    const mode_t old = ::umask(022);
    ASSERT_EQ(unzip(entries), UZ_OK) << g_printed;
    ::umask(old);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        struct stat st {};
        ASSERT_EQ(::stat(plat::joinPath(folder(), r.name).c_str(), &st), 0);
        // The mask drops the file type but keeps the set-id and sticky bits, so the last two rows
        // also prove those are gone.
        EXPECT_EQ(st.st_mode & 07777, r.expected);
    }
}

TEST_F(UnZipTest, BadCalls)
{
    UzpOptions o{};
    EXPECT_EQ(m_unzip(0, nullptr, 0, nullptr, nullptr, nullptr), UZ_BAD_PARAM);
    EXPECT_EQ(m_unzip(0, nullptr, 0, nullptr, &o, nullptr), UZ_BAD_PARAM) << "no structure version";
    std::string f = folder(), missing = m_temp.at("none.zip");
    // Filled by position: restoreDirectories and overwriteAll are 1, and the limit is 0 for the
    // default. With a valid version, null callbacks get as far as opening the archive.
    o = {kUzpOptionsVersion, 0, 0, 0, 1, 1, 0, 0, missing.c_str(), f.c_str()};
    EXPECT_EQ(m_unzip(0, nullptr, 0, nullptr, &o, nullptr), UZ_NO_ARCHIVE);
    // Only a local header signature, with no end-of-central-directory record for minizip to find,
    // so opening fails and the result is UZ_NO_ARCHIVE rather than UZ_BAD_ARCHIVE.
    ASSERT_TRUE(writeText(missing, "PK\x03\x04 not really"));
    EXPECT_EQ(m_unzip(0, nullptr, 0, nullptr, &o, nullptr), UZ_NO_ARCHIVE)
        << "minizip opens no damaged archive";
}

}   // namespace
