/*
 * Interprets the bytes sent to a customer display, keeps the resulting screen and draws it as a
 * picture. displayInterpretOne takes one character or command from the front of the stream and
 * returns how many bytes it used, 0 while the command is still incomplete. Text goes through put
 * into a grid of cells or, once a device window has put the screen into graphic mode, through
 * graphicPut into a plane of dots. Both live in the printer state's lineScreen, which screen()
 * sets up on first use. Code that alters the look calls changed(), and lineDisplayWritten redraws
 * display.png when that count has moved. The query functions at the end read the same state
 * through withPrinter.
 */
#include "outside/devsim/LineDisplay.h"

#include "outside/devsim/EngineDevices.h"
#include "outside/devsim/PrinterImpl.h"
#include "outside/devsim/Render.h"

#include "platform/base/Path.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace devsim {

namespace {

using Impl = Printer::Impl;
using Bytes = std::vector<std::uint8_t>;
using detail::LineScreen;

constexpr std::uint8_t ESC = 0x1B, US = 0x1F;
constexpr std::uint8_t kBlank = ' ';
constexpr std::uint8_t kDisplayOff = 0xFF;

// One character grid: its letter as the layout command sends it, the number of cells, and the size
// of a cell in dots.
struct Layout {
    char letter;
    int rows, columns, cellWidth, cellHeight;
};
// Cells times cell size is the area draw() centres on the glass: 'a' fills 256 x 64 dots (32 x 8
// by 4 x 16), while 'b' fills 252 x 64 (42 x 6 by 8 x 8).
constexpr Layout kLayouts[] = {
    {'a', 4, 32, 8, 16}, {'b', 8, 42, 6, 8}, {'c', 3, 32, 8, 16}, {'d', 2, 32, 8, 16}, {'e', 2, 20, 8, 16},
};

// Gives null for a letter not in the table. layoutCommand and drawRows test for that; screen,
// initialise and draw dereference the result at once, so LineScreen::layout must hold a letter of
// the table at all times.
const Layout* findLayout(char letter)
{
    for (const Layout& l : kLayouts)
        if (l.letter == letter) return &l;
    return nullptr;
}

// Low byte first: 0x2C 0x01 gives 44 + 256 = 300. The caller must have checked that both bytes are
// there.
size_t le16(const std::uint8_t* p) { return p[0] + (size_t{p[1]} << 8); }

template <typename F> void withPrinter(Printer& printer, F&& f)
{
    printer.withState([&](Impl& s) { f(s); });
}

// ---- the cell grid ----

void setLayout(LineScreen& d, const Layout& l)
{
    // Changing the grid drops its text, puts the cursor at the top left and cancels any window.
    // Modes such as reverse, blink and scrolling stay as they are. The change is not counted here,
    // so a caller that needs a redraw calls changed() afterwards.
    d.layout = l.letter;
    d.rows = l.rows;
    d.columns = l.columns;
    d.cells.assign(static_cast<size_t>(d.rows * d.columns), LineScreen::Cell{});
    d.row = d.column = 0;
    d.windowDefined = false;
    d.window = {0, 0, d.columns - 1, d.rows - 1};
}

LineScreen& screen(Impl& s)
{
    LineScreen& d = s.lineScreen;
    // Empty cells mark a display not yet used. Going through this function instead of s.lineScreen
    // guarantees that cells and window match the layout before anything indexes them.
    if (d.cells.empty()) setLayout(d, *findLayout(d.layout));
    return d;
}

// Row by row, without a range check: in a 32-column layout row 1, column 3 is cell 35. Callers
// keep row and column inside the grid.
LineScreen::Cell& cell(LineScreen& d, int row, int column)
{
    return d.cells[static_cast<size_t>(row * d.columns + column)];
}

// Counts a visible change; lineDisplayWritten compares the count with the one it last drew. Cursor
// moves do not need it, because draw() does not show the cursor.
void changed(LineScreen& d) { ++d.revision; }

// All four edges are inclusive, so the whole grid is {0, 0, columns - 1, rows - 1}. The cursor
// stays; callers move it themselves.
void clearArea(LineScreen& d, const LineScreen::Area& a)
{
    for (int r = a.top; r <= a.bottom; ++r)
        for (int c = a.left; c <= a.right; ++c) cell(d, r, c) = LineScreen::Cell{};
    changed(d);
}

void scrollUp(LineScreen& d)
{
    const LineScreen::Area& w = d.window;
    // Runs from the top down, so each row is read before it is overwritten. In a window one row
    // high this loop does nothing and the row is just emptied.
    for (int r = w.top; r < w.bottom; ++r)
        for (int c = w.left; c <= w.right; ++c) cell(d, r, c) = cell(d, r + 1, c);
    for (int c = w.left; c <= w.right; ++c) cell(d, w.bottom, c) = LineScreen::Cell{};
    changed(d);
}

// A line feed: the next row of the window; at its last row the window scrolls (vertical scroll
// mode, or a write running past the end of a defined window) or the cursor goes back to the top.
void lineFeed(LineScreen& d, bool wrapping)
{
    // A row outside the window also goes to the window's top row. After a scroll the row stays at
    // the bottom, which is now the empty line. With window rows 1 to 2, the cursor on row 2 and
    // scroll mode off, a plain line feed goes to row 1, while a wrap in a defined window scrolls.
    if (d.row < d.window.top || d.row >= d.window.bottom) {
        if (d.row == d.window.bottom && (d.scrollMode || (wrapping && d.windowDefined)))
            scrollUp(d);
        else
            d.row = d.window.top;
        return;
    }
    ++d.row;
}

// Before a character of width cells: a cursor past the window's right edge (or a two-byte
// character that would not fit) wraps to the next row.
void wrapFor(LineScreen& d, int width)
{
    if (d.column < d.window.left || d.column > d.window.right) d.column = std::max(d.column, d.window.left);
    // The wrap waits for the next character: filling a 20-column row leaves the cursor at column
    // 20 without scrolling, and the 21st character then moves to the next row. A two-byte
    // character at column 19 wraps too, since 19 + 2 - 1 is past 19.
    if (d.column + width - 1 > d.window.right) {
        d.column = d.window.left;
        lineFeed(d, true);
    }
}

// A two-byte character's half that an overwrite cuts off becomes a blank.
void breakWide(LineScreen& d, int row, int column)
{
    // Blanks the neighbour only; the cell itself keeps its old content for the caller to
    // overwrite. The bounds tests keep the neighbour on the same row.
    LineScreen::Cell& c = cell(d, row, column);
    if (c.wide && column + 1 < d.columns) cell(d, row, column + 1) = LineScreen::Cell{};
    if (c.wideRight && column > 0) cell(d, row, column - 1) = LineScreen::Cell{};
}

// Writes one character at the cursor; trail 0 means a one-byte character. Two-byte characters need
// a window at least two columns wide, which callers check, or the second half would land past the
// right edge.
void put(LineScreen& d, std::uint8_t code, std::uint8_t trail = 0)
{
    const int width = trail ? 2 : 1;
    wrapFor(d, width);
    // Must follow the wrap, which decides the final position, and precede the write, which would
    // erase the marks telling that an old two-byte character is being cut.
    for (int i = 0; i < width; ++i) breakWide(d, d.row, d.column + i);
    LineScreen::Cell& c = cell(d, d.row, d.column);
    c = LineScreen::Cell{code, trail, trail != 0, false, d.reverse, d.blink};
    if (trail) cell(d, d.row, d.column + 1) = LineScreen::Cell{0, 0, false, true, d.reverse, d.blink};
    d.column += width;
    changed(d);
}

std::string rowText(const LineScreen& d, int row)
{
    std::string text;
    for (int c = 0; c < d.columns; ++c) {
        const LineScreen::Cell& x = d.cells[static_cast<size_t>(row * d.columns + c)];
        // The right half of a two-byte character holds code 0, so its trail byte is fetched from
        // the left half. The string thus has one byte per column, with the two bytes in the order
        // they were sent.
        text += static_cast<char>(x.wideRight ? d.cells[static_cast<size_t>(row * d.columns + c - 1)].trail : x.code);
    }
    return text;
}

void logRows(Impl& s)
{
    const LineScreen& d = screen(s);
    std::string line = "DISPLAY";
    for (int r = 0; r < d.rows; ++r) line += " \"" + rowText(d, r) + "\"";
    s.addLog(line);
}

bool isLeadByte(int codePage, std::uint8_t b)
{
    // Bytes 0xA0 to 0xDF stay single-byte characters in 932. With double-byte mode off (0) neither
    // test matches, so every byte stands alone.
    if (codePage == 932) return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    return codePage == 936 && b >= 0x81 && b <= 0xFE;
}

// Meaningful only after isLeadByte said yes: any page other than 932 gets the range of 936. A 0
// byte is not a trail in either, which lets drawRows pass 0 at the end of a string.
bool isTrailByte(int codePage, std::uint8_t b)
{
    if (codePage == 932) return b >= 0x40 && b <= 0xFC && b != 0x7F;
    return b >= 0x40 && b <= 0xFE && b != 0x7F;
}

// ---- drawing ----

// A character's dots in a cell of width x height (before magnification): the user glyph of the
// code while user glyphs are on, else the font's.
std::vector<bool> cellPattern(const LineScreen& d, std::uint8_t code, int width, int height)
{
    std::vector<bool> dots(static_cast<size_t>(width * height), false);
    if (d.userCharacters) {
        auto it = d.userGlyphs.find(code);
        // A glyph defined with width 0 has no columns to sample, so the font's character is used
        // instead. User glyphs are looked up before the blank test below, so a glyph defined for
        // the space code is shown.
        if (it != d.userGlyphs.end() && it->second.width > 0 && it->second.columnBytes > 0) {
            const LineScreen::UserGlyph& u = it->second;
            const int rows = u.columnBytes * 8;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    // Scales the glyph to the cell by picking the nearest source dot. Columns are
                    // stored one after another, top dot in the high bit: with 3 bytes a column (24
                    // rows) and a cell 16 high, y 15 reads row 15 * 24 / 16 = 22, which is bit
                    // 0x02 of the column's third byte.
                    const int gx = x * u.width / width, gy = y * rows / height;
                    const size_t at = static_cast<size_t>(gx * u.columnBytes + gy / 8);
                    dots[static_cast<size_t>(y * width + x)] =
                        at < u.columns.size() && (u.columns[at] & (0x80 >> (gy % 8))) != 0;
                }
            return dots;
        }
    }
    if (code == kBlank || code == 0x7F || code < 0x20) return dots;
    const Bitmap glyph =
        detail::renderChar(static_cast<char32_t>(code), detail::TextStyle{1, 1, false, 0, width < 8, false});
    if (glyph.width <= 0 || glyph.height <= 0) return dots;
    // The font's bitmap may differ in size from the cell, so it is stretched or shrunk to fit in
    // the same way.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            dots[static_cast<size_t>(y * width + x)] = glyph.at(x * glyph.width / width, y * glyph.height / height);
    return dots;
}

