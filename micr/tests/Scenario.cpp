/*
 * Builds the reply blocks and commands that the fake printer is scripted with, and takes a service
 * object through open, claim and enabling on a manual clock. SetUp empties the fake printers and
 * the model script and writes the device's key before it makes the service and the sink. Answers
 * have to be scripted before the call that asks for them, and claimAndEnable does so itself if the
 * test has not. The sink turns fired events into text lines that a test waits on, while sent()
 * shows what went to the printer.
 */
#include "micr/tests/Scenario.h"

#include "micr/CSoMICRCtl.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <utility>

namespace micr::testing {

namespace reply {

std::string autoStatus(BYTE covered)
{
    // The explicit length keeps the two zero bytes, which would otherwise end the string. A
    // covered sensor's bit is cleared: with kSlipTop covered, 0x6C & ~0x04 gives 0x68, and with
    // none covered the byte stays 0x6C.
    return std::string("\x10\x00\x00", 3) + static_cast<char>(kSlipAll & ~covered);
}
std::string result5F(BYTE status, const std::string& micr)
{
    return std::string(1, '_') + static_cast<char>(status) + micr + std::string(1, '\0');
}
std::string result37(char function, const std::string& payload)
{
    return std::string(1, '7') + function + payload + std::string(1, '\0');
}
std::string powerNotifySetting(bool active)
{
    return result37('!', std::string("0000000", 7) + (active ? '1' : '0'));
}
std::string power(char digit) { return std::string(1, ';') + digit + std::string(1, '\0'); }
std::string extendedStatus(bool micrMode) { return std::string(micrMode ? "9@@" : "9A@", 3) + std::string(1, '\0'); }
// The mask 0x6C holds just the bits that the 0x93 test ignores, so no value of flags can spoil the
// mark of a real-time byte: flags 0xFF gives 0x7E, and 0x7E & 0x93 is still 0x12.
std::string realtime(BYTE flags) { return std::string(1, static_cast<char>(0x12 | (flags & 0x6C))); }

}   // namespace reply

namespace command {
std::string asbOn() { return std::string("\x1D\x61\xFF\x1D\x6A\x03", 6); }
std::string typeId() { return std::string("\x1D\x49\x02", 3); }
std::string micrStatus() { return std::string("\x10\x04\x08\x01", 4); }
}   // namespace command

void EventSink::SOData(LONG status)
{
    // The hook runs before the line is added, so a test that has waited for the "data" line knows
    // that the hook has returned.
    if (duringData) duringData();
    m_events.add("data " + std::to_string(status));
}
void EventSink::SODirectIO(LONG eventNumber, LONG* data, BSTR*)
{
    m_events.add("directio " + std::to_string(eventNumber) + " " + std::to_string(data ? *data : -1));
}
void EventSink::SOError(LONG resultCode, LONG extended, LONG locus, LONG* response)
{
    m_events.add("error " + std::to_string(resultCode) + " " + std::to_string(extended) + " " + std::to_string(locus));
    if (response) *response = errorResponse;
}
void EventSink::SOStatusUpdate(LONG status) { m_events.add("status " + std::to_string(status)); }
std::vector<std::string> EventSink::events(size_t n, int realMs) { return m_events.lines(n, realMs); }
void EventSink::clear() { m_events.clear(); }
std::span<const plat::com::DispatchEntry> EventSink::dispatchMap()
{
    // Static because the returned span only points at the table, which has to outlive the call.
    static const plat::com::DispatchEntry table[] = {
        POS_DISP_FUNCTION(EventSink, SOData, 1),
        POS_DISP_FUNCTION(EventSink, SODirectIO, 2),
        POS_DISP_FUNCTION(EventSink, SOError, 3),
        POS_DISP_FUNCTION(EventSink, SOOutputComplete, 4),
        POS_DISP_FUNCTION(EventSink, SOStatusUpdate, 5),
    };
    return table;
}

namespace {
const std::u16string kMicrKey = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\MICR\\";
}

void MicrScenario::SetUp()
{
    RegistryRootTest::SetUp();
    iocore::fake::FakePrinter::resetAll();
    resetModelScript();
    // The core's own set-up and status query.
    modelScript().recover.reset();
    modelScript().realtimeExtended.reset();
    writeDevice();
    ASSERT_TRUE(OverrideModelClass(kDevice, &makeTestModel));
    ASSERT_TRUE(OverrideModelClass(kDeviceA, &makeTestModel));
    so = new TestService();
    sink = new EventSink();
}

void MicrScenario::TearDown()
{
    // TearDown also runs after a SetUp that stopped at a failed assertion, so both pointers may
    // still be null here. The release goes through the clock because letting go of a claimed
    // device pauses on it.
    if (so) drive([&] { so->Release(); });
    so = nullptr;
    if (sink) sink->Release();
    sink = nullptr;
    OverrideModelClass(kDevice, nullptr);
    OverrideModelClass(kDeviceA, nullptr);
    RegistryRootTest::TearDown();
}

std::u16string MicrScenario::key() const { return kMicrKey + plat::toUtf16(m_device); }

void MicrScenario::writeDevice()
{
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, key().c_str(), u"", u"SoTALVO.MICR.1"), ERROR_SUCCESS);
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, key().c_str(), u"DllName", u"MicrServiceL.dll"), ERROR_SUCCESS);
    setPort(m_port);
}

