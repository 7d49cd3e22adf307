// The drawer service object over device core B's double: the dispatch methods' edge cases, the
// kick and status commands and the drawer operations, the status monitor, and the statistics.
#include "drawer/tests/DrawerFixture.h"

#include "platform/base/Clock.h"
#include "platform/base/Sync.h"
#include "platform/base/Trace.h"
#include "platform/com/Bstr.h"

#include <cstring>
#include <functional>
#include <thread>

namespace {

using namespace drawertest;

// The port is part of the name, so these events belong to a drawer on COM1. The settings test
// expects the same text before the port in m_objectNamePrefix; a change to one has to be made in
// both.
const std::string kPrefix = "TALVO OLE For Retail POS RXK Version 2.0 - COM1 - ";

HANDLE sharedEvent(const std::string& name)
{
    // Manual-reset and initially not set. If the name already exists, CreateEventW opens that
    // event and ignores both flags, which is how a test gets at the service's own event. The
    // caller closes the handle.
    return CreateEventW(nullptr, TRUE, FALSE, plat::toUtf16(kPrefix + name).c_str());
}
// A wait of 0 ms polls the event without blocking. A manual-reset event stays set after a
// successful wait, so asking does not change the answer.
bool on(HANDLE h) { return WaitForSingleObject(h, 0) == WAIT_OBJECT_0; }
bool wrote(const FakePrinter& p, const CoreBytes& what)
{
    // The search covers one write at a time, so a sequence split over two writes does not count as
    // written.
    for (const auto& w : p.writes())
        if (w.find(what) != std::string::npos) return true;
    return false;
}

// ---- the dispatch methods

class Service : public DrawerTest {};
// For a wait measured to within 800 ms of the test clock: at 50 times real time that slack would be
// 16 real milliseconds, which a loaded machine overruns.
class ServiceTimed : public DrawerTest {
protected:
    // At twice real time the 800 ms of slack are 400 real milliseconds.
    ServiceTimed() : DrawerTest(2.0) {}
};

// One edge case: run brings the service into the state it needs and makes the call. Where the call
// itself gives no result code, run answers with a property value or with the first of the two
// codes.
struct EdgeRow {
    const char* what;
    std::function<LONG(Service&)> run;   // the answer
    LONG rc, ext;
};

// The row functions are lambdas outside the fixture class, so the fixture members they need are
// made public here by using declarations.
struct ServiceAccess : Service {
    using DrawerTest::codes;
    using DrawerTest::enable;
    using DrawerTest::open;
    using DrawerTest::printer;
    using DrawerTest::so;
};
ServiceAccess& access(Service& t) { return static_cast<ServiceAccess&>(t); }

// Sets up the printer double, opens and claims, and answers with the claim's result. A row that
// goes on from here ignores that answer, so a failed claim shows up in the row's own call.
LONG claimed(Service& t)
{
    auto& a = access(t);
    a.printer();
    EXPECT_EQ(a.open(), OPOS_SUCCESS);
    return a.so->Claim(1000);
}
// Goes one step beyond claimed(). The order is fixed: the printer double, open, claim, then
// enable.
LONG enabled(Service& t)
{
    claimed(t);
    return access(t).enable();
}

// The row's position is its number in the failure message, and the test singles out row 10 by it.
// New rows therefore go at the end, or that number has to follow. badArgument(n) names the
// offending argument: for Claim(-2) it is 300001, as the trace test shows.
const EdgeRow kEdges[] = {
    /* 0*/ {"OpenService twice (OpenResult 301)",
            [](Service& t) {
                access(t).open();
                LONG r = access(t).so->OpenService("CashDrawer", "D1", nullptr);
                EXPECT_EQ(access(t).so->GetOpenResult(), OPOS_OR_ALREADYOPEN);
                return r;
            },
            OPOS_E_ILLEGAL, 0},
    /* 1*/
    {"Claim(-2): the first argument",
     [](Service& t) {
         access(t).open();
         return access(t).so->Claim(-2);
     },
     OPOS_E_ILLEGAL, badArgument(1)},
    /* 2*/
    {"Claim on a claimed object: at once",
     [](Service& t) {
         claimed(t);
         return access(t).so->Claim(0);
     },
     OPOS_SUCCESS, 0},
    /* 3*/
    {"WaitForDrawerClose(-1, 36, ...): the time-out check wins",
     [](Service& t) {
         // Both the time-out -1 and the frequency 36 are wrong here. Extended code 1 instead of 2
         // shows that the arguments are checked in order.
         enabled(t);
         return access(t).so->WaitForDrawerClose(-1, 36, 100, 100);
     },
     OPOS_E_ILLEGAL, badArgument(1)},
    /* 4*/
    {"WaitForDrawerClose frequency 36",
     [](Service& t) {
         // The duration and the delay are -1 as well, but the frequency is reported because it is
         // checked before them.
         enabled(t);
         return access(t).so->WaitForDrawerClose(100, 36, -1, -1);
     },
     OPOS_E_ILLEGAL, badArgument(2)},
    /* 5*/
    {"WaitForDrawerClose delay -1",
     [](Service& t) {
         enabled(t);
         return access(t).so->WaitForDrawerClose(100, 800, 100, -1);
     },
     OPOS_E_ILLEGAL, badArgument(4)},
    /* 6*/
    {"DrawerOpened while disabled, the drawer open",
     [](Service& t) {
         // The double starts with its drawer open, yet the property must read 0 while the device
         // is disabled. The answer is that property value, which the table compares with
         // OPOS_SUCCESS, also 0.
         access(t).printer(u"COM1", true);
         access(t).open();
         access(t).so->Claim(1000);
         return access(t).so->GetPropertyNumber(1001);
     },
     OPOS_SUCCESS, 0},
    /* 7*/
    {"GetPropertyString of an unknown index",
     [](Service& t) {
         access(t).open();
         // An unknown index gives a text and not a null string, and the failure is found in the
         // result code. The caller owns the BSTR and frees it.
         BSTR s = access(t).so->GetPropertyString(1000099);
         EXPECT_EQ(plat::com::bstrView(s), u"[Error]");
         SysFreeString(s);
         return access(t).so->GetPropertyNumber(PIDX_ResultCode);
     },
     OPOS_E_ILLEGAL, OPOS_EX_UNKNOWN_PROPERTY},
    /* 8*/
    {"PowerNotify 1 without power reporting",
     [](Service& t) {
         // The port kind is set before the open and no claim follows: the refusal comes from the
         // missing capability and not from the device's state.
         FakePrinter::get(u"COM1")->setPortKind(-1);
         access(t).open();
         access(t).so->SetPropertyNumber(PIDX_PowerNotify, 1);
         return access(t).codes().first;
     },
     OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY},
    /* 9*/
    {"PowerNotify while enabled",
     [](Service& t) {
         // The port kind is left alone here; being enabled is enough for the refusal, with
         // extended code 0. PowerNotify has to be set before the enable.
         enabled(t);
         access(t).so->SetPropertyNumber(PIDX_PowerNotify, 1);
         return access(t).codes().first;
     },
     OPOS_E_ILLEGAL, 0},
    /*10*/
    {"DirectIO -88127 with Data 0 sets Data to 1",
     [](Service& t) {
         access(t).open();
         // Data is both input and output: it goes in as 0 and comes back as 1.
         LONG data = 0;
         BSTR text = nullptr;
         LONG r = access(t).so->DirectIO(-88127, &data, &text);
         EXPECT_EQ(data, 1);
         return r;
     },
     OPOS_SUCCESS, 0},
    /*11*/
    {"DirectIO -88127 with Data 5",
     [](Service& t) {
         access(t).open();
         LONG data = 5;
         return access(t).so->DirectIO(-88127, &data, nullptr);
     },
     OPOS_E_ILLEGAL, 0},
    /*12*/
    {"DirectIO of an unknown command",
     [](Service& t) {
         access(t).open();
         LONG data = 0;
         return access(t).so->DirectIO(7, &data, nullptr);
     },
     OPOS_E_ILLEGAL, badArgument(1)},
    /*13*/
    {"CompareFirmwareVersion on an enabled device",
     [](Service& t) {
         enabled(t);
         // 77 is a marker: the refused call must leave the caller's result variable untouched.
         LONG result = 77;
         LONG r = access(t).so->CompareFirmwareVersion("x.bin", &result);
         EXPECT_EQ(result, 77);
         return r;
     },
     OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY},
    /*14*/
    {"Release without a claim",
     [](Service& t) {
         access(t).open();
         // OposRelease gives up the device claim. Plain Release on this object is the COM
         // reference count, though the dispatch table offers the claim's method under the name
         // "Release".
         return access(t).so->OposRelease();
     },
     OPOS_E_ILLEGAL, OPOS_EX_NOT_CLAIMED},
    /*15*/
    {"SetPropertyString",
     [](Service& t) {
         access(t).open();
         access(t).so->SetPropertyString(PIDX_CheckHealthText, "x");
         return access(t).codes().first;
     },
     OPOS_E_ILLEGAL, OPOS_EX_UNKNOWN_PROPERTY},
    /*16*/
    {"CheckHealth level 9",
     [](Service& t) {
         enabled(t);
         return access(t).so->CheckHealth(9);
     },
     OPOS_E_ILLEGAL, badArgument(1)},
    /*17*/
    {"OpenDrawer while disabled",
     [](Service& t) {
         claimed(t);
         return access(t).so->OpenDrawer();
     },
     OPOS_E_DISABLED, 0},
    /*18*/
    {"Close twice",
     [](Service& t) {
         access(t).open();
         access(t).so->Close();
         return access(t).so->Close();
     },
     OPOS_E_CLOSED, 0},
    /*19*/
    {"OpenService of a missing logical device (OpenResult 306)",
     [](Service& t) {
         // The object is made by hand because the row opens a logical device other than the
         // fixture's D1. The sink is null, as the open is expected to fail.
         access(t).so = new drawer::CSoDrawerCtl();
         LONG r = access(t).so->OpenService("CashDrawer", "Nothing", nullptr);
         EXPECT_EQ(access(t).so->GetOpenResult(), OPOS_OR_FAILEDOPEN);
         return r;
     },
     OPOS_E_NOEXIST, 0},
    /*20*/
    {"OpenService without PulseOnTime (OpenResult 403)",
     [](Service& t) {
         // A key with nothing but the port. The key exists, so the answer is a configuration error
         // and not the OPOS_E_NOEXIST of the row above.
         writeKey(u"CashDrawer\\D1", {{u"Port", std::u16string(u"COM1")}});
         access(t).so = new drawer::CSoDrawerCtl();
         LONG r = access(t).so->OpenService("CashDrawer", "D1", nullptr);
         EXPECT_EQ(access(t).so->GetOpenResult(), OPOS_OR_CONFIG);
         return r;
     },
     OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER},
    /*21*/
    {"OpenService with a pulse unit of 0 (OpenResult 403)",
     [](Service& t) {
         // Without the real-time kick a unit of 0 makes the settings fail to load, and the open
         // reports that as a configuration error.
         LONG r = access(t).open({{u"PulseUNITTime", DWORD{0}}});
         EXPECT_EQ(access(t).so->GetOpenResult(), OPOS_OR_CONFIG);
         return r;
     },
     OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER},
};

TEST_F(Service, EdgeCasesOfTheDispatchMethods)
{
    for (size_t i = 0; i < std::size(kEdges); ++i) {
        const EdgeRow& row = kEdges[i];
        SCOPED_TRACE("row " + std::to_string(i) + ": " + row.what);
        // Each row gets a fresh fixture. The first TearDown undoes the SetUp that GoogleTest ran
        // before the test body, and the last SetUp is matched by GoogleTest's own TearDown.
        TearDown();
        SetUp();
        EXPECT_EQ(row.run(*this), row.rc);
        // For a successful row the codes are not compared, since its answer may be a property
        // value such as the 0 of row 6. Row 10 is checked all the same, because its DirectIO must
        // leave both codes at success.
        if (row.rc != OPOS_SUCCESS || i == 10) {
            EXPECT_EQ(codes(), std::make_pair(row.rc, row.ext));
        }
    }
}

TEST_F(Service, OpenReportsItselfAndCloseForgetsTheDevice)
{
    printer();
    ASSERT_EQ(open(), OPOS_SUCCESS);
    EXPECT_EQ(so->GetOpenResult(), OPOS_SUCCESS);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_State), OPOS_S_IDLE);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_ServiceObjectVersion), 1014001);
    BSTR d = so->GetPropertyString(PIDX_ServiceObjectDescription);
    // rfind with position 0 looks for a match at the very start, so this tests the beginning of
    // the text and leaves the rest open.
    EXPECT_EQ(std::u16string(plat::com::bstrView(d)).rfind(u"TALVO Cash Drawer OPOS Service Object", 0), 0u);
    SysFreeString(d);
    EXPECT_EQ(so->GetPropertyNumber(1501), 1);   // CapStatus
    EXPECT_EQ(so->CloseService(), OPOS_SUCCESS);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_State), OPOS_S_CLOSED);
    EXPECT_EQ(so->GetPropertyNumber(1501), 0);   // closed: only the codes and the state
    EXPECT_EQ(open(), OPOS_SUCCESS);             // and again
}

