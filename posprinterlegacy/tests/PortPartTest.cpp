// The legacy port part on the base's fake printer: the synchronous output with its process-ID
// request, ended by the printer's reply; the journal's hold on the printer (113, nothing sent);
// a power notice during the wait (107); replies a caller waits for; on the test clock the waits'
// limits, the report of another output, the power going and the interrupted graphic's size; the
// bytes in front of station settings and the buffer clear by this builder's ids.
#include "outside/ServiceBaseL/include/ServiceBaseLDouble.h"
#include "platform/base/Clock.h"
#include "platform/base/Sync.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "posprinterlegacy/devcore/PortL.h"
#include "posprinterlegacy/output/CPtrCommonProperty.h"
#include "posprinterlegacy/output/CPtrCommonRcmd.h"
#include "posprinterlegacy/output/CPtrIO.h"
#include "printerkit/parts/CPtrOptions.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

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

// A receipt whose line width a model sets (the store's own write of a line width is ignored).
struct WidthStation : posprinterlegacy::CPtrStCommonProperty {
    using posprinterlegacy::CPtrStCommonProperty::CPtrStCommonProperty;
    using posprinterlegacy::CPtrStCommonProperty::AssignNumber;
};
struct WidthStore : CPtrCommonProperty {
    using CPtrCommonProperty::CPtrCommonProperty;

protected:
    std::unique_ptr<printerkit::CPtrStCommonProperty> MakeStation(LONG index) override
    {
        return std::make_unique<WidthStation>(index);
    }
};

class PortPart : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        FakePrinter::resetAll();
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"Port", u"COM1"), ERROR_SUCCESS);
        posprinterlegacy::devcore::BindLegacyCore();
        store = std::make_unique<WidthStore>(nullptr);
        store->ReadRegistrySettings(u"POSPrinter\\L1");
        store->SetPropertyNumber(pid::CompletionRequest, 3, -1, 1);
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
    plat::UniqueHandle hold(CreateEventW(nullptr, TRUE, FALSE, reinterpret_cast<LPCWSTR>(u"L1:EJState")));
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

// The station settings are preceded by this builder's printer selection (ESC = 1), not by another
// service's id for it; the buffer clear after an offline error is this builder's ten bytes.
TEST_F(PortPart, StationSettingsAndBufferClearUseThisBuildersIds)
{
    fake->script(kRequest, kReply);
    printerkit::PTR_DATA_INFO record;
    record.Station = 0;
    record.Control = printerkit::PtrControl::EndsLine;
    record.Options = printerkit::PtrOption::WaitPrint | printerkit::PtrOption::Settings;
    LONG ext = -1;
    ASSERT_EQ(io->OutputCommand(CStringEx("AB", 2), record, &ext), OPOS_SUCCESS) << ext;
    ASSERT_EQ(fake->writes().size(), 1u);
    EXPECT_EQ(fake->writes()[0].substr(0, 3), std::string("\x1B\x3D\x01", 3));
    EXPECT_NE(fake->writes()[0].find("AB" + kRequest), std::string::npos);

    // The clear as the port part sends it after an error while offline.
    struct ClearingIO : CPtrIO {
        using CPtrIO::CPtrIO;
        void Clear() { SendBufferClear(); }
    };
    io.reset();
    auto clearing = std::make_unique<ClearingIO>(&holder, nullptr, &rcmdHolder, nullptr, nullptr, nullptr);
    ASSERT_EQ(clearing->Open(u"POSPrinter\\L1", &ext), OPOS_SUCCESS);
    ASSERT_EQ(clearing->Claim(1000), OPOS_SUCCESS);
    fake = FakePrinter::get(u"COM1");
    fake->clearWrites();
    clearing->Clear();
    ASSERT_TRUE(fake->waitWrites(1)) << "the clear is queued to the port's writer";
    EXPECT_EQ(fake->writes()[0], std::string("\x10\x14\x08\x01\x03\x14\x01\x06\x02\x08", 10));
}

