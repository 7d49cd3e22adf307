/*
 * Keeps a window whose cells are single dots and turns it into command blocks for a display area
 * of its own. A character is held in the cell of its top left dot, and the cells it covers
 * otherwise are not drawn from. Text is parsed into the cells and into bytes together; depending
 * on the output mode the bytes are sent, queued for the teletype or dropped while a marquee is
 * being filled. The text entry points save cells and cursor after a success and put them back
 * after a failure. Windows larger than their viewport scroll by moving an offset, the others by
 * moving cells, and both end in a full redraw.
 */
#include "linedisplay/output/CGraphicWindow.h"

#include "linedisplay/output/CDispBmpInfo.h"
#include "linedisplay/output/CGMarqueeInfo.h"
#include "linedisplay/output/CGTeletypeInfo.h"

#include "platform/opos/OposConstants.h"

#include <algorithm>
#include <cstring>

namespace linedisplay {

using namespace plat::opos;

namespace {

constexpr BYTE US = 0x1F, ESC = 0x1B;
constexpr BYTE kClearDisplay = 0x0C;
// Graphic mode, then the window's own area: every block starts with it.
constexpr BYTE kOutputPrefix[] = {US, 0x28, 0x44, 0x03, 0x00, 0x04, 0x01, 0x31};
constexpr LONG kWindowLimit = 300006;
constexpr LONG kHeightLimit = 300005;
constexpr LONG kOneCharacterArea = 8192;   // dots; the marquee waits area / 81.92 ms

void append(CStringEx& out, const CStringEx& more) { out.insert(out.end(), more.begin(), more.end()); }
BYTE low(LONG v) { return static_cast<BYTE>(v & 0xFF); }
BYTE high(LONG v) { return static_cast<BYTE>((v >> 8) & 0xFF); }
// Low byte first, so 300 goes out as 0x2C, 0x01.
void put16(CStringEx& out, LONG v) { out.insert(out.end(), {low(v), high(v)}); }

}   // namespace

// The checks run in order and the first that fails sets the extended code. Each position and size
// is bounded before the two are added, so the sums cannot overflow. A viewport of 64 by 128 dots
// may have a window of 64 by 300 or of 200 by 128, but not of 200 by 300.
LONG CGraphicWindow::Create(LONG viewportRow, LONG viewportColumn, LONG viewportHeight, LONG viewportWidth, LONG rows,
                            LONG columns, DisplaySink& sink, LONG enabled)
{
    auto refuse = [this](LONG code) {
        setExtended(code);
        return OPOS_E_ILLEGAL;
    };
    if (viewportRow < 0 || viewportRow >= kSurfaceHeight) return refuse(winerr::kRowOutside);
    if (viewportColumn < 0 || viewportColumn >= kSurfaceWidth) return refuse(winerr::kColumnOutside);
    if (viewportHeight < 1 || viewportHeight > kSurfaceHeight || viewportRow + viewportHeight > kSurfaceHeight)
        return refuse(winerr::kPlacedRowOutside);
    if (viewportWidth < 1 || viewportWidth > kSurfaceWidth || viewportColumn + viewportWidth > kSurfaceWidth)
        return refuse(winerr::kPlacedColumnOutside);
    if (rows < viewportHeight || rows > kMaxWindowHeight) return refuse(kHeightLimit);
    // A window outgrows its viewport in one direction only.
    if (columns < viewportWidth || (rows > viewportHeight && columns > viewportWidth) || columns > kMaxWindowWidth)
        return refuse(kWindowLimit);
    return CDispWindow::Create(viewportRow, viewportColumn, viewportHeight, viewportWidth, rows, columns, sink, enabled);
}

LONG CGraphicWindow::Initialize(LONG windowNumber)
{
    m_windowNumber = windowNumber;
    if (m_rows <= 0 || m_columns <= 0) return OPOS_E_FAILURE;
    // The area and font are set up on the display before the cells exist, so a failure here leaves
    // the old cells, offsets and cursor alone.
    if (const LONG rc = StartThread(); rc != OPOS_SUCCESS) return rc;
    m_cells.assign(static_cast<size_t>(m_rows) * static_cast<size_t>(m_columns), Cell{});
    // Must come before ClearCells, which derives the attribute of the empty cells from m_word.
    m_word = resetWord(attr::characterSet(m_sink->CharacterSet()));
    ClearCells();
    m_vOffset = m_hOffset = 0;
    m_row = m_column = 0;
    SaveBackup();
    return OPOS_SUCCESS;
}

LONG CGraphicWindow::StartThread()
{
    // The place on the display has to be copied before the rectangle is moved to the origin. With
    // left 16 and right 144, m_device keeps 16 to 144 while the window itself goes on with 0 to
    // 128. Later definitions of the area read m_device, and the viewport measures no longer
    // contain the position.
    m_device = {m_left, m_top, m_right, m_bottom};
    m_right -= m_left;
    m_bottom -= m_top;
    m_left = m_top = 0;
    CStringEx definition;
    BuildDeviceWindowDefinition(definition);
    LONG extended = 0;
    // The definition itself goes out without the prefix: it makes the area the prefix selects.
    if (const LONG rc = CDispWindow::Send(definition, extended); rc != OPOS_SUCCESS) {
        setExtended(extended);
        return rc;
    }
    if (const LONG rc = SetFont(m_font, extended, SendFont::Yes); rc != OPOS_SUCCESS) {
        setExtended(extended);
        return rc;
    }
    return CDispWindow::StartThread();
}

LONG CGraphicWindow::Send(const CStringEx& bytes, LONG& extended)
{
    // The prefix is put in front of every block sent this way, so callers pass the bare commands
    // and must not add it themselves. An empty argument still sends the prefix.
    CStringEx block;
    block.insert(block.end(), std::begin(kOutputPrefix), std::end(kOutputPrefix));
    append(block, bytes);
    return CDispWindow::Send(block, extended);
}

LONG CGraphicWindow::sendReporting(const CStringEx& bytes)
{
    LONG extended = 0;
    const LONG rc = Send(bytes, extended);
    // The extended code is stored after a success too, so it replaces whatever an earlier call
    // left there.
    setExtended(extended);
    return rc;
}

LONG CGraphicWindow::Activate()
{
    CStringEx definition;
    BuildDeviceWindowDefinition(definition);
    if (const LONG rc = sendReporting(definition); rc != OPOS_SUCCESS) return rc;
    // A running marquee goes on from the picture of its current step, not from the cells.
    if (m_outputMode == OutputMode::MarqueeRunning) return CDispWindow::Activate();
    return Redraw();
}

LONG CGraphicWindow::Deactivate()
{
    PauseThread();
    CStringEx release;
    BuildDeviceWindowRelease(release);
    return sendReporting(release);
}

// The length byte 0x0D counts what follows its high byte up to the area's height: five single
// bytes and four 16-bit values, 5 + 8 = 13. The three ESC bytes at the end are a separate command
// and are not counted. A parameter added to the definition has to change that length as well.
LONG CGraphicWindow::BuildDeviceWindowDefinition(CStringEx& out) const
{
    // m 1 for the window mode of DirectIO 20 (0), 0 for 21 (1).
    out.assign({US, 0x28, 0x44, 0x0D, 0x00, 0x01, 0x01, 0x41, static_cast<BYTE>(m_windowMode == 0 ? 1 : 0), 0x02});
    put16(out, m_device.left);
    put16(out, m_device.top);
    put16(out, m_device.right - m_device.left);
    put16(out, m_device.bottom - m_device.top);
    out.insert(out.end(), {ESC, 0x25, 0x01});
    return static_cast<LONG>(out.size());
}

LONG CGraphicWindow::BuildDeviceWindowRelease(CStringEx& out) const
{
    out.assign({US, 0x28, 0x44, 0x02, 0x00, 0x02, 0x01});
    return static_cast<LONG>(out.size());
}

LONG CGraphicWindow::BuildPosition(CStringEx& out, LONG row, LONG column) const
{
    return CDispCmd(1).BuildCursorPosition(out, row, column);
}

LONG CGraphicWindow::MinimumMarqueeWait() const
{
    // The product is formed in 64 bits so that it cannot overflow before the division. A viewport
    // of 64 by 256 dots has 16384 dots, and 16384 * 100 / 8192 gives 200 ms.
    return static_cast<LONG>(static_cast<long long>(viewportHeight()) * viewportWidth() * 100 / kOneCharacterArea);
}

// ---- font and attributes ----

LONG CGraphicWindow::SetFont(LONG font, LONG& extended, SendFont send)
{
    extended = 0;
    // An unknown font number is not an error: the call succeeds, sends nothing and leaves the font
    // and cell size unchanged.
    if (font != kFont8x16 && font != kFont6x8) return OPOS_SUCCESS;
    m_font = font;
    m_cellWidth = font == kFont6x8 ? 6 : 8;
    m_cellHeight = font == kFont6x8 ? 8 : 16;
    // Without sending, the window just records the font and its cell size; the display keeps the
    // font it has.
    if (send == SendFont::No) return OPOS_SUCCESS;
    CStringEx bytes;
    BuildFont(bytes, font, 1);
    return Send(bytes, extended);
}

// Clears bits 12 to 22, which include both size fields, so the result stands for single size. The
// small font bit is then set again if the window's own font is 6x8, whatever font the text had
// switched to.
LONG CGraphicWindow::resetWord(LONG word) const
{
    word &= ~0x7FF000;
    return m_font == kFont6x8 ? word | attr::kSmallFont : word;
}

LONG CGraphicWindow::ChangeAttribute(LONG kind, LONG word, LONG value)
{
    switch (kind) {
    case 0: return resetWord(word);
    case 4:
        m_cellWidth = value == kFont6x8 ? 6 : 8;
        m_cellHeight = value == kFont6x8 ? 8 : 16;
        return value == kFont6x8 ? word | attr::kSmallFont : word & ~attr::kSmallFont;
    // The value counts from 0 while the members hold the factor itself. Double width arrives as 1,
    // stores 1 in bits 12 to 15 and sets m_horizontal to 2. Height works the same way in bits 16
    // to 19.
    case 5:
        m_horizontal = value + 1;
        return (word & ~0xF000) | ((value & 0xF) << 12);
    case 6:
        m_vertical = value + 1;
        return (word & ~0xF0000) | ((value & 0xF) << 16);
    default: return CDispWindow::ChangeAttribute(kind, word, value);
    }
}

LONG CGraphicWindow::BuildLineSpacing(CStringEx& out, LONG word) const
{
    return CDispCmd(1).BuildLineSpacingCommand(out, lineHeight(word));
}

LONG CGraphicWindow::BuildCharacterSize(CStringEx& out, LONG horizontal, LONG vertical)
{
    out.clear();
    // Factors outside 1 to 8 leave an empty buffer and the current size untouched.
    if (horizontal < 1 || horizontal > 8 || vertical < 1 || vertical > 8) return -1;
    const CDispCmd cmd(1);
    cmd.BuildSizeCommand(out, vertical, horizontal);
    CStringEx spacing;
    // The spacing follows from the current font's cell height, so a font change has to be built
    // before the size. Factor 2 gives 32 dots with the 8x16 font and 16 with 6x8.
    cmd.BuildLineSpacingCommand(spacing, vertical * m_cellHeight);
    append(out, spacing);
    m_horizontal = horizontal;
    m_vertical = vertical;
    return 0;
}

LONG CGraphicWindow::BuildFont(CStringEx& out, LONG font, LONG vertical)
{
    const CDispCmd cmd(1);
    if (cmd.BuildFontCommand(out, font) < 0) return -1;
    m_cellWidth = font == kFont6x8 ? 6 : 8;
    m_cellHeight = font == kFont6x8 ? 8 : 16;
    CStringEx spacing;
    cmd.BuildLineSpacingCommand(spacing, vertical * m_cellHeight);
    append(out, spacing);
    return 0;
}

LONG CGraphicWindow::BuildAttributeChange(CStringEx& out, LONG newWord, LONG oldWord)
{
    CDispCmd(1).BuildAttributeChange(out, newWord, oldWord);
    // Only bits that differ lead to font and size commands. Callers that do not know the display's
    // state pass the complement of the new word as the old one: then all bits differ and both
    // commands are built. Building them also changes the window's working cell size and factors,
    // which is why the redraw methods save and restore those.
    const LONG differ = newWord ^ oldWord;
    CStringEx part;
    // The font goes before the size because BuildCharacterSize reads the cell height that
    // BuildFont sets.
    if (differ & attr::kSmallFont) {
        BuildFont(part, smallFont(newWord) ? kFont6x8 : kFont8x16, verticalOf(newWord));
        append(out, part);
    }
    if (differ & 0xFF000) {
        BuildCharacterSize(part, horizontalOf(newWord), verticalOf(newWord));
        append(out, part);
    }
    return static_cast<LONG>(out.size());
}

// Besides building the commands this puts the working measures back to the window's own font at
// single size, so the members match what the display will have after the bytes are sent.
LONG CGraphicWindow::BuildAttributeReset(CStringEx& out)
{
    const CDispCmd cmd(1);
    CStringEx part;
    cmd.BuildAttributeReset(out);
    BuildFont(part, m_font, 1);
    append(out, part);
    BuildCharacterSize(part, 1, 1);
    append(out, part);
    return static_cast<LONG>(out.size());
}

void CGraphicWindow::restore(const Working& w)
{
    m_cellWidth = w.cellWidth;
    m_cellHeight = w.cellHeight;
    m_horizontal = w.horizontal;
    m_vertical = w.vertical;
}

// ---- cells and backup ----

void CGraphicWindow::ClearCells()
{
    // A first byte of 0 marks a cell where no character starts. Bitmap rectangles are kept apart
    // from the cells and have to be dropped together with them, or a later redraw would bring the
    // pictures back.
    std::fill(m_cells.begin(), m_cells.end(), Cell{resetWord(m_word), 0, 0, {}});
    if (m_bitmaps) m_bitmaps->ClearRects();
}

// ---- bitmaps ----

LONG CGraphicWindow::StopThread()
{
    const LONG rc = CDispWindow::StopThread();
    if (m_bitmaps) m_bitmaps->ClearRects();
    return rc;
}

LONG CGraphicWindow::AddBitmapRect(LONG number, LONG row, LONG column)
{
    return m_bitmaps ? m_bitmaps->AddRect(number, row, column) : OPOS_E_ILLEGAL;
}

LONG CGraphicWindow::BuildBitmapsInRect(const LONG (&rect)[4], CStringEx& out) const
{
    if (!m_bitmaps) return OPOS_SUCCESS;
    // The visible part is given in window dots, as the rectangle is, so the scroll offsets are
    // added here. Both rectangles are ordered left, top, right, bottom.
    const CDispBmpInfo::Rect visible{m_hOffset, m_vOffset, m_hOffset + viewportWidth(), m_vOffset + viewportHeight()};
    return m_bitmaps->BuildRegion(out, visible, {rect[0], rect[1], rect[2], rect[3]});
}

void CGraphicWindow::shiftBitmaps(ScrollDirection direction, LONG count)
{
    if (!m_bitmaps) return;
    const bool vertical = direction == ScrollDirection::Up || direction == ScrollDirection::Down;
    // The last argument is the window's extent along the direction of the move: rows for up and
    // down, columns for left and right.
    m_bitmaps->ShiftRects(static_cast<LONG>(direction), count, vertical ? m_rows : m_columns);
}

void CGraphicWindow::SaveBackup()
{
    // One block: the cells are plain bytes.
    m_backup.resize(m_cells.size());
    if (!m_cells.empty()) std::memcpy(m_backup.data(), m_cells.data(), m_cells.size() * sizeof(Cell));
    m_backupRow = m_row;
    m_backupColumn = m_column;
}

// Cells are copied back only if the backup has the same size, while the cursor is restored in any
// case. Scroll offsets, the attribute word and bitmap rectangles are not part of the backup.
void CGraphicWindow::RestoreBackup()
{
    if (m_backup.size() == m_cells.size() && !m_cells.empty())
        std::memcpy(m_cells.data(), m_backup.data(), m_cells.size() * sizeof(Cell));
    m_row = m_backupRow;
    m_column = m_backupColumn;
}

// ---- text entry points ----

LONG CGraphicWindow::DisplayText(const BYTE* data, LONG length, LONG attribute)
{
    const LONG rc = PutText(m_row, m_column, data, length, attribute);
    rc == OPOS_SUCCESS ? SaveBackup() : RestoreBackup();
    return rc;
}

LONG CGraphicWindow::DisplayTextAt(LONG row, LONG column, const BYTE* data, LONG length, LONG attribute)
{
    LONG rc = OPOS_SUCCESS;
    if (row < 0 || row >= m_rows) {
        setExtended(winerr::kRowOutside);
        rc = OPOS_E_ILLEGAL;
    }
    // A column equal to m_columns is accepted: it is the position just behind the last dot column.
    // If row and column are both outside, the column's code is the one that remains.
    if (column < 0 || column > m_columns) {
        setExtended(winerr::kColumnOutside);
        rc = OPOS_E_ILLEGAL;
    }
    if (rc != OPOS_SUCCESS) return rc;
    rc = PutText(row, column, data, length, attribute);
    // A text placed by position reports the two outside codes raised by 2, which tells them apart
    // from the codes of DisplayText.
    if (rc != OPOS_SUCCESS &&
        (ResultCodeExtended() == winerr::kRowOutside || ResultCodeExtended() == winerr::kColumnOutside))
        setExtended(ResultCodeExtended() + 2);
    rc == OPOS_SUCCESS ? SaveBackup() : RestoreBackup();
    return rc;
}

// The output mode decides as in every window; the text is parsed into the dot cells here. The
// teletype keeps no snapshot of dot cells: a refresh while it types sends no characters.
LONG CGraphicWindow::PutText(LONG row, LONG column, const BYTE* data, LONG length, LONG attribute)
{
    setExtended(0);
    // Attributes 2 and 3 are the reversed ones.
    m_reverse = attribute == 2 || attribute == 3;
    const TextRoute route = routeText();
    if (route == TextRoute::Refused) return OPOS_E_ILLEGAL;
    if (route != TextRoute::Fill) {
        if (const LONG rc = redrawAfterMarquee(); rc != OPOS_SUCCESS) return rc;
    }
    // Queued text sets its blink mode when its first character goes out.
    if (route != TextRoute::Queue && m_sink->SetBlinkState(attribute, 0) != 0) {
        setExtended(winerr::kColumnOutside);
        return OPOS_E_ILLEGAL;
    }
    // Parsing may change the working measures and the bitmaps shown, so both are saved first. The
    // refuse function puts them back but not the cells; that is left to RestoreBackup in the entry
    // points, and a new caller of PutText has to do the same.
    const Working before = working();
    CDispBmpInfo::Shown shown;
    if (m_bitmaps) shown = m_bitmaps->SaveShown();
    auto refuse = [&](LONG extended) {
        restore(before);
        if (m_bitmaps) m_bitmaps->RestoreShown(std::move(shown));
        setExtended(extended);
        return OPOS_E_ILLEGAL;
    };
    // Parsing works on a copy of the attribute word. m_word takes the result once the text was
    // queued or sent, so a failed text does not change the attribute of the next one.
    LONG word = m_word;
    CStringEx bytes;
    const LONG positionEach = route == TextRoute::Queue ? 1 : 0;
    // While a marquee is filled the bytes are dropped and a text that does not fit is kept as far
    // as it went.
    if (ParseText(row, column, word, data, length, bytes, positionEach) < 0 && route != TextRoute::Fill)
        return refuse(winerr::kRowOutside);
    if (route == TextRoute::Queue && enqueueTeletype(bytes, attribute) != OPOS_SUCCESS)
        return refuse(winerr::kBusy);
    // The cursor moves before the bytes are sent. If sending fails, the entry point's
    // RestoreBackup returns it to its old place.
    if (GetProperty(winprop::kCursorUpdate)) {
        m_row = row;
        m_column = column;
    }
    if (route == TextRoute::Fill) return OPOS_SUCCESS;
    if (route == TextRoute::Queue) {
        m_word = word;
        return OPOS_SUCCESS;
    }
    // Sent text ends with the reset commands, so the display does not stay in the attribute of the
    // last character.
    CStringEx reset;
    BuildAttributeReset(reset);
    append(bytes, reset);
    const LONG rc = sendReporting(bytes);
    if (rc == OPOS_SUCCESS) m_word = word;
    else if (m_bitmaps) m_bitmaps->RestoreShown(std::move(shown));
    return rc;
}

LONG CGraphicWindow::ClearText()
{
    switch (routeText()) {
    case TextRoute::Refused: return OPOS_E_ILLEGAL;
    case TextRoute::Fill:
        // Nothing is sent: the marquee shows the cells.
        ClearCells();
        m_row = m_column = 0;
        HomeViewport();
        SaveBackup();
        return OPOS_SUCCESS;
    // Text still waiting is dropped before the window is cleared; otherwise it would be typed into
    // the empty window afterwards.
    case TextRoute::Queue: dropQueuedText(); break;
    case TextRoute::Show: break;
    }
    const LONG rc = Clear();
    rc == OPOS_SUCCESS ? SaveBackup() : RestoreBackup();
    return rc;
}

LONG CGraphicWindow::RefreshWindow()
{
    // With characters still waiting to be typed, an empty block is sent in place of a redraw: just
    // the prefix that selects the area goes out.
    if (m_outputMode == OutputMode::Teletype && m_teletype->HasPending()) return sendReporting({});
    return CDispWindow::RefreshWindow();
}

LONG CGraphicWindow::Clear()
{
    ClearCells();
    m_row = m_column = 0;
    m_vOffset = m_hOffset = 0;
    CStringEx clear;
    clear.push_back(kClearDisplay);
    return sendReporting(clear);
}

LONG CGraphicWindow::ScrollText(LONG direction, LONG units)
{
    if (scrollRefused()) return OPOS_E_ILLEGAL;
    const LONG rc = Scroll(direction, units);
    rc == OPOS_SUCCESS ? SaveBackup() : RestoreBackup();
    return rc;
}

LONG CGraphicWindow::Scroll(LONG direction, LONG count)
{
    if (count < 0) {
        setExtended(winerr::kColumnOutside);
        return OPOS_E_ILLEGAL;
    }
    if (const LONG rc = redrawAfterMarquee(); rc != OPOS_SUCCESS) return rc;
    const LONG h = viewportHeight(), w = viewportWidth();
    switch (static_cast<ScrollDirection>(direction)) {
    case ScrollDirection::Up:
        // A window higher than its viewport moves the offset and keeps its cells. With 100 rows
        // and a viewport of 64 the offset ends at 36, so scrolling up by 10 from 30 stops there.
        // In a window of the viewport's height the cells move, and what leaves it is lost.
        if (m_rows > h) m_vOffset = std::min(m_vOffset + count, m_rows - h);
        else ScrollCells(ScrollDirection::Up, std::min(count, h));
        break;
    case ScrollDirection::Down:
        if (m_rows > h) m_vOffset = std::max(m_vOffset - count, 0);
        else ScrollCells(ScrollDirection::Down, std::min(count, h));
        break;
    case ScrollDirection::Left:
        if (m_columns > w) m_hOffset = std::min(m_hOffset + count, m_columns - w);
        else ScrollCells(ScrollDirection::Left, std::min(count, w));
        break;
    case ScrollDirection::Right:
        if (m_columns > w) m_hOffset = std::max(m_hOffset - count, 0);
        else ScrollCells(ScrollDirection::Right, std::min(count, w));
        break;
    default: setExtended(winerr::kRowOutside); return OPOS_E_ILLEGAL;
    }
    return Redraw();
}

void CGraphicWindow::ScrollUpRows(LONG count)
{
    const LONG n = std::clamp(count, LONG{0}, m_rows);
    const Cell empty{resetWord(m_word), 0, 0, {}};
    // The rows that stay are moved as one block, and memmove is needed because source and target
    // overlap. A character whose top row leaves the window disappears whole, as it is stored in
    // that row alone. With n equal to m_rows nothing is moved and all cells become empty.
    const size_t moved = static_cast<size_t>(m_rows - n) * static_cast<size_t>(m_columns);
    std::memmove(m_cells.data(), m_cells.data() + index(n, 0), moved * sizeof(Cell));
    std::fill(m_cells.begin() + static_cast<std::ptrdiff_t>(moved), m_cells.end(), empty);
    shiftBitmaps(ScrollDirection::Up, n);
}

void CGraphicWindow::ScrollCells(ScrollDirection direction, LONG count)
{
    const Working before = working();
    const Cell empty{resetWord(m_word), 0, 0, {}};
    const size_t width = static_cast<size_t>(m_columns);
    switch (direction) {
    case ScrollDirection::Up: ScrollUpRows(count); break;
    case ScrollDirection::Down: {
        const LONG n = std::clamp(count, LONG{0}, m_rows);
        // Characters that would pass the last row go.
        for (LONG r = 0; r < m_rows; ++r) {
            // Removal has to come before the move, while r is still the old row. In a window of 64
            // rows moved down by 10, a character 16 dots high at row 40 would end at 66 and is
            // emptied; at row 38 it ends at exactly 64 and stays.
            Cell* row = rowCells(r);
            for (size_t c = 0; c < width; ++c)
                if (row[c].first && r + n + heightOf(row[c]) > m_rows) row[c] = empty;
        }
        const size_t moved = static_cast<size_t>(m_rows - n) * width;
        std::memmove(m_cells.data() + index(n, 0), m_cells.data(), moved * sizeof(Cell));
        std::fill(m_cells.begin(), m_cells.begin() + static_cast<std::ptrdiff_t>(index(n, 0)), empty);
        shiftBitmaps(direction, n);
        break;
    }
    case ScrollDirection::Left: {
        const size_t n = static_cast<size_t>(std::clamp(count, LONG{0}, m_columns));
        for (LONG r = 0; r < m_rows; ++r) {
            Cell* row = rowCells(r);
            std::memmove(row, row + n, (width - n) * sizeof(Cell));
            std::fill(row + (width - n), row + width, empty);
        }
        shiftBitmaps(direction, static_cast<LONG>(n));
        break;
    }
    case ScrollDirection::Right: {
        const size_t n = static_cast<size_t>(std::clamp(count, LONG{0}, m_columns));
        for (LONG r = 0; r < m_rows; ++r) {
            Cell* row = rowCells(r);
            // The same test as for rows, against the right edge: in 256 columns moved by 4, a
            // character 8 dots wide stays at column 244 and goes at 245.
            for (size_t c = 0; c < width; ++c)
                if (row[c].first && c + n + static_cast<size_t>(widthOf(row[c])) > width) row[c] = empty;
            std::memmove(row + n, row, (width - n) * sizeof(Cell));
            std::fill(row, row + n, empty);
        }
        shiftBitmaps(direction, static_cast<LONG>(n));
        break;
    }
    }
    restore(before);
}

// ---- redrawing ----

LONG CGraphicWindow::BuildRow(CStringEx& out, LONG windowRow, LONG visibleRow, LONG attribute, LONG allAttributes)
{
    out.clear();
    const Cell* row = rowCells(windowRow);
    const LONG vh = viewportHeight(), vw = viewportWidth();
    const LONG end = std::min(m_hOffset + vw, m_columns);
    LONG current = attribute;
    CStringEx part;
    for (LONG c = m_hOffset; c < end; ++c) {
        const Cell& cell = row[c];
        // Characters are drawn whole or not at all. With a viewport of 64 dots, one 16 dots high
        // is left out from visible row 49 on, since it would end at 65.
        if (!cell.first || visibleRow + heightOf(cell) > vh || c - m_hOffset + widthOf(cell) > vw) continue;
        BuildPosition(part, visibleRow, c - m_hOffset);
        append(out, part);
        if (allAttributes || cell.attribute != current) {
            BuildAttributeChange(part, cell.attribute, allAttributes ? ~cell.attribute : current);
            append(out, part);
        }
        current = cell.attribute;
        out.push_back(cell.first);
        if (cell.second) out.push_back(cell.second);
    }
    // The attribute last sent is handed back so that the next row can start from it and send just
    // the changes.
    return current;
}

LONG CGraphicWindow::BuildScreen(CStringEx& out)
{
    const Working before = working();
    out.assign(1, kClearDisplay);
    // Nothing is known of the display's attribute: the screen starts with every command of the
    // plain word of the character set (blink and reverse off, the set, font and size), and each
    // character then sends what it changes.
    const LONG plain = attr::characterSet(m_sink->CharacterSet());
    CStringEx row, position;
    BuildAttributeChange(row, plain, ~plain);
    append(out, row);
    LONG current = plain;
    for (LONG v = 0; v < viewportHeight() && m_vOffset + v < m_rows; ++v) {
        current = BuildRow(row, m_vOffset + v, v, current, 0);
        // Dot rows in which no character starts add nothing, not even a position.
        if (row.empty()) continue;
        BuildPosition(position, v, 0);
        append(out, position);
        append(out, row);
    }
    restore(before);
    return current;
}

LONG CGraphicWindow::Redraw()
{
    CStringEx bytes;
    // BuildScreen overwrites the buffer and begins with the clear command, so the bitmaps must be
    // added after it.
    BuildScreen(bytes);
    const LONG visible[4] = {m_hOffset, m_vOffset, m_hOffset + viewportWidth(), m_vOffset + viewportHeight()};
    BuildBitmapsInRect(visible, bytes);
    const LONG rc = sendReporting(bytes);
    // Cleared only once the redraw went out; after a failure the marquee's picture still counts as
    // being on the display.
    if (rc == OPOS_SUCCESS) m_marqueeShown = false;
    return rc;
}

LONG CGraphicWindow::RedrawBand(CStringEx& out, LONG band, LONG attribute, LONG allAttributes)
{
    const Working before = working();
    const LONG vh = viewportHeight(), vw = viewportWidth();
    // The band lies at the lower edge, and a character belongs to it if any part reaches in. With
    // a viewport of 64 and a band of 16 the band starts at 48: a character 16 dots high at row 40
    // ends at 56 and is drawn, one at row 32 ends at 48 and is not.
    const LONG bandTop = vh - band;
    LONG current = attribute;
    LONG nextColumn = -1, lastRow = -1;
    CStringEx part;
    for (LONG v = 0; v < vh && m_vOffset + v < m_rows; ++v) {
        const Cell* row = rowCells(m_vOffset + v);
        const LONG end = std::min(m_hOffset + vw, m_columns);
        for (LONG c = m_hOffset; c < end; ++c) {
            const Cell& cell = row[c];
            if (!cell.first) continue;
            const LONG lower = v + heightOf(cell);
            if (lower <= bandTop || lower > vh || c - m_hOffset + widthOf(cell) > vw) continue;
            // A character that starts where the last one ended, on the same row, needs no position
            // of its own. With allAttributes the full set of commands is sent at the start of such
            // a run, and within it just the changes.
            const bool follows = v == lastRow && c == nextColumn;
            if (!follows) {
                BuildPosition(part, v, c - m_hOffset);
                append(out, part);
            }
            if ((allAttributes && !follows) || cell.attribute != current) {
                BuildAttributeChange(part, cell.attribute, allAttributes && !follows ? ~cell.attribute : current);
                append(out, part);
            }
            current = cell.attribute;
            out.push_back(cell.first);
            if (cell.second) out.push_back(cell.second);
            lastRow = v;
            nextColumn = c + widthOf(cell);
        }
    }
    const LONG rect[4] = {m_hOffset, m_vOffset + bandTop, m_hOffset + vw, m_vOffset + vh};
    BuildBitmapsInRect(rect, out);
    restore(before);
    return current;
}

// ---- cursor and properties ----

BYTE CGraphicWindow::ReadCharacterAtCursor() const
{
    // The cursor may stand behind the last column, where there is no cell to read.
    if (m_column >= m_columns || m_cells.empty()) return 0;
    const Cell* row = m_cells.data() + index(m_row, 0);
    if (row[m_column].first) return row[m_column].first;
    // Looks left for the nearest character start. Its second byte is returned only when the cursor
    // is exactly half its width further on: for a double-byte character 16 dots wide at column 40,
    // column 48 gives the second byte and column 44 gives 0.
    for (LONG c = m_column - 1; c >= 0; --c) {
        if (!row[c].first) continue;
        if (row[c].second && widthOf(row[c]) / 2 == m_column - c) return row[c].second;
        return 0;
    }
    return 0;
}

LONG CGraphicWindow::GetProperty(LONG index) const
{
    switch (index) {
    case winprop::kCursorColumn: return m_column;
    case winprop::kCursorRow: return m_row;
    default: return CDispWindow::GetProperty(index);
    }
}

LONG CGraphicWindow::SetProperty(LONG index, LONG value)
{
    if (index != winprop::kCursorColumn && index != winprop::kCursorRow) return CDispWindow::SetProperty(index, value);
    // The column may equal m_columns, one past the last dot, while the row must lie inside the
    // window.
    const LONG limit = index == winprop::kCursorColumn ? m_columns : m_rows - 1;
    if (value < 0 || value > limit) {
        setExtended(winerr::kIllegalValue);
        return OPOS_E_ILLEGAL;
    }
    (index == winprop::kCursorColumn ? m_column : m_row) = value;
    // A cursor the application moved stays where it was put when a later text fails.
    m_backupRow = m_row;
    m_backupColumn = m_column;
    return OPOS_SUCCESS;
}

LONG CGraphicWindow::CreateMarqueeTeletype()
{
    // Existing objects are kept, so calling this again does not lose their state.
    if (!m_teletype) m_teletype = std::make_unique<CGTeletypeInfo>();
    if (!m_marquee) m_marquee = std::make_unique<CGMarqueeInfo>();
    return OPOS_SUCCESS;
}

// The cast relies on m_marquee having been made by CreateMarqueeTeletype. The marquee gets a
// pointer to the vector, not to its data, so it still finds the cells after Initialize assigns
// them anew.
void CGraphicWindow::GiveCellsToMarquee() { static_cast<CGMarqueeInfo&>(*m_marquee).SetDotCells(&m_cells); }

}   // namespace linedisplay
