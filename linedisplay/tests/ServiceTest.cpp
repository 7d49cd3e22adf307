// The line display service object on the service base's double: its dispatch rows, the device
// values open reads and the display modes they select, the life cycle and its failure results,
// the properties by state, and the port callbacks.
#include "linedisplay/CSoDispGCtl.h"
#include "linedisplay/DisplayDialogs.h"
#include "linedisplay/DisplaySettings.h"
#include "outside/ServiceBaseL/include/ServiceBaseLDouble.h"
#include "platform/base/Clock.h"
#include "platform/com/Bstr.h"
#include "platform/gdi/Image.h"
#include "printerkit/legacystate/CPtrG9kState.h"
#include "printerkit/legacystate/CPtrCommonState.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UserInput.h"
#include "platform/window/Window.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/testing/RegistryRootTest.h"
#include "posshared/COposRegistry.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace linedisplay;
using namespace plat::opos;

namespace {

using Codes = std::pair<LONG, LONG>;
// Stands for ResultCode and ResultCodeExtended, in that order. setNumber and codes return the same
// pair type, so one comparison checks both the answer and its detail.
const Codes kOk{0, 0};

// The last two parts are the class and device name that open() hands to OpenService, and dropValue
// names the same key relative to its own root. The three must change together, or a test arranges
// values in a key the object does not read.
const char16_t kKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\LineDisplay\\LD1";
// The master printer's key. writeDevice neither fills nor deletes it, so a test whose display
// hangs on this printer writes the values it needs there itself.
const char16_t kPrinterKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\P1";

// The values of a 2 x 20 display with every capability but the cursor types and descriptors.
const std::pair<const char16_t*, DWORD> kNumbers[] = {
    {u"CapBlink", 1},       {u"CapBlinkRate", 1},   {u"CapBrightness", 1},   {u"CapCharacterSet", 10},
    {u"CapCursorType", 0x1E}, {u"CapCustomGlyph", 1}, {u"CapDescriptors", 0},  {u"CapICharWait", 1},
    {u"CapHMarquee", 1},    {u"CapReadBack", 1},    {u"CapReverse", 1},      {u"CapVMarquee", 1},
    {u"DeviceWindows", 4},  {u"DeviceRows", 2},     {u"DeviceColumns", 20},  {u"MaxDefCnt", 16},
    {u"CapStatisticsReporting", 1}, {u"CapUpdateStatistics", 1},
};

// SetUp creates the object but does not open it, because OpenService is the call that reads the
// device values. A test therefore changes the registry first and calls open() afterwards; a change
// made later is not seen until the object is opened again.
class Display : public plat::testing::RegistryRootTest {
public:
    // The order matters: the base's set-up runs before the first registry write, and the printers
    // are reset before answerStatus lays its script on COM1. The object comes last and finds both
    // the device key and an answering printer.
    void SetUp() override
    {
        RegistryRootTest::SetUp();
        iocore::fake::FakePrinter::resetAll();
        writeDevice();
        answerStatus(u"COM1");
        so = new CSoDispGCtl();
    }
    // The printer behind port answers the selection with automatic status by its first status.
    static void answerStatus(const char16_t* port)
    {
        // The scripted request is the tail of kSelectWithStatus. A printer without this script
        // takes the selection but sends no first status, and the tests that need a silent printer
        // get one by pointing Port at COM2 without calling this first.
        iocore::fake::FakePrinter::get(port)->script(std::string("\x1D\x61\xFF", 3), kFirstStatus, true);
    }
    // The length is given explicitly because the status contains zero bytes; built from the
    // literal alone, the string would end at the first zero and hold one byte instead of four.
    static inline const std::string kFirstStatus{"\x10\x00\x00\x00", 4};
    // The device key afresh, and a new object.
    void writeDevice()
    {
        // Deleting the whole key removes values that the writes below do not cover, such as
        // MasterDevice or ClaimSetup, so the key holds the same set after each call whatever a
        // case has added.
        plat::regDeleteTree(HKEY_LOCAL_MACHINE, kKey);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"", u"SoTALVO.GraphicDisplay.1"), ERROR_SUCCESS);
        for (const auto& [name, value] : kNumbers) setDword(name, value);
        setText(u"Port", u"COM1");
        setText(u"CharacterSetListE", u"437,850,858,1252");
        setText(u"CustomGlyphList", u"20-7F");
    }
    // Replaces the object and leaves the registry alone. The new object has no open result, claim
    // or property left over from an earlier case; it still has to be opened.
    void fresh()
    {
        so->Release();
        so = new CSoDispGCtl();
    }
    // The null check is needed because DisplayOnTheClock lets go of the object itself, inside a
    // run of its clock, and then calls this method with the pointer cleared. The object goes
    // before the base takes down the registry it was reading.
    void TearDown() override
    {
        if (so) so->Release();
        RegistryRootTest::TearDown();
    }
    void setDword(const char16_t* name, DWORD v, const char16_t* key = kKey)
    {
        // A failed ASSERT returns from this helper only, not from the test that called it: the
        // test is marked as failed but carries on with its next line. The same holds for setText
        // and enable.
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, key, name, v), ERROR_SUCCESS);
    }
    void setText(const char16_t* name, const char16_t* v, const char16_t* key = kKey)
    {
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, key, name, v), ERROR_SUCCESS);
    }
    // The result of DeleteValue is not looked at, so dropping a value that is not there is fine.
    // MasterPrinterCapAsb relies on this when it drops three optional values before its first case
    // has set them.
    void dropValue(const char* name)
    {
        posshared::COposRegistry reg("\\ServiceOPOS", "LineDisplay\\LD1", 1);
        reg.DeleteValue(name);
    }
    LONG open() { return so->OpenService("LineDisplay", "LD1", nullptr); }
    LONG rc() { return so->GetPropertyNumber(PIDX_ResultCode); }
    LONG rce() { return so->GetPropertyNumber(PIDX_ResultCodeExtended); }
    // SetPropertyNumber returns nothing, so the outcome is read back from the two result
    // properties straight after the write. Another call in between would replace both codes.
    std::pair<LONG, LONG> setNumber(LONG index, LONG value)
    {
        so->SetPropertyNumber(index, value);
        return {rc(), rce()};
    }
    // GetPropertyString hands over a BSTR that the caller must free, so the text is copied to a
    // std::string first and the BSTR released before returning.
    std::string text(LONG index)
    {
        BSTR b = so->GetPropertyString(index);
        std::string out = plat::com::bstrToUtf8(b);
        SysFreeString(b);
        return out;
    }
    // The three steps build on one another: claiming a closed object answers OPOS_E_CLOSED and
    // enabling an unclaimed one answers OPOS_E_NOTCLAIMED. Tests on the manual clock use
    // enableOnTheClock instead, because the claim and the enabling can wait.
    void enable()
    {
        ASSERT_EQ(open(), 0);
        ASSERT_EQ(so->Claim(1000), 0);
        ASSERT_EQ(setNumber(PIDX_DeviceEnabled, 1), kOk);
    }

    // Holds the fixture's one reference. Whoever replaces the object calls Release on the old one
    // first, and whoever releases it early sets the pointer to null so that TearDown does not
    // release it twice.
    CSoDispGCtl* so = nullptr;
};

// A COM client may keep a DISPID and call by number, so the position of a row is part of the
// interface. Row 0 must carry id 1, row 1 id 2 and so on; a row inserted in the middle would send
// later ids to other methods, while new rows at the end disturb nothing.
TEST_F(Display, DispatchRowsByPosition)
{
    const char* names[] = {"OpenService", "Close", "Claim", "Release", "CheckHealth", "DirectIO",
                           "GetPropertyNumber", "GetPropertyString", "SetPropertyNumber", "SetPropertyString",
                           "COFreezeEvents", "DisplayText", "DisplayTextAt", "ClearText", "ScrollText",
                           "SetDescriptor", "ClearDescriptors", "CreateWindow", "DestroyWindow", "RefreshWindow",
                           "GetOpenResult", "CloseService", "ClaimDevice", "ReleaseDevice",
                           "ReadCharacterAtCursor", "DefineGlyph", "DisplayBitmap", "SetBitmap", "ResetStatistics",
                           "RetrieveStatistics", "UpdateStatistics", "CompareFirmwareVersion", "UpdateFirmware"};
    auto table = CSoDispGCtl::dispatchMap();
    // Asserted rather than expected, because the loop below indexes names by the table's size and
    // would read past the array if the table had grown.
    ASSERT_EQ(table.size(), std::size(names));
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_STREQ(table[i].name, names[i]);
        EXPECT_EQ(table[i].id, static_cast<DISPID>(i + 1)) << names[i];
    }
}

// A mode is found by rows, columns and CapCharacterSet together. The 8 x 42 mode is the one here
// with the 5 x 7 glyph and font 11; the other four use 8 x 16 glyphs and font 10.
TEST_F(Display, DisplayModes)
{
    struct Case {
        LONG rows, columns, cap;
        char letter;
        LONG width, height, font;
    } cases[] = {
        {4, 32, 11, 'a', 8, 16, 10}, {8, 42, 10, 'b', 5, 7, 11}, {3, 32, 11, 'c', 8, 16, 10},
        {2, 32, 11, 'd', 8, 16, 10}, {2, 20, 10, 'e', 8, 16, 10},
    };
    for (const Case& c : cases) {
        auto m = FindDisplayMode(c.rows, c.columns, c.cap);
        // The optional is asserted before it is dereferenced, since reading through an empty one
        // is undefined behaviour.
        ASSERT_TRUE(m.has_value()) << c.letter;
        EXPECT_EQ(m->letter, c.letter);
        EXPECT_EQ(m->glyphWidth, c.width) << c.letter;
        EXPECT_EQ(m->glyphHeight, c.height) << c.letter;
        EXPECT_EQ(m->font, c.font) << c.letter;
    }
    // Each miss differs from a known mode in one value: 2 x 20 with 40 columns, 2 x 20 with
    // character-set kind 11, and 4 x 32 with kind 10. A search that ignored one of its three
    // arguments would find a mode here.
    EXPECT_FALSE(FindDisplayMode(2, 40, 10));
    EXPECT_FALSE(FindDisplayMode(2, 20, 11));
    EXPECT_FALSE(FindDisplayMode(4, 32, 10));
}

TEST_F(Display, OpenedPropertiesAndTheTraceNames)
{
    EXPECT_EQ(so->GetPropertyNumber(5010), 0);   // DeviceRows, closed
    EXPECT_EQ(text(1005003), "[Error]");
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(so->GetOpenResult(), 0);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_State), OPOS_S_IDLE);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_ServiceObjectVersion), 1011001);
    EXPECT_EQ(text(PIDX_ServiceObjectDescription).rfind("TALVO GraphicDisplay OPOS Service Object", 0), 0u);
    // The letter follows from kNumbers: 2 rows, 20 columns and CapCharacterSet 10 are the values
    // of mode e in DisplayModes.
    EXPECT_EQ(so->modeLetter(), 'e');
    // The values are those of an opened but unclaimed device. 5001 and 5007 read 0 here and become
    // 437 and 100 once the device is enabled. The last index shows that an unknown number reads 0
    // as well, so a 0 alone does not prove that a property exists.
    const std::pair<LONG, LONG> numbers[] = {
        {5010, 2},    {5008, 20},  {5011, 4},   {5020, 16},  {5021, 8}, {5503, 10}, {5509, 0x1E},
        {502, 1},     {503, 1},    {504, 0},    {505, 0},    {5018, 1600},
        {5001, 0},    {5007, 0},   {PIDX_DeviceEnabled, 0}, {PIDX_PowerState, 2000}, {5003, 0},
        {5513, 0},    {5515, 0},   {99999, 0},
    };
    for (const auto& [index, want] : numbers) EXPECT_EQ(so->GetPropertyNumber(index), want) << index;
    // The text comes from CharacterSetListE, the list that belongs to CapCharacterSet 10. With 11
    // the object looks for another list, which is why the same key fails to open in OpenFailures.
    EXPECT_EQ(text(1005001), "437,850,858,1252");
    EXPECT_EQ(text(1005002), "20-7F");
    // Put together from DeviceRows and DeviceColumns: 2 and 20 give "2x20". The key itself holds
    // no such value.
    EXPECT_EQ(text(1005003), "2x20");

    EXPECT_STREQ(CSoDispGCtl::GetPropertyName(5019), "CursorType");
    EXPECT_STREQ(CSoDispGCtl::GetPropertyName(1005003), "ScreenModeList");
    EXPECT_STREQ(CSoDispGCtl::GetPropertyName(5026), "Unknown Property");
}

