// The set-up steps both set-up roads share, on the device core's double: the requests they send,
// how they read the replies (short ones are unusable), the NV key list in blocks, the custom values,
// and the waits for a restarted printer per device group on the manual clock.
#include "platform/opos/OposConstants.h"
#include "platform/ui/MessageBox.h"
#include "printerkit/parts/CPtrDevicePreparationParts.h"
#include "printerkit/parts/DeviceSetup.h"
#include "printerkit/parts/tests/IoFixture.h"

#include <string>
#include <vector>

namespace printerkit::testing {
namespace {

using namespace plat::opos;

// The requests, as the command builder makes them.
const CStringEx kSelect = bytes({0x1B, 0x3D, 0x01});
// The fourth and fifth bytes give the length, low byte first: 04 00 announces the four bytes 30 40
// 4B 43 behind it.
const CStringEx kKeyListRequest = bytes({0x1D, 0x28, 0x4C, 0x04, 0x00, 0x30, 0x40, 0x4B, 0x43});
const CStringEx kUserSettingRequest = bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08});
// Here 02 00 announces two bytes, and the last of them, 07, is the number of the value asked for.
const CStringEx kCustomValue7Request = bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x07});

// Copies by iterator, so zero bytes survive. The key list request has 0x00 as its fifth byte, and
// a copy through a C string would end there.
std::string core(const CStringEx& s) { return std::string(s.begin(), s.end()); }

// Images the bookkeeping holds, by key.
class ListedImages : public StoredImages {
public:
    // The position in this list is the index NvImageKey and NvImageBytes take. NvImageKey does not
    // check it, so callers must stay below NvImageCount.
    std::vector<LONG> keys;
    bool download = true;   // the receipt's bitmap 3 is a download image
    LONG NvImageCount() override { return static_cast<LONG>(keys.size()); }
    LONG NvImageKey(LONG index) override { return keys[static_cast<size_t>(index)]; }
    // The bytes carry the index, not the key, so a test can tell from a write which entry was
    // sent: key 8835 at index 1 gives A0 01.
    LONG NvImageBytes(LONG index, CStringEx& out) override
    {
        out = bytes({0xA0, static_cast<int>(index)});
        return 0;
    }
    // A removal moves the later keys down one index, so a loop that counts upwards while removing
    // would skip an entry. A key that is not listed changes nothing.
    void RemoveNvImage(LONG key) override { std::erase(keys, key); }
    LONG BitmapKind(LONG station, LONG number) override
    {
        // The condition binds before the ?:, so 0x08 comes back for bitmap 3 of station 0 while
        // download is set, and 0 for any other station or number.
        return download && station == 0 && number == 3 ? 0x08 : 0;
    }
    // Marked 0xB0 where the NV images have 0xA0, so the last two bytes of a write show which kind
    // of image went out.
    LONG BitmapDownloadBytes(LONG, LONG number, CStringEx& out) override
    {
        out = bytes({0xB0, static_cast<int>(number)});
        return 0;
    }
};

class DeviceSetupTest : public OutputFixture {
protected:
    void SetUp() override
    {
        // The base goes first: OpenIO and the property calls below work on what the base fixture
        // has set up.
        OutputFixture::SetUp();
        io = OpenIO();
        property.SetPropertyNumber(pid::NvGraphics, 1, -1, 1);
        property.SetPropertyNumber(stid::Bitmap, 0x30, 0, 1);
        property.SetPropertyNumber(stid::Paper, 0x201, 0, 1);
    }
    // Builds a new DeviceSetup at each call from raw pointers to the fixture's members. Properties
    // and options must be in place before the call, and the result must not outlive the fixture.
    DeviceSetup Make(const std::u16string& group = u"Ptrs_E")
    {
        DeviceSetupParts p;
        p.property = &property;
        // Once SetThaiOption has run, its options replace the base fixture's here, so a later
        // options->SetOption would no longer reach the DeviceSetup.
        p.options = setupOptions ? setupOptions.get() : options.get();
        p.rcmd = rcmd.get();
        p.io = io.get();
        p.state = state.get();
        p.images = &images;
        p.groupId = group;
        return DeviceSetup(p);
    }
    // The Thai one-pass option is read from the device key when the options are made.
    void SetThaiOption(DWORD value)
    {
        HKEY key = nullptr;
        // Opening does not create the key, so it must exist already. A failed ASSERT leaves just
        // this helper; the calling test goes on.
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                                u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Printer1", 0,
                                KEY_ALL_ACCESS, &key),
                  ERROR_SUCCESS);
        RegSetValueExW(key, u"OptionThai1PassDevice", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof value);
        RegCloseKey(key);
        // Must follow the registry write, because the new object reads the value while it is being
        // made. The assignment destroys the previous options, so call Make again afterwards.
        setupOptions = std::make_unique<CPtrOptions>(u"POSPrinter\\Printer1", &propertyPtr);
    }
    std::unique_ptr<TestIO> io;
    std::unique_ptr<CPtrOptions> setupOptions;
    ListedImages images;
};

