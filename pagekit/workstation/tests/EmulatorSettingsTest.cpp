// The port and system utilities on the emulated machine: sections and emulator flags of a
// printer, the routing through the virtual-port tool and through the port connector (with the
// spooler and the link hub service restarted), service control, and the port-name tests.
#include "pagekit/workstation/EmulatorSettings.h"

#include "outside/testing/OutsideTesting.h"
#include "platform/base/Clock.h"
#include "platform/base/File.h"
#include "platform/base/Process.h"
#include "platform/base/Profile.h"
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"
#include "platform/svc/Service.h"
#include "utility/portwrap/QVC.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <optional>

namespace {

using outtest::writeText;

constexpr char16_t kPorts[] = u"SYSTEM\\CurrentControlSet\\Enum\\Root\\PORTS";

void setText(WCHAR* field, std::u16string_view text)
{
    std::memcpy(field, text.data(), text.size() * sizeof(char16_t));
    field[text.size()] = 0;
}

PortEntry entryOf(std::u16string_view kind, std::u16string_view port)
{
    PortEntry e{};
    setText(e.szInterface, kind);
    setText(e.szPortName, port);
    e.nDeviceIndex = -1;
    return e;
}

std::string programFiles() { return plat::knownFolder(plat::KnownFolder::ProgramFiles); }

std::string parserIni()
{
    return plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData),
                          "TALVO/CommandMirror/RCMDParser.ini");
}

// A Root\PORTS instance: its port name and id in "Device Parameters".
void addVirtualPort(const std::u16string& instance, const std::u16string& port, const std::u16string& id,
                    DWORD flags)
{
    const std::u16string key = std::u16string(kPorts) + u"\\" + instance + u"\\Device Parameters";
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, key, u"PortName", port), ERROR_SUCCESS);
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, key, u"TlvID", id), ERROR_SUCCESS);
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, key, u"TlvKD", flags), ERROR_SUCCESS);
}

DWORD routingFlags(const std::u16string& instance)
{
    return plat::regGetDword(HKEY_LOCAL_MACHINE,
                             std::u16string(kPorts) + u"\\" + instance + u"\\Device Parameters", u"TlvKD")
        .value_or(0xDEADu);
}

void install(const char* builtFile, const std::string& to, unsigned mode = 0755)
{
    ASSERT_TRUE(outtest::copyFile(plat::joinPath(POS_BIN_DIR, builtFile), to));
    ::chmod(to.c_str(), mode);
}

class EmulatorSettingsTest : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        plat::testing::MachineRootTest::SetUp();
        plat::clock();
        CEmulatorSettings::SetSettingsFile(plat::joinPath(plat::machineRoot(), "SETTING.INI"));
    }
    void TearDown() override
    {
        CEmulatorSettings::SetSettingsFile("");
        plat::testing::MachineRootTest::TearDown();
    }
    plat::ScaledClock m_fast{200.0};
    plat::ScopedClock m_scope{m_fast};
};

