// The C472 controls on the device core's double with a manual clock: the leaf table, the claim-time
// exchanges byte for byte (power-on notification, setting-record write and restart, paper width)
// with their failures, the 42-column motion units, the paper type's receipt values, the release
// while the journal is busy, and the multilingual font names and pulse rule.
#include "printerkit/devcore/tests/CoreDouble.h"
#include "printerkit/devcore/DevicePort.h"
#include "platform/opos/OposConstants.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/ui/MessageBox.h"
#include "posprinter/CPtrFamilyApps.h"
#include "posprinter/models/shared/C472SettingSteps.h"
#include "posprinter/models/shared/CPtrC472DevicePreparationParts.h"
#include "posprinter/models/compact/c472/CPtrC472Property.h"
#include "posprinter/models/compact/c472/CPtrC532MltCtl.h"
#include "posprinter/models/shared/tests/CompactFixture.h"
#include "printerkit/parts/tests/IoFixture.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

// The record is passed as a character code: the claim tests expect 'B' for 80 mm paper and 'C' for
// 58 mm.
std::string settingWrite(int record) { return kSelect + settingRecord(0x63, record); }

// The printer's identity as the information part would read it.
class FixedInfo : public CPtrBaseInfo {
public:
    // Values that the claim accepts. The failure rows change them one at a time, to model 100 or
    // item 8 at 1, and expect the wrong-printer error.
    LONG model = 99, item8 = 0;
    // The two blanks at the end of the font matter. Font names are compared exactly, so the verify
    // test gets code page 936 only if the blanks are cut first.
    std::string maker = "TALVO", modelName = "QV-C53IIM", font = "CHINA GB2312  ";
    LONG ReadPrinterInfo(LONG* ext) override
    {
        *ext = 0;
        return 0;
    }
    // Answers type 10 with the maker, 9 with the model name and 13 with the font. Another type
    // gives an empty text and still succeeds.
    LONG GetInfoString(LONG type, std::string& text) override
    {
        text = type == 10 ? maker : type == 9 ? modelName : type == 13 ? font : std::string();
        ++stringReads[type];
        return 0;
    }
    // Only types 1 and 8 have a value of their own; any other type reads as 0.
    LONG GetInfoNumber(LONG type, LONG* value) override
    {
        *value = type == 1 ? model : type == 8 ? item8 : 0;
        return 0;
    }
    LONG ReadExtendedInfo(LONG*) override { return 0; }
    // Reads per type, counted even for types without a text. Indexing a type that was never read
    // gives 0, which the row expecting no font read relies on.
    std::map<LONG, int> stringReads;
};

// Tests build a control with Make, script the fake printer's replies and run the claim on the test
// clock. The shared info object stands for the printer's identity.
class C472ControlTest : public CompactClaimFixture<FixedInfo, CPtrC472Ctl> {
protected:
    // Station -1 asks for a device-wide value; the tests pass 0 for the receipt.
    LONG Get(LONG id, LONG station = -1) { return control->GetProperty()->GetPropertyNumber(id, station, 1); }

    // The claim and its set-up as the service object runs them; which step failed, and how.
    struct Claimed {
        // Empty when every step succeeded. In that case result and ext stay 0.
        std::string failedStep;
        LONG result = 0, ext = 0;
        std::uint64_t tookMs = 0;
    };
    // Hides the fixture's function of the same name, hence the qualified call. With status false
    // the printer sends no automatic status and does not become ready.
    Claimed ClaimSetup(CPtrC472Ctl& c, bool status = true)
    {
        Claimed out;
        LONG result = 0, ext = 0;
        out.failedStep = CompactClaimFixture::ClaimSetup(c, &result, &ext, &out.tookMs, status);
        // The codes are copied only for a failed step, while tookMs is filled in either way.
        if (!out.failedStep.empty()) {
            out.result = result;
            out.ext = ext;
        }
        return out;
    }
    // Reads the value back through the control's own port part, so the control must still exist
    // and its port must still answer.
    std::u16string StoredPaperWidth()
    {
        char16_t value[4] = {};
        DWORD returned = 0;
        if (control->PortPart()->IOCtl(CSoPort::IoGetText, kC472PaperWidthKey, sizeof kC472PaperWidthKey,
                                       value, sizeof value, &returned) != 0)
            return u"(none)";
        // The port counts bytes and a char16_t takes two: a stored "0" returns 2 bytes and becomes
        // one character.
        return std::u16string(value, returned / 2);
    }
};

