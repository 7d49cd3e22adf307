// The C47 and KX362 families on the device core's double with a manual clock: which classes each
// device name gets (control, property, receipt rotation, device-preparation parts, builder, port
// part) with the property defaults, the builders' setting writes, and the claim bytes in order.
#include "outside/IoCoreA/include/IoCoreDouble.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/ui/MessageBox.h"
#include "posprinter/CPtrFamilyApps.h"
#include "posprinter/models/c47/CPtrC47Ctl.h"
#include "posprinter/models/c47/CPtrC47Parts.h"
#include "posprinter/models/c47/CPtrC47Property.h"
#include "posprinter/models/c472/CPtrC472Mode42CCtl.h"
#include "posprinter/models/c472/CPtrC472Rotate.h"
#include "posprinter/models/c472/CPtrC532MltCtl.h"
#include "posprinter/models/kx362/CPtrKX362Ctl.h"
#include "posprinter/models/kx362/CPtrKX362Parts.h"
#include "posprinter/parts/CPtrText.h"
#include "posprinter/parts/PtrPropertyIds.h"
#include "posprinter/parts/tests/IoFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace posprinter::testing {
namespace {

using namespace plat::opos;

// Takes ints so that bytes above 0x7F, such as 0xFF, can stand in a braced list without a
// narrowing error where char is signed. The result's length counts zero bytes; a plain literal
// passed as const char* would end at the first 00, and kInitialise ends with one.
std::string str(std::initializer_list<int> list)
{
    std::string s;
    for (int b : list) s.push_back(static_cast<char>(b));
    return s;
}

// Goes in front of the requests below and, in the claim tests, in front of the setting record as
// well. The command builder returns the record without it, so SettingWrites expects the bare
// settingRecord().
const std::string kSelect = str({0x1B, 0x3D, 0x01});
// ESC = 1, DLE ENQ 2, ESC @ (item 6), GS a FF, ESC c 4 FC, ESC c 3 0.
const std::string kInitialise = kSelect +
    str({0x10, 0x05, 0x02, 0x1B, 0x40, 0x1D, 0x61, 0xFF, 0x1B, 0x63, 0x34, 0xFC, 0x1B, 0x63, 0x33, 0x00});
// The recorded write has the select bytes in front, while the tests script the fake's reply on the
// last three bytes alone (1D 49 71). The two forms have to name the same request, or the read goes
// unanswered.
const std::string kNotifyRequest = kSelect + str({0x1D, 0x49, 0x71});
const std::string kPaperRequest = kSelect + str({0x1D, 0x49, 0x70});
const std::string kMotionUnits = kSelect + str({0x1D, 0x50, 0xCB, 0xCB});
// FS | 0x7F m <enter> 00 00, GS ( C ... r, FS | 0x7F m <leave> 00 00
std::string settingRecord(int m, int r)
{
    // GS ( C carries its own length: 06 00 announces six bytes, 00 01 80 23 34 and r, so r closes
    // the command and must stay a single byte. The model byte m stands in both the enter and the
    // leave sequence. Model 99 gives 0x63, 153 gives 0x99 and 162 gives 0xA2.
    return str({0x1C, 0x7C, 0x7F, m,    0x01, 0xFE, 0x80, 0x00, 0x00, 0x1D, 0x28, 0x43, 0x06, 0x00, 0x00,
                0x01, 0x80, 0x23, 0x34, r,    0x1C, 0x7C, 0x7F, m,    0x02, 0xFD, 0x01, 0x00, 0x00});
}

const std::string kReplyOff = str({0x5F, '0', 0x00});
const std::string kReplyOn = str({0x5F, '1', 0x00});

constexpr LONG kServiceObjectVersion = 8, kServiceObjectDescription = 1000004, kModelId = 0x10001;
// Lies below 1014001 on purpose of the comparison: a leaf class must report the higher number
// after this one is stored, a family class must report this one unchanged.
constexpr LONG kCommonVersion = 1013500;
constexpr LONG kCharacterSet = 8002, kCapCharacterSet = 8548;

// Which character sets a property class starts with.
enum class CharacterSets { Family, SingleByte, Multilingual };
// A pair, because the two values move separately: for the multilingual classes Unicode changes
// CapCharacterSet from 11 to 997 and leaves CharacterSet at 932.
struct StartingSets {
    LONG characterSet, capCharacterSet;   // as the application reads them
};
StartingSets startingSets(CharacterSets sets, LONG unicode)
{
    // Unicode matters for the two leaf kinds only. A single-byte class gives 437 and 998 without
    // it and 997 for both with it; Family leaves the switch and gets the same pair in either mode.
    switch (sets) {
    case CharacterSets::SingleByte: return unicode ? StartingSets{997, 997} : StartingSets{437, 998};
    case CharacterSets::Multilingual: return {932, unicode ? 997 : 11};
    case CharacterSets::Family: break;
    }
    // The family classes set no CapCharacterSet for the application: the store's own 10.
    return {437, 10};
}

// The printer's identity as the information part would read it.
class FixedInfo : public CPtrBaseInfo {
public:
    // Matches most C47 rows as it stands; the KX362 tests set 162 before they need it. The control
    // keeps a pointer to this object, so a test can change the fields after Make and the next
    // check sees the new value.
    LONG model = 99;
    std::string maker = "TALVO", font;
    LONG ReadPrinterInfo(LONG* ext) override
    {
        *ext = 0;
        return 0;
    }
    LONG GetInfoString(LONG type, std::string& text) override
    {
        // Type 10 is the maker and type 13 the font. Any other type gives an empty text with
        // success, so an unexpected query does not fail here.
        text = type == 10 ? maker : type == 13 ? font : std::string();
        return 0;
    }
    LONG GetInfoNumber(LONG type, LONG* value) override
    {
        *value = type == 1 ? model : 0;
        return 0;
    }
    LONG ReadExtendedInfo(LONG*) override { return 0; }
};

class CompactFamiliesTest : public OutputFixture {
protected:
    // The base fixture comes first, since the Printer1 key is only opened here and has to exist
    // already, while the ServiceInfo key is created. An ASSERT that fails leaves SetUp at once,
    // and the test body is then not run.
    void SetUp() override
    {
        OutputFixture::SetUp();
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK",
                                  0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                                u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Printer1", 0,
                                KEY_ALL_ACCESS, &key),
                  ERROR_SUCCESS);
        // Stored as four raw bytes under REG_DWORD, so the variable must stay a DWORD: sizeof
        // gives the length handed to the registry.
        const DWORD version = 2000000;
        RegSetValueExW(key, u"InternalVersion", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&version),
                       sizeof version);
        RegCloseKey(key);
        // Without this a message box raised by a control under test would wait for somebody to
        // press a button.
        plat::ui::answerMessageBoxesByDefault();
    }
    void TearDown() override
    {
        // The control goes first, while the fake device and the objects it was given pointers to
        // (soProperty, events, info) still exist. Only then are the state items cleared and the
        // base fixture taken down.
        control.reset();
        iocore::fake::clearStateItems();
        OutputFixture::TearDown();
    }

    // A control of class Ctl on Printer1, built and opened, reading its identity from info.
    template <class Ctl> Ctl& Make()
    {
        // The order counts: the property store is reached only after InitClass and Open, and the
        // identity source is in place before any verification. The checks are EXPECT because
        // ASSERT needs a function that returns void, and this one returns a reference.
        auto c = std::make_unique<Ctl>(nullptr, &soProperty, &events);
        LONG ext = 0;
        EXPECT_EQ(c->InitClass(u"POSPrinter\\Printer1", &ext), OPOS_SUCCESS);
        EXPECT_EQ(c->Open("POSPrinter", "Printer1", nullptr), OPOS_SUCCESS);
        c->SetPrinterInfo(&info);
        c->EnableSetupFlag();
        // The fake printer answers no completion request.
        c->GetProperty()->SetPropertyNumber(pid::CompletionRequest, 0, -1, 1);
        // The reference is taken before the move, because c is null afterwards. The fixture owns
        // the control from here on, so the reference holds until Reset, TearDown or the next Make.
        Ctl& made = *c;
        control = std::move(c);
        return made;
    }

    // The claim-time set-up as the service object runs it; the failing step's name, or "".
    std::string ClaimSetup(CPtrCompactCtl& c, LONG* result, LONG* ext)
    {
        *result = 0;
        *ext = 0;
        // The claim runs under Drive because it waits on the manual clock; a direct call on the
        // test's thread could wait for time that does not advance.
        auto [claimed, ms0] = Drive([&] { return c.Claim(1000, ext); });
        EXPECT_EQ(claimed, OPOS_SUCCESS);
        // Four status bytes as the printer would send them after the claim. The wait that follows
        // ends when the state part reports a value of 0 or more; going on earlier would run the
        // set-up against a state not yet known.
        fake->emitData(str({0x10, 0x00, 0x00, 0x00}));
        EXPECT_TRUE(plat::testing::eventually([&] { return c.StatePart()->IsInitialized() >= 0; }, 2000));
        // Drops what the claim itself wrote, so that the first recorded write is the one from
        // InitializeDevice. The expected lists in the tests start with kInitialise for this
        // reason.
        fake->clearWrites();
        std::string failed;
        // Keeps the first failure only: once failed holds a name, a later one changes neither it
        // nor *result. The return value tells the caller whether to go on.
        const auto step = [&](const char* name, LONG r) {
            if (r != OPOS_SUCCESS && failed.empty()) {
                failed = name;
                *result = r;
            }
            return r == OPOS_SUCCESS;
        };
        Drive([&] {
            LONG model = -1;
            if (!step("InitializeDevice", c.InitializeDevice(ext))) return 1;
            if (!step("CheckDeviceSettings", c.CheckDeviceSettings(ext))) return 1;
            // CheckDeviceSettings succeeds with a nonzero ext when it has changed a setting and
            // the printer restarted, and the device then needs its initialisation again. This is
            // where the second kInitialise in the expected writes comes from. With ext 0 the
            // sequence goes straight to VerifyDevice.
            if (*ext != 0 && !step("InitializeDevice again", c.InitializeDevice(ext))) return 1;
            if (!step("VerifyDevice", c.VerifyDevice(&model, ext))) return 1;
            // Last step, so its result need not steer anything; step still records a failure.
            // After an earlier failure this line is not reached, and *ext keeps what the failing
            // step left there.
            step("SetupDevice", c.SetupDevice(ext));
            return 0;
        });
        return failed;
    }
    void Reset()
    {
        // Release needs a live control and runs under Drive as the claim did. Calling Reset
        // without a control is allowed and only clears the fake.
        if (control) {
            LONG ext = 0;
            Drive([&] { return control->Release(&ext); });
        }
        control.reset();
        iocore::fake::clearStateItems();
        fake->clearWrites();
        iocore::fake::FakePrinter::resetAll();
        // Fetched again after resetAll, so that the next round of a loop scripts and reads the
        // printer registered under the name now.
        fake = iocore::fake::FakePrinter::get(u"Printer1");
    }

    CSoProperty soProperty;
    FixedInfo info;
    // Declared after soProperty and info, so it is destroyed before them: members go in reverse
    // order, and the control holds their addresses.
    std::unique_ptr<CPtrCompactCtl> control;
};

