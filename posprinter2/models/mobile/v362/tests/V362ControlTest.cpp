// The label family's control on device core B's double with a ManualClock: the creator and the
// selection, the part factory, MarkFeed by the paper layout's capability, receipt-only printing,
// the health-check print, the drawer kick on any port and the default character set.
#include "platform/opos/OposConstants.h"
#include "posprinter2/models/mobile/v362/tests/V362ControlFixture.h"

#include "posprinter2/devcore/FamilyCore.h"
#include "posprinter2/models/mobile/v362/CPtrV362App.h"
#include "posprinter2/models/mobile/v362/CPtrV362DevicePreparationParts.h"
#include "posprinter2/models/mobile/v362/CPtrV362IO.h"
#include "posprinter2/models/mobile/v362/CPtrV362InstanceFactory.h"
#include "posprinter2/models/mobile/v362/CPtrV362Property.h"
#include "posprinter2/models/mobile/v362/CPtrV362State.h"
#include "posprinter2/models/shared/CPtrMultiFontPageMode.h"
#include "posprinter2/models/shared/CPtrMultiFontRotate.h"
#include "posprinter2/models/shared/CPtrMultiFontText.h"
#include "posprinter2/models/mobile/v362/CPtrV362PageMode.h"
#include "posprinter2/models/mobile/v362/CPtrV362Rotate.h"
#include "printerkit/station/StationIds.h"

#include <typeinfo>

namespace stid = printerkit::stid;

