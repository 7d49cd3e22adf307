// The shared helpers: result-code names, comment stripping, typed INI values, hex text, folder
// path checks, the highest port numbers from the registry, and the service-group grant.
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "posshared/COposMisc.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>

using posshared::COposMisc;
using namespace plat::opos;

namespace {

// Fixed inputs and expected results drive the first tests, which need no set-up: each row goes
// through one static helper of COposMisc. The later tests run on OposMiscMachine, which resets the
// registry around each of them. There the steps build on each other, as registry values or file
// modes are changed and the same helper is asked again, so moving a step changes what later
// expectations see.
TEST(OposMisc, ResultCodeNames)
{
    // In OPOS the named codes run from 101 (closed) to 114 (extended), so 100 and 115 lie just
    // outside both ends. A code without a name is shown in decimal and as eight hex digits of its
    // 32-bit value: 115 is 7 * 16 + 3, hence 0x00000073, and -1 is 0xffffffff.
    struct Case {
        LONG code;
        const char* name;
    } cases[] = {
        /* 0 */ {0, "OPOS_SUCCESS"},
        /* 1 */ {OPOS_E_CLOSED, "OPOS_E_CLOSED"},
        /* 2 */ {OPOS_E_ILLEGAL, "OPOS_E_ILLEGAL"},
        /* 3 */ {OPOS_E_NOEXIST, "OPOS_E_NOEXIST"},
        /* 4 */ {OPOS_E_EXTENDED, "OPOS_E_EXTENDED"},
        /* 5 */ {115, "115 (0x00000073)"},
        /* 6 */ {-1, "-1 (0xffffffff)"},
        /* 7 */ {100, "100 (0x00000064)"},
    };
    for (const auto& c : cases) EXPECT_EQ(COposMisc::GetResultCodeName(c.code), c.name) << c.code;
}

TEST(OposMisc, StripComment)
{
    // Blanks left at the ends are trimmed after the cut. In row 6 the first quoted part is already
    // closed, so the semicolon after x starts a comment; in row 2 the semicolon is inside the
    // quotes and nothing is lost.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        /* 0 */ {"a=1 ; note", "a=1"},
        /* 1 */ {"\"x;y\" ; note", "\"x;y\""},   // a semicolon inside the first quotes stays
        /* 2 */ {"\"untouched ; \"", "\"untouched ; \""},
        /* 3 */ {"  plain  ", "plain"},
        /* 4 */ {"", ""},
        /* 5 */ {";all comment", ""},
        /* 6 */ {"\"a\" x;y", "\"a\" x"},
        /* 7 */ {"\"a\" \"b\" ;c", "\"a\" \"b\" ;c"},   // the scan ends at the third quote
    };
    for (const auto& c : cases) {
        // StripComment edits its argument in place, so each row works on a copy.
        std::string s = c.in;
        COposMisc::StripComment(s);
        EXPECT_EQ(s, c.out) << c.in;
    }
}

TEST(OposMisc, ParseTypedValue)
{
    // The types are 0 for a decimal number, 1 for dword, 2 for hex and 3 for text. The value stays
    // text with prefix, outer blanks and quotes removed. An unknown prefix is no prefix: foo:bar
    // is kept whole as text. Without a prefix, digits alone make a number, so 12a is text.
    struct Case {
        const char* in;
        int type;
        const char* value;
    } cases[] = {
        /* 0 */ {"dword:1F", 1, "1F"},
        /* 1 */ {"123", 0, "123"},
        /* 2 */ {"12a", 3, "12a"},
        /* 3 */ {"foo:bar", 3, "foo:bar"},
        /* 4 */ {" HEX : 0a,0b ", 2, "0a,0b"},
        /* 5 */ {"\"quoted:text\"", 3, "quoted:text"},
        /* 6 */ {"int:-5", 0, "-5"},
        /* 7 */ {"string: x ", 3, "x"},
        /* 8 */ {"", 3, ""},
    };
    for (const auto& c : cases) {
        std::string value;
        EXPECT_EQ(COposMisc::ParseTypedValue(c.in, value), c.type) << c.in;
        EXPECT_EQ(value, c.value) << c.in;
    }
}

TEST(OposMisc, TextHelpers)
{
    EXPECT_EQ(COposMisc::BytesToHexText({0x0A, 0xFF, 0x00}), "0a,ff,00");
    EXPECT_EQ(COposMisc::BytesToHexText({}), "");
    posshared::OposOsVersion v{};
    ASSERT_TRUE(COposMisc::GetOSVersion(&v));
    // 148 is the size of the Windows version structure with byte text: five 4-byte numbers and 128
    // bytes of text.
    EXPECT_EQ(v.dwOSVersionInfoSize, 148u);
    EXPECT_EQ(v.dwPlatformId, posshared::kPlatformNt);
    EXPECT_GE(v.dwMajorVersion, 5u);
}

