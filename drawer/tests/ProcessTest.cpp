// The drawer service as an installation uses it: registered with regsvr, its logical device set up
// with reg import, driven by oposctl against the devsim program on loopback (each a process).
#include "drawer/CSoDrawerCtl.h"
#include "drawer/tests/StatusSink.h"
#include "platform/base/Module.h"
#include "platform/base/Process.h"
#include "platform/com/Registration.h"
#include "platform/com/Runtime.h"
#include "platform/opos/OposConstants.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/registry/Registry.h"
#include "platform/testing/Oposctl.h"
#include "testing/SuiteTesting.h"
#include "testing/DevsimProgram.h"
#include "testing/ModuleInstallation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string kBin = POS_BIN_DIR;
const std::string kModule = kBin + "/DrawerServiceB.so";

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// devsim's RC-80T until the test ends, stopped as a person stops it; more: further options.
struct Devsim : suitetest::DevsimProgram {
    std::string out;
    bool start(const std::string& folder, const std::vector<std::string>& more)
    {
        out = folder;
        extra = more;
        return DevsimProgram::start("RC80T", folder);
    }
    std::vector<std::string> log() const
    {
        return splitLines(plat::readFile(out + "/commands.log").value_or(""));
    }
};

class DrawerProcess : public suitetest::ModuleInstallation {
protected:
    void SetUp() override
    {
        ModuleInstallation::SetUp();
        ASSERT_TRUE(suitetest::registerModule(kModule));
    }
    void importDrawer(int port, const std::string& more = "")
    {
        const std::string text =
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\CashDrawer\\D1]\r\n"
            "@=\"SOTALVO.CashDrawer.200\"\r\n"
            "\"Port\"=\"TCP:127.0.0.1:" +
            std::to_string(port) +
            "\"\r\n"
            "\"PulseOnTime\"=dword:000000c8\r\n"
            "\"ConnectorPinNo\"=dword:00000002\r\n"
            "\"OpenStatusPhase\"=dword:00000001\r\n"
            "\"CapASB\"=dword:00000001\r\n"
            "\"CapRealtimeKick\"=dword:00000000\r\n"
            "\"PulseUNITTime\"=dword:00000002\r\n" +
            more;
        const std::string file = at("drawer.reg");
        ASSERT_TRUE(suitetest::importRegistry(file, text));
    }
    // Runs oposctl with its output lines into `lines`; every action answers 0.
    [[nodiscard]] ::testing::AssertionResult oposctl(const std::vector<std::string>& args,
                                                     std::vector<std::string>& lines,
                                                     const std::vector<std::string>& environment = {})
    {
        plat::testing::OposctlRun run = plat::testing::runOposctl(kBin, args, 60000, environment);
        lines = run.lines;
        return plat::testing::endedWith(run, plat::testing::OposctlExit::Success);
    }
};

bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Where a line stands, or -1.
int indexOf(const std::vector<std::string>& lines, const std::string& line, int from = 0)
{
    for (size_t i = static_cast<size_t>(from); i < lines.size(); ++i)
        if (lines[i] == line) return static_cast<int>(i);
    return -1;
}

TEST_F(DrawerProcess, KicksTheDrawerOfTheSimulatedPrinterAndWatchesItClose)
{
    Devsim devsim;
    ASSERT_TRUE(devsim.start(at("out"), {"--drawer-close-ms", "1500"}));
    importDrawer(devsim.port);
    std::vector<std::string> lines;
    const ::testing::AssertionResult ran = oposctl({"CashDrawer",
                                                    "D1",
                                                    "claim",
                                                    "1000",
                                                    "enable",
                                                    "call",
                                                    "OpenDrawer",
                                                    "call",
                                                    "WaitForDrawerClose",
                                                    "5000",
                                                    "800",
                                                    "100",
                                                    "100",
                                                    "get",
                                                    "DrawerOpened",
                                                    "call",
                                                    "CheckHealth",
                                                    "2",
                                                    "get",
                                                    "CheckHealthText",
                                                    "release",
                                                    "close"},
                                                   lines, {"POSSUITE_UI=headless"});
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    ASSERT_TRUE(ran);
    for (const char* line :
         {"open rc=0 ext=0 openresult=0", "claim rc=0 ext=0", "enable rc=0 ext=0",
          "call OpenDrawer rc=0 ext=0", "call WaitForDrawerClose rc=0 ext=0", "get DrawerOpened value=0",
          "call CheckHealth rc=0 ext=0", "get CheckHealthText value=\"External HCheck:Complete\"",
          "release rc=0 ext=0", "close rc=0 ext=0"})
        EXPECT_TRUE(contains(lines, line)) << line << "\n" << all;
    // The drawer's state as the application hears it (events arrive on their own thread): closed
    // after the enable, open at the kick, closed again when the printer closed it.
    std::vector<std::string> statuses;
    const int enabled = indexOf(lines, "enable rc=0 ext=0");
    int firstOpen = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("event SOStatusUpdate ", 0) != 0) continue;
        statuses.push_back(lines[i].substr(21));
        if (firstOpen < 0 && lines[i] == "event SOStatusUpdate status=1") firstOpen = static_cast<int>(i);
    }
    ASSERT_GE(statuses.size(), 3u) << all;
    EXPECT_EQ(std::vector<std::string>(statuses.begin(), statuses.begin() + 3),
              (std::vector<std::string>{"status=0", "status=1", "status=0"}))
        << all;
    EXPECT_GT(firstOpen, enabled) << all;

    devsim.stop();
    const auto log = devsim.log();
    std::string logText;
    for (const auto& l : log) logText += l + "\n";
    // Each kick: select the printer, pulse on pin 2 for 100 units of 2 ms (off FF), ask for the
    // automatic status of every item.
    int kicks = 0;
    for (size_t i = 0; i + 2 < log.size(); ++i)
        if (log[i] == "ESC = 01" && log[i + 1] == "ESC p 00 64 FF" && log[i + 2] == "GS a FF") ++kicks;
    EXPECT_EQ(kicks, 2) << logText;
}

