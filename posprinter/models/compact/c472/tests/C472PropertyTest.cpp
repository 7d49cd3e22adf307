// The C472 property classes over the real store, read from the registry as the control reads
// them: each class's receipt station, character sets with and without Unicode, model id, reported
// service version and description, and the multilingual lists the store switches between.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/compact/c472/CPtrC472Property.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/parts/tests/StoreFixture.h"
#include "posprinter/models/compact/c472/CPtrC472StReceiptProperty.h"

#include <functional>
#include <typeinfo>

using namespace plat::opos;

using namespace posprinter;
using namespace posprinter::testing;

namespace {

class C472PropertyTest : public StoreTest {
public:
    template <class P> CPtrCommonProperty& openAt(LONG unicode, LONG version)
    {
        CPtrCommonProperty& p = open<P>(unicode);
        m_base->SetPropertyNumber(PIDX_ServiceObjectVersion, version);
        return p;
    }
};

struct Row {
    const char* name;
    std::function<CPtrCommonProperty&(C472PropertyTest&, LONG unicode)> open;
    const std::type_info& receipt;
    LONG unicode;
    LONG characterSet, capInternal, capReported, capMap, modelId, version;
    const char16_t* listHas;   // an item the character-set list holds (",997," and the like)
    const char* source;
};

template <class P> auto opener()
{
    return [](C472PropertyTest& t, LONG unicode) -> CPtrCommonProperty& {
        return t.openAt<P>(unicode, 1013500);
    };
}

TEST_F(C472PropertyTest, EveryClassItsStationCharacterSetsAndVersion)
{
    // Version: the common object holds 1013500 in every row.
    const Row rows[] = {
        /*  0*/ {"C472", opener<CPtrC472Property>(), typeid(CPtrC472StReceiptProperty), 0, 437, 998, 10, 0,
                 99, 1013500, u",998,", "family values; the reported set is the store's; version unchanged"},
        /*  1*/
        {"C472Ank", opener<CPtrC472AnkProperty>(), typeid(CPtrC472StReceiptProperty), 0, 437, 998, 998, 0, 99,
         1014001, u",998,", "single-byte set without Unicode; version at least 1014001"},
        /*  2*/
        {"C472Ank Unicode", opener<CPtrC472AnkProperty>(), typeid(CPtrC472StReceiptProperty), 1, 997, 998,
         997, 1, 99, 1014001, u",997,", "Unicode: 997 outside, 998 inside"},
        /*  3*/
        {"C473Ank", opener<CPtrC473AnkProperty>(), typeid(CPtrC473StReceiptProperty), 0, 437, 998, 998, 0, 99,
         1014001, u",998,", "own station, its base's version rule"},
        /*  4*/
        {"C532Ank", opener<CPtrC532AnkProperty>(), typeid(CPtrC532AnkStReceiptProperty), 0, 437, 998, 998, 0,
         100, 1014001, u",998,", "model id 100"},
        /*  5*/
        {"C533Ank", opener<CPtrC533AnkProperty>(), typeid(CPtrC533AnkStReceiptProperty), 1, 997, 998, 997, 1,
         100, 1014001, u",997,", "C532's values over its own station"},
        /*  6*/
        {"C53IIILAnk", opener<CPtrC53IIILAnkProperty>(), typeid(CPtrC53IIILAnkStReceiptProperty), 0, 437, 998,
         998, 0, 100, 1014001, u",998,", "C532's values over its own station"},
        /*  7*/
        {"C532Mlt", opener<CPtrC532MltProperty>(), typeid(CPtrC532MltStReceiptProperty), 0, 932, 11, 11, 0,
         100, 1014001, u",932,", "multilingual without Unicode: 11 both ways, CharacterSet 932"},
        /*  8*/
        {"C532Mlt Unicode", opener<CPtrC532MltProperty>(), typeid(CPtrC532MltStReceiptProperty), 1, 932, 11,
         997, 0, 100, 1014001, u",932,", "multilingual with Unicode reports 997"},
        /*  9*/
        {"C533Mlt", opener<CPtrC533MltProperty>(), typeid(CPtrC533MltStReceiptProperty), 0, 932, 11, 11, 0,
         100, 1014001, u",932,", "C532Mlt's values over its own station"},
        /* 10*/
        {"C472Mode42C", opener<CPtrC472Mode42CProperty>(), typeid(CPtrC472Mode42CStReceiptProperty), 0, 437,
         998, 10, 0, 99, 1013500, u",998,", "the family's values over the 42-column station"},
        /* 11*/
        {"C472Mode42CAnk", opener<CPtrC472Mode42CAnkProperty>(), typeid(CPtrC472Mode42CStReceiptProperty), 1,
         997, 998, 997, 1, 99, 1014001, u",997,", "single-byte set in 42 columns"},
        /* 12*/
        {"C473Mode42CAnk", opener<CPtrC473Mode42CAnkProperty>(), typeid(CPtrC473Mode42CStReceiptProperty), 0,
         437, 998, 998, 0, 99, 1014001, u",998,", "own 42-column station"},
        /* 13*/
        {"C532Mode42CAnk", opener<CPtrC532Mode42CAnkProperty>(), typeid(CPtrC532Mode42CAnkStReceiptProperty),
         0, 437, 998, 998, 0, 100, 1014001, u",998,", "model id 100 in 42 columns"},
        /* 14*/
        {"C533Mode42CAnk", opener<CPtrC533Mode42CAnkProperty>(), typeid(CPtrC533Mode42CAnkStReceiptProperty),
         0, 437, 998, 998, 0, 100, 1014001, u",998,", "own 42-column station"},
        /* 15*/
        {"C532Mode42CMlt", opener<CPtrC532Mode42CMltProperty>(), typeid(CPtrC532Mode42CMltStReceiptProperty),
         0, 932, 11, 11, 0, 100, 1013500, u",932,", "its lowest version is 1013001: 1013500 unchanged"},
        /* 16*/
        {"C533Mode42CMlt", opener<CPtrC533Mode42CMltProperty>(), typeid(CPtrC533Mode42CMltStReceiptProperty),
         0, 932, 11, 11, 0, 100, 1013500, u",932,", "its base's version rule"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << " " << row.name << ": " << row.source);
        CPtrCommonProperty& p = row.open(*this, row.unicode);
        const CPtrStCommonProperty* receipt = p.Station(0);
        const CPtrStCommonProperty* slip = p.Station(1);
        const CPtrStCommonProperty* journal = p.Station(2);
        ASSERT_TRUE(receipt && slip && journal);
        EXPECT_EQ(typeid(*receipt), row.receipt);
        EXPECT_EQ(typeid(*slip), typeid(CPtrStCommonProperty));
        EXPECT_EQ(typeid(*journal), typeid(CPtrStCommonProperty));
        EXPECT_EQ(p.GetPropertyNumber(pid::CharacterSet, -1, 0), row.characterSet);
        EXPECT_EQ(p.GetPropertyNumber(pid::CapCharacterSet, -1, 1), row.capInternal);
        EXPECT_EQ(p.GetPropertyNumber(pid::CapCharacterSet, -1, 0), row.capReported);
        EXPECT_EQ(p.GetPropertyNumber(pid::CapMapCharacterSet, -1, 0), row.capMap);
        EXPECT_EQ(p.GetPropertyNumber(pid::ModelId, -1, 1), row.modelId);
        EXPECT_EQ(p.GetPropertyNumber(PIDX_ServiceObjectVersion, -1, 0), row.version);
        const std::u16string list = u"," + p.GetPropertyString(pid::CharacterSetList, -1, 0) + u",";
        EXPECT_NE(list.find(row.listHas), std::u16string::npos);
        EXPECT_EQ(p.GetPropertyString(pid::ServiceObjectDescription, -1, 0)
                      .rfind(u"TALVO POS Printer OPOS Service Object", 0),
                  0u);
        // The family's device values hold in every class.
        EXPECT_EQ(p.GetPropertyNumber(pid::InfoKind, -1, 1), 2);
        EXPECT_EQ(p.GetPropertyNumber(pid::MemorySwitch, -1, 1), 1);
        EXPECT_EQ(p.GetPropertyNumber(pid::NvGraphics, -1, 1), 0x40000);
        EXPECT_EQ(p.GetPropertyNumber(504, -1, 1), 1);
        // A character set of the list is taken from the application; one outside it is not.
        p.SetPropertyNumber(pid::CharacterSet, 850, -1, 0);
        EXPECT_EQ(rc(), plat::opos::OPOS_SUCCESS);
        p.SetPropertyNumber(pid::CharacterSet, 12345, -1, 0);
        EXPECT_EQ(rc(), plat::opos::OPOS_E_ILLEGAL);
    }
}

TEST_F(C472PropertyTest, AVersionBelowTheLowestIsRaised)
{
    CPtrCommonProperty& mlt42 = openAt<CPtrC532Mode42CMltProperty>(0, 1013000);
    EXPECT_EQ(mlt42.GetPropertyNumber(PIDX_ServiceObjectVersion, -1, 0), 1013001);
    CPtrCommonProperty& family = openAt<CPtrC472Property>(0, 1013000);
    EXPECT_EQ(family.GetPropertyNumber(PIDX_ServiceObjectVersion, -1, 0), 1013000);
}

TEST_F(C472PropertyTest, MultilingualListsSwitchWithTheSingleByteMode)
{
    CPtrCommonProperty& p = openAt<CPtrC532MltProperty>(0, 1013500);
    EXPECT_EQ(p.GetPropertyNumber(pid::MultiByteCommands, -1, 1), 3);
    EXPECT_EQ(p.GetPropertyNumber(pid::MultilingualFontSetup, -1, 1), 1);
    EXPECT_EQ(p.GetPropertyString(pid::MultilingualFontItems, -1, 1),
              u"CHINA GB18030,TAIWAN BIG-5,VIETNAMESE,THAI 3 PASS,THAI 1 PASS");
    EXPECT_EQ(p.GetPropertyString(pid::InternationalList, -1, 1),
              u"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17");
    // Thai three-pass geometry of font mode 0: the first value, the sum of the others, each of them.
    const LONG thai[] = {36, 46, 15, 24, 7};
    for (LONG i = 0; i < 5; ++i) EXPECT_EQ(p.GetPropertyNumber(printerkit::stid::ThaiAscent + i, -1, 1), thai[i]) << "id " << i;

    p.SetPropertyNumber(pid::SingleByteMultilingual, 1, -1, 1);
    EXPECT_EQ(p.GetPropertyString(pid::CharacterSetList, -1, 0), u"120,121,126,130,131,437");
    EXPECT_EQ(p.GetPropertyString(pid::InternationalList, -1, 1), u"0,16");
    EXPECT_EQ(p.GetPropertyNumber(pid::CharacterSet, -1, 0), 437);
    p.SetPropertyNumber(pid::SingleByteMultilingual, 0, -1, 1);
    const std::u16string back = p.GetPropertyString(pid::CharacterSetList, -1, 0);
    EXPECT_NE((u"," + back + u",").find(u",932,"), std::u16string::npos) << "the two-byte list comes back";
    EXPECT_EQ(p.GetPropertyNumber(pid::CharacterSet, -1, 0), 932);

    // The font name is answered for any station index by the multilingual classes only.
    p.SetPropertyString(pid::MultilingualFontName, u"THAI 3 PASS", -1, 1);
    EXPECT_EQ(p.GetPropertyString(pid::MultilingualFontName, 0, 1), u"THAI 3 PASS");
    CPtrCommonProperty& ank = openAt<CPtrC472AnkProperty>(0, 1013500);
    ank.SetPropertyString(pid::MultilingualFontName, u"THAI 3 PASS", -1, 1);
    EXPECT_EQ(ank.GetPropertyString(pid::MultilingualFontName, -1, 1), u"THAI 3 PASS");
    EXPECT_EQ(ank.GetPropertyString(pid::MultilingualFontName, 0, 1), u"") << "a station's text of that id";
    CPtrCommonProperty& l = openAt<CPtrC53IIILAnkProperty>(0, 1013500);
    l.SetPropertyString(pid::MultilingualFontName, u"VIETNAMESE", -1, 1);
    EXPECT_EQ(l.GetPropertyString(pid::MultilingualFontName, 2, 1), u"VIETNAMESE");
}

}   // namespace
