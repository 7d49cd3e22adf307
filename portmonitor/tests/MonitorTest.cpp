// The port monitor driven by the spooler's monitor host in this process, on the in-memory
// backend, with fake devices feeding a devsim printer.
#include "platform/base/Clock.h"
#include "platform/base/File.h"
#include "platform/base/Strings.h"
#include "platform/base/Trace.h"
#include "platform/spooler/Backend.h"
#include "platform/spooler/MonitorHost.h"
#include "platform/spooler/Winspool.h"
#include "portmonitor/ProcessId.h"
#include "portmonitor/QueueSetup.h"
#include "portmonitor/tests/FakeDevices.h"
#include "testing/SuiteTesting.h"

#include <cstring>
#include <fstream>

using namespace plat::spooler;
using portmonitor::testing::FakeDriver;

namespace {

// Checks the monitor's function table from two sides: directly through pfnEnumPorts, pfnOpenPort
// and their neighbours, and indirectly through XcvDataW, printJob and AddPnPPort. The fixture
// writes the monitor's registry key, start() loads the monitor into a host, and the tests then
// compare return codes, buffers, registry contents, recorded device requests and trace lines.
// Ports that must exist at start-up have to be registered before start(), because it takes the
// list from the registry. The table, the trace sink and the registry identity are shared state
// that TearDown puts back. Many tests are tables of rows in which a later row can depend on an
// earlier one.
const std::u16string kMonitor = u"TALVO QV Port Monitor";
const std::u16string kKey = std::u16string(kMonitorsKey) + u"\\" + kMonitor;
const std::u16string kPorts = kKey + u"\\Ports";

// Lines are kept in globals because collect is a plain function pointer and its context argument
// is unused. They outlive a single test, so SetUp empties them, and a test that starts the monitor
// repeatedly empties them again between starts.
std::mutex g_linesLock;
std::vector<std::string> g_lines;

void collect(std::string_view line, void*)
{
    std::lock_guard<std::mutex> guard(g_linesLock);
    g_lines.emplace_back(line);
}

class MonitorTest : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        // The current identity is copied and only its administrator flag changed, so its other
        // fields keep their values. XcvCommandsAnswerEveryStatus and the plug and play test change
        // the same flag later; TearDown undoes it.
        plat::RegIdentity admin = plat::registryIdentity();
        admin.administrator = true;
        plat::setRegistryIdentity(admin);
        // The host finds the monitor through this Driver value, so it must be in the registry
        // before start().
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"Driver", u"DriverPortMonitor.dll"),
                  ERROR_SUCCESS);
        m_printer = devsim::Printer::create("RC80T");
        ASSERT_TRUE(m_printer);
        m_backendScope.emplace(&m_backend);
        // Jobs in these tests are made in this one queue, also when they are then sent to a
        // Bluetooth port. The queue's own port does not limit which port a job is started on.
        m_backend.addQueue(u"Q", u"QVUSB001");
        {
            std::lock_guard<std::mutex> guard(g_linesLock);
            g_lines.clear();
        }
        plat::setTraceSink(collect, nullptr);
        plat::setTraceEnabled(true);
    }
    void TearDown() override
    {
        // The host goes first, while the trace sink and the backend it may still use on its way
        // down are in place. Taking the sink or the backend away earlier would leave the closing
        // monitor without them.
        m_host.reset();
        plat::setTraceEnabled(false);
        plat::setTraceSink(nullptr, nullptr);
        m_backendScope.reset();
        plat::resetRegistryIdentity();
        MachineRootTest::TearDown();
    }

    void addPort(const std::u16string& name, const std::u16string& sl = u"")
    {
        // A port is registered in two places: a value named after it under Ports, and a subkey of
        // the same name that holds its settings. SL in that subkey is the device path or COM port
        // to open. Left at its default it is an empty string, which is not the same as a missing
        // value.
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kPorts, name, u""), ERROR_SUCCESS);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kPorts + u"\\" + name, u"SL", sl), ERROR_SUCCESS);
    }
    void setSl(const std::u16string& port, const std::u16string& sl)
    {
        // Only the subkey is touched, so this works on a port the monitor already lists.
        // StartDocPortChoosesTheDeviceByNameAndPath changes SL after start() and expects the next
        // document to open the new path.
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kPorts + u"\\" + port, u"SL", sl), ERROR_SUCCESS);
    }
    void start()
    {
        std::vector<std::string> problems;
        // The assignment also drops a host left from an earlier start(), and the table and monitor
        // handle are then fetched afresh. Tests that start twice reset m_host first, so that the
        // old monitor has finished before the new one reads the registry.
        m_host = MonitorHost::start({POS_BIN_DIR}, &problems);
        ASSERT_TRUE(problems.empty()) << problems[0];
        // OpenPrinterW and XcvDataW take no host argument, so the host has to be installed before
        // a test calls them.
        installHost(m_host.get());
        auto view = m_host->monitor(kMonitor);
        ASSERT_TRUE(view);
        m_t = view->table;
        m_m = view->monitor;
    }
    HANDLE openPort(const std::u16string& name)
    {
        // The monitor's entry takes a writable string, hence the copy. On failure the expectation
        // is recorded and the null handle is returned, so the test goes on.
        std::u16string n = name;
        HANDLE h = nullptr;
        EXPECT_TRUE(m_t->pfnOpenPort(m_m, n.data(), &h));
        return h;
    }
    DWORD newJob()
    {
        DWORD id = 0;
        EXPECT_EQ(m_backend.createJob(u"Q", u"receipt", &id), ERROR_SUCCESS);
        return id;
    }
    BOOL startDoc(HANDLE port, DWORD job)
    {
        // The document info is null: the monitor has to start a document from the queue name and
        // the job number alone.
        std::u16string q = u"Q";
        return m_t->pfnStartDocPort(port, q.data(), job, 1, nullptr);
    }
    BOOL write(HANDLE port, const std::string& data, DWORD* written)
    {
        std::string copy = data;
        return m_t->pfnWritePort(port, reinterpret_cast<LPBYTE>(copy.data()), static_cast<DWORD>(copy.size()),
                                 written);
    }
    std::vector<std::u16string> enumNames(DWORD level)
    {
        DWORD needed = 0, count = 0;
        // The first call only asks for the size, and its result is not checked because it depends
        // on the list: it fails for want of space when there are ports but has nothing to complain
        // of when there are none. The second call has to succeed in both cases.
        m_t->pfnEnumPorts(m_m, nullptr, level, nullptr, 0, &needed, &count);
        std::vector<BYTE> buf(needed + 1);   // a buffer even when nothing is needed
        EXPECT_TRUE(m_t->pfnEnumPorts(m_m, nullptr, level, buf.data(), needed, &needed, &count));
        std::vector<std::u16string> names;
        // The names in the structures point into buf, so they are copied into strings before buf
        // goes away.
        for (DWORD i = 0; i < count; ++i)
            names.push_back(level == 1 ? reinterpret_cast<PORT_INFO_1W*>(buf.data())[i].pName
                                       : reinterpret_cast<PORT_INFO_2W*>(buf.data())[i].pPortName);
        return names;
    }
    bool logged(const std::string& part)
    {
        // The search is for a part of a line, so a test can leave out what varies, such as pointer
        // values. It covers the lines since the last clear, not only those of the latest call.
        std::lock_guard<std::mutex> guard(g_linesLock);
        for (const auto& l : g_lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    // Members are destroyed in reverse order, so the host goes before the printer, the backend
    // scope and the backend, even if TearDown has not reset it.
    MemoryBackend m_backend;
    std::optional<ScopedBackend> m_backendScope;
    std::unique_ptr<devsim::Printer> m_printer;
    std::unique_ptr<MonitorHost> m_host;
    // Both are borrowed from the host: after m_host.reset() they are stale until the next start()
    // fills them again.
    const MONITOR2* m_t = nullptr;
    HANDLE m_m = nullptr;
};

// ---- start-up and EnumPorts ----

TEST_F(MonitorTest, StartUpMakesPortsDropsReplacedAndSkipsLongNames)
{
    {
        start();
        EXPECT_TRUE(plat::regKeyExists(HKEY_LOCAL_MACHINE, kPorts));   // no "Ports": made
        EXPECT_TRUE(enumNames(1).empty());
        m_host.reset();
    }
    addPort(u"QVUSB001");
    addPort(u"QVBTH001");
    // Only the value 1 marks a port as replaced. QVBTH001 with 1 loses both its value and its
    // subkey at start-up, while QVUSB002 with 2 stays in the list.
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kPorts + u"\\QVBTH001", u"Replaced", 1), ERROR_SUCCESS);
    addPort(u"QVUSB002");
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kPorts + u"\\QVUSB002", u"Replaced", 2), ERROR_SUCCESS);
    // 5 characters of prefix and 242 more make 247, the longest name the monitor takes. One more
    // character, 248, and the port is left out of the list.
    const std::u16string longest = u"QVUSB" + std::u16string(242, u'x');
    const std::u16string tooLong = longest + u"y";
    ASSERT_EQ(longest.size(), 247u);
    addPort(longest);
    addPort(tooLong);
    start();
    EXPECT_EQ(enumNames(1), (std::vector<std::u16string>{u"QVUSB001", u"QVUSB002", longest}));
    auto values = plat::regValueNames(HKEY_LOCAL_MACHINE, kPorts);
    EXPECT_EQ(std::count(values.begin(), values.end(), u"QVBTH001"), 0);
    EXPECT_FALSE(plat::regKeyExists(HKEY_LOCAL_MACHINE, kPorts + u"\\QVBTH001"));
    EXPECT_EQ(std::count(values.begin(), values.end(), tooLong), 1);   // skipped, not deleted
}

