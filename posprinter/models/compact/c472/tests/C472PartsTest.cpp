// The C472 family's command builder and port part: the builder's setting requests and writes and
// its line start, and the port part's wait for output completion (limits, the processing deadline)
// and its reply kinds, on the device core's double with a manual clock.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/compact/c472/CPtrC472IO.h"
#include "posprinter/models/shared/CPtrC472Rcmd.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

// FS | 0x7F m <enter> 00 00, GS ( C ... r, FS | 0x7F m <leave> 00 00
CStringEx settingWrite(int m, int r)
{
    return bytes({0x1C, 0x7C, 0x7F, m,    0x01, 0xFE, 0x80, 0x00, 0x00, 0x1D, 0x28, 0x43, 0x06, 0x00, 0x00,
                  0x01, 0x80, 0x23, 0x34, r,    0x1C, 0x7C, 0x7F, m,    0x02, 0xFD, 0x01, 0x00, 0x00});
}

TEST(C472RcmdTest, SettingRequestsWritesAndLineStart)
{
    struct Row {
        int line;
        LONG id, p1;
        LONG paperStation;   // station whose 0x4002A has bit 0x1, -1 none
        LONG notify, lineStartForm, model;
        CStringEx expected;
        const char* source;
    };
    const Row rows[] = {
        {/* 0 */ __LINE__, 79, -1, 0, 1, 0, 99, bytes({0x1D, 0x49, 0x70}), "GS I p with the receipt's bit"},
        {/* 1 */ __LINE__, 79, -1, 2, 1, 0, 99, bytes({0x1D, 0x49, 0x70}), "the journal's bit counts too"},
        {/* 2 */ __LINE__, 79, -1, -1, 1, 0, 99, {}, "no station reads its paper width: nothing"},
        {/* 3 */ __LINE__, 80, -1, -1, 1, 0, 99, bytes({0x1D, 0x49, 0x71}), "GS I q with 0x10007"},
        {/* 4 */ __LINE__, 80, -1, -1, 0, 0, 99, {}, "0x10007 at 0: nothing"},
        {/* 5 */ __LINE__, 81, 0, 0, 1, 0, 99, settingWrite(0x63, 'B'), "paper index 0: record B"},
        {/* 6 */ __LINE__, 81, 1, 0, 1, 0, 99, settingWrite(0x63, 'C'), "paper index 1: record C"},
        {/* 7 */ __LINE__, 81, 2, 0, 1, 0, 99, {}, "paper index 2: nothing"},
        {/* 8 */ __LINE__, 81, 0, -1, 1, 0, 99, {}, "no station with the bit: nothing"},
        {/* 9 */ __LINE__, 82, 58, -1, 1, 0, 99, settingWrite(0x63, 'C'), "58 mm: record C"},
        {/* 10 */ __LINE__, 82, 80, -1, 1, 0, 99, settingWrite(0x63, 'B'), "80 mm: record B"},
        {/* 11 */ __LINE__, 82, -1, -1, 1, 0, 99, settingWrite(0x63, 'B'), "-1: record B"},
        {/* 12 */ __LINE__, 82, 58, -1, 1, 0, 100, settingWrite(0x64, 'C'), "model 100: m = 0x64 both times"},
        {/* 13 */ __LINE__, 82, 58, -1, 0, 0, 99, {}, "0x10007 at 0: nothing"},
        {/* 14 */ __LINE__, 110, 1, -1, 1, 0, 99, bytes({0x1B, 0x4A, 0x00}), "0x10005 at 0: ESC J 0"},
        {/* 15 */ __LINE__, 110, 0, -1, 1, 0, 99, bytes({0x1B, 0x4A, 0x00}), "ESC J 0 whatever the argument"},
        {/* 16 */ __LINE__, 110, 1, -1, 1, 1, 99, bytes({0x1D, 0x54, 0x01}), "GS T 1"},
        {/* 17 */ __LINE__, 110, 0, -1, 1, 1, 99, bytes({0x1D, 0x54, 0x00}), "GS T 0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        PropertyDouble property;
        CPtrBaseProperty* holder = &property;
        if (row.paperStation >= 0) property.SetPropertyNumber(stid::Paper, 0x1, row.paperStation, 1);
        property.SetPropertyNumber(pid::MemorySwitch, row.notify, -1, 1);
        property.SetPropertyNumber(pid::LineStartForm, row.lineStartForm, -1, 1);
        property.SetPropertyNumber(pid::ModelId, row.model, -1, 1);
        CPtrC472Rcmd rcmd(&holder);
        EXPECT_EQ(rcmd.GetCommand(row.id, 0, row.p1), row.expected);
    }
    EXPECT_EQ(settingWrite(0x63, 'B').size(), 29u);
    EXPECT_EQ(settingWrite(0x63, 'C')[CPtrC472Rcmd::kRecordIndex], CPtrC472Rcmd::kRecord58mm);
}

// The family's port part with the fixture's tagging setting part and a count of send reports.
class C472TestIO : public CPtrC472IO {
public:
    using CPtrC472IO::CPtrC472IO;
    CPtrBaseSetting* CreateSetting() override { return new TagSetting; }
    void SendEvent(LONG kind, LONG value1, LONG outputId, LONG value2) override
    {
        CPtrC472IO::SendEvent(kind, value1, outputId, value2);
        ++reports;
    }
    std::atomic<size_t> reports{0};
};

class C472PortTest : public OutputFixture {
protected:
    std::unique_ptr<C472TestIO> Open()
    {
        auto io =
            std::make_unique<C472TestIO>(&propertyPtr, &statePtr, &rcmdPtr, options.get(), &events, &store);
        LONG ext = 0;
        EXPECT_EQ(io->Open(u"Printer1", &ext), 0);
        EXPECT_EQ(io->Claim(1000), 0);
        return io;
    }
};

TEST_F(C472PortTest, TheWaitForCompletionHasItsLimitsAndTheProcessingDeadline)
{
    constexpr LONG kOutputId = 9, kOtherId = 8;
    const PTR_DATA_INFO waitSend{0, -2, 1, 0x02, kOutputId, 0, 0x10, 0};
    struct Row {
        int line;
        LONG length;
        std::vector<LONG> reports;   // the double's send reports for the write
        bool otherProcessing;        // a processing report for another output while waiting
        LONG result, ext;
        std::uint64_t atLeastMs, belowMs;
        const char* source;
    };
    const Row rows[] = {
        {/* 0 */ __LINE__,
         100,
         {2},
         false,
         OPOS_E_ILLEGAL,
         OPOS_EX_OUTPUT_INCOMPLETE,
         10000,
         11000,
         "100 bytes wait 10000 ms (not 2000)"},
        {/* 1 */ __LINE__,
         20000,
         {2},
         false,
         OPOS_E_ILLEGAL,
         OPOS_EX_OUTPUT_INCOMPLETE,
         180000,
         181500,
         "20000 bytes wait 180000 ms"},
        {/* 2 */ __LINE__,
         20000,
         {100},
         false,
         OPOS_E_ILLEGAL,
         OPOS_EX_OUTPUT_INCOMPLETE,
         30000,
         31500,
         "processing and no completion: 30 s after the report"},
        {/* 3 */ __LINE__,
         6000,
         {2},
         true,
         OPOS_E_ILLEGAL,
         OPOS_EX_OUTPUT_INCOMPLETE,
         61000,
         62500,
         "processing of another output does not shorten the wait"},
        {/* 4 */ __LINE__,
         20000,
         {100, 0},
         false,
         OPOS_SUCCESS,
         0,
         0,
         1000,
         "processing, then completed: done"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        auto io = Open();
        fake->queueSendKinds(row.reports);
        const CStringEx data(std::string(static_cast<size_t>(row.length), 'x').data(), row.length);
        LONG ext = -1;
        C472TestIO* port = io.get();
        const auto [r, tookMs] = Drive([&] { return port->OutputCommand(data, waitSend, &ext); }, 100,
                                       [&] {
                                           if (row.otherProcessing)
                                               port->SendEvent(CPtrC472IO::kSendProcessing, 0, kOtherId, 0);
                                       });
        EXPECT_EQ(r, row.result);
        EXPECT_EQ(ext, row.ext);
        EXPECT_GE(tookMs, row.atLeastMs);
        EXPECT_LT(tookMs, row.belowMs);
        io->Close();
    }
    EXPECT_EQ(CPtrC472IO::SendLimitMs(1500), 16000u) << "length x 10 + 1000 between the bounds";
}

TEST_F(C472PortTest, AnUReplyIsTheApplicationsDataAnRReplyAnswers)
{
    options->SetOption(1050, 1000, 0);   // the DirectIO event window
    struct Row {
        int line;
        CStringEx received;
        bool replied;
        size_t events;
        const char* source;
    };
    const Row rows[] = {
        {/* 0 */ __LINE__, bytes({0x37, 0x55, 0x00}), false, 3, "'U': three events, the wait goes on"},
        {/* 1 */ __LINE__, bytes({0x37, 0x72, 0x00}), true, 0, "'r': the awaited reply"},
        {/* 2 */ __LINE__, bytes({0x37, 0x21, 0x00}), true, 0, "'!' as the common part counts it"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        auto io = Open();
        events.Take();
        io->MarkDirectIO();
        io->PrepareReply(CPtrIO::KindHeader, 1);
        io->DataEvent(row.received.data(), static_cast<LONG>(row.received.size()));
        EXPECT_EQ(io->WaitForReply(0) == 0, row.replied);
        const auto queued = events.Take();
        EXPECT_EQ(queued.size(), row.events);
        for (size_t i = 0; i < queued.size(); ++i) {
            EXPECT_EQ(queued[i].type, COposEvent::DirectIO);
            EXPECT_EQ(queued[i].n2, row.received[i]);
        }
        io->Close();
    }
}

}   // namespace
}   // namespace posprinter::testing
