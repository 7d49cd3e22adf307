// The control object stand-in against a test service object: opening by logical name, the open
// results of each way an open fails, calls with by-reference values, events fired back during a
// call and from the service object's own thread, the names of the codes, and the oposctl tool's
// output lines and exit status.
#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/com/Runtime.h"
#include "platform/opos/CodeNames.h"
#include "platform/opos/OposControl.h"
#include "platform/opos/PropertyNames.h"
#include "platform/registry/Registry.h"
#include "platform/testing/Oposctl.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace plat::opos;
using plat::com::CallArg;
using plat::com::Variant;
using plat::testing::OposctlExit;

namespace {

// Both test modules and regsvr are found in this directory, and the oposctl runs get the same
// path.
const std::string kBin = POS_BIN_DIR;
// Built from kBin, so it has to stay below it: namespace-scope objects of one source file are
// initialised in the order of their definitions.
const std::string kSo = kBin + "/OposTestSO.so";

// Tests that open a device use this fixture, which gives each of them freshly written registry
// keys and an initialised COM. The OposNames tests only look up tables, so they do without it.
class OposTest : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        // The base class is set up first and torn down last, so that all this fixture does lies
        // between the two.
        MachineRootTest::SetUp();
        plat::resetRegistry();
        // Registration runs in a child process, one run for each module. ComTestServer.so is
        // needed only for the NotOpos device, whose class can be created but is no service object.
        for (const std::string& module : {kSo, kBin + "/ComTestServer.so"}) {
            std::string out;
            auto code = plat::runProcess(kBin + "/regsvr", {module}, 20000, &out);
            // The exit code is optional: comparing it with an optional holding 0 fails for a
            // non-zero code and also when there is no code at all. The output of regsvr is then
            // shown as the reason.
            ASSERT_EQ(code, std::optional<DWORD>(0)) << out;
        }
        // Logical devices: the default value of each key is the service object's ProgID.
        const struct {
            // The last part of the registry key, and the logical name the tests pass to open().
            const char16_t* name;
            // Null stands for a key that exists but has no ProgID as its default value.
            const char16_t* progId;
        } devices[] = {
            {u"Test1", u"OposTest.Device.1"},
            {u"FailOpen", u"OposTest.Device.1"},
            {u"NoProgId", nullptr},
            {u"Unregistered", u"OposTest.Missing.1"},
            {u"NotOpos", u"ComTest.Server.1"},
        };
        for (const auto& d : devices) {
            // For Test1 the key is SOFTWARE\OLEforRetail\ServiceOPOS\TestDevice\Test1, so
            // "TestDevice" is the category and "Test1" the logical name in open(u"TestDevice",
            // u"Test1").
            std::u16string key =
                std::u16string(u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\TestDevice\\") + d.name;
            // The key has to exist even without a ProgID, so another value is written in it.
            // Without that, NoProgId would be a missing name and would open with OPOS_E_NOEXIST
            // instead of the OPOS_E_NOSERVICE that OpenFailuresTellWhy expects.
            if (d.progId)
                ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, key, u"", d.progId), ERROR_SUCCESS);
            else
                ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, key, u"Note", u"no ProgID"), ERROR_SUCCESS);
        }
        // CoInitialize answers S_FALSE on a thread that is already initialised, so asking for S_OK
        // exactly also shows an initialisation left over from an earlier test.
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
    }
    void TearDown() override
    {
        // The control objects are locals of the test bodies and are gone by now, so modules
        // without objects can be unloaded here. This has to come before CoUninitialize, while COM
        // is still up on this thread.
        CoFreeUnusedLibraries();
        CoUninitialize();
        MachineRootTest::TearDown();
    }

    // Runs oposctl; its exit status and its output lines.
    plat::testing::OposctlRun oposctl(const std::vector<std::string>& args)
    {
        return plat::testing::runOposctl(kBin, args, 20000);
    }
};

// An error event's line, as the control object describes it.
std::string errorEvent(LONG rc, LONG ext, LONG locus, LONG response)
{
    // The in-process tests compare this text with describe(), and the oposctl test compares it
    // with a whole output line or puts "wait-event " before it. A change of the wording therefore
    // has to be made in the control object and here together.
    return plat::format("event SOError rc=%d ext=%d locus=%d response=%d", rc, ext, locus, response);
}

}   // namespace

