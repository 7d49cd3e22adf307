// The monitor's USB arrival handling, driven by the spooler's monitor host in this process on the
// in-memory backend: simulated devices are plugged and unplugged, and the test waits for the
// worker's line that ends the handling of each device.
#include "platform/base/File.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/base/Trace.h"
#include "platform/devices/Devices.h"
#include "platform/registry/Registry.h"
#include "platform/spooler/Backend.h"
#include "platform/spooler/MonitorHost.h"
#include "platform/spooler/Winspool.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/window/Window.h"
#include "portmonitor/QueueSetup.h"
#include "posshared/UsbIdentity.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <mutex>

using namespace plat::spooler;

namespace {

const std::u16string kMonitor = u"TALVO QV Port Monitor";
const std::u16string kKey = std::u16string(kMonitorsKey) + u"\\" + kMonitor;
const std::u16string kPorts = kKey + u"\\Ports";
const std::u16string kDriver = u"TALVO QV-C47II Receipt";
// A failure guard only: each wait ends at the line it waits for.
constexpr auto kLineBound = std::chrono::seconds(60);

std::mutex g_linesLock;
// Waited on through the platform clock too (a run of a manual clock), so notified through it.
std::condition_variable_any g_linesChanged;
std::vector<std::string> g_lines;

void collect(std::string_view line, void*)
{
    {
        std::lock_guard<std::mutex> guard(g_linesLock);
        g_lines.emplace_back(line);
    }
    plat::notifyAll(g_linesChanged);
}

plat::devices::SimulatedDevice printer(const std::string& serial, const std::string& description = "TALVO QV-C47II")
{
    plat::devices::SimulatedDevice d;
    d.vendorId = posshared::usb::kVendorId;
    d.productId = posshared::usb::kPrinterProductId;
    d.serial = serial;
    d.interfaceClass = GUID_DEVINTERFACE_USBPRINT;
    d.deviceId = "MFG:TALVO;CMD:ESC;MDL:QV-C47II;CLS:PRINTER;";
    d.portDescription = description;
    return d;
}

plat::devices::SimulatedDevice vendorDevice(const std::string& serial, const std::u16string& product,
                                            const std::string& dataPath)
{
    plat::devices::SimulatedDevice d;
    d.vendorId = posshared::usb::kVendorId;
    d.productId = posshared::usb::kVendorClassProductId;
    d.serial = serial;
    d.interfaceClass = posshared::usb::kVendorClass;
    d.dataPath = dataPath;
    d.descriptor = std::string(18, '\0');
    d.descriptor[0] = 18;
    d.descriptor[15] = 2;   // the product string is string 2
    d.strings = std::string("\x04\x03\x09\x04", 4) + plat::devices::stringDescriptor(u"TALVO") +
                plat::devices::stringDescriptor(product);
    return d;
}

std::u16string path(const plat::devices::SimulatedDevice& d) { return plat::devices::interfacePath(d); }

class PnpTest : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        plat::RegIdentity admin = plat::registryIdentity();
        admin.administrator = true;
        plat::setRegistryIdentity(admin);
        if (const char* lang = std::getenv("LANG")) m_lang = lang;
        ::setenv("LANG", "C", 1);
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_CTYPE");
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"Driver", u"DriverPortMonitor.dll"), ERROR_SUCCESS);
        m_backendScope.emplace(&m_backend);
        installPackage();
        {
            std::lock_guard<std::mutex> guard(g_linesLock);
            g_lines.clear();
        }
        plat::setTraceSink(collect, nullptr);
        plat::setTraceEnabled(true);
    }
    void TearDown() override
    {
        m_host.reset();
        m_clockScope.reset();
        for (const auto& d : plat::devices::simulatedDevices()) plat::devices::unplugSimulated(d);
        plat::setTraceEnabled(false);
        plat::setTraceSink(nullptr, nullptr);
        m_backendScope.reset();
        plat::resetRegistryIdentity();
        if (m_lang)
            ::setenv("LANG", m_lang->c_str(), 1);
        else
            ::unsetenv("LANG");
        MachineRootTest::TearDown();
    }

    // The QV-C47II package: its setup INI and the installed driver with its form INI.
    void installPackage()
    {
        const std::string setup = plat::toUtf8(portmonitor::DriverPackFolder());
        plat::createDirectories(setup);
        std::ofstream(plat::joinPath(setup, "KQ6QVC47.ini"))
            << "[QVPTR_MAIN]\nDeviceName=QV-C47II\nDeviceID=7\nDriverNames=TALVO QV-C47II Receipt\n"
               "ViewDriverNames=QV-C47II Receipt\n";
        const std::string form = at("KQ6PII80.INI");
        std::ofstream(form) << "[DefaultForm]\nFormName=Roll Paper 80 x 297 mm\n";
        std::u16string files = plat::toUtf16(form) + u'\0' + u'\0';
        std::u16string name = kDriver;
        DRIVER_INFO_3W info{};
        info.cVersion = 3;
        info.pName = name.data();
        info.pDependentFiles = files.data();
        ASSERT_TRUE(AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&info)));
    }
    static void enablePnp() { ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKey, u"Enable PnP Install 6", 1), ERROR_SUCCESS); }
    // The link hub service is in use, its library present, and it has no port for any device.
    void useLinkHub()
    {
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\TALVO\\TALVO Zone Raster Writer 6", u"HLK", 1),
                  ERROR_SUCCESS);
        const std::string folder =
            plat::joinPath(plat::knownFolder(plat::KnownFolder::ProgramFiles), "TALVO/LinkHubService");
        plat::createDirectories(folder);
        auto library = plat::readFile(plat::joinPath(POS_BIN_DIR, "PortSetupLib.so"));
        ASSERT_TRUE(library);
        ASSERT_TRUE(plat::writeFileAtomic(plat::joinPath(folder, "PortSetupLib.so"), *library, 0755));
        enablePnp();
    }
    // The link hub service's ports: each one is the port of the device whose path it keeps.
    static void linkHubPortsFor(const std::vector<plat::devices::SimulatedDevice>& devices)
    {
        const std::string table =
            plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData), "TALVO/LinkHubService/PortTable.ini");
        plat::createDirectories(plat::parentPath(table));
        std::ofstream out(table);
        int n = 0;
        for (const auto& d : devices)
            out << "[WVNPRT" << ++n << "]\nKind=3\nText=" << plat::toUtf8(path(d)) << "\nModel=QV-C47II\n";
    }
    // A notice to the monitor's window as the device layer sends it; returns once it was handled
    // (and so was every message the window had taken before).
    static void tellWindow(WPARAM event, const std::u16string& device)
    {
        const HWND window = FindWindowW(u"QVPMUSBMonitor", nullptr);
        ASSERT_TRUE(window);
        std::vector<BYTE> bytes(offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name) +
                                (device.size() + 1) * sizeof(WCHAR));
        auto* b = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(bytes.data());
        b->dbcc_size = static_cast<DWORD>(bytes.size());
        b->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
        b->dbcc_classguid = GUID_DEVINTERFACE_USBPRINT;
        std::memcpy(b->dbcc_name, device.c_str(), (device.size() + 1) * sizeof(WCHAR));
        SendMessageW(window, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(b));
    }
    // Returns once the window has handled every message it had taken before.
    static void windowCaughtUp() { SendMessageW(FindWindowW(u"QVPMUSBMonitor", nullptr), 0, 0, 0); }
    // Waits for the line while the clock that stood still moves on: whenever the worker sleeps
    // between two looks at the link hub's ports (and only then, the test thread waiting on the
    // clock meanwhile), the clock moves to its next look. Hangs end the run (a failure).
    bool waitLinesMovingTheClock(plat::ManualClock& clock, const std::string& part, int times = 1)
    {
        bool seen = false;
        clock.run([&] {
            std::unique_lock<std::mutex> lock(g_linesLock);
            while (countLocked(part) < times) plat::clock().waitUntil(g_linesChanged, lock, plat::kNever);
            seen = true;
        });
        return seen;
    }
    static std::string taken(const plat::devices::SimulatedDevice& d)
    {
        return "->,:0,,QVPM::UpdatePnPDeviceThread," + plat::toUtf8(path(d));
    }
    void start()
    {
        std::vector<std::string> problems;
        m_host = MonitorHost::start({POS_BIN_DIR}, &problems);
        ASSERT_TRUE(problems.empty()) << problems[0];
        installHost(m_host.get());
        ASSERT_TRUE(m_host->monitor(kMonitor));
    }
    // Waits for the worker's end of the handling of a device (its n-th time).
    bool handled(const std::u16string& device, int times = 1)
    {
        const std::string line = "<-,:0,,QVPM::UpdatePnPDeviceThread," + plat::toUtf8(device);
        return waitLines(line, times);
    }
    bool waitLines(const std::string& part, int times = 1)
    {
        std::unique_lock<std::mutex> lock(g_linesLock);
        return g_linesChanged.wait_for(lock, kLineBound, [&] { return countLocked(part) >= times; });
    }
    int count(const std::string& part)
    {
        std::lock_guard<std::mutex> guard(g_linesLock);
        return countLocked(part);
    }
    static int countLocked(const std::string& part)
    {
        int n = 0;
        for (const auto& l : g_lines)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
    std::vector<std::u16string> queues()
    {
        std::vector<QueueInfo> list;
        m_backend.queues(&list);
        std::vector<std::u16string> out;
        for (const auto& q : list) out.push_back(q.name + u"@" + q.port);
        return out;
    }
    static std::u16string portValue(const std::u16string& port, const std::u16string& value)
    {
        return plat::regGetString(HKEY_LOCAL_MACHINE, kPorts + u"\\" + port, value).value_or(u"-");
    }
    void rescan()
    {
        std::u16string name = u",XcvMonitor " + kMonitor;
        PRINTER_DEFAULTSW defaults{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
        HANDLE xcv = nullptr;
        ASSERT_TRUE(OpenPrinterW(name.data(), &xcv, &defaults));
        DWORD needed = 0, status = 0;
        EXPECT_TRUE(XcvDataW(xcv, u"UpdatePnPDevice", nullptr, 0, nullptr, 0, &needed, &status));
        ClosePrinter(xcv);
    }

    // The clock stands still from here on (the second between two looks never passes on its own),
    // until the host's threads have ended after the test.
    plat::ManualClock& standStill()
    {
        m_clockScope.emplace(m_clock);
        return m_clock;
    }

    plat::ManualClock m_clock;
    std::optional<plat::ScopedClock> m_clockScope;
    MemoryBackend m_backend;
    std::optional<ScopedBackend> m_backendScope;
    std::unique_ptr<MonitorHost> m_host;
    std::optional<std::string> m_lang;
};

TEST_F(PnpTest, PluggedPrinterGetsItsPortAndQueueOnceAndAReplugKeepsThem)
{
    enablePnp();
    start();
    // Blanks around the model in the port description do not hide it.
    const auto first = printer("AB12CD", "TALVO QV-C47II ");
    ASSERT_TRUE(plat::devices::plugSimulated(first));
    ASSERT_TRUE(handled(path(first)));
    EXPECT_EQ(queues(), std::vector<std::u16string>{u"QV-C47II Receipt@QVUSB001"});
    EXPECT_EQ(portValue(u"QVUSB001", u"SL"), path(first));
    EXPECT_EQ(portValue(u"QVUSB001", u"Vendor"), u"QV-C47II");
    EXPECT_EQ(portValue(u"QVUSB001", u"IniFileName"), u"KQ6QVC47.ini");
    EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, kPorts + u"\\QVUSB001", u"DeviceID"), std::optional<DWORD>(7));
    EXPECT_EQ(count("Info,:0,,PnP:Attach," + plat::toUtf8(path(first))), 1);

    // Out and in again: the device has its port, nothing new is made.
    ASSERT_TRUE(plat::devices::unplugSimulated(first));
    ASSERT_TRUE(waitLines("Info,:0,,PnP:Detach," + plat::toUtf8(path(first))));
    ASSERT_TRUE(plat::devices::plugSimulated(first));
    ASSERT_TRUE(handled(path(first), 2));
    EXPECT_EQ(queues(), std::vector<std::u16string>{u"QV-C47II Receipt@QVUSB001"});

    // Another printer while the first is plugged: a port and a numbered queue of its own.
    const auto second = printer("EF34GH");
    ASSERT_TRUE(plat::devices::plugSimulated(second));
    ASSERT_TRUE(handled(path(second)));
    EXPECT_EQ(queues(), (std::vector<std::u16string>{u"QV-C47II Receipt@QVUSB001",
                                                      u"QV-C47II Receipt (1)@QVUSB002"}));
    EXPECT_EQ(portValue(u"QVUSB002", u"SL"), path(second));
}

