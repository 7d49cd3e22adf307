// The options of one logical device: every option id with its registry name and default, the
// values that properties give, the forced and clipped values, what may be set and persisted, the
// texts and labels, and which setup pages the sheet gets.
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Afx.h"
#include "printerkit/parts/CPtrOptions.h"
#include "printerkit/devcore/tests/PropertyDouble.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace printerkit;
using namespace plat::opos;

namespace {

// The full path under HKEY_LOCAL_MACHINE that the tests write to. CPtrOptions gets only the tail,
// kDeviceKey, and finds the same key, so the two constants must change together.
const char16_t kKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Dev1";
const char16_t kDeviceKey[] = u"POSPrinter\\Dev1";

// Fixture that gives each test an empty registry holding one device key, plus a property store
// without values. Tests write their registry values and properties first and then build the
// options object; to see later changes they build another one.
class Options : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        // Creates the device key with a value that is not an option, so the options start out
        // absent while the key itself exists.
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"DeviceName", u"RC-58M"), ERROR_SUCCESS);
        m_property = &m_store;
    }
    void TearDown() override
    {
        // One test switches to an identity that may not write. The normal one is restored here,
        // before the registry is cleared, even if that test stopped early.
        plat::resetRegistryIdentity();
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    void set(const char16_t* name, DWORD value)
    {
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKey, name, value), ERROR_SUCCESS);
    }
    void setText(const char16_t* name, const char16_t* value)
    {
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, name, value), ERROR_SUCCESS);
    }
    // The options take the address of the pointer, not the pointer itself, so m_property has to be
    // a member that outlives the returned object.
    std::unique_ptr<CPtrOptions> make() { return std::make_unique<CPtrOptions>(kDeviceKey, &m_property); }
    static LONG get(CPtrOptions& o, LONG id)
    {
        // The odd start value makes a GetOption call that reports success without writing its
        // result show up as a wrong value.
        LONG v = 12345;
        EXPECT_EQ(o.GetOption(id, &v), 0);
        return v;
    }

    printerkit::testing::PropertyDouble m_store;
    CPtrBaseProperty* m_property = nullptr;
};

