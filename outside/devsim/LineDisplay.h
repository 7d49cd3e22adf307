// The character customer display behind the printer (ESC = 2 ... ESC = 1): a surface of dots
// (the model's customerDisplay "dots", 256 x 64 unless it names another) showing a grid of
// character cells in one of five layouts, chosen by US ( D 4 0 3 L 1 2:
//   'a' 4 x 32, 'b' 8 x 42 in 6 x 8 cells, 'c' 3 x 32, 'd' 2 x 32, 'e' 2 x 20 (the default);
// every layout but 'b' has 8 x 16 cells. The rows are spread evenly over the height and the grid is
// centred across. It keeps the cursor, the defined window 1, overwrite or vertical scroll mode, the
// attributes of written text (blink, reverse), the code table, the double-byte modes (932, 936:
// two-byte characters take two cells and show as a box), brightness, whole-display blink (US E FF:
// off) and the descriptors, user glyphs (ESC & y c1 c2, shown while ESC % 1 is on) and downloaded
// bitmaps (US ( F 02, at most 4096 bytes; US ( F 03 shows one at the dot cursor). A device window
// in dots (US ( D 01) turns the glass into a graphic surface: dot positions, fonts 8 x 16 and
// 6 x 8, magnification, line spacing and the move of a rectangle (US ( H 21). The log shows the rows (DISPLAY "row" "row" ...) after each run of text
// and each clear; display.png shows the surface after every host write that changed it.
#pragma once

#include "outside/devsim/GraphicDisplay.h"
#include "outside/devsim/Printer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace devsim {

namespace detail {

// Guarded by the printer's state lock.
struct LineScreen {
    struct Cell {
        std::uint8_t code = ' ';   // the character, or a two-byte character's lead byte
        std::uint8_t trail = 0;    // a two-byte character's trail byte (its second cell: code 0)
        bool wide = false;         // the first cell of a two-byte character
        bool wideRight = false;    // its second cell
        bool reverse = false, blink = false;
    };
    // Inclusive cell bounds.
    struct Area {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    char layout = 'e';
    int rows = 2, columns = 20;
    std::vector<Cell> cells;
    int row = 0, column = 0;   // column may be right + 1: the next character wraps first
    bool windowDefined = false;
    Area window;
    bool scrollMode = false;   // US 2: a line feed at the window's last row scrolls it
    bool reverse = false, blink = false;
    int doubleByte = 0;   // 932 or 936 while its two-byte mode is on
    int codeTable = 0, international = 0;
    int brightness = 4;
    bool on = true;          // US E FF turns the display off, any other US E on again
    int blinkInterval = 0;   // US E n: n x 100 ms, 0 steady
    bool cursorShown = true;
    bool userCharacters = false;
    std::uint8_t windowMode = 0x31;
    std::set<int> descriptors;   // lit, from 1
    unsigned revision = 0, drawnRevision = 0;
    // ESC & y c1 c2: user glyphs by code, columns of y bytes each (the top dot the highest bit),
    // drawn in place of the font while ESC % 1 is on.
    struct UserGlyph {
        int columnBytes = 0, width = 0;
        std::vector<std::uint8_t> columns;
    };
    std::map<int, UserGlyph> userGlyphs;
    // US ( F 02: the downloaded bitmaps in order (numbers from 1), columns as the glyphs'.
    struct StoredBitmap {
        int width = 0, height = 0;
        std::vector<std::uint8_t> columns;
    };
    std::vector<StoredBitmap> bitmaps;
    // Graphic mode, from the first device window (US ( D 01) until ESC @: the glass is a surface
    // of dots written directly; positions are dots inside the device window.
    struct Graphic {
        bool on = false;
        int width = 0, height = 0;         // the glass
        std::vector<std::uint8_t> dots;    // 1 lit, rows top first
        Area window;                       // inclusive dots; the whole glass without a window
        bool windowDefined = false;
        int x = 0, y = 0;                  // the cursor inside the window
        bool smallFont = false;            // US ( G 40 31: 6 x 8 cells, else 8 x 16
        int horizontal = 1, vertical = 1;  // US ( G 20 h v
        int lineSpacing = 16;              // US ( H 20 n
        std::string run;                   // the characters of the text run being written
    } graphic;
};

// The length of the display command at p (n bytes there); 0 while it is incomplete.
size_t lineDisplayInterpretOne(Printer::Impl& s, const std::uint8_t* p, size_t n);
// A host write was taken: draw display.png when the surface changed.
void lineDisplayWritten(Printer::Impl& s);

}   // namespace detail

namespace line {

using Picture = GraphicDisplayPicture;
// Every dot of the surface as 4 x 4 pixels, lit dots black on white, reversed cells inverted;
// all white while the display is off.
constexpr int kPixelsPerDot = 4;

// The rows as shown: one byte a cell (a blank, or a two-byte character's lead and trail byte).
std::vector<std::string> displayRows(Printer& printer);
char displayLayout(Printer& printer);
Picture displayPicture(Printer& printer);
// devsim's own drawing of rows (missing cells blank) in a layout, on the model's surface; with
// twoByteCodePage 932 or 936 a lead byte and its trail byte are one character of two cells.
Picture drawRows(const Model& model, char layout, const std::vector<std::string>& rows, int twoByteCodePage = 0);
int displayBrightness(Printer& printer);   // US X n: 1 to 4
bool displayOn(Printer& printer);
int displayBlinkInterval(Printer& printer);   // US E n, 0 steady
std::set<int> displayDescriptors(Printer& printer);
// The cursor (row, column) and whether it is shown.
std::array<int, 2> displayCursor(Printer& printer);
// Graphic mode: whether it is on and the device window (left, top, right, bottom, inclusive dots).
bool displayGraphic(Printer& printer);
std::array<int, 4> displayGraphicWindow(Printer& printer);

}   // namespace line

// What the engines' tests set and read: whether the display is busy (DLE EOT 0x12 2 answers bit
// 0x04 while it is; idle until set), the first two rows, whether it is in setting mode (US ( E),
// and the eight setting bytes last written for a display memory switch (empty: never written).
void setCustomerDisplayBusy(Printer& printer, bool busy);
std::array<std::string, 2> customerDisplayText(Printer& printer);
bool customerDisplaySettingMode(Printer& printer);
std::vector<std::uint8_t> customerDisplaySwitch(Printer& printer, int number);

}   // namespace devsim
