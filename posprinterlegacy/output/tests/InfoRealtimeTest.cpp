// The printer's identification and the real-time status on a port part that answers from a
// script, with this service's builder: what each asks, the answers that make numbers and texts,
// the status bytes among them, and which requests the real-time checks send in which order.
#include "posprinterlegacy/output/CPtrCommonInfo.h"
#include "posprinterlegacy/output/CPtrCommonRcmd.h"
#include "posprinterlegacy/output/CPtrCommonStateRealtime.h"
#include "printerkit/station/StationIds.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/devcore/tests/PropertyDouble.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/OutputTestKit.h"
#include "printerkit/parts/tests/ScriptedReplies.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace pid = printerkit::pid;

namespace {

using namespace plat::opos;
using printerkit::CStringEx;
using printerkit::PTR_DATA_INFO;

using namespace printerkit::testing;

using ScriptedIO = printerkit::testing::ScriptedReplies;

class InfoRealtime : public ::testing::Test {
protected:
    void SetUp() override
    {
        property.SetPropertyNumber(printerkit::stid::CapPresent, 1, 0, 1);
        rcmd = std::make_unique<posprinterlegacy::CPtrCommonRcmd>(&propertyPtr);
        rcmdPtr = rcmd.get();
    }
    const CStringEx select = bytes({0x1B, 0x3D, 0x01});

