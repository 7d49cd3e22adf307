// The real core B against the simulated printer on loopback TCP and on a pseudo-terminal, with the
// logical devices set up by the registry tool; a second process claims and writes values.
#include "outside/IoCoreB/tests/TestSupport.h"

#include "outside/devsim/Printer.h"
#include "outside/devsim/TcpServer.h"
#include "platform/base/Clock.h"
#include "platform/base/Process.h"
#include "platform/base/Sync.h"
#include "platform/ipc/NamedObjects.h"
#include "platform/opos/OposConstants.h"

namespace {

using namespace iobtest;
using namespace plat::opos;

// Tests that wait for a status send this first; afterwards they expect the state object's active
// handle to be signaled.
const BYTE kAsbOn[] = {0x1D, 0x61, 0xFF};

// Each test gets its own machine root, two simulated printers and four logical devices. SimB,
// DrawerB and SimA all lead to the TCP printer, so claims and values under these names meet at one
// device; PtyB leads to the second printer.
class PortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_printer = devsim::Printer::create("RC80T");
        ASSERT_TRUE(m_printer);
        // Port 0 lets the system pick a free port, so test runs do not collide; the number chosen
        // is read back below for the registry text.
        m_server = devsim::TcpServer::start(*m_printer, "127.0.0.1", 0);
        ASSERT_TRUE(m_server);
        // The pseudo-terminal serves a printer of its own: two endpoints of one printer would share
        // what it sends.
        m_ptyPrinter = devsim::Printer::create("RC80T");
        ASSERT_TRUE(m_ptyPrinter);
        m_pty = devsim::PtyEndpoint::open(*m_ptyPrinter);
        ASSERT_TRUE(m_pty);
        int port = m_server->port();
        std::string reg =
            plat::format("Windows Registry Editor Version 5.00\r\n\r\n"
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\SimB]\r\n"
                         "\"Port\"=\"TCP:127.0.0.1:%d\"\r\n\r\n"
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\CashDrawer\\DrawerB]\r\n"
                         "\"Port\"=\"QVPORT1\"\r\n\"PhysicalPort\"=\"TCP:127.0.0.1:%d\"\r\n\r\n"
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\SimA]\r\n"
                         "\"Port\"=\"TCP:127.0.0.1:%d\"\r\n\r\n"
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\PtyB]\r\n"
                         "\"Port\"=\"%s\"\r\n",
                         port, port, port, m_pty->slavePath().c_str());
        std::string file = plat::joinPath(m_root.path(), "devices.reg");
        ASSERT_TRUE(plat::writeFileAtomic(file, reg));
        std::string out;
        // The tool runs as a process of its own and is given this test's root, so the import lands
        // in the temporary tree and not in a real installation.
        auto rc = plat::runProcess(std::string(POS_BIN_DIR) + "/reg", {"import", file}, 20000, &out,
                                   {{}, {"POSSUITE_ROOT=" + m_root.path()}, false});
        ASSERT_TRUE(rc.has_value());
        ASSERT_EQ(*rc, 0u) << out;
        // The entries were written by another process, so this one has to start afresh with the
        // registry before a test opens a port.
        plat::resetRegistry();
    }
    void TearDown() override
    {
        // Each endpoint was started on a reference to its printer, so it goes before that printer
        // does.
        m_pty.reset();
        m_ptyPrinter.reset();
        m_server.reset();
        m_printer.reset();
    }
    // Starts the peer on the same machine root, so that it finds the same logical devices. The
    // caller owns the returned handle: it waits on it, reads the exit code and closes it.
    HANDLE startPeer(std::vector<std::string> args)
    {
        return plat::startProcess(std::string(POS_BIN_DIR) + "/tests/IoCoreB_peer", std::move(args),
                                  {{}, {"POSSUITE_ROOT=" + m_root.path()}, false});
    }
    // Declared first and so destroyed last: the directory tree is removed only after the other
    // members are gone. Its constructor has also set the root before SetUp runs.
    MachineRoot m_root;
    std::unique_ptr<devsim::Printer> m_printer;
    std::unique_ptr<devsim::TcpServer> m_server;
    std::unique_ptr<devsim::Printer> m_ptyPrinter;
    std::unique_ptr<devsim::PtyEndpoint> m_pty;
};

