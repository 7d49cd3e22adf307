// The F17 controls on the device core's double with a manual clock: the family's class table and
// part classes, the initialisation with its battery request, the 42-column motion units and the
// restart wait of the switch write.
#include "platform/opos/OposConstants.h"
#include "platform/testing/PlatformTesting.h"
#include "posprinter/CPtrFamilyApps.h"
#include "posprinter/models/shared/tests/CompactFixture.h"
#include "posprinter/models/mobile/common/tests/MobileControlFixture.h"
#include "posprinter/models/mobile/common/CPtrF17Ctl.h"
#include "posprinter/models/mobile/common/CPtrF17IO.h"
#include "posprinter/models/mobile/common/CPtrF17PreparationParts.h"
#include "posprinter/models/mobile/common/CPtrF17Property.h"
#include "posprinter/models/mobile/common/CPtrF17Rcmd.h"
#include "posprinter/models/mobile/common/F17Ids.h"
#include "printerkit/devcore/tests/CoreDouble.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

// 64 NULs, ESC = 1, DLE ENQ 2, ESC @ (item 6), GS a FF.
const std::string kF17Initialise =
    std::string(64, '\0') + kSelect + str({0x10, 0x05, 0x02, 0x1B, 0x40, 0x1D, 0x61, 0xFF});
const std::string kBatteryRequest = str({0x10, 0x14, 0x07, 0x05});
// The closing NUL is added as a one-character string because a literal handed to std::string ends
// at its first NUL. The whole reply is five bytes.
const std::string kBatteryReply = std::string("7E13") + std::string(1, '\0');

// Plays the printer's type information, so a test chooses what the printer claims to be before it
// verifies it. The fields keep their values from row to row; a test sets again the ones it depends
// on. Types not listed read as 0 or empty, with success.
class FixedInfo : public CPtrBaseInfo {
public:
    LONG cutter = 1;
    LONG model = 148, item8 = 0;
    std::string maker = "TALVO", font;
    LONG ReadPrinterInfo(LONG* ext) override
    {
        *ext = 0;
        return 0;
    }
    LONG GetInfoString(LONG type, std::string& text) override
    {
        text = type == 10 ? maker : type == 13 ? font : std::string();
        return 0;
    }
    LONG GetInfoNumber(LONG type, LONG* value) override
    {
        *value = type == 3 ? cutter : type == 1 ? model : type == 8 ? item8 : 0;
        return 0;
    }
    LONG ReadExtendedInfo(LONG*) override { return 0; }
};

// The usual order is Make, Claim, Ready, then the call under test. The clock is manual, so a call
// that waits is run through Drive, which also returns the time it took; fake keeps the writes and
// plays the scripted replies.
class F17ControlTest : public CompactClaimFixture<FixedInfo, CPtrF17Ctl> {
protected:
    LONG Get(LONG id, LONG station = -1) { return control->GetProperty()->GetPropertyNumber(id, station, 1); }
    // The printer reports itself ready, then the writes start afresh.
    void Ready()
    {
        ReportReady(*control);
        // ESC @ is sent only while the printer is ready, so item 6 must be 1 for the bytes of
        // kF17Initialise to be complete. The writes are cleared last because the tests index them
        // from 0.
        iocore::fake::setStateItem(6, 0, 1);
        fake->clearWrites();
    }
};

using F17WithParts = WithParts<CPtrF17AnkCtl>;

}   // namespace

// Checks the name lookup without making a control. The listed names are tried as written and in
// lower case, and a name the list does not hold gets the base class CPtrF17Ctl, which has a maker
// too.
TEST(F17Classes, EveryDeviceNameToItsClassAndMaker)
{
    struct Row {
        std::vector<const char16_t*> names;
        const char* className;
    };
    const Row rows[] = {
        {{u"QV-F17B", u"QV-F17U", u"QV-F17W"}, "CPtrF17AnkCtl"},
        {{u"QV-F17MB", u"QV-F17MU", u"QV-F17MW"}, "CPtrF17MltCtl"},
        {{u"QV-F17-42CB", u"QV-F17-42CU", u"QV-F17-42CW"}, "CPtrF17Mode42CAnkCtl"},
        {{u"QV-F17M-42CB", u"QV-F17M-42CU", u"QV-F17M-42CW"}, "CPtrF17Mode42CMltCtl"},
        {{u"QV-F17 unlisted"}, "CPtrF17Ctl"},
    };
    for (const Row& row : rows)
        for (const char16_t* name : row.names) {
            SCOPED_TRACE(plat::encode(CP_ACP, name));
            EXPECT_STREQ(ClassForDeviceName(kF17Family, name), row.className);
            EXPECT_STREQ(ClassForDeviceName(kF17Family, lowerAscii(name)), row.className) << "any letter case";
            EXPECT_NE(MakerForClass(row.className), nullptr);
        }
    // No name in the table leads to the 42-column base, so its maker is checked by class name.
    EXPECT_NE(MakerForClass("CPtrF17Mode42CCtl"), nullptr);
}

