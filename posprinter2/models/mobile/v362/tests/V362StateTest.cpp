// The label family's printer state, roll state, port part and real-time status on device core B's
// double: the stop condition in the checks and the waits, the cover and paper events, the printer
// coming back on line, the off-line execution checks, the '#' and block replies, the error-clear
// event of the completion wait, and DLE EOT 8 3.
#include "posprinter2/models/mobile/v362/CPtrV362IO.h"
#include "posprinter2/models/mobile/v362/CPtrV362Property.h"
#include "posprinter2/models/mobile/v362/CPtrV362State.h"
#include "posprinter2/models/mobile/v362/CPtrV362StateRealtime.h"
#include "posprinter2/output/tests/PortFixture.h"

#include "platform/opos/OposConstants.h"
#include "posprinter2/control/StatisticsIds.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace pid = printerkit::pid;

namespace posprinter2::testing {
namespace {

using namespace plat::opos;
using v362::ExtStopCondition;

// Stands in for the owner the state reports to. It sums the reported statistics by id, while the
// thread and save requests do nothing, so a test runs without a status thread or stored
// statistics.
class CountingOwner final : public printerkit::CPtrStateOwner {
public:
    void StartStatusThread() override {}
    void CountStatistics(LONG id, LONG count) override { counts[id] += count; }
    void SaveStatistics() override {}
    // An id gets an entry with its first report. Reading with counts[id] also adds a zero entry,
    // so a test for "not reported" has to use counts.count(id).
    std::map<LONG, LONG> counts;
};

// An automatic status of four bytes.
CoreBytes asb(int b1, int b2, int b3, int b4) { return core(bytes({b1, b2, b3, b4})); }
// The two usual reports of these tests: no condition at all, and the stop condition alone, which
// is bit 0 of the fourth byte.
const CoreBytes kClean = asb(0, 0, 0, 0);
const CoreBytes kStopped = asb(0, 0, 0, 0x01);

// Adds the family's state to the port fixture. The state reads its settings through the shared
// property store, so a test can change a setting and see its effect on the state already made.
class V362StateTest : public PortFixture {
protected:
    void SetUp() override
    {
        PortFixture::SetUp();
        // The tuples are id, station, value, but SetPropertyNumber takes the value before the
        // station. Station -1 is the device and 0 the receipt. 8504 turns on the cover sensor and
        // 8522 the receipt's paper sensor; the tests set them back to 0 to silence those events.
        for (auto [id, station, value] : std::initializer_list<std::tuple<LONG, LONG, LONG>>{
                 {PIDX_DeviceEnabled, -1, 1}, {8504, -1, 1}, {pid::StatusRequests, -1, v362::AutoStatusKinds},
                 {8522, 0, 1},
                 {8525, 0, 1}, {8510, 0, 1}})
            property.SetPropertyNumber(id, value, station, 1);
        Fresh();
    }
    // Starts over with a new state, without what earlier statuses left behind; property values and
    // the clock's time stay as they are. With init false InitInstance is left out, which is the
    // state that CheckCondition refuses as not initialised.
    void Fresh(bool init = true)
    {
        state.reset(devcore::MakeFamilyState<CPtrV362State>(&propertyPtr, &serviceEvents, &owner));
        if (init) state->InitInstance();
        state->EnableInitialized();
        // Both pointers must follow the new state at once: port parts are given the address of
        // statePtr, and v362 still points to the state just destroyed.
        statePtr = state.get();
        v362 = devcore::FamilyState<CPtrV362State>(state.get());
        ASSERT_NE(v362, nullptr);
        // Whatever making and initialising the state reported is thrown away, so that counts and
        // events start from nothing.
        owner.counts.clear();
        events.Take();
    }
    // Looked up at each call and not kept, because Fresh replaces the state behind it.
    CPtrV362RollState* Roll() { return dynamic_cast<CPtrV362RollState*>(v362->RollState()); }
    // Gives the values of the status update events in the order they came. Taking empties the
    // whole list, other event types included, so each call covers what happened since the last
    // one; a call whose result is ignored just clears the list.
    std::vector<LONG> Statuses()
    {
        std::vector<LONG> out;
        for (const auto& e : events.Take())
            if (e.type == ::COposEvent::StatusUpdate) out.push_back(e.n1);
        return out;
    }
    std::pair<LONG, LONG> Check(LONG station = 0)
    {
        // Starts at -1, so an expected 0 shows that the check itself wrote the extended code.
        LONG ext = -1;
        const LONG r = state->CheckCondition(station, 0, 0, 0, &ext);
        return {r, ext};
    }