// ---- the commands

struct CommandRow {
    const char* what;
    Values values;
    bool extendedStatus;   // "QV.CustomValue.12" holds 0x31
    CoreBytes kick, status;
};

const CoreBytes kSelect = bytes({0x1B, 0x3D, 0x01});
const CoreBytes kAllStatus = bytes({0x1D, 0x61, 0xFF});
// This follows kAllStatus, and does not replace it, in the commands of a printer with extended
// status.
const CoreBytes kExtended = bytes({0x1C, 0x28, 0x65, 0x02, 0x00, 0x33, 0xFF});

// The last two bytes of the 1B 70 kick are the on and off times in pulse units. 200 ms in units of
// 2 is 100, or 64 hex; four times that is 400, which does not fit a byte, so off becomes FF. 63 is
// the last on time whose fourfold, 252, fits. 20 ms gives 10 on and 40 off, 0A and 28 hex. The
// real-time kick counts in 100 ms, so 300 ms is 3.
const CommandRow kCommands[] = {
    /* 0*/ {"200 ms in units of 2 on pin 2: 100 > 63, so off FF",
            {},
            false,
            kSelect + bytes({0x1B, 0x70, 0x00, 0x64, 0xFF}) + kAllStatus,
            kSelect + kAllStatus},
    /* 1*/
    {"pin 5",
     {{u"ConnectorPinNo", DWORD{5}}},
     false,
     kSelect + bytes({0x1B, 0x70, 0x01, 0x64, 0xFF}) + kAllStatus,
     kSelect + kAllStatus},
    /* 2*/
    {"20 ms: off four times on",
     {{u"PulseOnTime", DWORD{20}}},
     false,
     kSelect + bytes({0x1B, 0x70, 0x00, 0x0A, 0x28}) + kAllStatus,
     kSelect + kAllStatus},
    /* 3*/
    {"real-time kick, 300 ms",
     {{u"CapRealtimeKick", DWORD{1}}, {u"PulseOnTime", DWORD{300}}},
     false,
     kSelect + bytes({0x10, 0x14, 0x01, 0x00, 0x03}) + kAllStatus,
     kSelect + kAllStatus},
    /* 4*/
    {"no status bit: no status command",
     {{u"CapASB", DWORD{0}}},
     false,
     kSelect + bytes({0x1B, 0x70, 0x00, 0x64, 0xFF}),
     ""},
    /* 5*/
    {"extended status: seven bytes more on both",
     {},
     true,
     kSelect + bytes({0x1B, 0x70, 0x00, 0x64, 0xFF}) + kAllStatus + kExtended,
     kSelect + kAllStatus + kExtended},
};

