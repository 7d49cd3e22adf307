#include "graphicdisplay/CDispWindow.h"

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

namespace {

constexpr LONG kUnicode = 997;
constexpr LONG kWordModeBit = 1 << 21;
constexpr BYTE LF = 0x0A, CR = 0x0D, ESC = 0x1B, FF = 0x0C;
// Overwrite mode around a line feed that the display carries out itself: US 2 (vertical scroll
// mode), the feed, US 1 (overwrite mode).
constexpr BYTE kLineFeedInView[] = {0x1F, 0x02, CR, LF, 0x1F, 0x01};
constexpr BYTE kScrollUpInView[] = {0x1F, 0x02, LF, 0x1F, 0x01};

enum : LONG { ScrollUp = 1, ScrollDown = 2, ScrollLeft = 3, ScrollRight = 4 };
enum : LONG {
    PropDeviceEnabled = 3,
    PropColumns = 5002,
    PropCursorColumn = 5004,
    PropCursorRow = 5005,
    PropCursorUpdate = 5006,
    PropInterCharacterWait = 5012,
    PropMarqueeRepeatWait = 5013,
    PropMarqueeType = 5014,
    PropMarqueeUnitWait = 5015,
    PropRows = 5016,
    PropMarqueeFormat = 5017,
    PropCursorType = 5019
};
// A frame the display refused goes again after this pause.
constexpr std::uint32_t kResendPauseMs = 10;

void append(CStringEx& out, const CStringEx& more) { out.insert(out.end(), more.begin(), more.end()); }
template <size_t N> void append(CStringEx& out, const BYTE (&bytes)[N])
{
    out.insert(out.end(), bytes, bytes + N);
}

}   // namespace

// ---- CDispData

void CDispData::Set(const BYTE* bytes, LONG count, LONG word, DWORD colour)
{
    std::memset(m_bytes, 0, sizeof m_bytes);
    if (count >= 1 && count <= 4) std::memcpy(m_bytes, bytes, static_cast<size_t>(count));
    m_word = word;
    m_colour = colour;
}

CDispData CDispData::Blank(LONG word, DWORD colour)
{
    CDispData d;
    const BYTE blank = kBlank;
    d.Set(&blank, 1, word, colour);
    return d;
}

bool CDispData::IsDoubleByteSet() const
{
    const LONG set = m_word & kCharsetMask;
    return set == 932 || set == 936;
}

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

CDispWindow::~CDispWindow()
{
    if (m_open) Close();
    stopEffectThread();
}

LONG CDispWindow::Create(LONG viewportRow, LONG viewportColumn, LONG viewportHeight, LONG viewportWidth,
                         LONG rows, LONG columns, CCommonProperty* properties, COutputDisp* output,
                         CDispFont* fonts, CDispLayout* layout)
{
    m_rows = rows;
    m_columns = columns;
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
    CreateEffects();
    if (m_cells.empty()) {
        m_cells.assign(static_cast<size_t>(m_rows), Row());
        m_backup.assign(static_cast<size_t>(m_rows), Row());
    }
    if (LONG rc = OpenDeviceWindow(); rc != OPOS_SUCCESS) return rc;
    ClearBuffer();
    m_rowOffset = m_columnOffset = 0;
    m_cursorRow = m_cursorColumn = 0;
    SaveState();
    return OPOS_SUCCESS;
}

LONG CDispWindow::OpenDeviceWindow()
{
    if (m_window != 0) {
        CStringEx block;
        if (standardMode())
            CDispCmd().MakeDefineWindow(block, m_window, m_viewport.left, m_viewport.top, m_viewport.right,
                                        m_viewport.bottom, WindowForm::Standard);
        LONG ext = 0;
        const LONG rc = m_output->SendToDisplay(block, m_window, ext);
        if (rc != OPOS_SUCCESS) return fail(rc, ext);
    }
    m_open = true;
    if (!m_effectThread.joinable()) m_effectThread = plat::spawnThread([this] { EffectThreadProc(); });
    return OPOS_SUCCESS;
}

LONG CDispWindow::Close()
{
    // The effect thread must not send in the window's slot while the window is deleted.
    PauseEffects();
    m_open = false;
    if (LONG rc = CloseDeviceWindow(); rc != OPOS_SUCCESS) return rc;
    m_teletype.reset();
    m_marquee.reset();
    m_cells.clear();
    m_backup.clear();
    return OPOS_SUCCESS;
}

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