TEST_F(MonitorTest, EnumPortsSizesPacksAndChecks)
{
    addPort(u"QVUSB001");
    addPort(u"QVBTH001");
    addPort(u"OTHER");
    start();
    // The count starts at 7 so that the zero expected after the failed call must have been written
    // by the monitor.
    DWORD needed = 0, count = 7;
    EXPECT_FALSE(m_t->pfnEnumPorts(m_m, nullptr, 1, nullptr, 0, &needed, &count));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // A level 1 entry is one 8-byte pointer, so three take 24 bytes. The names with their NULs
    // take 18, 18 and 12, which makes 72 in all.
    EXPECT_EQ(needed, 3 * 8 + 18 + 18 + 12u);
    EXPECT_EQ(count, 0u);

    std::vector<BYTE> buf(needed);
    ASSERT_TRUE(m_t->pfnEnumPorts(m_m, nullptr, 1, buf.data(), needed, &needed, &count));
    ASSERT_EQ(count, 3u);
    // With 72 bytes the first name starts at 54, the second at 36 and \"OTHER\" at 24, exactly
    // where the three pointers end. A size that is too small by a single byte would make the
    // strings run into the pointers.
    auto* e1 = reinterpret_cast<PORT_INFO_1W*>(buf.data());
    // Strings from the end downward, in list order.
    EXPECT_EQ(reinterpret_cast<BYTE*>(e1[0].pName), buf.data() + needed - 18);
    EXPECT_EQ(reinterpret_cast<BYTE*>(e1[1].pName), buf.data() + needed - 36);
    EXPECT_EQ(std::u16string(e1[2].pName), u"OTHER");

    m_t->pfnEnumPorts(m_m, nullptr, 2, nullptr, 0, &needed, &count);
    std::vector<BYTE> buf2(needed);
    ASSERT_TRUE(m_t->pfnEnumPorts(m_m, nullptr, 2, buf2.data(), needed, &needed, &count));
    auto* e2 = reinterpret_cast<PORT_INFO_2W*>(buf2.data());
    // A name with neither prefix, here OTHER, is described as USB. That is only a description: a
    // port named OTHER001 cannot start a document, as StartDocPortChoosesTheDeviceByNameAndPath
    // shows.
    const char16_t* descriptions[] = {u"USB", u"BT", u"USB"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::u16string(e2[i].pDescription), descriptions[i]);
        EXPECT_EQ(std::u16string(e2[i].pMonitorName), kMonitor);
        EXPECT_EQ(e2[i].fPortType, 3u);
    }
    EXPECT_EQ(reinterpret_cast<BYTE*>(e2[0].pPortName), buf2.data() + needed - 18);

    EXPECT_FALSE(m_t->pfnEnumPorts(m_m, nullptr, 3, nullptr, 0, &needed, &count));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
    EXPECT_FALSE(m_t->pfnEnumPorts(m_m, nullptr, 1, nullptr, 0, nullptr, &count));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(m_t->pfnEnumPorts(m_m, nullptr, 1, nullptr, 0, &needed, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // No buffer together with a size other than zero is a wrong argument, not a request for the
    // needed size.
    EXPECT_FALSE(m_t->pfnEnumPorts(m_m, nullptr, 1, nullptr, 8, &needed, &count));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(logged("-> QvPmEnumPorts("));
    // The closing line carries the return value and the last error in hex. 0x7c is 124,
    // ERROR_INVALID_LEVEL, so this line comes from the call with level 3.
    EXPECT_TRUE(logged("<- QvPmEnumPorts(0) <0000007c>"));
}

// ---- Xcv ----

struct XcvRow {
    // Rows are named by this number in failure messages, and row 7 is also picked out by it to
    // shorten its input buffer. Moving a row means keeping the two in step.
    int line;
    const char* why;
    const char16_t* command;
    std::u16string input;   // sent with its NUL unless inBytes says otherwise
    int inBytes;            // -1: (length + 1) * 2
    DWORD outBytes;
    bool administer;
    DWORD status;
    const char16_t* output;   // expected text output, nullptr: not looked at
    // Compared unless the status is 87 and this is 0; a rejected command may leave the needed size
    // as it likes. Row 3 expects 87 with 18, so there it is compared.
    DWORD needed;
};

TEST_F(MonitorTest, XcvCommandsAnswerEveryStatus)
{
    addPort(u"QVUSB001");
    addPort(u"QVUSB002");
    addPort(u"QVUSB004");
    addPort(u"QVBTH002");
    start();
    // The rows run in order against one monitor. GetPortName reserves nothing, so row 12 can still
    // add the QVUSB003 that row 0 was offered. Row 15 then removes QVUSB004, which leaves 001, 002
    // and 003 taken and makes row 19 answer 004. Row 20 counts the four ports left at that point:
    // 4 pointers and 4 names of 18 bytes, 104 in all.
    const XcvRow rows[] = {
        {0, "USB 001 002 004 registered: 003", u"GetPortName", u"QVUSB", -1, 18, true, 0, u"QVUSB003", 18},
        {1, "only BT 002: 001, numbers per prefix", u"GetPortName", u"QVBTH", -1, 18, true, 0, u"QVBTH001",
         18},
        {2, "16 bytes of output: 122 and 18 needed", u"GetPortName", u"QVUSB", -1, 16, true, 122, nullptr,
         18},
        {3, "prefix is case-sensitive", u"GetPortName", u"qvusb", -1, 18, true, 87, nullptr, 18},
        {4, "no administer right", u"GetPortName", u"QVUSB", -1, 18, false, 5, nullptr, 0},
        {5, "7 characters", u"AddPort", u"QVUSB01", -1, 0, true, 87, nullptr, 0},
        {6, "size without the NUL", u"AddPort", u"QVUSB009", 16, 0, true, 87, nullptr, 0},
        {7, "no NUL in the input at all", u"AddPort", u"QVUSB009", 16, 0, true, 87, nullptr, 0},
        {8, "neither prefix", u"AddPort", u"QVXXX001", -1, 0, true, 87, nullptr, 0},
        {9, "a lower-case prefix", u"AddPort", u"qvusb001", -1, 0, true, 87, nullptr, 0},
        {10, "already a port", u"AddPort", u"QVUSB002", -1, 0, true, 183, nullptr, 0},
        {11, "no administer right", u"AddPort", u"QVUSB009", -1, 0, false, 5, nullptr, 0},
        {12, "added", u"AddPort", u"QVUSB003", -1, 0, true, 0, nullptr, 0},
        {13, "not a port", u"DeletePort", u"QVUSB099", -1, 0, true, 2, nullptr, 0},
        {14, "no administer right", u"DeletePort", u"QVUSB001", -1, 0, false, 5, nullptr, 0},
        {15, "differs only in case: removed", u"DeletePort", u"qvusb004", -1, 0, true, 0, nullptr, 0},
        {16, "command name case", u"addport", u"QVUSB009", -1, 0, true, 87, nullptr, 0},
        {17, "not a command", u"Nothing", u"", -1, 0, true, 87, nullptr, 0},
        {18, "monitor UI", u"MonitorUI", u"", -1, 0, false, 50, nullptr, 0},
        {19, "after 004 went: 004 again", u"GetPortName", u"QVUSB", -1, 18, true, 0, u"QVUSB004", 18},
        {20, "no output for EnumPorts: 122", u"EnumPorts", u"", -1, 0, false, 122, nullptr, 4 * 8 + 4 * 18},
        {21, "update without the window", u"UpdatePnPDevice", u"", -1, 0, false, 0, nullptr, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << row.line << ": " << row.why);
        plat::RegIdentity id = plat::registryIdentity();
        // The right is set before the handle is opened, and opening succeeds without it too. The
        // refusal appears as status 5 of GetPortName, AddPort and DeletePort, while MonitorUI,
        // EnumPorts and UpdatePnPDevice get past the check.
        id.administrator = row.administer;
        plat::setRegistryIdentity(id);
        std::u16string name = u",XcvMonitor " + kMonitor;
        PRINTER_DEFAULTSW defaults{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
        HANDLE xcv = nullptr;
        ASSERT_TRUE(OpenPrinterW(name.data(), &xcv, &defaults));
        std::u16string input = row.input;
        DWORD inBytes =
            row.inBytes < 0 ? static_cast<DWORD>((input.size() + 1) * 2) : static_cast<DWORD>(row.inBytes);
        // The two extra zero bytes are the NUL. Row 6 has it in memory but gives a size of 16,
        // which leaves it out; row 7 cuts the buffer as well, so that reading past the given size
        // would leave the allocation.
        std::vector<BYTE> in(input.size() * 2 + 2, 0);
        std::memcpy(in.data(), input.data(), input.size() * 2);
        if (row.line == 7) in.resize(16);   // the buffer ends where the text does
        // The fill is not zero, so an output the monitor did not write cannot pass for an empty
        // string. At least one byte is allocated, though a null pointer is passed when the row
        // gives no output.
        std::vector<BYTE> out(std::max<DWORD>(row.outBytes, 1), 0xEE);
        // Values no row expects, so a result the call leaves unwritten shows up as a mismatch.
        DWORD needed = 0xFFFF, status = 0xFFFF;
        ASSERT_TRUE(XcvDataW(xcv, row.command, input.empty() && row.inBytes < 0 ? nullptr : in.data(),
                             input.empty() && row.inBytes < 0 ? 0 : inBytes,
                             row.outBytes ? out.data() : nullptr, row.outBytes, &needed, &status));
        EXPECT_EQ(status, row.status);
        if (row.output) {
            EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(out.data())), row.output);
        }
        if (row.status != 87 || row.needed) {
            EXPECT_EQ(needed, row.needed);
        }
        EXPECT_TRUE(ClosePrinter(xcv));
    }
    // The list keeps the order of registration: the deleted QVUSB004 leaves no gap, and the added
    // QVUSB003 comes last instead of being sorted in.
    EXPECT_EQ(enumNames(1),
              (std::vector<std::u16string>{u"QVUSB001", u"QVUSB002", u"QVBTH002", u"QVUSB003"}));
    EXPECT_TRUE(plat::regKeyExists(HKEY_LOCAL_MACHINE, kPorts + u"\\QVUSB003"));
    // A port added by name alone gets a DeviceID of 0; the plug and play path is what puts a real
    // one there.
    EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, kPorts + u"\\QVUSB003", u"DeviceID"), 0u);
    EXPECT_FALSE(plat::regKeyExists(HKEY_LOCAL_MACHINE, kPorts + u"\\QVUSB004"));
}

