// The Wi-Fi page's PC-side scan over the platform's WLAN client with its scripted backend: what the
// SSID box gets, how each interface's wait ends, and the result.
#include "pages/WifiPage/WifiScan.h"

#include "platform/base/Clock.h"
#include "platform/ui/Afx.h"
#include "platform/wlan/Wlan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using plat::ui::ControlKind;
using plat::ui::DialogItem;
using plat::wlan::ScriptedBackend;

namespace {

constexpr int IDC_SSID = 1007;
constexpr const char* kGuidA = "{6B1C2A10-0000-4000-8000-00000000A001}";
constexpr const char* kGuidB = "{6B1C2A10-0000-4000-8000-00000000A002}";

plat::ui::DialogTemplate boxTemplate()
{
    plat::ui::DialogTemplate t;
    t.cx = 200;
    t.cy = 100;
    t.items = {
        DialogItem{IDC_SSID, ControlKind::ComboBox, u"", 5, 5, 120, 80, CBS_DROPDOWN | CBS_SORT, CBS_SIMPLE}};
    return t;
}

struct Row {
    const char* what;
    std::vector<std::string> interfaces;
    std::vector<std::pair<std::string, std::string>> networks;   // interface, SSID
    std::vector<std::u16string> before;                          // the box's items first
    ScriptedBackend::Scan scan;
    bool service;
    int result;
    std::vector<std::u16string> after;   // sorted, as the box keeps them
    std::uint64_t waitedMs;              // on the platform clock, at least
};

class WifiScan : public ::testing::Test {
protected:
    WifiScan() : m_dialog(boxTemplate(), nullptr) {}
    void SetUp() override
    {
        InitCommonControls();
        ASSERT_TRUE(m_dialog.Create(0u, nullptr));
        ASSERT_TRUE(m_box.SubclassDlgItem(IDC_SSID, &m_dialog));
    }
    void TearDown() override { m_dialog.DestroyWindow(); }
    std::vector<std::u16string> items() const
    {
        std::vector<std::u16string> out;
        for (int i = 0; i < m_box.GetCount(); ++i) {
            CString t;
            m_box.GetLBText(i, t);
            out.emplace_back(t.GetString());
        }
        return out;
    }
    CDialog m_dialog;
    CComboBox m_box;
};

TEST_F(WifiScan, WhatTheBoxGetsAndHowTheWaitEnds)
{
    // A clock ten times faster than real time: a 10-second wait takes one second, and a notice
    // the backend's thread delivers late on a loaded machine still comes well inside it.
    plat::ScaledClock clock(10.0);
    plat::ScopedClock useClock(clock);
    const ScriptedBackend::Scan quick{200, false, 0, 0};
    const Row rows[] = {
        /* 0 */ {"no wireless interface: 0 and nothing (edge case of the scan)",
                 {},
                 {},
                 {},
                 quick,
                 true,
                 0,
                 {},
                 0},
        /* 1 */
        {"a known SSID is not added twice (edge case)",
         {kGuidA},
         {{kGuidA, "ShopFloor"}, {kGuidA, "Backroom"}},
         {u"ShopFloor"},
         quick,
         true,
         0,
         {u"Backroom", u"ShopFloor"},
         200},
        /* 2 */
        {"a hidden network goes only into an empty box (edge case)",
         {kGuidA},
         {{kGuidA, ""}, {kGuidA, "Backroom"}, {kGuidA, ""}},
         {},
         quick,
         true,
         0,
         {u"", u"Backroom"},
         200},
        /* 3 */
        {"a failed scan ends the wait, reason 0 too (as the access-point dialog's scan)",
         {kGuidA},
         {{kGuidA, "Backroom"}},
         {},
         {300, true, 0, 0},
         true,
         0,
         {u"Backroom"},
         300},
        /* 4 */
        {"a silent scan ends after 10 s and counts as failed; the list is still read",
         {kGuidA},
         {{kGuidA, "Backroom"}},
         {},
         {ScriptedBackend::Scan::kNever, false, 0, 0},
         true,
         1,
         {u"Backroom"},
         wifiscan::kScanWaitMs},
        /* 5 */
        {"two interfaces: both scanned, their networks merged",
         {kGuidA, kGuidB},
         {{kGuidA, "Backroom"}, {kGuidB, "Backroom"}, {kGuidB, "Office"}},
         {},
         quick,
         true,
         0,
         {u"Backroom", u"Office"},
         400},
        /* 6 */
        {"no WLAN service: 1 and nothing", {kGuidA}, {{kGuidA, "Backroom"}}, {}, quick, false, 1, {}, 0},
        /* 7 */
        {"a refused scan ends the scan with 1",
         {kGuidA},
         {{kGuidA, "Backroom"}},
         {},
         {0, false, 0, ERROR_ACCESS_DENIED},
         true,
         1,
         {},
         0},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        ScriptedBackend backend;
        backend.serviceAvailable = r.service;
        for (const std::string& g : r.interfaces) backend.interfaceList.push_back({g, u"Wireless adapter"});
        for (const auto& [g, ssid] : r.networks)
            backend.networkList.push_back({g, {ssid, 80, true, false, u""}});
        backend.scanBehaviour = r.scan;
        plat::wlan::ScopedBackend scope(backend);
        m_box.ResetContent();
        for (const std::u16string& t : r.before) m_box.AddString(t.c_str());
        const std::uint64_t start = clock.nowMs();
        EXPECT_EQ(ScanWifiNetworks(m_box), r.result) << "row " << i << ": " << r.what;
        const std::uint64_t waited = clock.nowMs() - start;
        EXPECT_EQ(items(), r.after) << "row " << i << ": " << r.what;
        EXPECT_GE(waited, r.waitedMs) << "row " << i << ": " << r.what;
        // A notice ends the wait before the bound; the silent scan ends at the bound, not long
        // after it.
        const std::uint64_t limit = r.waitedMs < wifiscan::kScanWaitMs ? wifiscan::kScanWaitMs
                                                                      : 2 * wifiscan::kScanWaitMs;
        EXPECT_LT(waited, limit) << "row " << i << ": " << r.what;
        EXPECT_FALSE(ScanPendingFlag().load()) << "row " << i;
    }
}

}   // namespace
