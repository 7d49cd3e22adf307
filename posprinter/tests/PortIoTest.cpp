// The port part on the device core's double: the bytes an output becomes, the bounded waits and
// their results, and where received replies go.
#include "printerkit/parts/tests/IoFixture.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/compact/c465/CPtrC465Parts.h"
#include "printerkit/parts/CPtrAsync.h"
#include "posprinter/models/compact/pocket1/CPtrPocket1IO.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

class PortIoTest : public OutputFixture {};

const CStringEx kData = text("ABC");
const CStringEx kPrefix = bytes({0x1B, 0x3D, 0x01});   // command 49

TEST_F(PortIoTest, OutputCommandWritesTheRecordsBytes)
{
    struct Row {
        int line;
        LONG completion;   // property 0x10003
        LONG sendSync;     // OptionSendSync
        PTR_DATA_INFO info;
        LONG snapshotLineStart;
        CStringEx expected;
        const char* source;
    };
    const CStringEx twoStations = bytes({0x1B, 0x63, 0x30, 0x03});   // command 50, receipt and journal
    const Row rows[] = {
        {/* 0 */ __LINE__, 0, 0, {0, -2, 1, 0x02, 7, 0, 0, 0}, 0, kData, "no options: the data alone"},
        {/* 1 */ __LINE__,
         0,
         0,
         {0, -2, 1, 0x02, 7, 0, 0x01, 0},
         0,
         cat({kPrefix, bytes({0xE1, 0, 0}), kData}),
         "0x01: command 49, the station's settings, the data"},
        {/* 2 */ __LINE__,
         0,
         0,
         {0, 2, 1, 0x02, 7, 0, 0x01, 0},
         0,
         cat({kPrefix, bytes({0xE1, 2, 0}), bytes({0xE1, 0, 0}), twoStations, kData}),
         "two stations: 49, second, first, command 50"},
        {/* 3 */ __LINE__,
         0,
         0,
         {0, -2, 1, 0x04, 7, 0, 0, 0},
         1,
         cat({kPrefix, bytes({0x1B, 0x64, 0x01}), kData}),
         "0x04 with a partial line: 49 and 27 with count 1"},
        {/* 4 */ __LINE__,
         0,
         0,
         {0, -2, 1, 0x04, 7, 0, 0, 0},
         0,
         kData,
         "0x04 on a fresh line: nothing in front"},
        {/* 5 */ __LINE__,
         0,
         0,
         {0, -2, 1, 0x04, 7, 0, 0x01, 0},
         1,
         cat({kPrefix, bytes({0xE1, 0, 1}), kData}),
         "0x04 with 0x01: the settings force the line start"},
        {/* 6 */ __LINE__,
         1,
         0,
         {0, -2, 1, 0x02, 7, 0, 0x02, 0},
         0,
         cat({kData, bytes({0x1D, 0x72, 0x01})}),
         "0x10003 = 1: status request"},
        {/* 7 */ __LINE__,
         2,
         0,
         {0, -2, 1, 0x02, 7, 0, 0x02, 0},
         0,
         cat({kData, bytes({0x1B, 0x76})}),
         "0x10003 = 2: ESC v"},
        {/* 8 */ __LINE__,
         3,
         0,
         {0, -2, 1, 0x02, 0x1123, 0, 0x02, 0},
         0,
         cat({kData, bytes({0x1D, 0x28, 0x48, 0x06, 0x00, 0x30, 0x30}), text("0123")}),
         "0x10003 = 3: four hex digits of the id and 0xFFF"},
        {/* 9 */ __LINE__,
         3,
         0,
         {0, -2, 1, 0x02, -1, 0, 0x02, 0},
         0,
         cat({kData, bytes({0x1D, 0x28, 0x48, 0x06, 0x00, 0x30, 0x30}), text("FFFF")}),
         "id -1: FFFF"},
        {/* 10 */ __LINE__, 3, 1, {0, -2, 1, 0x02, 5, 0, 0x02, 0}, 0, kData, "OptionSendSync 1: no request"},
    };
    property.SetPropertyNumber(stid::CapPresent, 1, 0, 1);
    property.SetPropertyNumber(pid::CapJrnPresent, 1, 2, 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        setOutputRow(property, *options, *fake, row.completion, row.sendSync);
        auto io = OpenIO();
        io->Tags().snapshot.LineStart = row.snapshotLineStart;
        ASSERT_NO_FATAL_FAILURE(expectOutputWrites(*io, *fake, kData, row.info, row.expected));
        io->Close();
    }
}

