// The compact family controls on device core B's double: the options at open by family, the
// strike-through escapes by family, GS P after the initialisation (and its failure), value 113's
// refusals with the reply kind given back, and DirectIO 2100 by the automatic status.
#include "platform/opos/OposConstants.h"
#include "posprinter2/models/shared/tests/CompactControlFixture.h"
#include "posprinter2/models/compact/pocket1/CPtrPocket1Ctl.h"
#include "posprinter2/models/compact/pocket1/CPtrPocket1InstanceFactory.h"
#include "posprinter2/models/compact/pocket2/CPtrPocket2Ctl.h"
#include "posprinter2/models/compact/pocket2/CPtrPocket2InstanceFactory.h"
#include "posprinter2/models/compact/pocket3/CPtrPocket3Ctl.h"
#include "posprinter2/models/compact/pocket3/CPtrPocket3InstanceFactory.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <functional>
#include <optional>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace posprinter2::testing {

namespace {

using namespace plat::opos;
using namespace compactclaim;

enum class Family { Pocket2, Pocket1, Mode42C, Pocket3, Pocket98 };

class CompactControlTest : public CompactControlFixture {
protected:
    // The family's control made by make, a generic lambda over the class.
    template <class Make> static CPtrCompactFamilyCtl& byFamily(Family f, Make make)
    {
        switch (f) {
        case Family::Pocket2: return make.template operator()<CPtrPocket2AnkCtl>();
        case Family::Pocket1: return make.template operator()<CPtrPocket1AnkCtl>();
        case Family::Mode42C: return make.template operator()<CPtrPocket1Mode42CAnkCtl>();
        case Family::Pocket3: return make.template operator()<CPtrPocket3AnkCtl>();
        case Family::Pocket98: break;
        }
        return make.template operator()<CPtrPocket98MltCtl>();
    }
    CPtrCompactFamilyCtl& open(Family f)
    {
        return byFamily(f, [&]<class C>() -> CPtrCompactFamilyCtl& { return build<C>(); });
    }
public:
    // A control of class C whose factory F's text and port parts are probed (public: the rows
    // take its address).
    template <class C, class F> CPtrCommonCtl& probed(PartsProbe*& probe)
    {
        auto& c = build<Probed<C, F>>();
        probe = &c.probe;
        return c;
    }

protected:
    CPtrCompactFamilyCtl& claimedFamily(Family f)
    {
        return byFamily(f, [&]<class C>() -> CPtrCompactFamilyCtl& { return buildClaimed<C>(); });
    }
    LONG property(CPtrCommonCtl& c, LONG id, LONG station = 0)
    {
        return c.GetProperty()->GetPropertyNumber(id, station, 1);
    }
    // Claimed and enabled as the service object leaves it, with this first automatic status.
    void enableWith(CPtrCommonCtl& c, const std::string& status)
    {
        clock.run([&] {
            LONG ext = 0;
            ASSERT_EQ(c.Claim(1000, &ext), OPOS_SUCCESS);
            claimed = true;
            if (!status.empty()) {
                fake->emitData(status);
                ASSERT_EQ(WaitForSingleObject(c.StatePart()->GetActiveHandle(), 30000), WAIT_OBJECT_0);
            }
        });
        c.StatePart()->EnableInitialized();
        markClaimed(true);
        base.SetNumber(PIDX_State, OPOS_S_IDLE);
        fake->clearWrites();
    }
};

// The registry options at open: the cutter type by the highest bit of "OptionCutterCmdType" on
// Pocket2 only, GS P pending for the paper records 1 and 3 (never on Pocket98 and Pocket1), the
// paper tab, the near-end sensor, the model id, and a head-to-cutter distance only when given.
TEST_F(CompactControlTest, DefaultOptionsByFamily)
{
    struct Row {
        Family family;
        std::optional<DWORD> cutter, paperIndex, distance, tab;
        std::optional<LONG> cutterType;   // none: the station's own
        bool pending;
        LONG settings;
    };
    const Row rows[] = {
        /*  0 */ {Family::Pocket2, 7, {}, {}, {}, 52, false, 16},
        /*  1 */ {Family::Pocket2, 3, 1, {}, 1, 34, true, 17},
        /*  2 */ {Family::Pocket2, 1, 2, 200, {}, 33, false, 16},
        /*  3 */ {Family::Pocket2, 0, 3, {}, {}, 0, true, 16},
        /*  4 */ {Family::Pocket3, 7, 1, {}, {}, {}, true, 16},
        /*  5 */ {Family::Pocket3, {}, 0, 200, 1, {}, false, 17},
        /*  6 */ {Family::Pocket98, 7, 1, {}, {}, {}, false, 16},
        /*  7 */ {Family::Pocket1, 7, 1, {}, {}, {}, false, 16},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(&row - rows);
        setDword(kDeviceKey, u"DeviceID", 161);
        setDword(kDeviceKey, u"OptionNearEndSensorInstallation", 1);
        const auto set = [&](const char16_t* name, const std::optional<DWORD>& v) {
            if (v) setDword(kDeviceKey, name, *v);
        };
        set(u"OptionCutterCmdType", row.cutter);
        set(u"OptionPaperIndex", row.paperIndex);
        set(u"DistanceBetweenHeadCutter", row.distance);
        set(u"OptionEnablePaperTab", row.tab);
        CPtrCompactFamilyCtl& c = open(row.family);
        const LONG tableCutter = property(c, stid::Cutter), tableDistance = property(c, stid::HeadToCutter);
        EXPECT_EQ(c.ApplyDefaultOptions(), OPOS_SUCCESS);
        EXPECT_EQ(property(c, stid::Cutter), row.cutterType.value_or(tableCutter));
        EXPECT_EQ(c.MotionUnitsPending(), row.pending);
        EXPECT_EQ(property(c, stid::Paper), row.settings);
        EXPECT_EQ(property(c, stid::HeadToCutter), row.distance ? LONG(*row.distance) : tableDistance);
        EXPECT_EQ(property(c, PIDXPtr_CapRecNearEndSensor), 1);
        EXPECT_EQ(property(c, pid::ModelId, -1), 161);
        dropControl();
        for (const char16_t* name : {u"OptionCutterCmdType", u"OptionPaperIndex",
                                     u"DistanceBetweenHeadCutter", u"OptionEnablePaperTab"})
            removeValue(name);
    }
}

// Pocket2 hands the text part its print data without the four strike-through escapes (another
// digit stays); Pocket1 and Pocket3 hand every escape on.
TEST_F(CompactControlTest, StrikeThroughEscapesByFamily)
{
    const std::string struck = "A\x1b|1stCB\x1b|!stCC\x1b|stC\x1b|0stC\n";
    using Make = CPtrCommonCtl& (CompactControlTest::*)(PartsProbe*&);
    struct Row {
        Make make;
        std::string data, received;
    };
    const Make pocket2 = &CompactControlTest::probed<CPtrPocket2AnkCtl, CPtrPocket2AnkInstanceFactory>;
    const Make pocket1 = &CompactControlTest::probed<CPtrPocket1AnkCtl, CPtrPocket1AnkInstanceFactory>;
    const Make pocket3 = &CompactControlTest::probed<CPtrPocket3AnkCtl, CPtrPocket3AnkInstanceFactory>;
    const Row rows[] = {
        /* 0 */ {pocket2, struck, "ABC\n"},
        /* 1 */ {pocket2, "\x1b|2stCkept\n", "\x1b|2stCkept\n"},
        /* 2 */ {pocket1, struck, struck},
        /* 3 */ {pocket3, struck, struck},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(&row - rows);
        PartsProbe* probe = nullptr;
        CPtrCommonCtl* c = &(this->*row.make)(probe);
        enable(*c);
        LONG ext = -1;
        EXPECT_EQ(run([&] { return c->PrintNormal(PTR_S_RECEIPT, row.data, &ext); }), OPOS_SUCCESS) << ext;
        EXPECT_EQ(probe->textData, row.received);
        dropControl();
    }
}

// GS P after a successful initialisation: Pocket2 180 and Pocket3 203 units for the paper records
// 1 and 3, the 42-column mode 203 always, Pocket98 and Pocket1 never. A failed GS P fails the
// initialisation; a failed initialisation sends no GS P.
TEST_F(CompactControlTest, MotionUnitsAfterTheInitialisation)
{
    struct Row {
        Family family;
        std::optional<DWORD> paperIndex;
        std::string motionUnits;   // empty: none sent
    };
    const Row rows[] = {
        /* 0 */ {Family::Pocket2, 1, kMotion180},
        /* 1 */ {Family::Pocket2, 3, kMotion180},
        /* 2 */ {Family::Pocket2, 2, ""},
        /* 3 */ {Family::Pocket2, 0, ""},
        /* 4 */ {Family::Pocket3, 1, kMotion203},
        /* 5 */ {Family::Pocket3, 2, ""},
        /* 6 */ {Family::Mode42C, {}, kMotion203},
        /* 7 */ {Family::Pocket98, 1, ""},
        /* 8 */ {Family::Pocket1, 1, ""},
    };
    const auto sent = [&](const std::string& bytes) { return allWrites().find(bytes) != std::string::npos; };
    for (const Row& row : rows) {
        SCOPED_TRACE(&row - rows);
        if (row.paperIndex) setDword(kDeviceKey, u"OptionPaperIndex", *row.paperIndex);
        CPtrCompactFamilyCtl& c = claimedFamily(row.family);
        c.ApplyDefaultOptions();
        fake->script(claim::kSerialRequest, std::string("_Q72\0", 5), true);
        fake->clearWrites();
        LONG ext = -1;
        EXPECT_EQ(run([&] { return c.InitializeDevice(&ext); }), OPOS_SUCCESS) << ext;
        const size_t writes = fake->writes().size();
        if (row.motionUnits.empty()) {
            EXPECT_FALSE(sent("\x1D\x50"));
        } else {
            ASSERT_GE(writes, 1u);
            EXPECT_NE(fake->writes().back().find(row.motionUnits), std::string::npos) << "GS P last, apart";
            // Everything before GS P goes; GS P does not.
            fake->clearWrites();
            std::vector<LONG> ok(1, 0);
            for (size_t i = 0; i + 1 < writes; ++i) fake->queueSendKinds(ok);
            fake->queueSendKinds({1});
            EXPECT_NE(run([&] { return c.InitializeDevice(&ext); }), OPOS_SUCCESS);
        }
        // The initialisation itself fails: no GS P.
        fake->clearWrites();
        fake->queueSendKinds({1});
        EXPECT_NE(run([&] { return c.InitializeDevice(&ext); }), OPOS_SUCCESS);
        EXPECT_FALSE(sent("\x1D\x50"));
        dropControl();
        removeValue(u"OptionPaperIndex");
    }
}

// Value 113: a reply of two bytes is 106/10007; a send that fails is its failure, with the reply
// kind given back (0) as after a time-out; 0x10007 at 0 asks nothing.
TEST_F(CompactControlTest, SettingQueryRefusals)
{
    using Pocket2 = Probed<CPtrPocket2AnkCtl, CPtrPocket2AnkInstanceFactory>;
    auto& c = buildClaimed<Pocket2>();
    LONG on = -1, ext = -1;
    fake->script(kInfo113, std::string("_1", 2));
    EXPECT_EQ(run([&] { return c.ReadMemorySwitch1(&on, &ext); }), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_REPLY);
    EXPECT_EQ(on, 0);

    c.probe.replyKinds.clear();
    fake->queueSendKinds({1});
    EXPECT_NE(run([&] { return c.ReadMemorySwitch1(&on, &ext); }), OPOS_SUCCESS);
    ASSERT_FALSE(c.probe.replyKinds.empty());
    EXPECT_EQ(c.probe.replyKinds.front(), 2);
    EXPECT_EQ(c.probe.replyKinds.back(), 0);

    c.GetProperty()->SetPropertyNumber(pid::MemorySwitch, 0, -1, 1);
    fake->clearWrites();
    EXPECT_EQ(run([&] { return c.ReadMemorySwitch1(&on, &ext); }), OPOS_SUCCESS);
    EXPECT_EQ(run([&] { return c.EnableMemorySwitch1(&ext); }), OPOS_SUCCESS);
    EXPECT_TRUE(fake->writes().empty());
}

// DirectIO 2100 on Pocket98: -1 for bit 3 of the fourth automatic-status byte (and before any
// status), 1 for bit 2 alone, else 0; 103 and 105 with 0 when not claimed or not enabled. Pocket3
// does not know the command.
TEST_F(CompactControlTest, SensorStatusByTheAutomaticStatus)
{
    struct Row {
        Family family;
        std::string status;   // empty: none arrived
        LONG rc, data;
    };
    const Row rows[] = {
        /* 0 */ {Family::Pocket98, std::string("\x14\x00\x00\x00", 4), OPOS_SUCCESS, 0},
        /* 1 */ {Family::Pocket98, std::string("\x14\x00\x00\x04", 4), OPOS_SUCCESS, 1},
        /* 2 */ {Family::Pocket98, std::string("\x14\x00\x00\x0C", 4), OPOS_SUCCESS, -1},
        /* 3 */ {Family::Pocket98, std::string("\x14\x00\x00\x08", 4), OPOS_SUCCESS, -1},
        /* 4 */ {Family::Pocket98, "", OPOS_SUCCESS, -1},
        /* 5 */ {Family::Pocket3, std::string("\x14\x00\x00\x00", 4), OPOS_E_ILLEGAL, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(&row - rows);
        CPtrCompactFamilyCtl& c = open(row.family);
        enableWith(c, row.status);
        LONG data = 7, ext = -1;
        EXPECT_EQ(run([&] { return c.DirectIO(2100, &data, nullptr, &ext); }), row.rc) << ext;
        EXPECT_EQ(data, row.data);
        dropControl();
    }

    CPtrCompactFamilyCtl& c = open(Family::Pocket98);
    LONG data = 7, ext = -1;
    EXPECT_EQ(c.DirectIO(2100, &data, nullptr, &ext), OPOS_E_NOTCLAIMED);
    EXPECT_EQ(data, 0);
    enableWith(c, std::string("\x14\x00\x00\x04", 4));
    base.SetNumber(PIDX_DeviceEnabled, 0);
    data = 7;
    EXPECT_EQ(c.DirectIO(2100, &data, nullptr, &ext), OPOS_E_DISABLED);
    EXPECT_EQ(data, 0);
}

}   // namespace

}   // namespace posprinter2::testing
