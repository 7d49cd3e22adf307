// The fifth and fourth slip generations' port part on the device core's double, with the family's
// own classifier and a manual clock: blocks of the other device functions assembled or cut by the
// time between their pieces, the printer's form reports ("?r"), the header rows, the window after
// notification 2, the carrying-out of a waiting form and the printer's clear request while a send
// waits.
#include "outside/IoCoreA/include/IoCoreDouble.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/models/slip/common/CPtrY8k5IO.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <string>

namespace posprinter::testing {

using namespace printerkit::testing;
using namespace plat::opos;

namespace {

struct TextEvent {
    LONG type, number, data;
    std::u16string text;
    bool operator==(const TextEvent&) const = default;
};

// The queue with the events' texts.
class TextEvents final : public COposEvent {
public:
    // Queueing and Take hold the same lock, so an event queued from another thread can't slip in
    // between Take's copy and its clear and be lost. The fourth argument is dropped, so no check
    // here can rest on it.
    void QueueEvent(LONG type, LONG n1, LONG n2, LONG, const std::u16string& text) override
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_events.push_back({type, n1, n2, text});
    }
    // Removal leaves the list as it is. A test that cares about removals looks at the core
    // double's removeCalls instead.
    void RemoveAll(LONG) override {}
    std::vector<TextEvent> Take()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        auto out = m_events;
        m_events.clear();
        return out;
    }

private:
    std::mutex m_mutex;
    std::vector<TextEvent> m_events;
};

template <class Base> class TestY8k5IO : public Base {
public:
    using Base::Base;
    CPtrBaseSetting* CreateSetting() override { return new TagSetting; }
};

class Y8k5IOTest : public OutputFixture {
protected:
    // Opening and claiming come before any input, and the events they cause are taken away at the
    // end, so a test's first Take holds just what its own input brought about. Without a type
    // argument this gives the fifth generation; Open<CPtrY8k4IO>() gives the fourth.
    template <class IO = CPtrY8k5IO> std::unique_ptr<TestY8k5IO<IO>> Open()
    {
        auto io = std::make_unique<TestY8k5IO<IO>>(&propertyPtr, &statePtr, &rcmdPtr, options.get(), &texts, &store);
        LONG ext = 0;
        EXPECT_EQ(io->Open(u"Printer1", &ext), 0);
        EXPECT_EQ(io->Claim(1000), 0);
        options->SetOption(1050, 100000, 0);   // DirectIO events through the whole test
        io->MarkDirectIO();
        texts.Take();
        return io;
    }
    // A printer state that has heard no power notice yet.
    void FreshState()
    {
        iocore::fake::clearStateItems();
        state = MakeCoreState(&propertyPtr, &serviceEvents);
        state->InitInstance();
        state->EnableInitialized();
        statePtr = state.get();
    }
    // Calls DataEvent on the test's own thread, past the double's port. One call stands for one
    // arriving piece, so splitting the data over calls is what makes a block arrive in parts.
    static void Receive(CPtrIO& io, const CStringEx& data) { io.DataEvent(data.data(), static_cast<LONG>(data.size())); }
    static CStringEx repeat(size_t n, BYTE b)
    {
        const std::string t(n, static_cast<char>(b));
        return CStringEx(t.data(), static_cast<int>(t.size()));
    }
    TextEvents texts;
};

