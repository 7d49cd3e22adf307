// The property stores and options of the compact families (the multi-font family and its members
// among them) over device core B's common property object: each store's model defaults by the
// Unicode flag and its receipt station, ServiceObjectVersion and ServiceObjectDescription, the
// Thai line metrics of the multilingual leaves, the narrow set and Pocket98's selected paper
// record from the receipt, OptionDefaultCharacterSet on the multi-font receipts, and the options
// read from the device key at every call.
#include "posprinter2/ServiceIdentity.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontStReceiptProperty.h"
#include "posprinter2/models/compact/common/CPtrPocketOptions.h"
#include "posprinter2/models/shared/CPtrPocketProperty.h"
#include "posprinter2/models/compact/common/CPtrPocketStReceiptProperty.h"
#include "posprinter2/models/shared/tests/PocketStoreFixture.h"
#include "posprinter2/models/compact/pocket1/CPtrPocket1Options.h"
#include "posprinter2/models/compact/pocket2/CPtrPocket2Options.h"
#include "posprinter2/models/compact/pocket3/CPtrPocket3Options.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontOptions.h"
#include "posprinter2/models/compact/pocket1/CPtrPocket1Property.h"
#include "posprinter2/models/compact/pocket2/CPtrPocket2Property.h"
#include "posprinter2/models/compact/pocket3/CPtrPocket3Property.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontProperty.h"
#include "posprinter2/models/compact/pocket1/CPtrPocket1StReceiptProperty.h"
#include "posprinter2/models/compact/pocket2/CPtrPocket2StReceiptProperty.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/RegistryOptions.h"
#include "printerkit/station/StationIds.h"

#include <memory>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace {

using namespace pockettest;
namespace pocket = posprinter2::pocket;

using PocketPropertyTest = PocketStoreTest;