TEST_F(Service, KickAndStatusCommandsFollowTheSettings)
{
    for (size_t i = 0; i < std::size(kCommands); ++i) {
        const CommandRow& row = kCommands[i];
        SCOPED_TRACE("row " + std::to_string(i) + ": " + row.what);
        TearDown();
        SetUp();
        printer();
        ASSERT_EQ(open(row.values), OPOS_SUCCESS);
        if (row.extendedStatus) {
            const char16_t name[] = u"QV.CustomValue.12";
            const DWORD value = 0x31;
            // The name with its terminator and the value share one buffer: 18 characters of two
            // bytes are 36, and the DWORD follows at offset 36, 40 bytes in all. sizeof counts the
            // terminator, so the length passed to IOCtl includes it.
            std::vector<BYTE> in(sizeof name + 4);
            std::memcpy(in.data(), name, sizeof name);
            std::memcpy(in.data() + sizeof name, &value, 4);
            DWORD returned = 0;
            ASSERT_EQ(so->m_port.Port().IOCtl(CSoPort::IoSetNumber, in.data(), sizeof name,
                                              in.data() + sizeof name, 4, &returned),
                      0);
        }
        // The extended status value is stored before the claim, and the two commands are compared
        // after it.
        ASSERT_EQ(so->Claim(1000), OPOS_SUCCESS);
        EXPECT_EQ(so->m_port.KickCommand().ToCString(), row.kick);
        EXPECT_EQ(so->m_port.StatusCommand().ToCString(), row.status);
    }
}

