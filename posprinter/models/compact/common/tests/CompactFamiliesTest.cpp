// The C47 and KX362 families on the device core's double with a manual clock: which classes each
// device name gets (control, property, receipt rotation, device-preparation parts, builder, port
// part) with the property defaults, the builders' setting writes, and the claim bytes in order.
#include "printerkit/devcore/tests/CoreDouble.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/ui/MessageBox.h"
#include "posprinter/CPtrFamilyApps.h"
#include "posprinter/models/compact/c47/CPtrC47Ctl.h"
#include "posprinter/models/compact/common/CPtrC47Parts.h"
#include "posprinter/models/compact/c47/CPtrC47Property.h"
#include "posprinter/models/compact/c472/CPtrC472Mode42CCtl.h"
#include "posprinter/models/compact/c472/CPtrC472Rotate.h"
#include "posprinter/models/compact/c472/CPtrC532MltCtl.h"
#include "posprinter/models/compact/kx362/CPtrKX362Ctl.h"
#include "posprinter/models/compact/kx362/CPtrKX362Parts.h"
#include "posprinter/models/shared/tests/CompactFixture.h"
// The C362, C465 and Pocket1 families.
#include "posprinter/models/compact/c362/CPtrC362Ctl.h"
#include "posprinter/models/compact/c362/CPtrC362Parts.h"
#include "posprinter/models/compact/c465/CPtrC465Ctl.h"
#include "posprinter/models/compact/c465/CPtrC465Parts.h"
#include "posprinter/models/compact/pocket1/CPtrPocket1Ctl.h"
#include "posprinter/models/compact/pocket1/CPtrPocket1Parts.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/text/CPtrText.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

// Stands in for the version the common code would report. It lies below both floors checked
// further down, 1014001 and 1014002, so writing it and reading it back tells the classes apart:
// one with a floor answers the floor, one without answers 1013500 unchanged.
constexpr LONG kCommonVersion = 1013500;

