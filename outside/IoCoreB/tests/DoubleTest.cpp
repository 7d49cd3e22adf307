// Device core B against its double: the service base, the state, the port over fake printers, the
// preparation, process ids and statistics.
#include "outside/IoCoreB/include/DevicePreparation.h"
#include "outside/IoCoreB/include/IoCoreBDouble.h"
#include "outside/IoCoreB/include/ProcessID.h"
#include "outside/IoCoreB/include/PtrStatistics.h"
#include "outside/IoCoreB/include/ShareInfo.h"
#include "outside/IoCoreB/tests/TestSupport.h"

#include "platform/base/Clock.h"
#include "platform/base/Sync.h"
#include "platform/opos/OposConstants.h"

#include <array>
#include <atomic>
#include <cstring>
#include <map>

namespace {

using namespace iobtest;
using namespace plat::opos;
using iocore::fake::FakePrinter;

// Fixture of the tests below: each starts on its own machine root, with the fake printers and fake
// state items reset and three logical devices written. A test that needs another device writes it
// itself, as the flags test does on COM3.
class DoubleTest : public ::testing::Test {
protected:
    // The scope takes the clock by reference, so m_clock has to be declared before m_scope:
    // members are built in declaration order and destroyed in reverse, and the scope is gone
    // before the clock it was given.
    DoubleTest() : m_clock(20.0), m_scope(m_clock) {}
    void SetUp() override
    {
        // The fakes are reached through static calls and live longer than one test. Without these
        // two resets a printer left unreachable, or an item such as the power-off one set further
        // down, would carry over into the next test.
        FakePrinter::resetAll();
        iocore::fake::clearStateItems();
        // Printer1 and Drawer1 name the same port, so they are two logical devices of one physical
        // printer, and Printer2 stands apart on COM2. The tests of shared claims, shared named
        // values and shared preparation all rest on this layout.
        writeDevice(u"POSPrinter", u"Printer1", u"COM1");
        writeDevice(u"CashDrawer", u"Drawer1", u"COM1");
        writeDevice(u"POSPrinter", u"Printer2", u"COM2");
    }
    MachineRoot m_root;
    plat::ScaledClock m_clock;
    plat::ScopedClock m_scope;
};

// ---- the service base

class TestControl : public plat::com::DispatchObject {
public:
    TestControl() : DispatchObject(dispatchMap(), this) {}
    void SOStatusUpdate(LONG status) { add("status " + std::to_string(status)); }
    // The answer goes back through the pointer. ErrorEventTakesTheControlsResponse waits until
    // this OPOS_ER_CLEAR comes out of the service's FireError, so another value here would leave
    // that wait unfulfilled.
    void SOError(LONG rc, LONG ext, LONG locus, LONG* response)
    {
        add("error " + std::to_string(rc) + " " + std::to_string(ext) + " " + std::to_string(locus));
        *response = OPOS_ER_CLEAR;
    }
    void SOOutputComplete(LONG id) { add("complete " + std::to_string(id)); }
    void SODirectIO(LONG n, LONG* data, BSTR*)
    {
        add("directio " + std::to_string(n) + " " + std::to_string(*data));
    }
    void SOData(LONG status) { add("data " + std::to_string(status)); }
    // Takes the lock because a test polls got() while the queue is still delivering. The texts are
    // the kind followed by its numbers with single blanks, and the tests compare them literally,
    // so a changed format breaks their expected lists.
    void add(std::string s)
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_events.push_back(std::move(s));
    }
    // Hands out a copy made under the lock, so the caller can compare or print it while further
    // events arrive.
    std::vector<std::string> got()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_events;
    }
    static std::span<const plat::com::DispatchEntry> dispatchMap();

private:
    std::mutex m_mutex;
    std::vector<std::string> m_events;
};
// These numbers are dispatch ids, not the event types QueueEvent and RemoveAll take. An error has
// id 3 here, for instance, while the rows of the RemoveAll test quote type 4 for it.
const plat::com::DispatchEntry kControlTable[] = {
    POS_DISP_FUNCTION(TestControl, SOData, 1),         POS_DISP_FUNCTION(TestControl, SODirectIO, 2),
    POS_DISP_FUNCTION(TestControl, SOError, 3),        POS_DISP_FUNCTION(TestControl, SOOutputComplete, 4),
    POS_DISP_FUNCTION(TestControl, SOStatusUpdate, 5),
};
std::span<const plat::com::DispatchEntry> TestControl::dispatchMap() { return kControlTable; }

// A concrete service over the base with no dispatch entries of its own. It watches two points: the
// answer an error event brought back and the number of power reports from a port. Both fields are
// atomic so that a test can poll them while another thread writes.
class TestService : public CSoBase {
public:
    TestService() : CSoBase(dispatchMap(), this) {}
    static std::span<const plat::com::DispatchEntry> dispatchMap() { return {}; }
    std::atomic<LONG> lastResponse{0};
    std::atomic<int> powerEvents{0};
    // Runs the base first, so the control really gets the error, and then keeps the control's
    // answer and passes it on unchanged. An override that skipped the base would deliver nothing.
    LONG FireError(LONG rc, LONG ext, LONG locus) override
    {
        return lastResponse = CSoBase::FireError(rc, ext, locus);
    }
    // Counts the reports and drops their value: the display port test needs to see one report when
    // the printer goes away and a second one when it returns.
    void PMPowerEvent(LONG) override { ++powerEvents; }
};

// The service and its control, released at the end.
struct Opened {
    // Both objects are made with new and given up with Release, not delete, since they are
    // reference counted COM objects. The destructor is the one place that does it, so a test that
    // leaves early through an ASSERT still cleans up.
    TestControl* control = new TestControl();
    TestService* so = new TestService();
    ~Opened()
    {
        // OpenExit comes first so that event delivery has ended before either object is given up.
        // It runs for each Opened, also where OpenInit failed, was not called, or was already
        // followed by an OpenExit in the test, so OpenExit has to bear all three.
        so->OpenExit();
        so->Release();
        control->Release();
    }
};