// Makes a control for one name of each leaf and compares the runtime types of its parts. The two
// single-byte leaves share one preparation class, while each multilingual leaf has its own.
TEST_F(F17ControlTest, EachClassBuildsTheFamilyParts)
{
    struct Row {
        const char16_t* name;
        const std::type_info& control;
        const std::type_info& property;
        const std::type_info& parts;
    };
    const Row rows[] = {
        {u"QV-F17B", typeid(CPtrF17AnkCtl), typeid(CPtrF17AnkProperty), typeid(CPtrF17DevicePreparationParts)},
        {u"QV-F17MB", typeid(CPtrF17MltCtl), typeid(CPtrF17MltProperty), typeid(CPtrF17MltDevicePreparationParts)},
        {u"QV-F17-42CB", typeid(CPtrF17Mode42CAnkCtl), typeid(CPtrF17Mode42CAnkProperty),
         typeid(CPtrF17DevicePreparationParts)},
        {u"QV-F17M-42CB", typeid(CPtrF17Mode42CMltCtl), typeid(CPtrF17Mode42CMltProperty),
         typeid(CPtrF17Mode42CMltDevicePreparationParts)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(plat::encode(CP_ACP, row.name));
        auto made = MakeFromCascade(u"QV-F17", row.name, row.control, 1);
        ASSERT_NE(made, nullptr);
        auto& ctl = dynamic_cast<CPtrCommonCtl&>(*made);
        const CPtrBaseProperty& property = *ctl.GetProperty();
        // typeid on a reference to a polymorphic object gives the runtime class, so a part built
        // as its base class fails here. Binding the object to a local first keeps calls out of the
        // typeid operand.
        EXPECT_EQ(typeid(property), row.property);
        const CPtrCommonRcmd& rcmd = *ctl.CommandBuilder();
        EXPECT_EQ(typeid(rcmd), typeid(CPtrF17Rcmd));
        const CPtrIO& io = *ctl.PortPart();
        EXPECT_EQ(typeid(io), typeid(CPtrF17IO));
        std::unique_ptr<CPtrBaseInstanceFactory> factory(ctl.CreateInstanceFactory());
        std::unique_ptr<CPtrDevicePreparationParts> parts(factory->CreateDevicePreparationParts());
        ASSERT_NE(parts, nullptr);
        const CPtrDevicePreparationParts& p = *parts;
        EXPECT_EQ(typeid(p), row.parts);
    }
}

// The set-up block and the battery request are separate writes, in this order. The reply is
// scripted before the call because InitializeDevice waits for it and fails without it. The number
// of writes is bounded only from below, since other exchanges may follow.
TEST_F(F17ControlTest, InitialisationAsksTheBattery)
{
    auto& c = Make<CPtrF17AnkCtl>();
    LONG ext = 0;
    ASSERT_EQ(Drive([&] { return c.Claim(1000, &ext); }).first, OPOS_SUCCESS);
    Ready();
    fake->script(kBatteryRequest, kBatteryReply, true);
    EXPECT_EQ(Drive([&] { return c.InitializeDevice(&ext); }).first, OPOS_SUCCESS) << ext;
    const auto w = fake->writes();
    ASSERT_GE(w.size(), 2u);
    EXPECT_EQ(w[0], kF17Initialise);
    EXPECT_EQ(w[1], kBatteryRequest);
}

// With nothing scripted, the battery request runs out its 5000 ms and its failure becomes the
// result of InitializeDevice: 106 with 10007. The time is that of the manual clock.
TEST_F(F17ControlTest, NoBatteryReplyStopsTheInitialisation)
{
    auto& c = Make<CPtrF17AnkCtl>();
    LONG ext = 0;
    ASSERT_EQ(Drive([&] { return c.Claim(1000, &ext); }).first, OPOS_SUCCESS);
    Ready();
    auto [r, took] = Drive([&] { return c.InitializeDevice(&ext); });
    EXPECT_EQ(r, OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_REPLY);
    EXPECT_GE(took, 5000u);
}

TEST_F(F17ControlTest, FortyTwoColumnsSendTheMotionUnitsAfterTheInitialisation)
{
    auto& c = Make<CPtrF17Mode42CAnkCtl>();
    LONG ext = 0;
    ASSERT_EQ(Drive([&] { return c.Claim(1000, &ext); }).first, OPOS_SUCCESS);
    Ready();
    fake->script(kBatteryRequest, kBatteryReply, true);
    EXPECT_EQ(Drive([&] { return c.InitializeDevice(&ext); }).first, OPOS_SUCCESS) << ext;
    const auto w = fake->writes();
    ASSERT_GE(w.size(), 3u);
    EXPECT_EQ(w[0], kF17Initialise);
    EXPECT_EQ(w[1], kBatteryRequest);
    // The motion units close the initialisation, behind the image-list exchange.
    ASSERT_GE(w.back().size(), kMotionUnits.size());
    // The last write may carry other bytes before the motion units, so only its tail is compared.
    // The size assertion has to come first: the unsigned subtraction would wrap on a shorter write
    // and substr would throw.
    EXPECT_EQ(w.back().substr(w.back().size() - kMotionUnits.size()), kMotionUnits);
}

TEST_F(F17ControlTest, BuzzerPatterns)
{
    auto& c = Make<CPtrF17AnkCtl>();
    LONG ext = 0;
    ASSERT_EQ(Drive([&] { return c.Claim(1000, &ext); }).first, OPOS_SUCCESS);
    Ready();
    c.GetProperty()->SetPropertyNumber(PIDX_DeviceEnabled, 1, -1, 1);
    c.StatePart()->EnableInitialized();
    struct Row {
        LONG pattern, result, ext;
    };
    // The rows sit on both sides of each end of the range: 47 and 59 are refused with 114 and
    // 300002, 48 and 58 are sent.
    const Row rows[] = {{47, OPOS_E_EXTENDED, 300002}, {48, OPOS_SUCCESS, 0}, {58, OPOS_SUCCESS, 0},
                        {59, OPOS_E_EXTENDED, 300002}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pattern);
        fake->clearWrites();
        LONG data = row.pattern;
        BSTR text = nullptr;
        EXPECT_EQ(Drive([&] { return c.DirectIO(1000, &data, &text, &ext); }).first, row.result);
        EXPECT_EQ(ext, row.ext);
        const auto w = fake->writes();
        if (row.result == OPOS_SUCCESS) {
            ASSERT_EQ(w.size(), 1u);
            // The length field 04 00 counts the bytes after it: 30, the pattern, 01 and 0A. The
            // pattern goes out as its own value, so 58 becomes the byte 3A.
            EXPECT_EQ(w[0], str({0x1B, 0x28, 0x41, 0x04, 0x00, 0x30, static_cast<int>(row.pattern), 0x01, 0x0A}));
        } else {
            EXPECT_TRUE(w.empty()) << "nothing sent";
        }
    }
}