// Every option id, its registry value, its default, and what a stored 1 reads as.
struct OptionRow {
    // The value under fallback is expected when the registry has no entry, and withOne when the
    // entry holds 1. They are equal where a stored 1 is not taken over.
    LONG id;
    const char16_t* name;
    LONG fallback;
    LONG withOne;
};
// Ids equal the row number up to 33 and the row number plus 1000 from row 34 to 60; row 61 is an
// id that does not exist. Rows 40 to 42, 60 and 61 stay 0 despite a stored 1. Row 45 reads 1 only
// because row 44 is stored as 1 in the same pass. The spelling of each name is the registry
// value's own and must match exactly.
const OptionRow kRows[] = {
    /*  0 */ {0, u"OptionPanel", -1, 1},
    /*  1 */ {1, u"OptionError", -1, 1},
    /*  2 */ {2, u"OptionSendSync", -1, 1},
    /*  3 */ {3, u"OptionPrintTimeout", -1, 1},
    /*  4 */ {4, u"OptionFirmVersion", -1, 1},
    /*  5 */ {5, u"OptionPaperIndex", -1, 1},
    /*  6 */ {6, u"OptionPaperType", -1, 1},
    /*  7 */ {7, u"OptionInsertTime", -1, 1},
    /*  8 */ {8, u"OptionRemoveLen", -1, 1},
    /*  9 */ {9, u"OptionReverseRemove", -1, 1},
    /* 10 */ {10, u"OptionLedControl", -1, 1},
    /* 11 */ {11, u"OptionBmpDownload", -1, 1},
    /* 12 */ {12, u"OptionBmpRaster", -1, 1},
    /* 13 */ {13, u"OptionBmpNvram", -1, 1},
    /* 14 */ {14, u"OptionBmpHalftone", -1, 1},
    /* 15 */ {15, u"OptionBmpBrightness", -1, 1},
    /* 16 */ {16, u"OptionBmpPraimary", -1, 1},
    /* 17 */ {17, u"OptionBmpCustom1", -1, 1},
    /* 18 */ {18, u"Option1", -1, 1},
    /* 19 */ {19, u"Option2", -1, 1},
    /* 20 */ {20, u"Option3", -1, 1},
    /* 21 */ {21, u"OptionLogType", -1, 1},
    /* 22 */ {22, u"OptionLogMax", -1, 1},
    /* 23 */ {23, u"OptionCode128Type", -1, 1},
    /* 24 */ {24, u"OptionPaperInvariable", -1, 1},
    /* 25 */ {25, u"OptionNvinfoCheckLevel", -1, 1},
    /* 26 */ {26, u"OptionPeelerInstallation", -1, 1},
    /* 27 */ {27, u"OptionEndorsementInstallation", -1, 1},
    /* 28 */ {28, u"OptionAutoCutterInstallation", -1, 1},
    /* 29 */ {29, u"OptionRecFontSizeType", -1, 1},
    /* 30 */ {30, u"OptionSlpFontSizeType", -1, 1},
    /* 31 */ {31, u"OptionRecPaperLayoutType", -1, 1},
    /* 32 */ {32, u"OptionOCBRFontInstallation", -1, 1},
    /* 33 */ {33, u"OptionN124Compatible", -1, 1},
    /* 34 */ {1034, u"OptionDefaultRecLineChars", -1, 1},
    /* 35 */ {1035, u"OptionDefaultRecLineSpacing", -1, 1},
    /* 36 */ {1036, u"OptionDefaultSlpLineChars", -1, 1},
    /* 37 */ {1037, u"OptionDefaultSlpLineSpacing", -1, 1},
    /* 38 */ {1038, u"OptionDefaultRecFontIndex", -1, 1},
    /* 39 */ {1039, u"OptionDefaultCharacterSet", -1, 1},
    /* 40 */ {1040, u"Option1040", 0, 0},
    /* 41 */ {1041, u"OptionBitmapGradation", 0, 0},
    /* 42 */ {1042, u"OptionBitmapPrintingType", 0, 0},
    /* 43 */ {1043, u"OptionSlipRotateFont", -1, 1},
    /* 44 */ {1044, u"OptionEndorseMultiFont", 0, 1},
    /* 45 */ {1045, u"OptionEndorseFont", 0, 1},
    /* 46 */ {1046, u"OptionDefaultSlpLineCharsSide2", -1, 1},
    /* 47 */ {1047, u"OptionDefaultSlpLineSpacingSide2", -1, 1},
    /* 48 */ {1048, u"OptionDefaultSlpFontIndex", -1, 1},
    /* 49 */ {1049, u"OptionDefaultSlpFontIndexSide2", -1, 1},
    /* 50 */ {1050, u"OptionDirectIOEventTimeout", 5000, 1},
    /* 51 */ {1051, u"OptionSlipPaperType", 0, 1},
    /* 52 */ {1052, u"OptionThai1PassDevice", -1, 1},
    /* 53 */ {1053, u"Code128CompactPrint", -1, 1},
    /* 54 */ {1054, u"OptionAztecErrorCorrection", 23, 1},
    /* 55 */ {1055, u"OptionAztecMode", 0, 1},
    /* 56 */ {1056, u"OptionBarcodeMinimumSize", 0, 1},
    /* 57 */ {1057, u"OptionBatteryMode", 0, 1},
    /* 58 */ {1058, u"OptionBarcodeLargerModuleSize", -1, 1},
    /* 59 */ {1059, u"OptionGS1-128GSReplace", -1, 1},
    /* 60 */ {1060, u"Option1060", 0, 0},
    /* 61 */ {-1, u"OptionMinus", 0, 0},
};

