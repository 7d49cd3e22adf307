// The second service's options against the registry: the defaults without a device key, the
// barcode options, ids this service does not keep, what SetOption stores and writes, and the setup
// pages the receipt's values ask for.
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "posprinter2/output/CPtrOptions.h"
#include "printerkit/devcore/tests/PropertyDouble.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

using namespace posprinter2;
using namespace plat::opos;
using printerkit::SetupPageKind;

namespace {

// The key ends in the same device name as kDevice; the two must change together, or the options
// would be looked up under a key the tests do not fill.
const char16_t kKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\B46";
const std::u16string kDevice = u"POSPrinter\\B46";

// Starts and ends each test with a reset registry, so no value written by one test is seen by the
// next.
class Options : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
    }
    void TearDown() override
    {
        // Puts the identity back as well, because the SetOption test switches to one that may not
        // write.
        plat::resetRegistryIdentity();
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    void setDword(const char16_t* name, DWORD v)
    {
        // The assertion leaves this helper only, not the calling test; a failed write is reported
        // and the test goes on.
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKey, name, v), ERROR_SUCCESS);
    }
    LONG option(CPtrOptions& o, LONG id)
    {
        // -99 is in none of the expected values, so a GetOption that succeeds without writing its
        // result still shows up as a mismatch.
        LONG v = -99;
        EXPECT_EQ(o.GetOption(id, &v), 0) << id;
        return v;
    }

    printerkit::testing::PropertyDouble store;
    // The options take the address of this pointer, so it is a member and outlives them.
    printerkit::CPtrBaseProperty* holder = &store;
};

// With no key present, an option answers its built-in default. Number ids the service does not
// keep, even -1, succeed with 0, so a caller cannot tell them from a kept option whose value is 0.
TEST_F(Options, DefaultsWithoutADeviceKey)
{
    CPtrOptions o(kDevice, &holder);
    struct Case {
        LONG id, expected;
    };
    const Case cases[] = {
        /*  0 */ {0, -1},     {23, -1},   {33, -1},   {1034, -1}, {1035, -1}, {1038, -1},
        /*  6 */ {1039, -1},  {1041, 0},  {1042, 0},  {1050, 5000}, {1052, -1}, {1053, -1},
        /* 12 */ {1054, 23},  {1055, 0},  {1056, 0},  {1057, 0},  {1058, -1}, {1059, -1},
        /* 18 */ {1060, -1},
        // Ids this service does not keep.
        /* 19 */ {34, 0},     {1036, 0},  {1037, 0},  {1043, 0},  {1049, 0},  {1051, 0},
        /* 25 */ {1061, 0},   {-1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(option(o, c.id), c.expected) << c.id;
    // Starts non-empty to show that string 2002 really is replaced by an empty text. Unlike
    // unknown numbers, string id 1003 is refused.
    std::u16string text = u"x";
    EXPECT_EQ(o.GetOptionString(2002, text), 0);
    EXPECT_EQ(text, u"");
    EXPECT_EQ(o.GetOptionString(1003, text), OPOS_E_ILLEGAL);
}

// Sets the values of one case, reads one option back, and so shows which value wins and which are
// turned down.
TEST_F(Options, ValuesFromTheKey)
{
    struct Case {
        std::vector<std::pair<const char16_t*, DWORD>> values;
        LONG id, expected;
    };
    // Code128CompactPrint goes before OptionCode128Type for option 23, but only with a usable
    // value: 2 gives 2, while 3 is passed over and the other value's 1 is taken. A module size of
    // 2 is likewise turned down and leaves the default -1.
    const Case cases[] = {
        /* 0 */ {{{u"Code128CompactPrint", 2}, {u"OptionCode128Type", 1}}, 23, 2},
        /* 1 */ {{{u"Code128CompactPrint", 2}}, 1053, 2},
        /* 2 */ {{{u"Code128CompactPrint", 3}, {u"OptionCode128Type", 1}}, 23, 1},
        /* 3 */ {{{u"OptionBarcodeLargerModuleSize", 2}}, 1058, -1},
        /* 4 */ {{{u"OptionGS1-128GSReplace", 1}}, 1059, 1},
        /* 5 */ {{{u"OptionCode128Minimization", 3}}, 1060, 3},
        /* 6 */ {{{u"OptionDirectIOEventTimeout", 800}}, 1050, 800},
        /* 7 */ {{{u"OptionDefaultSlpLineChars", 40}}, 1036, 0},
        /* 8 */ {{{u"OptionPrintTimeout", 30}}, 3, 30},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Removes what the case before wrote; otherwise case 2 would be the only protection
        // against a leftover compact print value.
        plat::regDeleteTree(HKEY_LOCAL_MACHINE, kKey);
        for (const auto& [name, v] : cases[i].values) setDword(name, v);
        CPtrOptions o(kDevice, &holder);
        EXPECT_EQ(option(o, cases[i].id), cases[i].expected) << "case " << i;
    }
}

// Runs the cases on one options object in order, so later checks build on earlier ones: option 3
// goes to 60, then to 70.
TEST_F(Options, SetOption)
{
    setDword(u"OptionPanel", 0);
    CPtrOptions o(kDevice, &holder);
    struct Case {
        LONG id, value, persist;
        LONG result, after;
        const char16_t* written;   // the value name it is written under, null: none
    };
    // With persist 0 the new value is held in the object alone. Ids that are read only or not kept
    // still return 0, so the after column is what shows that nothing changed: 1050 stays at 5000
    // although 9 was given.
    const Case cases[] = {
        /* 0 */ {3, 60, 0, 0, 60, nullptr},
        /* 1 */ {3, 70, 1, 0, 70, u"OptionPrintTimeout"},
        /* 2 */ {1034, 42, 1, 0, 42, u"OptionDefaultRecLineChars"},
        /* 3 */ {1039, 437, 1, 0, 437, u"OptionDefaultCharacterSet"},
        /* 4 */ {1042, 2, 1, 0, 2, u"OptionBitmapPrintingType"},
        /* 5 */ {1050, 9, 1, 0, 5000, nullptr},   // read only
        /* 6 */ {1036, 9, 1, 0, 0, nullptr},      // not this service's
        /* 7 */ {1045, 9, 1, 0, 0, nullptr},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(o.SetOption(c.id, c.value, c.persist), c.result) << "case " << i;
        EXPECT_EQ(option(o, c.id), c.after) << "case " << i;
        if (c.written) {
            EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, kKey, c.written), std::optional<DWORD>(c.value))
                << "case " << i;
        }
    }
    // This is the value name belonging to id 1036, which case 6 tried to set with persist.
    EXPECT_FALSE(plat::regGetDword(HKEY_LOCAL_MACHINE, kKey, u"OptionDefaultSlpLineChars").has_value());
    // A key that cannot be opened for writing: nothing stored, persist or not.
    plat::setRegistryIdentity({"somebody-else", {}, false});
    EXPECT_EQ(o.SetOption(3, 61, 0), OPOS_E_ILLEGAL);
    EXPECT_EQ(o.SetOption(1034, 5, 1), OPOS_E_ILLEGAL);
    plat::resetRegistryIdentity();
    // 70 and 42 come from cases 1 and 2; the refused 61 and 5 must not have reached the object
    // either.
    EXPECT_EQ(option(o, 3), 70);
    EXPECT_EQ(option(o, 1034), 42);
}