// Opens a store under a given Unicode flag and compares its defaults and the type of its receipt
// station with the row. The comparison itself is in the fixture's expectDefaults.
TEST_F(PocketPropertyTest, ModelDefaultsByStoreAndUnicodeFlag)
{
    using namespace posprinter2;
    // The number after the store is the Unicode flag. Rows 2 and 3 show its effect on one Ank
    // store: flag 1 gives 997, 997, 998, while flag 2 gives 437, 998, 998. Rows 0 and 1 expect the
    // same numbers for flags 0 and 1, since the plain store ignores it. The multi-font rows 12 to
    // 16 expect 997 three times under flags 0, 1 and 2 alike. A new leaf needs a row for each flag
    // that changes its answers.
    const DefaultsRow rows[] = {
        /* 0 */ {"Pocket2 plain", store<CPtrPocket2Property>(), 0, 437, 998, 998, 0, 161, 1, u"437", u"998", false,
                 isA<CPtrPocket2StReceiptProperty>()},
        /* 1 */ {"Pocket2 plain ignores the Unicode flag", store<CPtrPocket2Property>(), 1, 437, 998, 998, 0, 161, 1,
                 u"437", u"997", false, isA<CPtrPocket2StReceiptProperty>()},
        /* 2 */ {"Pocket2 Ank Unicode 1", store<CPtrPocket2AnkProperty>(), 1, 997, 997, 998, 1, 161, 1, u"997", u"932",
                 true, isA<CPtrPocket2StReceiptProperty>()},
        /* 3 */ {"Pocket2 Ank Unicode 2", store<CPtrPocket2AnkProperty>(), 2, 437, 998, 998, 1, 161, 1, u"998", u"997",
                 true, isA<CPtrPocket2StReceiptProperty>()},
        /* 4 */ {"Pocket2 Mlt", store<CPtrPocket2MltProperty>(), 0, 932, 11, 11, 0, 161, 3, u"932", u"997", true,
                 isA<CPtrPocket2StReceiptProperty>()},
        /* 5 */ {"Pocket1 Ank", store<CPtrPocket1AnkProperty>(), 0, 437, 998, 998, 0, 154, 1, u"1258", u"997", true,
                 isA<CPtrPocket1StReceiptProperty>()},
        /* 6 */ {"Pocket1 Mlt Unicode 1", store<CPtrPocket1MltProperty>(), 1, 932, 997, 11, 0, 154, 3, u"932", u"997",
                 true, isA<CPtrPocket1StReceiptProperty>()},
        /* 7 */ {"Pocket1 42-column Unicode 1", store<CPtrPocket1Mode42CProperty>(), 1, 997, 997, 998, 1, 154, 1,
                 u"997", u"932", true, isA<CPtrPocket1Mode42CStReceiptProperty>()},
        /* 8 */ {"Pocket1 42-column Ank", store<CPtrPocket1Mode42CAnkProperty>(), 0, 437, 998, 998, 0, 154, 1, u"998",
                 u"997", true, isA<CPtrPocket1Mode42CAnkStReceiptProperty>()},
        /* 9 */ {"Pocket1 42-column Mlt keeps its base's CapMapCharacterSet", store<CPtrPocket1Mode42CMltProperty>(), 2,
                 932, 11, 11, 1, 154, 3, u"932", u"997", true, isA<CPtrPocket1Mode42CMltStReceiptProperty>()},
        /* 10 */ {"Pocket3 Mlt", store<CPtrPocket3MltProperty>(), 0, 932, 11, 11, 0, 155, 3, u"932", u"997", true,
                  isA<CPtrPocket3StReceiptProperty>()},
        /* 11 */ {"Pocket98 Mlt with Unicode 1", store<CPtrPocket98MltProperty>(), 1, 932, 11, 11, 0, 167, 2, u"932",
                  u"997", true, isA<CPtrPocket98MltStReceiptProperty>()},
        /* 12 */ {"multi-font compact", store<CPtrPocketMultiFontProperty>(), 0, 997, 997, 997, 1, 154, 1, u"874",
                  u"255", true, isA<CPtrPocketMultiFontStReceiptProperty>()},
        /* 13 */ {"q64III with Unicode 2", store<CPtrq64IIIProperty>(), 2, 997, 997, 997, 1, 155, 1, u"932", u"255",
                  true, isA<CPtrq64IIIStReceiptProperty>()},
        /* 14 */ {"Pocket2 multi-font", store<CPtrPocket2MultiFontProperty>(), 0, 997, 997, 997, 1, 161, 1, u"950",
                  u"255", true, isA<CPtrPocket2MultiFontStReceiptProperty>()},
        /* 15 */ {"J64", store<CPtrJ64Property>(), 1, 997, 997, 997, 1, 165, 1, u"949", u"255", true,
                  isA<CPtrJ64StReceiptProperty>()},
        /* 16 */ {"Pocket98 multi-font", store<CPtrPocket98MultiFontProperty>(), 0, 997, 997, 997, 1, 167, 1, u"936",
                  u"255", true, isA<CPtrPocket98MultiFontStReceiptProperty>()},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].name);
        expectDefaults(rows[i]);
        // This default is the same for all the stores in the table, so it is checked here and has
        // no column.
        EXPECT_EQ(num(pid::FirmwareVersion), 1);
    }
}

TEST_F(PocketPropertyTest, MultilingualLeavesNameTheirFontsAndSwitchLists)
{
    // Opening a store makes it the current one, and text() and num() read from that. The reference
    // is used only until the next open below.
    auto& s = open(store<posprinter2::CPtrPocket3MltProperty>(), 1);
    EXPECT_EQ(text(pid::MultilingualFontItems),
              u"CHINA GB18030,TAIWAN BIG-5,VIETNAMESE,THAI 3 PASS,THAI 1 PASS");
    EXPECT_EQ(num(pid::MultilingualFontSetup), 1);
    EXPECT_EQ(num(pid::MultilingualFont), 1);
    // Argument 1 replaces the character set list with the multilingual one and 0 brings the
    // store's own back. The exact list expected here has no 932, so finding 932 after the second
    // call proves the switch back.
    s.SwitchMultilingualCharacterSets(1);
    EXPECT_EQ(s.GetPropertyString(PIDXPtr_CharacterSetList, kDeviceLevel, 0), u"120,121,126,130,131,437,997");
    s.SwitchMultilingualCharacterSets(0);
    EXPECT_TRUE(listHas(s.GetPropertyString(PIDXPtr_CharacterSetList, kDeviceLevel, 0), u"932"));
    // The multi-font stores switch back to their own code pages.
    auto& multiFont = open(store<posprinter2::CPtrPocketMultiFontProperty>());
    // The list is taken before the switch and compared with itself afterwards, so the test holds
    // whatever code pages the multi-font store offers. A switch to 0 without an earlier switch to
    // 1 must leave it unchanged.
    const std::u16string codePages = multiFont.GetPropertyString(PIDXPtr_CharacterSetList, kDeviceLevel, 0);
    multiFont.SwitchMultilingualCharacterSets(0);
    EXPECT_EQ(multiFont.GetPropertyString(PIDXPtr_CharacterSetList, kDeviceLevel, 0), codePages);
    EXPECT_EQ(text(pid::MultilingualFontItems), u"");
    // Pocket98 has the Kanji set without the multilingual ones.
    open(store<posprinter2::CPtrPocket98MltProperty>());
    // An empty item list and a font of 0 are how a store without the multilingual sets answers,
    // although this one is an Mlt leaf by name.
    EXPECT_EQ(text(pid::MultilingualFontItems), u"");
    EXPECT_EQ(num(pid::MultilingualFont), 0);
}