TEST_F(Options, EveryIdWithItsRegistryNameAndDefault)
{
    auto absent = make();
    for (size_t i = 0; i < std::size(kRows); ++i)
        EXPECT_EQ(get(*absent, kRows[i].id), kRows[i].fallback) << "row " << i;
    // All names are written before the second object is built, so this pass also shows how options
    // act on one another.
    for (const auto& r : kRows) set(r.name, 1);
    auto present = make();
    for (size_t i = 0; i < std::size(kRows); ++i) {
        LONG want = kRows[i].withOne;
        if (kRows[i].id == 23) want = 2;   // Code128CompactPrint 1 forces it
        EXPECT_EQ(get(*present, kRows[i].id), want) << "row " << i;
        std::u16string name;
        // Only ids 0 to 33 have a name to hand out. Ids from 1034 up are refused and the name
        // comes back empty, even though most of them are read from a registry value.
        const bool named = kRows[i].id >= 0 && kRows[i].id <= 33;
        EXPECT_EQ(present->GetOptionName(kRows[i].id, name), named ? 0 : OPOS_E_ILLEGAL) << "row " << i;
        EXPECT_EQ(name, named ? kRows[i].name : u"") << "row " << i;
    }
}

TEST_F(Options, ForcedAndClippedValues)
{
    set(u"OptionCode128Type", 5);
    set(u"Code128CompactPrint", 2);
    set(u"OptionEndorseFont", 3);
    set(u"OptionGS1-128GSReplace", 2);
    set(u"OptionBarcodeLargerModuleSize", 1);
    set(u"OptionPrintTimeout", 30);
    auto o = make();
    // The stored 5 loses to the 2 that Code128CompactPrint forces. Compact print values 1 and 2 do
    // this; 3, used further down, leaves the 5 in place.
    EXPECT_EQ(get(*o, 23), 2);
    EXPECT_EQ(get(*o, 1045), 0);   // no multi-font endorsement: no endorse font
    // A stored 2 is out of range here and falls back to the default -1, while the earlier table
    // shows that 1 is accepted.
    EXPECT_EQ(get(*o, 1059), -1);
    EXPECT_EQ(get(*o, 1058), 1);
    EXPECT_EQ(get(*o, 3), 30);
    set(u"OptionEndorseMultiFont", 1);
    set(u"Code128CompactPrint", 3);
    // A new object picks up the two values just written. With multi-font endorsement on, the
    // stored endorse font 3 now counts.
    auto again = make();
    EXPECT_EQ(get(*again, 1045), 3);
    EXPECT_EQ(get(*again, 23), 5);
}

TEST_F(Options, ValuesFromPrinterProperties)
{
    // The arguments are id, value and station, then a last one that is 1 in each call here.
    // Station -1 is used for values of the whole printer, 0 and 1 for single stations.
    m_store.SetPropertyNumber(pid::MultilingualFont, 1, -1, 1);
    m_store.SetPropertyString(pid::MultilingualFontItems, u"Font A,Font B", -1, 1);
    m_store.SetPropertyNumber(stid::FontSizeSelectable, 1, 0, 1);
    m_store.SetPropertyString(stid::FontSizeList, u"24,16", 0, 1);
    m_store.SetPropertyNumber(stid::PaperLayoutSelectable, 1, 0, 1);
    m_store.SetPropertyString(stid::PaperLayoutList, u"3", 0, 1);
    m_store.SetPropertyNumber(stid::EndorsementSelectable, 1, 1, 1);
    m_store.SetPropertyNumber(pid::MultiTone, 1, -1, 1);
    m_store.SetPropertyNumber(pid::MultiToneOutput, 4, 0, 1);
    set(u"OptionRecPaperLayoutType", 9);   // the registry replaces what a property gave
    auto o = make();
    std::u16string font;
    EXPECT_EQ(o->GetOptionString(1001, font), 0);
    // Where a property holds a list, its first entry becomes the default: "Font A" here, and 24
    // out of "24,16" for option 29.
    EXPECT_EQ(font, u"Font A");
    EXPECT_EQ(get(*o, 29), 24);
    // The font size list was given for station 0 only, so the option for the other station keeps
    // its default.
    EXPECT_EQ(get(*o, 30), -1);
    EXPECT_EQ(get(*o, 31), 9);
    EXPECT_EQ(get(*o, 27), 1);
    // Options 1041 and 1042 take their values from the two tone properties; a registry entry of 1
    // under their names reads as 0 in the table above.
    EXPECT_EQ(get(*o, 1041), 1);
    EXPECT_EQ(get(*o, 1042), 4);
}

