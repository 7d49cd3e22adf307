// The label families' device-preparation parts on the device core's double with the family's port
// part: the settings step
// (paper width kept or written with its restart awaited, the paper layout applied, memory switch 8),
// the liner-free width mode, the identity check that accepts the peeler model, and the initial
// settings.
#include "posprinter/models/wide/v13/CPtrV13DevicePreparationParts.h"
#include "posprinter/models/wide/v13/CPtrV13IO.h"
#include "posprinter/models/wide/v13/CPtrV13Options.h"
#include "posprinter/models/wide/v13/CPtrV13Rcmd.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/shared/tests/PreparationDoubles.h"
#include "posprinter/models/wide/v13/V13Ids.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"
#include "printerkit/station/StationIds.h"

#include <memory>
#include <string>
#include <type_traits>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

// Copies by range rather than as a C string, so zero bytes inside a command survive. The requests
// below contain several.
std::string core(const CStringEx& s) { return std::string(s.begin(), s.end()); }

// Built from a count and a character, because converting the literal "\0" to a string would stop
// at the zero and give an empty one.
const std::string kNul(1, '\0');
// The bytes 02 00 are the length, low byte first, of the two bytes that follow. The last one,
// 0x75, is 117, the number that the scripted reply repeats as text.
const CStringEx kWidthRequest = bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x75});
const CStringEx kLayoutRequest = bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x32, 0x50});
const CStringEx kSwitch8Request = bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08});
const CStringEx kSwitch6Request = bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x06});
// Three commands in one string: the first carries "IN", the second sets value 117 to 3A 00, which
// is 58 with the low byte first, and the third carries "OUT". Searching for the whole string also
// checks that nothing comes between them.
const CStringEx kWidthWrite58 = bytes({0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E, 0x1D, 0x28, 0x45, 0x04, 0x00,
                                       0x05, 0x75, 0x3A, 0x00, 0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54});
// The literals are split after each \x1F on purpose. A hex escape takes in all hex digits that
// follow, so "\x1F0" would be read as one character instead of a separator and a zero.
const std::string kLabelLayout = std::string("7980\x1F") + "65\x1F" "0\x1F" "0\x1F" "0\x1F" "0\x1F" "0\x1F" "0\x1F" "576\x1F" + kNul;

class V13PartsTest : public OutputFixture {
protected:
    void SetUp() override
    {
        OutputFixture::SetUp();
        // Redirects the fixture's pointer before the options, port part and builders are made from
        // its address, so that their property access goes to the recording object.
        propertyPtr = &recording;
        // The family's options: OptionPaperWidth absent unless a test sets it.
        options = std::make_unique<CPtrV13Options>(u"POSPrinter\\Printer1", &propertyPtr);
        // The family's port part: it counts the layout reply ('9' second) as a setting reply.
        io = std::make_unique<CPtrV13IO>(&propertyPtr, &statePtr, &rcmdPtr, options.get(), &events, &store);
        LONG ext = 0;
        // The port part must be open and claimed before a preparation step can talk to the
        // scripted printer.
        EXPECT_EQ(io->Open(u"Printer1", &ext), 0);
        EXPECT_EQ(io->Claim(1000), 0);
        familyRcmd = std::make_unique<CPtrV13Rcmd>(&propertyPtr);
        linerFreeRcmd = std::make_unique<CPtrV13LinerFreeRcmd>(&propertyPtr);
        recording.SetPropertyNumber(pid::ModelId, 64, -1, 1);
        recording.SetPropertyNumber(9, 2, -1, 1);   // State idle
        recording.SetPropertyNumber(8516, 1, 0, 1);   // CapRecBarCode
        // Without the option the wanted width is the default, 80, which equals the 80 scripted
        // below, so no write follows. The limits 58 and 80 make 58 an acceptable choice in the
        // tests that set it.
        recording.SetPropertyNumber(v13id::PaperWidthDefaultMm, 80, 0, 1);
        recording.SetPropertyNumber(v13id::PaperWidthMaxMm, 80, 0, 1);
        recording.SetPropertyNumber(v13id::PaperWidthMinMm, 58, 0, 1);
        fake->script(core(kWidthRequest), "7'117\x1F" "80" + kNul, true);
        fake->script(core(kLayoutRequest), kLabelLayout, true);
        fake->script(core(kSwitch8Request), "7!8\x1F" "01000000" + kNul, true);
    }
    // The builder follows from the template argument, but the options follow from whether
    // linerFreeOptions exists, so a liner-free test must create those before calling this. The
    // parts receive raw pointers to objects the fixture owns and must not outlive it.
    template <class Parts> std::unique_ptr<CPtrV13DevicePreparationParts> Make()
    {
        auto parts = std::make_unique<Parts>();
        // The cast gives both branches of the conditional a common pointer type, which two
        // different builder classes would not have by themselves.
        CPtrCommonRcmd* builder = std::is_same_v<Parts, CPtrV13LinerFreeDevicePreparationParts>
                                      ? static_cast<CPtrCommonRcmd*>(linerFreeRcmd.get())
                                      : familyRcmd.get();
        parts->SetParts(state.get(), nullptr, &recording,
                        linerFreeOptions ? static_cast<CPtrOptions*>(linerFreeOptions.get()) : options.get(), builder, &info, nullptr, io.get(), nullptr,
                        nullptr);
        parts->SetDeviceName(u"POSPrinter\\Printer1");
        return parts;
    }
    // Looks inside single writes and does not join neighbours, so a match on a sequence also
    // proves that it was sent in one piece.
    bool wrote(const CStringEx& b)
    {
        for (const std::string& w : fake->writes())
            if (w.find(core(b)) != std::string::npos) return true;
        return false;
    }

