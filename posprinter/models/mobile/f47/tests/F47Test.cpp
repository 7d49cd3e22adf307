// The F47 family on the device core's double with a manual clock: the class table and the
// creator, the part classes, the builder's bytes, the property values and capabilities, the Thai
// metrics, the page's state commands, DirectIO 700 by the family's rules, MarkFeed by the paper,
// the battery tables, option 1038, the claim's settings check and the layout sent again.
#include "platform/opos/OposConstants.h"
#include "posprinter/CPtrFamilyApps.h"
#include "posprinter/models/mobile/common/tests/MobileControlFixture.h"
#include "posprinter/devcore/FamilyPreparationA.h"
#include "posprinter/models/mobile/f47/CDevicePreparationF47.h"
#include "posprinter/models/mobile/common/F17Ids.h"
#include "posprinter/models/mobile/f47/CPtrF47Ctl.h"
#include "posprinter/models/mobile/f47/CPtrF47InstanceFactory.h"
#include "posprinter/models/mobile/f47/CPtrF47Parts.h"
#include "posprinter/models/mobile/f47/CPtrF47PreparationParts.h"
#include "posprinter/models/mobile/f47/CPtrF47Property.h"
#include "posprinter/models/mobile/f47/CPtrF47Rcmd.h"
#include "posprinter/models/mobile/f47/CPtrF47Setting.h"
#include "posprinter/models/mobile/f47/CPtrF47StReceiptProperty.h"
#include "posprinter/models/mobile/f47/F47Ids.h"
#include "printerkit/devcore/tests/CoreDouble.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"
#include "printerkit/parts/tests/StoreFixture.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

// Built from a count and a character, because a string made from a plain literal would stop at the
// NUL and come out empty.
const std::string kNul(1, '\0');
// The settings check sends kSelect and this request in one write, so the tests compare the two
// together.
const std::string kSwitchRequest = kSelect + str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08});

using FixedInfo = MobileInfo<151, 0>;

// The first template argument, 151, equals f47::ModelId.
class F47ControlTest : public MobileControlFixture<FixedInfo> {};

// FS ( L pL 0 0x21 kind "values;" GS W 384.
std::string layoutCommand(char kind, const std::string& values)
{
    // The length byte counts 0x21, the kind and the values: "300;40;0;0;0;580;" has 17 characters,
    // which gives 19 or 0x13. The high byte is fixed at 0, so the values may take up to 253
    // characters. GS W carries 384 with the low byte first: 0x80 + 1 * 256.
    return str({0x1C, 0x28, 0x4C, static_cast<int>(values.size() + 2), 0x00, 0x21, kind}) + values +
        str({0x1D, 0x57, 0x80, 0x01});
}

}   // namespace