// Every device name of both families in mixed case, and names that reach a family but no group.
TEST_F(CompactFamiliesTest, EachNameGetsItsClasses)
{
    struct Classes {
        // References suffice, since type_info objects live until the program ends.
        const std::type_info &control, &property, &rotate, &parts, &rcmd, &io;
        LONG modelId;
        bool leaf;             // at least version 1014001
        bool ownDescription;   // a fixed ServiceObjectDescription
        CharacterSets sets;
    };
    const Classes c47Ank{typeid(CPtrC47AnkCtl),
                         typeid(CPtrC47AnkProperty),
                         typeid(CPtrC47Rotate),
                         typeid(CPtrC47DevicePreparationParts),
                         typeid(CPtrC47Rcmd),
                         typeid(CPtrC47IO),
                         99,
                         true,
                         true,
                         CharacterSets::SingleByte};
    // Differs from c47Ank in the control, property and rotation classes only. Preparation parts,
    // builder and port part are the family's, as in the part-class tables.
    const Classes c47Mode42C{typeid(CPtrC47Mode42CAnkCtl),
                             typeid(CPtrC47Mode42CAnkProperty),
                             typeid(CPtrC47Mode42CRotate),
                             typeid(CPtrC47DevicePreparationParts),
                             typeid(CPtrC47Rcmd),
                             typeid(CPtrC47IO),
                             99,
                             true,
                             true,
                             CharacterSets::SingleByte};
    const Classes c47XIIIL{typeid(CPtrC47X_IIILAnkCtl),
                           typeid(CPtrC47X_IIILAnkProperty),
                           typeid(CPtrC47Rotate),
                           typeid(CPtrC47DevicePreparationParts),
                           typeid(CPtrC47Rcmd),
                           typeid(CPtrC47IO),
                           99,
                           true,
                           true,
                           CharacterSets::SingleByte};
    // The family's own class serves names that match no group. It reports the version as stored
    // and has no fixed description, which sets it apart from the leaves.
    const Classes c47Family{typeid(CPtrC47Ctl),
                            typeid(CPtrC47Property),
                            typeid(CPtrC47Rotate),
                            typeid(CPtrC47DevicePreparationParts),
                            typeid(CPtrC47Rcmd),
                            typeid(CPtrC47IO),
                            99,
                            false,
                            false,
                            CharacterSets::Family};
    const Classes c53Mlt{typeid(CPtrC53MltCtl),
                         typeid(CPtrC53MltProperty),
                         typeid(CPtrC47Rotate),
                         typeid(CPtrC53MltDevicePreparationParts),
                         typeid(CPtrC47Rcmd),
                         typeid(CPtrC47IO),
                         100,
                         true,
                         true,
                         CharacterSets::Multilingual};
    const Classes c53Mode42CMlt{typeid(CPtrC53Mode42CMltCtl),
                                typeid(CPtrC53Mode42CMltProperty),
                                typeid(CPtrC47Mode42CRotate),
                                typeid(CPtrC53Mode42CMltDevicePreparationParts),
                                typeid(CPtrC47Rcmd),
                                typeid(CPtrC47IO),
                                100,
                                true,
                                true,
                                CharacterSets::Multilingual};
    const Classes c53XMlt{typeid(CPtrC53XMltCtl),
                          typeid(CPtrC53XMltProperty),
                          typeid(CPtrC47Rotate),
                          typeid(CPtrC53MltDevicePreparationParts),
                          typeid(CPtrC47Rcmd),
                          typeid(CPtrC47IO),
                          100,
                          true,
                          true,
                          CharacterSets::Multilingual};
    // Shares the preparation parts of the QV-C53 multilingual leaf, but its model is 153, so the
    // setting record goes out with m 0x99.
    const Classes c61Mlt{typeid(CPtrC61IIIMltCtl),
                         typeid(CPtrC61IIIMltProperty),
                         typeid(CPtrC47Rotate),
                         typeid(CPtrC53MltDevicePreparationParts),
                         typeid(CPtrC47Rcmd),
                         typeid(CPtrC47IO),
                         153,
                         true,
                         true,
                         CharacterSets::Multilingual};
    const Classes c47XIIILMlt{typeid(CPtrC47X_IIILMltCtl),
                              typeid(CPtrC47X_IIILMltProperty),
                              typeid(CPtrC47Rotate),
                              typeid(CPtrC53MltDevicePreparationParts),
                              typeid(CPtrC47Rcmd),
                              typeid(CPtrC47IO),
                              99,
                              true,
                              true,
                              CharacterSets::Multilingual};
    const Classes kx362Ank{typeid(CPtrKX362AnkCtl),
                           typeid(CPtrKX362AnkProperty),
                           typeid(CPtrKX362Rotate),
                           typeid(CPtrKX362DevicePreparationParts),
                           typeid(CPtrKX362Rcmd),
                           typeid(CPtrKX362IO),
                           162,
                           true,
                           true,
                           CharacterSets::SingleByte};
    const Classes kx362Mode42C{typeid(CPtrKX362Mode42CAnkCtl),
                               typeid(CPtrKX362Mode42CAnkProperty),
                               typeid(CPtrKX362Mode42CRotate),
                               typeid(CPtrKX362DevicePreparationParts),
                               typeid(CPtrKX362Rcmd),
                               typeid(CPtrKX362IO),
                               162,
                               true,
                               true,
                               CharacterSets::SingleByte};
    // Shows why leaf and ownDescription are two flags: this family class has a fixed description,
    // yet its version is not raised to 1014001. For the C47 family class both are false.
    const Classes kx362Family{typeid(CPtrKX362Ctl),
                              typeid(CPtrKX362Property),
                              typeid(CPtrKX362Rotate),
                              typeid(CPtrKX362DevicePreparationParts),
                              typeid(CPtrKX362Rcmd),
                              typeid(CPtrKX362IO),
                              162,
                              false,
                              true,
                              CharacterSets::Family};
    struct Row {
        const char16_t* deviceName;
        // A reference to one of the locals above, which outlive the table; several rows share one
        // expectation.
        const Classes& classes;
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {u"QV-C47U", c47Ank, "C47 group 1"},
        /* 1 */ {u"qv-c47", c47Ank, "group 1, any case"},
        /* 2 */ {u"QV-C47E", c47Ank, "group 1"},
        /* 3 */ {u"QV-C47-42CU", c47Mode42C, "group 2"},
        /* 4 */ {u"Qv-C47-42c", c47Mode42C, "group 2, any case"},
        /* 5 */ {u"QV-C47-42CE", c47Mode42C, "group 2"},
        /* 6 */ {u"QV-C47X", c47XIIIL, "group 7"},
        /* 7 */ {u"QV-C53M", c53Mlt, "group 3"},
        /* 8 */ {u"qv-c53pm", c53Mlt, "group 3, any case"},
        /* 9 */ {u"QV-C53M-42CP", c53Mode42CMlt, "group 4"},
        /* 10 */ {u"QV-C53XME", c53XMlt, "group 5"},
        /* 11 */ {u"QV-C61IIIM", c61Mlt, "group 6: model 153"},
        /* 12 */ {u"QV-C61IIIPM", c61Mlt, "group 6"},
        /* 13 */ {u"QV-C47IIILM", c47XIIILMlt, "group 8: model 99 over its base's 100"},
        /* 14 */ {u"QV-C47IIILMU", c47XIIILMlt, "group 8 (edge case)"},
        /* 15 */ {u"QV-C47XP", c47XIIIL, "group 7"},
        /* 16 */ {u"QV-C47XU", c47XIIIL, "group 7"},
        /* 17 */ {u"QV-C47XE", c47XIIIL, "group 7"},
        /* 18 */ {u"QV-C47IIIL", c47XIIIL, "group 7"},
        /* 19 */ {u"QV-C47IIILP", c47XIIIL, "group 7 (edge case)"},
        /* 20 */ {u"QV-C47IIILU", c47XIIIL, "group 7"},
        /* 21 */ {u"qv-c47iiile", c47XIIIL, "group 7, any case"},
        /* 22 */ {u"QV-C47M", c47Family, "reaches the family, no group"},
        /* 23 */ {u"QV-C47XM", c47Family, "reaches the family, no group"},
        /* 24 */ {u"KX-362U", kx362Ank, "KX362 group 1"},
        /* 25 */ {u"kx-362", kx362Ank, "group 1, any case"},
        /* 26 */ {u"KX-362E", kx362Ank, "group 1"},
        /* 27 */ {u"KX-362-42CU", kx362Mode42C, "group 2"},
        /* 28 */ {u"KX-362-42C", kx362Mode42C, "group 2"},
        /* 29 */ {u"kX-362-42cE", kx362Mode42C, "group 2, any case (edge case)"},
        /* 30 */ {u"KX-362 till 3", kx362Family, "reaches the family, no group"},
    };
    // Runs each row twice, first without and then with Unicode: i / 2 picks the row and i % 2 the
    // mode, so i = 5 is row 2 with Unicode on.
    for (size_t i = 0; i < std::size(rows) * 2; ++i) {
        const Row& row = rows[i / 2];
        const LONG unicode = static_cast<LONG>(i % 2);
        SCOPED_TRACE(::testing::Message()
                     << "row " << i / 2 << ", Unicode " << unicode << ": " << row.source);
        // The cascade compares exactly; the family's groups ignore case.
        std::u16string upper = row.deviceName;
        // Folds ASCII letters only, which is all the device names contain. SelectFamily gets the
        // folded name, while createCtl below gets the row's own spelling, so the mixed-case rows
        // test the groups' comparison and not the cascade's.
        for (char16_t& ch : upper)
            if (ch >= u'a' && ch <= u'z') ch = static_cast<char16_t>(ch - u'a' + u'A');
        const CascadeStep* step = SelectFamily(upper);
        ASSERT_NE(step, nullptr);
        // The maker returns a raw pointer that the caller has to delete; the unique_ptr takes it
        // over at once.
        std::unique_ptr<CPtrBaseCtl> made(step->createCtl(nullptr, &soProperty, &events, row.deviceName));
        ASSERT_NE(made, nullptr) << "the class has a maker";
        // typeid on a reference to a polymorphic object gives its dynamic type, so the check
        // demands exactly this class. A dynamic_cast would also accept a class derived from it,
        // such as a leaf where the family class is due.
        const CPtrBaseCtl& ctl = *made;
        EXPECT_EQ(typeid(ctl), row.classes.control);
        LONG ext = 0;
        // Set before InitClass, so the mode is known when the property class fills in its starting
        // values; both character sets are checked against it below.
        made->SetUnicodeMode(unicode);
        ASSERT_EQ(made->InitClass(u"POSPrinter\\Printer1", &ext), OPOS_SUCCESS);
        CPtrBaseProperty& property = *made->GetProperty();
        EXPECT_EQ(typeid(property), row.classes.property);
        const StartingSets sets = startingSets(row.classes.sets, unicode);
        EXPECT_EQ(property.GetPropertyNumber(kCharacterSet, -1, 0), sets.characterSet);
        EXPECT_EQ(property.GetPropertyNumber(kCapCharacterSet, -1, 0), sets.capCharacterSet);
        // The builder, port part and factory are reached through the compact control, so a class
        // outside that hierarchy must stop the test here before the pointer is used.
        auto* compact = dynamic_cast<CPtrCompactCtl*>(made.get());
        ASSERT_NE(compact, nullptr);
        const CPtrCommonRcmd& rcmd = *compact->CommandBuilder();
        EXPECT_EQ(typeid(rcmd), row.classes.rcmd);
        const CPtrIO& io = *compact->PortPart();
        EXPECT_EQ(typeid(io), row.classes.io);
        std::unique_ptr<CPtrBaseInstanceFactory> factory(compact->CreateInstanceFactory());
        // CreateRotate takes the addresses of these pointers, not the pointers themselves. They
        // are declared before rotate and therefore still exist when it is destroyed.
        CPtrCommonRcmd* rcmdHolder = compact->CommandBuilder();
        CPtrBaseProperty* propertyHolder = &property;
        CPtrText* text = reinterpret_cast<CPtrText*>(&property);   // only tested for null
        std::unique_ptr<CPtrRotate> rotate(factory->CreateRotate(0, &propertyHolder, &rcmdHolder, &text));
        ASSERT_NE(rotate, nullptr);
        const CPtrRotate& r = *rotate;
        EXPECT_EQ(typeid(r), row.classes.rotate);
        std::unique_ptr<CPtrDevicePreparationParts> parts(factory->CreateDevicePreparationParts());
        ASSERT_NE(parts, nullptr);
        const CPtrDevicePreparationParts& p = *parts;
        EXPECT_EQ(typeid(p), row.classes.parts);

        EXPECT_EQ(property.GetPropertyNumber(kModelId, -1, 1), row.classes.modelId);
        // Stores 1013500 as the internal value and reads the application's view (last argument 0).
        // A leaf answers with its minimum, 1014001; a family class answers with 1013500.
        property.SetPropertyNumber(kServiceObjectVersion, kCommonVersion, -1, 1);
        EXPECT_EQ(property.GetPropertyNumber(kServiceObjectVersion, -1, 0),
                  row.classes.leaf ? 1014001 : kCommonVersion);
        const std::u16string description = property.GetPropertyString(kServiceObjectDescription, -1, 0);
        // Only the beginning is compared, as the rest of the text may differ between classes. On a
        // mismatch the message shows the whole string in UTF-8.
        const bool ownDescription = description.starts_with(u"TALVO POS Printer OPOS Service Object");
        EXPECT_EQ(ownDescription, row.classes.ownDescription) << plat::toUtf8(description);
    }
}

