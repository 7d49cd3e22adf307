/*
 * Runs a real monitor module under MonitorHost and drives it through the Winspool-style calls and
 * through printJob. Registry values written under one monitor key steer the module: its port
 * names, how much it takes per write and when it fails. They have to be written before the host
 * starts, because the module reads them once while it is initialised. The module's own counters
 * and received bytes are then read back through its exported functions. Queue calls are checked
 * separately on an in-memory backend, and the mapping from device URI to port on plain strings.
 */
#include "platform/spooler/MonitorHost.h"

#include "platform/base/Clock.h"
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/spooler/Backend.h"
#include "platform/spooler/Winspool.h"
#include "platform/testing/PlatformTesting.h"

#include <sys/stat.h>

#include <cstring>

using namespace plat::spooler;

namespace {

// The last part of this key is the monitor's name: monitorNames() reports it, and the XcvMonitor
// printer name has to carry the same text.
const std::u16string kKey = std::u16string(kMonitorsKey) + u"\\Test Monitor";

// Gives each test a fresh registry with one registered monitor. No host runs until a test calls
// startHost, so a test can still add ports and settings first.
class MonitorHostTest : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        // The current identity is copied and only its administrator flag changed, so its other
        // fields stay as they were. The Xcv test later clears the flag for some rows, and TearDown
        // puts the identity back.
        plat::RegIdentity admin = plat::registryIdentity();
        admin.administrator = true;
        plat::setRegistryIdentity(admin);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"Driver", u"spooler_test_monitor.dll"),
                  ERROR_SUCCESS);
    }
    void TearDown() override
    {
        // The host is destroyed first, while the registry and machine root it was started with
        // still exist.
        m_host.reset();
        plat::resetRegistryIdentity();
        MachineRootTest::TearDown();
    }
    // A port is a value whose name is the port name; its data stays empty because the monitor
    // enumerates names only. A call after startHost would not reach a running test monitor, which
    // fills its port list once.
    void addPort(const std::u16string& name)
    {
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey + u"\\Ports", name, u""), ERROR_SUCCESS);
    }
    // Starts the host and makes it the one the free spooler functions work on; m_host keeps the
    // ownership. A failed assertion here leaves only this helper, not the calling test.
    void startHost(MonitorHost::Options options = {})
    {
        if (options.driverFolder.empty()) options.driverFolder = POS_BIN_DIR;
        std::vector<std::string> problems;
        m_host = MonitorHost::start(options, &problems);
        ASSERT_TRUE(m_host);
        m_problems = problems;
        installHost(m_host.get());
    }
    // Uses the usual two calls: the first has no buffer and must fail while reporting the size,
    // the second fills a buffer of just that size.
    std::vector<std::u16string> ports()
    {
        DWORD needed = 0, count = 0;
        EXPECT_FALSE(EnumPortsW(nullptr, 1, nullptr, 0, &needed, &count));
        EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
        std::vector<BYTE> buf(needed);
        EXPECT_TRUE(EnumPortsW(nullptr, 1, buf.data(), needed, &needed, &count));
        std::vector<std::u16string> names;
        // The pName pointers lead into buf, so each name is copied into a string before buf goes
        // out of scope.
        for (DWORD i = 0; i < count; ++i)
            names.push_back(reinterpret_cast<PORT_INFO_1W*>(buf.data())[i].pName);
        return names;
    }

    std::unique_ptr<MonitorHost> m_host;
    std::vector<std::string> m_problems;
};