// One device's life from open to unload. The steps build on each other: each result code depends
// on the state the step before left, and the events are numbered from the open on.
TEST_F(OposTest, OpenClaimEnableAndClose)
{
    ControlObject c;
    ASSERT_EQ(c.open(u"TestDevice", u"Test1"), OPOS_SUCCESS) << c.openError();
    EXPECT_EQ(c.openResult(), 0);
    EXPECT_EQ(c.getPropertyString(PIDX_DeviceName), u"Test1");
    EXPECT_EQ(c.getPropertyNumber(PIDX_ServiceObjectVersion), 1014001);
    // A second open is refused and changes openResult() from 0 to OPOS_OR_ALREADYOPEN, but the
    // first open stays in force: the claim and the calls below still reach the device.
    EXPECT_EQ(c.open(u"TestDevice", u"Test1"), OPOS_E_ILLEGAL);
    EXPECT_EQ(c.openResult(), OPOS_OR_ALREADYOPEN);

    // Enabling needs the claim first. The refused attempt must leave nothing behind, as the same
    // call succeeds right after claim().
    EXPECT_EQ(c.setDeviceEnabled(true), OPOS_E_NOTCLAIMED);
    EXPECT_EQ(c.claim(1000), OPOS_SUCCESS);
    EXPECT_EQ(c.setDeviceEnabled(true), OPOS_SUCCESS);
    // The status event comes from the service object's own thread.
    ASSERT_EQ(c.waitForEvents(1, 5000), 1u);
    // Reading index 0 is allowed only because the wait above is an ASSERT: had no event come, the
    // test would have ended there.
    EXPECT_EQ(c.events()[0].describe(), "event SOStatusUpdate status=1001");

    Variant r;
    // Two answers have to be checked: the HRESULT tells whether the call could be made, and the
    // returned variant holds the method's own result code. A print the device refuses would still
    // give S_OK.
    ASSERT_EQ(c.call(u"PrintNormal", std::vector<CallArg>{2, u"Hello\n"}, &r), S_OK);
    EXPECT_EQ(r.lVal, OPOS_SUCCESS);
    // The number is the total of events since the open, not of new ones: the status event is the
    // first, so the wait for the print's completion asks for 2.
    ASSERT_EQ(c.waitForEvents(2, 5000), 2u);
    EXPECT_EQ(c.events()[1].describe(), "event SOOutputComplete id=1");
    // Printed gives back the text the object has taken so far, so r now holds a string and is read
    // with asUtf8() and not through lVal.
    ASSERT_EQ(c.call(u"Printed", {}, &r), S_OK);
    EXPECT_EQ(r.asUtf8(), "Hello\n");

    EXPECT_EQ(c.release(), OPOS_SUCCESS);
    // The claim is already gone, so the release fails, and the extended code tells why:
    // OPOS_E_ILLEGAL alone could have other causes.
    EXPECT_EQ(c.release(), OPOS_E_ILLEGAL);
    EXPECT_EQ(c.resultCodeExtended(), OPOS_EX_NOT_CLAIMED);
    EXPECT_EQ(c.close(), OPOS_SUCCESS);
    EXPECT_FALSE(c.isOpen());
    // With no service object left to ask, the control object answers by itself, and resultCode()
    // still tells the result of that last call.
    EXPECT_EQ(c.claim(0), OPOS_E_CLOSED);
    EXPECT_EQ(c.resultCode(), OPOS_E_CLOSED);

    // Closed and with no object left, the service object's module goes.
    CoFreeUnusedLibraries();
    // c is still in scope here, so the module can go only if close() itself let go of the service
    // object. COM does not unload a module on its own, hence the call above.
    EXPECT_FALSE(plat::com::isServerLoaded(kSo));
}

// call() keeps the ids the service object gave for names, while it stays open: a name asked again,
// in another case, unknown (asked each time), and after a close and an open of a new object.
TEST_F(OposTest, CallsByNameReachTheObjectOpenNow)
{
    ControlObject c;
    ASSERT_EQ(c.open(u"TestDevice", u"Test1"), OPOS_SUCCESS) << c.openError();
    ASSERT_EQ(c.claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(c.setDeviceEnabled(true), OPOS_SUCCESS);
    Variant r;
    // The first pass asks the object for the id, the second can use the kept one, and the third
    // must find the same method in spite of its case. Each pass prints one "a", so the "aaa" read
    // below proves that all three reached the object.
    for (const char16_t* name : {u"PrintNormal", u"PrintNormal", u"printnormal"}) {
        SCOPED_TRACE(plat::toUtf8(name));
        ASSERT_EQ(c.call(name, std::vector<CallArg>{2, u"a"}, &r), S_OK);
        EXPECT_EQ(r.lVal, OPOS_SUCCESS);
    }
    // The second round shows that a failed lookup is not kept as if it were a valid id. An unknown
    // name is an HRESULT error, not a result code in r.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(c.call(u"PrintNothing", {}, &r), DISP_E_UNKNOWNNAME);
    ASSERT_EQ(c.call(u"Printed", {}, &r), S_OK);
    EXPECT_EQ(r.asUtf8(), "aaa");

    ASSERT_EQ(c.close(), OPOS_SUCCESS);
    // A call on a closed control object still returns S_OK. The refusal is in the variant as
    // OPOS_E_CLOSED, even for Printed, which otherwise returns a text.
    ASSERT_EQ(c.call(u"Printed", {}, &r), S_OK);
    EXPECT_EQ(r.lVal, OPOS_E_CLOSED);
    // This open creates a new service object. The "aaa" belonged to the closed one and must not
    // show up again through an id or an object kept from before the close.
    ASSERT_EQ(c.open(u"TestDevice", u"Test1"), OPOS_SUCCESS) << c.openError();
    ASSERT_EQ(c.call(u"Printed", {}, &r), S_OK);
    EXPECT_EQ(r.asUtf8(), "");
}

// The same data and text go through all the calls, so what one call writes back is the input of
// the next. In DirectIO the first argument selects what the test object does: 1 changes the
// values, 2 to 4 fire one event each.
TEST_F(OposTest, EventsDuringACallAndByReferenceValues)
{
    ControlObject c;
    ASSERT_EQ(c.open(u"TestDevice", u"Test1"), OPOS_SUCCESS) << c.openError();

    LONG data = 5;
    // The text is passed by address, so the call may put another string in its place. Whichever
    // string is there at the end belongs to the test, which frees it once after the last call.
    BSTR text = plat::com::allocBstr(u"abc");
    Variant r;
    ASSERT_EQ(c.call(u"DirectIO", std::vector<CallArg>{1, &data, &text}, &r), S_OK);
    // The object added one to the 5 and wrote the sum back through the pointer. This 6 and
    // "echo:abc" then turn up in the SODirectIO event of the next call.
    EXPECT_EQ(data, 6);
    EXPECT_EQ(plat::com::bstrToUtf8(text), "echo:abc");

    // SODirectIO and SOData fire while the call runs; SOError hands back our response.
    ASSERT_EQ(c.call(u"DirectIO", std::vector<CallArg>{2, &data, &text}, &r), S_OK);
    // The SOData event of command 4 takes its status from here: 9 gives "event SOData status=9".
    data = 9;
    ASSERT_EQ(c.call(u"DirectIO", std::vector<CallArg>{4, &data, &text}, &r), S_OK);
    ASSERT_EQ(c.call(u"DirectIO", std::vector<CallArg>{3, &data, &text}, &r), S_OK);
    EXPECT_EQ(c.resultCodeExtended(), OPOS_ER_RETRY);   // the service object's own proposal stays
    // The response has to be set before the call, because SOError fires while DirectIO is still
    // running. It is written into the event by reference, so the service object sees OPOS_ER_CLEAR
    // and shows it as its extended code.
    c.setErrorResponse(OPOS_ER_CLEAR);
    ASSERT_EQ(c.call(u"DirectIO", std::vector<CallArg>{3, &data, &text}, &r), S_OK);
    EXPECT_EQ(c.resultCodeExtended(), OPOS_ER_CLEAR);
    // The string is no longer needed: the expected lines below are literals, and the events are
    // compared by their descriptions.
    SysFreeString(text);

    const std::string expected[] = {
        /* 0 */ "event SODirectIO number=2 data=6 string=\"echo:abc\"",
        /* 1 */ "event SOData status=9",
        /* 2 */ errorEvent(OPOS_E_FAILURE, 42, OPOS_EL_OUTPUT, OPOS_ER_RETRY),
        /* 3 */ errorEvent(OPOS_E_FAILURE, 42, OPOS_EL_OUTPUT, OPOS_ER_CLEAR),
    };
    // No wait is needed, as these events were fired inside the calls that have returned. Command 1
    // fired none, so commands 2, 4, 3 and 3 give the four events in that order.
    auto events = c.events();
    // The size is asserted before the loop, which uses the index of an event to read the array of
    // expected lines; a fifth event would read past its end.
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].describe(), expected[i]) << "event " << i;
}

