/*
 * Sends jobs ahead of their confirmation and keeps each one queued until the printer reports a
 * process id that covers it. Each job's word holds a state and, from bit SkipShift up, a count of
 * confirmations to pass over after a retry. Run looks at how many jobs stand before the first
 * waiting one to decide whether to send, check or pause; OnProcessId completes jobs from the
 * front. On a failure ReportJobError marks the jobs, blocks the worker until the application
 * answers, and then resets or removes them. The queue and the words are shared under the base
 * class's lock.
 */
#include "printerkit/parts/CPtrAsyncProcessID.h"

#include "platform/base/Clock.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/CPtrOptions.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace printerkit {

using namespace plat::opos;

namespace {
constexpr LONG kOptionPrintTimeout = 3;
constexpr LONG kDefaultPrintTimeoutS = 45;
constexpr LONG kPowerOff = 2;
constexpr unsigned kSkipMax = 15;
constexpr LONG kNoProcessId = 0xFFFF;
// Only the low 12 bits of an output id are compared with a process id, so id 5000 (0x1388) is
// confirmed by 904 (0x388).
constexpr LONG kProcessIdMask = 0xFFF;
}   // namespace

CPtrAsyncProcessID::CPtrAsyncProcessID(CPtrBaseProperty** propertyHolder, CPtrIO** ioHolder,
                                       COposEvent* events, CPtrOptions* options, CPtrBaseState** stateHolder,
                                       IEJPtrShareAccessPtr** shareHolder, const CommandIds& ids)
    : CPtrAsync(propertyHolder, ioHolder, events, shareHolder, stateHolder, ids), m_options(options)
{}

// Stops the worker while the overrides that Run calls still exist.
CPtrAsyncProcessID::~CPtrAsyncProcessID() { CPtrAsyncProcessID::Stop(); }

std::vector<unsigned> CPtrAsyncProcessID::JobWords()
{
    std::lock_guard<plat::CriticalSection> lock(m_lock);
    std::vector<unsigned> words;
    for (const Job& job : m_jobs) words.push_back(job.word);
    return words;
}

LONG CPtrAsyncProcessID::PrintTimeoutMs() const
{
    LONG v = -1;
    if (m_options) m_options->GetOption(kOptionPrintTimeout, &v);
    // Values up to 4, and the -1 left when there is no options part, give the default: 4 yields
    // 45000 ms, 5 yields 5000 ms.
    return (v > 4 ? v : kDefaultPrintTimeoutS) * 1000;
}

void CPtrAsyncProcessID::Stop()
{
    // Without a worker the queue is left as it is.
    if (!m_worker) return;
    {
        std::lock_guard<plat::CriticalSection> lock(m_lock);
        m_jobs.clear();
        OnQueueEmpty();
    }
    // Frees a worker waiting for an answer or for the printer's condition to change, so that it
    // gets back to the loop and sees the stop.
    SetEvent(m_clear.get());
    CPtrAsync::Stop();
}

void CPtrAsyncProcessID::AddJob(const CStringEx& data, const PTR_DATA_INFO& info)
{
    std::lock_guard<plat::CriticalSection> lock(m_lock);
    AddJobCore(data, info);
    m_jobs.back().word = Waiting;
    m_jobs.back().stamp = 0;
}

void CPtrAsyncProcessID::AddJobWithJournal(const CStringEx& data, const PTR_DATA_INFO& info,
                                           const CStringEx& journal, const PTR_DATA_INFO& journalInfo,
                                           const PTR_STATS_INFO& stats)
{
    // Held across the append and the two lines after it, so the worker never sees the job before
    // its word is set. The base method takes the same lock again on this thread, so the lock has
    // to be recursive.
    std::lock_guard<plat::CriticalSection> lock(m_lock);
    CPtrAsync::AddJobWithJournal(data, info, journal, journalInfo, stats);
    m_jobs.back().word = Waiting;
    m_jobs.back().stamp = 0;
}

void CPtrAsyncProcessID::ClearJobs()
{
    {
        std::lock_guard<plat::CriticalSection> lock(m_lock);
        // Jobs already handed to the port, or marked by a failure, stay, because the printer may
        // still confirm them. If the worker is parked at an error, the clear event below makes it
        // remove those as well.
        std::erase_if(m_jobs, [](const Job& job) { return StateOf(job.word) == Waiting; });
        if (m_jobs.empty()) OnQueueEmpty();
    }
    SetEvent(m_clear.get());
}

void CPtrAsyncProcessID::RemoveAllJobs()
{
    // Jobs go through RemoveJobAt so that the last one triggers OnQueueEmpty; an already empty
    // queue raises nothing.
    std::lock_guard<plat::CriticalSection> lock(m_lock);
    while (!m_jobs.empty()) RemoveJobAt(0);
}

