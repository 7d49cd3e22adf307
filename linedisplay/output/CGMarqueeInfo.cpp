/*
 * Builds the byte frames of a marquee whose positions are counted in dots. A walk frame has the
 * display shift its own picture by one dot and then draws just the characters that have come fully
 * into view, while a place frame draws them straight at their resting position until the viewport
 * is full. The step counter ties it together: SetMarqueeType keeps or converts it when the
 * direction changes, and the frame builders turn it into rows or columns of the shared cell
 * vector. The last attribute sent and the current font size carry over between draws, so the order
 * of commands matters.
 */
#include "linedisplay/output/CGMarqueeInfo.h"

#include "platform/opos/OposConstants.h"

#include <algorithm>
#include <mutex>

namespace linedisplay {

using namespace plat::opos;

namespace {

constexpr BYTE kClear = 0x0C;

void append(CStringEx& out, const CStringEx& more) { out.insert(out.end(), more.begin(), more.end()); }

void put16(CStringEx& out, LONG v)
{
    // Low byte first: 300 (0x012C) goes out as 2C 01, and bits above the low 16 are dropped.
    out.push_back(static_cast<BYTE>(v & 0xFF));
    out.push_back(static_cast<BYTE>((v >> 8) & 0xFF));
}

// US ( H: the display moves the rectangle x, y, w, h of its window to dx, dy.
void appendMove(CStringEx& out, LONG x, LONG y, LONG w, LONG h, LONG dx, LONG dy)
{
    // 0x0D 0x00 is the length 13, low byte first: the 0x21 byte plus six two-byte values. It has
    // to change with the number of values.
    out.insert(out.end(), {0x1F, 0x28, 0x48, 0x0D, 0x00, 0x21});
    for (LONG v : {x, y, w, h, dx, dy}) put16(out, v);
}

}   // namespace

// The origin is dropped and only the size kept, because frames are positioned relative to the
// window: left 10 and right 110 become 0 and 100.
LONG CGMarqueeInfo::SetGeometry(LONG left, LONG top, LONG right, LONG bottom, LONG rows, LONG columns)
{
    return CMarqueeInfo::SetGeometry(0, 0, right - left, bottom - top, rows, columns);
}

// Takes top before left and bottom before right, unlike SetGeometry; all are LONG, so a mix-up
// compiles silently.
LONG CGMarqueeInfo::SetGeometryByRow(LONG top, LONG left, LONG bottom, LONG right, LONG rows, LONG columns)
{
    return CMarqueeInfo::SetGeometry(0, 0, right - left, bottom - top, rows, columns);
}

// Keeps the pointer, not a copy, so the vector must outlive its use here or be replaced by null,
// which cellAt accepts. The lock covers the pointer, not later changes to the cells.
void CGMarqueeInfo::SetDotCells(const std::vector<CGraphicWindow::Cell>* cells)
{
    std::lock_guard guard(m_lock);
    m_dots = cells;
}

LONG CGMarqueeInfo::SetMarqueeType(LONG type)
{
    std::lock_guard guard(m_lock);
    const LONG h = viewportHeight(), w = viewportWidth();
    const bool vertical = type == marquee::kUp || type == marquee::kDown;
    switch (type) {
    case marquee::kNone: m_runningType = m_type; break;
    case marquee::kUp:
    case marquee::kDown:
    case marquee::kLeft:
    case marquee::kRight: {
        // A marquee needs a window larger than the viewport along its direction of travel. The
        // refusal comes before any member changes, so the previous marquee state stays intact.
        if (vertical ? h >= m_rows : w >= m_columns) return OPOS_E_ILLEGAL;
        // After a stop m_type is kNone, and m_runningType still holds the direction recorded by
        // that stop, so a reversal is recognised across a pause too.
        if (m_type != marquee::kNone) m_runningType = m_type;
        const LONG opposite = type == marquee::kUp ? marquee::kDown : type == marquee::kDown ? marquee::kUp
                              : type == marquee::kLeft ? marquee::kRight : marquee::kLeft;
        // Only an exact reversal adjusts the step; the same direction or the other axis leaves it
        // as it is.
        if (m_runningType != opposite) break;
        const LONG extent = vertical ? h : w, size = vertical ? m_rows : m_columns;
        if (m_format == marquee::kPlace) {
            if (m_step < extent)
                m_step = -1;
            else if (m_step != 0)
                m_step = extent + size - m_step;
        } else if (m_step == 0 || m_step > extent) {
            m_returnPhase = false;
            if (m_step == 0)
                m_step = type == marquee::kDown ? extent + 1 : extent;
            else
                m_step = vertical ? -1 : extent + size - m_step;
        } else {
            // The text has not yet crossed the viewport, so the step stays and the phase flips:
            // while the flag is set, BuildWalkFrame only moves the picture and draws no entering
            // characters.
            m_returnPhase = !m_returnPhase;
        }
        break;
    }
    case marquee::kInit:
        m_step = -1;
        m_runningType = marquee::kInit;
        break;
    default: return OPOS_E_ILLEGAL;
    }
    m_type = type;
    return OPOS_SUCCESS;
}

LONG CGMarqueeInfo::BuildPosition(CStringEx& out, LONG row, LONG column) const
{
    return CDispCmd(1).BuildCursorPosition(out, row, column);
}

// Although const, it updates the cell size that later line spacing is computed from. The font is
// handled before the size for that reason: small font at double height gives a spacing of 2 * 8 =
// 16 dots.
LONG CGMarqueeInfo::BuildAttributeChange(CStringEx& out, LONG newWord, LONG oldWord) const
{
    const CDispCmd cmd(1);
    cmd.BuildAttributeChange(out, newWord, oldWord);
    const LONG differ = newWord ^ oldWord;
    const LONG vertical = CGraphicWindow::verticalOf(newWord), horizontal = CGraphicWindow::horizontalOf(newWord);
    // Reused without being cleared, so this relies on each builder replacing its output; one that
    // appended would repeat earlier commands.
    CStringEx part;
    if (differ & attr::kSmallFont) {
        const bool small = CGraphicWindow::smallFont(newWord);
        cmd.BuildFontCommand(part, small ? CGraphicWindow::kFont6x8 : CGraphicWindow::kFont8x16);
        append(out, part);
        m_cellWidth = small ? 6 : 8;
        m_cellHeight = small ? 8 : 16;
        cmd.BuildLineSpacingCommand(part, vertical * m_cellHeight);
        append(out, part);
    }
    // With a factor above 8 neither the size command nor its spacing is sent, and the display
    // keeps its former size.
    if ((differ & 0xFF000) && vertical <= 8 && horizontal <= 8) {
        cmd.BuildSizeCommand(part, vertical, horizontal);
        append(out, part);
        cmd.BuildLineSpacingCommand(part, vertical * m_cellHeight);
        append(out, part);
    }
    return static_cast<LONG>(out.size());
}

// Returns the display and the remembered cell size to 8x16 at single size. It leaves m_sent alone;
// the frame builders set that to 0 themselves.
LONG CGMarqueeInfo::BuildAttributeReset(CStringEx& out) const
{
    const CDispCmd cmd(1);
    CStringEx part;
    cmd.BuildAttributeReset(out);
    cmd.BuildFontCommand(part, CGraphicWindow::kFont8x16);
    append(out, part);
    m_cellWidth = 8;
    m_cellHeight = 16;
    cmd.BuildLineSpacingCommand(part, m_cellHeight);
    append(out, part);
    cmd.BuildSizeCommand(part, 1, 1);
    append(out, part);
    cmd.BuildLineSpacingCommand(part, m_cellHeight);
    append(out, part);
    return static_cast<LONG>(out.size());
}

// Cells lie row by row in one vector: with 100 columns, row 2, column 5 is entry 205. Null covers
// no vector, a position outside the window, a vector shorter than the geometry and a cell with a
// zero first byte, so callers can run past the window's edges.
const CGraphicWindow::Cell* CGMarqueeInfo::cellAt(LONG row, LONG column) const
{
    if (!m_dots || row < 0 || column < 0 || row >= m_rows || column >= m_columns) return nullptr;
    const size_t at = static_cast<size_t>(row) * static_cast<size_t>(m_columns) + static_cast<size_t>(column);
    if (at >= m_dots->size()) return nullptr;
    const CGraphicWindow::Cell& c = (*m_dots)[at];
    return c.first != 0 ? &c : nullptr;
}

void CGMarqueeInfo::draw(CStringEx& out, const CGraphicWindow::Cell& cell, LONG row, LONG column, bool allCommands)
{
    CStringEx part;
    BuildPosition(part, row, column);
    append(out, part);
    if (allCommands || cell.attribute != m_sent) {
        // Passing the complement as the old word makes every bit differ, which forces out the font
        // and size commands even if the attribute was already sent.
        BuildAttributeChange(part, cell.attribute, allCommands ? ~cell.attribute : m_sent);
        append(out, part);
        m_sent = cell.attribute;
    }
    out.push_back(cell.first);
    if (cell.second) out.push_back(cell.second);
}

// Appends the characters that become complete at this step. Up and Left wait for the far edge: a
// character 16 dots high at row 0 is drawn at step 16, at row h - 16 when walking or row 0 when
// placing. Down and Right wait for the near edge, which enters last.
LONG CGMarqueeInfo::buildEnteringEdge(CStringEx& out, LONG type, bool placing)
{
    const LONG p = m_step, h = viewportHeight(), w = viewportWidth();
    CStringEx reset;
    switch (type) {
    case marquee::kUp:
        // The characters whose lower edge is the step line.
        for (LONG c = 0; c < w; ++c)
            for (LONG r = std::max(LONG{0}, p - h); r < p; ++r)
                if (const auto* cell = cellAt(r, c); cell && r + heightOf(*cell) == p)
                    draw(out, *cell, placing ? p - heightOf(*cell) : h - heightOf(*cell), c, cell->attribute != m_sent);
        return OPOS_SUCCESS;
    case marquee::kDown: {
        BuildAttributeReset(reset);
        append(out, reset);
        const LONG r = m_rows - p;
        for (LONG c = 0; c < w; ++c)
            if (const auto* cell = cellAt(r, c)) draw(out, *cell, placing ? h - p : 0, c, false);
        return OPOS_SUCCESS;
    }
    case marquee::kLeft:
        BuildAttributeReset(reset);
        append(out, reset);
        for (LONG r = 0; r < m_rows; ++r)
            for (LONG c = std::max(LONG{0}, p - w); c < p; ++c)
                if (const auto* cell = cellAt(r, c); cell && c + widthOf(*cell) == p)
                    draw(out, *cell, r, placing ? p - widthOf(*cell) : w - widthOf(*cell), true);
        return OPOS_SUCCESS;
    case marquee::kRight: {
        const LONG c = m_columns - p;
        // Past the window's last column nothing enters. Returning before the reset leaves the bare
        // move as the frame; Down at that point still sends the reset, as cellAt yields null.
        if (c < 0 || c >= m_columns) return -1;
        BuildAttributeReset(reset);
        append(out, reset);
        for (LONG r = 0; r < m_rows; ++r)
            if (const auto* cell = cellAt(r, c)) draw(out, *cell, r, placing ? w - p : 0, false);
        return OPOS_SUCCESS;
    }
    default: return OPOS_SUCCESS;
    }
}

LONG CGMarqueeInfo::BuildWalkFrame(CStringEx& out)
{
    const LONG h = viewportHeight(), w = viewportWidth();
    if (m_step <= 0) {
        out.push_back(kClear);
        CStringEx reset;
        BuildAttributeReset(reset);
        append(out, reset);
        return OPOS_SUCCESS;
    }
    const LONG type = layoutType();
    // The move must precede the edge, or the new characters would be shifted too. For Up in a 100
    // by 32 viewport, the rectangle at 0,1 of 100 by 31 goes to 0,0.
    switch (type) {
    case marquee::kUp: appendMove(out, 0, 1, w, h - 1, 0, 0); break;
    case marquee::kDown: appendMove(out, 0, 0, w, h - 1, 0, 1); break;
    case marquee::kLeft: appendMove(out, 1, 0, w - 1, h, 0, 0); break;
    case marquee::kRight: appendMove(out, 0, 0, w - 1, h, 1, 0); break;
    default: return OPOS_SUCCESS;
    }
    if (m_returnPhase) return OPOS_SUCCESS;
    m_sent = 0;
    CStringEx edge;
    if (buildEnteringEdge(edge, type, false) == OPOS_SUCCESS) append(out, edge);
    return OPOS_SUCCESS;
}

LONG CGMarqueeInfo::BuildPlaceFrame(CStringEx& out)
{
    if (m_step <= 0) {
        out.push_back(kClear);
        return OPOS_SUCCESS;
    }
    const LONG type = layoutType();
    const LONG extent = type == marquee::kUp || type == marquee::kDown ? viewportHeight() : viewportWidth();
    // With an extent of 20, steps 1 to 20 place characters without moving anything, and from step
    // 21 the filled viewport walks.
    if (m_step > extent) return BuildWalkFrame(out);
    m_sent = 0;
    buildEnteringEdge(out, type, true);
    return OPOS_SUCCESS;
}

// With full set, the picture is rebuilt from the cells instead of relying on what the display
// shows. Only a walk marquee past step 0 is redrawn; otherwise the frame is just the clear.
LONG CGMarqueeInfo::GetFrame(CStringEx& out, LONG full)
{
    if (!full) return CMarqueeInfo::GetFrame(out, 0);
    std::lock_guard guard(m_lock);
    out.assign(1, kClear);
    if (m_format != marquee::kWalk || m_step <= 0) return OPOS_SUCCESS;
    const LONG p = m_step, h = viewportHeight(), w = viewportWidth();
    // The part of the window the viewport shows now, and where its first row and column go.
    LONG top = 0, bottom = m_rows, left = 0, right = m_columns, atRow = 0, atColumn = 0;
    switch (m_type) {
    case marquee::kUp:
        top = std::max(LONG{0}, p - h);
        bottom = p;
        // While text is still entering, it sits at the bottom: viewport 20, step 5 shows rows 0 to
        // 4 from row 15 on. From step 20 this is 0.
        atRow = h - (bottom - top);
        break;
    case marquee::kDown:
        top = m_rows - p;
        bottom = std::min(m_rows, top + h);
        break;
    case marquee::kLeft:
        left = std::max(LONG{0}, p - w);
        right = p;
        atColumn = w - (right - left);
        break;
    case marquee::kRight:
        left = m_columns - p;
        right = std::min(m_columns, left + w);
        break;
    default: return OPOS_SUCCESS;
    }
    m_sent = 0;
    // The loop starts at 0 but the position uses the unclamped top: with Down, 100 rows and step
    // 110, top is -10 and row 0 lands at row 10, leaving the emptied lines above it. Characters
    // cut by the bottom or right bound are left out.
    for (LONG r = std::max(top, LONG{0}); r < bottom; ++r)
        for (LONG c = std::max(left, LONG{0}); c < right; ++c)
            if (const auto* cell = cellAt(r, c); cell && r + heightOf(*cell) <= bottom && c + widthOf(*cell) <= right)
                draw(out, *cell, atRow + r - top, atColumn + c - left, false);
    return OPOS_SUCCESS;
}

}   // namespace linedisplay
