// The wide families' parts: the property classes over the real store (values, character sets,
// version floors, the barcode width mode and the firmware threshold), the command builders' bytes
// and guards, the one-dimensional barcode builders' width tables and refusals, the C132 and C13KP
// port parts' reply kinds on the device core's double, and the feature flags and creator of the
// three device preparation classes.
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "posprinter/devcore/FamilyPreparationA.h"
#include "posprinter/models/wide/c13/CDevicePreparationC13.h"
#include "posprinter/models/wide/c13/CPtrC13Barcode.h"
#include "posprinter/models/wide/c13/CPtrC13Parts.h"
#include "posprinter/models/wide/c13/CPtrC13Property.h"
#include "posprinter/models/wide/c13/CPtrC13StReceiptProperty.h"
#include "posprinter/models/wide/common/WideIds.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"
#include "printerkit/parts/tests/StoreFixture.h"
#include "printerkit/station/tests/ExFontValues.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

// ---- property classes

class C13PropertyTest : public StoreTest {
public:
    // Public because the opener functions below call it from outside the class. The returned
    // reference points into m_store and ends with the next call, which destroys that store.
    template <class P> P& openAs(LONG unicode)
    {
        // The old store must go before its base is replaced, since it was built on a plain pointer
        // to that base and would otherwise outlive it for a moment.
        m_store.reset();
        m_base = std::make_unique<SoPropertyDouble>();
        // Lower than both version floors (1013001 and 1014001), so the version test can see the
        // class raise it. A value above the floor would show nothing.
        m_base->SetPropertyNumber(PIDX_ServiceObjectVersion, 1000000);
        auto store = std::make_unique<P>(m_base.get());
        // The reference is taken before the pointer moves into m_store. Moving a unique_ptr passes
        // on ownership and leaves the object where it is, so p stays valid and keeps the exact
        // type P.
        P& p = *store;
        m_store = std::move(store);
        // Has to come before the registry is read: the character set that results from reading
        // depends on it, 437 without Unicode and 997 with it on the C13.
        m_store->SetUnicodeFunction(unicode);
        m_store->ReadRegistrySettings(kDevice);
        return p;
    }
};

using Opener = std::function<CPtrCommonProperty&(C13PropertyTest&, LONG unicode)>;
// Hides the property class behind one function type, so that a table row can hold the class to
// open as a plain value. The lambda captures nothing and gets the running test as an argument, so
// a row cannot hold on to a finished test.
template <class P> Opener opener()
{
    return [](C13PropertyTest& t, LONG unicode) -> CPtrCommonProperty& { return t.openAs<P>(unicode); };
}