TEST_F(Display, OpenFailures)
{
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(open(), OPOS_E_ILLEGAL);
    // OpenService answers OPOS_E_ILLEGAL for each failure in this test, so the open result is what
    // tells an object already open from a failed open or a bad configuration.
    EXPECT_EQ(so->GetOpenResult(), OPOS_OR_ALREADYOPEN);
    EXPECT_EQ(rc(), OPOS_E_ILLEGAL);
    EXPECT_EQ(so->GetPropertyNumber(5010), 2);   // the open device is left as it was
    ASSERT_EQ(so->Close(), 0);

    struct Case {
        const char* what;
        // A lambda without captures converts to this plain function pointer, so it gets the
        // fixture as an argument. Reaching the helpers through a Display reference from a derived
        // test needs them public; protected access would not compile.
        void (*arrange)(Display&);
        LONG openResult;
    } cases[] = {
        {"a required value missing", [](Display& d) { d.dropValue("CapReverse"); }, OPOS_OR_FAILEDOPEN},
        {"the list of the character-set kind missing", [](Display& d) { d.setDword(u"CapCharacterSet", 11); },
         OPOS_OR_FAILEDOPEN},
        {"2 x 40", [](Display& d) { d.setDword(u"DeviceColumns", 40); }, OPOS_OR_FAILEDOPEN},
        {"descriptors without their count", [](Display& d) { d.setDword(u"CapDescriptors", 1); }, OPOS_OR_FAILEDOPEN},
        {"no port: no such device", [](Display& d) { d.dropValue("Port"); }, OPOS_OR_CONFIG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The key is restored first, then broken in one place, then read by a new object. So each
        // case fails for its own reason, and the open result checked below cannot stem from the
        // case before.
        writeDevice();
        c.arrange(*this);
        fresh();
        EXPECT_EQ(open(), OPOS_E_ILLEGAL);
        EXPECT_EQ(so->GetOpenResult(), c.openResult);
        EXPECT_EQ(so->GetPropertyNumber(5010), 0);   // DeviceRows of a closed object
        // A failed open must leave the object closed, not half open: claiming it is refused
        // because of its state, before any port is touched.
        EXPECT_EQ(so->Claim(0), OPOS_E_CLOSED);
    }
}

TEST_F(Display, ClaimReleaseAndEnable)
{
    ASSERT_EQ(open(), 0);
    // OposRelease gives the device back; the plain Release of the COM object drops a reference.
    // Mixing them up here would destroy the object under test instead of ending a claim that does
    // not exist.
    EXPECT_EQ(so->OposRelease(), OPOS_E_ILLEGAL);
    EXPECT_EQ(rce(), OPOS_EX_NOT_CLAIMED);
    EXPECT_EQ(setNumber(PIDX_DeviceEnabled, 1).first, OPOS_E_NOTCLAIMED);
    // A timeout of -1 means waiting without limit and is accepted below, while other negative
    // values are refused. The refusal must not leave the object claimed.
    EXPECT_EQ(so->Claim(-2), OPOS_E_ILLEGAL);
    EXPECT_EQ(rce(), 300001);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_Claimed), 0);
    ASSERT_EQ(so->Claim(-1), 0);
    // Claiming again what this object already holds succeeds at once, even with a timeout of 0,
    // and needs no second release: the single ReleaseDevice below is enough.
    EXPECT_EQ(so->Claim(0), 0);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_Claimed), 1);
    EXPECT_EQ(setNumber(PIDX_DeviceEnabled, 1), kOk);
    EXPECT_EQ(so->GetPropertyNumber(5001), 437);
    EXPECT_EQ(so->GetPropertyNumber(5007), 100);
    EXPECT_EQ(setNumber(PIDX_DeviceEnabled, 0), kOk);
    // The reading of 5007 depends on the state: 100 while enabled, 0 as soon as the device is
    // disabled.
    EXPECT_EQ(so->GetPropertyNumber(5007), 0);
    EXPECT_EQ(so->ReleaseDevice(), 0);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_Claimed), 0);
    ASSERT_EQ(so->ClaimDevice(1000), 0);
    ASSERT_EQ(setNumber(PIDX_DeviceEnabled, 1).first, 0);
    // Close on an enabled object releases and the object opens again.
    EXPECT_EQ(so->CloseService(), 0);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_Claimed), 0);
    // The closed state is checked before the claim. An open but unclaimed object answered
    // OPOS_E_ILLEGAL with OPOS_EX_NOT_CLAIMED above; a closed one answers OPOS_E_CLOSED with no
    // detail.
    EXPECT_EQ(so->OposRelease(), OPOS_E_CLOSED);
    EXPECT_EQ(rce(), 0);
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(so->Claim(1000), 0);
}

TEST_F(Display, ClaimAnswersThePortsRefusals)
{
    ASSERT_EQ(open(), 0);
    // A second object of the device is refused by the port while the first holds it.
    auto* other = new CSoDispGCtl();
    // Opening does not need the port for itself, so two objects can have the same device open. The
    // claim is where the second one is turned away.
    ASSERT_EQ(other->OpenService("LineDisplay", "LD1", nullptr), 0);
    ASSERT_EQ(so->Claim(1000), 0);
    EXPECT_EQ(other->Claim(0), OPOS_E_ILLEGAL);
    EXPECT_EQ(other->GetPropertyNumber(PIDX_ResultCodeExtended), OPOS_EX_PORT_CLAIM_REFUSED);
    EXPECT_EQ(other->GetPropertyNumber(PIDX_Claimed), 0);
    other->Release();
    ASSERT_EQ(so->OposRelease(), 0);

    // The printer goes away after the open, so the object learns of it at the claim. The extended
    // code tells this refusal from a port held by somebody else, and the object stays unclaimed in
    // both cases.
    iocore::fake::FakePrinter::get(u"COM1")->setReachable(false);
    EXPECT_EQ(so->Claim(1000), OPOS_E_ILLEGAL);
    EXPECT_EQ(rce(), OPOS_EX_PRINTER_OFF);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_Claimed), 0);
}

TEST_F(Display, PropertyWrites)
{
    // While the object is closed the state answers first, with no extended code, although the
    // value 1 would be accepted on an open device.
    EXPECT_EQ(setNumber(PIDX_BinaryConversion, 1), Codes(OPOS_E_CLOSED, 0));
    enable();
    using R = std::pair<LONG, LONG>;
    const R refused{OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY}, outOfRange{OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE},
        ok{0, 0};
    // Index 5019 shows two checks in a row. Value v needs bit v-1 of 0x1E, which holds the bits 1
    // to 4: value 1 needs 0x01 and value 6 needs 0x20, and both are refused as a missing
    // capability. Value 2 needs 0x02 and passes that check, but a character window then turns it
    // down as out of range.
    struct Case {
        LONG index, value;
        R want;
    } cases[] = {
        {PIDX_PowerNotify, 1, {OPOS_E_ILLEGAL, LONG{0}}},   // while enabled
        {PIDX_BinaryConversion, 3, outOfRange},
        {PIDX_BinaryConversion, 2, ok},
        {5003, 3, outOfRange},                        // window 3 does not exist
        {5003, -1, outOfRange},
        {5003, 0, ok},
        {5019, 0, refused},
        {5019, 1, refused},
        {5019, 7, refused},
        {5019, 2, outOfRange},                        // a character window keeps CursorType 0
        {5019, 6, refused},                           // bit 5 not in 0x1E
        {5022, 1, refused},
        {5025, 0, {OPOS_E_ILLEGAL, LONG{0}}},               // while enabled
        {5018, -1, outOfRange},
        {5018, 0, outOfRange},
        {5018, 800, ok},
        {5001, 850, ok},
        {5001, 932, outOfRange},
        {5007, 50, ok},
        {5008, 1, {OPOS_E_ILLEGAL, OPOS_EX_UNKNOWN_PROPERTY}},
    };
    // The cases run in order on one enabled object, so an accepted write stays for the later ones.
    // 932 fails for 5001 because the device's list is 437,850,858,1252; 850 is in it.
    for (const Case& c : cases) EXPECT_EQ(setNumber(c.index, c.value), c.want) << c.index << " = " << c.value;
    // A refused write must leave the old value. 5018 was given -1, 0 and 800 and keeps 800; 5001
    // was given 850 and then 932 and keeps 850.
    EXPECT_EQ(so->GetPropertyNumber(5003), 0);
    EXPECT_EQ(so->GetPropertyNumber(5019), 0);
    EXPECT_EQ(so->GetPropertyNumber(5018), 800);
    EXPECT_EQ(so->GetPropertyNumber(5001), 850);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_BinaryConversion), 2);

    ASSERT_EQ(setNumber(PIDX_DeviceEnabled, 0), ok);
    // The value refused in the table above for the enabled state is accepted now. Value 1 is still
    // refused, this time for the missing capability, so the state is not the only condition on
    // this property.
    EXPECT_EQ(setNumber(5025, 0), ok);
    EXPECT_EQ(setNumber(5025, 1), refused);
    // The character-set list can be read but not set: the write is refused and the text from the
    // registry stays.
    so->SetPropertyString(1005001, "437");
    EXPECT_EQ(rc(), OPOS_E_ILLEGAL);
    EXPECT_EQ(text(1005001), "437,850,858,1252");
}

TEST_F(Display, StatisticsAndFirmwareAreRefused)
{
    enable();
    // The caller owns this string before and after RetrieveStatistics; the refused call does not
    // take it over, so it is freed at the end of the test.
    BSTR buffer = plat::com::allocBstr(u"");
    // The 7 is a marker: still finding it at the end shows that the refused CompareFirmwareVersion
    // did not write to its output argument.
    LONG result = 7;
    const LONG answers[] = {so->ResetStatistics(""), so->RetrieveStatistics(&buffer), so->UpdateStatistics(""),
                            so->CompareFirmwareVersion("f", &result), so->UpdateFirmware("f")};
    for (LONG a : answers) EXPECT_EQ(a, OPOS_E_ILLEGAL);
    EXPECT_EQ(rce(), OPOS_EX_NO_CAPABILITY);
    EXPECT_EQ(result, 7);
    SysFreeString(buffer);
}

TEST_F(Display, PowerStatusOnlyWhileEnabledWithPowerNotify)
{
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(so->Claim(1000), 0);
    so->PMPowerEvent(2);   // disabled: nothing changes
    // PowerNotify has to be set before the enabling, since PropertyWrites shows that it is refused
    // on an enabled device. To change it again further down, the test disables the device first.
    ASSERT_EQ(setNumber(PIDX_PowerNotify, 1).first, 0);
    ASSERT_EQ(setNumber(PIDX_DeviceEnabled, 1).first, 0);
    // The mapping is a table, not a sum: 1 and 2 come out as 2003 and 2002, so adding 2001 to the
    // port's number would give wrong states for both.
    const std::pair<LONG, LONG> powers[] = {{0, 2001}, {1, 2003}, {2, 2002}, {3, 2004}};
    for (const auto& [power, state] : powers) {
        so->PMPowerEvent(power);
        EXPECT_EQ(so->GetPropertyNumber(PIDX_PowerState), state) << power;
    }
    so->PMPowerEvent(9);
    // A power number outside 0 to 3 is ignored and the state of the last known one stays, here
    // 2004 from power 3.
    EXPECT_EQ(so->GetPropertyNumber(PIDX_PowerState), 2004);
    ASSERT_EQ(setNumber(PIDX_DeviceEnabled, 0).first, 0);
    ASSERT_EQ(setNumber(PIDX_PowerNotify, 0).first, 0);
    ASSERT_EQ(setNumber(PIDX_DeviceEnabled, 1).first, 0);
    so->PMPowerEvent(2);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_PowerState), 2000);   // PowerNotify 0 reads 2000
}

