// This service's port part on device core B's double: the bytes an output becomes and the checks
// before it, the bounded waits on the test clock, the block replies by this service's table, the
// process-id replies matched through the core's manager, and where unsolicited bytes go.
#include "posprinter2/output/tests/PortFixture.h"

#include "platform/opos/OposConstants.h"
#include "posprinter2/output/CPtrSetting.h"
#include "printerkit/parts/CPtrAsync.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinter2::testing {
namespace {

using namespace plat::opos;
namespace pid = printerkit::pid;

// Three bytes; the journal test's character count and the wait limits below go by this length.
const CStringEx kData = text("ABC");
const CStringEx kSelect = bytes({0x1B, 0x3D, 0x01});   // command 50, ESC = 1
// Automatic status: all well, the cover open, offline.
const BYTE kStatusReady[] = {0x14, 0x00, 0x00, 0x0F};
// Differs from the ready status in one bit of the first byte: 0x14 + 0x20. The offline status adds
// 0x08 instead.
const BYTE kStatusCoverOpen[] = {0x34, 0x00, 0x00, 0x0F};
const BYTE kStatusOffline[] = {0x1C, 0x00, 0x00, 0x0F};

// Adds a count of DirectIO events to the port fixture.
class PortTest : public PortFixture {
protected:
    // Take empties the recorded events, so a call counts what has come since the last Take, and
    // asking twice in a row gives 0 the second time.
    size_t DirectIOEvents()
    {
        size_t n = 0;
        for (const auto& e : events.Take()) n += e.type == printerkit::COposEvent::DirectIO;
        return n;
    }
};

// Takes the confirmed process ids the port part hands on.
class RecordingSink : public printerkit::CPtrAsync {
public:
    // The base gets null for all its parts, which is enough because the port part is expected to
    // call OnProcessId alone, and that is overridden here.
    RecordingSink() : printerkit::CPtrAsync(nullptr, nullptr, nullptr, nullptr, nullptr) {}
    void OnProcessId(LONG id) override { ids.push_back(id); }
    std::vector<LONG> ids;
};

// Compares the bytes that reach the port with the parts they should be built from: command 50, the
// receipt's settings, the data and the process-id request.
TEST_F(PortTest, OutputBecomesTheRecordsBytes)
{
    // What a fresh setting part sends for the receipt in full.
    CPtrSetting reference(&propertyPtr, &rcmdPtr);
    // Taken from a separate setting part that has sent nothing, so it yields the complete settings
    // and not just what changed. The port part opened for each row starts from the same point.
    const CStringEx full = reference.BuildSettingCommands(false, 1, 0);
    ASSERT_FALSE(full.empty());
    struct Row {
        int line;
        LONG completion;   // 0x10003
        LONG sendSync;     // OptionSendSync
        PTR_DATA_INFO info;
        bool partialLine;   // the last output left a line open
        CStringEx expected;
        size_t booked;     // process ids booked with the manager
        const char* source;
    };
    // In the record the first field is the station, the fourth the kind flags, the fifth the
    // output's id and the seventh the options. For id 0x1123 the low 12 bits are 0x123, sent as
    // "0123". The length bytes 0x06 0x00 cover six bytes: two of 0x30 and the four digits.
    const Row rows[] = {
        {__LINE__, 0, 0, {0, -2, 1, 0x02, 7, 0, 0, 0}, false, kData, 0, "no options: the data alone"},
        {__LINE__, 0, 0, {0, -2, 1, 0x02, 7, 0, 0x01, 0}, false, cat({kSelect, full, kData}), 0,
         "0x01: ESC = 1 and the receipt's settings"},
        {__LINE__, 0, 0, {-1, -2, 1, 0x02, 7, 0, 0x01, 0}, false, cat({kSelect, full, kData}), 0,
         "station -1 while claimed and initialised: the receipt"},
        {__LINE__, 0, 0, {0, -2, 1, 0x04, 7, 0, 0, 0}, true, cat({kSelect, bytes({0x1B, 0x64, 0x01}), kData}), 0,
         "0x04 after an open line: ESC = 1 and command 28 with 1"},
        {__LINE__, 0, 0, {0, -2, 1, 0x04, 7, 0, 0, 0}, false, kData, 0, "0x04 on a fresh line: nothing in front"},
        {__LINE__, 3, 0, {0, -2, 1, 0x02, 0x1123, 0, 0x02, 0}, false,
         cat({kData, bytes({0x1D, 0x28, 0x48, 0x06, 0x00, 0x30, 0x30}), text("0123")}), 1,
         "process ids: command 83 with the id's low 12 bits, booked"},
        {__LINE__, 3, 1, {0, -2, 1, 0x02, 5, 0, 0x02, 0}, false, kData, 0, "OptionSendSync 1: no request, nothing booked"},
    };
    // Needed by the row with station -1, which is taken as the receipt while the device is
    // claimed.
    property.SetPropertyNumber(pid::Claimed, 1, -1, 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        printerkit::testing::setOutputRow(property, *options, *fake, row.completion, row.sendSync);
        auto io = OpenIO();
        // Tells the setting part that settings have gone out and a line is still open, the state
        // in which a line start has to be forced.
        if (row.partialLine) io->GetSetting()->SetSentSettings(0, 1, 1, 437, 0, 0, 0, 30);
        // The helper's own fatal checks would leave just the helper; the wrapper makes them end
        // the test.
        ASSERT_NO_FATAL_FAILURE(printerkit::testing::expectOutputWrites(*io, *fake, kData, row.info, row.expected));
        EXPECT_EQ(manager.Registered(), row.booked);
        io->Close();
        // The manager outlives the rows, so the id booked by one row has to be released before the
        // next one compares its count.
        for (const auto& text : {u"0123"}) manager.ReleaseID(text);
    }
}

// A journal copy is put together like an output, settings included, but lands as a record in the
// store queue instead of at the port.
TEST_F(PortTest, JournalCopyCarriesTheReceiptsSettings)
{
    CPtrSetting reference(&propertyPtr, &rcmdPtr);
    auto io = OpenIO();
    printerkit::PTR_STATS_INFO stats;
    // Comes back as statistics entry 12 of the record.
    stats.Characters = 3;
    EXPECT_EQ(io->StoreJournal(kData, {-1, -2, 1, 0x04, 5, 0, 0x01, 7}, stats), OPOS_SUCCESS);
    EXPECT_EQ(io->StoreJournal(kData, {0, -2, 1, 0x02, 6, 0, 0, 0}, stats), OPOS_SUCCESS);
    printerkit::CEJTransactionData record;
    ASSERT_TRUE(storeQueue->Pop(record));
    // The last argument is 1 here and 0 in the output test, since kind 0x04 asks for a line start.
    // The record's eighth field, 7, is handed through as the dummy size.
    EXPECT_EQ(record.GetCommand(), core(cat({kSelect, reference.BuildSettingCommands(false, 1, 1), kData})))
        << "station -1 is the receipt; kind flag 0x4 asks the line start";
    EXPECT_EQ(record.GetDummySize(), 7);
    EXPECT_EQ(record.GetStatistics(12), 3);
    ASSERT_TRUE(storeQueue->Pop(record));
    EXPECT_EQ(record.GetCommand(), core(kData)) << "without 0x1 the data alone";
    EXPECT_TRUE(fake->writes().empty()) << "a journal copy goes to the journal only";
}

// Each check that fails must stop the output with its own code before any byte is written; the
// outputs that pass show which port mode their options select.
TEST_F(PortTest, ChecksBeforeOutputAndPortModes)
{
    struct Row {
        int line;
        std::function<void(TestIO&)> set;
        LONG options;
        bool claimed;
        LONG result, ext;
        LONG mode;   // -1: nothing reached the port
        const char* source;
    };
    // The mode is a sum: 0x40 gives 4, 0x1000 gives 1, and 0x1040 therefore 5. The last two rows
    // feed an automatic status first: the open cover has an extended code and stops the output,
    // plain offline has none and does not.
    const Row rows[] = {
        {__LINE__, nullptr, 0, true, OPOS_SUCCESS, 0, 0, "plain output: mode 0"},
        {__LINE__, nullptr, 0x40, true, OPOS_SUCCESS, 0, 4, "0x40: a reply is expected"},
        {__LINE__, nullptr, 0x1000, true, OPOS_SUCCESS, 0, 1, "0x1000: ahead of the queue"},
        {__LINE__, nullptr, 0x1040, true, OPOS_SUCCESS, 0, 5, "both"},
        {__LINE__, [](TestIO& io) { io.SetPortProperty(10, 1); }, 0, true, OPOS_E_ILLEGAL, 10019, -1,
         "output blocked by port property 10"},
        {__LINE__, nullptr, 0, false, OPOS_E_ILLEGAL, 10018, -1, "the port refuses (10010): reported as 10018"},
        {__LINE__, [this](TestIO&) { property.SetPropertyNumber(pid::StatusRequests, 1, -1, 1); }, 0x100, true,
         OPOS_E_ILLEGAL, 10007, -1, "0x100: CheckError before the first status"},
        {__LINE__,
         [this](TestIO& io) {
             property.SetPropertyNumber(pid::CapCoverSensor, 1, -1, 1);
             io.DataEvent(kStatusCoverOpen, 4);
         },
         0x200, true, OPOS_E_EXTENDED,
         OPOS_EPTR_COVER_OPEN, -1, "0x200: a condition with its extended code stops the output"},
        {__LINE__,
         [](TestIO& io) { io.DataEvent(kStatusOffline, 4); },
         0x200, true, OPOS_SUCCESS, 0, 0, "0x200: offline without an extended code goes on"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        // The printer state belongs to the fixture and outlives the rows, so a status fed by one
        // row must be cleared before the next.
        iocore::fake::clearStateItems();
        property.SetPropertyNumber(pid::StatusRequests, 0, -1, 1);
        auto io = OpenIO(row.claimed);
        // Runs after opening, because some rows act on the port part itself, and before the writes
        // are cleared, so that just the output below is counted.
        if (row.set) row.set(*io);
        fake->clearWrites();
        LONG ext = -1;
        EXPECT_EQ(io->OutputCommand(kData, {0, -2, 1, 0x02, 9, 0, row.options, 0}, &ext), row.result);
        EXPECT_EQ(ext, row.ext);
        // Looks at the port's writes and not at the modes, because TestIO logs a mode before the
        // port has answered; a refused output can leave one there.
        if (row.mode < 0) {
            EXPECT_TRUE(fake->writes().empty());
        } else {
            EXPECT_EQ(io->modes, std::vector<LONG>{row.mode});
        }
        io->Close();
    }
}

// The named event is the lock between processes: while it is set, an output returns busy at once
// with extended code 0, and once it is reset the same port part can send again.
TEST_F(PortTest, OutputWhileTheJournalHoldsThePrinterIsBusy)
{
    auto io = OpenIO();
    // Another process holds the printer for its journal copy through the named event.
    plat::UniqueHandle held(CreateEventW(nullptr, TRUE, FALSE, reinterpret_cast<LPCWSTR>(u"PRINTER1:EJState")));
    ASSERT_TRUE(held);
    // The event is created as manual reset, so it stays set however often it is looked at, until
    // ResetEvent below.
    SetEvent(held.get());
    LONG ext = -1;
    EXPECT_EQ(io->OutputCommand(kData, {0, -2, 1, 0x02, 9, 0, 0x01, 0}, &ext), OPOS_E_BUSY);
    EXPECT_EQ(ext, 0);
    EXPECT_TRUE(fake->writes().empty());
    ResetEvent(held.get());
    EXPECT_EQ(io->OutputCommand(kData, {0, -2, 1, 0x02, 9, 0, 0, 0}, &ext), OPOS_SUCCESS);
}

// Measures on the test clock how long an output blocks. Option 0x10 waits for the send report and
// 0x20 for the print confirmation, each with a limit.
TEST_F(PortTest, WaitsEndWhenTheirReportComesOrTheirLimitPasses)
{
    struct Row {
        int line;
        LONG length;
        LONG options;
        LONG printTimeout;
        // What the port double reports for the output: 0 sent, 1 failed, 2 no report.
        std::vector<LONG> reports;
        std::function<void(TestIO&)> during;
        LONG result, ext;
        std::uint64_t minMs, maxMs;
        const char* source;
    };
    // The send limit is 10 x length + 1000 ms, kept between 5 s and 180 s, and 500 ms follow
    // before the failure is returned. For 1000 bytes that is 11000 + 500 = 11500 ms; for 0 bytes
    // 1000 is raised to 5000; for 30000 bytes 301000 is cut to 180000. The 0x20 rows have no such
    // extra 500 ms.
    const Row rows[] = {
        {__LINE__, 0, 0x10, 0, {0}, nullptr, OPOS_SUCCESS, 0, 0, 200, "sent: the wait ends at the report"},
        {__LINE__, 0, 0x10, 0, {2}, nullptr, OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE, 5500, 5700,
         "0 bytes whose report never comes: 5 s, then 500 ms"},
        {__LINE__, 1000, 0x10, 0, {2}, nullptr, OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE, 11500, 11700,
         "1000 bytes: 10 x n + 1000 ms"},
        {__LINE__, 30000, 0x10, 0, {2}, nullptr, OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE, 180500, 180700,
         "30000 bytes: at most 180 s"},
        {__LINE__, 0, 0x10, 0, {1}, nullptr, OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE, 500, 700,
         "send failed: the loop ends, 500 ms later 10015"},
        {__LINE__, 0, 0x20, 3, {0}, nullptr, OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE, 45000, 45300,
         "OptionPrintTimeout 3 counts as 45 s"},
        {__LINE__, 0, 0x20, 10, {0}, nullptr, OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE, 10000, 10300,
         "OptionPrintTimeout 10: 10 s"},
        {__LINE__, 0, 0x10, 0, {2}, [this](TestIO&) { fake->setReachable(false); }, OPOS_E_NOHARDWARE, 0, 0, 1000,
         "the device goes: 107"},
        {__LINE__, 0, 0x10, 0, {2}, [](TestIO& io) { io.SendEvent(0, 0, 999, 0); }, OPOS_E_ILLEGAL,
         OPOS_EX_OUTPUT_INCOMPLETE, 5500, 5700, "another output's send report does not end the wait"},
    };
    property.SetPropertyNumber(pid::CompletionRequest, 3, -1, 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        // Undoes the row that makes the device unreachable; the port part of the next row is
        // opened after this.
        fake->setReachable(true);
        options->SetOption(3, row.printTimeout, 0);
        auto io = OpenIO();
        // Has to be queued before the output starts, as the report belongs to that output.
        fake->queueSendKinds(row.reports);
        const char x = 'x';
        // One character repeated length times. The content is irrelevant, the length sets the
        // limit.
        CStringEx data(x, static_cast<int>(row.length));
        LONG ext = -1;
        // The clock moves in 20 ms steps, so an end can be noticed a little late; the upper limits
        // in the rows leave room for that.
        const auto [r, took] = Drive(
            [&] { return io->OutputCommand(data, {0, -2, 1, 0x02, 21, 0, row.options, 0}, &ext); }, 20,
            row.during ? std::function<void()>([&] { row.during(*io); }) : std::function<void()>());
        EXPECT_EQ(r, row.result);
        EXPECT_EQ(ext, row.ext);
        EXPECT_GE(took, row.minMs);
        EXPECT_LE(took, row.maxMs);
        io->Close();
        // Id 21 is 0x15, so its text form is "0015".
        manager.ReleaseID(u"0015");
    }
}

// Sends one block reply per row and looks at the four places it can show: DirectIO events, the
// reply count, the sent settings and the wait kind.
TEST_F(PortTest, BlockRepliesByThisServicesTable)
{
    // Counted and CountedOrEvents count a reply while a block reply is expected; otherwise the
    // first is nothing, the second DirectIO events.
    enum Effect { None, Counted, CountedOrEvents, Events, LineEnded, Complete };
    struct Row {
        int line;
        CStringEx block;
        Effect effect;
    };
    // Length matters as well as the second byte: 0x37 0x24 0x00 ends a line, but with one more
    // zero it is passed on as events, and 0x37 0x21 counts only with its closing zero.
    const Row rows[] = {
        {__LINE__, bytes({0x37, 0x20, 0x00}), None},       {__LINE__, bytes({0x37, 0x2A, 0x00}), None},
        {__LINE__, bytes({0x37, 0x21, 0x00}), Counted},    {__LINE__, bytes({0x37, 0x27, 0x00}), Counted},
        {__LINE__, bytes({0x37, 0x55, 0x00}), Counted},    {__LINE__, bytes({0x37, 0x2B, 0x00}), CountedOrEvents},
        {__LINE__, bytes({0x37, 0x31, 0x00}), CountedOrEvents},    {__LINE__, bytes({0x37, 0x72, 0x00}), CountedOrEvents},
        {__LINE__, bytes({0x37, 0x24, 0x00}), LineEnded},  {__LINE__, bytes({0x37, 0x25, 0x00}), LineEnded},
        {__LINE__, bytes({0x37, 0x24, 0x00, 0x00}), Events}, {__LINE__, bytes({0x37, 0x5C, 0x00}), Complete},
        // The free NV room's reply, counted as the download area's is.
        {__LINE__, bytes({0x37, 0x30, 0x00}), CountedOrEvents}, {__LINE__, bytes({0x37, 0x70, 0x00}), Events},
        {__LINE__, bytes({0x37, 0x26, 0x00}), Events},     {__LINE__, bytes({0x37, 0x71, 0x00}), Events},
        {__LINE__, bytes({0x37, 0x73, 0x00}), Events},     {__LINE__, bytes({0x37, 0x1F, 0x00}), Events},
        {__LINE__, bytes({0x37, 0x22, 0x00}), Events},     {__LINE__, bytes({0x37, 0x21}), Events},
    };
    // A long window keeps DirectIO open for the whole test, so a missing event is due to the table
    // and not to the time. The fixture uses the kit's options class; in this service's own class
    // 1050 is read only.
    options->SetOption(1050, 100000, 0);
    auto io = OpenIO();
    io->MarkDirectIO();
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        io->PrepareReply(5, 1);   // empties the reply-complete event
        // Gives the setting part a known open line, so that a reply which ends the line makes a
        // visible difference below.
        io->GetSetting()->SetSentSettings(0, 1, 1, 437, 0, 0, 0, 30);
        // Complete rows need no exchange; counted rows are counted only while a block reply is expected.
        io->PrepareReply(row.effect == Complete ? 9 : 6, 1);
        // Remembered so that the check below sees the change made by this reply and not an event
        // left set earlier.
        const bool completeBefore = io->ReplyComplete();
        events.Take();
        io->OnReceiveData(row.block);
        // Events carry one byte each, so a three-byte block makes three.
        EXPECT_EQ(DirectIOEvents(), row.effect == Events ? row.block.size() : 0u);
        const bool counts = row.effect == Counted || row.effect == CountedOrEvents;
        EXPECT_EQ(io->ReplyComplete() && !completeBefore, counts || row.effect == Complete);
        printerkit::SettingValues v;
        EXPECT_EQ(io->GetSetting()->GetSentSettings(&v) != 0, row.effect == LineEnded);
        if (counts || row.effect == Complete) {
            // Armed with a count of 1, a single reply finishes the exchange and sets the wait kind
            // back to 0.
            EXPECT_EQ(io->WaitKind(), 0);
        }
        // The same block again while kind 2 is armed, which expects no block reply: a Counted
        // reply vanishes, a CountedOrEvents reply becomes events.
        if (counts) {
            io->PrepareReply(2, 1);
            io->OnReceiveData(row.block);
            EXPECT_EQ(DirectIOEvents(), row.effect == Counted ? 0u : row.block.size());
        }
    }
}

// A process-id reply has exactly seven bytes: 0x37 0x22, four hex digits and a zero. Where it goes
// depends on option 2 and on the armed kind.
TEST_F(PortTest, ProcessIdRepliesThroughTheManager)
{
    const CStringEx reply = cat({bytes({0x37, 0x22}), text("0012"), bytes({0x00})});
    property.SetPropertyNumber(pid::CompletionRequest, 3, -1, 1);
    options->SetOption(1050, 100000, 0);
    RecordingSink sink;
    auto io = OpenIO();
    io->SetCompletionSink(&sink);
    io->MarkDirectIO();

    // 0010 was booked before 0012, so the confirmation of 0012 completes both, while the sink is
    // told of 0x12 alone.
    manager.RegisterID(u"0010");
    manager.RegisterID(u"0012");
    io->OnReceiveData(reply);
    EXPECT_EQ(sink.ids, std::vector<LONG>{0x12});
    EXPECT_TRUE(io->StatusReceived());
    EXPECT_EQ(manager.Registered(), 0u) << "both completed texts are forgotten";
    EXPECT_EQ(DirectIOEvents(), 0u);

    // Confirmed by the send report instead: only a waited kind-5 reply counts it.
    options->SetOption(2, 1, 0);
    sink.ids.clear();
    io->PrepareReply(5, 1);
    io->OnReceiveData(reply);
    EXPECT_TRUE(io->ReplyComplete());
    EXPECT_TRUE(sink.ids.empty());
    // With nothing armed the reply belongs to nobody and its seven bytes go out as DirectIO
    // events.
    io->PrepareReply(0, 1);
    io->OnReceiveData(reply);
    EXPECT_EQ(DirectIOEvents(), 7u);

    options->SetOption(2, 0, 0);
    // Six bytes without the zero and eight with a second one: neither is taken as a process id,
    // though the digits are valid.
    for (const CStringEx& odd : {cat({bytes({0x37, 0x22}), text("0012")}), cat({reply, bytes({0x00})})}) {
        io->OnReceiveData(odd);
        EXPECT_EQ(DirectIOEvents(), odd.size());
    }
    EXPECT_TRUE(sink.ids.empty());
}

// The id is cut to 12 bits and written as four hex digits, so 0x1ABC gives 0ABC. -1 is an
// exception and keeps FFFF, where cutting would have given 0FFF, as it does for 0x7FFFFFFF.
TEST_F(PortTest, FormatProcessId)
{
    EXPECT_EQ(CPtrIO::FormatProcessId(0x1ABC), u"0ABC");
    EXPECT_EQ(CPtrIO::FormatProcessId(-1), u"FFFF");
    EXPECT_EQ(CPtrIO::FormatProcessId(0x7FFFFFFF), u"0FFF");
}

// Bytes nobody asked for become DirectIO events within a limited time after MarkDirectIO, and are
// dropped outside it.
TEST_F(PortTest, UnsolicitedBytesAndTheDirectIOWindow)
{
    LONG window = 0;
    options->GetOption(1050, &window);
    ASSERT_GT(window, 0);
    auto io = OpenIO();
    const CStringEx one = bytes({0x01});
    io->OnOtherData(one);
    EXPECT_EQ(DirectIOEvents(), 0u) << "no window opened";
    io->MarkDirectIO();
    // Lands exactly on the limit, which still counts as inside; the one millisecond added below
    // closes the window.
    clock.advance(static_cast<std::uint64_t>(window));
    io->OnOtherData(one);
    EXPECT_EQ(DirectIOEvents(), 1u) << "inside the window";
    clock.advance(1);
    io->OnOtherData(one);
    EXPECT_EQ(DirectIOEvents(), 0u) << "the window closed";

    io->MarkDirectIO();
    // Between notifications 201 and 202 received bytes are dropped altogether. The window is open
    // and a one-byte reply is armed, so either could have taken the byte; after 202 the same byte
    // completes the reply.
    io->NotifyEvent(201, nullptr, 0);
    io->PrepareReply(1, 1);
    io->OnOtherData(one);
    EXPECT_EQ(DirectIOEvents(), 0u);
    EXPECT_FALSE(io->ReplyComplete()) << "dropped while the port notifies";
    io->NotifyEvent(202, nullptr, 0);
    io->OnOtherData(one);
    EXPECT_TRUE(io->ReplyComplete());
}

// A sender waits for a report that does not come while the receiving side handles an offline
// status. The clear must get through during that wait; if it had to queue behind the sender, both
// would be held up until the limit.
TEST_F(PortTest, BufferClearFromTheReceivingSideIsNotBlockedByAWaitingSender)
{
    state->EnableOfflineExecutionSetting();
    auto io = OpenIO();
    // A first automatic status, all well: the state knows the printer online.
    io->DataEvent(kStatusReady, 4);
    // The offline status below has to arrive as a change from online, so this is checked first.
    ASSERT_EQ(state->IsState(9, 0), 0);
    fake->queueSendKinds({2});
    LONG ext = -1;
    const auto [r, took] = Drive([&] { return io->OutputCommand(kData, {0, -2, 1, 0x02, 31, 0, 0x10, 0}, &ext); },
                                 20, [&] { io->OnOfflineStatus(bytes({0x00, 0x01})); });
    EXPECT_EQ(r, OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_OUTPUT_INCOMPLETE);
    // Uncleared, three bytes would wait the minimum of 5 s plus 500 ms, so a time under 1500 ms
    // can only come from the clear.
    EXPECT_LT(took, 1500u) << "the clear ended the sender's wait";
    const CStringEx clear = rcmd->GetCommand(92, 0);
    // An empty command would make the search below meaningless.
    ASSERT_FALSE(clear.empty());
    ASSERT_TRUE(fake->waitWrites(2)) << "the data, then the clear";
    const auto writes = fake->writes();
    EXPECT_NE(std::find(writes.begin(), writes.end(), core(clear)), writes.end());
}

}   // namespace
}   // namespace posprinter2::testing