TEST(OposMisc, IsValidFolderPath)
{
    // A trailing backslash is accepted for the drive root (row 0) and refused after a folder name
    // (row 3).
    struct Case {
        const char* path;
        int valid;
    } cases[] = {
        /* 0 */ {"C:\\", 1},
        /* 1 */ {"c:\\Logs\\Printer", 1},
        /* 2 */ {"C:\\Logs\\\\Printer", 0},
        /* 3 */ {"C:\\Logs\\", 0},
        /* 4 */ {"C:", 0},
        /* 5 */ {"C:/Logs", 0},
        /* 6 */ {"Q:\\Logs", 0},   // no such drive
        /* 7 */ {"C:\\a*b", 0},
        /* 8 */ {"C:\\a;b", 0},
        /* 9 */ {"C:\\\\a", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(COposMisc::IsValidFolderPath(c.path), c.valid) << c.path;
}

class OposMiscMachine : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
    }
    void TearDown() override
    {
        // The variable belongs to the whole process, so a group left set here would reach later
        // tests.
        unsetenv("POSSUITE_SERVICE_GROUP");
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
};

TEST_F(OposMiscMachine, HighestPortNumbers)
{
    // These zeros also prove that the registry starts without ports.
    EXPECT_EQ(COposMisc::GetMaxComPortNumber(), 0);
    EXPECT_EQ(COposMisc::GetMaxLptPortNumber(), 0);
    const std::u16string serial = u"Hardware\\DeviceMap\\SerialComm";
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, serial, u"\\Device\\Serial0", u"COM3"), ERROR_SUCCESS);
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, serial, u"\\Device\\Serial1", u"COM12"), ERROR_SUCCESS);
    // The lower-case name must not count: the highest stays 12, although 40 is larger.
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, serial, u"\\Device\\Other", u"com40"), ERROR_SUCCESS);
    // Numbers are compared, not text, as COM3 would sort after COM12.
    EXPECT_EQ(COposMisc::GetMaxComPortNumber(), 12);
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, u"Hardware\\DeviceMap\\PARALLEL PORTS",
                                 u"\\Device\\Parallel0", u"\\DosDevices\\LPT2"),
              ERROR_SUCCESS);
    EXPECT_EQ(COposMisc::GetMaxLptPortNumber(), 2);
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, u"Enum\\Root\\Ports\\LPT5", u"x", 1), ERROR_SUCCESS);
    // A key name without a number must not disturb the search, which takes 5 from its neighbour
    // LPT5. The value x merely brings the key into being.
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, u"Enum\\Root\\Ports\\LPT", u"x", 1), ERROR_SUCCESS);
    EXPECT_EQ(COposMisc::GetMaxLptPortNumber(), 5);
}

TEST_F(OposMiscMachine, AccessGoesToTheServiceGroupNeverToEveryone)
{
    const std::string folder = at("shared");
    ASSERT_TRUE(plat::createDirectories(folder, 0755));
    ASSERT_TRUE(plat::writeFileAtomic(folder + "/a.log", "x", 0666 & ~0002));
    // chmod is not subject to the umask, so the starting mode is exactly 0646: the group may read,
    // others may write. The grant must turn both round and end at 0664.
    ASSERT_EQ(chmod((folder + "/a.log").c_str(), 0646), 0);   // world-writable before
    // No group configured: nothing is granted, nothing fails.
    EXPECT_EQ(COposMisc::SetEveryoneAccess(folder), 1);
    // The process's own group stands for the service group.
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    // The variable takes a name, so the folder's group number is looked up first; getgrgid gives
    // null for a number without an entry.
    struct group* gr = getgrgid(st.st_gid);
    ASSERT_NE(gr, nullptr);
    setenv("POSSUITE_SERVICE_GROUP", gr->gr_name, 1);
    // The pattern matches the folder shared, and the grant reaches the file inside it too: a.log
    // goes from 0646 to 0664, the folder from 0755 to 0775.
    EXPECT_EQ(COposMisc::SetEveryoneAccessToFiles(at("sh*"), 2), 1);
    ASSERT_EQ(stat((folder + "/a.log").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0664u);
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0775u);
    // The pattern matches, so the 0 comes from the second argument, 5.
    EXPECT_EQ(COposMisc::SetEveryoneAccessToFiles(at("*"), 5), 0);
    EXPECT_EQ(COposMisc::SetEveryoneAccess(at("missing")), 0);
}

}   // namespace
