// The wide families' controls on the device core's double with a manual clock: the class by
// device name with its parts, the paper-type presets of OptionPaperType, the claim-time exchanges
// byte for byte (memory switch 1, customized values 3 and 116, memory switch 8) with the writes and
// restarts, the C132's width that is never written, the barcode width mode by the firmware level,
// the short replies and the maker check, the barcode builder each family takes and PrintBarCode's
// upside-down check.
#include "platform/opos/OposConstants.h"
#include "posprinter/CPtrFamilyApps.h"
#include "posprinter/models/shared/tests/CompactFixture.h"
#include "posprinter/models/wide/c13/CPtrC13Barcode.h"
#include "posprinter/models/wide/c13/CPtrC13Ctl.h"
#include "posprinter/models/wide/c13/CPtrC13DevicePreparationParts.h"
#include "posprinter/models/wide/c13/CPtrC13Parts.h"
#include "posprinter/models/wide/c13/CPtrC13Property.h"
#include "posprinter/models/wide/common/WideIds.h"
#include "printerkit/barcode/CPtrBarcode.h"
#include "printerkit/barcode/CPtrBarcode2D.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

// The printer's identity as the information part would read it.
class WideInfo : public CPtrBaseInfo {
public:
    // GetInfoNumber and GetInfoString serve these fields, so a test changes the printer it meets
    // by writing them before the claim. The width mode test does so with rom and maker. The fields
    // keep their values from one table row to the next, so a test that changes one must set it in
    // each row.
    LONG model = 46, item8 = 0, rom = 6;
    std::string maker = "TALVO", firmware = "1.00", font = "KANJI JAPANESE";
    LONG ReadPrinterInfo(LONG* ext) override
    {
        *ext = 0;
        return 0;
    }
    LONG GetInfoString(LONG type, std::string& text) override
    {
        // The selectors are 10 for the maker, 9 for the firmware text and 13 for the font. Another
        // selector gives an empty text and still returns 0, so a caller cannot tell an unknown
        // item from an empty one by the result.
        text = type == 10 ? maker : type == 9 ? firmware : type == 13 ? font : std::string();
        return 0;
    }
    LONG GetInfoNumber(LONG type, LONG* value) override
    {
        *value = type == 1 ? model : type == 8 ? item8 : type == 7 ? rom : 0;
        return 0;
    }
    LONG ReadExtendedInfo(LONG*) override { return 0; }
};

const std::string kSwitch1Request = kSelect + str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x01});
// Three GS ( E commands in one write: enter the setting mode ("IN"), write memory switch 1, leave
// the mode ("OUT"). The middle command's length is 0x0A = 10: function 3, switch number 1 and
// eight characters. Seven are '2', leave that bit alone, and the last is '1', turn it on, so the
// printer's other bits survive the write.
const std::string kSwitch1Write = kSelect + str({0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E, 0x1D, 0x28, 0x45,
                                                 0x0A, 0x00, 0x03, 0x01, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32,
                                                 0x32, 0x31, 0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54});
const std::string kWidthRequest = kSelect + str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x03});
const std::string kTypeRequest = kSelect + str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x74});
const std::string kSwitch8Request = kSelect + str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08});
// Function 5 stores customized value 3. The value follows as low byte then high byte, so 0x03,
// 0x00 is 3. It needs the same "IN" and "OUT" frame as the switch write.
const std::string kWidthTo3 = kSelect + str({0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E, 0x1D, 0x28, 0x45, 0x04,
                                             0x00, 0x05, 0x03, 0x03, 0x00, 0x1D, 0x28, 0x45, 0x04, 0x00, 0x02,
                                             0x4F, 0x55, 0x54});
// Writes customized value 116 with low byte 1 and n as the high byte, which makes the stored value
// 1 + 256 * n. typeTo(0) stores 1 and typeTo(1) would store 257, the number the two-colour printer
// in the claim test reports.
std::string typeTo(int n)
{
    return kSelect + str({0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E, 0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x74,
                          0x01, n, 0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54});
}

