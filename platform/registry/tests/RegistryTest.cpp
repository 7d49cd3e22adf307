/*
 * Exercises the registry through its handle calls, the plat helpers over them and the reg tool run
 * as a second process, and checks results by reading back through a different route than the one
 * that wrote, down to the raw bytes of the hive file. The fixture ties the registry's process-wide
 * state (loaded hives and the acting identity) to the machine root of the current test. A call to
 * plat::resetRegistry() in the middle of a test stands for a newly started process: what is read
 * after it has to come from the file. Many tests are tables whose row number goes into the failure
 * message, and in some of them a row builds on what earlier rows left, so rows cannot be reordered
 * freely.
 */
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/base/Trace.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/registry/RegTesting.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Gives the bytes the wide registry calls store for a string: UTF-16 with the low byte of each
// unit first. u"COM1" becomes 4 * 2 + 2 = 10 bytes, and the unit 0x65E5 becomes E5 65. A surrogate
// pair is simply two units here.
Bytes wide(std::u16string_view s, bool terminator = true)
{
    Bytes b;
    for (char16_t c : s) {
        b.push_back(static_cast<BYTE>(c & 0xFF));
        b.push_back(static_cast<BYTE>(c >> 8));
    }
    // The terminator is two zero bytes because it is one 16-bit unit. Without it u"abc" gives 6
    // bytes, which the round-trip test uses to show that nothing adds a missing terminator.
    if (terminator) {
        b.push_back(0);
        b.push_back(0);
    }
    return b;
}

// Gives each test an empty registry state on its own machine root, plus helpers that create and
// open keys and run the reg tool. Handles returned by the helpers belong to the test, which closes
// them with RegCloseKey.
class Registry : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        // The base goes first and the registry is reset after it, so nothing loaded under the root
        // of an earlier test is carried into this one. TearDown runs in the opposite order.
        MachineRootTest::SetUp();
        plat::resetRegistry();
    }
    void TearDown() override
    {
        // Tests that switch to another identity end without switching back. Undoing it here keeps
        // the next test from starting as a user who may not write to the machine hive.
        plat::resetRegistryIdentity();
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }

    // Creates the key with any missing parents, or opens it when it exists; disposition tells
    // which. A failure is recorded with EXPECT, since ASSERT cannot be used in a function that
    // returns a value, so the test goes on with a null handle.
    HKEY create(HKEY root, const char16_t* path, REGSAM sam = KEY_ALL_ACCESS, DWORD* disposition = nullptr)
    {
        HKEY k = nullptr;
        EXPECT_EQ(RegCreateKeyExW(root, path, 0, nullptr, 0, sam, nullptr, &k, disposition), ERROR_SUCCESS);
        return k;
    }
    // Opens an existing key, by default for reading, so a test that writes or deletes through the
    // handle has to ask for more rights. A key that is not there fails the test; tests that expect
    // a refusal call RegOpenKeyExW themselves.
    HKEY open(HKEY root, const char16_t* path, REGSAM sam = KEY_READ)
    {
        HKEY k = nullptr;
        EXPECT_EQ(RegOpenKeyExW(root, path, 0, sam, &k), ERROR_SUCCESS);
        return k;
    }
    static std::string program(const char* name) { return plat::joinPath(POS_BIN_DIR, name); }
    // Runs the reg tool as a second process on this machine root.
    int runReg(const std::vector<std::string>& args, std::string* output = nullptr)
    {
        plat::ProcessOptions o;
        // The child finds its hives through this variable. With the root of this test in it, both
        // processes work on the same files, which is what the two-process tests depend on.
        o.extraEnvironment = {"POSSUITE_ROOT=" + m_root};
        auto rc = plat::runProcess(program("reg"), args, 20000, output, o);
        // When no exit code came back the result is -1. The tests compare with 0 or 1, so a tool
        // that could not be run fails them and is not mistaken for a refusal, which is 1.
        return rc ? static_cast<int>(*rc) : -1;
    }
};

