// The interface keep-alive of the second printer service: while the printer is used over several
// interfaces, a worker sends one zero byte every 500 ms through the port part, and one 0x0C when
// it is stopped; and a check that the printer answers through the interface (DLE DC4 6).
//
// Threads: Start and Stop from the control's thread; the worker sends under the port part's lock,
// so its bytes fall between whole outputs. Stop ends the worker through the stop event and joins
// it: the worker never outlives the object.
#pragma once

#include "platform/base/Sync.h"
#include "printerkit/parts/CPtrIO.h"

namespace posprinter2 {

class CPtrMltIFThread {
public:
    explicit CPtrMltIFThread(printerkit::CPtrIO* io);
    virtual ~CPtrMltIFThread();
    CPtrMltIFThread(const CPtrMltIFThread&) = delete;
    CPtrMltIFThread& operator=(const CPtrMltIFThread&) = delete;

    // Starts the worker unless it runs; waits up to 3000 ms until it reports that it runs.
    virtual void Start();
    // Ends the worker (its final byte sent) and returns once it has ended.
    virtual void Stop();
    // 0 once the printer answered the interface request within ms (at most 20000; -1 is 20000),
    // else 106. Arms its own reply exchange and ends it.
    virtual LONG CheckInterface(LONG ms);
    // The worker body.
    virtual DWORD Run();

    bool IsRunning() const { return m_worker != nullptr; }

    static constexpr DWORD kIntervalMs = 500;
    static constexpr DWORD kCheckLimitMs = 20000;

private:
    printerkit::CPtrIO* m_io;
    HANDLE m_worker = nullptr;
    plat::UniqueHandle m_running, m_stop;
};

}   // namespace posprinter2
