// Inside devsim: glyph cells from the simulator's font and the page that printing builds.
#pragma once

#include "outside/devsim/Printer.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace devsim::detail {

struct TextStyle {
    int widthMul = 1;    // 1..8
    int heightMul = 1;   // 1..8
    bool emphasized = false;
    int underline = 0;   // 0, 1 or 2 dots
    bool fontB = false;
    bool reverse = false;
    int cellRows = 0;   // 0: the font's own cell height; else the glyph drawn into this many rows
    // Not 0: a cell of cellCols x cellRows dots, the glyph drawn with the font at that size.
    int cellCols = 0;
    // The face the glyph comes from: 0 the simulator's font, else one of addFontFace; -1 (a font
    // file that could not be opened) draws an empty box.
    int face = 0;
};

// Cell sizes at 1x: Font A 12x24, Font B 9x17.
int cellWidth(bool fontB);
int cellHeight(bool fontB);
// Whether the font file was found (without it glyphs are blank).
bool fontAvailable();
std::string fontPath();
// Opens a further font file for TextStyle::face (once per file): its face, or -1 when the file is
// missing or no font.
int addFontFace(const std::string& file);

// One character as it prints: cellWidth*widthMul by cellHeight*heightMul dots.
Bitmap renderChar(char32_t cp, const TextStyle& style);
// Writes 24-bit 0xRRGGBB dots, rows top first, as an RGB PNG (atomically, mode 0644). false on error.
bool writeRgbPng(int width, int height, const std::vector<std::uint32_t>& rgb, const std::string& path);

// UTF-8 to code points (each byte of a bad sequence becomes U+FFFD).
std::u32string decodeUtf8(std::string_view s);

// The page being printed: lines of characters, feeds and raster images, top to bottom.
class PageComposer {
public:
    // A page longer than maxRows dot rows is cut short (the default: about two metres at 203 dpi).
    static constexpr int kMaxRows = 16384;
    // A page cut short ends in a black bar this high with "CUT SHORT AT <maxRows> ROWS" in white.
    static constexpr int kCutMarkRows = 32;

    explicit PageComposer(int width, int maxRows = kMaxRows);

    void setLeftMargin(int dots);
    void setAlignment(int a) { m_align = a; }   // 0 left, 1 centre, 2 right
    int alignment() const { return m_align; }
    // ESC SP: the right spacing of a character; more than the largest, 255 dots, takes the largest.
    static constexpr int kMaxCharSpacing = 255;
    void setCharSpacing(int dots) { m_charSpacing = std::clamp(dots, 0, kMaxCharSpacing); }

    // Adds a character to the line buffer; a full line prints first (with lineFeed). source: the
    // byte and the tables that chose it, for the band observer.
    void addChar(char32_t cp, const TextStyle& style, int lineFeed, const PrintedChar& source = {});
    void addTab(const TextStyle& style);
    // ESC $: the next character stands `dots` from the left margin. Only forward moves are made
    // (a position left of what the line already holds, or beyond the printable area, is ignored).
    void moveTo(int dots);
    // Prints the line buffer and feeds: at least its height, at least feedDots. A line feed is a
    // text line also when the buffer is empty.
    void printLine(int feedDots, bool lineFeed = false);
    void setBandObserver(std::function<void(const PrintedBand&)> observer)
    {
        m_observer = std::move(observer);
    }
    void setDrawGlyphs(bool draw) { m_drawGlyphs = draw; }
    bool lineEmpty() const { return m_line.empty(); }
    // A bit image in the line buffer: printed with the line, the line at least its height. Dots
    // beyond the printable area are dropped.
    void addImage(Bitmap bits);
    // Raster image: rows of bytesPerRow bytes, bit 7 leftmost; scaled by xMul, yMul.
    void raster(const std::uint8_t* data, int bytesPerRow, int rows, int xMul, int yMul);
    void feed(int dots);
    // Whether something did not fit on the page (a line, a picture or a feed beyond maxRows).
    bool cutShort() const { return m_cutShort; }
    int maxRows() const { return m_maxRows; }
    // Ends the page; the line buffer is printed first. A page cut short gets its mark.
    Bitmap take();
    // Ends the page without drawing it.
    void discard();
    int height() const { return m_y; }
    bool blank() const { return m_y == 0 && m_line.empty(); }
    void clearLine()
    {
        m_line.clear();
        m_lineWidth = 0;
    }

private:
    struct Glyph {
        Bitmap bits;
        PrintedChar source;
        bool isChar = false;
    };
    void observe(bool textLine, std::vector<PrintedChar> chars, int top);
    // Moves the print position on by rows, up to the limit; what goes beyond cuts the page short.
    void advance(int rows);
    void drawCutMark();
    void ensureRows(int rows);
    void blit(const Bitmap& src, int x, int y);
    int areaWidth() const { return m_width - m_leftMargin; }

    int m_width;
    int m_maxRows;
    int m_leftMargin = 0;
    int m_align = 0;
    int m_charSpacing = 0;
    std::vector<Glyph> m_line;
    int m_lineWidth = 0;
    Bitmap m_page;
    int m_y = 0;
    bool m_cutShort = false;
    std::function<void(const PrintedBand&)> m_observer;
    bool m_drawGlyphs = true;
};

}   // namespace devsim::detail