TEST_F(MonitorTest, GetPortNameWithEveryNumberTakenIsFull)
{
    std::string text =
        "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\" + plat::toUtf8(kPorts) + "]\n";
    // Numbers have three digits, so 001 to 999 is the whole range. Only the values under Ports are
    // made, without subkeys, and the names still count as taken.
    for (int i = 1; i <= 999; ++i) text += plat::format("\"QVBTH%03d\"=\"\"\n", i);
    ASSERT_EQ(plat::importRegistryText(text).status, ERROR_SUCCESS);
    start();
    std::u16string name = u",XcvMonitor " + kMonitor;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
    HANDLE xcv = nullptr;
    ASSERT_TRUE(OpenPrinterW(name.data(), &xcv, &defaults));
    std::u16string in = u"QVBTH";
    char16_t out[9] = u"unchange";
    DWORD needed = 0, status = 0;
    // 12 bytes are the five letters and the NUL, and 18 are room for a full port name. Space is
    // therefore not the reason for the failure, and the output must keep its old text.
    ASSERT_TRUE(XcvDataW(xcv, u"GetPortName", reinterpret_cast<PBYTE>(in.data()), 12,
                         reinterpret_cast<PBYTE>(out), 18, &needed, &status));
    EXPECT_EQ(status, ERROR_ALREADY_EXISTS);
    EXPECT_EQ(std::u16string(out), u"unchange");
    ClosePrinter(xcv);
}