TEST_F(F17ControlTest, BatteryStatusBits)
{
    auto& c = Make<CPtrF17AnkCtl>();
    LONG ext = 0;
    ASSERT_EQ(Drive([&] { return c.Claim(1000, &ext); }).first, OPOS_SUCCESS);
    Ready();
    c.GetProperty()->SetPropertyNumber(PIDX_DeviceEnabled, 1, -1, 1);
    c.StatePart()->EnableInitialized();
    struct Row {
        std::string reply;
        LONG mode, result, ext, bits;
        const char* what;
    };
    const std::string nul(1, '\0');
    // The third character gives the supply and the fourth the level. In 7E13 the 1 gives 0x200 and
    // the 3 gives 0x40, together 0x240; in 7E06 the 0 gives 0x100 and the 6 gives 0x10, together
    // 0x110. Battery mode 1 changes the level's bit: the same 3 becomes 0x20. A short reply and a
    // missing one both fail with 106 and are told apart by ext, 0 against 10007.
    const Row rows[] = {
        {"7E13" + nul, 0, OPOS_SUCCESS, 0, 0x240, "charging, level 3"},
        {"7E06" + nul, 0, OPOS_SUCCESS, 0, 0x110, "on battery, full"},
        {"7E13" + nul, 1, OPOS_SUCCESS, 0, 0x220, "level 3 by the battery mode's table"},
        {"7E1" + nul, 0, OPOS_E_ILLEGAL, 0, 0, "a reply of four bytes"},
        // Late replies to earlier requests (MarkFeed's mark status and its process id) come first.
        {"78@@" + nul + "7E13" + nul, 0, OPOS_SUCCESS, 0, 0x240, "a late mark status before it"},
        {"7\"0001" + nul + "7E13" + nul, 0, OPOS_SUCCESS, 0, 0x240, "a late process id before it"},
        {"", 0, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, 0, "no reply"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fake->clearWrites();
        c.GetProperty()->SetPropertyNumber(pid::BatteryMode, row.mode, -1, 1);
        // Starts at -1 so that the failing rows prove that DirectIO puts 0 in data when no valid
        // reply came.
        LONG data = -1;
        BSTR text = nullptr;
        // The printer answers once the request has reached it and every thread waits.
        const auto answer = [&] {
            if (!row.reply.empty()) fake->emitData(row.reply);
        };
        EXPECT_EQ(Drive([&] { return c.DirectIO(1100, &data, &text, &ext); }, 20, answer).first, row.result);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(data, row.bits);
    }
}

// "OptionBatteryMode" chooses the battery table: absent or 0 the plain one, 1 the other.
TEST_F(F17ControlTest, BatteryTableByTheOption)
{
    struct Row {
        bool present;
        DWORD option;
        LONG bits;
    };
    for (const Row& row : {Row{false, 0, 0x240}, Row{true, 0, 0x240}, Row{true, 1, 0x220}}) {
        SCOPED_TRACE(::testing::Message() << (row.present ? "option " : "no option ") << row.option);
        // The option has to be settled before Make, as the class reads it into the store while it
        // is initialised.
        if (row.present)
            SetDeviceValue(u"OptionBatteryMode", row.option);
        else
            DeleteDeviceValue(u"OptionBatteryMode");
        auto& c = Make<CPtrF17AnkCtl>();
        LONG ext = 0;
        ASSERT_EQ(Drive([&] { return c.Claim(1000, &ext); }).first, OPOS_SUCCESS);
        Ready();
        c.GetProperty()->SetPropertyNumber(PIDX_DeviceEnabled, 1, -1, 1);
        c.StatePart()->EnableInitialized();
        LONG data = -1;
        BSTR text = nullptr;
        const auto answer = [&] { fake->emitData(kBatteryReply); };
        EXPECT_EQ(Drive([&] { return c.DirectIO(1100, &data, &text, &ext); }, 20, answer).first, OPOS_SUCCESS)
            << ext;
        EXPECT_EQ(data, row.bits);
        Reset();
    }
}

// DirectIO 1900 of the one station: the receipt's offline item alone, a slip's item ignored.
TEST_F(F17ControlTest, OfflineStatusOfTheReceipt)
{
    auto& c = Make<CPtrF17AnkCtl>();
    LONG ext = 0;
    ASSERT_EQ(Drive([&] { return c.Claim(1000, &ext); }).first, OPOS_SUCCESS);
    Ready();
    c.GetProperty()->SetPropertyNumber(PIDX_DeviceEnabled, 1, -1, 1);
    constexpr LONG kOfflineItem = 9;
    struct Row {
        const char* what;
        bool initialised, offlineExecution, withData;
        LONG receipt, slip;           // the offline items of the two stations
        std::string status;           // an automatic status the printer sends (empty: none)
        LONG result, ext, data;
    };
    // The row order matters. One control serves the whole table, and the initialised state and the
    // offline-execution setting are not taken back once enabled, so the refusals that need them
    // off come first. The first row lacks both and gets 10019, which shows that the initialised
    // state is checked ahead of the setting.
    const Row rows[] = {
        {"not initialised", false, false, true, 0, 0, "", OPOS_E_ILLEGAL, OPOS_EX_NOT_READY, -1},
        {"no offline execution", true, false, true, 0, 0, "", OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, -1},
        {"no data", true, true, false, 0, 0, "", OPOS_E_ILLEGAL, OPOS_EX_BAD_ARGUMENT + 2, -1},
        {"online", true, true, true, 0, 0, "", OPOS_SUCCESS, 0, 0},
        {"the receipt offline", true, true, true, 1, 0, "", OPOS_SUCCESS, 0, 1},
        {"a slip item alone", true, true, true, 0, 1, "", OPOS_SUCCESS, 0, 0},
        {"both items", true, true, true, 1, 1, "", OPOS_SUCCESS, 0, 1},
        {"a cutter error", true, true, true, 0, 0, str({0x10, 0x08, 0x00, 0x00}), OPOS_SUCCESS, 0, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.initialised) c.StatePart()->EnableInitialized();
        if (row.offlineExecution) c.StatePart()->EnableOfflineExecutionSetting();
        iocore::fake::setStateItem(kOfflineItem, 0, row.receipt);
        iocore::fake::setStateItem(kOfflineItem, 1, row.slip);
        // Both offline items are 0 in the row with a status, so its 4 comes from the cutter error
        // alone.
        if (!row.status.empty()) c.StatePart()->SetState(1, row.status);
        LONG data = -1;
        BSTR text = nullptr;
        // Starts at -1 like data: a success must set ext to 0, while a refused call must leave
        // data as it was. The call needs no Drive because the answer comes from the state already
        // held.
        ext = -1;
        EXPECT_EQ(c.DirectIO(1900, row.withData ? &data : nullptr, &text, &ext), row.result);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(data, row.data);
    }
}

TEST_F(F17ControlTest, RestartWaitByGroup)
{
    struct Row {
        const char16_t* group;
        std::uint64_t timeoutMs;
        LONG backItem;   // the state item that reports the printer back
    };
    // Another group waits for the ready item while the power-on switch is to be set.
    // The longer group is compared exactly.
    const Row rows[] = {{nullptr, 10000, 5}, {u"Ptrs_W", 30000, 5}, {u"Ptrs_E", 10000, 6}, {u"ptrs_w", 10000, 6}};
    // The group decides two things, the timeout and the state item that ends the wait. The
    // lower-case ptrs_w counts as just another group and gets 10000 ms and item 6, unlike Ptrs_B,
    // whose rule ignores the case.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.group ? plat::encode(CP_ACP, row.group) : "no group");
        SetDeviceText(u"GroupID", row.group);
        auto& c = Make<CPtrF17AnkCtl>();
        EXPECT_EQ(c.RestartWaitMs(), row.timeoutMs);
        // The printer never goes down nor comes back: 106 with 10019 once the time is up.
        iocore::fake::setStateItem(5, 0, 0);
        iocore::fake::setStateItem(6, 0, 0);
        LONG ext = 0;
        auto [r, took] = Drive([&] { return c.WaitForPrinterReady(static_cast<DWORD>(row.timeoutMs), &ext); });
        EXPECT_EQ(r, OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, OPOS_EX_NOT_READY);
        EXPECT_GE(took, row.timeoutMs);
        // Back at once: the wait ends with the printer's restart reported.
        iocore::fake::setStateItem(row.backItem, 0, 1);
        // Only the group's own item is now 1. A wait that watched the other one would time out
        // again, so success proves the choice of item.
        std::tie(r, took) = Drive([&] { return c.WaitForPrinterReady(static_cast<DWORD>(row.timeoutMs), &ext); });
        EXPECT_EQ(r, OPOS_SUCCESS);
        EXPECT_EQ(ext, 1);
        Reset();
    }
}