// Which character sets a property class starts with.
enum class CharacterSets { Family, SingleByte, Multilingual };
// The pair is kept together because the Unicode function can change one value without the other: a
// multilingual class keeps character set 932 while its capability moves from 11 to 997.
struct StartingSets {
    LONG characterSet, capCharacterSet;   // as the application reads them
};
// Gives the expected values rather than asking the classes, so a changed default shows up as a
// failed row. Any non-zero unicode counts as on; the caller passes 0 and 1.
StartingSets startingSets(CharacterSets sets, LONG unicode)
{
    // There is no default case. Family leaves the switch and reaches the shared return below, so a
    // new enumerator without its own case would silently get the family's 437 and 10.
    switch (sets) {
    // Both values move together for the single-byte classes: 437 with capability 998 while Unicode
    // is off, 997 for both once it is on.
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
    // The identity check compares this with the model the control holds and refuses a difference
    // with 10003, so a test must set it to match the leaf it claims. The default 99 fits the
    // single-byte C47 leaves.
    LONG model = 99;
    std::string maker = "TALVO", modelName, font;
    // Reports success with a cleared extended code, so a failure seen in a test cannot come from
    // this read.
    LONG ReadPrinterInfo(LONG* ext) override
    {
        *ext = 0;
        return 0;
    }
    // Answers by the type number: 10 gives the maker, 9 the model name, 13 the font. Another type
    // gets an empty text and still returns 0, so the caller sees an empty answer and not an error.
    LONG GetInfoString(LONG type, std::string& text) override
    {
        text = type == 10 ? maker : type == 9 ? modelName : type == 13 ? font : std::string();
        // The count is taken per type and also for types that get an empty text. A test can
        // therefore prove that a read was left out, as the "-A" model name does for the font, type
        // 13.
        ++stringReads[type];
        return 0;
    }
    // Type 1 alone carries a value, the model. Other numbers read as 0 with success.
    LONG GetInfoNumber(LONG type, LONG* value) override
    {
        *value = type == 1 ? model : 0;
        return 0;
    }
    LONG ReadExtendedInfo(LONG*) override { return 0; }
    // Indexing this map with a type that was not read creates the entry at 0, so a test may
    // compare the count without looking for the key first. The counts add up until a test clears
    // them.
    std::map<LONG, int> stringReads;
};

using CompactFamiliesTest = CompactClaimFixture<FixedInfo, CPtrCommonCtl>;

// Every device name of both families in mixed case, and names that reach a family but no group.
TEST_F(CompactFamiliesTest, EachNameGetsItsClasses)
{
    // The tables below fill this by position, so the order of the fields is part of their meaning.
    // Swapping two type_info fields here would still compile and would compare the wrong classes.
    struct Classes {
        // References are fine here because type_info objects have static storage and live to the
        // end of the program. They are compared with ==, which is true for the exact dynamic type
        // and false for a base class.
        const std::type_info &control, &property, &rotate, &parts, &rcmd, &io;
        LONG modelId;
        // True means the class raises the reported version to its floor: the common 1013500
        // written below reads back as 1014001. False means 1013500 comes back as written.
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
    // Differs from the plain single-byte group in its control and property class only. Rotation,
    // preparation parts, builder, port part and the remaining defaults are the same.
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
    // What a name gets when it reaches the family but matches no group: the family's base control
    // and property, no version floor, no fixed description and the store's own capability 10.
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
    // The multilingual leaves bring their own preparation parts and model 100, but still use the
    // family's rotation, builder and port part.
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
    // Combines two variations: the rotation class is the one of the 42-column single-byte group,
    // while the preparation parts belong to this multilingual 42-column leaf alone.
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
    // Multilingual like the model 100 groups and with the same preparation parts as the plain one,
    // yet the model is 99. A claim against a printer that reports 100 would fail its identity
    // check.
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
    // Unlike the C47 family class, this one has a fixed description although it has no version
    // floor. That is why the two flags are separate fields.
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
        // Spelled as a user might have registered it, in mixed case on purpose. The loop derives
        // the upper-case form for the cascade and passes this spelling on as well.
        const char16_t* deviceName;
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
    // Runs the table twice over, once per Unicode setting: i / 2 picks the row and i % 2 the
    // setting. With i = 7 that is row 3 with Unicode on; the 31 rows give 62 passes.
    for (size_t i = 0; i < std::size(rows) * 2; ++i) {
        const Row& row = rows[i / 2];
        const LONG unicode = static_cast<LONG>(i % 2);
        SCOPED_TRACE(::testing::Message()
                     << "row " << i / 2 << ", Unicode " << unicode << ": " << row.source);
        // The cascade compares exactly; the family's groups ignore case.
        const std::u16string upper = upperAscii(row.deviceName);
        // The two names differ on purpose. The upper-case one is matched by the cascade, the row's
        // own spelling by the family's groups, so "qv-c53pm" has to find the multilingual group
        // without being converted first.
        std::unique_ptr<CPtrBaseCtl> made =
            MakeFromCascade(upper, row.deviceName, row.classes.control, unicode);
        // Has to be an ASSERT, since the next line dereferences the pointer. A name that matches
        // nothing then ends the test here instead of crashing it.
        ASSERT_NE(made, nullptr);
        CPtrBaseProperty& property = *made->GetProperty();
        // typeid on a reference to a polymorphic object gives its dynamic type, so this names the
        // leaf's property class and would fail if the control had kept its base's one.
        EXPECT_EQ(typeid(property), row.classes.property);
        const StartingSets sets = startingSets(row.classes.sets, unicode);
        // The last argument picks the side that reads: 0 is the application's view, 1 the service
        // object's own. Character sets are checked from the application's side, the model id below
        // from the inner one.
        EXPECT_EQ(property.GetPropertyNumber(pid::CharacterSet, -1, 0), sets.characterSet);
        EXPECT_EQ(property.GetPropertyNumber(pid::CapCharacterSet, -1, 0), sets.capCharacterSet);
        // The cast doubles as a check that the control of either family derives from the compact
        // base, which is also the type handed to ExpectParts.
        auto* compact = dynamic_cast<CPtrCompactCtl*>(made.get());
        ASSERT_NE(compact, nullptr);
        ExpectParts(*compact, property, row.classes.rcmd, row.classes.io, row.classes.rotate,
                    row.classes.parts);

        EXPECT_EQ(property.GetPropertyNumber(pid::ModelId, -1, 1), row.classes.modelId);
        // Written on the inner side and read on the application's side, because the floor shows in
        // what the application gets. A leaf turns 1013500 into 1014001; a family class passes it
        // through.
        property.SetPropertyNumber(PIDX_ServiceObjectVersion, kCommonVersion, -1, 1);
        EXPECT_EQ(property.GetPropertyNumber(PIDX_ServiceObjectVersion, -1, 0),
                  row.classes.leaf ? 1014001 : kCommonVersion);
        const std::u16string description = property.GetPropertyString(pid::ServiceObjectDescription, -1, 0);
        // Only the beginning is compared, so the text may go on with something specific to the
        // class. Comparing the flag in both directions also proves that the C47 family class does
        // not use this text.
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
    // One row is one block: a fresh rotation object, the data or barcode put into it, and the
    // flush. The rows run for three leaves, so nothing in them may depend on a single family's
    // bytes.
    struct Row {
        LONG ascent;   // station value 0x40029
        std::string data;
        // Zero is a real width and not "none"; -1 stands for no barcode. Rows 3 and 4 rest on that
        // difference.
        LONG barcodeWidth;   // a barcode of this width instead of text when >= 0
        LONG result;
        // An empty text and "-" mean different things: "" expects the frame and the block without
        // a GS $, "-" expects an empty output. Row 1 is the first case, rows 3 and 4 are the
        // second.
        std::string start;   // after the frame; "-" for no bytes at all
        const char* source;
    };
    // The start is the ascent less one, low byte first. 21 gives 20, sent as 14 00; 300 gives 299
    // = 256 + 43, sent as 2B 01; 1 gives 0, for which no GS $ is sent at all.
    const Row rows[] = {
        /* 0 */ {21, "AB\n", -1, OPOS_SUCCESS, str({0x1D, 0x24, 0x14, 0x00}),
                 "V 21: 20 units after the frame"},
        /* 1 */ {1, "AB\n", -1, OPOS_SUCCESS, "", "V 1: no start"},
        /* 2 */ {300, "AB\n", -1, OPOS_SUCCESS, str({0x1D, 0x24, 0x2B, 0x01}), "V 300: nH carries 299 / 256"},
        /* 3 */ {21, "", -1, OPOS_E_ILLEGAL, "-", "nothing collected: 106"},
        /* 4 */ {21, "", 0, OPOS_SUCCESS, "-", "a longest line of 0: success without bytes"},
    };
    constexpr LONG kRight90 = 257;
    for (Leaf leaf : {Leaf::C472, Leaf::C47, Leaf::KX362}) {
        SCOPED_TRACE(leaf == Leaf::C472 ? "QV-C47II-42C" : leaf == Leaf::C47 ? "QV-C47-42C" : "KX-362-42C");
        // One of the three tests below must assign it, because GetProperty is called on it right
        // after them. A new Leaf value needs its own line there and a model in the line above
        // them.
        CPtrCompactCtl* c = nullptr;
        info.model = leaf == Leaf::KX362 ? 162 : 99;
        if (leaf == Leaf::C472) c = &Make<CPtrC472Mode42CAnkCtl>();
        if (leaf == Leaf::C47) c = &Make<CPtrC47Mode42CAnkCtl>();
        if (leaf == Leaf::KX362) c = &Make<CPtrKX362Mode42CAnkCtl>();
        CPtrBaseProperty* property = c->GetProperty();
        CPtrCommonRcmd* rcmd = c->CommandBuilder();
        // The text object and the rotation take addresses of local pointers and not the objects,
        // so property, rcmd and textHolder must stay in scope for as long as those objects are
        // used. That is the reason for the separate textHolder variable.
        CPtrText text(&property, &rcmd, nullptr, nullptr);
        CPtrText* textHolder = &text;
        std::unique_ptr<CPtrBaseInstanceFactory> factory(c->CreateInstanceFactory());
        // The expected start bytes equal dots only while resolution and motion unit are both 203.
        // With another pitch the leaf would have to convert, and the rows' numbers would no longer
        // be ascent minus one, so the test stops here.
        ASSERT_EQ(property->GetPropertyNumber(stid::DpiX, 0, 1), 203) << "dots per inch";
        ASSERT_EQ(property->GetPropertyNumber(stid::BasePitchX, 0, 1), 203) << "motion units";
        for (size_t i = 0; i < std::size(rows); ++i) {
            const Row& row = rows[i];
            SCOPED_TRACE(::testing::Message() << "row " << i << ": " << row.source);
            // Set ahead of the rotation object so that the row's ascent is in place from its
            // creation on. It overrides the leaf's own station value for receipt station 0.
            property->SetPropertyNumber(stid::BaseLine, row.ascent, 0, 1);
            // Each row gets a new rotation object. Lines collected by an earlier row would
            // otherwise lengthen the frame, and row 3 could not show what a flush with nothing
            // collected does.
            std::unique_ptr<CPtrRotate> rotate(factory->CreateRotate(0, &property, &rcmd, &textHolder));
            ASSERT_NE(rotate, nullptr);
            rotate->SetRotation(kRight90);
            // Empty data is not added at all. Row 3 needs an object that has received nothing, and
            // row 4 one that holds just the barcode.
            if (!row.data.empty()) {
                EXPECT_EQ(rotate->AddPrintData(CStringEx(row.data.data(), static_cast<int>(row.data.size()))),
                          OPOS_SUCCESS);
            }
            // A barcode of width 0 counts as collected, so the flush succeeds although the longest
            // line is 0 and no bytes result. With nothing collected the same flush is refused with
            // 106.
            if (row.barcodeWidth >= 0) {
                EXPECT_EQ(rotate->AddBarcode(CStringEx("bar", 3), row.barcodeWidth), OPOS_SUCCESS);
            }
            // Starts with old content so that the flush has to replace it. In rows 3 and 4 the
            // output must come back empty, on the refusal as well as on the success.
            CStringEx out("stale", 5);
            EXPECT_EQ(rotate->Flush(out), row.result);
            if (row.start == "-") {
                EXPECT_TRUE(out.empty());
                continue;
            }
            // The expectation is put together from the leaf's own builder and the rotation's own
            // parts, so it fixes their order and the start between frame and prefix, not the
            // frame's bytes. It also requires the longest line, prefix and block to stay readable
            // after Flush.
            const CStringEx expected = rcmd->GetCommand(41, 0, kRight90, rotate->LongestLine()) +
                CStringEx(row.start.data(), static_cast<int>(row.start.size())) + rotate->Prefix() +
                rotate->Block() + rcmd->GetCommand(42, 0);
            // Guards the comparison above: with a longest line of 0 the expected frame would be
            // built for an empty block and the row would prove little.
            EXPECT_GT(rotate->LongestLine(), 0);
            EXPECT_EQ(std::string(out.begin(), out.end()), std::string(expected.begin(), expected.end()));
        }
        Reset();
    }
}

TEST(CompactFamilyRcmdTest, SettingWrites)
{
    struct Row {
        // id is the command number given to GetCommand and p1 its first value. model goes into the
        // property store, from which the builder takes the record's model byte.
        LONG id, p1, model;
        std::string expected;
        const char* source;
    };
    // The model byte is the model id itself: 99 is 0x63, 153 is 0x99, 162 is 0xA2. The letter
    // follows the paper: 58 gives C, while 80 and the unset -1 give B.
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
    // Both builders run the same rows, including models that belong to the other family. This
    // shows that the model byte comes from the store and not from the builder's class.
    for (int family = 0; family < 2; ++family)
        for (size_t i = 0; i < std::size(rows); ++i) {
            const Row& row = rows[i];
            SCOPED_TRACE(::testing::Message()
                         << (family ? "KX362" : "C47") << " row " << i << ": " << row.source);
            PropertyDouble property;
            // The builder takes the address of this pointer, so holder and property are declared
            // before it and outlive it.
            CPtrBaseProperty* holder = &property;
            property.SetPropertyNumber(stid::Paper, 0x1, 0, 1);
            // Must not be 0 for the setting write: the C362 rows of the later builder test show
            // that with 0 here command 82 yields nothing.
            property.SetPropertyNumber(pid::MemorySwitch, 1, -1, 1);
            property.SetPropertyNumber(pid::LineStartForm, 0, -1, 1);
            property.SetPropertyNumber(pid::ModelId, row.model, -1, 1);
            std::unique_ptr<CPtrCommonRcmd> rcmd;
            if (family == 0)
                rcmd = std::make_unique<CPtrC47Rcmd>(&holder);
            else
                rcmd = std::make_unique<CPtrKX362Rcmd>(&holder);
            const CStringEx out = rcmd->GetCommand(row.id, 0, row.p1);
            // Copied through iterators because the commands contain zero bytes. Going through a C
            // string would cut ESC J 0 to its first two bytes and let a missing parameter pass.
            EXPECT_EQ(std::string(out.begin(), out.end()), row.expected);
        }
}

// Notification off: the claim's bytes in order, the setting record with the family's model byte;
// the multilingual leaves without the paper-type step, their Thai request only with option 1052;
// no motion units after an initialisation that failed.
TEST_F(CompactFamiliesTest, TheClaimBytesInOrder)
{
    const std::string kThaiRequest = kSelect + str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x07});
    enum class Leaf { C47, C47Mode42C, KX362, C53Mlt, C61IIIMlt };
    struct Row {
        Leaf leaf;
        std::string paperReply;
        // Lists the writes in order without the closing set-up sequence, which is counted but not
        // compared. kMotionUnits and "T" are markers for looser comparisons; the other entries
        // must match byte for byte.
        std::vector<std::string> writes;   // before the set-up sequence; "T..." a Thai request
        const char* source;
        DWORD thaiOption = 0;   // OptionThai1PassDevice
        LONG paper = -1;        // the receipt's 0x4002A; -1: the table's
        bool ready = true;      // the printer reports its status after the claim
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
        /* 4 */
        {.leaf = Leaf::C53Mlt,
         .paperReply = kReplyOff,
         .writes = {kInitialise, kNotifyRequest, kPaperRequest, kSelect + settingRecord(0x64, 'B'),
                    kPaperRequest, kInitialise},
         .source = "QV-C53M with the paper-type bit: W(64, B), no paper-type read, no Thai request",
         .paper = 0x201},
        /* 5 */
        {.leaf = Leaf::C53Mlt,
         .paperReply = kReplyOn,
         .writes = {kInitialise, kNotifyRequest, kPaperRequest, kSelect + settingRecord(0x64, 'C'),
                    kPaperRequest, "T", kInitialise},
         .source = "QV-C53M 58 mm with option 1052: the Thai request after the width",
         .thaiOption = 1},
        /* 6 */
        {.leaf = Leaf::C61IIIMlt,
         .paperReply = kReplyOn,
         .writes = {kInitialise, kNotifyRequest, kSelect + settingRecord(0x99, 'B'), kInitialise},
         .source = "QV-C61IIIM (Paper 16): W(99, B) unasked, no GS I p"},
        /* 7 */
        {.leaf = Leaf::C47Mode42C,
         .paperReply = kReplyOff,
         .writes = {kInitialise},
         .source = "QV-C47-42C never ready: the initialisation fails, no GS P",
         .ready = false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << row.source);
        // The setting write makes the printer restart, and the claim then waits for it to report
        // again. Without the second state the rows that write a record would end in the restart's
        // timeout.
        iocore::fake::setStateItem(6, -1, 1);
        iocore::fake::setStateItem(5, -1, 1);   // back after the restart
        // Written in each pass, also as 0, so that row 5's option does not carry over into row 6.
        // It has to be in the registry before the control is made.
        SetDeviceValue(u"OptionThai1PassDevice", row.thaiOption);
        CPtrCompactCtl* c = nullptr;
        info.model = row.leaf == Leaf::KX362 ? 162
            : row.leaf == Leaf::C53Mlt       ? 100
            : row.leaf == Leaf::C61IIIMlt    ? 153
                                             : 99;
        // The multilingual leaves read the printer's font at the identity check, so they need a
        // name there. The other leaves get an empty one, which also removes what an earlier row
        // left.
        info.font = row.leaf == Leaf::C53Mlt || row.leaf == Leaf::C61IIIMlt ? "CHINA GB18030" : "";
        if (row.leaf == Leaf::C47) c = &Make<CPtrC47AnkCtl>();
        if (row.leaf == Leaf::C47Mode42C) c = &Make<CPtrC47Mode42CAnkCtl>();
        if (row.leaf == Leaf::KX362) c = &Make<CPtrKX362AnkCtl>();
        if (row.leaf == Leaf::C53Mlt) c = &Make<CPtrC53MltCtl>();
        if (row.leaf == Leaf::C61IIIMlt) c = &Make<CPtrC61IIIMltCtl>();
        // Comes after Make, because opening loads the paper value from the leaf's table and would
        // overwrite an earlier one, and before the claim, which decides by its bits what to ask.
        // -1 leaves the table's value.
        if (row.paper != -1) c->GetProperty()->SetPropertyNumber(stid::Paper, row.paper, 0, 1);
        fake->script(str({0x1D, 0x49, 0x71}), kReplyOff, true);
        fake->script(str({0x1D, 0x49, 0x70}), row.paperReply, true);
        // The length 5 is given explicitly and the closing zero byte appended, because a plain
        // literal would end at its terminator and the reply would arrive without it.
        fake->script(str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x07}),
                     std::string("\x37\x27\x37\x30\x31", 5) + '\0', true);
        LONG result = 0, ext = 0;
        if (row.ready) {
            // ClaimSetup returns the name of the step that failed, or an empty text when the claim
            // went through. Comparing the name pins down where a claim stops and not just that it
            // does.
            EXPECT_EQ(ClaimSetup(*c, &result, &ext), "") << result << " / " << ext;
        } else {
            // The last argument keeps the printer from becoming ready, so the first step already
            // fails. Its single write is the initialisation; the motion units that normally follow
            // it must not appear.
            EXPECT_EQ(ClaimSetup(*c, &result, &ext, nullptr, false), "InitializeDevice");
            EXPECT_EQ(result, OPOS_E_ILLEGAL);
            EXPECT_EQ(ext, OPOS_EX_NO_REPLY);
        }
        const auto w = fake->writes();
        // A claim that went through ends with the set-up sequence.
        ASSERT_EQ(w.size(), row.writes.size() + (row.ready ? 1 : 0));
        // The size check above makes indexing w valid. For motion units just the end of the write
        // is compared, for the Thai request just its beginning.
        for (size_t k = 0; k < row.writes.size(); ++k) {
            // The motion units go out after the station's settings.
            if (row.writes[k] == kMotionUnits)
                EXPECT_TRUE(w[k].ends_with(kMotionUnits)) << "write " << k;
            else if (row.writes[k] == "T")
                EXPECT_TRUE(w[k].starts_with(kThaiRequest)) << "write " << k;
            else
                EXPECT_EQ(w[k], row.writes[k]) << "write " << k;
        }
        info.font.clear();
        Reset();
    }
    // Takes the option out again, since the registry value would otherwise stay for controls
    // opened by later tests.
    DeleteDeviceValue(u"OptionThai1PassDevice");
}