TEST_F(PocketPropertyTest, VersionRaisedAndDescriptionFromTheRegistry)
{
    // One store or more from each family, since the raised version has to hold for the
    // single-byte, multilingual and multi-font stores alike.
    const StoreMaker stores[] = {store<posprinter2::CPtrPocket2Property>(), store<posprinter2::CPtrPocket1Mode42CMltProperty>(),
                                 store<posprinter2::CPtrPocket3AnkProperty>(), store<posprinter2::CPtrPocket98MltProperty>(),
                                 store<posprinter2::CPtrPocketMultiFontProperty>(),
                                 store<posprinter2::CPtrPocket98MultiFontProperty>()};
    struct Row {
        LONG common, reported;
    };
    // The service reports at least 1014002: a common version of 1014001 is raised to it, while
    // 1014005 is already higher and passes through unchanged. The store is opened anew for each
    // pair, so no version carries over from the row before.
    for (const StoreMaker& make : stores)
        for (const Row& r : {Row{1014001, 1014002}, Row{1014005, 1014005}}) {
            open(make);
            EXPECT_EQ(version(r.common), r.reported) << r.common;
        }
    // m_store is still the last store the loop opened, the multi-font Pocket98. With no
    // SODescription written yet, it answers the built-in text.
    EXPECT_EQ(m_store->GetPropertyString(PIDX_ServiceObjectDescription, kDeviceLevel, 0),
              posprinter2::kDescriptionResource);
    // The store is not reopened after the registry value is written, so the second answer shows
    // that the description is looked up when asked and not kept from the first call.
    setText(u"SODescription", u"Pocket receipt printer at till 3");
    EXPECT_EQ(m_store->GetPropertyString(PIDX_ServiceObjectDescription, kDeviceLevel, 0),
              u"Pocket receipt printer at till 3");
}

TEST_F(PocketPropertyTest, ThaiLineMetricsByTheReceiptFont)
{
    // The number after the store is the receipt's font, followed by the four expected metrics.
    // Fonts 0 and 1 share the larger set (36, 46, 15, 7) and font 2 has the smaller one (28, 35,
    // 12, 6). Font 3 lies beyond the rows and must give zeros instead of reading past them; leaves
    // without Thai metrics give the same zeros.
    const ThaiRow rows[] = {
        /* 0 */ {"Pocket3 Mlt font 2", store<posprinter2::CPtrPocket3MltProperty>(), 2, 28, 35, 12, 6},
        /* 1 */ {"Pocket3 Mlt font 0", store<posprinter2::CPtrPocket3MltProperty>(), 0, 36, 46, 15, 7},
        /* 2 */ {"42-column Mlt font 1", store<posprinter2::CPtrPocket1Mode42CMltProperty>(), 1, 36, 46, 15, 7},
        /* 3 */ {"beyond the rows", store<posprinter2::CPtrPocket2MltProperty>(), 3, 0, 0, 0, 0},
        /* 4 */ {"Ank leaf: none", store<posprinter2::CPtrPocket3AnkProperty>(), 0, 0, 0, 0, 0},
        /* 5 */ {"Pocket98: none", store<posprinter2::CPtrPocket98MltProperty>(), 0, 0, 0, 0, 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].name);
        expectThaiMetrics(rows[i]);
    }
}

