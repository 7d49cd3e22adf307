// The inkjet controls on the device core's double with a manual clock: the class by device name
// with its parts, the claim-time exchanges byte for byte (memory switch 1 written with its
// restart, memory switch 8 for the font-size types, customized value 3 for the paper width, the
// family's set-up bytes), the answers too short to read, and the GroupID rule for 0x10004.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/shared/tests/CompactFixture.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444Async.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444Ctl.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444DevicePreparationParts.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444IO.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444Info.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444Property.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444Rcmd.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444Rotate.h"
#include "posprinter/models/inkjet/g9444/G9444Ids.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

// The printer's identity as the information part would read it.
class G9444Info : public CPtrBaseInfo {
public:
    // A test that makes the G9555 control sets 158 here before the claim, so that the identity
    // read fits the class.
    LONG model = 157;
    LONG ReadPrinterInfo(LONG* ext) override
    {
        *ext = 0;
        return 0;
    }
    // Type 10 is the one string with content; the other types succeed with an empty text, so a
    // missing name does not end the claim.
    LONG GetInfoString(LONG type, std::string& text) override
    {
        text = type == 10 ? "TALVO" : std::string();
        return 0;
    }
    LONG GetInfoNumber(LONG type, LONG* value) override
    {
        *value = type == 1 ? model : 0;
        return 0;
    }
    LONG ReadExtendedInfo(LONG*) override { return 0; }
};

// Built by count and character, because a string made from the literal "\0" would stop at the NUL
// and be empty.
const std::string kNul(1, '\0');
// The length 02 00 is low byte first and counts the two bytes behind it, 04 and the switch number
// 01. The two requests below have the same shape and differ only in those last two bytes.
const std::string kSwitch1Request = str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x01});
const std::string kSwitch8Request = str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08});
const std::string kWidthRequest = str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x03});

// Prints each write as hex pairs on a line of its own for the failure messages. The characters are
// taken as unsigned, so a byte from 0x80 up cannot give a negative index; 0x1D gives 1 and 13,
// printed as "1D ".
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

class G9444ControlTest : public CompactClaimFixture<G9444Info, CPtrG9444Ctl> {
protected:
    // Reads with the raw flag set. Station -1, the default, stands for the values that belong to
    // no station.
    LONG Get(LONG id, LONG station = -1) { return control->GetProperty()->GetPropertyNumber(id, station, 1); }
    // The printer: memory switch 1's bit by switch1, the font-size bytes 3 and 4 of memory switch 8,
    // the width answer.
    void Script(char switch1, std::string switch8 = "7!01000000", std::string width = "7'035")
    {
        // Set for group -1 before the claim, so the scripted printer counts as present when the
        // control asks.
        for (LONG item : {4, 5}) iocore::fake::setStateItem(item, -1, 1);
        // The digit given by switch1 stands last but one in the answer. '0' makes the claim write
        // the switch and restart the printer, '1' leaves it as it is.
        fake->script(kSwitch1Request, std::string("7!0000000") + switch1 + "0" + kNul, true);
        fake->script(kSwitch8Request, switch8 + kNul, true);
        // The width is read from byte 4 counted from 0: in "7'035" that is the '5'.
        fake->script(kWidthRequest, width + kNul, true);
    }
    // Runs the claim and returns the writes up to its end. The optional failed receives the name
    // of the step that failed, and is empty when the claim went through.
    std::vector<std::string> Claim(CPtrG9444Ctl& c, LONG* result, LONG* ext, std::string* failed = nullptr)
    {
        const std::string f = ClaimSetup(c, result, ext);
        if (failed) *failed = f;
        return fake->writes();
    }
    // Counts whole writes only: a write that holds the bytes together with others does not count,
    // so callers put kSelect in front themselves.
    static size_t Count(const std::vector<std::string>& w, const std::string& bytes)
    {
        size_t n = 0;
        for (const std::string& x : w) n += x == bytes;
        return n;
    }
    // The initialisations among the writes (ESC = 1, DLE ENQ 2, ESC @ after the owed NULs).
    static size_t Initialisations(const std::vector<std::string>& w)
    {
        size_t n = 0;
        // Searched for inside the write, because the owed NULs may stand in front. A write counts
        // once, however often the sequence occurs in it.
        for (const std::string& x : w) n += x.find(kSelect + str({0x10, 0x05, 0x02, 0x1B, 0x40})) != std::string::npos;
        return n;
    }
    // The receipt's answer for paper index i (the station answers 0x40004 with the paper's dots).
    LONG WidthOf(LONG i)
    {
        const LONG kept = Get(stid::LineWidthMax, 0);
        control->GetProperty()->SetPropertyNumber(stid::LineWidthMax, i, 0, 1);
        // The same id takes the paper index and answers dots, which lets the tests compare widths
        // by index without writing dot numbers down.
        const LONG dots = Get(stid::LineWidthMax, 0);
        control->GetProperty()->SetPropertyNumber(stid::LineWidthMax, kept, 0, 1);
        return dots;
    }
};