// The first phase waits for the printer to go: half the time, 5000 ms at most; a printer that never
// goes but is back is found after it.
// The sharing group "Ptrs_B", in any letter case, keeps no output on an error (0x10004 off).
TEST_F(F17ControlTest, GroupSharingByAnyCaseOfItsName)
{
    struct Row {
        const char16_t* group;
        LONG clearOnError;
    };
    // Make alone applies the rule, without a claim. Apart from its case the whole name has to
    // match, so Ptrs_BB keeps the value 1.
    for (const Row& row : {Row{nullptr, 1}, Row{u"Ptrs_B", 0}, Row{u"ptrs_b", 0}, Row{u"PTRS_B", 0},
                           Row{u"Ptrs_W", 1}, Row{u"Ptrs_BB", 1}}) {
        SCOPED_TRACE(row.group ? plat::encode(CP_ACP, row.group) : "no group");
        SetDeviceText(u"GroupID", row.group);
        Make<CPtrF17AnkCtl>();
        // With this property at 0, CPtrF17IO::WaitSendDone turns a failed condition into
        // incomplete output unless its error option is 1.
        EXPECT_EQ(Get(pid::ClearBufferOnError), row.clearOnError);
        Reset();
    }
}

TEST_F(F17ControlTest, RestartWaitsHalfTheTimeForThePrinterToGo)
{
    struct Row {
        DWORD timeoutMs;
        std::uint64_t phaseMs;
    };
    // The first phase is the smaller of half the timeout and 5000 ms: 6000 gives 3000, 10000 gives
    // 5000, and 30000 would give 15000 but is held at 5000.
    const Row rows[] = {{6000, 3000}, {10000, 5000}, {30000, 5000}};
    auto& c = Make<CPtrF17AnkCtl>();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.timeoutMs);
        // One control serves all rows, and the second half of a row leaves item 4 at 1, so the
        // items are cleared again here. Item 5 is 1 from the start: once the first phase is over
        // the printer counts as back, and the time measured is nearly the first phase alone.
        for (LONG item : {4, 7, 8}) iocore::fake::setStateItem(item, 0, 0);
        iocore::fake::setStateItem(5, 0, 1);
        LONG ext = 0;
        auto [r, took] = Drive([&] { return c.WaitForPrinterReady(row.timeoutMs, &ext); });
        EXPECT_EQ(r, OPOS_SUCCESS);
        EXPECT_GE(took, row.phaseMs);
        EXPECT_LT(took, row.phaseMs + 1000);
        // Gone at once: no first phase to wait out.
        iocore::fake::setStateItem(4, 0, 1);
        std::tie(r, took) = Drive([&] { return c.WaitForPrinterReady(row.timeoutMs, &ext); });
        EXPECT_EQ(r, OPOS_SUCCESS);
        EXPECT_LT(took, 1000u);
    }
}