// Checks the three lookups that must agree on a device name: its class, the maker of that class
// and its preparation. The last row is a name that has no entry of its own and falls back to the
// plain family class.
TEST(F47Classes, EveryDeviceNameToItsClassMakerAndPreparation)
{
    struct Row {
        const char16_t* name;
        const char* className;
    };
    const Row rows[] = {
        {u"QV-F47B", "CPtrF47AnkCtl"},  {u"QV-F47U", "CPtrF47AnkCtl"},  {u"QV-F47W", "CPtrF47AnkCtl"},
        {u"QV-F47MB", "CPtrF47MltCtl"}, {u"QV-F47MU", "CPtrF47MltCtl"}, {u"QV-F47MW", "CPtrF47MltCtl"},
        {u"QV-F47 unlisted", "CPtrF47Ctl"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(plat::encode(CP_ACP, row.name));
        EXPECT_STREQ(ClassForDeviceName(kF47Family, row.name), row.className);
        EXPECT_STREQ(ClassForDeviceName(kF47Family, lowerAscii(row.name)), row.className) << "any letter case";
        EXPECT_NE(MakerForClass(row.className), nullptr);
        // The creator returns a raw pointer that the caller owns.
        std::unique_ptr<::CDevicePreparation> made(CreateF47DevicePreparation(row.name));
        ASSERT_NE(made, nullptr);
        // A cast to a reference throws when the type does not match, so a wrong wrapper fails the
        // test instead of yielding a null pointer. Family() is then taken by reference so that
        // typeid reports the object's dynamic type.
        const printerkit::CPtrFamilyPreparation& p = dynamic_cast<BoundPreparationA&>(*made).Family();
        EXPECT_EQ(typeid(p), typeid(CDevicePreparationF47));
    }
    // A name of another family gives null, unlike the unlisted F47 name above, which still gets a
    // preparation.
    EXPECT_EQ(CreateF47DevicePreparation(u"QV-F25IIB"), nullptr);
}

// Makes a control for each class and checks the exact types of the parts it wires itself, then of
// the parts its factory creates on request. Comparing typeid is stricter than a cast: a base class
// or a further derived class fails too.
TEST_F(F47ControlTest, EachClassBuildsTheFamilyParts)
{
    // The types are held by reference because std::type_info cannot be copied; the objects behind
    // typeid last until the program ends.
    struct Row {
        const char16_t* name;
        const std::type_info& control;
        const std::type_info& property;
        const std::type_info& parts;
    };
    const Row rows[] = {
        {u"QV-F47B", typeid(CPtrF47AnkCtl), typeid(CPtrF47AnkProperty), typeid(CPtrF47DevicePreparationParts)},
        {u"QV-F47MB", typeid(CPtrF47MltCtl), typeid(CPtrF47MltProperty), typeid(CPtrF47MltDevicePreparationParts)},
        {u"QV-F47", typeid(CPtrF47Ctl), typeid(CPtrF47Property), typeid(CPtrF47DevicePreparationParts)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(plat::encode(CP_ACP, row.name));
        auto made = MakeFromCascade(u"QV-F47", row.name, row.control, 1);
        ASSERT_NE(made, nullptr);
        auto& ctl = dynamic_cast<CPtrCommonCtl&>(*made);
        CPtrBaseProperty& property = *ctl.GetProperty();
        EXPECT_EQ(typeid(property), row.property);
        ExpectParts(ctl, property, typeid(CPtrF47Rcmd), typeid(CPtrF47IO), typeid(CPtrF47Rotate), row.parts);
        std::unique_ptr<CPtrBaseInstanceFactory> factory(ctl.CreateInstanceFactory());
        // The factory takes the addresses of these pointers, not the pointers themselves. The
        // locals are declared before the page part and the transaction, so they are destroyed
        // after them and the addresses stay valid while those parts live.
        CPtrCommonRcmd* rcmdHolder = ctl.CommandBuilder();
        CPtrBaseProperty* propertyHolder = &property;
        CPtrText* text = ctl.TextPart();
        ASSERT_NE(text, nullptr);
        std::unique_ptr<CPtrPageMode> page(factory->CreatePageMode(0, &propertyHolder, &rcmdHolder, &text));
        ASSERT_NE(page, nullptr);
        // Bound to a reference first, so that typeid looks at the page part itself and not at the
        // smart pointer.
        const CPtrPageMode& pageRef = *page;
        EXPECT_EQ(typeid(pageRef), typeid(CPtrF47PageMode));
        std::unique_ptr<CPtrTransaction> transaction(factory->CreateTransaction(1, &propertyHolder, &rcmdHolder));
        ASSERT_NE(transaction, nullptr);
        const CPtrTransaction& transactionRef = *transaction;
        EXPECT_EQ(typeid(transactionRef), typeid(CPtrF47Transaction));
        // The port part and the transaction set the station with the family's setting part.
        CPtrBaseSetting* ioSetting = ctl.PortPart()->GetSetting();
        // The null check has to come first, since typeid on a dereferenced null pointer throws.
        ASSERT_NE(ioSetting, nullptr);
        EXPECT_EQ(typeid(*ioSetting), typeid(CPtrF47Setting));
        CPtrBaseSetting* transactionSetting = transaction->GetSetting();
        ASSERT_NE(transactionSetting, nullptr);
        EXPECT_EQ(typeid(*transactionSetting), typeid(CPtrF47Setting));
    }
}

// Sends one command id per row through GetCommand and compares all the bytes, so the routing by id
// is tested together with the Make methods behind it.
TEST(F47RcmdTest, TheFamilysCommandsAndTheirGuards)
{
    // The line number taken with __LINE__ leads from a failure message to its row. The middle
    // three numbers are the store's values for multi-byte commands, the one-pass Thai flag and the
    // paper kind.
    struct Row {
        int line;
        LONG id, station, p1;
        LONG multiByte, special, paperKind;
        CStringEx expected;
        const char* source;
    };
    // The start shared by the rows of multi-byte kind 2; the font's k follows it as the last byte.
    // Font 3 therefore ends in 02 and font 0 in 00.
    const CStringEx fsA = bytes({0x1C, 0x28, 0x41, 0x02, 0x00, 0x30});
    const Row rows[] = {
        {__LINE__, 35, 0, 0, 1, 0, 48, bytes({0x1B, 0x4D, 0x00}), "font 0"},
        {__LINE__, 35, 0, 1, 1, 0, 48, bytes({0x1B, 0x4D, 0x03}), "font 1"},
        {__LINE__, 35, 0, 2, 1, 0, 48, bytes({0x1B, 0x4D, 0x01}), "font 2"},
        {__LINE__, 35, 0, 3, 1, 0, 48, bytes({0x1B, 0x4D, 0x04}), "font 3"},
        {__LINE__, 35, 0, 4, 1, 0, 48, bytes({0x1B, 0x4D, 0x02}), "font 4"},
        {__LINE__, 35, 0, 5, 1, 0, 48, {}, "font 5: nothing"},
        {__LINE__, 35, 0, 0, 1, 1, 48, bytes({0x1B, 0x4D, 0x61}), "font 0 special"},
        {__LINE__, 35, 0, 1, 1, 1, 48, bytes({0x1B, 0x4D, 0x62}), "font 1 special"},
        {__LINE__, 35, 0, 4, 1, 1, 48, bytes({0x1B, 0x4D, 0x62}), "font 4 special"},
        {__LINE__, 35, 0, 3, 2, 1, 48, cat({bytes({0x1B, 0x4D, 0x04}), fsA, bytes({0x02})}),
         "kind 2: ESC M and FS ( A, the special fonts aside"},
        {__LINE__, 35, 0, 0, 2, 0, 48, cat({bytes({0x1B, 0x4D, 0x00}), fsA, bytes({0x00})}), "kind 2, font 0"},
        {__LINE__, 86, 0, 2, 1, 0, 51, bytes({0x1C, 0x28, 0x4C, 0x02, 0x00, 0x42, 0x31}), "to the cutter"},
        {__LINE__, 86, 0, 8, 1, 0, 51, bytes({0x1C, 0x28, 0x4C, 0x02, 0x00, 0x43, 0x31}), "to the next mark"},
        {__LINE__, 86, 0, 1, 1, 0, 51, bytes({0x1C, 0x28, 0x4C, 0x02, 0x00, 0x41, 0x31}), "to the take-up"},
        {__LINE__, 86, 0, 3, 1, 0, 51, bytes({0x1C, 0x28, 0x4C, 0x02, 0x00}), "type 3: the five bytes alone"},
        {__LINE__, 86, 0, 2, 1, 0, 48, {}, "plain paper: nothing"},
        {__LINE__, 29, 3, 0, 1, 0, 48, {}, "station 3: nothing"},
        {__LINE__, 29, 1, 0, 1, 0, 48, bytes({0x1B, 0x4A, 0x00}), "station 1: ESC J 0"},
        {__LINE__, 10011, 0, 0, 1, 0, 48, bytes({0x1C, 0x28, 0x4C, 0x02, 0x00, 0x22, 0x40}), "layout asked"},
        {__LINE__, 10012, 0, 0, 1, 0, 51, {}, "no mark-status request"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        // A new store for each row, so that no value set for one row can reach the next.
        PropertyDouble property;
        // The builder gets the address of this pointer, so the pointer has to outlive it.
        CPtrBaseProperty* holder = &property;
        property.SetPropertyNumber(pid::MultiByteCommands, row.multiByte, -1, 1);
        property.SetPropertyNumber(pid::OnePassThai, row.special, -1, 1);
        property.SetPropertyNumber(f47id::PaperType, row.paperKind, 0, 1);
        CPtrF47Rcmd rcmd(&holder);
        // The other parameters keep their default of -1. An empty expectation demands an empty
        // command, not just a shorter one.
        EXPECT_EQ(rcmd.GetCommand(row.id, row.station, row.p1), row.expected);
    }
    PropertyDouble property;
    CPtrBaseProperty* holder = &property;
    CPtrF47Rcmd rcmd(&holder);
    struct Layout {
        PaperLayoutInfo record;
        std::string sent;
    };
    // A record is the kind, six values and the line width in dots. The kind 51 goes out as the
    // character '3', the six values as decimal text each ended by a semicolon, and 384 in the GS W
    // that follows.
    const Layout layouts[] = {
        {{51, 300, 40, 0, 0, 0, 580, 384}, layoutCommand('3', "300;40;0;0;0;580;")},
        {{51, 0, -20, -50, 0, 0, 580, 384}, layoutCommand('3', "0;-20;-50;0;0;580;")},
    };
    for (const Layout& l : layouts) {
        CStringEx out;
        // Called directly with a record, without GetCommand, so only the layout's own bytes are in
        // the result.
        rcmd.MakePaperLayout(out, &l.record);
        EXPECT_EQ(std::string(out.begin(), out.end()), l.sent);
    }
    // The expected strings above come from the helper, so its length byte is checked here against
    // fixed numbers: 17 + 2 = 0x13, and 18 + 2 = 0x14 for the second text, where the two minus
    // signs are counted as well.
    EXPECT_EQ(layoutCommand('3', "300;40;0;0;0;580;")[3], 0x13);
    EXPECT_EQ(layoutCommand('3', "0;-20;-50;0;0;580;")[3], 0x14);
}

// Opens a property store without a control around it, so that the values can be checked for each
// class and Unicode setting.
class F47PropertyTest : public StoreTest {
public:
    template <class P> CPtrCommonProperty& openAs(LONG unicode)
    {
        // The old store was built on a raw pointer to m_base, so it has to go before the next line
        // replaces that object.
        m_store.reset();
        m_base = std::make_unique<SoPropertyDouble>();
        m_base->SetPropertyString(1000003, u"QV-F47B");
        // Starts below 1014001, so that the version check further down shows the store raising the
        // value.
        m_base->SetPropertyNumber(8, 1000000);
        m_store = std::make_unique<P>(m_base.get());
        // Set before the settings are read, because the character sets depend on this flag.
        m_store->SetUnicodeFunction(unicode);
        m_store->ReadRegistrySettings(kDevice);
        return *m_store;
    }
    // Reads as an internal caller; station -1 stands for the printer-wide values, and station 0 is
    // the receipt.
    LONG n(LONG id, LONG station = -1) { return m_store->GetPropertyNumber(id, station, 1); }
    void set(LONG id, LONG value, LONG station = -1) { m_store->SetPropertyNumber(id, value, station, 1); }
};

// Runs the single-byte and the multilingual class with the Unicode flag off and on. The flag
// changes the character set of the first from 437 to 997, while the second stays at 932 and only
// its reported capability moves from 11 to 997.
TEST_F(F47PropertyTest, EachClassWithAndWithoutUnicode)
{
    using Open = std::function<CPtrCommonProperty&(F47PropertyTest&, LONG)>;
    struct Row {
        const char* name;
        Open open;
        LONG unicode, characterSet, reportedCap, capMap;
        bool list932, list997;
    };
    // openAs is a template and cannot be put in a table as it is, so a lambda fixes the class for
    // each kind of row.
    const Open ank = [](F47PropertyTest& t, LONG u) -> CPtrCommonProperty& { return t.openAs<CPtrF47AnkProperty>(u); };
    const Open mlt = [](F47PropertyTest& t, LONG u) -> CPtrCommonProperty& { return t.openAs<CPtrF47MltProperty>(u); };
    const Row rows[] = {
        {"Ank", ank, 0, 437, 998, 0, false, false},
        {"Ank Unicode", ank, 1, 997, 997, 1, false, true},
        {"Mlt", mlt, 0, 932, 11, 0, true, false},
        {"Mlt Unicode", mlt, 1, 932, 997, 1, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CPtrCommonProperty& store = row.open(*this, row.unicode);
        const CPtrStCommonProperty* receipt = store.Station(0);
        ASSERT_NE(receipt, nullptr);
        EXPECT_EQ(typeid(*receipt), typeid(CPtrF47StReceiptProperty));
        EXPECT_EQ(n(pid::ModelId), 151);
        EXPECT_EQ(n(8002), row.characterSet);
        // Read with the internal flag at 0, as an application sees the capability; most other
        // reads in this test pass 1.
        EXPECT_EQ(m_store->GetPropertyNumber(8548, -1, 0), row.reportedCap);
        EXPECT_EQ(n(8558), row.capMap);
        const std::u16string list = store.GetPropertyString(1008001, -1, 1);
        // The commas on both sides make the search match a whole entry and not a part of a longer
        // number.
        EXPECT_EQ(list.find(u",932,") != std::u16string::npos, row.list932) << plat::toUtf8(list);
        EXPECT_EQ(list.find(u",997,") != std::u16string::npos, row.list997) << plat::toUtf8(list);
        EXPECT_EQ(n(8), 1014001) << "ServiceObjectVersion never below 1014001";
        EXPECT_EQ(store.GetPropertyString(1000004, -1, 0), u"TALVO POS Printer OPOS Service Object - QV-F47 series");
        // The paper kind's capabilities.
        struct Kind {
            LONG kind, markFeed;
        };
        // The order matters: 48 comes after 51, so the capability has to fall from 8 back to 0,
        // and 49 then has to raise it to 13. A value that was only ever added to would fail.
        for (const Kind k : {Kind{51, 8}, Kind{48, 0}, Kind{49, 13}, Kind{50, 13}}) {
            set(f47id::PaperType, k.kind, 0);
            EXPECT_EQ(n(f47id::PaperType, 2), k.kind) << "the receipt's, whatever the station";
            EXPECT_EQ(n(stid::CapRecMarkFeed, 0), k.markFeed) << k.kind;
            EXPECT_EQ(n(stid::CapRecPapercut, 0), 1) << k.kind;
        }
    }
}

// Each font is set on the receipt and two ids are read back: 0x4041E gives the row's first metric,
// ThaiBase the sum of the other three. For font 4 that is 28 and 12 + 17 + 6 = 35.
TEST_F(F47PropertyTest, ThaiMetricsOfTheReceiptFont)
{
    openAs<CPtrF47MltProperty>(0);
    struct Row {
        LONG font, first, sum;
    };
    const Row rows[] = {{0, 36, 46}, {2, 36, 46}, {3, 27, 34}, {4, 28, 35}, {5, 0, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.font);
        set(stid::FontIndex, row.font, 0);
        // Index 5 names no row of the table (the station's fifth font is the second height of
        // font 2): no metrics rather than a read past the table.
        ASSERT_EQ(n(stid::FontIndex, 0), row.font);
        EXPECT_EQ(n(0x4041E), row.first);
        EXPECT_EQ(n(stid::ThaiBase), row.sum);
    }
    set(stid::FontIndex, 3, 0);
    // Going back from a font without a row brings the metrics back, since they are looked up by
    // the current font at each call and not kept.
    EXPECT_EQ(n(0x4041E), 27);
    EXPECT_EQ(n(stid::ThaiBase), 34);
}

// Gives DirectIO 700 layouts at and just past each limit. With MapMode 4 the fields are in 0.01 mm
// and the command carries tenths, so 5800 is sent as 580 and 2840 as 284.
TEST_F(F47ControlTest, DirectIO700ByTheFamilysRules)
{
    auto& c = Enabled<CPtrF47AnkCtl>();
    Set(pid::MapMode, 4);
    struct Row {
        int line;
        std::u16string list;
        LONG result, ext;
        std::string sent;
        const char* source;
    };
    // The limits come in pairs: value 1 passes at 2840 and fails at 2830, though 0 is accepted as
    // well, and value 2 passes at -390 and fails at -400. The last two rows have one field too few
    // and one too many.
    const Row rows[] = {
        {__LINE__, u"48,0,0,0,0,0,5800", OPOS_SUCCESS, 0, layoutCommand('0', "0;0;0;0;0;580;"), "plain paper"},
        {__LINE__, u"51,2840,1000,500,0,0,5800", OPOS_SUCCESS, 0, layoutCommand('3', "284;100;50;0;0;580;"),
         "value 1 at 284"},
        {__LINE__, u"51,2830,1000,500,0,0,5800", OPOS_E_ILLEGAL, 300003, "", "value 1 at 283"},
        {__LINE__, u"51,0,-390,-1180,0,0,5800", OPOS_SUCCESS, 0, layoutCommand('3', "0;-39;-118;0;0;580;"),
         "the lowest values 2 and 3"},
        {__LINE__, u"51,0,-400,-1180,0,0,5800", OPOS_E_ILLEGAL, 300003, "", "value 2 below -39"},
        {__LINE__, u"51,0,0,-1190,0,0,5800", OPOS_E_ILLEGAL, 300003, "", "value 3 below -118"},
        {__LINE__, u"49,0,0,0,0,0,5800", OPOS_E_ILLEGAL, 300003, "", "kind 49"},
        {__LINE__, u"50,0,0,0,0,0,5800", OPOS_E_ILLEGAL, 300003, "", "kind 50"},
        {__LINE__, u"48,0,0,0,0,0,8000", OPOS_E_ILLEGAL, 300003, "", "width 80 mm"},
        {__LINE__, u"48,0,0,0,0,5800", OPOS_E_ILLEGAL, 300003, "", "six fields"},
        {__LINE__, u"48,0,0,0,0,0,5800,0", OPOS_E_ILLEGAL, 300003, "", "eight fields"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        fake->clearWrites();
        // Kept to show that a refusal changes nothing. The row with kind 48 and width 8000 runs
        // while 51 is in force, so a kind stored before the width had been checked would be
        // noticed.
        const LONG kindBefore = Get(f47id::PaperType, 0);
        // The extended code starts at -1, so a 0 afterwards proves that the call wrote it.
        LONG data = 0, ext = -1;
        EXPECT_EQ(Direct(c, 700, &data, row.list, &ext), row.result);
        EXPECT_EQ(ext, row.ext);
        const auto w = fake->writes();
        if (row.sent.empty()) {
            EXPECT_TRUE(w.empty()) << "nothing sent";
            EXPECT_EQ(Get(f47id::PaperType, 0), kindBefore) << "the previous layout stays";
        } else {
            ASSERT_EQ(w.size(), 1u);
            EXPECT_EQ(w[0], row.sent);
            // Byte 6 of the command is the kind character, after FS ( L, two length bytes and
            // 0x21; '3' is 51, the value that the store holds.
            EXPECT_EQ(Get(f47id::PaperType, 0), row.sent[6]);
        }
    }
}

// DirectIO 701: the printer's layout in the MapMode; a reply that is not a layout reply answers
// 106 with 10007 and leaves the text.
TEST_F(F47ControlTest, DirectIO701AnswersThePrintersLayout)
{
    auto& c = Enabled<CPtrF47AnkCtl>();
    Set(pid::MapMode, 4);
    // The separator between the fields of the printer's reply.
    const std::string us(1, '\x1F');
    struct Row {
        std::string reply;
        LONG result, ext;
        std::u16string text;
    };
    // The first reply is scaled the other way from DirectIO 700: 300 comes back as 3000 and 580 as
    // 5800, and the character '3' as 51. The second differs in its head, 7X in place of 7K, and
    // must not be taken for a layout.
    const Row rows[] = {
        {"7K40" + us + "3" + us + "300" + us + "40" + us + "0" + us + "0" + us + "0" + us + "580" + kNul, OPOS_SUCCESS,
         0, u"51,3000,400,0,0,0,5800"},
        {"7X40" + us + "0" + us + "0" + us + "0" + us + "0" + us + "0" + us + "0" + us + "580" + kNul, OPOS_E_ILLEGAL,
         OPOS_EX_NO_REPLY, u"untouched"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply.substr(0, 2));
        // The call gets the address of the string and may put another one in its place, so
        // whatever the pointer holds afterwards is compared and then freed here.
        BSTR text = SysAllocString(u"untouched");
        LONG data = 0, ext = -1;
        const auto answer = [&] { fake->emitData(row.reply); };
        EXPECT_EQ(Drive([&] { return c.DirectIO(701, &data, &text, &ext); }, 20, answer).first, row.result);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(std::u16string(text), row.text);
        SysFreeString(text);
    }
}

// Follows a layout from DirectIO 700 through the capability to MarkFeed. Marked paper has
// capability 8, so type 8 is sent and type 2 is refused; plain paper has 0 and refuses both. Type
// 3 is no single feed type and gets 300001 instead of the capability code.
TEST_F(F47ControlTest, MarkFeedByThePaperKind)
{
    auto& c = Enabled<CPtrF47AnkCtl>();
    Set(pid::MapMode, 4);
    struct Row {
        std::u16string layout;
        LONG type, result, ext;
        std::string sent;
    };
    const Row rows[] = {
        {u"51,3000,400,0,0,0,5800", 8, OPOS_SUCCESS, 0, str({0x1C, 0x28, 0x4C, 0x02, 0x00, 0x43, 0x31})},
        {u"51,3000,400,0,0,0,5800", 2, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY, ""},
        {u"51,3000,400,0,0,0,5800", 3, OPOS_E_ILLEGAL, 300001, ""},
        {u"48,0,0,0,0,0,5800", 8, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY, ""},
        {u"48,0,0,0,0,0,5800", 2, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << plat::toUtf8(row.layout) << " type " << row.type);
        LONG data = 0, ext = -1;
        // The layout has to be accepted first, or the row would test the paper of the row before
        // it.
        ASSERT_EQ(Direct(c, 700, &data, row.layout, &ext), OPOS_SUCCESS);
        // Drops the layout command, so that the writes checked below come from MarkFeed alone.
        fake->clearWrites();
        EXPECT_EQ(Drive([&] { return c.MarkFeed(row.type, &ext); }).first, row.result);
        EXPECT_EQ(ext, row.ext);
        const auto w = fake->writes();
        if (row.sent.empty()) {
            EXPECT_TRUE(w.empty());
        } else {
            ASSERT_EQ(w.size(), 1u) << "no mark-status request first";
            // Keeps the subtraction in the next line from wrapping round when the write is too
            // short. Just the end is compared, because other bytes may stand before the feed
            // command.
            ASSERT_GE(w[0].size(), row.sent.size());
            EXPECT_EQ(w[0].substr(w[0].size() - row.sent.size()), row.sent);
        }
    }
}

// Both rows get the same reply, so the difference between 0x240 and 0x220 can come from the
// battery mode alone.
TEST_F(F47ControlTest, BatteryByTheBatteryMode)
{
    auto& c = Enabled<CPtrF47AnkCtl>();
    struct Row {
        LONG mode, bits;
    };
    for (const Row row : {Row{0, 0x240}, Row{1, 0x220}}) {
        SCOPED_TRACE(row.mode);
        Set(pid::BatteryMode, row.mode);
        LONG data = -1, ext = -1;
        EXPECT_EQ(Direct(c, 1100, &data, u"", &ext, "7E13" + kNul), OPOS_SUCCESS);
        EXPECT_EQ(data, row.bits);
    }
}

// Stores an option value before each control is made and reads the receipt font that results.
// Values 2 and 3 are taken as they are, while 4 and 9 fall back to font 0.
TEST_F(F47ControlTest, DefaultFontIndexOption)
{
    struct Row {
        DWORD option;
        LONG font;
    };
    // The receipt's list holds four entries: 4 is past it.
    const Row rows[] = {{3, 3}, {2, 2}, {4, 0}, {9, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.option);
        // The option has to be in the settings before Make, which is the last step before the font
        // is read.
        SetDeviceValue(u"OptionDefaultRecFontIndex", row.option);
        auto& c = Make<CPtrF47AnkCtl>();
        (void)c;
        EXPECT_EQ(Get(stid::FontIndex, 0), row.font);
        // Drops the control so that the next row builds a new one with its own option.
        Reset();
    }
    // Takes the option out of the device's settings, where it would otherwise remain after the
    // last row.
    DeleteDeviceValue(u"OptionDefaultRecFontIndex");
}

// The same control class waits 30000 ms in group Ptrs_W and 10000 ms in Ptrs_B. The group is
// written before Make, and each round ends with Reset so that the next control starts from the new
// text.
TEST_F(F47ControlTest, RestartWaitByGroup)
{
    for (const auto& [group, ms] : {std::pair{u"Ptrs_W", 30000u}, std::pair{u"Ptrs_B", 10000u}}) {
        SetDeviceText(u"GroupID", group);
        auto& c = Make<CPtrF47AnkCtl>();
        EXPECT_EQ(c.RestartWaitMs(), ms);
        Reset();
    }
}

// The claim's settings check: the switch read and the user setting read, no paper-index step;
// customize value 7 only with option 1052 ("OptionThai1PassDevice").
TEST_F(F47ControlTest, SettingsCheckWithoutThePaperIndex)
{
    // One write is the switch request alone; the second appears when the Thai option is on and
    // value 7 is asked for.
    struct Row {
        DWORD thaiOption;
        size_t writes;
    };
    for (const Row row : {Row{0, 1}, Row{1, 2}}) {
        SCOPED_TRACE(row.thaiOption);
        SetDeviceValue(u"OptionThai1PassDevice", row.thaiOption);
        auto& c = Make<CPtrF47AnkCtl>();
        LONG ext = 0;
        ASSERT_EQ(Drive([&] { return c.Claim(1000, &ext); }).first, OPOS_SUCCESS);
        ReportReady(c);
        iocore::fake::setStateItem(6, 0, 1);
        // Removes what the claim sent, so that the first write left is the settings check's own.
        fake->clearWrites();
        // With the last digit at 1 the check writes no switch. NoRestartAfterTheSwitchWrite
        // answers with zeros only and gets the write and the wait for a restart.
        fake->script(kSwitchRequest, std::string("7!00000001") + kNul);
        // Customize value 7 answered with the feature off.
        fake->script(str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x07}), "7'0" + kNul);
        EXPECT_EQ(Drive([&] { return c.CheckDeviceSettings(&ext); }).first, OPOS_SUCCESS) << ext;
        EXPECT_EQ(ext, 0);
        const auto w = fake->writes();
        // The exact count matters: a further request, such as one for a paper index, would add a
        // write.
        ASSERT_EQ(w.size(), row.writes);
        EXPECT_EQ(w[0], kSwitchRequest);
        if (row.writes > 1) {
            // Only the start is compared, kSelect and the seven bytes of the request, so more
            // bytes may follow in the same write.
            EXPECT_EQ(w[1].substr(0, kSelect.size() + 7), kSelect + str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x07}));
            EXPECT_EQ(w[1].find(str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x03})), std::string::npos)
                << "no paper width";
        }
        Reset();
    }
    // Leaves the device's settings without the option once both rows have run.
    DeleteDeviceValue(u"OptionThai1PassDevice");
}

