// The network page's search inside two network namespaces the test makes (the PC side with two
// addresses, so that every printer answers twice; the printer side with a simulated printer whose
// interface qualifies, one whose interface does not, and a responder whose answers carry a wrong
// length field), joined by a veth pair: the broadcasts stay inside them.
#include "utility/addport/PortSettingsNetwork.h"

#include "utility/addport/tests/PortTestSupport.h"

#include "outside/devsim/NetAgent.h"
#include "platform/base/Process.h"
#include "platform/testing/PlatformTesting.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {

using namespace porttest;
using namespace addport;

std::string ipTool()
{
    for (const char* p : {"/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip"})
        if (plat::fileExists(p)) return p;
    return {};
}

bool enterNamespace(const std::string& name)
{
    const int fd = ::open(("/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && setns(fd, CLONE_NEWNET) == 0;
    if (fd >= 0) ::close(fd);
    return ok;
}

int udpSocket(const char* address, std::uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    inet_pton(AF_INET, address, &sa.sin_addr);
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

class NetworkSearch : public PortFixture {
protected:
    void SetUp() override
    {
        PortFixture::SetUp();
        m_scope.reset();   // the namespaces' own addresses, not the loopback seam
        m_ip = ipTool();
        if (m_ip.empty()) GTEST_SKIP() << "no ip tool: cannot make a network namespace";
        const std::string id = std::to_string(getpid());
        m_pc = "nsrch" + id + "h";
        m_printers = "nsrch" + id + "p";
        const std::string pcEnd = "nsh" + id, printerEnd = "nsp" + id;
        if (!run({"netns", "add", m_pc})) GTEST_SKIP() << "cannot create a network namespace (not root?)";
        m_madePc = true;
        if (!run({"netns", "add", m_printers})) GTEST_SKIP() << "cannot create a second network namespace";
        m_madePrinters = true;
        bool ok = run({"-n", m_pc, "link", "add", pcEnd, "type", "veth", "peer", "name", printerEnd, "netns",
                       m_printers}) &&
            run({"-n", m_pc, "addr", "add", "10.215.0.1/24", "dev", pcEnd}) &&
            run({"-n", m_pc, "addr", "add", "10.215.0.3/24", "dev", pcEnd}) &&
            run({"-n", m_pc, "link", "set", pcEnd, "up"}) &&
            run({"-n", m_printers, "link", "set", printerEnd, "up"});
        for (const char* a : {"10.215.0.2/24", "10.215.0.4/24", "10.215.0.5/24"})
            ok = ok && run({"-n", m_printers, "addr", "add", a, "dev", printerEnd});
        if (!ok) GTEST_SKIP() << "cannot set up the veth pair between the test namespaces";
        ASSERT_TRUE(plat::testing::eventually(
            [&] { return linkUp(m_pc, pcEnd) && linkUp(m_printers, printerEnd); }, 10000))
            << "the veth pair between the test namespaces did not come up";
    }
    void TearDown() override
    {
        m_stopResponder = true;
        if (m_responder.joinable()) m_responder.join();
        m_agents.clear();
        if (m_madePrinters) run({"netns", "del", m_printers});
        if (m_madePc) run({"netns", "del", m_pc});
        PortFixture::TearDown();
    }
    bool run(const std::vector<std::string>& args)
    {
        auto rc = plat::runProcess(m_ip, args, 10000);
        return rc && *rc == 0;
    }
    bool linkUp(const std::string& ns, const std::string& dev)
    {
        std::string out;
        auto rc = plat::runProcess(m_ip, {"-n", ns, "link", "show", "dev", dev}, 10000, &out);
        return rc && *rc == 0 && out.find("LOWER_UP") != std::string::npos;
    }
    void startAgent(const char* address, const char* interfaceName)
    {
        devsim::NetSettings s;
        s.address = ncftest::ipv4(address);
        s.mask = ncftest::ipv4("255.255.255.0");
        s.interfaceName = interfaceName;
        devsim::NetAgent::Options o;
        o.netns = m_printers;
        o.broadcast = true;
        o.address = address;
        std::string error;
        auto agent = devsim::NetAgent::start(s, o, &error);
        ASSERT_TRUE(agent) << error;
        m_agents.push_back(std::move(agent));
    }
    // Answers every list query from 10.215.0.5 with a qualifying answer whose length field
    // counts one byte more than it carries.
    void startBadLengthResponder()
    {
        std::atomic<int> ready{0};
        m_responder = std::thread([this, &ready] {
            if (!enterNamespace(m_printers)) {
                ready = -1;
                return;
            }
            const int in = udpSocket("255.255.255.255", 3289), out = udpSocket("10.215.0.5", 3289);
            ready = in >= 0 && out >= 0 ? 1 : -1;
            for (int looks = 0; looks < 1000 && !m_stopResponder && in >= 0 && out >= 0; ++looks) {
                pollfd p{in, POLLIN, 0};
                if (::poll(&p, 1, 10) <= 0) continue;
                std::uint8_t q[64];
                sockaddr_in from{};
                socklen_t fl = sizeof from;
                const ssize_t n = ::recvfrom(in, q, sizeof q, 0, reinterpret_cast<sockaddr*>(&from), &fl);
                if (n != 14) continue;
                std::uint8_t a[14 + 62] = {};
                std::memcpy(a, q, 14);
                a[5] = 'p';
                a[13] = 63;
                std::memcpy(a + 14, "YQ-K2 Ethernet", 14);
                ::sendto(out, a, sizeof a, 0, reinterpret_cast<sockaddr*>(&from), sizeof from);
                ++m_badAnswers;
            }
            if (in >= 0) ::close(in);
            if (out >= 0) ::close(out);
        });
        ASSERT_TRUE(plat::testing::eventually([&] { return ready != 0; }));
        ASSERT_EQ(ready, 1) << "the responder could not bind in the printers' namespace";
    }

    std::string m_ip, m_pc, m_printers;
    bool m_madePc = false, m_madePrinters = false;
    std::vector<std::unique_ptr<devsim::NetAgent>> m_agents;
    std::thread m_responder;
    std::atomic<bool> m_stopResponder{false};
    std::atomic<int> m_badAnswers{0};
};

std::vector<std::u16string> listed(HWND page)
{
    std::vector<std::u16string> out;
    const int n = static_cast<int>(SendDlgItemMessageW(page, IDC_NET_FOUND, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char16_t b[64] = {};
        SendDlgItemMessageW(page, IDC_NET_FOUND, LB_GETTEXT, static_cast<WPARAM>(i),
                            reinterpret_cast<LPARAM>(b));
        out.emplace_back(b);
    }
    return out;
}

void pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

TEST_F(NetworkSearch, ListsEachQualifyingPrinterOnceAndSelectsIt)
{
    startAgent("10.215.0.2", "YQ-K1 Ethernet");
    startAgent("10.215.0.4", "ZZ-A9 Ethernet");
    startBadLengthResponder();
    // The page lives on a thread of the PC's namespace: its sockets are made there.
    std::thread pc([&] {
        ASSERT_TRUE(enterNamespace(m_pc));
        plat::ui::DialogTemplate t;
        t.id = 64002;
        t.cx = 260;
        t.cy = 200;
        CDialog parent(t, nullptr);
        ASSERT_TRUE(parent.Create());
        CPortSettingsNetwork page;
        page.SetAppInfo(&m_host->appInfo);
        ASSERT_TRUE(page.CreatePage(&parent, kPageX, kPageY));
        EXPECT_EQ(page.SearchSocketCount(), 2u) << "one search socket per address of the PC";
        // Two answers from each of the three printers: one per search socket.
        auto searched = [&] {
            pump();
            return page.DatagramsRead() >= 6;
        };
        EXPECT_TRUE(plat::testing::eventually(searched, 10000)) << page.DatagramsRead() << " datagrams";
        pump();
        EXPECT_EQ(listed(page.m_hWnd), std::vector<std::u16string>{u"10.215.0.2"});
        EXPECT_EQ(m_badAnswers.load(), 2);
        // The one printer found replaces the address the page started with, and is selected.
        EXPECT_EQ(SendDlgItemMessageW(page.m_hWnd, IDC_NET_FOUND, LB_GETCURSEL, 0, 0), 0);
        PortEntry record{};
        page.GetSelectedPort(&record);
        EXPECT_EQ(field(record.szPortName), u"10.215.0.2");
        EXPECT_EQ(field(record.szInterface), u"NET");

        // Searching again with that address typed: found, selected, kept.
        SendDlgItemMessageW(page.m_hWnd, IDC_NET_FOUND, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        EXPECT_TRUE(page.Search());
        EXPECT_TRUE(listed(page.m_hWnd).empty()) << "a search starts with an empty list";
        const int before = page.DatagramsRead();
        EXPECT_TRUE(plat::testing::eventually(
            [&] {
                pump();
                return page.DatagramsRead() >= before + 6;
            },
            10000));
        pump();
        EXPECT_EQ(listed(page.m_hWnd), std::vector<std::u16string>{u"10.215.0.2"});
        EXPECT_EQ(SendDlgItemMessageW(page.m_hWnd, IDC_NET_FOUND, LB_GETCURSEL, 0, 0), 0);
        page.DestroyWindow();
        parent.DestroyWindow();
    });
    pc.join();
}

}   // namespace