TEST_F(Display, SendCompletionsOfTheDeviceBlocksAreKeptOnAOneWindowDevice)
{
    // With one window the usable output ids are the device window's 0 and the id of the device's
    // own blocks. The store of send results must still have a place for the latter, which lies
    // beyond the number of windows.
    setDword(u"DeviceWindows", 1);
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(so->Claim(1000), 0);
    // A completion reported under kDeviceOutputId is read back at slot 5. The detail 7 is kept
    // together with status 100; the next report has status 2, and its detail 9 reads as 0.
    so->PMSendEvent(100, 0, CSoDispGCtl::kDeviceOutputId, 7);
    EXPECT_EQ(so->SendStatus(5), 100);
    EXPECT_EQ(so->SendDetail(5), 7);
    so->PMSendEvent(2, 0, 5, 9);
    EXPECT_EQ(so->SendStatus(5), 2);
    EXPECT_EQ(so->SendDetail(5), 0);
    so->PMSendEvent(1, 0, 3, 4);   // no window 3
    EXPECT_EQ(so->SendStatus(3), 0);
    so->PMSendEvent(4, 0, 0, 4);
    EXPECT_EQ(so->SendStatus(0), 4);
    so->PMSendEvent(7, 0, 0, 4);   // not a status
    EXPECT_EQ(so->SendStatus(0), 4);
}

TEST_F(Display, MasterPrinterCapAsb)
{
    // CapASB is written on the printer's key and not on the display's: the display inherits it
    // from the printer it hangs on.
    setDword(u"CapASB", 1, kPrinterKey);
    struct Case {
        const char16_t* master;
        const char16_t* uses;
        bool portEx;
        LONG capAsb;
        std::string masterKey;
    } cases[] = {
        {u"POSPrinter\\P1", nullptr, false, 1, "POSPrinter\\P1"},
        {u"POSPrinter\\P1", nullptr, true, 0, "POSPrinter\\P1"},
        {u"Scanner\\S1", u"POSPrinter\\P1", false, 1, "POSPrinter\\P1"},
        {nullptr, u"Keylock\\K1", false, 0, ""},
        {nullptr, nullptr, false, 0, ""},
    };
    // The first two cases differ in PortEx alone: a display with a port of its own does not take
    // over the printer's CapASB, although the master is still known. In the third case
    // MasterDevice names something other than a printer, so Uses is followed instead. A key that
    // names no printer at all leaves the master empty.
    for (const Case& c : cases) {
        dropValue("MasterDevice");
        dropValue("Uses");
        dropValue("PortEx");
        if (c.master) setText(u"MasterDevice", c.master);
        if (c.uses) setText(u"Uses", c.uses);
        if (c.portEx) setText(u"PortEx", u"COM2");
        // A new object for each case, so that a value Read does not find cannot be left over from
        // the case before.
        DisplaySettings s;
        ASSERT_EQ(s.Read("LineDisplay\\LD1"), 0);
        EXPECT_EQ(s.capAsb, c.capAsb) << s.master;
        EXPECT_EQ(s.master, c.masterKey);
    }
    DisplaySettings none;
    EXPECT_EQ(none.Read("LineDisplay\\Missing"), OPOS_E_NOEXIST);
}

// A display hanging on an inkjet slip printer, named by the master's key path or by the master's
// model, follows it with that family's printer state; any other master with the common one.
TEST_F(Display, AnInkjetSlipMasterGetsItsFamilysState)
{
    // This gives the second case its family through the printer's own key, while the first case is
    // recognised by the name in the path and has no key behind it. The third shows that a fitting
    // name is not enough if the class is not POSPrinter.
    setText(u"DeviceName", u"QV-G9333", kPrinterKey);
    const struct {
        const char16_t* master;
        bool family;
    } cases[] = {
        {u"POSPrinter\\QV-G9666", true},
        {u"POSPrinter\\P1", true},
        {u"Scanner\\QV-G9222", false},
        {nullptr, false},
    };
    for (const auto& c : cases) {
        fresh();
        dropValue("MasterDevice");
        if (c.master) setText(u"MasterDevice", c.master);
        ASSERT_EQ(open(), 0);
        // dynamic_cast answers null when the state is of another class, so the comparison tells
        // the family's state from the common one without asking for its type.
        EXPECT_EQ(dynamic_cast<printerkit::legacystate::CPtrG9kState*>(so->printerState()) != nullptr,
                  c.family)
            << (c.master ? plat::toUtf8(c.master) : "none");
    }
    // The master path stays the same as in the second case and only the model name changes, which
    // shows that the choice is made again at each open from the registry.
    setText(u"DeviceName", u"QV-C943M", kPrinterKey);
    fresh();
    setText(u"MasterDevice", u"POSPrinter\\P1");
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(dynamic_cast<printerkit::legacystate::CPtrG9kState*>(so->printerState()), nullptr);
}

// --- On the test clock: the bytes of the set-up, the sharing road, the output's waits ---------------

std::string hex(const std::string& bytes)
{
    std::string out;
    // Four characters are the exact need of the longer format: a space, two hex digits and the
    // terminating zero.
    char b[4];
    // The loop variable must be unsigned. As a signed char the byte 0x80 would widen to a negative
    // int and print as FFFFFF80, which snprintf would cut to FF in this small buffer.
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, out.empty() ? "%02X" : " %02X", c);
        out += b;
    }
    return out;
}

// The object with its window table open to the test. It closes in its own destructor: once that
// ends the object is no longer a WindowedDisplay, and a report of the port's thread (a power
// change) must not reach it half destroyed.
class WindowedDisplay : public CSoDispGCtl {
public:
    ~WindowedDisplay() override { Close(); }
    using CSoDispGCtl::installWindow;
    using CSoDispGCtl::window;
};

// The clock moves only while every thread of the test waits on it.
class DisplayOnTheClock : public Display {
public:
    // The base has already made a plain object, which is swapped for a WindowedDisplay because
    // display() casts without a check. A test of this fixture that replaces the object must do the
    // same; fresh() would put a plain one there.
    void SetUp() override
    {
        Display::SetUp();
        so->Release();
        so = new WindowedDisplay();
    }
    // Letting go of the object closes it, and closing can wait. The manual clock moves only inside
    // a run, so such a wait outside drive would not end. The pointer is cleared so that the base
    // does not release the object again.
    void TearDown() override
    {
        drive([&] {
            so->Release();
            so = nullptr;
        });
        Display::TearDown();
    }
    // Runs fn in a run of the test clock; the clock time it took.
    std::uint64_t drive(const std::function<void()>& fn) { return plat::testing::clockTimeOf(clock, fn); }
    // Looked up by the member port at each call, not by the registry. A test that moves Port to
    // another printer has to set that member too before it uses newWrites or countWrites.
    std::shared_ptr<iocore::fake::FakePrinter> printer() { return iocore::fake::FakePrinter::get(port); }
    // The writes since the last look, as hex.
    std::vector<std::string> newWrites()
    {
        // The index seen separates old writes from new ones, so a call whose result is dropped
        // serves to skip the set-up's writes. A result needed twice has to be kept: asking again
        // right away gives an empty list.
        std::vector<std::string> all = printer()->writes(), out;
        for (size_t i = seen; i < all.size(); ++i) out.push_back(hex(all[i]));
        seen = all.size();
        return out;
    }
    // Counts the writes that contain the part, over the printer's whole history and regardless of
    // seen. A write with the part in it twice counts once.
    size_t countWrites(const std::string& part)
    {
        size_t n = 0;
        for (const std::string& w : printer()->writes()) n += hex(w).find(part) != std::string::npos;
        return n;
    }
    WindowedDisplay& display() { return *static_cast<WindowedDisplay*>(so); }
    // Plays the port's part by calling the data callback directly. The length travels with the
    // bytes, so callers build their strings with an explicit size to keep the zeros in them.
    void data(const std::string& bytes) { so->PMDataEvent(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<LONG>(bytes.size())); }

    // Must stay the first of these members: the two below are built from it, and since members are
    // destroyed in reverse order it also outlives them.
    plat::ManualClock clock;
    plat::ScopedClock scoped{clock};
    plat::ClockPart part = clock.takePart();
    size_t seen = 0;
    std::u16string port = u"COM1";   // the printer the device's Port leads to
};

// Opens the blocks meant for the display. An empty block is the prefix alone, which is what the
// tests see for a health check or a new window; DirectIO command 1 sends its bytes without it.
const std::string kPrefix = "1B 3D 02";
// Ends with the request that answerStatus scripts on the printer. If the two drift apart the
// printer stays silent, and the claims in this file fail for lack of a first status.
const std::string kSelectWithStatus = "1B 3D 02 1B 3D 01 1D 61 FF";
// Sent once for each set-up of the display, so counting its writes tells how many set-ups have
// taken place.
const std::string kInitialization = "1B 40 1F 28 44 03 00 04 00 01 1F 28 44 04 00 03 65 01 02 1F 43 30 1B 25 01";
// Window 0 of the 2 x 20 display redrawn: the framing around the whole display, blink and reverse
// off, the character set's table, the framing released.
const std::string kDeviceWindowFrame = "1F 28 44 03 00 04 00 31 1B 57 01 01 01 01 14 02";

TEST_F(DisplayOnTheClock, ClaimAndFirstEnablingSendTheSetUpOfAnOwnPort)
{
    drive([&] {
        ASSERT_EQ(open(), 0);
        EXPECT_TRUE(newWrites().empty());
        ASSERT_EQ(so->Claim(1000), 0);
    });
    // Taken once into a variable, because newWrites moves its mark and a second call would return
    // nothing.
    const std::vector<std::string> claim = newWrites();
    ASSERT_EQ(claim.size(), 5u);
    EXPECT_EQ(claim[0], kSelectWithStatus);
    EXPECT_EQ(claim[1], kPrefix + " " + kInitialization);
    EXPECT_EQ(claim[2], kPrefix + " 1F 45 FF");   // brightness 0: the display off
    EXPECT_EQ(claim[3].rfind(kPrefix + " " + kDeviceWindowFrame, 0), 0u) << claim[3];
    // The block has to end by releasing the framing it began with. Four bytes written as two
    // digits each with three spaces between them make the 11 characters compared.
    EXPECT_EQ(claim[3].substr(claim[3].size() - 11), "1B 57 01 00");
    EXPECT_EQ(claim[4], kPrefix);   // no descriptors
    drive([&] { EXPECT_EQ(setNumber(PIDX_DeviceEnabled, 1), kOk); });
    // The claim left the display switched off at brightness 0, so the first enabling sends both
    // the brightness step for 100 and the command that replaces the FF sent before. Later
    // enablings find the brightness already in place.
    EXPECT_EQ(newWrites(), std::vector<std::string>{kPrefix + " 1F 58 04 1F 45 00"});
    EXPECT_EQ(so->GetPropertyNumber(5007), 100);
    // Disabling and enabling again sends nothing more.
    drive([&] {
        EXPECT_EQ(setNumber(PIDX_DeviceEnabled, 0), kOk);
        EXPECT_EQ(setNumber(PIDX_DeviceEnabled, 1), kOk);
    });
    EXPECT_TRUE(newWrites().empty());
}

TEST_F(DisplayOnTheClock, AClaimWithoutTheFirstStatusReleasesThePort)
{
    setText(u"Port", u"COM2");   // a printer that never answers
    drive([&] { ASSERT_EQ(open(), 0); });
    // The whole timeout of 1000 ms passes on the test clock before the claim gives up, since the
    // missing status could still arrive up to then.
    const std::uint64_t took = drive([&] { EXPECT_EQ(so->Claim(1000), OPOS_E_ILLEGAL); });
    EXPECT_EQ(rce(), OPOS_EX_NOT_READY);
    EXPECT_GE(took, 1000u);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_Claimed), 0);
    // The port was let go: a second object claims it once the printer answers.
    answerStatus(u"COM2");
    auto* other = new CSoDispGCtl();
    // A timeout of 0 leaves no time to wait for the port, so this claim succeeds only if the
    // failed one above has really let go of it.
    drive([&] {
        ASSERT_EQ(other->OpenService("LineDisplay", "LD1", nullptr), 0);
        EXPECT_EQ(other->Claim(0), 0);
        other->Release();
    });
}

