// The WLAN routines against the scripted WLAN backend: one row per SSID, the printer-only filter,
// the pass phrase a profile gets, reconnecting by a stored profile, refusals, a scan that never
// reports, and a machine without the service.
#include "utility/addport/WlanRoutines.h"

#include "platform/base/Clock.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <future>

namespace {

using plat::wlan::NetworkInfo;
using plat::wlan::ScriptedBackend;

constexpr const char* kFirst = "{6B1C2A10-0000-4000-8000-00000000A001}";
constexpr const char* kSecond = "{6B1C2A10-0000-4000-8000-00000000A002}";

std::string keyMaterial(const std::string& doc)
{
    const size_t a = doc.find("<keyMaterial>"), b = doc.find("</keyMaterial>");
    return a == std::string::npos || b == std::string::npos ? "?" : doc.substr(a + 13, b - a - 13);
}

class WlanRoutines : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        plat::testing::MachineRootTest::SetUp();
        m_backend.interfaceList = {{kFirst, u"Adapter 1"}, {kSecond, u"Adapter 2"}};
        const std::string settings = at("SETTING.INI");
        ASSERT_TRUE(plat::writeFileAtomic(settings, "[SimpleAP]\nDefaultPassPhrase=90460913\n"));
        wlanroutines::setSettingsFile(settings);
    }
    void TearDown() override
    {
        wlanroutines::setSettingsFile("");
        plat::testing::MachineRootTest::TearDown();
    }
    plat::ScaledClock m_fast{100.0};
    plat::ScopedClock m_scope{m_fast};
    ScriptedBackend m_backend;
    plat::wlan::ScopedBackend m_installed{m_backend};
};

TEST_F(WlanRoutines, ANetworkIsListedOnceAndThePrinterFilterKeepsPrinterNetworks)
{
    m_backend.networkList = {{kFirst, {"Home", 90, true, true, u"Home"}},
                             {kFirst, {"DIRECT-QV-AB12", 60, true, false, u""}},
                             {kSecond, {"DIRECT-QV-AB12", 30, true, false, u""}},
                             {kSecond, {"TALVO_Printer", 100, true, false, u""}}};
    std::vector<wlanroutines::Row> all;
    ASSERT_EQ(ScanWlanNetworks(all, 0), 0);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].ssid, "Home");
    EXPECT_EQ(all[0].connected, u"Connected");
    EXPECT_EQ(all[0].profileName, u"Home");
    EXPECT_EQ(all[1].ssid, "DIRECT-QV-AB12");
    EXPECT_EQ(all[1].interfaceGuid, kFirst);   // the first interface that saw it
    EXPECT_EQ(all[1].image(), 2);
    EXPECT_EQ(all[2].image(), 3);   // 100 / 25 counts as 3
    EXPECT_EQ(m_backend.scans(), 2);

    std::vector<wlanroutines::Row> printers;
    ASSERT_EQ(ScanWlanNetworks(printers, 1), 0);
    ASSERT_EQ(printers.size(), 2u);
    EXPECT_EQ(printers[0].ssid, "DIRECT-QV-AB12");
    EXPECT_EQ(printers[1].ssid, "TALVO_Printer");

    std::string ssid, guid;
    std::u16string profile;
    ASSERT_TRUE(GetConnectedWlan(ssid, profile, guid));
    EXPECT_EQ(ssid, "Home");
    EXPECT_EQ(guid, kFirst);
}