// Creates a key and a value in one spelling, reaches both through others, and then enumerates to
// see which spelling was stored. Lookups ignore case, while enumeration returns the spelling of
// the first creation.
TEST_F(Registry, NamesCompareWithoutCaseAndKeepTheirCase)
{
    DWORD disp = 0;
    HKEY k = create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\RC-80T",
                    KEY_ALL_ACCESS, &disp);
    EXPECT_EQ(disp, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    Bytes v = wide(u"COM1");
    // The size counts bytes and includes the terminator, here 10. The registry keeps as many bytes
    // as it is told, so a size without the terminator would store an unterminated string.
    ASSERT_EQ(RegSetValueExW(k, u"Port", 0, REG_SZ, v.data(), static_cast<DWORD>(v.size())), ERROR_SUCCESS);
    RegCloseKey(k);

    // The disposition is the proof that the other spelling found the same key: a lookup sensitive
    // to case would create a second one and report REG_CREATED_NEW_KEY.
    HKEY again = create(HKEY_LOCAL_MACHINE, u"software\\oleforretail\\SERVICEOPOS\\posprinter\\rc-80t",
                        KEY_ALL_ACCESS, &disp);
    EXPECT_EQ(disp, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    RegCloseKey(again);

    // The trailing backslash is part of the check: it is accepted and names the same key. A
    // leading one is refused, as the test of handle rights shows.
    HKEY r = open(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEFORRETAIL\\ServiceOPOS\\POSPRINTER\\rC-80t\\");
    DWORD type = 0, size = 64;
    BYTE buf[64];
    EXPECT_EQ(RegQueryValueExW(r, u"PORT", nullptr, &type, buf, &size), ERROR_SUCCESS);
    // On success size has gone from the buffer's 64 to the number of bytes stored, so the range
    // holds exactly the value and none of the unused buffer.
    EXPECT_EQ(Bytes(buf, buf + size), v);
    // Setting through another case replaces the value and keeps its first spelling.
    Bytes v2 = wide(u"COM2");
    HKEY w = open(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\RC-80T", KEY_WRITE);
    ASSERT_EQ(RegSetValueExW(w, u"pORT", 0, REG_SZ, v2.data(), static_cast<DWORD>(v2.size())), ERROR_SUCCESS);
    char16_t name[32];
    DWORD nameSize = 32, values = 0;
    ASSERT_EQ(RegQueryInfoKeyW(r, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                               nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    // One value, not two: "pORT" wrote over "Port". The handle r was opened before that write and
    // still sees its result.
    EXPECT_EQ(values, 1u);
    ASSERT_EQ(RegEnumValueW(r, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    // For names the size comes back in characters without the terminator, 4 for "Port", so it can
    // be used directly as the length of the string.
    EXPECT_EQ(std::u16string(name, nameSize), u"Port");
    HKEY parent = open(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\posprinter");
    nameSize = 32;
    ASSERT_EQ(RegEnumKeyExW(parent, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name, nameSize), u"RC-80T");
    for (HKEY h : {r, w, parent}) RegCloseKey(h);
}

// Runs RegQueryValueExW with each combination of data pointer, size pointer and buffer size that
// has a rule of its own, and checks the status and the size left behind.
TEST_F(Registry, QueryValueBufferRules)
{
    HKEY k = create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\T");
    Bytes s = wide(u"hello");   // 12 bytes
    ASSERT_EQ(RegSetValueExW(k, u"S", 0, REG_SZ, s.data(), static_cast<DWORD>(s.size())), ERROR_SUCCESS);
    // A null name is the default value. The size of 4 stores only the first two characters, "he",
    // with no terminator, and rows 6 and 7 see exactly these 4 bytes.
    ASSERT_EQ(RegSetValueExW(k, nullptr, 0, REG_SZ, s.data(), 4), ERROR_SUCCESS);   // default, unterminated

    // withData and withSize choose between a real pointer and null for the two arguments.
    // sizeAfter is compared only when a size was passed, so its 0 in rows 4 and 8 means nothing.
    struct Case {
        const char16_t* name;
        bool withData;
        DWORD bufSize;
        bool withSize;
        LSTATUS result;
        DWORD sizeAfter;
    };
    const Case cases[] = {
        /* 0 */ {u"S", false, 0, true, ERROR_SUCCESS, 12},     // null data asks the size
        /* 1 */ {u"S", true, 11, true, ERROR_MORE_DATA, 12},   // one byte short
        /* 2 */ {u"S", true, 12, true, ERROR_SUCCESS, 12},
        /* 3 */ {u"S", true, 64, true, ERROR_SUCCESS, 12},
        /* 4 */ {u"S", true, 0, false, ERROR_INVALID_PARAMETER, 0},
        /* 5 */ {u"missing", true, 64, true, ERROR_FILE_NOT_FOUND, 64},
        /* 6 */ {u"", true, 64, true, ERROR_SUCCESS, 4},   // "" is the default value
        /* 7 */ {nullptr, true, 3, true, ERROR_MORE_DATA, 4},
        /* 8 */ {u"s", false, 0, false, ERROR_SUCCESS, 0},   // existence check only
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        BYTE buf[64] = {};
        // size starts as the buffer size the row claims, which may be less than the 64 bytes
        // really there. Row 5 shows that a missing value leaves it alone: 64 goes in and 64 comes
        // out, whereas a short buffer gets the size needed.
        DWORD size = c.bufSize, type = 99;
        LSTATUS st = RegQueryValueExW(k, c.name, nullptr, &type, c.withData ? buf : nullptr,
                                      c.withSize ? &size : nullptr);
        EXPECT_EQ(st, c.result) << "row " << i;
        if (c.withSize) {
            EXPECT_EQ(size, c.sizeAfter) << "row " << i;
        }
        // The type is checked after a success only; for the failing rows the test makes no
        // statement about it.
        if (st == ERROR_SUCCESS) {
            EXPECT_EQ(type, static_cast<DWORD>(REG_SZ)) << "row " << i;
        }
    }
    RegCloseKey(k);
}

// Walks sub-keys and values by index up to ERROR_NO_MORE_ITEMS and compares the two orders: keys
// come back sorted, values in the order they were set. Then it probes buffers that are one step
// too small, and the maxima a caller would size its buffers by.
TEST_F(Registry, EnumerationOrderLimitsAndEnd)
{
    HKEY k = create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\E");
    // The handle returned by each create is closed at once; the key stays. The keys are made out
    // of order, beta before Alpha, so that a listing in creation order would be noticed.
    for (const char16_t* sub : {u"beta", u"Alpha", u"gamma-long-name"}) RegCloseKey(create(k, sub));
    DWORD one = 1;
    for (const char16_t* v : {u"z", u"a", u"mid"})
        ASSERT_EQ(RegSetValueExW(k, v, 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4), ERROR_SUCCESS);

    std::vector<std::u16string> keys, values;
    char16_t name[64];
    LSTATUS st;
    DWORD i = 0;
    for (;; ++i) {
        // The size is set again for every step because the call overwrites it with the length
        // found. Left alone it would be 5 after "Alpha" and 4 after "beta", and "gamma-long-name",
        // which needs 16, would end the loop with ERROR_MORE_DATA.
        DWORD size = 64;
        if ((st = RegEnumKeyExW(k, i, name, &size, nullptr, nullptr, nullptr, nullptr)) != ERROR_SUCCESS)
            break;
        keys.emplace_back(name, size);
    }
    // The loop stops at any status other than success, so this check tells the true end of the
    // list from an error that cut it short.
    EXPECT_EQ(st, ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(keys, (std::vector<std::u16string>{u"Alpha", u"beta", u"gamma-long-name"}));
    for (i = 0;; ++i) {
        DWORD size = 64;
        if ((st = RegEnumValueW(k, i, name, &size, nullptr, nullptr, nullptr, nullptr)) != ERROR_SUCCESS)
            break;
        values.emplace_back(name, size);
    }
    EXPECT_EQ(st, ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(values, (std::vector<std::u16string>{u"z", u"a", u"mid"}));   // the order they were set

    // The name buffer must hold the terminator too.
    DWORD size = 5;
    // "Alpha" has 5 characters and needs room for 6. The size that comes back after the success
    // below is 5 again: what goes in counts the terminator and what comes out does not.
    EXPECT_EQ(RegEnumKeyExW(k, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    size = 6;
    EXPECT_EQ(RegEnumKeyExW(k, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(size, 5u);
    BYTE data[2];
    DWORD dataSize = sizeof data, nameSize = 64;
    // The name fits but the 4 bytes of the DWORD do not fit in 2. The call fails as a whole and
    // reports the data size needed.
    EXPECT_EQ(RegEnumValueW(k, 0, name, &nameSize, nullptr, nullptr, data, &dataSize), ERROR_MORE_DATA);
    EXPECT_EQ(dataSize, 4u);

    DWORD subKeys = 0, maxSub = 0, nValues = 0, maxName = 0, maxData = 0;
    ASSERT_EQ(RegQueryInfoKeyW(k, nullptr, nullptr, nullptr, &subKeys, &maxSub, nullptr, &nValues, &maxName,
                               &maxData, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 3u);
    // The maxima are lengths without a terminator: 15 characters for "gamma-long-name" and 3 for
    // "mid", so a caller adds 1 for a name buffer. The data maximum is in bytes, 4 for a DWORD.
    EXPECT_EQ(maxSub, 15u);
    EXPECT_EQ(nValues, 3u);
    EXPECT_EQ(maxName, 3u);
    EXPECT_EQ(maxData, 4u);
    RegCloseKey(k);
}

// A listing keeps its place between steps, and each step still names the key the index has in the
// list as it is then: after keys are made or removed here or by another process, through another
// handle of the same key, backwards, and through a predefined key.
TEST_F(Registry, AListingFollowsTheKeysAsTheyAreBetweenSteps)
{
    HKEY k = create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\L");
    // The names leave gaps in the order, so later rows can put a key before or between them and
    // shift the indexes of those that follow.
    for (const char16_t* sub : {u"b", u"d", u"f"}) RegCloseKey(create(k, sub));
    HKEY other = open(HKEY_LOCAL_MACHINE, u"SOFTWARE\\L");
    // "Here" goes through the calls of this process, "Elsewhere" through the reg tool. In the
    // second case this process can learn of the change only from the hive file.
    enum class Before { Nothing, MakeHere, RemoveHere, MakeElsewhere, RemoveElsewhere, SetValueHere };
    // One step: first the change, then one enumeration through the given handle at the given
    // index.
    struct Row {
        Before before;
        const char16_t* key;   // made or removed before the step
        HKEY through;
        DWORD index;
        const char16_t* expected;   // nullptr: ERROR_NO_MORE_ITEMS
    };
    HKEY machine = HKEY_LOCAL_MACHINE;
    // Each row starts from the keys the rows before it left, as the lists at the side show, so a
    // row cannot be moved or removed alone. Row 2 is typical: "d" was at index 1, making "c" moves
    // it to 2, and a place remembered from row 1 would now give the wrong key.
    const Row rows[] = {
        /*  0 */ {Before::Nothing, nullptr, k, 0, u"b"},              // b d f
        /*  1 */ {Before::Nothing, nullptr, k, 1, u"d"},
        /*  2 */ {Before::MakeHere, u"c", k, 2, u"d"},                // b c d f
        /*  3 */ {Before::Nothing, nullptr, k, 3, u"f"},
        /*  4 */ {Before::RemoveHere, u"b", k, 0, u"c"},              // c d f
        /*  5 */ {Before::Nothing, nullptr, k, 1, u"d"},
        /*  6 */ {Before::Nothing, nullptr, other, 2, u"f"},          // the other handle's own place
        /*  7 */ {Before::Nothing, nullptr, k, 2, u"f"},
        /*  8 */ {Before::MakeElsewhere, u"a", k, 0, u"a"},           // a c d f: the file changed
        /*  9 */ {Before::Nothing, nullptr, k, 3, u"f"},
        /* 10 */ {Before::SetValueHere, nullptr, k, 1, u"c"},         // a value leaves the keys as they are
        /* 11 */ {Before::Nothing, nullptr, k, 4, nullptr},
        /* 12 */ {Before::Nothing, nullptr, k, 2, u"d"},              // backwards
        /* 13 */ {Before::RemoveElsewhere, u"d", k, 2, u"f"},         // a c f
        /* 14 */ {Before::Nothing, nullptr, machine, 0, u"SOFTWARE"},  // the hive root's own list
        /* 15 */ {Before::MakeHere, u"\\AAA", machine, 0, u"AAA"},
        /* 16 */ {Before::Nothing, nullptr, machine, 1, u"SOFTWARE"},
        /* 17 */ {Before::Nothing, nullptr, k, 1, u"c"},
    };
    int n = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE("row " + std::to_string(n++));
        const std::u16string key = r.key ? std::u16string(r.key) : u"";
        // A leading backslash in the table marks a key directly below the hive root: u"\\AAA"
        // becomes "AAA", while u"c" becomes "SOFTWARE\L\c". The mark is cut off because the
        // registry refuses a path that starts with a backslash.
        const bool atRoot = !key.empty() && key[0] == u'\\';
        const std::u16string path = atRoot ? key.substr(1) : u"SOFTWARE\\L\\" + key;
        const std::string tool = "HKLM\\" + plat::toUtf8(path);
        switch (r.before) {
        case Before::Nothing: break;
        case Before::MakeHere: RegCloseKey(create(HKEY_LOCAL_MACHINE, path.c_str())); break;
        case Before::RemoveHere: ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, path.c_str()), ERROR_SUCCESS); break;
        case Before::MakeElsewhere: ASSERT_EQ(runReg({"add", tool}), 0); break;
        case Before::RemoveElsewhere: ASSERT_EQ(runReg({"delete", tool}), 0); break;
        case Before::SetValueHere:
            // Setting a value rewrites the hive file without changing the list of keys. The step
            // after it must still give "c" at index 1.
            ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\L", u"v", 1), ERROR_SUCCESS);
            break;
        }
        char16_t name[64];
        DWORD size = 64;
        const LSTATUS st = RegEnumKeyExW(r.through, r.index, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (!r.expected) {
            EXPECT_EQ(st, ERROR_NO_MORE_ITEMS);
            continue;
        }
        ASSERT_EQ(st, ERROR_SUCCESS);
        EXPECT_EQ(std::u16string(name, size), r.expected);
    }
    // The whole list once more, independent of any kept place: b d f, plus c, minus b, plus a,
    // minus d leaves a c f.
    EXPECT_EQ(plat::regSubKeys(k), (std::vector<std::u16string>{u"a", u"c", u"f"}));
    RegCloseKey(other);
    RegCloseKey(k);
}

// A key of many values finds each by name without regard to case, keeps them in the order first
// set, and follows values removed and set again.
TEST_F(Registry, AKeyOfManyValuesFindsEachByName)
{
    const char16_t* key = u"SOFTWARE\\Many";
    // Each value holds its own index, V000 to V099, so a lookup that lands on the wrong entry
    // shows up as a wrong number.
    constexpr int kValues = 100;
    for (int i = 0; i < kValues; ++i)
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, key, plat::formatW(u"V%03d", i), i), ERROR_SUCCESS);
    // This changes the type as well, from DWORD to string, under another spelling. The entry keeps
    // its place and its name; only type and data are replaced.
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, key, u"v010", u"ten"), ERROR_SUCCESS);   // the same value
    HKEY k = open(HKEY_LOCAL_MACHINE, key, KEY_ALL_ACCESS);
    ASSERT_EQ(RegDeleteValueW(k, u"V000"), ERROR_SUCCESS);
    // The second delete, spelled differently, finds nothing. A search that still pointed at the
    // removed entry would succeed here.
    EXPECT_EQ(RegDeleteValueW(k, u"v000"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(k);
    // Set again after its removal, V000 is a new value and goes to the end. The count is back at
    // 100 and the list runs V001 to V099, then V000.
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, key, u"V000", 1000), ERROR_SUCCESS);   // now the last
    plat::resetRegistry();   // the same through a hive read from its file
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass ? "read from the file" : "as set");
        const std::vector<std::u16string> names = plat::regValueNames(HKEY_LOCAL_MACHINE, key);
        ASSERT_EQ(names.size(), static_cast<size_t>(kValues));
        EXPECT_EQ(names.front(), u"V001");
        // With V000 gone from the front every other value moved down by one, so V010 is at index
        // 9.
        EXPECT_EQ(names[9], u"V010");   // overwritten in its place, its first spelling kept
        EXPECT_EQ(names.back(), u"V000");
        EXPECT_EQ(plat::regGetString(HKEY_LOCAL_MACHINE, key, u"V010"), u"ten");
        EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, key, u"v099"), 99u);
        EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, key, u"v000"), 1000u);
        EXPECT_FALSE(plat::regGetDword(HKEY_LOCAL_MACHINE, key, u"V100"));
        plat::resetRegistry();
    }
}

// Writes one value of each type, and some whose data does not fit their type, then exports them,
// deletes the tree and imports the text. Type and bytes must come back exactly, because the
// registry does not repair or interpret what it stores.
TEST_F(Registry, EveryTypeRoundTripsThroughExportAndImport)
{
    // The bytes are i * 7 cut to 8 bits, so they run through the byte range instead of repeating
    // one value: index 37 gives 259, stored as 3.
    Bytes longBinary;
    for (int i = 0; i < 300; ++i) longBinary.push_back(static_cast<BYTE>(i * 7));
    struct Case {
        const char16_t* name;
        DWORD type;
        Bytes data;
    };
    // Rows 5, 6, 10 and 13 hold data that a text form might tidy up: no terminator, no bytes at
    // all, three bytes for a DWORD. In row 8 the explicit length 5 keeps the embedded NULs of
    // "a\0bc\0", and wide() adds the closing one, which makes 12 bytes.
    const Case cases[] = {
        /*  0 */ {u"", REG_SZ, wide(u"default text")},
        /*  1 */ {u"Plain", REG_SZ, wide(u"COM1")},
        /*  2 */ {u"Quote \"and\\ slash", REG_SZ, wide(u"C:\\Program Files\\\"x\"")},
        /*  3 */ {u"Unicode", REG_SZ, wide(u"caf\u00e9 \u65e5\u672c \U0001F600")},
        /*  4 */ {u"LineBreak", REG_SZ, wide(u"two\r\nlines")},
        /*  5 */ {u"Unterminated", REG_SZ, wide(u"abc", false)},
        /*  6 */ {u"EmptySz", REG_SZ, {}},
        /*  7 */ {u"Expand", REG_EXPAND_SZ, wide(u"%ProgramData%\\x")},
        /*  8 */ {u"Multi", REG_MULTI_SZ, wide(std::u16string(u"a\0bc\0", 5))},
        /*  9 */ {u"Dword", REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
        /* 10 */ {u"ShortDword", REG_DWORD, {1, 2, 3}},
        /* 11 */ {u"Qword", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 0x80}},
        /* 12 */ {u"Binary", REG_BINARY, longBinary},
        /* 13 */ {u"EmptyBinary", REG_BINARY, {}},
        /* 14 */ {u"None", REG_NONE, {0xAB}},
        /* 15 */ {u"OddType", 0x1234, {9, 8}},
    };
    HKEY k = create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\RoundTrip\\Inner");
    for (const auto& c : cases)
        ASSERT_EQ(RegSetValueExW(k, c.name, 0, c.type, c.data.data(), static_cast<DWORD>(c.data.size())),
                  ERROR_SUCCESS);
    RegCloseKey(k);
    // A key without values has nothing but its own line in the text. It is checked after the
    // import, since an export that walks values only would lose it.
    RegCloseKey(create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\RoundTrip\\EmptyKey"));

    std::string text;
    ASSERT_EQ(plat::exportRegistryText(HKEY_LOCAL_MACHINE, u"SOFTWARE\\RoundTrip", &text).status,
              ERROR_SUCCESS);
    // The tree has to be gone before the import. Otherwise the old values would still answer and
    // the import could do nothing unnoticed.
    ASSERT_EQ(plat::regDeleteTree(HKEY_LOCAL_MACHINE, u"SOFTWARE\\RoundTrip"), ERROR_SUCCESS);
    ASSERT_FALSE(plat::regKeyExists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\RoundTrip"));
    auto r = plat::importRegistryText(text);
    ASSERT_EQ(r.status, ERROR_SUCCESS) << r.message;

    EXPECT_TRUE(plat::regKeyExists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\RoundTrip\\EmptyKey"));
    for (size_t i = 0; i < std::size(cases); ++i) {
        DWORD type = 0;
        auto got =
            plat::regGetBinary(HKEY_LOCAL_MACHINE, u"SOFTWARE\\RoundTrip\\Inner", cases[i].name, &type);
        ASSERT_TRUE(got.has_value()) << "row " << i;
        EXPECT_EQ(type, cases[i].type) << "row " << i;
        EXPECT_EQ(*got, cases[i].data) << "row " << i;
    }
    // Each row was looked up by name; the count adds that the import brought in nothing beyond
    // them.
    EXPECT_EQ(plat::regValueNames(HKEY_LOCAL_MACHINE, u"SOFTWARE\\RoundTrip\\Inner").size(),
              std::size(cases));

    // The hive file itself reads back the same after a fresh start.
    plat::resetRegistry();
    std::string again;
    ASSERT_EQ(plat::exportRegistryText(HKEY_LOCAL_MACHINE, u"SOFTWARE\\RoundTrip", &again).status,
              ERROR_SUCCESS);
    // The comparison is of the complete text, so it covers the order of keys and values and their
    // spelling as well as the data.
    EXPECT_EQ(again, text);
}

// First imports a text with the liberties a person takes when typing, then a set of faulty ones.
// Every fault must be reported with the line it is on and must leave the hive file byte for byte
// as it was.
TEST_F(Registry, ImportOfHandWrittenTextAndItsErrors)
{
    // The text brings together what the reader has to accept: a UTF-8 byte order mark, a comment
    // line, "@" for the default value, spaces around "=", a dword with fewer than eight digits, a
    // hex list in mixed case over two lines with a closing comma, and "-" to remove a value.
    const std::string good = "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
                             "\r\n"
                             "; a logical device\r\n"
                             "[HKLM\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Dev]\r\n"
                             "@=\"SOTALVO.POSPrinter.140\"\r\n"
                             "\"Port\" = \"USB\"\r\n"
                             "\"Timeout\"=dword:3E8\r\n"
                             "\"Bytes\"=hex:0a,\\\r\n"
                             "  0B, ff,\r\n"
                             "\"Old\"=\"x\"\r\n"
                             "\"Old\"=-\r\n";
    auto r = plat::importRegistryText(good);
    ASSERT_EQ(r.status, ERROR_SUCCESS) << r.message;
    const char16_t* dev = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Dev";
    EXPECT_EQ(plat::regGetString(HKEY_LOCAL_MACHINE, dev, u""), u"SOTALVO.POSPrinter.140");
    EXPECT_EQ(plat::regGetString(HKEY_LOCAL_MACHINE, dev, u"Port"), u"USB");
    // dword:3E8 is hexadecimal, 3 * 256 + 14 * 16 + 8 = 1000.
    EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, dev, u"Timeout"), 1000u);
    EXPECT_EQ(plat::regGetBinary(HKEY_LOCAL_MACHINE, dev, u"Bytes"), (Bytes{0x0A, 0x0B, 0xFF}));
    // The text sets "Old" and then removes it, so its lines are applied in order and the last one
    // decides.
    EXPECT_FALSE(plat::regGetString(HKEY_LOCAL_MACHINE, dev, u"Old").has_value());

    struct Case {
        const char* text;
        const char* where;
    };
    const std::string h = "Windows Registry Editor Version 5.00\n";
    const Case cases[] = {
        /* 0 */ {"[HKLM\\SOFTWARE\\X]\n\"a\"=\"b\"\n", "line 1"},
        /* 1 */ {"\"a\"=\"b\"\n", "line 2"},
        /* 2 */ {"[HKLM\\SOFTWARE\\X]\n\"a\"=hex:0g\n", "line 3"},
        /* 3 */ {"[HKLM\\SOFTWARE\\X]\n\"a\"=hex:123\n", "line 3"},
        /* 4 */ {"[HKLM\\SOFTWARE\\X]\n\"a=\"b\"\n", "line 3"},
        /* 5 */ {"[HKLM\\SOFTWARE\\X]\n\"a\"=dword:123456789\n", "line 3"},
        /* 6 */ {"[HKXX\\SOFTWARE\\X]\n", "line 2"},
        /* 7 */ {"[HKLM\\SOFTWARE\\X\n", "line 2"},
        /* 8 */ {"[HKLM\\SOFTWARE\\X]\n\"a\"=\"b\" junk\n", "line 3"},
        /* 9 */ {"[HKLM\\SOFTWARE\\X]\n\"a\"=word:1\n", "line 3"},
    };
    std::string before = plat::readFile(plat::reg::hiveFilePath(HKEY_LOCAL_MACHINE)).value_or("");
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string text = (i == 0 ? std::string() : h) + cases[i].text;
        auto res = plat::importRegistryText(text);
        EXPECT_NE(res.status, ERROR_SUCCESS) << "row " << i;
        EXPECT_NE(res.message.find(cases[i].where), std::string::npos) << "row " << i << ": " << res.message;
    }
    // A text with an error changes nothing, not even the keys before the faulty line.
    EXPECT_EQ(plat::readFile(plat::reg::hiveFilePath(HKEY_LOCAL_MACHINE)).value_or(""), before);
    EXPECT_FALSE(plat::regKeyExists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\X"));
}

// The rights asked for when a handle was opened bind that handle, even when the same user could do
// more through another one. The second half covers the ways to delete a key and what handles to a
// deleted key answer.
TEST_F(Registry, HandleRightsDecideWhatItMayDo)
{
    HKEY full = create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\R\\Child");
    DWORD v = 7;
    ASSERT_EQ(RegSetValueExW(full, u"v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
    RegCloseKey(full);

    // Two handles with read rights, one on the parent and one on the child, since creating and
    // deleting sub-keys is decided by the parent's handle and changing values by the key's own.
    HKEY ro = open(HKEY_LOCAL_MACHINE, u"SOFTWARE\\R", KEY_READ);
    HKEY roChild = open(HKEY_LOCAL_MACHINE, u"SOFTWARE\\R\\Child", KEY_READ);
    HKEY created = nullptr;
    EXPECT_EQ(RegSetValueExW(roChild, u"v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueW(roChild, u"v"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCreateKeyExW(ro, u"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteTreeW(ro, u"Child"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegSetKeySecurity(ro, plat::RegKeySecurity{}), ERROR_ACCESS_DENIED);
    // Opening an existing key through a read-only parent is fine.
    EXPECT_EQ(RegCreateKeyExW(ro, u"Child", 0, nullptr, 0, KEY_READ, nullptr, &created, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(created);
    // The set, the value delete and the tree delete above were refused; the value still being 7
    // shows that none of them took effect before the error was returned.
    EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\R\\Child", u"v"), 7u);

    // The opposite case: the right to set values does not include reading them.
    HKEY wo = open(HKEY_LOCAL_MACHINE, u"SOFTWARE\\R\\Child", KEY_SET_VALUE);
    DWORD size = 4;
    EXPECT_EQ(RegQueryValueExW(wo, u"v", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size),
              ERROR_ACCESS_DENIED);

    // Deleting: a key with sub-keys needs the tree form; the tree form with no name empties the key.
    HKEY rw = open(HKEY_LOCAL_MACHINE, u"SOFTWARE", KEY_ALL_ACCESS);
    // R still has the sub-key Child, and that makes the plain delete fail although rw has every
    // right. A key that is missing altogether gives ERROR_FILE_NOT_FOUND instead, as the next line
    // shows.
    EXPECT_EQ(RegDeleteKeyW(rw, u"R"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyW(rw, u"R\\Missing"), ERROR_FILE_NOT_FOUND);
    HKEY r = open(HKEY_LOCAL_MACHINE, u"SOFTWARE\\R", KEY_ALL_ACCESS);
    EXPECT_EQ(RegDeleteTreeW(r, nullptr), ERROR_SUCCESS);
    EXPECT_TRUE(plat::regKeyExists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\R"));
    EXPECT_FALSE(plat::regKeyExists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\R\\Child"));
    // A handle whose key went away says so.
    EXPECT_EQ(RegQueryValueExW(roChild, u"v", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
    HKEY gone = open(HKEY_LOCAL_MACHINE, u"SOFTWARE\\R", KEY_ALL_ACCESS);
    ASSERT_EQ(RegDeleteKeyW(rw, u"R"), ERROR_SUCCESS);
    // Creating a path normally makes missing parents. Below a deleted key it must not, or a stale
    // handle would bring R back; the check after it looks for that.
    EXPECT_EQ(RegCreateKeyExW(gone, u"Again", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created, nullptr),
              ERROR_KEY_DELETED);
    EXPECT_FALSE(plat::regKeyExists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\R"));
    RegCloseKey(gone);
    RegCloseKey(create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\R"));
    EXPECT_EQ(RegDeleteKeyW(rw, u"R"), ERROR_SUCCESS);
    // A number that no open call returned is recognised as no handle at all.
    EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x1234))), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"\\SOFTWARE", 0, KEY_READ, &created), ERROR_BAD_PATHNAME);
    // Three of these, ro, roChild and r, stand for keys that were deleted. Such handles are closed
    // like any others.
    for (HKEY h : {ro, roChild, wo, rw, r}) RegCloseKey(h);
}

// Goes through three identities in turn: a member of a group without any grant, an administrator
// who gives that group a grant, and a user outside the group. Each tries to write the same branch.
TEST_F(Registry, WritesToTheMachineNeedAdministratorOrAGrant)
{
    // Opened with full rights before the identity changes and kept open, to test below whether a
    // handle carries the rights of whoever opened it.
    HKEY svc = create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter");
    RegCloseKey(create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Other"));
    // The fields are the user name, the groups and whether this is an administrator. The call
    // changes the identity for the whole process until the next call or TearDown.
    plat::setRegistryIdentity({"alice", {"alice", "possvc"}, false});

    HKEY k = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter", 0,
                            KEY_WRITE, &k),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(
        plat::regSetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\D", u"x", 1),
        ERROR_ACCESS_DENIED);
    DWORD one = 1;
    EXPECT_EQ(RegSetValueExW(HKEY_LOCAL_MACHINE, u"x", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4),
              ERROR_ACCESS_DENIED);
    // The handle was opened by an identity with full rights, yet the call is refused: changing a
    // key's security depends on who is acting now, not just on the handle.
    EXPECT_EQ(RegSetKeySecurity(svc, plat::RegKeySecurity{"alice", {}}), ERROR_ACCESS_DENIED);
    EXPECT_EQ(plat::regSetDword(HKEY_CURRENT_USER, u"Software\\Mine", u"x", 1),
              ERROR_SUCCESS);   // her own hive
    EXPECT_TRUE(plat::regKeyExists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter"));

    // An administrator grants the service group write rights on the category key.
    plat::setRegistryIdentity({"root", {"root"}, true});
    plat::RegKeySecurity sec;
    // Read, extend, write back: the owner and the grants already there stay in sec, and one more
    // is added. The later comparison of the stored security with sec covers all of it.
    ASSERT_EQ(RegGetKeySecurity(svc, &sec), ERROR_SUCCESS);
    sec.grants.push_back({plat::RegPrincipal::Group, "possvc", KEY_ALL_ACCESS});
    ASSERT_EQ(RegSetKeySecurity(svc, sec), ERROR_SUCCESS);
    RegCloseKey(svc);

    plat::setRegistryIdentity({"alice", {"alice", "possvc"}, false});
    // The grant is on POSPrinter, and neither D nor E exists yet. It reaches both levels below, so
    // the user may create them as well as set the value.
    EXPECT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\D\\E",
                                u"x", 1),
              ERROR_SUCCESS);
    // A sibling branch without the grant stays closed, so the grant has not opened the hive as a
    // whole.
    EXPECT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Other", u"x", 1), ERROR_ACCESS_DENIED);
    // The rights were stored in the hive, so a fresh process sees them.
    plat::resetRegistry();
    plat::RegKeySecurity back;
    HKEY r = open(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter");
    ASSERT_EQ(RegGetKeySecurity(r, &back), ERROR_SUCCESS);
    EXPECT_EQ(back, sec);
    RegCloseKey(r);
    // A user outside the group gets nothing.
    plat::setRegistryIdentity({"bob", {"bob"}, false});
    // Key D exists by now from the write above, so the refusal concerns rights and not a missing
    // path.
    EXPECT_EQ(
        plat::regSetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\D", u"y", 1),
        ERROR_ACCESS_DENIED);
}

// Writes through the 32-bit view and reads the result at its real place through the 64-bit view,
// then checks that handles carry their view on to what is opened below them.
TEST_F(Registry, ThirtyTwoBitViewAndSharedKeys)
{
    // HKCR is there before anything is registered.
    char16_t none[8];
    DWORD noneSize = 8;
    // An empty HKEY_CLASSES_ROOT lists as a key without sub-keys. It gives the normal end of a
    // listing and not ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(RegEnumKeyExW(HKEY_CLASSES_ROOT, 0, none, &noneSize, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
    struct Case {
        const char16_t* path;     // written in the 32-bit view
        const char16_t* stored;   // where it lands
    };
    // Rows 0 and 1 are moved below WOW6432Node. Rows 2 and 3 are branches shared by both views,
    // row 4 already names WOW6432Node and must not get it twice, and row 5 lies outside SOFTWARE,
    // where nothing is moved.
    const Case cases[] = {
        /* 0 */ {u"SOFTWARE\\TALVO\\Utility", u"SOFTWARE\\WOW6432Node\\TALVO\\Utility"},
        /* 1 */
        {u"Software\\TALVO\\OPOS\\USBPortListForNonHLK",
         u"SOFTWARE\\WOW6432Node\\TALVO\\OPOS\\USBPortListForNonHLK"},
        /* 2 */
        {u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\CashDrawer\\D",
         u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\CashDrawer\\D"},
        /* 3 */ {u"SOFTWARE\\Classes\\CLSID\\x", u"SOFTWARE\\Classes\\CLSID\\x"},
        /* 4 */ {u"SOFTWARE\\WOW6432Node\\Y", u"SOFTWARE\\WOW6432Node\\Y"},
        /* 5 */ {u"SYSTEM\\CurrentControlSet\\x", u"SYSTEM\\CurrentControlSet\\x"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Each row stores a text of its own, so a read that ends up at the key of another row is
        // noticed.
        std::u16string value = u"row" + plat::toUtf16(std::to_string(i));
        ASSERT_EQ(
            plat::regSetString(HKEY_LOCAL_MACHINE, cases[i].path, u"v", value, REG_SZ, plat::RegView::Bits32),
            ERROR_SUCCESS)
            << "row " << i;
        EXPECT_EQ(plat::regGetString(HKEY_LOCAL_MACHINE, cases[i].stored, u"v", plat::RegView::Bits64), value)
            << "row " << i;
        EXPECT_EQ(plat::regGetString(HKEY_LOCAL_MACHINE, cases[i].path, u"v", plat::RegView::Bits32), value)
            << "row " << i;
    }
    // Row 0 and row 1 wrote below this name in the 32-bit view. It must not exist in the default
    // one, which rules out a write to both places.
    EXPECT_FALSE(plat::regKeyExists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\TALVO"));

    // A handle opened in the 32-bit view stays there for what is opened below it.
    HKEY k = open(HKEY_LOCAL_MACHINE, u"SOFTWARE\\TALVO", KEY_READ | KEY_WOW64_32KEY);
    // open() passes plain KEY_READ here without the view flag. The key is found only if the view
    // comes from the parent handle.
    HKEY sub = open(k, u"Utility");
    // With neither data nor size the call only asks whether the value exists.
    EXPECT_EQ(RegQueryValueExW(sub, u"v", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    RegCloseKey(sub);
    RegCloseKey(k);
    // The same again with the handle on SOFTWARE itself, just above the point where the views
    // part. TALVO\Utility has to go through WOW6432Node although the open call names only
    // SOFTWARE.
    k = open(HKEY_LOCAL_MACHINE, u"SOFTWARE", KEY_READ | KEY_WOW64_32KEY);
    sub = open(k, u"TALVO\\Utility");
    EXPECT_EQ(RegQueryValueExW(sub, u"v", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    RegCloseKey(sub);
    RegCloseKey(k);

    // HKCR is the machine's class registration.
    ASSERT_EQ(plat::regSetString(HKEY_CLASSES_ROOT, u"SOTALVO.POSPrinter.140\\CLSID", u"", u"{1}"),
              ERROR_SUCCESS);
    EXPECT_EQ(
        plat::regGetString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Classes\\SOTALVO.POSPrinter.140\\CLSID", u""),
        u"{1}");
}

// The narrow calls take and give 8-bit strings while the registry stores UTF-16. The test checks
// both sides of that: the wide bytes in the store, and sizes counted in narrow characters towards
// the caller.
TEST_F(Registry, NarrowFormsConvertNamesAndStrings)
{
    HKEY k = nullptr;
    DWORD disp = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\TALVO\\OPOS\\PortRelay3.00", 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_SET_VALUE | KEY_QUERY_VALUE, nullptr, &k, &disp),
              ERROR_SUCCESS);
    EXPECT_EQ(disp, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    const char dll[] = "PortHLK.DLL";
    // sizeof counts the NUL: 11 characters and 1 make 12. Stored wide that becomes the 24 bytes
    // the next check compares.
    ASSERT_EQ(RegSetValueExA(k, "QVP", 0, REG_SZ, reinterpret_cast<const BYTE*>(dll), sizeof dll),
              ERROR_SUCCESS);
    EXPECT_EQ(plat::regGetBinary(HKEY_LOCAL_MACHINE, u"SOFTWARE\\TALVO\\OPOS\\PortRelay3.00", u"QVP"),
              wide(u"PortHLK.DLL"));
    char buf[32];
    DWORD size = 4, type = 0;
    // The buffer of 4 is too small, and the size reported must be 12, not the 24 bytes held in the
    // store. A caller that allocates by this number then has exactly enough.
    EXPECT_EQ(RegQueryValueExA(k, "qvp", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, sizeof dll);   // in narrow characters, terminator included
    size = sizeof buf;
    ASSERT_EQ(RegQueryValueExA(k, "QVP", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size), ERROR_SUCCESS);
    EXPECT_EQ(std::string(buf, size), std::string(dll, sizeof dll));
    EXPECT_EQ(RegDeleteValueA(k, "QVP"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(k, "QVP"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(k);
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\TALVO\\OPOS\\PortRelay3.00"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\TALVO\\OPOS\\PortRelay3.00"),
              ERROR_FILE_NOT_FOUND);
}

// Alternates between this process and the reg tool on the same hive. No reset is called in
// between, so each side has to notice by itself that the file has changed.
TEST_F(Registry, TwoProcessesSeeEachOthersWrites)
{
    const char16_t* dev = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\LineDisplay\\LD1";
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, dev, u"Port", u"COM3"), ERROR_SUCCESS);
    HKEY held = open(HKEY_LOCAL_MACHINE, dev);   // stays open across the other process's changes

    std::string out;
    ASSERT_EQ(
        runReg({"query", "HKLM\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\LineDisplay\\LD1", "/v", "Port"}, &out),
        0)
        << out;
    EXPECT_NE(out.find("COM3"), std::string::npos) << out;

    ASSERT_EQ(runReg({"add", "HKLM\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\LineDisplay\\LD1", "/v", "Port",
                      "/d", "COM9", "/f"}),
              0);
    // 0x2580 is 2 * 4096 + 5 * 256 + 8 * 16 = 9600; the tool takes hexadecimal for a DWORD.
    ASSERT_EQ(runReg({"add", "HKLM\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\LineDisplay\\LD1", "/v", "Baud",
                      "/t", "REG_DWORD", "/d", "0x2580"}),
              0);
    EXPECT_EQ(plat::regGetString(HKEY_LOCAL_MACHINE, dev, u"Port"), u"COM9");
    DWORD baud = 0, size = 4;
    // The handle was opened before the tool added "Baud". It refers to the key as it is now and
    // not to a copy taken at opening.
    EXPECT_EQ(RegQueryValueExW(held, u"Baud", nullptr, nullptr, reinterpret_cast<BYTE*>(&baud), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(baud, 9600u);
    // Without /f an existing value is kept, and the refusal is an error.
    EXPECT_EQ(runReg({"add", "HKLM\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\LineDisplay\\LD1", "/v", "Port",
                      "/d", "X"},
                     &out),
              1);
    // The tool deletes LineDisplay together with LD1 below it, where RegDeleteKeyW refuses a key
    // that has sub-keys. The held handle thereby loses its key.
    EXPECT_EQ(runReg({"delete", "HKLM\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\LineDisplay"}), 0);
    EXPECT_EQ(RegQueryValueExW(held, u"Baud", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
    RegCloseKey(held);
    EXPECT_EQ(runReg({"query", "HKLM\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\LineDisplay"}, &out), 1);
}

// Two processes each add 40 values to the same key at the same time. A writer that saved from a
// state older than the other's last write would drop values, and the final count shows it.
TEST_F(Registry, ConcurrentWritersInTwoProcessesLoseNothing)
{
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\C", u"start", 0), ERROR_SUCCESS);
    const int n = 40;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The forked child inherits a copy of the hives the parent has loaded. Dropping it makes
        // the child behave like a separate program that reads the file.
        plat::resetRegistry();
        int bad = 0;
        for (int i = 0; i < n; ++i)
            bad += plat::regSetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\C",
                                     plat::toUtf16("child" + std::to_string(i)),
                                     static_cast<DWORD>(i)) != ERROR_SUCCESS;
        // _exit skips the clean-up of the test framework and the fixture, which belongs to the
        // parent. Failures are counted and passed on in the exit code, because an EXPECT in the
        // child would not reach the parent's result.
        _exit(bad ? 1 : 0);
    }
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\C",
                                    plat::toUtf16("parent" + std::to_string(i)), static_cast<DWORD>(i)),
                  ERROR_SUCCESS);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // 40 from each side and the value "start" set before the fork: 2 * 40 + 1 = 81.
    EXPECT_EQ(plat::regValueNames(HKEY_LOCAL_MACHINE, u"SOFTWARE\\C").size(), static_cast<size_t>(2 * n + 1));
}

// Installed as a hook to end the process after the new hive text is written to a temporary file
// and before that file takes the hive's place. _exit runs no clean-up, so the temporary stays
// behind as after a kill; the code 42 tells this end from a normal one.
void crashBeforeReplace() { _exit(42); }

// Kills a child in the middle of a write, then checks that the old hive is intact, still loads and
// can be written again.
TEST_F(Registry, AWriteCutShortLeavesThePreviousHive)
{
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Keep", u"v", u"old"), ERROR_SUCCESS);
    std::string hive = plat::reg::hiveFilePath(HKEY_LOCAL_MACHINE);
    std::string before = plat::readFile(hive).value_or("");

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The hook is set in the child only, so the parent's own writes further down run to their
        // end.
        plat::reg::setBeforeReplaceHook(crashBeforeReplace);
        plat::regSetString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Keep", u"v", u"new");
        // Reached only if the hook did not run. The parent then sees 0 where it wants 42, and the
        // test cannot pass without having cut a write short.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 42);

    // The half-done write left its temporary beside the hive; the hive itself is untouched.
    auto names = plat::listDirectory(plat::parentPath(hive));
    bool stray = false;
    // Temporaries share the prefix of the lock file, which is there in normal use and therefore
    // left out. Any other name with this prefix is the half-done write.
    for (const auto& n : names) stray |= n.rfind(".HKLM.reg.", 0) == 0 && n != ".HKLM.reg.lock";
    EXPECT_TRUE(stray);
    EXPECT_EQ(plat::readFile(hive).value_or(""), before);
    plat::resetRegistry();
    EXPECT_EQ(plat::regGetString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Keep", u"v"), u"old");
    EXPECT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Keep", u"v", u"newer"), ERROR_SUCCESS);
    EXPECT_EQ(plat::regGetString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Keep", u"v"), u"newer");

    // A hive damaged by hand is reported and never overwritten.
    ASSERT_TRUE(plat::writeFileAtomic(
        hive, "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\X]\n\"a\"=hex:zz\n"));
    // The bad hex makes the file unreadable as a hive. The write is refused because saving would
    // replace the damaged file with what little could be read from it; the last check confirms
    // that the text is still there.
    EXPECT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Keep", u"w", 1), ERROR_REGISTRY_CORRUPT);
    HKEY k = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE", 0, KEY_READ, &k), ERROR_REGISTRY_CORRUPT);
    EXPECT_NE(plat::readFile(hive).value_or("").find("hex:zz"), std::string::npos);
}

// Checks the modes of the files and of the folder: the machine hive may be read by all, the user's
// own hive by its owner alone.
TEST_F(Registry, HiveFilesAreNotWritableByOthers)
{
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\M", u"x", 1), ERROR_SUCCESS);
    ASSERT_EQ(plat::regSetDword(HKEY_CURRENT_USER, u"Software\\M", u"x", 1), ERROR_SUCCESS);
    struct stat st {};
    ASSERT_EQ(stat(plat::reg::hiveFilePath(HKEY_LOCAL_MACHINE).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    ASSERT_EQ(stat(plat::reg::hiveFilePath(HKEY_CURRENT_USER).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(plat::parentPath(plat::reg::hiveFilePath(HKEY_LOCAL_MACHINE)).c_str(), &st), 0);
    // The mask 0022 picks the write bits of group and others. The folder matters as much as the
    // files, since on POSIX systems write permission on a folder is what allows a file in it to be
    // replaced.
    EXPECT_EQ(st.st_mode & 0022, 0u);
}

// Switches the process to a second root and back. Hives loaded for one root must not answer for
// the other.
TEST_F(Registry, EachMachineRootHasItsOwnHives)
{
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\First", u"x", 1), ERROR_SUCCESS);
    std::string second = at("second");
    ASSERT_TRUE(plat::createDirectories(second, 0700));
    setenv("POSSUITE_ROOT", second.c_str(), 1);
    plat::resetMachineRoot();   // as a test fixture does, without telling the registry
    // Only the machine root was reset, not the registry. The registry has to notice the new root
    // itself and not go on with the hive it holds.
    EXPECT_FALSE(plat::regKeyExists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\First"));
    EXPECT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Second", u"x", 1), ERROR_SUCCESS);
    // The hive file lies one folder below the machine root, so taking the parent twice leads back
    // to the root.
    EXPECT_EQ(plat::parentPath(plat::parentPath(plat::reg::hiveFilePath(HKEY_LOCAL_MACHINE))), second);
    setenv("POSSUITE_ROOT", m_root.c_str(), 1);
    plat::resetMachineRoot();
    EXPECT_TRUE(plat::regKeyExists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\First"));
    EXPECT_FALSE(plat::regKeyExists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Second"));
}

// Takes a branch out to a file and back in with the tool, then checks what the tool does with a
// bad file, an unknown command and a number too large for its type.
TEST_F(Registry, ToolExportsAndImportsFiles)
{
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\MICR\\M1", u"",
                                 u"Prog.Id"),
              ERROR_SUCCESS);
    std::string file = at("micr.reg");
    std::string out;
    ASSERT_EQ(runReg({"export", "HKLM\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\MICR", file}, &out), 0) << out;
    EXPECT_EQ(runReg({"export", "HKLM\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\MICR", file}, &out),
              1);   // exists, no /y
    // The branch is deleted so that its return can come only from the import. The refused second
    // export has left the file from the first one in place.
    ASSERT_EQ(plat::regDeleteTree(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\MICR"),
              ERROR_SUCCESS);
    ASSERT_EQ(runReg({"import", file}, &out), 0) << out;
    EXPECT_EQ(plat::regGetString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\MICR\\M1", u""),
              u"Prog.Id");

    ASSERT_TRUE(plat::writeFileAtomic(
        file, "Windows Registry Editor Version 5.00\n[HKLM\\SOFTWARE\\Z]\n\"a\"=dword:xyz\n"));
    EXPECT_EQ(runReg({"import", file}, &out), 1);
    EXPECT_NE(out.find("line 3"), std::string::npos) << out;
    EXPECT_EQ(runReg({"frobnicate"}, &out), 1);
    // 4294967296 is 2^32, one more than a DWORD can hold, and is refused instead of being cut to
    // 0. The same number fits a QWORD.
    EXPECT_EQ(runReg({"add", "HKLM\\SOFTWARE\\Z", "/v", "n", "/t", "REG_DWORD", "/d", "4294967296"}, &out),
              1);
    EXPECT_EQ(runReg({"add", "HKLM\\SOFTWARE\\Z", "/v", "n", "/t", "REG_QWORD", "/d", "4294967296"}, &out), 0)
        << out;
    // Stored with the low byte first, 2^32 is four zero bytes and then a 1.
    EXPECT_EQ(plat::regGetBinary(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Z", u"n"), (Bytes{0, 0, 0, 0, 1, 0, 0, 0}));
}

// "a\a\...\a", levels deep.
std::u16string deepPath(size_t levels)
{
    std::u16string p;
    // The separator goes before every name but the first, since a path must not start with a
    // backslash. Three levels give "a\a\a", and 0 gives an empty string.
    for (size_t i = 0; i < levels; ++i) p += i ? u"\\a" : u"a";
    return p;
}

// Tests the depth limit by every route a key can take into the registry: created from a root,
// created below a handle, imported as text, and read from a hive file.
TEST_F(Registry, KeysMayBeAtMost512LevelsDeep)
{
    // Row expectations: the documented limit of kMaxKeyDepth levels below the hive root.
    struct Case {
        HKEY root;
        size_t levels;   // of the name given below root
        LSTATUS result;
    };
    // The limit counts from the hive root and not from the root named in the call.
    // HKEY_CLASSES_ROOT already stands two levels down, so 2 + 510 = 512 is allowed and 2 + 511 =
    // 513 is not.
    const Case cases[] = {
        /* 0 */ {HKEY_LOCAL_MACHINE, 512, ERROR_SUCCESS},
        /* 1 */ {HKEY_LOCAL_MACHINE, 513, ERROR_INVALID_PARAMETER},
        /* 2 */ {HKEY_CLASSES_ROOT, 510, ERROR_SUCCESS},   // below SOFTWARE\Classes: 512
        /* 3 */ {HKEY_CLASSES_ROOT, 511, ERROR_INVALID_PARAMETER},
        /* 4 */ {HKEY_CURRENT_USER, 513, ERROR_INVALID_PARAMETER},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        HKEY k = nullptr;
        std::u16string path = deepPath(cases[i].levels);
        EXPECT_EQ(
            RegCreateKeyExW(cases[i].root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
            cases[i].result)
            << "row " << i;
        // k is null at the start of each row, so it is closed only where a key was really opened.
        if (k) RegCloseKey(k);
    }
    // Through a handle the levels count from the hive root too.
    HKEY mid = create(HKEY_LOCAL_MACHINE, deepPath(500).c_str());
    HKEY k = nullptr;
    // The handle stands at level 500: 500 + 13 = 513 is refused, and 500 + 12 = 512 below is the
    // last depth allowed.
    EXPECT_EQ(RegCreateKeyExW(mid, deepPath(13).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCreateKeyExW(mid, deepPath(12).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(k);
    RegCloseKey(mid);

    // An import refuses the deep key with its line, before anything is written.
    std::string deep = plat::toUtf8(deepPath(513));
    auto r = plat::importRegistryText("Windows Registry Editor Version 5.00\n[HKLM\\Before]\n[HKLM\\" + deep +
                                      "]\n");
    EXPECT_EQ(r.status, ERROR_BAD_FORMAT);
    EXPECT_NE(r.message.find("line 3"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("512 levels"), std::string::npos) << r.message;
    EXPECT_FALSE(plat::regKeyExists(HKEY_LOCAL_MACHINE, u"Before"));
    std::string fine = plat::toUtf8(deepPath(512));
    r = plat::importRegistryText("Windows Registry Editor Version 5.00\n[HKLM\\" + fine +
                                 "]\n\"v\"=dword:00000001\n");
    EXPECT_EQ(r.status, ERROR_SUCCESS) << r.message;
    EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, deepPath(512), u"v"), 1u);
    // The 32-bit view adds WOW6432Node below SOFTWARE.
    std::string view32 = "SOFTWARE\\" + plat::toUtf8(deepPath(511));
    r = plat::importRegistryText("Windows Registry Editor Version 5.00\n[HKLM\\" + view32 + "]\n",
                                 plat::RegView::Bits32);
    EXPECT_EQ(r.status, ERROR_INVALID_PARAMETER);
    EXPECT_NE(r.message.find("line 2"), std::string::npos) << r.message;

    // A hive file holding a deeper key is read without it and is not written again.
    std::string hive = plat::reg::hiveFilePath(HKEY_LOCAL_MACHINE);
    // The deep key stands between two ordinary ones, so the check of "After" shows that reading
    // goes on behind it.
    const std::string text =
        "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Keep]\n\"v\"=\"x\"\n\n"
        "[HKEY_LOCAL_MACHINE\\" +
        deep +
        "]\n\"deep\"=dword:00000001\n\n"
        "[HKEY_LOCAL_MACHINE\\After]\n\"w\"=dword:00000002\n";
    ASSERT_TRUE(plat::writeFileAtomic(hive, text));
    EXPECT_EQ(plat::regGetString(HKEY_LOCAL_MACHINE, u"Keep", u"v"), u"x");
    EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, u"After", u"w"), 2u);
    // Not even the upper levels of the refused path appear, although they would be within the
    // limit.
    EXPECT_FALSE(plat::regKeyExists(HKEY_LOCAL_MACHINE, u"a"));
    // Writing would save the hive without the deep key and so lose it from the file. That is why a
    // hive read with something left out takes no more writes.
    EXPECT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, u"Keep", u"n", 1), ERROR_REGISTRY_CORRUPT);
    EXPECT_TRUE(plat::readFile(hive).value_or("") == text);
}

// Writes a good hive, cuts its text at chosen places and puts each piece back as the hive file.
// What stands before the cut must still read, and a file that is not whole must not be written
// over.
TEST_F(Registry, ACutHiveKeepsItsKeysAndIsNotWritten)
{
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\A", u"s", u"text"), ERROR_SUCCESS);
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\B", u"Num", 0x12345678), ERROR_SUCCESS);
    ASSERT_EQ(plat::regSetValue(HKEY_LOCAL_MACHINE, u"SOFTWARE\\B", u"Bin", REG_BINARY, {0x0A, 0x0B, 0x0C}),
              ERROR_SUCCESS);
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\C", u"t", u"after"), ERROR_SUCCESS);
    const std::string hive = plat::reg::hiveFilePath(HKEY_LOCAL_MACHINE);
    const std::string whole = plat::readFile(hive).value_or("");
    // The file as written before hive files had their first and last marker lines.
    std::string older = whole;
    // The loop takes the two marker lines out of the text. Each has to be found first, so a change
    // in the way hives are written fails here and does not quietly weaken the rows built on it.
    for (const std::string marker : {";@sealed\n", "\n;@end\n"}) {
        size_t at = older.find(marker);
        ASSERT_NE(at, std::string::npos) << marker;
        older.erase(at, marker.size());
    }
    auto cutAfter = [](const std::string& text, const std::string& what) {
        size_t at = text.find(what);
        // When the piece to cut at is missing, the text returned is no hive at all. The row then
        // fails at its first read instead of testing an uncut file.
        return at == std::string::npos ? std::string("(not found)") : text.substr(0, at + what.size());
    };
    auto cutBefore = [](const std::string& text, const std::string& what) {
        size_t at = text.find(what);
        return at == std::string::npos ? std::string("(not found)") : text.substr(0, at);
    };
    // num empty means the value must not be found. In row 0 the cut leaves "dword:12345", which
    // would pass as the number 0x12345 if short dwords were taken, so the value must be dropped.
    // In row 3 the cut falls between two keys and leaves no broken line; only the missing end
    // marker gives it away. Row 8 is the reverse, text after that marker.
    struct Case {
        std::string text;
        bool writable;
        std::optional<DWORD> num;
        bool bin;   // "Bin" reads whole
        bool c;     // SOFTWARE\C is there
    };
    // Rows: each file is a cut (or whole) form of the hive written above.
    const Case cases[] = {
        /* 0 */ {cutAfter(whole, "\"Num\"=dword:12345"), false, std::nullopt, false, false},
        /* 1 */ {cutAfter(whole, "\"Bin\"=hex:0a,0b,0"), false, 0x12345678u, false, false},
        /* 2 */ {cutAfter(whole, "\"Bin\"=hex:0a,0b,"), false, 0x12345678u, false, false},
        /* 3 */ {cutBefore(whole, "[HKEY_LOCAL_MACHINE\\SOFTWARE\\C]"), false, 0x12345678u, true, false},
        /* 4 */ {cutAfter(whole, "[HKEY_LOCAL_MACHINE\\SOFTWARE\\C"), false, 0x12345678u, true, false},
        /* 5 */ {cutAfter(older, "\"Num\"=dword:12345"), false, std::nullopt, false, false},
        /* 6 */ {cutAfter(older, "\"Bin\"=hex:0a,0b,0"), false, 0x12345678u, false, false},
        /* 7 */ {older, true, 0x12345678u, true, true},   // older files still load
        /* 8 */ {whole + "[HKEY_LOCAL_MACHINE\\Appended]\n", false, 0x12345678u, true, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Each row replaces the whole file, so rows do not depend on each other, and the registry
        // has to take up the new file without a reset.
        ASSERT_TRUE(plat::writeFileAtomic(hive, c.text)) << "row " << i;
        EXPECT_EQ(plat::regGetString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\A", u"s"), u"text") << "row " << i;
        EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\B", u"Num"), c.num) << "row " << i;
        // A missing value compares unequal to the three bytes, so "absent" and "cut short" both
        // count as false, and a shortened list is not accepted as the value.
        EXPECT_EQ(plat::regGetBinary(HKEY_LOCAL_MACHINE, u"SOFTWARE\\B", u"Bin") == Bytes({0x0A, 0x0B, 0x0C}),
                  c.bin)
            << "row " << i;
        EXPECT_EQ(plat::regKeyExists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\C"), c.c) << "row " << i;
        // The write comes after the reads and decides the row: allowed for a complete file, marked
        // or unmarked, refused for the rest. Where it is refused, the file is compared with the
        // text put there.
        EXPECT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\A", u"w", 1),
                  c.writable ? ERROR_SUCCESS : ERROR_REGISTRY_CORRUPT)
            << "row " << i;
        if (!c.writable) {
            EXPECT_TRUE(plat::readFile(hive).value_or("") == c.text) << "row " << i;
        }
    }

    // The tool says so and still shows what is there.
    ASSERT_TRUE(plat::writeFileAtomic(hive, cases[0].text));
    std::string out;
    EXPECT_EQ(runReg({"add", "HKLM\\SOFTWARE\\A", "/v", "w", "/d", "x"}, &out), 1);
    EXPECT_NE(out.find("the hive file is damaged"), std::string::npos) << out;
    EXPECT_EQ(runReg({"query", "HKLM\\SOFTWARE\\A"}, &out), 0);
    EXPECT_NE(out.find("text"), std::string::npos) << out;
    EXPECT_EQ(plat::readFile(hive).value_or(""), cases[0].text);
}

// A complete hive with both markers. The tests below compare the pointer itself with this array to
// tell the undamaged row from the others, so rows have to use the constant and not a copy of its
// text.
const char kWholeHive[] = "Windows Registry Editor Version 5.00\n;@sealed\n\n"
                          "[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\n\"s\"=\"text\"\n\n;@end\n";
// Sealed, cut inside the dword of line 8.
const char kCutHive[] = "Windows Registry Editor Version 5.00\n;@sealed\n\n"
                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\A]\n\"s\"=\"text\"\n\n"
                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\B]\n\"Num\"=dword:12345";
// The fault is in the first value and there are no markers, so unlike the cut hive this one gives
// nothing to read, not even its first key.
const char kUnreadableHive[] =
    "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\X]\n\"a\"=hex:zz\n";

// Puts prepared hive files in place and runs the tool on them. A read succeeds when what it asks
// for survived, but the message naming the file has to appear whether or not the command succeeds.
TEST_F(Registry, TheToolNamesADamagedHiveFile)
{
    // A first write makes the folder and the hive file; the rows then replace the file.
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\A", u"x", 1), ERROR_SUCCESS);
    const std::string hive = plat::reg::hiveFilePath(HKEY_LOCAL_MACHINE);
    const std::string named = "the hive file " + hive + " is damaged";
    // Rows 1 and 2 run the same command and look for two different parts of its output: that the
    // value was not found, and the line where the file breaks off.
    struct Case {
        const char* text;
        std::vector<std::string> args;
        int code;
        const char* says;   // besides the file's name, when damaged
    };
    // Rows: a read shows what the file still holds and fails only for what is missing; every
    // command on a damaged file names it on standard error.
    const Case cases[] = {
        /* 0 */ {kCutHive, {"query", "HKLM\\SOFTWARE\\A"}, 0, "text"},
        /* 1 */ {kCutHive, {"query", "HKLM\\SOFTWARE\\B", "/v", "Num"}, 1, "'Num' was not found"},
        /* 2 */ {kCutHive, {"query", "HKLM\\SOFTWARE\\B", "/v", "Num"}, 1, "line 8: the value is cut short"},
        /* 3 */ {kCutHive, {"add", "HKLM\\SOFTWARE\\A", "/v", "w", "/d", "x"}, 1, "the hive file is damaged"},
        /* 4 */ {kUnreadableHive, {"query", "HKLM\\SOFTWARE"}, 1, "nothing in it can be read"},
        /* 5 */ {kWholeHive, {"query", "HKLM\\SOFTWARE\\A"}, 0, "text"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        ASSERT_TRUE(plat::writeFileAtomic(hive, c.text)) << "row " << i;
        std::string out;
        EXPECT_EQ(runReg(c.args, &out), c.code) << "row " << i << ": " << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << "row " << i << ": " << out;
        // Works in both directions: the damage message must be there for a damaged file and must
        // be missing for the whole one.
        EXPECT_EQ(out.find(named) != std::string::npos, c.text != kWholeHive) << "row " << i << ": " << out;
        // Neither the reads nor the refused add may change the file, damaged or not.
        EXPECT_EQ(plat::readFile(hive).value_or(""), c.text) << "row " << i;
    }
}

// Counts trace lines while the same file is read several times. A damaged hive gives one line for
// each load of the file and not one for each call, and a repaired or removed file clears the
// damage.
TEST_F(Registry, ADamagedHiveIsSaidOncePerLoad)
{
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\A", u"x", 1), ERROR_SUCCESS);
    // The registry's trace lines, for as long as the test runs.
    struct Lines {
        std::vector<std::string> seen;
        // Registers this object's address with the sink, so the object has to stay where it is
        // while tracing is on. As a local variable of the test it does.
        Lines()
        {
            plat::setTraceEnabled(true);
            plat::setTraceSink(&collect, this);
        }
        ~Lines()
        {
            // The sink is taken away before the object it points to is gone. Being in the
            // destructor, this also happens when an ASSERT leaves the test early.
            plat::setTraceSink(nullptr, nullptr);
            plat::setTraceEnabled(false);
        }
        static void collect(std::string_view line, void* self)
        {
            // Keeps only lines that start with the registry's prefix, so trace output from other
            // parts of the platform cannot disturb the count.
            if (line.find("registry: ") == 0) static_cast<Lines*>(self)->seen.emplace_back(line);
        }
    } trace;
    std::vector<std::string>& lines = trace.seen;
    const std::string hive = plat::reg::hiveFilePath(HKEY_LOCAL_MACHINE);
    struct Case {
        const char* text;   // nullptr: the file is removed
        LSTATUS read;       // of SOFTWARE\A
        bool damaged;
        bool readable;
    };
    // The rows go from cut to unreadable to whole to missing, so each follows a different state
    // and has to replace what the registry noted for the one before. readable has no meaning in
    // the rows without damage.
    const Case cases[] = {
        /* 0 */ {kCutHive, ERROR_SUCCESS, true, true},   // read as far as it goes
        /* 1 */ {kUnreadableHive, ERROR_REGISTRY_CORRUPT, true, false},
        /* 2 */ {kWholeHive, ERROR_SUCCESS, false, false},
        /* 3 */ {nullptr, ERROR_FILE_NOT_FOUND, false, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        if (c.text)
            ASSERT_TRUE(plat::writeFileAtomic(hive, c.text)) << "row " << i;
        else
            ASSERT_EQ(::unlink(hive.c_str()), 0) << "row " << i;
        // Cleared after the file is replaced and before the first read, so the count belongs to
        // the file of this row alone.
        lines.clear();
        // Three opens of an unchanged file, successful or not, must together cause one trace line
        // at most.
        for (int read = 0; read < 3; ++read) {
            HKEY k = nullptr;
            EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\A", 0, KEY_READ, &k), c.read)
                << "row " << i;
            if (k) RegCloseKey(k);
        }
        // A read of the whole tree after reads of one key is no new load of the file.
        char16_t name[256];
        DWORD size = 256;
        (void)RegEnumKeyExW(HKEY_LOCAL_MACHINE, 0, name, &size, nullptr, nullptr, nullptr, nullptr);
        const auto damage = plat::registryDamage();
        ASSERT_EQ(damage.size(), c.damaged ? 1u : 0u) << "row " << i;
        ASSERT_EQ(lines.size(), c.damaged ? 1u : 0u) << "row " << i;
        // The checks below use the first entry of both lists, which exists only for a damaged
        // file.
        if (!c.damaged) continue;
        EXPECT_EQ(damage[0].file, hive) << "row " << i;
        EXPECT_EQ(damage[0].readable, c.readable) << "row " << i;
        EXPECT_NE(damage[0].what.find("line "), std::string::npos) << "row " << i << ": " << damage[0].what;
        // The trace line is the public description with a prefix, so the trace and a caller of
        // describeRegistryDamage say the same.
        EXPECT_EQ(lines[0], "registry: " + plat::describeRegistryDamage(damage[0])) << "row " << i;
    }
}

// A process that reads one key builds only that key's path from the file; it must answer as the
// whole tree does, however the file spells and orders its keys.
TEST_F(Registry, AReadOfOneKeyAnswersAsTheWholeHive)
{
    // A first write makes the folder; the file is replaced below.
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\A", u"x", 1), ERROR_SUCCESS);
    const std::string hive = plat::reg::hiveFilePath(HKEY_LOCAL_MACHINE);
    // The file spells its keys in awkward but acceptable ways: a key in two separate blocks,
    // another in different case after it has already appeared as a parent, doubled and trailing
    // backslashes, letters outside ASCII, and "Deeper", which starts with the name of its sibling
    // "Deep".
    ASSERT_TRUE(
        plat::writeFileAtomic(hive,
                              "Windows Registry Editor Version 5.00\n;@sealed\n\n"
                              "[HKEY_LOCAL_MACHINE]\n\n"
                              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Deep\\Er\\Key]\n\"v\"=\"deep\"\n\n"
                              "[hkey_local_machine\\software\\DEEP]\n;@owner=someone\n"
                              "\"w\"=\"two\"\n\n"
                              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\\\Doubled\\\\Part\\]\n\"d\"=\"x\"\n\n"
                              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\\xC3\x89t\xC3\xA9]\n\"e\"=\"\xC3\xA9\"\n\n"
                              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Deep\\Er\\Key]\n\"v2\"=\"again\"\n\n"
                              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Deeper]\n\"z\"=\"sibling\"\n\n"
                              ";@end\n"));
    struct Case {
        const char16_t* key;
        const char16_t* value;
        std::optional<std::u16string> holds;   // nullopt: not found
    };
    // Row 5 asks for a name whose accented letters differ in case from the file, so folding has to
    // go beyond ASCII. Row 7 asks for "Dee", the beginning of two real names, which a comparison
    // by prefix would wrongly accept.
    const Case cases[] = {
        /* 0 */ {u"SOFTWARE\\Deep\\Er\\Key", u"v", u"deep"},
        /* 1 */ {u"SOFTWARE\\Deep\\Er\\Key", u"v2", u"again"},   // the key's second block
        /* 2 */ {u"software\\deep", u"w", u"two"},
        /* 3 */ {u"SOFTWARE\\Deep\\Er", u"v", std::nullopt},   // there only as a parent
        /* 4 */ {u"SOFTWARE\\Doubled\\Part", u"d", u"x"},
        /* 5 */ {u"SOFTWARE\\\u00E9T\u00C9", u"e", u"\u00E9"},
        /* 6 */ {u"SOFTWARE\\Deeper", u"z", u"sibling"},
        /* 7 */ {u"SOFTWARE\\Dee", u"z", std::nullopt},
        /* 8 */ {u"SOFTWARE\\Deep\\Er\\Key\\Below", u"v", std::nullopt},
    };
    // All rows run twice, once as the first read after a reset and once after the whole tree was
    // loaded. Both must give the same answers.
    for (bool whole : {false, true}) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            plat::resetRegistry();   // as a process that starts now
            if (whole) {             // the whole tree first
                DWORD subKeys = 0;
                // Counting the sub-keys of the hive root cannot be answered from a single path, so
                // it brings in the whole tree. SOFTWARE is the one key there.
                ASSERT_EQ(RegQueryInfoKeyW(HKEY_LOCAL_MACHINE, nullptr, nullptr, nullptr, &subKeys, nullptr,
                                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
                          ERROR_SUCCESS);
                EXPECT_EQ(subKeys, 1u);
            }
            EXPECT_EQ(plat::regGetString(HKEY_LOCAL_MACHINE, cases[i].key, cases[i].value), cases[i].holds)
                << "row " << i << (whole ? " after the whole tree" : "");
        }
    }
    plat::resetRegistry();
    HKEY k = open(HKEY_LOCAL_MACHINE, u"SOFTWARE\\DEEP\\er");
    plat::RegKeySecurity security;
    // "Er" has no block of its own in the file and exists only as part of a longer path. It must
    // still open and have security to return.
    EXPECT_EQ(RegGetKeySecurity(k, &security), ERROR_SUCCESS);   // the parent built with the key
    RegCloseKey(k);
    k = open(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Deep");
    EXPECT_EQ(RegGetKeySecurity(k, &security), ERROR_SUCCESS);
    // The owner stands in the later, differently spelled block of the key. A reader that stopped
    // at the first mention of Deep would miss it.
    EXPECT_EQ(security.owner, "someone");
    RegCloseKey(k);
    // Unusual spelling is no damage: none of the forms in the file may be reported.
    EXPECT_TRUE(plat::registryDamage().empty());
}

// After a read of one key the process holds only that path: whatever needs more (sub-keys,
// another key, a write) must see the whole hive, and another process's change must show.
TEST_F(Registry, AfterAReadOfOneKeyTheWholeHiveIsThere)
{
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\A", u"x", 1), ERROR_SUCCESS);
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\A\\Sub", u"s", 3), ERROR_SUCCESS);
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\B", u"y", 2), ERROR_SUCCESS);
    // Returns the number of direct sub-keys. Asking for it needs more than the path of the key
    // itself, which is why it is used after reads of one key.
    auto subKeysOf = [this](const char16_t* path) {
        HKEY k = open(HKEY_LOCAL_MACHINE, path);
        DWORD n = 0;
        EXPECT_EQ(RegQueryInfoKeyW(k, nullptr, nullptr, nullptr, &n, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(k);
        return n;
    };

    plat::resetRegistry();
    // The first read after the reset takes the deepest path. The reads after it ask for a key on
    // that path and then for counts that include keys beside it, B among them.
    EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\A\\Sub", u"s"), 3u);
    EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\A", u"x"), 1u);   // a key above it
    EXPECT_EQ(subKeysOf(u"SOFTWARE"), 2u);
    EXPECT_EQ(subKeysOf(u"SOFTWARE\\A"), 1u);

    plat::resetRegistry();
    EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\A", u"x"), 1u);
    EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\B", u"y"), 2u);   // another path

    plat::resetRegistry();
    EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\A", u"x"), 1u);
    // The write follows a read of A alone. If the process saved just what it held, B and A\Sub
    // would vanish from the file; the two reads after the reset look for them.
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\C", u"z", 4), ERROR_SUCCESS);
    plat::resetRegistry();
    EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\B", u"y"), 2u);   // the write kept it
    EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\A\\Sub", u"s"), 3u);

    plat::resetRegistry();
    EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\A", u"x"), 1u);
    ASSERT_EQ(runReg({"add", "HKLM\\SOFTWARE\\A", "/v", "x", "/t", "REG_DWORD", "/d", "5", "/f"}), 0);
    // This process already holds A with x = 1 and is not reset. It has to see that the file
    // changed and give 5.
    EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\A", u"x"), 5u);
}

// Leaves temporaries in the folder, one by killing a writer and two by hand, and checks that the
// next write of a hive removes its own and no others.
TEST_F(Registry, StaleTemporariesGoWhenTheHiveIsNextWritten)
{
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Keep", u"v", u"old"), ERROR_SUCCESS);
    ASSERT_EQ(plat::regSetDword(HKEY_USERS, u"S-1\\x", u"v", 1), ERROR_SUCCESS);
    const std::string folder = plat::parentPath(plat::reg::hiveFilePath(HKEY_LOCAL_MACHINE));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        plat::reg::setBeforeReplaceHook(crashBeforeReplace);
        plat::regSetString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Keep", u"v", u"new");
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 42);
    // One more of a writer killed earlier, and one of another hive, which stays until that hive is written.
    ASSERT_TRUE(plat::writeFileAtomic(plat::joinPath(folder, ".HKLM.reg.Ab12Cd"), "half a hive"));
    ASSERT_TRUE(plat::writeFileAtomic(plat::joinPath(folder, ".HKU.reg.Xy34Zw"), "half a hive"));
    // Lists the files with a hive's prefix apart from its lock file, which has the same prefix but
    // is no temporary.
    auto temporaries = [&](const std::string& prefix) {
        std::vector<std::string> found;
        for (const auto& n : plat::listDirectory(folder))
            if (n.rfind(prefix, 0) == 0 && n != prefix + "lock") found.push_back(n);
        return found;
    };
    // One from the killed child and one written by hand. Without this check the later empty list
    // could mean that there was nothing to remove.
    ASSERT_EQ(temporaries(".HKLM.reg.").size(), 2u);

    plat::resetRegistry();
    EXPECT_EQ(plat::regGetString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Keep", u"v"), u"old");
    EXPECT_EQ(temporaries(".HKLM.reg.").size(), 2u);   // reading leaves them
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Keep", u"v", u"newer"), ERROR_SUCCESS);
    EXPECT_EQ(temporaries(".HKLM.reg."), std::vector<std::string>{});
    EXPECT_EQ(temporaries(".HKU.reg."), std::vector<std::string>{".HKU.reg.Xy34Zw"});
    // The lock file matches the pattern of the temporaries and must survive the clean-up, since it
    // goes on being used by later writers.
    EXPECT_TRUE(plat::fileExists(plat::joinPath(folder, ".HKLM.reg.lock")));
    EXPECT_EQ(plat::regGetString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Keep", u"v"), u"newer");
}

// Checks that the tool rejects options it does not know and options that contradict each other,
// names the one at fault, and does so before it changes anything.
TEST_F(Registry, ToolRefusesUnknownAndConflictingOptions)
{
    std::string out;
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // Options are checked wherever they stand: rows 0 and 1 have the same one after and before the
    // key, rows 3 and 4 the same pair in both orders. A repeated /v or /d is refused too, so
    // neither the first nor the last silently wins.
    const Case cases[] = {
        /* 0 */ {{"query", "HKLM\\SOFTWARE", "/reg:16"}, "unknown option /reg:16"},
        /* 1 */ {{"query", "/reg:16", "HKLM\\SOFTWARE"}, "unknown option /reg:16"},
        /* 2 */ {{"add", "HKLM\\SOFTWARE\\T", "/v", "a", "/v", "b", "/d", "x"}, "/v"},
        /* 3 */ {{"add", "HKLM\\SOFTWARE\\T", "/v", "z", "/ve", "/d", "x"}, "/ve"},
        /* 4 */ {{"add", "HKLM\\SOFTWARE\\T", "/ve", "/v", "z", "/d", "x"}, "/ve"},
        /* 5 */ {{"add", "HKLM\\SOFTWARE\\T", "/v", "a", "/d", "x", "/d", "y"}, "/d"},
        /* 6 */ {{"delete", "HKLM\\SOFTWARE\\T", "/v", "a", "/va"}, "/va"},
        /* 7 */ {{"query", "HKLM\\SOFTWARE", "-zz"}, "unknown option -zz"},
        /* 8 */
        {{"add", "HKLM\\SOFTWARE\\T", "/reg:32", "/reg:64"}, "conflicting options /reg:32 and /reg:64"},
        /* 9 */ {{"--bogus"}, "unknown option --bogus"},
        /* 10 */ {{"-x", "HKLM\\SOFTWARE"}, "unknown option -x"},
        /* 11 */ {{"query", "HKLM\\SOFTWARE", "--bogus-option"}, "unknown option --bogus-option"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(runReg(cases[i].args, &out), 1) << "row " << i;
        EXPECT_NE(out.find(cases[i].says), std::string::npos) << "row " << i << ": " << out;
    }
    // Several rows would have created this key had the tool acted before reading all its options.
    EXPECT_FALSE(plat::regKeyExists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\T"));

    // delete asks nothing, so its usage offers no /f to skip a question (which add still has).
    ASSERT_EQ(runReg({"/?"}, &out), 0);
    size_t del = out.find("reg delete");
    ASSERT_NE(del, std::string::npos) << out;
    // Cuts the one usage line out of the text, from "reg delete" up to the line end, so that the
    // /f offered for add on another line does not count.
    std::string deleteLine = out.substr(del, out.find('\n', del) - del);
    EXPECT_EQ(deleteLine.find("/f"), std::string::npos) << deleteLine;
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Gone", u"x", 1), ERROR_SUCCESS);
    // Although the usage does not offer it, delete still accepts /f and goes ahead.
    EXPECT_EQ(runReg({"delete", "HKLM\\SOFTWARE\\Gone", "/f"}, &out), 0) << out;
    EXPECT_FALSE(plat::regKeyExists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Gone"));
}

// A NUL inside a key or value name is refused with its line. Kept, it would end the name early for
// callers that read names as terminated strings.
TEST_F(Registry, ImportRefusesANulInANameWithItsLine)
{
    using namespace std::string_literals;
    const std::string h = "Windows Registry Editor Version 5.00\n";
    struct Case {
        std::string text;
        const char* where;
    };
    const Case cases[] = {
        /* 0 */ {h + "[HKLM\\SOFTWARE\\N\0cut]\n"s, "line 2"},
        /* 1 */ {h + "[HKLM\\SOFTWARE\\N]\n\"na\0me\"=\"v\"\n"s, "line 3"},
        /* 2 */ {h + "\n[HKLM\\SOFTWARE\\N]\n\"ok\"=\"v\"\n\"\0\"=dword:00000001\n"s, "line 5"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto r = plat::importRegistryText(cases[i].text);
        EXPECT_EQ(r.status, ERROR_BAD_FORMAT) << "row " << i;
        EXPECT_NE(r.message.find(cases[i].where), std::string::npos) << "row " << i << ": " << r.message;
        EXPECT_NE(r.message.find("NUL"), std::string::npos) << "row " << i << ": " << r.message;
    }
    // Row 2 has a valid key and a valid value ahead of its fault, and even these must not have
    // been stored.
    EXPECT_FALSE(plat::regKeyExists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\N"));
}

}   // namespace

namespace {

// Feeds the import with text that is wrong in its encoding, its size, its continued lines or its
// escapes. Line and reason are both checked, and afterwards come the nearest forms that must still
// be accepted.
TEST_F(Registry, ImportRefusesBadTextWithItsLineAndChangesNothing)
{
    using namespace std::string_literals;
    const std::string h = "Windows Registry Editor Version 5.00\n";
    const std::string key = "[HKLM\\SOFTWARE\\Bad]\n";
    // UTF-16LE with its BOM, from plain ASCII with the given code units spliced in at the end.
    auto utf16 = [](const std::string& ascii, std::u16string tail, bool oddByte) {
        std::string t = "\xFF\xFE";
        // Each ASCII character becomes two bytes, the second of them zero. The braces build a
        // string from two characters and so keep that zero.
        for (char c : ascii) t += std::string{c, '\0'};
        for (char16_t c : tail) t += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        if (oddByte) t += 'x';
        return t;
    };
    // 2 << 20 is two million and some characters, over the limit of 1 MiB for a value in either
    // encoding.
    const std::string big(2u << 20, 'a');
    struct Case {
        std::string text;
        const char* where;
        const char* why;
    };
    // For a hex list that breaks off, the line expected is the one where the value began, 3, even
    // when more lines follow it. The lone surrogates are tried in both encodings: as code units in
    // UTF-16 and as the three bytes ED A0 80 in UTF-8.
    const Case cases[] = {
        {"", "line 1", "empty"},
        {"\xEF\xBB\xBF", "line 1", "empty"},
        {"\xFF\xFE", "line 1", "empty"},
        {" \r\n\n", "line 1", "empty"},
        {h + key + "\"a\"=\"caf\xC3\"\n", "line 3", "UTF-8"},
        {h + key + "\"a\"=\"\xED\xA0\x80\"\n", "line 3", "UTF-8"},   // a surrogate
        {h + key + "\"a\"=\"\xC0\xAF\"\n", "line 3", "UTF-8"},       // an overlong slash
        {h + "\n" + key + "\"a\"=\"\xF4\x90\x80\x80\"\n", "line 4", "UTF-8"},
        {utf16(h + key + "\"a\"=\"", u"\xD800\"\n", false), "line 3", "UTF-16"},
        {utf16(h + key + "\"a\"=\"", u"\xDC00\"\n", false), "line 3", "UTF-16"},
        {utf16(h + key + "\"a\"=\"b\"\n", u"", true), "line 4", "UTF-16"},
        {h + key + "\"a\"=\"cut\0here\"\n"s, "line 3", "NUL"},
        {h + key + "\"a\"=\"" + big + "\"\n", "line 3", "more than 1 MiB"},
        {h + key + "\"" + std::string(100000, 'n') + "\"=\"v\"\n", "line 3", "more than 255"},
        {h + key + "\"" + std::string(256, 'n') + "\"=dword:00000001\n", "line 3", "256 characters"},
        {h + key + "\"b\"=hex:01,02,\\\n", "line 3", "ends in '\\' at the end of the file"},
        {h + key + "\"b\"=hex:01,02,\\\n  03,\\\n\n\n", "line 3", "at the end of the file"},
        {h + key + "\"b\"=hex:01,02,\\", "line 3", "at the end of the file"},
        {h + key + "\"a\"=\"a\\qb\"\n", "line 3", "unknown escape '\\q' in the string value"},
        {h + key + "\"a\\tb\"=\"v\"\n", "line 3", "unknown escape '\\t' in the value name"},
        // Only hex lists go on over lines: a string's last backslash leaves its quote open.
        {h + key + "\"a\"=\"abc\\\n  def\"\n", "line 3", "string value without closing quote"},
        {h + key + "@=\"abc\\\ndef\"\n", "line 3", "string value without closing quote"},
        {h + key + "\"a\"=dword:0000\\\n0001\n", "line 3", "dword"},
    };
    // A good import first, so that the hive file exists and has content. Comparing two empty texts
    // at the end would prove nothing.
    ASSERT_EQ(plat::importRegistryText(h + "[HKLM\\SOFTWARE\\Kept]\n\"v\"=\"1\"\n").status, ERROR_SUCCESS);
    const std::string before = plat::readFile(plat::reg::hiveFilePath(HKEY_LOCAL_MACHINE)).value_or("");
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto r = plat::importRegistryText(cases[i].text);
        EXPECT_EQ(r.status, ERROR_BAD_FORMAT) << "row " << i;
        EXPECT_NE(r.message.find(cases[i].where), std::string::npos) << "row " << i << ": " << r.message;
        EXPECT_NE(r.message.find(cases[i].why), std::string::npos) << "row " << i << ": " << r.message;
    }
    // The tool names the file beside the line and the reason.
    const std::string file = plat::joinPath(m_root, "continued.reg");
    // The same fault as in one of the rows, now through the tool, whose message must put the file
    // name ahead of the line number.
    ASSERT_TRUE(plat::writeFileAtomic(file, h + key + "\"a\"=\"abc\\\n  def\"\n"));
    std::string out;
    EXPECT_EQ(runReg({"import", file}, &out), 1);
    EXPECT_NE(out.find(file + ": line 3: string value without closing quote"), std::string::npos) << out;
    EXPECT_EQ(plat::readFile(plat::reg::hiveFilePath(HKEY_LOCAL_MACHINE)).value_or(""), before);
    EXPECT_FALSE(plat::regKeyExists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Bad"));

    // What stays taken: a UTF-16 pair, a value of exactly the limit.
    const std::string pair = utf16(h + key + "\"a\"=\"", u"\xD83D\xDE00\"\n", false);
    // The two units D83D DE00 form one valid pair. This shows that the surrogate rows above fail
    // because the units stand alone and not because they are surrogates.
    EXPECT_EQ(plat::importRegistryText(pair).status, ERROR_SUCCESS);
    std::string hexValue = h + key + "\"b\"=hex:";
    // Builds a list of exactly kMaxValueBytes bytes, "00" for the first and ",00" for each further
    // one, so there is no comma at the start or the end.
    for (size_t i = 0; i < plat::kMaxValueBytes; ++i) hexValue += i ? ",00" : "00";
    EXPECT_EQ(plat::importRegistryText(hexValue + "\n").status, ERROR_SUCCESS);
    EXPECT_EQ(plat::regGetBinary(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Bad", u"b")->size(), plat::kMaxValueBytes);
    // A name of exactly 255 characters, the two escapes, a list continued onto a line of its own.
    const std::string name255(255, 'n');
    ASSERT_EQ(plat::importRegistryText(h + key + "\"" + name255 + "\"=\"a\\\\q\\\"b\"\n\"c\"=hex:01,\\\n 02\n")
                  .status,
              ERROR_SUCCESS);
    // In the text the value is a\\q\"b; with the two permitted escapes undone it reads a\q"b. The
    // q after the backslash is an ordinary letter here because the backslash itself was escaped.
    EXPECT_EQ(plat::regGetString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Bad", plat::toUtf16(name255)), u"a\\q\"b");
    EXPECT_EQ(plat::regGetBinary(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Bad", u"c"), (Bytes{1, 2}));
}

// Checks three limits at their edges: the size of one value, the size of the hive on writing and
// on reading, and the size of a text given to the tool.
TEST_F(Registry, ValuesAndHivesHaveTheirLimits)
{
    HKEY k = create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Limits");
    // One byte more than allowed, so the same buffer serves both calls: its full size is refused
    // and one less is accepted.
    std::vector<BYTE> data(plat::kMaxValueBytes + 1, 0x41);
    EXPECT_EQ(RegSetValueExW(k, u"big", 0, REG_BINARY, data.data(), static_cast<DWORD>(data.size())),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetValueExW(k, u"big", 0, REG_BINARY, data.data(), static_cast<DWORD>(data.size() - 1)),
              ERROR_SUCCESS);

    // A write that would take the hive past its limit is refused and leaves the file as it was.
    const std::string path = plat::reg::hiveFilePath(HKEY_LOCAL_MACHINE);
    const std::string before = plat::readFile(path).value_or("");
    // Leaves room for 100 more bytes. The 200 bytes to be added need at least two hex digits each
    // in the file, 400 characters, so the write must go over.
    plat::reg::setHiveLimitForTesting(before.size() + 100);
    std::vector<BYTE> some(200, 0x42);
    EXPECT_EQ(RegSetValueExW(k, u"more", 0, REG_BINARY, some.data(), 200), ERROR_REGISTRY_QUOTA_LIMIT);
    EXPECT_EQ(plat::readFile(path).value_or(""), before);
    DWORD type = 0, size = 0;
    // The refused value must be gone from memory as well as from the file, or this process would
    // show a value that no other sees.
    EXPECT_EQ(RegQueryValueExW(k, u"more", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(k);

    // A file larger than the limit is not read: the hive is damaged, and reg says so.
    plat::reg::setHiveLimitForTesting(before.size() - 1);
    plat::resetRegistry();   // as a process that starts now
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Limits", 0, KEY_READ, &k),
              ERROR_REGISTRY_CORRUPT);
    // The fixture does not touch this setting, so the test puts it back itself. None of the checks
    // since it was first changed is an ASSERT, so a failure among them still gets here.
    plat::reg::setHiveLimitForTesting(0);

    // The tool refuses a text larger than any hive before it reads it.
    const std::string file = plat::joinPath(m_root, "huge.reg");
    {
        int fd = ::open(file.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        // Extending an empty file gives it the size, 6 MiB above the largest hive, without writing
        // that much data. The content would be no valid text either, so the message about the size
        // shows which check came first.
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(plat::kMaxHiveBytes + (6u << 20))), 0);
        ::close(fd);
    }
    std::string out;
    EXPECT_EQ(runReg({"import", file}, &out), 1);
    EXPECT_NE(out.find("larger than 64 MiB"), std::string::npos) << out;
    // The hive still has the bytes it had before the refused write, the refused load and the
    // refused import.
    EXPECT_EQ(plat::readFile(path).value_or(""), before);
}

}   // namespace