    RecordingProperty recording;
    TableInfo info;
    std::unique_ptr<CPtrV13Rcmd> familyRcmd;
    std::unique_ptr<CPtrV13LinerFreeRcmd> linerFreeRcmd;
    std::unique_ptr<CPtrV13LinerFreeOptions> linerFreeOptions;
    // Declared last and therefore destroyed first of these members, before the builders and the
    // recording object.
    std::unique_ptr<CPtrV13IO> io;
};

TEST_F(V13PartsTest, TheSettingsStepKeepsAnEqualWidthAndAppliesTheLayout)
{
    recording.SetPropertyNumber(stid::Paper, 0x4, 0, 1);
    // Starts at 0 so that the 15 checked below can only come from the applied layout.
    recording.SetPropertyNumber(8554, 0, 0, 1);
    auto parts = Make<CPtrV13DevicePreparationParts>();
    // -7 is a value the step does not return, so the 0 expected later shows that ext was really
    // written.
    LONG ext = -7;
    auto [r, ms] = Drive([&] { return parts->SetupDevice(&ext); });
    EXPECT_EQ(r, OPOS_SUCCESS);
    EXPECT_EQ(ext, 0);
    EXPECT_EQ(parts->LastChanged(), 0) << "80 mm as the default: no write";
    EXPECT_TRUE(wrote(cat({bytes({0x1B, 0x3D, 0x01}), kWidthRequest})));
    // The pattern stops before the value, so a write of whatever width to 117 would be caught.
    EXPECT_FALSE(wrote(bytes({0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x75})));
    EXPECT_EQ(recording.GetPropertyNumber(8554, 0, 1), 15) << "die-cut labels with marks";
    EXPECT_EQ(recording.GetPropertyNumber(stid::PaperMode, 0, 1) & 0x1, 1);
    EXPECT_EQ(recording.GetPropertyNumber(v13id::PaperLayoutKind, 0, 1), 2);
    // The same number as the last field of kLabelLayout, 576.
    EXPECT_EQ(recording.GetPropertyNumber(v13id::LineWidthDots, 0, 1), 576);
    EXPECT_EQ(recording.GetPropertyNumber(v13id::FeatureFlag, -1, 1), 1) << "memory switch 8";
}

TEST_F(V13PartsTest, AWidthWriteWaitsForTheRestart)
{
    recording.SetPropertyNumber(stid::Paper, 0x4, 0, 1);
    // Option 35 is the paper width. 58 lies within the limits and differs from the 80 the printer
    // reports, which is what triggers the write.
    options->SetOption(35, 58, 0);
    auto parts = Make<CPtrV13DevicePreparationParts>();
    LONG ext = -7;
    auto [r, ms] = Drive([&] { return parts->SetupDevice(&ext); }, 200);
    EXPECT_TRUE(wrote(kWidthWrite58));
    // The double does not restart: the wait ends after 10 s without a "Ptrs_E" group.
    EXPECT_EQ(r, OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NOT_READY);
    EXPECT_GE(ms, 10000u);
    // The layout is requested after the width is settled, so a failed wait must leave this request
    // unsent.
    EXPECT_FALSE(wrote(kLayoutRequest)) << "the failure ends the step";
}