// The initialisation asks the battery; unanswered it stops with 106 and 10007.
TEST_F(F47ControlTest, NoBatteryReplyStopsTheInitialisation)
{
    auto& c = Make<CPtrF47AnkCtl>();
    LONG ext = 0;
    ASSERT_EQ(Drive([&] { return c.Claim(1000, &ext); }).first, OPOS_SUCCESS);
    ReportReady(c);
    iocore::fake::setStateItem(6, 0, 1);
    fake->clearWrites();
    // No reply is scripted for the battery request, so the wait has to run out. Drive returns the
    // call's result and the time that passed in milliseconds.
    auto [r, took] = Drive([&] { return c.InitializeDevice(&ext); });
    EXPECT_EQ(r, OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NO_REPLY);
    // The initialisation must wait at least 5000 ms before it gives up; a smaller number would
    // mean that it stopped for some other reason.
    EXPECT_GE(took, 5000u);
    const auto w = fake->writes();
    ASSERT_GE(w.size(), 2u);
    // The battery request, DLE DC4 07 05, is the second write, so one other write goes out before
    // it.
    EXPECT_EQ(w[1], str({0x10, 0x14, 0x07, 0x05}));
}

// No restart after the switch write: 106 with 10019.
TEST_F(F47ControlTest, NoRestartAfterTheSwitchWrite)
{
    auto& c = Make<CPtrF47AnkCtl>();
    LONG ext = 0;
    ASSERT_EQ(Drive([&] { return c.Claim(1000, &ext); }).first, OPOS_SUCCESS);
    ReportReady(c);
    fake->clearWrites();
    // Sets the listed state items to 0 and nothing sets them back during the call, so the printer
    // never reports ready again after the switch write.
    for (LONG item : {4, 5, 6, 7, 8}) iocore::fake::setStateItem(item, 0, 0);
    // The switch reads as not set, which is what makes the check write it.
    fake->script(kSwitchRequest, std::string("7!00000000") + kNul);
    auto [r, took] = Drive([&] { return c.CheckDeviceSettings(&ext); });
    EXPECT_EQ(r, OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NOT_READY);
    // At least 10000 ms pass on the manual clock before the check gives up.
    EXPECT_GE(took, 10000u);
}