// Deleting takes the port out of the list and the registry at once, and it cannot be opened again.
// Its record has to live on until ClosePort, because the spooler still holds a handle to it;
// freeing it earlier would leave that handle dangling.
TEST_F(MonitorTest, DeletePortWhileTheSpoolerHoldsItFreesTheRecordAtClosePort)
{
    addPort(u"QVUSB001");
    start();
    HANDLE port = openPort(u"QVUSB001");
    std::u16string name = u",XcvMonitor " + kMonitor;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
    HANDLE xcv = nullptr;
    ASSERT_TRUE(OpenPrinterW(name.data(), &xcv, &defaults));
    std::u16string in = u"QVUSB001";
    DWORD needed = 0, status = 1;
    ASSERT_TRUE(
        XcvDataW(xcv, u"DeletePort", reinterpret_cast<PBYTE>(in.data()), 18, nullptr, 0, &needed, &status));
    EXPECT_EQ(status, ERROR_SUCCESS);
    EXPECT_TRUE(enumNames(1).empty());
    EXPECT_TRUE(plat::regValueNames(HKEY_LOCAL_MACHINE, kPorts).empty());
    HANDLE again = nullptr;
    EXPECT_FALSE(m_t->pfnOpenPort(m_m, in.data(), &again));
    // The spooler's handle still works until it closes it.
    DWORD read = 1;
    EXPECT_TRUE(m_t->pfnReadPort(port, nullptr, 0, &read));
    EXPECT_EQ(read, 0u);
    EXPECT_TRUE(m_t->pfnClosePort(port));
    // An Xcv handle left open is freed by Shutdown.
    m_host->shutdown();
}

TEST_F(MonitorTest, ShutdownClosesTheDevicesOfOpenDocuments)
{
    // Fake drivers and their device names are locals, so they are gone before TearDown drops the
    // host. A test that opens a document must have its device closed before the body ends, here by
    // shutdown() and elsewhere by pfnClosePort.
    FakeDriver serial(FakeDriver::Kind::Serial, *m_printer);
    plat::dev::ScopedDevice com7("\\\\.\\COM7", serial);
    addPort(u"QVBTH001", u"COM7");
    start();
    HANDLE port = openPort(u"QVBTH001");
    ASSERT_TRUE(startDoc(port, newJob()));
    EXPECT_EQ(serial.closedDevices(), 0);
    m_host->shutdown();
    EXPECT_EQ(serial.closedDevices(), 1);
}

// ---- jobs: StartDocPort, WritePort, EndDocPort ----