void CPtrAsyncProcessID::OnPower(LONG type)
{
    // Stays set until the next reported error has been answered; ResetForRetry reads it.
    if (type == kPowerOff) m_powerOffSeen = true;
}

size_t CPtrAsyncProcessID::FirstWaiting() const
{
    // The caller holds the lock. The result is also the number of jobs ahead of the first waiting
    // one, or the queue's size when none waits.
    for (size_t i = 0; i < m_jobs.size(); ++i)
        if (StateOf(m_jobs[i].word) == Waiting) return i;
    return m_jobs.size();
}

DWORD CPtrAsyncProcessID::Run()
{
    SetEvent(m_alive.get());
    while (!Polled(m_stop.get())) {
        const HANDLE wake[2] = {m_jobsPending.get(), m_stop.get()};
        if (WaitForMultipleObjects(2, wake, FALSE, INFINITE) != WAIT_OBJECT_0) break;
        size_t p;
        {
            std::lock_guard<plat::CriticalSection> lock(m_lock);
            p = FirstWaiting();
        }
        CPtrBaseState* state = State();
        const bool recovering = state && state->IsRecovering() == 1;
        // Each pause ends on the printer's next confirmation, the end of a hold or a stop, 50 ms
        // at the most.
        if (p >= 2) {
            // At most two jobs are under way. Words of Sent, Sent, Waiting give 2, so nothing is
            // sent; Sent, Waiting give 1 and the second job may go. The result of the check is not
            // needed here, as a failure has been reported and answered inside it.
            WaitToLookAgain();
            WaitJobCompletion();
        } else if (p == 1) {
            // The job in flight is checked first, even during a hold, so its errors are still
            // noticed.
            if (WaitJobCompletion() != OPOS_SUCCESS || recovering || Polled(m_hold.get()))
                WaitToLookAgain();
            else
                SendNextJob();
        } else if (Polled(m_hold.get())) {
            // Reached only with no job ahead of the first waiting one, so a Hold normally lasts
            // until the jobs already sent are confirmed, not merely until the current send ends.
            SetEvent(m_idle.get());
            WaitToLookAgain();
        } else {
            ResetEvent(m_idle.get());
            if (recovering)
                WaitToLookAgain();
            else
                SendNextJob();
        }
    }
    ResetEvent(m_alive.get());
    return 0;
}

void CPtrAsyncProcessID::SendNextJob()
{
    Job job;
    {
        std::lock_guard<plat::CriticalSection> lock(m_lock);
        const size_t i = FirstWaiting();
        bool take = i < m_jobs.size();
        // A job may follow another in flight only if both station indexes match; a job whose
        // station is -1 may always follow. Otherwise it waits until it reaches the front: after a
        // job for station 2, one for station 0 has to wait.
        if (take && i > 0 && m_jobs[i].info.Station != -1)
            take = m_jobs[i - 1].info.Station == m_jobs[i].info.Station &&
                m_jobs[i - 1].info.SecondStation == m_jobs[i].info.SecondStation;
        if (take)
            job = m_jobs[i];
        else
            job.info.OutputId = 0;
    }
    if (job.info.OutputId == 0) {
        // Nothing may go now; the confirmation of what is in flight comes first.
        WaitToLookAgain();
        return;
    }
    // Works on the copy: a change made by the hook reaches the port but not the queued job.
    PrepareSend(job.info);
    CPtrBaseState* state = State();
    LONG ext = 0;
    if (state) {
        LONG r = state->CheckError(&ext);
        if (r != OPOS_SUCCESS) {
            // Returns only after the application has answered, so the queue may have changed
            // completely; the caller goes back to Run, which looks at it afresh.
            ReportJobError(r, ext, job.info.OutputId);
            if (SendsOnlyWhenInitialized() && state->IsWaitingRecoveryStart() == 1) plat::sleepMs(1000);
            return;
        }
        ext = 0;
        r = state->CheckCondition(job.info.Station, 0, 0, 0, &ext);
        if (r != OPOS_SUCCESS) {
            ReportJobError(r, ext, job.info.OutputId);
            return;
        }
        if (SendsOnlyWhenInitialized() && state->IsInitialized() == 0) {
            ReportJobError(OPOS_E_ILLEGAL, OPOS_EX_NOT_READY, job.info.OutputId);
            return;
        }
    }
    ext = 0;
    if (const LONG refused = RefuseJob(&ext); refused != OPOS_SUCCESS) {
        ReportJobError(refused, ext, job.info.OutputId);
        return;
    }
    // Marked before the port call, because the confirmation can arrive on another thread before
    // that call returns, and OnProcessId completes only jobs that are Sending or Sent. If it has
    // already removed the job, the update to Sent finds no such id and does nothing.
    UpdateJobState(job.info.OutputId, Sending);
    CPtrIO* io = Io();
    ext = 0;
    const LONG r = io ? io->OutputCommandEx(job.data, job.info, job.first, job.second, &ext) : OPOS_E_ILLEGAL;
    if (r == OPOS_SUCCESS)
        UpdateJobState(job.info.OutputId, Sent);
    else
        ReportJobError(r, ext, job.info.OutputId);
}