// The families' shared rules on a QV-C47: without a station that reads its paper width the
// setting record is the 80 mm one, written without asking; an unanswered paper-type read is 10003.
TEST_F(CompactFamiliesTest, TheSharedRules)
{
    struct Row {
        LONG paper;   // the receipt's 0x4002A
        std::string notifyReply;
        // For a failing claim the list stays empty and the writes are not looked at; the failed
        // step and the two result codes are the check.
        std::vector<std::string> writes;   // "" : no check of the writes
        std::string failedStep;
        LONG result, ext;
        const char* source;
    };
    // In row 1 the printer answers the notification with on, so no record is written. Paper 0x201
    // then asks for the width, which is answered, and for the paper type, which is not: 10003
    // instead of the usual 10007 for a missing reply.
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
        // Replaces the table's paper value after the open. One QV-C47 leaf can thus act out the
        // tables of the models without a width sensor.
        c.GetProperty()->SetPropertyNumber(stid::Paper, row.paper, 0, 1);
        fake->script(str({0x1D, 0x49, 0x71}), row.notifyReply, true);
        fake->script(str({0x1D, 0x49, 0x70}), kReplyOff, true);
        LONG result = 0, ext = 0;
        EXPECT_EQ(ClaimSetup(c, &result, &ext), row.failedStep);
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(ext, row.ext);
        // Row 1 has nothing to compare. In row 0 the count is one higher than the list, for the
        // set-up sequence at the end.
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
    // The port is written to the registry before a control is opened, as the pulse rule depends on
    // it. It stays COM1 through the whole test, so the different answers come from the leaves.
    const char16_t port[] = u"COM1";
    // The size is in bytes and includes the terminating zero, as REG_SZ data should: "COM1" is 5
    // UTF-16 units, so 10 bytes.
    RegSetValueExW(key, u"Port", 0, REG_SZ, reinterpret_cast<const BYTE*>(port), sizeof port);
    RegCloseKey(key);
    {
        CPtrC53MltCtl& c = Make<CPtrC53MltCtl>();
        // No OptionMultilingualFont is set here, so the name is the leaf's own default.
        EXPECT_EQ(c.GetProperty()->GetPropertyString(pid::MultilingualFontName, 0, 1), u"CHINA GB18030");
        EXPECT_EQ(c.IsAutoPowerPort(), 0) << "COM1 without a \"_B\" group: the common rule refuses";
        Reset();
    }
    {
        CPtrC61IIIMltCtl& c = Make<CPtrC61IIIMltCtl>();
        EXPECT_EQ(c.GetProperty()->GetPropertyString(pid::MultilingualFontName, 1, 1), u"CHINA GB18030");
        EXPECT_EQ(c.GetProperty()->GetPropertyString(pid::MultilingualFontItems, -1, 1),
                  u"CHINA GB18030,VIETNAMESE,THAI 3 PASS,THAI 1 PASS");
        // Big-5 is not among the four names in this leaf's list. The list therefore does not limit
        // what the printer's font may select: the code page becomes 950 and the mode stays
        // multi-byte.
        c.SelectMultilingualCodePage("TAIWAN BIG-5");
        EXPECT_EQ(c.GetProperty()->GetPropertyNumber(pid::SingleByteMultilingual, -1, 1), 0);
        EXPECT_EQ(c.GetProperty()->GetPropertyNumber(pid::CharacterSet, -1, 0), 950)
            << "a name missing from its font list still selects its code page";
        Reset();
    }
    {
        CPtrC532MltCtl& c = Make<CPtrC532MltCtl>();
        EXPECT_EQ(c.IsAutoPowerPort(), 1) << "the C472 multilingual leaf pulses on any configured port";
        Reset();
    }
    // DirectIO 1001 of 1000 ms on COM1 after a claim: the longest pulse, 510 ms, or the refusal.
    enum class Leaf { C53Mlt, C532Mlt };
    // Both leaves get the same printer, port and call, so the row's result shows the rule of the
    // leaf alone.
    struct PulseRow {
        Leaf leaf;
        LONG rc, ext;
        std::vector<std::string> writes;
        const char* source;
    };
    // ESC p counts in steps of 2 ms and holds one byte per time, so the most it can carry is 255
    // steps or 510 ms. The requested 1000 ms would need 500 steps and is cut to FF for both on and
    // off.
    const PulseRow pulseRows[] = {
        /* 0 */ {Leaf::C53Mlt, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, {}, "QV-C53M: refused, nothing sent"},
        /* 1 */
        {Leaf::C532Mlt,
         OPOS_SUCCESS,
         0,
         {kSelect + str({0x1B, 0x70, 0x01, 0xFF, 0xFF})},
         "QV-C53IIM: ESC p on pin 2 with 255 steps on and off"},
    };
    for (size_t i = 0; i < std::size(pulseRows); ++i) {
        const PulseRow& row = pulseRows[i];
        SCOPED_TRACE(::testing::Message() << "pulse row " << i << ": " << row.source);
        iocore::fake::setStateItem(6, -1, 1);
        // Model and font are set before the claim because the identity check reads them; one that
        // did not match would end the claim before a pulse could be tried.
        info.model = 100;   // both multilingual sets
        info.font = "CHINA GB18030";
        CPtrCommonCtl* c = nullptr;
        if (row.leaf == Leaf::C53Mlt) c = &Make<CPtrC53MltCtl>();
        if (row.leaf == Leaf::C532Mlt) c = &Make<CPtrC532MltCtl>();
        // The notification is already on, so the claim writes no record and the printer does not
        // restart. For that reason this loop sets no state for coming back.
        fake->script(str({0x1D, 0x49, 0x71}), kReplyOn, true);
        fake->script(str({0x1D, 0x49, 0x70}), kReplyOff, true);
        LONG result = 0, ext = 0;
        ASSERT_EQ(ClaimSetup(*c, &result, &ext), "") << result << " / " << ext;
        // The claim alone does not enable the device. The flag is set directly in the store, so
        // that the answer of DirectIO depends on the pulse rule and not on a disabled device.
        c->GetProperty()->SetPropertyNumber(PIDX_DeviceEnabled, 1, -1, 1);
        // Drops the bytes of the claim. The comparison below then covers the pulse alone, and for
        // the refused leaf it proves that nothing was sent.
        fake->clearWrites();
        // Carries the pulse length in milliseconds for command 1001. It is a variable because
        // DirectIO takes its address.
        LONG data = 1000;
        BSTR text = nullptr;
        // Starts at a value no row expects, so the 0 of the successful row has to be written by
        // the call itself.
        ext = -1;
        auto [rc, ms] = Drive([&] { return c->DirectIO(1001, &data, &text, &ext); });
        EXPECT_EQ(rc, row.rc);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(fake->writes(), row.writes);
        info.font.clear();
        Reset();
    }
}

// What the printer reports to the C47 multilingual leaves at the identity check: a model name
// with "-A" sets the single-byte mode and skips the font read; otherwise the font (trailing blanks
// cut) selects the code page, and "THAI 1 PASS" only the single-byte mode, whose character set is
// the default 437.
TEST_F(CompactFamiliesTest, TheMultilingualLeavesReadThePrinter)
{
    enum class Leaf { C53Mlt, C61IIIMlt, C53Mode42CMlt };
    // modelName and font are what the printer reports; the remaining fields are what the leaf must
    // make of them. fontReads separates "read and ignored" from "not read at all".
    struct Row {
        const char* modelName;
        const char* font;
        LONG characterSet, singleByte;
        int fontReads;
        const char* source;
    };
    // The first row has two trailing blanks in the font and must still give 950. The last has the
    // same font, but "-A" in the model name decides first: 437, single-byte mode and no font read.
    const Row rows[] = {
        /* 0 */ {"QV-C53M", "TAIWAN BIG-5  ", 950, 0, 1, "Big-5: 950"},
        /* 1 */ {"QV-C53M", "CHINA GB18030", 936, 0, 1, "GB18030: 936"},
        /* 2 */ {"QV-C53M", "THAI 1 PASS", 437, 1, 1, "Thai one-pass: the single-byte mode and its 437"},
        /* 3 */ {"QV-C53M-A", "TAIWAN BIG-5", 437, 1, 0, "-A: the single-byte mode, no font read"},
    };
    // Three leaves by four rows, twelve passes. The 42-column and the QV-C61IIIM leaves must
    // follow the same rule as the plain one.
    for (Leaf leaf : {Leaf::C53Mlt, Leaf::C61IIIMlt, Leaf::C53Mode42CMlt})
        for (size_t i = 0; i < std::size(rows); ++i) {
            const Row& row = rows[i];
            SCOPED_TRACE(::testing::Message() << (leaf == Leaf::C53Mlt          ? "QV-C53M"
                                                      : leaf == Leaf::C61IIIMlt ? "QV-C61IIIM"
                                                                                : "QV-C53M-42C")
                                              << " row " << i << ": " << row.source);
            CPtrCommonCtl* c = nullptr;
            info.model = leaf == Leaf::C61IIIMlt ? 153 : 100;
            if (leaf == Leaf::C53Mlt) c = &Make<CPtrC53MltCtl>();
            if (leaf == Leaf::C61IIIMlt) c = &Make<CPtrC61IIIMltCtl>();
            if (leaf == Leaf::C53Mode42CMlt) c = &Make<CPtrC53Mode42CMltCtl>();
            // Set after the control is made, so these values can reach it at the identity check
            // but not at the open.
            info.modelName = row.modelName;
            info.font = row.font;
            // Clears whatever the open may have read. The count compared below then belongs to
            // VerifyDevice alone.
            info.stringReads.clear();
            CPtrBaseProperty& p = *c->GetProperty();
            LONG model = 0, ext = -1;
            EXPECT_EQ(c->VerifyDevice(&model, &ext), OPOS_SUCCESS);
            EXPECT_EQ(ext, 0);
            EXPECT_EQ(p.GetPropertyNumber(pid::SingleByteMultilingual, -1, 1), row.singleByte);
            EXPECT_EQ(p.GetPropertyNumber(pid::CharacterSet, -1, 0), row.characterSet);
            // Type 13 is the font. For the "-A" row the entry does not exist yet, and indexing
            // creates it with 0, the expected count.
            EXPECT_EQ(info.stringReads[13], row.fontReads);
            Reset();
        }
    info.modelName.clear();
    info.font.clear();
}