// A job to a Bluetooth port whose COM port nobody mapped: the spooler's reason names the port, its
// COM port and what to map, not only the system's error code. A COM port that is mapped to a device
// file that went away (a pseudo-terminal whose program ended) is told as that, not as unmapped.
TEST_F(MonitorTest, AJobToAnUnmappedComPortSaysWhatToMap)
{
    plat::testing::TempFolder gone("possuite-gone-tty");
    // Only the folder is made and not this file, so the COM port is mapped to a path that does not
    // exist.
    const std::string ttyGone = gone.at("pts-9");
    // In SERIALCOMM the value's name is the device and its data is the COM name, so the monitor's
    // message has to come from a search by data.
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, u"HARDWARE\\DEVICEMAP\\SERIALCOMM", plat::toUtf16(ttyGone),
                                 u"COM997"),
              ERROR_SUCCESS);
    addPort(u"QVBTH001", u"COM998:");
    addPort(u"QVBTH002");
    addPort(u"QVBTH003", u"COM997:");
    start();
    struct Row {
        int line;
        const char16_t* port;
        std::vector<std::string> says;
    };
    // The colon at the end of SL is not part of the COM name: \"COM998:\" is reported as COM998.
    // Without a mapping the device is numbered one lower, hence /dev/ttyS997.
    const Row rows[] = {
        {0,
         u"QVBTH001",
         {"StartDocPort on QVBTH001 failed (", "the port QVBTH001 writes to COM998 (its SL \"COM998:\")",
          "/dev/ttyS997", "Map COM998 to the serial device in HKLM\\HARDWARE\\DEVICEMAP\\SERIALCOMM"}},
        {1, u"QVBTH002", {"StartDocPort on QVBTH002 failed (", "the port QVBTH002 has no \"SL\" value"}},
        {2,
         u"QVBTH003",
         {"StartDocPort on QVBTH003 failed (", "the port QVBTH003 writes to COM997 (its SL \"COM997:\")",
          "which HKLM\\HARDWARE\\DEVICEMAP\\SERIALCOMM maps to " + ttyGone,
          "that device file is not there"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        if (row.line == 1) {
            // addPort always writes SL, so the subkey is removed to get a port without the value.
            // This happens after start(), and the port stays listed.
            ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, (kPorts + u"\\QVBTH002").c_str()), ERROR_SUCCESS);
        }
        std::string why;
        EXPECT_NE(m_host->printJob(
                      u"Q", row.port, newJob(), u"receipt", [](std::string*) { return true; }, &why),
                  static_cast<DWORD>(ERROR_SUCCESS));
        for (const std::string& text : row.says)
            EXPECT_NE(why.find(text), std::string::npos) << text << "\n" << why;
        if (row.line == 2) {
            EXPECT_EQ(why.find("Map COM"), std::string::npos) << "it is mapped\n" << why;
        }
    }
}

TEST_F(MonitorTest, StartDocPortChoosesTheDeviceByNameAndPath)
{
    plat::ScaledClock fast(50.0);
    plat::ScopedClock clockScope(fast);
    FakeDriver printerClass(FakeDriver::Kind::PrinterClass, *m_printer);
    FakeDriver vendorClass(FakeDriver::Kind::VendorClass, *m_printer);
    FakeDriver serial(FakeDriver::Kind::Serial, *m_printer);
    // The ending of the path decides how a USB port is written to. Row 0 ends in \\KD and sends no
    // vendor requests, while the other ending gets 0x11 before the write and 0x12 after it. The
    // path \"ab\" is shorter than that three-character ending and must be handled like an ordinary
    // path.
    plat::dev::ScopedDevice kd("/dev/fake/usb-1\\KD", vendorClass);
    plat::dev::ScopedDevice qv("/dev/fake/usb-2\\qv", printerClass);
    plat::dev::ScopedDevice two("ab", printerClass);
    plat::dev::ScopedDevice com7("/dev/fake/com7", serial);
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, u"HARDWARE\\DEVICEMAP\\SERIALCOMM", u"/dev/fake/com7",
                                 u"COM7"),
              ERROR_SUCCESS);
    addPort(u"QVUSB001");
    addPort(u"QVBTH001");
    addPort(u"OTHER001");
    start();
    struct Row {
        int line;
        const char16_t* port;
        const char16_t* sl;
        BOOL started;
        FakeDriver* driver;   // the driver that must have opened it
        const char* path;
        std::vector<BYTE> requests;   // vendor requests of one 3-byte write
    };
    // Row 5 fails because nothing answers to its path. Row 6 has a path that works in row 2 but a
    // port name with neither prefix, so the name alone stops it.
    const Row rows[] = {
        {0, u"QVUSB001", u"/dev/fake/usb-1\\KD", TRUE, &vendorClass, "/dev/fake/usb-1\\KD", {}},
        {1, u"QVUSB001", u"/dev/fake/usb-2\\qv", TRUE, &printerClass, "/dev/fake/usb-2\\qv", {0x11, 0x12}},
        {2, u"QVUSB001", u"ab", TRUE, &printerClass, "ab", {0x11, 0x12}},
        {3, u"QVBTH001", u"COM7:", TRUE, &serial, "/dev/fake/com7", {}},
        {4, u"QVBTH001", u"COM7", TRUE, &serial, "/dev/fake/com7", {}},
        {5, u"QVUSB001", u"/dev/fake/none", FALSE, nullptr, nullptr, {}},
        {6, u"OTHER001", u"ab", FALSE, nullptr, nullptr, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        setSl(row.port, row.sl);
        // The drivers serve several rows and keep their records, so each row looks only at what
        // was added after these counts.
        const size_t before = row.driver ? row.driver->opened().size() : 0;
        const size_t requestsBefore = printerClass.requests().size();
        HANDLE port = openPort(row.port);
        const DWORD job = newJob();
        EXPECT_EQ(startDoc(port, job), row.started);
        DWORD written = 0;
        if (row.started) {
            ASSERT_EQ(row.driver->opened().size(), before + 1);
            EXPECT_EQ(row.driver->opened().back(), row.path);
            // Bluetooth rows stop at the opened path; writing to that kind is covered by
            // WritePortOnEachKindOfDevice.
            if (std::u16string_view(row.port) == u"QVUSB001") {
                COMMTIMEOUTS t{0, 0, 0, 0, 600000};   // the write finishes in time however loaded the machine
                EXPECT_TRUE(m_t->pfnSetPortTimeOuts(port, &t, 0));
                EXPECT_TRUE(write(port, "abc", &written));
                EXPECT_EQ(written, 3u);
                auto r = printerClass.requests();
                EXPECT_EQ(std::vector<BYTE>(r.begin() + static_cast<long>(requestsBefore), r.end()),
                          row.requests);
            }
            EXPECT_TRUE(m_t->pfnEndDocPort(port));
            auto jobs = m_backend.jobs();
            // Ending the document reports the job as sent, and exactly once. newJob() has just
            // added the job, so it is the last one in the list.
            EXPECT_EQ(jobs.back().commands, std::vector<DWORD>{JOB_CONTROL_SENT_TO_PRINTER});
        } else {
            // Idle: no device, so a write finds none (or no kind yet).
            EXPECT_FALSE(write(port, "abc", &written));
        }
        EXPECT_TRUE(m_t->pfnClosePort(port));
    }
}

