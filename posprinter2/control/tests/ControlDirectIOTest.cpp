// The control's DirectIO commands on device core B's double: the table's answers in any state, one
// table of the commands on an enabled receipt (arguments, capabilities, modes, the bytes the
// printer receives, the options and values they set), and the commands that wait for the printer
// (the buzzer, the print completion, the maintenance counter) on a ManualClock.
#include "posprinter2/control/tests/ControlFixture.h"

#include "platform/base/Clock.h"
#include "platform/com/Bstr.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <functional>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace posprinter2::testing {

namespace {

using namespace plat::opos;

// The same string goes into the registry and into FakePrinter::get, so the control and the test's
// checks meet at one double. Changing it in one place only would leave the checks watching a
// printer that nobody writes to.
constexpr char16_t kNetworkPort[] = u"NET:127.0.0.1:9100";
constexpr LONG kOptionBmpDownload = 11, kOptionBmpRaster = 12, kOptionCode128Type = 23;

// ESC = 1. The rows whose command builds printer bytes expect it in front of them, while command
// 100 (rows 34 and 35) expects the caller's bytes alone.
const std::string kSelect("\x1B\x3D\x01", 3);

class ControlDirectIOTest : public ControlFixture {
protected:
    void SetUp() override
    {
        // Has to run first: it resets the registry and the printer doubles, which would wipe the
        // settings written below.
        ControlFixture::SetUp();
        // A network port: the drawer kick is offered there only.
        setString(kDeviceKey, u"Port", kNetworkPort);
        setString(kDeviceKey, u"QVPort", kNetworkPort);
        // Replaces the base's pointer, which belongs to the double behind kPortName. The ready
        // report, clearWrites and allWrites all go through this member, so they must reach the
        // network port's double.
        fake = iocore::fake::FakePrinter::get(kNetworkPort);
        // Pattern 1 sounds 2000 ms, pattern 2 500 ms.
        setDword(kDeviceKey, u"OptionSoundMelody", 1);
        setDword(kDeviceKey, u"OptionSoundPatternCount", 2);
        // Position pairs a length with the id in the list below: 2000 belongs to pattern 1 and 500
        // to pattern 2. The expected buzzer waits in the last test are calculated from these
        // lengths, so change both together.
        setString(kDeviceKey, u"OptionSoundPatternLengthList", u"2000,500");
        setString(kDeviceKey, u"OptionSoundPatternIDList", u"1,2");
    }
    void TearDown() override
    {
        iocore::fake::clearStateItems();
        ControlFixture::TearDown();
    }
    // A claimed, enabled and initialised control whose receipt offers what the commands need.
    RecordedControl& makeEnabled()
    {
        // A pinned value wins over whatever the store holds, and SetPropertyNumber cannot change
        // it. The store keeps a reference to this map, not a copy, so row 33 can still turn the
        // buzzer off after the control is built.
        factory.pinned[{pid::Buzzer, -1}] = 1;
        RecordedControl& c = make();
        CPtrBaseProperty* p = c.GetProperty();
        p->SetPropertyNumber(PIDXPtr_PageModeStation, PTR_S_RECEIPT, -1, 1);
        p->SetPropertyNumber(pid::CompletionRequest, 0, -1, 1);   // sent counts as printed
        for (LONG id : {PIDXPtr_CapRecBitmap, PIDXPtr_CapRecBarCode}) p->SetPropertyNumber(id, 1, 0, 1);
        // Station 0 holds the receipt's values. 0x20A is 0x200 + 0x8 + 0x2: row 5 drops 0x200
        // (0x0A) and loses the NV bit images, and row 8 drops 0x2 (0x208) and loses the raster
        // pictures.
        const std::pair<LONG, LONG> receipt[] = {
            {stid::Bitmap, 0x20A}, {stid::FunctionFlags, 0x3}, {stid::PageAreaSelectable, 1}, {stid::DpiX, 180},
            {stid::BasePitchX, 180}};
        for (const auto& [id, v] : receipt) p->SetPropertyNumber(id, v, 0, 1);
        // These are held at station -1, for the device and not for one station. Rows 17 and 26 set
        // them back to 0 to see the commands refused.
        const std::pair<LONG, LONG> device[] = {{pid::MaintenanceCounters, 1}, {pid::MultiTone, 1}};
        for (const auto& [id, v] : device) p->SetPropertyNumber(id, v, -1, 1);
        // Comes last because it forgets the writes so far, so the bytes of claiming and enabling
        // do not show up in a test's expectations.
        enable(c);
        return c;
    }
    // What one DirectIO call leaves behind: its return code and the final state of its three
    // in/out arguments.
    struct Call {
        LONG rc, ext, data;
        std::u16string text;
    };
    // Makes one call with its own BSTR. The extended code starts at -1, so a call that never sets
    // it cannot pass for one that reported 0.
    static Call directIO(RecordedControl& c, LONG command, LONG data, const char16_t* text)
    {
        BSTR s = SysAllocString(text);
        LONG ext = -1;
        Call r{};
        r.rc = c.DirectIO(command, &data, &s, &ext);
        r.ext = ext;
        r.data = data;
        // Copied before the free below. The command may have put another string in s, as the
        // counter command does with its text, so s is read and freed as it stands after the call.
        r.text = s ? std::u16string(plat::com::bstrView(s)) : u"";
        SysFreeString(s);
        return r;
    }
    LONG option(RecordedControl& c, LONG id)
    {
        // Starts at -1, which no row expects, so a lookup that leaves it untouched fails the
        // comparison.
        LONG v = -1;
        c.OptionsPart()->GetOption(id, &v);
        return v;
    }
};

// What the table answers whatever the state: 10002 nothing, a number it does not hold 106/10006,
// -88127 that the dialog exists, and every command refused while the family output mode is on.
TEST_F(ControlDirectIOTest, TheTableInAnyState)
{
    // Built but neither claimed nor enabled, which is why command 1001 further down is refused as
    // not claimed.
    RecordedControl& c = make();
    Call r = directIO(c, 10002, 0, u"");
    EXPECT_EQ(r.rc, OPOS_SUCCESS);
    for (LONG unknown : {106L, 10006L, 0L, -1L}) {
        r = directIO(c, unknown, 0, u"");
        EXPECT_EQ(r.rc, OPOS_E_ILLEGAL) << unknown;
        EXPECT_EQ(r.ext, OPOS_EX_NOT_SUPPORTED) << unknown;
    }
    r = directIO(c, -88127, 0, u"");
    EXPECT_EQ(r.rc, OPOS_SUCCESS);
    // The answer comes back through the data argument, which went in as 0.
    EXPECT_EQ(r.data, 1);
    // A claimed command on a closed device answers as the state check does.
    r = directIO(c, 1001, 100, u"");
    EXPECT_EQ(r.rc, OPOS_E_NOTCLAIMED);
    c.SetFamilyOutputMode(1);
    // 10002 and -88127 succeeded above with the same arguments, so only the mode can be behind
    // their refusal here.
    for (LONG command : {10002L, 110L, -88127L}) {
        r = directIO(c, command, 0, u"");
        EXPECT_EQ(r.rc, OPOS_E_ILLEGAL) << command;
        EXPECT_EQ(r.ext, OPOS_EX_WRONG_MODE) << command;
    }
    // Nothing clears the writes in this test, so this covers building the control as well as every
    // call above.
    EXPECT_TRUE(fake->writes().empty());
}

// Each row gets a control of its own: build and enable, apply the row's setup, forget the writes,
// send one command, compare codes and bytes, then release. No row depends on the state an earlier
// one left.
TEST_F(ControlDirectIOTest, CommandsOnAnEnabledReceipt)
{
    using Setup = std::function<void(RecordedControl&)>;
    using Check = std::function<void(RecordedControl&)>;
    const auto set = [](LONG id, LONG value, LONG station = -1) {
        // Captures by value, because the returned function runs long after this call's parameters
        // are gone.
        return [=](RecordedControl& c) { c.GetProperty()->SetPropertyNumber(id, value, station, 1); };
    };
    const auto expectValue = [](LONG id, LONG value, LONG station = -1) {
        return [=](RecordedControl& c) { EXPECT_EQ(c.GetProperty()->GetPropertyNumber(id, station, 1), value); };
    };
    struct Row {
        LONG command, data;
        const char16_t* text;
        Setup setup;
        LONG rc, ext;
        std::string sent;   // every byte the printer receives
        Check check;
        const char* why;
    };
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    // The final 5 is the image number of row 4, which appends the remaining 0 of FS p and the
    // return to left alignment.
    const std::string nvImage("\x1B\x61\x01\x1D\x4C\x00\x00\x1C\x70\x05", 10);
    // badArgument takes the argument's position in DirectIO: 2 is the data, 3 the text. In row 0,
    // 700 is cut to 510 ms and halved to 255, hence the two FF bytes. In row 25, counter 20 goes
    // out low byte first as 14 00. In row 36, three nibbles leave half a byte over.
    const Row rows[] = {
        /* 0 */ {1001, 700, u"", {}, OPOS_SUCCESS, 0, kSelect + std::string("\x1B\x70\x01\xFF\xFF", 5), {},
                 "a pulse above 510 ms is 510, in 2 ms units"},
        /* 1 */ {1001, -1, u"", {}, OPOS_E_ILLEGAL, badArgument(2), "", {}, "a negative pulse"},
        /* 2 */ {111, 0, u"", {}, OPOS_E_ILLEGAL, badArgument(2), "", {}, "image numbers start at 1"},
        /* 3 */ {111, 256, u"", {}, OPOS_E_ILLEGAL, badArgument(2), "", {}, "image numbers end at 255"},
        /* 4 */ {111, 5, u"-2", {}, OPOS_SUCCESS, 0, kSelect + nvImage + std::string("\x00\x1B\x61\x00", 4), {},
                 "centred: ESC a 1, GS L 0 0, FS p, ESC a 0"},
        /* 5 */ {111, 5, u"", set(stid::Bitmap, 0x0A, 0), OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, "", {},
                 "no NV bit images"},
        /* 6 */ {110, 3, u"", {}, OPOS_E_ILLEGAL, badArgument(2), "", {}, "methods 0 to 2"},
        /* 7 */ {110, 1, u"", {}, OPOS_SUCCESS, 0, "",
                 [this](RecordedControl& c) {
                     // Data 1 has bit 0 set and bit 1 clear, so download is on and raster is off.
                     EXPECT_EQ(option(c, kOptionBmpDownload), 1);
                     EXPECT_EQ(option(c, kOptionBmpRaster), 0);
                 },
                 "bit 0 the download option"},
        /* 8 */ {110, 2, u"", set(stid::Bitmap, 0x208, 0), OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, "", {},
                 "raster pictures not offered"},
        /* 9 */ {110, 0, u"", set(PIDXPtr_CapRecBitmap, 0, 0), OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY, "", {},
                 "no bitmaps on the receipt"},
        /*10 */ {800, 2, u"", {}, OPOS_SUCCESS, 0, "",
                 [this](RecordedControl& c) { EXPECT_EQ(option(c, kOptionCode128Type), 2); }, "Code 128 type 2"},
        /*11 */ {800, 3, u"", {}, OPOS_E_ILLEGAL, badArgument(2), "", {}, "types 0 to 2"},
        /*12 */ {800, 0, u"", set(PIDXPtr_CapRecBarCode, 0, 0), OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY, "", {},
                 "no barcodes on the receipt"},
        /*13 */ {1400, 1, u"", {}, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, "", {}, "no Thai settings"},
        /*14 */ {1400, 1, u"",
                 [](RecordedControl& c) {
                     // Row 13 sends the same command without these two settings and is refused as
                     // not supported.
                     c.GetProperty()->SetPropertyNumber(pid::ThaiAllowed, 1, -1, 1);
                     c.GetProperty()->SetPropertyNumber(pid::ThaiOnePass, 1, -1, 1);
                 },
                 OPOS_SUCCESS, 0, "", expectValue(pid::OnePassThai, 1), "both Thai settings"},
        /*15 */ {1400, 2, u"", {}, OPOS_E_ILLEGAL, badArgument(2), "", {}, "modes 0 and 1"},
        /*16 */ {1600, 1, u"", {}, OPOS_SUCCESS, 0, "", expectValue(pid::MultiToneOutput, 1), "special output on"},
        /*17 */ {1600, 1, u"", set(pid::MultiTone, 0), OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, "", {},
                 "no special output"},
        /*18 */ {1600, 5, u"", {}, OPOS_E_ILLEGAL, badArgument(2), "", {}, "modes 0 and 1"},
        /*19 */ {1900, 0, u"", {}, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, "", {}, "no offline execution"},
        /*20 */ {180, 1, u"", {}, OPOS_SUCCESS, 0, "", {}, "outside page mode"},
        /*21 */ {180, 1, u"",
                 [](RecordedControl& c) {
                     // Row 20 sends the same data outside page mode and succeeds, so entering page
                     // mode here is what turns the answer into a wrong-mode refusal. Any bytes
                     // this setup sends are cleared before the command.
                     CPtrBaseProperty* p = c.GetProperty();
                     for (LONG id : {stid::PageAreaX, stid::PageAreaY, stid::PrintAreaWidth})
                         p->SetPropertyNumber(id, 512, 0, 1);
                     p->SetPropertyNumber(stid::PrintAreaHeight, 120, 0, 1);
                     p->SetPropertyNumber(PIDXPtr_PageModeStation, PTR_S_RECEIPT, -1, 1);
                     p->SetPropertyNumber(PIDXPtr_PageModeDescriptor, 0x0F, 0, 1);
                     c.PageModePart()->PageModePrint(1);
                 },
                 OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE, "", {}, "in page mode"},
        /*22 */ {180, 2, u"", {}, OPOS_E_ILLEGAL, badArgument(2), "", {}, "variants 0 and 1"},
        /*23 */ {180, 1, u"", set(stid::PageAreaSelectable, 0, 0), OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, "", {},
                 "no variant on the receipt"},
        /*24 */ {130, 9, u"", {}, OPOS_E_ILLEGAL, badArgument(2), "", {}, "counters 10 to 70"},
        /*25 */ {130, 20, u"", {}, OPOS_SUCCESS, 0, kSelect + std::string("\x1D\x67\x30\x00\x14\x00", 6), {},
                 "GS g 0"},
        /*26 */ {130, 20, u"", set(pid::MaintenanceCounters, 0), OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, "", {}, "no counters"},
        /*27 */ {160, 0, u"", {}, OPOS_SUCCESS, 0, kSelect + std::string("\x1B\x63\x35\x01", 4), {},
                 "0 disables the buttons"},
        /*28 */ {1500, 1, u"3,500", set(PIDXPtr_AsyncMode, 1), OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE, "", {},
                 "the wait needs synchronous output"},
        /*29 */ {1500, 1, u"3, 500", {}, OPOS_E_ILLEGAL, badArgument(3), "", {}, "a blank"},
        /*30 */ {1500, 1, u"3", {}, OPOS_E_ILLEGAL, badArgument(3), "", {}, "no interval"},
        /*31 */ {1500, 1, u"3,50", {}, OPOS_E_ILLEGAL, badArgument(3), "", {}, "intervals from 100 ms"},
        /*32 */ {1500, 6, u"3,500", {}, OPOS_E_ILLEGAL, badArgument(2), "", {}, "patterns 1-5, 100, 101"},
        /*33 */ {1500, 1, u"3,500", [this](RecordedControl&) { factory.pinned[{pid::Buzzer, -1}] = 0; }, OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, "", {}, "no buzzer"},
        /*34 */ {100, 0, u"", {}, OPOS_SUCCESS, 0, "", {}, "nothing to send"},
        /*35 */ {100, 0, u"AB\x1B" u"d", {}, OPOS_SUCCESS, 0, "AB\x1B" "d", {}, "the bytes as they are"},
        /*36 */ {100, 0, u"123", set(PIDX_BinaryConversion, 1), OPOS_E_ILLEGAL, badArgument(3), "", {},
                 "an odd nibble text"},
        /*37 */ {150, 0, u"", set(pid::CompletionRequest, 1), OPOS_E_ILLEGAL, badArgument(2), "", {},
                 "a wait above 0"},
        /*38 */ {150, 50, u"", set(pid::CompletionRequest, 0), OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, "", {},
                 "no completion request"},
        /*39 */ {301, 0, u"", {}, OPOS_SUCCESS, 0, "", {}, "a network port reconnects"},
        /*40 */ {301, 0, u"",
                 [](RecordedControl&) {
                     // Only the registry changes, after the control was enabled on the network
                     // port. The row therefore expects the command to go by the registered port at
                     // the time of the call.
                     plat::regSetString(HKEY_LOCAL_MACHINE, kDeviceKey, u"Port", u"USB001");
                     plat::regSetString(HKEY_LOCAL_MACHINE, kDeviceKey, u"QVPort", u"USB001");
                 },
                 OPOS_E_ILLEGAL, OPOS_EX_NOT_SUPPORTED, "", {}, "not a network port"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE("row " + std::to_string(i) + ": " + row.why);
        // Drops the pins of the previous row, such as the buzzer that row 33 turned off. This must
        // happen while no control exists, since a live one points to this factory and its store
        // refers to the pinned map.
        factory = RecordingFactory{};
        // Row 40 leaves a USB port in the registry; writing both values every time keeps the rows
        // free to be reordered or extended.
        setString(kDeviceKey, u"Port", kNetworkPort);
        setString(kDeviceKey, u"QVPort", kNetworkPort);
        RecordedControl& c = makeEnabled();
        if (row.setup) row.setup(c);
        // After the setup and right before the call, so that only the command's own bytes are
        // compared.
        fake->clearWrites();
        const Call r = directIO(c, row.command, row.data, row.text);
        EXPECT_EQ(r.rc, row.rc);
        EXPECT_EQ(r.ext, row.ext);
        // An exact comparison: for a refused command the empty string also proves that nothing
        // reached the printer.
        EXPECT_EQ(allWrites(), row.sent);
        if (row.check) row.check(c);
        LONG ext = 0;
        // Gives the claim back before the control is destroyed, as the next row claims the same
        // device again.
        c.Release(&ext);
        control.reset();
    }
}

// The commands that wait for the printer, on the test clock: the buzzer's wait is its patterns'
// time and a tenth more, at least a second (3 x 2000 + 1000 ms), and ends early with the printer's
// "7T0"; the print completion waits at least 200 ms; the counter's text comes back.
TEST_F(ControlDirectIOTest, CommandsThatWaitForThePrinter)
{
    plat::ManualClock clock;
    // Installed before any control exists, so that the controls' waits run on the test clock from
    // the start.
    plat::ScopedClock scope(clock);
    // ESC ( A with the length 03 00, then three bytes: 61, pattern 1 and 3 repeats. They match
    // data 1 and the 3 of "3,500" in row 1, and must change with them.
    const std::string buzzerCommand = kSelect + std::string("\x1B\x28\x41\x03\x00\x61\x01\x03", 8);
    struct Row {
        LONG command, data;
        const char16_t* text;
        std::string request, reply;   // the printer answers the request so
        LONG completionKind;
        LONG rc, ext;
        // The measured wait must be at least the first and strictly below the second. For rows 1
        // and 4 the limit of 1000 ms shows that the reply ended the wait, which would otherwise
        // last 7000 or 5000 ms.
        std::uint64_t waitedAtLeast, waitedBelow;
        std::u16string textBack;
        const char* why;
    };
    // Row 0: 3 x 2000 is 6000, a tenth is 600, so the minimum of 1000 is added: 7000 ms. Row 2: 1
    // x 500 plus 1000 is 1500 ms. The interval in the text does not count towards the wait. Row 3
    // raises its 50 ms to 200. Row 4's text loses the leading underscore and the closing zero.
    const Row rows[] = {
        /* 0 */ {1500, 1, u"3,500", "", "", 0, OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE, 7000, 7200, u"3,500",
                 "no end reported: 6000 + 1000 ms"},
        /* 1 */ {1500, 1, u"3,500", buzzerCommand, std::string("7T0\0", 4), 0, OPOS_SUCCESS, 0, 0, 1000, u"3,500",
                 "the printer's end"},
        /* 2 */ {1500, 2, u"1,100", "", "", 0, OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE, 1500, 1700, u"1,100",
                 "a short pattern still waits a second more"},
        /* 3 */ {150, 50, u"", "", "", 1, OPOS_E_TIMEOUT, 0, 200, 300, u"", "at least 200 ms"},
        /* 4 */ {131, 20, u"", std::string("\x1D\x67\x32\x00\x14\x00", 6), std::string("_1234\0", 6), 0,
                 OPOS_SUCCESS, 0, 0, 1000, u"1234", "the counter's text"},
        /* 5 */ {131, 20, u"", "", "", 0, OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE, 5000, 5200, u"",
                 "no counter reply in 5000 ms"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE("row " + std::to_string(i) + ": " + row.why);
        factory = RecordingFactory{};
        // Whatever may wait runs inside clock.run, which moves the test time on; enabling, the
        // command and the release each do so.
        clock.run([&] { makeEnabled(); });
        RecordedControl& c = *control;
        // Set after makeEnabled, which puts 0 here; row 3 needs 1 so that the completion is really
        // waited for.
        c.GetProperty()->SetPropertyNumber(pid::CompletionRequest, row.completionKind, -1, 1);
        // Without a script the printer stays silent and the command runs into its time limit. Row
        // 5 repeats row 4's request and relies on that reply no longer being given.
        if (!row.request.empty()) fake->script(row.request, row.reply);
        Call r{};
        // Read after enabling, so the time spent there does not count as the command's wait.
        const std::uint64_t start = clock.nowMs();
        clock.run([&] { r = directIO(c, row.command, row.data, row.text); });
        const std::uint64_t waited = clock.nowMs() - start;
        EXPECT_EQ(r.rc, row.rc);
        EXPECT_EQ(r.ext, row.ext);
        EXPECT_GE(waited, row.waitedAtLeast);
        EXPECT_LT(waited, row.waitedBelow);
        // The buzzer rows expect their text back unchanged; only the answered counter request
        // replaces it.
        EXPECT_EQ(r.text, row.textBack);
        clock.run([&] {
            LONG ext = 0;
            c.Release(&ext);
            control.reset();
        });
    }
}

}   // namespace

}   // namespace posprinter2::testing
