// The Y3k hybrid slip family's port part on the device core's double, on a manual clock: a form
// noticed only marks the slip; the reselection before slip output (its bytes and waits, the
// flags that skip it, an unnamed station, a reselection that cannot be sent); what the slip
// printers' port part does for the other functions stays off; the reply sorting, the unclassified
// pieces, the reply modes, the 'N' clear and the completion wait's limit.
#include "outside/IoCoreA/include/IoCoreDouble.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/models/slip/y3k/CPtrY3kIO.h"
#include "posprinter/models/slip/y3k/CPtrY3kRcmd.h"
#include "posprinter/models/slip/y3k/CPtrY3kSetting.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

namespace posprinter::testing {

using namespace printerkit::testing;
using namespace plat::opos;

namespace {

// Cuts received data for these tests: 'S' one block piece (kind 7), '7' one header reply (kind
// 6), 'E' one printer ID reply (kind 8), 'P' one unclassified piece; anything else byte by byte
// (kind 255).
class ScriptedInput : public CPtrInputData {
public:
    // The kind goes in front of the data as the piece's first byte, so {'7', 'U', 0} leaves as {6,
    // '7', 'U', 0}. Clearing before the length check makes empty input give no pieces, and data[0]
    // is not read then.
    void ClassifyData(const BYTE* data, LONG length, std::vector<CoreBytes>& pieces) override
    {
        pieces.clear();
        if (length <= 0) return;
        // 'P' gives -1, which as a char is the same byte as the 255 of the single-byte pieces, so
        // the two differ in length alone. 0 is left to mean that no letter matched.
        const char kind = data[0] == 'S' ? 7 : data[0] == '7' ? 6 : data[0] == 'E' ? 8 : data[0] == 'P' ? -1 : 0;
        if (kind != 0) {
            CoreBytes piece(1, kind);
            piece.append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
            pieces.push_back(piece);
            return;
        }
        // One piece per byte is why the tests expect as many events as bytes from plain data:
        // {'=', 'x', 0} makes three pieces.
        for (LONG i = 0; i < length; ++i) pieces.push_back(CoreBytes{static_cast<char>(255), static_cast<char>(data[i])});
    }
};

// Replaces the setting part and the input part by doubles and leaves the rest of the family's port
// part at work; the helpers let a test look at its events and reply buffers.
class TestY3kIO : public CPtrY3kIO {
public:
    using CPtrY3kIO::CPtrY3kIO;
    CPtrBaseSetting* CreateSetting() override { return new TagSetting; }
    CPtrInputData* CreateInputData() override { return new ScriptedInput; }
    // The cast holds because CreateSetting above makes a TagSetting; a change there has to be
    // followed here.
    TagSetting& Setting() { return *static_cast<TagSetting*>(GetSetting()); }
    bool Completed() { return Polled(m_completion.get()); }
    bool Request101() { return Polled(m_request101.get()); }
    // GetReplies hands out the three buffers together. The tests look at the third, where single
    // bytes and printer ID replies arrive.
    CStringEx Third()
    {
        CStringEx a, b, c;
        GetReplies(a, b, c);
        return c;
    }
};

// The length of 10 must be given because the eighth byte is zero: a plain literal would end after
// seven bytes. ESC = 1 comes first, then GS ( G, whose length 02 00 counts the two bytes 54 01.
const std::string kReselect("\x1B\x3D\x01\x1D\x28\x47\x02\x00\x54\x01", 10);

class Y3kIOTest : public OutputFixture {
protected:
    // The base fixture is set up first, then rcmdPtr is turned to the family's builder. Open
    // passes the address of that pointer, so this has to be done before a part is opened.
    void SetUp() override
    {
        OutputFixture::SetUp();
        y3kRcmd = std::make_unique<CPtrY3kRcmd>(&propertyPtr);
        rcmdPtr = y3kRcmd.get();
        property.SetPropertyNumber(stid::CapSlpFullslip, 0, 1,
                                   1);   // the Y8k lines would refuse a marked form
    }
    // Gives a part that is open and claimed. Properties, options and the device double belong to
    // the fixture, so a test that opens one part per row must reset what the row before left in
    // them.
    std::unique_ptr<TestY3kIO> Open()
    {
        auto io = std::make_unique<TestY3kIO>(&propertyPtr, &statePtr, &rcmdPtr, options.get(), &events, &store);
        LONG ext = 0;
        EXPECT_EQ(io->Open(u"Printer1", &ext), 0);
        EXPECT_EQ(io->Claim(1000), 0);
        options->SetOption(1050, 100000, 0);   // DirectIO events through the whole test
        io->MarkDirectIO();
        // Events raised while opening are thrown away, so the first count in a test starts from
        // zero.
        events.Take();
        return io;
    }
    // Hands the bytes straight to DataEvent on the calling thread, so a test can check the effects
    // as soon as this returns.
    static void Receive(CPtrIO& io, const CStringEx& data) { io.DataEvent(data.data(), static_cast<LONG>(data.size())); }
    // Counting also empties the list: each call gives the events since the call before, and a call
    // whose result is ignored just discards them.
    size_t Events() { return events.Take().size(); }
    // The mark of a noticed form, kept as a property of station 1: 1 once the form is noticed, 0
    // again after a reselection.
    LONG Form() { return property.GetPropertyNumber(stid::SlipSideToFeed, 1, 1); }

