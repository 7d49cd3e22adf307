// The QV-Y8111V and QV-Y8111IV output parts: the command builders' family rows (the receipt's
// crossed fonts, no station selection on the back side, the back side's setting station on a full
// slip only, the customize value 3 request, GS $ at its cap), the property stores of both families
// over the real store (stations, values, the multilingual font lists, the reverse side and the
// endorsement font, the version floor) and the part factory.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/slip/common/CPtrY8k5IO.h"
#include "posprinter/models/slip/common/CPtrY8kIO.h"
#include "posprinter/models/slip/common/CPtrY8kSideParts.h"
#include "posprinter/models/slip/common/CPtrY8kTextParts.h"
#include "posprinter/models/slip/common/CPtrY8k5DevicePreparationParts.h"
#include "posprinter/models/slip/y8k5/CPtrY8k5Info.h"
#include "posprinter/models/slip/y8k5/CPtrY8k5InstanceFactory.h"
#include "posprinter/models/slip/y8k5/CPtrY8k5Property.h"
#include "posprinter/models/slip/y8k5/CPtrY8k5Rcmd.h"
#include "printerkit/devcore/tests/PropertyDouble.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"
#include "printerkit/parts/tests/StoreFixture.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeinfo>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

// Taking the part by reference lets typeid report the dynamic class of a polymorphic object. The
// tests therefore compare the exact leaf, and a part of a base class or of a further derived one
// does not match.
template <class T> const std::type_info& typeOf(const T& part) { return typeid(part); }

// ---- the command builders

