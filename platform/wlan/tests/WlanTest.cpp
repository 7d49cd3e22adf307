// The WLAN client face: no backend means no service; the scripted backend's interfaces, networks,
// profiles, connect outcomes and scan notices on the platform clock.
#include "platform/wlan/Wlan.h"

#include "platform/base/Clock.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using namespace plat::wlan;

constexpr const char* kGuid = "{6B1C2A10-0000-4000-8000-00000000A001}";

// Two name elements: the first names the profile, the one inside SSID selects the network that the
// profile is attached to.
const char* kProfile =
    "<?xml version=\"1.0\"?><WLANProfile><name>Shop</name><SSIDConfig><SSID><name>Shop</name></SSID>"
    "</SSIDConfig><sharedKey><keyMaterial>secret</keyMaterial></sharedKey></WLANProfile>";

// No backend at all and a backend whose service is off must look the same to the caller.
TEST(Wlan, WithoutABackendTheServiceCannotBeOpened)
{
    DWORD error = 0;
    EXPECT_EQ(openClient(&error), nullptr);
    EXPECT_EQ(error, ERROR_WLAN_SERVICE_MISSING);
    ScriptedBackend backend;
    backend.serviceAvailable = false;
    ScopedBackend scope(backend);
    EXPECT_EQ(openClient(&error), nullptr);
    EXPECT_EQ(error, ERROR_WLAN_SERVICE_MISSING);
}

TEST(Wlan, NetworksProfilesAndConnects)
{
    ScriptedBackend backend;
    backend.interfaceList = {{kGuid, u"Wireless adapter"}};
    // In order: SSID, quality, whether it is secured, whether it is connected, and the stored
    // profile's name.
    backend.networkList = {{kGuid, {"Shop", 80, true, false, u""}},
                           {kGuid, {"DIRECT-QV-AB12", 40, true, false, u""}}};
    ScopedBackend scope(backend);
    auto client = openClient();
    ASSERT_NE(client, nullptr);
    std::vector<InterfaceInfo> interfaces;
    ASSERT_EQ(client->interfaces(interfaces), ERROR_SUCCESS);
    ASSERT_EQ(interfaces.size(), 1u);
    std::vector<NetworkInfo> networks;
    EXPECT_EQ(client->networks("{unknown}", networks), ERROR_WLAN_NOT_FOUND);
    ASSERT_EQ(client->setProfile(kGuid, kProfile), ERROR_SUCCESS);
    ASSERT_EQ(client->networks(kGuid, networks), ERROR_SUCCESS);
    ASSERT_EQ(networks.size(), 2u);
    // Networks come back in the order of networkList, so index 0 is Shop. Its SSID matched the
    // profile document; the second network's did not.
    EXPECT_EQ(networks[0].profileName, u"Shop");
    EXPECT_EQ(networks[1].profileName, u"");
    ASSERT_EQ(client->connect(kGuid, u"Shop", "Shop"), ERROR_SUCCESS);
    client->networks(kGuid, networks);
    EXPECT_TRUE(networks[0].connected);
    // The script is read on each request, so it can be changed under an open session.
    backend.connectError = ERROR_ACCESS_DENIED;
    EXPECT_EQ(client->connect(kGuid, u"Shop", "Shop"), ERROR_ACCESS_DENIED);
    // One accepted and one refused request: both are recorded.
    EXPECT_EQ(backend.connects().size(), 2u);
    EXPECT_EQ(backend.profilesWritten().size(), 1u);
    EXPECT_EQ(client->disconnect(kGuid), ERROR_SUCCESS);
    client->networks(kGuid, networks);
    EXPECT_FALSE(networks[0].connected);
}

TEST(Wlan, ScanNoticesComeOnThePlatformClock)
{
    // Declared first so that the clock outlives the backend, whose notifier thread reads it until
    // the backend's destructor has joined it.
    plat::ManualClock clock;
    plat::ScopedClock scopeClock(clock);
    ScriptedBackend backend;
    backend.interfaceList = {{kGuid, u"Wireless adapter"}};
    ScopedBackend scope(backend);
    auto client = openClient();
    ASSERT_NE(client, nullptr);
    std::atomic<int> complete{0}, failed{0};
    std::atomic<DWORD> reason{0};
    client->registerNotices([&](const Notice& n) {
        if (n.kind == NoticeKind::ScanComplete)
            ++complete;
        else {
            ++failed;
            reason = n.reason;
        }
    });
    // In order: afterMs, fails, reason, error.
    backend.scanBehaviour = {3000, false, 0, 0};
    ASSERT_EQ(client->scan(kGuid), ERROR_SUCCESS);
    clock.advance(2999);
    // The notifier runs in real time, about once a millisecond, so this pause gives a notice sent
    // too early the chance to show. At 2999 the one due at 3000 must still be waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(complete.load(), 0);
    clock.advance(1);
    EXPECT_TRUE(plat::testing::eventually([&] { return complete.load() == 1; }));

    // With afterMs 0 the notice is due at once, without moving the clock.
    backend.scanBehaviour = {0, true, 0x28001, 0};
    ASSERT_EQ(client->scan(kGuid), ERROR_SUCCESS);
    EXPECT_TRUE(plat::testing::eventually([&] { return failed.load() == 1; }));
    EXPECT_EQ(reason.load(), 0x28001u);

    backend.scanBehaviour = {ScriptedBackend::Scan::kNever, false, 0, 0};
    ASSERT_EQ(client->scan(kGuid), ERROR_SUCCESS);
    clock.advance(3600000);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Still one completed and one failed scan, although an hour has passed on the platform clock.
    EXPECT_EQ(complete.load() + failed.load(), 2);
    backend.scanBehaviour = {0, false, 0, ERROR_NOT_SUPPORTED};
    EXPECT_EQ(client->scan(kGuid), ERROR_NOT_SUPPORTED);
    // Completed, failed, never answered and refused: each call counts.
    EXPECT_EQ(backend.scans(), 4);
}

}   // namespace