// Each dot becomes a square of kPixelsPerDot pixels, black when lit, on white. A display switched
// off gives a white picture of the same size; its content is kept and returns when it is switched
// on.
line::Picture pictureOfDots(const std::vector<std::uint8_t>& lit, int dotsX, int dotsY, bool on)
{
    line::Picture pic;
    const int k = line::kPixelsPerDot;
    pic.width = dotsX * k;
    pic.height = dotsY * k;
    pic.rgb.assign(static_cast<size_t>(pic.width) * pic.height, 0xFFFFFF);
    if (!on) return pic;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x)
            if (lit[static_cast<size_t>((y / k) * dotsX + x / k)]) pic.rgb[static_cast<size_t>(y) * pic.width + x] = 0;
    return pic;
}

line::Picture draw(const Model::CustomerDisplay& glass, const LineScreen& d)
{
    // Graphic mode hides the text cells but does not erase them. The dots are sized by then,
    // because graphic.on is set only after graphicOf has run.
    if (d.graphic.on) return pictureOfDots(d.graphic.dots, d.graphic.width, d.graphic.height, d.on);
    const Layout& l = *findLayout(d.layout);
    const int dotsX = glass.dotsWidth, dotsY = glass.dotsHeight;
    std::vector<std::uint8_t> lit(static_cast<size_t>(dotsX * dotsY), 0);
    // Spare dots are shared between the two sides: layout 'b' needs 252 dots, so on a glass 256
    // wide it starts at dot 2.
    const int left = (dotsX - l.columns * l.cellWidth) / 2;
    for (int r = 0; r < d.rows; ++r) {
        // Each row is centred in its share of the height: with two rows of 16 dots on a glass 64
        // high, the rows start at dots 8 and 40.
        const int top = r * dotsY / d.rows + (dotsY / d.rows - l.cellHeight) / 2;
        for (int c = 0; c < d.columns; ++c) {
            const LineScreen::Cell& at = d.cells[static_cast<size_t>(r * d.columns + c)];
            // The left half draws over both cells, so the right half must be skipped or it would
            // overwrite half of the box.
            if (at.wideRight) continue;
            const int x0 = left + c * l.cellWidth;
            const int w = at.wide ? 2 * l.cellWidth : l.cellWidth;
            auto dot = [&](int x, int y, bool on) {
                // The test clips a layout larger than the model's glass. Reverse flips lit and
                // dark dots alike, so the whole cell area shows inverted, not just the strokes.
                if (x0 + x < dotsX && top + y < dotsY && x0 + x >= 0 && top + y >= 0)
                    lit[static_cast<size_t>((top + y) * dotsX + x0 + x)] = on != at.reverse ? 1 : 0;
            };
            // The box is an outline one dot in from the edge of the double cell, so that
            // neighbouring boxes stay apart.
            if (at.wide) {
                // A two-byte character: a box over both cells.
                for (int y = 0; y < l.cellHeight; ++y)
                    for (int xx = 0; xx < w; ++xx)
                        dot(xx, y, (y == 1 || y == l.cellHeight - 2) && xx >= 1 && xx <= w - 2 ? true
                                   : (xx == 1 || xx == w - 2) && y >= 1 && y <= l.cellHeight - 2);
                continue;
            }
            const std::vector<bool> pattern = cellPattern(d, at.code, w, l.cellHeight);
            for (int y = 0; y < l.cellHeight; ++y)
                for (int xx = 0; xx < w; ++xx) dot(xx, y, pattern[static_cast<size_t>(y * w + xx)]);
        }
    }
    return pictureOfDots(lit, dotsX, dotsY, d.on);
}

