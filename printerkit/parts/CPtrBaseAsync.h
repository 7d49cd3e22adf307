// The asynchronous-output interface: a worker that sends queued jobs through the port part.
#pragma once

#include "printerkit/parts/PtrRecords.h"
#include "posshared/CStringEx.h"

namespace printerkit {

using posshared::CStringEx;

class CPtrBaseAsync {
public:
    virtual ~CPtrBaseAsync();
    // Starts the worker unless it runs; waits up to 3000 ms until it reports that it runs.
    virtual void Start() = 0;
    // Ends the worker and returns once it has ended.
    virtual void Stop() = 0;
    // The worker loop (on the worker thread).
    virtual DWORD Run() = 0;
    virtual void AddJob(const CStringEx& data, const PTR_DATA_INFO& info) = 0;
    virtual void AddJobWithJournal(const CStringEx& data, const PTR_DATA_INFO& info, const CStringEx& journal,
                                   const PTR_DATA_INFO& journalInfo, const PTR_STATS_INFO& stats) = 0;
    virtual void ClearJobs() = 0;
    // The application's answer to an error event: 11 retry, anything else clear.
    virtual void SetErrorResponse(LONG response) = 0;
    // A process id the printer confirmed; the common worker ignores it.
    virtual void OnProcessId(LONG processId) = 0;
    // true: holds the worker and waits (at most 60 s) until it is idle or has no job; false lets it go.
    virtual LONG Hold(BOOL on) = 0;
};

// The worker thread's entry: the worker object as parameter; 1 for none.
DWORD AsyncThreadEntry(void* worker);

}   // namespace printerkit
