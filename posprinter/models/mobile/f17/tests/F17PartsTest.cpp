// The F17 command builder and property classes: the bytes of every changed and added command with
// their guards, and the property classes over the real store read from the registry (values,
// character sets by class and Unicode flag, the label character sets and their way back, the
// version floor, the paper kind's MarkFeed capability and the special font's character set).
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/models/mobile/common/CPtrF17Property.h"
#include "posprinter/models/mobile/common/CPtrF17Rcmd.h"
#include "posprinter/models/mobile/common/CPtrF17StReceiptProperty.h"
#include "posprinter/models/mobile/common/F17Ids.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"
#include "printerkit/parts/tests/StoreFixture.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>

namespace posprinter::testing {

using namespace printerkit::testing;
using namespace plat::opos;

namespace {

// Both sequences are GS ( E with a low-byte-first length that counts what follows it: 3 for the
// function byte 01 and "IN", 4 for 02 and "OUT". Rows that store a value expect the write between
// these two, while rows that only ask for a value expect neither.
const CStringEx kEnter = bytes({0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E});
const CStringEx kLeave = bytes({0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54});

// Table-driven: each row gives a command id, a station, two parameters and the printer state, and
// names the exact bytes the builder must return. An empty expected value means that a guard
// stopped the command. The whole result is compared, so extra bytes fail a row just as missing
// ones do.
TEST(F17RcmdTest, TheFamilysCommandsAndTheirGuards)
{
    // The defaults describe a printer on which the guarded mark and memory switch commands go out,
    // so a variant needs to name only what closes or opens a guard. The variants are initialised
    // by position, so a field inserted in the middle shifts their values without a compile error.
    struct Setup {
        LONG settingStation = -1;   // the station whose 0x4002A holds settingBits, -1 none
        // Bit 0x1 opens commands 79 and 81; bit 0x2 holds back the mark status request 10012,
        // which goes out when the setting is not written at all.
        LONG settingBits = 0x1;
        // The paper kind is the character code of a digit: 51 is 0x33, '3', and 48 is 0x30, '0',
        // the plain paper of the rows below.
        LONG notify = 1, multiByte = 1, paperKind = 51, peelMode = 0, markFeed = 10;
    };
    struct Row {
        // The row's own source line, put into the failure trace, because a failure inside the loop
        // would otherwise point at the same EXPECT for every row.
        int line;
        LONG id, station, p1, p2;
        Setup setup;
        CStringEx expected;
        const char* source;
    };
    // `paper`, `journal` and `slip` put the same bit on stations 0, 2 and 1 in turn, to show that
    // command 79 sent for station 0 accepts it from whichever station holds it. `quiet` clears
    // `notify`, its third value.
    const Setup none{}, paper{0, 0x1}, journal{2, 0x1}, slip{1, 0x1}, quiet{-1, 0x1, 0};
    // `plain` differs from the defaults in the fifth value, the paper kind, and `peel` in the
    // sixth, the peel mode; the values before them repeat the defaults only to reach that
    // position.
    const Setup plain{-1, 0x1, 1, 1, 48}, peel{-1, 0x1, 1, 1, 51, 1}, noMarkStatus{0, 0x2};
    const Setup kind2{-1, 0x1, 1, 2}, noMarkFeed{-1, 0x1, 1, 1, 51, 0, 0};
    // Numbers travel low byte first: power 300 is 0x012C and goes out as 2C 01. Limits are tried
    // on both sides: 10002 takes 0 and 60 but not -1 or 61. Some parameters are mapped rather than
    // copied: 81 turns 0 into 2 and 1 into 3. Command 82 has length 0x0A, which is the function
    // byte, the switch number 08 and eight digits.
    const Row rows[] = {
        {__LINE__, 29, 0, -1, -1, none, bytes({0x1B, 0x4A, 0x00}), "ESC J 0 for CR"},
        {__LINE__, 29, 3, -1, -1, none, {}, "station 3: nothing"},
        {__LINE__, 111, 0, 1, 300, none, bytes({0x1B, 0x28, 0x73, 0x04, 0x00, 0x30, 0x42, 0x2C, 0x01}), "power B"},
        {__LINE__, 111, 0, 0, 5, none, bytes({0x1B, 0x28, 0x73, 0x04, 0x00, 0x30, 0x41, 0x05, 0x00}), "power A"},
        {__LINE__, 111, -1, 0, 5, none, {}, "power setting on no station"},
        {__LINE__, 10001, 0, -1, -1, none, bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x74}), "value 116 asked"},
        {__LINE__, 10002, 0, 60, -1, none, cat({kEnter, bytes({0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x74, 60, 0}), kLeave}),
         "value 116 := 60"},
        {__LINE__, 10002, 0, 0, -1, none, cat({kEnter, bytes({0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x74, 0, 0}), kLeave}),
         "value 116 := 0"},
        {__LINE__, 10002, 0, 61, -1, none, {}, "61: nothing"},
        {__LINE__, 10002, 0, -1, -1, none, {}, "-1: nothing"},
        {__LINE__, 10011, 0, 0, -1, none, bytes({0x1C, 0x28, 0x4C, 0x02, 0x00, 0x22, 0x40}), "layout asked, 0"},
        {__LINE__, 10011, 0, 7, -1, none, bytes({0x1C, 0x28, 0x4C, 0x02, 0x00, 0x22, 0x50}), "layout asked, other"},
        {__LINE__, 10012, 0, -1, -1, none, bytes({0x1C, 0x28, 0x4C, 0x02, 0x00, 0x30, 0x30}), "mark status"},
        {__LINE__, 10012, 0, -1, -1, plain, {}, "mark status on plain paper: nothing"},
        {__LINE__, 10012, 0, -1, -1, noMarkStatus, {}, "mark status skipped by 0x4002A bit 1"},
        {__LINE__, 10012, 0, -1, -1, noMarkFeed, {}, "no MarkFeed: no mark status"},
        {__LINE__, 35, 0, 2, -1, none, bytes({0x1B, 0x4D, 2}), "ESC M 2"},
        {__LINE__, 35, 0, 1, -1, kind2, bytes({0x1B, 0x4D, 1, 0x1C, 0x28, 0x41, 0x02, 0x00, 0x30, 1}),
         "kind 2 adds FS ( A"},
        {__LINE__, 35, 0, 3, -1, none, {}, "font 3: nothing"},
        {__LINE__, 79, 0, -1, -1, paper, bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x03}), "value 3 asked"},
        {__LINE__, 79, 0, -1, -1, journal, bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x03}), "journal's bit"},
        {__LINE__, 79, 0, -1, -1, slip, bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x03}), "slip's bit"},
        {__LINE__, 79, 0, -1, -1, none, {}, "no station's bit: nothing"},
        {__LINE__, 80, 0, -1, -1, none, bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08}), "switch 8 asked"},
        {__LINE__, 80, 0, -1, -1, quiet, {}, "0x10007 at 0: nothing"},
        {__LINE__, 81, 0, 0, -1, paper, cat({kEnter, bytes({0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x03, 2, 0}), kLeave}),
         "value 3 := 2"},
        {__LINE__, 81, 0, 1, -1, paper, cat({kEnter, bytes({0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x03, 3, 0}), kLeave}),
         "value 3 := 3"},
        {__LINE__, 81, 0, 2, -1, paper, {}, "81 with 2: nothing"},
        {__LINE__, 81, 0, 0, -1, none, {}, "81 without the bit: nothing"},
        {__LINE__, 82, 0, -1, -1, none,
         cat({kEnter, bytes({0x1D, 0x28, 0x45, 0x0A, 0x00, 0x03, 0x08}), text("22222221"), kLeave}), "switch 8 set"},
        {__LINE__, 82, 0, -1, -1, quiet, {}, "82 with 0x10007 at 0: nothing"},
        {__LINE__, 108, 0, 1, -1, none, bytes({0x1D, 0x28, 0x48, 0x03, 0x00, 0x31, 0x30, 2}), "GS ( H 1"},
        {__LINE__, 108, 0, 2, -1, none, bytes({0x1D, 0x28, 0x48, 0x03, 0x00, 0x31, 0x30, 2}), "GS ( H 2"},
        {__LINE__, 108, 0, 3, -1, none, bytes({0x1D, 0x28, 0x48, 0x03, 0x00, 0x31, 0x30, 0}), "GS ( H other"},
        {__LINE__, 86, 0, 8, -1, none, bytes({0x1C, 0x28, 0x4C, 0x02, 0x00, 0x43, 0x31}), "to the next mark"},
        {__LINE__, 86, 0, 4, -1, none, bytes({0x1C, 0x28, 0x4C, 0x02, 0x00, 0x43, 0x32}), "to the current mark"},
        {__LINE__, 86, 0, 2, -1, none, bytes({0x1C, 0x28, 0x4C, 0x02, 0x00, 0x42, 0x31}), "to the cutter"},
        {__LINE__, 86, 0, 1, -1, none, bytes({0x1C, 0x28, 0x4C, 0x02, 0x00, 0x41, 0x31}), "to the take-up"},
        {__LINE__, 86, 0, 1, -1, peel, bytes({0x1C, 0x28, 0x4C, 0x02, 0x00, 0x41, 0x30}), "peel mode: peeler"},
        {__LINE__, 86, 0, 8, -1, plain, {}, "plain paper: nothing"},
        {__LINE__, 86, 0, 3, -1, none, {}, "type 3: nothing"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        // A new double for each row keeps one row's settings from opening or closing a guard in
        // the next.
        PropertyDouble property;
        // The builder takes the address of a base class pointer. The address of a PropertyDouble
        // pointer would not convert to that, hence this separate variable, which has to live as
        // long as `rcmd`.
        CPtrBaseProperty* holder = &property;
        const Setup& s = row.setup;
        // With -1 the setting is left unwritten, which is the "no station's bit" case; passing -1
        // on would instead write it under station -1.
        if (s.settingStation >= 0)
            property.SetPropertyNumber(stid::Paper, s.settingBits, s.settingStation, 1);
        property.SetPropertyNumber(pid::MemorySwitch, s.notify, -1, 1);
        property.SetPropertyNumber(pid::MultiByteCommands, s.multiByte, -1, 1);
        // The paper kind and the MarkFeed capability are written for station 0, the receipt, while
        // the flags around them belong to the printer as a whole and use -1.
        property.SetPropertyNumber(stid::PaperLayoutCode, s.paperKind, 0, 1);
        property.SetPropertyNumber(f17id::PeelMode, s.peelMode, -1, 1);
        property.SetPropertyNumber(stid::CapRecMarkFeed, s.markFeed, 0, 1);
        CPtrF17Rcmd rcmd(&holder);
        EXPECT_EQ(rcmd.GetCommand(row.id, row.station, row.p1, row.p2), row.expected);
    }
}

