// The port-event receiver of a base: its CPortEvents class, every callback handed to the MICR
// core's receiver.
#pragma once

#include "micr/base/Port.h"

namespace micr::legacy {

template <typename Events> class PortEvents final : public Events {
public:
    explicit PortEvents(base::IPortReceiver* receiver) : m_receiver(receiver) {}
    void DataEvent(const BYTE* data, LONG length) override { m_receiver->DataEvent(data, length); }
    void NotifyEvent(LONG code, const BYTE* data, LONG length) override { m_receiver->NotifyEvent(code, data, length); }
    void PortEvent(LONG code) override { m_receiver->PortEvent(code); }
    void PowerEvent(LONG state) override { m_receiver->PowerEvent(state); }
    void SendEvent(LONG kind, LONG value1, LONG outputId, LONG value2) override
    {
        m_receiver->SendEvent(kind, value1, outputId, value2);
    }

private:
    base::IPortReceiver* m_receiver;
};

}   // namespace micr::legacy
