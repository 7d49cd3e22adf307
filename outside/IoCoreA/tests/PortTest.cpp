// The real core against the simulated printer on loopback TCP, with the logical device set up by
// the registry tool.
#include "outside/IoCoreA/include/SoPort.h"
#include "outside/IoCoreA/tests/TestSupport.h"

#include "outside/devsim/Printer.h"
#include "outside/devsim/TcpServer.h"
#include "platform/base/Clock.h"
#include "platform/base/Process.h"
#include "platform/base/Sync.h"
#include "platform/ipc/NamedObjects.h"
#include "platform/opos/OposConstants.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace plat::opos;

using outtest::eventually;

namespace {

class PortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_printer = devsim::Printer::create(m_model);
        ASSERT_TRUE(m_printer);
        m_server = devsim::TcpServer::start(*m_printer, "127.0.0.1", 0);
        ASSERT_TRUE(m_server);
        std::string reg =
            plat::format("Windows Registry Editor Version 5.00\r\n\r\n"
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Sim1]\r\n"
                         "\"Port\"=\"QVPORT1\"\r\n\"PhysicalPort\"=\"TCP:127.0.0.1:%d\"\r\n",
                         m_server->port());
        std::string file = plat::joinPath(m_root.path(), "sim1.reg");
        ASSERT_TRUE(plat::writeFileAtomic(file, reg));
        std::string out;
        auto rc = plat::runProcess(std::string(POS_BIN_DIR) + "/reg", {"import", file}, 20000, &out,
                                   {{}, {"POSSUITE_ROOT=" + m_root.path()}, false});
        ASSERT_TRUE(rc.has_value());
        ASSERT_EQ(*rc, 0u) << out;
        plat::resetRegistry();
    }
    void TearDown() override
    {
        m_server.reset();
        m_printer.reset();
    }
    // Sim1's port opened with rx, claimed within claimMs and enabled.
    static void openPort(CSoPort& port, iotest::Receiver* rx, LONG claimMs)
    {
        LONG ext = 0;
        ASSERT_EQ(port.InitPort(u"Sim1", 1, rx, &ext), OPOS_SUCCESS);
        ASSERT_EQ(port.Claim(claimMs), OPOS_SUCCESS);
        ASSERT_EQ(port.Enable(31), OPOS_SUCCESS);
    }
    std::string m_model = "RC80T";
    iotest::MachineRoot m_root;
    std::unique_ptr<devsim::Printer> m_printer;
    std::unique_ptr<devsim::TcpServer> m_server;
};

TEST_F(PortTest, OpenClaimEnableOutputRelease)
{
    CPtrCommonState state(nullptr, nullptr, nullptr);
    state.InitInstance();
    iotest::Receiver rx(&state);
    CSoPort port;
    ASSERT_NO_FATAL_FAILURE(openPort(port, &rx, 1000));
    // Automatic status on, then a line of text.
    const BYTE asbOn[] = {0x1D, 0x61, 0xFF};
    ASSERT_EQ(port.Output(asbOn, sizeof asbOn, 1, 0), OPOS_SUCCESS);
    const char text[] = "HELLO\n";
    ASSERT_EQ(port.Output(reinterpret_cast<const BYTE*>(text), 6, 2, 0), OPOS_SUCCESS);
    ASSERT_TRUE(eventually([&] { return rx.sends().size() == 2; }));
    EXPECT_EQ(rx.sends(), (std::vector<std::pair<LONG, LONG>>{{0, 1}, {0, 2}}));
    ASSERT_EQ(WaitForSingleObject(state.GetActiveHandle(), 5000), WAIT_OBJECT_0);
    EXPECT_EQ(state.IsState(9, 0), 0);
    m_printer->setCoverOpen(true);
    ASSERT_TRUE(eventually([&] { return state.IsState(10, -1) == 1; }));
    EXPECT_EQ(port.Release(), OPOS_SUCCESS);
    LONG power = 0;
    port.GetProperty(CSoPort::PropPowerState, &power);
    EXPECT_EQ(power, -1);
}

