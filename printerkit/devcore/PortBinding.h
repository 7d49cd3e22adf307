// A device core's port and classifier bound to the kit's faces (DevicePort.h): the port's events
// reach the kit's receiver through a relay of the core's receiver type, every other call goes to
// the core's object as it is. CoreBinding is the CDeviceCore of a core; a service instantiates it
// with its core's classes in its devcore/ folder. Nothing here names a core.
#pragma once

#include "printerkit/devcore/DevicePort.h"

#include <memory>

namespace printerkit {

template <class CorePortEvents> class PortEventsRelay final : public CorePortEvents {
public:
    CPortEvents* to = nullptr;
    void DataEvent(const BYTE* data, LONG length) override { to->DataEvent(data, length); }
    void NotifyEvent(LONG code, const BYTE* data, LONG length) override
    {
        to->NotifyEvent(code, data, length);
    }
    void PortEvent(LONG code) override { to->PortEvent(code); }
    void PowerEvent(LONG state) override { to->PowerEvent(state); }
    void SendEvent(LONG kind, LONG value1, LONG outputId, LONG value2) override
    {
        to->SendEvent(kind, value1, outputId, value2);
    }
};

template <class CorePort, class CorePortEvents> class BoundPort final : public CSoPort {
public:
    static_assert(LONG(CorePort::PropPowerState) == PropPowerState &&
                  LONG(CorePort::PropPortKind) == PropPortKind &&
                  LONG(CorePort::PropClaimState) == PropClaimState &&
                  LONG(CorePort::PropImmediateVariant) == PropImmediateVariant &&
                  LONG(CorePort::PropDrawerPulse) == PropDrawerPulse &&
                  LONG(CorePort::PropFirmwareMode) == PropFirmwareMode &&
                  LONG(CorePort::PropOutputBlocked) == PropOutputBlocked &&
                  LONG(CorePort::PropNetworkReconnect) == PropNetworkReconnect);
    static_assert(DWORD(CorePort::IoSetNumber) == IoSetNumber && DWORD(CorePort::IoSetText) == IoSetText &&
                  DWORD(CorePort::IoGetNumber) == IoGetNumber && DWORD(CorePort::IoGetText) == IoGetText);
    static_assert(LONG(CorePort::ModeImmediate) == ModeImmediate && LONG(CorePort::ModeReply) == ModeReply);

    LONG InitPort(const char16_t* deviceName, LONG kind, CPortEvents* events, LONG* extended) override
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
    // The relay outlives the core's port, whose threads call it until the port is gone.
    PortEventsRelay<CorePortEvents> m_relay;
    CorePort m_port;
};

template <class CoreInputData> class BoundInputData final : public CPtrInputData {
public:
    void ClassifyData(const BYTE* data, LONG length, std::vector<CoreBytes>& pieces) override
    {
        m_data.ClassifyData(data, length, pieces);
    }

private:
    CoreInputData m_data;
};

template <class CorePort, class CorePortEvents, class CoreInputData>
class CoreBinding final : public CDeviceCore {
public:
    std::unique_ptr<CSoPort> MakePort() override
    {
        return std::make_unique<BoundPort<CorePort, CorePortEvents>>();
    }
    std::unique_ptr<CPtrInputData> MakeInputData() override
    {
        return std::make_unique<BoundInputData<CoreInputData>>();
    }
};

}   // namespace printerkit
