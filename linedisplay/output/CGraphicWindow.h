// The graphic-mode window: geometry in dots on the display's 256 x 64 surface, a device window of
// its own defined when it starts, characters sent as dot positions, font, size and codes (the
// display draws the glyphs). Its cells are compact (one per dot: the character's bytes and the
// attribute word; the measures are derived from the word) and its backup is one block, so that a
// window of 1024 x 256 or 64 x 4096 dots costs a few MiB. Not thread-safe; the service calls it
// under its lock.
#pragma once

#include "linedisplay/output/CDispWindow.h"

#include <cstdint>
#include <vector>

namespace linedisplay {

class CDispBmpInfo;

class CGraphicWindow : public CDispWindow {
public:
    // One dot of the window: a character is kept in the dot of its top-left corner only.
    struct Cell {
        LONG attribute = 0;
        BYTE first = 0;    // 0: no character starts here
        BYTE second = 0;   // a double-byte character's trail byte
        BYTE spare[2] = {};
    };
    static_assert(sizeof(Cell) == 8);

    enum class SendFont { No, Yes };
    static constexpr LONG kFont8x16 = 10, kFont6x8 = 11;
    static constexpr LONG kSurfaceWidth = 256, kSurfaceHeight = 64;
    static constexpr LONG kMaxWindowHeight = 1024, kMaxWindowWidth = 4096;

    CGraphicWindow() = default;
    // The worker ends before the dot cells go: a running marquee reads them.
    ~CGraphicWindow() override { StopThread(); }
    LONG Create(LONG viewportRow, LONG viewportColumn, LONG viewportHeight, LONG viewportWidth, LONG rows, LONG columns,
                DisplaySink& sink, LONG enabled) override;
    LONG Initialize(LONG windowNumber) override;
    LONG DisplayText(const BYTE* data, LONG length, LONG attribute) override;
    LONG DisplayTextAt(LONG row, LONG column, const BYTE* data, LONG length, LONG attribute) override;
    LONG ClearText() override;
    LONG ScrollText(LONG direction, LONG units) override;
    // While text is still being typed only the output prefix goes out (the display keeps what
    // the teletype typed); otherwise as every window.
    LONG RefreshWindow() override;
    // Defines the device window again, then redraws (a running marquee: shows its current step).
    LONG Activate() override;
    // Pauses the worker, then releases the device window.
    LONG Deactivate() override;
    BYTE ReadCharacterAtCursor() const override;
    LONG GetProperty(LONG index) const override;
    LONG SetProperty(LONG index, LONG value) override;
    LONG IsGraphic() const override { return 1; }
    // The worker ends, and the bitmaps this window showed are no longer shown rectangles.
    LONG StopThread() override;

    // Fonts 10 (8 x 16) and 11 (6 x 8); another value changes nothing. With SendFont::Yes the font
    // and the line spacing of magnification 1 go out.
    LONG SetFont(LONG font, LONG& extended, SendFont send);
    // The service's bitmaps, for ESC | n B and the shown rectangles (may stay null).
    void SetBitmapInfo(CDispBmpInfo* bitmaps) { m_bitmaps = bitmaps; }
    LONG AddBitmapRect(LONG number, LONG row, LONG column);
    // The show commands of the bitmaps inside rect (window dots), positioned in the viewport.
    LONG BuildBitmapsInRect(const LONG (&rect)[4], CStringEx& out) const;
    LONG BuildDeviceWindowDefinition(CStringEx& out) const;
    LONG BuildDeviceWindowRelease(CStringEx& out) const;
    // The marquee's lower bound for this viewport in ms (its area / 81.92).
    LONG MinimumMarqueeWait() const override;

    // Text into cells and display bytes from the dot position row, column; see CGraphicWindowText.cpp.
    // The result is the number of output units, -1 when a character or line cannot be placed.
    // Without units, every unit is joined into out.
    LONG ParseText(LONG& row, LONG& column, LONG& attribute, const BYTE* data, LONG length, CStringEx& out,
                   LONG allAttributes, bool* scrolled = nullptr, std::vector<CStringEx>* units = nullptr);

    // The attribute word's parts that are the graphic window's (font, magnification); kinds 0 to 6.
    LONG ChangeAttribute(LONG kind, LONG word, LONG value);
    LONG BuildAttributeChange(CStringEx& out, LONG newWord, LONG oldWord);
    LONG BuildAttributeReset(CStringEx& out);
    LONG BuildLineSpacing(CStringEx& out, LONG word) const;
    // The size and the line spacing for vertical x the current cell height; -1 out of 1 to 8.
    LONG BuildCharacterSize(CStringEx& out, LONG horizontal, LONG vertical);
    // The font and the line spacing for vertical x its cell height; -1 for another font.
    LONG BuildFont(CStringEx& out, LONG font, LONG vertical);
    // The characters whose lower edge lies in the lowest band rows of the viewport, positioned in
    // it; the attribute last sent is the result.
    LONG RedrawBand(CStringEx& out, LONG band, LONG attribute, LONG allAttributes);
    void ScrollUpRows(LONG count);
    void ScrollUpLine(LONG word) { ScrollUpRows(lineHeight(word)); }
    void ScrollCells(ScrollDirection direction, LONG count);