// ---- graphic mode ----

void notTakenGraphic(Impl& s, const char* what)
{
    ++s.unknown;
    s.addLog(std::string("-- display: ") + what + " not taken");
}

using Graphic = LineScreen::Graphic;

Graphic& graphicOf(Impl& s)
{
    Graphic& g = screen(s).graphic;
    // The plane takes the model's glass size on first use, with the window covering all of it.
    // Later calls keep dots and window.
    if (g.dots.empty()) {
        g.width = s.model.customerDisplay.dotsWidth;
        g.height = s.model.customerDisplay.dotsHeight;
        g.dots.assign(static_cast<size_t>(g.width * g.height), 0);
        g.window = {0, 0, g.width - 1, g.height - 1};
    }
    return g;
}

// The window's edges are inclusive, hence the + 1.
int windowWidth(const Graphic& g) { return g.window.right - g.window.left + 1; }
int windowHeight(const Graphic& g) { return g.window.bottom - g.window.top + 1; }

// A dot of the device window (x, y inside it); outside the window nothing is drawn.
void setWindowDot(Graphic& g, int x, int y, bool on)
{
    // x and y count from the window's corner, so drawing code can run past any edge and have the
    // excess cut off here.
    if (x < 0 || y < 0 || x >= windowWidth(g) || y >= windowHeight(g)) return;
    const int gx = g.window.left + x, gy = g.window.top + y;
    if (gx < 0 || gy < 0 || gx >= g.width || gy >= g.height) return;
    g.dots[static_cast<size_t>(gy * g.width + gx)] = on ? 1 : 0;
}

bool windowDot(const Graphic& g, int x, int y)
{
    const int gx = g.window.left + x, gy = g.window.top + y;
    // Outside the plane a dot reads as dark, so graphicMove can copy a rectangle that hangs over
    // the glass edge.
    if (gx < 0 || gy < 0 || gx >= g.width || gy >= g.height) return false;
    return g.dots[static_cast<size_t>(gy * g.width + gx)] != 0;
}

void fillWindow(Graphic& g, int x, int y, int w, int h, bool on)
{
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) setWindowDot(g, xx, yy, on);
}

// A character at the dot cursor in the current font and magnification; a two-byte character is a
// box two cells wide.
void graphicPut(LineScreen& d, std::uint8_t code, std::uint8_t trail)
{
    Graphic& g = d.graphic;
    const int cw = g.smallFont ? 6 : 8, ch = g.smallFont ? 8 : 16;
    const int w = cw * g.horizontal * (trail ? 2 : 1), h = ch * g.vertical;
    const std::vector<bool> pattern = trail ? std::vector<bool>() : cellPattern(d, code, cw, ch);
    // Magnification repeats pattern dots: with the 8 x 16 font, horizontal 2 and vertical 3, the
    // dot at x 5, y 10 comes from pattern column 2, row 3, index 3 * 8 + 2 = 26. Both factors must
    // be at least 1; characterCommand accepts 1 to 8.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool on = false;
            if (trail)
                on = ((y == 1 || y == h - 2) && x >= 1 && x <= w - 2) || ((x == 1 || x == w - 2) && y >= 1 && y <= h - 2);
            else
                on = pattern[static_cast<size_t>((y / g.vertical) * cw + x / g.horizontal)];
            // Dark dots are written as well, so a character replaces what was under it.
            setWindowDot(g, g.x + x, g.y + y, on != d.reverse);
        }
    // No wrap here, unlike put: the cursor moves on to the right, and what passes the window's
    // edge is cut off by setWindowDot.
    g.x += w;
    g.run += static_cast<char>(code);
    if (trail) g.run += static_cast<char>(trail);
    changed(d);
}

// The rectangle x, y, w, h of the window moves to dx, dy; what it leaves is dark.
void graphicMove(Graphic& g, int x, int y, int w, int h, int dx, int dy)
{
    // The block is copied out first, because source and target may overlap, as they do when
    // scrolling. Clearing comes before writing for the same reason. A zero or negative size,
    // possible from graphicLineFeed, gives an empty block and moves nothing.
    std::vector<std::uint8_t> block(static_cast<size_t>(std::max(w, 0) * std::max(h, 0)), 0);
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) block[static_cast<size_t>(yy * w + xx)] = windowDot(g, x + xx, y + yy);
    fillWindow(g, x, y, w, h, false);
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) setWindowDot(g, dx + xx, dy + yy, block[static_cast<size_t>(yy * w + xx)] != 0);
}