void MicrScenario::serviceA()
{
    // From here key() names the other device, so values set earlier with setDword or setString
    // stay behind under the old key; set them after this call. The port carries over through
    // m_port.
    drive([&] { so->Release(); });
    m_device = kDeviceA;
    writeDevice();
    so = new TestService(MicrVariant::ServiceA);
}

void MicrScenario::setDword(const char16_t* name, DWORD value)
{
    ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, key().c_str(), name, value), ERROR_SUCCESS);
}

void MicrScenario::setString(const char16_t* name, const std::u16string& value)
{
    ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, key().c_str(), name, value.c_str()), ERROR_SUCCESS);
}

void MicrScenario::setPort(const std::u16string& port)
{
    m_port = port;
    setString(u"Port", port);
}

std::shared_ptr<iocore::fake::FakePrinter> MicrScenario::printer() const
{
    return iocore::fake::FakePrinter::get(m_port);
}

void MicrScenario::answerSetUp(BYTE typeId)
{
    m_answered = true;
    printer()->script(command::asbOn(), reply::autoStatus());
    printer()->script(command::typeId(), std::string(1, static_cast<char>(typeId)));
}

Codes MicrScenario::claimAndEnable()
{
    if (!m_answered) answerSetUp();
    // The flag covers one claim only, so the next call scripts the default answers again unless
    // the test has given its own.
    m_answered = false;
    Codes result = kOk;
    drive([&] {
        if (!(so->core().model() && so->core().IsOpened()) && open() != 0)
            result = last();
        else if (so->Claim(1000) != 0)
            result = last();
        else if (setNumber(plat::opos::PIDX_DeviceEnabled, 1) != kOk)
            result = last();
    });
    return result;
}

std::uint64_t MicrScenario::drive(const std::function<void()>& fn) { return plat::testing::clockTimeOf(clock, fn); }

std::uint64_t MicrScenario::driveWith(const std::function<void()>& fn, std::vector<std::function<void()>> steps)
{
    size_t next = 0;
    plat::ManualClock::RunOptions options;
    // True means that a step ran and the clock must hold still; false lets it move on. With two
    // steps, the first two idle moments run them and the third advances the time.
    options.onIdle = [&] {
        if (next >= steps.size()) return false;
        steps[next++]();
        return true;
    };
    const std::uint64_t start = clock.nowMs();
    std::uint64_t end = start;
    clock.run(
        [&] {
            fn();
            end = clock.nowMs();
        },
        options);
    EXPECT_EQ(next, steps.size()) << "steps left when the call ended";
    return end - start;
}

void MicrScenario::receive(const std::string& bytes)
{
    model().DataEvent(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<LONG>(bytes.size()));
}

void MicrScenario::emit(const std::string& bytes)
{
    size_t before;
    {
        // The count is taken before the bytes go out. With 10 received and 4 sent the wait is for
        // 14; a count read afterwards could already be 14, and the wait for 18 would not be met.
        // The lock is dropped before emitData so that the receiving side can take it.
        std::lock_guard<std::mutex> l(modelScript().receivedMutex);
        before = modelScript().received;
    }
    printer()->emitData(bytes);
    EXPECT_TRUE(modelScript().waitReceived(before + bytes.size())) << "the core did not receive the bytes";
}

std::vector<std::string> MicrScenario::sent() const { return printer()->writes(); }
void MicrScenario::clearSent() { printer()->clearWrites(); }

LONG MicrScenario::open() { return so->OpenService("MICR", m_device, sink); }

Codes MicrScenario::setNumber(LONG index, LONG value)
{
    so->SetPropertyNumber(index, value);
    return last();
}

}   // namespace micr::testing
