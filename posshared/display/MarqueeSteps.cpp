/*
 * Keeps the step from which a marquee's frames are built and decides what becomes of it when the
 * direction or format changes during a pass. setType notes the former type in m_runningType before
 * stepChangedForType compares it with the new one, so that order matters. advance then counts the
 * step up, or down while m_returnPhase is set. The geometry must be set beforehand, because the
 * checks compare the viewport with the window.
 */
#include "posshared/display/MarqueeSteps.h"

#include "platform/opos/OposConstants.h"

namespace posshared::display {

using namespace plat::opos;

// A new direction while a pass walks: the content shown runs back out before the new direction
// starts (return phase), or, once it has fully entered, the pass goes on from the mirrored step.
void MarqueeSteps::stepChangedForType(LONG type)
{
    const LONG h = viewportHeight(), w = viewportWidth();
    switch (type) {
    case marquee::kUp:
    case marquee::kDown: {
        const LONG opposite = type == marquee::kUp ? marquee::kDown : marquee::kUp;
        if (m_format == marquee::kPlace) {
            if (m_step < h) m_step = -1;
        } else if (m_runningType == opposite) {
            // The content is only partly in: with h = 4 and step 2, a turn to up keeps step 2 and
            // a turn to down makes it 1. Turning again flips the phase back.
            if (m_step >= 1 && m_step <= h) {
                m_returnPhase = !m_returnPhase;
                if (type == marquee::kDown) --m_step;
            } else {
                m_returnPhase = false;
                if (m_step == 0)
                    m_step = type == marquee::kDown ? h + 1 : h;
                else
                    m_step = -1;
            }
        }
        break;
    }
    case marquee::kLeft:
    case marquee::kRight: {
        const LONG opposite = type == marquee::kLeft ? marquee::kRight : marquee::kLeft;
        if (m_runningType != opposite) break;
        if (m_format == marquee::kPlace) {
            if (m_step < w) m_step = -1;
        } else if (m_step >= 1 && m_step <= w) {
            m_returnPhase = !m_returnPhase;
        } else {
            // The same part of the window stays in view, seen from the other side.
            m_returnPhase = false;
            // With w = 20 and 40 columns, step 25 becomes 35, and step 0 becomes 20.
            m_step = m_step == 0 ? w : w + m_columns - m_step;
        }
        break;
    }
    default: break;
    }
}

LONG MarqueeSteps::setType(LONG type)
{
    const bool tallEnough = viewportHeight() < m_rows;
    const bool wideEnough = viewportWidth() < m_columns;
    switch (type) {
    case marquee::kNone: m_runningType = m_type; break;
    case marquee::kUp:
    case marquee::kDown:
    case marquee::kLeft:
    case marquee::kRight:
        if ((type == marquee::kUp || type == marquee::kDown) ? !tallEnough : !wideEnough)
            return OPOS_E_ILLEGAL;
        // After kNone the earlier direction is kept, so up, none, down still counts as a turn.
        if (m_type != marquee::kNone) m_runningType = m_type;
        stepChangedForType(type);
        break;
    case marquee::kInit:
        if (!tallEnough && !wideEnough) return OPOS_E_ILLEGAL;
        m_runningType = marquee::kInit;
        m_step = -1;
        break;
    default: return OPOS_E_ILLEGAL;
    }
    m_type = type;
    return OPOS_SUCCESS;
}

LONG MarqueeSteps::setFormat(LONG format)
{
    if (format == m_format) return OPOS_SUCCESS;
    if ((viewportHeight() >= m_rows && viewportWidth() >= m_columns) ||
        (format != marquee::kWalk && format != marquee::kPlace))
        return OPOS_E_ILLEGAL;
    m_format = format;
    if (directional(m_type)) {
        // Relies on kUp and kDown being numbered below kLeft and kRight; directional has already
        // ruled out kNone and kInit.
        const LONG extent = m_type <= marquee::kDown ? viewportHeight() : viewportWidth();
        if (m_step < extent) m_step = -1;
    }
    return OPOS_SUCCESS;
}

void MarqueeSteps::advance(LONG& passDone)
{
    passDone = 0;
    const bool moving = directional(m_type);
    if (m_returnPhase) {
        --m_step;
        // At step 0 the way back is over, and the next call counts up again in the new direction.
        if (moving && m_step <= 0) {
            m_returnPhase = false;
            m_step = 0;
        }
    } else {
        ++m_step;
        // From -1, a window of 4 rows reports the pass done on the fifth call. The step is not
        // reset here, so further calls keep reporting it until restart or reset.
        if ((m_type == marquee::kUp || m_type == marquee::kDown) ? m_step >= m_rows
                                                                   : moving && m_step >= m_columns)
            passDone = 1;
    }
}

void MarqueeSteps::reset()
{
    m_step = -1;
    m_returnPhase = false;
    m_runningType = marquee::kNone;
}

}   // namespace posshared::display
