// The F17 port part on the device core's double: the sorting of the battery, layout, mark-status,
// information and power replies, the DirectIO events of short replies outside the window, and the
// long-output flag of the send wait, on a manual clock.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/mobile/common/CPtrF17IO.h"
#include "printerkit/parts/tests/IoFixture.h"

#include <gtest/gtest.h>

namespace posprinter::testing {

using namespace printerkit::testing;

namespace {

using namespace plat::opos;

// Only the settings creation is replaced: each port opened here works with the fixture's
// TagSetting, while sorting, events and waits run the real CPtrF17IO code.
class F17TestIO : public CPtrF17IO {
public:
    using CPtrF17IO::CPtrF17IO;
    CPtrBaseSetting* CreateSetting() override { return new TagSetting; }
};

class F17PortTest : public OutputFixture {
protected:
    // Builds the port on the fixture's own property, state, options and event objects. These
    // outlive the port, so a value a test sets on statePtr or options is still there for the next
    // port opened in the same test.
    std::unique_ptr<F17TestIO> Open()
    {
        auto io = std::make_unique<F17TestIO>(&propertyPtr, &statePtr, &rcmdPtr, options.get(), &events, &store);
        LONG ext = 0;
        EXPECT_EQ(io->Open(u"Printer1", &ext), 0);
        return io;
    }
    // Hands the bytes straight to DataEvent in the caller's thread, as one block. The length
    // covers the closing 0 that the rows spell out, so that byte is part of the reply and of any
    // comparison.
    static void Receive(CPtrIO& io, const CStringEx& bytes)
    {
        io.DataEvent(bytes.data(), static_cast<LONG>(bytes.size()));
    }
};

TEST_F(F17PortTest, RepliesSortedByKindModeAndBatteryHandling)
{
    const CStringEx battery = bytes({'7', 'E', '1', '3', 0});
    struct Row {
        int line;
        LONG mode, handling;
        CStringEx received;
        bool replied;
        CStringEx header;   // the command-reply buffer after it
        CStringEx counted;  // the identification buffer after it
        const char* source;
        CStringEx before = {};   // received before it, once the reply is asked
    };
    // Being counted and being kept are separate outcomes. With handling 2 the battery reply lands
    // in the header buffer in both mode 6 and mode 0, but only mode 6 ends the wait. With handling
    // 3 a '7','8' reply arriving first does neither, yet the same bytes with handling 0 in mode 6
    // do both.
    const Row rows[] = {
        {__LINE__, 6, 2, battery, true, battery, {}, "battery asked: counted and kept"},
        {__LINE__, 6, 3, battery, true, battery, {}, "the application's battery query alike"},
        {__LINE__, 6, 0, battery, false, {}, {}, "battery not asked: neither counted nor kept"},
        {__LINE__, 0, 2, battery, false, battery, {}, "outside mode 6 kept but not counted"},
        {__LINE__, 6, 0, bytes({'7', 'K', '4', '0', 0}), true, bytes({'7', 'K', '4', '0', 0}), {}, "layout reply"},
        {__LINE__, 6, 0, bytes({'7', '8', 1, 2, 0}), true, bytes({'7', '8', 1, 2, 0}), {}, "mark status"},
        {__LINE__, 0, 0, bytes({'7', '8', 1, 2, 0}), false, bytes({'7', '8', 1, 2, 0}), {}, "mark status unasked"},
        {__LINE__, 2, 0, bytes({'_', 'A', 0}), true, {}, bytes({'_', 'A', 0}), "information reply awaited"},
        {__LINE__, 0, 0, bytes({'_', 'A', 0}), false, {}, bytes({'_', 'A', 0}), "information reply unasked"},
        {__LINE__, 6, 3, bytes({'7', '8', 1, 2, 0}), false, {}, {}, "a late mark status while the battery is asked"},
        {__LINE__, 6, 3, bytes({'7', 'K', '4', '0', 0}), false, {}, {}, "a late layout reply alike"},
        {__LINE__, 6, 3, battery, true, battery, {}, "the battery reply alone after a late mark status",
         bytes({'7', '8', 1, 2, 0})},
        {__LINE__, 6, 3, battery, true, battery, {}, "alone after a late process id",
         bytes({'7', '"', '0', '0', '0', '1', 0})},
        {__LINE__, 6, 3, bytes({'7', '8', 1, 2, 0}), true, battery, {}, "a late mark status after it",
         battery},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        auto io = Open();
        // Drops whatever opening the port raised, so the check further down sees the reply's
        // events alone.
        events.Take();
        io->MarkDirectIO();
        // The awaited mode and the battery handling must both be in place before any bytes arrive,
        // as they decide how a reply is sorted on arrival.
        io->PrepareReply(row.mode, 1);
        statePtr->SetBatteryStatusHandling(row.handling);
        // Fed after the request is armed, so an early reply of another kind gets its chance to end
        // the wait or fill the buffer wrongly.
        if (!row.before.empty()) Receive(*io, row.before);
        Receive(*io, row.received);
        EXPECT_EQ(io->WaitForReply(0) == 0, row.replied);
        CStringEx counted, header, other;
        // The identification buffer comes first and the command-reply buffer second, the reverse
        // of the row's fields. The third is fetched but not compared.
        io->GetReplies(counted, header, other);
        EXPECT_EQ(header, row.header);
        EXPECT_EQ(counted, row.counted);
        // The information reply raises no DirectIO events.
        if (row.received[0] == '_') {
            EXPECT_TRUE(events.Take().empty());
        }
        // The handling lives in the shared state, not in the port, so closing the port would not
        // clear it.
        statePtr->SetBatteryStatusHandling(0);
        io->Close();
    }
}

TEST_F(F17PortTest, ShortRepliesRaiseDirectIOEventsOutsideTheWindow)
{
    auto io = Open();
    events.Take();
    // No window is open: a two-byte reply still gives one event per byte.
    Receive(*io, bytes({'7', 0}));
    // Two events for '7' and 0: the closing 0 raises one as well.
    EXPECT_EQ(events.Take().size(), 2u);
    // A battery reply raises its events only inside the window.
    Receive(*io, bytes({'7', 'E', '1', '3', 0}));
    EXPECT_TRUE(events.Take().empty());
    // The option is set before the mark, and the same five bytes that raised nothing above now
    // give five events, one per byte with the closing 0 included.
    options->SetOption(1050, 1000, 0);
    io->MarkDirectIO();
    Receive(*io, bytes({'7', 'E', '1', '3', 0}));
    EXPECT_EQ(events.Take().size(), 5u);
    io->Close();
}

TEST_F(F17PortTest, ALongOutputWaitsLongerAndOutlastsAPowerNotice)
{
    struct Row {
        int line;
        LONG control;
        bool powerOff;
        LONG result;
        std::uint64_t atLeastMs, belowMs;
        const char* source;
    };
    // The flag adds to the common wait: 5000 + 5000 = 10000 ms, with 1500 ms of slack above. It
    // also changes the power notice's effect: without it the wait ends as OPOS_E_NOHARDWARE in
    // under 1000 ms, with it the full time passes and the result is OPOS_E_ILLEGAL.
    const Row rows[] = {
        {__LINE__, 0, false, OPOS_E_ILLEGAL, 5000, 6500, "no send report: the common 5000 ms"},
        {__LINE__, CPtrF17IO::kLongOutput, false, OPOS_E_ILLEGAL, 10000, 11500, "long output: 5000 ms more"},
        {__LINE__, 0, true, OPOS_E_NOHARDWARE, 0, 1000, "power notice ends the wait"},
        {__LINE__, CPtrF17IO::kLongOutput, true, OPOS_E_ILLEGAL, 10000, 11500, "long output outlasts it"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        auto io = Open();
        ASSERT_EQ(io->Claim(1000), 0);
        // The notice arrives before the wait starts, so the wait has to find it already recorded.
        if (row.powerOff) Receive(*io, bytes({';', '0', 0}));
        PTR_DATA_INFO info;
        info.Station = 0;
        info.Control = row.control;
        info.Options = PtrOption::WaitSend;
        info.OutputId = 77;
        auto [r, tookMs] = Drive([&] {
            LONG ext = 0;
            // The 100 does not bound the wait: rows without a report last 5000 ms or more.
            return io->WaitSendDone(100, &ext, info);
        });
        EXPECT_EQ(r, row.result);
        EXPECT_GE(tookMs, row.atLeastMs);
        EXPECT_LT(tookMs, row.belowMs);
        io->Close();
    }
}

TEST_F(F17PortTest, AReportedSendEndsTheWaitAtOnce)
{
    struct Row {
        int line;
        LONG reportedId;
        LONG result;
        std::uint64_t atLeastMs, belowMs;
        const char* source;
    };
    const Row rows[] = {
        {__LINE__, 77, OPOS_SUCCESS, 0, 20, "this send reported: no pause first"},
        {__LINE__, 76, OPOS_E_ILLEGAL, 5000, 6500, "another send's report: the whole wait"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        auto io = Open();
        ASSERT_EQ(io->Claim(1000), 0);
        // Reported before the wait begins, so success for id 77 shows that an earlier report is
        // remembered. Id 76 differs from the awaited 77 and must leave the wait running to its
        // 5000 ms end.
        io->SendEvent(0, 0, row.reportedId, 0);
        PTR_DATA_INFO info;
        info.Station = 0;
        info.Options = PtrOption::WaitSend;
        info.OutputId = 77;
        auto [r, tookMs] = Drive([&] {
            LONG ext = 0;
            return io->WaitSendDone(100, &ext, info);
        });
        EXPECT_EQ(r, row.result);
        EXPECT_GE(tookMs, row.atLeastMs);
        // For the matching id the bound is 20 ms, so even one short pause ahead of the first look
        // at the report would fail the row.
        EXPECT_LT(tookMs, row.belowMs);
        io->Close();
    }
}

}   // namespace
}   // namespace posprinter::testing