TEST_F(PnpTest, AnotherPrinterTakesOverThePortOfAnUnpluggedOne)
{
    enablePnp();
    start();
    const auto first = printer("AB12CD"), second = printer("EF34GH");
    ASSERT_TRUE(plat::devices::plugSimulated(first));
    ASSERT_TRUE(handled(path(first)));
    ASSERT_TRUE(plat::devices::unplugSimulated(first));
    ASSERT_TRUE(plat::devices::plugSimulated(second));
    ASSERT_TRUE(handled(path(second)));
    EXPECT_EQ(queues(), std::vector<std::u16string>{u"QV-C47II Receipt@QVUSB001"});
    EXPECT_EQ(portValue(u"QVUSB001", u"SL"), path(second));
}

TEST_F(PnpTest, AReplacedPortIsNoLongerTheDevicesPort)
{
    enablePnp();
    start();
    const auto d = printer("AB12CD");
    ASSERT_TRUE(plat::devices::plugSimulated(d));
    ASSERT_TRUE(handled(path(d)));
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kPorts + u"\\QVUSB001", u"Replaced", 1), ERROR_SUCCESS);
    ASSERT_TRUE(plat::devices::unplugSimulated(d));
    ASSERT_TRUE(waitLines("Info,:0,,PnP:Detach," + plat::toUtf8(path(d))));
    ASSERT_TRUE(plat::devices::plugSimulated(d));
    ASSERT_TRUE(handled(path(d), 2));
    EXPECT_EQ(portValue(u"QVUSB002", u"SL"), path(d));
    EXPECT_EQ(queues(), (std::vector<std::u16string>{u"QV-C47II Receipt@QVUSB001", u"QV-C47II Receipt (1)@QVUSB002"}));
}