TEST_F(Service, KickOpensTheDrawerAndWaitsForItToClose)
{
    auto p = printer();
    ASSERT_EQ(open(), OPOS_SUCCESS);
    ASSERT_EQ(so->Claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(enable(), OPOS_SUCCESS) << ext();
    // The closed status must arrive before the kick; otherwise the exact sequence 0, 1, 0 expected
    // below could lose its first entry.
    ASSERT_TRUE(plat::testing::eventually([&] { return m_sink->statuses() == std::vector<LONG>{0}; }));
    // When the kick's first two bytes are written, the double answers with the status of an open
    // drawer. OpenDrawer succeeds on that status.
    p->script(bytes({0x1B, 0x70}), status(true));
    EXPECT_EQ(so->OpenDrawer(), OPOS_SUCCESS) << ext();
    // Selection, kick and status request have to arrive as one write, since wrote() does not join
    // writes.
    EXPECT_TRUE(wrote(*p, kSelect + bytes({0x1B, 0x70, 0x00, 0x64, 0xFF}) + kAllStatus));
    EXPECT_TRUE(plat::testing::eventually([&] { return so->GetPropertyNumber(1001) == 1; }));
    // WaitForDrawerClose blocks this thread, so the closing status has to come from another. No
    // ASSERT may stand between here and the join: it would leave the function with the thread
    // still joinable, and its destructor would end the process.
    std::thread closer([&] {
        Sleep(300);
        p->emitData(status(false));
    });
    EXPECT_EQ(so->WaitForDrawerClose(100, 800, 10, 10), OPOS_SUCCESS);
    closer.join();
    EXPECT_EQ(so->GetPropertyNumber(1001), 0);
    EXPECT_TRUE(plat::testing::eventually([&] { return m_sink->statuses() == std::vector<LONG>{0, 1, 0}; }));

    // A drawer that does not open within 5 s: 10015. RetrieveStatistics counts both kicks.
    EXPECT_EQ(so->OpenDrawer(), OPOS_E_ILLEGAL);
    // The second kick gets no open status from the double, so the drawer still counts as closed
    // when the wait runs out.
    EXPECT_EQ(ext(), OPOS_EX_OUTPUT_INCOMPLETE);
    BSTR xml = plat::com::allocBstr(u"");
    ASSERT_EQ(so->RetrieveStatistics(&xml), OPOS_SUCCESS);
    const std::string text = plat::toUtf8(plat::com::bstrView(xml));
    SysFreeString(xml);
    for (const char* name : {"DrawerGoodOpenCount", "DrawerFailedOpenCount"}) {
        size_t at = text.find(std::string("<Name>") + name + "</Name>");
        ASSERT_NE(at, std::string::npos) << name << "\n" << text;
        size_t value = text.find("<Value>", at);
        ASSERT_NE(value, std::string::npos);
        // Nine characters take in the "<" after the digit, so a count of 10 or 12 would not pass
        // for 1.
        EXPECT_EQ(text.substr(value, 9), "<Value>1<") << name << "\n" << text;
    }
}

TEST_F(Service, WithoutTheStatusBitNoStatusIsAskedAndTheKickIsAllThereIs)
{
    auto p = printer();
    ASSERT_EQ(open({{u"CapASB", DWORD{0}}}), OPOS_SUCCESS);
    ASSERT_EQ(so->Claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(enable(), OPOS_SUCCESS) << ext();
    LONG extended = 5;
    // With CapASB 0 there is no status command to send, and the request still answers 1 for
    // success.
    EXPECT_EQ(so->m_port.RequestStatus(extended), 1);
    EXPECT_EQ(so->OpenDrawer(), OPOS_SUCCESS);
    EXPECT_FALSE(wrote(*p, kAllStatus));
    EXPECT_TRUE(wrote(*p, kSelect + bytes({0x1B, 0x70, 0x00, 0x64, 0xFF})));
    // The kick reports success without any proof that the drawer opened, and DrawerOpened stays 0
    // because no status ever says otherwise.
    EXPECT_EQ(so->GetPropertyNumber(1001), 0);
}

TEST_F(Service, AnOpenDrawerWithItsOwnStatusIsNotKickedAgain)
{
    auto p = printer(u"COM1", true);
    ASSERT_EQ(open(), OPOS_SUCCESS);
    ASSERT_EQ(so->Claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(enable(), OPOS_SUCCESS) << ext();
    // Waits until the service has learned that the drawer is open, because the kick is left out on
    // the strength of that status.
    EXPECT_TRUE(plat::testing::eventually([&] { return m_sink->statuses() == std::vector<LONG>{1}; }));
    EXPECT_EQ(so->OpenDrawer(), OPOS_SUCCESS);
    EXPECT_FALSE(wrote(*p, bytes({0x1B, 0x70})));
}

// DirectIO 1, the forced kick, by the port's kind.
struct ForcedRow {
    const char* what;
    std::u16string port;
    bool powerOff;
    LONG rc, ext;
};
// The port name decides the kind, and the test also uses it to choose its checks: COM1 expects
// exactly two writes, the others are searched for the kick.
const ForcedRow kForced[] = {
    /* 0*/ {"COM: the real-time printer status first, then the kick", u"COM1", false, OPOS_SUCCESS, 0},
    /* 1*/ {"USB while PowerState is 2002", u"USB001", true, OPOS_E_NOHARDWARE, 0},
    /* 2*/ {"NET while on: the kick", u"NET1", false, OPOS_SUCCESS, 0},
    /* 3*/ {"a port kind the kick does not know", u"WIR1", false, OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF},
};

TEST_F(Service, ForcedKickByPortKind)
{
    for (size_t i = 0; i < std::size(kForced); ++i) {
        const ForcedRow& row = kForced[i];
        SCOPED_TRACE("row " + std::to_string(i) + ": " + row.what);
        TearDown();
        SetUp();
        auto p = printer(row.port);
        // The answer to the real-time status request that precedes the kick on a COM port.
        p->script(bytes({0x10, 0x04, 0x01}), bytes({0x16}), true);
        ASSERT_EQ(open({}, row.port), OPOS_SUCCESS);
        ASSERT_EQ(so->Claim(1000), OPOS_SUCCESS);
        ASSERT_EQ(enable(), OPOS_SUCCESS) << ext();
        // Puts the power state straight into the property store after the enable, so the row does
        // not depend on the monitor finding the printer off.
        if (row.powerOff) so->m_property->SetNumber(PIDX_PowerState, 2002);
        // Drops what the claim and the enable sent, so that the first write recorded below belongs
        // to DirectIO.
        p->clearWrites();
        LONG data = 0;
        EXPECT_EQ(so->DirectIO(1, &data, nullptr), row.rc);
        EXPECT_EQ(ext(), row.ext);
        // The double may record the writes after DirectIO has returned. A refused row has no write
        // to wait for.
        if (row.rc == OPOS_SUCCESS) p->waitWrites(row.port == u"COM1" ? 2 : 1);
        const auto w = p->writes();
        const CoreBytes kick = so->m_port.KickCommand().ToCString();
        if (row.port == u"COM1") {
            ASSERT_EQ(w.size(), 2u);
            EXPECT_EQ(w[0], kSelect + bytes({0x10, 0x04, 0x01}));
            EXPECT_EQ(w[1], kick);
        } else {
            // The kick must be there exactly when the call succeeded; a refused kick must not
            // reach the printer.
            EXPECT_EQ(wrote(*p, kick), row.rc == OPOS_SUCCESS);
        }
    }
}

TEST_F(Service, OfflineCausesBecomeFailuresUnlessOptionB)
{
    printer();
    ASSERT_EQ(open(), OPOS_SUCCESS);
    // An offline result that comes with a cause, here the empty receipt paper, turns into a
    // failure. Without a cause, or with a result other than offline, the code passes through
    // unchanged.
    EXPECT_EQ(so->m_port.MapOfflineResult(OPOS_E_OFFLINE, OPOS_EPTR_REC_EMPTY), OPOS_E_FAILURE);
    EXPECT_EQ(so->m_port.MapOfflineResult(OPOS_E_OFFLINE, 0), OPOS_E_OFFLINE);
    EXPECT_EQ(so->m_port.MapOfflineResult(OPOS_E_EXTENDED, OPOS_EPTR_REC_EMPTY), OPOS_E_EXTENDED);
    so->Close();
    ASSERT_EQ(open({{u"OptionB", DWORD{1}}}), OPOS_SUCCESS);
    EXPECT_EQ(so->m_port.MapOfflineResult(OPOS_E_OFFLINE, OPOS_EPTR_REC_EMPTY), OPOS_E_OFFLINE);
}

// ---- the status monitor

TEST_F(Service, PowerIsAnnouncedAsTheReportingKindSaysAndOnlyWhenAskedFor)
{
    auto p = printer();
    p->setPortKind(1);   // standard power reporting
    ASSERT_EQ(open(), OPOS_SUCCESS);
    ASSERT_EQ(so->Claim(1000), OPOS_SUCCESS);
    // Has to come before the enable: on an enabled device the change is refused with
    // OPOS_E_ILLEGAL.
    so->SetPropertyNumber(PIDX_PowerNotify, 1);
    ASSERT_EQ(enable(), OPOS_SUCCESS) << ext();
    EXPECT_TRUE(plat::testing::eventually([&] { return so->GetPropertyNumber(PIDX_PowerState) == 2001; }));
    p->setReachable(false);
    // Standard reporting cannot tell a printer that is off from one that is offline, so the state
    // is 2004, off or offline, and 2002 must not be announced.
    EXPECT_TRUE(plat::testing::eventually([&] { return so->GetPropertyNumber(PIDX_PowerState) == 2004; }));
    // The events reach the application on the event thread, after the property changed.
    auto announced = [&](LONG status) {
        const auto s = m_sink->statuses();
        return std::find(s.begin(), s.end(), status) != s.end();
    };
    EXPECT_TRUE(plat::testing::eventually([&] { return announced(2001) && announced(2004); }));
    EXPECT_FALSE(announced(2002));
    p->setReachable(true);
    EXPECT_TRUE(plat::testing::eventually([&] { return so->GetPropertyNumber(PIDX_PowerState) == 2001; }));
    // Its announcement too, before the sink is cleared below: a late one would look like an
    // announcement made with PowerNotify 0.
    EXPECT_TRUE(plat::testing::eventually([&] {
        const auto s = m_sink->statuses();
        return std::count(s.begin(), s.end(), 2001) >= 2;
    }));

    // PowerNotify 0: nothing is announced and PowerState stays unknown.
    so->SetPropertyNumber(PIDX_DeviceEnabled, 0);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_PowerState), 2000);
    so->SetPropertyNumber(PIDX_PowerNotify, 0);
    m_sink->clear();
    ASSERT_EQ(enable(), OPOS_SUCCESS) << ext();
    // The drawer's own status shows that the monitor has been at work since the enable; without
    // this wait the loop below could pass on an empty list. Drawer states are 0 and 1, power
    // states start at 2000.
    EXPECT_TRUE(plat::testing::eventually([&] { return !m_sink->statuses().empty(); }));
    for (LONG v : m_sink->statuses()) EXPECT_LT(v, 2000);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_PowerState), 2000);
}