// These two builders write into a string the caller hands over, so besides the bytes the test
// checks what is left in that string when the input is refused.
TEST(F17RcmdTest, PaperLayoutAndGsParenP)
{
    PropertyDouble property;
    CPtrBaseProperty* holder = &property;
    CPtrF17Rcmd rcmd(&holder);
    struct Row {
        PaperLayoutInfo layout;
        CStringEx expected;
    };
    // Length 0x13 is 19: the function byte 21, the kind 33 and the 17 characters of
    // "300;40;0;0;0;800;". The last layout value is not part of that text but follows as GS W: 576
    // is 0x0240, sent as 40 02, and 546 is 0x0222, sent as 22 02.
    const Row rows[] = {
        {{51, 300, 40, 0, 0, 0, 800, 576},
         cat({bytes({0x1C, 0x28, 0x4C, 0x13, 0x00, 0x21, 0x33}), text("300;40;0;0;0;800;"),
              bytes({0x1D, 0x57, 0x40, 0x02})})},
        // Minus signs count as characters of pL.
        {{51, 300, -40, -5, 0, 0, 800, 546},
         cat({bytes({0x1C, 0x28, 0x4C, 0x15, 0x00, 0x21, 0x33}), text("300;-40;-5;0;0;800;"),
              bytes({0x1D, 0x57, 0x22, 0x02})})},
    };
    for (const Row& row : rows) {
        CStringEx out;
        rcmd.MakePaperLayout(out, &row.layout);
        EXPECT_EQ(out, row.expected);
    }
    // The string starts with a byte in it, so the check below proves that a null layout empties
    // the output and does not merely leave it alone.
    CStringEx out = bytes({1});
    rcmd.MakePaperLayout(out, nullptr);
    EXPECT_TRUE(out.empty());

    // The highest accepted value of each argument. The first argument comes out as the last byte;
    // the others go low byte first, 432 = 0x01B0 as B0 01 and 1200 = 0x04B0 as B0 04. Length 8 is
    // the function byte 30, three byte pairs and that last byte.
    rcmd.MakeGsParenPCommand(out, 3, 432, 1200, 65535);
    EXPECT_EQ(out, bytes({0x1D, 0x28, 0x50, 0x08, 0x00, 0x30, 0xB0, 0x01, 0xB0, 0x04, 0xFF, 0xFF, 3}));
    // Each set puts just one argument outside its range, so a missing check on any of them shows
    // up by itself: 0 and 4 for the first, 0 and 433 for the second, 0 and 1201 for the third, -1
    // and 65536 for the fourth.
    for (auto args : {std::array<LONG, 4>{0, 1, 1, 0}, {4, 1, 1, 0}, {1, 0, 1, 0}, {1, 433, 1, 0}, {1, 1, 0, 0},
                      {1, 1, 1201, 0}, {1, 1, 1, -1}, {1, 1, 1, 65536}}) {
        CStringEx none;
        rcmd.MakeGsParenPCommand(none, args[0], args[1], args[2], args[3]);
        EXPECT_TRUE(none.empty()) << args[0] << " " << args[1] << " " << args[2] << " " << args[3];
    }
    // Ids the family does not change go to the common builder.
    EXPECT_EQ(rcmd.GetCommand(10, 0), CPtrCommonRcmd(&holder).GetCommand(10, 0));
}

