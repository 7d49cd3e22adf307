// Real-time status through the port part on the device core's double, and the slip family's
// classifier of received bytes.
#include "printerkit/parts/tests/IoFixture.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrCommonStateRealtime.h"
#include "posprinter/models/mobile/common/CPtrF17LabelStateRealtime.h"
#include "posprinter/models/mobile/f25ii/CPtrF25IILabelStateRealtime.h"
#include "posprinter/models/slip/common/CPtrY8k5InputData.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

// The label family's builder: command 100 with 10005 asks the label status.
class LabelRcmd : public CPtrCommonRcmd {
public:
    using CPtrCommonRcmd::CPtrCommonRcmd;
    using CPtrCommonRcmd::GetCommand;
    // Replaces a single request and hands all other ids and parameters to the base, so the
    // ordinary status requests keep their bytes.
    CStringEx GetCommand(LONG id, LONG station, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5) override
    {
        if (id == 100 && p1 == 10005) return bytes({0x10, 0x04, 0x08, 0x03});
        return CPtrCommonRcmd::GetCommand(id, station, p1, p2, p3, p4, p5);
    }
};

// Runs the status readers against a scripted fake printer. The readers are given the addresses of
// propertyPtr, rcmdPtr and ioPtr, not the objects, so a test can exchange the part behind a
// pointer.
class RealtimeStatusTest : public OutputFixture {
protected:
    void SetUp() override
    {
        OutputFixture::SetUp();
        // Status requests have to be on, or GetRealtimeStatus returns success without sending
        // anything, as NoStatusRequestsSendNothingAndNoReplyTimesOut shows.
        property.SetPropertyNumber(pid::StatusRequests, 1, -1, 1);
        property.SetPropertyNumber(stid::CapPresent, 1, 0, 1);
        io = OpenIO();
        ioPtr = io.get();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the port part goes before the base fixture that it was opened on.
        io.reset();
        OutputFixture::TearDown();
    }
    // The printer's answers to 0x10 0x04 n (n = 1 .. 4; ready when not given), and to 0x10 0x04 7 1.
    void Answer(std::vector<CStringEx> answers)
    {
        // Grows the list to four entries but keeps a fifth. Only the first four are filled with
        // the ready byte; without a fifth entry the cartridge request stays unscripted.
        answers.resize(std::max<size_t>(answers.size(), 4));
        for (size_t i = 0; i < 4; ++i)
            if (answers[i].empty()) answers[i] = bytes({0x12});
        const CoreBytes requests[] = {"\x10\x04\x01", "\x10\x04\x02", "\x10\x04\x03", "\x10\x04\x04",
                                      CoreBytes("\x10\x04\x07\x01", 4)};
        for (size_t i = 0; i < answers.size() && i < 5; ++i)
            if (!answers[i].empty())
                fake->script(requests[i], CoreBytes(answers[i].begin(), answers[i].end()), true);
    }
    // A fresh fake printer (no scripts, no writes) behind a fresh port part.
    void FakeReset()
    {
        // The port part is released before the printers are reset, then the fake is looked up
        // again and a new part is opened on it. ioPtr comes last because it still holds the
        // address of the released part.
        io.reset();
        iocore::fake::FakePrinter::resetAll();
        fake = iocore::fake::FakePrinter::get(u"Printer1");
        io = OpenIO();
        ioPtr = io.get();
    }
    // Looks inside each write separately, so a request is found among other bytes of the same
    // write but not when it is spread over two.
    bool Asked(const CoreBytes& request)
    {
        for (const auto& w : fake->writes())
            if (w.find(request) != CoreBytes::npos) return true;
        return false;
    }

    std::unique_ptr<TestIO> io;
    // Mirrors io.get() and must be set again whenever io changes, since the readers reach the port
    // part through this pointer.
    CPtrIO* ioPtr = nullptr;
};

const CStringEx kReady = bytes({0x12});

