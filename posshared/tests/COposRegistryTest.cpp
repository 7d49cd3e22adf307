// The registry accessor against a fresh machine registry: key paths, roots and write refusals,
// typed reads and their emptied results, every result code, typed text values, hex lists, tree
// deletion and INI import (with sections longer than the old fixed buffers).
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"
#include "posshared/COposRegistry.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace posshared;

namespace {

// The accessor is checked from two sides: what a COposRegistry object writes is read back with the
// plat::reg functions, and what those write is read through the object. Both meet at this key,
// which the object reaches by the short name \ServiceOPOS\POSPrinter and the sub key Dev1. The
// fixture tests keep one object through several opens, so most steps depend on the key and access
// mode left by the step before. The path and text helpers are static and run without a registry.
const char16_t kPrinterKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Dev1";

// Each test starts with the printer key holding the single value DeviceName; value counts and
// enumeration below rely on that.
class OposRegistry : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        // Setting a value creates the missing keys on its path, so Dev1 can be opened for reading
        // without an earlier write open.
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kPrinterKey, u"DeviceName", u"RC-58M"),
                  ERROR_SUCCESS);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, u"Hardware\\DeviceMap\\SerialComm", u"A", u"COM3"),
                  ERROR_SUCCESS);
    }
    void TearDown() override
    {
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
};

// GoogleTest does not allow TEST and TEST_F under one suite name, so the tests without the fixture
// have suite names of their own.
TEST(OposRegistryPath, MakeKeyPath)
{
    // A known name with a leading backslash is put under SOFTWARE\OLEforRetail, and a sub key is
    // appended to whatever results. The writable flag decides about other names: for reading they
    // pass unchanged (rows 7 and 10), for writing they are refused with 2 (rows 8, 9 and 11).
    struct Case {
        const char* key;
        const char* sub;
        int writable;
        int rc;
        const char* path;
    } cases[] = {
        /* 0 */ {"\\ServiceOPOS\\POSPrinter", "Dev1", 1, 0,
                 "SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Dev1"},
        /* 1 */
        {"\\ServiceOPOS\\POSPrinter", nullptr, 0, 0, "SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter"},
        /* 2 */
        {"\\ServiceOPOS", "POSPrinter\\Dev1", 1, 0, "SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Dev1"},
        /* 3 */ {"SOFTWARE\\OLEforRetail", nullptr, 1, 0, "SOFTWARE\\OLEforRetail"},
        /* 4 */ {"SOFTWARE\\OLEforRetail", "X", 0, 0, "SOFTWARE\\OLEforRetail\\X"},
        /* 5 */
        {"\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0\\Version", nullptr, 1, 0,
         "SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0\\Version"},
        /* 6 */
        {"\\ServiceOPOS\\ToneIndicator", nullptr, 1, 0, "SOFTWARE\\OLEforRetail\\ServiceOPOS\\ToneIndicator"},
        /* 7 */ {"Hardware\\DeviceMap\\SerialComm", nullptr, 0, 0, "Hardware\\DeviceMap\\SerialComm"},
        /* 8 */ {"Hardware\\DeviceMap\\SerialComm", nullptr, 1, 2, ""},
        /* 9 */ {"\\serviceopos\\POSPrinter", nullptr, 1, 2, ""},   // known names compare with case
        /*10 */ {"\\serviceopos\\POSPrinter", nullptr, 0, 0, "\\serviceopos\\POSPrinter"},
        /*11 */
        {"\\ServiceInfo\\TALVO OPOS RXK\\TALVO1.6\\Version", nullptr, 1, 2, ""},   // 1.6 has no Version
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        // The starting text shows that a refusal empties the path and does not leave it as it was:
        // rows 8, 9 and 11 expect an empty one.
        std::string path = "untouched";
        EXPECT_EQ(COposRegistry::MakeKeyPath(c.key, c.sub, path, c.writable), c.rc) << "row " << i;
        EXPECT_EQ(path, c.path) << "row " << i;
    }
}

