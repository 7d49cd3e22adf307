// The marquee of one window: MarqueeType, MarqueeFormat and the step of the current pass, and the
// frame of each step built from the window's cells. The window's worker calls Step once per unit
// wait and sends the frame. A marquee shows a window larger than its viewport: up and down need
// more window rows, left and right more window columns. Every operation holds the lock, so the
// window's calls and its worker meet only whole operations.
#pragma once

#include "linedisplay/output/CDispData.h"
#include "platform/base/Sync.h"
#include "posshared/display/MarqueeSteps.h"

#include <vector>

namespace linedisplay {

namespace marquee = posshared::display::marquee;

class CMarqueeInfo : protected posshared::display::MarqueeSteps {
public:
    using Row = std::vector<CDispData>;

    CMarqueeInfo() = default;
    virtual ~CMarqueeInfo() = default;
    CMarqueeInfo(const CMarqueeInfo&) = delete;
    CMarqueeInfo& operator=(const CMarqueeInfo&) = delete;

    // The viewport in display coordinates (right and bottom exclusive) and the window's size.
    virtual LONG SetGeometry(LONG left, LONG top, LONG right, LONG bottom, LONG rows, LONG columns);
    virtual LONG SetGeometryByRow(LONG top, LONG left, LONG bottom, LONG right, LONG rows, LONG columns);
    // 0, or OPOS_E_ILLEGAL for a type the window's size does not allow.
    virtual LONG SetMarqueeType(LONG type);
    LONG SetMarqueeFormat(LONG format);
    // The frame of the last step (full changes nothing here).
    virtual LONG GetFrame(CStringEx& out, LONG full);
    // The window's cell rows, read while frames are built; not owned.
    LONG SetCells(const std::vector<Row>* cells);
    void RestartCycle();
    LONG GetStep();
    // The next step and its frame; passDone is set at the end of a pass. 0, or the frame
    // builder's failure (then nothing is to be sent).
    LONG Step(LONG& passDone);
    // After a text output, a redraw or a refresh: the next marquee starts afresh.
    void Reset();
    void SetSharedObjects(LONG windowNumber, LONG windowMode, LONG doubleByte);

    LONG type() const { return m_type; }
    LONG format() const { return m_format; }
    LONG runningType() const { return m_runningType; }
    bool returnPhase() const { return m_returnPhase; }

protected:
    // Builders replace their output's contents. Positions are viewport-relative here; the
    // character marquee places them on the display.
    virtual LONG BuildPosition(CStringEx& out, LONG row, LONG column) const;
    virtual LONG BuildPlaceFrame(CStringEx& out);
    virtual LONG BuildWalkFrame(CStringEx& out);
    virtual LONG BuildAttributeChange(CStringEx& out, LONG newWord, LONG oldWord) const;
    virtual LONG BuildAttributeReset(CStringEx& out) const;

    CStringEx m_frame;
    bool m_geometrySet = false;
    const std::vector<Row>* m_cells = nullptr;
    LONG m_frameAttribute = 0;
    LONG m_windowNumber = 0, m_windowMode = 0, m_doubleByte = 0;
    mutable plat::CriticalSection m_lock;

private:
    // Appends the cells of window row r, columns from to to (exclusive), with the attribute
    // changes they need; a double-byte character cut at to is one byte 7F.
    void appendCells(CStringEx& out, LONG r, LONG from, LONG to);
    void appendReset(CStringEx& out) const;
    static void appendEmpty(CStringEx& out, LONG count);
};

}   // namespace linedisplay