TEST_F(PortIoTest, OutputCommandExSendsAndRecordsTheJobsSettings)
{
    // A queued job carries its own settings records: they, not the present values, go in front and
    // are what the setting part records afterwards.
    PRINTER_SETTINS first, second;
    first.Station = 0;
    first.CharacterSet = 7;
    second.Station = 2;
    second.CharacterSet = 9;
    struct Row {
        int line;
        PTR_DATA_INFO info;
        CStringEx expected;
        LONG recordedLineStart;   // -1: no settings recorded
        bool stale;               // every station marked stale
        const char* source;
    };
    const CStringEx twoStations = bytes({0x1B, 0x63, 0x30, 0x03});   // command 50, receipt and journal
    const Row rows[] = {
        {/* 0 */ __LINE__,
         {0, -2, 1, 0x02, 7, 0, 0, 0},
         kData,
         0,
         false,
         "no options: the data alone; a line end records the first record, no partial line"},
        {/* 1 */ __LINE__,
         {0, -2, 1, 0x00, 7, 0, 0, 0},
         kData,
         -1,
         false,
         "no options and no line end: nothing recorded"},
        {/* 2 */ __LINE__,
         {0, -2, 1, 0x02, 7, 0, 0x01, 0},
         cat({kPrefix, bytes({0xE3, 0, 7}), kData}),
         0,
         false,
         "0x01: command 49, the first record's settings, the data"},
        {/* 3 */ __LINE__,
         {0, -2, 1, 0x00, 7, 0, 0x01, 0},
         cat({kPrefix, bytes({0xE3, 0, 7}), kData}),
         1,
         false,
         "0x01 without a line end: recorded with a partial line pending"},
        {/* 4 */ __LINE__,
         {0, 2, 1, 0x02, 7, 0, 0x01, 0},
         cat({kPrefix, bytes({0xE3, 2, 9}), bytes({0xE3, 0, 7}), twoStations, kData}),
         -1,
         true,
         "two stations: 49, the second record, the first, command 50; then every station stale"},
    };
    property.SetPropertyNumber(stid::CapPresent, 1, 0, 1);
    property.SetPropertyNumber(pid::CapJrnPresent, 1, 2, 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        fake->clearWrites();
        auto io = OpenIO();
        const int staleBefore = io->Tags().invalidated;
        LONG ext = -1;
        EXPECT_EQ(io->OutputCommandEx(kData, row.info, first, second, &ext), OPOS_SUCCESS);
        EXPECT_EQ(ext, 0);
        ASSERT_TRUE(fake->waitWrites(1));
        EXPECT_EQ(fake->writes()[0], CoreBytes(row.expected.begin(), row.expected.end()));
        const std::vector<SettingValues>& sent = io->Tags().sent;
        if (row.recordedLineStart < 0) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].Station, 0);
            EXPECT_EQ(sent[0].CharacterSet, 7);
            EXPECT_EQ(sent[0].LineStart, row.recordedLineStart);
        }
        EXPECT_EQ(io->Tags().invalidated > staleBefore, row.stale);
        io->Close();
    }
}