TEST_F(PocketPropertyTest, NarrowSetAndSelectedPaperFromTheReceipt)
{
    // Pocket2 installs its narrow set on record 1.
    auto& pocket2 = open(store<posprinter2::CPtrPocket2AnkProperty>());
    // Read before a record is selected, so that the 1 below can only come from the selection.
    EXPECT_EQ(num(stid::NarrowFontSet), 0);
    // Setting LineWidthMax selects a paper record, here record 1. It is an ASSERT because the
    // answers that follow mean nothing if the store refused the record.
    ASSERT_EQ(pocket2.SetStationNumber(stid::LineWidthMax, 1, 0), OPOS_SUCCESS);
    EXPECT_EQ(num(stid::NarrowFontSet), 1);
    // Pocket98 answers its selected record; its narrow flag is never set.
    auto& pocket98 = open(store<posprinter2::CPtrPocket98MltProperty>());
    EXPECT_EQ(num(pocket::SelectedPaperRecord), 0);
    // Record 5 differs from the starting answer 0, so the value read back must be the record just
    // selected.
    ASSERT_EQ(pocket98.SetStationNumber(stid::LineWidthMax, 5, 0), OPOS_SUCCESS);
    EXPECT_EQ(num(pocket::SelectedPaperRecord), 5);
    EXPECT_EQ(num(stid::NarrowFontSet), 0);
    // Only Pocket98 answers 0x2000 from its receipt.
    auto& pocket3 = open(store<posprinter2::CPtrPocket3Property>());
    // Record 3 is narrow like record 1, so the flag comes on, yet the selected record below still
    // reads 0 because this store does not pass that question to its receipt.
    ASSERT_EQ(pocket3.SetStationNumber(stid::LineWidthMax, 3, 0), OPOS_SUCCESS);
    EXPECT_EQ(num(stid::NarrowFontSet), 1);
    EXPECT_EQ(num(pocket::SelectedPaperRecord), 0);
    // The multi-font Pocket98 answers its record too.
    auto& pocket98MultiFont = open(store<posprinter2::CPtrPocket98MultiFontProperty>());
    ASSERT_EQ(pocket98MultiFont.SetStationNumber(stid::LineWidthMax, 5, 0), OPOS_SUCCESS);
    EXPECT_EQ(num(pocket::SelectedPaperRecord), 5);
}

// Shows where an answer comes from, not just what it is: the Recorded stores carry a receipt that
// replies with marker values.
TEST_F(PocketPropertyTest, MultiFontStoresAskTheReceipt)
{
    struct Row {
        const char* name;
        StoreMaker make;
        bool narrowSet, selectedPaper;   // answered by the receipt
    };
    using posprinter2::CPtrPocket98MultiFontProperty, posprinter2::CPtrPocketMultiFontProperty;
    // The two stores differ only in the last column: both pass on the narrow set, but only
    // Pocket98 passes on the selected record.
    const Row rows[] = {
        /* 0 */ {"multi-font compact", store<Recorded<CPtrPocketMultiFontProperty>>(), true, false},
        /* 1 */ {"Pocket98 multi-font", store<Recorded<CPtrPocket98MultiFontProperty>>(), true, true},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << r.name);
        open(r.make);
        // Equality with the marker means that the receipt answered. Comparing that outcome with
        // the row's flag also tests the opposite case, where the marker must not appear.
        EXPECT_EQ(num(stid::NarrowFontSet) == RecordingReceipt::kNarrowSetResult, r.narrowSet);
        EXPECT_EQ(num(pocket::SelectedPaperRecord) == RecordingReceipt::kSelectedPaperOut, r.selectedPaper);
    }
}

