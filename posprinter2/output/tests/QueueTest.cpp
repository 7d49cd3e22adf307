// This service's output queues and transaction over its port part on device core B's double: the
// job's settings record from this service's store ids, jobs completed in order with their events
// and the OPOS State, a failed job answered by retry and by clear, process ids confirmed through
// the core's manager, Stop ending the worker, and the transaction's collected bytes.
#include "posprinter2/output/tests/PortFixture.h"

#include "platform/opos/OposConstants.h"
#include "posprinter2/output/CPtrAsync.h"
#include "posprinter2/output/CPtrTransaction.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace posprinter2::testing {
namespace {

using namespace plat::opos;
namespace pid = printerkit::pid;
using printerkit::COposEvent;
using printerkit::testing::QueuedEvent;

class QueueTest : public PortFixture {
protected:
    void SetUp() override
    {
        PortFixture::SetUp();
        property.SetPropertyNumber(pid::DeviceEnabled, 1, -1, 1);
        io = OpenIO();
        ioPtr = io.get();
    }
    void TearDown() override
    {
        io.reset();
        ticker.reset();
        PortFixture::TearDown();
    }
    void Tick(std::uint64_t stepMs) { ticker = std::make_unique<Ticker>(clock, stepMs); }
    LONG State() { return property.GetPropertyNumber(pid::State, -1, 1); }
    bool SawEvent(const QueuedEvent& e)
    {
        for (const auto& seen : events.Seen())
            if (seen == e) return true;
        return false;
    }
    // The printer's process-id reply for an output id.
    void Confirm(LONG id)
    {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%4.4X", static_cast<unsigned>(id) & 0xFFFu);
        const CStringEx reply = cat({bytes({0x37, 0x22}), text(digits), bytes({0x00})});
        io->DataEvent(reply.data(), static_cast<LONG>(reply.size()));
    }

