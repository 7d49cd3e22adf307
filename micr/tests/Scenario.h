// The scenario the core's exchange, reception, read and property tests start from: the test model
// on the legacy base's double (its fake printer behind "Port"), the registry of the device, the
// test clock, the printer's answers to the claim's set-up, and the blocks the printer sends.
//
//   TEST_F(MicrScenario, ...) {
//       ASSERT_EQ(claimAndEnable(), kOk);                     // the fake answers the set-up
//       printer()->script(command, reply::result5F(...));    // the reply to a write
//       EXPECT_EQ(drive([&] { so->EndInsertion(); }), 0);   // clock time the call took
//   }
#pragma once

#include "micr/tests/TestModel.h"
#include "outside/ServiceBaseL/include/ServiceBaseLDouble.h"
#include "platform/base/Clock.h"
#include "platform/com/Automation.h"
#include "platform/opos/OposConstants.h"
#include "platform/testing/RegistryRootTest.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace micr::testing {

using Codes = std::pair<LONG, LONG>;
inline const Codes kOk{0, 0};

// The printer's blocks as it sends them (the classifier's terminator 0x00 included).
namespace reply {
// The slip station's sensors in the automatic status's fourth byte: a bit is set while its sensor
// is clear (no paper there).
constexpr BYTE kSlipTop = 0x04, kSlipBottom = 0x08, kSlipW = 0x20, kSlipV = 0x40;
constexpr BYTE kSlipAll = kSlipTop | kSlipBottom | kSlipW | kSlipV;
// An automatic status with no error; the sensors in `covered` see paper.
std::string autoStatus(BYTE covered = 0);
// The MICR result block: 0x5F, the status byte, the characters, 0x00.
std::string result5F(BYTE status, const std::string& micr);
// The 0x37 block with its function byte ('*', '?', '!', '\''), the payload, 0x00.
std::string result37(char function, const std::string& payload);
// The 11-byte power-notify setting reply (0x37 '!'): byte 9 '1' when active.
std::string powerNotifySetting(bool active);
// A power block record: ";0" off, ";1" on.
std::string power(char digit);
// The extended status ("9"): bit 0 of its second byte clear while MICR mode is on.
std::string extendedStatus(bool micrMode);
// A real-time status byte ((b & 0x93) == 0x12) with the bits of `flags` (0x04, 0x08, 0x20, 0x40).
std::string realtime(BYTE flags);
}   // namespace reply

// The commands the core sends that the scenario answers (without the printer-select prefix).
namespace command {
std::string asbOn();          // automatic status on (what RecoverDevice's block holds)
std::string typeId();         // the type-ID query
std::string micrStatus();     // the MICR-state query
}   // namespace command

// The control object the scenario opens with: it records every event the base fires, as lines
// "data 2", "directio 0 64", "error 111 70002 2", "status 2001", and answers an error event with
// errorResponse.
class EventSink : public plat::com::DispatchObject {
public:
    EventSink() : DispatchObject(dispatchMap(), this) {}
    void SOData(LONG status);
    void SODirectIO(LONG eventNumber, LONG* data, BSTR* text);
    void SOError(LONG resultCode, LONG extended, LONG locus, LONG* response);
    void SOOutputComplete(LONG) {}
    void SOStatusUpdate(LONG status);
    // Waits (really, at most realMs) until n events came; every line so far.
    std::vector<std::string> events(size_t n = 0, int realMs = 20000);
    void clear();
    std::atomic<LONG> errorResponse{plat::opos::OPOS_ER_CLEAR};
    // Runs inside each data event, before it is recorded (on the event thread, under the event
    // lock, not the service lock).
    std::function<void()> duringData;
    static std::span<const plat::com::DispatchEntry> dispatchMap();

private:
    LineLog m_events;
};

class MicrScenario : public plat::testing::RegistryRootTest {
public:
    static constexpr char kDevice[] = "QV-4111II", kDeviceA[] = "QV-Y3111";
    void SetUp() override;
    void TearDown() override;

    // The A service's object on its device "QV-Y3111" (same port) in place of the legacy one; call
    // before open().
    void serviceA();
    // The device's key values (before open()); port "NET1" makes a network device.
    void setDword(const char16_t* name, DWORD value);
    void setString(const char16_t* name, const std::u16string& value);
    void setPort(const std::u16string& port);
    // The fake printer behind the device's port.
    std::shared_ptr<iocore::fake::FakePrinter> printer() const;

    // The fake answers the stand-alone claim's set-up once: the automatic status to the block that
    // turns it on, typeId to the type-ID query.
    void answerSetUp(BYTE typeId = 0x40);
    // open (unless open), Claim(1000), DeviceEnabled 1 on the clock (answerSetUp first, unless called since the
    // last claimAndEnable); the first refusal's (ResultCode, ResultCodeExtended), else kOk.
    Codes claimAndEnable();

    // Runs fn on the test clock; the clock time it took (ms).
    std::uint64_t drive(const std::function<void()>& fn);
    // As drive, with steps run one at a time whenever every thread waits on the clock (before the
    // clock moves on); a step that raises the printer's output should wait for its delivery.
    std::uint64_t driveWith(const std::function<void()>& fn, std::vector<std::function<void()>> steps);
    // The bytes as the port's receive thread hands them to the core, on the calling thread.
    void receive(const std::string& bytes);
    // The printer sends bytes and the test waits until the core's receive thread took them.
    void emit(const std::string& bytes);
    // Every write since the last clearSent(), in order.
    std::vector<std::string> sent() const;
    void clearSent();

    LONG open();
    LONG rc() { return so->GetPropertyNumber(plat::opos::PIDX_ResultCode); }
    LONG rce() { return so->GetPropertyNumber(plat::opos::PIDX_ResultCodeExtended); }
    Codes last() { return {rc(), rce()}; }
    Codes setNumber(LONG index, LONG value);
    TestModel& model() { return *static_cast<TestModel*>(so->core().model()); }

    plat::ManualClock clock;
    TestService* so = nullptr;
    // The control object open() hands the service (it holds a reference while open).
    EventSink* sink = nullptr;

private:
    std::u16string key() const;
    void writeDevice();
    std::string m_device = kDevice;
    std::u16string m_port = u"COM1";
    bool m_answered = false;
    plat::ScopedClock m_scoped{clock};
    plat::ClockPart m_part = clock.takePart();
};

}   // namespace micr::testing