// Both dialogs through oposctl on the offscreen presentation: pictured, then closed through their
// close box (the interactive check health is then cancelled); headless each is cancelled and said.
TEST_F(DrawerProcess, DialogsArePicturedOrCancelled)
{
    Devsim devsim;
    ASSERT_TRUE(devsim.start(at("out"), {}));
    importDrawer(devsim.port);
    const std::string shots = at("shots");
    ASSERT_TRUE(plat::createDirectories(shots, 0700));
    const std::vector<std::string> pictures = {
        "QT_QPA_PLATFORM=offscreen", "POSSUITE_SCREENSHOT_DIR=" + shots, "POSSUITE_QUIT_AFTER_SHOT=1"};
    std::vector<std::string> lines;
    ASSERT_TRUE(oposctl({"CashDrawer", "D1", "claim", "1000", "enable", "call", "CheckHealth", "3", "get",
                         "CheckHealthText", "call", "DirectIO", "-88127", "@1", "@s:", "close"},
                        lines, pictures));
    EXPECT_TRUE(contains(lines, "call CheckHealth rc=0 ext=0"));
    EXPECT_TRUE(contains(lines, "get CheckHealthText value=\"Interactive HCheck:Canceled\""));
    EXPECT_TRUE(contains(lines, "call DirectIO rc=0 ext=0 arg2=1 arg3=\"\""));
    std::vector<std::string> names;
    for (const auto& n : plat::listDirectory(shots)) names.push_back(n);
    bool health = false, settings = false;
    for (const auto& n : names) {
        health = health || n.rfind("Cash_Drawer___Check_Health_Interactive-", 0) == 0;
        settings = settings || n.rfind("Cash_Drawer_Settings-", 0) == 0;
    }
    std::string all;
    for (const auto& n : names) all += n + "\n";
    EXPECT_TRUE(health) << all;
    EXPECT_TRUE(settings) << all;

    ASSERT_TRUE(oposctl({"CashDrawer", "D1", "claim", "1000", "enable", "call", "CheckHealth", "3", "call",
                         "DirectIO", "-88127", "@1", "@s:", "close"},
                        lines, {"POSSUITE_UI=headless"}));
    EXPECT_TRUE(contains(lines, "dialog \"Cash Drawer   Check Health Interactive\" cancelled"));
    EXPECT_TRUE(contains(lines, "dialog \"Cash Drawer Settings\" cancelled"));
    EXPECT_TRUE(contains(lines, "call CheckHealth rc=0 ext=0"));
}

TEST_F(DrawerProcess, RegistrationRecordsTheClassAndReportsAFailure)
{
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"SOTALVO.CashDrawer.200", &clsid), S_OK);
    EXPECT_EQ(plat::com::registeredServerPath(clsid), std::optional<std::string>(kModule));
    HMODULE m = plat::loadModule(kModule);
    ASSERT_NE(m, nullptr) << plat::lastModuleError();
    // A registration the registry refuses is reported as the failure it is.
    suitetest::expectRefusedRegistrationReported(m);
    FreeLibrary(m);
}

bool startsAnyLine(const std::vector<std::string>& lines, const std::string& head)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(head); });
}