TEST_F(DeviceSetupTest, AKeyListInTwoBlocksIsAcknowledgedThenCancelled)
{
    // Keys 0 and 8835 travel as 32 32 and 125 125; the first block ends with 0x41, the last with
    // 0x40; a block's NUL is no key.
    fake->script(core(kKeyListRequest), std::string("\x37\x31\x41\x20\x20", 5) + std::string(1, '\0'));
    // The second block is scripted on the acknowledge byte 0x06, so it arrives only if the first
    // block, marked 0x41, was acknowledged.
    fake->script(std::string(1, '\x06'), std::string("\x37\x31\x40\x7D\x7D", 5) + std::string(1, '\0'));
    CStringEx keys;
    // Starts at -1 so that the 0 expected below proves the call wrote it.
    LONG ext = -1;
    auto [r, ms] = Drive([&] { return Make().QueryNvKeyList(0, keys, &ext); });
    EXPECT_EQ(r, OPOS_SUCCESS);
    EXPECT_EQ(ext, 0);
    EXPECT_EQ(keys, bytes({32, 32, 125, 125}));
    const auto w = fake->writes();
    ASSERT_EQ(w.size(), 3u);
    // The select bytes lead the request only; the acknowledge and the cancel that follow are
    // single bare bytes.
    EXPECT_EQ(w[0], core(kSelect) + core(kKeyListRequest));
    EXPECT_EQ(w[1], std::string(1, '\x06'));
    EXPECT_EQ(w[2], std::string(1, '\x18'));
    EXPECT_EQ(NvKeyCode(0), bytes({32, 32}));
    // Two bytes from 32 to 125 give 94 values each, so 94 * 94 = 8836 codes, keys 0 to 8835. The
    // top one checks out: (125 - 32) * 94 + (125 - 32) = 8835.
    EXPECT_EQ(NvKeyCode(8835), bytes({125, 125}));
}

