// The control object stand-in against a test service object: opening by logical name, the open
// results of each way an open fails, calls with by-reference values, events fired back during a
// call and from the service object's own thread, and the oposctl tool's output lines.
#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/com/Runtime.h"
#include "platform/opos/OposControl.h"
#include "platform/opos/PropertyNames.h"
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace plat::opos;
using plat::com::CallArg;
using plat::com::Variant;

namespace {

const std::string kBin = POS_BIN_DIR;
const std::string kSo = kBin + "/OposTestSO.so";

class OposTest : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        for (const std::string& module : {kSo, kBin + "/ComTestServer.so"}) {
            std::string out;
            auto code = plat::runProcess(kBin + "/regsvr", {module}, 20000, &out);
            ASSERT_EQ(code, std::optional<DWORD>(0)) << out;
        }
        // Logical devices: the default value of each key is the service object's ProgID.
        const struct {
            const char16_t* name;
            const char16_t* progId;
        } devices[] = {
            {u"Test1", u"OposTest.Device.1"},
            {u"FailOpen", u"OposTest.Device.1"},
            {u"NoProgId", nullptr},
            {u"Unregistered", u"OposTest.Missing.1"},
            {u"NotOpos", u"ComTest.Server.1"},
        };
        for (const auto& d : devices) {
            std::u16string key =
                std::u16string(u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\TestDevice\\") + d.name;
            if (d.progId)
                ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, key, u"", d.progId), ERROR_SUCCESS);
            else
                ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, key, u"Note", u"no ProgID"), ERROR_SUCCESS);
        }
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
    }
    void TearDown() override
    {
        CoFreeUnusedLibraries();
        CoUninitialize();
        MachineRootTest::TearDown();
    }

    // Runs oposctl; its exit code and its output lines.
    int oposctl(const std::vector<std::string>& args, std::vector<std::string>* lines)
    {
        std::string out;
        plat::ProcessOptions options;
        options.captureOutput = true;
        auto code = plat::runProcess(kBin + "/oposctl", args, 20000, &out, options);
        lines->clear();
        size_t start = 0;
        while (start < out.size()) {
            size_t end = out.find('\n', start);
            if (end == std::string::npos) end = out.size();
            lines->push_back(out.substr(start, end - start));
            start = end + 1;
        }
        return code ? static_cast<int>(*code) : -1;
    }
};

// An error event's line, as the control object describes it.
std::string errorEvent(LONG rc, LONG ext, LONG locus, LONG response)
{
    return plat::format("event SOError rc=%d ext=%d locus=%d response=%d", rc, ext, locus, response);
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

}   // namespace

TEST_F(OposTest, OpenClaimEnableAndClose)
{
    ControlObject c;
    ASSERT_EQ(c.open(u"TestDevice", u"Test1"), OPOS_SUCCESS) << c.openError();
    EXPECT_EQ(c.openResult(), 0);
    EXPECT_EQ(c.getPropertyString(PIDX_DeviceName), u"Test1");
    EXPECT_EQ(c.getPropertyNumber(PIDX_ServiceObjectVersion), 1014001);
    EXPECT_EQ(c.open(u"TestDevice", u"Test1"), OPOS_E_ILLEGAL);
    EXPECT_EQ(c.openResult(), OPOS_OR_ALREADYOPEN);

    EXPECT_EQ(c.setDeviceEnabled(true), OPOS_E_NOTCLAIMED);
    EXPECT_EQ(c.claim(1000), OPOS_SUCCESS);
    EXPECT_EQ(c.setDeviceEnabled(true), OPOS_SUCCESS);
    // The status event comes from the service object's own thread.
    ASSERT_EQ(c.waitForEvents(1, 5000), 1u);
    EXPECT_EQ(c.events()[0].describe(), "event SOStatusUpdate status=1001");

    Variant r;
    ASSERT_EQ(c.call(u"PrintNormal", std::vector<CallArg>{2, u"Hello\n"}, &r), S_OK);
    EXPECT_EQ(r.lVal, OPOS_SUCCESS);
    ASSERT_EQ(c.waitForEvents(2, 5000), 2u);
    EXPECT_EQ(c.events()[1].describe(), "event SOOutputComplete id=1");
    ASSERT_EQ(c.call(u"Printed", {}, &r), S_OK);
    EXPECT_EQ(r.asUtf8(), "Hello\n");

    EXPECT_EQ(c.release(), OPOS_SUCCESS);
    EXPECT_EQ(c.release(), OPOS_E_ILLEGAL);
    EXPECT_EQ(c.resultCodeExtended(), OPOS_EX_NOT_CLAIMED);
    EXPECT_EQ(c.close(), OPOS_SUCCESS);
    EXPECT_FALSE(c.isOpen());
    EXPECT_EQ(c.claim(0), OPOS_E_CLOSED);
    EXPECT_EQ(c.resultCode(), OPOS_E_CLOSED);

    // Closed and with no object left, the service object's module goes.
    CoFreeUnusedLibraries();
    EXPECT_FALSE(plat::com::isServerLoaded(kSo));
}