// Derives the list of setup pages from station and device properties and two registry values. The
// comparison covers the order of the pages as well.
TEST_F(Options, SetupPageKindsByTheReceiptsValues)
{
    using K = SetupPageKind;
    struct Case {
        LONG paperFlags, graphics, deviceFlags, multiFont, recPresent, slipGraphics;
        DWORD invariable, option1;   // 0xFFFFFFFF: absent
        std::vector<K> kinds;
    };
    // Keeps "no such value" apart from a value of 0, which case 8 needs: it writes Option1 as 0.
    constexpr DWORD kAbsent = 0xFFFFFFFF;
    // Paper flag 0x1 asks for the width page unless OptionPaperInvariable is 1, whereas 0x102 gets
    // the page even then and 0x2 by itself does not. Graphics 0x8 brings both bitmap pages, 0x1
    // just the colour one.
    const Case cases[] = {
        /* 0 */ {0, 0, 0, 0, 0, 0, kAbsent, kAbsent, {K::General}},
        /* 1 */ {0x1, 0, 0, 0, 1, 0, kAbsent, kAbsent, {K::General, K::PaperWidth, K::DefaultProperty}},
        /* 2 */ {0x1, 0, 0, 0, 0, 0, 1, kAbsent, {K::General}},   // the width is fixed
        /* 3 */ {0x102, 0, 0, 0, 0, 0, 1, kAbsent, {K::General, K::PaperWidth}},
        /* 4 */ {0x2, 0, 0, 0, 0, 0, kAbsent, kAbsent, {K::General}},
        /* 5 */ {0, 0x8, 0, 0, 0, 0, kAbsent, kAbsent, {K::General, K::Bitmap, K::ColorBitmap}},
        /* 6 */ {0, 0x1, 0, 0, 0, 0, kAbsent, kAbsent, {K::General, K::ColorBitmap}},
        // Only the receipt's graphics count.
        /* 7 */ {0, 0, 0, 0, 0, 0x18, kAbsent, kAbsent, {K::General}},
        /* 8 */ {0, 0, 1, 1, 0, 0, kAbsent, 0, {K::General, K::Log, K::Option, K::DefaultValue}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        plat::regDeleteTree(HKEY_LOCAL_MACHINE, kKey);
        if (c.invariable != kAbsent) setDword(u"OptionPaperInvariable", c.invariable);
        if (c.option1 != kAbsent) setDword(u"Option1", c.option1);
        // The store is shared by the cases, so every property is written each time, zeros
        // included. Station 0 is the receipt, 1 the slip, and -1 stands for the device as a whole.
        store.SetPropertyNumber(stid::Paper, c.paperFlags, 0, 1);
        store.SetPropertyNumber(stid::Bitmap, c.graphics, 0, 1);
        store.SetPropertyNumber(stid::Bitmap, c.slipGraphics, 1, 1);
        store.SetPropertyNumber(pid::StatusRequests, c.deviceFlags, -1, 1);
        store.SetPropertyNumber(pid::MultilingualFontSetup, c.multiFont, -1, 1);
        store.SetPropertyNumber(8527, c.recPresent, 0, 1);
        CPtrOptions o(kDevice, &holder);
        // The kinds are read between creating and destroying the pages.
        o.CreateSetupPages();
        EXPECT_EQ(o.SetupPageKinds(), c.kinds) << "case " << i;
        o.DestroySetupPages();
    }
}

}   // namespace