// Built with a count because a string made from the literal "\0" would stop at the terminator and
// be empty. The replies below need this byte as their end mark.
const std::string kNul(1, '\0');
// The bits come as characters in the order of the write command, highest switch first. In
// "00000001" the last character is therefore the bit that kSwitch1Write turns on, and a printer
// answering that needs no write.
std::string switchReply(const char* bits) { return std::string("7!") + bits + kNul; }
// The reply carries the number and the value as decimal text with 0x1F between them: value 3
// holding 6 arrives as 7'3, 0x1F, 6, NUL.
std::string valueReply(const char* number, const char* value) { return std::string("7'") + number + "\x1F" + value + kNul; }

// The printer's settings as the fake answers them.
struct Printer {
    // The order of these members matters, as the tests fill them by position: Printer{"00000001",
    // "2"} sets switch 1 and value 3 and leaves the other two at their defaults.
    const char* switch1 = "00000000";   // switch 8 off: the notification is off
    const char* value3 = "6";
    const char* value116 = "1";
    const char* switch8 = "00010000";
};

class C13ControlTest : public CompactClaimFixture<WideInfo, CPtrWideCtl> {
protected:
    // The last argument 1 asks for the internal value and not the one reported to the application.
    // The two can differ, as the character set capability does in the property tests.
    LONG Get(LONG id, LONG station = -1) { return control->GetProperty()->GetPropertyNumber(id, station, 1); }
    // Registers an answer for each of the four questions a claim may ask. The patterns leave out
    // the kSelect prefix that the expected writes carry. A family that skips a question, as the
    // C132 does with value 116, just leaves that answer unused. Call it before RunClaim, because
    // the claim waits for these replies.
    void Script(const Printer& p)
    {
        fake->script(str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x01}), switchReply(p.switch1), true);
        // An empty value: a reply that ends before the value.
        fake->script(str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x03}),
                     *p.value3 ? valueReply("3", p.value3) : "7'3" + kNul, true);
        fake->script(str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x74}), valueReply("116", p.value116), true);
        fake->script(str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08}), switchReply(p.switch8), true);
    }
    struct Claimed {
        std::string failedStep;
        LONG result = 0, ext = 0;
        std::vector<std::string> writes;
    };
    // An empty failedStep means that the whole claim went through; otherwise it names the step
    // that stopped it, and result and ext say why. The writes are copied here, so the result still
    // holds the claim's bytes after a test clears the fake's list.
    Claimed RunClaim(CPtrWideCtl& c)
    {
        Claimed out;
        out.failedStep = ClaimSetup(c, &out.result, &out.ext);
        out.writes = fake->writes();
        return out;
    }
};