// The receipt's roll follows the paper of the printer: devsim's roll running low and out reaches
// the roll the printer state keeps through the automatic status.
TEST_F(PortTest, ReceiptRollFollowsThePaper)
{
    CPtrCommonState state(nullptr, nullptr, nullptr);
    state.InitInstance();
    iotest::Receiver rx(&state);
    CSoPort port;
    LONG ext = 0;
    ASSERT_EQ(port.InitPort(u"Sim1", 1, &rx, &ext), OPOS_SUCCESS);
    ASSERT_EQ(port.Claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(port.Enable(31), OPOS_SUCCESS);
    const BYTE asbOn[] = {0x1D, 0x61, 0xFF};
    ASSERT_EQ(port.Output(asbOn, sizeof asbOn, 1, 0), OPOS_SUCCESS);
    ASSERT_EQ(WaitForSingleObject(state.GetActiveHandle(), 5000), WAIT_OBJECT_0);
    CPtrRollCommonState* receipt = state.RollState(0);
    ASSERT_NE(receipt, nullptr);
    EXPECT_EQ(receipt->IsState(13), 1);
    m_printer->setPaper(devsim::Paper::NearEnd);
    ASSERT_TRUE(eventually([&] { return receipt->IsState(12) == 1; }));
    m_printer->setPaper(devsim::Paper::Empty);
    ASSERT_TRUE(eventually([&] { return receipt->IsState(11) == 1; }));
    EXPECT_EQ(state.IsState(11, 0), 1);
    EXPECT_EQ(receipt->CheckCondition(0, &ext), OPOS_E_EXTENDED);
    EXPECT_EQ(ext, OPOS_EPTR_REC_EMPTY);
    m_printer->setPaper(devsim::Paper::Present);
    ASSERT_TRUE(eventually([&] { return receipt->IsState(13) == 1; }));
    EXPECT_EQ(port.Release(), OPOS_SUCCESS);
}

TEST_F(PortTest, RestartIsSeenAsPowerOffThenBack)
{
    plat::ManualClock clock;
    plat::ScopedClock use(clock);
    CPtrCommonState state(nullptr, nullptr, nullptr);
    state.InitInstance();
    iotest::Receiver rx(&state);
    CSoPort port;
    ASSERT_NO_FATAL_FAILURE(openPort(port, &rx, 0));
    EXPECT_EQ(state.IsState(6, 0), 1);
    m_printer->requestRestart(3000);
    ASSERT_TRUE(eventually([&] { return state.IsState(4, 0) == 1; }));
    EXPECT_EQ(rx.power(), std::vector<LONG>{2});
    clock.advance(1000);
    EXPECT_EQ(state.IsState(4, 0), 1) << "still away";
    ASSERT_TRUE(eventually([&] {
        clock.advance(500);
        return state.IsState(5, 0) == 1;
    }));
    EXPECT_EQ(rx.power(), (std::vector<LONG>{2, 0}));
    state.SetState(5, 0);
    EXPECT_EQ(state.IsState(6, 0), 1);
    // The port works again.
    const char text[] = "AGAIN\n";
    ASSERT_EQ(port.Output(reinterpret_cast<const BYTE*>(text), 6, 9, 0), OPOS_SUCCESS);
    ASSERT_TRUE(eventually([&] { return !rx.sends().empty(); }));
    EXPECT_EQ(rx.sends().back(), (std::pair<LONG, LONG>{0, 9}));
    port.Release();
}

// Output that finds the writer idle goes out from the caller and is reported before Output
// returns; output the line cannot take at once is finished by the writer, and what comes behind
// it waits its turn: the bytes reach the printer and the reports come in the order of the output.
// The printer here is a loopback socket that reads only when the test says so.
TEST(PortOutput, ReportsComeInTheOrderOfTheOutput)
{
    iotest::MachineRoot root;
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    const int small = 1 << 16;   // a fixed receive buffer: the line takes only so much unread
    ::setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), len), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len), 0);
    iotest::writeDevice(u"Sink", plat::toUtf16(plat::format("TCP:127.0.0.1:%d", ntohs(a.sin_port))));

    iotest::Receiver rx;
    CSoPort port;
    LONG ext = 0;
    ASSERT_EQ(port.InitPort(u"Sink", 1, &rx, &ext), OPOS_SUCCESS);
    ASSERT_EQ(port.Claim(1000), OPOS_SUCCESS);
    const int printer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    ASSERT_GE(printer, 0);
    ASSERT_EQ(port.Enable(31), OPOS_SUCCESS);

    const std::string first = "\x1b@", big(16 << 20, 'x'), behind = "AB\n", last = "C\n";
    auto output = [&](const std::string& bytes, LONG id) {
        return port.Output(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<LONG>(bytes.size()), id, 0);
    };
    ASSERT_EQ(output(first, 1), OPOS_SUCCESS);
    EXPECT_EQ(rx.sends(), (std::vector<std::pair<LONG, LONG>>{{0, 1}})) << "reported from the call";
    ASSERT_EQ(output(big, 2), OPOS_SUCCESS);   // more than the line takes while nobody reads
    ASSERT_EQ(output(behind, 3), OPOS_SUCCESS);
    ASSERT_EQ(output(last, 4), OPOS_SUCCESS);
    EXPECT_EQ(rx.sends().size(), 1u) << "nothing behind the unfinished output is reported";

    const std::string all = first + big + behind + last;
    std::string got;
    std::vector<char> buf(1 << 16);
    while (got.size() < all.size()) {
        pollfd p{printer, POLLIN, 0};
        ASSERT_EQ(::poll(&p, 1, 20000), 1) << "the printer got " << got.size() << " bytes";
        const ssize_t n = ::read(printer, buf.data(), buf.size());
        ASSERT_GT(n, 0);
        got.append(buf.data(), static_cast<size_t>(n));
    }
    EXPECT_TRUE(got == all) << "the bytes came in the order of the output";
    EXPECT_EQ(rx.waitSends(4), (std::vector<std::pair<LONG, LONG>>{{0, 1}, {0, 2}, {0, 3}, {0, 4}}));
    EXPECT_EQ(port.Release(), OPOS_SUCCESS);
    ::close(printer);
    ::close(listener);
}

