// The standard families' setting steps of the compact control body, on a test control of that form
// over the C466 parts (device core B's double, ManualClock): value 113 first, the setting write by
// value 112 ('1' 58 mm, else 80; asked whatever 0x4002A says), the restart awaited 10000 ms (30000
// in "Ptrs_E" exactly), then the paper width only while 0x4002A has bit 0, nothing handed on;
// every reply exactly three bytes.
#include "posprinter2/models/shared/CPtrCompactFamilyCtl.h"
#include "posprinter2/models/shared/tests/CompactControlFixture.h"
#include "posprinter2/models/standard/c466/CPtrC466InstanceFactory.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace posprinter2::testing {

namespace {

using namespace plat::opos;
using namespace compactclaim;

class StandardStepsCtl : public CompactFactoryCtl<CPtrCompactFamilyCtl, CPtrC466InstanceFactory> {
public:
    static constexpr CompactControlForm kForm{.paperWidth = compact::PaperWidthRead::NotRead,
                                              .motionUnitsSent = compact::MotionUnitsSent::Never,
                                              .settingSteps = compact::SettingSteps::Standard,
                                              .defaultOptions = compact::DefaultOptions::Common};

    StandardStepsCtl(CSoBase* owner, CCommonProperty* baseProperty, ::COposEvent* events)
        : CompactFactoryCtl(owner, baseProperty, events, kForm)
    {}
};
using ProbedStandard = Probed<StandardStepsCtl, CPtrC466InstanceFactory>;

// The model byte of the setting: the low byte of the model id 32.
constexpr char kModel = 0x20;
const std::string k0("_0\0", 3), k1("_1\0", 3), k2("_2\0", 3);

class StandardStepsTest : public CompactControlFixture {
protected:
    // Claimed with the paper read at enabling (0x4002A bit 0) or not.
    OpenControl<ProbedStandard>& standard(bool paperRead)
    {
        auto& c = claimedControl<ProbedStandard>();
        c.GetProperty()->SetPropertyNumber(stid::Paper, paperRead ? 17 : 16, 0, 1);
        return c;
    }
    LONG paperIndex(CPtrCommonCtl& c, LONG* ext)
    {
        LONG index = -2;
        const LONG r = run([&] { return c.ReadMemorySwitch8(&index, ext); });
        EXPECT_EQ(r == OPOS_SUCCESS, index != -2);
        return r == OPOS_SUCCESS ? index : -2;
    }
};

// The claim's writes in order: value 113, value 112 and the setting (80 mm for '0' and '2', 58 for
// '1', the model byte 0x20), the restart, value 112 again for the index (1 for '1'), the
// initialisation again; a made setting writes nothing and does not restart; without 0x4002A bit 0
// no index is asked, but the setting's value 112 still is. The digit is never handed to the device
// core.
TEST_F(StandardStepsTest, ClaimBytesInOrder)
{
    struct Row {
        std::string info112, info113;
        bool paperRead;
        char paper;   // 0: no setting written
        LONG index;
    };
    const Row rows[] = {
        /* 0 */ {k0, k0, true, 'B', 0},
        /* 1 */ {k1, k0, true, 'C', 1},
        /* 2 */ {k2, k0, true, 'B', 0},
        /* 3 */ {k1, k1, true, 0, 1},
        /* 4 */ {k1, k0, false, 'C', -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(&row - rows);
        auto& c = standard(row.paperRead);
        claimWith(c, row.info112, row.info113);
        EXPECT_EQ(restarted, row.paper ? 1 : 0);
        std::vector<Write> expected = {
            {kSelect + claim::kRealtimeRequest}, {kFirstInitialise}, {kSerial}, {kSelect + kInfo113}};
        if (row.paper)
            expected.insert(expected.end(), {{kSelect + kInfo112}, {kSelect + settingWrite(row.paper, kModel)}});
        if (row.paperRead) expected.push_back({kSelect + kInfo112});
        if (row.paper) expected.insert(expected.end(), {{kFirstInitialise}, {kSerial}});
        expected.insert(expected.end(), {{kIds}, {kSetup}});
        EXPECT_TRUE(writesAre(expected)) << ::testing::PrintToString(fake->writes());
        EXPECT_EQ(stored112(c), u"");
        // The two reads ask with the information reply's kind, the write holds the port.
        const std::vector<LONG>& kinds = c.probe.replyKinds;
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), 2), kinds.end());
        EXPECT_EQ(std::find(kinds.begin(), kinds.end(), 7) != kinds.end(), row.paper != 0);
        LONG ext = -1;
        EXPECT_EQ(paperIndex(c, &ext), row.index);
        dropControl();
    }
}

