#include "portmonitor/CEvent.h"

namespace portmonitor {

CEvent::CEvent() : m_event(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

CEvent::~CEvent()
{
    if (!m_event) return;
    SetEvent(m_event);
    CloseHandle(m_event);
}

void CEvent::Set(bool flag)
{
    if (flag)
        SetEvent(m_event);
    else
        ResetEvent(m_event);
}

void CEvent::Reset() { ResetEvent(m_event); }

void CEvent::Pulse()
{
    SetEvent(m_event);
    ResetEvent(m_event);
}

bool CEvent::Wait(DWORD milliseconds) { return WaitForSingleObject(m_event, milliseconds) != WAIT_TIMEOUT; }

HANDLE CEvent::GetHandle() { return m_event; }

}   // namespace portmonitor
