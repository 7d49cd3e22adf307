// The line display service object on the service base's double: its dispatch rows, the device
// values open reads and the display modes they select, the life cycle and its failure results,
// the properties by state, and the port callbacks.
#include "linedisplay/CSoDispGCtl.h"
#include "linedisplay/DisplaySettings.h"
#include "outside/ServiceBaseL/include/ServiceBaseLDouble.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "posshared/COposRegistry.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace linedisplay;
using namespace plat::opos;

namespace {

using Codes = std::pair<LONG, LONG>;
const Codes kOk{0, 0};

const char16_t kKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\LineDisplay\\LD1";
const char16_t kPrinterKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\P1";

// The values of a 2 x 20 display with every capability but the cursor types and descriptors.
const std::pair<const char16_t*, DWORD> kNumbers[] = {
    {u"CapBlink", 1},       {u"CapBlinkRate", 1},   {u"CapBrightness", 1},   {u"CapCharacterSet", 10},
    {u"CapCursorType", 0x1E}, {u"CapCustomGlyph", 1}, {u"CapDescriptors", 0},  {u"CapICharWait", 1},
    {u"CapHMarquee", 1},    {u"CapReadBack", 1},    {u"CapReverse", 1},      {u"CapVMarquee", 1},
    {u"DeviceWindows", 4},  {u"DeviceRows", 2},     {u"DeviceColumns", 20},  {u"MaxDefCnt", 16},
    {u"CapStatisticsReporting", 1}, {u"CapUpdateStatistics", 1},
};

class Display : public plat::testing::MachineRootTest {
public:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        iocore::fake::FakePrinter::resetAll();
        writeDevice();
        answerStatus(u"COM1");
        so = new CSoDispGCtl();
    }
    // The printer behind port answers the selection with automatic status by its first status.
    static void answerStatus(const char16_t* port)
    {
        iocore::fake::FakePrinter::get(port)->script(std::string("\x1D\x61\xFF", 3), kFirstStatus, true);
    }
    static inline const std::string kFirstStatus{"\x10\x00\x00\x00", 4};
    // The device key afresh, and a new object.
    void writeDevice()
    {
        plat::regDeleteTree(HKEY_LOCAL_MACHINE, kKey);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"", u"SoTALVO.GraphicDisplay.1"), ERROR_SUCCESS);
        for (const auto& [name, value] : kNumbers) setDword(name, value);
        setText(u"Port", u"COM1");
        setText(u"CharacterSetListE", u"437,850,858,1252");
        setText(u"CustomGlyphList", u"20-7F");
    }
    void fresh()
    {
        so->Release();
        so = new CSoDispGCtl();
    }
    void TearDown() override
    {
        if (so) so->Release();
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    void setDword(const char16_t* name, DWORD v, const char16_t* key = kKey)
    {
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, key, name, v), ERROR_SUCCESS);
    }
    void setText(const char16_t* name, const char16_t* v, const char16_t* key = kKey)
    {
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, key, name, v), ERROR_SUCCESS);
    }
    void dropValue(const char* name)
    {
        posshared::COposRegistry reg("\\ServiceOPOS", "LineDisplay\\LD1", 1);
        reg.DeleteValue(name);
    }
    LONG open() { return so->OpenService("LineDisplay", "LD1", nullptr); }
    LONG rc() { return so->GetPropertyNumber(PIDX_ResultCode); }
    LONG rce() { return so->GetPropertyNumber(PIDX_ResultCodeExtended); }
    std::pair<LONG, LONG> setNumber(LONG index, LONG value)
    {
        so->SetPropertyNumber(index, value);
        return {rc(), rce()};
    }
    std::string text(LONG index)
    {
        BSTR b = so->GetPropertyString(index);
        std::string out = plat::com::bstrToUtf8(b);
        SysFreeString(b);
        return out;
    }
    void enable()
    {
        ASSERT_EQ(open(), 0);
        ASSERT_EQ(so->Claim(1000), 0);
        ASSERT_EQ(setNumber(PIDX_DeviceEnabled, 1), kOk);
    }

    CSoDispGCtl* so = nullptr;
};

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
    ASSERT_EQ(table.size(), std::size(names));
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_STREQ(table[i].name, names[i]);
        EXPECT_EQ(table[i].id, static_cast<DISPID>(i + 1)) << names[i];
    }
}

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
        ASSERT_TRUE(m.has_value()) << c.letter;
        EXPECT_EQ(m->letter, c.letter);
        EXPECT_EQ(m->glyphWidth, c.width) << c.letter;
        EXPECT_EQ(m->glyphHeight, c.height) << c.letter;
        EXPECT_EQ(m->font, c.font) << c.letter;
    }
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
    EXPECT_EQ(so->modeLetter(), 'e');
    const std::pair<LONG, LONG> numbers[] = {
        {5010, 2},    {5008, 20},  {5011, 4},   {5020, 16},  {5021, 8}, {5503, 10}, {5509, 0x1E},
        {502, 0},     {503, 0},    {504, 0},    {505, 0},    {5018, 1600},
        {5001, 0},    {5007, 0},   {PIDX_DeviceEnabled, 0}, {PIDX_PowerState, 2000}, {5003, 0},
        {5513, 0},    {5515, 0},   {99999, 0},
    };
    for (const auto& [index, want] : numbers) EXPECT_EQ(so->GetPropertyNumber(index), want) << index;
    EXPECT_EQ(text(1005001), "437,850,858,1252");
    EXPECT_EQ(text(1005002), "20-7F");
    EXPECT_EQ(text(1005003), "2x20");

    EXPECT_STREQ(CSoDispGCtl::GetPropertyName(5019), "CursorType");
    EXPECT_STREQ(CSoDispGCtl::GetPropertyName(1005003), "ScreenModeList");
    EXPECT_STREQ(CSoDispGCtl::GetPropertyName(5026), "Unknown Property");
}

