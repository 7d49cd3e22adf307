/*
 * Queues text for a display window and gives it back as device bytes, either one character at a
 * time or all at once. Texts, attributes and character sets are parallel queues, joined by
 * snapshots of the viewport's cells. Advance must select an entry before NextFrame can cut its
 * leading commands and one character from it, and a later Advance drops the entry once it is used
 * up. Each character is also written into the front snapshot, so that a line feed that scrolls can
 * be answered with a redraw of all rows. The public calls lock m_lock, and the frame builders rely
 * on it being held.
 */
#include "graphicdisplay/CTeletypeInfo.h"

#include "graphicdisplay/CDispCmd.h"
#include "graphicdisplay/DispWidth.h"
#include "platform/opos/OposConstants.h"
#include "posshared/display/DoubleByte.h"

#include <algorithm>

namespace graphicdisplay {

namespace {

// Entries with this code page are cut as UTF-8, by the length that the first byte gives.
constexpr LONG kUnicode = 997;
constexpr DWORD kWhite = 0xFFFFFF;
constexpr BYTE LF = 0x0A, CR = 0x0D, ESC = 0x1B, US = 0x1F;

// The 1F 28 sequences that travel with the next character, and their full lengths.
struct UsParenCommand {
    // Only these six bytes are compared; the size also covers the parameter bytes that follow
    // them, one for a size of 7 and four for a size of 10.
    BYTE bytes[6];
    size_t size;
};
constexpr UsParenCommand kUsParenCommands[] = {
    {{US, 0x28, 0x47, 0x02, 0x00, 0x60}, 7},   // double-byte switch
    {{US, 0x28, 0x47, 0x02, 0x00, 0x61}, 7},   // double-byte code table
    {{US, 0x28, 0x47, 0x05, 0x00, 0x23}, 10},  // character colour
};

}   // namespace

// The fonts and the layout are kept as plain pointers and later dereferenced without a test, so
// both must be non-null and outlive this object.
CTeletypeInfo::CTeletypeInfo(bool doubleByte, const CDispFont* fonts, const CDispLayout* layout)
    : m_doubleByte(doubleByte), m_fonts(fonts), m_layout(layout)
{
}

// Only texts count, not snapshots. An entry whose bytes are used up still counts until Advance
// removes it.
LONG CTeletypeInfo::HasPending() const
{
    std::lock_guard lock(m_lock);
    return m_texts.empty() ? 0 : 1;
}

void CTeletypeInfo::BuildSnapshotFrame(CStringEx& out)
{
    std::lock_guard lock(m_lock);
    out.clear();
    BuildRowsFrame(out);
}

// Copies the rows the viewport shows, from rowOffset down, and stops early at the end of the
// window: offset 2 with a 3-row viewport and 4 window rows keeps rows 2 and 3. Rows are kept at
// full width, and columnOffset is applied when cells are written or drawn. rowOffset must not be
// negative, as it is used as an index.
void CTeletypeInfo::AddSnapshot(const std::vector<CDispWindow::Row>& rows, LONG columnOffset, LONG rowOffset)
{
    std::lock_guard lock(m_lock);
    Snapshot s;
    s.columnOffset = columnOffset;
    s.rowOffset = rowOffset;
    for (LONG r = rowOffset; r < rowOffset + viewportRows() && r < static_cast<LONG>(rows.size()); ++r)
        s.rows.push_back(rows[static_cast<size_t>(r)]);
    m_snapshots.push_back(std::move(s));
}

// The three queues must grow together, because an entry is found by the same index in each.
void CTeletypeInfo::AddText(const CStringEx& bytes, LONG attribute, LONG characterSet)
{
    std::lock_guard lock(m_lock);
    m_texts.push_back(bytes);
    m_attributes.push_back(attribute);
    m_characterSets.push_back(characterSet);
}

// With all set, the entries are joined but stay queued, and the attribute becomes that of the last
// one. Otherwise one character is cut from the front entry. Either way -1 means there was nothing
// to give.
LONG CTeletypeInfo::NextFrame(CStringEx& out, bool all)
{
    std::lock_guard lock(m_lock);
    out.clear();
    if (!all) return BuildCharacterFrame(out);
    if (m_texts.empty()) return -1;
    for (const CStringEx& t : m_texts) out.Append(t);
    m_attribute = m_attributes.back();
    return 0;
}

// Moves to the next character and returns 0, or -1 when the queue has run out. An m_index of -1
// means that no entry is selected, which makes BuildCharacterFrame refuse to work.
LONG CTeletypeInfo::Advance()
{
    std::lock_guard lock(m_lock);
    if (m_texts.empty()) {
        m_index = -1;
        return -1;
    }
    if (m_index < 0) {
        m_index = 0;
        m_attribute = m_attributes.front();
        m_entryStarted = true;
        return 0;
    }
    // BuildCharacterFrame erases what it hands out, so a front entry that still has bytes is not
    // finished.
    if (!m_texts.front().empty()) {
        ++m_index;
        return 0;
    }
    // RemoveEntry takes m_lock itself, so it is released around the call and taken again for the
    // guard to unlock at the end. The queue is then tested afresh, as it may now be empty.
    m_lock.unlock();
    RemoveEntry(0);
    m_lock.lock();
    if (m_texts.empty()) {
        m_attribute = 0;
        m_index = -1;
        return -1;
    }
    m_attribute = m_attributes.front();
    m_index = 0;
    m_entryStarted = true;
    return 0;
}

void CTeletypeInfo::SetWindowArea(LONG left, LONG top, LONG right, LONG bottom, LONG windowRows)
{
    std::lock_guard lock(m_lock);
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
    (void)windowRows;
}

// Drops the queued entries and snapshots and goes back to no selected entry. The tracked row,
// column and character set keep their values.
void CTeletypeInfo::Clear()
{
    std::lock_guard lock(m_lock);
    m_texts.clear();
    m_attributes.clear();
    m_characterSets.clear();
    m_snapshots.clear();
    m_index = -1;
    m_attribute = 0;
    m_entryStarted = false;
}

void CTeletypeInfo::RemoveEntry(LONG index)
{
    std::lock_guard lock(m_lock);
    if (index < 0 || index >= static_cast<LONG>(m_texts.size())) return;
    const auto at = static_cast<std::ptrdiff_t>(index);
    m_texts.erase(m_texts.begin() + at);
    m_attributes.erase(m_attributes.begin() + at);
    m_characterSets.erase(m_characterSets.begin() + at);
    // There can be fewer snapshots than texts, so this queue needs its own bounds test.
    if (index < static_cast<LONG>(m_snapshots.size())) m_snapshots.erase(m_snapshots.begin() + at);
    m_texts.shrink_to_fit();
    m_attributes.shrink_to_fit();
    m_characterSets.shrink_to_fit();
    m_snapshots.shrink_to_fit();
}

LONG CTeletypeInfo::CurrentAttribute() const
{
    std::lock_guard lock(m_lock);
    return m_attribute;
}

// Reading clears the flag, so each start of an entry is reported once.
bool CTeletypeInfo::TakeEntryStarted()
{
    std::lock_guard lock(m_lock);
    const bool started = m_entryStarted;
    m_entryStarted = false;
    return started;
}

// Judges by m_codePage, which SkipCommands sets, so the answer holds only for the entry scanned
// last.
bool CTeletypeInfo::IsLeadByte(BYTE c) const { return posshared::display::isLeadByte(m_codePage, c); }

bool CTeletypeInfo::IsTrailByte(BYTE c) const { return posshared::display::isTrailByte(m_codePage, c); }

// In standard mode positions are relative to the whole display, so the origin is 0, 0; otherwise
// it is the window's top left corner.
void CTeletypeInfo::Origin(LONG& left, LONG& top) const
{
    if (m_layout->IsStandardMode()) {
        left = top = 0;
    } else {
        left = m_left;
        top = m_top;
    }
}

// Drops the top row and adds a blank one at the bottom, at least as wide as the viewport. It reads
// the front character set, so an entry must be queued; BuildCharacterFrame has tested that before
// the scan begins.
void CTeletypeInfo::scrollSnapshot()
{
    if (m_snapshots.empty() || m_snapshots.front().rows.empty()) return;
    auto& rows = m_snapshots.front().rows;
    const size_t width = std::max(rows.back().size(), static_cast<size_t>(viewportColumns()));
    rows.erase(rows.begin());
    rows.emplace_back(width, CDispData::Blank(m_characterSets.front(), kWhite));
}

// Counts the bytes ahead of the next character to show, following the cursor through line feeds,
// returns and position commands on the way. It also sets m_redraw and the code page fields, which
// the caller needs to measure the character.
size_t CTeletypeInfo::SkipCommands(const CStringEx& bytes, size_t start)
{
    m_redraw = false;
    bool verticalScroll = false;
    LONG originLeft = 0, originTop = 0;
    Origin(originLeft, originTop);
    size_t i = start;
    const size_t n = bytes.size();
    while (i < n) {
        const BYTE b = bytes[i];
        if (b == LF) {
            m_column = 0;
            // On the last row with vertical scrolling on, the content moves up and the cursor row
            // stays. In a 2-row viewport, a line feed on row 0 goes to row 1, and one on row 1
            // scrolls.
            if (verticalScroll && m_row >= viewportRows() - 1) {
                scrollSnapshot();
                m_redraw = true;
            } else {
                ++m_row;
            }
            ++i;
        } else if (b == CR) {
            m_column = 0;
            ++i;
        } else if (b == ESC) {
            // The two known commands take three bytes when all are present; any other escape byte
            // is passed over alone.
            i += i + 2 < n && (bytes[i + 1] == 'R' || bytes[i + 1] == 't') ? 3 : 1;
        } else if (b == US && i + 1 < n && bytes[i + 1] == 0x01) {
            verticalScroll = false;
            i += 2;
        } else if (b == US && i + 1 < n && bytes[i + 1] == 0x02) {
            verticalScroll = true;
            i += 2;
        } else if (b == US && i + 3 < n && bytes[i + 1] == '$') {
            // The command holds column and row counted from 1 on the display, and they become
            // viewport positions counted from 0. With the origin at column 5, a column byte of 8
            // gives 8 - 5 - 1 = 2.
            m_column = bytes[i + 2] - originLeft - 1;
            m_row = bytes[i + 3] - originTop - 1;
            i += 4;
        } else if (b == US && i + 1 < n && bytes[i + 1] == '(') {
            size_t length = 0;
            for (const UsParenCommand& c : kUsParenCommands)
                if (i + 6 <= n && std::equal(c.bytes, c.bytes + 6, bytes.begin() + static_cast<std::ptrdiff_t>(i)))
                    length = c.size;
            // This command states its own size: its fourth byte plus five, so a value of 2 makes 7
            // bytes.
            if (length == 0 && i + 4 < n && bytes[i + 2] == 0x4E) length = bytes[i + 3] + size_t{5};
            if (length == 0) break;   // not a command: the next character
            // A command cut off by the end of the entry must not carry the position past it.
            i = std::min(i + length, n);
        } else if (b == CDispData::kBlank) {
            ++i;
        } else {
            break;
        }
    }
    m_characterSet = m_characterSets.empty() ? m_characterSet : m_characterSets.front();
    m_codePage = m_characterSet & CDispData::kCharsetMask;
    m_hasDoubleByte = m_doubleByte && posshared::display::isDoubleByteCodePage(m_codePage);
    return i - start;
}

// Cuts the leading commands and one character from the front entry and returns them together. If
// only commands are left, the frame holds just those and still counts as a success.
LONG CTeletypeInfo::BuildCharacterFrame(CStringEx& out)
{
    if (m_texts.empty() || m_index < 0) return -1;
    CStringEx& bytes = m_texts.front();
    const size_t n = SkipCommands(bytes, 0);
    size_t count = 0;
    if (n < bytes.size()) {
        const BYTE b = bytes[n];
        count = 1;
        if (m_codePage == kUnicode) {
            const auto length = static_cast<size_t>(Utf8Length(b));
            // A character cut off at the end of the entry goes out one byte at a time: with a
            // length of 3 and only 2 bytes left, count stays 1.
            if (n + length <= bytes.size()) count = length;
        } else if (m_hasDoubleByte && IsLeadByte(b) && n + 1 < bytes.size() && IsTrailByte(bytes[n + 1])) {
            count = 2;
        }
    }
    out.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n + count));
    if (count > 0 && !m_snapshots.empty()) {
        Snapshot& s = m_snapshots.front();
        // The tracked column is relative to the viewport, while snapshot rows have the window's
        // full width. With an offset of 10, column 3 is cell 13.
        const LONG column = s.columnOffset + m_column;
        if (m_row >= 0 && m_row < static_cast<LONG>(s.rows.size()) && column >= 0 &&
            column < static_cast<LONG>(s.rows[static_cast<size_t>(m_row)].size())) {
            CDispData& cell = s.rows[static_cast<size_t>(m_row)][static_cast<size_t>(column)];
            cell.Set(bytes.data() + n, static_cast<LONG>(count), m_characterSet, kWhite);
            // A wide character takes two columns, so the next one must land beyond its second
            // half.
            m_column += cell.IsWide(*m_fonts) ? 2 : 1;
        } else {
            ++m_column;
        }
    }
    // The bytes go only after the cell was set from them, since the cell is filled straight from
    // this buffer.
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n + count));
    // After a scroll the whole viewport has changed, so the rows replace the frame. The new
    // character is not lost, as it is already in the snapshot.
    if (m_redraw) {
        out.clear();
        BuildRowsFrame(out);
    }
    return 0;
}