    std::unique_ptr<Ticker> ticker;
    std::unique_ptr<TestIO> io;
    printerkit::CPtrIO* ioPtr = nullptr;
    const PTR_DATA_INFO receipt{0, -2, 1, 0x02, -1, 0, 0, 0};
};

TEST_F(QueueTest, JobsCarryThisServicesSettingsAndCompleteInOrder)
{
    property.SetPropertyNumber(8015, 1, 0, 1);   // RecLetterQuality
    property.SetPropertyNumber(8018, 24, 0, 1);  // RecLineSpacing
    property.SetPropertyNumber(pid::FlagWhenIdle, 1, -1, 1);
    Worker<CPtrAsync> async(&propertyPtr, &ioPtr, &events, nullptr, &statePtr);
    async.SetLastId(0x7FFFFFFE);
    async.AddJob(text("one"), receipt);
    async.AddJob(text("two"), receipt);
    EXPECT_EQ(State(), OPOS_S_BUSY);
    EXPECT_EQ(property.GetPropertyNumber(pid::OutputID, -1, 1), 1) << "0x7FFFFFFF, then 1";
    printerkit::PRINTER_SETTINS first;
    ASSERT_EQ(async.PeekJob(0, nullptr, nullptr, &first, nullptr), OPOS_SUCCESS);
    EXPECT_EQ(first.CharacterSet, 437);
    EXPECT_EQ(first.LetterQuality, 1);
    EXPECT_EQ(first.LineSpacing, 24);
    Tick(10);
    async.Start();
    ASSERT_TRUE(eventually([&] { return events.Seen().size() >= 3; }));
    const std::vector<QueuedEvent> expected = {{COposEvent::OutputComplete, 0x7FFFFFFF, 0, 0},
                                               {COposEvent::OutputComplete, 1, 0, 0},
                                               {COposEvent::StatusUpdate, 1001, 0, 0}};
    EXPECT_EQ(events.Seen(), expected);
    EXPECT_EQ(State(), OPOS_S_IDLE);
    EXPECT_EQ(property.GetPropertyNumber(pid::FlagWhenIdle, -1, 1), 0);
    ASSERT_TRUE(fake->waitWrites(2));
    EXPECT_EQ(fake->writes()[0], "one");
    EXPECT_EQ(fake->writes()[1], "two");
    async.Stop();
    EXPECT_TRUE(async.ended) << "Stop returns once the worker ended";
    EXPECT_FALSE(async.IsRunning());
}

TEST_F(QueueTest, AFailedJobWaitsForRetryOrClear)
{
    Worker<CPtrAsync> async(&propertyPtr, &ioPtr, &events, nullptr, &statePtr);
    io->SetPortProperty(10, 1);   // output blocked
    Tick(10);
    async.Start();
    async.AddJob(text("one"), receipt);
    ASSERT_TRUE(eventually([&] { return SawEvent({COposEvent::Error, OPOS_E_ILLEGAL, 10019, 2}); }));
    EXPECT_EQ(State(), OPOS_S_ERROR);

    io->SetPortProperty(10, 0);
    async.SetErrorResponse(OPOS_ER_RETRY);
    ASSERT_TRUE(eventually([&] { return SawEvent({COposEvent::OutputComplete, 1, 0, 0}); }));
    ASSERT_TRUE(fake->waitWrites(1));
    EXPECT_EQ(fake->writes(), std::vector<CoreBytes>{"one"});

    io->SetPortProperty(10, 1);
    property.SetPropertyNumber(pid::FlagWhenIdle, 1, -1, 1);
    events.Take();
    async.AddJob(text("two"), receipt);
    async.AddJob(text("three"), receipt);
    ASSERT_TRUE(eventually([&] { return State() == OPOS_S_ERROR; }));
    async.SetErrorResponse(OPOS_ER_CLEAR);
    ASSERT_TRUE(eventually([&] { return async.JobCount() == 0 && State() == OPOS_S_IDLE; }));
    ASSERT_TRUE(eventually([&] { return SawEvent({COposEvent::StatusUpdate, 1001, 0, 0}); }));
    async.Stop();
    size_t idle = 0;
    for (const auto& e : events.Seen()) idle += e == QueuedEvent{COposEvent::StatusUpdate, 1001, 0, 0};
    EXPECT_EQ(idle, 1u) << "FlagWhenIdle gives 1001 once";
    EXPECT_EQ(fake->writes().size(), 1u);
}

TEST_F(QueueTest, ProcessIdsConfirmJobsThroughTheManager)
{
    property.SetPropertyNumber(pid::CompletionRequest, 3, -1, 1);
    Worker<CPtrAsyncProcessID> async(&propertyPtr, &ioPtr, &events, options.get(), &statePtr, nullptr);
    io->SetCompletionSink(&async);
    async.SetLastId(0x1120);
    Tick(2);
    async.Start();
    const PTR_DATA_INFO confirmed{0, -2, 1, 0x02, -1, 0, 0x02, 0};
    async.AddJob(text("a"), confirmed);   // 0x1121
    async.AddJob(text("b"), confirmed);   // 0x1122
    ASSERT_TRUE(eventually([&] { return manager.Registered() == 2; })) << "both sent and booked";
    Confirm(0x1122);
    ASSERT_TRUE(eventually([&] { return events.Seen().size() >= 2; }));
    const std::vector<QueuedEvent> expected = {{COposEvent::OutputComplete, 0x1121, 0, 0},
                                               {COposEvent::OutputComplete, 0x1122, 0, 0}};
    EXPECT_EQ(events.Seen(), expected);
    EXPECT_EQ(manager.Registered(), 0u);
    EXPECT_EQ(async.JobCount(), 0u);
    EXPECT_EQ(State(), OPOS_S_IDLE);
    // The request after each job's data names its id.
    ASSERT_TRUE(fake->waitWrites(2));
    EXPECT_EQ(fake->writes()[0], core(cat({text("a"), bytes({0x1D, 0x28, 0x48, 0x06, 0x00, 0x30, 0x30}), text("0121")})));
    async.Stop();
    EXPECT_TRUE(async.ended);
}

TEST_F(QueueTest, RetryMarksTheSentJobsForResend)
{
    using Words = CPtrAsyncProcessID;
    struct Row {
        int line;
        LONG clearOnError;   // 0x10004
        bool deviceGone;     // the port reported the printer off before the answer
        unsigned skip;       // confirmations of the first sending still to come, per job
        const char* source;
    };
    const Row rows[] = {
        {__LINE__, 0, false, 1, "each resent job waits for one more confirmation"},
        {__LINE__, 1, false, 0, "0x10004 = 1: the printer dropped them, nothing to skip"},
        {__LINE__, 0, true, 0, "the device went away: nothing to skip"},
    };
    const PTR_DATA_INFO confirmed{0, -2, 1, 0x02, -1, 0, 0x02, 0};
    const BYTE unrecoverable[] = {0x10, 0x20, 0x00, 0x00};
    const BYTE fine[] = {0x10, 0x00, 0x00, 0x00};
    property.SetPropertyNumber(pid::CompletionRequest, 3, -1, 1);
    Tick(2);
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        property.SetPropertyNumber(pid::ClearBufferOnError, row.clearOnError, -1, 1);
        io->DataEvent(fine, 4);
        Worker<CPtrAsyncProcessID> async(&propertyPtr, &ioPtr, &events, options.get(), &statePtr, nullptr);
        io->SetCompletionSink(&async);
        async.Start();
        async.AddJob(text("a"), confirmed);
        async.AddJob(text("b"), confirmed);
        auto sent = [&] {
            size_t n = 0;
            for (unsigned w : async.JobWords()) n += (w & Words::StateMask) == Words::Sent;
            return n;
        };
        ASSERT_TRUE(eventually([&] { return sent() == 2; }));
        io->DataEvent(unrecoverable, 4);
        ASSERT_TRUE(eventually([&] { return State() == OPOS_S_ERROR; }));
        EXPECT_EQ(async.JobWords(),
                  (std::vector<unsigned>{Words::Failed | Words::SentBeforeFailure, Words::SentBeforeFailure}));
        if (row.deviceGone) {
            io->PowerEvent(2);
            io->PowerEvent(0);
        }
        io->DataEvent(fine, 4);
        async.SetErrorResponse(OPOS_ER_RETRY);
        ASSERT_TRUE(eventually([&] { return sent() == 2; }));
        for (unsigned w : async.JobWords()) EXPECT_EQ(w >> Words::SkipShift, row.skip);
        async.Stop();
        io->SetCompletionSink(nullptr);
        for (const auto& text : {u"0001", u"0002"}) manager.ReleaseID(text);
    }
}

