/*
 * Passes print jobs from the threads that add them to one worker thread, with events as the
 * signals between the two. AddJobCore captures the station settings, numbers the job and sets the
 * pending event; Run copies the front job, hands it to the port part and removes it by output id
 * once the send succeeds. A failed send parks the worker until a retry, a clear or a stop sets one
 * of three events. The property, port and state parts are reached through pointers to pointers
 * that are read again on use, so a part may be absent or replaced between calls.
 */
#include "printerkit/parts/CPtrAsync.h"

#include "platform/base/Clock.h"
#include "platform/base/Thread.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <limits>

namespace printerkit {

using namespace plat::opos;

namespace {
constexpr LONG kStatusIdle = 1001;
constexpr DWORD kStartWaitMs = 3000;
constexpr DWORD kHoldLimitMs = 60000;
constexpr DWORD kHoldLookMs = 20;
constexpr DWORD kLookAgainMs = 50;
}   // namespace

CPtrAsync::CPtrAsync(CPtrBaseProperty** propertyHolder, CPtrIO** ioHolder, COposEvent* events,
                     IEJPtrShareAccessPtr** shareHolder, CPtrBaseState** stateHolder, const CommandIds& ids)
    : m_letterQualityProperty(ids.letterQualityProperty), m_lineSpacingProperty(ids.lineSpacingProperty),
      m_propertyHolder(propertyHolder), m_ioHolder(ioHolder), m_events(events), m_shareHolder(shareHolder),
      m_retry(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)),
      m_clear(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)),
      m_alive(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)),
      m_stop(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)),
      m_jobsPending(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)),
      m_hold(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)),
      m_idle(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)),
      m_released(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::Yes)),
      m_lookAgain(plat::makeEvent(plat::ManualReset::No, plat::InitiallySet::No)), m_stateHolder(stateHolder)
{}

// A derived part is already destroyed here, so a subclass whose overrides the worker uses has to
// stop it in its own destructor; this call then finds no worker and returns.
CPtrAsync::~CPtrAsync() { CPtrAsync::Stop(); }

LONG CPtrAsync::Property(LONG id, LONG station) const
{
    // Without a property part this reads as 0, which callers cannot tell from a stored 0.
    CPtrBaseProperty* p = m_propertyHolder ? *m_propertyHolder : nullptr;
    return p ? p->GetPropertyNumber(id, station, 1) : 0;
}

void CPtrAsync::SetProperty(LONG id, LONG value)
{
    if (CPtrBaseProperty* p = m_propertyHolder ? *m_propertyHolder : nullptr)
        p->SetPropertyNumber(id, value, -1, 1);
}

size_t CPtrAsync::JobCount()
{
    std::lock_guard<plat::CriticalSection> lock(m_lock);
    return m_jobs.size();
}

LONG CPtrAsync::LastOutputId()
{
    std::lock_guard<plat::CriticalSection> lock(m_lock);
    return m_lastId;
}

void CPtrAsync::Start()
{
    if (m_worker) return;
    // Both events are manual-reset and keep their last value: a stop event left set by an earlier
    // Stop would make the new worker leave Run at once.
    ResetEvent(m_alive.get());
    ResetEvent(m_stop.get());
    m_worker = plat::startThread([this] { return AsyncThreadEntry(static_cast<CPtrBaseAsync*>(this)); });
    // Run sets this event first thing. Start returns after 3 s at the latest, whether or not the
    // event came.
    WaitForSingleObject(m_alive.get(), kStartWaitMs);
}

void CPtrAsync::Stop()
{
    if (!m_worker) return;
    // Every wait of the worker ends on the stop event and every send it makes is bounded, so the
    // join ends; the worker never outlives the part.
    SetEvent(m_stop.get());
    WaitForSingleObject(m_worker, INFINITE);
    CloseHandle(m_worker);
    m_worker = nullptr;
}

