// The printer's statistics shared by its devices: which devices share one object, the names each
// device kind means, the statistics a category selects per kind, the category each kind's
// retrieval names, the file named after the model, the powered period across two kinds, and the
// shared objects made and given up on several threads at once.
#include "outside/ServiceBaseL/include/ServiceBaseLDouble.h"
#include "outside/testing/FakePrinterRootTest.h"
#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"
#include "posshared/statistics/CPtrStatistics.h"
#include "posshared/statistics/CQVStatistics.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace plat::opos;
using posshared::CPtrStatistics;
using posshared::CQVStatistics;

const std::u16string kDevices = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\";
const char16_t kKit[] = u"SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0";

// The names of the retrieval text's entries, in order, and the value of one of them.
std::vector<std::string> entryNames(const std::string& xml)
{
    std::vector<std::string> names;
    const std::regex name("<Name>([^<]*)</Name>");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), name); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    return names;
}
std::string valueOf(const std::string& xml, const std::string& statistic)
{
    std::smatch m;
    const std::regex value("<Name>" + statistic + "</Name>\\s*<Value>([^<]*)</Value>");
    return std::regex_search(xml, m, value) ? std::string(m[1]) : std::string("(none)");
}

class QVStatistics : public outtest::FakePrinterRootTest {
protected:
    plat::ManualClock clock;
    plat::ScopedClock scoped{clock};

    void SetUp() override
    {
        FakePrinterRootTest::SetUp();
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKit, u"TemporaryDir", u"C:\\Temp"), ERROR_SUCCESS);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKit, u"Statistics", u"Stats"), ERROR_SUCCESS);
        ASSERT_EQ(::mkdir(at("Temp").c_str(), 0770), 0);
        ASSERT_EQ(::mkdir(at("Temp/Stats").c_str(), 0770), 0);
    }
    void device(const std::u16string& path, const char16_t* port)
    {
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kDevices + path, u"Port", port), ERROR_SUCCESS);
    }
    // Every statistic retrievable as a UnifiedPOS one.
    static void allRetrievable(CQVStatistics& s)
    {
        for (LONG i = 0; i < static_cast<LONG>(CQVStatistics::kStatistics); ++i) s.SetAttribute(0x20000 + i, 0x101);
    }
};

// The key: the logical name up to its first "_", and the port.
TEST_F(QVStatistics, DevicesOfOnePrinterAndPortShareOneObject)
{
    device(u"POSPrinter\\LP1", u"COM1");
    device(u"MICR\\LP1_MICR", u"COM1");
    device(u"CheckScanner\\LP1_SCAN", u"COM2");
    device(u"POSPrinter\\LP2", u"COM1");
    const size_t before = CQVStatistics::SharedCount();
    {
        CPtrStatistics printer("POSPrinter\\LP1");
        CPtrStatistics micr("MICR\\LP1_MICR", CQVStatistics::kKindMicr);
        CPtrStatistics scanner("CheckScanner\\LP1_SCAN", CQVStatistics::kKindCheckScanner);
        CPtrStatistics other("POSPrinter\\LP2");
        CPtrStatistics missing("POSPrinter\\Nobody");
        ASSERT_NE(printer.Shared(), nullptr);
        EXPECT_EQ(micr.Shared(), printer.Shared());
        EXPECT_NE(scanner.Shared(), printer.Shared()) << "another port";
        EXPECT_NE(other.Shared(), printer.Shared());
        EXPECT_EQ(missing.Shared(), nullptr);
        EXPECT_EQ(CQVStatistics::SharedCount(), before + 3);
        LONG ext = 0;
        std::string buffer;
        EXPECT_EQ(missing.InitInstance(), OPOS_E_FAILURE);
        EXPECT_EQ(missing.RetrieveStatistics(buffer, ext), OPOS_E_FAILURE);
        EXPECT_EQ(missing.GetAttribute(0x20000), -1);
        EXPECT_EQ(missing.GetClaimedDevice(), 0);
    }
    EXPECT_EQ(CQVStatistics::SharedCount(), before);
}

