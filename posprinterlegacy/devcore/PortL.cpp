#include "posprinterlegacy/devcore/PortL.h"

#include "outside/ServiceBaseL/include/SoPort.h"
#include "posprinterlegacy/output/CPtrInputData.h"
#include "printerkit/devcore/PortBinding.h"

#include <memory>

namespace posprinterlegacy::devcore {

namespace {

// The base's port as the kit's: the same calls, the base's numbers checked against the kit's.
class PortL final : public printerkit::CSoPort {
public:
    using Kit = printerkit::CSoPort;
    static_assert(LONG(::CSoPort::PropPowerState) == Kit::PropPowerState &&
                  LONG(::CSoPort::PropPortKind) == Kit::PropPortKind &&
                  LONG(::CSoPort::PropNotClaimedResult) == Kit::PropClaimState &&
                  LONG(::CSoPort::PropImmediateVariant) == Kit::PropImmediateVariant &&
                  LONG(::CSoPort::PropDrawerPulse) == Kit::PropDrawerPulse &&
                  LONG(::CSoPort::PropFirmwareMode) == Kit::PropFirmwareMode &&
                  LONG(::CSoPort::PropOutputBlocked) == Kit::PropOutputBlocked &&
                  LONG(::CSoPort::PropNetworkReconnect) == Kit::PropNetworkReconnect);
    static_assert(DWORD(::CSoPort::IoSetNumber) == Kit::IoSetNumber &&
                  DWORD(::CSoPort::IoSetText) == Kit::IoSetText &&
                  DWORD(::CSoPort::IoGetNumber) == Kit::IoGetNumber &&
                  DWORD(::CSoPort::IoGetText) == Kit::IoGetText);
    static_assert(LONG(::CSoPort::OutImmediate) == Kit::ModeImmediate &&
                  LONG(::CSoPort::OutReply) == Kit::ModeReply);

    LONG InitPort(const char16_t* deviceName, LONG kind, printerkit::CPortEvents* events, LONG* extended) override
    {
        m_relay.to = events;
        return m_port.InitPort(deviceName, kind, events ? &m_relay : nullptr, extended);
    }
    void ExitPort() override { m_port.ExitPort(); }
    LONG Claim(LONG timeoutMs) override { return m_port.Claim(timeoutMs); }
    LONG Enable(LONG mask) override { return m_port.Enable(mask); }
    LONG Release() override { return m_port.Release(); }
    LONG Output(const BYTE* data, LONG length, LONG outputId, LONG mode) override
    {
        return m_port.Output(data, length, outputId, mode);
    }
    LONG Remove(LONG kind, LONG outputId) override { return m_port.Remove(kind, outputId); }
    LONG Exclusive(LONG on, LONG reserved) override { return m_port.Exclusive(on, reserved); }
    LONG GetProperty(LONG id, LONG* value) override { return m_port.GetProperty(id, value); }
    LONG SetProperty(LONG id, LONG value) override { return m_port.SetProperty(id, value); }
    LONG IOCtl(DWORD code, const char16_t* name, DWORD nameSize, void* value, DWORD valueSize,
               DWORD* returned) override
    {
        return m_port.IOCtl(code, name, nameSize, value, valueSize, returned);
    }

private:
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

LegacyCore g_core;

}   // namespace

void BindLegacyCore() { printerkit::BindDeviceCore(&g_core); }

}   // namespace posprinterlegacy::devcore