TEST_F(DisplayOnTheClock, ASharedPortIsSetUpOncePerClaimAtTheFirstEnabling)
{
    // With ClaimSetup 0 the claim takes the port but sends nothing; the selection, the
    // initialisation and the redrawn windows move to the first enabling.
    setDword(u"ClaimSetup", 0);
    drive([&] {
        ASSERT_EQ(open(), 0);
        ASSERT_EQ(so->Claim(1000), 0);
    });
    EXPECT_TRUE(newWrites().empty());
    EXPECT_EQ(display().printerState()->IsInitialized(), 0);
    // A method that sends waits for the printer's state first.
    EXPECT_EQ(setNumber(5007, 50).first, OPOS_E_DISABLED);
    drive([&] { EXPECT_EQ(setNumber(PIDX_DeviceEnabled, 1), kOk); });
    const std::vector<std::string> first = newWrites();
    // Asserted as a minimum because the blocks of the redrawn windows lie between the ends. The
    // first two blocks and the last one are what the test fixes.
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first[0], kSelectWithStatus);
    EXPECT_EQ(first[1], kPrefix + " " + kInitialization);
    EXPECT_EQ(first.back(), kPrefix + " 1F 58 04 1F 45 00");
    EXPECT_EQ(display().printerState()->IsInitialized(), 1);

    drive([&] {
        EXPECT_EQ(setNumber(PIDX_DeviceEnabled, 0), kOk);
        EXPECT_EQ(setNumber(PIDX_DeviceEnabled, 1), kOk);
    });
    // Disabling does not undo the set-up, so enabling again within the same claim adds none. After
    // a release and a new claim the count goes to 2, because others may have used the shared
    // printer in between.
    EXPECT_EQ(countWrites(kInitialization), 1u);
    drive([&] {
        EXPECT_EQ(so->OposRelease(), 0);
        EXPECT_EQ(so->Claim(1000), 0);
        EXPECT_EQ(setNumber(PIDX_DeviceEnabled, 1), kOk);
    });
    EXPECT_EQ(countWrites(kInitialization), 2u);
}

TEST_F(DisplayOnTheClock, ASharingThatNeverEndsFailsAfterItsBoundAndStartsAgain)
{
    setDword(u"ClaimSetup", 0);
    drive([&] {
        ASSERT_EQ(open(), 0);
        ASSERT_EQ(so->Claim(1000), 0);
    });
    data(std::string(";0\0", 3));   // the printer reports its power off: the library holds back
    const std::uint64_t took = drive([&] {
        EXPECT_EQ(setNumber(PIDX_DeviceEnabled, 1), Codes(OPOS_E_ILLEGAL, OPOS_EX_NOT_READY));
    });
    // The enabling holds on for its whole bound before it fails. The upper limit allows one second
    // more, so that a wait started a second time would show.
    EXPECT_GE(took, CSoDispGCtl::kSharingWaitMs);
    EXPECT_LT(took, CSoDispGCtl::kSharingWaitMs + 1000);
    // The failed enabling must leave nothing half done: the device reads as disabled and no
    // initialisation has gone out, so the next attempt can run the complete set-up once the
    // printer reports its power back.
    EXPECT_EQ(so->GetPropertyNumber(PIDX_DeviceEnabled), 0);
    EXPECT_EQ(countWrites(kInitialization), 0u);

    data(std::string(";1\0", 3));
    drive([&] { EXPECT_EQ(setNumber(PIDX_DeviceEnabled, 1), kOk); });
    EXPECT_EQ(countWrites(kInitialization), 1u);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_DeviceEnabled), 1);
}

// The sharing's set-up failed (the printer never sent its first status): the device is enabled,
// but every method that sends is held at the printer's gate.
TEST_F(DisplayOnTheClock, AfterAFailedSharedSetUpTheGateHoldsTheOutput)
{
    setDword(u"ClaimSetup", 0);
    port = u"COM2";
    setText(u"Port", port.c_str());
    drive([&] {
        ASSERT_EQ(open(), 0);
        ASSERT_EQ(so->Claim(1000), 0);
        // Contrast with the sharing that never ends: here the set-up came to an end, though
        // without success, and the enabling still succeeds. The failure shows up later, in the
        // calls that want to send.
        EXPECT_EQ(setNumber(PIDX_DeviceEnabled, 1), kOk);
    });
    EXPECT_EQ(display().printerState()->IsInitialized(), 0);
    EXPECT_EQ(newWrites(), std::vector<std::string>{kSelectWithStatus});   // then no first status
    // Taken so that the comparison at the end proves that none of the three refused calls reached
    // the printer.
    const size_t before = printer()->writes().size();
    BSTR bytes = plat::com::allocBstr(u"A");
    LONG data = 0;
    drive([&] {
        EXPECT_EQ(setNumber(5007, 50), Codes(OPOS_E_ILLEGAL, OPOS_EX_NOT_READY));
        EXPECT_EQ(so->DirectIO(0, &data, &bytes), OPOS_E_ILLEGAL);
        EXPECT_EQ(rce(), OPOS_EX_NOT_READY);
        EXPECT_EQ(so->CheckHealth(1), OPOS_E_FAILURE);   // CheckHealth reads a refusal as a failure
        EXPECT_EQ(rce(), OPOS_EX_NOT_READY);
    });
    SysFreeString(bytes);
    EXPECT_EQ(printer()->writes().size(), before);
}

TEST_F(DisplayOnTheClock, TheOutputsCommandsAndWaits)
{
    drive([&] {
        ASSERT_EQ(open(), 0);
        ASSERT_EQ(so->Claim(1000), 0);
    });
    // The reference belongs to the open object and is good while that stays open. Calling the
    // output directly skips the property checks, so the tests see the commands and waits alone.
    COutputDisp& out = *display().output();
    newWrites();
    // No call here answers -1, so a value other than this marker shows that the code was really
    // written.
    LONG ext = -1;
    drive([&] { EXPECT_EQ(out.SetBrightness(10, &ext, 0), 0); });
    EXPECT_EQ(newWrites(), std::vector<std::string>{kPrefix + " 1F 45 FF"});
    // Returns outside a run and sends nothing by itself. The state is kept and goes out with the
    // next command: 1F 45 10 below carries the default rate, 1600 ms in steps of 100 ms, which is
    // 16 or 10 in hex.
    EXPECT_EQ(out.SetBlinkState(1, 0), 0);
    drive([&] { EXPECT_EQ(out.SetBrightness(50, &ext, 0), 0); });
    EXPECT_EQ(newWrites(), std::vector<std::string>{kPrefix + " 1F 58 02 1F 45 10"});
    drive([&] { EXPECT_EQ(out.SetBrightness(50, &ext, 0), 0); });   // the same value: nothing
    EXPECT_EQ(out.SetBrightness(101, &ext, 0), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_OUT_OF_RANGE);
    EXPECT_TRUE(newWrites().empty());

    // A blink rate reaches a blinking display at once.
    drive([&] { EXPECT_EQ(out.SetBlinkRate(800, 1, &ext), 0); });
    // The rate travels in steps of 100 ms, so 800 becomes 08.
    EXPECT_EQ(newWrites(), std::vector<std::string>{kPrefix + " 1F 45 08"});

    // The printer stops the display's output (06 37 23) and allows it again (06 37 24).
    data(std::string("7#\0", 3));
    drive([&] { EXPECT_EQ(out.SetBrightness(100, &ext, 0), OPOS_E_ILLEGAL); });
    EXPECT_EQ(ext, OPOS_EX_NOT_READY);
    EXPECT_TRUE(newWrites().empty());
    data(std::string("7$\0", 3));
    // The refused call must not have stored its value. Had 100 been kept as the current
    // brightness, this call would count as unchanged and send nothing, as the repeated 50 did
    // above.
    drive([&] { EXPECT_EQ(out.SetBrightness(100, &ext, 0), 0); });
    EXPECT_EQ(newWrites().size(), 1u);

    struct Row {
        const char* what;
        std::vector<LONG> sendKinds;
        LONG powerBefore, powerAfter;   // the line's power before the block, once it was handed over
        LONG rc, ext;
        std::uint64_t leastMs;
    } rows[] = {
        {"sent", {0}, 0, 0, 0, 0, 0},
        {"failed", {1}, 0, 0, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY, 0},
        {"the next block after a failed one", {0}, 0, 0, 0, 0, 0},
        // Nothing is written: no report is queued, else the next row's write would take it.
        {"the display side never ready", {}, 1, 1, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY, 225},
        {"accepted while the display lost its power", {100}, 0, 1, OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE, 0},
    };
    const BYTE bytes[] = {0x1F, 0x23, 0x00, 0x00};
    // The line's power reaches the port on the port's reader thread: a row starts once the port
    // shows the power it set (bounded in real time).
    const auto portShowsPower = [&](LONG want) {
        // This loop sleeps in real time, because the port's reader thread works outside the test
        // clock. 5000 rounds of 1 ms bound it at some five seconds, after which the row fails
        // instead of hanging.
        for (int i = 0; i < 5000; ++i) {
            LONG power = -1;
            if (out.GetProperty(2, &power) == OPOS_SUCCESS && power == want) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        if (!r.sendKinds.empty()) printer()->queueSendKinds(r.sendKinds);
        printer()->setPower(r.powerBefore);
        ASSERT_TRUE(portShowsPower(r.powerBefore));
        ext = -1;
        const size_t before = printer()->writes().size();
        plat::ManualClock::RunOptions run;
        bool once = false;
        // Called when the run has nothing left but waiting. It changes the power exactly once, and
        // not before the block has been written, which puts the loss between handing over and
        // completion. It answers true for that one change.
        run.onIdle = [&] {
            if (once || printer()->writes().size() == before) return false;
            once = true;
            printer()->setPower(r.powerAfter);
            return true;
        };
        const std::uint64_t start = clock.nowMs();
        std::uint64_t took = 0;
        clock.run(
            [&] {
                EXPECT_EQ(out.Output(bytes, 4, COutputDisp::kDeviceOutputId, &ext, 0), r.rc);
                // Measured inside the run, right after the call returns, so that time passing
                // later in the run is not counted as the call's own.
                took = clock.nowMs() - start;
            },
            run);
        // On the rows that succeed this must be 0 and not the marker -1, so a good result also
        // clears the extended code.
        EXPECT_EQ(ext, r.ext);
        EXPECT_GE(took, r.leastMs);
        // Restores the power so that a row which ended without it does not reach the next; the
        // next row still waits until the port shows its own value.
        printer()->setPower(0);
    }
}

// A window's worker sends while the application changes the blink state: the pending blink
// command goes out whole, in one block, and the last state set is the last one sent.
TEST_F(DisplayOnTheClock, ABlinkStateSetWhileBlocksAreSentGoesOutWhole)
{
    drive([&] {
        ASSERT_EQ(open(), 0);
        ASSERT_EQ(so->Claim(1000), 0);
    });
    COutputDisp& out = *display().output();
    LONG ext = -1;
    drive([&] { EXPECT_EQ(out.SetBrightness(50, &ext, 0), 0); });
    newWrites();
    constexpr int kRounds = 40;
    const BYTE bytes[] = {0x1F, 0x23, 0x00, 0x00};
    drive([&] {
        std::thread setter([&] {
            // The states 3 and 1 both make the display blink and lead to the same command, so
            // whichever one a block picks up, there are just two correct forms for it.
            for (int i = 0; i < kRounds; ++i) out.SetBlinkState(i % 2 ? 1 : 3, 1);
        });
        for (int i = 0; i < kRounds; ++i) EXPECT_EQ(out.Output(bytes, 4, COutputDisp::kDeviceOutputId, &ext, 0), 0);
        // The setter must have finished before the last state is set; otherwise one of its writes
        // could come after the 0 and the final block would not switch the blinking off.
        setter.join();
        EXPECT_EQ(out.SetBlinkState(0, 1), 0);
        EXPECT_EQ(out.Output(bytes, 4, COutputDisp::kDeviceOutputId, &ext, 0), 0);
    });
    const std::vector<std::string> writes = newWrites();
    // 40 blocks and the last one make 41. The 41 calls of SetBlinkState add no writes of their
    // own: a pending state rides in front of the next block.
    ASSERT_EQ(writes.size(), static_cast<size_t>(kRounds + 1));
    for (size_t i = 0; i + 1 < writes.size(); ++i) {
        EXPECT_TRUE(writes[i] == kPrefix + " 1F 23 00 00" || writes[i] == kPrefix + " 1F 45 10 1F 23 00 00")
            << writes[i];
    }
    EXPECT_EQ(writes.back(), kPrefix + " 1F 45 00 1F 23 00 00") << "blinking off, the last state set";
}

TEST_F(DisplayOnTheClock, ABlockWithoutItsCompletionEndsAfterItsTime)
{
    drive([&] {
        ASSERT_EQ(open(), 0);
        ASSERT_EQ(so->Claim(1000), 0);
    });
    COutputDisp& out = *display().output();
    // Output id 3 names no window: its completions are dropped. A framed block waits a round, is
    // removed and waits 5 s more; a plain one is removed after the round.
    const BYTE bytes[] = {0x1F, 0x23, 0x00, 0x00};
    struct Row {
        bool framed;
        std::uint64_t leastMs;
    } rows[] = {{true, 6000}, {false, 1000}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.framed);
        LONG ext = -1;
        const std::uint64_t took = drive([&] {
            // Output is the framed road, with the prefix and the longer wait; SendData sends the
            // bytes as they are. Both end in the same refusal, so the time is what tells them
            // apart.
            EXPECT_EQ(r.framed ? out.Output(bytes, 4, 3, &ext, 0) : out.SendData(bytes, 4, 3, &ext), OPOS_E_ILLEGAL);
        });
        EXPECT_EQ(ext, OPOS_EX_OUTPUT_INCOMPLETE);
        EXPECT_GE(took, r.leastMs);
        // The slack is a little over one waiting round of a second, so a wait that ran one round
        // too many plus a bit would be noticed.
        EXPECT_LT(took, r.leastMs + 1100);
    }
}

