// This service's printer information and real-time status on a scripted port part: what each read
// sends and arms, how replies become numbers and texts, the unusable replies, and the order and
// results of the real-time status checks.
#include "posprinter2/output/CPtrCommonInfo.h"
#include "posprinter2/output/CPtrCommonRcmd.h"
#include "posprinter2/output/CPtrCommonStateRealtime.h"
#include "printerkit/station/StationIds.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/devcore/tests/PropertyDouble.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/OutputTestKit.h"
#include "printerkit/parts/tests/ScriptedReplies.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace pid = printerkit::pid;

namespace posprinter2::testing {
namespace {

using namespace plat::opos;
using printerkit::CStringEx;
using printerkit::PTR_DATA_INFO;

using namespace printerkit::testing;

// A port part that logs the exchange calls and answers from a script.
class ScriptedIO : public printerkit::testing::ScriptedReplies {
public:
    // Writes kind and count into the log as text, so that a test can compare arming and sending in
    // one ordered list; "arm 0 1" is the entry that ends an exchange.
    void PrepareReply(LONG kind, LONG count) override
    {
        log.push_back("arm " + std::to_string(kind) + " " + std::to_string(count));
    }
    // Keeps the value name and the size passed for it, not the bytes, and answers 0. The size
    // alone tells a number (4) from a text, whose size is its character count.
    LONG IOCtl(DWORD, const char16_t* name, DWORD, void*, DWORD valueSize, DWORD*) override
    {
        stored.push_back({std::u16string(name), valueSize});
        return 0;
    }

    std::vector<std::string> log;
    std::vector<std::pair<std::u16string, DWORD>> stored;

private:
    // Shares the log with PrepareReply, which is what makes the order visible: a reply has to be
    // armed before its request goes out.
    void sending(const CStringEx&) override { log.push_back("send"); }
};

// Builds the command builder on a property double and offers the two commands that the expected
// requests are put together from.
class InfoStatusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        property.SetPropertyNumber(printerkit::stid::CapPresent, 1, 0, 1);
        rcmd = std::make_unique<CPtrCommonRcmd>(&propertyPtr);
        rcmdPtr = rcmd.get();
    }
    // Command 82 with k asks for one piece of information; k runs from 0 to 2 for the numbers and
    // from 3 to 7 for the texts.
    CStringEx request(LONG k) const { return rcmd->GetCommand(82, 0, k); }
    // Command 50 stands once in front of every group of requests checked here, not before each
    // request in the group.
    CStringEx select() const { return rcmd->GetCommand(50, 0); }

    printerkit::testing::PropertyDouble property;
    // The parts under test are given the addresses of propertyPtr, rcmdPtr and ioPtr, not the
    // objects themselves. These pointers therefore live in the fixture, where they outlast a part
    // created inside a test.
    printerkit::CPtrBaseProperty* propertyPtr = &property;
    std::unique_ptr<CPtrCommonRcmd> rcmd;
    printerkit::CPtrCommonRcmd* rcmdPtr = nullptr;
    ScriptedIO io;
    printerkit::CPtrIO* ioPtr = &io;
};

