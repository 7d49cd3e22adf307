// The Y3k hybrid slip family's controls on the device core's double with a manual clock: the class
// by device name, the claim-time exchanges byte for byte (memory switch 1 written with its restart,
// the user setting, the information, the set-up string) and their failures, and the stamp
// (DirectIO 1800) with its refusals, its failed send and its wait; the slip's bitmaps and the
// both-sides capability.
#include "outside/IoCoreA/include/QVInfo.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/models/shared/tests/CompactFixture.h"
#include "posprinter/devcore/CoreA.h"
#include "posprinter/models/slip/common/SlipPreparation.h"
#include "posprinter/models/slip/common/tests/SlipRecording.h"
#include "posprinter/models/slip/y3k/CPtrY3kCtl.h"
#include "posprinter/models/slip/y3k/CPtrY3kIO.h"
#include "posprinter/models/slip/y3k/CPtrY3kInstanceFactory.h"
#include "posprinter/models/slip/y3k/CPtrY3kProperty.h"
#include "printerkit/devcore/DevicePort.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/CPtrStCommonProperty.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

constexpr LONG kSlip = 1;
constexpr LONG kAsIs = -11, kCentre = -2;   // a bitmap's width and alignment

// The printer's identity as the information part would read it.
class Y3kInfo : public CPtrBaseInfo {
public:
    std::map<LONG, LONG> numbers{{1, 65}, {6, 1}, {7, 41}, {6001, 1}};
    std::map<LONG, std::string> texts{{10, "TALVO"}};
    LONG ReadPrinterInfo(LONG* ext) override
    {
        *ext = 0;
        return 0;
    }
    LONG GetInfoString(LONG type, std::string& text) override
    {
        const auto it = texts.find(type);
        text = it == texts.end() ? std::string() : it->second;
        return 0;
    }
    LONG GetInfoNumber(LONG type, LONG* value) override
    {
        const auto it = numbers.find(type);
        if (it == numbers.end()) return OPOS_E_ILLEGAL;
        *value = it->second;
        return 0;
    }
    LONG ReadExtendedInfo(LONG*) override { return 0; }
};

const std::string kNul(1, '\0');
const std::string kSwitch1Request = str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x01});
const std::string kUserSettingRequest = str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x03});
const std::string kSwitch1Write =
    str({0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E, 0x1D, 0x28, 0x45, 0x0A, 0x00, 0x03, 0x01, 0x32, 0x32, 0x32,
         0x32, 0x32, 0x32, 0x32, 0x31, 0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54});
const std::string kStampFront = str({0x1D, 0x28, 0x47, 0x02, 0x00, 0x30, 0x04, 0x1B, 0x6F});
const std::string kStampBack = str({0x1D, 0x28, 0x47, 0x02, 0x00, 0x30, 0x44});

std::string core(const CStringEx& s) { return std::string(s.begin(), s.end()); }

std::string dump(const std::vector<std::string>& writes)
{
    std::string out;
    for (const std::string& w : writes) {
        for (unsigned char ch : w) {
            static const char* hex = "0123456789ABCDEF";
            out += hex[ch >> 4];
            out += hex[ch & 15];
            out += ' ';
        }
        out += "\n";
    }
    return out;
}

// Whether some write ends with bytes (a command after the settings the port part put before it).
bool endsWith(const std::vector<std::string>& w, const std::string& bytes)
{
    for (const std::string& one : w)
        if (one.ends_with(bytes)) return true;
    return false;
}

// The family's parts with the stamp printers' state, the port part recording what it is handed.
class Y3kRecording : public RecordingFactory<CPtrY3kInstanceFactory, CPtrY3kIO> {
public:
    Y3kRecording() : RecordingFactory<CPtrY3kInstanceFactory, CPtrY3kIO>(false) {}
    CPtrBaseState* CreateState(CPtrBaseProperty** property, ::COposEvent* events, CPtrStateOwner* owner) override
    {
        return devcore::MakeY3kState(property, events, owner);
    }
};