TEST_F(OposRegistry, OpenRootsAndRefusals)
{
    COposRegistry reg;
    // The sub key is null here, so the class key itself is opened.
    EXPECT_EQ(reg.OpenKey("\\ServiceOPOS\\POSPrinter", nullptr, 0), kRegOk);
    EXPECT_EQ(reg.fullPath(), "SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter");
    EXPECT_EQ(reg.OpenKey("Hardware\\DeviceMap\\SerialComm", nullptr, 0), kRegOk);
    std::string port;
    EXPECT_EQ(reg.QueryString("A", port), kRegOk);
    EXPECT_EQ(port, "COM3");
    // A refused root or name leaves the previous key open.
    EXPECT_EQ(reg.OpenKey("Hardware\\DeviceMap\\SerialComm", nullptr, 1), kRegBadArgument);
    // The current user's root is refused for writing. For reading it is accepted, as the last open
    // on that root below fails with kRegFailed for the missing key and not with kRegBadArgument.
    EXPECT_EQ(reg.Open(HKEY_CURRENT_USER, "\\ServiceOPOS", nullptr, 1), kRegBadArgument);
    EXPECT_TRUE(reg.isOpen());
    // A failed open closes what was open.
    EXPECT_EQ(reg.OpenKey("\\ServiceOPOS\\POSPrinter", "Missing", 0), kRegFailed);
    EXPECT_FALSE(reg.isOpen());
    EXPECT_EQ(reg.Open(HKEY_CURRENT_USER, "Software\\Any", nullptr, 0), kRegFailed);
    // A write open creates the key.
    EXPECT_EQ(reg.OpenKey("\\ServiceOPOS\\POSPrinter", "NewDev", 1), kRegOk);
    // The key exists although no value was set in it.
    EXPECT_TRUE(
        plat::regKeyExists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\NewDev"));
}

TEST_F(OposRegistry, TypedValuesAndResultCodes)
{
    COposRegistry reg;
    // The outputs start with leftovers so that the checks below can tell an emptied result from an
    // untouched one.
    std::string text = "old";
    DWORD number = 7;
    std::vector<BYTE> data{1};
    EXPECT_EQ(reg.QueryString("DeviceName", text), kRegNotOpen);
    EXPECT_EQ(text, "");
    // The same write gives kRegNotOpen without a key and kRegReadOnly on a key opened for reading,
    // so a caller can tell the two states apart.
    EXPECT_EQ(reg.SetDword("X", 1), kRegNotOpen);
    ASSERT_EQ(reg.OpenKey("\\ServiceOPOS\\POSPrinter", "Dev1", 0), kRegOk);
    EXPECT_EQ(reg.SetDword("X", 1), kRegReadOnly);
    EXPECT_EQ(reg.DeleteValue("DeviceName"), kRegReadOnly);
    // The value exists but holds text: a wrong type is kRegBadArgument, while a value that is not
    // there is kRegFailed. Both clear the output.
    EXPECT_EQ(reg.QueryDword("DeviceName", &number), kRegBadArgument);
    EXPECT_EQ(number, 0u);
    text = "old";
    EXPECT_EQ(reg.QueryString("Missing", text), kRegFailed);
    EXPECT_EQ(text, "");

    // Opening again on the same object replaces the read-only key with a writable one; the writes
    // below need this.
    ASSERT_EQ(reg.OpenKey("\\ServiceOPOS\\POSPrinter", "Dev1", 1), kRegOk);
    // A zero byte comes first, so a length taken from a terminator would store nothing.
    const BYTE raw[] = {0, 0xFF, 7};
    // The text is UTF-8 on this side and UTF-16 in the registry; the two bytes of the accented
    // letter must survive both conversions.
    EXPECT_EQ(reg.SetString("S", "caf\xc3\xa9"), kRegOk);
    EXPECT_EQ(reg.SetDword("D", 0x12345678), kRegOk);
    EXPECT_EQ(reg.SetBinary("B", raw, 3), kRegOk);
    EXPECT_EQ(reg.QueryString("S", text), kRegOk);
    EXPECT_EQ(text, "caf\xc3\xa9");
    EXPECT_EQ(reg.QueryDword("D", &number), kRegOk);
    EXPECT_EQ(number, 0x12345678u);
    EXPECT_EQ(reg.QueryBinary("B", data), kRegOk);
    EXPECT_EQ(data, (std::vector<BYTE>{0, 0xFF, 7}));
    // data still holds the three bytes of B, so the empty result comes from this failed read.
    EXPECT_EQ(reg.QueryBinary("S", data), kRegBadArgument);
    EXPECT_TRUE(data.empty());
    // The value is written past the accessor, with a type its SetString is not asked for here.
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kPrinterKey, u"E", u"%x%", REG_EXPAND_SZ),
              ERROR_SUCCESS);
    EXPECT_EQ(reg.QueryString("E", text), kRegBadArgument);   // an expandable string is another type

    DWORD count = 0, longest = 0;
    EXPECT_EQ(reg.GetValueCount(&count), kRegOk);
    // The five are DeviceName, S, D, B and E; the refused writes of X left nothing.
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(reg.GetMaxValueNameLength(&longest), kRegOk);
    EXPECT_EQ(longest, 11u);   // "DeviceName" plus 1
    std::string name;
    // The length from GetMaxValueNameLength, which has room for the terminator, serves as the
    // limit for each name.
    EXPECT_EQ(reg.EnumValue(0, name, longest), kRegOk);
    EXPECT_EQ(name, "DeviceName");
    // With five values the indexes run from 0 to 4, so 5 is the first past the end.
    EXPECT_EQ(reg.EnumValue(5, name, longest), kRegNoMoreItems);
    EXPECT_EQ(reg.EnumKey(0, name, 10), kRegNoMoreItems);
    // A null name deletes all values of the key, unlike the Windows call, where null means the
    // default value.
    EXPECT_EQ(reg.DeleteValue(nullptr), kRegOk);
    EXPECT_EQ(reg.GetValueCount(&count), kRegOk);
    EXPECT_EQ(count, 0u);
}