TEST_F(Options, SetAndPersist)
{
    auto o = make();
    // An id that may be read but not set still returns 0. The value stays 5000 and nothing reaches
    // the registry, so a caller cannot take 0 as proof of a change.
    EXPECT_EQ(o->SetOption(1050, 9000, 1), 0);
    EXPECT_EQ(get(*o, 1050), 5000);
    EXPECT_FALSE(plat::regGetDword(HKEY_LOCAL_MACHINE, kKey, u"OptionDirectIOEventTimeout"));
    // Id 34 lies in the gap between 33 and 1034. Setting it is ignored in the same way, and
    // reading it gives 0.
    EXPECT_EQ(o->SetOption(34, 1, 0), 0);
    EXPECT_EQ(get(*o, 34), 0);
    // With the last argument 0 the new value lives only in this object; with 1, as in the next
    // call, it is also written to the registry.
    EXPECT_EQ(o->SetOption(3, 45, 0), 0);
    EXPECT_EQ(get(*o, 3), 45);
    EXPECT_FALSE(plat::regGetDword(HKEY_LOCAL_MACHINE, kKey, u"OptionPrintTimeout"));
    EXPECT_EQ(o->SetOption(3, 46, 1), 0);
    EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, kKey, u"OptionPrintTimeout"), 46u);
    // Some ids above 1000 can be set and persisted, unlike 1050 earlier.
    EXPECT_EQ(o->SetOption(1048, 2, 1), 0);
    EXPECT_EQ(get(*o, 1048), 2);
    EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, kKey, u"OptionDefaultSlpFontIndex"), 2u);
    EXPECT_EQ(o->SetOptionString(1000, u"ptr.log", 1), 0);
    EXPECT_EQ(plat::regGetString(HKEY_LOCAL_MACHINE, kKey, u"OptionLogFile"), std::u16string(u"ptr.log"));
    // Text 1002 can be read, as the next test shows, but setting it is an error rather than a
    // silent no-op.
    EXPECT_EQ(o->SetOptionString(1002, u"x", 0), OPOS_E_ILLEGAL);

    // A key that cannot be opened for writing refuses every setting, even without persist.
    plat::setRegistryIdentity({"somebody-else", {}, false});
    EXPECT_EQ(o->SetOption(3, 50, 0), OPOS_E_ILLEGAL);
    // The refused call leaves the last accepted value, 46, in memory as well.
    EXPECT_EQ(get(*o, 3), 46);
}

TEST_F(Options, TextsAndLabels)
{
    setText(u"RelationKeycodeBitmapNumber", u"1=2");
    setText(u"OptionName1", u"Cutter");
    setText(u"OptionName2", u"");
    setText(u"OptionLogFile", u"a.log");
    auto o = make();
    std::u16string text = u"junk";
    // Text 1002 exists and is empty, so the call succeeds and clears the junk. 1003 does not exist
    // and gives an error instead.
    EXPECT_EQ(o->GetOptionString(1002, text), 0);
    EXPECT_EQ(text, u"");
    EXPECT_EQ(o->GetOptionString(1003, text), OPOS_E_ILLEGAL);
    EXPECT_EQ(o->GetOptionString(1000, text), 0);
    EXPECT_EQ(text, u"a.log");
    // Text 2002 is the content of RelationKeycodeBitmapNumber, handed back unparsed.
    EXPECT_EQ(o->GetOptionString(2002, text), 0);
    EXPECT_EQ(text, u"1=2");
    // Labels exist for options 18 to 20 only and come from OptionName1 to OptionName3. Option 21
    // is a valid option but has no label.
    EXPECT_EQ(o->GetOptionLabel(18, text), 0);
    EXPECT_EQ(text, u"Cutter");
    EXPECT_EQ(o->GetOptionLabel(19, text), OPOS_E_ILLEGAL);   // empty
    EXPECT_EQ(o->GetOptionLabel(20, text), OPOS_E_ILLEGAL);   // absent
    EXPECT_EQ(o->GetOptionLabel(21, text), OPOS_E_ILLEGAL);
    // A failed label call empties the text, so the "Cutter" from the first call does not linger.
    EXPECT_EQ(text, u"");
}