// A model other than the family's fails the check with 10003.
TEST_F(CompactFamiliesTest, AnotherModelIsRefused)
{
    iocore::fake::setStateItem(6, -1, 1);
    CPtrKX362AnkCtl& c = Make<CPtrKX362AnkCtl>();
    // One off from the 162 this leaf expects. It is changed after Make, which shows that the
    // comparison happens in VerifyDevice.
    info.model = 161;
    LONG model = 0, ext = 0;
    EXPECT_EQ(c.VerifyDevice(&model, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_PRINTER);
    info.model = 162;
    // The same control is asked again after its refusal and accepts. A failed check must not leave
    // anything behind that would block a later claim.
    EXPECT_EQ(c.VerifyDevice(&model, &ext), OPOS_SUCCESS);
    // A matching check leaves -1 in the model output, not the model it found.
    EXPECT_EQ(model, -1);
}

// The device-preparation parts of both families after the core's re-initialisation: the paper
// width, an unanswered paper-type read (10003), the kanji code page with 0x1000A 73, another maker
// with the right model passed, and no request without the width bit.
class CompactPreparationTest : public OutputFixture {
protected:
    // Records the code page a part asks for instead of applying it. A test can then see the
    // request itself, and the rest of the store stays as it was set.
    class Store : public NamedProperty {
    public:
        void ReplaceMultiByteCodePage(LONG codePage) override { replaced = codePage; }
        // 0 means no request since the last reset. Tests set it back to 0 before a check that must
        // not ask for a code page.
        LONG replaced = 0;
    };
    // The base set-up runs first because it provides the state, options and port double used here.
    // propertyPtr must point at this store before the builder is used, as the builder is given the
    // address of that pointer.
    void SetUp() override
    {
        OutputFixture::SetUp();
        propertyPtr = &store;
        io = OpenIO();
        rcmd = std::make_unique<CPtrC47Rcmd>(&propertyPtr);
        // Starts with the width bit alone. Tests replace the value to add the paper-type bit or to
        // take the width bit away.
        store.SetPropertyNumber(stid::Paper, 0x01, 0, 1);
        // The model the parts compare with the printer's. FixedInfo also starts at 99, so a test
        // that changes neither passes that comparison.
        store.SetPropertyNumber(pid::ModelId, 99, -1, 1);
        store.SetPropertyNumber(pid::InfoKind, 2, -1, 1);
    }
    // Gives the parts plain pointers to the fixture's members, so the returned object must not
    // outlive the test body. Parts not needed by these steps are passed as null.
    template <class Parts> std::unique_ptr<Parts> Make()
    {
        auto parts = std::make_unique<Parts>();
        parts->SetParts(state.get(), nullptr, &store, options.get(), rcmd.get(), &info, nullptr, io.get(),
                        nullptr, nullptr);
        parts->SetDeviceName(u"POSPrinter\\Printer1");
        return parts;
    }
    // Members are destroyed in reverse order, so the port and the builder go before the store they
    // refer to. Moving store below them would reverse that.
    Store store;
    FixedInfo info;
    std::unique_ptr<CPtrC47Rcmd> rcmd;
    std::unique_ptr<TestIO> io;
};

// Runs the same steps for both classes with the model 99 from the fixture. The parts compare
// against the store, so the KX362 class accepts 99 here as well.
TEST_F(CompactPreparationTest, TheStepsAfterReinitialisation)
{
    const std::string nul(1, '\0');
    for (bool kx362 : {false, true}) {
        SCOPED_TRACE(kx362 ? "CPtrKX362DevicePreparationParts" : "CPtrC47DevicePreparationParts");
        // One pointer type serves both classes because the KX362 parts derive from the C47 ones.
        // The calls below go through that base.
        std::unique_ptr<CPtrC47DevicePreparationParts> parts;
        if (kx362)
            parts = Make<CPtrKX362DevicePreparationParts>();
        else
            parts = Make<CPtrC47DevicePreparationParts>();
        // The paper width without the width bit: nothing asked.
        store.SetPropertyNumber(stid::Paper, 0x00, 0, 1);
        fake->clearWrites();
        // Both outputs start with values the call must replace: width goes from 5 to -1, which
        // reports that no width was read.
        LONG width = 5, ext = -1;
        EXPECT_EQ(parts->ReadPaperWidth(&width, &ext), OPOS_SUCCESS);
        EXPECT_EQ(width, -1);
        EXPECT_TRUE(fake->writes().empty());
        // The paper-type read without a reply.
        store.SetPropertyNumber(stid::Paper, 0x201, 0, 1);
        // Scripts the answer to the width request but none for the paper type. The step therefore
        // gets past the width and fails at the second question.
        fake->script(str({0x1D, 0x49, 0x70}), "_0" + nul, true);
        LONG changed = 0;
        auto [r, ms] = Drive([&] { return parts->AdjustDeviceSettings(&changed, &ext); });
        EXPECT_EQ(r, OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, OPOS_EX_WRONG_PRINTER) << "not 10007";
        // A kanji printer of another maker with the right model.
        store.SetPropertyNumber(8548, 11, -1, 1);
        // Cleared so that the 73 checked below must come from this pass. The store is shared by
        // both passes and would still hold the first one's value.
        store.SetPropertyNumber(pid::FirmwareVersion, 0, -1, 1);
        // Needed again in the second pass, because the end of the first leaves the printer at 98.
        info.model = 99;
        info.maker = "OTHER";
        // The two trailing blanks have to be cut before the name is compared; the kanji font then
        // asks for code page 932.
        info.font = "KANJI JAPANESE  ";
        store.replaced = 0;
        LONG model = 0;
        EXPECT_EQ(parts->VerifyDevice(&model, &ext), OPOS_SUCCESS) << "the parts do not check the maker";
        EXPECT_EQ(store.replaced, 932);
        EXPECT_EQ(store.GetPropertyNumber(pid::FirmwareVersion, -1, 1), 73);
        info.model = 98;
        EXPECT_EQ(parts->VerifyDevice(&model, &ext), OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, OPOS_EX_WRONG_PRINTER);
        // Puts the capability back from the kanji 11 to the single-byte 998, so that the second
        // class starts its early steps without the kanji setting.
        store.SetPropertyNumber(8548, 998, -1, 1);
    }
}

// ---- The C362, C465 and Pocket1 families.

// Every device name of the three families in mixed case, and names that reach a family but no
// group: the classes of the control and its parts, and the property defaults.
TEST_F(CompactFamiliesTest, C362C465AndPocket1NamesGetTheirClasses)
{
    // Like the table type of the first two families, but the floor is a number because Pocket1's
    // differs from the others', and the font list can be checked too.
    struct Classes {
        const std::type_info &control, &property, &rotate, &parts, &rcmd, &io;
        LONG modelId;
        // For example 1014002 for Pocket1: the common 1013500 written in the loop must read back
        // as 1014002. A floor of 0 expects 1013500 itself.
        LONG lowestVersion;      // 0: the common version is reported as it is
        bool ownDescription;     // a fixed ServiceObjectDescription
        LONG characterSet;       // after InitClass, Unicode off
        const char16_t* fonts;   // the multilingual font list; null: not checked
    };
    const Classes c362Ank{typeid(CPtrC362AnkCtl),
                          typeid(CPtrC362AnkProperty),
                          typeid(CPtrC362Rotate),
                          typeid(CPtrC362DevicePreparationParts),
                          typeid(CPtrC362Rcmd),
                          typeid(CPtrC362IO),
                          160,
                          1014001,
                          true,
                          437,
                          nullptr};
    // Its font list holds a single name. The C465 and Pocket1 multilingual groups below share the
    // longer list of the compact property class instead.
    const Classes c362Mlt{typeid(CPtrC362MltCtl),
                          typeid(CPtrC362MltProperty),
                          typeid(CPtrC362Rotate),
                          typeid(CPtrC362MltDevicePreparationParts),
                          typeid(CPtrC362Rcmd),
                          typeid(CPtrC362IO),
                          160,
                          1014001,
                          true,
                          932,
                          u"CHINA GB18030"};
    const Classes c362Family{typeid(CPtrC362Ctl),
                             typeid(CPtrC362Property),
                             typeid(CPtrC362Rotate),
                             typeid(CPtrC362DevicePreparationParts),
                             typeid(CPtrC362Rcmd),
                             typeid(CPtrC362IO),
                             160,
                             0,
                             false,
                             437,
                             nullptr};
    // Rotation is the general CPtrRotate here and in the Pocket1 tables, whereas C362 has a
    // rotation class of its own.
    const Classes c465Ank{typeid(CPtrC465AnkCtl),
                          typeid(CPtrC465AnkProperty),
                          typeid(CPtrRotate),
                          typeid(CPtrC465DevicePreparationParts),
                          typeid(CPtrC465Rcmd),
                          typeid(CPtrC465IO),
                          32,
                          1014001,
                          true,
                          437,
                          nullptr};
    const Classes c465Mlt{typeid(CPtrC465MltCtl),
                          typeid(CPtrC465MltProperty),
                          typeid(CPtrRotate),
                          typeid(CPtrC465MltDevicePreparationParts),
                          typeid(CPtrC465Rcmd),
                          typeid(CPtrC465IO),
                          32,
                          1014001,
                          true,
                          932,
                          CPtrCompactProperty::kMultilingualFonts};
    const Classes c465Family{typeid(CPtrC465Ctl),
                             typeid(CPtrC465Property),
                             typeid(CPtrRotate),
                             typeid(CPtrC465DevicePreparationParts),
                             typeid(CPtrC465Rcmd),
                             typeid(CPtrC465IO),
                             32,
                             0,
                             false,
                             437,
                             nullptr};
    const Classes pocket1Ank{typeid(CPtrPocket1AnkCtl),
                             typeid(CPtrPocket1AnkProperty),
                             typeid(CPtrRotate),
                             typeid(CPtrPocket1DevicePreparationParts),
                             typeid(CPtrPocket1Rcmd),
                             typeid(CPtrPocket1IO),
                             154,
                             1014002,
                             true,
                             437,
                             nullptr};
    const Classes pocket1Mlt{typeid(CPtrPocket1MltCtl),
                             typeid(CPtrPocket1MltProperty),
                             typeid(CPtrRotate),
                             typeid(CPtrPocket1MltDevicePreparationParts),
                             typeid(CPtrPocket1Rcmd),
                             typeid(CPtrPocket1IO),
                             154,
                             1014002,
                             true,
                             932,
                             CPtrCompactProperty::kMultilingualFonts};
    // Keeps the floor and the fixed description although no group matched. The C362 and C465
    // family classes have neither.
    const Classes pocket1Family{typeid(CPtrPocket1Ctl),
                                typeid(CPtrPocket1Property),
                                typeid(CPtrRotate),
                                typeid(CPtrPocket1DevicePreparationParts),
                                typeid(CPtrPocket1Rcmd),
                                typeid(CPtrPocket1IO),
                                154,
                                1014002,
                                true,
                                437,
                                nullptr};
    // Holds a reference to one of the tables above, so the many names of a group share one
    // expectation and the tables must be declared first.
    struct Row {
        const char16_t* deviceName;
        const Classes& classes;
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {u"QV-C362", c362Ank, "C362 Ank group"},
        /* 1 */ {u"qv-c362p", c362Ank, "Ank group, any case"},
        /* 2 */ {u"QV-C362U", c362Ank, "Ank group"},
        /* 3 */ {u"QV-C362E", c362Ank, "Ank group"},
        /* 4 */ {u"QV-C362M", c362Mlt, "Mlt group: CHINA GB18030 alone"},
        /* 5 */ {u"qv-C362pm", c362Mlt, "Mlt group, any case (edge case)"},
        /* 6 */ {u"QV-C362MU", c362Mlt, "Mlt group"},
        /* 7 */ {u"QV-C362ME", c362Mlt, "Mlt group"},
        /* 8 */ {u"QV-C362 till 3", c362Family, "reaches the family, no group: common version"},
        /* 9 */ {u"QV-C46V", c465Ank, "C465 Ank group"},
        /* 10 */ {u"QV-C46VP", c465Ank, "Ank group"},
        /* 11 */ {u"qv-c46vu", c465Ank, "Ank group, any case"},
        /* 12 */ {u"QV-C46VB", c465Ank, "Ank group"},
        /* 13 */ {u"QV-C46VE", c465Ank, "Ank group"},
        /* 14 */ {u"QV-C46VM", c465Mlt, "Mlt group"},
        /* 15 */ {u"QV-C46VPM", c465Mlt, "Mlt group"},
        /* 16 */ {u"qv-c46vmu", c465Mlt, "Mlt group in lower case (edge case)"},
        /* 17 */ {u"QV-C46VMB", c465Mlt, "Mlt group"},
        /* 18 */ {u"QV-C46VME", c465Mlt, "Mlt group"},
        /* 19 */ {u"QV-C46V till 2", c465Family, "reaches the family, no group (edge case)"},
        /* 20 */ {u"QV-q35", pocket1Ank, "Pocket1 Ank group"},
        /* 21 */ {u"QV-q35U", pocket1Ank, "Ank group"},
        /* 22 */ {u"QV-Q35P", pocket1Ank, "Ank group, any case"},
        /* 23 */ {u"QV-q35B", pocket1Ank, "Ank group"},
        /* 24 */ {u"QV-q35E", pocket1Ank, "Ank group"},
        /* 25 */ {u"qv-q35m", pocket1Mlt, "Mlt group in lower case (edge case)"},
        /* 26 */ {u"QV-q35MU", pocket1Mlt, "Mlt group"},
        /* 27 */ {u"QV-q35MP", pocket1Mlt, "Mlt group"},
        /* 28 */ {u"QV-q35MB", pocket1Mlt, "Mlt group"},
        /* 29 */ {u"QV-q35ME", pocket1Mlt, "Mlt group"},
        /* 30 */ {u"QV-q35X", pocket1Family, "reaches the family, no group: 1014002 still (edge case)"},
    };
    // One pass per name with Unicode off. The values for Unicode on are checked per leaf in the
    // next test.
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << row.source);
        // The cascade compares its test strings exactly: the names as the cascade's own spelling.
        const auto lower = [](std::u16string t) {
            // Touches ASCII letters only and works on a copy, since the parameter is taken by
            // value. The caller's name keeps its case.
            for (char16_t& ch : t)
                if (ch >= u'A' && ch <= u'Z') ch = static_cast<char16_t>(ch - u'A' + u'a');
            return t;
        };
        // Rebuilt for the cascade by exchanging just the beginning: "qv-c362p" becomes "QV-C362p"
        // and "QV-Q35P" becomes "QV-q35P". Upper-casing the whole name would break the last
        // family, whose test string has a small q.
        std::u16string cascadeName = row.deviceName;
        // The three beginnings exclude one another, so at most one is replaced. substr may return
        // less than asked for a shorter name, which then simply does not match.
        for (const std::u16string head : {u"QV-C362", u"QV-C46V", u"QV-q35"})
            if (lower(cascadeName.substr(0, head.size())) == lower(head))
                cascadeName.replace(0, head.size(), head);
        std::unique_ptr<CPtrBaseCtl> made =
            MakeFromCascade(cascadeName, row.deviceName, row.classes.control, 0);
        ASSERT_NE(made, nullptr);
        CPtrBaseProperty& property = *made->GetProperty();
        EXPECT_EQ(typeid(property), row.classes.property);
        // Casts to the common control, a wider base than the compact one used for the C47 and
        // KX362 names. ExpectParts accepts either.
        auto* common = dynamic_cast<CPtrCommonCtl*>(made.get());
        ASSERT_NE(common, nullptr);
        ExpectParts(*common, property, row.classes.rcmd, row.classes.io, row.classes.rotate,
                    row.classes.parts);

        EXPECT_EQ(property.GetPropertyNumber(pid::ModelId, -1, 1), row.classes.modelId);
        EXPECT_EQ(property.GetPropertyNumber(8002, -1, 1), row.classes.characterSet);
        // Null leaves out the comparison for classes without a multilingual font list. Otherwise
        // the string's own == compares the characters and not the pointers.
        if (row.classes.fonts) {
            EXPECT_EQ(property.GetPropertyString(pid::MultilingualFontItems, -1, 1), row.classes.fonts);
        }
        property.SetPropertyNumber(PIDX_ServiceObjectVersion, kCommonVersion, -1, 1);
        // Chooses the expectation by whether a floor exists. Comparing with the floor 0 directly
        // would fail for the C362 and C465 family classes, which report the written version.
        EXPECT_EQ(property.GetPropertyNumber(PIDX_ServiceObjectVersion, -1, 0),
                  row.classes.lowestVersion ? row.classes.lowestVersion : kCommonVersion);
        const std::u16string description = property.GetPropertyString(pid::ServiceObjectDescription, -1, 0);
        const bool ownDescription = description.starts_with(u"TALVO POS Printer OPOS Service Object");
        EXPECT_EQ(ownDescription, row.classes.ownDescription) << plat::toUtf8(description);
    }
}