TEST_F(OposRegistry, SetValueFromText)
{
    // The data are the raw stored bytes, lowest first. For -5 the 32-bit value is 0xFFFFFFFB,
    // stored as FB FF FF FF. Text is UTF-16 with its terminator, so abc takes (3 + 1) * 2 = 8
    // bytes. Quotes decide between rows 7 and 8: 12 is a number, the quoted 12 is text.
    struct Case {
        const char* text;
        int rc;
        DWORD type;
        std::vector<BYTE> data;
    } cases[] = {
        /* 0 */ {
            "dword:ffffffff", 0, REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}},   // the unsigned value, not 2147483647
        /* 1 */ {"dword:1F", 0, REG_DWORD, {0x1F, 0, 0, 0}},
        /* 2 */ {"int:-5", 0, REG_DWORD, {0xFB, 0xFF, 0xFF, 0xFF}},
        /* 3 */
        {"int:99999999999", 0, REG_DWORD, {0xFF, 0xFF, 0xFF, 0x7F}},   // saturates at the 32-bit limit
        /* 4 */ {"hex:0a,0b", 0, REG_BINARY, {0x0A, 0x0B}},
        /* 5 */ {"hex:0a,,0b", 2, REG_NONE, {}},
        /* 6 */ {"abc", 0, REG_SZ, {'a', 0, 'b', 0, 'c', 0, 0, 0}},
        /* 7 */ {"12", 0, REG_DWORD, {12, 0, 0, 0}},
        /* 8 */ {"\"12\"", 0, REG_SZ, {'1', 0, '2', 0, 0, 0}},
        /* 9 */ {"foo:bar", 0, REG_SZ, {'f', 0, 'o', 0, 'o', 0, ':', 0, 'b', 0, 'a', 0, 'r', 0, 0, 0}},
    };
    COposRegistry reg;
    ASSERT_EQ(reg.OpenKey("\\ServiceOPOS\\POSPrinter", "Dev1", 1), kRegOk);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        // A name of its own for each row keeps a value stored by one row from hiding a failure in
        // another.
        const std::string name = "V" + std::to_string(i);
        EXPECT_EQ(reg.SetValueFromText(name.c_str(), c.text), c.rc) << "row " << i;
        DWORD type = REG_NONE;
        // The value is read back raw with its type, as a typed read would not show which type was
        // stored.
        auto got = plat::regGetBinary(HKEY_LOCAL_MACHINE, kPrinterKey, plat::toUtf16(name), &type);
        if (c.rc != 0) {
            // Refused text must leave no value behind, not even an empty one.
            EXPECT_FALSE(got) << "row " << i;
            continue;
        }
        ASSERT_TRUE(got) << "row " << i;
        EXPECT_EQ(type, c.type) << "row " << i;
        EXPECT_EQ(*got, c.data) << "row " << i;
    }
    COposRegistry reader("\\ServiceOPOS\\POSPrinter", "Dev1", 0);
    // The constructor returns no code; kRegReadOnly in place of kRegNotOpen shows that it did open
    // the key.
    EXPECT_EQ(reader.SetValueFromText("X", "1"), kRegReadOnly);
}