DWORD CPtrAsync::Run()
{
    SetEvent(m_alive.get());
    while (!Polled(m_stop.get())) {
        const HANDLE wake[2] = {m_jobsPending.get(), m_stop.get()};
        // The lowest signalled index wins, so with jobs pending and a stop both set this returns
        // the jobs; the loop condition is what sees the stop on the next round.
        if (WaitForMultipleObjects(2, wake, FALSE, INFINITE) != WAIT_OBJECT_0) break;
        if (Polled(m_hold.get())) {
            // Held: the worker looks again when the hold ends, at the latest 50 ms later.
            SetEvent(m_idle.get());
            const HANDLE resume[2] = {m_released.get(), m_stop.get()};
            WaitForMultipleObjects(2, resume, FALSE, kLookAgainMs);
            continue;
        }
        // An idle event left set from an earlier hold would let Hold return while a send is under
        // way.
        ResetEvent(m_idle.get());
        CStringEx data;
        PTR_DATA_INFO info;
        PRINTER_SETTINS first, second;
        // The job is copied out so that the lock is free during the send. The peek fails when
        // another thread emptied the queue after the wait above.
        if (PeekJob(0, &data, &info, &first, &second) != OPOS_SUCCESS) {
            WaitToLookAgain();
            continue;
        }
        // A printer recovering or not yet initialised is looked at again 50 ms later; a stop ends
        // the wait at once.
        CPtrBaseState* state = State();
        if (state && (state->IsRecovering() == 1 || (SendsOnlyWhenInitialized() && state->IsInitialized() == 0))) {
            WaitToLookAgain();
            continue;
        }
        CPtrIO* io = Io();
        LONG ext = 0;
        LONG r = RefuseJob(&ext);
        // A missing port part counts as a failed send and takes the same error path.
        if (r == OPOS_SUCCESS) r = io ? io->OutputCommandEx(data, info, first, second, &ext) : OPOS_E_ILLEGAL;
        if (r == OPOS_SUCCESS) {
            m_errorPending = false;
            // The journal copy a job carries is kept once the printer has the job, as the
            // process-id queue keeps it at the job's completion.
            JournalJob(info.OutputId);
            QueueOposEvent(COposEvent::OutputComplete, info.OutputId, 0, 0);
            // Removal comes last: JournalJob finds its data in the queue by this id, and the idle
            // status that removing the last job may raise has to follow the job's own completion
            // event.
            RemoveJob(info.OutputId);
            continue;
        }
        // Parked at an error counts as idle, so Hold need not wait for the application's answer.
        SetEvent(m_idle.get());
        // Old answers are dropped before the error event is queued. Resetting them afterwards
        // could lose an answer given from the event's handler.
        ResetEvent(m_retry.get());
        ResetEvent(m_clear.get());
        m_errorPending = true;
        SetProperty(pid::State, OPOS_S_ERROR);
        // Taken before the application hears of the error, so that a cover closed while it decides
        // already counts as a change.
        const Condition atFailure = PrinterCondition(info.Station);
        QueueOposEvent(COposEvent::Error, r, ext, CPtrMisc::IndexToStation(info.Station, info.SecondStation));
        const DWORD answer = WaitForAnswer();
        if (answer == 0) WaitForConditionChange(atFailure, info.Station);
        ResetEvent(m_idle.get());
        // After a retry (0) the job is still at the front and the next round sends it again; 1
        // empties the queue, and a stop (2) leaves the loop with the jobs in place.
        if (answer == 1)
            ClearJobs();
        else if (answer != 0)
            break;
    }
    ResetEvent(m_alive.get());
    return 0;
}

LONG CPtrAsync::RefuseJob(LONG*) { return OPOS_SUCCESS; }

void CPtrAsync::WaitToLookAgain()
{
    const HANDLE wake[2] = {m_lookAgain.get(), m_stop.get()};
    WaitForMultipleObjects(2, wake, FALSE, kLookAgainMs);
}

DWORD CPtrAsync::WaitForAnswer()
{
    const HANDLE answers[3] = {m_retry.get(), m_clear.get(), m_stop.get()};
    const DWORD r = WaitForMultipleObjects(3, answers, FALSE, INFINITE);
    // If several events are set, retry goes before clear and clear before stop. A failed wait
    // returns a value far above the range and is treated as 2, a stop.
    return r <= WAIT_OBJECT_0 + 2 ? r - WAIT_OBJECT_0 : 2;
}