// A sideways block on the 42-column leaves of the three compact families, with the leaf's own
// station values and command builder: the frame as long as the longest line, then GS $ with the
// start one dot above the ascent (motion units of 1/203 inch on 203 dots per inch).
TEST_F(CompactFamiliesTest, TheFortyTwoColumnSidewaysBlock)
{
    enum class Leaf { C472, C47, KX362 };
    struct Row {
        LONG ascent;   // station value 0x40029
        std::string data;
        LONG barcodeWidth;   // a barcode of this width instead of text when >= 0
        LONG result;
        // An empty string and "-" are different cases: "" means a frame without a start command,
        // "-" means that Flush must produce nothing.
        std::string start;   // after the frame; "-" for no bytes at all
        const char* source;
    };
    // The start is the ascent less one, low byte first. Ascent 21 gives 20, or 14 00; ascent 300
    // gives 299 = 1 * 256 + 43, or 2B 01; ascent 1 gives 0, and the command is left out. Rows 3
    // and 4 part an empty block, which is refused, from a block whose longest line is 0, which
    // succeeds without output.
    const Row rows[] = {
        /* 0 */ {21, "AB\n", -1, OPOS_SUCCESS, str({0x1D, 0x24, 0x14, 0x00}),
                 "V 21: 20 units after the frame"},
        /* 1 */ {1, "AB\n", -1, OPOS_SUCCESS, "", "V 1: no start"},
        /* 2 */ {300, "AB\n", -1, OPOS_SUCCESS, str({0x1D, 0x24, 0x2B, 0x01}), "V 300: nH carries 299 / 256"},
        /* 3 */ {21, "", -1, OPOS_E_ILLEGAL, "-", "nothing collected: 106"},
        /* 4 */ {21, "", 0, OPOS_SUCCESS, "-", "a longest line of 0: success without bytes"},
    };
    constexpr LONG kRight90 = 257, kAscent = 0x40029;
    for (Leaf leaf : {Leaf::C472, Leaf::C47, Leaf::KX362}) {
        SCOPED_TRACE(leaf == Leaf::C472 ? "QV-C47II-42C" : leaf == Leaf::C47 ? "QV-C47-42C" : "KX-362-42C");
        CPtrCompactCtl* c = nullptr;
        info.model = leaf == Leaf::KX362 ? 162 : 99;
        if (leaf == Leaf::C472) c = &Make<CPtrC472Mode42CAnkCtl>();
        if (leaf == Leaf::C47) c = &Make<CPtrC47Mode42CAnkCtl>();
        if (leaf == Leaf::KX362) c = &Make<CPtrKX362Mode42CAnkCtl>();
        CPtrBaseProperty* property = c->GetProperty();
        CPtrCommonRcmd* rcmd = c->CommandBuilder();
        CPtrText text(&property, &rcmd, nullptr, nullptr);
        CPtrText* textHolder = &text;
        std::unique_ptr<CPtrBaseInstanceFactory> factory(c->CreateInstanceFactory());
        // Both values must be 203 for the rows to hold: with as many motion units as dots per
        // inch, one dot is one unit, and the expected starts need no conversion.
        ASSERT_EQ(property->GetPropertyNumber(0x40000, 0, 1), 203) << "dots per inch";
        ASSERT_EQ(property->GetPropertyNumber(0x40002, 0, 1), 203) << "motion units";
        for (size_t i = 0; i < std::size(rows); ++i) {
            const Row& row = rows[i];
            SCOPED_TRACE(::testing::Message() << "row " << i << ": " << row.source);
            property->SetPropertyNumber(kAscent, row.ascent, 0, 1);
            // A new object for each row, made after the ascent is stored, so that neither lines
            // collected by the row before nor an older ascent can reach the result.
            std::unique_ptr<CPtrRotate> rotate(factory->CreateRotate(0, &property, &rcmd, &textHolder));
            ASSERT_NE(rotate, nullptr);
            rotate->SetRotation(kRight90);
            // Row 3 has no data and a barcode width of -1, so neither this nor the barcode call
            // runs and Flush meets an object with nothing collected. Row 4 adds a barcode of width
            // 0 instead.
            if (!row.data.empty()) {
                EXPECT_EQ(rotate->AddPrintData(CStringEx(row.data.data(), static_cast<int>(row.data.size()))),
                          OPOS_SUCCESS);
            }
            if (row.barcodeWidth >= 0) {
                EXPECT_EQ(rotate->AddBarcode(CStringEx("bar", 3), row.barcodeWidth), OPOS_SUCCESS);
            }
            // Starts with old content on purpose: the rows without output then show that Flush
            // empties the string and does not merely leave it alone.
            CStringEx out("stale", 5);
            EXPECT_EQ(rotate->Flush(out), row.result);
            if (row.start == "-") {
                EXPECT_TRUE(out.empty());
                continue;
            }
            // Command 41 opens the frame with the longest line as its length and command 42 closes
            // it. The parts come from the same builder and rotation object after Flush, so this
            // checks their order and the start bytes; the bytes of the two commands are not
            // checked here.
            const CStringEx expected = rcmd->GetCommand(41, 0, kRight90, rotate->LongestLine()) +
                CStringEx(row.start.data(), static_cast<int>(row.start.size())) + rotate->Prefix() +
                rotate->Block() + rcmd->GetCommand(42, 0);
            // Guards the comparison: with a length of 0 both sides could agree on an empty frame.
            EXPECT_GT(rotate->LongestLine(), 0);
            // Both sides are copied by iterator into std::string, so zero bytes take part in the
            // comparison and a mismatch is printed readably.
            EXPECT_EQ(std::string(out.begin(), out.end()), std::string(expected.begin(), expected.end()));
        }
        Reset();
    }
}

