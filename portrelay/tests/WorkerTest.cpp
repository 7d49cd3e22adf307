// The standard port object's worker on the scripted port library: what the library is handed,
// the port-manager mutex, the outcomes of the requests and the events to the caller's receiver.
#include "portrelay/CPortStandard.h"
#include "portrelay/PortWorker.h"
#include "portrelay/RelayKey.h"
#include "portrelay/tests/ScriptedPortIo.h"

#include "platform/base/Module.h"
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <string>
#include <vector>

using portrelay::testing::PortIoScript;

namespace {

const std::string kTests = std::string(POS_BIN_DIR) + "/tests";
constexpr char16_t kDevices[] = u"Software\\OLEforRetail\\ServiceOPOS\\";

// The caller's receiver: every event as a line.
class Sink final : public CPortDllEvents {
public:
    void OnData(std::intptr_t data, std::intptr_t length, std::intptr_t) override
    {
        add("data " + std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(length)));
    }
    void OnPortState(std::intptr_t state, std::intptr_t) override { add("state " + std::to_string(state)); }
    void OnStatus(std::intptr_t status, std::intptr_t) override { add("status " + std::to_string(status)); }
    void OnOutputComplete(std::intptr_t result, std::intptr_t, std::intptr_t id, std::intptr_t bytes,
                          std::intptr_t client) override
    {
        add("complete " + std::to_string(result) + " id " + std::to_string(id) + " bytes " + std::to_string(bytes) +
            " client " + std::to_string(client));
    }
    // Waits for the line to come (the worker's thread raises it).
    bool waitFor(const std::string& line)
    {
        std::unique_lock guard(m_lock);
        return m_cv.wait_for(guard, std::chrono::seconds(20), [&] {
            return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
        });
    }
    std::vector<std::string> lines()
    {
        std::lock_guard guard(m_lock);
        return m_lines;
    }

private:
    void add(const std::string& line)
    {
        std::lock_guard guard(m_lock);
        m_lines.push_back(line);
        m_cv.notify_all();
    }
    std::mutex m_lock;
    std::condition_variable m_cv;
    std::vector<std::string> m_lines;
};

class Worker : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        library = plat::loadModule(kTests + "/ScriptedPortIo.so");
        ASSERT_TRUE(library) << plat::lastModuleError();
        script = plat::symbol<portrelay::testing::PortIoScriptAccess>(library, "portIoScript")();
        {
            std::lock_guard guard(script->lock);
            script->calls.clear();
            script->written.clear();
            script->openResult = 0;
            script->connectResult = 0;
            script->status = 0;
            script->statusAfterWrite = -1;
            script->setItemResult = 0;
            script->writeChunk = 0xFFFFFFFFu;
        }
        for (const char16_t* kind : {u"COM", u"LPT", u"USB", u"NET", u"BT"})
            ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, portrelay::kRelayKey, kind, u"ScriptedPortIo.so"), 0);
    }
    void TearDown() override
    {
        FreeLibrary(library);
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    void device(const std::u16string& name, const std::u16string& port, const std::u16string& group = u"Ptrs_E",
                DWORD timeout = 500)
    {
        const std::u16string key = kDevices + name;
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, key, u"Port", port), 0);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, key, u"PhysicalPort", port), 0);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, key, u"GroupID", group), 0);
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, key, u"Timeout", timeout), 0);
        for (const auto& [value, v] : {std::pair{u"Baudrate", 11u}, {u"BitLength", 1u}, {u"Handshake", 0u},
                                       {u"Parity", 0u}, {u"Stop", 0u}, {u"OutputBuf", 0u}})
            ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, key, value, v), 0);
    }
    template <class F> void withScript(F f)
    {
        std::lock_guard guard(script->lock);
        f(*script);
    }
    // The caller's start on a port object: initialised with its receiver and attached to the device.
    static void attach(portrelay::CPortStandard& port, const char* name, std::uint32_t& client, Sink& receiver)
    {
        ASSERT_EQ(port.Initialise(&receiver), 0);
        ASSERT_EQ(port.Attach(name, &client), 0);
    }
    // The same with the port opened.
    void open(portrelay::CPortStandard& port, const char* name, std::uint32_t& client)
    {
        ASSERT_NO_FATAL_FAILURE(attach(port, name, client, sink));
        ASSERT_EQ(port.OpenPort(2500), 0);
    }

    HMODULE library = nullptr;
    PortIoScript* script = nullptr;
    Sink sink;
};

