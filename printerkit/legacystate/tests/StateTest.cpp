// The printer state on a store that keeps what it is given: the items before and after the first
// automatic status, the checks before output, the events the changes raise (the enable-time report
// included), the power conditions, the statistics it counts, the online hold on the test clock, the
// paper stations and the ink cartridges.
#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/legacystate/CPtrCommonState.h"
#include "printerkit/devcore/tests/PropertyDouble.h"
#include "printerkit/devcore/tests/ServiceDoubles.h"
#include "platform/base/Strings.h"
#include "platform/testing/PlatformTesting.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace {

using namespace plat::opos;
using printerkit::legacystate::CPtrCommonState;
using printerkit::CoreBytes;
using printerkit::testing::QueuedEvent;

// The event type that Updates() keeps; the n1 of such an event is the code the tests compare.
constexpr LONG kSU = 16;
// kDev stands for the printer as a whole and is the station Set and Get use when none is named.
enum : LONG { kRec = 0, kSlp = 1, kJrn = 2, kDev = -1 };

// Records each callback as text in the order it came, so a test compares the whole sequence at
// once: a count of 1 for id 131091 becomes "count 131091 1".
struct Owner final : printerkit::CPtrStateOwner {
    std::vector<std::string> calls;
    void StartStatusThread() override { calls.push_back("start"); }
    void CountStatistics(LONG id, LONG count) override { calls.push_back("count " + std::to_string(id) + " " + std::to_string(count)); }
    void SaveStatistics() override { calls.push_back("save"); }
};

// The automatic status: b0 device, b1 errors, b2 roll paper and slip flags, b3 slip sensors. The
// slip's sensors read paper on a clear bit, so "no slip" sets them.
CoreBytes asb(BYTE b0 = 0, BYTE b1 = 0, BYTE b2 = 0x60, BYTE b3 = 0x6F)
{
    // The casts are needed because a BYTE to char conversion inside braces is a narrowing one and
    // would not compile. The defaults describe an idle printer: online, cover closed, no error,
    // roll paper present, no slip. Clearing bit 0 of b3 (0x6E) puts a slip at the top sensor, and
    // clearing bit 1 as well (0x6C) puts it at both.
    return CoreBytes{char(b0), char(b1), char(b2), char(b3)};
}

// Binds a fresh state to a property store, an event recorder and an owner that all outlive it. A
// test sets its properties, calls Make(), feeds status with SetState, and then reads items, checks
// and events.
class StateTest : public plat::testing::MachineRootTest {
protected:
    // Gives every test an enabled printer with a cover sensor and a receipt station. Journal and
    // slip properties are left to the tests that need them.
    void SetUp() override
    {
        MachineRootTest::SetUp();
        Set(3, 1);   // DeviceEnabled
        Set(8037, 1);   // CartridgeNotify
        Set(8504, 1);   // CapCoverSensor
        Set(pid::StatusRequests, 1);
        // 8527 is the receipt's presence; 8522 and 8525 are what let its paper end and near end be
        // seen. With those two at 0 both items read 0 whatever the status says, as RollPaperEvents
        // shows.
        Set(8527, 1, kRec);
        Set(8522, 1, kRec);
        Set(8525, 1, kRec);
    }
    void Set(LONG id, LONG v, LONG station = kDev) { store.SetPropertyNumber(id, v, station, 1); }
    LONG Get(LONG id, LONG station = kDev) { return store.GetPropertyNumber(id, station, 1); }
    // Replaces the state of an earlier call, so a reference taken from that call dangles
    // afterwards. The store, the recorder and the owner are shared by successive states:
    // properties, untaken events and recorded calls carry over unless a test resets them.
    CPtrCommonState& Make()
    {
        // The state gets the address of the holder pointer, not the store itself, which lets a
        // test null the holder before Make() to run without a store.
        state = std::make_unique<CPtrCommonState>(&holder, &events, &owner);
        state->InitInstance();
        return *state;
    }
    // Takes everything queued so far, so each call returns only what came since the last one.
    // Events of other types are thrown away here; a test that needs them calls events.Take()
    // itself.
    std::vector<LONG> Updates()
    {
        std::vector<LONG> out;
        for (const QueuedEvent& e : events.Take())
            if (e.type == kSU) out.push_back(e.n1);
        return out;
    }
    // Works on the state of the last Make(), which must have run first.
    LONG Check(LONG kind, LONG* ext) { return state->CheckCondition(kind, 0, 0, 0, ext); }

