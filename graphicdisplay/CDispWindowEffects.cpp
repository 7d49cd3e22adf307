// The window's properties and colours, and the effect thread that runs its marquee and teletype.
#include "graphicdisplay/CDispWindow.h"
#include "graphicdisplay/CDispWindowParts.h"

#include "graphicdisplay/CMarqueeInfo.h"
#include "graphicdisplay/CTeletypeInfo.h"
#include "graphicdisplay/DispWidth.h"
#include "platform/base/Clock.h"
#include "platform/base/Thread.h"
#include "platform/opos/OposConstants.h"

#include <algorithm>
#include <cstring>

namespace graphicdisplay {

using namespace plat::opos;
using namespace windowparts;

// While the window is disabled, the marquee and teletype values come from the shadows, so a caller
// reads back what it set although the change is still queued. An unknown index gives 0.
LONG CDispWindow::GetPropertyNumber(LONG index)
{
    switch (index) {
    case PropColumns: return m_columns;
    case PropCursorColumn: return m_cursorColumn;
    case PropCursorRow: return m_cursorRow;
    case PropCursorUpdate: return m_cursorUpdate;
    case PropRows: return m_rows;
    case PropCursorType: return m_cursorType;
    case PropInterCharacterWait: return m_enabled ? m_interCharacterWait.load() : m_shadowInterCharacterWait;
    case PropMarqueeRepeatWait: return m_enabled ? m_marqueeRepeatWait.load() : m_shadowRepeatWait;
    case PropMarqueeType: return m_enabled ? m_marqueeType.load() : m_shadowType;
    case PropMarqueeUnitWait: return m_enabled ? m_marqueeUnitWait.load() : m_shadowUnitWait;
    case PropMarqueeFormat: return m_enabled ? m_marqueeFormat.load() : m_shadowFormat;
    default: return 0;
    }
}

// Both directions must fit. A 20 by 2 viewport on a window of 20 columns and 4 rows gives false:
// there is still something to scroll vertically.
bool CDispWindow::showsWholeWindow() const
{
    return m_viewport.right - m_viewport.left >= m_columns && m_viewport.bottom - m_viewport.top >= m_rows;
}

LONG CDispWindow::SetPropertyNumber(LONG index, LONG value)
{
    switch (index) {
    case PropDeviceEnabled:
        if (value != 0) {
            // Must come before the replay, or SetEffectProperty would queue the values again
            // instead of applying them.
            m_enabled = true;
            // The queue is moved to locals because the replay calls this method again. The order
            // of the sets is kept, so of two sets of one property the later wins.
            const std::vector<LONG> indexes = std::move(m_queuedIndexes), values = std::move(m_queuedValues);
            m_queuedIndexes.clear();
            m_queuedValues.clear();
            for (size_t i = 0; i < indexes.size(); ++i) SetPropertyNumber(indexes[i], values[i]);
            // Has an effect only if the property store already reports DeviceEnabled, so the store
            // must be updated before this call.
            ResumeEffects();
        } else {
            m_enabled = false;
            m_queuedIndexes.clear();
            m_queuedValues.clear();
            // The shadows start from the live values, so reads do not change at the moment of
            // disabling. m_effectMode is left alone, which lets the same effect go on at enable.
            m_shadowType = m_marqueeType;
            m_shadowFormat = m_marqueeFormat;
            m_shadowUnitWait = m_marqueeUnitWait;
            m_shadowRepeatWait = m_marqueeRepeatWait;
            m_shadowInterCharacterWait = m_interCharacterWait;
            PauseEffects();
        }
        return OPOS_SUCCESS;
    case PropCursorColumn:
        // The column may stand one past the last cell, the row may not: 20 columns and 4 rows
        // allow columns 0 to 20 and rows 0 to 3.
        if (value < 0 || value > m_columns) return fail(OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE);
        m_cursorColumn = value;
        return OPOS_SUCCESS;
    case PropCursorRow:
        if (value < 0 || value >= m_rows) return fail(OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE);
        m_cursorRow = value;
        return OPOS_SUCCESS;
    case PropCursorUpdate: m_cursorUpdate = value; return OPOS_SUCCESS;
    case PropCursorType:
        // The cursor type is fixed; setting the value it already has succeeds.
        if (value != m_cursorType) return fail(OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE);
        return OPOS_SUCCESS;
    case PropInterCharacterWait:
    case PropMarqueeRepeatWait:
    case PropMarqueeType:
    case PropMarqueeUnitWait:
    case PropMarqueeFormat: return SetEffectProperty(index, value);
    default: return OPOS_E_ILLEGAL;
    }
}

// Checks the value before looking at m_enabled, so a disabled window refuses a bad value at once
// and the queue holds just values that passed.
LONG CDispWindow::SetEffectProperty(LONG index, LONG value)
{
    const auto refuse = [this] { return fail(OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE); };
    const LONG vpWidth = m_viewport.right - m_viewport.left, vpHeight = m_viewport.bottom - m_viewport.top;
    switch (index) {
    case PropInterCharacterWait:
        if (value < 0) return refuse();
        break;
    case PropMarqueeRepeatWait:
    case PropMarqueeUnitWait:
        if (value < 0 || showsWholeWindow()) return refuse();
        break;
    case PropMarqueeType:
        if (showsWholeWindow()) return refuse();
        // A vertical marquee needs more window rows than the viewport shows, a horizontal one more
        // columns.
        if ((value == CMarqueeInfo::TypeUp || value == CMarqueeInfo::TypeDown) && vpHeight >= m_rows)
            return refuse();
        if ((value == CMarqueeInfo::TypeLeft || value == CMarqueeInfo::TypeRight) && vpWidth >= m_columns)
            return refuse();
        break;
    case PropMarqueeFormat:
        if ((value != CMarqueeInfo::FormatWalk && value != CMarqueeInfo::FormatPlace) ||
            (vpWidth >= m_columns && vpHeight >= m_rows))
            return refuse();
        break;
    default: return OPOS_E_ILLEGAL;
    }
    if (!m_enabled) {
        switch (index) {
        case PropInterCharacterWait: m_shadowInterCharacterWait = value; break;
        case PropMarqueeRepeatWait: m_shadowRepeatWait = value; break;
        case PropMarqueeType: m_shadowType = value; break;
        case PropMarqueeUnitWait: m_shadowUnitWait = value; break;
        default: m_shadowFormat = value; break;
        }
        m_queuedIndexes.push_back(index);
        m_queuedValues.push_back(value);
        return OPOS_SUCCESS;
    }
    switch (index) {
    case PropInterCharacterWait: return SetInterCharacterWait(value);
    // The waits need no pause of the thread: they are atomics that marqueePass loads again on its
    // next pass.
    case PropMarqueeRepeatWait: m_marqueeRepeatWait = value; return OPOS_SUCCESS;
    case PropMarqueeUnitWait: m_marqueeUnitWait = value; return OPOS_SUCCESS;
    case PropMarqueeType: return SetMarqueeType(value);
    default:
        // The marquee decides first, so a refused format leaves the reported value unchanged.
        if (m_marquee->SetFormat(value) != OPOS_SUCCESS) return refuse();
        m_marqueeFormat = value;
        return OPOS_SUCCESS;
    }
}

LONG CDispWindow::SetInterCharacterWait(LONG value)
{
    m_interCharacterWait = value;
    // Zero turns teletype off. The thread must stand still before m_teletype is used here, since
    // teletypePass works on the same object.
    if (value == 0 && m_effectMode == EffectTeletype) {
        m_effectMode = EffectNone;
        PauseEffects();
        if (!m_teletype->HasPending()) return OPOS_SUCCESS;
        // The rest of the text shows at once: the window's cells already hold all of it.
        CStringEx rest;
        m_teletype->NextFrame(rest, true);
        // Taken before Clear, because the blink state below still needs the attribute of the
        // interrupted text.
        const LONG attribute = m_teletype->CurrentAttribute();
        m_teletype->Clear();
        m_output->SetBlinkState(attribute, false);
        return Redraw();
    }
    // During a marquee or its initialisation the value is just stored; SetMarqueeType starts
    // teletype from it when the marquee ends.
    if (value != 0 && m_effectMode == EffectNone) {
        m_effectMode = EffectTeletype;
        ResumeEffects();
    }
    return OPOS_SUCCESS;
}

LONG CDispWindow::SetMarqueeType(LONG value)
{
    // Has to run before m_effectMode is overwritten, as the old mode tells whether teletype text
    // must be dropped.
    const auto stopTeletype = [this] {
        PauseEffects();
        if (m_effectMode == EffectTeletype) m_teletype->Clear();
    };
    if (value == CMarqueeInfo::TypeInit) {
        stopTeletype();
        // No ResumeEffects follows, so the thread stays parked while text is collected in the
        // cells.
        m_effectMode = EffectMarqueeInit;
        if (LONG rc = m_marquee->SetType(value); rc != OPOS_SUCCESS) return fail(rc, OPOS_EX_OUT_OF_RANGE);
        m_marqueeType = value;
        return OPOS_SUCCESS;
    }
    if (value >= CMarqueeInfo::TypeUp && value <= CMarqueeInfo::TypeRight) {
        m_marquee->SetCells(&m_cells);
        // A refused type returns before the pause and the mode change, so the running effect goes
        // on.
        if (LONG rc = m_marquee->SetType(value); rc != OPOS_SUCCESS) return fail(rc, OPOS_EX_OUT_OF_RANGE);
        stopTeletype();
        m_effectMode = EffectMarquee;
        m_effectShown = true;
        m_marqueeType = value;
        ResumeEffects();
        return OPOS_SUCCESS;
    }
    if (value != CMarqueeInfo::TypeNone) return fail(OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE);
    PauseEffects();
    if (LONG rc = m_marquee->SetType(value); rc != OPOS_SUCCESS) return fail(rc, OPOS_EX_OUT_OF_RANGE);
    // Remembered now because the mode is overwritten below. Text stored during initialisation was
    // never drawn, so leaving that mode needs a redraw from the window's top left corner.
    const bool fromInit = m_effectMode == EffectMarqueeInit;
    m_marqueeType = value;
    LONG rc = OPOS_SUCCESS;
    if (fromInit) {
        m_rowOffset = m_columnOffset = 0;
        rc = Redraw();
        setExtended(0);
    }
    // A non-zero wait hands the thread to teletype, even when the redraw above failed; rc still
    // reports that failure.
    if (m_interCharacterWait != 0) {
        m_effectMode = EffectTeletype;
        ResumeEffects();
    } else {
        m_effectMode = EffectNone;
    }
    return rc;
}

// Asks the thread to stop, then blocks until it reports m_paused, which can take as long as a send
// in progress. It must not be called on the effect thread, which would wait for itself, nor with
// m_effectLock held.
void CDispWindow::PauseEffects()
{
    if (!m_effectThread.joinable()) return;
    std::unique_lock lock(m_effectLock);
    m_resume = false;
    // Cuts short a waitWake in progress; otherwise the caller would sit out the whole marquee or
    // character wait.
    m_wake = true;
    plat::notifyAll(m_effectSignal);
    while (!m_paused) plat::clock().waitUntil(m_effectSignal, lock, plat::kNever);
}

void CDispWindow::ResumeEffects()
{
    if (m_properties->GetNumber(PropDeviceEnabled) == 0) return;
    std::lock_guard lock(m_effectLock);
    // With m_wake still set, waitWake would return at once on each pass and the loop would spin
    // without sending a frame.
    m_wake = false;
    m_resume = true;
    plat::notifyAll(m_effectSignal);
}

// Lets the thread park itself at the end of the current pass, until the next ResumeEffects.
void CDispWindow::rest()
{
    std::lock_guard lock(m_effectLock);
    m_resume = false;
}

// m_open must be false before this call, or the loop would carry on and the join would not return.
void CDispWindow::stopEffectThread()
{
    if (!m_effectThread.joinable()) return;
    {
        std::lock_guard lock(m_effectLock);
        // One flag frees a parked thread, the other a thread inside waitWake.
        m_resume = m_wake = true;
        plat::notifyAll(m_effectSignal);
    }
    // Joined outside the lock, because the thread takes m_effectLock once more on its way out.
    m_effectThread.join();
}

bool CDispWindow::waitWake(LONG ms)
{
    std::unique_lock lock(m_effectLock);
    // The deadline is fixed once, so spurious wake-ups do not lengthen the wait. Negative times
    // count as 0.
    const std::uint64_t deadline = plat::deadlineAfter(static_cast<DWORD>(std::max(ms, LONG{0})));
    while (!m_wake)
        if (!plat::clock().waitUntil(m_effectSignal, lock, deadline)) return m_wake;
    return true;
}

bool CDispWindow::sendEffectFrame(const CStringEx& frame)
{
    LONG ext = 0;
    // Kept so that a failed frame can be sent again on the next pass.
    m_lastFrame = frame;
    m_lastFailed = SendToDevice(frame, ext) != OPOS_SUCCESS;
    return !m_lastFailed;
}

bool CDispWindow::teletypePass()
{
    // Being woken means a pause or stop was asked for; true is returned as nothing failed to
    // arrive.
    if (waitWake(m_interCharacterWait)) return true;
    // The failed frame goes out again before the teletype advances, so no step of the text is
    // skipped.
    if (m_lastFailed) return sendEffectFrame(CStringEx(m_lastFrame));
    CStringEx frame;
    // A non-zero result from either call means there is no frame to send, and the thread rests
    // until resumed.
    if (m_teletype->Advance() != 0 || m_teletype->NextFrame(frame, false) != 0) {
        rest();
        return true;
    }
    if (m_teletype->TakeEntryStarted()) m_output->SetBlinkState(m_teletype->CurrentAttribute(), false);
    return sendEffectFrame(frame);
}

bool CDispWindow::marqueePass(LONG& cycleEnd)
{
    // A unit wait of 100 is raised to 300, while 500 stays 500. The repeat wait between cycles
    // replaces it without that minimum.
    LONG wait = std::max(m_marqueeUnitWait.load(), GetMinimumUnitWait());
    if (cycleEnd) {
        m_marquee->Restart();
        wait = m_marqueeRepeatWait;
        cycleEnd = 0;
    }
    if (!m_open || waitWake(wait)) return true;
    if (m_lastFailed) return sendEffectFrame(CStringEx(m_lastFrame));
    // Step reports the end of a cycle through cycleEnd, which the thread keeps between passes; the
    // next pass then restarts the marquee.
    if (m_marquee->Step(cycleEnd) != OPOS_SUCCESS) return true;
    CStringEx frame;
    m_marquee->GetFrame(frame);
    return sendEffectFrame(frame);
}

void CDispWindow::EffectThreadProc()
{
    plat::setThreadName("display effects");
    {
        std::lock_guard lock(m_effectLock);
        // A thread from an earlier open leaves this true when it ends, so it is reset here.
        m_paused = false;
    }
    m_lastFailed = false;
    LONG cycleEnd = 0;
    // Each turn runs one pass of the current mode and then stops at the checkpoint below, where a
    // pause takes hold.
    while (m_open) {
        bool delivered = true;
        switch (m_effectMode) {
        case EffectTeletype: delivered = teletypePass(); break;
        case EffectMarquee: delivered = marqueePass(cycleEnd); break;
        default: rest(); break;
        }
        // This sleep is not ended by m_wake, so PauseEffects may have to wait it out.
        if (!delivered) plat::sleepMs(kResendPauseMs);
        std::unique_lock lock(m_effectLock);
        // Set on every turn, but the lock is given up with it still true only while the thread
        // waits for m_resume, so PauseEffects never sees it during a pass.
        m_paused = true;
        plat::notifyAll(m_effectSignal);
        while (!m_resume && m_open) plat::clock().waitUntil(m_effectSignal, lock, plat::kNever);
        m_paused = false;
    }
    std::lock_guard lock(m_effectLock);
    // Stays true after the loop, so a PauseEffects call does not wait for a thread that has
    // finished.
    m_paused = true;
    plat::notifyAll(m_effectSignal);
}

// Goes straight to the display in the window's frame. Nothing is stored in the cells, so a later
// Redraw does not repeat it.
LONG CDispWindow::SetRowPatternColor(DWORD colour, LONG pattern)
{
    CStringEx block;
    CDispCmd().MakeRowPatternColor(block, colour, pattern);
    LONG ext = 0;
    const LONG rc = SendToDevice(block, ext);
    setExtended(ext);
    return rc;
}

LONG CDispWindow::SetRowColor(DWORD colour, LONG row)
{
    CStringEx block;
    // The row is passed on as given, without the viewport's origin or scroll offset.
    CDispCmd().MakeRowColor(block, colour, row);
    LONG ext = 0;
    const LONG rc = SendToDevice(block, ext);
    setExtended(ext);
    return rc;
}

DispRect CDispWindow::GetViewport() const { return m_viewport; }

}   // namespace graphicdisplay
