// What the MICR service shares with the other devices of its printer: the device record (by the
// logical name up to its first "_" and the port) and the statistics engine, as the MICR kind.
#include "micr/deviceinfo/CQVInfo.h"
#include "micr/statistics/CMicrStatistics.h"
#include "outside/ServiceBaseL/include/ServiceBaseLDouble.h"
#include "outside/testing/FakePrinterRootTest.h"
#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <thread>
#include <vector>

namespace {

using micr::CMicrStatistics;
using micr::CQVInfo;
using posshared::CPtrStatistics;
using namespace plat::opos;

// Device paths are given below this key, in the form Instance takes them: "MICR\LP1_MICR" here is
// the same string as in the tests' Instance calls.
const std::u16string kDevices = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\";
const char16_t kKit[] = u"SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0";

class MicrShared : public outtest::FakePrinterRootTest {
protected:
    // The clock is declared before the ScopedClock that refers to it; members are destroyed in
    // reverse order, so the reference never outlives the clock.
    plat::ManualClock clock;
    plat::ScopedClock scoped{clock};

    // A failed ASSERT returns from this helper only. The test body that called it runs on, whereas
    // a failure during SetUp makes GoogleTest skip the body.
    static void device(const std::u16string& path, const char16_t* port)
    {
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kDevices + path, u"Port", port), ERROR_SUCCESS);
    }
};

TEST_F(MicrShared, RecordsByBaseNameAndPort)
{
    device(u"MICR\\LP1_MICR", u"COM1");
    device(u"MICR\\LP1_CHECK", u"COM1");
    device(u"MICR\\LP2_MICR", u"COM1");
    device(u"MICR\\LP1", u"COM2");
    // The count covers the whole process, so the test compares with this starting value and not
    // with fixed numbers.
    const size_t before = CQVInfo::InstanceCount();
    CQVInfo* first = CQVInfo::Instance("MICR\\LP1_MICR");
    ASSERT_NE(first, nullptr);
    // Sets bits 0 and 2 together, then clears bit 0 alone: 0x05 without 0x01 leaves 0x04, which
    // shows that SetFlag touches just the bits of its mask.
    first->SetFlag(0x05, 1);
    first->SetFlag(0x01, 0);
    EXPECT_EQ(first->GetFlags(), 0x04u);
    // Both names reduce to LP1 on COM1. This call also counts as a second use of the record and
    // needs its own release.
    EXPECT_EQ(CQVInfo::Instance("MICR\\LP1_CHECK"), first) << "the same name up to the underscore, the same port";
    CQVInfo* other = CQVInfo::Instance("MICR\\LP2_MICR");
    // A name without an underscore is its own base, so this is LP1 again; the port COM2 alone
    // makes it a different record.
    CQVInfo* otherPort = CQVInfo::Instance("MICR\\LP1");
    EXPECT_NE(other, first);
    EXPECT_NE(otherPort, first);
    EXPECT_EQ(other->GetFlags(), 0u);
    EXPECT_EQ(CQVInfo::Instance("MICR\\Nobody"), nullptr);
    // The three are LP1 on COM1, LP2 on COM1 and LP1 on COM2.
    EXPECT_EQ(CQVInfo::InstanceCount(), before + 3) << "a missing key makes nothing";

    // Two users: the record stays for the second; the last release deletes it, and the next
    // Instance makes a fresh one.
    first->ReleaseInstance("MICR\\LP1_MICR");
    EXPECT_EQ(CQVInfo::InstanceCount(), before + 3);
    // Checking the flags through Instance takes one more use. The record then has two users again,
    // which the next two releases give back; without both, the count would stay at three.
    EXPECT_EQ(CQVInfo::Instance("MICR\\LP1_MICR")->GetFlags(), 0x04u);
    first->ReleaseInstance("MICR\\LP1_MICR");
    first->ReleaseInstance("MICR\\LP1_CHECK");
    EXPECT_EQ(CQVInfo::InstanceCount(), before + 2);
    CQVInfo* fresh = CQVInfo::Instance("MICR\\LP1_CHECK");
    ASSERT_NE(fresh, nullptr);
    // Zero flags prove a new record where the old one held 0x04. Comparing addresses would prove
    // nothing, as the allocator may hand out the same one again.
    EXPECT_EQ(fresh->GetFlags(), 0u);
    fresh->ReleaseInstance("MICR\\LP1_CHECK");
    other->ReleaseInstance("MICR\\LP2_MICR");
    otherPort->ReleaseInstance("MICR\\LP1");
    EXPECT_EQ(CQVInfo::InstanceCount(), before);
}

