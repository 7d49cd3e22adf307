// A thread owned by this object; its event is the stop request. A thread is started on a
// CThreadUser (or a routine), asked to stop and awaited. The handle of an ended thread stays open
// until the next start or the destruction. Unless detached, the destruction sets the stop request
// and waits for the thread without a time limit: destroy a CThread only once its body has ended or
// watches the stop request.
#pragma once

#include "portmonitor/CEvent.h"
#include "portmonitor/CThreadUser.h"

#include "platform/base/Thread.h"

namespace portmonitor {

class CThread : public CEvent {
public:
    explicit CThread(DWORD detached = 0) : m_detached(detached) {}
    ~CThread() override;

    // False, starting nothing, while the thread still runs; otherwise starts a new thread running
    // user->Run (a null user makes it return 0) and returns whether it was created.
    bool Start(CThreadUser* user);
    bool Start(LPTHREAD_START_ROUTINE routine, void* param);
    // True when a thread exists and has not ended.
    bool IsRunning();

    // true and not detached: sets the stop request; otherwise nothing.
    void RequestStop(bool flag = true);
    // True when a thread exists and it ended within the time.
    bool WaitForEnd(DWORD milliseconds);
    HANDLE GetThreadHandle() const { return m_thread; }

    void Set(bool flag = true) override { RequestStop(flag); }
    bool Wait(DWORD milliseconds) override { return WaitForEnd(milliseconds); }
    HANDLE GetHandle() override { return m_thread; }

private:
    static DWORD entry(void* user);
    bool startThread(LPTHREAD_START_ROUTINE routine, void* param);

    DWORD m_detached;
    HANDLE m_thread = nullptr;
};

}   // namespace portmonitor