TEST_F(EmulatorSettingsTest, SectionsComeFromTheInterfaceKind)
{
    QVC unbound("/nonexistent");
    struct Row {
        const char16_t* kind;
        const char16_t* port;
        const char16_t* deviceId;
        const char16_t* usbPort;
        const char16_t* section;   // the rule for the interface kind
    };
    const Row rows[] = {
        /* 0 USB port name */ {u"USB", u"USB001", u"USB#VID_1#SN1#{c}", u"USBPRN3", u"USBPRN3"},
        /* 1 serial between the 2nd and the last "#" */
        {u"USB", u"USB001", u"USB#VID_1&PID_2#SN77#{c}", u"", u"SN77"},
        /* 2 fewer than three "#" */ {u"USB", u"USB001", u"USB#VID_1#SN77", u"", u"USBUSB001"},
        /* 3 no "#" at all */ {u"USB", u"USB002", u"", u"", u"USBUSB002"},
        /* 4 network: the port name */ {u"NET", u"192.168.0.9", u"", u"", u"192.168.0.9"},
        /* 5 serial, not a virtual port record */ {u"COM", u"COM4", u"", u"", u"COM4"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        PortEntry e = entryOf(rows[i].kind, rows[i].port);
        setText(e.szDeviceId, rows[i].deviceId);
        setText(e.szUsbId, rows[i].usbPort);
        CEmulatorSettings settings;
        EXPECT_EQ(settings.BindPrinter(&unbound, u"RC-80T", &e), 1);
        EXPECT_EQ(settings.Section(), rows[i].section);
    }
    PortEntry e = entryOf(u"NET", u"x");
    CEmulatorSettings settings;
    EXPECT_EQ(settings.BindPrinter(nullptr, u"RC-80T", &e), 0);
    EXPECT_EQ(settings.BindPrinter(&unbound, nullptr, &e), 0);
    EXPECT_EQ(settings.BindPrinter(&unbound, u"RC-80T", nullptr), 0);
    e.bUsePortPath = 1;
    setText(e.szPortPath, u"TCP://10.0.0.5:9100/WVNPRT1");
    EXPECT_EQ(settings.BindPrinter(&unbound, u"RC-80T", &e), 0);
    for (const char16_t* path : {u"tcp://h/x", u"net:TcP://h"})
        EXPECT_TRUE(CEmulatorSettings::IsTcpPortPath(path));
    for (const char16_t* path : {u"sim://RC80T", u"tcp:/h", u""})
        EXPECT_FALSE(CEmulatorSettings::IsTcpPortPath(path));
}

TEST_F(EmulatorSettingsTest, TheCouponFileLivesInTheWorkFolderItIsGiven)
{
    const std::string work = plat::joinPath(plat::machineRoot(), "ProgramData/QVUTL");
    struct Row {
        std::u16string folder;
        std::string file;
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {plat::toUtf16(work), plat::joinPath(work, "QVUCOUPON.INI"),
                 "the host's absolute work folder"},
        /* 1 */ {u"QVUTL\\Data", "", "a relative name would follow the current folder: none"},
        /* 2 */ {u"", "", "no folder: no coupon file"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i) + ": " + rows[i].source);
        CEmulatorSettings settings(rows[i].folder.c_str());
        EXPECT_EQ(settings.CouponIniPath(), rows[i].file);
        if (!rows[i].file.empty()) {
            EXPECT_TRUE(plat::directoryExists(work));
        }
    }
}

TEST_F(EmulatorSettingsTest, AnotherModelInTheParserFileGetsNoRouting)
{
    QVC unbound("/nonexistent");
    PortEntry e = entryOf(u"NET", u"192.168.0.9");
    ASSERT_TRUE(writeText(parserIni(), "[192.168.0.9]\nModel=RC-58M\nJournalEnable=1\nCouponEnable=1\n"));
    CEmulatorSettings other;
    ASSERT_EQ(other.BindPrinter(&unbound, u"RC-80T", &e), 1);
    EXPECT_FALSE(other.JournalEnable());
    EXPECT_FALSE(other.CouponEnable());
    CEmulatorSettings same;
    ASSERT_EQ(same.BindPrinter(&unbound, u"RC-58M", &e), 1);
    EXPECT_TRUE(same.JournalEnable());
    EXPECT_TRUE(same.CouponEnable());
}

