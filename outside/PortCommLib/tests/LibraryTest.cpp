// PortCommLib.so bound by name, the way its callers bind it, and driven against the simulated
// printer in this process, over loopback TCP and over a pseudo-terminal.
#include "outside/PortCommLib/PortCommLib.h"
#include "outside/devsim/Printer.h"
#include "outside/devsim/TcpServer.h"
#include "outside/testing/OutsideTesting.h"

#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// One list drives both the declaration of the pointers in Api and their binding in api(), so a new
// entry point is added here once. Each name is also the text looked up in the library and must
// match the exported name letter for letter. A name missing from the library stops every test in
// SetUp().
#define REQUIRED_ENTRIES(X)                                                                                  \
    X(QVC_EnumPort)                                                                                          \
    X(QVC_AddPort) X(QVC_RemovePort) X(QVC_SetPort) X(QVC_GetPort) X(QVC_PortSetting) X(QVC_Open)            \
        X(QVC_Close) X(QVC_Read) X(QVC_Write) X(QVC_GetStatus) X(QVC_Initialize) X(QVC_Purge) X(QVC_Reset)   \
            X(QVC_RegisterStatusProc) X(QVC_UnregisterStatusProc) X(QVC_CommunicationTest)                   \
                X(QVC_EnumDevPort) X(QVC_Backup) X(QVC_Restore) X(QVC_FileCheck) X(QVC_SetDisableOffOffline) \
                    X(QVC_SetResponseACK) X(QVC_GetDeviceName) X(QVC_GetPortName) X(QVC_SetFlowCtrlForced)   \
                        X(QVC_Terminate) X(QVC_GetSerialNumber) X(QVC_GetAccessVersion) X(QVC_FindPort)      \
                            X(QVC_RegisterDeviceStateCallback) X(QVC_UnregisterDeviceStateCallback)          \
                                X(QVC_RecoverySending) X(QVC_ReopenPort) X(QVC_GetFirmVersion)               \
                                    X(QVC_SetModelType) X(QVC_IsWatermarkSupported) X(QVC_IsARPSupported)    \
                                        X(QVC_SetPortConnector) X(QVC_IsSupported)                           \
                                            X(QVC_IsPortConnectorEnabled) X(QVC_RegisterBatStatusProc)       \
                                                X(QVC_UnregisterBatStatusProc) X(QVC_IsEnableCommand)        \
                                                    X(QVC_SetCaller) X(QVC_GetCaller)
// Names that may be absent without stopping the other tests; BindsEveryEntryPointByName reports
// them.
#define OPTIONAL_ENTRIES(X)                                                                                  \
    X(QVC_RegistRawStatusCallBack)                                                                           \
    X(QVC_UnregistRawStatusCallback) X(QVC_RegistReciveDataCallBack) X(QVC_UnregistReciveDataCallBack)

// The library's entry points as pointers, bound once for the whole test program.
struct Api {
// The type comes from the declaration in PortCommLib.h. decltype does not use the function itself,
// so the test program need not link against the library. The leading :: is needed because the
// member has the same name as the function.
#define DECLARE(n) decltype(&::n) n = nullptr;
    REQUIRED_ENTRIES(DECLARE)
    OPTIONAL_ENTRIES(DECLARE)
#undef DECLARE
        std::vector<std::string> missingRequired,
        missingOptional;
    // Empty when the library was loaded; SetUp() goes by this.
    std::string loadError;
};