// The recording control, with the statistics it counts.
class RecordingY3kCtl : public RecordingControl<CPtrY3kCtl, Y3kRecording> {
public:
    using RecordingControl<CPtrY3kCtl, Y3kRecording>::RecordingControl;
    std::vector<std::pair<LONG, LONG>> counted;
    void CountStatistics(LONG id, LONG value) override
    {
        counted.emplace_back(id, value);
        CPtrY3kCtl::CountStatistics(id, value);
    }
};

// Whether the reply modes end with tail.
bool EndsWith(const std::vector<LONG>& modes, const std::vector<LONG>& tail)
{
    return modes.size() >= tail.size() && std::equal(tail.begin(), tail.end(), modes.end() - tail.size());
}

// The control with a journal share that can be made busy.
class BusyShareY3kCtl : public CPtrY3kCtl {
public:
    using CPtrY3kCtl::CPtrY3kCtl;
    bool shareBusy = false;
    LONG IsSharedJournalBusy() override { return shareBusy ? 1 : CPtrY3kCtl::IsSharedJournalBusy(); }
};

class Y3kControlTest : public CompactClaimFixture<Y3kInfo, CPtrY3kCtl> {
protected:
    LONG Get(LONG id, LONG station = -1) { return control->GetProperty()->GetPropertyNumber(id, station, 1); }
    void Set(LONG id, LONG value, LONG station = -1) { control->GetProperty()->SetPropertyNumber(id, value, station, 1); }
    // The printer: memory switch 1 with its eighth bit as given, customize value 3 answered with
    // its fifth byte (none: no answer); a restart is over at once when restarts.
    void Script(char switchBit, const std::string& userSetting, bool restarts = true)
    {
        if (restarts)
            for (LONG item : {4, 5}) iocore::fake::setStateItem(item, -1, 1);
        else
            for (LONG item : {4, 5, 6, 7, 8}) iocore::fake::setStateItem(item, -1, 0);
        fake->script(kSwitch1Request, std::string("7!0000000") + switchBit + kNul, true);
        if (!userSetting.empty()) fake->script(kSelect + kUserSettingRequest, userSetting, true);
    }
    static size_t Find(const std::vector<std::string>& w, const std::string& bytes, size_t from = 0)
    {
        for (size_t i = from; i < w.size(); ++i)
            if (w[i].find(bytes) != std::string::npos) return i;
        return std::string::npos;
    }
    static size_t FindInitialisation(const std::vector<std::string>& w, size_t from = 0)
    {
        for (size_t i = from; i < w.size(); ++i)
            if (w[i].find(kSelect + str({0x10, 0x05, 0x02, 0x1B, 0x40})) != std::string::npos) return i;
        return std::string::npos;
    }
    // The printer's automatic status with a form in place (the fourth byte 0x24) and the stamp
    // running or not (the second byte's 0x01); returns once the state has taken it.
    void ReportForm(CPtrY3kCtl& c, bool stamping)
    {
        fake->emitData(str({0x10, stamping ? 0x01 : 0x00, 0x00, 0x24}));
        EXPECT_TRUE(plat::testing::eventually([&] {
            return c.StatePart()->IsState(21, kSlip) == 1 && c.StatePart()->IsState(24, kSlip) == (stamping ? 1 : 0);
        })) << "the state takes the status";
    }
    // A claimed, enabled and set-up control over a printer that answers the claim.
    template <class Ctl = CPtrY3kCtl> Ctl& Ready()
    {
        Script('1', "7'3\x1F" "3" + kNul);
        Ctl& c = Make<Ctl>();
        LONG result = -1, ext = -1;
        const std::string failed = ClaimSetup(c, &result, &ext);
        EXPECT_EQ(result, OPOS_SUCCESS) << failed << " " << ext;
        Set(PIDX_Claimed, 1);
        Set(PIDX_DeviceEnabled, 1);
        Set(PIDX_State, OPOS_S_IDLE);
        ReportForm(c, false);
        fake->clearWrites();
        return c;
    }
};

