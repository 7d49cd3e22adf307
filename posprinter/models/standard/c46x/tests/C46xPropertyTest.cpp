// The C46x property classes over the real store, read from the registry as the control reads them:
// each class's receipt station, firmware level, character sets with and without Unicode, version
// floor and description; the GB18030 flag of the multi-byte classes, the multilingual font name and
// list switch of the C464 multilingual class and the Tackpad class's liner-free paper mode.
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/models/shared/CPtrC465StReceiptProperty.h"
#include "posprinter/models/shared/CPtrC46xProperty.h"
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

class C46xPropertyTest : public StoreTest {
public:
    // A store of class P read from the registry for a device the common object names deviceName,
    // with the common object's ServiceObjectVersion 1000000.
    template <class P> CPtrCommonProperty& openAs(LONG unicode, const char16_t* deviceName = u"QV-C46III")
    {
        m_store.reset();
        m_base = std::make_unique<SoPropertyDouble>();
        m_base->SetPropertyString(pid::DeviceName, deviceName);
        m_base->SetPropertyNumber(PIDX_ServiceObjectVersion, 1000000);
        m_store = std::make_unique<P>(m_base.get());
        m_store->SetUnicodeFunction(unicode);
        m_store->ReadRegistrySettings(kDevice);
        return *m_store;
    }
};

using Opener = std::function<CPtrCommonProperty&(C46xPropertyTest&, LONG unicode)>;
template <class P> Opener opener(const char16_t* name = u"QV-C46III")
{
    return [name](C46xPropertyTest& t, LONG unicode) -> CPtrCommonProperty& { return t.openAs<P>(unicode, name); };
}