// Loads the library on the first call and hands out the same pointers from then on. The handle is
// not closed, so the pointers stay good until the program ends. Failures are recorded instead of
// asserted, because the function returns a value; SetUp() turns them into test failures.
const Api& api()
{
    static Api a = [] {
        Api x;
        // RTLD_NOW resolves the library's own references at load time, so an unresolved function
        // shows up in loadError and not in the middle of a test. RTLD_LOCAL keeps its symbols out
        // of the look-ups of other modules, so the entry points are reached through dlsym.
        void* h = dlopen(POS_BIN_DIR "/PortCommLib.so", RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            x.loadError = dlerror();
            return x;
        }
// #n turns the name into the text for dlsym. If nothing is found, the pointer stays null and the
// name goes into the given list.
#define BIND_INTO(list, n)                                                                                   \
    x.n = reinterpret_cast<decltype(&::n)>(dlsym(h, #n));                                                    \
    if (!x.n) x.list.push_back(#n);
#define BIND_REQUIRED(n) BIND_INTO(missingRequired, n)
#define BIND_OPTIONAL(n) BIND_INTO(missingOptional, n)
        REQUIRED_ENTRIES(BIND_REQUIRED)
        OPTIONAL_ENTRIES(BIND_OPTIONAL)
#undef BIND_OPTIONAL
#undef BIND_REQUIRED
#undef BIND_INTO
        return x;
    }();
    return a;
}

using Bytes = std::vector<std::uint8_t>;
Bytes text(const std::string& t) { return Bytes(t.begin(), t.end()); }
// The identity replies end in a NUL that ask() hands back with the text, so the expected bytes
// need it too: "_RC-80T" becomes eight bytes.
Bytes withNul(const std::string& t)
{
    Bytes b = text(t);
    b.push_back(0);
    return b;
}

std::string join(const std::vector<std::string>& v)
{
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : ", ") + x;
    return s;
}

// Builds a record by hand. The copies bring no terminator of their own; the memset supplies it, so
// each text must be shorter than its field. The line settings are 9600 baud, 8 data bits, 1 stop
// bit, parity 0 from the memset, and flow 2, for which the serial transport turns on no flow
// control.
PortEntry entryFor(const char16_t* kind, const std::string& name, const std::string& path)
{
    PortEntry e;
    std::memset(&e, 0, sizeof e);
    std::u16string k = kind, n = plat::toUtf16(name), p = plat::toUtf16(path);
    std::copy(k.begin(), k.end(), e.szInterface);
    std::copy(n.begin(), n.end(), e.szPortName);
    std::copy(p.begin(), p.end(), e.szPortPath);
    e.nBaudRate = 9600;
    e.nDataBits = 8;
    e.nStopBits = 1;
    e.nFlowControl = 2;
    return e;
}

// Stops at the NUL or at the end of the array, so a field filled to the last character is read
// whole and not beyond.
std::u16string field(const WCHAR (&f)[QVC_TEXT])
{
    size_t n = 0;
    while (n < QVC_TEXT && f[n]) ++n;
    return std::u16string(f, n);
}

using outtest::eventually;
using outtest::eventuallyAdvancing;

// What the raw status callback heard, and on which thread.
struct Heard {
    // Guards the members below: the callback fills them on the library's thread while the test
    // reads them on its own.
    std::mutex m;
    std::vector<DWORD> types;
    std::vector<Bytes> statuses;
    std::vector<DWORD> aux;
    std::thread::id thread;
    bool has(DWORD type)
    {
        std::lock_guard<std::mutex> l(m);
        return std::find(types.begin(), types.end(), type) != types.end();
    }
    // Whether a type-1 report came after the last type-999 one.
    bool backAfterGone()
    {
        std::lock_guard<std::mutex> l(m);
        // Searches from the end. For AUTOMATIC, GONE, AUTOMATIC the last GONE is found at the
        // second place from the back, and the range before it holds an AUTOMATIC, so the answer is
        // true. For AUTOMATIC, GONE that range is empty and the answer is false, as it is without
        // any GONE.
        auto gone = std::find(types.rbegin(), types.rend(), QVC_STATUS_GONE);
        return gone != types.rend() && std::find(types.rbegin(), gone, QVC_STATUS_AUTOMATIC) != gone;
    }
};

// The type decides what data points to: four status bytes for an automatic report, a DWORD for an
// auxiliary one. For other types data is not touched. The values are copied under the lock, so the
// test can look at them later.
int onRawStatus(DWORD type, void* data, void* context)
{
    auto* h = static_cast<Heard*>(context);
    std::lock_guard<std::mutex> l(h->m);
    h->types.push_back(type);
    h->thread = std::this_thread::get_id();
    if (type == QVC_STATUS_AUTOMATIC)
        h->statuses.emplace_back(static_cast<BYTE*>(data), static_cast<BYTE*>(data) + 4);
    if (type == QVC_STATUS_AUXILIARY) h->aux.push_back(*static_cast<DWORD*>(data));
    return 0;
}

struct Received {
    std::mutex m;
    std::vector<Bytes> blocks;
    std::thread::id thread;
    // What onReceive() answers: TRUE takes the block, FALSE leaves it to the reader.
    BOOL take = TRUE;
};

// Keeps a copy of each block, also of those it declines, so blocks counts the offers and not the
// blocks taken.
BOOL onReceive(const BYTE* data, DWORD length, void*, void* context)
{
    auto* r = static_cast<Received*>(context);
    std::lock_guard<std::mutex> l(r->m);
    r->blocks.emplace_back(data, data + length);
    r->thread = std::this_thread::get_id();
    return r->take;
}

// Every test gets a fresh machine root (the port list and lock files live there) and leaves the
// library without a port or callbacks.
class PortCommLibTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here makes the framework skip the test body, so no test runs with a
        // required pointer that is null.
        ASSERT_TRUE(api().loadError.empty()) << api().loadError;
        ASSERT_TRUE(api().missingRequired.empty()) << "missing: " << join(api().missingRequired);
        m_machine.emplace("portcommlib-test");
        m_root = m_machine->path();
    }
    void TearDown() override
    {
        // The library is shut down while the machine root still stands, since its port list and
        // lock files live there; the root goes last.
        api().QVC_Terminate();
        api().QVC_UnregistRawStatusCallback();
        m_machine.reset();
    }
    // ASSERT leaves just this helper, not the test that calls it: the test is marked as failed but
    // runs on.
    void writePortList(const std::string& text) { ASSERT_TRUE(outtest::writePortList(text)); }
    // Sends bytes and reads one reply (up to its NUL or the time-out).
    Bytes ask(const Bytes& request, DWORD timeoutMs = 2000)
    {
        // EXPECT is used here because ASSERT cannot be used in a function that returns a value.
        DWORD n = 0;
        EXPECT_EQ(api().QVC_Write(request.data(), static_cast<DWORD>(request.size()), &n, 1000), QVC_SUCCESS);
        EXPECT_EQ(n, request.size());
        Bytes out;
        BYTE buf[256];
        DWORD got = 0;
        DWORD r = api().QVC_Read(buf, sizeof buf, &got, timeoutMs);
        // A partial read counts as a reply too, since its bytes did arrive. Other results give an
        // empty block, which then fails the caller's comparison.
        if (r == QVC_SUCCESS || r == QVC_ERR_PARTIAL) out.assign(buf, buf + got);
        return out;
    }
    std::optional<outtest::MachineRoot> m_machine;
    std::string m_root;
};