void CDispWindow::MakeCursorCommand(CStringEx& out, LONG row, LONG column) const
{
    if (!standardMode()) {
        row += m_viewport.top;
        column += m_viewport.left;
    }
    CDispCmd().MakeCursorPosition(out, row, column);
}

LONG CDispWindow::ComposeAttribute(LONG mode, LONG word, LONG set)
{
    if (mode == 0) return word & ~kWordModeBit;
    if (mode == 1) return (word & ~CDispData::kCharsetMask) | (set & CDispData::kCharsetMask);
    return word;
}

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
    return m_doubleByte && (set == 932 || set == 936);
}

bool CDispWindow::IsLeadByte(BYTE b) const
{
    switch (outputCharset()) {
    case 932: return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case 936: return b >= 0xA1 && b <= 0xFE;
    default: return false;
    }
}

bool CDispWindow::IsTrailByte(BYTE b) const
{
    switch (outputCharset()) {
    case 932: return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
    case 936: return b >= 0xA1 && b <= 0xFE;
    default: return false;
    }
}

LONG CDispWindow::RenderViewport(CStringEx& out)
{
    LONG word = ComposeAttribute(0, outputCharset(), 0);
    out.clear();
    MakeCharsetCommand(out, word, ~word);
    const LONG height = m_viewport.bottom - m_viewport.top;
    for (LONG i = 0; i < height; ++i) {
        CStringEx row;
        word = RenderRow(row, i + m_rowOffset, word, i, false);
        if (row.empty()) continue;
        CStringEx at;
        MakeCursorCommand(at, i, 0);
        append(out, at);
        append(out, row);
    }
    return word;
}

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
        if (cell.Word() != word || perCharacter) {
            MakeCharsetCommand(out, cell.Word(), perCharacter ? ~cell.Word() : word);
            word = cell.Word();
        }
        if (c == m_columnOffset || cell.Colour() != previousColour) {
            MakeColorCommand(out, cell.Colour());
            previousColour = cell.Colour();
        }
        out.insert(out.end(), cell.Bytes(), cell.Bytes() + cell.Length());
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
    if (rc == OPOS_SUCCESS) m_effectShown = false;
    setExtended(ext);
    return rc;
}

// ---- cells

void CDispWindow::ClearBuffer()
{
    const CDispData blank = CDispData::Blank(ComposeAttribute(0, m_word, 0), 0xFFFFFF);
    for (Row& row : m_cells) row.assign(static_cast<size_t>(m_columns), blank);
}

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