TEST_F(G9444ControlTest, TheClassesByNameAndTheirParts)
{
    struct Row {
        int line;
        const char16_t* name;
        const std::type_info& control;
        const std::type_info& property;
        const std::type_info& parts;
        LONG model;
    };
    const auto& g9444Parts = typeid(CPtrG9444DevicePreparationParts);
    const auto& g9555Parts = typeid(CPtrG9555DevicePreparationParts);
    // The last two rows show the rule for names: letter case does not matter, but the whole name
    // must match. "QV-G9555 unlisted" begins like a G9555 and still gets the G9444 control with
    // model 157.
    const Row rows[] = {
        {__LINE__, u"QV-G9444U", typeid(CPtrG9444Ctl), typeid(CPtrG9444Property), g9444Parts, 157},
        {__LINE__, u"QV-G9444E", typeid(CPtrG9444Ctl), typeid(CPtrG9444Property), g9444Parts, 157},
        {__LINE__, u"QV-G9555U", typeid(CPtrG9555Ctl), typeid(CPtrG9555Property), g9555Parts, 158},
        {__LINE__, u"qv-g9555e", typeid(CPtrG9555Ctl), typeid(CPtrG9555Property), g9555Parts, 158},
        {__LINE__, u"QV-G9555 unlisted", typeid(CPtrG9444Ctl), typeid(CPtrG9444Property), g9444Parts, 157},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        // The name goes in twice, in capitals for the comparison and as written for the control.
        std::unique_ptr<CPtrBaseCtl> made = MakeFromCascade(upperAscii(row.name), row.name, row.control, 0);
        ASSERT_NE(made, nullptr);
        // A cast to a reference throws when the type does not fit, which ends the test here
        // instead of going on with a null pointer.
        auto& c = dynamic_cast<CPtrCommonCtl&>(*made);
        // typeid answers the dynamic type only for an object, not for a pointer, so the parts are
        // bound to references first.
        const CPtrBaseProperty& property = *c.GetProperty();
        EXPECT_EQ(typeid(property), row.property);
        const CPtrCommonRcmd& rcmd = *c.CommandBuilder();
        EXPECT_EQ(typeid(rcmd), typeid(CPtrG9444Rcmd));
        EXPECT_EQ(c.GetProperty()->GetPropertyNumber(pid::ModelId, -1, 1), row.model);
        // The factory and the parts it creates come back as raw pointers owned by the caller, so
        // each goes straight into a unique_ptr.
        std::unique_ptr<CPtrBaseInstanceFactory> factory(c.CreateInstanceFactory());
        std::unique_ptr<CPtrDevicePreparationParts> parts(factory->CreateDevicePreparationParts());
        ASSERT_NE(parts, nullptr);
        const CPtrDevicePreparationParts& p = *parts;
        EXPECT_EQ(typeid(p), row.parts);
        // 0x10003 3 without OptionSendSync: the process-id part, with its recovering flag.
        const CPtrAsync& async = *c.AsyncPart();
        EXPECT_EQ(typeid(async), typeid(CPtrG9444AsyncProcessID));
        // The turned station: the slip on G9444, the receipt on G9555.
        CPtrBaseProperty* propertyHolder = c.GetProperty();
        CPtrCommonRcmd* rcmdHolder = c.CommandBuilder();
        CPtrText* text = c.TextPart();
        ASSERT_NE(text, nullptr);
        // For model 158 this is station 0, the receipt; for 157 it is station 1, the slip.
        const LONG turned = row.model == 158 ? 0 : 1;
        for (LONG station : {0, 1}) {
            std::unique_ptr<CPtrRotate> rotate(factory->CreateRotate(station, &propertyHolder, &rcmdHolder, &text));
            ASSERT_NE(rotate, nullptr);
            const CPtrRotate& r = *rotate;
            // Compares two truths, so both stations are tested: the turned one must have exactly
            // this class, and the other one must not have it.
            EXPECT_EQ(typeid(r) == typeid(CPtrG9444Rotate), station == turned) << station;
        }
    }
}

TEST_F(G9444ControlTest, PreparationPartsSwitchTheFontSizeTypeOneWayOrBoth)
{
    struct Row {
        int line;
        bool g9555;
        bool movesToType0;
    };
    // Both rows get the same answer from the printer, so the different outcome can come only from
    // the control's own preparation parts.
    for (const Row& row : {Row{__LINE__, false, false}, Row{__LINE__, true, true}}) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        // The default answer has '1' at byte 3; this one has '0' there, which asks for type 0.
        Script('1', "7!00000000");   // byte 3 "0": the receipt's type 0
        info.model = row.g9555 ? 158 : 157;
        CPtrG9444Ctl& c = row.g9555 ? Make<CPtrG9555Ctl>() : Make<CPtrG9444Ctl>();
        // Paper 0 keeps the width request out of the claim, leaving the font sizes as the setting
        // in question.
        c.GetProperty()->SetPropertyNumber(stid::Paper, 0, 0, 1);
        LONG result = -1, ext = -1;
        std::string failed;
        const auto w = Claim(c, &result, &ext, &failed);
        ASSERT_EQ(result, OPOS_SUCCESS) << failed << " " << ext << "\n" << dump(w);
        auto& store = dynamic_cast<CPtrG9444Property&>(*c.GetProperty());
        ASSERT_EQ(store.SelectFontSizeType(0, 0), 1);
        const std::u16string type0 = store.GetPropertyString(stid::RecLineCharsList, 0, 1);
        // Type 1 is selected last and stays in force, whatever the claim had chosen. The
        // preparation therefore starts from type 1, and a move to type 0 is visible afterwards.
        ASSERT_EQ(store.SelectFontSizeType(0, 1), 1);
        const std::u16string type1 = store.GetPropertyString(stid::RecLineCharsList, 0, 1);
        // If the two lists were equal, the comparison after SetupDevice would hold whether or not
        // the type had moved.
        ASSERT_NE(type0, type1) << "the two types differ in their line characters";

        std::unique_ptr<CPtrBaseInstanceFactory> factory(c.CreateInstanceFactory());
        std::unique_ptr<CPtrDevicePreparationParts> parts(factory->CreateDevicePreparationParts());
        // The preparation parts come from the factory without their partners, so the control's
        // state, property, options, command and port parts are handed over before SetupDevice.
        parts->SetParts(c.StatePart(), nullptr, c.GetProperty(), c.OptionsPart(), c.CommandBuilder(), nullptr,
                        nullptr, c.PortPart(), nullptr, nullptr);
        parts->SetDeviceName(u"POSPrinter\\Printer1");
        ext = -1;
        // The reply wait runs on the test clock.
        EXPECT_EQ(Drive([&] { return parts->SetupDevice(&ext); }).first, OPOS_SUCCESS);
        EXPECT_EQ(ext, 0);
        // G9555 follows the printer's answer down to type 0. G9444 stays at type 1 although the
        // printer said 0: its preparation moves the type in one direction only.
        EXPECT_EQ(store.GetPropertyString(stid::RecLineCharsList, 0, 1), row.movesToType0 ? type0 : type1);
        Reset();
    }
}