TEST_F(Service, TheMonitorGivesThePortBackWhenAskedAndTakesItAgain)
{
    printer();
    ASSERT_EQ(open(), OPOS_SUCCESS);
    ASSERT_EQ(enable(), OPOS_SUCCESS) << ext();   // enabled, not claimed: the monitor holds the port
    ASSERT_TRUE(so->m_port.PortHeld());
    // The test plays another user of the port through the named events: setting Release Request
    // asks the monitor to let go, and Port Not Used is its answer.
    HANDLE request = sharedEvent("Release Request");
    HANDLE notUsed = sharedEvent("Port Not Used");
    HANDLE recovery = sharedEvent("Recovery Needed");
    SetEvent(request);
    // Both must hold at once: the port is given up and the others are told so.
    EXPECT_TRUE(plat::testing::eventually([&] { return !so->m_port.PortHeld() && on(notUsed); }));
    // The event is manual-reset, so the request stands until it is withdrawn here; after that the
    // monitor takes the port back and clears Port Not Used.
    ResetEvent(request);
    EXPECT_TRUE(plat::testing::eventually([&] { return so->m_port.PortHeld() && !on(notUsed); }));

    // Disabling gives the port up, forgets the power state and asks for a status next time.
    so->SetPropertyNumber(PIDX_DeviceEnabled, 0);
    EXPECT_EQ(codes(), std::make_pair(OPOS_SUCCESS, LONG{0}));
    EXPECT_FALSE(so->m_port.PortHeld());
    EXPECT_EQ(so->GetPropertyNumber(PIDX_PowerState), 2000);
    EXPECT_TRUE(on(recovery));
    for (HANDLE h : {request, notUsed, recovery}) CloseHandle(h);
}

