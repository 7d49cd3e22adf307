// The control's property routing on a recording property store: which state a read or write
// needs, which station's value it means, the values that come from the printer state, the writes
// with their own rules, the ErrorEvent values, ClearOutput, CheckStation and the defaults at open.
#include "printerkit/devcore/tests/CoreDouble.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/control/CPtrCommonCtl.h"
#include "posprinter/devcore/CoreA.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/text/CPtrPageMode.h"
#include "printerkit/text/CPtrRotate.h"
#include "printerkit/parts/CPtrTransaction.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"
#include "printerkit/devcore/tests/PropertyDouble.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

constexpr LONG kCommon = -2, kDevice = -1;

// Keeps values by id and exact station, and logs every access as "get|set id station internal".
class RecordingProperty : public PropertyDouble {
public:
    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override
    {
        log.push_back(entry("get", id, station, internal));
        auto it = numbers.find({id, station});
        return it == numbers.end() ? 0 : it->second;
    }
    void SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal) override
    {
        log.push_back(entry("set", id, station, internal) + " = " + std::to_string(value));
        numbers[{id, station}] = value;
    }
    std::u16string GetPropertyString(LONG id, LONG station, LONG internal) override
    {
        log.push_back(entry("get", id, station, internal));
        auto it = strings.find({id, station});
        return it == strings.end() ? u"" : it->second;
    }
    void SetPropertyString(LONG id, const std::u16string& value, LONG station, LONG internal) override
    {
        log.push_back(entry("set", id, station, internal) + " = " + plat::toUtf8(value));
        strings[{id, station}] = value;
    }
    LONG QueryStationExtendedFonts(LONG station) override { return extendedFonts[station]; }
    LONG GetUnicodeFunction() override { return 1; }
    static std::string entry(const char* what, LONG id, LONG station, LONG internal)
    {
        return std::string(what) + " " + std::to_string(id) + " " + std::to_string(station) + " " +
            std::to_string(internal);
    }
    // Without the log.
    LONG value(LONG id, LONG station) { return numbers[{id, station}]; }
    void put(LONG id, LONG station, LONG v) { numbers[{id, station}] = v; }

    std::map<std::pair<LONG, LONG>, LONG> numbers;
    std::map<std::pair<LONG, LONG>, std::u16string> strings;
    std::map<LONG, LONG> extendedFonts;
    std::vector<std::string> log;
};

// The port part: only its claim state and its setting part count here.
class ClaimIO : public CPtrIO {
public:
    ClaimIO() : CPtrIO(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) {}
    CPtrBaseSetting* CreateSetting() override { return new TagSetting; }
    LONG GetPortProperty(LONG id, LONG* value) override
    {
        if (id == 6 && portClaim >= 0) *value = portClaim;
        return 0;
    }
    LONG RemoveOutput(LONG kind, LONG id) override
    {
        removed.emplace_back(kind, id);
        return 0;
    }
    TagSetting& Tags() { return *static_cast<TagSetting*>(GetSetting()); }
    LONG portClaim = -1;   // -1: the port gives nothing
    std::vector<std::pair<LONG, LONG>> removed;
};

class SidewaysRotate : public CPtrRotate {
public:
    using CPtrRotate::CPtrRotate;
    LONG IsSideways() override { return sideways; }
    LONG sideways = 0;
};

class TestOptions : public CPtrOptions {
public:
    using CPtrOptions::CPtrOptions;
    LONG GetOption(LONG id, LONG* value) override
    {
        auto it = values.find(id);
        *value = it == values.end() ? -1 : it->second;
        return 0;
    }
    std::map<LONG, LONG> values;
};

// A control whose parts the test places; it frees none of them.
class PlacedControl : public CPtrCommonCtl {
public:
    explicit PlacedControl(::COposEvent* events) : CPtrCommonCtl(nullptr, nullptr, events) {}
    ~PlacedControl() override
    {
        m_property = nullptr;
        m_io = nullptr;
        m_state = nullptr;
        m_options = nullptr;
        m_rotate = {};
        m_transaction = {};
        m_journalTransaction = {};
        m_pageMode = {};
    }
    using CPtrCommonCtl::m_ejState;
    using CPtrCommonCtl::m_io;
    using CPtrCommonCtl::m_journalTransaction;
    using CPtrCommonCtl::m_options;
    using CPtrCommonCtl::m_pageMode;
    using CPtrCommonCtl::m_property;
    using CPtrCommonCtl::m_rotate;
    using CPtrCommonCtl::m_state;
    using CPtrCommonCtl::m_transaction;
    void SetDeviceEnabled(LONG value) override { enabledWrites.push_back(value); }
    LONG RecoverFromError(LONG*, BSTR*, LONG* ext) override
    {
        ++recovered;
        *ext = 0;
        return OPOS_SUCCESS;
    }
    std::vector<LONG> enabledWrites;
    int recovered = 0;
};