// A line feed: the next line by the line spacing; in vertical scroll mode a line that would pass
// the window's bottom scrolls the window up instead.
void graphicLineFeed(LineScreen& d)
{
    Graphic& g = d.graphic;
    g.y += g.lineSpacing;
    // How far the line after the new one would reach below the window. Height 64, spacing 16 and y
    // 48: y becomes 64 and over is 16, so dot rows 16 to 63 move to the top and y returns to 48.
    // From y 32 the new y is 48, over is 0 and nothing scrolls.
    const int over = g.y + g.lineSpacing - windowHeight(g);
    if (over <= 0) return;
    if (!d.scrollMode) {
        g.y = 0;
        return;
    }
    graphicMove(g, 0, over, windowWidth(g), windowHeight(g) - over, 0, 0);
    g.y -= over;
    changed(d);
}

void logGraphicRun(Impl& s, Graphic& g)
{
    // The characters gathered by graphicPut are logged as one line per run of text, then forgotten
    // so that the next run starts empty.
    if (g.run.empty()) return;
    s.addLog("DISPLAY graphic \"" + g.run + "\"");
    g.run.clear();
}

// US ( D 01 01 41 m 02 x y w h: the device window in dots; 02 01 releases it.
bool graphicWindowCommand(Impl& s, const std::uint8_t* data, size_t dn)
{
    // True means the function was recognised, even if its values were refused and logged; false
    // lets layoutCommand go on to its own cases. Each case tests the length before it reads the
    // data.
    if (dn == 13 && data[0] == 1 && data[1] == 1 && data[2] == 0x41 && data[4] == 2) {
        Graphic& g = graphicOf(s);
        const int x = static_cast<int>(le16(data + 5)), y = static_cast<int>(le16(data + 7));
        const int w = static_cast<int>(le16(data + 9)), h = static_cast<int>(le16(data + 11));
        if (w < 1 || h < 1 || x + w > g.width || y + h > g.height) {
            notTakenGraphic(s, "US ( D device window");
            return true;
        }
        // The first window enters graphic mode with a dark plane. Further windows keep the dots
        // already shown, so several areas can be filled one after the other.
        if (!g.on) {
            std::fill(g.dots.begin(), g.dots.end(), 0);
            changed(screen(s));
        }
        g.on = true;
        g.windowDefined = true;
        g.window = {x, y, x + w - 1, y + h - 1};
        g.x = g.y = 0;
        char line[80];
        std::snprintf(line, sizeof line, "DISPLAY graphic window %d,%d %dx%d mode %d", x, y, w, h, data[3]);
        s.addLog(line);
        return true;
    }
    if (dn == 2 && data[0] == 2 && data[1] == 1) {
        Graphic& g = graphicOf(s);
        g.windowDefined = false;
        // Releasing widens the window to the whole glass but stays in graphic mode, with dots and
        // dot cursor unchanged; ESC @ is what replaces the graphic state.
        g.window = {0, 0, g.width - 1, g.height - 1};
        s.addLog("DISPLAY graphic window released");
        return true;
    }
    if (dn == 4 && data[0] == 6 && (data[1] == 0x30 || data[1] == 0x31)) {
        // The dot cursor counts from the window's corner and is not limited here; drawing cuts off
        // what falls outside.
        Graphic& g = graphicOf(s);
        (data[1] == 0x30 ? g.x : g.y) = static_cast<int>(le16(data + 2));
        return true;
    }
    // 04 01 m: positions in dots inside the device window (every graphic block starts with it).
    return dn == 3 && data[0] == 4 && data[1] == 1;
}

// US ( H 20 n: the line spacing; 21 x y w h dx dy: a rectangle of the window moves.
void spacingCommand(Impl& s, const std::uint8_t* c, size_t len)
{
    Graphic& g = graphicOf(s);
    if (len == 7 && c[5] == 0x20) {
        g.lineSpacing = c[6];
        return;
    }
    // 18 bytes are the 5 of the header, the function byte and six 16-bit values.
    if (len == 18 && c[5] == 0x21) {
        const std::uint8_t* v = c + 6;
        graphicMove(g, static_cast<int>(le16(v)), static_cast<int>(le16(v + 2)), static_cast<int>(le16(v + 4)),
                    static_cast<int>(le16(v + 6)), static_cast<int>(le16(v + 8)), static_cast<int>(le16(v + 10)));
        changed(screen(s));
        return;
    }
    notTakenGraphic(s, "US ( H function");
}

