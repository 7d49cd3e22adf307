// What the legacy service's control tests set up before they make a control: a fresh registry and
// fake printers, the device key on its port with the internal version the control reads, and the
// common values of an open device that is claimed and enabled.
#pragma once

#include "outside/ServiceBaseL/include/ServiceBaseLDouble.h"
#include "outside/ServiceBaseL/include/SoBase.h"
#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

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

}   // namespace posprinterlegacy::tests