TEST_F(EmulatorSettingsTest, APortIsVirtualWhenNoRealDeviceStandsBehindIt)
{
    struct NoDriver final : plat::dev::Driver {
        std::unique_ptr<plat::dev::Device> open(const std::string&, DWORD* error) override
        {
            *error = ERROR_FILE_NOT_FOUND;
            return nullptr;
        }
    } driver;
    EXPECT_TRUE(CEmulatorSettings::IsVirtualPort(u"COM3"));
    EXPECT_TRUE(CEmulatorSettings::IsVirtualPort(u"LPT3"));
    {
        plat::dev::ScopedDevice line("/dev/ttyS2", driver);
        plat::dev::ScopedDevice parallel("/dev/lp2", driver);
        EXPECT_FALSE(CEmulatorSettings::IsVirtualPort(u"COM3"));
        EXPECT_FALSE(CEmulatorSettings::IsVirtualPort(u"LPT3"));
    }
    for (const char16_t* name : {u"USB001", u"WVNPRT1", u"", u"CO"})
        EXPECT_FALSE(CEmulatorSettings::IsVirtualPort(name));

    addVirtualPort(u"0000", u"COM12", u"VP0012", 0);
    std::u16string id;
    EXPECT_TRUE(CEmulatorSettings::FindVirtualPortId(u"COM12", id));
    EXPECT_EQ(id, u"VP0012");
    EXPECT_FALSE(CEmulatorSettings::FindVirtualPortId(u"COM1", id));
    EXPECT_FALSE(CEmulatorSettings::FindVirtualPortId(u"COM123", id));
}

TEST_F(EmulatorSettingsTest, ServicesEndInTheWantedStateWithinTwentySeconds)
{
    plat::ManualClock manual;
    plat::ScopedClock scope(manual);
    using plat::svc::ServiceScript;
    struct Row {
        ServiceScript script;
        int mode;
        bool result;
        std::uint64_t atLeastMs;   // time the call took on the clock
    };
    const Row rows[] = {
        /* 0 running, start: already there */ {{SERVICE_RUNNING, 0, 0, false, false}, 0, true, 0},
        /* 1 stop in 3 s */ {{SERVICE_RUNNING, 0, 3000, false, false}, 1, true, 3000},
        /* 2 start in 1 s */ {{SERVICE_STOPPED, 1000, 0, false, false}, 0, true, 1000},
        /* 3 stop never settles: false after 20 s */
        {{SERVICE_RUNNING, 0, ServiceScript::kNeverSettles, false, false}, 1, false, 20000},
        /* 4 start never settles */
        {{SERVICE_STOPPED, ServiceScript::kNeverSettles, 0, false, false}, 0, false, 20000},
        /* 5 refuses to stop */ {{SERVICE_RUNNING, 0, 0, false, true}, 1, false, 0},
        /* 6 refuses to start */ {{SERVICE_STOPPED, 0, 0, true, false}, 0, false, 0},
        /* 7 an unknown mode */ {{SERVICE_RUNNING, 0, 0, false, false}, 2, false, 0},
        /* 8 stop pending at the start: neither running nor stopped */
        {{SERVICE_STOP_PENDING, 0, 5000, false, false}, 1, false, 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        plat::svc::EmulatedService service(u"PosTestService", rows[i].script);
        const std::uint64_t start = manual.nowMs();
        bool result = !rows[i].result;
        plat::testing::runInSteps(manual, 250, [&] {
            result = CEmulatorSettings::ControlService(rows[i].mode, u"PosTestService");
        });
        EXPECT_EQ(result, rows[i].result);
        EXPECT_GE(manual.nowMs() - start, rows[i].atLeastMs);
        EXPECT_LE(manual.nowMs() - start, 22000u);
    }
    EXPECT_FALSE(CEmulatorSettings::ControlService(0, u"NoSuchService"));
}

TEST_F(EmulatorSettingsTest, DriverPortsComeFromTheLinkHubsPortTable)
{
    std::u16string section;
    EXPECT_FALSE(CEmulatorSettings::GetDriverPortSection(u"WVNPRT2", section));   // no library
    install("PortSetupLib.so", plat::joinPath(programFiles(), "TALVO/LinkHubService/PortSetupLib.so"));
    ASSERT_TRUE(writeText(plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData),
                                         "TALVO/LinkHubService/PortTable.ini"),
                          "[WVNPRT2]\nKind=3\nText=USB#VID_0A5F&PID_0001#SN9988#{28d78fad}\n\n"
                          "[WVNPRT3]\nKind=3\nText=USB#SN9988\n\n[WVNPRT4]\nKind=1\nText=QVSHARE4\n"));
    struct Row {
        const char16_t* port;
        bool found;
        const char16_t* section;   // kind 3: the USB serial rule; else the text
    };
    const Row rows[] = {
        /* 0 */ {u"WVNPRT2", true, u"SN9988"},
        /* 1 */ {u"WVNPRT3", true, u"USBWVNPRT3"},
        /* 2 */ {u"WVNPRT4", true, u"QVSHARE4"},
        /* 3 */ {u"WVNPRT9", false, u""},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        section.clear();
        EXPECT_EQ(CEmulatorSettings::GetDriverPortSection(rows[i].port, section), rows[i].found);
        EXPECT_EQ(section, rows[i].section);
    }
    // A virtual COM port of a driver port takes the driver port's section.
    addVirtualPort(u"0003", u"COM21", u"WVNPRT2", 0);
    QVC unbound("/nonexistent");
    PortEntry e = entryOf(u"COM", u"COM21");
    CEmulatorSettings settings;
    ASSERT_EQ(settings.BindPrinter(&unbound, u"RC-80T", &e), 1);
    EXPECT_EQ(settings.Section(), u"SN9988");
    EXPECT_EQ(settings.EmulatorPort(), u"WVNPRT2");
    EXPECT_EQ(settings.VirtualComPort(), u"COM21");
}

