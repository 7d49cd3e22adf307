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
#include "posshared/display/MarqueeSteps.h"

#include <mutex>
#include <vector>

namespace graphicdisplay {

class CMarqueeInfo : private posshared::display::MarqueeSteps {
public:
    enum : LONG {
        TypeNone = posshared::display::marquee::kNone,
        TypeUp = posshared::display::marquee::kUp,
        TypeDown = posshared::display::marquee::kDown,
        TypeLeft = posshared::display::marquee::kLeft,
        TypeRight = posshared::display::marquee::kRight,
        TypeInit = posshared::display::marquee::kInit
    };
    enum : LONG { FormatWalk = posshared::display::marquee::kWalk, FormatPlace = posshared::display::marquee::kPlace };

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
    CStringEx m_frame;
    LONG m_lastCharacterSet = 0;
    DWORD m_lastColour = 0;
    const std::vector<CDispWindow::Row>* m_cells = nullptr;
    mutable std::mutex m_lock;
    bool m_doubleByte = false;
    const CDispFont* m_fonts = nullptr;
    const CDispLayout* m_layout = nullptr;
};

}   // namespace graphicdisplay
