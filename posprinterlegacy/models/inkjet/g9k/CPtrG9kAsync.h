// The inkjet slip family's asynchronous workers: the kit's worker and this service's process-id
// worker, put on hold while the control brings the printer back (RecoverPrinter, and the shared
// printer's recovery). While the state reports a recovery the worker takes no job; a job due
// while the hold is set fails with 106/10019 (without being marked as sent) and waits for the
// application's answer as any failed job does, so a retry once the hold is gone sends it. Unlike
// the base workers neither waits for the state's initialisation before it sends.
//
// The hold is written under the queue lock by the recovering thread and read by the worker
// before each send; a job already being sent finishes.
#pragma once

#include "posprinterlegacy/output/CPtrAsyncProcessID.h"
#include "printerkit/parts/CPtrAsync.h"

#include <mutex>

namespace posprinterlegacy {

// The hold both workers share.
class CPtrG9kHold {
public:
    virtual ~CPtrG9kHold() = default;
    virtual void SetHold(LONG on) = 0;
    virtual LONG IsHeld() = 0;

protected:
    static LONG RefuseWhenHeld(LONG held, LONG* ext);
};

// A worker with the hold: Base is the worker it puts on hold.
template <class Base>
class CPtrG9kHeldWorker : public Base, public CPtrG9kHold {
public:
    using Base::Base;
    void SetHold(LONG on) override
    {
        std::lock_guard<plat::CriticalSection> lock(this->m_lock);
        m_hold = on;
    }
    LONG IsHeld() override
    {
        std::lock_guard<plat::CriticalSection> lock(this->m_lock);
        return m_hold;
    }
    // 106/10019 while held.
    LONG RefuseJob(LONG* ext) override { return RefuseWhenHeld(IsHeld(), ext); }
    bool SendsOnlyWhenInitialized() const override { return false; }

private:
    LONG m_hold = 0;
};

class CPtrG9kAsync : public CPtrG9kHeldWorker<printerkit::CPtrAsync> {
public:
    using CPtrG9kHeldWorker::CPtrG9kHeldWorker;
    ~CPtrG9kAsync() override;
};

class CPtrG9kAsyncProcessID : public CPtrG9kHeldWorker<CPtrAsyncProcessID> {
public:
    using CPtrG9kHeldWorker::CPtrG9kHeldWorker;
    ~CPtrG9kAsyncProcessID() override;
};

// The hold of a worker, null for a worker without one.
inline CPtrG9kHold* HoldOf(printerkit::CPtrAsync* async) { return dynamic_cast<CPtrG9kHold*>(async); }

}   // namespace posprinterlegacy