void CPtrAsyncProcessID::UpdateJobState(LONG outputId, unsigned change)
{
    std::lock_guard<plat::CriticalSection> lock(m_lock);
    for (Job& job : m_jobs) {
        if (job.info.OutputId != outputId) continue;
        if (change == 1) {
            job.stamp = 0;
        } else {
            job.word = WithState(job.word, change);
            // The print timeout counts from here, after the port has taken the job, not from the
            // start of the send.
            if (change == Sent) job.stamp = GetTickCount();
        }
        return;
    }
}

// Does not wait for a completion: it checks the oldest job in flight and returns success while
// that job may still finish. Any other result means trouble with that job.
LONG CPtrAsyncProcessID::WaitJobCompletion()
{
    LONG id = 0, station = 0;
    DWORD stamp = 0;
    bool found = false;
    {
        std::lock_guard<plat::CriticalSection> lock(m_lock);
        for (const Job& job : m_jobs) {
            const unsigned s = StateOf(job.word);
            // Nothing behind the first waiting job is in flight, so the look can end there; failed
            // jobs before it are passed over.
            if (s == Waiting) break;
            if (s == Sending || s == Sent) {
                id = job.info.OutputId;
                station = job.info.Station;
                stamp = job.stamp;
                found = true;
                break;
            }
        }
    }
    if (!found) return OPOS_SUCCESS;
    CPtrBaseState* state = State();
    LONG ext = 0;
    if (state) {
        LONG r = state->CheckError(&ext);
        if (r != OPOS_SUCCESS) {
            ReportJobError(r, ext, id);
            return r;
        }
        if (state->CheckCondition(station, 0, 0, 0, &ext) != OPOS_SUCCESS) {
            // A station condition has to last a second before it is reported. The printer error is
            // asked again first, since the condition may have grown into one.
            plat::sleepMs(1000);
            ext = 0;
            r = state->CheckError(&ext);
            if (r != OPOS_SUCCESS) {
                ReportJobError(r, ext, id);
                return r;
            }
            ext = 0;
            r = state->CheckCondition(station, 0, 0, 0, &ext);
            if (r != OPOS_SUCCESS) {
                ReportJobError(r, ext, id);
                return r;
            }
        }
    }
    // Unlike the other failures here, this one is returned without a report, so an override that
    // wants the error raised has to do that itself with the id.
    if (const LONG r = CheckOnline(id); r != OPOS_SUCCESS) return r;
    // A job still being sent has no stamp yet: its send is bounded by the port part.
    if (stamp == 0 || static_cast<LONG>(GetTickCount() - stamp) < PrintTimeoutMs()) return OPOS_SUCCESS;
    // With the default timeout a job sent 44999 ms ago still passes, and at 45000 ms it is
    // reported as incomplete.
    ReportJobError(OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE, id);
    return OPOS_E_ILLEGAL;
}

LONG CPtrAsyncProcessID::CheckOnline(LONG) { return OPOS_SUCCESS; }

void CPtrAsyncProcessID::PrepareSend(PTR_DATA_INFO&) {}

void CPtrAsyncProcessID::ReportJobError(LONG result, LONG ext, LONG outputId)
{
    LONG stationCode = 0, station = -1;
    {
        std::lock_guard<plat::CriticalSection> lock(m_lock);
        bool known = false;
        for (const Job& job : m_jobs) known = known || job.info.OutputId == outputId;
        // The job may have been confirmed or cleared since the caller looked; then there is no
        // error to raise.
        if (!known || m_jobs.empty()) return;
        // The front job bears the failure, whichever id was passed, and the event names its
        // stations.
        Job& first = m_jobs.front();
        const unsigned s = StateOf(first.word);
        const bool notReady = result == OPOS_E_ILLEGAL && ext == OPOS_EX_NOT_READY;
        // A front job in flight becomes Failed and SentBeforeFailure together, as its confirmation
        // may still come; one that was never sent, or a printer not ready, gives Failed alone.
        first.word = WithState(first.word,
                               (s != Sending && s != Sent) || notReady ? Failed : Failed | SentBeforeFailure);
        for (size_t i = 1; i < m_jobs.size(); ++i) {
            const unsigned t = StateOf(m_jobs[i].word);
            if (t == Sending || t == Sent) m_jobs[i].word = WithState(m_jobs[i].word, SentBeforeFailure);
        }
        stationCode = CPtrMisc::IndexToStation(first.info.Station, first.info.SecondStation);
        station = first.info.Station;
    }
    // From here on the lock is free, so jobs can be added and confirmations handled while the
    // application decides.
    SetEvent(m_idle.get());
    ResetEvent(m_retry.get());
    ResetEvent(m_clear.get());
    m_errorPending = true;
    SetProperty(pid::State, OPOS_S_ERROR);
    const Condition atFailure = PrinterCondition(station);
    QueueOposEvent(COposEvent::Error, result, ext, stationCode);
    const DWORD answer = WaitForAnswer();
    if (answer == 0) WaitForConditionChange(atFailure, station);
    ResetEvent(m_idle.get());
    // A stop (2) leaves the jobs as marked; Run then ends.
    if (answer == 0)
        ResetForRetry();
    else if (answer == 1)
        RemoveAllJobs();
    m_powerOffSeen = false;
}