    std::unique_ptr<CPtrY3kRcmd> y3kRcmd;
};

TEST_F(Y3kIOTest, TheFamilysSettingPart)
{
    // The family's own class is built here and not TestY3kIO, whose CreateSetting would return the
    // double.
    CPtrY3kIO io(&propertyPtr, &statePtr, &rcmdPtr, options.get(), &events, &store);
    ASSERT_NE(io.GetSetting(), nullptr);
    const auto& setting = *io.GetSetting();
    EXPECT_EQ(typeid(setting), typeid(CPtrY3kSetting)) << "explicit groups are built by the family's part";
}

TEST_F(Y3kIOTest, ANoticedFormOnlyMarksTheSlip)
{
    property.SetPropertyNumber(stid::CapSlpFullslip, 1, 1, 1);
    property.SetPropertyNumber(8555, 1, 1, 1);
    // 7 is a value to recognise: if the notice chose a side, it would be written over.
    property.SetPropertyNumber(stid::SlpPrintSide, 7, 1, 1);
    auto io = Open();
    io->NotifyEvent(CPtrY8kIO::kNotifyForm, nullptr, 0);
    EXPECT_EQ(Form(), 1);
    EXPECT_EQ(property.GetPropertyNumber(stid::SlpPrintSide, 1, 1), 7) << "no side is chosen";
    io->Close();
}

TEST_F(Y3kIOTest, AMarkedFormIsReselectedBeforeSlipOutput)
{
    const CStringEx text = bytes({'S', 'L', 'I', 'P'});
    struct Row {
        int line;
        LONG station, control;
        // These two count for station -1 alone. With recorded 1 and result 0 the output is taken
        // for the slip; with result 1 the station stays -1 and no reselection is sent.
        LONG recorded, recordResult;   // the setting part's current station and its result
        bool rises, falls;             // slip item 11 during the reselection
        bool reselected;
        std::uint64_t atLeastMs, belowMs;
        const char* source;
    };
    // Two waits follow each other: up to 2 s for item 11 to rise, then up to 10 s for it to fall.
    // In the second row the rise never comes and the total stays below 3 s, so the longer wait is
    // not begun. The third row passes the first wait and spends the full 10 s in the second.
    const Row rows[] = {
        {__LINE__, 1, 0, 0, 0, true, true, true, 0, 2000, "the form moves and stops"},
        {__LINE__, 1, 0, 0, 0, false, false, true, 2000, 3000, "item 11 never rises: 2 s"},
        {__LINE__, 1, 0, 0, 0, true, false, true, 10000, 13000, "item 11 never falls: 10 s more"},
        {__LINE__, 1, 0x08, 0, 0, false, false, false, 0, 1000, "flags A 0x08"},
        {__LINE__, 1, 0x20, 0, 0, false, false, false, 0, 1000, "flags A 0x20"},
        {__LINE__, 0, 0, 0, 0, false, false, false, 0, 1000, "the receipt"},
        {__LINE__, -1, 0, 1, 0, true, true, true, 0, 2000, "no station: the current setting's slip"},
        {__LINE__, -1, 0, 1, 1, false, false, false, 0, 1000, "no station and no current setting: kept -1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        // The state items outlive a part. The row where item 11 never falls leaves it at 1, which
        // a later row would take for its own rise.
        iocore::fake::clearStateItems();
        // Rows that skip the reselection leave the mark at 1, so it is put back to 0 and the
        // notice has to set it anew.
        property.SetPropertyNumber(stid::SlipSideToFeed, 0, 1, 1);
        auto io = Open();
        io->Setting().snapshot.Station = row.recorded;
        io->Setting().snapshotResult = row.recordResult;
        io->NotifyEvent(CPtrY8kIO::kNotifyForm, nullptr, 0);
        fake->clearWrites();
        // Item 11 is raised before the output starts, so the wait for the rise finds it already
        // there; the fall comes from the second callback while the output is running.
        if (row.rises) iocore::fake::setStateItem(11, 1, 1);
        const PTR_DATA_INFO info{row.station, -2, 1, row.control, -1, 0, 0, 0};
        auto [r, ms] = Drive([&] {
            LONG ext = 0;
            return io->OutputCommand(text, info, &ext);
        }, 20, [&] {
            if (row.falls) iocore::fake::setStateItem(11, 1, 0);
        });
        // A wait that runs out is no error: the text still goes out and the result stays 0, also
        // in the 2 s and 10 s rows.
        EXPECT_EQ(r, 0);
        ASSERT_TRUE(fake->waitWrites(row.reselected ? 2 : 1));
        const auto writes = fake->writes();
        // The exact count matters as well: a row without reselection must not show one, and a row
        // with it must show it once, ahead of the text.
        ASSERT_EQ(writes.size(), row.reselected ? 2u : 1u);
        if (row.reselected) {
            EXPECT_EQ(writes[0], kReselect);
        }
        EXPECT_NE(writes.back().find("SLIP"), std::string::npos);
        // The mark is cleared once the reselection is sent, even if the form's movement was not
        // seen in time.
        EXPECT_EQ(Form(), row.reselected ? 0 : 1);
        EXPECT_GE(ms, row.atLeastMs);
        EXPECT_LT(ms, row.belowMs);
        io->Close();
    }
}

TEST_F(Y3kIOTest, AReselectionThatCannotBeSentSendsNothingAndKeepsTheMark)
{
    property.SetPropertyNumber(stid::SlipSideToFeed, 0, 1, 1);
    auto io = Open();
    io->NotifyEvent(CPtrY8kIO::kNotifyForm, nullptr, 0);
    fake->clearWrites();
    // The one queued kind goes to the first send, which is the reselection, so the failure strikes
    // before the text.
    fake->queueSendKinds({1});
    const PTR_DATA_INFO slip{1, -2, 1, 0, -1, 0, PtrOption::Settings, 0};
    auto [r, ms] = Drive([&] {
        LONG ext = 0;
        return io->OutputCommand(bytes({'S', 'L', 'I', 'P'}), slip, &ext);
    });
    EXPECT_NE(r, 0) << "the failure is the output's";
    ASSERT_EQ(fake->writes().size(), 1u) << "the reselection only";
    EXPECT_EQ(fake->writes()[0], kReselect);
    // With the mark still at 1, the form stays due for reselection at a later slip output.
    EXPECT_EQ(Form(), 1);
    io->Close();
}

TEST_F(Y3kIOTest, NothingOfTheOtherFunctions)
{
    auto io = Open();
    // A block piece is not the start of data to drop.
    Receive(*io, bytes({'S', 0x01, 0x02, 100, 0}));
    EXPECT_EQ(io->PendingDiscard(), 0);
    Receive(*io, bytes({'A'}));
    // The count covers both receives: the block piece raised no event and 'A' was passed on, not
    // taken as data to drop.
    EXPECT_EQ(Events(), 1u);
    // 104 opens no window for "=" replies.
    io->NotifyEvent(104, nullptr, 0);
    Receive(*io, bytes({'=', 'x', 0}));
    EXPECT_EQ(Events(), 3u);
    // The window after 2 is the slip printers': a plain byte within 3 s dropped, the next one not.
    io->NotifyEvent(2, nullptr, 0);
    // 2 s lies within the 3 s window. Of the two bytes the first is dropped and the second raises
    // the one event.
    clock.advance(2000);
    Receive(*io, bytes({'A', 'A'}));
    EXPECT_EQ(Events(), 1u);
    io->Close();
}

TEST_F(Y3kIOTest, RepliesByTheirSecondByte)
{
    struct Row {
        int line;
        LONG mode;
        CStringEx reply;
        size_t events;
        bool counted;
    };
    // A reply passed on raises one event per byte, its closing zero included: {'7', 'Q', 0} gives
    // 3 and {'7', 'Q'} gives 2. 'U' and 'M' are swallowed in mode 0, and in mode 6 a reply that is
    // counted raises none.
    const Row rows[] = {
        {__LINE__, 6, bytes({'7', 'U', 0}), 0, true},
        {__LINE__, 0, bytes({'7', 'U', 0}), 0, false},
        {__LINE__, 0, bytes({'7', 'M', 0}), 0, false},
        {__LINE__, 6, bytes({'7', '!', 0}), 0, true},
        {__LINE__, 0, bytes({'7', 'r', 0}), 3, false},
        {__LINE__, 6, bytes({'7', '+', 0}), 0, true},
        {__LINE__, 0, bytes({'7', '#', 0, 0}), 4, false},
        {__LINE__, 0, bytes({'7', 'Q', 0}), 3, false},
        {__LINE__, 0, bytes({'7', 'Q'}), 2, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        auto io = Open();
        io->PrepareReply(row.mode, 1);
        Receive(*io, row.reply);
        EXPECT_EQ(Events(), row.events);
        // A wait of 0 ms does not block; it tells whether the one reply asked for by PrepareReply
        // has been counted.
        EXPECT_EQ(io->WaitForReply(0) == 0, row.counted);
        io->Close();
    }
    {
        SCOPED_TRACE("'#' of three bytes drops the queued output");
        auto io = Open();
        iocore::fake::clearRemoveCalls();
        Receive(*io, bytes({'7', '#', 0}));
        EXPECT_FALSE(iocore::fake::removeCalls().empty());
        EXPECT_EQ(Events(), 0u);
        io->Close();
    }
    {
        SCOPED_TRACE("'$' clears the pending line and sends every station's settings again");
        auto io = Open();
        io->Setting().snapshot.LineStart = 1;
        // Opening may already have invalidated settings, so the test compares with the number
        // before the reply instead of a fixed one.
        const int before = io->Setting().invalidated;
        Receive(*io, bytes({'7', '$', 0}));
        ASSERT_FALSE(io->Setting().sent.empty());
        EXPECT_EQ(io->Setting().sent.back().LineStart, 0);
        EXPECT_GT(io->Setting().invalidated, before);
        io->Close();
    }
}

TEST_F(Y3kIOTest, TheCompletionReply)
{
    const CStringEx reply = bytes({'7', '"', '0', '0', '1', 'A', 0});
    struct Row {
        int line;
        LONG sendSync, mode;
        bool completed, counted;
        size_t events;
    };
    // The same seven bytes end in three places: with option 2 at 0 they signal the completion;
    // with it at 1 they reach the application as seven events, or, in mode 5, are counted as the
    // awaited reply.
    const Row rows[] = {
        {__LINE__, 0, 0, true, false, 0},
        {__LINE__, 1, 0, false, false, 7},
        {__LINE__, 1, 5, false, true, 0},
    };
    property.SetPropertyNumber(pid::CompletionRequest, 3, -1, 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        options->SetOption(2, row.sendSync, 0);
        auto io = Open();
        io->PrepareReply(row.mode, 1);
        Receive(*io, reply);
        EXPECT_EQ(io->Completed(), row.completed);
        EXPECT_EQ(io->WaitForReply(0) == 0, row.counted);
        EXPECT_EQ(Events(), row.events);
        io->Close();
    }
}

TEST_F(Y3kIOTest, UnclassifiedPiecesAndReplyModes)
{
    {
        SCOPED_TRACE("mode 3: one byte is counted and kept, a longer piece queues from its second byte");
        auto io = Open();
        io->PrepareReply(3, 1);
        Receive(*io, bytes({0x41}));
        EXPECT_EQ(io->WaitForReply(0), 0);
        EXPECT_EQ(io->Third(), bytes({0x41}));
        EXPECT_EQ(Events(), 0u);
        io->PrepareReply(3, 1);
        // 'P' stands for the counted reply byte, and 0x41 and 0x42 behind it are left over, which
        // makes the two events.
        Receive(*io, bytes({'P', 0x41, 0x42}));
        EXPECT_EQ(io->WaitForReply(0), 0);
        EXPECT_EQ(Events(), 2u) << "the piece's first byte is not examined";
        io->Close();
    }
    {
        SCOPED_TRACE("mode 101 is an ordinary mode");
        auto io = Open();
        // A byte is put into the third buffer first; without it, finding the buffer empty after
        // PrepareReply would prove nothing.
        Receive(*io, bytes({0x41}));
        ASSERT_FALSE(io->Third().empty());
        Events();
        io->PrepareReply(101, 1);
        EXPECT_TRUE(io->Third().empty()) << "the buffers emptied";
        EXPECT_FALSE(io->Request101()) << "no event signalled";
        io->Close();
    }
    {
        SCOPED_TRACE("a printer ID reply outside mode 9 is ignored");
        auto io = Open();
        io->PrepareReply(6, 1);
        Receive(*io, bytes({'E', '!', 0, 0x20, 0}));
        EXPECT_TRUE(io->Third().empty());
        EXPECT_NE(io->WaitForReply(0), 0);
        // The same reply is sent again in mode 9, to show that the mode and not the reply's form
        // was the reason for ignoring it.
        io->PrepareReply(9, 1);
        Receive(*io, bytes({'E', '!', 0, 0x20, 0}));
        EXPECT_EQ(io->WaitForReply(0), 0);
        EXPECT_FALSE(io->Third().empty());
        io->Close();
    }
}

TEST_F(Y3kIOTest, TheClearRequestWhileASendWaits)
{
    for (LONG freeze : {0, 1}) {
        SCOPED_TRACE(::testing::Message() << "FreezeEvents " << freeze);
        auto io = Open();
        property.SetPropertyNumber(PIDX_FreezeEvents, freeze, -1, 1);
        fake->clearWrites();
        iocore::fake::clearRemoveCalls();
        fake->queueSendKinds({});   // the send is never reported: the sender waits, holding its lock
        const PTR_DATA_INFO receipt{0, -2, 1, 0, -1, 0, PtrOption::WaitSend, 0};
        size_t writesAfter = 0;
        bool removed = false;
        Drive([&] {
            LONG ext = 0;
            return io->OutputCommand(bytes({'R'}), receipt, &ext);
        }, 100, [&] {
            Receive(*io, bytes({'7', 'N', 0}));
            // Only with FreezeEvents 1 does a second write come; waiting for one in the other case
            // would hold the test up for nothing.
            if (freeze == 1) fake->waitWrites(2);
            // Both results are taken while the first send is still waiting, so they show that the
            // clear did not have to wait for the sender's lock.
            writesAfter = fake->writes().size();
            removed = !iocore::fake::removeCalls().empty();
        });
        EXPECT_EQ(writesAfter, freeze == 1 ? 2u : 1u);
        EXPECT_EQ(removed, freeze == 1);
        if (freeze == 1) {
            // DLE DC4 8 with its seven fixed parameters, the ESC/POS request to clear the buffers.
            // It holds no zero byte, so the literal needs no length.
            EXPECT_EQ(fake->writes()[1], std::string("\x10\x14\x08\x01\x03\x14\x01\x06\x02\x08"));
        }
        io->Close();
    }
}

TEST_F(Y3kIOTest, ThePrintTimeLimit)
{
    struct Row {
        int line;
        LONG timeout;
        std::uint64_t limitMs;
    };
    // 5 is taken as seconds and gives 5000 ms, while 4 is not and gives 45 s; the two rows stand
    // on either side of that border.
    const Row rows[] = {
        {__LINE__, 4, 45000},
        {__LINE__, 5, 5000},
    };
    property.SetPropertyNumber(pid::CompletionRequest, 1, -1, 1);
    // WaitPrint keeps the call until the printer reports the end of printing. The test sends no
    // such reply, so the limit alone ends the wait.
    const PTR_DATA_INFO receipt{0, -2, 1, 0, -1, 0, PtrOption::WaitSend | PtrOption::WaitPrint, 0};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": OptionPrintTimeout " << row.timeout);
        options->SetOption(3, row.timeout, 0);
        auto io = Open();
        LONG ext = 0;
        auto [r, ms] = Drive([&] { return io->OutputCommand(bytes({'R'}), receipt, &ext); }, 250);
        EXPECT_EQ(r, OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, OPOS_EX_OUTPUT_INCOMPLETE);
        EXPECT_GE(ms, row.limitMs);
        EXPECT_LT(ms, row.limitMs + 2000);
        io->Close();
    }
}

}   // namespace
}   // namespace posprinter::testing
