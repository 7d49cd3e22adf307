// Asynchronous output on the device core's double: the OPOS State it keeps, the events it queues,
// error answers, the process-id confirmations, and that Stop ends the worker.
#include "printerkit/parts/tests/IoFixture.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrAsync.h"
#include "printerkit/parts/CPtrAsyncProcessID.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <atomic>

namespace printerkit::testing {
namespace {

using namespace plat::opos;

// Sets up an enabled device with a receipt station and an opened port. Each test builds its own
// asynchronous part on the addresses of the property, port and state pointers.
class AsyncOutputTest : public OutputFixture {
protected:
    void SetUp() override
    {
        OutputFixture::SetUp();
        property.SetPropertyNumber(pid::DeviceEnabled, 1, -1, 1);
        property.SetPropertyNumber(stid::CapPresent, 1, 0, 1);
        io = OpenIO();
        ioPtr = io.get();
    }
    void TearDown() override
    {
        // The port is closed while the ticker, if there is one, still moves the clock; the base
        // fixture, whose objects both use, is torn down last.
        io.reset();
        ticker.reset();
        OutputFixture::TearDown();
    }
    // The clock moves while the workers run, until the fixture ends (after the test's own workers).
    void Tick(std::uint64_t stepMs) { ticker = std::make_unique<Ticker>(clock, stepMs); }
    LONG State() { return property.GetPropertyNumber(pid::State, -1, 1); }
    // Looks through the recorded events without removing them, so an event from an earlier step
    // still matches until Take empties the list.
    bool SawEvent(const QueuedEvent& e)
    {
        for (const auto& seen : events.Seen())
            if (seen == e) return true;
        return false;
    }