// After DirectIO 700 the set-up and the preparation parts' initialisation send the layout again,
// each as an internal output for no station that checks the error and the condition and waits for
// the print.
TEST_F(F47ControlTest, LayoutSentAgainBySetupAndThePreparation)
{
    // The recording form of the control keeps the data record given with each output, which the
    // bytes in the fake port do not show.
    auto& c = Enabled<RecordedLeaf<CPtrF47AnkCtl, CPtrF47InstanceFactory, CPtrF47IO>>();
    // The parts wired into this control, not a separate object, so that they work on the same
    // store and port. The cast throws if another class was wired.
    auto& parts = dynamic_cast<CPtrF47DevicePreparationParts&>(c.WiredParts());
    Set(pid::MapMode, 4);
    LONG data = 0, ext = -1;
    ASSERT_EQ(Direct(c, 700, &data, u"51,3000,400,0,0,0,5800", &ext), OPOS_SUCCESS);
    const std::string layout = layoutCommand('3', "300;40;0;0;0;580;");
    // The record expected with the repeated layout. The same one is used for both paths, so the
    // set-up and the preparation have to send it in the same way.
    const PTR_DATA_INFO againRecord{-2, -2, 1, 0x208, -1, 0, 0x320, 0};
    // DirectIO 700 has already sent the layout once; the writes and the records are both cleared
    // so that only the repetition is counted.
    fake->clearWrites();
    c.Port().ClearRecords();
    EXPECT_EQ(Drive([&] { return c.SetupDevice(&ext); }).first, OPOS_SUCCESS) << ext;
    ASSERT_FALSE(fake->writes().empty());
    // The layout has to be the last write, after everything else that the set-up sends.
    EXPECT_EQ(fake->writes().back(), layout);
    // Comparing with a list of one record also proves that the layout goes out once, not twice.
    EXPECT_EQ(c.Port().RecordsOf(layout), std::vector<PTR_DATA_INFO>{againRecord}) << "by the set-up";
    fake->clearWrites();
    c.Port().ClearRecords();
    // Called on the parts directly, so this path is tested apart from SetupDevice.
    EXPECT_EQ(Drive([&] { return parts.InitializeDevice(&ext); }).first, OPOS_SUCCESS) << ext;
    ASSERT_FALSE(fake->writes().empty());
    EXPECT_EQ(fake->writes().back(), layout);
    EXPECT_EQ(c.Port().RecordsOf(layout), std::vector<PTR_DATA_INFO>{againRecord}) << "by the preparation";
}