// Two applications sharing one drawer: one cycles claim, enable, kick and release; the other's
// claim, made meanwhile, is handed the drawer at the holder's next release (the release disables,
// so the holder's monitor gives the printer's port back with the claim), and the holder's next
// claim waits its turn. Every claim of both succeeds.
TEST_F(DrawerProcess, AWaitingClaimGetsTheDrawerAtTheNextRelease)
{
    Devsim devsim;
    ASSERT_TRUE(devsim.start(at("out"), {"--drawer-close-ms", "150"}));
    importDrawer(devsim.port);
    constexpr int kCycles = 40;
    // Each hold lasts until the drawer closed again, so the holder is still cycling when the
    // other claim comes.
    std::vector<std::string> cycling = {"CashDrawer", "D1"};
    for (int i = 0; i < kCycles; ++i)
        cycling.insert(cycling.end(), {"claim", "5000", "enable", "call", "OpenDrawer", "call", "WaitForDrawerClose",
                                       "5000", "800", "100", "100", "release"});
    cycling.push_back("close");
    plat::testing::OposctlProcess holder(kBin, cycling, {"POSSUITE_UI=headless"});
    ASSERT_TRUE(holder.started());
    ASSERT_EQ(holder.waitForLine("release "), "release rc=0 ext=0");

    std::vector<std::string> lines;
    const ::testing::AssertionResult waited = oposctl(
        {"CashDrawer", "D1", "claim", "5000", "enable", "call", "OpenDrawer", "call", "WaitForDrawerClose", "5000",
         "800", "100", "100", "release", "get", "DeviceEnabled", "close"},
        lines,
        {"POSSUITE_UI=headless"});
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    EXPECT_TRUE(waited);
    EXPECT_TRUE(contains(lines, "claim rc=0 ext=0")) << all;
    EXPECT_TRUE(contains(lines, "call OpenDrawer rc=0 ext=0")) << all;
    EXPECT_TRUE(contains(lines, "get DeviceEnabled value=0")) << "disabled by the release\n" << all;

    const plat::testing::OposctlRun run = holder.finish(120000);
    EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success));
    int claims = 0;
    for (const auto& l : run.lines) claims += l == "claim rc=0 ext=0";
    EXPECT_EQ(claims, kCycles) << run.text();
}

// While another application holds the claim, a claim that runs out of time leaves the drawer
// unclaimed, and its enable is answered "not claimed" as the printers answer it.
TEST_F(DrawerProcess, AnEnableAfterAFailedClaimIsNotClaimed)
{
    Devsim devsim;
    ASSERT_TRUE(devsim.start(at("out"), {}));
    importDrawer(devsim.port);
    plat::testing::OposctlProcess holder(
        kBin, {"CashDrawer", "D1", "claim", "5000", "enable", "wait-signal", "60000", "release", "close"},
        {"POSSUITE_UI=headless"});
    ASSERT_TRUE(holder.started());
    ASSERT_EQ(holder.waitForLine("enable "), "enable rc=0 ext=0");

    const plat::testing::OposctlRun other = plat::testing::runOposctl(
        kBin, {"CashDrawer", "D1", "claim", "200", "enable", "get", "DeviceEnabled", "close"}, 60000,
        {"POSSUITE_UI=headless"});
    EXPECT_TRUE(plat::testing::endedWith(other, plat::testing::OposctlExit::StepFailed));
    EXPECT_TRUE(startsAnyLine(other.lines, "claim rc=112")) << other.text();
    EXPECT_TRUE(startsAnyLine(other.lines, "enable rc=103")) << other.text();
    EXPECT_TRUE(contains(other.lines, "get DeviceEnabled value=0")) << other.text();

    EXPECT_TRUE(holder.signal(SIGUSR1));
    const plat::testing::OposctlRun run = holder.finish(60000);
    EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success));
}

