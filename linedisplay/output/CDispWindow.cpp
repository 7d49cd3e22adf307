/*
 * Keeps a window's text as rows of cells and turns what lies under the viewport into commands for
 * the sink. Create stores geometry and sink; Initialize must follow, since it sets up the timed
 * output, the worker and the cells. DisplayText, ClearText and ScrollText change the cells before
 * anything is sent, then renew the backup of cells and cursor on success or put it back on
 * failure. routeText decides whether text is sent at once, queued for the teletype worker, stored
 * for a marquee or refused.
 */
#include "linedisplay/output/CDispWindow.h"

#include "platform/opos/OposConstants.h"
#include "posshared/display/DoubleByte.h"

#include <algorithm>
#include <mutex>

namespace linedisplay {

using namespace plat::opos;

namespace {

// Blink and reverse only; the character set bits are not part of it, so clearing these flags keeps
// a word's character set.
constexpr LONG kCharacterSetFlags = attr::kBlink | attr::kReverse;
constexpr BYTE kClearDisplay = 0x0C;

void append(CStringEx& out, const CStringEx& more) { out.insert(out.end(), more.begin(), more.end()); }

}   // namespace

LONG CDispWindow::Create(LONG viewportRow, LONG viewportColumn, LONG viewportHeight, LONG viewportWidth, LONG rows,
                         LONG columns, DisplaySink& sink, LONG enabled)
{
    // Right and bottom are exclusive: column 2 with width 16 gives right 18. The sink is kept as a
    // pointer and not owned, so it must outlive the window's use of it.
    m_left = viewportColumn;
    m_top = viewportRow;
    m_right = viewportColumn + viewportWidth;
    m_bottom = viewportRow + viewportHeight;
    m_rows = rows;
    m_columns = columns;
    m_cursorRow = m_cursorColumn = 0;
    m_cursorUpdate = 1;
    m_rowOffset = m_columnOffset = 0;
    m_enabled = enabled;
    m_sink = &sink;
    return OPOS_SUCCESS;
}

void CDispWindow::SetSharedObjects(LONG windowNumber, LONG windowMode, LONG doubleByte)
{
    m_windowNumber = windowNumber;
    m_windowMode = windowMode;
    m_doubleByte = doubleByte;
}

LONG CDispWindow::Initialize(LONG windowNumber)
{
    m_windowNumber = windowNumber;
    // Create must have stored the size already; without rows or columns this fails before the
    // timed output or the thread is started.
    if (m_rows <= 0 || m_columns <= 0)
        return OPOS_E_FAILURE;
    if (const LONG rc = InitializeTimedOutput(); rc != OPOS_SUCCESS)
        return rc;
    if (const LONG rc = StartThread(); rc != OPOS_SUCCESS)
        return rc;
    m_cells.assign(static_cast<size_t>(m_rows), Row(static_cast<size_t>(m_columns)));
    ClearCells();
    m_rowOffset = m_columnOffset = 0;
    m_cursorRow = m_cursorColumn = 0;
    // The backup now matches the blank window, so a first text that fails has a valid state to
    // return to.
    SaveBackup();
    return OPOS_SUCCESS;
}

LONG CDispWindow::CreateMarqueeTeletype()
{
    // Objects that already exist are kept, so a repeated call does not lose their state.
    if (!m_teletype) m_teletype = std::make_unique<CTeletypeInfo>();
    if (!m_marquee) m_marquee = std::make_unique<CMarqueeInfo>();
    return OPOS_SUCCESS;
}

LONG CDispWindow::InitializeTimedOutput()
{
    if (const LONG rc = CreateMarqueeTeletype(); rc != OPOS_SUCCESS)
        return rc;
    m_teletype->SetGeometry(m_left, m_top, m_right, m_bottom, m_rows, m_columns);
    m_marquee->SetGeometry(m_left, m_top, m_right, m_bottom, m_rows, m_columns);
    m_marquee->SetSharedObjects(m_windowNumber, m_windowMode, m_doubleByte);
    return OPOS_SUCCESS;
}

CDispData CDispWindow::emptyCell() const
{
    const LONG set = m_sink ? m_sink->CharacterSet() : 0;
    // A blank takes the sink's current character set but keeps the scale and font bits of the last
    // attribute; Empty removes blink and reverse. Without a sink the set is 0.
    return CDispData::Empty((m_lastAttribute & ~attr::kCharacterSetMask) | attr::characterSet(set));
}

void CDispWindow::ClearCells()
{
    const CDispData empty = emptyCell();
    for (Row& row : m_cells)
        row.assign(static_cast<size_t>(m_columns), empty);
}

void CDispWindow::SaveBackup()
{
    // Cells and cursor are all that is saved. The viewport offsets and the last attribute are not
    // in the backup, so RestoreBackup leaves them alone.
    m_backup = m_cells;
    m_backupRow = m_cursorRow;
    m_backupColumn = m_cursorColumn;
}

void CDispWindow::RestoreBackup()
{
    m_cells = m_backup;
    m_cursorRow = m_backupRow;
    m_cursorColumn = m_backupColumn;
}

LONG CDispWindow::DisplayText(const BYTE* data, LONG length, LONG attribute)
{
    const LONG rc = PutText(m_cursorRow, m_cursorColumn, data, length, attribute);
    rc == OPOS_SUCCESS ? SaveBackup() : RestoreBackup();
    return rc;
}

LONG CDispWindow::DisplayTextAt(LONG row, LONG column, const BYTE* data, LONG length, LONG attribute)
{
    LONG rc = OPOS_SUCCESS;
    // The row must name an existing row, but the column may equal m_columns, the place just behind
    // the last cell: in a window of 20 columns, column 20 is accepted and 21 refused.
    if (row < 0 || row >= m_rows) {
        m_extended = winerr::kRowOutside;
        rc = OPOS_E_ILLEGAL;
    }
    // The column check runs after a bad row too: a bad column's code wins.
    if (column < 0 || column > m_columns) {
        m_extended = winerr::kColumnOutside;
        rc = OPOS_E_ILLEGAL;
    }
    if (rc != OPOS_SUCCESS)
        return rc;
    rc = PutText(row, column, data, length, attribute);
    // A failure inside PutText can use the same two codes as the argument checks above; here they
    // go out two higher.
    if (rc != OPOS_SUCCESS && (m_extended == winerr::kRowOutside || m_extended == winerr::kColumnOutside))
        m_extended += 2;
    rc == OPOS_SUCCESS ? SaveBackup() : RestoreBackup();
    return rc;
}

CDispWindow::TextRoute CDispWindow::routeText()
{
    // The marquee mode is looked at before the wait time, so a window with both goes to the
    // marquee's route. The extended code is set only for a refusal; on the other routes the caller
    // sets it.
    switch (m_outputMode.load()) {
    case OutputMode::MarqueeRunning: m_extended = winerr::kBusy; return TextRoute::Refused;
    case OutputMode::MarqueeFilling: return TextRoute::Fill;
    default: break;
    }
    return timedValue(winprop::kInterCharacterWait) != 0 ? TextRoute::Queue : TextRoute::Show;
}

LONG CDispWindow::redrawAfterMarquee()
{
    // While a marquee is on the display, the cells are not what it shows. The whole viewport is
    // therefore sent before new text, which carries only its own characters. If that send fails
    // the flag stays set and the next text tries again.
    if (!m_marqueeShown) return OPOS_SUCCESS;
    HomeViewport();
    return Redraw();
}

LONG CDispWindow::enqueueTeletype(const CStringEx& bytes, LONG attribute)
{
    if (!CanTeletype()) {
        m_extended = winerr::kBusy;
        return OPOS_E_ILLEGAL;
    }
    // The text is queued before the worker is resumed, so the worker has something to find when it
    // wakes.
    m_teletype->Enqueue(bytes, attribute, m_sink->CharacterSet());
    ResumeThread();
    m_extended = 0;
    return OPOS_SUCCESS;
}

void CDispWindow::dropQueuedText()
{
    // The worker is paused before its queue is emptied, so that it does not go on typing old text.
    PauseThread();
    m_teletype->Reset();
}

bool CDispWindow::scrollRefused()
{
    // Either a marquee type or a wait between characters is enough to refuse, even when nothing is
    // moving or queued at the moment.
    if (timedValue(winprop::kMarqueeType) == 0 && timedValue(winprop::kInterCharacterWait) == 0) return false;
    m_extended = winerr::kBusy;
    return true;
}

LONG CDispWindow::PutText(LONG row, LONG column, const BYTE* data, LONG length, LONG attribute)
{
    m_extended = 0;
    // The OPOS text attributes 2 and 3 are reverse and blinking reverse.
    m_reverse = attribute == 2 || attribute == 3;
    const TextRoute route = routeText();
    if (route == TextRoute::Refused)
        return OPOS_E_ILLEGAL;
    if (route == TextRoute::Fill) {
        // The marquee's text goes into the cells only; the marquee shows it.
        if (m_sink->SetBlinkState(attribute, 0) != 0) {
            m_extended = winerr::kColumnOutside;
            return OPOS_E_ILLEGAL;
        }
        // A copy is enough here: no bytes go to the display, so m_lastAttribute must keep the word
        // that was last in effect there.
        LONG word = m_lastAttribute;
        CStringEx dropped;
        ParseText(row, column, word, data, length, dropped, 0);
        if (m_cursorUpdate) {
            m_cursorRow = row;
            m_cursorColumn = column;
        }
        return OPOS_SUCCESS;
    }
    if (const LONG rc = redrawAfterMarquee(); rc != OPOS_SUCCESS)
        return rc;
    if (route == TextRoute::Queue)
        return queueText(row, column, data, length, attribute);
    if (m_sink->SetBlinkState(attribute, 0) != 0) {
        m_extended = winerr::kColumnOutside;
        return OPOS_E_ILLEGAL;
    }
    m_redrawOnScroll = true;
    LONG word = m_lastAttribute;
    CStringEx& bytes = m_textBytes;
    bytes.clear();
    if (ParseText(row, column, word, data, length, bytes, 0) < 0) {
        m_extended = winerr::kRowOutside;
        return OPOS_E_ILLEGAL;
    }
    // Without cursor update the text still lands in the cells, but the cursor stays where it was
    // before the call.
    if (m_cursorUpdate) {
        m_cursorRow = row;
        m_cursorColumn = column;
    }
    // Blink and reverse are switched off behind the text, so neither stays on at the display for
    // whatever is sent next.
    CDispCmd().AppendAttributeReset(bytes);
    LONG extended = 0;
    // Cells and cursor already hold the new text at this point. DisplayText and DisplayTextAt undo
    // them if the send fails, so a new caller of PutText has to do the same; m_lastAttribute moves
    // on only after success.
    const LONG rc = Send(bytes, extended);
    if (rc == OPOS_SUCCESS) {
        m_marquee->Reset();
        m_lastAttribute = word;
    }
    m_extended = extended;
    return rc;
}

// Teletype output: the cells take the whole text now; the worker sends it a character a unit,
// every character with its own position and attribute commands.
LONG CDispWindow::queueText(LONG& row, LONG& column, const BYTE* data, LONG length, LONG attribute)
{
    // The snapshot has to be taken before ParseText changes the cells: RefreshWindow rebuilds the
    // display from it and the characters typed so far, not from the finished text.
    m_teletype->PushSnapshot(m_cells, m_columnOffset, m_rowOffset);
    m_redrawOnScroll = false;
    LONG word = m_lastAttribute;
    CStringEx bytes;
    if (ParseText(row, column, word, data, length, bytes, 1) < 0) {
        m_extended = winerr::kRowOutside;
        return OPOS_E_ILLEGAL;
    }
    if (const LONG rc = enqueueTeletype(bytes, attribute); rc != OPOS_SUCCESS)
        return rc;
    // The attribute and the cursor move on only once the queue has accepted the text.
    m_lastAttribute = word;
    if (m_cursorUpdate) {
        m_cursorRow = row;
        m_cursorColumn = column;
    }
    return OPOS_SUCCESS;
}

LONG CDispWindow::Send(const CStringEx& bytes, LONG& extended)
{
    // The lock is held through the sink's call, so output from the worker and from the application
    // cannot mix inside one sequence.
    std::lock_guard guard(m_sendLock);
    return m_sink->Output(bytes, m_windowNumber, extended);
}

LONG CDispWindow::SendFramed(std::initializer_list<BYTE> head, const CStringEx& bytes,
                             std::initializer_list<BYTE> tail, LONG& extended)
{
    // m_frame is shared by all callers, so the lock is taken before it is filled. Head, bytes and
    // tail leave in a single Output call and nothing can come between them.
    std::lock_guard guard(m_sendLock);
    m_frame.assign(head.begin(), head.end());
    m_frame.insert(m_frame.end(), bytes.begin(), bytes.end());
    m_frame.insert(m_frame.end(), tail.begin(), tail.end());
    return m_sink->Output(m_frame, m_windowNumber, extended);
}

LONG CDispWindow::ClearText()
{
    switch (routeText()) {
    case TextRoute::Refused: return OPOS_E_ILLEGAL;
    // During marquee filling nothing is sent; cells, cursor and viewport are reset in memory and
    // the result is saved as the new backup.
    case TextRoute::Fill:
        ClearCells();
        m_cursorRow = m_cursorColumn = 0;
        m_rowOffset = m_columnOffset = 0;
        m_extended = 0;
        SaveBackup();
        return OPOS_SUCCESS;
    // Queued characters are dropped first, otherwise they would be typed onto the cleared display.
    case TextRoute::Queue: dropQueuedText(); break;
    case TextRoute::Show: break;
    }
    const LONG rc = Clear();
    rc == OPOS_SUCCESS ? SaveBackup() : RestoreBackup();
    return rc;
}

LONG CDispWindow::Clear()
{
    ClearCells();
    m_rowOffset = m_columnOffset = 0;
    CStringEx bytes;
    BuildPosition(bytes, 0, 0);
    bytes.push_back(kClearDisplay);
    LONG extended = 0;
    const LONG rc = Send(bytes, extended);
    m_extended = extended;
    if (rc != OPOS_SUCCESS)
        return rc;
    // The cursor goes home only after the display took the command. The cells were blanked before
    // the send, and ClearText restores them after a failure.
    m_cursorRow = m_cursorColumn = 0;
    m_extended = 0;
    return OPOS_SUCCESS;
}

LONG CDispWindow::ScrollText(LONG direction, LONG units)
{
    if (scrollRefused())
        return OPOS_E_ILLEGAL;
    const LONG rc = Scroll(direction, units);
    rc == OPOS_SUCCESS ? SaveBackup() : RestoreBackup();
    return rc;
}

LONG CDispWindow::Scroll(LONG direction, LONG units)
{
    // Zero units succeed without a redraw; a negative count is an error, not a scroll the other
    // way.
    if (units == 0) {
        m_extended = 0;
        return OPOS_SUCCESS;
    }
    if (units < 0) {
        m_extended = winerr::kColumnOutside;
        return OPOS_E_ILLEGAL;
    }
    const LONG h = viewportHeight(), w = viewportWidth();
    switch (static_cast<ScrollDirection>(direction)) {
    case ScrollDirection::Up:
        // In a window taller than its viewport, only the viewport moves and the cells stay. With
        // 10 rows, a viewport of 4 and offset 5, three units up give min(8, 6) = 6, the last full
        // page. Otherwise the cells themselves are shifted and rows that leave are lost.
        if (m_rows > h)
            m_rowOffset = std::min(m_rowOffset + units, m_rows - h);
        else
            ScrollCells(ScrollDirection::Up, CDispData::kEmpty, units);
        break;
    case ScrollDirection::Down:
        if (m_rows > h)
            m_rowOffset = std::max(m_rowOffset - units, 0);
        else
            ScrollCells(ScrollDirection::Down, CDispData::kEmpty, units);
        break;
    case ScrollDirection::Left:
        // Columns follow the same rule as rows: the offset moves between 0 and m_columns - w, or
        // the cells shift when the window is no wider than its viewport.
        if (m_columns > w)
            m_columnOffset = std::min(m_columnOffset + units, m_columns - w);
        else
            ScrollCells(ScrollDirection::Left, CDispData::kEmpty, units);
        break;
    case ScrollDirection::Right:
        if (m_columns > w)
            m_columnOffset = std::max(m_columnOffset - units, 0);
        else
            ScrollCells(ScrollDirection::Right, CDispData::kEmpty, units);
        break;
    default:
        m_extended = winerr::kRowOutside;
        return OPOS_E_ILLEGAL;
    }
    return Redraw();
}

void CDispWindow::ScrollCells(ScrollDirection direction, BYTE fill, LONG count)
{
    // Rows and cells move in place: the rows that come in are the ones that went out, refilled.
    const CDispData fillCell(fill, attr::characterSet(m_sink->CharacterSet()));
    // The count is held between 0 and the number of rows or columns, which keeps the iterator
    // arithmetic below inside the containers. Scrolling a 2-row window by 5 gives n = 2 and blanks
    // both rows.
    const LONG n = std::min(std::max(count, 0), direction == ScrollDirection::Up || direction == ScrollDirection::Down
                                                    ? m_rows
                                                    : m_columns);
    const auto fillRows = [&](auto first, auto last) {
        for (; first != last; ++first) std::fill(first->begin(), first->end(), fillCell);
    };
    switch (direction) {
    case ScrollDirection::Up:
        // Rows A B C scrolled up by one become B C A, and A is then refilled as the new bottom
        // row.
        std::rotate(m_cells.begin(), m_cells.begin() + n, m_cells.end());
        fillRows(m_cells.end() - n, m_cells.end());
        break;
    case ScrollDirection::Down:
        std::rotate(m_cells.begin(), m_cells.end() - n, m_cells.end());
        fillRows(m_cells.begin(), m_cells.begin() + n);
        break;
    case ScrollDirection::Left:
        for (Row& row : m_cells) {
            std::move(row.begin() + n, row.end(), row.begin());
            std::fill(row.end() - n, row.end(), fillCell);
        }
        break;
    case ScrollDirection::Right:
        for (Row& row : m_cells) {
            // A double-byte character shifted into the last column cannot be shown there.
            if (n == 1 && m_columns >= 2 && row[static_cast<size_t>(m_columns - 2)].isDoubleByte())
                row[static_cast<size_t>(m_columns - 2)] = fillCell;
            // The target overlaps the source to the right, so the cells are moved from the end;
            // going forward would overwrite cells not yet moved.
            std::move_backward(row.begin(), row.end() - n, row.end());
            std::fill(row.begin(), row.begin() + n, fillCell);
        }
        break;
    }
}

LONG CDispWindow::Redraw()
{
    CStringEx bytes;
    // The contents are built from the cells alone and begin with a full attribute command, so the
    // result does not depend on the display's earlier state.
    m_lastAttribute = BuildContents(bytes);
    LONG extended = 0;
    const LONG rc = Send(bytes, extended);
    if (rc == OPOS_SUCCESS)
        m_marqueeShown = false;
    m_extended = extended;
    return rc;
}

LONG CDispWindow::RefreshWindow()
{
    LONG rc = OPOS_SUCCESS;
    switch (m_outputMode.load()) {
    case OutputMode::MarqueeRunning:
        m_extended = winerr::kBusy;
        return OPOS_E_ILLEGAL;
    case OutputMode::MarqueeFilling: rc = Redraw(); break;
    default:
        // Both conditions are needed: with an empty queue the cells are already what the display
        // should show, and Redraw is enough.
        if (timedValue(winprop::kInterCharacterWait) != 0 && m_teletype->HasPending()) {
            // What the display shows: the snapshot and the characters typed so far.
            CStringEx bytes;
            m_teletype->BuildPending(bytes);
            LONG extended = 0;
            rc = Send(bytes, extended);
            if (rc != OPOS_SUCCESS) m_extended = extended;
        } else {
            rc = Redraw();
        }
        break;
    }
    if (rc == OPOS_SUCCESS) m_marquee->Reset();
    return rc;
}

LONG CDispWindow::Activate()
{
    CStringEx bytes;
    CDispCmd().BuildCharacterSet(bytes, m_sink->CharacterSet());
    CStringEx shown;
    // The mode is read once, so every branch below decides on the same value even if it changes
    // meanwhile.
    const OutputMode mode = m_outputMode;
    if (mode == OutputMode::Teletype && m_teletype->HasPending())
        m_teletype->BuildPending(shown);
    else if (mode == OutputMode::MarqueeRunning || m_marqueeShown)
        m_marquee->GetFrame(shown, 1);
    else {
        // The flag is false on entry to this branch and is put back to false even when the redraw
        // fails. The character set command in bytes is not needed here, because the redrawn
        // contents start with their own.
        m_marqueeShown = true;
        const LONG rc = Redraw();
        m_marqueeShown = false;
        return rc;
    }
    bytes.insert(bytes.end(), shown.begin(), shown.end());
    LONG extended = 0;
    const LONG rc = Send(bytes, extended);
    if (rc != OPOS_SUCCESS) m_extended = extended;
    return rc;
}

LONG CDispWindow::Deactivate()
{
    // Only the worker stops; cells, queue and marquee are left as they are, so Activate can show
    // them again.
    PauseThread();
    return OPOS_SUCCESS;
}

LONG CDispWindow::BuildContents(CStringEx& out)
{
    out.clear();
    return appendContents(out);
}

LONG CDispWindow::appendContents(CStringEx& out)
{
    const LONG a = attr::characterSet(m_sink->CharacterSet());
    // With ~a as the old word all parts count as changed, so blink off, reverse off and the
    // character set go out first. From then on current can be trusted as the display's state.
    AppendAttributeChange(out, a, ~a);
    LONG current = a;
    for (LONG v = 0; v < viewportHeight(); ++v) {
        // The row's position goes out only in front of a row that shows something.
        const size_t rowStart = out.size();
        BuildPosition(m_position, v, 0);
        append(out, m_position);
        const size_t textStart = out.size();
        // Display row v shows window row m_rowOffset + v: with offset 3, row 1 shows window row 4.
        // The attribute is carried from row to row, so only changes are sent.
        current = appendRow(out, m_rowOffset + v, current, v, 0);
        if (out.size() == textStart)
            out.resize(rowStart);
    }
    return current;
}

LONG CDispWindow::BuildRow(CStringEx& out, LONG windowRow, LONG attribute, LONG viewportRow, LONG positionEach) const
{
    out.clear();
    return appendRow(out, windowRow, attribute, viewportRow, positionEach);
}

LONG CDispWindow::appendRow(CStringEx& out, LONG windowRow, LONG attribute, LONG viewportRow, LONG positionEach) const
{
    // A row outside the window adds nothing and returns the attribute unchanged, which keeps the
    // caller's running word correct.
    if (windowRow < 0 || windowRow >= m_rows)
        return attribute;
    const Row& row = m_cells[static_cast<size_t>(windowRow)];
    LONG current = attribute;
    const LONG end = std::min(m_columnOffset + viewportWidth(), m_columns);
    for (LONG c = m_columnOffset; c < end; ++c) {
        const CDispData& cell = row[static_cast<size_t>(c)];
        if (cell.first() == 0)
            continue;
        // The second half of this character would fall outside the viewport, so a plain 7F takes
        // its place. With 20 visible columns and offset 0, this concerns column 19.
        if (cell.isDoubleByte() && c == end - 1) {
            current &= ~kCharacterSetFlags;
            AppendAttributeChange(out, current, ~current);
            out.push_back(CDispData::kEmpty);
            continue;
        }
        // With positionEach, every character carries its position and complete attributes, so it
        // can be sent on its own. Otherwise commands go out only where the attribute changes.
        if (positionEach) {
            BuildPosition(m_position, viewportRow, c - m_columnOffset);
            append(out, m_position);
            AppendAttributeChange(out, cell.attribute(), ~cell.attribute());
        } else if (cell.attribute() != current) {
            AppendAttributeChange(out, cell.attribute(), current);
        }
        current = cell.attribute();
        cell.appendBytesTo(out);
        // A double-byte character covers two columns, so the cell behind it is skipped: after one
        // at column 4, column 6 is read next.
        if (cell.isDoubleByte())
            ++c;
    }
    return current;
}

BYTE CDispWindow::ReadCharacterAtCursor() const
{
    // The cursor may stand just behind the last column, where there is no cell to read.
    if (m_cursorColumn >= m_columns)
        return CDispData::kEmpty;
    const Row& row = m_cells[static_cast<size_t>(m_cursorRow)];
    const CDispData& cell = row[static_cast<size_t>(m_cursorColumn)];
    // A 7F cell right behind a double-byte character is that character's second half, so its
    // second byte is returned: for 88 9F at column 3, a cursor at column 4 reads 9F.
    if (cell.first() == CDispData::kEmpty && cell.second() == 0 && m_cursorColumn > 0 &&
        row[static_cast<size_t>(m_cursorColumn - 1)].isDoubleByte())
        return row[static_cast<size_t>(m_cursorColumn - 1)].second();
    return cell.first();
}

LONG CDispWindow::GetProperty(LONG index) const
{
    switch (index) {
    case winprop::kColumns: return m_columns;
    case winprop::kCursorColumn: return m_cursorColumn;
    case winprop::kCursorRow: return m_cursorRow;
    case winprop::kCursorUpdate: return m_cursorUpdate;
    case winprop::kRows: return m_rows;
    case winprop::kCursorType: return m_cursorType;
    default: break;
    }
    const int slot = timedSlot(index);
    if (slot < 0) return 0;
    // While the window is disabled the timed values come from the saved copy; an index that is no
    // timed value has already answered 0.
    return m_enabled ? m_live[static_cast<size_t>(slot)].load() : m_saved[slot];
}

LONG CDispWindow::SetProperty(LONG index, LONG value)
{
    auto refuse = [this] {
        m_extended = winerr::kIllegalValue;
        return OPOS_E_ILLEGAL;
    };
    switch (index) {
    case winprop::kDeviceEnabled:
        if (value != 0) {
            m_enabled = 1;
            // The settings made while disabled, again in their order; the list stays for the
            // next enabling.
            const auto pending = m_pending;
            // The loop runs over a copy, so the nested SetProperty calls may touch m_pending
            // without disturbing it. The worker resumes only after all settings are back in force.
            for (const auto& [setting, settingValue] : pending) SetProperty(setting, settingValue);
            ResumeThread();
        } else {
            m_enabled = 0;
            m_pending.clear();
            // The live values are copied on disabling, so GetProperty goes on answering with them.
            for (size_t i = 0; i < kTimedValues; ++i) m_saved[i] = m_live[i];
            PauseThread();
        }
        return OPOS_SUCCESS;
    case winprop::kInterCharacterWait:
    case winprop::kMarqueeRepeatWait:
    case winprop::kMarqueeType:
    case winprop::kMarqueeUnitWait:
    case winprop::kMarqueeFormat:
        return setTimedValue(index, value);
    case winprop::kCursorColumn:
        if (value < 0 || value > m_columns)
            return refuse();
        m_cursorColumn = value;
        break;
    case winprop::kCursorRow:
        if (value < 0 || value >= m_rows)
            return refuse();
        m_cursorRow = value;
        break;
    case winprop::kCursorUpdate:
        m_cursorUpdate = value;
        return OPOS_SUCCESS;
    case winprop::kCursorType:
        // The cursor type cannot be changed; setting the present value again is the only one
        // accepted.
        return value == m_cursorType ? OPOS_SUCCESS : refuse();
    default:
        return OPOS_E_ILLEGAL;
    }
    // A cursor moved by the application stays where it was put when a later text fails.
    m_backupRow = m_cursorRow;
    m_backupColumn = m_cursorColumn;
    return OPOS_SUCCESS;
}

LONG CDispWindow::ChangeAttribute(LONG kind, LONG word, LONG value) const
{
    switch (kind) {
    case 0: return word & ~kCharacterSetFlags;
    // Only the low 12 bits are exchanged: word 0x1001B5 (blink, set 437) with value 932 becomes
    // 0x1003A4, still blinking.
    case 1: return (word & ~attr::kCharacterSetMask) | attr::characterSet(value);
    case 2: return value ? word | attr::kBlink : word & ~attr::kBlink;
    case 3: return value ? word | attr::kReverse : word & ~attr::kReverse;
    default: return word;
    }
}

LONG CDispWindow::BuildAttributeChange(CStringEx& out, LONG newWord, LONG oldWord) const
{
    // A default CDispCmd is in character mode, which makes no difference here because the
    // attribute commands do not look at the mode.
    return CDispCmd().BuildAttributeChange(out, newWord, oldWord);
}

LONG CDispWindow::BuildAttributeReset(CStringEx& out) const
{
    return CDispCmd().BuildAttributeReset(out);
}

LONG CDispWindow::IsLeadByte(BYTE byte) const
{
    return posshared::display::isLeadByte(m_sink->CharacterSet(), byte) ? 1 : 0;
}

LONG CDispWindow::IsTrailByte(BYTE byte) const
{
    return posshared::display::isTrailByte(m_sink->CharacterSet(), byte) ? 1 : 0;
}

LONG CDispWindow::IsDoubleByteCharacterSet(LONG word) const
{
    // This tests the set stored in the given word, whereas IsLeadByte and IsTrailByte go by the
    // sink's current set.
    return posshared::display::isDoubleByteCodePage(attr::characterSet(word)) ? 1 : 0;
}

}   // namespace linedisplay