    printerkit::testing::PropertyDouble store;
    printerkit::CPtrBaseProperty* holder = &store;
    printerkit::testing::RecordingEvents events;
    Owner owner;
    // Declared last so that it is destroyed first, while the holder, recorder and owner it points
    // to still exist.
    std::unique_ptr<CPtrCommonState> state;
};

// StatusRequests decides what the checks say before any status has come: at 1 they refuse with
// 10007, at 0 they let output pass. The items and the active handle behave the same in both cases.
TEST_F(StateTest, BeforeTheFirstStatusOnlyPowerItemsAnswerAndOutputWaitsForAPrinterThatSendsStatus)
{
    for (LONG flags : {1, 0}) {
        Set(pid::StatusRequests, flags);
        CPtrCommonState& s = Make();
        // Preset to a value no check is expected to leave, so the comparison with 0 proves that a
        // successful check writes ext too.
        LONG ext = -1;
        EXPECT_EQ(Check(0, &ext), flags ? OPOS_E_ILLEGAL : OPOS_SUCCESS) << flags;
        EXPECT_EQ(ext, flags ? 10007 : 0);
        EXPECT_EQ(s.CheckError(&ext), flags ? OPOS_E_ILLEGAL : OPOS_SUCCESS);
        // Item 6, a power item, already answers here, while the items fed by the automatic status
        // read -1 until there is one.
        EXPECT_EQ(s.IsState(6, kDev), 1);
        for (LONG item : {0, 9, 10, 11, 13, 32}) EXPECT_EQ(s.IsState(item, kRec), -1) << item;
        // The handle stays unsignalled until the first status and is signalled by it, even when
        // StatusRequests is 0 and the checks pass without waiting.
        EXPECT_EQ(WaitForSingleObject(s.GetActiveHandle(), 0), DWORD(WAIT_TIMEOUT));
        s.SetState(1, asb());
        EXPECT_EQ(WaitForSingleObject(s.GetActiveHandle(), 0), DWORD(WAIT_OBJECT_0));
        EXPECT_EQ(s.IsState(13, kRec), 1);
        EXPECT_EQ(Check(0, &ext), OPOS_SUCCESS);
        s.Release();
        // Release does not destroy the object. It drops what the status brought, so the item reads
        // -1 again.
        EXPECT_EQ(s.IsState(10, kDev), -1);
    }
}

// The state of its own (the line display's): CapASB given, every station made, nothing queued.
TEST_F(StateTest, AStateOfItsOwnTakesCapAsbAndQueuesNothing)
{
    for (LONG capAsb : {1, 0}) {
        SCOPED_TRACE(capAsb);
        // Built without holder, recorder or owner; the constructor's argument takes the place of
        // the StatusRequests property the bound states use.
        CPtrCommonState s(capAsb);
        s.InitInstance();
        LONG ext = -1;
        EXPECT_EQ(s.CheckError(&ext), capAsb ? OPOS_E_ILLEGAL : OPOS_SUCCESS);
        EXPECT_EQ(ext, capAsb ? 10007 : 0);
        s.SetState(1, asb(0x28, 0, 0x6A));   // offline with the cover open, receipt at its end
        EXPECT_EQ(WaitForSingleObject(s.GetActiveHandle(), 0), DWORD(WAIT_OBJECT_0));
        EXPECT_EQ(s.CheckCondition(10, 0, 0, 0, &ext), OPOS_E_OFFLINE);   // the open cover read as offline
        for (LONG station : {kRec, kSlp, kJrn}) EXPECT_NE(s.IsState(13, station), 255) << station;
        // This status also closes the cover and brings the printer online, so the unrecoverable
        // error is what CheckError finds.
        s.SetState(1, asb(0, 0x20));
        EXPECT_EQ(s.CheckError(&ext), OPOS_E_FAILURE);
        EXPECT_EQ(ext, 100003);
        EXPECT_TRUE(events.Take().empty());
        s.Release();
        EXPECT_EQ(WaitForSingleObject(s.GetActiveHandle(), 0), DWORD(WAIT_TIMEOUT));
    }
}

