// The N613 controls on the device core's double with a manual clock: the class by device name
// with its parts, the claim-time exchanges byte for byte (the notification switched on in the
// user-memory record with its restart, the paper width read and written), the firmware text
// compared with the model's reference, "-A" single-byte mode, the family's own set-up bytes and
// the default line characters.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/impact/common/CPtrN613Ctl.h"
#include "posprinter/models/impact/common/CPtrN613DevicePreparationParts.h"
#include "posprinter/models/impact/common/CPtrN613Options.h"
#include "posprinter/models/impact/common/CPtrN613Parts.h"
#include "posprinter/models/impact/common/CPtrN613Property.h"
#include "posprinter/models/impact/n613/CPtrN613Controls.h"
#include "posprinter/models/shared/tests/CompactFixture.h"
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
class N613Info : public CPtrBaseInfo {
public:
    // 13 and 0 are the model and item 8 that VerifyDevice accepts; WrongPrintersAreRefused changes
    // one of them at a time.
    LONG model = 13, item8 = 0;
    // The firmware equals the reference of CPtrN613BCtl, so verifying that control with the
    // defaults raises neither notice.
    std::string maker = "TALVO", firmware = "3.00 R-CMD", font = "KANJI JAPANESE";
    LONG ReadPrinterInfo(LONG* ext) override
    {
        *ext = 0;
        return 0;
    }
    LONG GetInfoString(LONG type, std::string& text) override
    {
        text = type == 10 ? maker : type == 9 ? firmware : type == 13 ? font : std::string();
        return 0;
    }
    // Types 1 and 8 come from the fields, which a test may change after the control is made; any
    // other type reads 0.
    LONG GetInfoNumber(LONG type, LONG* value) override
    {
        *value = type == 1 ? model : type == 8 ? item8 : 0;
        return 0;
    }
    LONG ReadExtendedInfo(LONG*) override { return 0; }
};

// A B control counting the firmware notices instead of showing them.
class CountingN613BCtl : public CPtrN613BCtl {
public:
    using CPtrN613BCtl::CPtrN613BCtl;
    LONG ShowFirmwareNewer() override { return ++newer, 0; }
    LONG ShowFirmwareOlder() override { return ++older, 0; }
    int newer = 0, older = 0;
};

// Built by count, because a string made from the literal "\0" would stop at the NUL and be empty.
const std::string kNul(1, '\0');
const std::string kPowerQuery = str({0x1D, 0x49, 0x71});
const std::string kRecordRequest = str({0x1D, 0x28, 0x43, 0x05, 0x00, 0x00, 0x02, 0x80, 0x23, 0x34});
const std::string kEnter = str({0x1C, 0x7C, 0x7F, 0x0D, 0x01, 0xFE, 0x80, 0x00, 0x00});
const std::string kLeave = str({0x1C, 0x7C, 0x7F, 0x0D, 0x02, 0xFD, 0x01, 0x00, 0x00});
const std::string kWidthRequest = str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x03});
// The record byte goes out as 0x42: the scripted answer 0x40 with bit 0x02 added. The leave
// sequence belongs to the same write, and kLeave must be defined above, since constants of one
// file are initialised in order.
const std::string kRecordWrite = str({0x1D, 0x28, 0x43, 0x06, 0x00, 0x00, 0x01, 0x80, 0x23, 0x34, 0x42}) + kLeave;
// ESC = 1, ESC a 0, GS L 0 0: the margin goes back to 0 though the receipt table allows an
// application none (0x4002D without bit 0x1).
const std::string kSetupBytes = kSelect + str({0x1B, 0x61, 0x00, 0x1D, 0x4C, 0x00, 0x00});
// Expected as one single write, select bytes included, since Has compares whole writes.
const std::string kWidthTo69 = kSelect + str({0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E, 0x1D, 0x28, 0x45,
                                              0x04, 0x00, 0x05, 0x03, 0x04, 0x00, 0x1D, 0x28, 0x45, 0x04, 0x00,
                                              0x02, 0x4F, 0x55, 0x54});