// ---- properties

constexpr char16_t kList[] =
    u"120,121,126,130,131,150,151,152,153,154,155,255,437,720,737,775,850,851,852,853,855,857,858,860,861,"
    u"862,863,864,865,866,869,998,999,1098,1125,1250,1251,1252,1253,1254,1255,1256,1257,1258";
// The list above with 997 added before 998.
constexpr char16_t kUnicodeList[] =
    u"120,121,126,130,131,150,151,152,153,154,155,255,437,720,737,775,850,851,852,853,855,857,858,860,861,"
    u"862,863,864,865,866,869,997,998,999,1098,1125,1250,1251,1252,1253,1254,1255,1256,1257,1258";
// The first list with 932 added before 998; the Mlt classes report it.
constexpr char16_t kMultiByteList[] =
    u"120,121,126,130,131,150,151,152,153,154,155,255,437,720,737,775,850,851,852,853,855,857,858,860,861,"
    u"862,863,864,865,866,869,932,998,999,1098,1125,1250,1251,1252,1253,1254,1255,1256,1257,1258";
// With the user font on, this list replaces the class's own. 254 is the one entry the first list
// lacks, which makes it the value to test with.
constexpr char16_t kLabelList[] = u"254,255,437,850,852,858,860,863,865,866,998,999,1252";