// Each row feeds one status and compares one item and both checks. The error rows show the split
// between the checks: CheckError reports the fault with its extended code, while CheckCondition
// still succeeds. An open cover turns this round for the auto-recoverable error: 0x40 alone gives
// 100006, but with 0x20 in the first byte CheckError succeeds and the condition is 201.
TEST_F(StateTest, ItemsAndChecksFollowTheAutomaticStatus)
{
    struct Row {
        CoreBytes status;
        LONG item, station, answer;   // item -1: none asked
        LONG errorRc, errorExt, conditionRc, conditionExt;
    };
    const Row rows[] = {
        {asb(), 13, kRec, 1, 0, 0, 0, 0},
        {asb(0x20), 10, kDev, 1, 0, 0, OPOS_E_EXTENDED, 201},           // cover open
        {asb(0x08), 9, kDev, 1, 0, 0, OPOS_E_OFFLINE, 0},               // offline
        {asb(0x48), -1, 0, 0, 0, 0, OPOS_E_OFFLINE, 0},                 // offline while feeding
        {asb(0x04), 32, kDev, 1, 0, 0, 0, 0},                           // drawer pin high
        {asb(0, 0x20), 3, kDev, 1, OPOS_E_FAILURE, 100003, 0, 0},       // unrecoverable
        {asb(0, 0x04), 0, kDev, 1, OPOS_E_FAILURE, 100005, 0, 0},       // mechanical
        {asb(0, 0x08), 1, kDev, 1, OPOS_E_FAILURE, 100004, 0, 0},       // cutter
        {asb(0, 0x40), 2, kDev, 1, OPOS_E_FAILURE, 100006, 0, 0},       // auto-recoverable
        {asb(0x20, 0x40), 2, kDev, 1, 0, 0, OPOS_E_EXTENDED, 201},      // ... behind an open cover
        {asb(0, 0, 0x62), 12, kRec, 1, 0, 0, 0, 0},                     // receipt near end
        {asb(0, 0, 0x6A), 11, kRec, 1, 0, 0, OPOS_E_EXTENDED, 203},     // receipt end wins over near end
        {asb(0, 0, 0x6A), 12, kRec, 0, 0, 0, OPOS_E_EXTENDED, 203},
    };
    for (const Row& r : rows) {
        // A new state for each row, so no item or error is left over from the row before.
        CPtrCommonState& s = Make();
        s.SetState(1, r.status);
        if (r.item >= 0) {
            EXPECT_EQ(s.IsState(r.item, r.station), r.answer) << r.item;
        }
        LONG ext = -1;
        EXPECT_EQ(s.CheckError(&ext), r.errorRc) << r.item;
        EXPECT_EQ(ext, r.errorExt);
        EXPECT_EQ(Check(kRec, &ext), r.conditionRc) << r.item;
        EXPECT_EQ(ext, r.conditionExt);
    }
    CPtrCommonState& s = Make();
    s.SetState(1, asb());
    // The printer is idle and has reported, so the refusal with 10003 comes from this call alone.
    s.EnableBadDeviceSetting();
    LONG ext = 0;
    EXPECT_EQ(Check(kRec, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 10003);
    // Changed after Make(): the state has to look at the store again later and may not keep the
    // value it found when it was initialised.
    Set(8504, 0);
    s.SetState(1, asb(0x20));
    EXPECT_EQ(s.IsState(10, kDev), 0) << "no cover sensor";
}

// FireStatusUpdateAll before the first status raises nothing at once, but the request is
// remembered and answered by that status.
TEST_F(StateTest, TheEnableTimeReportWaitsForTheFirstStatusAndComesInOrder)
{
    Set(8513, 1, kJrn);
    Set(8510, 1, kJrn);
    Set(8544, 1, kSlp);
    Set(8539, 1, kSlp);
    Set(8540, 1, kSlp);
    CPtrCommonState& s = Make();
    s.FireStatusUpdateAll();
    EXPECT_TRUE(Updates().empty());
    // Cover open, journal at its end, receipt near end, no slip.
    s.SetState(1, asb(0x20, 0, 0x66));
    // The order is cover, journal, receipt, slip and not the order of the bits. Byte 0x66 is 0x60
    // with 0x04 for the journal's end (21) and 0x02 for the receipt's near end (25).
    EXPECT_EQ(Updates(), (std::vector<LONG>{11, 21, 25, 27}));
    s.SetState(1, asb(0, 0, 0x60));
    // Only changes are raised now: the slip is still absent, so 27 is missing here. The full
    // report below names it again although nothing changed.
    EXPECT_EQ(Updates(), (std::vector<LONG>{12, 23, 26}));
    s.FireStatusUpdateAll();
    EXPECT_EQ(Updates(), (std::vector<LONG>{12, 23, 26, 27}));
}

// Two properties filter events on their way out: 8037 at 0 drops the cartridge codes alone, and 3
// at 0 drops the status updates altogether.
TEST_F(StateTest, EventsAreDroppedWhileDisabledAndCartridgeValuesWithoutTheirNotice)
{
    Set(pid::StatusRequests, 0x11);
    Set(stid::Head, 4, kRec);
    CPtrCommonState& s = Make();
    s.SetState(1, asb());
    Set(8037, 0);
    s.SetState(2, CoreBytes("\x35\x02", 2));   // ink end
    s.SetState(1, asb(0x20));
    // The ink end before it would have added 45; only the cover's 11 gets through.
    EXPECT_EQ(Updates(), (std::vector<LONG>{11}));
    Set(3, 0);
    s.SetState(1, asb());
    // An event of another type is queued even while the device is disabled. The closing cover just
    // before it leaves no event, so exactly one remains.
    s.QueueEvent(4, 111);
    // Taken directly, because Updates() would discard the type 4 event this checks.
    const auto seen = events.Take();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, 4);
}