TEST_F(OposTest, OpenFailuresTellWhy)
{
    // rc tells the caller what kind of failure it was, openResult at which step of the open it
    // happened. Rows 3 to 5 share one rc and are told apart by openResult.
    struct Row {
        const char16_t* category;
        const char16_t* name;
        LONG rc;
        LONG openResult;
    };
    // The rows follow the open step by step: the key is found, its ProgID leads to a class, the
    // object has the right interfaces, and its own open succeeds. In row 2 the name contains a
    // backslash and counts as unknown, though its first part is a registered device. Row 6 uses
    // the same ProgID as Test1, so only the object's own answer can make it fail.
    const Row rows[] = {
        /* 0 */ {u"TestDevice", u"Missing", OPOS_E_NOEXIST, OPOS_OR_REGBADNAME},
        /* 1 */ {u"NoCategory", u"Test1", OPOS_E_NOEXIST, OPOS_OR_REGBADNAME},
        /* 2 */ {u"TestDevice", u"Test1\\..", OPOS_E_NOEXIST, OPOS_OR_REGBADNAME},
        /* 3 */ {u"TestDevice", u"NoProgId", OPOS_E_NOSERVICE, OPOS_OR_REGPROGID},
        /* 4 */ {u"TestDevice", u"Unregistered", OPOS_E_NOSERVICE, OPOS_OR_REGPROGID},
        /* 5 */ {u"TestDevice", u"NotOpos", OPOS_E_NOSERVICE, OPOS_OR_BADIF},
        /* 6 */
        {u"TestDevice", u"FailOpen", OPOS_E_NOHARDWARE, OPOS_OR_FAILEDOPEN},   // the object's own answer
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // A new control object for each row, so that no open result or error text of the row
        // before can satisfy the checks.
        ControlObject c;
        EXPECT_EQ(c.open(rows[i].category, rows[i].name), rows[i].rc) << "row " << i;
        EXPECT_EQ(c.openResult(), rows[i].openResult) << "row " << i;
        EXPECT_FALSE(c.isOpen()) << "row " << i;
        // Each failure also has to leave a text for people, but the wording is left open.
        EXPECT_FALSE(c.openError().empty()) << "row " << i;
    }
    // A registered class whose module is gone cannot be created.
    ASSERT_EQ(plat::regSetString(HKEY_CLASSES_ROOT,
                                 u"CLSID\\{3F0A9B10-5C6D-4E7F-8A9B-0C1D2E3F4A5B}\\InprocServer32", u"",
                                 plat::toUtf16(kBin + "/Gone.so")),
              ERROR_SUCCESS);
    // This comes after the rows, since FailOpen needs the class to work. The ProgID still leads to
    // the class here, so the open gets further than in row 4 and fails with OPOS_OR_CREATE instead
    // of OPOS_OR_REGPROGID.
    ControlObject c;
    EXPECT_EQ(c.open(u"TestDevice", u"Test1"), OPOS_E_NOSERVICE);
    EXPECT_EQ(c.openResult(), OPOS_OR_CREATE);
}