TEST(Y8k5Rcmd, TheFamilysRows)
{
    enum Builder { Y8k5, Y8k4 };
    // One request and the store state it is built from: id, station and p1 go to GetCommand, the
    // second LONG group becomes properties. An empty expected value means that the builder must
    // return no bytes at all.
    struct Row {
        // Filled with __LINE__, so that a failure inside the shared loop names the table row that
        // caused it.
        int line;
        Builder builder;
        LONG id, station, p1;
        // The value -9 matches none of the stations 0 to 2, so such a row leaves bit 0 clear
        // everywhere.
        LONG side, fullSlip, journal, fontBank, settingsStation;   // settingsStation: which 0x4002A has bit 0
        CStringEx expected;
        const char* source;
    };
    // For id 35 the last byte carries the font and the bank together: p1 1 gives 0x02, and with
    // fontBank 1 it becomes 0x02 + 0x40 = 0x42. For id 51 the last byte names the setting station:
    // 0x01 journal, 0x04 face with full slip, 0x08 face without it, 0x40 back side.
    const Row rows[] = {
        {__LINE__, Y8k5, 35, 0, 0, 1, 1, 0, 0, -9, bytes({0x1B, 0x4D, 0x00}), "font 0"},
        {__LINE__, Y8k5, 35, 0, 1, 1, 1, 0, 0, -9, bytes({0x1B, 0x4D, 0x02}), "font 1: crossed"},
        {__LINE__, Y8k5, 35, 0, 2, 1, 1, 0, 0, -9, bytes({0x1B, 0x4D, 0x01}), "font 2: crossed"},
        {__LINE__, Y8k5, 35, 0, 1, 1, 1, 0, 1, -9, bytes({0x1B, 0x4D, 0x42}), "0x203EA 1: 0x40 added"},
        {__LINE__, Y8k5, 35, 0, 2, 1, 1, 0, 1, -9, bytes({0x1B, 0x4D, 0x41}), "0x203EA 1, font 2"},
        {__LINE__, Y8k5, 35, 0, 3, 1, 1, 0, 0, -9, {}, "another font: nothing"},
        {__LINE__, Y8k5, 50, 0, 0, 2, 1, 0, 0, -9, {}, "the back side: no station selected, the receipt neither"},
        {__LINE__, Y8k5, 51, 1, 0, 2, 1, 0, 0, -9, bytes({0x1B, 0x63, 0x31, 0x40}), "the back side of a full slip"},
        {__LINE__, Y8k5, 51, 1, 0, 2, 0, 0, 0, -9, {}, "the back side without full slip: nothing"},
        {__LINE__, Y8k5, 51, 1, 0, 0, 1, 0, 0, -9, bytes({0x1B, 0x63, 0x31, 0x04}), "side 0 is the face"},
        {__LINE__, Y8k5, 51, 1, 0, 1, 0, 0, 0, -9, bytes({0x1B, 0x63, 0x31, 0x08}), "the face without full slip"},
        {__LINE__, Y8k5, 51, 2, 0, 1, 1, 1, 0, -9, bytes({0x1B, 0x63, 0x31, 0x01}), "the journal"},
        {__LINE__, Y8k5, 79, 0, -1, 1, 1, 0, 0, 1, bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x03}),
         "customize value 3 where the slip's 0x4002A has bit 0"},
        {__LINE__, Y8k5, 79, 0, -1, 1, 1, 0, 0, -9, {}, "no station keeps the setting: nothing"},
        {__LINE__, Y8k5, 10003, 0, -1, 1, 1, 0, 0, -9, bytes({0x1D, 0x49, 0x21}), "printer ID 33"},
        {__LINE__, Y8k5, 10003, 3, -1, 1, 1, 0, 0, -9, {}, "station 3: nothing"},
        {__LINE__, Y8k4, 35, 0, 1, 1, 1, 0, 0, -9, {}, "Y8k4: the common builder (not ESC M)"},
        {__LINE__, Y8k4, 51, 1, 0, 2, 1, 0, 0, -9, bytes({0x1B, 0x63, 0x31, 0x40}), "Y8k4: the back side as Y8k5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        // A new store for each row keeps the properties of one row from reaching the next.
        PropertyDouble property;
        // The builders take the address of a base class pointer, not the store itself. The pointer
        // therefore needs a variable of its own, declared before the builder so that it outlives
        // it.
        CPtrBaseProperty* holder = &property;
        property.SetPropertyNumber(stid::SlpPrintSide, row.side, 1, 1);
        property.SetPropertyNumber(stid::CapSlpFullslip, row.fullSlip, 1, 1);
        // The receipt has to be present beside the slip, otherwise the slip stands alone and the
        // rows that expect a setting station for it would get nothing, as the next test shows.
        property.SetPropertyNumber(stid::CapPresent, 1, 0, 1);
        property.SetPropertyNumber(pid::CapSlpPresent, 1, 1, 1);
        property.SetPropertyNumber(pid::CapJrnPresent, row.journal, 2, 1);
        property.SetPropertyNumber(pid::OnePassThai, row.fontBank, -1, 1);
        // All three stations are written, with 0 where the row does not ask for bit 0, so the
        // builder finds a defined value whichever station it looks at. The customize row with
        // settingsStation 1 sets the slip only.
        for (LONG s = 0; s <= 2; ++s)
            property.SetPropertyNumber(stid::Paper, s == row.settingsStation ? 1 : 0, s, 1);
        std::unique_ptr<CPtrCommonRcmd> rcmd;
        if (row.builder == Y8k5)
            rcmd = std::make_unique<CPtrY8k5Rcmd>(&holder);
        else
            rcmd = std::make_unique<CPtrY8k4Rcmd>(&holder);
        CStringEx expected = row.expected;
        // The empty value in the Y8k4 font row is not the expectation. It is replaced here by what
        // the common builder returns for the same store and font, so the row proves that this
        // family adds nothing of its own to id 35. The station is fixed at 0, which is the station
        // that row uses.
        if (row.builder == Y8k4 && row.id == 35) expected = CPtrCommonRcmd(&holder).GetCommand(35, 0, row.p1);
        EXPECT_EQ(rcmd->GetCommand(row.id, row.station, row.p1), expected);
    }
}