// A power condition comes either as a number or as a two-byte notice, and both lead to the same
// items: condition 2 and the notice '0' make item 4 read 1, condition 1 and the notice '1' make
// item 5 read 1.
TEST_F(StateTest, PowerConditionsAndNotices)
{
    Set(501, 1);
    Set(13, 1);
    CPtrCommonState& s = Make();
    s.SetState(5, 2);
    s.SetState(5, 3);
    // With 501 at 1 the conditions 2 and 3 share the code 2004, so going from one to the other
    // raises no second event. Property 14 holds the reported code. At 2, condition 2 has its own
    // code, 2002.
    EXPECT_EQ(Updates(), (std::vector<LONG>{2004}));
    EXPECT_EQ(Get(14), 2004);
    EXPECT_EQ(s.IsState(8, kDev), 1);
    Set(501, 2);
    s.SetState(5, 2);
    EXPECT_EQ(Updates(), (std::vector<LONG>{2002}));
    EXPECT_EQ(s.IsState(4, kDev), 1);
    s.EnableInitialized();
    s.SetState(5, 1);   // back after power off: recovery
    EXPECT_EQ(Updates(), (std::vector<LONG>{2001}));
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"start"}));
    EXPECT_EQ(s.IsState(5, kDev), 1);
    // Condition 0 leads back to item 6, the one that also answers before any status has come.
    s.SetState(5, 0);
    EXPECT_EQ(s.IsState(6, kDev), 1);
    s.SetState(5, 7);
    EXPECT_EQ(s.IsState(6, kDev), 1) << "a condition above 4 changes nothing";

    owner.calls.clear();
    // The literal is split because a hex escape takes every hex digit that follows: written as
    // one, the '1' would become part of the escape.
    s.SetState(5, CoreBytes("\x3B" "1", 2));   // power on without power off
    s.SetState(5, CoreBytes("\x3B" "0", 2));
    EXPECT_EQ(s.IsState(4, kDev), 1);
    // A status that arrives after the power off notice does not bring the power back: CheckError
    // keeps answering that there is no hardware until the '1' notice comes.
    s.SetState(1, asb());
    LONG ext = 0;
    EXPECT_EQ(s.CheckError(&ext), OPOS_E_NOHARDWARE);
    s.SetState(5, CoreBytes("\x3B" "1", 2));
    // The sum of the three notices since the calls were cleared; saving has to come before either
    // start.
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"save", "start", "start"}));
    EXPECT_EQ(s.IsState(5, kDev), 1);
}

