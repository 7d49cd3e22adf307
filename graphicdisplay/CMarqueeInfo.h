// A window's marquee: the window is larger than its viewport and its content walks through the
// viewport one unit (row or column) per step. The object only builds the frames; the window's
// effect thread asks for a step when the unit wait is over and sends the frame.
//
// Thread-safety: every public operation takes the object's lock; the OPOS thread calls the setters
// while the effect thread steps.
#pragma once

#include "graphicdisplay/CDispFont.h"
#include "graphicdisplay/CDispLayout.h"
#include "graphicdisplay/CDispWindow.h"

#include <mutex>
#include <vector>

namespace graphicdisplay {

class CMarqueeInfo {
public:
    enum : LONG { TypeNone = 0, TypeUp = 1, TypeDown = 2, TypeLeft = 3, TypeRight = 4, TypeInit = 5 };
    enum : LONG { FormatWalk = 0, FormatPlace = 1 };

    CMarqueeInfo(bool doubleByte, const CDispFont* fonts, const CDispLayout* layout);
    CMarqueeInfo(const CMarqueeInfo&) = delete;
    CMarqueeInfo& operator=(const CMarqueeInfo&) = delete;
    virtual ~CMarqueeInfo() = default;

    // The viewport on the display's text grid (right and bottom exclusive) and the window's size.
    virtual LONG SetWindowArea(LONG left, LONG top, LONG right, LONG bottom, LONG windowRows, LONG windowColumns);
    // 0, or OPOS_E_ILLEGAL for a type outside 0..5 or without room in its direction.
    virtual LONG SetType(LONG type);
    virtual LONG SetFormat(LONG format);
    virtual LONG GetFrame(CStringEx& out);
    // The window's rows; the window keeps them for as long as the marquee lives.
    virtual LONG SetCells(const std::vector<CDispWindow::Row>* rows);
    virtual void Restart();
    // One unit further and the frame of the new position; cycleEnd becomes 1 when the whole window
    // has passed.
    virtual LONG Step(LONG& cycleEnd);
    virtual void Reset();

    // For tests.
    LONG Position() const;
    bool Retreating() const;

private:
    void MakeCursorCommand(CStringEx& out, LONG row, LONG column) const;
    LONG BuildPlaceFrame(CStringEx& out);
    LONG BuildWalkFrame(CStringEx& out);
    void MakeCharacterSetCommand(CStringEx& out, LONG characterSet, LONG previous);
    void MakeColorCommand(CStringEx& out, DWORD colour);
    // Window columns [from, to) of one window row; columns outside the window are blanks.
    void writeColumns(CStringEx& out, LONG windowRow, LONG from, LONG to, bool colours);
    void writeFiller(CStringEx& out, LONG count);
    LONG viewportRows() const { return m_bottom - m_top; }
    LONG viewportColumns() const { return m_right - m_left; }
    LONG sizeInDirection(LONG type, bool window) const;

    CStringEx m_frame;
    LONG m_position = -1;
    LONG m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    LONG m_windowRows = 0, m_windowColumns = 0;
    LONG m_lastCharacterSet = 0;
    DWORD m_lastColour = 0;
    LONG m_type = TypeNone;
    LONG m_format = FormatWalk;
    const std::vector<CDispWindow::Row>* m_cells = nullptr;
    mutable std::mutex m_lock;
    bool m_retreat = false;
    LONG m_previousType = TypeNone;
    bool m_doubleByte = false;
    const CDispFont* m_fonts = nullptr;
    const CDispLayout* m_layout = nullptr;
};

}   // namespace graphicdisplay