TEST_F(V13PartsTest, TheLinerFreeWidthModeAndNoWrite)
{
    recording.SetPropertyNumber(stid::Paper, 0x1, 0, 1);
    // Has to exist before Make, which otherwise hands over the family's ordinary options.
    linerFreeOptions = std::make_unique<CPtrV13LinerFreeOptions>(u"POSPrinter\\Printer1", &propertyPtr);
    linerFreeOptions->SetOption(35, 58, 0);
    // Reports 58 in place of the 80 from SetUp. It equals the configured width.
    fake->script(core(kWidthRequest), "7'117\x1F" "58" + kNul, true);
    fake->script(core(kSwitch6Request), "7!6\x1F" "0000100" + kNul, true);
    auto parts = Make<CPtrV13LinerFreeDevicePreparationParts>();
    LONG ext = -7;
    auto [r, ms] = Drive([&] { return parts->SetupDevice(&ext); });
    EXPECT_EQ(r, OPOS_SUCCESS);
    EXPECT_EQ(parts->LastChanged(), 0);
    EXPECT_TRUE(wrote(kSwitch6Request));
    // These are the opening bytes of the settings write in kWidthWrite58, so their absence rules
    // out a write of that form for other values too.
    EXPECT_FALSE(wrote(bytes({0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E}))) << "nothing written";
    // Joined in sending order, so that positions of requests from different writes can be
    // compared.
    std::string all;
    for (const std::string& w : fake->writes()) all += w;
    const size_t width = all.find(core(kWidthRequest)), switch6 = all.find(core(kSwitch6Request));
    ASSERT_NE(width, std::string::npos);
    // find would give npos, the largest value, for a missing switch request and the comparison
    // would hold; the wrote check above excludes that case.
    EXPECT_LT(width, switch6) << "memory switch 6 after the width";
    EXPECT_EQ(recording.GetPropertyNumber(v13id::ColumnMode, 0, 1), 5) << "58 mm with the mode character 1";
    EXPECT_EQ(recording.GetPropertyNumber(stid::LineWidthMax, 0, 1), 1);
}

TEST_F(V13PartsTest, TheIdentityAcceptsThePeelerModel)
{
    struct Row {
        LONG model, status;
        const char* maker;
        bool version;   // item 7 readable
        LONG result, peeler, feature;
        const char* why;
    };
    // Model 77 is accepted although SetUp stores 64 as the model id, and it alone sets the peeler
    // property. A different model, a non-zero status or another maker is refused with one and the
    // same extended code.
    const Row rows[] = {
        {64, 0, "TALVO", true, OPOS_SUCCESS, 0, 1, "the expected model, firmware 3"},
        {77, 0, "TALVO", true, OPOS_SUCCESS, 1, 1, "the peeler model whatever 0x10001"},
        {65, 0, "TALVO", true, OPOS_E_ILLEGAL, 0, 1, "another model"},
        {64, 1, "TALVO", true, OPOS_E_ILLEGAL, 0, 1, "a status byte"},
        {64, 0, "OTHER", true, OPOS_E_ILLEGAL, 0, 1, "another maker"},
        {64, 0, "TALVO", false, OPOS_SUCCESS, 0, 1, "no firmware version: the feature flag stays"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Put back per row, since the peeler row leaves PeelerModel at 1 and would otherwise
        // colour the rows after it.
        recording.SetPropertyNumber(pid::InfoKind, 2, -1, 1);
        recording.SetPropertyNumber(v13id::PeelerModel, 0, -1, 1);
        recording.SetPropertyNumber(v13id::FeatureFlag, 1, -1, 1);
        // Assigning the whole table drops item 7 of the previous row. Without that, the last row
        // would still find a firmware version.
        info.numbers = {{1, row.model}, {8, row.status}};
        if (row.version) info.numbers[7] = 3;
        info.texts = {{10, row.maker}};
        auto parts = Make<CPtrV13DevicePreparationParts>();
        LONG ext = -7;
        EXPECT_EQ(parts->VerifyDevice(&ext), row.result);
        EXPECT_EQ(ext, row.result == OPOS_SUCCESS ? 0 : OPOS_EX_WRONG_PRINTER);
        EXPECT_EQ(recording.GetPropertyNumber(v13id::PeelerModel, -1, 1), row.peeler);
        EXPECT_EQ(recording.GetPropertyNumber(v13id::FeatureFlag, -1, 1), row.feature);
    }
}

TEST_F(V13PartsTest, TheInitialSettings)
{
    recording.SetPropertyNumber(pid::ClearBufferOnError, 1, -1, 1);
    options->SetOption(setupoption::Panel, 1, 0);
    auto parts = Make<CPtrV13DevicePreparationParts>();
    // Opening and claiming may already have sent commands; clearing them leaves just the output of
    // InitializeDevice to search.
    fake->clearWrites();
    LONG ext = -7;
    auto [r, ms] = Drive([&] { return parts->InitializeDevice(&ext); });
    EXPECT_EQ(r, OPOS_SUCCESS);
    // The expected bytes come from the family's own builder, so this test fixes which commands are
    // sent and their order, not their encoding. As wrote searches single writes, the prefix and
    // the six commands must go out together.
    CStringEx want = bytes({0x1B, 0x3D, 0x01});
    for (const CStringEx& part : {familyRcmd->GetCommand(24, 0, -1), familyRcmd->GetCommand(25, 0, 0),
                                  familyRcmd->GetCommand(107, 0, 0, 1), familyRcmd->GetCommand(107, 0, 1, 1),
                                  familyRcmd->GetCommand(108, 0, 2), familyRcmd->GetCommand(106, 0, 0)})
        want.Append(part);
    EXPECT_TRUE(wrote(want)) << "in this order";
    EXPECT_EQ(recording.GetPropertyNumber(502, -1, 1), 0) << "no statistics object";
}

}   // namespace
}   // namespace posprinter::testing
