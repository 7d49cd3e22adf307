/*
 * Types queued text out one character at a time and keeps a copy of the viewport's cells in step
 * with what has gone out. PushSnapshot sets the rows aside, and the following Enqueue moves them
 * into the queue beside the text. From then on Advance picks the unit and GetOutput cuts its bytes
 * off the front text, while SkipCommands follows cursor, attributes and scrolls on the copy.
 * BuildPending turns the copy back into device bytes.
 */
#include "linedisplay/output/CTeletypeInfo.h"

#include "platform/opos/OposConstants.h"
#include "posshared/display/DoubleByte.h"

#include <algorithm>
#include <mutex>

namespace linedisplay {

using namespace plat::opos;

namespace {

constexpr BYTE LF = 0x0A, CR = 0x0D, ESC = 0x1B, US = 0x1F;

void append(CStringEx& out, const CStringEx& more) { out.insert(out.end(), more.begin(), more.end()); }

// The four attribute commands a character unit carries: 1F 28 47 02 00 k m.
bool isAttributeCommand(const CStringEx& b, size_t i)
{
    // The seven bytes must be there in full: from i = 0 a size of 6 fails and 7 passes.
    // SkipCommands reads b[i + 6] on the strength of this test.
    if (i + 6 >= b.size() || b[i + 2] != 0x47 || b[i + 3] != 0x02 || b[i + 4] != 0x00) return false;
    const BYTE k = b[i + 5];
    return k == 0x21 || k == 0x22 || k == 0x60 || k == 0x61;
}

}   // namespace

LONG CTeletypeInfo::SetGeometry(LONG left, LONG top, LONG right, LONG bottom, LONG rows, LONG columns)
{
    std::lock_guard guard(m_lock);
    setGeometry(left, top, right, bottom, rows, columns);
    m_geometrySet = true;
    return OPOS_SUCCESS;
}

LONG CTeletypeInfo::SetGeometryByRow(LONG top, LONG left, LONG bottom, LONG right, LONG rows, LONG columns)
{
    return SetGeometry(left, top, right, bottom, rows, columns);
}

LONG CTeletypeInfo::HasPending()
{
    std::lock_guard guard(m_lock);
    return m_queue.empty() ? 0 : 1;
}

LONG CTeletypeInfo::PushSnapshot(const std::vector<Row>& cells, LONG columnOffset, LONG rowOffset)
{
    std::lock_guard guard(m_lock);
    m_nextSnapshot.assign(static_cast<size_t>(std::max(m_rows, LONG{0})), Row(static_cast<size_t>(std::max(m_columns, LONG{0}))));
    for (LONG r = 0; r < viewportHeight() && r < m_rows; ++r) {
        // A negative sum becomes a huge size_t and fails the bound test, so that row keeps its
        // default cells. Whole window rows are copied; the column offset is applied later, when
        // cells are stored or read.
        const size_t from = static_cast<size_t>(rowOffset + r);
        if (from < cells.size()) m_nextSnapshot[static_cast<size_t>(r)] = cells[from];
    }
    m_columnOffset = columnOffset;
    m_rowOffset = rowOffset;
    return OPOS_SUCCESS;
}

LONG CTeletypeInfo::Enqueue(const CStringEx& text, LONG attribute, LONG characterSet)
{
    std::lock_guard guard(m_lock);
    m_queue.push_back(Queued{text, attribute, characterSet, std::move(m_nextSnapshot)});
    // A moved-from vector has no guaranteed content. Cleared, it gives an Enqueue without a new
    // PushSnapshot an empty snapshot, which storeAtCursor and BuildSnapshotRow pass over.
    m_nextSnapshot.clear();
    return OPOS_SUCCESS;
}

LONG CTeletypeInfo::Advance()
{
    std::lock_guard guard(m_lock);
    if (m_queue.empty()) {
        m_unitIndex = -1;
        return -1;
    }
    // -1 means no text is started: this call selects the front text and consumes nothing. For "AB"
    // the calls run Advance 0, output A, Advance 0, output B, Advance -1.
    if (m_unitIndex < 0) {
        m_unitIndex = 0;
        m_currentAttribute = m_queue.front().attribute;
        return 0;
    }
    // BuildStep has erased the last byte. The entry is dropped here and not there, so its snapshot
    // still serves BuildPending after the final character.
    if (m_queue.front().text.empty()) {
        m_queue.pop_front();
        if (m_queue.empty()) {
            m_currentAttribute = 0;
            m_unitIndex = -1;
            return -1;
        }
        m_currentAttribute = m_queue.front().attribute;
        m_unitIndex = 0;
        return 0;
    }
    ++m_unitIndex;
    return 0;
}

LONG CTeletypeInfo::GetOutput(CStringEx& out, LONG all)
{
    std::lock_guard guard(m_lock);
    if (!all) return BuildStep(out);
    // Copies without removing: the queue and the unit index stay as they were.
    for (const Queued& q : m_queue) append(out, q.text);
    if (!m_queue.empty()) m_currentAttribute = m_queue.back().attribute;
    return OPOS_SUCCESS;
}

void CTeletypeInfo::Reset()
{
    std::lock_guard guard(m_lock);
    m_queue.clear();
    m_nextSnapshot.clear();
    m_unitIndex = -1;
    m_currentAttribute = 0;
}

LONG CTeletypeInfo::IsNewText(LONG& newText, LONG& attribute)
{
    std::lock_guard guard(m_lock);
    newText = m_unitIndex == 0 ? 1 : 0;
    // With an empty queue the caller's attribute is left untouched.
    if (!m_queue.empty()) attribute = m_currentAttribute;
    return OPOS_SUCCESS;
}

LONG CTeletypeInfo::LastAttribute()
{
    std::lock_guard guard(m_lock);
    return m_queue.empty() ? 0 : m_queue.back().attribute;
}

LONG CTeletypeInfo::IsLeadByte(BYTE byte) const
{
    return posshared::display::isLeadByte(m_characterSet, byte) ? 1 : 0;
}

LONG CTeletypeInfo::IsTrailByte(BYTE byte) const
{
    return posshared::display::isTrailByte(m_characterSet, byte) ? 1 : 0;
}

LONG CTeletypeInfo::IsCharacterStart(const CStringEx& bytes, LONG offset) const
{
    // A byte's role depends on those before it, so the walk starts at the first byte. For lead,
    // trail, A: offset 1 gives 0, offset 2 gives 1.
    LONG i = 0;
    while (i < offset && i < static_cast<LONG>(bytes.size())) {
        if (IsLeadByte(bytes[static_cast<size_t>(i)])) {
            if (i + 1 == offset) return 0;   // the trail byte, or the end after a lead byte
            i += 2;
        } else {
            ++i;
        }
    }
    return 1;
}

LONG CTeletypeInfo::BuildCursor(CStringEx& out, LONG row, LONG column) const
{
    return CDispCmd().BuildCursorPosition(out, row, column);
}

void CTeletypeInfo::storeAtCursor(BYTE byte)
{
    if (m_queue.empty()) return;
    std::vector<Row>& snapshot = m_queue.front().snapshot;
    // Snapshot rows are whole window rows but start at the viewport's top, so the offset is added
    // to the column alone: offset 5 and cursor 2 reach cell 7.
    const LONG column = m_columnOffset + m_cursorColumn;
    if (m_cursorRow < 0 || m_cursorRow >= static_cast<LONG>(snapshot.size())) return;
    Row& row = snapshot[static_cast<size_t>(m_cursorRow)];
    if (column < 0 || column >= static_cast<LONG>(row.size())) return;
    row[static_cast<size_t>(column)].Set(byte, m_snapshotAttribute);
}

LONG CTeletypeInfo::SkipCommands(const CStringEx& b, LONG start)
{
    // The mode lasts for one call, so a line feed scrolls just when its mode command stands in the
    // same run of commands.
    bool verticalScroll = false;
    m_scrolled = false;
    size_t i = static_cast<size_t>(std::max(start, LONG{0}));
    const size_t n = b.size();
    while (i < n) {
        const BYTE x = b[i];
        if (x == LF) {
            if (verticalScroll && m_cursorRow >= viewportHeight() - 1 && !m_queue.empty()) {
                std::vector<Row>& snapshot = m_queue.front().snapshot;
                // The snapshot may hold fewer rows than the viewport, or none. The rotation brings
                // the top row to the bottom, where it is blanked.
                const LONG h = std::min(viewportHeight(), static_cast<LONG>(snapshot.size()));
                if (h > 0) {
                    std::rotate(snapshot.begin(), snapshot.begin() + 1, snapshot.begin() + h);
                    const CDispData empty(CDispData::kEmpty, attr::characterSet(m_queue.front().characterSet));
                    std::fill(snapshot[static_cast<size_t>(h - 1)].begin(), snapshot[static_cast<size_t>(h - 1)].end(),
                              empty);
                }
                m_scrolled = true;
            } else {
                m_cursorRow = AdvanceRow(m_cursorRow, 1);
            }
            m_cursorColumn = 0;
            ++i;
        } else if (x == CR) {
            m_cursorColumn = 0;
            ++i;
        } else if (x == ESC) {
            // The conditional covers the whole test: three bytes for a complete ESC 52 or ESC 74
            // command, else the ESC by itself.
            i += i + 2 < n && (b[i + 1] == 0x52 || b[i + 1] == 0x74) ? 3 : 1;
        } else if (x == US && i + 1 < n) {
            const BYTE y = b[i + 1];
            if (y == 0x01 || y == 0x02) {
                verticalScroll = y == 0x02;
                i += 2;
            } else if (y == 0x24 && i + 3 < n) {
                // The command counts from 1 across the display, the cursor from 0 within the
                // viewport: with m_left 2, byte 5 gives column 2.
                m_cursorColumn = b[i + 2] - m_left - 1;
                m_cursorRow = b[i + 3] - m_top - 1;
                i += 4;
            } else if (y == 0x28) {
                if (!isAttributeCommand(b, i)) break;
                // 0x60 and 0x61 give 0 here and are passed over without changing the snapshot's
                // attribute.
                const LONG bit = b[i + 5] == 0x21 ? attr::kBlink : b[i + 5] == 0x22 ? attr::kReverse : 0;
                if (bit) m_snapshotAttribute = b[i + 6] == 0x31 ? m_snapshotAttribute | bit : m_snapshotAttribute & ~bit;
                i += 7;
            } else if (y == 0x72 && i + 2 < n) {
                m_snapshotAttribute =
                    b[i + 2] == 0x31 ? m_snapshotAttribute | attr::kReverse : m_snapshotAttribute & ~attr::kReverse;
                i += 3;
            } else {
                ++i;
            }
        } else if (x == US || x == CDispData::kEmpty) {
            ++i;
        } else {
            break;
        }
    }
    if (!m_queue.empty()) {
        // Must precede the lead byte tests in BuildStep, which depend on the set of the text now
        // being sent.
        m_characterSet = m_queue.front().characterSet;
        m_snapshotAttribute = (m_snapshotAttribute & ~attr::kCharacterSetMask) | attr::characterSet(m_characterSet);
        m_doubleByte = posshared::display::isDoubleByteCodePage(m_characterSet) ? 1 : 0;
    }
    return static_cast<LONG>(i) - start;
}

LONG CTeletypeInfo::BuildStep(CStringEx& out)
{
    if (m_queue.empty() || m_unitIndex < 0) return -1;
    CStringEx& text = m_queue.front().text;
    const LONG size = static_cast<LONG>(text.size());
    LONG at = SkipCommands(text, 0);
    CStringEx unit(text.data(), static_cast<int>(at));
    auto takeCharacterByte = [&] {
        const BYTE byte = text[static_cast<size_t>(at)];
        unit.push_back(byte);
        // Store before the cursor moves, or the byte lands one cell too far right.
        storeAtCursor(byte);
        m_cursorColumn = AdvanceColumn(m_cursorColumn, 1);
        ++at;
    };
    // If at + 1 is inside a character, the byte at at is a lead byte: it is taken here and its
    // trail byte below, making one unit. A lead byte that ends the text goes alone.
    if (m_doubleByte && at < size && !IsCharacterStart(text, at + 1)) takeCharacterByte();
    if (at < size) takeCharacterByte();
    text.erase(text.begin(), text.begin() + at);
    // After a scroll the whole viewport replaces the unit's bytes. The snapshot already holds the
    // new character, so this has to follow the storing above.
    if (m_scrolled) BuildSnapshot(unit);
    append(out, unit);
    return OPOS_SUCCESS;
}

LONG CTeletypeInfo::BuildPending(CStringEx& out)
{
    std::lock_guard guard(m_lock);
    // Returns the attribute in force at the end, not a result code.
    return BuildSnapshot(out);
}

LONG CTeletypeInfo::BuildSnapshot(CStringEx& out)
{
    out.clear();
    const LONG set = m_queue.empty() ? m_characterSet : m_queue.front().characterSet;
    const LONG start = attr::characterSet(set);
    // The complement as previous attribute differs in every bit, so nothing counts as already set
    // on the display.
    CDispCmd().BuildAttributeChange(out, start, ~start);
    LONG current = start;
    CStringEx row;
    for (LONG r = 0; r < viewportHeight(); ++r) {
        current = BuildSnapshotRow(row, r, current);
        append(out, row);
    }
    return current;
}

// The row's cells from the column offset, as many as the viewport is wide, placed from the
// viewport's left edge: a window wider than its viewport shows only what the viewport shows.
LONG CTeletypeInfo::BuildSnapshotRow(CStringEx& out, LONG viewportRow, LONG attribute)
{
    out.clear();
    if (m_queue.empty()) return attribute;
    const std::vector<Row>& snapshot = m_queue.front().snapshot;
    if (viewportRow < 0 || viewportRow >= static_cast<LONG>(snapshot.size())) return attribute;
    const Row& row = snapshot[static_cast<size_t>(viewportRow)];
    const LONG end = std::min(m_columnOffset + viewportWidth(), static_cast<LONG>(row.size()));
    LONG current = attribute;
    CStringEx part;
    bool positioned = false;
    for (LONG c = std::max(m_columnOffset, LONG{0}); c < end; ++c) {
        const CDispData& cell = row[static_cast<size_t>(c)];
        // Such cells send nothing, and the cursor command waits for the first cell that does; a
        // row without one adds no bytes.
        if (cell.first() == 0) continue;
        if (!positioned) {
            BuildCursor(part, m_top + viewportRow, m_left + c - m_columnOffset);
            append(out, part);
            positioned = true;
        }
        // Half of a wide character would cross the viewport's right edge, so an empty cell's byte
        // takes its place.
        if (CharacterWidth(cell) == 2 && c == end - 1) {
            out.push_back(CDispData::kEmpty);
            continue;
        }
        if (cell.attribute() != current) {
            CDispCmd().BuildAttributeChange(part, cell.attribute(), current);
            append(out, part);
            current = cell.attribute();
        }
        cell.appendBytesTo(out);
        // Steps over the second cell, which the wide character already covers.
        if (CharacterWidth(cell) == 2) ++c;
    }
    return current;
}

}   // namespace linedisplay
