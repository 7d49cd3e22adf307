// The inkjet family's asynchronous output: the common parts with a recovering flag, set while the
// control's recovery loop (or the device core's preparation thread) brings the printer back.
// While it is set every job fails at once with 106/10019 and nothing is sent; the error event
// then waits for the application's answer as any failed job does, so a retry after the recovery
// sends the job. The flag is read by the worker and written by the recovering thread: atomic.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrAsync.h"
#include "printerkit/parts/CPtrAsyncProcessID.h"

#include <atomic>

namespace posprinter {

class CPtrG9444RecoveringFlag {
public:
    virtual ~CPtrG9444RecoveringFlag() = default;
    void SetRecoveringFlag(bool on) { m_recovering = on; }
    bool IsRecoveringFlag() const { return m_recovering; }

protected:
    // 106/10019 while the flag is set, else 0.
    LONG RefuseWhileRecovering(LONG* ext) const;

private:
    std::atomic<bool> m_recovering{false};
};

class CPtrG9444Async : public CPtrAsync, public CPtrG9444RecoveringFlag {
public:
    using CPtrAsync::CPtrAsync;
    ~CPtrG9444Async() override;
    LONG RefuseJob(LONG* ext) override { return RefuseWhileRecovering(ext); }
};

class CPtrG9444AsyncProcessID : public CPtrAsyncProcessID, public CPtrG9444RecoveringFlag {
public:
    using CPtrAsyncProcessID::CPtrAsyncProcessID;
    ~CPtrG9444AsyncProcessID() override;
    LONG RefuseJob(LONG* ext) override { return RefuseWhileRecovering(ext); }
};

// The recovering flag of an asynchronous part, null for a part without one.
inline CPtrG9444RecoveringFlag* RecoveringFlagOf(CPtrAsync* async) { return dynamic_cast<CPtrG9444RecoveringFlag*>(async); }

}   // namespace posprinter