// Selects the character set first, then draws each snapshot row that has characters. The character
// set in force is handed from row to row, so a change is sent only where it differs. Without a
// snapshot, only the selection is sent.
void CTeletypeInfo::BuildRowsFrame(CStringEx& out)
{
    const CDispCmd cmd;
    CStringEx part;
    const LONG characterSet = m_characterSets.empty() ? m_characterSet : m_characterSets.front();
    cmd.MakeCharset(part, characterSet & CDispData::kCharsetMask, m_doubleByte, *m_fonts);
    out.Append(part);
    if (m_snapshots.empty()) return;
    LONG originLeft = 0, originTop = 0;
    Origin(originLeft, originTop);
    LONG word = characterSet;
    const auto& rows = m_snapshots.front().rows;
    for (LONG r = 0; r < static_cast<LONG>(rows.size()) && r < viewportRows(); ++r) {
        CStringEx row;
        word = BuildRowFrame(row, rows[static_cast<size_t>(r)], word, r);
        if (row.empty()) continue;
        cmd.MakeCursorPosition(part, r + originTop, originLeft);
        out.Append(part);
        out.Append(row);
    }
}

// Appends the visible cells of one row and returns the character set in force at its end, for the
// next row to start from. It reads the front snapshot, so the caller must have made sure there is
// one.
LONG CTeletypeInfo::BuildRowFrame(CStringEx& out, const CDispWindow::Row& row, LONG characterSet, LONG rowIndex)
{
    const CDispCmd cmd;
    CStringEx part;
    LONG originLeft = 0, originTop = 0;
    Origin(originLeft, originTop);
    // The cells the viewport shows, at viewport columns, when the snapshot was taken scrolled sideways.
    const LONG offset = m_snapshots.front().columnOffset;
    const LONG width = viewportColumns();
    bool leftWritten = false;
    for (LONG c = 0; c < width; ++c) {
        const LONG at = offset + c;
        if (at >= static_cast<LONG>(row.size())) break;
        const CDispData& cell = row[static_cast<size_t>(at)];
        // An empty cell sends nothing, so the cursor falls behind and the next character needs a
        // position command of its own.
        if (!cell.HasCharacter()) {
            leftWritten = false;
            continue;
        }
        if (!leftWritten) {
            cmd.MakeCursorPosition(part, rowIndex + originTop, originLeft + c);
            out.Append(part);
        }
        if (cmd.MakeCharsetChange(part, cell.Word(), characterSet, m_doubleByte, *m_fonts) > 0) out.Append(part);
        characterSet = cell.Word();
        const bool wide = cell.IsWide(*m_fonts);
        // A wide character that starts in the last column would stick out of the viewport, so a
        // blank takes its place. With a width of 20 this happens at column 19; at column 18 it
        // fits, and column 19 is then skipped as its second half.
        if (wide && c + 1 >= width) {
            out.push_back(CDispData::kBlank);
        } else {
            out.insert(out.end(), cell.Bytes(), cell.Bytes() + cell.Length());
            if (wide) ++c;
        }
        leftWritten = true;
    }
    return characterSet;
}

}   // namespace graphicdisplay