TEST_F(PortCommLibTest, BindsEveryEntryPointByName)
{
    // SetUp already failed on a missing required name; the optional ones are offered too.
    EXPECT_TRUE(api().missingOptional.empty()) << "missing: " << join(api().missingOptional);
}

// The three ways to the simulated printer the tests reach.
enum class Way { InProcess, Tcp, Pty };
struct WayRow {
    const char* name;
    Way way;
};
const WayRow kWays[] = {
    /* 0 */ {"in-process SIM", Way::InProcess},
    /* 1 */ {"loopback TCP", Way::Tcp},
    /* 2 */ {"pseudo-terminal serial", Way::Pty},
};

// A printer of the test's own for the TCP and serial ways, and the record that reaches it.
struct Rig {
    std::unique_ptr<devsim::Printer> printer;
    std::unique_ptr<devsim::TcpServer> server;
    std::unique_ptr<devsim::PtyEndpoint> pty;
    PortEntry entry{};
    // Prepares the printer for one way and the record that leads to it; on failure it returns
    // false with the reason in error. For the in-process way there is just a record: the library
    // makes that printer itself when the port is opened, so printer stays null.
    bool make(Way way, std::string* error)
    {
        if (way == Way::InProcess) {
            entry = entryFor(u"USB", "SIM1", "sim://RC80T/SIM1");
            return true;
        }
        devsim::Options o;
        o.modelsFolder = POS_BIN_DIR "/devsim-models";
        printer = devsim::Printer::create("RC80T", o, error);
        if (!printer) return false;
        if (way == Way::Tcp) {
            // Port 0 asks for a free port, so parallel test runs do not collide; the record then
            // takes the real number from server->port().
            server = devsim::TcpServer::start(*printer, "127.0.0.1", 0, error);
            if (!server) return false;
            entry = entryFor(u"NET", "127.0.0.1:" + std::to_string(server->port()), "");
        } else {
            pty = devsim::PtyEndpoint::open(*printer, error);
            if (!pty) return false;
            // The terminal's path differs from run to run, so it travels in the path field while
            // the name is fixed.
            entry = entryFor(u"SERIAL", "pty", pty->slavePath());
        }
        return true;
    }
    ~Rig()
    {
        // The server and the terminal were started on *printer, so they have to go before it does.
        server.reset();
        pty.reset();
    }
};

