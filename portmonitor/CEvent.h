// One manual-reset event without a name, created not set. Its destruction sets it before closing
// it, so that no waiter stays blocked. Waits run on the platform clock.
#pragma once

#include "platform/base/Sync.h"
#include "platform/base/Types.h"

namespace portmonitor {

class CEvent {
public:
    CEvent();
    virtual ~CEvent();
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    // true: set the event; false: reset it.
    virtual void Set(bool flag = true);
    virtual void Reset();
    // Sets the event and resets it at once: a waiter that is not re-checking at that moment may
    // miss it, so nothing should rely on a pulse alone.
    virtual void Pulse();
    // True unless the wait timed out.
    virtual bool Wait(DWORD milliseconds);
    // The wait of this object (for a thread, the wait for its end).
    bool WaitFor(DWORD milliseconds) { return Wait(milliseconds); }
    // The handle this object stands for (for a thread, the thread's handle).
    virtual HANDLE GetHandle();
    // The event's own handle, for waits on it together with other objects.
    HANDLE GetEventHandle() const { return m_event; }

private:
    HANDLE m_event;
};

}   // namespace portmonitor