// US ( F 02 n records: the bitmaps downloaded (at most 4096 bytes); 03 n 01 01 sx sy w h shows
// bitmap n (the part from sx, sy of w x h; all 0: whole) at the dot cursor; 01 is logged.
void bitmapCommand(Impl& s, const std::uint8_t* c, size_t len)
{
    LineScreen& d = screen(s);
    constexpr size_t kMemory = 4096;
    if (len >= 7 && c[5] == 2) {
        // Records are gathered apart from d.bitmaps, so a refused download leaves the earlier
        // bitmaps in place.
        std::vector<LineScreen::StoredBitmap> bitmaps;
        size_t at = 7;
        for (int i = 0; i < c[6]; ++i) {
            if (at + 4 > len) break;
            LineScreen::StoredBitmap b;
            b.width = static_cast<int>(le16(c + at));
            b.height = static_cast<int>(le16(c + at + 2));
            // Columns are padded to whole bytes: 12 wide and 20 high needs 3 bytes a column, 36 in
            // all, and with its two size words the record takes 40 bytes.
            const size_t bytes = static_cast<size_t>(b.width) * static_cast<size_t>((b.height + 7) / 8);
            if (b.width < 1 || b.height < 1 || at + 4 + bytes > len) break;
            b.columns.assign(c + at + 4, c + at + 4 + bytes);
            at += 4 + bytes;
            bitmaps.push_back(std::move(b));
        }
        // All or nothing: the promised count must be read, the records must end exactly at the
        // command's end, and their size words count towards the memory. A count of 0 with no
        // records passes and empties the store.
        if (static_cast<int>(bitmaps.size()) != c[6] || at != len || len - 7 > kMemory) {
            notTakenGraphic(s, "US ( F download");
            return;
        }
        d.bitmaps = std::move(bitmaps);
        char line[64];
        std::snprintf(line, sizeof line, "DISPLAY bitmaps %d (%zu bytes)", c[6], len - 7);
        s.addLog(line);
        return;
    }
    if (len == 17 && c[5] == 3 && c[7] == 1 && c[8] == 1) {
        const int n = c[6];
        // Bitmaps are numbered from 1.
        if (n < 1 || n > static_cast<int>(d.bitmaps.size())) {
            notTakenGraphic(s, "US ( F bitmap not downloaded");
            return;
        }
        const LineScreen::StoredBitmap& b = d.bitmaps[static_cast<size_t>(n - 1)];
        int sx = static_cast<int>(le16(c + 9)), sy = static_cast<int>(le16(c + 11));
        int w = static_cast<int>(le16(c + 13)), h = static_cast<int>(le16(c + 15));
        if (w == 0 && h == 0 && sx == 0 && sy == 0) {
            w = b.width;
            h = b.height;
        }
        Graphic& g = graphicOf(s);
        const int columnBytes = (b.height + 7) / 8;
        // The loops end at the bitmap's edge, so a part larger than the bitmap shows just what
        // exists. In a bitmap 20 high, dot 2, 9 is in byte 2 * 3 + 1 = 7, mask 0x40. Dark dots are
        // drawn too, and the dot cursor does not move.
        for (int y = 0; y < h && sy + y < b.height; ++y)
            for (int x = 0; x < w && sx + x < b.width; ++x) {
                const int bx = sx + x, by = sy + y;
                const std::uint8_t byte = b.columns[static_cast<size_t>(bx * columnBytes + by / 8)];
                setWindowDot(g, g.x + x, g.y + y, (byte & (0x80 >> (by % 8))) != 0);
            }
        char line[64];
        std::snprintf(line, sizeof line, "DISPLAY bitmap %d at %d,%d", n, g.x, g.y);
        s.addLog(line);
        changed(d);
        return;
    }
    if (len == 17 && c[5] == 1) {
        char line[64];
        std::snprintf(line, sizeof line, "DISPLAY US ( F 01 bitmap %d", c[6]);
        s.addLog(line);
        return;
    }
    notTakenGraphic(s, "US ( F function");
}

// ESC & y c1 c2, then for each code a width byte and width columns of y bytes.
size_t userGlyphCommand(Impl& s, const std::uint8_t* p, size_t n)
{
    // Returns 0 until the whole definition has arrived, and stores nothing before that, because
    // the same bytes are then read again from the start. With 2 bytes a column and two codes of
    // widths 8 and 6 the command is 5 + 17 + 13 = 35 bytes long.
    if (n < 5) return 0;
    const int y = p[2], c1 = p[3], c2 = p[4];
    if (y < 1 || y > 3 || c2 < c1) {
        notTakenGraphic(s, "ESC & definition");
        return 5;
    }
    size_t at = 5;
    std::map<int, LineScreen::UserGlyph> defined;
    for (int code = c1; code <= c2; ++code) {
        if (at >= n) return 0;
        LineScreen::UserGlyph g;
        g.columnBytes = y;
        g.width = p[at];
        const size_t bytes = static_cast<size_t>(g.width * y);
        if (at + 1 + bytes > n) return 0;
        g.columns.assign(p + at + 1, p + at + 1 + bytes);
        at += 1 + bytes;
        defined[code] = std::move(g);
    }
    LineScreen& d = screen(s);
    // Merged into the existing set: codes outside c1 to c2 keep their glyphs. The change is
    // counted because cells already on the screen are drawn with the new glyphs.
    for (auto& [code, glyph] : defined) d.userGlyphs[code] = std::move(glyph);
    changed(d);
    char line[64];
    std::snprintf(line, sizeof line, "DISPLAY user glyphs %02X-%02X (%d bytes a column):", c1, c2, y);
    std::string text = line;
    // The command as it came, so that a log shows every column byte.
    for (size_t i = 0; i < at; ++i) {
        char two[4];
        std::snprintf(two, sizeof two, " %02X", p[i]);
        text += two;
    }
    s.addLog(text);
    return at;
}

// ---- commands ----

// US ( E: the display's memory switches in setting mode.
void displaySetting(Impl& s, const std::uint8_t* c, size_t len)
{
    auto& d = s.devices;
    const std::uint8_t fn = c[5];
    const std::uint8_t* data = c + 6;
    // Cannot go below zero: usCommand calls this only with at least 6 bytes.
    const size_t dn = len - 6;
    if (fn == 1 && dn == 2 && data[0] == 'I' && data[1] == 'N') {
        d.displaySettingMode = true;
    } else if (fn == 2 && dn == 3 && std::memcmp(data, "OUT", 3) == 0) {
        d.displaySettingMode = false;
    } else if (fn == 3 && d.displaySettingMode) {
        // Records of a switch number and its 8 bytes, accepted only between "IN" and "OUT"; an
        // incomplete record at the end is ignored. The switches are kept in s.devices, so ESC @,
        // which resets lineScreen, does not touch them.
        for (size_t i = 0; i + 9 <= dn; i += 9)
            d.displaySwitches[data[i]] = Bytes(data + i + 1, data + i + 9);
    } else {
        ++s.unknown;
        s.addLog("-- display: US ( E function not taken");
    }
}

// Counts and logs a refused command. The callers still return its length, so the bytes that follow
// are read from the right place.
void notTaken(Impl& s, const char* what)
{
    ++s.unknown;
    s.addLog(std::string("-- display: ") + what + " not taken");
}

void selfTest(Impl& s)
{
    LineScreen& d = screen(s);
    s.addLog("DISPLAY US @");
    // Clears the whole grid whatever window is set; the window itself stays. The two lines are
    // then written straight into the cells, bypassing put, so neither wrapping nor reverse
    // applies, and a long model name is cut at the last column.
    clearArea(d, {0, 0, d.columns - 1, d.rows - 1});
    const std::string lines[2] = {"SELF TEST", s.model.modelName};
    for (int r = 0; r < 2 && r < d.rows; ++r)
        for (int c = 0; c < d.columns && c < static_cast<int>(lines[r].size()); ++c)
            cell(d, r, c).code = static_cast<std::uint8_t>(lines[r][static_cast<size_t>(c)]);
    d.row = d.column = 0;
    logRows(s);
}

