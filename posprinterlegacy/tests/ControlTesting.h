// What the legacy service's control tests set up before they make a control: a fresh registry and
// fake printers, the device key on its port with the internal version the control reads, and the
// common values of an open device that is claimed and enabled.
#pragma once

#include "outside/ServiceBaseL/include/ServiceBaseLDouble.h"
#include "outside/ServiceBaseL/include/SoBase.h"
#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "posprinterlegacy/service/CPtrCommonCtl.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace posprinterlegacy::tests {

// Call it under ASSERT_NO_FATAL_FAILURE: a registry write that fails ends the set-up.
inline void PrepareClaimedDevice(std::u16string_view deviceKey, std::u16string_view port,
                                 CCommonProperty& property)
{
    plat::resetRegistry();
    iocore::fake::FakePrinter::resetAll();
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, deviceKey, u"Port", port), ERROR_SUCCESS);
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, deviceKey, u"InternalVersion", 2000000), ERROR_SUCCESS);
    property.SetNumber(plat::opos::PIDX_State, plat::opos::OPOS_S_IDLE);
    property.SetNumber(plat::opos::PIDX_Claimed, 1);
    property.SetNumber(plat::opos::PIDX_DeviceEnabled, 1);
}

// A test clock for a fixture: installed for the test's thread, which takes part, so that the clock
// moves only while every thread that takes part waits; OnTheClock runs fn while it moves in steps
// of StepMs. A fixture takes it as its first base after the machine root, so that it outlives every
// member the test makes.
template <std::uint64_t StepMs> struct SteppedTestClock {
    template <class Fn> void OnTheClock(Fn fn)
    {
        plat::ManualClock::RunOptions run;
        run.stepMs = StepMs;
        clock.run(fn, run);
    }

    plat::ManualClock clock;
    plat::ScopedClock scoped{clock};
    plat::ClockPart part = clock.takePart();
};

// A printer state of a family (Base) whose items a test gives (a value, or a function of the time
// and the looks; any other item 0); every look is kept with the clock's time. Its checks pass.
template <class Base> class ScriptedState final : public Base {
public:
    using Base::Base;
    LONG IsState(LONG item, LONG) override
    {
        std::lock_guard lock(m);
        looks.push_back({item, plat::clock().nowMs()});
        if (auto f = items.find(item); f != items.end()) return f->second();
        return 0;
    }
    LONG CheckError(LONG* ext) override
    {
        *ext = 0;
        return 0;
    }
    LONG CheckCondition(LONG, LONG, LONG, LONG, LONG* ext) override
    {
        *ext = 0;
        return 0;
    }
    LONG IsInitialized() override { return 1; }
    void Set(LONG item, std::function<LONG()> f)
    {
        std::lock_guard lock(m);
        items[item] = std::move(f);
    }
    void Set(LONG item, LONG value)
    {
        Set(item, [value] { return value; });
    }
    std::vector<std::pair<LONG, std::uint64_t>> Looks()
    {
        std::lock_guard lock(m);
        return looks;
    }

private:
    std::recursive_mutex m;
    std::map<LONG, std::function<LONG()>> items;
    std::vector<std::pair<LONG, std::uint64_t>> looks;
};

// A family's control on the base's fake printer "COM1" of the logical device "L1", claimed, with
// the printer answering every process-id request; what it sent.
class FakePrinterControl : public plat::testing::MachineRootTest, public SteppedTestClock<20> {
public:
    static constexpr char16_t kDeviceKey[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\L1";

    void SetUp() override
    {
        MachineRootTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(PrepareClaimedDevice(kDeviceKey, u"COM1", property));
    }
    void TearDown() override
    {
        ctl.reset();
        iocore::fake::FakePrinter::resetAll();
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    // Takes the control (made on `property` and `events`; any earlier one and its fake printer
    // go first), runs InitClass and Claim.
    template <class Ctl> Ctl* Adopt(Ctl* c)
    {
        ctl.reset();
        iocore::fake::FakePrinter::resetAll();
        ctl.reset(c);
        LONG ext = 0;
        EXPECT_EQ(ctl->InitClass(u"POSPrinter\\L1", &ext), plat::opos::OPOS_SUCCESS) << ext;
        store = ctl->PtrProperty();
        EXPECT_EQ(ctl->Claim(1000, &ext), plat::opos::OPOS_SUCCESS) << ext;
        fake = iocore::fake::FakePrinter::get(u"COM1");
        fake->script(std::string("\x1D\x28\x48\x06\x00\x30\x30" "FFFF", 11), std::string("\x37\x22" "FFFF\x00", 7),
                     true);
        return c;
    }
    std::string sent()
    {
        std::string all;
        for (const std::string& w : fake->writes()) all += w;
        return all;
    }

    CCommonProperty property;
    COposEvent events{nullptr};
    std::unique_ptr<CPtrCommonCtl> ctl;
    CPtrCommonProperty* store = nullptr;
    std::shared_ptr<iocore::fake::FakePrinter> fake;
};

}   // namespace posprinterlegacy::tests
