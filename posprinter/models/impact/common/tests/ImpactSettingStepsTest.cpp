// The impact families' claim-time settings steps on the device core's double with a manual clock:
// the bytes of each step as the N613 builder makes them, the replies they read (short ones are
// unusable, an unknown paper width writes nothing), the options that decide a write, the report of a
// restart and the black-mark models' restart wait.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/impact/common/ImpactIds.h"
#include "posprinter/models/impact/common/ImpactSettingSteps.h"
#include "posprinter/models/impact/common/CPtrN613Options.h"
#include "posprinter/models/impact/common/CPtrN613Parts.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"
#include "printerkit/station/StationIds.h"

#include <string>
#include <vector>

namespace posprinter::testing {
namespace {

using namespace printerkit::testing;
using namespace plat::opos;
using printerkit::DeviceSetupParts;
using printerkit::SetupRoad;
using Model = ImpactSettingSteps::Model;

std::string core(std::initializer_list<int> b)
{
    std::string s;
    for (int x : b) s.push_back(static_cast<char>(x));
    return s;
}
std::string withNul(const std::string& s) { return s + std::string(1, '\0'); }

const std::string kSelect = core({0x1B, 0x3D, 0x01});
const std::string kPowerQuery = core({0x1D, 0x49, 0x71});
const std::string kRecordRequest = core({0x1D, 0x28, 0x43, 0x05, 0x00, 0x00, 0x02, 0x80, 0x23, 0x34});
const std::string kEnter = core({0x1C, 0x7C, 0x7F, 0x0D, 0x01, 0xFE, 0x80, 0x00, 0x00});
const std::string kLeave = core({0x1C, 0x7C, 0x7F, 0x0D, 0x02, 0xFD, 0x01, 0x00, 0x00});
const std::string kWidthRequest = core({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x03});
const std::string kFontRequest = core({0x1D, 0x49, 0x45});
const std::string kSwitch8Request = core({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08});
const std::string kSettingIn = core({0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E});
const std::string kSettingOut = core({0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54});

// The '7' answer to customized value 3 with the value byte at byte 4.
std::string widthReply(char value) { return withNul(std::string("7\x27" "03") + value); }
// The '7' answer to memory switch 8: '!' and the eight switch characters.
std::string switch8Reply(const std::string& switches) { return withNul("7!" + switches); }

class ImpactSettingStepsTest : public OutputFixture {
protected:
    void SetUp() override
    {
        OutputFixture::SetUp();
        rcmd = std::make_unique<CPtrN613Rcmd>(&propertyPtr);
        rcmdPtr = rcmd.get();
        io = OpenIO();
        property.SetPropertyNumber(pid::ModelId, 13, -1, 1);
        property.SetPropertyNumber(pid::MemorySwitch, 1, -1, 1);
        property.SetPropertyNumber(stid::Paper, 0x1, 0, 1);
        property.SetPropertyNumber(stid::LineWidthMax, 0, 0, 1);
        mltOptions = std::make_unique<CPtrN613MltBMOptions>(u"POSPrinter\\Printer1", &propertyPtr);
        // The printer is back at once after a restart.
        for (LONG item : {4, 5}) iocore::fake::setStateItem(item, -1, 1);
    }
    ImpactSettingSteps Make(Model model, SetupRoad road = SetupRoad::Claim, const std::u16string& group = u"Ptrs_E")
    {
        DeviceSetupParts p;
        p.property = &property;
        p.options = mltOptions.get();
        p.rcmd = rcmd.get();
        p.io = io.get();
        p.state = state.get();
        p.groupId = group;
        return ImpactSettingSteps(p, model, road);
    }
    std::vector<std::string> Writes() { return fake->writes(); }