    CountingOwner owner;
    CPtrV362State* v362 = nullptr;
};

using Result = std::pair<LONG, LONG>;

TEST_F(V362StateTest, CheckConditionBeforeAndAfterTheFirstStatus)
{
    Fresh(false);
    EXPECT_EQ(Check(), Result(OPOS_E_ILLEGAL, 0)) << "not initialised";
    Fresh();
    EXPECT_EQ(Check(), Result(OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY)) << "GS a configured, no status yet";
    // Before any status has come the result depends on which requests are configured: with the
    // automatic status expected its absence is "no reply", with 0x100 alone it is no error.
    property.SetPropertyNumber(pid::StatusRequests, 0x100, -1, 1);
    EXPECT_EQ(Check(), Result(OPOS_SUCCESS, 0)) << "FS ( e only";
    state->SetState(1, kStopped);
    // The stop belongs to the whole printer, so it is reported for the receipt and for both
    // negative station values alike, unlike the paper check below, which -1 passes over.
    for (LONG station : {0, -1, -2}) EXPECT_EQ(Check(station), Result(OPOS_E_EXTENDED, ExtStopCondition)) << station;
    // Cover open (0x20 in the first byte) and stop in one status: the stop is reported. With the
    // stop gone, the next status gives the cover.
    state->SetState(1, asb(0x20, 0, 0, 0x01));
    EXPECT_EQ(Check(), Result(OPOS_E_EXTENDED, ExtStopCondition)) << "the stop before the cover";
    EXPECT_TRUE(v362->Stopped());
    EXPECT_TRUE(Roll()->Stopped());
    state->SetState(1, asb(0x20, 0, 0, 0));
    EXPECT_EQ(Check(), Result(OPOS_E_EXTENDED, OPOS_EPTR_COVER_OPEN));
    state->SetState(1, asb(0x48, 0, 0, 0));
    EXPECT_EQ(Check(), Result(OPOS_E_OFFLINE, 0)) << "off line with status bit B";
    state->SetState(1, asb(0, 0, 0x08, 0));
    EXPECT_EQ(Check(), Result(OPOS_E_EXTENDED, OPOS_EPTR_REC_EMPTY)) << "the receipt's roll is empty";
    EXPECT_EQ(Check(-1), Result(OPOS_SUCCESS, 0)) << "no paper check for the device";
    state->SetState(1, kClean);
    EXPECT_EQ(Check(), Result(OPOS_SUCCESS, 0)) << "the stop ends with a status without it";
    EXPECT_FALSE(v362->Stopped());
}

TEST_F(V362StateTest, CoverOpensOnceThenCloses)
{
    const CoreBytes open = asb(0x20, 0, 0, 0);
    state->SetState(1, kClean);
    // The first status may bring events of its own; they are dropped so that the next list holds
    // the cover's alone.
    Statuses();
    state->SetState(1, open);
    // The same status a second time is no change: one event 11 and one count, although the cover
    // was reported open twice.
    state->SetState(1, open);
    EXPECT_EQ(Statuses(), std::vector<LONG>{11});
    EXPECT_EQ(owner.counts[statid::ReceiptCoverOpenCount], 1) << "ReceiptCoverOpenCount once";
    state->SetState(1, kClean);
    EXPECT_EQ(Statuses(), std::vector<LONG>{12});
    EXPECT_EQ(owner.counts[statid::ReceiptCoverOpenCount], 1);
    // The existing state is kept here, so this also shows that the sensor setting is read when a
    // status arrives, not when the state is made.
    property.SetPropertyNumber(8504, 0, -1, 1);
    state->SetState(1, open);
    state->SetState(1, kClean);
    EXPECT_EQ(Statuses(), std::vector<LONG>{}) << "no cover sensor, no cover events";
    EXPECT_EQ(owner.counts[statid::ReceiptCoverOpenCount], 1);
}

TEST_F(V362StateTest, ErrorsAreCountedWhenTheyTurnOn)
{
    state->SetState(1, kClean);
    state->SetState(1, asb(0, 0x04 | 0x08 | 0x20 | 0x40, 0, 0));
    // Repeating the four error bits must add nothing, since a count is made when a bit goes from 0
    // to 1. The whole map is compared, so a statistic reported beyond these four would fail as
    // well.
    state->SetState(1, asb(0, 0x04 | 0x08 | 0x20 | 0x40, 0, 0));
    EXPECT_EQ(owner.counts,
              (std::map<LONG, LONG>{{statid::HomeErrorCount, 1},
                                    {statid::MaximumTempReachedCount, 1},
                                    {statid::FailedPaperCutCount, 1},
                                    {statid::PrinterFaultCount, 1}}));
    owner.counts.clear();
    // The bits have to go off first; otherwise 0x40 would still be on from before, and its absence
    // from the counts would prove nothing about the cover.
    state->SetState(1, kClean);
    state->SetState(1, asb(0x20, 0x40, 0, 0));
    EXPECT_EQ(owner.counts.count(statid::MaximumTempReachedCount), 0u)
        << "a recoverable error with the cover open is no temperature";
}

TEST_F(V362StateTest, RollGivesEmptyAndPaperNeverNearEnd)
{
    struct Row {
        CoreBytes status;
        std::vector<LONG> want;
        const char* why;
    };
    // The rows build on each other, each status being compared with the one before. In the third
    // byte 0x02 is near end and 0x08 is empty, so 0x0A is both. From 0x0A to 0x02 the empty bit
    // goes off and the result is 26, paper present, although near end is still set.
    const Row rows[] = {
        /* 0 */ {asb(0, 0, 0x02, 0), {}, "near end: never 25 with a store"},
        /* 1 */ {asb(0, 0, 0x0A, 0), {24}, "empty"},
        /* 2 */ {asb(0, 0, 0x0A, 0), {}, "still empty"},
        /* 3 */ {asb(0, 0, 0x02, 0), {26}, "paper again (near end ignored)"},
        /* 4 */ {asb(0, 0, 0x00, 0), {}, "nothing changed for the roll"},
    };
    state->SetState(1, kClean);
    Statuses();
    for (size_t i = 0; i < std::size(rows); ++i) {
        state->SetState(1, rows[i].status);
        EXPECT_EQ(Statuses(), rows[i].want) << "row " << i << ": " << rows[i].why;
    }
    // The sensor off: no paper events.
    property.SetPropertyNumber(8522, 0, 0, 1);
    // Empty is reported by the printer, yet with the sensor off it gives neither an event nor an
    // empty roll.
    state->SetState(1, asb(0, 0, 0x08, 0));
    EXPECT_EQ(Statuses(), std::vector<LONG>{});
    EXPECT_EQ(Roll()->IsPaperEmpty(), 0);
}

TEST_F(V362StateTest, BackOnLineIsOfflineFor5000ms)
{
    property.SetPropertyNumber(pid::ClearBufferOnError, 1, -1, 1);
    state->SetState(1, asb(0x08, 0, 0, 0));
    // Off line and then on line again starts the 5000 ms in which the check still answers off
    // line. The clock moves only by the advances below: at exactly 5000 ms the limit still holds,
    // and one millisecond later it is over.
    state->SetState(1, kClean);
    EXPECT_EQ(Check(), Result(OPOS_E_OFFLINE, 0));
    clock.advance(5000);
    EXPECT_EQ(Check(), Result(OPOS_E_OFFLINE, 0)) << "5000 ms after it";
    clock.advance(1);
    EXPECT_EQ(Check(), Result(OPOS_SUCCESS, 0));
    EXPECT_EQ(Check(), Result(OPOS_SUCCESS, 0)) << "the stamp was cleared";
    // A return within 1000 ms of a status request is the request's answer.
    state->SetState(1, asb(0x08, 0, 0, 0));
    // The request is noted while the printer is off line and the clean status follows 400 ms
    // later, inside the 1000 ms, so this return starts no off-line period.
    v362->NoteStatusRequest();
    clock.advance(400);
    state->SetState(1, kClean);
    EXPECT_EQ(Check(), Result(OPOS_SUCCESS, 0));
    // Without 0x10004 1 the return is no condition.
    property.SetPropertyNumber(pid::ClearBufferOnError, 0, -1, 1);
    state->SetState(1, asb(0x08, 0, 0, 0));
    state->SetState(1, kClean);
    EXPECT_EQ(Check(), Result(OPOS_SUCCESS, 0));
}

TEST_F(V362StateTest, OffLineExecutionAsksTheRoll)
{
    state->SetState(1, kClean);
    // From here on the check takes its result from the roll state, whose error and event switches
    // decide whether and how a condition is reported.
    state->EnableOfflineExecutionSetting();
    struct Row {
        CoreBytes status;
        bool error, events;
        Result want;
        const char* why;
    };
    // Row 2 has stop, cover and paper out together and gives the cover, whereas the ordinary check
    // puts the stop before the cover. Row 4 has paper out and the stop with events held: the
    // result turns into off line, and the extended code still names the stop.
    const Row rows[] = {
        /* 0 */ {kStopped, false, true, {OPOS_SUCCESS, 0}, "no error stop in progress"},
        /* 1 */ {kStopped, true, true, {OPOS_E_EXTENDED, ExtStopCondition}, "the stop"},
        /* 2 */ {asb(0x20, 0, 0x08, 0x01), true, true, {OPOS_E_EXTENDED, OPOS_EPTR_COVER_OPEN}, "the last that holds"},
        /* 3 */ {asb(0, 0, 0x08, 0), true, true, {OPOS_E_EXTENDED, OPOS_EPTR_REC_EMPTY}, "paper out"},
        /* 4 */ {asb(0, 0, 0x08, 0x01), true, false, {OPOS_E_OFFLINE, ExtStopCondition}, "events held: 108"},
        /* 5 */ {kClean, true, false, {OPOS_SUCCESS, 0}, "nothing holds"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        // Both switches are set explicitly in every row, before the status is given, because all
        // rows share one state and would otherwise inherit the previous row's setting.
        r.error ? Roll()->EnableError() : Roll()->DisableError();
        r.events ? Roll()->EnableEvents() : Roll()->DisableEvents();
        state->SetState(1, r.status);
        EXPECT_EQ(Check(), r.want) << "row " << i << ": " << r.why;
    }
}

// ---- the port part

class V362TestIO : public CPtrV362IO {
public:
    using CPtrV362IO::CPtrV362IO;
    bool ReplyComplete() { return Polled(m_reply.get()); }
    // Hands the bytes to the port part as received data, in the caller's thread, so the effect can
    // be checked right after the call.
    void Feed(const CStringEx& b) { DataEvent(b.data(), static_cast<LONG>(b.size())); }
    // Sets the completion event directly, in place of a completion report from the printer.
    void Complete() { SetEvent(m_completion.get()); }
};

class V362IOTest : public V362StateTest {
protected:
    // The port part gets the addresses of the fixture's pointers, not the objects, so Fresh has to
    // have set statePtr before this is called. The part comes back opened and claimed, and a test
    // that opens one per row closes it before the next.
    std::unique_ptr<V362TestIO> OpenV362IO()
    {
        auto io = std::make_unique<V362TestIO>(&propertyPtr, &statePtr, &rcmdPtr, options.get(), &events, &store,
                                               &managerPtr);
        LONG ext = 0;
        EXPECT_EQ(io->Open(u"Printer1", &ext), 0);
        EXPECT_EQ(io->Claim(1000), 0);
        return io;
    }
    // Runs fn on the test clock; each step runs once the clock has passed its time (ms from the start).
    LONG DriveSteps(const std::function<LONG()>& fn, std::vector<std::pair<std::uint64_t, std::function<void()>>> steps,
                    std::uint64_t* took)
    {
        const std::uint64_t start = clock.nowMs();
        // Index of the next step. Just this one is looked at, so the steps must be listed in
        // ascending time; an earlier time placed after a later one would run late.
        size_t next = 0;
        LONG r = 0;
        plat::ManualClock::RunOptions run;
        run.stepMs = 50;
        // Runs at most one step per call and returns true when it did, so two steps that are due
        // together still run one after the other, with the waiting code getting its turn between
        // them.
        run.onIdle = [&] {
            if (next >= steps.size() || clock.nowMs() - start < steps[next].first) return false;
            steps[next++].second();
            return true;
        };
        // The time is taken inside the lambda, as soon as fn returns, so it measures the wait and
        // not what the clock does afterwards.
        clock.run([&] { r = fn(); *took = clock.nowMs() - start; }, run);
        return r;
    }
};

TEST_F(V362IOTest, ResetAndBlockReplies)
{
    auto io = OpenV362IO();
    struct Row {
        CStringEx reply;
        LONG dropWhen10004;
        size_t removes;
        const char* why;
    };
    // The length includes the closing NUL: "7#12345" makes eight bytes, "7#1234" seven. The
    // property matters just for the eight-byte form.
    const Row rows[] = {
        /* 0 */ {cat({text("7#12345"), bytes({0})}), 1, 1, "eight bytes with 0x10004 1 drop the queued output"},
        /* 1 */ {cat({text("7#12345"), bytes({0})}), 0, 0, "not with 0x10004 0"},
        /* 2 */ {cat({text("7#1234"), bytes({0})}), 1, 0, "seven bytes change nothing"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        property.SetPropertyNumber(pid::ClearBufferOnError, rows[i].dropWhen10004, -1, 1);
        // The recorded calls are global to the double, so they are emptied for each row to be
        // counted.
        iocore::fake::clearRemoveCalls();
        io->Feed(rows[i].reply);
        EXPECT_EQ(iocore::fake::removeCalls().size(), rows[i].removes) << "row " << i << ": " << rows[i].why;
    }
    for (const char* header : {"78", "7[", "79", "7K"}) {
        const CStringEx reply = cat({text(header), text("1"), bytes({0})});
        // 6 awaits a block reply, and each of the four headers completes it. Awaiting 2 instead,
        // the same bytes must leave the event unset.
        io->PrepareReply(6, 1);
        io->Feed(reply);
        EXPECT_TRUE(io->ReplyComplete()) << header << " counted while a block reply is awaited";
        io->PrepareReply(5, 1);   // empties the reply-complete event
        io->PrepareReply(2, 1);
        io->Feed(reply);
        EXPECT_FALSE(io->ReplyComplete()) << header << " not counted otherwise";
    }
}

TEST_F(V362IOTest, CompletionWaitSitsOutTheStopAndEndsAfterTheDrop)
{
    property.SetPropertyNumber(printerkit::pid::CompletionRequest, 3, -1, 1);
    options->SetOption(3, 10, 0);   // 10 s
    const PTR_DATA_INFO record{0, -2, 1, 0, -1, 0, 0x20 | 0x200, 0};
    struct Step {
        std::uint64_t at;
        enum { Stop, Clean, Drop, Complete } what;
    };
    struct Row {
        const char* why;
        std::vector<Step> steps;
        Result want;
        std::uint64_t minMs, maxMs;
    };
    // Steps are in milliseconds from the start of the wait. In row 1 the drop at 2000 finds a
    // clean printer and ends the wait long before the 10000 ms limit; in row 2 the stop is still
    // on at 2000, so the same drop is sat out until the completion at 4000. The 400 ms of slack
    // covers the clock's 50 ms steps.
    const Row rows[] = {
        /* 0 */ {"the stop does not end the wait", {{0, Step::Stop}, {3000, Step::Complete}}, {OPOS_SUCCESS, 0}, 3000,
                 3400},
        /* 1 */ {"a clean printer after the drop: the output is lost", {{0, Step::Clean}, {2000, Step::Drop}},
                 {OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE}, 2000, 2400},
        /* 2 */ {"the stop after the drop resets it and the wait goes on",
                 {{0, Step::Stop}, {2000, Step::Drop}, {4000, Step::Complete}}, {OPOS_SUCCESS, 0}, 4000, 4400},
        /* 3 */ {"nothing comes: the limit", {{0, Step::Clean}}, {OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE}, 10000,
                 10400},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << row.why);
        // Each row needs a new state, since the stop of the row before would still be on.
        Fresh();
        state->SetState(1, kClean);
        state->EnableOfflineExecutionSetting();
        // Without this the roll reports no stop, as row 0 of the off-line execution test shows,
        // and the drop would then be judged as on a clean printer.
        Roll()->EnableError();
        auto io = OpenV362IO();
        std::vector<std::pair<std::uint64_t, std::function<void()>>> steps;
        for (const Step& s : row.steps) {
            // The step's kind is copied because the lambda runs after this loop has ended; state
            // and io outlive it and are taken by reference.
            steps.emplace_back(s.at, [&, what = s.what] {
                switch (what) {
                case Step::Stop: state->SetState(1, kStopped); break;
                case Step::Clean: state->SetState(1, kClean); break;
                case Step::Drop: io->ClearAfterError(); break;
                case Step::Complete: io->Complete(); break;
                }
            });
        }
        LONG ext = -1;
        std::uint64_t took = 0;
        const LONG r = DriveSteps([&] { return io->WaitPrintDone(&ext, record); }, steps, &took);
        EXPECT_EQ(Result(r, ext), row.want);
        // The lower bound shows that nothing ended the wait early, the upper one that the expected
        // step ended it and not the limit.
        EXPECT_GE(took, row.minMs);
        EXPECT_LE(took, row.maxMs);
        io->Close();
    }
}

TEST_F(V362IOTest, DroppedOutputEndsTheSendWaitAndEveryOutputResetsTheEvent)
{
    state->SetState(1, kClean);
    state->EnableOfflineExecutionSetting();
    auto io = OpenV362IO();
    io->ClearAfterError();
    EXPECT_EQ(WaitForSingleObject(io->ErrorClearEvent(), 0), WAIT_OBJECT_0);
    LONG ext = -1;
    // A new output must reset the event; left set from an earlier drop, it would end the wait for
    // output that was never dropped.
    EXPECT_EQ(io->OutputWithOptions(text("x"), {0, -2, 1, 0, -1, 0, 0, 0}, &ext), OPOS_SUCCESS);
    EXPECT_NE(WaitForSingleObject(io->ErrorClearEvent(), 0), WAIT_OBJECT_0);
    // A send that is never reported: the drop ends the wait as its limit would.
    io->ClearAfterError();
    std::uint64_t took = 0;
    // The drop comes before the wait begins, so the event has to stay set until the wait looks at
    // it. No steps are given: the clock alone moves on.
    const LONG r = DriveSteps([&] { return io->WaitSendDone(1, &ext, {0, -2, 1, 0, 7, 0, 0x10, 0}); }, {}, &took);
    EXPECT_EQ(Result(r, ext), Result(OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE));
    EXPECT_LE(took, 1000u) << "not the 5000 ms limit";
}

TEST_F(V362IOTest, ExtendedStatusClearsOnlyWithTheCoverOpenOrThePaperOut)
{
    struct Row {
        CoreBytes status;
        bool offlineExecution;
        bool cleared;
        const char* why;
    };
    // The cover or paper condition comes from the automatic status, the off-line state from the
    // extended one; the output is dropped when both are there and off-line execution is on.
    const Row rows[] = {
        /* 0 */ {asb(0x20, 0, 0, 0), true, true, "off line with the cover open"},
        /* 1 */ {asb(0, 0, 0x0C, 0), true, true, "off line with the paper out"},
        /* 2 */ {kClean, true, false, "off line for another reason"},
        /* 3 */ {asb(0x20, 0, 0, 0), false, false, "without off-line execution"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // Also takes back off-line execution, which row 2 turned on and row 3 must not have.
        Fresh();
        state->SetState(1, rows[i].status);
        if (rows[i].offlineExecution) state->EnableOfflineExecutionSetting();
        auto io = OpenV362IO();
        io->OnOfflineStatus(bytes({0x30, 0x00}));
        EXPECT_NE(WaitForSingleObject(io->ErrorClearEvent(), 0), WAIT_OBJECT_0) << "row " << i << ": still on line";
        // Bit 0 of the second byte says off line. The call before it, with the bit clear, sets the
        // on-line starting point, so this one is a change.
        io->OnOfflineStatus(bytes({0x30, 0x01}));
        EXPECT_EQ(WaitForSingleObject(io->ErrorClearEvent(), 0) == WAIT_OBJECT_0, rows[i].cleared)
            << "row " << i << ": " << rows[i].why;
        io->OnOfflineStatus(bytes({0x30, 0x01}));   // already off line: nothing new
        io->Close();
    }
}

TEST_F(V362IOTest, ExtraRealtimeStatusGivesTheStop)
{
    property.SetPropertyNumber(pid::StatusRequests, 0, -1, 1);   // the service's checks ask nothing
    // A builder of this family is made here for the real-time part, which takes the addresses of
    // the builder and port pointers; both pointers must therefore outlive it.
    CPtrV362Rcmd v362Rcmd(&propertyPtr);
    printerkit::CPtrCommonRcmd* v362RcmdPtr = &v362Rcmd;
    struct Row {
        std::string reply;
        Result want;
        const char* why;
    };
    // 0x16 is 0001 0110 and has bit 0x04, so it means stop; 0x12 is 0001 0010 and lacks it.
    const Row rows[] = {
        /* 0 */ {std::string(1, '\x16'), {OPOS_E_EXTENDED, ExtStopCondition}, "bit 0x04"},
        /* 1 */ {std::string(1, '\x12'), {OPOS_SUCCESS, 0}, "no stop"},
        /* 2 */ {"", {OPOS_SUCCESS, 0}, "no answer counts as no condition"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        auto io = OpenV362IO();
        printerkit::CPtrIO* ioPtr = io.get();
        // In the last row no reply is scripted, so the request goes unanswered and the wait for it
        // runs out on the test clock.
        if (!rows[i].reply.empty()) fake->script(std::string("\x10\x04\x08\x03", 4), rows[i].reply);
        CPtrV362StateRealtime realtime(&propertyPtr, &v362RcmdPtr, &ioPtr);
        LONG ext = -1;
        std::uint64_t took = 0;
        const LONG r = DriveSteps([&] { return realtime.CheckRealtimeStatus(&ext); }, {}, &took);
        EXPECT_EQ(Result(r, ext), rows[i].want) << "row " << i << ": " << rows[i].why;
        const auto writes = fake->writes();
        ASSERT_FALSE(writes.empty()) << "row " << i;
        // The select command and the request must go out as one write, and it must be the last
        // one. This is checked in the unanswered row too, which shows that the success there did
        // not come from skipping the request.
        EXPECT_EQ(writes.back(), std::string("\x1B\x3D\x01\x10\x04\x08\x03", 7)) << "row " << i;
        io->Close();
    }
}

}   // namespace
}   // namespace posprinter2::testing