// Service objects of one printer open and close on several threads at once: every user finds the
// one record, its flags set on any thread are seen by all, and the last release deletes it.
TEST_F(MicrShared, RecordsOpenedAndClosedOnTwoThreads)
{
    device(u"MICR\\LP1_MICR", u"COM1");
    device(u"MICR\\LP1_CHECK", u"COM1");
    const size_t before = CQVInfo::InstanceCount();
    // This use is kept until both threads have ended, so the record can't be deleted between their
    // iterations and the flags they set add up.
    CQVInfo* held = CQVInfo::Instance("MICR\\LP1_MICR");
    ASSERT_NE(held, nullptr);
    std::vector<std::thread> threads;
    const struct {
        const char* name;
        DWORD flag;
    } users[] = {{"MICR\\LP1_MICR", 0x1}, {"MICR\\LP1_CHECK", 0x2}};
    // The captures copy the name pointer and the flag, so a thread does not depend on the loop
    // variable, which moves on while it runs.
    for (const auto& user : users)
        threads.emplace_back([name = user.name, flag = user.flag, held] {
            for (int i = 0; i < 200; ++i) {
                CQVInfo* record = CQVInfo::Instance(name);
                EXPECT_EQ(record, held);
                // EXPECT does not leave the lambda, so a null record has to end the thread here,
                // before it is used.
                if (!record) return;
                record->SetFlag(flag, 1);
                record->ReleaseInstance(name);
            }
        });
    for (auto& t : threads) t.join();
    // Read after the joins: 0x1 from one thread and 0x2 from the other give 0x3.
    EXPECT_EQ(held->GetFlags(), 0x3u);
    held->ReleaseInstance("MICR\\LP1_MICR");
    EXPECT_EQ(CQVInfo::InstanceCount(), before);

    // Without a record held between them, each thread's records come and go.
    threads.clear();
    // Now a release may be the last one while the other thread is asking for the same record. The
    // flags are not checked, since a record made anew starts without them; what counts is that
    // each call finds a record.
    for (const char* name : {"MICR\\LP1_MICR", "MICR\\LP1_CHECK"})
        threads.emplace_back([name] {
            for (int i = 0; i < 200; ++i) {
                CQVInfo* record = CQVInfo::Instance(name);
                ASSERT_NE(record, nullptr);
                record->SetFlag(0x8, 1);
                record->ReleaseInstance(name);
            }
        });
    for (auto& t : threads) t.join();
    // All 400 uses were released, so no record may remain from either thread.
    EXPECT_EQ(CQVInfo::InstanceCount(), before);
}

class MicrStatisticsTest : public MicrShared {
protected:
    void SetUp() override
    {
        MicrShared::SetUp();
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKit, u"TemporaryDir", u"C:\\Temp"), ERROR_SUCCESS);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKit, u"Statistics", u"Stats"), ERROR_SUCCESS);
        // mkdir makes one level at a time, so Temp comes before Temp/Stats. The two match the
        // TemporaryDir and Statistics values written above.
        ASSERT_EQ(::mkdir(at("Temp").c_str(), 0770), 0);
        ASSERT_EQ(::mkdir(at("Temp/Stats").c_str(), 0770), 0);
        device(u"MICR\\LP1_MICR", u"COM1");
        device(u"POSPrinter\\LP1", u"COM1");
    }
    // Counted here, not asked of the printer.
    static void countedHere(CMicrStatistics& s)
    {
        for (const LONG id : {CMicrStatistics::kCommunicationErrorCount, CMicrStatistics::kGoodReadCount,
                              CMicrStatistics::kFailedReadCount, CMicrStatistics::kFailedDataParseCount})
            s.SetAttribute(id, 0x101);
    }
    // The value of the retrieval text's entry of that name.
    static std::string valueOf(const std::string& xml, const std::string& statistic)
    {
        // A search that starts at npos finds nothing, so a missing name carries through the next
        // two searches and the single check below covers all three.
        const size_t name = xml.find("<Name>" + statistic + "</Name>");
        const size_t value = xml.find("<Value>", name);
        const size_t end = xml.find("</Value>", value);
        if (name == std::string::npos || value == std::string::npos || end == std::string::npos) return "(none)";
        // 7 is the length of "<Value>". For "<Value>2</Value>" value is 0 and end is 8, so one
        // character from position 7 is taken: "2".
        return xml.substr(value + 7, end - value - 7);
    }
};