    std::unique_ptr<Ticker> ticker;
    std::unique_ptr<TestIO> io;
    CPtrIO* ioPtr = nullptr;
    // Station 0, no second station, normal rotation and Control 0x02 (EndsLine). OutputId is -1
    // because AddJob gives each job its id.
    const PTR_DATA_INFO receipt{0, -2, 1, 0x02, -1, 0, 0, 0};
};

// Both jobs are queued before the worker starts, so the busy state and the last id, 2, can be
// checked without racing against completion.
TEST_F(AsyncOutputTest, JobsMakeTheStateBusyAndCompleteInOrder)
{
    Worker<CPtrAsync> async(&propertyPtr, &ioPtr, &events, nullptr, &statePtr);
    async.AddJob(text("one"), receipt);
    async.AddJob(text("two"), receipt);
    EXPECT_EQ(State(), OPOS_S_BUSY);
    EXPECT_EQ(property.GetPropertyNumber(pid::OutputID, -1, 1), 2);
    // Asks for one status event once the queue runs empty; the part sets the flag back to 0 when
    // it has queued that event.
    property.SetPropertyNumber(pid::FlagWhenIdle, 1, -1, 1);
    fake->clearWrites();
    Tick(10);
    async.Start();
    // Three events are due: one completion for each of the two jobs, then the idle notice 1001.
    ASSERT_TRUE(eventually([&] { return events.Seen().size() >= 3; }));
    const std::vector<QueuedEvent> expected = {{COposEvent::OutputComplete, 1, 0, 0},
                                               {COposEvent::OutputComplete, 2, 0, 0},
                                               {COposEvent::StatusUpdate, 1001, 0, 0}};
    EXPECT_EQ(events.Seen(), expected);
    EXPECT_EQ(State(), OPOS_S_IDLE);
    EXPECT_EQ(property.GetPropertyNumber(pid::FlagWhenIdle, -1, 1), 0);
    ASSERT_TRUE(fake->waitWrites(2));
    EXPECT_EQ(fake->writes()[0], "one");
    async.Stop();
    EXPECT_TRUE(async.ended) << "Stop returns only after the worker ended";
    EXPECT_FALSE(async.IsRunning());
}

// Takes one worker through the three ways out of the error state: retry, clear and stop.
TEST_F(AsyncOutputTest, AFailedJobRaisesAnErrorAndWaitsForTheAnswer)
{
    Worker<CPtrAsync> async(&propertyPtr, &ioPtr, &events, nullptr, &statePtr);
    io->Release();   // the port refuses output
    Tick(10);
    async.Start();
    async.AddJob(text("one"), receipt);
    ASSERT_TRUE(eventually([&] {
        return SawEvent({COposEvent::Error, OPOS_E_ILLEGAL, OPOS_EX_PORT_WRONG_MODE, kStationReceipt});
    }));
    EXPECT_EQ(State(), OPOS_S_ERROR);

    // Retry sends the same job again.
    ASSERT_EQ(io->Claim(1000), 0);
    // Without emptying the list here, the wait for the second error below would be met at once by
    // this first, identical one.
    events.Take();
    fake->clearWrites();
    async.SetErrorResponse(OPOS_ER_RETRY);
    // The job sent again keeps its output id, 1, and is written exactly once.
    ASSERT_TRUE(eventually([&] { return SawEvent({COposEvent::OutputComplete, 1, 0, 0}); }));
    ASSERT_TRUE(fake->waitWrites(1));
    EXPECT_EQ(fake->writes(), std::vector<CoreBytes>{"one"});

    // Clear drops every job.
    io->Release();
    // The port is released again, so "two" fails; "three" waits behind it and is dropped by the
    // same clear.
    async.AddJob(text("two"), receipt);
    async.AddJob(text("three"), receipt);
    ASSERT_TRUE(eventually([&] {
        return SawEvent({COposEvent::Error, OPOS_E_ILLEGAL, OPOS_EX_PORT_WRONG_MODE, kStationReceipt});
    }));
    async.SetErrorResponse(OPOS_ER_CLEAR);
    ASSERT_TRUE(eventually([&] { return async.JobCount() == 0; }));
    EXPECT_EQ(State(), OPOS_S_IDLE);

    // Stop ends the wait for an answer, too.
    async.AddJob(text("four"), receipt);
    // Waits on the state and not on the event, because the error of job "two" is still in the list
    // and would match at once. The port is still released, so "four" fails as well.
    ASSERT_TRUE(eventually([&] { return State() == OPOS_S_ERROR; }));
    async.Stop();
    EXPECT_TRUE(async.ended);
}

// The worker's pauses end on what they wait for: with the clock standing still, a held worker
// sends as soon as the hold ends.
TEST_F(AsyncOutputTest, AHeldWorkerGoesOnWhenTheHoldEnds)
{
    Worker<CPtrAsync> async(&propertyPtr, &ioPtr, &events, nullptr, &statePtr);
    async.Start();
    const std::uint64_t start = clock.nowMs();
    EXPECT_EQ(async.Hold(TRUE), OPOS_SUCCESS);   // no job: at once
    // Added while the hold is on, so the job stays in the queue and the count below is 1.
    async.AddJob(text("one"), receipt);
    EXPECT_EQ(async.Hold(TRUE), OPOS_SUCCESS) << "returns once the held worker is idle";
    EXPECT_EQ(async.JobCount(), 1u);
    async.Hold(FALSE);
    ASSERT_TRUE(eventually([&] { return SawEvent({COposEvent::OutputComplete, 1, 0, 0}); }));
    ASSERT_TRUE(fake->waitWrites(1));
    EXPECT_EQ(fake->writes()[0], "one");
    EXPECT_EQ(clock.nowMs(), start);
}

// The part's worker is not started; events are handed to QueueOposEvent directly. Only the status
// update depends on DeviceEnabled, and the completion and the error pass in the order they were
// queued.
TEST_F(AsyncOutputTest, StatusUpdatesAreDroppedWhileDisabled)
{
    CPtrAsync async(&propertyPtr, &ioPtr, &events, nullptr, &statePtr);
    property.SetPropertyNumber(pid::DeviceEnabled, 0, -1, 1);
    async.QueueOposEvent(COposEvent::StatusUpdate, 1001, 0, 0);
    async.QueueOposEvent(COposEvent::OutputComplete, 3, 0, 0);
    async.QueueOposEvent(COposEvent::Error, OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE, kStationReceipt);
    const std::vector<QueuedEvent> expected = {
        {COposEvent::OutputComplete, 3, 0, 0},
        {COposEvent::Error, OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE, kStationReceipt}};
    EXPECT_EQ(events.Take(), expected);
}

// Ids run up to the largest LONG and start again at 1, never reaching 0 or a negative value. The
// worker is not started, so both jobs stay in the queue to be peeked at.
TEST_F(AsyncOutputTest, OutputIdsWrapToOne)
{
    Worker<CPtrAsync> async(&propertyPtr, &ioPtr, &events, nullptr, &statePtr);
    // One below the maximum: job "a" gets 2147483647 and job "b" wraps to 1.
    async.SetLastId(2147483646);
    async.AddJob(text("a"), receipt);
    async.AddJob(text("b"), receipt);
    PTR_DATA_INFO info;
    ASSERT_EQ(async.PeekJob(0, nullptr, &info, nullptr, nullptr), OPOS_SUCCESS);
    EXPECT_EQ(info.OutputId, 2147483647);
    ASSERT_EQ(async.PeekJob(1, nullptr, &info, nullptr, nullptr), OPOS_SUCCESS);
    EXPECT_EQ(info.OutputId, 1);
    // Two jobs fill positions 0 and 1, so position 2 is past the end.
    EXPECT_EQ(async.PeekJob(2, nullptr, &info, nullptr, nullptr), OPOS_E_ILLEGAL);
}

// Adds the part that completes a job only when the printer returns its process id. Tests play the
// printer by passing replies to the port's DataEvent.
class ProcessIdTest : public AsyncOutputTest {
protected:
    void SetUp() override
    {
        AsyncOutputTest::SetUp();
        property.SetPropertyNumber(pid::CompletionRequest, 3, -1, 1);
        async = std::make_unique<Worker<CPtrAsyncProcessID>>(&propertyPtr, &ioPtr, &events, options.get(),
                                                             &statePtr, nullptr);
        // Connects the port back to the part, so that replies given to DataEvent reach its jobs.
        io->SetAsync(async.get());
        // The first job gets 0x1121. The id is larger than the 12 bits a reply carries, so
        // matching has to work on the masked value.
        async->SetLastId(0x1120);
    }
    void TearDown() override
    {
        // The part sends through the port, so it has to end before the base class closes the port.
        async.reset();
        AsyncOutputTest::TearDown();
    }
    size_t SentCount()
    {
        size_t n = 0;
        for (unsigned w : async->JobWords())
            n += (w & CPtrAsyncProcessID::StateMask) == CPtrAsyncProcessID::Sent;
        return n;
    }
    // What the printer answers to the process-id request of an id.
    void Confirm(LONG id)
    {
        char digits[8];
        // Only the low 12 bits travel, as four hex digits: 0x1123 is masked to 0x123 and sent as
        // "0123". With the two leading bytes and the closing zero the reply is seven bytes long.
        std::snprintf(digits, sizeof digits, "%4.4X", static_cast<unsigned>(id) & 0xFFFu);
        CStringEx reply = bytes({0x37, 0x22});
        reply.Append(text(digits));
        reply.push_back(0);
        // Runs on the test's own thread, so completions and job counts can be checked as soon as
        // Confirm returns.
        io->DataEvent(reply.data(), static_cast<LONG>(reply.size()));
    }