// Counts are made on changes, one call with a count of 1 for each, and the order of the calls is
// part of what is checked.
TEST_F(StateTest, CoverAndErrorStatistics)
{
    Set(8544, 1, kSlp);
    Set(8540, 1, kSlp);
    CPtrCommonState& s = Make();
    s.SetState(1, asb());
    s.SetState(1, asb(0x20, 0, 0x60, 0x6E));   // cover opens with a slip at the top sensor
    // The cover has to close in between, or the next 0x20 would not be an opening.
    s.SetState(1, asb());
    s.SetState(1, asb(0x20));
    s.SetState(1, asb(0x20, 0x40));            // auto-recoverable behind the open cover: not counted
    // 0x2C is three errors in one byte, 0x20, 0x08 and 0x04, and this time the cover is closed.
    s.SetState(1, asb(0, 0x2C));
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"count 131091 1", "count 131087 1", "count 131076 1",
                                                     "count 131082 1", "count 131083 1"}));
}

// After a '#' notice, a change from offline to online is held back for a time, during which
// CheckCondition still answers offline although the status says online.
TEST_F(StateTest, AnOnlineHoldAfterTheResetNoticeRunsOnTheClock)
{
    plat::ManualClock clock(5000);
    plat::installClock(&clock);
    Set(pid::ClearBufferOnError, 1);
    CPtrCommonState& s = Make();
    LONG ext = 0;
    // Runs through the whole sequence without moving the clock, so the hold begins at the clock's
    // present time.
    auto backOnline = [&] {
        // The length is given because the notice ends in a zero byte, at which a plain string
        // would stop.
        s.SetState(6, CoreBytes("\x37#\x00", 3));
        s.SetState(1, asb(0x08));
        s.SetState(1, asb());
    };
    backOnline();
    EXPECT_EQ(Check(kRec, &ext), OPOS_E_OFFLINE);
    clock.advance(5000);
    EXPECT_EQ(Check(kRec, &ext), OPOS_E_OFFLINE) << "5000 ms still hold";
    // The limit is inclusive: a hold begun at 5000 still stands at 10000 and is over at 10001.
    clock.advance(1);
    EXPECT_EQ(Check(kRec, &ext), OPOS_SUCCESS);
    // A '$' within 1000 ms before the return cancels it; one during the hold ends it.
    s.SetState(6, CoreBytes("\x37$\x00", 3));
    // The '$' came at 10001 and the return is at 11000, which is 999 ms later and so within the
    // limit: no hold starts.
    clock.advance(999);
    backOnline();
    EXPECT_EQ(Check(kRec, &ext), OPOS_SUCCESS);
    clock.advance(1000);
    s.SetState(6, CoreBytes("\x37$\x00", 3));
    // Exactly 1000 ms after the '$' is too late to cancel, so this return is held.
    clock.advance(1000);
    backOnline();
    EXPECT_EQ(Check(kRec, &ext), OPOS_E_OFFLINE);
    // A '%' ends the running hold at once, with the clock unmoved.
    s.SetState(6, CoreBytes("\x37%\x00", 3));
    EXPECT_EQ(Check(kRec, &ext), OPOS_SUCCESS);
    // The clock is a local of this test, so it must be withdrawn before it goes out of scope.
    plat::installClock(nullptr);
}