// The character sets the leaves report with the Unicode function off and on.
TEST_F(CompactFamiliesTest, C362C465AndPocket1CharacterSets)
{
    // Expected on the two sides: characterSet is read from the inner side, capCharacterSet and the
    // list from the application's.
    struct Row {
        int leaf;   // 0 C362 Ank, 1 C465 Mlt, 2 Pocket1 Ank, 3 Pocket1 Mlt
        LONG unicode;
        LONG characterSet, capCharacterSet;
        // In these rows 997 is in the list just for the single-byte leaves with Unicode on. A
        // multilingual leaf reports 997 as its capability without listing it, as row 3 shows.
        bool listHas997;
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {0, 0, 437, 998, false, "single-byte, Unicode off: 998, no 997 in the list"},
        /* 1 */ {0, 1, 997, 997, true, "single-byte, Unicode on: 997"},
        /* 2 */ {1, 0, 932, 11, false, "multilingual, Unicode off: kanji"},
        /* 3 */ {1, 1, 932, 997, false, "multilingual, Unicode on: 997 reported"},
        /* 4 */ {2, 0, 437, 998, false, "Pocket1 single-byte"},
        /* 5 */ {2, 1, 997, 997, true, "Pocket1 single-byte, Unicode on"},
        /* 6 */ {3, 0, 932, 11, false, "Pocket1 multilingual"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << row.source);
        // The control is built directly and not through the fixture's Make, because the Unicode
        // mode has to be set between construction and InitClass.
        std::unique_ptr<CPtrCommonCtl> c;
        if (row.leaf == 0) c = std::make_unique<CPtrC362AnkCtl>(nullptr, &soProperty, &serviceEvents);
        if (row.leaf == 1) c = std::make_unique<CPtrC465MltCtl>(nullptr, &soProperty, &serviceEvents);
        if (row.leaf == 2) c = std::make_unique<CPtrPocket1AnkCtl>(nullptr, &soProperty, &serviceEvents);
        if (row.leaf == 3) c = std::make_unique<CPtrPocket1MltCtl>(nullptr, &soProperty, &serviceEvents);
        // Must come before InitClass, which picks the starting character sets from it.
        c->SetUnicodeMode(row.unicode);
        LONG ext = 0;
        ASSERT_EQ(c->InitClass(u"POSPrinter\\Printer1", &ext), OPOS_SUCCESS);
        CPtrBaseProperty& property = *c->GetProperty();
        EXPECT_EQ(property.GetPropertyNumber(8002, -1, 1), row.characterSet);
        EXPECT_EQ(property.GetPropertyNumber(8548, -1, 0), row.capCharacterSet);
        const std::string list = plat::toUtf8(property.GetPropertyString(1008001, -1, 0));
        // Searching with both commas keeps a longer number that contains 997 from matching. It
        // also means that 997 is found just between two other entries, not at an end of the list.
        EXPECT_EQ(list.find(",997,") != std::string::npos, row.listHas997) << list;
        if (row.leaf == 3) {
            // The Thai three-pass geometry of Pocket1's third receipt font.
            property.SetPropertyNumber(stid::FontIndex, 2, 0, 1);
            // The font index selects which font the following reads describe. With index 2, the
            // third font, base and gap are 35 and 17; after going back to index 0 the ascent is
            // the first font's 36.
            EXPECT_EQ(property.GetPropertyNumber(stid::ThaiBase, 0, 1), 35);
            EXPECT_EQ(property.GetPropertyNumber(stid::ThaiGapA, 0, 1), 17);
            property.SetPropertyNumber(stid::FontIndex, 0, 0, 1);
            EXPECT_EQ(property.GetPropertyNumber(printerkit::stid::ThaiAscent, 0, 1), 36);
        }
    }
}