void initialise(Impl& s)
{
    LineScreen& d = screen(s);
    // The layout and the lit descriptors survive ESC @ and are copied out before the assignment
    // wipes them. User glyphs, bitmaps, window, graphic mode and text attributes start afresh.
    const char layout = d.layout;
    const std::set<int> descriptors = d.descriptors;
    d = LineScreen{};
    d.descriptors = descriptors;
    setLayout(d, *findLayout(layout));
    // Must come after the assignment, which also resets the revision counters; a change counted
    // before it would be lost.
    changed(d);
    s.addLog("DISPLAY ESC @");
    logRows(s);
}

// ESC W 1 1 x1 y1 x2 y2 / ESC W 1 0: window 1 from column x1, row y1 to x2, y2 (1-based).
size_t windowCommand(Impl& s, const std::uint8_t* p, size_t n)
{
    if (n < 4) return 0;
    LineScreen& d = screen(s);
    // The fourth byte decides the length: cancelling takes 4 bytes, defining 8, so the second
    // length check comes only after this branch.
    if (p[3] == 0) {
        if (p[2] != 1) notTaken(s, "ESC W of another window");
        else {
            d.windowDefined = false;
            d.window = {0, 0, d.columns - 1, d.rows - 1};
            s.addLog("DISPLAY window 1 cancelled");
        }
        return 4;
    }
    if (n < 8) return 0;
    const int x1 = p[4], y1 = p[5], x2 = p[6], y2 = p[7];
    if (p[2] != 1 || p[3] != 1 || x1 < 1 || y1 < 1 || x2 < x1 || y2 < y1 || x2 > d.columns || y2 > d.rows) {
        notTaken(s, "ESC W window");
        return 8;
    }
    d.windowDefined = true;
    // From 1-based to 0-based inclusive edges: columns 5 to 16 and rows 1 to 2 become {4, 0, 15,
    // 1}.
    d.window = {x1 - 1, y1 - 1, x2 - 1, y2 - 1};
    char line[64];
    std::snprintf(line, sizeof line, "DISPLAY window 1 from %d,%d to %d,%d", x1, y1, x2, y2);
    s.addLog(line);
    // A cursor already inside the window stays where it is. Column right + 1 counts as inside,
    // since that is where it rests after a full row, waiting for the next character to wrap.
    if (d.row < d.window.top || d.row > d.window.bottom || d.column < d.window.left || d.column > d.window.right + 1) {
        d.row = d.window.top;
        d.column = d.window.left;
    }
    return 8;
}

// US ( D: 3 L 1 2 the layout, 4 0 m the window mode.
void layoutCommand(Impl& s, const std::uint8_t* c, size_t len)
{
    LineScreen& d = screen(s);
    const std::uint8_t* data = c + 5;
    const size_t dn = len - 5;
    // The order matters: graphicWindowCommand does its work while being tested, which is why its
    // branch is empty, and it accepts 04 01 m but leaves 04 00 m, the window mode, to the last
    // case.
    if (dn == 4 && data[0] == 3 && data[2] == 1 && data[3] == 2 && findLayout(static_cast<char>(data[1]))) {
        setLayout(d, *findLayout(static_cast<char>(data[1])));
        changed(d);
        s.addLog(std::string("DISPLAY layout ") + static_cast<char>(data[1]));
    } else if (graphicWindowCommand(s, data, dn)) {
    } else if (dn == 3 && data[0] == 4 && data[1] == 0) {
        d.windowMode = data[2];
        char line[40];
        std::snprintf(line, sizeof line, "DISPLAY window mode %02X", data[2]);
        s.addLog(line);
    } else {
        notTaken(s, "US ( D function");
    }
}

// US ( G 2 0 f v: blink (21) and reverse (22) of the text written, the double-byte modes of 936
// (60) and 932 (61).
void characterCommand(Impl& s, const std::uint8_t* c, size_t len)
{
    LineScreen& d = screen(s);
    // Function 0x20 carries two values and so is one byte longer than the others; a factor outside
    // 1 to 8 falls through to the length test and is refused.
    if (len == 8 && c[5] == 0x20 && c[6] >= 1 && c[6] <= 8 && c[7] >= 1 && c[7] <= 8) {
        graphicOf(s).horizontal = c[6];
        graphicOf(s).vertical = c[7];
        return;
    }
    if (len != 7) {
        notTaken(s, "US ( G function");
        return;
    }
    const bool on = (c[6] & 1) != 0;
    switch (c[5]) {
    case 0x40: graphicOf(s).smallFont = on; break;
    case 0x21: d.blink = on; break;
    case 0x22: d.reverse = on; break;
    // Switching one page off leaves the other alone: with 932 active, 0x60 off changes nothing,
    // while 0x60 on replaces 932 by 936.
    case 0x60: d.doubleByte = on ? 936 : (d.doubleByte == 936 ? 0 : d.doubleByte); break;
    case 0x61: d.doubleByte = on ? 932 : (d.doubleByte == 932 ? 0 : d.doubleByte); break;
    default: notTaken(s, "US ( G function");
    }
}

size_t escCommand(Impl& s, const std::uint8_t* p, size_t n)
{
    LineScreen& d = screen(s);
    if (n < 2) return 0;
    switch (p[1]) {
    case '=':
        if (n < 3) return 0;
        // Value 2 keeps the display selected. Any other value ends its selection, and bit 0 tells
        // whether the printer takes over: 1 selects it, 0 leaves both unselected.
        if (p[2] != 2) {
            s.devices.displaySelected = false;
            s.selected = (p[2] & 1) != 0;
            s.addLog("ESC = " + std::to_string(p[2]));
        }
        return 3;
    case '@': initialise(s); return 2;
    case 't':
        if (n < 3) return 0;
        d.codeTable = p[2];
        return 3;
    case 'R':
        if (n < 3) return 0;
        d.international = p[2];
        return 3;
    case '%':
        if (n < 3) return 0;
        d.userCharacters = (p[2] & 1) != 0;
        return 3;
    case 'W': return windowCommand(s, p, n);
    case '&': return userGlyphCommand(s, p, n);
    default: notTaken(s, "ESC command"); return 2;
    }
}