TEST(CompactFamilyRcmdTest, SettingWrites)
{
    struct Row {
        LONG id, p1, model;
        std::string expected;
        const char* source;
    };
    // For id 82 a width of 58 gives record C, while 80 and -1, the value for an unread width, give
    // record B. Rows 4 and 5 change only the model, which must show up as the m byte. Id 110
    // ignores p1, as rows 6 and 7 give the same bytes.
    const Row rows[] = {
        /* 0 */ {82, 58, 99, settingRecord(0x63, 'C'), "58 mm: record C"},
        /* 1 */ {82, 80, 99, settingRecord(0x63, 'B'), "80 mm: record B"},
        /* 2 */ {82, -1, 99, settingRecord(0x63, 'B'), "-1: record B"},
        /* 3 */ {81, 2, 99, "", "paper index 2: nothing"},
        /* 4 */ {82, 80, 153, settingRecord(0x99, 'B'), "QV-C61IIIM's model 153: m 0x99"},
        /* 5 */ {82, 58, 162, settingRecord(0xA2, 'C'), "KX362's model 162: m 0xA2"},
        /* 6 */ {110, 0, 99, str({0x1B, 0x4A, 0x00}), "0x10005 at 0: ESC J 0"},
        /* 7 */ {110, 1, 99, str({0x1B, 0x4A, 0x00}), "0x10005 at 0: ESC J 0 whatever p1"},
    };
    // Each row runs on both builders with the same expectation. Row 5 therefore wants m 0xA2 from
    // the C47 builder too: the byte comes from the stored model, not from the class.
    for (int family = 0; family < 2; ++family)
        for (size_t i = 0; i < std::size(rows); ++i) {
            const Row& row = rows[i];
            SCOPED_TRACE(::testing::Message()
                         << (family ? "KX362" : "C47") << " row " << i << ": " << row.source);
            PropertyDouble property;
            // The builder takes the address of a pointer to the store, so holder has to live as
            // long as the builder does; both end with the round, the builder first.
            CPtrBaseProperty* holder = &property;
            property.SetPropertyNumber(0x4002A, 0x1, 0, 1);
            property.SetPropertyNumber(0x10007, 1, -1, 1);
            // The value that id 110 turns into the last byte of ESC J. At 0 the command still goes
            // out, as 1B 4A 00, and is not dropped.
            property.SetPropertyNumber(0x10005, 0, -1, 1);
            property.SetPropertyNumber(kModelId, row.model, -1, 1);
            std::unique_ptr<CPtrCommonRcmd> rcmd;
            if (family == 0)
                rcmd = std::make_unique<CPtrC47Rcmd>(&holder);
            else
                rcmd = std::make_unique<CPtrKX362Rcmd>(&holder);
            const CStringEx out = rcmd->GetCommand(row.id, 0, row.p1);
            EXPECT_EQ(std::string(out.begin(), out.end()), row.expected);
        }
}

