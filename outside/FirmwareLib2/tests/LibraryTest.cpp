// FirmwareLib2.so loaded as the service loads it, against the simulated printer on loopback TCP
// behind the logical device's port.
#include "outside/FirmwareLib2/FirmwareFile.h"
#include "outside/FirmwareLib2/FirmwareLib2.h"
#include "outside/devsim/Firmware.h"
#include "outside/devsim/Printer.h"
#include "outside/devsim/TcpServer.h"
#include "outside/testing/OutsideTesting.h"

#include "platform/base/Clock.h"
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

using namespace plat::opos;
using firmwarelib::FirmwareFile;

namespace {

// The tests load the library by path, fetch InitFirmware by name and drive the objects it makes
// through Compare and Update over loopback TCP. A registry key per device name holds the port of
// the server to talk to, so it must be written before a call that reaches the printer. The fixture
// pairs the library with a simulated printer, whose restart count, load count and settings show
// what arrived. Progress gathers the reports of an update under a lock. The clock test uses
// SilentPrinter instead and moves manual time forward from a second thread until the wait for a
// reply ends.
class Progress : public CSetProgressBase {
public:
    void SetProgress(LONG perMille) override
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_values.push_back(perMille);
    }
    std::vector<LONG> values()
    {
        // A copy is returned, so the caller can walk it while further reports arrive.
        std::lock_guard<std::mutex> l(m_mutex);
        return m_values;
    }

private:
    std::mutex m_mutex;
    std::vector<LONG> m_values;
};

// A printer on loopback that takes every byte and never answers.
class SilentPrinter {
public:
    SilentPrinter()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, so bind picks a free one and getsockname reads
        // its number back into the same struct.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        // After a failure the port stays 0 and no thread is started, which is why the destructor
        // asks joinable first.
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_listen, 4) != 0 ||
            ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &n) != 0)
            return;
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] {
            for (;;) {
                // This blocks until a client connects or the destructor shuts the listening socket
                // down; the error then ends the thread.
                const int c = ::accept(m_listen, nullptr, nullptr);
                if (c < 0) return;
                char buffer[4096];
                // Draining keeps the sender from blocking on a full socket, and the connection
                // stays open until the client closes it. The client therefore sees a live link
                // without a reply, not a refused or broken one.
                while (::read(c, buffer, sizeof buffer) > 0) {}
                ::close(c);
            }
        });
    }
    // The shutdown has to come before the join, as it wakes the thread out of accept. A thread
    // still inside read leaves only when its client closes, so clients must be gone before this
    // runs.
    ~SilentPrinter()
    {
        ::shutdown(m_listen, SHUT_RDWR);
        ::close(m_listen);
        if (m_thread.joinable()) m_thread.join();
    }
    int port() const { return m_port; }

private:
    int m_listen = -1;
    int m_port = 0;
    std::thread m_thread;
};

class FirmwareLibrary : public ::testing::Test {
protected:
    // The order matters: the server needs the printer, the registry value needs the server's port,
    // and the library is asked for objects only after both exist.
    void SetUp() override
    {
        plat::resetRegistry();
        devsim::Options o;
        o.modelsFolder = POS_BIN_DIR "/devsim-models";
        o.restartMs = 100;
        m_printer = devsim::Printer::create("RC80T", o);
        ASSERT_TRUE(m_printer);
        // Port 0 leaves the choice to the system, so parallel runs do not collide; the number
        // chosen is read back for the registry.
        m_server = devsim::TcpServer::start(*m_printer, "127.0.0.1", 0);
        ASSERT_TRUE(m_server);
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE,
                                  u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Sim1", 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        std::u16string port = plat::toUtf16("TCP:127.0.0.1:" + std::to_string(m_server->port()));
        RegSetValueExW(key, u"Port", 0, REG_SZ, reinterpret_cast<const BYTE*>(port.c_str()),
                       static_cast<DWORD>((port.size() + 1) * 2));
        RegCloseKey(key);
        m_module = LoadLibraryA(POS_BIN_DIR "/FirmwareLib2.so");
        ASSERT_TRUE(m_module);
        m_init = reinterpret_cast<InitFirmwareFunction>(GetProcAddress(m_module, "InitFirmware"));
        ASSERT_TRUE(m_init);
    }
    // The server was started on a reference to the printer, so it has to go first.
    void TearDown() override
    {
        m_server.reset();
        m_printer.reset();
    }
    // A firmware file in the machine root.
    std::u16string file(const std::string& name, const FirmwareFile& f)
    {
        std::string path = plat::joinPath(m_root.path(), name);
        EXPECT_TRUE(plat::writeFileAtomic(path, firmwarelib::buildFirmwareFile(f)));
        return plat::toUtf16(path);
    }
    // Each call makes a new object and hands its ownership to the caller; used as a temporary, it
    // is destroyed at the end of the statement.
    std::unique_ptr<CFirmwareObject> object(const char16_t* device = u"Sim1")
    {
        CFirmwareObject* o = nullptr;
        EXPECT_EQ(m_init(&m_progress, &o, device), OPOS_SUCCESS);
        return std::unique_ptr<CFirmwareObject>(o);
    }

