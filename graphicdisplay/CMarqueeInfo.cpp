/*
 * Builds the frames of a marquee that carries a window's text through its viewport in one of four
 * directions. Step advances the position and then builds the frame for it, either sliding the text
 * in or uncovering it in place; GetFrame hands the result out. The entry points take m_lock, while
 * the frame builders and writers take no lock and rely on Step holding it. The window's cells are
 * read through a pointer at each step, so changed cells show up in the next frame.
 */
#include "graphicdisplay/CMarqueeInfo.h"

#include "graphicdisplay/CDispCmd.h"
#include "platform/opos/OposConstants.h"

#include <algorithm>

namespace graphicdisplay {

using namespace plat::opos;

CMarqueeInfo::CMarqueeInfo(bool doubleByte, const CDispFont* fonts, const CDispLayout* layout)
    : m_doubleByte(doubleByte), m_fonts(fonts), m_layout(layout)
{
}

LONG CMarqueeInfo::SetWindowArea(LONG left, LONG top, LONG right, LONG bottom, LONG windowRows,
                                 LONG windowColumns)
{
    std::lock_guard lock(m_lock);
    setGeometry(left, top, right, bottom, windowRows, windowColumns);
    return OPOS_SUCCESS;
}

LONG CMarqueeInfo::SetType(LONG type)
{
    std::lock_guard lock(m_lock);
    return setType(type);
}

LONG CMarqueeInfo::SetFormat(LONG format)
{
    std::lock_guard lock(m_lock);
    return setFormat(format);
}

// The frame is copied under the lock, so a Step that rebuilds it meanwhile cannot mix two frames.
LONG CMarqueeInfo::GetFrame(CStringEx& out)
{
    std::lock_guard lock(m_lock);
    out = m_frame;
    return OPOS_SUCCESS;
}

// Only the pointer is kept: the rows must stay alive until another is set. With null, writeColumns
// writes blanks instead.
LONG CMarqueeInfo::SetCells(const std::vector<CDispWindow::Row>* rows)
{
    std::lock_guard lock(m_lock);
    m_cells = rows;
    return OPOS_SUCCESS;
}

void CMarqueeInfo::Restart()
{
    std::lock_guard lock(m_lock);
    restart();
}

void CMarqueeInfo::Reset()
{
    std::lock_guard lock(m_lock);
    reset();
}

LONG CMarqueeInfo::Position() const
{
    std::lock_guard lock(m_lock);
    return m_step;
}

bool CMarqueeInfo::Retreating() const
{
    std::lock_guard lock(m_lock);
    return m_returnPhase;
}

// The position moves first, so the frame shows the new step. With neither of the two formats set,
// the frame is left empty.
LONG CMarqueeInfo::Step(LONG& cycleEnd)
{
    std::lock_guard lock(m_lock);
    advance(cycleEnd);
    m_frame.clear();
    if (m_format == FormatPlace) return BuildPlaceFrame(m_frame);
    if (m_format == FormatWalk) return BuildWalkFrame(m_frame);
    return OPOS_SUCCESS;
}

// Outside standard mode the area's top and left are added to the position; in standard mode row
// and column go out as given.
void CMarqueeInfo::MakeCursorCommand(CStringEx& out, LONG row, LONG column) const
{
    if (!m_layout->IsStandardMode()) {
        row += m_top;
        column += m_left;
    }
    CStringEx part;
    CDispCmd().MakeCursorPosition(part, row, column);
    out.Append(part);
}

// Only the low twelve bits select the set, so words that differ above them send nothing. The
// caller records the new word itself, unlike MakeColorCommand, which does it for the colour.
void CMarqueeInfo::MakeCharacterSetCommand(CStringEx& out, LONG characterSet, LONG previous)
{
    if (characterSet == previous || (characterSet & 0xFFF) == (previous & 0xFFF)) return;
    CStringEx part;
    CDispCmd().MakeCharset(part, characterSet & 0xFFF, m_doubleByte, *m_fonts);
    out.Append(part);
}

void CMarqueeInfo::MakeColorCommand(CStringEx& out, DWORD colour)
{
    if (colour == m_lastColour) return;
    CStringEx part;
    CDispCmd().MakeCharacterColor(part, colour);
    out.Append(part);
    m_lastColour = colour;
}

void CMarqueeInfo::writeFiller(CStringEx& out, LONG count)
{
    for (LONG i = 0; i < count; ++i) out.push_back(CDispData::kBlank);
}

// Writes the window's columns from..to-1 of one row. Rows and columns outside the window come out
// as blanks, so the piece keeps its width and what follows it stays in line.
void CMarqueeInfo::writeColumns(CStringEx& out, LONG windowRow, LONG from, LONG to, bool colours)
{
    // Forgetting the last set makes the row's first cell send its character set again, unless its
    // low twelve bits are zero.
    m_lastCharacterSet = 0;
    if (!m_cells || windowRow < 0 || windowRow >= static_cast<LONG>(m_cells->size())) {
        writeFiller(out, to - from);
        return;
    }
    const CDispWindow::Row& row = (*m_cells)[static_cast<size_t>(windowRow)];
    for (LONG c = from; c < to; ++c) {
        if (c < 0 || c >= static_cast<LONG>(row.size())) {
            out.push_back(CDispData::kBlank);
            continue;
        }
        const CDispData& cell = row[static_cast<size_t>(c)];
        MakeCharacterSetCommand(out, cell.Word(), m_lastCharacterSet);
        m_lastCharacterSet = cell.Word();
        if (colours) MakeColorCommand(out, cell.Colour());
        const bool wide = cell.HasCharacter() && cell.IsWide(*m_fonts);
        if (!cell.HasCharacter() || (wide && c + 1 >= to)) {
            // Nothing there, or a wide character whose right half the frame cuts off.
            out.push_back(CDispData::kBlank);
            continue;
        }
        out.insert(out.end(), cell.Bytes(), cell.Bytes() + cell.Length());
        if (wide) ++c;   // its right half
    }
}

// The text enters from one edge and slides on with each step. The loops may run past the window's
// end, where writeColumns gives blanks, and that is how the text leaves the viewport again.
LONG CMarqueeInfo::BuildWalkFrame(CStringEx& out)
{
    const LONG type = layoutType();
    if (type < TypeUp || type > TypeRight) return OPOS_SUCCESS;
    const LONG p = m_step, vr = viewportHeight(), vc = viewportWidth();
    const LONG wr = m_rows, wc = m_columns;
    m_lastCharacterSet = 0;
    MakeCursorCommand(out, 0, 0);
    switch (type) {
    case TypeUp:
        // With a viewport of 2 rows, step 1 gives a blank row and then row 0; step 3 gives rows 1
        // and 2. The blank count turns negative by then and the loop writes nothing.
        for (LONG i = 0; i < vr - p; ++i) writeFiller(out, vc);
        for (LONG r = std::max(p - vr, LONG{0}); r < p; ++r) writeColumns(out, r, 0, vc, false);
        break;
    case TypeDown:
        // With 4 window rows and a viewport of 2, step 1 shows row 3 above a blank row, and step 3
        // shows rows 1 and 2.
        for (LONG r = wr - p; r < wr - p + std::min(p, vr); ++r) writeColumns(out, r, 0, vc, false);
        for (LONG i = 0; i < vr - p; ++i) writeFiller(out, vc);
        break;
    case TypeLeft:
        for (LONG r = 0; r < wr; ++r) {
            // With 20 viewport columns, step 5 writes 15 blanks and columns 0 to 4; step 25 writes
            // no blanks and columns 5 to 24.
            writeFiller(out, std::min(vc - p, vc));
            writeColumns(out, r, std::max(p - vc, LONG{0}), std::max(p, LONG{0}), true);
        }
        break;
    case TypeRight:
        for (LONG r = 0; r < wr; ++r) {
            // The mirror image: with 20 columns in both window and viewport, step 5 writes columns
            // 15 to 19 and then 15 blanks.
            writeColumns(out, r, wc - p, wc - p + std::min(p, vc), true);
            writeFiller(out, vc - std::max(std::min(p, vc), LONG{0}));
        }
        break;
    default: break;
    }
    return OPOS_SUCCESS;
}

// The text stands where it will end up and is uncovered from its leading edge, one row or column a
// step.
LONG CMarqueeInfo::BuildPlaceFrame(CStringEx& out)
{
    const LONG type = layoutType();
    if (type < TypeUp || type > TypeRight) return OPOS_SUCCESS;
    const LONG p = m_step, vr = viewportHeight(), vc = viewportWidth();
    const LONG wr = m_rows, wc = m_columns;
    // Once the viewport is full the walk takes over. There is no jump: with 2 viewport rows, the
    // walk's step 2 upwards shows rows 0 and 1, just what the uncovering has reached.
    if (p >= (type == TypeUp || type == TypeDown ? vr : vc)) return BuildWalkFrame(out);
    // A step below zero shows nothing yet, so the frame is all blanks.
    const LONG shown = std::max(p, LONG{0});
    m_lastCharacterSet = 0;
    MakeCursorCommand(out, 0, 0);
    switch (type) {
    case TypeUp:
        for (LONG r = 0; r < shown; ++r) writeColumns(out, r, 0, vc, false);
        for (LONG i = 0; i < vr - shown; ++i) writeFiller(out, vc);
        break;
    case TypeDown:
        for (LONG i = 0; i < vr - shown; ++i) writeFiller(out, vc);
        // The window's last rows stand at the bottom of the viewport: with 4 rows and a step of 1,
        // only row 3 is shown, below the blanks.
        for (LONG r = wr - shown; r < wr; ++r) writeColumns(out, r, 0, vc, false);
        break;
    case TypeLeft:
        for (LONG r = 0; r < wr; ++r) {
            writeColumns(out, r, 0, shown, true);
            writeFiller(out, vc - shown);
        }
        break;
    case TypeRight:
        for (LONG r = 0; r < wr; ++r) {
            // The blanks come first so that the window's last columns stay at the right edge: step
            // 5 of 20 gives 15 blanks and then the last five columns.
            writeFiller(out, vc - shown);
            writeColumns(out, r, wc - shown, wc, true);
        }
        break;
    default: break;
    }
    return OPOS_SUCCESS;
}

}   // namespace graphicdisplay