TEST_F(Display, OpenFailures)
{
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(open(), OPOS_E_ILLEGAL);
    EXPECT_EQ(so->GetOpenResult(), OPOS_OR_ALREADYOPEN);
    EXPECT_EQ(rc(), OPOS_E_ILLEGAL);
    EXPECT_EQ(so->GetPropertyNumber(5010), 2);   // the open device is left as it was
    ASSERT_EQ(so->Close(), 0);

    struct Case {
        const char* what;
        void (*arrange)(Display&);
        LONG openResult;
    } cases[] = {
        {"a required value missing", [](Display& d) { d.dropValue("CapReverse"); }, OPOS_OR_FAILEDOPEN},
        {"the list of the character-set kind missing", [](Display& d) { d.setDword(u"CapCharacterSet", 11); },
         OPOS_OR_FAILEDOPEN},
        {"2 x 40", [](Display& d) { d.setDword(u"DeviceColumns", 40); }, OPOS_OR_FAILEDOPEN},
        {"descriptors without their count", [](Display& d) { d.setDword(u"CapDescriptors", 1); }, OPOS_OR_FAILEDOPEN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeDevice();
        c.arrange(*this);
        fresh();
        EXPECT_EQ(open(), OPOS_E_ILLEGAL);
        EXPECT_EQ(so->GetOpenResult(), c.openResult);
        EXPECT_EQ(so->GetPropertyNumber(5010), 0);   // DeviceRows of a closed object
        EXPECT_EQ(so->Claim(0), OPOS_E_CLOSED);
    }
}

TEST_F(Display, ClaimReleaseAndEnable)
{
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(so->OposRelease(), OPOS_E_ILLEGAL);
    EXPECT_EQ(rce(), OPOS_EX_NOT_CLAIMED);
    EXPECT_EQ(setNumber(PIDX_DeviceEnabled, 1).first, OPOS_E_NOTCLAIMED);
    EXPECT_EQ(so->Claim(-2), OPOS_E_ILLEGAL);
    EXPECT_EQ(rce(), 300001);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_Claimed), 0);
    ASSERT_EQ(so->Claim(-1), 0);
    EXPECT_EQ(so->Claim(0), 0);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_Claimed), 1);
    EXPECT_EQ(setNumber(PIDX_DeviceEnabled, 1), kOk);
    EXPECT_EQ(so->GetPropertyNumber(5001), 437);
    EXPECT_EQ(so->GetPropertyNumber(5007), 100);
    EXPECT_EQ(setNumber(PIDX_DeviceEnabled, 0), kOk);
    EXPECT_EQ(so->GetPropertyNumber(5007), 0);
    EXPECT_EQ(so->ReleaseDevice(), 0);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_Claimed), 0);
    ASSERT_EQ(so->ClaimDevice(1000), 0);
    ASSERT_EQ(setNumber(PIDX_DeviceEnabled, 1).first, 0);
    // Close on an enabled object releases and the object opens again.
    EXPECT_EQ(so->CloseService(), 0);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_Claimed), 0);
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
    ASSERT_EQ(other->OpenService("LineDisplay", "LD1", nullptr), 0);
    ASSERT_EQ(so->Claim(1000), 0);
    EXPECT_EQ(other->Claim(0), OPOS_E_ILLEGAL);
    EXPECT_EQ(other->GetPropertyNumber(PIDX_ResultCodeExtended), OPOS_EX_PORT_CLAIM_REFUSED);
    EXPECT_EQ(other->GetPropertyNumber(PIDX_Claimed), 0);
    other->Release();
    ASSERT_EQ(so->OposRelease(), 0);

    iocore::fake::FakePrinter::get(u"COM1")->setReachable(false);
    EXPECT_EQ(so->Claim(1000), OPOS_E_ILLEGAL);
    EXPECT_EQ(rce(), OPOS_EX_PRINTER_OFF);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_Claimed), 0);
}