namespace posprinter2::testing {

namespace {

using namespace plat::opos;

using V362ControlTest = V362ControlFixture;

// The creator makes the one control class for its four names (letter case ignored) and any other;
// the selection's substring row, which minds letter case, brings every "QV-V362" name to it.
TEST_F(V362ControlTest, CreatorAndSelection)
{
    for (const char* name : {"QV-V362", "QV-V362E", "qv-v362b", "QV-V362U", "QV-V362 counter 2"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(SelectFamily(name) == &kV362Family, std::string(name).starts_with("QV-V362"));
        std::unique_ptr<CPtrBaseCtl> made(CPtrV362App::CreateCtl(nullptr, &base, &events, name, 0));
        ASSERT_TRUE(made);
        const CPtrBaseCtl& control = *made;
        EXPECT_EQ(typeid(control), typeid(CPtrV362Ctl));
    }
}

// The factory makes the family's store, builder, state, port part and preparation and the
// multi-font text, rotation and page mode in the label form; a creator whose holder holds null
// makes nothing, and a null part is given back harmlessly.
TEST_F(V362ControlTest, PartsOfTheFactory)
{
    V362Open& c = build(Claimed::No);
    ASSERT_TRUE(c.m_factory);
    EXPECT_EQ(typeid(*c.m_factory), typeid(CPtrV362InstanceFactory));
    EXPECT_TRUE(dynamic_cast<CPtrV362Property*>(c.m_property));
    EXPECT_TRUE(dynamic_cast<CPtrV362Rcmd*>(c.m_rcmd));
    EXPECT_TRUE(devcore::FamilyState<CPtrV362State>(c.StatePart()));
    EXPECT_TRUE(dynamic_cast<CPtrV362IO*>(c.PortPart()));
    EXPECT_TRUE(dynamic_cast<CPtrV362Rotate*>(c.m_rotate));
    EXPECT_TRUE(dynamic_cast<CPtrV362PageMode*>(c.PageModePart()));
    EXPECT_TRUE(dynamic_cast<CPtrV362DevicePreparationParts*>(c.m_preparationParts));
    const printerkit::CPtrOptions* options = c.OptionsPart();
    ASSERT_TRUE(options);
    EXPECT_EQ(typeid(*options), typeid(CPtrOptions)) << "the common options";

    CPtrV362InstanceFactory factory;
    CPtrBaseProperty* none = nullptr;
    printerkit::CPtrCommonRcmd* noBuilder = nullptr;
    CPtrText* noText = nullptr;
    EXPECT_EQ(factory.CreateRcmd(&none), nullptr);
    EXPECT_EQ(factory.CreateState(&none, &events, &c), nullptr);
    EXPECT_EQ(factory.CreateRotate(0, &c.m_property, &noBuilder, &noText), nullptr);
    EXPECT_EQ(factory.CreatePageMode(0, &c.m_property, &c.m_rcmd, &noText), nullptr);
    factory.ReleaseRcmd(nullptr);
    factory.ReleaseText(nullptr);
}

// MarkFeed on paper with black marks (CapRecMarkFeed 2): to the cutter is fed, every other type
// of the four (and 4096, the current top of form at once) is not offered, any other number is
// a bad argument.
TEST_F(V362ControlTest, MarkFeedByTheLayout)
{
    const std::string toCutter("\x1C\x28\x4C\x02\x00\x42\x31", 7);
    struct Row {
        LONG type;
        LONG rc, ext;
    };
    const Row rows[] = {
        /* 0 */ {2, OPOS_SUCCESS, 0},
        /* 1 */ {1, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY},
        /* 2 */ {4, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY},
        /* 3 */ {8, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY},
        /* 4 */ {4096, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY},
        /* 5 */ {3, OPOS_E_ILLEGAL, badArgument(1)},
        /* 6 */ {0, OPOS_E_ILLEGAL, badArgument(1)},
    };
    V362Open& c = build();
    enable(c);
    setProperty(PIDXPtr_CapRecMarkFeed, 2, 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        fake->clearWrites();
        LONG ext = -1;
        EXPECT_EQ(run([&] { return c.MarkFeed(row.type, &ext); }), row.rc);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(allWrites().find(toCutter) != std::string::npos, row.rc == OPOS_SUCCESS);
    }
    // Not idle: 113 and nothing sent; AsyncMode: queued, 0 at once.
    base.SetNumber(PIDX_State, OPOS_S_BUSY);
    fake->clearWrites();
    LONG ext = -1;
    EXPECT_EQ(run([&] { return c.MarkFeed(2, &ext); }), OPOS_E_BUSY);
    EXPECT_EQ(ext, 0);
    EXPECT_EQ(allWrites().find(toCutter), std::string::npos);
    setProperty(PIDXPtr_AsyncMode, 1);
    EXPECT_EQ(run([&] { return c.MarkFeed(2, &ext); }), OPOS_SUCCESS);
    setProperty(PIDXPtr_AsyncMode, 0);
    base.SetNumber(PIDX_State, OPOS_S_IDLE);
    // To the take-up (on a layout that offers it) is refused while a rotated block is open.
    setProperty(PIDXPtr_CapRecMarkFeed, 3, 0);
    c.m_rotate->SetRotation(258);
    EXPECT_EQ(run([&] { return c.MarkFeed(1, &ext); }), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
    c.m_rotate->SetRotation(1);
    EXPECT_EQ(run([&] { return c.MarkFeed(1, &ext); }), OPOS_SUCCESS);
}

// Only the receipt prints: the journal, the slip or both are a bad station; a receipt that is not
// there is 100002.
TEST_F(V362ControlTest, ReceiptOnly)
{
    struct Row {
        LONG station;
        LONG present;
        LONG ext;
    };
    const Row rows[] = {
        /* 0 */ {PTR_S_JOURNAL, 1, badArgument(1)},
        /* 1 */ {PTR_S_SLIP, 1, badArgument(1)},
        /* 2 */ {PTR_S_JOURNAL | PTR_S_RECEIPT, 1, badArgument(1)},
        /* 3 */ {PTR_S_RECEIPT, 0, OPOS_EX_NO_STATION},
    };
    V362Open& c = build();
    enable(c);
    for (const Row& row : rows) {
        SCOPED_TRACE(&row - rows);
        setProperty(PIDXPtr_CapRecPresent, row.present, 0);
        LONG ext = -1;
        EXPECT_EQ(run([&] { return c.PrintNormal(row.station, "Label\n", &ext); }), OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, row.ext);
        ext = -1;
        EXPECT_EQ(run([&] { return c.PrintImmediate(row.station, "Label\n", &ext); }), OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, row.ext);
    }
    EXPECT_TRUE(fake->writes().empty());
}

// The health-check print: the heading by its type (none for 1), the kit, version and device
// lines, RecLinesToPaperCut line feeds, then the feed and cut.
TEST_F(V362ControlTest, HealthCheckFeedsToTheCutter)
{
    V362Open& c = build();
    enable(c);
    const LONG feeds = property(8019, 0);
    ASSERT_GT(feeds, 0);
    for (LONG level : {1L, 2L}) {
        SCOPED_TRACE(level);
        fake->clearWrites();
        LONG ext = -1;
        EXPECT_EQ(run([&] { return c.PrintHealthCheck(0, level, &ext); }), OPOS_SUCCESS) << ext;
        const std::string all = allWrites();
        EXPECT_EQ(all.find("External HCheck !!") != std::string::npos, level == 2);
        EXPECT_NE(all.find("TALVO OPOS RXK"), std::string::npos);
        EXPECT_NE(all.find("ServiceObjectVersion = "), std::string::npos);
        const size_t name = all.find("DeviceName = ");
        ASSERT_NE(name, std::string::npos);
        const size_t cut = all.find("\x1D\x56", name);
        ASSERT_NE(cut, std::string::npos) << "the cut";
        const std::string between = all.substr(name, cut - name);
        EXPECT_GE(static_cast<LONG>(std::count(between.begin(), between.end(), '\n')), feeds);
    }
}

// The drawer kick (DirectIO 1001), which the other families offer on network and Bluetooth ports
// only, is sent on this TCP port; OptionDefaultCharacterSet reaches the receipt as the code page
// of its double-byte cells (932: 24 dots wide; 437 leaves the 20 of the fonts).
TEST_F(V362ControlTest, DrawerOnAnyPortAndTheDefaultCharacterSet)
{
    V362Open& c = build();
    enable(c);
    LONG data = 100, ext = -1;
    BSTR text = nullptr;
    EXPECT_EQ(run([&] { return c.DirectIO(1001, &data, &text, &ext); }), OPOS_SUCCESS) << ext;
    EXPECT_FALSE(fake->writes().empty());
    next();
    for (const auto& [set, cell] : {std::pair{932L, 24L}, std::pair{437L, 20L}}) {
        SCOPED_TRACE(set);
        setDword(kDeviceKey, u"OptionDefaultCharacterSet", static_cast<DWORD>(set));
        V362Open& d = build(Claimed::No);
        EXPECT_EQ(d.ApplyDefaultOptions(), OPOS_SUCCESS);
        EXPECT_EQ(property(stid::FontDualCellWidth, 0), cell) << "WCharWidth of the receipt's font";
        next();
    }
}

}   // namespace

}   // namespace posprinter2::testing