// For each device name, checks the family chosen, the control class created and the property class
// that this control makes for itself.
TEST_F(C472ControlTest, TheLeafTable)
{
    struct Row {
        // The row's source line, printed with a failure so that the row can be found.
        int line;
        const char16_t* deviceName;
        // type_info cannot be copied, so the rows hold references; the objects that typeid refers
        // to live as long as the program.
        const std::type_info& control;
        const std::type_info& property;
        const char* source;
    };
    // Several names carry an extra trailing letter to show that it does not change the leaf:
    // QV-C47II and QV-C47IIE both give CPtrC472AnkCtl. The last name fits no group and must fall
    // back to the family's own classes.
    const Row rows[] = {
        {/* 0 */ __LINE__, u"QV-C47II", typeid(CPtrC472AnkCtl), typeid(CPtrC472AnkProperty), "group 1"},
        {/* 1 */ __LINE__, u"QV-C47IIE", typeid(CPtrC472AnkCtl), typeid(CPtrC472AnkProperty),
         "group 1, interface variant"},
        {/* 2 */ __LINE__, u"QV-C47II-42CB", typeid(CPtrC472Mode42CAnkCtl),
         typeid(CPtrC472Mode42CAnkProperty), "group 2"},
        {/* 3 */ __LINE__, u"QV-C53IIM", typeid(CPtrC532MltCtl), typeid(CPtrC532MltProperty), "group 3"},
        {/* 4 */ __LINE__, u"QV-C53IIM-42CP", typeid(CPtrC532Mode42CMltCtl),
         typeid(CPtrC532Mode42CMltProperty), "group 4"},
        {/* 5 */ __LINE__, u"QV-C53IIU", typeid(CPtrC532AnkCtl), typeid(CPtrC532AnkProperty), "group 5"},
        {/* 6 */ __LINE__, u"QV-C53II-42C", typeid(CPtrC532Mode42CAnkCtl), typeid(CPtrC532Mode42CAnkProperty),
         "group 6"},
        {/* 7 */ __LINE__, u"QV-C53IIILE", typeid(CPtrC53IIILAnkCtl), typeid(CPtrC53IIILAnkProperty),
         "group 7"},
        {/* 8 */ __LINE__, u"QV-C47IIIB", typeid(CPtrC473AnkCtl), typeid(CPtrC473AnkProperty), "group 8"},
        {/* 9 */ __LINE__, u"QV-C47III-42CU", typeid(CPtrC473Mode42CAnkCtl),
         typeid(CPtrC473Mode42CAnkProperty), "group 9"},
        {/* 10 */ __LINE__, u"QV-C53IIIP", typeid(CPtrC533AnkCtl), typeid(CPtrC533AnkProperty), "group 10"},
        {/* 11 */ __LINE__, u"QV-C53III-42CE", typeid(CPtrC533Mode42CAnkCtl),
         typeid(CPtrC533Mode42CAnkProperty), "group 11"},
        {/* 12 */ __LINE__, u"QV-C53IIIMB", typeid(CPtrC533MltCtl), typeid(CPtrC533MltProperty), "group 12"},
        {/* 13 */ __LINE__, u"QV-C53IIIM-42C", typeid(CPtrC533Mode42CMltCtl),
         typeid(CPtrC533Mode42CMltProperty), "group 13"},
        {/* 14 */ __LINE__, u"QV-C47IIM", typeid(CPtrC472Ctl), typeid(CPtrC472Property),
         "reaches the family, no group: the family control"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        const CascadeStep* step = SelectFamily(row.deviceName);
        ASSERT_NE(step, nullptr);
        // Compares addresses, so the step must refer to the one kC472Family object and not to an
        // equal copy.
        EXPECT_EQ(step->family, &kC472Family);
        std::unique_ptr<CPtrBaseCtl> made(
            step->createCtl(nullptr, &soProperty, &serviceEvents, row.deviceName));
        ASSERT_NE(made, nullptr);
        // typeid of a reference to a polymorphic object gives the class that was really created,
        // not CPtrBaseCtl.
        const CPtrBaseCtl& control = *made;
        EXPECT_EQ(typeid(control), row.control);
        LONG ext = 0;
        // InitClass runs before the property is looked at. It is an ASSERT because the next lines
        // dereference the result of GetProperty.
        ASSERT_EQ(made->InitClass(u"POSPrinter\\Printer1", &ext), OPOS_SUCCESS);
        const CPtrBaseProperty& property = *made->GetProperty();
        EXPECT_EQ(typeid(property), row.property);
    }
}

// Pins the exact writes of a successful claim and the paper values that follow from the replies.
TEST_F(C472ControlTest, TheClaimBytesInOrder)
{
    struct Row {
        int line;
        LONG notifySupported;   // 0x10007
        std::string notifyReply, paperReply;
        // The set-up sequence that follows is not listed, so the fake must show one write more
        // than this: seven for the first row's six.
        std::vector<std::string> writes;   // before the set-up sequence
        LONG lineWidth;                    // the receipt's paper record after the claim
        const char* lineChars;
        const char16_t* stored;   // "QV.PrinterID.112"
        const char* source;
    };
    // The first two rows ask for the paper width twice. The first answer picks record B or C, and
    // the second request follows the restart that the setting write causes. With notification
    // already on there is no write and no restart, so one request is enough.
    const Row rows[] = {
        {/* 0 */ __LINE__,
         1,
         kReplyOff,
         kReplyOff,
         {kInitialise, kNotifyRequest, kPaperRequest, settingWrite('B'), kPaperRequest, kInitialise},
         576,
         "48,64",
         u"0",
         "notification off, 80 mm: the setting record B, the restart, the width, initialise again"},
        {/* 1 */ __LINE__,
         1,
         kReplyOff,
         kReplyOn,
         {kInitialise, kNotifyRequest, kPaperRequest, settingWrite('C'), kPaperRequest, kInitialise},
         420,
         "35,46",
         u"1",
         "58 mm: record C and paper record 1 (420 dots, 35,46)"},
        {/* 2 */ __LINE__,
         1,
         kReplyOn,
         kReplyOff,
         {kInitialise, kNotifyRequest, kPaperRequest},
         576,
         "48,64",
         u"0",
         "notification on: nothing written, no second initialisation"},
        {/* 3 */ __LINE__,
         0,
         kReplyOff,
         kReplyOff,
         {kInitialise, kPaperRequest},
         576,
         "48,64",
         u"0",
         "0x10007 at 0: no setting request"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        // The state items are cleared at the end of each pass, so each row sets them again before
        // its claim.
        iocore::fake::setStateItem(6, -1, 1);
        iocore::fake::setStateItem(5, -1, 1);   // back after the restart
        CPtrC472AnkCtl& c = Make<CPtrC472AnkCtl>();
        // Must be set before the claim reads it. At 0 the last row sends neither the notification
        // request nor a setting record, although the scripted reply says off.
        c.GetProperty()->SetPropertyNumber(pid::MemorySwitch, row.notifySupported, -1, 1);
        fake->script(str({0x1D, 0x49, 0x71}), row.notifyReply, true);
        fake->script(str({0x1D, 0x49, 0x70}), row.paperReply, true);
        const Claimed claimed = ClaimSetup(c);
        EXPECT_EQ(claimed.failedStep, "") << claimed.result << " / " << claimed.ext;
        auto w = fake->writes();
        // An ASSERT, because the loop below indexes w by the row's own count.
        ASSERT_EQ(w.size(), row.writes.size() + 1) << "then the set-up sequence";
        for (size_t i = 0; i < row.writes.size(); ++i) EXPECT_EQ(w[i], row.writes[i]) << "write " << i;
        // Only the start of the set-up sequence is checked; its contents are left open.
        EXPECT_TRUE(w.back().starts_with(kSelect)) << "the set-up sequence";
        // Shows that the paper reply reached the receipt station: 576 dots for 80 mm paper, 420
        // for 58 mm.
        EXPECT_EQ(Get(stid::LineWidth, 0), row.lineWidth);
        EXPECT_EQ(c.GetProperty()->GetPropertyString(stid::RecLineCharsList, 0, 1),
                  plat::toUtf16(row.lineChars));
        EXPECT_EQ(StoredPaperWidth(), row.stored);
        // The release needs the control and the fake printer alive, so it comes first. The control
        // goes next, and only then are the fakes reset for the following row. c must not be used
        // after the reset.
        LONG ext = 0;
        Drive([&] { return c.Release(&ext); });
        control.reset();
        iocore::fake::clearStateItems();
        fake->clearWrites();
        iocore::fake::FakePrinter::resetAll();
        // Fetched again because resetAll has discarded the printers' earlier state.
        fake = iocore::fake::FakePrinter::get(u"Printer1");
    }
}

// Each row breaks one thing in the claim and checks which step fails, with which codes, after how
// long, and whether the setting record had gone out by then.
TEST_F(C472ControlTest, TheClaimsFailures)
{
    struct Row {
        int line;
        std::string notifyReply, paperReply;   // "" no reply
        // When false, state item 5 stays unset and the control waits in vain for the printer to
        // come back.
        bool restarts;
        const char16_t* group;
        LONG model, item8;
        const char* maker;
        const char* failedStep;
        LONG result, ext;
        bool written;                       // the setting record went out
        // The time must be at least the first and below the second. The narrow windows pin the
        // waits: 10000 to 10600 ms normally, 30000 to 30600 ms for group Ptrs_E.
        std::uint64_t atLeastMs, belowMs;   // the set-up's time on the test clock
        const char* source;
    };
    // The first four rows fail on a missing or badly sized reply, before anything is written. The
    // next two fail after the write, because the printer does not return. The last three pass the
    // settings check with notification on, so they write nothing, and fail in VerifyDevice on one
    // wrong identity value each.
    const Row rows[] = {
        {/* 0 */ __LINE__, "", kReplyOff, true, nullptr, 99, 0, "TALVO", "CheckDeviceSettings",
         OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, false, 5000, 6000,
         "no reply to GS I q: 106/10007 (the claim answers 106/10019)"},
        {/* 1 */ __LINE__, str({0x5F, 0x00}), kReplyOff, true, nullptr, 99, 0, "TALVO", "CheckDeviceSettings",
         OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, false, 0, 1000, "a two-byte reply to GS I q: 106/10007"},
        {/* 2 */ __LINE__, kReplyOff, str({0x5F, '1', '1', 0x00}), true, nullptr, 99, 0, "TALVO",
         "CheckDeviceSettings", OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, false, 0, 1000,
         "a four-byte reply to GS I p before the write: 106/10007, nothing written"},
        {/* 3 */ __LINE__, kReplyOn, str({0x5F, 0x00}), true, nullptr, 99, 0, "TALVO", "CheckDeviceSettings",
         OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, false, 0, 1000,
         "a two-byte reply to the paper-width read: 106/10007"},
        {/* 4 */ __LINE__, kReplyOff, kReplyOff, false, nullptr, 99, 0, "TALVO", "CheckDeviceSettings",
         OPOS_E_ILLEGAL, OPOS_EX_NOT_READY, true, 10000, 10600, "no restart: 106/10019 after 10000 ms"},
        {/* 5 */ __LINE__, kReplyOff, kReplyOff, false, u"Ptrs_E", 99, 0, "TALVO", "CheckDeviceSettings",
         OPOS_E_ILLEGAL, OPOS_EX_NOT_READY, true, 30000, 30600, "GroupID Ptrs_E: 30000 ms"},
        {/* 6 */ __LINE__, kReplyOn, kReplyOff, true, nullptr, 99, 0, "OTHER", "VerifyDevice", OPOS_E_ILLEGAL,
         OPOS_EX_WRONG_PRINTER, false, 0, 1000, "another maker: 106/10003"},
        {/* 7 */ __LINE__, kReplyOn, kReplyOff, true, nullptr, 100, 0, "TALVO", "VerifyDevice",
         OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER, false, 0, 1000, "another model id: 106/10003"},
        {/* 8 */ __LINE__, kReplyOn, kReplyOff, true, nullptr, 99, 1, "TALVO", "VerifyDevice", OPOS_E_ILLEGAL,
         OPOS_EX_WRONG_PRINTER, false, 0, 1000, "item 8 not 0: 106/10003"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        iocore::fake::setStateItem(6, -1, 1);
        if (row.restarts) iocore::fake::setStateItem(5, -1, 1);
        SetDeviceText(u"GroupID", row.group);
        // All three values are set in each row, so a wrong one does not carry over into the next.
        info.model = row.model;
        info.item8 = row.item8;
        info.maker = row.maker;
        CPtrC472AnkCtl& c = Make<CPtrC472AnkCtl>();
        // An empty reply is not scripted at all, which leaves the printer silent; that differs
        // from a reply of the wrong length.
        if (!row.notifyReply.empty()) fake->script(str({0x1D, 0x49, 0x71}), row.notifyReply, true);
        if (!row.paperReply.empty()) fake->script(str({0x1D, 0x49, 0x70}), row.paperReply, true);
        const Claimed claimed = ClaimSetup(c);
        EXPECT_EQ(claimed.failedStep, row.failedStep);
        EXPECT_EQ(claimed.result, row.result);
        EXPECT_EQ(claimed.ext, row.ext);
        EXPECT_GE(claimed.tookMs, row.atLeastMs);
        EXPECT_LT(claimed.tookMs, row.belowMs);
        const auto writes = fake->writes();
        // Looking for record B alone is enough: the rows that get as far as the write answer 80 mm
        // paper.
        EXPECT_EQ(std::find(writes.begin(), writes.end(), settingWrite('B')) != writes.end(), row.written);
        // The release runs after the failed claim too, before the control is destroyed.
        LONG ext = 0;
        Drive([&] { return c.Release(&ext); });
        control.reset();
        iocore::fake::clearStateItems();
        iocore::fake::FakePrinter::resetAll();
        fake = iocore::fake::FakePrinter::get(u"Printer1");
    }
}

// Notification is already on here, so no restart comes between the first initialisation and the
// writes being checked.
TEST_F(C472ControlTest, AFortyTwoColumnLeafSetsItsMotionUnitsAfterEachInitialisation)
{
    iocore::fake::setStateItem(6, -1, 1);
    CPtrC472Mode42CAnkCtl& c = Make<CPtrC472Mode42CAnkCtl>();
    fake->script(str({0x1D, 0x49, 0x71}), kReplyOn, true);
    fake->script(str({0x1D, 0x49, 0x70}), kReplyOff, true);
    const Claimed claimed = ClaimSetup(c);
    EXPECT_EQ(claimed.failedStep, "");
    const auto w = fake->writes();
    // The three checks below index the first three writes.
    ASSERT_GE(w.size(), 3u);
    EXPECT_EQ(w[0], kInitialise);
    // The motion units are the tail of the settings write, so only its end is compared. They must
    // come before the notification request.
    EXPECT_TRUE(w[1].ends_with(kMotionUnits)) << "after the station's settings";
    EXPECT_EQ(w[2], kNotifyRequest);
    LONG ext = 0;
    Drive([&] { return c.Release(&ext); });
}

// Counterpart of the test above: the units may go out only once the initialisation has succeeded.
TEST_F(C472ControlTest, AFailedInitialisationSendsNoMotionUnits)
{
    CPtrC472Mode42CAnkCtl& c = Make<CPtrC472Mode42CAnkCtl>();
    // No automatic status: the printer never gets ready.
    const Claimed claimed = ClaimSetup(c, false);
    EXPECT_EQ(claimed.failedStep, "InitializeDevice");
    EXPECT_EQ(claimed.result, OPOS_E_ILLEGAL);
    EXPECT_EQ(claimed.ext, OPOS_EX_NO_REPLY);
    // Looks at each write, since the units would come at the end of a longer one.
    for (const std::string& w : fake->writes()) EXPECT_FALSE(w.ends_with(kMotionUnits));
    LONG ext = 0;
    Drive([&] { return c.Release(&ext); });
}

// Needs no printer or claim, so it runs without the fixture. The single-byte rows share one
// preparation class for both widths, while each multilingual row has a class of its own.
TEST(C472PartSets, EachControlsPreparationParts)
{
    struct Row {
        int line;
        const C472PartClasses& parts;
        const std::type_info& preparation;
        const char* source;
    };
    const Row rows[] = {
        {/* 0 */ __LINE__, c472parts::kC472Ank, typeid(CPtrC472DevicePreparationParts), "single-byte"},
        {/* 1 */ __LINE__, c472parts::kC472Mode42CAnk, typeid(CPtrC472DevicePreparationParts),
         "42-column single-byte: the family's parts"},
        {/* 2 */ __LINE__, c472parts::kC532Mlt, typeid(CPtrC532MltDevicePreparationParts), "multilingual"},
        {/* 3 */ __LINE__, c472parts::kC533Mode42CMlt, typeid(CPtrC532Mode42CMltDevicePreparationParts),
         "42-column multilingual: its own parts"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        // The factory hands over a new object, which the test owns and frees at the end of the
        // row.
        std::unique_ptr<CPtrDevicePreparationParts> made(row.parts.makePreparationParts());
        EXPECT_TRUE(suitetest::madeAs(made.get(), row.preparation));
    }
}

// Checks the receipt values that ApplyPaperType derives from OptionPaperType.
TEST_F(C472ControlTest, APaperTypeSetsTheReceiptsColoursAndSizes)
{
    struct Row {
        int line;
        LONG paperType;
        LONG cap2Color, capColor, pageMax, bitmap, pageAreaY, twoColourBit;
        const char* source;
    };
    // Two-colour paper halves the page: 831 is half of 1662, for both PageMax and PageAreaY. A
    // missing option, passed as -1, must give the same values as 0.
    const Row rows[] = {
        {/* 0 */ __LINE__, 1, 1, 3, 831, 1914, 831, 0x2, "two-colour paper"},
        {/* 1 */ __LINE__, -1, 0, 1, 1662, 1658, 1662, 0, "no OptionPaperType: single colour"},
        {/* 2 */ __LINE__, 0, 0, 1, 1662, 1658, 1662, 0, "single colour"},
    };
    // One control serves all the rows, and two-colour paper comes first. The later rows therefore
    // also prove that the single-colour values are put back.
    CPtrC472AnkCtl& c = Make<CPtrC472AnkCtl>();
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        c.ApplyPaperType(row.paperType);
        EXPECT_EQ(Get(stid::Cap2Color, 0), row.cap2Color);
        EXPECT_EQ(Get(stid::CapColor, 0), row.capColor);
        EXPECT_EQ(Get(stid::PageMax, 0), row.pageMax);
        EXPECT_EQ(Get(stid::Bitmap, 0), row.bitmap);
        // The raster band stays 2048 by 256 whatever the paper.
        EXPECT_EQ(Get(stid::RasterBandX, 0), 2048);
        EXPECT_EQ(Get(stid::RasterBandY, 0), 256);
        EXPECT_EQ(Get(stid::PageAreaY, 0), row.pageAreaY);
        // Only this bit of PaperMode belongs to the test; the others are masked out.
        EXPECT_EQ(Get(stid::PaperMode, 0) & 0x2, row.twoColourBit);
    }
}

// A busy journal must hold up ClearOutput but not Release, otherwise the device could not be given
// up.
TEST_F(C472ControlTest, ReleaseSucceedsWhileTheJournalIsBusy)
{
    CPtrC472AnkCtl& c = Make<CPtrC472AnkCtl>();
    LONG ext = 0;
    auto [claimed, ms] = Drive([&] { return c.Claim(1000, &ext); });
    ASSERT_EQ(claimed, OPOS_SUCCESS);
    plat::UniqueHandle busy(CreateEventW(nullptr, TRUE, TRUE, u"PRINTER1:EJState"));
    ASSERT_TRUE(busy);
    // CreateEventW ignores the initial state when an event of that name already exists, so the
    // event is signalled explicitly.
    SetEvent(busy.get());
    // Starts at -1 so that the 0 checked below must have been written by ClearOutput.
    ext = -1;
    // Proves that the control does see the journal as busy; without this the successful release
    // would show nothing.
    EXPECT_EQ(c.ClearOutput(&ext), OPOS_E_BUSY);
    EXPECT_EQ(ext, 0);
    auto [released, ms2] = Drive([&] { return c.Release(&ext); });
    EXPECT_EQ(released, OPOS_SUCCESS);
    EXPECT_EQ(Get(PIDX_Claimed), 0);
}

// A multilingual control whose property store records the code pages it is given.
class RecordingProperty : public PropertyDouble {
public:
    // Keeps each code page in call order in place of the real replacement. An empty list therefore
    // means that the code page was left alone.
    void ReplaceMultiByteCodePage(LONG codePage) override { pages.push_back(codePage); }
    std::vector<LONG> pages;
};

// Gives a test direct access to the multilingual operations without InitClass, by putting its own
// property store into the control.
class MltProbe : public CPtrC532MltCtl {
public:
    MltProbe(::CSoProperty* property, ::COposEvent* events, CPtrBaseProperty* store)
        : CPtrC532MltCtl(nullptr, property, events)
    {
        m_property = store;
        // The options part receives the address of m_property, not its value, so the store is
        // assigned first.
        m_options = new CPtrOptions(u"POSPrinter\\Printer1", &m_property);
    }
    ~MltProbe() override
    {
        // The options part goes first, since it points at m_property. The store belongs to the
        // test, so the pointer is cleared before the base destructors run.
        delete m_options;
        m_options = nullptr;
        m_property = nullptr;
    }
};

TEST_F(C472ControlTest, MultilingualFontNames)
{
    // Neither 0 nor 1, the values the code writes, so a property that still holds 7 was not
    // touched.
    constexpr LONG kUnchanged = 7;
    struct Row {
        int line;
        const char* font;
        std::vector<LONG> pages;
        LONG gb18030, singleByte;
        const char* source;
    };
    // Each font but the one-pass Thai one replaces the code page and clears the single-byte mode.
    // Only the two Chinese fonts touch Gb18030. The lower-case name is not recognised: it gives
    // 932 instead of 936 and leaves Gb18030 at 7.
    const Row rows[] = {
        {/* 0 */ __LINE__, "KANJI JAPANESE", {932}, kUnchanged, 0, "Japanese"},
        {/* 1 */ __LINE__, "CHINA GB2312", {936}, 0, 0, "GB2312 clears 0x80012"},
        {/* 2 */ __LINE__, "CHINA GB18030", {936}, 1, 0, "GB18030 sets 0x80012"},
        {/* 3 */ __LINE__, "TAIWAN BIG-5", {950}, kUnchanged, 0, "Big-5"},
        {/* 4 */ __LINE__, "THAI 3 PASS", {874}, kUnchanged, 0, "Thai three-pass: its code page"},
        {/* 5 */ __LINE__, "THAI 1 PASS", {}, kUnchanged, 1, "Thai one-pass: the single-byte mode only"},
        {/* 6 */ __LINE__, "china gb2312", {932}, kUnchanged, 0, "exact comparison: another text gives 932"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        // A new store for each row keeps the recorded pages apart. It is declared before the
        // probe, so it outlives it.
        RecordingProperty store;
        store.SetPropertyNumber(pid::Gb18030, kUnchanged, -1, 1);
        store.SetPropertyNumber(pid::SingleByteMultilingual, kUnchanged, -1, 1);
        MltProbe c(&soProperty, &serviceEvents, &store);
        c.SelectMultilingualCodePage(row.font);
        EXPECT_EQ(store.pages, row.pages);
        EXPECT_EQ(store.GetPropertyNumber(pid::Gb18030, -1, 1), row.gb18030);
        EXPECT_EQ(store.GetPropertyNumber(pid::SingleByteMultilingual, -1, 1), row.singleByte);
    }
}

// The font can come from the device's option at open or from the printer at claim. Both ways must
// end in the same properties.
TEST_F(C472ControlTest, MultilingualFontAtOpenAndFromThePrinter)
{
    // OptionMultilingualFont at open.
    struct OpenRow {
        int line;
        const char16_t* option;
        LONG thaiOnePass, singleByte;
        std::vector<LONG> pages;
        const char* source;
    };
    // ThaiOnePass starts at 9. An ordinary font must leave it at 9, while Vietnamese has to write
    // a real 0.
    const OpenRow openRows[] = {
        {/* 0 */ __LINE__, u"THAI 1 PASS", 1, 1, {}, "one-pass Thai: 0x103F9 1, 0x203EC 1, code page kept"},
        {/* 1 */ __LINE__, u"VIETNAMESE", 0, 1, {}, "Vietnamese: 0x103F9 0, 0x203EC 1"},
        {/* 2 */ __LINE__, u"TAIWAN BIG-5", 9, 0, {950}, "another font: its code page"},
    };
    for (const OpenRow& row : openRows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        SetDeviceText(u"OptionMultilingualFont", row.option);
        RecordingProperty store;
        store.SetPropertyNumber(pid::MultilingualFont, 1, -1, 1);
        store.SetPropertyNumber(pid::ThaiOnePass, 9, -1, 1);
        MltProbe c(&soProperty, &serviceEvents, &store);
        // Calls the hook directly, so the option text and the store's starting values must be in
        // place before it.
        c.OnOpenHook();
        EXPECT_EQ(store.GetPropertyNumber(pid::ThaiOnePass, -1, 1), row.thaiOnePass);
        EXPECT_EQ(store.GetPropertyNumber(pid::SingleByteMultilingual, -1, 1), row.singleByte);
        EXPECT_EQ(store.pages, row.pages);
    }

    // The printer's model name and font at claim.
    struct VerifyRow {
        int line;
        const char* modelName;
        LONG singleByte;
        std::vector<LONG> pages;
        int fontReads;
        const char* source;
    };
    // The fake's font is the same in both rows; only the model name decides whether it is read.
    // With -A in the name the code page stays untouched.
    const VerifyRow verifyRows[] = {
        {/* 0 */ __LINE__, "QV-C53IIM-A", 1, {}, 0, "a model name with -A: single-byte mode, no font read"},
        {/* 1 */ __LINE__, "QV-C53IIM", 0, {936}, 1, "otherwise the font: CHINA GB2312 (blanks cut)"},
    };
    for (const VerifyRow& row : verifyRows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        RecordingProperty store;
        store.SetPropertyNumber(pid::InfoKind, 2, -1, 1);
        // Matches the model number that FixedInfo reports, so that VerifyDevice accepts the
        // printer.
        store.SetPropertyNumber(pid::ModelId, 99, -1, 1);
        store.SetPropertyNumber(8548, 11, -1, 1);
        MltProbe c(&soProperty, &serviceEvents, &store);
        info.modelName = row.modelName;
        // The info object is shared between the rows, so the counts must start again from nothing.
        info.stringReads.clear();
        c.SetPrinterInfo(&info);
        // model starts at 0, so the -1 expected below has to come from VerifyDevice.
        LONG model = 0, ext = -1;
        EXPECT_EQ(c.VerifyDevice(&model, &ext), OPOS_SUCCESS);
        EXPECT_EQ(model, -1);
        EXPECT_EQ(store.GetPropertyNumber(pid::SingleByteMultilingual, -1, 1), row.singleByte);
        EXPECT_EQ(store.pages, row.pages);
        // Type 13 is the font. The count shows that the -A row skipped the read, and did not
        // merely ignore its answer.
        EXPECT_EQ(info.stringReads[13], row.fontReads);
    }
}

// Covers the pulse rule as a function of the device's stored settings, without a control.
TEST_F(C472ControlTest, TheDrawerPulseRuleOfTheQvC53Models)
{
    struct Row {
        int line;
        const char16_t *port, *physical;
        bool allowed;
        const char* source;
    };
    // A null stands for a value that is not configured. The first two rows differ only in
    // PhysicalPort, which is what permits the pulse on a QVPORT port.
    const Row rows[] = {
        {/* 0 */ __LINE__, u"QVPORT1", nullptr, false, "QVPORT without PhysicalPort: no pulse"},
        {/* 1 */ __LINE__, u"QVPORT1", u"COM1", true, "QVPORT with PhysicalPort"},
        {/* 2 */ __LINE__, u"TCP:127.0.0.1:9", nullptr, true, "any other port"},
        {/* 3 */ __LINE__, u"COM2", nullptr, true, "a serial port whatever the group"},
        {/* 4 */ __LINE__, nullptr, nullptr, false, "no Port value"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        SetDeviceText(u"Port", row.port);
        SetDeviceText(u"PhysicalPort", row.physical);
        // The function gets only the device key, so both settings must be stored before the call.
        EXPECT_EQ(C472PulseAllowed(u"POSPrinter\\Printer1"), row.allowed);
    }
}

}   // namespace
}   // namespace posprinter::testing
