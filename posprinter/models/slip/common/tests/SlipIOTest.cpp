// The slip printers' port part on the device core's double: blocks of the other device functions
// dropped across calls, the windows after notifications 2 and 104, the family's reply sorting, the
// slip-form guard and the carrying-out of a waiting form, and the third generation's buffer clear
// while a send waits on another thread, on a manual clock.
#include "outside/IoCoreA/include/IoCoreDouble.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/models/slip/common/CPtrY8kIO.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <string>

namespace posprinter::testing {

using namespace printerkit::testing;
using namespace plat::opos;

namespace {

// Cuts received data as the family's classifier does for these tests: data that begin with 'S'
// are one block piece (kind 7), with '7' one header reply (kind 6); anything else byte by byte.
class ScriptedInput : public CPtrInputData {
public:
    // Each piece starts with its kind byte, followed by the raw data. So '7' 'U' 0 becomes one
    // piece 06 '7' 'U' 00, while 'A' 'A' becomes two pieces, FF 'A' and FF 'A'.
    void ClassifyData(const BYTE* data, LONG length, std::vector<CoreBytes>& pieces) override
    {
        pieces.clear();
        // Checked before data[0] is read; the caller then gets an empty list.
        if (length <= 0) return;
        if (data[0] == 'S' || data[0] == '7') {
            CoreBytes piece(1, static_cast<char>(data[0] == 'S' ? 7 : 6));
            piece.append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
            pieces.push_back(piece);
            return;
        }
        // Every byte is a piece of its own, which is why the tests can count one event for each
        // byte that is let through.
        for (LONG i = 0; i < length; ++i) pieces.push_back(CoreBytes{static_cast<char>(255), static_cast<char>(data[i])});
    }
};

// Puts the same doubles under whichever generation's port part is named as Base. Base is a
// template parameter, so its inherited members have to be reached through this->.
template <class Base> class TestSlipIO : public Base {
public:
    using Base::Base;
    CPtrBaseSetting* CreateSetting() override { return new TagSetting; }
    CPtrInputData* CreateInputData() override { return new ScriptedInput; }
    void ClearBuffers() { this->SendBufferClear(); }
    bool SlipOutputMarked() { return this->Polled(this->m_slipOutput.get()); }
    // The cast holds because CreateSetting above makes a TagSetting.
    TagSetting& Setting() { return *static_cast<TagSetting*>(this->GetSetting()); }
};

class SlipIOTest : public OutputFixture {
protected:
    // Opens and claims a port part that is ready to report DirectIO events. The final Take throws
    // away what opening and claiming raised, so a test's first count starts from zero.
    template <class IO = CPtrY8kIO> std::unique_ptr<TestSlipIO<IO>> Open()
    {
        auto io = std::make_unique<TestSlipIO<IO>>(&propertyPtr, &statePtr, &rcmdPtr, options.get(), &events, &store);
        LONG ext = 0;
        EXPECT_EQ(io->Open(u"Printer1", &ext), 0);
        EXPECT_EQ(io->Claim(1000), 0);
        options->SetOption(1050, 100000, 0);   // DirectIO events through the whole test
        io->MarkDirectIO();
        events.Take();
        return io;
    }
    // One call stands for one arrival of data, handed straight to DataEvent; a test splits a block
    // by calling this several times.
    static void Receive(CPtrIO& io, const CStringEx& data) { io.DataEvent(data.data(), static_cast<LONG>(data.size())); }
    static CStringEx repeat(size_t n, BYTE b)
    {
        const std::string t(n, static_cast<char>(b));
        return CStringEx(t.data(), static_cast<int>(t.size()));
    }
    // Counting also empties the list, so each call gives only the events since the one before.
    size_t Events() { return events.Take().size(); }
};

// The cut block is five leading bytes and 20 of the 100 announced data bytes, so 100 - 20 = 80
// bytes are still to be dropped when the call ends. The rows then vary how those 80 arrive and
// what can end the dropping early.
TEST_F(SlipIOTest, AnotherFunctionsBlockIsDroppedAcrossCalls)
{
    // 'S', two bytes, 100 data bytes announced; 20 of them arrive.
    const CStringEx cut = cat({bytes({'S', 0x01, 0x02, 100, 0}), repeat(20, 'A')});
    struct Row {
        int line;
        std::vector<CStringEx> after;
        LONG powerItem;        // state item 5 while the rest arrives
        size_t events;         // DirectIO events of what arrives after the cut block
        const char* source;
    };
    // In the third row 50 + 31 = 81 bytes arrive, 80 are dropped and one event is left. In the
    // fourth the three bytes that end the block are reported themselves, and with the 'A' behind
    // them that makes four. In the last all 80 come through.
    const Row rows[] = {
        {__LINE__, {repeat(80, 'A'), bytes({'A'})}, 0, 1, "the 80 bytes dropped, the next one is the printer's"},
        {__LINE__, {repeat(50, 'A'), repeat(30, 'A'), bytes({'A'})}, 0, 1, "the rest in two calls"},
        {__LINE__, {repeat(50, 'A'), repeat(31, 'A')}, 0, 1, "the byte behind the block in the same call"},
        {__LINE__, {bytes({0x3B, 0x31, 0x00}), bytes({'A'})}, 0, 4, "the printer's 3B 31 00 ends the block"},
        {__LINE__, {repeat(80, 'A')}, 1, 80, "a power notice in force: nothing is dropped"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        // State items outlast a port part, so the power notice of one row must not reach the next.
        iocore::fake::clearStateItems();
        auto io = Open();
        Receive(*io, cut);
        EXPECT_EQ(Events(), 0u) << "the block itself raises nothing";
        EXPECT_EQ(io->PendingDiscard(), 80);
        // Set only after the cut block has been taken in, so the 80 bytes are already pending when
        // the notice comes into force.
        iocore::fake::setStateItem(5, 0, row.powerItem);
        for (const CStringEx& data : row.after) Receive(*io, data);
        EXPECT_EQ(Events(), row.events);
        // Nothing may stay pending in any row, also where the block was ended early or not dropped
        // at all.
        EXPECT_EQ(io->PendingDiscard(), 0);
        io->Close();
    }
}

// Each notification opens a time window in which certain data are kept from the application. The
// rows check one moment inside and one outside: 1 s and 4 s after 104, 2 s and 4 s after 2.
TEST_F(SlipIOTest, TheWindowsAfterNotifications2And104)
{
    struct Row {
        int line;
        LONG notice;
        std::uint64_t afterMs;
        CStringEx data;
        size_t events;
        const char* source;
    };
    // Inside the window of 104 the bytes '=' 'x' 0 vanish and only the 'A' behind the NUL is
    // reported, hence 1. Outside it the same three bytes give 3 events. After notification 2 a
    // single byte is dropped, so 'A' 'A' gives 1.
    const Row rows[] = {
        {__LINE__, 104, 1000, bytes({'=', 'x', 0, 'A'}), 1, "'=' 1 s after 104: skipped up to its NUL"},
        {__LINE__, 104, 4000, bytes({'=', 'x', 0}), 3, "4 s after: DirectIO events"},
        {__LINE__, 2, 2000, bytes({'A', 'A'}), 1, "a plain byte 2 s after 2 is dropped, the next one is not"},
        {__LINE__, 2, 4000, bytes({'A', 'A'}), 2, "4 s after: both"},
        {__LINE__, 0, 0, bytes({'=', 'x', 0}), 3, "no notification"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        auto io = Open();
        if (row.notice != 0) io->NotifyEvent(row.notice, nullptr, 0);
        // The clock is moved by hand between the notification and the data; the row's time is
        // exact and no real time passes.
        clock.advance(row.afterMs);
        // Marked again after the clock has moved, so the mark is fresh when the data arrive.
        io->MarkDirectIO();
        Receive(*io, row.data);
        EXPECT_EQ(Events(), row.events);
        io->Close();
    }
}

// A reply can end in three ways: passed to the application (3 events, one for each byte),
// swallowed (0 events, not counted) or counted as the awaited reply (0 events, and the wait
// succeeds). The rows show that the reply mode matters for some second bytes and not for others.
TEST_F(SlipIOTest, RepliesByTheirSecondByte)
{
    struct Row {
        int line;
        LONG mode;
        CStringEx reply;
        size_t events;
        bool counted;
    };
    // '!' is counted in mode 6 and swallowed in mode 0. 'r' is counted in mode 6 too, but in mode
    // 0 it goes to the application. 'U' goes to the application in both modes.
    const Row rows[] = {
        {__LINE__, 0, bytes({'7', 'U', 0}), 3, false},   // the kit counts 'U'; here it is the application's
        {__LINE__, 6, bytes({'7', 'U', 0}), 3, false},
        {__LINE__, 0, bytes({'7', ':', 0}), 0, false},
        {__LINE__, 6, bytes({'7', ':', 0}), 0, false},
        {__LINE__, 0, bytes({'7', '>', 0}), 0, false},
        {__LINE__, 6, bytes({'7', '!', 0}), 0, true},
        {__LINE__, 0, bytes({'7', '!', 0}), 0, false},
        {__LINE__, 6, bytes({'7', 'r', 0}), 0, true},
        {__LINE__, 0, bytes({'7', 'r', 0}), 3, false},
        {__LINE__, 0, bytes({'7', '+', 0}), 3, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        auto io = Open();
        // The mode has to be set before the data arrive, because the sorting depends on it.
        io->PrepareReply(row.mode, 1);
        Receive(*io, row.reply);
        EXPECT_EQ(Events(), row.events);
        // WaitForReply gives 0 when the reply was counted; the comparison turns that into the
        // row's flag.
        EXPECT_EQ(io->WaitForReply(0) == 0, row.counted);
        io->Close();
    }
}

// The rows cover the choice of the side; the second half covers a form the service put in itself,
// where the notification must change nothing.
TEST_F(SlipIOTest, ANoticedFormMarksTheSlipAndChoosesItsSide)
{
    struct Row {
        int line;
        LONG fullSlip, bothSides, side;   // side: SlpPrintSide after the notification
    };
    // With the full-slip capability the side becomes 2 when property 8555 is 1, and 1 when it is
    // 0. Without the capability the 7 written beforehand survives.
    const Row rows[] = {
        {__LINE__, 1, 1, 2},
        {__LINE__, 1, 0, 1},
        {__LINE__, 0, 1, 7},   // no full-slip capability: the side stays as it was
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        property.SetPropertyNumber(stid::CapSlpFullslip, row.fullSlip, 1, 1);
        property.SetPropertyNumber(8555, row.bothSides, 1, 1);
        // 7 is neither of the sides the notification chooses, so finding it again proves that
        // nothing was written.
        property.SetPropertyNumber(stid::SlpPrintSide, 7, 1, 1);
        // The fixture's properties carry over from row to row; without this the mark of the row
        // before would already satisfy the check below.
        property.SetPropertyNumber(stid::SlipSideToFeed, 0, 1, 1);
        auto io = Open();
        io->NotifyEvent(CPtrY8kIO::kNotifyForm, nullptr, 0);
        EXPECT_EQ(property.GetPropertyNumber(stid::SlpPrintSide, 1, 1), row.side);
        EXPECT_EQ(property.GetPropertyNumber(stid::SlipSideToFeed, 1, 1), 1);
        io->Close();
    }
    // The service's own form in the station: its take-hold marks nothing; once fed out, a form
    // taken hold of is another function's again.
    property.SetPropertyNumber(stid::CapSlpFullslip, 1, 1, 1);
    property.SetPropertyNumber(8555, 1, 1, 1);
    // With both capabilities on, a notification that took effect would turn this 1 into 2. The
    // check for 1 below therefore shows that it was ignored.
    property.SetPropertyNumber(stid::SlpPrintSide, 1, 1, 1);
    property.SetPropertyNumber(stid::SlipSideToFeed, 0, 1, 1);
    auto io = Open();
    // Has to be in force before the notification, which looks at it on arrival.
    io->SetOwnForm(true);
    io->NotifyEvent(CPtrY8kIO::kNotifyForm, nullptr, 0);
    EXPECT_EQ(property.GetPropertyNumber(stid::SlpPrintSide, 1, 1), 1);
    EXPECT_EQ(property.GetPropertyNumber(stid::SlipSideToFeed, 1, 1), 0);
    io->SetOwnForm(false);
    io->NotifyEvent(CPtrY8kIO::kNotifyForm, nullptr, 0);
    EXPECT_EQ(property.GetPropertyNumber(stid::SlipSideToFeed, 1, 1), 1);
    io->Close();
}

// A form that was noticed but not yet dealt with stands in the way of slip output. Without the
// full-slip capability the output is refused; with it the form is carried out first and the output
// follows.
TEST_F(SlipIOTest, AWaitingFormIsRefusedOrCarriedOutBeforeSlipOutput)
{
    PTR_DATA_INFO slip{1, -2, 1, 0, -1, 0, 0, 0};
    const CStringEx text = bytes({'S', 'L', 'I', 'P'});
    {
        SCOPED_TRACE("a printer without full-slip capability");
        property.SetPropertyNumber(stid::CapSlpFullslip, 0, 1, 1);
        auto io = Open();
        io->NotifyEvent(CPtrY8kIO::kNotifyForm, nullptr, 0);
        EXPECT_EQ(property.GetPropertyNumber(stid::SlipSideToFeed, 1, 1), 1);
        // Cleared after the notification, so the empty list below speaks for the refused output
        // alone.
        fake->clearWrites();
        LONG ext = 0;
        EXPECT_EQ(io->OutputCommand(text, slip, &ext), OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, 10010);
        EXPECT_TRUE(fake->writes().empty());
        // Only the station differs from the refused output, which pins the refusal to the slip.
        PTR_DATA_INFO receipt = slip;
        receipt.Station = 0;
        EXPECT_EQ(io->OutputCommand(text, receipt, &ext), 0) << "the receipt prints";
        io->Close();
    }
    {
        SCOPED_TRACE("full-slip capability: a failed carrying-out sends nothing and keeps the mark");
        property.SetPropertyNumber(stid::CapSlpFullslip, 1, 1, 1);
        property.SetPropertyNumber(stid::SlipSideToFeed, 0, 1, 1);
        auto io = Open();
        io->NotifyEvent(CPtrY8kIO::kNotifyForm, nullptr, 0);
        EXPECT_EQ(property.GetPropertyNumber(stid::SlpPrintSide, 1, 1), 1) << "one-sided slip: the face";
        fake->clearWrites();
        // The next send is scripted to fail, and that send is the carrying-out.
        fake->queueSendKinds({1});
        auto [r, ms] = Drive([&] {
            LONG ext = 0;
            return io->OutputCommand(text, slip, &ext);
        });
        EXPECT_NE(r, 0);
        ASSERT_EQ(fake->writes().size(), 1u) << "the carrying-out only";
        EXPECT_EQ(fake->writes()[0].find("SLIP"), std::string::npos);
        // The mark must outlast the failure: it is what makes the next slip output try the
        // carrying-out again, as the second half does.
        EXPECT_EQ(property.GetPropertyNumber(stid::SlipSideToFeed, 1, 1), 1);

        SCOPED_TRACE("then carried out and printed");
        fake->clearWrites();
        // The item has to show movement before the output starts; the callback given to Drive
        // clears it while the call is waiting.
        iocore::fake::setStateItem(11, 1, 1);   // the form moves ...
        auto [r2, ms2] = Drive([&] {
            LONG ext = 0;
            return io->OutputCommand(text, slip, &ext);
        }, 20, [] { iocore::fake::setStateItem(11, 1, 0); });   // ... and is out once the next output is sent
        EXPECT_EQ(r2, 0);
        // Waits for the second write before counting, so that the count is not taken too early.
        ASSERT_TRUE(fake->waitWrites(2)) << "the slip output follows the carrying-out";
        ASSERT_EQ(fake->writes().size(), 2u);
        // The order is the point: the first write is the carrying-out without the text, the second
        // holds the text.
        EXPECT_EQ(fake->writes()[0].find("SLIP"), std::string::npos);
        EXPECT_NE(fake->writes()[1].find("SLIP"), std::string::npos);
        EXPECT_EQ(property.GetPropertyNumber(stid::SlipSideToFeed, 1, 1), 0);
        io->Close();
    }
}

// Station -1 names no station, so the guard has to take it from the settings record. With 1
// recorded the output is refused like a slip output, with 0 it passes. Both output calls must
// agree.
TEST_F(SlipIOTest, AnOutputWithoutStationIsGuardedAsTheStationOfTheSettingsInForce)
{
    struct Row {
        int line;
        LONG recorded;   // the station of the settings record in force
        LONG result, ext;
    };
    const Row rows[] = {
        {__LINE__, 1, OPOS_E_ILLEGAL, 10010},
        {__LINE__, 0, OPOS_SUCCESS, 0},
    };
    // Without the capability a waiting form leads to a refusal, which is easy to tell from a
    // success; with it the form would be carried out.
    property.SetPropertyNumber(stid::CapSlpFullslip, 0, 1, 1);
    const PTR_DATA_INFO unnamed{-1, -2, 1, 0, -1, 0, 0, 0};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        auto io = Open();
        io->Setting().snapshot.Station = row.recorded;
        io->NotifyEvent(CPtrY8kIO::kNotifyForm, nullptr, 0);
        // Starts at -1, a value no row expects, so the extended result must be written on success
        // as well.
        LONG ext = -1;
        EXPECT_EQ(io->OutputCommand(bytes({'X'}), unnamed, &ext), row.result);
        EXPECT_EQ(ext, row.ext);
        ext = -1;
        EXPECT_EQ(io->OutputCommandEx(bytes({'X'}), unnamed, {}, {}, &ext), row.result) << "the job's form";
        EXPECT_EQ(ext, row.ext);
        io->Close();
        // The property outlives the port part, so the mark is taken back for the next row.
        property.SetPropertyNumber(stid::SlipSideToFeed, 0, 1, 1);
    }
}

// The unmarked case comes first on the same port part; a mark left by the ordinary output could
// otherwise hide the difference.
TEST_F(SlipIOTest, ASlipOutputInReplyMode100IsNotMarkedAsSlipOutput)
{
    auto io = Open();
    const PTR_DATA_INFO slip{1, -2, 1, 0, -1, 0, 0, 0};
    LONG ext = 0;
    io->PrepareReply(100, 1);
    ASSERT_EQ(io->OutputCommand(bytes({'X'}), slip, &ext), 0);
    EXPECT_FALSE(io->SlipOutputMarked());
    io->PrepareReply(0, 1);
    ASSERT_EQ(io->OutputCommand(bytes({'X'}), slip, &ext), 0);
    EXPECT_TRUE(io->SlipOutputMarked());
    io->Close();
}

// The output waits for both sending and printing. Every row ends with the same incomplete result,
// so only the elapsed time tells an early end from one at the 45 s limit.
TEST_F(SlipIOTest, TheCompletionWait)
{
    struct Row {
        int line;
        bool clear;                  // the buffers are cleared while the wait runs
        LONG paperItem, carriedItem; // state items 14 and 25 of the slip
        bool toTheLimit;             // the wait runs to the 45 s limit
        const char* source;
    };
    // Item 14 at 1 ends the wait early, but only while item 25 is 0; with both at 1 the wait runs
    // to its limit again.
    const Row rows[] = {
        {__LINE__, true, 0, 0, true, "a buffer clear does not end the wait"},
        {__LINE__, false, 1, 0, false, "the slip's paper state ends it early"},
        {__LINE__, false, 1, 1, true, "not while the form is carried"},
    };
    // Asks for the completion whose arrival ends the wait in the last part of the test.
    property.SetPropertyNumber(pid::CompletionRequest, 1, -1, 1);
    const PTR_DATA_INFO receipt{0, -2, 1, 0, -1, 0, PtrOption::WaitSend | PtrOption::WaitPrint, 0};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        iocore::fake::clearStateItems();
        // Set for station 1, the slip, although the output goes to the receipt: the slip's state
        // is what can end this wait.
        iocore::fake::setStateItem(14, 1, row.paperItem);
        iocore::fake::setStateItem(25, 1, row.carriedItem);
        auto io = Open();
        LONG ext = 0;
        // The second callback runs while the output is waiting, so the clear falls into the wait
        // and not before it.
        auto [r, ms] = Drive([&] { return io->OutputCommand(bytes({'R'}), receipt, &ext); }, 50, [&] {
            if (row.clear) io->ClearBuffers();
        });
        EXPECT_EQ(r, OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, OPOS_EX_OUTPUT_INCOMPLETE);
        EXPECT_EQ(ms >= 45000, row.toTheLimit) << ms << " ms";
        io->Close();
    }
    // The completion ends it.
    auto io = Open();
    LONG ext = 0;
    // The byte 0x00 arrives during the wait and turns the result into success, well before the
    // limit.
    auto [r, ms] = Drive([&] { return io->OutputCommand(bytes({'R'}), receipt, &ext); }, 50,
                         [&] { Receive(*io, bytes({0x00})); });
    EXPECT_EQ(r, 0);
    EXPECT_LT(ms, 45000u);
    io->Close();
}

// The printer's request '7' 'N' arrives while a sender holds its lock. With FreezeEvents 1 the
// clear must still go out at once, beside the waiting send; with 0 nothing is sent at that moment.
TEST_F(SlipIOTest, TheThirdGenerationsClearRequestWhileASendWaits)
{
    for (LONG freeze : {0, 1}) {
        SCOPED_TRACE(::testing::Message() << "FreezeEvents " << freeze);
        auto io = Open<CPtrY8k3IO>();
        property.SetPropertyNumber(PIDX_FreezeEvents, freeze, -1, 1);
        fake->clearWrites();
        iocore::fake::clearRemoveCalls();
        fake->queueSendKinds({});   // the send is never reported: the sender waits, holding its lock
        PTR_DATA_INFO receipt{0, -2, 1, 0, -1, 0, PtrOption::WaitSend, 0};
        size_t writesAfter = 0;
        bool removed = false;
        Drive([&] {
            LONG ext = 0;
            return io->OutputCommand(bytes({'R'}), receipt, &ext);
        }, 100, [&] {
            Receive(*io, bytes({'7', 'N', 0}));
            // Waited for only where a second write is expected; with FreezeEvents 0 there is none
            // to wait for.
            if (freeze == 1) fake->waitWrites(2);
            // Taken inside the callback, while the send still waits. A count after Drive could
            // include writes made once the send had ended.
            writesAfter = fake->writes().size();
            removed = !iocore::fake::removeCalls().empty();
        });
        // 2 is the waiting output and the clear, 1 the waiting output alone.
        EXPECT_EQ(writesAfter, freeze == 1 ? 2u : 1u) << "the clear is sent at once, beside the waiting send";
        EXPECT_EQ(removed, freeze == 1) << "the queued output dropped";
        io->Close();
    }
    // Outside a send the request always clears.
    auto io = Open<CPtrY8k3IO>();
    // The value that held the clear back in the loop; here no send is waiting, so it makes no
    // difference.
    property.SetPropertyNumber(PIDX_FreezeEvents, 0, -1, 1);
    fake->clearWrites();
    Receive(*io, bytes({'7', 'N', 0}));
    ASSERT_TRUE(fake->waitWrites(1));
    // None of the ten bytes is NUL, so the literal needs no explicit length.
    EXPECT_EQ(fake->writes()[0], std::string("\x10\x14\x08\x01\x03\x14\x01\x06\x02\x08"));
    io->Close();
}

}   // namespace
}   // namespace posprinter::testing