TEST(OposNames, PropertyNamesAndIndexes)
{
    // An index of -1 means that the category has no such property. canonical is the spelling the
    // table gives back, whatever case the name was asked in.
    struct Row {
        const char* category;
        const char* name;
        LONG index;
        const char* canonical;
    };
    // Names are looked up without regard to case, as in row 1. A number is accepted as it stands,
    // in decimal or hexadecimal: "0x10" becomes 16. Where the category has no name for it, the
    // name given back is the number in decimal, so 8005 stays "8005" for a line display though it
    // is FlagWhenIdle for a printer.
    const Row rows[] = {
        /* 0 */ {"POSPrinter", "DeviceEnabled", 3, "DeviceEnabled"},
        /* 1 */ {"POSPrinter", "resultcodeextended", 7, "ResultCodeExtended"},
        /* 2 */ {"POSPrinter", "FlagWhenIdle", 8005, "FlagWhenIdle"},
        /* 3 */ {"POSPrinter", "CapRecPapercut", 8526, "CapRecPapercut"},
        /* 4 */ {"POSPrinter", "PageModePrintArea", 1008012, "PageModePrintArea"},
        /* 5 */ {"POSPrinter", "ServiceObjectDescription", 1000004, "ServiceObjectDescription"},
        /* 6 */ {"LineDisplay", "FlagWhenIdle", -1, ""},   // printer names only for printers
        /* 7 */ {"LineDisplay", "8005", 8005, "8005"},
        /* 8 */ {"CashDrawer", "0x10", 16, "16"},
        /* 9 */ {"CashDrawer", "NoSuchProperty", -1, ""},
        /*10 */ {"CashDrawer", "DrawerOpened", 1001, "DrawerOpened"},
        /*11 */ {"CashDrawer", "capstatus", 1501, "CapStatus"},
        /*12 */ {"CashDrawer", "CapStatusMultiDrawerDetect", 1502, "CapStatusMultiDrawerDetect"},
        /*13 */ {"POSPrinter", "DrawerOpened", -1, ""},   // the drawer's names only for drawers
        /*14 */ {"LineDisplay", "DeviceRows", 5010, "DeviceRows"},
        /*15 */ {"LineDisplay", "capscreenmode", 5515, "CapScreenMode"},
        /*16 */ {"LineDisplay", "ScreenModeList", 1005003, "ScreenModeList"},
        /*17 */ {"CashDrawer", "DeviceRows", -1, ""},   // the display's names only for displays
        /*18 */ {"MICR", "CheckType", 6001, "CheckType"},
        /*19 */ {"MICR", "countrycode", 6002, "CountryCode"},
        /*20 */ {"MICR", "CapValidationDevice", 6501, "CapValidationDevice"},
        /*21 */ {"MICR", "AccountNumber", 1006001, "AccountNumber"},
        /*22 */ {"MICR", "TransitNumber", 1006007, "TransitNumber"},
        /*23 */ {"POSPrinter", "RawData", -1, ""},   // the MICR's names only for the MICR
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        auto index = propertyIndex(rows[i].category, rows[i].name);
        // propertyIndex() gives an empty optional for an unknown name; value_or turns it into the
        // -1 of the rows, so found and unknown names need only one comparison.
        EXPECT_EQ(index.value_or(-1), rows[i].index) << "row " << i;
        if (index) {
            // The way back from index to name is checked only where there is an index.
            EXPECT_EQ(propertyName(rows[i].category, *index), rows[i].canonical) << "row " << i;
        }
    }
}