TEST_F(OposTest, EventsDuringACallAndByReferenceValues)
{
    ControlObject c;
    ASSERT_EQ(c.open(u"TestDevice", u"Test1"), OPOS_SUCCESS) << c.openError();

    LONG data = 5;
    BSTR text = plat::com::allocBstr(u"abc");
    Variant r;
    ASSERT_EQ(c.call(u"DirectIO", std::vector<CallArg>{1, &data, &text}, &r), S_OK);
    EXPECT_EQ(data, 6);
    EXPECT_EQ(plat::com::bstrToUtf8(text), "echo:abc");

    // SODirectIO and SOData fire while the call runs; SOError hands back our response.
    ASSERT_EQ(c.call(u"DirectIO", std::vector<CallArg>{2, &data, &text}, &r), S_OK);
    data = 9;
    ASSERT_EQ(c.call(u"DirectIO", std::vector<CallArg>{4, &data, &text}, &r), S_OK);
    ASSERT_EQ(c.call(u"DirectIO", std::vector<CallArg>{3, &data, &text}, &r), S_OK);
    EXPECT_EQ(c.resultCodeExtended(), OPOS_ER_RETRY);   // the service object's own proposal stays
    c.setErrorResponse(OPOS_ER_CLEAR);
    ASSERT_EQ(c.call(u"DirectIO", std::vector<CallArg>{3, &data, &text}, &r), S_OK);
    EXPECT_EQ(c.resultCodeExtended(), OPOS_ER_CLEAR);
    SysFreeString(text);

    const std::string expected[] = {
        /* 0 */ "event SODirectIO number=2 data=6 string=\"echo:abc\"",
        /* 1 */ "event SOData status=9",
        /* 2 */ errorEvent(OPOS_E_FAILURE, 42, OPOS_EL_OUTPUT, OPOS_ER_RETRY),
        /* 3 */ errorEvent(OPOS_E_FAILURE, 42, OPOS_EL_OUTPUT, OPOS_ER_CLEAR),
    };
    auto events = c.events();
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].describe(), expected[i]) << "event " << i;
}

TEST_F(OposTest, OpenFailuresTellWhy)
{
    struct Row {
        const char16_t* category;
        const char16_t* name;
        LONG rc;
        LONG openResult;
    };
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
        ControlObject c;
        EXPECT_EQ(c.open(rows[i].category, rows[i].name), rows[i].rc) << "row " << i;
        EXPECT_EQ(c.openResult(), rows[i].openResult) << "row " << i;
        EXPECT_FALSE(c.isOpen()) << "row " << i;
        EXPECT_FALSE(c.openError().empty()) << "row " << i;
    }
    // A registered class whose module is gone cannot be created.
    ASSERT_EQ(plat::regSetString(HKEY_CLASSES_ROOT,
                                 u"CLSID\\{3F0A9B10-5C6D-4E7F-8A9B-0C1D2E3F4A5B}\\InprocServer32", u"",
                                 plat::toUtf16(kBin + "/Gone.so")),
              ERROR_SUCCESS);
    ControlObject c;
    EXPECT_EQ(c.open(u"TestDevice", u"Test1"), OPOS_E_NOSERVICE);
    EXPECT_EQ(c.openResult(), OPOS_OR_CREATE);
}

TEST(OposNames, PropertyNamesAndIndexes)
{
    struct Row {
        const char* category;
        const char* name;
        LONG index;
        const char* canonical;
    };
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
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        auto index = propertyIndex(rows[i].category, rows[i].name);
        EXPECT_EQ(index.value_or(-1), rows[i].index) << "row " << i;
        if (index) {
            EXPECT_EQ(propertyName(rows[i].category, *index), rows[i].canonical) << "row " << i;
        }
    }
}