// Setting the option on a multi-font store has to reach its receipt as a code page. The fixture's
// helpers check this for both stores, and the cells for the compact one.
TEST_F(PocketPropertyTest, DefaultCharacterSetBecomesTheReceiptsCodePage)
{
    expectCodePageOnTheReceipt<posprinter2::CPtrPocketMultiFontProperty>();
    expectCodePageOnTheReceipt<posprinter2::CPtrPocket98MultiFontProperty>();
    expectCodePageCells<posprinter2::CPtrPocketMultiFontProperty>();
    // A single-byte store keeps the service's handling: nothing reaches the receipt.
    auto& s = open(store<Recorded<posprinter2::CPtrPocket2AnkProperty>>());
    // 949 is a code page that a multi-font store could use, so the missing write is due to the
    // kind of store.
    s.SetPropertyNumber(kOptionDefaultCharacterSet, 949, 0, 0);
    // open returns a more general reference, so the cast is needed to reach the recording receipt.
    // It is valid because the store was made as exactly this type two lines above.
    EXPECT_EQ(static_cast<Recorded<posprinter2::CPtrPocket2AnkProperty>&>(s).Receipt()->writes, 0);
}

// ---- options

class PocketOptionsTest : public PocketPropertyTest {};

TEST_F(PocketOptionsTest, DeviceValuesReadAtEveryCall)
{
    // The options take the address of a property pointer that stays null here. The ids asked below
    // must therefore be answered from the registry alone, without a property store.
    printerkit::CPtrBaseProperty* holder = nullptr;
    posprinter2::CPtrPocket2Options pocket2(kPocketDevice, &holder);
    posprinter2::CPtrPocket1Options pocket1(kPocketDevice, &holder);
    posprinter2::CPtrPocket3Options pocket3(kPocketDevice, &holder);
    struct Row {
        LONG id;
        const char16_t* name;
        DWORD first, second;
    };
    // The second value differs from the first in every row, so an option that kept its first
    // reading fails. Rows 0 and 4 go from 1 to 0, which also shows that a stored zero replaces an
    // earlier value.
    const Row rows[] = {
        /* 0 */ {8525, u"OptionNearEndSensorInstallation", 1, 0},
        /* 1 */ {pid::ModelId, u"DeviceID", 161, 155},
        /* 2 */ {stid::LineWidthMax, u"OptionPaperIndex", 2, 3},
        /* 3 */ {stid::HeadToCutter, u"DistanceBetweenHeadCutter", 120, 167},
        /* 4 */ {stid::PaperLayoutSelectable, u"OptionEnablePaperTab", 1, 0},
    };
    posprinter2::CPtrPocketMultiFontOptions multiFont(kPocketDevice, &holder);
    // The four families are asked through their common base, so they must agree on the ids, the
    // value names and the answer for an absent value.
    posprinter2::CPtrPocketOptions* all[] = {&pocket2, &pocket1, &pocket3, &multiFont};
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << plat::toUtf8(r.name));
        for (posprinter2::CPtrPocketOptions* o : all) {
            // Starting at -1 makes the expected 0 meaningful: GetOption has to write the result
            // even when the value is absent.
            LONG v = -1;
            EXPECT_EQ(o->GetOption(r.id, &v), 0);
            EXPECT_EQ(v, 0) << "absent";
        }
        setDword(r.name, r.first);
        for (posprinter2::CPtrPocketOptions* o : all) {
            LONG v = -1;
            EXPECT_EQ(o->GetOption(r.id, &v), 0);
            EXPECT_EQ(v, static_cast<LONG>(r.first));
        }
        // The same option objects are asked again after the value changes. No reopening or refresh
        // is needed for them to see it.
        setDword(r.name, r.second);
        for (posprinter2::CPtrPocketOptions* o : all) {
            LONG v = -1;
            EXPECT_EQ(o->GetOption(r.id, &v), 0);
            EXPECT_EQ(v, static_cast<LONG>(r.second)) << "changed in the registry";
        }
    }
    // This device's key is not created in the test. A missing key answers like a missing value,
    // with return code 0 and the number 0, so a caller cannot tell either from a stored 0.
    posprinter2::CPtrPocket2Options noKey(u"POSPrinter\\RC-58M", &holder);
    LONG v = -1;
    EXPECT_EQ(noKey.GetOption(pid::ModelId, &v), 0);
    EXPECT_EQ(v, 0) << "no key";
}

