// The compact families' port parts and the Pocket98 states on device core B's double with a
// manual clock: the completion wait's limits and the processing deadline (send report 100), a new
// output clearing it, the header answers 'r' counted or passed on as DirectIO events, and the
// sensor bits of the automatic status.
#include "posprinter2/models/compact/common/CPtrPocketIO.h"
#include "posprinter2/models/compact/common/CPtrPocketState.h"
#include "posprinter2/models/shared/tests/PortPartFixture.h"
#include "posprinter2/models/compact/pocket1/CPtrPocket1IO.h"
#include "posprinter2/models/compact/pocket2/CPtrPocket2IO.h"
#include "posprinter2/models/compact/pocket3/CPtrPocket3IO.h"
#include "posprinter2/models/compact/pocket3/CPtrPocket98MltState.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocket98MultiFontState.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontIO.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace posprinter2::testing {
namespace {

using namespace plat::opos;

// The wait and deadline tests below run on CPtrPocket2IO alone. These compile-time checks hold the
// other port parts to the same base, so a part that stops deriving from CPtrPocketIO breaks the
// build here.
static_assert(std::is_base_of_v<CPtrPocketIO, CPtrPocket1IO> && std::is_base_of_v<CPtrPocketIO, CPtrPocket3IO> &&
              std::is_base_of_v<CPtrPocketIO, CPtrPocketMultiFontIO>);
static_assert(std::is_base_of_v<CPtrPocket98State, CPtrPocket98MultiFontState>);

// The two reports differ only in bit 0x20 of the first byte (0x14 against 0x34), so a changed
// outcome can come only from the cover.
const BYTE kStatusClean[] = {0x14, 0x00, 0x00, 0x0F};
const BYTE kStatusCoverOpen[] = {0x34, 0x00, 0x00, 0x0F};

class PocketIOTest : public PortPartFixture {
protected:
    auto OpenPocket() { return OpenPort<CPtrPocket2IO>(); }
};

TEST_F(PocketIOTest, CompletionWaitLimitsAndTheProcessingDeadline)
{
    constexpr LONG kOutputId = 9, kOtherId = 8;
    // 0x200 adds the state check to the plain wait. Only rows 5 and 6 set it, because they expect
    // an open cover to end the wait early.
    constexpr LONG kWaitSend = 0x10, kWaitAndCheck = 0x10 | 0x200;
    struct Row {
        LONG length;                 // the output's time-out value
        std::vector<LONG> reports;   // the double's send reports for the write
        LONG flags;
        bool otherProcessing;   // a processing report for another output while waiting
        bool coverOpens;        // the state's check fails while the wait runs
        LONG optionError;
        LONG result, ext;
        std::uint64_t atLeastMs, belowMs;
        const char* why;
    };
    // Rows 1 and 2 share the length 20000 and differ in the report: 2 leaves the full 180000 ms,
    // 100 cuts it to 30000 ms. Row 3 uses 6000 because its own wait of about 61 s is longer than
    // 30 s, so a deadline wrongly taken from the other output would show as a result that comes
    // too soon.
    const Row rows[] = {
        /* 0 */ {100, {2}, kWaitSend, false, false, 0, OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE, 10000, 11000,
                 "100 waits 10000 ms (the common part 5000)"},
        /* 1 */ {20000, {2}, kWaitSend, false, false, 0, OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE, 180000, 181500,
                 "20000 waits 180000 ms"},
        /* 2 */ {20000, {100}, kWaitSend, false, false, 0, OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE, 30000, 31500,
                 "processing, nothing more: 30 s after the report"},
        /* 3 */ {6000, {2}, kWaitSend, true, false, 0, OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE, 61000, 62500,
                 "another output's processing does not shorten the wait"},
        /* 4 */ {20000, {100, 0}, kWaitSend, false, false, 0, OPOS_SUCCESS, 0, 0, 1000, "processing, then sent"},
        /* 5 */ {20000, {100}, kWaitAndCheck, false, true, 1, OPOS_E_EXTENDED, OPOS_EPTR_COVER_OPEN, 0, 1000,
                 "while processing the failed state check ends it, OptionError 1: the check's result"},
        /* 6 */ {20000, {100}, kWaitAndCheck, false, true, 0, OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE, 0, 1000,
                 "the same with OptionError 0: 106/10015"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << row.why);
        iocore::fake::clearStateItems();
        options->SetOption(1, row.optionError, 0);
        // The cover sensor is declared only in the rows that open the cover; the loop reuses one
        // fixture, so the other rows must set it back to 0.
        property.SetPropertyNumber(printerkit::pid::CapCoverSensor, row.coverOpens ? 1 : 0, -1, 1);
        auto io = OpenPocket();
        // The wait has to start with the cover closed, so that the later 0x34 report is a change
        // that happens during it.
        io->DataEvent(kStatusClean, 4);
        auto* port = io.get();
        // The callback acts while the wait is running: it reports processing for id 8, not the
        // awaited 9, or delivers the open cover.
        const Waited w = OutputAndWait(*port, row.length, row.reports, row.flags, kOutputId, [&] {
            if (row.otherProcessing) port->SendEvent(CPtrPocketIO::kSendProcessing, 0, kOtherId, 0);
            if (row.coverOpens) port->DataEvent(kStatusCoverOpen, 4);
        });
        EXPECT_EQ(w.result, row.result);
        EXPECT_EQ(w.ext, row.ext);
        // The bounds form a half-open window. The upper one leaves up to 1500 ms above the limit,
        // so a wait may overshoot a little but not run on to the next longer limit.
        EXPECT_GE(w.tookMs, row.atLeastMs);
        EXPECT_LT(w.tookMs, row.belowMs);
        io->Close();
    }
}

TEST_F(PocketIOTest, ANewOutputClearsTheDeadline)
{
    constexpr LONG kOutputId = 7;
    auto io = OpenPocket();
    EXPECT_EQ(io->ProcessingDeadline(), CPtrPocketIO::kNoDeadline) << "none when made";
    // The manual clock stands still between this reading and the report, which is why the deadline
    // can be compared exactly.
    const std::uint64_t now = clock.nowMs();
    // The report comes before any output and uses the id that the output below will carry, so a
    // deadline matched by id alone would still apply to it.
    io->SendEvent(CPtrPocketIO::kSendProcessing, 0, kOutputId, 0);
    EXPECT_EQ(io->ProcessingDeadline(), now + CPtrPocketIO::kProcessingMs);
    // The deadline left for the same id would end this wait after 30 s; the output clears it.
    const Waited w = OutputAndWait(*io, 6000, {2}, 0x10, kOutputId);
    EXPECT_EQ(w.result, OPOS_E_ILLEGAL);
    EXPECT_EQ(w.ext, OPOS_EX_OUTPUT_INCOMPLETE);
    EXPECT_GE(w.tookMs, 61000u);
    // Report 2 sets no deadline of its own, so the value is still the cleared one after the wait
    // has run out.
    EXPECT_EQ(io->ProcessingDeadline(), CPtrPocketIO::kNoDeadline);
}

TEST_F(PocketIOTest, HeaderAnswersCountedOrPassedOnAsDirectIOEvents)
{
    ExpectHeaderAnswers<CPtrPocket2IO>("Pocket2");
    ExpectHeaderAnswers<CPtrPocketMultiFontIO>("multi-font");
}

TEST_F(PocketIOTest, Pocket98SensorBitsOfTheFourthStatusByte)
{
    using MakeState = printerkit::CPtrBaseState* (*)(printerkit::CPtrBaseProperty**, ::COposEvent*,
                                                      printerkit::CPtrStateOwner*);
    const std::pair<const char*, MakeState> states[] = {
        {"Pocket98 Mlt", &devcore::MakeFamilyState<CPtrPocket98MltState>},
        {"Pocket98 multi-font", &devcore::MakeFamilyState<CPtrPocket98MultiFontState>},
    };
    for (const auto& [what, make] : states) {
        SCOPED_TRACE(what);
        std::unique_ptr<printerkit::CPtrBaseState> pocket98(make(&propertyPtr, &serviceEvents, nullptr));
        pocket98->InitInstance();
        pocket98->EnableInitialized();
        auto* sensors = devcore::FamilyState<CPtrPocket98State>(pocket98.get());
        ASSERT_NE(sensors, nullptr);
        EXPECT_EQ(sensors->GetAsbByte4Bit2(), 1) << "before any status";
        EXPECT_EQ(sensors->GetAsbByte4Bit3(), 1);
        struct Row {
            int byte4;
            LONG bit2, bit3;
        };
        // The four values cover both bits in every combination: 0x04 is bit 2 and 0x08 is bit 3,
        // so 0x04 must give 1 and 0. Starting from 0x0C and ending at 0x00 also shows that the
        // bits fall again after being set.
        for (const Row& row : {Row{0x0C, 1, 1}, Row{0x04, 1, 0}, Row{0x08, 0, 1}, Row{0x00, 0, 0}}) {
            SCOPED_TRACE(row.byte4);
            pocket98->SetState(1, core(bytes({0x14, 0x00, 0x00, row.byte4})));
            EXPECT_EQ(sensors->GetAsbByte4Bit2(), row.bit2);
            EXPECT_EQ(sensors->GetAsbByte4Bit3(), row.bit3);
        }
        // A time-out of 0 only polls the handle, so an unsignalled state fails at once instead of
        // hanging the test.
        EXPECT_EQ(WaitForSingleObject(pocket98->GetActiveHandle(), 0), WAIT_OBJECT_0) << "the core's state took it too";
    }
}

}   // namespace
}   // namespace posprinter2::testing
