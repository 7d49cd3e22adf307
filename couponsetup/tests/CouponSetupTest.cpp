// The coupon add-on's set-up helper on the emulated machine: the two services, the state event it
// holds, the coupon values on the link hub's ports and the pop-up window program's pipe.
#include "platform/base/Clock.h"
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Sync.h"
#include "platform/svc/Service.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using plat::svc::EmulatedService;
using plat::svc::ServiceScript;

using StartFn = BOOL (*)(HANDLE);
using NoArgFn = BOOL (*)();
using CodeFn = DWORD (*)();
using HandleFn = HANDLE (*)();

constexpr char16_t kLinkHub[] = u"TALVO_Link_Hub_Service";
constexpr char16_t kStateEvent[] = u"Global\\HLKService.StateEvent";

const char* const kCouponValues[] = {
    "PortConnector.ZRW",      "PortConnector.UPOS",       "PortConnector.RVD",    "PortConnector.RQN",
    "PortConnector.Utility",  "PortConnector.ZRW.UI",     "PortConnector.ZRW.KD", "PortConnector.ZRW.FLogo",
    "PortConnector.PrnWatch", "PortConnector.RestoreApp",
};

// A port section with the coupon values, all or all but one.
std::string port(const std::string& name, bool coupon, const char* without = nullptr)
{
    std::string s = "[" + name + "]\nKind=3\nText=USB#" + name + "\nCustom.Other=sz:kept\n";
    if (coupon)
        for (const char* v : kCouponValues)
            if (!without || std::string(v) != without) s += std::string("Custom.") + v + "=sz:1\n";
    return s + "\n";
}

class CouponSetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_lib = plat::loadModule(plat::joinPath(suitetest::Installation::binFolder(), "CouponSetupLib.so"));
        ASSERT_TRUE(m_lib);
        start = plat::symbol<StartFn>(m_lib, "QVCPIL_HLKServiceStart");
        stop = plat::symbol<NoArgFn>(m_lib, "QVCPIL_HLKServiceStop");
        exists = plat::symbol<CodeFn>(m_lib, "QVCPIL_HLKServiceExistCheck");
        held = plat::symbol<HandleFn>(m_lib, "QVCPIL_HLKServiceGetHandle");
        spoolerStart = plat::symbol<NoArgFn>(m_lib, "QVCPIL_SpoolerServiceStart");
        spoolerStop = plat::symbol<NoArgFn>(m_lib, "QVCPIL_SpoolerServiceStop");
        spoolerExists = plat::symbol<CodeFn>(m_lib, "QVCPIL_SpoolerServiceExistCheck");
        check = plat::symbol<NoArgFn>(m_lib, "QVCPIL_HLKCouponFuncCheck");
        remove = plat::symbol<NoArgFn>(m_lib, "QVCPIL_HLKCouponFuncDelete");
        popupStop = plat::symbol<NoArgFn>(m_lib, "QVCPIL_PopupWindowStop");
        ASSERT_TRUE(start && stop && exists && held && spoolerStart && spoolerStop && spoolerExists &&
                    check && remove && popupStop);
    }
    void TearDown() override
    {
        if (held && held()) start(nullptr);   // the module keeps its handle between the tests
        if (m_lib) FreeLibrary(m_lib);
    }
    // The port set-up library in the link hub service's folder.
    void installPortSetup(const char* build = "PortSetupLib.so")
    {
        ASSERT_TRUE(outtest::copyFile(plat::joinPath(suitetest::Installation::binFolder(), build),
                                      plat::joinPath(plat::knownFolder(plat::KnownFolder::ProgramFiles),
                                                     "TALVO/LinkHubService/PortSetupLib.so")));
    }
    static std::string tableFile()
    {
        return plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData),
                              "TALVO/LinkHubService/PortTable.ini");
    }
    void writeTable(const std::string& text) { ASSERT_TRUE(outtest::writeText(tableFile(), text)); }

    suitetest::Installation m_installation{"possuite-coupon"};
    HMODULE m_lib = nullptr;
    StartFn start = nullptr;
    NoArgFn stop = nullptr, spoolerStart = nullptr, spoolerStop = nullptr, check = nullptr, remove = nullptr,
            popupStop = nullptr;
    CodeFn exists = nullptr, spoolerExists = nullptr;
    HandleFn held = nullptr;
};