TEST_F(PnpTest, WithoutTheSwitchOrThePackageNothingIsMade)
{
    start();
    const auto first = printer("AB12CD");
    ASSERT_TRUE(plat::devices::plugSimulated(first));
    ASSERT_TRUE(handled(path(first)));
    EXPECT_EQ(count("Info,:0,,QVPM::PnP did not work," + plat::toUtf8(path(first))), 1);
    enablePnp();
    // A model without a package, and a description that names no model.
    const auto unknown = printer("UNK1", "TALVO QV-F17"), nameless = printer("NM1", "TALVO Receipt");
    ASSERT_TRUE(plat::devices::plugSimulated(unknown));
    ASSERT_TRUE(handled(path(unknown)));
    EXPECT_EQ(count("Info,:0,,PnP:QV-F17 driver is not installed"), 1);
    ASSERT_TRUE(plat::devices::plugSimulated(nameless));
    ASSERT_TRUE(handled(path(nameless)));
    EXPECT_EQ(count("Info,:0,,QVPM::GetPrinterClassInformation failed," + plat::toUtf8(path(nameless))), 1);
    EXPECT_TRUE(queues().empty());
    EXPECT_FALSE(plat::regGetString(HKEY_LOCAL_MACHINE, kPorts + u"\\QVUSB001", u"SL"));
}