// The same registry value is offered to all the option classes, and only two of them may take it
// up; the other two must answer as the common class does.
TEST_F(PocketOptionsTest, CutterCommandTypeOnlyFromPocket2AndMultiFont)
{
    printerkit::CPtrBaseProperty* holder = nullptr;
    posprinter2::CPtrPocket2Options pocket2(kPocketDevice, &holder);
    posprinter2::CPtrPocketMultiFontOptions multiFont(kPocketDevice, &holder);
    posprinter2::CPtrPocket1Options pocket1(kPocketDevice, &holder);
    posprinter2::CPtrPocket3Options pocket3(kPocketDevice, &holder);
    posprinter2::CPtrOptions common(kPocketDevice, &holder);
    LONG v = -1;
    // The casts give the list one element type. Without them the braces would hold pointers to two
    // different classes and the loop's type could not be deduced.
    for (posprinter2::CPtrPocketOptions* o : {static_cast<posprinter2::CPtrPocketOptions*>(&pocket2),
                                              static_cast<posprinter2::CPtrPocketOptions*>(&multiFont)}) {
        v = -1;
        EXPECT_EQ(o->GetOption(stid::Cutter, &v), 0);
        EXPECT_EQ(v, 0) << "absent";
    }
    setDword(u"OptionCutterCmdType", 3);
    for (posprinter2::CPtrPocketOptions* o : {static_cast<posprinter2::CPtrPocketOptions*>(&pocket2),
                                              static_cast<posprinter2::CPtrPocketOptions*>(&multiFont)}) {
        v = -1;
        EXPECT_EQ(o->GetOption(stid::Cutter, &v), 0);
        EXPECT_EQ(v, 3);
    }
    // The expected answer is asked from the common class and not written as a number, so this test
    // follows the service if its default changes. It is read after the value 3 was stored, under
    // the same conditions as the two families below.
    LONG expected = -1;
    common.GetOption(stid::Cutter, &expected);
    for (posprinter2::CPtrPocketOptions* o : {static_cast<posprinter2::CPtrPocketOptions*>(&pocket1),
                                              static_cast<posprinter2::CPtrPocketOptions*>(&pocket3)}) {
        v = -1;
        EXPECT_EQ(o->GetOption(stid::Cutter, &v), 0);
        EXPECT_EQ(v, expected) << "the service's answer";
    }
    // Guards the comparison above: if the service itself answered 3, equal results could not show
    // that Pocket1 and Pocket3 ignore the stored value.
    EXPECT_NE(expected, 3);
}

TEST_F(PocketOptionsTest, NumbersAsTextCountOnlyWhereAsked)
{
    // ReadRegistryOption takes its key as a narrow string, so the UTF-16 device name is converted
    // once for the loop.
    const std::string key = plat::toUtf8(kPocketDevice);
    struct Row {
        const char16_t* stored;
        printerkit::NumberAsText form;
        LONG read;
    };
    // The whole text has to be a number: "120" counts as 120, but "120mm" gives 0 and not its
    // leading 120, and empty text gives 0 too. Row 3 repeats the good text of row 0 with No, so
    // the form alone turns 120 into 0.
    const Row rows[] = {
        /* 0 */ {u"120", printerkit::NumberAsText::Yes, 120},
        /* 1 */ {u"120mm", printerkit::NumberAsText::Yes, 0},
        /* 2 */ {u"", printerkit::NumberAsText::Yes, 0},
        /* 3 */ {u"120", printerkit::NumberAsText::No, 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i);
        // The rows overwrite one and the same value, so each reading depends only on the text just
        // stored.
        setText(u"DistanceBetweenHeadCutter", rows[i].stored);
        EXPECT_EQ(printerkit::ReadRegistryOption(key, "DistanceBetweenHeadCutter", rows[i].form), rows[i].read);
    }
    // This service's options take DWORD values only.
    printerkit::CPtrBaseProperty* holder = nullptr;
    posprinter2::CPtrPocket1Options pocket1(kPocketDevice, &holder);
    // Stored again so that this part does not rely on what the last row left behind.
    setText(u"DistanceBetweenHeadCutter", u"120");
    LONG v = -1;
    // Text in place of a DWORD is no error for the caller: the return code is still 0 and the
    // number is 0, although the same text would read as 120 with NumberAsText::Yes.
    EXPECT_EQ(pocket1.GetOption(stid::HeadToCutter, &v), 0);
    EXPECT_EQ(v, 0);
}

}   // namespace