TEST_F(PortCommLibTest, TalksToThePrinterOnEveryWay)
{
    for (const WayRow& row : kWays) {
        SCOPED_TRACE(row.name);
        Rig rig;
        std::string error;
        ASSERT_TRUE(rig.make(row.way, &error)) << error;
        const Api& a = api();

        // The communication test names the printer in the record it was given, and the status
        // callback hears nothing of the connection made for it.
        Heard heard;
        // Registered before the communication test, or the check that nothing was heard would
        // prove nothing.
        ASSERT_EQ(a.QVC_RegistRawStatusCallBack(onRawStatus, &heard), QVC_SUCCESS);
        // The test writes the names into the record it is given, so it gets a copy and rig.entry
        // stays as it was made.
        PortEntry tested = rig.entry;
        ASSERT_EQ(a.QVC_CommunicationTest(&tested), QVC_SUCCESS);
        EXPECT_EQ(field(tested.szDeviceName), u"RC-80T");
        EXPECT_EQ(field(tested.szSoftwareVersion), u"2.04 TLV");
        EXPECT_TRUE(heard.types.empty());

        ASSERT_EQ(a.QVC_SetPort(&rig.entry), QVC_SUCCESS);
        PortEntry back{};
        ASSERT_EQ(a.QVC_GetPort(&back), QVC_SUCCESS);
        EXPECT_EQ(field(back.szPortName), field(rig.entry.szPortName));
        ASSERT_EQ(a.QVC_Open(1), QVC_SUCCESS);
        // The port is already open in this library, which is told apart from a device that is busy
        // elsewhere.
        EXPECT_EQ(a.QVC_Open(1), QVC_ERR_ALREADY_OPEN);

        // Nothing waiting: a read that gets nothing in time says so.
        BYTE buf[64];
        // Starts at 99 so that the 0 expected below must have been written by the library.
        DWORD got = 99;
        EXPECT_EQ(a.QVC_Read(buf, sizeof buf, &got, 20), QVC_ERR_TIMEOUT);
        EXPECT_EQ(got, 0u);

        // Automatic status goes to the callback on the library's thread, not to the reader.
        ASSERT_EQ(a.QVC_Initialize(), QVC_SUCCESS);
        // The report arrives on another thread at a time of its own, so the test waits for it
        // instead of looking once.
        ASSERT_TRUE(eventually([&] { return heard.has(QVC_STATUS_AUTOMATIC); }));
        {
            std::lock_guard<std::mutex> l(heard.m);
            // 0x10 is 0001 0000, which fits the head pattern 0xx1xx00 with its free bits clear;
            // the three zero bytes fit the body pattern 0xx0xxxx.
            EXPECT_EQ(heard.statuses.front(), (Bytes{0x10, 0, 0, 0}));
            EXPECT_NE(heard.thread, std::this_thread::get_id());
            ASSERT_FALSE(heard.aux.empty());
            // The mask leaves the two flags of interest, so further bits in the report do not
            // disturb the comparison.
            EXPECT_EQ(heard.aux.back() & (QVC_AUX_OPEN | QVC_AUX_PRESENT), QVC_AUX_OPEN | QVC_AUX_PRESENT);
        }
        DWORD status = 0xFFFF;
        EXPECT_EQ(a.QVC_GetStatus(&status), QVC_SUCCESS);
        // The same report as one number: the first byte, 0x10, is the lowest, and the three zero
        // bytes above it add nothing.
        EXPECT_EQ(status, 0x10u);

        // Write and read: identity and real-time status replies come back whole, also with the
        // flow control forced for a real-time request.
        EXPECT_EQ(ask({0x1D, 'I', 'C'}), withNul("_RC-80T"));
        EXPECT_EQ(a.QVC_SetFlowCtrlForced(1), QVC_SUCCESS);
        // The reply 0x12 is 0001 0010. Its lowest two bits are not 00, so it does not fit the head
        // of an automatic report and goes to the reader.
        EXPECT_EQ(ask({0x10, 0x04, 1}), (Bytes{0x12}));
        EXPECT_EQ(a.QVC_SetFlowCtrlForced(0), QVC_SUCCESS);

        // Purge drops what was not read: one byte of a reply is taken, the rest purged.
        DWORD n = 0;
        Bytes req{0x1D, 'I', 'D'};
        ASSERT_EQ(a.QVC_Write(req.data(), 3, &n, 1000), QVC_SUCCESS);
        // Room for one byte takes the '_' and leaves the rest of the reply waiting, which gives
        // the purge something to drop.
        ASSERT_EQ(a.QVC_Read(buf, 1, &got, 2000), QVC_SUCCESS);
        EXPECT_EQ(buf[0], '_');
        EXPECT_EQ(a.QVC_Purge(), QVC_SUCCESS);
        EXPECT_EQ(a.QVC_Read(buf, sizeof buf, &got, 0), QVC_ERR_TIMEOUT);
        // A fresh request gets a clean reply, so no remains of the purged one come before it.
        EXPECT_EQ(ask({0x1D, 'I', 'C'}), withNul("_RC-80T"));

        // A block that begins with a registered prefix goes to its procedure; the rest stays.
        Received rx;
        void* reg = nullptr;
        const BYTE prefix[] = {'_', 'T', 'A', 'L'};
        // The handle in reg is what unregisters this prefix later, and &rx comes back to
        // onReceive() as its context.
        ASSERT_EQ(a.QVC_RegistReciveDataCallBack(prefix, 4, onReceive, &reg, &rx), QVC_SUCCESS);
        // Two requests in one write bring two replies in a row, "_TALVO" and "_RC-80T", each with
        // its NUL. The first begins with the prefix and goes to onReceive(), so the reader sees
        // the second alone.
        EXPECT_EQ(ask({0x1D, 'I', 'B', 0x1D, 'I', 'C'}), withNul("_RC-80T"));
        ASSERT_TRUE(eventually([&] {
            std::lock_guard<std::mutex> l(rx.m);
            return !rx.blocks.empty();
        }));
        {
            std::lock_guard<std::mutex> l(rx.m);
            // The procedure gets the whole block, with the prefix it was matched by and the
            // closing NUL.
            EXPECT_EQ(rx.blocks.front(), withNul("_TALVO"));
            EXPECT_NE(rx.thread, std::this_thread::get_id());
        }
        // A procedure that declines leaves the block to the reader.
        rx.take = FALSE;
        EXPECT_EQ(ask({0x1D, 'I', 'B'}), withNul("_TALVO"));
        EXPECT_EQ(a.QVC_UnregistReciveDataCallBack(reg), QVC_SUCCESS);
        // The first call used up the registration, so the same handle is no longer known.
        EXPECT_EQ(a.QVC_UnregistReciveDataCallBack(reg), QVC_ERR_NOT_FOUND);

        // Line settings reach a serial port at once; a speed it cannot take is refused.
        PortEntry settings = rig.entry;
        settings.nBaudRate = 19200;
        settings.nParity = 2;
        EXPECT_EQ(a.QVC_PortSetting(&settings), QVC_SUCCESS);
        settings.nBaudRate = 12345;
        // 12345 is not in the serial transport's speed table. The other two ways inherit the
        // applySettings() that accepts everything, so they return success.
        EXPECT_EQ(a.QVC_PortSetting(&settings), row.way == Way::Pty ? QVC_ERR_ARGUMENT : QVC_SUCCESS);
        ASSERT_EQ(a.QVC_GetPort(&back), QVC_SUCCESS);
        // A refused setting leaves the record as it was: the serial port still shows 19200, while
        // the other ways have stored 12345.
        EXPECT_EQ(back.nBaudRate, row.way == Way::Pty ? 19200 : 12345);
        // Back to the first settings before talking again; the reply below shows that the port
        // still works after the changes.
        settings.nParity = 0;
        settings.nBaudRate = 9600;
        EXPECT_EQ(a.QVC_PortSetting(&settings), QVC_SUCCESS);
        EXPECT_EQ(ask({0x10, 0x04, 1}), (Bytes{0x12}));

        WCHAR name[64];
        // The size is given in characters, 64, not in bytes.
        EXPECT_EQ(a.QVC_GetSerialNumber(name, 64), QVC_SUCCESS);
        EXPECT_EQ(std::u16string(name), u"T8A0012345");

        EXPECT_EQ(a.QVC_Close(), QVC_SUCCESS);
        // A closed port is told apart from a quiet one, which would give QVC_ERR_TIMEOUT.
        EXPECT_EQ(a.QVC_Read(buf, sizeof buf, &got, 0), QVC_ERR_NOT_OPEN);
        // The library holds the address of heard, which ends with this round of the loop, so the
        // callback has to go first.
        a.QVC_UnregistRawStatusCallback();
        EXPECT_EQ(a.QVC_Terminate(), QVC_SUCCESS);
    }
}