TEST_F(Options, SetupPages)
{
    using K = SetupPageKind;
    struct Case {
        // The inner pair is station first, then value, the reverse of the argument order of
        // SetPropertyNumber.
        std::vector<std::pair<LONG, std::pair<LONG, LONG>>> properties;   // id, station, value
        bool option1;
        // A value of -1 means unset and is not read as a mask with all bits on: rows 10 and 11
        // have the same paper value, and the width page goes away with 3 but stays with -1. Bit
        // 0x1 hides the page only for paper 0x1, not for 0x200 in row 4.
        LONG paperInvariable;
        std::vector<K> pages;
    } cases[] = {
        /* 0 */ {{}, false, -1, {K::General}},
        /* 1 */ {{}, true, -1, {K::General, K::Option}},
        /* 2 */ {{{stid::Paper, {0, 0x1}}}, false, -1, {K::General, K::PaperWidth}},
        /* 3 */ {{{stid::Paper, {0, 0x1}}}, false, 0x1, {K::General}},   // the narrow width is fixed
        /* 4 */ {{{stid::Paper, {0, 0x200}}}, false, 0x1, {K::General, K::PaperWidth}},
        /* 5 */ {{{8544, {1, 1}}}, false, -1, {K::General, K::Slip, K::DefaultProperty}},
        /* 6 */ {{{stid::Bitmap, {0, 0x08}}}, false, -1, {K::General, K::Bitmap, K::ColorBitmap}},
        /* 7 */ {{{stid::Bitmap, {1, 0x01}}}, false, -1, {K::General, K::ColorBitmap}},
        /* 8 */
        {{{pid::StatusRequests, {-1, 1}}, {pid::MultilingualFontSetup, {-1, 1}}, {8527, {0, 1}}},
         false,
         -1,
         {K::General, K::Log, K::DefaultValue, K::DefaultProperty}},
        /* 9 */ {{{pid::MultilingualFontSetup, {-1, 2}}}, false, -1, {K::General}},
        /* 10 */ {{{stid::Paper, {0, 0x11}}}, false, 3, {K::General}},   // width and type both fixed
        /* 11 */ {{{stid::Paper, {0, 0x11}}}, false, -1, {K::General, K::PaperWidth}},
    };
    // The sheet is cancelled as soon as it shows.
    plat::ui::setModalHandler([](HWND sheet) { plat::ui::user::click(GetDlgItem(sheet, IDCANCEL)); });
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Each row gets its own property store, so no property carries over from the row before.
        printerkit::testing::PropertyDouble store;
        CPtrBaseProperty* holder = &store;
        for (const auto& [id, sv] : cases[i].properties) store.SetPropertyNumber(id, sv.second, sv.first, 1);
        // Registry values of the previous row would otherwise add or hide pages. The line after
        // puts the key back with one value that is not an option.
        plat::regDeleteTree(HKEY_LOCAL_MACHINE, kKey);
        set(u"DeviceName", 0);
        // Writing 0 is enough to bring up the option page, because what counts is that the option
        // differs from its default -1.
        if (cases[i].option1) set(u"Option1", 0);
        if (cases[i].paperInvariable != -1)
            set(u"OptionPaperInvariable", static_cast<DWORD>(cases[i].paperInvariable));
        CPtrOptions o(kDeviceKey, &holder);
        o.CreateSetupPages();
        EXPECT_EQ(o.SetupPageKinds(), cases[i].pages) << "row " << i;
        // Destroying the pages empties the list of kinds too. ShowSetupDialog is called only after
        // this, so it cannot depend on pages left over from CreateSetupPages.
        o.DestroySetupPages();
        EXPECT_TRUE(o.SetupPageKinds().empty());
        // Cancelling the sheet is not an error; the result is still 0.
        EXPECT_EQ(o.ShowSetupDialog(), 0);
    }
    // The handler is set globally, so it is taken off again before other tests run.
    plat::ui::setModalHandler(nullptr);
}