// Each printer index is the one the names table gives its name, so that a constant typed one off
// shows here instead of in a device's property.
TEST(OposNames, PrinterIndexesAreTheTableNames)
{
    struct Row {
        LONG index;
        const char* name;
    };
    // clang-format off
#define N(name) Row{PIDXPtr_##name, #name}
    // N(AsyncMode) becomes Row{PIDXPtr_AsyncMode, "AsyncMode"}. The constant and its name come
    // from the same word, so a row cannot pair one property's constant with another's name. A new
    // printer constant has to be added here by hand to be covered.
    const Row rows[] = {
        N(AsyncMode), N(CharacterSet), N(CoverOpen), N(ErrorStation), N(FlagWhenIdle), N(JrnEmpty),
        N(JrnLetterQuality), N(JrnLineChars), N(JrnLineHeight), N(JrnLineSpacing), N(JrnLineWidth),
        N(JrnNearEnd), N(MapMode), N(RecEmpty), N(RecLetterQuality), N(RecLineChars), N(RecLineHeight),
        N(RecLineSpacing), N(RecLinesToPaperCut), N(RecLineWidth), N(RecNearEnd), N(RecSidewaysMaxChars),
        N(RecSidewaysMaxLines), N(SlpEmpty), N(SlpLetterQuality), N(SlpLineChars), N(SlpLineHeight),
        N(SlpLinesNearEndToEnd), N(SlpLineSpacing), N(SlpLineWidth), N(SlpMaxLines), N(SlpNearEnd),
        N(SlpSidewaysMaxChars), N(SlpSidewaysMaxLines), N(ErrorLevel), N(RotateSpecial), N(CartridgeNotify),
        N(JrnCartridgeState), N(JrnCurrentCartridge), N(RecCartridgeState), N(RecCurrentCartridge),
        N(SlpPrintSide), N(SlpCartridgeState), N(SlpCurrentCartridge), N(MapCharacterSet),
        N(PageModeDescriptor), N(PageModeHorizontalPosition), N(PageModePrintDirection), N(PageModeStation),
        N(PageModeVerticalPosition), N(CapConcurrentJrnRec), N(CapConcurrentJrnSlp), N(CapConcurrentRecSlp),
        N(CapCoverSensor), N(CapJrn2Color), N(CapJrnBold), N(CapJrnDhigh), N(CapJrnDwide),
        N(CapJrnDwideDhigh), N(CapJrnEmptySensor), N(CapJrnItalic), N(CapJrnNearEndSensor), N(CapJrnPresent),
        N(CapJrnUnderline), N(CapRec2Color), N(CapRecBarCode), N(CapRecBitmap), N(CapRecBold),
        N(CapRecDhigh), N(CapRecDwide), N(CapRecDwideDhigh), N(CapRecEmptySensor), N(CapRecItalic),
        N(CapRecLeft90), N(CapRecNearEndSensor), N(CapRecPapercut), N(CapRecPresent), N(CapRecRight90),
        N(CapRecRotate180), N(CapRecStamp), N(CapRecUnderline), N(CapSlp2Color), N(CapSlpBarCode),
        N(CapSlpBitmap), N(CapSlpBold), N(CapSlpDhigh), N(CapSlpDwide), N(CapSlpDwideDhigh),
        N(CapSlpEmptySensor), N(CapSlpFullslip), N(CapSlpItalic), N(CapSlpLeft90), N(CapSlpNearEndSensor),
        N(CapSlpPresent), N(CapSlpRight90), N(CapSlpRotate180), N(CapSlpUnderline), N(CapCharacterSet),
        N(CapTransaction), N(CapJrnCartridgeSensor), N(CapJrnColor), N(CapRecCartridgeSensor),
        N(CapRecColor), N(CapRecMarkFeed), N(CapSlpBothSidesPrint), N(CapSlpCartridgeSensor), N(CapSlpColor),
        N(CapMapCharacterSet), N(CapConcurrentPageMode), N(CapRecPageMode), N(CapSlpPageMode),
        N(CharacterSetList), N(JrnLineCharsList), N(RecLineCharsList), N(SlpLineCharsList), N(ErrorString),
        N(FontTypefaceList), N(RecBarCodeRotationList), N(SlpBarCodeRotationList), N(RecBitmapRotationList),
        N(SlpBitmapRotationList), N(PageModeArea), N(PageModePrintArea),
    };
#undef N
    // clang-format on
    for (const auto& [index, name] : rows) {
        // Both directions are checked. If two constants had the same number, the table could give
        // only one of the two names back, and the other row would fail.
        EXPECT_EQ(propertyName("POSPrinter", index), name);
        EXPECT_EQ(propertyIndex("POSPrinter", name).value_or(-1), index) << name;
    }
}