TEST_F(Worker, SendsTheQueueAndReportsEachRequest)
{
    device(u"POSPrinter\\QV-C47II", u"COM3");
    portrelay::CPortStandard port(kTests);
    std::uint32_t client = 0;
    ASSERT_NO_FATAL_FAILURE(open(port, "POSPrinter\\QV-C47II", client));
    EXPECT_TRUE(sink.waitFor("state 0"));
    withScript([](PortIoScript& s) {
        EXPECT_EQ(s.blockKind, kBlockSerial);
        EXPECT_EQ(s.blockDevice, 1u);
        EXPECT_EQ(s.blockName, u"COM3");
        EXPECT_EQ(s.blockWords.at(0), 115200u);
    });
    EXPECT_EQ(port.OpenPort(2500), PORT_E_STARTED);
    ASSERT_EQ(port.WriteData("abc", 3, 7, 0, client), 0);
    EXPECT_TRUE(sink.waitFor("complete 0 id 7 bytes 3 client 1"));
    withScript([](PortIoScript& s) { EXPECT_EQ(s.written, "abc"); });
    // A request that waits for the reply completes when the device answers.
    ASSERT_EQ(port.WriteData("q", 1, 8, 4, client), 0);
    PortIoScript* s = script;
    static const char answer[] = "ok";
    const std::int32_t none = 0;
    s->events->OnPortEvent(kPortEventData, 0, &none, 2, reinterpret_cast<std::intptr_t>(answer));
    EXPECT_TRUE(sink.waitFor("data ok"));
    EXPECT_TRUE(sink.waitFor("complete 0 id 8 bytes 1 client 1"));
    // The device status 2 while sending: 3, the rest dropped.
    withScript([](PortIoScript& x) {
        x.writeChunk = 1;
        x.statusAfterWrite = 2;
    });
    ASSERT_EQ(port.WriteData("xyz", 3, 9, 0, client), 0);
    EXPECT_TRUE(sink.waitFor("complete 3 id 9 bytes 1 client 1"));
    EXPECT_EQ(port.ClosePort(), 0);
    EXPECT_TRUE(sink.waitFor("state 1"));
    EXPECT_EQ(port.ClosePort(), PORT_E_NOTRUNNING);
}

TEST_F(Worker, StalledSendsAreReported)
{
    // The ungated request below is queued well within the send time-out of the gated one.
    device(u"POSPrinter\\QV-C47II", u"COM3", u"Ptrs_E", 2000);
    portrelay::CPortStandard port(kTests);
    std::uint32_t client = 0;
    ASSERT_NO_FATAL_FAILURE(open(port, "POSPrinter\\QV-C47II", client));
    // Flag bit 3: a pass that writes nothing expires at once; no ungated request waits: 100, once.
    withScript([](PortIoScript& s) { s.writeChunk = 0; });
    ASSERT_EQ(port.WriteData("ab", 2, 10, 8, client), 0);
    EXPECT_TRUE(sink.waitFor("complete 100 id 10 bytes 0 client 1"));
    withScript([](PortIoScript& s) { s.writeChunk = 0xFFFFFFFFu; });
    EXPECT_TRUE(sink.waitFor("complete 0 id 10 bytes 2 client 1"));
    // A stalled gated send with an ungated request waiting: 2 at once, the rest sent without a
    // further event, then the ungated one.
    withScript([](PortIoScript& s) { s.writeChunk = 0; });
    ASSERT_EQ(port.WriteData("cd", 2, 20, 0, client), 0);
    ASSERT_EQ(port.WriteData("ef", 2, 21, 1, client), 0);
    EXPECT_TRUE(sink.waitFor("complete 2 id 20 bytes 0 client 1"));
    withScript([](PortIoScript& s) { s.writeChunk = 0xFFFFFFFFu; });
    EXPECT_TRUE(sink.waitFor("complete 0 id 21 bytes 2 client 1"));
    for (const std::string& l : sink.lines()) EXPECT_NE(l, "complete 0 id 20 bytes 2 client 1");
    withScript([](PortIoScript& s) { EXPECT_EQ(s.written, "abcdef"); });
    EXPECT_EQ(port.ClosePort(), 0);
}