// The device-state callback's reports as digits.
struct States {
    // Guards digits, which the callback extends while the test reads it.
    std::mutex m;
    std::string digits;
    std::string seen()
    {
        std::lock_guard<std::mutex> l(m);
        return digits;
    }
    void clear()
    {
        std::lock_guard<std::mutex> l(m);
        digits.clear();
    }
} states;

void onDeviceState(DWORD state, void* context)
{
    auto* s = static_cast<States*>(context);
    std::lock_guard<std::mutex> l(s->m);
    // One character for each report, so the order and the number of reports can be compared as one
    // text. This holds for states 0 to 9.
    s->digits += static_cast<char>('0' + state);
}

// A setting that needs a restart takes the printer away; the status callback says so, and says
// when it is back, all on the test's clock.
TEST_F(PortCommLibTest, ReportsARestartAndTheWayBack)
{
    for (const WayRow& row : kWays) {
        if (row.way == Way::Pty) continue;   // a serial line does not tell that the printer went away
        SCOPED_TRACE(row.name);
        // Declared before the rig, so that the clock outlives the printer and the server that run
        // by it.
        plat::ManualClock clock;
        plat::ScopedClock use(clock);
        Rig rig;
        std::string error;
        ASSERT_TRUE(rig.make(row.way, &error)) << error;
        const Api& a = api();
        Heard heard;
        ASSERT_EQ(a.QVC_RegistRawStatusCallBack(onRawStatus, &heard), QVC_SUCCESS);
        ASSERT_EQ(a.QVC_RegisterDeviceStateCallback(onDeviceState, &states), QVC_SUCCESS);
        ASSERT_EQ(a.QVC_SetPort(&rig.entry), QVC_SUCCESS);
        ASSERT_EQ(a.QVC_Open(1), QVC_SUCCESS);
        ASSERT_EQ(a.QVC_Initialize(), QVC_SUCCESS);
        ASSERT_TRUE(eventually([&] { return heard.has(QVC_STATUS_AUTOMATIC); }));

        if (row.way == Way::InProcess) {
            // Through the printer's own setting mode, as the utility does it.
            DWORD n = 0;
            // The two bytes after 'E' count what follows, low byte first: 3, 0 for the three bytes
            // 1, 'I', 'N', and below 4, 0 for 2, 'O', 'U', 'T'. A changed text needs a changed
            // count.
            Bytes in{0x1D, '(', 'E', 3, 0, 1, 'I', 'N'};
            ASSERT_EQ(a.QVC_Write(in.data(), static_cast<DWORD>(in.size()), &n, 1000), QVC_SUCCESS);
            Bytes out{0x1D, '(', 'E', 4, 0, 2, 'O', 'U', 'T'};
            ASSERT_EQ(a.QVC_Write(out.data(), static_cast<DWORD>(out.size()), &n, 1000), QVC_SUCCESS);
        } else {
            // Here the printer belongs to the test, so the setting can be changed on it directly
            // without going through the port.
            rig.printer->setSetting("Setting/Interface/InterfaceSelect", "1");
        }
        ASSERT_TRUE(eventually([&] { return heard.has(QVC_STATUS_GONE); }));
        BYTE buf[8];
        DWORD got = 0;
        // Even with no time to wait, the read tells a lost printer from one that has nothing to
        // say.
        EXPECT_EQ(a.QVC_Read(buf, sizeof buf, &got, 0), QVC_ERR_DISCONNECTED);

        // Back after the restart time on the test clock; the library finds it again by itself.
        ASSERT_TRUE(eventuallyAdvancing(clock, 100, [&] { return heard.backAfterGone(); })) << "not back";
        // A time-out is the good answer here: the port is connected again and merely has no data.
        EXPECT_EQ(a.QVC_Read(buf, sizeof buf, &got, 0), QVC_ERR_TIMEOUT);
        // There, gone, there again. Comparing the whole text also rules out repeated reports.
        EXPECT_EQ(states.seen(), "101");
        a.QVC_UnregistRawStatusCallback();
        EXPECT_EQ(a.QVC_UnregisterDeviceStateCallback(), QVC_SUCCESS);
        a.QVC_Terminate();
        // states is shared by the rounds of this loop, so it has to be empty before the next one
        // compares it.
        states.clear();
    }
}