// A failure says what is wrong and where: a value the logical device lacks, a master printer whose
// key is not there, a printer that is off. The drawer needs no claim to be enabled (the enable
// claims the port itself), so after the claim failed the enable answers the printer's absence.
TEST_F(DrawerProcess, FailuresSayWhatIsWrong)
{
    Devsim devsim;
    ASSERT_TRUE(devsim.start(at("out"), {}));
    const int port = devsim.port;
    devsim.stop();   // the printer switched off: nothing answers at its port
    // oposctl's quoting: a backslash and a quote of the reason behind a backslash each.
    const std::string key =
        "HKEY_LOCAL_MACHINE\\\\SOFTWARE\\\\OLEforRetail\\\\ServiceOPOS\\\\CashDrawer\\\\D1";
    const std::string off =
        "reason=\"the printer at the port \\\"TCP:127.0.0.1:" + std::to_string(port) + "\\\" is off";
    struct Row {
        std::string more;   // values after the sample's
        std::vector<std::string> actions;
        std::vector<std::string> said;   // each in the run's lines
        const char* from;
    };
    const Row rows[] = {
        /* 0 */ {"\"Port\"=-\r\n",
                 {},
                 {"open rc=106 (OPOS_E_ILLEGAL) ext=10002",
                  "reason=\"the registry key " + key + " has no text value \\\"Port\\\"\""},
                 "no port"},
        /* 1 */
        {"\"PulseOnTime\"=-\r\n",
         {},
         {"open rc=106 (OPOS_E_ILLEGAL) ext=10003",
          "reason=\"the registry key " + key + " has no number (DWORD) value \\\"PulseOnTime\\\"\""},
         "a required number"},
        /* 2 */
        {"\"MasterDevice\"=\"POSPrinter\\\\P9\"\r\n",
         {},
         {"open rc=106 (OPOS_E_ILLEGAL) ext=10003",
          "reason=\"the value \\\"MasterDevice\\\" of the registry key " + key +
              " names \\\"POSPrinter\\\\P9\\\", whose key cannot be opened\""},
         "a master that is not set up"},
        /* 3 */
        {"\"MasterDevice\"=-\r\n",
         {"claim", "1000", "enable"},
         {"claim rc=106 (OPOS_E_ILLEGAL) ext=10002 (OPOS_EX_PRINTER_OFF) " + off,
          "enable rc=107 (OPOS_E_NOHARDWARE) ext=0 " + off},
         "the printer off: the claim, and the enable that claims the port itself"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i) + ": " + rows[i].from);
        importDrawer(port, rows[i].more);
        std::vector<std::string> args = {"CashDrawer", "D1"};
        args.insert(args.end(), rows[i].actions.begin(), rows[i].actions.end());
        args.push_back("close");
        const plat::testing::OposctlRun run = plat::testing::runOposctl(kBin, args, 60000);
        for (const std::string& part : rows[i].said)
            EXPECT_NE(run.text().find(part), std::string::npos) << part << "\n" << run.text();
    }
}

// Two processes on one drawer: A (the peer) enabled without a claim, its monitor holding the port;
// B (this test) claims through the release request, A's kick is refused while B holds the claim,
// and gets the port back through the release request once B released it.
TEST_F(DrawerProcess, TwoProcessesShareThePrintersPort)
{
    using namespace plat::opos;
    Devsim devsim;
    ASSERT_TRUE(devsim.start(at("out"), {"--drawer-close-ms", "200"}));
    importDrawer(devsim.port);
    HANDLE kick = CreateEventW(nullptr, FALSE, FALSE, u"drawer-peer-kick");
    HANDLE end = CreateEventW(nullptr, TRUE, FALSE, u"drawer-peer-end");
    plat::ProcessOptions o;
    o.captureOutput = true;
    HANDLE peer = plat::startProcess(kBin + "/tests/drawer_peer", {}, o);
    ASSERT_NE(peer, nullptr);
    auto peerSaid = [&](const std::string& line) {
        return plat::testing::eventually(
            [&] { return plat::processOutput(peer).find(line + "\n") != std::string::npos; }, 20000);
    };
    EXPECT_TRUE(peerSaid("enabled rc=0 ext=0")) << plat::processOutput(peer);

    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    auto* sink = new drawertest::StatusSink();
    auto* so = new drawer::CSoDrawerCtl();
    ASSERT_EQ(so->OpenService("CashDrawer", "D1", sink), OPOS_SUCCESS);
    EXPECT_EQ(so->Claim(1000), OPOS_SUCCESS) << so->GetPropertyNumber(PIDX_ResultCodeExtended);
    so->SetPropertyNumber(PIDX_DeviceEnabled, 1);
    EXPECT_EQ(so->GetPropertyNumber(PIDX_ResultCode), OPOS_SUCCESS);
    EXPECT_EQ(so->OpenDrawer(), OPOS_SUCCESS) << so->GetPropertyNumber(PIDX_ResultCodeExtended);

    SetEvent(kick);
    EXPECT_TRUE(peerSaid("kick rc=102 ext=0")) << plat::processOutput(peer);
    EXPECT_EQ(so->OposRelease(), OPOS_SUCCESS);
    SetEvent(kick);
    EXPECT_TRUE(peerSaid("kick rc=0 ext=0")) << plat::processOutput(peer);

    SetEvent(end);
    EXPECT_TRUE(peerSaid("closed"));
    WaitForSingleObject(peer, 10000);
    CloseHandle(peer);
    so->Close();
    so->Release();
    sink->Release();
    CoUninitialize();
    CloseHandle(kick);
    CloseHandle(end);
}

}   // namespace