TEST_F(C13ControlTest, TheClassesByNameAndTheirParts)
{
    struct Row {
        int line;
        const char16_t* name;
        const std::type_info& control;
        const std::type_info& property;
        const std::type_info& rcmd;
        const std::type_info& parts;
    };
    // The multilingual classes share more than their names suggest. The C13M takes the C13's
    // command builder and preparation parts, the C13IIM shares just the command builder with the
    // C13II, and the C13KPM differs from the C13KP in the control class alone.
    const Row rows[] = {
        {__LINE__, u"QV-C13", typeid(CPtrC13Ctl), typeid(CPtrC13Property), typeid(CPtrC13Rcmd),
         typeid(CPtrC13DevicePreparationParts)},
        {__LINE__, u"QV-C13M", typeid(CPtrC13MltCtl), typeid(CPtrC13MltProperty), typeid(CPtrC13Rcmd),
         typeid(CPtrC13DevicePreparationParts)},
        {__LINE__, u"QV-C13II", typeid(CPtrC132Ctl), typeid(CPtrC132Property), typeid(CPtrC132Rcmd),
         typeid(CPtrC132DevicePreparationParts)},
        {__LINE__, u"QV-C13IIM", typeid(CPtrC132MltCtl), typeid(CPtrC132MltProperty), typeid(CPtrC132Rcmd),
         typeid(CPtrC132MltDevicePreparationParts)},
        {__LINE__, u"QV-C13KP", typeid(CPtrC13KPAnkCtl), typeid(CPtrC13KPProperty), typeid(CPtrC13KPRcmd),
         typeid(CPtrC13KPDevicePreparationParts)},
        {__LINE__, u"QV-C13KPM", typeid(CPtrC13KPMltCtl), typeid(CPtrC13KPProperty), typeid(CPtrC13KPRcmd),
         typeid(CPtrC13KPDevicePreparationParts)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        std::unique_ptr<CPtrBaseCtl> made = MakeFromCascade(row.name, row.name, row.control, 0);
        ASSERT_NE(made, nullptr);
        auto& c = dynamic_cast<CPtrCommonCtl&>(*made);
        // typeid gives the class of the object itself when applied to a reference to a polymorphic
        // type; applied to the pointer it would give the declared pointer type. Hence the local
        // references here and for the command builder.
        const CPtrBaseProperty& property = *c.GetProperty();
        EXPECT_EQ(typeid(property), row.property);
        const CPtrCommonRcmd& rcmd = *c.CommandBuilder();
        EXPECT_EQ(typeid(rcmd), row.rcmd);
        // The parts are declared after their factory, and the factory after the control, so they
        // are destroyed in the reverse order and nothing outlives the object that made it.
        std::unique_ptr<CPtrBaseInstanceFactory> factory(c.CreateInstanceFactory());
        std::unique_ptr<CPtrDevicePreparationParts> parts(factory->CreateDevicePreparationParts());
        EXPECT_TRUE(suitetest::madeAs(parts.get(), row.parts));
    }
}

TEST_F(C13ControlTest, ThePaperTypePresets)
{
    struct Row {
        int line;
        const char16_t* name;
        const std::type_info& control;
        LONG option;   // OptionPaperType, -2 absent
        LONG cap2Color, capColor, pageMax, bitmap, symbolHeight;
    };
    // Option 1 turns on the second colour and halves the page: 1662 becomes 831. The symbol height
    // is half the page on the C13 and C13II, rounded down (831 / 2 = 415), but the full page on
    // the C13KP. The bitmap limit grows by 256 in each pair, for example 1642 to 1898. An absent
    // option and option 0 both stand for the single-colour preset.
    const Row rows[] = {
        {__LINE__, u"QV-C13", typeid(CPtrC13Ctl), -2, 0, 1, 1662, 1642, 831},
        {__LINE__, u"QV-C13", typeid(CPtrC13Ctl), 1, 1, 3, 831, 1898, 415},
        {__LINE__, u"QV-C13II", typeid(CPtrC132Ctl), 0, 0, 1, 1662, 1658, 831},
        {__LINE__, u"QV-C13II", typeid(CPtrC132Ctl), 1, 1, 3, 831, 1914, 415},
        {__LINE__, u"QV-C13KP", typeid(CPtrC13KPAnkCtl), -2, 0, 1, 1662, 1642, 1662},
        {__LINE__, u"QV-C13KP", typeid(CPtrC13KPAnkCtl), 1, 1, 3, 831, 1898, 831},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        // The value must be removed and not just skipped: the C13KP row without the option follows
        // a C13II row that stored 1, and would otherwise read that 1.
        if (row.option == -2)
            DeleteDeviceValue(u"OptionPaperType");
        else
            SetDeviceValue(u"OptionPaperType", static_cast<DWORD>(row.option));
        std::unique_ptr<CPtrBaseCtl> made = MakeFromCascade(row.name, row.name, row.control, 0);
        ASSERT_NE(made, nullptr);
        // There is no claim in this test, so the presets have to be in place as soon as the
        // control is made from its name and the device's settings.
        CPtrBaseProperty& p = *made->GetProperty();
        EXPECT_EQ(p.GetPropertyNumber(8515, 0, 1), row.cap2Color);
        EXPECT_EQ(p.GetPropertyNumber(8553, 0, 1), row.capColor);
        EXPECT_EQ(p.GetPropertyNumber(stid::PageMax, 0, 1), row.pageMax);
        EXPECT_EQ(p.GetPropertyNumber(stid::Bitmap, 0, 1), row.bitmap);
        EXPECT_EQ(p.GetPropertyNumber(stid::PageAreaY, 0, 1), row.symbolHeight);
    }
}

TEST_F(C13ControlTest, TheClaimBytesInOrder)
{
    struct Row {
        int line;
        bool c132;
        Printer printer;
        // A paper index asks for a width: index 1 wants customized value 3, so a printer answering
        // 6 is rewritten. With the index absent the reported width stays.
        LONG paperIndex, paperType;   // options, -1 absent
        std::vector<std::string> writes;   // between the two initialisations
        // True for the rows in which the claim changed a setting. Leaving the setting mode
        // restarts the printer, which loses its state, so the initialisation has to go out once
        // more before the set-up.
        bool initialisesAgain;
        LONG lineWidth;
    };
    // notifyOff differs from notifyOn in the last bit of switch 1. twoColour reports 257 for value
    // 116, that is 1 + 256 * 1, so a claim without a paper type option writes it back to 1 with
    // typeTo(0).
    const Printer notifyOff{}, notifyOn{"00000001"}, narrowOn{"00000001", "2"}, twoColour{"00000001", "6", "257"};
    // The exchanges keep one order: switch 1, value 3, value 116, switch 8, with a write directly
    // after the question that called for it. The C132 row has paper index 0 while the printer
    // reports width 2, and still expects no width write, no question about value 116 and a line of
    // 360 dots.
    const Row rows[] = {
        {__LINE__, false, notifyOff, -1, -1,
         {kSwitch1Request, kSwitch1Write, kWidthRequest, kTypeRequest, kSwitch8Request}, true, 512},
        {__LINE__, false, notifyOn, 1, -1, {kSwitch1Request, kWidthRequest, kWidthTo3, kTypeRequest, kSwitch8Request},
         true, 384},
        {__LINE__, false, twoColour, -1, -1, {kSwitch1Request, kWidthRequest, kTypeRequest, typeTo(0), kSwitch8Request},
         true, 512},
        {__LINE__, false, notifyOn, -1, -1, {kSwitch1Request, kWidthRequest, kTypeRequest, kSwitch8Request}, false,
         512},
        {__LINE__, true, narrowOn, 0, -1, {kSwitch1Request, kWidthRequest, kSwitch8Request}, false, 360},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        iocore::fake::setStateItem(6, -1, 1);
        iocore::fake::setStateItem(5, -1, 1);   // back after the restart
        for (auto [name, value] : {std::pair{u"OptionPaperIndex", row.paperIndex}, std::pair{u"OptionPaperType", row.paperType}}) {
            if (value < 0)
                DeleteDeviceValue(name);
            else
                SetDeviceValue(name, static_cast<DWORD>(value));
        }
        // Both arms of the conditional must lead to one type. Casting the first to the base
        // reference lets the C13 control convert to it as well, and no object is copied.
        CPtrWideCtl& c = row.c132 ? static_cast<CPtrWideCtl&>(Make<CPtrC132Ctl>()) : Make<CPtrC13Ctl>();
        Script(row.printer);
        const Claimed claimed = RunClaim(c);
        EXPECT_EQ(claimed.failedStep, "") << claimed.result << " / " << claimed.ext;
        const auto& w = claimed.writes;
        // Fatal on purpose: the checks below take front() and index up to the number of expected
        // exchanges, which would run past the end of a shorter list.
        ASSERT_GE(w.size(), row.writes.size() + 2);
        EXPECT_NE(w.front().find(kSelect), std::string::npos) << "the initialisation";
        // Write 0 is the initialisation, which is checked just for containing kSelect, so the
        // exchanges start at index 1 and are compared byte for byte.
        for (size_t i = 0; i < row.writes.size(); ++i) EXPECT_EQ(w[i + 1], row.writes[i]) << "write " << i + 1;
        // The first row, with five exchanges and a restart, expects 5 + 3 = 8 writes:
        // initialisation, exchanges, second initialisation, set-up. The row that changes nothing
        // expects 4 + 2 = 6. The exact count also catches an extra write after the listed ones.
        const size_t expected = row.writes.size() + (row.initialisesAgain ? 3 : 2);
        EXPECT_EQ(w.size(), expected) << "the initialisation, the exchanges, " << (row.initialisesAgain ? "initialise again, " : "") << "the set-up";
        // The width follows the value in force after the claim: 6 gives 512 dots and 3 gives 384.
        // In the second row the printer answered 6, so 384 shows that the written value counts and
        // not the reply.
        EXPECT_EQ(Get(stid::LineWidth, 0), row.lineWidth);
        Reset();
    }
}

TEST_F(C13ControlTest, TheWidthModeByTheFirmwareLevelShortRepliesAndTheMaker)
{
    struct Row {
        int line;
        bool multiByte;
        Printer printer;
        LONG rom, infoKind;
        const char* maker;
        const char* failedStep;
        LONG ext, mode;
    };
    // shortWidth has an empty value 3, which Script turns into a reply without separator or value.
    // shortSwitch answers switch 8 with two characters where eight are due. Both must stop the
    // claim and not be taken as a setting.
    const Printer on{"00000001"}, shortWidth{"00000001", ""}, shortSwitch{"00000001", "6", "1", "00"};
    // Firmware level 6 turns the width mode on for the C13 and level 5 does not, while the
    // multi-byte class accepts 5 because its own threshold is lower. A foreign maker is refused
    // with InfoKind 2 and goes unnoticed with InfoKind 1. The mode of -1 in the failing rows is a
    // filler that is not compared.
    const Row rows[] = {
        {__LINE__, false, on, 6, 2, "TALVO", "", 0, 1},
        {__LINE__, false, on, 5, 2, "TALVO", "", 0, 0},
        {__LINE__, true, on, 5, 2, "TALVO", "", 0, 1},
        {__LINE__, false, on, 6, 2, "OTHER", "VerifyDevice", OPOS_EX_WRONG_PRINTER, -1},
        {__LINE__, false, on, 6, 1, "OTHER", "", 0, 1},
        {__LINE__, false, shortWidth, 6, 2, "TALVO", "CheckDeviceSettings", OPOS_EX_NO_REPLY, -1},
        {__LINE__, false, shortSwitch, 6, 2, "TALVO", "CheckDeviceSettings", OPOS_EX_NO_REPLY, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        iocore::fake::setStateItem(6, -1, 1);
        iocore::fake::setStateItem(5, -1, 1);
        info.rom = row.rom;
        info.maker = row.maker;
        CPtrWideCtl& c = row.multiByte ? static_cast<CPtrWideCtl&>(Make<CPtrC13MltCtl>()) : Make<CPtrC13Ctl>();
        // Set between making the control and claiming it, because VerifyDevice runs inside the
        // claim and the choice has to be in place by then.
        c.GetProperty()->SetPropertyNumber(pid::InfoKind, row.infoKind, -1, 1);
        Printer p = row.printer;
        Script(p);
        const Claimed claimed = RunClaim(c);
        EXPECT_EQ(claimed.failedStep, row.failedStep);
        // Tests the first character, so an empty text selects the success branch. The width mode
        // is compared there alone, as a failed claim does not settle it.
        if (*row.failedStep) {
            EXPECT_EQ(claimed.result, OPOS_E_ILLEGAL);
            EXPECT_EQ(claimed.ext, row.ext);
        } else {
            EXPECT_EQ(Get(wideid::BarcodeWidthMode), row.mode);
        }
        Reset();
    }
}

TEST_F(C13ControlTest, TheC13KPBuzzerWaitsForItsEndReply)
{
    struct Row {
        int line;
        LONG pattern, async;
        const char* reply;         // the printer's answer to the buzzer, null none
        std::vector<LONG> items;   // state items on while the buzzer sounds
        LONG result, ext;
        bool sent;
        std::uint64_t atLeastMs, belowMs;
    };
    // An unknown pattern and asynchronous mode are refused before a byte goes out. After sending,
    // "7R0" ends the wait at once; "7T0" does not count as the end and the call runs into its
    // limit. Without a reply the state items decide: item 4 gives no hardware, 8 with 5 succeeds,
    // and 8 alone times out as not ready. The lower bound of 10500 ms equals the pattern's 500 ms
    // plus 10000 ms.
    const Row rows[] = {
        {__LINE__, 6, 0, "7R0", {}, OPOS_E_ILLEGAL, 300002, false, 0, 1000},
        {__LINE__, 1, 1, "7R0", {}, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE, false, 0, 1000},
        {__LINE__, 1, 0, "7R0", {}, OPOS_SUCCESS, 0, true, 0, 1000},
        {__LINE__, 1, 0, "7T0", {}, OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE, true, 10500, 11500},
        {__LINE__, 1, 0, nullptr, {4}, OPOS_E_NOHARDWARE, 0, true, 0, 1000},
        {__LINE__, 1, 0, nullptr, {8, 5}, OPOS_SUCCESS, 0, true, 0, 1000},
        {__LINE__, 1, 0, nullptr, {8}, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY, true, 10500, 11500},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        iocore::fake::setStateItem(6, -1, 1);
        iocore::fake::setStateItem(5, -1, 1);
        // Pattern 1 sounds 500 ms.
        SetDeviceValue(u"OptionSoundMelody", 1);
        SetDeviceValue(u"OptionSoundPatternCount", 1);
        SetDeviceText(u"OptionSoundPatternLengthList", u"500");
        SetDeviceText(u"OptionSoundPatternIDList", u"1");
        CPtrWideCtl& c = Make<CPtrC13KPCtl>();
        Script(Printer{"00000001"});
        const Claimed claimed = RunClaim(c);
        ASSERT_EQ(claimed.failedStep, "");
        c.GetProperty()->SetPropertyNumber(PIDX_DeviceEnabled, 1, -2, 1);
        c.GetProperty()->SetPropertyNumber(8001, row.async, -1, 1);
        // Taken from the control's own builder, so this test checks whether and when the buzzer is
        // sent, not its bytes. The arguments 1, 1, 100 agree with pattern 1 and the text "1,100"
        // given to DirectIO below.
        const CStringEx buzzer = c.CommandBuilder()->GetCommand(125, 0, 1, 1, 100);
        ASSERT_FALSE(buzzer.empty());
        if (row.reply) fake->script(std::string(buzzer.begin(), buzzer.end()), row.reply + kNul);
        // The claim needed items 6 and 5, so they can be cleared only after it. From here the
        // buzzer sees nothing but the row's own items; a leftover item 5 would turn the last row
        // into a success.
        iocore::fake::clearStateItems();
        for (LONG item : row.items) iocore::fake::setStateItem(item, -1, 1);
        // Drops the claim's writes, so that the search for the buzzer bytes covers DirectIO's
        // output alone.
        fake->clearWrites();
        // ext starts at a value that no row expects. The success rows expect 0, so they also prove
        // that DirectIO stores the extended code and does not leave it untouched.
        LONG data = row.pattern, ext = -7;
        BSTR text = SysAllocString(u"1,100");
        // Drive runs the call against the manual clock and returns the elapsed time with the
        // result, so the rows that wait more than ten seconds are measured on that clock.
        auto [r, ms] = Drive([&] { return c.DirectIO(1500, &data, &text, &ext); }, 50);
        SysFreeString(text);
        EXPECT_EQ(r, row.result);
        EXPECT_EQ(ext, row.ext);
        bool sent = false;
        for (const std::string& w : fake->writes())
            sent |= w.find(std::string(buzzer.begin(), buzzer.end())) != std::string::npos;
        EXPECT_EQ(sent, row.sent);
        EXPECT_GE(ms, row.atLeastMs);
        EXPECT_LT(ms, row.belowMs);
        Reset();
    }
}

TEST_F(C13ControlTest, TheBarcodeBuilderOfEachFamily)
{
    struct Row {
        int line;
        WideBarcodes family;
        LONG symbology, dpi, mode;
        const std::type_info& builder;
    };
    // The symbology is looked at first: each family has its own number for QR (505, 504, 205), and
    // another family's number falls through to the linear builder. A composite packs the
    // two-dimensional part into the high word and the linear one into the low word, and just the
    // C132 row gets the composite builder. For linear symbols 360 and 170 dpi choose their own
    // builders even in mode 1. At 180 dpi the C13 needs mode 1 for its builder, while the C13KP's
    // comes in mode 0 too.
    const Row rows[] = {
        {__LINE__, WideBarcodes::C13, 505, 180, 0, typeid(CPtrBarcodeQR)},
        {__LINE__, WideBarcodes::C13KP, 504, 180, 0, typeid(CPtrBarcodeQR)},
        {__LINE__, WideBarcodes::C132, 205, 180, 0, typeid(CPtrBarcodeQR)},
        {__LINE__, WideBarcodes::C13, 205, 180, 0, typeid(CPtrBarcode)},
        {__LINE__, WideBarcodes::C13KP, 205, 180, 0, typeid(CPtrC13KPBarcode)},
        {__LINE__, WideBarcodes::C132, (201 << 16) | 104, 180, 0, typeid(CPtrBarcodeComposite)},
        {__LINE__, WideBarcodes::C13, (201 << 16) | 104, 180, 0, typeid(CPtrBarcode)},
        {__LINE__, WideBarcodes::C13, 203, 180, 0, typeid(CPtrBarcode)},
        {__LINE__, WideBarcodes::C132, 206, 180, 1, typeid(CPtrC132Barcode)},
        {__LINE__, WideBarcodes::C13, 104, 180, 1, typeid(CPtrC13Barcode)},
        {__LINE__, WideBarcodes::C13, 104, 180, 0, typeid(CPtrBarcode)},
        {__LINE__, WideBarcodes::C13KP, 104, 180, 0, typeid(CPtrC13KPBarcode)},
        {__LINE__, WideBarcodes::C13, 104, 360, 1, typeid(CPtrBarcode360)},
        {__LINE__, WideBarcodes::C13KP, 104, 170, 1, typeid(CPtrBarcode80)},
        {__LINE__, WideBarcodes::C132, 509, 180, 0, typeid(CPtrBarcodeRSS)},
        {__LINE__, WideBarcodes::C13, 201, 180, 0, typeid(CPtrBarcodePDF)},
        {__LINE__, WideBarcodes::C13, 503, 180, 0, typeid(CPtrBarcodeMAXI)},
    };
    // The builders take the address of this pointer and not the pointer itself, so it has to
    // outlive them and stands outside the loop.
    CPtrBaseProperty* holder = &property;
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        auto b = MakeWideBarcodeBuilder(row.family, row.symbology, row.dpi, row.mode, &holder, &rcmdPtr, options.get());
        ASSERT_NE(b, nullptr);
        const CPtrBaseBarcode& made = *b;
        EXPECT_EQ(typeid(made), row.builder);
    }
    EXPECT_TRUE(WideSymbolWithoutText(WideBarcodes::C132, 205));
    EXPECT_FALSE(WideSymbolWithoutText(WideBarcodes::C13, 205));
    EXPECT_FALSE(WideSymbolWithoutText(WideBarcodes::C13KP, 203)) << "the text of a 203 counts on these families";
    EXPECT_TRUE(WideSymbolWithoutText(WideBarcodes::C13KP, 504));
}

// PrintBarCode on each family after the claim: RotateSpecial 259 needs "180" in the receipt's
// rotation list (106 with 10009, nothing sent).
TEST_F(C13ControlTest, PrintBarCodeUpsideDownNeedsTheHalfTurnInTheRotationList)
{
    for (int family = 0; family < 3; ++family) {
        SCOPED_TRACE(::testing::Message() << "family " << family);
        iocore::fake::setStateItem(6, -1, 1);
        iocore::fake::setStateItem(5, -1, 1);
        SetDeviceValue(u"OptionPaperIndex", 0);
        CPtrWideCtl& c = family == 0 ? static_cast<CPtrWideCtl&>(Make<CPtrC13Ctl>())
            : family == 1            ? static_cast<CPtrWideCtl&>(Make<CPtrC132Ctl>())
                                     : static_cast<CPtrWideCtl&>(Make<CPtrC13KPCtl>());
        Printer printer{"00000001"};
        // The C132's width is never written, so the printer has to report the 360-dot setting
        // itself. The other two families keep the default 6, which already matches paper index 0
        // and causes no write.
        if (family == 1) printer.value3 = "2";
        Script(printer);
        const Claimed claimed = RunClaim(c);
        ASSERT_EQ(claimed.failedStep, "") << claimed.result << " / " << claimed.ext;
        CPtrBaseProperty& p = *control->GetProperty();
        p.SetPropertyNumber(8036, 259, -1, 1);   // RotateSpecial
        // Position matters: the list is replaced after the claim, which may have filled it. "0,90"
        // leaves out the half turn that 259 asks for.
        p.SetPropertyString(1008007, u"0,90", 0, 1);
        fake->clearWrites();
        LONG ext = 0;
        // On the C132 the 400 dots also exceed the 360-dot line, yet the expected code is that of
        // the rotation. The refusal also comes without the device being enabled, which the
        // printing test below has to set up.
        EXPECT_EQ(c.PrintBarCode(2, "4901234567894", 104, 162, 400, -2, -13, &ext), OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, OPOS_EX_NO_CAPABILITY);
        EXPECT_TRUE(fake->writes().empty()) << "a refused symbol sends nothing";
        p.SetPropertyNumber(8036, 1, -1, 1);
        Reset();
    }
}

// With the half turn listed the symbol goes out upside down (ESC { 1 before it). (AsyncMode takes
// the common control's queue on every family; its rows are the common control's.)
TEST_F(C13ControlTest, PrintBarCodeUpsideDownWithTheHalfTurnListed)
{
    for (int family = 0; family < 3; ++family) {
        SCOPED_TRACE(::testing::Message() << "family " << family);
        iocore::fake::setStateItem(6, -1, 1);
        iocore::fake::setStateItem(5, -1, 1);
        SetDeviceValue(u"OptionPaperIndex", 0);
        CPtrWideCtl& c = family == 0 ? static_cast<CPtrWideCtl&>(Make<CPtrC13Ctl>())
            : family == 1            ? static_cast<CPtrWideCtl&>(Make<CPtrC132Ctl>())
                                     : static_cast<CPtrWideCtl&>(Make<CPtrC13KPCtl>());
        Printer printer{"00000001"};
        if (family == 1) printer.value3 = "2";
        Script(printer);
        const Claimed claimed = RunClaim(c);
        ASSERT_EQ(claimed.failedStep, "") << claimed.result << " / " << claimed.ext;
        CPtrBaseProperty& p = *control->GetProperty();
        // A symbol that is really printed needs a claimed, enabled and idle device. RunClaim
        // covers the claim's steps, so the test sets these three states directly.
        p.SetPropertyNumber(PIDX_Claimed, 1, -1, 1);
        p.SetPropertyNumber(PIDX_DeviceEnabled, 1, -1, 1);
        p.SetPropertyNumber(PIDX_State, OPOS_S_IDLE, -1, 1);
        p.SetPropertyNumber(8036, 259, -1, 1);   // RotateSpecial
        p.SetPropertyString(1008007, u"0,90,180", 0, 1);
        fake->clearWrites();
        LONG ext = 0;
        // 300 dots: within the C132's 360-dot line too.
        auto [r, ms] = Drive([&] { return c.PrintBarCode(2, "4901234567894", 104, 162, 300, -2, -13, &ext); });
        EXPECT_EQ(r, OPOS_SUCCESS) << ext;
        std::string out;
        // The writes are joined before the search because the turn and the symbol's data may go
        // out in different writes.
        for (const std::string& w : fake->writes()) out += w;
        const size_t turn = out.find(str({0x1B, 0x7B, 0x01}));
        ASSERT_NE(turn, std::string::npos) << "the symbol turned";
        // The search starts at the turn, so it also proves the order: data found solely before the
        // ESC { 1 would fail.
        EXPECT_NE(out.find("4901234567894", turn), std::string::npos) << "after the turn";
        p.SetPropertyNumber(8036, 1, -1, 1);
        Reset();
    }
}

}   // namespace
}   // namespace posprinter::testing
