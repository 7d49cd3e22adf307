// Emulated services: their pending phases on the platform clock, refusals, and what a service
// that is not emulated answers.
#include "platform/svc/Service.h"

#include "platform/base/Clock.h"
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

namespace {

// Runs the services on a clock the tests advance by hand, so phases of seconds or an hour take no
// real time.
class ServiceTest : public plat::testing::MachineRootTest {
protected:
    DWORD query(SC_HANDLE s)
    {
        SERVICE_STATUS st{};
        EXPECT_TRUE(QueryServiceStatus(s, &st));
        return st.dwCurrentState;
    }
    plat::ManualClock m_clock;
    // Declared after m_clock because it refers to it: members are built in order and destroyed in
    // reverse.
    plat::ScopedClock m_scope{m_clock};
};

TEST_F(ServiceTest, StartAndStopPassThroughTheirPendingPhases)
{
    // Begins stopped, with 1000 ms to start, 3000 ms to stop and no refusals.
    plat::svc::EmulatedService service(u"PosDemo", {SERVICE_STOPPED, 1000, 3000, false, false});
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    SC_HANDLE s = OpenServiceW(manager, u"PosDemo", SERVICE_START | SERVICE_STOP | SERVICE_QUERY_STATUS);
    ASSERT_NE(s, nullptr);
    SERVICE_STATUS st{};
    // A stop of a stopped service fails but is still counted, which matters for the total below.
    EXPECT_FALSE(ControlService(s, SERVICE_CONTROL_STOP, &st));
    EXPECT_EQ(GetLastError(), ERROR_SERVICE_NOT_ACTIVE);
    ASSERT_TRUE(StartServiceW(s, 0, nullptr));
    EXPECT_EQ(query(s), SERVICE_START_PENDING);
    EXPECT_FALSE(StartServiceW(s, 0, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_SERVICE_ALREADY_RUNNING);
    m_clock.advance(1000);
    EXPECT_EQ(query(s), SERVICE_RUNNING);
    ASSERT_TRUE(ControlService(s, SERVICE_CONTROL_STOP, &st));
    EXPECT_EQ(st.dwCurrentState, SERVICE_STOP_PENDING);
    // One millisecond short of 3000 the stop is still pending; the next one ends it.
    m_clock.advance(2999);
    EXPECT_EQ(query(s), SERVICE_STOP_PENDING);
    m_clock.advance(1);
    EXPECT_EQ(service.state(), SERVICE_STOPPED);
    // Two starts: the accepted one and the one refused while pending. Two stops: the one refused
    // while stopped and the accepted one.
    EXPECT_EQ(service.startRequests(), 2);
    EXPECT_EQ(service.stopRequests(), 2);
    CloseServiceHandle(s);
    CloseServiceHandle(manager);
}

TEST_F(ServiceTest, RefusalsAndServicesThatAreNotEmulated)
{
    using plat::svc::ServiceScript;
    // Its stop is accepted but never finishes, so even an hour on the clock leaves it pending.
    plat::svc::EmulatedService stuck(u"PosStuck",
                                     {SERVICE_RUNNING, 0, ServiceScript::kNeverSettles, true, false});
    plat::svc::EmulatedService stubborn(u"PosStubborn", {SERVICE_RUNNING, 0, 0, false, true});
    ASSERT_EQ(plat::svc::registerService(u"PosPlain", u"/bin/true"), static_cast<DWORD>(ERROR_SUCCESS));
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    SERVICE_STATUS st{};

    SC_HANDLE s = OpenServiceW(manager, u"PosStuck", SERVICE_START | SERVICE_STOP | SERVICE_QUERY_STATUS);
    ASSERT_TRUE(ControlService(s, SERVICE_CONTROL_STOP, &st));
    m_clock.advance(3600000);
    EXPECT_EQ(query(s), SERVICE_STOP_PENDING);
    CloseServiceHandle(s);

    s = OpenServiceW(manager, u"PosStubborn", SERVICE_START | SERVICE_STOP | SERVICE_QUERY_STATUS);
    // A refused stop changes nothing: the query still finds it running.
    EXPECT_FALSE(ControlService(s, SERVICE_CONTROL_STOP, &st));
    EXPECT_EQ(GetLastError(), ERROR_SERVICE_CANNOT_ACCEPT_CTRL);
    EXPECT_EQ(query(s), SERVICE_RUNNING);
    CloseServiceHandle(s);

    s = OpenServiceW(manager, u"PosPlain", SERVICE_START | SERVICE_STOP | SERVICE_QUERY_STATUS);
    ASSERT_NE(s, nullptr);
    // PosPlain has a registry record but no entry in the emulated map, so it opens, yet start and
    // stop are denied.
    EXPECT_FALSE(StartServiceW(s, 0, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(ControlService(s, SERVICE_CONTROL_STOP, &st));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseServiceHandle(s);

    // Without a registry record the open itself fails, so there is no handle to close.
    EXPECT_EQ(OpenServiceW(manager, u"PosMissing", SERVICE_QUERY_STATUS), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SERVICE_DOES_NOT_EXIST);
    CloseServiceHandle(manager);
}

}   // namespace
