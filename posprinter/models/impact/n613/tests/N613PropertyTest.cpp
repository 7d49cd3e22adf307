// The N613 property classes over the real store, read from the registry as the control reads them:
// the receipt station of each class, the character sets with and without Unicode, the maker values,
// the version floor and description, the single-byte mode switch (how often the list is rebuilt,
// the code pages it takes), the GB18030 flag and the black-mark paper hand-over.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/impact/common/ImpactIds.h"
#include "posprinter/models/impact/common/CPtrN613Property.h"
#include "posprinter/models/impact/common/CPtrN613StReceiptProperty.h"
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

// A class that counts how often the character-set list's numbers are rebuilt.
template <class P> class Counting : public P {
public:
    using P::P;
    LONG ParseNumberListAlloc(const std::u16string& text, std::vector<LONG>& array) override
    {
        ++parses;
        return P::ParseNumberListAlloc(text, array);
    }
    int parses = 0;
};

class N613PropertyTest : public StoreTest {
public:
    template <class P> P& openAs(LONG unicode)
    {
        m_store.reset();
        m_base = std::make_unique<SoPropertyDouble>();
        m_base->SetPropertyNumber(PIDX_ServiceObjectVersion, 1000000);
        auto store = std::make_unique<P>(m_base.get());
        P& p = *store;
        m_store = std::move(store);
        m_store->SetUnicodeFunction(unicode);
        m_store->ReadRegistrySettings(kDevice);
        return p;
    }
};

using Opener = std::function<CPtrCommonProperty&(N613PropertyTest&, LONG)>;
template <class P> Opener opener()
{
    return [](N613PropertyTest& t, LONG unicode) -> CPtrCommonProperty& { return t.openAs<P>(unicode); };
}

const char16_t kB[] = u"254,255,437,850,852,858,860,863,865,866,998,999,1252";
const char16_t kBUnicode[] = u"254,255,437,850,852,858,860,863,865,866,997,998,999,1252";
const char16_t kMlt[] = u"254,255,437,850,852,858,860,863,865,866,932,998,999,1252";
const char16_t kMltBM[] = u"254,255,437,850,852,858,860,863,865,866,936,998,999,1252";

