// The IP-address change with the DHCP method and by MAC, inside two network namespaces the test
// makes (the host side with the procedure, the printer side with the simulated printer), joined
// by a veth pair: the broadcast exchanges that find a printer by its MAC stay inside them.
#include "utility/addport/IpChange.h"

#include "utility/netconfig/tests/NcfTestSupport.h"

#include "platform/base/Path.h"
#include "platform/base/Process.h"

#include <fcntl.h>
#include <sched.h>

namespace {

using namespace ncftest;

std::string ipTool()
{
    for (const char* p : {"/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip"})
        if (plat::fileExists(p)) return p;
    return {};
}

class IpChangeInNamespaces : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_ip = ipTool();
        if (m_ip.empty()) GTEST_SKIP() << "no ip tool: cannot make a network namespace";
        const std::string id = std::to_string(getpid());
        m_host = "ipct" + id + "h";
        m_printers = "ipct" + id + "p";
        const std::string hostEnd = "ich" + id, printerEnd = "icp" + id;
        if (!run({"netns", "add", m_host})) GTEST_SKIP() << "cannot create a network namespace (not root?)";
        m_made = true;
        if (!run({"netns", "add", m_printers})) GTEST_SKIP() << "cannot create a second network namespace";
        bool ok = run({"-n", m_host, "link", "add", hostEnd, "type", "veth", "peer", "name", printerEnd,
                       "netns", m_printers}) &&
            run({"-n", m_host, "addr", "add", "10.214.0.1/24", "dev", hostEnd}) &&
            run({"-n", m_host, "link", "set", hostEnd, "up"}) &&
            run({"-n", m_printers, "link", "set", printerEnd, "up"});
        for (const char* a : {"10.214.0.2/24", "10.214.0.7/24", "10.214.0.8/24"})
            ok = ok && run({"-n", m_printers, "addr", "add", a, "dev", printerEnd});
        if (!ok) GTEST_SKIP() << "cannot set up the veth pair between the test namespaces";
        ASSERT_TRUE(linkUp(m_host, hostEnd) && linkUp(m_printers, printerEnd))
            << "the veth pair between the test namespaces did not come up";
        ncf::NcfSetProgressControl([this](int position) {
            std::lock_guard<std::mutex> g(m_lock);
            m_progress.push_back(position);
        });
    }
    void TearDown() override
    {
        ncf::NcfSetProgressControl({});
        m_agent.reset();
        if (!m_made) return;
        run({"netns", "del", m_printers});
        run({"netns", "del", m_host});
    }
    bool linkUp(const std::string& ns, const std::string& dev)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            std::string out;
            auto rc = plat::runProcess(m_ip, {"-n", ns, "link", "show", "dev", dev}, 10000, &out);
            if (rc && *rc == 0 && out.find("LOWER_UP") != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    bool run(const std::vector<std::string>& args)
    {
        auto rc = plat::runProcess(m_ip, args, 10000);
        return rc && *rc == 0;
    }
    void startPrinter(devsim::NetSettings s)
    {
        s.address = ipv4("10.214.0.2");
        s.mask = ipv4("255.255.255.0");
        s.gateway = ipv4("10.214.0.1");
        s.hardware[0] = 0x10;
        s.ipRestartMs = 10000;
        devsim::NetAgent::Options o;
        o.netns = m_printers;
        o.broadcast = true;
        o.address = "10.214.0.2";
        std::string error;
        m_agent = devsim::NetAgent::start(s, o, &error);
        ASSERT_TRUE(m_agent) << error;
    }
    // Runs a routine on a thread inside the host namespace.
    template <class F> int inHost(F routine)
    {
        int result = -100;
        std::thread caller([&] {
            int fd = ::open(("/run/netns/" + m_host).c_str(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0 && setns(fd, CLONE_NEWNET) == 0) result = routine();
            if (fd >= 0) ::close(fd);
        });
        caller.join();
        return result;
    }
    IpChangeRequest request(std::uint16_t method, const char* address)
    {
        IpChangeRequest r{};
        r.addressMethod = method;
        std::strcpy(r.ipAddress, address);
        std::strcpy(r.subnetMask, "255.255.255.0");
        std::strcpy(r.gateway, "10.214.0.1");
        std::strcpy(r.openedAddress, "10.214.0.2");
        return r;
    }
    int lastMark()
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_progress.empty() ? -1 : m_progress.back();
    }

    FreshSessions m_sessions;
    SleepSkippingClock m_clock;
    std::string m_ip, m_host, m_printers;
    bool m_made = false;
    std::unique_ptr<devsim::NetAgent> m_agent;
    std::mutex m_lock;
    std::vector<int> m_progress;
};

TEST_F(IpChangeInNamespaces, WithDhcpThePrinterIsFoundAgainByItsMac)
{
    devsim::NetSettings s;
    s.dhcpAddress = ipv4("10.214.0.7");
    startPrinter(s);
    IpChangeRequest r = request(ipchange::kMethodDhcp, "0.0.0.0");
    EXPECT_EQ(inHost([&] { return ApplyChangeByIp("10.214.0.2", &r); }), ipchange::kOk);
    EXPECT_EQ(m_agent->servedAddress(), ipv4("10.214.0.7"));
    EXPECT_EQ(m_agent->settings().addressMethod, ipchange::kMethodDhcp);
    EXPECT_EQ(lastMark(), 1000);

    char address[16] = {};
    EXPECT_EQ(inHost([&] { return FindIpByMac("001122334455", address); }), 0);
    EXPECT_STREQ(address, "10.214.0.7");
    char mac[13] = {};
    EXPECT_EQ(inHost([&] { return FindMacByIp("10.214.0.7", mac); }), 1);
    EXPECT_STREQ(mac, "001122334455");
    // A MAC nobody has: nothing found.
    EXPECT_EQ(inHost([&] { return FindIpByMac("0011223344ZZ", address); }), 0);
    EXPECT_STREQ(address, "");
}

TEST_F(IpChangeInNamespaces, ByMacAFixedAddressIsWrittenAndVerifiedThroughTheMac)
{
    startPrinter(devsim::NetSettings{});
    IpChangeRequest byMac{};
    ASSERT_EQ(inHost([&] { return ReadPrinterByMac("001122334455", &byMac); }), ipchange::kOk);
    EXPECT_STREQ(byMac.ipAddress, "10.214.0.2");
    EXPECT_STREQ(byMac.location, "");
    IpChangeRequest r = request(ipchange::kMethodFixed, "10.214.0.8");
    EXPECT_EQ(inHost([&] { return ApplyChangeByMac("001122334455", &r); }), ipchange::kOk);
    EXPECT_EQ(m_agent->servedAddress(), ipv4("10.214.0.8"));
    EXPECT_EQ(lastMark(), 1000);
}

}   // namespace