TEST_F(G9444ControlTest, ClaimWritesMemorySwitch1AndReadsTheFontSizesAndTheWidth)
{
    // Bit '0' forces the long way through the claim: the switch is written, the printer restarts
    // and is initialised again.
    Script('0');
    auto& c = Make<CPtrG9444Ctl>();
    // Paper 0x1 gives the receipt its width setting; with paper 0 the claim would skip the third
    // request.
    c.GetProperty()->SetPropertyNumber(stid::Paper, 0x1, 0, 1);
    LONG result = -1, ext = -1;
    std::string failed;
    const auto w = Claim(c, &result, &ext, &failed);
    EXPECT_EQ(failed, "") << dump(w);
    EXPECT_EQ(result, OPOS_SUCCESS);
    const std::vector<std::string> expected = {
        kSelect + kSwitch1Request,
        kSelect + kSwitch8Request,
        kSelect + kWidthRequest,
    };
    // Finds the three requests in their order while letting other writes stand between them. The
    // index moves on only at a match, so it reaches 3 only when all were sent, and in this order.
    size_t at = 0;
    for (const std::string& x : w)
        if (at < expected.size() && x == expected[at]) ++at;
    EXPECT_EQ(at, expected.size()) << dump(w);
    // Guards the access to w[2] below; with fewer writes the test ends here.
    ASSERT_GE(w.size(), 3u);
    EXPECT_EQ(w[2].substr(0, 3), kSelect) << "memory switch 1 written";
    // The length 0A 00 is 10: the function 03, the switch number 01 and eight more bytes, one for
    // each bit of the switch.
    EXPECT_NE(w[2].find(str({0x1D, 0x28, 0x45, 0x0A, 0x00, 0x03, 0x01})), std::string::npos) << dump(w);
    EXPECT_EQ(Initialisations(w), 2u) << "initialised once more after the restart";
    // ESC = 1, ESC a 0, GS L 0 0, GS ( J for both kinds and GS ( H with the clear-on-error on, GS ( H @.
    const std::string setup = kSelect + str({0x1B, 0x61, 0x00, 0x1D, 0x4C, 0x00, 0x00, 0x1D, 0x28, 0x4A, 0x02,
                                                     0x00, 0x01, 0x01, 0x1D, 0x28, 0x4A, 0x02, 0x00, 0x02, 0x01,
                                                     0x1D, 0x28, 0x48, 0x03, 0x00, 0x31, 0x30, 0x01,
                                                     0x1D, 0x28, 0x48, 0x02, 0x00, 0x40, 0x01});
    // Only the start of the last write is compared, so it may carry more behind the set-up bytes.
    EXPECT_EQ(w.back().substr(0, setup.size()), setup) << "the set-up bytes end the claim";
    EXPECT_EQ(Get(stid::LineWidthMax, 0), WidthOf(0)) << "'5': paper index 0";
    EXPECT_EQ(Get(g9444id::TypefaceState, 0), 0);
}

TEST_F(G9444ControlTest, ASetSwitchAndAReceiptWithoutTheWidthSettingAskLess)
{
    // The bit is already '1', so the claim has nothing to write and the printer is not restarted.
    Script('1');
    auto& c = Make<CPtrG9444Ctl>();
    c.GetProperty()->SetPropertyNumber(stid::Paper, 0, 0, 1);
    LONG result = -1, ext = -1;
    const auto w = Claim(c, &result, &ext);
    EXPECT_EQ(result, OPOS_SUCCESS) << dump(w);
    EXPECT_EQ(Initialisations(w), 1u) << "no restart: one initialisation";
    // Count looks for the exact write. With paper 0 the scripted width answer is there but is not
    // asked for.
    EXPECT_EQ(Count(w, kSelect + kWidthRequest), 0u) << "the receipt reads no width";
    EXPECT_EQ(Count(w, kSelect + kSwitch8Request), 1u);
}

TEST_F(G9444ControlTest, WidthAnswersByteFourAndTooShort)
{
    struct Row {
        int line;
        std::string answer;
        LONG result, ext;
        LONG index;
    };
    // Byte 4 picks the paper index, and the digits do not follow its order: '2' gives 3, '4' gives
    // 2, '5' gives 0 and '9' gives 1. "7'0" with its NUL has four bytes, 0 to 3, so the claim
    // fails with 10007 instead of reading past the end.
    const Row rows[] = {
        {__LINE__, "7'032", OPOS_SUCCESS, 0, 3},
        {__LINE__, "7'034", OPOS_SUCCESS, 0, 2},
        {__LINE__, "7'035", OPOS_SUCCESS, 0, 0},
        {__LINE__, "7'039", OPOS_SUCCESS, 0, 1},
        {__LINE__, "7'0", OPOS_E_ILLEGAL, 10007, -1},   // no byte 4 to read
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        Script('1', "7!01000000", row.answer);
        auto& c = Make<CPtrG9444Ctl>();
        // Without paper bit 0x1 the width is not asked for, and no row would reach its answer.
        c.GetProperty()->SetPropertyNumber(stid::Paper, 0x1, 0, 1);
        LONG result = -1, ext = -1;
        std::string failed;
        Claim(c, &result, &ext, &failed);
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(ext, row.ext);
        // After a failed claim no width is compared; the name of the failing step is checked
        // instead.
        if (row.result == OPOS_SUCCESS) {
            EXPECT_EQ(Get(stid::LineWidthMax, 0), WidthOf(row.index));
        } else {
            EXPECT_EQ(failed, "CheckDeviceSettings");
        }
        Reset();
    }
}

