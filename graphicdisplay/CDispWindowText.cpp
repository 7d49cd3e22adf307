// The window's text: escape sequences removed, the text placed in the cells, written, stored for a
// marquee or typed out, read back and cleared.
#include "graphicdisplay/CDispWindow.h"
#include "graphicdisplay/CDispWindowParts.h"

#include "graphicdisplay/CMarqueeInfo.h"
#include "graphicdisplay/CTeletypeInfo.h"
#include "graphicdisplay/DispWidth.h"
#include "platform/base/Clock.h"
#include "platform/base/Thread.h"
#include "platform/opos/OposConstants.h"

#include <algorithm>
#include <cstring>

namespace graphicdisplay {

using namespace plat::opos;
using namespace windowparts;

// Cuts out each run of ESC, '|', then digits and lower-case letters, closed by one upper-case
// letter: ESC "|2rC" followed by "AB" leaves "AB". Nothing is carried out here; the sequences just
// vanish, so they take up no cells when PlaceText lays the text out.
CStringEx CDispWindow::StripEscapeSequences(const BYTE* text, LONG length)
{
    CStringEx out;
    for (LONG i = 0; i < length;) {
        if (text[i] == ESC && i + 2 < length && text[i + 1] == '|') {
            LONG j = i + 2;
            while (j < length && ((text[j] >= '0' && text[j] <= '9') || (text[j] >= 'a' && text[j] <= 'z')))
                ++j;
            // Without the closing capital the run is ordinary text: the ESC is copied below and
            // the scan goes on at the '|', so a sequence cut off by the end of the text is kept
            // byte for byte.
            if (j < length && text[j] >= 'A' && text[j] <= 'Z') {
                i = j + 1;
                continue;
            }
        }
        out.push_back(text[i++]);
    }
    return out;
}

// Right and bottom are exclusive, and r and c count in window cells, not display positions;
// EmitPlacedCell subtracts top and left to get the latter.
bool CDispWindow::Placement::inView(LONG r, LONG c) const
{
    return r >= top && r < bottom && c >= left && c < right;
}

// Sets up one run of PlaceText: the viewport in window cells, and a first segment that opens with
// the character set and the colour. The word is composed with the output character set and handed
// back, so the caller's copy changes too.
CDispWindow::Placement CDispWindow::BeginPlacement(LONG& word, bool perCharacter)
{
    Placement p;
    p.left = m_columnOffset;
    p.top = m_rowOffset;
    p.right = p.left + (m_viewport.right - m_viewport.left);
    p.bottom = p.top + (m_viewport.bottom - m_viewport.top);
    p.perCharacter = perCharacter;
    // Where the display's cursor stands is not known yet, so the first visible cell has to bring
    // its own cursor command.
    m_positioning = true;
    word = ComposeAttribute(1, word, outputCharset());
    p.segments.resize(1);
    // ~word differs from word in every bit, so the previous set passed here can never equal the
    // new one.
    MakeCharsetCommand(p.segments[0], word, ~word);
    MakeColorCommand(p.segments[0], m_colour);
    m_emittedWord = m_rowStartWord = word;
    return p;
}

// The output since the previous scroll becomes a fresh picture of what the viewport shows: the
// whole viewport the first time on the direct path (the display did not scroll), else the display's
// own scroll of one row and that row drawn.
void CDispWindow::ReplacePlacedSegment(Placement& p)
{
    CStringEx fresh;
    LONG rendered;
    if (m_redrawOnScroll && !p.replacedOnce) {
        rendered = RenderViewport(fresh);
    } else {
        // The display's scroll is made from the viewport's last row, in display positions: with a
        // viewport of 4 rows the cursor goes to row 3, the feed moves the picture up, and the
        // emptied row is drawn from the cells.
        MakeCursorCommand(fresh, p.bottom - p.top - 1, 0);
        append(fresh, kScrollUpInView);
        rendered = RenderRow(fresh, p.bottom - 1, m_rowStartWord, p.bottom - p.top - 1, p.perCharacter);
    }
    p.replacedOnce = true;
    p.segments.back() = fresh;
    // The drawing may end in another character set than the one it began with. Its last word is
    // kept, so that EmitPlacedCell compares the next cell with what the display really has in
    // force.
    m_emittedWord = m_rowStartWord = rendered;
    m_positioning = true;
}

// What was built before the first scroll stays; what was built since a scroll is settled when the
// next one comes (or the text ends), before the cells move again: the picture must show the cells
// the display is to have at that point.
void CDispWindow::ScrollPlacement(Placement& p)
{
    // With three scrolls in one text, the first only opens segment 1; the second settles segment 1
    // and opens 2; the third settles 2 and opens 3, which PlaceText settles at its end. Settling
    // after ScrollCells would draw cells that are already one row too far up.
    if (p.scrolls > 0) ReplacePlacedSegment(p);
    ScrollCells(ScrollUp, CDispData::kBlank, 1);
    ++p.scrolls;
    p.segments.emplace_back();
}

// On the last row the row number stays as it is and the cells move up under it, so row never
// reaches m_rows.
void CDispWindow::NextPlacedRow(Placement& p, LONG& row)
{
    if (row + 1 < m_rows)
        ++row;
    else
        ScrollPlacement(p);
}

// A line feed: the next row's start, with the display's own line feed when both rows are in view;
// on the last row the scroll waits for the next character (or the text's end).
void CDispWindow::PlaceLineFeed(Placement& p, LONG& row, LONG& column)
{
    const LONG oldColumn = column;
    column = 0;
    if (row + 1 >= m_rows) {
        p.pendingScroll = true;
        return;
    }
    if (oldColumn < p.right && row >= p.top && row < p.bottom && row + 1 >= p.top && row + 1 < p.bottom) {
        // The cursor is put at the row's start first, because cells outside the viewport send
        // nothing and the display's cursor may lag behind the row being placed.
        CStringEx at;
        MakeCursorCommand(at, row - p.top, 0);
        append(p.segments.back(), at);
        append(p.segments.back(), kLineFeedInView);
    }
    ++row;
}

// One character at text[i]: its bytes and its width in cells.
CDispWindow::CharacterFit CDispWindow::MeasureCharacter(const CStringEx& text, LONG i, LONG word, LONG& count,
                                                        LONG& width) const
{
    // A UTF-8 character whose bytes run past the end of the text is not measured as a whole: its
    // lead byte is taken alone, as one cell.
    const LONG n = static_cast<LONG>(text.size());
    const BYTE b = text[static_cast<size_t>(i)];
    count = width = 1;
    if (outputCharset() == kUnicode) {
        const LONG length = Utf8Length(b);
        if (length > 1 && i + length <= n) {
            count = length;
            width = CharacterWidth(text.data() + i, *m_fonts);
        }
    } else if (IsDoubleByteCharset(word) && IsLeadByte(b) && i + 1 < n) {
        // A lead byte followed by a byte that cannot be its trail is dropped alone, and the
        // following byte is then looked at afresh. A lead byte that ends the text has no follower
        // to check and is taken as a single-byte character.
        if (!IsTrailByte(text[static_cast<size_t>(i + 1)])) return CharacterFit::DropLead;
        if (!m_wideAllowed) return CharacterFit::Refuse;
        count = width = 2;
    }
    return CharacterFit::Take;
}

// The cell goes in at the cursor: a wide character cut by it is blanked, and one that does not fit
// the row's end blanks the rest and starts the next row.
void CDispWindow::StorePlacedCell(Placement& p, LONG& row, LONG& column, LONG word, const CDispData& cell, LONG width)
{
    // row and column are references and may come back changed, so PlaceText must use them as they
    // are after this call when it emits the cell.
    Row* cells = &m_cells[static_cast<size_t>(row)];
    if (column >= 1 && (*cells)[static_cast<size_t>(column - 1)].IsWide(*m_fonts))
        (*cells)[static_cast<size_t>(column - 1)] = CDispData::Blank(word, m_colour);
    // For example, a character two cells wide at column 19 of 20 blanks cell 19 and goes to column
    // 0 of the next row.
    if (column + width > m_columns) {
        for (LONG c = column; c < m_columns; ++c) (*cells)[static_cast<size_t>(c)] = CDispData::Blank(word, m_colour);
        m_positioning = true;
        column = 0;
        NextPlacedRow(p, row);
        // The row has changed, or its cells have scrolled, so the row to write into is looked up
        // again.
        cells = &m_cells[static_cast<size_t>(row)];
    }
    (*cells)[static_cast<size_t>(column)] = cell;
}

// A cell wholly in the viewport becomes output (behind the cursor command and the character-set
// change it needs); one outside makes the next visible one position the cursor again.
void CDispWindow::EmitPlacedCell(Placement& p, LONG row, LONG column, LONG word, const CDispData& cell, LONG width)
{
    // Both ends of a wide character must be in view; one cut by the viewport's edge is kept in the
    // cells but not sent.
    if (!p.inView(row, column) || !p.inView(row, column + width - 1)) {
        m_positioning = true;
        return;
    }
    CStringEx& sink = p.segments.back();   // a scroll before may have begun a new segment
    // Typed text repeats the position and the character set for each character, so that each can
    // be sent by itself later; text sent at once needs them only after a jump or a change.
    if (m_positioning || p.perCharacter) {
        CStringEx at;
        MakeCursorCommand(at, row - p.top, column - p.left);
        append(sink, at);
        m_positioning = false;
    }
    if (p.perCharacter) {
        MakeCharsetCommand(sink, word, ~word);
    } else if (word != m_emittedWord) {
        MakeCharsetCommand(sink, word, m_emittedWord);
        m_emittedWord = word;
    }
    sink.insert(sink.end(), cell.Bytes(), cell.Bytes() + cell.Length());
}

// Lays the text out in m_cells and builds the matching output at the same time. Returns the number
// of scrolls, or -1 when a double-byte character is refused. The cells before the refused
// character have changed by then and result is untouched, so the public callers must follow a
// failure with RestoreState.
LONG CDispWindow::PlaceText(LONG& row, LONG& column, LONG& word, const CStringEx& text, CStringEx& result,
                            bool perCharacter)
{
    Placement p = BeginPlacement(word, perCharacter);
    const LONG n = static_cast<LONG>(text.size());
    for (LONG i = 0; i < n;) {
        if (p.pendingScroll) {
            p.pendingScroll = false;
            ScrollPlacement(p);
        }
        const BYTE b = text[static_cast<size_t>(i)];
        // CR LF counts as one line feed and uses up two bytes; a CR alone only goes back to the
        // start of the same row.
        if (b == LF || (b == CR && i + 1 < n && text[static_cast<size_t>(i + 1)] == LF)) {
            PlaceLineFeed(p, row, column);
            i += b == CR ? 2 : 1;
            continue;
        }
        if (b == CR) {
            p.segments.back().push_back(CR);
            column = 0;
            ++i;
            continue;
        }
        // The wrap waits for a character that needs it: 20 characters on a row of 20 leave column
        // at 20, and only the 21st moves on to the next row or scrolls the window.
        if (column >= m_columns) {
            column = 0;
            NextPlacedRow(p, row);
        }
        LONG count = 1, width = 1;
        const CharacterFit fit = MeasureCharacter(text, i, word, count, width);
        if (fit == CharacterFit::Refuse) return -1;
        if (fit == CharacterFit::DropLead) {
            ++i;
            continue;
        }
        CDispData cell;
        cell.Set(text.data() + i, count, word, m_colour);
        i += count;
        StorePlacedCell(p, row, column, word, cell, width);
        EmitPlacedCell(p, row, column, word, cell, width);
        column += width;
    }
    // A feed on the last row still scrolls when no text follows it. This has to come before the
    // last settling, because it opens a segment that must be settled too.
    if (p.pendingScroll) ScrollPlacement(p);
    if (p.scrolls > 0) ReplacePlacedSegment(p);

    result.clear();
    for (const CStringEx& s : p.segments) append(result, s);
    return p.scrolls;
}

// Chooses the text's way by the window's state: refused while a marquee runs, only stored while
// one is being set up, queued when an inter-character wait is set, otherwise sent at once. row and
// column are left alone when the text is refused and hold the end position otherwise, even if
// sending failed.
LONG CDispWindow::WriteText(LONG& row, LONG& column, const BYTE* text, LONG length, LONG attribute)
{
    setExtended(0);
    if (m_marqueeType >= CMarqueeInfo::TypeUp && m_marqueeType <= CMarqueeInfo::TypeRight)
        return fail(OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    if (m_effectMode == EffectMarqueeInit) {
        // The text is only stored, but its attribute is taken or refused as when it is shown.
        if (m_output->SetBlinkState(attribute, false) != 0) return fail(OPOS_E_ILLEGAL, badArgument(2));
        return StoreText(row, column, text, length);
    }
    if (m_interCharacterWait != 0)
        return WriteTeletype(row, column, StripEscapeSequences(text, length), attribute);
    // The placing works on copies, so a refused text leaves the caller's position, the cursor and
    // m_word as they were.
    LONG workRow = row, workColumn = column, workWord = m_word;
    // The display still shows an effect's picture, so the window is drawn from its origin before
    // new text is put onto it.
    if (m_effectShown) {
        m_rowOffset = m_columnOffset = 0;
        Redraw();
    }
    if (m_output->SetBlinkState(attribute, false) != 0) return fail(OPOS_E_ILLEGAL, badArgument(2));
    m_redrawOnScroll = true;
    const CStringEx stripped = StripEscapeSequences(text, length);
    CStringEx out;
    if (PlaceText(workRow, workColumn, workWord, stripped, out, false) < 0)
        return fail(OPOS_E_ILLEGAL, badArgument(1));
    // Without m_cursorUpdate the window's cursor stays put, while row and column still tell the
    // caller where the text ended.
    if (m_cursorUpdate) {
        m_cursorRow = workRow;
        m_cursorColumn = workColumn;
    }
    LONG ext = 0;
    const LONG rc = SendToDevice(out, ext);
    if (rc == OPOS_SUCCESS) {
        // m_word follows the display, so it is taken over only once the output has been accepted.
        m_word = workWord;
        m_marquee->Reset();
    }
    row = workRow;
    column = workColumn;
    setExtended(ext);
    return rc;
}

// Runs the same placing as shown text but throws the output away; the cells, the word and the
// cursor are what remains.
LONG CDispWindow::StoreText(LONG& row, LONG& column, const BYTE* text, LONG length)
{
    LONG workRow = row, workColumn = column, workWord = m_word;
    m_redrawOnScroll = true;
    CStringEx out;
    if (PlaceText(workRow, workColumn, workWord, StripEscapeSequences(text, length), out, false) < 0)
        return fail(OPOS_E_ILLEGAL, badArgument(1));
    m_word = workWord;
    if (m_cursorUpdate) {
        m_cursorRow = workRow;
        m_cursorColumn = workColumn;
    }
    row = workRow;
    column = workColumn;
    return OPOS_SUCCESS;
}

// Places the whole text in the cells at once but sends nothing itself: the output is queued in
// m_teletype and ResumeEffects sets the typing going. This must happen before the caller's
// SaveState, while m_backup is still the older picture.
LONG CDispWindow::WriteTeletype(LONG& row, LONG& column, const CStringEx& text, LONG attribute)
{
    LONG workRow = row, workColumn = column, workWord = m_word;
    // Makes ReplacePlacedSegment use the display's own scroll of one row each time, instead of a
    // redraw of the whole viewport in the middle of the typing.
    m_redrawOnScroll = false;
    CStringEx out;
    if (PlaceText(workRow, workColumn, workWord, text, out, true) < 0)
        return fail(OPOS_E_ILLEGAL, badArgument(1));
    // The backup still holds the cells from before this text: the picture the characters go onto.
    m_teletype->AddSnapshot(m_backup, m_columnOffset, m_rowOffset);
    m_word = workWord;
    m_teletype->AddText(out, attribute, outputCharset());
    if (m_cursorUpdate) {
        m_cursorRow = workRow;
        m_cursorColumn = workColumn;
    }
    row = workRow;
    column = workColumn;
    m_effectMode = EffectTeletype;
    ResumeEffects();
    return OPOS_SUCCESS;
}

// Starts at the window's cursor but passes copies; the cursor itself moves only inside WriteText,
// under m_cursorUpdate. Each outcome ends in SaveState or RestoreState, so that the backup and the
// cells agree before the next call.
LONG CDispWindow::DisplayText(const BYTE* text, LONG length, LONG attribute)
{
    LONG row = m_cursorRow, column = m_cursorColumn;
    const LONG rc = WriteText(row, column, text, length, attribute);
    if (rc != OPOS_SUCCESS)
        RestoreState();
    else
        SaveState();
    return rc;
}

LONG CDispWindow::DisplayTextAt(LONG row, LONG column, const BYTE* text, LONG length, LONG attribute)
{
    // A column equal to m_columns is allowed: it is the place after a full row, and the first
    // character then wraps to the next row.
    if (column < 0 || column > m_columns) return fail(OPOS_E_ILLEGAL, badArgument(2));
    if (row < 0 || row >= m_rows) return fail(OPOS_E_ILLEGAL, badArgument(1));
    const LONG rc = WriteText(row, column, text, length, attribute);
    if (rc != OPOS_SUCCESS) {
        const LONG ext = m_properties->GetNumber(7);
        // WriteText numbers the text and the attribute as arguments 1 and 2; here they stand
        // behind row and column, so they are reported as 3 and 4.
        if (ext == badArgument(1) || ext == badArgument(2)) setExtended(ext + 2);
        RestoreState();
    } else {
        SaveState();
    }
    return rc;
}

// The cells and the offsets are cleared before the display is asked, so a caller must restore the
// state on failure, as ClearText does. The cursor goes home only on success.
LONG CDispWindow::ClearScreen()
{
    ClearBuffer();
    m_rowOffset = m_columnOffset = 0;
    CStringEx block;
    MakeCursorCommand(block, 0, 0);
    block.push_back(FF);
    LONG ext = 0;
    const LONG rc = SendToDevice(block, ext);
    setExtended(ext);
    if (rc == OPOS_SUCCESS) m_cursorRow = m_cursorColumn = 0;
    return rc;
}

LONG CDispWindow::ClearText()
{
    if (m_marqueeType >= CMarqueeInfo::TypeUp && m_marqueeType <= CMarqueeInfo::TypeRight)
        return fail(OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    // Characters still waiting to be typed would otherwise appear on the cleared screen, so the
    // typing is paused and its queue emptied first.
    if (m_marqueeType == CMarqueeInfo::TypeNone && m_interCharacterWait != 0) {
        PauseEffects();
        m_teletype->Clear();
    }
    const LONG rc = ClearScreen();
    if (rc != OPOS_SUCCESS) {
        RestoreState();
        return rc;
    }
    SaveState();
    setExtended(0);
    return OPOS_SUCCESS;
}

// Draws the window again while no marquee runs, or while one is being set up. A successful draw
// also resets the marquee's state.
LONG CDispWindow::RefreshWindow()
{
    if (m_marqueeType == CMarqueeInfo::TypeInit) {
        const LONG rc = Redraw();
        if (rc == OPOS_SUCCESS) m_marquee->Reset();
        return rc;
    }
    if (m_marqueeType != CMarqueeInfo::TypeNone) return fail(OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    LONG rc;
    // While typing is pending the cells already hold the whole text, and a plain Redraw would show
    // characters whose turn has not come; the teletype's own frame is sent instead.
    if (m_interCharacterWait != 0 && m_teletype->HasPending()) {
        CStringEx frame;
        m_teletype->BuildSnapshotFrame(frame);
        LONG ext = 0;
        rc = SendToDevice(frame, ext);
        setExtended(ext);
    } else {
        rc = Redraw();
    }
    if (rc == OPOS_SUCCESS) m_marquee->Reset();
    return rc;
}

// Pauses the effects and sends an empty block, so the result is that of the sending alone. The
// extended result is touched only on failure.
LONG CDispWindow::FlushOutput()
{
    PauseEffects();
    LONG ext = 0;
    const LONG rc = SendToDevice(CStringEx(), ext);
    if (rc != OPOS_SUCCESS) setExtended(ext);
    return rc;
}

// Sends again the picture that belongs to the effect in progress: the typed text's while
// characters are pending, else the marquee's frame, else the window. The first two are preceded by
// the character set, because their frames go out on their own.
LONG CDispWindow::ResendScreen()
{
    CStringEx block;
    MakeCharsetCommand(block, ComposeAttribute(0, outputCharset(), 0), ~ComposeAttribute(0, outputCharset(), 0));
    CStringEx frame;
    if (m_effectMode == EffectTeletype && m_teletype->HasPending()) {
        m_teletype->BuildSnapshotFrame(frame);
    } else if (m_effectMode == EffectMarquee || m_effectShown) {
        m_marquee->GetFrame(frame);
    } else {
        // The flag is false on the way in, since the branch above takes the other case, so setting
        // it back to false restores it.
        m_effectShown = true;
        const LONG rc = Redraw();
        m_effectShown = false;
        return rc;
    }
    append(block, frame);
    LONG ext = 0;
    const LONG rc = SendToDevice(block, ext);
    setExtended(ext);
    return rc;
}

// Moves the viewport over the window where the window is larger in that direction, and the cells
// themselves where it is not. In a window of 4 rows with a viewport of 2 and an offset of 1, up by
// 5 is first cut to 4 and then stops at offset 2. Moving the viewport loses nothing; moving the
// cells brings in blanks.
LONG CDispWindow::DoScroll(LONG direction, LONG units)
{
    // Zero units succeed before the direction is looked at, so they succeed with any direction.
    if (units == 0) {
        setExtended(0);
        return OPOS_SUCCESS;
    }
    if (units < 0) return fail(OPOS_E_ILLEGAL, badArgument(2));
    // More than the window's size moves no further (and keeps the offsets from overflowing).
    units = std::min(units, std::max(m_rows, m_columns));
    const LONG vpHeight = m_viewport.bottom - m_viewport.top, vpWidth = m_viewport.right - m_viewport.left;
    switch (direction) {
    case ScrollUp:
        if (vpHeight < m_rows)
            m_rowOffset = std::min(m_rowOffset + units, m_rows - vpHeight);
        else
            ScrollCells(ScrollUp, CDispData::kBlank, units);
        break;
    case ScrollDown:
        if (vpHeight < m_rows)
            m_rowOffset = std::max(m_rowOffset - units, LONG{0});
        else
            ScrollCells(ScrollDown, CDispData::kBlank, units);
        break;
    case ScrollLeft:
        if (vpWidth < m_columns)
            m_columnOffset = std::min(m_columnOffset + units, m_columns - vpWidth);
        else
            ScrollCells(ScrollLeft, CDispData::kBlank, units);
        break;
    case ScrollRight:
        if (vpWidth < m_columns)
            m_columnOffset = std::max(m_columnOffset - units, LONG{0});
        else
            ScrollCells(ScrollRight, CDispData::kBlank, units);
        break;
    default: return fail(OPOS_E_ILLEGAL, badArgument(1));
    }
    return Redraw();
}

LONG CDispWindow::ScrollText(LONG direction, LONG units)
{
    if (m_marqueeType != CMarqueeInfo::TypeNone || m_interCharacterWait != 0)
        return fail(OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    const LONG rc = DoScroll(direction, units);
    if (rc != OPOS_SUCCESS)
        RestoreState();
    else
        SaveState();
    return rc;
}

// Packs up to four bytes with the first one lowest, stopping at a zero byte: E3 81 82 becomes
// 0x8281E3.
LONG CDispWindow::PackCharacter(const BYTE* bytes, LONG count)
{
    LONG v = 0;
    for (LONG i = 0; i < std::min(count, LONG{4}) && bytes[i]; ++i)
        v |= static_cast<LONG>(bytes[i]) << (8 * i);
    return v;
}

// A double-byte character is read in two halves: its first byte with the cursor on its own cell,
// its second with the cursor one cell further, where the cell is blank. A Unicode character is
// given whole.
LONG CDispWindow::ReadCharacterAtCursor()
{
    // After a full row the cursor may stand one past the last column, where there is no cell to
    // read.
    if (m_cursorColumn >= m_columns || m_cells.empty()) return CDispData::kBlank;
    const Row& row = m_cells[static_cast<size_t>(m_cursorRow)];
    const CDispData& cell = row[static_cast<size_t>(m_cursorColumn)];
    if (!cell.IsBlank())
        return cell.IsUnicode() ? PackCharacter(cell.Bytes(), cell.Length()) : cell.Bytes()[0];
    if (m_cursorColumn == 0) return CDispData::kBlank;
    const CDispData& left = row[static_cast<size_t>(m_cursorColumn - 1)];
    if (left.IsUnicode()) return PackCharacter(left.Bytes(), left.Length());
    if (left.IsWide(*m_fonts)) return left.Bytes()[1];
    return CDispData::kBlank;
}

}   // namespace graphicdisplay