TEST_F(EmulatorSettingsTest, TheLinkHubsVersionComesFromItsUninstallKey)
{
    const std::u16string code = u"{5A7E2C41-0B9D-4E63-A8F1-3D2C6B9E0A17}";
    const std::u16string key = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + code;
    int version = -1;
    std::u16string folder;
    EXPECT_FALSE(CEmulatorSettings::GetLinkHubInstallInfo(version, folder));   // no setting
    ASSERT_TRUE(writeText(plat::joinPath(plat::machineRoot(), "SETTING.INI"),
                          "[LinkHub]\nUninstallProductCode=" + plat::toUtf8(code) + "\n"));
    EXPECT_FALSE(CEmulatorSettings::GetLinkHubInstallInfo(version, folder));   // not installed
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, key, u"DisplayVersion", u"7.9.2", REG_SZ,
                                 plat::RegView::Bits64),
              ERROR_SUCCESS);
    EXPECT_TRUE(CEmulatorSettings::GetLinkHubInstallInfo(version, folder));
    EXPECT_EQ(version, 7);
    EXPECT_FALSE(CEmulatorSettings::IsLinkHubVersion8OrLater());
    // The 32-bit view comes first.
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, key, u"DisplayVersion", u"8.0.1", REG_SZ,
                                 plat::RegView::Bits32),
              ERROR_SUCCESS);
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, key, u"InstallLocation", u"C:\\Hub\\", REG_SZ,
                                 plat::RegView::Bits32),
              ERROR_SUCCESS);
    EXPECT_TRUE(CEmulatorSettings::GetLinkHubInstallInfo(version, folder));
    EXPECT_EQ(version, 8);
    EXPECT_EQ(folder, u"C:\\Hub\\");
    EXPECT_TRUE(CEmulatorSettings::IsLinkHubVersion8OrLater());

    // Routed: a virtual port with a link hub of version 8.
    QVC unbound("/nonexistent");
    PortEntry e = entryOf(u"COM", u"COM31");
    CEmulatorSettings settings;
    ASSERT_EQ(settings.BindPrinter(&unbound, u"RC-80T", &e), 1);
    EXPECT_TRUE(settings.IsCommandMirrorRouted());
}

