// The F25II family and its label models on the device core's double with a manual clock: the
// class table and the creators, the part classes, the builder's bytes, the property values, the
// battery table, the claim's user-setting read and paper-index step, and what the family leaves
// to the common control (DirectIO 700, MarkFeed).
#include "platform/opos/OposConstants.h"
#include "posprinter/CPtrFamilyApps.h"
#include "posprinter/models/mobile/common/tests/MobileControlFixture.h"
#include "posprinter/devcore/FamilyPreparationA.h"
#include "posprinter/models/mobile/f25ii/CDevicePreparationF25II.h"
#include "posprinter/models/mobile/common/F17Ids.h"
#include "posprinter/models/mobile/f25ii/CPtrF25IICtl.h"
#include "posprinter/models/mobile/f25ii/CPtrF25IIIO.h"
#include "posprinter/models/mobile/f25ii/CPtrF25IIInstanceFactory.h"
#include "posprinter/models/mobile/f25ii/CPtrF25IIPreparationParts.h"
#include "posprinter/models/mobile/f25ii/CPtrF25IIProperty.h"
#include "posprinter/models/mobile/f25ii/CPtrF25IIRcmd.h"
#include "posprinter/models/mobile/common/CPtrF17StReceiptProperty.h"
#include "printerkit/devcore/tests/CoreDouble.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"
#include "printerkit/parts/tests/StoreFixture.h"
#include "printerkit/station/StationIds.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

const std::string kBatteryRequest = str({0x10, 0x14, 0x07, 0x05});
const std::string kSwitchRequest = kSelect + str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08});
const std::string kUserSettingRequest = kSelect + str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x03});
// Built from a count and a character because a plain "\0" literal would convert to an empty
// string. The scripted replies need this closing zero byte as part of their length.
const std::string kNul(1, '\0');

using FixedInfo = MobileInfo<144, 1>;

class F25IIControlTest : public MobileControlFixture<FixedInfo> {};

// The OPOS value that opens a transaction when it is passed to TransactionPrint.
constexpr LONG kTransaction = 11;

}   // namespace