// The rows run in order on one state, and each expects only what differs from the row before. 0x68
// is the receipt's end (24), 0x62 its near end (25) and 0x60 paper present (26). 0x6A has both
// bits set and raises the end alone. The repeated 0x60 raises nothing.
TEST_F(StateTest, RollPaperEvents)
{
    struct Row {
        BYTE b2;
        std::vector<LONG> events;
    } const rows[] = {{0x68, {24}}, {0x62, {25}}, {0x60, {26}}, {0x62, {25}}, {0x6A, {24}}, {0x60, {26}}, {0x60, {}}};
    CPtrCommonState& s = Make();
    // Sets the starting point. It raises no event of its own, or the first row would find more
    // than its 24.
    s.SetState(1, asb());
    for (const Row& r : rows) {
        s.SetState(1, asb(0, 0, r.b2));
        EXPECT_EQ(Updates(), r.events) << int(r.b2);
    }
    Set(8522, 0, kRec);
    Set(8525, 0, kRec);
    CPtrCommonState& bare = Make();
    bare.SetState(1, asb(0, 0, 0x6A));
    EXPECT_TRUE(Updates().empty());
    EXPECT_EQ(bare.IsState(11, kRec), 0);
    EXPECT_EQ(bare.IsState(12, kRec), 0);
    EXPECT_EQ(bare.IsState(13, kRec), 1);
}

// Whether the receipt's end stops the journal depends on the online bit: while offline the
// journal's check gives the receipt's 203, and once online only the receipt itself is refused.
TEST_F(StateTest, AJournalBehindAReceiptAtItsEnd)
{
    Set(8513, 1, kJrn);
    Set(8510, 1, kJrn);
    CPtrCommonState& s = Make();
    LONG ext = 0;
    s.SetState(1, asb(0x08, 0, 0x68));   // receipt at its end, offline
    EXPECT_EQ(Check(kJrn, &ext), OPOS_E_EXTENDED);
    EXPECT_EQ(ext, 203);
    s.SetState(1, asb(0, 0, 0x68));
    EXPECT_EQ(Check(kJrn, &ext), OPOS_SUCCESS);
    EXPECT_EQ(Check(kRec, &ext), OPOS_E_EXTENDED);
    EXPECT_EQ(ext, 203);
}