TEST_F(MonitorTest, WritePortOnEachKindOfDevice)
{
    // Fast enough for the time-outs, slow enough that the simulated printer takes a 64 KiB write
    // within the pending write's grace (a second of real time), also in the sanitizer build on a
    // loaded machine.
    plat::ScaledClock fast(5.0);
    plat::ScopedClock clockScope(fast);
    FakeDriver printerClass(FakeDriver::Kind::PrinterClass, *m_printer);
    FakeDriver vendorClass(FakeDriver::Kind::VendorClass, *m_printer);
    FakeDriver serial(FakeDriver::Kind::Serial, *m_printer);
    plat::dev::ScopedDevice usb1("/dev/fake/usb-1", printerClass);
    plat::dev::ScopedDevice usb2("/dev/fake/usb-2\\KD", vendorClass);
    plat::dev::ScopedDevice com3("\\\\.\\COM3", serial);
    addPort(u"QVUSB001", u"/dev/fake/usb-1");
    addPort(u"QVUSB002", u"/dev/fake/usb-2\\KD");
    addPort(u"QVBTH001", u"COM3");
    start();

    HANDLE p1 = openPort(u"QVUSB001");
    DWORD written = 9;
    EXPECT_FALSE(write(p1, "x", &written));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);   // kind 0: never started
    ASSERT_TRUE(startDoc(p1, newJob()));
    EXPECT_FALSE(m_t->pfnWritePort(p1, nullptr, 1, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    struct Row {
        int line;
        const char* why;
        FakeDriver::Script script;
        DWORD take;
        DWORD timeoutMs;   // long where the write must finish in time even on a loaded machine
        BOOL result;
        DWORD written;
        std::vector<BYTE> requests;
    };
    // A write that stops short is still a success, and the caller learns of the rest from the
    // count. Taking 4 of 10 bytes adds 0x20 between 0x11 and 0x12. When nothing was taken 0x21
    // follows as well, whether the device stalled or the write failed. Only a failed request makes
    // the call itself fail.
    const Row rows[] = {
        {0, "takes all: 0x11, write, 0x12", FakeDriver::Script::TakeAll, 0, 600000, TRUE, 10, {0x11, 0x12}},
        {1,
         "stalls after 4: 0x20 and the count",
         FakeDriver::Script::TakeThenStall,
         4,
         1000,
         TRUE,
         4,
         {0x11, 0x20, 0x12}},
        {2,
         "stalls at 0: 0x20, 0x12, 0x21",
         FakeDriver::Script::TakeThenStall,
         0,
         1000,
         TRUE,
         0,
         {0x11, 0x20, 0x12, 0x21}},
        {3,
         "general failure: stopped at once",
         FakeDriver::Script::WriteFails,
         0,
         600000,
         TRUE,
         0,
         {0x11, 0x20, 0x12, 0x21}},
        {4, "the request fails", FakeDriver::Script::RequestFails, 0, 1000, FALSE, 0, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << row.line << ": " << row.why);
        COMMTIMEOUTS t{0, 0, 0, 0, row.timeoutMs};
        ASSERT_TRUE(m_t->pfnSetPortTimeOuts(p1, &t, 0));
        // The script stays set until the next call, so it is put back to TakeAll before the
        // document is ended.
        printerClass.setScript(row.script, row.take);
        const auto before = printerClass.requests().size();
        // A count no row expects, so row 4 proves that the count is set to zero on failure too.
        written = 77;
        EXPECT_EQ(write(p1, "0123456789", &written), row.result);
        EXPECT_EQ(written, row.written);
        auto r = printerClass.requests();
        EXPECT_EQ(std::vector<BYTE>(r.begin() + static_cast<long>(before), r.end()), row.requests);
    }
    EXPECT_TRUE(printerClass.cancelledWrite());   // the stalled write was cancelled and awaited
    printerClass.setScript(FakeDriver::Script::TakeAll);
    EXPECT_TRUE(m_t->pfnEndDocPort(p1));
    // The error differs from the one before the first document: the port still knows its kind of
    // device, and now lacks only the handle.
    EXPECT_FALSE(write(p1, "x", &written));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);   // no device after the document
    m_t->pfnClosePort(p1);

    HANDLE p2 = openPort(u"QVUSB002");
    ASSERT_TRUE(startDoc(p2, newJob()));
    // The last field, the total time for a write, also sets how long a busy vendor class device is
    // waited for.
    COMMTIMEOUTS pause{0, 0, 0, 0, 1000};
    ASSERT_TRUE(m_t->pfnSetPortTimeOuts(p2, &pause, 0));
    vendorClass.setScript(FakeDriver::Script::Busy);
    const auto before = GetTickCount64();
    written = 5;
    EXPECT_TRUE(write(p2, "abc", &written));   // busy: success with nothing, after the pause
    EXPECT_EQ(written, 0u);
    EXPECT_GE(GetTickCount64() - before, 1000u);
    vendorClass.setScript(FakeDriver::Script::TakeAll);
    EXPECT_TRUE(write(p2, "abc", &written));
    EXPECT_EQ(written, 3u);
    COMMTIMEOUTS t{0, 0, 0, 0, 2500};
    EXPECT_TRUE(m_t->pfnSetPortTimeOuts(p2, &t, 0));
    // For the vendor class the time-out goes on to the driver as a control, one for each of the
    // two calls made so far, in milliseconds and in order.
    EXPECT_EQ(vendorClass.timeoutControls(), (std::vector<DWORD>{1000, 2500}));
    EXPECT_FALSE(m_t->pfnSetPortTimeOuts(p2, &t, 1));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(m_t->pfnSetPortTimeOuts(p2, nullptr, 0));
    m_t->pfnEndDocPort(p2);
    EXPECT_FALSE(m_t->pfnSetPortTimeOuts(p2, &t, 0));   // no device
    m_t->pfnClosePort(p2);

    HANDLE p3 = openPort(u"QVBTH001");
    ASSERT_TRUE(startDoc(p3, newJob()));
    // One call takes at most 65536 bytes and passes them to the driver as a single write. The
    // caller has to repeat with the rest: 200000 bytes would need three full calls and a fourth
    // with 3392.
    std::string big(200000, '\n');
    EXPECT_TRUE(write(p3, big, &written));
    EXPECT_EQ(written, 65536u);
    COMMTIMEOUTS keep{0, 0, 0, 0, 9999};
    EXPECT_TRUE(m_t->pfnSetPortTimeOuts(p3, &keep, 0));   // Bluetooth: nothing changes
    EXPECT_EQ(serial.writeSizes().back(), 65536u);
    m_t->pfnClosePort(p3);
}