    std::unique_ptr<Worker<CPtrAsyncProcessID>> async;
};

// Three jobs are added, but only two go out before a confirmation. Confirming the second, 0x1123,
// completes 0x1122 as well, in order, and makes room for the third.
TEST_F(ProcessIdTest, AConfirmationCompletesItsJobAndEveryEarlierOne)
{
    async->SetLastId(0x1121);
    Tick(2);
    async->Start();
    async->AddJob(text("a"), receipt);   // 0x1122
    async->AddJob(text("b"), receipt);   // 0x1123
    async->AddJob(text("c"), receipt);   // 0x1124
    ASSERT_TRUE(eventually([&] { return SentCount() == 2; }));
    // Real time, not the test clock: it gives the worker a chance to send the third job wrongly
    // before its word is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(async->JobWords().back(), CPtrAsyncProcessID::Waiting) << "two jobs in flight at most";
    Confirm(0x1123);
    const std::vector<QueuedEvent> expected = {{COposEvent::OutputComplete, 0x1122, 0, 0},
                                               {COposEvent::OutputComplete, 0x1123, 0, 0}};
    EXPECT_EQ(events.Seen(), expected);
    // The third job has to be sent before it can be confirmed, so the test waits for the worker
    // here.
    ASSERT_TRUE(eventually([&] { return SentCount() == 1; }));
    Confirm(0x1124);
    EXPECT_EQ(async->JobCount(), 0u);
    EXPECT_EQ(State(), OPOS_S_IDLE);
}

// The journal copy a job carries goes to the store when the printer confirms that job; a job
// without one, confirmed before or after it, stores nothing.
TEST_F(ProcessIdTest, AJobsJournalCopyIsStoredAtItsConfirmation)
{
    Tick(2);
    async->Start();
    async->AddJob(text("a"), receipt);   // 0x1121
    async->AddJobWithJournal(text("b"), receipt, text("copy of b"), receipt, PTR_STATS_INFO{});   // 0x1122
    ASSERT_TRUE(eventually([&] { return SentCount() == 2; }));
    Confirm(0x1121);
    EXPECT_EQ(storeQueue->Size(), 0u) << "the first job carries no copy";
    async->AddJob(text("c"), receipt);   // 0x1123
    Confirm(0x1122);
    ASSERT_EQ(storeQueue->Size(), 1u);
    CEJTransactionData stored;
    // Taking the copy out empties the queue, so the size of 0 at the end shows that job "c" stored
    // nothing.
    ASSERT_TRUE(storeQueue->Pop(stored));
    const std::string command(stored.GetCommand().begin(), stored.GetCommand().end());
    EXPECT_NE(command.find("copy of b"), std::string::npos) << command;
    ASSERT_TRUE(eventually([&] { return SentCount() == 1; }));
    Confirm(0x1123);
    EXPECT_EQ(storeQueue->Size(), 0u);
    EXPECT_EQ(async->JobCount(), 0u);
}

// The third job goes once the printer confirms the first two. (The clock moves: the completion
// look pauses 1000 ms on the clock while the printer's condition is not yet known.)
TEST_F(ProcessIdTest, AConfirmationLetsTheNextJobGo)
{
    Tick(2);
    async->Start();
    async->AddJob(text("a"), receipt);   // 0x1121
    async->AddJob(text("b"), receipt);   // 0x1122
    async->AddJob(text("c"), receipt);   // 0x1123
    ASSERT_TRUE(eventually([&] { return SentCount() == 2; }));
    Confirm(0x1122);
    // Writes are counted from the start of the test: "a", "b" and then "c" at index 2.
    ASSERT_TRUE(fake->waitWrites(3));
    EXPECT_EQ(fake->writes()[2], "c");
}

// Jobs for different stations are not in flight together, and a clear removes only what has not
// been sent.
TEST_F(ProcessIdTest, AJobForAnotherStationWaitsAndClearingKeepsUnconfirmedJobs)
{
    Tick(2);
    async->Start();
    async->AddJob(text("receipt"), receipt);
    // The receipt job must be in flight before the slip job is added, or the clear below would
    // remove it too.
    ASSERT_TRUE(eventually([&] { return SentCount() == 1; }));
    async->AddJob(text("slip"), {1, -2, 1, 0x02, -1, 0, 0, 0});
    ASSERT_TRUE(fake->waitWrites(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(fake->writes().size(), 1u) << "the slip job waits for the receipt job's confirmation";
    async->ClearJobs();
    ASSERT_EQ(async->JobCount(), 1u) << "the unconfirmed job stays";
    EXPECT_EQ(State(), OPOS_S_BUSY);

    // The clear dropped the first slip job, so it is added again. Two writes in all, with "slip"
    // second, show that the dropped one was not sent.
    async->AddJob(text("slip"), {1, -2, 1, 0x02, -1, 0, 0, 0});
    Confirm(0x1121);
    ASSERT_TRUE(eventually([&] { return fake->writes().size() == 2; })) << "sent once the first is confirmed";
    EXPECT_EQ(fake->writes()[1], "slip");
}

// No reply is ever given, so the sent job runs into the confirmation timeout and raises the error
// an incomplete output brings.
TEST_F(ProcessIdTest, AMissingConfirmationFailsTheOldestJob)
{
    options->SetOption(3, 0, 0);   // 45 s
    // Steps of 100 ms bring the clock to 45 s in 450 steps.
    Tick(100);
    async->Start();
    const std::uint64_t start = clock.nowMs();
    async->AddJob(text("a"), receipt);
    ASSERT_TRUE(eventually(
        [&] {
            return SawEvent({COposEvent::Error, OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE, kStationReceipt});
        },
        20000));
    // Only a lower bound can be checked, since the clock keeps moving until the test sees the
    // event.
    EXPECT_GE(clock.nowMs() - start, 45000u);
    EXPECT_EQ(State(), OPOS_S_ERROR);
    async->SetErrorResponse(OPOS_ER_CLEAR);
    ASSERT_TRUE(eventually([&] { return async->JobCount() == 0; }));
}

// Both jobs are in flight when the printer reports an error, so their first confirmations may
// still arrive after the retry. Each job therefore counts how many replies to ignore before one
// completes it.
TEST_F(ProcessIdTest, RetryCountsTheConfirmationsToSkip)
{
    Tick(2);
    async->Start();
    async->AddJob(text("a"), receipt);   // 0x1121
    async->AddJob(text("b"), receipt);   // 0x1122
    ASSERT_TRUE(eventually([&] { return SentCount() == 2; }));
    const CStringEx unrecoverable = bytes({0x10, 0x20, 0x00, 0x00});   // automatic status
    io->DataEvent(unrecoverable.data(), 4);
    ASSERT_TRUE(eventually([&] { return State() == OPOS_S_ERROR; }));
    // The oldest job carries the failure, and both remember that they had been sent. Neither is in
    // the Sent state any more, so the later wait for two sent jobs sees only the new
    // transmissions.
    EXPECT_EQ(async->JobWords(),
              (std::vector<unsigned>{CPtrAsyncProcessID::Failed | CPtrAsyncProcessID::SentBeforeFailure,
                                     CPtrAsyncProcessID::SentBeforeFailure}));
    const CStringEx fine = bytes({0x10, 0x00, 0x00, 0x00});
    // The good status comes before the retry, so that the jobs sent again do not meet the reported
    // error.
    io->DataEvent(fine.data(), 4);
    // Forgets the first two writes, so that the wait for two below counts only the repeated ones.
    fake->clearWrites();
    async->SetErrorResponse(OPOS_ER_RETRY);
    ASSERT_TRUE(eventually([&] { return SentCount() == 2; }));
    for (unsigned w : async->JobWords())
        EXPECT_EQ(w >> CPtrAsyncProcessID::SkipShift, 1u) << "one late confirmation to skip";
    EXPECT_TRUE(fake->waitWrites(2)) << "both jobs sent again";

    // The first transmission's late confirmation is skipped; the second completes.
    Confirm(0x1121);
    EXPECT_EQ(async->JobCount(), 2u);
    // The first reply used up the skip count and left both jobs; this one completes 0x1121 and
    // leaves 0x1122 waiting.
    Confirm(0x1121);
    EXPECT_EQ(async->JobCount(), 1u);
}

}   // namespace
}   // namespace printerkit::testing
