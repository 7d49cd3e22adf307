// The N613 and N613II device-preparation parts on the device core's double with a manual clock:
// the settings each class runs on the preparation road (the paper width read and write, the font
// mode, the direction; the N613II width kept in 0x40004 and never written) and the N613II identity
// check, the same as the claim's.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/impact/common/ImpactIds.h"
#include "posprinter/models/impact/common/CPtrN613DevicePreparationParts.h"
#include "posprinter/models/impact/common/CPtrN613Options.h"
#include "posprinter/models/impact/common/CPtrN613Parts.h"
#include "posprinter/models/impact/n613ii/CPtrN613IIDevicePreparationParts.h"
#include "posprinter/models/shared/tests/PreparationDoubles.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <memory>
#include <string>

namespace posprinter::testing {
namespace {

using namespace printerkit::testing;
using namespace plat::opos;

// Builds the string byte by byte so that zero bytes inside a command are kept; a string made from
// a plain literal would end at the first one.
std::string core(std::initializer_list<int> b)
{
    std::string s;
    for (int x : b) s.push_back(static_cast<char>(x));
    return s;
}
// The count constructor is needed because appending the literal "\0" would add nothing.
std::string withNul(const std::string& s) { return s + std::string(1, '\0'); }

const std::string kSelect = core({0x1B, 0x3D, 0x01});
const std::string kWidthRequest = core({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x03});
const std::string kFontRequest = core({0x1D, 0x49, 0x45});
const std::string kSwitch8Request = core({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08});
const std::string kSettingIn = core({0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E});

class ImpactPreparationPartsTest : public OutputFixture {
protected:
    void SetUp() override
    {
        OutputFixture::SetUp();
        // The builder gets the address of propertyPtr, which is pointed at the recording double a
        // few lines below.
        rcmd = std::make_unique<CPtrN613Rcmd>(&propertyPtr);
        rcmdPtr = rcmd.get();
        io = OpenIO();
        propertyPtr = &recording;
        recording.SetPropertyNumber(pid::InfoKind, 2, -1, 1);
        recording.SetPropertyNumber(pid::ModelId, 13, -1, 1);
        recording.SetPropertyNumber(pid::MemorySwitch, 1, -1, 1);
        // Bit 0 lets the paper width be asked; without it the width steps return before sending.
        recording.SetPropertyNumber(stid::Paper, 0x1, 0, 1);
        recording.SetPropertyNumber(8548, 11, -1, 1);
        // No paper index gives 9, so a test can tell whether LineWidthMax was set.
        recording.SetPropertyNumber(stid::LineWidthMax, 9, 0, 1);
        mltOptions = std::make_unique<CPtrN613MltBMOptions>(u"POSPrinter\\Printer1", &propertyPtr);
        // Option 5 wants index 1 while the scripted printer answers index 0, so the width differs
        // and has to be written.
        mltOptions->SetOption(5, 1, 0);
        // In the black-mark wait, item 4 ends the first phase and item 5 the second.
        for (LONG item : {4, 5}) iocore::fake::setStateItem(item, -1, 1);
    }
    // The parts receive raw pointers to the fixture's members, which keep ownership, so the parts
    // must not outlive the fixture.
    template <class Parts> std::unique_ptr<Parts> Make()
    {
        auto parts = std::make_unique<Parts>();
        parts->SetParts(state.get(), nullptr, &recording, mltOptions.get(), rcmd.get(), &info, nullptr, io.get(),
                        nullptr, nullptr);
        parts->SetDeviceName(u"POSPrinter\\Printer1");
        return parts;
    }
    // Replies are keyed by the request without the select prefix, though the recorded writes carry
    // it.
    void Script()
    {
        // The literal is split because the hex escape would otherwise take the digits "03" into
        // itself. Byte 4 is '5', index 0.
        fake->script(kWidthRequest, withNul(std::string("7\x27" "03") + '5'));
        fake->script(kFontRequest, withNul("_CHINA GB2312"));
        // Byte 8, counted from the '7' as 0, is the '1': direction 1.
        fake->script(kSwitch8Request, withNul("7!22222212"));
    }