TEST_F(PortTest, UnreachablePrinterFailsTheClaim)
{
    m_server.reset();
    CSoPort port;
    LONG ext = 0;
    ASSERT_EQ(port.InitPort(u"Sim1", 1, nullptr, &ext), OPOS_SUCCESS);
    EXPECT_EQ(port.Claim(0), OPOS_E_FAILURE);
    EXPECT_EQ(port.InitPort(u"NoSuchDevice", 1, nullptr, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_OUT_OF_RANGE);
}

TEST_F(PortTest, ClaimIsExclusiveAcrossProcesses)
{
    plat::ipc::install();
    HANDLE claimed = CreateEventW(nullptr, TRUE, FALSE, u"IoCoreTestClaimed");
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, u"IoCoreTestRelease");
    ASSERT_TRUE(claimed && release);
    HANDLE other = plat::startProcess(std::string(POS_BIN_DIR) + "/tests/IoCoreA_claimer",
                                      {"Sim1", "IoCoreTestClaimed", "IoCoreTestRelease"},
                                      {{}, {"POSSUITE_ROOT=" + m_root.path()}, false});
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(WaitForSingleObject(claimed, 10000), WAIT_OBJECT_0);
    CSoPort port;
    LONG ext = 0;
    ASSERT_EQ(port.InitPort(u"Sim1", 1, nullptr, &ext), OPOS_SUCCESS);
    EXPECT_EQ(port.Claim(100), OPOS_E_ILLEGAL);
    LONG code = 0;
    port.GetProperty(CSoPort::PropClaimState, &code);
    EXPECT_EQ(code, OPOS_E_CLAIMED);
    SetEvent(release);
    ASSERT_EQ(WaitForSingleObject(other, 10000), WAIT_OBJECT_0);
    DWORD exitCode = 99;
    GetExitCodeProcess(other, &exitCode);
    EXPECT_EQ(exitCode, 0u) << "the other process claimed first";
    EXPECT_EQ(port.Claim(1000), OPOS_SUCCESS);
    port.Release();
    CloseHandle(other);
    CloseHandle(claimed);
    CloseHandle(release);
}

// A loopback listener on a given port that accepts every connection and closes it at once, as the
// network front of a print server does while the printer behind it is away.
class DroppingAcceptor {
public:
    explicit DroppingAcceptor(int port)
    {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(static_cast<std::uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &sa.sin_addr);
        m_listening = bind(m_fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0 && listen(m_fd, 8) == 0;
        if (m_listening) m_thread = std::thread([this] { run(); });
    }
    ~DroppingAcceptor()
    {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        close(m_fd);
    }
    bool listening() const { return m_listening; }
    int dropped() const { return m_dropped; }

private:
    void run()
    {
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            const int c = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            close(c);
            ++m_dropped;
        }
    }

    int m_fd = -1;
    bool m_listening = false;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_dropped{0};
    std::thread m_thread;
};