TEST_F(MonitorHostTest, LoadsTheMonitorAndMergesItsPorts)
{
    addPort(u"P1");
    addPort(u"P2");
    startHost();
    EXPECT_TRUE(m_problems.empty()) << (m_problems.empty() ? "" : m_problems[0]);
    EXPECT_EQ(m_host->monitorNames(), std::vector<std::u16string>{u"Test Monitor"});
    EXPECT_EQ(ports(), (std::vector<std::u16string>{u"P1", u"P2"}));
    DWORD needed = 0, count = 0;
    // Level 3 must be refused as a level, not reported as a buffer that is too small, although no
    // buffer is given here either.
    EXPECT_FALSE(EnumPortsW(nullptr, 3, nullptr, 0, &needed, &count));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
    EXPECT_FALSE(EnumPortsW(nullptr, 1, nullptr, 0, nullptr, &count));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// Each row starts a host of its own on a temporary folder holding one copy of the module. A
// refused driver does not make the start fail: the host comes back with no monitors and exactly
// one problem line.
TEST_F(MonitorHostTest, RefusesDriversItCannotTrust)
{
    plat::testing::TempFolder folder("spooler-drivers");
    auto module = plat::readFile(std::string(POS_BIN_DIR) + "/spooler_test_monitor.so");
    ASSERT_TRUE(module);
    const std::string copy = folder.at("spooler_test_monitor.so");
    ASSERT_TRUE(plat::writeFileAtomic(copy, *module, 0755));
    struct Row {
        const char* what;
        const char16_t* driver;
        unsigned mode;
        const char* problem;   // part of the problem line; nullptr: loads
    };
    // Row 0 asks for a .dll while the folder holds only the .so, so it also covers the mapping of
    // the extension. Modes 0757 and 0775 differ from 0755 by one write bit each, for others and
    // for the group. In row 5 the value exists but is empty, and that counts as having none.
    const Row rows[] = {
        /* 0 */ {"the owner's file loads", u"spooler_test_monitor.dll", 0755, nullptr},
        /* 1 */ {"others may write it", u"spooler_test_monitor.so", 0757, "can be written by others"},
        /* 2 */ {"the group may write it", u"spooler_test_monitor.so", 0775, "can be written by others"},
        /* 3 */ {"a path, not a name", u"../spooler_test_monitor.so", 0755, "not a plain file name"},
        /* 4 */ {"no such file", u"missing.so", 0755, "cannot read"},
        /* 5 */ {"no Driver value", u"", 0755, "no \"Driver\" value"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The mode is set again for every row, since the rows share one file and would otherwise
        // inherit the mode of the row before.
        ASSERT_EQ(::chmod(copy.c_str(), row.mode), 0);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kKey, u"Driver", row.driver), ERROR_SUCCESS);
        std::vector<std::string> problems;
        auto host = MonitorHost::start({folder.path()}, &problems);
        if (!row.problem) {
            EXPECT_TRUE(problems.empty());
            EXPECT_EQ(host->monitorNames().size(), 1u);
        } else {
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_NE(problems[0].find(row.problem), std::string::npos) << problems[0];
            EXPECT_TRUE(host->monitorNames().empty());
        }
    }
}

// With 3 bytes per call, "hello " goes out as 3 + 3 and "world" as 3 + 2, so the host has to offer
// the rest of a chunk again after each partial write. The empty third chunk ends the job.
TEST_F(MonitorHostTest, PrintsAJobInAsManyWritesAsThePortNeeds)
{
    addPort(u"P1");
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKey, u"TakePerCall", 3), ERROR_SUCCESS);
    startHost();
    std::vector<std::string> chunks{"hello ", "world", ""};
    size_t next = 0;
    std::string why;
    EXPECT_EQ(m_host->printJob(
                  u"Q", u"P1", 7, u"title",
                  [&](std::string* chunk) {
                      *chunk = chunks[next++];
                      return true;
                  },
                  &why),
              ERROR_SUCCESS)
        << why;
    // This reads the module's global state, so it depends on loadModule giving the same loaded
    // instance that the host printed through. The text is published when the document ends, hence
    // the read after printJob.
    auto received = plat::symbol<const char* (*)()>(
        plat::loadModule(std::string(POS_BIN_DIR) + "/spooler_test_monitor.so"), "TestMonitorReceived");
    ASSERT_TRUE(received);
    EXPECT_STREQ(received(), "hello world");
    // The source would hand out empty chunks without end, but an unknown port is reported by its
    // own error, and the message names the port.
    EXPECT_EQ(m_host->printJob(
                  u"Q", u"NOPE", 8, u"", [](std::string*) { return true; }, &why),
              ERROR_UNKNOWN_PORT);
    EXPECT_NE(why.find("NOPE"), std::string::npos);
}

// A write that takes 0 bytes still returns TRUE, so no monitor error ends this job; only the
// host's limit on time without progress does.
TEST_F(MonitorHostTest, AJobWhosePortTakesNothingFailsAfterTheStallLimit)
{
    addPort(u"P1");
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKey, u"TakePerCall", 0), ERROR_SUCCESS);
    // The faster clock is in place before the host starts, so the 60000 ms limit need not pass in
    // real time. The clock is declared before its scope and therefore outlives it.
    plat::ScaledClock fast(1000.0);
    plat::ScopedClock scope(fast);
    startHost();
    // Taken under the scaled clock, so both ends of the measured span use the same time base.
    const auto before = GetTickCount64();
    bool given = false;
    std::string why;
    EXPECT_EQ(m_host->printJob(
                  u"Q", u"P1", 1, u"",
                  [&](std::string* chunk) {
                      // The single byte is handed out once; later calls leave the chunk as they
                      // find it. That byte is never taken, so the job cannot finish.
                      if (!given) *chunk = "x";
                      given = true;
                      return true;
                  },
                  &why),
              ERROR_TIMEOUT);
    EXPECT_NE(why.find("60000 ms"), std::string::npos) << why;
    EXPECT_GE(GetTickCount64() - before, 60000u);
}