// Follows a form through the slip station: absent, at the top sensor, at both sensors, removed.
// The slip's check answers 10010, then 204, then success.
TEST_F(StateTest, TheSlipSensors)
{
    Set(8544, 1, kSlp);
    Set(8539, 1, kSlp);
    Set(8540, 1, kSlp);
    Set(stid::SlipRemovalWait, 1, kSlp);
    CPtrCommonState& s = Make();
    LONG ext = 0;
    s.SetState(1, asb());
    EXPECT_EQ(Check(kSlp, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 10010);
    s.SetState(1, asb(0, 0, 0x60, 0x6E));   // at the top sensor only
    EXPECT_EQ(s.IsState(21, kSlp), 1);
    // The state writes to the store as well as reading it: the wait set to 1 above is cleared once
    // a form is seen.
    EXPECT_EQ(Get(stid::SlipRemovalWait, kSlp), 0);
    EXPECT_EQ(Check(kSlp, &ext), OPOS_E_EXTENDED);
    EXPECT_EQ(ext, 204);
    EXPECT_EQ(Check(kRec, &ext), OPOS_E_ILLEGAL) << "slip mode";
    EXPECT_EQ(ext, 10010);
    s.SetState(1, asb(0, 0, 0x60, 0x6C));   // both sensors
    // Property 8042 follows the form: 1 when it is at both sensors and 0 once it is gone.
    EXPECT_EQ(Get(8042, kSlp), 1);
    EXPECT_EQ(Check(kSlp, &ext), OPOS_SUCCESS);
    s.SetState(1, asb());
    EXPECT_EQ(Get(8042, kSlp), 0);
}

// The second byte of a '5' reply carries the cartridge bits. Going from 0x02 to 0x06 raises no new
// event, since 45 was already raised, yet the extended code moves from 212 to 211. The check reads
// the present bits while the event needs a change of code.
TEST_F(StateTest, InkCartridges)
{
    Set(pid::StatusRequests, 0x11);
    Set(stid::Head, 4, kRec);
    CPtrCommonState& s = Make();
    s.SetState(1, asb());
    LONG ext = 0;
    struct Row {
        BYTE b1;
        std::vector<LONG> events;
        LONG extended;
    } const rows[] = {
        {0x02, {45}, 212}, {0x06, {}, 211}, {0x00, {48}, 0}, {0x20, {47}, 213}, {0x01, {46}, 0}, {0x00, {48}, 0},
    };
    for (const Row& r : rows) {
        s.SetState(2, CoreBytes{'\x35', char(r.b1)});
        EXPECT_EQ(Updates(), r.events) << int(r.b1);
        // Only the extended code is compared, as it is 0 when the check passes.
        Check(kRec, &ext);
        EXPECT_EQ(ext, r.extended) << int(r.b1);
    }
    s.SetState(2, CoreBytes{'\x35', '\x06'});
    Set(8039, 256, kRec);   // cyan: a cartridge this printer never reports
    for (LONG item : {26, 27, 29, 30}) EXPECT_EQ(s.IsState(item, kRec), 0) << item;
    EXPECT_EQ(s.IsState(28, kRec), 1);

    // 0x21 in place of 0x11 makes the state follow two cartridges, with the removed bits 0x04 and
    // 0x08.
    Set(pid::StatusRequests, 0x21);
    Set(8039, 0, kRec);
    CPtrCommonState& two = Make();
    two.SetState(1, asb());
    Updates();
    two.SetState(2, CoreBytes{'\x35', '\x0C'});   // cartridge 1 and 2 removed
    two.SetState(2, CoreBytes{'\x35', '\x08'});   // cartridge 1 back, 2 still out
    // Each change that leaves a cartridge out raises 45 again; 48 waits until both are back.
    EXPECT_EQ(Updates(), (std::vector<LONG>{45, 45}));
    two.SetState(2, CoreBytes{'\x35', '\x00'});
    EXPECT_EQ(Updates(), (std::vector<LONG>{48}));
}

// A cartridge near its end stops its station's output with that station's code, and raises that
// station's event.
TEST_F(StateTest, InkNearEndByStation)
{
    Set(pid::StatusRequests, 0x11);
    Set(8540, 1, kSlp);   // a full slip: the status below has the form at both sensors
    const struct {
        LONG station, presentCap, event, extended;
    } rows[] = {{kRec, 8527, 47, 213}, {kSlp, 8544, 51, 216}, {kJrn, 8513, 43, 210}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.station);
        // Just one station has a head, so the event and the code can only come from the row's
        // station. The presence set below stays set for the later rows.
        for (LONG st : {kRec, kSlp, kJrn}) Set(stid::Head, st == row.station ? 4 : 0, st);
        Set(row.presentCap, 1, row.station);
        CPtrCommonState& s = Make();
        s.SetState(1, asb(0, 0, 0x60, 0x6C));
        // Discards what the first status may have raised, leaving only the ink event for the
        // comparison.
        Updates();
        s.SetState(2, CoreBytes{'\x35', '\x20'});
        EXPECT_EQ(Updates(), std::vector<LONG>{row.event});
        LONG ext = 0;
        EXPECT_EQ(Check(row.station, &ext), OPOS_E_EXTENDED);
        EXPECT_EQ(ext, row.extended);
    }
}

// Without a store the capabilities are missing, so the cover bit in this status is not shown as an
// open cover. The power condition needs no property and is still followed.
TEST_F(StateTest, UnboundStateReadsNoStoreAndQueuesNothing)
{
    holder = nullptr;
    CPtrCommonState& s = Make();
    s.SetState(1, asb(0x20, 0, 0x6A));
    s.SetState(5, 2);
    EXPECT_TRUE(events.Take().empty());
    EXPECT_EQ(s.IsState(4, kDev), 1);
    EXPECT_EQ(s.IsState(10, kDev), 0);
    EXPECT_EQ(s.IsState(11, kRec), -1);
    EXPECT_EQ(s.IsState(21, kSlp), 0);
}

// Each logged change is a line "time<TAB>text"; the texts, without the time.
std::vector<std::string> logTexts(const std::string& path)
{
    // A file that does not exist yields no lines, which is what the run without any kinds expects.
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        // A line without a tab is marked, so it cannot match an expected text by accident.
        out.push_back(tab == std::string::npos ? "<no time> " + line : line.substr(tab + 1));
    }
    return out;
}

// The log's own folder, where every status log is written.
std::string statusLogFolder()
{
    return plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData), "PrinterServiceL/Log");
}