// The restart's wait by the device key's "GroupID": 30000 ms for "Ptrs_E" exactly, 10000 for the
// same letters in lower case, another group or none; a printer not back is 106/10019.
TEST_F(StandardStepsTest, RestartWaitByGroup)
{
    struct Row {
        const char16_t* group;   // nullptr: no value
        DWORD waitMs;
    };
    const Row rows[] = {
        /* 0 */ {u"Ptrs_E", CPtrCompactFamilyCtl::kStandardRestartWaitGroupEMs},
        /* 1 */ {u"ptrs_e", CPtrCompactFamilyCtl::kStandardRestartWaitMs},
        /* 2 */ {u"Ptrs_S", CPtrCompactFamilyCtl::kStandardRestartWaitMs},
        /* 3 */ {nullptr, CPtrCompactFamilyCtl::kStandardRestartWaitMs},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(&row - rows);
        auto& c = standard(true);
        if (row.group)
            setString(kDeviceKey, u"GroupID", row.group);
        else
            removeValue(u"GroupID");
        answerAll(k0, k0);
        // The printer neither goes nor comes back.
        for (LONG item : {4L, 5L, 6L, 7L, 8L}) iocore::fake::setStateItem(item, -1, 0);
        LONG ext = -1;
        const std::uint64_t start = clock.nowMs();
        EXPECT_EQ(run([&] { return c.EnableMemorySwitch1(&ext); }), OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, OPOS_EX_NOT_READY);
        EXPECT_GE(clock.nowMs() - start, row.waitMs);
        EXPECT_LT(clock.nowMs() - start, row.waitMs + 1000);
        // The port is given back.
        EXPECT_EQ(c.probe.replyKinds.back(), 8);
        dropControl();
    }
}

// A reply of two or four bytes to value 113, to value 112 before the setting or to value 112 for
// the index is 106/10007 and nothing is written; a failed send of value 113 gives the reply kind
// back (0); with 0x10007 at 0 neither value 113 nor the setting is asked, the index still is.
TEST_F(StandardStepsTest, RepliesOfOtherThanThreeBytesAreRefused)
{
    const std::string shortReply("_0", 2), longReply("_00\0", 4);
    enum class Step { Query113, Write, Index };
    struct Row {
        Step step;
        std::string reply;
    };
    const Row rows[] = {
        /* 0 */ {Step::Query113, shortReply}, /* 1 */ {Step::Query113, longReply},
        /* 2 */ {Step::Write, shortReply},    /* 3 */ {Step::Write, longReply},
        /* 4 */ {Step::Index, shortReply},    /* 5 */ {Step::Index, longReply},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(&row - rows);
        auto& c = standard(true);
        fake->script(row.step == Step::Query113 ? kInfo113 : kInfo112, row.reply, true);
        fake->clearWrites();
        LONG on = -1, ext = -1, index = -2;
        const LONG r = run([&] {
            switch (row.step) {
            case Step::Query113: return c.ReadMemorySwitch1(&on, &ext);
            case Step::Write: return c.EnableMemorySwitch1(&ext);
            case Step::Index: break;
            }
            return c.ReadMemorySwitch8(&index, &ext);
        });
        EXPECT_EQ(r, OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, OPOS_EX_NO_REPLY);
        EXPECT_EQ(allWrites().find("\x1C\x7C\x7F"), std::string::npos);
        dropControl();
    }

    auto& c = standard(true);
    LONG on = -1, ext = -1, index = -2;
    c.probe.replyKinds.clear();
    fake->queueSendKinds({1});
    EXPECT_NE(run([&] { return c.ReadMemorySwitch1(&on, &ext); }), OPOS_SUCCESS);
    ASSERT_FALSE(c.probe.replyKinds.empty());
    EXPECT_EQ(c.probe.replyKinds.back(), 0);

    dropControl();

    auto& plain = standard(true);
    plain.GetProperty()->SetPropertyNumber(pid::MemorySwitch, 0, -1, 1);
    fake->script(kInfo112, k1, true);
    fake->clearWrites();
    EXPECT_EQ(run([&] { return plain.ReadMemorySwitch1(&on, &ext); }), OPOS_SUCCESS);
    EXPECT_EQ(on, 0);
    EXPECT_EQ(run([&] { return plain.EnableMemorySwitch1(&ext); }), OPOS_SUCCESS);
    EXPECT_TRUE(fake->writes().empty());
    EXPECT_EQ(run([&] { return plain.ReadMemorySwitch8(&index, &ext); }), OPOS_SUCCESS);
    EXPECT_EQ(index, 1);
}

}   // namespace

}   // namespace posprinter2::testing
