// The walk of a window's marquee through its viewport, as both displays run it: the type and format
// the window sets, the step of the current pass (units: rows up and down, columns left and right)
// and the return phase, in which the content shown runs back out when the direction turns before it
// has fully entered. Each display's marquee builds its frames from this state and holds its own lock
// around every call.
#pragma once

#include "posshared/display/WindowGeometry.h"

namespace posshared::display {

namespace marquee {
constexpr LONG kNone = 0, kUp = 1, kDown = 2, kLeft = 3, kRight = 4, kInit = 5;
constexpr LONG kWalk = 0, kPlace = 1;
}   // namespace marquee

class MarqueeSteps : public WindowGeometry {
public:
    // 0, or OPOS_E_ILLEGAL for a type outside 0..5 or without room in its direction.
    LONG setType(LONG type);
    // 0, or OPOS_E_ILLEGAL for an unknown format or a window no larger than its viewport.
    LONG setFormat(LONG format);
    // One unit further, or back in the return phase; passDone is 1 once the whole window has passed.
    void advance(LONG& passDone);
    void restart() { m_step = -1; }
    // After a text output, a redraw or a refresh: the next marquee starts afresh.
    void reset();

protected:
    // The type whose layout the frame follows: the running type while it runs back.
    LONG layoutType() const { return m_returnPhase ? m_runningType : m_type; }
    static bool directional(LONG type) { return type >= marquee::kUp && type <= marquee::kRight; }

    LONG m_step = -1;
    LONG m_type = marquee::kNone;
    LONG m_format = marquee::kWalk;
    // The type that ran before the current one.
    LONG m_runningType = marquee::kNone;
    bool m_returnPhase = false;

private:
    void stepChangedForType(LONG type);
};

}   // namespace posshared::display
