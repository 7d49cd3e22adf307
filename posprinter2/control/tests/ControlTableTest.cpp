// The control's property access, statistics checks, print extent and special output mode as
// tables; enabling, the power state and the events it raises; the memory-switch claim steps and
// the wait for the printer's restart, on device core B's double.
#include "posprinter2/control/tests/ControlFixture.h"

#include "platform/base/Clock.h"
#include "platform/com/Automation.h"
#include "printerkit/devcore/tests/PropertyDouble.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace posprinter2::testing {

namespace {

using namespace plat::opos;

constexpr LONG kStatusUpdate = 16, kError = 4;

class ControlTableTest : public ControlFixture {
protected:
    LONG set(LONG id, LONG value)
    {
        control->SetPropertyNumber(id, value);
        return rc();
    }
};

TEST_F(ControlTableTest, ReadsByStateAndStation)
{
    RecordedControl& c = make();
    CPtrBaseProperty& p = *c.GetProperty();
    p.SetPropertyNumber(PIDX_PowerNotify, 1, -1, 1);
    p.SetPropertyNumber(PIDX_PowerState, 2001, -1, 1);
    // Not enabled: the enabled-only values read as refused.
    EXPECT_EQ(c.GetPropertyNumber(PIDX_PowerState), 2000);
    EXPECT_EQ(c.GetPropertyNumber(8040), 0x10000000);
    EXPECT_EQ(c.GetPropertyNumber(8002), 0);
    EXPECT_EQ(c.GetPropertyNumber(PIDX_DeviceEnabled), 0);
    markClaimed(true);
    EXPECT_EQ(c.GetPropertyNumber(PIDX_PowerState), 2001);
    // CartridgeNotify 0: the state is not asked.
    iocore::fake::setStateItem(28, -1, 1);
    EXPECT_EQ(c.GetPropertyNumber(8040), 0x10000000);
    EXPECT_EQ(c.GetPropertyNumber(8038), 0x10000000);
    // Journal and slip values and capabilities read 0.
    for (LONG id : {8006L, 8012L, 8024L, 8034L, 8505L, 8563L}) EXPECT_EQ(c.GetPropertyNumber(id), 0) << id;
    EXPECT_EQ(c.GetPropertyNumber(99999), 0);

    EXPECT_EQ(c.GetPropertyString(1008004), u"");
    EXPECT_EQ(c.GetPropertyString(1008002), u"");
    EXPECT_EQ(c.GetPropertyString(1008013), u"[Error]");
    EXPECT_EQ(c.GetPropertyString(1008003), p.GetPropertyString(1008003, 0, 0));
}

TEST_F(ControlTableTest, WritesByStateAndStation)
{
    RecordedControl& c = make();
    struct Row {
        const char* what;
        bool claimed, enabled;
        LONG id, value;
        LONG rc, ext;   // -1: the preset result stays
    };
    const Row rows[] = {
        {"slip line chars while enabled", true, true, 8026, 40, -1, -1},
        {"slip line chars while disabled", true, false, 8026, 40, OPOS_E_DISABLED, 0},
        {"slip line chars unclaimed", false, false, 8026, 40, OPOS_E_NOTCLAIMED, 0},
        {"power notify while enabled", true, true, PIDX_PowerNotify, 1, OPOS_E_ILLEGAL, 0},
        {"cartridge notify while enabled", true, true, 8037, 1, OPOS_E_ILLEGAL, 0},
        {"an unlisted id", true, true, 8500, 1, OPOS_E_ILLEGAL, 0},
        {"rotate special without the capability", true, true, 8036, 1, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY},
        {"rotate special with the receipt's barcodes", true, true, 8036, 1, OPOS_SUCCESS, 0},
        {"character set while disabled", true, false, 8002, 437, OPOS_E_DISABLED, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        base.SetNumber(PIDX_Claimed, row.claimed ? 1 : 0);
        base.SetNumber(PIDX_DeviceEnabled, row.enabled ? 1 : 0);
        if (row.id == 8036) {
            // CapRecBarCode decides; the receipt's right turn (8528) does not.
            const bool barcodes = row.rc == OPOS_SUCCESS;
            c.GetProperty()->SetPropertyNumber(stid::CapPresent, 1, 0, 1);
            c.GetProperty()->SetPropertyNumber(stid::CapBarCode, barcodes ? 1 : 0, 0, 1);
            c.GetProperty()->SetPropertyNumber(stid::CapRight90, barcodes ? 0 : 1, 0, 1);
        }
        presetResult(77, 7);
        c.SetPropertyNumber(row.id, row.value);
        EXPECT_EQ(rc(), row.rc == -1 ? 77 : row.rc);
        EXPECT_EQ(rce(), row.ext == -1 ? 7 : row.ext);
    }
    // Claimed and disabled, PowerNotify is stored.
    markClaimed(false);
    c.SetPropertyNumber(PIDX_PowerNotify, 1);
    EXPECT_EQ(c.GetPropertyNumber(PIDX_PowerNotify), 1);
    presetResult(0, 0);
    c.SetPropertyString(1008011, u"0,0,10,10");
    EXPECT_EQ(rc(), OPOS_E_ILLEGAL);
}

TEST_F(ControlTableTest, StatisticsNeedTheirCapabilities)
{
    RecordedControl& c = make();
    c.GetProperty()->SetPropertyNumber(PIDX_CapUpdateStatistics, 0, -1, 1);
    LONG ext = 0;
    EXPECT_EQ(c.ResetStatistics("", &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_CAPABILITY);
    EXPECT_EQ(c.UpdateStatistics("", &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_CAPABILITY);
    // Retrieving needs only CapStatisticsReporting: it goes on to the readiness check, which a
    // printer that was never prepared fails with the state's code.
    BSTR names = SysAllocString(u"");
    EXPECT_EQ(c.RetrieveStatistics(&names, &ext), OPOS_E_ILLEGAL);
    EXPECT_NE(ext, OPOS_EX_NO_CAPABILITY);
    EXPECT_NE(ext, 0);
    SysFreeString(names);
    c.GetProperty()->SetPropertyNumber(PIDX_CapStatisticsReporting, 0, -1, 1);
    names = SysAllocString(u"");
    EXPECT_EQ(c.RetrieveStatistics(&names, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_CAPABILITY);
    SysFreeString(names);
}

TEST_F(ControlTableTest, SpecialOutputModeByItsCapabilityBits)
{
    RecordedControl& c = make();
    struct Row {
        LONG caps, mode, rc, ext, after;
    };
    const Row rows[] = {
        {0, 0, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, 0}, {2, 1, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, 0},
        {1, 2, OPOS_E_ILLEGAL, badArgument(2), 0},        {1, 1, OPOS_SUCCESS, 0, 1},
        {2, 0, OPOS_SUCCESS, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.caps) + " " + std::to_string(row.mode));
        c.GetProperty()->SetPropertyNumber(pid::MultiTone, row.caps, -1, 1);
        LONG ext = 0;
        EXPECT_EQ(c.SetSpecialOutputMode(row.mode, &ext), row.rc);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(c.GetProperty()->GetPropertyNumber(pid::MultiToneOutput, -1, 1), row.after);
    }
}

TEST_F(ControlTableTest, PrintExtentHalvesAnOddDotPitchUpwards)
{
    RecordedControl& c = make();
    // A store that keeps the dot values as they are written, in the control's place for the test.
    printerkit::testing::PropertyDouble p;
    CPtrBaseProperty* const store = c.m_property;
    c.m_property = &p;
    p.SetPropertyNumber(stid::DefaultFont2Width, 7, 0, 1);
    p.SetPropertyNumber(stid::DefaultFont2Height, 1, 0, 1);
    p.SetPropertyNumber(stid::DefaultFontHeight, 3, 0, 1);
    p.SetPropertyNumber(stid::FontCharType, 2, 0, 1);
    PrintCounters counters;
    EXPECT_EQ(c.ComputePrintExtent(0, 0, 28, 1, 0, &counters), 1);
    // 28 dots at a pitch of 4 (7 halved upwards), not 3.5 or 3.
    EXPECT_EQ(counters.value[0], 7);
    EXPECT_EQ(counters.value[1], 1);
    EXPECT_EQ(counters.value[6], 0);
    // A barcode with its text counts the text's height and itself.
    EXPECT_EQ(c.ComputePrintExtent(0, 1, 28, 1, 1, &counters), 1);
    EXPECT_EQ(counters.value[1], 4);
    EXPECT_EQ(counters.value[0], 28);
    EXPECT_EQ(counters.value[6], 1);
    c.m_property = store;
}

// ---- enabling and power

TEST_F(ControlTableTest, EnablingTwiceRunsTheStepsOnce)
{
    RecordedControl& c = make();
    c.GetProperty()->SetPropertyNumber(PIDX_PowerNotify, 1, -1, 1);
    c.GetProperty()->SetPropertyNumber(8005, 1, -1, 1);
    LONG ext = 0;
    ASSERT_EQ(c.Claim(1000, &ext), OPOS_SUCCESS);
    markClaimed(false);
    c.SetPropertyNumber(PIDX_DeviceEnabled, 1);
    EXPECT_EQ(base.GetNumber(PIDX_DeviceEnabled), 1);
    EXPECT_EQ(c.IsPreparationRunning(), 1);
    EXPECT_EQ(c.GetPropertyNumber(PIDX_PowerState), 2001);
    EXPECT_TRUE(events.has(kStatusUpdate, 2001));
    EXPECT_TRUE(events.has(kStatusUpdate, 1001));
    const auto before = events.events().size();
    c.SetPropertyNumber(PIDX_DeviceEnabled, 1);
    EXPECT_EQ(events.events().size(), before);
    EXPECT_EQ(c.Release(&ext), OPOS_SUCCESS);
    EXPECT_EQ(c.IsPreparationRunning(), 0);
}

TEST_F(ControlTableTest, AFailedPreparationStartLeavesTheDeviceDisabled)
{
    RecordedControl& c = make();
    LONG ext = 0;
    ASSERT_EQ(c.Claim(1000, &ext), OPOS_SUCCESS);
    markClaimed(false);
    fake->setReachable(false);
    ASSERT_TRUE(plat::testing::eventually([&] { return c.GetPortState() == 2; }, 30000));
    c.SetPropertyNumber(PIDX_DeviceEnabled, 1);
    EXPECT_EQ(base.GetNumber(PIDX_DeviceEnabled), 0);
    EXPECT_EQ(rc(), OPOS_E_NOHARDWARE);
    EXPECT_EQ(rce(), 0);
    EXPECT_FALSE(events.has(kStatusUpdate, 1001));
    fake->setReachable(true);
    c.Release(&ext);
}

// A preparation that never reports its start (the printer never becomes ready) ends the wait after
// 120 s on the platform clock, and the enabling fails as a failed start.
TEST_F(ControlTableTest, APreparationThatNeverStartsFailsTheEnablingAfterItsBound)
{
    RecordedControl& c = make();
    LONG ext = 0;
    ASSERT_EQ(c.Claim(1000, &ext), OPOS_SUCCESS);
    markClaimed(false);
    // The printer is there but never ready: state item 4 holds it off.
    iocore::fake::setStateItem(4, -1, 1);
    plat::ManualClock clock;
    plat::ScopedClock scope(clock);
    const std::uint64_t start = clock.nowMs();
    clock.run([&] { c.SetPropertyNumber(PIDX_DeviceEnabled, 1); });
    EXPECT_GE(clock.nowMs() - start, CPtrCommonCtl::kPreparationWaitMs);
    EXPECT_EQ(base.GetNumber(PIDX_DeviceEnabled), 0);
    EXPECT_EQ(rc(), OPOS_E_NOHARDWARE);
    EXPECT_EQ(c.IsPreparationRunning(), 0);
    iocore::fake::setStateItem(4, -1, 0);
    c.Release(&ext);
}

TEST_F(ControlTableTest, StatusUpdatesWaitForTheEnabledDeviceErrorEventsDoNot)
{
    RecordedControl& c = make();
    c.QueueOposEvent(kStatusUpdate, 24, 0, 0, u"");
    c.QueueOposEvent(kError, 111, 0, 0, u"");
    EXPECT_FALSE(events.has(kStatusUpdate, 24));
    EXPECT_TRUE(events.has(kError, 111));
    markClaimed(true);
    c.QueueOposEvent(kStatusUpdate, 24, 0, 0, u"");
    EXPECT_TRUE(events.has(kStatusUpdate, 24));
}

TEST_F(ControlTableTest, PowerStateFromThePortsPowerAndTheReportingKind)
{
    RecordedControl& c = make();
    LONG ext = 0;
    ASSERT_EQ(c.Claim(1000, &ext), OPOS_SUCCESS);
    struct Row {
        bool reachable;
        LONG capPowerReporting, expected;
    };
    for (const Row& row : {Row{true, 2, 2001}, Row{false, 2, 2002}, Row{false, 1, 2004}, Row{true, 1, 2001}}) {
        SCOPED_TRACE(std::to_string(row.expected));
        fake->setReachable(row.reachable);
        // The port learns of the change from its own report.
        ASSERT_TRUE(plat::testing::eventually([&] { return c.GetPortState() == (row.reachable ? 0 : 2); }, 30000));
        c.GetProperty()->SetPropertyNumber(PIDX_CapPowerReporting, row.capPowerReporting, -1, 1);
        c.UpdatePowerState();
        EXPECT_EQ(c.GetProperty()->GetPropertyNumber(PIDX_PowerState, -1, 1), row.expected);
    }
    fake->setReachable(true);
    c.Release(&ext);
}

// The line's own power values: 1 is off, 3 off or offline; a kind that tells off from offline
// only by the connection (CapPowerReporting 1) reads 1 as off or offline too. Unclaimed, the port
// has no power value (-1) and the state is unknown.
TEST_F(ControlTableTest, PowerStateFromTheLinesPowerValues)
{
    RecordedControl& c = make();
    c.GetProperty()->SetPropertyNumber(PIDX_PowerState, 2001, -1, 1);
    c.UpdatePowerState();
    EXPECT_EQ(c.GetPortState(), -1);
    EXPECT_EQ(c.GetProperty()->GetPropertyNumber(PIDX_PowerState, -1, 1), 2000);
    LONG ext = 0;
    ASSERT_EQ(c.Claim(1000, &ext), OPOS_SUCCESS);
    struct Row {
        LONG power, capPowerReporting, expected;
    };
    const Row rows[] = {{1, 2, 2003}, {1, 1, 2004}, {3, 2, 2004}, {3, 1, 2004}, {0, 2, 2001}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.power) + " " + std::to_string(row.capPowerReporting));
        fake->setPower(row.power);
        ASSERT_TRUE(plat::testing::eventually([&] { return c.GetPortState() == row.power; }, 30000));
        c.GetProperty()->SetPropertyNumber(PIDX_CapPowerReporting, row.capPowerReporting, -1, 1);
        c.UpdatePowerState();
        EXPECT_EQ(c.GetProperty()->GetPropertyNumber(PIDX_PowerState, -1, 1), row.expected);
    }
    c.Release(&ext);
    c.GetProperty()->SetPropertyNumber(PIDX_PowerState, 2001, -1, 1);
    c.UpdatePowerState();
    EXPECT_EQ(c.GetProperty()->GetPropertyNumber(PIDX_PowerState, -1, 1), 2000);
}

// ---- memory switches

TEST_F(ControlTableTest, MemorySwitchRepliesOfTenBytesAreTakenNineAreNot)
{
    RecordedControl& c = make();
    c.GetProperty()->SetPropertyNumber(pid::MemorySwitch, 1, -1, 1);
    LONG ext = 0;
    ASSERT_EQ(c.Claim(1000, &ext), OPOS_SUCCESS);
    reportReady(c);
    const std::string request("\x1D\x28\x45\x02\x00\x04\x01", 7);
    struct Row {
        std::string reply;
        LONG rc, bit;
    };
    const Row rows[] = {
        {std::string("7!1111111\0", 10), OPOS_SUCCESS, 1},
        {std::string("7!111111\0", 9), OPOS_E_ILLEGAL, 0},
        {std::string("7!11111110\0", 11), OPOS_SUCCESS, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply.size());
        fake->script(request, row.reply);
        LONG bit = -5;
        EXPECT_EQ(c.ReadMemorySwitch1(&bit, &ext), row.rc);
        EXPECT_EQ(ext, 0);
        if (row.rc == OPOS_SUCCESS) {
            EXPECT_EQ(bit, row.bit);
        }
    }
    c.Release(&ext);
}

TEST_F(ControlTableTest, EnablingMemorySwitch1SendsTheSettingAndWaitsForTheRestart)
{
    RecordedControl& c = make();
    c.GetProperty()->SetPropertyNumber(pid::MemorySwitch, 1, -1, 1);
    LONG ext = 0;
    ASSERT_EQ(c.Claim(1000, &ext), OPOS_SUCCESS);
    reportReady(c);
    // The printer went away and is back ready (the group Ptrs_E waits for state 5): the wait ends
    // at its first look.
    iocore::fake::setStateItem(4, -1, 1);
    iocore::fake::setStateItem(5, -1, 1);
    EXPECT_EQ(c.EnableMemorySwitch1(&ext), OPOS_SUCCESS);
    EXPECT_EQ(ext, 1);
    const std::string set("\x1D\x28\x45\x0A\x00\x03\x01\x32\x32\x32\x32\x32\x32\x32\x31", 15);
    bool sent = false;
    for (const std::string& w : fake->writes()) sent = sent || w.find(set) != std::string::npos;
    EXPECT_TRUE(sent);
    iocore::fake::setStateItem(4, -1, 0);
    c.Release(&ext);
}

// A printer that neither goes away nor comes back ready: the setting is sent and the wait ends
// with "not ready" after its 82000 ms on the test clock. The port's threads take part in the
// clock's runs (they start in the first), so the clock never moves while the send is on its way
// or its report is being handed back.
TEST_F(ControlTableTest, EnablingMemorySwitch1WaitsAtMost82000Ms)
{
    plat::ManualClock clock;
    plat::ScopedClock scope(clock);
    LONG ext = 0, claimed = -1;
    clock.run([&] {
        RecordedControl& c = make();
        c.GetProperty()->SetPropertyNumber(pid::MemorySwitch, 1, -1, 1);
        claimed = c.Claim(1000, &ext);
        if (claimed == OPOS_SUCCESS) reportReady(c);
    });
    ASSERT_EQ(claimed, OPOS_SUCCESS);
    RecordedControl& c = *control;
    for (LONG item : {4L, 5L, 6L, 7L, 8L}) iocore::fake::setStateItem(item, -1, 0);
    fake->clearWrites();
    LONG r = -1;
    const std::uint64_t start = clock.nowMs();
    clock.run([&] { r = c.EnableMemorySwitch1(&ext); });
    const std::uint64_t waited = clock.nowMs() - start;
    EXPECT_EQ(r, OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NOT_READY);
    EXPECT_GE(waited, 82000u);
    EXPECT_LT(waited, 83000u);
    const std::string set("\x1D\x28\x45\x0A\x00\x03\x01\x32\x32\x32\x32\x32\x32\x32\x31", 15);
    const auto writes = fake->writes();
    EXPECT_TRUE(std::any_of(writes.begin(), writes.end(),
                            [&](const std::string& w) { return w.find(set) != std::string::npos; }));
    iocore::fake::clearStateItems();
    clock.run([&] {
        c.Release(&ext);
        control.reset();
    });
}

TEST_F(ControlTableTest, TheRestartWaitChoosesItsReadyStateByGroup)
{
    struct Row {
        const char16_t* group;
        LONG readyItem;   // the item set
        LONG rc;
        std::uint64_t atLeast;
    };
    const Row rows[] = {
        {u"Ptrs_E", 5, OPOS_SUCCESS, 5000},
        {u"Ptrs_E", 6, OPOS_E_ILLEGAL, 20000},
        {u"Ptrs_S", 5, OPOS_SUCCESS, 5000},
        {u"Ptrs_X", 5, OPOS_E_ILLEGAL, 20000},
        {u"Ptrs_X", 6, OPOS_SUCCESS, 5000},
        {u"Ptrs_P", 5, OPOS_SUCCESS, 8000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(plat::toUtf8(row.group) + " " + std::to_string(row.readyItem));
        readyWaitPrinter(row.group, row.readyItem);
        RecordedControl& c = make();
        awaitRestartItem(c);
        plat::ManualClock clock;
        plat::ScopedClock scope(clock);
        LONG r = -1, ext = 0;
        const std::uint64_t start = clock.nowMs();
        clock.run([&] { r = c.WaitPrinterRestart(20000, &ext); });
        EXPECT_EQ(r, row.rc);
        EXPECT_EQ(ext, row.rc == OPOS_SUCCESS ? 1 : OPOS_EX_NOT_READY);
        EXPECT_GE(clock.nowMs() - start, row.atLeast);
        control.reset();
    }
}

}   // namespace

}   // namespace posprinter2::testing
