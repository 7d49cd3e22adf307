// The socket watcher: a readable socket posts the window once until it is re-armed, on a manual
// clock that never has to move; the watcher ends at once when it goes.
#include "platform/net/SocketWatcher.h"

#include "platform/base/Clock.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int boundUdp(sockaddr_in& sa)
{
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sa = {};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) return -1;
    socklen_t len = sizeof sa;
    getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    return fd;
}

TEST(SocketWatcher, AReadableSocketIsToldOnceUntilRearmed)
{
    plat::ManualClock clock;
    plat::ScopedClock scope(clock);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"SocketWatcherTest";
    RegisterClassW(&wc);
    HWND window =
        CreateWindowExW(0, u"SocketWatcherTest", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    sockaddr_in quietAt{}, busyAt{};
    int quiet = boundUdp(quietAt), busy = boundUdp(busyAt), sender = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(quiet, 0);
    ASSERT_GE(busy, 0);
    auto posted = [&](WPARAM* socketOut, int realMs = 2000) {
        MSG msg{};
        bool got = false;
        plat::testing::eventually(
            [&] {
                got = PeekMessageW(&msg, window, plat::net::WM_SOCKET_READABLE, plat::net::WM_SOCKET_READABLE,
                                   PM_REMOVE);
                return got;
            },
            realMs);
        if (got && socketOut) *socketOut = msg.wParam;
        return got;
    };
    {
        plat::net::SocketWatcher watcher(window, {quiet, busy});
        ASSERT_EQ(sendto(sender, "a", 1, 0, reinterpret_cast<sockaddr*>(&busyAt), sizeof busyAt), 1);
        WPARAM which = 0;
        ASSERT_TRUE(posted(&which));
        EXPECT_EQ(static_cast<int>(which), busy);
        // Not told again while the window has not re-armed it, although the datagram is unread.
        EXPECT_FALSE(posted(nullptr, 300));
        char b[8];
        EXPECT_EQ(recv(busy, b, sizeof b, 0), 1);
        ASSERT_EQ(sendto(sender, "b", 1, 0, reinterpret_cast<sockaddr*>(&quietAt), sizeof quietAt), 1);
        watcher.rearm();
        ASSERT_TRUE(posted(&which));
        EXPECT_EQ(static_cast<int>(which), quiet);
        EXPECT_EQ(watcher.posts(), 2);
    }   // ends without the clock moving
    DestroyWindow(window);
    for (int fd : {quiet, busy, sender}) close(fd);
}

}   // namespace