    printerkit::testing::PropertyDouble property;
    printerkit::CPtrBaseProperty* propertyPtr = &property;
    std::unique_ptr<posprinterlegacy::CPtrCommonRcmd> rcmd;
    printerkit::CPtrCommonRcmd* rcmdPtr = nullptr;
    ScriptedIO io;
    printerkit::CPtrIO* ioPtr = &io;
};

TEST_F(InfoRealtime, IdentificationNumbersAndTexts)
{
    property.SetPropertyNumber(pid::InfoKind, 2, -1, 1);
    posprinterlegacy::CPtrCommonInfo info(&propertyPtr, &rcmdPtr, &io);
    LONG v = -1;
    EXPECT_EQ(info.GetInfoNumber(1, &v), OPOS_E_ILLEGAL) << "nothing read yet";
    io.replies.push_back({true, {}, {}, bytes({0x20, 0x4F, 0x41})});
    io.replies.push_back({true, {}, {}, bytes({0x00})});
    CStringEx texts;
    for (const char* t : {"1.00", "MAKER", "RC-80T", "SN1", "KANJI JAPANESE", ""})
        texts.Append(cat({bytes({0x5F}), CStringEx(t, static_cast<int>(std::strlen(t))), bytes({0})}));
    io.replies.push_back({true, texts, {}, {}});
    LONG ext = -1;
    ASSERT_EQ(info.ReadInfo(&ext), OPOS_SUCCESS);
    EXPECT_EQ(ext, 0);
    ASSERT_EQ(io.sent.size(), 3u);
    EXPECT_EQ(io.sent[0], cat({select, bytes({0x1D, 0x49, 0x01, 0x1D, 0x49, 0x02, 0x1D, 0x49, 0x03})}));
    EXPECT_EQ(io.sent[1], cat({select, bytes({0x1D, 0x49, 0x04})}));
    EXPECT_EQ(io.sent[2], cat({select, bytes({0x1D, 0x49, 0x41, 0x1D, 0x49, 0x42, 0x1D, 0x49, 0x43, 0x1D, 0x49,
                                              0x44, 0x1D, 0x49, 0x45, 0x1D, 0x49, 0x70})}));
    // 0x4F: bits 0 to 3 and 6 set.
    const LONG numbers[] = {0x20, 1, 1, 1, 1, 1, 0x41, 0};
    for (LONG id = 1; id <= 8; ++id) {
        EXPECT_EQ(info.GetInfoNumber(id, &v), OPOS_SUCCESS);
        EXPECT_EQ(v, numbers[id - 1]) << id;
    }
    std::string text;
    EXPECT_EQ(info.GetInfoString(13, text), OPOS_SUCCESS);
    EXPECT_EQ(text, "KANJI JAPANESE");
    text = "kept";
    EXPECT_EQ(info.GetInfoString(15, text), OPOS_SUCCESS);
    EXPECT_EQ(text, "kept");
}

TEST_F(InfoRealtime, UnusableIdentificationAnswers)
{
    const struct {
        const char* source;
        LONG level;
        std::vector<Reply> replies;
        LONG result, ext;
    } rows[] = {
        {"bit 4 in the second byte: a status among the answers", 1, {{true, {}, {}, bytes({0x20, 0x5F, 0x41})}},
         OPOS_E_ILLEGAL, 10007},
        {"bit 7 in the third byte", 1, {{true, {}, {}, bytes({0x20, 0x0F, 0xC1})}}, OPOS_E_ILLEGAL, 10007},
        {"no answer in time", 1, {{false, {}, {}, {}}}, OPOS_E_ILLEGAL, 10007},
        {"a text without its end", 2,
         {{true, {}, {}, bytes({0x20, 0x0F, 0x41})}, {true, {}, {}, bytes({0})}, {true, bytes({0x5F, 0x41}), {}, {}}},
         OPOS_E_ILLEGAL, 10007},
        {"0x10000 0: nothing asked", 0, {}, OPOS_SUCCESS, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.source);
        property.SetPropertyNumber(pid::InfoKind, row.level, -1, 1);
        io.sent.clear();
        io.replies.assign(row.replies.begin(), row.replies.end());
        posprinterlegacy::CPtrCommonInfo info(&propertyPtr, &rcmdPtr, &io);
        LONG ext = -1;
        EXPECT_EQ(info.ReadInfo(&ext), row.result);
        EXPECT_EQ(ext, row.ext);
        LONG v = -1;
        EXPECT_EQ(info.GetInfoNumber(1, &v), OPOS_E_ILLEGAL) << "not read, or nothing to answer";
        if (row.level == 0) {
            EXPECT_TRUE(io.sent.empty());
        }
    }
}

// The first response comes off the buffer; what follows its end stays.
TEST_F(InfoRealtime, OneResponseOffTheBuffer)
{
    posprinterlegacy::CPtrCommonInfo info(&propertyPtr, &rcmdPtr, &io);
    CStringEx buffer = bytes({0x5F, 0x41, 0x42, 0x43, 0x00, 0x5F, 0x44, 0x00});
    CStringEx text;
    ASSERT_EQ(info.TakeTextReply(buffer, text), OPOS_SUCCESS);
    EXPECT_EQ(text, bytes({0x41, 0x42, 0x43}));
    EXPECT_EQ(buffer, bytes({0x5F, 0x44, 0x00}));
    ASSERT_EQ(info.TakeTextReply(buffer, text), OPOS_SUCCESS);
    EXPECT_TRUE(buffer.empty());
    EXPECT_NE(info.TakeTextReply(buffer, text), OPOS_SUCCESS) << "no end left";
}

TEST_F(InfoRealtime, RealtimeStatusRequestsAndTheirOrder)
{
    const CStringEx ok = bytes({0x12});
    auto request = [&](std::initializer_list<int> n) { return cat({select, bytes({0x10, 0x04}), bytes(n)}); };
    struct Row {
        const char* source;
        LONG statusRequests, coverSensor, cartridgeSensor;
        std::vector<CStringEx> replies;
        LONG result, ext;
        std::vector<CStringEx> sent;
    };
    const Row rows[] = {
        {"0x10002 0: nothing asked", 0, 1, 0x1, {}, OPOS_SUCCESS, 0, {}},
        {"no slip: error, offline, paper, both colours, printer", 1, 0, 0x1, {ok, ok, ok, ok, ok, ok}, OPOS_SUCCESS, 0,
         {request({3}), request({2}), request({4}), request({7, 1}), request({7, 2}), request({1})}},
        {"an open cover without a cover sensor passes", 1, 0, 0, {ok, bytes({0x16}), ok, ok}, OPOS_SUCCESS, 0,
         {request({3}), request({2}), request({4}), request({1})}},
        {"with the sensor it is the cover", 1, 1, 0, {ok, bytes({0x16})}, OPOS_E_EXTENDED, OPOS_EPTR_COVER_OPEN,
         {request({3}), request({2})}},
        {"near end of a cartridge without the near-end sensor passes", 1, 0, 0x3, {ok, ok, ok, bytes({0x52}), ok, ok},
         OPOS_SUCCESS, 0, {request({3}), request({2}), request({4}), request({7, 1}), request({7, 2}), request({1})}},
        {"with it, 213", 1, 0, 0x8, {ok, ok, ok, bytes({0x52})}, OPOS_E_EXTENDED, OPOS_EPTR_REC_HEAD_CLEANING,
         {request({3}), request({2}), request({4}), request({7, 1})}},
        {"no status byte: 106/10007", 1, 0, 0, {bytes({0x01})}, OPOS_E_ILLEGAL, 10007, {request({3})}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source);
        property.SetPropertyNumber(printerkit::pid::StatusRequests, row.statusRequests, -1, 1);
        property.SetPropertyNumber(printerkit::pid::CapCoverSensor, row.coverSensor, -1, 1);
        property.SetPropertyNumber(printerkit::stid::CapCartridgeSensor, row.cartridgeSensor, 0, 1);
        property.SetPropertyNumber(printerkit::stid::CapColor, 0x3, 0, 1);
        io.sent.clear();
        io.replies.clear();
        for (const CStringEx& r : row.replies) io.replies.push_back({true, {}, {}, r});
        posprinterlegacy::CPtrCommonStateRealtime realtime(&propertyPtr, &rcmdPtr, &ioPtr);
        LONG ext = -1;
        EXPECT_EQ(realtime.CheckRealtimeStatus(&ext), row.result);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(io.sent, row.sent);
    }
}

}   // namespace
