// Asynchronous output confirmed by the printer: the port part appends a process-id request to
// every job, and a job is done only when the printer answers with its id. Up to two jobs are in
// flight; a job for another station waits until the ones before it are confirmed. A confirmation
// that does not come within OptionPrintTimeout (45 s when 4 or less) fails the oldest unconfirmed
// job with 106/10015. Confirmed receipt jobs are copied to the electronic journal.
#pragma once

#include "printerkit/parts/CPtrAsync.h"

namespace printerkit {

class CPtrAsyncProcessID : public CPtrAsync {
public:
    CPtrAsyncProcessID(CPtrBaseProperty** propertyHolder, CPtrIO** ioHolder, COposEvent* events,
                       CPtrOptions* options, CPtrBaseState** stateHolder, IEJPtrShareAccessPtr** shareHolder,
                       const CommandIds& ids = kServiceACommandIds);
    ~CPtrAsyncProcessID() override;
    CPtrAsyncProcessID(const CPtrAsyncProcessID&) = delete;
    CPtrAsyncProcessID& operator=(const CPtrAsyncProcessID&) = delete;

    // Job-state word: one of the states, and a skip count in bits 28 to 31 (confirmations of an
    // earlier transmission still to come).
    enum : unsigned {
        Waiting = 0x01,
        Sending = 0x02,
        Sent = 0x04,
        Failed = 0x08,
        SentBeforeFailure = 0x10,
        StateMask = 0x0FFFFFFFu,
        SkipShift = 28,
    };

    void Stop() override;
    DWORD Run() override;
    void AddJob(const CStringEx& data, const PTR_DATA_INFO& info) override;
    void AddJobWithJournal(const CStringEx& data, const PTR_DATA_INFO& info, const CStringEx& journal,
                           const PTR_DATA_INFO& journalInfo, const PTR_STATS_INFO& stats) override;
    void ClearJobs() override;
    void OnProcessId(LONG processId) override;
    virtual void OnPower(LONG type);
    virtual void RemoveAllJobs();

    // The state words of the queued jobs, front first.
    std::vector<unsigned> JobWords();
    CPtrOptions* Options() const { return m_options; }

protected:
    // Index of the first waiting job; the job count when none waits.
    size_t FirstWaiting() const;
    // 0, or the error it reported.
    LONG WaitJobCompletion();
    void SendNextJob();
    void ReportJobError(LONG result, LONG ext, LONG outputId);
    void ResetForRetry();
    // 1 clears the time stamp; 2, 4 and 8 set that state (4 also stamps the time).
    void UpdateJobState(LONG outputId, unsigned change);
    LONG PrintTimeoutMs() const;
    // Asked while the oldest sent job waits for its confirmation, after the state's checks: a
    // non-zero answer (already reported) ends the wait. 0 here.
    virtual LONG CheckOnline(LONG outputId);
    // The record a job goes to the port part with; as it was queued here.
    virtual void PrepareSend(PTR_DATA_INFO& info);

    static unsigned StateOf(unsigned word) { return word & StateMask; }
    static unsigned SkipOf(unsigned word) { return word >> SkipShift; }
    static unsigned WithState(unsigned word, unsigned state) { return (word & ~StateMask) | state; }

    CPtrOptions* m_options;
    std::atomic<bool> m_powerOffSeen{false};
};

}   // namespace printerkit
