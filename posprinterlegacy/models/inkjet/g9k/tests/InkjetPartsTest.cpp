// The inkjet slip family's parts on the legacy base's fake printer: the port part's block replies,
// its slip feed and line end, the OCR-B typeface's commit and roll-back; the slip transaction's
// side rule; the workers' hold. Waits run on the test clock.
#include "outside/ServiceBaseL/include/ServiceBaseLDouble.h"
#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "posprinterlegacy/devcore/PortL.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kAsync.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kIO.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kRcmd.h"
#include "posprinterlegacy/models/inkjet/g9k/G9kIds.h"
#include "posprinterlegacy/output/StateNames.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kTransaction.h"
#include "posprinterlegacy/output/CPtrCommonProperty.h"
#include "posprinterlegacy/output/CPtrCommonRcmd.h"
#include "posprinterlegacy/output/CPtrSetting.h"
#include "posprinterlegacy/tests/ControlTesting.h"
#include "printerkit/parts/CPtrOptions.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace stid = printerkit::stid;

namespace {

using namespace plat::opos;
using namespace posprinterlegacy;
using iocore::fake::FakePrinter;

const char16_t kKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\L1";

std::string text(const CStringEx& b) { return std::string(b.begin(), b.end()); }
CStringEx bytes(const std::string& s) { return CStringEx(s.data(), static_cast<int>(s.size())); }

// The DirectIO events a part queues: their numbers in order.
class Events final : public printerkit::COposEvent {
public:
    void QueueEvent(LONG type, LONG n1, LONG n2, LONG, const std::u16string&) override
    {
        std::lock_guard lock(m);
        if (type == DirectIO) directIO.push_back(n2);
        if (type == Error) errors.push_back({n1, n2});
        seen.push_back(type);
        cv.notify_all();
    }
    void RemoveAll(LONG) override {}
    bool WaitFor(LONG type)
    {
        std::unique_lock lock(m);
        return cv.wait_for(lock, std::chrono::seconds(10),
                           [&] { return std::find(seen.begin(), seen.end(), type) != seen.end(); });
    }
    std::mutex m;
    std::condition_variable cv;
    std::vector<LONG> directIO, seen;
    std::vector<std::pair<LONG, LONG>> errors;
};

// OnTheClock runs fn while the test clock moves whenever every thread waits.
class InkjetParts : public plat::testing::MachineRootTest, public tests::SteppedTestClock<100> {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        FakePrinter::resetAll();
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"Port", u"COM1"), ERROR_SUCCESS);
        devcore::BindLegacyCore();
        store = std::make_unique<CPtrCommonProperty>(nullptr);
        store->ReadRegistrySettings(u"POSPrinter\\L1");
        holder = store.get();
        rcmd = std::make_unique<CPtrG9kRcmd>(&holder);
        rcmdHolder = rcmd.get();
        options = std::make_unique<printerkit::CPtrOptions>(u"POSPrinter\\L1", &holder);
        options->SetOption(1050, 100000, 0);   // the DirectIO events' window
    }
    void TearDown() override
    {
        io.reset();
        FakePrinter::resetAll();
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    template <class IO> void Open(printerkit::CPtrBaseState** stateHolder = nullptr)
    {
        io = std::make_unique<IO>(&holder, stateHolder, &rcmdHolder, options.get(), &events, nullptr);
        LONG ext = 0;
        ASSERT_EQ(io->Open(u"POSPrinter\\L1", &ext), OPOS_SUCCESS) << ext;
        ASSERT_EQ(io->Claim(1000), OPOS_SUCCESS);
        fake = FakePrinter::get(u"COM1");
        io->MarkDirectIO();
    }
    LONG Send(const std::string& data, LONG station, LONG control, LONG* ext)
    {
        printerkit::PTR_DATA_INFO record;
        record.Station = station;
        record.Control = control;
        record.Options = printerkit::PtrOption::WaitSend;
        return io->OutputCommand(bytes(data), record, ext);
    }
    Events events;
    std::unique_ptr<CPtrCommonProperty> store;
    printerkit::CPtrBaseProperty* holder = nullptr;
    std::unique_ptr<CPtrCommonRcmd> rcmd;
    printerkit::CPtrCommonRcmd* rcmdHolder = nullptr;
    std::unique_ptr<printerkit::CPtrOptions> options;
    std::unique_ptr<CPtrG9kIO> io;
    std::shared_ptr<FakePrinter> fake;
};

