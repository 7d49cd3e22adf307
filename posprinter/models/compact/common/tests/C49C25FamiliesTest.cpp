// The C49 and C25 families on the device core's double with a manual clock: the classes and
// property defaults of every device name, the builders' setting writes, the claim bytes in order,
// the barcode data check and builder choice, the device-preparation parts and the 42-column
// sideways block.
#include "printerkit/devcore/tests/CoreDouble.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/ui/MessageBox.h"
#include "posprinter/CPtrFamilyApps.h"
#include "printerkit/barcode/CPtrBarcode2D.h"
#include "posprinter/models/compact/c25/CPtrC25Ctl.h"
#include "posprinter/models/compact/c25/CPtrC25Parts.h"
#include "posprinter/models/compact/c25/CPtrC25Property.h"
#include "posprinter/models/compact/c49/CPtrC49Ctl.h"
#include "posprinter/models/compact/common/CPtrC49Parts.h"
#include "posprinter/models/compact/common/CPtrC49Property.h"
#include "posprinter/models/shared/tests/CompactFixture.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/text/CPtrText.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "posprinter/models/compact/common/CPtrC49StReceiptProperty.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace posprinter::testing {
namespace {

using namespace plat::opos;

std::string text(const CStringEx& b) { return std::string(b.begin(), b.end()); }

// Lies below 1014001, the floor of the leaf classes, so that writing it shows whether the floor is
// applied.
constexpr LONG kCommonVersion = 1013500;

// The printer's identity as the information part would read it.
class FixedInfo : public CPtrBaseInfo {
public:
    // Must equal the control's ModelId for a claim to succeed. The tests change it to 159 for the
    // QV-C25M leaves and to a number that does not match where the check has to fail.
    LONG model = 110;
    std::string maker = "TALVO", modelName = "QV-C49", font;
    int fontReads = 0;
    // Succeeds at once without a read, so the identity checks work on the fields above alone.
    LONG ReadPrinterInfo(LONG* ext) override
    {
        *ext = 0;
        return 0;
    }
    LONG GetInfoString(LONG type, std::string& out) override
    {
        // Item 13 is the font name. Counting its reads lets a test tell a font that was not asked
        // for from one that was asked for and did not matter. Items 10 and 9 are the maker and the
        // model name; other items come back empty, but with success.
        if (type == 13) ++fontReads;
        out = type == 10 ? maker : type == 9 ? modelName : type == 13 ? font : std::string();
        return 0;
    }
    // Item 1 is the model; the other numbers read as 0, also with success.
    LONG GetInfoNumber(LONG type, LONG* value) override
    {
        *value = type == 1 ? model : 0;
        return 0;
    }
    LONG ReadExtendedInfo(LONG*) override { return 0; }
};

using C49C25FamiliesTest = CompactClaimFixture<FixedInfo, CPtrCompactCtl>;

// Every device name of both families in mixed case, and names that reach a family but no group:
// the classes, the model id, the character sets both ways, the version floor and the description.
TEST_F(C49C25FamiliesTest, EachNameGetsItsClasses)
{
    // Chooses the character-set checks for a row. Family expects 437 and 998 whatever the Unicode
    // setting, SingleByte expects both to turn to 997 with Unicode, and Multilingual expects a
    // capability that differs between the inside and the application's view.
    enum class Sets { Family, SingleByte, Multilingual };
    // typeid objects live until the program ends, so holding references to them is allowed.
    // Comparing them asks for the exact class: an object of a derived or a base class does not
    // match.
    struct Classes {
        const std::type_info &control, &property, &receipt, &rotate, &parts, &rcmd, &io;
        LONG modelId;
        Sets sets;
        const char16_t* fonts;   // the multilingual font list; null: none checked
        bool leaf;               // at least version 1014001 and a description of its own
    };
    // Serves both families: the QV-C25Base multilingual models expect the same four fonts as the
    // C49 ones, and the QV-C25M models a list of one.
    const char16_t* const c49Fonts = u"CHINA GB18030,VIETNAMESE,THAI 3 PASS,THAI 1 PASS";
    // Expected for a name that reaches the C49 family but none of its groups, such as QV-C49II.
    // With leaf false the test wants neither the version floor nor a description of its own.
    const Classes c49Family{typeid(CPtrC49Ctl),
                            typeid(CPtrC49Property),
                            typeid(CPtrC49StReceiptProperty),
                            typeid(CPtrRotate),
                            typeid(CPtrC49DevicePreparationParts),
                            typeid(CPtrC49Rcmd),
                            typeid(CPtrC49IO),
                            110,
                            Sets::Family,
                            nullptr,
                            false};
    // The single-byte leaf has its own control and property class but keeps the family's station,
    // which is why CPtrC49AnkProperty asks for none itself.
    const Classes c49Ank{typeid(CPtrC49AnkCtl),
                         typeid(CPtrC49AnkProperty),
                         typeid(CPtrC49StReceiptProperty),
                         typeid(CPtrRotate),
                         typeid(CPtrC49DevicePreparationParts),
                         typeid(CPtrC49Rcmd),
                         typeid(CPtrC49IO),
                         110,
                         Sets::SingleByte,
                         nullptr,
                         true};
    // The multilingual set brings its own station, for 203 dpi, and the preparation parts with the
    // Thai and font steps. The builder, the port part and the rotation part stay the same as for
    // the single-byte models.
    const Classes c49Mlt{typeid(CPtrC49MltCtl),
                         typeid(CPtrC49MltProperty),
                         typeid(CPtrC49MltStReceiptProperty),
                         typeid(CPtrRotate),
                         typeid(CPtrC49MltDevicePreparationParts),
                         typeid(CPtrC49Rcmd),
                         typeid(CPtrC49IO),
                         110,
                         Sets::Multilingual,
                         c49Fonts,
                         true};
    const Classes c49IIMlt{typeid(CPtrC49IIMltCtl),
                           typeid(CPtrC49IIMltProperty),
                           typeid(CPtrC49IIMltStReceiptProperty),
                           typeid(CPtrRotate),
                           typeid(CPtrC49MltDevicePreparationParts),
                           typeid(CPtrC49Rcmd),
                           typeid(CPtrC49IO),
                           110,
                           Sets::Multilingual,
                           c49Fonts,
                           true};
    // The III station derives from the II station, so a cast would accept either; the exact type
    // comparison is what catches a III name that got the II station.
    const Classes c49IIIMlt{typeid(CPtrC49IIIMltCtl),
                            typeid(CPtrC49IIIMltProperty),
                            typeid(CPtrC49IIIMltStReceiptProperty),
                            typeid(CPtrRotate),
                            typeid(CPtrC49MltDevicePreparationParts),
                            typeid(CPtrC49Rcmd),
                            typeid(CPtrC49IO),
                            110,
                            Sets::Multilingual,
                            c49Fonts,
                            true};
    // The one C49 group with a rotation part of its own, whose Flush writes the 42-column block.
    // Its preparation parts are those of the other multilingual models.
    const Classes c49Mode42C{typeid(CPtrC49IIMode42CMltCtl),
                             typeid(CPtrC49IIMode42CMltProperty),
                             typeid(CPtrC49IIMode42CMltStReceiptProperty),
                             typeid(CPtrC49IIMode42CMltRotate),
                             typeid(CPtrC49MltDevicePreparationParts),
                             typeid(CPtrC49Rcmd),
                             typeid(CPtrC49IO),
                             110,
                             Sets::Multilingual,
                             c49Fonts,
                             true};
    // The C25 family class has model 110 like the C49 classes, although the QV-C25M leaves have
    // 159.
    const Classes c25Family{typeid(CPtrC25BaseCtl),
                            typeid(CPtrC25BaseProperty),
                            typeid(CPtrC25BaseStReceiptProperty),
                            typeid(CPtrRotate),
                            typeid(CPtrC25BaseDevicePreparationParts),
                            typeid(CPtrC25BaseRcmd),
                            typeid(CPtrC25BaseIO),
                            110,
                            Sets::Family,
                            nullptr,
                            false};
    const Classes c25BaseAnk{typeid(CPtrC25BaseAnkCtl),
                             typeid(CPtrC25BaseAnkProperty),
                             typeid(CPtrC25BaseStReceiptProperty),
                             typeid(CPtrRotate),
                             typeid(CPtrC25BaseDevicePreparationParts),
                             typeid(CPtrC25BaseRcmd),
                             typeid(CPtrC25BaseIO),
                             110,
                             Sets::SingleByte,
                             nullptr,
                             true};
    const Classes c25BaseMlt{typeid(CPtrC25BaseMltCtl),
                             typeid(CPtrC25BaseMltProperty),
                             typeid(CPtrC25BaseMltStReceiptProperty),
                             typeid(CPtrRotate),
                             typeid(CPtrC25BaseMltDevicePreparationParts),
                             typeid(CPtrC25BaseRcmd),
                             typeid(CPtrC25BaseIO),
                             110,
                             Sets::Multilingual,
                             c49Fonts,
                             true};
    // Model 159 and the single font set these leaves apart from the QV-C25Base ones. They also
    // take CPtrC25Rcmd, whose setting record carries 0x01 where the other builders put 0x6E, but
    // they keep the port and preparation parts of the QV-C25Base models.
    const Classes c25Mlt{typeid(CPtrC25MltCtl),
                         typeid(CPtrC25MltProperty),
                         typeid(CPtrC25MltStReceiptProperty),
                         typeid(CPtrRotate),
                         typeid(CPtrC25BaseMltDevicePreparationParts),
                         typeid(CPtrC25Rcmd),
                         typeid(CPtrC25BaseIO),
                         159,
                         Sets::Multilingual,
                         u"CHINA GB18030",
                         true};
    const Classes c25Mode42C{typeid(CPtrC25Mode42CMltCtl),
                             typeid(CPtrC25Mode42CMltProperty),
                             typeid(CPtrC25Mode42CMltStReceiptProperty),
                             typeid(CPtrC25Mode42CMltRotate),
                             typeid(CPtrC25BaseMltDevicePreparationParts),
                             typeid(CPtrC25Rcmd),
                             typeid(CPtrC25BaseIO),
                             159,
                             Sets::Multilingual,
                             u"CHINA GB18030",
                             true};
    // A row refers to its Classes object and does not copy it, so those objects must be declared
    // before the table and live as long as it does.
    struct Row {
        const char16_t* deviceName;
        const Classes& classes;
        const char* source;
    };
    // Some names begin with another group's name: QV-C49IIM-42C starts with QV-C49IIM and
    // QV-C25M-42C with QV-C25M, so these rows also show that the longer name is not taken for the
    // shorter. Rows 18 and 33 match no group and must end at the family class.
    const Row rows[] = {
        /* 0 */ {u"QV-C49", c49Ank, "C49 group 1"},
        /* 1 */ {u"qv-c49u", c49Ank, "group 1, any case"},
        /* 2 */ {u"QV-C49M", c49Mlt, "group 2"},
        /* 3 */ {u"QV-C49PM", c49Mlt, "group 2"},
        /* 4 */ {u"Qv-C49mu", c49Mlt, "group 2, any case"},
        /* 5 */ {u"QV-C49ME", c49Mlt, "group 2"},
        /* 6 */ {u"QV-C49IIM", c49IIMlt, "group 3"},
        /* 7 */ {u"QV-C49IIPM", c49IIMlt, "group 3"},
        /* 8 */ {u"QV-C49IIMU", c49IIMlt, "group 3"},
        /* 9 */ {u"qv-c49iime", c49IIMlt, "group 3, any case"},
        /* 10 */ {u"QV-C49IIM-42C", c49Mode42C, "group 4"},
        /* 11 */ {u"QV-C49IIM-42CP", c49Mode42C, "group 4"},
        /* 12 */ {u"QV-C49IIM-42CU", c49Mode42C, "group 4"},
        /* 13 */ {u"qv-c49iim-42ce", c49Mode42C, "group 4 in lower case (edge case)"},
        /* 14 */ {u"QV-C49IIIM", c49IIIMlt, "group 5"},
        /* 15 */ {u"QV-C49IIIMP", c49IIIMlt, "group 5"},
        /* 16 */ {u"QV-C49IIIMU", c49IIIMlt, "group 5"},
        /* 17 */ {u"QV-C49IIIME", c49IIIMlt, "group 5"},
        /* 18 */ {u"QV-C49II", c49Family, "no \"M\": the family class (edge case)"},
        /* 19 */ {u"QV-C25Base", c25BaseAnk, "C25 group 1"},
        /* 20 */ {u"qv-c25baseu", c25BaseAnk, "group 1, any case"},
        /* 21 */ {u"QV-C25BaseM", c25BaseMlt, "group 2"},
        /* 22 */ {u"QV-C25BasePM", c25BaseMlt, "group 2"},
        /* 23 */ {u"QV-C25BaseMU", c25BaseMlt, "group 2"},
        /* 24 */ {u"QV-C25BASEME", c25BaseMlt, "group 2, any case"},
        /* 25 */ {u"QV-C25M", c25Mlt, "group 3: model 159, one font"},
        /* 26 */ {u"QV-C25PM", c25Mlt, "group 3"},
        /* 27 */ {u"QV-C25MU", c25Mlt, "group 3"},
        /* 28 */ {u"qv-c25me", c25Mlt, "group 3, any case"},
        /* 29 */ {u"QV-C25M-42C", c25Mode42C, "group 4"},
        /* 30 */ {u"QV-C25M-42CP", c25Mode42C, "group 4"},
        /* 31 */ {u"QV-C25M-42CU", c25Mode42C, "group 4"},
        /* 32 */ {u"qv-C25m-42cE", c25Mode42C, "group 4, any case (edge case)"},
        /* 33 */ {u"QV-C25", c25Family, "the family class with model 110 (edge case)"},
    };
    // Each row runs twice: i / 2 is the row and i % 2 the Unicode setting. For example, i = 13 is
    // row 6 with Unicode on, and the 34 rows make 68 passes.
    for (size_t i = 0; i < std::size(rows) * 2; ++i) {
        const Row& row = rows[i / 2];
        const LONG unicode = static_cast<LONG>(i % 2);
        SCOPED_TRACE(::testing::Message()
                     << "row " << i / 2 << ", Unicode " << unicode << ": " << row.source);
        // The cascade gets both spellings, the upper-case one and the name as given, which is how
        // lower-case rows can reach the same classes.
        const std::u16string upper = upperAscii(row.deviceName);
        std::unique_ptr<CPtrBaseCtl> made =
            MakeFromCascade(upper, row.deviceName, row.classes.control, unicode);
        // Stops the test here, because the next line goes through the pointer.
        ASSERT_NE(made, nullptr);
        // A cast to a reference throws when the type is wrong, whereas the pointer cast to
        // CPtrCompactCtl below gives null and is therefore asserted.
        auto& property = dynamic_cast<CPtrCommonProperty&>(*made->GetProperty());
        EXPECT_EQ(typeid(property), row.classes.property);
        ASSERT_NE(property.Station(0), nullptr);
        const CPtrStCommonProperty& receipt = *property.Station(0);
        EXPECT_EQ(typeid(receipt), row.classes.receipt);
        auto* compact = dynamic_cast<CPtrCompactCtl*>(made.get());
        ASSERT_NE(compact, nullptr);
        ExpectParts(*compact, property, row.classes.rcmd, row.classes.io, row.classes.rotate,
                    row.classes.parts);

        // In these calls -1 stands where a station value has 0 for the receipt. The last argument
        // is 1 for the value used inside and 0 for the one the application sees.
        EXPECT_EQ(property.GetPropertyNumber(pid::ModelId, -1, 1), row.classes.modelId);
        const std::u16string list = property.GetPropertyString(pid::CharacterSetList, -1, 0);
        switch (row.classes.sets) {
        case Sets::Family:
            EXPECT_EQ(property.GetPropertyNumber(pid::CharacterSet, -1, 0), 437);
            EXPECT_EQ(property.GetPropertyNumber(pid::CapCharacterSet, -1, 0), 998)
                << "as the C49 family class";
            break;
        case Sets::SingleByte:
            // With Unicode on, the current set and the capability both read 997 and the list gains
            // 997 between 866 and 998. With it off they read 437 and 998.
            EXPECT_EQ(property.GetPropertyNumber(pid::CharacterSet, -1, 0), unicode ? 997 : 437);
            EXPECT_EQ(property.GetPropertyNumber(pid::CapCharacterSet, -1, 0), unicode ? 997 : 998);
            EXPECT_EQ(list,
                      unicode ? u"255,437,850,852,858,860,863,865,866,997,998,999,1252"
                              : u"255,437,850,852,858,860,863,865,866,998,999,1252");
            break;
        case Sets::Multilingual:
            EXPECT_EQ(property.GetPropertyNumber(pid::CharacterSet, -1, 0), 932);
            // The inside value stays 11 in both Unicode settings; only the application's view
            // changes to 997. The list does not change either: it has 932 and no 997.
            EXPECT_EQ(property.GetPropertyNumber(pid::CapCharacterSet, -1, 1), 11) << "inside";
            EXPECT_EQ(property.GetPropertyNumber(pid::CapCharacterSet, -1, 0), unicode ? 997 : 11);
            EXPECT_EQ(list, u"255,437,850,852,858,860,863,865,866,932,998,999,1252");
            break;
        }
        if (row.classes.fonts) {
            EXPECT_EQ(property.GetPropertyString(pid::MultilingualFontItems, -1, 1), row.classes.fonts);
            // Both expected font lists begin with CHINA GB18030, so one name serves all
            // multilingual rows as the default.
            EXPECT_EQ(property.GetPropertyString(pid::MultilingualFontName, 0, 1), u"CHINA GB18030")
                << "no OptionMultilingualFont";
        }
        // Writes the version from inside and reads it as the application would. For a leaf 1013500
        // is raised to 1014001; the family classes give back 1013500 as written.
        property.SetPropertyNumber(PIDX_ServiceObjectVersion, kCommonVersion, -1, 1);
        EXPECT_EQ(property.GetPropertyNumber(PIDX_ServiceObjectVersion, -1, 0),
                  row.classes.leaf ? 1014001 : kCommonVersion);
        const std::u16string description = property.GetPropertyString(pid::ServiceObjectDescription, -1, 0);
        // Compares with the leaf flag in both directions: a leaf must have the text, and a family
        // class must not.
        EXPECT_EQ(description.starts_with(u"TALVO POS Printer OPOS Service Object"), row.classes.leaf)
            << plat::toUtf8(description);
    }
}

TEST(C49C25RcmdTest, SettingWritesAndMissingCommands)
{
    enum Builder { C49, C25Base, C25 };
    struct Row {
        Builder builder;
        LONG id, p1;
        LONG notify;   // 0x10007
        LONG paper;    // the receipt's 0x4002A
        std::string expected;
        const char* source;
    };
    // For the C49 builder only a width of exactly 58 gives 'C'; 59 and 80 give 'B'. Rows 0 and 3
    // differ only in MemorySwitch, and at 0 the command comes back empty. Rows 6 and 7 differ only
    // in bit 0 of Paper: 0x11 lets the width request through, 16 does not. Rows 8 and 9 reach the
    // two empty overrides of CPtrC49Rcmd.
    const Row rows[] = {
        /* 0 */ {C49, 82, 58, 1, 16, settingRecord(0x6E, 'C'), "58 mm: 'C' at byte 19, m 0x6E"},
        /* 1 */ {C49, 82, 80, 1, 16, settingRecord(0x6E, 'B'), "80 mm: 'B'"},
        /* 2 */ {C49, 82, 59, 1, 16, settingRecord(0x6E, 'B'), "any other width: 'B'"},
        /* 3 */ {C49, 82, 58, 0, 16, "", "0x10007 at 0: nothing"},
        /* 4 */ {C49, 80, -1, 1, 16, str({0x1D, 0x49, 0x71}), "GS I q"},
        /* 5 */ {C49, 80, -1, 0, 16, "", "0x10007 at 0: no GS I q"},
        /* 6 */ {C49, 79, -1, 1, 0x11, str({0x1D, 0x49, 0x70}), "GS I p with the width bit"},
        /* 7 */ {C49, 79, -1, 1, 16, "", "Paper 16: no GS I p"},
        /* 8 */ {C49, 39, 1, 1, 16, "", "no colour selection"},
        /* 9 */ {C49, 118, -1, 1, 16, "", "no printer-information request"},
        /* 10 */ {C49, 110, 1, 1, 16, str({0x1B, 0x4A, 0x00}), "0x10005 at 0: ESC J 0 whatever the flag"},
        /* 11 */ {C25Base, 82, 58, 1, 16, settingRecord(0x6E, 'B'), "C25Base: 'B' always, m 0x6E"},
        /* 12 */ {C25Base, 82, 80, 0, 16, "", "0x10007 at 0: nothing"},
        /* 13 */ {C25Base, 80, -1, 1, 16, str({0x1D, 0x49, 0x71}), "GS I q"},
        /* 14 */ {C25Base, 39, 1, 1, 16, "", "no colour selection"},
        /* 15 */ {C25Base, 118, -1, 1, 16, "", "no printer-information request"},
        /* 16 */ {C25Base, 110, 0, 1, 16, str({0x1B, 0x4A, 0x00}), "ESC J 0"},
        /* 17 */ {C25, 82, 80, 1, 16, settingRecord(0x01, 'B'), "QV-C25M: m 0x01"},
        /* 18 */ {C25, 82, 58, 1, 16, settingRecord(0x01, 'B'), "QV-C25M 58: still 'B'"},
        /* 19 */ {C25, 39, 1, 1, 16, "", "no colour selection"},
        /* 20 */ {C25, 118, -1, 1, 16, "", "no printer-information request"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << row.source);
        // A fresh store for each row, so no Paper or MemorySwitch value carries over. The builder
        // gets the address of holder, so holder and property are declared before it and are
        // destroyed after it.
        PropertyDouble property;
        CPtrBaseProperty* holder = &property;
        property.SetPropertyNumber(stid::Paper, row.paper, 0, 1);
        property.SetPropertyNumber(pid::MemorySwitch, row.notify, -1, 1);
        // Stays 0 for all rows, so command 110 gives the same ESC J 0 with p1 at 1 in row 10 and
        // at 0 in row 16.
        property.SetPropertyNumber(pid::LineStartForm, 0, -1, 1);
        property.SetPropertyNumber(pid::ModelId, 110, -1, 1);
        std::unique_ptr<CPtrCommonRcmd> rcmd;
        if (row.builder == C49) rcmd = std::make_unique<CPtrC49Rcmd>(&holder);
        if (row.builder == C25Base) rcmd = std::make_unique<CPtrC25BaseRcmd>(&holder);
        if (row.builder == C25) rcmd = std::make_unique<CPtrC25Rcmd>(&holder);
        // Builds the command for station 0, the receipt. A command that the printer lacks or that
        // is switched off shows as an empty string, not as an error.
        EXPECT_EQ(text(rcmd->GetCommand(row.id, 0, row.p1)), row.expected);
    }
}

// Notification off: the claim's bytes in order, the setting record with the family's model byte
// and no paper-width, paper-type or bitmap bytes.
TEST_F(C49C25FamiliesTest, TheClaimBytesInOrder)
{
    enum class Leaf { C49, C49M, C49IIIM, C49Mode42C, C25Base, C25M };
    // writes lists only the beginning of the traffic. What follows it is searched for unwanted
    // requests but not compared byte by byte.
    struct Row {
        Leaf leaf;
        std::string paperReply;
        std::vector<std::string> writes;   // before the set-up sequence
        const char* source;
        LONG notify = 1;   // 0x10007
    };
    // Row 0 traced: the claim initialises, asks for the notification setting, hears that it is
    // off, writes the setting record and initialises again. In row 2 the III station's Paper is
    // 17, so the width request comes in between, and kReplyOn as its answer means 58 mm and gives
    // 'C'. In row 5 the same answer is ready but not asked for. Rows 6 and 7 stop after the first
    // initialisation.
    const Row rows[] = {
        /* 0 */ {Leaf::C49,
                 kReplyOff,
                 {kInitialise, kNotifyRequest, kSelect + settingRecord(0x6E, 'B'), kInitialise},
                 "QV-C49: Paper 16, no GS I p, W(6E, B), initialise again"},
        /* 1 */
        {Leaf::C49M,
         kReplyOff,
         {kInitialise, kNotifyRequest, kSelect + settingRecord(0x6E, 'B'), kInitialise},
         "QV-C49M: changed 1 survives the Thai steps (initialise again)"},
        /* 2 */
        {Leaf::C49IIIM,
         kReplyOn,
         {kInitialise, kNotifyRequest, kPaperRequest, kSelect + settingRecord(0x6E, 'C'), kInitialise},
         "QV-C49IIIM: its table reads the width: GS I p, 58 mm gives C"},
        /* 3 */
        {Leaf::C49Mode42C,
         kReplyOff,
         {kInitialise, kMotionUnits, kNotifyRequest, kSelect + settingRecord(0x6E, 'B'), kInitialise,
          kMotionUnits},
         "QV-C49IIM-42C: GS P after each initialisation"},
        /* 4 */
        {Leaf::C25Base,
         kReplyOff,
         {kInitialise, kNotifyRequest, kSelect + settingRecord(0x6E, 'B'), kInitialise},
         "QV-C25Base: the common write, W(6E, B)"},
        /* 5 */
        {Leaf::C25M,
         kReplyOn,
         {kInitialise, kNotifyRequest, kSelect + settingRecord(0x01, 'B'), kInitialise},
         "QV-C25M: W(01, B), no width asked"},
        /* 6 */
        {Leaf::C25Base, kReplyOff, {kInitialise}, "0x10007 at 0: nothing asked or written", 0},
        /* 7 */ {Leaf::C49, kReplyOff, {kInitialise}, "0x10007 at 0: nothing asked or written", 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << row.source);
        // The claim restarts the printer after writing the setting record. Item 5 tells it that
        // the printer is back; without it the wait would run to its limit and the claim would
        // fail.
        iocore::fake::setStateItem(6, -1, 1);
        iocore::fake::setStateItem(5, -1, 1);   // back after the restart
        CPtrCompactCtl* c = nullptr;
        // The claim compares the model with the control's ModelId, so the QV-C25M leaf needs 159
        // to get past VerifyDevice.
        info.model = row.leaf == Leaf::C25M ? 159 : 110;
        if (row.leaf == Leaf::C49) c = &Make<CPtrC49AnkCtl>();
        if (row.leaf == Leaf::C49M) c = &Make<CPtrC49MltCtl>();
        if (row.leaf == Leaf::C49IIIM) c = &Make<CPtrC49IIIMltCtl>();
        if (row.leaf == Leaf::C49Mode42C) c = &Make<CPtrC49IIMode42CMltCtl>();
        if (row.leaf == Leaf::C25Base) c = &Make<CPtrC25BaseAnkCtl>();
        if (row.leaf == Leaf::C25M) c = &Make<CPtrC25MltCtl>();
        // Has to be set before ClaimSetup, which goes by this value when it decides whether to ask
        // for and write the setting at all.
        c->GetProperty()->SetPropertyNumber(pid::MemorySwitch, row.notify, -1, 1);
        // The notification is answered as off in all rows, so the claim goes on to write the
        // record wherever MemorySwitch is 1. The width answer comes from the row.
        fake->script(str({0x1D, 0x49, 0x71}), kReplyOff, true);
        fake->script(str({0x1D, 0x49, 0x70}), row.paperReply, true);
        LONG result = 0, ext = 0;
        // ClaimSetup gives the name of the step that failed, so an empty string means that the
        // whole claim went through.
        EXPECT_EQ(ClaimSetup(*c, &result, &ext), "") << result << " / " << ext;
        const auto w = fake->writes();
        // The question for the notification setting may stand among the listed writes only; after
        // the restart the claim must not repeat it.
        for (size_t k = row.writes.size(); k < w.size(); ++k)
            EXPECT_EQ(w[k].find(str({0x1D, 0x49, 0x71})), std::string::npos)
                << "no second GS I q, write " << k;
        // An assertion and not an expectation, because the loop below indexes w up to the number
        // of listed writes.
        ASSERT_GE(w.size(), row.writes.size()) << "then the set-up sequence";
        for (size_t k = 0; k < row.writes.size(); ++k) {
            // The motion units go out after the station's settings.
            if (row.writes[k] == kMotionUnits)
                EXPECT_TRUE(w[k].ends_with(kMotionUnits)) << "write " << k;
            else
                EXPECT_EQ(w[k], row.writes[k]) << "write " << k;
        }
        // Row 2 has its width request among the listed writes, and even there it must not come a
        // second time.
        for (size_t k = row.writes.size(); k < w.size(); ++k)
            EXPECT_EQ(w[k].find(str({0x1D, 0x49, 0x70})), std::string::npos) << "no width read, write " << k;
        Reset();
    }
}

// The claim's failures: no reply to GS I q (10007), the restart wait of 30 s for "Ptrs_E", a
// 2-byte GS I p reply, and another model (10003).
TEST_F(C49C25FamiliesTest, TheClaimFailures)
{
    struct Row {
        bool c49iiim;
        std::string notifyReply, paperReply;   // "-": unanswered
        const char16_t* group;
        bool back;   // the printer reports back after the restart
        LONG model;
        std::string failedStep;
        LONG result, ext;
        std::uint64_t atLeastMs, belowMs;
        const char* source;
    };
    // Rows 1 and 2 differ only in GroupID, and both end with 10019: the first within 10 to 20 s,
    // the second within 30 to 40 s. Row 3 gets a reply, but two bytes do not count as one, so the
    // result is the same as for silence. In row 4 the setting is already on, the settings step
    // passes and the claim fails one step later, on model 111 against 110.
    const Row rows[] = {
        /* 0 */ {false, "-", kReplyOff, nullptr, true, 110, "CheckDeviceSettings", OPOS_E_ILLEGAL,
                 OPOS_EX_NO_REPLY, 5000, 10000, "GS I q unanswered: 10007 after 5 s"},
        /* 1 */
        {false, kReplyOff, kReplyOff, nullptr, false, 110, "CheckDeviceSettings", OPOS_E_ILLEGAL, 10019,
         10000, 20000, "no GroupID: the restart awaited 10 s, then 10019"},
        /* 2 */
        {false, kReplyOff, kReplyOff, u"Ptrs_E", false, 110, "CheckDeviceSettings", OPOS_E_ILLEGAL, 10019,
         30000, 40000, "Ptrs_E: 30 s"},
        /* 3 */
        {true, kReplyOff, str({0x5F, '1'}), nullptr, true, 110, "CheckDeviceSettings", OPOS_E_ILLEGAL,
         OPOS_EX_NO_REPLY, 0, 10000, "a 2-byte GS I p reply is none"},
        /* 4 */
        {false, kReplyOn, kReplyOff, nullptr, true, 111, "VerifyDevice", OPOS_E_ILLEGAL,
         OPOS_EX_WRONG_PRINTER, 0, 10000, "model 111: 10003"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << row.source);
        if (row.group) SetDeviceText(u"GroupID", row.group);
        iocore::fake::setStateItem(6, -1, 1);
        // Without item 5 the printer does not report back, and the wait after the restart runs to
        // its full limit.
        if (row.back) iocore::fake::setStateItem(5, -1, 1);
        info.model = row.model;
        CPtrCompactCtl* c = nullptr;
        if (row.c49iiim)
            c = &Make<CPtrC49IIIMltCtl>();
        else
            c = &Make<CPtrC49AnkCtl>();
        // A request with no script gets no answer, which is how "-" brings about the timeout.
        if (row.notifyReply != "-") fake->script(str({0x1D, 0x49, 0x71}), row.notifyReply, true);
        if (row.paperReply != "-") fake->script(str({0x1D, 0x49, 0x70}), row.paperReply, true);
        LONG result = 0, ext = 0;
        std::uint64_t ms = 0;
        EXPECT_EQ(ClaimSetup(*c, &result, &ext, &ms), row.failedStep);
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(ext, row.ext);
        // The time is a range that includes atLeastMs and excludes belowMs, so it tells the 10 s
        // wait from the 30 s one without fixing the length of every pause.
        EXPECT_GE(ms, row.atLeastMs);
        EXPECT_LT(ms, row.belowMs);
        Reset();
    }
}

// The barcode data check that the two families share (CPtrC49Barcode, CPtrC25BaseBarcode).
TEST_F(C49C25FamiliesTest, TheBarcodeDataCheck)
{
    struct Row {
        LONG symbology;
        std::string data;
        LONG flags;        // the station's Barcode flags
        LONG code128;      // OptionCode128Type
        LONG compact;      // OptionCode128Compact
        LONG ext;          // 0: accepted
        std::string out;   // the data handed on; "" : as given
        LONG symbols;      // the symbol characters counted; -1: not checked
        const char* source;
    };
    // Three kinds of refusal are told apart: badArgument(2) for the data, badArgument(3) for a
    // number that is no symbology, and OPOS_EX_NOT_SUPPORTED for one that the printer or the
    // station's flags lack. Rows 0 and 1 use the same digits, and only flag 0x200 decides between
    // them. Rows 4 and 5 do the same for Code 128 with flag 0x2.
    const Row rows[] = {
        /* 0 */ {102, "01234567", 0x200, 0, 0, 0, "", 6, "UPC-E of 8 digits with flag 0x200"},
        /* 1 */ {102, "01234567", 0, 0, 0, badArgument(2), "", -1, "UPC-E of 8 digits without it"},
        /* 2 */ {102, "11234567890", 0, 0, 0, badArgument(2), "", -1, "UPC-E must begin with 0"},
        /* 3 */ {101, "01234567890", 0, 0, 0, 0, "", 12, "UPC-A counts 12"},
        /* 4 */ {110, "123", 0x2, 1, 0, 0, "{B123", 4, "Code 128 of three digits, option 23 = 1: {B"},
        /* 5 */ {110, "123", 0, 1, 0, OPOS_EX_NOT_SUPPORTED, "", -1, "Code 128 needs flag 0x2"},
        /* 6 */
        {110, "12345678", 0x2, 2, 3, 0, "{C12345678", 9, "OptionCode128Compact ignored: stays Code 128"},
        /* 7 */ {123, "{C12345", 0x2, 0, 0, 0, "{C" + str({1, 23, 45}), 4, "parsed: 01 23 45"},
        /* 8 */ {107, "A12B34B", 0, 0, 0, badArgument(2), "", -1, "Codabar: a start letter inside"},
        /* 9 */ {107, "A12-34B", 0, 0, 0, 0, "", -1, "Codabar: start and stop only at the ends"},
        /* 10 */
        {120, "(01)04912345123459", 0x400, 0, 0, OPOS_EX_NOT_SUPPORTED, "", -1, "GS1-128 not offered"},
        /* 11 */ {203, "DATA", 0, 0, 0, OPOS_EX_NOT_SUPPORTED, "", -1, "Data Matrix not offered"},
        /* 12 */ {206, "DATA", 0, 0, 0, OPOS_EX_NOT_SUPPORTED, "", -1, "Aztec not offered"},
        /* 13 */ {131, "0123456789012", 0x4, 0, 0, OPOS_EX_NOT_SUPPORTED, "", -1, "DataBar not offered"},
        /* 14 */ {999, "1", 0, 0, 0, badArgument(3), "", -1, "an unknown number"},
        /* 15 */ {108, "", 0, 0, 0, badArgument(2), "", -1, "empty data"},
        /* 16 */ {108, "CODE 39", 0, 0, 0, 0, "", 7, "Code 39"},
    };
    // Both families' classes go through the same rows with the same expectations, so a change to
    // one class alone shows up here.
    for (int family = 0; family < 2; ++family)
        for (size_t i = 0; i < std::size(rows); ++i) {
            const Row& row = rows[i];
            SCOPED_TRACE(::testing::Message()
                         << (family ? "C25Base" : "C49") << " row " << i << ": " << row.source);
            // The flags and both options belong to the fixture and keep their values, so each pass
            // writes all three again, zeros included.
            property.SetPropertyNumber(stid::Barcode, row.flags, 0, 1);
            options->SetOption(23, row.code128, 0);
            options->SetOption(1053, row.compact, 0);
            std::unique_ptr<CPtrBarcode> b;
            if (family == 0)
                b = std::make_unique<CPtrC49Barcode>(&propertyPtr, &rcmdPtr, options.get());
            else
                b = std::make_unique<CPtrC25BaseBarcode>(&propertyPtr, &rcmdPtr, options.get());
            // Made anew for each pass, because PrepareData takes the data by reference and may
            // change it.
            CStringEx data(row.data.data(), static_cast<int>(row.data.size()));
            // Starts at -1, which no row expects, so a path that does not set ext is noticed.
            LONG ext = -1;
            EXPECT_EQ(b->PrepareData(0, row.symbology, data, &ext),
                      row.ext == 0 ? OPOS_SUCCESS : OPOS_E_ILLEGAL);
            EXPECT_EQ(ext, row.ext);
            if (row.ext != 0) continue;
            EXPECT_EQ(b->Symbology(), row.symbology);
            // In row 7 the five digits of "{C12345" are filled up to 012345 and packed in pairs,
            // which gives the bytes 1, 23 and 45 after "{C". Row 6 stays as given, although option
            // 1053 is 3.
            EXPECT_EQ(text(b->Data()), row.out.empty() ? row.data : row.out);
            if (row.symbols >= 0) {
                // For Code 128 the code-set prefix counts as one: "{B123" is 1 + 3 = 4, and the
                // three packed bytes of row 7 also make 1 + 3 = 4. UPC-A counts 12 although row 3
                // has eleven digits.
                EXPECT_EQ(b->NarrowCount(), row.symbols);
            }
        }
}

// The builder choice of both families by symbology and resolution, and PrintBarCode's refusals.
TEST_F(C49C25FamiliesTest, TheBarcodeBuilderChoice)
{
    struct Row {
        LONG symbology, dpi;
        const std::type_info& c49;
        const std::type_info& c25;
        const char* source;
    };
    // Rows 0 to 3 take one symbology across both resolution limits: 180 and 359 lie inside the
    // family's range, 179 and 360 just outside. The choice works on renumbered symbologies, so row
    // 4 passes 505 and not 204. Rows 5 to 7 have no builder of their own and are decided by their
    // 180 dpi.
    const Row rows[] = {
        /* 0 */ {108, 180, typeid(CPtrC49Barcode), typeid(CPtrC25BaseBarcode), "180 dpi: the family's"},
        /* 1 */ {108, 359, typeid(CPtrC49Barcode), typeid(CPtrC25BaseBarcode), "359 dpi: the family's"},
        /* 2 */ {108, 360, typeid(CPtrBarcode360), typeid(CPtrBarcode360), "360 dpi"},
        /* 3 */ {108, 179, typeid(CPtrBarcode80), typeid(CPtrBarcode80), "below 180"},
        /* 4 */ {505, 180, typeid(CPtrBarcodeQR), typeid(CPtrBarcodeQR), "204 renumbered"},
        /* 5 */
        {203, 180, typeid(CPtrC49Barcode), typeid(CPtrC25BaseBarcode), "Data Matrix: the resolution row"},
        /* 6 */
        {205, 180, typeid(CPtrC49Barcode), typeid(CPtrC25BaseBarcode), "micro QR: the resolution row"},
        /* 7 */ {206, 180, typeid(CPtrC49Barcode), typeid(CPtrC25BaseBarcode), "Aztec: the resolution row"},
        /* 8 */ {201, 180, typeid(CPtrBarcodePDF), typeid(CPtrBarcodePDF), "PDF417"},
        /* 9 */ {502, 180, typeid(CPtrBarcodeMAXI), typeid(CPtrBarcodeMAXI), "MaxiCode"},
        /* 10 */ {510, 180, typeid(CPtrBarcodeRSS), typeid(CPtrBarcodeRSS), "stacked DataBar"},
        /* 11 */
        {(201 << 16) | 104, 180, typeid(CPtrBarcodeComposite), typeid(CPtrBarcodeComposite), "composite"},
    };
    iocore::fake::setStateItem(6, -1, 1);
    for (int family = 0; family < 2; ++family) {
        SCOPED_TRACE(family ? "C25Base" : "C49");
        // The two leaf types are unrelated pointers, so the conditional needs the casts to find a
        // common type.
        CPtrCompactCtl* c = family ? static_cast<CPtrCompactCtl*>(&Make<CPtrC25BaseAnkCtl>())
                                   : static_cast<CPtrCompactCtl*>(&Make<CPtrC49AnkCtl>());
        for (size_t i = 0; i < std::size(rows); ++i) {
            const Row& row = rows[i];
            SCOPED_TRACE(::testing::Message() << "row " << i << ": " << row.source);
            // The choice reads the receipt's present DpiX, so one control can serve all rows.
            c->GetProperty()->SetPropertyNumber(stid::DpiX, row.dpi, 0, 1);
            const std::unique_ptr<CPtrBaseBarcode> b = c->MakeBarcodeBuilder(row.symbology, 0);
            ASSERT_NE(b, nullptr);
            // typeid on the reference gives the type of the object that was really made, not
            // CPtrBaseBarcode.
            const CPtrBaseBarcode& made = *b;
            EXPECT_EQ(typeid(made), family ? row.c25 : row.c49);
        }
        c->GetProperty()->SetPropertyNumber(stid::DpiX, 180, 0, 1);
        LONG ext = 0;
        // Empties the record, so that the check for no writes at the end covers the two refused
        // calls only.
        fake->clearWrites();
        // At 180 dpi Data Matrix gets the family's linear builder, and the refusal comes from that
        // builder's PrepareData.
        EXPECT_EQ(c->PrintBarCode(2, "DATA MATRIX", 203, 200, 200, -2, -11, &ext), OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, OPOS_EX_NOT_SUPPORTED) << "Data Matrix refused";
        c->GetProperty()->SetPropertyNumber(8036, 258, -1, 1);
        c->GetProperty()->SetPropertyString(1008007, u"0,180", 0, 1);
        // Digits in Code 39 are printable data, so this refusal comes from the two properties set
        // above and not from the barcode check.
        EXPECT_EQ(c->PrintBarCode(2, "123", 108, 80, 300, -2, -11, &ext), OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, OPOS_EX_NO_CAPABILITY) << "258 with \"0,180\"";
        EXPECT_TRUE(fake->writes().empty()) << "nothing sent";
        Reset();
    }
}

// The device-preparation parts of both families: the single-byte ones check no maker, the
// multilingual ones do; "-A" skips the font-of-language read; "THAI 1 PASS" keeps the code page;
// the Thai steps ask no paper width.
class C49C25PreparationTest : public OutputFixture {
protected:
    class Store : public NamedProperty {
    public:
        // Only records the code page. 0 stands for no call, and the test sets it back before each
        // check.
        void ReplaceMultiByteCodePage(LONG codePage) override { replaced = codePage; }
        LONG replaced = 0;
    };
    void SetUp() override
    {
        OutputFixture::SetUp();
        // The builder holds the address of propertyPtr, so turning this pointer to the store makes
        // the builder read the store.
        propertyPtr = &store;
        io = OpenIO();
        rcmd = std::make_unique<CPtrC49Rcmd>(&propertyPtr);
        // Has the width bit set, so a width request would be possible; that gives meaning to the
        // later check that none is sent.
        store.SetPropertyNumber(stid::Paper, 0x11, 0, 1);
        store.SetPropertyNumber(pid::ModelId, 110, -1, 1);
        // Must not be 0: the single-byte VerifyDevice would then return success before it looks at
        // the identity, and the wrong model in row 1 would pass.
        store.SetPropertyNumber(pid::InfoKind, 2, -1, 1);
    }
    // Returns each of the four tested types through CPtrC49DevicePreparationParts, so the C25
    // parts have to derive from it. The tested calls are virtual and reach the real type's
    // version.
    template <class Parts> std::unique_ptr<CPtrC49DevicePreparationParts> Make()
    {
        auto parts = std::make_unique<Parts>();
        parts->SetParts(state.get(), nullptr, &store, options.get(), rcmd.get(), &info, nullptr, io.get(),
                        nullptr, nullptr);
        parts->SetDeviceName(u"POSPrinter\\Printer1");
        return parts;
    }
    // Declared before rcmd and io and therefore destroyed after them; rcmd reads it through
    // propertyPtr.
    Store store;
    FixedInfo info;
    std::unique_ptr<CPtrC49Rcmd> rcmd;
    std::unique_ptr<TestIO> io;
};

TEST_F(C49C25PreparationTest, TheChecksAfterReinitialisation)
{
    struct Row {
        bool multilingual;
        std::string maker, modelName, font;
        LONG model;
        LONG result, ext;
        LONG codePage;   // the code page put in place; 0: none
        int fontReads;
        LONG singleByte;   // 0x203EC afterwards
        const char* source;
    };
    // Rows 0 and 2 show the maker check: OTHER passes in the single-byte parts and fails in the
    // multilingual ones. In row 3 a font is set but not read, and the code page stays. Row 4 reads
    // its font and still keeps the code page. In row 5 the blanks are cut from the name, 950 is
    // put in place and the single-byte flag stays 0.
    const Row rows[] = {
        /* 0 */ {false, "OTHER", "QV-C49", "", 110, OPOS_SUCCESS, 0, 0, 0, 0, "single-byte: no maker check"},
        /* 1 */
        {false, "TALVO", "QV-C49", "", 109, OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER, 0, 0, 0, "wrong model"},
        /* 2 */
        {true, "OTHER", "QV-C49M", "", 110, OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER, 0, 0, 0,
         "multilingual: the maker checked"},
        /* 3 */
        {true, "TALVO", "QV-C49M-A", "CHINA GB2312", 110, OPOS_SUCCESS, 0, 0, 0, 1, "\"-A\": no item 13"},
        /* 4 */
        {true, "TALVO", "QV-C49M", "THAI 1 PASS ", 110, OPOS_SUCCESS, 0, 0, 1, 1,
         "THAI 1 PASS keeps the code page"},
        /* 5 */
        {true, "TALVO", "QV-C49M", "TAIWAN BIG-5  ", 110, OPOS_SUCCESS, 0, 950, 1, 0, "trailing blanks cut"},
    };
    for (int family = 0; family < 2; ++family)
        for (size_t i = 0; i < std::size(rows); ++i) {
            const Row& row = rows[i];
            SCOPED_TRACE(::testing::Message()
                         << (family ? "C25" : "C49") << " row " << i << ": " << row.source);
            std::unique_ptr<CPtrC49DevicePreparationParts> parts;
            if (family == 0)
                parts = row.multilingual ? Make<CPtrC49MltDevicePreparationParts>()
                                         : Make<CPtrC49DevicePreparationParts>();
            else
                parts = row.multilingual ? Make<CPtrC25BaseMltDevicePreparationParts>()
                                         : Make<CPtrC25BaseDevicePreparationParts>();
            // The same capability values that the property classes give their single-byte and
            // multilingual models.
            store.SetPropertyNumber(pid::CapCharacterSet, row.multilingual ? 11 : 998, -1, 1);
            // The store lasts over all rows, so this flag must go back to 0: row 4 leaves it at 1,
            // and row 5 expects 0.
            store.SetPropertyNumber(pid::SingleByteMultilingual, 0, -1, 1);
            store.replaced = 0;
            info.maker = row.maker;
            info.modelName = row.modelName;
            info.font = row.font;
            info.model = row.model;
            info.fontReads = 0;
            // Both start at values that no row expects, so the checks below prove that
            // VerifyDevice wrote them.
            LONG model = 0, ext = -1;
            EXPECT_EQ(parts->VerifyDevice(&model, &ext), row.result);
            EXPECT_EQ(ext, row.ext);
            // These parts hand back no model index, whether the check succeeds or fails.
            EXPECT_EQ(model, -1);
            EXPECT_EQ(store.replaced, row.codePage);
            EXPECT_EQ(info.fontReads, row.fontReads);
            EXPECT_EQ(store.GetPropertyNumber(pid::SingleByteMultilingual, -1, 1), row.singleByte);
            if (row.multilingual) {
                // The Thai steps only: no GS I p although the receipt reads its width.
                fake->clearWrites();
                // Starts at 5, so that the 0 expected below must come from AdjustDeviceSettings.
                LONG changed = 5;
                Drive([&] { return parts->AdjustDeviceSettings(&changed, &ext); });
                EXPECT_EQ(changed, 0);
                for (const std::string& w : fake->writes())
                    EXPECT_EQ(w.find(str({0x1D, 0x49, 0x70})), std::string::npos);
            }
        }
}

// A sideways block on both families' 42-column leaves: the frame as long as the longest line,
// then GS $ (ascent - 1) x (motion units / dots per inch).
TEST_F(C49C25FamiliesTest, TheFortyTwoColumnSidewaysBlock)
{
    struct Row {
        LONG ascent;
        LONG ratio;   // motion units per dot
        std::string data;
        LONG barcodeWidth;   // a barcode of this width instead of text when >= 0
        LONG result;
        std::string start;   // after the frame; "-" for no bytes at all
        const char* source;
    };
    // The offset after GS $ is (ascent - 1) x ratio, low byte first: (3 - 1) x 2 = 4 gives 04 00,
    // and (21 - 1) x 1 = 20 gives 14 00. An ascent of 1 gives 0, and the command is left out. Rows
    // 3 and 4 tell a block with nothing in it, an error, from one whose longest line is 0, a
    // success without bytes.
    const Row rows[] = {
        /* 0 */ {1, 1, "AB\n", -1, OPOS_SUCCESS, "", "V 1: no GS $"},
        /* 1 */ {3, 2, "AB\n", -1, OPOS_SUCCESS, str({0x1D, 0x24, 0x04, 0x00}), "V 3, ratio 2: 4"},
        /* 2 */ {21, 1, "AB\n", -1, OPOS_SUCCESS, str({0x1D, 0x24, 0x14, 0x00}), "V 21: 20"},
        /* 3 */ {21, 1, "", -1, OPOS_E_ILLEGAL, "-", "nothing collected: 106"},
        /* 4 */ {21, 1, "", 0, OPOS_SUCCESS, "-", "a longest line of 0: success without bytes"},
    };
    constexpr LONG kRight90 = 257;
    for (int family = 0; family < 2; ++family) {
        SCOPED_TRACE(family ? "QV-C25M-42C" : "QV-C49IIM-42C");
        info.model = family ? 159 : 110;
        CPtrCompactCtl* c = family ? static_cast<CPtrCompactCtl*>(&Make<CPtrC25Mode42CMltCtl>())
                                   : static_cast<CPtrCompactCtl*>(&Make<CPtrC49IIMode42CMltCtl>());
        CPtrBaseProperty* property = c->GetProperty();
        CPtrCommonRcmd* rcmdPart = c->CommandBuilder();
        // The rotation parts get the addresses of property, rcmdPart and textHolder, so these are
        // declared outside the loop and outlive each part made in it.
        CPtrText textPart(&property, &rcmdPart, nullptr, nullptr);
        CPtrText* textHolder = &textPart;
        // Taking the rotation part from the control's own factory tests the choice of the class
        // together with its Flush.
        std::unique_ptr<CPtrBaseInstanceFactory> factory(c->CreateInstanceFactory());
        const LONG dpi = property->GetPropertyNumber(stid::DpiX, 0, 1);
        // A resolution of 0 would make BasePitchX 0 as well, and the ratios in the rows would mean
        // nothing.
        ASSERT_GT(dpi, 0);
        for (size_t i = 0; i < std::size(rows); ++i) {
            const Row& row = rows[i];
            SCOPED_TRACE(::testing::Message() << "row " << i << ": " << row.source);
            property->SetPropertyNumber(stid::BaseLine, row.ascent, 0, 1);
            // Makes the ratio the number of motion units to a dot; at 203 dpi a ratio of 2 gives
            // 406.
            property->SetPropertyNumber(stid::BasePitchX, dpi * row.ratio, 0, 1);
            // A new part for each row, so no collected lines carry over; row 3 depends on finding
            // nothing.
            std::unique_ptr<CPtrRotate> rotate(factory->CreateRotate(0, &property, &rcmdPart, &textHolder));
            ASSERT_NE(rotate, nullptr);
            rotate->SetRotation(kRight90);
            if (!row.data.empty()) {
                EXPECT_EQ(rotate->AddPrintData(CStringEx(row.data.data(), static_cast<int>(row.data.size()))),
                          OPOS_SUCCESS);
            }
            // Row 4 adds a barcode of width 0, so something has been collected although the
            // longest line is still 0.
            if (row.barcodeWidth >= 0) {
                EXPECT_EQ(rotate->AddBarcode(CStringEx("bar", 3), row.barcodeWidth), OPOS_SUCCESS);
            }
            // Filled on purpose: rows 3 and 4 expect Flush to empty the output, even when it
            // fails.
            CStringEx out("stale", 5);
            EXPECT_EQ(rotate->Flush(out), row.result);
            if (row.start == "-") {
                EXPECT_TRUE(out.empty());
                continue;
            }
            // The expected order is the frame command 41 with the rotation and the longest line,
            // the start offset if there is one, the prefix, the block and the print command 42.
            // The part is asked for its longest line, prefix and block after Flush, so Flush must
            // leave them in place.
            const CStringEx expected = rcmdPart->GetCommand(41, 0, kRight90, rotate->LongestLine()) +
                CStringEx(row.start.data(), static_cast<int>(row.start.size())) + rotate->Prefix() +
                rotate->Block() + rcmdPart->GetCommand(42, 0);
            EXPECT_EQ(text(out), text(expected));
        }
        Reset();
    }
}

}   // namespace
}   // namespace posprinter::testing