// Notification off: the claim's bytes in order on the three families.
TEST_F(CompactFamiliesTest, C362C465AndPocket1ClaimBytes)
{
    const std::string kThaiRequest = kSelect + str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x07});
    enum class Leaf { C362, C465, C465Mlt, Pocket1, Pocket1Mlt };
    // Rows differ in paper, option and leaf; the notification is answered with off throughout, so
    // a record is written in each of them.
    struct Row {
        Leaf leaf;
        std::string paperReply;
        DWORD thaiOption;                  // OptionThai1PassDevice
        std::vector<std::string> writes;   // before the set-up sequence; "T..." a Thai request
        const char* source;
    };
    // Row 0 answers 58 mm and still expects record B, which proves C362 does not ask. Pocket1 asks
    // for the width before the notification and not after the record. Row 5 spells its record out
    // in bytes, with the letter C at offset 19, so one row does not rely on settingRecord.
    const Row rows[] = {
        /* 0 */ {Leaf::C362,
                 kReplyOn,
                 0,
                 {kInitialise, kNotifyRequest, kSelect + settingRecord(0xA0, 'B'), kInitialise},
                 "QV-C362: the common write, W(A0, B) whatever the paper, no width read"},
        /* 1 */
        {Leaf::C465,
         kReplyOff,
         0,
         {kInitialise, kNotifyRequest, kPaperRequest, kSelect + settingRecord(0x20, 'B'), kPaperRequest,
          kInitialise},
         "QV-C46V 80 mm: GS I p before the record, m 0x20, the width again"},
        /* 2 */
        {Leaf::C465,
         kReplyOn,
         0,
         {kInitialise, kNotifyRequest, kPaperRequest, kSelect + settingRecord(0x20, 'C'), kPaperRequest,
          kInitialise},
         "QV-C46V 58 mm: record C"},
        /* 3 */
        {Leaf::C465,
         kReplyOff,
         1,
         {kInitialise, kNotifyRequest, kPaperRequest, kSelect + settingRecord(0x20, 'B'), kPaperRequest, "T",
          kInitialise},
         "QV-C46V with option 1052: the Thai request after the width"},
        /* 4 */
        {Leaf::C465Mlt,
         kReplyOff,
         0,
         {kInitialise, kNotifyRequest, kPaperRequest, kSelect + settingRecord(0x20, 'B'), kPaperRequest,
          kInitialise},
         "QV-C46VM: the paper steps too, no Thai request without the option"},
        /* 5 */
        {Leaf::Pocket1,
         kReplyOn,
         0,
         {kInitialise, kPaperRequest, kNotifyRequest, kPaperRequest,
          kSelect +
              str({0x1C, 0x7C, 0x7F, 0x01, 0x01, 0xFE, 0x80, 0x00, 0x00, 0x1D, 0x28, 0x43, 0x06, 0x00, 0x00,
                   0x01, 0x80, 0x23, 0x34, 'C',  0x1C, 0x7C, 0x7F, 0x01, 0x02, 0xFD, 0x01, 0x00, 0x00}),
          kInitialise},
         "QV-q35: the width first, then GS I q, GS I p, W(01, C)"},
        /* 6 */
        {Leaf::Pocket1Mlt,
         kReplyOff,
         1,
         {kInitialise, kPaperRequest, kNotifyRequest, kPaperRequest, kSelect + settingRecord(0x01, 'B'), "T",
          kInitialise},
         "QV-q35M with option 1052: the Thai request after the write"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << row.source);
        iocore::fake::setStateItem(6, -1, 1);
        iocore::fake::setStateItem(5, -1, 1);   // back after the restart
        SetDeviceValue(u"OptionThai1PassDevice", row.thaiOption);
        // Pocket1 takes its model from this value; without it the model would be 0 and the
        // identity check would refuse the printer. It stays set for the other leaves too, which
        // are claimed with 160 and 32 and so do not take it over.
        SetDeviceValue(u"DeviceID", 154);
        CPtrCommonCtl* c = nullptr;
        info.model = row.leaf == Leaf::C362                             ? 160
            : row.leaf == Leaf::Pocket1 || row.leaf == Leaf::Pocket1Mlt ? 154
                                                                        : 32;
        if (row.leaf == Leaf::C362) c = &Make<CPtrC362AnkCtl>();
        if (row.leaf == Leaf::C465) c = &Make<CPtrC465AnkCtl>();
        if (row.leaf == Leaf::C465Mlt) c = &Make<CPtrC465MltCtl>();
        if (row.leaf == Leaf::Pocket1) c = &Make<CPtrPocket1AnkCtl>();
        if (row.leaf == Leaf::Pocket1Mlt) c = &Make<CPtrPocket1MltCtl>();
        // A font name is needed for the multilingual leaves' identity check. It is cleared at the
        // end of the pass, so the single-byte rows run without one.
        if (row.leaf == Leaf::C465Mlt || row.leaf == Leaf::Pocket1Mlt) info.font = "CHINA GB18030";
        fake->script(str({0x1D, 0x49, 0x71}), kReplyOff, true);
        fake->script(str({0x1D, 0x49, 0x70}), row.paperReply, true);
        fake->script(str({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x07}),
                     std::string("\x37\x27\x37\x30\x31", 5) + '\0', true);
        LONG result = 0, ext = 0;
        EXPECT_EQ(ClaimSetup(*c, &result, &ext), "") << result << " / " << ext;
        // The closing set-up sequence is counted with the extra one below but not compared. The
        // size must be asserted first, because the loop indexes w with the row's positions.
        const auto w = fake->writes();
        ASSERT_EQ(w.size(), row.writes.size() + 1) << "then the set-up sequence";
        for (size_t k = 0; k < row.writes.size(); ++k) {
            if (row.writes[k] == "T")
                EXPECT_TRUE(w[k].starts_with(kThaiRequest)) << "write " << k;
            else
                EXPECT_EQ(w[k], row.writes[k]) << "write " << k;
        }
        info.font.clear();
        Reset();
    }
    DeleteDeviceValue(u"OptionThai1PassDevice");
}

// The claim's failures and flags: Pocket1's reply rule and model id, the restart wait by GroupID,
// the changed flag of the multilingual leaves after their Thai steps.
TEST_F(CompactFamiliesTest, C362C465AndPocket1ClaimRules)
{
    enum class Leaf { C362, C465Mlt, Pocket1, Pocket1Mlt };
    // One row sets up the registry, the printer's answer and its behaviour after the restart, then
    // names the step at which the claim must stop.
    struct Row {
        Leaf leaf;
        std::string paperReply;
        // False removes the value instead of writing 0, so the row covers a registry in which it
        // was never entered.
        bool deviceId;            // DeviceID 154 in the registry
        const char16_t* group;    // GroupID; null: none
        bool comesBack;           // the printer reports again after the restart
        std::string failedStep;   // "": the claim goes through
        LONG result, ext;
        // 0 switches the time check off. For the rows with a restart it is the wait the claim must
        // sit through before it gives up.
        std::uint64_t atLeastMs;   // the claim set-up lasted at least this long on the clock
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {Leaf::Pocket1, str({0x5F, '1'}), true, nullptr, true, "CheckDeviceSettings", OPOS_E_ILLEGAL,
                 OPOS_EX_NO_REPLY, 0, "a 2-byte GS I p reply is no reply: 10007"},
        /* 1 */
        {Leaf::Pocket1, kReplyOn, false, nullptr, true, "VerifyDevice", OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER,
         0, "no DeviceID: model 0 against the printer's 154"},
        /* 2 */
        {Leaf::Pocket1, kReplyOn, true, u"Ptrs_E", false, "CheckDeviceSettings", OPOS_E_ILLEGAL,
         OPOS_EX_NOT_READY, 30000, "GroupID Ptrs_E: the restart awaited 30000 ms"},
        /* 3 */
        {Leaf::C362, kReplyOff, true, u"Ptrs_E", false, "CheckDeviceSettings", OPOS_E_ILLEGAL,
         OPOS_EX_NOT_READY, 30000, "the common write on QV-C362: 30000 ms as well"},
        /* 4 */
        {Leaf::C362, kReplyOff, true, nullptr, false, "CheckDeviceSettings", OPOS_E_ILLEGAL,
         OPOS_EX_NOT_READY, 10000, "no GroupID: 10000 ms"},
        /* 5 */
        {Leaf::C465Mlt, kReplyOff, true, nullptr, true, "", OPOS_SUCCESS, 0, 0,
         "QV-C46VM: changed 1 after the Thai steps: the second initialisation ran"},
        /* 6 */
        {Leaf::Pocket1Mlt, kReplyOff, true, nullptr, true, "", OPOS_SUCCESS, 0, 0,
         "QV-q35M: changed 1 after the Thai steps: the second initialisation ran"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << row.source);
        iocore::fake::setStateItem(6, -1, 1);
        // With 0 the printer stays away after the setting write. The claim then waits out its
        // limit and reports not ready.
        iocore::fake::setStateItem(5, -1, row.comesBack ? 1 : 0);
        if (row.deviceId)
            SetDeviceValue(u"DeviceID", 154);
        else
            DeleteDeviceValue(u"DeviceID");
        SetDeviceText(u"GroupID", row.group);
        CPtrCommonCtl* c = nullptr;
        info.model = row.leaf == Leaf::C362 ? 160 : row.leaf == Leaf::C465Mlt ? 32 : 154;
        if (row.leaf == Leaf::C362) c = &Make<CPtrC362AnkCtl>();
        if (row.leaf == Leaf::C465Mlt) c = &Make<CPtrC465MltCtl>();
        if (row.leaf == Leaf::Pocket1) c = &Make<CPtrPocket1AnkCtl>();
        if (row.leaf == Leaf::Pocket1Mlt) c = &Make<CPtrPocket1MltCtl>();
        fake->script(str({0x1D, 0x49, 0x71}), kReplyOff, true);
        fake->script(str({0x1D, 0x49, 0x70}), row.paperReply, true);
        // Taken after the control is made, so the difference covers the claim's steps and not the
        // open.
        const std::uint64_t start = clock.nowMs();
        LONG result = 0, ext = 0;
        EXPECT_EQ(ClaimSetup(*c, &result, &ext), row.failedStep);
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(ext, row.ext);
        // The upper limit matters as much as the lower one. A wait of 10000 must end below 15000,
        // so the 30000 ms wait applied without a group would fail row 4.
        if (row.atLeastMs) {
            EXPECT_GE(clock.nowMs() - start, row.atLeastMs);
            EXPECT_LT(clock.nowMs() - start, row.atLeastMs + 5000);
        }
        if (row.failedStep.empty()) {
            const auto w = fake->writes();
            // Counts writes equal to the bare initialisation. Two of them mean that the first was
            // followed by another after the setting write, which happens when the step reports
            // changed settings.
            EXPECT_EQ(std::count(w.begin(), w.end(), kInitialise), 2) << "initialised again after the write";
        }
        Reset();
    }
    DeleteDeviceValue(u"GroupID");
}

// Which initialisation resends the registered download bitmaps: each of Pocket1's, for the receipt
// and then the slip; none of C47's, KX362's, C362's or C465's. With the notification off the
// claim writes the setting record and initialises twice.
template <class Ctl> class CountingResends : public Ctl {
public:
    using Ctl::Ctl;
    // Notes the station and returns success without calling the base class, so no bitmap bytes are
    // sent and the writes counted by the test stay those of the claim.
    LONG ResendDownloadImages(LONG which, LONG* ext) override
    {
        stations.push_back(which);
        *ext = 0;
        return OPOS_SUCCESS;
    }
    // In call order, 0 for the receipt and 1 for the slip. Repeated calls are appended, so two
    // initialisations show as 0, 1, 0, 1.
    std::vector<LONG> stations;
};

