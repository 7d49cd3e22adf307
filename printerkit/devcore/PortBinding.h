// A device core's port and classifier bound to the kit's faces (DevicePort.h): the port's events
// reach the kit's receiver through a relay of the core's receiver type, every other call goes to
// the core's object as it is. CoreBinding is the CDeviceCore of a core; a service instantiates it
// with its core's classes in its devcore/ folder. Nothing here names a core.
#pragma once

#include "printerkit/devcore/DevicePort.h"
#include "printerkit/devcore/PortCalls.h"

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

template <class CorePort, class CorePortEvents>
class BoundPort final : public PortCallsTo<BoundPort<CorePort, CorePortEvents>, CSoPort> {
public:
    static_assert(LONG(CorePort::PropPowerState) == CSoPort::PropPowerState &&
                  LONG(CorePort::PropPortKind) == CSoPort::PropPortKind &&
                  LONG(CorePort::PropClaimState) == CSoPort::PropClaimState &&
                  LONG(CorePort::PropImmediateVariant) == CSoPort::PropImmediateVariant &&
                  LONG(CorePort::PropDrawerPulse) == CSoPort::PropDrawerPulse &&
                  LONG(CorePort::PropFirmwareMode) == CSoPort::PropFirmwareMode &&
                  LONG(CorePort::PropOutputBlocked) == CSoPort::PropOutputBlocked &&
                  LONG(CorePort::PropNetworkReconnect) == CSoPort::PropNetworkReconnect);
    static_assert(DWORD(CorePort::IoSetNumber) == CSoPort::IoSetNumber &&
                  DWORD(CorePort::IoSetText) == CSoPort::IoSetText &&
                  DWORD(CorePort::IoGetNumber) == CSoPort::IoGetNumber &&
                  DWORD(CorePort::IoGetText) == CSoPort::IoGetText);
    static_assert(LONG(CorePort::ModeImmediate) == CSoPort::ModeImmediate &&
                  LONG(CorePort::ModeReply) == CSoPort::ModeReply);

    LONG InitPort(const char16_t* deviceName, LONG kind, CPortEvents* events, LONG* extended) override
    {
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
    friend class PortCallsTo<BoundPort, CSoPort>;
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
