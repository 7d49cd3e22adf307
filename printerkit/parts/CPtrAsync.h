// Asynchronous output: jobs queued by the control are sent one after another by a worker thread
// through the port part. A job is done when the port reports it sent; the worker then queues the
// output-complete event. A failed job raises an error event and holds the queue until the
// application answers (retry sends the same job again, clear drops every job). The part keeps the
// OPOS State (busy while jobs wait, error while an error waits for its answer, idle when empty).
//
// Threads: the application adds, clears and answers; the worker sends. One lock guards the queue;
// the worker never holds it while sending or waiting. The worker is owned: Stop ends and joins it.
#pragma once

#include "printerkit/devcore/CPtrBaseState.h"
#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/devcore/JournalShare.h"
#include "printerkit/devcore/ServiceFaces.h"
#include "platform/base/Sync.h"
#include "printerkit/parts/CPtrBaseAsync.h"
#include "printerkit/parts/CommandIds.h"
#include "printerkit/parts/PartHolders.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <vector>

namespace printerkit {

class CPtrAsync : public CPtrBaseAsync {
public:
    CPtrAsync(CPtrBaseProperty** propertyHolder, CPtrIO** ioHolder, COposEvent* events,
              IEJPtrShareAccessPtr** shareHolder, CPtrBaseState** stateHolder,
              const CommandIds& ids = kServiceACommandIds);
    ~CPtrAsync() override;
    CPtrAsync(const CPtrAsync&) = delete;
    CPtrAsync& operator=(const CPtrAsync&) = delete;

    void Start() override;
    void Stop() override;
    DWORD Run() override;
    void AddJob(const CStringEx& data, const PTR_DATA_INFO& info) override;
    void AddJobWithJournal(const CStringEx& data, const PTR_DATA_INFO& info, const CStringEx& journal,
                           const PTR_DATA_INFO& journalInfo, const PTR_STATS_INFO& stats) override;
    void ClearJobs() override;
    void SetErrorResponse(LONG response) override;
    void OnProcessId(LONG processId) override;
    LONG Hold(BOOL on) override;
    virtual LONG PeekJob(LONG index, CStringEx* data, PTR_DATA_INFO* info, PRINTER_SETTINS* first,
                         PRINTER_SETTINS* second);
    virtual void RemoveJob(LONG outputId);
    virtual void QueueOposEvent(LONG type, LONG n1, LONG n2, LONG n3);
    // Under the lock: appends the job's bytes, record (with a new output id) and settings.
    virtual void AddJobCore(const CStringEx& data, const PTR_DATA_INFO& info);
    virtual void JournalJob(LONG outputId);
    // Asked by the worker before it sends a job: non-zero (with *ext) fails the job as a failed send
    // would, nothing sent. 0 here.
    virtual LONG RefuseJob(LONG* ext);
    // Whether the worker waits for the printer state's initialisation before it sends (and, for the
    // process-id worker, pauses a second after a failed error check while a recovery is due); a
    // family that sends regardless answers false.
    virtual bool SendsOnlyWhenInitialized() const { return true; }

    size_t JobCount();
    LONG LastOutputId();
    bool IsRunning() const { return m_worker != nullptr; }

    CPtrBaseProperty** PropertyHolder() const { return m_propertyHolder; }
    CPtrIO** IoHolder() const { return m_ioHolder; }
    COposEvent* Events() const { return m_events; }
    IEJPtrShareAccessPtr** ShareHolder() const { return m_shareHolder; }
    CPtrBaseState** StateHolder() const { return m_stateHolder; }

protected:
    // One queued output. The state word and the time stamp are the process-id variant's.
    struct Job {
        CStringEx data;
        PTR_DATA_INFO info;
        PRINTER_SETTINS first;
        PRINTER_SETTINS second;
        LONG journal = 0;
        CStringEx journalData;
        PTR_DATA_INFO journalInfo{0, 0, 0, 0, 0, 0, 0, 0};
        PTR_STATS_INFO stats;
        unsigned word = 0;
        DWORD stamp = 0;
    };

    LONG Property(LONG id, LONG station = -1) const;
    void SetProperty(LONG id, LONG value);
    CPtrIO* Io() const { return m_ioHolder ? *m_ioHolder : nullptr; }
    CPtrBaseState* State() const { return m_stateHolder ? *m_stateHolder : nullptr; }
    // Under the lock: the queue became empty.
    void OnQueueEmpty();
    void RemoveJobAt(size_t index);
    // Waits without limit for retry, clear or stop: 0, 1 or 2.
    DWORD WaitForAnswer();
    // The printer's condition as the checks before output see it for a station: the printer
    // state's error, else the station's condition; {0, 0} when neither stops output.
    struct Condition {
        LONG result = 0;
        LONG extended = 0;
        bool operator==(const Condition&) const = default;
    };
    Condition PrinterCondition(LONG station);
    // A retry answered to a failure the printer's condition explained (its cover open) waits until
    // that condition changes, so that a retry never fails again at once on the same condition: the
    // application hears one error per change of the printer's status. A stop or a clear ends the
    // wait too; a failure the condition did not show is retried at once.
    void WaitForConditionChange(const Condition& atFailure, LONG station);
    // The worker's pause before it looks at its queue again: up to 50 ms, ended at once by a stop,
    // by the end of a hold and by a confirmation from the printer (LookAgain).
    void WaitToLookAgain();
    void LookAgain() { SetEvent(m_lookAgain.get()); }
    static bool Polled(HANDLE event) { return WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

    plat::CriticalSection m_lock;
    // The station's letter quality and line spacing as this service's store keeps them.
    LONG m_letterQualityProperty, m_lineSpacingProperty;
    // Jobs leave from the front as the printer confirms them: a deque keeps that cheap however
    // many wait behind.
    std::deque<Job> m_jobs;
    LONG m_lastId = 0;
    CPtrBaseProperty** m_propertyHolder;
    CPtrIO** m_ioHolder;
    COposEvent* m_events;
    IEJPtrShareAccessPtr** m_shareHolder;
    std::atomic<bool> m_errorPending{false};
    plat::UniqueHandle m_retry, m_clear;
    HANDLE m_worker = nullptr;
    plat::UniqueHandle m_alive, m_stop, m_jobsPending, m_hold, m_idle;
    plat::UniqueHandle m_released;    // set while the worker is not held
    plat::UniqueHandle m_lookAgain;   // auto-reset
    CPtrBaseState** m_stateHolder;
};

}   // namespace printerkit