// A service's own table: the named ids it keeps, those it lets be set, and a service without a
// slip, whose slip values decide no page.
TEST_F(Options, AServiceTable)
{
    // Ids of 1034 and above have to be listed here to be kept, and listed in kSettable as well to
    // be changed. Static storage keeps the arrays and the table alive for as long as the options
    // object may use them.
    static constexpr LONG kNamed[] = {1050, 1051, 1060};
    static constexpr LONG kSettable[] = {1060};
    static const OptionTable kTable{kNamed, kSettable, false, false};
    set(u"OptionDefaultRecLineChars", 42);
    set(u"OptionSlipPaperType", 3);
    set(u"OptionCode128Minimization", 1);
    // Both properties belong to station 1, the slip. The same store serves both objects below, so
    // any difference in their pages comes from the table alone.
    m_store.SetPropertyNumber(8544, 1, 1, 1);
    m_store.SetPropertyNumber(stid::Bitmap, 0x08, 1, 1);
    CPtrOptions o(kDeviceKey, &m_property, kTable);
    struct Case {
        LONG id, value;
    } reads[] = {
        /* 0 */ {1034, 0}, /* 1 */ {1050, 5000}, /* 2 */ {1051, 3}, /* 3 */ {1060, 1}, /* 4 */ {1059, 0}, /* 5 */ {3, -1},
    };
    for (size_t i = 0; i < std::size(reads); ++i) EXPECT_EQ(get(o, reads[i].id), reads[i].value) << "read " << i;
    EXPECT_EQ(o.SetOption(1051, 9, 1), 0);   // kept, not settable here
    EXPECT_EQ(get(o, 1051), 3);
    EXPECT_EQ(o.SetOption(1034, 9, 1), 0);
    EXPECT_EQ(get(o, 1034), 0);
    // Asking to persist an id that is not kept leaves the stored 42 alone, which the first
    // service's object relies on further down.
    EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, kKey, u"OptionDefaultRecLineChars"), 42u);
    // The one settable id changes both in memory and in the registry, and 0 is stored as a real
    // value rather than removing the entry.
    EXPECT_EQ(o.SetOption(1060, 0, 1), 0);
    EXPECT_EQ(get(o, 1060), 0);
    EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, kKey, u"OptionCode128Minimization"), 0u);
    // The first service's table keeps 1034 and not 1060.
    auto first = make();
    EXPECT_EQ(get(*first, 1034), 42);
    EXPECT_EQ(get(*first, 1060), 0);

    o.CreateSetupPages();
    // Neither slip property adds a page for a service without a slip, so only the general page is
    // left, while the first service gets four more from the same values.
    EXPECT_EQ(o.SetupPageKinds(), std::vector<SetupPageKind>{SetupPageKind::General});
    first->CreateSetupPages();
    EXPECT_EQ(first->SetupPageKinds(),
              (std::vector<SetupPageKind>{SetupPageKind::General, SetupPageKind::Slip, SetupPageKind::Bitmap,
                                          SetupPageKind::ColorBitmap, SetupPageKind::DefaultProperty}));
}

}   // namespace