// A port the port library reaches: an in-process simulated printer behind "COM5", on a manual
// clock that the test moves while a binding runs.
class RoutingTest : public EmulatorSettingsTest {
protected:
    void SetUp() override
    {
        EmulatorSettingsTest::SetUp();
        m_manualScope.emplace(m_manual);
        m_part.emplace(m_manual.takePart());
        ASSERT_TRUE(outtest::writePortList("[COM5]\nKind=COM\nTarget=sim://RC80T\nDeviceName=RC-80T\n"));
        m_qvc = std::make_unique<QVC>(POS_BIN_DIR);
        ASSERT_TRUE(m_qvc->IsLoaded());
    }
    void TearDown() override
    {
        // The port's thread waits on the manual clock: it ends before the clock goes.
        if (m_qvc) m_qvc->Call(&QVCEntryPoints::Terminate);
        m_qvc.reset();
        m_part.reset();
        m_manualScope.reset();
        EmulatorSettingsTest::TearDown();
    }
    void openPort(const PortEntry& e)
    {
        ASSERT_EQ(m_qvc->Call(&QVCEntryPoints::SetPort, &e), QVC_SUCCESS);
        ASSERT_EQ(m_qvc->Open(0), QVC_SUCCESS);
    }
    bool portOpen()
    {
        DWORD status = 0;
        return m_qvc->GetStatus(&status) == QVC_SUCCESS;
    }
    // BindPrinter in a run of the clock (in steps of 250 ms), which the port's threads take part
    // in; its result and the time it took.
    // Any step of the module in a run of the clock.
    template <typename F> auto inRun(F step)
    {
        decltype(step()) result{};
        plat::testing::runInSteps(m_manual, 250, [&] { result = step(); });
        return result;
    }
    int bind(CEmulatorSettings& settings, const PortEntry& e, std::uint64_t* tookMs = nullptr)
    {
        const std::uint64_t start = m_manual.nowMs();
        int result = 0;
        plat::testing::runInSteps(m_manual, 250,
                                  [&] { result = settings.BindPrinter(m_qvc.get(), u"RC-80T", &e); });
        if (tookMs) *tookMs = m_manual.nowMs() - start;
        return result;
    }
    plat::ManualClock m_manual;
    // Held from before the port library starts its threads, so that they take part in the runs.
    std::optional<plat::ClockPart> m_part;
    std::optional<plat::ScopedClock> m_manualScope;
    std::unique_ptr<QVC> m_qvc;
};

TEST_F(RoutingTest, AJournalPrinterOnAVirtualPortIsRoutedByTheTool)
{
    const std::string tool = plat::joinPath(programFiles(), "TALVO/QVCOMUSB/TalvoPA");
    addVirtualPort(u"0001", u"COM5", u"VP0005", 0x10);
    ASSERT_TRUE(writeText(parserIni(), "[VP0005]\nModel=RC-80T\nJournalEnable=1\n"));
    PortEntry e = entryOf(u"COM", u"COM5");
    openPort(e);

    // A tool others may write is not run.
    install("TalvoPA", tool, 0777);
    {
        CEmulatorSettings settings;
        ASSERT_EQ(bind(settings, e), 1);
        EXPECT_EQ(routingFlags(u"0001"), 0x10u);
    }
    ::chmod(tool.c_str(), 0755);
    CEmulatorSettings settings;
    ASSERT_EQ(bind(settings, e), 1);
    EXPECT_EQ(settings.VirtualComPort(), u"COM5");
    EXPECT_EQ(routingFlags(u"0001"), 0x01000010u);
    EXPECT_TRUE(portOpen());

    // The tool itself takes only a plain COM name.
    for (const char* arg : {"-RE1:COM5;true", "-RE1:LPT1", "-RE2:COM5", "-RE1:COM1234"})
        EXPECT_EQ(plat::runProcess(tool, {arg}, 10000), std::optional<DWORD>(2)) << arg;
    EXPECT_EQ(plat::runProcess(tool, {"-RE1:COM77"}, 10000), std::optional<DWORD>(1));
}