TEST(OposRegistryText, ParseHexBytes)
{
    // Rows 2 and 7 differ in what follows the last comma: nothing adds no byte, while blanks add a
    // zero, so row 7 gives three bytes.
    struct Case {
        const char* text;
        int rc;
        std::vector<BYTE> bytes;
    } cases[] = {
        /* 0 */ {"0A, ff,1", 0, {0x0A, 0xFF, 0x01}},
        /* 1 */ {"", 0, {}},
        /* 2 */ {"0a,", 0, {0x0A}},   // a trailing comma is allowed
        /* 3 */ {",0a", 2, {}},       // a leading comma is not
        /* 4 */ {"0a,,0b", 2, {}},
        /* 5 */ {"abc", 2, {}},   // more than two digits
        /* 6 */ {"0g", 2, {}},
        /* 7 */ {"FF , 0 ,  ", 0, {0xFF, 0x00, 0x00}},   // blanks only count as 0
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The two old bytes must be replaced, not added to; row 1 expects them gone even for empty
        // text.
        std::vector<BYTE> bytes{9, 9};
        EXPECT_EQ(COposRegistry::ParseHexBytes(cases[i].text, bytes), cases[i].rc) << "row " << i;
        // After a refusal the content of the vector is left open, so the empty lists in those rows
        // are not compared.
        if (cases[i].rc == 0) {
            EXPECT_EQ(bytes, cases[i].bytes) << "row " << i;
        }
    }
}

TEST(OposRegistryText, TakeNextString)
{
    // The length is given because a string made from the bare literal would end at the first zero
    // byte: 4 + 1 + 4 + 1 = 10.
    std::string list("COM1\0COM2\0", 10), item;
    COposRegistry::TakeNextString(list, item);
    EXPECT_EQ(item, "COM1");
    COposRegistry::TakeNextString(list, item);
    EXPECT_EQ(item, "COM2");
    EXPECT_TRUE(list.empty());
    // Without a terminator the rest of the list is the item.
    list = "last";
    COposRegistry::TakeNextString(list, item);
    EXPECT_EQ(item, "last");
    EXPECT_TRUE(list.empty());
    // An empty item ends the list, as in a registry multi-string: what follows the zero byte is
    // dropped, so a loop that stops at an empty item finds nothing left over.
    list = std::string("\0rest", 5);
    COposRegistry::TakeNextString(list, item);
    EXPECT_TRUE(item.empty());
    EXPECT_TRUE(list.empty());
}