TEST_F(Display, PropertyWrites)
{
    EXPECT_EQ(setNumber(PIDX_BinaryConversion, 1), Codes(OPOS_E_CLOSED, 0));
    enable();
    using R = std::pair<LONG, LONG>;
    const R refused{OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY}, outOfRange{OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE},
        ok{0, 0};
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
        {5019, 2, ok},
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
    for (const Case& c : cases) EXPECT_EQ(setNumber(c.index, c.value), c.want) << c.index << " = " << c.value;
    EXPECT_EQ(so->GetPropertyNumber(5003), 0);
    EXPECT_EQ(so->GetPropertyNumber(5018), 800);
    EXPECT_EQ(so->GetPropertyNumber(5001), 850);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_BinaryConversion), 2);

    ASSERT_EQ(setNumber(PIDX_DeviceEnabled, 0), ok);
    EXPECT_EQ(setNumber(5025, 0), ok);
    EXPECT_EQ(setNumber(5025, 1), refused);
    so->SetPropertyString(1005001, "437");
    EXPECT_EQ(rc(), OPOS_E_ILLEGAL);
    EXPECT_EQ(text(1005001), "437,850,858,1252");
}

TEST_F(Display, StatisticsAndFirmwareAreRefused)
{
    enable();
    BSTR buffer = plat::com::allocBstr(u"");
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
    ASSERT_EQ(setNumber(PIDX_PowerNotify, 1).first, 0);
    ASSERT_EQ(setNumber(PIDX_DeviceEnabled, 1).first, 0);
    const std::pair<LONG, LONG> powers[] = {{0, 2001}, {1, 2003}, {2, 2002}, {3, 2004}};
    for (const auto& [power, state] : powers) {
        so->PMPowerEvent(power);
        EXPECT_EQ(so->GetPropertyNumber(PIDX_PowerState), state) << power;
    }
    so->PMPowerEvent(9);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_PowerState), 2004);
    ASSERT_EQ(setNumber(PIDX_DeviceEnabled, 0).first, 0);
    ASSERT_EQ(setNumber(PIDX_PowerNotify, 0).first, 0);
    ASSERT_EQ(setNumber(PIDX_DeviceEnabled, 1).first, 0);
    so->PMPowerEvent(2);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_PowerState), 2000);   // PowerNotify 0 reads 2000
}

TEST_F(Display, SendCompletionsOfTheDeviceBlocksAreKeptOnAOneWindowDevice)
{
    setDword(u"DeviceWindows", 1);
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(so->Claim(1000), 0);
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
    for (const Case& c : cases) {
        dropValue("MasterDevice");
        dropValue("Uses");
        dropValue("PortEx");
        if (c.master) setText(u"MasterDevice", c.master);
        if (c.uses) setText(u"Uses", c.uses);
        if (c.portEx) setText(u"PortEx", u"COM2");
        DisplaySettings s;
        ASSERT_EQ(s.Read("LineDisplay\\LD1"), 0);
        EXPECT_EQ(s.capAsb, c.capAsb) << s.master;
        EXPECT_EQ(s.master, c.masterKey);
    }
    DisplaySettings none;
    EXPECT_EQ(none.Read("LineDisplay\\Missing"), OPOS_E_NOEXIST);
}

}   // namespace