class ControlProperties : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        iocore::fake::clearStateItems();
        propertyPtr = &property;
        control = std::make_unique<PlacedControl>(&serviceEvents);
        control->m_property = &property;
        control->m_io = &io;
        state.reset(devcore::MakeState(&propertyPtr, &serviceEvents, control.get()));
        control->m_state = state.get();
        for (LONG s = 0; s < 2; ++s) {
            rotate[s] = std::make_unique<SidewaysRotate>(s, &propertyPtr, nullptr, nullptr);
            control->m_rotate[static_cast<size_t>(s)] = rotate[s].get();
        }
        options = std::make_unique<TestOptions>(u"POSPrinter\\Printer1", &propertyPtr);
        control->m_options = options.get();
    }
    void TearDown() override
    {
        control.reset();
        state.reset();
        iocore::fake::clearStateItems();
        MachineRootTest::TearDown();
    }
    void status(bool claimed, bool enabled)
    {
        for (LONG level : {kCommon, kDevice}) {
            property.put(PIDX_Claimed, level, claimed ? 1 : 0);
            property.put(PIDX_DeviceEnabled, level, enabled ? 1 : 0);
        }
    }
    LONG rc() { return property.value(PIDX_ResultCode, kDevice); }
    LONG rce() { return property.value(PIDX_ResultCodeExtended, kDevice); }
    // The property part's accesses of one call, without the state checks' reads of Claimed and
    // DeviceEnabled.
    std::vector<std::string> accesses()
    {
        std::vector<std::string> out;
        for (const auto& l : property.log)
            if (l.rfind("get 1 ", 0) != 0 && l.rfind("get 3 ", 0) != 0) out.push_back(l);
        property.log.clear();
        return out;
    }

    RecordingProperty property;
    CPtrBaseProperty* propertyPtr = nullptr;
    RecordingEvents events;
    CoreEventsRelay serviceEvents{&events};
    ClaimIO io;
    std::unique_ptr<PlacedControl> control;
    std::unique_ptr<CPtrBaseState> state;
    std::unique_ptr<SidewaysRotate> rotate[2];
    std::unique_ptr<TestOptions> options;
};

// Every station holds a value of its own: 10 + station, 20 device, 30 common.
void seed(RecordingProperty& p, LONG id)
{
    for (LONG s : {0, 1, 2}) p.put(id, s, 10 + s);
    p.put(id, kDevice, 20);
    p.put(id, kCommon, 30);
}