// Two objects of one process can both hold the claim on one printer. They share a single
// connection and what the printer sends reaches both, but the result of an output goes only to the
// object that made it.
TEST_F(PortTest, PrinterAndDrawerOfOneProcessShareTheConnection)
{
    // The order of declaration matters here: receivers keep plain pointers to the states and ports
    // are given pointers to the receivers, so ports must be destroyed first and states last.
    CPtrCommonState printerState(1), drawerState(1);
    printerState.InitInstance();
    drawerState.InitInstance();
    Receiver printerEvents(&printerState), drawerEvents(&drawerState);
    CSoPort printer, drawer;
    LONG ext = 0;
    ASSERT_EQ(printer.InitPort(u"POSPrinter\\SimB", CSoPort::ModePrinter, &printerEvents, &ext),
              OPOS_SUCCESS);
    ASSERT_EQ(drawer.InitPort(u"CashDrawer\\DrawerB", CSoPort::ModeDrawer, &drawerEvents, &ext),
              OPOS_SUCCESS);
    ASSERT_EQ(printer.Claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(drawer.Claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(printer.Enable(31), OPOS_SUCCESS);
    ASSERT_EQ(drawer.Enable(31), OPOS_SUCCESS);
    LONG kind = 0;
    EXPECT_EQ(drawer.GetProperty(CSoPort::PropPortKind, &kind), OPOS_SUCCESS);
    EXPECT_EQ(kind, 2) << "TCP";

    // The third argument is the output's id, which comes back in the send event: 1 for the drawer
    // here, 2 for the printer below.
    ASSERT_EQ(drawer.Output(kAsbOn, sizeof kAsbOn, 1, CSoPort::OutReply), OPOS_SUCCESS);
    const char text[] = "HELLO\n";
    // The length 6 covers the five letters and the line feed, without the literal's terminating
    // null.
    ASSERT_EQ(printer.Output(reinterpret_cast<const BYTE*>(text), 6, 2, CSoPort::OutQueued), OPOS_SUCCESS);
    ASSERT_TRUE(
        eventually([&] { return drawerEvents.sends().size() == 1 && printerEvents.sends().size() == 1; }));
    EXPECT_EQ(drawerEvents.sends()[0], (std::pair<LONG, LONG>{0, 1}));
    EXPECT_EQ(printerEvents.sends()[0], (std::pair<LONG, LONG>{0, 2})) << "each object its own send events";
    // Only the drawer sent the status command, yet the printer's state must become active too,
    // because incoming data is handed to both objects.
    ASSERT_EQ(WaitForSingleObject(printerState.GetActiveHandle(), 5000), WAIT_OBJECT_0);
    ASSERT_EQ(WaitForSingleObject(drawerState.GetActiveHandle(), 5000), WAIT_OBJECT_0)
        << "both get the status";
    EXPECT_EQ(m_server->connections(), 1u);
    EXPECT_EQ(printerEvents.pieces(), drawerEvents.pieces());

    EXPECT_EQ(drawer.Release(), OPOS_SUCCESS);
    EXPECT_EQ(printer.Release(), OPOS_SUCCESS);
    // After the release the power state reads -1, a value outside the 0 to 3 that the receiver
    // maps to conditions.
    LONG power = 0;
    printer.GetProperty(CSoPort::PropPowerState, &power);
    EXPECT_EQ(power, -1);
}

// A service object of the real library, as a service module derives it.
class Service : public CSoBase {
public:
    // The dispatch table is empty because the test calls the C++ methods directly and not by
    // dispatch id.
    Service() : CSoBase(std::span<const plat::com::DispatchEntry>(), this) {}
};

TEST_F(PortTest, ServiceObjectOpensTheImportedDevice)
{
    auto* so = new Service();
    EXPECT_EQ(so->OpenInit("CashDrawer", "DrawerB", nullptr, 18, 1), OPOS_SUCCESS);
    EXPECT_EQ(so->m_deviceKey, u"CashDrawer\\DrawerB");
    // A successful OpenInit does not by itself make the object count as open, so this check is
    // expected to fail with OPOS_E_CLOSED.
    EXPECT_EQ(so->CheckState(CSoBase::kMustBeOpen), OPOS_E_CLOSED) << "the service sets the open flag";
    so->OpenExit();
    so->Release();
}

// A port that names a terminal's path is opened as a serial port and carries output, send events
// and status just as the TCP port does.
TEST_F(PortTest, PseudoTerminalIsASerialPort)
{
    CPtrCommonState state(1);
    state.InitInstance();
    Receiver events(&state);
    CSoPort port;
    LONG ext = 0;
    ASSERT_EQ(port.InitPort(u"POSPrinter\\PtyB", CSoPort::ModePrinter, &events, &ext), OPOS_SUCCESS);
    LONG kind = 0;
    EXPECT_EQ(port.GetProperty(CSoPort::PropPortKind, &kind), OPOS_SUCCESS);
    EXPECT_EQ(kind, 1) << "serial";
    ASSERT_EQ(port.Claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(port.Enable(31), OPOS_SUCCESS);
    ASSERT_EQ(port.Output(kAsbOn, sizeof kAsbOn, 7, CSoPort::OutQueued), OPOS_SUCCESS);
    ASSERT_TRUE(eventually([&] { return !events.sends().empty(); }));
    EXPECT_EQ(events.sends()[0], (std::pair<LONG, LONG>{0, 7}));
    ASSERT_EQ(WaitForSingleObject(state.GetActiveHandle(), 5000), WAIT_OBJECT_0);
    EXPECT_EQ(state.IsState(9, 0), 0);
    BYTE out[64];
    DWORD returned = 0;
    // The result is a Win32 error code, not an OPOS one, hence the cast for the comparison.
    EXPECT_EQ(port.IOCtl(CSoPort::IoUsbIdentification, nullptr, 0, out, sizeof out, &returned),
              static_cast<LONG>(ERROR_NOT_SUPPORTED))
        << "a pseudo-terminal is no USB device";
    port.Release();
}

// SimB and DrawerB are different names and classes, but the claim follows the physical printer, so
// the peer's claim on the drawer blocks this process's claim on the printer.
TEST_F(PortTest, ClaimIsExclusiveAcrossProcesses)
{
    plat::ipc::install();
    // Both events are manual-reset and start unsignaled. They must exist before the peer starts,
    // since it only opens them by name and exits with 2 when that fails.
    HANDLE claimed = CreateEventW(nullptr, TRUE, FALSE, u"IoCoreBTestClaimed");
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, u"IoCoreBTestRelease");
    ASSERT_TRUE(claimed && release);
    HANDLE other = startPeer({"claim", "CashDrawer\\DrawerB", "IoCoreBTestClaimed", "IoCoreBTestRelease"});
    ASSERT_NE(other, nullptr);
    // The peer signals this event even when its claim failed, so the wait proves only that it
    // tried; its exit code, checked below, proves that it held the claim.
    ASSERT_EQ(WaitForSingleObject(claimed, 10000), WAIT_OBJECT_0);
    CSoPort port;
    LONG ext = 0;
    // Opening the port succeeds while the other process holds the printer; only Claim is
    // exclusive.
    ASSERT_EQ(
        port.InitPort(u"POSPrinter\\SimB", CSoPort::ModePrinter, static_cast<CPortEvents*>(nullptr), &ext),
        OPOS_SUCCESS);
    // The two refusals differ: with a timeout of 0 the answer is OPOS_E_ILLEGAL at once, while a
    // wait of 100 that runs out gives OPOS_E_TIMEOUT.
    EXPECT_EQ(port.Claim(0), OPOS_E_ILLEGAL) << "the printer is claimed in the other process";
    EXPECT_EQ(port.Claim(100), OPOS_E_TIMEOUT);
    LONG code = 0;
    EXPECT_EQ(port.GetProperty(CSoPort::PropNotClaimedResult, &code), OPOS_SUCCESS);
    EXPECT_EQ(code, OPOS_E_CLAIMED);
    SetEvent(release);
    // Waiting for the peer's exit ensures that its release is over before the claim is tried
    // again.
    ASSERT_EQ(WaitForSingleObject(other, 10000), WAIT_OBJECT_0);
    // The peer never returns 99, so if the exit code could not be read the check for 0 fails.
    DWORD exitCode = 99;
    GetExitCodeProcess(other, &exitCode);
    EXPECT_EQ(exitCode, 0u) << "the other process held the claim";
    EXPECT_EQ(port.Claim(1000), OPOS_SUCCESS);
    port.Release();
    CloseHandle(other);
    CloseHandle(claimed);
    CloseHandle(release);
}

// The value is stored through core A under SimA and read through core B under DrawerB, so it has
// to be kept per printer and outlive the process that wrote it.
TEST_F(PortTest, ValueWrittenThroughCoreAInAnotherProcessReachesTheDrawer)
{
    HANDLE other = startPeer({"set-a", "SimA", "QV.CustomValue.12", "0x31"});
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(WaitForSingleObject(other, 10000), WAIT_OBJECT_0);
    DWORD exitCode = 99;
    GetExitCodeProcess(other, &exitCode);
    ASSERT_EQ(exitCode, 0u);
    CloseHandle(other);

    CSoPort drawer;
    LONG ext = 0;
    ASSERT_EQ(drawer.InitPort(u"CashDrawer\\DrawerB", CSoPort::ModeDrawer, static_cast<CPortEvents*>(nullptr),
                              &ext),
              OPOS_SUCCESS);
    const char16_t name[] = u"QV.CustomValue.12";
    BYTE out[2048] = {};
    DWORD returned = 0;
    ASSERT_EQ(drawer.IOCtl(CSoPort::IoGetNumber, name, sizeof name, out, sizeof out, &returned), 0);
    // The peer parses 0x31 with base 0, so as hexadecimal, and stores a DWORD; read back in
    // little-endian order that is 31 00 00 00.
    EXPECT_EQ(CoreBytes(reinterpret_cast<char*>(out), 4), bytes({0x31, 0x00, 0x00, 0x00}));
}

// The work happens inside the peer, which links both cores; this process only checks the exit code
// and holds no claim that could disturb it.
TEST_F(PortTest, BothCoresInOneProcessClaimThroughTheSameLock)
{
    HANDLE other = startPeer({"cross", "SimA", "CashDrawer\\DrawerB"});
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(WaitForSingleObject(other, 10000), WAIT_OBJECT_0);
    DWORD exitCode = 99;
    GetExitCodeProcess(other, &exitCode);
    EXPECT_EQ(exitCode, 0u) << "IoCoreB refused while IoCoreA held the printer, then claimed";
    CloseHandle(other);
}

TEST_F(PortTest, RestartReachesEveryObjectAsPowerOffThenBack)
{
    plat::ManualClock clock;
    // From here on the clock moves only when the test advances it, so the restart cannot finish
    // before the power-off has been seen.
    plat::ScopedClock use(clock);
    CPtrCommonState printerState(1), drawerState(1);
    printerState.InitInstance();
    drawerState.InitInstance();
    Receiver printerEvents(&printerState), drawerEvents(&drawerState);
    CSoPort printer, drawer;
    LONG ext = 0;
    ASSERT_EQ(printer.InitPort(u"POSPrinter\\SimB", CSoPort::ModePrinter, &printerEvents, &ext),
              OPOS_SUCCESS);
    ASSERT_EQ(drawer.InitPort(u"CashDrawer\\DrawerB", CSoPort::ModeDrawer, &drawerEvents, &ext),
              OPOS_SUCCESS);
    ASSERT_EQ(printer.Claim(0), OPOS_SUCCESS);
    ASSERT_EQ(drawer.Claim(0), OPOS_SUCCESS);
    ASSERT_EQ(printer.Enable(31), OPOS_SUCCESS);
    ASSERT_EQ(drawer.Enable(31), OPOS_SUCCESS);
    m_printer->requestRestart(3000);
    // Comparing whole vectors demands exactly one power event with value 2 at each receiver; a
    // repeated or an extra event would fail the test.
    ASSERT_TRUE(eventually([&] {
        return printerEvents.power() == std::vector<LONG>{2} && drawerEvents.power() == std::vector<LONG>{2};
    }));
    EXPECT_EQ(drawerState.IsState(4, 0), 1);
    LONG power = 0;
    EXPECT_EQ(drawer.GetProperty(CSoPort::PropPowerState, &power), OPOS_SUCCESS);
    EXPECT_EQ(power, 2);
    // The predicate advances the clock on each poll, so the 3000 requested above is reached on the
    // sixth call, after a few hundredths of a second of real time.
    ASSERT_TRUE(eventually([&] {
        clock.advance(500);
        return printerEvents.power().size() == 2 && drawerEvents.power().size() == 2;
    }));
    EXPECT_EQ(printerEvents.power(), (std::vector<LONG>{2, 0}));
    EXPECT_EQ(drawerEvents.power(), (std::vector<LONG>{2, 0}));
    EXPECT_EQ(drawerState.IsState(5, 0), 1) << "back after off";
    // Output that failed while the printer was away is held until the service resumes.
    EXPECT_EQ(printer.SetProperty(CSoPort::PropResumeOutput, 0), OPOS_SUCCESS);
    const char text[] = "AGAIN\n";
    ASSERT_EQ(printer.Output(reinterpret_cast<const BYTE*>(text), 6, 9, CSoPort::OutQueued), OPOS_SUCCESS);
    ASSERT_TRUE(eventually([&] { return !printerEvents.sends().empty(); }));
    EXPECT_EQ(printerEvents.sends().back(), (std::pair<LONG, LONG>{0, 9}));
    drawer.Release();
    printer.Release();
}

}   // namespace