TEST_F(Worker, ClosingCancelsWhatIsQueued)
{
    device(u"POSPrinter\\QV-C47II", u"COM3");
    portrelay::CPortStandard port(kTests);
    std::uint32_t client = 0;
    ASSERT_NO_FATAL_FAILURE(open(port, "POSPrinter\\QV-C47II", client));
    // Gated requests wait while the library refuses the send mode.
    withScript([](PortIoScript& s) { s.setItemResult = 1; });
    for (std::uint32_t id = 1; id <= 3; ++id) ASSERT_EQ(port.WriteData("a", 1, id, 0, client), 0);
    std::int32_t queued = 0;
    EXPECT_EQ(port.GetValue(1, &queued, 0), 0);
    EXPECT_EQ(queued, 3);
    EXPECT_EQ(port.ClosePort(), 0);
    const auto lines = sink.lines();
    const std::vector<std::string> tail(lines.end() - 4, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"complete 1 id 1 bytes 0 client 1", "complete 1 id 2 bytes 0 client 1",
                                              "complete 1 id 3 bytes 0 client 1", "state 1"}));
    EXPECT_EQ(port.CancelOutput(1, -1, 0), PORT_E_NOMATCH);
}

TEST_F(Worker, OpenFailuresAndAHeldPort)
{
    device(u"POSPrinter\\QV-C47II", u"COM3");
    // OpenPort's result, and the code the worker thread ended with.
    struct Case {
        std::int32_t open;
        std::uint32_t connect;
        int result;
        int worker;
    } cases[] = {{1, 0, PORT_E_CONNECT, PORT_E_OPEN},
                 {0, kControlBusy, PORT_E_BUSY, PORT_E_BUSY},
                 {0, kControlRecover, PORT_E_CONNECT, PORT_E_RECOVER},
                 {0, kControlRetryLater, PORT_E_CONNECT, PORT_E_CONNECT1},
                 {0, 0x12345, PORT_E_CONNECT, PORT_E_CONNECT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.connect);
        withScript([&](PortIoScript& s) {
            s.openResult = c.open;
            s.connectResult = c.connect;
        });
        portrelay::CPortStandard port(kTests);
        std::uint32_t client = 0;
        ASSERT_NO_FATAL_FAILURE(attach(port, "POSPrinter\\QV-C47II", client, sink));
        EXPECT_EQ(port.OpenPort(2500), c.result);
        {
            portrelay::CPortIO io;
            ASSERT_TRUE(io.Initialise(&port, &sink));
            ASSERT_EQ(io.Load("POSPrinter\\QV-C47II", kTests), PORT_OK);
            EXPECT_EQ(io.Start(2500), c.result);
            EXPECT_EQ(io.ExitCode(), c.worker);
        }
        // Nothing stays running: the next open tries again.
        std::int32_t running = 0;
        EXPECT_EQ(port.GetValue(7, &running, 0), 0);
        EXPECT_EQ(running, -1);
        withScript([](PortIoScript& s) {
            s.openResult = 0;
            s.connectResult = 0;
        });
        EXPECT_EQ(port.OpenPort(2500), 0);
        EXPECT_EQ(port.ClosePort(), 0);
    }
    // A second object on the same port waits for the first.
    portrelay::CPortStandard first(kTests), second(kTests);
    Sink other;
    std::uint32_t a = 0, b = 0;
    ASSERT_NO_FATAL_FAILURE(attach(first, "POSPrinter\\QV-C47II", a, sink));
    ASSERT_NO_FATAL_FAILURE(attach(second, "POSPrinter\\QV-C47II", b, other));
    ASSERT_EQ(first.OpenPort(2500), 0);
    EXPECT_EQ(second.OpenPort(300), PORT_E_BUSY);
    EXPECT_EQ(first.ClosePort(), 0);
    EXPECT_EQ(second.OpenPort(2500), 0);
    EXPECT_EQ(second.ClosePort(), 0);
}