TEST_F(F17ControlTest, SwitchWriteTakesThePrinterGoingBeforeTheSendIsReported)
{
    auto& c = Make<CPtrF17AnkCtl>();
    LONG ext = 0;
    ASSERT_EQ(Drive([&] { return c.Claim(1000, &ext); }).first, OPOS_SUCCESS);
    Ready();
    ASSERT_NE(Get(pid::MemorySwitch), 0);
    // The printer restarts on the write at once: the connection drops before the send is reported,
    // and the printer is back after the restart.
    fake->queueSendKinds({2});
    iocore::fake::setStateItem(5, 0, 1);
    // The callback cuts the connection while the write is still unreported. WaitSendDone ends an
    // ordinary send with OPOS_E_NOHARDWARE once the power-off notice is in; the long-output flag
    // skips that exit, so the restart wait can still decide the result.
    auto [r, took] = Drive([&] { return c.WriteMemorySwitch(&ext); }, 20, [&] { fake->setReachable(false); });
    EXPECT_EQ(r, OPOS_SUCCESS) << ext;
    EXPECT_EQ(ext, 1) << "the printer restarted";
    const auto w = fake->writes();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].substr(0, kSelect.size()), kSelect);
    EXPECT_NE(w[0].find(str({0x1D, 0x28, 0x45, 0x0A, 0x00, 0x03, 0x08})), std::string::npos) << "the switch write";
    fake->setReachable(true);
}

