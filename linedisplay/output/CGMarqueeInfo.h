// The graphic window's marquee: the base's types, format, steps and return phase over dot rows and
// columns, with frames that move the viewport's contents one dot on the display (the move
// command) and draw the characters that have just entered completely. The viewport is kept at the
// origin, as the graphic window's own coordinates are.
#pragma once

#include "linedisplay/output/CGraphicWindow.h"
#include "linedisplay/output/CMarqueeInfo.h"

namespace linedisplay {

class CGMarqueeInfo : public CMarqueeInfo {
public:
    LONG SetGeometry(LONG left, LONG top, LONG right, LONG bottom, LONG rows, LONG columns) override;
    LONG SetGeometryByRow(LONG top, LONG left, LONG bottom, LONG right, LONG rows, LONG columns) override;
    LONG SetMarqueeType(LONG type) override;
    // full: the whole picture of the current step (a window made current again), else the last
    // step's frame.
    LONG GetFrame(CStringEx& out, LONG full) override;
    // The graphic window's dots, rows x columns, row after row; not owned.
    void SetDotCells(const std::vector<CGraphicWindow::Cell>* cells);

    LONG cellWidth() const { return m_cellWidth; }
    LONG cellHeight() const { return m_cellHeight; }
    // Also sets the marquee's cell to the font's when a font command is built.
    LONG BuildAttributeChange(CStringEx& out, LONG newWord, LONG oldWord) const override;
    LONG BuildAttributeReset(CStringEx& out) const override;

protected:
    LONG BuildPosition(CStringEx& out, LONG row, LONG column) const override;
    LONG BuildPlaceFrame(CStringEx& out) override;
    LONG BuildWalkFrame(CStringEx& out) override;

private:
    // The characters that entered completely at this step, at the edge they entered from (or,
    // while a placing marquee fills the viewport, where they end up); -1 when the entering column
    // lies outside the window.
    LONG buildEnteringEdge(CStringEx& out, LONG type, bool placing);
    void draw(CStringEx& out, const CGraphicWindow::Cell& cell, LONG row, LONG column, bool allCommands);
    const CGraphicWindow::Cell* cellAt(LONG row, LONG column) const;
    static LONG widthOf(const CGraphicWindow::Cell& c) { return CGraphicWindow::widthOf(c); }
    static LONG heightOf(const CGraphicWindow::Cell& c) { return CGraphicWindow::heightOf(c); }

    const std::vector<CGraphicWindow::Cell>* m_dots = nullptr;
    mutable LONG m_cellWidth = 8, m_cellHeight = 16;
    LONG m_sent = 0;
};

}   // namespace linedisplay
