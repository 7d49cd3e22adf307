// The window's worker and the timed-output values it is paced by.
#include "linedisplay/output/CDispWindow.h"

#include "platform/base/Clock.h"
#include "platform/base/Thread.h"
#include "platform/opos/OposConstants.h"

#include <algorithm>
#include <mutex>

namespace linedisplay {

using namespace plat::opos;

namespace {

// How long StopThread waits for the worker at a time.
constexpr DWORD kStopStepMs = 500;
// Marquee steps come no faster than this.
constexpr LONG kMarqueeFloorMs = 100;
// After a failed send the worker rests this long before it waits for the next unit.
constexpr DWORD kRetryRestMs = 10;

HANDLE manualEvent() { return CreateEventW(nullptr, TRUE, FALSE, nullptr); }

}   // namespace

// What the worker keeps between passes: the last unit or frame it sent, for a retry of a failed
// send, and the end of a marquee pass.
struct CDispWindow::WorkerState {
    CStringEx kept;
    OutputMode keptMode = OutputMode::Idle;
    bool retry = false;
    bool repeat = false;
    bool failedThisPass = false;

    void sent(CDispWindow& w, const CStringEx& bytes, OutputMode mode)
    {
        LONG extended = 0;
        retry = w.Send(bytes, extended) != OPOS_SUCCESS;
        failedThisPass = retry;
        kept = bytes;
        keptMode = mode;
    }
};

CDispWindow::CDispWindow() = default;

CDispWindow::~CDispWindow() { StopThread(); }

LONG CDispWindow::StartThread()
{
    if (!m_marquee || !m_teletype) {
        if (const LONG rc = InitializeTimedOutput(); rc != OPOS_SUCCESS) return rc;
    }
    m_running = true;
    if (m_worker.get()) return OPOS_SUCCESS;
    m_acknowledge = plat::UniqueHandle(manualEvent());
    m_run = plat::UniqueHandle(manualEvent());
    m_pause = plat::UniqueHandle(manualEvent());
    SetEvent(m_pause.get());
    m_worker = plat::UniqueHandle(plat::startThread([this] { return RunThread(); }));
    if (!m_worker.get()) {
        m_running = false;
        return OPOS_E_FAILURE;
    }
    return OPOS_SUCCESS;
}

LONG CDispWindow::StopThread()
{
    m_running = false;
    if (!m_worker.get()) return OPOS_SUCCESS;
    while (true) {
        SetEvent(m_run.get());
        SetEvent(m_pause.get());
        if (WaitForSingleObject(m_worker.get(), kStopStepMs) == WAIT_OBJECT_0) break;
    }
    m_worker.reset();
    return OPOS_SUCCESS;
}

void CDispWindow::PauseThread()
{
    {
        std::lock_guard guard(m_eventLock);
        m_paused = true;
        if (!m_worker.get()) return;
        ResetEvent(m_run.get());
        SetEvent(m_pause.get());
    }
    // The worker's every wait within a pass is bounded (a send ends within the output's limits),
    // so its acknowledge comes; a worker that has ended answers too.
    const HANDLE answers[] = {m_acknowledge.get(), m_worker.get()};
    WaitForMultipleObjects(2, answers, FALSE, INFINITE);
}

void CDispWindow::ResumeThread()
{
    std::lock_guard guard(m_eventLock);
    if (m_enabled && m_worker.get()) {
        ResetEvent(m_pause.get());
        SetEvent(m_run.get());
    }
    m_paused = false;
}

void CDispWindow::teletypePass(WorkerState& state)
{
    const LONG wait = timedValue(winprop::kInterCharacterWait);
    if (wait <= 0 || WaitForSingleObject(m_pause.get(), static_cast<DWORD>(wait)) != WAIT_TIMEOUT) return;
    if (state.retry) {
        state.sent(*this, state.kept, OutputMode::Teletype);
        return;
    }
    CStringEx unit;
    if (m_teletype->Advance() != 0 || m_teletype->GetOutput(unit, 0) != 0) {
        // Everything queued is typed: nothing to do until the next text resumes the worker. A
        // text queued while this pass looked has already resumed it; its wake-up must not be lost.
        std::lock_guard guard(m_eventLock);
        ResetEvent(m_run.get());
        if (!m_paused && m_teletype->HasPending()) SetEvent(m_run.get());
        return;
    }
    LONG newText = 0, attribute = 0;
    m_teletype->IsNewText(newText, attribute);
    if (newText) m_sink->SetBlinkState(attribute, 0);
    state.sent(*this, unit, OutputMode::Teletype);
}

void CDispWindow::marqueePass(WorkerState& state)
{
    const LONG unitWait = std::max(timedValue(winprop::kMarqueeUnitWait), MinimumMarqueeWait());
    LONG wait = std::max(unitWait, kMarqueeFloorMs);
    if (state.repeat) {
        m_marquee->RestartCycle();
        state.repeat = false;
        wait = timedValue(winprop::kMarqueeRepeatWait);
    }
    if (WaitForSingleObject(m_pause.get(), static_cast<DWORD>(wait)) != WAIT_TIMEOUT) return;
    if (state.retry) {
        state.sent(*this, state.kept, OutputMode::MarqueeRunning);
        return;
    }
    LONG passDone = 0;
    const LONG rc = m_marquee->Step(passDone);
    state.repeat = passDone != 0;
    if (rc != OPOS_SUCCESS) return;
    CStringEx frame;
    m_marquee->GetFrame(frame, 0);
    state.sent(*this, frame, OutputMode::MarqueeRunning);
}

DWORD CDispWindow::RunThread()
{
    plat::setThreadName("display window");
    WorkerState state;
    while (m_running) {
        const OutputMode mode = m_outputMode;
        // A failed unit belongs to the output it was made for; another output does not send it.
        if (state.retry && state.keptMode != mode) state.retry = false;
        state.failedThisPass = false;
        if (mode == OutputMode::Teletype)
            teletypePass(state);
        else if (mode == OutputMode::MarqueeRunning)
            marqueePass(state);
        else
            ResetEvent(m_run.get());
        // A failed send is tried again after the next wait, never at once.
        if (state.failedThisPass) plat::sleepMs(kRetryRestMs);
        SetEvent(m_acknowledge.get());
        WaitForSingleObject(m_run.get(), INFINITE);
        ResetEvent(m_acknowledge.get());
    }
    SetEvent(m_acknowledge.get());
    return 0;
}

void CDispWindow::dropTeletypeText()
{
    if (m_outputMode == OutputMode::Teletype) m_teletype->Reset();
}

LONG CDispWindow::setInterCharacterWait(LONG value)
{
    m_live[static_cast<size_t>(timedSlot(winprop::kInterCharacterWait))] = value;
    if (value == 0 && m_outputMode == OutputMode::Teletype) {
        m_outputMode = OutputMode::Idle;
        PauseThread();
        if (m_teletype->HasPending()) {
            // The cells hold all the text: the viewport shows it at once.
            m_sink->SetBlinkState(m_teletype->LastAttribute(), 0);
            m_teletype->Reset();
            return Redraw();
        }
    } else if (value != 0 && m_outputMode == OutputMode::Idle) {
        m_outputMode = OutputMode::Teletype;
        ResumeThread();
    }
    return OPOS_SUCCESS;
}

LONG CDispWindow::setMarqueeType(LONG value)
{
    auto refused = [this](LONG rc) {
        m_extended = winerr::kIllegalValue;
        return rc;
    };
    const size_t slot = static_cast<size_t>(timedSlot(winprop::kMarqueeType));
    if (value == marquee::kInit) {
        PauseThread();
        dropTeletypeText();
        m_outputMode = OutputMode::MarqueeFilling;
        if (const LONG rc = m_marquee->SetMarqueeType(value); rc != OPOS_SUCCESS) return refused(rc);
        m_live[slot] = value;
        return OPOS_SUCCESS;
    }
    if (value == marquee::kNone) {
        if (const LONG rc = m_marquee->SetMarqueeType(value); rc != OPOS_SUCCESS) return refused(rc);
        if (m_outputMode == OutputMode::MarqueeFilling) {
            HomeViewport();
            Redraw();
            m_extended = 0;
        }
        if (timedValue(winprop::kInterCharacterWait) != 0) {
            m_outputMode = OutputMode::Teletype;
        } else {
            m_outputMode = OutputMode::Idle;
            PauseThread();
        }
        m_live[slot] = value;
        return OPOS_SUCCESS;
    }
    GiveCellsToMarquee();
    if (const LONG rc = m_marquee->SetMarqueeType(value); rc != OPOS_SUCCESS) return refused(rc);
    PauseThread();
    dropTeletypeText();
    m_outputMode = OutputMode::MarqueeRunning;
    m_marqueeShown = true;
    m_live[slot] = value;
    ResumeThread();
    return OPOS_SUCCESS;
}

int CDispWindow::timedSlot(LONG index)
{
    switch (index) {
    case winprop::kInterCharacterWait: return 0;
    case winprop::kMarqueeRepeatWait: return 1;
    case winprop::kMarqueeType: return 2;
    case winprop::kMarqueeUnitWait: return 3;
    case winprop::kMarqueeFormat: return 4;
    default: return -1;
    }
}

LONG CDispWindow::setTimedValue(LONG index, LONG value)
{
    const int slot = timedSlot(index);
    const bool wholeWindow = viewportIsWholeWindow();
    bool refused = false;
    switch (index) {
    case winprop::kInterCharacterWait: refused = value < 0; break;
    case winprop::kMarqueeRepeatWait:
    case winprop::kMarqueeUnitWait: refused = value < 0 || wholeWindow; break;
    case winprop::kMarqueeType:
        refused = wholeWindow || ((value == 1 || value == 2) && viewportHeight() == m_rows) ||
                  ((value == 3 || value == 4) && viewportWidth() == m_columns);
        break;
    case winprop::kMarqueeFormat: refused = wholeWindow || (value != 0 && value != 1); break;
    default: return OPOS_E_ILLEGAL;
    }
    if (refused) {
        m_extended = winerr::kIllegalValue;
        return OPOS_E_ILLEGAL;
    }
    if (!m_enabled) {
        m_saved[static_cast<size_t>(slot)] = value;
        m_pending.emplace_back(index, value);
        return OPOS_SUCCESS;
    }
    switch (index) {
    case winprop::kInterCharacterWait: return setInterCharacterWait(value);
    case winprop::kMarqueeType: return setMarqueeType(value);
    case winprop::kMarqueeFormat:
        if (const LONG rc = m_marquee->SetMarqueeFormat(value); rc != OPOS_SUCCESS) {
            m_extended = winerr::kIllegalValue;
            return rc;
        }
        break;
    default: break;
    }
    m_live[static_cast<size_t>(slot)] = value;
    return OPOS_SUCCESS;
}

}   // namespace linedisplay