class F17PropertyTest : public StoreTest {
public:
    // Builds a store of class P over a new base and reads the registry into it. The reference it
    // returns, and any station taken from it, is good only until the next call, which destroys
    // that store.
    template <class P> CPtrCommonProperty& openAs(LONG unicode)
    {
        // The old store goes first: it was built on a raw pointer to the old base, which the next
        // line destroys.
        m_store.reset();
        m_base = std::make_unique<SoPropertyDouble>();
        m_base->SetPropertyString(pid::DeviceName, u"QV-F17B");
        // Deliberately below the family's version: the tests expect 1014001 after the read, so
        // this shows that the store raises a lower number.
        m_base->SetPropertyNumber(PIDX_ServiceObjectVersion, 1000000);
        m_store = std::make_unique<P>(m_base.get());
        // Set before the registry is read, so that the read already runs with the flag in place.
        m_store->SetUnicodeFunction(unicode);
        m_store->ReadRegistrySettings(kDevice);
        return *m_store;
    }
    // Reads with a last argument of 1. Where a test wants the value as reported with 0, it calls
    // GetPropertyNumber itself, as for CapCharacterSet.
    LONG n(LONG id, LONG station = -1) { return m_store->GetPropertyNumber(id, station, 1); }
    std::u16string s(LONG id) { return m_store->GetPropertyString(id, -1, 1); }
};

using Opener = std::function<CPtrCommonProperty&(F17PropertyTest&, LONG unicode)>;
// Turns a class into a value, so that a table row can carry the property class it wants opened.
template <class P> Opener opener()
{
    // The return type is spelled out because a lambda's deduced type drops the reference and would
    // try to return a copy of the store.
    return [](F17PropertyTest& t, LONG unicode) -> CPtrCommonProperty& { return t.openAs<P>(unicode); };
}