TEST_F(G9444ControlTest, FontSizeAnswers)
{
    // Seven bytes with the NUL, where a full answer such as "7!01000000" has eleven.
    Script('1', "7!0100");   // nine bytes or fewer with its NUL
    auto& c = Make<CPtrG9444Ctl>();
    LONG result = -1, ext = -1;
    std::string failed;
    Claim(c, &result, &ext, &failed);
    EXPECT_EQ(failed, "CheckDeviceSettings");
    EXPECT_EQ(result, OPOS_E_ILLEGAL);
    // This failure leaves the extended result at 0, unlike a width answer that is too short, which
    // sets 10007.
    EXPECT_EQ(ext, 0);
}

TEST_F(G9444ControlTest, GroupIdOtherThanPtrsSTurnsTheClearOnErrorOff)
{
    struct Row {
        const char16_t* group;
        LONG value;
    };
    // A missing GroupID counts like "Ptrs_S" and leaves the value at 1; "Ptrs_P" turns it to 0.
    for (const Row& row : {Row{u"Ptrs_S", 1}, Row{u"Ptrs_P", 0}, Row{nullptr, 1}}) {
        SCOPED_TRACE(row.group ? "group" : "no group");
        if (row.group) {
            // Written before Make, since the value is checked right after the control is made,
            // without a claim.
            ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kDeviceKeyPath, u"GroupID", row.group), ERROR_SUCCESS);
        }
        auto& c = Make<CPtrG9444Ctl>();
        EXPECT_EQ(c.GetProperty()->GetPropertyNumber(pid::ClearBufferOnError, -1, 1), row.value);
        Reset();
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kDeviceKeyPath, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        // The value has to go before the next row, or the row without a group would find the one
        // before it. The result is not looked at, because that row has nothing to delete.
        RegDeleteValueW(key, u"GroupID");
        RegCloseKey(key);
    }
}

// The slip on scripted slip items (group 1), after a claim.
class G9444SlipTest : public G9444ControlTest {
protected:
    // Gives a claimed control without a restart or a width request on the way. The claim's own
    // writes are cleared at the end, so a test sees only what it causes itself.
    CPtrG9444Ctl& Claimed()
    {
        Script('1');
        auto& c = Make<CPtrG9444Ctl>();
        c.GetProperty()->SetPropertyNumber(stid::Paper, 0, 0, 1);
        LONG result = -1, ext = -1;
        Claim(c, &result, &ext);
        // EXPECT and not ASSERT: ASSERT returns without a value, which a function that returns a
        // reference does not allow.
        EXPECT_EQ(result, OPOS_SUCCESS);
        fake->clearWrites();
        // Idle, as the service object reports a claimed device before any output.
        soProperty.SetPropertyNumber(9, OPOS_S_IDLE);
        return c;
    }
    static void Item(LONG item, LONG value) { iocore::fake::setStateItem(item, 1, value); }
    // Clears all the slip items the tests use before setting the given ones, so nothing is left
    // over from an earlier row or from the step before.
    static void Items(std::initializer_list<LONG> set)
    {
        for (LONG item : {11, 14, 15, 16, 17, 21, 22}) Item(item, 0);
        for (LONG item : set) Item(item, 1);
    }
};

// Two commands in one string, each with the length 02 00. The tests count them as a single write
// after kSelect, so sending them apart would not match.
const std::string kInsertionMode = str({0x1D, 0x28, 0x47, 0x02, 0x00, 0x50, 0x04, 0x1D, 0x28, 0x47, 0x02, 0x00, 0x51, 0x30});