TEST_F(Y8k5IOTest, AnotherFunctionsBlockByTheTimeBetweenItsPieces)
{
    // 'S', two bytes, 100 data bytes announced; 20 of them arrive.
    const CStringEx cut = cat({bytes({'S', 0x01, 0x02, 100, 0}), repeat(20, 'A')});
    struct Row {
        int line;
        std::uint64_t pauseMs;         // before the rest
        std::vector<CStringEx> after;  // what follows the cut block, one call each
        LONG powerItem;                // state item 5 while the rest arrives
        size_t events;                 // DirectIO events of what follows
        LONG pending;                  // bytes still to be dropped at the end
        const char* source;
    };
    // An 'A' that belongs to the block is swallowed, one outside it gives an event of its own. So
    // 50 + 30 use up the 80 and the next 'A' is the one event, 81 in one call leave 81 - 80 = 1,
    // and 40 leave 80 - 40 = 40 pending. With state item 5 at 1, the 80 bytes come out as 80
    // events.
    const Row rows[] = {
        {__LINE__, 900, {repeat(80, 'A'), bytes({'A'})}, 0, 1, 0, "within 1000 ms: assembled and dropped whole"},
        {__LINE__, 1500, {repeat(50, 'A'), repeat(30, 'A'), bytes({'A'})}, 0, 1, 0,
         "after 1000 ms: the missing bytes dropped across calls"},
        {__LINE__, 1500, {repeat(81, 'A')}, 0, 1, 0, "the byte behind the missing ones in the same call"},
        {__LINE__, 1500, {repeat(40, 'A')}, 0, 0, 40, "all of the call still the block's"},
        {__LINE__, 1500, {bytes({0x3B, 0x31, 0x00})}, 0, 0, 80, "the printer's 3B 31 00 is kept, the rest still due"},
        {__LINE__, 1500, {repeat(80, 'A')}, 1, 80, 0, "a power notice in force: nothing is dropped"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        FreshState();
        auto io = Open();
        Receive(*io, cut);
        EXPECT_EQ(io->PendingDiscard(), 0) << "the classifier holds the block";
        clock.advance(row.pauseMs);
        // Set after the cut block has arrived, so the item bears on the handling of the rest and
        // not on the block's first piece.
        iocore::fake::setStateItem(5, 0, row.powerItem);
        for (const CStringEx& data : row.after) Receive(*io, data);
        EXPECT_EQ(texts.Take().size(), row.events);
        EXPECT_EQ(io->PendingDiscard(), row.pending);
        io->Close();
    }
    // Data of exactly 3B 31 00 pass a pending discard in a later call too.
    FreshState();
    auto io = Open();
    Receive(*io, cut);
    clock.advance(1500);
    Receive(*io, repeat(10, 'A'));
    ASSERT_EQ(io->PendingDiscard(), 70);
    // In the row above, the same three bytes are the first late piece and leave 80 due. Here a
    // discard of 70 is already running, and they end it: the count falls to 0, so the single 'A'
    // that follows is reported and not swallowed.
    Receive(*io, bytes({0x3B, 0x31, 0x00}));
    EXPECT_EQ(io->PendingDiscard(), 0);
    Receive(*io, bytes({'A'}));
    EXPECT_EQ(texts.Take().size(), 1u);
    io->Close();
}

TEST_F(Y8k5IOTest, FormReportsAndHeaderRows)
{
    constexpr LONG kDirectIO = COposEvent::DirectIO;
    struct Row {
        int line;
        bool fourth;   // the fourth generation
        LONG mode;
        CStringEx reply;
        std::vector<TextEvent> events;
        bool counted, removed;
    };
    // In a form report the letter gives the event's data, 'A' 1 and 'B' or none 0, and the
    // characters after it are the text: "?rA12" becomes 116, 1, "12". A reply 7U counts in mode 6
    // but not in mode 0. "7#" alone asks for a removal, while "7#x" is no known row and comes out
    // byte by byte, its closing 0 included.
    const Row rows[] = {
        {__LINE__, false, 0, bytes({'?', 'r', 'A', '1', '2', 0}), {{kDirectIO, 116, 1, u"12"}}, false, false},
        {__LINE__, false, 0, bytes({'?', 'r', 'B', '7', 0}), {{kDirectIO, 116, 0, u"7"}}, false, false},
        {__LINE__, false, 0, bytes({'?', 'r', 0}), {{kDirectIO, 116, 0, u""}}, false, false},
        {__LINE__, false, 0, bytes({'?', 'x', 'A', '1', 0}), {}, false, false},
        {__LINE__, true, 0, bytes({'?', 'r', 'A', '1', '2', 0}), {}, false, false},
        {__LINE__, false, 6, bytes({'7', 'U', '0', '0', '5', '1', '2', 0}), {}, true, false},
        {__LINE__, false, 0, bytes({'7', 'U', 0}), {}, false, false},
        {__LINE__, true, 6, bytes({'7', 'U', 0}), {}, true, false},
        {__LINE__, false, 6, bytes({'7', 'M', 0}), {}, false, false},
        {__LINE__, false, 0, bytes({'7', 'M', 'C', 0}), {}, false, false},
        {__LINE__, false, 0, bytes({'7', ':', 0x42, 0}), {}, false, false},
        {__LINE__, false, 0, bytes({'7', '#', 0}), {}, false, true},
        {__LINE__, false, 0, bytes({'7', '#', 'x', 0}),
         {{kDirectIO, 0, '7', u""}, {kDirectIO, 0, '#', u""}, {kDirectIO, 0, 'x', u""}, {kDirectIO, 0, 0, u""}},
         false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        // Cleared before Open, so a row with removed false also holds that opening makes no
        // removal call.
        iocore::fake::clearRemoveCalls();
        auto io = row.fourth ? std::unique_ptr<CPtrY8k5IO>(Open<CPtrY8k4IO>()) : std::unique_ptr<CPtrY8k5IO>(Open());
        // The expected reply is announced before the data arrive; WaitForReply(0) then tells
        // without waiting whether the data were counted as that reply.
        io->PrepareReply(row.mode, 1);
        Receive(*io, row.reply);
        std::vector<TextEvent> seen;
        // For the fourth generation just the events numbered 116 are compared. Its row with "?r"
        // therefore says that no form report is made, and nothing about other events the bytes may
        // cause.
        for (const TextEvent& e : texts.Take())
            if (!row.fourth || e.number == 116) seen.push_back(e);
        EXPECT_EQ(seen, row.events);
        EXPECT_EQ(io->WaitForReply(0) == 0, row.counted);
        EXPECT_EQ(!iocore::fake::removeCalls().empty(), row.removed);
        io->Close();
    }
}

TEST_F(Y8k5IOTest, APlainByteJustAfterNotification2)
{
    struct Row {
        int line;
        std::uint64_t afterMs;
        size_t events;
    };
    // Two bytes are sent in each row. At 2000 ms the window is still open and takes the first,
    // leaving one event; at 3001 ms it has run out and both are reported.
    const Row rows[] = {
        {__LINE__, 2000, 1},   // the first dropped, the window closed by it
        {__LINE__, 3001, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        auto io = Open();
        io->NotifyEvent(CPtrY8kIO::kNotifyPlainByte, nullptr, 0);
        clock.advance(row.afterMs);
        io->MarkDirectIO();
        Receive(*io, bytes({'A'}));
        Receive(*io, bytes({'A'}));
        EXPECT_EQ(texts.Take().size(), row.events);
        io->Close();
    }
}

TEST_F(Y8k5IOTest, AWaitingFormIsCarriedOutBeforeSlipOutput)
{
    struct Row {
        int line;
        LONG moving;              // state item 11 of the slip while the form is carried
        std::uint64_t atLeastMs, belowMs;   // the wait before the slip's data
        const char* source;
    };
    // State item 11 keeps one value for the whole wait. At 1 the movement counts as started at
    // once, so the upper limit of 11000 ms also shows that the 2 s for the start are not added to
    // the 10 s for the end.
    const Row rows[] = {
        {__LINE__, 0, 2000, 3000, "the movement never starts: 2 s for its start"},
        {__LINE__, 1, 10000, 11000, "it never ends: 10 s for its end"},
    };
    property.SetPropertyNumber(stid::CapSlpFullslip, 1, 1, 1);
    const PTR_DATA_INFO slip{1, -2, 1, 0, -1, 0, 0, 0};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        iocore::fake::clearStateItems();
        iocore::fake::setStateItem(11, 1, row.moving);
        property.SetPropertyNumber(stid::SlipSideToFeed, 0, 1, 1);
        auto io = Open();
        io->NotifyEvent(CPtrY8kIO::kNotifyForm, nullptr, 0);
        fake->clearWrites();
        auto [r, ms] = Drive([&] {
            LONG ext = 0;
            return io->OutputCommand(bytes({'S', 'L', 'I', 'P'}), slip, &ext);
        });
        EXPECT_EQ(r, 0);
        EXPECT_GE(ms, row.atLeastMs);
        EXPECT_LT(ms, row.belowMs);
        ASSERT_TRUE(fake->waitWrites(2));
        // The length is given because the string has a 00 at index 7, where a plain literal would
        // end. The form's command has to be the first write and the slip's data the second, or the
        // data would be printed before the form is in place.
        EXPECT_EQ(fake->writes()[0], std::string("\x1B\x3D\x01\x1D\x28\x47\x02\x00\x54\x01", 10));
        EXPECT_NE(fake->writes()[1].find("SLIP"), std::string::npos);
        EXPECT_EQ(property.GetPropertyNumber(stid::SlipSideToFeed, 1, 1), 0);
        io->Close();
    }
}

TEST_F(Y8k5IOTest, ThePrintersClearRequestWhileASendWaits)
{
    for (LONG freeze : {0, 1}) {
        SCOPED_TRACE(::testing::Message() << "FreezeEvents " << freeze);
        auto io = Open();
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
            // Runs while OutputCommand is still waiting for its send. The request has to be
            // handled from here without waiting for that sender, which can't give up its lock
            // before the send ends.
            Receive(*io, bytes({'7', 'N', 0}));
            // With FreezeEvents 0 no second write is due, so waiting for one would just use up the
            // time limit. Both results are read inside this step, so writes or removals made after
            // the send has ended don't count.
            if (freeze == 1) fake->waitWrites(2);
            writesAfter = fake->writes().size();
            removed = !iocore::fake::removeCalls().empty();
        });
        EXPECT_EQ(writesAfter, freeze == 1 ? 2u : 1u);
        EXPECT_EQ(removed, freeze == 1) << "the queued output dropped";
        io->Close();
    }
}

}   // namespace
}   // namespace posprinter::testing