// A block reply by its second byte and length: counted for the waiting request, dropped, or
// queued byte by byte as DirectIO events.
TEST_F(InkjetParts, BlockRepliesByKindAndLength)
{
    Open<CPtrG9kIO>();
    struct Row {
        const char* what;
        std::string block;   // what the printer sends
        LONG expectation;
        bool counts;
        size_t queued;   // DirectIO events
    };
    const Row rows[] = {
        {"a side-change answer", std::string("7:\x02\x00", 4), 6, true, 0},
        {"':' of 2 bytes", std::string("7:", 2), 6, false, 2},
        {"'r' counted", std::string("7r12\x00", 5), 6, true, 0},
        {"'?' dropped", std::string("7?12\x00", 5), 6, false, 0},
        {"a process-id answer", std::string("7\"0001\x00", 7), 5, true, 0},
        {"'\"' of 6 bytes", std::string("7\"001\x00", 6), 5, false, 6},
        {"an unknown kind", std::string("7Q12\x00", 5), 6, false, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        {
            std::lock_guard lock(events.m);
            events.directIO.clear();
        }
        io->PrepareReply(5, 1);   // the reply event reset
        io->PrepareReply(row.expectation, 1);
        io->OnReceiveData(bytes(row.block));
        EXPECT_EQ(io->WaitForReply(0) == 0, row.counts);
        std::lock_guard lock(events.m);
        EXPECT_EQ(events.directIO.size(), row.queued);
        io->PrepareReply(0, 1);
    }
}

// A state that notes the kinds of records it is handed; it reports the printer on line.
class KindsState final : public CPtrG9kState {
public:
    using CPtrG9kState::CPtrG9kState;
    void SetState(LONG kind, const printerkit::CoreBytes&) override { kinds.push_back(kind); }
    LONG IsState(LONG item, LONG) override { return item == 5 ? 1 : 0; }
    std::vector<LONG> kinds;
};

// What the printer sends, by the kind its first bytes give: handed to the state, counted for the
// waiting request, kept as the reply, or dropped; '=' and '{' records are not this family's.
TEST_F(InkjetParts, RecordsByKind)
{
    KindsState state(&holder, nullptr, nullptr);
    printerkit::CPtrBaseState* stateHolder = &state;
    Open<CPtrG9kIO>(&stateHolder);
    struct Row {
        const char* what;
        std::string bytes;
        LONG expectation;
        std::vector<LONG> kinds;   // handed to the state
        bool counts;
        int buffer;   // the reply buffer that holds the bytes (1 to 3), 0 none
    };
    const Row rows[] = {
        {"automatic status", std::string("\x14\x00\x00\x0F", 4), 0, {1}, false, 0},
        {"ink status", std::string("\x35\x41\x42\x00", 4), 0, {2}, false, 0},
        {"extended status", std::string("\x39\x41\x40\x00", 4), 0, {3}, false, 0},
        {"a text awaited", std::string("_AB\x00", 4), 2, {}, true, 1},
        {"a text unasked", std::string("_AB\x00", 4), 0, {}, false, 1},
        {"a power message", std::string("\x3B\x31\x00", 3), 0, {5}, false, 0},
        {"a block awaited", std::string("7!12\x00", 5), 6, {6}, true, 2},
        {"'=' not this family's", std::string("\x3D\x00", 2), 9, {}, false, 0},
        {"'{' not this family's", std::string("\x7B\x42\x00", 3), 6, {}, false, 0},
        {"a real-time byte awaited", std::string("\x12", 1), 4, {}, true, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        state.kinds.clear();
        io->PrepareReply(5, 1);   // the reply event reset
        io->PrepareReply(row.expectation, 1);
        io->DataEvent(reinterpret_cast<const BYTE*>(row.bytes.data()), static_cast<LONG>(row.bytes.size()));
        EXPECT_EQ(state.kinds, row.kinds);
        EXPECT_EQ(io->WaitForReply(0) == 0, row.counts);
        CStringEx replies[3];
        io->GetReplies(replies[0], replies[1], replies[2]);
        for (int b = 1; b <= 3; ++b)
            if (b == row.buffer) {
                EXPECT_NE(text(replies[b - 1]).find(row.bytes.substr(1)), std::string::npos) << b;
            } else if (row.buffer != 0 || row.expectation != 0) {
                EXPECT_TRUE(replies[b - 1].empty()) << b;
            }
        io->PrepareReply(0, 1);
    }
}

// The family's real-time bytes and text replies, against the kit's: a byte with 0x80 but not 0x10
// set answers no status request and is a DirectIO event; a text reply is never one.
TEST_F(InkjetParts, RealtimeBytesAndTextsByTheFamilysBits)
{
    KindsState state(&holder, nullptr, nullptr);
    printerkit::CPtrBaseState* stateHolder = &state;
    Open<CPtrG9kIO>(&stateHolder);
    struct Row {
        const char* what;
        std::string bytes;
        LONG expectation;
        bool counts;
        size_t queued;   // DirectIO events
    };
    const Row rows[] = {
        {"a status byte awaited", std::string("\x08", 1), 1, true, 0},
        {"a byte with 0x80 awaited as a status", std::string("\x80", 1), 1, false, 1},
        {"a byte with 0x80 unasked", std::string("\x80", 1), 0, false, 1},
        {"0x12 awaited", std::string("\x12", 1), 4, true, 0},
        {"0x12 unasked", std::string("\x12", 1), 0, false, 1},
        {"0x90 awaited as a status", std::string("\x90", 1), 1, false, 1},
        {"a text unasked", std::string("_AB\x00", 4), 0, false, 0},
        {"a text awaited", std::string("_AB\x00", 4), 2, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        {
            std::lock_guard lock(events.m);
            events.directIO.clear();
        }
        io->PrepareReply(5, 1);   // the reply event reset
        io->PrepareReply(row.expectation, 1);
        io->DataEvent(reinterpret_cast<const BYTE*>(row.bytes.data()), static_cast<LONG>(row.bytes.size()));
        EXPECT_EQ(io->WaitForReply(0) == 0, row.counts);
        std::lock_guard lock(events.m);
        EXPECT_EQ(events.directIO.size(), row.queued);
        io->PrepareReply(0, 1);
    }
}

// A state that runs a recovery and reports the printer on line or off.
class RecoveringState final : public CPtrG9kState {
public:
    using CPtrG9kState::CPtrG9kState;
    void SetState(LONG, const printerkit::CoreBytes&) override {}
    LONG IsState(LONG item, LONG) override { return item == reported ? 1 : 0; }
    LONG IsRecovering() override { return 1; }
    LONG reported = 0;
};

// A power message drops the queued port output when the printer came on line or went off, also
// while a recovery runs (the kit's rule keeps it then).
TEST_F(InkjetParts, APowerMessageDropsTheQueuedOutputDuringARecovery)
{
    RecoveringState state(&holder, nullptr, nullptr);
    printerkit::CPtrBaseState* stateHolder = &state;
    Open<CPtrG9kIO>(&stateHolder);
    const std::string power("\x3B\x31\x00", 3);
    struct Row {
        const char* what;
        LONG item;   // the state item the message leaves set
        bool drops;
    };
    const Row rows[] = {{"on line", 5, true}, {"off", 4, true}, {"neither", 0, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        state.reported = row.item;
        iocore::fake::clearRemoveCalls();
        io->DataEvent(reinterpret_cast<const BYTE*>(power.data()), static_cast<LONG>(power.size()));
        const auto calls = iocore::fake::removeCalls();
        const bool dropped = std::any_of(calls.begin(), calls.end(),
                                         [](const iocore::fake::RemoveCall& c) { return c.kind == 3 && c.outputId == -1; });
        EXPECT_EQ(dropped, row.drops);
    }
}

// A slip whose print side the printer reported is fed to its print position before the next
// slip output; setting bytes alone (0x20) and outputs of other stations never feed it.
TEST_F(InkjetParts, ASlipWithItsSideReportedIsFedBeforeSlipOutput)
{
    Open<CPtrG9kIO>();
    // ESC = 1, then the print start GS ( G 0x54 1.
    const std::string feed("\x1B\x3D\x01\x1D\x28\x47\x02\x00\x54\x01", 10);
    io->NotifyEvent(CPtrG9kIO::kNotifyNewPosition, nullptr, 0);
    EXPECT_EQ(store->GetPropertyNumber(stid::SlipSideToFeed, 1, 1), 1);
    EXPECT_EQ(store->GetPropertyNumber(PIDXPtr_SlpPrintSide, 1, 1), 1)
        << "one side only without CapSlpBothSidesPrint";
    LONG ext = 0;
    OnTheClock([&] { EXPECT_EQ(Send("SET", 1, printerkit::PtrControl::SettingOnly, &ext), OPOS_SUCCESS); });
    OnTheClock([&] { EXPECT_EQ(Send("REC", 0, 0, &ext), OPOS_SUCCESS); });
    for (const std::string& w : fake->writes()) EXPECT_EQ(w.find(feed), std::string::npos) << w;
    fake->clearWrites();
    std::uint64_t took = 0;
    OnTheClock([&] {
        const std::uint64_t start = clock.nowMs();
        EXPECT_EQ(Send("SLIP", 1, 0, &ext), OPOS_SUCCESS);
        took = clock.nowMs() - start;
    });
    ASSERT_EQ(fake->writes().size(), 2u);
    EXPECT_EQ(fake->writes()[0], feed);
    EXPECT_NE(fake->writes()[1].find("SLIP"), std::string::npos);
    EXPECT_EQ(store->GetPropertyNumber(stid::SlipSideToFeed, 1, 1), 0);
    EXPECT_EQ(store->GetPropertyNumber(stid::SlipOutput, 1, 1), 0) << "cleared by the output after the feed";
    EXPECT_GE(took, 2000u) << "the wait for the form to move, on the test clock";

    // Both sides: the new position is the back until the state says otherwise.
    store->SetPropertyNumber(8555, 1, 1, 1);
    io->NotifyEvent(CPtrG9kIO::kNotifyNewPosition, nullptr, 0);
    EXPECT_EQ(store->GetPropertyNumber(PIDXPtr_SlpPrintSide, 1, 1), 2);
}

// Output at the line start behind a partial line ends that line with the family's 111.
TEST_F(InkjetParts, ALinePendingEndsWithTheFamilysLineEnd)
{
    Open<CPtrG9kIO>();
    LONG ext = 0;
    printerkit::PTR_DATA_INFO open;
    open.Station = 0;
    open.Options = printerkit::PtrOption::WaitSend | printerkit::PtrOption::Settings;
    OnTheClock([&] { EXPECT_EQ(io->OutputCommand(bytes("ABC"), open, &ext), OPOS_SUCCESS); });   // the line open
    fake->clearWrites();
    OnTheClock([&] { EXPECT_EQ(Send("DEF", 0, printerkit::PtrControl::AtLineStart, &ext), OPOS_SUCCESS); });
    ASSERT_EQ(fake->writes().size(), 1u);
    EXPECT_EQ(fake->writes()[0], std::string("\x1B\x3D\x01\x1D\x54\x01" "DEF", 9)) << "GS T 1, not the print and feed";
}

// The typeface a station printed with is committed by a good output and rolled back by a failed one.
TEST_F(InkjetParts, TheTypefaceIsCommittedOrRolledBack)
{
    Open<CPtrG9666IO>();
    LONG ext = 0;
    store->SetPropertyNumber(g9kid::OcrbWanted, 1, 0, 1);
    OnTheClock([&] { EXPECT_EQ(Send("OCR", 0, 0, &ext), OPOS_SUCCESS); });
    EXPECT_EQ(store->GetPropertyNumber(g9kid::OcrbActive, 0, 1), 1);

    store->SetPropertyNumber(g9kid::OcrbWanted, 0, 0, 1);
    fake->queueSendKinds({1});   // the send fails
    OnTheClock([&] { EXPECT_NE(Send("NORMAL", 0, 0, &ext), OPOS_SUCCESS); });
    EXPECT_EQ(store->GetPropertyNumber(g9kid::OcrbWanted, 0, 1), 1) << "back to what the printer has";
    EXPECT_EQ(store->GetPropertyNumber(g9kid::OcrbActive, 0, 1), 1);
}

// A job due while the worker is held fails with 106/10019 and waits for the application's
// answer; a retry once the hold is gone sends it.
TEST_F(InkjetParts, AJobDueWhileHeldFailsAndARetrySendsIt)
{
    Open<CPtrG9kIO>();
    printerkit::CPtrIO* ioHolder = io.get();
    CPtrG9kAsync worker(&holder, &ioHolder, &events, nullptr, nullptr, kLegacyCommandIds);
    io->SetAsync(&worker);
    worker.Start();
    worker.SetHold(1);
    printerkit::PTR_DATA_INFO record;
    record.Station = 0;
    record.Control = printerkit::PtrControl::EndsLine;
    record.Options = printerkit::PtrOption::WaitSend;
    worker.AddJob(bytes("QUEUED"), record);
    ASSERT_TRUE(events.WaitFor(printerkit::COposEvent::Error));
    {
        std::lock_guard lock(events.m);
        ASSERT_EQ(events.errors.size(), 1u);
        EXPECT_EQ(events.errors[0], (std::pair<LONG, LONG>{OPOS_E_ILLEGAL, OPOS_EX_NOT_READY}));
    }
    EXPECT_TRUE(fake->writes().empty()) << "nothing sent while held";
    worker.SetHold(0);
    worker.SetErrorResponse(OPOS_ER_RETRY);
    ASSERT_TRUE(events.WaitFor(printerkit::COposEvent::OutputComplete));
    ASSERT_EQ(fake->writes().size(), 1u);
    EXPECT_NE(fake->writes()[0].find("QUEUED"), std::string::npos);
    worker.Stop();
    io->SetAsync(nullptr);
}

// While the state reports a recovery the worker takes no job at all (no error event for a job that
// waits); once it ends the job goes.
TEST_F(InkjetParts, NoJobIsTakenWhileTheStateRecovers)
{
    Open<CPtrG9kIO>();
    printerkit::CPtrIO* ioHolder = io.get();
    CPtrG9kState state(&holder, nullptr, nullptr);
    printerkit::CPtrBaseState* stateHolder = &state;
    state.EnableRecovering();
    CPtrG9kAsync worker(&holder, &ioHolder, &events, nullptr, &stateHolder, kLegacyCommandIds);
    io->SetAsync(&worker);
    worker.Start();
    printerkit::PTR_DATA_INFO record;
    record.Station = 0;
    record.Control = printerkit::PtrControl::EndsLine;
    record.Options = printerkit::PtrOption::WaitSend;
    worker.AddJob(bytes("WAITING"), record);
    OnTheClock([] { plat::sleepMs(1000); });
    EXPECT_TRUE(fake->writes().empty());
    {
        std::lock_guard lock(events.m);
        EXPECT_TRUE(events.errors.empty());
    }
    state.DisableRecovering();
    OnTheClock([&] {
        for (int i = 0; i < 100 && fake->writes().empty(); ++i) plat::sleepMs(50);
    });
    ASSERT_EQ(fake->writes().size(), 1u);
    EXPECT_NE(fake->writes()[0].find("WAITING"), std::string::npos);
    worker.Stop();
    io->SetAsync(nullptr);
}

// The process-id worker: two jobs in flight at most, a third waits for a confirmation. While held
// it still takes the printer's confirmations of what went; a job due then fails with 106/10019,
// and a retry once the hold is gone sends it.
TEST_F(InkjetParts, AProcessIdJobWaitsForTheOnesInFlight)
{
    store->SetPropertyNumber(printerkit::pid::CompletionRequest, 3, -1, 1);
    Open<CPtrG9kIO>();
    printerkit::CPtrIO* ioHolder = io.get();
    CPtrG9kAsyncProcessID worker(&holder, &ioHolder, &events, options.get(), nullptr, nullptr,
                                 kLegacyCommandIds);
    io->SetAsync(&worker);
    worker.Start();
    const std::string request("\x1D\x28\x48\x06\x00\x30\x30", 7);
    const auto confirm = [&](size_t write) {   // the printer's answer to the id that write asked
        const std::string w = fake->writes().at(write);
        const size_t at = w.find(request);
        ASSERT_NE(at, std::string::npos) << w;
        const std::string answer = "7\"" + w.substr(at + request.size(), 4) + std::string(1, '\0');
        io->DataEvent(reinterpret_cast<const BYTE*>(answer.data()), static_cast<LONG>(answer.size()));
    };
    printerkit::PTR_DATA_INFO record;
    record.Station = 0;
    record.Control = printerkit::PtrControl::EndsLine;
    record.Options = printerkit::PtrOption::WaitSend;
    for (const char* job : {"ONE", "TWO", "THREE"}) worker.AddJob(bytes(job), record);
    ASSERT_TRUE(fake->waitWrites(2));
    OnTheClock([] { plat::sleepMs(1000); });
    ASSERT_EQ(fake->writes().size(), 2u) << "THREE waits while two are in flight";
    confirm(0);
    ASSERT_TRUE(fake->waitWrites(3));
    EXPECT_NE(fake->writes()[2].find("THREE"), std::string::npos);

    // Held with TWO and THREE in flight: their confirmations are still taken.
    worker.SetHold(1);
    confirm(1);
    confirm(2);
    {
        std::unique_lock lock(events.m);
        EXPECT_TRUE(events.cv.wait_for(lock, std::chrono::seconds(10), [&] {
            return std::count(events.seen.begin(), events.seen.end(), printerkit::COposEvent::OutputComplete) == 3;
        }));
    }
    worker.AddJob(bytes("FOUR"), record);
    ASSERT_TRUE(events.WaitFor(printerkit::COposEvent::Error));
    {
        std::lock_guard lock(events.m);
        EXPECT_EQ(events.errors.at(0), (std::pair<LONG, LONG>{OPOS_E_ILLEGAL, OPOS_EX_NOT_READY}));
    }
    EXPECT_EQ(fake->writes().size(), 3u);
    worker.SetHold(0);
    worker.SetErrorResponse(OPOS_ER_RETRY);
    ASSERT_TRUE(fake->waitWrites(4));
    EXPECT_NE(fake->writes()[3].find("FOUR"), std::string::npos);
    worker.Stop();
    io->SetAsync(nullptr);
}

// The slip transaction keeps to the side of its first piece.
TEST(InkjetTransaction, TheFirstPieceFixesTheSide)
{
    CPtrCommonProperty store(nullptr);
    printerkit::CPtrBaseProperty* holder = &store;
    CPtrCommonRcmd rcmd(&holder);
    printerkit::CPtrCommonRcmd* rcmdHolder = &rcmd;
    CPtrG9kTransaction t(1, &holder, &rcmdHolder);
    printerkit::PTR_DATA_INFO record;
    record.Station = 1;
    record.Control = printerkit::PtrControl::EndsLine;
    EXPECT_EQ(t.AddDataForSide(bytes("A"), record, 1), OPOS_E_ILLEGAL) << "closed";
    t.SetControl(CPtrTransaction::kTransaction);
    EXPECT_EQ(t.AddDataForSide(bytes("A"), record, 0), OPOS_SUCCESS);
    EXPECT_EQ(t.RecordedSide(), 1) << "side 0 recorded as 1";
    EXPECT_EQ(t.AddDataForSide(bytes("B"), record, 1), OPOS_SUCCESS);
    EXPECT_EQ(t.AddDataForSide(bytes("C"), record, 2), OPOS_E_ILLEGAL);
    CStringEx out;
    EXPECT_EQ(t.GetDataForSide(out, 0), OPOS_E_ILLEGAL) << "no 0-to-1 reading when taking the data";
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(t.IsSameSide(0), 1);
    ASSERT_EQ(t.GetDataForSide(out, 1), OPOS_SUCCESS);
    EXPECT_NE(text(out).find('A'), std::string::npos);
    EXPECT_NE(text(out).find('B'), std::string::npos);
    EXPECT_EQ(text(out).find('C'), std::string::npos);

    // Setting bytes alone print nothing, for any side; the slip's own adds follow SlpPrintSide.
    t.SetControl(CPtrTransaction::kNormal);
    t.SetControl(CPtrTransaction::kTransaction);
    record.Control = printerkit::PtrControl::SettingOnly;
    store.SetPropertyNumber(PIDXPtr_SlpPrintSide, 2, 1, 1);
    EXPECT_EQ(t.AddData(bytes("S"), record), OPOS_SUCCESS);
    EXPECT_EQ(t.RecordedSide(), 2);
    EXPECT_EQ(t.GetDataForSide(out, 1), OPOS_SUCCESS);
    EXPECT_TRUE(out.empty());
}

}   // namespace