    RecordingProperty recording;
    TableInfo info;
    std::unique_ptr<TestIO> io;
    std::unique_ptr<CPtrN613MltBMOptions> mltOptions;
};

// The rows add up: width request and write make 2, font request and switch 2 write make 4, and the
// switch 8 request makes 5. The power-on notification is absent although MemorySwitch is 1, as it
// belongs to the claim road.
TEST_F(ImpactPreparationPartsTest, N613ClassesRunTheirSettings)
{
    struct Row {
        int line;
        int kind;   // 0 B, 1 BMlt, 2 BMltBM
        size_t writes;
        const char* source;
    };
    const Row rows[] = {
        {__LINE__, 0, 2, "B: the width asked and written (the option wants 69.5 mm)"},
        {__LINE__, 1, 4, "BMlt: then the font asked and memory switch 2 written"},
        {__LINE__, 2, 5, "BMltBM: then memory switch 8 asked (OptionDontSetMultiCharPrint 1: not written)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        // The writes accumulate otherwise, and the indexes below count from the start of a row.
        fake->clearWrites();
        Script();
        std::unique_ptr<CPtrDevicePreparationParts> parts;
        if (row.kind == 0) parts = Make<CPtrN613BDevicePreparationParts>();
        if (row.kind == 1) parts = Make<CPtrN613BMltDevicePreparationParts>();
        if (row.kind == 2) parts = Make<CPtrN613BMltBMDevicePreparationParts>();
        LONG ext = -1;
        auto [r, ms] = Drive([&] { return parts->SetupDevice(&ext); });
        EXPECT_EQ(r, OPOS_SUCCESS);
        const auto w = fake->writes();
        ASSERT_EQ(w.size(), row.writes);
        EXPECT_EQ(w[0], kSelect + kWidthRequest);
        // Compares only the three select bytes and the command that opens the setting mode; the
        // rest of the write is left open.
        EXPECT_EQ(w[1].substr(0, 3 + kSettingIn.size()), kSelect + kSettingIn) << "the width written";
        EXPECT_EQ(recording.GetPropertyNumber(stid::LineWidthMax, 0, 1), 1);
        if (row.kind >= 1) {
            EXPECT_EQ(w[2], kSelect + kFontRequest);
        }
        if (row.kind == 2) {
            EXPECT_EQ(w[4], kSelect + kSwitch8Request);
            // The 1 comes from the scripted reply, since switch 8 is read but not written.
            EXPECT_EQ(recording.GetPropertyNumber(impactid::PaperKind, 0, 1), 1);
        }
        // Back to 9, so that the next row's 1 must come from its own write.
        recording.SetPropertyNumber(stid::LineWidthMax, 9, 0, 1);
    }
}

TEST_F(ImpactPreparationPartsTest, N613IIReadsTheWidthOnlyAndChecksTheIdentity)
{
    Script();
    auto parts = Make<CPtrN613IIBMltBMDevicePreparationParts>();
    // The starting values differ from the expected ones, so an output left untouched shows up.
    LONG value = -2, changed = -1, ext = -1;
    auto [r, ms] = Drive([&] {
        // Each call runs only after the one before succeeded, and the width read is passed on to
        // SetPaperIndex.
        LONG rr = parts->ReadUserSetting(&value, &ext);
        if (rr == OPOS_SUCCESS) rr = parts->SetPaperIndex(value, &changed, &ext);
        if (rr == OPOS_SUCCESS) rr = parts->ReadMultiByteSetting(&ext);
        return rr;
    });
    EXPECT_EQ(r, OPOS_SUCCESS);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(changed, 0);
    // The option still wants 1, so a 0 here shows that the printer's answer won.
    EXPECT_EQ(recording.GetPropertyNumber(stid::LineWidthMax, 0, 1), 0) << "the width read is kept";
    EXPECT_EQ(recording.GetPropertyNumber(impactid::PaperKind, 0, 1), 1);
    const auto w = fake->writes();
    // The two entries are the width request and the switch 8 request; a write would add a third.
    ASSERT_EQ(w.size(), 2u) << "nothing written";
    EXPECT_EQ(w[1], kSelect + kSwitch8Request);

    // The identity: information number 8 not 0 is a wrong printer here as at the claim.
    info.numbers = {{1, 13}, {8, 1}};
    EXPECT_EQ(parts->VerifyDevice(&ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_WRONG_PRINTER);
    // Only number 8 changes from the failing case, so it alone decides the result.
    info.numbers = {{1, 13}, {8, 0}};
    info.texts = {{13, "CHINA GB18030"}};
    EXPECT_EQ(parts->VerifyDevice(&ext), OPOS_SUCCESS);
    // 936 is the code page for simplified Chinese, which goes with the GB18030 font text above.
    EXPECT_EQ(recording.replaced, 936);
}

}   // namespace
}   // namespace posprinter::testing