// With level 2 the read makes two exchanges: three single bytes for the numbers, then five texts.
// The getters answer from what that read kept.
TEST_F(InfoStatusTest, InformationNumbersAndTexts)
{
    property.SetPropertyNumber(pid::InfoKind, 2, -1, 1);
    CPtrCommonInfo info(&propertyPtr, &rcmdPtr, &io);
    // The three bytes answer requests 0, 1 and 2 in that order: 0x20 becomes number 1, 0x06 feeds
    // numbers 2, 3 and 13, and 0x41 becomes number 4.
    io.replies.push_back({true, {}, {}, bytes({0x20, 0x06, 0x41})});
    // Five texts in a single reply, each opened by 0x5F and closed by a zero. The last one has
    // nothing in between and must still count as a text, or the exchange would be one short of the
    // five that were armed.
    io.replies.push_back({true,
                          cat({bytes({0x5F}), text("VER1.0"), bytes({0}), bytes({0x5F}), text("MAKER"), bytes({0}),
                               bytes({0x5F}), text("RC"), bytes({0}), bytes({0x5F}), text("SN"), bytes({0}),
                               bytes({0x5F, 0})}),
                          {},
                          {}});
    LONG v = -1;
    EXPECT_EQ(info.GetInfoNumber(1, &v), OPOS_E_ILLEGAL) << "nothing read yet";
    LONG ext = -1;
    ASSERT_EQ(info.ReadInformation(&ext), OPOS_SUCCESS);
    EXPECT_EQ(ext, 0);
    ASSERT_EQ(io.sent.size(), 2u);
    EXPECT_EQ(io.sent[0], cat({select(), request(0), request(1), request(2)}));
    EXPECT_EQ(io.sent[1], cat({select(), request(3), request(4), request(5), request(6), request(7)}));
    EXPECT_EQ(io.records[0].Control, 520);
    // 848 is 0x350, that is 0x200 + 0x100 + 0x40 + 0x10: the two status checks before output, a
    // reply expected, and a wait for the send report, as PortTest exercises these bits.
    EXPECT_EQ(io.records[0].Options, 848);
    // The armed count equals the number of requests in the group, 3 and then 5, and the first
    // exchange is ended before the second is armed.
    EXPECT_EQ(io.log, (std::vector<std::string>{"arm 1 3", "send", "arm 0 1", "arm 2 5", "send", "arm 0 1"}));
    // Number 13 is the middle byte unchanged, while 2 and 3 are single flags out of the same 0x06.
    for (auto [id, want] :
         std::initializer_list<std::pair<LONG, LONG>>{{1, 0x20}, {2, 0}, {3, 1}, {4, 0x41}, {13, 6}}) {
        EXPECT_EQ(info.GetInfoNumber(id, &v), OPOS_SUCCESS);
        EXPECT_EQ(v, want) << id;
    }
    const char* texts[] = {"VER1.0", "MAKER", "RC", "SN", ""};
    // Texts keep the order of their requests: request 3 fills id 6 and request 7 fills id 10,
    // hence the index id - 6.
    for (LONG id = 6; id <= 10; ++id) {
        std::string t;
        EXPECT_EQ(info.GetInfoString(id, t), OPOS_SUCCESS);
        EXPECT_EQ(t, texts[id - 6]) << id;
    }
    // The type byte and texts 6 and 10 go to the value store, texts in characters.
    ASSERT_EQ(io.stored.size(), 3u);
    // The number is stored with size 4. The text entries are 65 for id 6, with 6 characters in
    // "VER1.0", and 69 for id 10, with 0 because that text is empty.
    EXPECT_EQ(io.stored[0], (std::pair<std::u16string, DWORD>{u"QV.PrinterID.2", 4}));
    EXPECT_EQ(io.stored[1], (std::pair<std::u16string, DWORD>{u"QV.PrinterID.65", 6}));
    EXPECT_EQ(io.stored[2], (std::pair<std::u16string, DWORD>{u"QV.PrinterID.69", 0}));
}