TEST_F(G9444SlipTest, InsertionWaitsForTheFormOrItsTimeout)
{
    struct Row {
        int line;
        std::initializer_list<LONG> items;
        LONG timeout;
        LONG result, ext;
        bool modeSent;
        const char* source;
    };
    // Item 14 says the printer already waits for a form, so no mode is sent; item 16 alone makes
    // the control send the mode and wait for 14. With neither the call is refused at once. The
    // first row may use -1, no limit, only because item 17 reports a form that is already in.
    const Row rows[] = {
        {__LINE__, {14, 17}, -1, OPOS_SUCCESS, 0, false, "waiting already, a form in"},
        {__LINE__, {14}, 0, OPOS_E_TIMEOUT, 0, false, "0: one pass, then 112"},
        {__LINE__, {14}, 300, OPOS_E_TIMEOUT, 0, false, "no form within the timeout"},
        {__LINE__, {16}, -1, OPOS_E_EXTENDED, 10007, true, "the insertion mode never comes: 5000 ms whatever the timeout"},
        {__LINE__, {}, 1000, OPOS_E_ILLEGAL, 10010, false, "neither 14 nor 16"},
        {__LINE__, {14}, -2, OPOS_E_ILLEGAL, 300001, false, "a timeout below -1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        auto& c = Claimed();
        Items(row.items);
        LONG ext = -1;
        // Drive runs the call while the test clock moves, and answers its result together with the
        // milliseconds that passed on that clock.
        auto [r, ms] = Drive([&] { return c.BeginInsertion(row.timeout, &ext); });
        EXPECT_EQ(r, row.result);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(Count(fake->writes(), kSelect + kInsertionMode), row.modeSent ? 1u : 0u) << dump(fake->writes());
        // This row passes -1, which by itself would wait without end. The elapsed time shows that
        // the wait for the insertion mode has its own limit of 5000 ms.
        if (row.ext == 10007) {
            EXPECT_GE(ms, 5000u);
            EXPECT_LT(ms, 6000u);
        }
        Reset();
    }
}

TEST_F(G9444SlipTest, TheInsertionModeThenTheForm)
{
    auto& c = Claimed();
    // Item 16 alone: the mode can be entered but is not yet on, so the command has to be sent
    // before any form is seen.
    Items({16});
    LONG ext = -1;
    // The printer enters the insertion mode on the command, and a form comes in.
    auto [r, ms] = Drive([&] { return c.BeginInsertion(10000, &ext); }, 20, [] { Items({14, 17, 22}); });
    EXPECT_EQ(r, OPOS_SUCCESS);
    EXPECT_EQ(Count(fake->writes(), kSelect + kInsertionMode), 1u)
        << dump(fake->writes());
    // A completed insertion leaves no wait for a removal behind.
    EXPECT_EQ(c.GetProperty()->GetPropertyNumber(stid::SlipRemovalWait, 1, 1), 0);
}

TEST_F(G9444SlipTest, EndInsertionAndRemovalStates)
{
    struct Row {
        int line;
        bool removal;
        std::initializer_list<LONG> items;
        LONG result, ext;
        const char* source;
    };
    // The first and third rows differ only in item 15, and the answer changes from 204 to 10010:
    // item 15 is decisive even when the missing form would also be an error. Removal shows the
    // same two answers, 204 while item 14 is set and 10010 for item 15 or when there is no form.
    const Row rows[] = {
        {__LINE__, false, {14, 22, 11}, OPOS_E_EXTENDED, 204, "moving but no form inserted"},
        {__LINE__, false, {21}, OPOS_E_ILLEGAL, 10010, "not waiting"},
        {__LINE__, false, {14, 22, 11, 15}, OPOS_E_ILLEGAL, 10010, "15: no feed may start"},
        {__LINE__, true, {14}, OPOS_E_EXTENDED, 204, "removal while the printer waits for a form"},
        {__LINE__, true, {21, 15}, OPOS_E_ILLEGAL, 10010, "removal with 15"},
        {__LINE__, true, {}, OPOS_E_ILLEGAL, 10010, "removal without a form"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        auto& c = Claimed();
        Items(row.items);
        LONG ext = -1;
        // The two calls share one table; only the removal takes a timeout, and none of its rows
        // waits for it to succeed.
        auto [r, ms] = Drive([&] { return row.removal ? c.BeginRemoval(1000, &ext) : c.EndInsertion(&ext); });
        EXPECT_EQ(r, row.result);
        EXPECT_EQ(ext, row.ext);
        Reset();
    }
}

TEST_F(G9444SlipTest, WaitSlipSettled)
{
    struct Row {
        int line;
        std::initializer_list<LONG> items;
        LONG result, ext;
        // The elapsed time must lie in the range from atLeast up to, but not including, below.
        std::uint64_t atLeast, below;
        const char* source;
    };
    // Item 11 is the movement and item 22 the hold on the form. Moving without a hold ends soon
    // after 2000 ms with 204; moving with a hold is given the full 10000 ms and then ends with
    // 10010. Without item 11 there is nothing to wait for.
    const Row rows[] = {
        {__LINE__, {11}, OPOS_E_EXTENDED, 204, 2000, 3500, "let go for more than 2000 ms: the insertion cancelled"},
        {__LINE__, {11, 22}, OPOS_E_ILLEGAL, 10010, 10000, 10200, "still moving after 10000 ms"},
        {__LINE__, {22}, OPOS_SUCCESS, 0, 0, 200, "settled at once"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        auto& c = Claimed();
        Items(row.items);
        LONG ext = -1;
        auto [r, ms] = Drive([&] { return c.WaitSlipSettled(&ext); });
        EXPECT_EQ(r, row.result);
        EXPECT_EQ(ext, row.ext);
        EXPECT_GE(ms, row.atLeast);
        EXPECT_LT(ms, row.below);
        Reset();
    }
}

TEST_F(G9444SlipTest, WithoutASlipStation)
{
    auto& c = Claimed();
    // Done after the claim, so the control is otherwise ready and the refusal can come only from
    // the station that is now absent.
    c.GetProperty()->SetPropertyNumber(8544, 0, 1, 1);
    LONG ext = -1;
    // Called without Drive: the refusal must come at once, as nothing moves the clock here. The
    // timeout 0 is a valid one, so 100002 is not about the argument.
    EXPECT_EQ(c.BeginInsertion(0, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 100002);
    EXPECT_EQ(c.BeginRemoval(0, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 100002);
}

// The family's port part on the claimed control.
class G9444PortTest : public G9444SlipTest {
protected:
    CPtrG9444IO& Port(CPtrG9444Ctl& c)
    {
        // The control hands the port part out by its base type; the tests need the family's own
        // class for the replies and notifications.
        auto* io = dynamic_cast<CPtrG9444IO*>(c.PortPart());
        EXPECT_NE(io, nullptr) << "the family's port part";
        return *io;
    }
    std::string Bytes(CPtrG9444Ctl& c, LONG id, LONG station = 0)
    {
        const CStringEx b = c.CommandBuilder()->GetCommand(id, station);
        // Copied by range, so NUL bytes inside a command are kept.
        return std::string(b.begin(), b.end());
    }
    static size_t DirectIOEvents(RecordingEvents& events)
    {
        size_t n = 0;
        // Adds one for each event of the DirectIO type and passes over the others in the record.
        for (const auto& e : events.Seen()) n += e.type == COposEvent::DirectIO;
        return n;
    }
};

TEST_F(G9444PortTest, RepliesByTheirSecondByte)
{
    struct Row {
        int line;
        CStringEx reply;
        LONG expectKind;
        bool answered;
        size_t events;
        const char* source;
    };
    // The second byte decides where a reply goes. "7", '1', NUL counts as the answer when kind 6
    // is awaited, but is dropped without an event when nothing is. A reply for the application
    // gives one event per byte: three for the 'U' row, four for the '#' row. A single byte has no
    // second one and goes to the application too.
    const Row rows[] = {
        {__LINE__, bytes({0x41}), 0, false, 1, "one byte: one DirectIO event"},
        {__LINE__, bytes({0x37, 0x31, 0x00}), 0, false, 0, "'1' with nothing awaited: dropped, not the application's"},
        {__LINE__, bytes({0x37, 0x31, 0x00}), 6, true, 0, "'1' awaited: counted"},
        {__LINE__, bytes({0x37, 0x32, 0x00}), 6, true, 0, "'2' awaited: counted"},
        {__LINE__, bytes({0x37, 0x3F, 0x00}), 6, false, 0, "'?': dropped"},
        {__LINE__, bytes({0x37, 0x55, 0x00}), 6, false, 3, "'U': the application's, byte by byte"},
        {__LINE__, bytes({0x37, 0x23, 0x00, 0x00}), 0, false, 4, "'#' of four bytes: the application's"},
    };
    // One control serves all the rows, so each row has to put back what it changed in the port.
    auto& c = Claimed();
    c.OptionsPart()->SetOption(1050, 1000, 0);   // the DirectIO event window
    CPtrG9444IO& io = Port(c);
    const PTR_DATA_INFO expectReply{-2, -2, 1, 0, -1, 0, 0x40, 0};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        LONG ext = -1;
        // An output that expects a reply starts each row with none.
        ASSERT_EQ(Drive([&] { return io.OutputCommand(CStringEx(kSelect.data(), 3), expectReply, &ext); }).first,
                  OPOS_SUCCESS);
        // The expected kind is set after the output above and before the reply comes in; 0 means
        // that nothing is awaited.
        io.PrepareReply(row.expectKind, 1);
        // Opens the DirectIO event window before the reply, so that bytes meant for the
        // application are reported as events.
        io.MarkDirectIO();
        events.Take();
        io.OnReceiveData(row.reply);
        EXPECT_EQ(DirectIOEvents(events), row.events);
        // With a timeout of 0 this only asks whether the reply was counted; it does not wait for
        // one.
        EXPECT_EQ(io.WaitForReply(0) == 0, row.answered);
        // Takes the expectation back: in the '?' and 'U' rows it was not met, and it would
        // otherwise still stand in the next row.
        io.PrepareReply(0, 1);
    }
}

TEST_F(G9444PortTest, ASevenByteQuoteCompletesItsProcessId)
{
    auto& c = Claimed();
    c.GetProperty()->SetPropertyNumber(pid::CompletionRequest, 3, -1, 1);
    CPtrG9444IO& io = Port(c);
    // Stands in for the control's async part and notes the process ids the port passes on.
    struct Recorder : CPtrAsync {
        using CPtrAsync::CPtrAsync;
        std::vector<LONG> ids;
        void OnProcessId(LONG id) override { ids.push_back(id); }
    };
    // The recorder receives the addresses of these locals, so they are declared before it and are
    // destroyed after it.
    CPtrIO* ioPtr = &io;
    IEJPtrShareAccessPtr share = std::make_shared<ShareDouble>();
    IEJPtrShareAccessPtr* sharePtr = &share;
    Recorder recorder(&propertyPtr, &ioPtr, &events, &sharePtr, &statePtr);
    io.SetAsync(&recorder);
    // Behind the quote 0x22 stand four hexadecimal digits, here 00FF, and a NUL: seven bytes in
    // all, giving the process id 255.
    io.OnReceiveData(bytes({0x37, 0x22, '0', '0', 'F', 'F', 0x00}));
    // The control's own part goes back in before the recorder leaves its scope; otherwise the port
    // would keep a pointer to a destroyed object.
    io.SetAsync(c.AsyncPart());
    EXPECT_EQ(recorder.ids, std::vector<LONG>{255});
}

TEST_F(G9444PortTest, ANewFormHasItsSideSetBeforeTheNextSlipOutput)
{
    struct Row {
        int line;
        LONG control;
        bool sideSent;
        const char* source;
    };
    // The control value 6 is 0x02 and 0x04 together and has neither of the two option bits. 0x08
    // or 0x20 alone is enough to hold the side command back.
    const Row rows[] = {
        {__LINE__, 6, true, "slip output after a new form: the side first"},
        {__LINE__, 0x08, false, "option bit 0x08: no side change"},
        {__LINE__, 0x20, false, "option bit 0x20: no side change"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        auto& c = Claimed();
        CPtrG9444IO& io = Port(c);
        // The new form only notes the side in the properties; the command itself waits for the
        // next slip output.
        io.NotifyEvent(CPtrG9444IO::kNotifyNewForm, nullptr, 0);
        EXPECT_EQ(c.GetProperty()->GetPropertyNumber(8042, 1, 1), 1) << "the front side";
        EXPECT_EQ(c.GetProperty()->GetPropertyNumber(stid::SlipSideToFeed, 1, 1), 1) << "the side to be set";
        // Built before the output, so the comparison does not depend on what the output changes in
        // the properties.
        const std::string side = kSelect + Bytes(c, 71);
        const PTR_DATA_INFO record{1, -2, 1, row.control, -1, 0, 0x10, 0};
        LONG ext = -1;
        // The form moves once the side is sent, and stops.
        auto [r, ms] = Drive([&] { return io.OutputCommand(CStringEx("Slip line\n", 10), record, &ext); }, 20,
                             [] { Item(11, 1); });
        Item(11, 0);
        EXPECT_EQ(r, OPOS_SUCCESS);
        const auto w = fake->writes();
        ASSERT_FALSE(w.empty());
        // Compared as truths, so the rows without a side change also fail if the side is sent.
        EXPECT_EQ(w.front() == side, row.sideSent) << dump(w);
        // The pending side is used up once it is sent. Held back by an option bit, it stays 1 for
        // a later output.
        EXPECT_EQ(c.GetProperty()->GetPropertyNumber(stid::SlipSideToFeed, 1, 1), row.sideSent ? 0 : 1);
        EXPECT_EQ(c.GetProperty()->GetPropertyNumber(g9444id::SlipSideJustSet, 1, 1), 0)
            << "cleared by the output after the side";
        Reset();
    }
}

TEST_F(G9444PortTest, TheFontAsThePrinterReceivedIt)
{
    struct Row {
        int line;
        std::vector<LONG> reports;
        LONG result;
        LONG inData, received;
        const char* source;
    };
    // The data asks for typeface 2 while the printer has 1. A send that works moves the saved
    // value up to 2; one that fails brings the value in the data back to 1, so the two values
    // agree in both cases.
    const Row rows[] = {
        {__LINE__, {0}, OPOS_SUCCESS, 2, 2, "sent: the font in the data is what the printer has"},
        {__LINE__, {1}, OPOS_E_ILLEGAL, 1, 1, "failed: the font the printer has comes back"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        auto& c = Claimed();
        c.GetProperty()->SetPropertyNumber(g9444id::TypefaceStateSaved, 1, 0, 1);
        c.GetProperty()->SetPropertyNumber(g9444id::TypefaceState, 2, 0, 1);
        // Queued before the output, because this report decides how the send ends.
        fake->queueSendKinds(row.reports);
        const PTR_DATA_INFO record{0, -2, 1, 6, -1, 0, 0x10, 0};
        LONG ext = -1;
        auto [r, ms] = Drive([&] { return Port(c).OutputCommand(CStringEx("Line\n", 5), record, &ext); });
        EXPECT_EQ(r, row.result);
        EXPECT_EQ(c.GetProperty()->GetPropertyNumber(g9444id::TypefaceState, 0, 1), row.inData);
        EXPECT_EQ(c.GetProperty()->GetPropertyNumber(g9444id::TypefaceStateSaved, 0, 1), row.received);
        Reset();
    }
}

TEST_F(G9444PortTest, TheCurrentStationIsTheOneSelectedLast)
{
    auto& c = Claimed();
    CPtrG9444IO& io = Port(c);
    // A form came in: the slip is selected (and the stations' settings are stale).
    io.GetSetting()->SelectStation(1);
    // The first field, -1, names no station, so the port must go by the station selected last,
    // which is the slip.
    const PTR_DATA_INFO record{-1, -2, 1, 8, -1, 0, 0x11, 0};
    LONG ext = -1;
    // The command is built for station 0 on purpose: the settings in front of it must still be
    // those of the slip.
    auto [r, ms] = Drive([&] { return io.OutputCommand(c.CommandBuilder()->GetCommand(49, 0), record, &ext); });
    EXPECT_EQ(r, OPOS_SUCCESS);
    const auto w = fake->writes();
    // The checks below look only at the first write, so there must be exactly one.
    ASSERT_EQ(w.size(), 1u);
    EXPECT_NE(w.front().find(str({0x1B, 0x63, 0x30, 0x04})), std::string::npos) << "the slip's settings\n" << dump(w);
    EXPECT_EQ(w.front().find(str({0x1B, 0x63, 0x30, 0x02})), std::string::npos) << "not the receipt's\n" << dump(w);
}

TEST_F(G9444SlipTest, ReleaseLeavesAWaitingInsertion)
{
    auto& c = Claimed();
    // Item 14 alone: the printer waits for a form, the state in which a cancel command would have
    // something to end.
    Items({14});
    const CStringEx cancel = c.CommandBuilder()->GetCommand(76, 1);
    // An empty command would be found in every write and make the check below fail for the wrong
    // reason.
    ASSERT_FALSE(cancel.empty());
    LONG ext = -1;
    EXPECT_EQ(Drive([&] { return c.Release(&ext); }).first, OPOS_SUCCESS);
    for (const std::string& w : fake->writes())
        EXPECT_EQ(w.find(std::string(cancel.begin(), cancel.end())), std::string::npos) << dump(fake->writes());
}

TEST_F(G9444ControlTest, ThePrinterBackAfterARestart)
{
    struct Row {
        int line;
        const char16_t* group;
        LONG powerReporting;
        std::initializer_list<LONG> items;
        LONG result, ext;
        std::uint64_t atLeast, below;
        const char* source;
    };
    // Item 4 is the sign that the printer was gone; items 5 and 6 are the two signs of its return,
    // and the group and power reporting decide which one counts. Without item 4 the wait first
    // spends half its time, 10000 / 2 = 5000 ms, before it believes item 5. The extended result is
    // 1 on success and 10019 when the time is up.
    const Row rows[] = {
        {__LINE__, nullptr, 1, {4, 5}, OPOS_SUCCESS, 1, 0, 600, "gone, then back"},
        {__LINE__, nullptr, 1, {4, 5, 9}, OPOS_E_ILLEGAL, 10019, 10000, 10600, "back but not usable (9) until the time is up"},
        {__LINE__, u"Ptrs_S", 1, {4, 5}, OPOS_E_ILLEGAL, 10019, 10000, 10600, "a GroupID with 0x10007 set waits for 6"},
        {__LINE__, u"Ptrs_S", 1, {4, 6}, OPOS_SUCCESS, 1, 0, 600, "6 ready"},
        {__LINE__, u"Ptrs_E", 1, {4, 5}, OPOS_SUCCESS, 1, 0, 600, "Ptrs_E: 5 as without a GroupID"},
        {__LINE__, u"Ptrs_P", 0, {4, 5}, OPOS_SUCCESS, 1, 5000, 5600, "Ptrs_P without power reporting: 5, then 5000 ms"},
        {__LINE__, u"Ptrs_P", 1, {4, 6}, OPOS_SUCCESS, 1, 0, 600, "Ptrs_P with power reporting: 6"},
        {__LINE__, nullptr, 1, {5}, OPOS_SUCCESS, 1, 5000, 5600, "never seen gone: half the time first"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        if (row.group) {
            // The registry value is in place before the control is made, as in the other GroupID
            // test.
            ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kDeviceKeyPath, u"GroupID", row.group), ERROR_SUCCESS);
        }
        auto& c = Make<CPtrG9444Ctl>();
        c.GetProperty()->SetPropertyNumber(501, row.powerReporting, -1, 1);
        c.GetProperty()->SetPropertyNumber(pid::MemorySwitch, 1, -1, 1);
        // Group 0 is cleared from 4 to 9 first, since the items of the row before would otherwise
        // still be set.
        for (LONG item : {4, 5, 6, 7, 8, 9}) iocore::fake::setStateItem(item, 0, 0);
        for (LONG item : row.items) iocore::fake::setStateItem(item, 0, 1);
        LONG ext = -1;
        auto [r, ms] = Drive([&] { return c.WaitForPrinterReady(10000, &ext); });
        EXPECT_EQ(r, row.result);
        EXPECT_EQ(ext, row.ext);
        EXPECT_GE(ms, row.atLeast);
        EXPECT_LT(ms, row.below);
        Reset();
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kDeviceKeyPath, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        // Removed after every row, so the rows without a group really run without one.
        RegDeleteValueW(key, u"GroupID");
        RegCloseKey(key);
    }
}

// The slip byte of the automatic status as the common conditions see it: a held form is the slip's,
// also while it is fed in, and keeps roll output back; a form no longer held is none.
// A block rotated on the slip whose side changed before it ended is refused by the rotation
// part: the end of the rotation answers that refusal with 10010 and sends nothing, where a block
// on one side prints.
TEST_F(G9444SlipTest, ARotatedBlockRefusedAfterASideChangeIsAnError)
{
    struct Row {
        int line;
        LONG sideAtEnd;
        LONG rc, ext;
        bool sent;
    };
    // The block is begun on side 1. Ending it on side 1 prints it; ending it on side 2 is refused
    // with 10010.
    const Row rows[] = {
        {__LINE__, 1, OPOS_SUCCESS, 0, true},
        {__LINE__, 2, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        auto& c = Claimed();
        CPtrBaseProperty* p = c.GetProperty();
        p->SetPropertyNumber(8528, 1, 1, 1);   // CapSlpRight90
        p->SetPropertyNumber(8042, 1, 1, 1);   // SlpPrintSide
        // A form held at its printing position.
        c.StatePart()->SetState(1, CoreBytes(str({0x10, 0x00, 0x00, 0x26})));
        LONG ext = -1;
        // Starts the block; the text printed next belongs to it and is due only when the rotation
        // ends.
        ASSERT_EQ(c.RotatePrint(PTR_S_SLIP, PtrRotation::Right90, &ext), OPOS_SUCCESS) << ext;
        ASSERT_EQ(c.PrintNormal(PTR_S_SLIP, "TURNED\n", &ext), OPOS_SUCCESS) << ext;
        // Cleared just before the end, so the text found below can only have been sent by ending
        // the rotation.
        fake->clearWrites();
        // The side changes after the text is in the block and before the block ends, which is the
        // order that leads to the refusal.
        p->SetPropertyNumber(8042, row.sideAtEnd, 1, 1);
        ext = -1;
        EXPECT_EQ(Drive([&] { return c.RotatePrint(PTR_S_SLIP, PtrRotation::Normal, &ext); }).first, row.rc);
        EXPECT_EQ(ext, row.ext);
        bool sent = false;
        // Looked for inside each write, because the text goes out among the commands that turn it.
        for (const std::string& w : fake->writes()) sent |= w.find("TURNED") != std::string::npos;
        EXPECT_EQ(sent, row.sent);
        Reset();
    }
}

TEST_F(G9444SlipTest, AHeldFormForTheConditions)
{
    struct Row {
        int line;
        int slipByte;
        LONG slip, slipExt, receipt, receiptExt;
        const char* source;
    };
    // 0x26 and 0x20 differ only in the bits 0x06, and that alone swaps the answers: with them the
    // slip may print and the receipt is refused, without them it is the other way round. In no row
    // may both stations print.
    const Row rows[] = {
        {__LINE__, 0x2F, OPOS_SUCCESS, 0, OPOS_E_ILLEGAL, 10010, "inserted, held and moving in"},
        {__LINE__, 0x26, OPOS_SUCCESS, 0, OPOS_E_ILLEGAL, 10010, "held at its printing position"},
        {__LINE__, 0x20, OPOS_E_ILLEGAL, 10010, OPOS_SUCCESS, 0, "ejected, waiting to be taken"},
        {__LINE__, 0x01, OPOS_E_ILLEGAL, 10010, OPOS_SUCCESS, 0, "waiting for a form"},
    };
    auto& c = Claimed();
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        // The slip byte is the last of the four status bytes. Each row replaces the whole status,
        // so one claimed control serves all rows without a reset.
        c.StatePart()->SetState(1, CoreBytes(str({0x10, 0x00, 0x00, row.slipByte})));
        LONG ext = -1;
        EXPECT_EQ(c.StatePart()->CheckCondition(1, 0, 0, 0, &ext), row.slip);
        EXPECT_EQ(ext, row.slipExt);
        // ext still holds the slip's answer here, so the check must write 0 itself on success: in
        // the last two rows it has to replace 10010.
        EXPECT_EQ(c.StatePart()->CheckCondition(0, 0, 0, 0, &ext), row.receipt);
        EXPECT_EQ(ext, row.receiptExt);
    }
}

}   // namespace
}   // namespace posprinter::testing