// The leaf for the family's four names in any letter case (the family itself chosen by
// "QV-Y3111" as written); the base control with the family's store for any other name.
TEST_F(Y3kControlTest, TheClassesByName)
{
    struct Row {
        int line;
        const char16_t* name;
        const std::type_info& control;
        const std::type_info& property;
    };
    const Row rows[] = {
        {__LINE__, u"QV-Y3111", typeid(CPtrY3kAnkCtl), typeid(CPtrY3kAnkProperty)},
        {__LINE__, u"qv-y3111p", typeid(CPtrY3kAnkCtl), typeid(CPtrY3kAnkProperty)},
        {__LINE__, u"qv-y3111e", typeid(CPtrY3kAnkCtl), typeid(CPtrY3kAnkProperty)},
        {__LINE__, u"QV-Y3111 counter 2", typeid(CPtrY3kCtl), typeid(CPtrY3kProperty)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        std::unique_ptr<CPtrBaseCtl> made = MakeFromCascade(upperAscii(row.name), row.name, row.control, 0);
        ASSERT_NE(made, nullptr);
        const CPtrBaseProperty& property = *dynamic_cast<CPtrCommonCtl&>(*made).GetProperty();
        EXPECT_EQ(typeid(property), row.property);
    }
}

// Memory switch 1 off: the initialisation, the switch read, its write with the port held and the
// restart, the initialisation again, the user setting, then the family's set-up string.
TEST_F(Y3kControlTest, TheClaimBytes)
{
    Script('0', "7'3\x1F" "2" + kNul);
    SetDeviceValue(u"OptionPanel", 1);
    auto& c = Make<RecordingY3kCtl>();
    LONG result = -1, ext = -1;
    iocore::fake::clearOutputCalls();
    HandedCalls::Clear();
    std::uint64_t ms = 0;
    const std::string failed = ClaimSetup(c, &result, &ext, &ms);
    const std::vector<std::string> w = fake->writes();
    ASSERT_EQ(result, OPOS_SUCCESS) << failed << " " << ext << "\n" << dump(w);
    CPtrCommonRcmd& rcmd = *c.CommandBuilder();
    const size_t first = FindInitialisation(w);
    ASSERT_NE(first, std::string::npos) << dump(w);
    EXPECT_NE(w[first].find(str({0x1D, 0x28, 0x42, 0x07, 0x00, 0x61, 0x31, 0x2C, 0x33, 0x2D, 0x46, 0x37})),
              std::string::npos)
        << "the family's GS ( B\n" << dump(w);
    const size_t read = Find(w, kSelect + kSwitch1Request, first);
    ASSERT_NE(read, std::string::npos) << dump(w);
    const size_t write = Find(w, kSelect + kSwitch1Write, read);
    ASSERT_NE(write, std::string::npos) << dump(w);
    const size_t again = FindInitialisation(w, write);
    ASSERT_NE(again, std::string::npos) << "initialised again after the restart\n" << dump(w);
    const size_t user = Find(w, kSelect + kUserSettingRequest);
    ASSERT_NE(user, std::string::npos) << dump(w);
    EXPECT_GT(user, write);
    bool held = false;
    for (const auto& call : iocore::fake::outputCalls()) held = held || call.exclusive;
    EXPECT_TRUE(held) << "the switch write and the user setting hold the port";
    EXPECT_EQ(Get(stid::LineWidthMax, 0), 420) << "'2': the 420-dot paper, as the store answers it";
    DWORD stored = 0, returned = 0;
    EXPECT_EQ(c.PortPart()->IOCtl(printerkit::CSoPort::IoGetNumber, kCustomValue3Name, sizeof kCustomValue3Name,
                                  &stored, sizeof stored, &returned),
              0);
    EXPECT_EQ(stored, DWORD{'2'});
    const std::string setup = kSelect + core(rcmd.GetCommand(24, 0, -1)) + core(rcmd.GetCommand(25, 0, 0)) +
        str({0x1D, 0x28, 0x4A, 0x02, 0x00, 0x01, 0x01, 0x1D, 0x28, 0x4A, 0x02, 0x00, 0x02, 0x01, 0x1D, 0x28, 0x48,
             0x03, 0x00, 0x31, 0x30, 0x01, 0x1D, 0x28, 0x48, 0x02, 0x00, 0x40, 0x01, 0x1B, 0x63, 0x35, 0x01});
    ASSERT_FALSE(w.empty());
    EXPECT_EQ(w.back().substr(0, setup.size()), setup) << dump(w);
    const std::string slipSetting = core(rcmd.GetCommand(129, kSlip, Get(stid::EndorseFont, kSlip)));
    ASSERT_GE(w.back().size(), slipSetting.size());
    EXPECT_EQ(w.back().substr(w.back().size() - slipSetting.size()), slipSetting) << "the slip setting ends it";
    EXPECT_EQ(w.back().find(str({0x1C, 0x28, 0x65})), std::string::npos) << "no extended status enable";
    EXPECT_GE(ms, 0u);
    // The records and reply modes: the switch write with the port held (7), the user setting
    // held and awaited (7, 6), the set-up string; then the state is ready.
    const std::vector<HandedCall> handed = HandedCalls::All();
    struct Sent {
        const char* what;
        std::string bytes;
        std::vector<LONG> modes, record;
    };
    const Sent sent[] = {
        {"switch write", kSelect + kSwitch1Write, {7}, {-1, -2, 1, 520, -1, 0, 784, 0}},
        {"user setting", kSelect + kUserSettingRequest, {7, 6}, {-1, -2, 1, 520, -1, 0, 848, 0}},
        {"set-up string", setup, {}, {-2, -2, 1, 520, -1, 0, 800, 0}},
    };
    for (const Sent& one : sent) {
        SCOPED_TRACE(one.what);
        const size_t at = HandedCalls::FindOutput(handed, one.bytes);
        ASSERT_LT(at, handed.size());
        EXPECT_EQ(handed[at].Record(), one.record);
        EXPECT_TRUE(EndsWith(HandedCalls::ModesBefore(handed, at), one.modes));
    }
    EXPECT_EQ(c.StatePart()->IsInitialized(), 1);
}

// The claim's failures: the user setting unanswered or short, another model, no restart.
TEST_F(Y3kControlTest, TheClaimsFailures)
{
    struct Row {
        int line;
        char switchBit;
        std::string userSetting;
        bool restarts;
        LONG model;
        const char* step;
        LONG ext;
    };
    const Row rows[] = {
        {__LINE__, '1', "", true, 65, "CheckDeviceSettings", OPOS_EX_NO_REPLY},
        {__LINE__, '1', "7'3" + kNul, true, 65, "CheckDeviceSettings", 0},
        {__LINE__, '1', "7'3\x1F" "3" + kNul, true, 36, "VerifyDevice", OPOS_EX_WRONG_PRINTER},
        {__LINE__, '0', "7'3\x1F" "3" + kNul, false, 65, "CheckDeviceSettings", OPOS_EX_NOT_READY},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        Script(row.switchBit, row.userSetting, row.restarts);
        info.numbers[1] = row.model;
        CPtrY3kCtl& c = Make<CPtrY3kCtl>();
        LONG result = -1, ext = -1;
        std::uint64_t ms = 0;
        EXPECT_EQ(ClaimSetup(c, &result, &ext, &ms), row.step);
        EXPECT_EQ(result, OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, row.ext);
        if (!row.restarts) {
            EXPECT_GE(ms, CPtrY8kCtl::kRestartWaitMs);
        }
        Reset();
    }
}

// A failed write in "Ptrs_E" counts only when the switch reads as set after the restart.
TEST_F(Y3kControlTest, TheSharedGroupReadsTheSwitchBack)
{
    for (const char readBack : {'1', '0'}) {
        SCOPED_TRACE(::testing::Message() << "read back " << readBack);
        SetDeviceText(u"GroupID", u"Ptrs_E");
        Script('0', "7'3\x1F" "3" + kNul);
        CPtrY3kCtl& c = Make<CPtrY3kCtl>();
        LONG ext = -1;
        Drive([&] { return c.Claim(1000, &ext); });
        ReportReady(c);
        fake->queueSendKinds({0});   // the read
        fake->queueSendKinds({1});   // the write fails in its send report
        auto [r, ms] = Drive([&] { return c.CheckDeviceSettings(&ext); }, 20, [&] {
            fake->script(kSwitch1Request, std::string("7!0000000") + readBack + kNul, true);
        });
        if (readBack == '1') {
            EXPECT_EQ(r, OPOS_SUCCESS) << dump(fake->writes());
            EXPECT_EQ(ext, 1);
        } else {
            EXPECT_NE(r, OPOS_SUCCESS) << "the switch still off: the write's failure\n" << dump(fake->writes());
        }
        Reset();
        DeleteDeviceValue(u"GroupID");
    }
}

// The restart wait: at most 5000 ms for the printer to go (half the time would be 15000), then
// the ready item; "Ptrs_P" without power reporting waits 3000 ms more once the printer is back.
TEST_F(Y3kControlTest, TheRestartWaitsPhases)
{
    struct Row {
        int line;
        const char16_t* group;
        LONG powerReporting;
        std::uint64_t least, most;
    };
    const Row rows[] = {
        {__LINE__, nullptr, 0, 5000, 6000},
        {__LINE__, u"Ptrs_P", 0, 8000, 9500},
        {__LINE__, u"Ptrs_P", 1, 5000, 6000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        if (row.group) SetDeviceText(u"GroupID", row.group);
        for (LONG item : {4, 6, 7, 8}) iocore::fake::setStateItem(item, -1, 0);
        iocore::fake::setStateItem(5, -1, 1);
        CPtrY3kCtl& c = Make<CPtrY3kCtl>();
        Set(pid::MemorySwitch, 0);
        Set(pid::CapPowerReporting, row.powerReporting);
        LONG ext = -1;
        auto [r, ms] = Drive([&] { return c.WaitForPrinterReady(30000, &ext); });
        EXPECT_EQ(r, OPOS_SUCCESS);
        EXPECT_GE(ms, row.least);
        EXPECT_LT(ms, row.most);
        Reset();
        DeleteDeviceValue(u"GroupID");
    }
}

// DirectIO 1800: the stamp's bytes in reply mode 100, 0x80007 set after; the refusals send
// nothing; a failed first send sends no second command; a stamp that does not end.
TEST_F(Y3kControlTest, TheStamp)
{
    CPtrY3kCtl& c = Ready();
    LONG data = 0, ext = -1;
    BSTR text = nullptr;
    Set(stid::SlipSideToFeed, 0, kSlip);
    auto [r, ms] = Drive([&] { return c.DirectIO(1800, &data, &text, &ext); });
    ASSERT_EQ(r, OPOS_SUCCESS) << ext << "\n" << dump(fake->writes());
    const size_t front = Find(fake->writes(), kStampFront);
    ASSERT_NE(front, std::string::npos) << dump(fake->writes());
    EXPECT_NE(Find(fake->writes(), kStampBack, front + 1), std::string::npos) << dump(fake->writes());
    EXPECT_EQ(Get(stid::SlipSideToFeed, kSlip), 1) << "the next slip output selects the form again";

    struct Row {
        int line;
        LONG state, moving, initialised;
        LONG result, ext;
    };
    const Row rows[] = {
        {__LINE__, OPOS_S_BUSY, 0, 1, OPOS_E_BUSY, 0},
        {__LINE__, OPOS_S_IDLE, 1, 1, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE},
        {__LINE__, OPOS_S_IDLE, 0, 0, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        fake->clearWrites();
        Set(PIDX_State, row.state);
        if (row.moving) iocore::fake::setStateItem(11, kSlip, 1);
        if (!row.initialised) c.StatePart()->DisableInitialized();
        auto [refused, took] = Drive([&] { return c.DirectIO(1800, &data, &text, &ext); });
        EXPECT_EQ(refused, row.result);
        EXPECT_EQ(ext, row.ext);
        EXPECT_TRUE(fake->writes().empty()) << dump(fake->writes());
        Set(PIDX_State, OPOS_S_IDLE);
        iocore::fake::clearStateItems();
        c.StatePart()->EnableInitialized();
    }

    // The first send fails: nothing more is sent.
    fake->clearWrites();
    Set(stid::SlipSideToFeed, 0, kSlip);
    fake->queueSendKinds({0});   // the slip's settings, which the port part sends first
    fake->queueSendKinds({1});
    auto [failedSend, t1] = Drive([&] { return c.DirectIO(1800, &data, &text, &ext); });
    EXPECT_NE(failedSend, OPOS_SUCCESS);
    EXPECT_FALSE(endsWith(fake->writes(), kStampBack)) << dump(fake->writes());

    // A stamp still under way after 10000 ms on the clock.
    fake->clearWrites();
    Set(stid::SlipSideToFeed, 0, kSlip);
    ReportForm(c, true);
    auto [late, took] = Drive([&] { return c.DirectIO(1800, &data, &text, &ext); });
    EXPECT_EQ(late, OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
    EXPECT_GE(took, CPtrY3kCtl::kStampWaitMs);
    EXPECT_TRUE(endsWith(fake->writes(), kStampBack)) << dump(fake->writes());
}

// A stamp whose first send fails: reply mode 100 for the send, 0 right after it, statistics
// 0x2000D counted once, no second command and 0x80007 untouched.
TEST_F(Y3kControlTest, AFailedStampSend)
{
    RecordingY3kCtl& c = Ready<RecordingY3kCtl>();
    LONG data = 0, ext = -1;
    BSTR text = nullptr;
    Set(stid::SlipSideToFeed, 0, kSlip);
    c.counted.clear();
    HandedCalls::Clear();
    fake->queueSendKinds({0});   // the slip's settings, which the port part sends first
    fake->queueSendKinds({1});
    auto [r, ms] = Drive([&] { return c.DirectIO(1800, &data, &text, &ext); });
    EXPECT_NE(r, OPOS_SUCCESS);
    const std::vector<HandedCall> handed = HandedCalls::All();
    const size_t stamp = HandedCalls::FindOutput(handed, kStampFront);
    ASSERT_LT(stamp, handed.size()) << dump(fake->writes());
    EXPECT_TRUE(EndsWith(HandedCalls::ModesBefore(handed, stamp), {100}));
    EXPECT_EQ(HandedCalls::ModesAfter(handed, stamp), std::vector<LONG>{0});
    EXPECT_EQ(HandedCalls::FindOutput(handed, kStampBack), handed.size()) << "no second command";
    EXPECT_EQ(c.counted, (std::vector<std::pair<LONG, LONG>>{{0x2000D, 1}}));
    EXPECT_EQ(Get(stid::SlipSideToFeed, kSlip), 0);
}

// DirectIO 1800 without a form: the state's slip condition (station 1) is the answer, nothing sent.
TEST_F(Y3kControlTest, AStampWithoutAForm)
{
    CPtrY3kCtl& c = Ready();
    // The automatic status: no form.
    fake->emitData(str({0x10, 0x00, 0x00, 0x00}));
    ASSERT_TRUE(plat::testing::eventually([&] { return c.StatePart()->IsState(21, kSlip) == 0; }));
    fake->clearWrites();
    LONG expectedExt = 0;
    const LONG expected = c.StatePart()->CheckCondition(1, 0, 0, 0, &expectedExt);
    ASSERT_NE(expected, OPOS_SUCCESS) << "the double reports the missing form";
    iocore::fake::clearConditionKinds();
    LONG data = 0, ext = -1;
    BSTR text = nullptr;
    auto [r, ms] = Drive([&] { return c.DirectIO(1800, &data, &text, &ext); });
    EXPECT_EQ(r, expected);
    EXPECT_EQ(ext, expectedExt);
    EXPECT_EQ(iocore::fake::conditionKinds(), std::vector<LONG>{1});
    EXPECT_TRUE(fake->writes().empty()) << dump(fake->writes());
}

// At open the endorsement option decides the both-sides capability where the slip's 0x40034 is 1
// (the family's slip table gives 0: the option is then left alone).
TEST_F(Y3kControlTest, TheEndorsementOptionAtOpen)
{
    struct Row {
        int line;
        LONG applies, option, bothSides;
    };
    const Row rows[] = {
        {__LINE__, 1, 1, 1},
        {__LINE__, 1, 0, 0},
        {__LINE__, 1, 2, 0},
        {__LINE__, 0, 1, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        SetDeviceValue(u"OptionEndorsementInstallation", row.option);
        CPtrY3kCtl& c = Make<CPtrY3kCtl>();
        EXPECT_EQ(Get(stid::EndorsementSelectable, kSlip), 0) << "as the family's slip table gives it";
        Set(stid::EndorsementSelectable, row.applies, kSlip);
        Set(stid::CapSlpBothSidesPrint, 7, kSlip);
        c.OnInitClassDone();
        EXPECT_EQ(Get(stid::CapSlpBothSidesPrint, kSlip), row.bothSides);
        Reset();
        DeleteDeviceValue(u"OptionEndorsementInstallation");
    }
}

// The printable width at an enable: "420" in any letter case is the narrow paper (the receipt's
// 0x40004 as the store answers it: 420), any other text the wide one; an unread width changes
// nothing. It is read again at every enable.
TEST_F(Y3kControlTest, ThePrintableWidthAtEnable)
{
    CPtrY3kCtl& c = Make<CPtrY3kCtl>();
    struct Row {
        int line;
        const char* text;   // null: the read fails
        LONG narrow;
    };
    const Row rows[] = {
        {__LINE__, "420", 420}, {__LINE__, "576", 576}, {__LINE__, "420", 420}, {__LINE__, "360", 576},
        {__LINE__, "420", 420}, {__LINE__, "", 576},    {__LINE__, nullptr, 576},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        if (row.text)
            info.texts[15] = row.text;
        else
            info.texts.erase(15);
        c.ReadDeviceSettingsOnce();
        EXPECT_EQ(Get(stid::LineWidthMax, 0), row.narrow);
    }
}

// The slip takes no registered bitmap; the both-sides capability follows information number 6,
// and nothing is read with 0x10000 at 0.
TEST_F(Y3kControlTest, TheSlipsBitmapsAndBothSides)
{
    CPtrY3kCtl& c = Ready();
    LONG ext = -1;
    for (const LONG cap : {1, 0}) {
        Set(pid::CapSlpBitmap, cap, kSlip);
        EXPECT_EQ(c.SetBitmap(5, PTR_S_SLIP, "logo.bmp", kAsIs, kCentre, &ext), OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, cap ? OPOS_EX_NOT_SUPPORTED : OPOS_EX_NO_CAPABILITY);
    }
    EXPECT_EQ(c.SetBitmap(21, PTR_S_RECEIPT, "logo.bmp", kAsIs, kCentre, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, badArgument(1));
    LONG model = 0;
    for (const LONG installed : {1, 0}) {
        info.numbers[6] = installed;
        Set(stid::CapSlpBothSidesPrint, 1 - installed, kSlip);
        EXPECT_EQ(c.VerifyDevice(&model, &ext), OPOS_SUCCESS);
        EXPECT_EQ(Get(stid::CapSlpBothSidesPrint, kSlip), installed);
        EXPECT_EQ(model, -1);
    }
    Set(pid::InfoKind, 0);
    Set(stid::CapSlpBothSidesPrint, 7, kSlip);
    EXPECT_EQ(c.VerifyDevice(&model, &ext), OPOS_SUCCESS);
    EXPECT_EQ(Get(stid::CapSlpBothSidesPrint, kSlip), 7);
}

// The shared flag from the claim to the end of the release; a release the busy journal share
// refuses (113) changes nothing, the flag with it.
TEST_F(Y3kControlTest, TheReleaseWhileTheShareIsBusy)
{
    Script('1', "7'3\x1F" "3" + kNul);
    BusyShareY3kCtl& c = Make<BusyShareY3kCtl>();
    ASSERT_NE(c.SharedInfo(), nullptr);
    LONG result = -1, ext = -1;
    ClaimSetup(c, &result, &ext);
    ASSERT_EQ(result, OPOS_SUCCESS);
    EXPECT_EQ(c.SharedInfo()->GetFlags() & 1, 1);
    c.shareBusy = true;
    auto [refused, t1] = Drive([&] { return c.Release(&ext); });
    EXPECT_EQ(refused, OPOS_E_BUSY);
    EXPECT_EQ(c.SharedInfo()->GetFlags() & 1, 1) << "still claimed";
    c.shareBusy = false;
    auto [released, t2] = Drive([&] { return c.Release(&ext); });
    EXPECT_EQ(released, OPOS_SUCCESS);
    EXPECT_EQ(c.SharedInfo()->GetFlags() & 1, 0);
}

}   // namespace
}   // namespace posprinter::testing
