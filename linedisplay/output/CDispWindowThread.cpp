// The window's worker and the timed-output values it is paced by.
#include "linedisplay/output/CDispWindow.h"

#include "platform/base/Thread.h"
#include "platform/opos/OposConstants.h"

namespace linedisplay {

using namespace plat::opos;

namespace {

// How long StopThread waits for the worker at a time, and PauseThread for its acknowledge: the
// worker answers at once unless it is stuck.
constexpr DWORD kStopStepMs = 500;
constexpr DWORD kAcknowledgeMs = 5000;

HANDLE manualEvent() { return CreateEventW(nullptr, TRUE, FALSE, nullptr); }

}   // namespace

CDispWindow::CDispWindow() = default;

CDispWindow::~CDispWindow() { StopThread(); }

LONG CDispWindow::StartThread()
{
    m_running = true;
    if (m_worker.get()) return OPOS_SUCCESS;
    m_acknowledge = plat::UniqueHandle(manualEvent());
    m_run = plat::UniqueHandle(manualEvent());
    m_pause = plat::UniqueHandle(manualEvent());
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
    m_paused = true;
    if (!m_worker.get()) return;
    ResetEvent(m_run.get());
    SetEvent(m_pause.get());
    WaitForSingleObject(m_acknowledge.get(), kAcknowledgeMs);
}

void CDispWindow::ResumeThread()
{
    if (m_enabled && m_worker.get()) {
        ResetEvent(m_pause.get());
        SetEvent(m_run.get());
    }
    m_paused = false;
}

DWORD CDispWindow::RunThread()
{
    plat::setThreadName("display window");
    while (m_running) {
        // No timed output is under way: nothing to send until the window is resumed.
        ResetEvent(m_run.get());
        SetEvent(m_acknowledge.get());
        WaitForSingleObject(m_run.get(), INFINITE);
        ResetEvent(m_acknowledge.get());
    }
    SetEvent(m_acknowledge.get());
    return 0;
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
        m_saved[slot] = value;
        m_pending.emplace_back(index, value);
        return OPOS_SUCCESS;
    }
    // A running marquee needs the marquee's frames: this window shows its text at once, so only
    // the stopped marquee is taken.
    if (index == winprop::kMarqueeType && value != 0) {
        m_extended = winerr::kIllegalValue;
        return OPOS_E_ILLEGAL;
    }
    m_live[slot] = value;
    return OPOS_SUCCESS;
}

}   // namespace linedisplay