void CPtrAsyncProcessID::ResetForRetry()
{
    std::lock_guard<plat::CriticalSection> lock(m_lock);
    const bool clearOnError = Property(pid::ClearBufferOnError) == 1;
    for (Job& job : m_jobs) {
        // A word equal to Waiting has no skip count, so this is the first job no send has touched.
        // A waiting job with a count differs from it and is still processed.
        if (job.word == Waiting) break;
        const unsigned skip = SkipOf(job.word);
        // Such a job is sent again while the confirmation of its earlier send may still arrive, so
        // its count goes up by one: 0 becomes 1 after the first retry and 2 after the second, up
        // to 15. After a power-off the count is kept as it is, and with ClearBufferOnError at 1 it
        // is dropped.
        if (StateOf(job.word) & SentBeforeFailure) {
            if (clearOnError)
                job.word = Waiting;
            else if (m_powerOffSeen || skip >= kSkipMax)
                job.word = WithState(job.word, Waiting);
            else
                job.word = ((skip + 1) << SkipShift) | Waiting;
        } else {
            job.word = WithState(job.word, Waiting);
        }
    }
}

void CPtrAsyncProcessID::OnProcessId(LONG processId)
{
    if (processId == kNoProcessId) return;
    // Whatever the id matched, the worker looks at its queue again.
    struct Wake {
        CPtrAsyncProcessID* self;
        ~Wake() { self->LookAgain(); }
    } wake{this};
    // Declared after wake, so the lock is released before wake's destructor signals the worker.
    std::lock_guard<plat::CriticalSection> lock(m_lock);
    size_t match = m_jobs.size();
    // The oldest match wins if two queued ids share their low 12 bits.
    for (size_t i = 0; i < m_jobs.size(); ++i)
        if ((m_jobs[i].info.OutputId & kProcessIdMask) == processId) {
            match = i;
            break;
        }
    if (match == m_jobs.size()) return;
    const LONG matchedId = m_jobs[match].info.OutputId;
    size_t i = 0;
    // A confirmation also covers the jobs ahead of the matched one. With jobs 7 and 8 both Sent
    // and no skip counts, process id 8 completes 7 and then 8, so completion events keep the
    // queue's order.
    for (;;) {
        Job& job = m_jobs[i];
        // Copied because the reference to the job is no longer valid after RemoveJobAt.
        const LONG id = job.info.OutputId;
        const unsigned s = StateOf(job.word);
        const unsigned skip = SkipOf(job.word);
        bool removed = false;
        if (s == Sending || s == Sent) {
            if (skip != 0 && processId != matchedId) {
                job.word -= 1u << SkipShift;
            } else {
                JournalJob(id);
                QueueOposEvent(COposEvent::OutputComplete, id, 0, 0);
                RemoveJobAt(i);
                removed = true;
            }
        } else if (s & SentBeforeFailure) {
            // Arrived while an error waits for its answer: the job is not completed. The
            // confirmation uses up one skip or, with none left, takes the mark away, so that
            // ResetForRetry adds no skip for it.
            if (skip != 0)
                job.word -= 1u << SkipShift;
            else
                job.word = WithState(job.word, (s & Failed) ? Failed : Waiting);
        } else if ((s == Failed || s == Waiting) && skip != 0) {
            // A job waiting to be sent again lets a late confirmation of its earlier send pass.
            job.word -= 1u << SkipShift;
        }
        if (id == matchedId) break;
        // After a removal the next job has moved to index i, so i stays.
        if (!removed) ++i;
        if (i >= m_jobs.size()) break;
    }
    if (!m_jobs.empty()) {
        const unsigned s = StateOf(m_jobs.front().word);
        // Restarts the timeout of the job now in front, so the time it spent behind others does
        // not count against it.
        if (s == Sending || s == Sent) m_jobs.front().stamp = GetTickCount();
    }
}

}   // namespace printerkit