TEST_F(DeviceSetupTest, RepliesAndTheirReadings)
{
    struct Row {
        int line;
        const char* what;
        std::string reply;   // the printer's answer to the step's request ("" none)
        LONG result, ext;
        const char* source;
    };
    // Built by count, since appending the literal "\0" would add nothing. It counts towards the
    // reply's length: row 3 has 2 + 8 + 1 = 11 bytes, row 4 has 4, row 8 has 7 and row 9 has 12.
    const std::string nul(1, '\0');
    // Rows 5 and 7 are both four bytes long with the NUL, yet one fails and the other succeeds.
    // The third byte therefore has to be judged before the length: only a '7' reply needs a fifth
    // byte. The paper width and free space rows fail with an extended code of 0, the other
    // failures with OPOS_EX_NO_REPLY.
    const Row rows[] = {
        {/* 0 */ __LINE__, "key list", std::string("\x37\x31\x42\x20\x20", 5) + nul, OPOS_E_ILLEGAL,
         OPOS_EX_NO_REPLY, "a block that is neither last nor followed: unusable"},
        {/* 1 */ __LINE__, "key list", std::string("\x37\x31", 2) + nul, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY,
         "a block shorter than its three header bytes"},
        {/* 2 */ __LINE__, "key list", "", OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, "no reply in 5000 ms"},
        {/* 3 */ __LINE__, "paper width", std::string("\x37\x21", 2) + "xxxxx1xx" + nul, OPOS_SUCCESS, 0,
         "eighth byte '1' of ten or more: width 1"},
        {/* 4 */ __LINE__, "paper width", std::string("\x37\x21", 2) + "x" + nul, OPOS_E_ILLEGAL, 0,
         "a reply of nine bytes or fewer gives 106 with 0"},
        {/* 5 */ __LINE__, "custom value 7", std::string("\x37\x27\x37", 3) + nul, OPOS_E_ILLEGAL,
         OPOS_EX_NO_REPLY, "a reply too short for its fifth byte is unusable"},
        {/* 6 */ __LINE__, "custom value 7", std::string("\x37\x27\x37\x30\x31", 5) + nul, OPOS_SUCCESS, 0,
         "'7' reply with a fifth byte '1': present and enabled"},
        {/* 7 */ __LINE__, "custom value 7", std::string("\x37\x27\x36", 3) + nul, OPOS_SUCCESS, 0,
         "a reply of another kind is no error: the feature stays off"},
        {/* 8 */ __LINE__, "nv free", std::string("\x37\x21", 2) + "1234" + nul, OPOS_SUCCESS, 0,
         "the number from the third byte on"},
        {/* 9 */ __LINE__, "nv free", std::string("\x37\x21", 2) + "123456789" + nul, OPOS_E_ILLEGAL, 0,
         "a reply of eleven bytes or more is not believed: 106 with 0"},
        {/* 10 */ __LINE__, "printer info", std::string("\x5F\x31\x32", 3) + nul, OPOS_E_ILLEGAL,
         OPOS_EX_NO_REPLY, "a value reply without its four digits"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        // Held as a std::string so that the comparisons below compare text, not pointers.
        const std::string what = row.what;
        fake->clearWrites();
        // The reply is tied to the select bytes instead of one step's request, so the same line
        // serves all five steps. An empty reply scripts nothing, which leaves the step to wait its
        // time out.
        if (!row.reply.empty()) fake->script(core(kSelect), row.reply);
        // Without this option ReadCustomValue7 sends no request, and rows 5 to 7 would have no
        // reply to read.
        SetThaiOption(1);
        LONG ext = -1, out = -7;
        CStringEx keys;
        auto [r, ms] = Drive([&] {
            DeviceSetup s = Make();
            if (what == "key list") return s.QueryNvKeyList(0, keys, &ext);
            if (what == "paper width") return s.ReadPaperWidth(&out, &ext);
            if (what == "custom value 7") return s.ReadCustomValue7(Exclusive::No, &ext);
            if (what == "nv free") return s.QueryNvFreeSpace(0, &out, &ext);
            // Any name not matched above ends here, so a misspelt name in a new row would quietly
            // run the printer info query.
            return s.QueryPrinterInfo(&out, &ext);
        });
        EXPECT_EQ(r, row.result);
        EXPECT_EQ(ext, row.ext);
        if (what == "paper width" && r == OPOS_SUCCESS) {
            EXPECT_EQ(out, 1);
        }
        if (what == "nv free" && r == OPOS_SUCCESS) {
            EXPECT_EQ(out, 1234);
        }
        if (what == "custom value 7" && r == OPOS_SUCCESS) {
            // The third byte tells the kind: '7' in row 6 gives 1, '6' in row 7 gives 0. Both rows
            // share one property store, so row 7 also shows that the 1 left by row 6 is
            // overwritten, not merely left unset.
            const LONG on = row.reply[2] == '7' ? 1 : 0;
            EXPECT_EQ(property.GetPropertyNumber(pid::CustomValue7Present, -1, 1), on);
            EXPECT_EQ(property.GetPropertyNumber(pid::ThaiOnePass, -1, 1), on);
        }
        if (row.reply.empty()) {
            EXPECT_GE(ms, DeviceSetup::kReplyWaitMs);
        }
        if (what == "key list" && r != OPOS_SUCCESS) {
            // The block in row 0 does carry the key 32 32, but a list that fails hands out nothing
            // of what it had gathered.
            EXPECT_TRUE(keys.empty());
        }
    }
}

TEST_F(DeviceSetupTest, CustomValue7CarriesA16BitTagAndVietnameseKeepsTheSwitchOff)
{
    SetThaiOption(1);
    // Set before the read, because the font name decides the switch: the value is still recorded
    // as present while ThaiOnePass stays 0.
    property.SetPropertyString(pid::MultilingualFontName, u"VIETNAMESE", -1, 1);
    fake->script(core(kCustomValue7Request), std::string("\x37\x27\x37\x30\x31", 5) + std::string(1, '\0'));
    LONG ext = -1;
    auto [r, ms] = Drive([&] { return Make().ReadCustomValue7(Exclusive::No, &ext); });
    EXPECT_EQ(r, OPOS_SUCCESS);
    EXPECT_EQ(property.GetPropertyNumber(pid::CustomValue7Present, -1, 1), 1);
    EXPECT_EQ(property.GetPropertyNumber(pid::ThaiOnePass, -1, 1), 0) << "VIETNAMESE forces 0";
    const auto w = fake->writes();
    ASSERT_EQ(w.size(), 1u);
    // ESC = 1, the request, then ESC ( s 4 0 '1' 'A' nL nH.
    const std::string head =
        core(kSelect) + core(kCustomValue7Request) + std::string("\x1B\x28\x73\x04\x00\x31\x41", 7);
    // The length 04 00 in the head counts '1', 'A', nL and nH. The last two are the 16-bit tag,
    // whose value is left open here, so just their presence is checked by size.
    ASSERT_EQ(w[0].size(), head.size() + 2);
    EXPECT_EQ(w[0].substr(0, head.size()), head);

    // Without the Thai option nothing is asked and the value counts as absent.
    fake->clearWrites();
    // The property still holds 1 from the first half, so the 0 expected at the end shows that the
    // read clears it even though it sends nothing.
    SetThaiOption(0);
    property.SetPropertyString(pid::MultilingualFontName, u"", -1, 1);
    auto [r2, ms2] = Drive([&] { return Make().ReadCustomValue7(Exclusive::No, &ext); });
    EXPECT_EQ(r2, OPOS_SUCCESS);
    EXPECT_TRUE(fake->writes().empty());
    EXPECT_EQ(property.GetPropertyNumber(pid::CustomValue7Present, -1, 1), 0);
}

TEST_F(DeviceSetupTest, AFixedPaperTypeAnswersWithoutASecondRequest)
{
    // The value 0x0C00: digits 0 0 C 0, the last the most significant.
    fake->script(core(kSelect), std::string("\x5F\x30\x30\x3C\x30", 5) + std::string(1, '\0'));
    // In the scripted reply each digit sits in the low four bits of its byte, least significant
    // first: 0x3C is 12 with weight 256, and 12 * 256 = 3072 = 0x0C00.
    LONG answer = -7, fixed = -7, ext = -1;
    auto [r, ms] = Drive([&] { return Make().CheckCustomValue116(&answer, &fixed, Exclusive::No, &ext); });
    EXPECT_EQ(r, OPOS_SUCCESS);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(fixed, 1);
    // The one write is the printer info request. The fixed type already answers the question, so a
    // second write would mean the custom value was asked for as well.
    EXPECT_EQ(fake->writes().size(), 1u) << "no custom-value request";
}

TEST_F(DeviceSetupTest, SyncDropsImagesThePrinterLacksAndRewriteSendsEveryImage)
{
    options->SetOption(setupoption::BmpNvram, 1, 0);
    // The scripted reply is a single last block, 0x40, with the pairs 20 20 and 7D 7D, which are
    // keys 0 and 8835. Key 1 is missing from it and has to go.
    images.keys = {0, 1, 8835};
    fake->script(core(kKeyListRequest),
                 std::string("\x37\x31\x40\x20\x20\x7D\x7D", 7) + std::string(1, '\0'));
    LONG ext = -1;
    auto [r, ms] = Drive([&] { return Make().SyncNvImageList(&ext); });
    EXPECT_EQ(r, OPOS_SUCCESS);
    EXPECT_EQ(images.keys, (std::vector<LONG>{0, 8835}));

    fake->clearWrites();
    auto [r2, ms2] = Drive([&] { return Make().RewriteNvImages(&ext); });
    EXPECT_EQ(r2, OPOS_SUCCESS);
    const auto w = fake->writes();
    // Two images are left after the sync, so 1 + 2 = 3 writes. The delete must come first, or it
    // would wipe the images just sent.
    ASSERT_EQ(w.size(), 3u) << "delete all, then each image";
    EXPECT_EQ(w[0].substr(0, 3), core(kSelect));
    // Each image with the station settings in front.
    EXPECT_TRUE(w[1].ends_with(std::string("\xA0\x00", 2)));
    // Key 8835 moved from index 2 to index 1 when key 1 was dropped, hence 01 here.
    EXPECT_TRUE(w[2].ends_with(std::string("\xA0\x01", 2)));

    // No station keeps NV images: nothing to rewrite.
    fake->clearWrites();
    // 0x08 shares no bit with the 0x30 from SetUp. The list still holds two keys, so it is the
    // station's setting, not an empty list, that stops the rewrite.
    property.SetPropertyNumber(stid::Bitmap, 0x08, 0, 1);
    auto [r3, ms3] = Drive([&] { return Make().RewriteNvImages(&ext); });
    EXPECT_EQ(r3, OPOS_SUCCESS);
    EXPECT_TRUE(fake->writes().empty());

    // Download images go again, NV ones are not the resend's.
    auto [r4, ms4] = Drive([&] { return Make().ResendDownloadImages(0, &ext); });
    EXPECT_EQ(r4, OPOS_SUCCESS);
    // An ASSERT, because the next line reads the first write. Bitmap 3 is the only one the double
    // calls a download image, so exactly one goes out, ending in B0 03.
    ASSERT_EQ(fake->writes().size(), 1u);
    EXPECT_TRUE(fake->writes()[0].ends_with(std::string("\xB0\x03", 2)));
}

// The images' recovery gives the printer 50 ms to take the download images it sent again; with
// none to send it has nothing to take and goes on at once.
TEST_F(DeviceSetupTest, TheImagesRecoveryPausesOnlyAfterImagesSentAgain)
{
    CPtrDevicePreparationParts parts;
    // Four parts stay null, so RecoverImages has to manage with the ones given here.
    parts.SetParts(state.get(), nullptr, &property, options.get(), rcmd.get(), nullptr, &images, io.get(),
                   nullptr, nullptr);
    for (bool download : {true, false}) {
        SCOPED_TRACE(download ? "a download image" : "no download image");
        images.download = download;
        fake->clearWrites();
        LONG ext = -1;
        auto [r, ms] = Drive([&] { return parts.RecoverImages(&ext); }, 5);
        EXPECT_EQ(r, OPOS_SUCCESS) << ext;
        EXPECT_EQ(fake->writes().size(), download ? 1u : 0u);
        if (download)
            EXPECT_GE(ms, 50u);
        else
            EXPECT_LT(ms, 50u);
    }
}

TEST_F(DeviceSetupTest, WaitForTheRestartedPrinterPerGroup)
{
    struct Row {
        int line;
        std::u16string group;
        LONG memorySwitch, capPower;
        SetupRoad road;
        std::vector<LONG> items;   // receipt state items that are set
        DWORD timeout;
        LONG result;
        // The time allowed runs from atLeastMs inclusive to belowMs exclusive, which leaves 1000
        // ms of slack for polling.
        std::uint64_t atLeastMs, belowMs;
        const char* source;
    };
    // Row 0 has half of 10000 ms, 5000 ms, as its first phase and waits it out because item 4 is
    // never set. In row 1 half of 30000 would be cut to 5000, but item 4 ends the phase at once.
    // Rows 3 and 4 differ just in the road, and rows 4 and 5 just in item 5 against item 6, so
    // each pair isolates one choice.
    const Row rows[] = {
        {/* 0 */ __LINE__,
         u"",
         1,
         1,
         SetupRoad::Claim,
         {5},
         10000,
         OPOS_SUCCESS,
         5000,
         6000,
         "no group: item 5, after the first phase of half the time (at most 5000 ms)"},
        {/* 1 */ __LINE__,
         u"Ptrs_E",
         1,
         1,
         SetupRoad::Claim,
         {4, 5},
         30000,
         OPOS_SUCCESS,
         0,
         1000,
         "Ptrs_E: item 5; the printer went (item 4) so the first phase ends at once"},
        {/* 2 */ __LINE__,
         u"Ptrs_E",
         0,
         0,
         SetupRoad::Claim,
         {},
         10000,
         OPOS_E_ILLEGAL,
         10000,
         11000,
         "not back within the time: 106 with 10019"},
        {/* 3 */ __LINE__,
         u"Ptrs_S",
         1,
         1,
         SetupRoad::Claim,
         {4, 5},
         10000,
         OPOS_SUCCESS,
         0,
         1000,
         "Ptrs_S on the claim road also takes item 5"},
        {/* 4 */ __LINE__,
         u"Ptrs_S",
         1,
         1,
         SetupRoad::Enable,
         {4, 5},
         10000,
         OPOS_E_ILLEGAL,
         10000,
         11000,
         "the enable road waits for item 6 with the memory switch"},
        {/* 5 */ __LINE__,
         u"Ptrs_S",
         1,
         1,
         SetupRoad::Enable,
         {4, 6},
         10000,
         OPOS_SUCCESS,
         0,
         1000,
         "item 6 comes"},
        {/* 6 */ __LINE__,
         u"Ptrs_P",
         1,
         0,
         SetupRoad::Enable,
         {4, 5},
         10000,
         OPOS_SUCCESS,
         3000,
         4000,
         "Ptrs_P without power reporting: item 5, then 3000 ms to settle"},
        {/* 7 */ __LINE__,
         u"Ptrs_P",
         1,
         1,
         SetupRoad::Claim,
         {4, 5},
         10000,
         OPOS_E_ILLEGAL,
         10000,
         11000,
         "Ptrs_P with power reporting and the memory switch: item 6"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        iocore::fake::clearStateItems();
        // First the items 4 to 8 are set to 0, then the row's own to 1. The other order would wipe
        // the row's items.
        for (LONG item : {4, 5, 6, 7, 8}) iocore::fake::setStateItem(item, -1, 0);
        for (LONG item : row.items) iocore::fake::setStateItem(item, -1, 1);
        property.SetPropertyNumber(pid::MemorySwitch, row.memorySwitch, -1, 1);
        property.SetPropertyNumber(pid::CapPowerReporting, row.capPower, -1, 1);
        LONG ready = -1, ext = -1;
        auto [r, ms] = Drive(
            [&] { return Make(row.group).WaitForPrinterReady(row.timeout, row.road, &ready, &ext); }, 100);
        EXPECT_EQ(r, row.result);
        // The extended code and the ready flag follow the result: 0 and 1 on success,
        // OPOS_EX_NOT_READY and 0 on a timeout.
        EXPECT_EQ(ext, r == OPOS_SUCCESS ? 0 : OPOS_EX_NOT_READY);
        EXPECT_EQ(ready, r == OPOS_SUCCESS ? 1 : 0);
        EXPECT_GE(ms, row.atLeastMs);
        EXPECT_LT(ms, row.belowMs);
    }
    // The state items belong to the fake, not to the fixture, so they would otherwise carry over
    // into later tests.
    iocore::fake::clearStateItems();
}

// The claim's firmware notices: a box for each unless the FirmVersion option is 1; only the older
// firmware's warning fails the check.
TEST_F(DeviceSetupTest, FirmwareNoticesAndTheirQuietOption)
{
    struct Row {
        int line;
        LONG option;
        FirmwareAge age;
        LONG result;
        UINT icon;   // 0: no box
        const char16_t* starts;
        const char* source;
    };
    const Row rows[] = {
        {/* 0 */ __LINE__, 0, FirmwareAge::Newer, OPOS_SUCCESS, MB_ICONINFORMATION,
         u"The firmware version is newer", "a newer firmware only informs"},
        {/* 1 */ __LINE__, 0, FirmwareAge::Older, OPOS_E_ILLEGAL, MB_ICONWARNING,
         u"The firmware version is too old", "an older firmware warns and fails"},
        {/* 2 */ __LINE__, 1, FirmwareAge::Newer, OPOS_SUCCESS, 0, u"",
         "the option keeps the information back"},
        {/* 3 */ __LINE__, 1, FirmwareAge::Older, OPOS_SUCCESS, 0, u"",
         "the option keeps the warning back too"},
    };
    // Boxes are answered in code, so the notices return without a user.
    plat::ui::answerMessageBoxesWith(IDOK);
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        plat::ui::clearMessageBoxes();
        options->SetOption(setupoption::FirmVersion, row.option, 0);
        const LONG r = row.age == FirmwareAge::Newer ? ShowFirmwareNewerNotice(options.get())
                                                     : ShowFirmwareOlderNotice(options.get());
        EXPECT_EQ(r, row.result);
        const auto boxes = plat::ui::messageBoxes();
        // The count is asserted because boxes[0] is read below; rows without an icon expect no box
        // and stop at the continue.
        ASSERT_EQ(boxes.size(), row.icon ? 1u : 0u);
        if (!row.icon) continue;
        EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | row.icon));
        // rfind from position 0 can match just at the start, so this is a prefix check and the
        // rest of the text stays free.
        EXPECT_EQ(boxes[0].text.rfind(row.starts, 0), 0u);
    }
    plat::ui::clearMessageBoxes();
    plat::ui::answerMessageBoxesByDefault();
}

}   // namespace
}   // namespace printerkit::testing