// A block's wait ends on its send report: with every report coming at once, a run of blocks takes
// no time on the test clock.
TEST_F(DisplayOnTheClock, AWaitEndsOnItsSendReport)
{
    drive([&] {
        ASSERT_EQ(open(), 0);
        ASSERT_EQ(so->Claim(1000), 0);
    });
    COutputDisp& out = *display().output();
    const BYTE bytes[] = {0x1F, 0x23, 0x00, 0x00};
    struct Row {
        const char* what;
        bool framed;
        LONG outputId;
    } rows[] = {
        {"framed, the device's id", true, COutputDisp::kDeviceOutputId},
        {"framed, window 0", true, 0},
        {"plain, the device's id", false, COutputDisp::kDeviceOutputId},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Counted before the run, so that together with the check below it shows that none of the
        // 20 blocks was dropped or sent twice.
        const size_t before = printer()->writes().size();
        LONG ext = -1;
        const std::uint64_t took = drive([&] {
            for (int i = 0; i < 20; ++i)
                EXPECT_EQ(r.framed ? out.Output(bytes, 4, r.outputId, &ext, 0) : out.SendData(bytes, 4, r.outputId, &ext), 0);
        });
        EXPECT_EQ(ext, 0);
        EXPECT_EQ(printer()->writes().size(), before + 20);
        // A single block that sat out its wait instead of ending on its report would move the
        // clock and make this larger than 0.
        EXPECT_EQ(took, 0u);
    }
}

TEST_F(DisplayOnTheClock, TheRestorePaintsTheWindowsOldestFirst)
{
    drive([&] {
        ASSERT_EQ(open(), 0);
        ASSERT_EQ(so->Claim(1000), 0);
        // The windows are put into the table directly, without CreateWindow, so the test needs no
        // enabled device and chooses numbers and places itself.
        for (LONG n : {1, 2}) {
            auto w = std::make_unique<CLineWindow>();
            w->SetSharedObjects(n, 0, 0);
            // Window 1 on the second row, window 2 on the first.
            ASSERT_EQ(w->Create(n == 1 ? 1 : 0, 0, 1, 20, 1, 20, *display().output(), 0), 0);
            display().installWindow(n, std::move(w));
            ASSERT_EQ(display().window(n)->Initialize(n), 0);
        }
        const BYTE text[] = {'A'};
        // Writing in the order 1, 2, 1 makes window 1 the last written, although it also was the
        // first. The restore has to go by the last write and not by number: 2 before 1.
        for (LONG n : {1, 2, 1}) ASSERT_EQ(display().window(n)->DisplayText(text, 1, 0), 0) << n;
        ASSERT_EQ(so->OposRelease(), 0);
        newWrites();
        ASSERT_EQ(so->Claim(1000), 0);
    });
    std::vector<std::string> framings;
    // Looks for the opening framing; the releasing one has 00 in its fourth byte and does not
    // match. 23 characters are eight bytes of two digits and the seven spaces between them.
    for (const std::string& w : newWrites())
        if (w.find("1B 57 01 01") != std::string::npos) framings.push_back(w.substr(w.find("1B 57 01 01"), 23));
    // The last four bytes are left, top, right and bottom, counted from 1. 01 01 14 02 is the
    // whole display, column 1 row 1 to column 20 row 2; 01 01 14 01 is the first row, and 01 02 14
    // 02 the second.
    const std::vector<std::string> want = {"1B 57 01 01 01 01 14 02", "1B 57 01 01 01 01 14 01", "1B 57 01 01 01 02 14 02"};
    EXPECT_EQ(framings, want);   // window 0, then 2, then 1, the last written
}

TEST_F(DisplayOnTheClock, APrinterErrorDuringTheWaitIsTheAnswer)
{
    drive([&] {
        ASSERT_EQ(open(), 0);
        ASSERT_EQ(so->Claim(1000), 0);
    });
    // A long block (its time is 5 ms a byte) never reported sent; after the first round the
    // printer reports an unrecoverable error.
    const std::string block(300, 'x');
    plat::ManualClock::RunOptions run;
    bool once = false;
    // Lets the callback below hold the error back until the block has been written, so the error
    // meets a running wait and not the check before sending.
    const size_t before = printer()->writes().size();
    run.onIdle = [&] {
        if (once || printer()->writes().size() == before) return false;
        once = true;
        data(std::string("\x10\x20\x00\x00", 4));
        return true;
    };
    LONG ext = -1, rc = 0;
    clock.run(
        [&] {
            // Output id 3 names no window: its completions are dropped.
            rc = display().output()->Output(reinterpret_cast<const BYTE*>(block.data()), 300, 3, &ext, 0);
        },
        run);
    // The error ends the wait with a failure of its own, different from the OPOS_E_ILLEGAL with
    // OPOS_EX_OUTPUT_INCOMPLETE of a block that simply ran out of time.
    EXPECT_EQ(rc, OPOS_E_FAILURE);
    EXPECT_EQ(ext, 100003);
}

TEST_F(DisplayOnTheClock, CheckHealthAndDirectIO)
{
    BSTR bytes = plat::com::allocBstr(u"ABC");
    LONG data = 0;
    // The same call is made in three states. Closed and disabled are answered before the command
    // is looked at; the enabled device finally carries it out.
    EXPECT_EQ(so->DirectIO(0, &data, &bytes), OPOS_E_CLOSED);
    drive([&] {
        ASSERT_EQ(open(), 0);
        ASSERT_EQ(so->Claim(1000), 0);
        EXPECT_EQ(so->DirectIO(0, &data, &bytes), OPOS_E_DISABLED);
        ASSERT_EQ(setNumber(PIDX_DeviceEnabled, 1), kOk);
    });
    newWrites();
    drive([&] { EXPECT_EQ(so->CheckHealth(1), 0); });
    // The internal check sends an empty block, the prefix alone: enough to learn whether the
    // display takes output without changing what it shows.
    EXPECT_EQ(newWrites(), std::vector<std::string>{kPrefix});
    EXPECT_EQ(text(PIDX_CheckHealthText), "Internal HCheck: Complete");
    drive([&] { EXPECT_EQ(so->CheckHealth(2), 0); });
    EXPECT_EQ(text(PIDX_CheckHealthText), "External HCheck: Complete");
    EXPECT_EQ(countWrites(hex("External HCheck!!")), 1u);
    EXPECT_EQ(countWrites(hex("DeviceName=")), 1u);
    drive([&] { EXPECT_EQ(so->CheckHealth(4), OPOS_E_ILLEGAL); });
    EXPECT_EQ(rce(), 300001);

    newWrites();
    drive([&] {
        EXPECT_EQ(so->DirectIO(0, &data, &bytes), 0);
        EXPECT_EQ(so->DirectIO(1, &data, &bytes), 0);
    });
    // Both commands send the same three characters. Command 0 puts the selection of the display in
    // front, command 1 sends them bare.
    EXPECT_EQ(newWrites(), (std::vector<std::string>{kPrefix + " 41 42 43", "41 42 43"}));
    // The text as BinaryConversion reads it: two characters a byte.
    ASSERT_EQ(setNumber(PIDX_BinaryConversion, 1), kOk);
    // Allocating again would lose the first string, so it is freed before the pointer is reused.
    SysFreeString(bytes);
    bytes = plat::com::allocBstr(u"4142");
    drive([&] { EXPECT_EQ(so->DirectIO(0, &data, &bytes), 0); });
    EXPECT_EQ(newWrites(), std::vector<std::string>{kPrefix + " 41 42"});
    ASSERT_EQ(setNumber(PIDX_BinaryConversion, 0), kOk);

    struct Row {
        LONG command, data;
        LONG rc, ext, dataAfter;
    } rows[] = {
        {4, 0, 0, 0, 1},                                        // a text window is current
        {6, 21, 0, 0, 21},  {6, 20, 0, 0, 20},  {6, 22, OPOS_E_ILLEGAL, 300002, 22},
        {3, 0, OPOS_E_ILLEGAL, 300002, 0},                      // no bitmap 0 to load
        {99, 0, OPOS_E_ILLEGAL, 300001, 0},
    };
    // The data argument goes in and comes out. Command 4 ignores the 0 passed in and answers 1,
    // while the refused rows must hand back the value they were given.
    for (const Row& r : rows) {
        data = r.data;
        drive([&] { EXPECT_EQ(so->DirectIO(r.command, &data, &bytes), r.rc) << r.command; });
        EXPECT_EQ(rce(), r.ext) << r.command;
        EXPECT_EQ(data, r.dataAfter) << r.command;
    }
    // The commands in the table ask or set something inside the object, or are refused; none of
    // them may reach the printer.
    EXPECT_TRUE(newWrites().empty());
    SysFreeString(bytes);
}

