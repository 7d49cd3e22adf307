// List collection by real broadcast, inside two network namespaces that the test makes: the host
// side with the API, the printer side with two simulated printers, joined by a veth pair.
#include "NcfTestSupport.h"

#include "platform/base/Path.h"
#include "platform/base/Process.h"

#include <fcntl.h>
#include <sched.h>

namespace {

using namespace ncftest;

// Makes a private network with the ip command, starts two simulated printers in it and checks both
// the result of the list call and the moment it ends. The fixture skips the test where namespaces
// cannot be made, but fails it if the link does not come up. The call runs on its own thread,
// because it blocks on the manual clock that the test thread moves. Before each larger step the
// test waits for the printers' receive counts or the API's read counter, so that time passes only
// once the expected datagram has arrived.
std::string ipTool()
{
    for (const char* p : {"/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip"})
        if (plat::fileExists(p)) return p;
    return {};
}

class ListUpInNamespaces : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_ip = ipTool();
        if (m_ip.empty()) GTEST_SKIP() << "no ip tool: cannot make a network namespace";
        std::string id = std::to_string(getpid());
        m_host = "ncft" + id + "h";
        m_printers = "ncft" + id + "p";
        // Linux allows 15 characters in an interface name; three letters and a process id of up to
        // seven digits take 10.
        std::string hostEnd = "nch" + id, printerEnd = "ncp" + id;
        if (!run({"netns", "add", m_host})) GTEST_SKIP() << "cannot create a network namespace (not root?)";
        // Set as soon as the first namespace exists, since TearDown also runs after a skip in
        // SetUp and must then remove it.
        m_made = true;
        if (!run({"netns", "add", m_printers})) GTEST_SKIP() << "cannot create a second network namespace";
        bool ok = run({"-n", m_host, "link", "add", hostEnd, "type", "veth", "peer", "name", printerEnd,
                       "netns", m_printers}) &&
            run({"-n", m_host, "addr", "add", "10.213.0.1/24", "dev", hostEnd}) &&
            run({"-n", m_host, "link", "set", hostEnd, "up"}) &&
            run({"-n", m_printers, "addr", "add", "10.213.0.2/24", "dev", printerEnd}) &&
            run({"-n", m_printers, "addr", "add", "10.213.0.3/24", "dev", printerEnd}) &&
            run({"-n", m_printers, "link", "set", printerEnd, "up"});
        if (!ok) GTEST_SKIP() << "cannot set up the veth pair between the test namespaces";
        // A broadcast sent before both ends have carrier is lost, and the request is sent once.
        ASSERT_TRUE(linkUp(m_host, hostEnd) && linkUp(m_printers, printerEnd))
            << "the veth pair between the test namespaces did not come up";
    }
    bool linkUp(const std::string& ns, const std::string& dev)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            std::string out;
            auto rc = plat::runProcess(m_ip, {"-n", ns, "link", "show", "dev", dev}, 10000, &out);
            // LOWER_UP is the flag for carrier; plain UP only says that the interface was switched
            // on.
            if (rc && *rc == 0 && out.find("LOWER_UP") != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    void TearDown() override
    {
        if (!m_made) return;
        // Deleting a namespace destroys the veth end inside it, and the other end goes with it, so
        // the link needs no removal of its own. The results are ignored because the second
        // namespace may not exist.
        run({"netns", "del", m_printers});
        run({"netns", "del", m_host});
    }
    bool run(const std::vector<std::string>& args)
    {
        auto rc = plat::runProcess(m_ip, args, 10000);
        return rc && *rc == 0;
    }

    FreshSessions m_sessions;
    std::string m_ip, m_host, m_printers;
    bool m_made = false;
};

TEST_F(ListUpInNamespaces, TwoPrintersThreeSecondsApartAreBothKeptAndCollectionEndsFiveSecondsAfterTheSecond)
{
    plat::ManualClock clock;
    plat::ScopedClock scope(clock);

    devsim::NetSettings first, second;
    first.mac = {0x00, 0x11, 0x22, 0x00, 0x00, 0x02};
    second.mac = {0x00, 0x11, 0x22, 0x00, 0x00, 0x03};
    second.replyDelayMs = 3000;
    devsim::NetAgent::Options o;
    o.netns = m_printers;
    o.broadcast = true;
    std::string error;
    o.address = "10.213.0.2";
    auto a1 = devsim::NetAgent::start(first, o, &error);
    ASSERT_TRUE(a1) << error;
    o.address = "10.213.0.3";
    auto a2 = devsim::NetAgent::start(second, o, &error);
    ASSERT_TRUE(a2) << error;

    std::atomic<int> result{1};
    std::atomic<bool> done{false};
    std::string hostNs = "/run/netns/" + m_host;
    std::thread caller([&] {
        int fd = ::open(hostNs.c_str(), O_RDONLY | O_CLOEXEC);
        // setns moves only the calling thread, so the list call opens its sockets on the host side
        // while the test thread keeps its network. The result -100 marks a failed entry in the
        // failure message.
        if (fd < 0 || setns(fd, CLONE_NEWNET) != 0) {
            result = -100;
        } else {
            result = NCFListUp(ncf::kLimitedBroadcast, 5);
        }
        if (fd >= 0) ::close(fd);
        done = true;
    });
    auto release = [&] {
        // Whatever went wrong, the caller must not be left waiting on a clock nobody moves.
        for (int i = 0; i < 20 && !done.load(); ++i) {
            clock.advance(10000);
            eventually([&] { return done.load(); }, 100);
        }
        caller.join();
    };

    bool asked = eventually([&] { return a1->receivedCount() == 1 && a2->receivedCount() == 1; });
    bool firstIn = asked && eventually([] { return ncf::counters().reads.load() == 1; });
    if (!firstIn) {
        release();
        FAIL() << "the printers did not get the list request, or the first answer did not arrive (result "
               << result.load() << ")";
    }
    letWaitersLook();
    clock.advance(3000);
    // The message operand is evaluated only on failure, so release() runs there before the
    // assertion leaves the test.
    ASSERT_TRUE(eventually([] { return ncf::counters().reads.load() == 2; }))
        << (release(), "second answer missing");
    letWaitersLook();
    // The second answer at 3000 ms starts the five seconds again, so the end is due at 3000 + 5000
    // = 8000 ms. At 7999 ms the call must still wait; without the restart it would have ended at
    // 5000 ms.
    clock.advance(4999);
    letWaitersLook();
    EXPECT_FALSE(done.load());
    clock.advance(1);
    EXPECT_TRUE(eventually([&] { return done.load(); }));
    release();

    // The result is the number of printers kept. They are stored in order of arrival, and index 2,
    // one past the last, gives -9.
    ASSERT_EQ(result.load(), 2);
    NCFNicInfo nic{};
    ASSERT_EQ(NCFGetNIC(0, &nic), 0);
    EXPECT_EQ(nic.address, ipv4("10.213.0.2"));
    EXPECT_EQ(0, std::memcmp(nic.mac, first.mac.data(), 6));
    ASSERT_EQ(NCFGetNIC(1, &nic), 0);
    EXPECT_EQ(nic.address, ipv4("10.213.0.3"));
    EXPECT_EQ(0, std::memcmp(nic.mac, second.mac.data(), 6));
    EXPECT_EQ(NCFGetNIC(2, &nic), -9);
}

}   // namespace