CPtrAsync::Condition CPtrAsync::PrinterCondition(LONG station)
{
    CPtrBaseState* state = State();
    if (!state) return {};
    Condition c;
    c.result = state->CheckError(&c.extended);
    if (c.result != OPOS_SUCCESS) return c;
    c.extended = 0;
    c.result = state->CheckCondition(station, 0, 0, 0, &c.extended);
    // Success returns a fresh Condition, so an extended code left by the check cannot make two
    // good states compare unequal.
    return c.result != OPOS_SUCCESS ? c : Condition{};
}

void CPtrAsync::WaitForConditionChange(const Condition& atFailure, LONG station)
{
    if (atFailure == Condition{}) return;
    // Result and extended code are both compared, so a change from one error to another ends the
    // wait too.
    while (!Polled(m_stop.get()) && !Polled(m_clear.get()) && PrinterCondition(station) == atFailure)
        WaitToLookAgain();
}

void CPtrAsync::AddJob(const CStringEx& data, const PTR_DATA_INFO& info)
{
    std::lock_guard<plat::CriticalSection> lock(m_lock);
    AddJobCore(data, info);
}

void CPtrAsync::AddJobWithJournal(const CStringEx& data, const PTR_DATA_INFO& info, const CStringEx& journal,
                                  const PTR_DATA_INFO& journalInfo, const PTR_STATS_INFO& stats)
{
    std::lock_guard<plat::CriticalSection> lock(m_lock);
    AddJobCore(data, info);
    // The back entry is sure to be the job just added only because one lock covers both steps.
    Job& job = m_jobs.back();
    job.journal = 1;
    job.journalData = journal;
    job.journalInfo = journalInfo;
    job.stats = stats;
}

void CPtrAsync::AddJobCore(const CStringEx& data, const PTR_DATA_INFO& info)
{
    Job job;
    job.data = data;
    // Ids run from 1 to the largest LONG and then start again at 1: 2147483647 is followed by 1. 0
    // is never given out; the process-id worker uses it to mean that no job was taken.
    m_lastId = m_lastId >= std::numeric_limits<LONG>::max() || m_lastId < 1 ? 1 : m_lastId + 1;
    job.info = info;
    job.info.OutputId = m_lastId;
    // The settings are read now, not at the send, so later property changes do not touch jobs
    // already waiting.
    const LONG characterSet = Property(pid::CharacterSet);
    auto stationValues = [&](PRINTER_SETTINS& s, LONG station) {
        s.LetterQuality = Property(m_letterQualityProperty, station);
        s.Font = Property(stid::FontIndex, station);
        s.HalfHeight = Property(stid::HalfLineHeight, station);
        s.LineSpacing = Property(m_lineSpacingProperty, station);
    };
    job.first = PRINTER_SETTINS{info.Station, info.Rotation, 0, characterSet, 0, 0, 0, 0};
    stationValues(job.first, info.Station);
    job.second = PRINTER_SETTINS{info.SecondStation, 1, 0, characterSet, 0, 0, 0, 0};
    // Only indexes 0 to 2 are looked up. With a second station of -1 the values set by
    // stationValues stay 0.
    if (info.SecondStation >= 0 && info.SecondStation <= 2) stationValues(job.second, info.SecondStation);
    m_jobs.push_back(std::move(job));
    // Set here and reset in OnQueueEmpty, both under the lock, so the event is set exactly while
    // the queue holds a job.
    SetEvent(m_jobsPending.get());
    // An error waiting for its answer outranks busy: output added meanwhile leaves State at error.
    if (!m_errorPending) SetProperty(pid::State, OPOS_S_BUSY);
    SetProperty(pid::OutputID, m_lastId);
}

LONG CPtrAsync::PeekJob(LONG index, CStringEx* data, PTR_DATA_INFO* info, PRINTER_SETTINS* first,
                        PRINTER_SETTINS* second)
{
    std::lock_guard<plat::CriticalSection> lock(m_lock);
    // An index outside the queue leaves the outputs untouched; null outputs are skipped.
    if (index < 0 || static_cast<size_t>(index) >= m_jobs.size()) return OPOS_E_ILLEGAL;
    const Job& job = m_jobs[static_cast<size_t>(index)];
    if (data) *data = job.data;
    if (info) *info = job.info;
    if (first) *first = job.first;
    if (second) *second = job.second;
    return OPOS_SUCCESS;
}