TEST_F(C13PropertyTest, EveryClassItsStationCharacterSetsVersionFloorAndDescription)
{
    struct Row {
        int line;
        Opener open;
        const std::type_info& receipt;
        LONG unicode;
        // capInternal is read with the last argument 1 and capReported with 0. They part in
        // Unicode mode: the C13 keeps 998 inside and reports 997 to the application.
        LONG firmware, characterSet, capInternal, capReported, capMap, multiByte, version;
        bool has932, has1258;
        const char* international;
        const char* description;   // a part of ServiceObjectDescription, null: the common one
    };
    // Unicode mode moves the single-byte classes from set 437 to 997, while the multilingual C132
    // stays at 932 and changes just the reported capability. The C13KP reports no character
    // mapping even in Unicode mode, unlike the C13. The multilingual C13 has firmware threshold 3
    // where the others have 6, and the C13KP's version floor is 1013001 and not 1014001.
    const Row rows[] = {
        {__LINE__, opener<CPtrC13Property>(), typeid(CPtrC13StReceiptProperty), 0, 6, 437, 998, 998, 0, 1,
         1014001, false, false, "0,1,2,3,4,5,6,7,8,9,10,11,12,13", "QV-C13 series"},
        {__LINE__, opener<CPtrC13Property>(), typeid(CPtrC13StReceiptProperty), 1, 6, 997, 998, 997, 1, 1,
         1014001, false, false, "0,1,2,3,4,5,6,7,8,9,10,11,12,13", "QV-C13 series"},
        {__LINE__, opener<CPtrC13MltProperty>(), typeid(CPtrC13StReceiptProperty), 0, 3, 932, 11, 11, 0, 3,
         1014001, true, false, "0,1,2,3,4,5,6,7,8,9,10,11,12,13", "QV-C13 series"},
        {__LINE__, opener<CPtrC132Property>(), typeid(CPtrC132StReceiptProperty), 0, 6, 437, 998, 998, 0, 1,
         1014001, false, true, "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17", "QV-C13II series"},
        {__LINE__, opener<CPtrC132MltProperty>(), typeid(CPtrC132StReceiptProperty), 0, 6, 932, 11, 11, 0, 3,
         1014001, true, true, "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17", "QV-C13II series"},
        {__LINE__, opener<CPtrC132MltProperty>(), typeid(CPtrC132StReceiptProperty), 1, 6, 932, 11, 997, 0, 3,
         1014001, true, true, "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17", "QV-C13II series"},
        {__LINE__, opener<CPtrC13KPProperty>(), typeid(CPtrC13KPStReceiptProperty), 0, 6, 437, 998, 998, 0, 1,
         1013001, false, false, "0,1,2,3,4,5,6,7,8,9,10,11,12,13", nullptr},
        {__LINE__, opener<CPtrC13KPProperty>(), typeid(CPtrC13KPStReceiptProperty), 1, 6, 997, 998, 997, 0, 1,
         1013001, false, false, "0,1,2,3,4,5,6,7,8,9,10,11,12,13", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        // Opening the next class destroys the store of the row before, so nothing from an earlier
        // row may be kept across this call.
        CPtrCommonProperty& p = row.open(*this, row.unicode);
        // Fatal because the next line dereferences the station.
        ASSERT_NE(p.Station(0), nullptr);
        const CPtrStCommonProperty& receipt = *p.Station(0);
        EXPECT_EQ(typeid(receipt), row.receipt);
        EXPECT_EQ(p.GetPropertyNumber(pid::ModelId, -1, 1), 46);
        EXPECT_EQ(p.GetPropertyNumber(pid::FirmwareVersion, -1, 1), row.firmware);
        EXPECT_EQ(p.GetPropertyNumber(pid::CharacterSet, -1, 1), row.characterSet);
        EXPECT_EQ(p.GetPropertyNumber(pid::CapCharacterSet, -1, 1), row.capInternal);
        EXPECT_EQ(p.GetPropertyNumber(pid::CapCharacterSet, -1, 0), row.capReported);
        EXPECT_EQ(p.GetPropertyNumber(pid::CapMapCharacterSet, -1, 0), row.capMap);
        EXPECT_EQ(p.GetPropertyNumber(pid::MultiByteCommands, -1, 1), row.multiByte);
        EXPECT_EQ(p.GetPropertyNumber(PIDX_ServiceObjectVersion, -1, 0), row.version)
            << "raised to the floor";
        EXPECT_EQ(p.GetPropertyNumber(pid::NvGraphics, -1, 1), 0x60000);
        const std::u16string list = p.GetPropertyString(pid::CharacterSetList, -1, 0);
        EXPECT_EQ(list.find(u"932") != std::u16string::npos, row.has932);
        EXPECT_EQ(list.find(u"1258") != std::u16string::npos, row.has1258);
        // 997 is listed just when it is also the current set. The multilingual C132 in Unicode
        // mode is the row to watch: it reports capability 997 but stays at 932, so its list must
        // not contain 997.
        EXPECT_EQ(list.find(u"997") != std::u16string::npos, row.characterSet == 997) << plat::toUtf8(list);
        // Guards the list format: the numbers are separated without blanks.
        EXPECT_EQ(list.find(u' '), std::u16string::npos);
        EXPECT_EQ(p.GetPropertyString(pid::InternationalList, -1, 1), plat::toUtf16(row.international));
        const std::string description =
            plat::toUtf8(p.GetPropertyString(pid::ServiceObjectDescription, -1, 0));
        // The C13KP has no description of its own, so the test asks for the absence of the series
        // name and not for the common text. That way it does not depend on the wording of the
        // common description.
        if (row.description)
            EXPECT_NE(description.find(row.description), std::string::npos) << description;
        else
            EXPECT_EQ(description.find("QV-C13"), std::string::npos) << description;
    }
}

TEST_F(C13PropertyTest, TheWidthModeIsTheClassesOwnAndTheThresholdFollowsTheClass)
{
    auto& c13 = openAs<CPtrC13Property>(0);
    EXPECT_EQ(c13.GetPropertyNumber(wideid::BarcodeWidthMode, -1, 1), 0);
    // Written with station 0 and read back with station 2, which shows one value for the whole
    // class and not one per station.
    c13.SetPropertyNumber(wideid::BarcodeWidthMode, 1, 0, 0);
    EXPECT_EQ(c13.GetPropertyNumber(wideid::BarcodeWidthMode, 2, 0), 1)
        << "whatever the station index and flag";
    // Level 1 compares the given firmware with the class's threshold, 6 here: 5 fails and 6
    // passes, so the limit itself counts as enough. Level 0 has the threshold 0, which is why 0
    // passes and -1 fails.
    EXPECT_FALSE(c13.CheckVersionLevel(1, 5));
    EXPECT_TRUE(c13.CheckVersionLevel(1, 6));
    EXPECT_TRUE(c13.CheckVersionLevel(0, 0));
    EXPECT_FALSE(c13.CheckVersionLevel(0, -1));
    // This call destroys the store behind c13, so that reference must not be used from here on;
    // the same holds for mlt once kp is opened. The multilingual threshold is 3, so 5 passes here
    // although it failed on the C13.
    auto& mlt = openAs<CPtrC13MltProperty>(0);
    EXPECT_TRUE(mlt.CheckVersionLevel(1, 5));
    EXPECT_FALSE(mlt.CheckVersionLevel(1, 2));
    EXPECT_EQ(plat::toUtf8(mlt.GetPropertyString(pid::MultilingualFontItems, -1, 1)),
              "CHINA GB2312,TAIWAN BIG-5");
    auto& kp = openAs<CPtrC13KPProperty>(0);
    EXPECT_FALSE(kp.CheckVersionLevel(1, 5));
    EXPECT_TRUE(kp.CheckVersionLevel(1, 6));
}

// A registered extended font reaches the C132's stations (the receipt loads its record); the C13
// class leaves its stations without one, and so does the C132 in multilingual mode.
TEST_F(C13PropertyTest, TheC132HandsTheExtendedFontCountToItsStations)
{
    // Registered before a class is opened, because openAs reads the registry once while it builds
    // the store.
    registerExFonts(kDeviceKeyPath, {1, u"12", u"24", u"20", u"30", u"64", u"1000", u"2"});
    const struct {
        int line;
        Opener open;
        const char16_t* multilingualFont;
        LONG receiptFonts;
    } rows[] = {
        {__LINE__, opener<CPtrC132Property>(), nullptr, 1},
        {__LINE__, opener<CPtrC132Property>(), u"THAI 3 PASS", 0},
        {__LINE__, opener<CPtrC13Property>(), nullptr, 0},
        {__LINE__, opener<CPtrC13KPProperty>(), nullptr, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        // Written in each row, also where no font is wanted. Otherwise the name from the second
        // row would still be there for the C13 and C13KP rows, and their count of 0 would no
        // longer prove anything about those classes.
        regText(u"OptionMultilingualFont", row.multilingualFont ? row.multilingualFont : u"");
        CPtrCommonProperty& p = row.open(*this, 0);
        // The same in all four rows, with or without a font count, so it does not depend on the
        // registered font.
        EXPECT_EQ(p.GetPropertyNumber(pid::ReapplyCharacterSet, -1, 1), 1);
        EXPECT_EQ(p.Station(0)->ExFontCount(), row.receiptFonts);
        EXPECT_EQ(p.Station(1)->ExFontCount(), 0) << "the slip is not present";
    }
}

TEST_F(C13PropertyTest, TheMultilingualC132KeepsTheFontNameAndTheGb18030Flag)
{
    auto& p = openAs<CPtrC132MltProperty>(0);
    EXPECT_EQ(p.GetPropertyNumber(pid::Gb18030, -1, 1), 0);
    // The flag is kept as 0 or 1: storing 5 reads back as 1. The different station index and flag
    // in the read show that both are ignored.
    p.SetPropertyNumber(pid::Gb18030, 5, 0, 0);
    EXPECT_EQ(p.GetPropertyNumber(pid::Gb18030, 1, 0), 1) << "any non-zero value stores 1";
    p.SetPropertyString(pid::MultilingualFontName, u"THAI 3 PASS", 0, 0);
    EXPECT_EQ(p.GetPropertyString(pid::MultilingualFontName, 2, 0), u"THAI 3 PASS");
    // Storing a multilingual font name through the property does not turn on the single-byte mode
    // as a side effect.
    EXPECT_EQ(p.GetPropertyNumber(pid::SingleByteMultilingual, -1, 1), 0);
}

// ---- command builders

enum class Builder { C13, C132, C13KP };

// The builder keeps the address of the caller's property pointer, so holder and the property
// behind it have to live longer than the result.
std::unique_ptr<CPtrCommonRcmd> makeBuilder(Builder b, CPtrBaseProperty** holder)
{
    switch (b) {
    case Builder::C13: return std::make_unique<CPtrC13Rcmd>(holder);
    case Builder::C132: return std::make_unique<CPtrC132Rcmd>(holder);
    case Builder::C13KP: return std::make_unique<CPtrC13KPRcmd>(holder);
    }
    // Reached just for a value outside the enumeration. The cases have no default, which lets a
    // compiler warn when a new builder is added to the enumeration but not here.
    return nullptr;
}

// Wraps a command in the entry ("IN") and exit ("OUT") of the setting mode. With the body GS ( E
// 04 00 05 03 03 00 it gives the bytes that the claim test expects for width 3, there with the
// select prefix in front.
CStringEx inSetting(std::initializer_list<int> command)
{
    return cat({bytes({0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E}), bytes(command),
                bytes({0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54})});
}

TEST(C13RcmdTest, TheChangedCommandsAndTheirGuards)
{
    // A default Setup is a single-byte, single-colour receipt with barcodes, no cutter and no
    // setting station. Rows fill the members by position, so Setup{-1, 0, 1, 1} differs from the
    // default in the second colour, which is the fourth member.
    struct Setup {
        LONG settingStation = -1;   // the station whose 0x4002A holds settingBits, -1 none
        LONG settingBits = 0x1;
        LONG multiByte = 1, twoColour = 0, barcode = 1, cutFlags = 0;
    };
    struct Row {
        int line;
        Builder builder;
        LONG id, station, p1;
        Setup setup;
        CStringEx expected;
        const char* source;
    };
    // Bit 0x1 allows the width setting and bit 0x200 the paper type. type puts its bit on station
    // 1 and widthJournal on station 2, while the rows using them ask for station 0. They show that
    // the builder looks at the bits of all three stations and not just at the one named in the
    // call.
    const Setup none{}, width{0, 0x1}, widthJournal{2, 0x1}, type{1, 0x200}, multi{-1, 0, 2};
    // An empty expectation means that the builder gives no bytes for that request. Command 81
    // turns the paper index into customized value 3: 0, 1, 2 become 6, 3, 2, but in the multi-byte
    // form index 1 is 6. Command 117 stores 1 + 256 * type, so type 3 gives 769, and type 4 is out
    // of range. Command 127 needs cutter bit 0x2 and a percentage from 1 to 100; bit 0x10 alone is
    // not enough.
    const Row rows[] = {
        {__LINE__, Builder::C13, 35, 0, 0, none, bytes({0x1B, 0x21, 0x00}), "font 0"},
        {__LINE__, Builder::C13, 35, 0, 1, none, bytes({0x1B, 0x21, 0x01}), "font 1"},
        {__LINE__, Builder::C13, 35, 0, 2, none, {}, "font 2 without the multi-byte form: nothing"},
        {__LINE__, Builder::C13, 35, 0, 2, multi,
         bytes({0x1B, 0x4D, 0x02, 0x1C, 0x28, 0x41, 0x02, 0x00, 0x30, 0x02}), "font 2: ESC M 2 FS ( A"},
        {__LINE__, Builder::C13KP, 35, 0, 3, multi, {}, "font 3: nothing"},
        {__LINE__, Builder::C13, 39, 0, 1, Setup{-1, 0, 1, 1}, bytes({0x1D, 0x28, 0x4E, 0x02, 0x00, 0x30, 0x32}),
         "second colour"},
        {__LINE__, Builder::C13, 39, 0, 0, Setup{-1, 0, 1, 1}, bytes({0x1D, 0x28, 0x4E, 0x02, 0x00, 0x30, 0x31}),
         "first colour"},
        {__LINE__, Builder::C13, 39, 0, 1, none, {}, "single-colour receipt: nothing"},
        {__LINE__, Builder::C13, 79, 0, -1, width, bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x03}),
         "customized value 3 asked"},
        {__LINE__, Builder::C132, 79, 0, -1, widthJournal, bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x03}),
         "the journal's bit too"},
        {__LINE__, Builder::C13, 79, 0, -1, none, {}, "no width switch: nothing"},
        {__LINE__, Builder::C13, 81, 0, 0, width, inSetting({0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x03, 6, 0}),
         "index 0: 6"},
        {__LINE__, Builder::C13, 81, 0, 1, width, inSetting({0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x03, 3, 0}),
         "index 1: 3"},
        {__LINE__, Builder::C13, 81, 0, 2, width, inSetting({0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x03, 2, 0}),
         "index 2: 2"},
        {__LINE__, Builder::C13KP, 81, 0, 1, Setup{0, 0x1, 2},
         inSetting({0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x03, 6, 0}), "multi-byte form: index 1 is 6"},
        {__LINE__, Builder::C13, 81, 0, 3, width, {}, "index 3: nothing"},
        {__LINE__, Builder::C13, 81, 0, 0, none, {}, "no width switch: no write"},
        {__LINE__, Builder::C13, 117, 0, 3, type, inSetting({0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x74, 0x01, 3}),
         "type 3: customized value 116 = 769"},
        {__LINE__, Builder::C132, 117, 0, 0, type, inSetting({0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x74, 0x01, 0}),
         "type 0: 1"},
        {__LINE__, Builder::C13, 117, 0, 4, type, {}, "type 4: nothing"},
        {__LINE__, Builder::C13, 117, 0, 1, width, {}, "no paper-type setting: nothing"},
        {__LINE__, Builder::C13, 116, 0, -1, type, bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x74}),
         "customized value 116 asked"},
        {__LINE__, Builder::C13, 10006, 0, -1, none, bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08}),
         "memory switch 8 asked"},
        {__LINE__, Builder::C132, 10006, 2, -1, none, bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08}),
         "from the journal's index too"},
        {__LINE__, Builder::C13, 10006, 3, -1, none, {}, "station 3: nothing"},
        {__LINE__, Builder::C13KP, 10006, 0, -1, Setup{-1, 0, 1, 0, 0}, {}, "no barcodes: nothing"},
        {__LINE__, Builder::C13KP, 127, 0, 50, Setup{-1, 0, 1, 0, 1, 0x2}, bytes({0x1D, 0x56, 0x61, 0x00}),
         "full cut at 50"},
        {__LINE__, Builder::C13KP, 127, 0, 100, Setup{-1, 0, 1, 0, 1, 0x12}, bytes({0x1D, 0x56, 0x61, 0x00}),
         "full cut at 100"},
        {__LINE__, Builder::C13KP, 127, 0, 0, Setup{-1, 0, 1, 0, 1, 0x2}, {}, "percentage 0: nothing"},
        {__LINE__, Builder::C13KP, 127, 0, 101, Setup{-1, 0, 1, 0, 1, 0x2}, {}, "percentage 101: nothing"},
        {__LINE__, Builder::C13KP, 127, 0, 50, Setup{-1, 0, 1, 0, 1, 0x10}, {}, "no bit 0x2: nothing"},
        {__LINE__, Builder::C13, 127, 0, 50, Setup{-1, 0, 1, 0, 1, 0x2}, {}, "the C13 has no 127"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        // A new property double for each row keeps a setting bit or cutter flag from one row out
        // of the next. The command builder is declared later and so is destroyed before it.
        PropertyDouble property;
        CPtrBaseProperty* holder = &property;
        const Setup& s = row.setup;
        // -1 stands for no station at all and must not reach the store, where -1 as a station
        // index addresses the values that belong to no station.
        if (s.settingStation >= 0)
            property.SetPropertyNumber(stid::Paper, s.settingBits, s.settingStation, 1);
        property.SetPropertyNumber(pid::MultiByteCommands, s.multiByte, -1, 1);
        property.SetPropertyNumber(8515, s.twoColour, 0, 1);
        property.SetPropertyNumber(8516, s.barcode, 0, 1);
        property.SetPropertyNumber(stid::Cutter, s.cutFlags, 0, 1);
        auto rcmd = makeBuilder(row.builder, &holder);
        EXPECT_EQ(rcmd->GetCommand(row.id, row.station, row.p1), row.expected);
    }
}