TEST_F(MicrStatisticsTest, TheMicrCountersAndItsCategory)
{
    CMicrStatistics micr("MICR\\LP1_MICR");
    ASSERT_EQ(micr.InitInstance(), OPOS_SUCCESS);
    countedHere(micr);
    LONG ext = -1;
    ASSERT_EQ(micr.InitStatistics(ext), OPOS_SUCCESS) << ext;
    EXPECT_EQ(micr.GetClaimedDevice(), posshared::CQVStatistics::kKindMicr);
    micr.SetValue(CMicrStatistics::kGoodReadCount, 1);
    micr.SetValue(CMicrStatistics::kGoodReadCount, 1);
    micr.SetValue(CMicrStatistics::kFailedDataParseCount, -7);   // a negative count adds 1
    micr.SetValue(CMicrStatistics::kCommunicationErrorCount, 1);
    // The string goes both ways: the wanted names go in, the XML text comes back in their place.
    std::string xml = "GoodReadCount,FailedReadCount,FailedDataParseCount,CommunicationErrorCount";
    ASSERT_EQ(micr.RetrieveStatistics(xml, ext), OPOS_SUCCESS) << ext;
    EXPECT_EQ(valueOf(xml, "GoodReadCount"), "2") << xml;
    // A counter that was never raised is still reported, as "0"; valueOf would give "(none)" for a
    // missing entry.
    EXPECT_EQ(valueOf(xml, "FailedReadCount"), "0");
    EXPECT_EQ(valueOf(xml, "FailedDataParseCount"), "1");
    EXPECT_EQ(valueOf(xml, "CommunicationErrorCount"), "1");
    EXPECT_NE(xml.find("<DeviceCategory UPOS=\"MICR\""), std::string::npos) << xml;

    // The printer's counters are not the MICR's.
    for (const char* name : {"PaperCutCount", "ReceiptLinePrintedCount"}) {
        SCOPED_TRACE(name);
        // Cleared on each pass, so the code left by the first name can't satisfy the check for the
        // second.
        ext = 0;
        EXPECT_EQ(micr.ResetStatistics(name, ext), OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, 300001);
    }
    EXPECT_EQ(micr.ExitStatistics(ext), OPOS_SUCCESS);
    EXPECT_EQ(micr.GetClaimedDevice(), 0);
}

// The MICR's statistics ended without a start (its start failed) leave the printer's run alone.
TEST_F(MicrStatisticsTest, AnEndWithoutAStartLeavesThePrintersRun)
{
    CPtrStatistics printer("POSPrinter\\LP1");
    CMicrStatistics micr("MICR\\LP1_MICR");
    ASSERT_EQ(printer.InitInstance(), OPOS_SUCCESS);
    ASSERT_EQ(micr.InitInstance(), OPOS_SUCCESS);
    LONG ext = 0;
    ASSERT_EQ(printer.InitStatistics(ext), OPOS_SUCCESS) << ext;
    // Ending what was never started answers success, yet it must not end the printer's run; the
    // claimed kind read next through the printer's object shows this.
    EXPECT_EQ(micr.ExitStatistics(ext), OPOS_SUCCESS);
    EXPECT_EQ(printer.GetClaimedDevice(), posshared::CQVStatistics::kKindPrinter);
    EXPECT_EQ(printer.ExitStatistics(ext), OPOS_SUCCESS);
    EXPECT_EQ(printer.GetClaimedDevice(), 0);
}

// A device key that cannot be opened: no engine, 111 from every method, the counters dropped.
TEST_F(MicrStatisticsTest, WithoutAnEngine)
{
    // SetUp registers no key of this name.
    CMicrStatistics micr("MICR\\Nobody");
    EXPECT_EQ(micr.Shared(), nullptr);
    LONG ext = -1;
    std::string xml = "GoodReadCount";
    EXPECT_EQ(micr.InitInstance(), OPOS_E_FAILURE);
    EXPECT_EQ(micr.InitStatistics(ext), OPOS_E_FAILURE);
    // ext began as -1, so 0 shows that the failing call wrote it.
    EXPECT_EQ(ext, 0);
    EXPECT_EQ(micr.RetrieveStatistics(xml, ext), OPOS_E_FAILURE);
    EXPECT_EQ(micr.ResetStatistics("GoodReadCount", ext), OPOS_E_FAILURE);
    EXPECT_EQ(micr.UpdateStatistics("GoodReadCount=1", ext), OPOS_E_FAILURE);
    EXPECT_EQ(micr.ExitStatistics(ext), OPOS_E_FAILURE);
    // These two calls return nothing to check; they must simply come back without an engine. The
    // -1 below shows that the attribute was not kept.
    micr.SetValue(CMicrStatistics::kGoodReadCount, 1);
    micr.SetAttribute(CMicrStatistics::kGoodReadCount, 0x101);
    EXPECT_EQ(micr.GetAttribute(CMicrStatistics::kGoodReadCount), -1);
    EXPECT_EQ(micr.GetClaimedDevice(), 0);
}

}   // namespace