TEST_F(MonitorTest, ABluetoothJobIsConfirmedByTheProcessId)
{
    plat::ScaledClock fast(5.0);
    plat::ScopedClock clockScope(fast);
    FakeDriver serial(FakeDriver::Kind::Serial, *m_printer);
    plat::dev::ScopedDevice com7("\\\\.\\COM7", serial);
    addPort(u"QVBTH001", u"COM7:");
    start();
    std::string why;
    const DWORD job = newJob();
    EXPECT_EQ(m_host->printJob(
                  u"Q", u"QVBTH001", job, u"receipt",
                  [n = 0](std::string* chunk) mutable {
                      if (n++ == 0) *chunk = "\x1b@Hello\n\x1dV\x42";
                      return true;
                  },
                  &why),
              ERROR_SUCCESS)
        << why;
    EXPECT_TRUE(logged("Info,:0,,QVPM::SendReceiveProcessID PID has been returned."));
    EXPECT_EQ(m_backend.jobs().back().commands, std::vector<DWORD>{JOB_CONTROL_SENT_TO_PRINTER});
    bool sawProcessId = false;
    // The log is the simulated printer's own, so this shows that the command arrived there and not
    // merely that the monitor traced it.
    for (const auto& line : m_printer->commandLog())
        sawProcessId = sawProcessId || line.find("GS ( H") != std::string::npos;
    EXPECT_TRUE(sawProcessId);
}

// ---- the process id command and its answer ----

TEST(ProcessId, CommandBytesAndTheAnswerScan)
{
    struct IdRow {
        DWORD job;
        std::array<BYTE, 4> id;
    };
    // The job number is written as four digits to base 92, highest first, each with 0x20 added. 92
    // is one 92 and no ones, so 0x21 comes before a last 0x20. The fourth power of 92 needs a
    // fifth digit, which is dropped, so it gives the same id as zero.
    const IdRow ids[] = {
        /* 0 */ {1, {0x20, 0x20, 0x20, 0x21}},
        /* 1 */ {92, {0x20, 0x20, 0x21, 0x20}},
        /* 2 */ {92u * 92 * 92 * 92, {0x20, 0x20, 0x20, 0x20}},
    };
    for (size_t i = 0; i < std::size(ids); ++i) {
        SCOPED_TRACE(i);
        auto c = portmonitor::BuildProcessIdCommand(ids[i].job);
        // The pair 0x06, 0x00 is a length with the low byte first: it counts the two bytes 0x30
        // and the four bytes of the id that follow.
        const std::array<BYTE, 10> head = {0x1B, 0x3D, 0x01, 0x1D, 0x28, 0x48, 0x06, 0x00, 0x30, 0x30};
        EXPECT_TRUE(std::equal(head.begin(), head.end(), c.begin()));
        EXPECT_TRUE(std::equal(ids[i].id.begin(), ids[i].id.end(), c.begin() + 10));
    }
    struct ScanRow {
        const char* why;
        std::vector<std::vector<BYTE>> reads;
        bool confirmed;
    };
    // The answer is 0x37 directly followed by 0x22. The scan remembers a 0x37 that ended a read,
    // and an empty read does not make it forget; another byte in between does.
    const ScanRow scans[] = {
        /* 0 */ {"in one read", {{0x00, 0x37, 0x22, 0x20}}, true},
        /* 1 */ {"split over two reads", {{0x01, 0x37}, {0x22, 0x20}}, true},
        /* 2 */ {"a lone 0x22", {{0x01, 0x02}, {0x22, 0x20}}, false},
        /* 3 */ {"0x37 then an empty read then 0x22", {{0x37}, {}, {0x22}}, true},
        /* 4 */ {"0x37 then other bytes", {{0x37}, {0x20, 0x22}}, false},
    };
    for (const auto& s : scans) {
        SCOPED_TRACE(s.why);
        // The scan carries state from read to read, so each row needs a new one. Once confirmed,
        // the remaining reads are not scanned.
        portmonitor::ProcessIdAnswer scan;
        bool confirmed = false;
        for (const auto& r : s.reads) confirmed = confirmed || scan.scan(r.data(), r.size());
        EXPECT_EQ(confirmed, s.confirmed);
    }
}

// ---- the log routes ----

class LogRouteTest : public MonitorTest {
protected:
    void installTraceLibrary(const char* build)
    {
        const std::string folder =
            plat::joinPath(plat::knownFolder(plat::KnownFolder::ProgramFiles), "TALVO/LinkHubService");
        ASSERT_TRUE(plat::createDirectories(folder));
        // Whichever build is chosen, it is stored under the one name the monitor loads, so a test
        // can swap libraries without changing any setting.
        auto module = plat::readFile(std::string(POS_BIN_DIR) + "/" + build + ".so");
        ASSERT_TRUE(module);
        ASSERT_TRUE(plat::writeFileAtomic(plat::joinPath(folder, "DeviceTraceLib.so"), *module, 0755));
    }
    void setSwitch(std::optional<DWORD> value)
    {
        // No value means the switch is left as it is, not removed, so a row that needs it absent
        // must run before a row that sets it.
        if (!value) return;
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\TALVO\\TALVO Zone Raster Writer 6",
                                    u"HLK", *value),
                  ERROR_SUCCESS);
    }
    std::vector<std::string> calls()
    {
        // The file grows over the whole test and is read from its start each time, so results are
        // indexed across calls and an earlier start still shows in them.
        auto text = plat::readFile(plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData),
                                                  "TALVO/LinkHubService/DeviceTraceLib.log"));
        std::vector<std::string> lines;
        if (!text) return lines;
        size_t start = 0;
        while (start < text->size()) {
            size_t end = text->find('\n', start);
            // The USB monitor window's own messages (logged while it is made) are not looked at here.
            if (text->substr(start, end - start).find("QVPM:WinMsg") == std::string::npos)
                lines.push_back(text->substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }
};