TEST_F(Service, EnablingWithTheDrawerOpenAnnouncesItEvenWhenKnown)
{
    printer(u"COM1", true);
    ASSERT_EQ(open(), OPOS_SUCCESS);
    ASSERT_EQ(so->Claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(enable(), OPOS_SUCCESS) << ext();
    // The first announcement has to be in before the disable, so that the second 1 can come only
    // from enabling again.
    EXPECT_TRUE(plat::testing::eventually([&] { return m_sink->statuses() == std::vector<LONG>{1}; }));
    so->SetPropertyNumber(PIDX_DeviceEnabled, 0);
    ASSERT_EQ(enable(), OPOS_SUCCESS) << ext();
    EXPECT_TRUE(plat::testing::eventually([&] { return m_sink->statuses() == std::vector<LONG>{1, 1}; }));
}

// A holder that does not answer the release request (it holds the claim): the second claim gets the
// time-out less the 1000 ms spent waiting for the port, and the claim ends as held elsewhere.
TEST_F(ServiceTimed, AClaimAgainstAHolderThatDoesNotAnswerUsesTheTimeOutLessOneSecond)
{
    printer();
    ASSERT_EQ(open(), OPOS_SUCCESS);
    ASSERT_EQ(so->Claim(1000), OPOS_SUCCESS);
    // A second service object on the same logical device, in the same process. It stands for
    // another application that wants the drawer.
    auto* other = new drawer::CSoDrawerCtl();
    ASSERT_EQ(other->OpenService("CashDrawer", "D1", m_sink), OPOS_SUCCESS);
    const std::uint64_t start = plat::clock().nowMs();
    EXPECT_EQ(other->Claim(3000), OPOS_E_TIMEOUT);
    const std::uint64_t spent = plat::clock().nowMs() - start;
    // 3000 ms for the first claim, 1000 for the release request, 2000 for the second claim.
    EXPECT_GE(spent, 6000u);
    // The upper limit shows that the second claim got 2000 ms and not the full 3000 again, which
    // would make at least 7000.
    EXPECT_LT(spent, 6800u);
    EXPECT_EQ(other->GetPropertyNumber(PIDX_ResultCodeExtended), 0);
    // This is the COM reference from new, not a device claim; the object was made outside the
    // fixture, so the test gives it up itself.
    other->Release();
}

// The dispatch interface: twenty methods, ids by position, with their argument counts.
TEST(DrawerDispatch, TwentyMethodsByPosition)
{
    struct Row {
        const char* name;
        UINT args;
    };
    // A row's place in this list is the id it must have, starting at 1. Inserting or moving a
    // method would shift the ids of those after it, and with them the calls of clients that use
    // the numbers.
    const Row rows[] = {{"OpenService", 3},
                        {"Close", 0},
                        {"Claim", 1},
                        {"Release", 0},
                        {"CheckHealth", 1},
                        {"DirectIO", 3},
                        {"GetPropertyNumber", 1},
                        {"GetPropertyString", 1},
                        {"SetPropertyNumber", 2},
                        {"SetPropertyString", 2},
                        {"COFreezeEvents", 1},
                        {"OpenDrawer", 0},
                        {"WaitForDrawerClose", 4},
                        {"GetOpenResult", 0},
                        {"CloseService", 0},
                        {"ResetStatistics", 1},
                        {"RetrieveStatistics", 1},
                        {"UpdateStatistics", 1},
                        {"CompareFirmwareVersion", 2},
                        {"UpdateFirmware", 1}};
    const auto table = drawer::CSoDrawerCtl::dispatchMap();
    ASSERT_EQ(table.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        const auto* e = plat::com::findDispatchEntry(table, plat::toUtf16(rows[i].name));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->id, static_cast<DISPID>(i + 1));
        EXPECT_EQ(e->argCount, rows[i].args);
    }
}