TEST_F(CompactFamiliesTest, WhichInitialisationResends)
{
    enum class Leaf { C47, KX362, C362, C465Mlt, Pocket1, Pocket1Mlt };
    struct Row {
        Leaf leaf;
        // On means the printer already notifies: no record is written and one initialisation is
        // enough. Off forces the write and with it the second initialisation.
        bool notifyOn;
        std::vector<LONG> stations;   // of the resends, in order
        const char* source;
    };
    // Row 2 shows that the resend belongs to the initialisation itself: two of them give two
    // pairs. The C47 and KX362 rows run with the notification off, so an empty list covers both of
    // their initialisations.
    const Row rows[] = {
        /* 0 */ {Leaf::Pocket1, true, {0, 1}, "QV-q35: one initialisation"},
        /* 1 */ {Leaf::Pocket1Mlt, true, {0, 1}, "QV-q35M"},
        /* 2 */ {Leaf::Pocket1, false, {0, 1, 0, 1}, "QV-q35 initialised again after the write: again"},
        /* 3 */ {Leaf::C362, true, {}, "QV-C362"},
        /* 4 */ {Leaf::C465Mlt, true, {}, "QV-C46VM"},
        /* 5 */ {Leaf::C47, false, {}, "QV-C47: neither initialisation"},
        /* 6 */ {Leaf::KX362, false, {}, "KX-362: neither initialisation"},
    };
    // Set once for the whole table, since the Pocket1 leaves need 154 as their model and the other
    // leaves do not depend on it.
    SetDeviceValue(u"DeviceID", 154);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << row.source);
        iocore::fake::setStateItem(6, -1, 1);
        iocore::fake::setStateItem(5, -1, 1);   // back after the restart
        info.model = row.leaf == Leaf::C47 ? 99
            : row.leaf == Leaf::KX362      ? 162
            : row.leaf == Leaf::C362       ? 160
            : row.leaf == Leaf::C465Mlt    ? 32
                                           : 154;
        CPtrCommonCtl* c = nullptr;
        // The common control type has no such member, so the list is reached through a separate
        // pointer into the concrete object. It is valid as long as that control exists, which is
        // why it is compared before Reset.
        const std::vector<LONG>* stations = nullptr;
        // A generic lambda, because each leaf gives a different CountingResends type. It keeps the
        // control as its common base and the list with its concrete type in one step.
        const auto make = [&](auto& made) {
            c = &made;
            stations = &made.stations;
        };
        if (row.leaf == Leaf::C47) make(Make<CountingResends<CPtrC47AnkCtl>>());
        if (row.leaf == Leaf::KX362) make(Make<CountingResends<CPtrKX362AnkCtl>>());
        if (row.leaf == Leaf::C362) make(Make<CountingResends<CPtrC362AnkCtl>>());
        if (row.leaf == Leaf::C465Mlt) make(Make<CountingResends<CPtrC465MltCtl>>());
        if (row.leaf == Leaf::Pocket1) make(Make<CountingResends<CPtrPocket1AnkCtl>>());
        if (row.leaf == Leaf::Pocket1Mlt) make(Make<CountingResends<CPtrPocket1MltCtl>>());
        fake->script(str({0x1D, 0x49, 0x71}), row.notifyOn ? kReplyOn : kReplyOff, true);
        fake->script(str({0x1D, 0x49, 0x70}), kReplyOff, true);
        LONG result = 0, ext = 0;
        EXPECT_EQ(ClaimSetup(*c, &result, &ext), "") << result << " / " << ext;
        const auto w = fake->writes();
        // Checks the premise of the row first. If the number of initialisations were wrong, the
        // list of stations below would say nothing about which one resends.
        EXPECT_EQ(std::count(w.begin(), w.end(), kInitialise), row.notifyOn ? 1 : 2);
        EXPECT_EQ(*stations, row.stations);
        Reset();
    }
}

// Pocket1's open: the five registry values into the device and receipt values.
TEST_F(CompactFamiliesTest, Pocket1TakesItsRegistryValuesAtOpen)
{
    struct Row {
        // A value that is not listed is absent from the registry, which is not the same as 0: the
        // missing cutter distance keeps the table's 115, and a missing DeviceID gives model 0.
        std::vector<std::pair<const char16_t*, DWORD>> values;
        LONG modelId, nearEnd, headToCutter;
        LONG lineWidth;   // of the paper record OptionPaperIndex selects
        LONG paper;
        const char* source;
    };
    // The distance from the class's table, expected whenever the registry has no
    // DistanceBetweenHeadCutter.
    constexpr LONG kTableHeadToCutter = 115;
    const Row rows[] = {
        /* 0 */ {{},
                 0,
                 0,
                 kTableHeadToCutter,
                 576,
                 16,
                 "nothing set: model 0, the table's distance kept (not 0), record 0, paper 16"},
        /* 1 */
        {{{u"DeviceID", 154},
          {u"OptionNearEndSensorInstallation", 1},
          {u"DistanceBetweenHeadCutter", 120},
          {u"OptionPaperIndex", 1},
          {u"OptionEnablePaperTab", 1}},
         154,
         1,
         120,
         420,
         17,
         "every value set: record 1 of 420 dots, paper tab 17"},
        /* 2 */
        {{{u"DeviceID", 77}, {u"OptionNearEndSensorInstallation", 0}},
         77,
         0,
         kTableHeadToCutter,
         576,
         16,
         "DeviceID overrides the class's 154"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << row.source);
        for (const char16_t* name :
             {u"DeviceID", u"OptionNearEndSensorInstallation", u"DistanceBetweenHeadCutter",
              u"OptionPaperIndex", u"OptionEnablePaperTab"})
            DeleteDeviceValue(name);
        // Runs after the five deletions, so a row starts from an empty registry and does not
        // inherit the values of the one before.
        for (const auto& [name, value] : row.values) SetDeviceValue(name, value);
        // The values are taken while the control opens, so they must already be in the registry
        // here. The checks below read the store without a claim.
        CPtrPocket1AnkCtl& c = Make<CPtrPocket1AnkCtl>();
        CPtrBaseProperty& p = *c.GetProperty();
        EXPECT_EQ(p.GetPropertyNumber(pid::ModelId, -1, 1), row.modelId);
        EXPECT_EQ(p.GetPropertyNumber(8525, 0, 1), row.nearEnd);
        EXPECT_EQ(p.GetPropertyNumber(stid::HeadToCutter, 0, 1), row.headToCutter);
        EXPECT_EQ(p.GetPropertyNumber(stid::LineWidthMax, 0, 1), row.lineWidth);
        EXPECT_EQ(p.GetPropertyNumber(stid::Paper, 0, 1), row.paper);
        Reset();
    }
}

// The drawer pulse of every C465 control: any configured port but a "QVPORT" one without its
// PhysicalPort.
TEST_F(CompactFamiliesTest, C465PulseRule)
{
    struct Row {
        const char16_t* port;
        const char16_t* physical;   // null: no PhysicalPort value
        // The number IsAutoPowerPort must return: 1 if the pulse may go out, 0 if it is refused.
        LONG allowed;
        const char* source;
    };
    // A virtual port is refused only while nothing says which real port lies behind it. A
    // PhysicalPort of COM3 lifts the refusal, and a serial port does not need one.
    const Row rows[] = {
        /* 0 */ {u"QVPORT1", nullptr, 0, "the maker's virtual port alone"},
        /* 1 */ {u"QVPORT1", u"COM3", 1, "with a PhysicalPort"},
        /* 2 */ {u"COM1", nullptr, 1, "a serial port directly"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << row.source);
        // Both values are set in each pass, with null for a missing PhysicalPort, so that row 2
        // does not see the COM3 of row 1. This has to happen before the control is made.
        SetDeviceText(u"Port", row.port);
        SetDeviceText(u"PhysicalPort", row.physical);
        EXPECT_EQ(Make<CPtrC465AnkCtl>().IsAutoPowerPort(), row.allowed) << "single-byte leaf";
        Reset();
        EXPECT_EQ(Make<CPtrC465MltCtl>().IsAutoPowerPort(), row.allowed) << "multilingual leaf";
        Reset();
    }
}

