// The label and liner-free property stores over the real store, read from the registry as the
// control reads them: each class's receipt station, character sets with and without Unicode,
// floors and description; the peeler-model and type-information flags with what they change on the
// receipt, and the firmware floors.
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/models/wide/v13/CPtrV13LinerFreeStReceiptProperty.h"
#include "posprinter/models/wide/v13/CPtrV13Property.h"
#include "posprinter/models/wide/v13/CPtrV13StReceiptProperty.h"
#include "posprinter/models/wide/v13/V13Ids.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/StoreFixture.h"
#include "printerkit/station/StationIds.h"

#include <functional>
#include <string>
#include <typeinfo>

using namespace plat::opos;

using namespace posprinter;
using namespace posprinter::testing;

namespace {

class V13PropertyTest : public StoreTest {
public:
    // Builds a store of class P over a fresh base and reads it in as at open. The returned
    // reference points into m_store and dies with the next openAs, so a test must not keep it
    // across two opens.
    template <class P> CPtrV13FamilyProperty& openAs(LONG unicode)
    {
        // The old store holds a raw pointer to the old base, so it goes before the base is
        // replaced.
        m_store.reset();
        m_base = std::make_unique<SoPropertyDouble>();
        // 1000000 lies below the family's floor, so a version read through the store shows whether
        // the floor is applied.
        m_base->SetPropertyNumber(PIDX_ServiceObjectVersion, 1000000);
        auto store = std::make_unique<P>(m_base.get());
        // The reference is taken while the static type is still P; after the move the object is
        // reached through m_store.
        CPtrV13FamilyProperty& p = *store;
        m_store = std::move(store);
        // Set before the registry is read, so the character set values checked by the tests are
        // those of an open with this setting.
        m_store->SetUnicodeFunction(unicode);
        m_store->ReadRegistrySettings(kDevice);
        return p;
    }
};

using Opener = std::function<CPtrV13FamilyProperty&(V13PropertyTest&, LONG unicode)>;
// Hides the store class behind one function type, so that rows of different classes can share a
// table and a loop.
template <class P> Opener opener()
{
    return [](V13PropertyTest& t, LONG unicode) -> CPtrV13FamilyProperty& { return t.openAs<P>(unicode); };
}

TEST_F(V13PropertyTest, EveryClassItsStationCharacterSetsFloorsAndDescription)
{
    struct Row {
        // Filled with __LINE__, so a failure names its row, since the loop's own line is the same
        // for all of them.
        int line;
        Opener open;
        // A reference is enough: type_info objects live until the program ends.
        const std::type_info& receipt;
        LONG unicode;
        // capInternal and capReported are the same property read with the last argument 1 and 0.
        // They differ only in the Unicode rows, where 998 is kept inside and 997 is reported.
        LONG characterSet, capInternal, capReported, capMap, firmware, fontSetup, kindFloor;
        const char16_t* list;
        const char16_t* international;
        const char16_t* fonts;
        const char* description;
    };
    // The three lists differ in one entry each: the Unicode list adds 997 to this one and the
    // multilingual list adds 932. The strings are locals because the rows keep only their c_str
    // pointers, so they must outlive the table.
    const std::u16string v13List =
        u"120,121,126,130,131,150,151,152,153,154,155,255,437,720,737,775,850,851,852,853,855,857,858,860,"
        u"861,862,863,864,865,866,869,998,999,1098,1125,1250,1251,1252,1253,1254,1255,1256,1257,1258";
    const std::u16string v13Unicode =
        u"120,121,126,130,131,150,151,152,153,154,155,255,437,720,737,775,850,851,852,853,855,857,858,860,"
        u"861,862,863,864,865,866,869,997,998,999,1098,1125,1250,1251,1252,1253,1254,1255,1256,1257,1258";
    const std::u16string v13Multi =
        u"120,121,126,130,131,150,151,152,153,154,155,255,437,720,737,775,850,851,852,853,855,857,858,860,"
        u"861,862,863,864,865,866,869,932,998,999,1098,1125,1250,1251,1252,1253,1254,1255,1256,1257,1258";
    const char16_t* v13Int = u"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17";
    // Ends at 13, where the label family's list goes on to 17.
    const char16_t* lfInt = u"0,1,2,3,4,5,6,7,8,9,10,11,12,13";
    // Unicode 1 moves the single-byte classes from 437 to 997 and sets CapMapCharacterSet to 1.
    // The multilingual label store is also opened with 1 but keeps 932, 11 and 0, so the setting
    // must have no effect on those values there.
    const Row rows[] = {
        {__LINE__, opener<CPtrV13Property>(), typeid(CPtrV13StReceiptProperty), 0, 437, 998, 998, 0, 4, 1, 3,
         v13List.c_str(), v13Int, u"", "QV-V13 series"},
        {__LINE__, opener<CPtrV13Property>(), typeid(CPtrV13StReceiptProperty), 1, 997, 998, 997, 1, 4, 1, 3,
         v13Unicode.c_str(), v13Int, u"", "QV-V13 series"},
        {__LINE__, opener<CPtrV13MltProperty>(), typeid(CPtrV13StReceiptProperty), 1, 932, 11, 11, 0, 3, 1, 2,
         v13Multi.c_str(), v13Int, u"CHINA GB2312,CHINA GB18030,TAIWAN BIG-5", "QV-V13 series"},
        {__LINE__, opener<CPtrV13LinerFreeProperty>(), typeid(CPtrV13LinerFreeStReceiptProperty), 0, 437, 998,
         998, 0, 4, 0, 3, u"255,437,850,852,858,860,863,865,866,998,999,1252", lfInt, u"", "QV-V13LinerFree"},
        {__LINE__, opener<CPtrV13LinerFreeProperty>(), typeid(CPtrV13LinerFreeStReceiptProperty), 1, 997, 998,
         997, 1, 4, 0, 3, u"255,437,850,852,858,860,863,865,866,997,998,999,1252", lfInt, u"", "QV-V13LinerFree"},
        {__LINE__, opener<CPtrV13LinerFreeMltProperty>(), typeid(CPtrV13LinerFreeMltStReceiptProperty), 0, 932,
         11, 11, 0, 4, 1, 3, u"255,437,850,852,858,860,863,865,866,932,998,999,1252", lfInt,
         u"CHINA GB18030,TAIWAN BIG-5", "QV-V13LinerFree"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        CPtrV13FamilyProperty& p = row.open(*this, row.unicode);
        ASSERT_NE(p.Station(0), nullptr);
        const CPtrStCommonProperty& receipt = *p.Station(0);
        // Station 1 has to be exactly the common class: typeid compares the dynamic type, so a
        // derived class would fail.
        const CPtrStCommonProperty& slip = *p.Station(1);
        EXPECT_EQ(typeid(receipt), row.receipt);
        EXPECT_EQ(typeid(slip), typeid(CPtrStCommonProperty));
        EXPECT_EQ(p.GetPropertyNumber(pid::CharacterSet, -1, 0), row.characterSet);
        EXPECT_EQ(p.GetPropertyNumber(pid::CapCharacterSet, -1, 1), row.capInternal);
        EXPECT_EQ(p.GetPropertyNumber(pid::CapCharacterSet, -1, 0), row.capReported);
        EXPECT_EQ(p.GetPropertyNumber(pid::CapMapCharacterSet, -1, 0), row.capMap);
        EXPECT_EQ(p.GetPropertyNumber(pid::FirmwareVersion, -1, 1), row.firmware);
        EXPECT_EQ(p.GetPropertyNumber(pid::MultilingualFontSetup, -1, 1), row.fontSetup);
        // The model id at open is 64, the same id that switches the taken-sensor check off in
        // V13PreparationTest.
        EXPECT_EQ(p.GetPropertyNumber(pid::ModelId, -1, 1), 64);
        EXPECT_EQ(p.GetPropertyNumber(pid::NvGraphics, -1, 1), 0x60000);
        EXPECT_EQ(p.GetPropertyNumber(504, -1, 0), 1);
        EXPECT_EQ(p.GetPropertyNumber(505, -1, 0), 1);
        EXPECT_EQ(p.GetPropertyNumber(PIDX_ServiceObjectVersion, -1, 0), 1014001) << "the floor over 1000000";
        EXPECT_EQ(p.GetPropertyString(pid::CharacterSetList, -1, 0), row.list);
        EXPECT_EQ(p.GetPropertyString(pid::InternationalList, -1, 1), row.international);
        EXPECT_EQ(p.GetPropertyString(pid::MultilingualFontItems, -1, 1), row.fonts);
        // Only a part of the description is compared, so the text around the series name is free
        // to change.
        EXPECT_NE(
            plat::toUtf8(p.GetPropertyString(pid::ServiceObjectDescription, -1, 0)).find(row.description),
            std::string::npos);
        // The floor is inclusive. With kindFloor 3, version 3 of kind 1 passes and 2 fails. In
        // each row it is one less than the firmware number expected above.
        EXPECT_TRUE(p.IsVersionSupported(1, row.kindFloor));
        EXPECT_FALSE(p.IsVersionSupported(1, row.kindFloor - 1));
        EXPECT_FALSE(p.IsVersionSupported(2, row.kindFloor - 1));
        // Kind 7 has its own floor of 0 in each class, whatever kindFloor says.
        EXPECT_TRUE(p.IsVersionSupported(7, 0));
        EXPECT_FALSE(p.IsVersionSupported(7, -1));
        EXPECT_EQ(p.GetPropertyNumber(v13id::FeatureFlag, -1, 1), 0);
    }
}

// Runs on one store of each family, since both must react to the flag in the same way.
TEST_F(V13PropertyTest, ThePeelerModelTakesTheCutterAwayAndGivesItBack)
{
    for (const Opener& open : {opener<CPtrV13Property>(), opener<CPtrV13LinerFreeProperty>()}) {
        CPtrV13FamilyProperty& p = open(*this, 0);
        // The cutter and all four mark-feed kinds are set first, so there is something for the
        // flag to take away and to give back.
        p.SetPropertyNumber(stid::CapRecPapercut, 1, 0, 1);
        p.SetPropertyNumber(stid::CapRecMarkFeed, 15, 0, 1);
        p.SetPropertyNumber(v13id::PeelerModel, 1, -1, 1);
        // Written with station -1 and read with station 2: the flag belongs to the whole printer,
        // so the index must not matter.
        EXPECT_EQ(p.GetPropertyNumber(v13id::PeelerModel, 2, 0), 1) << "any station index";
        EXPECT_EQ(p.GetPropertyNumber(stid::CapRecPapercut, 0, 0), 0);
        // 15 without bit 2 is 13. Bit 2 is the feed to the cutter, which has to go together with
        // the paper cut capability.
        EXPECT_EQ(p.GetPropertyNumber(stid::CapRecMarkFeed, 0, 0), 13);
        EXPECT_EQ(p.GetPropertyNumber(stid::HeadToCutter, 0, 1), 200);
        p.SetPropertyNumber(v13id::PeelerModel, 0, -1, 1);
        // The earlier 1 and 15 must come back without being written again, so clearing the flag
        // undoes its effect.
        EXPECT_EQ(p.GetPropertyNumber(stid::CapRecPapercut, 0, 0), 1);
        EXPECT_EQ(p.GetPropertyNumber(stid::CapRecMarkFeed, 0, 0), 15);
    }
}

TEST_F(V13PropertyTest, TheTypeInformationClearsTheNextTopOfFormOnlyOnLabelLayouts)
{
    struct Row {
        LONG layoutKind, typeInfo, marks;
    };
    // 15 without bit 8, the next top of form, is 7. That needs layout kind 2 and the flag
    // together; either one alone leaves 15.
    for (const Row& row : {Row{2, 1, 7}, Row{0, 1, 15}, Row{2, 0, 15}}) {
        SCOPED_TRACE(::testing::Message() << "layout kind " << row.layoutKind << ", flag " << row.typeInfo);
        // Each row opens its own store, so the 7 of the first row cannot carry over into the next.
        CPtrV13FamilyProperty& p = openAs<CPtrV13Property>(0);
        p.SetPropertyNumber(stid::CapRecMarkFeed, 15, 0, 1);
        p.SetPropertyNumber(v13id::PaperLayoutKind, row.layoutKind, 0, 1);
        // Written last, after the mark-feed kinds and the layout kind it is combined with.
        p.SetPropertyNumber(v13id::TypeInformation, row.typeInfo, -1, 1);
        EXPECT_EQ(p.GetPropertyNumber(v13id::TypeInformation, -1, 1), row.typeInfo);
        EXPECT_EQ(p.GetPropertyNumber(stid::CapRecMarkFeed, 0, 0), row.marks);
        // Written for station 0 and read with -1, so this flag too must not depend on the station
        // index.
        p.SetPropertyNumber(v13id::FeatureFlag, 1, 0, 0);
        EXPECT_EQ(p.GetPropertyNumber(v13id::FeatureFlag, -1, 1), 1);
    }
}

TEST_F(V13PropertyTest, AVersionAboveTheFloorStays)
{
    CPtrV13FamilyProperty& p = openAs<CPtrV13Property>(0);
    // Changed on the base after the open: the value has to be looked up at the time of the read.
    // 1015000 is above the floor 1014001 and so passes unchanged.
    m_base->SetPropertyNumber(PIDX_ServiceObjectVersion, 1015000);
    EXPECT_EQ(p.GetPropertyNumber(PIDX_ServiceObjectVersion, -1, 0), 1015000);
}

}   // namespace