TEST(F25IIClasses, EveryDeviceNameToItsClassMakerAndPreparation)
{
    struct Row {
        const char16_t* name;
        const char* className;
        const std::type_info& preparation;
    };
    // The last two rows pin the fallback: a name that no leaf compares still gets the family's
    // control, while its preparation is chosen separately. The multilingual peeler name therefore
    // pairs the plain control with the label preparation.
    const Row rows[] = {
        {u"QV-F25IIB", "CPtrF25IICtl", typeid(CDevicePreparationF25II)},
        {u"QV-F25IIU", "CPtrF25IICtl", typeid(CDevicePreparationF25II)},
        {u"QV-F25IIW", "CPtrF25IICtl", typeid(CDevicePreparationF25II)},
        {u"QV-F25IIMB", "CPtrF25IIMltCtl", typeid(CDevicePreparationF25II)},
        {u"QV-F25IIMU", "CPtrF25IIMltCtl", typeid(CDevicePreparationF25II)},
        {u"QV-F25IIMW", "CPtrF25IIMltCtl", typeid(CDevicePreparationF25II)},
        {u"QV-F25IIPEELERB", "CPtrF25IILabelAnkCtl", typeid(CDevicePreparationF25IILabel)},
        {u"QV-F25IIPEELERU", "CPtrF25IILabelAnkCtl", typeid(CDevicePreparationF25IILabel)},
        {u"QV-F25IIPEELERW", "CPtrF25IILabelAnkCtl", typeid(CDevicePreparationF25IILabel)},
        // Prepared as a label model, but no leaf compares the name: the family's control.
        {u"QV-F25IIPEELERMB", "CPtrF25IICtl", typeid(CDevicePreparationF25IILabel)},
        {u"QV-F25II unlisted", "CPtrF25IICtl", typeid(CDevicePreparationF25II)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(plat::encode(CP_ACP, row.name));
        EXPECT_STREQ(ClassForDeviceName(kF25IIFamily, row.name), row.className);
        // The class lookup ignores letter case, but the preparation creator does not. That is why
        // only this check uses the lowered name inside the loop, and the creator's refusal of a
        // lowered name is checked after it.
        EXPECT_STREQ(ClassForDeviceName(kF25IIFamily, lowerAscii(row.name)), row.className) << "any letter case";
        EXPECT_NE(MakerForClass(row.className), nullptr);
        std::unique_ptr<::CDevicePreparation> made(CreateF25IIDevicePreparation(row.name));
        ASSERT_NE(made, nullptr);
        // The cast to a reference throws if the creator returned some other kind of preparation,
        // which fails the test. Family() then gives the object whose dynamic type the row names.
        const printerkit::CPtrFamilyPreparation& p = dynamic_cast<BoundPreparationA&>(*made).Family();
        EXPECT_EQ(typeid(p), row.preparation);
    }
    // A name of another family has to come back as null, not as a default preparation.
    EXPECT_EQ(CreateF25IIDevicePreparation(u"QV-F17B"), nullptr);
    std::unique_ptr<::CDevicePreparation> lowerCase(CreateF25IIDevicePreparation(u"qv-f25iib"));
    EXPECT_EQ(lowerCase, nullptr) << "the creator's letter case counts";
}

TEST_F(F25IIControlTest, EachClassBuildsTheFamilyParts)
{
    struct Row {
        const char16_t* name;
        const std::type_info& control;
        const std::type_info& property;
        const std::type_info& rcmd;
        const std::type_info& io;
        const std::type_info& parts;
    };
    // One name for each kind of leaf: single-byte, multilingual and label. The first two share the
    // command builder and the port part and differ in their properties and preparation parts; the
    // label leaf has its own of each.
    const Row rows[] = {
        {u"QV-F25IIB", typeid(CPtrF25IICtl), typeid(CPtrF25IIAnkProperty), typeid(CPtrF25IIRcmd),
         typeid(CPtrF25IIIO), typeid(CPtrF25IIDevicePreparationParts)},
        {u"QV-F25IIMB", typeid(CPtrF25IIMltCtl), typeid(CPtrF25IIMltProperty), typeid(CPtrF25IIRcmd),
         typeid(CPtrF25IIIO), typeid(CPtrF25IIMltDevicePreparationParts)},
        {u"QV-F25IIPEELERB", typeid(CPtrF25IILabelAnkCtl), typeid(CPtrF25IILabelAnkProperty),
         typeid(CPtrF25IILabelRcmd), typeid(CPtrF25IILabelIO), typeid(CPtrF25IILabelDevicePreparationParts)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(plat::encode(CP_ACP, row.name));
        auto made = MakeFromCascade(u"QV-F25II", row.name, row.control, 1);
        ASSERT_NE(made, nullptr);
        auto& ctl = dynamic_cast<CPtrCommonCtl&>(*made);
        // typeid on a reference to a polymorphic object gives its dynamic type, so the comparison
        // demands the exact class. A dynamic_cast would also accept a class derived from it. The
        // property, builder and port objects are reached through the control, so it has to stay
        // alive during these checks.
        const CPtrBaseProperty& property = *ctl.GetProperty();
        EXPECT_EQ(typeid(property), row.property);
        const CPtrCommonRcmd& rcmd = *ctl.CommandBuilder();
        EXPECT_EQ(typeid(rcmd), row.rcmd);
        const CPtrIO& io = *ctl.PortPart();
        EXPECT_EQ(typeid(io), row.io);
        // The factory and the parts are handed over as raw pointers, and the unique_ptr objects
        // take them. The parts are declared after the factory and the control, and so are
        // destroyed before both.
        std::unique_ptr<CPtrBaseInstanceFactory> factory(ctl.CreateInstanceFactory());
        std::unique_ptr<CPtrDevicePreparationParts> parts(factory->CreateDevicePreparationParts());
        EXPECT_TRUE(suitetest::madeAs(parts.get(), row.parts));
    }
}

TEST(F25IIRcmdTest, TheFamilysCommandsAndTheirGuards)
{
    // The last three numbers before the expected bytes are properties, not arguments of the
    // command. The line number is kept so that a failing row can be found from the trace message.
    struct Row {
        int line;
        bool label;
        LONG id, station, p1;
        LONG multiByte, cutForm, userFont;
        CStringEx expected;
        const char* source;
    };
    // Id 35 selects a font and id 135 is the feed and cut. Font 3 on the family builder stays
    // empty even with the user font set to 1, because that builder passes false for it; the label
    // builder reads the property. For the cut, 0x22 & 0x2 is 2 and gives bytes, while 0x20 & 0x2
    // is 0 and gives none.
    const Row rows[] = {
        {__LINE__, false, 35, 0, 1, 2, 0, 0, bytes({0x1B, 0x4D, 0x01}), "ESC M 1 alone on kind 2"},
        {__LINE__, false, 35, 0, 0, 1, 0, 0, bytes({0x1B, 0x4D, 0x00}), "ESC M 0"},
        {__LINE__, false, 35, 0, 2, 1, 0, 0, bytes({0x1B, 0x4D, 0x02}), "ESC M 2"},
        {__LINE__, false, 35, 0, 3, 2, 0, 1, {}, "font 3: nothing"},
        {__LINE__, true, 35, 0, 1, 2, 0, 0, bytes({0x1B, 0x4D, 0x01}), "label: ESC M 1 alone on kind 2"},
        {__LINE__, true, 35, 0, 3, 1, 0, 1, bytes({0x1B, 0x4D, 0x61}), "label: font 3 the user font"},
        {__LINE__, true, 35, 0, 3, 1, 0, 0, {}, "label: font 3 without the user font"},
        {__LINE__, false, 135, 0, 0, 1, 0x22, 0, bytes({0x1D, 0x56, 0x41, 0x00}), "feed and cut with bit 0x2"},
        {__LINE__, false, 135, 0, 0, 1, 0x20, 0, {}, "no feed and cut without it"},
        {__LINE__, true, 135, 0, 0, 1, 0, 0, {}, "label: no feed and cut without it"},
        {__LINE__, false, 10011, 0, 0, 1, 0, 0, {}, "no layout request"},
        {__LINE__, false, 10012, 0, 0, 1, 0, 0, {}, "no mark-status request"},
        {__LINE__, false, 10001, 0, 0, 1, 0, 0, bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x74}), "value 116"},
        {__LINE__, false, 29, 0, 0, 1, 0, 0, bytes({0x1B, 0x4A, 0x00}), "ESC J 0"},
        {__LINE__, false, 29, 3, 0, 1, 0, 0, {}, "station 3: nothing"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        PropertyDouble property;
        // The builders take the address of this pointer, not the property itself, so the pointer
        // has to outlive them. It is declared before the builder and is therefore destroyed after
        // it.
        CPtrBaseProperty* holder = &property;
        property.SetPropertyNumber(pid::MultiByteCommands, row.multiByte, -1, 1);
        // Set on station 0 because the cut rule reads the cutter there. The user font is read with
        // station -1, so it is set with -1 below.
        property.SetPropertyNumber(stid::Cutter, row.cutForm, 0, 1);
        property.SetPropertyNumber(pid::UserFont, row.userFont, -1, 1);
        std::unique_ptr<CPtrCommonRcmd> rcmd;
        if (row.label)
            rcmd = std::make_unique<CPtrF25IILabelRcmd>(&holder);
        else
            rcmd = std::make_unique<CPtrF25IIRcmd>(&holder);
        EXPECT_EQ(rcmd->GetCommand(row.id, row.station, row.p1), row.expected);
    }
    // MarkFeed's page command is the common one, not FS ( L.
    PropertyDouble property;
    // Both builders look at the same properties, so a difference in the bytes could only come from
    // their classes. The layout code 51, which is the character '3', and the mark feed value are
    // set so that a layout model would have something to act on.
    CPtrBaseProperty* holder = &property;
    property.SetPropertyNumber(stid::PaperLayoutCode, 51, 0, 1);
    property.SetPropertyNumber(8554, 8, 0, 1);
    CPtrF25IIRcmd family(&holder);
    CPtrCommonRcmd common(&holder);
    EXPECT_EQ(family.GetCommand(86, 0, 8), common.GetCommand(86, 0, 8));
}

class F25IIPropertyTest : public StoreTest {
public:
    template <class P> CPtrCommonProperty& openAs(LONG unicode)
    {
        // The store holds a pointer to the base object, so the old store has to go before the base
        // it points to is replaced.
        m_store.reset();
        m_base = std::make_unique<SoPropertyDouble>();
        m_base->SetPropertyString(1000003, u"QV-F25IIB");
        // A deliberately low version: the base starts at 1000000, and the rows later expect
        // 1014001 to be read from the store.
        m_base->SetPropertyNumber(8, 1000000);
        m_store = std::make_unique<P>(m_base.get());
        // The flag has to be in place before the settings are read, because the character sets
        // depend on it: the single-byte class gives 437 without it and 997 with it.
        m_store->SetUnicodeFunction(unicode);
        m_store->ReadRegistrySettings(kDevice);
        return *m_store;
    }
    // Reads with 1 as the last argument. A test that needs the value under 0 there has to call
    // GetPropertyNumber itself, as the check of the reported character set capability does.
    LONG n(LONG id, LONG station = -1) { return m_store->GetPropertyNumber(id, station, 1); }
};

TEST_F(F25IIPropertyTest, EachClassWithAndWithoutUnicode)
{
    struct Row {
        const char* name;
        std::function<CPtrCommonProperty&(F25IIPropertyTest&, LONG)> open;
        LONG unicode;
        LONG modelId, characterSet, reportedCap, capMap, defaultPage;
        const std::type_info& receipt;
    };
    // A template argument cannot be stored in a table, so each lambda fixes one class and the rows
    // hold them as one function type.
    const auto ank = [](F25IIPropertyTest& t, LONG u) -> CPtrCommonProperty& { return t.openAs<CPtrF25IIAnkProperty>(u); };
    const auto mlt = [](F25IIPropertyTest& t, LONG u) -> CPtrCommonProperty& { return t.openAs<CPtrF25IIMltProperty>(u); };
    const auto label = [](F25IIPropertyTest& t, LONG u) -> CPtrCommonProperty& {
        return t.openAs<CPtrF25IILabelAnkProperty>(u);
    };
    // The single-byte row without Unicode shows the family table unchanged: 144, 437 and 998. The
    // multilingual row has 1 in the last number because its InitProperties raises the table's 0,
    // and the label rows keep model id 145.
    const Row rows[] = {
        {"Ank", ank, 0, 144, 437, 998, 0, 0, typeid(CPtrF25IIStReceiptProperty)},
        {"Ank Unicode", ank, 1, 144, 997, 997, 1, 0, typeid(CPtrF25IIStReceiptProperty)},
        {"Mlt", mlt, 0, 144, 932, 11, 0, 1, typeid(CPtrF25IIStReceiptProperty)},
        {"label", label, 0, 145, 437, 998, 0, 0, typeid(CPtrF25IILabelStRecAnkProperty)},
        {"label Unicode", label, 1, 145, 997, 997, 1, 0, typeid(CPtrF25IILabelStRecAnkProperty)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The store belongs to the fixture, and the next row's open destroys it, so this reference
        // and the receipt pointer are valid for this pass only.
        CPtrCommonProperty& store = row.open(*this, row.unicode);
        const CPtrStCommonProperty* receipt = store.Station(0);
        // Has to stop the test here: typeid on a dereferenced null pointer throws.
        ASSERT_NE(receipt, nullptr);
        EXPECT_EQ(typeid(*receipt), row.receipt);
        EXPECT_EQ(n(pid::ModelId), row.modelId);
        EXPECT_EQ(n(8002), row.characterSet);
        EXPECT_EQ(m_store->GetPropertyNumber(8548, -1, 0), row.reportedCap);
        EXPECT_EQ(n(8558), row.capMap);
        EXPECT_EQ(n(pid::MultilingualFontSetup), row.defaultPage);
        EXPECT_EQ(n(8), 1014001) << "ServiceObjectVersion never below 1014001";
        EXPECT_EQ(store.GetPropertyString(1000004, -1, 0), u"TALVO POS Printer OPOS Service Object - QV-F25II series");
    }
}

// The label leaf: label mode and paper type choose the cut and MarkFeed; the user font's character
// set 254 switches the special font on and 437 off again; the label character sets and back.
TEST_F(F25IIPropertyTest, TheLabelLeafByItsPaperAndCharacterSets)
{
    CPtrCommonProperty& store = openAs<CPtrF25IILabelAnkProperty>(0);
    struct Row {
        LONG labelMode, peelMode, paper, papercut, markFeed;
    };
    // The mark feed numbers are sums of the OPOS bits 1 for take-up, 4 for the current top of form
    // and 8 for the next one. Papers '1' and '2' give 13, which is 8 + 4 + 1; with peel mode on,
    // '1' drops the 8 and gives 5. Paper '3' gives 12, without take-up, and paper '0' gives 0.
    // With label mode off the cut is back and the mark feed is 0.
    const Row rows[] = {
        {1, 0, '0', 0, 0},  {1, 0, '1', 0, 13}, {1, 0, '2', 0, 13}, {1, 1, '1', 0, 5},
        {1, 0, '3', 0, 12}, {0, 0, '1', 1, 0},  {0, 0, '3', 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "label mode " << row.labelMode << " paper " << char(row.paper));
        // One store serves all the rows, so each row sets all three properties; a value left out
        // would carry over from the row before.
        store.SetPropertyNumber(stid::PaperLayoutCode, row.paper, -1, 1);
        store.SetPropertyNumber(f17id::PeelMode, row.peelMode, -1, 1);
        store.SetPropertyNumber(f17id::PeelerPresent, row.labelMode, -1, 1);
        EXPECT_EQ(n(8526, 0), row.papercut);
        EXPECT_EQ(n(8554, 0), row.markFeed);
    }
    // Taken while the user font is still off, to compare with the list after it has been switched
    // on and off again.
    const std::u16string own = store.GetPropertyString(1008001, -1, 1);
    store.SetPropertyNumber(pid::UserFont, 1, -1, 1);
    // The comma is part of the search, so 254 has to stand as an entry with others after it.
    EXPECT_NE(store.GetPropertyString(1008001, -1, 1).find(u"254,"), std::u16string::npos);
    auto* receipt = dynamic_cast<CPtrF25IILabelStRecAnkProperty*>(store.Station(0));
    ASSERT_NE(receipt, nullptr);
    // Selected while the user font is on, which is when the list offers 254. Going to 437
    // afterwards has to turn the special font off without touching the user font property.
    store.SetPropertyNumber(8002, 254, -1, 0);
    EXPECT_TRUE(receipt->SpecialFontOn());
    store.SetPropertyNumber(8002, 437, -1, 0);
    EXPECT_FALSE(receipt->SpecialFontOn());
    store.SetPropertyNumber(pid::UserFont, 0, -1, 1);
    EXPECT_EQ(store.GetPropertyString(1008001, -1, 1), own);
}

// The multilingual leaf verifies item 8, the maker and the model id 144, without the autocutter.
TEST_F(F25IIControlTest, MultilingualVerificationChecksTheModel)
{
    auto& c = Make<CPtrF25IIMltCtl>();
    Set(pid::InfoKind, 2);
    struct Row {
        LONG model, item8;
        std::string maker;
        LONG result, ext;
    };
    // The first row is the accepted printer, and each of the others changes exactly one of the
    // three values, so a refusal can be put down to that value.
    const Row rows[] = {
        {144, 0, "TALVO", OPOS_SUCCESS, 0},
        {151, 0, "TALVO", OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER},
        {144, 1, "TALVO", OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER},
        {144, 0, "OTHER", OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.model << " " << row.item8 << " " << row.maker);
        info.model = row.model;
        info.item8 = row.item8;
        info.maker = row.maker;
        info.cutter = 0;
        // The printer reports no cutter while the property claims one. An autocutter step would
        // have a reason to change the property, so finding the 1 still there shows that none ran.
        Set(8526, 1, 0);
        LONG model = 0, ext = -1;
        EXPECT_EQ(c.VerifyDevice(&model, &ext), row.result);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(Get(8526, 0), 1) << "no autocutter step";
    }
}

TEST_F(F25IIControlTest, BatteryBitsByTheFamilysTable)
{
    auto& c = Enabled<CPtrF25IICtl>();
    struct Row {
        std::string reply;
        LONG mode, bits;
        const char* what;
    };
    // In the two digits after "7E", a first digit of 1 gives 0x200 and 0 gives 0x100. The second
    // adds the level's bit: 3 gives 0x02, 0 gives 0x10, 4 gives 0x01 and 5 gives nothing. So
    // "7E13" is 0x200 + 0x02 = 0x202, and "7E00" is 0x100 + 0x10 = 0x110.
    const Row rows[] = {
        {"7E13" + kNul, 0, 0x202, "charging, level 3"},
        {"7E13" + kNul, 1, 0x202, "the battery mode changes nothing"},
        {"7E00" + kNul, 0, 0x110, "on battery, level 0"},
        {"7E04" + kNul, 0, 0x101, "level 4"},
        {"7E15" + kNul, 0, 0x200, "level 5: nothing"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Set(pid::BatteryMode, row.mode);
        // Starting both at -1 makes sure that the call itself wrote the results, including the 0
        // in ext.
        LONG data = -1, ext = -1;
        EXPECT_EQ(Direct(c, 1100, &data, u"", &ext, row.reply), OPOS_SUCCESS);
        EXPECT_EQ(ext, 0);
        EXPECT_EQ(data, row.bits);
    }
    LONG data = -1, ext = -1;
    EXPECT_EQ(Direct(c, 1100, &data, u"", &ext), OPOS_E_ILLEGAL) << "no reply";
    EXPECT_EQ(ext, OPOS_EX_NO_REPLY);
}

// The claim's settings check: the switch read, then the user setting read without exclusive use;
// the paper index takes the answer, nothing is sent for it and the printer does not restart.
TEST_F(F25IIControlTest, UserSettingReadAndPaperIndex)
{
    // The receipt's 0x40004 reads as the width of its paper index: 420 dots for 0, 432 for 1.
    struct Row {
        const char* what;
        std::string reply;   // empty: no answer
        LONG paperIndexBefore, result, ext, widthAfter;
    };
    // The literal is split after \x1F because the compiler would otherwise take the next digit
    // into the hex escape. Byte 5 is the digit that counts: '3' reads as 1 and '2' as 0, while '9'
    // reads as -1. "7'3" with its zero byte is only four bytes long, so it also reads as -1. The
    // second row starts from index 1, so that keeping it can be told from writing 0.
    const Row rows[] = {
        {"'3': value 1, not the option's 0", "7'3\x1F" "3" + kNul, 0, OPOS_SUCCESS, 0, 432},
        {"'2': value 0, the option's: kept", "7'3\x1F" "2" + kNul, 1, OPOS_SUCCESS, 0, 432},
        {"another byte: unknown, the index kept", "7'3\x1F" "9" + kNul, 0, OPOS_SUCCESS, 0, 420},
        {"a short reply: the index kept", "7'3" + kNul, 0, OPOS_SUCCESS, 0, 420},
        {"no reply", "", 0, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, 420},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto& c = Make<CPtrF25IICtl>();
        LONG ext = 0;
        ASSERT_EQ(Drive([&] { return c.Claim(1000, &ext); }).first, OPOS_SUCCESS);
        ReportReady(c);
        iocore::fake::setStateItem(6, 0, 1);
        // Drops what the claim sent, so that the count of two below covers the settings check
        // alone.
        fake->clearWrites();
        Set(stid::Paper, 1, 0);
        Set(stid::LineWidthMax, row.paperIndexBefore, 0);
        // The last digit 1 means that the switch is already as wanted, so no write and no restart
        // follow. The test of the claim's order answers with 0 there to get both.
        fake->script(kSwitchRequest, std::string("7!00000001") + kNul);
        // The row without an answer scripts nothing, and the read then runs into its timeout.
        // Drive moves the manual clock, so this costs no real waiting.
        if (!row.reply.empty()) fake->script(kUserSettingRequest, row.reply);
        iocore::fake::clearOutputCalls();
        const LONG r = Drive([&] { return c.CheckDeviceSettings(&ext); }).first;
        EXPECT_EQ(r, row.result);
        EXPECT_EQ(ext, row.ext) << "no restart reported";
        const auto w = fake->writes();
        ASSERT_EQ(w.size(), 2u) << "the switch read and the setting read, nothing written";
        EXPECT_EQ(w[0], kSwitchRequest);
        EXPECT_EQ(w[1], kUserSettingRequest);
        const auto calls = iocore::fake::outputCalls();
        ASSERT_FALSE(calls.empty());
        // The setting read is the last output of the check, so the last recorded call is the one
        // to look at.
        EXPECT_FALSE(calls.back().exclusive) << "the setting read without exclusive use";
        EXPECT_EQ(Get(stid::LineWidthMax, 0), row.widthAfter);
        // Takes the control down, so that the next row starts with a fresh one and not with this
        // row's properties or scripts.
        Reset();
    }
}

// The claim's steps in their order on a QV-F25IIB whose memory switch 8 is off: the F17
// initialisation and the battery request, the switch read, its write with the printer's restart,
// then the user setting read (not exclusive; its record an internal output on the station the port
// part chooses that waits for the send and a reply); no paper-index bytes. Reply '3' with
// option 5 absent gives the paper index 1.
TEST_F(F25IIControlTest, ClaimStepsInTheirOrder)
{
    const std::string initialise =
        std::string(64, '\0') + kSelect + str({0x10, 0x05, 0x02, 0x1B, 0x40, 0x1D, 0x61, 0xFF});
    // Three commands in one write. In each, the two bytes after 1D 28 45 give the length of the
    // rest, low byte first: 0A 00 is ten bytes, namely 03 08 and the eight digits. Adding a digit
    // means changing that length too.
    const std::string switchWrite = kSelect + str({0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E, 0x1D, 0x28, 0x45,
                                                   0x0A, 0x00, 0x03, 0x08, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32,
                                                   0x32, 0x31, 0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55,
                                                   0x54});
    // The recorded leaf keeps the data record of each output, which the plain control does not
    // show; the checks through Port() at the end need it.
    auto& c = Make<RecordedLeaf<CPtrF25IICtl, CPtrF25IIInstanceFactory, CPtrF25IIIO>>();
    LONG ext = 0;
    ASSERT_EQ(Drive([&] { return c.Claim(1000, &ext); }).first, OPOS_SUCCESS);
    ReportReady(c);
    iocore::fake::setStateItem(6, 0, 1);
    // The last time the writes are cleared in this test: the expected list runs from the
    // initialisation through the settings check.
    fake->clearWrites();
    fake->script(kBatteryRequest, std::string("7E13") + kNul, true);
    ASSERT_EQ(Drive([&] { return c.InitializeDevice(&ext); }).first, OPOS_SUCCESS) << ext;

    // Bit 0x1 is what lets the setting be read at all; without it the read returns success and
    // sends nothing. The width starts at index 0, so that 432 can only come from the answer.
    Set(stid::Paper, 1, 0);
    Set(stid::LineWidthMax, 0, 0);
    // The last digit is 0, so the check has to write the switch and wait for the restart before it
    // goes on to the user setting.
    fake->script(kSwitchRequest, std::string("7!00000000") + kNul);
    fake->script(kUserSettingRequest, "7'3\x1F" "3" + kNul);
    // The printer goes and is back (items 4 and 5) when the restart wait asks.
    iocore::fake::setStateItem(4, 0, 1);
    iocore::fake::setStateItem(5, 0, 1);
    iocore::fake::clearOutputCalls();
    ASSERT_EQ(Drive([&] { return c.CheckDeviceSettings(&ext); }).first, OPOS_SUCCESS) << ext;
    const std::vector<std::string> expected = {initialise, kBatteryRequest, kSwitchRequest, switchWrite,
                                               kUserSettingRequest};
    // Comparing the whole list fixes the order and also rules out an extra write between the steps
    // or after them.
    EXPECT_EQ(fake->writes(), expected) << "in this order, nothing for the paper index";
    const auto calls = iocore::fake::outputCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_FALSE(calls.back().exclusive) << "the setting read without exclusive use";
    // The same fields as kUserSettingRecord, repeated because that constant is private to its
    // source file. A change there has to be made here and in the preparation test as well.
    const PTR_DATA_INFO settingRecord{-1, -2, 1, 0x208, -1, 0, 0x50, 0};
    EXPECT_EQ(c.Port().RecordsOf(kUserSettingRequest), std::vector<PTR_DATA_INFO>{settingRecord});
    EXPECT_EQ(c.Port().Records().back().bytes, kUserSettingRequest) << "no output after the setting read";
    EXPECT_EQ(Get(stid::LineWidthMax, 0), 432) << "paper index 1";
}

// The claim's failures: the initialisation's battery request unanswered (106 with 10007), and no
// restart after the switch write (106 with 10019).
TEST_F(F25IIControlTest, ClaimStepsFailWithoutTheirAnswers)
{
    // The time is a lower bound in milliseconds on the manual clock, which proves that the step
    // waited for its answer and did not give up at once.
    struct Row {
        const char* what;
        bool initialise;   // else the settings check with the switch off
        LONG ext;
        std::uint64_t atLeastMs;
    };
    const Row rows[] = {
        {"no battery reply", true, OPOS_EX_NO_REPLY, 5000},
        {"no restart", false, OPOS_EX_NOT_READY, 10000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto& c = Make<CPtrF25IICtl>();
        LONG ext = 0;
        ASSERT_EQ(Drive([&] { return c.Claim(1000, &ext); }).first, OPOS_SUCCESS);
        ReportReady(c);
        fake->clearWrites();
        if (row.initialise) {
            iocore::fake::setStateItem(6, 0, 1);
        } else {
            // With these items at 0 the printer is never seen to come back, so the wait after the
            // switch write runs out.
            for (LONG item : {4, 5, 6, 7, 8}) iocore::fake::setStateItem(item, 0, 0);
            fake->script(kSwitchRequest, std::string("7!00000000") + kNul);
        }
        auto [r, took] = Drive([&] { return row.initialise ? c.InitializeDevice(&ext) : c.CheckDeviceSettings(&ext); });
        EXPECT_EQ(r, OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, row.ext);
        EXPECT_GE(took, row.atLeastMs);
        const auto w = fake->writes();
        // Guards the index below. A failed initialisation has the battery request second, after
        // the initialisation bytes, while the settings check starts with the switch read.
        ASSERT_GE(w.size(), 2u);
        if (row.initialise) {
            EXPECT_EQ(w[1], kBatteryRequest);
        } else {
            EXPECT_EQ(w[0], kSwitchRequest);
        }
        Reset();
    }
}

// The preparation parts read and apply the setting the same way.
TEST_F(F25IIControlTest, PreparationPartsReadTheUserSetting)
{
    auto& c = Enabled<RecordedLeaf<CPtrF25IICtl, CPtrF25IIInstanceFactory, CPtrF25IIIO>>();
    CPtrDevicePreparationParts* parts = &c.WiredParts();
    EXPECT_EQ(typeid(*parts), typeid(CPtrF25IIDevicePreparationParts));
    Set(stid::Paper, 1, 0);
    Set(stid::LineWidthMax, 0, 0);
    fake->script(kUserSettingRequest, "7'3\x1F" "3" + kNul);
    // The odd starting values show that the parts write each result, even where the result is 0.
    LONG value = -7, changed = -7, ext = -1;
    EXPECT_EQ(Drive([&] { return parts->ReadUserSetting(&value, &ext); }).first, OPOS_SUCCESS);
    EXPECT_EQ(value, 1);
    // Called without Drive because the step only compares and stores a number; it waits for
    // nothing. That also leaves the setting request as the only write.
    EXPECT_EQ(parts->SetPaperIndex(value, &changed, &ext), OPOS_SUCCESS);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(Get(stid::LineWidthMax, 0), 432) << "paper index 1";
    ASSERT_EQ(fake->writes().size(), 1u);
    EXPECT_EQ(fake->writes()[0], kUserSettingRequest);
    const PTR_DATA_INFO settingRecord{-1, -2, 1, 0x208, -1, 0, 0x50, 0};
    EXPECT_EQ(c.Port().RecordsOf(kUserSettingRequest), std::vector<PTR_DATA_INFO>{settingRecord});
}

// No paper layout: 700 and 701 are the common dispatcher's, MarkFeed the common one.
TEST_F(F25IIControlTest, WhatTheFamilyLeavesToTheCommonControl)
{
    auto& c = Enabled<CPtrF25IICtl>();
    for (LONG command : {700L, 701L}) {
        SCOPED_TRACE(command);
        LONG data = 0, ext = -1;
        EXPECT_EQ(Direct(c, command, &data, u"48,0,0,0,0,0,8000", &ext), OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, OPOS_EX_NOT_SUPPORTED);
        EXPECT_TRUE(fake->writes().empty()) << "nothing sent";
    }
    // Gives the receipt a layout code and a mark feed capability, so that a layout command would
    // have its conditions met. The loop then looks for the bytes 1C 28 4C in each write.
    Set(stid::PaperLayoutCode, 51, 0);
    Set(8554, 8, 0);
    LONG ext = -1;
    Drive([&] { return c.MarkFeed(8, &ext); });
    for (const std::string& w : fake->writes())
        EXPECT_EQ(w.find(str({0x1C, 0x28, 0x4C})), std::string::npos) << "no FS ( L";
}

// The label models' layout reply: one that is not a layout reply is refused (106 with 10007).
TEST_F(F25IIControlTest, LabelLayoutReplyNotALayoutReply)
{
    auto& c = Enabled<CPtrF25IILabelAnkCtl>();
    // Both replies do arrive, yet they end in the same error as silence, so a caller cannot tell a
    // malformed answer from a missing one.
    for (const std::string& reply : {std::string("7X40") + kNul, std::string("_K40") + kNul}) {
        SCOPED_TRACE(reply);
        LONG data = 0, ext = -1;
        EXPECT_EQ(Direct(c, 701, &data, u"untouched", &ext, reply), OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, OPOS_EX_NO_REPLY);
    }
}

// The power notice on the port parts: the F25II models hand it to the common handling, where the
// 3-byte notice empties the queue and the 8-byte one keeps it; the F17 models empty it on the
// 8-byte notice only.
template <class IO> class SettingIO : public IO {
public:
    using IO::IO;
    // Only the setting object is replaced; the handling of the notices stays that of the class
    // under test.
    CPtrBaseSetting* CreateSetting() override { return new TagSetting; }
};

class F25IIPortTest : public OutputFixture {
public:
    // Returns the base type, so that the table can hold one kind of member pointer for the F17 and
    // the F25II parts alike.
    template <class IO> std::unique_ptr<CPtrIO> Open()
    {
        auto io = std::make_unique<SettingIO<IO>>(&propertyPtr, &statePtr, &rcmdPtr, options.get(), &events, &store);
        LONG ext = 0;
        // An ASSERT would not compile here, as it returns without a value and this function has
        // one to return.
        EXPECT_EQ(io->Open(u"Printer1", &ext), 0);
        return io;
    }
};

TEST_F(F25IIPortTest, PowerNoticeEmptiesTheQueueByItsLength)
{
    using OpenFn = std::unique_ptr<CPtrIO> (F25IIPortTest::*)();
    // The lengths are what decides: '7', '#' and the zero byte make 3, and five '0' characters
    // between them make 8.
    const CStringEx shortNotice = bytes({'7', '#', 0});
    const CStringEx longNotice = bytes({'7', '#', '0', '0', '0', '0', '0', 0});
    struct Row {
        int line;
        OpenFn open;
        CStringEx notice;
        bool removed;
        const char* source;
    };
    // The F17 rows use the same two notices and expect the opposite of the F25II ones, so a part
    // that inherited the wrong handling would fail on either length.
    const Row rows[] = {
        {__LINE__, &F25IIPortTest::Open<CPtrF25IIIO>, longNotice, false, "F25II: the 8-byte notice keeps it"},
        {__LINE__, &F25IIPortTest::Open<CPtrF25IILabelIO>, longNotice, false, "F25II label alike"},
        {__LINE__, &F25IIPortTest::Open<CPtrF25IIIO>, shortNotice, true, "F25II: the 3-byte notice empties it"},
        {__LINE__, &F25IIPortTest::Open<CPtrF17IO>, longNotice, true, "F17: the 8-byte notice empties it"},
        {__LINE__, &F25IIPortTest::Open<CPtrF17IO>, shortNotice, false, "F17: the 3-byte notice keeps it"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        auto io = (this->*row.open)();
        // Cleared after opening, so that only removals caused by the notice are counted.
        iocore::fake::clearRemoveCalls();
        io->DataEvent(row.notice.data(), static_cast<LONG>(row.notice.size()));
        const auto removes = iocore::fake::removeCalls();
        if (row.removed) {
            // Stops before the element is read if nothing was removed. An output id of -1 stands
            // for the whole queue, not for one output.
            ASSERT_EQ(removes.size(), 1u);
            EXPECT_EQ(removes[0].kind, 3);
            EXPECT_EQ(removes[0].outputId, -1) << "every queued output";
        } else {
            EXPECT_TRUE(removes.empty());
        }
        io->Close();
    }
}

// The label models' peel-pending rule as on the F17 label models.
TEST_F(F25IIControlTest, LabelTakeUpFeedInATransactionIsPeelPending)
{
    auto& c = Enabled<CPtrF25IILabelAnkCtl>();
    // The layout code 49 is the character '1'. The mark feed value 13 contains the take-up bit 1,
    // which MarkFeed is given below. These and the two peeler properties have to be set before the
    // transaction starts.
    Set(stid::PaperLayoutCode, 49, 0);
    Set(8554, 13, 0);
    Set(f17id::PeelerPresent, 1);
    Set(f17id::PeelMode, 1);
    LONG ext = 0;
    ASSERT_EQ(c.TransactionPrint(PTR_S_RECEIPT, kTransaction, &ext), OPOS_SUCCESS);
    // The feed itself succeeds inside the transaction and leaves the peel pending. It is the next
    // print that is refused, so the error shows up one call later than its cause.
    EXPECT_EQ(c.MarkFeed(1, &ext), OPOS_SUCCESS);
    EXPECT_TRUE(c.PeelPending());
    EXPECT_EQ(c.PrintNormal(PTR_S_RECEIPT, "after the take-up\n", &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_MODE);
}

}   // namespace posprinter::testing
