// The property stores and options of the mobile families over device core B's common property
// object: the model defaults of each leaf, ServiceObjectVersion and ServiceObjectDescription, the
// layout code with CapRecMarkFeed, the narrow set, the battery-table selector, the F472
// multilingual rotated rows, the multi-font code page at open, and the F172 options.
#include "outside/IoCoreB/include/SoBase.h"
#include "platform/opos/OposConstants.h"
#include "posprinter2/ServiceIdentity.h"
#include "posprinter2/models/mobile/common/CPtrMobileOptions.h"
#include "posprinter2/models/mobile/common/CPtrMobileProperty.h"
#include "posprinter2/models/mobile/common/CPtrMobileStReceiptProperty.h"
#include "posprinter2/models/shared/tests/MobileFixture.h"
#include "platform/ui/Afx.h"
#include "printerkit/devcore/ServiceBinding.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <functional>
#include <memory>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace {

using namespace mobiletest;
using namespace plat::opos;
namespace mobile = posprinter2::mobile;

// Station argument for values kept for the device as a whole; 0 is the receipt. Where a value
// belongs to the receipt, the tests pass 0 instead.
constexpr LONG kDeviceLevel = -1;

using StoreMaker = std::function<std::unique_ptr<posprinter2::CPtrMobileProperty>(printerkit::CSoProperty*)>;
// Turns a leaf class into a factory of one common type, so a table row can hold any of the leaves.
// The lambda captures nothing, and the caller keeps ownership of the base object it passes in.
template <class Store> StoreMaker store()
{
    return [](printerkit::CSoProperty* base) { return std::make_unique<Store>(base); };
}

class MobilePropertyTest : public MobileRegistryTest {
protected:
    // The store goes before the base fixture takes down its own set-up, so a store never outlives
    // the surroundings it was opened in.
    void TearDown() override
    {
        m_store.reset();
        MobileRegistryTest::TearDown();
    }
    // Replaces the current store, so a reference returned by an earlier call dangles afterwards.
    // The Unicode flag is set before the registry is read because the defaults checked here depend
    // on it. m_core is not replaced: a number put there stays for the next store opened in the
    // same test.
    posprinter2::CPtrMobileProperty& open(const StoreMaker& make, LONG unicode = 0)
    {
        m_store = make(&m_relay);
        m_store->SetUnicodeFunction(unicode);
        EXPECT_EQ(m_store->ReadRegistrySettings(kDevice), OPOS_SUCCESS);
        return *m_store;
    }
    // With internal 1 the value is read as the service's own parts see it, with 0 as the
    // application does. The two can differ: the F172 multilingual leaf with Unicode gives 997 to
    // the application and 11 to the parts for CapCharacterSet.
    LONG num(LONG id, LONG station = kDeviceLevel, LONG internal = 1)
    {
        return m_store->GetPropertyNumber(id, station, internal);
    }

    // Declaration order matters: the relay points at the core and the store at the relay, and
    // members are destroyed in reverse, so nothing is left pointing at a destroyed object.
    iocoreb::CCommonProperty m_core;
    printerkit::CommonPropertyRelay<iocoreb::CCommonProperty> m_relay{&m_core};
    std::unique_ptr<posprinter2::CPtrMobileProperty> m_store;
};

// Both sides are wrapped in commas so that whole entries are compared: 255 is not found inside
// 1255, and the first and last entries need no special case.
bool listHas(const std::u16string& list, const std::u16string& entry)
{
    return (u"," + list + u",").find(u"," + entry + u",") != std::u16string::npos;
}