// While the printer restarts behind a relay, the connections made again are accepted and dropped:
// none of them is the printer back; the printer is back once it answers on its own port again.
TEST_F(PortTest, AConnectionAcceptedAndDroppedIsNotThePrinterBack)
{
    plat::ManualClock clock;
    plat::ScopedClock use(clock);
    CPtrCommonState state(nullptr, nullptr, nullptr);
    state.InitInstance();
    iotest::Receiver rx(&state);
    CSoPort port;
    ASSERT_NO_FATAL_FAILURE(openPort(port, &rx, 0));
    const int printerPort = m_server->port();
    m_server.reset();
    ASSERT_TRUE(eventually([&] { return state.IsState(4, 0) == 1; }));
    {
        DroppingAcceptor relay(printerPort);
        ASSERT_TRUE(relay.listening());
        ASSERT_TRUE(eventually([&] {
            clock.advance(500);
            return relay.dropped() >= 3;
        }));
        EXPECT_EQ(rx.power(), std::vector<LONG>{2}) << "a dropped connection is no printer";
        EXPECT_EQ(state.IsState(4, 0), 1);
    }
    m_server = devsim::TcpServer::start(*m_printer, "127.0.0.1", printerPort);
    ASSERT_TRUE(m_server);
    ASSERT_TRUE(eventually([&] {
        clock.advance(500);
        return state.IsState(5, 0) == 1;
    }));
    EXPECT_EQ(rx.power(), (std::vector<LONG>{2, 0}));
    const char text[] = "AGAIN\n";
    ASSERT_EQ(port.Output(reinterpret_cast<const BYTE*>(text), 6, 9, 0), OPOS_SUCCESS);
    ASSERT_TRUE(eventually([&] { return !rx.sends().empty(); }));
    EXPECT_EQ(rx.sends().back(), (std::pair<LONG, LONG>{0, 9}));
    port.Release();
}

// A holder whose process ends without releasing (killed) hands the printer to the claim waiting
// for it at once: the waiter is woken by that end, not by a time-out.
TEST_F(PortTest, AKilledHolderHandsTheClaimToTheWaiter)
{
    plat::ipc::install();
    HANDLE claimed = CreateEventW(nullptr, TRUE, FALSE, u"IoCoreTestKilledClaimed");
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, u"IoCoreTestKilledRelease");
    ASSERT_TRUE(claimed && release);
    HANDLE other = plat::startProcess(std::string(POS_BIN_DIR) + "/tests/IoCoreA_claimer",
                                      {"Sim1", "IoCoreTestKilledClaimed", "IoCoreTestKilledRelease"},
                                      {{}, {"POSSUITE_ROOT=" + m_root.path()}, false});
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(WaitForSingleObject(claimed, 10000), WAIT_OBJECT_0);
    // The claim's time-out runs on a clock that only moves when the hand-over did not come. It
    // outlives the port, whose threads wait on it.
    plat::ManualClock clock;
    plat::ScopedClock use(clock);
    CSoPort port;
    LONG ext = 0;
    ASSERT_EQ(port.InitPort(u"Sim1", 1, nullptr, &ext), OPOS_SUCCESS);
    // The holder took the first ticket; once this claim (the second) waits in line, the holder dies.
    const std::u16string waiting =
        plat::toUtf16(plat::format("IoCore claim tcp_127.0.0.1_%d 2", m_server->port()));
    std::atomic<bool> returned{false}, handedOver{false};
    std::thread killer([&] {
        const bool inLine = eventually(
            [&] {
                HANDLE e = OpenEventW(SYNCHRONIZE, FALSE, waiting.c_str());
                if (e) CloseHandle(e);
                return e != nullptr;
            },
            10000);
        if (inLine) TerminateProcess(other, 9);
        handedOver = inLine && eventually([&] { return returned.load(); }, 10000);
        if (!handedOver) clock.advance(60000);
    });
    EXPECT_EQ(port.Claim(60000), OPOS_SUCCESS);
    returned = true;
    killer.join();
    EXPECT_TRUE(handedOver) << "the claim waited for its time-out, not for the holder's end";
    EXPECT_EQ(WaitForSingleObject(other, 10000), WAIT_OBJECT_0);
    DWORD exitCode = 0;
    GetExitCodeProcess(other, &exitCode);
    EXPECT_EQ(exitCode, 9u) << "the holder was killed while it held the claim";
    port.Release();
    CloseHandle(other);
    CloseHandle(claimed);
    CloseHandle(release);
}