// Notification off: the claim's bytes in order, the setting record with the family's model byte.
TEST_F(CompactFamiliesTest, TheClaimBytesInOrder)
{
    enum class Leaf { C47, C47Mode42C, KX362 };
    struct Row {
        // Selects the control class further down; a class cannot be a table value, so the loop
        // maps the enumerator to the matching Make.
        Leaf leaf;
        std::string paperReply;
        std::vector<std::string> writes;   // before the set-up sequence
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {Leaf::C47,
                 kReplyOff,
                 {kInitialise, kNotifyRequest, kPaperRequest, kSelect + settingRecord(0x63, 'B'),
                  kPaperRequest, kInitialise},
                 "QV-C47 80 mm: W(63, B), the restart, the width, initialise again"},
        /* 1 */
        {Leaf::C47Mode42C,
         kReplyOff,
         {kInitialise, kMotionUnits, kNotifyRequest, kPaperRequest, kSelect + settingRecord(0x63, 'B'),
          kPaperRequest, kInitialise, kMotionUnits},
         "QV-C47-42C: GS P after each initialisation"},
        /* 2 */
        {Leaf::KX362,
         kReplyOff,
         {kInitialise, kNotifyRequest, kPaperRequest, kSelect + settingRecord(0xA2, 'B'), kPaperRequest,
          kInitialise},
         "KX-362: GS I p before the record, m 0xA2"},
        /* 3 */
        {Leaf::KX362,
         kReplyOn,
         {kInitialise, kNotifyRequest, kPaperRequest, kSelect + settingRecord(0xA2, 'C'), kPaperRequest,
          kInitialise},
         "KX-362 58 mm: record C, the width kept"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << row.source);
        // Items 6 and 5 must be set before the control is made and claimed. Item 6 goes with the
        // ESC @ in kInitialise; without item 5 the printer would not count as back after the
        // setting record restarts it.
        iocore::fake::setStateItem(6, -1, 1);
        iocore::fake::setStateItem(5, -1, 1);   // back after the restart
        CPtrCompactCtl* c = nullptr;
        info.model = row.leaf == Leaf::KX362 ? 162 : 99;
        if (row.leaf == Leaf::C47) c = &Make<CPtrC47AnkCtl>();
        if (row.leaf == Leaf::C47Mode42C) c = &Make<CPtrC47Mode42CAnkCtl>();
        if (row.leaf == Leaf::KX362) c = &Make<CPtrKX362AnkCtl>();
        // Notification is answered as off in all rows, which is what makes the check write the
        // setting record at all. The paper reply differs from row to row and picks the record.
        fake->script(str({0x1D, 0x49, 0x71}), kReplyOff, true);
        fake->script(str({0x1D, 0x49, 0x70}), row.paperReply, true);
        LONG result = 0, ext = 0;
        // An empty name means that no step failed. If one did, its result and extended code are
        // printed with it.
        EXPECT_EQ(ClaimSetup(*c, &result, &ext), "") << result << " / " << ext;
        const auto w = fake->writes();
        // One write more than listed: the last one is the set-up sequence, which is counted but
        // not compared. ASSERT is needed because the loop below indexes w by the row's length.
        ASSERT_EQ(w.size(), row.writes.size() + 1) << "then the set-up sequence";
        // For row 1 this means that writes 1 and 7 are compared by their ending only, and the
        // remaining ones in full.
        for (size_t k = 0; k < row.writes.size(); ++k) {
            // The motion units go out after the station's settings.
            if (row.writes[k] == kMotionUnits)
                EXPECT_TRUE(w[k].ends_with(kMotionUnits)) << "write " << k;
            else
                EXPECT_EQ(w[k], row.writes[k]) << "write " << k;
        }
        Reset();
    }
}

