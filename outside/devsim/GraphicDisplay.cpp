/*
 * Simulates a customer display: its bytes become characters in a grid of cells, and the grid
 * becomes log lines and PNG pictures. graphicDisplayInterpretOne takes one character or command at
 * a time and returns its length, or 0 when more bytes are needed. Text is placed by bounds and
 * cursor, and changes to the screen raise a revision in s.graphic. After a write
 * graphicDisplayWritten draws the picture if the revision moved, and graphicDisplayDeselected logs
 * the rows when the host turns to the printer. The two functions at the very end read the same
 * state through withState.
 */
#include "outside/devsim/GraphicDisplay.h"

#include "outside/devsim/PrinterImpl.h"
#include "outside/devsim/Render.h"

#include "outside/BarcodeImageLib/SymbolEncoder.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"

#include <zint.h>

#include <algorithm>
#include <cstdio>

namespace devsim {

namespace detail {

namespace {

using Impl = Printer::Impl;
using Rect = GraphicScreen::Rect;

constexpr std::uint8_t ESC = 0x1B, US = 0x1F;
// Fills the cell to the right of a double-width character. It lies above the last code point,
// 0x10FFFF, so it cannot be mistaken for a character; rowText and pictureOf skip it.
constexpr char32_t kWideRight = 0xFFFFFFFF;
// Cells holding a user-defined character: this base plus its code (private-use code points).
constexpr char32_t kUserGlyphBase = 0xF0000;
constexpr int kMaxGrid = 64;   // the largest grid US ( K 2 is taken for, either way

struct LayoutSize {
    int number, rows, columns;
};
// Numbers 1 to 15 are the fixed layouts, the others the standard ones. For a number not listed,
// such as 16, selectLayout leaves the screen as it is.
constexpr LayoutSize kLayouts[] = {
    {1, 2, 20},  {2, 2, 20},   {3, 2, 20},   {4, 4, 32},  {5, 4, 32},   {6, 4, 32},   {7, 8, 42},
    {8, 8, 42},  {9, 8, 42},   {10, 3, 32},  {11, 3, 32}, {12, 3, 32},  {13, 2, 32},  {14, 2, 32},
    {15, 2, 32}, {20, 10, 33}, {21, 16, 20}, {22, 9, 16}, {23, 9, 16},  {24, 5, 33},  {25, 5, 33},
    {26, 8, 20}, {27, 8, 20},  {28, 5, 20},  {29, 5, 20}, {30, 11, 20}, {31, 11, 20},
};

bool fixedMode(const GraphicScreen& g) { return g.layout >= 1 && g.layout <= 15; }

// The screen changed: it is logged at the next ESC = 1 and drawn at the end of the host's write.
void touch(GraphicScreen& g)
{
    // Two marks, because they are used up at different times: changed by the log, revision by the
    // drawing.
    g.changed = true;
    ++g.revision;
}

size_t le16(const std::uint8_t* p) { return p[0] + (size_t{p[1]} << 8); }

// 0 is an empty cell; the colours stay. Only the lower and right edges of the grid are checked, so
// left and top must not be negative.
void clearCells(GraphicScreen& g, const Rect& r)
{
    for (int y = r.top; y < r.top + r.height && y < g.rows; ++y)
        for (int x = r.left; x < r.left + r.width && x < g.columns; ++x)
            g.cells[static_cast<size_t>(y * g.columns + x)] = 0;
}

Rect wholeScreen(const GraphicScreen& g) { return {0, 0, g.columns, g.rows}; }

// Cells, windows and cursors belong to one grid size and are dropped together; an old window or
// cursor could lie outside the new grid. The character colour and the text modes are kept.
void resetScreen(GraphicScreen& g, int rows, int columns)
{
    g.rows = rows;
    g.columns = columns;
    g.cells.assign(static_cast<size_t>(rows * columns), 0);
    g.colours.assign(static_cast<size_t>(rows * columns), 0xFFFFFF);
    g.windows.clear();
    g.cursors.clear();
    g.current = 0;
    g.fixedOpen = false;
    g.shown.clear();
    touch(g);
    g.layoutChanged = true;
}

void selectLayout(GraphicScreen& g, int number)
{
    for (const auto& l : kLayouts)
        if (l.number == number) {
            g.layout = number;
            resetScreen(g, l.rows, l.columns);
            return;
        }
}

// Where text goes now, on the screen.
Rect bounds(const GraphicScreen& g)
{
    // A fixed layout has at most one window, opened by ESC W. A standard layout uses the current
    // numbered window, or the whole screen when that number is not defined.
    if (fixedMode(g)) return g.fixedOpen ? g.fixedWindow : wholeScreen(g);
    auto it = g.windows.find(g.current);
    return it != g.windows.end() ? it->second : wholeScreen(g);
}

// Window numbers come from a byte, so -1 is free for the one cursor of the fixed layouts.
int cursorKey(const GraphicScreen& g) { return fixedMode(g) ? -1 : g.current; }

// Row and column from 0, counted on the whole screen. A missing entry is created at the top left
// of the bounds, so erasing an entry is how other code sends a cursor home.
std::pair<int, int>& cursor(GraphicScreen& g)
{
    auto [it, added] = g.cursors.try_emplace(cursorKey(g));
    if (added) {
        const Rect b = bounds(g);
        it->second = {b.top, b.left};
    }
    return it->second;
}

bool wideCharacter(char32_t cp)
{
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
        (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF01 && cp <= 0xFF60) ||
        (cp >= 0xFFE0 && cp <= 0xFFE6);
}

void put(GraphicScreen& g, char32_t cp)
{
    const Rect b = bounds(g);
    if (b.width <= 0 || b.height <= 0) return;
    auto& [row, column] = cursor(g);
    // The cursor may rest one place past the right edge, and the wrap waits for the next
    // character: on a 20-column screen the 20th character leaves it at column 20, the 21st goes to
    // column 0 of the next row. Past the bottom, text goes on in the top row without scrolling;
    // only newLine scrolls.
    if (column >= b.left + b.width || column < b.left) {
        column = b.left;
        ++row;
    }
    if (row >= b.top + b.height || row < b.top) row = b.top;
    // In the last column of the bounds there is no room for a right half, so a wide character is
    // stored as a single cell.
    const bool wide = wideCharacter(cp) && column + 1 < b.left + b.width;
    if (row < g.rows && column < g.columns) {
        g.cells[static_cast<size_t>(row * g.columns + column)] = cp;
        g.colours[static_cast<size_t>(row * g.columns + column)] = g.characterColour;
        if (wide && column + 1 < g.columns)
            g.cells[static_cast<size_t>(row * g.columns + column + 1)] = kWideRight;
    }
    column += wide ? 2 : 1;
    touch(g);
}

void scrollUp(GraphicScreen& g, const Rect& b)
{
    // Copied from the top down, so that each row is read before it is overwritten. Colours move
    // with their text.
    for (int y = b.top; y + 1 < b.top + b.height && y + 1 < g.rows; ++y)
        for (int x = b.left; x < b.left + b.width && x < g.columns; ++x)
        {
            g.cells[static_cast<size_t>(y * g.columns + x)] =
                g.cells[static_cast<size_t>((y + 1) * g.columns + x)];
            g.colours[static_cast<size_t>(y * g.columns + x)] =
                g.colours[static_cast<size_t>((y + 1) * g.columns + x)];
        }
    clearCells(g, {b.left, b.top + b.height - 1, b.width, 1});
}

void newLine(GraphicScreen& g)
{
    const Rect b = bounds(g);
    auto& [row, column] = cursor(g);
    column = b.left;
    // At the bottom, scroll mode moves the text up and the cursor stays in the last row. Otherwise
    // the cursor returns to the top row, where the old text remains until it is overwritten. Only
    // scrolling calls touch, since a cursor move alone does not alter the picture.
    if (row + 1 < b.top + b.height) {
        ++row;
    } else if (g.scrollMode) {
        scrollUp(g, b);
        touch(g);
    } else {
        row = b.top;
    }
}

// The code page ESC t n selects on the display (its code table read back; n 1 is page 932, whose
// double-byte characters US ( G 0x61 switches on); 0 for a table of no code page.
UINT codePageOfTable(int n)
{
    static const std::pair<int, UINT> pages[] = {
        {0, 437},   {1, 932},   {2, 850},   {3, 860},   {4, 863},   {5, 865},   {11, 851},  {12, 853},
        {13, 857},  {14, 737},  {16, 1252}, {17, 866},  {18, 852},  {19, 858},  {32, 720},  {33, 775},
        {34, 855},  {35, 861},  {36, 862},  {37, 864},  {38, 869},  {41, 1098}, {44, 1125}, {45, 1250},
        {46, 1251}, {47, 1253}, {48, 1254}, {49, 1255}, {50, 1256}, {51, 1257}, {52, 1258},
    };
    for (auto [table, page] : pages)
        if (table == n) return page;
    return 0;
}

// A byte of code-page text: ASCII as it is, the upper half through the code page of ESC t when
// the simulator knows the page, else as the first 256 code points.
char32_t codePageCharacter(const GraphicScreen& g, std::uint8_t b)
{
    if (b < 0x80) return b;
    const UINT page = codePageOfTable(g.codeTable);
    if (page == 0 || page == 932 || !plat::isCodePageSupported(page)) return b;
    const std::u16string u = plat::decode(page, std::string(1, static_cast<char>(b)));
    // U+FFFD marks a byte that cannot be decoded; such a byte, or one that gives no single unit,
    // falls back to its own value.
    return u.size() == 1 && u[0] != 0xFFFD ? u[0] : b;
}

// The double-byte page whose lead byte b is (US ( G 0x61 on: 932, 0x60 on: 936), or 0.
UINT doubleBytePage(const GraphicScreen& g, std::uint8_t b)
{
    // Page 932 is tested first: with both modes on, 0x81 leads a 932 character, while 0xA1 is
    // outside its lead ranges and goes to 936.
    if (g.japanese && ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC))) return 932;
    if (g.chinese && b >= 0x81 && b <= 0xFE) return 936;
    return 0;
}

void defineStandardWindow(GraphicScreen& g, int window, const std::uint8_t* c)
{
    // Left and top count from 1 and are clamped first, because the room for width and height
    // depends on them: on 20 columns, left 15 and width 10 become left 14 and width 6. A window
    // wholly outside gets size 0, and put then writes nothing.
    Rect r{c[10] - 1, c[12] - 1, c[14], c[16]};
    r.left = std::clamp(r.left, 0, g.columns);
    r.top = std::clamp(r.top, 0, g.rows);
    r.width = std::clamp(r.width, 0, g.columns - r.left);
    r.height = std::clamp(r.height, 0, g.rows - r.top);
    g.windows[window] = r;
    // Without its old cursor the window starts at its new top-left corner.
    g.cursors.erase(window);
}

// US ( H: the text of rows of the current window in a colour: one row (1-based, pattern -1), or
// every row (pattern 0), the odd rows (1) or the even rows (2). Cells written later take the
// character colour again.
void rowColour(GraphicScreen& g, std::uint32_t colour, int row, int pattern)
{
    const Rect b = bounds(g);
    for (int r = 1; r <= b.height; ++r) {
        // The last comparison is true for pattern 1 on odd rows and for pattern 2 on even ones.
        const bool hit = pattern < 0 ? r == row : pattern == 0 || (pattern == 1) == (r % 2 == 1);
        if (!hit || b.top + r - 1 >= g.rows) continue;
        for (int x = b.left; x < b.left + b.width && x < g.columns; ++x)
            g.colours[static_cast<size_t>((b.top + r - 1) * g.columns + x)] = colour;
    }
    touch(g);
}

// c[2] is the letter after "US (" and c[5] the function. usCommand passes only complete commands
// of at least six bytes; each case checks whatever it reads beyond that.
void unitCommand(Impl& s, const std::uint8_t* c, size_t len)
{
    GraphicScreen& g = s.graphic;
    const std::uint8_t fn = c[5];
    char line[96];
    switch (c[2]) {
    case 'D':
        if (fn == 0x01 && len >= 18) {
            defineStandardWindow(g, c[6], c);
            const Rect& r = g.windows[c[6]];
            std::snprintf(line, sizeof line, "DISPLAY window %d at %d,%d size %d x %d", c[6], r.left, r.top,
                          r.width, r.height);
            s.addLog(line);
        } else if (fn == 0x02 && len >= 7) {
            g.windows.erase(c[6]);
            g.cursors.erase(c[6]);
            // Text then goes to window 0, or to the whole screen if that is not defined either.
            if (g.current == c[6]) g.current = 0;
            s.addLog("DISPLAY window " + std::to_string(c[6]) + " deleted");
        } else if (fn == 0x04 && len >= 7) {
            // Each window has its own cursor, so text goes on where it stopped when the window was
            // last current.
            g.current = c[6];
        } else {
            ++s.unknown;
        }
        return;
    case 'K':
        if (fn == 0x01 && len >= 7) {
            selectLayout(g, c[6]);
        } else if (fn == 0x02 && len >= 10) {
            const int columns = std::clamp(int{c[6]}, 1, kMaxGrid), rows = std::clamp(int{c[8]}, 1, kMaxGrid);
            // g.layout stays, so the place on the glass and the choice of fixed or standard mode
            // still follow the layout selected before.
            resetScreen(g, rows, columns);
        } else if (fn != 0x03) {
            ++s.unknown;
        }
        return;
    case 'N':
        if (fn == 0x30 && len >= 7) {
            g.unicode = c[6] == 2;
            if (g.unicode) g.fontOrder.clear();
        } else if (fn == 0x3C && len >= 8) {
            g.fontOrder.push_back(c[7]);
            // Only the five latest entries are kept; the oldest goes first.
            if (g.fontOrder.size() > 5) g.fontOrder.erase(g.fontOrder.begin());
        } else {
            ++s.unknown;
        }
        return;
    case 'G':
        // The first colour byte is the highest: FF 80 00 gives 0xFF8000. It applies to characters
        // written from now on.
        if (fn == 0x23 && len >= 10)
            g.characterColour = std::uint32_t{c[7]} << 16 | std::uint32_t{c[8]} << 8 | c[9];
        else if ((fn == 0x60 || fn == 0x61) && len >= 7)
            (fn == 0x61 ? g.japanese : g.chinese) = c[6] == 1;
        else
            ++s.unknown;
        return;
    case 'H':
        // Function 0x22 names one row in two bytes, low byte first, and passes pattern -1.
        // Function 0x23 passes a pattern, and its row 0 is not used.
        if (fn == 0x22 && len >= 12)
            rowColour(g, std::uint32_t{c[7]} << 16 | std::uint32_t{c[8]} << 8 | c[9], c[10] + (c[11] << 8), -1);
        else if (fn == 0x23 && len >= 11 && c[10] <= 2)
            rowColour(g, std::uint32_t{c[7]} << 16 | std::uint32_t{c[8]} << 8 | c[9], 0, c[10]);
        else if (fn == 0x30 && len == 11 && c[6] == 0x30)
            // The display's own process id: answered as the printer answers GS ( H, once
            // everything before it is on the glass (it is: the display takes its bytes in order).
            s.send({0x37, 0x22, c[7], c[8], c[9], c[10], 0x00});
        else
            ++s.unknown;
        return;
    case 'k':
        // cn 0x31 (QR): 0x41 model (drawn as model 2), 0x43 module size, 0x45 error correction, 0x50
        // store, 0x51 draw at x, y, 0x60 clear.
        if (len < 8 || c[5] != 0x31) {
            ++s.unknown;
        } else if (c[6] == 0x43) {
            g.symbol.module = std::clamp(int{c[7]}, 1, 16);
        } else if (c[6] == 0x50) {
            // Storing does not call touch, so new data appears with the next redraw for another
            // reason, normally the 0x51 that follows.
            g.symbol.data.assign(reinterpret_cast<const char*>(c + 8), len - 8);
        } else if (c[6] == 0x51 && len >= 13) {
            // Dots from the top left of the text area, low byte first.
            g.symbol.x = c[9] + (c[10] << 8);
            g.symbol.y = c[11] + (c[12] << 8);
            g.symbol.shown = true;
            touch(g);
        } else if (c[6] == 0x60) {
            // Only hidden: the data stays, and a later 0x51 shows the same symbol again.
            g.symbol.shown = false;
            touch(g);
        }
        return;
    case 'L': graphicPictureCommand(s, c, len); return;
    default:
        ++s.unknown;
        s.addLog("-- graphic display: US ( " + std::string(1, static_cast<char>(c[2])) + " not simulated");
    }
}

// A command the display does not take: counted and logged.
void notSimulated(Impl& s, const char* prefix, std::uint8_t b)
{
    ++s.unknown;
    char line[64];
    std::snprintf(line, sizeof line, "-- graphic display: %s 0x%02X not simulated", prefix, b);
    s.addLog(line);
}

// ESC & y c1 c2, then for each code from c1 to c2 its width w and w columns of y bytes. The
// length, or 0 while incomplete.
size_t defineUserGlyphs(GraphicScreen& g, const std::uint8_t* p, size_t n)
{
    if (n < 5) return 0;
    const int y = p[2], first = p[3], last = p[4];
    size_t at = 5;
    // Collected aside and moved to g.userGlyphs only when the command is complete; an incomplete
    // one returns 0 and leaves the glyphs untouched.
    std::map<int, GraphicScreen::UserGlyph> defined;
    for (int code = first; code <= last; ++code) {
        if (n < at + 1) return 0;
        // With y = 3 a glyph 8 columns wide takes 24 bytes after its width byte.
        const size_t size = static_cast<size_t>(p[at]) * static_cast<size_t>(y);
        if (n < at + 1 + size) return 0;
        defined[code] = {p[at], y, std::vector<std::uint8_t>(p + at + 1, p + at + 1 + size)};
        at += 1 + size;
    }
    for (auto& [code, glyph] : defined) g.userGlyphs[code] = std::move(glyph);
    return at;
}

size_t escCommand(Impl& s, const std::uint8_t* p, size_t n)
{
    GraphicScreen& g = s.graphic;
    switch (p[1]) {
    case '=':
        if (n < 3) return 0;
        // ESC = 2 changes nothing here, as the display is selected already. Any other value ends
        // the selection, and bit 0 decides whether the printer is selected instead.
        if (p[2] != 2) {
            s.devices.displaySelected = false;
            s.selected = (p[2] & 1) != 0;
            s.addLog("ESC = " + std::to_string(p[2]));
            graphicDisplayDeselected(s);
        }
        return 3;
    case '@':
        g.userCharacters = false;
        g.userGlyphs.clear();
        g.unicode = false;
        g.scrollMode = false;
        g.codeTable = g.international = 0;
        g.japanese = g.chinese = false;
        // Reset with the present size: ESC @ empties the screen but keeps the layout, and also the
        // brightness and the character colour.
        resetScreen(g, g.rows, g.columns);
        return 2;
    case 't':
    case 'R':
        if (n < 3) return 0;
        (p[1] == 't' ? g.codeTable : g.international) = p[2];
        return 3;
    case 'W': {
        if (n < 4) return 0;
        // The length depends on p[3]: closing takes four bytes, opening eight. This is decided
        // before waiting for the corners, or a closing command would hang until more bytes came.
        if (p[3] == 0) {
            g.fixedOpen = false;
            return 4;
        }
        if (n < 8) return 0;
        // The corners count from 1 and belong to the window: columns 3 to 12 give left 2 and width
        // 10. Corners in the wrong order end as size 0.
        Rect r{p[4] - 1, p[5] - 1, p[6] - p[4] + 1, p[7] - p[5] + 1};
        r.left = std::clamp(r.left, 0, g.columns);
        r.top = std::clamp(r.top, 0, g.rows);
        r.width = std::clamp(r.width, 0, g.columns - r.left);
        r.height = std::clamp(r.height, 0, g.rows - r.top);
        g.fixedWindow = r;
        g.fixedOpen = true;
        // Opening a window moves the fixed layouts' cursor to its corner; closing one leaves the
        // cursor where it is.
        g.cursors[-1] = {r.top, r.left};
        return 8;
    }
    case '&': return defineUserGlyphs(g, p, n);
    case '%':
        if (n < 3) return 0;
        g.userCharacters = (p[2] & 1) != 0;
        return 3;
    // The length of an unknown command cannot be told, so just these two bytes are taken and the
    // next one is read afresh.
    default: notSimulated(s, "ESC", p[1]); return 2;
    }
}

size_t usCommand(Impl& s, const std::uint8_t* p, size_t n)
{
    GraphicScreen& g = s.graphic;
    switch (p[1]) {
    case '$': {
        if (n < 4) return 0;
        const Rect b = bounds(g);
        // p[2] is the column and p[3] the row, both from 1. A position outside the bounds is
        // stored as it is; put corrects it at the next character.
        auto& at = cursor(g);
        // Fixed mode positions on the screen (its window is redefined around each block); the
        // standard mode in the current window.
        at = fixedMode(g) ? std::pair<int, int>{p[3] - 1, p[2] - 1}
                          : std::pair<int, int>{b.top + p[3] - 1, b.left + p[2] - 1};
        return 4;
    }
    case 0x01:
    case 0x02: g.scrollMode = p[1] == 0x02; return 2;
    case '8':
        if (n < 3) return 0;
        if (p[2] == 'L') return graphicDownloadPicture(s, p, n);
        notSimulated(s, "US 8", p[2]);
        return 3;
    case '#': return graphicDescriptor(s, p, n);
    case 'X':
        if (n < 3) return 0;
        g.brightness = p[2];
        // The picture has to be redrawn, but no text changed, so only the revision is raised and
        // the rows are not logged again on this account.
        ++g.revision;
        s.addLog("DISPLAY brightness " + std::to_string(p[2]));
        return 3;
    case 'E':
        if (n < 3) return 0;
        g.blinkRate = p[2] * 100;
        s.addLog("DISPLAY blink " + std::to_string(p[2] * 100) + " ms");
        return 3;
    case '(': {
        if (n < 5) return 0;
        // Five bytes of head plus the declared length: 02 00 makes 7.
        const size_t len = 5 + le16(p + 3);
        if (n < len) return 0;
        // A command with declared length 0 has no function byte for unitCommand to read; it is
        // taken and ignored.
        if (len >= 6) unitCommand(s, p, len);
        return len;
    }
    case 'C':
        if (n < 3) return 0;
        g.cursorShown = p[2] == 1 || p[2] == 0x31;
        return 3;
    default: notSimulated(s, "US", p[1]); return 2;
    }
}

size_t text(Impl& s, const std::uint8_t* p, size_t n)
{
    GraphicScreen& g = s.graphic;
    // 0x7F shows as a blank and moves the cursor on.
    if (p[0] == 0x7F) {
        put(g, ' ');
        return 1;
    }
    // User-defined characters take precedence over the code page and over double-byte lead bytes,
    // but do not apply in Unicode mode.
    if (!g.unicode && g.userCharacters && g.userGlyphs.count(p[0])) {
        put(g, kUserGlyphBase + p[0]);
        return 1;
    }
    if (!g.unicode || p[0] < 0x80) {
        // In Unicode mode only ASCII comes this way, so no lead byte is looked for.
        if (const UINT page = g.unicode ? 0 : doubleBytePage(g, p[0])) {
            if (n < 2) return 0;
            const std::u16string u = plat::decode(page, std::string(reinterpret_cast<const char*>(p), 2));
            put(g, u.size() == 1 && u[0] != 0xFFFD ? u[0] : U'?');
            return 2;
        }
        put(g, codePageCharacter(g, p[0]));
        return 1;
    }
    const std::uint8_t b = p[0];
    // The first byte tells the length in UTF-8: 0xE2 announces three bytes. A byte that cannot
    // start a character, such as 0x80 or 0xFF, is taken alone, so reading resumes at the next one.
    const size_t length = b >= 0xF0 && b <= 0xF4 ? 4
        : b >= 0xE0 && b <= 0xEF                 ? 3
        : b >= 0xC2 && b <= 0xDF                 ? 2
                                                 : 1;
    if (n < length) return 0;
    const std::u32string cps = decodeUtf8(std::string_view(reinterpret_cast<const char*>(p), length));
    put(g, cps.empty() ? U'?' : cps[0]);
    return length;
}

// The row as UTF-8. Empty cells count as blanks and trailing blanks are cut, so a row without text
// gives an empty string, which the log leaves out.
std::string rowText(const GraphicScreen& g, int row)
{
    std::u32string cps;
    for (int x = 0; x < g.columns; ++x) {
        const char32_t cp = g.cells[static_cast<size_t>(row * g.columns + x)];
        if (cp == kWideRight) continue;
        cps += cp == 0 ? U' ' : cp;
    }
    std::string out;
    for (char32_t cp : cps) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            // U+00E9, for example, becomes 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

bool portrait(int layout) { return layout == 21 || (layout >= 26 && layout <= 31); }

// The text area on the glass, in dots: the fixed layouts' band (its rows twice as high as the
// columns are wide), the standard layouts' area of the layout table.
Rect textArea(const GraphicScreen& g, int screenWidth, int screenHeight)
{
    if (fixedMode(g)) {
        // On 800 x 480 layout 2, with 2 rows of 20, has cells 40 dots wide and a band 2 * 40 * 2 =
        // 160 high; 2 % 3 = 2 puts it at the bottom, from dot 320.
        const int cw = screenWidth / std::max(g.columns, 1), height = 2 * cw * g.rows;
        const int where = g.layout % 3;   // 1 upper, 2 lower, 0 centre
        const int top = where == 1 ? 0 : where == 2 ? screenHeight - height : (screenHeight - height) / 2;
        return {0, top, cw * g.columns, height};
    }
    const int w = screenWidth, h = screenHeight, half = w / 2, halfHigh = h / 2;
    // Rounded so that the two always add up to h, leaving no gap or overlap between the parts: 800
    // gives 267 and 533.
    const int third = (h + 1) / 3, twoThirds = (2 * h + 1) / 3;
    switch (g.layout) {
    case 22: return {w - half, 0, half, h};
    case 23: return {0, 0, half, h};
    case 24: return {0, 0, w, halfHigh};
    case 25: return {0, h - halfHigh, w, halfHigh};
    case 26: return {0, 0, w, halfHigh};
    case 27: return {0, h - halfHigh, w, halfHigh};
    case 28: return {0, 0, w, third};
    case 29: return {0, h - third, w, third};
    case 30: return {0, 0, w, twoThirds};
    case 31: return {0, h - twoThirds, w, twoThirds};
    default: return {0, 0, w, h};
    }
}

std::uint32_t dimmed(std::uint32_t colour, int brightness)
{
    // 4 is full brightness and 1 a quarter; 0 counts as 1. Each colour byte is scaled on its own:
    // at 2, 255 becomes 127.
    const int n = std::clamp(brightness, 1, 4);
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        out |= (((colour >> shift) & 0xFF) * static_cast<std::uint32_t>(n) / 4) << shift;
    return out;
}

// The QR symbol at its place in the text area: dark modules on a light square with a quiet zone of
// four modules.
void drawSymbol(const GraphicScreen& g, const Rect& area, GraphicDisplayPicture& pic)
{
    if (!g.symbol.shown || g.symbol.data.empty()) return;
    bil::Request r;
    r.symbology = BARCODE_QRCODE;
    r.data = g.symbol.data;
    r.moduleDots = g.symbol.module;
    bil::Picture symbol;
    // Data the encoder does not accept draws nothing, not even the light square.
    if (!bil::draw(r, symbol)) return;
    // The symbol's x and y mean the corner of the light square: with modules of 4 dots the symbol
    // itself starts 16 dots further in.
    const int quiet = 4 * g.symbol.module;
    const int left = area.left + g.symbol.x, top = area.top + g.symbol.y;
    for (int y = 0; y < symbol.height + 2 * quiet; ++y)
        for (int x = 0; x < symbol.width + 2 * quiet; ++x) {
            if (left + x >= pic.width || top + y >= pic.height) continue;
            const int sx = x - quiet, sy = y - quiet;
            const bool dark = sx >= 0 && sy >= 0 && sx < symbol.width && sy < symbol.height && symbol.at(sx, sy);
            pic.rgb[static_cast<size_t>(top + y) * pic.width + left + x] = dark ? 0x000000 : 0xFFFFFF;
        }
}

// The glass of the model's customerDisplay entry (800 x 480 when it names no size), on its side for
// the portrait layouts.
GraphicDisplayPicture pictureOf(const GraphicScreen& g, const Model::CustomerDisplay& glass)
{
    const int landscapeWidth = glass.width > 0 ? glass.width : 800;
    const int landscapeHeight = glass.height > 0 ? glass.height : 480;
    GraphicDisplayPicture pic;
    pic.width = portrait(g.layout) ? landscapeHeight : landscapeWidth;
    pic.height = portrait(g.layout) ? landscapeWidth : landscapeHeight;
    pic.rgb.assign(static_cast<size_t>(pic.width) * pic.height, 0);
    // Drawn from back to front: the pictures, the characters, the QR symbol and the descriptors,
    // each over what came before.
    drawGraphicPictures(g, glass, pic);
    const Rect area = textArea(g, pic.width, pic.height);
    // Whole dots a cell; the remainder stays unused at the right. Layout 20 on 800 dots has 33
    // cells of 24 and 8 dots left over.
    const int cw = area.width / std::max(g.columns, 1);
    const int ch = fixedMode(g) ? 2 * cw : area.height / std::max(g.rows, 1);
    for (int row = 0; row < g.rows; ++row)
        for (int column = 0; column < g.columns; ++column) {
            const size_t at = static_cast<size_t>(row * g.columns + column);
            const char32_t cp = g.cells[at];
            // Skipped cells are not painted, so a picture behind the text shows through.
            if (cp == 0 || cp == kWideRight || cp == U' ') continue;
            const int left = area.left + column * cw, top = area.top + row * ch;
            const std::uint32_t colour = dimmed(g.colours[at], g.brightness);
            if (cp >= kUserGlyphBase && cp <= kUserGlyphBase + 0xFF) {
                // Dot for dot from the cell's top-left corner.
                const auto found = g.userGlyphs.find(static_cast<int>(cp - kUserGlyphBase));
                if (found == g.userGlyphs.end()) continue;
                const GraphicScreen::UserGlyph& u = found->second;
                for (int x = 0; x < u.width && x < cw; ++x)
                    for (int yy = 0; yy < 8 * u.columnBytes && yy < ch; ++yy) {
                        // A glyph is stored column by column, top dot in the highest bit. With 3
                        // bytes a column, the dot at x = 2, yy = 9 is bit 0x40 of byte 2 * 3 + 1 =
                        // 7.
                        const std::uint8_t b = u.columns[static_cast<size_t>(x * u.columnBytes + yy / 8)];
                        if ((b & (0x80 >> (yy % 8))) && left + x < pic.width && top + yy < pic.height)
                            pic.rgb[static_cast<size_t>(top + yy) * pic.width + left + x] = colour;
                    }
                continue;
            }
            const bool wide = column + 1 < g.columns && g.cells[at + 1] == kWideRight;
            const int w = wide ? 2 * cw : cw;
            const Bitmap glyph = renderChar(cp, TextStyle{wide ? 2 : 1, 1, false, 0, false, false});
            if (glyph.width <= 0 || glyph.height <= 0) continue;
            // The glyph is stretched to the cell by taking the nearest source dot: from 12 dots to
            // 24, x = 10 reads glyph column 5.
            for (int y = 0; y < ch; ++y)
                for (int x = 0; x < w; ++x)
                    if (glyph.at(x * glyph.width / w, y * glyph.height / ch) && left + x < pic.width &&
                        top + y < pic.height)
                        pic.rgb[static_cast<size_t>(top + y) * pic.width + left + x] = colour;
        }
    drawSymbol(g, area, pic);
    drawGraphicDescriptors(g, pic);
    return pic;
}

// The highest N of the display-NNNN.png files in folder (0: none).
unsigned highestFrameNumber(const std::string& folder)
{
    unsigned highest = 0;
    for (const std::string& f : plat::listDirectory(folder)) {
        constexpr std::string_view head = "display-", tail = ".png";
        // At least four digits are required, as graphicDisplayWritten writes them:
        // display-0012.png counts as 12, display-12.png is passed over.
        if (f.size() < head.size() + 4 + tail.size() || !f.starts_with(head) || !f.ends_with(tail)) continue;
        const std::string_view digits(f.data() + head.size(), f.size() - head.size() - tail.size());
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        // Eight digits at most, so that the number fits an unsigned and stoul cannot throw.
        if (digits.size() > 8 || !std::all_of(digits.begin(), digits.end(), digit)) continue;
        highest = std::max(highest, static_cast<unsigned>(std::stoul(std::string(digits))));
    }
    return highest;
}

}   // namespace

// Needs at least one byte. After a return of 0 the same bytes must come again with more behind
// them.
size_t graphicDisplayInterpretOne(Impl& s, const std::uint8_t* p, size_t n)
{
    GraphicScreen& g = s.graphic;
    // The grid is made at the first byte; the functions below index g.cells and depend on it.
    if (g.cells.empty()) selectLayout(g, g.layout);
    const std::uint8_t b = p[0];
    if (b >= 0x20) return text(s, p, n);
    switch (b) {
    case 0x0D: cursor(g).second = bounds(g).left; return 1;
    case 0x0A: newLine(g); return 1;
    case 0x0C:
        clearCells(g, bounds(g));
        // The cursor goes home, because cursor() makes a new entry at the corner of the bounds.
        g.cursors.erase(cursorKey(g));
        touch(g);
        return 1;
    case ESC: return n < 2 ? 0 : escCommand(s, p, n);
    case US: return n < 2 ? 0 : usCommand(s, p, n);
    default: {
        ++s.unknown;
        char line[48];
        std::snprintf(line, sizeof line, "-- graphic display: byte 0x%02X not taken", b);
        s.addLog(line);
        return 1;
    }
    }
}

void graphicDisplayDeselected(Impl& s)
{
    GraphicScreen& g = s.graphic;
    if (!g.changed) return;
    g.changed = false;
    if (g.layoutChanged) {
        g.layoutChanged = false;
        char line[64];
        std::snprintf(line, sizeof line, "DISPLAY layout %d (%d x %d)", g.layout, g.rows, g.columns);
        s.addLog(line);
    }
    // Every row with text is logged, not just the rows that changed.
    for (int row = 0; row < g.rows; ++row) {
        const std::string t = rowText(g, row);
        if (!t.empty()) s.addLog("DISPLAY " + std::to_string(row) + " \"" + t + "\"");
    }
}

void graphicDisplayWritten(Impl& s)
{
    GraphicScreen& g = s.graphic;
    // A write that left the screen as it was makes no new picture and no new frame.
    if (g.revision == g.drawnRevision) return;
    g.drawnRevision = g.revision;
    // Counted even when there is no folder to write to.
    ++g.pictures;
    if (s.options.outFolder.empty()) return;
    const GraphicDisplayPicture pic = pictureOf(g, s.model.customerDisplay);
    if (!writeRgbPng(pic.width, pic.height, pic.rgb, plat::joinPath(s.options.outFolder, "display.png")))
        s.addLog("-- cannot write display.png");
    if (!s.options.displayFrames) return;
    // 0 means that the folder has not been looked at yet. Numbering goes on after the frames
    // already there, so they are not overwritten: after display-0012.png comes display-0013.png.
    if (g.frameNumber == 0) g.frameNumber = highestFrameNumber(s.options.outFolder);
    char name[32];
    std::snprintf(name, sizeof name, "display-%04u.png", ++g.frameNumber);
    if (!writeRgbPng(pic.width, pic.height, pic.rgb, plat::joinPath(s.options.outFolder, name)))
        s.addLog(std::string("-- cannot write ") + name);
}

}   // namespace detail

GraphicDisplayScreen graphicDisplayScreen(Printer& printer)
{
    GraphicDisplayScreen out;
    printer.withState([&](Printer::Impl& s) {
        detail::GraphicScreen& g = s.graphic;
        // The screen may be read before the display got its first byte, so the grid is made here
        // if need be.
        if (g.cells.empty()) detail::selectLayout(g, g.layout);
        out.layout = g.layout;
        out.rows = g.rows;
        out.columns = g.columns;
        out.unicode = g.unicode;
        out.brightness = g.brightness;
        out.blinkRate = g.blinkRate;
        // One entry for each row, empty rows included, so the index is the row number.
        for (int row = 0; row < g.rows; ++row) out.text.push_back(detail::rowText(g, row));
    });
    return out;
}

GraphicDisplayPicture displayPicture(Printer& printer)
{
    GraphicDisplayPicture out;
    printer.withState([&](Printer::Impl& s) {
        detail::GraphicScreen& g = s.graphic;
        if (g.cells.empty()) detail::selectLayout(g, g.layout);
        // Drawn afresh from the present state, whether or not a picture was written to the folder.
        out = detail::pictureOf(g, s.model.customerDisplay);
    });
    return out;
}

}   // namespace devsim