TEST_F(WlanRoutines, ANetworkWithoutAProfileGetsOneWithItsPassPhrase)
{
    struct Row {
        const char* ssid;
        const char* given;   // the pass phrase the caller gives, or null
        const char* key;     // the profile's key material
    };
    const Row rows[] = {
        /* 0 the default access point: the setting */ {"TALVO_Printer", nullptr, "90460913"},
        /* 1 Wi-Fi Direct over 10 characters: its last 10 */
        {"DIRECT-QV-AB0123456789", nullptr, "0123456789"},
        /* 2 Wi-Fi Direct of 10 characters: none */ {"DIRECT-QV-", nullptr, ""},
        /* 3 another network: none */ {"Shop", nullptr, ""},
        /* 4 a given pass phrase wins */ {"TALVO_Printer", "typed-in", "typed-in"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        m_backend.networkList = {{kFirst, {rows[i].ssid, 50, true, false, u""}}};
        const size_t before = m_backend.profilesWritten().size();
        EXPECT_EQ(ConnectWlan(rows[i].ssid, u"", kFirst, rows[i].given), 0);
        auto docs = m_backend.profilesWritten();
        ASSERT_EQ(docs.size(), before + 1);
        EXPECT_EQ(keyMaterial(docs.back()), rows[i].key);
        EXPECT_NE(docs.back().find("<authentication>WPA2PSK</authentication>"), std::string::npos);
        ASSERT_FALSE(m_backend.connects().empty());
        EXPECT_EQ(m_backend.connects().back().ssid, rows[i].ssid);
    }
}

TEST_F(WlanRoutines, AStoredProfileReconnectsWithoutANewOne)
{
    m_backend.networkList = {{kFirst, {"Shop", 70, true, false, u"Shop"}}};
    EXPECT_EQ(ConnectWlan("Shop", u"Shop", kFirst, nullptr), 0);
    EXPECT_TRUE(m_backend.profilesWritten().empty());
    EXPECT_EQ(m_backend.disconnects(), 1);
    ASSERT_EQ(m_backend.connects().size(), 1u);
    EXPECT_EQ(m_backend.connects()[0].profileName, u"Shop");
    // Refusals are told: a disconnect or a connect request the service refuses.
    m_backend.connectError = ERROR_ACCESS_DENIED;
    EXPECT_EQ(ConnectWlan("Shop", u"Shop", kFirst, nullptr), -1);
    EXPECT_EQ(ConnectWlan("Other", u"", kFirst, nullptr), -1);
    m_backend.connectError = 0;
    m_backend.disconnectError = ERROR_INVALID_HANDLE;
    EXPECT_EQ(ConnectWlan("Shop", u"Shop", kFirst, nullptr), -1);
}

TEST_F(WlanRoutines, AScanThatNeverReportsFailsAfterTenSeconds)
{
    plat::ManualClock manual;
    plat::ScopedClock scope(manual);
    m_backend.scanBehaviour = {ScriptedBackend::Scan::kNever, false, 0, 0};
    std::vector<wlanroutines::Row> rows;
    const std::uint64_t start = manual.nowMs();
    int result = 0;
    plat::testing::runInSteps(manual, 100, [&] { result = ScanWlanNetworks(rows, 0); });
    EXPECT_EQ(result, -1);
    EXPECT_GE(manual.nowMs() - start, wlanroutines::kScanWaitMs);
    EXPECT_LE(manual.nowMs() - start, wlanroutines::kScanWaitMs + 1000);
    // A failed scan reported by the service ends the wait too, and the list is still read. The
    // double's service delivers the notice from a thread that looks in real steps, outside the
    // clock, so the clock moves by looks here rather than in a run, which would not wait for it.
    m_backend.scanBehaviour = {0, true, 0x28001, 0};
    m_backend.networkList = {{kFirst, {"Shop", 70, true, false, u""}}};
    auto failed = std::async(std::launch::async, [&] { return ScanWlanNetworks(rows, 0); });
    ASSERT_TRUE(plat::testing::eventuallyAdvancing(
        manual, 100, [&] { return failed.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(failed.get(), 0);
    EXPECT_EQ(rows.size(), 1u);
}

TEST_F(WlanRoutines, WithoutTheServiceNothingIsFound)
{
    m_backend.serviceAvailable = false;
    std::vector<wlanroutines::Row> rows;
    EXPECT_EQ(ScanWlanNetworks(rows, 0), -1);
    EXPECT_TRUE(rows.empty());
    std::string ssid, guid;
    std::u16string profile;
    EXPECT_FALSE(GetConnectedWlan(ssid, profile, guid));
    EXPECT_EQ(ConnectWlan("TALVO_Printer", u"", kFirst, nullptr), 1);
}

}   // namespace
