// One window: its cells (CDispData), life, framing and rendering, and the cells' scrolling.
#include "graphicdisplay/CDispWindow.h"
#include "graphicdisplay/CDispWindowParts.h"

#include "graphicdisplay/CMarqueeInfo.h"
#include "graphicdisplay/CTeletypeInfo.h"
#include "graphicdisplay/DispWidth.h"
#include "platform/base/Clock.h"
#include "platform/base/Thread.h"
#include "platform/opos/OposConstants.h"
#include "posshared/display/DoubleByte.h"

#include <algorithm>
#include <cstring>

namespace graphicdisplay {

using namespace plat::opos;
using namespace windowparts;

// ---- CDispData

void CDispData::Set(const BYTE* bytes, LONG count, LONG word, DWORD colour)
{
    // Clearing all five bytes first leaves a zero behind the at most four copied ones; Length
    // relies on it, since strlen stops there.
    std::memset(m_bytes, 0, sizeof m_bytes);
    if (count >= 1 && count <= 4) std::memcpy(m_bytes, bytes, static_cast<size_t>(count));
    m_word = word;
    m_colour = colour;
}

// A blank counts as a character: its 0x7F makes HasCharacter true, so RenderRow sends it, whereas
// a cell without bytes is skipped.
CDispData CDispData::Blank(LONG word, DWORD colour)
{
    CDispData d;
    const BYTE blank = kBlank;
    d.Set(&blank, 1, word, colour);
    return d;
}

bool CDispData::IsDoubleByteSet() const
{
    return posshared::display::isDoubleByteCodePage(m_word & kCharsetMask);
}

// Under set 997 the font decides the width. Under other sets two non-zero leading bytes mean wide,
// so 0x41 alone is narrow and a lead and trail byte pair is wide.
bool CDispData::IsWide(const CDispFont& fonts) const
{
    if (!HasCharacter()) return false;
    if (IsUnicode()) return CharacterWidth(m_bytes, fonts) == 2;
    return m_bytes[0] != 0 && m_bytes[1] != 0;
}

LONG CDispData::Length() const
{
    return static_cast<LONG>(std::strlen(reinterpret_cast<const char*>(m_bytes)));
}

// ---- CDispWindow: life

CDispWindow::CDispWindow() = default;

// When the display refuses the delete, Close returns before the effect thread is joined. The
// second stop covers that case, because destroying a joinable std::thread terminates the process;
// after a normal Close it returns at once.
CDispWindow::~CDispWindow()
{
    if (m_open) Close();
    stopEffectThread();
}

// Sends nothing. The four objects are kept as plain pointers and not owned, so they must outlive
// the window.
LONG CDispWindow::Create(LONG viewportRow, LONG viewportColumn, LONG viewportHeight, LONG viewportWidth,
                         LONG rows, LONG columns, CCommonProperty* properties, COutputDisp* output,
                         CDispFont* fonts, CDispLayout* layout)
{
    m_rows = rows;
    m_columns = columns;
    // Right and bottom are exclusive: row 1, column 2, height 3, width 10 gives left 2, top 1,
    // right 12, bottom 4.
    m_viewport = {viewportColumn, viewportRow, viewportColumn + viewportWidth, viewportRow + viewportHeight};
    m_properties = properties;
    m_output = output;
    m_fonts = fonts;
    m_layout = layout;
    m_cursorRow = m_cursorColumn = 0;
    m_cursorUpdate = 1;
    m_rowOffset = m_columnOffset = 0;
    m_enabled = m_properties->GetNumber(PropDeviceEnabled) != 0;
    m_wideAllowed = viewportWidth > 1;
    m_marqueeType = m_marqueeFormat = m_marqueeUnitWait = m_marqueeRepeatWait = 0;
    m_interCharacterWait = 0;
    m_shadowType = m_shadowFormat = m_shadowUnitWait = m_shadowRepeatWait = m_shadowInterCharacterWait = 0;
    m_effectMode = EffectNone;
    return OPOS_SUCCESS;
}

// Existing effect objects are kept and just get the area again. The marquee receives the address
// of m_cells, so the grid must be changed in place and the member never replaced by another
// object.
void CDispWindow::CreateEffects()
{
    if (!m_teletype) m_teletype = std::make_unique<CTeletypeInfo>(m_doubleByte, m_fonts, m_layout);
    if (!m_marquee) m_marquee = std::make_unique<CMarqueeInfo>(m_doubleByte, m_fonts, m_layout);
    m_teletype->SetWindowArea(m_viewport.left, m_viewport.top, m_viewport.right, m_viewport.bottom, m_rows);
    m_marquee->SetWindowArea(m_viewport.left, m_viewport.top, m_viewport.right, m_viewport.bottom, m_rows,
                             m_columns);
    m_marquee->SetCells(&m_cells);
}

LONG CDispWindow::Open(LONG window)
{
    m_window = window;
    // The effects and the grid must exist before OpenDeviceWindow, which starts the thread that
    // works with them.
    CreateEffects();
    if (m_cells.empty()) {
        // The rows are still empty here; ClearBuffer below gives them their m_columns cells.
        m_cells.assign(static_cast<size_t>(m_rows), Row());
        m_backup.assign(static_cast<size_t>(m_rows), Row());
    }
    if (LONG rc = OpenDeviceWindow(); rc != OPOS_SUCCESS) return rc;
    ClearBuffer();
    m_rowOffset = m_columnOffset = 0;
    m_cursorRow = m_cursorColumn = 0;
    // The backup starts as the same blank grid, so RestoreState has full-size rows to return to.
    SaveState();
    return OPOS_SUCCESS;
}

LONG CDispWindow::OpenDeviceWindow()
{
    // Window 0 is the whole text area and needs no definition. Outside standard mode the block
    // stays empty, as SendToDevice defines a device window around each block instead.
    if (m_window != 0) {
        CStringEx block;
        if (standardMode())
            CDispCmd().MakeDefineWindow(block, m_window, m_viewport.left, m_viewport.top, m_viewport.right,
                                        m_viewport.bottom, WindowForm::Standard);
        LONG ext = 0;
        const LONG rc = m_output->SendToDisplay(block, m_window, ext);
        if (rc != OPOS_SUCCESS) return fail(rc, ext);
    }
    // Must be set before the thread starts: EffectThreadProc loops while m_open is true and would
    // otherwise end at once.
    m_open = true;
    // A thread left from an earlier call is kept, because assigning over a joinable std::thread
    // terminates the process.
    if (!m_effectThread.joinable()) m_effectThread = plat::spawnThread([this] { EffectThreadProc(); });
    return OPOS_SUCCESS;
}

LONG CDispWindow::Close()
{
    // The effect thread must not send in the window's slot while the window is deleted.
    PauseEffects();
    m_open = false;
    // On failure the window already reads as closed, but its cells and effect objects stay, since
    // the parked thread has not been joined yet.
    if (LONG rc = CloseDeviceWindow(); rc != OPOS_SUCCESS) return rc;
    m_teletype.reset();
    m_marquee.reset();
    m_cells.clear();
    m_backup.clear();
    return OPOS_SUCCESS;
}

// Mirrors OpenDeviceWindow: a delete is sent just where a definition was made. m_open goes false
// before the join, as that is what ends the thread's loop.
LONG CDispWindow::CloseDeviceWindow()
{
    if (standardMode() && m_window != 0) {
        CStringEx block;
        CDispCmd().MakeDeleteWindow(block, m_window, WindowForm::Standard);
        LONG ext = 0;
        const LONG rc = m_output->SendToDisplay(block, m_window, ext);
        if (rc != OPOS_SUCCESS) return fail(rc, ext);
    }
    m_open = false;
    stopEffectThread();
    return OPOS_SUCCESS;
}

// ---- framing and rendering

LONG CDispWindow::SendToDevice(const CStringEx& block, LONG& ext)
{
    const CDispCmd cmd;
    CStringEx framed, part;
    // In standard mode the display keeps the window defined at open, so selecting it in front of
    // the block is enough.
    if (standardMode()) {
        cmd.MakeSelectWindow(framed, m_window);
        append(framed, block);
    } else {
        // Device window 1 is defined around the viewport for this block alone.
        cmd.MakeDefineWindow(framed, 1, m_viewport.left, m_viewport.top, m_viewport.right, m_viewport.bottom,
                             WindowForm::Fixed);
        append(framed, block);
        cmd.MakeDeleteWindow(part, 1, WindowForm::Fixed);
        append(framed, part);
    }
    return m_output->SendToDisplay(framed, m_window, ext);
}

// Standard mode counts from the selected window's corner, the other mode from the display's. With
// the viewport at top 2, left 5, row 1 column 3 is sent as row 3 column 8 in the latter.
void CDispWindow::MakeCursorCommand(CStringEx& out, LONG row, LONG column) const
{
    if (!standardMode()) {
        row += m_viewport.top;
        column += m_viewport.left;
    }
    CDispCmd().MakeCursorPosition(out, row, column);
}

// Mode 0 clears the mode bit, mode 1 swaps the low 12 bits for those of set, and other modes
// return the word unchanged. In mode 1, word 0x13A4 with set 0x3A8 gives 0x13A8.
LONG CDispWindow::ComposeAttribute(LONG mode, LONG word, LONG set)
{
    if (mode == 0) return word & ~kWordModeBit;
    if (mode == 1) return (word & ~CDispData::kCharsetMask) | (set & CDispData::kCharsetMask);
    return word;
}

// Appends nothing when the low 12 bits agree. Callers force the command by passing ~word as
// previous, which differs in all of those bits.
void CDispWindow::MakeCharsetCommand(CStringEx& out, LONG word, LONG previous) const
{
    if ((word & CDispData::kCharsetMask) == (previous & CDispData::kCharsetMask)) return;
    CStringEx part;
    CDispCmd().MakeCharset(part, word & CDispData::kCharsetMask, m_doubleByte, *m_fonts);
    append(out, part);
}

void CDispWindow::MakeColorCommand(CStringEx& out, DWORD colour) const
{
    CStringEx part;
    CDispCmd().MakeCharacterColor(part, colour);
    append(out, part);
}

bool CDispWindow::IsDoubleByteCharset(LONG word) const
{
    const LONG set = word & CDispData::kCharsetMask;
    return m_doubleByte && posshared::display::isDoubleByteCodePage(set);
}

// Judged by the output path's current character set, not by the word stored in a cell.
bool CDispWindow::IsLeadByte(BYTE b) const { return posshared::display::isLeadByte(outputCharset(), b); }

bool CDispWindow::IsTrailByte(BYTE b) const { return posshared::display::isTrailByte(outputCharset(), b); }

// Returns the word in force after the last row, which Redraw keeps in m_word. It is carried from
// row to row so that a character set command appears just where the set changes.
LONG CDispWindow::RenderViewport(CStringEx& out)
{
    LONG word = ComposeAttribute(0, outputCharset(), 0);
    out.clear();
    // The set the display has at this point is not assumed, so the picture starts with a forced
    // command.
    MakeCharsetCommand(out, word, ~word);
    const LONG height = m_viewport.bottom - m_viewport.top;
    for (LONG i = 0; i < height; ++i) {
        CStringEx row;
        word = RenderRow(row, i + m_rowOffset, word, i, false);
        // Rows beyond the grid or without characters give no bytes and need no cursor move either.
        if (row.empty()) continue;
        CStringEx at;
        MakeCursorCommand(at, i, 0);
        append(out, at);
        append(out, row);
    }
    return word;
}

// Appends the visible part of one window row and returns the last word in force. With offset 3,
// width 5 and 20 columns it walks cells 3 to 7; a wide character in cell 7 becomes a blank.
LONG CDispWindow::RenderRow(CStringEx& out, LONG windowRow, LONG word, LONG viewportRow, bool perCharacter)
{
    if (windowRow < 0 || windowRow >= m_rows) return word;
    const Row& row = m_cells[static_cast<size_t>(windowRow)];
    const LONG width = m_viewport.right - m_viewport.left;
    DWORD previousColour = 0;
    for (LONG c = m_columnOffset; c < m_columnOffset + width && c < m_columns; ++c) {
        const CDispData& cell = row[static_cast<size_t>(c)];
        if (!cell.HasCharacter()) continue;
        const bool wide = cell.IsWide(*m_fonts);
        if (wide && c == m_columnOffset + width - 1) {
            // Half of it would stand outside the viewport: a blank in its place.
            MakeCharsetCommand(out, word, ~word);
            out.push_back(CDispData::kBlank);
            continue;
        }
        if (perCharacter) {
            CStringEx at;
            MakeCursorCommand(at, viewportRow, c - m_columnOffset);
            append(out, at);
        }
        // In per-character mode every cell sent follows its own cursor command and repeats its
        // character set, even if unchanged.
        if (cell.Word() != word || perCharacter) {
            MakeCharsetCommand(out, cell.Word(), perCharacter ? ~cell.Word() : word);
            word = cell.Word();
        }
        // previousColour starts at 0 without knowing the display's colour, so the leftmost cell in
        // view sends its colour regardless.
        if (c == m_columnOffset || cell.Colour() != previousColour) {
            MakeColorCommand(out, cell.Colour());
            previousColour = cell.Colour();
        }
        out.insert(out.end(), cell.Bytes(), cell.Bytes() + cell.Length());
        // Skips the covered cell on the right, which still holds old content: after a wide
        // character in cell 4 the loop goes on at 6.
        if (wide) ++c;
    }
    return word;
}

LONG CDispWindow::Redraw()
{
    CStringEx out;
    m_word = RenderViewport(out);
    LONG ext = 0;
    const LONG rc = SendToDevice(out, ext);
    // The effect's picture counts as replaced only once the display has taken the new one.
    if (rc == OPOS_SUCCESS) m_effectShown = false;
    setExtended(ext);
    return rc;
}

// ---- cells

void CDispWindow::ClearBuffer()
{
    // Uses white, not m_colour, and the last rendered word without its mode bit.
    const CDispData blank = CDispData::Blank(ComposeAttribute(0, m_word, 0), 0xFFFFFF);
    for (Row& row : m_cells) row.assign(static_cast<size_t>(m_columns), blank);
}

// Keeps one level: a second save overwrites the first. The viewport's scroll offsets are not
// included.
void CDispWindow::SaveState()
{
    m_backup = m_cells;
    m_backupRow = m_cursorRow;
    m_backupColumn = m_cursorColumn;
}

void CDispWindow::RestoreState()
{
    m_cells = m_backup;
    m_cursorRow = m_backupRow;
    m_cursorColumn = m_backupColumn;
}

// Changes the grid alone; nothing is sent, and cursor and viewport stay put. Units are capped at
// the grid's size, so 10 units up on 4 rows leaves 4 fill rows.
void CDispWindow::ScrollCells(LONG direction, BYTE fill, LONG units)
{
    CDispData cell;
    cell.Set(&fill, 1, ComposeAttribute(0, outputCharset(), 0), m_colour);
    const Row blankRow(static_cast<size_t>(m_columns), cell);
    switch (direction) {
    case ScrollUp:
        for (LONG i = 0; i < std::min(units, m_rows); ++i) {
            // Dropping one row and adding one keeps the count at m_rows, which RenderRow relies on
            // for its index.
            m_cells.erase(m_cells.begin());
            m_cells.push_back(blankRow);
        }
        break;
    case ScrollDown:
        for (LONG i = 0; i < std::min(units, m_rows); ++i) {
            m_cells.pop_back();
            m_cells.insert(m_cells.begin(), blankRow);
        }
        break;
    case ScrollLeft: {
        const auto n = static_cast<size_t>(std::min(units, m_columns));
        for (Row& row : m_cells) {
            // ABCDE moved left by 2 becomes CDE and two fill cells, so the row keeps its length.
            row.erase(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(n));
            row.insert(row.end(), n, cell);
        }
        break;
    }
    case ScrollRight: {
        // With 10 columns and n = 3, cells 7 to 9 go. A wide character in cell 6 would lose its
        // half in cell 7, so cell 6 is filled as well.
        const LONG n = std::min(units, m_columns);
        for (Row& row : m_cells) {
            // A wide character whose right half is pushed out goes too.
            if (n > 0 && n < m_columns && row[static_cast<size_t>(m_columns - n - 1)].IsWide(*m_fonts))
                row[static_cast<size_t>(m_columns - n - 1)] = cell;
            row.erase(row.end() - n, row.end());
            row.insert(row.begin(), static_cast<size_t>(n), cell);
        }
        break;
    }
    default: break;
    }
}

}   // namespace graphicdisplay
