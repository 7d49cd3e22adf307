// Equipment items, the model name, the file's name and folder, and the powered time on the
// platform clock.
#include "posshared/statistics/tests/EngineFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace statstest;

namespace {

class StatisticsEquipmentTest : public EngineTest {
protected:
    std::string equipment(const std::string& item)
    {
        Xml xml(retrieve(""));
        return Xml::text(Xml::child(Xml::child(xml.root(), "Equipment"), item));
    }
};

TEST_F(StatisticsEquipmentTest, ModelNameAndInterfaceFromTheDevice)
{
    // The model is the logical name less a numeric suffix and then less the letter that belongs to
    // the port. "ReceiptP_1" on LPT1 loses "_1" and then "P", while "ReceiptU_7" on COM2 keeps its
    // "U", which is the letter for USB. Only the last suffix goes: "RC-80T_2_3" becomes
    // "RC-80T_2". "COMUSB" holds two port names, and COM wins.
    struct Case {
        const char* logicalName;
        const char* port;
        const char* model;
        const char* interfaceName;
    } cases[] = {
        /* 0 */ {"RC-80T_1", "COM1", "RC-80T", "RS232"},
        /* 1: a letter after the last "_" stays */ {"RC-80T_A", "COM1", "RC-80T_A", "RS232"},
        /* 2 */ {"RC-80T_2_3", "COM1", "RC-80T_2", "RS232"},
        /* 3: the port's letter goes after the suffix */ {"ReceiptP_1", "LPT1", "Receipt", "Parallel"},
        /* 4 */ {"ReceiptU", "USB001", "Receipt", "USB"},
        /* 5 */ {"ReceiptE", "NET:127.0.0.1", "Receipt", "Network"},
        /* 6 */ {"ReceiptW", "WIRELESS1", "Receipt", "Network"},
        /* 7: only the port's own letter */ {"ReceiptU_7", "COM2", "ReceiptU", "RS232"},
        /* 8: first match */ {"RC-80T", "COMUSB", "RC-80T", "RS232"},
        /* 9 */ {"RC-80T_9", "BT:00-11", "RC-80T", "Other"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string keyPath = std::string("POSPrinter\\") + cases[i].logicalName;
        // The port is written before the start, so the engine of this row finds it in the
        // registry.
        setString(deviceKey(keyPath), u"Port", cases[i].port);
        TestStatistics& e = start(keyPath);
        EXPECT_EQ(e.ModelName(), cases[i].model) << "row " << i;
        EXPECT_EQ(equipment("ModelName"), cases[i].model) << "row " << i;
        EXPECT_EQ(equipment("Interface"), cases[i].interfaceName) << "row " << i;
        EXPECT_EQ(equipment("UnifiedPOSVersion"), "1.11") << "row " << i;
        EXPECT_EQ(equipment("ManufacturerName"), "TALVO") << "row " << i;
        EXPECT_EQ(equipment("ManufactureDate"), "1970-01-01") << "row " << i;
        EXPECT_EQ(equipment("FirmwareRevision"), "UNKNOWN") << "row " << i;
    }
}

TEST_F(StatisticsEquipmentTest, TheFileIsNamedAfterTheDeviceOrItsSerialNumberAndStaysInItsFolder)
{
    struct Case {
        const char* serialReply;   // the printer's answer to item 0x44, null for none
        const char* file;
    } cases[] = {
        /* 0 */ {nullptr, "POSPrinterLP1.xml"},
        /* 1: a reply that begins with a zero byte is none */ {"", "POSPrinterLP1.xml"},
        /* 2 */ {"D8K012345", "POSPrinterLP1D8K012345.xml"},
        /* 3: a path in the serial number stays a name */ {"A/../../B", "POSPrinterLP1A_.._.._B.xml"},
        /* 4 */ {"..\\x y", "POSPrinterLP1.._x_y.xml"},
    };
    // The two top bytes, 0x01 and 0x44, are the pair under which the reply is filed below. The
    // attribute has to be there before InitStatistics, after which the file's name is checked.
    attribute("SerialNumber", 0x01440009);   // printer information item 0x44, retrieve, from the printer
    for (size_t i = 0; i < std::size(cases); ++i) {
        // A new engine for each row starts with no replies, so the serial number of one row can't
        // reach the next.
        m_engine = std::make_unique<TestStatistics>(kKeyPath);
        if (cases[i].serialReply) m_engine->replies[{1, 0x44}] = cases[i].serialReply;
        // A C string can't carry the zero byte of row 1, so its empty text stands for that reply
        // and is replaced here by a string of length one.
        if (cases[i].serialReply && !*cases[i].serialReply)
            m_engine->replies[{1, 0x44}] = std::string(1, '\0');
        ASSERT_EQ(m_engine->InitInstance(), OPOS_SUCCESS);
        LONG ext = -1;
        ASSERT_EQ(m_engine->InitStatistics(ext), OPOS_SUCCESS) << "row " << i;
        EXPECT_EQ(m_engine->StatisticsFilePath(), folder() + "/" + cases[i].file) << "row " << i;
        struct stat st {};
        ASSERT_EQ(::stat(m_engine->StatisticsFilePath().c_str(), &st), 0) << "row " << i;
        // The mask drops the file type bits. What is left must be exactly read and write for owner
        // and group, with nothing for others.
        EXPECT_EQ(st.st_mode & 0777, 0660u) << "row " << i;
        ASSERT_EQ(m_engine->ExitStatistics(ext), OPOS_SUCCESS);
    }
    // Names made of outside texts stay names in the folder.
    struct Name {
        const char* given;
        const char* file;
    } names[] = {
        /* 0: no hidden file */ {".LP2.xml", "_LP2.xml"},
        /* 1 */ {"../x.xml", "_._x.xml"},
        /* 2 */ {"..", "_."},
        /* 3 */ {"RC-80T \\x\\y.xml", "RC-80T__x_y.xml"},
        /* 4 */ {"D\xC3\xA9.xml", "D__.xml"},
    };
    // The path is checked although the open may not report 1, since the name is settled either
    // way. Only a dot at the very start is replaced, so ".." becomes "_.". Separators and spaces
    // turn into "_", and so does each byte outside ASCII: the two bytes of the accented letter in
    // row 4 give "__".
    for (size_t i = 0; i < std::size(names); ++i) {
        EXPECT_NE(m_engine->OpenInfoFileNamed(names[i].given), 1) << "name " << i;
        EXPECT_EQ(m_engine->StatisticsFilePath(), folder() + "/" + names[i].file) << "name " << i;
    }
}

TEST_F(StatisticsEquipmentTest, TheFolderComesFromTheKitKey)
{
    // With "TemporaryDir" present the folder is that value joined with "Statistics", and row 3
    // shows that a missing "Statistics" then fails even though "StatisticsInfo" is set. The other
    // two values count once "TemporaryDir" is missing. A drive C: path is looked up below the
    // machine root, so "C:\Temp" with "Stats" gives "Temp/Stats".
    struct Case {
        const char* temporaryDir;   // null: the value is missing
        const char* statistics;
        int enable;   // -1: missing
        const char* statisticsInfo;
        const char* oposDir;
        const char* folder;   // below the machine root; null: InitStatistics fails
    } cases[] = {
        /* 0 */ {"C:\\Temp", "Stats", -1, nullptr, nullptr, "Temp/Stats"},
        /* 1 */ {"C:\\Temp", "Stats", 1, nullptr, nullptr, "Temp/Stats"},
        /* 2: switched off */ {"C:\\Temp", "Stats", 0, nullptr, nullptr, nullptr},
        /* 3 */ {"C:\\Temp", nullptr, -1, "C:\\Info", nullptr, nullptr},
        /* 4: only below "TemporaryDir" is it switched off */
        {nullptr, nullptr, 0, "C:\\Info", nullptr, "Info"},
        /* 5 */ {nullptr, nullptr, 0, nullptr, "C:\\Opos", "Opos"},
        /* 6 */ {nullptr, nullptr, -1, nullptr, nullptr, nullptr},
        /* 7: another drive */ {"D:\\Temp", "Stats", -1, nullptr, nullptr, nullptr},
        /* 8: out of the machine */ {"C:\\Temp", "..\\..\\Stats", -1, nullptr, nullptr, nullptr},
        /* 9 */ {nullptr, nullptr, -1, "/tmp", nullptr, nullptr},
    };
    // "Stats" at the top matters for row 8: if the surplus ".." were merely dropped at the root,
    // the path would land on an existing folder, so the row can't fail just because the folder is
    // missing.
    for (const char* f : {"Info", "Opos", "Stats"}) ASSERT_TRUE(plat::createDirectories(at(f), 0700));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        ASSERT_EQ(plat::regDeleteTree(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceInfo"),
                  ERROR_SUCCESS);
        // The version values keep both keys in place after the deletion, so row 6 meets keys
        // without any folder value and not missing keys.
        setString(kKitRootKey, u"Version", "1");
        setString(kKitKey, u"Version", "1");
        if (c.temporaryDir) setString(kKitKey, u"TemporaryDir", c.temporaryDir);
        if (c.statistics) setString(kKitKey, u"Statistics", c.statistics);
        // Minus one leaves the value out, which rows 0 and 1 show to mean the same as 1.
        if (c.enable >= 0) setDword(kKitKey, "EnableStatistics", static_cast<DWORD>(c.enable));
        if (c.statisticsInfo) setString(kKitRootKey, u"StatisticsInfo", c.statisticsInfo);
        if (c.oposDir) setString(kKitKey, u"OposDir", c.oposDir);
        m_engine = std::make_unique<TestStatistics>(kKeyPath);
        ASSERT_EQ(m_engine->InitInstance(), OPOS_SUCCESS);
        LONG ext = -1;
        EXPECT_EQ(m_engine->InitStatistics(ext), c.folder ? OPOS_SUCCESS : OPOS_E_FAILURE) << "row " << i;
        if (c.folder) {
            EXPECT_EQ(m_engine->StatisticsFilePath(), at(c.folder) + "/POSPrinterLP1.xml") << "row " << i;
        }
        // The result isn't checked, because rows whose InitStatistics failed come through here
        // too.
        m_engine->ExitStatistics(ext);
    }
}

TEST_F(StatisticsEquipmentTest, PoweredTimeRunsOnTheClockAcrossATickWrap)
{
    // One hour before the tick count wraps.
    plat::ManualClock clock(0x100000000ull - 1800 * 1000);
    plat::installClock(&clock);
    attribute("HoursPoweredCount", 0x107);
    TestStatistics& e = start();
    ASSERT_EQ(e.SetValueToXMLInfo("HoursPoweredCount_Second", CStringEx("5400", 4), kEntryMaker),
              OPOS_SUCCESS);
    // The clock began 1800 s short of 2^32 ms, so the wrap falls in the middle of this hour. The
    // stored 5400 s and these 3600 s make 9000 s, which is 2 whole hours with the rest cut off.
    clock.advance(3600 * 1000);
    EXPECT_EQ(Xml(retrieve("HoursPoweredCount")).entries(),
              (std::vector<std::string>{"Parameter HoursPoweredCount=2"}));
    EXPECT_EQ(stored("HoursPoweredCount_Second", kEntryMaker), "5400") << "a retrieval leaves the seconds";
    LONG ext = -1;
    // The running period is added to the stored seconds only on exit: 5400 before, 9000 in the
    // file read next.
    ASSERT_EQ(e.ExitStatistics(ext), OPOS_SUCCESS);
    Xml file(plat::readFile(folder() + "/POSPrinterLP1.xml").value_or(""));
    EXPECT_EQ(file.entries(),
              (std::vector<std::string>{"Parameter HoursPoweredCount=2",
                                        "ManufacturerSpecific HoursPoweredCount_Second=9000"}));

    // No time passes between two starts.
    clock.advance(7200 * 1000);
    ASSERT_EQ(e.InitStatistics(ext), OPOS_SUCCESS);
    // An update is given in hours and replaces the stored seconds instead of adding to them: 3
    // becomes 10800, and the former 9000 are gone.
    ASSERT_EQ(update("HoursPoweredCount=3"), std::make_pair(OPOS_SUCCESS, 0));
    EXPECT_EQ(stored("HoursPoweredCount_Second", kEntryMaker), "10800");
    EXPECT_EQ(Xml(retrieve("HoursPoweredCount")).entries(),
              (std::vector<std::string>{"Parameter HoursPoweredCount=3"}));

    clock.advance(1800 * 1000);
    ASSERT_EQ(reset("HoursPoweredCount"), std::make_pair(OPOS_SUCCESS, 0));
    EXPECT_EQ(stored("HoursPoweredCount_Second", kEntryMaker), "0");
    clock.advance(3600 * 1000);
    EXPECT_EQ(Xml(retrieve("HoursPoweredCount")).entries(),
              (std::vector<std::string>{"Parameter HoursPoweredCount=1"}));

    // Started again while it runs (another kind of the same printer): the period goes on.
    clock.advance(1800 * 1000);
    // There is no ExitStatistics before this second start. Since the reset 3600, 1800 and 1800 s
    // have run, 7200 s or 2 hours; a start that threw the running period away would leave 1800 s
    // and read 0.
    ASSERT_EQ(e.InitStatistics(ext), OPOS_SUCCESS);
    clock.advance(1800 * 1000);
    EXPECT_EQ(Xml(retrieve("HoursPoweredCount")).entries(),
              (std::vector<std::string>{"Parameter HoursPoweredCount=2"}));
    // The engine and its port go while this test's clock is still the one installed.
    m_engine.reset();
    // The clock is a local of this test, so it must be taken out before it goes out of scope.
    plat::installClock(nullptr);
}

TEST_F(StatisticsEquipmentTest, APrinterKeptPoweredTimeIsNotTheServicesToSet)
{
    attribute("HoursPoweredCount", 0x0203010F);   // counter 3, every operation, from the printer
    TestStatistics& e = start();
    // The reply is set after the start and still shows up, as the counter is asked for at
    // retrieval.
    e.replies[{2, 3}] = "77";
    EXPECT_EQ(Xml(retrieve("HoursPoweredCount")).entries(),
              (std::vector<std::string>{"Parameter HoursPoweredCount=77"}));
    EXPECT_EQ(update("HoursPoweredCount=3"), std::make_pair(OPOS_E_FAILURE, OPOS_ESTATS_ERROR));
    // The printer's counter is left as it is. The reset keeps the current reading, 77, as a base,
    // and later readings are reported less that base: 80 gives 3.
    ASSERT_EQ(reset("HoursPoweredCount"), std::make_pair(OPOS_SUCCESS, 0));
    EXPECT_EQ(stored("HoursPoweredCount_Reset", kEntryMaker), "77");
    e.replies[{2, 3}] = "80";
    EXPECT_EQ(Xml(retrieve("HoursPoweredCount")).entries(),
              (std::vector<std::string>{"Parameter HoursPoweredCount=3"}));
}

}   // namespace