TEST(DisplayOutput, CharacterSetsAndBlinkRates)
{
    // The output keeps a pointer to this state, so the state is declared first and is destroyed
    // last.
    printerkit::legacystate::CPtrCommonState state(0);
    COutputDisp out(&state);
    out.SetCapCharacterSet(11);
    ASSERT_EQ(out.SetCharacterSet(936, "437,932,936"), 0);
    EXPECT_EQ(out.DoubleByteMode(), 1);
    ASSERT_EQ(out.SetCharacterSet(932, "437,932,936"), 0);
    // Without a port the set is only prepared. The pending command is therefore the way to see the
    // bytes that would be sent with the next block.
    const std::string pending(out.PendingCharacterSetCommand().begin(), out.PendingCharacterSetCommand().end());
    EXPECT_EQ(hex(pending), "1B 74 01 1B 52 08 1F 28 47 02 00 60 00 1F 28 47 02 00 61 01");
    ASSERT_EQ(out.SetCharacterSet(437, "437,932,936"), 0);
    EXPECT_EQ(out.DoubleByteMode(), 0);
    EXPECT_EQ(out.SetCharacterSet(850, "437,932"), OPOS_E_ILLEGAL);
    EXPECT_EQ(out.SetCharacterSet(1250, "437,1250"), OPOS_E_ILLEGAL);   // no table for it
    // The digits 93 occur inside 932, so this catches a search for a piece of text: the number
    // must match a whole entry of the list.
    EXPECT_EQ(out.SetCharacterSet(93, "437,932"), OPOS_E_ILLEGAL);
    // The three refusals above must leave the last accepted set in force.
    EXPECT_EQ(out.CharacterSet(), 437);

    // Below brightness 20 the rate is only kept.
    const std::pair<LONG, LONG> rates[] = {{149, 100}, {40000, 25400}, {1, 100}, {1650, 1700}};
    LONG ext = 0;
    for (const auto& [value, kept] : rates) {
        EXPECT_EQ(out.SetBlinkRate(value, 1, &ext), 0) << value;
        EXPECT_EQ(out.BlinkRate(), kept) << value;
    }
    EXPECT_EQ(out.SetBlinkRate(0, 1, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_OUT_OF_RANGE);
    // States above 3 are turned away with -1, which is not one of the OPOS result codes the other
    // setters answer with.
    EXPECT_EQ(out.SetBlinkState(4, 0), -1);
}

// The minimum marquee wait: nothing without a graphic window; beside one, the areas of windows 1
// to 4 together, 3 ms a cell in window mode 1 and 15 ms otherwise.
TEST(DisplayOutput, TheMinimumMarqueeWaitFollowsTheAreasAndTheGraphicWindow)
{
    struct Row {
        const char* what;
        LONG graphicWindow, windowMode;
        std::vector<std::pair<LONG, LONG>> areas;   // {window, cells} in the order registered
        LONG ms;
    };
    // Windows 1 and 2 cover 40 + 20 = 60 cells: 60 x 15 = 900 ms, or 60 x 3 = 180 ms in window
    // mode 1. Registering window 1 again with 0 replaces its 40, leaving 20 x 15 = 300. In the
    // last row only window 4 counts, 2 x 15 = 30.
    const Row rows[] = {
        /* 0 */ {"no graphic window", 0, 0, {{1, 40}, {2, 20}}, 0},
        /* 1 */ {"beside a graphic window", 3, 0, {{1, 40}, {2, 20}}, 900},
        /* 2 */ {"window mode 1", 3, 1, {{1, 40}, {2, 20}}, 180},
        /* 3 */ {"a marquee stopped registers 0", 3, 0, {{1, 40}, {2, 20}, {1, 0}}, 300},
        /* 4 */ {"the device window and numbers above 4 keep none", 3, 0, {{0, 40}, {5, 40}, {4, 2}}, 30},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << row.what);
        // New for each row, together with the output, because registered areas are kept and would
        // add to the next row's sum.
        printerkit::legacystate::CPtrCommonState state(0);
        COutputDisp out(&state);
        out.SetSharedObjects(row.graphicWindow, row.windowMode, 0);
        for (const auto& [window, cells] : row.areas) out.RegisterMarqueeArea(window, cells);
        EXPECT_EQ(out.MinimumMarqueeWait(), row.ms);
    }
}

// --- The text and window methods -----------------------------------------------------------------

std::string hexText(const std::string& text) { return hex(text); }

class DisplayMethods : public DisplayOnTheClock {
public:
    // The counterpart of enable() for the manual clock: the waits of the three calls happen inside
    // one run. The writes of the set-up are dropped at the end, so a test sees its own output
    // alone.
    void enableOnTheClock()
    {
        drive([&] {
            ASSERT_EQ(open(), 0);
            ASSERT_EQ(so->Claim(1000), 0);
            ASSERT_EQ(setNumber(PIDX_DeviceEnabled, 1), kOk);
        });
        newWrites();
    }
    Codes codes() { return {rc(), rce()}; }
    // The writes of one call on the clock, joined.
    std::string written(const std::function<void()>& call)
    {
        drive(call);
        std::string all;
        // The separator keeps blocks apart, so a search cannot match bytes that end one block and
        // begin the next. An empty result means that nothing was written.
        for (const std::string& w : newWrites()) all += (all.empty() ? "" : " | ") + w;
        return all;
    }
};

TEST_F(DisplayMethods, TextGoesToTheCurrentWindowsCellsAndTheDisplay)
{
    enableOnTheClock();
    std::string shown = written([&] { EXPECT_EQ(so->DisplayText("HELLO DISPLAY", 0), 0); });
    EXPECT_NE(shown.find(kDeviceWindowFrame), std::string::npos) << shown;
    EXPECT_NE(shown.find(hexText("HELLO DISPLAY")), std::string::npos) << shown;
    shown = written([&] { EXPECT_EQ(so->DisplayTextAt(1, 0, "TOTAL 12.34", 0), 0); });
    // The method counts row and column from 0 and the command from 1, column first: row 1, column
    // 0 becomes 01 02.
    EXPECT_NE(shown.find("1F 24 01 02 " + hexText("TOTAL 12.34")), std::string::npos) << shown;
    EXPECT_EQ(so->GetPropertyNumber(5005), 1);    // CursorRow
    // The text has 11 characters and began at column 0, so the cursor stands behind it at 11.
    EXPECT_EQ(so->GetPropertyNumber(5004), 11);   // CursorColumn
    EXPECT_EQ(so->GetPropertyNumber(5002), 20);   // Columns
    EXPECT_EQ(so->GetPropertyNumber(5016), 2);    // Rows

    drive([&] {
        // Counting from 0, position 6 of "TOTAL 12.34" is the 1 behind the space. The cursor is
        // still in row 1 from the call above. Column 21 and row 2 lie outside this window of 2
        // rows and 20 columns.
        EXPECT_EQ(setNumber(5004, 6), kOk);
        LONG character = 0;
        EXPECT_EQ(so->ReadCharacterAtCursor(&character), 0);
        EXPECT_EQ(character, '1');
        EXPECT_EQ(setNumber(5004, 21), Codes(OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE));
        EXPECT_EQ(setNumber(5005, 2), Codes(OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE));
        EXPECT_EQ(so->ScrollText(1, 1), 0);
        EXPECT_EQ(so->ClearText(), 0);
    });
    EXPECT_FALSE(newWrites().empty());
}

TEST_F(DisplayMethods, AttributesTheDisplayCannotShowAreDropped)
{
    // Blink by attribute blinks the whole display (rate 1600); reverse is the cells'.
    const std::string blinkOn = "1F 45 10", reverseOn = "1F 28 47 02 00 22 31";
    struct Row {
        DWORD capBlink, capReverse;
        LONG attribute;
        bool blink, reverse;
    };
    // Attribute 3 asks for blinking and reverse together, 2 for reverse alone. A part the display
    // lacks is dropped without an error, so the text is shown in each row.
    const Row rows[] = {
        /* 0 */ {0, 0, 3, false, false},   // blink and reverse on a display with neither: normal
        /* 1 */ {1, 0, 3, true, false},
        /* 2 */ {0, 1, 3, false, true},
        /* 3 */ {1, 1, 2, false, true},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // The capabilities are read when the object opens, so each row needs a new object, opened
        // after its two values are written. The release runs on the clock because closing may
        // wait.
        drive([&] {
            so->Release();
            so = new WindowedDisplay();
        });
        setDword(u"CapBlink", rows[i].capBlink);
        setDword(u"CapReverse", rows[i].capReverse);
        enableOnTheClock();
        const std::string shown = written([&] { EXPECT_EQ(so->DisplayText("AB", rows[i].attribute), 0) << i; });
        EXPECT_EQ(shown.find(blinkOn) != std::string::npos, rows[i].blink) << "row " << i << ": " << shown;
        EXPECT_EQ(shown.find(reverseOn) != std::string::npos, rows[i].reverse) << "row " << i << ": " << shown;
    }
}

TEST_F(DisplayMethods, RefusedCallsKeepTheWindowsAndTheDisplay)
{
    enableOnTheClock();
    struct Row {
        const char* what;
        std::function<LONG()> call;
        Codes want;
    };
    // Codes from 300001 upward name the rejected argument by its position. For CreateWindow the
    // viewport's width is the fourth argument, hence 300004 when 5 + 16 passes column 20, and the
    // window's height is the fifth, hence 300005.
    const Codes bad1{OPOS_E_ILLEGAL, 300001}, noCapability{OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY};
    LONG character = 0;
    const Row rows[] = {
        /*  0 */ {"RefreshWindow of no window", [&] { return so->RefreshWindow(5); }, bad1},
        /*  1 */ {"RefreshWindow of a window not made", [&] { return so->RefreshWindow(3); }, bad1},
        /*  2 */ {"DestroyWindow of the device window", [&] { return so->DestroyWindow(); }, {OPOS_E_ILLEGAL, 0}},
        /*  3 */ {"a window larger than its viewport both ways", [&] { return so->CreateWindow(0, 0, 2, 20, 4, 40); },
                  {OPOS_E_ILLEGAL, 300006}},
        /*  4 */ {"a viewport below the display", [&] { return so->CreateWindow(2, 0, 1, 20, 1, 20); }, bad1},
        /*  5 */ {"a viewport past the right edge", [&] { return so->CreateWindow(0, 5, 1, 16, 1, 16); },
                  {OPOS_E_ILLEGAL, 300004}},
        /*  6 */ {"a window lower than its viewport", [&] { return so->CreateWindow(0, 0, 2, 20, 1, 20); },
                  {OPOS_E_ILLEGAL, 300005}},
        /*  7 */ {"SetDescriptor without descriptors", [&] { return so->SetDescriptor(0, 1); }, noCapability},
        /*  8 */ {"ClearDescriptors without descriptors", [&] { return so->ClearDescriptors(); }, noCapability},
        /*  9 */ {"DisplayBitmap", [&] { return so->DisplayBitmap("a.bmp", 0, 0, 0); }, noCapability},
        /* 10 */ {"SetBitmap", [&] { return so->SetBitmap(1, "a.bmp", 0, 0, 0); }, noCapability},
        /* 11 */ {"a row outside the window", [&] { return so->DisplayTextAt(2, 0, "X", 0); }, bad1},
        /* 12 */ {"CursorType 0", [&] { so->SetPropertyNumber(5019, 0); return rc(); }, noCapability},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // A refused call must leave no trace: no bytes written and, checked below, the device
        // window still the current one.
        const std::string shown = written([&] { EXPECT_EQ(rows[i].call(), rows[i].want.first) << i; });
        EXPECT_EQ(codes(), rows[i].want) << "row " << i << " " << rows[i].what;
        EXPECT_EQ(shown, "") << "row " << i << " " << rows[i].what;
        EXPECT_EQ(so->GetPropertyNumber(5003), 0) << "row " << i;
    }

    // A conversion the text does not survive names the text's argument.
    ASSERT_EQ(setNumber(PIDX_BinaryConversion, 1), kOk);
    drive([&] {
        // In this conversion two characters make one byte, so a text of odd length cannot be
        // converted. The text is the first argument of DisplayText and the third of DisplayTextAt,
        // which gives 300001 and 300003.
        EXPECT_EQ(so->DisplayText("123", 0), OPOS_E_ILLEGAL);
        EXPECT_EQ(rce(), 300001);
        EXPECT_EQ(so->DisplayTextAt(0, 0, "3", 0), OPOS_E_ILLEGAL);
        EXPECT_EQ(rce(), 300003);
        EXPECT_EQ(so->DisplayText("4142", 0), 0);   // "AB"
        EXPECT_EQ(setNumber(5004, 0), kOk);
        EXPECT_EQ(so->ReadCharacterAtCursor(&character), 0);
    });
    EXPECT_EQ(character, 'A');
    // Closed, the methods answer 101.
    drive([&] { EXPECT_EQ(so->Close(), 0); });
    EXPECT_EQ(so->ReadCharacterAtCursor(&character), OPOS_E_CLOSED);
}

