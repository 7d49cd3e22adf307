// The port's callbacks besides its data: notifications, power changes and send reports.
#include "printerkit/parts/CPtrIO.h"

#include "printerkit/parts/CPtrAsyncProcessID.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace printerkit {

namespace {

// Port notification codes.
enum : LONG { kNotifyOn = 201, kNotifyOff = 202, kNotifyPower = 203 };

// Power types of the port and the power conditions of the state.
enum : LONG { kPowerOnline = 0, kPowerOffline = 1, kPowerOff = 2, kPowerOffOffline = 3 };

}   // namespace

void CPtrIO::NotifyEvent(LONG code, const BYTE*, LONG)
{
    if (code == kNotifyOn)
        m_portNotify = true;
    else if (code == kNotifyOff)
        m_portNotify = false;
    else if (code == kNotifyPower && Property(pid::DeviceEnabled) == 1 && State())
        State()->SetState(KindPower, 1);
}

void CPtrIO::PortEvent(LONG) {}

void CPtrIO::PowerEvent(LONG type)
{
    if (Property(pid::CompletionRequest) == 3 && !CompletionBySendSync())
        if (auto* async = dynamic_cast<CPtrAsyncProcessID*>(m_async)) async->OnPower(type);
    CPtrBaseState* state = State();
    switch (type) {
    case kPowerOnline:
        if (state) state->SetState(KindPower, 1);
        break;
    case kPowerOffline:
        if (state) state->SetState(KindPower, 3);
        break;
    case kPowerOffOffline:
        if (state) state->SetState(KindPower, 4);
        break;
    case kPowerOff:
        if (state) state->SetState(KindPower, 2);
        // The printer that went away comes back as it starts: every setting goes out again.
        GetSetting()->InvalidateAll();
        if (!m_powerOffQuiet) SetEvent(m_powerOff.get());
        break;
    default: break;
    }
}

void CPtrIO::SendEvent(LONG kind, LONG, LONG outputId, LONG)
{
    if (kind == 2) return;
    m_lastSendId = outputId;
    SetEvent(kind == 0 ? m_sendDone.get() : m_sendFailed.get());
}

}   // namespace printerkit