// The switch write goes out with the port held exclusively, no reply asked, the error and
// condition checks, and the long-output flag: a write the printer never takes is waited for the
// common 5000 ms and 5000 ms more; a write taken ends at its report and the restart wait follows.
TEST_F(F17ControlTest, SwitchWriteIsAnExclusiveLongOutput)
{
    struct Row {
        const char* what;
        std::vector<LONG> sendReport;   // {} none
        LONG result, ext;
        std::uint64_t atLeastMs, belowMs;
    };
    // The write is some 35 bytes, so WaitSendDone wants 35 * 10 + 1000 = 1350 ms, raises this to
    // the common 5000 and adds 5000 for the long output. A write never reported uses up these
    // 10000 ms, overshoots by less than one pass of 70 ms and pauses 500 ms more, so it ends near
    // 10500.
    const Row rows[] = {
        {"reported, the printer restarts", {0}, OPOS_SUCCESS, 1, 0, 1000},
        {"never taken", {}, OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE, 10000, 11500},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto& c = Make<CPtrF17AnkCtl>();
        LONG ext = 0;
        ASSERT_EQ(Drive([&] { return c.Claim(1000, &ext); }).first, OPOS_SUCCESS);
        Ready();
        // The printer goes and is back at once when the restart wait asks.
        iocore::fake::setStateItem(4, 0, 1);
        // With items 4 and 5 both at 1 neither phase of the restart wait has to wait, which keeps
        // the reported row below 1000 ms.
        iocore::fake::setStateItem(5, 0, 1);
        iocore::fake::clearOutputCalls();
        fake->queueSendKinds(row.sendReport);
        auto [r, took] = Drive([&] { return c.WriteMemorySwitch(&ext); });
        EXPECT_EQ(r, row.result);
        EXPECT_EQ(ext, row.ext);
        EXPECT_GE(took, row.atLeastMs);
        EXPECT_LT(took, row.belowMs);
        const auto calls = iocore::fake::outputCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_TRUE(calls[0].exclusive);
        EXPECT_EQ(calls[0].mode, 0) << "no reply asked";
        ASSERT_GE(calls[0].checks.size(), 2u);
        // Other checks may stand before these two, so only the end is compared; the size assertion
        // keeps the unsigned subtraction from wrapping.
        EXPECT_EQ(calls[0].checks.substr(calls[0].checks.size() - 2), "EC");
        Reset();
    }
}

TEST_F(F17ControlTest, SwitchReadWritesOnlyAnOffSwitch)
{
    struct Row {
        const char* reply;   // memory switch 8, position 1 first
        size_t writes;       // the read, and the write with the restart
        LONG ext;            // 1: the printer restarted
    };
    // The eighth digit decides. At 0 the switch is off, so it is written and the printer restarts:
    // two writes and ext 1. At 1 the read is the only write and ext stays 0.
    const Row rows[] = {{"7!00000000", 2, 1}, {"7!00000001", 1, 0}};
    const std::string request = kSelect + str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08});
    // Three commands in one write: the switch command stands between the one with IN (49 4E) and
    // the one with OUT (4F 55 54). Its length 0A 00 is ten, for 03, 08 and the eight switch
    // characters.
    const std::string write = kSelect + str({0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E, 0x1D, 0x28, 0x45, 0x0A,
                                             0x00, 0x03, 0x08, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x31, 0x1D,
                                             0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        auto& c = Make<CPtrF17AnkCtl>();
        LONG ext = 0;
        ASSERT_EQ(Drive([&] { return c.Claim(1000, &ext); }).first, OPOS_SUCCESS);
        Ready();
        fake->script(request, std::string(row.reply) + std::string(1, '\0'));
        // The printer goes and is back (items 4 and 5).
        iocore::fake::setStateItem(4, 0, 1);
        iocore::fake::setStateItem(5, 0, 1);
        const LONG r = Drive([&] { return c.CheckDeviceSettings(&ext); }).first;
        EXPECT_EQ(r, OPOS_SUCCESS) << ext;
        EXPECT_EQ(ext, row.ext);
        const auto w = fake->writes();
        ASSERT_EQ(w.size(), row.writes);
        EXPECT_EQ(w[0], request);
        if (row.writes > 1) {
            EXPECT_EQ(w[1], write);
        }
        Reset();
    }
}