TEST_F(CouponSetup, StopHoldsTheStateEventUntilStart)
{
    EmulatedService hub(kLinkHub, ServiceScript{});
    ASSERT_EQ(stop(), 1);
    EXPECT_EQ(hub.state(), static_cast<DWORD>(SERVICE_STOPPED));
    HANDLE event = held();
    ASSERT_TRUE(event);
    // A second stop keeps the handle it holds: no new event, no wait on its own.
    ASSERT_EQ(stop(), 1);
    EXPECT_EQ(held(), event);
    EXPECT_EQ(hub.stopRequests(), 1);

    // Start with no handle closes the held one: the event is gone with it.
    ASSERT_EQ(start(nullptr), 1);
    EXPECT_EQ(held(), nullptr);
    EXPECT_EQ(OpenEventW(SYNCHRONIZE, FALSE, kStateEvent), nullptr);
    EXPECT_EQ(hub.state(), static_cast<DWORD>(SERVICE_RUNNING));
    EXPECT_EQ(hub.startRequests(), 1);
}

TEST_F(CouponSetup, StopWhileStoppedOrWithASignalledEvent)
{
    EmulatedService hub(kLinkHub, ServiceScript{SERVICE_STOPPED});
    // Another process made the event and signalled it: no wait.
    HANDLE other = CreateEventW(nullptr, TRUE, TRUE, kStateEvent);
    ASSERT_TRUE(other);
    ASSERT_EQ(stop(), 1);
    EXPECT_TRUE(held());
    EXPECT_EQ(hub.stopRequests(), 0);
    // The caller hands back the handle it was given: that one is closed, the held one forgotten.
    ASSERT_EQ(start(held()), 1);
    EXPECT_EQ(held(), nullptr);
    CloseHandle(other);
}

