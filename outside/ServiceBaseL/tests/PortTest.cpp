// The real legacy base against the simulated printer on loopback TCP and on a pseudo-terminal: the
// printer service's port from the registry, and a statistics port set up by a record through the
// legacy port libraries built beside the tests.
#include "outside/ServiceBaseL/include/SoBase.h"
#include "outside/ServiceBaseL/tests/CoreBSide.h"
#include "outside/ServiceBaseL/tests/TestSupport.h"
#include "outside/LegacyPortIo/LegacyPortIo.h"

#include "outside/devsim/Printer.h"
#include "outside/devsim/TcpServer.h"
#include "platform/base/File.h"
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/ipc/NamedObjects.h"
#include "platform/opos/OposConstants.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

#include <sys/stat.h>

namespace {

using namespace sobltest;
using namespace plat::opos;

const BYTE kAsbOn[] = {0x1D, 0x61, 0xFF};

std::string library(const char* file) { return std::string(POS_BIN_DIR) + "/" + file; }
// The copies beside the test programs, where a program's statistics engine looks.
std::string testLibrary(const char* file) { return std::string(POS_BIN_DIR) + "/tests/" + file; }

const BYTE kFirmwareRequest[] = {0x1D, 0x49, 0x41};   // GS I 0x41
const std::string kFirmwareReply("_2.04 TLV\0", 10);

class PortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_printer = devsim::Printer::create("RC80T");
        ASSERT_TRUE(m_printer);
        m_server = devsim::TcpServer::start(*m_printer, "127.0.0.1", 0);
        ASSERT_TRUE(m_server);
        m_ptyPrinter = devsim::Printer::create("RC80T");
        ASSERT_TRUE(m_ptyPrinter);
        m_pty = devsim::PtyEndpoint::open(*m_ptyPrinter);
        ASSERT_TRUE(m_pty);
        m_net = plat::format("NET:127.0.0.1:%d", m_server->port());
        writeDevice(u"POSPrinter", u"NetPrinter", plat::toUtf16(m_net));
        writeDevice(u"POSPrinter", u"TcpPrinter",
                    plat::toUtf16(plat::format("TCP:127.0.0.1:%d", m_server->port())));
        writeDevice(u"CashDrawer", u"CoreBDrawer",
                    plat::toUtf16(plat::format("TCP:127.0.0.1:%d", m_server->port())));
    }
    void TearDown() override
    {
        m_pty.reset();
        m_ptyPrinter.reset();
        m_server.reset();
        m_printer.reset();
    }
    // A printer of the test's own on loopback as logical device POSPrinter\<name>, and `port`
    // claimed and enabled on it with `events` as its receiver.
    struct Served {
        std::unique_ptr<devsim::Printer> printer;
        std::unique_ptr<devsim::TcpServer> server;
    };
    static Served serve(const char* model, const devsim::Options& options, const std::u16string& name,
                        CSoPort& port, CPortEvents& events)
    {
        Served s;
        s.printer = devsim::Printer::create(model, options);
        if (!s.printer) return {};
        s.server = devsim::TcpServer::start(*s.printer, "127.0.0.1", 0);
        if (!s.server) return {};
        writeDevice(u"POSPrinter", name, plat::toUtf16(plat::format("NET:127.0.0.1:%d", s.server->port())));
        LONG ext = 0;
        if (port.InitPort((u"POSPrinter\\" + name).c_str(), CSoPort::ModePrinter, &events, &ext) != OPOS_SUCCESS ||
            port.Claim(1000) != OPOS_SUCCESS || port.Enable(31) != OPOS_SUCCESS)
            return {};
        return s;
    }

    MachineRoot m_root;
    std::unique_ptr<devsim::Printer> m_printer;
    std::unique_ptr<devsim::TcpServer> m_server;
    std::unique_ptr<devsim::Printer> m_ptyPrinter;
    std::unique_ptr<devsim::PtyEndpoint> m_pty;
    std::string m_net;
};