void CDispWindow::ScrollCells(LONG direction, BYTE fill, LONG units)
{
    CDispData cell;
    cell.Set(&fill, 1, ComposeAttribute(0, outputCharset(), 0), m_colour);
    const Row blankRow(static_cast<size_t>(m_columns), cell);
    switch (direction) {
    case ScrollUp:
        for (LONG i = 0; i < std::min(units, m_rows); ++i) {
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
            row.erase(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(n));
            row.insert(row.end(), n, cell);
        }
        break;
    }
    case ScrollRight: {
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

// ---- text

CStringEx CDispWindow::StripEscapeSequences(const BYTE* text, LONG length)
{
    CStringEx out;
    for (LONG i = 0; i < length;) {
        if (text[i] == ESC && i + 2 < length && text[i + 1] == '|') {
            LONG j = i + 2;
            while (j < length && ((text[j] >= '0' && text[j] <= '9') || (text[j] >= 'a' && text[j] <= 'z')))
                ++j;
            if (j < length && text[j] >= 'A' && text[j] <= 'Z') {
                i = j + 1;
                continue;
            }
        }
        out.push_back(text[i++]);
    }
    return out;
}

bool CDispWindow::Placement::inView(LONG r, LONG c) const
{
    return r >= top && r < bottom && c >= left && c < right;
}

CDispWindow::Placement CDispWindow::BeginPlacement(LONG& word, bool perCharacter)
{
    Placement p;
    p.left = m_columnOffset;
    p.top = m_rowOffset;
    p.right = p.left + (m_viewport.right - m_viewport.left);
    p.bottom = p.top + (m_viewport.bottom - m_viewport.top);
    p.perCharacter = perCharacter;
    m_positioning = true;
    word = ComposeAttribute(1, word, outputCharset());
    p.segments.resize(1);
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
        MakeCursorCommand(fresh, p.bottom - p.top - 1, 0);
        append(fresh, kScrollUpInView);
        rendered = RenderRow(fresh, p.bottom - 1, m_rowStartWord, p.bottom - p.top - 1, p.perCharacter);
    }
    p.replacedOnce = true;
    p.segments.back() = fresh;
    m_emittedWord = m_rowStartWord = rendered;
    m_positioning = true;
}

// What was built before the first scroll stays; what was built since a scroll is settled when the
// next one comes (or the text ends), before the cells move again: the picture must show the cells
// the display is to have at that point.
void CDispWindow::ScrollPlacement(Placement& p)
{
    if (p.scrolls > 0) ReplacePlacedSegment(p);
    ScrollCells(ScrollUp, CDispData::kBlank, 1);
    ++p.scrolls;
    p.segments.emplace_back();
}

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
    Row* cells = &m_cells[static_cast<size_t>(row)];
    if (column >= 1 && (*cells)[static_cast<size_t>(column - 1)].IsWide(*m_fonts))
        (*cells)[static_cast<size_t>(column - 1)] = CDispData::Blank(word, m_colour);
    if (column + width > m_columns) {
        for (LONG c = column; c < m_columns; ++c) (*cells)[static_cast<size_t>(c)] = CDispData::Blank(word, m_colour);
        m_positioning = true;
        column = 0;
        NextPlacedRow(p, row);
        cells = &m_cells[static_cast<size_t>(row)];
    }
    (*cells)[static_cast<size_t>(column)] = cell;
}

// A cell wholly in the viewport becomes output (behind the cursor command and the character-set
// change it needs); one outside makes the next visible one position the cursor again.
void CDispWindow::EmitPlacedCell(Placement& p, LONG row, LONG column, LONG word, const CDispData& cell, LONG width)
{
    if (!p.inView(row, column) || !p.inView(row, column + width - 1)) {
        m_positioning = true;
        return;
    }
    CStringEx& sink = p.segments.back();   // a scroll before may have begun a new segment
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
    if (p.pendingScroll) ScrollPlacement(p);
    if (p.scrolls > 0) ReplacePlacedSegment(p);

    result.clear();
    for (const CStringEx& s : p.segments) append(result, s);
    return p.scrolls;
}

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
    LONG workRow = row, workColumn = column, workWord = m_word;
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
    if (m_cursorUpdate) {
        m_cursorRow = workRow;
        m_cursorColumn = workColumn;
    }
    LONG ext = 0;
    const LONG rc = SendToDevice(out, ext);
    if (rc == OPOS_SUCCESS) {
        m_word = workWord;
        m_marquee->Reset();
    }
    row = workRow;
    column = workColumn;
    setExtended(ext);
    return rc;
}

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

LONG CDispWindow::WriteTeletype(LONG& row, LONG& column, const CStringEx& text, LONG attribute)
{
    LONG workRow = row, workColumn = column, workWord = m_word;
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
    if (column < 0 || column > m_columns) return fail(OPOS_E_ILLEGAL, badArgument(2));
    if (row < 0 || row >= m_rows) return fail(OPOS_E_ILLEGAL, badArgument(1));
    const LONG rc = WriteText(row, column, text, length, attribute);
    if (rc != OPOS_SUCCESS) {
        const LONG ext = m_properties->GetNumber(7);
        if (ext == badArgument(1) || ext == badArgument(2)) setExtended(ext + 2);
        RestoreState();
    } else {
        SaveState();
    }
    return rc;
}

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