// The families' shared rules on a QV-C47: without a station that reads its paper width the
// setting record is the 80 mm one, written without asking; an unanswered paper-type read is 10003.
TEST_F(CompactFamiliesTest, TheSharedRules)
{
    struct Row {
        LONG paper;   // the receipt's 0x4002A
        std::string notifyReply;
        // An empty list skips the comparison of the writes, as in row 1, where the sequence stops
        // at the failing step.
        std::vector<std::string> writes;   // "" : no check of the writes
        std::string failedStep;
        LONG result, ext;
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {16,
                 kReplyOff,
                 {kInitialise, kNotifyRequest, kSelect + settingRecord(0x63, 'B'), kInitialise},
                 "",
                 OPOS_SUCCESS,
                 0,
                 "Paper 16 (QV-C47X/IIIL, QV-C61IIIM tables): no GS I p, record B, no width read"},
        /* 1 */
        {0x201,
         kReplyOn,
         {},
         "CheckDeviceSettings",
         OPOS_E_ILLEGAL,
         OPOS_EX_WRONG_PRINTER,
         "paper-type read without a reply: 10003, not 10007"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << row.source);
        iocore::fake::setStateItem(6, -1, 1);
        iocore::fake::setStateItem(5, -1, 1);
        CPtrC47AnkCtl& c = Make<CPtrC47AnkCtl>();
        // Changed between Make and ClaimSetup: opening the control fills the store with the
        // class's own station values, and the set-up reads this one.
        c.GetProperty()->SetPropertyNumber(0x4002A, row.paper, 0, 1);
        fake->script(str({0x1D, 0x49, 0x71}), row.notifyReply, true);
        fake->script(str({0x1D, 0x49, 0x70}), kReplyOff, true);
        LONG result = 0, ext = 0;
        // Compares the step's name, so row 1 passes only if CheckDeviceSettings is the first to
        // fail; the same codes from VerifyDevice would not do.
        EXPECT_EQ(ClaimSetup(c, &result, &ext), row.failedStep);
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(ext, row.ext);
        if (!row.writes.empty()) {
            const auto w = fake->writes();
            ASSERT_EQ(w.size(), row.writes.size() + 1) << "then the set-up sequence";
            for (size_t k = 0; k < row.writes.size(); ++k) EXPECT_EQ(w[k], row.writes[k]) << "write " << k;
        }
        Reset();
    }
}

