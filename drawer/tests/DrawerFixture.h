// What the drawer's tests share: logical devices in the registry, the control object's events, and
// a drawer service object over device core B's double on a fast clock.
#pragma once

#include "drawer/CSoDrawerCtl.h"
#include "outside/IoCoreB/include/IoCoreBDouble.h"
#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/com/Automation.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace drawertest {

using iocore::fake::FakePrinter;
using namespace plat::opos;

// A registry value: a number or a text.
using Value = std::variant<DWORD, std::u16string>;
using Values = std::vector<std::pair<std::u16string, Value>>;

// HKLM\SOFTWARE\OLEforRetail\ServiceOPOS\<key> with the values.
inline void writeKey(const std::u16string& key, const Values& values)
{
    HKEY h = nullptr;
    std::u16string path = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\" + key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h,
                              nullptr),
              ERROR_SUCCESS);
    for (const auto& [name, v] : values) {
        if (const DWORD* n = std::get_if<DWORD>(&v)) {
            RegSetValueExW(h, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(n), 4);
        } else {
            const std::u16string& t = std::get<std::u16string>(v);
            RegSetValueExW(h, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(t.c_str()),
                           static_cast<DWORD>((t.size() + 1) * 2));
        }
    }
    RegCloseKey(h);
}

// The drawer of the process test: pin 2, 200 ms in units of 2 ms, open at the high level, the
// printer's automatic status read; `more` adds or replaces values.
inline Values drawerValues(const std::u16string& port, const Values& more = {})
{
    Values v = {{u"Port", port},
                {u"PulseOnTime", DWORD{200}},
                {u"ConnectorPinNo", DWORD{2}},
                {u"OpenStatusPhase", DWORD{1}},
                {u"CapASB", DWORD{1}},
                {u"CapRealtimeKick", DWORD{0}},
                {u"PulseUNITTime", DWORD{2}}};
    for (const auto& m : more) {
        bool replaced = false;
        for (auto& e : v)
            if (e.first == m.first) {
                e.second = m.second;
                replaced = true;
            }
        if (!replaced) v.push_back(m);
    }
    return v;
}

// The control object as the service sees it: it records the status updates.
class EventSink : public plat::com::DispatchObject {
public:
    EventSink() : DispatchObject(dispatchMap(), this) {}
    void SOStatusUpdate(LONG status)
    {
        std::lock_guard lock(m_mutex);
        m_statuses.push_back(status);
    }
    void SOData(LONG) {}
    void SODirectIO(LONG, LONG*, BSTR*) {}
    void SOError(LONG, LONG, LONG, LONG* response) { *response = OPOS_ER_CLEAR; }
    void SOOutputComplete(LONG) {}
    std::vector<LONG> statuses()
    {
        std::lock_guard lock(m_mutex);
        return m_statuses;
    }
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_statuses.clear();
    }
    static std::span<const plat::com::DispatchEntry> dispatchMap()
    {
        static const plat::com::DispatchEntry table[] = {
            POS_DISP_FUNCTION(EventSink, SOData, 1),
            POS_DISP_FUNCTION(EventSink, SODirectIO, 2),
            POS_DISP_FUNCTION(EventSink, SOError, 3),
            POS_DISP_FUNCTION(EventSink, SOOutputComplete, 4),
            POS_DISP_FUNCTION(EventSink, SOStatusUpdate, 5),
        };
        return table;
    }

private:
    std::mutex m_mutex;
    std::vector<LONG> m_statuses;
};

inline CoreBytes bytes(std::initializer_list<int> b)
{
    CoreBytes s;
    for (int x : b) s += static_cast<char>(x);
    return s;
}

// The automatic status with the drawer's sensor (status byte 1 bit 0x04) high or low.
inline CoreBytes status(bool drawerHigh) { return bytes({drawerHigh ? 0x14 : 0x10, 0, 0, 0}); }

const CoreBytes kStatusRequest = bytes({0x1B, 0x3D, 0x01, 0x1D, 0x61, 0xFF});

// One drawer service object on the double's printer "COM1" (or another port), on a clock 50 times
// faster than real time (or `factor` times, for a test that measures a wait to less than a second).
class DrawerTest : public plat::testing::MachineRootTest {
protected:
    explicit DrawerTest(double factor = 50.0) : m_clock(factor), m_scope(m_clock) {}
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        FakePrinter::resetAll();
        iocore::fake::clearStateItems();
        m_sink = new EventSink();
    }
    void TearDown() override
    {
        if (so) so->Release();
        so = nullptr;
        m_sink->Release();
        FakePrinter::resetAll();
        iocore::fake::clearStateItems();
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    // The printer answers every status request with the drawer's level.
    std::shared_ptr<FakePrinter> printer(const std::u16string& port = u"COM1", bool drawerHigh = false)
    {
        auto p = FakePrinter::get(port);
        p->script(kStatusRequest, status(drawerHigh), true);
        return p;
    }
    LONG open(const Values& more = {}, const std::u16string& port = u"COM1", const char* name = "D1")
    {
        writeKey(u"CashDrawer\\" + plat::toUtf16(name), drawerValues(port, more));
        if (!so) so = new drawer::CSoDrawerCtl();
        return so->OpenService("CashDrawer", name, m_sink);
    }
    LONG enable()
    {
        so->SetPropertyNumber(PIDX_DeviceEnabled, 1);
        return rc();
    }
    LONG rc() { return so->GetPropertyNumber(PIDX_ResultCode); }
    LONG ext() { return so->GetPropertyNumber(PIDX_ResultCodeExtended); }
    std::pair<LONG, LONG> codes() { return {rc(), ext()}; }

    plat::ScaledClock m_clock;
    plat::ScopedClock m_scope;
    EventSink* m_sink = nullptr;
    drawer::CSoDrawerCtl* so = nullptr;
};

}   // namespace drawertest