TEST_F(PortCommLibTest, ListsPortsWithTheSizeProtocol)
{
    // SIM2 carries a spooler queue mark, which the origin and path checks below depend on. Neither
    // simulated target names a port after the model; the listing adds that part.
    writePortList("[SIM1]\nKind=USB\nTarget=sim://RC80T\n"
                  "[SIM2]\nKind=BT\nTarget=sim://RC58M\nSpoolerQueue=1\n"
                  "[Broken]\nKind=USB\nTarget=/etc/passwd\n");
    const Api& a = api();
    DWORD count = 0;
    // Without an array the call just counts, and the caller then makes room for that many.
    ASSERT_EQ(a.QVC_EnumPort(nullptr, 0, &count, 0), QVC_SUCCESS);
    ASSERT_GE(count, 2u);   // USB printers of this machine come after the list's ports

    // Too little room: the needed count comes back and only the room is filled.
    std::vector<PortEntry> records(count);
    // The call takes an array of pointers to records, so records must not grow after this, or the
    // pointers would point to its old place.
    std::vector<PortEntry*> ptrs;
    for (auto& r : records) ptrs.push_back(&r);
    std::memset(records.data(), 0, records.size() * sizeof(PortEntry));
    DWORD needed = 0;
    // Too little room is still a success, so a caller has to compare needed with its room to
    // notice it.
    ASSERT_EQ(a.QVC_EnumPort(ptrs.data(), 1, &needed, 0), QVC_SUCCESS);
    EXPECT_EQ(needed, count);
    EXPECT_EQ(field(records[0].szPortName), u"SIM1");
    // The record was zeroed above, so an empty name shows that the call did not write past the
    // room of one.
    EXPECT_EQ(field(records[1].szPortName), u"");

    ASSERT_EQ(a.QVC_EnumPort(ptrs.data(), count, &needed, 0), QVC_SUCCESS);
    EXPECT_EQ(field(records[0].szInterface), u"USB");
    EXPECT_EQ(field(records[0].szDeviceName), u"RC-80T");   // asked while listing
    EXPECT_EQ(field(records[1].szInterface), u"BT");
    EXPECT_EQ(field(records[1].szDeviceName), u"RC-58M");
    EXPECT_EQ(field(records[1].szPortPath), u"sim://RC58M/SIM2");
    // A print spooler queue's port: made from a queue and reached by its path.
    EXPECT_EQ(records[0].nOrigin, 0);
    EXPECT_EQ(records[0].bUsePortPath, 0);
    EXPECT_EQ(records[1].nOrigin, 3);
    EXPECT_EQ(records[1].bUsePortPath, 1);

    // Device ports of one kind, in the kind text asked for.
    struct DevRow {
        // The kind text goes in as it stands and is expected back the same in each listed record,
        // so "COM" and "SERIAL" are rows of their own.
        const char16_t* kind;
        DWORD result;
        const char16_t* firstListed;   // the list's port of that kind, when there is one
    };
    const DevRow rows[] = {
        /* 0 */ {u"USB", QVC_SUCCESS, u"SIM1"},
        /* 1 */ {u"BT", QVC_SUCCESS, u"SIM2"},
        /* 2 */ {u"COM", QVC_SUCCESS, nullptr},
        /* 3 */ {u"SERIAL", QVC_SUCCESS, nullptr},
        /* 4 */ {u"LPT", QVC_SUCCESS, nullptr},
        /* 5 */ {u"NET", QVC_SUCCESS, nullptr},
        /* 6 */ {u"XYZ", QVC_ERR_ARGUMENT, nullptr},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        DWORD n = 0;
        ASSERT_EQ(a.QVC_EnumDevPort(rows[i].kind, nullptr, 0, &n), rows[i].result);
        // With a refused kind there is no list to look at.
        if (rows[i].result != QVC_SUCCESS) continue;
        // One place more than the count, so a second call that found an extra port would show it
        // in again; it also keeps the array from being empty when n is 0.
        std::vector<PortEntry> devs(n + 1);
        std::vector<PortEntry*> p;
        for (auto& d : devs) p.push_back(&d);
        DWORD again = 0;
        ASSERT_EQ(a.QVC_EnumDevPort(rows[i].kind, p.data(), n + 1, &again), QVC_SUCCESS);
        EXPECT_EQ(again, n);
        // Starts as true when the row names no port, since what this machine has of that kind is
        // unknown.
        bool found = !rows[i].firstListed;
        for (DWORD k = 0; k < n; ++k) {
            EXPECT_EQ(field(devs[k].szInterface), rows[i].kind);
            if (rows[i].firstListed && field(devs[k].szPortName) == rows[i].firstListed) found = true;
        }
        EXPECT_TRUE(found);
    }

    // Added ports join the list; removed ones leave it.
    PortEntry added = entryFor(u"NET", "127.0.0.1:9101", "");
    ASSERT_EQ(a.QVC_AddPort(&added), QVC_SUCCESS);
    PortEntry found{};
    EXPECT_EQ(a.QVC_FindPort(u"127.0.0.1:9101", &found), QVC_SUCCESS);
    // The path is put together from the address and the port's name. Here the name is itself host
    // and port, so the same text stands there twice.
    EXPECT_EQ(field(found.szPortPath), u"tcp://127.0.0.1:9101/127.0.0.1:9101");
    EXPECT_EQ(a.QVC_RemovePort(&added), QVC_SUCCESS);
    EXPECT_EQ(a.QVC_RemovePort(&added), QVC_ERR_NOT_FOUND);
    // A name that would climb out of a folder when used as a file name is refused.
    PortEntry unsafe = entryFor(u"USB", "../x", "");
    EXPECT_EQ(a.QVC_AddPort(&unsafe), QVC_ERR_ARGUMENT);
}