void CPtrAsync::OnQueueEmpty()
{
    ResetEvent(m_jobsPending.get());
    SetProperty(pid::State, OPOS_S_IDLE);
    if (Property(pid::FlagWhenIdle) != 0) {
        // The request is good for one idle status: it is cleared before the event is queued, and
        // stays cleared even if QueueOposEvent drops the event because the device is disabled.
        SetProperty(pid::FlagWhenIdle, 0);
        QueueOposEvent(COposEvent::StatusUpdate, kStatusIdle, 0, 0);
    }
    m_errorPending = false;
}

void CPtrAsync::RemoveJobAt(size_t index)
{
    m_jobs.erase(m_jobs.begin() + static_cast<std::ptrdiff_t>(index));
    if (m_jobs.empty()) OnQueueEmpty();
}

void CPtrAsync::RemoveJob(LONG outputId)
{
    std::lock_guard<plat::CriticalSection> lock(m_lock);
    // An id no longer in the queue is ignored, as after a ClearJobs during the send.
    for (size_t i = 0; i < m_jobs.size(); ++i)
        if (m_jobs[i].info.OutputId == outputId) {
            RemoveJobAt(i);
            return;
        }
}

void CPtrAsync::ClearJobs()
{
    {
        std::lock_guard<plat::CriticalSection> lock(m_lock);
        m_jobs.clear();
        // Called even if the queue was empty before, so a requested idle status is still
        // delivered.
        OnQueueEmpty();
    }
    // Wakes a worker parked at an error. If none is parked, the event stays set until the next
    // failure resets it.
    SetEvent(m_clear.get());
}

void CPtrAsync::SetErrorResponse(LONG response)
{
    // Any response but retry counts as a clear; the worker then empties the queue itself.
    SetEvent(response == OPOS_ER_RETRY ? m_retry.get() : m_clear.get());
}

void CPtrAsync::OnProcessId(LONG) {}

LONG CPtrAsync::Hold(BOOL on)
{
    if (!on) {
        ResetEvent(m_hold.get());
        SetEvent(m_released.get());
        // Also cuts short a pause in WaitToLookAgain, which does not watch the released event.
        LookAgain();
        return OPOS_SUCCESS;
    }
    // Reset before the hold is set; in the other order a worker that sees the hold could find the
    // released event still set and not pause.
    ResetEvent(m_released.get());
    SetEvent(m_hold.get());
    // Until the worker has no job or has stopped at one (idle), looking again at least every 20 ms,
    // 60 s at the most.
    const DWORD start = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms. Running out of time also returns success.
    while (GetTickCount() - start < kHoldLimitMs) {
        if (!Polled(m_jobsPending.get()) || Polled(m_idle.get())) break;
        WaitForSingleObject(m_idle.get(), kHoldLookMs);
    }
    return OPOS_SUCCESS;
}

void CPtrAsync::QueueOposEvent(LONG type, LONG n1, LONG n2, LONG n3)
{
    // Only status updates depend on the device being enabled; completion and error events pass
    // regardless.
    if (type == COposEvent::StatusUpdate && Property(pid::DeviceEnabled) == 0) return;
    if (m_events) m_events->QueueEvent(type, n1, n2, n3, u"");
}

void CPtrAsync::JournalJob(LONG outputId)
{
    CStringEx data;
    PTR_DATA_INFO info;
    PTR_STATS_INFO stats;
    {
        std::lock_guard<plat::CriticalSection> lock(m_lock);
        // Output ids are unique in the queue: the look ends at the job's own id.
        const Job* found = nullptr;
        for (const Job& job : m_jobs)
            if (job.info.OutputId == outputId) {
                found = &job;
                break;
            }
        if (!found || found->journal != 1 || found->info.Station != kIndexReceipt) return;
        data = found->journalData;
        info = found->journalInfo;
        stats = found->stats;
    }
    // The copies allow the store to run outside the lock taken above. When OnProcessId is the
    // caller it holds the lock itself, so there the queue stays locked during the store.
    if (CPtrIO* io = Io()) io->StoreJournal(data, info, stats);
}

}   // namespace printerkit