TEST_F(PnpTest, VendorClassDeviceIsNamedFromItsProductString)
{
    enablePnp();
    start();
    const std::string data = at("vendor.dat");
    std::ofstream(data) << "";
    const auto qv = vendorDevice("V1", u"TALVO QV-C47II", data);
    ASSERT_TRUE(plat::devices::plugSimulated(qv));
    ASSERT_TRUE(handled(path(qv)));
    EXPECT_EQ(portValue(u"QVUSB001", u"SL"), path(qv) + u"\\QV");
    EXPECT_EQ(portValue(u"QVUSB001", u"Vendor"), u"QV-C47II");
    // A KD-Q model gets the other key (no package for it: no port).
    const auto kd = vendorDevice("V2", u"talvo KD-Q64", data);
    ASSERT_TRUE(plat::devices::plugSimulated(kd));
    ASSERT_TRUE(handled(path(kd)));
    EXPECT_EQ(count("Info,:0,,QVPM::GetVendorClassInformation success," + plat::toUtf8(path(kd)) + ",talvo KD-Q64"), 1);
    EXPECT_EQ(count("Info,:0,,PnP:KD-Q64 driver is not installed"), 1);
}

TEST_F(PnpTest, RescanFindsDevicesPluggedBeforeTheMonitor)
{
    enablePnp();
    const auto early = printer("AB12CD");
    ASSERT_TRUE(plat::devices::plugSimulated(early));
    start();
    EXPECT_TRUE(queues().empty());   // present at the start: not told
    rescan();
    ASSERT_TRUE(handled(path(early)));
    EXPECT_EQ(queues(), std::vector<std::u16string>{u"QV-C47II Receipt@QVUSB001"});
}

TEST_F(PnpTest, LinkHubWaitEndsAtShutdown)
{
    useLinkHub();
    // The clock stands still: the second between two looks never passes on its own.
    standStill();
    start();
    const auto d = printer("AB12CD");
    ASSERT_TRUE(plat::devices::plugSimulated(d));
    ASSERT_TRUE(waitLines("->,:0,,QVPM::UpdatePnPDeviceThread," + plat::toUtf8(path(d))));
    m_host.reset();
    EXPECT_EQ(count("<-,:0,,QVPM::UpdatePnPDeviceThread," + plat::toUtf8(path(d))), 1);
    EXPECT_TRUE(queues().empty());
}