TEST_F(RoutingTest, ASpoolerQueueIsRoutedThroughThePortConnector)
{
    plat::svc::EmulatedService spooler(u"spooler", {SERVICE_RUNNING, 0, 1500, false, false});
    plat::svc::EmulatedService hub(u"TALVO_Link_Hub_Service", {SERVICE_RUNNING, 2000, 1000, false, false});
    ASSERT_TRUE(writeText(parserIni(), "[COM5]\nModel=RC-80T\nCouponEnable=1\n"));
    PortEntry e = entryOf(u"COM", u"COM5");
    e.bUsePortPath = 1;
    setText(e.szPortPath, u"sim://RC80T/COM5");
    e.nOrigin = 3;
    openPort(e);

    CEmulatorSettings settings;
    ASSERT_EQ(bind(settings, e), 1);
    EXPECT_TRUE(settings.PortConnectorMode());
    EXPECT_TRUE(settings.IsCommandMirrorRouted());
    DWORD on = 0;
    EXPECT_EQ(m_qvc->Call(&QVCEntryPoints::IsPortConnectorEnabled, &on), QVC_SUCCESS);
    EXPECT_EQ(on, 1u);
    EXPECT_EQ(hub.stopRequests(), 1);
    EXPECT_EQ(hub.startRequests(), 1);
    EXPECT_EQ(spooler.stopRequests(), 1);
    EXPECT_EQ(spooler.startRequests(), 1);
    EXPECT_EQ(spooler.state(), SERVICE_RUNNING);
    EXPECT_EQ(hub.state(), SERVICE_RUNNING);
    EXPECT_TRUE(portOpen());

    // Once routed, a second binding changes nothing.
    CEmulatorSettings again;
    ASSERT_EQ(bind(again, e), 1);
    EXPECT_EQ(spooler.stopRequests(), 1);
}

TEST_F(RoutingTest, ASpoolerThatWillNotStopWaitsForTheLinkHubsStateEventAtMostAMinute)
{
    plat::svc::EmulatedService spooler(u"spooler", {SERVICE_RUNNING, 0, 0, false, true});
    HANDLE held = CreateEventW(nullptr, TRUE, FALSE, CEmulatorSettings::kLinkHubStateEvent);
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(writeText(parserIni(), "[COM5]\nModel=RC-80T\nCouponEnable=1\n"));
    PortEntry e = entryOf(u"COM", u"COM5");
    e.bUsePortPath = 1;
    setText(e.szPortPath, u"sim://RC80T/COM5");
    e.nOrigin = 3;
    openPort(e);
    CEmulatorSettings settings;
    std::uint64_t took = 0;
    EXPECT_EQ(bind(settings, e, &took), 1);
    EXPECT_GE(took, CEmulatorSettings::kStateEventWaitMs);
    EXPECT_LT(took, CEmulatorSettings::kStateEventWaitMs + 10000);
    EXPECT_EQ(spooler.stopRequests(), 1);   // not asked again without the event
    EXPECT_TRUE(portOpen());
    CloseHandle(held);
}

std::u16string iniValue(const char16_t* section, const char16_t* key)
{
    char16_t buffer[260] = {};
    GetPrivateProfileStringW(section, key, u"<none>", buffer, 260, plat::toUtf16(parserIni()).c_str());
    return buffer;
}

std::string viewerPath() { return plat::joinPath(programFiles(), "TALVO/CommandMirror/JournalViewer"); }

std::string viewerRead()
{
    return plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData),
                          "TALVO/CommandMirror/viewer-read.txt");
}