// One name, three kinds: the MICR's index 23, the check scanner's 26, the printer knows it not.
// Each kind's category selects the engine's two and its own, and the retrieval names the kind.
TEST_F(QVStatistics, EachKindItsNamesCategoryAndDeviceCategory)
{
    device(u"POSPrinter\\LP1", u"COM1");
    device(u"MICR\\LP1_MICR", u"COM1");
    device(u"CheckScanner\\LP1_SCAN", u"COM1");
    CPtrStatistics printer("POSPrinter\\LP1");
    CPtrStatistics micr("MICR\\LP1_MICR", CQVStatistics::kKindMicr);
    CPtrStatistics scanner("CheckScanner\\LP1_SCAN", CQVStatistics::kKindCheckScanner);
    ASSERT_EQ(printer.InitInstance(), OPOS_SUCCESS);
    ASSERT_EQ(micr.InitInstance(), OPOS_SUCCESS);
    ASSERT_EQ(scanner.InitInstance(), OPOS_SUCCESS);
    allRetrievable(*printer.Shared());
    LONG ext = 0;
    ASSERT_EQ(printer.InitStatistics(ext), OPOS_SUCCESS) << ext;
    ASSERT_EQ(micr.InitStatistics(ext), OPOS_SUCCESS) << ext;
    ASSERT_EQ(scanner.InitStatistics(ext), OPOS_SUCCESS) << ext;
    EXPECT_EQ(printer.GetClaimedDevice(), 1 | 2 | 4);
    const struct {
        CPtrStatistics* device;
        const char* category;
        size_t first, last;
    } kinds[] = {
        {&micr, "MICR", 23, 25},
        {&scanner, "CheckScanner", 26, 27},
        {&printer, "POSPrinter", 2, 22},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.category);
        std::string xml = "U_";
        ASSERT_EQ(k.device->RetrieveStatistics(xml, ext), OPOS_SUCCESS);
        std::vector<std::string> expected = {"HoursPoweredCount", "CommunicationErrorCount"};
        for (size_t i = k.first; i <= k.last; ++i) {
            std::string name;
            LONG e = 0;
            printer.Shared()->IDToStatistics(static_cast<LONG>(0x20000 + i), name, e);
            expected.push_back(name);
        }
        EXPECT_EQ(entryNames(xml), expected);
        EXPECT_NE(xml.find(std::string("<DeviceCategory UPOS=\"") + k.category + "\""), std::string::npos) << xml;
    }
    // The file's entries go by name: the check scanner's "GoodReadCount" is told apart here as a
    // maker's statistic the device does not support.
    printer.Shared()->SetAttribute(0x2001A, 0x211);
    micr.SetValue(0x20017, 5);
    const struct {
        CPtrStatistics* device;
        const char* kind;
        LONG rc;
        std::string value;
    } goodRead[] = {
        {&micr, "MICR: index 23", OPOS_SUCCESS, "5"},
        {&scanner, "check scanner: index 26", OPOS_SUCCESS, "-1"},
        {&printer, "printer: unknown", OPOS_E_ILLEGAL, ""},
    };
    for (const auto& g : goodRead) {
        SCOPED_TRACE(g.kind);
        std::string xml = "GoodReadCount";
        EXPECT_EQ(g.device->RetrieveStatistics(xml, ext), g.rc);
        if (g.rc == OPOS_SUCCESS)
            EXPECT_EQ(valueOf(xml, "GoodReadCount"), g.value) << xml;
        else
            EXPECT_EQ(ext, 300001);
    }
    EXPECT_EQ(scanner.ExitStatistics(ext), OPOS_SUCCESS);
    EXPECT_EQ(micr.ExitStatistics(ext), OPOS_SUCCESS);
    EXPECT_EQ(printer.GetClaimedDevice(), 1);
    EXPECT_EQ(printer.ExitStatistics(ext), OPOS_SUCCESS);
    EXPECT_EQ(printer.GetClaimedDevice(), 0);
}

// The MICR and the check scanner read the attributes of their own "GoodReadCount" and
// "FailedReadCount" from their own device keys.
TEST_F(QVStatistics, EachKindReadsItsOwnAttributes)
{
    device(u"MICR\\LP1_MICR", u"COM1");
    device(u"CheckScanner\\LP1_SCAN", u"COM1");
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kDevices + u"MICR\\LP1_MICR", u"StatsGoodReadCount", 0x107),
              ERROR_SUCCESS);
    CPtrStatistics micr("MICR\\LP1_MICR", CQVStatistics::kKindMicr);
    CPtrStatistics scanner("CheckScanner\\LP1_SCAN", CQVStatistics::kKindCheckScanner);
    ASSERT_EQ(micr.InitInstance(), OPOS_SUCCESS);
    ASSERT_EQ(scanner.InitInstance(), OPOS_SUCCESS);
    EXPECT_EQ(micr.GetAttribute(0x20017), 0x107);
    EXPECT_EQ(micr.GetAttribute(0x2001A), 1) << "the scanner's key has no value of that name";
}

// A second kind's start does not begin a new powered period: the first hour counts too.
TEST_F(QVStatistics, ASecondKindKeepsThePoweredPeriod)
{
    device(u"POSPrinter\\LP1", u"COM1");
    device(u"MICR\\LP1_MICR", u"COM1");
    CPtrStatistics printer("POSPrinter\\LP1");
    CPtrStatistics micr("MICR\\LP1_MICR", CQVStatistics::kKindMicr);
    ASSERT_EQ(micr.InitInstance(), OPOS_SUCCESS);
    ASSERT_EQ(printer.InitInstance(), OPOS_SUCCESS);
    allRetrievable(*printer.Shared());
    LONG ext = 0;
    ASSERT_EQ(printer.InitStatistics(ext), OPOS_SUCCESS);
    // One file for the printer's kinds, named by the model alone (no category, no serial number
    // read): the model of the device key set up last.
    EXPECT_EQ(printer.Shared()->StatisticsFilePath(), at("Temp/Stats/LP1.xml"));
    clock.advance(3600 * 1000);
    ASSERT_EQ(micr.InitStatistics(ext), OPOS_SUCCESS);
    clock.advance(3600 * 1000);
    std::string xml = "HoursPoweredCount";
    ASSERT_EQ(printer.RetrieveStatistics(xml, ext), OPOS_SUCCESS);
    EXPECT_EQ(valueOf(xml, "HoursPoweredCount"), "2");
    micr.ExitStatistics(ext);
    printer.ExitStatistics(ext);
}

// Service objects of one printer open and close on several threads at once: the object is made
// once and deleted with its last user.
TEST_F(QVStatistics, SharedObjectsOnSeveralThreads)
{
    device(u"POSPrinter\\LP1", u"COM1");
    const size_t before = CQVStatistics::SharedCount();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 100; ++i) {
                CQVStatistics* s = CQVStatistics::AcquireShared("POSPrinter\\LP1");
                ASSERT_NE(s, nullptr);
                s->ReleaseShared("POSPrinter\\LP1");
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(CQVStatistics::SharedCount(), before);
}

}   // namespace