TEST_F(N613PropertyTest, EachClassWithAndWithoutUnicode)
{
    struct Row {
        int line;
        Opener open;
        LONG unicode;
        const std::type_info* receipt;
        LONG characterSet, capInternal, capApplication, capMap;
        const char16_t* list;
        LONG firmwareLevel, multiByteCommands, fontSetup, gb18030;
    };
    const Row rows[] = {
        {__LINE__, opener<CPtrN613BProperty>(), 0, &typeid(CPtrN613BStReceiptProperty), 437, 998, 998, 0, kB, 40, 1, 0, -1},
        {__LINE__, opener<CPtrN613BProperty>(), 1, &typeid(CPtrN613BStReceiptProperty), 997, 998, 997, 1, kBUnicode, 40, 1, 0, -1},
        {__LINE__, opener<CPtrN613AProperty>(), 0, &typeid(CPtrN613AStReceiptProperty), 437, 998, 998, 0, kB, 40, 1, 0, -1},
        {__LINE__, opener<CPtrN613DProperty>(), 1, &typeid(CPtrN613DStReceiptProperty), 997, 998, 997, 1, kBUnicode, 40, 1, 0, -1},
        {__LINE__, opener<CPtrN613BMltProperty>(), 0, &typeid(CPtrN613BStReceiptProperty), 932, 11, 11, 0, kMlt, 1, 3, 1, 0},
        {__LINE__, opener<CPtrN613BMltProperty>(), 1, &typeid(CPtrN613BStReceiptProperty), 932, 11, 11, 0, kMlt, 1, 3, 1, 0},
        {__LINE__, opener<CPtrN613AMltProperty>(), 0, &typeid(CPtrN613AStReceiptProperty), 932, 11, 11, 0, kMlt, 1, 3, 1, 0},
        {__LINE__, opener<CPtrN613DMltProperty>(), 0, &typeid(CPtrN613DStReceiptProperty), 932, 11, 11, 0, kMlt, 1, 3, 1, 0},
        {__LINE__, opener<CPtrN613BMltBMProperty>(), 1, &typeid(CPtrN613BMltBMStReceiptProperty), 936, 11, 11, 0, kMltBM, 1, 3, 0, 1},
        {__LINE__, opener<CPtrN613AMltBMProperty>(), 0, &typeid(CPtrN613AMltBMStReceiptProperty), 936, 11, 11, 0, kMltBM, 1, 3, 0, 1},
        {__LINE__, opener<CPtrN613DMltBMProperty>(), 0, &typeid(CPtrN613DMltBMStReceiptProperty), 936, 11, 11, 0, kMltBM, 1, 3, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        CPtrCommonProperty& p = row.open(*this, row.unicode);
        const CPtrStCommonProperty* receipt = p.Station(0);
        ASSERT_NE(receipt, nullptr);
        EXPECT_EQ(typeid(*receipt), *row.receipt);
        const CPtrStCommonProperty* slip = p.Station(1);
        const CPtrStCommonProperty* journal = p.Station(2);
        EXPECT_EQ(typeid(*slip), typeid(CPtrStCommonProperty));
        EXPECT_EQ(typeid(*journal), typeid(CPtrStCommonProperty));
        EXPECT_EQ(p.GetPropertyNumber(pid::CharacterSet, -1, 1), row.characterSet);
        EXPECT_EQ(p.GetPropertyNumber(pid::CapCharacterSet, -1, 1), row.capInternal);
        EXPECT_EQ(p.GetPropertyNumber(pid::CapCharacterSet, -1, 0), row.capApplication);
        EXPECT_EQ(p.GetPropertyNumber(pid::CapMapCharacterSet, -1, 1), row.capMap);
        EXPECT_EQ(p.GetPropertyString(pid::CharacterSetList, -1, 1), row.list);
        EXPECT_EQ(p.GetPropertyNumber(pid::FirmwareVersion, -1, 1), row.firmwareLevel);
        EXPECT_EQ(p.GetPropertyNumber(pid::MultiByteCommands, -1, 1), row.multiByteCommands);
        EXPECT_EQ(p.GetPropertyNumber(pid::MultilingualFontSetup, -1, 1), row.fontSetup);
        EXPECT_EQ(p.GetPropertyNumber(pid::MultilingualFont, -1, 1), row.fontSetup);
        if (row.gb18030 >= 0) {
            EXPECT_EQ(p.GetPropertyNumber(pid::Gb18030, -1, 1), row.gb18030);
        }
        EXPECT_EQ(p.GetPropertyString(pid::MultilingualFontItems, -1, 1),
                  row.fontSetup || row.gb18030 == 1 ? u"CHINA GB2312,CHINA GB18030,TAIWAN BIG-5,SOUTH ASIA"
                                                    : u"");
        // The values every class shares.
        EXPECT_EQ(p.GetPropertyNumber(pid::InfoKind, -1, 1), 1);
        EXPECT_EQ(p.GetPropertyNumber(pid::ModelId, -1, 1), 13);
        EXPECT_EQ(p.GetPropertyNumber(pid::StatusRequests, -1, 1), 1);
        EXPECT_EQ(p.GetPropertyNumber(pid::CompletionRequest, -1, 1), 1);
        EXPECT_EQ(p.GetPropertyNumber(pid::ClearBufferOnError, -1, 1), 0);
        EXPECT_EQ(p.GetPropertyNumber(pid::MemorySwitch, -1, 1), 1);
        EXPECT_EQ(p.GetPropertyNumber(pid::NvGraphics, -1, 1), 0x20000);
        EXPECT_EQ(p.GetPropertyNumber(pid::OrdinaryThai, -1, 1), 1);
        EXPECT_EQ(p.GetPropertyNumber(8501, -1, 1), 0) << "CapConcurrentJrnRec";
        EXPECT_EQ(p.GetPropertyNumber(pid::SingleByteMultilingual, -1, 1), 0);
        EXPECT_EQ(m_base->GetPropertyNumber(pid::CapUpdateFirmware), 1);
        EXPECT_EQ(p.GetPropertyString(pid::InternationalList, -1, 1),
                  u"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15");
        EXPECT_EQ(p.GetPropertyNumber(PIDX_ServiceObjectVersion, -1, 0), 1014001) << "the floor";
        EXPECT_EQ(p.GetPropertyString(pid::ServiceObjectDescription, -1, 0), CPtrN613BProperty::kDescription);
    }
}

TEST_F(N613PropertyTest, AVersionAboveTheFloorIsReportedAsItIs)
{
    CPtrCommonProperty& p = openAs<CPtrN613BMltProperty>(0);
    m_base->SetPropertyNumber(PIDX_ServiceObjectVersion, 1015002);
    EXPECT_EQ(p.GetPropertyNumber(PIDX_ServiceObjectVersion, -1, 0), 1015002);
}

TEST_F(N613PropertyTest, SingleByteModeOnBRebuildsOnceAndOnTheMultilingualClassEveryTime)
{
    auto& b = openAs<Counting<CPtrN613BProperty>>(0);
    b.parses = 0;
    b.SetPropertyNumber(pid::SingleByteMultilingual, 1, -1, 1);
    b.SetPropertyNumber(pid::SingleByteMultilingual, 1, -1, 1);
    EXPECT_EQ(b.parses, 1);
    EXPECT_EQ(b.GetPropertyNumber(pid::SingleByteMultilingual, -1, 1), 1);
    EXPECT_EQ(b.GetPropertyString(pid::CharacterSetList, -1, 1), u"120,121,126,130,131,437");
    EXPECT_EQ(b.GetPropertyNumber(pid::CharacterSet, -1, 1), 437);
    EXPECT_EQ(b.GetPropertyNumber(pid::CapCharacterSet, -1, 0), 11);

    auto& mlt = openAs<Counting<CPtrN613BMltProperty>>(0);
    mlt.parses = 0;
    mlt.SetPropertyNumber(pid::SingleByteMultilingual, 1, -1, 1);
    mlt.SetPropertyNumber(pid::SingleByteMultilingual, 1, -1, 1);
    EXPECT_EQ(mlt.parses, 2);
    // Off again: the multi-byte list with 932.
    mlt.SetPropertyNumber(pid::SingleByteMultilingual, 0, -1, 1);
    EXPECT_EQ(mlt.GetPropertyString(pid::CharacterSetList, -1, 1), kMlt);
    EXPECT_EQ(mlt.GetPropertyNumber(pid::CharacterSet, -1, 1), 932);
    EXPECT_EQ(mlt.GetPropertyNumber(pid::CapMapCharacterSet, -1, 1), 0);
    EXPECT_EQ(mlt.GetPropertyNumber(pid::CapCharacterSet, -1, 0), 11);
}

TEST_F(N613PropertyTest, SingleByteModeWithUnicodeMapsTo997)
{
    CPtrCommonProperty& p = openAs<CPtrN613BMltProperty>(1);
    p.SetPropertyNumber(pid::SingleByteMultilingual, 1, -1, 1);
    EXPECT_EQ(p.GetPropertyString(pid::CharacterSetList, -1, 1), u"120,121,126,130,131,437,997");
    EXPECT_EQ(p.GetPropertyNumber(pid::CharacterSet, -1, 1), 997);
    EXPECT_EQ(p.GetPropertyNumber(pid::CapMapCharacterSet, -1, 1), 1);
    EXPECT_EQ(p.GetPropertyNumber(pid::CapCharacterSet, -1, 0), 997);
}

TEST_F(N613PropertyTest, CodePageReplacementBySingleByteMode)
{
    CPtrCommonProperty& p = openAs<CPtrN613BMltProperty>(0);
    p.ReplaceMultiByteCodePage(936);
    EXPECT_EQ(p.GetPropertyNumber(pid::CharacterSet, -1, 1), 936)
        << "multi-byte mode: the common replacement";
    EXPECT_EQ(p.GetPropertyString(pid::CharacterSetList, -1, 1),
              u"254,255,437,850,852,858,860,863,865,866,936,998,999,1252");

    p.SetPropertyNumber(pid::SingleByteMultilingual, 1, -1, 1);
    struct Row {
        LONG codePage, expected;
    };
    for (const Row& row : {Row{997, 437}, Row{950, 437}, Row{874, 874}, Row{1258, 1258}, Row{437, 437}}) {
        SCOPED_TRACE(row.codePage);
        p.ReplaceMultiByteCodePage(row.codePage);
        EXPECT_EQ(p.GetPropertyNumber(pid::CharacterSet, -1, 1), row.expected);
    }
    EXPECT_EQ(p.GetPropertyString(pid::CharacterSetList, -1, 1), u"120,121,126,130,131,437")
        << "the list stays";
}

TEST_F(N613PropertyTest, Gb18030FlagAndTheBlackMarkPaper)
{
    CPtrCommonProperty& mlt = openAs<CPtrN613BMltProperty>(0);
    mlt.SetPropertyNumber(pid::Gb18030, 5, -1, 1);
    EXPECT_EQ(mlt.GetPropertyNumber(pid::Gb18030, 0, 0), 1) << "any value not 0 is 1, any station index";
    mlt.SetPropertyNumber(pid::Gb18030, 0, 2, 0);
    EXPECT_EQ(mlt.GetPropertyNumber(pid::Gb18030, -1, 1), 0);

    CPtrCommonProperty& bm = openAs<CPtrN613BMltBMProperty>(0);
    const LONG plain = bm.GetPropertyNumber(stid::LineWidth, 0, 1);
    bm.SetPropertyNumber(impactid::PaperKind, 1, 0, 1);
    EXPECT_NE(bm.GetPropertyNumber(stid::LineWidth, 0, 1), plain)
        << "the receipt switched to black-mark paper";
    bm.SetPropertyNumber(impactid::PaperKind, 0, 0, 1);
    EXPECT_EQ(bm.GetPropertyNumber(stid::LineWidth, 0, 1), plain);
    bm.SetPropertyNumber(impactid::PaperKind, 1, 7, 1);
    EXPECT_EQ(bm.GetPropertyNumber(stid::LineWidth, 0, 1), plain) << "no station of that index: nothing";
}

}   // namespace