TEST_F(F17ControlTest, PreparationPartsAskTheBatteryAndSendTheLayoutAgain)
{
    auto& c = Make<F17WithParts>();
    LONG ext = 0;
    ASSERT_EQ(Drive([&] { return c.Claim(1000, &ext); }).first, OPOS_SUCCESS);
    Ready();
    c.GetProperty()->SetPropertyNumber(PIDX_DeviceEnabled, 1, -1, 1);
    c.StatePart()->EnableInitialized();
    auto& parts = dynamic_cast<CPtrF17DevicePreparationParts&>(c.WiredParts());

    // The battery first: unanswered, the preparation stops with 106 and 10007.
    auto [r, took] = Drive([&] { return parts.RecoverImages(&ext); });
    EXPECT_EQ(r, OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_REPLY);
    EXPECT_GE(took, 5000u);
    ASSERT_FALSE(fake->writes().empty());
    EXPECT_EQ(fake->writes()[0], kBatteryRequest);
    fake->clearWrites();
    fake->script(kBatteryRequest, kBatteryReply, true);
    EXPECT_EQ(Drive([&] { return parts.RecoverImages(&ext); }).first, OPOS_SUCCESS) << ext;
    EXPECT_EQ(fake->writes()[0], kBatteryRequest);

    // No layout yet: the set-up sequence alone.
    fake->clearWrites();
    EXPECT_EQ(Drive([&] { return parts.InitializeDevice(&ext); }).first, OPOS_SUCCESS) << ext;
    // The baseline: with a layout set, the same call must send as many writes and exactly one
    // more.
    const auto plain = fake->writes();
    const std::string layoutHead = str({0x1C, 0x28, 0x4C});
    for (const std::string& w : plain) EXPECT_EQ(w.find(layoutHead), std::string::npos);

    // DirectIO 700 hands the parts the record; a preparation then sends it after the set-up.
    c.GetProperty()->SetPropertyNumber(8013, 4, -1, 1);   // MapMode metric: hundredths of a millimetre
    BSTR text = SysAllocString(u"51,3000,400,0,0,0,8000");
    LONG data = 0;
    ASSERT_EQ(Drive([&] { return c.DirectIO(700, &data, &text, &ext); }).first, OPOS_SUCCESS) << ext;
    // Holds the current record across the next DirectIO 700, so the last checks can see that a new
    // layout makes a new record and does not overwrite this one.
    const PaperLayoutRef first = parts.PaperLayout();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, c.PaperLayout());
    // This write may have bytes before the layout command, so only the part from 1C 28 4C on is
    // compared with what the preparation sends. Were the head missing, find would give npos and
    // substr would throw, which fails the test.
    const std::string layoutSent = fake->writes().back();
    fake->clearWrites();
    EXPECT_EQ(Drive([&] { return parts.InitializeDevice(&ext); }).first, OPOS_SUCCESS) << ext;
    ASSERT_EQ(fake->writes().size(), plain.size() + 1);
    EXPECT_EQ(fake->writes().back(), layoutSent.substr(layoutSent.find(layoutHead)));

    // A new layout replaces the parts' record; one a preparation still holds stays whole.
    SysFreeString(text);
    text = SysAllocString(u"48,0,0,0,0,0,8000");
    ASSERT_EQ(Drive([&] { return c.DirectIO(700, &data, &text, &ext); }).first, OPOS_SUCCESS) << ext;
    EXPECT_EQ(parts.PaperLayout()->layoutType, 48);
    EXPECT_EQ(first->layoutType, 51);
    // The record keeps tenths of a millimetre: the 3000 hundredths of the text, 30 mm, became 300.
    EXPECT_EQ(first->distance1, 300);
    SysFreeString(text);
}

TEST_F(F17ControlTest, PreparationPartsTakeTheAutocutter)
{
    auto& c = Make<F17WithParts>();
    LONG ext = 0;
    ASSERT_EQ(Drive([&] { return c.Claim(1000, &ext); }).first, OPOS_SUCCESS);
    Ready();
    auto& parts = dynamic_cast<CPtrF17DevicePreparationParts&>(c.WiredParts());
    // No identity to read: the common check passes and the cutter comes from the type information.
    c.GetProperty()->SetPropertyNumber(pid::InfoKind, 0, -1, 1);
    for (LONG cutter : {1, 0}) {
        SCOPED_TRACE(cutter);
        info.cutter = cutter;
        // Starts at the opposite of the expected value, so the check passes only if VerifyDevice
        // wrote it. The cutter value below starts at 0 and proves a write only for cutter 1, where
        // it becomes 34.
        c.GetProperty()->SetPropertyNumber(8526, 1 - cutter, 0, 1);
        c.GetProperty()->SetPropertyNumber(stid::Cutter, 0, 0, 1);
        EXPECT_EQ(parts.VerifyDevice(&ext), OPOS_SUCCESS) << ext;
        EXPECT_EQ(Get(8526, 0), cutter);
        EXPECT_EQ(Get(stid::Cutter, 0), cutter ? 34 : 0);
    }
}