TEST(OposNames, ResultExtendedAndOpenResultCodes)
{
    // The extended code has no meaning alone: its name depends on the category and on the result
    // code too, so the three are looked up together. An empty name stands for a code that has
    // none.
    struct Row {
        const char* category;
        LONG rc, ext;
        const char* rcName;
        const char* extName;
    };
    // The number 201 shows the dependence on the category: it is OPOS_EMICR_NOCHECK for the MICR,
    // OPOS_EPTR_COVER_OPEN for the printer, and has no name for the cash drawer. In row 4 the code
    // carries the number of the wrong argument, so badArgument(2) is named with "+2" at the end.
    // Row 10 shows that the case of the category does not matter.
    const Row rows[] = {
        /* 0 */ {"POSPrinter", OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER, "OPOS_E_ILLEGAL",
                 "OPOS_EX_WRONG_PRINTER"},
        /* 1 */
        {"POSPrinter", OPOS_E_EXTENDED, OPOS_EPTR_REC_EMPTY, "OPOS_E_EXTENDED", "OPOS_EPTR_REC_EMPTY"},
        /* 2 */
        {"POSPrinter", OPOS_E_EXTENDED, OPOS_EFIRMWARE_BAD_FILE, "OPOS_E_EXTENDED",
         "OPOS_EFIRMWARE_BAD_FILE"},
        // The printer's extended codes mean something with OPOS_E_EXTENDED only.
        /* 3 */ {"POSPrinter", OPOS_E_FAILURE, OPOS_EPTR_REC_EMPTY, "OPOS_E_FAILURE", ""},
        /* 4 */ {"POSPrinter", OPOS_E_ILLEGAL, badArgument(2), "OPOS_E_ILLEGAL", "OPOS_EX_BAD_ARGUMENT+2"},
        /* 5 */
        {"POSPrinter", OPOS_E_FAILURE, OPOS_EX_LABEL_AND_BUTTON_WAIT, "OPOS_E_FAILURE",
         "OPOS_EX_LABEL_AND_BUTTON_WAIT"},
        /* 6 */ {"POSPrinter", OPOS_E_NOTCLAIMED, 0, "OPOS_E_NOTCLAIMED", ""},
        /* 7 */ {"POSPrinter", OPOS_E_TIMEOUT, OPOS_EX_NO_STATION, "OPOS_E_TIMEOUT", "OPOS_EX_NO_STATION"},
        /* 8 */ {"POSPrinter", 42, 42, "", ""},
        // 201 and on are each category's own: the MICR's and the display's are not the printer's.
        /* 9 */ {"MICR", OPOS_E_EXTENDED, 201, "OPOS_E_EXTENDED", "OPOS_EMICR_NOCHECK"},
        /*10 */ {"micr", OPOS_E_EXTENDED, 207, "OPOS_E_EXTENDED", "OPOS_EMICR_CHECKDIGIT"},
        /*11 */ {"LineDisplay", OPOS_E_EXTENDED, 202, "OPOS_E_EXTENDED", "OPOS_EDISP_NOBITMAP"},
        /*12 */ {"POSPrinter", OPOS_E_EXTENDED, 201, "OPOS_E_EXTENDED", "OPOS_EPTR_COVER_OPEN"},
        /*13 */ {"CashDrawer", OPOS_E_EXTENDED, 201, "OPOS_E_EXTENDED", ""},
        /*14 */ {"MICR", OPOS_E_EXTENDED, 216, "OPOS_E_EXTENDED", ""},
        // Statistics and firmware share theirs across the categories.
        /*15 */ {"MICR", OPOS_E_EXTENDED, OPOS_ESTATS_ERROR, "OPOS_E_EXTENDED", "OPOS_ESTATS_ERROR"},
        /*16 */
        {"LineDisplay", OPOS_E_ILLEGAL, OPOS_EX_NO_FREE_WINDOW, "OPOS_E_ILLEGAL", "OPOS_EX_NO_FREE_WINDOW"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(resultCodeName(rows[i].rc), rows[i].rcName) << "row " << i;
        EXPECT_EQ(extendedCodeName(rows[i].category, rows[i].rc, rows[i].ext), rows[i].extName)
            << "row " << i;
    }
    // Every result code has its name.
    for (LONG rc = OPOS_E_CLOSED; rc <= OPOS_E_EXTENDED; ++rc)
        EXPECT_TRUE(resultCodeName(rc).starts_with("OPOS_E_")) << rc;
    EXPECT_EQ(openResultName(OPOS_OR_CONFIG), "OPOS_OR_CONFIG");
    EXPECT_EQ(openResultName(OPOS_OR_REGBADNAME), "OPOS_OR_REGBADNAME");
    // An open that succeeded has no name, which is why oposctl prints a plain "openresult=0" and
    // puts a name in parentheses after a failure only.
    EXPECT_EQ(openResultName(0), "");
}

// Each row is a run of its own, with a new process and a newly opened device, so neither a claim
// nor an event passes from row to row. The registry keys are shared, and come from SetUp.
TEST_F(OposTest, OposctlPrintsResultsAndEvents)
{
    struct Row {
        // The category and the logical name come first, then the actions with their values, run in
        // that order. "5" is a number by value and "@5" one by reference; "s:x" and "@s:abc" are
        // the same for texts. Only by-reference values are printed after the call: "@5" comes back
        // as "arg2=6".
        std::vector<std::string> args;
        OposctlExit exitStatus;
        // Expected in this order, other lines between them allowed; an event line may come anywhere,
        // as the service object fires from its own thread too.
        std::vector<std::string> lines;
    };
    // Rows 8 and 9 expect this same line. It shows the form of a failed action: each non-zero code
    // is followed by its name, and the service's reason ends the line.
    const std::string notClaimed = plat::format(
        "release rc=%d (OPOS_E_ILLEGAL) ext=%d (OPOS_EX_NOT_CLAIMED) reason=\"release without a claim\"",
        OPOS_E_ILLEGAL, OPOS_EX_NOT_CLAIMED);
    // The exit status tells apart a device that did not open, an action that answered an error
    // (the later ones still run), a call that could not be made, and wrong arguments. A wait that
    // ends without its event is a success, as in rows 17, 20 and 23. In row 3 the tool turns the
    // escape \t into a tab and prints it as \x09. In row 7 DirectIO gets its second argument by
    // value where it needs a reference, hence the type mismatch at arg=2.
    const std::vector<Row> rows = {
        /* 0 */ {{"TestDevice", "Test1", "claim", "1000", "enable", "wait-events", "5000", "1", "get",
                  "DeviceEnabled", "call", "DirectIO", "1", "@5", "@s:abc", "disable", "release", "close"},
                 OposctlExit::Success,
                 {"open rc=0 ext=0 openresult=0", "claim rc=0 ext=0", "enable rc=0 ext=0",
                  "event SOStatusUpdate status=1001", "wait-events events=1", "get DeviceEnabled value=1",
                  "call DirectIO rc=0 ext=0 arg2=6 arg3=\"echo:abc\"", "disable rc=0 ext=0",
                  "release rc=0 ext=0", "close rc=0 ext=0"}},
        // A response in the extended code of a call that answered 0 is no failure.
        /* 1 */
        {{"TestDevice", "Test1", "error-response", "12", "call", "DirectIO", "3", "@0", "@s:"},
         OposctlExit::Success,
         {errorEvent(OPOS_E_FAILURE, 42, OPOS_EL_OUTPUT, OPOS_ER_CLEAR),
          "call DirectIO rc=0 ext=12 arg2=0 arg3=\"\""}},
        // A print that failed: its codes named, the actions after it run, the status says it.
        /* 2 */
        {{"TestDevice", "Test1", "claim", "0", "call", "PrintNormal", "2", "s:x", "release", "close"},
         OposctlExit::StepFailed,
         {plat::format("call PrintNormal rc=%d (OPOS_E_DISABLED) ext=0", OPOS_E_DISABLED),
          "release rc=0 ext=0", "close rc=0 ext=0"}},
        /* 3 */
        {{"TestDevice", "Test1", "get", "DeviceName", "set", "CheckHealthText", "a\\tb", "get", "1000001",
          "call", "GetPropertyString", "1000004"},
         OposctlExit::Success,
         {"get DeviceName value=\"Test1\"", "set CheckHealthText rc=0 ext=0",
          "get CheckHealthText value=\"a\\x09b\"",
          "call GetPropertyString result=\"Test service object\" rc=0 ext=0"}},
        /* 4 */
        {{"TestDevice", "Test1", "claim", "1000", "enable", "call", "PrintNormal", "2", "s:x", "wait-events",
          "5000", "2"},
         OposctlExit::Success,
         {"call PrintNormal rc=0 ext=0", "event SOOutputComplete id=1", "wait-events events=2"}},
        /* 5 */
        {{"TestDevice", "Missing", "claim", "0"},
         OposctlExit::NotOpened,
         {plat::format("open rc=%d (OPOS_E_NOEXIST) ext=0 openresult=%d (OPOS_OR_REGBADNAME)", OPOS_E_NOEXIST,
                       OPOS_OR_REGBADNAME)}},
        /* 6 */
        {{"TestDevice", "Test1", "call", "NoSuchMethod", "close"},
         OposctlExit::CallNotMade,
         {"call NoSuchMethod hresult=0x80020006 (DISP_E_UNKNOWNNAME)", "close rc=0 ext=0"}},
        /* 7 */
        {{"TestDevice", "Test1", "call", "DirectIO", "1", "5", "s:x"},
         OposctlExit::CallNotMade,
         {"call DirectIO hresult=0x80020005 (DISP_E_TYPEMISMATCH) arg=2"}},
        // The service's reason for a failure is on the failed action's line, and on no other.
        /* 8 */
        {{"TestDevice", "Test1", "release", "claim", "1000", "release", "close"},
         OposctlExit::StepFailed,
         {notClaimed, "claim rc=0 ext=0", "release rc=0 ext=0", "close rc=0 ext=0"}},
        // A call not made wins over a failed action.
        /* 9 */
        {{"TestDevice", "Test1", "release", "set", "DeviceEnabled", "yes", "close"},
         OposctlExit::CallNotMade,
         {notClaimed, "oposctl: DeviceEnabled is a number property", "close rc=0 ext=0"}},
        /*10 */ {{"TestDevice", "Test1", "jump"}, OposctlExit::BadArguments, {}},
        // Without arguments: the syntax of the arguments, examples and the exit status.
        /*11 */
        {{"TestDevice"},
         OposctlExit::BadArguments,
         {"usage: oposctl CATEGORY LOGICALNAME ACTION...",
          "  @N  @s:TEXT      a number or a text by reference: "
          "its value after the call is printed",
          "  null             a null object",
          "  Texts take the escapes \\\\ \\n (line feed) \\r \\t \\e (ESC) and \\xNN; quote them for the "
          "shell.",
          "      call PrintBarCode 2 s:4901234567894 104 80 300 -2 -13 release close",
          "      call PrintBitmap 2 s:/home/me/logo.bmp -11 -2 release close",
          "Exit status:", "  3  a call could not be made (unknown method, wrong arguments)",
          "  4  an action answered a result code other than 0 (get and the waits answer none)"}},
        /*12 */ {{"TestDevice", "Test1", "claim", "soon"}, OposctlExit::BadArguments, {}},
        /*13 */
        {{"TestDevice", "Test1", "get", "NoSuchProp"},
         OposctlExit::BadArguments,
         {"oposctl: unknown property \"NoSuchProp\" for the category TestDevice"}},
        /*14 */
        {{"TestDevice", "Test1", "set", "NoSuchProp", "1"},
         OposctlExit::BadArguments,
         {"oposctl: unknown property \"NoSuchProp\" for the category TestDevice"}},
        /*15 */
        {{"TestDevice", "Test1", "get"},
         OposctlExit::BadArguments,
         {"oposctl: get needs a property name or index"}},
        /*16 */
        {{"TestDevice", "Test1", "claim", "1000", "enable", "wait-status", "5000", "since-open", "2200",
          "1001", "release"},
         OposctlExit::Success,
         {"enable rc=0 ext=0", "wait-status status=1001", "release rc=0 ext=0"}},
        /*17 */
        {{"TestDevice", "Test1", "wait-status", "50", "1001", "close"},
         OposctlExit::Success,
         {"wait-status status=none", "close rc=0 ext=0"}},
        /*18 */
        {{"TestDevice", "Test1", "wait-status", "50", "close"},
         OposctlExit::BadArguments,
         {"oposctl: wait-status needs at least one status value"}},
        // An error event that came while the call ran is found afterwards; without one, none.
        /*19 */
        {{"TestDevice", "Test1", "call", "DirectIO", "3", "@0", "@s:", "wait-event", "5000", "error",
          "wait-event", "0", "error", "111"},
         OposctlExit::Success,
         {"call DirectIO rc=0 ext=11 arg2=0 arg3=\"\"",
          "wait-event " + errorEvent(OPOS_E_FAILURE, 42, OPOS_EL_OUTPUT, OPOS_ER_RETRY),
          "wait-event " + errorEvent(OPOS_E_FAILURE, 42, OPOS_EL_OUTPUT, OPOS_ER_RETRY)}},
        // None of the kind, or none with the value asked: none; a kind it does not know is no action.
        /*20 */
        {{"TestDevice", "Test1", "wait-event", "50", "error", "close"},
         OposctlExit::Success,
         {"wait-event none", "close rc=0 ext=0"}},
        /*21 */
        {{"TestDevice", "Test1", "call", "DirectIO", "3", "@0", "@s:", "wait-event", "50", "error", "106",
          "close"},
         OposctlExit::Success,
         {"wait-event none", "close rc=0 ext=0"}},
        /*22 */
        {{"TestDevice", "Test1", "wait-event", "50", "sometimes"},
         OposctlExit::BadArguments,
         {"oposctl: wait-event needs a kind: error, directio, data, output or status"}},
        // Nobody sends the signal: none once the time is over.
        /*23 */
        {{"TestDevice", "Test1", "wait-signal", "0", "close"},
         OposctlExit::Success,
         {"wait-signal none", "close rc=0 ext=0"}},
        /*24 */
        {{"TestDevice", "Test1", "wait-signal", "close"},
         OposctlExit::BadArguments,
         {"oposctl: wait-signal needs a time in milliseconds"}},
        // A status that came before the wait tells nothing of the device now: the wait waits for a
        // later one (none comes here); since-open takes the earlier one too.
        /*25 */
        {{"TestDevice",  "Test1", "claim", "1000",        "enable",   "wait-events", "5000",  "1",
          "wait-status", "0",     "1001",  "call",        "DirectIO", "5",           "@2002", "@s:",
          "wait-status", "0",     "2002",  "wait-status", "0",        "since-open",  "1001",  "close"},
         OposctlExit::Success,
         {"wait-events events=1", "wait-status status=none", "call DirectIO rc=0 ext=0 arg2=2002 arg3=\"\"",
          "wait-status status=none", "wait-status status=1001", "close rc=0 ext=0"}},
        /*26 */
        {{"TestDevice", "Test1", "call", "DirectIO", "5", "@2002", "@s:", "wait-status", "0", "since-open",
          "2002"},
         OposctlExit::Success,
         {"wait-status status=2002"}},
        /*27 */
        {{"TestDevice", "Test1", "wait-status", "0", "since-open"},
         OposctlExit::BadArguments,
         {"oposctl: wait-status needs at least one status value"}},
        // Help asked for: the whole text on standard output, and no error.
        /*28 */
        {{"--help"}, OposctlExit::Success, {"usage: oposctl CATEGORY LOGICALNAME ACTION...", "Exit status:"}},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const plat::testing::OposctlRun run = oposctl(rows[i].args);
        const std::vector<std::string>& lines = run.lines;
        EXPECT_TRUE(plat::testing::endedWith(run, rows[i].exitStatus)) << "row " << i;
        // The position only moves forward within a row, which is what makes the order of the
        // expected lines count. It starts again at 0 for the next row.
        size_t at = 0;
        for (const auto& want : rows[i].lines) {
            // Only lines that begin with "event " are free of the order. "wait-event ..." and
            // "wait-events ..." do not begin that way, so they are checked in order like the
            // results of other actions.
            if (want.rfind("event ", 0) == 0) {
                EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end())
                    << "row " << i << ": no line \"" << want << "\" in\n"
                    << run.text();
                continue;
            }
            while (at < lines.size() && lines[at] != want) ++at;
            // Reaching the end means the line did not come after the one matched before. The
            // position then stays at the end, so the remaining ordered lines of the row are
            // reported too; the first message is the one to look at.
            EXPECT_LT(at, lines.size()) << "row " << i << ": no line \"" << want << "\" in order in\n"
                                        << run.text();
        }
        // Wrong arguments must be found before the device is opened, so the output may not contain
        // an open line. Row 9 is different: "yes" for a number property is noticed only while the
        // actions run, so it ends as CallNotMade and the close still happens.
        if (rows[i].exitStatus == OposctlExit::BadArguments) {
            EXPECT_EQ(run.text().find("open rc="), std::string::npos)
                << "row " << i << ": usage errors run nothing";
        }
    }
}

