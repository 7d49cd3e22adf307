// The legacy port part on the base's fake printer: the synchronous output with its process-ID
// request, ended by the printer's reply; the journal's hold on the printer (113, nothing sent);
// a power notice during the wait (107); replies a caller waits for.
#include "outside/ServiceBaseL/include/ServiceBaseLDouble.h"
#include "platform/base/Sync.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "posprinterlegacy/devcore/PortL.h"
#include "posprinterlegacy/output/CPtrCommonProperty.h"
#include "posprinterlegacy/output/CPtrCommonRcmd.h"
#include "posprinterlegacy/output/CPtrIO.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

namespace {

using namespace plat::opos;
using iocore::fake::FakePrinter;
using posprinterlegacy::CPtrCommonProperty;
using posprinterlegacy::CPtrCommonRcmd;
using posprinterlegacy::CPtrIO;
using posshared::CStringEx;

const char16_t kKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\L1";
const std::string kRequest("\x1D\x28\x48\x06\x00\x30\x30" "FFFF", 11);
const std::string kReply("\x37\x22" "FFFF\x00", 7);

class PortPart : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        FakePrinter::resetAll();
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"Port", u"COM1"), ERROR_SUCCESS);
        posprinterlegacy::devcore::BindLegacyCore();
        store = std::make_unique<CPtrCommonProperty>(u"qv-c943m");
        store->SetPropertyNumber(CPtrCommonProperty::CompletionRequest, 3, -1, 1);
        holder = store.get();
        rcmd = std::make_unique<CPtrCommonRcmd>(&holder);
        rcmdHolder = rcmd.get();
        io = std::make_unique<CPtrIO>(&holder, nullptr, &rcmdHolder, nullptr, nullptr, nullptr);
        LONG ext = 0;
        ASSERT_EQ(io->Open(u"POSPrinter\\L1", &ext), OPOS_SUCCESS) << ext;
        ASSERT_EQ(io->Claim(1000), OPOS_SUCCESS);
        fake = FakePrinter::get(u"COM1");
    }
    void TearDown() override
    {
        io.reset();
        FakePrinter::resetAll();
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    LONG print(const std::string& text, LONG* ext)
    {
        printerkit::PTR_DATA_INFO record;
        record.Station = 0;
        record.Control = printerkit::PtrControl::EndsLine;
        record.Options = printerkit::PtrOption::WaitPrint;
        return io->OutputCommand(CStringEx(text.data(), static_cast<int>(text.size())), record, ext);
    }

    std::unique_ptr<CPtrCommonProperty> store;
    printerkit::CPtrBaseProperty* holder = nullptr;
    std::unique_ptr<CPtrCommonRcmd> rcmd;
    printerkit::CPtrCommonRcmd* rcmdHolder = nullptr;
    std::unique_ptr<CPtrIO> io;
    std::shared_ptr<FakePrinter> fake;
};

TEST_F(PortPart, TheProcessIdReplyEndsTheOutput)
{
    fake->script(kRequest, kReply);
    LONG ext = -1;
    EXPECT_EQ(print("Receipt line 1\n", &ext), OPOS_SUCCESS);
    EXPECT_EQ(ext, 0);
    ASSERT_EQ(fake->writes().size(), 1u);
    EXPECT_EQ(fake->writes()[0], "Receipt line 1\n" + kRequest) << "the request right after the data";
    EXPECT_EQ(store->GetPropertyNumber(8035, -1, 1), 1) << "ErrorLevel none after a good output";
}

TEST_F(PortPart, TheJournalsHoldRefusesOutput)
{
    // The journal service of the same printer signals the event of the device's upper-case name.
    plat::UniqueHandle hold(CreateEventW(nullptr, TRUE, FALSE, reinterpret_cast<LPCWSTR>(u"QV-C943M:EJState")));
    ASSERT_TRUE(hold);
    SetEvent(hold.get());
    LONG ext = -1;
    EXPECT_EQ(print("Receipt line 1\n", &ext), OPOS_E_BUSY);
    EXPECT_EQ(ext, 0);
    EXPECT_TRUE(fake->writes().empty());
    ResetEvent(hold.get());
    fake->script(kRequest, kReply);
    EXPECT_EQ(print("Receipt line 1\n", &ext), OPOS_SUCCESS);
}

// Replies a caller waits for, cut by the classifier however the port delivers them.
TEST_F(PortPart, TwoInformationRepliesCompleteTheirWait)
{
    io->PrepareReply(2, 2);
    fake->emitData(std::string("_AB\0_C", 6));   // the second split across two deliveries
    EXPECT_EQ(io->WaitForReply(200), static_cast<LONG>(WAIT_TIMEOUT)) << "one of two";
    fake->emitData(std::string("D\0", 2));
    ASSERT_EQ(io->WaitForReply(5000), static_cast<LONG>(WAIT_OBJECT_0));
    CStringEx info, counter, other;
    io->GetReplies(info, counter, other);
    EXPECT_EQ(std::string(info.begin(), info.end()), std::string("_AB\0_CD\0", 8));
}

TEST_F(PortPart, ARealtimeStatusByteCompletesItsWait)
{
    io->PrepareReply(4, 1);
    fake->emitData("\x80");   // a byte of another meaning: not counted
    EXPECT_EQ(io->WaitForReply(200), static_cast<LONG>(WAIT_TIMEOUT));
    fake->emitData("\x12");
    EXPECT_EQ(io->WaitForReply(5000), static_cast<LONG>(WAIT_OBJECT_0));
}

TEST_F(PortPart, APowerNoticeEndsTheWait)
{
    // The write is never reported sent (the port reports it removed, which the wait passes over);
    // the printer's power notice ends the wait.
    fake->queueSendKinds({2});
    std::thread notice([&] {
        if (fake->waitWrites(1)) fake->emitData(std::string(";1\0", 3));
    });
    LONG ext = -1;
    EXPECT_EQ(print("Receipt line 1\n", &ext), OPOS_E_NOHARDWARE);
    EXPECT_EQ(ext, 0);
    notice.join();
}

}   // namespace