TEST_F(ControlProperties, NumberReads)
{
    enum Need { None, Claimed, Ready };
    struct Row {
        LONG id;
        Need need;                                  // the least state that gives the value
        LONG value;                                 // with the state given
        std::vector<std::pair<LONG, LONG>> extra;   // (id, station) set to 1 before the read
    } rows[] = {
        /*  0 */ {PIDX_Claimed, None, 1, {}},   // open only
        /*  1 */ {PIDX_DeviceEnabled, Claimed, 1, {}},
        /*  2 */ {PIDX_ResultCode, None, 30, {}},
        /*  3 */ {PIDX_State, None, 30, {}},
        /*  4 */ {PIDX_DataCount, None, 0, {}},   // not routed: 0
        /*  5 */ {PIDX_CapUpdateFirmware, None, 30, {}},
        /*  6 */ {8001, None, 30, {}},    // AsyncMode
        /*  7 */ {8002, Ready, 30, {}},   // CharacterSet
        /*  8 */ {8008, Ready, 0, {}},    // JrnLineChars without a journal
        /*  9 */ {8008, Ready, 12, {{pid::CapJrnPresent, 2}}},
        /* 10 */ {8016, Ready, 0, {}},   // RecLineChars without a receipt
        /* 11 */ {8016, Ready, 10, {{stid::CapPresent, 0}}},
        /* 12 */ {8026, Ready, 11, {{pid::CapSlpPresent, 1}}},
        /* 13 */ {8039, Ready, 12, {}},   // journal, no capability asked
        /* 14 */ {8042, Ready, 11, {}},   // SlpPrintSide
        /* 15 */ {8035, None, 30, {}},    // ErrorLevel
        /* 16 */ {8510, None, 12, {}},    // journal capability
        /* 17 */ {8520, None, 10, {}},    // receipt capability
        /* 18 */ {8540, None, 11, {}},    // slip capability
        /* 19 */ {8562, None, 10, {}},
        /* 20 */ {8563, None, 11, {}},
        /* 21 */ {8550, None, 12, {}},
        /* 22 */ {9999, None, 0, {}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        seed(property, r.id);
        for (auto [id, station] : r.extra) property.put(id, station, 1);
        // With less than the state the id needs, 0.
        if (r.need != None) {
            status(r.need == Ready, false);
            if (r.need == Claimed) status(false, false);
            EXPECT_EQ(control->GetPropertyNumber(r.id), 0) << "row " << i;
        }
        status(true, true);
        EXPECT_EQ(control->GetPropertyNumber(r.id), r.value) << "row " << i;
        property.numbers.clear();
    }
}

TEST_F(ControlProperties, LiveValuesAndPowerState)
{
    status(true, true);
    struct Row {
        LONG id;
        LONG item, station;   // the state item that makes it 1
        LONG sensor;          // the sensor property it needs (at the station), 0 for none
    } rows[] = {
        /* 0 */ {8003, 10, 0, 0},      // CoverOpen
        /* 1 */ {8006, 11, 2, 0},      // JrnEmpty
        /* 2 */ {8012, 12, 2, 0},      // JrnNearEnd
        /* 3 */ {8014, 11, 0, 0},      // RecEmpty
        /* 4 */ {8021, 12, 0, 0},      // RecNearEnd
        /* 5 */ {8024, 38, 1, 8539},   // SlpEmpty
        /* 6 */ {8032, 12, 1, 8543},   // SlpNearEnd
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        iocore::fake::clearStateItems();
        iocore::fake::setStateItem(rows[i].item, rows[i].station, 1);
        if (rows[i].sensor) {
            // Without its sensor the value is 0, and the printer state is not asked.
            iocore::fake::setStateItem(rows[i].item, rows[i].station, 1);
            EXPECT_EQ(control->GetPropertyNumber(rows[i].id), 0) << "row " << i;
            property.put(rows[i].sensor, rows[i].station, 1);
        }
        EXPECT_EQ(control->GetPropertyNumber(rows[i].id), 1) << "row " << i;
        iocore::fake::setStateItem(rows[i].item, rows[i].station, 0);
        EXPECT_EQ(control->GetPropertyNumber(rows[i].id), 0) << "row " << i;
    }

    // PowerState: 2000 unless PowerNotify is 1 and the device enabled; then the device-level value.
    property.put(PIDX_PowerState, kDevice, 2001);
    EXPECT_EQ(control->GetPropertyNumber(PIDX_PowerState), 2000);
    property.put(PIDX_PowerNotify, kCommon, 1);
    EXPECT_EQ(control->GetPropertyNumber(PIDX_PowerState), 2001);
    status(true, false);
    EXPECT_EQ(control->GetPropertyNumber(PIDX_PowerState), 2000);
}

TEST_F(ControlProperties, CartridgeStates)
{
    status(true, true);
    // Unknown without CartridgeNotify, then the items in their order: 28, 29, 26, 30, 27.
    iocore::fake::setStateItem(28, 0, 1);
    EXPECT_EQ(control->GetPropertyNumber(8040), 0x10000000);
    property.put(8037, kCommon, 1);
    struct Row {
        std::vector<LONG> items;
        LONG station, id, state;
    } rows[] = {
        /* 0 */ {{28, 29}, 0, 8040, 0},
        /* 1 */ {{29, 26}, 0, 8040, 1},
        /* 2 */ {{26, 30}, 2, 8038, 2},
        /* 3 */ {{30, 27}, 1, 8043, 8},
        /* 4 */ {{27}, 1, 8043, 4},
        /* 5 */ {{}, 0, 8040, 0x10000000},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        iocore::fake::clearStateItems();
        for (LONG item : {26, 27, 28, 29, 30}) iocore::fake::setStateItem(item, rows[i].station, 0);
        for (LONG item : rows[i].items) iocore::fake::setStateItem(item, rows[i].station, 1);
        EXPECT_EQ(control->GetPropertyNumber(rows[i].id), rows[i].state) << "row " << i;
    }
    status(true, false);
    EXPECT_EQ(control->GetPropertyNumber(8040), 0x10000000);
}

TEST_F(ControlProperties, ClaimCheckAsksThePort)
{
    status(false, false);
    EXPECT_EQ(control->CheckState(kMustBeOpen), OPOS_SUCCESS);
    EXPECT_EQ(control->CheckState(kMustBeOpen | kMustBeClaimed),
              OPOS_E_NOTCLAIMED);   // the port gives nothing
    io.portClaim = OPOS_E_CLAIMED;
    EXPECT_EQ(control->CheckState(kMustBeClaimed), OPOS_E_CLAIMED);
    io.portClaim = 0;   // the port is this object's, as during the claim's set-up
    EXPECT_EQ(control->CheckState(kMustBeClaimed), OPOS_SUCCESS);
    EXPECT_EQ(control->CheckState(kMustBeClaimed | kMustBeEnabled), OPOS_E_DISABLED);
    status(true, true);
    EXPECT_EQ(control->CheckState(kMustBeOpen | kMustBeClaimed | kMustBeEnabled), OPOS_SUCCESS);
}

TEST_F(ControlProperties, NumberWrites)
{
    struct Row {
        const char* what;
        LONG id, value;
        bool claimed, enabled;
        std::function<void(RecordingProperty&, PlacedControl&)> arrange;
        LONG rc, ext;   // -1: the property part's own (no result written here)
        std::vector<std::string> writes;
    } rows[] = {
        /*  0 */ {"BinaryConversion", 11, 1, false, false, nullptr, -1, -1, {"set 11 0 0 = 1"}},
        /*  1 */ {"MapMode", 8013, 2, false, false, nullptr, -1, -1, {"set 8013 0 0 = 2"}},
        /*  2 */ {"PowerNotify while disabled", 13, 1, true, false, nullptr, -1, -1, {"set 13 0 0 = 1"}},
        /*  3: refused while enabled */
        {"PowerNotify while enabled",
         13,
         1,
         true,
         true,
         nullptr,
         106,
         0,
         {"set 7 -1 1 = 0", "set 6 -1 1 = 106"}},
        /*  4 */
        {"CartridgeNotify while enabled",
         8037,
         1,
         true,
         true,
         nullptr,
         106,
         0,
         {"set 7 -1 1 = 0", "set 6 -1 1 = 106"}},
        /*  5 */ {"JrnLineChars", 8008, 40, true, true, nullptr, -1, -1, {"set 8008 2 0 = 40"}},
        /*  6 */ {"RecLineSpacing", 8018, 30, true, true, nullptr, -1, -1, {"set 8018 0 0 = 30"}},
        /*  7 */ {"SlpLineSpacing", 8029, 30, true, true, nullptr, -1, -1, {"set 8029 1 0 = 30"}},
        /*  8 */
        {"RecLineChars needs enabled",
         8016,
         42,
         true,
         false,
         nullptr,
         105,
         0,
         {"set 7 -1 1 = 0", "set 6 -1 1 = 105"}},
        /*  9 */
        {"PageModeHorizontalPosition", 8047, 5, false, false, nullptr, -1, -1, {"set 8047 -2 0 = 5"}},
        /* 10: read-only */
        {"CapRecPresent", 8527, 1, true, true, nullptr, 106, 0, {"set 7 -1 1 = 0", "set 6 -1 1 = 106"}},
        /* 11 */ {"DataCount", 12, 1, true, true, nullptr, 106, 0, {"set 7 -1 1 = 0", "set 6 -1 1 = 106"}},
        /* 12 */ {"FreezeEvents", 4, 1, false, false, nullptr, -1, -1, {}},
        /* 13: without a bar-code station */
        {"RotateSpecial",
         8036,
         1,
         false,
         false,
         nullptr,
         106,
         10009,
         {"set 7 -1 1 = 10009", "set 6 -1 1 = 106"}},
        /* 14 */
        {"RotateSpecial with the receipt's bar codes",
         8036,
         1,
         false,
         false,
         [](RecordingProperty& p, PlacedControl&) {
             p.put(stid::CapPresent, 0, 1);
             p.put(8516, 0, 1);
         },
         -1,
         -1,
         {"set 8036 0 0 = 1"}},
        /* 15: the letter quality while sideways is refused and not applied */
        {"RecLetterQuality sideways",
         8015,
         1,
         true,
         true,
         [](RecordingProperty&, PlacedControl& c) {
             static_cast<SidewaysRotate*>(c.m_rotate[0])->sideways = 1;
         },
         106,
         100007,
         {"set 6 -1 1 = 106", "set 7 -1 1 = 100007"}},
        /* 16 */ {"SlpLetterQuality", 8025, 1, true, true, nullptr, -1, -1, {"set 8025 1 0 = 1"}},
        /* 17: the journal has no rotation */
        {"JrnLetterQuality",
         8007,
         1,
         true,
         true,
         [](RecordingProperty&, PlacedControl& c) {
             static_cast<SidewaysRotate*>(c.m_rotate[0])->sideways = 1;
         },
         -1,
         -1,
         {"set 8007 2 0 = 1"}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        property.numbers.clear();
        rotate[0]->sideways = rotate[1]->sideways = 0;
        status(r.claimed, r.enabled);
        if (r.arrange) r.arrange(property, *control);
        property.log.clear();
        control->SetPropertyNumber(r.id, r.value);
        std::vector<std::string> writes;
        for (const auto& l : accesses())
            if (l.rfind("set", 0) == 0) writes.push_back(l);
        EXPECT_EQ(writes, r.writes) << "row " << i << " " << r.what;
    }
}

TEST_F(ControlProperties, WritesWithFollowUps)
{
    // DeviceEnabled goes to the enabling.
    status(true, false);
    control->SetPropertyNumber(PIDX_DeviceEnabled, 1);
    EXPECT_EQ(control->enabledWrites, std::vector<LONG>{1});

    // FlagWhenIdle 1 while idle queues status update 1001 at once; 0 or a busy object queues nothing.
    status(true, true);
    property.put(PIDX_State, kCommon, OPOS_S_IDLE);
    control->SetPropertyNumber(PIDXPtr_FlagWhenIdle, 0);
    EXPECT_TRUE(events.Take().empty());
    control->SetPropertyNumber(PIDXPtr_FlagWhenIdle, 1);
    EXPECT_EQ(events.Take(), (std::vector<QueuedEvent>{{16, PTR_SUE_IDLE, 0, 0}}));
    property.put(PIDX_State, kCommon, OPOS_S_BUSY);
    control->SetPropertyNumber(PIDXPtr_FlagWhenIdle, 1);
    EXPECT_TRUE(events.Take().empty());
    EXPECT_EQ(property.value(PIDXPtr_FlagWhenIdle, 0), 1);

    // CharacterSet marks every station's settings stale only when 0x103F9 is 1.
    control->SetPropertyNumber(8002, 437);
    EXPECT_EQ(io.Tags().invalidated, 0);
    property.put(0x103F9, kDevice, 1);
    control->SetPropertyNumber(8002, 850);
    EXPECT_EQ(io.Tags().invalidated, 1);
    EXPECT_EQ(property.value(8002, 0), 850);

    // Texts: only PageModePrintArea is written; others are refused, ResultCode first.
    property.log.clear();
    control->SetPropertyString(1008012, u"0,0,100,100");
    EXPECT_EQ(accesses(), std::vector<std::string>{"set 1008012 -2 0 = 0,0,100,100"});
    control->SetPropertyString(1008005, u"x");
    EXPECT_EQ(accesses(), (std::vector<std::string>{"set 6 -1 1 = 106", "set 7 -1 1 = 0"}));
}

TEST_F(ControlProperties, StringReads)
{
    const std::u16string kValue(1, u'v');
    status(false, false);
    struct Row {
        LONG id, station;
    } rows[] = {
        /* 0 */ {1000001, kCommon}, /* 1 */ {1008001, kCommon},
        /* 2 */ {1008002, 2},       /* 3 */ {1008003, 0},
        /* 4 */ {1008004, 1},       /* 5 */ {1008005, kCommon},
        /* 6 */ {1008009, 0},       /* 7 */ {1008010, 1},
        /* 8 */ {1008012, kCommon},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        property.strings.insert_or_assign({rows[i].id, rows[i].station}, kValue);
        EXPECT_EQ(control->GetPropertyString(rows[i].id), u"v") << "row " << i;
    }
    EXPECT_EQ(control->GetPropertyString(1000005), u"[Error]");
}

TEST_F(ControlProperties, ErrorEventValues)
{
    struct Row {
        LONG rc, ext, station;
        LONG level;
        const char* text;
    } rows[] = {
        /*  0 */ {114, 201, 2, 2, "Printer cover is open."},
        /*  1: 114 with a code the table does not name */
        {114, 205, 2, 2,
         "The specified firmware files are not files for connected device or are not in the correct format."},
        /*  2 */ {114, 100009, 2, 2, "Printer is button operation wait condition."},
        /*  3 */ {111, 100003, 4, 3, "An unrecoverable error has occurred."},
        /*  4 */ {111, 100004, 2, 2, "A cutter error has occurred."},
        /*  5 */ {111, 7, 2, 2, ""},
        /*  6 */ {106, 0, 2, 2, "Printer is feeding paper."},
        /*  7 */ {106, 10015, 2, 2, "Operation could not be completed within the timeout period."},
        /*  8 */ {106, 12345, 2, 2, "Communications error has occurred."},
        /*  9 */ {107, 0, 2, 3, "The printer is disconnected or is not powered on."},
        /* 10 */
        {108, 100011, 2, 2, "Printer is label removal wait condition and button operation wait condition."},
        /* 11 */ {108, 0, 1, 2, "The printer is offline."},
        /* 12 */ {113, 0, 2, 2, "The handshake error has occurred."},
        /* 13 */ {112, 0, 2, 2, ""},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        control->PrepareErrorEvent(rows[i].rc, rows[i].ext, rows[i].station);
        EXPECT_EQ(property.value(8004, kDevice), rows[i].station) << "row " << i;
        EXPECT_EQ(property.value(8035, kDevice), rows[i].level) << "row " << i;
        EXPECT_EQ(plat::toUtf8(property.strings[{1008005, kDevice}]), rows[i].text) << "row " << i;
    }
}

TEST_F(ControlProperties, ClearOutput)
{
    std::unique_ptr<CPtrTransaction> t[3], j[3];
    std::unique_ptr<CPtrPageMode> pages[2];
    for (LONG s = 0; s < 3; ++s) {
        t[s] = std::make_unique<CPtrTransaction>(s, &propertyPtr, nullptr);
        j[s] = std::make_unique<CPtrTransaction>(s, &propertyPtr, nullptr);
        control->m_transaction[static_cast<size_t>(s)] = t[s].get();
        control->m_journalTransaction[static_cast<size_t>(s)] = j[s].get();
    }
    for (LONG s = 0; s < 2; ++s) {
        pages[s] = std::make_unique<CPtrPageMode>(s, &propertyPtr, nullptr, nullptr);
        control->m_pageMode[static_cast<size_t>(s)] = pages[s].get();
    }
    t[0]->SetControl(11);   // a transaction is open
    rotate[0]->SetRotation(259);

    // Journal sharing holds the printer: 113, nothing cleared.
    control->m_ejState.reset(CreateEventW(nullptr, TRUE, TRUE, nullptr));
    LONG ext = -1;
    EXPECT_EQ(control->ClearOutput(&ext), OPOS_E_BUSY);
    EXPECT_EQ(ext, 0);
    EXPECT_TRUE(io.removed.empty());
    EXPECT_EQ(control->recovered, 0);
    EXPECT_EQ(rotate[0]->GetRotation(), 259);

    ResetEvent(control->m_ejState.get());
    EXPECT_EQ(control->ClearOutput(&ext), OPOS_SUCCESS);
    EXPECT_EQ(io.removed, (std::vector<std::pair<LONG, LONG>>{{1, -1}}));
    EXPECT_EQ(control->recovered, 1);
    EXPECT_EQ(rotate[0]->GetRotation(), 1);
    control->m_transaction = {};
    control->m_journalTransaction = {};
    control->m_pageMode = {};
}

TEST_F(ControlProperties, StationChecks)
{
    property.put(stid::CapPresent, 0, 1);
    struct Row {
        LONG station, mask, rc, ext;
    } rows[] = {
        /* 0 */ {2, 7, 0, 0},
        /* 1 */ {4, 7, 106, 100002},                 // no slip
        /* 2 */ {2, 4, 106, OPOS_EX_BAD_ARGUMENT},   // not allowed here
        /* 3 */ {3, 7, 106, OPOS_EX_BAD_ARGUMENT},   // two stations are no station code
        /* 4 */ {0, 7, 106, OPOS_EX_BAD_ARGUMENT},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        LONG ext = -1;
        EXPECT_EQ(control->CheckStation(rows[i].station, rows[i].mask, &ext), rows[i].rc) << "row " << i;
        EXPECT_EQ(ext, rows[i].ext) << "row " << i;
    }
    io.Tags().snapshotResult = OPOS_E_ILLEGAL;   // no current record
    EXPECT_EQ(control->GetCurrentStation(), 0);
    property.put(stid::CapPresent, 0, 0);
    property.put(pid::CapJrnPresent, 2, 1);
    EXPECT_EQ(control->GetCurrentStation(), 2);
    io.Tags().snapshotResult = OPOS_SUCCESS;
    io.Tags().snapshot.Station = 1;
    EXPECT_EQ(control->GetCurrentStation(), 1);   // the setting part's current record
}

// The core's receipt and journal rolls as the kit's station states: each answers its paper from the
// automatic status the printer state takes, and what a station state is handed the printer state
// answers too (one roll, two faces).
TEST_F(ControlProperties, StationStatesAreTheCoresRolls)
{
    property.put(stid::CapPresent, 0, 1);
    property.put(pid::CapJrnPresent, 2, 1);
    state->InitInstance();
    printerkit::CPtrStBaseState* receipt = state->StationState(0);
    printerkit::CPtrStBaseState* journal = state->StationState(2);
    ASSERT_NE(receipt, nullptr);
    ASSERT_NE(journal, nullptr);
    EXPECT_EQ(state->StationState(1), nullptr) << "the slip is no roll";
    state->SetState(1, CoreBytes("\x10\x00\x0C\x00", 4));   // the receipt's paper end
    EXPECT_EQ(receipt->IsState(11), 1);
    EXPECT_EQ(journal->IsState(13), 1);
    LONG ext = -1;
    EXPECT_EQ(receipt->CheckCondition(0, &ext), OPOS_E_EXTENDED);
    EXPECT_EQ(ext, OPOS_EPTR_REC_EMPTY);
    journal->SetState(1, CoreBytes("\x10\x00\x60\x00", 4));
    EXPECT_EQ(journal->IsState(11), 1);
    EXPECT_EQ(state->IsState(11, 2), 1);
    EXPECT_EQ(state->CheckCondition(2, -1, 0, 0, &ext), OPOS_E_EXTENDED);
    EXPECT_EQ(ext, OPOS_EPTR_JRN_EMPTY);
}

TEST_F(ControlProperties, DefaultsAtOpen)
{
    options->values = {{1034, 42}, {1035, -1}, {1036, 50}, {1046, 60}, {1039, 858}};
    property.log.clear();
    control->InitDefaultOptions();
    // No back side without CapSlpBothSidesPrint; 1035 not set.
    EXPECT_EQ(accesses(),
              (std::vector<std::string>{"set 8016 0 0 = 42", "set 8026 1 0 = 50", "get 8555 1 1",
                                        "get 8555 1 1", "set 8002 0 0 = 858"}));
    property.put(8555, 1, 1);
    property.extendedFonts[2] = 1;   // the journal uses extended fonts: no character set
    control->InitDefaultOptions();
    EXPECT_EQ(accesses(),
              (std::vector<std::string>{"set 8016 0 0 = 42", "set 8026 1 0 = 50", "get 8555 1 1",
                                        "set 8042 1 1 = 2", "set 8026 1 0 = 60", "set 8042 1 1 = 1",
                                        "get 8555 1 1", "set 8042 1 1 = 2", "set 8042 1 1 = 1"}));
}

}   // namespace
}   // namespace posprinter::testing