TEST_F(PnpTest, LinkHubWaitEndsWhenTheDeviceGoes)
{
    useLinkHub();
    plat::ManualClock& clock = standStill();
    start();
    const auto d = printer("AB12CD");
    ASSERT_TRUE(plat::devices::plugSimulated(d));
    ASSERT_TRUE(waitLines("->,:0,,QVPM::UpdatePnPDeviceThread," + plat::toUtf8(path(d))));
    ASSERT_TRUE(plat::devices::unplugSimulated(d));
    // A later look finds the device no longer pending and goes on with it.
    EXPECT_TRUE(waitLinesMovingTheClock(clock, "<-,:0,,QVPM::UpdatePnPDeviceThread," + plat::toUtf8(path(d))));
    EXPECT_EQ(queues(), std::vector<std::u16string>{u"QV-C47II Receipt@QVUSB001"});
}

// Both tests hold the worker in the link hub wait of a device the service has no port for (the
// clock stands still), so that what they tell the window waits in the list behind it.
constexpr char kArrivalEnter[] = "QVPM:WinMsg Enter(537, 32768).";   // WM_DEVICECHANGE, DBT_DEVICEARRIVAL
constexpr char kRescanEnter[] = "QVPM:WinMsg Enter(1124, 0).";

TEST_F(PnpTest, ADeviceToldTwiceBeforeTheWorkerTakesItIsHandledOnce)
{
    useLinkHub();
    plat::ManualClock& clock = standStill();
    // "last" is told after both notices of "twice": once it is handled, so is every copy before it.
    const auto held = printer("HOLD1", "TALVO QV-F17"), twice = printer("AB12CD"),
               last = printer("LAST1", "TALVO QV-F17");
    linkHubPortsFor({twice, last});
    start();
    ASSERT_TRUE(plat::devices::plugSimulated(held));
    ASSERT_TRUE(waitLines(taken(held)));
    ASSERT_TRUE(plat::devices::plugSimulated(twice));
    ASSERT_TRUE(waitLines(kArrivalEnter, 2));
    tellWindow(DBT_DEVICEARRIVAL, path(twice));   // the same arrival told again
    ASSERT_TRUE(plat::devices::plugSimulated(last));
    ASSERT_TRUE(waitLines(kArrivalEnter, 4));
    ASSERT_TRUE(plat::devices::unplugSimulated(held));
    EXPECT_TRUE(waitLinesMovingTheClock(clock, taken(twice)));
    ASSERT_TRUE(handled(path(last)));
    EXPECT_EQ(count(taken(twice)), 1);
    EXPECT_EQ(queues(), std::vector<std::u16string>{u"QV-C47II Receipt@QVUSB001"});
    EXPECT_EQ(portValue(u"QVUSB001", u"SL"), path(twice));
    EXPECT_EQ(portValue(u"QVUSB002", u"SL"), u"-");
}

TEST_F(PnpTest, ARescanDropsAPendingDeviceThatWentWithoutItsRemovalNotice)
{
    useLinkHub();
    plat::ManualClock& clock = standStill();
    const auto held = printer("HOLD1", "TALVO QV-F17"), gone = printer("AB12CD"), stays = printer("EF34GH");
    linkHubPortsFor({gone, stays});
    start();
    ASSERT_TRUE(plat::devices::plugSimulated(held));
    ASSERT_TRUE(waitLines(taken(held)));
    ASSERT_TRUE(plat::devices::plugSimulated(gone));
    ASSERT_TRUE(waitLines(kArrivalEnter, 2));
    ASSERT_TRUE(plat::devices::plugSimulated(stays));
    ASSERT_TRUE(waitLines(kArrivalEnter, 3));
    windowCaughtUp();
    // Gone, and the window is never told: only the rescan can know.
    ASSERT_TRUE(plat::devices::unplugSimulatedUnnoticed(gone));
    rescan();
    ASSERT_TRUE(waitLines(kRescanEnter));
    windowCaughtUp();
    ASSERT_TRUE(plat::devices::unplugSimulated(held));
    EXPECT_TRUE(waitLinesMovingTheClock(clock, taken(stays)));
    ASSERT_TRUE(handled(path(stays)));
    EXPECT_EQ(count(taken(gone)), 0);
    EXPECT_EQ(queues(), std::vector<std::u16string>{u"QV-C47II Receipt@QVUSB001"});
    EXPECT_EQ(portValue(u"QVUSB001", u"SL"), path(stays));
}

}   // namespace