TEST_F(PortCommLibTest, AnswersFromThePrintersCapabilities)
{
    const Api& a = api();
    struct Row {
        const char* path;
        DWORD feature;
        DWORD expected;
        // The reason for the expected answer, shown when the row fails.
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {"sim://RC80T/A", QVC_FEATURE_AUTOCUTTER, 1, "RC80T lists autocutter"},
        /* 1 */ {"sim://RC58M/B", QVC_FEATURE_AUTOCUTTER, 0, "RC58M has none"},
        /* 2 */ {"sim://RC58M/B", QVC_FEATURE_BLUETOOTH, 1, "RC58M is a Bluetooth model"},
        /* 3 */ {"sim://RC58M/B", QVC_FEATURE_BATTERY, 1, "RC58M lists battery"},
        /* 4 */ {"sim://RC80T/A", QVC_FEATURE_WATERMARK, 0, "not listed"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i) + ": " + rows[i].source);
        // The interface text is USB in each row, so the Bluetooth answer in row 2 comes from the
        // model and not from the record.
        PortEntry e = entryFor(u"USB", "x", rows[i].path);
        ASSERT_EQ(a.QVC_SetPort(&e), QVC_SUCCESS);
        // 7 is neither yes nor no, so the answer below must have been written by the call.
        DWORD v = 7;
        // The answer depends on the connected printer, so before the port is open there is none,
        // although the record names the model.
        EXPECT_EQ(a.QVC_IsSupported(rows[i].feature, &v), QVC_ERR_NOT_OPEN);
        ASSERT_EQ(a.QVC_Open(0), QVC_SUCCESS);
        EXPECT_EQ(a.QVC_IsSupported(rows[i].feature, &v), QVC_SUCCESS);
        EXPECT_EQ(v, rows[i].expected);
        a.QVC_Close();
    }
    // Over the network the library asks the printer: its type id tells of the autocutter.
    Rig rig;
    std::string error;
    ASSERT_TRUE(rig.make(Way::Tcp, &error)) << error;
    ASSERT_EQ(a.QVC_SetPort(&rig.entry), QVC_SUCCESS);
    ASSERT_EQ(a.QVC_Open(0), QVC_SUCCESS);
    DWORD cut = 7;
    // The TCP transport has no list of capability names of its own, unlike the simulated one, so
    // this takes the other path to the same answer.
    EXPECT_EQ(a.QVC_IsSupported(QVC_FEATURE_AUTOCUTTER, &cut), QVC_SUCCESS);
    EXPECT_EQ(cut, 1u);
    a.QVC_Close();

    PortEntry e = entryFor(u"USB", "x", "sim://RC80T/A");
    ASSERT_EQ(a.QVC_SetPort(&e), QVC_SUCCESS);
    ASSERT_EQ(a.QVC_Open(0), QVC_SUCCESS);
    DWORD v = 7;
    // A feature number the library does not know is an error, while a known feature the printer
    // lacks is a success with 0.
    EXPECT_EQ(a.QVC_IsSupported(999, &v), QVC_ERR_NOT_SUPPORTED);
    EXPECT_EQ(a.QVC_IsEnableCommand(1, 14, 73, &v), QVC_SUCCESS);
    EXPECT_EQ(v, 0u);
    a.QVC_Terminate();
}