    outtest::MachineRoot m_root{"firmwarelib"};
    std::unique_ptr<devsim::Printer> m_printer;
    std::unique_ptr<devsim::TcpServer> m_server;
    HMODULE m_module = nullptr;
    InitFirmwareFunction m_init = nullptr;
    Progress m_progress;
};

TEST_F(FirmwareLibrary, CompareGivesTheUnifiedPosResult)
{
    struct Row {
        int line;
        const char* from;
        FirmwareFile file;
        // The return code, the extended code and the comparison result expected, in that order.
        LONG rc, ext, result;
    };
    const Row rows[] = {
        {1,
         "printer 2.04: a newer file",
         {"RC-80T", "2.10 TLV", "x"},
         OPOS_SUCCESS,
         0,
         OPOS_CFV_FIRMWARE_NEWER},
        {2, "the same text", {"RC-80T", "2.04 TLV", "x"}, OPOS_SUCCESS, 0, OPOS_CFV_FIRMWARE_SAME},
        {3, "an older file", {"RC-80T", "1.05 TLV", "x"}, OPOS_SUCCESS, 0, OPOS_CFV_FIRMWARE_OLDER},
        {4, "no version number", {"RC-80T", "TEST", "x"}, OPOS_SUCCESS, 0, OPOS_CFV_FIRMWARE_DIFFERENT},
        {5,
         "another model: 114/281",
         {"RC-58M", "2.10 TLV", "x"},
         OPOS_E_EXTENDED,
         OPOS_EFIRMWARE_BAD_FILE,
         -1},
    };
    for (const Row& r : rows) {
        auto fw = object();
        // Both start at -1, so a row that expects 0 in ext proves the call wrote it, and the row
        // for another model proves that result was left alone.
        LONG result = -1, ext = -1;
        EXPECT_EQ(fw->Compare(file("c.fw", r.file).c_str(), &result, &ext), r.rc)
            << "row " << r.line << " " << r.from;
        EXPECT_EQ(ext, r.ext) << "row " << r.line;
        EXPECT_EQ(result, r.result) << "row " << r.line;
    }
    // A damaged file does not reach the printer.
    std::string path = plat::joinPath(m_root.path(), "bad.fw");
    ASSERT_TRUE(plat::writeFileAtomic(path, "TLVFWIMG and nothing more"));
    LONG result = -1, ext = 0;
    EXPECT_EQ(object()->Compare(plat::toUtf16(path).c_str(), &result, &ext), OPOS_E_EXTENDED);
    EXPECT_EQ(ext, OPOS_EFIRMWARE_BAD_FILE);
    EXPECT_EQ(m_printer->restarts(), 0u);
}

TEST_F(FirmwareLibrary, UpdateLoadsTheImageInBlocksAndRestartsThePrinter)
{
    // Three full blocks of 32768 bytes hold 98304, so an image of 100000 bytes needs a fourth,
    // partly filled one.
    const std::u16string fw = file("new.fw", {"RC-80T", "2.10 TLV", std::string(100000, '\x5A')});
    LONG ext = -1;
    EXPECT_EQ(object()->Update(fw.c_str(), &ext), OPOS_SUCCESS);
    EXPECT_EQ(ext, 0);
    EXPECT_EQ(devsim::firmwareLoads(*m_printer), 1u);
    // The restart may come after Update has returned, so it is polled for, and the version is read
    // only once it has been seen.
    ASSERT_TRUE(outtest::eventually([&] { return m_printer->restarts() == 1; }));
    EXPECT_EQ(m_printer->setting("PrinterSpec/Product/FirmwareVersion"), "2.10 TLV");
    // Four blocks of 32 KiB at most: 0, then each block's share of 990, then 1000.
    std::vector<LONG> p = m_progress.values();
    // One report at the start, four for the blocks and one at the end make six. The count is
    // asserted first because p[4], the fourth block's report, is indexed below.
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p.front(), 0);
    EXPECT_EQ(p[4], 990);
    EXPECT_EQ(p.back(), 1000);
    EXPECT_TRUE(std::is_sorted(p.begin(), p.end()));
}