// Runs the read against one scripted reply list per row and checks where it stops. The number of
// sends shows how far it got: 1 for the numbers, 2 when a second request followed, 3 when the
// extended model ID came between numbers and texts.
TEST_F(InfoStatusTest, UnusableInformationReplies)
{
    struct Row {
        int line;
        // Value of InfoKind, the property called 0x10000 in the row texts: 0 reads nothing, 1 the
        // numbers, 2 the numbers and the texts.
        LONG level;
        std::vector<Reply> replies;
        LONG result, ext;
        size_t sends;
        const char* source;
    };
    // "_" is 0x5F, so "_ABC" has the right opening byte and fails on the missing zero alone. In
    // the success row with model byte 1 the second reply "=$167" supplies the number 167, and five
    // empty texts complete the read.
    const Row rows[] = {
        {__LINE__, 2, {{true, {}, {}, bytes({0x90, 0x06, 0x41})}}, OPOS_E_ILLEGAL, 10007, 1, "status bits in the model byte"},
        {__LINE__, 2, {{true, {}, {}, bytes({0x20, 0x06})}}, OPOS_E_ILLEGAL, 10007, 1,
         "two bytes where three are read"},
        {__LINE__, 2, {{false, {}, {}, {}}}, OPOS_E_ILLEGAL, 10007, 1, "no reply in time"},
        {__LINE__, 2, {{true, {}, {}, bytes({0x20, 0x06, 0x41})}, {true, text("_ABC"), {}, {}}}, OPOS_E_ILLEGAL,
         10007, 2, "a text without its zero"},
        {__LINE__,
         2,
         {{true, {}, {}, bytes({0x01, 0x06, 0x41})}, {true, {}, {}, text("=$167")}, {true, bytes({0x5F, 0, 0x5F, 0, 0x5F, 0, 0x5F, 0, 0x5F, 0}), {}, {}}},
         OPOS_SUCCESS,
         0,
         3,
         "model byte 1: the extended model ID"},
        {__LINE__, 2, {{true, {}, {}, bytes({0x01, 0x06, 0x41})}, {true, {}, {}, text("=$")}}, OPOS_E_ILLEGAL, 10007,
         2, "an extended model ID without digits"},
        {__LINE__, 1, {{true, {}, {}, bytes({0x20, 0x06, 0x41})}}, OPOS_SUCCESS, 0, 1, "0x10000 = 1: numbers only"},
        {__LINE__, 0, {}, OPOS_SUCCESS, 0, 0, "0x10000 = 0: nothing is read"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        property.SetPropertyNumber(pid::InfoKind, row.level, -1, 1);
        io.sent.clear();
        io.log.clear();
        io.replies.assign(row.replies.begin(), row.replies.end());
        // A new part for each row, so that numbers kept from an earlier row cannot satisfy the
        // getter check below.
        CPtrCommonInfo info(&propertyPtr, &rcmdPtr, &io);
        LONG ext = -1;
        EXPECT_EQ(info.ReadInformation(&ext), row.result);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(io.sent.size(), row.sends);
        // The level 0 row arms nothing and leaves the log empty, so back() would have no element
        // to return.
        if (!io.log.empty()) {
            EXPECT_EQ(io.log.back(), "arm 0 1") << "every read ends its exchange";
        }
        LONG v = -1;
        if (row.result == OPOS_SUCCESS && row.level > 0) {
            EXPECT_EQ(info.GetInfoNumber(1, &v), OPOS_SUCCESS);
            // Three sends mean that the extended model ID was asked for, and number 1 is then its
            // digits, 167, instead of the model byte.
            EXPECT_EQ(v, row.sends == 3 ? 167 : 0x20);
        }
    }
}

// Text 12 has a read of its own, apart from ReadInformation, and its getter is refused until that
// read has succeeded.
TEST_F(InfoStatusTest, KeyedTextEndsItsExchange)
{
    property.SetPropertyNumber(pid::InfoKind, 2, -1, 1);
    CPtrCommonInfo info(&propertyPtr, &rcmdPtr, &io);
    std::string t = "untouched";
    EXPECT_EQ(info.GetInfoString(12, t), OPOS_E_ILLEGAL);
    // After the header 0x37 0x5C come records of a two-digit key and a value, parted by 0x1D and
    // closed by a zero. The record with key 00 supplies the text, so the result is "XYZ" although
    // 01 stands first.
    io.replies.push_back({true, {}, cat({bytes({0x37, 0x5C}), text("01ABC"), bytes({0x1D}), text("00XYZ"), bytes({0})}), {}});
    LONG ext = -1;
    ASSERT_EQ(info.ReadText12(&ext), OPOS_SUCCESS);
    EXPECT_EQ(io.sent.back(), cat({select(), rcmd->GetCommand(113, 0)}));
    EXPECT_EQ(io.records.back().Control, 8);
    EXPECT_EQ(io.log, (std::vector<std::string>{"arm 6 1", "send", "arm 0 1"}));
    EXPECT_EQ(info.GetInfoString(12, t), OPOS_SUCCESS);
    EXPECT_EQ(t, "XYZ");

    io.log.clear();
    // The header alone arrives in time, so the failure comes from its content. It is reported with
    // extended code 0, and the exchange is ended here too.
    io.replies.push_back({true, {}, bytes({0x37, 0x5C}), {}});
    EXPECT_EQ(info.ReadText12(&ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 0) << "two bytes are no records";
    EXPECT_EQ(io.log.back(), "arm 0 1");
}

// The check asks up to four questions and stops at the first answer that reports a condition, so
// the number of sends tells which question decided the result.
TEST_F(InfoStatusTest, RealtimeStatusChecks)
{
    struct Row {
        int line;
        LONG statusRequests, coverSensor;
        std::vector<CStringEx> replies;   // one per request, in order: error, offline, paper, printer
        LONG result, ext;
        size_t sends;
        const char* source;
    };
    // 0x12 is a status byte with no condition set. The other replies add bits to it: 0x16 is 0x12
    // + 0x04 and 0x52 is 0x12 + 0x40.
    const CStringEx ok = bytes({0x12});
    // The same byte means different things by its place in the order: 0x1A is a cutter error as
    // the first reply and offline as the fourth. In 0x7E the bits 0x40, 0x20, 0x08 and 0x04 are
    // set together, and the unrecoverable cause wins. 0x01 is no status byte, so {0x16, 0x01}
    // falls back to 0x16.
    const Row rows[] = {
        {__LINE__, 0, 0, {}, OPOS_SUCCESS, 0, 0, "0x10002 = 0: nothing asked"},
        {__LINE__, 1, 0, {ok, ok, ok, ok}, OPOS_SUCCESS, 0, 4, "all well: four requests"},
        {__LINE__, 1, 0, {bytes({0x7E})}, OPOS_E_FAILURE, OPOS_EX_UNRECOVERABLE, 1,
         "error cause 0x6C: unrecoverable first"},
        {__LINE__, 1, 0, {bytes({0x16})}, OPOS_E_FAILURE, OPOS_EX_MECHANICAL, 1, "error cause 0x04: mechanical"},
        {__LINE__, 1, 0, {bytes({0x1A})}, OPOS_E_FAILURE, OPOS_EX_CUTTER, 1, "error cause 0x08: cutter"},
        {__LINE__, 1, 0, {bytes({0x52})}, OPOS_E_FAILURE, OPOS_EX_AUTO_RECOVERABLE, 1, "error cause 0x40"},
        {__LINE__, 1, 0, {ok, bytes({0x1E})}, OPOS_E_OFFLINE, 0, 2, "offline cause 0x0C without a cover sensor"},
        {__LINE__, 1, 1, {ok, bytes({0x1E})}, OPOS_E_EXTENDED, OPOS_EPTR_COVER_OPEN, 2, "with a cover sensor: cover"},
        {__LINE__, 1, 0, {ok, ok, bytes({0x52})}, OPOS_E_EXTENDED, OPOS_EPTR_REC_EMPTY, 3, "paper end"},
        {__LINE__, 1, 0, {ok, ok, ok, bytes({0x1A})}, OPOS_E_OFFLINE, 0, 4, "printer status offline"},
        {__LINE__, 1, 0, {bytes({0x12, 0x16})}, OPOS_E_FAILURE, OPOS_EX_MECHANICAL, 1, "the last status byte counts"},
        {__LINE__, 1, 0, {bytes({0x16, 0x01})}, OPOS_E_FAILURE, OPOS_EX_MECHANICAL, 1, "searched from the end"},
        {__LINE__, 1, 0, {bytes({0x01})}, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, 1, "no status byte"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        property.SetPropertyNumber(printerkit::pid::StatusRequests, row.statusRequests, -1, 1);
        property.SetPropertyNumber(printerkit::pid::CapCoverSensor, row.coverSensor, -1, 1);
        io.sent.clear();
        io.replies.clear();
        for (const CStringEx& r : row.replies) io.replies.push_back({true, {}, {}, r});
        CPtrCommonStateRealtime realtime(&propertyPtr, &rcmdPtr, &ioPtr);
        LONG ext = -1;
        EXPECT_EQ(realtime.CheckRealtimeStatus(&ext), row.result);
        EXPECT_EQ(ext, row.ext);
        // Stops the row when the count is wrong, before the loop compares request by request.
        ASSERT_EQ(io.sent.size(), row.sends);
        // Command 84 is sent with 2, 1, 3 and 0 in turn: error, offline, paper, printer. Errors
        // are asked first, so they take precedence over an offline printer or a paper end.
        for (size_t i = 0; i < io.sent.size(); ++i)
            EXPECT_EQ(io.sent[i], cat({select(), rcmd->GetCommand(84, 0, static_cast<LONG>(i == 0 ? 2 : i == 1 ? 1 : i == 2 ? 3 : 0))}))
                << i;
    }
}

}   // namespace
}   // namespace posprinter2::testing