TEST(C13RcmdTest, TheC132KeepsTheCommonMemorySwitchWrite)
{
    PropertyDouble property;
    CPtrBaseProperty* holder = &property;
    // Without the width bit both builders could return nothing and the comparison would hold for
    // two empty commands. The last check of this test makes sure that there are bytes to compare.
    property.SetPropertyNumber(stid::Paper, 0x1, 0, 1);
    CPtrC132Rcmd c132(&holder);
    CPtrCommonRcmd common(&holder);
    EXPECT_EQ(c132.GetCommand(81, 0, 1), common.GetCommand(81, 0, 1));
    EXPECT_FALSE(c132.GetCommand(81, 0, 1).empty());
}

// ---- barcode builders

class C13BarcodeTest : public OutputFixture {
protected:
    void SetUp() override
    {
        OutputFixture::SetUp();
        property.SetPropertyNumber(8013, 1, -1, 1);
        // Resolution and base pitch are set to the same 203, so requested widths in base pitch
        // units equal dots and the tables below can be read in dots directly.
        for (LONG id : {stid::DpiX, stid::DpiY, stid::BasePitchX, stid::BasePitchY})
            property.SetPropertyNumber(id, 203, 0, 1);
        property.SetPropertyNumber(stid::LineWidthMax, 576, 0, 1);
        property.SetPropertyNumber(stid::Barcode, 0x3FF7, 0, 1);
    }
    // A builder made after the options were read from the device's key with these values.
    template <class B> std::unique_ptr<B> make(LONG minimum = -1, LONG compact = -1)
    {
        // The options object reads this key when it is constructed, so the values have to be
        // written first.
        const char16_t* key = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Printer1";
        for (auto [name, value] :
             {std::pair{u"OptionBarcodeMinimumSize", minimum}, std::pair{u"Code128CompactPrint", compact}}) {
            // A negative value leaves the key alone and does not remove an entry. What an earlier
            // call wrote stays in force, so in the width table the row that writes compact 4 comes
            // last.
            if (value < 0) continue;
            EXPECT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, key, name, static_cast<DWORD>(value)), ERROR_SUCCESS);
        }
        // Replaces the options that earlier builders were given as a plain pointer. A builder made
        // before must therefore not be used after the next call of make.
        options = std::make_unique<CPtrOptions>(u"POSPrinter\\Printer1", &propertyPtr);
        return std::make_unique<B>(&propertyPtr, &rcmdPtr, options.get());
    }
    // The command that sets the module width. The table test compares it with the start of the
    // symbol, so the chosen module is checked as sent and not just by the resulting width.
    CStringEx module(LONG m) { return rcmd->GetCommand(7, 0, m); }
};