// The multilingual leaves: the font name without OptionMultilingualFont, the font list of
// QV-C61IIIM, and the drawer pulse by the common rule where the C472 leaf allows any port.
TEST_F(CompactFamiliesTest, TheMultilingualLeaves)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Printer1",
                            0, KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    // An array and not a pointer, so that sizeof gives the size of the text with its closing zero,
    // ten bytes for COM1, as REG_SZ data should have. It is written before any control is opened
    // and applies to all three blocks.
    const char16_t port[] = u"COM1";
    RegSetValueExW(key, u"Port", 0, REG_SZ, reinterpret_cast<const BYTE*>(port), sizeof port);
    RegCloseKey(key);
    {
        // The block ends the life of the reference together with the control: Reset destroys the
        // object c refers to, and the next block makes another one.
        CPtrC53MltCtl& c = Make<CPtrC53MltCtl>();
        EXPECT_EQ(c.GetProperty()->GetPropertyString(compactmlt::FontName, 0, 1), u"CHINA GB18030");
        EXPECT_EQ(c.IsAutoPowerPort(), 0) << "COM1 without a \"_B\" group: the common rule refuses";
        Reset();
    }
    {
        CPtrC61IIIMltCtl& c = Make<CPtrC61IIIMltCtl>();
        EXPECT_EQ(c.GetProperty()->GetPropertyString(compactmlt::FontName, 1, 1), u"CHINA GB18030");
        // One string with the names separated by commas, in this order; it belongs to no station,
        // hence the -1.
        EXPECT_EQ(c.GetProperty()->GetPropertyString(0x800001, -1, 1),
                  u"CHINA GB18030,VIETNAMESE,THAI 3 PASS,THAI 1 PASS");
        // Selecting a multibyte code page must leave the single-byte mode at 0.
        c.SelectMultilingualCodePage("TAIWAN BIG-5");
        EXPECT_EQ(c.GetProperty()->GetPropertyNumber(compactmlt::SingleByteMode, -1, 1), 0);
        Reset();
    }
    {
        // The contrast to the first block: with the same COM1 in the device key this class answers
        // 1 where CPtrC53MltCtl answers 0, so the difference lies in the class and not in the
        // configuration.
        CPtrC532MltCtl& c = Make<CPtrC532MltCtl>();
        EXPECT_EQ(c.IsAutoPowerPort(), 1) << "the C472 multilingual leaf pulses on any configured port";
        Reset();
    }
}