// The builders of the three families: the setting writes with their model bytes, C465's colour
// selection, Pocket1's font select and its output-keeping requests.
TEST(CompactFamilyRcmdTest, C362C465AndPocket1Builders)
{
    enum class Builder { C362, C465, Pocket1 };
    // Fields after p1 go into the property store before the builder is made; id chooses the
    // builder method called in the switch.
    struct Row {
        Builder builder;
        LONG id, p1;
        LONG notify;                                // 0x10007
        LONG cap2Color, twoByte, fontAlternative;   // 8505, 0x10006, 0x203EA
        // Three outcomes are told apart: bytes mean the output was replaced, an empty text that it
        // was emptied, and "old" that the method left it alone.
        std::string expected;                       // after a call on an output holding "old"
        const char* source;
    };
    const std::string old = "old";
    // The model byte is 0xA0 for 160 and 0x20 for 32, but Pocket1 sends 01 although its model is
    // 154. Pocket1's widths are written as characters: 'P' is 80 and ':' is 58, which gives
    // records B and C as for the others. An unknown font empties the output, whereas an unknown
    // setting kind or a switched-off notification keeps it.
    const Row rows[] = {
        /* 0 */ {Builder::C362, 82, 58, 1, 0, 1, 0, settingRecord(0xA0, 'C'), "C362 58 mm: C at 19, m A0"},
        /* 1 */
        {Builder::C362, 82, -1, 1, 0, 1, 0, settingRecord(0xA0, 'B'), "-1 as the common write passes it"},
        /* 2 */ {Builder::C362, 82, 58, 0, 0, 1, 0, "", "0x10007 0: nothing"},
        /* 3 */ {Builder::C362, 110, 1, 1, 0, 1, 0, str({0x1B, 0x4A, 0x00}), "0x10005 0: ESC J 0"},
        /* 4 */ {Builder::C465, 82, 58, 1, 0, 1, 0, settingRecord(0x20, 'C'), "C465 58 mm: m 0x20"},
        /* 5 */ {Builder::C465, 82, 80, 1, 0, 1, 0, settingRecord(0x20, 'B'), "80 mm"},
        /* 6 */
        {Builder::C465, 39, 1, 1, 1, 1, 0, str({0x1D, 0x28, 0x4E, 0x02, 0x00, 0x30, 0x32}), "second colour"},
        /* 7 */
        {Builder::C465, 39, 0, 1, 1, 1, 0, str({0x1D, 0x28, 0x4E, 0x02, 0x00, 0x30, 0x31}), "first colour"},
        /* 8 */ {Builder::C465, 39, 2, 1, 1, 1, 0, "", "another colour: nothing"},
        /* 9 */ {Builder::C465, 39, 1, 1, 0, 1, 0, "", "without Cap2Color: nothing"},
        /* 10 */ {Builder::C465, 110, 0, 1, 0, 1, 0, str({0x1B, 0x4A, 0x00}), "ESC J 0"},
        /* 11 */
        {Builder::Pocket1, 35, 2, 1, 0, 2, 0,
         str({0x1B, 0x4D, 0x02, 0x1C, 0x28, 0x41, 0x02, 0x00, 0x30, 0x01}), "font 2 with two-byte commands"},
        /* 12 */
        {Builder::Pocket1, 35, 0, 1, 0, 2, 0,
         str({0x1B, 0x4D, 0x00, 0x1C, 0x28, 0x41, 0x02, 0x00, 0x30, 0x00}), "font 0 with two-byte commands"},
        /* 13 */
        {Builder::Pocket1, 35, 2, 1, 0, 1, 1, str({0x1B, 0x4D, 0x62}), "font 2 with 0x203EA 1: 0x62"},
        /* 14 */ {Builder::Pocket1, 35, 1, 1, 0, 1, 0, str({0x1B, 0x4D, 0x01}), "font 1 plain"},
        /* 15 */ {Builder::Pocket1, 35, 3, 1, 0, 1, 0, "", "font 3: nothing, the output emptied"},
        /* 16 */ {Builder::Pocket1, 79, 0, 1, 0, 1, 0, str({0x1D, 0x49, 0x70}), "GS I p always"},
        /* 17 */ {Builder::Pocket1, 82, 'P', 1, 0, 1, 0, settingRecord(0x01, 'B'), "'P': record B, m 01"},
        /* 18 */ {Builder::Pocket1, 82, ':', 1, 0, 1, 0, settingRecord(0x01, 'C'), "':': record C"},
        /* 19 */ {Builder::Pocket1, 82, 'A', 1, 0, 1, 0, "old", "another kind keeps the output"},
        /* 20 */ {Builder::Pocket1, 80, 0, 0, 0, 1, 0, "old", "0x10007 0: GS I q not built, output kept"},
        /* 21 */ {Builder::Pocket1, 80, 0, 1, 0, 1, 0, str({0x1D, 0x49, 0x71}), "GS I q"},
        /* 22 */ {Builder::Pocket1, 110, 1, 1, 0, 1, 0, str({0x1B, 0x4A, 0x00}), "ESC J 0 always"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << row.source);
        // A new store per row, so that a notification of 0 or a two-byte mode of 2 does not reach
        // the next one.
        PropertyDouble property;
        CPtrBaseProperty* holder = &property;
        property.SetPropertyNumber(stid::Paper, 0x1, 0, 1);
        property.SetPropertyNumber(pid::MemorySwitch, row.notify, -1, 1);
        property.SetPropertyNumber(pid::LineStartForm, 0, -1, 1);
        property.SetPropertyNumber(8505, row.cap2Color, 0, 1);
        property.SetPropertyNumber(pid::MultiByteCommands, row.twoByte, -1, 1);
        property.SetPropertyNumber(pid::OnePassThai, row.fontAlternative, -1, 1);
        std::unique_ptr<CPtrCommonRcmd> rcmd;
        if (row.builder == Builder::C362) {
            // Set to the model each family's leaves have. C362 and C465 copy it into their record;
            // Pocket1's record shows 01 even so.
            property.SetPropertyNumber(pid::ModelId, 160, -1, 1);
            rcmd = std::make_unique<CPtrC362Rcmd>(&holder);
        } else if (row.builder == Builder::C465) {
            property.SetPropertyNumber(pid::ModelId, 32, -1, 1);
            rcmd = std::make_unique<CPtrC465Rcmd>(&holder);
        } else {
            property.SetPropertyNumber(pid::ModelId, 154, -1, 1);
            rcmd = std::make_unique<CPtrPocket1Rcmd>(&holder);
        }
        // Filled beforehand to make "nothing built, output emptied" distinguishable from "output
        // not touched".
        CStringEx out(old.data(), static_cast<int>(old.size()));
        // The numbers are the command ids of the table. Calling the methods directly, and not
        // through GetCommand, lets the test hand in an output that already has content.
        switch (row.id) {
        case 35: rcmd->MakeFontSelect(out, 0, row.p1, -1); break;
        case 39: rcmd->MakePrintColor(out, 0, row.p1, -1); break;
        case 79: rcmd->MakeUserSettingCommand(out, row.p1); break;
        case 80: rcmd->MakeMemorySwitchRequest(out, row.p1, -1); break;
        case 82:
            // The compact builders build into a fresh output, as GetCommand hands it.
            if (row.builder != Builder::Pocket1) out.clear();
            // Pocket1 receives the output still holding "old", which row 19 relies on: 'A' is no
            // known kind and must leave it there.
            rcmd->MakeMemorySwitchSet2(out, row.p1);
            break;
        case 110: rcmd->MakeLineStart(out, row.p1, -1); break;
        }
        // The text is built from the whole range because several expectations contain zero bytes,
        // such as the last byte of ESC J 0.
        EXPECT_EQ(std::string(out.begin(), out.end()), row.expected);
    }
}

// The device-preparation parts of the three families after the core's re-initialisation.
TEST_F(CompactPreparationTest, C362C465AndPocket1Parts)
{
    const std::string nul(1, '\0');
    {
        SCOPED_TRACE("CPtrC362MltDevicePreparationParts: the paper width only");
        auto parts = Make<CPtrC362MltDevicePreparationParts>();
        // The paper-type bit 0x200 is set on purpose. This leaf must ignore it, so that one write,
        // the width request, is all that goes out.
        store.SetPropertyNumber(stid::Paper, 0x201, 0, 1);
        fake->script(str({0x1D, 0x49, 0x70}), "_1" + nul);
        fake->clearWrites();
        // Starts at 5 so that the 0 has to be set by the step: reading the width alone does not
        // count as a change that needs another initialisation.
        LONG changed = 5, ext = -1;
        auto [r, ms] = Drive([&] { return parts->AdjustDeviceSettings(&changed, &ext); });
        EXPECT_EQ(r, OPOS_SUCCESS);
        EXPECT_EQ(changed, 0);
        ASSERT_EQ(fake->writes().size(), 1u) << "no paper-type or Thai request";
        EXPECT_EQ(fake->writes()[0], kPaperRequest);
        // The digit of the reply "_1" ends up as the line width value in the store.
        EXPECT_EQ(store.GetPropertyNumber(stid::LineWidthMax, 0, 1), 1);
    }
    {
        SCOPED_TRACE("CPtrC465DevicePreparationParts: an unanswered paper-type read is 10003");
        auto parts = Make<CPtrC465DevicePreparationParts>();
        store.SetPropertyNumber(stid::Paper, 0x201, 0, 1);
        // Answers the width request and leaves the paper type without a reply, the same situation
        // as for the C47 parts above and with the same 10003.
        fake->script(str({0x1D, 0x49, 0x70}), "_0" + nul);
        LONG changed = 0, ext = 0;
        auto [r, ms] = Drive([&] { return parts->AdjustDeviceSettings(&changed, &ext); });
        EXPECT_EQ(r, OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, OPOS_EX_WRONG_PRINTER);
    }
    // Pocket1's parts need their own builder, as the fixture's is the C47 one. It is declared
    // outside the blocks below so that it outlives the parts that hold a pointer to it.
    auto pocket1Rcmd = std::make_unique<CPtrPocket1Rcmd>(&propertyPtr);
    const auto makePocket1 = [&](auto* made) {
        made->SetParts(state.get(), nullptr, &store, options.get(), pocket1Rcmd.get(), &info, nullptr,
                       io.get(), nullptr, nullptr);
        made->SetDeviceName(u"POSPrinter\\Printer1");
    };
    {
        SCOPED_TRACE("CPtrPocket1DevicePreparationParts: the width bit, the reply rule, option 1034");
        CPtrPocket1DevicePreparationParts parts;
        makePocket1(&parts);
        store.SetPropertyNumber(stid::Paper, 0x10, 0, 1);
        // A known starting value, so that the failed read further down can be shown to have left
        // the width alone.
        store.SetPropertyNumber(stid::LineWidthMax, 0, 0, 1);
        fake->clearWrites();
        LONG width = 5, ext = -1;
        EXPECT_EQ(parts.ReadPaperWidth(&width, &ext), OPOS_SUCCESS);
        EXPECT_EQ(width, -1);
        EXPECT_TRUE(fake->writes().empty()) << "without bit 0x1 nothing is sent";
        store.SetPropertyNumber(stid::Paper, 0x11, 0, 1);
        // Without the third byte the reply is incomplete. The read fails with 10007 and must not
        // take over the digit 1 it did receive.
        fake->script(str({0x1D, 0x49, 0x70}), "_1");
        auto [r1, ms1] = Drive([&] { return parts.ReadPaperWidth(&width, &ext); });
        EXPECT_EQ(r1, OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, OPOS_EX_NO_REPLY) << "two bytes are no reply in the parts too";
        EXPECT_EQ(store.GetPropertyNumber(stid::LineWidthMax, 0, 1), 0) << "unchanged";
        // Option 1034 is set before SetupDevice, which reads the width and then takes the
        // characters per line from the option: 32 must appear under 8016.
        options->SetOption(1034, 32, 0);
        fake->script(str({0x1D, 0x49, 0x70}), "_1" + nul);
        auto [r2, ms2] = Drive([&] { return parts.SetupDevice(&ext); });
        EXPECT_EQ(r2, OPOS_SUCCESS);
        EXPECT_EQ(store.GetPropertyNumber(stid::LineWidthMax, 0, 1), 1);
        EXPECT_EQ(store.GetPropertyNumber(8016, 0, 1), 32) << "OptionDefaultRecLineChars";
    }
    {
        SCOPED_TRACE("CPtrPocket1MltDevicePreparationParts: the printer's font");
        CPtrPocket1MltDevicePreparationParts parts;
        makePocket1(&parts);
        store.SetPropertyNumber(8548, 11, -1, 1);
        // Cleared first, so the 1 expected below must come from the GB18030 font name, which again
        // carries a trailing blank.
        store.SetPropertyNumber(pid::Gb18030, 0, -1, 1);
        info.font = "CHINA GB18030 ";
        store.replaced = 0;
        LONG ext = 0;
        EXPECT_EQ(parts.VerifyDevice(&ext), OPOS_SUCCESS);
        EXPECT_EQ(store.replaced, 936);
        EXPECT_EQ(store.GetPropertyNumber(pid::Gb18030, -1, 1), 1);
        // The one-pass Thai font selects the single-byte mode and asks for no code page. replaced
        // was set back to 0 before, so the 936 from the first check cannot hide a wrong request.
        info.font = "THAI 1 PASS";
        store.replaced = 0;
        EXPECT_EQ(parts.VerifyDevice(&ext), OPOS_SUCCESS);
        EXPECT_EQ(store.replaced, 0) << "the code page stays";
        EXPECT_EQ(store.GetPropertyNumber(pid::SingleByteMultilingual, -1, 1), 1);
        // The maker is all that changes between the accepted check and this refused one. The C47
        // and KX362 parts accept another maker as long as the model is right.
        info.maker = "OTHER";
        EXPECT_EQ(parts.VerifyDevice(&ext), OPOS_E_ILLEGAL) << "these parts check the maker";
        EXPECT_EQ(ext, OPOS_EX_WRONG_PRINTER);
    }
}

}   // namespace
}   // namespace posprinter::testing