// The literal is split because a \x escape takes every hex digit that follows; "\x2703" would be a
// single escape. For '5' the reply is 37 27 30 33 35 00 in hex.
std::string widthReply(char value) { return std::string("7\x27" "03") + value + kNul; }

std::string dump(const std::vector<std::string>& writes)
{
    std::string out;
    for (const std::string& w : writes) {
        // The type is unsigned, since a byte such as 0xFE would be negative as a signed char and
        // index before the table; here it gives 'F' and 'E'.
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

class N613ControlTest : public CompactClaimFixture<N613Info, CPtrN613BCtl> {
protected:
    LONG Get(LONG id, LONG station = -1) { return control->GetProperty()->GetPropertyNumber(id, station, 1); }
    // The printer: notification off (the record byte 0x40), width by answer.
    void Script(char width = '5')
    {
        // The printer is back at once after a restart.
        for (LONG item : {4, 5}) iocore::fake::setStateItem(item, -1, 1);
        fake->script(kPowerQuery, std::string("_0") + kNul, true);
        // kRecordWrite is built on the 0x40 answered here; another value would need another
        // expected write.
        fake->script(kRecordRequest, str({'_', 0x40, 0x00}), true);
        fake->script(kWidthRequest, widthReply(width), true);
    }
    // Runs the claim and returns the writes of the fake port. failed receives ClaimSetup's text,
    // empty when the claim went as expected, and may be left null.
    std::vector<std::string> Claim(CPtrN613BCtl& c, LONG* result, LONG* ext, std::string* failed = nullptr)
    {
        const std::string f = ClaimSetup(c, result, ext);
        if (failed) *failed = f;
        return fake->writes();
    }
    // Compares whole writes, not parts of them: a request sent after the select bytes is found
    // only if kSelect is in bytes too.
    static bool Has(const std::vector<std::string>& w, const std::string& bytes)
    {
        for (const std::string& x : w)
            if (x == bytes) return true;
        return false;
    }
};

TEST_F(N613ControlTest, TheClassesByNameAndTheirParts)
{
    struct Row {
        int line;
        const char16_t* name;
        const std::type_info& control;
        const std::type_info& property;
        const std::type_info& options;
        const std::type_info& parts;
        bool ownText;
    };
    // Names are matched without regard to case, as the qv-n613bm_bme row shows, and an unlisted
    // name gives the plain B control. The A and D rows expect the B preparation parts of their
    // kind, so only the control and property classes differ by model letter.
    const Row rows[] = {
        {__LINE__, u"QV-N613B", typeid(CPtrN613BCtl), typeid(CPtrN613BProperty), typeid(CPtrOptions),
         typeid(CPtrN613BDevicePreparationParts), false},
        {__LINE__, u"QV-N613AP", typeid(CPtrN613ACtl), typeid(CPtrN613AProperty), typeid(CPtrOptions),
         typeid(CPtrN613BDevicePreparationParts), false},
        {__LINE__, u"QV-N613DE", typeid(CPtrN613DCtl), typeid(CPtrN613DProperty), typeid(CPtrOptions),
         typeid(CPtrN613BDevicePreparationParts), false},
        {__LINE__, u"QV-N613BM", typeid(CPtrN613BMltCtl), typeid(CPtrN613BMltProperty), typeid(CPtrN613MltOptions),
         typeid(CPtrN613BMltDevicePreparationParts), true},
        {__LINE__, u"QV-N613DPM", typeid(CPtrN613DMltCtl), typeid(CPtrN613DMltProperty), typeid(CPtrN613MltOptions),
         typeid(CPtrN613BMltDevicePreparationParts), true},
        {__LINE__, u"qv-n613bm_bme", typeid(CPtrN613BMltBMCtl), typeid(CPtrN613BMltBMProperty),
         typeid(CPtrN613MltBMOptions), typeid(CPtrN613BMltBMDevicePreparationParts), true},
        {__LINE__, u"QV-N613AM_BMU", typeid(CPtrN613AMltBMCtl), typeid(CPtrN613AMltBMProperty),
         typeid(CPtrN613MltBMOptions), typeid(CPtrN613BMltBMDevicePreparationParts), true},
        {__LINE__, u"QV-N613 unlisted", typeid(CPtrN613BCtl), typeid(CPtrN613BProperty), typeid(CPtrOptions),
         typeid(CPtrN613BDevicePreparationParts), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        std::unique_ptr<CPtrBaseCtl> made = MakeFromCascade(upperAscii(row.name), row.name, row.control, 0);
        ASSERT_NE(made, nullptr);
        auto& c = dynamic_cast<CPtrCommonCtl&>(*made);
        // typeid of a polymorphic object gives its dynamic type; on the pointer it would give the
        // declared type and miss a wrong class.
        const CPtrBaseProperty& property = *c.GetProperty();
        EXPECT_EQ(typeid(property), row.property);
        const CPtrOptions& options = *c.OptionsPart();
        EXPECT_EQ(typeid(options), row.options);
        const CPtrCommonRcmd& rcmd = *c.CommandBuilder();
        EXPECT_EQ(typeid(rcmd), typeid(CPtrN613Rcmd));
        std::unique_ptr<CPtrBaseInstanceFactory> factory(c.CreateInstanceFactory());
        std::unique_ptr<CPtrDevicePreparationParts> parts(factory->CreateDevicePreparationParts());
        ASSERT_NE(parts, nullptr);
        const CPtrDevicePreparationParts& p = *parts;
        EXPECT_EQ(typeid(p), row.parts);
        EXPECT_EQ(c.GetProperty()->GetPropertyNumber(8525, 0, 1), 0) << "Option1 unset: no near-end sensor";
    }
}

TEST_F(N613ControlTest, ClaimSwitchesTheNotificationOnAndKeepsTheWidth)
{
    // '5' is the answer for the 76 mm roll, so the printer already has the width the unset option
    // asks for.
    Script('5');
    auto& c = Make<CPtrN613BCtl>();
    LONG result = -1, ext = -1;
    std::string failed;
    const auto w = Claim(c, &result, &ext, &failed);
    EXPECT_EQ(failed, "") << dump(w);
    EXPECT_EQ(result, OPOS_SUCCESS);
    const std::vector<std::string> expected = {
        kSelect + kPowerQuery,
        kSelect + kEnter + kRecordRequest,
        kRecordWrite,
        kSelect + kWidthRequest,
        kSetupBytes,
    };
    // In this order, with the initialisations between them.
    size_t at = 0;
    // Walks the writes once and moves on only when the next expected one turns up. Other writes in
    // between are passed over; a missing or misplaced one leaves at below 5.
    for (const std::string& x : w)
        if (at < expected.size() && x == expected[at]) ++at;
    EXPECT_EQ(at, expected.size()) << dump(w);
    EXPECT_EQ(w.back(), kSetupBytes) << "the family's set-up bytes end the claim";
    EXPECT_FALSE(Has(w, kWidthTo69)) << "unset OptionPaperIndex counts as 76 mm";
    EXPECT_EQ(Get(stid::LineWidthMax, 0), 200) << "the 76 mm paper record";
}

TEST_F(N613ControlTest, PaperWidthWrittenByTheOptionOnly)
{
    struct Row {
        int line;
        char answer;
        LONG option;
        bool written;
        const char* source;
    };
    // The option value 1 is the 69.5 mm record, answered by the printer as '4'. Only a known,
    // different width leads to a write.
    const Row rows[] = {
        {__LINE__, '5', 1, true, "76 mm in the printer, 69.5 mm wanted"},
        {__LINE__, '4', 1, false, "the same width"},
        {__LINE__, '3', 1, false, "an unknown answer writes nothing (every claim would restart the printer)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        Script(row.answer);
        auto& c = Make<CPtrN613BCtl>();
        // Option 5 has to be set before the claim, which weighs it against the printer's answer.
        c.OptionsPart()->SetOption(5, row.option, 0);
        LONG result = -1, ext = -1;
        const auto w = Claim(c, &result, &ext);
        EXPECT_EQ(result, OPOS_SUCCESS);
        EXPECT_EQ(Has(w, kWidthTo69), row.written) << dump(w);
        if (row.written) {
            EXPECT_EQ(Get(stid::LineWidthMax, 0), 180) << "the 69.5 mm paper record";
        }
        Reset();
    }
}

TEST_F(N613ControlTest, WithoutTheNotificationNoRecordTraffic)
{
    Script('5');
    auto& c = Make<CPtrN613BCtl>();
    // Set before the claim because the record exchange is part of it; with 0 both the query and
    // the record request drop out, while the width is still asked for.
    c.GetProperty()->SetPropertyNumber(pid::MemorySwitch, 0, -1, 1);
    LONG result = -1, ext = -1;
    const auto w = Claim(c, &result, &ext);
    EXPECT_EQ(result, OPOS_SUCCESS);
    EXPECT_FALSE(Has(w, kSelect + kPowerQuery)) << dump(w);
    EXPECT_FALSE(Has(w, kSelect + kEnter + kRecordRequest));
    EXPECT_TRUE(Has(w, kSelect + kWidthRequest));
}

TEST_F(N613ControlTest, FirmwareTextAgainstTheReference)
{
    struct Row {
        int line;
        const char* firmware;
        int newer, older;
        LONG singleByte;
    };
    // The order is that of a string comparison: in "2.99" the first character decides, and "3.00
    // R-CMD-A" counts as newer because it continues after the whole reference. The "-A" ending
    // also switches on single-byte mode.
    const Row rows[] = {
        {__LINE__, "3.00 R-CMD", 0, 0, 0},
        {__LINE__, "3.01 R-CMD", 1, 0, 0},
        {__LINE__, "2.99 R-CMD", 0, 1, 0},
        {__LINE__, "3.00 r-CMD", 1, 0, 0},   // byte for byte: 'r' sorts after 'R'
        {__LINE__, "3.00 R-CMD-A", 1, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.firmware);
        auto& c = Make<CountingN613BCtl>();
        info.firmware = row.firmware;
        LONG model = 0, ext = -1;
        EXPECT_EQ(c.VerifyDevice(&model, &ext), OPOS_SUCCESS);
        EXPECT_EQ(model, -1);
        EXPECT_EQ(c.newer, row.newer);
        EXPECT_EQ(c.older, row.older);
        EXPECT_EQ(Get(pid::SingleByteMultilingual), row.singleByte);
        ext = -1;
        if (row.singleByte) {
            EXPECT_EQ(c.SelectCodePageCharacterSet(23, &ext), OPOS_E_ILLEGAL);
            EXPECT_EQ(ext, OPOS_EX_NOT_SUPPORTED);
        }
        // Ends this row's control before Make builds the next; c refers to it and is not valid
        // afterwards.
        control.reset();
    }
}

TEST_F(N613ControlTest, WrongPrintersAreRefused)
{
    struct Row {
        int line;
        LONG model, item8;
    };
    const Row rows[] = {{__LINE__, 14, 0}, {__LINE__, 13, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        auto& c = Make<CPtrN613BCtl>();
        info.model = row.model;
        info.item8 = row.item8;
        LONG model = 0, ext = -1;
        EXPECT_EQ(c.VerifyDevice(&model, &ext), OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, OPOS_EX_WRONG_PRINTER);
        control.reset();
    }
    // The maker is checked on the multilingual models with 0x10000 2 only.
    info = N613Info();
    // With the rest of the identity back at its defaults, the maker is the one thing wrong.
    info.maker = "OTHER";
    auto& b = Make<CPtrN613BCtl>();
    b.GetProperty()->SetPropertyNumber(pid::InfoKind, 2, -1, 1);
    LONG model = 0, ext = -1;
    EXPECT_EQ(b.VerifyDevice(&model, &ext), OPOS_SUCCESS);
    control.reset();
    auto& m = Make<CPtrN613BMltCtl>();
    // The same InfoKind and maker as for the B control above, so the refusal comes from the
    // multilingual class.
    m.GetProperty()->SetPropertyNumber(pid::InfoKind, 2, -1, 1);
    EXPECT_EQ(m.VerifyDevice(&model, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_PRINTER);
}

TEST_F(N613ControlTest, GbModeByTheFontNameAndTheBlackMarkFont)
{
    struct Row {
        int line;
        const char* font;
        LONG before, after;   // 0x80012
    };
    // before is the opposite of after where a write is expected, 0 to 1 and 1 to 0. In the other
    // two rows the 1 must survive: those names choose a code page without touching the GB18030
    // property.
    const Row rows[] = {
        {__LINE__, "CHINA GB18030", 0, 1},
        {__LINE__, "CHINA GB2312", 1, 0},
        {__LINE__, "TAIWAN BIG-5", 1, 1},
        {__LINE__, "china gb2312", 1, 1},   // the names are compared exactly
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.font);
        auto& m = Make<CPtrN613BMltCtl>();
        m.GetProperty()->SetPropertyNumber(pid::Gb18030, row.before, -1, 1);
        m.SelectMultilingualCodePage(row.font);
        EXPECT_EQ(Get(pid::Gb18030), row.after);
        control.reset();
    }
    auto& bm = Make<CPtrN613BMltBMCtl>();
    // Starts at 0 and sets no font option, so the 1 can come only from the black-mark hook.
    bm.GetProperty()->SetPropertyNumber(pid::Gb18030, 0, -1, 1);
    bm.OnOpenHook();
    EXPECT_EQ(Get(pid::Gb18030), 1) << "the black-mark models always take GB18030";
}

TEST_F(N613ControlTest, DefaultRecLineCharsByTheFontIndex)
{
    struct Row {
        int line;
        LONG index;
        LONG before, after;   // RecLineChars
    };
    // The index picks an entry of the roll's list "33,40": 1 gives 40, 0 gives 33. Values outside
    // the list, 2 and -2, fall back to 33, and before differs from after so that the change is
    // visible.
    const Row rows[] = {{__LINE__, 1, 33, 40},
                        {__LINE__, 0, 40, 33},
                        {__LINE__, 2, 40, 33},
                        {__LINE__, -2, 40, 33},
                        {__LINE__, -1, 40, 40}};   // -1: nothing set
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        auto& c = Make<CPtrN613BCtl>();
        c.GetProperty()->SetPropertyNumber(8016, row.before, 0, 1);
        // Without this check a failed set-up could look like a right result, most of all in the -1
        // row.
        ASSERT_EQ(Get(8016, 0), row.before);
        c.OptionsPart()->SetOption(1038, row.index, 0);
        c.ApplyDefaultRecLineChars();
        EXPECT_EQ(Get(8016, 0), row.after);
        control.reset();
    }
}

TEST_F(N613ControlTest, SetupBytesByThePanelOptionAndTheCustomBytes)
{
    struct Row {
        int line;
        LONG panel;
        std::string custom;   // InitDeviceCustom, "-" none
        std::string expected;
    };
    // The extra bytes are joined to the set-up bytes and go out in the same last write, as
    // w.back() is compared whole.
    const Row rows[] = {
        {__LINE__, -1, "-", kSetupBytes},
        // OptionPanel 1: id 106 with 0, as the common set-up builds it (ESC c 5 1).
        {__LINE__, 1, "-", kSetupBytes + str({0x1B, 0x63, 0x35, 0x01})},
        {__LINE__, -1, "", kSetupBytes},   // an empty value adds nothing
        {__LINE__, -1, "\x1b\x21", kSetupBytes + str({0x1B, 0x21})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        Script();
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kDeviceKeyPath, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        // The result of the delete is not looked at, since the value may not exist; deleting it
        // also clears what an earlier row stored.
        if (row.custom == "-") {
            RegDeleteValueW(key, u"InitDeviceCustom");
        } else {
            // Stored as binary with the string's own size, so no terminating NUL is counted: the
            // bytes 1B 21 are stored with length 2.
            RegSetValueExW(key, u"InitDeviceCustom", 0, REG_BINARY, reinterpret_cast<const BYTE*>(row.custom.data()),
                           static_cast<DWORD>(row.custom.size()));
        }
        RegCloseKey(key);
        auto& c = Make<CPtrN613BCtl>();
        c.OptionsPart()->SetOption(0, row.panel, 0);
        LONG result = -1, ext = -1;
        const auto w = Claim(c, &result, &ext);
        EXPECT_EQ(result, OPOS_SUCCESS);
        ASSERT_FALSE(w.empty());
        EXPECT_EQ(w.back(), row.expected) << dump(w);
        Reset();
    }
}

TEST_F(N613ControlTest, AnInterruptedSendEndsWithTheRecoveryRequest)
{
    Script();
    auto& c = Make<CPtrN613BCtl>();
    LONG result = -1, ext = -1;
    Claim(c, &result, &ext);
    ASSERT_EQ(result, OPOS_SUCCESS);
    // Drops the writes of the claim, so the size check below counts the flush alone.
    fake->clearWrites();
    // The three outstanding bytes appear as three NUL bytes ahead of the request, which completes
    // the interrupted send; afterwards the count must be 0.
    c.PortPart()->SetDummySize(3);
    auto [r, ms] = Drive([&] { return c.FlushPrinterBuffer(&ext); });
    EXPECT_EQ(r, OPOS_SUCCESS);
    const auto w = fake->writes();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0], str({0x00, 0x00, 0x00, 0x10, 0x05, 0x02})) << "DLE ENQ 2, not the buffer clear";
    EXPECT_EQ(c.PortPart()->GetDummySize(), 0);
}

// DirectIO 1900 is the common answer on the N613: refused without offline execution, which the
// family's printers do not announce; with it, the receipt's and the slip's offline items.
TEST_F(N613ControlTest, OfflineStatusIsTheCommonAnswer)
{
    auto& c = Make<CPtrN613BCtl>();
    LONG ext = -1;
    ASSERT_EQ(Drive([&] { return c.Claim(1000, &ext); }).first, OPOS_SUCCESS);
    ReportReady(c);
    c.GetProperty()->SetPropertyNumber(PIDX_DeviceEnabled, 1, -1, 1);
    // DirectIO is tried on a claimed, ready, enabled and initialised control, so that the refusals
    // below come from the arguments and the offline setting.
    c.StatePart()->EnableInitialized();
    LONG data = -1;
    BSTR text = nullptr;
    // Offline execution is missing here too, yet the null data pointer is reported: the argument
    // is checked first.
    EXPECT_EQ(c.DirectIO(1900, nullptr, &text, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_BAD_ARGUMENT + 2);
    EXPECT_EQ(c.DirectIO(1900, &data, &text, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NOT_SUPPORTED);
    c.StatePart()->EnableOfflineExecutionSetting();
    // The answer follows the state bytes stored here: 10 08 gives 4 for the cutter, and 18 00
    // further down gives 1 for the receipt offline.
    c.StatePart()->SetState(1, str({0x10, 0x08, 0x00, 0x00}));
    EXPECT_EQ(c.DirectIO(1900, &data, &text, &ext), OPOS_SUCCESS);
    EXPECT_EQ(data, 4) << "a cutter error";
    c.StatePart()->SetState(1, str({0x18, 0x00, 0x00, 0x00}));
    EXPECT_EQ(c.DirectIO(1900, &data, &text, &ext), OPOS_SUCCESS);
    EXPECT_EQ(data, 1) << "the receipt offline";
}

}   // namespace
}   // namespace posprinter::testing
