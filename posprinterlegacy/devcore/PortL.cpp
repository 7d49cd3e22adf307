/*
 * Puts the service base's port behind the kit's port interface and registers a device core that
 * makes such ports and this service's input data objects. Calls go straight through with ids and
 * codes unchanged, while port events come back through a relay to the kit's receiver.
 */
#include "posprinterlegacy/devcore/PortL.h"

#include "outside/ServiceBaseL/include/SoPort.h"
#include "posprinterlegacy/output/StateNames.h"
#include "printerkit/devcore/PortBinding.h"
#include "printerkit/devcore/PortCalls.h"

#include <memory>

namespace posprinterlegacy::devcore {

namespace {

// The base's port as the kit's: the same calls, the base's numbers checked against the kit's.
class PortL final : public printerkit::PortCallsTo<PortL, printerkit::CSoPort> {
public:
    using Kit = printerkit::CSoPort;
    // SetProperty passes ids on untranslated, so both enumerations must agree in value, even where
    // the names differ, as with PropNotClaimedResult and PropClaimState. A mismatch stops the
    // build instead of setting another property.
    static_assert(LONG(::CSoPort::PropPowerState) == Kit::PropPowerState &&
                  LONG(::CSoPort::PropPortKind) == Kit::PropPortKind &&
                  LONG(::CSoPort::PropNotClaimedResult) == Kit::PropClaimState &&
                  LONG(::CSoPort::PropImmediateVariant) == Kit::PropImmediateVariant &&
                  LONG(::CSoPort::PropDrawerPulse) == Kit::PropDrawerPulse &&
                  LONG(::CSoPort::PropFirmwareMode) == Kit::PropFirmwareMode &&
                  LONG(::CSoPort::PropOutputBlocked) == Kit::PropOutputBlocked &&
                  LONG(::CSoPort::PropNetworkReconnect) == Kit::PropNetworkReconnect);
    // The same holds for the codes IOCtl forwards.
    static_assert(DWORD(::CSoPort::IoSetNumber) == Kit::IoSetNumber &&
                  DWORD(::CSoPort::IoSetText) == Kit::IoSetText &&
                  DWORD(::CSoPort::IoGetNumber) == Kit::IoGetNumber &&
                  DWORD(::CSoPort::IoGetText) == Kit::IoGetText);
    static_assert(LONG(::CSoPort::OutImmediate) == Kit::ModeImmediate &&
                  LONG(::CSoPort::OutReply) == Kit::ModeReply);

    LONG InitPort(const char16_t* deviceName, LONG kind, printerkit::CPortEvents* events, LONG* extended) override
    {
        // The relay gets its target before the port starts, since events may arrive while InitPort
        // still runs. Without a receiver the port is given null, not a relay that leads nowhere.
        m_relay.to = events;
        return m_port.InitPort(deviceName, kind, events ? &m_relay : nullptr, extended);
    }
    LONG Exclusive(LONG on, LONG reserved) override { return m_port.Exclusive(on, reserved); }
    LONG SetProperty(LONG id, LONG value) override { return m_port.SetProperty(id, value); }
    LONG IOCtl(DWORD code, const char16_t* name, DWORD nameSize, void* value, DWORD valueSize,
               DWORD* returned) override
    {
        return m_port.IOCtl(code, name, nameSize, value, valueSize, returned);
    }

private:
    // Lets the base template reach the private members below.
    friend class printerkit::PortCallsTo<PortL, printerkit::CSoPort>;
    // The relay outlives the base's port, whose threads call it until the port is gone.
    printerkit::PortEventsRelay<::CPortEvents> m_relay;
    ::CSoPort m_port;
};

class LegacyCore final : public printerkit::CDeviceCore {
public:
    std::unique_ptr<printerkit::CSoPort> MakePort() override { return std::make_unique<PortL>(); }
    std::unique_ptr<printerkit::CPtrInputData> MakeInputData() override
    {
        return std::make_unique<posprinterlegacy::CPtrInputData>();
    }
};

// Holds no data of its own, so all controls of the module can share it; static lifetime keeps the
// bound pointer valid.
LegacyCore g_core;

}   // namespace

void BindLegacyCore() { printerkit::BindDeviceCore(&g_core); }

}   // namespace posprinterlegacy::devcore
