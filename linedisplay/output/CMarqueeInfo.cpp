/*
 * Turns the current step of a marquee pass into the byte stream that redraws the viewport. Step
 * advances the pass, empties m_frame and has the walk or place builder fill it: the cursor
 * position first, then blanks and runs of cells with attribute changes between them. GetFrame
 * later copies out that result. The text comes from the rows registered with SetCells, read again
 * for each frame, and the builders run under the lock Step has taken.
 */
#include "linedisplay/output/CMarqueeInfo.h"

#include "platform/opos/OposConstants.h"

#include <algorithm>
#include <mutex>

namespace linedisplay {

using namespace plat::opos;

namespace {

void append(CStringEx& out, const CStringEx& more) { out.insert(out.end(), more.begin(), more.end()); }

}   // namespace

LONG CMarqueeInfo::SetGeometry(LONG left, LONG top, LONG right, LONG bottom, LONG rows, LONG columns)
{
    std::lock_guard guard(m_lock);
    setGeometry(left, top, right, bottom, rows, columns);
    m_geometrySet = true;
    return OPOS_SUCCESS;
}

LONG CMarqueeInfo::SetGeometryByRow(LONG top, LONG left, LONG bottom, LONG right, LONG rows, LONG columns)
{
    // Takes no lock itself, as SetGeometry does; the call is virtual, so an override of
    // SetGeometry serves both argument orders.
    return SetGeometry(left, top, right, bottom, rows, columns);
}

LONG CMarqueeInfo::SetMarqueeType(LONG type)
{
    std::lock_guard guard(m_lock);
    return setType(type);
}

LONG CMarqueeInfo::SetMarqueeFormat(LONG format)
{
    std::lock_guard guard(m_lock);
    return setFormat(format);
}

LONG CMarqueeInfo::GetFrame(CStringEx& out, LONG)
{
    std::lock_guard guard(m_lock);
    out = m_frame;
    return OPOS_SUCCESS;
}

LONG CMarqueeInfo::SetCells(const std::vector<Row>* cells)
{
    std::lock_guard guard(m_lock);
    // Stores just the pointer, so the rows must outlive every Step that may read them; with null,
    // frames carry blanks and resets but no text.
    m_cells = cells;
    return OPOS_SUCCESS;
}

void CMarqueeInfo::RestartCycle()
{
    std::lock_guard guard(m_lock);
    restart();
}

LONG CMarqueeInfo::GetStep()
{
    std::lock_guard guard(m_lock);
    return m_step;
}

void CMarqueeInfo::Reset()
{
    std::lock_guard guard(m_lock);
    reset();
}

void CMarqueeInfo::SetSharedObjects(LONG windowNumber, LONG windowMode, LONG doubleByte)
{
    std::lock_guard guard(m_lock);
    m_windowNumber = windowNumber;
    m_windowMode = windowMode;
    m_doubleByte = doubleByte;
}

LONG CMarqueeInfo::Step(LONG& passDone)
{
    std::lock_guard guard(m_lock);
    advance(passDone);
    m_frame.clear();
    // The builders read the step, so advance has to come first. A format that is neither walk nor
    // place leaves the frame empty and still succeeds.
    if (m_format == marquee::kWalk) return BuildWalkFrame(m_frame);
    if (m_format == marquee::kPlace) return BuildPlaceFrame(m_frame);
    return OPOS_SUCCESS;
}

LONG CMarqueeInfo::BuildPosition(CStringEx& out, LONG row, LONG column) const
{
    return CDispCmd().BuildCursorPosition(out, row, column);
}

LONG CMarqueeInfo::BuildAttributeChange(CStringEx& out, LONG newWord, LONG oldWord) const
{
    return CDispCmd().BuildAttributeChange(out, newWord, oldWord);
}

LONG CMarqueeInfo::BuildAttributeReset(CStringEx& out) const
{
    return CDispCmd().BuildAttributeReset(out);
}

void CMarqueeInfo::appendReset(CStringEx& out) const
{
    // The builder replaces its output's contents, so the reset goes through a temporary; handing
    // it out directly would lose the frame built so far.
    CStringEx reset;
    BuildAttributeReset(reset);
    append(out, reset);
}

void CMarqueeInfo::appendEmpty(CStringEx& out, LONG count)
{
    // A negative count cast to size_t would ask for a huge insert, hence the test.
    if (count > 0) out.insert(out.end(), static_cast<size_t>(count), CDispData::kEmpty);
}

void CMarqueeInfo::appendCells(CStringEx& out, LONG r, LONG from, LONG to)
{
    if (!m_cells || r < 0 || r >= static_cast<LONG>(m_cells->size())) return;
    const Row& row = (*m_cells)[static_cast<size_t>(r)];
    to = std::min(to, static_cast<LONG>(row.size()));
    CStringEx change;
    for (LONG c = std::max(from, LONG{0}); c < to; ++c) {
        const CDispData& cell = row[static_cast<size_t>(c)];
        if (cell.first() == 0) continue;
        // The half character's filler goes out under the attribute in force: with to = 5, a
        // double-byte character at column 4 becomes one 7F byte and no attribute change.
        if (cell.isDoubleByte() && c + 1 >= to) {
            out.push_back(CDispData::kEmpty);
            continue;
        }
        // m_frameAttribute tracks what the stream has set so far, so a run of equal cells costs
        // one change. Callers zero it wherever a reset precedes the row.
        if (cell.attribute() != m_frameAttribute) {
            BuildAttributeChange(change, cell.attribute(), m_frameAttribute);
            append(out, change);
            m_frameAttribute = cell.attribute();
        }
        cell.appendBytesTo(out);
        if (cell.isDoubleByte()) ++c;
    }
}

// Text walks in from one edge. BuildPosition must come first because it replaces the output;
// everything after it is appended.
LONG CMarqueeInfo::BuildWalkFrame(CStringEx& out)
{
    const LONG p = std::max(m_step, LONG{0}), h = viewportHeight(), w = viewportWidth();
    const LONG R = m_rows, C = m_columns;
    BuildPosition(out, 0, 0);
    switch (layoutType()) {
    case marquee::kUp:
        if (p < h) {
            appendReset(out);
            appendEmpty(out, (h - p) * w);
        }
        // With h = 2, step 1 gives a blank line and row 0; step 3 gives rows 1 and 2.
        for (LONG r = std::max(LONG{0}, p - h); r < p; ++r) {
            m_frameAttribute = 0;
            appendCells(out, r, 0, w);
            appendReset(out);
        }
        break;
    case marquee::kDown:
        if (p < h) appendReset(out);
        // Counts from the last row: with R = 5 and h = 2, step 1 shows row 4 above a blank line,
        // step 3 shows rows 2 and 3.
        for (LONG r = R - p; r < R - p + std::min(p, h); ++r) {
            m_frameAttribute = 0;
            appendCells(out, r, 0, w);
            appendReset(out);
        }
        if (p < h) appendEmpty(out, (h - p) * w);
        break;
    case marquee::kLeft:
        for (LONG r = 0; r < R; ++r) {
            m_frameAttribute = 0;
            appendReset(out);
            if (p < w) appendEmpty(out, w - p);
            // With w = 20, step 5 gives 15 blanks and columns 0 to 4; step 25 gives columns 5 to
            // 24.
            appendCells(out, r, std::max(LONG{0}, p - w), p);
        }
        break;
    case marquee::kRight:
        for (LONG r = 0; r < R; ++r) {
            m_frameAttribute = 0;
            appendReset(out);
            if (p == 0) {
                appendEmpty(out, w);
                continue;
            }
            appendCells(out, r, C - p, C - p + std::min(p, w));
            if (p < w) {
                appendReset(out);
                appendEmpty(out, w - p);
            }
        }
        break;
    default: break;
    }
    return OPOS_SUCCESS;
}

LONG CMarqueeInfo::BuildPlaceFrame(CStringEx& out)
{
    const LONG p = std::max(m_step, LONG{0}), h = viewportHeight(), w = viewportWidth();
    const LONG R = m_rows, C = m_columns;
    const LONG type = layoutType();
    const LONG extent = type == marquee::kUp || type == marquee::kDown ? h : w;
    // Place differs from walk just while the viewport fills: text builds up from the edge where it
    // will rest. At p = extent the viewport is full and both formats show the same cells, so walk
    // takes over without a jump.
    if (p >= extent) return BuildWalkFrame(out);
    BuildPosition(out, 0, 0);
    switch (type) {
    case marquee::kUp:
        appendReset(out);
        for (LONG r = 0; r < p; ++r) {
            m_frameAttribute = 0;
            appendCells(out, r, 0, w);
            appendReset(out);
        }
        appendReset(out);
        appendEmpty(out, (h - p) * w);
        break;
    case marquee::kDown:
        appendReset(out);
        appendEmpty(out, (h - p) * w);
        for (LONG r = R - p; r < R; ++r) {
            m_frameAttribute = 0;
            appendCells(out, r, 0, w);
            appendReset(out);
        }
        break;
    case marquee::kLeft:
        for (LONG r = 0; r < R; ++r) {
            m_frameAttribute = 0;
            appendReset(out);
            appendCells(out, r, 0, p);
            appendReset(out);
            appendEmpty(out, w - p);
        }
        break;
    case marquee::kRight:
        for (LONG r = 0; r < R; ++r) {
            m_frameAttribute = 0;
            appendReset(out);
            appendEmpty(out, w - p);
            // With C = 30, w = 20 and p = 3, 17 blanks come first and columns 27 to 29 end at the
            // right edge.
            appendCells(out, r, C - p, C);
        }
        break;
    default: break;
    }
    return OPOS_SUCCESS;
}

}   // namespace linedisplay