// The device preparation that never runs (the printer stays off): the enable ends after 60 s.
TEST_F(Service, EnableEndsWhenThePreparationNeverRuns)
{
    printer();
    ASSERT_EQ(open(), OPOS_SUCCESS);
    ASSERT_EQ(so->Claim(1000), OPOS_SUCCESS);
    iocore::fake::setStateItem(4, -1, 1);   // power off: the preparation waits
    const std::uint64_t start = plat::clock().nowMs();
    EXPECT_EQ(enable(), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext(), OPOS_EX_NOT_READY);
    // Measured on the test clock, which at 50 times real time passes 60 s in about 1.2 s.
    EXPECT_GE(plat::clock().nowMs() - start, 60000u);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_DeviceEnabled), 0);
    // The power-off state lives in the fake core and not in the service, so it has to be cleared
    // before the next enable. That enable shows that the failed one left the claim usable.
    iocore::fake::clearStateItems();
    EXPECT_EQ(enable(), OPOS_SUCCESS) << ext();
}

void collectTrace(std::string_view line, void* context)
{
    // The context is the test's vector. The line is copied, since a string_view does not own its
    // text.
    static_cast<std::vector<std::string>*>(context)->emplace_back(line);
}

// With the device's Trace value each call is a line with its arguments, then its result; property
// reads carry their names.
TEST_F(Service, TraceLinesNameTheCallsAndTheirArguments)
{
    std::vector<std::string> lines;
    plat::setTraceEnabled(true);
    plat::setTraceSink(collectTrace, &lines);
    printer();
    // Two switches are needed: the global one above and the device's own Trace value.
    ASSERT_EQ(open({{u"Trace", DWORD{1}}}), OPOS_SUCCESS);
    so->Claim(-2);
    LONG data = 0;
    // The trace must show Data as 0, the value passed in, although the command sets it to 1.
    so->DirectIO(-88127, &data, nullptr);
    so->GetPropertyNumber(1001);
    so->GetPropertyNumber(4711);
    so->Close();
    // The sink and the switch are global and the sink points at a local vector, so both are reset
    // before the vector goes out of scope.
    plat::setTraceSink(nullptr, nullptr);
    plat::setTraceEnabled(false);
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    for (const char* part : {"Claim(-2)", "result 106 extended 300001", "DirectIO(-88127, 0, null)",
                             "get DrawerOpened = 0", "get Unknown Property = 0", "Close()"})
        EXPECT_NE(all.find(part), std::string::npos) << part << "\n" << all;
}

}   // namespace