// The kinds are bits: 0x1 takes errors and power, 0x2 takes cover, online, paper and ink. Every
// run feeds the same steps, so the lines differ by the mask alone. The first idle status logs
// nothing.
TEST_F(StateTest, TheStatusLogRecordsEachChangeByItsKinds)
{
    Set(pid::StatusRequests, 0x11);
    Set(stid::Head, 4, kRec);
    const std::string path = plat::joinPath(statusLogFolder(), "status.log");
    const struct {
        LONG kinds;
        std::vector<std::string> lines;
    } runs[] = {
        {0x1, {"Mechanical error", "Power off", "Mechanical error cleared", "Power on"}},
        {0x2, {"Cover open", "Offline", "Paper end [Receipt]", "Ink end", "Cover closed", "Online",
               "Paper present [Receipt]"}},
        {0, {}},
    };
    for (const auto& run : runs) {
        // Removed before each run, since the log would otherwise still hold the lines of the run
        // before.
        std::filesystem::remove(path);
        CPtrCommonState& s = Make();
        s.SetLogInfo(run.kinds, u"status.log", 100);
        s.SetState(1, asb());
        // One status with four changes: 0x28 is offline and cover open, 0x04 a mechanical error,
        // 0x68 the receipt's end. The error is logged even though the cover is open.
        s.SetState(1, asb(0x28, 0x04, 0x68));
        s.SetState(5, CoreBytes("\x3B" "0", 2));
        s.SetState(2, CoreBytes("\x35\x02", 2));
        s.SetState(1, asb());
        s.SetState(5, CoreBytes("\x3B" "1", 2));
        EXPECT_EQ(logTexts(path), run.lines) << run.kinds;
        struct stat st{};
        // Without lines no file needs to exist, so its mode is not looked at.
        if (run.lines.empty()) continue;
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u);
    }
    // Past its limit the file starts again.
    { std::ofstream(path) << std::string(1001, 'x') << '\n'; }
    CPtrCommonState& s = Make();
    // The prepared file has 1002 bytes with its newline and is past a limit of 1. Its old content
    // has to be gone, leaving the new line alone.
    s.SetLogInfo(0x2, u"status.log", 1);
    s.SetState(1, asb(0x20));
    EXPECT_EQ(logTexts(path), (std::vector<std::string>{"Cover open"}));
}

// The option's folder counts for nothing: the last component, when it is a safe name, in the log
// folder; anything else logs nowhere. A link in the log's place is not written through.
TEST_F(StateTest, TheStatusLogStaysInItsFolder)
{
    const std::string outside = at("outside.log");
    const struct {
        const char16_t* option;
        const char* file;   // in the log folder; nullptr: no log
    } rows[] = {
        {u"/var/log/ptr.log", "ptr.log"},
        {u"C:\\Logs\\..\\ptr2.log", "ptr2.log"},
        {u"../../etc/ptr3.log", "ptr3.log"},
        {u"logs/", nullptr},
        {u"a b.log", nullptr},
        {u"..", nullptr},
        {u"", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(plat::toUtf8(row.option));
        // Needs no state. The result is the full path in the log folder, or an empty string when
        // the option names no usable file.
        const std::u16string file = CPtrCommonState::StatusLogFile(row.option);
        EXPECT_EQ(plat::toUtf8(file), row.file ? plat::joinPath(statusLogFolder(), row.file) : "");
    }
    const std::string linked = plat::joinPath(statusLogFolder(), "linked.log");
    { std::ofstream(outside) << "kept\n"; }
    ASSERT_EQ(::symlink(outside.c_str(), linked.c_str()), 0);
    CPtrCommonState& s = Make();
    // The option's last component leads to the link made above, so the cover change below would
    // reach the outside file if the link were followed.
    s.SetLogInfo(0x2, u"/tmp/linked.log", 100);
    s.SetState(1, asb());
    s.SetState(1, asb(0x20));
    EXPECT_EQ(plat::readFile(outside).value_or(""), "kept\n");
    EXPECT_EQ(s.IsState(10, kDev), 1) << "the state goes on without its log";
}

}   // namespace