TEST_F(OposRegistry, DeleteKeyTrees)
{
    const std::u16string base = kPrinterKey;
    // T gets two branches, one of them two levels deep, so its deletion has to go down the tree. U
    // stays for the deletion by null name.
    for (const char16_t* sub : {u"\\T\\A\\deep", u"\\T\\B", u"\\U"})
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, base + sub, u"v", 1), ERROR_SUCCESS);
    COposRegistry reg;
    ASSERT_EQ(reg.OpenKey("\\ServiceOPOS\\POSPrinter", "Dev1", 1), kRegOk);
    // An empty name is refused and must not be taken for null, which stands for the open key
    // itself.
    EXPECT_EQ(reg.DeleteKey("", 0), kRegBadArgument);
    EXPECT_EQ(reg.DeleteKey("T", 0), kRegOk);
    EXPECT_FALSE(plat::regKeyExists(HKEY_LOCAL_MACHINE, base + u"\\T"));
    // Deleting a sub key must leave the object on its own key, since the next calls work relative
    // to it.
    EXPECT_TRUE(reg.isOpen());
    EXPECT_EQ(reg.fullPath(), plat::toUtf8(base));
    EXPECT_EQ(reg.DeleteKey(nullptr, 0), kRegOk);   // the sub keys, the key stays
    EXPECT_FALSE(plat::regKeyExists(HKEY_LOCAL_MACHINE, base + u"\\U"));
    EXPECT_TRUE(plat::regKeyExists(HKEY_LOCAL_MACHINE, base));
    // With 1 as second argument the open key goes as well, and the object is closed because its
    // key no longer exists.
    EXPECT_EQ(reg.DeleteKey(nullptr, 1), kRegOk);
    EXPECT_FALSE(plat::regKeyExists(HKEY_LOCAL_MACHINE, base));
    EXPECT_FALSE(reg.isOpen());
}

TEST_F(OposRegistry, ImportIni)
{
    std::string ini = "[Main]\r\nPort=COM1 ; the port\r\nTimeout=int:30\r\nMask=dword:ffffffff\r\n"
                      "Bytes=hex:01,02\r\n[Second]\r\nQuoted=\"a;b\"\r\n";
    // A section whose key names pass the old fixed buffer of 5120 bytes, and a long value.
    ini += "[Long]\r\n";
    // The names alone take 400 * 13 = 5200 characters for the fixed part and 10 + 180 + 900 = 1090
    // for the digits, 6290 together and so above 5120.
    for (int i = 0; i < 400; ++i)
        ini += "LongKeyNumber" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    ini += "Text=" + std::string(3000, 'x') + "\r\n";
    const std::string file = at("import.ini");
    ASSERT_TRUE(plat::writeFileAtomic(file, ini));

    COposRegistry reg;
    // Without an open key there is nowhere to store values, even though the file is readable.
    EXPECT_EQ(reg.ImportIni(file.c_str(), nullptr, nullptr), kRegNotOpen);
    ASSERT_EQ(reg.OpenKey("\\ServiceOPOS\\POSPrinter", "Dev1", 1), kRegOk);
    // Naming a key that the section lacks is an error and must not create an empty value.
    EXPECT_EQ(reg.ImportIni(file.c_str(), "Main", "Missing"), kRegBadArgument);
    EXPECT_FALSE(plat::regGetString(HKEY_LOCAL_MACHINE, kPrinterKey, u"Missing"));
    EXPECT_EQ(reg.ImportIni(file.c_str(), "Nowhere", nullptr), kRegBadArgument);
    // With no section and no key named, the whole file is imported. The section names are not
    // kept: values from Main and Long land side by side in the open key.
    EXPECT_EQ(reg.ImportIni(file.c_str(), nullptr, nullptr), kRegOk);
    EXPECT_EQ(plat::regGetString(HKEY_LOCAL_MACHINE, kPrinterKey, u"Port"), std::u16string(u"COM1"));
    EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, kPrinterKey, u"Timeout"), 30u);
    EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, kPrinterKey, u"Mask"), 0xFFFFFFFFu);
    EXPECT_EQ(plat::regGetBinary(HKEY_LOCAL_MACHINE, kPrinterKey, u"Bytes"), (std::vector<BYTE>{1, 2}));
    // The last of the 400 numbered keys is the one a shortened name list would lose.
    EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, kPrinterKey, u"LongKeyNumber399"), 399u);
    auto text = plat::regGetString(HKEY_LOCAL_MACHINE, kPrinterKey, u"Text");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->size(), 3000u);

    const std::string empty = at("empty.ini");
    ASSERT_TRUE(plat::writeFileAtomic(empty, "no sections here\r\n"));
    // Nothing to import is a success when no section was asked for, while a named section that is
    // not there was refused above.
    EXPECT_EQ(reg.ImportIni(empty.c_str(), nullptr, nullptr), kRegOk);
}

}   // namespace