TEST_F(Worker, KindBlocksAndStatusEvents)
{
    // A Bluetooth group's COM port: the BT library and the word 7000.
    device(u"POSPrinter\\B", u"COM3", u"Ptrs_B");
    {
        portrelay::CPortStandard port(kTests);
        std::uint32_t client = 0;
        ASSERT_NO_FATAL_FAILURE(open(port, "POSPrinter\\B", client));
        withScript([](PortIoScript& s) {
            EXPECT_EQ(s.blockKind, kBlockBluetooth);
            EXPECT_EQ(s.blockWords, std::vector<std::uint32_t>{7000});
        });
        EXPECT_EQ(port.ClosePort(), 0);
    }
    // A network device without values: the twelve defaults.
    device(u"POSPrinter\\N", u"NET:127.0.0.9");
    {
        portrelay::CPortStandard port(kTests);
        std::uint32_t client = 0;
        ASSERT_NO_FATAL_FAILURE(open(port, "POSPrinter\\N", client));
        withScript([](PortIoScript& s) {
            EXPECT_EQ(s.blockName, u"127.0.0.9");
            EXPECT_EQ(s.blockWords,
                      (std::vector<std::uint32_t>{3000, 2000, 1, 3, 1, 3, 1000, 2000, 3, 1, 600000, 3000}));
        });
        EXPECT_EQ(port.ClosePort(), 0);
    }
    // A display on the printer's port (prefix KD) reports 3 for 1 and 2.
    device(u"LineDisplay\\D", u"COM4KD");
    {
        portrelay::CPortStandard port(kTests);
        std::uint32_t client = 0;
        ASSERT_NO_FATAL_FAILURE(open(port, "LineDisplay\\D", client));
        withScript([](PortIoScript& s) { EXPECT_EQ(s.blockDevice, 2u); });
        const std::int32_t one = 1;
        script->events->OnPortEvent(kPortEventStatus, 0, &one, 0, 0);
        EXPECT_TRUE(sink.waitFor("status 3"));
        std::int32_t value = 0;
        withScript([](PortIoScript& s) { s.status = 2; });
        EXPECT_EQ(port.GetValue(2, &value, 0), 0);
        EXPECT_EQ(value, 3);
        EXPECT_EQ(port.ClosePort(), 0);
    }
}

TEST_F(Worker, LoadingThePortLibrary)
{
    device(u"POSPrinter\\QV-C47II", u"COM3");
    portrelay::CPortStandard port(kTests);
    std::uint32_t client = 0;
    ASSERT_NO_FATAL_FAILURE(attach(port, "POSPrinter\\QV-C47II", client, sink));
    // The block's port name, at most 1023 characters and a zero.
    std::vector<char16_t> name(1024, u'x');
    std::intptr_t out = 0;
    EXPECT_EQ(port.IoControl(0x4007000C, 0, 0, name.data(), 5, &out), 0);
    EXPECT_EQ(std::u16string(name.data()), u"COM3");
    EXPECT_EQ(out, 5);

    portrelay::CPortIO io;
    ASSERT_TRUE(io.Initialise(&port, &sink));
    EXPECT_EQ(io.Load("POSPrinter\\QV-C47II", kTests), PORT_OK);
    // A COM port needs the group to tell serial from Bluetooth.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, (kDevices + std::u16string(u"POSPrinter\\QV-C47II")).c_str(), 0,
                            KEY_SET_VALUE, &key),
              0);
    EXPECT_EQ(RegDeleteValueW(key, u"GroupID"), 0);
    RegCloseKey(key);
    EXPECT_EQ(io.Load("POSPrinter\\QV-C47II", kTests), PORT_E_RESOURCE);
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kDevices + std::u16string(u"POSPrinter\\QV-C47II"), u"GroupID",
                                 u"Ptrs_E"),
              0);
    // A library without IsPortAlive, one that is no plain name, one that is missing.
    for (const char16_t* library : {u"ScriptedPortIoNoAlive.so", u"../tests/ScriptedPortIo.so", u"Absent.so"}) {
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, portrelay::kRelayKey, u"COM", library), 0);
        EXPECT_EQ(io.Load("POSPrinter\\QV-C47II", kTests), PORT_E_LIBRARY) << plat::toUtf8(library);
    }
}

TEST(PortMutex, NamesThePortNumberAndPrefix)
{
    struct Case {
        const char* port;
        const char16_t* suffix;
    } cases[] = {{"COM3", u"COM30QV"}, {"LPT1", u"LPT11QV"}, {"USB1QV", u"USB1QV"}, {"NET:10.0.0.2KD", u"10.0.0.20KD"}};
    for (const Case& c : cases) {
        portrelay::PortName name;
        ASSERT_EQ(portrelay::parsePortString(c.port, false, name), PORT_OK);
        EXPECT_EQ(portrelay::portMutexSuffix(name), c.suffix) << c.port;
    }
}

}   // namespace