    std::unique_ptr<TestIO> io;
    std::unique_ptr<CPtrN613MltBMOptions> mltOptions;
};

TEST_F(ImpactSettingStepsTest, ClaimSwitchesTheNotificationOnThroughTheUserMemoryRecord)
{
    fake->script(kPowerQuery, withNul("_0"));
    fake->script(kRecordRequest, withNul(core({'_', 0x40})));
    fake->script(kWidthRequest, widthReply('5'));
    LONG report = -1, ext = -1;
    auto [r, ms] = Drive([&] { return Make(Model::Single).CheckPrinterSettings(&report, &ext); });
    EXPECT_EQ(r, OPOS_SUCCESS);
    EXPECT_EQ(report, 1) << "the record write restarted the printer";
    const auto w = Writes();
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[0], kSelect + kPowerQuery);
    EXPECT_EQ(w[1], kSelect + kEnter + kRecordRequest);
    EXPECT_EQ(w[2], core({0x1D, 0x28, 0x43, 0x06, 0x00, 0x00, 0x01, 0x80, 0x23, 0x34, 0x42}) + kLeave)
        << "the record byte OR 0x42, without the prefix";
    EXPECT_EQ(w[3], kSelect + kWidthRequest) << "OptionPaperIndex unset (0) and the printer at '5': no write";
}

TEST_F(ImpactSettingStepsTest, PaperWidthByTheOptionAndTheAnswer)
{
    struct Row {
        int line;
        char answer;
        LONG option;   // OptionPaperIndex, -1 unset
        bool written;
        LONG value;    // the byte of customized value 3 written
        const char* source;
    };
    const Row rows[] = {
        {__LINE__, '5', 1, true, 0x04, "76 mm in the printer, 69.5 mm wanted"},
        {__LINE__, '4', 2, true, 0x02, "57.5 mm wanted"},
        {__LINE__, '2', 0, true, 0x05, "76 mm wanted"},
        {__LINE__, '4', 1, false, 0, "the same width"},
        {__LINE__, '5', -1, false, 0, "unset counts as index 0"},
        {__LINE__, '3', 1, false, 0, "an unknown answer writes nothing (it would differ at every claim)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        fake->clearWrites();
        fake->script(kWidthRequest, widthReply(row.answer));
        mltOptions->SetOption(5, row.option, 0);
        property.SetPropertyNumber(stid::LineWidthMax, 7, 0, 1);
        auto steps = Make(Model::Single);
        LONG index = -2, ext = -1, report = -1;
        auto [r, ms] = Drive([&] {
            const LONG rr = steps.ReadPaperWidth(&index, &ext);
            return rr != OPOS_SUCCESS ? rr : steps.WritePaperWidth(index, &report, &ext);
        });
        EXPECT_EQ(r, OPOS_SUCCESS);
        const auto w = Writes();
        ASSERT_EQ(w.size(), row.written ? 2u : 1u);
        EXPECT_EQ(w[0], kSelect + kWidthRequest);
        EXPECT_EQ(report, row.written ? 1 : 0);
        if (!row.written) continue;
        EXPECT_EQ(w[1], kSelect + kSettingIn + core({0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x03, row.value, 0x00}) +
                            kSettingOut);
        EXPECT_EQ(property.GetPropertyNumber(stid::LineWidthMax, 0, 1), row.option);
    }
}

TEST_F(ImpactSettingStepsTest, ShortRepliesAreUnusable)
{
    struct Row {
        int line;
        std::string request, reply;
        int step;   // 0 notification read, 1 paper width read, 2 record read
    };
    const Row rows[] = {
        {__LINE__, kPowerQuery, withNul("_"), 0},
        {__LINE__, kWidthRequest, withNul("7\x27" "03"), 1},
        {__LINE__, kRecordRequest, withNul("_"), 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        fake->clearWrites();
        fake->script(row.request, row.reply);
        auto steps = Make(Model::Single);
        LONG value = -2, ext = -1;
        auto [r, ms] = Drive([&] {
            if (row.step == 0) return steps.CheckMemorySwitch(&value, &ext);
            if (row.step == 1) return steps.ReadPaperWidth(&value, &ext);
            return steps.WriteMemorySwitch(&value, &ext);
        });
        EXPECT_EQ(r, OPOS_E_ILLEGAL);
        EXPECT_EQ(ext, OPOS_EX_NO_REPLY);
        EXPECT_EQ(Writes().size(), 1u) << "nothing written after it";
    }
    // Without 0x10007 no notification traffic at all.
    property.SetPropertyNumber(pid::MemorySwitch, 0, -1, 1);
    fake->clearWrites();
    LONG enabled = -1, report = -1, ext = -1;
    auto steps = Make(Model::Single);
    EXPECT_EQ(steps.CheckMemorySwitch(&enabled, &ext), OPOS_SUCCESS);
    EXPECT_EQ(enabled, 0);
    EXPECT_EQ(steps.WriteMemorySwitch(&report, &ext), OPOS_SUCCESS);
    EXPECT_EQ(report, 0);
    EXPECT_TRUE(Writes().empty());
}

TEST_F(ImpactSettingStepsTest, ChineseFontModeByTheLoadedFontAndTheOption)
{
    property.SetPropertyNumber(8548, 11, -1, 1);
    struct Row {
        int line;
        const char* font;
        LONG option;
        char written;   // the sixth switch position, 0 nothing
    };
    const Row rows[] = {
        {__LINE__, "_CHINA GB2312", -1, '0'}, {__LINE__, "_CHINA GB2312  ", 1, '0'}, {__LINE__, "_CHINA GB2312", 2, 0},
        {__LINE__, "_CHINA GB18030", 2, '1'}, {__LINE__, "_CHINA GB18030", -1, 0},   {__LINE__, "_TAIWAN BIG-5", 2, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        fake->clearWrites();
        fake->script(kFontRequest, withNul(row.font));
        mltOptions->SetOption(ImpactSettingSteps::kOptionGbMode, row.option, 0);
        LONG report = -1, ext = -1;
        auto [r, ms] = Drive([&] { return Make(Model::Multilingual).ApplyGbModeSetting(&report, &ext); });
        EXPECT_EQ(r, OPOS_SUCCESS);
        const auto w = Writes();
        ASSERT_EQ(w.size(), row.written ? 2u : 1u);
        EXPECT_EQ(w[0], kSelect + kFontRequest);
        EXPECT_EQ(report, row.written ? 1 : 0);
        if (row.written) {
            EXPECT_EQ(w[1], kSelect + kSettingIn +
                                core({0x1D, 0x28, 0x45, 0x0A, 0x00, 0x03, 0x02, '2', '2', '2', '2', '2', row.written,
                                      '2', '2'}) +
                                kSettingOut);
        }
    }
    // A printer without multi-byte characters is not asked.
    property.SetPropertyNumber(8548, 998, -1, 1);
    fake->clearWrites();
    LONG report = -1, ext = -1;
    EXPECT_EQ(Make(Model::Multilingual).ApplyGbModeSetting(&report, &ext), OPOS_SUCCESS);
    EXPECT_TRUE(Writes().empty());
}

TEST_F(ImpactSettingStepsTest, MultiByteDirectionReadAndWrite)
{
    struct Row {
        int line;
        std::string reply;
        LONG result, ext, direction;
    };
    const Row rows[] = {
        {__LINE__, switch8Reply("22222212"), OPOS_SUCCESS, 0, 1},
        {__LINE__, switch8Reply("22222202"), OPOS_SUCCESS, 0, 0},
        {__LINE__, switch8Reply("22222222"), OPOS_E_FAILURE, 0, -1},
        {__LINE__, withNul("7!2222221"), OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, -1},
        {__LINE__, withNul("7?22222212"), OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        fake->clearWrites();
        fake->script(kSwitch8Request, row.reply);
        property.SetPropertyNumber(impactid::PaperKind, -5, 0, 1);
        LONG direction = -2, ext = -1;
        auto [r, ms] = Drive([&] { return Make(Model::MarkPaper).ReadMultiByteSetting(&direction, &ext); });
        EXPECT_EQ(r, row.result);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(direction, row.direction);
        if (row.result == OPOS_SUCCESS) {
            EXPECT_EQ(property.GetPropertyNumber(impactid::PaperKind, 0, 1), row.direction);
        }
        ASSERT_EQ(Writes().size(), 1u);
        EXPECT_EQ(Writes()[0], kSelect + kSwitch8Request);
    }
    // The write: never with OptionDontSetMultiCharPrint 1 (the default); else when it differs.
    LONG report = -1, ext = -1;
    fake->clearWrites();
    EXPECT_EQ(Make(Model::MarkPaper).WriteMultiByteSetting(0, &report, &ext), OPOS_SUCCESS);
    EXPECT_TRUE(Writes().empty());
    mltOptions->SetOption(ImpactSettingSteps::kOptionDontSetMultiCharPrint, 0, 0);
    mltOptions->SetOption(ImpactSettingSteps::kOptionMultiCharPrintSetting, 1, 0);
    EXPECT_EQ(Make(Model::MarkPaper).WriteMultiByteSetting(2, &report, &ext), OPOS_E_FAILURE);
    EXPECT_EQ(Make(Model::MarkPaper).WriteMultiByteSetting(1, &report, &ext), OPOS_SUCCESS);
    EXPECT_TRUE(Writes().empty());
    auto [r, ms] = Drive([&] { return Make(Model::MarkPaper).WriteMultiByteSetting(0, &report, &ext); });
    EXPECT_EQ(r, OPOS_SUCCESS);
    EXPECT_EQ(report, 1);
    ASSERT_EQ(Writes().size(), 1u);
    EXPECT_EQ(Writes()[0], kSelect + kSettingIn +
                               core({0x1D, 0x28, 0x45, 0x0A, 0x00, 0x03, 0x08, '2', '2', '2', '2', '2', '2', '1', '2'}) +
                               kSettingOut);
    EXPECT_EQ(property.GetPropertyNumber(impactid::PaperKind, 0, 1), 1);
}

TEST_F(ImpactSettingStepsTest, SecondGenerationReadsTheWidthAndReportsTheRestart)
{
    struct Row {
        int line;
        Model model;
        const char* notice;   // the GS I q answer
        char width;
        LONG report, index;
        size_t writes;
        const char* source;
    };
    const Row rows[] = {
        {__LINE__, Model::Single, "_0", '4', 1, 1, 4, "switched on: the caller initialises the printer again"},
        {__LINE__, Model::Single, "_1", '2', 0, 2, 2, "on already; 57.5 mm kept in 0x40004, never written"},
        {__LINE__, Model::Single, "_1", '7', 0, 9, 2, "an unknown width leaves 0x40004"},
        {__LINE__, Model::MarkPaper, "_1", '5', 0, 0, 3, "the black-mark models read the direction too"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        fake->clearWrites();
        fake->script(kPowerQuery, withNul(row.notice));
        fake->script(kRecordRequest, withNul(core({'_', 0x40})));
        fake->script(kWidthRequest, widthReply(row.width));
        fake->script(kSwitch8Request, switch8Reply("22222212"));
        mltOptions->SetOption(5, 2, 0);
        property.SetPropertyNumber(stid::LineWidthMax, 9, 0, 1);
        LONG report = -1, ext = -1;
        auto [r, ms] = Drive([&] { return Make(row.model).CheckSecondGenerationSettings(&report, &ext); });
        EXPECT_EQ(r, OPOS_SUCCESS);
        EXPECT_EQ(report, row.report);
        EXPECT_EQ(property.GetPropertyNumber(stid::LineWidthMax, 0, 1), row.index);
        EXPECT_EQ(Writes().size(), row.writes);
    }
}

TEST_F(ImpactSettingStepsTest, TheBlackMarkRestartEndsOnItem6)
{
    // In group Ptrs_E the ready item is 5; the printer went (item 4) and reports item 6 only.
    iocore::fake::clearStateItems();
    iocore::fake::setStateItem(4, -1, 1);
    iocore::fake::setStateItem(6, -1, 1);
    LONG report = -1, ext = -1;
    auto single = Make(Model::Single);
    auto [r1, ms1] = Drive([&] { return single.WaitForPrinterReady(&report, &ext); }, 500);
    EXPECT_EQ(r1, OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NOT_READY);
    EXPECT_EQ(report, 0);
    EXPECT_GE(ms1, 30000u) << "the Ptrs_E restart wait";
    auto mark = Make(Model::MarkPaper);
    auto [r2, ms2] = Drive([&] { return mark.WaitForPrinterReady(&report, &ext); }, 500);
    EXPECT_EQ(r2, OPOS_SUCCESS);
    EXPECT_EQ(report, 1);
    EXPECT_LT(ms2, 1000u);
    EXPECT_EQ(Make(Model::MarkPaper, SetupRoad::Claim, u"Ptrs_S").RestartWaitMs(), 10000u);
}

}   // namespace
}   // namespace posprinter::testing
