// The standard families' port parts on device core B's double with a manual clock: the compact
// completion wait (its 10 s and 180 s bounds, the processing deadline) on C466 and C467MultiFont,
// and the header answer 'r' taken by the service's reply handler.
#include "posprinter2/models/standard/common/CPtrStandardIO.h"
#include "posprinter2/models/shared/tests/PortPartFixture.h"
#include "posprinter2/models/standard/c466/CPtrC466IO.h"
#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontIO.h"

#include "platform/opos/OposConstants.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

namespace posprinter2::testing {
namespace {

using namespace plat::opos;

static_assert(!std::is_base_of_v<printerkit::CompactRepliesIO<CPtrIO>, CPtrC466IO> &&
              !std::is_base_of_v<printerkit::CompactRepliesIO<CPtrIO>, CPtrC467MultiFontIO>);

using StandardIOTest = PortPartFixture;

enum class Family { C466, C467MultiFont };

TEST_F(StandardIOTest, CompletionWaitLimitsAndTheProcessingDeadline)
{
    constexpr LONG kOutputId = 9, kWaitSend = 0x10;
    struct Row {
        Family family;
        LONG length;                 // the output's time-out value
        std::vector<LONG> reports;   // the double's send reports for the write
        std::uint64_t atLeastMs, belowMs;
        const char* why;
    };
    const Row rows[] = {
        /* 0 */ {Family::C466, 100, {2}, 10000, 11000, "100 waits 10000 ms (the common part 5000)"},
        /* 1 */ {Family::C467MultiFont, 20000, {2}, 180000, 181500, "20000 waits 180000 ms"},
        /* 2 */ {Family::C466, 20000, {100}, 30000, 31500, "processing, nothing more: 30 s after the report"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << row.why);
        std::unique_ptr<CPtrIO> io;
        if (row.family == Family::C466)
            io = OpenPort<CPtrC466IO>();
        else
            io = OpenPort<CPtrC467MultiFontIO>();
        const Waited w = OutputAndWait(*io, row.length, row.reports, kWaitSend, kOutputId);
        EXPECT_EQ(w.result, OPOS_E_ILLEGAL);
        EXPECT_EQ(w.ext, OPOS_EX_OUTPUT_INCOMPLETE);
        EXPECT_GE(w.tookMs, row.atLeastMs);
        EXPECT_LT(w.tookMs, row.belowMs);
        io->Close();
    }
}

// The service's handler takes 'r' as the NV key list's answer: the compact answers' rows hold.
TEST_F(StandardIOTest, HeaderAnswerToTheServicesHandler) { ExpectHeaderAnswers<CPtrC466IO>("C466"); }

}   // namespace
}   // namespace posprinter2::testing