TEST_F(DoubleTest, OpenInitKnowsThreeKindsAndReadsTheFlags)
{
    // OptionB and the unicode flag are left out of the values on purpose: further down both must
    // read 0, which shows that a missing value counts as 0 and isn't an error.
    writeDevice(u"POSPrinter", u"Flags", u"COM3",
                {{u"OptionA", 1},
                 {u"OptionC", 3},
                 {u"StandAlone", 1},
                 {u"PortOwner", 1},
                 {u"KeepOffline", 1},
                 {u"DeferredAutoDisable", 1},
                 {u"SharedUSB", 1},
                 {u"Trace", 1}});
    struct Row {
        const char* cls;
        const char* name;
        LONG kind, option, expected;
        const char* source;
    };
    // Kind and option are judged together with the key. Row 2 opens a display on a POSPrinter key,
    // so the class does not fix the kind; row 3 fails on the kind although the key exists. Rows 5
    // and 6 give the same OPOS_E_NOEXIST as a missing key, so a caller can't tell an unsafe name
    // from an absent device.
    const Row rows[] = {
        /* 0 */ {"POSPrinter", "Flags", 30, 0, OPOS_SUCCESS, "printer (30, 0)"},
        /* 1 */ {"CashDrawer", "Drawer1", 18, 1, OPOS_SUCCESS, "drawer (18, 1)"},
        /* 2 */ {"POSPrinter", "Printer1", 18, 0, OPOS_SUCCESS, "display (18, 0)"},
        /* 3 */ {"POSPrinter", "Printer1", 23, 0, OPOS_E_ILLEGAL, "another core's kind"},
        /* 4 */ {"POSPrinter", "Missing", 30, 0, OPOS_E_NOEXIST, "no key"},
        /* 5 */ {"POSPrinter", "..", 30, 0, OPOS_E_NOEXIST, "unsafe name"},
        /* 6 */ {"POS/Printer", "Printer1", 30, 0, OPOS_E_NOEXIST, "unsafe class"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        Opened o;
        EXPECT_EQ(
            o.so->OpenInit(rows[i].cls, rows[i].name, o.control->dispatch(), rows[i].kind, rows[i].option),
            rows[i].expected)
            << "row " << i << ": " << rows[i].source;
    }
    Opened o;
    ASSERT_EQ(o.so->OpenInit("POSPrinter", "Flags", o.control->dispatch(), 30, 0), OPOS_SUCCESS);
    EXPECT_EQ(o.so->m_deviceKey, u"POSPrinter\\Flags");
    EXPECT_EQ(o.so->m_optionA, 1);
    EXPECT_EQ(o.so->m_optionB, 0);
    EXPECT_EQ(o.so->m_optionC, 3);
    EXPECT_EQ(o.so->m_standAloneFlag, 1);
    EXPECT_EQ(o.so->m_portOwnerFlag, 1);
    EXPECT_EQ(o.so->m_keepOfflineFlag, 1);
    EXPECT_EQ(o.so->m_deferredAutoDisable, 1);
    EXPECT_EQ(o.so->m_sharedUsbFlag, 1);
    EXPECT_EQ(o.so->m_traceSwitch, 1);
    EXPECT_EQ(o.so->m_unicodeFlag, 0);
    ASSERT_NE(o.so->m_trace, nullptr);
    // The open flag is set by hand. The arguments are those that succeeded just before, so the
    // refusal that follows can come from this flag alone and not from the key or the kind.
    o.so->m_open = 1;
    EXPECT_EQ(o.so->OpenInit("POSPrinter", "Flags", o.control->dispatch(), 30, 0), OPOS_E_ILLEGAL)
        << "open already";
}

TEST_F(DoubleTest, CheckStateTable)
{
    // The open state is a field of the service while claimed and enabled live in the property
    // object, which is why the loop sets them in two ways. No OpenInit is needed, as CheckState
    // reads just these values.
    struct Row {
        LONG open, claimed, enabled, mask, expected;
        const char* source;
    };
    // The mask selects what is checked, in the order open, claimed, enabled, and the first unmet
    // demand gives the result. Row 3 asks for all three with open 1, claimed 1 and enabled 0,
    // which gives OPOS_E_DISABLED. Row 5 asks for enabled alone and succeeds although the service
    // is closed.
    const Row rows[] = {
        /* 0 */ {0, 0, 0, CSoBase::kMustBeOpen, OPOS_E_CLOSED, "bit 1 open"},
        /* 1 */ {1, 0, 0, CSoBase::kMustBeOpen, OPOS_SUCCESS, "open is enough"},
        /* 2 */ {1, 0, 0, CSoBase::kMustBeOpen | CSoBase::kMustBeClaimed, OPOS_E_NOTCLAIMED, "bit 2 claimed"},
        /* 3 */
        {1, 1, 0, CSoBase::kMustBeOpen | CSoBase::kMustBeClaimed | CSoBase::kMustBeEnabled, OPOS_E_DISABLED,
         "bit 4 enabled"},
        /* 4 */
        {1, 0, 1, CSoBase::kMustBeOpen | CSoBase::kMustBeEnabled, OPOS_SUCCESS, "drawer's 5: open, enabled"},
        /* 5 */ {0, 1, 1, CSoBase::kMustBeEnabled, OPOS_SUCCESS, "only the bits asked"},
        /* 6 */
        {0, 1, 1, CSoBase::kMustBeOpen | CSoBase::kMustBeEnabled, OPOS_E_CLOSED, "open checked first"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        Opened o;
        o.so->m_open = rows[i].open;
        o.so->m_property->SetNumber(PIDX_Claimed, rows[i].claimed);
        o.so->m_property->SetNumber(PIDX_DeviceEnabled, rows[i].enabled);
        EXPECT_EQ(o.so->CheckState(rows[i].mask), rows[i].expected) << "row " << i << ": " << rows[i].source;
    }
}

TEST_F(DoubleTest, PropertyObjectKeepsNumbersAndTextsUntilReset)
{
    CCommonProperty p;
    // Starts with text in it to show that a failed GetString also writes its output: the call
    // returns 1 for a property not set and leaves an empty string, not the old "x". GetNumber has
    // no such signal, an unset number simply reads 0.
    std::u16string text = u"x";
    EXPECT_EQ(p.GetNumber(PIDX_ResultCode), 0);
    EXPECT_EQ(p.GetString(text, PIDX_DeviceName), 1);
    EXPECT_EQ(text, u"");
    p.SetNumber(PIDX_ResultCode, OPOS_E_EXTENDED);
    p.SetNumber(PIDX_CapPowerReporting, 2);
    p.SetString(PIDX_DeviceName, u"RC-80T");
    EXPECT_EQ(p.GetNumber(PIDX_ResultCode), OPOS_E_EXTENDED);
    EXPECT_EQ(p.GetNumber(PIDX_CapPowerReporting), 2);
    EXPECT_EQ(p.GetString(text, PIDX_DeviceName), 0);
    EXPECT_EQ(text, u"RC-80T");
    // After Reset the text is unset again and not merely empty, so GetString goes back to
    // returning 1.
    p.Reset();
    EXPECT_EQ(p.GetNumber(PIDX_ResultCode), 0);
    EXPECT_EQ(p.GetString(text, PIDX_DeviceName), 1);
}

TEST_F(DoubleTest, RemoveAllDropsOneTypeWhileFrozen)
{
    // Built in the format TestControl writes: result, extended result and locus, the locus being
    // the 0 passed to QueueEvent below.
    const std::string kError =
        "error " + std::to_string(OPOS_E_FAILURE) + " " + std::to_string(OPOS_EX_UNRECOVERABLE) + " 0";
    struct Row {
        LONG type;
        std::vector<std::string> delivered;
        const char* source;
    };
    // Each list is what must still reach the control, in the order the events were queued: status,
    // data, error, output complete. Type 0 is no event type but stands for all of them, so its
    // list is empty.
    const Row rows[] = {
        /* 0 */ {0, {}, "0: every event"},
        /* 1 */ {COposEvent::Data, {"status 24", kError, "complete 7"}, "1: data"},
        /* 2 */ {COposEvent::Error, {"status 24", "data 5", "complete 7"}, "4: error"},
        /* 3 */ {COposEvent::OutputComplete, {"status 24", "data 5", kError}, "8: output complete"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        Opened o;
        ASSERT_EQ(o.so->OpenInit("POSPrinter", "Printer1", o.control->dispatch(), 30, 0), OPOS_SUCCESS);
        // Freezing before anything is queued keeps all four events in the queue, so RemoveAll has
        // a full queue to work on. Without it some could be delivered before the removal and the
        // lists would depend on timing.
        o.so->Freeze(1);
        EXPECT_EQ(o.so->m_property->GetNumber(PIDX_FreezeEvents), 1);
        EXPECT_EQ(o.so->IsFrozen(), 1);
        o.so->QueueEvent(COposEvent::StatusUpdate, 24, 0, 0, u"");
        o.so->QueueEvent(COposEvent::Data, 5, 0, 0, u"");
        o.so->QueueEvent(COposEvent::Error, OPOS_E_FAILURE, OPOS_EX_UNRECOVERABLE, 0, u"");
        o.so->QueueEvent(COposEvent::OutputComplete, 7, 0, 0, u"");
        // Gives a wrongly running delivery time to show itself before the check that nothing
        // arrived. This sleep is real time, not time of the test's clock.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(o.control->got().empty()) << "row " << i << ": frozen";
        o.so->m_events->RemoveAll(rows[i].type);
        o.so->Freeze(0);
        ASSERT_TRUE(eventually([&] { return o.so->m_events->Pending() == 0; })) << "row " << i;
        EXPECT_EQ(o.control->got(), rows[i].delivered) << "row " << i << ": " << rows[i].source;
    }
}

TEST_F(DoubleTest, ErrorEventTakesTheControlsResponse)
{
    Opened o;
    ASSERT_EQ(o.so->OpenInit("CashDrawer", "Drawer1", o.control->dispatch(), 18, 1), OPOS_SUCCESS);
    // The way back is what counts here: the queue calls FireError, the base calls SOError on the
    // control, the control writes its response, and TestService keeps it in lastResponse.
    o.so->QueueEvent(COposEvent::Error, OPOS_E_FAILURE, 0, OPOS_EL_OUTPUT, u"");
    ASSERT_TRUE(eventually([&] { return o.so->lastResponse.load() == OPOS_ER_CLEAR; }));
    o.so->OpenExit();
    // Queuing after OpenExit must be harmless and without effect. The control then still holds
    // exactly one event, the error from before.
    o.so->QueueEvent(COposEvent::StatusUpdate, 1, 0, 0, u"");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(o.control->got().size(), 1u) << "nothing after OpenExit";
}

TEST_F(DoubleTest, BinaryConversionTable)
{
    struct Row {
        LONG mode;
        std::u16string text;
        LONG expected;
        CoreBytes bytes;
        const char* source;
    };
    // Row 2 worked through: each character gives its low four bits and two make a byte, so '1'
    // (0x31) and '=' (0x3D) give 0x1D, and '?' (0x3F) and '0' (0x30) give 0xF0. In row 1 the 'B'
    // is 0x42 and refuses the whole text. Row 4 reads "027" as 27 and "255" as 255, the largest
    // value three digits may give.
    const Row rows[] = {
        /* 0 */ {0, u"A\u00FF", OPOS_SUCCESS, bytes({0x41, 0xFF}), "none: low byte of each character"},
        /* 1 */ {1, u"1B?0", OPOS_E_ILLEGAL, {}, "nibble: 'B' is outside 0x30..0x3F"},
        /* 2 */ {1, u"1=?0", OPOS_SUCCESS, bytes({0x1D, 0xF0}), "nibble"},
        /* 3 */ {1, u"123", OPOS_E_ILLEGAL, {}, "nibble: odd length"},
        /* 4 */ {2, u"027255", OPOS_SUCCESS, bytes({27, 255}), "decimal: three digits a byte"},
        /* 5 */ {2, u"256", OPOS_E_ILLEGAL, {}, "decimal above 255"},
        /* 6 */ {3, u"1", OPOS_E_ILLEGAL, {}, "no such conversion"},
    };
    Opened o;
    for (size_t i = 0; i < std::size(rows); ++i) {
        o.so->m_property->SetNumber(PIDX_BinaryConversion, rows[i].mode);
        CoreBytes out;
        LONG r = o.so->ConvertToBinary(rows[i].text, out);
        EXPECT_EQ(r, rows[i].expected) << "row " << i << ": " << rows[i].source;
        // The bytes are compared for a success only; what the output holds after a refused text is
        // left open, so callers should look at the result first.
        if (r == OPOS_SUCCESS) {
            EXPECT_EQ(out, rows[i].bytes) << "row " << i;
        }
    }
    // Back to mode 0 for the overload that takes a byte string, which hands its bytes through
    // unchanged.
    o.so->m_property->SetNumber(PIDX_BinaryConversion, 0);
    CoreBytes out;
    EXPECT_EQ(o.so->ConvertToBinary(std::string("\x1B\x40", 2), out), OPOS_SUCCESS);
    EXPECT_EQ(out, bytes({0x1B, 0x40}));
}

TEST_F(DoubleTest, WaitsRunOnTheClock)
{
    Opened o;
    // A manual-reset event, not signalled at first: the same wait has to run out before SetEvent
    // and succeed after it, with nothing but the event's state changed between the two calls.
    plat::UniqueHandle e{plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)};
    EXPECT_EQ(o.so->WaitForSingleObjectWPM(e.get(), 2000, 1, 0), WAIT_TIMEOUT);
    SetEvent(e.get());
    EXPECT_EQ(o.so->WaitForSingleObjectWPM(e.get(), 2000, 1, 0), WAIT_OBJECT_0);
    // Both readings come from plat::clock(), the clock the sleep is expected to follow, so the
    // check holds whatever the clock's scale is. Real time would be the wrong measure here.
    std::uint64_t before = plat::clock().nowMs();
    o.so->SleepWPM(1000, 1, 0);
    EXPECT_GE(plat::clock().nowMs() - before, 1000u);
}

// ---- the state

TEST_F(DoubleTest, PowerConditionsBecomeItems)
{
    // Items 4..8: power off, back after off, normal, offline, off and offline.
    struct Row {
        std::vector<LONG> conditions;
        std::array<LONG, 5> items;
        const char* source;
    };
    // Online has two meanings, decided by whether an off came before. In row 2 off raises the
    // power-off flag, so online gives item 5, back after off; in row 3 the flag is clear and the
    // same condition gives item 6, normal. Row 6 shows that offline does not raise the flag, and
    // row 7 that condition 0 ends the recovery.
    const Row rows[] = {
        /* 0 */ {{}, {0, 0, 1, 0, 0}, "normal at first"},
        /* 1 */ {{CPtrCommonState::PowerOff}, {1, 0, 0, 0, 0}, "2 off"},
        /* 2 */
        {{CPtrCommonState::PowerOff, CPtrCommonState::PowerOnline}, {0, 1, 0, 0, 0}, "1 after off: recovery"},
        /* 3 */ {{CPtrCommonState::PowerOnline}, {0, 0, 1, 0, 0}, "1 without off: normal"},
        /* 4 */ {{CPtrCommonState::PowerOffline}, {0, 0, 0, 1, 0}, "3 offline"},
        /* 5 */ {{CPtrCommonState::PowerOffOffline}, {0, 0, 0, 0, 1}, "4 off-offline"},
        /* 6 */
        {{CPtrCommonState::PowerOffline, CPtrCommonState::PowerOnline}, {0, 0, 1, 0, 0}, "offline is no off"},
        /* 7 */
        {{CPtrCommonState::PowerOff, CPtrCommonState::PowerOnline, CPtrCommonState::PowerNormal},
         {0, 0, 1, 0, 0},
         "0 ends the recovery"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // Made with capAsb 0 and given no status record at all: the five power items must be
        // answered from the conditions alone, which is what sets them apart from the other items.
        CPtrCommonState s(0);
        EXPECT_EQ(s.IsState(6, 0), -1) << "row " << i << ": before InitInstance";
        s.InitInstance();
        for (LONG c : rows[i].conditions) s.SetState(CPtrCommonState::KindPower, c);
        for (LONG item = 4; item <= 8; ++item)
            EXPECT_EQ(s.IsState(item, 0), rows[i].items[item - 4])
                << "row " << i << " item " << item << ": " << rows[i].source;
    }
}

TEST_F(DoubleTest, ItemsFromTheStatusRecords)
{
    struct Row {
        CoreBytes asb, ext, ink;
        LONG item, station, expected;
        const char* source;
    };
    const CoreBytes none;
    // In the extended and ink records the first byte is the header and the status starts at the
    // second: 0x41 is the idle 0x40 with bit 0x01 set. The ink record carries the receipt in its
    // second byte and the slip in its third, so in row 11 the 0x44 counts for station 1. Row 7
    // sets both paper bit pairs (0x0F = 0x0C + 0x03), and empty then hides near end.
    const Row rows[] = {
        /* 0 */ {bytes({0x10, 0x04, 0, 0}), none, none, 0, 0, 1, "b1 0x04 mechanical"},
        /* 1 */ {bytes({0x10, 0x08, 0, 0}), none, none, 1, 0, 1, "b1 0x08 cutter"},
        /* 2 */ {bytes({0x18, 0, 0, 0}), none, none, 9, 0, 1, "b0 0x08 offline"},
        /* 3 */
        {bytes({0x10, 0, 0, 0}), bytes({0x39, 0x41, 0x40, 0}), none, 9, 0, 1, "extended 0x01 offline"},
        /* 4 */ {bytes({0x30, 0, 0, 0}), none, none, 10, 0, 1, "b0 0x20 cover"},
        /* 5 */ {bytes({0x10, 0, 0x0C, 0}), none, none, 11, 0, 1, "b2 0x0C paper end"},
        /* 6 */ {bytes({0x10, 0, 0x03, 0}), none, none, 12, 0, 1, "b2 0x03 near end"},
        /* 7 */ {bytes({0x10, 0, 0x0F, 0}), none, none, 12, 0, 0, "no near end while empty"},
        /* 8 */
        {bytes({0x10, 0, 0, 0}), none, bytes({0x35, 0x41, 0x40, 0}), 26, 0, 1, "ink 0x01 cartridge removed"},
        /* 9 */ {bytes({0x10, 0, 0, 0}), none, bytes({0x35, 0x40, 0x40, 0}), 28, 0, 1, "ink OK"},
        /*10 */ {bytes({0x10, 0, 0, 0}), none, bytes({0x35, 0x48, 0x40, 0}), 30, 0, 1, "ink 0x08 near end"},
        /*11 */
        {bytes({0x10, 0, 0, 0}), none, bytes({0x35, 0x40, 0x44, 0}), 29, 1, 1, "second ink byte: station 1"},
        /*12 */
        {bytes({0x10, 0, 0, 0}), bytes({0x39, 0x60, 0x40, 0}), none, 40, 0, 1, "extended 0x20 buffer clear"},
        /*13 */ {bytes({0x10, 0, 0, 0}), none, none, 31, 0, -1, "no such item"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        CPtrCommonState s(1);
        s.InitInstance();
        // Here -1 means not known yet. Row 13 expects -1 after the status as well, because its
        // item does not exist, so a caller can't tell the two cases apart by the value.
        EXPECT_EQ(s.IsState(rows[i].item, rows[i].station), -1) << "row " << i << ": before the first status";
        // The extended and ink records go in ahead of the first automatic status. They must be
        // kept although no item can be read yet, or rows 3 and 8 to 12 would fail once the status
        // arrives.
        if (!rows[i].ext.empty()) s.SetState(CPtrCommonState::KindExtended, rows[i].ext);
        if (!rows[i].ink.empty()) s.SetState(CPtrCommonState::KindInk, rows[i].ink);
        s.SetState(CPtrCommonState::KindAsb, rows[i].asb);
        EXPECT_EQ(s.IsState(rows[i].item, rows[i].station), rows[i].expected)
            << "row " << i << ": " << rows[i].source;
    }
}

// A release forgets what the printer reported, and the next claim's statuses are taken again.
TEST_F(DoubleTest, AReleasedStateTakesTheNextClaimsStatuses)
{
    CPtrCommonState s(1);
    s.InitInstance();
    // This first status also shows that an open cover is no error to CheckError; it belongs to
    // CheckCondition.
    s.SetState(CPtrCommonState::KindAsb, bytes({0x30, 0, 0, 0}));   // the cover open
    LONG ext = 0;
    EXPECT_EQ(s.CheckError(&ext), OPOS_SUCCESS);
    // After Release the state is back to waiting, so CheckError again answers that no reply came.
    // No second InitInstance follows before the next status is fed in: a released state must take
    // records as it stands.
    s.Release();
    EXPECT_EQ(s.CheckError(&ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_REPLY);
    s.SetState(CPtrCommonState::KindAsb, bytes({0x10, 0x08, 0, 0}));
    EXPECT_EQ(s.CheckError(&ext), OPOS_E_FAILURE);
    EXPECT_EQ(ext, OPOS_EX_CUTTER);
}

TEST_F(DoubleTest, CheckErrorBeforeTheFirstStatusAndAfter)
{
    struct Row {
        LONG capAsb;
        CoreBytes asb;
        LONG power;
        LONG expected, extended;
        const char* source;
    };
    const CoreBytes none;
    // Power is looked at before the status: row 9 has a good status and still gives
    // OPOS_E_NOHARDWARE. Row 8 has the auto-recoverable bit 0x40 together with the cover bit 0x20
    // of the first byte (0x30 = 0x10 + 0x20), and there the open cover explains the stop, so no
    // error is reported.
    const Row rows[] = {
        /* 0 */ {1, none, 0, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, "CapASB bit 0: a status is awaited"},
        /* 1 */ {0, none, 0, OPOS_SUCCESS, 0, "without CapASB bit 0 nothing is awaited"},
        /* 2 */ {0, none, CPtrCommonState::PowerOff, OPOS_E_NOHARDWARE, 0, "power off"},
        /* 3 */ {1, bytes({0x10, 0, 0, 0}), 0, OPOS_SUCCESS, 0, "status received"},
        /* 4 */ {1, bytes({0x10, 0x20, 0, 0}), 0, OPOS_E_FAILURE, OPOS_EX_UNRECOVERABLE, "unrecoverable"},
        /* 5 */ {1, bytes({0x10, 0x04, 0, 0}), 0, OPOS_E_FAILURE, OPOS_EX_MECHANICAL, "mechanical"},
        /* 6 */ {1, bytes({0x10, 0x08, 0, 0}), 0, OPOS_E_FAILURE, OPOS_EX_CUTTER, "cutter"},
        /* 7 */
        {1, bytes({0x10, 0x40, 0, 0}), 0, OPOS_E_FAILURE, OPOS_EX_AUTO_RECOVERABLE, "auto-recoverable"},
        /* 8 */
        {1, bytes({0x30, 0x40, 0, 0}), 0, OPOS_SUCCESS, 0, "auto-recoverable with the cover open: the cover"},
        /* 9 */
        {1, bytes({0x10, 0, 0, 0}), CPtrCommonState::PowerOffOffline, OPOS_E_NOHARDWARE, 0, "off-offline"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        CPtrCommonState s(rows[i].capAsb);
        s.InitInstance();
        if (!rows[i].asb.empty()) s.SetState(CPtrCommonState::KindAsb, rows[i].asb);
        if (rows[i].power) s.SetState(CPtrCommonState::KindPower, rows[i].power);
        // Starts at -1 so that a success has to write 0 as well; a CheckError that left the
        // extended result alone would fail rows 1, 3 and 8.
        LONG ext = -1;
        EXPECT_EQ(s.CheckError(&ext), rows[i].expected) << "row " << i << ": " << rows[i].source;
        EXPECT_EQ(ext, rows[i].extended) << "row " << i;
        // The handle is signalled by an automatic status and by nothing else here: row 2 sets a
        // power condition without a status and its handle must stay unsignalled.
        EXPECT_EQ(WaitForSingleObject(s.GetActiveHandle(), 0) == WAIT_OBJECT_0, !rows[i].asb.empty())
            << "row " << i;
    }
}

// The printer's property store as the printer service would keep it.
class Properties : public CPtrBaseProperty {
public:
    // Tests change this map directly between two calls to switch a capability or the enabled flag.
    // The station is ignored, so one value serves each station, and an id not in the map reads 0,
    // which means absent or off.
    std::map<LONG, LONG> numbers;
    LONG GetPropertyNumber(LONG id, LONG, LONG) override { return numbers.count(id) ? numbers[id] : 0; }
    std::u16string GetPropertyString(LONG, LONG, LONG) override { return {}; }
    void SetPropertyNumber(LONG id, LONG value, LONG, LONG) override { numbers[id] = value; }
    void SetPropertyString(LONG, const std::u16string&, LONG, LONG) override {}
};

TEST_F(DoubleTest, PrinterStateAwaitsTheStatusByItsStationFlagsAndPublishesPower)
{
    Properties props;
    // The state gets the address of this pointer and reads through it at each use, so a later
    // change of props counts at once. The pointer and props therefore have to outlive the state.
    CPtrBaseProperty* holder = &props;
    Opened o;
    ASSERT_EQ(o.so->OpenInit("POSPrinter", "Printer1", o.control->dispatch(), 30, 0), OPOS_SUCCESS);
    CPtrCommonState s(&holder, o.so->m_events, nullptr);
    s.InitInstance();
    LONG ext = 0;
    EXPECT_EQ(s.CheckError(&ext), OPOS_SUCCESS) << "property 0x10002 bit 0x1 clear";
    // Same state object, no new InitInstance: setting bit 0x1 turns the last answer from success
    // into no reply, so the bit is read at the time of the check and not remembered.
    props.numbers[0x10002] = 0x1;
    EXPECT_EQ(s.CheckError(&ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_REPLY);
    // Both values are needed for the event: PowerNotify asks for power updates and DeviceEnabled
    // lets status updates pass. The published PIDX_PowerState and the queued 2002 are then two
    // separate effects of one power condition.
    props.numbers[PIDX_PowerNotify] = 1;
    props.numbers[PIDX_DeviceEnabled] = 1;
    s.SetState(CPtrCommonState::KindPower, CPtrCommonState::PowerOff);
    EXPECT_EQ(props.numbers[PIDX_PowerState], 2002);
    // The event takes the real queue to the control, so the test has to wait for it, whereas the
    // property above is already written when SetState returns.
    ASSERT_TRUE(eventually([&] { return o.control->got() == std::vector<std::string>{"status 2002"}; }));
}

// The events a state queues, as they come.
class RecordingQueue : public COposEvent {
public:
    // Has no service behind it. QueueEvent is replaced and stores the status number at once on the
    // calling thread, so tests using this queue compare directly, with no waiting and no lock.
    // Event types other than status updates are dropped.
    RecordingQueue() : COposEvent(nullptr) {}
    std::vector<LONG> statuses;
    void QueueEvent(LONG type, LONG n1, LONG, LONG, const std::u16string&) override
    {
        if (type == COposEvent::StatusUpdate) statuses.push_back(n1);
    }
};

// The status updates are both cores' decisions (outside/IoCoreCommon/StatusUpdates.h): an
// enabling's report waits for the first status, changes follow it, nothing while disabled.
TEST_F(DoubleTest, PrinterStateReportsAnEnablingAndTheChangesAfterIt)
{
    Properties props;
    // PowerNotify 1 with a CapPowerReporting other than 0 lets the power state be reported. The
    // sensors decide the rest: without 8504 no cover update would come, and without the receipt's
    // values no paper update.
    props.numbers = {{PIDX_DeviceEnabled, 1}, {PIDX_PowerNotify, 1}, {PIDX_CapPowerReporting, 2},
                     {PIDX_PowerState, 2001}, {8504, 1},  // CapCoverSensor
                     {8527, 1}, {8522, 1}, {8525, 1}};    // CapRecPresent, the receipt's two sensors
    CPtrBaseProperty* holder = &props;
    RecordingQueue queue;
    CPtrCommonState s(&holder, &queue, nullptr);
    s.InitInstance();
    s.FireStatusUpdateAll();
    EXPECT_EQ(queue.statuses, std::vector<LONG>{2001}) << "the rest waits for the first status";
    // The enabling's held-back report goes out with this first status: cover closed 12, then near
    // end 25 for b2 0x03.
    s.SetState(CPtrCommonState::KindAsb, bytes({0x10, 0, 0x03, 0}));   // closed, near end
    // Changes alone are reported now: the cover bit 0x20 gives 11, and 0x0F sets the empty and
    // near-end bits, of which empty wins and gives 24.
    s.SetState(CPtrCommonState::KindAsb, bytes({0x30, 0, 0x0F, 0}));   // open, empty
    EXPECT_EQ(queue.statuses, (std::vector<LONG>{2001, 12, 25, 11, 24}));
    props.numbers[PIDX_DeviceEnabled] = 0;
    s.SetState(CPtrCommonState::KindAsb, bytes({0x10, 0, 0, 0}));        // dropped
    s.SetState(CPtrCommonState::KindPower, CPtrCommonState::PowerOff);   // published, not reported
    EXPECT_EQ(props.numbers[PIDX_PowerState], 2002);
    props.numbers[PIDX_DeviceEnabled] = 1;
    // PowerNotify is still 1 and the device is enabled again, so coming back from off queues 2001.
    // The state was given no owner, so it has to bear a null control when the power returns.
    s.SetState(CPtrCommonState::KindPower, CPtrCommonState::PowerOnline);
    // The closed cover was already taken in while the device was disabled, so it is no change now
    // and no 12 follows; the paper went from present to near end and gives 25. Dropped updates
    // still move what the state remembers.
    s.SetState(CPtrCommonState::KindAsb, bytes({0x10, 0, 0x03, 0}));
    // A status is known by now, so the report goes out whole and at once: power 2001, cover closed
    // 12, near end 25, changed or not.
    s.FireStatusUpdateAll();
    EXPECT_EQ(queue.statuses, (std::vector<LONG>{2001, 12, 25, 11, 24, 2001, 25, 2001, 12, 25}));
}

// A family's state over the common one: SetState hands each record to its handler, the checks
// go through their parts, the status updates through QueueEvent, and the status record and
// helpers are the family's to read.
class FamilyState : public CPtrCommonState {
public:
    using CPtrCommonState::CPtrCommonState;
    // The handlers in the order they ran. It is compared as a whole, so a handler that runs twice
    // or in another place shows up as well as one that is left out.
    std::vector<std::string> calls;
    bool offlineElse = false;
    // Calls the common handler after noting the record; that call is what stores the extended
    // status, and item 40 would stay 0 without it.
    void SetExtAsb(const CoreBytes& r) override
    {
        calls.push_back("ext");
        CPtrCommonState::SetExtAsb(r);
    }
    // Does not call the common handler, which keeps nothing of this record. Writing m_status needs
    // no lock of its own, as SetState runs the handlers under the state's lock. The length is
    // tested before r[1], so a record of the header alone clears the flag.
    void Set37Header(const CoreBytes& r) override
    {
        calls.push_back("header " + r.substr(0, 2));
        m_status.resetReply = r.size() > 1 && r[1] == '#';
    }
    void SetPower(const CoreBytes& r) override
    {
        calls.push_back("power notice");
        CPtrCommonState::SetPower(r);
        WriteLog(1, r.size() > 1 && r[1] == '0' ? "Power off" : "Power on");
    }
    // Notes the event before the common one decides whether the store lets it pass, so calls can
    // hold an update that does not reach the queue.
    void QueueEvent(LONG kind, LONG value) override
    {
        calls.push_back("event " + std::to_string(value));
        CPtrCommonState::QueueEvent(kind, value);
    }
    // Replaces one part of CheckCondition. With offlineElse off it falls back to the common check,
    // so a family can add a reason without copying the rest.
    LONG CheckConditionElse(LONG* extended) override
    {
        calls.push_back("else");
        return offlineElse ? OPOS_E_OFFLINE : CPtrCommonState::CheckConditionElse(extended);
    }
    bool ResetReplied() const { return m_status.resetReply; }
    bool HaveStatus() const { return m_status.haveStatus; }
};

// Supplies the one pure virtual of the owner; the two statistics calls keep their defaults.
class CountingOwner : public CPtrStateOwner {
public:
    int recoveries = 0;
    void StartStatusThread() override { ++recoveries; }
};

TEST_F(DoubleTest, FamilyStatesReplaceSingleHandlers)
{
    Properties props;
    // PowerNotify is not set, so the power notices below change the state without queuing an
    // update. That is why the expected calls hold no event between or after the two notices.
    props.numbers = {{PIDX_DeviceEnabled, 1}, {8527, 1}, {8522, 1}, {8525, 1}};
    CPtrBaseProperty* holder = &props;
    RecordingQueue queue;
    CountingOwner owner;
    FamilyState s(&holder, &queue, &owner);
    s.InitInstance();
    // Goes in before the first status and is kept: bit 0x20 of the second byte is what item 40
    // answers 1 for after the status below.
    s.SetState(CPtrCommonState::KindExtended, bytes({'9', 0x20}));
    s.SetState(CPtrCommonState::KindHeader, bytes({'7', '#', 'x'}));
    EXPECT_TRUE(s.ResetReplied());
    s.SetState(CPtrCommonState::KindAsb, bytes({0x10, 0, 0, 0}));
    EXPECT_TRUE(s.HaveStatus());
    EXPECT_EQ(s.IsState(40, 0), 1) << "kind 3 is the extended status";
    s.SetState(CPtrCommonState::KindAsb, bytes({0x10, 0, 0x0C, 0}));
    // Passing bytes instead of a number picks the record overload: the second byte '0' says off
    // and '1' says on. Off followed by on starts the owner's recovery exactly once.
    s.SetState(CPtrCommonState::KindPower, bytes({';', '0'}));
    s.SetState(CPtrCommonState::KindPower, bytes({';', '1'}));
    EXPECT_EQ(owner.recoveries, 1);
    LONG ext = 0;
    s.offlineElse = true;
    EXPECT_EQ(s.CheckCondition(-1, &ext), OPOS_E_OFFLINE) << "the device's check is the family's";
    EXPECT_EQ(s.calls, (std::vector<std::string>{"ext", "header 7#", "event 24", "power notice", "power notice",
                                                 "else"}));
    EXPECT_EQ(queue.statuses, std::vector<LONG>{24});
}

// The receipt's roll state a family puts into its state: the paper updates while its events are
// on, and its offline-execution check while an error stop is in progress.
TEST_F(DoubleTest, RollStateOfTheReceipt)
{
    Properties props;
    props.numbers = {{PIDX_DeviceEnabled, 1}, {8522, 1}, {8525, 1}, {8510, 1}};
    CPtrBaseProperty* holder = &props;
    RecordingQueue queue;
    CPtrCommonState s(&holder, &queue, nullptr);
    s.InitInstance();
    // The roll gets the same store and the same queue as its state, so the updates of both would
    // land in one list in the order they were queued.
    auto roll = std::make_unique<CPtrRollCommonState>(&holder, &queue, 0);
    roll->InitInstance();
    // The raw pointer is taken before the move, as the state owns the roll afterwards. It stays
    // usable while s lives and no other roll is put in.
    CPtrRollCommonState* r = roll.get();
    s.SetRollState(std::move(roll));
    // The numbers expected below, step by step: near end 25; 0x0F counts as empty, 24; paper back
    // while events are off, nothing; empty again 24; paper again 26. The second 24 comes because
    // the roll went on following the paper while its events were off. Events are on without an
    // EnableEvents, so that is how a roll starts.
    s.SetState(CPtrCommonState::KindAsb, bytes({0x10, 0, 0x03, 0}));   // near end
    s.SetState(CPtrCommonState::KindAsb, bytes({0x10, 0, 0x0F, 0}));   // empty
    r->DisableEvents();
    s.SetState(CPtrCommonState::KindAsb, bytes({0x10, 0, 0x00, 0}));   // paper, not reported
    r->EnableEvents();
    s.SetState(CPtrCommonState::KindAsb, bytes({0x10, 0, 0x0C, 0}));
    s.SetState(CPtrCommonState::KindAsb, bytes({0x10, 0, 0x00, 0}));
    // No receipt in the store (CapRecPresent): the updates are the roll's alone.
    EXPECT_EQ(queue.statuses, (std::vector<LONG>{25, 24, 24, 26}));
    EXPECT_EQ(r->IsPaperEmpty(), 0);
    LONG ext = 0;
    // The check answers 0 unless an error stop is in progress, whatever the sensors say, so
    // EnableError has to come before a condition can be seen here.
    EXPECT_EQ(r->CheckConditionOfflineExecution(0, &ext), OPOS_SUCCESS) << "no error stop";
    // Three things must hold together for the next answer: the roll is empty, its error flag is
    // on, and the state is in offline execution. Kind 1000 then reaches the roll's check, which
    // uses sensor property 8510 instead of the 8522 that governs its updates.
    s.SetState(CPtrCommonState::KindAsb, bytes({0x10, 0, 0x0C, 0}));
    r->EnableError();
    s.EnableOfflineExecutionSetting();
    EXPECT_EQ(s.CheckCondition(1000, &ext), OPOS_E_EXTENDED) << "the roll's check while offline commands run";
    EXPECT_EQ(ext, OPOS_EPTR_REC_EMPTY);
    CPtrRollCommonState bare(0, 1);
    EXPECT_EQ(bare.CheckConditionOfflineExecution(0, &ext), OPOS_E_ILLEGAL) << "before InitInstance";
}

TEST_F(DoubleTest, CheckConditionTable)
{
    struct Row {
        CoreBytes asb;
        bool offlineExecution;
        LONG kind, expected, extended;
        const char* source;
    };
    // The same status gives different answers by kind. An open cover is an extended error for kind
    // 0 (row 1) but offline for kind 10 (row 2). In row 9 the first byte 0x38 is 0x10 + 0x20 +
    // 0x08: offline execution forgives the 0x08, yet kind 1002 treats the cover as kind 10 does
    // and still reports offline.
    const Row rows[] = {
        /* 0 */ {bytes({0x10, 0, 0, 0}), false, 0, OPOS_SUCCESS, 0, "all well"},
        /* 1 */ {bytes({0x30, 0, 0, 0}), false, 0, OPOS_E_EXTENDED, OPOS_EPTR_COVER_OPEN, "cover"},
        /* 2 */ {bytes({0x30, 0, 0, 0}), false, 10, OPOS_E_OFFLINE, 0, "10: an open cover is offline"},
        /* 3 */ {bytes({0x10, 0, 0x0C, 0}), false, 0, OPOS_E_EXTENDED, OPOS_EPTR_REC_EMPTY, "receipt end"},
        /* 4 */ {bytes({0x10, 0, 0x0C, 0}), false, -1, OPOS_SUCCESS, 0, "the device ignores paper"},
        /* 5 */ {bytes({0x18, 0, 0, 0}), false, -2, OPOS_E_OFFLINE, 0, "offline"},
        /* 6 */ {bytes({0x18, 0, 0, 0}), false, 1000, OPOS_E_OFFLINE, 0, "1000 without offline execution"},
        /* 7 */ {bytes({0x18, 0, 0, 0}), true, 1000, OPOS_SUCCESS, 0, "1000 in offline execution"},
        /* 8 */ {bytes({0x18, 0, 0, 0}), true, 1002, OPOS_SUCCESS, 0, "1002 in offline execution"},
        /* 9 */ {bytes({0x38, 0, 0, 0}), true, 1002, OPOS_E_OFFLINE, 0, "1002: the cover still counts"},
        /*10 */ {bytes({0x10, 0, 0, 0}), false, 7, OPOS_E_ILLEGAL, 0, "unknown kind"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        CPtrCommonState s(1);
        s.InitInstance();
        if (rows[i].offlineExecution) s.EnableOfflineExecutionSetting();
        s.SetState(CPtrCommonState::KindAsb, rows[i].asb);
        LONG ext = -1;
        EXPECT_EQ(s.CheckCondition(rows[i].kind, &ext), rows[i].expected)
            << "row " << i << ": " << rows[i].source;
        EXPECT_EQ(ext, rows[i].extended) << "row " << i;
    }
    CPtrCommonState s(1);
    s.InitInstance();
    // No status has come yet and the answer is still the wrong printer, not a missing reply. The
    // result code is OPOS_E_ILLEGAL, so the extended code is what tells a caller the reason.
    s.EnableBadDeviceSetting();
    LONG ext = 0;
    EXPECT_EQ(s.CheckCondition(0, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_PRINTER);
    // The first byte decides: 0x10 is DLE, whose commands the printer takes while offline; 0x1B is
    // ESC and is refused.
    EXPECT_EQ(s.IsOfflineExecutionCommand(bytes({0x10, 0x14, 0x01})), 1);
    EXPECT_EQ(s.IsOfflineExecutionCommand(bytes({0x1B, 0x40})), 0);
}

TEST_F(DoubleTest, StatusLogStaysInItsFolder)
{
    CPtrCommonState s(1);
    // The folders in the name, including the steps upwards, are cut off and just "drawer.log" is
    // kept, so a name from the settings can't lead the log out of its folder.
    s.SetLogInfo(3, u"..\\..\\etc\\drawer.log", 10);
    EXPECT_EQ(plat::fileName(s.LogPath()), "drawer.log");
    EXPECT_NE(s.LogPath().find("IoCoreB/Log"), std::string::npos);
    // The blank makes the name unacceptable. The path becomes empty and does not fall back to the
    // drawer.log set before, so a bad name ends the logging to the earlier file.
    s.SetLogInfo(3, u"bad name.log", 10);
    EXPECT_EQ(s.LogPath(), "");
}

// ---- the port

TEST_F(DoubleTest, PrinterAndDrawerShareThePortAndTheStatus)
{
    auto fake = FakePrinter::get(u"COM1");
    CPtrCommonState printerState(1), drawerState(1);
    printerState.InitInstance();
    drawerState.InitInstance();
    // No SetState is called in this test: what the states learn comes from the fake printer
    // through the port to these receivers, which pass it on.
    Receiver printerEvents(&printerState), drawerEvents(&drawerState);
    CSoPort printer, drawer, second;
    LONG ext = -1;
    ASSERT_EQ(printer.InitPort(u"POSPrinter\\Printer1", CSoPort::ModePrinter, &printerEvents, &ext),
              OPOS_SUCCESS);
    EXPECT_EQ(ext, 0);
    ASSERT_EQ(drawer.InitPort(u"CashDrawer\\Drawer1", CSoPort::ModeDrawer, &drawerEvents, &ext),
              OPOS_SUCCESS);
    ASSERT_EQ(second.InitPort(u"CashDrawer\\Drawer1", CSoPort::ModeDrawer, &drawerEvents, &ext),
              OPOS_SUCCESS);
    // Fails because the key is missing, and the same port object is then set up again for Printer1
    // before it claims. A failed InitPort must not spoil the object for the next one.
    EXPECT_EQ(printer.InitPort(u"CashDrawer\\Missing", CSoPort::ModeDrawer, &drawerEvents, &ext),
              OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_PRINTER_OFF);
    ASSERT_EQ(printer.InitPort(u"POSPrinter\\Printer1", CSoPort::ModePrinter, &printerEvents, &ext),
              OPOS_SUCCESS);

    // Claims are kept per logical device: the drawer joins the printer's claim and its connection,
    // while the second object of Drawer1 is refused. The timeout picks the code for that refusal,
    // OPOS_E_ILLEGAL at once for 0 and OPOS_E_TIMEOUT after waiting 200 ms.
    ASSERT_EQ(printer.Claim(0), OPOS_SUCCESS);
    ASSERT_EQ(drawer.Claim(0), OPOS_SUCCESS) << "another logical device of the printer";
    EXPECT_EQ(second.Claim(0), OPOS_E_ILLEGAL) << "a second object of the same logical device";
    EXPECT_EQ(second.Claim(200), OPOS_E_TIMEOUT);
    LONG v = -1;
    EXPECT_EQ(second.GetProperty(CSoPort::PropNotClaimedResult, &v), OPOS_SUCCESS);
    EXPECT_EQ(v, OPOS_E_CLAIMED);
    EXPECT_EQ(fake->opens(), 1u) << "one connection per printer";
    ASSERT_EQ(printer.Enable(31), OPOS_SUCCESS);
    ASSERT_EQ(drawer.Enable(31), OPOS_SUCCESS);

    // Sent once, yet both states must receive it. The wait looks for item 0 being 0, not just
    // different from 1, because the item is -1 until the first status has come.
    fake->emitData(bytes({0x14, 0x00, 0x00, 0x0F}));
    ASSERT_TRUE(
        eventually([&] { return printerState.IsState(0, 0) == 0 && drawerState.IsState(0, 0) == 0; }));
    EXPECT_EQ(WaitForSingleObject(drawerState.GetActiveHandle(), 0), WAIT_OBJECT_0);

    // Losing the connection is reported to both receivers as power 2, and their states show item
    // 4, power off. When it comes back they get 0, and because an off went before, item 5 is set
    // and not item 6.
    fake->setReachable(false);
    ASSERT_TRUE(eventually([&] {
        return printerEvents.power() == std::vector<LONG>{2} && drawerEvents.power() == std::vector<LONG>{2};
    }));
    EXPECT_EQ(drawerState.IsState(4, 0), 1);
    EXPECT_EQ(printer.GetProperty(CSoPort::PropPowerState, &v), OPOS_SUCCESS);
    EXPECT_EQ(v, 2);
    fake->setReachable(true);
    ASSERT_TRUE(eventually([&] {
        return printerEvents.power() == std::vector<LONG>({2, 0}) &&
            drawerEvents.power() == std::vector<LONG>({2, 0});
    }));
    EXPECT_EQ(drawerState.IsState(5, 0), 1) << "back after off: recovery";

    // Releasing the drawer frees its logical device for the second object, while the printer's
    // claim stays as it was and its own query gives 0.
    EXPECT_EQ(drawer.Release(), OPOS_SUCCESS);
    EXPECT_EQ(second.Claim(0), OPOS_SUCCESS) << "the drawer's logical device is free again";
    EXPECT_EQ(printer.GetProperty(CSoPort::PropNotClaimedResult, &v), OPOS_SUCCESS);
    EXPECT_EQ(v, OPOS_SUCCESS);
}

TEST_F(DoubleTest, OutputReportsItsSendKindsAndHoldsAfterAFailure)
{
    auto fake = FakePrinter::get(u"COM2");
    Receiver events;
    CSoPort port;
    LONG ext = 0;
    ASSERT_EQ(port.InitPort(u"POSPrinter\\Printer2", CSoPort::ModePrinter, &events, &ext), OPOS_SUCCESS);
    const BYTE kick[] = {0x1B, 0x70, 0x00, 0x32, 0xFF};
    // Output needs both steps, Claim and then Enable. The refusal is OPOS_EX_WRONG_MODE as the
    // direct result and not a later send report, so none of the three refused calls adds to
    // events.sends().
    EXPECT_EQ(port.Output(kick, 5, 1, CSoPort::OutQueued), OPOS_EX_WRONG_MODE) << "not claimed";
    ASSERT_EQ(port.Claim(0), OPOS_SUCCESS);
    EXPECT_EQ(port.Output(kick, 5, 1, CSoPort::OutQueued), OPOS_EX_WRONG_MODE) << "not enabled";
    ASSERT_EQ(port.Enable(31), OPOS_SUCCESS);
    EXPECT_EQ(port.Output(kick, 5, 1, 2), OPOS_EX_WRONG_MODE) << "no mode 2";
    // Scripts the next two sends of the fake: the first reports 100 and then 0, the second reports
    // 1, the failure. With output ids 1 and 2 that makes the pairs {100, 1}, {0, 1} and {1, 2}.
    fake->queueSendKinds({100, 0});
    fake->queueSendKinds({1});
    ASSERT_EQ(port.Output(kick, 5, 1, CSoPort::OutReply), OPOS_SUCCESS);
    ASSERT_EQ(port.Output(kick, 5, 2, CSoPort::OutQueued), OPOS_SUCCESS);
    ASSERT_TRUE(eventually([&] { return events.sends().size() == 3; }));
    EXPECT_EQ(events.sends(), (std::vector<std::pair<LONG, LONG>>{{100, 1}, {0, 1}, {1, 2}}));
    // After the failed send the port holds what follows until the service resumes it.
    ASSERT_EQ(port.Output(kick, 5, 3, CSoPort::OutQueued), OPOS_SUCCESS);
    ASSERT_EQ(port.Output(kick, 5, 4, CSoPort::OutQueued), OPOS_SUCCESS);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(events.sends().size(), 3u);
    // Removing works while output is held and is itself reported, as kind 2 for id 4. A second try
    // finds nothing and returns 1, which is no error code of OPOS but the sign that nothing was
    // removed.
    EXPECT_EQ(port.Remove(CSoPort::RemoveOne, 4), OPOS_SUCCESS);
    EXPECT_EQ(port.Remove(CSoPort::RemoveOne, 4), 1) << "gone already";
    // Resuming lets id 3 go out. The printer has then seen three writes, those of ids 1, 2 and 3;
    // the removed id 4 did not reach it.
    EXPECT_EQ(port.SetProperty(CSoPort::PropResumeOutput, 0), OPOS_SUCCESS);
    ASSERT_TRUE(eventually([&] { return events.sends().size() == 5; }));
    EXPECT_EQ(events.sends()[3], (std::pair<LONG, LONG>{2, 4})) << "removed";
    EXPECT_EQ(events.sends()[4], (std::pair<LONG, LONG>{0, 3}));
    EXPECT_EQ(fake->writes().size(), 3u);
    EXPECT_EQ(port.SetProperty(CSoPort::PropOutputBlocked, 1), OPOS_SUCCESS);
    EXPECT_EQ(port.Output(kick, 5, 5, CSoPort::OutQueued), OPOS_EX_WRONG_MODE) << "blocked";
    LONG v = 0;
    EXPECT_EQ(port.GetProperty(CSoPort::PropPortKind, &v), OPOS_SUCCESS);
    EXPECT_EQ(v, 2) << "the fake reports power by its connection";
    // The port kind is asked anew at each query: the same open port answers 2 before this call and
    // 1 after it.
    fake->setPortKind(1);
    EXPECT_EQ(port.GetProperty(CSoPort::PropPortKind, &v), OPOS_SUCCESS);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(port.GetProperty(99, &v), OPOS_E_ILLEGAL);
}

TEST_F(DoubleTest, UnreachablePrinterFailsTheClaim)
{
    FakePrinter::get(u"COM2")->setReachable(false);
    CSoPort port;
    LONG ext = 0;
    // InitPort has two overloads that take a pointer in this place, so a bare nullptr would be
    // ambiguous; the cast picks the one for a CPortEvents receiver. A null receiver is allowed.
    ASSERT_EQ(port.InitPort(u"POSPrinter\\Printer2", CSoPort::ModePrinter, static_cast<CPortEvents*>(nullptr),
                            &ext),
              OPOS_SUCCESS);
    // InitPort succeeded although the printer is unreachable, as it reads the settings and doesn't
    // connect. The failure shows up in the claim, and the power state then reads -1, not claimed,
    // rather than off.
    EXPECT_EQ(port.Claim(0), OPOS_E_FAILURE);
    LONG v = 0;
    EXPECT_EQ(port.GetProperty(CSoPort::PropPowerState, &v), OPOS_SUCCESS);
    EXPECT_EQ(v, -1);
}

TEST_F(DoubleTest, DisplayPortReportsToTheServiceSlots)
{
    auto fake = FakePrinter::get(u"COM1");
    Opened o;
    // Declared after the service so that it is destroyed first: the port reports into the
    // service's slots and must not outlive it.
    CSoPort port;
    LONG ext = 0;
    // Mode and receiver type must fit together: a service object with the printer mode is refused,
    // and the same object with the display mode is accepted in the next call.
    EXPECT_EQ(port.InitPort(u"POSPrinter\\Printer1", CSoPort::ModePrinter, static_cast<CSoBase*>(o.so), &ext),
              OPOS_E_ILLEGAL)
        << "the service object is the display's receiver";
    ASSERT_EQ(port.InitPort(u"POSPrinter\\Printer1", CSoPort::ModeDisplay, static_cast<CSoBase*>(o.so), &ext),
              OPOS_SUCCESS);
    ASSERT_EQ(port.Claim(0), OPOS_SUCCESS);
    ASSERT_EQ(port.Enable(31), OPOS_SUCCESS);
    fake->setReachable(false);
    ASSERT_TRUE(eventually([&] { return o.so->powerEvents.load() == 1; }));
    fake->setReachable(true);
    ASSERT_TRUE(eventually([&] { return o.so->powerEvents.load() == 2; }));
}

TEST_F(DoubleTest, NamedValuesAndTheUsbText)
{
    CSoPort printer, drawer;
    LONG ext = 0;
    ASSERT_EQ(printer.InitPort(u"POSPrinter\\Printer1", CSoPort::ModePrinter,
                               static_cast<CPortEvents*>(nullptr), &ext),
              OPOS_SUCCESS);
    ASSERT_EQ(drawer.InitPort(u"CashDrawer\\Drawer1", CSoPort::ModeDrawer, static_cast<CPortEvents*>(nullptr),
                              &ext),
              OPOS_SUCCESS);
    const char16_t name[] = u"QV.CustomValue.12";
    DWORD one = 0x31, returned = 0;
    // The name's size is in bytes and includes the terminator: 17 characters and the zero make 36.
    // Neither port has been claimed or enabled, so the named values work without a claim.
    EXPECT_EQ(printer.IOCtl(CSoPort::IoSetNumber, name, sizeof name, &one, 4, nullptr), 0);
    BYTE out[2048] = {};
    // Written through the printer's port and read through the drawer's, because the values belong
    // to the physical printer on COM1 and not to one logical device.
    EXPECT_EQ(drawer.IOCtl(CSoPort::IoGetNumber, name, sizeof name, out, sizeof out, &returned), 0);
    EXPECT_EQ(CoreBytes(reinterpret_cast<char*>(out), 4), bytes({0x31, 0, 0, 0}));
    EXPECT_EQ(returned, 4u);
    const char16_t textName[] = u"QV.Model";
    const char16_t model[] = u"RC-80T";
    // Here the size counts characters and leaves the terminator out: "RC-80T" is 6. On reading, 16
    // is again the room in characters, and the text comes back terminated, with 6 returned.
    EXPECT_EQ(printer.IOCtl(CSoPort::IoSetText, textName, sizeof textName, const_cast<char16_t*>(model), 6,
                            nullptr),
              0);
    char16_t text[16] = {};
    EXPECT_EQ(drawer.IOCtl(CSoPort::IoGetText, textName, sizeof textName, text, 16, &returned), 0);
    EXPECT_EQ(std::u16string(text), u"RC-80T");
    EXPECT_EQ(returned, 6u) << "texts count characters";
    // Room for 3 characters can't hold the 6, so the call fails instead of cutting the text.
    EXPECT_EQ(drawer.IOCtl(CSoPort::IoGetText, textName, sizeof textName, text, 3, &returned),
              static_cast<LONG>(ERROR_INSUFFICIENT_BUFFER));
    // Numbers and texts are separate: a text name asked for as a number is not found.
    EXPECT_EQ(drawer.IOCtl(CSoPort::IoGetNumber, textName, sizeof textName, out, sizeof out, &returned),
              static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    // Six bytes cover just "QV." and no terminator, so the name is refused rather than read past
    // its given size.
    EXPECT_EQ(drawer.IOCtl(CSoPort::IoGetNumber, name, 6, out, sizeof out, &returned),
              static_cast<LONG>(ERROR_INVALID_PARAMETER))
        << "the name must end inside its size";
    EXPECT_EQ(drawer.IOCtl(CSoPort::IoUsbIdentification, nullptr, 0, out, sizeof out, &returned),
              static_cast<LONG>(ERROR_NOT_SUPPORTED));
    const std::u16string usb =
        u"\\\\?\\usb#vid_0000&pid_0000#RC80T0001#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}";
    FakePrinter::get(u"COM1")->setUsbIdentification(usb);
    EXPECT_EQ(drawer.IOCtl(CSoPort::IoUsbIdentification, nullptr, 0, out, sizeof out, &returned), 0);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(out)), usb);
    EXPECT_EQ(returned, usb.size());
}

// ---- preparation, process ids, statistics

class RecordingParts : public CDevicePreparationParts {
public:
    // The second argument is what Initialize will return: 1 lets the preparation succeed and 0
    // makes it fail. The counters are atomic because the preparation may call these methods while
    // the test polls them.
    RecordingParts(LONG category, LONG initResult)
        : CDevicePreparationParts(category), m_initResult(initResult)
    {}
    LONG Initialize(LONG*) override
    {
        ++initialized;
        return m_initResult;
    }
    LONG Release(LONG*) override
    {
        ++released;
        return 0;
    }
    LONG Recover(LONG*) override
    {
        ++recovered;
        return 0;
    }
    std::atomic<int> initialized{0}, released{0}, recovered{0};

private:
    LONG m_initResult;
};

TEST_F(DoubleTest, TwoCategoriesShareOnePreparationOfThePrinter)
{
    CDevicePreparationFactory factory;
    // The keys have different classes and names but lead to the same port, COM1, and so to one
    // object. Each CreateInstance counts as a user, which the releases at the end have to match
    // one for one.
    CDevicePreparation* forPrinter = factory.CreateInstance(u"POSPrinter\\Printer1");
    CDevicePreparation* forDrawer = factory.CreateInstance(u"CashDrawer\\Drawer1");
    ASSERT_NE(forPrinter, nullptr);
    EXPECT_EQ(forPrinter, forDrawer) << "one preparation per physical printer";
    EXPECT_NE(factory.CreateInstance(u"Printer2"), forPrinter) << "a logical name of another printer";
    // The stand-alone preparation is an object of its own even for a key in use, and has its own
    // release call.
    CDevicePreparation* alone = factory.CreateInstanceForStandAlone(u"CashDrawer\\Drawer1");
    EXPECT_NE(alone, forPrinter);
    factory.ReleaseInstanceForStandAlone(u"CashDrawer\\Drawer1");

    CPtrCommonState displayState(1), drawerState(1);
    displayState.InitInstance();
    drawerState.InitInstance();
    RecordingParts display(4, 1), drawer(4, 0);   // the drawer's device check fails
    plat::UniqueHandle displayDone{plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)},
        drawerDone{plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)};
    // Set before the start so that the short interval holds from the first round; the recoveries
    // waited for below depend on how soon the state is looked at again.
    forPrinter->SetPollInterval(10);
    ASSERT_EQ(forPrinter->StartWithParts(4, displayDone.get(), &display, &displayState), OPOS_SUCCESS);
    ASSERT_EQ(forPrinter->StartWithParts(5, drawerDone.get(), &drawer, &drawerState), OPOS_SUCCESS);
    // A category can run once at a time; the second start is refused and must leave the running
    // one alone.
    EXPECT_EQ(forPrinter->StartWithParts(5, drawerDone.get(), &drawer, &drawerState), OPOS_E_ILLEGAL)
        << "runs already";
    EXPECT_EQ(WaitForSingleObject(displayDone.get(), 5000), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(drawerDone.get(), 5000), WAIT_OBJECT_0) << "signalled also after a failure";
    // The done events say that the attempt is over, not that it worked. Whoever waits on them has
    // to ask IsInitialized, which is 1 for the display and 0 for the drawer.
    EXPECT_EQ(displayState.IsInitialized(), 1);
    EXPECT_EQ(drawerState.IsInitialized(), 0);

    // The printer goes away and comes back: both recover.
    displayState.SetState(CPtrCommonState::KindPower, CPtrCommonState::PowerOff);
    drawerState.SetState(CPtrCommonState::KindPower, CPtrCommonState::PowerOff);
    // Leaves the preparation time to see the off condition before online replaces it.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    displayState.SetState(CPtrCommonState::KindPower, CPtrCommonState::PowerOnline);
    drawerState.SetState(CPtrCommonState::KindPower, CPtrCommonState::PowerOnline);
    // The drawer is recovered as well, although its first Initialize failed. Recovery goes through
    // Recover and not through Initialize again, which the count of 1 for the display confirms
    // further down.
    ASSERT_TRUE(eventually([&] { return display.recovered.load() == 1 && drawer.recovered.load() == 1; }));

    EXPECT_EQ(forPrinter->Stop(4), OPOS_SUCCESS);
    EXPECT_EQ(display.released.load(), 1);
    EXPECT_EQ(drawer.released.load(), 0) << "Stop(4) releases only category 4";
    EXPECT_EQ(forPrinter->IsRunning(5), 1);
    EXPECT_EQ(forPrinter->IsRunning(4), 0);
    EXPECT_EQ(display.initialized.load(), 1);
    factory.ReleaseInstance(u"CashDrawer\\Drawer1");
    EXPECT_EQ(drawer.released.load(), 0) << "the printer's object still holds the preparation";
    // Ends the last use and with it the drawer's category, which was still running. This has to
    // happen before the test returns: the parts, states and events are declared after the factory
    // and are destroyed before it.
    factory.ReleaseInstance(u"POSPrinter\\Printer1");
    EXPECT_EQ(drawer.released.load(), 1) << "the last user ends it";
    factory.ReleaseInstance(u"Printer2");
}

TEST_F(DoubleTest, StopBeforeThePrinterWasThereSignalsTheDoneEvent)
{
    CDevicePreparationFactory factory;
    CDevicePreparation* p = factory.CreateInstance(u"Printer2");
    // Set before the start, because with the power on Initialize could run at once and there would
    // be nothing left to stop while waiting.
    iocore::fake::setStateItem(4, -1, 1);   // power off
    RecordingParts parts(0, 1);
    CPtrCommonState state(1);
    plat::UniqueHandle done{plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)};
    ASSERT_EQ(p->StartWithParts(0, done.get(), &parts, &state), OPOS_SUCCESS);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(WaitForSingleObject(done.get(), 0), WAIT_TIMEOUT);
    EXPECT_EQ(p->Suspend(-1), OPOS_SUCCESS);
    EXPECT_EQ(p->Resume(-1), OPOS_SUCCESS);
    // Stop must signal the done event although nothing was prepared, or a caller waiting on it
    // would hang. Initialize did not run, so Release isn't called either: the two go in pairs.
    EXPECT_EQ(p->Stop(0), OPOS_SUCCESS);
    EXPECT_EQ(WaitForSingleObject(done.get(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(parts.initialized.load(), 0);
    EXPECT_EQ(parts.released.load(), 0);
    iocore::fake::clearStateItems();
    factory.ReleaseInstance(u"Printer2");
}

TEST_F(DoubleTest, ProcessIdsCompleteUpToTheNamedOne)
{
    CDeviceProcessIDManagerFactory factory;
    CDeviceProcessIDManager* m = factory.CreateInstance(u"Printer1");
    ASSERT_NE(m, nullptr);
    // Printer names are compared without regard to case. This is a second use of the same manager,
    // which is why ReleaseInstance is called twice at the end.
    EXPECT_EQ(factory.CreateInstance(u"PRINTER1"), m);
    // The lock keeps the three registrations together, as GetCompletedIDs depends on the order in
    // which ids were registered. An id given as a number becomes four upper-case hex digits, so
    // 0x10 is "0010".
    m->Lock();
    EXPECT_EQ(m->RegisterID(0x10), u"0010");
    EXPECT_EQ(m->RegisterID(0x11), u"0011");
    EXPECT_EQ(m->RegisterID(0x12), u"0012");
    m->Unlock();
    struct Row {
        const char* reply;
        std::vector<std::u16string> ids;
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {"0011", {u"0010", u"0011"}, "up to and including the one named"},
        /* 1 */ {"0012", {u"0010", u"0011", u"0012"}, "the last one: all"},
        /* 2 */ {"00AB", {}, "unknown: none"},
        /* 3 */ {"001", {}, "too short"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // Filled beforehand to show that the list is replaced and not added to, also when nothing
        // matches. Row 0 gives two ids and row 1 still finds "0010", so asking does not remove
        // ids.
        std::vector<std::u16string> ids{u"stale"};
        LONG n = m->GetCompletedIDs(reinterpret_cast<const BYTE*>(rows[i].reply),
                                    static_cast<LONG>(std::strlen(rows[i].reply)), ids);
        EXPECT_EQ(ids, rows[i].ids) << "row " << i << ": " << rows[i].source;
        EXPECT_EQ(n, static_cast<LONG>(rows[i].ids.size())) << "row " << i;
    }
    EXPECT_EQ(m->ReleaseID(u"0010"), OPOS_SUCCESS);
    EXPECT_EQ(m->ReleaseID(u"0010"), OPOS_E_ILLEGAL);
    std::vector<std::u16string> ids;
    // With "0010" released, the same reply "0011" now completes one id where it completed two in
    // row 0.
    EXPECT_EQ(m->GetCompletedIDs(reinterpret_cast<const BYTE*>("0011"), 4, ids), 1);
    factory.ReleaseInstance(u"Printer1");
    factory.ReleaseInstance(u"Printer1");
}

TEST_F(DoubleTest, ProcessIdTextsMatchTheReplyAsText)
{
    CDeviceProcessIDManager m;
    // Kept as a number's text, which a reply may match in either case. The texts registered next
    // must match exactly, so "KD0A" and "kd01" are found just as written.
    EXPECT_EQ(m.RegisterID(0x2A), u"002A");
    EXPECT_EQ(m.RegisterID(u"KD0A"), u"KD0A");
    EXPECT_EQ(m.RegisterID(u"kd01"), u"kd01");   // kept as it stands
    // Not four printable characters: nothing kept.
    EXPECT_EQ(m.RegisterID(u"KD"), u"");
    EXPECT_EQ(m.RegisterID(u"KD0AB"), u"");
    // The literal is split because a hex escape takes all hex digits that follow: written in one
    // piece, \x01A would be a single character and the text three characters long. This way it has
    // four and fails for the unprintable one.
    EXPECT_EQ(m.RegisterID(std::u16string(u"KD\x01" "A")), u"");
    EXPECT_EQ(m.Registered(), 3u);
    struct Row {
        const char* reply;
        std::vector<std::u16string> ids;
        const char* source;
    };
    // The answer runs from the oldest id up to the match. In row 1 "KD0A" is the second
    // registered, so "002A" comes with it; in row 2 the different case matches nothing and the
    // list is empty.
    const Row rows[] = {
        /* 0 */ {"002a", {u"002A"}, "a number's text in lower case"},
        /* 1 */ {"KD0A", {u"002A", u"KD0A"}, "a text as registered, with what came before"},
        /* 2 */ {"kd0a", {}, "a text in another case is another id"},
        /* 3 */ {"kd01", {u"002A", u"KD0A", u"kd01"}, "the lower-case text exactly"},
        /* 4 */ {"KD0B", {}, "not registered"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        std::vector<std::u16string> ids;
        const LONG n = m.GetCompletedIDs(reinterpret_cast<const BYTE*>(rows[i].reply), 4, ids);
        EXPECT_EQ(ids, rows[i].ids) << "row " << i << ": " << rows[i].source;
        EXPECT_EQ(n, static_cast<LONG>(rows[i].ids.size())) << "row " << i;
    }
    EXPECT_EQ(m.ReleaseID(u"KD0A"), OPOS_SUCCESS);
    EXPECT_EQ(m.ReleaseID(u"KD0A"), OPOS_E_ILLEGAL);
    // Releasing follows the same rule as matching: the number's id is found in lower case too.
    // "kd01" is the one id left.
    EXPECT_EQ(m.ReleaseID(u"002a"), OPOS_SUCCESS);
    EXPECT_EQ(m.Registered(), 1u);
}

TEST_F(DoubleTest, DrawerStatisticsByName)
{
    CDrawerStatistics s(u"CashDrawer\\Drawer1");
    struct Row {
        LONG id;
        const char* name;
    };
    const Row rows[] = {
        /* 0 */ {CDrawerStatistics::HoursPoweredCount, "HoursPoweredCount"},
        /* 1 */ {CDrawerStatistics::CommunicationErrorCount, "CommunicationErrorCount"},
        /* 2 */ {CDrawerStatistics::DrawerGoodOpenCount, "DrawerGoodOpenCount"},
        /* 3 */ {CDrawerStatistics::DrawerFailedOpenCount, "DrawerFailedOpenCount"},
        /* 4 */ {0x20004, ""},
    };
    // Names are available before InitStatistics, since they come from the counter list and not
    // from the file. An id past the drawer's list gives an empty name.
    for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(s.NameOf(rows[i].id), rows[i].name) << "row " << i;
    ASSERT_EQ(s.InitStatistics(), OPOS_SUCCESS);
    EXPECT_EQ(s.GetClaimedDevice(), 1);
    EXPECT_EQ(s.SetValue(CDrawerStatistics::DrawerGoodOpenCount, 1), OPOS_SUCCESS);
    // The calls add 1 and 2, and the 3 read by the second object below is the sum. The unknown id
    // 0x20004 is refused and must not disturb it.
    EXPECT_EQ(s.SetValue(CDrawerStatistics::DrawerGoodOpenCount, 2), OPOS_SUCCESS) << "SetValue adds";
    EXPECT_EQ(s.SetValue(0x20004, 1), OPOS_E_ILLEGAL);
    // Writes the file. The second object can see the values only because this comes before its
    // InitStatistics.
    ASSERT_EQ(s.ExitStatistics(), OPOS_SUCCESS);

    CDrawerStatistics again(u"CashDrawer\\Drawer1");
    ASSERT_EQ(again.InitStatistics(), OPOS_SUCCESS);
    EXPECT_EQ(again.Value(CDrawerStatistics::DrawerGoodOpenCount), 3) << "kept in the file";
    std::u16string xml;
    LONG ext = 0;
    ASSERT_EQ(again.RetrieveStatistics(xml, &ext), OPOS_SUCCESS);
    std::string x = plat::toUtf8(xml);
    EXPECT_NE(x.find("<Name>DrawerGoodOpenCount</Name>"), std::string::npos) << x;
    EXPECT_NE(x.find("UPOS=\"CashDrawer\""), std::string::npos) << x;
    EXPECT_TRUE(plat::fileExists(plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData),
                                                "IoCoreB/Statistics/CashDrawer.Drawer1.xml")));

    CDispStatistics display(u"LineDisplay\\Display1");
    // Starts at -1 to show that an attribute not set is written as 0 with a success, and not
    // reported as missing.
    LONG value = -1;
    EXPECT_EQ(display.GetAttribute(3, &value), OPOS_SUCCESS);
    EXPECT_EQ(value, 0);
    display.SetAttribute(3, 7);
    EXPECT_EQ(display.GetAttribute(3, &value), OPOS_SUCCESS);
    EXPECT_EQ(value, 7);
    // Each device class has its own counter list: 0x20005 and 0x20006 have names here, while the
    // drawer's list ends at 0x20003.
    CPtrStatistics printer(u"POSPrinter\\Printer1");
    EXPECT_EQ(printer.NameOf(0x20006), "PaperCutCount");
    EXPECT_EQ(printer.NameOf(0x20005), "NVRAMWriteCount");
}

TEST_F(DoubleTest, JournalSharesAndQueuesByName)
{
    CShareInfoFactory f;
    EXPECT_EQ(f.CreateEJPtrShareInfoPtr(u""), nullptr);
    // Two uses of one name reach the same share, so the mark set through one is read through the
    // other. Each pointer obtained is given back by its own release.
    IEJPtrShareAccessPtr* a = f.CreateEJPtrShareInfoPtr(u"PRINTER1");
    IEJPtrShareAccessPtr* b = f.CreateEJPtrShareInfoPtr(u"PRINTER1");
    (*a)->SetClaimedMark(1);
    EXPECT_EQ((*b)->GetClaimedMark(), 1);
    IEJPtrStoreAccessPtr* q = f.CreateEJPtrStoreQueuePtr(u"PRINTER1");
    // Pushes one record more than the queue holds, numbered from 0. A full queue drops its oldest
    // instead of refusing the new one, so "0" is gone and the first Pop gives "1".
    for (size_t i = 0; i < IEJPtrStoreQueue::kLimit + 1; ++i) {
        CEJTransactionData record;
        record.SetCommand(std::to_string(i));
        (*q)->Push(record);
    }
    EXPECT_EQ((*q)->Size(), IEJPtrStoreQueue::kLimit);
    CEJTransactionData first;
    ASSERT_TRUE((*q)->Pop(first));
    EXPECT_EQ(first.GetCommand(), "1") << "the oldest went first";
    for (auto* p : {a, b}) f.ReleaseEJPtrShareInfoPtr(p);
    f.ReleaseEJPtrStoreQueuePtr(q);
}

// The one-byte flags of a share: each side writes its own, the other reads it, and no flag
// touches another.
TEST_F(DoubleTest, JournalShareFlagsAreOneByteEachBetweenTheTwoSides)
{
    CShareInfoFactory f;
    IEJPtrShareAccessPtr* printerSide = f.CreateEJPtrShareInfoPtr(u"PRINTER1");
    IEJPtrShareAccessPtr* journalSide = f.CreateEJPtrShareInfoPtr(u"PRINTER1");
    IEJPtrShareInfo& p = **printerSide;
    IEJPtrShareInfo& j = **journalSide;
    using Read = BYTE (*)(IEJPtrShareInfo&);
    // What each reader of the other side sees: capture, settings changed, reserved, claimed,
    // claiming, busy.
    const Read reads[] = {
        [](IEJPtrShareInfo& s) { return s.GetJournalCapture(); },
        [](IEJPtrShareInfo& s) { return s.GetSettingsChanged(); },
        [](IEJPtrShareInfo& s) { return s.GetJournalReserved(); },
        [](IEJPtrShareInfo& s) { return s.GetPrinterClaimed(); },
        [](IEJPtrShareInfo& s) { return s.GetPrinterClaiming(); },
        [](IEJPtrShareInfo& s) { return s.GetJournalBusy(); },
    };
    // One write and where it must show: flag is the position in reads of the getter that has to
    // change. The settings flag has two rows because both sides write it.
    struct Row {
        void (*write)(IEJPtrShareInfo&, BYTE);
        IEJPtrShareInfo* writer;
        IEJPtrShareInfo* reader;
        size_t flag;
    };
    const Row rows[] = {
        /* 0 */ {[](IEJPtrShareInfo& s, BYTE v) { s.SetJournalCapture(v); }, &j, &p, 0},
        /* 1 */ {[](IEJPtrShareInfo& s, BYTE v) { s.SetSettingsChanged(v); }, &j, &p, 1},
        /* 2 */ {[](IEJPtrShareInfo& s, BYTE v) { s.SetSettingsChanged(v); }, &p, &j, 1},
        /* 3 */ {[](IEJPtrShareInfo& s, BYTE v) { s.SetJournalReserved(v); }, &j, &p, 2},
        /* 4 */ {[](IEJPtrShareInfo& s, BYTE v) { s.SetPrinterClaimed(v); }, &p, &j, 3},
        /* 5 */ {[](IEJPtrShareInfo& s, BYTE v) { s.SetPrinterClaiming(v); }, &p, &j, 4},
        /* 6 */ {[](IEJPtrShareInfo& s, BYTE v) { s.SetJournalBusy(v); }, &j, &p, 5},
    };
    for (size_t f = 0; f < std::size(reads); ++f) EXPECT_EQ(reads[f](p), 0) << "flag " << f << " at first";
    for (size_t i = 0; i < std::size(rows); ++i) {
        // 0xA5 instead of 1 shows that the whole byte is carried and not reduced to a truth value.
        // All six getters are read after each write, so a write that spilled into a neighbouring
        // flag would be seen.
        rows[i].write(*rows[i].writer, 0xA5);
        for (size_t f = 0; f < std::size(reads); ++f)
            EXPECT_EQ(reads[f](*rows[i].reader), f == rows[i].flag ? 0xA5 : 0) << "row " << i << " flag " << f;
        // Clears the flag again, so that the next row may expect 0 from all the others.
        rows[i].write(*rows[i].writer, 0);
    }
    p.SetPrinterClaimed(1);
    EXPECT_EQ(p.GetClaimedMark(), 0) << "the claimed flag is not the set-up's claimed mark";
    EXPECT_EQ(p.GetFlags(), 0);
    for (auto* s : {printerSide, journalSide}) f.ReleaseEJPtrShareInfoPtr(s);
}

IUnknown* createTestService() { return new TestService(); }
// Ties the class name to the function that makes an object; the factory below creates its objects
// through it.
const CSoRuntimeClass kTestServiceClass{"TestService", &createTestService};
constexpr CLSID kTestClsid = plat::com::guid("{0B5C7E21-6A9D-4F38-8E2B-3C1D5A7F9E04}");

TEST_F(DoubleTest, FactoryMakesObjectsOfItsClassAndTheyFindTheirModule)
{
    // Constructing the factory is enough to make the class known: the static GetClassObject finds
    // it by its class id with no further call.
    COleObjectFactoryApart factory(kTestClsid, &kTestServiceClass, FALSE, u"IoCoreBTest.Service.1");
    void* pv = nullptr;
    // An interface id stands in as a class id nobody registered, so the lookup fails with the
    // usual COM answer.
    EXPECT_EQ(COleObjectFactoryApart::GetClassObject(IID_IUnknown, IID_IClassFactory, &pv),
              CLASS_E_CLASSNOTAVAILABLE);
    ASSERT_EQ(COleObjectFactoryApart::GetClassObject(kTestClsid, IID_IClassFactory, &pv), S_OK);
    auto* cf = static_cast<IClassFactory*>(pv);
    void* obj = nullptr;
    ASSERT_EQ(cf->CreateInstance(nullptr, IID_IDispatch, &obj), S_OK);
    ASSERT_NE(obj, nullptr);
    static_cast<IDispatch*>(obj)->Release();
    // Gives back the reference GetClassObject handed out. The factory lives on the stack, so this
    // has to be done before the test ends.
    cf->Release();
    TestService so;
    std::u16string folder;
    // The path is found through the service's class and not through the core library: TestService
    // is compiled into the test program, so the program's own folder is expected.
    ASSERT_EQ(so.GetSoPath(folder), 0);
    EXPECT_EQ(plat::toUtf8(folder), plat::programFolder()) << "the test program holds the service class";
}

}   // namespace
