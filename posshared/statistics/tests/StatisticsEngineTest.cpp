// The statistics engine: lists and their checks, the three methods on the file, the pending
// counts, printer-kept values and when the file is written.
#include "posshared/statistics/tests/EngineFixture.h"

#include <gtest/gtest.h>

using namespace statstest;

namespace {

constexpr DWORD kStandardAll = 0x107;   // retrieve, reset, update; a UnifiedPOS statistic
constexpr DWORD kMakerAll = 0x207;

class StatisticsEngineTest : public EngineTest {
protected:
    // PaperCutCount and CommunicationErrorCount standard, CutterCount the maker's,
    // BarcodePrintedCount retrieve only.
    TestStatistics& startWithAttributes()
    {
        attribute("PaperCutCount", kStandardAll);
        attribute("CommunicationErrorCount", kStandardAll);
        attribute("CutterCount", kMakerAll);
        attribute("BarcodePrintedCount", 0x101);
        return start();
    }
};

TEST_F(StatisticsEngineTest, ListsAreSplitAndValuesCut)
{
    TestStatistics& e = start();
    struct Case {
        const char* list;
        std::vector<std::string> names;
    } lists[] = {
        /* 0 */ {"", {""}},
        /* 1 */ {"PaperCutCount", {"PaperCutCount"}},
        /* 2 */ {" PaperCutCount ,U_", {"PaperCutCount", "U_"}},
        /* 3: a trailing comma names everything */ {"PaperCutCount,", {"PaperCutCount", ""}},
        /* 4 */ {"A,,B", {"A", "", "B"}},
    };
    for (size_t i = 0; i < std::size(lists); ++i) {
        std::vector<std::string> names;
        e.DevideParam(lists[i].list, names);
        EXPECT_EQ(names, lists[i].names) << "row " << i;
    }
    struct ValueCase {
        const char* item;
        LONG result;
        const char* name;
        const char* value;
    } items[] = {
        /* 0 */ {"PaperCutCount=5", OPOS_SUCCESS, "PaperCutCount", "5"},
        /* 1 */ {" PaperCutCount = 5 ", OPOS_SUCCESS, "PaperCutCount", "5"},
        /* 2: blanks only pass and become empty */ {"PaperCutCount=  ", OPOS_SUCCESS, "PaperCutCount", ""},
        /* 3: the empty name is every statistic */ {"=5", OPOS_SUCCESS, "", "5"},
        /* 4 */ {"PaperCutCount", OPOS_E_ILLEGAL, "", ""},
        /* 5 */ {"PaperCutCount=", OPOS_E_ILLEGAL, "", ""},
        /* 6 */ {"", OPOS_E_ILLEGAL, "", ""},
        /* 7: the first "=" cuts */ {"A=1=2", OPOS_SUCCESS, "A", "1=2"},
    };
    for (size_t i = 0; i < std::size(items); ++i) {
        std::string name, value;
        LONG ext = -1;
        EXPECT_EQ(e.DevideValue(items[i].item, name, value, ext), items[i].result) << "row " << i;
        EXPECT_EQ(ext, items[i].result == OPOS_SUCCESS ? 0 : badArgument(1)) << "row " << i;
        if (items[i].result == OPOS_SUCCESS) {
            EXPECT_EQ(name + "|" + value, std::string(items[i].name) + "|" + items[i].value) << "row " << i;
        }
    }
}

TEST_F(StatisticsEngineTest, SelectionByNameAndCategoryInIdOrder)
{
    attribute("SerialNumber", 0x101);
    TestStatistics& e = startWithAttributes();
    struct Case {
        const char* list;
        LONG mode;
        LONG result, ext;
        std::vector<DWORD> ids;
    } cases[] = {
        /* 0: nothing but categories of both kinds */
        {"", kModeRetrieve, OPOS_SUCCESS, 0, {0x10004, 0x20001, 0x20002, 0x20003, 0x20004}},
        /* 1 */ {"U_", kModeRetrieve, OPOS_SUCCESS, 0, {0x10004, 0x20001, 0x20002, 0x20003}},
        /* 2 */ {"M_", kModeRetrieve, OPOS_SUCCESS, 0, {0x20004}},
        /* 3: ids, not the list, give the order */
        {"CutterCount,PaperCutCount,CommunicationErrorCount",
         kModeRetrieve,
         OPOS_SUCCESS,
         0,
         {0x20001, 0x20002, 0x20004}},
        /* 4: a retrieval lists a statistic once */
        {"U_,PaperCutCount,PaperCutCount",
         kModeRetrieve,
         OPOS_SUCCESS,
         0,
         {0x10004, 0x20001, 0x20002, 0x20003}},
        /* 5: a reset may not name it twice */
        {"PaperCutCount,PaperCutCount", kModeReset, OPOS_E_ILLEGAL, badArgument(1), {}},
        /* 6 */ {"U_,PaperCutCount", kModeReset, OPOS_E_ILLEGAL, badArgument(1), {}},
        /* 7: a category passes over what may not be reset */
        {"U_", kModeReset, OPOS_SUCCESS, 0, {0x20001, 0x20002}},
        /* 8: a name may not */ {"BarcodePrintedCount", kModeReset, OPOS_E_EXTENDED, OPOS_ESTATS_ERROR, {}},
        /* 9 */ {"NoSuchCount", kModeRetrieve, OPOS_E_ILLEGAL, badArgument(1), {}},
        /* 10: names compare with their case */
        {"papercutcount", kModeRetrieve, OPOS_E_ILLEGAL, badArgument(1), {}},
        /* 11: default attributes are in no category */
        {"HoursPoweredCount,U_",
         kModeRetrieve,
         OPOS_SUCCESS,
         0,
         {0x10004, 0x20000, 0x20001, 0x20002, 0x20003}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::vector<std::string> names;
        std::vector<DWORD> ids;
        LONG ext = -1;
        e.DevideParam(cases[i].list, names);
        EXPECT_EQ(e.CheckParam(names, cases[i].mode, ids, ext), cases[i].result) << "row " << i;
        EXPECT_EQ(ext, cases[i].ext) << "row " << i;
        if (cases[i].result == OPOS_SUCCESS) {
            EXPECT_EQ(ids, cases[i].ids) << "row " << i;
        }
    }
}

TEST_F(StatisticsEngineTest, AnEmptyListWithDefaultAttributesRetrievesOnlyTheEquipment)
{
    start();
    Xml xml(retrieve(""));
    EXPECT_TRUE(xml.entries().empty());
    xmlNode* equipment = Xml::child(xml.root(), "Equipment");
    EXPECT_EQ(Xml::text(Xml::child(equipment, "ModelName")), "LP1");
    EXPECT_EQ(Xml::text(Xml::child(equipment, "Interface")), "RS232");
    EXPECT_EQ(Xml::attribute(Xml::child(equipment, "DeviceCategory"), "UPOS"), "POSPrinter");
}

TEST_F(StatisticsEngineTest, UpdateValuesAreChecked)
{
    startWithAttributes();
    struct Case {
        const char* list;
        LONG result, ext;
        const char* paperCuts;   // stored afterwards
    } cases[] = {
        /* 0 */ {"PaperCutCount=12a", OPOS_E_ILLEGAL, badArgument(1), ""},
        /* 1 */ {"PaperCutCount=12345678901", OPOS_E_ILLEGAL, badArgument(1), ""},
        /* 2 */ {"PaperCutCount=2147483648", OPOS_E_ILLEGAL, badArgument(1), ""},
        /* 3 */ {"PaperCutCount=-1", OPOS_E_ILLEGAL, badArgument(1), ""},
        /* 4 */ {"PaperCutCount", OPOS_E_ILLEGAL, badArgument(1), ""},
        /* 5 */ {"PaperCutCount=", OPOS_E_ILLEGAL, badArgument(1), ""},
        /* 6 */ {"PaperCutCount=2147483647", OPOS_SUCCESS, 0, "2147483647"},
        /* 7: the list's elements are trimmed first, so blanks after "=" are nothing after it */
        {"PaperCutCount=   ", OPOS_E_ILLEGAL, badArgument(1), "2147483647"},
        /* 8: retrieve-only */ {"BarcodePrintedCount=1", OPOS_E_EXTENDED, OPOS_ESTATS_ERROR, "2147483647"},
        /* 9: twice */ {"PaperCutCount=1,U_=2", OPOS_E_ILLEGAL, badArgument(1), "2147483647"},
        /* 10: a name again through its category */
        {"M_=4,CutterCount=6", OPOS_E_ILLEGAL, badArgument(1), "2147483647"},
        /* 11: a category gives every member the value */ {"M_=6", OPOS_SUCCESS, 0, "2147483647"},
        /* 12 */ {"U_=9", OPOS_SUCCESS, 0, "9"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(update(cases[i].list), std::make_pair(cases[i].result, cases[i].ext)) << "row " << i;
        EXPECT_EQ(stored("PaperCutCount"), cases[i].paperCuts) << "row " << i;
    }
    EXPECT_EQ(stored("CutterCount", kEntryMaker), "6");
    EXPECT_EQ(stored("CommunicationErrorCount"), "9");
}

TEST_F(StatisticsEngineTest, PendingCountsMergeAtRetrievalOnce)
{
    TestStatistics& e = startWithAttributes();
    e.SetAttribute(kBarcodePrintedCount, 0x111);   // not supported
    ASSERT_EQ(update("CommunicationErrorCount=10"), std::make_pair(OPOS_SUCCESS, 0));
    e.SetValue(0x20001, -5);   // a negative count adds 1
    e.SetValue(0x20001, 3);
    e.SetValue(kBarcodePrintedCount, 7);
    e.SetValue(0x10004, 7);   // equipment ids do not count
    e.SetValue(0x20040, 7);   // unknown ids neither
    Xml first(retrieve("CommunicationErrorCount,BarcodePrintedCount"));
    EXPECT_EQ(
        first.entries(),
        (std::vector<std::string>{"Parameter CommunicationErrorCount=14", "Parameter BarcodePrintedCount="}));
    EXPECT_EQ(stored("BarcodePrintedCount"), "-1");
    EXPECT_EQ(Xml(retrieve("CommunicationErrorCount")).entries(),
              (std::vector<std::string>{"Parameter CommunicationErrorCount=14"}))
        << "the pending count went into the file once";

    // Past the largest count: the largest count.
    ASSERT_EQ(update("PaperCutCount=2147483000"), std::make_pair(OPOS_SUCCESS, 0));
    e.SetValue(kPaperCutCount, 1000);
    EXPECT_EQ(Xml(retrieve("PaperCutCount")).entries(),
              (std::vector<std::string>{"Parameter PaperCutCount=2147483647"}));

    // A reset empties value and pending count.
    e.SetValue(kPaperCutCount, 4);
    ASSERT_EQ(reset("PaperCutCount"), std::make_pair(OPOS_SUCCESS, 0));
    EXPECT_EQ(Xml(retrieve("PaperCutCount")).entries(),
              (std::vector<std::string>{"Parameter PaperCutCount=0"}));

    EXPECT_EQ(e.GetAttribute(kBarcodePrintedCount), 0x111);
    EXPECT_EQ(e.GetAttribute(0x10009), 1);
    EXPECT_EQ(e.GetAttribute(0x40000), -1);
    e.SetAttribute(kBarcodePrintedCount, 0x101);
    EXPECT_EQ(e.GetAttribute(kBarcodePrintedCount), 0x101);
}

TEST_F(StatisticsEngineTest, APrinterKeptCountIsCountedFromItsBaseline)
{
    attribute("PaperCutCount", 0x0214012B);   // counter 20, a second part, retrieve/reset, standard
    setDword(deviceKey(kKeyPath), "StatsPaperCutCount_Expanded", 0x02150000);   // counter 21
    TestStatistics& e = start();
    e.replies = {{{2, 20}, "1200"}, {{2, 21}, "50"}};
    ASSERT_EQ(reset("PaperCutCount"), std::make_pair(OPOS_SUCCESS, 0));
    EXPECT_EQ(stored("PaperCutCount_Reset", kEntryMaker), "1250");
    EXPECT_EQ(stored("PaperCutCount"), "0");
    e.replies[{2, 20}] = "1300";
    e.SetValue(kPaperCutCount, 99);   // the printer's count is not the service's to keep
    EXPECT_EQ(Xml(retrieve("PaperCutCount")).entries(),
              (std::vector<std::string>{"Parameter PaperCutCount=100"}));

    // A printer that does not answer: the stored value stays, and nothing more is asked in that call.
    e.replies.clear();
    e.asked.clear();
    attribute("CutterCount", 0x020A0209);   // counter 10, retrieve, reset, the maker's
    e.LoadAttribute();
    EXPECT_EQ(
        Xml(retrieve("PaperCutCount,CutterCount")).entries(),
        (std::vector<std::string>{"Parameter PaperCutCount=100", "ManufacturerSpecific CutterCount=0"}));
    EXPECT_EQ(e.asked, (std::vector<std::pair<LONG, LONG>>{{2, 21}})) << "one failed request ends the asking";

    // A reset without the printer moves the baseline on by the last retrieved count.
    ASSERT_EQ(reset("PaperCutCount"), std::make_pair(OPOS_SUCCESS, 0));
    EXPECT_EQ(stored("PaperCutCount_Reset", kEntryMaker), "1350");
    EXPECT_EQ(stored("PaperCutCount"), "0");
    e.replies = {{{2, 20}, "1400"}, {{2, 21}, "50"}};
    EXPECT_EQ(Xml(retrieve("PaperCutCount")).entries(),
              (std::vector<std::string>{"Parameter PaperCutCount=100"}));
}

TEST_F(StatisticsEngineTest, EachMethodWritesTheFileOnceAndExitKeepsThePendingCounts)
{
    TestStatistics& e = startWithAttributes();
    SaveWatch watch(folder());
    ASSERT_EQ(update("U_=3,M_=4"), std::make_pair(OPOS_SUCCESS, 0));
    EXPECT_EQ(watch.saves(), 1);
    retrieve("");
    EXPECT_EQ(watch.saves(), 1);
    ASSERT_EQ(reset("U_,M_"), std::make_pair(OPOS_SUCCESS, 0));
    EXPECT_EQ(watch.saves(), 1);
    e.SetValue(kCutterCount, 5);
    e.SetValue(0x10004, std::string("SN-1"));
    LONG ext = -1;
    EXPECT_EQ(e.ExitStatistics(ext), OPOS_SUCCESS);
    EXPECT_EQ(watch.saves(), 1);
    EXPECT_FALSE(e.IsStarted());
    EXPECT_EQ(e.ExitStatistics(ext), OPOS_SUCCESS) << "not started: nothing to do";
    EXPECT_EQ(watch.saves(), 0);

    // What was pending is in the file for the next start; the equipment text came from the control.
    Xml xml(plat::readFile(folder() + "/POSPrinterLP1.xml").value_or(""));
    EXPECT_NE(std::find(xml.entries().begin(), xml.entries().end(), "ManufacturerSpecific CutterCount=5"),
              xml.entries().end());
    EXPECT_EQ(Xml::text(Xml::child(Xml::child(xml.root(), "Equipment"), "SerialNumber")), "SN-1");
    std::string buffer = "CutterCount";
    EXPECT_EQ(e.RetrieveStatistics(buffer, ext), OPOS_E_FAILURE) << "no file while ended";
    ASSERT_EQ(e.InitStatistics(ext), OPOS_SUCCESS);
    EXPECT_EQ(Xml(retrieve("CutterCount")).entries(),
              (std::vector<std::string>{"ManufacturerSpecific CutterCount=5"}));
}

TEST_F(StatisticsEngineTest, StartingNeedsItsTablesAPortAndAFile)
{
    {
        TestStatistics unmade(kKeyPath);
        LONG ext = -1;
        EXPECT_EQ(unmade.InitStatistics(ext), OPOS_E_FAILURE) << "before InitInstance";
        EXPECT_EQ(unmade.ExitStatistics(ext), OPOS_SUCCESS);
        unmade.SetValue(0x20001, 1);
        EXPECT_EQ(unmade.GetAttribute(0x20001), -1);
    }
    m_engine = std::make_unique<TestStatistics>("POSPrinter\\NoSuchDevice");
    ASSERT_EQ(m_engine->InitInstance(), OPOS_SUCCESS);
    LONG ext = -1;
    EXPECT_EQ(m_engine->InitStatistics(ext), OPOS_E_FAILURE);
    EXPECT_FALSE(m_engine->IsStarted());
    std::string buffer;
    EXPECT_EQ(m_engine->RetrieveStatistics(buffer, ext), OPOS_E_FAILURE);

    // A file that is not well formed is not replaced.
    ASSERT_TRUE(plat::writeFileAtomic(folder() + "/POSPrinterLP1.xml", "<UPOSStat>", 0600));
    m_engine = std::make_unique<TestStatistics>(kKeyPath);
    ASSERT_EQ(m_engine->InitInstance(), OPOS_SUCCESS);
    EXPECT_EQ(m_engine->InitStatistics(ext), OPOS_E_FAILURE);
    EXPECT_EQ(plat::readFile(folder() + "/POSPrinterLP1.xml").value_or(""), "<UPOSStat>");
}

}   // namespace