TEST_F(EmulatorSettingsTest, PortTextsAndSectionNames)
{
    struct PipeRow {
        const char16_t* path;
        bool pipe;
        std::u16string out;
    } pipes[] = {
        {u"pipe://qv/WVNPRT3/x", true, u"WVNPRT3"},
        {u"PIPE://QV/host/wvnPrt12\"tail", true, u"wvnPrt12"},
        {u"pipe://qv/nothing", true, u"(kept)"},
        {u"sim://RC80T/COM5", false, u"sim://RC80T/COM5"},
        {u"pipe://qv/WVNPRT0123456789012345678901234567890123456789012345678901234567890123456789", true,
         u"WVNPRT012345678901234567890123456789012345678901234567890123456"},
    };
    for (const PipeRow& r : pipes) {
        SCOPED_TRACE(plat::toUtf8(r.path));
        std::u16string out = u"(kept)";
        EXPECT_EQ(CEmulatorSettings::ExtractSpoolerPortFromPipeUrl(r.path, out), r.pipe);
        EXPECT_EQ(out, r.out);
        EXPECT_LE(out.size(), CEmulatorSettings::kSpoolerPortChars);
    }
    for (const char16_t* ok : {u"COM5", u"192.168.0.9", u"SN 77-a"})
        EXPECT_TRUE(CEmulatorSettings::IsSafeSectionName(ok));
    for (const char16_t* bad : {u"", u"a]b", u"[a", u"a=b", u"a;b", u"a\"b", u"a\nb", u"a\rb"})
        EXPECT_FALSE(CEmulatorSettings::IsSafeSectionName(bad));
    EXPECT_TRUE(CEmulatorSettings::IsSafeSectionName(std::u16string(259, u'x')));
    EXPECT_FALSE(CEmulatorSettings::IsSafeSectionName(std::u16string(260, u'x')));

    // The serial of a USB device path, else the interface kind and the port name.
    QVC unbound("/nonexistent");
    PortEntry e = entryOf(u"USB", u"USB001");
    CEmulatorSettings settings;
    ASSERT_EQ(settings.BindPrinter(&unbound, u"RC-80T", &e), 1);
    EXPECT_EQ(settings.ExtractUsbSerial(u"USB#VID_1&PID_2#SN9#{c}"), u"SN9");
    EXPECT_EQ(settings.ExtractUsbSerial(u"USB#VID_1#SN9"), u"USBUSB001");
    EXPECT_EQ(settings.ExtractUsbSerial(u"USB##"), u"USBUSB001");
}

TEST_F(EmulatorSettingsTest, TheSectionIsWrittenWithPaperAndResolution)
{
    QVC unbound("/nonexistent");
    PortEntry e = entryOf(u"NET", u"192.168.0.9");
    CEmulatorSettings settings(plat::toUtf16(plat::joinPath(plat::machineRoot(), "work/PosUtility")).c_str());
    ASSERT_TRUE(settings.BindPrinter(&unbound, u"RC-58M", &e, 2, 0));
    EXPECT_EQ(settings.PaperWidth(), 58);
    EXPECT_EQ(settings.Resolution(), 180);
    ASSERT_TRUE(settings.WriteIni());
    ASSERT_TRUE(settings.WriteFontSettings(16, 3, u"FontA"));
    const std::pair<const char16_t*, const char16_t*> keys[] = {
        {u"Model", u"RC-58M"},   {u"Utility", u"PosUtility"}, {u"Port", u""},   {u"JournalEnable", u"0"},
        {u"CouponEnable", u"0"}, {u"PaperWidth", u"58"},      {u"DPI", u"180"}, {u"CodeTable", u"16"},
        {u"CharSet", u"3"},      {u"FontType", u"FontA"},
    };
    for (const auto& [key, value] : keys)
        EXPECT_EQ(iniValue(u"192.168.0.9", key), value) << plat::toUtf8(key);
    CEmulatorSettings other;
    ASSERT_TRUE(other.BindPrinter(&unbound, u"RC-80T", &e, 1, 203));
    EXPECT_EQ(other.PaperWidth(), 80);
    EXPECT_EQ(other.Resolution(), 203);

    // A section name that would break the file writes nothing.
    PortEntry bad = entryOf(u"NET", u"a]\nModel=x");
    CEmulatorSettings refused;
    ASSERT_TRUE(refused.BindPrinter(&unbound, u"RC-80T", &bad, 1, 203));
    EXPECT_FALSE(refused.WriteIni());
    EXPECT_FALSE(refused.WriteFontSettings(1, 1, u"x"));
    EXPECT_FALSE(refused.SetJournalEnable(true));
    EXPECT_EQ(iniValue(u"a]", u"Model"), u"<none>");
}