TEST_F(RealtimeStatusTest, StatusBytesBecomeResults)
{
    struct Row {
        int line;
        std::vector<CStringEx> answers;   // to n = 1, 2, 3, 4 and the cartridge request
        LONG coverSensor;
        LONG cartridgeSensor;   // receipt's 8552 (8553 gives colour 1)
        LONG result, ext;
        const char* source;
    };
    // The answers are best read as differences from the ready byte 0x12. 0x16 adds 0x04 and 0x1E
    // adds 0x0C; to the first request 0x16 still means ready, so 0x08 is what makes row 1 offline.
    // In the same way row 7 adds 0x20, row 8 adds 0x08 and row 9 adds 0x40. Rows 5 and 6 send
    // identical bytes and differ only in the cover sensor.
    const Row rows[] = {
        {/* 0 */ __LINE__, {kReady, kReady, kReady}, 0, 0, OPOS_SUCCESS, 0, "every check clean"},
        {/* 1 */ __LINE__,
         {bytes({0x1E}), kReady, kReady},
         0,
         0,
         OPOS_E_OFFLINE,
         0,
         "0x1E to 0x10 0x04 1: offline"},
        {/* 2 */ __LINE__,
         {bytes({0x16}), kReady, kReady},
         0,
         0,
         OPOS_SUCCESS,
         0,
         "0x16 to 0x10 0x04 1: ready"},
        {/* 3 */ __LINE__,
         {bytes({0x1E, 0x12}), kReady, kReady},
         0,
         0,
         OPOS_SUCCESS,
         0,
         "the last status byte wins"},
        {/* 4 */ __LINE__,
         {bytes({0x12, 0x1E}), kReady, kReady},
         0,
         0,
         OPOS_E_OFFLINE,
         0,
         "the last one again"},
        {/* 5 */ __LINE__,
         {kReady, bytes({0x16}), kReady},
         1,
         0,
         OPOS_E_EXTENDED,
         OPOS_EPTR_COVER_OPEN,
         "cover open with a cover sensor"},
        {/* 6 */ __LINE__,
         {kReady, bytes({0x16}), kReady},
         0,
         0,
         OPOS_SUCCESS,
         0,
         "no cover sensor: not asked"},
        {/* 7 */ __LINE__,
         {kReady, kReady, bytes({0x32})},
         0,
         0,
         OPOS_E_FAILURE,
         OPOS_EX_UNRECOVERABLE,
         "error cause 0x20: unrecoverable"},
        {/* 8 */ __LINE__,
         {kReady, kReady, bytes({0x1A})},
         0,
         0,
         OPOS_E_FAILURE,
         OPOS_EX_CUTTER,
         "error cause 0x08"},
        {/* 9 */ __LINE__,
         {kReady, kReady, kReady, bytes({0x52})},
         0,
         0,
         OPOS_E_EXTENDED,
         OPOS_EPTR_REC_EMPTY,
         "receipt paper end"},
        {/* 10 */ __LINE__,
         {kReady, kReady, kReady, kReady, bytes({0x32})},
         0,
         1,
         OPOS_E_EXTENDED,
         OPOS_EPTR_REC_CARTRIDGE_REMOVED,
         "a receipt-only printer's removed cartridge"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        FakeReset();
        Answer(row.answers);
        // The property object lives through all the rows, so each row sets both sensors: row 6
        // would otherwise inherit the cover sensor of row 5.
        property.SetPropertyNumber(pid::CapCoverSensor, row.coverSensor, -1, 1);
        property.SetPropertyNumber(stid::CapCartridgeSensor, row.cartridgeSensor, 0, 1);
        property.SetPropertyNumber(stid::CapColor, 1, 0, 1);
        CPtrCommonStateRealtime realtime(&propertyPtr, &rcmdPtr, &ioPtr);
        // Starts at -1 so that an expected 0 proves the call wrote to it.
        LONG ext = -1;
        const auto [r, took] = Drive([&] { return realtime.GetRealtimeStatus(&ext); }, 10);
        EXPECT_EQ(r, row.result);
        EXPECT_EQ(ext, row.ext);
    }
}

TEST_F(RealtimeStatusTest, NoStatusRequestsSendNothingAndNoReplyTimesOut)
{
    property.SetPropertyNumber(pid::StatusRequests, 0, -1, 1);
    CPtrCommonStateRealtime realtime(&propertyPtr, &rcmdPtr, &ioPtr);
    LONG ext = -1;
    // Drops whatever was written before this point, so the empty list below speaks for this call
    // alone.
    fake->clearWrites();
    EXPECT_EQ(realtime.GetRealtimeStatus(&ext), OPOS_SUCCESS);
    EXPECT_EQ(ext, 0);
    EXPECT_TRUE(fake->writes().empty());

    // The reader was built while the property was 0; it has to look at the property on every call
    // for the request to go out now. Nothing is scripted in this test, so no answer comes and the
    // full reply wait passes.
    property.SetPropertyNumber(pid::StatusRequests, 1, -1, 1);
    const auto [r, took] = Drive([&] { return realtime.CheckPrinterStatus(&ext); }, 50);
    EXPECT_EQ(r, OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_REPLY);
    EXPECT_GE(took, CPtrCommonStateRealtime::kReplyWaitMs);

    // A late status byte goes back to the normal routes.
    options->SetOption(1050, 60000, 0);
    io->MarkDirectIO();
    // Discards earlier events, so the single one counted below comes from the late byte.
    events.Take();
    io->DataEvent(kReady.data(), 1);
    // A non-zero result: the late byte was not kept as a reply for the next request to pick up.
    EXPECT_EQ(io->WaitForReply(0) == 0, false);
    EXPECT_EQ(events.Take().size(), 1u) << "a DirectIO event";
}

TEST_F(RealtimeStatusTest, LabelVariantsReportOfflineBeforeTheLabelStatus)
{
    LabelRcmd label(&propertyPtr);
    // The readers built below take &rcmdPtr and so get their requests from the label builder.
    rcmdPtr = &label;
    struct Row {
        int line;
        CStringEx printer, labelAnswer;
        LONG result, ext;
        bool labelAsked;
        const char* source;
    };
    const Row rows[] = {
        {/* 0 */ __LINE__, bytes({0x1E}), bytes({0x16}), OPOS_E_OFFLINE, 0, false,
         "offline without a finer cause: 108 with 0, label status not asked"},
        {/* 1 */ __LINE__, kReady, bytes({0x16}), OPOS_E_EXTENDED, OPOS_EX_LABEL_STATUS, true,
         "label status 0x04"},
        {/* 2 */ __LINE__, kReady, kReady, OPOS_SUCCESS, 0, true, "ready"},
    };
    for (int variant = 0; variant < 2; ++variant)
        for (const Row& row : rows) {
            SCOPED_TRACE(::testing::Message()
                         << "variant " << variant << ", row at line " << row.line << ": " << row.source);
            FakeReset();
            Answer({row.printer, kReady, kReady, kReady});
            // The label answer is scripted in row 0 too. That the request is missing there is then
            // the reader's decision, made after the offline byte, and not the effect of a silent
            // printer.
            fake->script(CoreBytes("\x10\x04\x08\x03", 4),
                         CoreBytes(row.labelAnswer.begin(), row.labelAnswer.end()), true);
            std::unique_ptr<CPtrCommonStateRealtime> realtime;
            if (variant == 0)
                realtime = std::make_unique<CPtrF17LabelStateRealtime>(&propertyPtr, &rcmdPtr, &ioPtr);
            else
                realtime = std::make_unique<CPtrF25IILabelStateRealtime>(&propertyPtr, &rcmdPtr, &ioPtr);
            LONG ext = -1;
            const auto [r, took] = Drive([&] { return realtime->GetRealtimeStatus(&ext); }, 10);
            EXPECT_EQ(r, row.result);
            EXPECT_EQ(ext, row.ext);
            EXPECT_EQ(Asked(CoreBytes("\x10\x04\x08\x03", 4)), row.labelAsked);
        }
    // label is a local of this test, so the pointer returns to the fixture's builder before label
    // is destroyed.
    rcmdPtr = rcmd.get();
}

// Each piece is the received bytes with a kind byte in front: 1 for the status opened by 0x14, for
// example, and 255 for a byte that belongs to no known reply.
TEST(Y8k5InputData, BytesBecomePieces)
{
    struct Row {
        int line;
        // calls and pauseBeforeMs are indexed together and need the same length. Strings
        // containing a zero byte pass their length, because the plain constructor would stop at
        // it.
        std::vector<CoreBytes> calls;       // bytes of each call
        std::vector<DWORD> pauseBeforeMs;   // clock time before each call
        std::vector<CoreBytes> pieces;      // every piece of every call, in order
        const char* source;
    };
    using B = CoreBytes;
    // The fourth byte of a 0x53 block gives its length: 3 in row 9, 5 in rows 10 and 11, where
    // "cde" completes "ab". The two timeouts end differently: row 10 still delivers its partial
    // block, row 12 delivers nothing of its reply. Literals are split after an escape because a
    // hex escape swallows any hex digits that follow, so "\x22" and "0123" cannot be joined.
    const Row rows[] = {
        {/* 0 */ __LINE__,
         {B("\x14\x00\x00\x00", 4)},
         {0},
         {B("\x01\x14\x00\x00\x00", 5)},
         "0x14 opens a four-byte automatic status"},
        {/* 1 */ __LINE__, {B("\x12")}, {0}, {B("\xFF\x12")}, "0x12 alone: kind 255"},
        {/* 2 */ __LINE__,
         {B("\x14\x00", 2), B("\x00\x00", 2)},
         {0, 0},
         {B("\x01\x14\x00\x00\x00", 5)},
         "split across calls"},
        {/* 3 */ __LINE__,
         {B("\x14\x00\x80", 3)},
         {0},
         {B("\xFF\x14"), B("\xFF\x00", 2), B("\xFF\x80")},
         "a garbled status: byte by byte, the breaking byte read again"},
        {/* 4 */ __LINE__, {B("\x35\x41\x42\x00", 4)}, {0}, {B("\x02\x35\x41\x42\x00", 5)}, "ink status"},
        {/* 5 */ __LINE__,
         {B("\x39\x41\x40\x00", 4)},
         {0},
         {B("\x03\x39\x41\x40\x00", 5)},
         "extended status"},
        {/* 6 */ __LINE__,
         {B("\x39\x41\x41", 3)},
         {0},
         {B("\xFF\x39"), B("\xFF\x41"), B("\xFF\x41")},
         "extended status without 0x40: passed on, nothing lost"},
        {/* 7 */ __LINE__,
         {B("\x37\x22"
            "0123\x00",
            7)},
         {0},
         {B("\x06\x37\x22"
            "0123\x00",
            8)},
         "header reply"},
        {/* 8 */ __LINE__,
         {B("\x5F"
            "AB\x00",
            4)},
         {0},
         {B("\x04\x5F"
            "AB\x00",
            5)},
         "information reply"},
        {/* 9 */ __LINE__,
         {B("\x53\x01\x02\x03\x00"
            "abc",
            8)},
         {0},
         {B("\x07\x53\x01\x02\x03\x00"
            "abc",
            9)},
         "a block of announced length"},
        {/* 10 */ __LINE__,
         {B("\x53\x01\x02\x05\x00"
            "ab",
            7),
          B("\x01")},
         {0, 1001},
         {B("\x07\x53\x01\x02\x05\x00"
            "ab",
            8),
          B("\xFF\x01")},
         "a silent block is handed over after 1000 ms"},
        {/* 11 */ __LINE__,
         {B("\x53\x01\x02\x05\x00"
            "ab",
            7),
          B("cde")},
         {0, 900},
         {B("\x07\x53\x01\x02\x05\x00"
            "abcde",
            11)},
         "a block still growing is kept"},
        {/* 12 */ __LINE__,
         {B("\x37\x22"
            "01"),
          B("\x12")},
         {0, 5001},
         {B("\xFF\x12")},
         "an unfinished reply is dropped after 5000 ms"},
        {/* 13 */ __LINE__,
         {B("\x37\x22"
            "01"),
          B("\x00", 1)},
         {0, 4000},
         {B("\x06\x37\x22"
            "01\x00",
            6)},
         "within 5000 ms it is kept"},
    };
    // The pauses are advanced on this clock, not slept, so 1001 ms and 5001 ms fall exactly past
    // their limits.
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        // A new classifier for each row, so no unfinished reply carries over, but the same one for
        // all calls of a row, because rows 2, 11 and 13 complete in the second call.
        CPtrY8k5InputData classifier;
        std::vector<CoreBytes> all;
        for (size_t i = 0; i < row.calls.size(); ++i) {
            clock.advance(row.pauseBeforeMs[i]);
            // Filled beforehand to check that ClassifyData replaces the contents: if it only
            // appended, "stale" would turn up in the comparison.
            std::vector<CoreBytes> pieces{"stale"};
            classifier.ClassifyData(reinterpret_cast<const BYTE*>(row.calls[i].data()),
                                    static_cast<LONG>(row.calls[i].size()), pieces);
            all.insert(all.end(), pieces.begin(), pieces.end());
        }
        EXPECT_EQ(all, row.pieces);
    }
}

}   // namespace
}   // namespace posprinter::testing