TEST_F(PortCommLibTest, RefusesWhatItCannotDo)
{
    const Api& a = api();
    BYTE buf[4];
    DWORD n = 0;
    PortEntry e = entryFor(u"USB", "x", "sim://RC80T/A");
    struct Row {
        const char* name;
        DWORD result;
        DWORD expected;
    };
    // The calls run while this array is being built, from top to bottom as a braced list
    // guarantees. Rows 0 and 1 need a library without a port, so they must stay ahead of row 7,
    // which sets one. From there on the comma expressions change e and the port before the call
    // whose result counts. Moving a row can change what the others see.
    const Row rows[] = {
        /*  0 */ {"read without a port", a.QVC_Read(buf, 4, &n, 0), QVC_ERR_NOT_OPEN},
        /*  1 */ {"open without a port", a.QVC_Open(0), QVC_ERR_NOT_OPEN},
        /*  2 */
        {"null raw callback", a.QVC_RegistRawStatusCallBack(nullptr, nullptr), QVC_ERR_NULL_CALLBACK},
        /*  3 */
        {"null receive callback", a.QVC_RegistReciveDataCallBack(buf, 1, nullptr, nullptr, nullptr),
         QVC_ERR_NULL_CALLBACK},
        /*  4 */
        {"empty prefix", a.QVC_RegistReciveDataCallBack(buf, 0, onReceive, nullptr, nullptr),
         QVC_ERR_ARGUMENT},
        /*  5 */ {"null status proc", a.QVC_RegisterStatusProc(nullptr, nullptr), QVC_ERR_NULL_CALLBACK},
        /*  6 */ {"null record", a.QVC_SetPort(nullptr), QVC_ERR_ARGUMENT},
        /*  7 */ {"open mode 2", (a.QVC_SetPort(&e), a.QVC_Open(2)), QVC_ERR_ARGUMENT},
        /*  8 */
        {"unknown model", (e = entryFor(u"USB", "y", "sim://NOPE/y"), a.QVC_SetPort(&e), a.QVC_Open(0)),
         QVC_ERR_OPEN_FAILED},
        /*  9 */
        {"plain file as device", (e = entryFor(u"SERIAL", "null", "/dev/../etc/passwd"), a.QVC_SetPort(&e)),
         QVC_ERR_ARGUMENT},
        /* 10 */ {"null count", a.QVC_EnumPort(nullptr, 0, nullptr, 0), QVC_ERR_ARGUMENT},
        /* 11 */ {"relative back-up file", a.QVC_Backup(u"ports.bak"), QVC_ERR_ARGUMENT},
    };
    // By now the calls are done; this just compares the stored results.
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(rows[i].result, rows[i].expected) << "row " << i << ": " << rows[i].name;

    // Two opens of one port: the exclusive one keeps the other out.
    e = entryFor(u"USB", "x", "sim://RC80T/A");
    // The rows above left refused records behind, so a good port is set again.
    ASSERT_EQ(a.QVC_SetPort(&e), QVC_SUCCESS);
    ASSERT_EQ(a.QVC_Open(1), QVC_SUCCESS);
    // An equal record, so the library can tell that it means the port it already holds open
    // exclusively.
    PortEntry other = e;
    EXPECT_EQ(a.QVC_CommunicationTest(&other), QVC_SUCCESS) << "the open port itself is used";
    a.QVC_Terminate();
}

TEST_F(PortCommLibTest, BacksUpAndRestoresThePortList)
{
    writePortList("[SIM1]\nKind=USB\nTarget=sim://RC80T\n");
    const Api& a = api();
    // The path has to be absolute; a relative one is refused, as row 11 above shows.
    std::u16string backup = plat::toUtf16(plat::joinPath(m_root, "ports.bak"));
    ASSERT_EQ(a.QVC_Backup(backup.c_str()), QVC_SUCCESS);
    EXPECT_EQ(a.QVC_FileCheck(backup.c_str()), QVC_SUCCESS);
    // The list is emptied, so SIM1 can be found below only if the restore brought it back.
    writePortList("");
    ASSERT_EQ(a.QVC_Restore(backup.c_str()), QVC_SUCCESS);
    PortEntry e{};
    EXPECT_EQ(a.QVC_FindPort(u"SIM1", &e), QVC_SUCCESS);

    std::string bad = plat::joinPath(m_root, "bad.ini");
    // Well formed as a file, but MODEM is not a port kind, so the check has to look at the
    // contents. Restore gives the same answer as the check.
    ASSERT_TRUE(plat::writeFileAtomic(bad, "[P]\nKind=MODEM\n"));
    EXPECT_EQ(a.QVC_FileCheck(plat::toUtf16(bad).c_str()), QVC_ERR_NOT_SUPPORTED);
    EXPECT_EQ(a.QVC_Restore(plat::toUtf16(bad).c_str()), QVC_ERR_NOT_SUPPORTED);
}

}   // namespace