TEST_F(F17ControlTest, MultilingualVerificationOfTheControlAndThePreparationParts)
{
    struct Row {
        LONG item8, model;
        std::string maker, font;
        LONG result, ext;
        LONG gbBefore, gb18030, singleBefore, singleByte;   // 0x80012 and 0x203EC before and after
        const char* what;
    };
    // The starting flags differ from the result wherever a font has to change one: GB18030 turns
    // the first from 0 to 1, GB2312 from 1 to 0, and the Thai font leaves it at 1 but turns the
    // second on. A refused row is wrong in one of item 8, maker and model, and its flags must stay
    // as they were.
    const Row rows[] = {
        {0, 148, "TALVO", "CHINA GB18030  ", OPOS_SUCCESS, 0, 0, 1, 1, 0, "GB18030, trailing blanks cut"},
        {0, 148, "TALVO", "CHINA GB2312", OPOS_SUCCESS, 0, 1, 0, 1, 0, "GB2312"},
        {0, 148, "TALVO", "THAI 1 PASS", OPOS_SUCCESS, 0, 1, 1, 0, 1, "Thai one pass: single-byte, code page kept"},
        {1, 148, "TALVO", "", OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER, 1, 1, 1, 1, "item 8 set"},
        {0, 148, "OTHER", "", OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER, 1, 1, 1, 1, "another maker"},
        {0, 145, "TALVO", "", OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER, 1, 1, 1, 1, "another model"},
    };
    auto& c = Make<WithParts<CPtrF17MltCtl>>();
    LONG ext = 0;
    ASSERT_EQ(Drive([&] { return c.Claim(1000, &ext); }).first, OPOS_SUCCESS);
    Ready();
    auto& parts = dynamic_cast<CPtrF17DevicePreparationParts&>(c.WiredParts());
    EXPECT_EQ(typeid(parts), typeid(CPtrF17MltDevicePreparationParts));
    CPtrBaseProperty& store = *c.GetProperty();
    // The control and its preparation parts verify through separate methods that must agree, so
    // the table runs against both. They share one store, so the values a row depends on are set
    // again before the call.
    for (int side = 0; side < 2; ++side)
        for (const Row& row : rows) {
            SCOPED_TRACE(::testing::Message() << (side ? "parts: " : "control: ") << row.what);
            store.SetPropertyNumber(pid::InfoKind, 2, -1, 1);
            store.SetPropertyNumber(8548, 11, -1, 1);
            store.SetPropertyNumber(pid::ReapplyCharacterSet, 0, -1, 1);
            store.SetPropertyNumber(pid::Gb18030, row.gbBefore, -1, 1);
            store.SetPropertyNumber(pid::SingleByteMultilingual, row.singleBefore, -1, 1);
            store.SetPropertyNumber(8002, 437, 0, 0);
            store.SetPropertyNumber(8526, 0, 0, 1);
            info.item8 = row.item8;
            info.model = row.model;
            info.maker = row.maker;
            info.font = row.font;
            info.cutter = 1;
            LONG model = 0;
            const LONG r = side ? parts.VerifyDevice(&ext) : c.VerifyDevice(&model, &ext);
            EXPECT_EQ(r, row.result);
            EXPECT_EQ(ext, row.ext);
            EXPECT_EQ(Get(pid::Gb18030), row.gb18030);
            EXPECT_EQ(Get(pid::SingleByteMultilingual), row.singleByte);
            // The cutter is reported as 1 and the capability starts at 0, so it turns 1 only when
            // the verification succeeds.
            EXPECT_EQ(Get(8526, 0), row.result == OPOS_SUCCESS ? 1 : 0) << "the autocutter after a verification";
            // Neither the stations' font set nor OptionDefaultCharacterSet: CharacterSet stays where the
            // font left it (the Thai one-pass font keeps it).
            if (row.result == OPOS_SUCCESS && row.singleByte == 1) {
                EXPECT_EQ(Get(8002), 437);
            }
        }
}

TEST_F(F17ControlTest, SettingsCheckWritesAPaperWidthThatDiffers)
{
    struct Row {
        char kept;        // customize value 3 as the printer reports it: '0' 80 mm, '1' 58 mm
        size_t writes;    // the switch read, the width read, and the width write with the restart
        LONG ext;
    };
    // A report of 0 already matches, so the switch and the width are read and nothing is changed.
    // A report of 1 is the other width, so the right one is written and the printer restarts:
    // three writes and ext 1.
    const Row rows[] = {{'0', 2, 0}, {'1', 3, 1}};
    const std::string switchRequest = kSelect + str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08});
    const std::string widthRequest = kSelect + str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x03});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kept);
        auto& c = Make<CPtrF17AnkCtl>();
        LONG ext = 0;
        ASSERT_EQ(Drive([&] { return c.Claim(1000, &ext); }).first, OPOS_SUCCESS);
        Ready();
        // The receipt reads its paper width; the switch is on already.
        c.GetProperty()->SetPropertyNumber(stid::Paper, 1, 0, 1);
        fake->script(switchRequest, std::string("7!00000001") + std::string(1, '\0'));
        fake->script(widthRequest, std::string("7'03000") + row.kept + "00" + std::string(1, '\0'));
        const LONG r = Drive([&] { return c.CheckDeviceSettings(&ext); }).first;
        EXPECT_EQ(r, OPOS_SUCCESS) << ext;
        EXPECT_EQ(ext, row.ext);
        const auto w = fake->writes();
        ASSERT_EQ(w.size(), row.writes);
        EXPECT_EQ(w[1], widthRequest);
        // The printer reports 80 mm as the digit 0 but is sent the value 2 for it, low byte first
        // as 02 00, so the two codes must not be mixed. The length 04 00 counts 05, 03 and these
        // two bytes.
        if (row.writes > 2) {
            // Customize value 3 := 2 (80 mm) inside the user setting mode.
            EXPECT_NE(w[2].find(str({0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x03, 0x02, 0x00})), std::string::npos);
        }
        Reset();
    }
}

}   // namespace posprinter::testing