TEST_F(PortIoTest, WaitsAreBoundedAndGiveTheirResults)
{
    const PTR_DATA_INFO waitSend{0, -2, 1, 0x02, 9, 0, 0x10, 0};
    struct Row {
        int line;
        LONG length;
        std::vector<LONG> report;   // the send report the double gives
        LONG result, ext;
        std::uint64_t atLeastMs, belowMs;
        std::uint64_t stepMs;   // the test clock's step
        const char* source;
    };
    const Row rows[] = {
        {/* 0 */ __LINE__,
         0,
         {2},
         OPOS_E_ILLEGAL,
         OPOS_EX_OUTPUT_INCOMPLETE,
         5000,
         8000,
         100,
         "no report: 0 bytes still wait 5000 ms"},
        {/* 1 */ __LINE__,
         20000,
         {2},
         OPOS_E_ILLEGAL,
         OPOS_EX_OUTPUT_INCOMPLETE,
         180000,
         186000,
         250,
         "20000 bytes wait at most 180000 ms"},
        {/* 2 */ __LINE__,
         3,
         {1},
         OPOS_E_ILLEGAL,
         OPOS_EX_OUTPUT_INCOMPLETE,
         0,
         5000,
         100,
         "send failed: before the limit"},
        {/* 3 */ __LINE__, 3, {0}, OPOS_SUCCESS, 0, 0, 5000, 100, "sent: before any time-out"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        auto io = OpenIO();
        fake->queueSendKinds(row.report);
        const CStringEx data(std::string(static_cast<size_t>(row.length), 'x').data(), row.length);
        LONG ext = -1;
        const auto [r, tookMs] = Drive([&] { return io->OutputCommand(data, waitSend, &ext); }, row.stepMs);
        EXPECT_EQ(r, row.result);
        EXPECT_EQ(ext, row.ext);
        EXPECT_GE(tookMs, row.atLeastMs);
        EXPECT_LT(tookMs, row.belowMs);
        if (r != OPOS_SUCCESS) {
            EXPECT_GE(io->Tags().invalidated, 1) << "a failure marks every station stale";
        }
        io->Close();
    }
}

TEST_F(PortIoTest, AReportForAnotherIdDoesNotEndTheWait)
{
    auto io = OpenIO();
    fake->queueSendKinds({2});
    fake->clearWrites();
    LONG ext = 0;
    const auto [r, tookMs] = Drive(
        [&] {
            return io->OutputCommand(kData, {0, -2, 1, 2, 9, 0, 0x10, 0}, &ext);
        },
        50, [&] { io->SendEvent(0, 0, 8, 0); });
    EXPECT_EQ(r, OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_OUTPUT_INCOMPLETE);
    EXPECT_GE(tookMs, 5000u);
}

TEST_F(PortIoTest, PowerOffAndBufferClearEndTheWaits)
{
    auto io = OpenIO();
    fake->queueSendKinds({2});
    fake->clearWrites();
    LONG ext = -1;
    auto [r, took] = Drive(
        [&] {
            return io->OutputCommand(kData, {0, -2, 1, 2, 9, 0, 0x10, 0}, &ext);
        },
        20, [&] { io->PowerEvent(2); });
    EXPECT_EQ(r, OPOS_E_NOHARDWARE);
    EXPECT_EQ(ext, 0);
    EXPECT_LT(took, 5000u);

    property.SetPropertyNumber(pid::CompletionRequest, 3, -1, 1);
    fake->clearWrites();
    std::tie(r, took) = Drive(
        [&] {
            return io->OutputCommand(kData, {0, -2, 1, 2, 9, 0, 0x20, 0}, &ext);
        },
        20, [&] { io->SignalBufferCleared(); });
    EXPECT_EQ(r, OPOS_E_EXTENDED);
    EXPECT_EQ(ext, OPOS_EPTR_SLP_EMPTY);
}

TEST_F(PortIoTest, PrintWaitLimitFollowsOptionPrintTimeout)
{
    struct Row {
        int line;
        LONG option;
        std::uint64_t limitMs;
        const char* source;
    };
    const Row rows[] = {
        {/* 0 */ __LINE__, 4, 45000, "4 or less means 45 s"},
        {/* 1 */ __LINE__, 10, 10000, "above 4: that many seconds"},
    };
    property.SetPropertyNumber(pid::CompletionRequest, 3, -1, 1);
    auto io = OpenIO();
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        options->SetOption(3, row.option, 0);
        LONG ext = 0;
        const auto [r, took] = Drive(
            [&] {
                return io->OutputCommand(kData, {0, -2, 1, 2, 9, 0, 0x20, 0}, &ext);
            },
            500);
        EXPECT_EQ(r, OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, OPOS_EX_OUTPUT_INCOMPLETE);
        EXPECT_GE(took, row.limitMs);
        EXPECT_LT(took, row.limitMs + 6000);
    }
    // The completion ends the wait.
    LONG ext = 0;
    const auto [r, took] = Drive(
        [&] {
            return io->OutputCommand(kData, {0, -2, 1, 2, 9, 0, 0x20, 0}, &ext);
        },
        20, [&] { io->SignalCompletion(); });
    EXPECT_EQ(r, OPOS_SUCCESS);
}

