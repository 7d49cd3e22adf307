// The N576 property classes over the real store, read from the registry as the control reads
// them: the receipt station of each class, the character sets with and without Unicode, the maker
// values, the version floor and descriptions, the single-byte mode switch (CharacterSet always an
// entry of the list in force), the multi-byte code page replacement and the black-mark paper.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/impact/common/ImpactIds.h"
#include "posprinter/models/impact/n576/CPtrN576Property.h"
#include "posprinter/models/impact/common/CPtrN613StReceiptProperty.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/StoreFixture.h"

#include <functional>
#include <string>
#include <typeinfo>

using namespace plat::opos;

using namespace posprinter;
using namespace printerkit::testing;

namespace {

class N576PropertyTest : public StoreTest {
public:
    template <class P> P& openAs(LONG unicode, LONG version = 1000000)
    {
        m_store.reset();
        m_base = std::make_unique<SoPropertyDouble>();
        m_base->SetPropertyNumber(PIDX_ServiceObjectVersion, version);
        auto store = std::make_unique<P>(m_base.get());
        P& p = *store;
        m_store = std::move(store);
        m_store->SetUnicodeFunction(unicode);
        m_store->ReadRegistrySettings(kDevice);
        return p;
    }
};

using Opener = std::function<CPtrCommonProperty&(N576PropertyTest&, LONG)>;
template <class P> Opener opener()
{
    return [](N576PropertyTest& t, LONG unicode) -> CPtrCommonProperty& { return t.openAs<P>(unicode); };
}

const char16_t kMlt[] = u"254,255,437,936";
const char16_t kMltFonts[] = u"CHINA GB2312,CHINA GB18030";

TEST_F(N576PropertyTest, EachClassWithAndWithoutUnicode)
{
    struct Row {
        int line;
        Opener open;
        LONG unicode;
        const std::type_info* receipt;
        LONG modelId, characterSet, capInternal, capApplication, capMap;
        const char16_t* list;
        const char16_t* international;
        LONG firmwareLevel, multiByteCommands;
        const char16_t* fonts;
        const char16_t* description;
    };
    const char16_t* b = CPtrN576BProperty::kDescription;
    const char16_t* ank = CPtrN576BAnkProperty::kAnkDescription;
    const Row rows[] = {
        {__LINE__, opener<CPtrN576BProperty>(), 0, &typeid(CPtrN576BStReceiptProperty), 13, 437, 998, 998, 0, u"254,255,437", u"0,15", 40, 1, u"", b},
        {__LINE__, opener<CPtrN576BProperty>(), 1, &typeid(CPtrN576BStReceiptProperty), 13, 997, 998, 997, 1, u"254,255,437,997", u"0,15", 40, 1, u"", b},
        {__LINE__, opener<CPtrN576BAnkProperty>(), 0, &typeid(CPtrN576BAnkStReceiptProperty), 156, 437, 998, 998, 0, u"254,255,437,850,1252", u"0,7,11,12,15", 40, 1, u"", ank},
        {__LINE__, opener<CPtrN576BAnkProperty>(), 1, &typeid(CPtrN576BAnkStReceiptProperty), 156, 997, 998, 997, 1, u"254,255,437,850,997,1252", u"0,7,11,12,15", 40, 1, u"", ank},
        {__LINE__, opener<CPtrN576DProperty>(), 0, &typeid(CPtrN576DStReceiptProperty), 13, 437, 998, 998, 0, u"254,255,437", u"0,15", 40, 1, u"", b},
        {__LINE__, opener<CPtrN576BMltProperty>(), 0, &typeid(CPtrN576BStReceiptProperty), 13, 936, 11, 11, 0, kMlt, u"0,15", 1, 3, kMltFonts, b},
        {__LINE__, opener<CPtrN576BMltProperty>(), 1, &typeid(CPtrN576BStReceiptProperty), 13, 936, 11, 11, 0, kMlt, u"0,15", 1, 3, kMltFonts, b},
        {__LINE__, opener<CPtrN576DMltProperty>(), 0, &typeid(CPtrN576DStReceiptProperty), 13, 936, 11, 11, 0, kMlt, u"0,15", 1, 3, kMltFonts, b},
        {__LINE__, opener<CPtrN576BMltBMProperty>(), 0, &typeid(CPtrN576BMltBMStReceiptProperty), 13, 936, 11, 11, 0, kMlt, u"0,15", 1, 3, kMltFonts, b},
        {__LINE__, opener<CPtrN576DMltBMProperty>(), 0, &typeid(CPtrN576DMltBMStReceiptProperty), 13, 936, 11, 11, 0, kMlt, u"0,15", 1, 3, kMltFonts, b},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        CPtrCommonProperty& p = row.open(*this, row.unicode);
        const CPtrStCommonProperty* receipt = p.Station(0);
        ASSERT_NE(receipt, nullptr);
        EXPECT_EQ(typeid(*receipt), *row.receipt);
        const CPtrStCommonProperty* slip = p.Station(1);
        const CPtrStCommonProperty* journal = p.Station(2);
        ASSERT_NE(slip, nullptr);
        ASSERT_NE(journal, nullptr);
        EXPECT_EQ(typeid(*slip), typeid(CPtrStCommonProperty));
        EXPECT_EQ(typeid(*journal), typeid(CPtrStCommonProperty));
        EXPECT_EQ(p.GetPropertyNumber(pid::ModelId, -1, 1), row.modelId);
        EXPECT_EQ(p.GetPropertyNumber(pid::CharacterSet, -1, 1), row.characterSet);
        EXPECT_EQ(p.GetPropertyNumber(pid::CapCharacterSet, -1, 1), row.capInternal);
        EXPECT_EQ(p.GetPropertyNumber(pid::CapCharacterSet, -1, 0), row.capApplication);
        EXPECT_EQ(p.GetPropertyNumber(pid::CapMapCharacterSet, -1, 1), row.capMap);
        EXPECT_EQ(p.GetPropertyString(pid::CharacterSetList, -1, 1), row.list);
        EXPECT_EQ(p.GetPropertyString(pid::InternationalList, -1, 1), row.international);
        EXPECT_EQ(p.GetPropertyNumber(pid::FirmwareVersion, -1, 1), row.firmwareLevel);
        EXPECT_EQ(p.GetPropertyNumber(pid::MultiByteCommands, -1, 1), row.multiByteCommands);
        EXPECT_EQ(p.GetPropertyString(pid::MultilingualFontItems, -1, 1), row.fonts);
        EXPECT_EQ(p.GetPropertyString(pid::ServiceObjectDescription, -1, 0), row.description);
        // The values every class shares.
        EXPECT_EQ(p.GetPropertyNumber(pid::MultilingualFontSetup, -1, 1), 0)
            << "the multilingual font is not applied at open";
        EXPECT_EQ(p.GetPropertyNumber(pid::MultilingualFont, -1, 1), 0);
        EXPECT_EQ(p.GetPropertyNumber(pid::InfoKind, -1, 1), 1);
        EXPECT_EQ(p.GetPropertyNumber(pid::MemorySwitch, -1, 1), 1);
        EXPECT_EQ(p.GetPropertyNumber(pid::NvGraphics, -1, 1), 0x20000);
        EXPECT_EQ(p.GetPropertyNumber(pid::OrdinaryThai, -1, 1), 0);
        EXPECT_EQ(p.GetPropertyNumber(pid::SingleByteMultilingual, -1, 1), 0);
        EXPECT_EQ(p.GetPropertyNumber(PIDX_ServiceObjectVersion, -1, 0), 1014003) << "the floor";
    }
}

TEST_F(N576PropertyTest, TheVersionFloor)
{
    struct Row {
        LONG held, reported;
    };
    for (const Row& row : {Row{1013000, 1014003}, Row{1014001, 1014003}, Row{1014003, 1014003}, Row{1015000, 1015000}}) {
        SCOPED_TRACE(row.held);
        EXPECT_EQ(
            openAs<CPtrN576BAnkProperty>(0, row.held).GetPropertyNumber(PIDX_ServiceObjectVersion, -1, 0),
            row.reported);
        EXPECT_EQ(
            openAs<CPtrN576BMltBMProperty>(0, row.held).GetPropertyNumber(PIDX_ServiceObjectVersion, -1, 0),
            row.reported);
    }
}

// Whichever way the single-byte mode goes, CharacterSet is an entry of CharacterSetList.
TEST_F(N576PropertyTest, SingleByteModeKeepsCharacterSetInTheList)
{
    struct Row {
        int line;
        Opener open;
        LONG unicode;
        const char16_t* singleList;
        LONG singleSet, singleCap;
        const char16_t* multiList;
        LONG multiSet;
    };
    const Row rows[] = {
        {__LINE__, opener<CPtrN576BProperty>(), 0, u"120,121,126,130,131,437", 437, 11, u"254,255,437", 437},
        {__LINE__, opener<CPtrN576BProperty>(), 1, u"120,121,126,130,131,437,997", 997, 997, u"254,255,437,997", 437},
        {__LINE__, opener<CPtrN576BAnkProperty>(), 0, u"120,121,126,130,131,437", 437, 11, u"254,255,437", 437},
        {__LINE__, opener<CPtrN576BMltProperty>(), 0, u"120,121,126,130,131,437", 437, 11, kMlt, 936},
        {__LINE__, opener<CPtrN576BMltProperty>(), 1, u"120,121,126,130,131,437,997", 997, 997, kMlt, 936},
        {__LINE__, opener<CPtrN576DMltBMProperty>(), 0, u"120,121,126,130,131,437", 437, 11, kMlt, 936},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        CPtrCommonProperty& p = row.open(*this, row.unicode);
        p.SetPropertyNumber(pid::SingleByteMultilingual, 1, -1, 1);
        EXPECT_EQ(p.GetPropertyNumber(pid::SingleByteMultilingual, -1, 1), 1);
        EXPECT_EQ(p.GetPropertyString(pid::CharacterSetList, -1, 1), row.singleList);
        EXPECT_EQ(p.GetPropertyNumber(pid::CharacterSet, -1, 1), row.singleSet);
        EXPECT_EQ(p.GetPropertyNumber(pid::CapCharacterSet, -1, 0), row.singleCap);
        p.SetPropertyNumber(pid::SingleByteMultilingual, 0, -1, 1);
        EXPECT_EQ(p.GetPropertyString(pid::CharacterSetList, -1, 1), row.multiList);
        EXPECT_EQ(p.GetPropertyNumber(pid::CharacterSet, -1, 1), row.multiSet)
            << "not 932, which no list holds";
        EXPECT_EQ(p.GetPropertyNumber(pid::CapMapCharacterSet, -1, 1), 0);
    }
}

TEST_F(N576PropertyTest, MultiByteCodePageReplacement)
{
    CPtrCommonProperty& p = openAs<CPtrN576BMltProperty>(0);
    struct Row {
        LONG codePage, characterSet;
        const char16_t* list;
    };
    // Multi-byte mode: the list's multi-byte entry follows the code page.
    for (const Row& row : {Row{950, 950, u"254,255,437,950"}, Row{874, 874, u"254,255,437,874"},
                           Row{874, 874, u"254,255,437,874"}, Row{936, 936, kMlt}}) {
        SCOPED_TRACE(row.codePage);
        p.ReplaceMultiByteCodePage(row.codePage);
        EXPECT_EQ(p.GetPropertyNumber(pid::CharacterSet, -1, 1), row.characterSet);
        EXPECT_EQ(p.GetPropertyString(pid::CharacterSetList, -1, 1), row.list);
    }
    // A replacement survives a round trip through the single-byte mode.
    p.ReplaceMultiByteCodePage(950);
    p.SetPropertyNumber(pid::SingleByteMultilingual, 1, -1, 1);
    p.SetPropertyNumber(pid::SingleByteMultilingual, 0, -1, 1);
    EXPECT_EQ(p.GetPropertyString(pid::CharacterSetList, -1, 1), u"254,255,437,950");
    EXPECT_EQ(p.GetPropertyNumber(pid::CharacterSet, -1, 1), 950);

    // Single-byte mode: only 437, 874 and 1258 are taken, the list stays.
    p.SetPropertyNumber(pid::SingleByteMultilingual, 1, -1, 1);
    for (const Row& row : {Row{936, 437, nullptr}, Row{874, 874, nullptr}, Row{1258, 1258, nullptr}}) {
        SCOPED_TRACE(row.codePage);
        p.ReplaceMultiByteCodePage(row.codePage);
        EXPECT_EQ(p.GetPropertyNumber(pid::CharacterSet, -1, 1), row.characterSet);
        EXPECT_EQ(p.GetPropertyString(pid::CharacterSetList, -1, 1), u"120,121,126,130,131,437");
    }
}

TEST_F(N576PropertyTest, Gb18030FlagAndTheBlackMarkPaper)
{
    CPtrCommonProperty& mlt = openAs<CPtrN576BMltProperty>(0);
    EXPECT_EQ(mlt.GetPropertyNumber(pid::Gb18030, -1, 1), 0) << "GB mode 0 after open";
    mlt.SetPropertyNumber(pid::Gb18030, 5, -1, 1);
    EXPECT_EQ(mlt.GetPropertyNumber(pid::Gb18030, -1, 1), 1);

    CPtrCommonProperty& bm = openAs<CPtrN576BMltBMProperty>(0);
    EXPECT_EQ(bm.GetPropertyNumber(pid::Gb18030, -1, 1), 0);
    bm.SetPropertyNumber(impactid::PaperKind, 1, 7, 1);   // no station of that index: nothing
    EXPECT_EQ(bm.GetPropertyNumber(impactid::PaperKind, 0, 1), 0);
    bm.SetPropertyNumber(impactid::PaperKind, 1, 0, 1);
    EXPECT_EQ(bm.GetPropertyNumber(impactid::PaperKind, 0, 1), 1) << "handed to the receipt";
    EXPECT_EQ(bm.GetPropertyNumber(impactid::PaperKind, 2, 1), 0);
}

}   // namespace