TEST_F(MobilePropertyTest, LeafDefaultsByTheUnicodeFlag)
{
    // One leaf under one Unicode flag. The two cap columns hold the same property read with
    // internal 0 and 1; has and hasNot are one entry the character set list must contain and one
    // it must not.
    struct Row {
        const char* name;
        StoreMaker make;
        LONG unicode;
        LONG characterSet, capForApplication, capForParts, capMap, modelId, maintenance;
        const char16_t* has;
        const char16_t* hasNot;
    };
    const Row rows[] = {
        {"F172 Ank", store<posprinter2::CPtrF172AnkProperty>(), 0, 437, 998, 998, 0, 148, 1, u"998", u"997"},
        {"F172 Ank Unicode", store<posprinter2::CPtrF172AnkProperty>(), 1, 997, 997, 998, 1, 148, 1, u"997", u"932"},
        {"F172 plain Unicode", store<posprinter2::CPtrF172Property>(), 1, 997, 997, 998, 0, 148, 1, u"997", u"932"},
        {"F172 Mlt", store<posprinter2::CPtrF172MltProperty>(), 0, 932, 11, 11, 0, 148, 3, u"932", u"997"},
        {"F172 Mlt Unicode", store<posprinter2::CPtrF172MltProperty>(), 1, 932, 997, 11, 0, 148, 3, u"932", u"997"},
        {"F472 Ank", store<posprinter2::CPtrF472AnkProperty>(), 0, 437, 998, 998, 0, 151, 1, u"1258", u"932"},
        {"F472 Mlt", store<posprinter2::CPtrF472MltProperty>(), 0, 932, 11, 11, 0, 151, 3, u"932", u"936"},
        {"F172 multi-font", store<posprinter2::CPtrF172MultiFontProperty>(), 0, 997, 997, 997, 1, 148, 1, u"949",
         u"255"},
        {"F472 multi-font", store<posprinter2::CPtrF472MultiFontProperty>(), 1, 997, 997, 997, 1, 151, 1, u"874",
         u"255"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto& s = open(r.make, r.unicode);
        EXPECT_EQ(num(PIDXPtr_CharacterSet), r.characterSet);
        EXPECT_EQ(num(PIDXPtr_CapCharacterSet, kDeviceLevel, 0), r.capForApplication);
        EXPECT_EQ(num(PIDXPtr_CapCharacterSet, kDeviceLevel, 1), r.capForParts);
        EXPECT_EQ(num(PIDXPtr_CapMapCharacterSet), r.capMap);
        EXPECT_EQ(num(pid::ModelId), r.modelId);
        EXPECT_EQ(num(pid::MultiByteCommands), r.maintenance);
        // From here to BatteryMode the values do not vary between the leaves, so they are literals
        // rather than columns of the table.
        EXPECT_EQ(num(pid::NvGraphics), 0x60000);
        EXPECT_EQ(num(pid::LineStartForm), 1);
        EXPECT_EQ(num(pid::BatteryMode), 0);
        const std::u16string list = s.GetPropertyString(PIDXPtr_CharacterSetList, kDeviceLevel, 0);
        EXPECT_TRUE(listHas(list, r.has)) << plat::toUtf8(list);
        EXPECT_FALSE(listHas(list, r.hasNot)) << plat::toUtf8(list);
        EXPECT_EQ(s.GetPropertyString(pid::InternationalList, kDeviceLevel, 1),
                  u"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17");
        // A missing receipt station ends the whole test here, not just this row; the trace above
        // tells which leaf it was.
        ASSERT_NE(s.Station(0), nullptr);
    }
}

TEST_F(MobilePropertyTest, TheMultilingualLeavesNameTheirFontsAndLists)
{
    auto& s = open(store<posprinter2::CPtrF172MltProperty>());
    EXPECT_EQ(s.GetPropertyString(pid::MultilingualFontItems, kDeviceLevel, 1),
              u"CHINA GB18030,TAIWAN BIG-5,VIETNAMESE,THAI 3 PASS,THAI 1 PASS");
    EXPECT_EQ(num(pid::MultilingualFont), 1);
    EXPECT_EQ(num(pid::MultilingualFontSetup), 1);
    // The multilingual switch takes the short lists and gives the Kanji list back.
    s.SwitchMultilingualCharacterSets(1);
    EXPECT_EQ(s.GetPropertyString(PIDXPtr_CharacterSetList, kDeviceLevel, 0), u"120,121,126,130,131,437");
    s.SwitchMultilingualCharacterSets(0);
    EXPECT_TRUE(listHas(s.GetPropertyString(PIDXPtr_CharacterSetList, kDeviceLevel, 0), u"932"));
    // The cast gives null for any other station class, so this checks that the multilingual leaf
    // builds its own kind of receipt.
    EXPECT_TRUE(dynamic_cast<posprinter2::CPtrF172StReceiptMltProperty*>(s.Station(0)));
    // This destroys the store behind s, so the checks below go through m_store.
    open(store<posprinter2::CPtrF172AnkProperty>());
    EXPECT_EQ(m_store->GetPropertyString(pid::MultilingualFontItems, kDeviceLevel, 1), u"");
    EXPECT_EQ(num(pid::MultilingualFont), 0);
}

TEST_F(MobilePropertyTest, VersionRaisedAndDescriptionFromTheRegistry)
{
    struct Row {
        LONG common, reported;
    };
    // The reported version is the larger of the common one and 1014002: 1014001 is raised, 1014005
    // passes unchanged, and an equal value stays as it is.
    for (const Row& r : {Row{1014001, 1014002}, Row{1014005, 1014005}, Row{1014002, 1014002}}) {
        open(store<posprinter2::CPtrF472Property>());
        // Written straight into the core object after the store is open, so the store has to fetch
        // it through the relay at the time of the read.
        m_core.SetNumber(PIDX_ServiceObjectVersion, r.common);
        EXPECT_EQ(num(PIDX_ServiceObjectVersion, kDeviceLevel, 0), r.reported) << r.common;
    }
    // With no text in the registry the description is the built-in one. The same store then
    // returns the text set below without being opened again, so it is looked up at the read and
    // not kept from open.
    EXPECT_EQ(m_store->GetPropertyString(PIDX_ServiceObjectDescription, kDeviceLevel, 0),
              posprinter2::kDescriptionResource);
    setText(u"SODescription", u"Mobile receipt printer at till 3");
    EXPECT_EQ(m_store->GetPropertyString(PIDX_ServiceObjectDescription, kDeviceLevel, 0),
              u"Mobile receipt printer at till 3");
}

TEST_F(MobilePropertyTest, LayoutCodeGivesCapRecMarkFeedByTheCutter)
{
    // internal is the flag the layout code is written with; storedCode and markFeed are what is
    // read back afterwards. With code 51 the receipt gives 8, and a cutter adds 2 to make 10; code
    // 48 gives 0 whatever the cutter.
    struct Row {
        LONG cutter, code, internal, storedCode, markFeed;
    };
    const Row rows[] = {
        {1, 51, 1, 51, 10}, {0, 51, 1, 51, 8}, {0, 48, 1, 48, 0},
        {1, 51, 0, 48, 0},   // the application's write is not stored; the capability follows the code kept
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "cutter " << r.cutter << " code " << r.code << " internal " << r.internal);
        auto& s = open(store<posprinter2::CPtrF172AnkProperty>());
        s.SetPropertyNumber(PIDXPtr_CapRecPapercut, r.cutter, 0, 1);
        // 99 is a value no row expects, so a pass proves that the capability was worked out again,
        // even in the last row, where the layout code itself is refused and stays at 48.
        s.SetPropertyNumber(PIDXPtr_CapRecMarkFeed, 99, 0, 1);
        s.SetPropertyNumber(stid::PaperLayoutCode, r.code, 0, r.internal);
        EXPECT_EQ(num(stid::PaperLayoutCode, 0), r.storedCode);
        EXPECT_EQ(num(PIDXPtr_CapRecMarkFeed, 0, 0), r.markFeed);
    }
}