TEST_F(C13BarcodeTest, TheFamiliesTableChoosesTheModuleWidth)
{
    struct Row {
        int line;
        LONG dpi, symbology;
        const char* data;
        LONG minimum, compact, requested;
        LONG module, printed;
        const char* source;
    };
    // A UPC-A symbol is 95 modules wide and the table adds 38 dots at 203 dpi: four modules give
    // 95 * 4 + 38 = 418. The largest entry that fits the request wins, so 607 still gets 513 and
    // not 608. At 180 dpi the addition is 30, hence 410. The Code 128 row counts 11 modules each
    // for A, B and the check character, plus 11 + 13 = 24 for start and stop: 33 + 24 + 38 = 95
    // dots, below the requested 100.
    const Row rows[] = {
        {__LINE__, 203, 101, "01234567890", 2, -1, 420, 4, 418, "UPC-A at 203 dpi: 228, 323, 418, 513, 608"},
        {__LINE__, 203, 101, "01234567890", 2, -1, 607, 5, 513, "607 is below 608"},
        {__LINE__, 203, 101, "01234567890", 2, -1, 100, 2, 228, "below the first entry: the smallest"},
        {__LINE__, 180, 101, "01234567890", 2, -1, 420, 4, 410, "180 dpi: 30 added"},
        {__LINE__, 203, 101, "01234567890", 1, -1, 140, 1, 133, "minimum 1: the 1-module entry 95 + 38"},
        {__LINE__, 203, 110, "{BAB", 2, 4, 100, 1, 11 * 3 + 24 + 38, "Code 128 compact 4: module 1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        property.SetPropertyNumber(stid::DpiX, row.dpi, 0, 1);
        auto b = make<CPtrC13Barcode>(row.minimum, row.compact);
        CStringEx data = text(row.data), out;
        // width goes in as the requested width and comes back as the printed one, so it has to be
        // set again before each build.
        LONG ext = 0, width = row.requested;
        ASSERT_EQ(b->PrepareData(0, row.symbology, data, &ext), 0);
        ASSERT_EQ(b->BuildSymbolCommand(out, width, 576, &ext), 0) << ext;
        EXPECT_EQ(width, row.printed);
        const CStringEx m = module(row.module);
        // Fatal so that the prefix taken on the next line cannot read beyond a shorter command.
        ASSERT_GE(out.size(), m.size());
        EXPECT_EQ(CStringEx(out.data(), static_cast<int>(m.size())), m);
    }
}

TEST_F(C13BarcodeTest, RefusalsOfTheFamiliesAndTheC13KPsWidthModeSwitch)
{
    auto b = make<CPtrC13Barcode>(2);
    LONG ext = 0, width = 400;
    CStringEx out, data = text("01234567890");
    ASSERT_EQ(b->PrepareData(0, 101, data, &ext), 0);
    ASSERT_EQ(b->BuildSymbolCommand(out, width, 576, &ext), 0);
    // The C13KP with the width mode off: the common widths (190, 285, 380, ...).
    auto kp = make<CPtrC13KPBarcode>(2);
    data = text("01234567890");
    ASSERT_EQ(kp->PrepareData(0, 101, data, &ext), 0);
    width = 420;
    ASSERT_EQ(kp->BuildSymbolCommand(out, width, 576, &ext), 0);
    // Without the families' addition four modules are 95 * 4 = 380, and five would be 475, more
    // than the requested 420.
    EXPECT_EQ(width, 380);
    // The mode is switched between two builds of the same prepared symbol, so the builder has to
    // look at the property in each build and must not keep the mode it was made with.
    property.SetPropertyNumber(wideid::BarcodeWidthMode, 1, -1, 1);
    width = 420;
    ASSERT_EQ(kp->BuildSymbolCommand(out, width, 576, &ext), 0);
    EXPECT_EQ(width, 418) << "the families' table while 0x10011 is on";

    struct Refusal {
        int line;
        LONG symbology;
        LONG ext;
    };
    // The C13KP already refuses in PrepareData, before a symbol is built. Known symbologies that
    // the family lacks give "not supported", while 999 is no symbology at all and gives 300003.
    for (const Refusal& r : {Refusal{__LINE__, 120, OPOS_EX_NOT_SUPPORTED}, Refusal{__LINE__, 131, OPOS_EX_NOT_SUPPORTED},
                             Refusal{__LINE__, 132, OPOS_EX_NOT_SUPPORTED}, Refusal{__LINE__, 105, OPOS_EX_NOT_SUPPORTED},
                             Refusal{__LINE__, 203, OPOS_EX_NOT_SUPPORTED}, Refusal{__LINE__, 999, 300003}}) {
        SCOPED_TRACE(::testing::Message() << "C13KP refusal at line " << r.line);
        data = text("0123456789");
        // Cleared for each refusal, as several in a row expect the same code and a leftover value
        // would hide one that was not stored.
        ext = 0;
        EXPECT_EQ(kp->PrepareData(0, r.symbology, data, &ext), OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, r.ext);
    }
}

// The C13 builder refuses from its own lists when the data check let a symbol through.
class PreparedC13Barcode : public CPtrC13Barcode {
public:
    using CPtrC13Barcode::CPtrC13Barcode;
    // Stands in for PrepareData: it fills the state which that call would leave behind without
    // running its checks. BuildSymbolCommand then has to refuse by itself.
    void Prepare(LONG symbology)
    {
        m_symbology = symbology;
        m_data = text("0123456789");
        m_narrow = 10;
    }
};

TEST_F(C13BarcodeTest, TheC13SymbolRefusals)
{
    struct Row {
        int line;
        LONG symbology, ext;
    };
    // The list differs from the C13KP's: 203 is "not supported" there, but falls to the unknown
    // code 300003 in this builder.
    const Row rows[] = {
        {__LINE__, 105, OPOS_EX_NOT_SUPPORTED}, {__LINE__, 111, OPOS_EX_NOT_SUPPORTED},
        {__LINE__, 122, OPOS_EX_NOT_SUPPORTED}, {__LINE__, 201, OPOS_EX_NOT_SUPPORTED},
        {__LINE__, 501, OPOS_EX_NOT_SUPPORTED}, {__LINE__, 999, 300003},
        {__LINE__, 203, 300003},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        auto b = make<PreparedC13Barcode>(2);
        b->Prepare(row.symbology);
        CStringEx out;
        LONG ext = 0, width = 400;
        EXPECT_EQ(b->BuildSymbolCommand(out, width, 576, &ext), OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, row.ext);
        // A refused symbol must leave nothing in the output, not even the module width command
        // that normally comes first.
        EXPECT_TRUE(out.empty());
    }
}

// ---- port parts

template <class Base> class TaggedIO : public Base {
public:
    using Base::Base;
    // Replaces the port's settings object with the test's own. A new object is handed over on each
    // call and this class keeps no pointer to it.
    CPtrBaseSetting* CreateSetting() override { return new TagSetting; }
};

// The C13KP port part counting its drops of queued output.
class CountingC13KPIO : public TaggedIO<CPtrC13KPIO> {
public:
    using TaggedIO::TaggedIO;
    size_t drops = 0;

protected:
    // Counts and does not call the base, so the queue itself stays untouched. The tests see the
    // decision to drop and not its effect.
    void DropQueuedOutput() override { ++drops; }
};

class C13PortTest : public OutputFixture {
protected:
    // Returns a port that is open and claimed. The checks are EXPECT because the fatal ASSERT
    // forms can be used just in functions returning void, so a failed claim is reported but the
    // test goes on.
    template <class IO> std::unique_ptr<IO> Open()
    {
        auto io = std::make_unique<IO>(&propertyPtr, &statePtr, &rcmdPtr, options.get(), &events, &store);
        LONG ext = 0;
        EXPECT_EQ(io->Open(u"Printer1", &ext), 0);
        EXPECT_EQ(io->Claim(1000), 0);
        return io;
    }
};

TEST_F(C13PortTest, TheC132TakesRAsTheReplyAndHandsUToTheApplication)
{
    options->SetOption(1050, 1000, 0);   // the DirectIO event window
    struct Row {
        int line;
        CStringEx received;
        bool replied;
        size_t events;
    };
    // The second byte decides: 0x72 ('r') and 0x21 ('!') are taken as the awaited reply and raise
    // no event, while 0x55 ('U') goes to the application as one event for each of its three bytes.
    const Row rows[] = {
        {__LINE__, bytes({0x37, 0x55, 0x00}), false, 3},
        {__LINE__, bytes({0x37, 0x72, 0x00}), true, 0},
        {__LINE__, bytes({0x37, 0x21, 0x00}), true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        auto io = Open<TaggedIO<CPtrC132IO>>();
        // Empties the list, so that events raised while opening and claiming are not counted for
        // the row.
        events.Take();
        io->MarkDirectIO();
        // The port has to expect a reply before the bytes arrive. DataEvent delivers them directly
        // below, so calling it first would hand in a reply that nobody awaits yet.
        io->PrepareReply(CPtrIO::KindHeader, 1);
        io->DataEvent(row.received.data(), static_cast<LONG>(row.received.size()));
        // With a timeout of 0 there is no waiting: the reply must have been recognised during
        // DataEvent. The result 0 means that it was.
        EXPECT_EQ(io->WaitForReply(0) == 0, row.replied);
        EXPECT_EQ(events.Take().size(), row.events);
        io->Close();
    }
}

TEST_F(C13PortTest, TheC13KPConsumesItsReportsAndDropsOnlyOnTheLongClear)
{
    options->SetOption(1050, 1000, 0);
    struct Row {
        int line;
        LONG clearOnError;
        CStringEx received;
        size_t removes;
        size_t events;
    };
    // A 0x23 report drops the queued output just in its long form of eight bytes and with
    // ClearBufferOnError on; the three-byte form drops nothing. All the 0x23, 0x33 and 0x52
    // reports are consumed without an event, even though the DirectIO window is open. 0x41 is not
    // one of the port's own reports, so its three bytes reach the application as three events.
    const Row rows[] = {
        {__LINE__, 1, bytes({0x37, 0x23, 1, 2, 3, 4, 5, 0x00}), 1, 0},
        {__LINE__, 0, bytes({0x37, 0x23, 1, 2, 3, 4, 5, 0x00}), 0, 0},
        {__LINE__, 1, bytes({0x37, 0x23, 0x00}), 0, 0},
        {__LINE__, 1, bytes({0x37, 0x33, 0x00}), 0, 0},
        {__LINE__, 1, bytes({0x37, 0x52, 0x00}), 0, 0},
        {__LINE__, 1, bytes({0x37, 0x41, 0x00}), 0, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        property.SetPropertyNumber(pid::ClearBufferOnError, row.clearOnError, -1, 1);
        // A port for each row, so drops starts at 0. No reply is prepared here, since these
        // reports come from the printer unasked.
        auto io = Open<CountingC13KPIO>();
        events.Take();
        io->MarkDirectIO();
        io->DataEvent(row.received.data(), static_cast<LONG>(row.received.size()));
        EXPECT_EQ(io->drops, row.removes);
        EXPECT_EQ(events.Take().size(), row.events);
        io->Close();
    }
}

// ---- device preparation

std::vector<LONG> flagsOf(::CDevicePreparation& p)
{
    // The flags are filled by this call and may be read only after it. Index 0 to 10 covers the
    // eleven flags that the expected rows list.
    EXPECT_EQ(p.SetupDeviceFeatureFlags(), 0);
    std::vector<LONG> flags;
    for (int i = 0; i < 11; ++i) flags.push_back(p.FeatureFlag(i));
    return flags;
}

TEST(C13PreparationTest, TheFlagRowsAndTheCreator)
{
    // The two rows differ in flag 5 alone, which the C132 sets. The C13KP uses the C13's row.
    const std::vector<LONG> c13{0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 0}, c132{0, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0};
    struct Row {
        const char16_t* name;
        // A pointer and not a reference as in the other tables, because null marks a name for
        // which the creator must return nothing. The lower-case "qv-c13" is such a name, so the
        // match is by exact case.
        const std::type_info* type;
        const std::vector<LONG>* flags;
    };
    for (const Row& row : {Row{u"QV-C13", &typeid(CDevicePreparationC13), &c13},
                           Row{u"QV-C13M", &typeid(CDevicePreparationC13), &c13},
                           Row{u"QV-C13II", &typeid(CDevicePreparationC132), &c132},
                           Row{u"QV-C13IIM", &typeid(CDevicePreparationC132), &c132},
                           Row{u"QV-C13KP", &typeid(CDevicePreparationC13KP), &c13},
                           Row{u"qv-c13", nullptr, nullptr}, Row{u"QV-C46IV", nullptr, nullptr}}) {
        SCOPED_TRACE(plat::toUtf8(row.name));
        std::unique_ptr<::CDevicePreparation> p(CreateC13DevicePreparation(row.name));
        if (!row.type) {
            EXPECT_EQ(p, nullptr);
            continue;
        }
        ASSERT_NE(p, nullptr);
        // The creator returns a wrapper, and the class to compare is the family object inside it.
        // The cast to a reference throws if the wrapper is of another type, which fails the test
        // instead of going on with a null pointer.
        const printerkit::CPtrFamilyPreparation& made = dynamic_cast<BoundPreparationA&>(*p).Family();
        EXPECT_EQ(typeid(made), *row.type);
        EXPECT_EQ(flagsOf(*p), *row.flags);
    }
}

}   // namespace
}   // namespace posprinter::testing