TEST_F(DisplayMethods, WindowsTakeTheFreeEntriesAndKeepWhatWasSetWhileDisabled)
{
    enableOnTheClock();
    drive([&] {
        // DeviceWindows is 4 and does not count the device window, so the numbers 1 to 4 can be
        // made. Each new window becomes the current one, and the fifth finds no free entry.
        for (LONG n = 1; n <= 4; ++n) {
            ASSERT_EQ(so->CreateWindow(0, 0, 1, 20, 1, 20), 0) << n;
            EXPECT_EQ(so->GetPropertyNumber(5003), n);
        }
        EXPECT_EQ(so->CreateWindow(0, 0, 1, 20, 1, 20), OPOS_E_ILLEGAL);
        EXPECT_EQ(rce(), OPOS_EX_NO_FREE_WINDOW);
        ASSERT_EQ(setNumber(5003, 2), kOk);
        // Destroys the current window, number 2, and makes the device window current. The entry is
        // really empty afterwards: refreshing 2 is refused.
        EXPECT_EQ(so->DestroyWindow(), 0);
        EXPECT_EQ(so->GetPropertyNumber(5003), 0);
        EXPECT_EQ(so->RefreshWindow(2), OPOS_E_ILLEGAL);
        // The freed entry is taken again; a window wider than its viewport is a window too.
        ASSERT_EQ(so->CreateWindow(0, 0, 2, 20, 2, 40), 0);
        EXPECT_EQ(so->GetPropertyNumber(5003), 2);
        EXPECT_EQ(so->GetPropertyNumber(5002), 40);
        EXPECT_EQ(so->RefreshWindow(4), 0);
        EXPECT_EQ(so->GetPropertyNumber(5003), 4);
    });
    // Each new window starts with an empty block, and the destroyed one ends with one; the
    // refreshed window's viewport is redrawn.
    const std::vector<std::string> writes = newWrites();
    // Four windows made, one destroyed and one made again give six empty blocks. The refused fifth
    // window adds none.
    EXPECT_EQ(std::count(writes.begin(), writes.end(), kPrefix), 6);
    ASSERT_FALSE(writes.empty());
    EXPECT_NE(writes.back().find("1B 57 01 01 01 01 14 01"), std::string::npos) << writes.back();

    // Set while disabled, read back as set, applied at the enabling; refused on a window its
    // viewport fills.
    drive([&] {
        // Window 2 is 40 columns wide behind a viewport of 20, so it has something to move and
        // accepts the marquee's waits. Window 0 has the size of its viewport and refuses the same
        // write at the end.
        ASSERT_EQ(setNumber(5003, 2), kOk);
        ASSERT_EQ(setNumber(PIDX_DeviceEnabled, 0), kOk);
        EXPECT_EQ(setNumber(5015, 300), kOk);   // MarqueeUnitWait
        EXPECT_EQ(setNumber(5012, 40), kOk);    // InterCharacterWait
        EXPECT_EQ(so->GetPropertyNumber(5015), 300);
        ASSERT_EQ(setNumber(PIDX_DeviceEnabled, 1), kOk);
        EXPECT_EQ(so->GetPropertyNumber(5015), 300);
        EXPECT_EQ(so->GetPropertyNumber(5012), 40);
        EXPECT_EQ(setNumber(5014, 1), Codes(OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE));   // as tall as its viewport
        ASSERT_EQ(setNumber(5003, 0), kOk);
        EXPECT_EQ(setNumber(5015, 300), Codes(OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE));
    });
}

TEST_F(DisplayMethods, DescriptorsAreLitBlinkedAndCleared)
{
    setDword(u"CapDescriptors", 1);
    // Needed along with the capability: OpenFailures shows that a key with CapDescriptors but
    // without the count does not open.
    setDword(u"DeviceDescriptors", 3);
    enableOnTheClock();
    drive([&] {
        // Three descriptors have the numbers 0 to 2, so 3 is one too many and the first argument
        // is named. In the second call the number is good and the attribute is refused.
        EXPECT_EQ(so->SetDescriptor(3, 1), OPOS_E_ILLEGAL);
        EXPECT_EQ(rce(), 300001);
        EXPECT_EQ(so->SetDescriptor(0, 3), OPOS_E_ILLEGAL);
        EXPECT_EQ(rce(), 300002);
    });
    EXPECT_TRUE(newWrites().empty());
    // The command counts descriptors from 1: number 0 is sent as 01, and number 2 below as 03.
    EXPECT_EQ(written([&] { EXPECT_EQ(so->SetDescriptor(0, 1), 0); }), kPrefix + " 1F 23 01 01");
    // A blinking descriptor sets the whole display blinking (rate 1600: 16 x 100 ms) first.
    EXPECT_EQ(written([&] { EXPECT_EQ(so->SetDescriptor(2, 2), 0); }), kPrefix + " 1F 45 10 1F 23 01 03");
    EXPECT_EQ(written([&] { EXPECT_EQ(so->ClearDescriptors(), 0); }), kPrefix + " 1F 23 00 00");
}

TEST_F(DisplayMethods, TheGraphicWindowComesFromDirectIOTwoAndShowsBitmapsByDirectIOSeven)
{
    enableOnTheClock();
    BSTR none = plat::com::allocBstr(u"");
    LONG data = 0;
    // DirectIO also writes its answer into data, so the value is set anew before each call and a
    // test can read the answer afterwards.
    auto direct = [&](LONG command, LONG value) {
        data = value;
        return so->DirectIO(command, &data, &none);
    };
    drive([&] {
        // DirectIO 7 needs a graphic window; 5 takes the fonts 10 and 11 only.
        EXPECT_EQ(direct(7, 1), OPOS_E_ILLEGAL);
        EXPECT_EQ(rce(), OPOS_EX_WRONG_MODE);
        EXPECT_EQ(direct(5, 12), OPOS_E_ILLEGAL);
        EXPECT_EQ(rce(), 300002);
        EXPECT_EQ(direct(5, 11), 0);
        // The request makes the next window graphic, its geometry in dots: far beyond 2 x 20.
        EXPECT_EQ(direct(2, 0), 0);
        // The arguments are row, column, height and width in dots. In the command they appear as
        // 16-bit numbers, low byte first, with the horizontal one leading: 16, 8, 128 and 32
        // become 10 00, 08 00, 80 00 and 20 00.
        ASSERT_EQ(so->CreateWindow(8, 16, 32, 128, 32, 128), 0);
        EXPECT_EQ(direct(4, 0), 0);
        EXPECT_EQ(data, 2);
        // One graphic window at a time.
        EXPECT_EQ(direct(2, 0), OPOS_E_ILLEGAL);
        EXPECT_EQ(rce(), 0);
        EXPECT_EQ(direct(7, 0), OPOS_E_ILLEGAL);
        EXPECT_EQ(rce(), 300002);
    });
    const std::vector<std::string> made = newWrites();
    ASSERT_GE(made.size(), 2u);
    // The device window (x 16, y 8, 128 x 32), then the font of DirectIO 5 and its line spacing.
    EXPECT_EQ(made[0], kPrefix + " 1F 28 44 0D 00 01 01 41 01 02 10 00 08 00 80 00 20 00 1B 25 01");
    EXPECT_EQ(made[1], kPrefix + " 1F 28 44 03 00 04 01 31 1F 28 47 02 00 40 31 1F 28 48 02 00 20 08");
    EXPECT_EQ(written([&] { EXPECT_EQ(direct(7, 3), 0); }),
              kPrefix + " 1F 28 46 0C 00 01 03 01 01 00 00 00 00 00 00 00 00");
    EXPECT_NE(written([&] { EXPECT_EQ(so->DisplayText("A", 0), 0); }).find(hex("A")), std::string::npos);
    drive([&] {
        // Text windows are still checked against the device; after DestroyWindow a new request
        // is taken again.
        EXPECT_EQ(so->CreateWindow(0, 0, 2, 20, 4, 40), OPOS_E_ILLEGAL);
        EXPECT_EQ(rce(), 300006);
        // The output object knows the graphic window while it exists: a marquee area counts then.
        display().output()->RegisterMarqueeArea(2, 40);
        // The graphic window exists, so the 40 cells count at 15 ms each.
        EXPECT_EQ(display().output()->MinimumMarqueeWait(), 600);
        ASSERT_EQ(setNumber(5003, 1), kOk);
        EXPECT_EQ(so->DestroyWindow(), 0);
        // Without a graphic window the wait is 0 again, although the area of window 2 is still
        // registered. The next line clears it so that it cannot count for a later graphic window.
        EXPECT_EQ(display().output()->MinimumMarqueeWait(), 0);
        display().output()->RegisterMarqueeArea(2, 0);
        EXPECT_EQ(direct(2, 0), 0);
        // A request whose CreateWindow fails is used up: the next window is a text window.
        EXPECT_EQ(so->CreateWindow(0, 0, 64, 256, 128, 512), OPOS_E_ILLEGAL);
        EXPECT_EQ(rce(), 300006);
        EXPECT_EQ(so->CreateWindow(0, 0, 2, 20, 2, 40), 0);
        EXPECT_EQ(direct(4, 0), 0);
        // The answer 1 stands for a text window, where the graphic one above answered 2. So the
        // failed CreateWindow did use up the request.
        EXPECT_EQ(data, 1);
    });
    SysFreeString(none);
}

TEST_F(DisplayMethods, DefineGlyphStoresTheGlyphSendsItAndTheClaimSendsItAgain)
{
    // Without the capability the answer comes before any state check.
    setDword(u"CapCustomGlyph", 0);
    EXPECT_EQ(so->DefineGlyph(0x41, std::string(16, '\0')), OPOS_E_ILLEGAL);
    EXPECT_EQ(rce(), OPOS_EX_NO_CAPABILITY);
    // Set back before the object is opened, since that is when the capabilities are read for the
    // rest of the test.
    setDword(u"CapCustomGlyph", 1);
    enableOnTheClock();
    // 16 rows as two hex digits each: the top-left dot only.
    const std::string topLeft = "80" + std::string(30, '0');
    ASSERT_EQ(setNumber(PIDX_BinaryConversion, 1), kOk);
    // The glyph is given row by row and sent column by column: 8 columns of 2 bytes, the top dot
    // in the highest bit. The single dot at the top left thus gives 80 in the first of 16 bytes.
    EXPECT_EQ(written([&] { EXPECT_EQ(so->DefineGlyph(0x41, topLeft), 0); }),
              kPrefix + " 1B 26 02 41 41 08 80 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    drive([&] {
        EXPECT_EQ(so->DefineGlyph(0x19, topLeft), OPOS_E_ILLEGAL);   // outside "20-7F"
        EXPECT_EQ(rce(), 300001);
        EXPECT_EQ(so->DefineGlyph(0x42, "1000000000000000"), OPOS_E_ILLEGAL);   // 8 rows
        EXPECT_EQ(rce(), 300002);
    });
    EXPECT_TRUE(newWrites().empty());
    // With the graphic windows in the 6 x 8 font a glyph of 7 rows goes to the 5 x 7 table.
    drive([&] {
        LONG data = 11;
        BSTR none = plat::com::allocBstr(u"");
        EXPECT_EQ(so->DirectIO(5, &data, &none), 0);
        SysFreeString(none);
    });
    // In a five-column row the leftmost dot is 10. Sent by columns, the top of seven rows is bit
    // 6, so the first of the five bytes is 40.
    EXPECT_EQ(written([&] { EXPECT_EQ(so->DefineGlyph(0x42, "10000000000000"), 0); }),
              kPrefix + " 1B 26 01 42 42 05 40 00 00 00 00");
    ASSERT_EQ(setNumber(PIDX_BinaryConversion, 0), kOk);
    // A new claim initialises the display and sends both glyphs again.
    drive([&] {
        ASSERT_EQ(so->OposRelease(), 0);
        ASSERT_EQ(so->Claim(1000), 0);
    });
    // The first glyph follows the initialisation in the same block, which happens at the new claim
    // only, hence 1. The second glyph is counted by itself: once when it was defined and once at
    // the claim, hence 2.
    EXPECT_EQ(countWrites(kInitialization + " 1B 26 02 41 41 08 80"), 1u);
    EXPECT_EQ(countWrites("1B 26 01 42 42 05 40 00 00 00 00"), 2u);
}