TEST_F(MonitorHostTest, AJobCutOffPartWayTellsHowMuchThePortTook)
{
    struct Row {
        const char* what;
        DWORD takePerCall;
        DWORD failAfter;   // 0xFFFFFFFF: never
        DWORD result;
        std::uint64_t written;
        const char* why;
    };
    // Rows: the test monitor fails its WritePort with ERROR_NOT_READY once a document reached
    // FailAfter bytes; the host counts what every WritePort took.
    const Row rows[] = {
        /* 0 */ {"cut off in the second write", 3, 5, ERROR_NOT_READY, 5, "WritePort failed (21)"},
        /* 1 */ {"cut off before the first byte", 3, 0, ERROR_NOT_READY, 0, "WritePort failed (21)"},
        /* 2 */ {"the whole job", 4, 0xFFFFFFFFu, ERROR_SUCCESS, 11, ""},
    };
    // The port is stored once and serves every row, as only the two limits change between the
    // hosts.
    addPort(u"P1");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The old host has to go before the new one starts. The assignment in startHost would
        // destroy it only after the new start, and a monitor shutdown at that point would clear
        // the module's single g_monitor pointer, which the new monitor had just set.
        m_host.reset();
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKey, u"TakePerCall", row.takePerCall),
                  ERROR_SUCCESS);
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kKey, u"FailAfter", row.failAfter), ERROR_SUCCESS);
        startHost();
        std::vector<std::string> chunks{"hello ", "world", ""};
        size_t next = 0;
        std::string why;
        // 99 is a value no row expects, so the 0 of row 1 shows that printJob stores the count
        // even when nothing was taken. In row 0 the port takes 3 bytes, then min(3, 5 - 3) = 2,
        // and the next call fails with 5 already taken.
        std::uint64_t written = 99;
        EXPECT_EQ(m_host->printJob(
                      u"Q", u"P1", 3, u"",
                      [&](std::string* chunk) {
                          *chunk = chunks[next++];
                          return true;
                      },
                      &why, &written),
                  row.result);
        EXPECT_EQ(written, row.written);
        EXPECT_EQ(why, row.why);
    }
}

