#include "platform/net/Net.h"

#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace plat::net;

TEST(Net, SystemListHasLoopbackWithItsMask)
{
    bool found = false;
    for (const InterfaceAddress& a : systemLocalAddresses())
        if (a.address == htonl(INADDR_LOOPBACK)) {
            found = true;
            EXPECT_EQ(a.mask, htonl(0xFF000000u));
        }
    EXPECT_TRUE(found);
}

TEST(Net, InstalledSourceReplacesListAndBroadcastUntilRemoved)
{
    InterfaceAddress one;
    one.address = htonl(0x7F000001u);
    one.name = "test0";
    FixedAddressSource src({one}, htonl(0x7F0A0B0Cu));
    {
        ScopedAddressSource scope(src);
        ASSERT_EQ(localAddresses().size(), 1u);
        EXPECT_EQ(localAddresses()[0].name, "test0");
        EXPECT_EQ(broadcastDestination(), htonl(0x7F0A0B0Cu));
    }
    EXPECT_EQ(broadcastDestination(), htonl(INADDR_BROADCAST));
}

TEST(Net, ParseAndFormat)
{
    struct Row {
        const char* text;
        bool ok;
        std::uint32_t hostOrder;
    };
    const Row rows[] = {
        /* 0 */ {"192.168.0.10", true, 0xC0A8000Au},
        /* 1 */ {"255.255.255.255", true, 0xFFFFFFFFu},
        /* 2 */ {"1.2.3", false, 0},
        /* 3 */ {"1.2.3.256", false, 0},
        /* 4 */ {"", false, 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        std::uint32_t v = 0;
        EXPECT_EQ(parseIPv4(rows[i].text, &v), rows[i].ok) << "row " << i;
        if (rows[i].ok) {
            EXPECT_EQ(ntohl(v), rows[i].hostOrder) << "row " << i;
            EXPECT_EQ(formatIPv4(v), rows[i].text) << "row " << i;
        }
    }
}

TEST(Net, WaitFollowsTheTestClockAndReportsTheFirstReadySocket)
{
    plat::ManualClock mc;
    plat::ScopedClock scope(mc);
    int a = socket(AF_INET, SOCK_DGRAM, 0), b = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(b, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
    socklen_t len = sizeof sa;
    getsockname(b, reinterpret_cast<sockaddr*>(&sa), &len);
    int fds[2] = {a, b};

    std::atomic<int> result{-1};
    std::thread waiter([&] {
        int idx = -1;
        result = static_cast<int>(waitReadable(fds, 2, mc.nowMs() + 1000, &idx));
    });
    std::uint64_t before = waitPasses();
    while (waitPasses() < before + 2) std::this_thread::yield();
    EXPECT_EQ(result.load(), -1);
    mc.advance(1000);
    waiter.join();
    EXPECT_EQ(result.load(), static_cast<int>(WaitResult::TimedOut));

    ASSERT_EQ(sendto(a, "x", 1, 0, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 1);
    int idx = -1;
    EXPECT_EQ(waitReadable(fds, 2, mc.nowMs() + 1000, &idx), WaitResult::Ready);
    EXPECT_EQ(idx, 1);
    close(a);
    close(b);
}

}   // namespace