// The waits' limits on the test clock, which moves only while every thread of the test waits.
class PortPartOnTheClock : public PortPart {
protected:
    void SetUp() override
    {
        PortPart::SetUp();
        io.reset();
        options = std::make_unique<printerkit::CPtrOptions>(u"POSPrinter\\L1", &holder);
        for (LONG id : {1, 2, 3}) options->SetOption(id, 0, 0);
        io = std::make_unique<CPtrIO>(&holder, nullptr, &rcmdHolder, options.get(), nullptr, nullptr);
        LONG ext = 0;
        ASSERT_EQ(io->Open(u"POSPrinter\\L1", &ext), OPOS_SUCCESS) << ext;
        ASSERT_EQ(io->Claim(1000), OPOS_SUCCESS);
        fake = FakePrinter::get(u"COM1");
    }
    void TearDown() override
    {
        io.reset();
        options.reset();
        PortPart::TearDown();
    }
    // Runs fn in a run of the test clock in steps of stepMs; during runs once when fn's output
    // reached the printer and every thread waits. Returns fn's result and the clock time it took.
    std::pair<LONG, std::uint64_t> Drive(std::function<LONG()> fn, std::uint64_t stepMs,
                                         std::function<void()> during = {})
    {
        const std::uint64_t start = clock.nowMs();
        std::uint64_t end = start;
        LONG r = 0;
        plat::ManualClock::RunOptions run;
        run.stepMs = stepMs;
        bool once = false;
        const size_t writesBefore = fake->writes().size();
        if (during)
            run.onIdle = [&] {
                if (once || fake->writes().size() <= writesBefore) return false;
                once = true;
                during();
                return true;
            };
        clock.run(
            [&] {
                r = fn();
                end = clock.nowMs();
            },
            run);
        return {r, end - start};
    }
    LONG output(size_t length, LONG control, LONG options_, LONG* ext)
    {
        printerkit::PTR_DATA_INFO record;
        record.Station = 0;
        record.Control = control;
        record.OutputId = 9;
        record.Options = options_;
        const std::string data(length, 'x');
        return io->OutputCommand(CStringEx(data.data(), static_cast<int>(data.size())), record, ext);
    }

    plat::ManualClock clock;
    plat::ScopedClock scoped{clock};
    plat::ClockPart part = clock.takePart();
    std::unique_ptr<printerkit::CPtrOptions> options;
};

TEST_F(PortPartOnTheClock, TheSendWaitIsBoundedByTheLength)
{
    struct Row {
        size_t length;
        std::uint64_t limitMs, stepMs;
    };
    for (const Row& row : {Row{100, 5000, 100}, Row{50000, 180000, 500}}) {
        SCOPED_TRACE(row.length);
        fake->queueSendKinds({2});   // removed: never reported sent
        LONG ext = -1;
        const auto [r, took] = Drive([&] { return output(row.length, 0, printerkit::PtrOption::WaitSend, &ext); },
                                     row.stepMs);
        EXPECT_EQ(r, OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, OPOS_EX_OUTPUT_INCOMPLETE);
        EXPECT_GE(took, row.limitMs);
        EXPECT_LT(took, row.limitMs + 6000);
    }
}

TEST_F(PortPartOnTheClock, AReportForAnotherOutputDoesNotEndTheWait)
{
    fake->queueSendKinds({2});
    LONG ext = -1;
    const auto [r, took] = Drive([&] { return output(3, 0, printerkit::PtrOption::WaitSend, &ext); }, 50,
                                 [&] { io->SendEvent(0, 0, 8, 0); });
    EXPECT_EQ(r, OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_OUTPUT_INCOMPLETE);
    EXPECT_GE(took, 5000u);
}

TEST_F(PortPartOnTheClock, ThePrintWaitFollowsOptionPrintTimeout)
{
    struct Row {
        LONG option;
        std::uint64_t limitMs;
    };
    for (const Row& row : {Row{3, 45000}, Row{10, 10000}}) {
        SCOPED_TRACE(row.option);
        options->SetOption(3, row.option, 0);
        LONG ext = -1;
        const auto [r, took] = Drive([&] { return output(3, 0, printerkit::PtrOption::WaitPrint, &ext); }, 500);
        EXPECT_EQ(r, OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, OPOS_EX_OUTPUT_INCOMPLETE);
        EXPECT_GE(took, row.limitMs);
        EXPECT_LT(took, row.limitMs + 6000);
    }
}

TEST_F(PortPartOnTheClock, ThePowerGoingEndsTheWait)
{
    fake->queueSendKinds({2});
    LONG ext = -1;
    const auto [r, took] = Drive([&] { return output(3, 0, printerkit::PtrOption::WaitSend, &ext); }, 20,
                                 [&] { io->PowerEvent(2); });
    EXPECT_EQ(r, OPOS_E_NOHARDWARE);
    EXPECT_EQ(ext, 0);
    EXPECT_LT(took, 5000u);
}

TEST_F(PortPartOnTheClock, AFailedGraphicSendLeavesTheInterruptedSize)
{
    store->SetPropertyNumber(stid::RasterBandY, 24, 0, 1);
    static_cast<WidthStation*>(store->Station(0))->AssignNumber(8020, 576);
    fake->queueSendKinds({2});
    LONG ext = -1;
    EXPECT_EQ(Drive([&] { return output(40, printerkit::PtrControl::DummyLines, printerkit::PtrOption::WaitSend, &ext); },
                    100).first,
              OPOS_E_ILLEGAL);
    EXPECT_EQ(io->GetDummySize(), 24 * 576 / 8);
    fake->queueSendKinds({2});
    EXPECT_EQ(Drive([&] { return output(40, printerkit::PtrControl::DummyLength, printerkit::PtrOption::WaitSend, &ext); },
                    100).first,
              OPOS_E_ILLEGAL);
    EXPECT_EQ(io->GetDummySize(), 40);
}

}   // namespace