TEST_F(QueueTest, TransactionCollectsItsParts)
{
    CPtrTransaction t(0, &propertyPtr, &rcmdPtr);
    CStringEx out;
    EXPECT_EQ(t.AddData(text("x"), receipt), OPOS_E_ILLEGAL) << "outside a transaction";
    t.SetControl(11);
    // Parts that all carry kind flag 0x20 give nothing to print.
    EXPECT_EQ(t.AddData(text("s"), {0, -2, 1, 0x20, -1, 0, 0x01, 0}), OPOS_SUCCESS);
    EXPECT_EQ(t.GetData(out), OPOS_SUCCESS);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(t.AddData(text("AB"), {0, -2, 1, 0x00, -1, 0, 0x01, 0}), OPOS_SUCCESS);
    t.SetControl(11);   // again: the collection stays
    t.SetControl(13);   // no such control
    ASSERT_EQ(t.GetData(out), OPOS_SUCCESS);
    CPtrSetting reference(&propertyPtr, &rcmdPtr);
    const CStringEx full = reference.BuildFullSettingCommands(false, 1, 0);
    auto hex = [](const CStringEx& b) {
        std::string s;
        for (BYTE c : b) s += std::to_string(c) + " ";
        return s;
    };
    EXPECT_EQ(hex(out), hex(cat({full, text("s"), text("AB"), rcmd->GetCommand(28, 0, 1)})))
        << "the full sequence first, the open line fed by command 28";
    t.SetControl(12);
    EXPECT_EQ(t.GetData(out), OPOS_E_ILLEGAL);
    EXPECT_TRUE(out.empty());
}

}   // namespace
}   // namespace posprinter2::testing