// Opens each class with a registry read of its own and checks what the class and the Unicode flag
// decide together. In the Unicode rows the character set and its capability are both 997 and
// mapping is on; the Mlt rows start at 932, with capability 11 and the multilingual font on.
TEST_F(F17PropertyTest, EachClassWithAndWithoutUnicode)
{
    struct Row {
        const char* name;
        Opener open;
        // Compared with the exact dynamic type of the receipt station, so a class derived from the
        // expected one fails too. The plain and Ank 42C classes are expected to share one receipt
        // class.
        const std::type_info& receipt;
        LONG unicode;
        LONG characterSet, reportedCap, capMap;
        const char16_t* list;
        LONG multilingualFont;
    };
    const Row rows[] = {
        {"F17", opener<CPtrF17Property>(), typeid(CPtrF17StReceiptProperty), 0, 437, 998, 0, kList, 0},
        {"F17 Unicode", opener<CPtrF17Property>(), typeid(CPtrF17StReceiptProperty), 1, 997, 997, 1, kUnicodeList, 0},
        {"Ank", opener<CPtrF17AnkProperty>(), typeid(CPtrF17StReceiptAnkProperty), 0, 437, 998, 0, kList, 0},
        {"Ank Unicode", opener<CPtrF17AnkProperty>(), typeid(CPtrF17StReceiptAnkProperty), 1, 997, 997, 1,
         kUnicodeList, 0},
        {"Mlt", opener<CPtrF17MltProperty>(), typeid(CPtrF17StReceiptMltProperty), 0, 932, 11, 0, kMultiByteList, 1},
        {"42C", opener<CPtrF17Mode42CProperty>(), typeid(CPtrF17Mode42CStReceiptProperty), 0, 437, 998, 0, kList, 0},
        {"42C Ank Unicode", opener<CPtrF17Mode42CAnkProperty>(), typeid(CPtrF17Mode42CStReceiptProperty), 1, 997,
         997, 1, kUnicodeList, 0},
        {"42C Mlt", opener<CPtrF17Mode42CMltProperty>(), typeid(CPtrF17Mode42CStReceiptMltProperty), 0, 932, 11, 0,
         kMultiByteList, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Opening also replaces the fixture's store, so the `n` and `s` calls below read the same
        // object as `store`.
        CPtrCommonProperty& store = row.open(*this, row.unicode);
        const CPtrStCommonProperty* receipt = store.Station(0);
        // Has to stop the test here, since typeid on a dereferenced null pointer throws.
        ASSERT_NE(receipt, nullptr);
        EXPECT_EQ(typeid(*receipt), row.receipt);
        EXPECT_EQ(n(pid::ModelId), 148);
        EXPECT_EQ(n(pid::FirmwareVersion), 1);
        EXPECT_EQ(n(pid::NvGraphics), 0x60000);
        EXPECT_EQ(n(pid::LineStartForm), 1);
        EXPECT_EQ(n(pid::CharacterSet), row.characterSet);
        EXPECT_EQ(m_store->GetPropertyNumber(pid::CapCharacterSet, -1, 0), row.reportedCap);
        EXPECT_EQ(n(pid::CapMapCharacterSet), row.capMap);
        EXPECT_EQ(s(pid::CharacterSetList), row.list);
        EXPECT_EQ(n(pid::MultilingualFont), row.multilingualFont);
        EXPECT_EQ(s(pid::MultilingualFontItems), row.multilingualFont ? u"TAIWAN BIG-5" : u"");
        EXPECT_EQ(s(pid::InternationalList), u"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17");
        EXPECT_EQ(n(PIDX_ServiceObjectVersion), 1014001);
        EXPECT_EQ(store.GetPropertyString(pid::ServiceObjectDescription, -1, 0)
                      .rfind(u"TALVO POS Printer OPOS Service Object", 0),
                  0u);
        // All four are off after the read; the tests below switch them on themselves.
        for (LONG id : {f17id::PeelerPresent, f17id::PeelMode, pid::UserFont, pid::BatteryMode})
            EXPECT_EQ(n(id), 0) << std::hex << id;
    }
}

// Two classes with different lists are run, so going back to one fixed list, or leaving the label
// list in place, would fail for at least one of them.
TEST_F(F17PropertyTest, LabelCharacterSetsGoBackToTheClassesOwnList)
{
    for (auto [open, own] : {std::pair{opener<CPtrF17AnkProperty>(), kList}, {opener<CPtrF17MltProperty>(), kMultiByteList}}) {
        CPtrCommonProperty& store = open(*this, 0);
        store.SetPropertyNumber(pid::UserFont, 1, -1, 1);
        EXPECT_EQ(n(pid::UserFont), 1);
        EXPECT_EQ(s(pid::CharacterSetList), kLabelList);
        // 254 is now a character set the application can choose.
        store.SetPropertyNumber(pid::CharacterSet, 254, -1, 0);
        EXPECT_EQ(rc(), OPOS_SUCCESS);
        EXPECT_EQ(n(pid::CharacterSet), 254);
        // 437 is in the label list and in both classes' own lists, so the chosen character set
        // stays valid when the list changes on the next line.
        store.SetPropertyNumber(pid::CharacterSet, 437, -1, 0);
        store.SetPropertyNumber(pid::UserFont, 0, -1, 1);
        EXPECT_EQ(s(pid::CharacterSetList), own);
    }
}

// The capability is a sum of MarkFeed types: 8 for the next mark and 2 for the cutter. Paper kind
// 51 gives 10 with a cutter and 8 without; kinds 48 and 49 give 0.
TEST_F(F17PropertyTest, MarkFeedFollowsThePaperKindAndTheCutter)
{
    CPtrCommonProperty& store = openAs<CPtrF17AnkProperty>(0);
    struct Row {
        LONG paperKind, papercut, markFeed;
    };
    // The cutter is written before the paper kind, so that it is already in place when the kind's
    // write works out the capability.
    for (const Row& row : {Row{51, 1, 10}, Row{51, 0, 8}, Row{48, 1, 0}, Row{49, 0, 0}}) {
        store.SetPropertyNumber(stid::CapRecPapercut, row.papercut, 0, 1);
        // The paper kind reaches the receipt whatever station the caller names.
        store.SetPropertyNumber(stid::PaperLayoutCode, row.paperKind, -1, 1);
        // The kind was written under -1 and reads back the same under -1 and station 2, so it is
        // held in common and not per station.
        EXPECT_EQ(n(stid::PaperLayoutCode), row.paperKind);
        EXPECT_EQ(n(stid::PaperLayoutCode, 2), row.paperKind);
        EXPECT_EQ(n(stid::CapRecMarkFeed, 0), row.markFeed) << row.paperKind << " " << row.papercut;
    }
    // The peeler flags recompute it too.
    store.SetPropertyNumber(stid::CapRecPapercut, 0, 0, 1);
    // Written while the cutter is off, which gives 8 as in the second row above. The cutter comes
    // on before the peeler flag is written, so the final 10 has to include it.
    store.SetPropertyNumber(stid::PaperLayoutCode, 51, -1, 1);
    store.SetPropertyNumber(stid::CapRecPapercut, 1, 0, 1);
    store.SetPropertyNumber(f17id::PeelerPresent, 1, -1, 1);
    EXPECT_EQ(n(stid::CapRecMarkFeed, 0), 10);
}

// The special font must follow the character set actually in force, not the one asked for: a
// refused 254 leaves it off, an accepted one turns it on.
TEST_F(F17PropertyTest, TheSpecialFontFollowsCharacterSet254WhenTaken)
{
    CPtrCommonProperty& store = openAs<CPtrF17AnkProperty>(0);
    auto* receipt = dynamic_cast<CPtrF17StReceiptProperty*>(store.Station(0));
    ASSERT_NE(receipt, nullptr);
    // 254 is not in the list: refused, and the special font stays off.
    store.SetPropertyNumber(pid::CharacterSet, 254, -1, 0);
    EXPECT_NE(rc(), OPOS_SUCCESS);
    EXPECT_FALSE(receipt->SpecialFontOn());
    // Brings 254 into the list, so the same request that was refused above now succeeds.
    store.SetPropertyNumber(pid::UserFont, 1, -1, 1);
    store.SetPropertyNumber(pid::CharacterSet, 254, -1, 0);
    EXPECT_TRUE(receipt->SpecialFontOn());
    // 850 is in the label list as well, so the change is accepted with the user font still on, and
    // the special font goes off because of the character set alone.
    store.SetPropertyNumber(pid::CharacterSet, 850, -1, 0);
    EXPECT_FALSE(receipt->SpecialFontOn());
}

// This class starts with the peeler present and reports model 145 where the others report 148. Its
// user font also works differently: it adds to the list instead of replacing it.
TEST_F(F17PropertyTest, TheLabelLeafWithAndWithoutUnicode)
{
    struct Row {
        LONG unicode, characterSet, capMap;
        const char16_t* list;
    };
    for (const Row& row : {Row{0, 437, 0, kList}, Row{1, 997, 1, kUnicodeList}}) {
        SCOPED_TRACE(row.unicode);
        CPtrCommonProperty& store = openAs<CPtrF17LabelAnkProperty>(row.unicode);
        const CPtrStCommonProperty* receipt = store.Station(0);
        ASSERT_NE(receipt, nullptr);
        EXPECT_EQ(typeid(*receipt), typeid(CPtrF17LabelStRecAnkProperty));
        EXPECT_EQ(n(pid::ModelId), 145);
        EXPECT_EQ(n(f17id::PeelerPresent), 1);
        EXPECT_EQ(n(pid::ClearBufferOnError), 0);
        EXPECT_EQ(n(pid::MultilingualFontSetup), 0);
        EXPECT_EQ(n(pid::CharacterSet), row.characterSet);
        EXPECT_EQ(n(pid::CapMapCharacterSet), row.capMap);
        EXPECT_EQ(s(pid::CharacterSetList), row.list);
        EXPECT_EQ(s(pid::InternationalList), u"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17");
        EXPECT_EQ(n(PIDX_ServiceObjectVersion), 1014001);
        // The user font joins the leaf's own sets, and leaves them again.
        store.SetPropertyNumber(pid::UserFont, 1, -1, 1);
        const std::u16string withFont = s(pid::CharacterSetList);
        EXPECT_NE(withFont.find(u",155,254,255,"), std::u16string::npos) << plat::toUtf8(withFont);
        // Exactly four characters more, the three digits of 254 and one comma, so nothing else was
        // added or dropped.
        EXPECT_EQ(withFont.size(), std::u16string(row.list).size() + 4);
        store.SetPropertyNumber(pid::UserFont, 0, -1, 1);
        EXPECT_EQ(s(pid::CharacterSetList), row.list);
    }
}

// Label mode, set through the peeler flag, takes the cutter away, and the paper and the peel mode
// then decide the feeds. Outside label mode the cutter is back and MarkFeed is 0, even for paper
// 0x33, which gives the receipt model 10.
TEST_F(F17PropertyTest, TheLabelModelsCutAndFeedByTheirPaper)
{
    CPtrCommonProperty& store = openAs<CPtrF17LabelAnkProperty>(0);
    struct Row {
        int line;
        LONG labelMode, peelMode, paper;
        LONG papercut, markFeed;
    };
    // MarkFeed is again a sum: 13 is 8 + 4 + 1, the next mark, the current mark and the take-up; 5
    // is 4 + 1 and 12 is 8 + 4. Peel mode thus loses the 8 on paper 0x31 but keeps it on 0x33.
    const Row rows[] = {
        {__LINE__, 1, 0, 0x31, 0, 13}, {__LINE__, 1, 0, 0x32, 0, 13}, {__LINE__, 1, 1, 0x31, 0, 5},
        {__LINE__, 1, 1, 0x33, 0, 12}, {__LINE__, 1, 0, 0x30, 0, 0},  {__LINE__, 0, 0, 0x33, 1, 0},
        {__LINE__, 0, 1, 0x31, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        // One store serves all rows, so each row writes all three inputs, and the results are read
        // only after the last of them; until then the store holds a mix of two rows.
        store.SetPropertyNumber(stid::PaperLayoutCode, row.paper, -1, 1);
        store.SetPropertyNumber(f17id::PeelMode, row.peelMode, -1, 1);
        store.SetPropertyNumber(f17id::PeelerPresent, row.labelMode, -1, 1);
        EXPECT_EQ(n(stid::CapRecPapercut, 0), row.papercut);
        EXPECT_EQ(n(stid::CapRecMarkFeed, 0), row.markFeed);
    }
}

}   // namespace
}   // namespace posprinter::testing
