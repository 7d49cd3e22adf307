// Model-family selection and OpenService: the fourteen rows and their edges, what a creator gets,
// every failure of the open with its result codes and OpenResult, a failed open followed by a
// working one, and the flags CreateControl hands the control.
#include "posprinter2/CPtrFamilyApps.h"
#include "posprinter2/tests/ServiceFixture.h"

using namespace posprinter2;
using namespace posprinter2::testing;
using namespace plat::opos;

namespace {

using Open = ServiceFixture;

// The table pins the order of the rows as well as their content. "QV-q64IIIB" also contains
// "QV-q64II" and "QV-q64", yet it must reach CPtrPocket3App, so the longer pattern has to be tried
// before the shorter ones. The same holds for the _MltFont models, whose names contain those of
// their plain siblings.
TEST(Selection, RowsInOrder)
{
    struct Case {
        const char* model;
        const char* creator;   // null: no row matches
    };
    const Case cases[] = {
        /*  0 */ {"QV-C46VII_MltFont", "CPtrC467MultiFontApp"},
        /*  1 */ {"QV-C46VII_MltFontE", "CPtrC467MultiFontApp"},
        /*  2 */ {"QV-C46VI", "CPtrC466App"},
        /*  3 */ {"QV-C46VIIE", "CPtrC466App"},   // "QV-C46VI" is part of it
        /*  4 */ {"QV-q64III_MltFontB", "CPtrPocketMultiFontApp"},
        /*  5 */ {"QV-q98_MltFont", "CPtrPocketMultiFontApp"},
        /*  6 */ {"QV-q64IIIB", "CPtrPocket3App"},
        /*  7 */ {"QV-q98", "CPtrPocket3App"},
        /*  8 */ {"QV-q64II_MltFont", "CPtrPocketMultiFontApp"},
        /*  9 */ {"QV-q64II", "CPtrPocket1App"},
        /* 10 */ {"QV-q64", "CPtrPocket1App"},
        /* 11 */ {"QV-q72_MltFont", "CPtrPocketMultiFontApp"},
        /* 12 */ {"QV-q72II_MltFont", "CPtrPocketMultiFontApp"},
        /* 13 */ {"QV-q72II", "CPtrPocket2App"},
        /* 14 */ {"JQ-q64U", "CPtrPocketMultiFontApp"},
        /* 15 */ {"QV-V362", "CPtrV362App"},
        /* 16 */ {"QV-F47II_MltFont", "CPtrF472MultiFontApp"},
        /* 17 */ {"QV-F47II", "CPtrF472App"},
        /* 18 */ {"QV-F17II_MltFont", "CPtrF172MultiFontApp"},
        /* 19 */ {"QV-F17II", "CPtrF172App"},
        /* 20 */ {"qv-c46vi", nullptr},   // letter case counts
        /* 21 */ {"QV-C46V", nullptr},    // the first service's models
        /* 22 */ {"QV-q35", nullptr},
        /* 23 */ {"", nullptr},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const FamilyCreator* c = SelectFamily(cases[i].model);
        // A null creator expects a null row, and the case ends here because there is no name to
        // compare.
        if (!cases[i].creator) {
            EXPECT_EQ(c, nullptr) << "case " << i;
            continue;
        }
        // ASSERT rather than EXPECT, since the next line reads c->name and a null row would crash
        // the whole run.
        ASSERT_NE(c, nullptr) << "case " << i;
        EXPECT_STREQ(c->name, cases[i].creator) << "case " << i;
    }
    // Fourteen rows share eleven creators: CPtrPocketMultiFontApp, for one, serves several
    // patterns. The cases above name eleven different creators, so a new creator needs a case
    // there and a new count here.
    EXPECT_EQ(FamilySelection().size(), 14u);
    EXPECT_EQ(FamilyCreators().size(), 11u);
    // A name that is not in the list of creators is refused with false, and nothing is replaced.
    EXPECT_FALSE(OverrideFamilyCreator("CPtrC47App", &makeScriptedControl));
}

// What a creator makes: the leaf its list names for the whole model name (letter case ignored),
// else its default leaf; without either, nothing. Every family of the selection has its default.
std::vector<std::string> g_made;

// Stands in for a leaf's maker. It returns null so that the test owns no control; what ran and
// with which name is read from g_made.
CPtrBaseCtl* recordLeaf(CSoBase*, CCommonProperty*, COposEvent*, const std::string& modelName, LONG)
{
    g_made.push_back("leaf " + modelName);
    return nullptr;
}

CPtrBaseCtl* recordDefault(CSoBase*, CCommonProperty*, COposEvent*, const std::string& modelName, LONG)
{
    g_made.push_back("default " + modelName);
    return nullptr;
}

// Both creators below use this one list, so their rows differ only in whether there is a default
// to fall back on.
const FamilyLeaf kOneLeaf[] = {{{"QV-C46VIB"}, &recordLeaf}};
const FamilyCreator kLeavesOnly{"LeavesOnly", kOneLeaf, nullptr};
const FamilyCreator kWithDefault{"WithDefault", kOneLeaf, &recordDefault};
const FamilyCreator kNothing{"Nothing", {}, nullptr};

TEST(Selection, CreatorsMakeTheirLeafTheirDefaultOrNothing)
{
    // The real creators are checked for a default here, since the rows below use only the made-up
    // ones.
    for (const FamilyCreator* c : FamilyCreators()) EXPECT_NE(c->defaultLeaf, nullptr) << c->name;
    // Row 0 matches the leaf in spite of its small letters, and the maker gets the name as it was
    // passed in, not as the list spells it. In row 1 "QV-C46VI" is only the beginning of
    // "QV-C46VIB", which is no match, and without a default nothing is made.
    const struct {
        const FamilyCreator* creator;
        const char* model;
        std::vector<std::string> made;
    } rows[] = {
        /* 0 */ {&kLeavesOnly, "qv-c46vib", {"leaf qv-c46vib"}},
        /* 1 */ {&kLeavesOnly, "QV-C46VI", {}},
        /* 2 */ {&kWithDefault, "QV-C46VIB", {"leaf QV-C46VIB"}},
        /* 3 */ {&kWithDefault, "QV-C46VIU", {"default QV-C46VIU"}},
        /* 4 */ {&kNothing, "QV-C46VI", {}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // g_made is global, so what the previous row recorded must go first.
        g_made.clear();
        // Null is expected in each row because the recorders return null too; only g_made tells a
        // leaf, a default and nothing apart.
        EXPECT_EQ(CreateCtl(*rows[i].creator, nullptr, nullptr, nullptr, rows[i].model, kSameModel), nullptr) << i;
        EXPECT_EQ(g_made, rows[i].made) << "row " << i;
    }
}

TEST_F(Open, TheCreatorGetsTheModelNameAndTheControlIsSetUp)
{
    setModel(u"QV-q64IIIB");
    ASSERT_EQ(open(), OPOS_SUCCESS);
    // The number after the name is the other-model value the creator was handed. A single entry
    // also shows that one creation was enough.
    EXPECT_EQ(script().models, std::vector<std::string>{"QV-q64IIIB -1"});
    EXPECT_EQ(so->deviceName(), "QV-q64IIIB");
    // The order counts: the Unicode mode is set before InitClass, and InitClress runs before Open.
    EXPECT_EQ(calls(), (std::vector<std::string>{"1:SetUnicodeMode 0", "1:InitClass POSPrinter\\B46",
                                                 "1:Open POSPrinter B46"}));
    EXPECT_EQ(so->m_property->GetNumber(PIDX_State), OPOS_S_IDLE);
    EXPECT_EQ(so->m_property->GetNumber(PIDX_ServiceObjectVersion), 1014001);
    std::u16string description;
    so->m_property->GetString(description, PIDX_ServiceObjectDescription);
    // rfind with position 0 tests for a prefix, so whatever follows the fixed text is left open.
    EXPECT_EQ(description.rfind(u"TALVO POS Printer OPOS Service Object", 0), 0u);
    EXPECT_EQ(rc(), 0);
    // Open again: 0, with 106 in ResultCodeExtended.
    EXPECT_EQ(open(), OPOS_SUCCESS);
    EXPECT_EQ(rc(), 0);
    EXPECT_EQ(rce(), OPOS_E_ILLEGAL);
    // The repeated open is answered from the existing control; no second one is made.
    EXPECT_EQ(script().controlsMade, 1);
}

TEST_F(Open, Failures)
{
    // Each Answer is a result code followed by its extended code; an empty one leaves the
    // operation successful.
    struct Case {
        const char16_t* model;   // null: no "DeviceName"
        bool makes;
        Answer initClass, open;
        LONG result, extended, openResult;
    };
    // Rows 4 and 5 return the same result code, and the extended code alone decides the
    // OpenResult: printer off gives OPOS_OR_CONFIG, wrong printer OPOS_OR_FAILEDOPEN. In row 6
    // InitClass succeeds with 55 and Open then fails with 0, and the 55 is what stays in
    // ResultCodeExtended.
    const Case cases[] = {
        /* 0 */ {nullptr, true, {}, {}, OPOS_E_NOEXIST, 0, OPOS_OR_CONFIG},
        /* 1 */ {u"QV-C46V", true, {}, {}, OPOS_E_NOSERVICE, 0, OPOS_OR_FAILEDOPEN},
        /* 2 */ {u"qv-c46vi", true, {}, {}, OPOS_E_NOSERVICE, 0, OPOS_OR_FAILEDOPEN},
        /* 3 */ {u"QV-C46VI", false, {}, {}, OPOS_E_NOSERVICE, 0, OPOS_OR_FAILEDOPEN},
        /* 4 */ {u"QV-C46VI", true, {OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF}, {}, OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF,
                 OPOS_OR_CONFIG},
        /* 5 */ {u"QV-C46VI", true, {OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER}, {}, OPOS_E_ILLEGAL,
                 OPOS_EX_WRONG_PRINTER, OPOS_OR_FAILEDOPEN},
        /* 6 */ {u"QV-C46VI", true, {0, 55}, {OPOS_E_NOEXIST, 0}, OPOS_E_NOEXIST, 55, OPOS_OR_CONFIG},
    };
    // All cases run on the same service object, so each one also relies on the failed open before
    // it having left the object closed.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        script().reset();
        if (c.model)
            setModel(c.model);
        else
            removeModel();
        script().makeControl = c.makes;
        script().answers["InitClass"] = c.initClass;
        script().answers["Open"] = c.open;
        EXPECT_EQ(open(), c.result) << "case " << i;
        EXPECT_EQ(rc(), c.result) << "case " << i;
        EXPECT_EQ(rce(), c.extended) << "case " << i;
        EXPECT_EQ(so->GetOpenResult(), c.openResult) << "case " << i;
        EXPECT_EQ(so->m_open, 0) << "case " << i;
        // A control made on the way is gone, so that the next open starts afresh.
        EXPECT_EQ(so->control(), nullptr) << "case " << i;
        // Comparing the two counts also covers the cases that make no control, where both are 0.
        EXPECT_EQ(script().controlsMade, static_cast<int>(script().named("Deleted").size())) << "case " << i;
    }
    // The base's own refusal (no key for the logical device): its code, OpenResult untouched.
    so->m_openResult = 0;
    // SetUp creates a key for "B46" only, so this name has nothing behind it in the registry.
    EXPECT_EQ(open("Nowhere"), OPOS_E_NOEXIST);
    EXPECT_EQ(so->GetOpenResult(), 0);
}

// An open while a control is there, which the device state does not show as open: 106/0 and
// OpenResult 301; the open device and its control stay as they were.
TEST_F(Open, WhileAControlIsThereAnswers301)
{
    ASSERT_EQ(open(), OPOS_SUCCESS);
    CPtrBaseCtl* first = so->control();
    // The control now reports the device as closed although it still exists, which takes the open
    // past the plain "already open" answer with success.
    script().answers["CheckState"] = {OPOS_E_CLOSED, 0};
    EXPECT_EQ(open(), OPOS_E_ILLEGAL);
    EXPECT_EQ(rc(), OPOS_E_ILLEGAL);
    EXPECT_EQ(rce(), 0);
    EXPECT_EQ(so->GetOpenResult(), OPOS_OR_ALREADYOPEN);
    EXPECT_EQ(so->control(), first);
    EXPECT_EQ(so->m_open, 1);
    EXPECT_EQ(script().controlsMade, 1);
    EXPECT_TRUE(script().named("Deleted").empty());
    // The scripted state is taken back before Close, so that the device shows as open again.
    script().answers.erase("CheckState");
    EXPECT_EQ(so->Close(), OPOS_SUCCESS);
}

TEST_F(Open, AFailedOpenThenAWorkingOne)
{
    script().answers["InitClass"] = {OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER};
    EXPECT_EQ(open(), OPOS_E_ILLEGAL);
    script().answers.erase("InitClass");
    EXPECT_EQ(open(), OPOS_SUCCESS);
    EXPECT_EQ(so->m_open, 1);
    // The second open made a control of its own instead of reusing the one whose InitClass failed.
    EXPECT_EQ(script().controlsMade, 2);
    EXPECT_EQ(so->Close(), OPOS_SUCCESS);
}

TEST_F(Open, FlagsHandedToTheControl)
{
    struct Case {
        std::vector<std::pair<const char16_t*, DWORD>> values;
        std::vector<std::string> calls;
        LONG standAlone, multiInterface, second;
    };
    // Rows 1 and 2 show that only the value 1 of InvalidateUnicode cancels Unicode, and rows 4 and
    // 5 that only the value 1 of OptionEnableMltIF counts. That option sets all three flags, while
    // MultiInterface in row 7 sets its one flag without a call to the control.
    const Case cases[] = {
        /* 0 */ {{{u"Unicode", 1}}, {"1:SetUnicodeMode 1"}, 0, 0, 0},
        /* 1 */ {{{u"Unicode", 1}, {u"InvalidateUnicode", 1}}, {"1:SetUnicodeMode 0"}, 0, 0, 0},
        /* 2 */ {{{u"Unicode", 1}, {u"InvalidateUnicode", 2}}, {"1:SetUnicodeMode 1"}, 0, 0, 0},
        /* 3 */ {{{u"SharedUSB", 1}}, {"1:EnableSharedUsb", "1:SetUnicodeMode 0"}, 0, 0, 0},
        /* 4 */ {{{u"OptionEnableMltIF", 1}},
                 {"1:SetUnicodeMode 0", "1:EnableMultiInterface", "1:SetStandAlone"}, 1, 1, 1},
        /* 5 */ {{{u"OptionEnableMltIF", 2}}, {"1:SetUnicodeMode 0"}, 0, 0, 0},
        // The base's own registry values stay as they are.
        /* 6 */ {{{u"StandAlone", 1}}, {"1:SetUnicodeMode 0", "1:SetStandAlone"}, 1, 0, 0},
        /* 7 */ {{{u"MultiInterface", 1}}, {"1:SetUnicodeMode 0"}, 0, 1, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The old object goes before the script is reset, so that the deletion of its control is
        // not logged in the new case and the new control is number 1 again.
        so->Release();
        script().reset();
        // Removes the values of the previous case along with the key, which the next line creates
        // anew.
        plat::regDeleteTree(HKEY_LOCAL_MACHINE, kDeviceKey);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kDeviceKey, u"", u"SOTALVO.POSPrinter.200"), ERROR_SUCCESS);
        setModel(u"QV-C46VI");
        for (const auto& [name, value] : c.values) setDword(name, value);
        so = new CReDovCtl();
        ASSERT_EQ(open(), OPOS_SUCCESS) << "case " << i;
        std::vector<std::string> expected = c.calls;
        // InitClass and Open are common to all rows and are inserted here. They belong before
        // SetStandAlone, or at the end if it is missing: row 4 becomes SetUnicodeMode,
        // EnableMultiInterface, InitClass, Open, SetStandAlone.
        auto at = std::find_if(expected.begin(), expected.end(),
                               [](const std::string& s) { return s == "1:SetStandAlone"; });
        expected.insert(at, {"1:InitClass POSPrinter\\B46", "1:Open POSPrinter B46"});
        EXPECT_EQ(calls(), expected) << "case " << i;
        EXPECT_EQ(so->m_standAloneFlag, c.standAlone) << "case " << i;
        EXPECT_EQ(so->m_multiInterfaceFlag, c.multiInterface) << "case " << i;
        EXPECT_EQ(so->m_secondMultiInterfaceFlag, c.second) << "case " << i;
    }
}

}   // namespace