// The slip and validation printer QV-Y8111II.
class Y8kPortTest : public PortTest {
protected:
    Y8kPortTest() { m_model = "QV-Y8111II"; }
};

// The Y8k state's slip items as the real core reads devsim's slip station: a form laid in, taken
// hold of (the movement on the printer's clock), turned over, fed out by the removal feed and
// taken away; the station opened for a validation form by ESC q and closed by DLE ENQ 3. The
// slip's port notices (1 a form taken hold of, 3 a movement done) come from the same status.
TEST_F(Y8kPortTest, SlipItemsFollowTheFormOnThePrinter)
{
    plat::ManualClock clock;
    plat::ScopedClock use(clock);
    CPtrY8k2State state(nullptr, nullptr, nullptr);
    state.InitInstance();
    iotest::Receiver rx(&state);
    CSoPort port;
    ASSERT_NO_FATAL_FAILURE(openPort(port, &rx, 0));
    LONG id = 0;
    const auto send = [&](std::initializer_list<BYTE> bytes) {
        return port.Output(bytes.begin(), static_cast<LONG>(bytes.size()), ++id, 0) == OPOS_SUCCESS;
    };
    const auto items = [&](std::initializer_list<std::pair<LONG, LONG>> want) {
        return eventually([&] {
            for (const auto& [item, value] : want)
                if (state.IsState(item, 1) != value) return false;
            return true;
        });
    };
    // The automatic status with the slip's reports, and the extended status.
    ASSERT_TRUE(send({0x1D, 0x61, 0xFF, 0x1D, '(', 'B', 7, 0, 'a', '1', ',', '3', '-', 'F', '7', 0x1C, '(', 'e', 2, 0,
                      0x33, 0x07}));
    ASSERT_EQ(WaitForSingleObject(state.GetActiveHandle(), 5000), WAIT_OBJECT_0);
    EXPECT_TRUE(items({{14, 1}, {16, 1}, {19, 1}, {38, 1}, {21, 0}}));

    ASSERT_TRUE(m_printer->insertSlip("120"));
    EXPECT_TRUE(items({{17, 1}, {11, 1}, {14, 0}, {16, 1}, {21, 0}, {39, 1}})) << "laid in";
    ASSERT_TRUE(send({0x1B, 'c', '0', 0x04}));
    EXPECT_TRUE(items({{22, 1}, {11, 1}, {23, 1}, {33, 1}, {17, 0}, {21, 0}})) << "taken hold of, moving";
    clock.advance(400);
    EXPECT_TRUE(items({{21, 1}, {11, 0}, {23, 0}, {33, 0}})) << "in place";

    ASSERT_TRUE(send({'F', 'A', 'C', 'E', '\n', 0x1D, '(', 'G', 2, 0, 0x30, 0x44, 0x1D, '(', 'G', 2, 0, 0x54, 0x01}));
    EXPECT_TRUE(items({{11, 1}, {21, 0}, {22, 1}})) << "the turn-over under way";
    clock.advance(400);
    EXPECT_TRUE(items({{21, 1}, {11, 0}})) << "at rest on the back";

    ASSERT_TRUE(send({'B', 'A', 'C', 'K', '\n', 0x0C}));
    EXPECT_TRUE(items({{35, 1}, {16, 0}, {21, 0}, {22, 0}, {19, 0}, {38, 0}, {39, 1}})) << "fed out, lying";
    ASSERT_TRUE(m_printer->removeSlip());
    EXPECT_TRUE(items({{19, 1}, {38, 1}, {14, 1}, {35, 0}, {39, 0}})) << "taken away";

    ASSERT_TRUE(send({0x1B, 'q'}));
    EXPECT_TRUE(items({{36, 1}, {14, 1}})) << "waiting for a validation form";
    ASSERT_TRUE(send({0x10, 0x05, 0x03}));
    EXPECT_TRUE(items({{36, 0}})) << "the wait ended";

    std::vector<LONG> codes;
    for (const auto& [code, bytes] : rx.notices()) codes.push_back(code);
    EXPECT_NE(std::find(codes.begin(), codes.end(), 1), codes.end()) << "a form taken hold of";
    EXPECT_NE(std::find(codes.begin(), codes.end(), 3), codes.end()) << "a movement done";
    port.Release();
}

}   // namespace