// The same request is made twice on one builder, and only the store changes in between. The
// different answers show that the builder reads the stations at each call and does not keep what
// it saw at construction.
TEST(Y8k5Rcmd, TheSettingStationNeedsTwoStations)
{
    PropertyDouble property;
    CPtrBaseProperty* holder = &property;
    property.SetPropertyNumber(pid::CapSlpPresent, 1, 1, 1);
    property.SetPropertyNumber(stid::CapSlpFullslip, 1, 1, 1);
    CPtrY8k5Rcmd rcmd(&holder);
    EXPECT_TRUE(rcmd.GetCommand(51, 1, 0).empty()) << "the slip alone";
    property.SetPropertyNumber(stid::CapPresent, 1, 0, 1);
    EXPECT_EQ(rcmd.GetCommand(51, 1, 0), bytes({0x1B, 0x63, 0x31, 0x04}));
}

TEST(Y8k5Rcmd, GsDollarOneDotFurtherUpToItsCap)
{
    struct Row {
        int line;
        LONG value, oneMore;
        CStringEx expected;
        const char* source;
    };
    // Direction 1: the step 360 / 180 = 2 dots, the limit 300 steps (600 dots).
    const Row rows[] = {
        {__LINE__, 299, 1, bytes({0x1D, 0x24, 0x57, 0x02}), "598 grows by one"},
        {__LINE__, 300, 1, bytes({0x1D, 0x24, 0x58, 0x02}), "at the limit: stays at step times limit"},
        {__LINE__, 299, 0, bytes({0x1D, 0x24, 0x56, 0x02}), "0x8000E 0: the motion as asked"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        PropertyDouble property;
        CPtrBaseProperty* holder = &property;
        property.SetPropertyNumber(8048, 1, 1, 1);
        // DpiY and BasePitchY give the step of 2 dots, and PageAreaY is the limit counted in
        // steps. Changing one of the three changes the expected bytes of the rows.
        property.SetPropertyNumber(stid::DpiY, 180, 1, 1);
        property.SetPropertyNumber(stid::BasePitchY, 360, 1, 1);
        property.SetPropertyNumber(stid::PageAreaY, 300, 1, 1);
        property.SetPropertyNumber(stid::PageAreaIndex, row.oneMore, 1, 1);
        EXPECT_EQ(CPtrY8k5Rcmd(&holder).GetCommand(46, 1, row.value), row.expected);
    }
}

// ---- the property stores

class Y8k5PropertyTest : public StoreTest {
public:
    // Opens a store of class P the way the tests need it: base object, version, unicode switch,
    // then the registry. The returned reference is valid only until the next openAs, which
    // destroys the store.
    template <class P> P& openAs(LONG unicode, LONG version = 1013000)
    {
        // The old store was built on the raw pointer of the old base, so it has to go before the
        // next line replaces that base.
        m_store.reset();
        m_base = std::make_unique<SoPropertyDouble>();
        // The version is put into the base before the store is built and opened, so that the store
        // can raise it to its floor.
        m_base->SetPropertyNumber(PIDX_ServiceObjectVersion, version);
        auto store = std::make_unique<P>(m_base.get());
        // The reference is taken before the move, because m_store keeps the object under a base
        // type while the tests need the members of P.
        P& p = *store;
        m_store = std::move(store);
        m_store->SetUnicodeFunction(unicode);
        // Registry values are read here, so a test that depends on one must write it before it
        // calls openAs, as the endorsement font test does.
        m_store->ReadRegistrySettings(kDevice);
        return p;
    }
};

using Opener = std::function<CPtrY8kProperty&(Y8k5PropertyTest&, LONG)>;
// Packs the store class into a callable, so that a table row can choose it at run time. The
// version is not passed on, so these rows start from the default 1013000.
template <class P> Opener opener()
{
    // The written return type is needed: without it the lambda would deduce a value and return a
    // copy of the store instead of a reference to it.
    return [](Y8k5PropertyTest& t, LONG unicode) -> CPtrY8kProperty& { return t.openAs<P>(unicode); };
}

TEST_F(Y8k5PropertyTest, BothFamiliesStationsAndValues)
{
    // The three lists differ by one entry after 866: kMlt adds 932 and kUni adds 997.
    const char16_t kList[] = u"254,255,437,850,852,858,860,863,865,866,998,999,1252";
    const char16_t kMlt[] = u"254,255,437,850,852,858,860,863,865,866,932,998,999,1252";
    const char16_t kUni[] = u"254,255,437,850,852,858,860,863,865,866,997,998,999,1252";
    struct Row {
        int line;
        Opener open;
        LONG unicode;
        const std::type_info *receipt, *slip, *rear;   // rear null: none
        LONG characterSet, capApplication, capMap;
        const char16_t *list, *fonts;
    };
    // The first two rows open the same class and differ only in the unicode switch. It turns the
    // character set and its capability to 997, adds 997 to the list and sets the mapping
    // capability to 1. Among the font lists, only the Y8k5 multilingual one has CHINA GB18030.
    const Row rows[] = {
        {__LINE__, opener<CPtrY8k5Property>(), 0, &typeid(CPtrY8k5StReceiptProperty), &typeid(CPtrY8k5StSlipProperty),
         &typeid(CPtrY8k5StSlipRevProperty), 437, 998, 0, kList, u""},
        {__LINE__, opener<CPtrY8k5Property>(), 1, &typeid(CPtrY8k5StReceiptProperty), &typeid(CPtrY8k5StSlipProperty),
         &typeid(CPtrY8k5StSlipRevProperty), 997, 997, 1, kUni, u""},
        {__LINE__, opener<CPtrY8k5MltProperty>(), 0, &typeid(CPtrY8k5StReceiptProperty),
         &typeid(CPtrY8k5MltStSlipProperty), nullptr, 932, 11, 0, kMlt, u"CHINA GB2312,CHINA GB18030,TAIWAN BIG-5"},
        {__LINE__, opener<CPtrY8k4Property>(), 0, &typeid(CPtrY8k4StReceiptProperty), &typeid(CPtrY8k4StSlipProperty),
         &typeid(CPtrY8k4StSlipRevProperty), 437, 998, 0, kList, u""},
        {__LINE__, opener<CPtrY8k4MltProperty>(), 0, &typeid(CPtrY8k4StReceiptProperty),
         &typeid(CPtrY8k4MltStSlipProperty), nullptr, 932, 11, 0, kMlt, u"CHINA GB2312,TAIWAN BIG-5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        CPtrY8kProperty& p = row.open(*this, row.unicode);
        // These are ASSERTs because the stations are dereferenced below. A null one ends the whole
        // test, the remaining rows included.
        ASSERT_NE(p.Station(0), nullptr);
        ASSERT_NE(p.Station(1), nullptr);
        ASSERT_NE(p.Station(2), nullptr);
        EXPECT_EQ(typeOf(*p.Station(0)), *row.receipt);
        EXPECT_EQ(typeOf(*p.Station(1)), *row.slip);
        EXPECT_EQ(typeOf(*p.Station(2)), typeid(CPtrStCommonProperty));
        // Checks presence both ways: a missing reverse side fails, and so does one that a
        // multilingual store should not have. It also guards the dereference in the branch below.
        ASSERT_EQ(p.RearSlip() != nullptr, row.rear != nullptr);
        if (row.rear) {
            EXPECT_EQ(typeOf(*p.RearSlip()), *row.rear);
        }
        EXPECT_EQ(p.GetPropertyNumber(pid::InfoKind, -1, 1), 2);
        EXPECT_EQ(p.GetPropertyNumber(pid::ModelId, -1, 1), 36);
        EXPECT_EQ(p.GetPropertyNumber(pid::StatusRequests, -1, 1), 0x1101);
        EXPECT_EQ(p.GetPropertyNumber(pid::NvGraphics, -1, 1), 0x60000);
        EXPECT_EQ(p.GetPropertyNumber(pid::FirmwareVersion, -1, 1), 41);
        EXPECT_EQ(p.GetPropertyNumber(pid::StationsReady, -1, 1), 1);
        EXPECT_EQ(p.GetPropertyNumber(pid::MultilingualFontSetup, -1, 1), 1);
        // The rows without a reverse slip are the multilingual stores, so the rear pointer also
        // serves as the flag for this value.
        EXPECT_EQ(p.GetPropertyNumber(pid::MultilingualFont, -1, 1), row.rear ? 0 : 1);
        EXPECT_EQ(p.GetPropertyNumber(pid::CharacterSet, -1, 1), row.characterSet);
        EXPECT_EQ(p.GetPropertyNumber(pid::CapCharacterSet, -1, 0), row.capApplication);
        EXPECT_EQ(p.GetPropertyNumber(pid::CapMapCharacterSet, -1, 1), row.capMap);
        EXPECT_EQ(p.GetPropertyString(pid::CharacterSetList, -1, 1), row.list);
        EXPECT_EQ(p.GetPropertyString(pid::MultilingualFontItems, -1, 1), row.fonts);
        EXPECT_EQ(p.GetPropertyNumber(PIDX_ServiceObjectVersion, -1, 0), 1014001)
            << "1013000 is raised to the floor";
    }
}

// Tests both sides of the floor: 1013999 lies below and is raised to 1014001, while 1014002 lies
// above and must stay as it is.
TEST_F(Y8k5PropertyTest, TheVersionFloor)
{
    EXPECT_EQ(openAs<CPtrY8k5Property>(0, 1013999).GetPropertyNumber(PIDX_ServiceObjectVersion, -1, 0),
              1014001);
    EXPECT_EQ(openAs<CPtrY8k5MltProperty>(0, 1014002).GetPropertyNumber(PIDX_ServiceObjectVersion, -1, 0),
              1014002);
}

TEST_F(Y8k5PropertyTest, TheReverseSideAndTheEndorsementFont)
{
    CPtrY8k5Property& ank = openAs<CPtrY8k5Property>(0);
    CPtrStCommonProperty* front = ank.FrontSlip();
    CPtrStCommonProperty* rear = ank.RearSlip();
    // Writing the print side is enough to change which object Station(1) returns; no separate
    // selection call is made.
    ank.SetPropertyNumber(stid::SlpPrintSide, 2, 1, 1);
    EXPECT_EQ(ank.Station(1), rear);
    ank.SetPropertyNumber(stid::SlpPrintSide, 1, 1, 1);
    EXPECT_EQ(ank.Station(1), front);
    LONG ext = 0;
    EXPECT_EQ(ank.SelectEndorseFont(1, &ext), OPOS_E_ILLEGAL) << "without OptionEndorseMultiFont";

    regNumber(u"OptionEndorseMultiFont", 1);
    // The option is picked up when a store is opened, hence the second open. It destroys the first
    // store, so ank, front and rear must not be used from here on.
    CPtrY8k5Property& endorsing = openAs<CPtrY8k5Property>(0);
    ext = -1;
    EXPECT_EQ(endorsing.SelectEndorseFont(1, &ext), OPOS_SUCCESS) << "the reverse side switches its font";

    // OptionEndorseMultiFont is still set in the registry, so the refusal below comes from the
    // multilingual store itself and not from a missing option.
    CPtrY8k5MltProperty& mlt = openAs<CPtrY8k5MltProperty>(0);
    CPtrStCommonProperty* only = mlt.Station(1);
    mlt.SelectSlipSide(2);
    EXPECT_EQ(mlt.Station(1), only) << "one slip object for both sides";
    // Cleared so that the check of the extended code can only be met by a value that this call
    // writes.
    ext = 0;
    EXPECT_EQ(mlt.SelectEndorseFont(1, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NOT_SUPPORTED);
}

// ---- the part factory

class Y8k5FactoryTest : public OutputFixture {};

TEST_F(Y8k5FactoryTest, EachLeafsParts)
{
    using Family = Y8k5Parts::Family;
    struct Row {
        int line;
        Family family;
        bool multilingual;
        const std::type_info *rcmd, *preparation, *port;
    };
    // The command builder and the port depend on the family alone, while the device preparation
    // depends on the family and the multilingual flag together. The info part is the same class
    // for all four leaves and so has no column.
    const Row rows[] = {
        {__LINE__, Family::Y8k5, false, &typeid(CPtrY8k5Rcmd), &typeid(CPtrY8k5DevicePreparationParts), &typeid(CPtrY8k5IO)},
        {__LINE__, Family::Y8k5, true, &typeid(CPtrY8k5Rcmd), &typeid(CPtrY8k5MltDevicePreparationParts), &typeid(CPtrY8k5IO)},
        {__LINE__, Family::Y8k4, false, &typeid(CPtrY8k4Rcmd), &typeid(CPtrY8k4DevicePreparationParts), &typeid(CPtrY8k4IO)},
        {__LINE__, Family::Y8k4, true, &typeid(CPtrY8k4Rcmd), &typeid(CPtrY8k4MltDevicePreparationParts), &typeid(CPtrY8k4IO)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        CPtrY8k5InstanceFactory f(Y8k5Parts{row.family, row.multilingual});
        std::unique_ptr<CPtrCommonRcmd> rcmd(f.CreateRcmd(&propertyPtr));
        ASSERT_TRUE(rcmd);
        EXPECT_EQ(typeOf(*rcmd), *row.rcmd);
        std::unique_ptr<CPtrDevicePreparationParts> preparation(f.CreateDevicePreparationParts());
        ASSERT_TRUE(preparation);
        EXPECT_EQ(typeOf(*preparation), *row.preparation);
        // The info and port parts take the address of a builder pointer, so the owned builder is
        // exposed through this plain variable. Both are declared before those parts and are
        // therefore destroyed after them.
        CPtrCommonRcmd* rcmdHolder = rcmd.get();
        auto io = OpenIO();
        std::unique_ptr<CPtrCommonInfo> info(f.CreateInfo(&propertyPtr, &rcmdHolder, io.get()));
        ASSERT_TRUE(info);
        EXPECT_EQ(typeOf(*info), typeid(CPtrY8k5Info));
        std::unique_ptr<CPtrIO> port(f.CreateIO(&propertyPtr, &statePtr, &rcmdHolder, options.get(), &events, &store));
        ASSERT_TRUE(port);
        EXPECT_EQ(typeOf(*port), *row.port) << "the family's port part";
    }
}

// Runs on the store fixture because the factory needs a base object. openAs is not called, so the
// base is the one the fixture provides, and only the class of the new store is checked.
TEST_F(Y8k5PropertyTest, TheFactorysStores)
{
    using Family = Y8k5Parts::Family;
    struct Row {
        int line;
        Family family;
        bool multilingual;
        const std::type_info* store;
    };
    const Row rows[] = {
        {__LINE__, Family::Y8k5, false, &typeid(CPtrY8k5AnkProperty)},
        {__LINE__, Family::Y8k5, true, &typeid(CPtrY8k5MltProperty)},
        {__LINE__, Family::Y8k4, false, &typeid(CPtrY8k4AnkProperty)},
        {__LINE__, Family::Y8k4, true, &typeid(CPtrY8k4MltProperty)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        CPtrY8k5InstanceFactory f(Y8k5Parts{row.family, row.multilingual});
        std::unique_ptr<CPtrBaseProperty> store(f.CreateProperty(m_base.get()));
        ASSERT_TRUE(store);
        EXPECT_EQ(typeOf(*store), *row.store);
        // Without a base object the factory must return no store at all, rather than one that
        // holds a null base.
        EXPECT_EQ(f.CreateProperty(nullptr), nullptr);
    }
}

}   // namespace
}   // namespace posprinter::testing