TEST_F(OposTest, OposctlPrintsResultsAndEvents)
{
    struct Row {
        std::vector<std::string> args;
        int exitCode;
        // Expected in this order, other lines between them allowed; an event line may come anywhere,
        // as the service object fires from its own thread too.
        std::vector<std::string> lines;
    };
    const std::vector<Row> rows = {
        /* 0 */ {{"TestDevice", "Test1", "claim", "1000", "enable", "wait-events", "5000", "1", "get",
                  "DeviceEnabled", "call", "DirectIO", "1", "@5", "@s:abc", "disable", "release", "close"},
                 0,
                 {"open rc=0 ext=0 openresult=0", "claim rc=0 ext=0", "enable rc=0 ext=0",
                  "event SOStatusUpdate status=1001", "wait-events events=1", "get DeviceEnabled value=1",
                  "call DirectIO rc=0 ext=0 arg2=6 arg3=\"echo:abc\"", "disable rc=0 ext=0",
                  "release rc=0 ext=0", "close rc=0 ext=0"}},
        /* 1 */
        {{"TestDevice", "Test1", "error-response", "12", "call", "DirectIO", "3", "@0", "@s:"},
         0,
         {errorEvent(OPOS_E_FAILURE, 42, OPOS_EL_OUTPUT, OPOS_ER_CLEAR),
          "call DirectIO rc=0 ext=12 arg2=0 arg3=\"\""}},
        /* 2 */
        {{"TestDevice", "Test1", "claim", "0", "call", "PrintNormal", "2", "s:x"},
         0,
         {plat::format("call PrintNormal rc=%d ext=0", OPOS_E_DISABLED)}},
        /* 3 */
        {{"TestDevice", "Test1", "get", "DeviceName", "set", "CheckHealthText", "a\\tb", "get", "1000001",
          "call", "GetPropertyString", "1000004"},
         0,
         {"get DeviceName value=\"Test1\"", "set CheckHealthText rc=0 ext=0",
          "get CheckHealthText value=\"a\\x09b\"",
          "call GetPropertyString result=\"Test service object\" rc=0 ext=0"}},
        /* 4 */
        {{"TestDevice", "Test1", "claim", "1000", "enable", "call", "PrintNormal", "2", "s:x", "wait-events",
          "5000", "2"},
         0,
         {"call PrintNormal rc=0 ext=0", "event SOOutputComplete id=1", "wait-events events=2"}},
        /* 5 */
        {{"TestDevice", "Missing", "claim", "0"},
         1,
         {plat::format("open rc=%d ext=0 openresult=%d", OPOS_E_NOEXIST, OPOS_OR_REGBADNAME)}},
        /* 6 */
        {{"TestDevice", "Test1", "call", "NoSuchMethod", "close"},
         3,
         {"call NoSuchMethod hresult=0x80020006 (DISP_E_UNKNOWNNAME)"}},
        /* 7 */
        {{"TestDevice", "Test1", "call", "DirectIO", "1", "5", "s:x"},
         3,
         {"call DirectIO hresult=0x80020005 (DISP_E_TYPEMISMATCH) arg=2"}},
        /* 8 */ {{"TestDevice", "Test1", "jump"}, 2, {}},
        /* 9 */ {{"TestDevice"}, 2, {}},
        /*10 */ {{"TestDevice", "Test1", "claim", "soon"}, 2, {}},
        /*11 */
        {{"TestDevice", "Test1", "get", "NoSuchProp"},
         2,
         {"oposctl: unknown property \"NoSuchProp\" for the category TestDevice"}},
        /*12 */
        {{"TestDevice", "Test1", "set", "NoSuchProp", "1"},
         2,
         {"oposctl: unknown property \"NoSuchProp\" for the category TestDevice"}},
        /*13 */ {{"TestDevice", "Test1", "get"}, 2, {"oposctl: get needs a property name or index"}},
        /*14 */
        {{"TestDevice", "Test1", "claim", "1000", "enable", "wait-status", "5000", "2200", "1001", "release"},
         0,
         {"enable rc=0 ext=0", "wait-status status=1001", "release rc=0 ext=0"}},
        /*15 */
        {{"TestDevice", "Test1", "wait-status", "50", "1001", "close"},
         0,
         {"wait-status status=none", "close rc=0 ext=0"}},
        /*16 */
        {{"TestDevice", "Test1", "wait-status", "50", "close"},
         2,
         {"oposctl: wait-status needs at least one status value"}},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        std::vector<std::string> lines;
        EXPECT_EQ(oposctl(rows[i].args, &lines), rows[i].exitCode) << "row " << i << "\n" << joined(lines);
        size_t at = 0;
        for (const auto& want : rows[i].lines) {
            if (want.rfind("event ", 0) == 0) {
                EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end())
                    << "row " << i << ": no line \"" << want << "\" in\n"
                    << joined(lines);
                continue;
            }
            while (at < lines.size() && lines[at].rfind(want, 0) != 0) ++at;
            EXPECT_LT(at, lines.size()) << "row " << i << ": no line \"" << want << "\" in order in\n"
                                        << joined(lines);
        }
        if (rows[i].exitCode == 2) {
            EXPECT_EQ(joined(lines).find("open rc="), std::string::npos)
                << "row " << i << ": usage errors run nothing";
        }
    }
}
