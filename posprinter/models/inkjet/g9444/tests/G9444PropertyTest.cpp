// The inkjet property stores over the real store, read from the registry as the control reads
// them: the stations and values of G9444 and G9555 with and without Unicode, the fixed 8600/8601,
// the version floor, the slip marks clearing the last result, and the font-size type by station.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444Property.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444StReceiptProperty.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/StoreFixture.h"
#include "printerkit/station/StationIds.h"

#include <functional>
#include <string>
#include <typeinfo>

using namespace plat::opos;

using namespace posprinter;
using namespace printerkit::testing;

namespace {

// Opens the real property store over a service object double, loads its settings for the test
// device and checks what it reports for each station and for the application's or the service's
// side of a property. Every test goes through openAs, which picks the model by template argument
// and leaves the store owned by the fixture. The tests then write either through the store or
// directly into the double beneath it, to tell the store's own rules from values it passes
// through. In these calls a last argument of 0 stands for the application and 1 for the service
// itself.
class G9444PropertyTest : public StoreTest {
public:
    // The reference returned stays valid only until the next openAs, which destroys the store
    // behind it.
    template <class P> P& openAs(LONG unicode)
    {
        // The old store was given a raw pointer to the old base, so it has to go before the base
        // is replaced.
        m_store.reset();
        m_base = std::make_unique<SoPropertyDouble>();
        // This lies below the floor of 1014001, so a later read shows whether the store raises it.
        m_base->SetPropertyNumber(PIDX_ServiceObjectVersion, 1000000);
        auto store = std::make_unique<P>(m_base.get());
        // The typed reference is taken before ownership moves to m_store; moving the pointer
        // leaves the object where it is, so p still refers to it.
        P& p = *store;
        m_store = std::move(store);
        m_store->SetUnicodeFunction(unicode);
        m_store->ReadRegistrySettings(kDevice);
        return p;
    }
};

using Opener = std::function<CPtrG9444Property&(G9444PropertyTest&, LONG)>;
// Turns a model type into a value that a table row can hold. The return type of the lambda is
// spelled out because a deduced one would drop the reference.
template <class P> Opener opener()
{
    return [](G9444PropertyTest& t, LONG unicode) -> CPtrG9444Property& { return t.openAs<P>(unicode); };
}

TEST_F(G9444PropertyTest, EachModelWithAndWithoutUnicode)
{
    const char16_t kList[] = u"255,437,850,852,858,860,863,865,866,998,999,1252";
    struct Row {
        int line;
        Opener open;
        LONG unicode;
        // A pointer, because std::type_info objects cannot be copied.
        const std::type_info* slip;
        // Unicode changes the character set from 437 to 997, the application's capability from 998
        // to 997 and the mapping flag from 0 to 1; the service's own view of the capability stays
        // 998 in all four rows.
        LONG model, characterSet, capApplication, capMap;
        const char16_t* list;
    };
    const Row rows[] = {
        {__LINE__, opener<CPtrG9444Property>(), 0, &typeid(CPtrG9444StSlipProperty), 157, 437, 998, 0, kList},
        {__LINE__, opener<CPtrG9444Property>(), 1, &typeid(CPtrG9444StSlipProperty), 157, 997, 997, 1, u"997"},
        {__LINE__, opener<CPtrG9555Property>(), 0, &typeid(CPtrG9555StSlipProperty), 158, 437, 998, 0, kList},
        {__LINE__, opener<CPtrG9555Property>(), 1, &typeid(CPtrG9555StSlipProperty), 158, 997, 997, 1, u"997"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        CPtrG9444Property& p = row.open(*this, row.unicode);
        // The stations are dereferenced right below, so a missing one has to end the test here.
        ASSERT_NE(p.Station(0), nullptr);
        ASSERT_NE(p.Station(1), nullptr);
        ASSERT_NE(p.Station(2), nullptr);
        // Through these references typeid gives the type of the object actually created, not the
        // declared one.
        const auto& receipt = *p.Station(0);
        const auto& slip = *p.Station(1);
        const auto& journal = *p.Station(2);
        EXPECT_EQ(typeid(receipt), typeid(CPtrG9444StReceiptProperty));
        EXPECT_EQ(typeid(slip), *row.slip);
        EXPECT_EQ(typeid(journal), typeid(CPtrStCommonProperty));
        EXPECT_EQ(p.GetPropertyNumber(pid::ModelId, -1, 1), row.model);
        EXPECT_EQ(p.GetPropertyNumber(pid::CharacterSet, -1, 1), row.characterSet);
        EXPECT_EQ(p.GetPropertyNumber(pid::CapCharacterSet, -1, 1), 998);
        EXPECT_EQ(p.GetPropertyNumber(pid::CapCharacterSet, -1, 0), row.capApplication);
        EXPECT_EQ(p.GetPropertyNumber(pid::CapMapCharacterSet, -1, 1), row.capMap);
        EXPECT_EQ(p.GetPropertyString(pid::CharacterSetList, -1, 1), row.list);
        EXPECT_EQ(p.GetPropertyString(pid::FontTypefaceList, -1, 1), u"OCR-B");
        EXPECT_EQ(p.GetPropertyString(pid::InternationalList, -1, 1), u"0,1,2,3,4,5,6,7,8,9,10,11,12,13");
        EXPECT_EQ(p.GetPropertyNumber(pid::InfoKind, -1, 1), 2);
        // 4369 is 0x1111, so the flag 0x1000 is among those set.
        EXPECT_EQ(p.GetPropertyNumber(pid::StatusRequests, -1, 1), 4369);
        EXPECT_EQ(p.GetPropertyNumber(pid::CompletionRequest, -1, 1), 3);
        EXPECT_EQ(p.GetPropertyNumber(pid::ClearBufferOnError, -1, 1), 1);
        EXPECT_EQ(p.GetPropertyNumber(pid::NvGraphics, -1, 1), 0x60000);
        EXPECT_EQ(p.GetPropertyNumber(pid::MultilingualFontSetup, -1, 1), 1)
            << "the open applies the font-size options";
        EXPECT_EQ(p.GetPropertyNumber(pid::MultilingualFont, -1, 1), 0);
        EXPECT_EQ(p.GetPropertyNumber(8504, -1, 1), 1) << "CapCoverSensor";
        EXPECT_EQ(p.GetPropertyNumber(8600, -1, 1), 0);
        EXPECT_EQ(p.GetPropertyNumber(8601, -1, 0), 2);
        EXPECT_EQ(p.GetPropertyNumber(PIDX_ServiceObjectVersion, -1, 0), 1014001) << "the floor";
        EXPECT_EQ(p.GetPropertyString(pid::ServiceObjectDescription, -1, 0), CPtrG9444Property::kDescription);
    }
}

TEST_F(G9444PropertyTest, AVersionAboveTheFloorAndTheFixedValuesStay)
{
    CPtrG9444Property& p = openAs<CPtrG9444Property>(0);
    // Written straight into the base after the open: the store looks there at each read and lets
    // 1015002 through, since it is above 1014001.
    m_base->SetPropertyNumber(PIDX_ServiceObjectVersion, 1015002);
    EXPECT_EQ(p.GetPropertyNumber(PIDX_ServiceObjectVersion, -1, 0), 1015002);
    // Even a write from the service's side does not change this value; the read still gives 2.
    p.SetPropertyNumber(8601, 5, -1, 1);
    EXPECT_EQ(p.GetPropertyNumber(8601, -1, 1), 2);
}

TEST_F(G9444PropertyTest, TheSlipMarksClearTheLastResult)
{
    CPtrG9444Property& p = openAs<CPtrG9444Property>(0);
    for (LONG id : {stid::SlipRemovalWait, stid::SlipSideToFeed}) {
        SCOPED_TRACE(::testing::Message() << std::hex << id);
        // Numbers 6 and 7 hold the result and the extended result that rc() and rce() report; both
        // start as errors so that clearing them can be seen.
        m_base->SetPropertyNumber(6, 106);
        m_base->SetPropertyNumber(7, 10010);
        // The 0 at the end makes this the application's write, the kind that clears the last
        // result; the new value must still be stored.
        p.SetPropertyNumber(id, 1, 1, 0);
        EXPECT_EQ(rc(), 0);
        EXPECT_EQ(rce(), 0);
        EXPECT_EQ(p.GetPropertyNumber(id, 1, 1), 1);
    }
    // The service's own writes leave the result alone.
    m_base->SetPropertyNumber(6, 106);
    p.SetPropertyNumber(stid::SlipRemovalWait, 0, 1, 1);
    EXPECT_EQ(rc(), 106);
}

// The answer is 1 where the station takes the type and 0 where it does not: types 0 and 1 exist on
// stations 0 and 1, and the journal refuses.
TEST_F(G9444PropertyTest, TheFontSizeTypeGoesToTheReceiptAndTheSlip)
{
    for (bool g9555 : {false, true}) {
        SCOPED_TRACE(g9555 ? "G9555" : "G9444");
        // Only the chosen branch runs, so one store is opened per pass, and the checks below see
        // both models through the common base.
        CPtrG9444Property& p = g9555 ? static_cast<CPtrG9444Property&>(openAs<CPtrG9555Property>(0))
                                     : openAs<CPtrG9444Property>(0);
        for (LONG station : {0, 1}) {
            EXPECT_EQ(p.SelectFontSizeType(station, 1), 1);
            EXPECT_EQ(p.SelectFontSizeType(station, 0), 1);
            EXPECT_EQ(p.SelectFontSizeType(station, 2), 0) << "no third type";
        }
        EXPECT_EQ(p.SelectFontSizeType(2, 1), 0) << "the journal has no font-size types";
    }
}

}   // namespace