TEST_F(DisplayMethods, DirectIOThreeLoadsABitmapAndKeepsTheTableWhenTheDownloadFails)
{
    auto picture = plat::gdi::makeDib(16, 8, 1);
    ASSERT_TRUE(picture);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) picture->setPixel(x, y, x == 0 && y == 0 ? 0x000000 : 0xFFFFFF);
    const std::vector<BYTE> bmp = plat::gdi::encodeBmp(*picture);
    const std::string file = at("logo.bmp");
    ASSERT_TRUE(plat::writeFileAtomic(file, std::string(bmp.begin(), bmp.end())));
    enableOnTheClock();
    LONG data = 0;
    BSTR name = plat::com::allocBstr(plat::toUtf16(file));
    BSTR none = plat::com::allocBstr(u"");
    // Runs one DirectIO 3 on the clock and reads the extended code right after it, before another
    // call can replace it. The number goes in through data, as the command expects.
    auto load = [&](LONG number, BSTR* text) {
        data = number;
        LONG rc = 0;
        drive([&] { rc = so->DirectIO(3, &data, text); });
        return Codes(rc, rce());
    };
    // 16 x 8: one record of 4 + 16 bytes; the top-left dot is bit 7 of the first column.
    EXPECT_EQ(load(1, &name), kOk);
    // The length 16 00 is 22: two bytes of function and number, four of width and height, and 16
    // of picture. Each of the 16 columns is 8 dots high and takes one byte.
    std::string download = kPrefix + " 1F 28 46 16 00 02 01 10 00 08 00 80";
    for (int i = 0; i < 15; ++i) download += " 00";
    EXPECT_EQ(newWrites(), std::vector<std::string>{download});
    // With one bitmap loaded, number 2 may be added next, but 3 would leave a gap in the table.
    EXPECT_EQ(load(3, &name), Codes(OPOS_E_ILLEGAL, 300002));   // one past the end at most
    EXPECT_EQ(load(2, &none), Codes(OPOS_E_ILLEGAL, 300002));   // no bitmap 2 to remove
    // While a graphic window exists the bitmaps stay as they are.
    drive([&] {
        LONG request = 0;
        EXPECT_EQ(so->DirectIO(2, &request, &none), 0);
        EXPECT_EQ(so->CreateWindow(0, 0, 64, 256, 64, 256), 0);
    });
    EXPECT_EQ(load(1, &none), Codes(OPOS_E_ILLEGAL, 0));
    drive([&] { EXPECT_EQ(so->DestroyWindow(), 0); });
    newWrites();
    // A download the display does not take: the table stays as it was (one bitmap, so 3 is
    // still past its end).
    printer()->queueSendKinds({1});
    EXPECT_EQ(load(2, &name), Codes(OPOS_E_ILLEGAL, OPOS_EX_NOT_READY));
    // If the failed download had been entered as bitmap 2, number 3 would now be the next free one
    // and be accepted.
    EXPECT_EQ(load(3, &name), Codes(OPOS_E_ILLEGAL, 300002));
    SysFreeString(name);
    SysFreeString(none);
}

}   // namespace

// The interactive check and the setup dialog, driven as a person would through the modal handler.
class DisplayDialogs : public DisplayMethods {
public:
    // The handler holds this fixture's address, so it is taken out before the fixture goes; a
    // dialog opened later would otherwise call into a destroyed object.
    void TearDown() override
    {
        plat::ui::setModalHandler(nullptr);
        DisplayMethods::TearDown();
    }
    // The parameter hides the fixture's own drive, so inside this method the name means the test's
    // script. The script is copied into the handler, but what it captured by reference must live
    // until the dialog has run.
    void onDialog(const std::function<void(HWND)>& drive)
    {
        plat::ui::setModalHandler([this, drive](HWND dialog) {
            caption = plat::win::windowText(dialog);
            drive(dialog);
        });
    }
    static void click(HWND dialog, int id) { plat::ui::user::click(plat::ui::find::control(dialog, id)); }
    std::u16string caption;
};

TEST_F(DisplayDialogs, InteractiveCheckShowsItsTextAtEveryStartAndKnowsWhenItWasCancelled)
{
    enableOnTheClock();
    onDialog([](HWND d) {
        click(d, IDOK);
        click(d, IDOK);   // Start again: the dialog stays open until Close
        click(d, IDCANCEL);
    });
    // The modal dialog runs its script inside this call, so the caption and the writes are
    // complete when CheckHealth returns.
    drive([&] { EXPECT_EQ(so->CheckHealth(3), 0); });
    EXPECT_EQ(caption, u"LineDisplay CheckHealthInteractive");
    EXPECT_EQ(text(PIDX_CheckHealthText), "Interactive HCheck: Complete");
    // One text for each of the two starts: the dialog stays open after the first, so a second
    // click sends it again.
    EXPECT_EQ(countWrites(hex("Interactive HCheck!!")), 2u);

    onDialog([](HWND d) { click(d, IDCANCEL); });
    newWrites();
    drive([&] { EXPECT_EQ(so->CheckHealth(3), 0); });
    // A cancelled check still answers 0. The difference lies in the health text, and in the
    // display having been sent nothing.
    EXPECT_EQ(text(PIDX_CheckHealthText), "Interactive HCheck: Canceled");
    EXPECT_TRUE(newWrites().empty());

    // Busy while a window's marquee or teletype runs: 113 and nothing shown.
    drive([&] {
        // A window wider than its viewport is needed here, because a marquee is refused on a
        // window with nothing to move. Setting 5014 starts it, and both kinds of check then answer
        // busy instead of disturbing it.
        ASSERT_EQ(so->CreateWindow(0, 0, 2, 20, 2, 40), 0);
        ASSERT_EQ(setNumber(5014, 5), kOk);
        EXPECT_EQ(so->CheckHealth(1), OPOS_E_BUSY);
        EXPECT_EQ(so->CheckHealth(3), OPOS_E_BUSY);
    });
    EXPECT_EQ(rce(), 0);
}

TEST_F(DisplayDialogs, SetupDialogShowsTheKeysModeAndWritesTheCheckedOne)
{
    struct Row {
        LONG cap, rows, columns;
        int checked;
    } rows[] = {
        /* 0 */ {11, 2, 32, IDC_MODE_2X32}, /* 1 */ {11, 3, 32, IDC_MODE_3X32}, /* 2 */ {11, 4, 32, IDC_MODE_4X32},
        /* 3 */ {10, 8, 42, IDC_MODE_8X42}, /* 4 */ {10, 2, 20, IDC_MODE_2X20}, /* 5 */ {10, 2, 40, IDC_MODE_4X32},
        /* 6 */ {11, 8, 42, IDC_MODE_4X32}, /* 7 */ {12, 2, 20, IDC_MODE_4X32},
    };
    // Rows 5 to 7 name combinations that are no display mode. They fall back to the 4 x 32 button,
    // so one button is checked whatever the key holds.
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(CharModeButton(rows[i].cap, rows[i].rows, rows[i].columns), rows[i].checked) << "row " << i;

    enableOnTheClock();
    LONG data = 0;
    drive([&] { EXPECT_EQ(so->DirectIO(-88127, &data, nullptr), 0); });
    EXPECT_EQ(data, 1);   // Data 0 only asks whether the dialog is there
    bool shown2x20 = false;
    onDialog([&](HWND d) {
        // Looked at before the click, so it shows what the dialog took from the key: 2 x 20, as
        // writeDevice left it.
        shown2x20 = IsDlgButtonChecked(d, IDC_MODE_2X20) == BST_CHECKED;
        click(d, IDC_MODE_8X42);
        click(d, IDOK);
    });
    data = 1;
    drive([&] { EXPECT_EQ(so->DirectIO(-88127, &data, nullptr), 0); });
    EXPECT_EQ(caption, u"Device Specific Settings");
    EXPECT_TRUE(shown2x20);
    posshared::COposRegistry reg("\\ServiceOPOS", "LineDisplay\\LD1", 0);
    // One button stands for three values that must change together. Leaving one of them behind
    // could give a combination that FindDisplayMode does not know, and the device would no longer
    // open.
    for (const auto& [name, value] : {std::pair{"CapCharacterSet", 10u}, {"DeviceRows", 8u}, {"DeviceColumns", 42u}}) {
        DWORD v = 0;
        EXPECT_EQ(reg.QueryDword(name, &v), posshared::kRegOk) << name;
        EXPECT_EQ(v, value) << name;
    }
    // Cancel writes nothing.
    onDialog([](HWND d) {
        click(d, IDC_MODE_2X32);
        click(d, IDCANCEL);
    });
    drive([&] { EXPECT_EQ(so->DirectIO(-88127, &data, nullptr), 0); });
    DWORD rowsNow = 0;
    reg.QueryDword("DeviceRows", &rowsNow);
    // The button clicked before Cancel stands for 2 rows, so the 8 still found here shows that a
    // click alone stores nothing.
    EXPECT_EQ(rowsNow, 8u);
}

TEST_F(DisplayDialogs, TheLogoToolStartsWithTheDevicesPortSettings)
{
    // Serial settings follow the port's name for a COM port, written in either case; a network
    // port gets the name alone. A port that is empty or has a line break in it gives no arguments
    // at all.
    struct Row {
        const char16_t* port;
        std::vector<std::string> args;
    } rows[] = {
        /* 0 */ {u"COM1", {"32768", "64", "LD1", "COM1", "19200", "8", "0", "1", "2"}},
        /* 1 */ {u"com3", {"32768", "64", "LD1", "com3", "19200", "8", "0", "1", "2"}},
        /* 2 */ {u"TCP:127.0.0.1:9100", {"32768", "64", "LD1", "TCP:127.0.0.1:9100"}},
        /* 3 */ {u"", {}},
        /* 4 */ {u"COM1\nX", {}},
    };
    for (const auto& [name, value] : {std::pair{u"Baudrate", 19200u}, {u"BitLength", 8u}, {u"Parity", 0u},
                                      {u"Stop", 1u}, {u"HandShake", 2u}})
        setDword(name, value);
    // The five serial values were written once above and stay for each row, so the network row
    // shows that they are left out by choice and not because they are absent.
    for (size_t i = 0; i < std::size(rows); ++i) {
        setText(u"Port", rows[i].port);
        EXPECT_EQ(LogoToolArguments("LineDisplay\\LD1"), rows[i].args) << "row " << i;
    }

    // The button starts the stand-in from OposDir; it records its argument vector.
    const std::string folder = plat::joinPath(plat::knownFolder(plat::KnownFolder::ProgramFiles), "kit");
    ASSERT_TRUE(plat::createDirectories(folder, 0755));
    const auto tool = plat::readFile(std::string(POS_BIN_DIR) + "/LogoTool");
    ASSERT_TRUE(tool);
    // The copy needs the execute permission in its mode; as a plain file it could not be started.
    ASSERT_TRUE(plat::writeFileAtomic(plat::joinPath(folder, "LogoTool"), *tool, 0755));
    // OposDir is read as a path with a drive letter, so the folder of this machine is translated
    // before it goes into the registry.
    const auto drivePath = plat::ui::drivePathOfMachine(folder);
    ASSERT_TRUE(drivePath);
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0",
                                 u"OposDir", *drivePath),
              ERROR_SUCCESS);
    setText(u"Port", u"COM1");
    enableOnTheClock();
    onDialog([](HWND d) {
        click(d, IDC_LOGOTOOL);
        click(d, IDCANCEL);
    });
    LONG data = 1;
    drive([&] { EXPECT_EQ(so->DirectIO(-88127, &data, nullptr), 0); });
    const std::string log =
        plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData), "LogoTool/starts.log");
    // The tool runs as a process of its own and may still be working when the dialog has closed.
    // Waiting for the line's end, and not just for the file, makes sure that the whole record is
    // there before it is compared.
    ASSERT_TRUE(plat::testing::eventually([&] { return plat::readFile(log).value_or("").find('\n') != std::string::npos; }));
    EXPECT_EQ(plat::readFile(log).value_or(""), "32768 64 LD1 COM1 19200 8 0 1 2\n");
}