TEST_F(MobilePropertyTest, NarrowSetBatteryTableAndRotatedRows)
{
    auto& s = open(store<posprinter2::CPtrF172MultiFontProperty>());
    EXPECT_EQ(num(stid::NarrowFontSet), 0);
    // The narrow set is not written directly: it follows from storing 1 as the receipt's
    // LineWidthMax, which moves it from 0 to 1.
    ASSERT_EQ(s.SetStationNumber(stid::LineWidthMax, 1, 0), OPOS_SUCCESS);
    EXPECT_EQ(num(stid::NarrowFontSet), 1);
    s.SetPropertyNumber(pid::BatteryMode, 1, kDeviceLevel, 1);
    EXPECT_EQ(num(pid::BatteryMode), 1);
    // The F472 multilingual rows by the receipt's font index.
    auto& f472 = open(store<posprinter2::CPtrF472MltProperty>());
    struct Row {
        LONG fontIndex, first, sum, last;
    };
    // The font index is written to the receipt and the three figures are read at device level, so
    // they must follow the receipt's current font. Index 2 gives 36, 46 and 7; going on to 3 on
    // the same store must change all three.
    for (const Row& r : {Row{2, 36, 46, 7}, Row{3, 27, 34, 6}, Row{4, 28, 35, 6}}) {
        f472.SetPropertyNumber(stid::FontIndex, r.fontIndex, 0, 1);
        EXPECT_EQ(num(stid::ThaiAscent), r.first) << r.fontIndex;
        EXPECT_EQ(num(stid::ThaiBase), r.sum) << r.fontIndex;
        EXPECT_EQ(num(stid::ThaiGapB), r.last) << r.fontIndex;
    }
    // The other families have no rows.
    open(store<posprinter2::CPtrF472AnkProperty>());
    EXPECT_EQ(num(stid::ThaiAscent), 0);
    EXPECT_EQ(num(stid::NarrowFontSet), 0);
}