size_t usCommand(Impl& s, const std::uint8_t* p, size_t n)
{
    LineScreen& d = screen(s);
    if (n < 2) return 0;
    // For commands with one parameter: f runs only when the parameter byte has arrived, otherwise
    // 0 asks for more.
    const auto three = [&](auto&& f) -> size_t {
        if (n < 3) return 0;
        f(p[2]);
        return 3;
    };
    switch (p[1]) {
    case 0x01: d.scrollMode = false; return 2;
    case 0x02: d.scrollMode = true; return 2;
    case 0x03: d.scrollMode = false; return 2;
    case '@': selfTest(s); return 2;
    case '$':
        if (n < 4) return 0;
        // Column first, then row, both 1-based and counted on the whole grid, not the window: 5, 2
        // sets column 4, row 1. A position outside the grid leaves the cursor alone.
        if (p[2] < 1 || p[2] > d.columns || p[3] < 1 || p[3] > d.rows) notTaken(s, "US $ position");
        else {
            d.column = p[2] - 1;
            d.row = p[3] - 1;
        }
        return 4;
    case 'C': return three([&](std::uint8_t v) { d.cursorShown = (v & 1) != 0; });
    case 'r': return three([&](std::uint8_t v) { d.reverse = (v & 1) != 0; });
    case 'X':
        return three([&](std::uint8_t v) {
            if (v < 1 || v > 4) notTaken(s, "US X brightness");
            else if (d.brightness != v) {
                d.brightness = v;
                changed(d);
            }
        });
    case 'E':
        return three([&](std::uint8_t v) {
            // 0xFF switches the display off; any other value switches it on and is kept as the
            // blink interval. Only a switch between on and off counts as a visible change.
            const bool on = v != kDisplayOff;
            if (on != d.on) changed(d);
            d.on = on;
            d.blinkInterval = on ? v : 0;
        });
    case '#':
        if (n < 4) return 0;
        // Number 0 stands for all descriptors and can only clear them. For another number, 0 puts
        // it out and any other value lights it.
        if (p[3] == 0) {
            if (p[2] == 0) d.descriptors.clear();
            else notTaken(s, "US # descriptor");
        } else if (p[2] == 0) {
            d.descriptors.erase(p[3]);
        } else {
            d.descriptors.insert(p[3]);
        }
        return 4;
    case '(': {
        if (n < 5) return 0;
        // The length word counts the bytes after the 5-byte header: 3, 0 makes a command of 8
        // bytes. Nothing runs before all of them are there, and the handlers get the whole
        // command, so their indexes count from the US byte.
        const size_t len = 5 + le16(p + 3);
        if (n < len) return 0;
        if (p[2] == 'E' && len >= 6) {
            char line[48];
            std::snprintf(line, sizeof line, "DISPLAY US ( E %02X (%zu bytes)", p[5], len);
            s.addLog(line);
            displaySetting(s, p, len);
        } else if (p[2] == 'D') {
            layoutCommand(s, p, len);
        } else if (p[2] == 'G') {
            characterCommand(s, p, len);
        } else if (p[2] == 'H') {
            spacingCommand(s, p, len);
        } else if (p[2] == 'F') {
            bitmapCommand(s, p, len);
        } else {
            notTaken(s, "US ( function");
        }
        return len;
    }
    default: notTaken(s, "US command"); return 2;
    }
}

// Bytes from 0x80 up count as text, so commands and control codes lie below 0x20.
bool isText(std::uint8_t b) { return b >= 0x20 || b == 0x7F; }

}   // namespace

namespace detail {

// Needs at least one byte. A result of 0 means that nothing was done and the same bytes must be
// offered again with more behind them.
size_t lineDisplayInterpretOne(Impl& s, const std::uint8_t* p, size_t n)
{
    LineScreen& d = screen(s);
    const std::uint8_t b = p[0];
    if (isText(b)) {
        size_t taken = 1;
        if (isLeadByte(d.doubleByte, b)) {
            // A lead byte at the end of the data waits for its partner. If the next byte is no
            // trail, or the window is one column wide, the lead byte is taken as a character of
            // its own.
            if (n < 2) return 0;
            if (isTrailByte(d.doubleByte, p[1]) && d.window.right > d.window.left) taken = 2;
        }
        // A run ends before a control byte or at the end of the bytes at hand: "AB" followed by a
        // line feed is logged once, after B.
        const bool runEnds = n == taken || !isText(p[taken]);
        if (d.graphic.on) {
            graphicPut(d, b, taken == 2 ? p[1] : 0);
            if (runEnds) logGraphicRun(s, d.graphic);
            return taken;
        }
        if (taken == 2) put(d, b, p[1]);
        else put(d, b == 0x7F ? kBlank : b);
        // The rows are logged at the end of each run of text.
        if (runEnds) logRows(s);
        return taken;
    }
    // Form feed, carriage return and line feed act on the dot cursor and window in graphic mode.
    // Other control codes go on to the switch below, where cursor moves affect the text cells.
    if (d.graphic.on && (b == 0x0C || b == 0x0D || b == 0x0A)) {
        Graphic& g = d.graphic;
        if (b == 0x0C) {
            fillWindow(g, 0, 0, windowWidth(g), windowHeight(g), false);
            g.x = g.y = 0;
            changed(d);
            s.addLog("DISPLAY graphic FF");
        } else if (b == 0x0D) {
            g.x = 0;
        } else {
            graphicLineFeed(d);
        }
        return 1;
    }
    switch (b) {
    case 0x0C:
        s.addLog("DISPLAY FF");
        // Only the window is cleared; text outside it stays.
        clearArea(d, d.window);
        d.row = d.window.top;
        d.column = d.window.left;
        logRows(s);
        return 1;
    case 0x0D: d.column = d.window.left; return 1;
    // Goes down without returning to the left edge; that takes a carriage return.
    case 0x0A: lineFeed(d, false); return 1;
    case 0x08: d.column = std::max(d.window.left, d.column - 1); return 1;
    // May stop one past the right edge, the same place as after a full row, so the next character
    // wraps.
    case 0x09: d.column = std::min(d.window.right + 1, d.column + 1); return 1;
    case 0x0B:
        d.row = d.window.top;
        d.column = d.window.left;
        return 1;
    case ESC: return escCommand(s, p, n);
    case US: return usCommand(s, p, n);
    default: break;
    }
    char line[40];
    std::snprintf(line, sizeof line, "-- display: byte 0x%02X not taken", b);
    ++s.unknown;
    s.addLog(line);
    return 1;
}

void lineDisplayWritten(Impl& s)
{
    LineScreen& d = s.lineScreen;
    // Reads s.lineScreen directly, because screen() would set it up: a display that was never used
    // has no cells and gets no picture.
    if (d.cells.empty() || d.revision == d.drawnRevision || s.options.outFolder.empty()) return;
    // Marked as drawn before the file is written, so a failed write is logged once and tried again
    // only after the next visible change.
    d.drawnRevision = d.revision;
    const line::Picture pic = draw(s.model.customerDisplay, d);
    if (!writeRgbPng(pic.width, pic.height, pic.rgb, plat::joinPath(s.options.outFolder, "display.png")))
        s.addLog("-- cannot write display.png");
}

}   // namespace detail