TEST_F(LogRouteTest, TheSwitchChoosesTheTraceLibraryOnlyForOne)
{
    struct Row {
        int line;
        std::optional<DWORD> hlk;
        bool library;
    };
    // The row with 1 must stay last: its lines remain in the library's log, and a later row would
    // find calls() not empty. The row without a value must come first for the reason given at
    // setSwitch.
    const Row rows[] = {
        /* 0 */ {0, std::nullopt, false},
        /* 1 */ {1, 0u, false},
        /* 2 */ {2, 2u, false},
        /* 3 */ {3, 1u, true},
    };
    installTraceLibrary("DeviceTraceLib");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        setSwitch(row.hlk);
        {
            std::lock_guard<std::mutex> guard(g_linesLock);
            g_lines.clear();
        }
        start();
        m_host.reset();
        // The opening line takes one route or the other, not both, so the two expectations are
        // opposites.
        EXPECT_EQ(!calls().empty(), row.library);
        EXPECT_EQ(logged("-> InitializePrintMonitor2("), !row.library);
    }
}

TEST_F(LogRouteTest, TheTraceLibraryIsOpenWhileTheMonitorWorks)
{
    installTraceLibrary("DeviceTraceLib");
    setSwitch(1u);
    start();
    // Lines are gathered while an entry runs and handed over together when it ends, between one
    // Initialize and one Terminate.
    auto c = calls();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0], "Initialize 0");
    EXPECT_EQ(c[1].rfind("Log ZRW -> InitializePrintMonitor2(", 0), 0u) << c[1];
    EXPECT_EQ(c[2], "Log ZRW <- InitializePrintMonitor2()");   // two lines, one Initialize
    EXPECT_EQ(c[3], "Terminate 0");

    // A counted entry that writes no line flushes nothing into the library.
    HANDLE port = nullptr;
    DWORD written = 0;
    m_t->pfnWritePort(port, nullptr, 0, &written);
    EXPECT_EQ(calls().size(), 4u);

    // One line cut at 2047 characters; a "%s" that an argument brings stays as it is.
    std::u16string server = u"%s" + std::u16string(3000, u'x');
    DWORD needed = 0, count = 0;
    m_t->pfnEnumPorts(m_m, server.data(), 1, nullptr, 0, &needed, &count);
    c = calls();
    ASSERT_GE(c.size(), 7u);
    EXPECT_EQ(c[4], "Initialize 0");
    // The limit of 2047 applies to the monitor's text; the 8 characters of \"Log ZRW \" are added
    // by the library, which makes 2055.
    EXPECT_EQ(c[5].size(), std::string("Log ZRW ").size() + 2047);
    EXPECT_NE(c[5].find(", %sxxx"), std::string::npos) << c[5].substr(0, 80);
    EXPECT_EQ(c.back(), "Terminate 0");
}

TEST_F(LogRouteTest, WithoutTrLogLogDataTheLinesGoToTheDebugOutput)
{
    installTraceLibrary("DeviceTraceLibNoData");
    setSwitch(1u);
    start();
    // A library that lacks the function is not used at all: not even an Initialize reaches its
    // log, though the switch asks for it.
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(logged("-> InitializePrintMonitor2("));
    EXPECT_TRUE(logged("<- InitializePrintMonitor2()"));
}

TEST_F(MonitorTest, PlugAndPlayPortsComeThroughTheMonitorsOwnCommands)
{
    start();
    const std::u16string key = u"\\\\?\\USB#VID_0000&PID_0000#AB12CD#{00000000-0000-0000-0000-000000000000}";
    const std::string folder = plat::toUtf8(portmonitor::DriverPackFolder());
    plat::createDirectories(folder);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // AddPnPPort reads it. The name is joined without a separator, so DriverPackFolder() has to
    // end in one.
    std::ofstream(folder + "KQ6QVC47.ini") << "[QVPTR_MAIN]\nDeviceName=QV-C47II\nDeviceID=7\n";
    std::u16string port;
    ASSERT_TRUE(portmonitor::AddPnPPort(&port, u"QV-C47II", u"KQ6QVC47.ini", key));
    EXPECT_EQ(port, u"QVUSB001");
    // A different device path makes a new port with the next free number, although the model and
    // the ini file are the same.
    ASSERT_TRUE(portmonitor::AddPnPPort(&port, u"QV-C47II", u"KQ6QVC47.ini", key + u"2"));
    EXPECT_EQ(port, u"QVUSB002");
    EXPECT_EQ(enumNames(1), (std::vector<std::u16string>{u"QVUSB001", u"QVUSB002"}));
    const std::u16string first = kPorts + u"\\QVUSB001";
    // The settings come from different places: Vendor, SL and IniFileName from the arguments, but
    // DeviceID 7 from the ini file.
    EXPECT_EQ(plat::regGetString(HKEY_LOCAL_MACHINE, first, u"Vendor"), u"QV-C47II");
    EXPECT_EQ(plat::regGetString(HKEY_LOCAL_MACHINE, first, u"SL"), key);
    EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, first, u"DeviceID"), 7u);
    EXPECT_EQ(plat::regGetString(HKEY_LOCAL_MACHINE, first, u"IniFileName"), u"KQ6QVC47.ini");
    EXPECT_TRUE(logged("PnP:AddPort,QV-C47II,QVUSB001,"));

    // Without the administer right the spooler refuses the channel: no port.
    plat::RegIdentity user = plat::registryIdentity();
    user.administrator = false;
    plat::setRegistryIdentity(user);
    EXPECT_FALSE(portmonitor::AddPnPPort(&port, u"QV-C47II", u"KQ6QVC47.ini", key + u"3"));
    EXPECT_EQ(enumNames(1).size(), 2u);
}

}   // namespace