TEST_F(C46xPropertyTest, EveryClassItsStationFirmwareLevelCharacterSetsAndVersion)
{
    struct Row {
        int line;
        Opener open;
        const std::type_info& receipt;
        LONG unicode;
        LONG firmware, characterSet, capInternal, capReported, capMap, multiByte, version;
        bool has997, has932;
        const char* description;   // a part of ServiceObjectDescription
        const char* source;
    };
    const Row rows[] = {
        {__LINE__, opener<CPtrC462Property>(), typeid(CPtrC462StReceiptProperty), 0, 69, 437, 998, 998, 0, 1,
         1011001, false, false, "QV-C46II", "C462: its own values, floor 1011001"},
        {__LINE__, opener<CPtrC462Property>(u"qv-c46iirm"), typeid(CPtrC462StReceiptProperty), 0, 71, 437, 998,
         998, 0, 1, 1011001, false, false, "QV-C46II", "C462 named QV-C46IIRM in lower case: 71"},
        {__LINE__, opener<CPtrC462Property>(u"QV-C46IIR"), typeid(CPtrC462StReceiptProperty), 1, 71, 437, 998,
         998, 0, 1, 1011001, false, false, "QV-C46II", "QV-C46IIR: 71; Unicode changes nothing on a C462"},
        {__LINE__, opener<CPtrC462MltProperty>(), typeid(CPtrC462StReceiptProperty), 0, 69, 932, 11, 11, 0, 3,
         1011001, false, true, "QV-C46II", "C462 multi-byte"},
        {__LINE__, opener<CPtrC462R274JpnProperty>(), typeid(CPtrC462R274StReceiptJpnProperty), 0, 40, 932, 11,
         11, 0, 3, 1011001, false, true, "QV-C46II", "Japanese R274: 40"},
        {__LINE__, opener<CPtrC463Property>(), typeid(CPtrC463StReceiptProperty), 0, 97, 437, 998, 998, 0, 1,
         1014001, false, false, "QV-C46III", "C463 without Unicode, floor 1014001"},
        {__LINE__, opener<CPtrC463Property>(), typeid(CPtrC463StReceiptProperty), 1, 97, 997, 998, 997, 1, 1,
         1014001, true, false, "QV-C46III", "C463 with Unicode: 997 and CapMapCharacterSet"},
        {__LINE__, opener<CPtrC463MltProperty>(), typeid(CPtrC463MltStReceiptProperty), 1, 98, 932, 11, 11, 0, 3,
         1014001, false, true, "QV-C46III", "C463 multi-byte: 11 even with Unicode"},
        {__LINE__, opener<CPtrC463XProperty>(), typeid(CPtrC463XStReceiptProperty), 1, 97, 997, 998, 997, 1, 1,
         1014001, false, false, "QV-C46III", "C463X with Unicode: 997 but not in the list"},
        {__LINE__, opener<CPtrC463XMltProperty>(), typeid(CPtrC463XMltStReceiptProperty), 1, 98, 932, 11, 997, 1,
         3, 1014001, false, true, "QV-C46III", "C463X multi-byte: the reported set stays 997"},
        {__LINE__, opener<CPtrC463X274JpnProperty>(), typeid(CPtrC463X274JpnStReceiptProperty), 0, 98, 932, 11,
         998, 0, 3, 1014001, false, true, "QV-C46III", "C463X Japanese: the reported set stays 998"},
        {__LINE__, opener<CPtrC464Property>(), typeid(CPtrC464StReceiptProperty), 1, 100, 997, 998, 997, 1, 1,
         1014001, true, false, "QV-C46IV", "C464 with Unicode"},
        {__LINE__, opener<CPtrC464MltProperty>(), typeid(CPtrC464MltStReceiptProperty), 1, 100, 932, 11, 11, 0, 3,
         1014001, false, true, "QV-C46IV multilingual", "C464 multi-byte"},
        {__LINE__, opener<CPtrC464TackpadProperty>(), typeid(CPtrC464TackpadStReceiptProperty), 0, 100, 437, 998,
         998, 0, 1, 1014001, false, false, "Tackpad", "Tackpad"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        CPtrCommonProperty& p = row.open(*this, row.unicode);
        ASSERT_NE(p.Station(0), nullptr);
        const CPtrStCommonProperty& receipt = *p.Station(0);
        const CPtrStCommonProperty& slip = *p.Station(1);
        const CPtrStCommonProperty& journal = *p.Station(2);
        EXPECT_EQ(typeid(receipt), row.receipt);
        EXPECT_EQ(typeid(slip), typeid(CPtrStCommonProperty));
        EXPECT_EQ(typeid(journal), typeid(CPtrStCommonProperty));
        EXPECT_EQ(p.GetPropertyNumber(pid::FirmwareVersion, -1, 1), row.firmware);
        EXPECT_EQ(p.GetPropertyNumber(pid::CharacterSet, -1, 0), row.characterSet);
        EXPECT_EQ(p.GetPropertyNumber(pid::CapCharacterSet, -1, 1), row.capInternal);
        EXPECT_EQ(p.GetPropertyNumber(pid::CapCharacterSet, -1, 0), row.capReported);
        EXPECT_EQ(p.GetPropertyNumber(pid::CapMapCharacterSet, -1, 0), row.capMap);
        EXPECT_EQ(p.GetPropertyNumber(pid::MultiByteCommands, -1, 1), row.multiByte);
        EXPECT_EQ(p.GetPropertyNumber(PIDX_ServiceObjectVersion, -1, 0), row.version);
        EXPECT_EQ(p.GetPropertyNumber(pid::ModelId, -1, 1), 32);
        EXPECT_EQ(p.GetPropertyNumber(pid::CapConcurrentJrnRec, -1, 0), 0);
        const std::u16string list = u"," + p.GetPropertyString(pid::CharacterSetList, -1, 0) + u",";
        EXPECT_EQ(list.find(u",997,") != std::u16string::npos, row.has997) << plat::toUtf8(list);
        EXPECT_EQ(list.find(u",932,") != std::u16string::npos, row.has932) << plat::toUtf8(list);
        EXPECT_NE(
            plat::toUtf8(p.GetPropertyString(pid::ServiceObjectDescription, -1, 0)).find(row.description),
            std::string::npos);
        EXPECT_EQ(p.GetPropertyString(pid::InternationalList, -1, 1),
                  u"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15");
    }
}

TEST_F(C46xPropertyTest, ValuesOfSingleClasses)
{
    // A version above the floor stays.
    CPtrCommonProperty& c462 = openAs<CPtrC462Property>(0);
    m_base->SetPropertyNumber(PIDX_ServiceObjectVersion, 1015000);
    EXPECT_EQ(c462.GetPropertyNumber(PIDX_ServiceObjectVersion, -1, 0), 1015000);
    EXPECT_EQ(c462.GetPropertyNumber(pid::CompletionRequest, -1, 1), 3);
    EXPECT_EQ(c462.GetPropertyNumber(pid::MaintenanceCounters, -1, 1), 0);
    EXPECT_EQ(c462.GetPropertyNumber(504, -1, 0), 0) << "no firmware update on a C462";

    CPtrCommonProperty& jpn = openAs<CPtrC462R274JpnProperty>(0);
    EXPECT_EQ(jpn.GetPropertyNumber(pid::CompletionRequest, -1, 1), 1);
    EXPECT_EQ(jpn.GetPropertyNumber(pid::ClearBufferOnError, -1, 1), 0);

    CPtrCommonProperty& c463 = openAs<CPtrC463Property>(0);
    EXPECT_EQ(c463.GetPropertyNumber(504, -1, 0), 1);
    EXPECT_EQ(c463.GetPropertyNumber(505, -1, 0), 1);
    EXPECT_EQ(c463.GetPropertyString(pid::MultilingualFontItems, -1, 1), u"");

    CPtrCommonProperty& c463m = openAs<CPtrC463MltProperty>(0);
    EXPECT_EQ(c463m.GetPropertyString(pid::MultilingualFontItems, -1, 1), u"CHINA GB18030,TAIWAN BIG-5");
    EXPECT_EQ(c463m.GetPropertyNumber(pid::MultilingualFont, -1, 1), 1);

    CPtrCommonProperty& c464 = openAs<CPtrC464Property>(0);
    EXPECT_EQ(c464.GetPropertyNumber(pid::MaintenanceCounters, -1, 1), 1);
}

TEST_F(C46xPropertyTest, TheMultiByteClassesKeepTheGb18030Flag)
{
    const Opener openers[] = {opener<CPtrC463MltProperty>(), opener<CPtrC463XMltProperty>(),
                              opener<CPtrC464MltProperty>()};
    for (const Opener& open : openers) {
        CPtrCommonProperty& p = open(*this, 0);
        EXPECT_EQ(p.GetPropertyNumber(pid::Gb18030, -1, 1), 0) << "0 before the device preparation";
        p.SetPropertyNumber(pid::Gb18030, 5, 0, 0);
        EXPECT_EQ(p.GetPropertyNumber(pid::Gb18030, 2, 0), 1) << "any station index and flag; non-zero is 1";
        p.SetPropertyNumber(pid::Gb18030, 0, -1, 1);
        EXPECT_EQ(p.GetPropertyNumber(pid::Gb18030, -1, 1), 0);
    }
}

TEST_F(C46xPropertyTest, TheC464MultilingualClassSwitchesItsListsAndAnswersTheFontName)
{
    CPtrCommonProperty& p = openAs<CPtrC464MltProperty>(1);
    EXPECT_EQ(p.GetPropertyString(pid::MultilingualFontItems, -1, 1),
              u"CHINA GB18030,TAIWAN BIG-5,VIETNAMESE,THAI 3 PASS,THAI 1 PASS");
    const std::u16string multiByte = p.GetPropertyString(pid::CharacterSetList, -1, 0);
    EXPECT_EQ(multiByte, u"255,437,850,852,858,860,863,865,866,932,998,999,1252");

    p.SetPropertyNumber(pid::SingleByteMultilingual, 1, -1, 0);
    EXPECT_EQ(p.GetPropertyNumber(pid::SingleByteMultilingual, -1, 0), 1);
    EXPECT_EQ(p.GetPropertyString(pid::CharacterSetList, -1, 0), u"120,121,126,130,131,437,997");
    EXPECT_EQ(p.GetPropertyString(pid::InternationalList, -1, 1), u"0,16");
    p.SetPropertyNumber(pid::SingleByteMultilingual, 0, -1, 0);
    EXPECT_EQ(p.GetPropertyString(pid::CharacterSetList, -1, 0), multiByte);
    EXPECT_EQ(p.GetPropertyString(pid::InternationalList, -1, 1), u"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15");

    // The Thai line geometry by the receipt's font.
    EXPECT_EQ(p.GetPropertyNumber(printerkit::stid::ThaiAscent, -1, 1), 36);

    p.SetPropertyString(pid::MultilingualFontName, u"THAI 3 PASS", 0, 0);
    EXPECT_EQ(p.GetPropertyString(pid::MultilingualFontName, 0, 0), u"THAI 3 PASS") << "any index and flag";
}

TEST_F(C46xPropertyTest, TheTackpadPaperModeIsTheReceiptsWhateverTheIndex)
{
    CPtrCommonProperty& p = openAs<CPtrC464TackpadProperty>(0);
    EXPECT_EQ(p.GetPropertyNumber(stid::LinerFreePaper, 2, 1), 1);
    p.SetPropertyNumber(stid::LinerFreePaper, 0, 1, 1);
    EXPECT_EQ(p.GetPropertyNumber(stid::LinerFreePaper, 2, 1), 0);
    EXPECT_EQ(p.GetPropertyNumber(stid::LinerFreePaper, -1, 1), 0);
}

}   // namespace