void selectDisplay(Impl& s, const std::uint8_t*, size_t)
{
    // Moves the selection from the printer to the display; ESC = in escCommand moves it back.
    s.devices.displaySelected = true;
    s.selected = false;
}

size_t displayInterpretOne(Impl& s, const std::uint8_t* p, size_t n)
{
    if (s.options.graphicDisplay) return detail::graphicDisplayInterpretOne(s, p, n);
    return detail::lineDisplayInterpretOne(s, p, n);
}

namespace line {

// Rows of the text grid as raw bytes. Text written in graphic mode goes into dots only and does
// not appear here.
std::vector<std::string> displayRows(Printer& printer)
{
    std::vector<std::string> rows;
    withPrinter(printer, [&](Impl& s) {
        const LineScreen& d = screen(s);
        for (int r = 0; r < d.rows; ++r) rows.push_back(rowText(d, r));
    });
    return rows;
}

char displayLayout(Printer& printer)
{
    char layout = 0;
    withPrinter(printer, [&](Impl& s) { layout = screen(s).layout; });
    return layout;
}

Picture displayPicture(Printer& printer)
{
    Picture pic;
    // Draws the current state on demand and leaves drawnRevision alone, so asking for a picture
    // does not hold back the next display.png.
    withPrinter(printer, [&](Impl& s) { pic = draw(s.model.customerDisplay, screen(s)); });
    return pic;
}

Picture drawRows(const Model& model, char layout, const std::vector<std::string>& rows, int twoByteCodePage)
{
    const Layout* l = findLayout(layout);
    if (!l) return {};
    // Works on a screen of its own, without a printer, so no live display is affected. An unknown
    // layout gives an empty picture.
    LineScreen d;
    setLayout(d, *l);
    for (int r = 0; r < d.rows && r < static_cast<int>(rows.size()); ++r) {
        const std::string& text = rows[static_cast<size_t>(r)];
        d.row = r;
        d.column = 0;
        // Text past the last column is dropped, so put never wraps into the next row. A two-byte
        // character that would begin in the last column has its first byte written as a single
        // character, and the rest is dropped.
        for (size_t i = 0; i < text.size() && d.column < d.columns; ++i) {
            const auto b = static_cast<std::uint8_t>(text[i]);
            const auto next = i + 1 < text.size() ? static_cast<std::uint8_t>(text[i + 1]) : 0;
            if (isLeadByte(twoByteCodePage, b) && isTrailByte(twoByteCodePage, next) && d.column + 1 < d.columns) {
                put(d, b, next);
                ++i;
            } else {
                put(d, b);
            }
        }
    }
    return draw(model.customerDisplay, d);
}

int displayBrightness(Printer& printer)
{
    int v = 0;
    withPrinter(printer, [&](Impl& s) { v = screen(s).brightness; });
    return v;
}

bool displayOn(Printer& printer)
{
    bool v = false;
    withPrinter(printer, [&](Impl& s) { v = screen(s).on; });
    return v;
}

int displayBlinkInterval(Printer& printer)
{
    int v = 0;
    withPrinter(printer, [&](Impl& s) { v = screen(s).blinkInterval; });
    return v;
}

std::set<int> displayDescriptors(Printer& printer)
{
    std::set<int> v;
    withPrinter(printer, [&](Impl& s) { v = screen(s).descriptors; });
    return v;
}

std::array<int, 2> displayCursor(Printer& printer)
{
    std::array<int, 2> v{};
    // Both count from 0. After a full row the column is one past the edge: 20 characters in a
    // 20-column layout give row 0, column 20.
    withPrinter(printer, [&](Impl& s) { v = {screen(s).row, screen(s).column}; });
    return v;
}

bool displayGraphic(Printer& printer)
{
    bool v = false;
    withPrinter(printer, [&](Impl& s) { v = screen(s).graphic.on; });
    return v;
}

std::array<int, 4> displayGraphicWindow(Printer& printer)
{
    std::array<int, 4> v{};
    withPrinter(printer, [&](Impl& s) {
        // Through graphicOf, so that before any graphic command the result is the whole glass. The
        // edges are inclusive.
        const LineScreen::Area& a = graphicOf(s).window;
        v = {a.left, a.top, a.right, a.bottom};
    });
    return v;
}

}   // namespace line

void setCustomerDisplayBusy(Printer& printer, bool busy)
{
    withPrinter(printer, [&](Impl& s) { s.devices.displayBusy = busy; });
}

std::array<std::string, 2> customerDisplayText(Printer& printer)
{
    const std::vector<std::string> rows = line::displayRows(printer);
    return {rows.size() > 0 ? rows[0] : std::string(), rows.size() > 1 ? rows[1] : std::string()};
}

bool customerDisplaySettingMode(Printer& printer)
{
    bool mode = false;
    withPrinter(printer, [&](Impl& s) { mode = s.devices.displaySettingMode; });
    return mode;
}

std::vector<std::uint8_t> customerDisplaySwitch(Printer& printer, int number)
{
    std::vector<std::uint8_t> bytes;
    withPrinter(printer, [&](Impl& s) {
        // Looked up with find, so asking for a switch that was never set adds no entry; the result
        // is then empty.
        auto it = s.devices.displaySwitches.find(number);
        if (it != s.devices.displaySwitches.end()) bytes = it->second;
    });
    return bytes;
}

}   // namespace devsim