    // Measures an attribute word and a cell imply.
    static bool smallFont(LONG word) { return (word & attr::kSmallFont) != 0; }
    static LONG cellWidthOf(LONG word) { return smallFont(word) ? 6 : 8; }
    static LONG cellHeightOf(LONG word) { return smallFont(word) ? 8 : 16; }
    static LONG horizontalOf(LONG word) { return ((word >> 12) & 0xF) + 1; }
    static LONG verticalOf(LONG word) { return ((word >> 16) & 0xF) + 1; }
    static LONG lineHeight(LONG word) { return verticalOf(word) * cellHeightOf(word); }
    static LONG heightOf(const Cell& c) { return lineHeight(c.attribute); }
    static LONG widthOf(const Cell& c)
    {
        return horizontalOf(c.attribute) * cellWidthOf(c.attribute) * (c.second != 0 ? 2 : 1);
    }

    LONG font() const { return m_font; }
    LONG dotRow() const { return m_row; }
    LONG dotColumn() const { return m_column; }
    LONG verticalOffset() const { return m_vOffset; }
    LONG horizontalOffset() const { return m_hOffset; }
    const Cell& cellAt(LONG row, LONG column) const { return m_cells[index(row, column)]; }
    // Left, top, right, bottom of the viewport on the display, taken when the window starts.
    struct Rect {
        LONG left = 0, top = 0, right = 0, bottom = 0;
    };
    Rect deviceWindow() const { return m_device; }
    size_t cellBytes() const { return (m_cells.capacity() + m_backup.capacity()) * sizeof(Cell); }

protected:
    // Every block gets the output prefix (graphic mode, the window's area) in front.
    LONG Send(const CStringEx& bytes, LONG& extended) override;
    LONG StartThread() override;
    LONG BuildPosition(CStringEx& out, LONG row, LONG column) const override;
    // The graphic marquee and teletype; the marquee reads the dot cells.
    LONG CreateMarqueeTeletype() override;
    void GiveCellsToMarquee() override;
    void HomeViewport() override { m_vOffset = m_hOffset = 0; }
    // A text that showed a bitmap cannot be typed out character by character.
    LONG CanTeletype() const override { return m_bitmapShown ? 0 : 1; }

private:
    struct Parse;
    friend struct Parse;
    struct Working {
        LONG cellWidth, cellHeight, horizontal, vertical;
    };

    size_t index(LONG row, LONG column) const
    {
        return static_cast<size_t>(row) * static_cast<size_t>(m_columns) + static_cast<size_t>(column);
    }
    Cell* rowCells(LONG row) { return m_cells.data() + index(row, 0); }
    LONG PutText(LONG row, LONG column, const BYTE* data, LONG length, LONG attribute);
    LONG Redraw() override;
    // The viewport's characters, 0C and every attribute command of the character set in front;
    // sent with the window's prefix.
    LONG BuildScreen(CStringEx& out);
    LONG BuildRow(CStringEx& out, LONG windowRow, LONG visibleRow, LONG attribute, LONG allAttributes);
    LONG Clear();
    void ClearCells();
    LONG Scroll(LONG direction, LONG count);
    LONG resetWord(LONG word) const;
    void shiftBitmaps(ScrollDirection direction, LONG count);
    void SaveBackup();
    void RestoreBackup();
    Working working() const { return {m_cellWidth, m_cellHeight, m_horizontal, m_vertical}; }
    void restore(const Working& w);
    LONG sendReporting(const CStringEx& bytes);

    LONG m_font = kFont8x16;
    LONG m_cellWidth = 8, m_cellHeight = 16;
    LONG m_horizontal = 1, m_vertical = 1;
    Rect m_device;
    CDispBmpInfo* m_bitmaps = nullptr;
    bool m_bitmapShown = false;
    LONG m_row = 0, m_column = 0;
    LONG m_vOffset = 0, m_hOffset = 0;
    LONG m_word = 0;
    bool m_reverse = false;
    std::vector<Cell> m_cells;
    std::vector<Cell> m_backup;
    LONG m_backupRow = 0, m_backupColumn = 0;
};

}   // namespace linedisplay