TEST_F(PortTest, StatisticsRecordThroughTheNetLibrarySharesThePrintersConnection)
{
    Receiver printerEvents, statisticsEvents;
    CSoPort printer, statistics;
    LONG ext = 0;
    ASSERT_EQ(printer.InitPort(u"POSPrinter\\NetPrinter", CSoPort::ModePrinter, &printerEvents, &ext),
              OPOS_SUCCESS);
    std::string path = testLibrary("LegacyNetIo.dll");
    PORT_INIT_INFO record{sizeof(PORT_INIT_INFO), path.c_str(), m_net.c_str(), 0};
    ASSERT_EQ(statistics.InitPort(&record, CSoPort::ModeRecord, &statisticsEvents, &ext), OPOS_SUCCESS)
        << ext;
    LONG power = 0;
    ASSERT_EQ(statistics.GetProperty(CSoPort::PropPortKind, &power), OPOS_SUCCESS);
    EXPECT_EQ(power, 2) << "power reported by the connection";
    ASSERT_EQ(printer.Claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(statistics.Claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(printer.Enable(31), OPOS_SUCCESS);
    ASSERT_EQ(statistics.Enable(15), OPOS_SUCCESS);

    ASSERT_EQ(statistics.Output(kFirmwareRequest, sizeof kFirmwareRequest, 0, 7), OPOS_SUCCESS);
    ASSERT_TRUE(statisticsEvents.until([&] { return statisticsEvents.data().size() >= kFirmwareReply.size(); }));
    EXPECT_EQ(statisticsEvents.data(), kFirmwareReply);
    ASSERT_TRUE(statisticsEvents.until([&] { return statisticsEvents.sends().size() == 1; }));
    EXPECT_EQ(statisticsEvents.sends()[0], (std::pair<LONG, LONG>{0, 0}));
    statistics.Release();
    ASSERT_EQ(statistics.Claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(statistics.Enable(15), OPOS_SUCCESS);
    printerEvents.clearData();
    statisticsEvents.clearData();
    ASSERT_EQ(statistics.Output(kAsbOn, sizeof kAsbOn, 1, 7), OPOS_SUCCESS);
    ASSERT_TRUE(statisticsEvents.until([&] { return statisticsEvents.data().size() >= 4; }));
    ASSERT_TRUE(statisticsEvents.until([&] { return statisticsEvents.sends().size() == 2; }));
    EXPECT_EQ(statisticsEvents.sends()[1], (std::pair<LONG, LONG>{0, 1}));
    ASSERT_TRUE(printerEvents.until([&] { return printerEvents.data().size() >= 4; })) << "the status reaches both";
    EXPECT_EQ(m_server->connections(), 1u) << "one connection per printer";

    // Released and claimed again (as around the control's own exclusive work): the library makes
    // the way again.
    EXPECT_EQ(statistics.Release(), OPOS_SUCCESS);
    ASSERT_EQ(statistics.Claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(statistics.Enable(15), OPOS_SUCCESS);
    const BYTE realtime[] = {0x10, 0x04, 0x01};
    ASSERT_EQ(statistics.Output(realtime, sizeof realtime, 0, 7), OPOS_SUCCESS);
    ASSERT_TRUE(statisticsEvents.until([&] { return statisticsEvents.sends().size() == 3; }));
    EXPECT_EQ(statisticsEvents.sends()[2], (std::pair<LONG, LONG>{0, 0}));
    statistics.ExitPort();
    printer.ExitPort();
}

// The printer port of a device key goes through the port library its "Port" names, from the
// base's own folder: the firmware request and its reply, by TCP and by a serial line that the
// registry maps to "COM7".
TEST_F(PortTest, PrinterPortsThroughTheLibrariesTheirPortNames)
{
    std::string reg = plat::format("Windows Registry Editor Version 5.00\r\n\r\n"
                                   "[HKEY_LOCAL_MACHINE\\HARDWARE\\DEVICEMAP\\SERIALCOMM]\r\n"
                                   "\"%s\"=\"COM7\"\r\n\r\n"
                                   "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Com7Printer]\r\n"
                                   "\"Port\"=\"COM7\"\r\n\"BaudRate\"=dword:00000006\r\n\"BitLength\"=dword:00000001\r\n",
                                   m_pty->slavePath().c_str());
    std::string file = plat::joinPath(m_root.path(), "devices.reg");
    ASSERT_TRUE(plat::writeFileAtomic(file, reg));
    std::string out;
    auto rc = plat::runProcess(std::string(POS_BIN_DIR) + "/reg", {"import", file}, 20000, &out,
                               {{}, {"POSSUITE_ROOT=" + m_root.path()}, false});
    ASSERT_TRUE(rc.has_value());
    ASSERT_EQ(*rc, 0u) << out;
    plat::resetRegistry();

    struct Row {
        const char16_t* key;
        LONG powerKind;
    };
    const Row rows[] = {{u"POSPrinter\\NetPrinter", 2}, {u"POSPrinter\\Com7Printer", 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(plat::toUtf8(r.key));
        Receiver events;
        CSoPort port;
        LONG ext = -1;
        ASSERT_EQ(port.InitPort(r.key, CSoPort::ModePrinter, &events, &ext), OPOS_SUCCESS) << ext;
        LONG value = 0;
        EXPECT_EQ(port.GetProperty(CSoPort::PropPortKind, &value), OPOS_SUCCESS);
        EXPECT_EQ(value, r.powerKind);
        EXPECT_EQ(port.GetProperty(CSoPort::PropPowerState, &value), OPOS_SUCCESS);
        EXPECT_EQ(value, -1) << "not claimed";
        ASSERT_EQ(port.Claim(1000), OPOS_SUCCESS);
        ASSERT_EQ(port.Enable(31), OPOS_SUCCESS);
        ASSERT_EQ(port.Output(kFirmwareRequest, sizeof kFirmwareRequest, 4, CSoPort::OutReply), OPOS_SUCCESS);
        ASSERT_TRUE(events.until([&] { return events.data().size() >= kFirmwareReply.size(); }));
        EXPECT_EQ(events.data(), kFirmwareReply);
        ASSERT_TRUE(events.until([&] { return events.sends().size() == 1; }));
        EXPECT_EQ(events.sends()[0], (std::pair<LONG, LONG>{0, 4}));
        EXPECT_EQ(port.Release(), OPOS_SUCCESS);
    }

    // A port text no library serves.
    writeDevice(u"POSPrinter", u"NoLibrary", u"TCP:127.0.0.1:1");
    Receiver events;
    CSoPort port;
    LONG ext = 0;
    EXPECT_NE(port.InitPort(u"POSPrinter\\NoLibrary", CSoPort::ModePrinter, &events, &ext), OPOS_SUCCESS);
    EXPECT_EQ(ext, OPOS_EX_PRINTER_OFF);
    EXPECT_NE(port.InitPort(u"POSPrinter\\Missing", CSoPort::ModeMicr, &events, &ext), OPOS_SUCCESS);
    EXPECT_EQ(ext, OPOS_EX_PRINTER_OFF);
}

// The printer restarts (DLE DC4 0x14): the port reports power 2, then 0 once it is back.
TEST_F(PortTest, RestartIsReportedAsPowerOffThenOn)
{
    devsim::Options options;
    options.restartMs = 300;
    Served served;   // outlives the port
    Receiver events;
    CSoPort port;
    served = serve("RC80T", options, u"Restarting", port, events);
    ASSERT_TRUE(served.printer);
    const BYTE restart[] = {0x10, 0x14, 0x14, 0x00, 0x00, 0x01, 0x08};
    ASSERT_EQ(port.Output(restart, sizeof restart, 1, CSoPort::OutQueued), OPOS_SUCCESS);
    ASSERT_TRUE(events.until([&] {
        auto p = events.power();
        auto off = std::find(p.begin(), p.end(), 2);
        return off != p.end() && std::find(off, p.end(), 0) != p.end();
    })) << "power 2, then 0";
    LONG value = -1;
    EXPECT_EQ(port.GetProperty(CSoPort::PropPowerState, &value), OPOS_SUCCESS);
    EXPECT_EQ(value, 0);
    port.Release();
}

TEST_F(PortTest, NetPortTextOfTheRegistryOpensTheMicrPort)
{
    Receiver events;
    CSoPort micr;
    LONG ext = 0;
    ASSERT_EQ(micr.InitPort(u"POSPrinter\\NetPrinter", CSoPort::ModeMicr, &events, &ext), OPOS_SUCCESS);
    ASSERT_EQ(micr.Claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(micr.Enable(15), OPOS_SUCCESS);
    const char text[] = "MICR LINE\n";
    ASSERT_EQ(micr.Output(reinterpret_cast<const BYTE*>(text), 10, 3, CSoPort::OutMarkA), OPOS_SUCCESS);
    ASSERT_TRUE(events.until([&] { return events.sends().size() == 1; }));
    EXPECT_EQ(events.sends()[0], (std::pair<LONG, LONG>{0, 3}));
    EXPECT_EQ(micr.Release(), OPOS_SUCCESS);
}

TEST_F(PortTest, SerialRecordThroughTheComLibraryOnAPseudoTerminal)
{
    Receiver events;
    CSoPort port;
    std::string path = library("LegacyComIo.Dll");
    std::string name = "COM:" + m_pty->slavePath();
    SERIAL_INIT_INFO record{
        sizeof(SERIAL_INIT_INFO), path.c_str(), name.c_str(), 1000, 0, 0, 9600, 8, 0, 0, 0};
    LONG ext = 0;
    ASSERT_EQ(port.InitPort(&record, CSoPort::ModeRecord, &events, &ext), OPOS_SUCCESS) << ext;
    LONG kind = 0;
    EXPECT_EQ(port.GetProperty(CSoPort::PropPortKind, &kind), OPOS_SUCCESS);
    EXPECT_EQ(kind, 1) << "power reported by the line";
    ASSERT_EQ(port.Claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(port.Enable(15), OPOS_SUCCESS);
    ASSERT_EQ(port.Output(kAsbOn, sizeof kAsbOn, 0, 7), OPOS_SUCCESS);
    ASSERT_TRUE(events.until([&] { return events.data().size() >= 4; }));
    // The status may come back before the writer reported its write.
    ASSERT_TRUE(events.until([&] { return !events.sends().empty(); }));
    EXPECT_EQ(events.sends(), (std::vector<std::pair<LONG, LONG>>{{0, 0}}));
    EXPECT_EQ(port.Release(), OPOS_SUCCESS);
}

// Device core B's test peer holds the printer in another process: the legacy base waits in the same
// line of claims (outside/IoCoreCommon's claim lock).
TEST_F(PortTest, ClaimIsExclusiveWithDeviceCoreBInAnotherProcess)
{
    plat::ipc::install();
    plat::UniqueHandle claimed{CreateEventW(nullptr, TRUE, FALSE, u"ServiceBaseLTestClaimed")};
    plat::UniqueHandle release{CreateEventW(nullptr, TRUE, FALSE, u"ServiceBaseLTestRelease")};
    ASSERT_TRUE(claimed.get() && release.get());
    plat::UniqueHandle other{plat::startProcess(
        std::string(POS_BIN_DIR) + "/tests/IoCoreB_peer",
        {"claim", "CashDrawer\\CoreBDrawer", "ServiceBaseLTestClaimed", "ServiceBaseLTestRelease"},
        {{}, {"POSSUITE_ROOT=" + m_root.path()}, false})};
    ASSERT_TRUE(other.get());
    ASSERT_EQ(WaitForSingleObject(claimed.get(), 10000), WAIT_OBJECT_0);
    Receiver events;
    CSoPort port;
    LONG ext = 0;
    ASSERT_EQ(port.InitPort(u"POSPrinter\\NetPrinter", CSoPort::ModePrinter, &events, &ext), OPOS_SUCCESS);
    EXPECT_EQ(port.Claim(0), OPOS_E_ILLEGAL) << "claimed in the other process";
    EXPECT_EQ(port.Claim(500), OPOS_E_TIMEOUT);
    LONG code = 0;
    EXPECT_EQ(port.GetProperty(CSoPort::PropNotClaimedResult, &code), OPOS_SUCCESS);
    EXPECT_EQ(code, OPOS_E_CLAIMED);
    SetEvent(release.get());
    ASSERT_EQ(WaitForSingleObject(other.get(), 10000), WAIT_OBJECT_0);
    DWORD exitCode = 99;
    GetExitCodeProcess(other.get(), &exitCode);
    EXPECT_EQ(exitCode, 0u) << "the other process held the claim";
    EXPECT_EQ(port.Claim(1000), OPOS_SUCCESS);
    port.Release();
}

TEST_F(PortTest, RecordsTheLibrariesRefuse)
{
    std::string pty = m_pty->slavePath();
    std::string com = library("LegacyComIo.Dll"), net = library("LegacyNetIo.dll"),
                lpt = library("LegacyLptIo.dll"), usb = library("LegacyUsbIo.dll"),
                wlan = library("LegacyWlanIo.dll");
    // A copy that others may write, in a folder of the test's own.
    std::string open = plat::joinPath(m_root.path(), "LegacyNetIo.so");
    std::filesystem::copy_file(library("LegacyNetIo.so"), open);
    ::chmod(open.c_str(), 0777);
    std::string openRecordPath = plat::joinPath(m_root.path(), "LegacyNetIo.dll");
    // A copy the group may write, and a link to the good library, each in a folder of its own.
    std::string groupFolder = plat::joinPath(m_root.path(), "group"), linkFolder = plat::joinPath(m_root.path(), "link");
    std::filesystem::create_directory(groupFolder);
    std::filesystem::create_directory(linkFolder);
    ::chmod(groupFolder.c_str(), 0755);
    ::chmod(linkFolder.c_str(), 0755);
    std::string groupCopy = plat::joinPath(groupFolder, "LegacyNetIo.so");
    std::filesystem::copy_file(testLibrary("LegacyNetIo.so"), groupCopy);
    ::chmod(groupCopy.c_str(), 0775);
    std::filesystem::create_symlink(testLibrary("LegacyNetIo.so"), plat::joinPath(linkFolder, "LegacyNetIo.so"));
    std::string groupRecordPath = plat::joinPath(groupFolder, "LegacyNetIo.dll"),
                linkRecordPath = plat::joinPath(linkFolder, "LegacyNetIo.dll");
    const std::string relative = "bin/tests/LegacyNetIo.dll", netTests = testLibrary("LegacyNetIo.dll");
    std::string comPty = "COM:" + pty, usbPty = "USB:" + pty, lptPty = "LPT:" + pty;
    std::string wireless = "WIRELESS:" + m_net.substr(4);
    struct Row {
        const std::string* path;
        const char* port;
        bool serial;
        BYTE parity, dataBits;
        LONG result, extended;
        const char* why;
    };
    const std::string missing = library("LegacyNoSuchIo.dll"), folder = std::string(POS_BIN_DIR) + "/";
    const Row rows[] = {
        /* 0 */ {&net, m_net.c_str(), false, 0, 8, OPOS_SUCCESS, 0, "the net library"},
        /* 1 */
        {&wlan, wireless.c_str(), false, 0, 8, OPOS_SUCCESS, 0, "the wireless library: host and port"},
        /* 2 */ {&usb, usbPty.c_str(), false, 0, 8, OPOS_SUCCESS, 0, "a device file"},
        /* 3 */ {&lpt, lptPty.c_str(), false, 0, 8, OPOS_SUCCESS, 0, "a device file"},
        /* 4 */
        {&com, comPty.c_str(), false, 0, 8, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE,
         "COM needs the serial record"},
        /* 5 */ {&com, comPty.c_str(), true, 3, 8, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE, "mark parity"},
        /* 6 */ {&com, comPty.c_str(), true, 0, 6, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE, "six data bits"},
        /* 7 */
        {&net, comPty.c_str(), false, 0, 8, OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF, "not the library's port"},
        /* 8 */ {&net, "NET", false, 0, 8, OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF, "no host"},
        /* 9 */
        {&usb, "USB:/etc/passwd", false, 0, 8, OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF, "no device file"},
        /* 10 */
        {&missing, m_net.c_str(), false, 0, 8, OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF, "no such library"},
        /* 11 */
        {&folder, m_net.c_str(), false, 0, 8, OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF, "the folder alone"},
        /* 12 */
        {&openRecordPath, m_net.c_str(), false, 0, 8, OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF,
         "others may write the file"},
        /* 13 */
        {&groupRecordPath, m_net.c_str(), false, 0, 8, OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF,
         "the group may write the file"},
        /* 14 */
        {&linkRecordPath, m_net.c_str(), false, 0, 8, OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF, "a link"},
        /* 15 */
        {&relative, m_net.c_str(), false, 0, 8, OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF, "not absolute"},
        /* 16 */ {&netTests, m_net.c_str(), false, 0, 8, OPOS_SUCCESS, 0, "the copy beside the tests"},
        /* 17 */ {&usb, "USB000", false, 0, 8, OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF, "USB from 1"},
        /* 18 */ {&lpt, "LPT", false, 0, 8, OPOS_E_ILLEGAL, OPOS_EX_PRINTER_OFF, "no number"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SERIAL_INIT_INFO record{r.serial ? static_cast<DWORD>(sizeof(SERIAL_INIT_INFO))
                                         : static_cast<DWORD>(sizeof(PORT_INIT_INFO)),
                                r.path->c_str(),
                                r.port,
                                0,
                                0,
                                0,
                                9600,
                                r.dataBits,
                                r.parity,
                                0,
                                0};
        Receiver events;
        CSoPort port;
        LONG ext = -1;
        EXPECT_EQ(port.InitPort(&record, CSoPort::ModeRecord, &events, &ext), r.result)
            << "row " << i << ": " << r.why;
        EXPECT_EQ(ext, r.extended) << "row " << i << ": " << r.why;
    }
}

// Device core B and the legacy base in one process reach the printer by the same key: the legacy
// "NET:host:port" is core B's "TCP:host:port". Their objects share the process's claim and the one
// connection: the legacy object joins core B's claim at once, both stay on one connection to the
// printer, the claim stays the process's while either holds it, and another process is held off
// meanwhile.
TEST_F(PortTest, CoreBAndALegacyObjectInOneProcessShareThePrinter)
{
    CoreBPort drawer(u"CashDrawer\\CoreBDrawer");
    ASSERT_EQ(drawer.initResult(), OPOS_SUCCESS);
    ASSERT_EQ(drawer.claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(drawer.enable(), OPOS_SUCCESS);
    Receiver events;
    CSoPort port;
    LONG ext = 0;
    ASSERT_EQ(port.InitPort(u"POSPrinter\\NetPrinter", CSoPort::ModePrinter, &events, &ext), OPOS_SUCCESS);
    LONG code = -1;
    EXPECT_EQ(port.GetProperty(CSoPort::PropNotClaimedResult, &code), OPOS_SUCCESS);
    EXPECT_EQ(code, OPOS_E_NOTCLAIMED) << "this process holds the printer: a claim joins it";
    ASSERT_EQ(port.Claim(0), OPOS_SUCCESS) << "joins core B's claim without waiting";
    ASSERT_EQ(port.Enable(31), OPOS_SUCCESS);
    ASSERT_EQ(port.Output(kFirmwareRequest, sizeof kFirmwareRequest, 2, CSoPort::OutReply), OPOS_SUCCESS);
    ASSERT_TRUE(events.until([&] { return events.data().size() >= kFirmwareReply.size(); }));
    EXPECT_EQ(events.data(), kFirmwareReply);
    EXPECT_EQ(m_server->connections(), 1u) << "one connection for both objects";

    // Core B lets go; the legacy object keeps the process's claim and the connection.
    drawer.release();
    plat::ipc::install();
    std::string out;
    auto rc = plat::runProcess(std::string(POS_BIN_DIR) + "/tests/IoCoreB_peer",
                               {"try", "CashDrawer\\CoreBDrawer"}, 20000, &out,
                               {{}, {"POSSUITE_ROOT=" + m_root.path()}, false});
    ASSERT_TRUE(rc.has_value());
    EXPECT_EQ(*rc, 3u) << "another process is held off: " << out;
    events.clearData();
    ASSERT_EQ(port.Output(kFirmwareRequest, sizeof kFirmwareRequest, 3, CSoPort::OutReply), OPOS_SUCCESS);
    ASSERT_TRUE(events.until([&] { return events.data().size() >= kFirmwareReply.size(); }));
    EXPECT_EQ(events.data(), kFirmwareReply);
    EXPECT_EQ(m_server->connections(), 1u);

    // And core B joins the legacy object's claim in turn.
    EXPECT_EQ(drawer.claim(0), OPOS_SUCCESS);
    port.Release();
    drawer.release();
    rc = plat::runProcess(std::string(POS_BIN_DIR) + "/tests/IoCoreB_peer",
                          {"try", "CashDrawer\\CoreBDrawer"}, 20000, &out,
                          {{}, {"POSSUITE_ROOT=" + m_root.path()}, false});
    ASSERT_TRUE(rc.has_value());
    EXPECT_EQ(*rc, 0u) << "free once both let go: " << out;
}

// The slip station's notices on an inkjet slip printer, read from its automatic status: the
// status at the new position, then notice 1 (a new slip position), then the status at rest, then
// notice 3 (a slip movement done), even where the two statuses arrive in one read. Exclusive use
// on and off, and the queued output dropped, as the inkjet family asks for them.
TEST_F(PortTest, SlipNoticesComeBetweenTheStatusesThatRaiseThem)
{
    // The data received when each notice came.
    class Ordered : public Receiver {
    public:
        void NotifyEvent(LONG code, const BYTE* data, LONG length) override
        {
            {
                std::lock_guard<std::mutex> l(m_mutex);
                m_at.emplace_back(code, this->data());
            }
            Receiver::NotifyEvent(code, data, length);
        }
        std::vector<std::pair<LONG, std::string>> at()
        {
            std::lock_guard<std::mutex> l(m_mutex);
            return m_at;
        }

    private:
        std::mutex m_mutex;
        std::vector<std::pair<LONG, std::string>> m_at;
    };
    Served served;   // outlives the port
    Ordered events;
    CSoPort port;
    served = serve("QV-G9222", devsim::Options{}, u"Inkjet", port, events);
    ASSERT_TRUE(served.printer);
    const auto asb = [](BYTE b2, BYTE b3) { return std::string{0x10, 0x00, static_cast<char>(b2), static_cast<char>(b3)}; };
    const BYTE insertion[] = {0x1D, 0x61, 0xFF, 0x1D, '(', 'G', 2, 0, 0x50, 0x04};
    ASSERT_EQ(port.Exclusive(1, 0), OPOS_SUCCESS);
    ASSERT_EQ(port.Output(insertion, sizeof insertion, 1, CSoPort::OutQueued), OPOS_SUCCESS);
    ASSERT_TRUE(events.until([&] { return events.data().find(asb(0x62, 0x03)) != std::string::npos; }));
    ASSERT_EQ(port.Exclusive(0, 0), OPOS_SUCCESS);
    ASSERT_TRUE(served.printer->insertSlip());
    const BYTE carry[] = {0x1D, '(', 'G', 2, 0, 0x52, 0x30, 0x1D, '(', 'G', 2, 0, 0x54, 0x01};
    ASSERT_EQ(port.Output(carry, sizeof carry, 2, CSoPort::OutQueued), OPOS_SUCCESS);
    ASSERT_TRUE(events.until([&] { return events.at().size() >= 2; })) << "both notices";
    const auto at = events.at();
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[0].first, 1);
    EXPECT_TRUE(at[0].second.ends_with(asb(0x68, 0x0F))) << "after the status at the new position";
    EXPECT_EQ(at[1].first, 3);
    EXPECT_TRUE(at[1].second.ends_with(asb(0x00, 0x04))) << "after the status at rest";
    EXPECT_EQ(port.Remove(CSoPort::RemoveOutput, -1), OPOS_SUCCESS) << "all queued output dropped";
    port.Release();
}

// A port library's plain-name entries on their own, as a caller without the base uses them: the
// record's key and power kind before anything opens, then open, write, a bounded read that gets the
// firmware reply, and the read that says the way went once the printer is gone.
TEST_F(PortTest, PortLibraryEntriesByPlainName)
{
    HMODULE m = plat::loadModuleFromFolder(std::string(POS_BIN_DIR) + "/tests", "LegacyNetIo.dll");
    ASSERT_TRUE(m) << plat::lastModuleError();
    LegacyIoEntries e;
    e.open = plat::symbol<LegacyIoOpenFn>(m, kLegacyIoOpen);
    e.write = plat::symbol<LegacyIoWriteFn>(m, kLegacyIoWrite);
    e.read = plat::symbol<LegacyIoReadFn>(m, kLegacyIoRead);
    e.powerKind = plat::symbol<LegacyIoPowerKindFn>(m, kLegacyIoPowerKind);
    e.linkKey = plat::symbol<LegacyIoLinkKeyFn>(m, kLegacyIoLinkKey);
    e.close = plat::symbol<LegacyIoCloseFn>(m, kLegacyIoClose);
    e.interrupt = plat::symbol<LegacyIoInterruptFn>(m, kLegacyIoInterrupt);
    ASSERT_TRUE(e.complete());
    ASSERT_TRUE(e.interrupt) << "a reader that is to stop is woken through it";
    e.writeNow = plat::symbol<LegacyIoWriteNowFn>(m, kLegacyIoWriteNow);
    ASSERT_TRUE(e.writeNow) << "the base sends from its caller's thread through it";

    std::string path = testLibrary("LegacyNetIo.dll");
    struct Row {
        const char* port;
        LONG extended;
    };
    // Records the library refuses: the same code from each entry that reads the record.
    const Row refused[] = {{"NET", OPOS_EX_PRINTER_OFF}, {"COM1", OPOS_EX_PRINTER_OFF}, {"NET:", OPOS_EX_PRINTER_OFF}};
    for (const Row& r : refused) {
        SCOPED_TRACE(r.port);
        PORT_INIT_INFO record{sizeof(PORT_INIT_INFO), path.c_str(), r.port, 0};
        LONG ext = 0;
        char key[64] = "untouched";
        EXPECT_EQ(e.linkKey(&record, key, sizeof key, &ext), 0u);
        EXPECT_EQ(ext, r.extended);
        EXPECT_STREQ(key, "untouched");
        ext = 0;
        EXPECT_EQ(e.powerKind(&record, &ext), -1);
        EXPECT_EQ(ext, r.extended);
        ext = 0;
        EXPECT_EQ(e.open(&record, &ext), nullptr);
        EXPECT_EQ(ext, r.extended);
    }
    PORT_INIT_INFO shortRecord{sizeof(PORT_INIT_INFO) - 1, path.c_str(), m_net.c_str(), 0};
    LONG ext = 0;
    EXPECT_EQ(e.open(&shortRecord, &ext), nullptr);
    EXPECT_EQ(ext, OPOS_EX_OUT_OF_RANGE);

    PORT_INIT_INFO record{sizeof(PORT_INIT_INFO), path.c_str(), m_net.c_str(), 0};
    const std::string expectedKey = plat::format("tcp:127.0.0.1:%d", m_server->port());
    char key[64] = {};
    EXPECT_EQ(e.linkKey(&record, key, sizeof key, &ext), expectedKey.size());
    EXPECT_EQ(std::string(key), expectedKey);
    char tiny[4] = "abc";
    EXPECT_EQ(e.linkKey(&record, tiny, sizeof tiny, &ext), expectedKey.size()) << "the length, nothing written";
    EXPECT_STREQ(tiny, "abc");
    EXPECT_EQ(e.powerKind(&record, &ext), 2);
    EXPECT_EQ(m_server->connections(), 0u) << "nothing opened yet";

    LegacyIoPort* port = e.open(&record, &ext);
    ASSERT_TRUE(port);
    EXPECT_EQ(ext, 0);
    // An interrupt ends the next read with nothing read and the way kept.
    e.interrupt(port);
    BOOL lost = 1;
    BYTE none[64];
    EXPECT_EQ(e.read(port, none, sizeof none, &lost), 0u);
    EXPECT_EQ(lost, 0);
    e.interrupt(nullptr);
    EXPECT_EQ(e.writeNow(nullptr, kFirmwareRequest, sizeof kFirmwareRequest), 0u);
    // The request by each way of writing: what the line takes at once, and all of it.
    ASSERT_EQ(e.writeNow(port, kFirmwareRequest, sizeof kFirmwareRequest), sizeof kFirmwareRequest);
    ASSERT_EQ(e.write(port, kFirmwareRequest, sizeof kFirmwareRequest), 1);
    std::string got;
    lost = 1;
    // Each read waits a short while; the replies come within a bounded number of them.
    for (int i = 0; i < 500 && got.size() < 2 * kFirmwareReply.size(); ++i) {
        BYTE buf[64];
        DWORD n = e.read(port, buf, sizeof buf, &lost);
        ASSERT_EQ(lost, 0);
        got.append(reinterpret_cast<const char*>(buf), n);
    }
    EXPECT_EQ(got, kFirmwareReply + kFirmwareReply);

    // The printer goes: a read says so.
    m_server.reset();
    lost = 0;
    for (int i = 0; i < 500 && !lost; ++i) {
        BYTE buf[64];
        e.read(port, buf, sizeof buf, &lost);
    }
    EXPECT_EQ(lost, 1);
    e.close(port);
    e.close(nullptr);
}

// The threads of this process named as a port's writer.
size_t writerThreads()
{
    size_t n = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        const auto name = plat::readFile((task.path() / "comm").string());
        if (name && name->rfind("ServiceBaseL wr", 0) == 0) ++n;
    }
    return n;
}

// A printer's port through its port library: its service waits for each output's report, so with
// the writer idle the output goes out from the caller's thread, its report has come when Output
// returns, and no writer runs; output that has to wait (another object's exclusive use) starts the
// writer, which sends it once the turn is this object's.
TEST_F(PortTest, PrinterOutputGoesOutFromTheCallerWhileTheWriterIsIdle)
{
    Receiver events, statisticsEvents;
    CSoPort printer, statistics;
    LONG ext = 0;
    ASSERT_EQ(printer.InitPort(u"POSPrinter\\NetPrinter", CSoPort::ModePrinter, &events, &ext), OPOS_SUCCESS);
    const std::string path = testLibrary("LegacyNetIo.dll");
    PORT_INIT_INFO record{sizeof(PORT_INIT_INFO), path.c_str(), m_net.c_str(), 0};
    ASSERT_EQ(statistics.InitPort(&record, CSoPort::ModeRecord, &statisticsEvents, &ext), OPOS_SUCCESS) << ext;
    ASSERT_EQ(printer.Claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(statistics.Claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(printer.Enable(31), OPOS_SUCCESS);
    ASSERT_EQ(statistics.Enable(15), OPOS_SUCCESS);
    // The statistics port sends through its writer: once its report is in, that writer has run.
    const BYTE realtime[] = {0x10, 0x04, 0x01};
    ASSERT_EQ(statistics.Output(realtime, sizeof realtime, 0, 7), OPOS_SUCCESS);
    ASSERT_TRUE(statisticsEvents.until([&] { return statisticsEvents.sends().size() == 1; }));
    ASSERT_TRUE(events.until([&] { return !events.data().empty(); })) << "the status reaches both";
    events.clearData();
    ASSERT_EQ(writerThreads(), 1u) << "the statistics port's own";

    std::vector<std::pair<LONG, LONG>> reported;
    for (LONG id : {-1, 7}) {
        ASSERT_EQ(printer.Output(kFirmwareRequest, sizeof kFirmwareRequest, id, CSoPort::OutReply), OPOS_SUCCESS);
        reported.emplace_back(0, id);
        EXPECT_EQ(events.sends(), reported) << "reported from the call";
    }
    EXPECT_EQ(writerThreads(), 1u) << "no writer for output that went from the caller";
    ASSERT_TRUE(events.until([&] { return events.data().size() >= 2 * kFirmwareReply.size(); }));
    EXPECT_EQ(events.data(), kFirmwareReply + kFirmwareReply);

    ASSERT_EQ(statistics.Exclusive(1, 0), OPOS_SUCCESS);
    ASSERT_EQ(printer.Output(kAsbOn, sizeof kAsbOn, 8, 0), OPOS_SUCCESS);
    EXPECT_EQ(events.sends(), reported) << "waits for the turn";
    ASSERT_EQ(statistics.Exclusive(0, 0), OPOS_SUCCESS);
    reported.emplace_back(0, 8);
    ASSERT_TRUE(events.until([&] { return events.sends().size() == reported.size(); }));
    EXPECT_EQ(events.sends(), reported);
    EXPECT_EQ(writerThreads(), 2u) << "the waiting output's writer sent it";
    statistics.ExitPort();
    printer.ExitPort();
}

// A line display's port (the service object handed, its blocks each awaited): with the writer idle
// a block goes out from the caller's thread, and its send report has come when Output returns.
TEST_F(PortTest, DisplayBlocksGoOutFromTheCallerWhileTheWriterIsIdle)
{
    class DisplayService : public CSoBase {
    public:
        DisplayService() : CSoBase(std::span<const plat::com::DispatchEntry>(), this) {}
        void PMSendEvent(LONG kind, LONG, LONG id, LONG) override
        {
            std::lock_guard<std::mutex> l(m_mutex);
            m_sends.emplace_back(kind, id);
        }
        std::vector<std::pair<LONG, LONG>> sends()
        {
            std::lock_guard<std::mutex> l(m_mutex);
            return m_sends;
        }

    private:
        std::mutex m_mutex;
        std::vector<std::pair<LONG, LONG>> m_sends;
    };
    writeDevice(u"LineDisplay", u"NetDisplay", plat::toUtf16(plat::format("TCP:127.0.0.1:%d", m_server->port())));
    auto* so = new DisplayService();
    CSoPort port;
    LONG ext = 0;
    ASSERT_EQ(port.InitPort(u"LineDisplay\\NetDisplay", CSoPort::ModeDisplay, so, &ext), OPOS_SUCCESS);
    ASSERT_EQ(port.Enable(31), OPOS_SUCCESS);
    ASSERT_EQ(port.Claim(1000), OPOS_SUCCESS);
    const std::uint64_t before = m_printer->bytesTaken();
    const BYTE line[] = {0x1B, 0x3D, 0x02, 'A', 'B', 'C'};
    std::vector<std::pair<LONG, LONG>> reported;
    for (LONG id : {1, 2}) {
        ASSERT_EQ(port.Output(line, sizeof line, id, 0), OPOS_SUCCESS);
        reported.emplace_back(0, id);
        EXPECT_EQ(so->sends(), reported) << "reported from the call";
    }
    EXPECT_TRUE(m_printer->waitForBytesTaken(before + 2 * sizeof line, 20000));
    port.ExitPort();
    so->Release();
}

}   // namespace
