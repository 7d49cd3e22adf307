// The multi-byte C38 and C382 device-preparation parts on the device core's double: the settings
// step's exchanges (the multilingual setting twice on C38, once on C382; the C382 GS I n width into
// the receipt's record; its paper type unanswered: 10003) and the identity's Thai list switch
// (0x203EC) when the printer's font is not read.
#include "posprinter/models/standard/c38/CPtrC38DevicePreparationParts.h"
#include "posprinter/models/standard/c38/CPtrC38Parts.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/shared/tests/PreparationDoubles.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"

#include <algorithm>
#include <memory>
#include <string>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

std::string core(const CStringEx& s) { return std::string(s.begin(), s.end()); }

const std::string kCustomValue7 = core(bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x07}));
const std::string kCustomValue116 = core(bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x74}));
const std::string kSettingRequest = core(bytes({0x1D, 0x49, 0x6E}));

class C38PartsTest : public OutputFixture {
protected:
    void SetUp() override
    {
        OutputFixture::SetUp();
        propertyPtr = &recording;
        io = OpenIO();
        familyRcmd = std::make_unique<CPtrC38MltRcmd>(&propertyPtr);
        recording.SetPropertyNumber(pid::ModelId, 104, -1, 1);
        recording.SetPropertyNumber(pid::InfoKind, 2, -1, 1);
    }
    std::unique_ptr<CPtrC38MltDevicePreparationParts> Make(bool c382)
    {
        std::unique_ptr<CPtrC38MltDevicePreparationParts> parts;
        if (c382)
            parts = std::make_unique<CPtrC382MltDevicePreparationParts>();
        else
            parts = std::make_unique<CPtrC38MltDevicePreparationParts>();
        parts->SetParts(state.get(), nullptr, &recording, options.get(), familyRcmd.get(), &info, nullptr,
                        io.get(), nullptr, nullptr);
        parts->SetDeviceName(u"POSPrinter\\Printer1");
        return parts;
    }
    size_t Writes(const std::string& part)
    {
        const auto w = fake->writes();
        return static_cast<size_t>(std::count_if(
            w.begin(), w.end(), [&](const std::string& one) { return one.find(part) != std::string::npos; }));
    }

    RecordingProperty recording;
    TableInfo info;
    std::unique_ptr<CPtrC38MltRcmd> familyRcmd;
    std::unique_ptr<TestIO> io;
};

TEST_F(C38PartsTest, TheSettingsStepOfEachGeneration)
{
    struct Row {
        int line;
        bool c382;
        LONG receiptSettings;   // 0x4002A of the receipt
        bool paperTypeAnswered;
        LONG result, ext;
        size_t multilingual, settingRequests;
        LONG record;   // the receipt's 0x40004 afterwards, -5 untouched
        const char* source;
    };
    const Row rows[] = {
        {__LINE__, false, 0, true, OPOS_SUCCESS, 0, 2, 0, -5,
         "C38: the common step and the multilingual setting again"},
        {__LINE__, true, 0, true, OPOS_SUCCESS, 0, 1, 1, 1, "C382: GS I n, the multilingual setting once"},
        {__LINE__, true, 0x200, false, OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER, 0, 1, 1,
         "C382: the paper type unanswered is 10003, not 10007"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        fake->clearWrites();
        fake->script(kSettingRequest, core(bytes({0x3D, 0x6E, 0x41, 0x00})), true);
        fake->script(kCustomValue7, core(bytes({0x37, 0x27, 0x37, 0x1F, 0x31, 0x00})), true);
        if (row.paperTypeAnswered)
            fake->script(kCustomValue116, std::string("7'116\x1F") + "1" + std::string(1, '\0'), true);
        recording.SetPropertyNumber(stid::Paper, row.receiptSettings, 0, 1);
        recording.SetPropertyNumber(stid::LineWidthMax, -5, 0, 1);
        auto parts = Make(row.c382);
        LONG ext = -7;
        auto [r, ms] = Drive([&] { return parts->SetupDevice(&ext); });
        (void)ms;
        EXPECT_EQ(r, row.result);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(Writes(kCustomValue7), row.multilingual);
        EXPECT_EQ(Writes(kSettingRequest), row.settingRequests);
        EXPECT_EQ(recording.GetPropertyNumber(stid::LineWidthMax, 0, 1), row.record);
        if (row.result == OPOS_SUCCESS) {
            EXPECT_EQ(recording.GetPropertyNumber(pid::CustomValue7Present, -1, 1), 1);
            EXPECT_EQ(recording.GetPropertyNumber(pid::ThaiAllowed, -1, 1), 1) << "copied from 0x103FA";
        }
    }
}

// A printer whose font is not read (CapCharacterSet not 11): the C382 parts leave 0x203EC as an
// earlier preparation set it, the C38 parts clear it.
TEST_F(C38PartsTest, TheThaiListSwitchWithoutAFontText)
{
    recording.SetPropertyNumber(pid::CapCharacterSet, 998, -1, 1);
    for (bool c382 : {false, true}) {
        SCOPED_TRACE(c382 ? "C382" : "C38");
        recording.SetPropertyNumber(pid::SingleByteMultilingual, 1, -1, 1);
        info.numbers = {{8, 0}, {1, 104}};
        info.texts = {{10, "TALVO"}, {9, "1.00"}, {13, "THAI 1 PASS"}};
        auto parts = Make(c382);
        LONG ext = -7;
        EXPECT_EQ(parts->VerifyDevice(&ext), OPOS_SUCCESS);
        EXPECT_EQ(ext, 0);
        EXPECT_EQ(recording.GetPropertyNumber(pid::SingleByteMultilingual, -1, 1), c382 ? 1 : 0);
    }
    // A maker text with a trailing blank is another printer.
    info.texts[10] = "TALVO ";
    auto parts = Make(false);
    LONG ext = 0;
    EXPECT_EQ(parts->VerifyDevice(&ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_PRINTER);
}

}   // namespace
}   // namespace posprinter::testing
