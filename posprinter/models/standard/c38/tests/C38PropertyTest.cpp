// The C38 and C382 property classes over the real store, read from the registry as the control
// reads them: each class's receipt station, model id, character sets with and without Unicode,
// version floor and description; the multi-byte values (0x103F8 and 0x103FA as flags, 0x103F9 as
// written, the GB18030 flag) and the Thai list switch 0x203EC.
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/models/shared/CPtrC465StReceiptProperty.h"
#include "posprinter/models/standard/c38/CPtrC38Property.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/StoreFixture.h"

#include <functional>
#include <string>
#include <typeinfo>

using namespace plat::opos;

using namespace posprinter;
using namespace posprinter::testing;

namespace {

class C38PropertyTest : public StoreTest {
public:
    template <class P> CPtrCommonProperty& openAs(LONG unicode, LONG version = 1000000)
    {
        m_store.reset();
        m_base = std::make_unique<SoPropertyDouble>();
        m_base->SetPropertyString(pid::DeviceName, u"QV-C38");
        m_base->SetPropertyNumber(PIDX_ServiceObjectVersion, version);
        m_store = std::make_unique<P>(m_base.get());
        m_store->SetUnicodeFunction(unicode);
        m_store->ReadRegistrySettings(kDevice);
        return *m_store;
    }
};

using Opener = std::function<CPtrCommonProperty&(C38PropertyTest&, LONG unicode)>;
template <class P> Opener opener()
{
    return [](C38PropertyTest& t, LONG unicode) -> CPtrCommonProperty& { return t.openAs<P>(unicode); };
}

const std::u16string kC382List =
    u"120,121,126,130,131,150,151,152,153,154,155,255,437,720,737,775,850,851,852,853,855,857,858,860,861,"
    u"862,863,864,865,866,869,998,999,1098,1125,1250,1251,1252,1253,1254,1255,1256,1257,1258";
const std::u16string kC382UnicodeList =
    u"120,121,126,130,131,150,151,152,153,154,155,255,437,720,737,775,850,851,852,853,855,857,858,860,861,"
    u"862,863,864,865,866,869,997,998,999,1098,1125,1250,1251,1252,1253,1254,1255,1256,1257,1258";
const std::u16string kC382MultiByteList =
    u"120,121,126,130,131,150,151,152,153,154,155,255,437,720,737,775,850,851,852,853,855,857,858,860,861,"
    u"862,863,864,865,866,869,932,998,999,1098,1125,1250,1251,1252,1253,1254,1255,1256,1257,1258";
const std::u16string kInternational16 = u"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15";
const std::u16string kInternational18 = u"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17";

TEST_F(C38PropertyTest, EveryClassItsStationCharacterSetsAndVersion)
{
    struct Row {
        int line;
        Opener open;
        const std::type_info& receipt;
        LONG unicode;
        LONG characterSet, capInternal, capReported, capMap;
        std::u16string list, international;
        const char* description;
        const char* source;
    };
    const Row rows[] = {
        {__LINE__, opener<CPtrC38Property>(), typeid(CPtrC38StReceiptProperty), 0, 437, 998, 998, 0,
         u"255,437,850,852,858,860,863,865,866,998,999,1252", kInternational16, "QV-C38 series", "C38"},
        {__LINE__, opener<CPtrC38Property>(), typeid(CPtrC38StReceiptProperty), 1, 997, 998, 997, 1,
         u"255,437,850,852,858,860,863,865,866,997,998,999,1252", kInternational16, "QV-C38 series",
         "C38 with Unicode: 997 in the list"},
        {__LINE__, opener<CPtrC38MltProperty>(), typeid(CPtrC38MltStReceiptProperty), 1, 932, 11, 11, 0,
         u"255,437,850,852,858,860,863,865,866,932,998,999,1252", kInternational16, "QV-C38 multilingual",
         "C38 multi-byte: 932 and 11 even with Unicode"},
        {__LINE__, opener<CPtrC382Property>(), typeid(CPtrC382StReceiptProperty), 0, 437, 998, 998, 0,
         kC382List, kInternational18, "QV-C38II series", "C382: the long list without 997"},
        {__LINE__, opener<CPtrC382Property>(), typeid(CPtrC382StReceiptProperty), 1, 997, 998, 997, 1,
         kC382UnicodeList, kInternational18, "QV-C38II series", "C382 with Unicode: 997 between 869 and 998"},
        {__LINE__, opener<CPtrC382MltProperty>(), typeid(CPtrC382MltStReceiptProperty), 1, 932, 11, 997, 0,
         kC382MultiByteList, kInternational18, "QV-C38II multilingual",
         "C382 multi-byte: reported 997 with Unicode"},
        {__LINE__, opener<CPtrC382MltProperty>(), typeid(CPtrC382MltStReceiptProperty), 0, 932, 11, 11, 0,
         kC382MultiByteList, kInternational18, "QV-C38II multilingual",
         "C382 multi-byte without Unicode: 11"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        CPtrCommonProperty& p = row.open(*this, row.unicode);
        ASSERT_NE(p.Station(0), nullptr);
        const CPtrStCommonProperty& receipt = *p.Station(0);
        EXPECT_EQ(typeid(receipt), row.receipt);
        const CPtrStCommonProperty& slip = *p.Station(1);
        EXPECT_EQ(typeid(slip), typeid(CPtrStCommonProperty));
        EXPECT_EQ(p.GetPropertyNumber(pid::ModelId, -1, 1), 104);
        EXPECT_EQ(p.GetPropertyNumber(pid::MemorySwitch, -1, 1), 1);
        EXPECT_EQ(p.GetPropertyNumber(pid::CharacterSet, -1, 0), row.characterSet);
        EXPECT_EQ(p.GetPropertyNumber(pid::CapCharacterSet, -1, 1), row.capInternal);
        EXPECT_EQ(p.GetPropertyNumber(pid::CapCharacterSet, -1, 0), row.capReported);
        EXPECT_EQ(p.GetPropertyNumber(pid::CapMapCharacterSet, -1, 0), row.capMap);
        EXPECT_EQ(p.GetPropertyString(pid::CharacterSetList, -1, 0), row.list);
        EXPECT_EQ(p.GetPropertyString(pid::InternationalList, -1, 1), row.international);
        EXPECT_EQ(p.GetPropertyNumber(PIDX_ServiceObjectVersion, -1, 0), 1014001) << "the floor";
        EXPECT_NE(
            plat::toUtf8(p.GetPropertyString(pid::ServiceObjectDescription, -1, 0)).find(row.description),
            std::string::npos);
    }
}

TEST_F(C38PropertyTest, TheMultiByteValues)
{
    for (bool c382 : {false, true}) {
        SCOPED_TRACE(c382 ? "C382" : "C38");
        CPtrCommonProperty& p = c382 ? openAs<CPtrC382MltProperty>(0) : openAs<CPtrC38MltProperty>(0);
        EXPECT_EQ(p.GetPropertyNumber(pid::MultilingualFontSetup, -1, 1), 1);
        EXPECT_EQ(p.GetPropertyNumber(pid::MultilingualFont, -1, 1), 1);
        EXPECT_EQ(p.GetPropertyNumber(pid::MultiByteCommands, -1, 1), 3);
        EXPECT_EQ(p.GetPropertyString(pid::MultilingualFontItems, -1, 1),
                  u"CHINA GB18030,TAIWAN BIG-5,VIETNAMESE,THAI 3 PASS,THAI 1 PASS");
        p.SetPropertyNumber(pid::ThaiAllowed, 5, -1, 1);
        EXPECT_EQ(p.GetPropertyNumber(pid::ThaiAllowed, -1, 1), 1) << "0x103F8 is a flag";
        p.SetPropertyNumber(pid::ThaiOnePass, 5, -1, 1);
        EXPECT_EQ(p.GetPropertyNumber(pid::ThaiOnePass, -1, 1), 5) << "0x103F9 as written";
        p.SetPropertyNumber(pid::CustomValue7Present, 7, -1, 1);
        EXPECT_EQ(p.GetPropertyNumber(pid::CustomValue7Present, -1, 1), 1);
        EXPECT_EQ(p.GetPropertyNumber(pid::Gb18030, -1, 1), 0);
        p.SetPropertyNumber(pid::Gb18030, 9, 0, 0);
        EXPECT_EQ(p.GetPropertyNumber(pid::Gb18030, 2, 0), 1) << "the GB18030 flag for any station";
        // The Thai list switch: the one-pass list with 874, back to the multi-byte list with 932.
        p.SetPropertyNumber(pid::ThaiOnePass, 1, -1, 1);
        p.SetPropertyString(pid::MultilingualFontName, u"THAI 1 PASS", -1, 1);
        p.SetPropertyNumber(pid::SingleByteMultilingual, 1, -1, 1);
        EXPECT_EQ(p.GetPropertyString(pid::CharacterSetList, -1, 0), u"437,874");
        EXPECT_EQ(p.GetPropertyNumber(pid::CharacterSet, -1, 0), 874);
        EXPECT_EQ(p.GetPropertyString(pid::InternationalList, -1, 1), u"0,16");
        p.SetPropertyNumber(pid::SingleByteMultilingual, 0, -1, 1);
        EXPECT_EQ(p.GetPropertyNumber(pid::CharacterSet, -1, 0), 932);
        // VIETNAMESE: the single-byte multilingual list with 437.
        p.SetPropertyString(pid::MultilingualFontName, u"VIETNAMESE", -1, 1);
        p.SetPropertyNumber(pid::SingleByteMultilingual, 1, -1, 1);
        EXPECT_EQ(p.GetPropertyString(pid::CharacterSetList, -1, 0), u"120,121,126,130,131,437");
        EXPECT_EQ(p.GetPropertyNumber(pid::CharacterSet, -1, 0), 437);
    }
}

TEST_F(C38PropertyTest, AVersionAboveTheFloorStays)
{
    CPtrCommonProperty& p = openAs<CPtrC38Property>(0, 1015000);
    EXPECT_EQ(p.GetPropertyNumber(PIDX_ServiceObjectVersion, -1, 0), 1015000);
}

}   // namespace