// A value that is no handle is refused: nothing is closed, the held handle stays held and the
// service is not started.
TEST_F(CouponSetup, StartRefusesAValueThatIsNoHandle)
{
    EmulatedService hub(kLinkHub, ServiceScript{SERVICE_STOPPED});
    ASSERT_EQ(stop(), 1);
    HANDLE event = held();
    ASSERT_TRUE(event);
    for (std::intptr_t value : {std::intptr_t{12345}, std::intptr_t{-1}}) {
        SCOPED_TRACE(value);
        SetLastError(0);
        EXPECT_EQ(start(reinterpret_cast<HANDLE>(value)), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_EQ(held(), event);
        EXPECT_EQ(hub.startRequests(), 0);
    }
    EXPECT_EQ(start(event), 1);
    EXPECT_EQ(held(), nullptr);
}

// From the command line, as an installer's helper is tried out: no handle given and a number that
// is none both answer without touching memory (no link hub service is installed here: 0).
TEST_F(CouponSetup, CallexportStartWithoutAndWithABadHandleAnswers)
{
    const std::string bin = suitetest::Installation::binFolder();
    const struct Row {
        std::vector<std::string> args;
        const char* says;
    } rows[] = {
        /* 0 */ {{}, "QVCPIL_HLKServiceStart returned 0\n"},
        /* 1 */ {{"12345"}, "QVCPIL_HLKServiceStart returned 0\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args.size());
        std::vector<std::string> args = {plat::joinPath(bin, "CouponSetupLib.so"), "QVCPIL_HLKServiceStart"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        std::string out;
        EXPECT_EQ(plat::runProcess(plat::joinPath(bin, "callexport"), args, 30000, &out), std::optional<DWORD>(0)) << out;
        EXPECT_EQ(out, row.says);
    }
}

TEST_F(CouponSetup, AStateEventNobodySignalsIsWaitedForAMinute)
{
    EmulatedService hub(kLinkHub, ServiceScript{});
    HANDLE other = CreateEventW(nullptr, TRUE, FALSE, kStateEvent);
    ASSERT_TRUE(other);
    plat::ManualClock manual;
    plat::ScopedClock scope(manual);
    const std::uint64_t before = manual.nowMs();
    BOOL result = 1;
    plat::testing::runInSteps(manual, 1000, [&] { result = stop(); });
    EXPECT_EQ(result, 0);
    EXPECT_GE(manual.nowMs() - before, 60000u);
    EXPECT_LT(manual.nowMs() - before, 62000u);
    EXPECT_EQ(held(), nullptr);
    EXPECT_EQ(hub.stopRequests(), 0);   // the service is left running
    CloseHandle(other);
}

TEST_F(CouponSetup, ServicesAreAskedOnceAndLookedAtOnce)
{
    struct Row {
        const char* what;
        ServiceScript script;
        bool starting;
        BOOL result;
        int requests;
    } rows[] = {
        {"start while start-pending", {SERVICE_START_PENDING, ServiceScript::kNeverSettles}, true, 1, 0},
        {"start while stopped", {SERVICE_STOPPED}, true, 1, 1},
        {"start refused", {SERVICE_STOPPED, 0, 0, true}, true, 0, 1},
        {"stop while running", {SERVICE_RUNNING}, false, 1, 1},
        {"stop while stop-pending", {SERVICE_STOP_PENDING, 0, ServiceScript::kNeverSettles}, false, 1, 0},
        {"stop refused", {SERVICE_RUNNING, 0, 0, false, true}, false, 0, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EmulatedService spooler(u"Spooler", row.script);
        EXPECT_EQ(row.starting ? spoolerStart() : spoolerStop(), row.result);
        EXPECT_EQ(row.starting ? spooler.startRequests() : spooler.stopRequests(), row.requests);
    }
}

TEST_F(CouponSetup, ExistenceIsTheCodeOfOpeningTheService)
{
    EXPECT_EQ(exists(), static_cast<DWORD>(ERROR_SERVICE_DOES_NOT_EXIST));
    EXPECT_EQ(spoolerExists(), static_cast<DWORD>(ERROR_SERVICE_DOES_NOT_EXIST));
    EmulatedService hub(kLinkHub, ServiceScript{});
    EXPECT_EQ(exists(), 0u);
    EXPECT_EQ(spoolerExists(), static_cast<DWORD>(ERROR_SERVICE_DOES_NOT_EXIST));
}

TEST_F(CouponSetup, CouponValuesAreFoundOnAnyPort)
{
    writeTable(port("WVNPRT1", false) + "[WVNPRT2]\nKind=3\nCustom.PortConnector.RQN=sz:1\n");
    EXPECT_EQ(check(), 0);   // no library
    installPortSetup("PortSetupLibNoBinary.so");
    EXPECT_EQ(check(), 0);   // a library without one of its entry points
    EXPECT_EQ(remove(), 0);
    installPortSetup();
    EXPECT_EQ(check(), 1);   // one value on one port
    writeTable(port("WVNPRT1", false) + port("WVNPRT2", false));
    EXPECT_EQ(check(), 0);
    writeTable("");
    EXPECT_EQ(check(), 0);
    EXPECT_EQ(remove(), 0);   // no ports
}

TEST_F(CouponSetup, DeleteTriesEveryValueOnEveryPort)
{
    installPortSetup();
    writeTable(port("WVNPRT1", true) + port("WVNPRT2", true, "PortConnector.RVD") + port("WVNPRT3", true));
    EXPECT_EQ(remove(), 0);   // one deletion on WVNPRT2 failed
    auto table = plat::readFile(tableFile());
    ASSERT_TRUE(table);
    EXPECT_EQ(table->find("PortConnector"), std::string::npos) << *table;
    EXPECT_NE(table->find("Custom.Other=sz:kept"), std::string::npos);
    EXPECT_EQ(check(), 0);

    writeTable(port("WVNPRT1", true) + port("WVNPRT2", true));
    EXPECT_EQ(remove(), 1);
}

TEST_F(CouponSetup, PopupWindowStopTellsTheProgramThroughItsPipe)
{
    EXPECT_EQ(popupStop(), 0);   // no program, no pipe
    plat::ProcessOptions options;
    options.captureOutput = true;
    HANDLE popup =
        plat::startProcess(plat::joinPath(suitetest::Installation::binFolder(), "TalvoPU"), {}, options);
    ASSERT_TRUE(popup);
    ASSERT_TRUE(plat::testing::eventually(
        [&] { return plat::processOutput(popup).find("TalvoPU: serving") != std::string::npos; }, 30000))
        << plat::processOutput(popup);
    EXPECT_EQ(popupStop(), 1);
    ASSERT_EQ(WaitForSingleObject(popup, 30000), WAIT_OBJECT_0);
    DWORD code = 1;
    EXPECT_TRUE(GetExitCodeProcess(popup, &code));
    EXPECT_EQ(code, 0u) << plat::processOutput(popup);
    CloseHandle(popup);
}

}   // namespace