TEST_F(PortIoTest, RefusedAndHeldOutputs)
{
    auto io = OpenIO();
    LONG ext = 0;
    // The journal-sharing hold: busy, nothing written.
    HANDLE hold = CreateEventW(nullptr, TRUE, FALSE, u"PRINTER1:EJState");
    ASSERT_NE(hold, nullptr);
    SetEvent(hold);
    fake->clearWrites();
    EXPECT_EQ(io->OutputCommand(kData, {0, -2, 1, 2, 9, 0, 0, 0}, &ext), OPOS_E_BUSY);
    EXPECT_EQ(ext, 0);
    ResetEvent(hold);
    CloseHandle(hold);

    // Blocked by port property 10.
    io->SetPortProperty(CSoPort::PropOutputBlocked, 1);
    EXPECT_EQ(io->OutputCommand(kData, {0, -2, 1, 2, 9, 0, 0, 0}, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NOT_READY);
    io->SetPortProperty(CSoPort::PropOutputBlocked, 0);

    // The port refuses output (not claimed): its 10010 is reported as 10018.
    io->Release();
    const int before = io->Tags().invalidated;
    EXPECT_EQ(io->OutputCommand(kData, {0, -2, 1, 2, 9, 0, 0, 0}, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_PORT_WRONG_MODE);
    EXPECT_GT(io->Tags().invalidated, before);
    EXPECT_TRUE(fake->writes().empty());
}

// A recording asynchronous part, for the process ids the port part hands over.
class IdRecorder : public CPtrAsync {
public:
    IdRecorder() : CPtrAsync(nullptr, nullptr, nullptr, nullptr, nullptr) {}
    void OnProcessId(LONG id) override { ids.push_back(id); }
    std::vector<LONG> ids;
};

// The C465 family's port part, with a look at its completion event.
class C465ProbeIO : public CPtrC465IO {
public:
    using CPtrC465IO::CPtrC465IO;
    bool CompletionSignalled() { return Polled(m_completion.get()); }
};

TEST_F(PortIoTest, ReceivedRepliesGoWhereTheyAreAwaited)
{
    struct Row {
        int line;
        LONG waitKind;   // PrepareReply kind, 0 none
        bool window;     // inside the DirectIO window
        bool directIOOff;
        bool notify;   // port-notify flag set
        CStringEx received;
        bool replied;            // the reply event ends a wait
        size_t directIO;         // DirectIO events queued
        std::vector<LONG> ids;   // process ids handed to the asynchronous part
        bool completion;
        const char* source;
        bool c465 = false;   // on the C465 family's port part
    };
    const CStringEx info = cat({text("_AB"), bytes({0})});
    const CStringEx pid0123 = cat({bytes({0x37, 0x22}), text("0123"), bytes({0})});
    const CStringEx pidFFFF = cat({bytes({0x37, 0x22}), text("FFFF"), bytes({0})});
    const Row rows[] = {
        {/* 0 */ __LINE__,
         2,
         false,
         false,
         false,
         info,
         true,
         0,
         {},
         false,
         "kind 4 awaited as kind 2: counted"},
        {/* 1 */ __LINE__,
         0,
         true,
         false,
         false,
         info,
         false,
         4,
         {},
         false,
         "kind 4 unawaited: DirectIO per byte"},
        {/* 2 */ __LINE__,
         0,
         false,
         false,
         false,
         info,
         false,
         0,
         {},
         false,
         "outside the window: no DirectIO"},
        {/* 3 */ __LINE__, 0, true, true, false, info, false, 0, {}, false, "DirectIO off: none"},
        {/* 4 */ __LINE__,
         5,
         false,
         false,
         false,
         pid0123,
         true,
         0,
         {0x123},
         true,
         "0x22 counted for kind 5"},
        {/* 5 */ __LINE__,
         0,
         false,
         false,
         false,
         pidFFFF,
         false,
         0,
         {0xFFFF},
         true,
         "FFFF reaches the asynchronous part; completion all the same"},
        {/* 6 */ __LINE__,
         4,
         false,
         false,
         false,
         bytes({0x12}),
         true,
         0,
         {},
         false,
         "0x12 counted for kind 4"},
        {/* 7 */ __LINE__,
         4,
         false,
         false,
         true,
         bytes({0x12}),
         false,
         0,
         {},
         false,
         "single bytes dropped while notify is on"},
        {/* 8 */ __LINE__,
         0,
         true,
         false,
         false,
         bytes({0x12}),
         false,
         1,
         {},
         false,
         "0x12 unawaited: DirectIO"},
        {/* 9 */ __LINE__,
         6,
         false,
         false,
         false,
         cat({bytes({0x37, 0x27}), text("x"), bytes({0})}),
         true,
         0,
         {},
         false,
         "header reply 0x27 counted for kind 6"},
        {/* 10 */ __LINE__,
         0,
         true,
         false,
         false,
         cat({bytes({0x37, 0x2B}), text("x"), bytes({0})}),
         false,
         4,
         {},
         false,
         "header reply 0x2B unawaited: DirectIO"},
        {/* 11 */ __LINE__,
         0,
         true,
         false,
         false,
         cat({bytes({0x37, 0x20}), text("x"), bytes({0})}),
         false,
         0,
         {},
         false,
         "header reply 0x20: nothing"},
        {/* 12 */ __LINE__,
         5,
         false,
         false,
         false,
         pid0123,
         true,
         0,
         {0x123},
         true,
         "the C465 port part: 0x22 counted for kind 5 and the process id set",
         true},
        {/* 13 */ __LINE__,
         0,
         false,
         false,
         false,
         pidFFFF,
         false,
         0,
         {0xFFFF},
         true,
         "the C465 port part unawaited: the process id all the same",
         true},
    };
    property.SetPropertyNumber(pid::CompletionRequest, 3, -1, 1);
    options->SetOption(1050, 1000, 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        const auto run = [&](auto& io) {
            IdRecorder async;
            io.SetAsync(&async);
            events.Take();
            if (row.window) io.MarkDirectIO();
            if (row.directIOOff) io.PrepareReply(102, 0);
            if (row.notify) io.NotifyEvent(201, nullptr, 0);
            io.PrepareReply(row.waitKind, 1);
            io.DataEvent(row.received.data(), static_cast<LONG>(row.received.size()));
            EXPECT_EQ(io.WaitForReply(0) == 0, row.replied);
            EXPECT_EQ(events.Take().size(), row.directIO);
            EXPECT_EQ(async.ids, row.ids);
            EXPECT_EQ(io.CompletionSignalled(), row.completion);
            io.Close();
        };
        if (row.c465) {
            C465ProbeIO io(&propertyPtr, &statePtr, &rcmdPtr, options.get(), &events, &store);
            LONG ext = 0;
            ASSERT_EQ(io.Open(u"Printer1", &ext), 0);
            ASSERT_EQ(io.Claim(1000), 0);
            run(io);
        } else {
            run(*OpenIO());
        }
    }
}

TEST_F(PortIoTest, LineEndRepliesResetTheLineStateAndBuffersStayCapped)
{
    auto io = OpenIO();
    const CStringEx reply = bytes({0x37, 0x24, 0x00});
    io->DataEvent(reply.data(), 3);
    ASSERT_EQ(io->Tags().sent.size(), 1u);
    EXPECT_EQ(io->Tags().sent[0].LineStart, 0);
    EXPECT_EQ(io->Tags().invalidated, 1);

    io->PrepareReply(1, 1000000);
    const CStringEx babble(std::string(100000, '\x01').data(), 100000);
    io->DataEvent(babble.data(), static_cast<LONG>(babble.size()));
    EXPECT_EQ(io->OtherBytesSize(), CPtrIO::kReplyLimit);
}

TEST_F(PortIoTest, AnEmptySlipClearsThePrintersBufferWhenAsked)
{
    struct Row {
        int line;
        LONG clearOnError;   // property 0x10004
        LONG lastStation;    // station of the last output
        bool cleared;
        const char* source;
    };
    const Row rows[] = {
        {/* 0 */ __LINE__, 1, 1, true, "slip output, slip paper end newly reported: buffers cleared"},
        {/* 1 */ __LINE__, 1, 0, false, "the last output went to the receipt"},
        {/* 2 */ __LINE__, 0, 1, false, "clear buffer on error is off"},
    };
    const CoreBytes clear("\x10\x14\x08\x01\x03\x14\x01\x06\x02\x08", 10);   // command 109
    property.SetPropertyNumber(pid::CapSlpPresent, 1, 1, 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        property.SetPropertyNumber(pid::ClearBufferOnError, row.clearOnError, -1, 1);
        auto io = OpenIO();
        const CStringEx slipIn = bytes({0x10, 0x00, 0x00, 0x00});    // automatic status: slip paper there
        const CStringEx slipOut = bytes({0x10, 0x00, 0x00, 0x03});   // top and bottom sensors free
        io->DataEvent(slipIn.data(), 4);
        LONG ext = 0;
        fake->clearWrites();
        ASSERT_EQ(io->OutputCommand(kData, {row.lastStation, -2, 1, 2, 3, 0, 0, 0}, &ext), OPOS_SUCCESS);
        ASSERT_TRUE(fake->waitWrites(1));
        fake->clearWrites();
        const int staleBefore = io->Tags().invalidated;
        io->DataEvent(slipOut.data(), 4);
        if (row.cleared) {
            ASSERT_TRUE(fake->waitWrites(1));
            EXPECT_EQ(fake->writes()[0], clear);
            EXPECT_GT(io->Tags().invalidated, staleBefore) << "the printer forgot its settings";
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_TRUE(fake->writes().empty());
        }
        io->Close();
    }
}

TEST_F(PortIoTest, PowerEventsReachTheState)
{
    auto io = OpenIO();
    const int staleBefore = io->Tags().invalidated;
    io->PowerEvent(2);
    EXPECT_EQ(state->IsState(4, 0), 1) << "power off";
    EXPECT_EQ(io->Tags().invalidated, staleBefore + 1) << "the printer that went away forgot its settings";
    io->PowerEvent(1);
    EXPECT_EQ(state->IsState(7, 0), 1) << "offline";
    EXPECT_EQ(io->Tags().invalidated, staleBefore + 1) << "offline keeps them";
}

TEST_F(PortIoTest, PocketPortWaitsAtLeastTenSeconds)
{
    auto io =
        std::make_unique<CPtrPocket1IO>(&propertyPtr, &statePtr, &rcmdPtr, options.get(), &events, &store);
    LONG ext = 0;
    ASSERT_EQ(io->Open(u"Printer1", &ext), 0);
    ASSERT_EQ(io->Claim(1000), 0);
    fake->queueSendKinds({2});
    const auto [r, took] = Drive(
        [&] {
            return io->OutputCommand(CStringEx(), {0, -2, 1, 2, 9, 0, 0x10, 0}, &ext);
        },
        100);
    EXPECT_EQ(r, OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_OUTPUT_INCOMPLETE);
    EXPECT_GE(took, 10000u);
    EXPECT_LT(took, 13000u);
}

}   // namespace
}   // namespace posprinter::testing