TEST_F(FirmwareLibrary, UpdateFailures)
{
    LONG ext = 0;
    EXPECT_EQ(object()->Update(file("other.fw", {"RC-58M", "2.10 TLV", "x"}).c_str(), &ext), OPOS_E_EXTENDED);
    EXPECT_EQ(ext, OPOS_EFIRMWARE_BAD_FILE);
    // A file that does not exist gives the same extended code as one for another model.
    EXPECT_EQ(object()->Update(plat::toUtf16(plat::joinPath(m_root.path(), "none.fw")).c_str(), &ext),
              OPOS_E_EXTENDED);
    EXPECT_EQ(ext, OPOS_EFIRMWARE_BAD_FILE);
    EXPECT_EQ(devsim::firmwareLoads(*m_printer), 0u);
    // Not even the starting 0 was reported, so a refused file ends the update before progress
    // begins.
    EXPECT_TRUE(m_progress.values().empty());
    // The printer cannot be reached.
    m_server.reset();
    // The registry still names the port of the stopped server, so a good file now fails at the
    // connection and not at the file check.
    EXPECT_EQ(object()->Update(file("new.fw", {"RC-80T", "2.10 TLV", "x"}).c_str(), &ext), OPOS_E_FAILURE);
    EXPECT_EQ(ext, OPOS_EX_FIRMWARE_DOWNLOAD);
    // No object without a place for it or a device name.
    CFirmwareObject* o = nullptr;
    EXPECT_EQ(m_init(&m_progress, nullptr, u"Sim1"), OPOS_E_ILLEGAL);
    EXPECT_EQ(m_init(&m_progress, &o, u""), OPOS_E_ILLEGAL);
    EXPECT_EQ(o, nullptr);
}

}   // namespace

namespace {

// The reply wait runs on the platform clock: a printer that never answers costs the test no real
// ten seconds.
TEST(FirmwareLibraryClock, APrinterThatNeverAnswersGivesNoReplyAfterTenSecondsOnTheClock)
{
    // The clock is declared before the silent printer and the firmware object, so it outlives
    // both.
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    outtest::MachineRoot root{"firmwarelib-clock"};
    plat::resetRegistry();
    SilentPrinter silent;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Silent1",
                              0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::u16string port = plat::toUtf16("TCP:127.0.0.1:" + std::to_string(silent.port()));
    RegSetValueExW(key, u"Port", 0, REG_SZ, reinterpret_cast<const BYTE*>(port.c_str()),
                   static_cast<DWORD>((port.size() + 1) * 2));
    RegCloseKey(key);
    const std::string path = plat::joinPath(root.path(), "c.fw");
    ASSERT_TRUE(plat::writeFileAtomic(path, firmwarelib::buildFirmwareFile({"RC-80T", "2.10 TLV", "x"})));
    HMODULE module = LoadLibraryA(POS_BIN_DIR "/FirmwareLib2.so");
    ASSERT_TRUE(module);
    auto init = reinterpret_cast<InitFirmwareFunction>(GetProcAddress(module, "InitFirmware"));
    ASSERT_TRUE(init);
    CFirmwareObject* made = nullptr;
    // A null progress object is accepted here, as Compare is the call under test.
    ASSERT_EQ(init(nullptr, &made, u"Silent1"), OPOS_SUCCESS);
    std::unique_ptr<CFirmwareObject> object(made);

    const std::uint64_t start = clock.nowMs();
    const std::u16string fw = plat::toUtf16(path);
    LONG result = -1, ext = 0;
    // Compare sleeps on the manual clock, so it needs a thread of its own while this one moves the
    // time.
    auto done = std::async(std::launch::async, [&] { return object->Compare(fw.c_str(), &result, &ext); });
    // Time moves only while someone sleeps on the clock, so none of it is used up while the other
    // thread is busy with the socket. Ten seconds take at least 20 steps of 500 ms, each costing
    // about a millisecond of real waiting.
    while (done.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        if (clock.sleepers() > 0) clock.advance(500);
    EXPECT_EQ(done.get(), OPOS_E_FAILURE);
    EXPECT_EQ(ext, OPOS_EX_NO_REPLY);
    EXPECT_EQ(result, -1);
    // Only a lower bound is checked, as the steps may carry the clock past the ten seconds.
    EXPECT_GE(clock.nowMs() - start, 10000u);
}

}   // namespace