namespace {

// wait-signal ends when the program is sent SIGUSR1, and the actions after it run.
TEST_F(OposTest, OposctlWaitSignalEndsAtTheSignal)
{
    // The wait of 120000 milliseconds is far longer than the test should take, so that the signal
    // and not the end of the time ends it. An ended time would print "wait-signal none", as row 23
    // of the test above shows.
    plat::testing::OposctlProcess app(kBin, {"TestDevice", "Test1", "claim", "1000", "wait-signal", "120000",
                                             "release", "close"});
    ASSERT_TRUE(app.started());
    // The signal may be sent only once the program is running its actions, since SIGUSR1 ends a
    // process that has not prepared for it. The claim line is the last one before the wait, so the
    // signal may also arrive just before wait-signal begins, and is expected to count then too.
    ASSERT_EQ(app.waitForLine("claim "), "claim rc=0 ext=0");
    ASSERT_TRUE(app.signal(SIGUSR1));
    const plat::testing::OposctlRun run = app.finish(60000);
    EXPECT_TRUE(plat::testing::endedWith(run, OposctlExit::Success));
    const std::string text = run.text();
    // The position is kept so that the release can be looked for after it.
    const size_t signalled = text.find("wait-signal signalled\n");
    EXPECT_NE(signalled, std::string::npos) << text;
    // The search starts at the signalled line, so a release printed before it would not do. If
    // that line was missing, the search starts at npos, finds nothing, and this check fails as
    // well.
    EXPECT_NE(text.find("release rc=0 ext=0\n", signalled), std::string::npos) << text;
}

}   // namespace