LONG CDispWindow::RefreshWindow()
{
    if (m_marqueeType == CMarqueeInfo::TypeInit) {
        const LONG rc = Redraw();
        if (rc == OPOS_SUCCESS) m_marquee->Reset();
        return rc;
    }
    if (m_marqueeType != CMarqueeInfo::TypeNone) return fail(OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE);
    LONG rc;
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

LONG CDispWindow::FlushOutput()
{
    PauseEffects();
    LONG ext = 0;
    const LONG rc = SendToDevice(CStringEx(), ext);
    if (rc != OPOS_SUCCESS) setExtended(ext);
    return rc;
}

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

LONG CDispWindow::DoScroll(LONG direction, LONG units)
{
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

LONG CDispWindow::PackCharacter(const BYTE* bytes, LONG count)
{
    LONG v = 0;
    for (LONG i = 0; i < std::min(count, LONG{4}) && bytes[i]; ++i)
        v |= static_cast<LONG>(bytes[i]) << (8 * i);
    return v;
}

LONG CDispWindow::ReadCharacterAtCursor()
{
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

// ---- properties and colours

LONG CDispWindow::GetPropertyNumber(LONG index)
{
    switch (index) {
    case PropColumns: return m_columns;
    case PropCursorColumn: return m_cursorColumn;
    case PropCursorRow: return m_cursorRow;
    case PropCursorUpdate: return m_cursorUpdate;
    case PropRows: return m_rows;
    case PropCursorType: return m_cursorType;
    case PropInterCharacterWait: return m_enabled ? m_interCharacterWait.load() : m_shadowInterCharacterWait;
    case PropMarqueeRepeatWait: return m_enabled ? m_marqueeRepeatWait.load() : m_shadowRepeatWait;
    case PropMarqueeType: return m_enabled ? m_marqueeType.load() : m_shadowType;
    case PropMarqueeUnitWait: return m_enabled ? m_marqueeUnitWait.load() : m_shadowUnitWait;
    case PropMarqueeFormat: return m_enabled ? m_marqueeFormat.load() : m_shadowFormat;
    default: return 0;
    }
}

bool CDispWindow::showsWholeWindow() const
{
    return m_viewport.right - m_viewport.left >= m_columns && m_viewport.bottom - m_viewport.top >= m_rows;
}

LONG CDispWindow::SetPropertyNumber(LONG index, LONG value)
{
    switch (index) {
    case PropDeviceEnabled:
        if (value != 0) {
            m_enabled = true;
            const std::vector<LONG> indexes = std::move(m_queuedIndexes), values = std::move(m_queuedValues);
            m_queuedIndexes.clear();
            m_queuedValues.clear();
            for (size_t i = 0; i < indexes.size(); ++i) SetPropertyNumber(indexes[i], values[i]);
            ResumeEffects();
        } else {
            m_enabled = false;
            m_queuedIndexes.clear();
            m_queuedValues.clear();
            m_shadowType = m_marqueeType;
            m_shadowFormat = m_marqueeFormat;
            m_shadowUnitWait = m_marqueeUnitWait;
            m_shadowRepeatWait = m_marqueeRepeatWait;
            m_shadowInterCharacterWait = m_interCharacterWait;
            PauseEffects();
        }
        return OPOS_SUCCESS;
    case PropCursorColumn:
        if (value < 0 || value > m_columns) return fail(OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE);
        m_cursorColumn = value;
        return OPOS_SUCCESS;
    case PropCursorRow:
        if (value < 0 || value >= m_rows) return fail(OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE);
        m_cursorRow = value;
        return OPOS_SUCCESS;
    case PropCursorUpdate: m_cursorUpdate = value; return OPOS_SUCCESS;
    case PropCursorType:
        if (value != m_cursorType) return fail(OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE);
        return OPOS_SUCCESS;
    case PropInterCharacterWait:
    case PropMarqueeRepeatWait:
    case PropMarqueeType:
    case PropMarqueeUnitWait:
    case PropMarqueeFormat: return SetEffectProperty(index, value);
    default: return OPOS_E_ILLEGAL;
    }
}

LONG CDispWindow::SetEffectProperty(LONG index, LONG value)
{
    const auto refuse = [this] { return fail(OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE); };
    const LONG vpWidth = m_viewport.right - m_viewport.left, vpHeight = m_viewport.bottom - m_viewport.top;
    switch (index) {
    case PropInterCharacterWait:
        if (value < 0) return refuse();
        break;
    case PropMarqueeRepeatWait:
    case PropMarqueeUnitWait:
        if (value < 0 || showsWholeWindow()) return refuse();
        break;
    case PropMarqueeType:
        if (showsWholeWindow()) return refuse();
        if ((value == CMarqueeInfo::TypeUp || value == CMarqueeInfo::TypeDown) && vpHeight >= m_rows)
            return refuse();
        if ((value == CMarqueeInfo::TypeLeft || value == CMarqueeInfo::TypeRight) && vpWidth >= m_columns)
            return refuse();
        break;
    case PropMarqueeFormat:
        if ((value != CMarqueeInfo::FormatWalk && value != CMarqueeInfo::FormatPlace) ||
            (vpWidth >= m_columns && vpHeight >= m_rows))
            return refuse();
        break;
    default: return OPOS_E_ILLEGAL;
    }
    if (!m_enabled) {
        switch (index) {
        case PropInterCharacterWait: m_shadowInterCharacterWait = value; break;
        case PropMarqueeRepeatWait: m_shadowRepeatWait = value; break;
        case PropMarqueeType: m_shadowType = value; break;
        case PropMarqueeUnitWait: m_shadowUnitWait = value; break;
        default: m_shadowFormat = value; break;
        }
        m_queuedIndexes.push_back(index);
        m_queuedValues.push_back(value);
        return OPOS_SUCCESS;
    }
    switch (index) {
    case PropInterCharacterWait: return SetInterCharacterWait(value);
    case PropMarqueeRepeatWait: m_marqueeRepeatWait = value; return OPOS_SUCCESS;
    case PropMarqueeUnitWait: m_marqueeUnitWait = value; return OPOS_SUCCESS;
    case PropMarqueeType: return SetMarqueeType(value);
    default:
        if (m_marquee->SetFormat(value) != OPOS_SUCCESS) return refuse();
        m_marqueeFormat = value;
        return OPOS_SUCCESS;
    }
}

LONG CDispWindow::SetInterCharacterWait(LONG value)
{
    m_interCharacterWait = value;
    if (value == 0 && m_effectMode == EffectTeletype) {
        m_effectMode = EffectNone;
        PauseEffects();
        if (!m_teletype->HasPending()) return OPOS_SUCCESS;
        // The rest of the text shows at once: the window's cells already hold all of it.
        CStringEx rest;
        m_teletype->NextFrame(rest, true);
        const LONG attribute = m_teletype->CurrentAttribute();
        m_teletype->Clear();
        m_output->SetBlinkState(attribute, false);
        return Redraw();
    }
    if (value != 0 && m_effectMode == EffectNone) {
        m_effectMode = EffectTeletype;
        ResumeEffects();
    }
    return OPOS_SUCCESS;
}

LONG CDispWindow::SetMarqueeType(LONG value)
{
    const auto stopTeletype = [this] {
        PauseEffects();
        if (m_effectMode == EffectTeletype) m_teletype->Clear();
    };
    if (value == CMarqueeInfo::TypeInit) {
        stopTeletype();
        m_effectMode = EffectMarqueeInit;
        if (LONG rc = m_marquee->SetType(value); rc != OPOS_SUCCESS) return fail(rc, OPOS_EX_OUT_OF_RANGE);
        m_marqueeType = value;
        return OPOS_SUCCESS;
    }
    if (value >= CMarqueeInfo::TypeUp && value <= CMarqueeInfo::TypeRight) {
        m_marquee->SetCells(&m_cells);
        if (LONG rc = m_marquee->SetType(value); rc != OPOS_SUCCESS) return fail(rc, OPOS_EX_OUT_OF_RANGE);
        stopTeletype();
        m_effectMode = EffectMarquee;
        m_effectShown = true;
        m_marqueeType = value;
        ResumeEffects();
        return OPOS_SUCCESS;
    }
    if (value != CMarqueeInfo::TypeNone) return fail(OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE);
    PauseEffects();
    if (LONG rc = m_marquee->SetType(value); rc != OPOS_SUCCESS) return fail(rc, OPOS_EX_OUT_OF_RANGE);
    const bool fromInit = m_effectMode == EffectMarqueeInit;
    m_marqueeType = value;
    LONG rc = OPOS_SUCCESS;
    if (fromInit) {
        m_rowOffset = m_columnOffset = 0;
        rc = Redraw();
        setExtended(0);
    }
    if (m_interCharacterWait != 0) {
        m_effectMode = EffectTeletype;
        ResumeEffects();
    } else {
        m_effectMode = EffectNone;
    }
    return rc;
}

// ---- the effect thread

void CDispWindow::PauseEffects()
{
    if (!m_effectThread.joinable()) return;
    std::unique_lock lock(m_effectLock);
    m_resume = false;
    m_wake = true;
    plat::notifyAll(m_effectSignal);
    while (!m_paused) plat::clock().waitUntil(m_effectSignal, lock, plat::kNever);
}

void CDispWindow::ResumeEffects()
{
    if (m_properties->GetNumber(PropDeviceEnabled) == 0) return;
    std::lock_guard lock(m_effectLock);
    m_wake = false;
    m_resume = true;
    plat::notifyAll(m_effectSignal);
}

void CDispWindow::rest()
{
    std::lock_guard lock(m_effectLock);
    m_resume = false;
}

void CDispWindow::stopEffectThread()
{
    if (!m_effectThread.joinable()) return;
    {
        std::lock_guard lock(m_effectLock);
        m_resume = m_wake = true;
        plat::notifyAll(m_effectSignal);
    }
    m_effectThread.join();
}

bool CDispWindow::waitWake(LONG ms)
{
    std::unique_lock lock(m_effectLock);
    const std::uint64_t deadline = plat::deadlineAfter(static_cast<DWORD>(std::max(ms, LONG{0})));
    while (!m_wake)
        if (!plat::clock().waitUntil(m_effectSignal, lock, deadline)) return m_wake;
    return true;
}

bool CDispWindow::sendEffectFrame(const CStringEx& frame)
{
    LONG ext = 0;
    m_lastFrame = frame;
    m_lastFailed = SendToDevice(frame, ext) != OPOS_SUCCESS;
    return !m_lastFailed;
}

bool CDispWindow::teletypePass()
{
    if (waitWake(m_interCharacterWait)) return true;
    if (m_lastFailed) return sendEffectFrame(CStringEx(m_lastFrame));
    CStringEx frame;
    if (m_teletype->Advance() != 0 || m_teletype->NextFrame(frame, false) != 0) {
        rest();
        return true;
    }
    if (m_teletype->TakeEntryStarted()) m_output->SetBlinkState(m_teletype->CurrentAttribute(), false);
    return sendEffectFrame(frame);
}

bool CDispWindow::marqueePass(LONG& cycleEnd)
{
    LONG wait = std::max(m_marqueeUnitWait.load(), GetMinimumUnitWait());
    if (cycleEnd) {
        m_marquee->Restart();
        wait = m_marqueeRepeatWait;
        cycleEnd = 0;
    }
    if (!m_open || waitWake(wait)) return true;
    if (m_lastFailed) return sendEffectFrame(CStringEx(m_lastFrame));
    if (m_marquee->Step(cycleEnd) != OPOS_SUCCESS) return true;
    CStringEx frame;
    m_marquee->GetFrame(frame);
    return sendEffectFrame(frame);
}

void CDispWindow::EffectThreadProc()
{
    plat::setThreadName("display effects");
    {
        std::lock_guard lock(m_effectLock);
        m_paused = false;
    }
    m_lastFailed = false;
    LONG cycleEnd = 0;
    while (m_open) {
        bool delivered = true;
        switch (m_effectMode) {
        case EffectTeletype: delivered = teletypePass(); break;
        case EffectMarquee: delivered = marqueePass(cycleEnd); break;
        default: rest(); break;
        }
        if (!delivered) plat::sleepMs(kResendPauseMs);
        std::unique_lock lock(m_effectLock);
        m_paused = true;
        plat::notifyAll(m_effectSignal);
        while (!m_resume && m_open) plat::clock().waitUntil(m_effectSignal, lock, plat::kNever);
        m_paused = false;
    }
    std::lock_guard lock(m_effectLock);
    m_paused = true;
    plat::notifyAll(m_effectSignal);
}

LONG CDispWindow::SetRowPatternColor(DWORD colour, LONG pattern)
{
    CStringEx block;
    CDispCmd().MakeRowPatternColor(block, colour, pattern);
    LONG ext = 0;
    const LONG rc = SendToDevice(block, ext);
    setExtended(ext);
    return rc;
}

LONG CDispWindow::SetRowColor(DWORD colour, LONG row)
{
    CStringEx block;
    CDispCmd().MakeRowColor(block, colour, row);
    LONG ext = 0;
    const LONG rc = SendToDevice(block, ext);
    setExtended(ext);
    return rc;
}

DispRect CDispWindow::GetViewport() const { return m_viewport; }

}   // namespace graphicdisplay
