// Property initialisation: model defaults, the device's registry values, custom overrides, sound
// patterns, external fonts and the character-set lists.
#include "platform/base/Sync.h"
#include "posprinter/models/compact/c47/CPtrC47Property.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/ServiceManagerQuery.h"
#include "printerkit/parts/tests/StoreFixture.h"
#include "printerkit/station/tests/ExFontValues.h"
#include "posprinter/models/compact/c47/CPtrC47StReceiptProperty.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace posprinter;
using namespace posprinter::testing;

namespace {

// The argument of open() picks the default list: 0 leaves 997 out, 1 puts it between 865 and 998.
// The initial character set follows the same choice, 437 for 0 and 997 for 1, so the list and the
// current set are checked together.
TEST_F(StoreTest, UnicodeFlagChoosesTheList)
{
    const struct {
        LONG unicode;
        LONG characterSet;
        const char16_t* list;
    } rows[] = {
        /* 0 */ {0, 437, u"437,850,858,860,863,865,998"},
        /* 1 */ {1, 997, u"437,850,858,860,863,865,997,998"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        CPtrCommonProperty& p = open(rows[i].unicode);
        EXPECT_EQ(p.GetPropertyNumber(8002, -1, 0), rows[i].characterSet) << "row " << i;
        EXPECT_EQ(p.GetPropertyString(1008001, -1, 0), rows[i].list) << "row " << i;
    }
}

// One value to write under the device key. A non-null text wins and the number is then ignored,
// which is why the text rows carry a plain 0 there.
struct RegistryValue {
    const char16_t* name;
    const char16_t* text;   // null: a number
    DWORD number;
};

// One case: the values to store, then the three arguments of GetPropertyNumber in their order, the
// number wanted, and the reason printed when the row fails.
struct RegistryRow {
    std::vector<RegistryValue> values;
    LONG id, index, internal, want;
    const char* why;
};

// Neighbouring rows often differ in one input only. Rows 12 to 14 all store 11: it is read as 11
// with last argument 1, as 10 with last argument 0, and as 10 again once Custom is 0. Rows 17 and
// 18 store 6, binary 110, so bit 0 reads 0 and bit 2 reads 1.
TEST_F(StoreTest, RegistryValues)
{
    const RegistryRow rows[] = {
        /* 0 */ {{{u"OptionMultilingualFont", u"thai 1 pass", 0}}, 0x203EC, -1, 1, 1, "any case"},
        /* 1 */ {{{u"OptionMultilingualFont", u"THAI", 0}}, 0x203EC, -1, 1, 0, "not a font name"},
        /* 2 */ {{{u"OptionMultilingualFont", u"Vietnamese", 0}}, 0x203EC, -1, 1, 1, "Vietnamese"},
        /* 3 */ {{{u"OptionSlipPaperType", nullptr, 3}}, 0x10400, -1, 1, 1, "slip paper on"},
        /* 4 */ {{{u"OptionSlipPaperType", nullptr, 3}}, 0x80013, -1, 1, 3, "slip paper type"},
        /* 5 */ {{}, 0x10400, -1, 1, 0, "no slip paper type"},
        /* 6 */ {{{u"HighQualityImagePrint", nullptr, 1}}, 0x10402, -1, 1, 1, "high quality"},
        /* 7 */ {{{u"ExFontCount", nullptr, 0}}, 0x103FB, -1, 1, 0, "no external fonts"},
        /* 8 */ {{{u"ExFontCount", nullptr, 2}}, 0x103FB, -1, 1, 1, "external fonts"},
        /* 9 */
        {{{u"OptionBitmapGradation", nullptr, 1}, {u"OptionBitmapPrintingType", nullptr, 4}},
         0x203ED,
         -1,
         1,
         4,
         "printing type with gradation"},
        /*10 */
        {{{u"OptionBitmapPrintingType", nullptr, 4}}, 0x203ED, -1, 1, 0, "printing type needs gradation"},
        /*11 */ {{{u"OptionSoundMelody", nullptr, 2}}, 0x103FC, -1, 1, 2, "melody without patterns"},
        /*12 */
        {{{u"Custom", nullptr, 1}, {u"CapCharacterSet", nullptr, 11}}, 8548, -1, 1, 11, "device's value"},
        /*13 */
        {{{u"Custom", nullptr, 1}, {u"CapCharacterSet", nullptr, 11}}, 8548, -1, 0, 10, "reported value"},
        /*14 */ {{{u"Custom", nullptr, 0}, {u"CapCharacterSet", nullptr, 11}}, 8548, -1, 1, 10, "Custom off"},
        /*15 */ {{{u"Custom", nullptr, 1}, {u"DeviceID", nullptr, 77}}, 0x10001, -1, 1, 77, "model id"},
        /*16 */
        {{{u"Custom", nullptr, 1}, {u"CapFirmVersionID", nullptr, 9}}, 0x10008, -1, 1, 9, "ninth value"},
        /*17 */ {{{u"Custom", nullptr, 1}, {u"CapConcurrent", nullptr, 6}}, 8501, -1, 0, 0, "bit 0"},
        /*18 */ {{{u"Custom", nullptr, 1}, {u"CapConcurrent", nullptr, 6}}, 8503, -1, 0, 1, "bit 2"},
        /*19 */
        {{{u"Custom", nullptr, 1}, {u"CapCoverSensor", nullptr, 0}}, 8504, -1, 0, 0, "no cover sensor"},
        /*20 */
        {{{u"Custom", nullptr, 1}, {u"CharacterSet", nullptr, 850}}, 8002, -1, 0, 850, "character set"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // Values must not leak from one row to the next. Row 10 expects 0 only because the
        // OptionBitmapGradation that row 9 stored is gone; with it left behind, the same printing
        // type would read 4.
        plat::regDeleteTree(HKEY_LOCAL_MACHINE, kDeviceKeyPath);
        // The deletion took Port too. Writing it also brings the key back for row 5, which lists
        // no values of its own; a device without a key is a different case, covered by
        // MissingKeyChangesNothing.
        regText(u"Port", u"SIM");
        for (const auto& v : rows[i].values) {
            if (v.text)
                regText(v.name, v.text);
            else
                regNumber(v.name, v.number);
        }
        // open() comes after the writes because the stored values are taken in when the property
        // object is initialised.
        CPtrCommonProperty& p = open();
        EXPECT_EQ(p.GetPropertyNumber(rows[i].id, rows[i].index, rows[i].internal), rows[i].want)
            << "row " << i << ": " << rows[i].why;
    }
}

// With Custom at 1 the stored lists replace the model's own, both for character sets (1008001) and
// for typefaces (1008006).
TEST_F(StoreTest, CustomCharacterSetList)
{
    regNumber(u"Custom", 1);
    regText(u"CharacterSetList", u"437,932");
    regText(u"FontTypefaceList", u"A,B");
    CPtrCommonProperty& p = open();
    EXPECT_EQ(p.GetPropertyString(1008001, -1, 0), u"437,932");
    EXPECT_EQ(p.GetPropertyString(1008006, -1, 0), u"A,B");
    // 932 stands in the stored list but not in the default one, so a result code of 0 here goes
    // with the list from the registry.
    p.SetPropertyNumber(8002, 932, -1, 0);
    EXPECT_EQ(rc(), 0);
}

// The pattern count is 2, so each list needs exactly two entries. Row 0 has them: the melody stays
// on and pattern 2 is 200 long. Row 1 gives three lengths for two patterns, and then even the
// lengths that were readable come back as 0.
TEST_F(StoreTest, SoundPatterns)
{
    const struct {
        const char16_t* lengths;
        LONG melody, length2, length3;
    } rows[] = {
        /* 0 */ {u"100,200", 1, 200, 0},
        /* 1 */ {u"100,200,300", 0, 0, 0},   // a list of the wrong length turns the melody off
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // Both rows write the same four values, so each overwrites the one before and the key need
        // not be deleted in between.
        regNumber(u"OptionSoundMelody", 1);
        regNumber(u"OptionSoundPatternCount", 2);
        regText(u"OptionSoundPatternLengthList", rows[i].lengths);
        regText(u"OptionSoundPatternIDList", u"1,2");
        CPtrCommonProperty& p = open();
        EXPECT_EQ(p.GetPropertyNumber(pid::Buzzer, -1, 1), rows[i].melody) << "row " << i;
        // Patterns are counted from 1: number 2 is the second entry of the list, and number 3 lies
        // past the count and yields 0.
        EXPECT_EQ(p.GetSoundPatternLength(2), rows[i].length2) << "row " << i;
        EXPECT_EQ(p.GetSoundPatternLength(3), rows[i].length3) << "row " << i;
    }
}

TEST_F(StoreTest, DeviceNameAndEvent)
{
    CPtrCommonProperty& p = open();
    EXPECT_EQ(p.GetDeviceName(), u"RECEIPT1");
    // OpenEventW never creates an event, so a handle proves that one already exists under the
    // device name with ":State" appended.
    HANDLE h = OpenEventW(0x00100000, FALSE, u"RECEIPT1:State");
    // A fatal check, so that CloseHandle is not reached with a null handle.
    ASSERT_NE(h, nullptr);
    CloseHandle(h);
}

// Opening without a device key still gives an object that can be queried: no station, no event,
// model id 0, and the single entry 437 in place of the model's list.
TEST_F(StoreTest, MissingKeyChangesNothing)
{
    plat::regDeleteTree(HKEY_LOCAL_MACHINE, kDeviceKeyPath);
    CPtrCommonProperty& p = open();
    EXPECT_EQ(p.Station(0), nullptr);
    EXPECT_EQ(p.StateEvent(), nullptr);
    EXPECT_EQ(p.GetPropertyString(1008001, -1, 0), u"437");
    EXPECT_EQ(p.GetPropertyNumber(pid::ModelId, -1, 1), 0);
}

// The first call swaps 932 for 936 in the list and makes 936 the current set. The second moves
// only the current set, to 950, and the list keeps 936. A current set outside the list is
// therefore a possible state, and row 0 of MergeStationLists starts from it.
TEST_F(StoreTest, ReplaceMultiByteCodePage)
{
    regNumber(u"Custom", 1);
    regText(u"CharacterSetList", u"437,850,932");
    CPtrCommonProperty& p = open();
    p.ReplaceMultiByteCodePage(936);
    EXPECT_EQ(p.GetPropertyString(1008001, -1, 0), u"437,850,936");
    EXPECT_EQ(p.GetPropertyNumber(8002, -1, 0), 936);
    p.SetPropertyNumber(8002, 936, -1, 0);
    EXPECT_EQ(rc(), 0) << "the array follows the list";
    p.ReplaceMultiByteCodePage(950);
    EXPECT_EQ(p.GetPropertyString(1008001, -1, 0), u"437,850,936");
    EXPECT_EQ(p.GetPropertyNumber(8002, -1, 0), 950);
}

// Items are compared whole, so a short number never matches inside a longer one.
TEST_F(StoreTest, ReplaceCharacterSetInList)
{
    // The result is the new number when the replacement happened and the old one when it did not.
    // Row 0 drops 858 and puts 100 at its place in ascending order, not where 858 stood; row 4
    // shows the same for a list that was stored unsorted. Row 3 names an entry that occurs twice,
    // and the list stays as it was.
    const struct {
        const char16_t* list;
        LONG from, to;
        LONG result;
        const char16_t* after;
    } rows[] = {
        /* 0 */ {u"437,850,858", 858, 100, 100, u"100,437,850"},
        /* 1 */ {u"437,850,858", 85, 86, 85, u"437,850,858"},
        /* 2 */ {u"437,858", 85, 86, 85, u"437,858"},
        /* 3 */ {u"437,850,850", 850, 1, 850, u"437,850,850"},
        /* 4 */ {u"998,437", 998, 852, 852, u"437,852"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        regNumber(u"Custom", 1);
        regText(u"CharacterSetList", rows[i].list);
        CPtrCommonProperty& p = open();
        EXPECT_EQ(p.ReplaceCharacterSetInList(rows[i].from, rows[i].to), rows[i].result) << "row " << i;
        EXPECT_EQ(p.GetPropertyString(1008001, -1, 0), rows[i].after) << "row " << i;
    }
    // The same replacement on the default list, now that Custom and CharacterSetList are deleted;
    // 858 is one of its entries.
    plat::regDeleteTree(HKEY_LOCAL_MACHINE, kDeviceKeyPath);
    regText(u"Port", u"SIM");
    CPtrCommonProperty& p = open();
    ASSERT_EQ(p.ReplaceCharacterSetInList(858, 100), 100);
    p.SetPropertyNumber(8002, 100, -1, 0);
    EXPECT_EQ(rc(), 0) << "the new entry is in the array";
}

// Two registered fonts with code pages of their own: kind 64 on the receipt, kind 65 on the slip
// (made present by "Custom"). Each station adds its code page to the list it is given.
TEST_F(StoreTest, MergeStationLists)
{
    const struct {
        LONG characterSet;
        const char16_t* merged;
    } rows[] = {
        /* 0 */ {950,
                 u"437,850,858,860,863,865,998,1000,2000,950"},   // CapCharacterSet 11 adds the current set
        /* 1 */ {850, u"437,850,858,860,863,865,998,1000,2000"},
    };
    registerExFonts(kDeviceKeyPath, {2, u"12,12", u"24,24", u"20,20", u"30,30", u"64,65", u"1000,2000", u"2,4"});
    regNumber(u"Custom", 1);
    regNumber(u"SlpCapability", 1u << 13);   // CapPresent
    regNumber(u"SlpLfMax", 127);
    for (size_t i = 0; i < std::size(rows); ++i) {
        CPtrCommonProperty& p = open<CPtrC47Property>();
        // Opening alone has already added 1000 from the receipt and 2000 from the slip, so the
        // merge below starts from a list that holds both.
        EXPECT_EQ(p.GetPropertyString(1008001, -1, 0), u"437,850,858,860,863,865,998,1000,2000")
            << "row " << i;
        p.SetPropertyNumber(8548, 11, -1, 1);
        // 950 is not in the list, so it is made current through ReplaceMultiByteCodePage, which
        // does not need an entry for it; 850 is listed and goes through the ordinary setter.
        if (rows[i].characterSet == 950)
            p.ReplaceMultiByteCodePage(950);
        else
            p.SetPropertyNumber(8002, rows[i].characterSet, -1, 0);
        // Row 0 appends the missing 950 at the end, without sorting. In row 1 the current 850 is
        // already listed, so nothing changes. In neither row do 1000 and 2000 appear a second
        // time.
        p.MergeStationCharacterSetLists();
        EXPECT_EQ(p.GetPropertyString(1008001, -1, 0), rows[i].merged) << "row " << i;
    }
}

TEST_F(StoreTest, NumberLists)
{
    CPtrCommonProperty& p = open();
    std::vector<LONG> a;
    EXPECT_EQ(p.ParseNumberListAlloc(u"", a), 1);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(p.ParseNumberListAlloc(u"1,2,2", a), 3);
    LONG count = 0;
    std::vector<LONG> target(6, 0);
    p.MergeNumberLists(target, count, a, 3);
    EXPECT_EQ(count, 3) << "an empty target takes duplicates as they are";
    // Only the first two elements count, as the 2 passed below says; the trailing 0 is not merged.
    // Of those, 2 is already in the target and is skipped, and 5 goes to index 3, so the count
    // rises from 3 to 4.
    const std::vector<LONG> more = {2, 5, 0};
    p.MergeNumberLists(target, count, more, 2);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(target[3], 5);
}

// External fonts: the stations' lists are merged, the receipt's external code page becomes the
// character set, and switching multilingual off takes the list with external fonts.
TEST_F(StoreTest, ExternalFonts)
{
    registerExFonts(kDeviceKeyPath, {1, u"12", u"24", u"20", u"30", u"64", u"1000", u"2"});
    CPtrCommonProperty& p = open<CPtrC47Property>();
    EXPECT_EQ(p.Station(0)->ExFontCount(), 1);
    EXPECT_EQ(p.GetPropertyString(1008001, -1, 0), u"437,850,858,860,863,865,998,1000");
    EXPECT_EQ(p.GetPropertyNumber(8002, -1, 0), 1000);
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(p.IsExtendedFontCharacterSet(1000, 0), 1);
    EXPECT_EQ(p.MapExtendedFontCharacterSet(1000, 0), 255);
    EXPECT_EQ(p.IsExtendedFontCharacterSet(1000, 1), 0) << "the slip is not present";
    EXPECT_EQ(p.QueryStationExtendedFonts(0), 0) << "kind 64 lies over no built-in cell";

    // The list keeps its entry 1000 after the switch, while the current set goes from 1000 to 932
    // and the reported 8548 becomes 11.
    p.SetPropertyNumber(pid::SingleByteMultilingual, 0, -1, 1);
    EXPECT_EQ(p.GetPropertyString(1008001, -1, 0), u"437,850,858,860,863,865,998,1000");
    EXPECT_EQ(p.GetPropertyNumber(8002, -1, 0), 932);
    EXPECT_EQ(p.GetPropertyNumber(8548, -1, 0), 11);
}

TEST_F(StoreTest, CompactFamilyValues)
{
    CPtrCommonProperty& p = open<CPtrC47Property>();
    EXPECT_EQ(p.GetPropertyNumber(pid::ModelId, -1, 1), 99);
    EXPECT_EQ(p.GetPropertyNumber(8548, -1, 1), 998);
    EXPECT_EQ(p.GetPropertyNumber(504, -1, 0), 1);
    // The cast checks that the model built its own receipt class, which the base pointer from
    // Station() would not reveal.
    EXPECT_NE(dynamic_cast<CPtrC47StReceiptProperty*>(p.Station(0)), nullptr);
    EXPECT_EQ(p.GetPropertyNumber(stid::LineWidthMax, 0, 1), 576);
    // The narrow variant shares model id 99 with the other one; what tells them apart is the
    // receipt class and its line width, 546 against 576.
    CPtrCommonProperty& narrow = open<CPtrC47Mode42CProperty>();
    EXPECT_NE(dynamic_cast<CPtrC47Mode42CStReceiptProperty*>(narrow.Station(0)), nullptr);
    EXPECT_EQ(narrow.GetPropertyNumber(stid::LineWidthMax, 0, 1), 546);
    EXPECT_EQ(narrow.GetPropertyNumber(pid::ModelId, -1, 1), 99);
}

// A service manager whose two answers are fixed by the row under test.
class Manager : public ServiceManagerQuery {
public:
    Manager(bool connect, bool open) : m_connect(connect), m_open(open) {}
    bool Connect() override { return m_connect; }
    bool OpenService(std::u16string_view name) override
    {
        // Comparing the name makes row 3 check which service is asked for as well: a query for
        // another one would be refused and give 0.
        return m_open && name == u"TALVO_Link_Hub_Service";
    }

private:
    bool m_connect, m_open;
};

// The service counts as missing in one case only: the manager could be reached and the service
// could not be opened. Not being able to ask gives 1.
TEST_F(StoreTest, PortServiceQuery)
{
    const struct {
        bool set, connect, open;
        LONG want;
    } rows[] = {
        /* 0 */ {false, false, false, 1},   // no manager yet: taken as installed
        /* 1 */ {true, false, false, 1},    // cannot connect: taken as installed
        /* 2 */ {true, true, false, 0},
        /* 3 */ {true, true, true, 1},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        Manager m(rows[i].connect, rows[i].open);
        SetServiceManagerQuery(rows[i].set ? &m : nullptr);
        CPtrCommonProperty p(m_base.get());
        EXPECT_EQ(p.GetPortServiceInstalled(), rows[i].want) << "row " << i;
        // m dies at the end of this pass, so the registered pointer has to be cleared first, or
        // later queries would go through a dangling one. A failed EXPECT does not skip this line.
        SetServiceManagerQuery(nullptr);
    }
}

}   // namespace