TEST_F(RoutingTest, TheJournalOnAVirtualPortIsSwitchedByTheTool)
{
    install("TalvoPA", plat::joinPath(programFiles(), "TALVO/QVCOMUSB/TalvoPA"));
    // An id that is not a driver port: the id is the section, the COM port name the port.
    addVirtualPort(u"0001", u"COM5", u"VP0005", 0x10);
    PortEntry e = entryOf(u"COM", u"COM5");
    openPort(e);
    CEmulatorSettings settings;
    ASSERT_TRUE(inRun([&] { return settings.BindPrinter(m_qvc.get(), u"RC-80T", &e, 0, 203); }));
    EXPECT_EQ(settings.Section(), u"VP0005");
    EXPECT_TRUE(inRun([&] { return settings.SetJournalEnable(true); }));
    EXPECT_EQ(iniValue(u"VP0005", u"Port"), u"COM5");
    EXPECT_EQ(iniValue(u"VP0005", u"JournalEnable"), u"1");
    EXPECT_EQ(routingFlags(u"0001"), 0x01000010u);
    EXPECT_TRUE(inRun([&] { return settings.SetJournalEnable(false); }));
    EXPECT_EQ(iniValue(u"VP0005", u"JournalEnable"), u"0");
    EXPECT_EQ(routingFlags(u"0001"), 0x10u);
    EXPECT_TRUE(portOpen());
}

TEST_F(RoutingTest, JournalAndViewerOnAConnectorPort)
{
    plat::svc::EmulatedService spooler(u"spooler", {SERVICE_RUNNING, 0, 1500, false, false});
    plat::svc::EmulatedService hub(u"TALVO_Link_Hub_Service", {SERVICE_RUNNING, 2000, 1000, false, false});
    PortEntry e = entryOf(u"COM", u"COM5");
    e.bUsePortPath = 1;
    setText(e.szPortPath, u"sim://RC80T/COM5");
    e.nOrigin = 3;
    openPort(e);
    CEmulatorSettings settings;
    ASSERT_TRUE(inRun([&] { return settings.BindPrinter(m_qvc.get(), u"RC-80T", &e, 2, 203); }));
    EXPECT_TRUE(settings.IsJournalAvailable());
    EXPECT_TRUE(inRun([&] { return settings.SetJournalEnable(true); }));
    EXPECT_EQ(iniValue(u"COM5", u"JournalEnable"), u"1");
    EXPECT_EQ(iniValue(u"COM5", u"Port"), u"sim://RC80T/COM5");
    DWORD on = 0;
    EXPECT_EQ(m_qvc->Call(&QVCEntryPoints::IsPortConnectorEnabled, &on), QVC_SUCCESS);
    EXPECT_EQ(on, 1u);
    EXPECT_EQ(spooler.stopRequests(), 1);
    EXPECT_EQ(hub.startRequests(), 1);
    EXPECT_TRUE(portOpen());

    // No viewer: false, and the port is not touched.
    EXPECT_FALSE(inRun([&] { return settings.StartJournalViewer(nullptr); }));
    EXPECT_TRUE(portOpen());

    install("tests/JournalViewerDouble", viewerPath());
    ASSERT_TRUE(settings.WriteFontSettings(16, 3, u"FontA"));
    EXPECT_TRUE(inRun([&] { return settings.StartJournalViewer(nullptr); }));
    auto read = plat::readFile(viewerRead());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read,
              "Section=COM5\nModel=RC-80T\nPort=sim://RC80T/COM5\nFontType=FontA\nPaperWidth=58\n"
              "Arguments=1\n");
    EXPECT_TRUE(portOpen());

    // With coupon output on as well, switching the journal reloads: no service restarts.
    ASSERT_TRUE(writeText(parserIni(), "[COM5]\nModel=RC-80T\nJournalEnable=0\nCouponEnable=1\n"));
    CEmulatorSettings coupon;
    ASSERT_TRUE(inRun([&] { return coupon.BindPrinter(m_qvc.get(), u"RC-80T", &e, 2, 203); }));
    EXPECT_TRUE(inRun([&] { return coupon.SetJournalEnable(true); }));
    EXPECT_EQ(iniValue(u"COM5", u"JournalEnable"), u"1");
    EXPECT_EQ(spooler.stopRequests(), 1);
    EXPECT_TRUE(portOpen());
}

}   // namespace