// The right is dropped, not refused: a caller who is no administrator still gets a handle, but the
// monitor sees a smaller access mask. Row 2 asks for two rights and keeps only the enumerate
// right.
TEST_F(MonitorHostTest, XcvGrantsTheAdministerRightOnlyToAdministrators)
{
    startHost();
    struct Row {
        bool administrator;
        ACCESS_MASK asked;
        ACCESS_MASK granted;
    };
    const Row rows[] = {
        /* 0 */ {true, SERVER_ACCESS_ADMINISTER, SERVER_ACCESS_ADMINISTER},
        /* 1 */ {false, SERVER_ACCESS_ADMINISTER, 0},
        /* 2 */ {false, SERVER_ACCESS_ADMINISTER | SERVER_ACCESS_ENUMERATE, SERVER_ACCESS_ENUMERATE},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        // The identity changes while the host is running, so the rights have to be worked out when
        // the handle is opened, not when the host starts.
        plat::RegIdentity id = plat::registryIdentity();
        id.administrator = rows[i].administrator;
        plat::setRegistryIdentity(id);
        std::u16string name = u",XcvMonitor Test Monitor";
        PRINTER_DEFAULTSW defaults{nullptr, nullptr, rows[i].asked};
        HANDLE xcv = nullptr;
        ASSERT_TRUE(OpenPrinterW(name.data(), &xcv, &defaults));
        // Both start values are ones that no row expects, so a call that stored nothing would fail
        // the checks. XcvDataW has two results: its return value tells whether the call reached
        // the monitor, and status carries the monitor's own answer.
        ACCESS_MASK granted = 0xFFFF;
        DWORD needed = 0, status = 1;
        ASSERT_TRUE(
            XcvDataW(xcv, u"Granted", nullptr, 0, reinterpret_cast<PBYTE>(&granted), 4, &needed, &status));
        EXPECT_EQ(status, ERROR_SUCCESS);
        EXPECT_EQ(granted, rows[i].granted);
        EXPECT_TRUE(ClosePrinter(xcv));
        // The same request on the closed handle must fail in the call itself.
        EXPECT_FALSE(XcvDataW(xcv, u"Granted", nullptr, 0, nullptr, 0, &needed, &status));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
    std::u16string unknown = u",XcvMonitor Other Monitor";
    HANDLE h = nullptr;
    EXPECT_FALSE(OpenPrinterW(unknown.data(), &h, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
}

// A second shutdown must not reach the monitor, whose shutdown function deletes its state.
TEST_F(MonitorHostTest, ShutdownStopsEveryMonitorOnce)
{
    addPort(u"P1");
    startHost();
    auto shutdowns = plat::symbol<int (*)()>(
        plat::loadModule(std::string(POS_BIN_DIR) + "/spooler_test_monitor.so"), "TestMonitorShutdowns");
    ASSERT_TRUE(shutdowns);
    // The counter lives in the module and may already include hosts of earlier tests in this
    // process, so only the difference is compared.
    const int before = shutdowns();
    m_host->shutdown();
    m_host->shutdown();
    EXPECT_EQ(shutdowns(), before + 1);
    DWORD needed = 0, count = 0;
    // The host object still exists here, but after its shutdown port calls fail with
    // ERROR_INVALID_HANDLE.
    EXPECT_FALSE(EnumPortsW(nullptr, 1, nullptr, 0, &needed, &count));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(MonitorHostTest, QueuesAndRawJobsGoToTheBackend)
{
    // The backend is declared before the scope that points to it, so it is destroyed after it. No
    // monitor host is started in this test.
    MemoryBackend backend;
    ScopedBackend scope(&backend);
    backend.addQueue(u"Receipt", u"QVBTH001");
    DWORD needed = 0, count = 0;
    EXPECT_FALSE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count));
    std::vector<BYTE> buf(needed);
    ASSERT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, buf.data(), needed, &needed, &count));
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(std::u16string(reinterpret_cast<PRINTER_INFO_2W*>(buf.data())->pPortName), u"QVBTH001");

    // The queue was added as "Receipt"; opening it as "receipt" shows that the lookup ignores
    // case. The name is a mutable string because the call takes a non-const pointer.
    std::u16string name = u"receipt";
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(name.data(), &printer, nullptr));
    std::u16string doc = u"Sale", raw = u"RAW";
    DOC_INFO_1W info{doc.data(), nullptr, raw.data()};
    const DWORD job = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&info));
    ASSERT_NE(job, 0u);
    // The hex escape ends at '@', which is no hex digit, so the text is 5 bytes. The array has a
    // sixth for the terminator, which the length passed to WritePrinter leaves out.
    char data[] = "\x1b@abc";
    DWORD written = 0;
    EXPECT_TRUE(WritePrinter(printer, data, 5, &written));
    EXPECT_EQ(written, 5u);
    EXPECT_TRUE(EndDocPrinter(printer));
    // The command comes after the document has ended, so a finished job must still be found by its
    // number while the printer handle is open.
    EXPECT_TRUE(SetJobW(printer, job, 0, nullptr, JOB_CONTROL_SENT_TO_PRINTER));
    EXPECT_TRUE(ClosePrinter(printer));
    EXPECT_FALSE(ClosePrinter(printer));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    auto jobs = backend.jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].data, std::string("\x1b@abc"));
    EXPECT_TRUE(jobs[0].finished);
    EXPECT_EQ(jobs[0].commands, std::vector<DWORD>{JOB_CONTROL_SENT_TO_PRINTER});

    std::u16string missing = u"Nope";
    EXPECT_FALSE(OpenPrinterW(missing.data(), &printer, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
}

}   // namespace

#include "platform/spooler/CupsBackend.h"

namespace {

// One, two or no slashes after the scheme give the same port name. The scheme must match as a
// whole: "portmonitorx" merely begins with the right word and yields an empty port, as does any
// foreign scheme tried here.
TEST(CupsBackend, TheQueuePortIsThePathOfItsDeviceUri)
{
    struct Row {
        const char* uri;
        const char16_t* port;
    };
    const Row rows[] = {
        /* 0 */ {"portmonitor:/QVBTH001", u"QVBTH001"},
        /* 1 */ {"portmonitor://QVUSB002", u"QVUSB002"},
        /* 2 */ {"portmonitor:QVUSB003", u"QVUSB003"},
        /* 3 */ {"ipp://host/printers/q", u""},
        /* 4 */ {"portmonitorx:/QVBTH001", u""},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(CupsBackend::portOfUri(rows[i].uri), rows[i].port);
    }
}

}   // namespace