// The page's state: the font with every text, letter quality only when the page starts afresh,
// no GS M.
TEST_F(F47ControlTest, PageStateCarriesTheFontEveryTime)
{
    auto& c = Enabled<CPtrF47AnkCtl>();
    Set(pid::MapMode, 1);
    Set(8049, PTR_S_RECEIPT);   // PageModeStation
    // Page mode is switched on for the receipt and given an area of 384 x 1200 before the page is
    // opened, so that the test does not depend on the family's own page values.
    Set(8560, 1, 0);            // CapRecPageMode
    Set(stid::PrintAreaWidth, 384, 0);
    Set(stid::PrintAreaHeight, 1200, 0);
    LONG ext = 0;
    // Counts how often a command occurs in the page data. An empty command gives 0, as it would
    // otherwise match at every position.
    const auto count = [](const std::string& data, const CStringEx& what) {
        const std::string needle(what.begin(), what.end());
        size_t n = 0;
        for (size_t at = data.find(needle); !needle.empty() && at != std::string::npos; at = data.find(needle, at + 1)) ++n;
        return n;
    };
    CPtrCommonRcmd& rcmd = *c.CommandBuilder();
    // The expected bytes come from the control's own builder and its current values, so the test
    // holds whatever font is the default.
    const CStringEx font = rcmd.GetCommand(35, 0, Get(stid::FontIndex, 0));
    const CStringEx quality = rcmd.GetCommand(95, 0, Get(8015, 0));
    const CStringEx halfHeight = rcmd.GetCommand(104, 0, Get(stid::HalfLineHeight, 0));
    ASSERT_FALSE(font.empty());
    // The second page repeats the checks to show that the state starts afresh: letter quality has
    // to appear once on each page, not just on the first.
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        // Opens page mode; the text printed from here on is collected in the page buffer.
        ASSERT_EQ(c.PageModePrint(1, &ext), OPOS_SUCCESS) << ext;
        CPtrPageMode* part = c.ReceiptPageModePart();
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(typeid(*part), typeid(CPtrF47PageMode));
        EXPECT_EQ(Drive([&] { return c.PrintNormal(PTR_S_RECEIPT, "FIRST\n", &ext); }).first, OPOS_SUCCESS) << ext;
        EXPECT_EQ(Drive([&] { return c.PrintNormal(PTR_S_RECEIPT, "SECOND\n", &ext); }).first, OPOS_SUCCESS) << ext;
        // Copied before the page is closed below, while the buffer still holds both texts.
        const std::string data(part->PageBuffer().begin(), part->PageBuffer().end());
        // Each text carries the font in its attributes; the page's state before it carries it too,
        // also the second time (the common state only when the font changed).
        EXPECT_EQ(count(data, font), 4u) << "the font in the state and the attributes of each text";
        // A builder that gives no bytes for letter quality leaves nothing to count, so the check
        // is skipped.
        if (!quality.empty()) {
            EXPECT_EQ(count(data, quality), 1u) << "letter quality once, as the page starts";
        }
        if (!halfHeight.empty()) {
            EXPECT_EQ(count(data, halfHeight), 0u) << "no GS M";
        }
        // Prints the page and returns to normal mode, so that the next round can open a new one.
        ASSERT_EQ(Drive([&] { return c.PageModePrint(3, &ext); }).first, OPOS_SUCCESS) << ext;
    }
}

// The multilingual leaf checks the model id 151.
TEST_F(F47ControlTest, MultilingualVerificationChecksTheModel)
{
    auto& c = Make<CPtrF47MltCtl>();
    Set(pid::InfoKind, 2);
    struct Row {
        LONG model, result, ext;
    };
    // The second row reports model 144 in place of 151 and has to be refused as the wrong printer.
    for (const Row row : {Row{151, OPOS_SUCCESS, 0}, Row{144, OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER}}) {
        SCOPED_TRACE(row.model);
        // Sets the model that the printer's side of the fixture reports; the store's own model id
        // stays as it is.
        info.model = row.model;
        LONG model = 0, ext = -1;
        // Set to 1 before each call and expected to be 1 after it, in the refused case too; a
        // verification that dealt with the autocutter could change it.
        Set(stid::CapRecPapercut, 1, 0);
        EXPECT_EQ(c.VerifyDevice(&model, &ext), row.result);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(Get(stid::CapRecPapercut, 0), 1) << "no autocutter step";
    }
}

}   // namespace posprinter::testing