// A model other than the family's fails the check with 10003.
TEST_F(CompactFamiliesTest, AnotherModelIsRefused)
{
    iocore::fake::setStateItem(6, -1, 1);
    CPtrKX362AnkCtl& c = Make<CPtrKX362AnkCtl>();
    // Set after Make, which works because the control reads info through its pointer. VerifyDevice
    // is called directly here, without a claim, since the identity does not come from the port.
    info.model = 161;
    LONG model = 0, ext = 0;
    EXPECT_EQ(c.VerifyDevice(&model, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_PRINTER);
    info.model = 162;
    EXPECT_EQ(c.VerifyDevice(&model, &ext), OPOS_SUCCESS);
    // model started at 0, so -1 shows that the call wrote it. ClaimSetup passes in -1 and could
    // not tell the difference.
    EXPECT_EQ(model, -1);
}

// The device-preparation parts of both families after the core's re-initialisation: the paper
// width, an unanswered paper-type read (10003), the kanji code page with 0x1000A 73, another maker
// with the right model passed, and no request without the width bit.
class CompactPreparationTest : public OutputFixture {
protected:
    // Records the code page instead of replacing anything, so the test can see whether
    // VerifyDevice asked for a replacement and with which value.
    class Store : public NamedProperty {
    public:
        void ReplaceMultiByteCodePage(LONG codePage) override { replaced = codePage; }
        LONG replaced = 0;
    };
    void SetUp() override
    {
        OutputFixture::SetUp();
        // The builder gets the address of propertyPtr, a member that outlives it, and the pointer
        // must lead to this store before the builder is used.
        propertyPtr = &store;
        io = OpenIO();
        rcmd = std::make_unique<CPtrC47Rcmd>(&propertyPtr);
        store.SetPropertyNumber(0x4002A, 0x01, 0, 1);
        // The model that VerifyDevice compares with. It stays 99 for the KX362 parts as well, so
        // in this test they accept 99 and not 162.
        store.SetPropertyNumber(kModelId, 99, -1, 1);
        store.SetPropertyNumber(0x10000, 2, -1, 1);
    }
    template <class Parts> std::unique_ptr<Parts> Make()
    {
        auto parts = std::make_unique<Parts>();
        // The parts get raw pointers and own none of them; the fixture keeps the objects. Parts
        // passed as nullptr are not needed for the steps tested here.
        parts->SetParts(state.get(), nullptr, &store, options.get(), rcmd.get(), &info, nullptr, io.get(),
                        nullptr, nullptr);
        parts->SetDeviceName(u"POSPrinter\\Printer1");
        return parts;
    }
    // Declared before rcmd and io, so it is destroyed after them; the builder reaches it through
    // propertyPtr.
    Store store;
    FixedInfo info;
    std::unique_ptr<CPtrC47Rcmd> rcmd;
    std::unique_ptr<TestIO> io;
};

TEST_F(CompactPreparationTest, TheStepsAfterReinitialisation)
{
    const std::string nul(1, '\0');
    for (bool kx362 : {false, true}) {
        SCOPED_TRACE(kx362 ? "CPtrKX362DevicePreparationParts" : "CPtrC47DevicePreparationParts");
        // Held by the C47 class for both families: the assignment in the KX362 branch compiles
        // because CPtrKX362DevicePreparationParts derives from it. The calls below then run the
        // same steps on either.
        std::unique_ptr<CPtrC47DevicePreparationParts> parts;
        if (kx362)
            parts = Make<CPtrKX362DevicePreparationParts>();
        else
            parts = Make<CPtrC47DevicePreparationParts>();
        // The paper width without the width bit: nothing asked.
        store.SetPropertyNumber(0x4002A, 0x00, 0, 1);
        fake->clearWrites();
        // Both start with values the call should not leave: 5 must become -1, which stands for a
        // width that was not read.
        LONG width = 5, ext = -1;
        EXPECT_EQ(parts->ReadPaperWidth(&width, &ext), OPOS_SUCCESS);
        EXPECT_EQ(width, -1);
        EXPECT_TRUE(fake->writes().empty());
        // The paper-type read without a reply.
        store.SetPropertyNumber(0x4002A, 0x201, 0, 1);
        // The width request is answered, so the failure can only come from the paper-type read,
        // which has no script. The zero byte is added as a string, since it would be lost at the
        // end of the literal.
        fake->script(str({0x1D, 0x49, 0x70}), "_0" + nul, true);
        LONG changed = 0;
        auto [r, ms] = Drive([&] { return parts->AdjustDeviceSettings(&changed, &ext); });
        EXPECT_EQ(r, OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, OPOS_EX_WRONG_PRINTER) << "not 10007";
        // A kanji printer of another maker with the right model.
        store.SetPropertyNumber(8548, 11, -1, 1);
        // Cleared, like store.replaced below, because the store and its values live through both
        // rounds. Otherwise the second round would find the 73 and the 932 of the first and pass
        // without any work done.
        store.SetPropertyNumber(0x1000A, 0, -1, 1);
        info.model = 99;
        info.maker = "OTHER";
        // The two blanks at the end belong to the reply; the font must be recognised with them.
        info.font = "KANJI JAPANESE  ";
        store.replaced = 0;
        LONG model = 0;
        EXPECT_EQ(parts->VerifyDevice(&model, &ext), OPOS_SUCCESS) << "the parts do not check the maker";
        EXPECT_EQ(store.replaced, 932);
        EXPECT_EQ(store.GetPropertyNumber(0x1000A, -1, 1), 73);
        // Only the model changes here, with the other maker still in place, so the refusal is due
        // to the model alone.
        info.model = 98;
        EXPECT_EQ(parts->VerifyDevice(&model, &ext), OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, OPOS_EX_WRONG_PRINTER);
        // Takes the kanji setting back, so that the next round's width and paper-type steps do not
        // run with CapCharacterSet 11.
        store.SetPropertyNumber(8548, 998, -1, 1);
    }
}

}   // namespace
}   // namespace posprinter::testing