TEST_F(MobilePropertyTest, MultiFontStoresTakeTheDefaultCharacterSetOnTheReceipt)
{
    auto& s = open(store<posprinter2::CPtrF472MultiFontProperty>());
    s.SetPropertyNumber(1039, 949, kDeviceLevel, 1);   // not the receipt: ignored
    // The second entry of the text is the one to watch: it stays 24x24 after the device-level
    // write and becomes 16x16 after the receipt's, while 10x24 is the same throughout.
    EXPECT_EQ(fontText(*s.Station(0), 1), "10x24#1/24x24#1");
    s.SetPropertyNumber(1039, 949, 0, 1);
    EXPECT_EQ(fontText(*s.Station(0), 1), "10x24#1/16x16#1");
    // A plain store leaves 1039 to the common store.
    auto& plain = open(store<posprinter2::CPtrF472AnkProperty>());
    plain.SetPropertyNumber(1039, 949, 0, 1);
    // Same text as a multi-font store shows before its receipt write, so here the number changed
    // no font.
    EXPECT_EQ(fontText(*plain.Station(0), 1), "10x24#1/24x24#1");
}

TEST_F(MobilePropertyTest, F172OptionsReadTheDeviceKeyAtEachCall)
{
    // Stays null throughout: the options get the address of this pointer, and these reads must
    // work from the registry key without a property object.
    printerkit::CPtrBaseProperty* holder = nullptr;
    posprinter2::CPtrF172Options options(kDevice, &holder);
    struct Row {
        LONG id;
        const char16_t* name;
        DWORD value;
    };
    for (const Row& r : {Row{pid::ModelId, u"DeviceID", 148}, Row{stid::LineWidthMax, u"OptionPaperIndex", 2},
                         Row{stid::PaperLayoutSelectable, u"OptionEnablePaperTab", 1}}) {
        // Starts at -1 so that a call which leaves the output alone cannot pass for one that
        // reports 0 for an absent value.
        LONG v = -1;
        EXPECT_EQ(options.GetOption(r.id, &v), 0);
        EXPECT_EQ(v, 0) << "absent";
        setDword(r.name, r.value);
        // The same options object is asked before and after the value is written, so a value
        // cached at construction or at the first call would fail here.
        EXPECT_EQ(options.GetOption(r.id, &v), 0);
        EXPECT_EQ(v, static_cast<LONG>(r.value));
    }
    posprinter2::CPtrF172MultiFontOptions other(u"POSPrinter\\NOKEY", &holder);
    LONG v = -1;
    EXPECT_EQ(other.GetOption(stid::PaperLayoutSelectable, &v), 0);
    EXPECT_EQ(v, 0) << "no key";
}

}   // namespace

namespace {

TEST_F(MobilePropertyTest, F472OptionsPutTheFiveFontPageInTheCommonPlace)
{
    printerkit::CPtrBaseProperty* holder = nullptr;
    posprinter2::CPtrF472Options f472(kDevice, &holder);
    posprinter2::CPtrF472MultiFontOptions multiFont(kDevice, &holder);
    posprinter2::CPtrF172Options f172(kDevice, &holder);
    const auto kind = printerkit::SetupPageKind::DefaultProperty;
    // Each assignment to page destroys the page before it, so a page is checked before the next is
    // created.
    auto page = f472.CreateSetupPage(kind);
    EXPECT_NE(dynamic_cast<posprinter2::CPtrF472PrintingPropertiesPage*>(page.get()), nullptr);
    page = multiFont.CreateSetupPage(kind);
    EXPECT_NE(dynamic_cast<posprinter2::CPtrF472MultiFontPrintingPropertiesPage*>(page.get()), nullptr);
    page = f172.CreateSetupPage(kind);
    // Needed before the cast below: casting a null page also gives null, and that check would then
    // pass with no page at all.
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(dynamic_cast<printerkit::CPtrF47PrintingPropertiesPage*>(page.get()), nullptr);
    // The other kinds are the service's.
    EXPECT_EQ(dynamic_cast<printerkit::CPtrF47PrintingPropertiesPage*>(
                  f472.CreateSetupPage(printerkit::SetupPageKind::General).get()),
              nullptr);
}

}   // namespace
